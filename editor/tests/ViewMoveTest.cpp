// Caret moves and scrolling of a pane over a file much larger than its segment, with the real
// control core (fixed-width text) behind the view: pages down and up through every segment
// edge, line scrolls at an edge, a Shift selection reaching across segments, the scroll bar's
// numbers and thumb drag, a zero-width column block moved by the arrows, the word at the caret
// and the caret status text, and Up and Down across segment edges (in short lines and inside a
// line longer than a segment) coming back to where they began.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "../textctrl/tests/TextCtrlLinesFakes.h"
#include "AsciiText.h"
#include "DocumentFakes.h"
#include "LongLineTexts.h"
#include "UnicodeConverter.h"
#include "qmFile.h"
#include "qmTextCtrlCore.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmViewTextCtrlAdapter.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

enum { kViewTestPageUp = 366, kViewTestPageDown = 367, kViewTestLeft = 314, kViewTestUp = 315, kViewTestDown = 317 };

// The lines "1\n" .. "n\n" (what `seq 1 n` prints) and the byte offset of each.
struct ViewMoveSeq {
  std::string text;
  std::vector<long long> offsets;
  explicit ViewMoveSeq(long long n) {
    for (long long i = 1; i <= n; ++i) {
      offsets.push_back(static_cast<long long>(text.size()));
      text += std::to_string(i) + "\n";
    }
    offsets.push_back(static_cast<long long>(text.size()));
  }
  long long Lines() const { return static_cast<long long>(offsets.size()) - 1; }
};

// Records the column-block moves the view asks for; `moves` answers whether there was a block.
struct ViewMoveColumns : qmViewColumnCommands {
  bool CutCopyPasteColumn(int, long long, long long, long long, long long, const wchar_t*, bool,
                          const qmColumnNumbers*) override {
    return false;
  }
  bool ColMultilineSelect(bool) override { return false; }
  bool GetColumns(long long&, long long&) override { return false; }
  bool SetColumnSelection(long long, long long, long long, long long, bool, bool) override { return false; }
  bool MoveColumnSelect(bool right) override {
    asked.push_back(right ? 'R' : 'L');
    return moves;
  }
  bool moves = false;
  std::string asked;
};

struct ViewMoveHost : qmViewHost {
  qmViewColumnCommands* ColumnCommands() override { return &columns; }
  ViewMoveColumns columns;
};

// One pane over a working file with the control core showing `rows` rows, and segments of
// about `segment` characters so that a small file spans many of them.
struct HeadlessPane {
  TestDocument doc;
  ViewMoveHost host;
  qmViewCore core{&doc, host};
  textctrl_test::LinesCtrl ctrl;
  qmViewTextCtrlAdapter pane{&ctrl};

  // With `lineIndex` the document's line index is built first (segments then follow lines).
  HeadlessPane(const std::string& content, long long rows, long long segment, bool lineIndex = false,
               qmFileEOL eol = qmEOL_LF, qmFileEncoding encoding = qmENCODING_UTF8) {
    const std::string dir = MakeTempDir("viewmove");
    path = dir + "/f.txt";
    WriteFile(path, content);
    ctrl.Show(rows);
    EXPECT_TRUE(doc.OpenWorkingFile(wxString::FromUTF8(path), encoding, 0, eol, false, true));
    if (lineIndex) {
      EXPECT_TRUE(doc.GetLineIndex().ParseContent(0));
    }
    core.AddPane(&pane, 0);
    qmViewData& d = core.Data(0);
    d.segBaseSize = d.segReadSize = segment;
    EXPECT_TRUE(core.NewFilePosOnPane(0, 0, qmScreenRowIfOff, true, false, 0));
  }
  std::string path;
  qmViewData& Data() { return core.Data(0); }
  long long FirstVisible() { return core.FileFirstVisLinePosOnPane(0); }
  long long CaretFilePos() { return core.Char2FilePosOnPane(0, ctrl.carets[0].pos); }
};

// The longest line the control lays out in one row, for a test's time.
struct MaxColumns {
  explicit MaxColumns(long long columns) { qmTextCtrlCore::cfgMaxColumns = columns; }
  ~MaxColumns() { qmTextCtrlCore::cfgMaxColumns = saved; }
  MaxColumns(const MaxColumns&) = delete;
  MaxColumns& operator=(const MaxColumns&) = delete;
  const long long saved = qmTextCtrlCore::cfgMaxColumns;
};

