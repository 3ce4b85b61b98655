// The Perl finder's look-ahead: worker threads read the blocks of a file ahead of the search and
// hand the line pieces that hold the pattern's required bytes to the expression library, so that
// the search, when it reaches such a piece, takes the library's answer instead of waiting for it.
// An answer is taken only for the same piece over the same bytes, searched with the same flags,
// so every result is the one the search would have worked out itself.
#pragma once

#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/regex.hpp>

#include "ByteStops.h"

// The line piece that the search from the required bytes hands to the expression library for
// their occurrence at `hit` in [base + lowest, base + held): from where a match holding them can
// start (the line start after a line feed, or `lowest`; with `before`, the start of the run of
// bytes a match can take before them) to after the line's line feed, or `held` when the line has
// none (`lineEnded` false).
inline void qmRequiredBytesPiece(const char* base, int64_t lowest, int64_t held, int64_t hit, size_t runSize,
                                 const std::bitset<256>* before, int64_t& start, int64_t& end, bool& lineEnded) {
  int64_t s = hit;
  if (before) {
    // A match that starts earlier in the line would hold bytes it cannot take; the walk back
    // stops at the line start (after a line feed, or at the lowest point).
    while (s > lowest && base[s - 1] != '\n' && (*before)[static_cast<unsigned char>(base[s - 1])]) --s;
  } else {
    const void* lf = hit > lowest ? memrchr(base + lowest, '\n', size_t(hit - lowest)) : nullptr;
    s = lf ? static_cast<const char*>(lf) - base + 1 : lowest;
  }
  start = s;
  const int64_t after = hit + int64_t(runSize);
  const void* lf = after < held ? std::memchr(base + after, '\n', size_t(held - after)) : nullptr;
  lineEnded = lf != nullptr;
  end = lf ? static_cast<const char*>(lf) - base + 1 : held;
}

// A hash of a piece's bytes, by which the search knows that a worker's answer was worked out over
// the bytes it holds itself without reading the worker's copy.
inline uint64_t qmPieceHash(const char* p, size_t n) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t w = 0;
  for (size_t k = i; k < n; ++k) w = w << 8 | static_cast<unsigned char>(p[k]);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

class qmPerlLookAhead {
 public:
  // What the search looks for: the expression and the bytes that lead to its lines, copied so
  // that the workers read nothing the search writes beside.
  struct Pattern {
    boost::regex expression;
    qmByteRun required;
    std::bitset<256> before;
    bool beforeKnown = false;
    std::vector<qmByteRun> others;
  };
  // Sizes, settable for tests: files shorter than `fromBytes` are searched without workers; the
  // search starts them where, over the last `lookEvery` bytes, it handed the library at least
  // `piecesPerMiB` pieces a MiB (with 0, at its first piece).
  struct Tuning {
    int64_t fromBytes = int64_t(8) << 20;
    int64_t blockBytes = int64_t(512) << 10;
    unsigned workers = 0;  // 0: one less than the processors, at most 3
    int64_t lookEvery = int64_t(2) << 20;
    int64_t piecesPerMiB = 1024;
  };
  static Tuning& Settings();
  // The number of workers for this machine; 0 when it has a single processor.
  static unsigned Workers();

  // Reads the text of `fd` in [from, textEnd) (file positions; the text starts at textStart) with
  // `workers` threads.
  qmPerlLookAhead(int fd, int64_t textStart, int64_t from, int64_t textEnd, const Pattern& pattern, unsigned workers);
  ~qmPerlLookAhead();
  qmPerlLookAhead(const qmPerlLookAhead&) = delete;
  qmPerlLookAhead& operator=(const qmPerlLookAhead&) = delete;

  enum Answer { kNotKnown, kNoMatch, kMatch };
  // The library's answer for the piece [start, end) of file positions, searched for a partial or
  // whole match with the byte before it visible and line feeds not taken by a wildcard, where a
  // worker searched that same piece over the same bytes (`bytes`: from start - 1 to end, told
  // by their hash).
  // kMatch gives the match's file positions. Pieces are asked for in the order of the file.
  Answer Look(int64_t start, int64_t end, const char* bytes, int64_t& first, int64_t& second);
  // How many pieces were answered so far.
  int64_t Answered() const { return answered; }

 private:
  struct Piece {
    int64_t start, end, first, second;  // file positions
    uint64_t hash;                      // of the bytes from start - 1 to end
    Answer answer;
  };
  struct Block {
    int64_t linesFrom = 0;  // its pieces lie in lines that start at or after it
    std::vector<Piece> pieces;
  };
  // A worker's read bytes: `held` of them from the file position `from`; the buffer only grows.
  struct Bytes {
    std::vector<char> buffer;
    int64_t from = 0, held = 0;
  };
  void Work();
  void Search(int64_t index, Bytes& bytes, Block& block) const;
  bool ReadTo(Bytes& bytes, int64_t to) const;
  // The finished block `index`, waiting for it; null when it is no longer kept or there is none.
  const Block* Wait(int64_t index);

  const int fd;
  const int64_t textStart, readFrom, textEnd, blockBytes, blockCount;
  const Pattern pattern;
  std::vector<std::thread> threads;
  // Shared with the workers, under the lock; on cache lines of their own, so that the workers'
  // writes do not take the search's own place below from its cache.
  alignas(64) std::mutex lock;
  std::condition_variable changed;
  std::map<int64_t, std::unique_ptr<Block>> blocks;
  int64_t nextBlock = 0;  // the next one a worker takes
  int64_t kept = 0;       // blocks before it are let go
  int64_t ahead;          // how far the workers may read past the kept blocks
  bool stopping = false;
  // The search's own place: the blocks it reads now, without the lock once finished.
  alignas(64) int64_t currentIndex = -1;
  int64_t currentFrom = 0, currentTo = 0;  // the nominal range of block currentIndex
  const Block* current = nullptr;
  const Block* previous = nullptr;
  size_t cursor = 0;
  int64_t answered = 0;
};
