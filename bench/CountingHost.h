// A find driver for benchmark programs that counts the lines the search sends, and with a
// listing file writes each found line as grep -n does ("NUMBER:TEXT").
#pragma once

#include <charconv>
#include <cstdint>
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
      // "NUMBER:", the text's UTF-8 (as the output window takes it) and the line end, gathered
      // into one block written a large piece at a time, as grep writes its output.
      char number[24];
      char* end = std::to_chars(number, number + sizeof number - 1, static_cast<long long>(line + 1)).ptr;
      *end++ = ':';
      block.insert(block.end(), number, end);
      AppendWideUtf8(text, block);
      block.push_back('\n');
      if (block.size() >= kBlock) WriteBlock();
    }
  }
  // Writes what the listing still holds; false when a write failed.
  bool FlushListing() {
    if (listing) WriteBlock();
    return ok;
  }
  // Counting alone reads no line text.
  bool WantsLineTexts() const override { return listing != nullptr; }
  bool FunctionListSwitch() const override { return false; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return results; }
  long long lines = 0;
  std::FILE* listing = nullptr;
  std::vector<FUNCTION_GROUP_RESULT> results;

 private:
  static constexpr size_t kBlock = size_t(1) << 16;
  void WriteBlock() {
    ok = ok && std::fwrite(block.data(), 1, block.size(), listing) == block.size();
    block.clear();
  }
  std::vector<uint8_t> block;
  bool ok = true;
};