TEST(ViewMove, PageDownWalksEveryPageAcrossSegmentEdgesAndBack) {
  for (bool lineIndex : {false, true}) {
  SCOPED_TRACE(lineIndex ? "with the line index" : "without a line index");
  const ViewMoveSeq seq(30000);
  const long long rows = 25;
  HeadlessPane p(seq.text, rows, 6000, lineIndex);
  ASSERT_FALSE(p.core.IsEntireFileInSegmentOnPane(0));
  std::vector<long long> seen{p.FirstVisible()};
  int segmentsSeen = 0;
  long long lastStart = p.Data().fileStartPos;
  for (int k = 1; k < 2000; ++k) {
    const long long before = p.FirstVisible();
    ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
    const long long now = p.FirstVisible();
    if (now == before) break;
    if (p.Data().fileStartPos != lastStart) ++segmentsSeen, lastStart = p.Data().fileStartPos;
    // Exactly one page further each time: the first visible line is line k * rows.
    ASSERT_EQ(now, seq.offsets[size_t(k * rows)]) << "page " << k;
    seen.push_back(now);
  }
  EXPECT_GT(segmentsSeen, 20);
  // The last page shows the file's last line.
  const long long lastPage = static_cast<long long>(seen.size()) - 1;
  EXPECT_GE(lastPage * rows + rows, seq.Lines());
  // Page Up walks back through the same pages.
  for (long long k = lastPage - 1; k >= 0; --k) {
    ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageUp, false, false));
    ASSERT_EQ(p.FirstVisible(), seen[size_t(k)]) << "page " << k;
  }
  }
}

TEST(ViewMove, LineScrollAtASegmentEdgeKeepsTheTextInPlace) {
  const ViewMoveSeq seq(6000);
  const long long rows = 20;
  HeadlessPane p(seq.text, rows, 3000);
  long long rereads = 0, start = p.Data().fileStartPos;
  for (long long k = 1; k + rows < seq.Lines(); ++k) {
    p.core.ScrollVertOnPane(0, qmScrollLineDown, 0);
    if (p.Data().fileStartPos != start) ++rereads, start = p.Data().fileStartPos;
    // The line that was last visible is now one row higher: everything moved by one line.
    ASSERT_EQ(p.FirstVisible(), seq.offsets[size_t(k)]) << "line " << k;
    ASSERT_EQ(p.core.Char2FilePosOnPane(0, p.ctrl.GetLastVisibleLinePos()), seq.offsets[size_t(k + rows - 1)]);
  }
  EXPECT_GT(rereads, 5);
  for (long long k = seq.Lines() - rows - 1; k > 0; --k) {
    p.core.ScrollVertOnPane(0, qmScrollLineUp, 0);
    ASSERT_EQ(p.FirstVisible(), seq.offsets[size_t(k - 1)]) << "line " << k;
  }
}

TEST(ViewMove, ShiftPageDownKeepsTheSelectionStartAcrossSegments) {
  for (bool lineIndex : {false, true}) {
  SCOPED_TRACE(lineIndex ? "with the line index" : "without a line index");
  const ViewMoveSeq seq(20000);
  const long long rows = 30;
  HeadlessPane p(seq.text, rows, 1500, lineIndex);
  const long long line10 = seq.offsets[9];  // "10"
  p.core.SetSelectPosOnPane(0, line10, line10, true, false, false, true, false);
  const long long pages = 40;
  long long segmentStart = p.Data().fileStartPos;
  int segments = 0;
  for (long long k = 1; k <= pages; ++k) {
    ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, true, false));
    const qmViewData& d = p.Data();
    if (d.fileStartPos != segmentStart) ++segments, segmentStart = d.fileStartPos;
    ASSERT_EQ(d.selStart, line10) << "page " << k;
    ASSERT_EQ(d.selAnchor, line10);
    ASSERT_EQ(d.caretPos, seq.offsets[size_t(9 + k * rows)]) << "page " << k;
    ASSERT_EQ(d.selEnd, d.caretPos);
  }
  EXPECT_GE(segments, 2);
  EXPECT_FALSE(p.core.IsFilePosInSegmentOnPane(0, line10));
  for (long long k = pages - 1; k >= 0; --k) {
    ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageUp, true, false));
    const qmViewData& d = p.Data();
    ASSERT_EQ(d.selAnchor, line10) << "page " << k;
    ASSERT_EQ(d.caretPos, seq.offsets[size_t(9 + k * rows)]) << "page " << k;
    ASSERT_EQ(d.selEnd, std::max(d.caretPos, line10));
  }
  // A plain arrow collapses the selection; Left on one whose start lies above the segment
  // moves the caret there and reads the segment around it.
  for (long long k = 0; k < 30; ++k) p.core.ChangePosOnPane(0, kViewTestPageDown, true, false);
  ASSERT_FALSE(p.core.IsFilePosInSegmentOnPane(0, line10));
  ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestLeft, false, false));
  EXPECT_EQ(p.Data().caretPos, line10);
  EXPECT_EQ(p.Data().selStart, p.Data().selEnd);
  EXPECT_TRUE(p.core.IsFilePosInSegmentOnPane(0, line10));
  }
}

