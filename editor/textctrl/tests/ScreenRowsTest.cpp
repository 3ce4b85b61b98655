// Screen rows of the text control core: display line of a position, rows following the
// visible lines, layout of out-of-date rows only, the rows a paint request repaints, the
// spans laid over a row, and the syntax question at the caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

struct RowsCtrl : LinesCtrl {
  explicit RowsCtrl(const std::wstring& text, long long rows = 10) {
    Set(text);
    Show(rows);
  }
  // The records of row r as bytes.
  std::vector<uint8_t> RowBytes(size_t r) const {
    const mlLine& row = editor.rows[r];
    return std::vector<uint8_t>(editor.records.begin() + row.offset, editor.records.begin() + row.offset + row.length);
  }
  // The characters row r's records hold.
  std::wstring RowText(size_t r) const {
    PaintText pt;
    pt.data = RowBytes(r);
    pt.data.resize(pt.data.size() + kMLHeader, 0);
    pt.data[pt.data.size() - kMLHeader + 4] = mlEnd;
    std::wstring out;
    for (const PaintedChar& c : PaintedChars(pt)) out += c.c;
    return out;
  }
  void LayOut() {
    qmLineTextAccess access(lineData);
    TextToScreen(lineData.text.data(), editor);
    editor.laidOut = true;
    editor.RecordPainted();
    repaintAll = false;  // as a paint leaves it
  }
  // Row bands (first row, count) of the editing area that a paint request invalidated.
  std::vector<std::pair<long long, long long>> Bands() const {
    std::vector<std::pair<long long, long long>> out;
    for (const FakeHooks::Refreshed& r : hooks_.refreshed)
      if (r.target == qmRefreshTarget::EditText)
        out.push_back(r.rect.width < 0 ? std::make_pair(-1LL, -1LL)
                                       : std::make_pair((r.rect.y - editor.textAreaTop) / editor.lineHeight,
                                                        static_cast<long long>(r.rect.height / editor.lineHeight)));
    return out;
  }
};

}  // namespace

TEST(ScreenRows, LineNumberOfAPosition) {
  RowsCtrl ctrl(L"ab\ncd\nef");
  struct Case {
    long long pos, line;
  } cases[] = {{-5, 0}, {0, 0}, {2, 0}, {3, 1}, {6, 2}, {8, 2}, {100, 2}};
  for (const Case& t : cases) EXPECT_EQ(ctrl.LineNumber(t.pos), t.line) << t.pos;
  RowsCtrl one(L"abc");
  EXPECT_EQ(one.LineNumber(2), 0);
  EXPECT_EQ(one.LineNumber(50), 0);
}

TEST(ScreenRows, ScrollingLaysOutOnlyTheNewRow) {
  RowsCtrl ctrl(RowsNumbered(40), 10);
  ctrl.LayOut();
  EXPECT_EQ(ctrl.RowText(3), L"line 3");
  std::vector<std::vector<uint8_t>> before;
  for (size_t r = 1; r < 10; ++r) before.push_back(ctrl.RowBytes(r));
  // A line still on screen whose text changed without being marked keeps its old records:
  // proof that the row is copied, not laid out again.
  ctrl.lineData.text[ctrl.lineData.lines[5].start + 5] = L'X';
  ctrl.UpdateVisibleLines(1, false);
  for (size_t r = 0; r < 9; ++r) EXPECT_NE(ctrl.editor.rows[r].offset, -1) << r;
  EXPECT_EQ(ctrl.editor.rows[9].offset, -1);
  ctrl.LayOut();
  for (size_t r = 0; r < 9; ++r) EXPECT_EQ(ctrl.RowBytes(r), before[r]) << "row " << r;
  EXPECT_EQ(ctrl.RowText(4), L"line 5");
  EXPECT_EQ(ctrl.RowText(9), L"line 10");
  EXPECT_EQ(ctrl.editor.rows[9].line, 10);
  // Marked for layout, the changed line shows its new text.
  ctrl.MarkLines(5, 1);
  ctrl.LayOut();
  EXPECT_EQ(ctrl.RowText(4), L"line X");
}

