// The sizes of a text session's layout, without windows: the bounds a forced rebuild gives the
// frames and their path bars, the sizes of a maximised or restored frame, the split after a drag
// of the relation strip, the strip's thickness and the frame proportions of a layout switch.
#pragma once

// A minimum and a maximum size; -1 leaves a dimension free.
struct twSizeBounds {
  int minWidth = -1;
  int minHeight = -1;
  int maxWidth = -1;
  int maxHeight = -1;
  bool operator==(const twSizeBounds& o) const {
    return minWidth == o.minWidth && minHeight == o.minHeight && maxWidth == o.maxWidth && maxHeight == o.maxHeight;
  }
};

// The share of the client extent a frame may not go below: 5 % in a three-way session, else 1 %.
double twLayoutLowShare(bool threeWay);
// The share a frame may not go beyond: 90 %.
constexpr double kTwLayoutHighShare = 0.9;

// Bounds of a side frame in a client area of width x height.
twSizeBounds twFrameBounds(int width, int height, bool threeWay);
// Bounds of a frame's path bar of height `barHeight`; a bar lower than 24 pixels is left free
// (all -1).
twSizeBounds twPathBarBounds(int width, int barHeight, bool threeWay);

// The sizes MaximizeFrame gives: along the layout axis, the target frame's and each other
// frame's extent, and in the vertical layout the widths of their path bars.
struct twMaximizeSizes {
  int target = 0;
  int other = 0;
  int targetBar = 0;
  int otherBar = 0;
};
// `splitter` is the relation strip's allowance (scaled 34 with relation lines, else 15) and
// `barHeight` the target's path bar height; both count twice in a three-way session. With
// `restore` every frame gets an equal share (0.5 two-way, 0.3 three-way), else the target 0.7
// and each other 0.3 (two-way) or 0.15 (three-way).
twMaximizeSizes twMaximizeFrameSizes(int width, int height, bool vertical, bool threeWay, bool restore,
                                     int splitter, int barHeight);

// The extents of the frames before and after the relation strip once the split follows the
// mouse: d = mouse - (strip position + strip extent / 2); each frame moves by d, capped at
// trunc(E * 0.9) and then raised to trunc(E * low share). All along the layout axis.
struct twSplitExtents {
  int before = 0;
  int after = 0;
};
twSplitExtents twMoveSplit(int clientExtent, int mouse, int stripPosition, int stripExtent, int beforeExtent,
                           int afterExtent, bool threeWay);

// The relation strip's thickness for the orientation, given the scaled 30 and 11.
int twRelPaneThickness(bool vertical, bool relationLines, int scaled30, int scaled11);

// The proportions and cleared maximise flags of a layout switch (ViewVertical/ViewHorizontal).
struct twLayoutSwitch {
  int proportion[3] = {1, 1, 1};
  bool clearFlag[3] = {false, false, false};
  bool force = false;
};
// `maximised` false clears every flag; true forces the rebuild and gives `side` (1, 2, or 3 in
// a three-way session) proportion 10, clearing the other sides' flags; any other side clears
// all three and keeps the proportions at 1.
twLayoutSwitch twLayoutSwitchFor(bool maximised, int side, bool threeWay, bool force);
