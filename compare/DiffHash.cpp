// Line diff, first steps: the equal head, hashing lines into equivalence classes under the
// ignore options, and discarding lines that cannot match or would only confuse the search.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Diff.h"
#include "twCompareSession.h"
#include "twSizeLimits.h"
#include "twUTF8.h"
#include "twxResult.h"

namespace {
// Class numbers fit in 24 bits below this many lines, which leaves the links 8 bits of tag.
constexpr int64_t kTaggedLinesBound = int64_t(1) << 24;
std::atomic<int64_t> g_nTaggedLinesBound{kTaggedLinesBound};
// The lines of both sides are numbered one after the other in 32 bits, from 1 on.
constexpr int64_t kNumberedLinesBound = INT32_MAX - 1;
std::atomic<int64_t> g_nNumberedLinesBound{kNumberedLinesBound};
// A second side with fewer lines to hash is hashed in its turn: its walk would not pay a thread.
constexpr int64_t kHashAheadLinesBound = 16384;
std::atomic<int64_t> g_nHashAheadLinesBound{kHashAheadLinesBound};
}  // namespace

void CDiff::SetHashAheadLinesBound(int64_t lines) {
  g_nHashAheadLinesBound.store(lines > 0 ? lines : kHashAheadLinesBound);
}

void CDiff::SetTaggedLinesBound(int64_t lines) {
  g_nTaggedLinesBound.store(lines > 0 && lines <= kTaggedLinesBound ? lines : kTaggedLinesBound);
}

void CDiff::SetNumberedLinesBound(int64_t lines) {
  g_nNumberedLinesBound.store(lines > 0 && lines <= kNumberedLinesBound ? lines : kNumberedLinesBound);
}

CDiff::CDiff(twCompareSession* session, CMainTextWrapper* facade)
    : m_pSession(session), m_pFacade(facade) {}

CDiff::~CDiff() {
  freememory_final();
  ReleaseChangeBlocks();
}

bool CDiff::Stopped() const { return m_pSession && m_pSession->IsStopRequested(); }

int CDiff::TestFiles(uint8_t sideA, uint8_t sideB) {
  m_bMinimal = 0;
  stFileData pair[2];
  pair[0].side = sideA;
  pair[1].side = sideB;
  for (int i = 0; i < 2; ++i) {
    pair[i].table = m_pTable[i];
    pair[i].realCount = m_nRealCount[i];
  }
  int changes = 0;
  return Compare2Files(pair, changes);
}

void CDiff::FindEqualBeginEnd(stFileData pair[2]) {
  const stTMSIgnoreOptions* o = m_pSession ? m_pSession->GetIgnoreOptions() : nullptr;
  const int firstN = o ? o->m_nFirstLines : 0;
  const int lastN = o ? o->m_nLastLines : 0;
  const twLineTable* ta = pair[0].table;
  const twLineTable* tb = pair[1].table;
  int32_t i = 0;
  if (ta && tb) {
    const int64_t n = std::min<int64_t>({pair[0].realCount, pair[1].realCount,
                                         static_cast<int64_t>(ta->Size()) - 1,
                                         static_cast<int64_t>(tb->Size()) - 1});
    for (; i < n; ++i) {
      if (i < firstN) continue;
      const char *xa = nullptr, *xb = nullptr;
      uint64_t la = 0, lb = 0;
      twLineTextOf((*ta)[i + 1], false, xa, la);
      twLineTextOf((*tb)[i + 1], false, xb, lb);
      if (!xa || !xb || la != lb || std::memcmp(xa, xb, static_cast<size_t>(la)) != 0) break;
      // A lone CR is held as CR LF: the same bytes as a real CR LF line, which the hash pass
      // still tells apart from it; the head ends there as well.
      if (IsCROnly((*ta)[i + 1].flags) != IsCROnly((*tb)[i + 1].flags)) break;
    }
  }
  pair[0].head = pair[1].head = i;
  pair[0].tail = pair[1].tail = lastN > 0 ? lastN : 0;
}

