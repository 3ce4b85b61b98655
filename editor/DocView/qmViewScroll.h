// The vertical scroll bar of a pane stands for the whole file on a fixed scale of 1000, in one
// of three measures (display lines of a segment holding the whole file, file lines, file bytes);
// and the caret status text of a pane.
#pragma once

#include <string>

struct qmScrollBarPos {
  long long position = 0;
  long long thumb = 999;
};

// The bar for a window showing measure units top..bottom of total, whose first visible line is
// scroll line `pos` of `count` in its segment, with `page` lines per page.
qmScrollBarPos qmScrollScale(double top, double bottom, double total, long long pos, long long count, long long page);

// The scroll line a thumb at `position` (of a bar with `thumb`) stands for among `count` lines.
long long qmScrollThumbLine(long long position, long long thumb, long long count);

// The fraction of the scale a thumb at `position` stands for.
double qmScrollThumbFraction(long long position, long long thumb);

// "Ln 1, Col 1" from 0-based line and column; in hex mode "Pos: 1aH, 26" from the caret's file
// position.
std::wstring qmCaretStatusText(bool hexMode, long long caretPos, long long line, long long column);
