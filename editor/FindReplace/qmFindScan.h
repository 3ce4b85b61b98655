// File scanning of find in files, list lines and function-group finds: one pass over an opened
// file (or an in-memory copy of the text) in blocks, plain text or the legacy and Unix
// expressions, reporting through the driver's output lines. 8-bit text is scanned as bytes,
// UTF-16 and UTF-32 text as decoded characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "PlainTable.h"
#include "qmFile.h"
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
  // Sends found line `number` of `path`, its text `line`, as the lines ExtOut makes of it in
  // the format of `variant`, each by SendLine. A host may override it to make the records
  // without the lines in between; what it sends stays the same.
  virtual void SendFoundLine(int variant, const wxString& path, const wxString& findText, const wxString& line,
                             int64_t number, int column, int64_t offset, uint32_t type) {
    for (const wxString& l : ExtOut(qmOUT_FOUND_LINE, variant, path, findText, line, number, 0))
      SendLine(path, l, number, column, offset, type);
  }
  // Whether the texts of listed lines are read: a host that only counts the lines it is sent
  // says no, and may then be sent them empty.
  virtual bool WantsLineTexts() const { return true; }
  // A file left unsearched because its UTF-8 copy for the Perl finder could not be written in
  // the temporary folder `folder` (`error` the system's error number): said in the output as a
  // file that cannot be read is, with the cause, on a line of `type` plus 2. Says nothing here.
  virtual void CopyNotWritten(const wxString& path, const wxString& folder, int error, uint32_t type) {
    (void)path, (void)folder, (void)error, (void)type;
  }
  // Set while the function-group find collects records into the request.
  virtual bool FunctionListSwitch() const = 0;
  // The group of the plain function list's records, asked once a scan. This one looks it up in
  // the translations: main thread.
  virtual wxString PlainFunctionGroup() const;
  virtual std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() = 0;
};

// The scan's window of 8-bit data: it grows at its end by room that a read fills, not first
// cleared for the read to overwrite, and drops the bytes before a point.
using qmScanBytes = qmPlainTable<char>;

// The bytes scanned: an opened file or the driver's in-memory text.
class qmScanSource {
 public:
  virtual ~qmScanSource() = default;
  virtual bool Seek(int64_t position) = 0;
  // Bytes read, 0 at the end, -1 on failure.
  virtual int64_t Read(char* buffer, int64_t count) = 0;
  // Read into the end of `window`, which grows by the bytes read (by none on failure). A source
  // that holds its bytes in memory appends them.
  virtual int64_t AppendTo(qmScanBytes& window, int64_t count);
  // How many bytes the next read should ask for when the source knows better than a whole
  // block (bytes it holds already read, or the little a file that seems to end there may
  // still hold); 0 when it does not. Text in memory gives the bytes it has left, 0 at its end.
  // The scan's window grows by what a read asks for.
  virtual int64_t NextReadSize() const { return 0; }
  virtual bool IsMemory() const { return false; }
  // The opened file behind the source; none for memory text.
  virtual qmFile* File() { return nullptr; }
};

// An opened file read from its current position.
class qmFileScanSource : public qmScanSource {
 public:
  explicit qmFileScanSource(qmFile& f) : file(f) {}
  bool Seek(int64_t position) override { return file.Seek(position) == position; }
  int64_t Read(char* buffer, int64_t count) override { return file.Read(buffer, size_t(count)); }
  qmFile* File() override { return &file; }

 private:
  qmFile& file;
};

// The driver's in-memory text; the scan covers [start, end) of it.
class qmMemoryScanSource : public qmScanSource {
 public:
  explicit qmMemoryScanSource(const std::string& text) : text_(text) {}
  bool Seek(int64_t position) override;
  int64_t Read(char* buffer, int64_t count) override;
  int64_t AppendTo(qmScanBytes& window, int64_t count) override;
  // The bytes left from the position: a scan's window grows by no more than the text holds.
  int64_t NextReadSize() const override { return int64_t(text_.size()) - position_; }
  bool IsMemory() const override { return true; }

 private:
  const std::string& text_;
  int64_t position_ = 0;
};

// Decoded UTF-16 or UTF-32 text: an opened file or the driver's wide text.
class qmWideScanSource {
 public:
  virtual ~qmWideScanSource() = default;
  // Reads the characters of about `count` bytes from `start`, which moves forward to a character
  // boundary. `end` becomes the position after the last byte read; `positions` holds each
  // character's byte position. False on failure; no characters at the end of the data.
  virtual bool Read(std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t count,
                    int64_t& start, int64_t& end) = 0;
  // Bytes of one code unit: 2 for UTF-16, 4 for UTF-32.
  virtual int UnitSize() const = 0;
  virtual bool IsMemory() const { return false; }
  // The file read, when the text is one.
  virtual qmFile* File() { return nullptr; }
};

// An opened file read through its wide-text reader.
class qmFileWideScanSource : public qmWideScanSource {
 public:
  explicit qmFileWideScanSource(qmFile& file) : file_(file) {}
  bool Read(std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t count, int64_t& start,
            int64_t& end) override;
  int UnitSize() const override;
  qmFile* File() override { return &file_; }

 private:
  qmFile& file_;
  std::vector<int> offsets_;
};

// The driver's wide copy of a UTF-16 or UTF-32 document: character i stands at byte i times
// the unit size. The scan covers [start, end) of it.
class qmMemoryWideScanSource : public qmWideScanSource {
 public:
  qmMemoryWideScanSource(const std::wstring& text, qmFileEncoding encoding);
  bool Read(std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t count, int64_t& start,
            int64_t& end) override;
  int UnitSize() const override { return unit_; }
  bool IsMemory() const override { return true; }
  const std::wstring& Text() const { return text_; }

 private:
  const std::wstring& text_;
  int unit_;
};

// Output type bases and kinds of the lines a scan sends.
enum : uint32_t { qmOUTTYPE_WINDOW = 0x1000, qmOUTTYPE_EDIT = 0x800, qmOUTTYPE_LIST_LINES = 0x202 };

// Scans 8-bit text (every encoding but UTF-16 and UTF-32) from `start` to `end` (inclusive for a
// file; exclusive for memory, where the last line is still reported; the largest value means the
// end of the data). Returns the number of matches found. Perl-dialect requests over a file go to
// the Perl finder, which reads the whole file itself.
int64_t FileScan(qmFileScanHost& host, qmScanSource& source, int64_t start, int64_t end,
                 const wxString& path, FINDSTRUCT& request);
// The same over UTF-16 or UTF-32 text, one character at a time; positions stay byte positions.
// Perl-dialect requests go to the Perl finder over a UTF-8 copy of the text. Returns -1 when the working copy of in-memory text cannot be made.
int64_t FileScanUnicode(qmFileScanHost& host, qmWideScanSource& source, int64_t start, int64_t end,
                        const wxString& path, FINDSTRUCT& request);
