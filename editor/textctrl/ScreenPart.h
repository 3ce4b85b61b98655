// One drawing area of a text control (the editing area or the document map): its font
// metrics, measured through the control's text measurer, its gutter and ruler numbers, its
// column markers and its rows. Fonts and overlay windows belong to the window half.
#pragma once
#include <vector>

#include "qmPaintRecords.h"
#include "qmTextMeasurer.h"

class qmTextCtrlCore;

class ScreenPart {
 public:
  ScreenPart(qmTextCtrlCore* owner, bool isDocMap)
      : textCtrl(owner), isDocMap(isDocMap), rulerShown(!isDocMap), showLineNumbers(!isDocMap),
        bookmarkOffset(isDocMap ? 7 : 18) {}

  // The map's font size: 3, 6 or 9 points.
  static int GetValidatedDocMapFontSize(int size) { return size <= 3 ? 3 : size <= 6 ? 6 : 9; }
  // Folding column width for a digit width: 9 below 9, 21 above 20, else made odd.
  static long long FoldingGutterAdjust(long long size) {
    return size < 9 ? 9 : size > 20 ? 21 : (size % 2 == 0 ? size + 1 : size);
  }

  // Row height from the setting "DisplayLineSpacing": 2 doubles the font height, 1 adds half
  // of it, any other value keeps it.
  void SetLineSpacing(int setting) {
    lineHeight = setting == 2 ? textHeight * 2 : setting == 1 ? textHeight * 3 / 2 : textHeight;
  }
  // The control's font is fixed-pitch when "i1i'.||[~]" and "WWWQMGMZDR" measure the same;
  // then ten characters measure pitchWidth, else ten average widths with their overhangs.
  void CheckFontPitch();
  // Line-number font metrics (measurer style kLineNumberStyle): digit width and folding
  // column width; ruler height from the ruler font (at least 15). Then the gutter width.
  void SetLineFontMetrics();
  void SetRulerMetrics();
  // Recomputes gutterWidth from the line-number switches and the control's line count;
  // true when it changed.
  bool SetLineNumWidth();
  void SetColumnMarkers(const long long columns[12], const bool enabled[12]);
  // The window x of every column marker line to draw, marker 0 first: none on the document
  // map, in hex mode, without a text area or with the markers off. With `noScroll` marker 0
  // stays where the unscrolled text has it and markers under or left of it are left out.
  std::vector<long long> ColumnMarkerXs(bool noScroll, bool hexMode) const;
  // visibleRows from the text-area height.
  void SetEditRect() { visibleRows = lineHeight > 0 ? textAreaHeight / lineHeight : 0; }
  // Marks `count` rows from the one showing display line `line` for layout.
  void MarkLines(long long line, long long count);

  // ---- Rows ----------------------------------------------------------------------------------
  // Shows display lines from `firstLine` on; rows of lines still shown keep their records.
  void UpdateVisibleLines(long long firstLine);
  // The last visible line when `firstLine` is the first.
  long long LastVisibleLineFrom(long long firstLine) const;
  void UpdateMarkedLines();
  // Forgets the last painted selection, caret line and brace highlight.
  void InitEC();
  // The rows whose selection, caret line or brace highlight changed since the last paint.
  void PaintSelectRange(long long& firstRow, long long& rowCount);
  // Invalidates rowCount rows from firstRow, or the whole area.
  void PaintScreen(long long firstRow, long long rowCount);
  // Lays out the out-of-date rows and invalidates what changed.
  void PaintLines(bool allRows, bool firstOfTwo);
  // What the row painter records after painting: the primary caret's selection, line and
  // the brace highlight.
  void RecordPainted();

  // Takes the area's metrics from the measurer (not owned; it must outlive the area's use):
  // row and text height, average and space width (at least 1), overhang, the width of the
  // ten-character sample, and the visible-space glyph.
  void SetMeasurer(const qmTextMeasurer* m);
  const qmTextMeasurer* Measurer() const { return measurer; }

  // Width of `count` cells: fixed-pitch by the pitch, else by the space or average width;
  // plus `overhangs` overhangs. And the mirror image (divisions truncate).
  long long WidthFromCount(long long count, bool useSpaceWidth, long long overhangs) const;
  long long CountFromWidth(long long width, bool useSpaceWidth, long long overhangs) const;

  // Width of a text in one of the styled fonts; 0 without a measurer.
  long long TextWidth(const wchar_t* text, size_t count, unsigned style) const {
    return measurer && count ? measurer->TextWidth(text, count, style) : 0;
  }

  qmTextCtrlCore* textCtrl;
  bool isDocMap;
  long long charWidth = 1;
  long long sampleWidth = 10;
  long long spaceWidth = 1;
  long long overhang = 0;
  long long pitchWidth = 1;
  long long pitchCount = 1;
  long long pitchRemainder = 0;
  long long lineHeight = 0;
  long long textHeight = 0;
  // Visible spaces are drawn as U+00AD instead of U+00B7 (chosen from the font's widths).
  bool spaceChar = false;

  bool rulerShown;
  bool showActiveLine = true;
  long long visibleRows = 0;
  long long rulerHeight = 0;
  long long scrollWidth = 0;
  bool showLineNumbers;
  bool showBookmarks = true;
  bool showChangeIndicator = true;
  bool showColumnMarkers = false;
  bool showFolding = false;
  long long gutterWidth = 0;
  long long digitWidth = 0;
  long long bookmarkOffset;
  long long foldingWidth = 0;
  int docMapFontSize = 0;
  std::vector<uint8_t> records;
  std::vector<mlLine> paintedRows;
  std::vector<mlLine> rows;
  int lastSelStart = 0;
  int lastSelEnd = 0;
  int lastColSelStartCol = -1;
  int lastColSelEndCol = -1;
  long long lastActiveLine = 0;
  int lastBrace1 = -1;
  int lastBrace2 = -1;
  bool laidOut = false;
  bool lineCacheCheck = true;
  long long firstVisibleLine = 0;
  long long lastVisibleLine = 0;
  long long hScroll = 0;
  bool markerShown[12] = {};
  long long markerColumn[12] = {};
  long long markerX[12] = {};
  // The text area's size in pixels (set by the window half's layout).
  long long textAreaWidth = 0;
  long long textAreaHeight = 0;
  // The text area's top-left corner in the window (editing area: 2 pixels right of the
  // gutter and below the ruler; document map: its text overlay's origin).
  long long textAreaLeft = 0;
  long long textAreaTop = 0;

 private:
  const qmTextMeasurer* measurer = nullptr;
};
