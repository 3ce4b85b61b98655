// The file tabs' pure rules: the notebook style word the two tab settings give, and the order
// in which the tabs are sorted by their titles.
#pragma once
#include <wx/string.h>

#include <vector>

// Style bits of our docking notebook (the toolkit's values and our multi-row bit).
constexpr long qmTABS_TOP = 0x1;
constexpr long qmTABS_BOTTOM = 0x8;
constexpr long qmTABS_SPLIT = 0x10;
constexpr long qmTABS_MOVE = 0x20;
constexpr long qmTABS_EXTERNAL_MOVE = 0x40;
constexpr long qmTABS_SCROLL_BUTTONS = 0x100;
constexpr long qmTABS_WINDOWLIST_BUTTON = 0x200;
constexpr long qmTABS_CLOSE_ON_ALL_TABS = 0x1000;
constexpr long qmTABS_MIDDLE_CLICK_CLOSE = 0x2000;
constexpr long qmTABS_MULTIPLE_LINES = 0x4000;
constexpr long qmTABS_RESERVED = 0x8000;  // carried in every word, no effect on the notebook

// "FileTabsRowState": 2 several rows, 1 one row with the drop-down file list, anything else one
// scrollable row; "FileTabsOrientation" 1 puts the tabs at the bottom, anything else at the top.
long qmFileTabsStyle(int rowState, int orientation);

// The indices of `titles` in ascending order compared without regard to case; titles that compare
// equal keep their relative order, so sorting an already sorted row changes nothing.
std::vector<size_t> qmSortedTabOrder(const std::vector<wxString>& titles);
