// The comment and string scanner of one line piece as an object. IsBlockCommentOn is one run of
// it; a caller that asks for the state before several positions of a line keeps the object and
// lets each run go on where the last one stopped. Every mark carried from one position to the
// next stays in the object between runs.
#pragma once
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "qmCommentStruct.h"
#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

class qmCommentScan {
 public:
  // From block state `state` and the string and comment flags `flags` of a language; `cs`
  // holds its definitions and the running comment depths (and must outlive the scan). Without
  // `cs`, or for a language that is not a syntax file, nothing is comment or string.
  qmCommentScan(qmCommentStruct* cs, long long state, long long flags, long long language,
                const std::vector<long long>& tabStops);
  qmCommentScan() = default;  // nothing is comment or string
  // A scan of the same language and definitions as this one, from block state `state` and
  // flags `flags`, as the constructor makes it, without reading the word files again.
  qmCommentScan From(long long state, long long flags, const std::vector<long long>& tabStops) const;

  // Reads text[from .. length) as a scan of text[0 .. length) does: `from` is 0 or the length
  // of the previous run. What lies at text[length] and beyond is not looked at.
  void Run(const wchar_t* text, long long from, long long length);
  // Run, paused before the first position i past `from` where pause.At(text, i): returns that
  // position, with the scan's state before text[i], or `length`. The run can go on from there.
  // A pause leaves what a run up to there does only where the stop is clean. pause.Passable()
  // holds no character that At may pause before, and pause.Limit(i, end) bounds a run of plain
  // characters that begins at i so that it passes no position At pauses at. pause.Runs(set)
  // gives the steps over the plain characters that the pause leaves (`set`), kept by the pause's
  // owner between runs. Where Pause::kVisits, the run does not stop there: pause.Visit(i, code)
  // is told whether the scan's state before text[i] is outside comments and strings.
  template <class Pause>
#if defined(__GNUC__)
  __attribute__((always_inline))
#endif
  long long RunPausing(const wchar_t* text, long long from, long long length, const Pause& pause);

  bool Active() const { return active; }
  // After a run: the flags, the last code position and the block state as IsBlockCommentOn gives
  // them for text[0 .. length).
  long long Flags() const;
  long long LastCode() const { return active ? last : end; }
  long long Block() const;

  // True when a run that stops right before a `c` leaves the state that a scan of the text up to
  // it does, whatever follows: no comment string has `c` past its first character, no quote is
  // `c`, and no closing string is a single character.
  bool StopsCleanlyBefore(wchar_t c) const { return CleanStops().Has(c); }
  // The characters before which a stop is clean, as a set. Once a comment string or a quote holds
  // a character beyond ASCII, no such character is taken for clean.
  qmSyntaxPlainChars CleanStops() const;

  // Characters that start no comment, string, escape or mark of the definitions `cs`, and are
  // no CR, tab or 0: one changes only the column and the marks carried to the next position.
  // Taken from the memo in `cs` while the characters it was built from are unchanged.
  static qmSyntaxPlainChars PlainChars(qmCommentStruct& cs);
  // The same set, always built afresh.
  static qmSyntaxPlainChars PlainCharsBuilt(const qmCommentStruct& cs);

 private:
  qmCommentStruct* cs = nullptr;
  const std::vector<long long>* tabStops = nullptr;
  bool active = false;
  bool python = false, nest = false;
  qmSyntaxPlainChars plain;
  long long B = 0;
  bool L = false, S1 = false, S2 = false, T = false, R = false;
  bool G = false;   // markup: inside a tag
  bool lt = false;  // markup: the last character was a '<' outside comments and strings
  // Markup: a '>' starts nothing of the definitions, so that in code it only ends a tag.
  bool tagEndOnly = false;
  bool E = false, P = false, C = false;
  bool opened = false, closed = false, altOpened = false;
  wchar_t prev = 0;
  long long column = 0;
  long long last = -1;
  long long end = 0;
};

// The pause of a run that never pauses.
struct qmCommentScanNoPause {
  static constexpr bool kPauses = false;
};

