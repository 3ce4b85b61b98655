// Matching over the file's read window, shared by the in-file search and replace-all: the window
// holds the bytes read so far (and, for UTF-16/UTF-32 files, their characters with byte
// offsets); the matcher tries plain text or a legacy/Unix expression at one character.
#pragma once

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "ByteStops.h"
#include "CharBoundaries.h"
#include "PlainTable.h"
#include "UnicodeConverter.h"
#include "qmColumns.h"
#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"

namespace qmInFile {

const wchar_t CR = L'\r', LF = L'\n';
const int32_t kMaxMatch = 59999;

inline bool IsUnicodeEncoding(qmFileEncoding e) {
  return e == qmENCODING_UTF16LE || e == qmENCODING_UTF16BE || e == qmENCODING_UTF32LE ||
         e == qmENCODING_UTF32BE;
}
inline int CharSize(qmFileEncoding e) {
  if (e == qmENCODING_UTF16LE || e == qmENCODING_UTF16BE) return 2;
  if (e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE) return 4;
  return 1;
}
inline uint32_t Unit(char c) { return static_cast<unsigned char>(c); }
inline uint32_t Unit(wchar_t c) { return static_cast<uint32_t>(c); }

// Word characters of the whole-word test. Bytes of 0x80 and up are parts of letters in the
// 8-bit encodings the editor reads as text.
inline bool IsWordChar(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b >= 0x80 || b == '_' || (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
}
inline bool IsWordChar(wchar_t c) { return c == L'_' || u_isalnum(static_cast<UChar32>(c)); }

// The bytes read so far from `base`, and their characters.
template <typename CharT>
class Window {
 public:
  // Read into without being cleared first: nothing looks past its size.
  qmPlainTable<char> raw;
  long long base = 0;
  bool last = false;    // no data after the window
  bool failed = false;  // a read failed
  long long fileLength = 0;
  // Bytes opened in the file in front of the unread input since the read began (replace-all in
  // place): positions stay those of the file before the run, reads go that much further on.
  long long shift = 0;

  size_t Count() const { return count; }
  const CharT* Text() const;
  // The text the matcher reads: with a double-byte fold, the one-byte letters folded.
  const CharT* MatchText() const { return foldSingles ? folded.data() : Text(); }
  long long Pos(size_t i) const;
  long long End() const { return base + static_cast<long long>(raw.size()); }

  // Double-byte code pages (bytes only): character starts are walked from the byte at
  // `walkFrom`, a boundary in shift state `shiftState`; with `fold` the one-byte letters are
  // folded for the matcher.
  void UseCharRule(const qmMBCharRule* rule, size_t walkFrom, bool fold, uint8_t shiftState = 0) {
    walking = rule != nullptr;
    foldSingles = walking && fold;
    if (walking) starts.Reset(rule, walkFrom, shiftState);
  }
  bool Walking() const { return walking; }
  uint8_t Kind(size_t i) const { return starts.Kind(i); }

  // Drops the characters before `keep`, then reads up to `block` more bytes behind the window.
  void Fill(qmFile& file, size_t keep, long long block, qmFileEncoding encoding) {
    if (keep > 0) {
      const long long drop = Pos(keep) - base;
      raw.DropFront(static_cast<size_t>(drop));
      base += drop;
      if (walking) starts.Drop(static_cast<size_t>(drop));
    }
    const size_t have = raw.size();
    char* room = raw.Room(static_cast<size_t>(block));
    size_t got = 0;
    const long long from = base + static_cast<long long>(have) + shift;
    if (file.Seek(from) != from) {
      failed = true;
    } else {
      while (got < static_cast<size_t>(block)) {
        ssize_t n = file.Read(room + got, static_cast<size_t>(block) - got);
        if (n < 0) {
          failed = true;
          break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
      }
    }
    raw.Commit(got);
    if (failed || got < static_cast<size_t>(block) || End() + shift >= fileLength) last = true;
    Decode(encoding);
  }

 private:
  void Decode(qmFileEncoding encoding);
  bool walking = false, foldSingles = false;
  qmCharStarts starts;
  std::vector<CharT> folded;
  size_t count = 0;
  long long decodedEnd = 0;
  std::vector<CharT> chars;
  std::vector<int> offs;
};

template <>
inline const char* Window<char>::Text() const { return raw.data(); }
template <>
inline long long Window<char>::Pos(size_t i) const { return base + static_cast<long long>(i); }
template <>
inline void Window<char>::Decode(qmFileEncoding) {
  count = raw.size();
  decodedEnd = End();
  if (!walking) return;
  starts.Extend(raw.data(), raw.size(), last);
  if (foldSingles) {
    folded.resize(raw.size());
    FoldSingleByteLetters(*starts.Rule(), raw.data(), starts.Data(), folded.data(), raw.size());
  }
}
template <>
inline const wchar_t* Window<wchar_t>::Text() const { return chars.data(); }
template <>
inline long long Window<wchar_t>::Pos(size_t i) const {
  return i < count ? base + offs[i] : decodedEnd;
}
template <>
inline void Window<wchar_t>::Decode(qmFileEncoding encoding) {
  long long consumed = 0, produced = 0;
  chars.clear();
  offs.clear();
  if (!raw.empty() && !::ToUnicode(encoding, raw.data(), raw.size(), chars, consumed, produced, &offs)) {
    failed = last = true;
    chars.clear();
    offs.clear();
    consumed = 0;
  }
  count = chars.size();
  // A character cut by the read end waits for the next read; at the end of the data its bytes
  // stay undecoded and unchanged.
  decodedEnd = base + consumed;
}

// Column limits of a search or replace-all in column mode.
struct Columns {
  bool on = false;
  long startCol = -1, endCol = -1;
  long long blockStart = -1;
  std::vector<long long> tabStops;
  // Limits -1 for none (startCol -1: no column mode).
  Columns() = default;
  Columns(long first, long last, long long block, const std::vector<long long>& tabs)
      : on(first != -1), startCol(first), endCol(last == -1 ? LONG_MAX : last), blockStart(block), tabStops(tabs) {}
  long NextColumn(long col, uint32_t c) const {
    if (c != '\t') return col + 1;
    if (tabStops.empty()) return (col / 8 + 1) * 8;
    return static_cast<long>(col + qmTabCells(col, tabStops));
  }
};

// The search text or compiled expression of one request, and the test at one character.
template <typename CharT>
class Matcher {
 public:
  // False when there is nothing to search for.
  bool Prepare(FINDSTRUCT& fs, qmFileEncoding fileEncoding, bool wideScanner) {
    stops = qmByteStops();
    simple.reset();
    state.simple = nullptr;
    startsWith = 0;
    run = qmMatchedRun();
    runLength = 0;
    hex = fs.rawBytes;
    regex = !hex && fs.HasFlag(qmFindBit::Regex) && fs.regexType != 0 && fs.findExp && fs.findExpCount;
    fold = !hex && !fs.HasFlag(qmFindBit::MatchCase);
    // Raw bytes match wherever they stand, also inside a UTF-8 character.
    utf8 = !hex && !wideScanner && (fileEncoding == qmENCODING_UTF8 || fs.encoding == qmENCODING_UTF8);
    // In UTF-8 and double-byte text only ASCII letters fold: other bytes are parts of characters.
    asciiFold = !wideScanner && (utf8 || GetMaxCharSize(fileEncoding) > 1);
    // Double-byte code pages: matches start and end on characters walked from a boundary, and
    // only one-byte letters fold; the window folds them, so the matcher compares as they are.
    rule = wideScanner || hex ? nullptr : qmMBCharRule::For(fileEncoding);
    if (rule && !rule->NeedsWalk()) rule = nullptr;
    preFolded = rule && fold;
    if (preFolded) fold = false;
    // EBCDIC and other code pages whose letters are not the ASCII bytes fold by their own map.
    codePageFold = wideScanner || hex ? nullptr : CodePageFold(fileEncoding);
    if (regex) {
      active = 0;
      while (active < fs.findExpCount && fs.findExp[active].type != RE_END) ++active;
      if (active == 0) return false;
      ResetREStruct(state, fs.findExp, std::min(fs.findExpCount, active + 1), true);
      // EBCDIC bytes are matched as the characters they stand for.
      const qmCodePageText* codePage = wideScanner ? nullptr : CodePageText(fileEncoding);
      state.units = codePage ? codePage->unit : nullptr;
      nodes = fs.findExp;
      // Characters and classes, each once or repeated: matched through the compiled form,
      // whose failed attempts also tell which later starts fail.
      simple = qmSimpleExpression::Compile(nodes, std::min(fs.findExpCount, active + 1));
      state.simple = simple.get();
      // The bytes a leading literal may stand as, found a block at a time.
      if (nodes[0].type == RE_CHAR && !(active > 1 && nodes[1].type == RE_STAR) && !state.units)
        SetStops(static_cast<uint32_t>(nodes[0].value));
      // Otherwise, when every match begins with a character its first element takes, the
      // units that element cannot take are passed by a table.
      startsWith = stops.Usable() || !simple || !simple->FirstIsRequired() ? 0 : 1;
      if (startsWith)
        for (uint32_t u = 0; u < 256; ++u) firstUnit[u] = simple->FirstTakes(AsMatched(u));
      PrepareRun();
      return true;
    }
    pattern.clear();
    if (hex) {
      for (unsigned char b : fs.GetHexFindString()) pattern.push_back(static_cast<CharT>(b));
    } else if (wideScanner) {
      for (wchar_t c : fs.GetUnicodeFindString()) pattern.push_back(static_cast<CharT>(c));
    } else {
      std::string bytes = fs.GetMBFindString();
      if (preFolded) FoldSingleByteLetters(*rule, bytes);
      for (char c : bytes) pattern.push_back(static_cast<CharT>(c));
    }
    if (fold)
      for (CharT& c : pattern) c = static_cast<CharT>(Fold(Unit(c)));
    if (!pattern.empty()) {
      first = Unit(pattern[0]);
      firstUpper = first;
      for (uint32_t u = codePageFold ? 0 : 'A'; fold && u <= (codePageFold ? 0xFFu : 0xDEu); ++u)
        if (u != first && Fold(u) == first) firstUpper = u;
      if (first != firstUpper) SetStops(first);
    }
    return !pattern.empty();
  }

  bool Regex() const { return regex; }
  bool Utf8() const { return utf8; }
  // The double-byte rule whose boundaries matches keep (nullptr: none to walk).
  const qmMBCharRule* CharRule() const { return rule; }
  bool PreFolded() const { return preFolded; }
  size_t PatternLength() const { return pattern.size(); }
  // The longest match in characters.
  size_t MaxLength() const { return regex ? size_t(kMaxMatch) : pattern.size(); }

  // The next index from k on where a match may start (n when none).
  size_t NextCandidate(const CharT* text, size_t k, size_t n) const {
    if (regex) {
      // Only a leading character that every match begins with narrows the candidates.
      const findExpStructTag& f = nodes[0];
      if (startsWith) {
        for (; k < n; ++k) {
          const uint32_t u = Unit(text[k]);
          if (u < 256 ? firstUnit[u] : simple->FirstTakes(AsMatched(u))) return k;
        }
        return n;
      }
      if (f.type != RE_CHAR || (active > 1 && nodes[1].type == RE_STAR) || state.units)
        return k;
      const uint32_t want = static_cast<uint32_t>(f.value);
      if constexpr (sizeof(CharT) == 1) {
        if (stops.Usable()) return stops.Find(reinterpret_cast<const unsigned char*>(text), k, n);
      }
      for (; k < n; ++k)
        if ((fold ? Fold(Unit(text[k])) : Unit(text[k])) == want) return k;
      return n;
    }
    if (first == firstUpper) {
      const CharT* p = Find(text + k, static_cast<CharT>(first), n - k);
      return p ? static_cast<size_t>(p - text) : n;
    }
    if constexpr (sizeof(CharT) == 1) {
      if (stops.Usable()) return stops.Find(reinterpret_cast<const unsigned char*>(text), k, n);
    }
    for (; k < n; ++k) {
      const uint32_t u = Unit(text[k]);
      if (u == first || u == firstUpper) return k;
    }
    return n;
  }

  // The match length in characters at k, -1 for none, -2 when the text ends before the match
  // is decided and more data follows. With `failsBefore`, a failed attempt of an expression
  // raises it (from k + 1) to the index before which no later start finds a match either.
  int32_t MatchAt(const CharT* text, size_t n, size_t k, bool last, bool atLineStart, size_t* failsBefore = nullptr) {
    if (regex) {
      int32_t len = ::MatchAt(text, static_cast<int64_t>(n), static_cast<int64_t>(k), state, atLineStart,
                              fold, asciiFold, last, kMaxMatch);
      if (len == -1 && failsBefore && state.failsBefore > static_cast<int64_t>(*failsBefore))
        *failsBefore = static_cast<size_t>(state.failsBefore);
      // A line terminator taken by a closing end-of-line node is not part of the match.
      if (len > 0 && nodes[active - 1].type == RE_EOL) {
        const uint32_t c = MatchedAs(Unit(text[k + size_t(len) - 1]));
        if (c == CR || c == LF) --len;
      }
      return len;
    }
    const size_t len = pattern.size();
    for (size_t j = 0; j < len; ++j) {
      if (k + j >= n) return last ? -1 : -2;
      const uint32_t c = fold ? Fold(Unit(text[k + j])) : Unit(text[k + j]);
      if (c != Unit(pattern[j])) return -1;
    }
    return static_cast<int32_t>(len);
  }

  // Bytes text whose matches stay in one line and hold a run of literal bytes: the first index
  // from k on that may start a match, passing the lines that lack the run after k and the
  // starts too far before it for the longest match to hold it (n when no line of the window's
  // complete ones has it and no data follows). `text` holds the line ends, `masked` the bytes
  // matched; `windowStart` tells the window's data apart from an earlier one's, whose answers
  // are then forgotten.
  size_t PassLinesWithoutRun(const CharT* masked, const CharT* text, size_t k, size_t n, bool last,
                             long long windowStart) {
    if constexpr (sizeof(CharT) != 1) {
      return k;
    } else {
      if (runLength == 0) return k;
      if (windowStart != runWindow || n != runCount) {
        runWindow = windowStart;
        runCount = n;
        runOpenFrom = runOpenTo = 0;
      }
      // The starts up to the run found last lie in its line, within its reach.
      if (k >= runOpenFrom && k <= runOpenTo && runOpenTo > 0) return k;
      const char* d = reinterpret_cast<const char*>(masked);
      const char* hit = FindRun(d + k, n - k);
      const size_t h = hit ? size_t(hit - d) : n;
      if (!hit && last) return n;
      // A line break between k and the run ends the lines that cannot hold it.
      const size_t lastBreak = qmLastLineBreak(reinterpret_cast<const char*>(text), k, h);
      size_t from = lastBreak < h ? lastBreak + 1 : k;
      // The run ends a match that holds it at the soonest where it next ends: after h, or (not
      // found in the data read so far) after the window's end.
      const size_t runEnd = hit ? h + runLength : n + 1;
      if (runEnd > size_t(kMaxMatch)) from = std::max(from, runEnd - size_t(kMaxMatch));
      runOpenFrom = from;
      runOpenTo = hit ? h : n;
      return from;
    }
  }

  // The backward form: the last index at or before k (below n) that may start a match ending
  // at or before `endBefore`, passing the starts whose line does not hold the run after them
  // within the longest match's reach; SIZE_MAX when no index of the window does. Bytes text
  // whose matches stay in one line and hold a run of literal bytes; otherwise k.
  size_t LastStartWithRun(const CharT* masked, const CharT* text, size_t k, size_t n, size_t endBefore,
                          long long windowStart) {
    if constexpr (sizeof(CharT) != 1) {
      return k;
    } else {
      if (runLength == 0) return k;
      if (windowStart != backWindow || n != backCount || endBefore != backEnd) {
        backWindow = windowStart;
        backCount = n;
        backEnd = endBefore;
        backFrom = 1;
        backTo = 0;
      }
      // The starts from the line's start (or the reach) up to the run found last.
      if (k >= backFrom && k <= backTo) return k;
      const char* d = reinterpret_cast<const char*>(masked);
      const char* lines = reinterpret_cast<const char*>(text);
      // A match from k ends before the line does, within the longest match and before endBefore.
      size_t bound = std::min({n, endBefore, k + size_t(kMaxMatch)});
      if (bound < k) return k;  // an end before the start: the matcher finds none itself
      if (const void* lf = std::memchr(lines + k, '\n', bound - k)) bound = size_t(static_cast<const char*>(lf) - lines);
      if (const void* cr = std::memchr(lines + k, '\r', bound - k)) bound = size_t(static_cast<const char*>(cr) - lines);
      const char* hit = FindLastRun(d, bound);
      if (!hit) return SIZE_MAX;
      const size_t h = size_t(hit - d);
      // From the run's line start, or as far before the run as a match may hold it.
      size_t from = h + runLength > size_t(kMaxMatch) ? h + runLength - size_t(kMaxMatch) : 0;
      const size_t lastBreak = qmLastLineBreak(lines, from, h);
      if (lastBreak < h) from = lastBreak + 1;
      backFrom = from;
      backTo = h;
      return std::min(k, h);
    }
  }

  // The character the expression matches a text unit as (EBCDIC bytes: what they stand for).
  uint32_t MatchedAs(uint32_t u) const { return regex && state.units ? state.units[u & 0xFF] : u; }
  const uint32_t* Units() const { return regex ? state.units : nullptr; }

  // Does the expression start with a start-of-line node?
  bool LeadingBol() const { return regex && nodes[0].type == RE_BOL; }

 private:
  uint32_t Fold(uint32_t u) const { return codePageFold ? codePageFold[u & 0xFF] : FoldChar(u, asciiFold); }
  // The run of bytes every match holds in its line: not for EBCDIC text nor double-byte text,
  // whose bytes are matched as other characters. Ignoring case, each of its places takes the
  // bytes that fold to its character (a few at most).
  void PrepareRun() {
    run = qmMatchedRun();
    runLength = 0;
    runWindow = backWindow = -1;
    if constexpr (sizeof(CharT) == 1) {
      if (state.units || rule) return;
      // As the expression's matcher folds the bytes.
      run = qmMatchedRun(RequiredRunInLine(nodes, active + 1),
                         [this](uint32_t u) { return fold ? FoldChar(u, asciiFold) : u; });
      runLength = run.Size();
    }
  }
  const char* FindRun(const char* p, size_t n) const { return run.Find(p, n); }
  const char* FindLastRun(const char* p, size_t n) const { return run.FindLast(p, n); }
  // A text unit as the expression's matcher compares it: an EBCDIC byte as what it stands for,
  // folded when the case is ignored.
  uint32_t AsMatched(uint32_t u) const {
    if (sizeof(CharT) == 1 && state.units) u = state.units[u & 0xFF];
    return fold ? FoldChar(u, asciiFold) : u;
  }
  // Bytes text only: the stop bytes of the values that fold to `want` (a few at most).
  void SetStops(uint32_t want) {
    if constexpr (sizeof(CharT) == 1) {
      unsigned char values[qmByteStops::kMost];
      int count = 0;
      for (uint32_t u = 0; u < 256; ++u)
        if ((fold ? Fold(u) : u) == want) {
          if (count == qmByteStops::kMost) return;
          values[count++] = static_cast<unsigned char>(u);
        }
      stops.Set(values, count);
    }
  }
  static const char* Find(const char* s, char c, size_t n) {
    return static_cast<const char*>(std::memchr(s, c, n));
  }
  static const wchar_t* Find(const wchar_t* s, wchar_t c, size_t n) { return std::wmemchr(s, c, n); }

  bool hex = false, regex = false, fold = false, utf8 = false, asciiFold = false, preFolded = false;
  const qmMBCharRule* rule = nullptr;
  const unsigned char* codePageFold = nullptr;
  std::vector<CharT> pattern;
  uint32_t first = 0, firstUpper = 0;
  qmByteStops stops;  // bytes text: the bytes a match may start with, when a few
  findExpStructTag* nodes = nullptr;
  uint32_t active = 0;
  MATCHSTRUCT state;
  std::unique_ptr<qmSimpleExpression> simple;  // the expression's compiled form, when it has one
  int startsWith = 0;                          // 1: firstUnit tells the units 0-255 a match may begin with
  bool firstUnit[256] = {};
  qmMatchedRun run;          // the bytes every match holds in its line (ignoring case, each place's few)
  size_t runLength = 0;      // 0: lines are not passed
  long long runWindow = -1;
  size_t runCount = 0, runOpenFrom = 0, runOpenTo = 0;  // the starts the last look found in the run's line
  long long backWindow = -1;  // the same for the backward look
  size_t backCount = 0, backEnd = 0, backFrom = 1, backTo = 0;
};

// Whether a match may start at character k: on a line start for an expression beginning with a
// start-of-line node (a CR LF pair ends one line), never inside a UTF-8 character.
// `units`: the characters the bytes of EBCDIC text stand for, whose line ends are its own.
template <typename CharT>
inline bool AtLineStart(const CharT* text, size_t k, long long pos, const uint32_t* units = nullptr) {
  if (pos == 0) return true;
  if (k == 0) return false;
  auto at = [&](size_t i) { return units && sizeof(CharT) == 1 ? units[Unit(text[i]) & 0xFF] : Unit(text[i]); };
  const uint32_t p = at(k - 1);
  return p == LF || (p == CR && at(k) != LF);
}
inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
inline bool IsContinuation(wchar_t) { return false; }

// The match at character i of a forward scan, after the start-of-line, character-boundary and
// whole-word tests (no test before `rangeStart`, the first character of the range): its length
// in characters, -1 for none, -2 when the window must grow first. After -1, `failsBefore` is
// the index of the next start that may match (i + 1, or further when the attempt showed that
// the starts up to it fail too).
template <typename CharT>
int32_t ForwardMatchAt(Matcher<CharT>& m, const Window<CharT>& w, const CharT* masked, size_t i,
                       bool wholeWord, long long rangeStart, size_t* failsBefore = nullptr) {
  const CharT* t = w.Text();
  const size_t n = w.Count();
  const long long p = w.Pos(i);
  if (failsBefore) *failsBefore = i + 1;
  if (w.Walking()) {
    const uint8_t kind = w.Kind(i);
    if (kind == qmCharStarts::kUnknown) return w.last ? -1 : -2;
    if (!qmCharKind::IsStart(kind)) return -1;
  }
  if ((m.Utf8() && IsContinuation(t[i])) || (m.LeadingBol() && !AtLineStart(t, i, p, m.Units()))) return -1;
  // Not in double-byte text, whose folded copy may change where a read cut a character.
  int32_t len = m.MatchAt(masked, n, i, w.last, AtLineStart(t, i, p, m.Units()), w.Walking() ? nullptr : failsBefore);
  if (len < 0 || (!wholeWord && !m.Utf8() && !w.Walking())) return len;
  const size_t after = i + size_t(len);
  if (after >= n && !w.last) return -2;  // the next character decides
  if (w.Walking() && after < n && !qmCharKind::IsBoundary(w.Kind(after)))
    return w.Kind(after) == qmCharStarts::kUnknown && !w.last ? -2 : -1;  // ends inside a character
  if (wholeWord && ((p != rangeStart && i > 0 && IsWordChar(t[i - 1])) || (after < n && IsWordChar(t[after]))))
    return -1;
  if (len > 0 && m.Utf8() && after < n && IsContinuation(t[after])) return -1;
  return len;
}

// Column mode: the text with every character that may not match replaced by 0. `col` is the
// column before the first character and is carried to the next call.
template <typename CharT>
void MaskColumns(const Columns& cols, const Window<CharT>& w, size_t from, long& col,
                 std::vector<CharT>& masked, std::vector<long>& colBefore) {
  const size_t n = w.Count();
  const CharT* t = w.MatchText();
  masked.resize(n);
  colBefore.resize(n + 1);
  for (size_t i = from; i < n; ++i) {
    colBefore[i] = col;
    const uint32_t c = Unit(t[i]);
    if (c == CR || c == LF) {
      col = 0;
      masked[i] = 0;
      continue;
    }
    col = cols.NextColumn(col, c);
    const bool allowed = col > cols.startCol && col <= cols.endCol &&
                         (cols.blockStart < 0 || w.Pos(i) >= cols.blockStart);
    masked[i] = allowed ? t[i] : CharT(0);
  }
  colBefore[n] = col;
}

// A forward pass over the file: the read window, the index of the next character to try, and the
// column masks, carried from one read to the next.
template <typename CharT>
class ForwardPass {
 public:
  Window<CharT> w;
  size_t i = 0;

  // The pass starts at `rangeStart` (a character boundary) and reads one character of context
  // before it.
  void Begin(const Columns& columns, long long rangeStart, int unit, long long fileLength,
             const Matcher<CharT>& m, uint8_t shiftState) {
    cols = columns;
    start = rangeStart;
    w.base = rangeStart >= unit ? rangeStart - unit : 0;
    w.fileLength = fileLength;
    w.UseCharRule(m.CharRule(), static_cast<size_t>(rangeStart - w.base), m.PreFolded(), shiftState);
  }
  // Reads on, keeping the attempt at i and one character before it; returns how many
  // characters were dropped from the front.
  size_t Next(qmFile& file, qmFileEncoding encoding) {
    size_t keep = 0;
    if (!first) {
      const size_t from = std::min(i, w.Count());
      keep = from > 0 ? from - 1 : 0;
    }
    const long keptCol = cols.on && !first ? colBefore[keep] : 0;
    w.Fill(file, keep, qmFile::scanBlockSize, encoding);
    if (first) {
      i = w.Count() > 0 && w.Pos(0) < start ? 1 : 0;
      first = false;
    } else {
      i -= keep;
    }
    if (cols.on) {
      long col = keptCol;
      MaskColumns(cols, w, 0, col, masked, colBefore);
    }
    return keep;
  }
  // The text that matches: with column limits, the characters outside them are zeros.
  const CharT* Masked() const { return cols.on ? masked.data() : w.MatchText(); }
  bool First() const { return first; }

 private:
  Columns cols;
  long long start = 0;
  bool first = true;
  std::vector<CharT> masked;
  std::vector<long> colBefore;
};

}  // namespace qmInFile
