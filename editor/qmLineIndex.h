// The line index of a document's working file: the byte offsets at which every line (or every
// n-th line of a very long file) begins, so that line numbers and byte positions map both ways
// without reading the file from its start. Also the document's small line-terminator helpers.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "EncodingLookup.h"
#include "PendingMoves.h"

class qmFile;

// The result of parsing a file for its lines.
struct ContentParserOutput {
  wxString filePath;         // the file that was read
  long long parsedEnd = 0;   // byte length of the file the index covers
  long long lineCount = 0;   // line terminators found: also the number of the last line
  long long step = 1;        // lines per entry: 1, 10, 100, ...
  std::vector<long long> offsets;  // entry k: first byte of line k * step

  // Valid when it holds entries and a step. A file without any terminator holds one line.
  bool IsOK() const { return !offsets.empty() && step != 0; }
  void Clear() {
    filePath.clear();
    parsedEnd = 0;
    lineCount = 0;
    step = 1;
    offsets.clear();
  }
};

class qmLineIndex {
 public:
  // Entries the index holds at most before it keeps only every tenth one.
  static constexpr size_t kMaxEntries = 2097152;
  // Largest block read at a time: about the size of a second-level cache, so that the block is
  // mostly still there when it is scanned after the read, and few enough reads that their own
  // cost stays small (a quarter of this size took more time in all: four times the reads).
  static constexpr long long kMaxBlock = 1048576;

  // Called now and then while a whole file is read: bytes done and total. Return false to
  // cancel; the index then keeps what it had.
  using Progress = std::function<bool(long long done, long long total)>;

  qmLineIndex() = default;
  // `file` is the document's open working file (not owned). Line-terminator type: 0 CR LF,
  // 1 LF, 2 CR (3: any). Line 0 begins after the byte-order mark.
  void Attach(qmFile* file, int eolType, int bomSize);
  void SetEOLType(int type) { eolType = type; }
  int GetEOLType() const { return eolType; }
  void SetBOMSize(int n) { bomSize = n; }
  void SetProgress(Progress p) { progress = std::move(p); }

  // Takes a parser thread's result; true when it is valid (the views then re-read it).
  bool SetLineInfo(const ContentParserOutput& output);
  // The index with every entry where it now stands; null when there is none.
  ContentParserOutput* GetLineInfo() {
    Settle();
    return info.IsOK() ? &info : nullptr;
  }
  const ContentParserOutput* GetLineInfo() const {
    Settle();
    return info.IsOK() ? &info : nullptr;
  }
  // Whether there is an index, and the lines and bytes it covers: its entries are not read.
  bool HasLineInfo() const { return info.IsOK(); }
  long long LineCount() const { return info.lineCount; }
  long long ParsedEnd() const { return info.parsedEnd; }
  // Entries written to move them after edits so far (what following the edits has cost).
  size_t MovedEntries() const { return moves.Written(); }
  void ClearLineInfo() {
    info.Clear();
    moves.Reset();
  }

  // Builds or completes the index from `start` (or from the last entry before it).
  bool ParseContent(long long start);
  // Entries a parse reserves for its table: `kept` entries taken over, then room for the lines
  // of `bytes` more bytes in units of `unit` bytes, one entry every `step` lines, at most `max`.
  // A small file never gets more room than its lines could take; a large one gets the whole
  // table at once, so that it is never moved while it fills.
  static size_t EntriesToReserve(size_t kept, long long bytes, int unit, long long step, size_t max);
  // The line that holds a byte offset; -1 when no index can be built.
  long long GetLineFromOffset(long long offset);
  // Where a line begins, exact or interpolated between entries; -1 when no index can be built.
  long long GetOffsetOfLine(long long line, bool estimate);
  // Line terminators in [from, to).
  long long NumberOfLines(long long from, long long to);
  // Whether a line begins at a byte offset, by the rule the index is built on (the unit just
  // before it is a terminator; line 0 begins after the byte-order mark), read from the file:
  // the index is neither built nor asked.
  bool LineBeginsAt(long long offset) const;
  // Offset after the count-th terminator from `from`; -1 when the file ends first.
  long long OffsetOfLine(long long from, long long count);
  // Shifts the entries at or after pos by byteDelta after an edit; returns the index's validity.
  bool AdjustParsedLines(long long pos, long long byteDelta);
  // After the file's bytes [start, oldEnd) were replaced by the bytes now at [start, newEnd) of
  // a file that was oldLength bytes long: the entries before the edit stay, the ones after it
  // move with it and the lines inside the new bytes are read from the file. True when the index
  // is again what a full parse gives; otherwise (no index, not one entry per line, not covering
  // the old file, too many entries for one per line, a read error) it is cleared and built again
  // when next asked for.
  bool ReplacedBytes(long long start, long long oldEnd, long long newEnd, long long oldLength);

