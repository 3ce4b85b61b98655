// Whole text in, scrolling up, down and sideways, and points of the window turned into text
// positions and caret places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AsciiText.h"
#include "TextCtrlLinesFakes.h"
#include "UnicodeConverter.h"
#include "qmConfig.h"

using namespace textctrl_test;

TEST(SetText, EveryZeroBecomesAStandInWhereverItStands) {
  // Zeros at the start, the end, in runs and alone, in texts around the lengths a vector step
  // takes, each copy compared with the rule a character at a time; what lies past the
  // terminator is left alone.
  struct Case {
    const char* name;
    std::vector<size_t> zeros;  // places of zeros, taken modulo the length
    bool allZeros;
  } cases[] = {
      {"no zero", {}, false},
      {"first and last", {0, size_t(-1)}, false},
      {"a run of three", {5, 6, 7}, false},
      {"every seventh", {0, 7, 14, 21, 28, 35, 42, 49, 56, 63}, false},
      {"only zeros", {}, true},
  };
  for (const Case& c : cases) {
    for (size_t length : {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 33, 64, 1000}) {
      SCOPED_TRACE(std::string(c.name) + ", length " + std::to_string(length));
      std::vector<wchar_t> source(length);
      for (size_t i = 0; i < length; ++i) source[i] = c.allZeros ? 0 : static_cast<wchar_t>(L'a' + i % 26);
      for (size_t z : c.zeros)
        if (length > 0) source[z == size_t(-1) ? length - 1 : z % length] = 0;
      std::vector<wchar_t> got(length + 3, L'#');
      ASSERT_TRUE(qmTextCtrlCore::ReplaceNulls(got.data(), source.data(), static_cast<long long>(length)));
      for (size_t i = 0; i < length; ++i)
        ASSERT_EQ(got[i], source[i] == 0 ? static_cast<wchar_t>(qmZeroStandIn) : source[i]) << i;
      EXPECT_EQ(got[length], L'\0');
      EXPECT_EQ(got[length + 1], L'#');
    }
  }
}

TEST(SetText, TheCopyTellsWhetherTheTextIsAsciiWithoutAZero) {
  // One character beyond ASCII, or a zero, at every place of texts around the lengths a vector
  // step takes: the copy's answer is the text's own, and the copy keeps the rule a character at
  // a time. Rooms that overlap (a text moved within its buffer) answer the same.
  const wchar_t odd[] = {0, 0x80, 0xFF, 0x100, static_cast<wchar_t>(qmZeroStandIn), 0x10FFFF,
                         static_cast<wchar_t>(-1)};
  for (size_t length : {0, 1, 7, 15, 16, 17, 31, 32, 33, 48, 63, 100}) {
    std::vector<wchar_t> plain(length);
    for (size_t i = 0; i < length; ++i) plain[i] = static_cast<wchar_t>(1 + (i * 37) % 127);
    for (size_t at = 0; at <= length; ++at) {
      for (wchar_t ch : odd) {
        if (at == length && ch != 0) continue;  // at == length: the plain text alone
        std::vector<wchar_t> source = plain;
        if (at < length) source[at] = ch;
        SCOPED_TRACE("length " + std::to_string(length) + ", " + std::to_string(static_cast<long long>(ch)) +
                     " at " + std::to_string(at));
        const bool want = IsAsciiText(source.data(), length);
        std::vector<wchar_t> got(length + 2, L'#');
        bool ascii = !want;
        qmTextCtrlCore::ReplaceNulls(got.data(), source.data(), static_cast<long long>(length), &ascii);
        EXPECT_EQ(ascii, want);
        for (size_t i = 0; i < length; ++i)
          ASSERT_EQ(got[i], source[i] == 0 ? static_cast<wchar_t>(qmZeroStandIn) : source[i]) << i;
        EXPECT_EQ(got[length], L'\0');
        EXPECT_EQ(got[length + 1], L'#');
        for (size_t shift : {size_t(1), size_t(5)}) {
          // Moved forward and back within one buffer.
          std::vector<wchar_t> room(length + shift + 1, L'#');
          std::copy(source.begin(), source.end(), room.begin());
          ascii = !want;
          qmTextCtrlCore::ReplaceNulls(room.data() + shift, room.data(), static_cast<long long>(length), &ascii);
          EXPECT_EQ(ascii, want);
          for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(room[shift + i], source[i] == 0 ? static_cast<wchar_t>(qmZeroStandIn) : source[i]) << i;
          std::copy(source.begin(), source.end(), room.begin() + static_cast<long>(shift));
          ascii = !want;
          qmTextCtrlCore::ReplaceNulls(room.data(), room.data() + shift, static_cast<long long>(length), &ascii);
          EXPECT_EQ(ascii, want);
          for (size_t i = 0; i < length; ++i)
            ASSERT_EQ(room[i], source[i] == 0 ? static_cast<wchar_t>(qmZeroStandIn) : source[i]) << i;
          EXPECT_EQ(room[length], L'\0');
        }
      }
    }
  }
}

