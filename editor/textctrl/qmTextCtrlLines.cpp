// The segment text and its display lines: the text buffer, line ends and wrap points, the
// full rebuild of the display-line table, and the queries and table-wide operations on it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ByteCount.h"
#include "LargePages.h"
#include "ProcessorFeatures.h"
#include "SimpleLogger.h"
#include "qmBreakState.h"
#include "qmCommentScan.h"
#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"
#if defined(__SSE2__) && defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
#endif

using namespace qmSyntax;

namespace {

// Width of the tab-stop interval that holds `column`.
long long qmLinesTabInterval(long long column, const std::vector<long long>& tabStops) {
  if (tabStops.empty()) return 1;
  long long stop = 0;
  for (size_t i = 0;; ++i) {
    const long long w = std::max<long long>(1, tabStops[i]);
    if (i + 1 >= tabStops.size() || stop + w > column) return w;
    stop += w;
  }
}

void qmLinesLogFailure(const char* what, int line) { SimpleLogger(__FILE__, line, true)("display lines: %s", what); }

qmTextCtrlHooks qmLinesNoHooks;

}  // namespace

qmTextCtrlHooks& qmTextCtrlCore::Hooks() const { return hooks ? *hooks : qmLinesNoHooks; }

// ---- Text buffer ---------------------------------------------------------------------------

long long qmTextCtrlCore::ReAlloc(long long size) {
  try {
    const size_t n = static_cast<size_t>(std::max<long long>(size, 1));
    qmWideRoom& text = lineData.text;
    const size_t old = text.size();
    if (n > text.capacity()) {
      // A new block holds calloc's zeros past the characters moved into it, not written again:
      // a segment's block is fresh memory from the kernel, zero already, and a write of zeros
      // would touch each of its pages once more before the text is read in.
      qmReserveLarge(text, n);
      text.resize(n);
    } else {
      // Room held before may hold characters of a longer text: cleared a block at a time (a
      // fill with a given value goes one character at a time).
      text.resize(n);
      if (n > old) std::memset(text.data() + old, 0, (n - old) * sizeof(wchar_t));
    }
    ++textGeneration;
  } catch (const std::exception& e) {
    qmLinesLogFailure(e.what(), __LINE__);
    if (outOfMemoryNotice) outOfMemoryNotice();
    return -1;
  }
  return static_cast<long long>(lineData.text.size());
}

long long qmTextCtrlCore::ReAllocCheck(long long extra, wchar_t** text) {
  qmLineTextAccess access(lineData);
  const long long n = static_cast<long long>(lineData.text.size());
  if (textLength + extra >= n) {
    if (ReAlloc(std::max(n + cfgMaxColumns, textLength + extra + 4)) < 0) return -1;
    if (text) *text = lineData.text.data();
  }
  return static_cast<long long>(lineData.text.size());
}

// ---- Line ends and wrap points ---------------------------------------------------------------

long long qmTextCtrlCore::EndOfLine(const wchar_t* text, long long count, long long maxColumn, long long& eolLen,
                                    long long* columns) const {
  // The scan that gives no columns is the one of every line of an unwrapped rebuild: it keeps
  // no count it does not give.
  return columns ? ScanLineEnd<true>(text, count, maxColumn, eolLen, columns)
                 : ScanLineEnd<false>(text, count, maxColumn, eolLen, nullptr);
}

template <bool kColumns>
long long qmTextCtrlCore::ScanLineEnd(const wchar_t* text, long long count, long long maxColumn, long long& eolLen,
                                      long long* columns) const {
  const wchar_t eol = static_cast<wchar_t>(eolChar);
  const wchar_t page = showPageBreaks ? static_cast<wchar_t>(cfgPageChar) : eol;
  long long column = 0, i = 0;
  for (; i < count; ++i) {
    // A run of characters that each take one column and stay within maxColumn needs no other
    // test: only a line end, a page break or a tab ends it.
    const long long run = i + std::min(count - i, maxColumn - column);
    const long long j = FirstOfWide(text, i, run, eol, page, sTab);
    column += j - i;
    i = j;
    if (i >= count) break;
    const wchar_t c = text[i];
    if (c == eol) break;
    if (showPageBreaks && c == static_cast<wchar_t>(cfgPageChar)) break;
    const long long after = column + (c == sTab ? qmTabCells(column, tabStops) : 1);
    if (after > maxColumn && after > qmLinesTabInterval(column, tabStops)) break;
    column = after;
  }
  if constexpr (kColumns) *columns = column;
  long long content = i, len = 1;
  if (i < count && eolChar == 10 && text[i] == L'\n' && i > 0 && text[i - 1] == L'\r') {
    content = i - 1;
    len = 2;
  }
  if (i < count && (column < maxColumn || text[i] == static_cast<wchar_t>(eolChar))) eolLen = len;
  return content;
}

namespace {
// The indentation (spaces and tabs) of a line whose first display line takes `n` characters,
// kept in `indent` when it has none yet and the line holds more than it.
void NoteWrapIndent(const wchar_t* text, long long n, long long* indent) {
  if (*indent > 0 || n <= 0) return;
  long long k = 0;
  while (k < n && (text[k] == L' ' || text[k] == qmTextCtrlCore::sTab)) ++k;
  if (k > 0 && k < n) *indent = k;
}
}  // namespace

long long qmTextCtrlCore::WrapLine(const wchar_t* text, long long count, long long wrapCol, long long* indent) const {
  if (count <= 0) return 0;
  if (hexMode) return count;
  long long n = 0;
  if (wrapCol <= 0) {
    n = ClipLine(text, count);
  } else {
    long long column = 0;
    for (; n < count; ++n) {
      // Characters other than tabs that end before the wrap column go on without a test.
      const long long run = n + std::min(count - n, wrapCol - 1 - column);
      const long long j = FirstOfWide(text, n, run, sTab, sTab, sTab);
      column += j - n;
      n = j;
      if (n >= count) break;
      const wchar_t c = text[n];
      const long long after = column + (c == sTab ? qmTabCells(column, tabStops) : 1);
      if (after >= wrapCol && c != L' ' && c != sTab) break;
      column = after;
    }
  }
  if (indent) NoteWrapIndent(text, n, indent);
  if (n >= count) return count;

  const long long floor = indent ? static_cast<long long>(static_cast<int32_t>(*indent & 0xFFFFFFFF)) : 0;
  const bool html = qmWordFiles().IsInHTMLFamily(fileType);
  long long candidate = -1, fallback = -1;
  for (long long k = n; k > floor; --k) {
    const wchar_t c = text[k];
    if (qmSyntaxIsSpace(c)) {
      if (k < n) {
        candidate = k;
        break;
      }
      if (qmSyntaxIsSpace(text[n - 1])) return n;
      continue;
    }
    if (c == L'-' && cfgBreakHyphen) {
      if (!html) {
        candidate = k;
        break;
      }
      const bool closer = text[k - 1] == L'-' && k + 1 < count && text[k + 1] == L'>';
      const bool opener = (k <= count - 3 && (text[k + 1] == L'-' || text[k + 2] == L'>')) ||
                          (k >= 3 && text[k - 1] == L'-' && text[k - 2] == L'!' && text[k - 3] == L'<');
      if (!closer && !opener) {
        candidate = k;
        break;
      }
    }
    if (html && c == L'<') {
      candidate = k - 1;
      break;
    }
    if ((c == L';' || c == L',') && fallback < 0) fallback = k;
  }
  long long result = n;
  if (candidate > floor)
    result = candidate + 1;
  else if (fallback > floor)
    result = fallback + 1;
  // Every display line takes at least one character, so that a rebuild always advances.
  return std::clamp<long long>(result, 1, count);
}

long long qmTextCtrlCore::ClipLine(const wchar_t* text, long long count) const {
  long long avail = editor.textAreaWidth - (editor.isDocMap ? 2 : 4);
  if (avail < 6 * editor.charWidth) avail = 8 * editor.charWidth;
  long long n = 0;
  if (fixedPitch) {
    const long long sample = std::max<long long>(1, editor.sampleWidth);
    long long column = 0;
    for (; n < count; ++n) {
      const long long after = column + (text[n] == sTab ? qmTabCells(column, tabStops) : 1);
      if (after * sample / 10 - editor.overhang > avail) break;
      column = after;
    }
  } else {
    n = LineLengthFromTextExtent(text, count, avail, nullptr, nullptr, nullptr);
  }
  if (n < count && text[n] == L' ') ++n;
  return n;
}

long long qmTextCtrlCore::LineLengthFromTextExtent(const wchar_t* text, long long count, long long maxWidth,
                                                   long long* expandedLength, long long* width,
                                                   long long* lastCharWidth) const {
  const ScreenPart& sp = editor;
  const long long sampleLen = 10;
  const long long sample = std::max<long long>(1, sp.sampleWidth);
  auto measure = [&](const std::wstring& s) { return sp.TextWidth(s.data(), s.size(), 0); };
  if (maxWidth <= 0 || count <= 0) {
    if (expandedLength) *expandedLength = 0;
    if (width) *width = 0;
    if (lastCharWidth) *lastCharWidth = fixedPitch ? sample / sampleLen : sp.charWidth;
    return 0;
  }
  std::wstring expanded;
  std::vector<long long> sourceEnds;  // expanded length after each character taken
  expanded.reserve(static_cast<size_t>(std::min<long long>(cfgMaxColumns, 2 * count)));
  // Widths are estimated from the metrics until the estimate reaches the limit; from there
  // every further character is measured.
  long long estimate = 0, remainder = 0, w = 0, taken = 0, last = 0;
  bool exact = false;
  while (taken < count) {
    const wchar_t c = text[taken];
    const long long column = static_cast<long long>(expanded.size());
    const long long cells = c == sTab ? qmTabCells(column, tabStops) : 1;
    if (c == sTab)
      expanded.append(static_cast<size_t>(cells), L' ');
    else
      expanded.push_back(c == 0 || c == 10 || c == 13 || c == static_cast<wchar_t>(cfgPageChar) ? L' ' : c);
    if (!exact) {
      if (fixedPitch)
        estimate += sample * cells / sampleLen;
      else
        estimate += cells * (c == sTab && cells > 1 ? sp.spaceWidth : sp.charWidth);
      estimate -= sp.overhang;
      remainder += cells * sp.pitchRemainder;
      estimate += remainder / sampleLen;
      remainder %= sampleLen;
      if (estimate >= maxWidth) {
        exact = true;
        w = measure(expanded);
      }
    } else {
      w = measure(expanded);
    }
    if (exact && w > maxWidth) {
      // This character does not fit: take it back out.
      expanded.resize(static_cast<size_t>(sourceEnds.empty() ? 0 : sourceEnds.back()));
      const long long fitting = measure(expanded);
      last = w - fitting;
      w = fitting;
      break;
    }
    sourceEnds.push_back(static_cast<long long>(expanded.size()));
    ++taken;
    if (exact && w >= maxWidth) break;
  }
  if (!exact && taken > 0) w = measure(expanded);
  while (w > maxWidth && taken > 0) {
    --taken;
    sourceEnds.pop_back();
    expanded.resize(static_cast<size_t>(sourceEnds.empty() ? 0 : sourceEnds.back()));
    const long long fitting = measure(expanded);
    last = w - fitting;
    w = fitting;
  }
  if (expandedLength) *expandedLength = static_cast<long long>(expanded.size());
  if (width) *width = w;
  if (lastCharWidth) *lastCharWidth = last ? last : (fixedPitch ? sample / sampleLen : sp.charWidth);
  return taken;
}

