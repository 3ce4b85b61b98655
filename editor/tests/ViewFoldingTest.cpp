// Folding across the whole file: collapse-all of generated C-like files records exactly the
// generator's blocks, outer and inner (with and without the close's line), expand-all removes
// them, hiding between two lines, the elements of XML, and cancel records nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qmTextCtrlCore.h"

#include "ViewBlockSource.h"
#include "qmViewFolding.h"

namespace {

std::vector<std::pair<long long, long long>> ExpectedFolds(const BlockSource& src, bool showLastLine) {
  std::vector<std::pair<long long, long long>> out;
  for (const auto& [open, close] : src.blockLines) {
    const long long w = close + (showLastLine ? 0 : 1);
    if (open + 1 < w) out.emplace_back(open + 1, w - 1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(ViewFolding, CollapseAllRecordsEveryGeneratedBlock) {
  for (bool showLastLine : {true, false}) {
    BlockSource src;
    src.Function(3 * 1024 * 1024);  // more than one batch of lines
    BlockPane p(src.text, 20000);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.CollapseAll(showLastLine));
    const auto& ranges = p.doc.hiddenLines.Ranges();
    EXPECT_EQ(qmHiddenRanges(ranges.begin(), ranges.end()), ExpectedFolds(src, showLastLine)) << showLastLine;
    ASSERT_TRUE(folding.ExpandAll());
    EXPECT_TRUE(p.doc.hiddenLines.Empty());
  }
}

TEST(ViewFolding, OneBlockFromLineTenToTwenty) {
  // Lines 0..9 plain, the open on line 10, the close on line 20.
  std::string text;
  for (int i = 0; i < 10; ++i) text += "int a" + std::to_string(i) + ";\n";
  text += "void g() {\n";
  for (int i = 11; i < 20; ++i) text += "  y = " + std::to_string(i) + ";\n";
  text += "}\nint z;\n";
  struct Case {
    bool showLastLine;
    std::pair<long long, long long> range;
  } cases[] = {{true, {11, 19}}, {false, {11, 20}}};
  for (const Case& c : cases) {
    BlockPane p(text, 20000);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.CollapseAll(c.showLastLine));
    ASSERT_EQ(p.doc.hiddenLines.Count(), 1u);
    EXPECT_EQ(p.doc.hiddenLines.Ranges()[0], c.range);
  }
  // Hiding between two lines: nothing between 5 and 6; 11 to 19 between 10 and 20.
  BlockPane p(text, 20000);
  qmViewFolding folding(p.core);
  EXPECT_FALSE(folding.HideLines(5, 6));
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
  EXPECT_TRUE(folding.HideLines(10, 20));
  ASSERT_EQ(p.doc.hiddenLines.Count(), 1u);
  EXPECT_EQ(p.doc.hiddenLines.Ranges()[0], std::make_pair(11LL, 19LL));
}

// The blocks of a text found one open at a time: each open of each line (1 to 4,096 characters)
// searched to its close line by line from the lines' own start states, as a reader of the text
// would do by hand with the one-line scanners.
std::vector<std::pair<long long, long long>> FoldsByASearchPerOpen(const std::string& content, bool showLastLine) {
  const long long lang = textctrl_test::kC;
  const std::vector<long long> tabs{4};
  std::vector<std::wstring> lines;
  size_t from = 0;
  while (from < content.size()) {
    size_t end = content.find('\n', from);
    const size_t next = end == std::string::npos ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    if (end > from && content[end - 1] == '\r') --end;
    lines.push_back(wxString::FromUTF8(content.substr(from, end - from)).ToStdWstring());
    from = next;
  }
  auto usable = [&](size_t i) { return !lines[i].empty() && lines[i].size() <= 4096; };
  std::vector<LS> starts(lines.size());
  LS state;
  state.language = static_cast<int>(lang);
  for (size_t i = 0; i < lines.size(); ++i) {
    starts[i] = state;
    if (!usable(i)) continue;
    std::wstring copy = lines[i];
    long long open = 0;
    qmTextCtrlCore::FindOpenIndentInLine(&copy[0], static_cast<long long>(copy.size()), open, state, lang, false, tabs);
  }
  std::vector<std::pair<long long, long long>> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!usable(i)) continue;
    long long pos = 0;
    for (;;) {
      std::wstring copy = lines[i];
      LS ls = starts[i];
      long long open = pos;
      if (!qmTextCtrlCore::FindOpenIndentInLine(&copy[0], static_cast<long long>(copy.size()), open, ls, lang, false,
                                                tabs))
        break;
      long long balance = 1, closeLine = -1;
      for (size_t j = i; j < lines.size() && closeLine < 0; ++j) {
        const long long at0 = j == i ? open + 1 : 0;
        if (!usable(j) || at0 >= static_cast<long long>(lines[j].size())) continue;
        std::wstring text = lines[j];
        LS scan = starts[j];
        long long at = at0;
        qmTextCtrlCore::MatchOpenCloseIndentInLine(&text[0], static_cast<long long>(text.size()), balance, at,
                                                   nullptr, nullptr, false, scan, false, lang, false, tabs);
        if (balance < 1) closeLine = static_cast<long long>(j);
      }
      if (closeLine >= 0) {
        const long long w = closeLine + (showLastLine ? 0 : 1);
        if (static_cast<long long>(i) + 1 < w) out.emplace_back(static_cast<long long>(i) + 1, w - 1);
      }
      if (open + 1 <= pos || open + 1 >= static_cast<long long>(lines[i].size())) break;
      pos = open + 1;
    }
  }
  return out;
}