TEST(ScreenRows, ARowKeepsItsRecordsExactlyWhenItsLineWasPainted) {
  // Ten rows painted from one line, then shown from another: the rows whose lines were painted
  // keep their records, every other row is laid out again, with the painted lines before the
  // rows, overlapping their first or their last row, inside them, after them, and the same
  // page again.
  struct Case {
    long long painted, shown;
  } cases[] = {{0, 10}, {0, 9}, {0, 30}, {20, 11}, {20, 10}, {20, 0}, {5, 5}, {5, 3}, {5, 8}, {12, 14}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "painted from " << k.painted << ", shown from " << k.shown);
    RowsCtrl ctrl(RowsNumbered(40), 10);
    ctrl.UpdateVisibleLines(k.painted, false);
    ctrl.LayOut();
    ctrl.UpdateVisibleLines(k.shown, false);
    ASSERT_EQ(ctrl.editor.rows.size(), 10u);
    for (size_t r = 0; r < 10; ++r) {
      const long long line = k.shown + static_cast<long long>(r);
      const bool painted = line >= k.painted && line < k.painted + 10;
      EXPECT_EQ(ctrl.editor.rows[r].line, line) << "row " << r;
      EXPECT_EQ(ctrl.editor.rows[r].offset != -1, painted) << "row " << r;
      if (!painted) EXPECT_EQ(ctrl.editor.rows[r].right, -1) << "row " << r;
    }
    ctrl.LayOut();
    for (size_t r = 0; r < 10; ++r) EXPECT_EQ(ctrl.RowText(r), L"line " + std::to_wstring(k.shown + static_cast<long long>(r)));
  }
}

TEST(ScreenRows, RowsOfAPageNotPaintedTakeTheirLinesAndKeepTheirOtherFields) {
  // Areas of 1 to 13 rows (steps of four rows and every remainder) shown from a page none of
  // whose lines was painted: each row takes its line and is out of date (offset and right edge
  // -1, not complete), and keeps its length and its other flags, row by row and no row more.
  for (long long rows = 1; rows <= 13; ++rows) {
    for (const long long shown : {rows, 2 * rows + 3}) {
      SCOPED_TRACE(testing::Message() << rows << " rows shown from " << shown);
      RowsCtrl ctrl(RowsNumbered(60), rows);
      ctrl.UpdateVisibleLines(0, false);
      ctrl.LayOut();
      std::vector<mlLine>& r = ctrl.editor.rows;
      ASSERT_EQ(r.size(), static_cast<size_t>(rows));
      for (size_t k = 0; k < r.size(); ++k) {
        r[k].offset = 7;
        r[k].length = 1000 + static_cast<int32_t>(k);
        r[k].right = 9;
        r[k].complete = true;
        r[k].tabsExpanded = k % 2 == 1;
        r[k].lineEndShown = k % 3 == 0;
      }
      ctrl.UpdateVisibleLines(shown, false);
      ASSERT_EQ(r.size(), static_cast<size_t>(rows));
      for (size_t k = 0; k < r.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "row " << k);
        EXPECT_EQ(r[k].line, shown + static_cast<long long>(k));
        EXPECT_EQ(r[k].offset, -1);
        EXPECT_EQ(r[k].length, 1000 + static_cast<int32_t>(k));
        EXPECT_EQ(r[k].right, -1);
        EXPECT_FALSE(r[k].complete);
        EXPECT_EQ(r[k].tabsExpanded, k % 2 == 1);
        EXPECT_EQ(r[k].lineEndShown, k % 3 == 0);
      }
      ctrl.LayOut();
      for (size_t k = 0; k < r.size(); ++k)
        EXPECT_EQ(ctrl.RowText(k), L"line " + std::to_wstring(shown + static_cast<long long>(k)));
    }
  }
}

