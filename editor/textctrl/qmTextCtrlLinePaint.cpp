// Line painting: a display line, or a block of whole lines for printing, turned into paint
// records: pieces in their languages, runs with tabs expanded, visible spaces, tabs and line
// terminators.
#include <algorithm>
#include <string>

#include "ByteCount.h"
#include "Theme.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;
using korThemes::Color;

namespace {

// Widths on screen are measured in pieces of at most this many cells: a run of 150 cells is
// measured as 60, 60 and 30.
constexpr int kChunkCells = 60;
// The most cells one call with visible codes fills. The character that would pass it, and all
// after it, are left out.
constexpr long long kMaxCodeCells = 20000;
constexpr wchar_t kVisibleSpace = 0x00B7;
constexpr wchar_t kVisibleSpaceAlt = 0x00AD;
constexpr wchar_t kVisibleTab = 0x00BB;
constexpr wchar_t kRetCharUnix = 0x00AC;
constexpr wchar_t kRetCharDos = 0x00B6;
constexpr wchar_t kRetCharMac = 0x00B1;

// The character a run shows for a character of the text: control characters of the line
// structure and the page-break character (on screen) as a space, the rest as records hold them.
inline wchar_t DrawnChar(wchar_t c, bool printing) {
  // The two structure tests come first and hold for print as well; only the page-break test
  // depends on the target. Each character gives exactly one character back, which the cell counts
  // of the callers rely on.
  if (c == 0 || c == L'\n' || c == L'\r') return L' ';
  if (c == static_cast<wchar_t>(qmTextCtrlCore::cfgPageChar) && !printing) return L' ';
  return qmRecordChar(c);
}

// Empties the record stream: a terminator at offset 0.
bool ClearRecords(PaintText& pt) {
  // The count goes to 0 before room is asked for, so the stream counts as empty even when the call
  // fails.
  pt.count = 0;
  if (!qmTextCtrlCore::ReAllocScreenDataCheck(0, kMLHeader, pt)) return false;
  std::fill(pt.data.begin(), pt.data.begin() + kMLHeader, 0);
  pt.data[4] = mlEnd;
  return true;
}

}  // namespace

bool qmTextCtrlCore::MyTabbedTextOut(const wchar_t* text, long long count, PaintText& pt,
                                     const ScreenPart& part) const {
  if (count <= 0) return true;
  const unsigned style = pt.lastFontStyle;
  const long long cellWidth = fixedPitch ? std::max<long long>(1, part.pitchWidth / std::max<long long>(1, part.pitchCount))
                                         : part.charWidth;
  // Far past the right edge of the map nothing is written, and column and charsDone stay where
  // they were. A line left this way therefore counts as not complete in LineToML.
  if (part.isDocMap && !pt.printing && pt.rect && pt.x >= pt.rect->x + pt.rect->width + 80 * cellWidth) return true;

  std::wstring out;
  // The record needs the column where the run begins, and pt.column is moved on before the record
  // is written.
  const int startColumn = pt.column;
  const bool noTab = std::find(text, text + count, sTab) == text + count;
  if (noTab) {
    // A cell for every character.
    out.resize(static_cast<size_t>(count));
    // Eight characters from the space up to the surrogates are drawn as they are, unless the
    // page-break character among them is drawn as a space.
    const bool pageCharPlain = pt.printing || qmTextCtrlCore::cfgPageChar < 0x20;
    long long i = 0;
    // Only whole groups of eight are taken here: of 20 characters two groups go this way and the
    // last four one by one below. The smallest and largest value of a group decide for all eight,
    // so a single control character sends its group through DrawnChar.
    while (i + 8 <= count && pageCharPlain) {
      uint32_t low = 0xFFFFFFFF, high = 0;
      for (int j = 0; j < 8; ++j) {
        const uint32_t c = static_cast<uint32_t>(text[i + j]);
        low = std::min(low, c);
        high = std::max(high, c);
      }
      if (low >= 0x20 && high < 0xD800) {
        std::copy(text + i, text + i + 8, &out[static_cast<size_t>(i)]);
        i += 8;
      } else {
        for (const long long end = i + 8; i < end; ++i) out[static_cast<size_t>(i)] = DrawnChar(text[i], pt.printing);
      }
    }
    for (; i < count; ++i) out[static_cast<size_t>(i)] = DrawnChar(text[i], pt.printing);
    pt.column += static_cast<int32_t>(count);
    pt.charsDone += static_cast<int32_t>(count);
  } else {
    out.reserve(static_cast<size_t>(count));
  }
  // Starts at count when the text has no tab, as the cells are filled already. Otherwise the
  // column has to move with every character, because a tab's cells depend on the column it begins
  // in.
  for (long long i = noTab ? count : 0; i < count; ++i) {
    const wchar_t c = text[i];
    if (c == sTab) {
      const long long cells = qmTabCells(pt.column, tabStops);
      out.append(static_cast<size_t>(cells), sSpace);
      pt.column += static_cast<int32_t>(cells);
      pt.tabsExpanded = true;
    } else {
      out.push_back(DrawnChar(c, pt.printing));
      ++pt.column;
    }
    // A tab counts as one character here, whatever number of cells it filled.
    ++pt.charsDone;
  }
  const int xBefore = pt.x;
  long long advance = 0;
  // For print no width is measured and pt.x stays as it is.
  if (!pt.printing) {
    for (size_t at = 0; at < out.size(); at += kChunkCells) {
      const size_t n = std::min<size_t>(kChunkCells, out.size() - at);
      advance += fixedPitch ? part.WidthFromCount(static_cast<long long>(n), false, 0)
                            : part.TextWidth(out.data() + at, n, style);
    }
  }
  if (!out.empty()) {
    ColorOutML(pt.foreground, pt.background, pt);
    if (!TextOutML(out.data(), static_cast<int>(out.size()), startColumn, xBefore, pt)) pt.abort = true;
  }
  pt.x = static_cast<int32_t>(xBefore + advance);
  return true;
}

