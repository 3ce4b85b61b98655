// Block arithmetic on one line.
#include "qmViewColRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && __SIZEOF_WCHAR_T__ == 4 && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "ProcessorFeatures.h"
#include "UnicodeConverter.h"
#include "qmColumns.h"

namespace {

// Either character ends a line by itself, so every scan here stops at the CR of a CR LF pair and
// leaves both characters out of the length.
inline bool ColRuleIsEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

// Everything but a tab counts one column, whatever the character. A tab's width depends on where
// it starts, so callers walk from left to right and pass the running column.
inline long long ColRuleWidth(wchar_t c, long long column, const std::vector<long long>& tabs) {
  return c == L'\t' ? qmTabCells(column, tabs) : 1;
}

// The index of the first tab of line[from, n), or n without one.
inline long long ColRuleNextTab(const wchar_t* line, long long from, long long n) {
  // Needs from <= n: with from == n nothing is read and n comes back.
  long long i = from;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  // Eight characters at a time (a block line is short, and a call a line costs more than this);
  // the last step ends at n and may look again at characters already passed.
  if (n - from >= 8) {
    const __m128i tab = _mm_set1_epi32(L'\t');
    for (;;) {
      // With from 0 and n 10 the steps start at 0 and then at 2, not 8, so no read passes n.
      // Characters 2 to 7 are already known to hold no tab, so the lowest bit found is still the
      // first tab.
      const long long at = i + 8 <= n ? i : n - 8;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + 4));
      // Each half gives four bits, one a character, and the second half is shifted above the
      // first. Bit k then stands for line[at + k], and the lowest set bit is the nearest tab.
      const uint32_t found = uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, tab)))) |
                             uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, tab)))) << 4;
      if (found != 0) return at + __builtin_ctz(found);
      if (at + 8 >= n) return n;
      i = at + 8;
    }
  }
#endif
  while (i < n && line[i] != L'\t') ++i;
  return i;
}

// The block with the line's end column, which padding decisions need, counted from the block's
// end: every character but a tab is one column, so the walk goes from tab to tab.
qmColLineBlock& ColRuleEndColumn(const wchar_t* line, long long n, qmColLineBlock& b,
                                 const std::vector<long long>& tabs) {
  // b.to and b.toCol must already name the same boundary, and n must exclude the line ending,
  // which is not looked for here. From index 4 at column 4, with n 7 and a tab at index 5 that
  // fills 3 columns, the walk goes to column 5, then 8, and ends at 9.
  long long c = b.toCol, i = b.to;
  for (long long k; (k = ColRuleNextTab(line, i, n)) < n;) {
    c += k - i;
    c += ColRuleWidth(L'\t', c, tabs);
    i = k + 1;
  }
  b.endCol = c + (n - i);
  return b;
}

}  // namespace

namespace {

// The forms of the line scan: a line's end, and with it its first tab, found in the same steps.
inline long long ColRuleLineTail(const wchar_t* line, long long i, long long n, long long tab, long long& firstTab) {
  // The tab argument carries a tab found by the wide steps, or -1, and is only replaced when there
  // is none yet. Without a tab firstTab becomes the line's length, which callers read as "no tab".
  for (; i < n && !ColRuleIsEnd(line[i]); ++i)
    if (tab < 0 && line[i] == L'\t') tab = i;
  firstTab = tab >= 0 ? tab : i;
  return i;
}

long long ColRuleLineLengthAndTabPlain(const wchar_t* line, long long n, long long& firstTab) {
  return ColRuleLineTail(line, 0, n, -1, firstTab);
}

long long ColRuleLineLengthPlain(const wchar_t* line, long long n) {
  long long i = 0;
  while (i < n && !ColRuleIsEnd(line[i])) ++i;
  return i;
}

// The scan eight characters a step: the first end (CR or LF) and, kTab, the first tab before it.
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
template <bool kTab>
long long ColRuleScanSse2(const wchar_t* line, long long n, long long& firstTab) {
  long long i = 0, tab = -1;
  const __m128i cr = _mm_set1_epi32(L'\r'), lf = _mm_set1_epi32(L'\n'), ht = _mm_set1_epi32(L'\t');
  // Only whole groups of eight are loaded, so nothing past n is read; up to seven characters
  // remain for the tail.
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i + 4));
    // Four mask bits a character.
    const uint32_t ends =
        uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(a, cr), _mm_cmpeq_epi32(a, lf)))) |
        uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(b, cr), _mm_cmpeq_epi32(b, lf)))) << 16;
    // Without kTab the compare is dropped from the loop. The firstTab written is then not
    // dependable, and the length-only wrapper throws it away.
    if constexpr (kTab) {
      const uint32_t tabs = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(a, ht))) |
                            uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(b, ht))) << 16;
      // The division by 4 turns a mask bit into a character: a tab in the third place sets bits 8
      // to 11, and 8 / 4 is 2. A tab from an earlier step is kept.
      if (tab < 0 && tabs != 0) tab = i + __builtin_ctz(tabs) / 4;
    }
    if (ends != 0) {
      const long long end = i + __builtin_ctz(ends) / 4;
      // The tab may lie behind the end in the same step: with LF at 2 and the first tab at 5,
      // firstTab becomes 2, as the tab belongs to the next line.
      firstTab = tab >= 0 && tab < end ? tab : end;
      return end;
    }
  }
  return ColRuleLineTail(line, i, n, tab, firstTab);
}