long long qmTextCtrlCore::GetMaxWrapCol() const {
  // The wrap column's room or the window's, with the same margin past it in both: the scan of
  // a line that fits reaches its terminator (the CR LF after a line one column short of the
  // wrap column included), so that the line ends there and is not wrapped before its CR.
  long long columns = wrapColumn;
  if (wrapMode == 0) {
    const long long w = editor.textAreaWidth;
    columns = fixedPitch ? w * 10 / std::max<long long>(1, editor.sampleWidth)
                         : w / std::max<long long>(1, editor.charWidth);
  }
  return columns + (fixedPitch ? 2 : 500);
}

long long qmTextCtrlCore::MyGetTabbedTextExtent(const wchar_t* text, long long n) const {
  // A short expansion stays on the stack (the rebuild measures the indentation of every
  // indented line); a longer one moves to a string.
  constexpr size_t kLocal = 512;
  wchar_t local[kLocal];
  std::wstring s;
  size_t length = 0;
  bool inLocal = true;
  auto put = [&](wchar_t c, size_t times) {
    if (inLocal && length + times > kLocal) {
      s.assign(local, length);
      inLocal = false;
    }
    if (inLocal)
      std::fill(local + length, local + length + times, c);
    else
      s.append(times, c);
    length += times;
  };
  for (long long i = 0; i < n; ++i) {
    const wchar_t c = text[i];
    if (c == sTab)
      put(L' ', static_cast<size_t>(qmTabCells(static_cast<long long>(length), tabStops)));
    else
      put(c == 0 || c == 10 || c == 13 || c == static_cast<wchar_t>(cfgPageChar) ? L' ' : c, 1);
  }
  return inLocal ? editor.TextWidth(local, length, 0) : editor.TextWidth(s.data(), s.size(), 0);
}

// ---- The full rebuild -------------------------------------------------------------------------

bool qmTextCtrlCore::GrowLines(size_t atLeast) {
  std::vector<LB>& lines = lineData.lines;
  if (lines.size() >= atLeast) return true;
  try {
    const size_t n = std::max(atLeast, lines.size() + 500);
    qmReserveLarge(lines, n);
    lines.resize(n);
  } catch (const std::exception& e) {
    qmLinesLogFailure(e.what(), __LINE__);
    if (outOfMemoryNotice) outOfMemoryNotice();
    return false;
  }
  return true;
}

// The state a rebuild carries into the display line `first` when that line starts a file line
// or continues one whose first display line set the indentation already measured into st.
void qmTextCtrlCore::BreakStateAt(BreakState& st, const LB& first) const {
  const qmWordFileStore& store = qmWordFiles();
  st.syntax = store.IsSyntaxFileType(fileType);
  // The comment and string scan of a display line reads only the characters it is given, so it
  // reads them where they stand; the search for language switches keeps a zero-terminated copy.
  st.inPlace = st.syntax && !store.MultiLangSyntax(store.GetSyntaxLangType(fileType));
  st.limit = std::min(cfgMaxColumns, textLength);
  if (wordWrap) st.limit = std::min(st.limit, GetMaxWrapCol());
  st.lang = lineData.Syntax(first).language;
  st.loaded = store.IsSyntaxFileType(st.lang) ? st.lang : fileType;
  st.cs = qmCommentStruct();
  store.PreLoadCommentStruct(st.loaded, st.cs);
  st.endsWithScan = st.inPlace && reuseLineEndStates && wordWrap && !hexMode && wrapColumn > 0;
  st.eol = static_cast<wchar_t>(eolChar);
  st.page = static_cast<wchar_t>(showPageBreaks ? cfgPageChar : eolChar);
  st.pairs = eolChar == 10;
  // The copies for the syntax scan and the indented wrap grow when a line needs them: most
  // rebuilds copy no line (a rebuild of a plain text none), and zeroing room up front for the
  // longest line cost every rebuild two clears of 80 KB.
}

// The sets of InertLine for the definitions `cs` of the language `loaded`.
void qmTextCtrlCore::BreakState::PrepareInert() {
  qmSyntaxPlainChars chars = qmCommentScan::PlainChars(cs);
  const wchar_t tab = qmTextCtrlCore::sTab;
  bool tabInert = true;
  for (const wchar_t special : {cs.lineComment[0], cs.lineCommentAlt[0], cs.quote1, cs.quote2, cs.blockOn[0],
                                cs.blockOff[0], cs.blockOnAlt[0], cs.blockOffAlt[0], cs.escapeChar,
                                cs.continuationChar, cs.literalPrefix})
    tabInert = tabInert && special != tab;
  if (tabInert) chars.Include(tab);
  inert.Set(chars);
  qmSyntaxPlainChars inBlock;
  for (const wchar_t first : {cs.blockOn[0], cs.blockOff[0], cs.blockOnAlt[0], cs.blockOffAlt[0]})
    inBlock.Exclude(first);
  blockStops.Set(inBlock);
  qmSyntaxPlainChars inCode = inBlock;
  for (const wchar_t first : {cs.lineComment[0], cs.lineCommentAlt[0], cs.quote1, cs.quote2}) inCode.Exclude(first);
  // Outside a tag, where a line so begun is, a '<' may begin one (inside which a quote opens a
  // string); a '>' changes nothing there.
  if (cs.quotesInTags) inCode.Exclude(L'<');
  codeStops.Set(inCode);
  inertFor = loaded;
}

// True when text[0 .. count) holds only characters that a comment and string scan with the
// definitions `cs` passes without changing any mark carried past them: the plain characters
// of the definitions, and the tab where it is none of their characters. Such a line leaves a
// scan's state as it found it, so its state after follows from its start state alone.
bool qmTextCtrlCore::BreakState::InertLine(const wchar_t* text, long long count, const LS& start) {
  if (inertFor != loaded) PrepareInert();
  if (start.flags != 0) return inert.End(text, 0, count) == count;
  // Outside a block comment a quote or a line comment would set a flag; inside one only its
  // strings count (no string or line comment starts there). Each stop is tested against every
  // string, so a stop at a character that begins none (a 0) passes. A line of inert characters
  // passes too: they hold none of the stops.
  const bool inBlockComment = start.blockComment != 0;
  const qmSyntaxPlainRun& stops = inBlockComment ? blockStops : codeStops;
  for (long long j = stops.End(text, 0, count); j < count; j = stops.End(text, j + 1, count))
    if (!QuietAt(text, count, j, inBlockComment)) return false;
  return true;
}

bool qmTextCtrlCore::BreakState::QuietAt(const wchar_t* text, long long end, long long j, bool inBlockComment) const {
  // A string matches only where its first character stands: the others are not compared.
  const wchar_t c = text[j];
  if ((c == cs.blockOn[0] && qmMatchAt(text, end, j, cs.blockOn, cs.blockOnLength)) ||
      (c == cs.blockOff[0] && qmMatchAt(text, end, j, cs.blockOff, cs.blockOffLength)) ||
      (c == cs.blockOnAlt[0] && qmMatchAt(text, end, j, cs.blockOnAlt, cs.blockOnAltLength)) ||
      (c == cs.blockOffAlt[0] && qmMatchAt(text, end, j, cs.blockOffAlt, cs.blockOffAltLength)))
    return false;
  if (inBlockComment) return true;
  if (c != 0 && (c == cs.quote1 || c == cs.quote2)) return false;
  if (cs.quotesInTags && c == L'<') return false;
  return !((c == cs.lineComment[0] && qmMatchAt(text, end, j, cs.lineComment, qmLineCommentLength(cs.lineComment))) ||
           (c == cs.lineCommentAlt[0] &&
            qmMatchAt(text, end, j, cs.lineCommentAlt, qmLineCommentLength(cs.lineCommentAlt))));
}

void qmTextCtrlCore::BreakState::ScanLine(const wchar_t* text, long long count, LS& ls,
                                          const std::vector<long long>& tabStops) {
  if (preparedFor != loaded) {
    prepared = qmCommentScan(&cs, 0, 0, loaded, tabStops);
    preparedFor = loaded;
  }
  ls.switches[0].position = kSwitchEnd;
  ls.hasSwitches = false;
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  qmCommentScan scan = prepared.From(ls.blockComment, ls.flags, tabStops);
  scan.Run(text, 0, count);
  ls.blockComment = static_cast<int>(scan.Block());
  ls.flags = static_cast<int>(scan.Flags());
}

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(QM_HAVE_AVX2_FORMS)
namespace {
// Thirty-two characters packed to bytes by saturation, as PackWide16 packs sixteen, each group
// of four in its lane: groups 0, 2, 4, 6 and then 1, 3, 5, 7 of the text.
__attribute__((target("avx2"), always_inline)) inline __m256i PackWide32InLanes(const wchar_t* text) {
  const __m256i* v = reinterpret_cast<const __m256i*>(text);
  return _mm256_packus_epi16(_mm256_packs_epi32(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                             _mm256_packs_epi32(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3)));
}

// One bit for each of text[0 .. 32) that may be a stop of the tables `low` and `high` (see
// BreakState::stopLow), or beyond ASCII where those are not `wide` (all in the set): the
// characters packed to bytes as PlainStops32 packs them, and each byte looked up by its halves.
__attribute__((target("avx2"))) uint32_t ClassStops32(const wchar_t* text, const unsigned char* low,
                                                      const unsigned char* high, bool wide) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i bytes = _mm256_permutevar8x32_epi32(PackWide32InLanes(text), order);
  const __m256i lowTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low)));
  const __m256i highTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i byLow = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(bytes, nibble));
  const __m256i byHigh = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
  const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(byLow, byHigh), _mm256_setzero_si256());
  const uint32_t hits = ~static_cast<uint32_t>(_mm256_movemask_epi8(none));
  return wide ? hits : hits | static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
}
}  // namespace
#endif

#if defined(__GNUC__)
#define QM_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define QM_ALWAYS_INLINE inline
#endif