// Moves column and charsDone over characters that are not painted, just as painting them would, so
// that a tab after them still fills the right cells. pt.x is not moved: the first painted run
// begins where the pen stood.
void qmTextCtrlCore::SkipPaintCells(const wchar_t* text, long long count, PaintText& pt) const {
  for (long long i = 0; i < count; ++i) {
    if (text[i] == sTab) {
      pt.column += static_cast<int32_t>(qmTabCells(pt.column, tabStops));
      pt.tabsExpanded = true;
    } else {
      ++pt.column;
    }
    ++pt.charsDone;
  }
}

// Counts text[0 .. skip) without painting it and paints text[skip .. stop). What lies past stop is
// neither painted nor counted. Expects skip to be no greater than stop.
void qmTextCtrlCore::PaintPlainPart(const wchar_t* text, long long skip, long long stop, PaintText& pt,
                                    const ScreenPart& part) const {
  SkipPaintCells(text, skip, pt);
  if (pt.showCodes)
    PaintPartialLineWithCodes(text + skip, stop - skip, pt, part, false);
  else
    MyTabbedTextOut(text + skip, stop - skip, pt, part);
}

// Splits the text into runs that alternate between glyphs for spaces and tabs, in their own color,
// and other characters in the color found in pt.foreground, which is put back at the end. Tabs are
// expanded here, so MyTabbedTextOut sees none. With lineEnd set, text[count] must be readable, and
// text[count + 1] too when text[count] is a carriage return.
bool qmTextCtrlCore::PaintPartialLineWithCodes(const wchar_t* text, long long count, PaintText& pt,
                                               const ScreenPart& part, bool lineEnd) const {
  const korThemes::Theme* theme = CurrentTheme();
  const Color glyph = theme ? theme->editor.spacesTabsLineEnds : Color(191, 191, 191);
  const Color runFg = pt.foreground;
  auto passed = [&] { return part.isDocMap && pt.rect && pt.x > pt.rect->x + pt.rect->width - 1; };

  if (!pt.showCodes) {
    MyTabbedTextOut(text, count, pt, part);
  } else {
    std::wstring cells;
    bool cellsAreGlyphs = false;
    long long consumed = 0;  // characters of the text behind `cells`
    long long total = 0;     // cells filled
    auto flush = [&] {
      if (cells.empty()) return;
      pt.foreground = cellsAreGlyphs ? glyph : runFg;
      // MyTabbedTextOut counts a character for every cell it is given, but a tab shown over 4
      // cells is one character of the text. The count is therefore set again from the characters
      // consumed.
      const int32_t done = pt.charsDone;
      MyTabbedTextOut(cells.data(), static_cast<long long>(cells.size()), pt, part);
      pt.charsDone = static_cast<int32_t>(done + consumed);
      cells.clear();
      consumed = 0;
    };
    const wchar_t spaceGlyph = part.spaceChar ? kVisibleSpaceAlt : kVisibleSpace;
    for (long long i = 0; i < count; ++i) {
      if (passed()) break;
      const wchar_t c = text[i];
      const bool isGlyph = c == sSpace || c == sTab;
      // pt.column moves only at a flush, so the cells still waiting are added: with pt.column at 4
      // and 3 cells waiting, a tab is measured from column 7.
      const long long column = pt.column + static_cast<long long>(cells.size());
      const long long n = c == sTab ? qmTabCells(column, tabStops) : 1;
      // Stopping here leaves charsDone short of the text, which LineToML turns into a line that is
      // not complete.
      if (total + n > kMaxCodeCells) break;
      // The waiting cells go out before the kind changes, since flush picks the color by the kind
      // they were gathered under.
      if (isGlyph != cellsAreGlyphs) {
        flush();
        cellsAreGlyphs = isGlyph;
      }
      if (c == sSpace) {
        cells.push_back(spaceGlyph);
      } else if (c == sTab) {
        // The glyph takes the tab's first cell and spaces the others, so the text after it stands
        // where it would without visible codes.
        cells.push_back(kVisibleTab);
        cells.append(static_cast<size_t>(n - 1), sSpace);
        pt.tabsExpanded = true;
      } else {
        cells.push_back(c);
      }
      total += n;
      ++consumed;
    }
    flush();
  }

  if (lineEnd && !passed()) {
    wchar_t mark = 0;
    if (text[count] == L'\n')
      mark = kRetCharUnix;
    else if (text[count] == L'\r')
      mark = text[count + 1] == L'\n' ? kRetCharDos : kRetCharMac;
    if (mark) {
      pt.foreground = glyph;
      // The mark takes a cell and its width but is no character of the line's content, so the
      // count is put back.
      const int32_t done = pt.charsDone;
      MyTabbedTextOut(&mark, 1, pt, part);
      pt.charsDone = done;
    }
  }
  pt.foreground = runFg;
  return true;
}