long long ColRuleLineLengthSse2(const wchar_t* line, long long n) {
  long long unused = 0;
  return ColRuleScanSse2<false>(line, n, unused);
}
long long ColRuleLineLengthAndTabSse2(const wchar_t* line, long long n, long long& firstTab) {
  return ColRuleScanSse2<true>(line, n, firstTab);
}
#endif

// The same in one 256-bit compare a step.
#if defined(__x86_64__) && __SIZEOF_WCHAR_T__ == 4 && (defined(__GNUC__) || defined(__clang__))
#define QM_COL_RULES_AVX2 1
// The target attribute lets these functions use AVX2 whatever the rest of the file is built for.
// They may run only on a processor that has it, so they are reached through the checked list
// below.
template <bool kTab>
__attribute__((target("avx2"))) long long ColRuleScanAvx2(const wchar_t* line, long long n, long long& firstTab) {
  long long i = 0, tab = -1;
  const __m256i cr = _mm256_set1_epi32(L'\r'), lf = _mm256_set1_epi32(L'\n'), ht = _mm256_set1_epi32(L'\t');
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + i));
    // One mask bit a character.
    const uint32_t ends = uint32_t(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(_mm256_cmpeq_epi32(a, cr), _mm256_cmpeq_epi32(a, lf)))));
    if constexpr (kTab) {
      const uint32_t tabs = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, ht))));
      if (tab < 0 && tabs != 0) tab = i + __builtin_ctz(tabs);
    }
    if (ends != 0) {
      const long long end = i + __builtin_ctz(ends);
      firstTab = tab >= 0 && tab < end ? tab : end;
      return end;
    }
  }
  return ColRuleLineTail(line, i, n, tab, firstTab);
}

__attribute__((target("avx2"))) long long ColRuleLineLengthAvx2(const wchar_t* line, long long n) {
  long long unused = 0;
  return ColRuleScanAvx2<false>(line, n, unused);
}
__attribute__((target("avx2"))) long long ColRuleLineLengthAndTabAvx2(const wchar_t* line, long long n,
                                                                      long long& firstTab) {
  return ColRuleScanAvx2<true>(line, n, firstTab);
}
#endif

}  // namespace

// The order matters: the widest form comes first, because the pointers below take the front. The
// plain form is added under no condition, so the list is not empty.
std::vector<qmColLineScanForm> qmColLineScanForms() {
  std::vector<qmColLineScanForm> forms;
#ifdef QM_COL_RULES_AVX2
  if (qmProcessorHasAvx2()) forms.push_back({"avx2", ColRuleLineLengthAvx2, ColRuleLineLengthAndTabAvx2});
#endif
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  forms.push_back({"sse2", ColRuleLineLengthSse2, ColRuleLineLengthAndTabSse2});
#endif
  forms.push_back({"plain", ColRuleLineLengthPlain, ColRuleLineLengthAndTabPlain});
  return forms;
}

// The widest forms the processor runs.
const qmColLineLengthFn qmColLineLength = qmColLineScanForms().front().length;
// Chosen once, while the program's globals are initialized; an initializer in another source file
// must not count on the pointer being set already.
const qmColLineLengthAndTabFn qmColLineLengthAndTab = qmColLineScanForms().front().lengthAndTab;

long long qmColTextColumn(const wchar_t* line, long long n, const std::vector<long long>& tabs) {
  long long column = 0;
  // Stops at the first line ending, so n may reach beyond the line.
  for (long long i = 0; i < n && !ColRuleIsEnd(line[i]); ++i) column += ColRuleWidth(line[i], column, tabs);
  return column;
}