TEST(ScreenRows, RowsSkipHiddenLinesAndEndBelowTheText) {
  RowsCtrl ctrl(L"a\nb\nc\nd\ne", 5);
  ctrl.Hide(1, 2);
  ctrl.UpdateVisibleLines(0, true);
  std::vector<long long> lines;
  for (const mlLine& r : ctrl.editor.rows) lines.push_back(r.line);
  EXPECT_EQ(lines, (std::vector<long long>{0, 3, 4, -1, -1}));
  ctrl.LayOut();
  EXPECT_EQ(ctrl.RowText(1), L"d");
  EXPECT_EQ(ctrl.RowText(3), L"");
  // A line no row shows: nothing is marked.
  ctrl.MarkLines(1, 3);
  for (const mlLine& r : ctrl.editor.rows) EXPECT_NE(r.offset, -1);
}

TEST(ScreenRows, AnAreaWithoutRowsIsLeftAlone) {
  RowsCtrl ctrl(RowsNumbered(3), 0);
  ctrl.LayOut();
  EXPECT_TRUE(ctrl.editor.records.empty());
  EXPECT_TRUE(ctrl.editor.paintedRows.empty());
}

TEST(ScreenRows, PaintRequestRepaintsTheChangedRows) {
  struct Case {
    std::vector<int> outOfDate;
    int selFrom, selTo;  // display lines of a new selection, -1 none
    std::pair<long long, long long> band;
  } cases[] = {
      {{2, 3, 7}, -1, -1, {2, 10}},   // two runs: from the first to the last row
      {{2, 3}, 6, 8, {2, 7}},         // rows 2-3 and a selection over rows 6-8
      {{4}, -1, -1, {4, 1}},
  };
  for (const Case& t : cases) {
    RowsCtrl ctrl(RowsNumbered(40), 12);
    qmCaret& c = ctrl.carets[0];
    auto at = [&](int line) { return static_cast<int>(ctrl.lineData.lines[static_cast<size_t>(line)].start + 1); };
    if (t.selFrom >= 0) {
      // Painted with the caret on the first line; then the selection is extended.
      c.anchor = c.selStart = c.pos = c.selEnd = at(t.selFrom);
      c.line = t.selFrom;
    }
    ctrl.LayOut();
    for (int r : t.outOfDate) ctrl.editor.rows[static_cast<size_t>(r)].offset = -1;
    if (t.selFrom >= 0) {
      c.pos = c.selEnd = at(t.selTo);
      c.line = t.selTo;
    }
    ctrl.hooks_.refreshed.clear();
    ctrl.PaintLines(false, false);
    ASSERT_EQ(ctrl.Bands().size(), 1u);
    EXPECT_EQ(ctrl.Bands()[0].first, t.band.first);
    EXPECT_EQ(ctrl.Bands()[0].second, t.band.second);
  }
}

TEST(ScreenRows, SelectionStartingInAFoldRepaintsTheVisibleRowsItCovers) {
  RowsCtrl ctrl(RowsNumbered(20), 8);
  ctrl.Hide(2, 4);
  ctrl.UpdateVisibleLines(0, true);
  ctrl.LayOut();
  // A selection from hidden line 3 to line 6: rows of lines 5 and 6 (rows 2 and 3).
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = static_cast<int>(ctrl.lineData.lines[3].start);
  c.pos = c.selEnd = static_cast<int>(ctrl.lineData.lines[6].start + 2);
  c.line = 0;
  long long first = -1, count = 0;
  ctrl.editor.PaintSelectRange(first, count);
  EXPECT_EQ(first, 0);  // the old selection was at position 0, on row 0
  EXPECT_EQ(count, 4);
  ctrl.editor.lastSelStart = ctrl.editor.lastSelEnd = c.selEnd;
  ctrl.editor.PaintSelectRange(first, count);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(count, 2);
}