namespace {
// The text of a line as the hash pass sees it: a lone CR kept as CR LF ends at the CR for the
// end test and equality.
const char* HashedText(const LineTableItem* line, int64_t& length, int64_t& effective) {
  const char* text = nullptr;
  uint64_t full = 0;
  twLineTextOf(*line, false, text, full);
  length = static_cast<int64_t>(full);
  effective = length;
  if (text && IsCROnly(line->flags) && length >= 2 && text[length - 2] == '\r' &&
      text[length - 1] == '\n')
    effective = length - 1;
  return text;
}

// The hash of a line's bytes taken eight at a time. Lines join a class only when their texts
// compare equal, so the hash only has to be equal for equal bytes and spread unequal ones; a
// byte at a time, the hash pass was the longest step of a compare. Sixteen bytes a step go to
// two hashes that do not wait on each other. Reads no byte past length.
uint32_t HashOfBytes(const unsigned char* t, int64_t length) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;
  uint64_t h = static_cast<uint64_t>(length) * kMul;
  int64_t i = 0;
  if (length >= 16) {
    uint64_t g = h ^ kMul2;
    for (; i + 16 <= length; i += 16) {
      uint64_t w, v;
      std::memcpy(&w, t + i, 8);
      std::memcpy(&v, t + i + 8, 8);
      h = (h ^ w) * kMul;
      g = (g ^ v) * kMul2;
      h = (h << 29) | (h >> 35);
      g = (g << 31) | (g >> 33);
    }
    h = (h ^ g) * kMul;
  }
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, t + i, 8);
    h = (h ^ w) * kMul;
    h = (h << 29) | (h >> 35);
  }
  if (i < length) {
    uint64_t w = 0;
    std::memcpy(&w, t + i, static_cast<size_t>(length - i));
    h = (h ^ w) * kMul;
  }
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

// Marks a count of kept bytes (with ignore options) whose bytes are the line's first ones, as
// they are, so that two such lines are equal when their counts and those bytes are.
constexpr int64_t kKeptIsHead = int64_t(1) << 62;
}  // namespace

bool CDiff::LinesEqual(int32_t cls, const char* text, int64_t length, int64_t kept, int32_t flags,
                       uint32_t hash, bool options) const {
  const LineTableItem* first = HashedLine(cls);
  int64_t full = 0, effective = 0;
  const char* own = HashedText(first, full, effective);
  // A line of the second side loaded as equal to one of the first holds that line's text: bytes
  // at the same address need no reading (below too).
  if (!options && !IsCROnly(first->flags) && !IsCROnly(static_cast<unsigned char>(flags)))
    return effective == length && (own == text || std::memcmp(own, text, static_cast<size_t>(length)) == 0);
  // Without ignore options a line joins only a class of its own hash, which is taken over all
  // its bytes (a lone CR's LF too); a class keeps no hash, so its first line's is taken again.
  if (!options && HashOfBytes(reinterpret_cast<const unsigned char*>(own), full) != hash) return false;
  int64_t ownKept = options ? m_KeptOf[SideOf(cls)][static_cast<size_t>(IndexOf(cls))] : full;
  if ((ownKept & kKeptIsHead) && (kept & kKeptIsHead))
    return ownKept == kept && (own == text || std::memcmp(own, text, static_cast<size_t>(kept & ~kKeptIsHead)) == 0);
  ownKept &= ~kKeptIsHead;
  kept &= ~kKeptIsHead;
  if (!m_pSession) return false;
  return m_pSession->GetTextCompareIgnore(0, own, text, ownKept, kept, effective, length,
                                          first->flags, flags) != 0;
}

