// Tabs to spaces and spaces to tabs of one line.
#include "qmTextTransforms.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
#include <emmintrin.h>
#endif

#include "ByteCount.h"
#include "qmColumns.h"

namespace {

constexpr wchar_t kTransformTab = L'\t';
constexpr wchar_t kTransformFormFeed = L'\f';
// The room for the rest of a line that tabs to spaces takes without counting the line's tabs.
constexpr long long kTransformRoomAlways = 1 << 16;
// The spaces of a tab are written this many at a time.
constexpr long long kTransformSpaceStep = 8;

// The display columns a character starting at `column` takes.
long long TransformWidth(wchar_t c, long long column, const std::vector<long long>& stops) {
  return c == kTransformTab ? qmTabCells(column, stops) : 1;
}

// The cells of the tabs of one line met at growing columns, as qmTabCells counts them: each width
// before the last is passed once, so only the last width, which repeats, takes a remainder.
class TabStopWalk {
 public:
  explicit TabStopWalk(const std::vector<long long>& stops) : stops(stops) {
    last = stops.empty() ? 8 : Width(stops.size() - 1);
    lastMask = (last & (last - 1)) == 0 ? last - 1 : -1;
  }
  // For the next line: its first tab is at a column from 0 again.
  void Restart() { at = 0, stop = 0; }
  // `column` is 0 or more and no smaller than at the call before.
  long long Cells(long long column) {
    for (; at + 1 < stops.size(); ++at) {
      const long long w = Width(at);
      if (stop + w > column) return stop + w - column;
      stop += w;
    }
    const long long past = column - stop;
    return last - (lastMask >= 0 ? past & lastMask : past % last);
  }

 private:
  long long Width(size_t k) const { return stops[k] > 0 ? stops[k] : 8; }
  const std::vector<long long>& stops;
  size_t at = 0;
  long long stop = 0, last = 8, lastMask = 7;
};

// Copies line[k, limit) to o[k - i, ...) up to the first tab: the place of the tab, `tab` then
// set, or `limit`.
template <typename Char>
long long TransformCopyToTab(const Char* line, long long i, long long k, long long limit, Char* o, bool& tab) {
  for (; k < limit; ++k) {
    if (line[k] == Char('\t')) {
      tab = true;
      return k;
    }
    o[k - i] = line[k];
  }
  return k;
}

// Writes n spaces to o, sixteen a step where the processor has SSE2: the last step may reach up
// to fifteen bytes past them, into room that what follows overwrites.
inline void TransformAsciiSpaces(char* o, long long n) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i spaces = _mm_set1_epi8(' ');
  for (long long c = 0; c < n; c += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c), spaces);
#else
  std::memset(o, ' ', size_t(n));
#endif
}

}  // namespace

std::vector<long long> qmConversionTabStops(const std::vector<long long>& widths) {
  std::vector<long long> stops;
  for (long long w : widths) stops.push_back(w > 0 ? w : 8);
  if (stops.empty()) stops.push_back(8);
  return stops;
}

bool qmConversionSpace(wchar_t c) {
  if (c == kTransformFormFeed) return false;
  if (c < 0x80) return c == L' ' || (c >= L'\t' && c <= L'\r');
  return c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x205F || c == 0x3000;
}

long long qmWidestTabStop(const std::vector<long long>& tabStops) {
  long long widest = tabStops.empty() ? 8 : 1;
  for (long long w : tabStops) widest = std::max(widest, w > 0 ? w : 8);
  return widest;
}

long long qmTabsToSpacesRoom(const wchar_t* line, long long length, long long widest) {
  if (length > qmTABS_MAX_LINE) return std::max(length, 0LL);
  // Each tab takes at most the widest stop; the tabs are counted only where that bound is large.
  // (The product against the bound: the test widest <= bound / length without a division.)
  long long bound = 0;
  const bool always =
      !__builtin_mul_overflow(widest, std::max(length, 1LL), &bound) && bound <= kTransformRoomAlways;
  const long long most = always ? bound : length + CountWide(line, length, kTransformTab) * (widest - 1);
  // Past the most, room for the spaces of a tab written eight at a time.
  return most + kTransformSpaceStep;
}