TEST(ScreenRows, SelectRangeWithNothingOrEverythingChanged) {
  RowsCtrl ctrl(RowsNumbered(20), 8);
  ctrl.LayOut();
  long long first = 5, count = 5;
  ctrl.editor.PaintSelectRange(first, count);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(count, 0);
  ctrl.repaintAll = true;
  ctrl.editor.PaintSelectRange(first, count);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 8);
  // The whole area is invalidated, and nothing while the control is frozen.
  ctrl.hooks_.refreshed.clear();
  ctrl.PaintScreen(true);
  EXPECT_EQ(ctrl.Bands(), (std::vector<std::pair<long long, long long>>{{-1, -1}}));
  EXPECT_FALSE(ctrl.repaintAll);
  ctrl.frozen = true;
  ctrl.hooks_.refreshed.clear();
  ctrl.PaintScreen(true);
  EXPECT_TRUE(ctrl.hooks_.refreshed.empty());
}

TEST(ScreenRows, SpansOfARowOneAfterAnother) {
  RowsCtrl ctrl(L"abcdefghijklmnopqrst\nsecond\n");
  ctrl.hasFocus = true;
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 6;
  c.pos = c.selEnd = 10;
  ctrl.AddCaret();
  qmCaret& bar = ctrl.carets[1];
  bar.anchor = bar.selStart = bar.pos = bar.selEnd = 18;
  ctrl.findTargets = {{4, 12}};
  ctrl.braceMatch[0] = 13;
  ctrl.braceMatch[1] = 16;
  ctrl.braceMatch[2] = ctrl.braceMatch[3] = 1;

  nextSelect span;
  span.text = ctrl.lineData.text.data();
  struct Step {
    int start, end, kind;
    bool more;
  } expected[] = {
      {4, 6, 4, true},     // the find target up to the selection
      {6, 10, 1, false},   // the selection
      {10, 12, 4, false},  // the rest of the find target
      {13, 14, 3, false},  // the braces
      {16, 17, 3, false},
      {18, 18, 1, false},  // the other caret's bar
  };
  int consumed = 0, findIndex = 0;
  bool afterCaret = false;
  for (const Step& s : expected) {
    int length = 20;
    ASSERT_TRUE(ctrl.GetNextSelect(0, consumed, length, findIndex, span, afterCaret)) << s.start;
    EXPECT_EQ(span.startColumn, s.start);
    EXPECT_EQ(span.endColumn, s.end);
    EXPECT_EQ(span.kind, s.kind) << s.start;
    EXPECT_EQ(span.more, s.more) << s.start;
    const bool empty = span.startColumn == span.endColumn;
    consumed = length + (empty && !span.more ? 1 : 0);
    afterCaret = empty;
  }
  int length = 20;
  EXPECT_FALSE(ctrl.GetNextSelect(0, consumed, length, findIndex, span, afterCaret));
  EXPECT_EQ(span.kind, 0);
  EXPECT_EQ(span.endColumn, 20001);
}

TEST(ScreenRows, SelectionPastTheRowEndTakesTheTerminatorMark) {
  RowsCtrl ctrl(L"abc\n\ndef\n");
  ctrl.hasFocus = true;
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 1;
  c.pos = c.selEnd = 7;
  struct Case {
    int lineStart, length;
    bool lineEndShown;
    int start, end;
  } cases[] = {
      {0, 3, false, 1, 3},
      {0, 3, true, 1, 4},  // one column more for the terminator's mark
      {4, 0, true, 0, 1},  // an empty row inside the selection
      {4, 0, false, 0, 0},
      {5, 3, true, 0, 2},  // the selection ends inside the last row
  };
  for (const Case& t : cases) {
    nextSelect span;
    span.text = ctrl.lineData.text.data() + t.lineStart;
    span.lineEndShown = t.lineEndShown;
    int length = t.length, findIndex = 0;
    ASSERT_TRUE(ctrl.GetNextSelect(t.lineStart, 0, length, findIndex, span, false)) << t.lineStart;
    EXPECT_EQ(span.startColumn, t.start) << t.lineStart << t.lineEndShown;
    EXPECT_EQ(span.endColumn, t.end) << t.lineStart << t.lineEndShown;
    EXPECT_EQ(span.kind, 1);
  }
}