int CDiff::HashAllLines(stFileData pair[2]) {
  FindEqualBeginEnd(pair);
  const int64_t capacity = static_cast<int64_t>(pair[0].realCount - pair[0].head) +
                           (pair[1].realCount - pair[1].head) + 1;
  // More lines than the numbering holds would wrap; such a pair is refused whole.
  if (capacity - 1 > g_nNumberedLinesBound.load()) return twDIFF_TOO_MANY_LINES;
  try {
    m_ClassStarts.assign(static_cast<size_t>(capacity + 8) / 8, 0);
    m_nSide1From = INT32_MAX;
    m_nBuckets = static_cast<int32_t>(twBucketCount(static_cast<uint64_t>(capacity)));
    if (!m_Buckets.Assign(static_cast<size_t>(m_nBuckets) + 1)) throw std::bad_alloc();
    m_nClassMask = capacity + 1 < g_nTaggedLinesBound.load() ? 0x00FFFFFFu : 0xFFFFFFFFu;
  } catch (const std::bad_alloc&) {
    std::vector<uint8_t>().swap(m_ClassStarts);
    m_Buckets.Reset();
    return twDIFF_NO_MEMORY;
  }
  // The second side's hashes do not depend on the first side's: a long second side has them
  // taken on a thread of its own while the first side is hashed and classed. Its classes are
  // still made after the first side's, in its own HashLines, so that they are numbered alike.
  std::thread ahead;
  m_bHashedAhead = false;
  if (pair[1].table && pair[1].realCount - pair[1].head - pair[1].tail >= g_nHashAheadLinesBound.load()) {
    try {
      ahead = std::thread([this, pair] {
        m_nHashedAheadCode = HashSideLines(1, &pair[1], nullptr, m_bHashedAheadUnterminated);
      });
    } catch (const std::system_error&) {
      // No thread: the second side is hashed in its turn.
    }
  }
  int r = HashLines(0, &pair[0]);
  if (ahead.joinable()) {
    ahead.join();
    m_bHashedAhead = true;
  }
  if (r == 0) {
    m_nSide1From = static_cast<int32_t>(pair[0].classes.size()) + 1;
    r = HashLines(1, &pair[1]);
  }
  m_bHashedAhead = false;
  if (r == 0) {
    // Classes are numbered in the order of their first lines. A class's first line kept its
    // bucket's next link and takes its number now; every other line holds its first line,
    // which comes before it and so is numbered already.
    const int32_t lines = m_nSide1From - 1 + static_cast<int32_t>(pair[1].classes.size());
    int32_t next = 1;
    for (int32_t line = 1; line <= lines; ++line) {
      int32_t* slot = HashSlot(line);
      if (m_ClassStarts[static_cast<size_t>(line) >> 3] & (1u << (line & 7))) *slot = next++;
      else *slot = *HashSlot(*slot);
    }
    pair[0].classBound = pair[1].classBound = next;
  }
  m_pHashSlots[0] = m_pHashSlots[1] = nullptr;
  m_nSide1From = INT32_MAX;
  std::vector<uint8_t>().swap(m_ClassStarts);
  for (std::vector<int64_t>& kept : m_KeptOf) std::vector<int64_t>().swap(kept);
  m_Buckets.Reset();
  return r;
}

