// The Perl finder's window over the file: range set-up from the view's selection, reading,
// line starts, edge facts, moving on, wrapping and growing.
#include "qmFindReplaceFileBuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ByteOffsets.h"
#include "CharBoundaries.h"
#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmFindView.h"

// Sets up the pass and loads its first window, so a new object can be searched at once. The order
// matters: bomSize and fileLength come first because TextEnd() is their difference, and the range
// set-up and the reads depend on it. If InitFilePositions finds no range, nothing is read and done
// is already true.
template <typename charT>
qmFindReplaceFileBuffer<charT>::qmFindReplaceFileBuffer(qmFile* f, qmFindView* v, uint64_t opts,
                                                        int64_t start, int64_t end, qmFileEOL eol,
                                                        qmFileEncoding encoding)
    : options(opts), file(f), view(v), lineTerminator(eol), givenStart(start), givenEnd(end) {
  if (const qmCodePageText* text = CodePageText(encoding)) {
    crByte = text->cr;
    lfByte = text->lf;
    nlByte = text->nl;
  }
  searchStart = start;
  searchEnd = end;
  if (view) {
    bomSize = view->BOMSize();
  } else if (file && (opts & qmFindFlag(qmFindBit::FunctionGroupRecords)) && encoding == qmENCODING_UTF8 &&
             file->GetEncoding() == qmENCODING_UTF8) {
    // A function-group search of a file on disk starts after a UTF-8 byte-order mark, so that
    // the first line starts with its text; positions stay those of the file.
    bomSize = file->GetBOMSize();
  }
  fileLength = lengthAtStart = file ? file->Length() : 0;
  // A negative length is treated as an empty file, so the range arithmetic below starts from zero.
  if (fileLength < 0) fileLength = lengthAtStart = 0;
  // A search down a large file that nothing rewrites takes its windows from the block read
  // ahead; larger windows there mean fewer of them, each set up once.
  if (!Up() && !Rewriting() && fileLength >= kLargeFile) capacity = kLargeFileCapacity;
  try {
    // The extra byte leaves room for the one GetBuffer reads beyond the window, so that read needs
    // no reallocation.
    window.reserve(size_t(capacity) + 1);
    window.resize(capacity);
    data = window.data();
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "find window: " << e.what() << std::endl;
    throw;
  }
  // An end of INT64_MAX, with or without the byte-order mark taken off, means "as far as the text
  // goes": 0 for a search up, the end of the text for a search down. givenEnd is replaced too,
  // because InitFilePositions works from it.
  if (end == INT64_MAX - bomSize || end == INT64_MAX) searchEnd = givenEnd = Up() ? 0 : TextEnd();
  if (view) lineNumber = view->GetLineFromFilePos(std::max<int64_t>(start, 0));
  int r = InitFilePositions();
  if (r == 0) {
    GetBuffer();
    CheckBufferEndsForLineBoundaries();
    // Each failed attempt doubles the window and reads it again, until it holds enough line starts
    // or reaches a limit.
    while ((r = GetLineOffsets()) == qmFB_NO_LINE)
      if (IncAndGetNewBuffer() == qmFB_CANNOT_GROW) break;
  } else {
    done = true;
  }
  // RecalcBuffer looks at the selection for topPiece and bottomPiece only while this is true, so
  // it must stay set until the first window is complete.
  constructing = false;
}

