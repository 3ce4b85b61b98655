// The Perl finder's look-ahead: blocks of the file searched by worker threads ahead of the search.
#include "qmPerlLookAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Bytes read past a block's end at a time, looking for the line feed that ends its last line,
// and how far at most: the lines after are left to the search itself.
constexpr int64_t kReadPast = int64_t(64) << 10;
constexpr int64_t kMostPast = int64_t(4) << 20;
// The flags the search hands a piece to the library with, the byte before it visible.
const boost::match_flag_type kPieceFlags =
    boost::match_partial | boost::match_not_dot_newline | boost::match_prev_avail;
}  // namespace

qmPerlLookAhead::Tuning& qmPerlLookAhead::Settings() {
  static Tuning tuning;
  return tuning;
}

unsigned qmPerlLookAhead::Workers() {
  if (Settings().workers) return Settings().workers;
  const unsigned n = std::thread::hardware_concurrency();
  return n <= 1 ? 0 : std::min(3u, n - 1);
}

qmPerlLookAhead::qmPerlLookAhead(int f, int64_t start, int64_t from, int64_t end, const Pattern& p,
                                 unsigned workers)
    : fd(f),
      textStart(start),
      readFrom(std::max(start, from)),
      textEnd(std::max(readFrom, end)),
      blockBytes(std::max<int64_t>(Settings().blockBytes, 2)),
      blockCount((textEnd - readFrom + blockBytes - 1) / blockBytes),
      pattern(p),
      ahead(4 * int64_t(std::max(1u, workers))) {
  try {
    for (unsigned k = 0; k < workers; ++k) threads.emplace_back([this] { Work(); });
  } catch (...) {
    {
      std::lock_guard<std::mutex> g(lock);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    throw;
  }
}

qmPerlLookAhead::~qmPerlLookAhead() {
  {
    std::lock_guard<std::mutex> g(lock);
    stopping = true;
  }
  changed.notify_all();
  for (std::thread& t : threads) t.join();
}

void qmPerlLookAhead::Work() {
  Bytes bytes;
  for (;;) {
    int64_t index;
    {
      std::unique_lock<std::mutex> g(lock);
      changed.wait(g, [this] { return stopping || nextBlock >= blockCount || nextBlock < kept + ahead; });
      if (stopping) return;
      nextBlock = std::max(nextBlock, kept);
      if (nextBlock >= blockCount) return;
      index = nextBlock++;
    }
    std::unique_ptr<Block> block(new Block());
    try {
      Search(index, bytes, *block);
    } catch (...) {
      // Nothing known of this block: the search asks the library itself.
      block->pieces.clear();
    }
    {
      std::lock_guard<std::mutex> g(lock);
      if (index >= kept) blocks[index] = std::move(block);
    }
    changed.notify_all();
  }
}

bool qmPerlLookAhead::ReadTo(Bytes& bytes, int64_t to) const {
  if (int64_t(bytes.buffer.size()) < to - bytes.from) bytes.buffer.resize(size_t(to - bytes.from));
  while (bytes.from + bytes.held < to) {
    const ssize_t r = ::pread(fd, bytes.buffer.data() + bytes.held, size_t(to - bytes.from - bytes.held),
                              off_t(bytes.from + bytes.held));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    bytes.held += r;
  }
  return true;
}

void qmPerlLookAhead::Search(int64_t index, Bytes& bytes, Block& block) const {
  const int64_t nominal = readFrom + index * blockBytes;
  const int64_t nominalEnd = std::min(textEnd, nominal + blockBytes);
  // From the byte before the block, to see whether a line starts at its first byte.
  bytes.from = nominal == textStart ? textStart : nominal - 1;
  bytes.held = 0;
  block.linesFrom = textEnd;
  const bool whole = ReadTo(bytes, std::min(textEnd, nominalEnd + kReadPast));
  // Its lines start at or after its first byte, the next block's at or after that one's.
  int64_t linesFrom = textStart;
  if (nominal > textStart) {
    const void* lf = std::memchr(bytes.buffer.data(), '\n', size_t(std::min(bytes.held, nominalEnd - bytes.from)));
    if (!lf) return;
    linesFrom = bytes.from + (static_cast<const char*>(lf) - bytes.buffer.data()) + 1;
  }
  int64_t linesTo = textEnd;
  if (nominalEnd < textEnd) {
    linesTo = -1;
    for (int64_t look = nominalEnd - 1; whole;) {
      const int64_t held = bytes.from + bytes.held;
      const void* lf = std::memchr(bytes.buffer.data() + (look - bytes.from), '\n', size_t(held - look));
      if (lf) {
        linesTo = bytes.from + (static_cast<const char*>(lf) - bytes.buffer.data()) + 1;
        break;
      }
      if (held >= textEnd || held - nominalEnd >= kMostPast) break;
      look = held;
      if (!ReadTo(bytes, std::min(textEnd, held + kReadPast))) break;
    }
    if (linesTo < 0) linesTo = bytes.from + bytes.held;
  }
  block.linesFrom = linesFrom;
  const char* d = bytes.buffer.data();
  const int64_t n = bytes.held, from = bytes.from;
  const bool toTextEnd = from + n >= textEnd;
  const size_t size = pattern.required.Bytes().size();
  const std::bitset<256>* before = pattern.beforeKnown ? &pattern.before : nullptr;
  boost::match_results<const char*> m;
  for (int64_t lowest = linesFrom - from, limit = linesTo - from; lowest < limit;) {
    const char* hit = pattern.required.Find(d + lowest, size_t(n - lowest));
    if (!hit || hit - d >= limit) break;
    int64_t s, e;
    bool ended;
    qmRequiredBytesPiece(d, lowest, n, hit - d, size, before, s, e, ended);
    if (!ended && !toTextEnd) break;  // the line goes on past what was read
    lowest = e;
    // A piece at the text start is searched without a byte before it, so it is left to the
    // search; so is one without the other runs, which it searches only where it does not look
    // for them.
    if (s == 0 || from + s <= textStart ||
        !std::all_of(pattern.others.begin(), pattern.others.end(),
                     [&](const qmByteRun& run) { return run.Find(d + s, size_t(e - s)) != nullptr; }))
      continue;
    Piece piece{from + s, from + e, -1, -1, qmPieceHash(d + s - 1, size_t(e - s + 1)), kNotKnown};
    try {
      if (!boost::regex_search(d + s, d + e, m, pattern.expression, kPieceFlags)) {
        piece.answer = kNoMatch;
      } else if (m[0].matched) {
        piece.answer = kMatch;
        piece.first = from + (m[0].first - d);
        piece.second = from + (m[0].second - d);
      } else {
        continue;  // a partial match: the search works out how far it goes
      }
    } catch (...) {
      continue;  // the search meets the same error itself
    }
    block.pieces.push_back(piece);
  }
}

const qmPerlLookAhead::Block* qmPerlLookAhead::Wait(int64_t index) {
  std::unique_lock<std::mutex> g(lock);
  if (index < kept || index >= blockCount) return nullptr;
  if (index - 1 > kept) {
    // The search has passed the blocks before the one it reads and the one before it.
    kept = index - 1;
    blocks.erase(blocks.begin(), blocks.lower_bound(kept));
    g.unlock();
    changed.notify_all();
    g.lock();
  }
  changed.wait(g, [&] { return stopping || blocks.count(index) != 0 || index < kept; });
  if (stopping || index < kept) return nullptr;
  return blocks[index].get();
}

qmPerlLookAhead::Answer qmPerlLookAhead::Look(int64_t start, int64_t end, const char* bytes, int64_t& first,
                                              int64_t& second) {
  if (start <= textStart || start < readFrom || end > textEnd || end <= start) return kNotKnown;
  if (start < currentFrom || start >= currentTo) {
    const int64_t index = (start - readFrom) / blockBytes;
    if (index == currentIndex - 1) {
      // Back into the block before (a window read again from an earlier line).
      current = previous;
      previous = nullptr;
    } else {
      previous = index == currentIndex + 1 ? current : nullptr;
      if (!previous && index > 0) previous = Wait(index - 1);
      current = Wait(index);
    }
    currentIndex = index;
    currentFrom = readFrom + index * blockBytes;
    currentTo = currentFrom + blockBytes;
    cursor = 0;
  }
  const Block* b = current && start >= current->linesFrom ? current : previous;
  if (!b || start < b->linesFrom) return kNotKnown;
  const std::vector<Piece>& pieces = b->pieces;
  size_t k = b == current ? cursor : 0;
  if (k >= pieces.size() || pieces[k].start > start)
    k = size_t(std::lower_bound(pieces.begin(), pieces.end(), start,
                                [](const Piece& p, int64_t at) { return p.start < at; }) -
               pieces.begin());
  while (k < pieces.size() && pieces[k].start < start) ++k;
  if (b == current) cursor = k;
  if (k >= pieces.size()) return kNotKnown;
  const Piece& p = pieces[k];
  if (p.start != start || p.end != end || p.answer == kNotKnown) return kNotKnown;
  // The same bytes, the one before the piece among them.
  if (qmPieceHash(bytes, size_t(end - start + 1)) != p.hash) return kNotKnown;
  first = p.first;
  second = p.second;
  ++answered;
  return p.answer;
}
