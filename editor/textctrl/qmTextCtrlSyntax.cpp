// Per-line syntax state: the comment and string scanner of a piece (qmCommentScan), the scan of
// a line piece by piece in its languages, the per-line driver and the language stack.
#include <algorithm>
#include <cwctype>

#include "qmCommentScan.h"
#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;

long long qmTextCtrlCore::IsBlockCommentOn(const wchar_t* text, qmCommentStruct* cs, long long length,
                                           long long state, long long* flags, long long* lastCode,
                                           long long language, const std::vector<long long>& tabStops) {
  qmCommentScan scan(cs, state, flags ? *flags : 0, language, tabStops);
  scan.Run(text, 0, length);
  if (flags) *flags = scan.Flags();
  if (lastCode) *lastCode = scan.LastCode();
  return scan.Block();
}

bool qmTextCtrlCore::CheckBlockComment(const wchar_t* text, long long length, bool state, long long* flags,
                                       long long* lastCode, long long language) const {
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(language)) {
    if (flags) *flags = 0;
    if (lastCode) *lastCode = length;
    return false;
  }
  qmCommentStruct cs;
  store.PreLoadCommentStruct(language, cs);
  return IsBlockCommentOn(text, &cs, length, state ? 1 : 0, flags, lastCode, language, tabStops) != 0;
}

long long qmTextCtrlCore::IsBlockCommentOnSyntax(const wchar_t* text, qmCommentStruct& cs, long long length,
                                                 long long* flags, long long* lastCode, LS& ls,
                                                 const std::vector<long long>& tabStops) {
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  long long B = ls.blockComment;
  long long lang = ls.language;
  if (!ls.hasSwitches) return IsBlockCommentOn(text, &cs, length, B, flags, lastCode, lang, tabStops);

  const long long first = std::min<long long>(ls.switches[0].position, length);
  if (first > 0) B = IsBlockCommentOn(text, &cs, first, B, flags, lastCode, lang, tabStops);
  const qmWordFileStore& store = qmWordFiles();
  for (int k = 0; k < kMaxSwitches; ++k) {
    const long long p = ls.switches[k].position;
    if (p == kSwitchEnd || p >= length) break;
    const long long next = ls.switches[k].language;
    if (lang != -1) {
      if (next != lang) store.PreLoadCommentStruct(next, cs);
      lang = next;
    }
    const long long end = k < kMaxSwitches - 1 ? std::min<long long>(ls.switches[k + 1].position, length) : length;
    if (end > p) B = IsBlockCommentOn(text + p, &cs, end - p, B, flags, lastCode, lang, tabStops);
  }
  return B;
}

bool qmTextCtrlCore::CheckLineSyntax(const wchar_t* text, LS& ls, long long length, qmCommentStruct* cs,
                                     const std::vector<long long>& tabStops, long long fileType) {
  ls.switches[0].position = kSwitchEnd;
  ls.hasSwitches = false;
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(fileType)) return false;

  const long long S = ls.language;
  long long O = S;
  if (length > 1 && store.MultiLangSyntax(store.GetSyntaxLangType(fileType))) {
    qmCommentStruct L0;  // only the search for language switches reads it
    store.PreLoadCommentStruct(S, L0);
    O = FindLanguageSwitches(text, length, ls, S, L0, tabStops, fileType);
  }

  long long flags = ls.flags;
  // The definitions are filled here only when the caller keeps none: they take a kilobyte, and
  // the rebuild of a table calls this for every display line.
  long long block = 0;
  if (cs) {
    block = IsBlockCommentOnSyntax(text, *cs, length, &flags, nullptr, ls, tabStops);
  } else {
    qmCommentStruct local;
    store.PreLoadCommentStruct(S, local);
    block = IsBlockCommentOnSyntax(text, local, length, &flags, nullptr, ls, tabStops);
  }
  ls.blockComment = static_cast<int>(block);
  ls.flags = static_cast<int>(flags);
  ls.language = static_cast<int>(O);
  return ls.hasSwitches;
}

long long qmTextCtrlCore::LineSyntaxPush(long long language, long long index, long long position, LS& ls) {
  if (index < 0 || index >= kMaxSwitches) return ls.StackTop();
  ls.switches[index].position = static_cast<int>(position);
  if (!qmWordFiles().IsSyntaxFileType(language)) language = ls.StackTop();
  ls.switches[index].language = static_cast<int>(language);
  const int old = ls.depth++;
  if (old <= kStackSize - 2) {
    ls.stack[ls.depth] = static_cast<int>(language);
    return language;
  }
  return ls.stack[kStackSize - 1];
}

long long qmTextCtrlCore::LineSyntaxPop(long long language, long long index, long long position, LS& ls) {
  if (index < 0 || index >= kMaxSwitches) return ls.StackTop();
  ls.switches[index].position = static_cast<int>(position);
  if (!qmWordFiles().IsSyntaxFileType(language)) language = ls.StackTop();
  if (ls.depth > kStackSize - 1) {
    --ls.depth;
  } else if (ls.depth > 0) {
    int found = -1;
    for (int j = ls.depth; j >= 1; --j)
      if (ls.stack[j] == language) {
        found = j;
        break;
      }
    if (found > 0 && found < ls.depth) {
      for (int j = found; j < ls.depth; ++j) ls.stack[j] = ls.stack[j + 1];
    }
    ls.stack[ls.depth] = 0;
    --ls.depth;
  }
  const int result = ls.StackTop();
  ls.switches[index].language = result;
  return result;
}

void qmTextCtrlCore::CheckLineSyntaxML(const wchar_t* text, long long length, PaintText& pt) const {
  const long long n = std::min<long long>(std::max<long long>(length, 0), 20000);
  std::vector<wchar_t> buffer(text, text + n);
  buffer.push_back(0);
  const qmWordFileStore& store = qmWordFiles();
  pt.ls.flags &= ~(kLineComment | kLineContinued);
  if (!(store.IsSyntaxFileType(pt.ls.language) && store.MultiLineStringEnabled(pt.ls.language)))
    pt.ls.flags &= ~kStringBits;
  pt.commentState = pt.ls.blockComment;
  pt.stringFlags = static_cast<uint32_t>(pt.ls.flags);
  pt.syntaxType = pt.ls.language;
  CheckLineSyntax(buffer.data(), pt.ls, n, nullptr, tabStops, fileType);
}
