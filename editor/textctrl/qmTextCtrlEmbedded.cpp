// Embedded-language switches: the search of a line for the tags and markers that start and
// end embedded languages (script and style elements, PHP and ASP blocks, XML declarations),
// merged into at most 8 switches and the pushes and pops of the line's language stack.
#include <algorithm>
#include <cwctype>

#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;

namespace {

// Size of each candidate list. The search for starts or ends stops when its list is full, so later
// ones on the line are not considered.
constexpr int kMaxCandidates = 16;
constexpr long long kInvalidLanguage = -2;  // an end that closes the language in effect

// The default position sorts an unused slot behind the found ones, and the merge relies on it to
// see that a list has run out.
struct Start {
  long long language = -1;
  long long position = kSwitchEnd;
};
// `position` is where the language changes, `marker` where the text that caused it was found. The
// two differ when the marker still belongs to the language it closes, and the merge uses `marker`
// to order a start and an end at the same position.
struct End {
  long long language = kInvalidLanguage;
  long long position = kSwitchEnd;
  long long marker = kSwitchEnd;
};

// First occurrence of `s` in text[from, length), or -1.
long long FindString(const wchar_t* text, long long length, long long from, const wchar_t* s) {
  const long long n = static_cast<long long>(wcslen(s));
  for (long long i = std::max<long long>(from, 0); i + n <= length; ++i)
    if (qmMatchAt(text, length, i, s, n)) return i;
  return -1;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
// Setting bit 0x20 turns an ASCII capital into its small letter; other characters, accented ones
// too, pass unchanged.
wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c | 0x20 : c; }

bool StartsWith(const wchar_t* s, const wchar_t* prefix) {
  for (; *prefix; ++s, ++prefix)
    if (*s != *prefix) return false;
  return true;
}

// Matching the end lets a MIME type through: "text/javascript" ends with "javascript".
bool EndsWith(const wchar_t* s, size_t n, const wchar_t* suffix) {
  const size_t k = wcslen(suffix);
  return k <= n && std::equal(suffix, suffix + k, s + n - k);
}

// The first of the types that is loaded, else -1.
long long FirstLoaded(const qmWordFileStore& store, std::initializer_list<long long> types) {
  // The order of the types is the order of preference.
  for (long long t : types) {
    const long long lang = store.LangOfType(t);
    if (lang >= 0) return lang;
  }
  return -1;
}

// The state tests of the search: each scans from the line's reduced start state.
class StateTest {
 public:
  // Copies the line's start state reduced to zero or one, so writing switches into the line later
  // does not change the tests. The text and tab stops are only referred to and must outlive this
  // object.
  StateTest(const wchar_t* text, const LS& ls, const std::vector<long long>& tabStops)
      : text_(text), tabStops_(tabStops) {
    block_ = ls.blockComment != 0 ? 1 : 0;
    // Whether the line starts inside a markup tag is kept as it is: quotes there are strings.
    flags_ = ((ls.flags & ~kInTag) != 0 ? 1 : 0) | (ls.flags & kInTag);
    depth1_ = ls.commentDepth != 0 ? 1 : 0;
    depth2_ = ls.altCommentDepth != 0 ? 1 : 0;
  }
  // Scans text[from, to) in `lang` with `cs`; the block state and flags at the end, where being
  // inside a markup tag counts for nothing.
  long long Scan(long long from, long long to, long long lang, qmCommentStruct& cs, long long& flags) const {
    // Set anew for each scan, so the result does not depend on depths that an earlier scan left in
    // the shared `cs`.
    cs.commentDepth = depth1_;
    cs.altCommentDepth = depth2_;
    flags = flags_;
    const long long b = qmTextCtrlCore::IsBlockCommentOn(text_ + from, &cs, std::max<long long>(to - from, 0), block_,
                                                         &flags, nullptr, lang, tabStops_);
    flags &= ~static_cast<long long>(kInTag);
    return b;
  }
  // Outside block comments and without an open string.
  bool Clear(long long from, long long to, long long lang, qmCommentStruct& cs, long long* flagsOut = nullptr) const {
    // Weaker than FullyClear: other flags, such as a line comment, are let through and can be
    // examined by the caller via `flagsOut`.
    long long flags;
    const long long b = Scan(from, to, lang, cs, flags);
    if (flagsOut) *flagsOut = flags;
    return b == 0 && !(flags & (kString1 | kString2));
  }
  bool FullyClear(long long to, long long lang, qmCommentStruct& cs) const {
    long long flags;
    return Scan(0, to, lang, cs, flags) == 0 && flags == 0;
  }