// Inline in both of its callers: in a run of inert lines its call, set-up and return cost more
// than a tenth of a line's work.
QM_ALWAYS_INLINE bool qmTextCtrlCore::BreakState::ScanToLineEnd(const wchar_t* text, long long pos, long long count,
                                                                long long textEnd, const LS& start, long long wrapColumn,
                                                                const std::vector<long long>& tabStops, LineEnd& out) {
  const wchar_t tab = qmTextCtrlCore::sTab;
  if (inertFor != loaded) PrepareInert();
  if (endsFor != loaded || endsEol != eol || endsPage != page) {
    endsFor = loaded;
    endsEol = eol;
    endsPage = page;
    // The inert test of a stop reads past it only into a comment string: where none holds the
    // line end or the carriage return, a test reading on past the line's end (not yet found at
    // the stop) answers as one of the line alone. A carriage return shown as the page break
    // ends its display line before the line feed after it, as the line-end scan reads it: the
    // test, which takes the two as one line end, is not used then.
    endsUsable = eol > 0 && eol < 128 && page > 0 && page < 128 && page != L'\r';
    auto free = [&](const wchar_t* chars, long long n) {
      for (long long k = 0; k < n && chars[k] != 0; ++k)
        if (chars[k] == eol || chars[k] == L'\r') endsUsable = false;
    };
    free(cs.blockOn, cs.blockOnLength);
    free(cs.blockOff, cs.blockOffLength);
    free(cs.blockOnAlt, cs.blockOnAltLength);
    free(cs.blockOffAlt, cs.blockOffAltLength);
    free(cs.lineComment, qmLineCommentLength(cs.lineComment));
    free(cs.lineCommentAlt, qmLineCommentLength(cs.lineCommentAlt));
    // The stops of InertLine in every state (those of the other states are among the ones of a
    // line begun in a string or line comment), and the line end, the page break, the tab and
    // the carriage return.
    qmSyntaxPlainChars set = inert.Chars();
    for (const wchar_t c : {eol, page, tab, wchar_t(L'\r')}) set.Exclude(c);
    inertEnds.Set(set);
    std::fill(std::begin(stopLow), std::end(stopLow), 0);
    for (int h = 0; h < 16; ++h) stopHigh[h] = h < 8 ? static_cast<unsigned char>(1u << h) : 0;
    stopLow[0] = 1;  // 0, which every character below 0 packs to, is always a stop
    for (int c = 1; c < 128; ++c)
      if (!set.Has(static_cast<wchar_t>(c))) stopLow[c & 15] |= static_cast<unsigned char>(1u << (c >> 4));
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(QM_HAVE_AVX2_FORMS)
    wideSteps = qmProcessorHasAvx2();
#endif
    keptAt = -64;  // the stops kept were another set's
  }
  if (!endsUsable) return false;
  const long long maxColumns = qmTextCtrlCore::cfgMaxColumns;
  const wchar_t* line = text + pos;
  // The line's end at line[k]: its columns (a carriage return before the line feed takes one,
  // as the line-end scan counts it), within the wrap column and the column limit.
  auto ended = [&](long long k, long long extra) {
    const bool pair = line[k] != eol;
    out.content = k;
    out.terminator = pair ? 2 : 1;
    out.columns = k + extra + (pair ? 1 : 0);
    return out.columns < wrapColumn && out.columns < maxColumns;
  };
  auto lineEndAt = [&](long long k) {
    return line[k] == eol || (pairs && line[k] == L'\r' && k + 1 < count && line[k + 1] == eol);
  };
  // The columns a tab at text[k] takes past its one, or -1 where it would cross the limit.
  auto tabExtra = [&](long long k, long long extra) -> long long {
    const long long column = k + extra;
    const long long after = column + qmTabCells(column, tabStops);
    if (after > maxColumns && after > qmLinesTabInterval(column, tabStops)) return -1;
    return after - column - 1;
  };

  // The stops of InertLine, and the line's end: a line of inert characters is done at its end.
  // The stops of every state are found 32 characters a step (16 without AVX2), and a step's are
  // kept for the lines after it that begin in it (most lines are shorter than two steps); the
  // state the line begins in decides which of them count.
  const bool inBlockComment = start.blockComment != 0;
  const qmSyntaxPlainChars& quiet = start.flags != 0 ? inert.Chars() : inBlockComment ? blockStops.Chars() : codeStops.Chars();
  const qmSyntaxPlainChars& passed = inertEnds.Chars();
  long long extra = 0;
  bool inertSoFar = true;
  const long long end = pos + count;
  const long long step = wideSteps ? 32 : 16;
  for (long long from = pos;;) {
    long long k = end;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    if (from >= keptAt && from < keptAt + step && text == keptText) {
      const uint32_t rest = keptMask >> (from - keptAt);
      if (rest == 0) {
        from = keptAt + step;
        continue;
      }
      k = std::min(from + __builtin_ctz(rest), end);
    } else if (from < end && from + step <= textEnd && (wideSteps || inertEnds.Stepped())) {
      keptText = text;
      keptAt = from;
#if defined(QM_HAVE_AVX2_FORMS)
      if (wideSteps) {
        keptMask = ClassStops32(text + from, stopLow, stopHigh, passed.Has(wchar_t(0x100)));
        continue;
      }
#endif
      keptMask = inertEnds.Step(text + from);
      continue;
    } else
#endif
    {
      k = inertEnds.End(text, from, end);
    }
    if (k >= end) return false;
    const wchar_t c = text[k];
    from = k + 1;
    if (passed.Has(c)) continue;  // a step's bit that its character does not take
    if (lineEndAt(k - pos)) {
      if (!ended(k - pos, extra)) return false;
      out.inert = inertSoFar;
      return true;
    }
    if (c == page) return false;
    if (c == tab) {
      const long long more = tabExtra(k - pos, extra);
      if (more < 0) return false;
      extra += more;
    }
    if (inertSoFar && !quiet.Has(c))
      inertSoFar = start.flags == 0 && QuietAt(line, count, k - pos, inBlockComment);
  }
}

namespace {

// The fields of a rebuilt display line that follow from where it starts; its state and painted
// forms are set apart.
inline void StartRecord(LB& next, bool continuation, long long start, int terminatorBefore, long long lineNumber) {
  next.continuation = continuation;
  next.start = start;
  next.terminatorBefore = terminatorBefore;
  next.lineNumber = lineNumber;
  next.hidden = next.bookmark = false;
  next.hiddenBefore = 0;
  next.nextVisible = 1;
  next.prevVisible = 1;
  next.wrapIndent = 0;
}

// The place of the lowest set bit of `bits` (not 0) as a 64-bit count. The builtin's count is
// an int, which the compiler widens once more in a loop over a mask's bits, and clears the
// register it lands in first: two more instructions a line end in the runs below.
QM_ALWAYS_INLINE long long LowestBit(uint64_t bits) {
#if defined(__GNUC__) && defined(__x86_64__)
  uint64_t k;
  // rep bsf: tzcnt where the processor has it, else bsf, the same count for a bit set.
  __asm__("rep bsfq %1, %0" : "=r"(k) : "rm"(bits) : "cc");
  return static_cast<long long>(k);
#else
  return __builtin_ctzll(bits);
#endif
}

// A run of plain display lines being written: the records so far and where the open line
// began.
struct PlainRun {
  LB* records;
  const wchar_t* text;
  uint32_t state;       // the syntax state every line of the run starts in
  long long c;          // the last record written
  long long pos;        // where the open line begins
  long long lineNumber;  // the open line's number
  long long t;          // the terminator length before the open line
  long long widest;     // the longest line's characters

  // The record of a line whose end is at `j`; `cr` is 1 where a carriage return before the
  // line end makes the terminator a pair.
  QM_ALWAYS_INLINE void Record(long long j, long long cr) {
    const long long content = j - pos - cr, length = 1 + cr;
    LB& next = records[c + 1];
    StartRecord(next, false, j + 1, static_cast<int>(length), ++lineNumber);
    next.syntax = state;
    pos = j + 1;
    t = length;
    widest = std::max(widest, content);
    ++c;
  }

  // Record for every line end of `ends` when none ends in a pair: each terminator is one
  // character, so the loop carries no carriage-return bit and keeps the open line's start, its
  // number and the widest line in registers, writing the run's fields back once.
  QM_ALWAYS_INLINE void LineFeeds(long long b, uint64_t ends) {
    if (ends == 0) return;
    LB* next = records + c + 1;
    long long open = pos, line = lineNumber, wide = widest;
    for (uint64_t at = ends; at != 0; at &= at - 1) {
      const long long j = b + LowestBit(at);
      StartRecord(*next, false, j + 1, 1, ++line);
      next->syntax = state;
      wide = std::max(wide, j - open);
      open = j + 1;
      ++next;
    }
    c += line - lineNumber;
    pos = open;
    lineNumber = line;
    widest = wide;
    t = 1;
  }

  // The records of the line ends of a stretch from `b` on (bit k of `ends`, carriage returns
  // at the bits of `returns`) that has no tab or page break, room for a record at each of its
  // line ends, and none of its lines reaching the column limit or a terminator past the
  // text: no check a line. A pair's carriage return is the bit before its line feed (the
  // stretch's first character has the one before the stretch, when the line began earlier).
  QM_ALWAYS_INLINE void Ends(long long b, uint64_t ends, uint64_t returns, bool pairs) {
    const uint64_t crBefore = pairs ? (returns << 1) | (b > pos && text[b - 1] == L'\r' ? 1u : 0u) : 0;
    // Mostly no line of a stretch ends in a pair, and no line's end then asks. The places are
    // counted in 64 bits, as the records' offsets are.
    if (crBefore == 0) {
      LineFeeds(b, ends);
      return;
    }
    uint64_t at = ends;
    for (; at != 0; at &= at - 1) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(at));
      Record(b + k, static_cast<long long>((crBefore >> k) & 1u));
    }
  }
};

// What ends a run's whole steps.
struct PlainStops {
  long long textEnd, lastNext, span;
  wchar_t eol, page, tab;
  bool pairs;

  // Whether a step of `n` characters from `b` that has no tab or page break is taken whole:
  // a record for each of its characters, its last line's terminator within the text, and the
  // open line short of the column limit at its end.
  QM_ALWAYS_INLINE bool Whole(const PlainRun& run, long long b, long long n) const {
    return run.c + n < lastNext && b + n + 2 <= textEnd && b + n - run.pos < span;
  }
};

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(QM_HAVE_AVX2_FORMS)
// The stops of thirty-two characters, one bit a character: line ends, tabs and page breaks
// that are not line ends, and carriage returns.
struct PlainMasks32 {
  uint32_t ends, others, returns;
};