long long qmTabsToSpacesLineInto(const wchar_t* line, long long length, const qmLineWindow& window,
                                 const std::vector<long long>& tabStops, wchar_t* dest, long long outAt,
                                 std::vector<qmTextRun>& runs) {
  if (length <= 0) return 0;
  if (length > qmTABS_MAX_LINE) {
    std::copy(line, line + length, dest);
    return length;
  }
  wchar_t* o = dest;
  long long column = 0, i = 0;
  // Skip: copied, but counted for the columns.
  while (i < length && (i < window.skip || column < window.columnStart)) {
    column += TransformWidth(line[i], column, tabStops);
    *o++ = line[i++];
  }
  TabStopWalk walk(tabStops);
  while (i < length && column < window.columnEnd) {
    // The characters before the next tab take a column each and are copied as they are
    // looked at, up to the window's last column.
    const long long limit = std::min(length, i + (window.columnEnd - column));
    long long k = i;
    bool tab = false;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    // Eight characters a step, stored whole: what lies past a tab is written again after it.
    // The step stays inside the room, which holds at least a character for each one left.
    const __m128i tabs = _mm_set1_epi32(kTransformTab);
    for (; k + 8 <= limit; k += 8) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + (k - i)), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + (k - i) + 4), b);
      const int found = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, tabs))) |
                        (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, tabs))) << 4);
      if (found != 0) {
        k += __builtin_ctz(unsigned(found));
        tab = true;
        break;
      }
    }
#endif
    if (!tab) k = TransformCopyToTab(line, i, k, limit, o, tab);
    o += k - i;
    column += k - i;
    i = k;
    if (!tab) continue;
    const long long n = walk.Cells(column);
    qmAddTextRun(runs, i, 1, outAt + (long long)(o - dest), n);
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    // The spaces eight at a time, the last step reaching past the tab's cells into the room
    // that the characters after it overwrite (a loop of a space a step mispredicted its end
    // at every tab).
    const __m128i spaces = _mm_set1_epi32(L' ');
    for (long long c = 0; c < n; c += kTransformSpaceStep) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c), spaces);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c + 4), spaces);
    }
    o += n;
#else
    o = std::fill_n(o, n, L' ');
#endif
    column += n;
    ++i;
  }
  o = std::copy(line + i, line + length, o);
  return (long long)(o - dest);
}

long long qmTabsToSpacesAsciiBytes(const char* line, long long length, long long readable,
                                   const std::vector<long long>& tabStops, char* o, qmTextRun& span) {
  span = qmTextRun{-1, 0, -1, 0};
  if (length <= 0) return 0;
  if (length > qmTABS_MAX_LINE) {
    std::memcpy(o, line, size_t(length));
    return length;
  }
  // A byte's column is its output place. The bytes up to the next tab are copied sixteen a step,
  // stored whole (what lies past the tab or the line's end is written again after its spaces or
  // lies past the output), and the spaces sixteen a step: the room holds sixteen bytes past the
  // most the line takes. The step that reaches past the line's end is taken as a whole where the
  // readable bytes hold it, its tabs past the end left out; else the rest goes a byte at a time.
  TabStopWalk walk(tabStops);
  long long i = 0, w = 0;
  for (;;) {
    long long k = i;
    bool tab = false;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    const __m128i tabs = _mm_set1_epi8('\t');
    for (; k < length && k + 16 <= readable; k += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + w + (k - i)), v);
      unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tabs)));
      if (length - k < 16) found &= (1u << unsigned(length - k)) - 1;
      if (found != 0) {
        k += __builtin_ctz(found);
        tab = true;
        break;
      }
    }
    if (k > length) k = length;
#endif
    if (!tab) k = TransformCopyToTab(line, i, k, length, o + w, tab);
    w += k - i;
    if (!tab) return w;
    const long long n = walk.Cells(w);
    if (span.inAt < 0) {
      span.inAt = k;
      span.outAt = w;
    }
    TransformAsciiSpaces(o + w, n);
    w += n;
    span.inLen = k + 1 - span.inAt;
    span.outLen = w - span.outAt;
    i = k + 1;
  }
}

long long qmTabsToSpacesAsciiLines(const char* bytes, long long count, long long readable,
                                   const std::vector<long long>& tabStops, char* o, std::vector<qmLineSpan>& spans,
                                   long long& lineEnds) {
  // As the step for one line, with the LF a stop as the tab is: the bytes up to the next tab or
  // LF are copied sixteen a step, stored whole, and the spaces sixteen a step. A line longer
  // than the limit is written again as it stands once its end is known. The cells of a tab at
  // one of the first columns are looked up (most tabs of a file of short lines stand there).
  TabStopWalk walk(tabStops);
  constexpr long long kNearColumns = 64;
  long long near[kNearColumns];
  for (long long c = 0; c < kNearColumns; ++c) near[c] = qmTabCells(c, tabStops);
  long long i = 0, w = 0, lineIn = 0, lineOut = 0;
  lineEnds = 0;
  qmLineSpan span;
  bool spanned = false;
  for (;;) {
    long long k = i;
    bool stop = false;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    const __m128i tabs = _mm_set1_epi8('\t'), feeds = _mm_set1_epi8('\n');
    auto step = [&](long long at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + w + (at - i)), v);
      return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, tabs), _mm_cmpeq_epi8(v, feeds))));
    };
    // Steps inside the run, then one that reaches past its end where the readable bytes hold it.
    for (; k + 16 <= count; k += 16)
      if (const unsigned found = step(k)) {
        k += __builtin_ctz(found);
        stop = true;
        break;
      }
    if (!stop && k < count && k + 16 <= readable) {
      const unsigned found = step(k) & ((1u << unsigned(count - k)) - 1);
      if (found != 0) {
        k += __builtin_ctz(found);
        stop = true;
      } else {
        k = count;
      }
    }