// Turns the view's selection or the given range into searchStart, searchEnd and one edge of the
// first window; RecalcBuffer works out the other edge. The results are text positions, which leave
// out the byte-order mark: with a 3-byte mark, file position 103 becomes 100. A return other than
// qmFB_OK makes the constructor end the pass.
template <typename charT>
int qmFindReplaceFileBuffer<charT>::InitFilePositions() {
  using namespace qmFindBit;
  const int64_t textEnd = TextEnd();
  auto has = [&](int bit) { return (options & qmFindFlag(bit)) != 0; };
  if (!view) {
    // Without a view there is no search up.
    if (Up()) return qmFB_NO_DATA;
    windowStart = searchStart = 0;
    searchEnd = textEnd;
    // Function-group records search the range they are given: a group's body inside the file.
    if (has(FunctionGroupRecords) && givenStart >= 0 && givenEnd >= 0) {
      windowStart = searchStart = std::min(std::max<int64_t>(0, givenStart - bomSize), textEnd);
      searchEnd = std::min(std::max<int64_t>(0, givenEnd - bomSize), textEnd);
      if (searchEnd <= searchStart) return qmFB_NO_DATA;
    }
    RecalcBuffer();
    return qmFB_OK;
  }
  int64_t s = 0, e = 0;
  if (has(InSelection) && !has(ReplaceAll)) {
    s = givenStart;
    e = givenEnd;
  } else {
    view->GetSelectPos(s, e);
  }
  // A search up keeps the two ends in the order the view gave them.
  if (!Up() && s > e) std::swap(s, e);
  // These two stay file positions, mark included, which is why RecalcBuffer subtracts bomSize when
  // it compares them with the text.
  selectionStart = s;
  selectionEnd = e;
  s = std::max<int64_t>(0, s - bomSize);
  e = std::max<int64_t>(0, e - bomSize);
  const bool given = givenStart >= 0 && givenEnd >= 0;
  if (has(InSelection)) {
    // In a selection searchStart is the lower end for both directions, so the code for a search up
    // takes searchStart, not searchEnd, as its stopping point here.
    windowStart = searchStart = std::min(s, e);
    windowEnd = searchEnd = std::max(s, e);
  } else if (Up()) {
    if (given) {
      const int64_t a = std::max<int64_t>(0, givenStart - bomSize), b = std::max<int64_t>(0, givenEnd - bomSize);
      windowEnd = searchStart = std::max(a, b);
      searchEnd = std::min(a, b);
    } else {
      // A search up from the very top starts at the end of the text instead and runs to 0. From
      // elsewhere searchEnd equals searchStart, which asks for a wrap: in a text of 1000 bytes
      // with the selection at 300, the pass covers 300 down to 0, then 1000 down to 300.
      searchStart = s == 0 ? textEnd : std::min(s, textEnd);
      searchEnd = (has(qmFindBit::AllOpenFiles) || searchStart == textEnd) ? 0 : searchStart;
      windowEnd = searchStart;
    }
  } else {
    // A plain search down goes on after the selection. The replace branch below starts at its
    // beginning instead, so that the selected text is itself searched.
    int64_t start = e;
    if (has(ListLines) || has(CountAll) || has(InFiles) || has(FunctionGroupRecords) ||
        (has(ReplaceFromTop) && has(ReplaceAll)))
      start = 0;
    else if (has(ReplaceOne) || has(ReplaceAll))
      start = s;
    if (givenStart >= 0) start = std::max<int64_t>(0, givenStart - bomSize);
    start = std::min(start, textEnd);
    if (given) {
      windowStart = start;
      searchStart = start;
      searchEnd = std::min(std::max<int64_t>(0, givenEnd - bomSize), textEnd);
    } else {
      // Nothing lies after the end of the text, so the search starts from the top and then needs
      // no wrap.
      if (start == textEnd) start = 0;
      windowStart = searchStart = start;
      // searchEnd equal to a non-zero start marks a wrapping pass. With a text of 1000 bytes and a
      // start of 300, the windows cover 300 to 1000 and then 0 to 300.
      searchEnd = (has(ReplaceAll) || has(qmFindBit::AllOpenFiles) || start == 0) ? textEnd : start;
    }
  }
  RecalcBuffer();
  return qmFB_OK;
}