// Paints text[start .. start + count) piece by piece, each in the language its switch names. The
// pieces come from pt.ls, which the scan in LineToML has filled. paintFrom and paintTo are offsets
// in text, and a negative paintTo means up to the end.
bool qmTextCtrlCore::PaintPartialLineSyntax(const korThemes::Theme* theme, const wchar_t* text, long long start,
                                            long long count, PaintText& pt, const ScreenPart& part,
                                            long long paintFrom, long long paintTo) const {
  const qmWordFileStore& store = qmWordFiles();
  const long long end = start + count;
  auto paintPiece = [&](long long from, long long to) {
    if (to <= from) return;
    // The range is made relative to the piece. For a piece 10 .. 30 with paintFrom 15 and paintTo
    // 25, skip is 5 and stop is 15. A piece wholly before paintFrom gets skip and stop at its
    // length: it is passed over but not left out, so columns and counts go on.
    const long long skip = std::clamp<long long>(paintFrom - from, 0, to - from);
    const long long stop = paintTo < 0 ? to - from : std::clamp<long long>(paintTo - from, skip, to - from);
    if (store.IsSyntaxFileType(pt.syntaxType)) {
      PaintPartialLine(theme, text + from, 0, to - from, pt, part, skip, stop);
      return;
    }
    PaintPlainPart(text + from, skip, stop, pt, part);
  };
  if (!pt.ls.hasSwitches) {
    paintPiece(start, end);
    return true;
  }
  // The loop clears both marks at each switch; the values the line began with are put back after
  // it.
  const int32_t rowComment = pt.commentState;
  const uint32_t rowFlags = pt.stringFlags;
  long long from = start;
  for (int k = 0; k <= kMaxSwitches; ++k) {
    // The index is tested before the entry is read: the last round, at kMaxSwitches, has no entry
    // and takes the rest of the line.
    const bool last = k == kMaxSwitches || pt.ls.switches[k].position == kSwitchEnd;
    // Clamping to from .. end keeps the pieces in order and inside the line, whatever position a
    // switch holds.
    const long long to = last ? end : std::clamp<long long>(start + pt.ls.switches[k].position, from, end);
    paintPiece(from, to);
    if (last || to >= end) break;
    from = to;
    const long long lang = pt.ls.switches[k].language;
    if (lang != pt.syntaxType) {
      store.PreLoadCommentStruct(lang, pt.cs);
      pt.syntaxType = static_cast<int32_t>(lang);
    }
    // Switches stand only where no comment or string is open.
    pt.commentState = 0;
    pt.stringFlags = 0;
  }
  pt.commentState = rowComment;
  pt.stringFlags = rowFlags;
  return true;
}

