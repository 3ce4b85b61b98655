// A rectangular block over every line of a file, headless, with undo recorded:
//   bench_column copy FILE OUT   the block's text (UTF-8) written to OUT
//   bench_column cut FILE        the block cut out of FILE, edited in place
// The block is columns LEFT..RIGHT (zero-based, right exclusive), 2..12 unless given as the
// third and fourth numbers after the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>


#include "BenchConsole.h"
#include "../editor/tests/ViewPaneCtrlFake.h"
#include "UnicodeConverter.h"
#include "qmDocumentCore.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmViewCoreUndo.h"

namespace {

class ColumnBenchHost : public qmViewHost {
 public:
  qmUndoView* undo = nullptr;
  qmUndoView* EditUndoView() override { return undo; }
};

class ColumnBenchColHost : public qmViewColHost {
 public:
  qmUndoView* undo = nullptr;
  // The clipboard holds the block as the engine hands it over: UTF-8 (a whole block is kept as
  // the system clipboard keeps it, as it lies), or wide text where the block holds stand-ins of
  // undecodable bytes.
  qmPlainTable<char> block;
  std::string utf8;
  std::wstring clipboard;
  bool wide = false;
  bool SetClipboardData(const wchar_t* text, long long length, bool append) override {
    if (!append) clipboard.clear();
    clipboard.append(text, text + length);
    wide = true;
    return true;
  }
  bool SetClipboardUtf8(const char* text, long long length, bool append) override {
    if (!append) {
      utf8.clear();
      qmPlainTable<char>().swap(block);
    }
    utf8.append(text, size_t(length));
    wide = false;
    return true;
  }
  bool SetClipboardUtf8Block(qmPlainTable<char>&& text) override {
    block = std::move(text);
    utf8.clear();
    wide = false;
    return true;
  }
  qmUndoView* ColumnUndoView() override { return undo; }
  void StatusMessage(const wxString& text) override { std::fprintf(stderr, "%s\n", text.utf8_str().data()); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "copy") != 0 && std::strcmp(argv[1], "cut") != 0) ||
      (std::strcmp(argv[1], "copy") == 0 && argc < 4)) {
    std::fprintf(stderr, "usage: bench_column copy FILE OUT | cut FILE\n");
    return 2;
  }
  const bool copy = std::strcmp(argv[1], "copy") == 0;
  const int numbersAt = copy ? 4 : 3;
  const long long left = argc > numbersAt ? std::atoll(argv[numbersAt]) : 2;
  const long long right = argc > numbersAt + 1 ? std::atoll(argv[numbersAt + 1]) : 12;
  // The edits read the settings, whose store finds its folder through the toolkit.
  BenchConsole toolkit;

  qmDocumentCore doc;
  ColumnBenchHost host;
  qmViewCore core(&doc, host);
  FakePaneCtrl ctrl;
  qmViewCoreUndo undo(core);
  host.undo = &undo;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(argv[2]), qmENCODING_UTF8, 0, qmEOL_LF, false, false)) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 1;
  }
  core.AddPane(&ctrl, 0);
  // Every edit goes through the file: the pane holds no more than a line of it.
  core.Data(0).segBaseSize = core.Data(0).segReadSize = 1;
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  ColumnBenchColHost colHost;
  colHost.undo = &undo;
  qmViewCol col(core, colHost);
  col.EditColumnsOnPane(0, true, false, nullptr);
  const long long size = doc.GetFileSize();
  // The last line is the one holding the final terminator.
  const long long last = size > 0 ? size - 1 : 0;
  const bool changed = col.CutCopyPasteColumn(copy ? qmColCopy : qmColCut, 0, last, left, right, nullptr, false);
  if (copy) {
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    std::string& utf8 = colHost.utf8;
    if (colHost.wide && !EncodeUtf8Direct(colHost.clipboard.data(), colHost.clipboard.size(), utf8)) {
      std::fclose(out);
      std::fprintf(stderr, "the block holds a value that is no character\n");
      return 1;
    }
    const char* bytes = utf8.empty() ? colHost.block.data() : utf8.data();
    const size_t count = utf8.empty() ? colHost.block.size() : utf8.size();
    const bool written = count == 0 || std::fwrite(bytes, 1, count, out) == count;
    return std::fclose(out) == 0 && written ? 0 : 1;
  }
  if (!changed) {
    std::fprintf(stderr, "the block was not cut\n");
    return 1;
  }
  return 0;
}