// Thirty-two characters packed to bytes by saturation, as PackWide16 packs sixteen, in the
// text's order, and their stops.
__attribute__((target("avx2"), always_inline)) inline PlainMasks32 PlainStops32(const wchar_t* text, __m256i eol8,
                                                                               __m256i page8, __m256i tab8, __m256i cr8) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i bytes = _mm256_permutevar8x32_epi32(PackWide32InLanes(text), order);
  const uint32_t ends = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, eol8)));
  const __m256i others = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, page8), _mm256_cmpeq_epi8(bytes, tab8));
  return {ends, static_cast<uint32_t>(_mm256_movemask_epi8(others)) & ~ends,
          static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, cr8)))};
}

// The steps of sixty-four characters of PlainStepsAvx2 from the open line's start, the first
// of them taken whole (PlainStops::Whole); with `kPairs` a carriage return before a line end
// makes its terminator a pair. The run's fields are kept in locals here, the record to write
// next as a pointer, and written back once: a step's work is then its masks and a record a
// line end. Answers where the steps stopped; `stopped` is set where a tab or page break did.
template <bool kPairs>
__attribute__((target("avx2,bmi"), always_inline)) inline long long PlainSteps64Avx2(
    PlainRun& run, const PlainStops& stops, __m256i eol8, __m256i page8, __m256i tab8, bool& stopped) {
  const __m256i cr8 = _mm256_set1_epi8('\r');
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const wchar_t* const text = run.text;
  LB* const records = run.records;
  const uint32_t state = run.state;
  // Whole for a step of 64 from b: a record for each of its characters (the next record is at
  // most the one at lastNext - 64), its last line's terminator within the text, and the open
  // line short of the column limit at its end.
  LB* const lastFirst = records + (stops.lastNext - 64);
  const long long lastB = stops.textEnd - 66, span = stops.span;
  LB* const first = records + run.c + 1;
  LB* next = first;
  long long b = run.pos, open = run.pos, line = run.lineNumber, wide = run.widest;
  // Whether the character before the step is a carriage return of the open line (the first
  // step begins at the line's start).
  uint64_t crCarry = 0;
  // The page break is no stop where it is the line end (not shown): the tab stands for it, so
  // that neither stop is a line end (see PlainStepsAvx2) and the stops need no test against them.
  const __m256i pageOrTab8 = stops.page == stops.eol ? tab8 : page8;
  // The steps after the next one that stay within the records and the text whatever lines they
  // hold (a step writes sixty-four records at most), -1 where the next one does not: these
  // bounds are tested again only once the steps they allow are taken.
  auto SureSteps = [lastFirst, lastB](const LB* at, long long from) -> long long {
    if (at > lastFirst || from > lastB) return -1;
    return std::min<long long>((lastFirst - at) / 64, (lastB - from) / 64);
  };
  long long sure = SureSteps(next, b);
  bool byStop = false;
  for (;;) {
    // The lanes' order is put back only where the places count: in the line ends' mask.
    const __m256i low = PackWide32InLanes(text + b), high = PackWide32InLanes(text + b + 32);
    const __m256i endsLow = _mm256_cmpeq_epi8(low, eol8), endsHigh = _mm256_cmpeq_epi8(high, eol8);
    const __m256i others =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(low, pageOrTab8), _mm256_cmpeq_epi8(low, tab8)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(high, pageOrTab8), _mm256_cmpeq_epi8(high, tab8)));
    const __m256i returnsLow = _mm256_cmpeq_epi8(low, cr8), returnsHigh = _mm256_cmpeq_epi8(high, cr8);
    // Mostly a step holds neither a stop nor a carriage return, and follows none: one test.
    const __m256i any = kPairs ? _mm256_or_si256(others, _mm256_or_si256(returnsLow, returnsHigh)) : others;
    uint64_t crBefore = 0;
    if (!_mm256_testz_si256(any, any) || crCarry != 0) {
      if (!_mm256_testz_si256(others, others)) {
        byStop = true;
        break;
      }
      if (kPairs) {
        // A pair's carriage return is the bit before its line feed; one at the step's last
        // place is the next step's to see.
        const uint64_t at =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(returnsLow, order))) |
            uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(returnsHigh, order)))}
                << 32;
        crBefore = at << 1 | crCarry;
        crCarry = at >> 63;
      }
    }
    uint64_t ends =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(endsLow, order))) |
        uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(endsHigh, order)))} << 32;
    if (crBefore == 0) {
      for (; ends != 0; ends &= ends - 1) {
        const long long j = b + LowestBit(ends);
        StartRecord(*next, false, j + 1, 1, ++line);
        next->syntax = state;
        wide = std::max(wide, j - open);
        open = j + 1;
        ++next;
      }
    } else {
      for (; ends != 0; ends &= ends - 1) {
        const long long k = LowestBit(ends), j = b + k;
        const long long cr = static_cast<long long>((crBefore >> k) & 1u);
        StartRecord(*next, false, j + 1, static_cast<int>(1 + cr), ++line);
        next->syntax = state;
        wide = std::max(wide, j - open - cr);
        open = j + 1;
        ++next;
      }
    }
    b += 64;
    if (b + 64 - open >= span) break;
    if (--sure < 0 && (sure = SureSteps(next, b)) < 0) break;
  }
  run.c = next - records - 1;
  run.pos = open;
  run.lineNumber = line;
  run.widest = wide;
  if (next != first) run.t = next[-1].terminatorBefore;  // the terminator before the open line
  stopped = byStop;
  if (byStop) {
    // A plain first half is taken as it stands (what the step of thirty-two would take).
    const PlainMasks32 half = PlainStops32(text + b, eol8, page8, tab8, cr8);
    if (half.others == 0) {
      run.Ends(b, half.ends, kPairs ? half.returns : 0, kPairs);
      b += 32;
    }
  }
  return b;
}

// Sixty-four, then thirty-two characters a step from the open line's start while each step is
// plain and taken whole (PlainStops::Whole); answers where the steps stopped, for the
// sixteen-character steps to go on from. A step of sixty-four holds two of thirty-two.
__attribute__((target("avx2,bmi"))) long long PlainStepsAvx2(PlainRun& shared, const PlainStops& limits) {
  // Through locals, kept in registers (see PlainLineRun).
  PlainRun run = shared;
  const PlainStops stops = limits;
  const __m256i eol8 = _mm256_set1_epi8(static_cast<char>(stops.eol));
  const __m256i page8 = _mm256_set1_epi8(static_cast<char>(stops.page));
  const __m256i tab8 = _mm256_set1_epi8(static_cast<char>(stops.tab));
  const __m256i cr8 = _mm256_set1_epi8('\r');
  long long b = run.pos;
  if (stops.tab != stops.eol && stops.Whole(run, b, 64)) {
    bool stopped = false;
    b = stops.pairs ? PlainSteps64Avx2<true>(run, stops, eol8, page8, tab8, stopped)
                    : PlainSteps64Avx2<false>(run, stops, eol8, page8, tab8, stopped);
    if (stopped) {
      shared = run;
      return b;
    }
  }
  for (; stops.Whole(run, b, 32); b += 32) {
    const PlainMasks32 step = PlainStops32(run.text + b, eol8, page8, tab8, cr8);
    if (step.others != 0) break;
    run.Ends(b, step.ends, stops.pairs ? step.returns : 0, stops.pairs);
  }
  shared = run;
  return b;
}
#endif
}  // namespace

bool qmTextCtrlCore::BreakLoopGoesOn(const BreakState& st, long long pos) const {
  const wchar_t* text = lineData.text.data();
  return pos + st.t <= textLength || (pos < textLength && text[pos] == static_cast<wchar_t>(cfgPageChar));
}