// Paints one line, given without its terminator. On entry pt.ls is the state the line starts in,
// on return the state the next one starts in, so lines must be given in text order. goesOn says
// that the text continues a line begun earlier; column is where it then starts.
bool qmTextCtrlCore::LineToML(const wchar_t* text, long long count, PaintText& pt, const ScreenPart& part,
                              int32_t column, bool goesOn, long long paintFrom, long long paintTo) const {
  pt.x = 0;
  pt.column = column;
  pt.charsDone = 0;
  pt.tabsExpanded = false;
  pt.lineEndShown = false;
  pt.syntaxType = static_cast<int32_t>(fileType);
  const qmWordFileStore& store = qmWordFiles();
  if (store.IsSyntaxFileType(fileType)) {
    // The scan reads a copy of at most 20000 characters, closed by a 0, while painting below is
    // given the whole count.
    const long long n = std::min<long long>(std::max<long long>(count, 0), 20000);
    std::vector<wchar_t> buffer(text, text + n);
    buffer.push_back(0);
    // At a true line start, a line comment or continuation from the line before is over, and so is
    // an open string unless the language lets strings span lines. This comes before the marks and
    // the start state are copied, so scan and painting agree.
    if (!goesOn) {
      pt.ls.flags &= ~(kLineComment | kLineContinued);
      if (!(store.IsSyntaxFileType(pt.ls.language) && store.MultiLineStringEnabled(pt.ls.language)))
        pt.ls.flags &= ~kStringBits;
    }
    pt.commentState = pt.ls.blockComment;
    pt.stringFlags = static_cast<uint32_t>(pt.ls.flags);
    const LS start = pt.ls;
    // Advance the state over the line so that the next line starts where this one ends; the
    // comment record carries the nesting depths on to it.
    qmCommentStruct depths;
    store.PreLoadCommentStruct(start.language, depths);
    CheckLineSyntax(buffer.data(), pt.ls, n, &depths, tabStops, fileType);
    pt.ls.commentDepth = static_cast<int>(depths.commentDepth);
    pt.ls.altCommentDepth = static_cast<int>(depths.altCommentDepth);

    // The scan has already moved pt.ls to the line's end. Painting goes back to the language and
    // comment depths saved in start, and takes from pt.ls only the switches found in this line.
    pt.syntaxType = start.language;
    store.PreLoadCommentStruct(start.language, pt.cs);
    pt.cs.commentDepth = start.commentDepth;
    pt.cs.altCommentDepth = start.altCommentDepth;
    PaintPartialLineSyntax(CurrentTheme(), text, 0, count, pt, part, paintFrom, paintTo);
  } else if (paintFrom <= 0 && paintTo < 0) {  // the whole line, as every line but a print piece's
    if (pt.showCodes)
      PaintPartialLineWithCodes(text, count, pt, part, false);
    else
      MyTabbedTextOut(text, count, pt, part);
  } else {
    const long long skip = std::clamp<long long>(paintFrom, 0, std::max<long long>(count, 0));
    const long long stop = paintTo < 0 ? count : std::clamp<long long>(paintTo, skip, std::max<long long>(count, 0));
    PaintPlainPart(text, skip, stop, pt, part);
  }
  // Skipped characters count as done too: for a line of 100 characters with paintTo 60, the line
  // is complete once charsDone reaches 60.
  pt.lineComplete = pt.charsDone >= (paintTo < 0 ? count : std::min(count, paintTo));
  return true;
}

