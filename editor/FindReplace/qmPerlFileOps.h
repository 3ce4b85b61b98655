// The Perl finder over whole files on disk: the file scanner's hand-off for finds in files and
// list lines, and replace in one file through a temporary copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "qmFindTypes.h"

class qmFile;
class qmFileScanHost;

// Wide text read a block at a time for a UTF-8 copy: each character (a code point) with its
// position in the text.
class qmWideBlocks {
 public:
  virtual ~qmWideBlocks() = default;
  // Where the copy begins (after a byte-order mark) and the position after the text.
  virtual int64_t Start() const = 0;
  virtual int64_t End() const = 0;
  // The characters of a block from `start`, which moves to a character boundary, each with its
  // position; `end` the position after them. No characters at the end of the text.
  virtual bool Read(int64_t& start, std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t& end) = 0;
  // The index of the character at `position`, `read` characters into the copy, as the text's
  // own scanner counts characters (which gives the columns of found lines).
  virtual int64_t Index(int64_t position, int64_t read) const {
    (void)position;
    return read;
  }
};

// Wide text in memory, one code unit of `unit` bytes (2 or 4) a character of `text` (unit i at
// byte i times the unit size), from byte `start` up to byte `end`: a pair of UTF-16 surrogates is read as one
// character at the first one's position, a unit that is no character as U+FFFD. A byte-order
// mark at the text's start is left out.
class qmMemoryWideBlocks : public qmWideBlocks {
 public:
  qmMemoryWideBlocks(const std::wstring& text, int unit, int64_t start, int64_t end);
  int64_t Start() const override { return start_ * unit_; }
  int64_t End() const override { return end_ * unit_; }
  bool Read(int64_t& start, std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t& end) override;
  // Code units, as the scanner of wide text in memory counts.
  int64_t Index(int64_t position, int64_t) const override { return position / unit_; }

 private:
  const std::wstring& text_;
  int unit_;
  int64_t start_ = 0, end_ = 0;  // in units
};

// A UTF-8 copy of wide text in the system's temporary folder, made a block at a time, for the
// Perl finder, which reads 8-bit text. It knows where each block of the copy came from, and maps
// positions between the copy and the text by reading that block again (once for the lines of
// a block).
class qmWideTextCopy {
 public:
  // `aborted`, when given, is asked before each block: a search stopped by the user does not
  // wait for the copy of a large text.
  explicit qmWideTextCopy(qmWideBlocks& blocks, std::function<bool()> aborted = {})
      : blocks_(blocks), aborted_(std::move(aborted)) {}
  ~qmWideTextCopy();
  qmWideTextCopy(const qmWideTextCopy&) = delete;
  qmWideTextCopy& operator=(const qmWideTextCopy&) = delete;

  // Makes the copy; false (logged) when the text cannot be read or the copy not written
  // (Error() then gives the system's error number, 0 for none) or the user stopped. With
  // `turnsBack`, asked of each block's UTF-8 bytes and the block's text positions, *exact tells
  // whether every block turns back into the text's very bytes.
  bool Make(const std::function<bool(const char*, size_t, int64_t, int64_t)>& turnsBack = {},
            bool* exact = nullptr);
  const std::string& Path() const { return path_; }
  // The temporary folder the copy was made in.
  const wxString& Folder() const { return folder_; }
  int Error() const { return error_; }

  // The text position of the character at position `pos` of the copy, and its index among the
  // text's characters (qmWideBlocks::Index).
  bool Locate(int64_t pos, int64_t& textPos, int64_t& charIndex);
  // The position in the copy of the first character at or after text position `textPos`.
  int64_t CopyPosition(int64_t textPos);

 private:
  bool Failed(const char* what, int error);
  bool ReadBlock(size_t m);

  struct Mark {
    int64_t copy;   // position in the copy of the block's first byte
    int64_t text;   // position in the text of its first character
    int64_t chars;  // characters copied before it
  };
  qmWideBlocks& blocks_;
  std::function<bool()> aborted_;
  wxString folder_;
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  int64_t size_ = 0;
  std::vector<Mark> marks_;
  size_t cached_ = size_t(-1);
  std::vector<int64_t> positions_;
  std::vector<int> copyChars_;
  int64_t charsInBlock_ = 0;
};

// Runs a Perl-dialect request over an opened file for the file scanner: a first pass that stops
// at the first match (or the first line without one, bit 46), then, when there is something to
// report, the header, a listing pass and the file summary. Raises the request's counters and
// returns the number of matches. `wide` is set for UTF-16 and UTF-32 files, which the finder
// does not search.
int64_t PerlFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& request,
                     bool wide);

// The same over a UTF-16 or UTF-32 file: the finder reads a UTF-8 copy of its text, made a
// block at a time, and reports the lines the same text in a UTF-8 file gives; listed lines
// get the file's own positions and columns.
// A copy that cannot be written is said in the output (qmFileScanHost::CopyNotWritten) and the
// file contributes nothing.
int64_t PerlWideFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& request);
// The same over [start, end) of wide text in memory (see qmMemoryWideBlocks), its lines counted
// from `start`: found lines get the text's own positions and columns.
int64_t PerlWideTextScan(qmFileScanHost& host, const std::wstring& text, int unit, int64_t start, int64_t end,
                         const wxString& path, FINDSTRUCT& request);

// Replaces every match of a Perl-dialect request in the file at `path`. The file is first
// searched read-only; a file with a match is copied to a temporary file in its folder, the copy
// is rewritten in place and then renamed over the original with the original's mode, so that a
// failure at any step leaves the original as it was. Returns the number of replacements, or -1
// with `error` set: the finder's error code, -101 when the file cannot be read, -500 when the
// copy cannot be written or renamed.
int64_t PerlReplaceInFile(const wxString& path, FINDSTRUCT& request, qmFileScanHost* host, int& error);
// The same for a UTF-16 or UTF-32 file in `encoding`: the UTF-8 copy of its text is replaced, and written
// back in the file's encoding after its byte-order mark, beside the file and renamed over it.
// A file whose text does not turn back into its very bytes (bytes that cannot be decoded) is
// not replaced: -1 with `error` qmFIND_ERR_NOT_REVERSIBLE.
int64_t PerlWideReplaceInFile(const wxString& path, qmFileEncoding encoding, FINDSTRUCT& request, qmFileScanHost* host,
                              int& error);

// Runs `run` over a UTF-8 copy of wide text: the request's 8-bit texts in UTF-8, and without the
// bit that marks wide text (which the finder does not search).
template <typename F>
auto OverUtf8Copy(FINDSTRUCT& req, F run) {
  const qmFileEncoding saved = req.encoding;
  const uint64_t wide = req.flags & qmFindFlag(qmFindBit::Unicode);
  req.SetEncoding(qmENCODING_UTF8);
  req.flags &= ~wide;
  auto result = run();
  req.flags |= wide;
  req.SetEncoding(saved);
  return result;
}