int CDiff::HashSideLines(uint8_t side, stFileData* rec, twPhaseSteps* phase, bool& lastUnterminated) {
  const stTMSIgnoreOptions* o = m_pSession ? m_pSession->GetIgnoreOptions() : nullptr;
  static const stTMSIgnoreOptions kNone;
  if (!o) o = &kNone;
  const bool options = o->m_bCase || o->m_bSpaces || o->m_bTabs || o->m_bLineTerminators;
  const int64_t J = static_cast<int64_t>(rec->realCount) - rec->head - rec->tail;
  rec->classes.clear();
  lastUnterminated = false;
  if (!rec->classes.Reserve(static_cast<size_t>(rec->realCount - rec->head))) return twDIFF_NO_MEMORY;
  const int64_t lastIndex = static_cast<int64_t>(rec->realCount) - rec->head - 1;
  // First walk, over the entries and texts in the order they lie in memory: the hash of every
  // line (held in the class vector until the second walk puts the class numbers there).
  // With ignore options, the bytes of each line that were hashed.
  std::vector<int64_t>& keptOf = m_KeptOf[side ? 1 : 0];
  keptOf.clear();
  // What the options make of each byte below 0x80, a character of its own: its folded form, or
  // -1 when the options drop it.
  int16_t ascii[0x80];
  for (int c = 0; c < 0x80; ++c) {
    const int folded = o->m_bCase && c >= 'A' && c <= 'Z' ? c + 32 : c;
    const bool dropped = (o->m_bSpaces && (folded == ' ' || folded == '\t')) || (o->m_bTabs && folded == '\t') ||
                         (o->m_bLineTerminators && (folded == '\r' || folded == '\n'));
    ascii[c] = static_cast<int16_t>(dropped ? -1 : folded);
  }
  // With only the line end dropped, lines are hashed as their kept bytes in 8-byte steps.
  const bool terminatorsOnly = o->m_bLineTerminators && !o->m_bCase && !o->m_bSpaces && !o->m_bTabs;
  std::vector<unsigned char> keptBytes;
  int64_t k = 0;
  try {
    const twLineTable* table = rec->table;
    const int64_t stop =
        table ? std::min<int64_t>(J, static_cast<int64_t>(table->Size()) - 1 - rec->head) : 0;
    // Room for every line at once: grown by doubling, the old and the new room were held
    // together.
    if (options && stop > 0) keptOf.reserve(static_cast<size_t>(stop));
    for (; k < stop; ++k) {
      const LineTableItem* line = &(*table)[static_cast<size_t>(rec->head + 1 + k)];
      if (phase ? !phase->Advance(1) : (k & 4095) == 4095 && Stopped()) {
        if (phase) phase->End(twPROGRESS_ABORTED);
        return twDIFF_STOPPED;
      }
      int64_t length = 0, effective = 0;
      const char* text = HashedText(line, length, effective);
      if (!text || length < 0) break;
      const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
      uint32_t h = 0;
      if (!options) {
        h = HashOfBytes(t, length);
      } else {
        int64_t kept = 0;
        // Each byte the options keep, in order, as the line test takes them.
        auto eachKept = [&](auto&& take) {
          for (int64_t i = 0; i < length;) {
            // A byte below 0x80 is a character of its own: taken here as the general step
            // below takes it, without the copy.
            if (t[i] < 0x80) {
              const int c = ascii[t[i++]];
              if (c >= 0) take(static_cast<unsigned char>(c));
              continue;
            }
            unsigned char sym[8];
            const int size = GetUTF8CharCount(t[i]);
            int n = 0;
            while (n < size && i < length) sym[n++] = t[i++];
            if (o->m_bCase) n = TW_UTF8ToLower(sym, n);
            if (n == 1) {
              const unsigned char c = sym[0];
              if ((o->m_bSpaces && (c == ' ' || c == '\t')) || (o->m_bTabs && c == '\t') ||
                  (o->m_bLineTerminators && (c == '\r' || c == '\n')))
                continue;
            }
            for (int b = 0; b < n; ++b) take(sym[b]);
          }
        };
        if (terminatorsOnly) {
          // Only the line end is dropped: the kept bytes are the line up to its CR and LF
          // bytes, unless a CR or LF stands inside it or is the tail of a character that
          // starts in its last bytes. Such lines have their kept bytes gathered, so that every
          // line is hashed over its kept bytes the same way.
          int64_t end = length;
          while (end > 0 && (t[end - 1] == '\n' || t[end - 1] == '\r')) --end;
          bool whole = !std::memchr(t, '\n', static_cast<size_t>(end)) &&
                       !std::memchr(t, '\r', static_cast<size_t>(end));
          for (int64_t i = std::max<int64_t>(0, end - 5); whole && i < end; ++i)
            whole = t[i] < 0xC0;
          if (whole) {
            kept = end | kKeptIsHead;
            h = HashOfBytes(t, end);
          } else {
            keptBytes.clear();
            eachKept([&](unsigned char c) { keptBytes.push_back(c); });
            kept = static_cast<int64_t>(keptBytes.size());
            h = HashOfBytes(keptBytes.data(), kept);
          }
        } else {
          eachKept([&](unsigned char c) {
            h = ((h << 7) | (h >> 25)) + c;
            ++kept;
          });
        }
        keptOf.push_back(kept);
      }
      if (k == lastIndex && effective > 0 && t[effective - 1] != '\n' && !o->m_bLineTerminators)
        lastUnterminated = true;
      rec->classes.push_back(static_cast<int32_t>(h));
    }
  } catch (const std::bad_alloc&) {
    if (phase) phase->End(twPROGRESS_ABORTED);
    return twDIFF_NO_MEMORY;
  }
  return twDIFF_OK;
}