// Derives the moving edge of the window from the fixed one: windowEnd from windowStart going down,
// windowStart from windowEnd going up. Callers set the fixed edge first. It reads nothing, so the
// bytes and line starts held are out of date until GetBuffer and the checks after it have run.
template <typename charT>
void qmFindReplaceFileBuffer<charT>::RecalcBuffer() {
  using namespace qmFindBit;
  auto has = [&](int bit) { return (options & qmFindFlag(bit)) != 0; };
  const int64_t textEnd = TextEnd();
  if (!Up()) {
    // When searchEnd is not beyond searchStart, the pass has yet to wrap and the text end is the
    // limit; after the wrap searchEnd becomes the limit.
    const bool ranged = wrapped || has(InSelection) || has(qmFindBit::AllOpenFiles) || searchEnd > searchStart;
    const int64_t limit = ranged ? searchEnd : textEnd;
    // The outer max gives an empty window, not a reversed one, when the limit lies before
    // windowStart.
    windowEnd = std::max(windowStart, std::min(windowStart + int64_t(capacity), limit));
  } else {
    const int64_t limit = (wrapped || has(qmFindBit::AllOpenFiles)) ? searchEnd : has(InSelection) ? searchStart : 0;
    windowStart = std::min(windowEnd, std::max(windowEnd - int64_t(capacity), limit));
  }
  atTextStart = windowStart == 0;
  atTextEnd = windowEnd == textEnd;
  const bool selectionOrAll = has(ReplaceAll) || has(InSelection);
  if (!Up()) {
    topPiece = true;
    bottomPiece = false;
    if (constructing) {
      const bool empty = selectionStart == selectionEnd;
      if (selectionOrAll)
        bottomPiece = has(ReplaceOne) && empty && selectionEnd - bomSize >= textEnd && textEnd > 0;
      else
        bottomPiece = view && selectionEnd - bomSize >= textEnd && textEnd > 0 && givenStart < 0;
    }
  } else {
    bottomPiece = true;
    topPiece = constructing && view && selectionStart - bomSize <= 0 && !selectionOrAll;
  }
}

// Moves the end of the file and of the range by the bytes the rewrite has inserted. It clears
// pendingDelta, so a caller that shifts windowStart by it must do so before the call.
template <typename charT>
void qmFindReplaceFileBuffer<charT>::ApplyPendingDelta() {
  if (pendingDelta == 0) return;
  fileLength += pendingDelta;
  searchEnd += pendingDelta;
  appliedDelta += pendingDelta;
  pendingDelta = 0;
}

// Chooses the next window or sets done. The tests for the end come before the wrap, since a
// wrapping pass touches the end of the text once without being finished: with searchStart and
// searchEnd both 300, a windowEnd of 1000 wraps, and a windowEnd of 300 after the wrap ends the
// pass.
template <typename charT>
void qmFindReplaceFileBuffer<charT>::CalcNewBuffer() {
  using namespace qmFindBit;
  const bool inSel = (options & qmFindFlag(InSelection)) != 0;
  if (!Up()) {
    if (windowEnd >= searchEnd && (wrapped || searchEnd > searchStart || inSel || searchEnd == TextEnd())) {
      done = true;
      return;
    }
    if (windowEnd >= TextEnd()) {
      windowStart = 0;
      wrapped = true;
      // Line counts are relative to the start of the current leg, which is now the top of the
      // text.
      linesBeforeWindow = 0;
    } else {
      // This must run before the lines below: it reads the old window's last byte and tests
      // pendingDelta, which ApplyPendingDelta clears.
      KeepByteBefore(bytesHeld);
      // windowEnd is a position from before the insertion. With windowEnd at 20000 and 5 bytes
      // inserted ahead of it, the next unread byte is at 20005.
      windowStart = windowEnd + pendingDelta;
      ApplyPendingDelta();
    }
  } else {
    const int64_t stop = inSel ? searchStart : searchEnd;
    if ((wrapped || inSel) ? windowStart <= stop : (windowStart <= 0 && stop <= 0)) {
      done = true;
      return;
    }
    if (windowStart <= 0) {
      windowEnd = TextEnd();
      wrapped = true;
    } else {
      windowEnd = windowStart;
    }
  }
  RecalcBuffer();
  firstWindow = false;
}

