// Where an edit of the view lies, handed with the edit to the undo history so that the changed
// lines can be marked. The view fills the line and the position flags; the optional counts are
// worked out from the texts when the view leaves them unset.
#pragma once
#include <cstdint>

#include "LCIUndoInfo.h"

template <typename T>
struct qmxOptional {
  bool set = false;
  T value{};
  void Set(T v) {
    set = true;
    value = v;
  }
};

struct qmxLCITextPositionInfo {
  LCITextPositionInfo pos;
  int64_t line = 0;                        // 0-based line of the end of the replaced range
  qmxOptional<int32_t> oldReturns;         // line terminators in the old text
  qmxOptional<int32_t> newReturns;         // line terminators in the new text
  qmxOptional<bool> newIsLineTerminator;   // the new text is one terminator, the old one empty
  qmxOptional<bool> oldEndsWithTerminator;
  qmxOptional<bool> oldEmpty;
  qmxOptional<bool> newEmpty;
};