void qmTextCtrlCore::BreakStep(BreakState& st, LB& cur, LB& next) {
  const qmWordFileStore& store = qmWordFiles();
  const wchar_t* text = lineData.text.data();
  const wchar_t pageChar = static_cast<wchar_t>(cfgPageChar);
  const long long pos = cur.start;
  const bool first = cur.lineNumber == segLineNumber;  // still in the segment's first file line

  if (st.lang != st.loaded && store.IsSyntaxFileType(st.lang)) {
    store.PreLoadCommentStruct(st.lang, st.cs);
    st.loaded = st.lang;
  }
  const long long L = std::min(st.limit, textLength - pos);
  // The terminator length is the one this display line's scan finds; a scan that does not
  // reach its line's end takes the document's.
  st.t = eolLength;

  // The syntax state after the `count` characters of this display line. Without a syntax
  // scan it follows from the start state and the line's end alone, so it is made only when
  // the break state's memo does not hold it yet.
  // The state's room is left uninitialized until then (clearing it for every line cost more
  // than the rest of a step without a scan).
  static_assert(std::is_trivially_destructible_v<LS>, "the state is placed in raw room");
  alignas(LS) unsigned char afterRoom[sizeof(LS)];
  LS* afterBox = nullptr;
  auto startAfter = [&]() {
    afterBox = new (afterRoom) LS(lineData.Syntax(cur));
    afterBox->hasSwitches = false;
    for (LSSwitch& s : afterBox->switches) s = LSSwitch();
  };
  // The scan of a line found inert is left until its state after is not in the memo.
  long long inertCount = -1;
  // What a scan leaves, `r` when it found language switches.
  auto afterScan = [&](bool r) {
    // The switches the scan found belong to this line's start state.
    const LS& mine = lineData.Syntax(cur);
    if (mine.hasSwitches != r ||
        !std::equal(std::begin(afterBox->switches), std::end(afterBox->switches), std::begin(mine.switches))) {
      LS withSwitches = mine;
      withSwitches.hasSwitches = r;
      std::copy(std::begin(afterBox->switches), std::end(afterBox->switches), std::begin(withSwitches.switches));
      lineData.SetSyntax(cur, withSwitches);
    }
    st.lang = afterBox->language;
    if (r) {
      store.PreLoadCommentStruct(st.lang, st.cs);
      st.loaded = st.lang;
    }
  };
  auto runScan = [&](long long count) {
    startAfter();
    const wchar_t* scanned = text + pos;
    if (!st.inPlace) {
      if (static_cast<long long>(st.scan.size()) < count + 1) st.scan.resize(static_cast<size_t>(count + 1));
      std::copy(text + pos, text + pos + count, st.scan.begin());
      st.scan[static_cast<size_t>(count)] = 0;
      scanned = st.scan.data();
    }
    const bool r = st.inPlace && afterBox->language == st.loaded
                       ? (st.ScanLine(scanned, count, *afterBox, tabStops), false)
                       : CheckLineSyntax(scanned, *afterBox, count, &st.cs, tabStops, fileType);
    afterScan(r);
  };
  // A line found inert: what the scan would leave of the start state, its language and
  // comment depths.
  auto takeInert = [&](long long count) {
    const LS& mine = lineData.Syntax(cur);
    st.cs.commentDepth = mine.commentDepth;
    st.cs.altCommentDepth = mine.altCommentDepth;
    st.lang = mine.language;
    inertCount = count;
  };
  auto scanSyntax = [&](long long count) {
    if (!st.syntax) return;
    count = std::clamp<long long>(count, 0, 20000);
    const LS& mine = lineData.Syntax(cur);
    if (reuseLineEndStates && st.inPlace && count <= cfgMaxColumns && mine.language == st.loaded &&
        st.InertLine(text + pos, count, mine)) {
      takeInert(count);
      return;
    }
    runScan(count);
  };
  // The syntax scan of a line whose end ScanToLineEnd found with its inert test.
  auto takeLineEnd = [&](const BreakState::LineEnd& end) {
    if (end.inert)
      takeInert(end.content);
    else
      runScan(end.content);
  };

  long long s = pos, lineChars = 0;
  // `realTerminator`: a line terminator ends this display line, so the next one starts the
  // next file line (a page break or a cut does not).
  bool continuation = false, withTerminator = false, realTerminator = false;
  bool piece = false;
  // How the state after the line follows from the state the scan left: strings end
  // (`stringsEnd`), strings that cannot span lines end at a line end (`stringsEndAtLineEnd`),
  // and a line comment ends with its line (`lineEnded`).
  bool stringsEnd = false, stringsEndAtLineEnd = false, lineEnded = false;
  if (!wordWrap) {
    const long long n = EndOfLine(text + pos, L, cfgMaxColumns, st.t);
    scanSyntax(n);
    const long long e = pos + std::min(cfgMaxColumns - 1, n);
    lineChars = e - pos;
    bool terminated = false;
    s = e;
    if (e < textLength && e + st.t - 1 < textLength && text[e + st.t - 1] == static_cast<wchar_t>(eolChar)) {
      s = e + st.t;
      terminated = true;
      realTerminator = true;
    } else if (showPageBreaks && n == 0 && e < textLength && text[e] == pageChar) {
      s = e + 1;
      if (!cur.continuation) {
        cur.continuation = true;
        terminated = true;
      } else {
        piece = true;
      }
    }
    st.terminated = terminated;
    // The display line that reaches the end of the text is no cut piece.
    continuation = !terminated && s < textLength;
    withTerminator = terminated || piece;
    stringsEnd = first && segLineNumber > 0;
    stringsEndAtLineEnd = lineEnded = withTerminator;
  } else {
    // The columns from the display line's start to its file line's end, as the line-end scan
    // counted them.
    long long columns = -1;
    long long n = 0, m = 0;
    // The indentation of the file line, for its continuations.
    auto setIndent = [&](long long k) {
      if (k > 0) {
        st.indentChars = k;
        st.indentPixels = -1;
        st.indentFrom = pos;
      } else {
        st.indentChars = 0;
        st.indentPixels = 0;
      }
    };
    bool fitIndent = false;  // the indentation of a line that fits is measured once it is known to go on
    BreakState::LineEnd lineEnd;
    bool ended = false;  // lineEnd holds the line's end and syntax scan
    if (cfgAutoIndentWrappedLines && cur.continuation && st.indentChars > 0) {
      n = EndOfLine(text + pos, L, cfgMaxColumns, st.t);
      cur.wrapIndent = static_cast<int>(st.IndentPixels(*this, text));
      const long long k = st.indentChars;
      if (static_cast<long long>(st.indented.size()) < k + n + 1) st.indented.resize(static_cast<size_t>(k + n + 1));
      std::copy(text + st.indentFrom, text + st.indentFrom + k, st.indented.begin());
      std::copy(text + pos, text + pos + n, st.indented.begin() + k);
      st.indented[static_cast<size_t>(k + n)] = 0;
      long long measured = k;
      m = WrapLine(st.indented.data(), k + n, wrapColumn, &measured);
      if (m > k) m -= k;
    } else {
      long long k = 0;
      const bool measure = cfgAutoIndentWrappedLines && !cur.continuation;
      // A line of the loaded language that its terminator closes short of the wrap column has
      // its end found with the inert test of its characters, in one pass; only a line that is
      // not inert is read again, by its syntax scan.
      const LS* start = st.endsWithScan ? &lineData.Syntax(cur) : nullptr;
      // A run of inert lines that stopped at this line found its end already.
      const bool kept = st.endKeptAt == pos;
      st.endKeptAt = -1;
      if (kept) lineEnd = st.endKept;
      if (start && start->language == st.loaded &&
          (kept ? st.endKeptFound : st.ScanToLineEnd(text, pos, L, textLength, *start, wrapColumn, tabStops, lineEnd))) {
        n = lineEnd.content;
        st.t = lineEnd.terminator;
        columns = lineEnd.columns;
        ended = true;
      } else {
        n = EndOfLine(text + pos, L, cfgMaxColumns, st.t, &columns);
      }
      if (columns >= 0 && columns < wrapColumn && !hexMode) {
        // The whole line ends before the wrap column: it is one display line, whose
        // indentation only a continuation after it (a page break or a cut) reads.
        m = n;
        fitIndent = measure;
      } else {
        m = WrapLine(text + pos, n, wrapColumn, measure ? &k : nullptr);
      }
      if (!fitIndent) setIndent(k);
    }
    // A continuation whose indentation is wider than what is left takes the rest.
    m = std::min(m, n);
    if (ended)
      takeLineEnd(lineEnd);
    else
      scanSyntax(m);
    bool W = false, D = false;
    if (m < n) {
      s = pos + m;
      W = true;
      lineChars = m;
    } else {
      const long long e = pos + std::min(cfgMaxColumns - 1, n);
      lineChars = e - pos;
      if (showPageBreaks && e < textLength && text[e] == pageChar) {
        if (n > 0)
          W = true;
        else if (cur.continuation)
          D = true;
        else
          cur.continuation = true;
      }
      if (e + st.t <= textLength && text[e + st.t - 1] == static_cast<wchar_t>(eolChar)) {
        s = e + st.t;
        st.terminated = true;
        realTerminator = true;
      } else {
        st.terminated = false;
        // Cut by "Max Columns", or by a tab that would cross it: the rest continues on the
        // next display line (no character is passed over).
        if (n == cfgMaxColumns || (e < textLength && !W && !D && text[e] != pageChar)) {
          W = true;
          s = e;
        } else {
          s = e < textLength && !W ? e + 1 : e;
        }
      }
      W = W || D;
    }
    if (fitIndent) {
      long long k = 0;
      if (W) NoteWrapIndent(text + pos, n, &k);
      setIndent(k);
    }
    stringsEnd = st.lang == -1 || (first && segLineNumber > 0);
    stringsEndAtLineEnd = lineEnded = !W;
    continuation = W;
    withTerminator = !(W && !D);
  }
  if (s <= pos) s = pos + 1;  // never stand still

  StartRecord(next, continuation, s, withTerminator ? static_cast<int>(st.t) : 0,
              cur.lineNumber + (realTerminator ? 1 : 0));
  const int ends = (stringsEnd ? 1 : 0) | (stringsEndAtLineEnd ? 2 : 0) | (lineEnded ? 4 : 0);
  BreakState::AfterMemo& memo = st.afterMemo[ends];
  const bool memoUsable = (!st.syntax || inertCount >= 0) && reuseLineEndStates;
  if (memoUsable && memo.valid && memo.start == cur.syntax && memo.lang == st.lang &&
      memo.commentDepth == st.cs.commentDepth && memo.altCommentDepth == st.cs.altCommentDepth) {
    next.syntax = memo.after;
  } else {
    // A line found inert changes none of the marks a scan carries past its characters: the
    // scan of none of them leaves what the scan of all of them leaves.
    if (inertCount >= 0) runScan(0);
    if (!afterBox) startAfter();
    LS& after = *afterBox;
    st.Leave(after, stringsEnd || (stringsEndAtLineEnd && !store.MultiLineStringEnabled(st.lang)), lineEnded);
    lineData.SetSyntax(next, after);
    if (memoUsable) memo = {true, cur.syntax, st.lang, st.cs.commentDepth, st.cs.altCommentDepth, next.syntax};
  }
  maxLineLength = std::max(maxLineLength, lineChars);
}

long long qmTextCtrlCore::PlainLineRun(BreakState& st, long long c, long long lastNext) {
  // A file line that a line end closes before any tab, page break or the column limit is one
  // display line, and without a syntax scan its state after is the memo's for a line that
  // ends with its terminator. Where that state is the one it starts in, every such line
  // after it takes the same, and its record follows from its line end alone: what BreakStep
  // writes for it, without its other cases (the first one that is not such a line goes back
  // to it).
  const BreakState::AfterMemo& memo = st.afterMemo[6];
  if (!memo.valid || memo.start != memo.after || memo.lang != st.lang || memo.commentDepth != st.cs.commentDepth ||
      memo.altCommentDepth != st.cs.altCommentDepth)
    return c;
  if (st.lang != st.loaded && qmWordFiles().IsSyntaxFileType(st.lang)) return c;
  std::vector<LB>& lines = lineData.lines;
  const wchar_t* text = lineData.text.data();
  // The table's records and the text's length are read through locals: to the compiler a
  // record written could otherwise be the vector's own fields or the control's length, and
  // each line would read them again.
  LB* const records = lines.data();
  const long long textEnd = textLength;
  const wchar_t eol = static_cast<wchar_t>(eolChar);
  const wchar_t page = showPageBreaks ? static_cast<wchar_t>(cfgPageChar) : eol;
  const bool pairs = eolChar == 10;
  const long long span = std::min(st.limit, cfgMaxColumns);
  const uint32_t state = memo.after;
  // The segment's first file line, which begins inside a file line, ends its strings
  // otherwise. The records this run writes follow it with the same state and later lines.
  const LB& first = records[c];
  if (first.syntax != state || (first.lineNumber == segLineNumber && segLineNumber > 0)) return c;
  PlainRun run{records, text, state, c, first.start, first.lineNumber, st.t, maxLineLength};
  const long long from = c;
  auto lineEnd = [&](long long j)
#if defined(__GNUC__)
                     __attribute__((always_inline))
#endif
  { run.Record(j, pairs && j > run.pos && text[j - 1] == L'\r' ? 1 : 0); };
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  auto byteSized = [](wchar_t x) { return x >= 1 && x <= 254; };
  if (byteSized(eol) && byteSized(page) && byteSized(sTab)) {
    const PlainStops limits{textEnd, lastNext, span, eol, page, sTab, pairs};
    long long b = run.pos;
#if defined(QM_HAVE_AVX2_FORMS)
    // Where the processor has them, sixty-four and thirty-two characters a step first, as long
    // as the steps are taken whole; the sixteen-character steps go on from where they stop.
    // The steps take a line end's bit with the bit instructions that come with AVX2 (BMI1); a
    // processor without them goes by the steps of sixteen.
    static const bool bitInstructions = qmProcessorHasAvx2() && __builtin_cpu_supports("bmi") != 0;
    if (bitInstructions) b = PlainStepsAvx2(run, limits);
#endif
    // Sixteen characters a step, whole: the line ends of a step are taken one after another
    // from its masks, so that each line's end does not wait on the one before it. A step lies
    // wholly in the text; the first tab or page break, a line reaching the column limit, or the
    // last record stops the steps, and the line-by-line loop below takes over from there.
    const __m128i eol8 = _mm_set1_epi8(static_cast<char>(eol));
    const __m128i page8 = _mm_set1_epi8(static_cast<char>(page));
    const __m128i tab8 = _mm_set1_epi8(static_cast<char>(sTab));
    const __m128i cr8 = _mm_set1_epi8('\r');
    bool stopped = false;
    auto plain = [&](const __m128i& bytes, unsigned& ends) {
      ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eol8)));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, page8), _mm_cmpeq_epi8(bytes, tab8)))) &
             ~ends;
    };
    auto crs = [&](const __m128i& bytes) { return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr8))); };
    for (; !stopped && b + 16 <= textEnd; b += 16) {
      const __m128i bytes = PackWide16(text + b);
      unsigned ends = 0;
      const unsigned others = plain(bytes, ends);
      // Every step after the first begins at or after the line's start (pos <= b).
      if (others == 0 && limits.Whole(run, b, 32)) {
        // The next step plain as well: both are taken at once.
        const __m128i second = PackWide16(text + b + 16);
        unsigned secondEnds = 0;
        if (plain(second, secondEnds) == 0) {
          run.Ends(b, ends | secondEnds << 16, pairs ? crs(bytes) | crs(second) << 16 : 0, pairs);
          b += 16;
          continue;
        }
      }
      if (others == 0 && limits.Whole(run, b, 16)) {
        run.Ends(b, ends, pairs ? crs(bytes) : 0, pairs);
        continue;
      }
      for (unsigned any = ends | others; any != 0; any = ends | others) {
        const long long j = b + __builtin_ctz(any);
        if (run.c + 1 > lastNext || run.pos + run.t > textEnd || !(ends & (any & (0u - any))) || j - run.pos >= span) {
          stopped = true;
          break;
        }
        lineEnd(j);
        ends &= ends - 1;
      }
    }
  }