TEST(ViewMove, ScrollBarNumbersAndThumbDrag) {
  // 100 lines, 20 rows: the whole file in the segment, measured in display lines.
  const ViewMoveSeq seq(99);  // 99 lines and the empty one after the last terminator
  HeadlessPane p(seq.text, 20, 400000);
  ASSERT_TRUE(p.core.IsEntireFileInSegmentOnPane(0));
  p.core.SetScrollPositionsOnPane(0);
  EXPECT_EQ(p.pane.barPosition, 0);
  EXPECT_EQ(p.pane.barThumb, 159);
  EXPECT_EQ(p.Data().scrollThumb, 159);
  p.core.ScrollVertOnPane(0, qmScrollLines, 80);
  EXPECT_EQ(p.pane.barPosition, 672);
  p.core.DoVScrollOnPane(0, qmScrollThumbTrack, 500, p.pane.barPosition);
  EXPECT_EQ(p.FirstVisible(), seq.offsets[58]);
  // A release where the bar already stands changes nothing.
  p.core.DoVScrollOnPane(0, qmScrollThumbRelease, 0, 0);
  EXPECT_EQ(p.FirstVisible(), seq.offsets[58]);
  // An empty file: position 0, thumb 999.
  HeadlessPane empty("", 20, 400000);
  empty.core.SetScrollPositionsOnPane(0);
  EXPECT_EQ(empty.pane.barPosition, 0);
  EXPECT_EQ(empty.pane.barThumb, 999);
}

TEST(ViewMove, WordAtTheCaret) {
  struct Case {
    const char* text;
    long long caret;
    bool extra, blanks;
    const wchar_t* word;
  } cases[] = {
      {"a_b1 c\n", 2, false, false, L"a_b1"},
      {"x </tag> y\n", 5, true, false, L"</tag"},
      {"x </tag> y\n", 5, false, false, L"tag"},
      {"caf\xC3\xA9s ok\n", 1, false, false, L"caf\u00e9s"},
      {"a   b\n", 2, false, true, L"   "},
      {"a   b\n", 2, false, false, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HeadlessPane p(c.text, 10, 400000);
    p.core.SetSelectPosOnPane(0, c.caret, c.caret, true, true, false, true, false);
    std::vector<wchar_t> word;
    const long long n = p.core.GetWordOnPane(0, word, true, false, c.extra, c.blanks, false, false);
    const std::wstring want(c.word);
    EXPECT_EQ(n, static_cast<long long>(want.size()));
    if (n > 0) {
      EXPECT_EQ(std::wstring(word.data()), want);
      // Selected in the control and in file positions.
      EXPECT_EQ(p.Data().selEnd - p.Data().selStart, static_cast<long long>(wxString(want).ToUTF8().length()));
      EXPECT_TRUE(p.core.IsSelectionActiveOnPane(0, 0));
    }
  }
}

TEST(ViewMove, CaretStatusFollowsTheCaret) {
  HeadlessPane p("ab\ncdef\n", 10, 400000);
  p.core.GetAndSetSelOnPane(0, 0);
  EXPECT_EQ(p.Data().lineNumberDisplay, L"Ln 1, Col 1");
  ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestDown, false, false));
  ASSERT_TRUE(p.core.ChangePosOnPane(0, 316, false, false));
  EXPECT_EQ(p.Data().caretPos, 4);
  EXPECT_EQ(p.Data().lineNumberDisplay, L"Ln 2, Col 2");
}

}  // namespace

