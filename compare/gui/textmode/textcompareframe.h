// An empty text compare frame control, creatable by name.
#pragma once
#include "twEmptyCompareFrame.h"

class TextCompareFrame : public twEmptyCompareFrame {
 public:
  TextCompareFrame() = default;

 private:
  wxDECLARE_DYNAMIC_CLASS(TextCompareFrame);
  wxDECLARE_EVENT_TABLE();
};
