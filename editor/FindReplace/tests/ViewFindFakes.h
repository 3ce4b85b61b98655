// A view over a real file for the find driver's view operations: no loaded segment (every
// search runs over the working file), a selection with its direction, lines by LF, columns by
// bytes, and a replace of the selection that rewrites the file. The host records boxes and
// answers questions from a list.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "DriverFakes.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmFile.h"

namespace viewfind {

class FileView : public qmFindView {
 public:
  // `bytes` become the working file at `path`; `bom` bytes at its start are the byte-order mark.
  FileView(const std::string& path, const std::string& bytes, int encoding = 4, int bomSize = 0)
      : path_(path), data(bytes), encoding(encoding), bom(bomSize) {
    qmtest::WriteFile(path_, data);
    Reopen();
  }

  // ---- the document ----
  wxString WorkingFilePath() override { return wxString::FromUTF8(path_); }
  int BOMSize() override { return bom; }
  bool MultiUndoOff() override { return false; }
  void SaveReplaceUndo(int64_t, const char*, int64_t, int64_t, int64_t) override {}
  void StartOrStopMultiUndo(bool) override {}
  bool MultiSaveUndo(int64_t, const std::string&, const std::string&, qmxLCITextPositionInfo*) override { return true; }
  int64_t CountReturns(const char* text, int64_t len) override {
    int64_t n = 0;
    for (int64_t i = 0; i < len; ++i) n += text[i] == '\n';
    return n;
  }
  void NotifySizeChanged() override { file.InvalidateLength(); }
  bool UpdateFile() override {
    ++updates;
    return true;
  }
  qmFile* SearchFile() override { return &file; }
  int DocumentEncoding() override { return encoding; }
  int LineTerminatorKind() override { return 1; }
  bool IsReadOnlyLocked() override { return locked; }

  // ---- the pane ----
  void GetSelectPos(int64_t& s, int64_t& e) override {
    s = std::min(anchor, caret);
    e = std::max(anchor, caret);
  }
  void SetSelectPos(int64_t a, int64_t c, bool collapse) override { SelectFound(collapse ? c : a, c); }
  void SelectFound(int64_t a, int64_t c) override {
    anchor = a;
    caret = c;
    columnSelect = false;
  }
  void SelectFoundColumns(int64_t s, int64_t e) override {
    SelectFound(s, e);
    columnSelect = true;
  }
  bool SelectionUpward() override { return caret < anchor; }
  int64_t GetLineFromFilePos(int64_t pos) override {
    int64_t n = 0;
    for (int64_t i = 0; i < pos && i < int64_t(data.size()); ++i) n += data[size_t(i)] == '\n';
    return n;
  }
  int64_t GetStartOfLineFilePos(int64_t pos) override {
    while (pos > bom && data[size_t(pos - 1)] != '\n') --pos;
    return pos;
  }
  int64_t FileFirstVisLinePos() override { return top; }
  void NewFilePos(int64_t pos, int screenPos) override {
    if (screenPos == 0 || screenPos == 3) top = GetStartOfLineFilePos(std::min<int64_t>(pos, int64_t(data.size())));
    shown.push_back(pos);
  }
  void BusyCursor(bool on) override { busy += on ? 1 : 0; }
  bool AskYesNo(const wxString&, const wxString&) override { return false; }
  bool AllowRewind() override { return true; }
  bool FindHighlightReleased() override { return false; }
  wxString GetSelText() override {
    int64_t s, e;
    GetSelectPos(s, e);
    return wxString::FromUTF8(data.substr(size_t(s), size_t(e - s)));
  }
  void SetSingleFindTarget(int64_t s, int64_t e) override { targets.assign(1, {s, e}); }
  void SetFindHighlight(int64_t s, int64_t e, int32_t c1, int32_t c2) override {
    highlight = {s, e};
    highlightColumns = {c1, c2};
  }
  void ResendFindTargets() override { ++resends; }
  Findable* FindTargetSink() override { return &sink; }
  bool InColumnMode() override { return columnMode; }
  bool ColumnBlockSelected() override { return columnMode && blockSelected; }
  void GetColumnBlock(int32_t& from, int32_t& to) override {
    from = blockFrom;
    to = blockTo;
  }
  void SelectColumnBlock(int64_t l1, int64_t l2, int32_t c1, int32_t c2) override {
    blockRestored = {l1, l2};
    blockFrom = c1;
    blockTo = c2;
  }
  int64_t ColumnOfFilePos(int64_t pos) override { return pos - GetStartOfLineFilePos(pos); }
  bool ReplaceSelection(const wxString& text) override {
    int64_t s, e;
    GetSelectPos(s, e);
    const std::string bytes = text.utf8_string();
    data.replace(size_t(s), size_t(e - s), bytes);
    qmtest::WriteFile(path_, data);
    Reopen();
    SelectFound(s + int64_t(bytes.size()), s + int64_t(bytes.size()));
    return true;
  }
  wxString WordAtCaret(bool select) override {
    ++wordAsks;
    if (word.empty()) return wxString();
    if (select) SelectFound(caret, caret + int64_t(word.size()));
    return wxString::FromUTF8(word);
  }