long long qmColTextWidth(const wchar_t* text, long long n, long long from, const std::vector<long long>& tabs) {
  long long column = from;
  for (long long i = 0; i < n; ++i) {
    // Line endings are skipped without resetting the column, so several lines would add up as one.
    // The start matters for tabs: with a stop at column 4, "a", tab, "b" is 3 wide from column 2
    // but 5 wide from column 0.
    if (text[i] == L'\n' || text[i] == L'\r') continue;
    column += ColRuleWidth(text[i], column, tabs);
  }
  return column - from;
}

long long qmColOffsetOfColumn(const wchar_t* line, long long n, long long column, bool tabsAsOne,
                              const std::vector<long long>& tabs) {
  if (column < 0) return 0;
  long long sum = 0, i = 0;
  while (i < n && !ColRuleIsEnd(line[i])) {
    const long long w = tabsAsOne ? 1 : ColRuleWidth(line[i], sum, tabs);
    ++i;
    sum += w;
    // The result lies behind the character that covers the column: in "abc" column 1 gives offset
    // 2. A column past the text gives the line's length, and a negative one gives 0.
    if (sum > column) break;
  }
  return i;
}

qmColLineBlock qmColFindBlock(const wchar_t* line, long long n, long long left, long long right,
                              const std::vector<long long>& tabs) {
  // Cuts n back to the line's own length, which the InLine forms take for granted.
  return qmColFindBlockInLine(line, qmColLineLength(line, n), left, right, tabs);
}

qmColLineBlock qmColFindBlockInLine(const wchar_t* line, long long n, long long left, long long right,
                                    const std::vector<long long>& tabs) {
  return qmColFindTabbedBlockInLine(line, n, left, right, tabs, ColRuleNextTab(line, 0, n));
}

// firstTab must be the index of the line's first tab, or at least n when there is none, as
// qmColLineLengthAndTab reports it. Too large a value would make the short path below count a tab
// as one column.
qmColLineBlock qmColFindTabbedBlockInLine(const wchar_t* line, long long n, long long left, long long right,
                                          const std::vector<long long>& tabs, long long firstTab) {
  qmColLineBlock b;
  // Without a tab before the block's end every character there is one column: the block's
  // boundaries are its columns, cut back to the line's end.
  const long long from = std::max(0LL, left), to = std::max(from, right);
  // For columns 2 to 8 of "abcd" this gives from 2, to 4 and end column 4. If the line ends before
  // the block, both boundaries fall on n and the block is empty.
  if (firstTab >= std::min(n, to)) {
    b.from = b.fromCol = std::min(from, n);
    b.to = b.toCol = std::min(to, n);
    // A line without a tab ends at its length.
    if (firstTab >= n) {
      b.endCol = n;
      return b;
    }
    // The first tab stands at or behind the block's end, so the boundaries hold and only the end
    // column needs the tab widths.
    return ColRuleEndColumn(line, n, b, tabs);
  }
  bool haveFrom = false, haveTo = false;
  long long column = 0;
  for (long long i = 0;; ++i) {
    // Boundary i stands at `column`.
    if (!haveFrom && column >= left) haveFrom = true, b.from = i, b.fromCol = column;
    // Each edge takes the first boundary at or after its column. A tab across the left edge is
    // therefore left out, and one across the right edge is taken whole: with a tab over columns 0
    // to 4, left 0 and right 2 give toCol 4. Waiting for haveFrom keeps to from falling before
    // from when right is less than left.
    if (!haveTo && haveFrom && column >= right) haveTo = true, b.to = i, b.toCol = column;
    // Tested after the boundaries, so boundary n counts too, and before line[i] is read.
    if (i >= n || (haveFrom && haveTo)) break;
    column += ColRuleWidth(line[i], column, tabs);
  }
  if (haveTo) return ColRuleEndColumn(line, n, b, tabs);
  // The line ran out before the right edge, so column is already its full width. Without a start
  // either, the block is empty at n.
  b.endCol = column;
  if (!haveFrom) b.from = n, b.fromCol = column;
  b.to = n, b.toCol = column;
  return b;
}

void qmColAppendBlockText(const wchar_t* line, const qmColLineBlock& b, long long left, long long right,
                          std::wstring& out) {
  const long long width = right - left;
  // A line that ends before the block has no characters in it, and gives the full width in spaces
  // to keep the lines of a copied block aligned.
  if (b.endCol < left) {
    out.append(size_t(std::max(width, 0LL)), L' ');
    return;
  }
  out.append(line + b.from, size_t(b.to - b.from));
  // Columns are counted here, not characters, as a copied tab may fill several. For "abcd" and
  // columns 2 to 8, "cd" is followed by 6 - 2 = 4 spaces.
  if (b.endCol < right) out.append(size_t(std::max(0LL, width - (b.toCol - b.fromCol))), L' ');
}

