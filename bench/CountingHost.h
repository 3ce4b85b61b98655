// A find driver for benchmark programs that counts the lines the search sends, and with a
// listing file writes each found line as grep -n does ("NUMBER:TEXT").
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "WideUtf8.h"
#include "qmFindScan.h"

class CountingHost : public qmFileScanHost {
 public:
  bool CheckAbort() override { return false; }
  std::vector<wxString> ExtOut(qmExtOutKind, int, const wxString&, const wxString&, const wxString&,
                               int64_t, int64_t) override {
    return {};
  }
  void SendLine(const wxString&, const wxString& text, int64_t line, int, int64_t, uint32_t) override {
    ++lines;
    if (listing && line >= 0) {  // numbered from 0
      WideToUtf8(text, utf8);  // as the output window takes it
      // "NUMBER:" from its digits, then the text and the line end, in one write.
      char number[24];
      char* end = std::to_chars(number, number + sizeof number, static_cast<long long>(line + 1)).ptr;
      *end++ = ':';
      record.assign(number, end);
      record += utf8;
      record += '\n';
      std::fwrite(record.data(), 1, record.size(), listing);
    }
  }
  bool FunctionListSwitch() const override { return false; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return results; }
  long long lines = 0;
  std::FILE* listing = nullptr;
  std::string utf8, record;
  std::vector<FUNCTION_GROUP_RESULT> results;
};
