// What an edit in one pane needs to tell the document's other panes afterwards: the changed
// byte range, the pane it is made in and the panes whose segments the range crosses (those
// reload from the file after the edit). Filled before the edit, used once after it.
#pragma once

#include <list>

#include "qmViewPaneLocation.h"

struct ReplacePrepare {
  long long low = 0;   // smaller file position of the changed range
  long long high = 0;  // larger file position of the changed range
  qmViewPaneLocation location;
  std::list<qmViewPaneLocation> crossingPanes;
};