#endif
  WideStopScanner stops(text, textEnd, eol, page, sTab);
  while (run.c + 1 <= lastNext) {
    if (run.pos + run.t > textEnd) break;
    const long long to = run.pos + std::min(span, textEnd - run.pos);
    const long long j = stops.Next(run.pos, to);
    if (j >= to || text[j] != eol) break;
    lineEnd(j);
  }
  if (run.c > from) {
    st.t = run.t;
    st.terminated = true;
  }
  maxLineLength = run.widest;
  return run.c;
}

long long qmTextCtrlCore::InertLineRun(BreakState& st, long long c, long long lastNext) {
  // A file line that ScanToLineEnd finds inert and closed by its terminator short of the wrap
  // column is one display line whose state after is the memo's for a line that ends with its
  // terminator (its comment depths and language those of its start state). Where that state is
  // the one it starts in, every such line after it takes the same, and its record follows from
  // its line end alone: what BreakStep writes for it, without its other cases. A line that is
  // not inert but otherwise such a line has its syntax scan made here, and its state after as
  // BreakStep makes it: the run goes on after it where that is the state it starts in, and ends
  // with it otherwise. The first line that is not such a line goes back to BreakStep, with the
  // answer of ScanToLineEnd kept for it.
  if (!st.endsWithScan || st.lang != st.loaded || st.lang == -1) return c;
  const BreakState::AfterMemo& memo = st.afterMemo[6];
  if (!memo.valid || memo.start != memo.after || memo.lang != st.lang) return c;
  // A line end shown as a page break makes its line a piece of the next one.
  const wchar_t pageChar = static_cast<wchar_t>(cfgPageChar);
  if (showPageBreaks && (pageChar == st.eol || pageChar == L'\r')) return c;
  LB* const records = lineData.lines.data();
  const LB& first = records[c];
  if (st.endKeptAt == first.start) return c;  // the line a run stopped at
  // The segment's first file line, which begins inside a file line, ends its strings otherwise;
  // a continuation takes the indentation of its file line.
  if (first.syntax != memo.start || first.continuation || (first.lineNumber == segLineNumber && segLineNumber > 0))
    return c;
  const LS& start = lineData.Syntax(first);
  if (start.language != st.loaded || memo.commentDepth != start.commentDepth ||
      memo.altCommentDepth != start.altCommentDepth)
    return c;
  // A line scanned here takes its start state's switches as they are: BreakStep would give the
  // start state of a line without switches none.
  const bool scans = !start.hasSwitches && std::all_of(std::begin(start.switches), std::end(start.switches),
                                                       [](const LSSwitch& s) { return s == LSSwitch(); });
  const bool stringsEnd = !qmWordFiles().MultiLineStringEnabled(start.language);
  const wchar_t* text = lineData.text.data();
  const long long textEnd = textLength;
  const uint32_t state = memo.start;
  long long k = c, pos = first.start, lineNumber = first.lineNumber, t = st.t, widest = maxLineLength;
  // The comment depths after the last line taken.
  long long depth = start.commentDepth, altDepth = start.altCommentDepth;
  BreakState::LineEnd end;
  LS after;
  while (k + 1 <= lastNext && pos + t <= textEnd) {
    const long long count = std::min(st.limit, textEnd - pos);
    const bool found = st.ScanToLineEnd(text, pos, count, textEnd, start, wrapColumn, tabStops, end);
    if (!found || (!end.inert && !scans)) {
      st.endKeptAt = pos;
      st.endKeptFound = found;
      st.endKept = end;
      break;
    }
    bool same = true;
    if (!end.inert) {
      after = start;
      st.ScanLine(text + pos, end.content, after, tabStops);
      st.Leave(after, stringsEnd, true);
      same = after == start;
    }
    t = end.terminator;
    pos += end.content + t;
    LB& next = records[++k];
    StartRecord(next, false, pos, static_cast<int>(t), ++lineNumber);
    widest = std::max(widest, end.content);
    if (same) {
      next.syntax = state;
      continue;
    }
    // The line leaves another state: the run ends with it. Where an inert line keeps that
    // state, the memo takes it now, as the first such line after it would give it to the memo,
    // so that the next run begins there.
    lineData.SetSyntax(next, after);
    depth = after.commentDepth;
    altDepth = after.altCommentDepth;
    LS inert = after;
    st.ScanLine(text + pos, 0, inert, tabStops);
    st.Leave(inert, stringsEnd, true);
    if (inert == after) st.afterMemo[6] = {true, next.syntax, st.lang, depth, altDepth, next.syntax};
    break;
  }
  if (k == c) return c;
  // What BreakStep leaves after such a line: its terminator, no indentation for a continuation,
  // and the language and comment depths of the state.
  st.t = t;
  st.terminated = true;
  st.indentChars = 0;
  st.indentPixels = 0;
  st.lang = start.language;
  st.cs.commentDepth = depth;
  st.cs.altCommentDepth = altDepth;
  maxLineLength = widest;
  return k;
}

long long qmTextCtrlCore::BreakClose(BreakState& st, const LB& last, LB& closing, long long c) {
  const wchar_t* text = lineData.text.data();
  const long long pos = last.start;
  closing.continuation = false;
  closing.start = pos < textLength ? pos + 1 : pos;
  closing.lineNumber = last.lineNumber + 1;
  const bool afterPage = showPageBreaks && closing.start > 0 && text[closing.start - 1] == static_cast<wchar_t>(cfgPageChar);
  closing.terminatorBefore = afterPage ? 0 : static_cast<int>(st.t);
  closing.hidden = closing.bookmark = false;
  closing.hiddenBefore = 0;
  closing.nextVisible = 0;
  closing.prevVisible = 1;
  closing.wrapIndent = 0;
  LS ls = lineData.Syntax(last);
  ls.hasSwitches = false;
  for (LSSwitch& s : ls.switches) s = LSSwitch();
  lineData.SetSyntax(closing, ls);
  return st.terminated || afterPage ? c + 1 : std::max<long long>(c, 1);
}

void qmTextCtrlCore::SetLineBreaks() {
  qmLineTextAccess access(lineData);
  qmPreparedLines* const offer = std::exchange(offeredLines, nullptr);
  tookPreparedLines = offer && offer->Fits(*this);
  if (tookPreparedLines) {
    // The table built away for this text: the painted forms of the old one go, and the old
    // one's records and states take the place of the prepared ones.
    qmTextCtrlCore& built = *offer->builder;
    if (checkPreparedLines) CheckPreparedLines(built);
    lineData.ClearPainted();
    lineData.lines.swap(built.lineData.lines);
    std::swap(lineData.states, built.lineData.states);
    // Whether records may hold folding marks goes with the table.
    std::swap(foldableMarked, built.foldableMarked);
    lineCount = built.lineCount;
    closingRecord = built.closingRecord;
    // A rebuild keeps the widest line seen: the prepared one's widest is that of its text.
    maxLineLength = std::max(maxLineLength, built.maxLineLength);
    offer->built = false;
  } else if (!BuildLineRecords()) {
    return;
  }

  UpdateFoldableLines(true);
  Hooks().UpdateHiddenLines();
  MarkAllLines();
  long long gutter = editor.gutterWidth;
  GutterWidthStep();
  // Rows cut at the window's edge were cut for the text area beside the old gutter; the gutter
  // follows the count of rows (of a long line's many rows, say), and the text area's edge moves
  // with it: the rows are cut again for the area they are shown in, lest they run past its edge
  // and a segment read later cut the same text into other rows. More rows never narrow the
  // gutter, so this ends after a pass or two.
  for (int pass = 0; pass < 4 && wordWrap && wrapMode == 0 && !hexMode && editor.laidOut && editor.gutterWidth != gutter;
       ++pass) {
    const long long delta = editor.gutterWidth - gutter;
    gutter = editor.gutterWidth;
    editor.textAreaLeft += delta;
    editor.textAreaWidth = std::max<long long>(0, editor.textAreaWidth - delta);
    if (!BuildLineRecords()) return;
    UpdateFoldableLines(true);
    Hooks().UpdateHiddenLines();
    MarkAllLines();
    GutterWidthStep();
  }
  SetScrollPositions();
}

bool qmTextCtrlCore::checkPreparedLines = false;
std::atomic<long long> qmTextCtrlCore::preparedLinesChecked{0};
std::atomic<long long> qmTextCtrlCore::preparedLinesDiffering{0};