// Applies the same tests as CalcNewBuffer without moving the window, so the two must be changed
// together.
template <typename charT>
bool qmFindReplaceFileBuffer<charT>::WillWrap() const {
  if (wrapped) return false;
  const bool inSel = (options & qmFindFlag(qmFindBit::InSelection)) != 0;
  if (!Up()) return windowEnd >= TextEnd() && !(searchEnd > searchStart || inSel || searchEnd == TextEnd());
  return !inSel && windowStart <= 0 && searchEnd > 0;
}

// Loads the bytes between windowStart and windowEnd, either from the block read ahead or straight
// from the file. Afterwards data points to them and bytesHeld counts them. Pointers obtained
// earlier from Data() may no longer be valid, as both vectors can be resized here.
template <typename charT>
int qmFindReplaceFileBuffer<charT>::GetBuffer() {
  ++generation;
  if (windowStart > windowEnd) std::swap(windowStart, windowEnd);
  const int64_t want = windowEnd - windowStart;
  byteAfter = -1;
  // The byte after the window comes with the same read: the line-boundary check needs it.
  const int64_t ask = want + (windowStart + want < TextEnd() ? 1 : 0);
  // Reads `n` bytes from text position `at` into `to`: the count read, -1 when the read failed,
  // -2 when the seek did (the window then keeps what it held).
  auto readAt = [this](int64_t at, char* to, int64_t n) -> int64_t {
    if (file->Seek(at + bomSize) != at + bomSize) return -2;
    int64_t done = 0;
    // One Read may return less than was asked for, so it is repeated until the count is reached; a
    // return of 0 means the end of the file.
    while (done < n) {
      const ssize_t r = file->Read(to + done, size_t(n - done));
      if (r < 0) return -1;
      if (r == 0) break;
      done += r;
    }
    return done;
  };
  int64_t got = 0;
  // The limit is 262,144 bytes. Windows of 20,000 or 160,000 bytes fit with their extra byte, but
  // one grown from 160,000 to 320,000 is read directly.
  if (!Up() && !Rewriting() && ask <= kAheadBlock / 4) {
    // A search down a file that nothing rewrites reads it a large block at a time and takes its
    // windows from the block.
    if (aheadStart < 0 || windowStart < aheadStart || windowStart + ask > aheadStart + int64_t(ahead.size())) {
      // No larger than the rest of the text, so that a small file takes no large block.
      const int64_t block = std::max(ask, std::min<int64_t>(kAheadBlock, TextEnd() - windowStart));
      ahead.resize(size_t(block));
      got = readAt(windowStart, ahead.data(), block);
      // After a failure the block is marked as absent, so later windows do not take bytes from it.
      aheadStart = got < 0 ? -1 : windowStart;
      ahead.resize(size_t(std::max<int64_t>(got, 0)));
    }
    // Near the end of the file the block may hold less than was asked for; the smaller count then
    // reaches the check for an early end below.
    if (aheadStart >= 0) got = std::min(ask, aheadStart + int64_t(ahead.size()) - windowStart);
  } else {
    // Drops the block: from here on a value of -1 also says that the bytes lie in the window's own
    // vector.
    aheadStart = -1;
    if (int64_t(window.size()) < ask) {
      const bool held = data == window.data();  // a failed seek keeps the bytes held
      window.resize(size_t(ask));
      if (held) data = window.data();
    }
    got = readAt(windowStart, window.data(), ask);
  }
  if (got == -2) return qmFB_READ_FAILED;
  if (got < 0) {
    bytesHeld = 0;
    window.resize(0);
    data = window.data();
    return qmFB_READ_FAILED;
  }
  // The window's bytes are read where they lie in the block, or from the window's own bytes.
  data = aheadStart >= 0 ? ahead.data() + (windowStart - aheadStart) : window.data();
  // The extra byte arrived, so it is put aside and not counted as held. With want at 20000 and got
  // at 20001, data[20000] becomes byteAfter.
  if (got > want) {
    byteAfter = static_cast<unsigned char>(data[want]);
    got = want;
  }
  bytesHeld = got;
  if (aheadStart < 0) {
    window.resize(size_t(got));
    data = window.data();
  }
  if (got < want) {
    // The file ended early (it was cut behind our back): its end is the end of the text.
    windowEnd = windowStart + got;
    // With this length TextEnd() equals windowEnd, so the pass sees the text as finished here.
    fileLength = windowEnd + bomSize;
    if (searchEnd > windowEnd) searchEnd = windowEnd;
    atTextEnd = true;
  }
  return qmFB_OK;
}