int CDiff::HashLines(uint8_t side, stFileData* rec) {
  const stTMSIgnoreOptions* o = m_pSession ? m_pSession->GetIgnoreOptions() : nullptr;
  static const stTMSIgnoreOptions kNone;
  if (!o) o = &kNone;
  m_pHashed[side ? 1 : 0] = rec->table;
  const bool options = o->m_bCase || o->m_bSpaces || o->m_bTabs || o->m_bLineTerminators;
  const int64_t J = static_cast<int64_t>(rec->realCount) - rec->head - rec->tail;
  // The second side's first walk may have been made ahead (HashAllLines); a walk that could
  // not get its room ends here as its own would have, before the phase.
  const bool ahead = side != 0 && m_bHashedAhead;
  bool lastUnterminated = false;
  if (ahead) {
    if (m_nHashedAheadCode == twDIFF_NO_MEMORY) return twDIFF_NO_MEMORY;
    lastUnterminated = m_bHashedAheadUnterminated;
  }
  twPhaseSteps steps(m_pSession,
                     side == 0 ? "Build hash table for left file." : "Build hash table for right file.",
                     J);
  if (ahead && m_nHashedAheadCode != twDIFF_OK) {
    steps.End(twPROGRESS_ABORTED);
    return m_nHashedAheadCode;
  }
  if (!ahead) {
    const int r = HashSideLines(side, rec, &steps, lastUnterminated);
    if (r != twDIFF_OK) return r;
  }
  const int64_t lastIndex = static_cast<int64_t>(rec->realCount) - rec->head - 1;
  const std::vector<int64_t>& keptOf = m_KeptOf[side ? 1 : 0];
  const int64_t count = static_cast<int64_t>(rec->classes.size());
  int32_t* const slot = rec->classes.data();
  m_pHashSlots[side ? 1 : 0] = slot;
  m_nHashHead[side ? 1 : 0] = rec->head;
  auto bucketOf = [&](int64_t i) -> size_t {
    if (i == lastIndex && lastUnterminated) return 0;  // an unterminated last line only matches another one
    return static_cast<size_t>(static_cast<uint32_t>(slot[i]) % static_cast<uint32_t>(m_nBuckets)) + 1;
  };
  // Second walk: each line joins the class of an equal line or starts one. Bucket heads are
  // fetched some lines ahead and the classes they name a few lines later, so that the lookups,
  // which land anywhere in the tables, do not wait on memory one after another.
  constexpr int64_t kAhead = 16;
  // The first walk stepped the phase; this one only looks for a stop now and then, unless the
  // first walk was made ahead without steps: then this one steps the phase a line at a time.
  for (int64_t k = 0; k < count; ++k) {
    const LineTableItem* line = &(*rec->table)[static_cast<size_t>(rec->head + 1 + k)];
    if (ahead ? !steps.Advance(1) : (k & 4095) == 4095 && Stopped()) {
      steps.End(twPROGRESS_ABORTED);
      return twDIFF_STOPPED;
    }
    const uint32_t mask = m_nClassMask;
    if (k + kAhead < count) __builtin_prefetch(&m_Buckets[bucketOf(k + kAhead)]);
    if (k + kAhead / 4 < count) {
      // The first class's line and next link, which the walk below reads together.
      if (const uint32_t c = m_Buckets[bucketOf(k + kAhead / 4)] & mask) {
        __builtin_prefetch(HashedLine(static_cast<int32_t>(c)));
        __builtin_prefetch(HashSlot(static_cast<int32_t>(c)));
      }
    }
    int64_t length = 0, effective = 0;
    const char* text = HashedText(line, length, effective);
    const uint32_t h = static_cast<uint32_t>(slot[k]);
    const int64_t kept = options ? keptOf[k] : length;
    const size_t bucket = bucketOf(k);
    const uint32_t tag = LinkTag(h);
    // Two lines whose kept bytes are their first ones are equal only when those bytes are, and
    // their hashes were taken over them: a class of another tag need not be looked at.
    const bool keptIsHead = options && (kept & kKeptIsHead);
    int32_t found = 0;
    for (uint32_t link = m_Buckets[bucket]; link;) {
      const int32_t c = static_cast<int32_t>(link & mask);
      const bool sameTag = (link & ~mask) == tag;
      if ((sameTag || (options && !(keptIsHead && (m_KeptOf[SideOf(c)][static_cast<size_t>(IndexOf(c))] & kKeptIsHead)))) &&
          LinesEqual(c, text, effective, kept, line->flags, h, options)) {
        found = c;
        break;
      }
      link = static_cast<uint32_t>(*HashSlot(c));
    }
    if (!found) {
      // The line starts a class; its slot keeps the link to the next class of the bucket
      // until every line is hashed.
      const int32_t own = static_cast<int32_t>(k) + (side ? m_nSide1From : 1);
      m_ClassStarts[static_cast<size_t>(own) >> 3] |= static_cast<uint8_t>(1u << (own & 7));
      slot[k] = static_cast<int32_t>(m_Buckets[bucket]);
      m_Buckets[bucket] = static_cast<uint32_t>(own) | tag;
      continue;
    }
    slot[k] = found;
  }
  rec->hashed = static_cast<int32_t>(rec->classes.size());
  steps.End(twPROGRESS_COMPLETE);
  return twDIFF_OK;
}