TEST(ViewFolding, CollapseAllFindsTheBlocksOfASearchPerOpen) {
  BlockSource generated;
  generated.Function(120000);
  const std::string longLine(5000, 'x');
  const std::vector<std::string> texts = {
      "int f() {\n  x = 1;\n  {\n    y;\n  }\n}\n",
      "/* {\n } */\nint g() {\n /* a\n b { */ z;\n}\n",
      "int h() {\n  /* begins\n  goes on\n  ends */\n  w;\n}\n",
      "int h2() {\n  a; /* begins\n  goes on */ b;\n  c;\n}\n",
      "char* s = \"{\";\nint k() {\n  s = \"}\";\n  t = '{';\n}\n",
      "if (a) {\n  x;\n} else {\n  y;\n}\n",
      "int m() { // }\n  q;\n  // {\n}\n",
      "int n() {\n  r;\n}",
      "int p() {\r\n  r;\r\n  {\r\n  }\r\n}\r\n",
      "int q() {\n\n  {\n\n  x;\n}\n",
      "{ { {\n x;\n} }\n}\n",
      "",
      "\n\n\n",
      "int r() {\n  " + longLine + "{\n  y;\n}\n}\n",
      "int u() {\n  x = \"a \\\" }\";\n  y;\n}\n",
      "int v() { /* } */\n  z;\n}\n/*\n{\n*/\n",
      // One line closing several blocks, each reaching it at another depth.
      "{\n {\n  {\n   {\n    x;\n} } }\n }\n}\n",
      "{\n {\n  {\n    x;\n  } } { {\n    y;\n  } } }\n  z;\n}\n",
      "int f() {\n  a { b } c { d } } e {\n  x;\n}\n}\n",
      // Closes with nothing open, before and after blocks.
      "}\n} }\nint g() {\n  }\n}\n}\n{\n",
      // Closes in strings and comments beside closes that count; CR LF; no final line end.
      "int f() {\n  {\n    {\n  s = \"}}}\"; } /* } } */ }\n  // } }\n}\n",
      "{\r\n  {\r\n   { } } {\r\n  }\r\n}\r\n",
      "{\n {\n  {\n  } }",
      // A block comment closing a block at a depth, and one left open after closes.
      "{\n {\n  x; /* a\n  b */ } }\n  y;\n}\n",
      "{\n {\n  } /* c\n  d */\n}\n",
      generated.text,
  };
  for (bool showLastLine : {true, false}) {
    for (size_t k = 0; k < texts.size(); ++k) {
      SCOPED_TRACE("text " + std::to_string(k) + (showLastLine ? " showing the last line" : ""));
      BlockPane p(texts[k], 20000);
      qmViewFolding folding(p.core);
      ASSERT_TRUE(folding.CollapseAll(showLastLine));
      decltype(p.doc.hiddenLines) expected;
      expected.Assign(FoldsByASearchPerOpen(texts[k], showLastLine));
      EXPECT_EQ(p.doc.hiddenLines.Ranges(), expected.Ranges());
      if (k < 3) EXPECT_FALSE(p.doc.hiddenLines.Ranges().empty());
    }
  }
}