// Saves a one-byte read when the next window's start is checked. An offset of 0 or one beyond the
// bytes held gives -1, and the check then reads the byte from the file. It must be called while
// data and bytesHeld still describe the old window.
template <typename charT>
void qmFindReplaceFileBuffer<charT>::KeepByteBefore(int64_t at) {
  using namespace qmFindBit;
  // Not while a replace rewrites the file behind the window: the file's byte is the one read.
  byteBefore = !Rewriting() && pendingDelta == 0 && at > 0 && at <= bytesHeld
                   ? static_cast<unsigned char>(data[at - 1])
                   : -1;
}

// Moves the file's read position; GetBuffer seeks before its own reads, so it does not depend on
// where this leaves it. On failure the byte is 0.
template <typename charT>
bool qmFindReplaceFileBuffer<charT>::ByteAt(int64_t textPos, unsigned char& byte) {
  byte = 0;
  if (file->Seek(textPos + bomSize) != textPos + bomSize) return false;
  char b;
  if (file->Read(&b, 1) != 1) return false;
  byte = static_cast<unsigned char>(b);
  return true;
}

// Works out whether the window's edges fall on line boundaries, looking one byte beyond each edge
// because a CR LF pair may be split between two windows. It needs the bytes GetBuffer has just
// loaded.
template <typename charT>
int qmFindReplaceFileBuffer<charT>::CheckBufferEndsForLineBoundaries() {
  int result = qmFB_OK;
  const unsigned char* w = reinterpret_cast<const unsigned char*>(data);
  const int64_t n = bytesHeld;
  if (atTextStart || windowStart == searchEnd) {
    startsAtLineStart = true;
    startsWithTerminator = n == 0 || IsCR(w[0]) || IsLF(w[0]);
  } else {
    unsigned char before = static_cast<unsigned char>(byteBefore);
    if (byteBefore < 0 && !ByteAt(windowStart - 1, before)) result = qmFB_READ_FAILED;
    // A CR before the window starts a new line here unless the window opens with its LF: the pair
    // is one terminator, and the line then starts one byte later.
    startsAtLineStart = IsLF(before) || (IsCR(before) && (n == 0 || !IsLF(w[0])));
    startsWithTerminator = n > 0 && ((n > 1 && IsCR(w[0]) && IsLF(w[1])) || (IsLF(w[0]) && !IsCR(before)) ||
                                     (IsCR(w[0]) && (n == 1 || !IsLF(w[1]))));
  }
  if (n == 0) {
    endsOnLineBoundary = true;
    endsWithTerminator = false;
  } else if (windowStart + n >= TextEnd()) {
    // The last line of the text is complete even when no terminator follows it.
    endsOnLineBoundary = true;
    endsWithTerminator = IsCR(w[n - 1]) || IsLF(w[n - 1]);
  } else {
    unsigned char after = static_cast<unsigned char>(byteAfter);
    if (byteAfter < 0 && !ByteAt(windowStart + n, after)) result = qmFB_READ_FAILED;
    // A final CR whose LF is the next byte does not end the line yet.
    endsWithTerminator = IsLF(w[n - 1]) || (IsCR(w[n - 1]) && !IsLF(after));
    endsOnLineBoundary = endsWithTerminator;
  }
  // The end of the range closes the last line of a search down, even in mid-line.
  if (windowStart + n == searchEnd && !Up()) endsOnLineBoundary = true;
  // The saved byte belongs to this window's start alone, so it is used once; a repeated check
  // reads it from the file.
  byteBefore = -1;
  return result;
}