// `room` set to the steps over `set`, made again only when the set is another one.
inline const qmSyntaxPlainRun& qmSyntaxPlainRunOf(qmSyntaxPlainRun& room, const qmSyntaxPlainChars& set) {
  if (!(room.Chars() == set)) room.Set(set);
  return room;
}

// Defined here, and a run taken into its caller, so that the marks of a scan of one piece stay
// in registers.

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline qmCommentScan::qmCommentScan(qmCommentStruct* cs, long long state, long long flags, long long language,
                                    const std::vector<long long>& tabStops)
    : cs(cs), tabStops(&tabStops), B(state) {
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(language) || !cs) return;
  active = true;
  python = store.GetSyntaxLangType(language) == qmSyntax::PYTHON_LANG;
  nest = store.NestComments(language);
  L = flags & qmSyntax::kLineComment;
  S1 = flags & qmSyntax::kString1;
  S2 = flags & qmSyntax::kString2;
  T = flags & qmSyntax::kTriple;
  R = flags & qmSyntax::kLiteral;
  G = cs->quotesInTags && (flags & qmSyntax::kInTag);
  plain = PlainChars(*cs);
  tagEndOnly = cs->quotesInTags;
  for (const wchar_t special : {cs->lineComment[0], cs->lineCommentAlt[0], cs->quote1, cs->quote2, cs->blockOn[0],
                                cs->blockOff[0], cs->blockOnAlt[0], cs->blockOffAlt[0], cs->escapeChar,
                                cs->continuationChar, cs->literalPrefix})
    tagEndOnly = tagEndOnly && special != L'>';
}

inline qmSyntaxPlainChars qmCommentScan::PlainChars(qmCommentStruct& cs) {
  qmCommentStruct::PlainMemo& memo = cs.plainMemo;
  const wchar_t* k = memo.key;
  // One test for all of them, without a branch for each character.
  const unsigned changed =
      (memo.known ? 0u : 1u) | unsigned(cs.lineComment[0] ^ k[0]) | unsigned(cs.lineCommentAlt[0] ^ k[1]) |
      unsigned(cs.quote1 ^ k[2]) | unsigned(cs.quote2 ^ k[3]) | unsigned(cs.blockOn[0] ^ k[4]) |
      unsigned(cs.blockOff[0] ^ k[5]) | unsigned(cs.blockOnAlt[0] ^ k[6]) | unsigned(cs.blockOffAlt[0] ^ k[7]) |
      unsigned(cs.escapeChar ^ k[8]) | unsigned(cs.continuationChar ^ k[9]) | unsigned(cs.literalPrefix ^ k[10]) |
      unsigned(wchar_t(cs.quotesInTags) ^ k[11]);
  if (changed == 0) return memo.plain;
  const wchar_t key[qmCommentStruct::PlainMemo::kKeys] = {
      cs.lineComment[0], cs.lineCommentAlt[0], cs.quote1,      cs.quote2,           cs.blockOn[0],      cs.blockOff[0],
      cs.blockOnAlt[0],  cs.blockOffAlt[0],    cs.escapeChar, cs.continuationChar, cs.literalPrefix,
      wchar_t(cs.quotesInTags)};
  std::copy(key, key + qmCommentStruct::PlainMemo::kKeys, memo.key);
  memo.plain = PlainCharsBuilt(cs);
  memo.runs.Set(memo.plain);
  memo.known = true;
  return memo.plain;
}

inline qmSyntaxPlainChars qmCommentScan::PlainCharsBuilt(const qmCommentStruct& cs) {
  // The table is built in a local, which stays in registers.
  qmSyntaxPlainChars table;
  for (const wchar_t special : {wchar_t(0), L'\r', qmTextCtrlCore::sTab, cs.lineComment[0], cs.lineCommentAlt[0],
                                cs.quote1, cs.quote2, cs.blockOn[0], cs.blockOff[0], cs.blockOnAlt[0],
                                cs.blockOffAlt[0], cs.escapeChar, cs.continuationChar, cs.literalPrefix})
    table.Exclude(special);
  if (cs.quotesInTags) {  // the ends of a tag
    table.Exclude(L'<');
    table.Exclude(L'>');
  }
  return table;
}