// The word files' fold strings and case rule as they are when a collapse-all begins, on a file
// left open between collapses: each change of them takes effect on the next one.
TEST(ViewFolding, CollapseAllFollowsTheWordFilesAsTheyAreNow) {
  const std::string text = "f() {\n a;\n b;\n}\ng() (\n c;\n d;\n)\nBEGIN\n e;\n f;\nEND\n";
  struct Case {
    std::vector<std::wstring> opens, closes;
    bool caseSensitive;
    std::vector<std::pair<long long, long long>> ranges;
  } cases[] = {
      {{L"{"}, {L"}"}, true, {{1, 2}}},
      {{L"("}, {L")"}, true, {{5, 6}}},
      {{L"begin"}, {L"end"}, true, {}},
      {{L"begin"}, {L"end"}, false, {{9, 10}}},
      {{L"{", L"("}, {L"}", L")"}, true, {{1, 2}, {5, 6}}},
      {{L"{"}, {L"}"}, true, {{1, 2}}},
  };
  BlockPane p(text, 20000);
  qmViewFolding folding(p.core);
  for (const Case& c : cases) {
    textctrl_test::FakeLanguage& lang = p.words.store.langs[textctrl_test::kC];
    lang.openFolds = c.opens;
    lang.closeFolds = c.closes;
    lang.caseSensitive = c.caseSensitive;
    ASSERT_TRUE(folding.CollapseAll(true));
    EXPECT_EQ(p.doc.hiddenLines.Ranges(), c.ranges) << wxString(c.opens[0]) << " case " << c.caseSensitive;
    ASSERT_TRUE(folding.ExpandAll());
  }
}

// In a language of the XML type a quote in an element's text is text: Collapse All folds every
// element around it.
TEST(ViewFolding, CollapseAllFoldsXmlElementsWhateverQuotesTheirTextHolds) {
  const std::string text = "<r>\n <c>say \"hi</c>\n <d>\n  <e/>\n  <f/>\n </d>\n</r>\n";
  BlockPane p(text, 20000);
  textctrl_test::FakeLanguage& lang = p.words.store.langs[textctrl_test::kC];
  lang.type = qmSyntax::XML_LANG;
  lang.openFolds = {L"<"};
  lang.closeFolds = {L"</", L"/>"};
  qmViewFolding folding(p.core);
  ASSERT_TRUE(folding.CollapseAll(true));
  const auto& ranges = p.doc.hiddenLines.Ranges();
  EXPECT_EQ(qmHiddenRanges(ranges.begin(), ranges.end()),
            (std::vector<std::pair<long long, long long>>{{1, 5}, {3, 4}}));
  ASSERT_TRUE(folding.ExpandAll());
}

TEST(ViewFolding, CancelRecordsNothing) {
  BlockSource src;
  src.Function(200000);
  BlockPane p(src.text, 20000);
  qmViewFolding folding(p.core);
  BlockCancelNow cancel;
  qmConversionControl control;
  control.abortable = &cancel;
  EXPECT_FALSE(folding.CollapseAll(true, control));
  EXPECT_TRUE(folding.Cancelled());
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
}

}  // namespace

// ---- folding one block, hiding a selection's lines, showing them again ----