TEST(ViewMove, ArrowsMoveAZeroWidthColumnBlockAsAWhole) {
  struct Case {
    const char* name;
    int code;
    bool shift;
    long long columnEnd;  // the block runs from column 2
    bool blockMoves;      // what the column commands answer
    const char* asked;
    long long caretAfter;  // the main caret (from 1)
  } cases[] = {
      {"Right moves the block", 316, false, 2, true, "R", 1},
      {"Left moves the block", kViewTestLeft, false, 2, true, "L", 1},
      {"no block to move: the caret moves", 316, false, 2, false, "R", 2},
      {"Shift+Right extends instead", 316, true, 2, true, "", 2},
      {"Down is not a column move", kViewTestDown, false, 2, true, "", 5},
      {"a block of width: the arrow collapses it", 316, false, 3, true, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPane p("abc\nabc\nabc\n", 10, 400000);
    p.core.SetSelectPosOnPane(0, 1, 1, true, true, false, true, false);
    qmViewData& d = p.Data();
    d.columnMode = true;
    d.columnStart = 2;
    d.columnEnd = c.columnEnd;
    p.host.columns.moves = c.blockMoves;
    EXPECT_TRUE(p.core.ChangePosOnPane(0, c.code, c.shift, false));
    EXPECT_EQ(p.host.columns.asked, c.asked);
    if (c.caretAfter >= 0) EXPECT_EQ(d.caretPos, c.caretAfter);
  }
}

// The bytes the first `count` characters take in the file (a zero's stand-in is the zero).
long long ViewMoveUtf8Length(const std::vector<wchar_t>& text, long long count) {
  long long n = 0;
  for (long long i = 0; i < count; ++i) {
    const unsigned c = static_cast<unsigned>(text[size_t(i)]);
    n += c < 0x80 || c == qmZeroStandIn ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return n;
}

TEST(ViewMove, SegmentPositionsEqualTheOffsetTableOnEveryPageAndAfterAnEdit) {
  // Segments of plain ASCII take their positions without an offset table; the ones that hold
  // another character, or a zero, take the table. Both give the same position for every
  // character, at every page, and after an edit in the segment.
  struct Case {
    const char* name;
    std::string extra;  // put after every 700th line
    bool ascii;         // every segment is plain ASCII
  } cases[] = {
      {"plain ASCII", "", true},
      {"two-byte letters", "caf\xc3\xa9\n", false},
      {"CJK and astral", "\xe4\xb8\xad \xf0\x9f\x98\x80\n", false},
      {"a zero byte", std::string("a\0b\n", 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewMoveSeq seq(6000);
    std::string content;
    for (size_t k = 0; k + 1 < seq.offsets.size(); ++k) {
      content += seq.text.substr(size_t(seq.offsets[k]), size_t(seq.offsets[k + 1] - seq.offsets[k]));
      if (k % 700 == 699) content += c.extra;
    }
    // The same pages in a second pane that always takes the table.
    HeadlessPane p(content, 25, 3000), plain(content, 25, 3000);
    qmViewData& d = p.Data();
    int segments = 0, tableFree = 0;
    long long start = -1;
    for (int k = 0; k < 2000; ++k) {
      ASSERT_EQ(d.fileStartPos, plain.Data().fileStartPos);
      if (d.fileStartPos != start) {
        start = d.fileStartPos;
        ++segments;
        tableFree += d.asciiSegment ? 1 : 0;
        plain.Data().asciiSegment = false;
        plain.Data().offsetBytes.clear();
        const long long len = p.pane.GetTextLength();
        for (long long i = 0; i <= len + 1; ++i)
          ASSERT_EQ(p.core.Char2FilePosOnPane(0, i), plain.core.Char2FilePosOnPane(0, i)) << i;
      }
      const long long before = p.FirstVisible();
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
      ASSERT_TRUE(plain.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
      ASSERT_EQ(p.FirstVisible(), plain.FirstVisible());
      if (p.FirstVisible() == before) break;
    }
    EXPECT_GT(segments, 5);
    if (c.ascii)
      EXPECT_EQ(tableFree, segments);
    else
      EXPECT_LT(tableFree, segments);

    // An edit of the last segment: a two-byte letter typed at its tenth character moves the
    // positions after it by one byte more than the characters.
    if (c.ascii) ASSERT_TRUE(d.asciiSegment);
    const wchar_t letter = L'\u00e9';
    ASSERT_TRUE(p.pane.ReplaceText(&letter, 1, 10, 10, false, 0));
    std::vector<wchar_t> text;
    const long long len = p.pane.GetTextLength();
    p.pane.GetTextRange(text, 0, len);
    for (long long i = 1; i < len; ++i)
      ASSERT_EQ(p.core.Char2FilePosOnPane(0, i), d.fileStartPos + ViewMoveUtf8Length(text, i)) << i;
    EXPECT_FALSE(d.asciiSegment);
  }
}

TEST(ViewMove, EverySegmentHoldsTheTextOfItsBytes) {
  // Each segment the pages reach holds the characters its bytes decode to, zeros as their
  // stand-ins and nothing after its end, and is taken as ASCII exactly when it is. Segments
  // start at every kind of character; in a CRLF file a segment read from one character early
  // drops it unless it is the CR of a pair.
  struct Case {
    const char* name;
    std::string extra;  // put after every 700th line
    qmFileEOL eol;
  } cases[] = {
      {"plain ASCII", "", qmEOL_LF},
      {"two-byte letters", "caf\xc3\xa9\n", qmEOL_LF},
      {"CJK and astral", "\xe4\xb8\xad \xf0\x9f\x98\x80\n", qmEOL_LF},
      {"a zero byte", std::string("a\0b\n", 4), qmEOL_LF},
      {"bytes that do not decode", "\xff x \xe4\xb8\n", qmEOL_LF},
      {"CR LF lines", "\r\n", qmEOL_CRLF},
      {"CR LF lines and letters", "\xc3\xa9\r\n", qmEOL_CRLF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewMoveSeq seq(6000);
    std::string content;
    for (size_t k = 0; k + 1 < seq.offsets.size(); ++k) {
      std::string line = seq.text.substr(size_t(seq.offsets[k]), size_t(seq.offsets[k + 1] - seq.offsets[k]));
      if (c.eol == qmEOL_CRLF) line.insert(line.size() - 1, "\r");
      content += line;
      if (k % 700 == 699) content += c.extra;
    }
    HeadlessPane p(content, 25, 3000, false, c.eol);
    qmViewData& d = p.Data();
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(p.path).wc_str()));
    file.SetEncoding(qmENCODING_UTF8);
    int segments = 0;
    long long start = -1;
    for (int k = 0; k < 3000; ++k) {
      if (d.fileStartPos != start) {
        start = d.fileStartPos;
        ++segments;
        std::vector<wchar_t> want;
        long long from = d.fileStartPos, to = 0;
        ASSERT_TRUE(file.ReadToUnicode(want, d.fileEndPos - d.fileStartPos, from, to, nullptr, true));
        ASSERT_EQ(from, d.fileStartPos);
        ASSERT_EQ(to, d.fileEndPos);
        const long long len = p.pane.GetTextLength();
        ASSERT_EQ(len, static_cast<long long>(want.size())) << "segment at " << start;
        const qmWideRoom& got = p.ctrl.lineData.text;
        ASSERT_GT(got.size(), want.size());
        ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin())) << "segment at " << start;
        EXPECT_EQ(got[want.size()], 0);
        EXPECT_EQ(d.asciiSegment, IsAsciiText(want.data(), want.size())) << "segment at " << start;
      }
      const long long before = p.FirstVisible();
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
      if (p.FirstVisible() == before) break;
    }
    EXPECT_GT(segments, 5);
  }
}

TEST(ViewMove, PagesWalkPastLinesLongerThanASegment) {
  // Rows of at most 100 characters, segments of about 3,750: a line of 30,000 characters spans
  // eight segments. Page Down and the scroll bar's page reach the end of the file, each page
  // beginning where the last one ended (nothing skipped, at most a row shown again), with and
  // without the line index (whole lines then give no segment that moves on); the bottom of the
  // file is reached at once.
  const MaxColumns columns(101);
  std::string crLines;
  for (int i = 0; i < 3000; ++i) crLines += "cr line " + std::to_string(i) + "\r";
  struct Case {
    std::string name;
    std::string content;
    qmFileEOL eol;
  };
  std::vector<Case> cases = {
      {"one line without a terminator", longlines::OneLineWithoutTerminator(), qmEOL_LF},
      {"CR-ended lines read as LF", crLines, qmEOL_LF},
      {"CR-ended lines as CR", crLines, qmEOL_CR},
  };
  // Long lines between short ones, with each kind of line end and with and without one at the
  // end of the file: the last segment ends at the file's last byte.
  for (const auto& [eol, name, end] : {std::make_tuple(qmEOL_LF, "LF", "\n"), std::make_tuple(qmEOL_CRLF, "CR LF", "\r\n"),
                                       std::make_tuple(qmEOL_CR, "CR", "\r")}) {
    for (bool final : {true, false})
      cases.push_back({std::string("long lines between short ones, ") + name + (final ? "" : ", no final line end"),
                       longlines::LongLinesBetweenShortOnes(end, final), eol});
  }
  const long long rows = 10;
  for (const Case& c : cases) {
    const long long size = static_cast<long long>(c.content.size());
    for (bool lineIndex : {false, true}) {
      for (bool scrollBar : {false, true}) {
        SCOPED_TRACE(c.name + (lineIndex ? ", line index" : "") +
                     (scrollBar ? ", scroll bar" : ", Page Down"));
        HeadlessPane p(c.content, rows, 3000, lineIndex, c.eol);
        p.core.SetLineTypeOnPane(0, int(c.eol));
        ASSERT_TRUE(p.core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
        ASSERT_FALSE(p.core.IsEntireFileInSegmentOnPane(0));
        int k = 0;
        for (; k < 5000; ++k) {
          const long long before = p.FirstVisible();
          // The position after the page's last row: the next page starts there.
          const long long last = p.ctrl.GetLastVisibleLinePos();
          const long long line = p.ctrl.LineFromCharExDisplay(last);
          const long long after =
              line + 1 < p.ctrl.lineCount ? p.ctrl.lineData.lines[size_t(line + 1)].start : p.pane.GetTextLength();
          const long long next = p.core.Char2FilePosOnPane(0, after);
          const bool atEnd = p.Data().fileEndPos >= size && p.ctrl.editor.lastVisibleLine + 1 >= p.ctrl.lineCount;
          if (scrollBar)
            p.core.ScrollVertOnPane(0, qmScrollPageDown, 0);
          else
            ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
          if (atEnd) break;
          // A segment that starts inside a line cuts its rows from there: the row holding the
          // next page's start may begin up to a row earlier.
          ASSERT_LE(p.FirstVisible(), next) << "page " << k << " from " << before;
          ASSERT_GT(p.FirstVisible(), std::max(before, next - 100)) << "page " << k << " from " << before;
        }
        EXPECT_GE(k, 29);
        EXPECT_EQ(p.Data().fileEndPos, size);
        HeadlessPane end(c.content, rows, 3000, lineIndex, c.eol);
        end.core.SetLineTypeOnPane(0, int(c.eol));
        end.core.ScrollVertOnPane(0, qmScrollBottom, 0);
        EXPECT_EQ(end.Data().fileEndPos, size);
        EXPECT_EQ(end.core.Char2FilePosOnPane(0, end.pane.GetTextLength()), size);
        EXPECT_TRUE(end.ctrl.editor.lastVisibleLine + 1 >= end.ctrl.lineCount);
      }
    }
  }
}

TEST(ViewMove, PagesWalkPastALineWhoseRowsOutgrowTheSegment) {
  // A line of 700,000 three-byte characters cut into rows of 20,000 with the editor's own
  // segment size: even a segment of the largest size holds fewer rows than a page, and a page
  // may end with the segment, the window below it empty. Page Down from there goes on from the
  // first character not shown, also where the line index is built at once by that page's read;
  // Page Up walks back to the top, each page ending where the one below began or later.
  const MaxColumns columns(20001);
  const std::string longLine = longlines::Repeat(2100000, "\xE4\xB8\xAD");
  // Short lines up to `before` bytes, the long line, `medium` lines of 5,000 characters and short
  // lines up to past the size up to which a pane counts the lines before its segment.
  auto text = [&longLine](size_t before, int medium) {
    std::string s;
    for (long long i = 1; s.size() < before; ++i) s += std::to_string(i) + " short\n";
    s += longLine + "\n";
    for (int i = 0; i < medium; ++i) s += std::string(5000, 'm') + "\n";
    for (long long i = 1; s.size() < size_t(qmViewCore::kLineCountAhead) + 500000; ++i)
      s += std::to_string(i) + " after\n";
    return s;
  };
  struct Case {
    const char* name;
    std::string content;
    bool indexOnTheWay;  // built by the read of a page after a window the segment's end left empty
    long long rows;
  } cases[] = {
      {"without the line index", text(1000000, 0), false, 40},
      {"the line index built on the way", text(1000000, 150), true, 40},
      {"a window of 36 rows", text(20000, 150), false, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long long size = static_cast<long long>(c.content.size());
    HeadlessPane p(c.content, c.rows, 410000);
    // The file position just past the last row on screen.
    auto endOfScreen = [&p] {
      const long long last = p.ctrl.editor.lastVisibleLine;
      const long long index =
          last + 1 < p.ctrl.lineCount ? p.ctrl.lineData.lines[size_t(last + 1)].start : p.ctrl.textLength;
      return p.core.Char2FilePosOnPane(0, index);
    };
    size_t pages = 0;
    bool emptied = false, builtAfterEmptied = false;
    for (int k = 0; k < 100000; ++k) {
      const long long before = p.FirstVisible(), screenEnd = endOfScreen();
      const bool partlyEmpty = p.ctrl.editor.lastVisibleLine >= p.ctrl.lineCount && p.Data().fileEndPos < size;
      const bool index = p.doc.GetLineIndex().GetLineInfo() != nullptr;
      emptied = emptied || partlyEmpty;
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
      if (partlyEmpty && !index && p.doc.GetLineIndex().GetLineInfo()) builtAfterEmptied = true;
      const long long now = p.FirstVisible();
      if (now == before) break;
      ASSERT_LE(now, screenEnd) << "page " << k << " skips the file from " << screenEnd;
      ASSERT_GT(now, before) << "page " << k;
      ++pages;
    }
    EXPECT_TRUE(emptied);
    EXPECT_EQ(builtAfterEmptied, c.indexOnTheWay);
    EXPECT_EQ(p.Data().fileEndPos, size);
    EXPECT_EQ(endOfScreen(), size);
    for (size_t k = 2 * pages + 100; k-- > 0 && p.FirstVisible() > 0;) {
      const long long before = p.FirstVisible();
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageUp, false, false));
      ASSERT_LT(p.FirstVisible(), before);
      ASSERT_GE(endOfScreen(), before) << "page up from " << before << " skips the file before it";
    }
    EXPECT_EQ(p.FirstVisible(), 0);
  }
}

TEST(ViewMove, UpAndDownInALineLongerThanASegmentComeBackToTheSameCharacter) {
  // One line of words between tabs, cut into rows of 4,096 characters (a tab that would cross a
  // row's end cuts it earlier, by the columns from the row's start) with the editor's own
  // segment size and a window of 40 rows: 300 rows down and as many up pass several segment
  // edges, some read going up from before the segment shown. Each Down lands on a later
  // character with the window never below it, and each Up on the character the Down before
  // it started from, with and without the line index, in characters of one, three and four
  // bytes and in UTF-16.
  const MaxColumns columns(4097);
  // Words of 1 to 40 `unit`s, each followed by `tab`, up to `chars` characters.
  auto tabbed = [](const std::string& unit, const std::string& tab, size_t chars) {
    std::string s;
    unsigned seed = 7;
    for (size_t n = 0; n < chars;) {
      seed = seed * 1103515245u + 12345u;
      const size_t k = 1 + (seed >> 16) % 40;
      for (size_t j = 0; j < k; ++j) s += unit;
      s += tab;
      n += k + 1;
    }
    return s;
  };
  const std::string tab16("\t\0", 2);
  const struct {
    const char* name;
    std::string content;
    qmFileEncoding encoding;
  } cases[] = {
      {"ASCII", tabbed("x", "\t", 2000000), qmENCODING_UTF8},
      {"3-byte UTF-8", tabbed("\xE4\xB8\xAD", "\t", 2000000), qmENCODING_UTF8},
      {"4-byte UTF-8", tabbed("\xF0\x9F\x98\x80", "\t", 1500000), qmENCODING_UTF8},
      {"UTF-16LE", tabbed(std::string("\x2D\x4E", 2) + std::string("\x3D\xD8\x00\xDE", 4), tab16, 1500000),
       qmENCODING_UTF16LE},
  };
  for (const auto& c : cases) {
    for (bool lineIndex : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lineIndex ? ", line index" : ", no index"));
      [&] {
        HeadlessPane p(c.content, 40, 410000, lineIndex, qmEOL_LF, c.encoding);
        ASSERT_FALSE(p.core.IsEntireFileInSegmentOnPane(0));
        const long long from = p.core.Char2FilePosOnPane(0, 37);
        p.core.SetSelectPosOnPane(0, from, from, true, true, false, true, true);
        std::vector<long long> down{p.CaretFilePos()};
        std::vector<long long> starts{p.Data().fileStartPos};
        for (int k = 1; k <= 300; ++k) {
          ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestDown, false, false));
          ASSERT_GT(p.CaretFilePos(), down.back()) << "down " << k;
          ASSERT_LE(p.FirstVisible(), p.CaretFilePos()) << "down " << k;
          down.push_back(p.CaretFilePos());
          if (p.Data().fileStartPos != starts.back()) starts.push_back(p.Data().fileStartPos);
        }
        EXPECT_GE(starts.size(), 2u);
        for (int k = 299; k >= 0; --k) {
          ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestUp, false, false));
          ASSERT_EQ(p.CaretFilePos(), down[size_t(k)]) << "up to row " << k;
        }
      }();
    }
  }
}