#endif
    for (; !stop && k < count; ++k) {
      if (bytes[k] == '\t' || bytes[k] == '\n') {
        stop = true;
        break;
      }
      o[w + (k - i)] = bytes[k];
    }
    w += k - i;
    const bool lineEnd = !stop || bytes[k] == '\n';
    if (lineEnd) {
      if (k - lineIn > qmTABS_MAX_LINE) {
        std::memcpy(o + lineOut, bytes + lineIn, size_t(k - lineIn));
        w = lineOut + (k - lineIn);
        spanned = false;
      }
      if (spanned) spans.push_back(span);
      if (!stop) return w;
      o[w++] = '\n';
      ++lineEnds;
      spanned = false;
      walk.Restart();
      lineIn = i = k + 1;
      lineOut = w;
      continue;
    }
    const long long column = w - lineOut;
    const long long n = column < kNearColumns ? near[column] : walk.Cells(column);
    if (!spanned) {
      span.line = lineEnds;
      span.inAt = k;
      span.outAt = w;
      spanned = true;
    }
    TransformAsciiSpaces(o + w, n);
    w += n;
    span.inEnd = k + 1;
    span.outEnd = w;
    i = k + 1;
  }
}

bool qmConvertTabsSpacesLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                             const std::vector<long long>& tabStops, std::vector<wchar_t>& out,
                             std::vector<qmTextRun>& runs) {
  return qmConvertTabsSpacesLine(command, line, length, window, tabStops, qmWidestTabStop(tabStops), out, runs);
}

bool qmConvertTabsSpacesLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                             const std::vector<long long>& tabStops, long long widest, std::vector<wchar_t>& out,
                             std::vector<qmTextRun>& runs) {
  const bool toSpaces = command == qmCMD_TABS_TO_SPACES;
  const bool leadingOnly = command == qmCMD_SPACES_TO_TABS;
  if (length <= 0) return false;
  if (length > qmTABS_MAX_LINE || (!toSpaces && !leadingOnly && command != qmCMD_SPACES_TO_TABS_ALL)) {
    out.insert(out.end(), line, line + length);
    return false;
  }
  const size_t runsBefore = runs.size();
  if (toSpaces) {
    // The line is written into a buffer of this thread that holds the most it can take, never
    // cleared, and appended to the output once.
    thread_local std::vector<wchar_t> room;
    const long long most = qmTabsToSpacesRoom(line, length, widest);
    if (room.size() < size_t(most)) room.resize(size_t(most));
    const long long written =
        qmTabsToSpacesLineInto(line, length, window, tabStops, room.data(), (long long)out.size(), runs);
    out.insert(out.end(), room.data(), room.data() + written);
    return runs.size() > runsBefore;
  }
  long long column = 0, i = 0;
  // Skip: copied, but counted for the columns.
  while (i < length && (i < window.skip || column < window.columnStart)) {
    column += TransformWidth(line[i], column, tabStops);
    out.push_back(line[i++]);
  }
  long long cellStart = i;
  for (; i < length && column < window.columnEnd; ++i) {
    const wchar_t c = line[i];
    if (leadingOnly && !qmConversionSpace(c)) break;
    const long long width = TransformWidth(c, column, tabStops);
    // A tab always reaches the next stop; another character completes its cell when it takes
    // the cell's last column.
    const bool endsCell = c == kTransformTab || qmTabCells(column, tabStops) == 1;
    column += width;
    if (!endsCell) continue;
    // The cell's trailing white space, walking back no further than the cell's start.
    long long runStart = i + 1;
    while (runStart > cellStart && qmConversionSpace(line[runStart - 1])) --runStart;
    out.insert(out.end(), line + cellStart, line + runStart);
    const long long runLen = i + 1 - runStart;
    if (runLen > 0 && !(runLen == 1 && line[runStart] == kTransformTab)) {
      qmAddTextRun(runs, runStart, runLen, (long long)out.size(), 1);
      out.push_back(kTransformTab);
    } else {
      out.insert(out.end(), line + runStart, line + i + 1);
    }
    cellStart = i + 1;
  }
  // An incomplete last cell stays as it is.
  out.insert(out.end(), line + cellStart, line + i);
  out.insert(out.end(), line + i, line + length);
  return runs.size() > runsBefore;
}
