#include "twPrintLayout.h"

#include <algorithm>

twPrintMarginsMm twPrintMargins(int leftMm, int topMm, int rightMm, int bottomMm, int paperWidthMm,
                                int paperHeightMm) {
  twPrintMarginsMm m;
  m.left = std::max(leftMm, 5);
  m.top = std::max(topMm, 15);
  m.right = std::min(paperWidthMm - 5, paperWidthMm - rightMm);
  m.bottom = std::min(paperHeightMm - 5, paperHeightMm - bottomMm);
  return m;
}

int twPrintRowsPerPage(int top, int bottom, int textHeight) { return (bottom - top) / (textHeight + 5) - 2; }

int twPrintPageCount(int64_t rows, int rowsPerPage) {
  if (rows <= 0) return 0;
  if (rowsPerPage <= 0) return static_cast<int>(rows / 10);
  return static_cast<int>((rows + rowsPerPage - 1) / rowsPerPage);
}

int64_t twPrintResultRowCount(int showMode, int64_t diff0, int64_t diff1, int64_t match0, int64_t match1,
                              int64_t blocks, bool haveResult) {
  const bool matches = showMode == 0 || showMode == 2;
  const bool diffs = showMode == 0 || showMode == 1;
  int64_t rows = 0;
  if (diffs) rows += diff0 + diff1;
  if (matches) rows += std::max(match0, match1);
  if (matches && diffs && haveResult) rows += 2 * blocks + 1;
  return rows;
}

std::vector<twPrintRow> twPrintPageRows(int64_t lines, const std::function<void(int64_t, int&, int&)>& types,
                                        int showMode, int page, int rowsPerPage) {
  std::vector<twPrintRow> out;
  if (rowsPerPage <= 0 || page < 1) return out;
  const int64_t first = static_cast<int64_t>(page - 1) * rowsPerPage + 1;
  const int64_t end = first + rowsPerPage;
  int64_t j = 1;
  bool inMatch = false;
  const auto row = [&](int kind, int64_t line, bool second) {
    if (j >= first && j < end) out.push_back(twPrintRow{kind, line, second});
    ++j;
  };
  for (int64_t n = 1; n <= lines && j < end; ++n) {
    int a = 0, b = 0;
    types(n, a, b);
    const bool aDiff = a >= 1 && a <= 4, bDiff = b >= 1 && b <= 4;
    if (!aDiff && !bDiff) {
      if (showMode == 1) continue;
      if (showMode == 0 && !inMatch) row(twPrintRow::Separator, 0, false);
      inMatch = true;
      row(twPrintRow::Match, n, false);
      continue;
    }
    if (showMode == 2) continue;
    int kind;
    if (a == 1 && b == 1) kind = twPrintRow::Changed;
    else if (a >= 2 && a <= 4 && b == 1) kind = twPrintRow::RightOnly;
    else if (a == 1 && b >= 2 && b <= 4) kind = twPrintRow::LeftOnly;
    else if (a >= 2 && a <= 4 && b >= 2 && b <= 4) kind = twPrintRow::Fillers;
    else continue;
    if (showMode == 0 && inMatch) row(twPrintRow::Separator, 0, false);
    inMatch = false;
    row(kind, n, false);
    if (kind == twPrintRow::Changed) row(kind, n, true);
  }
  if (showMode == 0 && inMatch && j < end) row(twPrintRow::Separator, 0, false);
  return out;
}

wxString twPrintHeaderDate(int year, int month, int day) { return wxString::Format("%d/%d/%d", month, day, year); }
