// The process-wide word-file store and the empty store used until one is installed.
#include "qmWordFileStore.h"

#include <atomic>

namespace {

// NumLanguages of 0 makes IsSyntaxFileType false for every index, so GetExactWord returns before
// it asks for definitions. The other answers are the interface's values for "none", such as -1
// from LangOfType.
class EmptyWordFileStore final : public qmWordFileStore {
 public:
  long long NumLanguages() const override { return 0; }
  long long GetSyntaxLangType(long long) const override { return 0; }
  long long LangOfType(long long) const override { return -1; }
  bool MultiLangSyntax(long long) const override { return false; }
  bool PreLoadCommentStruct(long long, qmCommentStruct&) const override { return false; }
  bool NestComments(long long) const override { return false; }
  bool MultiLineStringEnabled(long long) const override { return false; }
  bool IsInHTMLFamily(long long) const override { return false; }
  bool IsLaTex(long long) const override { return false; }
  const wchar_t* GetDelimiters(long long) const override { return nullptr; }
  const wchar_t* GetMarkerStartChars(long long) const override { return nullptr; }
  const wchar_t* GetMarkerStopChars(long long) const override { return nullptr; }
  bool ColorQuotes(int, long long) const override { return false; }
  long long QuoteColors(int, long long) const override { return 0; }
  korThemes::Color GetFgColor(const korThemes::Theme*, long long, long long) const override { return {}; }
  korThemes::Color GetBgColor(const korThemes::Theme*, long long, long long) const override {
    return korThemes::Color(255, 255, 255);
  }
  unsigned GetFontStyle(const korThemes::Theme*, long long, long long) const override { return 0; }
  // The colours and style are left untouched, so a caller must set them beforehand.
  bool WordMatch(const korThemes::Theme*, const wchar_t*, long long, long long, korThemes::Color*,
                 korThemes::Color*, unsigned*) const override {
    return false;
  }
  void CfgUpdate() override {}
};

EmptyWordFileStore emptyStore;
std::atomic<qmWordFileStore*> installed{nullptr};

}  // namespace

qmWordFileStore& qmWordFiles() {
  // The pointer is loaded once, so the null test and the dereference see the same store. Acquire
  // pairs with the release in qmSetWordFiles: a thread that sees the pointer also sees what was
  // written to the store before it was installed.
  qmWordFileStore* s = installed.load(std::memory_order_acquire);
  return s ? *s : emptyStore;
}

// References handed out earlier still point to the previous store, so it must outlive their use.
void qmSetWordFiles(qmWordFileStore* store) { installed.store(store, std::memory_order_release); }