void qmTextCtrlCore::CheckPreparedLines(const qmTextCtrlCore& built) {
  const long long widestBefore = maxLineLength;
  BuildLineRecords();
  const std::vector<LB>& mine = lineData.lines;
  const std::vector<LB>& theirs = built.lineData.lines;
  // The folding marks of the records are set after the build where a hook gives them.
  const bool marks = Hooks().FoldableLines() == nullptr;
  // The records up to the closing one: those past it are left from older tables in either.
  bool same = lineCount == built.lineCount && maxLineLength == std::max(widestBefore, built.maxLineLength) &&
              lineData.states.size() == built.lineData.states.size() && closingRecord == built.closingRecord &&
              static_cast<size_t>(closingRecord) < std::min(mine.size(), theirs.size());
  for (size_t k = 0; same && k <= static_cast<size_t>(closingRecord); ++k) {
    const LB& a = mine[k];
    const LB& b = theirs[k];
    same = a.continuation == b.continuation && a.hidden == b.hidden && a.bookmark == b.bookmark &&
           (!marks || a.foldable == b.foldable) && a.terminatorBefore == b.terminatorBefore && a.syntax == b.syntax &&
           a.lineNumber == b.lineNumber && a.start == b.start && a.hiddenBefore == b.hiddenBefore &&
           a.nextVisible == b.nextVisible && a.prevVisible == b.prevVisible && a.wrapIndent == b.wrapIndent &&
           lineData.Syntax(a) == built.lineData.Syntax(b);
  }
  for (uint32_t id = 0; same && id < lineData.states.size(); ++id) same = lineData.states[id] == built.lineData.states[id];
  ++preparedLinesChecked;
  if (!same) ++preparedLinesDiffering;
  maxLineLength = widestBefore;
}

void qmTextCtrlCore::TakeLineBuildSettings(const qmTextCtrlCore& from) {
  wordWrap = from.wordWrap;
  fileType = from.fileType;
  tabStops = from.tabStops;
  fixedPitch = from.fixedPitch;
  showPageBreaks = from.showPageBreaks;
  reuseLineEndStates = from.reuseLineEndStates;
  segCommentType = from.segCommentType;
  segFileType = from.segFileType;
  eolChar = from.eolChar;
  eolLength = from.eolLength;
  wrapMode = from.wrapMode;
  wrapColumn = from.wrapColumn;
  hexMode = from.hexMode;
  // The indent of wrapped lines is one setting of the whole program, the same for both.
}

bool qmTextCtrlCore::SameLineBuildSettings(const qmTextCtrlCore& o) const {
  return wordWrap == o.wordWrap && fileType == o.fileType && tabStops == o.tabStops && fixedPitch == o.fixedPitch &&
         showPageBreaks == o.showPageBreaks && reuseLineEndStates == o.reuseLineEndStates &&
         segCommentType == o.segCommentType && segFileType == o.segFileType && eolChar == o.eolChar &&
         eolLength == o.eolLength && wrapMode == o.wrapMode && wrapColumn == o.wrapColumn && hexMode == o.hexMode &&
         segLineNumber == o.segLineNumber;
}

bool qmPreparedLines::Possible(const qmTextCtrlCore& live) {
  return !live.wordWrap && !live.hexMode && live.fixedPitch && live.reuseLineEndStates &&
         !qmWordFiles().IsSyntaxFileType(live.fileType) && !qmWordFiles().IsSyntaxFileType(live.segFileType);
}

qmPreparedLines::qmPreparedLines(const qmTextCtrlCore& live) : builder(std::make_unique<qmTextCtrlCore>()) {
  Renew(live);
}

void qmPreparedLines::Renew(const qmTextCtrlCore& live) {
  builder->TakeLineBuildSettings(live);
  maxColumns = qmTextCtrlCore::cfgMaxColumns;
  pageChar = qmTextCtrlCore::cfgPageChar;
  text = nullptr;
  length = -1;
  built = false;
}

qmPreparedLines::~qmPreparedLines() = default;

void qmPreparedLines::Build(qmWideRoom& from, long long count, long long firstLine) {
  built = false;
  if (count < 0 || static_cast<long long>(from.size()) <= count) return;
  from[static_cast<size_t>(count)] = 0;
  qmTextCtrlCore& b = *builder;
  // The builder reads the text in its own buffer: the room lends it for the build.
  b.lineData.text.swap(from);
  b.textLength = count;
  b.segLineNumber = firstLine;
  b.lineCount = 1;
  b.maxLineLength = 1;
  built = b.BuildLineRecords();
  b.lineData.text.swap(from);
  text = from.data();
  length = count;
}

bool qmPreparedLines::Fits(const qmTextCtrlCore& live) const {
  const qmTextCtrlCore& b = *builder;
  // Marks of folding left on the records stay where no hook sets them anew: neither table may
  // hold any then (the prepared one's records were another table's of the control before).
  return built && live.lineData.text.data() == text && live.textLength == length && b.SameLineBuildSettings(live) &&
         qmTextCtrlCore::cfgMaxColumns == maxColumns && qmTextCtrlCore::cfgPageChar == pageChar && Possible(live) &&
         (live.Hooks().FoldableLines() != nullptr || (!live.foldableMarked && !b.foldableMarked));
}

bool qmTextCtrlCore::BuildLineRecords() {
  std::vector<LB>& lines = lineData.lines;
  if (!GrowLines(20)) {
    lineData.ClearPainted();
    return false;
  }
  // Every file line takes a display line at least, and wrapped ones more: the first time the
  // table has to move to grow, room for the lines left and a quarter more at once spares its
  // further moves (room never written holds no memory). A table that holds them already, as
  // the one kept from segment to segment mostly does, has the text's line ends not counted.
  // Only a hint; the table still grows past it.
  bool roomHinted = false;
  auto hintRoom = [&](long long c) {
    roomHinted = true;
    const long long from = std::clamp<long long>(lines[static_cast<size_t>(c)].start, 0, textLength);
    const long long to = std::clamp<long long>(textLength, 0, static_cast<long long>(lineData.text.size()));
    if (to <= from) return;
    const size_t terminators =
        static_cast<size_t>(CountWide(lineData.text.data() + from, to - from, static_cast<wchar_t>(eolChar)));
    try {
      qmReserveLarge(lines, static_cast<size_t>(c) + terminators + terminators / 4 + 20);
    } catch (const std::exception&) {
    }
  };
  const qmWordFileStore& store = qmWordFiles();

  // The painted forms belong to the old table. Only the records painted since the last clear
  // hold any (the table keeps their range), so the records the rebuild writes, and the spare
  // ones past its new end, are not read for them.
  lineData.ClearPainted();
  LB& r0 = lines[0];
  r0.lineNumber = segLineNumber;
  r0.start = 0;
  r0.terminatorBefore = 0;
  r0.hiddenBefore = 0;
  r0.nextVisible = 1;
  r0.prevVisible = 0;
  r0.wrapIndent = 0;
  r0.continuation = r0.hidden = r0.bookmark = false;
  // A rebuild sets every record's state anew: the states of the old table go.
  lineData.states.Clear();
  LS ls0;
  ls0.language = static_cast<int>(segFileType);
  ls0.depth = 0;
  ls0.stack[0] = static_cast<int>(segFileType);
  ls0.blockComment = store.IsSyntaxFileType(fileType) ? static_cast<int>(segCommentType) : 0;
  lineData.SetSyntax(r0, ls0);

  BreakState st;
  st.t = eolLength;
  BreakStateAt(st, r0);
  st.loaded = fileType;
  st.cs = qmCommentStruct();
  store.PreLoadCommentStruct(fileType, st.cs);

  // An unwrapped table without a syntax scan takes its runs of plain lines a run at a time.
  const bool plainRuns = !wordWrap && !st.syntax && reuseLineEndStates;
  long long c = 0;
  while (BreakLoopGoesOn(st, lines[static_cast<size_t>(c)].start)) {
    if (static_cast<size_t>(c + 1) >= lines.size() - 2) {
      if (!roomHinted && lines.size() + 500 > lines.capacity()) hintRoom(c);
      if (!GrowLines(lines.size() + 500)) break;
    }
    if (plainRuns || st.endsWithScan) {
      const long long lastNext = static_cast<long long>(lines.size()) - 3;
      const long long after = plainRuns ? PlainLineRun(st, c, lastNext) : InertLineRun(st, c, lastNext);
      if (after > c) {
        c = after;
        continue;
      }
    }
    BreakStep(st, lines[static_cast<size_t>(c)], lines[static_cast<size_t>(c + 1)]);
    ++c;
  }
  lineCount = BreakClose(st, lines[static_cast<size_t>(c)], lines[static_cast<size_t>(c + 1)], c);
  closingRecord = c + 1;
  return true;
}

// ---- Table-wide operations --------------------------------------------------------------------

void qmTextCtrlCore::ClearGlyphCache() {
  qmLineTextAccess access(lineData);
  lineData.ClearPainted();
}

void qmTextCtrlCore::MoveLineBreaksSafely(LB* destination, LB* source, long long count) {
  if (destination == source || count <= 0) return;
  qmLineTextAccess access(lineData);
  if (destination < source)
    std::move(source, source + count, destination);
  else
    std::move_backward(source, source + count, destination + count);
  // The moved-from records keep no glyph runs; the moved ones take theirs along.
  for (long long i = 0; i < count; ++i) {
    LB* s = source + i;
    if (s < destination || s >= destination + count) s->caches.Clear();
  }
  const LB* const records = lineData.lines.data();
  const size_t from = static_cast<size_t>(source - records), to = static_cast<size_t>(destination - records);
  if (lineData.MayBePainted(from, from + static_cast<size_t>(count))) lineData.NotePainted(to, to + static_cast<size_t>(count));
}

void qmTextCtrlCore::UpdateFoldableLines(bool refresh) {
  const qmFoldableLines* foldable = Hooks().FoldableLines();
  if (!foldable) return;
  {
    qmLineTextAccess access(lineData);
    std::vector<LB>& lines = lineData.lines;
    if (lines.empty()) return;
    // Stand-in numbers match no line of the analysis: nothing folds until they are known.
    if (!segLineNumKnown) {
      for (LB& r : lines) r.foldable = false;
      foldableMarked = false;
    } else {
      foldableMarked = true;
      // Read number by number: the list may still owe an edit's move, and writing it out here
      // would cost every later number at each edit.
      const size_t n = foldable->size();
      size_t it = foldable->LowerBound(lines[0].lineNumber);
      // Records beyond the closing one are stale and may hold any number: restart the walk
      // whenever the numbers go back.
      long long last = lines[0].lineNumber;
      for (LB& r : lines) {
        if (r.lineNumber < last) it = foldable->LowerBound(r.lineNumber);
        last = r.lineNumber;
        while (it < n && foldable->At(it) < r.lineNumber) ++it;
        r.foldable = it < n && foldable->At(it) == r.lineNumber;
      }
    }
  }
  if (refresh) Hooks().RefreshGutters();
}

