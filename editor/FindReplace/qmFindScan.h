// File scanning of find in files, list lines and function-group finds: one pass over an opened
// file (or an in-memory copy of the text) in blocks, plain text or the legacy and Unix
// expressions, reporting through the driver's output lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "qmFindTypes.h"

// Kinds of the output lines the driver's ExtOut makes.
enum qmExtOutKind { qmOUT_HEADER = 0, qmOUT_FOUND_LINE = 1, qmOUT_SUMMARY = 2 };

// What a scan needs of the find and replace driver.
class qmFileScanHost {
 public:
  virtual ~qmFileScanHost() = default;
  virtual bool CheckAbort() = 0;
  // The formatted output lines for one event (header, found line or summary).
  virtual std::vector<wxString> ExtOut(qmExtOutKind kind, int variant, const wxString& path,
                                       const wxString& findText, const wxString& line, int64_t number,
                                       int64_t count) = 0;
  virtual void SendLine(const wxString& file, const wxString& text, int64_t line, int column,
                        int64_t offset, uint32_t type) = 0;
  // Set while the function-group find collects records into the request.
  virtual bool FunctionListSwitch() const = 0;
  virtual std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() = 0;
};

// The bytes scanned: an opened file or the driver's in-memory text.
class qmScanSource {
 public:
  virtual ~qmScanSource() = default;
  virtual bool Seek(int64_t position) = 0;
  // Bytes read, 0 at the end, -1 on failure.
  virtual int64_t Read(char* buffer, int64_t count) = 0;
  virtual bool IsMemory() const { return false; }
};

class qmMemoryScanSource : public qmScanSource {
 public:
  explicit qmMemoryScanSource(const std::string& text) : text_(text) {}
  bool Seek(int64_t position) override;
  int64_t Read(char* buffer, int64_t count) override;
  bool IsMemory() const override { return true; }

 private:
  const std::string& text_;
  int64_t position_ = 0;
};

// Output type bases and kinds of the lines a scan sends.
enum : uint32_t { qmOUTTYPE_WINDOW = 0x1000, qmOUTTYPE_EDIT = 0x800, qmOUTTYPE_LIST_LINES = 0x202 };

// Scans 8-bit text (every encoding but UTF-16 and UTF-32) from `start` to `end` (inclusive; the
// largest value means the end of the data). Returns the number of matches found.
int64_t FileScan(qmFileScanHost& host, qmScanSource& source, int64_t start, int64_t end,
                 const wxString& path, FINDSTRUCT& request);