 private:
  const wchar_t* text_;
  const std::vector<long long>& tabStops_;
  long long block_, flags_, depth1_, depth2_;
};

// The language a script element's type or language attribute names, or `fallback`.
long long ScriptAttributeLanguage(const qmWordFileStore& store, const wchar_t* text, long long length, long long q,
                                  long long tagEnd, const StateTest& test, long long startLang,
                                  qmCommentStruct& cs, long long fallback, bool& chosen) {
  // Leaving out the first letter lets one pattern match both "type" and "Type". Each pattern is 5
  // characters long, so the value starts 5 after the match, and a type attribute is preferred to a
  // language attribute.
  static const wchar_t* const kAttributes[] = {L"ype=\"", L"YPE=\"", L"age=\"", L"AGE=\""};
  long long a = -1;
  for (const wchar_t* attr : kAttributes)
    if ((a = FindString(text, length, q, attr)) >= 0) break;
  if (a < 0) return fallback;
  const long long valueStart = a + 5;
  // An attribute found past the end of the tag belongs to later text, and one inside a comment or
  // string does not count.
  if (valueStart >= tagEnd || !test.FullyClear(a + 1, startLang, cs)) return fallback;
  wchar_t value[19];
  size_t n = 0;
  long long i = valueStart;
  for (; i < length && text[i] != L'"' && n < 18; ++i) value[n++] = Lower(text[i]);
  if (i >= length || text[i] != L'"') return fallback;  // no closing quote within 18 characters
  value[n] = 0;
  struct Row {
    std::initializer_list<const wchar_t*> names;
    std::initializer_list<long long> types;
  };
  static const Row kRows[] = {
      {{L"javascript", L"js", L"jscript"}, {JSCRIPT_LANG}},
      {{L"java"}, {JAVA_LANG}},
      {{L"ecma"}, {ECMA_LANG}},
      {{L"c#", L"cs", L"csharp"}, {CSHARP_LANG}},
      {{L"php"}, {PHP_LANG}},
      {{L"python"}, {PYTHON_LANG}},
      {{L"vbscript", L"vbs"}, {VBSCRIPT_LANG, ASP_LANG, VB_LANG}},
      {{L"visual basic", L"vb"}, {VB_LANG}},
      {{L"xml"}, {XML_LANG}},
      {{L"asp"}, {ASP_LANG, VBSCRIPT_LANG, VB_LANG}},
      {{L"css"}, {CSS_LANG}},
  };
  for (const Row& row : kRows)
    for (const wchar_t* name : row.names)
      if (EndsWith(value, n, name)) {
        // A recognised name makes the tag a start even if the caller had ruled it out as
        // self-closing. If none of the row's languages is loaded, the result is -1 and not the
        // fallback.
        chosen = true;
        return FirstLoaded(store, row.types);
      }
  return fallback;
}

}  // namespace