// Lines 0..9 plain, a block from line 10 to line 17 + `body` holding one from line 13 to line
// 16, and lines after it; each line's file position is kept.
struct OneBlockText {
  std::string text;
  std::vector<long long> lineStart;
  explicit OneBlockText(int body = 3, int after = 2) {
    auto add = [&](const std::string& line) {
      lineStart.push_back(static_cast<long long>(text.size()));
      text += line + "\n";
    };
    for (int i = 0; i < 10; ++i) add("int a" + std::to_string(i) + ";");
    add("void g() {");
    for (int i = 11; i < 13; ++i) add("  y = " + std::to_string(i) + ";");
    add("  if (y) {");
    for (int i = 14; i < 16; ++i) add("    z = " + std::to_string(i) + ";");
    add("  }");
    for (int i = 0; i < body; ++i) add("  y = " + std::to_string(i) + ";");
    add("}");
    for (int i = 0; i < after; ++i) add("int b" + std::to_string(i) + ";");
  }
};

// The lines the pane's control hides, by file line number.
std::vector<long long> ControlHidden(BlockPane& p) {
  std::vector<long long> out;
  for (long long k = 0; k < p.ctrl.lineCount; ++k)
    if (p.ctrl.lineData.lines[static_cast<size_t>(k)].hidden) out.push_back(p.ctrl.lineData.lines[static_cast<size_t>(k)].lineNumber);
  return out;
}

std::vector<long long> Lines(long long first, long long last) {
  std::vector<long long> out;
  for (long long l = first; l <= last; ++l) out.push_back(l);
  return out;
}

TEST(ViewFolding, FoldHideLinesFoldsTheCaretBlockAndShowsItAgain) {
  // The close found in the segment, and past it by reading the file (a function far longer
  // than the segment); with and without the close's line shown.
  const OneBlockText near;
  BlockSource far;
  far.Function(3 * 1024 * 1024);
  const long long farClose = far.blockLines.back().second;
  struct Case {
    const std::string& text;
    long long segment, caret;
    bool showLastLine;
    std::pair<long long, long long> range;
  } cases[] = {
      {near.text, 20000, near.lineStart[10] + 3, true, {11, 19}},
      {near.text, 20000, near.lineStart[10] + 3, false, {11, 20}},
      {far.text, 20000, 2, true, {1, farClose - 1}},
      {far.text, 20000, 2, false, {1, farClose}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.second << " " << c.showLastLine);
    BlockPane p(c.text, c.segment);
    ASSERT_EQ(p.ctrl.LastLineNumber() < c.range.second, &c.text == &far.text) << p.ctrl.LastLineNumber();
    p.ctrl.editor.showFolding = true;
    p.ctrl.cfgShowLastLine = c.showLastLine;
    p.CaretTo(c.caret);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.FoldHideLines(nullptr, c.showLastLine));
    ASSERT_EQ(p.doc.hiddenLines.Count(), 1u);
    EXPECT_EQ(p.doc.hiddenLines.Ranges()[0], c.range);
    if (&c.text == &far.text) {
      // The block runs past the segment, which is read again; the view hides the document's
      // ranges in a segment it shows.
      for (const auto& r : p.doc.hiddenLines.Ranges()) p.ctrl.HideorShowLines(r.first, r.second, true);
      p.ctrl.UpdateHiddenCount(true);
    }
    const long long segFirst = p.Data().firstLineNumber, segLast = p.ctrl.LastLineNumber();
    std::vector<long long> shown;
    for (long long l : Lines(c.range.first, c.range.second))
      if (l >= segFirst && l <= segLast) shown.push_back(l);
    EXPECT_EQ(ControlHidden(p), shown);
    // The header's block is folded: the same line shows it again.
    ASSERT_TRUE(folding.FoldHideLines(nullptr, c.showLastLine));
    EXPECT_TRUE(p.doc.hiddenLines.Empty());
    EXPECT_TRUE(ControlHidden(p).empty());
  }
}

TEST(ViewFolding, FoldHideLinesFindsNothingOnAPlainLine) {
  const OneBlockText src;
  BlockPane p(src.text, 20000);
  p.ctrl.editor.showFolding = true;
  p.CaretTo(src.lineStart[3]);
  qmViewFolding folding(p.core);
  EXPECT_FALSE(folding.FoldHideLines(nullptr, true));
  EXPECT_FALSE(folding.ViewHide(true));
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
  // Without the folding column the block line offers nothing either.
  p.ctrl.editor.showFolding = false;
  p.CaretTo(src.lineStart[10]);
  EXPECT_FALSE(folding.FoldHideLines(nullptr, true));
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
}