TEST(ScreenRows, ColumnSelectionOfEqualColumnsIsABarOnEveryRow) {
  RowsCtrl ctrl(L"abcdef\nghijkl\nmnopqr\n");
  ctrl.columnMode = true;
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 2;
  c.pos = c.selEnd = 16;  // row 2, column 2
  c.colSelStartCol = 2;
  c.column = 2;
  for (long long line = 0; line < 3; ++line) {
    nextSelect span;
    const int start = static_cast<int>(ctrl.lineData.lines[static_cast<size_t>(line)].start);
    span.text = ctrl.lineData.text.data() + start;
    int length = 6, findIndex = 0;
    ASSERT_TRUE(ctrl.GetNextSelect(start, 0, length, findIndex, span, false)) << line;
    EXPECT_EQ(span.startColumn, 2);
    EXPECT_EQ(span.endColumn, 2);
    EXPECT_EQ(span.kind, 2);  // no focus
    length = 6;
    EXPECT_FALSE(ctrl.GetNextSelect(start, 3, length, findIndex, span, true)) << line;
  }
  // Different columns: the block between them.
  c.column = 5;
  nextSelect span;
  span.text = ctrl.lineData.text.data() + 7;
  int length = 6, findIndex = 0;
  ASSERT_TRUE(ctrl.GetNextSelect(7, 0, length, findIndex, span, false));
  EXPECT_EQ(span.startColumn, 2);
  EXPECT_EQ(span.endColumn, 5);
}

TEST(ScreenRows, HexSelectionShowsInBothColumns) {
  const std::wstring line = L"00000000:  " + std::wstring(48, L'0') + L"  " + std::wstring(16, L'.') + L"\n";
  RowsCtrl ctrl(line + line);
  ctrl.hexMode = ctrl.hexAsciiMode = ctrl.hasFocus = true;
  // Bytes 2 and 3 selected in the character column (columns 63 and 64).
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 63;
  c.pos = c.selEnd = 65;
  ctrl.LimitHexSelect();
  EXPECT_EQ(c.hexSelStart, 17);
  EXPECT_EQ(c.hexSelEnd, 22);
  nextSelect span;
  span.text = ctrl.lineData.text.data();
  int consumed = 0, findIndex = 0;
  std::vector<std::pair<int, int>> spans;
  for (;;) {
    int length = 77;
    if (!ctrl.GetNextSelect(0, consumed, length, findIndex, span, false)) break;
    spans.push_back({span.startColumn, span.endColumn});
    consumed = length;
  }
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{17, 22}, {63, 65}}));
}

TEST(ScreenRows, TabColumnsOfARow) {
  RowsCtrl ctrl(L"a\tb\tc\n");
  ctrl.tabStops = {2, 4};
  nextSelect span;
  span.text = ctrl.lineData.text.data();
  EXPECT_EQ(ctrl.ColumnFromOffset(2, span), 2);   // the tab at column 1 fills 1
  EXPECT_EQ(ctrl.ColumnFromOffset(4, span), 6);   // the tab at column 3 fills 3
  EXPECT_EQ(ctrl.OffsetFromColumn(6, span), 4);
  EXPECT_EQ(ctrl.OffsetFromColumn(5, span), 4);
}