  // Builds the index of a file on the calling thread with a file object of its own (for the
  // parser worker), keeping at most `maxEntries` entries. False on a read error or when
  // cancelled.
  static bool Build(const wxString& path, qmFileEncoding encoding, int eolType, int bomSize,
                    ContentParserOutput& out, Progress progress = Progress(),
                    size_t maxEntries = kMaxEntries);

  // Line-terminator helpers of the document. Texts of bytes are bytes as they stand in the
  // file: in UTF-16 and UTF-32 a terminator is a whole code unit, not a byte of one.
  void GetEOLMarker(std::vector<wchar_t>& text) const;
  void GetEOLMarkerLean(std::vector<wchar_t>& text) const;
  long long CountReturns(const wchar_t* text, long long count) const;
  long long CountReturns(const char* text, long long count) const;
  template <typename T>
  bool IsEOLChar(const T* text, size_t length) const;
  template <typename T>
  bool EndsWithEOL(const T* text, size_t length) const;

 private:
  // Bytes of one code unit of the file's encoding (1 without a file), and the value of the unit
  // at `p` in it.
  int FileUnitSize() const;
  unsigned FileUnitAt(const char* p, int unit) const;
  // The terminator tests on a text of `n` characters read by `at(i)`.
  template <typename At>
  bool IsEOLUnits(At at, size_t n) const;
  template <typename At>
  bool EndsWithEOLUnits(At at, size_t n) const;

  // Reports the terminators of [from, to) to a sink (see the .cpp).
  template <typename Sink>
  bool Scan(long long from, long long to, Sink& sink, bool reportProgress);
  long long BlockSize() const;

  // Entry i where it now stands, the entries there are, and all of them written there.
  long long Entry(size_t i) const { return moves.At(info.offsets, i); }
  size_t Entries() const { return moves.Size(info.offsets); }
  void Settle() const { moves.Settle(info.offsets); }

  qmFile* file = nullptr;
  int eolType = 1;
  int bomSize = 0;
  // An edit moves every entry after it, and typing, a character at a time, would move them all
  // again at each one; a removal that joins lines would also move every later entry down over
  // the ones it drops. The edits' moves and drops are kept aside instead and only the entries
  // between two edits' places are written; the rest are written when the entries are next given
  // out or rebuilt. (Mutable: settling changes no entry's value, only where it is kept.)
  struct EntryMove {
    static void Apply(long long& entry, long long delta) { entry += delta; }
  };
  mutable ContentParserOutput info;
  mutable qmPendingMoves<long long, EntryMove> moves;
  // Room the blocks are read into, left as the allocator gives it: a read writes what the scan
  // reads (a short read of a small file touches one page of it, not all).
  std::unique_ptr<char[]> buffer;
  size_t bufferSize = 0;
  Progress progress;
  size_t maxEntries = kMaxEntries;
  bool cancelled = false;
};

template <typename At>
bool qmLineIndex::IsEOLUnits(At at, size_t n) const {
  switch (eolType) {
    case 0: return n == 2 && at(0) == 13 && at(1) == 10;
    case 1: return n == 1 && at(0) == 10;
    case 2: return n == 1 && at(0) == 13;
    case 3: return (n == 2 && at(0) == 13 && at(1) == 10) || (n == 1 && (at(0) == 10 || at(0) == 13));
    default: return false;
  }
}

template <typename At>
bool qmLineIndex::EndsWithEOLUnits(At at, size_t n) const {
  switch (eolType) {
    case 0: return n > 1 && at(n - 2) == 13 && at(n - 1) == 10;
    case 1: return n > 0 && at(n - 1) == 10;
    case 2: return n > 0 && at(n - 1) == 13;
    case 3: return n > 0 && (at(n - 1) == 10 || at(n - 1) == 13);
    default: return false;
  }
}

template <typename T>
bool qmLineIndex::IsEOLChar(const T* text, size_t length) const {
  if (!text) return false;
  if constexpr (sizeof(T) == 1) {
    if (const int unit = FileUnitSize(); unit > 1) {
      if (length % size_t(unit)) return false;
      return IsEOLUnits([&](size_t i) { return FileUnitAt(text + i * size_t(unit), unit); }, length / size_t(unit));
    }
  }
  return IsEOLUnits([&](size_t i) { return unsigned(text[i]); }, length);
}

template <typename T>
bool qmLineIndex::EndsWithEOL(const T* text, size_t length) const {
  if (!text) return false;
  if constexpr (sizeof(T) == 1) {
    if (const int unit = FileUnitSize(); unit > 1) {
      if (length % size_t(unit)) return false;
      return EndsWithEOLUnits([&](size_t i) { return FileUnitAt(text + i * size_t(unit), unit); },
                              length / size_t(unit));
    }
  }
  return EndsWithEOLUnits([&](size_t i) { return unsigned(text[i]); }, length);
}