TEST(ViewFolding, ShowingAnOuterBlockKeepsTheNestedFoldFolded) {
  const OneBlockText src;
  BlockPane p(src.text, 20000);
  p.ctrl.editor.showFolding = true;
  qmViewFolding folding(p.core);
  p.CaretTo(src.lineStart[13]);
  ASSERT_TRUE(folding.FoldHideLines(nullptr, true));
  p.CaretTo(src.lineStart[10]);
  ASSERT_TRUE(folding.FoldHideLines(nullptr, true));
  EXPECT_EQ(p.doc.hiddenLines, qmHiddenRanges({{11, 19}, {14, 15}}));
  EXPECT_EQ(ControlHidden(p), Lines(11, 19));
  // The outer block shown again: the inner one stays folded in the document and the control.
  ASSERT_TRUE(folding.FoldHideLines(nullptr, true));
  EXPECT_EQ(p.doc.hiddenLines, qmHiddenRanges({{14, 15}}));
  EXPECT_EQ(ControlHidden(p), Lines(14, 15));
  // Lines that one hidden range does not hold are not shown.
  EXPECT_FALSE(folding.UnHideLinesOnPane(0, 12, 12, true, true));
  EXPECT_FALSE(folding.UnHideLinesOnPane(0, 13, 14, true, true));
  EXPECT_TRUE(folding.UnHideLinesOnPane(0, 15, 15, true, true));
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
  EXPECT_TRUE(ControlHidden(p).empty());
}

TEST(ViewFolding, ViewHideHidesTheLinesBetweenTheSelectedOnes) {
  const OneBlockText src;
  struct Case {
    long long from, to;  // selected file positions
    std::vector<std::pair<long long, long long>> ranges;
  } cases[] = {
      {src.lineStart[3], src.lineStart[8] + 2, {{4, 7}}},
      {src.lineStart[8] + 2, src.lineStart[3], {{4, 7}}},  // selected backwards
      {src.lineStart[3], src.lineStart[4] + 1, {}},        // nothing strictly between
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    BlockPane p(src.text, 20000);
    p.ctrl.editor.showFolding = true;
    p.core.SetSelectPosOnPane(0, c.from, c.to, true, false, false, true, true);
    qmViewFolding folding(p.core);
    EXPECT_EQ(folding.ViewHide(true), !c.ranges.empty());
    EXPECT_EQ(p.doc.hiddenLines, qmHiddenRanges(c.ranges));
    if (c.ranges.empty()) continue;
    EXPECT_EQ(ControlHidden(p), Lines(4, 7));
    // The caret goes to the start of the first selected line, the selection empty.
    EXPECT_EQ(p.Data().selStart, src.lineStart[3]);
    EXPECT_EQ(p.Data().selEnd, src.lineStart[3]);
  }
}

TEST(ViewFolding, HidingLinesMovesACaretOutOfThem) {
  const OneBlockText src;
  BlockPane p(src.text, 20000);
  qmViewFolding folding(p.core);
  p.CaretTo(src.lineStart[2] + 1);  // not in the lines: stays
  ASSERT_TRUE(folding.HideLines(4, 8));
  EXPECT_EQ(p.Data().caretPos, src.lineStart[2] + 1);
  p.CaretTo(src.lineStart[12] + 2);  // in them: to the header's start
  ASSERT_TRUE(folding.HideLines(10, 14));
  EXPECT_EQ(p.Data().caretPos, src.lineStart[10]);
  EXPECT_EQ(ControlHidden(p), (std::vector<long long>{5, 6, 7, 11, 12, 13}));
}

