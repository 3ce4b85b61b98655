// The page arithmetic of a printed compare result: margins, rows per page, page count and which
// result rows (separators, matching rows, changed pairs, one-sided lines) land on a page.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

// Margins of a page in millimetres from its left and top edge: no printed part comes closer to
// the paper's edge than 5 mm (15 mm at the top, where the header goes).
struct twPrintMarginsMm {
  double left = 0, top = 0, right = 0, bottom = 0;
};
twPrintMarginsMm twPrintMargins(int leftMm, int topMm, int rightMm, int bottomMm, int paperWidthMm,
                                int paperHeightMm);

// Rows of text height `textHeight` that fit between `top` and `bottom`, keeping two for the
// header: (bottom - top) / (textHeight + 5) - 2.
int twPrintRowsPerPage(int top, int bottom, int textHeight);
// Pages for `rows` rows: rounded up; with no row fitting a page, rows / 10.
int twPrintPageCount(int64_t rows, int rowsPerPage);
// The printed result's row count: the difference lines of both files, the larger matching count
// and, when both kinds are shown, a separator around every block.
int64_t twPrintResultRowCount(int showMode, int64_t diff0, int64_t diff1, int64_t match0, int64_t match1,
                              int64_t blocks, bool haveResult);

// One printed row of the result.
struct twPrintRow {
  enum Kind { Separator = -1, Match = 0, Changed = 1, RightOnly = 2, LeftOnly = 3, Fillers = 4 };
  int kind = Separator;
  int64_t line = 0;     // 1-based line of the result tables (0 for a separator)
  bool second = false;  // the right-hand row of a changed pair
};

// The rows of page `page` (1-based) with `rowsPerPage` rows, walking the result's `lines`
// lines, each given by its types in the first and second table (0 match, 1 difference, 2-4
// difference filler, 5-7 match filler). Show mode 0 prints everything with "==========" rows
// around matching runs, 1 only differences, 2 only matching lines.
std::vector<twPrintRow> twPrintPageRows(int64_t lines, const std::function<void(int64_t, int&, int&)>& types,
                                        int showMode, int page, int rowsPerPage);

// The header's date, month/day/year without leading zeros ("3/5/2024").
wxString twPrintHeaderDate(int year, int month, int day);
