// Reading a file range line by line in chunks of at most 1,024,000 characters, for the view's
// whole-file scans (a brace's partner, folding). A line cut by a chunk's edge is read again whole
// with the next chunk; a line longer than a chunk is reported as over-long and passed over.
// Cancel is polled and progress reported once per chunk.
#pragma once

#include <vector>

#include "qmLineConversion.h"

class qmViewCore;

class qmFileLines {
 public:
  // Lines of start..end (file positions; start is taken as a line start).
  qmFileLines(qmViewCore& core, long long start, long long end, const qmConversionControl& control);

  // The next line (without its terminator; empty lines too). False at the end of the range, on a
  // read failure (Failed) or when cancelled (Cancelled). `overLong` is set for a line longer
  // than a chunk, whose text is not given.
  bool Next(const wchar_t*& text, long long& length, bool& overLong);
  // The file position of character `index` of the current line.
  long long FilePos(long long index) const;
  bool Failed() const { return failed; }
  bool Cancelled() const { return cancelled; }

 private:
  bool Fill(long long from);

  qmViewCore& core;
  long long end;
  qmConversionControl control;
  long long rangeStart;
  std::vector<wchar_t> chunk;
  long long chunkStart = 0, chunkEnd = 0;  // file positions
  size_t cursor = 0;                         // next character of the chunk to read
  size_t lineStart = 0;                      // the current line in the chunk
  bool failed = false, cancelled = false, atEnd = false;
};
