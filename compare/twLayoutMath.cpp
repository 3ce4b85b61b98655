// The sizes of a text session's layout.
#include "twLayoutMath.h"

#include <algorithm>

namespace {
// Drops the fraction, so computed shares never round up past the space they divide.
int Trunc(double v) { return static_cast<int>(v); }
}  // namespace

double twLayoutLowShare(bool threeWay) { return threeWay ? 0.05 : 0.01; }

twSizeBounds twFrameBounds(int width, int height, bool threeWay) {
  const double f = twLayoutLowShare(threeWay);
  return {Trunc(width * f), Trunc(height * f), Trunc(width * kTwLayoutHighShare),
          Trunc(height * kTwLayoutHighShare)};
}

twSizeBounds twPathBarBounds(int width, int barHeight, bool threeWay) {
  // A bar lower than 24 gets default-constructed bounds instead of shares of the width.
  if (barHeight < 24) return {};
  const double f = twLayoutLowShare(threeWay);
  return {Trunc(width * f), barHeight, Trunc(width * kTwLayoutHighShare), barHeight};
}

twMaximizeSizes twMaximizeFrameSizes(int width, int height, bool vertical, bool threeWay, bool restore,
                                     int splitter, int barHeight) {
  const int s = threeWay ? 2 * splitter : splitter;
  const int t = threeWay ? 2 * barHeight : barHeight;
  const double target = restore ? (threeWay ? 0.3 : 0.5) : 0.7;
  // When maximising, the shares add up to the whole: 0.7 + 0.3 for two panes, 0.7 + 2 * 0.15 for
  // three. Restoring three panes gives 0.3 each, leaving a tenth unassigned.
  const double other = restore ? (threeWay ? 0.3 : 0.5) : (threeWay ? 0.15 : 0.3);
  twMaximizeSizes out;
  // Side by side, only the splitters take width; stacked panes also give up the height of their
  // path bars.
  const int available = vertical ? width - s : height - s - t;
  out.target = Trunc(target * available);
  out.other = Trunc(other * available);
  if (vertical) {
    const int bars = width - t;
    out.targetBar = Trunc(target * bars - 10);
    out.otherBar = Trunc(other * bars);
  }
  return out;
}

twSplitExtents twMoveSplit(int clientExtent, int mouse, int stripPosition, int stripExtent, int beforeExtent,
                           int afterExtent, bool threeWay) {
  // Distance of the mouse from the middle of the strip. With the strip at 295, 10 wide, and the
  // mouse at 310, it is 10: the pane before grows by 10 and the one after shrinks by 10, each then
  // clamped on its own.
  const int d = mouse - (stripPosition + stripExtent / 2);
  const int lo = Trunc(clientExtent * twLayoutLowShare(threeWay));
  const int hi = Trunc(clientExtent * kTwLayoutHighShare);
  auto clamp = [lo, hi](int v) { return std::max(std::min(v, hi), lo); };
  return {clamp(beforeExtent + d), clamp(afterExtent - d)};
}

int twRelPaneThickness(bool vertical, bool relationLines, int scaled30, int scaled11) {
  return vertical && relationLines ? scaled30 : scaled11;
}

twLayoutSwitch twLayoutSwitchFor(bool maximised, int side, bool threeWay, bool force) {
  twLayoutSwitch out;
  out.force = force;
  if (!maximised) {
    out.clearFlag[0] = out.clearFlag[1] = out.clearFlag[2] = true;
    return out;
  }
  // A maximised layout is forced whatever the caller passed.
  out.force = true;
  if (side == 1 || side == 2 || (side == 3 && threeWay)) {
    // Only the maximised side keeps its flag: side 2 clears flags 0 and 2 and sets proportion[1]
    // to 10. A side that does not exist, such as 3 in a two-way session, clears all three and
    // leaves the proportions at their defaults.
    for (int i = 0; i < 3; ++i) out.clearFlag[i] = i != side - 1;
    out.proportion[side - 1] = 10;
  } else {
    out.clearFlag[0] = out.clearFlag[1] = out.clearFlag[2] = true;
  }
  return out;
}