// Works in two steps: it collects possible starts and ends over the whole line, then walks both
// lists in order of position and keeps those that are outside comments and strings of the language
// then in effect. On entry `L0` must hold the comment rules of `S`, as the search uses them
// without loading them; the merge then reloads `L0`. Returns the language in effect after the last
// switch taken.
long long qmTextCtrlCore::FindLanguageSwitches(const wchar_t* text, long long length, LS& ls, long long S,
                                               qmCommentStruct& L0, const std::vector<long long>& tabStops,
                                               long long fileType) {
  const qmWordFileStore& store = qmWordFiles();
  const StateTest test(text, ls, tabStops);
  const long long startType = store.GetSyntaxLangType(S);
  const long long fileLangType = store.GetSyntaxLangType(fileType);

  Start starts[kMaxCandidates];
  End ends[kMaxCandidates];
  int nStarts = 0, nEnds = 0;
  long long e0 = 0, s0 = 0;
  bool endsDone = false, startsDone = false;

  // Each pass looks for one more end and then at most one more start, and the two searches advance
  // through the line together.
  while (!endsDone || !startsDone) {
    // Lies beyond the line, so that once the ends are exhausted nothing holds back the search for
    // starts.
    long long nearest = length + 1;
    if (!endsDone && e0 >= length) endsDone = true;
    if (!endsDone) {
      static const wchar_t kMarkers[3][3] = {L"</", L"?>", L"%>"};
      long long found[3];
      long long markerPos = -1;
      bool any = false;
      for (int m = 0; m < 3; ++m) {
        found[m] = FindString(text, length, e0, kMarkers[m]);
        if (found[m] >= 0) {
          nearest = any ? std::min(nearest, found[m]) : found[m];
          any = true;
          markerPos = found[m];
        }
      }
      bool taken = false;
      End end;
      long long resume = 0;
      for (int m = 0; m < 3; ++m) {
        const long long p = found[m];
        if (p < 0 || p >= length) continue;
        long long flags = 0;
        // A marker inside a block comment or an open string of the starting language ends nothing.
        if (!test.Clear(0, p, S, L0, &flags)) continue;
        // Once an end is taken, another kind of marker matters only if it lies before the place
        // where the search would resume.
        if (taken && p >= resume) continue;
        bool takeNow = false;
        End candidate;
        long long candidateResume = 0;
        if (m == 0) {
          wchar_t name[8];
          int k = 0;
          for (long long j = p + 2; j < length && k < 7 && IsAsciiLetter(text[j]); ++j) name[k++] = Lower(text[j]);
          name[k] = 0;
          // In PHP and ASP a closing tag behind a line comment is part of the comment.
          const bool inLineComment = (flags & kLineComment) && (startType == PHP_LANG || startType == ASP_LANG);
          if (!inLineComment) {
            if (StartsWith(name, L"script")) {
              // The switch lies at the "<", so the closing tag is shown in the outer language. It
              // names no language and closes whichever one is in effect.
              candidate = {kInvalidLanguage, p, 0};
              candidateResume = p + 8;
              takeNow = true;
            } else if (StartsWith(name, L"html")) {
              // Here the switch lies behind the 7 characters of "</html>", so the tag still
              // belongs to the HTML it closes.
              candidate = {store.LangOfType(HTML_LANG), p + 7, 0};
              candidateResume = p + 6;
              takeNow = true;
            } else if (StartsWith(name, L"style")) {
              candidate = {store.LangOfType(CSS_LANG), p, 0};
              candidateResume = p + 7;
              takeNow = true;
            }
          }
        } else if (flags == 0 || flags == 1) {
          const long long lang =
              m == 1 ? store.LangOfType(PHP_LANG) : FirstLoaded(store, {ASP_LANG, VBSCRIPT_LANG, VB_LANG});
          // The closing marker stays in the embedded language: "?>" at 10 switches at 12. If the
          // language is not loaded, the end closes the one in effect.
          candidate = {lang < 0 ? kInvalidLanguage : lang, p + 2, 0};
          candidateResume = p + 2;
          takeNow = true;
        }
        if (takeNow) {
          end = candidate;
          resume = std::min(candidateResume, length);
          taken = true;
        } else if (taken) {
          end.position = p;
          resume = std::min<long long>(p + 2, length);
        }
      }
      if (taken) {
        // A tag cut off by the end of the line would otherwise put the switch past it.
        end.position = std::min(end.position, length);
        end.marker = std::min(markerPos, length);
        ends[nEnds++] = end;
        e0 = resume;
        if (nEnds == kMaxCandidates) endsDone = true;
      } else if (!any) {
        endsDone = true;
      } else {
        // Markers were found but none was accepted; stepping past the nearest one makes sure the
        // search moves on.
        e0 = nearest + 1;
      }
    }

    if (!startsDone && s0 >= length) startsDone = true;
    while (!startsDone) {
      long long q = -1;
      for (long long j = s0; j < length; ++j)
        if (text[j] == L'<') {
          q = j;
          break;
        }
      if (q < 0) {
        startsDone = true;
        break;
      }
      // A start at or after the nearest end marker waits. `s0` is not moved, so the same "<" is
      // found again in a later pass.
      if (q >= std::min(length, nearest)) break;  // pause until the next pass
      wchar_t name[8];
      int k = 0;
      for (long long j = q + 1; j < length && k < 7; ++j) name[k++] = Lower(text[j]);
      name[k] = 0;
      long long F = length + 1;
      // Finds the place after the ">" that closes this tag, counting nested "<" so that a tag
      // inside an attribute does not end it early. For "<script>" at 0 it is 8; without a closing
      // ">" it stays at length + 1.
      for (long long j = q + 1, level = 1; j < length; ++j) {
        if (text[j] == L'<') ++level;
        if (text[j] == L'>' && --level == 0) {
          F = j + 1;
          break;
        }
      }
      const bool selfClosing = F <= length && F >= 2 && text[F - 2] == L'/';
      bool chosen = false;
      long long lang = -1, pos = 0;
      const bool anyName = StartsWith(name, L"script") || name[0] == L'%' || name[0] == L'?' ||
                           StartsWith(name, L"html") || StartsWith(name, L"style");
      // The names are compared first because this test scans the line from its beginning.
      if (anyName && test.FullyClear(q + 1, S, L0)) {
        if (StartsWith(name, L"script")) {
          chosen = !selfClosing;
          const long long fallback = chosen ? store.LangOfType(JSCRIPT_LANG) : -1;
          lang = ScriptAttributeLanguage(store, text, length, q, F, test, S, L0, fallback, chosen);
          // The script begins after its tag, which keeps the outer language. The "<%" and "<?"
          // blocks below switch at the "<" itself, so their markers belong to the embedded
          // language.
          pos = F;
        } else if (name[0] == L'%') {
          chosen = true;
          lang = FirstLoaded(store, {ASP_LANG, VBSCRIPT_LANG, VB_LANG});
          pos = q;
        } else if (name[0] == L'?') {
          chosen = true;
          if (Lower(name[1]) == L'x' && Lower(name[2]) == L'm' && Lower(name[3]) == L'l') {
            lang = store.LangOfType(XML_LANG);
            pos = q + 4;
          } else {
            lang = store.LangOfType(PHP_LANG);
            pos = q;
          }
        } else if (StartsWith(name, L"html")) {
          chosen = !selfClosing;
          // A file whose own type is in this range keeps its own language for the element instead
          // of the loaded HTML one.
          lang = fileLangType >= 14 && fileLangType <= HTML4_LANG ? fileType : store.LangOfType(HTML_LANG);
          pos = q;
        } else {
          chosen = !selfClosing;
          lang = store.LangOfType(CSS_LANG);
          pos = std::max(F, q + 6);
        }
      }
      if (chosen) {
        starts[nStarts++] = {lang, std::min(pos, length)};
        // Continues after the whole tag, so that nothing nested in an accepted tag is taken as
        // another start.
        s0 = std::min(F, length);
        if (nStarts == kMaxCandidates) startsDone = true;
        break;
      }
      // A rejected "<" is passed by one character only, since a valid start may follow inside the
      // same brackets.
      s0 = q + 1;
    }
  }

  // Merge the candidates into switches.
  int u = 0, i = 0, t = 0;
  // `P` is the position of the last switch taken and `O` the language in effect from there; each
  // candidate is tested on the text between `P` and itself.
  long long P = 0;
  long long O = S;
  while (u < kMaxSwitches) {
    // The index tests come first, because the position tests would otherwise read past the arrays.
    // The closing entry carries the final language, and is written only if a slot is left.
    if (i >= kMaxCandidates || t >= kMaxCandidates ||
        (starts[i].position > kSwitchLimit && ends[t].position > kSwitchLimit)) {
      ls.switches[u] = {static_cast<int>(O), kSwitchEnd};
      break;
    }
    // The language may have changed with the last switch, and the comment and string tests must
    // use the rules of the current one.
    store.PreLoadCommentStruct(O, L0);
    const long long w = starts[i].position, e = ends[t].position;
    if (w < e) {
      // A candidate that fails the test is dropped without using up a slot.
      if (test.Clear(P, w, O, L0)) {
        O = LineSyntaxPush(starts[i].language, u, w, ls);
        P = w;
        ++u;
      }
      ++i;
    } else if (e < w) {
      if (test.Clear(P, e, O, L0)) {
        O = LineSyntaxPop(ends[t].language, u, e, ls);
        P = e;
        ++u;
      }
      ++t;
    } else {
      if (test.Clear(P, w, O, L0)) {
        // In "<script></script>" the start and the end both fall on 8 and the marker is at 8, so
        // the push comes first and the pop undoes it. In "?><?php" with the "?>" at 10, both fall
        // on 12 but the marker is at 10, so the old block is closed before the new one opens.
        // Either way the pair shares one slot.
        if (ends[t].marker >= w) {
          LineSyntaxPush(starts[i].language, u, w, ls);
          O = LineSyntaxPop(ends[t].language, u, e, ls);
        } else {
          LineSyntaxPop(ends[t].language, u, e, ls);
          O = LineSyntaxPush(starts[i].language, u, w, ls);
        }
        P = w;
        ++u;
      }
      ++i;
      ++t;
    }
    // Set only when a step leaves a language other than the starting one, and not cleared if a
    // later switch returns to it.
    if (O != S) ls.hasSwitches = true;
  }
  return O;
}
