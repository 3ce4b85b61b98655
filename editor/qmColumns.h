// Display columns of text: tab stops and the column ranges of comment rules.
#pragma once
#include <vector>

// Columns a tab at `column` fills: stop 0 is at column 0, each width of `tabStops` places
// the next stop and the last width repeats. An empty list or a width below 1 counts as 8.
long long qmTabCells(long long column, const std::vector<long long>& tabStops);

// Whether a zero-based column lies in one of five one-based inclusive ranges (from, to); a
// first pair (0, 0) allows every column.
bool ValidColumn(int column, const int ranges[10]);