namespace {

// The block of a line as UTF-8: its characters as `put` appends them (false when it cannot),
// then spaces up to the block's width when the line is short (all spaces when it ends before
// the block).
template <typename Put>
bool ColAppendBlockBytes(const qmColLineBlock& b, long long left, long long right, qmPlainTable<char>& out, Put put) {
  const long long width = std::max(0LL, right - left);
  long long spaces = width;
  if (b.endCol >= left) {
    // The characters go first, so that a refusal leaves no padding behind.
    if (!put()) return false;
    spaces = b.endCol < right ? std::max(0LL, width - (b.toCol - b.fromCol)) : 0;
  }
  if (spaces > 0) {
    char* room = out.Room(size_t(spaces));
    std::memset(room, ' ', size_t(spaces));
    out.Commit(size_t(spaces));
  }
  return true;
}

}  // namespace

bool qmColAppendBlockUtf8(const wchar_t* line, const qmColLineBlock& b, long long left, long long right,
                          qmPlainTable<char>& out) {
  return ColAppendBlockBytes(b, left, right, out, [&]() {
    const size_t n = size_t(b.to - b.from);
    // Remembered so that a refusal can also take back the ASCII part already committed.
    const size_t before = out.size();
    // Most lines are ASCII: narrowed a byte a character; the rest of a line that is not goes
    // through the encoder, which refuses what is no character.
    const size_t ascii = NarrowAsciiPrefix(line + b.from, n, out.Room(n));
    // Committed before the encoder runs, since that appends to the same table and must continue
    // behind these bytes.
    out.Commit(ascii);
    if (ascii < n && !AppendUtf8Direct(line + b.from + ascii, n - ascii, out)) {
      // The caller gets either the whole block or, with false, the table at its earlier size.
      out.resize(before);
      return false;
    }
    return true;
  });
}

// One byte is one character here, so the block's character indices serve as byte offsets. The copy
// cannot be refused, and the result is ignored.
void qmColAppendBlockAscii(const char* line, const qmColLineBlock& b, long long left, long long right,
                           qmPlainTable<char>& out) {
  ColAppendBlockBytes(b, left, right, out, [&]() {
    out.append(line + b.from, size_t(b.to - b.from));
    return true;
  });
}

std::wstring qmColNumberText(long long value, long long width, bool leadingZeros, bool decimal) {
  char digits[32];
  const bool negative = decimal && value < 0;
  // The negation is done unsigned, so the lowest long long does not overflow. Hexadecimal has no
  // sign: -1 prints as sixteen F digits.
  if (decimal)
    std::snprintf(digits, sizeof digits, "%llu", negative ? 0ULL - static_cast<unsigned long long>(value)
                                                          : static_cast<unsigned long long>(value));
  else
    std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(value));
  std::wstring body(digits, digits + std::char_traits<char>::length(digits));
  const long long used = static_cast<long long>(body.size()) + (negative ? 1 : 0);
  // A number wider than the width is kept whole, with no fill.
  const size_t fill = size_t(std::max(0LL, width - used));
  std::wstring out;
  // The sign stands before zeros but after spaces: -5 in width 4 is "-005" or "  -5".
  if (leadingZeros) {
    if (negative) out += L'-';
    out.append(fill, L'0');
  } else {
    out.append(fill, L' ');
    if (negative) out += L'-';
  }
  return out + body;
}

long long qmColNumberWidth(const qmColumnNumbers& numbers, long long lines) {
  // The numbers run in one direction, so the longest text is at one of the two ends. From 8 by 1
  // over 3 lines the last is 10, and the width is 2. No lines count as one.
  const long long last = numbers.first + std::max(0LL, lines - 1) * numbers.increment;
  const auto len = [&](long long v) {
    return static_cast<long long>(qmColNumberText(v, 0, false, numbers.decimal).size());
  };
  return std::max(len(numbers.first), len(last));
}

