// The text that records how a notebook is split into tab strips: one record per strip with
// its size (percentages of the notebook), pane state and dock place, active tab and pages.
//   (w%,h%,state,dir,layer,row,pos,prop,active,(page,page,...)),(...)
// Pages are positions in the notebook's page list when the text was written.
#pragma once
#include <wx/string.h>

#include <vector>

namespace kor {

// Returns the text from `position` up to the first of `delimiters` at or after it, stores
// that delimiter and moves `position` just past it. Without one: the rest of the text,
// delimiter 0 and position wxString::npos (callers stop there).
wxString DecodePerspective(const wxString& text, const wxString& delimiters, size_t& position,
                           wchar_t& delimiter);

struct NotebookPerspectiveRecord {
  int bestWidth = 0;   // pixels, from the percentage and the notebook's client size
  int bestHeight = 0;
  unsigned int state = 0;
  int direction = 0;   // 1 top, 2 right, 3 bottom, 4 left, 5 centre
  int layer = 0;
  int row = 0;
  int position = 0;
  int proportion = 0;
  int active = 0;      // index of the active tab in the record's strip; out of range is clamped
  std::vector<int> pages;  // page positions, each in range and in no earlier record but the first
};

// Reads a whole text. False, with `records` empty, on any syntax error, on a dock place no
// strip can take (a direction outside 1..5, a negative layer, row or position) and on a record
// left without pages (indices beyond pageCount and repeated ones are dropped). Text after the
// last record that holds no delimiter is ignored.
bool ParseNotebookPerspective(const wxString& text, int clientWidth, int clientHeight,
                              size_t pageCount, std::vector<NotebookPerspectiveRecord>& records);

// One record as the saver writes it: (w%,h%,state,dir,layer,row,pos,prop,active,(pages)).
wxString FormatNotebookPerspectiveRecord(int widthPercent, int heightPercent, unsigned int state,
                                         int direction, int layer, int row, int position,
                                         int proportion, int active, const std::vector<int>& pages);

}  // namespace kor