inline qmCommentScan qmCommentScan::From(long long state, long long flags,
                                         const std::vector<long long>& tabStops) const {
  qmCommentScan scan;
  scan.cs = cs;
  scan.tabStops = &tabStops;
  scan.B = state;
  if (!active) return scan;
  scan.active = true;
  scan.python = python;
  scan.nest = nest;
  scan.plain = plain;
  scan.L = flags & qmSyntax::kLineComment;
  scan.S1 = flags & qmSyntax::kString1;
  scan.S2 = flags & qmSyntax::kString2;
  scan.T = flags & qmSyntax::kTriple;
  scan.R = flags & qmSyntax::kLiteral;
  scan.G = cs->quotesInTags && (flags & qmSyntax::kInTag);
  scan.tagEndOnly = tagEndOnly;
  return scan;
}

inline qmSyntaxPlainChars qmCommentScan::CleanStops() const {
  qmSyntaxPlainChars clean;
  if (!active) return clean;
  if (cs->blockOffLength == 1 || cs->blockOffAltLength == 1) {
    clean.ExcludeAll();
    return clean;
  }
  clean.Exclude(0);
  clean.Exclude(cs->quote1);
  clean.Exclude(cs->quote2);
  auto inside = [&clean](const wchar_t* s, long long length) {
    for (long long k = 1; k < length; ++k) clean.Exclude(s[k]);
  };
  inside(cs->blockOn, cs->blockOnLength);
  inside(cs->blockOff, cs->blockOffLength);
  inside(cs->blockOnAlt, cs->blockOnAltLength);
  inside(cs->blockOffAlt, cs->blockOffAltLength);
  inside(cs->lineComment, qmLineCommentLength(cs->lineComment));
  inside(cs->lineCommentAlt, qmLineCommentLength(cs->lineCommentAlt));
  return clean;
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void qmCommentScan::Run(const wchar_t* text, long long from, long long length) {
  RunPausing(text, from, length, qmCommentScanNoPause{});
}

template <class Pause>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline long long qmCommentScan::RunPausing(const wchar_t* text, long long from, long long length,
                                           const Pause& pause) {
  end = length;
  if (!active) return length;
  (void)pause;
  const std::vector<long long>& tabStops = *this->tabStops;
  const long long maxColumns = qmTextCtrlCore::cfgMaxColumns;
  long long& D1 = cs->commentDepth;
  long long& D2 = cs->altCommentDepth;
  // The marks live in locals while the line is read.
  long long B = this->B;
  bool L = this->L, S1 = this->S1, S2 = this->S2, T = this->T, R = this->R;
  bool G = this->G, lt = this->lt;
  const bool tags = cs->quotesInTags;
  bool E = this->E, P = this->P, C = this->C;
  bool opened = this->opened, closed = this->closed, altOpened = this->altOpened;
  wchar_t prev = this->prev;
  long long column = this->column;
  long long last = this->last;
  const bool python = this->python, nest = this->nest, tagEndOnly = this->tagEndOnly;
  const wchar_t lineStart = cs->lineComment[0], lineStartAlt = cs->lineCommentAlt[0];
  // A run begins at any plain character, also one that the pause leaves out of runs (a mark
  // that is no comment or string character: a step over it changes only what a run does), and
  // goes on over the characters the pause passes.
  const qmSyntaxPlainChars starts = this->plain;
  qmSyntaxPlainChars plain = this->plain;
  if constexpr (Pause::kPauses) plain.Intersect(pause.Passable());
  const long long plainEnd = std::min(length, maxColumns);
  long long paused = length;
  // Runs of plain characters are passed sixteen at a time, by the steps kept with the set in the
  // definitions (made here for a set that is not theirs).
  qmSyntaxPlainRun local;
  const qmSyntaxPlainRun* runs =
      cs->plainMemo.known && cs->plainMemo.runs.Chars() == plain ? &cs->plainMemo.runs : nullptr;
  if constexpr (Pause::kPauses) {
    if (!runs) runs = &pause.Runs(plain);
  }

  for (long long i = from; i < length; ++i) {
    if constexpr (Pause::kPauses) {
      if (i > from && pause.At(text, i)) {
        if constexpr (Pause::kVisits) {
          // The pause is told whether the state before text[i] is code, and the run goes on.
          const bool block = B != 0 && !((B > 0 && cs->blockOffLength == 0) || (B < 0 && cs->blockOffAltLength == 0));
          pause.Visit(i, !block && !(L || S1 || S2));
        } else {
          paused = i;
          break;
        }
      }
    }
    if (i < plainEnd && starts.Has(text[i])) {
      const bool code = B == 0 && !(L || S1 || S2);
      if (lt) {  // the character after a '<' decides whether it began a tag
        G = qmSyntax::QuotesOpenStringsAfterLess(G, text, i, length);
        lt = false;
      }
      long long j = i;
      long long runEnd = plainEnd;
      if constexpr (Pause::kPauses) runEnd = pause.Limit(i, plainEnd);
      // Only a continuation mark, or a literal prefix before code, asks whether the run holds
      // a character other than white space (which clears it); otherwise the run is only passed.
      if (C || (code && P)) {
        bool solid = false;
        do {
          solid = solid || !qmSyntaxIsSpace(text[j]);
        } while (++j < runEnd && plain.Has(text[j]));
        if (solid) {
          C = false;
          if (code) P = false;
        }
      } else if (j + 1 < runEnd && plain.Has(text[j + 1])) {
        // A run of one character (before a quote, say) ends without a step of sixteen.
        if (!runs) {
          local.Set(plain);
          runs = &local;
        }
        j = runs->End(text, j + 2, runEnd);
      } else {
        ++j;
      }
      if (B == 0) column += j - i;
      if (code) last = j - 1;
      E = opened = closed = altOpened = false;
      prev = text[j - 1];
      i = j - 1;
      continue;
    }
    wchar_t c = text[i];
    if (c == L'>' && tagEndOnly && B == 0 && !(L || S1 || S2) && i < plainEnd) {
      // The end of a tag in code: otherwise a plain character.
      G = lt = false;
      ++column;
      last = i;
      E = opened = closed = altOpened = C = P = false;
      prev = c;
      continue;
    }
    const wchar_t n = i + 1 < length ? text[i + 1] : 0;
    bool openedNow = false, closedNow = false, altOpenedNow = false;

    if ((c == L'\r' && n == L'\n') || i >= maxColumns) {
      if (L && c == L'\r' && n == L'\n') S1 = S2 = T = R = false;
      L = false;
      lt = false;
      column = 0;
    } else if (B == 0) {
      if (lt) {
        G = qmSyntax::QuotesOpenStringsAfterLess(G, text, i, length);
        lt = false;
      }
      // A line comment starts only at the first character of one.
      if (!S1 && !S2 && ((c == lineStart && lineStart != 0) || (c == lineStartAlt && lineStartAlt != 0)) &&
          qmAnyLineCommentAt(text, length, i, prev, column, *cs))
        L = true;
      if (cs->quotesEnabled && !E && c != 0) {
        const bool two = i + 2 < length && text[i + 1] == c && text[i + 2] == c;
        bool* open = nullptr;
        if (c == cs->quote1 && !S2)
          open = &S1;
        else if (c == cs->quote2 && !S1)
          open = &S2;
        // In markup a quote outside a tag is text.
        if (open && (*open || !tags || G)) {
          if (*open) {
            if (n != c) R = false;
            if (!(T && !two)) *open = T = false;
          } else {
            *open = true;
            if (P) R = true;
            T = python && two;
          }
        }
      }
      if (tags && !S1 && !S2) {
        if (c == L'<')
          lt = true;
        else if (c == L'>')
          G = false;
      }
      column += c == qmTextCtrlCore::sTab ? qmTabCells(column, tabStops) : 1;
    }

    const bool W = L || S1 || S2;
    if (!W) {
      bool openerTaken = false, closerActed = false;
      // Opener.
      if (qmMatchAt(text, length, i, cs->blockOn, cs->blockOnLength) &&
          !(closed && cs->blockOffLength > 0 && c == cs->blockOff[cs->blockOffLength - 1])) {
        if (B == 0) {
          B = 1;
          openedNow = true;
        } else {
          ++D1;
        }
        openerTaken = true;
        G = lt = false;  // a comment is no tag
      }
      // Closer.
      if (!openerTaken && qmMatchAt(text, length, i, cs->blockOff, cs->blockOffLength)) {
        if (cs->blockOnLength >= 2 && prev == cs->blockOn[0] &&
            qmMatchAt(text, length, i, cs->blockOn + 1, cs->blockOnLength - 1)) {
          if (B != 0 && !opened) {
            --D1;
            if (!(nest && D1 > 0)) {
              B = 0;
              closedNow = true;
            }
            closerActed = true;
          }
        } else if (B > 0) {
          if (nest && D1 > 0)
            --D1;
          else
            B = 0;
          i = std::min(i + cs->blockOffLength - 1, length - 1);
          closerActed = true;
        } else {
          --D1;
          if (!qmMatchAt(text, length, i, cs->blockOffAlt, cs->blockOffAltLength)) i = std::min(i + 1, length - 1);
          closerActed = true;
        }
        c = text[i];
      }
      // Alternate opener.
      bool altOpenerTaken = false;
      if (qmMatchAt(text, length, i, cs->blockOnAlt, cs->blockOnAltLength) &&
          !(closerActed && cs->blockOffAltLength > 0 && c == cs->blockOffAlt[cs->blockOffAltLength - 1])) {
        if (B == 0) {
          B = -1;
          altOpenedNow = true;
        } else {
          ++D2;
        }
        altOpenerTaken = true;
        G = lt = false;
      }
      // Alternate closer.
      if (!altOpenerTaken && qmMatchAt(text, length, i, cs->blockOffAlt, cs->blockOffAltLength)) {
        if (cs->blockOnAltLength >= 2 && prev == cs->blockOnAlt[0] &&
            qmMatchAt(text, length, i, cs->blockOnAlt + 1, cs->blockOnAltLength - 1)) {
          if (B < 0 && !altOpened) {
            --D2;
            if (!(nest && D2 > 0)) B = 0;
            closedNow = true;
          }
        } else if (B < 0) {
          if (nest && D2 > 0)
            --D2;
          else
            B = 0;
          closedNow = true;
          i = std::min(i + cs->blockOffAltLength - 1, length - 1);
          c = text[i];
        } else {
          --D2;
        }
      }
    }

    // Marks for the next position.
    E = cs->escapeChar != 0 && c == cs->escapeChar && !E && !R;
    if (cs->continuationChar != 0 && c == cs->continuationChar)
      C = true;
    else if (!qmSyntaxIsSpace(c))
      C = false;
    if (B == 0 && !(L || S1 || S2)) {
      last = i;
      if (cs->literalPrefix != 0 && c == cs->literalPrefix)
        P = true;
      else if (!qmSyntaxIsSpace(c))
        P = false;
    }
    opened = openedNow;
    closed = closedNow;
    altOpened = altOpenedNow;
    prev = c;
  }

  this->B = B;
  this->L = L, this->S1 = S1, this->S2 = S2, this->T = T, this->R = R;
  this->G = G, this->lt = lt;
  this->E = E, this->P = P, this->C = C;
  this->opened = opened, this->closed = closed, this->altOpened = altOpened;
  this->prev = prev;
  this->column = column;
  this->last = last;
  end = paused;
  return paused;
}

inline long long qmCommentScan::Flags() const {
  if (!active) return 0;
  const long long tag = G ? qmSyntax::kInTag : 0;
  if (L) return qmSyntax::kLineComment | (C ? qmSyntax::kLineContinued : 0) | tag;
  if (S1) return qmSyntax::kString1 | (R ? qmSyntax::kLiteral : 0) | (T ? qmSyntax::kTriple : 0) | tag;
  if (S2) return qmSyntax::kString2 | (T ? qmSyntax::kTriple : 0) | tag;
  return tag;
}

inline long long qmCommentScan::Block() const {
  if (!active) return 0;
  if ((B > 0 && cs->blockOffLength == 0) || (B < 0 && cs->blockOffAltLength == 0)) return 0;
  return B;
}

// The scan of a line without language switches up to any position, equal to a scan from the line
// start up to there (IsBlockCommentOn), from one scan of the line: it keeps its state at a clean
// stop (StopsCleanlyBefore) before each mark and every kStep characters or so, and a question,
// in any order, goes on from the last kept state before its position. Made once for the lines
// of one language; `defs` holds its definitions, whose depth counters are this object's
// running state, and `marks` the characters that questions are asked before.
class qmLineScanStates {
 public:
  qmLineScanStates(qmCommentStruct& defs, long long language, const std::vector<long long>& tabStops,
                   const qmSyntaxPlainChars& marks)
      : cs(defs), prepared(&defs, 0, 0, language, tabStops) {
    clean = prepared.CleanStops();
    keep = marks;
    keep.Intersect(clean);
    for (wchar_t c = 0; c < 128; ++c)
      if (keep.Has(c)) passable.Exclude(c);
    if (keep.Has(wchar_t(0x100))) passable.Exclude(wchar_t(0x100));
  }
  qmLineScanStates(const qmLineScanStates&) = delete;
  qmLineScanStates& operator=(const qmLineScanStates&) = delete;

  // Begins the line text[0 .. length) from `start`, whose language is this object's. The same
  // text from the same state as the last line keeps the states kept so far (lines of one length
  // that differ mostly differ in their last character, a brace: that is compared first).
  void Start(const wchar_t* text, long long length, const LS& start, const std::vector<long long>& tabStops) {
    this->text = text;
    if (!stops.empty() && length == this->length && start.blockComment == from.blockComment &&
        start.flags == from.flags && start.commentDepth == from.commentDepth &&
        start.altCommentDepth == from.altCommentDepth && &tabStops == fromTabs && tabStops == fromTabStops &&
        (length == 0 || text[length - 1] == line[static_cast<size_t>(length - 1)]) &&
        std::wmemcmp(text, line.data(), static_cast<size_t>(length)) == 0)
      return;
    this->length = length;
    // The room only grows, and a line is copied without the string's general assignment.
    if (line.size() < static_cast<size_t>(length)) line.resize(std::max(static_cast<size_t>(length), 2 * line.size()));
    if (length > 0) std::memcpy(line.data(), text, static_cast<size_t>(length) * sizeof(wchar_t));
    from = {start.blockComment, start.flags, start.commentDepth, start.altCommentDepth};
    if (&tabStops != fromTabs || tabStops != fromTabStops) fromTabStops = tabStops;
    fromTabs = &tabStops;
    searched = 0;
    stops.clear();
    stops.push_back({0, prepared.From(start.blockComment, start.flags, tabStops), start.commentDepth,
                     start.altCommentDepth});
    answer = 0;
    pastKept = false;
  }

  // The scan of text[0 .. at), 0 <= at <= length.
  const qmCommentScan& To(long long at) {
    const long long k = std::max(searched, stops.back().at + 1);
    const long long end = std::min(at + 1, length);
    if (k < end) {
      // One run from the last stop keeps a stop at each position the rule picks before `end`
      // (none lies between the last stop and `searched`); one that reaches the line end is the
      // scan of the whole line.
      Stop run = stops.back();
      Pauses pause{keep, clean, passable, run.at, end < length ? end : length + 1, runs};
      cs.commentDepth = run.depth;
      cs.altCommentDepth = run.altDepth;
      for (;;) {
        run.at = run.scan.RunPausing(text, run.at, length, pause);
        run.depth = cs.commentDepth;
        run.altDepth = cs.altCommentDepth;
        if (run.at >= end) break;
        stops.push_back(run);
        pause.last = run.at;
      }
      searched = end;
      if (run.at == length) {
        past = run;
        pastKept = true;
      }
    }
    // The stops before a position never change once it is searched: the last answer, the kept
    // scan of the whole line, or a stop at the position itself, is the scan up to it as it
    // stands.
    if (Answer().at != at) {
      if (at == length && pastKept) {
        answer = kPast;
      } else {
        auto from =
            std::upper_bound(stops.begin(), stops.end(), at, [](long long p, const Stop& s) { return p < s.at; });
        if ((from - 1)->at == at) {
          answer = from - 1 - stops.begin();
        } else {
          Stop& resumed = at == length ? past : scratch;
          resumed = *(from - 1);
          Resume(resumed, at);
          answer = at == length ? kPast : kScratch;
          pastKept = pastKept || at == length;
        }
      }
    }
    const Stop& stop = Answer();
    cs.commentDepth = stop.depth;
    cs.altCommentDepth = stop.altDepth;
    return stop.scan;
  }
  // The definitions, the scan of the language from a line start and its clean stops.
  qmCommentStruct& Definitions() const { return cs; }
  const qmCommentScan& Prepared() const { return prepared; }
  bool CleanBefore(wchar_t c) const { return clean.Has(c); }
  // The depth counters after the last question.
  long long Depth() const { return Answer().depth; }
  long long AltDepth() const { return Answer().altDepth; }
  // The kept states, by position (ascending): once the line is searched up to a position, each
  // character before it that is a mark has one, right before it.
  size_t Kept() const { return stops.size(); }
  long long KeptAt(size_t k) const { return stops[k].at; }
  const qmCommentScan& KeptScan(size_t k) const { return stops[k].scan; }
  // Whether every occurrence of `c` gets a kept state.
  bool KeepsBefore(wchar_t c) const { return keep.Has(c); }
  // The block state and flags after text[0 .. at).
  void StateAt(long long at, long long& block, long long& flags) {
    const qmCommentScan& scan = To(at);
    block = scan.Block();
    flags = scan.Flags();
  }

 private:
  static constexpr long long kStep = 64;
  // Where a run of To pauses: before a kept mark, before a clean stop kStep or more past the
  // last stop, and at `end`.
  struct Pauses {
    static constexpr bool kPauses = true, kVisits = false;
    const qmSyntaxPlainChars& keep;
    const qmSyntaxPlainChars& clean;
    const qmSyntaxPlainChars& passable;
    long long last;
    long long end;
    bool At(const wchar_t* text, long long i) const {
      if (i >= end) return true;
      const wchar_t c = text[i];
      return keep.Has(c) || (i - last >= kStep && clean.Has(c));
    }
    qmSyntaxPlainRun& room;
    const qmSyntaxPlainChars& Passable() const { return passable; }
    long long Limit(long long i, long long plainEnd) const {
      const long long step = last + kStep > i ? last + kStep : i + 1;
      return std::min(std::min(plainEnd, end), step);
    }
    const qmSyntaxPlainRun& Runs(const qmSyntaxPlainChars& set) const { return qmSyntaxPlainRunOf(room, set); }
  };
  struct Stop {
    long long at = 0;
    qmCommentScan scan;
    long long depth = 0, altDepth = 0;
  };
  void Resume(Stop& stop, long long to) {
    cs.commentDepth = stop.depth;
    cs.altCommentDepth = stop.altDepth;
    stop.scan.Run(text, stop.at, to);
    stop.at = to;
    stop.depth = cs.commentDepth;
    stop.altDepth = cs.altCommentDepth;
  }

  qmCommentStruct& cs;
  qmCommentScan prepared;
  qmSyntaxPlainChars clean, keep;
  qmSyntaxPlainChars passable;  // every character but those of `keep`
  qmSyntaxPlainRun runs;        // the steps of a run's plain characters less those of `keep`
  const wchar_t* text = nullptr;
  long long length = 0;
  std::vector<wchar_t> line;  // the line's text (its first `length` characters), its start state and tab stops
  struct {
    int blockComment, flags, commentDepth, altCommentDepth;
  } from{};  // what the line's scan reads of its start state
  const std::vector<long long>* fromTabs = nullptr;
  std::vector<long long> fromTabStops;
  std::vector<Stop> stops;
  long long searched = 0;  // no stop is kept before text[searched] past the last one
  // The stop the last question was answered from: one of `stops`, `past` or `scratch`.
  static constexpr long long kPast = -1, kScratch = -2;
  long long answer = 0;
  Stop scratch;
  const Stop& Answer() const {
    return answer >= 0 ? stops[static_cast<size_t>(answer)] : answer == kPast ? past : scratch;
  }
  Stop past;  // the scan of the whole line, once asked for
  bool pastKept = false;
};
