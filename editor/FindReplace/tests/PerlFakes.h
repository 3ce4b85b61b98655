// Recording stand-ins for the Perl finder's view and driver, and helpers that run a request over
// a file on disk.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmFindView.h"
#include "qmPerlREFind.h"
#include "qmxLCITextPositionInfo.h"

namespace perltest {

struct Sent {
  wxString file, text;
  int64_t line;
  int column;
  int64_t offset;
  uint32_t type;
};

class RecordingDriver : public qmFileScanHost {
 public:
  bool CheckAbort() override { return false; }
  std::vector<wxString> ExtOut(qmExtOutKind kind, int variant, const wxString&, const wxString&,
                               const wxString& line, int64_t number, int64_t count) override {
    if (kind == qmOUT_HEADER) return {wxString::Format("H%d", variant)};
    if (kind == qmOUT_SUMMARY) return {wxString::Format("S%d:%lld", variant, (long long)count)};
    return {wxString::Format("%lld:", (long long)number) + line};
  }
  void SendLine(const wxString& file, const wxString& text, int64_t line, int column, int64_t offset,
                uint32_t type) override {
    sent.push_back({file, text, line, column, offset, type});
  }
  bool FunctionListSwitch() const override { return false; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return results; }
  std::vector<Sent> sent;
  std::vector<FUNCTION_GROUP_RESULT> results;
};

// One replacement recorded in the undo group.
struct UndoStep {
  int64_t pos;
  std::string found, replacement;
};

class FakeView : public qmFindView {
 public:
  explicit FakeView(std::string p) : path(std::move(p)) {}
  wxString WorkingFilePath() override { return wxString::FromUTF8(path); }
  int BOMSize() override { return bom; }
  bool MultiUndoOff() override { return false; }
  void SaveReplaceUndo(int64_t pos, const char* text, int64_t len, int64_t start, int64_t end) override {
    singles.push_back({pos, std::to_string(start) + "-" + std::to_string(end), std::string(text, size_t(len))});
  }
  void StartOrStopMultiUndo(bool start) override { groupEvents.push_back(start); }
  bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                     qmxLCITextPositionInfo*) override {
    steps.push_back({pos, found, replacement});
    return true;
  }
  int64_t CountReturns(const char* text, int64_t len) override {
    int64_t n = 0;
    for (int64_t i = 0; i < len; ++i) n += text[i] == '\n';
    return n;
  }
  void NotifySizeChanged() override { ++sizeNotices; }
  void GetSelectPos(int64_t& s, int64_t& e) override {
    s = selStart;
    e = selEnd;
  }
  int64_t GetLineFromFilePos(int64_t) override { return 0; }
  int64_t FileFirstVisLinePos() override { return 0; }
  void SetSelectPos(int64_t a, int64_t c, bool) override {
    selStart = a;
    selEnd = c;
  }
  void NewFilePos(int64_t, int) override {}
  bool AskYesNo(const wxString& text, const wxString& caption) override {
    questions.push_back(caption + "|" + text);
    return answer;
  }
  bool AllowRewind() override { return allowRewind; }

  std::string path;
  int bom = 0;
  int64_t selStart = 0, selEnd = 0;
  bool answer = false, allowRewind = true;
  std::vector<wxString> questions;
  std::vector<UndoStep> singles, steps;
  std::vector<bool> groupEvents;
  int sizeNotices = 0;
};

// Undoes a replace all from its recorded steps: the replacements stand at their recorded
// positions in the rewritten file, in order.
inline std::string Undo(const std::string& now, const std::vector<UndoStep>& steps) {
  std::string was;
  size_t at = 0;
  for (const UndoStep& s : steps) {
    was.append(now, at, size_t(s.pos) - at);
    was += s.found;
    at = size_t(s.pos) + s.replacement.size();
  }
  was.append(now, at, std::string::npos);
  return was;
}

constexpr uint64_t Bit(int b) { return qmFindFlag(b); }

}  // namespace perltest