// Turns a block of text into one record stream, line by line. With open, a line cut between two
// calls is scanned as a whole: its start is held from the call before, and the caller may give its
// rest in open->ahead. False means empty text, which leaves pt untouched, or a failure, after
// which the stream is emptied and nothing stays held.
bool qmTextCtrlCore::TextToML(PaintText& pt, const wchar_t* text, long long count, const ScreenPart& part,
                              int32_t firstColumn, bool goesOn, PrintOpenLine* open) const {
  if (count <= 0) return false;
  pt.abort = false;
  if (!ClearRecords(pt)) return false;
  pt.lastFontStyle = 4;  // nothing written yet: the first style record is always written
  pt.lastFg.reset();
  pt.lastBg.reset();
  bool ok = FontOutML(0, pt) && ColorOutML(pt.foreground, pt.background, pt);
  pt.x = 0;
  // Only the syntax scan reads a line as a whole; other lines need their column alone.
  if (open && !qmWordFiles().IsSyntaxFileType(fileType)) {
    open->held = false;
    open->text.clear();
    open = nullptr;
  }
  const bool carried = open && goesOn && open->held;
  const bool endsInLine = text[count - 1] != L'\r' && text[count - 1] != L'\n';
  std::vector<wchar_t> whole;  // a line with its start held before or its rest after the text
  long long wholeLine = -1;    // where in the text the line `whole` holds starts
  long long lastLine = -1;     // where the last line painted starts in the text
  LS lastStart;                // and the line state there
  long long i = 0;
  while (ok && i < count) {
    long long j = i;
    if (text[i] == L'\r' || text[i] == L'\n') {
      while (j < count && (text[j] == L'\r' || text[j] == L'\n')) ++j;
      // A run of line ends goes out in one call, blank lines included, and leaves the syntax state
      // alone.
      ok = TextOutML(text + i, static_cast<int>(j - i), 0, 0, pt);
    } else {
      j = FirstOfWide(text, j, count, L'\r', L'\n', L'\n');
      lastLine = i;
      bool first = false, last = false;
      if (open) {
        first = i == 0 && carried;
        // The rest of the line is scanned with a line the text ends in when that line is held.
        last = j == count && endsInLine && !open->ahead.empty() && (i > 0 || !goesOn || carried) &&
               (first ? open->text.size() : 0) + static_cast<size_t>(j - i) <= PrintOpenLine::kMaxHeldLine;
        // The line is scanned again from its first character, so the state goes back to the one it
        // had there.
        if (first) pt.ls = open->start;
        // Taken before LineToML moves pt.ls on, as a held line has to be scanned again from this
        // state.
        lastStart = pt.ls;
      }
      if (first || last) {
        whole.clear();
        if (first) whole.assign(open->text.begin(), open->text.end());
        // from and to mark this text's own part: with 30 characters held, 50 in the text and 20
        // ahead, all 100 are scanned and 30 .. 80 is painted.
        const long long from = static_cast<long long>(whole.size());
        whole.insert(whole.end(), text + i, text + j);
        const long long to = static_cast<long long>(whole.size());
        if (last) whole.insert(whole.end(), open->ahead.begin(), open->ahead.end());
        wholeLine = i;
        // With the held start in front, the line begins at column 0 and the skipped part brings
        // the column up; firstColumn is used only when that start is not there.
        LineToML(whole.data(), static_cast<long long>(whole.size()), pt, part, first || i > 0 ? 0 : firstColumn,
                 !first && i == 0 && goesOn, from, to);
        // Drops the characters from ahead, which belong to the next text and would otherwise be
        // held and then come a second time.
        whole.resize(static_cast<size_t>(to));
      } else {
        LineToML(text + i, j - i, pt, part, i == 0 ? firstColumn : 0, i == 0 && goesOn);
      }
      ok = !pt.abort;
    }
    i = j;
  }
  if (!ok) {
    ClearRecords(pt);
    if (open) {
      open->held = false;
      open->text.clear();
      open->ahead.clear();
    }
    return false;
  }
  if (open) {
    // The line the text ends in, from its start: begun in this text, or held before.
    open->held = false;
    open->ahead.clear();
    // A line at offset 0 that goes on from earlier text can be held only if its start was held
    // too; otherwise its first characters are not known here.
    if (endsInLine && lastLine >= 0 && (lastLine > 0 || !goesOn || carried)) {
      const bool inWhole = wholeLine == lastLine;
      const size_t length = inWhole ? whole.size() : static_cast<size_t>(count - lastLine);
      // The same limit guards the use of ahead above, so a line scanned with its rest is also
      // held. The next call then resets pt.ls to the line's start instead of going on from a state
      // that already includes that rest.
      if (length <= PrintOpenLine::kMaxHeldLine) {
        if (inWhole)
          open->text.swap(whole);
        else
          open->text.assign(text + lastLine, text + count);
        open->start = lastStart;
        open->held = true;
      }
    }
    if (!open->held) open->text.clear();
  }
  return true;
}