TEST(SetText, ZerosBecomeStandInsAndTheFirstLineLengthIsKept) {
  LinesCtrl ctrl;
  const std::wstring text(L"ab\0c\nxyz", 8);
  ctrl.modifiedSinceCheck = false;
  ctrl.editor.lastSelStart = ctrl.editor.lastSelEnd = 5;
  ctrl.editor.lastBrace1 = 3;
  ctrl.braceMatch[2] = 1;
  ctrl.Set(text);
  // A zero is kept as its stand-in (drawn as a space), so it is written back as a zero.
  EXPECT_EQ(std::wstring(ctrl.lineData.text.data(), 8), std::wstring(L"ab\xDC00" L"c\nxyz"));
  EXPECT_EQ(ctrl.lineData.text[8], L'\0');
  EXPECT_EQ(ctrl.textLength, 8);
  EXPECT_EQ(ctrl.lineCount, 2);
  EXPECT_EQ(ctrl.carets[0].lineLength, 4);  // "ab?c" without its terminator
  EXPECT_TRUE(ctrl.modifiedSinceCheck);
  EXPECT_TRUE(ctrl.textSet);
  EXPECT_EQ(ctrl.editor.lastSelStart, 0);
  EXPECT_EQ(ctrl.editor.lastSelEnd, 0);
  EXPECT_EQ(ctrl.editor.lastBrace1, -1);
  EXPECT_EQ(ctrl.braceMatch[0], -1);
  EXPECT_EQ(ctrl.braceMatch[2], 0);

  // An empty text is one empty display line.
  ctrl.Set(L"");
  EXPECT_EQ(ctrl.lineCount, 1);
  EXPECT_EQ(ctrl.textLength, 0);
  EXPECT_EQ(ctrl.carets[0].lineLength, 0);

  // A text larger than the buffer grows it, and the first visible line stays where it was.
  LinesCtrl big;
  big.Set(RowsNumbered(50));
  big.Show(5);
  big.UpdateVisibleLines(20, true);
  const std::wstring longer = RowsNumbered(400);
  big.Set(longer);
  EXPECT_EQ(big.textLength, static_cast<long long>(longer.size()));
  EXPECT_EQ(big.editor.firstVisibleLine, 20);
  EXPECT_EQ(std::wstring(big.lineData.text.data() + 7, 7), L"line 1\n");
}