int CDiff::ConfusingLinesDiscarding(stFileData pair[2]) {
  twPhaseSteps steps(m_pSession, "Marking unique lines",
                     static_cast<int64_t>(pair[0].hashed) + pair[1].hashed);
  // How often each class occurs on the other side: one table, counted again for each side.
  // Counts above `many` (at most 5 x 2^12 for a side of 2^31 lines) all act alike, so they stop
  // at the largest a 16-bit count holds.
  std::vector<uint16_t> other;
  // A line's mark (0 kept, 1 discarded, 2 provisionally discarded) is made in its changed flag,
  // which is clear until now; every mark left standing is a discard, kept as the line's bit in
  // `droppedAt` for the search.
  char* marks[2] = {pair[0].changed, pair[1].changed};
  try {
    for (int s = 0; s < 2; ++s) {
      const stFileData& f = pair[s];
      other.assign(static_cast<size_t>(pair[0].classBound) + 1, 0);
      for (int32_t c : pair[1 - s].classes)
        if (other[c] != UINT16_MAX) ++other[c];
      const int32_t n = f.hashed;
      int32_t many = 5;
      for (int32_t t = n / 64; (t >>= 2) > 0;) many *= 2;
      for (int32_t i = 0; i < n; ++i) {
        if (!steps.Advance(1)) {
          steps.End(twPROGRESS_ABORTED);
          return twDIFF_STOPPED;
        }
        const int32_t occurs = other[f.classes[i]];
        if (occurs == 0) marks[s][i] = 1;
        else if (occurs > many) marks[s][i] = 2;
      }
    }
  } catch (const std::bad_alloc&) {
    return twDIFF_NO_MEMORY;
  }
  // The counts are done with: their room serves the kept lines below.
  std::vector<uint16_t>().swap(other);
  for (int s = 0; s < 2; ++s) {
    char* d = marks[s];
    const int32_t end = pair[s].hashed;
    for (int32_t i = 0; i < end; ++i) {
      if (d[i] == 2) {
        d[i] = 0;  // provisional, not inside a run
      } else if (d[i] == 1) {
        int32_t j = i;
        int32_t provisional = 0;
        for (; j < end && d[j] != 0; ++j)
          if (d[j] == 2) ++provisional;
        while (j > i && d[j - 1] == 2) {
          d[--j] = 0;
          --provisional;
        }
        const int32_t length = j - i;
        if (provisional * 4 > length) {
          for (int32_t k = i; k < j; ++k)
            if (d[k] == 2) d[k] = 0;
          continue;  // go on with the line after the run's first line
        }
        int32_t minimum = 1;
        for (int32_t t = length / 4; (t >>= 2) > 0;) minimum *= 2;
        ++minimum;
        // Long stretches of provisional discards inside the run are kept.
        for (int32_t k = i; k < j;) {
          if (d[k] != 2) {
            ++k;
            continue;
          }
          int32_t e = k;
          while (e < j && d[e] == 2) ++e;
          if (e - k >= minimum)
            for (int32_t m = k; m < e; ++m) d[m] = 0;
          k = e;
        }
        // Provisional discards near the ends of the run are kept too: from each end, up to
        // three sure discards in a row or a sure discard at least 8 lines in.
        auto keepNearEnd = [&](int32_t from, int32_t step) {
          for (int32_t k = 0, consec = 0; k < length; ++k) {
            char& m = d[from + step * k];
            if (k >= 8 && m == 1) break;
            if (m == 2) {
              consec = 0;
              m = 0;
            } else if (m == 0) {
              consec = 0;
            } else if (++consec == 3) {
              break;
            }
          }
        };
        keepNearEnd(i, 1);
        keepNearEnd(j - 1, -1);
        i = j - 1;  // go on after the run
      }
    }
  }
  // The kept lines' class numbers move to the front of the class vector, which the search
  // reads; the discarded lines' numbers wait in `dropped` until RestoreClasses puts them back.
  try {
    for (int s = 0; s < 2; ++s) {
      stFileData& f = pair[s];
      int32_t discarded = 0;
      for (int32_t i = 0; i < f.hashed; ++i) discarded += marks[s][i] != 0;
      f.dropped.clear();
      f.dropped.reserve(static_cast<size_t>(discarded));
      f.droppedAt.assign((static_cast<size_t>(f.hashed) + 7) / 8, 0);
      f.keptChanged.assign((static_cast<size_t>(f.hashed - discarded) + 7) / 8, 0);
      int32_t* const cls = f.classes.data();
      int32_t k = 0;
      for (int32_t i = 0; i < f.hashed; ++i) {
        if (marks[s][i]) {
          f.droppedAt[static_cast<size_t>(i) >> 3] |= static_cast<uint8_t>(1u << (i & 7));
          f.dropped.push_back(cls[i]);
        } else {
          cls[k++] = cls[i];
        }
      }
      f.keptCount = k;
    }
  } catch (const std::bad_alloc&) {
    for (int s = 0; s < 2; ++s) {
      std::vector<int32_t>().swap(pair[s].dropped);
      std::vector<uint8_t>().swap(pair[s].droppedAt);
      std::vector<uint8_t>().swap(pair[s].keptChanged);
    }
    return twDIFF_NO_MEMORY;
  }
  steps.End(twPROGRESS_COMPLETE);
  return twDIFF_OK;
}