// Rebuilds lineStarts as rising offsets from the window's first byte, between 1 and bytesHeld - 1.
// Offset 0 is never listed; startsAtLineStart speaks for it. The offsets fit 32 bits because a
// window stays below 82 million bytes.
template <typename charT>
int qmFindReplaceFileBuffer<charT>::GetLineOffsets() {
  lineStarts.clear();
  const unsigned char* w = reinterpret_cast<const unsigned char*>(data);
  const int64_t n = bytesHeld;
  // A block at a time: under every line end, the feeds and returns in one pass; under line feeds
  // alone, the feeds of a window without returns. A terminator in the last byte starts no line
  // here.
  if (int(lineTerminator) > 2 && lfByte == nlByte && lfByte != crByte)
    AppendLineStarts(w, size_t(n), lfByte, crByte, lineStarts);
  else if (!(n > 1 && lineTerminator != 2 && lineTerminator != 0 && lfByte == nlByte && w[n - 1] != crByte &&
             AppendOffsetsAfterByte(w, size_t(n - 1), lfByte, crByte, lineStarts)))
    ScanLineStarts(w, n);
  return LineOffsetsResult();
}

// Looks at the byte before each offset. For the bytes a, CR, LF, b, offset 3 is a line start under
// terminator 0, 1 and the default, while offset 2 is one under terminator 2 alone. The default
// rejects offset 2 because the LF there still belongs to the CR.
template <typename charT>
void qmFindReplaceFileBuffer<charT>::ScanLineStarts(const unsigned char* w, int64_t n) {
  for (int64_t i = 1; i < n; ++i) {
    const unsigned char p = w[i - 1];
    if (!IsLF(p) && !IsCR(p)) continue;
    bool starts;
    switch (int(lineTerminator)) {
      case 0: starts = i >= 2 && IsLF(p) && IsCR(w[i - 2]); break;
      case 1: starts = IsLF(p); break;
      case 2: starts = IsCR(p); break;
      default: starts = IsLF(p) || !IsLF(w[i]); break;
    }
    if (starts) lineStarts.push_back(int32_t(i));
  }
}

template <typename charT>
int qmFindReplaceFileBuffer<charT>::LineOffsetsResult() const {
  const bool canGrow = uint64_t(capacity) < kMaxCapacity;
  if (!Up()) {
    // Going down, one line start is enough, since it ends the line at the top of the window; at
    // the end of the text or range none is needed.
    if (!lineStarts.empty() || windowEnd >= TextEnd() || windowEnd == searchEnd) return qmFB_OK;
  } else {
    // Going up, the top of the window may cut a line, so two starts are needed to enclose a whole
    // one.
    if (lineStarts.size() >= 2 || windowStart == 0 || windowStart == searchEnd) return qmFB_OK;
  }
  // At the largest capacity a window without enough line starts is accepted, which ends the
  // growing loops.
  return canGrow ? qmFB_NO_LINE : qmFB_OK;
}

// Doubles the capacity and loads again from the same fixed edge: windowStart stays going down,
// windowEnd going up. A start of 20,000 allows 12 doublings, a start of 160,000 allows 9.
template <typename charT>
int qmFindReplaceFileBuffer<charT>::IncAndGetNewBuffer() {
  if (capacity >= kMaxCapacity) return qmFB_CANNOT_GROW;
  capacity *= 2;
  ++growthCount;
  try {
    window.reserve(size_t(capacity) + 1);
    window.resize(capacity);
    // Resizing may have moved the vector's storage, so the pointer is taken afresh.
    data = window.data();
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "find window: " << e.what() << std::endl;
    throw;
  }
  RecalcBuffer();
  GetBuffer();
  CheckBufferEndsForLineBoundaries();
  return GetLineOffsets();
}