// Works on the first count characters of text and returns how many characters that part has
// afterwards, which may differ from count. What follows it in text is kept.
long long qmColJustify(int cmd, std::wstring& text, long long count, long long left, long long right,
                       const std::vector<long long>& tabs) {
  if (count <= 0) return count;
  count = std::min<long long>(count, static_cast<long long>(text.size()));
  bool blank = true;
  for (long long i = 0; i < count; ++i)
    if (text[size_t(i)] != L' ' && text[size_t(i)] != L'\t') blank = false;
  // Blank text stays as it is, tabs included. This also ensures that the searches below find a
  // character.
  if (blank) return count;
  // Tabs become the spaces they fill at their column.
  std::wstring s;
  // Starts at the block's left column, because tab widths depend on the place in the line and not
  // in the text.
  long long column = left;
  for (long long i = 0; i < count; ++i) {
    const wchar_t c = text[size_t(i)];
    const long long w = ColRuleWidth(c, column, tabs);
    if (c == L'\t')
      s.append(size_t(w), L' ');
    else
      s += c;
    column += w;
  }
  const size_t first = s.find_first_not_of(L' ');
  const size_t end = s.find_last_not_of(L' ') + 1;
  const std::wstring core = s.substr(first, end - first);
  // Negative when the text is wider than the block; centre and right then use 0 and let the text
  // stand uncut.
  const long long free = (right - left) - static_cast<long long>(core.size());
  std::wstring out;
  switch (cmd) {
    case qmColLeft:
      out = core;
      // Left fills up to the length the text had with its tabs expanded, not to the block's width:
      // "  ab" becomes "ab  ".
      out.append(s.size() - core.size(), L' ');
      break;
    case qmColCentre: {
      const long long f = std::max(0LL, free);
      out.assign(size_t(f / 2), L' ');
      out += core;
      // An odd space goes to the right: 3 free columns give 1 before and 2 after.
      out.append(size_t(f - f / 2), L' ');
      break;
    }
    case qmColRight:
      out.assign(size_t(std::max(0LL, free)), L' ');
      out += core;
      break;
    default:
      return count;
  }
  text.replace(0, size_t(count), out);
  return static_cast<long long>(out.size());
}

qmColPasteText qmColSplitText(const wchar_t* text, long long n, long long left, const std::vector<long long>& tabs) {
  qmColPasteText p;
  if (!text || n <= 0) return p;
  long long start = 0;
  // Runs up to n itself, so that a last line without a terminator is stored too.
  for (long long i = 0; i <= n; ++i) {
    if (i < n && !ColRuleIsEnd(text[i])) continue;
    // Thus "a\nb\n" gives two lines and not a third empty one, while "\n" alone gives one empty
    // line.
    if (i == n && start == n) break;  // a trailing terminator ends the last line
    p.lines.emplace_back(text + start, text + i);
    // Measured from the column where the block will start, since a tab may be wider or narrower
    // there than at column 0.
    p.width = std::max(p.width, qmColTextWidth(text + start, i - start, left, tabs));
    // CR LF counts as one terminator; without this step it would add an empty line.
    if (i < n && text[i] == L'\r' && i + 1 < n && text[i + 1] == L'\n') ++i;
    start = i + 1;
  }
  return p;
}

void qmColBackspaceReach::AddLine(const wchar_t* line, long long n) {
  n = qmColLineLength(line, n);
  long long c = 0;
  for (long long i = 0; i < n; ++i) {
    const long long w = ColRuleWidth(line[i], c, tabs);
    // The first character that reaches the column is the one just before it. For column 8, a tab
    // from 5 to 8 sets tabStart to 5; any other character clears allTabs for all the lines. A line
    // that ends earlier changes nothing.
    if (c + w >= column) {
      found = true;
      if (line[i] == L'\t')
        tabStart = c;
      else
        allTabs = false;
      return;
    }
    c += w;
  }
}

void qmColRebuildLine(int cmd, const wchar_t* line, long long n, const qmColLineBlock& b, long long left,
                      bool overstrike, const std::wstring& content, std::wstring& out) {
  // The new line is appended in three parts: the text before the block, what replaces the block,
  // and the text behind it.
  out.append(line, size_t(b.from));
  switch (cmd) {
    case qmColCut:
    case qmColDelete:
    case qmColBackspace:
      // Overstrike blanks the block character by character and keeps its tabs, so the text behind
      // stays in its column. Otherwise the block is dropped and that text moves left; content is
      // not used in either case.
      if (overstrike)
        for (long long i = b.from; i < b.to; ++i) out += line[i] == L'\t' ? L'\t' : L' ';
      break;
    // A line that ends before the block is first filled to its left column: end column 3 and left
    // 5 give two spaces. The justify commands skip this, so they do not lengthen short lines with
    // that fill.
    default:
      if (b.endCol < left && cmd != qmColLeft && cmd != qmColCentre && cmd != qmColRight)
        out.append(size_t(left - b.endCol), L' ');
      out += content;
      break;
  }
  // Copies up to n, so a line ending is carried over only if n includes it.
  out.append(line + b.to, size_t(n - b.to));
}