TEST(ViewMove, UpAndDownKeepTheCaretsColumnThroughShortLinesAcrossSegmentEdges) {
  // Lines of 60 characters between lines of 2, segments of about 3,000 characters: the caret
  // goes from column 40 down and up again through every line, passing many segment edges, some
  // read while it stands at the end of a short line. On every long line it is at column 40.
  std::string text;
  std::vector<long long> starts;
  for (int i = 0; i < 1200; ++i) {
    starts.push_back(static_cast<long long>(text.size()));
    text += (i % 2 == 0 ? std::string(60, char('a' + i % 26)) : std::string("ss")) + "\n";
  }
  for (bool lineIndex : {false, true}) {
    SCOPED_TRACE(lineIndex ? "line index" : "no index");
    HeadlessPane p(text, 10, 3000, lineIndex);
    p.core.SetSelectPosOnPane(0, 40, 40, true, true, false, true, true);
    int segments = 0;
    long long start = p.Data().fileStartPos;
    for (int line = 1; line < 1199; ++line) {
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestDown, false, false));
      if (p.Data().fileStartPos != start) ++segments, start = p.Data().fileStartPos;
      ASSERT_EQ(p.CaretFilePos(), starts[size_t(line)] + (line % 2 == 0 ? 40 : 2)) << "down to line " << line;
    }
    EXPECT_GT(segments, 10);
    for (int line = 1197; line >= 0; --line) {
      ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestUp, false, false));
      ASSERT_EQ(p.CaretFilePos(), starts[size_t(line)] + (line % 2 == 0 ? 40 : 2)) << "up to line " << line;
    }
  }
}

