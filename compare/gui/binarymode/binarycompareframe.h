// An empty binary compare frame control, creatable by name.
#pragma once
#include "twEmptyCompareFrame.h"

class BinaryCompareFrame : public twEmptyCompareFrame {
 public:
  BinaryCompareFrame() = default;

 private:
  wxDECLARE_DYNAMIC_CLASS(BinaryCompareFrame);
  wxDECLARE_EVENT_TABLE();
};
