// Hard wrap, trim trailing spaces, return to wrap and the word count step.
#include "qmLineWrapTrim.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwctype>

namespace {

constexpr wchar_t kWrapTrimCR = L'\r';
constexpr wchar_t kWrapTrimLF = L'\n';

}  // namespace

bool qmWrapSpace(wchar_t c) {
  // Below U+0080 every locale agrees: space, tab, LF, vertical tab, form feed and CR.
  if (uint32_t(c) < 0x80) return c == L' ' || (c >= L'\t' && c <= L'\r');
  return std::iswspace(wint_t(c)) != 0;
}

long long qmWrapLine(const wchar_t* line, long long length, bool more, const qmKeptLengthMeasure& measure,
                     const std::vector<wchar_t>& eol, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs,
                     qmWrapExtent& extent) {
  const long long eolLength = (long long)eol.size();
  long long at = 0;
  while (at < length) {
    const long long rest = length - at;
    // A measure that keeps nothing (a wrap column of 1) keeps one character per line.
    const long long kept = std::max(1LL, measure(line + at, rest));
    if (kept >= rest) {
      // The rest fits. When the line goes on in the next chunk, the rest is measured there
      // with what follows, unless nothing of this part was broken.
      if (more && at > 0) return at;
      break;
    }
    qmTextRun run;
    if (qmWrapSpace(line[at + kept - 1])) {
      out.insert(out.end(), line + at, line + at + kept - 1);
      run.inAt = at + kept - 1;
      run.inLen = 1;
      extent.TakeIn(kept - 1);
    } else {
      out.insert(out.end(), line + at, line + at + kept);
      run.inAt = at + kept;
      run.inLen = 0;
      extent.TakeIn(kept);
    }
    run.outAt = (long long)out.size();
    run.outLen = eolLength;
    out.insert(out.end(), eol.begin(), eol.end());
    runs.push_back(run);
    at += kept;
  }
  out.insert(out.end(), line + at, line + length);
  return length;
}

long long qmTrimLine(const wchar_t* line, long long length, bool more, std::vector<wchar_t>& out,
                     std::vector<qmTextRun>& runs) {
  // Held-back spaces and tabs since the last other character (or since the hold limit was
  // reached, which copies the run held so far and starts anew).
  long long held = 0;
  for (long long i = 0; i < length; ++i) {
    const wchar_t c = line[i];
    if ((c == L' ' || c == L'\t') && held < qmTRIM_HOLD_LIMIT)
      ++held;
    else
      held = 0;
  }
  const long long keep = more && held >= length ? length : length - held;
  out.insert(out.end(), line, line + keep);
  if (more) return keep;
  if (held > 0) {
    qmTextRun run;
    run.inAt = keep;
    run.inLen = held;
    run.outAt = (long long)out.size();
    run.outLen = 0;
    runs.push_back(run);
  }
  return length;
}

void qmReturnToWrapLine(const wchar_t* line, long long length, bool continued, const wchar_t* term,
                        long long termLength, wchar_t next, bool atEnd, qmReturnToWrapState& state,
                        std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) {
  if (!continued) state.hasText = false;
  if (length > 0) {
    out.insert(out.end(), line, line + length);
    state.last = line[length - 1];
    state.hasText = true;
  }
  if (termLength <= 0) return;
  // An empty line is a blank line: it separates paragraphs, also at the start of the range. A
  // blank line or the end of the range after the terminator keeps it, and CR CR LF is never
  // joined.
  const bool crcrlf = termLength == 3;
  const bool blankNext = next == kWrapTrimCR || next == kWrapTrimLF;
  if (!state.hasText || atEnd || blankNext || crcrlf) {
    out.insert(out.end(), term, term + termLength);
    return;
  }
  qmTextRun run;
  run.inAt = length;
  run.inLen = termLength;
  run.outAt = (long long)out.size();
  run.outLen = 0;
  if (!qmWrapSpace(state.last) && !qmWrapSpace(next)) {
    out.push_back(L' ');
    run.outLen = 1;
  }
  runs.push_back(run);
}

template <typename Unit>
void qmWordCounter::AddUnits(const Unit* text, long long count) {
  // A character of the ASCII range is classed by a table and counted without a branch on its
  // class (a file is read through here a chunk at a time); the others ask the locale.
  static constexpr std::array<bool, 0x80> kAsciiWhite = [] {
    std::array<bool, 0x80> table{};
    table[size_t(L' ')] = true;
    for (wchar_t c = L'\t'; c <= L'\r'; ++c) table[size_t(c)] = true;
    return table;
  }();
  const uint32_t lineUnit = uint32_t(lineChar);
  unsigned white = inWhite ? 1u : 0u;
  long long w = words, l = lines, dark = nonWhite;
  for (long long i = 0; i < count; ++i) {
    const uint32_t c = sizeof(Unit) == 1 ? uint32_t(uint8_t(text[i])) : uint32_t(text[i]);
    const unsigned space = c < 0x80 ? unsigned(kAsciiWhite[c]) : unsigned(qmWrapSpace(wchar_t(c)));
    l += (c == lineUnit) & space;
    w += white & (space ^ 1u);
    dark += space ^ 1u;
    white = space;
  }
  words = w;
  lines = l;
  nonWhite = dark;
  inWhite = white != 0;
  chars += count;
  if (count > 0) lastChar = wchar_t(sizeof(Unit) == 1 ? uint8_t(text[count - 1]) : uint32_t(text[count - 1]));
}

void qmWordCounter::Add(const wchar_t* text, long long count) { AddUnits(text, count); }

void qmWordCounter::AddAscii(const char* bytes, long long count) { AddUnits(bytes, count); }

void qmWordCounter::Store(WORDCOUNTSTATS& stats, bool slot) const {
  const int k = slot ? 1 : 0;
  stats.words[k] = words;
  stats.lines[k] = lines + (chars > 0 && lastChar != lineChar ? 1 : 0);
  stats.chars[k] = chars;
  stats.nonWhiteChars[k] = nonWhite;
}