TEST(ViewMove, EveryPageDownIntoALineOfManyByteRowsFillsTheWindow) {
  // Short lines, a line of 300,000 three-byte characters cut into rows of 4,096 (12 KB a row:
  // a segment of the usual size in bytes holds about 40 of them) and lines of 5,000 characters
  // after it. Page Down, by key and by the scroll bar, in windows of 18 to 60 rows, with and
  // without the line index: each page begins where the one before ended (nothing skipped) and
  // shows a full window while the file has text below it.
  std::string text;
  for (long long i = 1; text.size() < 15002; ++i) text += std::to_string(i) + " short\n";
  text += longlines::Repeat(900000, "\xE4\xB8\xAD") + "\n";
  for (int i = 0; i < 150; ++i) text += std::string(5000, 'm') + "\n";
  const long long mediumEnd = static_cast<long long>(text.size());
  // Short lines up to past the size up to which a pane counts the lines before its segment.
  for (long long i = 1; text.size() < size_t(qmViewCore::kLineCountAhead) + 500000; ++i)
    text += std::to_string(i) + " after\n";
  const long long size = static_cast<long long>(text.size());
  for (bool lineIndex : {false, true}) {
    for (bool scrollBar : {false, true}) {
      for (long long rows : {18, 25, 40, 60}) {
        SCOPED_TRACE(std::to_string(rows) + " rows" + (lineIndex ? ", line index" : "") +
                     (scrollBar ? ", scroll bar" : ", Page Down"));
        [&] {
        HeadlessPane p(text, rows, 410000, lineIndex);
        auto endOfScreen = [&p] {
          const long long last = p.ctrl.editor.lastVisibleLine;
          const long long index =
              last + 1 < p.ctrl.lineCount ? p.ctrl.lineData.lines[size_t(last + 1)].start : p.ctrl.textLength;
          return p.core.Char2FilePosOnPane(0, index);
        };
        for (int k = 0; k < 100000 && p.FirstVisible() < mediumEnd; ++k) {
          const long long before = p.FirstVisible(), screenEnd = endOfScreen();
          if (scrollBar)
            p.core.ScrollVertOnPane(0, qmScrollPageDown, 0);
          else
            ASSERT_TRUE(p.core.ChangePosOnPane(0, kViewTestPageDown, false, false));
          ASSERT_GT(p.FirstVisible(), before) << "page " << k;
          ASSERT_LE(p.FirstVisible(), screenEnd) << "page " << k << " skips the file from " << screenEnd;
          ASSERT_TRUE(p.Data().fileEndPos >= size || p.ctrl.editor.lastVisibleLine < p.ctrl.lineCount)
              << "page " << k << " at " << p.FirstVisible() << " ends with the segment at " << p.Data().fileEndPos;
        }
        }();
      }
    }
  }
}