TEST(DisplayInit, HexLayoutFromTheSettingAndTheText) {
  LinesCtrl ctrl;
  // Two full lines of eight bytes and a last line of three.
  const std::wstring full = L"00000000:  " + std::wstring(24, L'0') + L"  " + std::wstring(8, L'.') + L"\n";
  const std::wstring last = L"00000010:  " + std::wstring(9, L'0') + L"  ...";
  ctrl.Set(full + full + last);
  ctrl.hexMode = true;
  qmConfig* cfg = qmConfig::Instance();
  const int saved = cfg->hexColumns;
  cfg->hexColumns = 8;
  ctrl.hexAsciiMode = true;
  ctrl.DisplayInit();
  cfg->hexColumns = saved;
  EXPECT_EQ(ctrl.hexBytesPerLine, 8);
  EXPECT_EQ(ctrl.hexCharColumn, 8 * 3 + 11);
  EXPECT_TRUE(ctrl.hexAsciiMode);  // restored after measuring the bytes
  const long long bytes = ctrl.HexToChar(ctrl.textLength, false);
  EXPECT_EQ(ctrl.hexEndPos, ctrl.lineData.lines[2].start + 11 + (bytes % 8) * 3);
}

TEST(ScrollVert, AmountsByTypeOverHiddenLines) {
  struct Case {
    const char* name;
    int type;
    long long lines, start, first;
    bool scrolled;
  } cases[] = {
      {"three lines past ten folded below", qmScrollLines, 3, 0, 13},
      {"keep-caret lines", qmScrollKeepCaret, 2, 20, 22},
      {"line up carries no amount", qmScrollLineUp, 5, 20, 20},
      {"page down", qmScrollPageDown, 0, 20, 25},
      {"page up", qmScrollPageUp, 0, 20, 15},
      {"up past the first line stops there", qmScrollLines, -40, 20, 0},
      {"down past the last line stops there", qmScrollLines, 500, 20, 100},
  };
  for (const Case& t : cases) {
    LinesCtrl ctrl;
    ctrl.Set(RowsNumbered(100));  // 101 display lines: the last one empty
    ctrl.Show(5);
    ctrl.Hide(2, 11);
    ctrl.UpdateVisibleLines(t.start, true);
    const bool scrolled = ctrl.ScrollVert(t.type, t.lines);
    EXPECT_EQ(scrolled, t.type != qmScrollLineUp) << t.name;
    EXPECT_EQ(ctrl.editor.firstVisibleLine, t.first) << t.name;
    // Carets are repainted with the next line paint: at once when the rows moved.
    EXPECT_EQ(ctrl.autoThawPending, t.first == t.start) << t.name;
  }
  LinesCtrl empty;
  empty.Set(L"");
  empty.Show(5);
  EXPECT_FALSE(empty.ScrollVert(qmScrollPageDown, 0));
}

TEST(ScrollHorz, OffsetsByTypeStayInTheRange) {
  LinesCtrl ctrl;
  ctrl.Set(std::wstring(300, L'x') + L"\nshort");
  ctrl.Show(5, 8 * 40);
  ctrl.SetScrollPositions();
  const long long limit = ctrl.HorzScrollLimit();
  ASSERT_GT(limit, 8 * 200);
  EXPECT_EQ(limit, ctrl.editor.scrollWidth - ctrl.editor.textAreaWidth);
  struct Case {
    const char* name;
    int type;
    long long pos, start, offset;
  } cases[] = {
      {"line down", qmScrollLineDown, 0, 80, 88},
      {"line up", qmScrollLineUp, 0, 80, 72},
      {"page down", qmScrollPageDown, 0, 80, 80 + 8 * 40},
      {"page up below 0 stops at 0", qmScrollPageUp, 0, 80, 0},
      {"page down near the end stops at the range", qmScrollPageDown, 0, limit - 10, limit},
      {"top", qmScrollTop, 0, 80, 0},
      {"bottom", qmScrollBottom, 0, 80, limit},
      {"thumb", qmScrollThumbTrack, 200, 80, 200},
      {"a plain offset", qmScrollLines, 120, 80, 120},
      {"a negative offset", qmScrollLines, -50, 80, 0},
      {"other events keep it", qmScrollOther, 999, 80, 80},
  };
  for (const Case& t : cases) {
    ctrl.editor.hScroll = t.start;
    ctrl.editor.lineCacheCheck = true;
    ctrl.ScrollHorz(t.type, t.pos);
    EXPECT_EQ(ctrl.editor.hScroll, t.offset) << t.name;
    EXPECT_FALSE(ctrl.editor.lineCacheCheck) << t.name;  // the next paint reuses cached rows
  }
}

