// File tab rules: style word and sort order.
#include "qmFileTabs.h"

#include <algorithm>
#include <numeric>

long qmFileTabsStyle(int rowState, int orientation) {
  const long common = qmTABS_SPLIT | qmTABS_MOVE | qmTABS_CLOSE_ON_ALL_TABS | qmTABS_MIDDLE_CLICK_CLOSE | qmTABS_RESERVED;
  long style = 0;
  switch (rowState) {
    case 2:
      style = common | qmTABS_MULTIPLE_LINES;
      break;
    case 1:
      style = common | qmTABS_EXTERNAL_MOVE | qmTABS_SCROLL_BUTTONS | qmTABS_WINDOWLIST_BUTTON;
      break;
    default:
      style = common | qmTABS_SCROLL_BUTTONS;
      break;
  }
  return style | (orientation == 1 ? qmTABS_BOTTOM : qmTABS_TOP);
}

std::vector<size_t> qmSortedTabOrder(const std::vector<wxString>& titles) {
  std::vector<size_t> order(titles.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return titles[a].CmpNoCase(titles[b]) < 0; });
  return order;
}