void CDiff::RestoreClasses(stFileData& f) {
  int32_t* const cls = f.classes.data();
  char* const changed = f.changed;
  const uint8_t* const bits = f.keptChanged.data();
  const uint8_t* const discarded = f.droppedAt.data();
  // From the last line back: kept line k lies at or before its own index j, so no number is
  // overwritten before it is read.
  int32_t k = f.keptCount;
  size_t d = f.dropped.size();
  for (int32_t j = f.hashed; j-- > 0;) {
    if ((discarded[j >> 3] >> (j & 7)) & 1) {
      cls[j] = f.dropped[--d];
      changed[j] = 1;
    } else {
      --k;
      cls[j] = cls[k];
      changed[j] = static_cast<char>((bits[k >> 3] >> (k & 7)) & 1);
    }
  }
  std::vector<int32_t>().swap(f.dropped);
  std::vector<uint8_t>().swap(f.droppedAt);
  std::vector<uint8_t>().swap(f.keptChanged);
}

bool CDiff::MakeChangedFlags(stFileData pair[2]) {
  try {
    m_Changed.assign(static_cast<size_t>(pair[0].hashed) + pair[1].hashed + 4, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  pair[0].changed = m_Changed.data() + 1;
  pair[1].changed = m_Changed.data() + pair[0].hashed + 3;
  return true;
}

int CDiff::Compare2Files(stFileData pair[2], int& changesFound) {
  changesFound = 0;
  m_nAppendFailure = 0;
  int r = HashAllLines(pair);
  if (r != twDIFF_OK) return r;
  if (!MakeChangedFlags(pair)) return twDIFF_NO_MEMORY;
  m_bOwnsMemory = 1;
  r = ConfusingLinesDiscarding(pair);
  if (r != twDIFF_OK) {
    freememory_final();
    return r;
  }
  // The search reads no changed flags (the discarded lines are known by their bits), so their
  // room goes back to the system while it runs (the allocator would keep it at hand) and is made
  // again for the classes put back after it.
  std::vector<char>().swap(m_Changed);
  pair[0].changed = pair[1].changed = nullptr;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif

  m_pX = pair[0].classes.data();
  m_pY = pair[1].classes.data();
  const int32_t P = pair[0].keptCount, Q = pair[1].keptCount;
  // The fronts write every diagonal before they read it, so the vectors are not cleared: the
  // pages of diagonals a search never reaches are never touched.
  twMappedArray<int32_t> diagonals;
  if (!diagonals.Assign(2 * (static_cast<size_t>(P) + Q + 3))) {
    freememory_final();
    return twDIFF_NO_MEMORY;
  }
  m_pFd = diagonals.data() + Q + 1;
  m_pBd = diagonals.data() + (static_cast<size_t>(P) + Q + 3) + Q + 1;
  m_nCostLimit = 1;
  for (uint64_t t = static_cast<uint64_t>(P) + Q; t != 0; t >>= 2) m_nCostLimit <<= 1;
  if (m_nCostLimit < 4096) m_nCostLimit = 4096;
  m_pSearch[0] = &pair[0];
  m_pSearch[1] = &pair[1];
  // The search's progress: the kept lines of both sides it has settled (matched or changed).
  twPhaseSteps steps(m_pSession, "Comparing files, please wait...", static_cast<int64_t>(P) + Q);
  m_pSearchSteps = &steps;
  const bool done = CompareData(0, P, 0, Q, 0);
  m_pSearchSteps = nullptr;
  diagonals.Reset();
  m_pFd = m_pBd = nullptr;
  if (!done) {
    steps.End(twPROGRESS_ABORTED);
    freememory_final();
    return twDIFF_STOPPED;
  }
  steps.End(twPROGRESS_COMPLETE);
  if (!MakeChangedFlags(pair)) {
    freememory_final();
    return twDIFF_NO_MEMORY;
  }
  // The classes serve the boundary shifts, each line's under its own index again; the changes
  // of the kept lines become those lines' changed flags.
  for (int s = 0; s < 2; ++s) RestoreClasses(pair[s]);
  m_pX = m_pY = nullptr;
  if (!BoundsCorrection(pair)) {
    freememory_final();
    return twDIFF_STOPPED;
  }
  for (int s = 0; s < 2; ++s) pair[s].classes.Reset();

  m_nLargestChange = 0;
  bool stopped = false;
  stChange* list = BuildResult(pair, stopped);
  // The changed flags are done with once the changes are built.
  std::vector<char>().swap(m_Changed);
  pair[0].changed = pair[1].changed = nullptr;
  if (stopped) {
    freememory_final();
    return m_nAppendFailure ? twDIFF_NO_MEMORY : twDIFF_STOPPED;
  }
  changesFound = list ? 1 : 0;
  m_bChangesFound = changesFound;
  m_pChanges = list;
  m_bOwnsMemory = 1;
  r = FillResultEx(list);
  freememory_final();
  return r;
}