TEST(ViewMove, ASegmentOfTheWholeFileByLinesStartsAtTheFileStart) {
  // A few lines, together longer than a segment: with the line index the segment read from the
  // top holds them whole, as many characters as the file has. It starts with the file's first
  // character, with either line end and in UTF-16: as the file is opened, read again from the
  // top, and after the pane went down the file and back to the top.
  const std::string body = "head" + longlines::Repeat(600000, "line of text ");
  std::string utf16;
  for (char ch : std::string("head\n") + longlines::Repeat(300000, "line of text ") + "\n") utf16 += std::string{ch, '\0'};
  const struct {
    const char* name;
    std::string content;
    qmFileEOL eol;
    qmFileEncoding encoding;
    long long bom;
  } cases[] = {
      {"LF", "head\n" + body + "\n", qmEOL_LF, qmENCODING_UTF8, 0},
      {"CR LF", "head\r\n" + body + "\r\n", qmEOL_CRLF, qmENCODING_UTF8, 0},
      {"UTF-16LE", utf16, qmEOL_LF, qmENCODING_UTF16LE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPane p(c.content, 40, 410000, true, c.eol, c.encoding);
    for (int pass = 0; pass < 3; ++pass) {
      if (pass == 1) p.core.SetLineTypeOnPane(0, int(c.eol));
      if (pass == 2) {
        p.core.NewFilePosOnPane(0, static_cast<long long>(c.content.size()), qmScreenBottom, true, false, 0);
        p.core.ScrollVertOnPane(0, qmScrollTop, 0);
      } else if (pass == 1) {
        ASSERT_TRUE(p.core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
      }
      EXPECT_EQ(p.Data().fileStartPos, c.bom) << "pass " << pass;
      EXPECT_EQ(p.FirstVisible(), c.bom) << "pass " << pass;
      std::vector<wchar_t> first;
      p.pane.GetTextRange(first, 0, 4);
      EXPECT_EQ(std::wstring(first.begin(), first.begin() + std::min<size_t>(first.size(), 4)), L"head") << "pass " << pass;
    }
  }
}