TEST(ConvertPoint, RowsColumnsAndScrollingTowardThePointer) {
  LinesCtrl ctrl;
  ctrl.Set(RowsNumbered(30));
  ctrl.Show(5);
  ctrl.editor.CheckFontPitch();
  ctrl.UpdateVisibleLines(10, true);
  const long long left = ctrl.editor.gutterWidth + 2;
  const long long h = ctrl.editor.lineHeight;
  auto start = [&](long long line) { return ctrl.lineData.lines[static_cast<size_t>(line)].start; };
  struct Case {
    const char* name;
    long long x, y;
    bool autoScroll;
    long long line, offset, first;
  } cases[] = {
      {"third row, after the third character", left + 8 * 3 - 2, 2 * h + 3, false, 12, 3, 10},
      {"left of the text: the line start", 0, h, false, 11, 0, 10},
      {"below the rows without scrolling: the last row", left, 9 * h, false, 14, 0, 10},
      {"above the rows without scrolling: the first row", left, -5, false, 10, 0, 10},
      {"above the rows scrolls up a line", left + 8, -5, true, 9, 1, 9},
      {"below the rows scrolls down a line", left, 5 * h + 1, true, 15, 0, 11},
      {"past the line end stops at its end", left + 8 * 40, 0, false, 10, 7, 10},
  };
  for (const Case& t : cases) {
    ctrl.UpdateVisibleLines(10, true);
    qmPoint p{t.x, t.y};
    const long long pos = ctrl.ConvertPoint(p, t.autoScroll, 0);
    EXPECT_EQ(ctrl.carets[0].line, t.line) << t.name;
    EXPECT_EQ(pos, start(t.line) + t.offset) << t.name;
    EXPECT_EQ(ctrl.editor.firstVisibleLine, t.first) << t.name;
  }
  // Scrolled sideways the point lies further into the line.
  ctrl.UpdateVisibleLines(0, true);
  ctrl.editor.hScroll = 16;
  qmPoint p{left + 2, 0};
  EXPECT_EQ(ctrl.ConvertPoint(p, false, 0), 2);
}

TEST(GoToPos, TextCollapsesTheSelectionAndHexLandsOnAByte) {
  LinesCtrl ctrl;
  ctrl.Set(L"abcdef\nxyz");
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 1;
  c.pos = c.selEnd = 4;
  long long pos = 8;
  ctrl.GoToPos(pos);
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(std::vector<int>({c.anchor, c.selStart, c.pos, c.selEnd}), std::vector<int>(4, 8));
  pos = 99;
  ctrl.GoToPos(pos);
  EXPECT_EQ(pos, ctrl.textLength);  // kept inside the text

  const std::wstring line = L"00000000:  " + std::wstring(48, L'0') + L"  " + std::wstring(16, L'.') + L"\n";
  LinesCtrl hex;
  hex.Set(line + line);
  hex.Show(5);
  hex.hexMode = true;
  hex.caretInSegment = false;
  // The space after byte 5 of the first line (its digits at columns 26 and 27) goes to byte 5.
  pos = 28;
  hex.GoToPos(pos);
  EXPECT_EQ(pos, hex.CharToHex(5));
  EXPECT_FALSE(hex.hexAsciiMode);
  EXPECT_TRUE(hex.caretInSegment);
  // A caret on a byte's first digit has no selection, never one turned inside out.
  EXPECT_EQ(hex.carets[0].selStart, pos);
  EXPECT_EQ(hex.carets[0].selEnd, pos);
  // A position in the character column switches to it.
  pos = 11 + 48 + 2 + 3;
  hex.GoToPos(pos);
  EXPECT_TRUE(hex.hexAsciiMode);
  EXPECT_EQ(hex.carets[0].pos, pos);
}
