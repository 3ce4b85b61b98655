// The sliding window through which the Perl finder reads an 8-bit file: one window of bytes,
// the line starts inside it, the facts about its two edges, the search range and direction,
// one wrap to the other end, and growth when a line or match does not fit.
#pragma once

#include <cstdint>
#include <vector>

#include "FileUtilities.h"
#include "qmFindTypes.h"

class qmFile;
class qmFindView;

// Line terminators of the window: a document's qmFileEOL; other values accept all three kinds.

enum : int {
  qmFB_OK = 0,
  qmFB_NO_DATA = -100,
  qmFB_READ_FAILED = -300,
  qmFB_CANNOT_GROW = -400,
  qmFB_NO_LINE = -600,
};

template <typename charT>
class qmFindReplaceFileBuffer {
 public:
  static constexpr uint32_t kInitialCapacity = 20000;
  static constexpr uint32_t kMaxGrowth = 12;
  // The window never grows past this (20000 << 12 = 81,920,000 bytes), whatever it started at.
  static constexpr uint32_t kMaxCapacity = kInitialCapacity << kMaxGrowth;
  // A search down a file of at least kLargeFile bytes that nothing rewrites starts with windows
  // of kLargeFileCapacity, which still fit the block read ahead.
  static constexpr int64_t kLargeFile = int64_t(8) << 20;
  static constexpr uint32_t kLargeFileCapacity = kInitialCapacity << 3;

  // Throws std::bad_alloc (after logging it) when the window cannot be allocated.
  // `encoding` gives the line-end bytes (EBCDIC text ends its lines with its own NL and LF).
  qmFindReplaceFileBuffer(qmFile* file, qmFindView* view, uint64_t options, int64_t start,
                          int64_t end, qmFileEOL eol, qmFileEncoding encoding = qmENCODING_NONE);

  int InitFilePositions();
  int GetBuffer();
  int CheckBufferEndsForLineBoundaries();
  int GetLineOffsets();
  int IncAndGetNewBuffer();
  void RecalcBuffer();
  void CalcNewBuffer();

  // The next window of the pass (wrapping once when the range asks for it): 0, or an error
  // code; done is set when the pass has ended.
  int Advance();
  // Re-reads the window from `start` (down) or up to `start` (up), text positions in the
  // coordinates of the current window, growing it once when `grow` is set.
  int MoveTo(int64_t start, bool grow);
  // Reads one byte of the text; false on failure.
  bool ByteAt(int64_t textPos, unsigned char& byte);
  // Bytes inserted ahead of the read point by the in-place rewrite.
  void AddPendingDelta(int64_t delta) { pendingDelta += delta; }

  // The next Advance starts again at the other end of the text.
  bool WillWrap() const;
  bool Up() const { return (options & qmFindFlag(qmFindBit::Upwards)) != 0; }
  int64_t TextEnd() const { return fileLength - bomSize; }
  const char* Data() const { return data; }
  int64_t Held() const { return bytesHeld; }
  // Lines of the pass before the window's first byte (line starts after the pass start).
  int64_t LinesBefore() const { return linesBeforeWindow; }
  // Line starts in the window at or before offset `at`.
  int64_t LineStartsUpTo(int64_t at) const;
  // The same, searched on from the `from`-th line start (the next few one by one, then by steps
  // that double, then halving) when the line starts before it are at or before `at`; else from
  // the first.
  int64_t LineStartsUpTo(int64_t at, size_t from) const;

  uint64_t options;
  uint32_t capacity = kInitialCapacity;
  uint32_t growthCount = 0;
  qmFile* file;
  qmFindView* view;
  int64_t selectionStart = 0, selectionEnd = 0;
  int64_t windowStart = 0, windowEnd = 0;
  int64_t bytesHeld = 0;
  int64_t fileLength = -1;
  int64_t lengthAtStart = 0;
  int64_t searchStart = 0, searchEnd = 0;
  int64_t lineNumber = 0;
  int64_t pendingDelta = 0;
  int64_t appliedDelta = 0;
  bool topPiece = false;
  bool bottomPiece = false;
  bool firstWindow = true;
  bool done = false;
  bool atTextStart = false;
  bool wrapped = false;
  bool startsAtLineStart = false;
  bool startsWithTerminator = false;
  bool endsWithTerminator = false;
  bool endsOnLineBoundary = false;
  int32_t bomSize = 0;
  std::vector<char> window;
  const char* data = nullptr;  // the window's bytes: in `window`, or in the block read ahead
  std::vector<int32_t> lineStarts;
  int64_t linesBeforeWindow = 0;
  bool constructing = true;
  bool atTextEnd = false;
  qmFileEOL lineTerminator;
  // The line-end bytes: carriage return, and the line feeds (EBCDIC has two, LF and NL).
  unsigned char crByte = 13, lfByte = 10, nlByte = 10;
  bool IsCR(unsigned char b) const { return b == crByte; }
  bool IsLF(unsigned char b) const { return b == lfByte || b == nlByte; }
  int64_t givenStart, givenEnd;
  uint64_t generation = 0;  // grows with every read of the window
  // The bytes just before and just after the window where they are known without a read; -1
  // otherwise.
  int byteBefore = -1, byteAfter = -1;
  // The block read ahead of the windows (text positions from aheadStart; none when -1).
  static constexpr int64_t kAheadBlock = 1 << 20;
  std::vector<char> ahead;
  int64_t aheadStart = -1;
  static_assert(int64_t(kLargeFileCapacity) + 1 <= kAheadBlock / 4, "a large file's window fits the block read ahead");

 private:
  void ApplyPendingDelta();
  // A replace rewrites the file behind the window.
  bool Rewriting() const {
    using namespace qmFindBit;
    return (options & (qmFindFlag(ReplaceOne) | qmFindFlag(ReplaceAll) | qmFindFlag(ReplaceInFiles))) != 0;
  }
  // The window's byte before offset `at` (text position windowStart + at), kept as the byte
  // before the next window, which starts there.
  void KeepByteBefore(int64_t at);
  void ScanLineStarts(const unsigned char* w, int64_t n);
  int LineOffsetsResult() const;
  int Refill();
};

typedef qmFindReplaceFileBuffer<char> qmFindBuffer;