void qmTextCtrlCore::MarkAllLines() {
  for (ScreenPart* sp : {&editor, &docMap}) {
    if (sp == &docMap && !docMapShown) continue;
    sp->MarkLines(sp->firstVisibleLine, static_cast<long long>(sp->rows.size()));
  }
}

void qmTextCtrlCore::MarkLines(long long line, long long count) {
  editor.MarkLines(line, count);
  if (docMapShown) docMap.MarkLines(line, count);
}

void qmTextCtrlCore::SetScrollPositions() {
  if (wordWrap && wrapMode == 0) {
    editor.scrollWidth = editor.textAreaWidth + 1;
    return;
  }
  long long width = (maxLineLength + 80) *
                    (fixedPitch ? std::max<long long>(1, editor.sampleWidth) : editor.charWidth * 10) / 10;
  width += editor.gutterWidth + 2;
  if (!fixedPitch) width += width / 8;
  width = std::max(width, editor.textAreaWidth + 1);
  editor.scrollWidth = width;
  Hooks().SetHorzScrollBar(editor.hScroll, editor.textAreaWidth, width);
}

void qmTextCtrlCore::SetSegLineNum(long long line, bool atFileStart, bool atFileEnd) {
  segLineNumber = line;
  segAtFileStart = atFileStart;
  segAtFileEnd = atFileEnd;
}

void qmTextCtrlCore::SetSegLineNumKnown(bool known) {
  if (segLineNumKnown == known) return;
  segLineNumKnown = known;
  SetLineNumWidth();
  UpdateFoldableLines(false);
  PaintGutter();
}

void qmTextCtrlCore::RecountLineNumbers(long long delta) {
  {
    qmLineTextAccess access(lineData);
    std::vector<LB>& lines = lineData.lines;
    for (long long k = 0; k <= lineCount && k < static_cast<long long>(lines.size()); ++k)
      lines[static_cast<size_t>(k)].lineNumber += delta;
    segLineNumber += delta;
  }
  PaintGutter();
}

void qmTextCtrlCore::PaintGutter() {
  if (repaintAll)
    Hooks().PaintScreen();
  else
    Hooks().RefreshGutters();
}

void qmTextCtrlCore::SetColumnMarkers(const long long columns[12], const bool enabled[12]) {
  editor.SetColumnMarkers(columns, enabled);
  docMap.SetColumnMarkers(columns, enabled);
}

void qmTextCtrlCore::GutterWidthStep() {
  const long long old = editor.gutterWidth;
  bool changed = editor.SetLineNumWidth();
  if (!changed) changed = docMap.SetLineNumWidth();
  if (!changed) return;
  qmCaret& caret = actCaret();
  const long long delta = editor.gutterWidth - old;
  caret.xPos += static_cast<int>(delta);
  if (caret.goalX != -1) caret.goalX += static_cast<int>(delta);
  repaintAll = true;
}

bool qmTextCtrlCore::SetLineNumWidth() {
  const long long e = editor.gutterWidth, d = docMap.gutterWidth;
  GutterWidthStep();
  return e != editor.gutterWidth || d != docMap.gutterWidth;
}

void qmTextCtrlCore::DisplayLineNumbers(bool show) {
  if (hexMode) show = false;
  if (editor.showLineNumbers == show) return;
  editor.showLineNumbers = show;
  GutterWidthStep();
  Hooks().ClientSizeChanged(false);
}

void qmTextCtrlCore::ShowHideFolding(bool show) {
  editor.showFolding = hexMode ? false : show;
  GutterWidthStep();
}

void qmTextCtrlCore::ShowBookmarks(bool bookmarks, bool lineNumbers, bool changeIndicator) {
  if (hexMode) bookmarks = lineNumbers = changeIndicator = false;
  const long long offset = bookmarks && !lineNumbers ? 18 : 0;
  const long long mapOffset = bookmarks && !lineNumbers ? 7 : 0;
  const bool changed = editor.bookmarkOffset != offset || docMap.bookmarkOffset != mapOffset ||
                       editor.showBookmarks != bookmarks || docMap.showBookmarks != (bookmarks && docMapBookmarks) ||
                       editor.showChangeIndicator != changeIndicator ||
                       docMap.showChangeIndicator != changeIndicator || editor.showLineNumbers != lineNumbers;
  editor.bookmarkOffset = offset;
  docMap.bookmarkOffset = mapOffset;
  editor.showBookmarks = bookmarks;
  docMap.showBookmarks = bookmarks && docMapBookmarks;
  editor.showChangeIndicator = docMap.showChangeIndicator = changeIndicator;
  editor.showLineNumbers = lineNumbers;
  if (changed) GutterWidthStep();
}

// ---- Queries ----------------------------------------------------------------------------------

long long qmTextCtrlCore::DisplayLineAt(long long pos) const {
  // Binary search over the starts of records 0 .. lineCount: the last record starting at or
  // before pos.
  const std::vector<LB>& lines = lineData.lines;
  long long lo = 0, hi = lineCount;  // lines[lo].start <= pos
  while (hi - lo > 1) {
    const long long mid = lo + (hi - lo) / 2;
    if (lines[static_cast<size_t>(mid)].start <= pos)
      lo = mid;
    else
      hi = mid;
  }
  return std::min(lo, lineCount - 1);
}

long long qmTextCtrlCore::LineNumber(long long pos) const {
  qmLineTextAccessConst access(lineData);
  if (pos <= 0 || lineCount < 2 || lineData.lines.empty()) return 0;
  if (pos > textLength) return lineCount - 1;
  return DisplayLineAt(pos);
}

long long qmTextCtrlCore::IncrementalNumVisibleLines(long long start, long long count, long long* visited) const {
  long long result = 0, seen = 0;
  if (start > lineCount || count == 0) {
    if (visited) *visited = 0;
    return 0;
  }
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long k = count < 0 ? -count : count;
  auto at = [&](long long i) -> const LB& { return R[static_cast<size_t>(i)]; };
  if (count > 0) {
    if (!at(start).hidden && at(start).hiddenBefore == at(lineCount).hiddenBefore) {
      result = std::min(std::max<long long>(lineCount - start, 0), k);
      seen = result;
    } else if (start < lineCount) {
      seen = at(start).hidden ? 0 : 1;
      result = at(start).nextVisible;
      long long steps = 1;
      for (long long s = start + result; steps < k && s < lineCount; s = start + result, ++steps) {
        if (!at(s).hidden) ++seen;
        if (at(s).nextVisible <= 0) break;
        result += at(s).nextVisible;
      }
    }
  } else {
    if (!at(start).hidden && at(start).hiddenBefore == 0) {
      seen = std::min(k, start);
      result = -seen;
    } else if (start > 0) {
      seen = at(start).hidden ? 0 : 1;
      long long s = start - at(start).prevVisible;
      result = -at(start).prevVisible;
      for (long long steps = 1; s > 0 && steps < k; ++steps) {
        if (!at(s).hidden) ++seen;
        if (at(s).prevVisible <= 0) break;
        result -= at(s).prevVisible;
        s -= at(s).prevVisible;
      }
    }
  }
  if (visited) *visited = seen;
  return result;
}

bool qmTextCtrlCore::NextLine(bool forward, long long& line) const {
  if (line < 0) return false;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long old = line;
  if (lineCount < 2) {
    line = 0;
  } else if (forward) {
    const long long n = line + R[static_cast<size_t>(line)].nextVisible;
    if (n < lineCount) line = n;
  } else {
    line = std::max<long long>(0, line - R[static_cast<size_t>(line)].prevVisible);
  }
  return line != old;
}

long long qmTextCtrlCore::LineLengthUnwrapped(long long line) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  if (line < 0 || line >= lineCount || R[static_cast<size_t>(line + 1)].start == 0) return 0;
  long long first = line, last = line;
  while (first > 0 && R[static_cast<size_t>(first)].terminatorBefore == 0) --first;
  while (last + 1 < lineCount && R[static_cast<size_t>(last + 1)].terminatorBefore == 0) ++last;
  const LB& after = R[static_cast<size_t>(last + 1)];
  long long n = after.start - R[static_cast<size_t>(first)].start;
  if (last + 1 != lineCount) n -= after.terminatorBefore;
  return std::max<long long>(n, 0);
}

long long qmTextCtrlCore::EolLength(long long line) const {
  if (line < 0) return 0;
  qmLineTextAccessConst access(lineData);
  line = std::min(line, lineCount - 1);
  const LB& next = lineData.lines[static_cast<size_t>(line + 1)];
  return next.continuation ? 0 : next.terminatorBefore;
}

long long qmTextCtrlCore::OffsetOfLine(long long line, bool logical) const {
  if (line <= 0) return 0;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  line = std::min(line, lineCount);
  if (logical && wordWrap && line < lineCount)
    while (line > 0 && R[static_cast<size_t>(line)].terminatorBefore == 0) --line;
  return R[static_cast<size_t>(line)].start;
}

long long qmTextCtrlCore::LineLength(long long line, bool unwrapped) const {
  if (line < 0 || line >= lineCount) return 0;
  if (unwrapped && wordWrap) return LineLengthUnwrapped(line);
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const LB& cur = R[static_cast<size_t>(line)];
  const LB& next = R[static_cast<size_t>(line + 1)];
  if (next.start == 0) return 0;
  if (line + 1 == lineCount) return next.start - cur.start;
  return std::max<long long>(next.start - cur.start - next.terminatorBefore, 0);
}

void qmTextCtrlCore::RecomputeVisibility() {
  std::vector<LB>& R = lineData.lines;
  int hiddenSoFar = 0;
  long long lastVisible = -1;
  for (long long k = 0; k <= lineCount; ++k) {
    LB& r = R[static_cast<size_t>(k)];
    r.hiddenBefore = hiddenSoFar;
    if (k == lineCount) break;
    if (r.hidden) ++hiddenSoFar;
  }
  // Distances over hidden runs.
  for (long long k = 0; k < lineCount; ++k) {
    LB& r = R[static_cast<size_t>(k)];
    r.prevVisible = k == 0 ? 0 : static_cast<int>(lastVisible >= 0 ? k - lastVisible : k);
    if (!r.hidden) lastVisible = k;
  }
  long long nextVisible = lineCount;
  for (long long k = lineCount - 1; k >= 0; --k) {
    LB& r = R[static_cast<size_t>(k)];
    r.nextVisible = static_cast<int>(nextVisible - k);
    if (!r.hidden) nextVisible = k;
  }
}
