// A find driver for benchmark programs that only counts the lines the search sends.
#pragma once

#include <vector>

#include "qmFindScan.h"

class CountingHost : public qmFileScanHost {
 public:
  bool CheckAbort() override { return false; }
  std::vector<wxString> ExtOut(qmExtOutKind, int, const wxString&, const wxString&, const wxString&,
                               int64_t, int64_t) override {
    return {};
  }
  void SendLine(const wxString&, const wxString&, int64_t, int, int64_t, uint32_t) override { ++lines; }
  bool FunctionListSwitch() const override { return false; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return results; }
  long long lines = 0;
  std::vector<FUNCTION_GROUP_RESULT> results;
};
