// Recording stand-ins for the Perl finder's view and driver, and helpers that run a request over
// a file on disk.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "ScanRecorder.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmFindView.h"
#include "qmPerlREFind.h"
#include "qmxLCITextPositionInfo.h"

namespace perltest {

// The driver: the output lines the finder sends.
using RecordingDriver = scantest::RecordingHost;
using scantest::Sent;

// One replacement recorded in the undo group.
struct UndoStep {
  // Also used for single replacements, where found holds a range of positions instead of text.
  int64_t pos;
  std::string found, replacement;
};

// Tests set the public fields to choose what the view answers, then read the recorded vectors and
// counters after the run.
class RecordingView : public qmFindView {
 public:
  explicit RecordingView(std::string p) : path(std::move(p)) {}
  wxString WorkingFilePath() override { return wxString::FromUTF8(path); }
  int BOMSize() override { return bom; }
  bool MultiUndoOff() override { return false; }
  void SaveReplaceUndo(int64_t pos, const char* text, int64_t len, int64_t start, int64_t end) override {
    // The found slot takes the range as text, so start 3 and end 7 give "3-7"; the explicit length
    // keeps NUL bytes in the replacement.
    singles.push_back({pos, std::to_string(start) + "-" + std::to_string(end), std::string(text, size_t(len))});
  }
  void StartOrStopMultiUndo(bool start) override { groupEvents.push_back(start); }
  bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                     qmxLCITextPositionInfo*) override {
    // The position info is dropped, and the step is always reported as saved.
    steps.push_back({pos, found, replacement});
    return true;
  }
  int64_t CountReturns(const char* text, int64_t len) override {
    int64_t n = 0;
    // Only LF counts: "a\r\nb\n" gives 2, a lone CR gives 0.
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
    // Overwrites the fields GetSelectPos reads, so a later query sees this selection instead of
    // the one the test set.
    selStart = a;
    selEnd = c;
  }
  void NewFilePos(int64_t, int) override {}
  bool AskYesNo(const wxString& text, const wxString& caption) override {
    // Recorded as caption, bar, text; every question gets the same preset answer.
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

constexpr uint64_t Bit(int b) { return qmFindFlag(b); }

}  // namespace perltest
