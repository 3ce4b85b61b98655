// The change states of the lines a screen part shows, refilled only when the marks or the
// shown lines changed.
#pragma once
#include <cstdint>
#include <vector>

enum LCI_STATE : int32_t {
  LCI_UNCHANGED = 0,
  LCI_CHANGED_UNSAVED = 1,
  LCI_CHANGED_SAVED = 2,
};

class LCIVisibleRange {
 public:
  void Clear() {
    changeCount = 0;
    firstLine = 0;
    states.clear();
  }
  // The state of a line when it lies in the filled range, else unchanged.
  LCI_STATE GetLCI(unsigned line) const {
    if (line < firstLine || line - firstLine >= states.size()) return LCI_UNCHANGED;
    return states[line - firstLine];
  }

  uint64_t changeCount = 0;
  uint32_t firstLine = 0;
  std::vector<LCI_STATE> states;
};
