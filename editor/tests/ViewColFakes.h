// Column mode over an editing view core without windows: a host that records the clipboard and
// messages and offers the settings and a cancel, an undo view whose playback of column
// selections and modes goes through column mode, and fixtures whose files are made LF, CR LF
// (unix2dos) or UTF-16LE (iconv).
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Abortable.h"
#include "ViewEditFakes.h"
#include "qmViewCol.h"

class ColTestHost : public qmViewColHost {
 public:
  std::wstring clipboard;
  int clipboardSets = 0;
  int utf8Sets = 0;  // of clipboardSets, those handed over as UTF-8
  std::vector<wxString> messages;
  long long overstrike = 0;
  long long maxColumns = 4096;
  bool proportional = false;
  bool ctrlRefuses = false;
  int fontSets = 0;
  bool columnFont = false;
  qmUndoView* undo = nullptr;
  Abortable* abortable = nullptr;
  std::vector<int> progress;

  bool CtrlSetColumnMode(unsigned, bool) override { return !ctrlRefuses; }
  void SetPaneFont(unsigned, bool column) override {
    ++fontSets;
    columnFont = column;
  }
  bool IsProportionalFontOnPane(unsigned) override { return proportional && columnFont; }
  void StatusMessage(const wxString& text) override { messages.push_back(text); }
  bool SetClipboardData(const wchar_t* text, long long length, bool append) override {
    if (!append) clipboard.clear();
    clipboard.append(text, text + length);
    ++clipboardSets;
    return true;
  }
  bool SetClipboardUtf8(const char* text, long long length, bool append) override {
    ++utf8Sets;
    return qmViewColHost::SetClipboardUtf8(text, length, append);
  }
  long long ColumnOverstrike() const override { return overstrike; }
  long long MaxColumns() const override { return maxColumns; }
  qmUndoView* ColumnUndoView() override { return undo; }
  Abortable* ColumnAbortable() override { return abortable; }
  void ColumnProgress(int percent) override { progress.push_back(percent); }
};

// Undo playback restores column modes and column selections through column mode.
class ColUndoView : public qmViewCoreUndo {
 public:
  ColUndoView(qmViewCore& core, qmViewCol*& col) : qmViewCoreUndo(core), col(col) {}
  void EditColumns(bool on, bool automatic, wxString* message) override {
    if (col) col->EditColumns(on, automatic, message);
  }
  void SetColumnSelection(long long line1, long long line2, long long column1, long long column2, bool autoColumn,
                          bool flag) override {
    if (col) col->SetColumnSelection(line1, line2, column1, column2, autoColumn, flag);
  }

 private:
  qmViewCol*& col;
};

// How a fixture's file is stored.
enum class ColFileKind { LF, CRLF, UTF16LE };

inline std::string ColReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The bytes of an LF text stored as `kind`, made by the standard tools.
inline std::string ColStoredBytes(const std::string& lfText, ColFileKind kind) {
  const std::string dir = qmtest::MakeTempDir("colbytes");
  const std::string path = dir + "/t.txt";
  qmtest::WriteFile(path, lfText);
  if (kind == ColFileKind::CRLF) {
    EXPECT_EQ(std::system(("unix2dos -q '" + path + "' 2>/dev/null").c_str()), 0);
  } else if (kind == ColFileKind::UTF16LE) {
    EXPECT_EQ(std::system(("iconv -f UTF-8 -t UTF-16LE '" + path + "' > '" + path + ".16' && mv '" + path + ".16' '" +
                           path + "'").c_str()),
              0);
  }
  return ColReadBytes(path);
}

struct ColFixture : EditFixture {
  std::string path;
  ColTestHost colHost;
  qmViewCol* colPtr = nullptr;
  std::unique_ptr<qmViewCol> col;

  ColFixture(const std::string& lfText, ColFileKind kind = ColFileKind::LF, long long segment = 0)
      : ColFixture(ColStoredBytes(lfText, kind), kind == ColFileKind::UTF16LE ? qmENCODING_UTF16LE : qmENCODING_UTF8,
                   kind == ColFileKind::CRLF ? qmEOL_CRLF : qmEOL_LF, segment) {}
  // A file of the bytes given, opened in `enc` with `eol` as its line ends.
  ColFixture(const std::string& bytes, qmFileEncoding enc, qmFileEOL eol, long long segment) {
    path = qmtest::MakeTempDir("colcases") + "/t.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_TRUE(Open(path, enc, 0, eol));
    views[0]->undo = std::make_unique<ColUndoView>(Core(), colPtr);
    col = std::make_unique<qmViewCol>(Core(), colHost);
    colPtr = col.get();
    Host().columns = col.get();  // typing and the clipboard reach the block commands
    colHost.undo = Undo();
    if (segment > 0) {
      Core().Data(0).segBaseSize = Core().Data(0).segReadSize = segment;
      EXPECT_TRUE(Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
    }
  }
  std::string Saved() {
    EXPECT_TRUE(Host().UpdateFile());
    return ColReadBytes(path);
  }
  long long LineStart(long long line) { return Core().GetOffsetOfLineOnPane(0, line); }
  // Column mode on and the block lines line1..line2, columns c1..c2 selected.
  void SelectBlock(long long line1, long long line2, long long c1, long long c2) {
    col->EditColumnsOnPane(0, true, false, nullptr);
    col->SetColumnSelection(line1, line2, c1, c2, false, false);
  }
};
