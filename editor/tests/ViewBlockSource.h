// Generated C-like files with nested blocks, recording every block's braces, and one pane with
// the real control core (C syntax) over such a file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../textctrl/tests/TextCtrlLinesFakes.h"
#include "Abortable.h"
#include "DocumentFakes.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmViewTextCtrlAdapter.h"

// C-like text: functions of nested blocks and comment lines holding braces; every block's open
// and close byte offsets and lines.
struct BlockSource {
  std::string text;
  long long lines = 0;
  std::map<long long, long long> partner;                 // open offset -> close offset
  std::vector<std::pair<long long, long long>> blockLines;  // (open line, close line)
  void Add(const std::string& line) {
    text += line + "\n";
    ++lines;
  }
  void Block(int depth, int width) {
    const std::string indent(size_t(2 * (depth + 1)), ' ');
    const long long open = static_cast<long long>(text.size()) + 2 * (depth + 1), openLine = lines;
    Add(indent + "{");
    Add("  // a stray } in a comment");
    for (int i = 0; i < width; ++i) {
      if (depth < 3) Block(depth + 1, width);
      Add(indent + "  x = f(" + std::to_string(i) + ");");
    }
    const long long close = static_cast<long long>(text.size()) + 2 * (depth + 1);
    blockLines.emplace_back(openLine, lines);
    Add(indent + "}");
    partner[open] = close;
  }
  // One function whose body is `bytes` long at least.
  void Function(long long bytes) {
    const long long open = static_cast<long long>(text.size()) + 8, openLine = lines;
    Add("int f() {");
    while (static_cast<long long>(text.size()) < open + bytes) Block(0, 3);
    const long long close = static_cast<long long>(text.size());
    blockLines.emplace_back(openLine, lines);
    Add("}");
    partner[open] = close;
  }
};

// The document's language is C and highlighted.
class BlockHost : public qmViewHost {
 public:
  bool IsSyntaxHighlighted() const override { return true; }
  long long SyntaxType() const override { return textctrl_test::kC; }
  bool ShowAutoUnhide() const override { return autoUnhide; }
  void DocumentFoldsChanged() override { ++foldsChanged; }
  bool autoUnhide = true;
  int foldsChanged = 0;
};

// One pane with the real control core (C syntax) over a working file, segments of `segment`
// characters.
struct BlockPane {
  textctrl_test::ScopedWordFiles words;
  TestDocument doc;
  BlockHost host;
  qmViewCore core{&doc, host};
  textctrl_test::LinesCtrl ctrl{{4}, textctrl_test::kC};
  qmViewTextCtrlAdapter pane{&ctrl};

  BlockPane(const std::string& content, long long segment) {
    const std::string dir = qmtest::MakeTempDir("viewblocks");
    qmtest::WriteFile(dir + "/f.c", content);
    ctrl.fileType = textctrl_test::kC;
    ctrl.Show(30);
    EXPECT_TRUE(doc.OpenWorkingFile(wxString::FromUTF8(dir + "/f.c"), qmENCODING_UTF8, 0, qmEOL_LF, false, true));
    core.AddPane(&pane, 0);
    qmViewData& d = core.Data(0);
    d.segBaseSize = d.segReadSize = segment;
    EXPECT_TRUE(core.NewFilePosOnPane(0, 0, qmScreenRowIfOff, true, false, 0));
  }
  void CaretTo(long long position) {
    core.NewFilePosOnPane(0, position, qmScreenCentre, false, false, 0);
    core.SetSelectPosOnPane(0, position, position, true, false, false, true, true);
  }
  const qmViewData& Data() { return core.Data(0); }
};

// Cancel requested from the start.
class BlockCancelNow : public Abortable {
 public:
  bool CanAbort() override { return true; }
  void Abort() override {}
  bool CheckAbort() override { return true; }
  int MessageBox(const wxString&, const wxString&, int) override { return 0; }
  bool CanCancelAbort() override { return false; }
  void CancelAbort() override {}
};