template <typename charT>
int qmFindReplaceFileBuffer<charT>::Refill() {
  int r = GetBuffer();
  const int edges = CheckBufferEndsForLineBoundaries();
  // A failed read of the window takes precedence over a failed read at its edges.
  if (r == qmFB_OK) r = edges;
  int lines;
  while ((lines = GetLineOffsets()) == qmFB_NO_LINE)
    if (IncAndGetNewBuffer() == qmFB_CANNOT_GROW) return qmFB_CANNOT_GROW;
  if (Up()) {
    topPiece = false;
    bottomPiece = true;
  } else {
    topPiece = true;
    bottomPiece = false;
  }
  return r;
}

template <typename charT>
int qmFindReplaceFileBuffer<charT>::Advance() {
  // Counts the old window's lines before CalcNewBuffer changes or resets the count. A window
  // holding ab, LF, cd, LF lists one start, at 3; the start at 6 belongs to the next window and is
  // added through endsOnLineBoundary, giving 2.
  if (!Up()) linesBeforeWindow += int64_t(lineStarts.size()) + (endsOnLineBoundary ? 1 : 0);
  CalcNewBuffer();
  if (done) return qmFB_OK;
  return Refill();
}

template <typename charT>
int64_t qmFindReplaceFileBuffer<charT>::LineStartsUpTo(int64_t at) const {
  return std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin();
}

template <typename charT>
int64_t qmFindReplaceFileBuffer<charT>::LineStartsUpTo(int64_t at, size_t from) const {
  const std::vector<int32_t>& s = lineStarts;
  // The hint holds only if the start just before it is not past the offset; otherwise the search
  // begins again at 0.
  if (from > s.size() || (from > 0 && s[from - 1] > at)) from = 0;
  // The next few line starts first: a listed line is most often a few lines on.
  size_t i = from;
#ifdef __SSE2__
  if (i + 8 <= s.size()) {
    // The 8 compared at once; they rise, so the first greater one is the answer.
    const __m128i v = _mm_set1_epi32(int32_t(std::min<int64_t>(std::max<int64_t>(at, INT32_MIN), INT32_MAX)));
    const __m128i* q = reinterpret_cast<const __m128i*>(s.data() + i);
    const unsigned greater =
        unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_loadu_si128(q), v)))) |
        unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_loadu_si128(q + 1), v)))) << 4;
    // The lowest set bit is the earliest greater start: if the first three of the eight are at or
    // before the offset, the mask's lowest set bit is 3 and the answer is i + 3.
    if (greater != 0) return int64_t(i + size_t(__builtin_ctz(greater)));
    i += 8;
  }
#endif
  for (const size_t near = std::min(s.size(), from + 8); i < near; ++i)
    if (s[i] > at) return int64_t(i);
  // The probes fall at i, i + 1, i + 3, i + 7 and so on, so a near answer stays cheap in a long
  // list. The answer then lies between lo and hi, and the binary search looks only there.
  size_t lo = i, hi = i, step = 1;
  while (hi < s.size() && s[hi] <= at) {
    lo = hi + 1;
    hi += step;
    step *= 2;
  }
  hi = std::min(hi, s.size());
  return std::upper_bound(s.begin() + int64_t(lo), s.begin() + int64_t(hi), at) - s.begin();
}

template <typename charT>
int qmFindReplaceFileBuffer<charT>::MoveTo(int64_t start, bool grow) {
  if (grow) {
    // Refused before anything is changed, so the current window stays usable.
    if (capacity >= kMaxCapacity) return qmFB_CANNOT_GROW;
    capacity *= 2;
    ++growthCount;
  }
  if (!Up()) {
    // Counts with the old line starts and the old windowStart, so it must come before both are
    // replaced. A line starting exactly at the new position is included, as in Advance.
    linesBeforeWindow += LineStartsUpTo(start - windowStart);
    KeepByteBefore(start - windowStart);
    windowStart = start + pendingDelta;
    ApplyPendingDelta();
  } else {
    // Going up, the given position becomes the fixed lower edge, and RecalcBuffer places
    // windowStart above it.
    windowEnd = start;
  }
  RecalcBuffer();
  return Refill();
}

// The member bodies are in this source file, so other sources can link only against the
// instantiation made here; another character type would need its own line.
template class qmFindReplaceFileBuffer<char>;