  // A Findable that keeps the ranges it gets.
  struct Sink : Findable {
    bool AddFindTarget(int64_t s, int64_t e) override {
      ranges.push_back({s, e});
      return true;
    }
    std::vector<std::pair<int64_t, int64_t>> ranges;
  } sink;

  void Reopen() {
    file.Close();
    file.Open(wxString::FromUTF8(path_).wc_str(), wxFile::read_write);
    file.SetEncoding(static_cast<qmFileEncoding>(encoding));
    file.InvalidateLength();
  }

  std::string path_;
  std::string data;
  qmFile file;
  int encoding;
  int bom;
  int64_t anchor = 0, caret = 0, top = 0;
  bool columnSelect = false, columnMode = false, blockSelected = false, locked = false;
  int32_t blockFrom = 0, blockTo = 0;
  std::pair<int64_t, int64_t> blockRestored{-1, -1};
  std::vector<std::pair<int64_t, int64_t>> targets;
  std::pair<int64_t, int64_t> highlight{-1, -1};
  std::pair<int32_t, int32_t> highlightColumns{-1, -1};
  std::vector<int64_t> shown;
  int resends = 0, busy = 0, updates = 0, wordAsks = 0;
  std::string word;
};

// The host with a macro state and a queue of answers for the boxes (the last answer repeats).
class ViewHost : public drivertest::FakeHost {
 public:
  bool MacroPlaying() override { return macroPlaying; }
  int MacroFileFlags() override { return macroFlags; }
  int ShowMessageBox(const wxString& text, const wxString& caption, int style) override {
    boxes.push_back({text, caption, style, true});
    if (answers.empty()) return answer;
    const int a = answers.front();
    if (answers.size() > 1) answers.pop_front();
    return a;
  }
  void FindReplaceDialog() override { ++dialogCalls; }
  bool macroPlaying = false;
  int macroFlags = 0;
  int dialogCalls = 0;
  std::deque<int> answers;
};

// Each test from the default settings (the stores of the one before removed), in a folder of
// its own, with the output batches the driver sends.
class SettingsTest : public ::testing::Test {
 protected:
  explicit SettingsTest(const char* folder) : folder_(folder) {}
  void SetUp() override {
    qmConfig::Cleanup();
    RemoveStores();
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    dir = qmtest::MakeTempDir(folder_);
  }
  void TearDown() override {
    Release();
    qmConfig::Cleanup();
    RemoveStores();
  }
  // What the test made over the settings goes first.
  virtual void Release() {}
  static void RemoveStores() {
    if (!qmConfig::ConfigFile().empty()) wxRemoveFile(qmConfig::ConfigFile());
    if (!qmConfig::VolatileFile().empty()) wxRemoveFile(qmConfig::VolatileFile());
  }
  // The texts of the status lines sent.
  std::vector<wxString> StatusTexts() {
    std::vector<wxString> texts;
    for (const qmOutputBatch& b : parent.batches)
      if (b.flags == 0x2000)
        for (const OUTWINSTRUCT& r : b.lines) texts.push_back(r.text);
    return texts;
  }

  drivertest::BatchCatcher parent;
  qmConfig* config = nullptr;
  std::string dir;

 private:
  const char* folder_;
};

}  // namespace viewfind
