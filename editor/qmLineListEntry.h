// One row of the editor's line lists (the lines containing a find string, the function list, the
// tag look-up results): the file, the line's text and number, and what the producer passes along.
// The rows' cell texts and their two orders are kept here, apart from any window.
#pragma once
#include <wx/clntdata.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

struct LINELIST_ENTRY : wxClientData {
  wxString path;          // the file that holds the line
  wxString text;          // the line's text as the producer sent it
  int64_t line = 0;       // 0-based in the found-lines list
  int64_t position = 0;   // passed on to an open-file request
  int32_t reserved = 0;
  wxString extra;         // a tag list's locating text

  LINELIST_ENTRY() = default;
  LINELIST_ENTRY(const LINELIST_ENTRY&) = default;
  LINELIST_ENTRY& operator=(const LINELIST_ENTRY&) = default;
};

bool LINELIST_line_less(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b);
bool LINELIST_line_more(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b);
// Texts compared character code by character code: upper case before lower case.
bool LINELIST_function_less(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b);
bool LINELIST_function_more(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b);

// The text of a cell: with line numbers, column 0 is the line + 1 and column 1 the text; without,
// column 0 is the text. Rows past the entries and other columns are empty.
wxString qmLineListCellText(const std::vector<LINELIST_ENTRY>& entries, long row, long column, bool showLineNumbers);

enum class qmLineListOrder { none, byLine, byText };
// Sorts the entries by line or text, ascending or descending; none leaves them as they are.
void qmSortLineList(std::vector<LINELIST_ENTRY>& entries, qmLineListOrder order, bool ascending);

// Adds a found line to entries filled in ascending line order: false (nothing added) when the
// line is listed already, as with several matches on one line.
bool qmAddFoundLine(std::vector<LINELIST_ENTRY>& entries, const LINELIST_ENTRY& entry);

// The text "Copy" puts on the clipboard: every entry's text followed by "\n", in list order.
wxString qmLineListCopyText(const std::vector<LINELIST_ENTRY>& entries, size_t rows);