TEST(ViewFolding, CollapseAllTakesTheCaretOutOfTheFoldedLines) {
  // The block 10..20 holding 13..16: a caret inside goes to the start of the first line the
  // folds leave visible after it, the close's line (the line after it without the close's line
  // shown); a caret on a visible line stays where it is.
  const OneBlockText src;
  struct Case {
    long long line, column;
    bool showLastLine;
    long long expected;  // file position
  } cases[] = {
      {14, 2, true, src.lineStart[20]},
      {14, 2, false, src.lineStart[21]},
      {11, 0, true, src.lineStart[20]},
      {19, 3, true, src.lineStart[20]},
      {10, 3, true, src.lineStart[10] + 3},
      {3, 1, true, src.lineStart[3] + 1},
      {20, 1, true, src.lineStart[20] + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << ":" << c.column << " " << c.showLastLine);
    BlockPane p(src.text, 20000);
    p.CaretTo(src.lineStart[size_t(c.line)] + c.column);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.CollapseAll(c.showLastLine));
    ASSERT_EQ(p.doc.hiddenLines.Count(), 2u);
    EXPECT_EQ(p.Data().caretPos, c.expected);
    EXPECT_EQ(p.Data().selStart, c.expected);
    EXPECT_EQ(p.Data().selEnd, c.expected);
  }
}

TEST(ViewFolding, GoingToAFoldedLineShowsTheFoldsHoldingIt) {
  // The outer block 11..19 folded over two folds of its own, 12..12 and 14..15. A Go To that shows its target opens every fold holding the
  // line and no other; with "Show Auto Unhide" off, or without showing, the folds stay and so
  // does the caret's target.
  const OneBlockText src;
  struct Case {
    long long line;
    bool autoUnhide, show;
    qmHiddenRanges after;
    std::vector<long long> hidden;
    int foldsChanged;
  } cases[] = {
      {15, true, true, {{12, 12}}, {12}, 1},
      {17, true, true, {{12, 12}, {14, 15}}, {12, 14, 15}, 1},
      {12, true, true, {{14, 15}}, {14, 15}, 1},
      {5, true, true, {{11, 19}, {12, 12}, {14, 15}}, Lines(11, 19), 0},  // a visible line
      {15, false, true, {{11, 19}, {12, 12}, {14, 15}}, Lines(11, 19), 0},
      {15, true, false, {{11, 19}, {12, 12}, {14, 15}}, Lines(11, 19), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " " << c.autoUnhide << c.show);
    BlockPane p(src.text, 20000);
    p.host.autoUnhide = c.autoUnhide;
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.HideLines(13, 16));
    ASSERT_TRUE(folding.HideLines(11, 13));
    ASSERT_TRUE(folding.HideLines(10, 20));
    ASSERT_EQ(ControlHidden(p), Lines(11, 19));
    p.host.foldsChanged = 0;
    p.core.GoToLineColOnPane(0, c.line, 2, false, false, c.show);
    EXPECT_EQ(p.Data().caretPos, src.lineStart[size_t(c.line)] + 2);
    EXPECT_EQ(p.doc.hiddenLines, c.after);
    EXPECT_EQ(ControlHidden(p), c.hidden);
    EXPECT_EQ(p.host.foldsChanged, c.foldsChanged);
  }
}

TEST(ViewFolding, FindCloseIndentInFileReadsPastLongAndPlainLines) {
  // The close's line and position: on the open's own line, on a later line, past a line of
  // more than 4,096 characters holding a close (passed over), and none.
  struct Case {
    std::string text;
    long long line, pos;  // expected; -1 none
  } cases[] = {
      {"void g() { x; }\nint a;\n", 0, 14},
      {"void g() {\n  x;\n}\nint a;\n", 2, 16},
      {"void g() {\n" + std::string(5000, 'y') + "}\n  x;\n}\n", 3, 5018},
      {"void g() {\n  x;\n", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    BlockPane p(c.text, 20000);
    qmViewFolding folding(p.core);
    LS state;
    state.language = static_cast<int>(textctrl_test::kC);
    long long line = 99;
    EXPECT_EQ(folding.FindCloseIndentInFile(10, state, 0, &line), c.pos);
    EXPECT_EQ(line, c.line);
  }
}