// One span cursor asked for columns in any order, and moved to another row, answers as a new
// cursor does for each offset: tabs past the row's terminator count one column.
TEST(ScreenRows, TabColumnsAskedInAnyOrderOnOneCursor) {
  RowsCtrl ctrl(L"a\tbc\t\td\nef\tg\n");
  ctrl.tabStops = {4, 2};
  const wchar_t* second = ctrl.lineData.text.data() + 8;
  const struct {
    const wchar_t* row;
    int offset;
  } asked[] = {{nullptr, 3}, {nullptr, 7}, {nullptr, 7}, {nullptr, 2}, {nullptr, 0}, {nullptr, 5},
               {nullptr, 10}, {second, 2}, {second, 1}, {second, 3}, {nullptr, 4}, {nullptr, 6}, {nullptr, -1}};
  nextSelect span;
  for (const auto& a : asked) {
    SCOPED_TRACE(a.offset);
    span.text = a.row ? a.row : ctrl.lineData.text.data();
    nextSelect fresh;
    fresh.text = span.text;
    EXPECT_EQ(ctrl.ColumnFromOffset(a.offset, span), ctrl.ColumnFromOffset(a.offset, fresh));
  }
  // The columns themselves: "a" 1, the tab to 4, "bc" 6, the tabs to 8 and 10, "d" 11, and the
  // characters past the terminator one each.
  span.text = ctrl.lineData.text.data();
  const std::pair<int, int> columns[] = {{1, 1}, {2, 4}, {4, 6}, {5, 8}, {6, 10}, {7, 11}, {3, 5}, {10, 14}};
  for (const auto& [offset, column] : columns) EXPECT_EQ(ctrl.ColumnFromOffset(offset, span), column) << offset;
}

TEST(ScreenRows, SyntaxAtTheCaret) {
  ScopedWordFiles words;
  LinesCtrl ctrl({4}, kC);
  ctrl.fileType = kC;
  const std::wstring text = L"/* c */ int x; // note\ns = \"str\"; y\n";
  ctrl.Set(text);
  struct Case {
    const wchar_t* at;
    long long answer, style;
  } cases[] = {
      {L"c */", 3, -1},   // in the block comment
      {L"ote", 2, -1},    // in the line comment
      {L"tr\"", 1, -1},   // in the string
      {L"nt x", 4, 3},    // on the keyword "int"
      {L"y\n", 0, -1},    // plain code
  };
  for (const Case& t : cases) {
    ctrl.carets[0].pos = static_cast<int>(text.find(t.at));
    long long style = 99, type = 99;
    EXPECT_EQ(ctrl.GetSyntaxInfo(0, &style, &type), t.answer) << wxString(t.at);
    EXPECT_EQ(style, t.style) << wxString(t.at);
    EXPECT_EQ(type, qmSyntax::C_LANG);
  }
  ctrl.carets[0].pos = 0;
  EXPECT_EQ(ctrl.GetSyntaxInfo(static_cast<long long>(text.find(L"nt x")), nullptr, nullptr), 4);
}

namespace {

// A character typed on a line below hidden lines: the row showing it is laid out again, whichever
// lines the text's line breaks were worked out again from (they may begin on a hidden line).
TEST(ScreenRows, ATypedLineBelowHiddenLinesIsLaidOutAgain) {
  struct Case {
    long long hideFrom, hideTo, line;  // hidden display lines; the line typed on
    size_t row;                        // the row showing it
  } cases[] = {{1, 2, 3, 1}, {2, 2, 3, 2}, {1, 1, 2, 1}, {1, 2, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hideFrom << ".." << c.hideTo << " line " << c.line);
    RowsCtrl ctrl(L"a\nbb\ncc\ndd\nee\nff", 6);
    ctrl.Hide(c.hideFrom, c.hideTo);
    ctrl.UpdateVisibleLines(0, true);
    ctrl.LayOut();
    ASSERT_EQ(ctrl.editor.rows[c.row].line, c.line);
    const long long at = ctrl.lineData.lines[static_cast<size_t>(c.line)].start;
    ASSERT_TRUE(ctrl.ReplaceText(L"X", 1, at, at));
    EXPECT_EQ(ctrl.editor.rows[c.row].offset, -1);
    ctrl.LayOut();
    EXPECT_EQ(ctrl.RowText(c.row).substr(0, 1), L"X");
  }
}

}  // namespace
