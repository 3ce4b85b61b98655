// Folding and indent detection: the line scanner that counts fold (or indent) strings of a
// line, the tag count of XML lines, and the control's fold questions built on them.
#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "SimpleLogger.h"
#include "qmCommentScan.h"
#include "qmFoldStringScope.h"
#include "qmLineCode.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;

namespace {

constexpr long long kFoldLineMax = 4096;

bool qmFoldIsHtmlType(long long type) { return type >= HTML_LANG && type <= HTML4_LANG; }

// The strings of one list (kind 0 fold, 1 comment fold, 2 ignore, 3 indent) of a language.
std::vector<std::wstring> qmFoldStrings(long long lang, int kind, bool open, bool lower) {
  std::vector<std::wstring> out;
  wchar_t buffer[128];
  for (int n = 0; qmWordFiles().GetConfigNextIndent(lang, n, buffer, open, kind); ++n) {
    std::wstring s(buffer);
    if (s.empty()) continue;
    if (lower)
      for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    out.push_back(s);
  }
  return out;
}

// The closing and opening strings of a piece when each is one ASCII character that is no letter
// or digit, kept a state before by the line's scan, and no character both opens and closes:
// lowering the line leaves where they occur, and each occurrence is a whole word.
class qmFoldOneCharStrings {
 public:
  qmFoldOneCharStrings() {
    any.ExcludeAll();
    close.ExcludeAll();
  }
  bool Take(const std::vector<std::wstring>& closers, const std::vector<std::wstring>& openers,
            const qmLineScanStates& states) {
    for (const std::wstring& s : closers)
      if (!OneChar(s) || !states.KeepsBefore(s[0])) return false;
    for (const std::wstring& s : openers)
      if (!OneChar(s) || !states.KeepsBefore(s[0])) return false;
    for (const std::wstring& s : closers) {
      any.Include(s[0]);
      close.Include(s[0]);
    }
    for (const std::wstring& s : openers)
      if (close.Has(s[0])) return false;
    for (const std::wstring& s : openers) any.Include(s[0]);
    return true;
  }
  bool Any(wchar_t c) const { return any.Has(c); }
  const qmSyntaxPlainChars& AnyChars() const { return any; }
  // For a character of Any: whether it closes (else it opens).
  bool Closes(wchar_t c) const { return close.Has(c); }

 private:
  static bool OneChar(const std::wstring& s) { return s.size() == 1 && s[0] > 0 && s[0] < 128 && !std::iswalnum(s[0]); }
  qmSyntaxPlainChars any, close;
};

// Strings looked for together: a line is passed sixteen characters at a time up to a character
// that begins one of them, and only there compared.
class qmFoldStringSet {
 public:
  void Assign(std::vector<std::wstring> list) {
    strings = std::move(list);
    qmSyntaxPlainChars others;  // the characters that begin none of them
    for (const std::wstring& s : strings)
      if (!s.empty()) others.Exclude(s[0]);
    run.Set(others);
  }
  // Whether one of the strings occurs in text[0 .. n).
  bool OccursIn(const wchar_t* text, long long n) const {
    if (strings.empty()) return false;
    for (long long j = run.End(text, 0, n); j < n; j = run.End(text, j + 1, n))
      for (const std::wstring& s : strings) {
        const long long m = static_cast<long long>(s.size());
        if (m > 0 && s[0] == text[j] && m <= n - j && std::wmemcmp(text + j, s.data(), static_cast<size_t>(m)) == 0)
          return true;
      }
    return false;
  }

 private:
  std::vector<std::wstring> strings;
  qmSyntaxPlainRun run;
};

}  // namespace

// What the fold scans ask of the word files about a language (or a file type).
struct qmFoldLangFacts {
  long long type = 0;          // its language type
  bool syntax = false;         // a language of the word files
  bool multi = false;          // a language of the word files whose type switches languages
  bool caseSensitive = true;
  bool commentFold = false;    // it has both comment-fold strings
};

// The fold strings read so far on this thread, by language, list, direction and case.
struct qmFoldStringScope::Cache {
  // The facts read so far, by language, and the language asked for last.
  std::map<long long, qmFoldLangFacts> facts;
  long long lastFactsLang = -2;
  const qmFoldLangFacts* lastFacts = nullptr;
  long long xmlLang = -2;  // the XML language, once read
  bool xmlLangRead = false;
  std::map<std::tuple<long long, int, bool, bool>, std::vector<std::wstring>> lists;
  // The same lists by language index and slot (kind, direction, case), found without a search.
  std::vector<std::array<std::unique_ptr<std::vector<std::wstring>>, 16>> byLanguage;
  // By language: whether its strings are all caseless (qmFoldLineWithoutStrings), and them.
  std::map<long long, std::pair<bool, qmFoldStringSet>> caseless;
  long long lastCaselessLang = -2;  // the entry of `caseless` asked for last
  const std::pair<bool, qmFoldStringSet>* lastCaseless = nullptr;
  // By language and the language of its fold strings: its comment record and the line scan over
  // it (qmFoldLineScan).
  std::map<std::pair<long long, long long>,
           std::pair<std::unique_ptr<qmCommentStruct>, std::unique_ptr<qmLineScanStates>>>
      scans;
  // The entry of `scans` asked for last: the lines of a file ask for one and the same.
  std::pair<long long, long long> lastScanKey{-2, -2};
  qmLineScanStates* lastScan = nullptr;
  // The lists of a line piece (closers, openers, ignores, comment closers and openers) asked for
  // last, by language, indent mode, case and comment folding.
  std::tuple<long long, bool, bool, bool> lastListsKey{-2, false, false, false};
  std::array<const std::vector<std::wstring>*, 5> lastLists{};
  // Whether the lists of `oneKey` are one-character strings for the line scan `oneScan`
  // (qmFoldOneCharStrings), and them.
  const qmLineScanStates* oneScan = nullptr;
  std::tuple<long long, bool, bool, bool> oneKey{-2, false, false, false};
  bool oneTaken = false;
  qmFoldOneCharStrings one;
  qmFoldStringSet oneComments;  // the comment-fold strings of `oneKey`, which the line must not hold
  // The one-scan indent match of a file type and a start language
  // (MatchIndentMarksInLine): whether it applies, and what it reads.
  struct IndentPlan {
    long long fileType = -2, language = -2;
    bool applies = false;
    qmLineScanStates* states = nullptr;
    qmFoldOneCharStrings one;
    qmSyntaxPlainChars passable;  // every character but the strings'
    qmSyntaxPlainRun runs;
    long long type = 0;  // the strings' language type
    bool commentFold = false, multiLineStrings = false;
    bool xml = false;  // lines counted by their tags
  } indentPlan;
};

namespace {

thread_local qmFoldStringScope::Cache* qmFoldStringsCached = nullptr;

// qmFoldStrings, from this thread's cache while a qmFoldStringScope lives; `own` holds the list
// otherwise.
const std::vector<std::wstring>& qmFoldStringsOf(long long lang, int kind, bool open, bool lower,
                                                 std::vector<std::wstring>& own) {
  if (qmFoldStringScope::Cache* cache = qmFoldStringsCached) {
    if (lang >= 0 && lang < 4096 && kind >= 0 && kind <= 3) {
      if (static_cast<size_t>(lang) >= cache->byLanguage.size()) cache->byLanguage.resize(static_cast<size_t>(lang) + 1);
      std::unique_ptr<std::vector<std::wstring>>& slot =
          cache->byLanguage[static_cast<size_t>(lang)][static_cast<size_t>(kind * 4 + (open ? 2 : 0) + (lower ? 1 : 0))];
      if (!slot) slot = std::make_unique<std::vector<std::wstring>>(qmFoldStrings(lang, kind, open, lower));
      return *slot;
    }
    const auto key = std::make_tuple(lang, kind, open, lower);
    auto at = cache->lists.find(key);
    if (at == cache->lists.end()) at = cache->lists.emplace(key, qmFoldStrings(lang, kind, open, lower)).first;
    return at->second;
  }
  own = qmFoldStrings(lang, kind, open, lower);
  return own;
}

qmFoldLangFacts qmFoldReadFacts(const qmWordFileStore& store, long long lang) {
  qmFoldLangFacts f;
  f.type = store.GetSyntaxLangType(lang);
  f.syntax = store.IsSyntaxFileType(lang);
  f.multi = f.syntax && store.MultiLangSyntax(f.type);
  f.caseSensitive = store.IsCaseSensitive(lang);
  f.commentFold = store.GetOpenCmntFoldString(lang) && store.GetCloseCmntFoldString(lang);
  return f;
}

// qmFoldFactsOf past the language asked for last.
const qmFoldLangFacts& qmFoldFactsFound(const qmWordFileStore& store, long long lang, qmFoldLangFacts& own) {
  qmFoldStringScope::Cache* cache = qmFoldStringsCached;
  if (!cache) {
    own = qmFoldReadFacts(store, lang);
    return own;
  }
  auto at = cache->facts.find(lang);
  if (at == cache->facts.end()) at = cache->facts.emplace(lang, qmFoldReadFacts(store, lang)).first;
  cache->lastFactsLang = lang;
  cache->lastFacts = &at->second;
  return at->second;
}

// The word files' facts of `lang`, from this thread's cache while a qmFoldStringScope lives;
// `own` holds them otherwise.
inline const qmFoldLangFacts& qmFoldFactsOf(const qmWordFileStore& store, long long lang, qmFoldLangFacts& own) {
  const qmFoldStringScope::Cache* cache = qmFoldStringsCached;
  if (cache && cache->lastFacts && cache->lastFactsLang == lang) return *cache->lastFacts;
  return qmFoldFactsFound(store, lang, own);
}

// The XML language of the word files (-1: none), read once while a qmFoldStringScope lives.
long long qmFoldXmlLang(const qmWordFileStore& store) {
  qmFoldStringScope::Cache* cache = qmFoldStringsCached;
  if (!cache) return store.LangOfType(XML_LANG);
  if (!cache->xmlLangRead) {
    cache->xmlLang = store.LangOfType(XML_LANG);
    cache->xmlLangRead = true;
  }
  return cache->xmlLang;
}

// The first characters of every string of a language's lists, in either case: where a scan of a
// line is asked for its state.
qmSyntaxPlainChars qmFoldMarks(long long lang) {
  qmSyntaxPlainChars marks;
  marks.ExcludeAll();
  for (int kind = 0; kind <= 3; ++kind)
    for (bool open : {true, false})
      for (const std::wstring& s : qmFoldStrings(lang, kind, open, false)) {
        marks.Include(s[0]);
        marks.Include(static_cast<wchar_t>(std::towlower(s[0])));
        marks.Include(static_cast<wchar_t>(std::towupper(s[0])));
      }
  return marks;
}

// The line scan of language `lang` whose questions are asked before the fold strings of
// `strings`, made once while a qmFoldStringScope lives on this thread; null without one.
qmLineScanStates* qmFoldLineScan(long long lang, long long strings, const std::vector<long long>& tabStops) {
  qmFoldStringScope::Cache* cache = qmFoldStringsCached;
  if (!cache) return nullptr;
  if (cache->lastScan && cache->lastScanKey == std::make_pair(lang, strings)) return cache->lastScan;
  auto& entry = cache->scans[{lang, strings}];
  if (!entry.second) {
    entry.first = std::make_unique<qmCommentStruct>();
    qmWordFiles().PreLoadCommentStruct(lang, *entry.first);
    entry.second = std::make_unique<qmLineScanStates>(*entry.first, lang, tabStops, qmFoldMarks(strings));
  }
  cache->lastScanKey = {lang, strings};
  cache->lastScan = entry.second.get();
  return cache->lastScan;
}

// Whether the list has a string: from this thread's cache while a qmFoldStringScope lives.
bool qmFoldHasStrings(long long lang, int kind, bool open) {
  if (qmFoldStringsCached) {
    std::vector<std::wstring> unused;
    return !qmFoldStringsOf(lang, kind, open, kind == 3, unused).empty();
  }
  wchar_t probe[128];
  return qmWordFiles().GetConfigNextIndent(lang, 0, probe, open, kind);
}

// The syntax state after text[0 .. at) from the line's start state; `loaded` is the comment record
// of the start's language, read from the word files on first use into this thread's record.
void qmFoldStateAt(const wchar_t* text, long long at, const LS& start, const std::vector<long long>& tabStops,
                   long long& block, long long& flags, const qmCommentStruct*& loaded) {
  if (!loaded) {
    thread_local qmCommentStruct record;
    qmWordFiles().PreLoadCommentStruct(start.language, record);
    loaded = &record;
  }
  qmCommentStruct cs = *loaded;
  LS ls = start;
  flags = ls.flags;
  block = qmTextCtrlCore::IsBlockCommentOnSyntax(text, cs, at, &flags, nullptr, ls, tabStops);
}

// Whether a string holds only ASCII characters that are no letters: a lowered text holds it
// exactly where the text does.
bool qmFoldCaseless(const std::wstring& s) {
  for (wchar_t c : s)
    if (c >= 0x80 || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) return false;
  return true;
}

// text.find(s, from); a string of one character (most fold strings) is looked for directly.
inline size_t qmFoldFind(const std::wstring& text, const std::wstring& s, size_t from) {
  if (s.size() != 1) return text.find(s, from);
  if (from >= text.size()) return std::wstring::npos;
  const wchar_t* at = std::wmemchr(text.data() + from, s[0], text.size() - from);
  return at ? static_cast<size_t>(at - text.data()) : std::wstring::npos;
}

// Whether a scan stands in code: outside comments and strings.
inline bool qmFoldIsCode(const qmCommentScan& scan) {
  return scan.Block() == 0 && (scan.Flags() & (kLineComment | kString1 | kString2)) == 0;
}

// Where a run of a line's scan pauses: before each character of `marks`.
struct qmFoldMarkPauses {
  static constexpr bool kPauses = true, kVisits = false;
  const qmSyntaxPlainChars& marks;
  const qmSyntaxPlainChars& passable;  // every character but those of `marks`
  qmSyntaxPlainRun& room;
  bool At(const wchar_t* text, long long i) const { return marks.Has(text[i]); }
  const qmSyntaxPlainChars& Passable() const { return passable; }
  long long Limit(long long, long long plainEnd) const { return plainEnd; }
  const qmSyntaxPlainRun& Runs(const qmSyntaxPlainChars& set) const { return qmSyntaxPlainRunOf(room, set); }
};

// Every character but those of `marks`, which are ASCII.
qmSyntaxPlainChars qmFoldPassable(const qmSyntaxPlainChars& marks) {
  qmSyntaxPlainChars passable;
  for (wchar_t c = 0; c < 128; ++c)
    if (marks.Has(c)) passable.Exclude(c);
  return passable;
}

// The pauses, told of each mark with whether the state before it is code (atMark(i, code)).
template <class AtMark>
struct qmFoldMarkVisits : qmFoldMarkPauses {
  static constexpr bool kVisits = true;
  const AtMark& atMark;
  void Visit(long long i, bool code) const { atMark(i, code); }
};

// `scan`, made from the start of text[0 .. len), run over it in one pass, telling atMark(i, code)
// of each character of `pauses.marks` whether the state before text[i] is outside comments and
// strings. Where the characters are clean stops (qmCommentScan::StopsCleanlyBefore), each state is
// that of a scan up to there; the scan is left as the scan of the whole text.
template <class AtMark>
void qmFoldRunToMarks(const wchar_t* text, long long len, qmCommentScan& scan, const qmFoldMarkPauses& pauses,
                      const AtMark& atMark) {
  if (!scan.Active()) {
    // Nothing is comment or string.
    for (long long i = 0; i < len; ++i)
      if (pauses.marks.Has(text[i])) atMark(i, true);
    scan.Run(text, 0, len);
    return;
  }
  if (len > 0 && pauses.marks.Has(text[0])) atMark(0, qmFoldIsCode(scan));
  scan.RunPausing(text, 0, len, qmFoldMarkVisits<AtMark>{pauses, atMark});
}

// Without member initializers: a line's list of pieces is written only as far as it is read.
struct qmFoldPiece {
  long long from, to;
  long long lang;
};

// The counts of a line's passes (MatchOpenCloseIndentInLine): a pass counts the opening
// occurrences up to its closing one, then that one, and the next pass begins after both.
struct qmFoldPasses {
  long long& balance;
  bool* opened;
  bool* closed;
  long long& closeSteps;
  bool matching;
  long long recordedOpen = -1, lastClose = -1, matchedClose = -1;
  bool lastPassOpenOnly = false, deepClose = false, equalCounted = false, done = false;
  bool reopen = false;  // the balance came back to 0: the next opening is the one reported

  // An opening occurrence that ends at `end` was counted.
  void Opened(long long end) {
    if (opened) *opened = true;
    if (recordedOpen < 0 || reopen) recordedOpen = end;
    reopen = false;
  }
  // The closing occurrence that ends a pass (closeAt < 0: none).
  void Closes(long long closeAt, long long closeLength) {
    if (closeAt < 0) return;
    if (closed) *closed = true;
    ++closeSteps;
    --balance;
    lastClose = closeAt + closeLength;
  }
  // The end of a pass from `cur` with the end of its last opening occurrence: false once the
  // piece is done, else `cur` is where the next pass begins.
  bool Ends(long long& cur, long long closeAt, long long closeLength, bool passOpened, long long lastOpenEnd) {
    // At 0 or below every block counted so far is closed: the next opening is the one left open.
    if (balance <= 0) reopen = true;
    if (!passOpened && balance < -1) deepClose = true;
    // A pass that finds nothing ends the piece and leaves what the last pass that counted left.
    if (closeAt < 0 && !passOpened) return false;
    lastPassOpenOnly = passOpened && closeAt < 0;
    if (matching && balance <= 0) {
      matchedClose = lastClose;
      done = true;
      return false;
    }
    const long long next = std::max(closeAt >= 0 ? closeAt + closeLength : -1, lastOpenEnd);
    if (next <= cur) return false;
    cur = next;
    return true;
  }
};

// The passes over text[cur .. to) of a piece whose strings are one character each (`one`):
// its occurrences are among the positions pos(k), k < count, ascending, and one counts where
// code(k) tells that it is code.
template <class Pos, class Code>
void qmFoldOneCharPasses(const wchar_t* line, long long type, bool xhtml, long long& cur, long long to,
                         const qmFoldOneCharStrings& one, size_t count, const Pos& pos, const Code& code,
                         qmFoldPasses& passes) {
  size_t k = 0;
  while (cur < to) {
    long long closeAt = -1, lastOpenEnd = -1;
    bool passOpened = false;
    while (k < count && pos(k) < cur) ++k;
    for (; k < count; ++k) {
      const long long q = pos(k);
      if (q >= to) break;
      const wchar_t c = line[q];
      if (!one.Any(c) || !code(k)) continue;
      if (one.Closes(c)) {
        closeAt = q;
        break;
      }
      if (qmTextCtrlCore::IgnoreOpenIndent(type, line + q, xhtml)) continue;
      ++passes.balance;
      passes.Opened(q + 1);
      passOpened = true;
      lastOpenEnd = q + 1;
    }
    passes.Closes(closeAt, 1);
    if (!passes.Ends(cur, closeAt, 1, passOpened, lastOpenEnd)) break;
  }
}

}  // namespace

qmFoldStringScope::qmFoldStringScope() : cache(new Cache), outer(qmFoldStringsCached) { qmFoldStringsCached = cache; }

qmFoldStringScope::~qmFoldStringScope() {
  qmFoldStringsCached = outer;
  delete cache;
}

namespace {
// A language's fold, comment-fold and ignore strings; false when one of them is not caseless.
bool qmFoldCaselessStrings(long long language, std::vector<std::wstring>& strings) {
  strings.clear();
  for (int kind = 0; kind <= 2; ++kind)
    for (bool open : {true, false}) {
      if (kind == 2 && !open) continue;  // ignore strings have no closing list
      for (std::wstring& s : qmFoldStrings(language, kind, open, false)) {
        if (!qmFoldCaseless(s)) return false;
        strings.push_back(std::move(s));
      }
    }
  return true;
}
}  // namespace

void qmFoldAdvanceLine(const wchar_t* text, long long length, LS& ls, const std::vector<long long>& tabStops,
                       long long fileType) {
  qmFoldLangFacts own;
  const qmFoldLangFacts& file = qmFoldFactsOf(qmWordFiles(), fileType, own);
  qmLineScanStates* made = nullptr;
  if (!file.syntax || (length > 1 && file.multi) ||
      (made = qmFoldLineScan(ls.language, ls.language, tabStops)) == nullptr) {
    qmLineCode::AdvanceLine(text, ls, length, tabStops, fileType);
    return;
  }
  // One run of the line's scan, as the syntax scan of a line without switches makes it.
  qmCommentStruct& cs = made->Definitions();
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  qmCommentScan scan = made->Prepared().From(ls.blockComment, ls.flags, tabStops);
  scan.Run(text, 0, length);
  ls.switches[0].position = kSwitchEnd;
  ls.hasSwitches = false;
  ls.blockComment = static_cast<int>(scan.Block());
  ls.flags = static_cast<int>(scan.Flags());
  ls.commentDepth = static_cast<int>(cs.commentDepth);
  ls.altCommentDepth = static_cast<int>(cs.altCommentDepth);
}

bool qmFoldLineWithoutStrings(const wchar_t* text, long long length, long long language) {
  qmFoldStringSet own;
  const qmFoldStringSet* strings = &own;
  bool decidable = false;
  std::vector<std::wstring> list;
  if (qmFoldStringScope::Cache* cache = qmFoldStringsCached) {
    if (!cache->lastCaseless || cache->lastCaselessLang != language) {
      auto at = cache->caseless.find(language);
      if (at == cache->caseless.end()) {
        std::pair<bool, qmFoldStringSet> entry;
        entry.first = qmFoldCaselessStrings(language, list);
        entry.second.Assign(std::move(list));
        at = cache->caseless.emplace(language, std::move(entry)).first;
      }
      cache->lastCaselessLang = language;
      cache->lastCaseless = &at->second;
    }
    decidable = cache->lastCaseless->first;
    strings = &cache->lastCaseless->second;
  } else {
    decidable = qmFoldCaselessStrings(language, list);
    own.Assign(std::move(list));
  }
  return decidable && !strings->OccursIn(text, length);
}

bool qmTextCtrlCore::IgnoreOpenIndent(long long langType, const wchar_t* at, bool xhtml) {
  if (!at || !at[0]) return false;
  if (qmFoldIsHtmlType(langType) && !xhtml) {
    if (at[0] != L'<') return false;
    const wchar_t c = at[1];
    if (std::iswdigit(c)) return true;
    if (!std::iswalpha(c)) return std::wcschr(L"#$./\\_", c) == nullptr || c == 0;
    wchar_t name[11] = {};
    for (int i = 0; i < 10 && std::iswalnum(at[1 + i]); ++i) name[i] = static_cast<wchar_t>(std::towlower(at[1 + i]));
    auto begins = [&](const wchar_t* s) { return std::wcsncmp(name, s, std::wcslen(s)) == 0; };
    if (begins(L"col")) return !begins(L"colg");
    if (begins(L"frame")) return !begins(L"frames");
    static const wchar_t* const empty[] = {L"area",    L"base", L"br",   L"embed", L"hr",     L"img", L"input",
                                           L"isindex", L"link", L"meta", L"param", L"source", L"wbr"};
    for (const wchar_t* e : empty)
      if (begins(e)) return true;
    return false;
  }
  if (langType == VB_LANG || langType == VBSCRIPT_LANG || langType == ASP_LANG) {
    if (!std::iswalpha(at[0]) || std::towlower(at[0]) != L'i' || std::towlower(at[1]) != L'f') return false;
    for (const wchar_t* p = at + 2; *p; ++p) {
      if (std::wcsncmp(p, L"then", 4) != 0 && std::wcsncmp(p, L"Then", 4) != 0) continue;
      for (const wchar_t* q = p + 4; *q; ++q)
        if (!std::iswspace(*q)) return true;
      return false;
    }
    return false;
  }
  // XSL is XML: declarations, processing instructions and comments open no element.
  if (langType == XML_LANG || langType == XSL_LANG || (qmFoldIsHtmlType(langType) && xhtml))
    return at[0] == L'<' && (at[1] == L'?' || at[1] == L'!');
  return false;
}

namespace {

// The '<' and '>' of line[0 .. len) that are code and the end of the line's code, from one scan
// from `ls` that stops before each of them and goes on. False, with nothing read, where a stop
// before a '<' would not leave what a scan up to it gives (qmCommentScan::StopsCleanlyBefore) or
// the line switches language; a '>' that no stop reaches cleanly ends a comment, which no scan
// takes for code. `after` receives the state at the line end as the line's syntax scan leaves it.
// The scan itself, with `scan` made from `ls` over `cs`.
bool qmXmlTagsOfScan(const wchar_t* line, long long len, qmCommentScan& scan, qmCommentStruct& cs,
                     std::vector<long long>& tags, long long& n, LS* after);

bool qmXmlTagsInOneScan(const wchar_t* line, long long len, const LS& ls, const std::vector<long long>& tabStops,
                        std::vector<long long>& tags, long long& n, LS* after) {
  if (ls.hasSwitches) return false;
  // While the fold strings are cached, the language's definitions and scan are made once.
  if (qmLineScanStates* made = qmFoldLineScan(ls.language, ls.language, tabStops)) {
    if (!made->CleanBefore(L'<')) return false;
    qmCommentStruct& cs = made->Definitions();
    cs.commentDepth = ls.commentDepth;
    cs.altCommentDepth = ls.altCommentDepth;
    qmCommentScan scan = made->Prepared().From(ls.blockComment, ls.flags, tabStops);
    return qmXmlTagsOfScan(line, len, scan, cs, tags, n, after);
  }
  qmCommentStruct cs;
  qmWordFiles().PreLoadCommentStruct(ls.language, cs);
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  qmCommentScan scan(&cs, ls.blockComment, ls.flags, ls.language, tabStops);
  if (!scan.StopsCleanlyBefore(L'<')) return false;
  return qmXmlTagsOfScan(line, len, scan, cs, tags, n, after);
}

bool qmXmlTagsOfScan(const wchar_t* line, long long len, qmCommentScan& scan, qmCommentStruct& cs,
                     std::vector<long long>& tags, long long& n, LS* after) {
  tags.clear();
  static const qmSyntaxPlainChars opens = [] {
    qmSyntaxPlainChars c;
    c.ExcludeAll();
    c.Include(L'<');
    c.Include(L'>');
    return c;
  }();
  static const qmSyntaxPlainChars passable = qmFoldPassable(opens);
  thread_local qmSyntaxPlainRun room;
  qmFoldRunToMarks(line, len, scan, {opens, passable, room}, [&](long long at, bool code) {
    if (code) tags.push_back(at);
  });
  n = len > 0 ? std::min(scan.LastCode(), len - 1) + 1 : 0;
  if (after) {
    after->blockComment = static_cast<int>(scan.Block());
    after->flags = static_cast<int>(scan.Flags());
    after->commentDepth = static_cast<int>(cs.commentDepth);
    after->altCommentDepth = static_cast<int>(cs.altCommentDepth);
  }
  return true;
}

// The tag count of a line from its '<' and '>' that are code (ascending) and the end of its code.
// A tag ends at its first '>' that is code: one inside an attribute value ('/>' in `<a x='/>'>`)
// neither ends it nor makes it self-closing.
bool qmXmlTagBalance(const wchar_t* line, long long n, const std::vector<long long>& tags, long long& balance,
                     bool* opened, bool* closed) {
  if (n <= 0) return false;
  long long sum = 0;
  const size_t count = tags.size();
  size_t next = 0;  // the first '>' at or after the tag looked at
  for (size_t k = 0; k < count; ++k) {
    const long long i = tags[k];
    if (i >= n) break;
    if (line[i] != L'<') continue;
    const wchar_t after = i + 1 < n ? line[i + 1] : 0;
    if (after == L'!' || after == L'?') continue;
    if (after == L'/') {
      --sum;
      continue;
    }
    if (next <= k) next = k + 1;
    while (next < count && line[tags[next]] != L'>') ++next;
    const long long end = next < count ? tags[next] : n;
    if (end < n && end > i + 1 && line[end - 1] == L'/') continue;
    ++sum;
  }
  if (sum == 0) return false;
  balance = sum;
  if (closed) *closed = sum < 0;
  if (opened) *opened = sum > 0;
  return true;
}

}  // namespace

bool qmTextCtrlCore::CheckIndentInXMLLine(const wchar_t* line, long long& balance, long long& pos, bool* opened,
                                          bool* closed, LS& ls, qmCommentStruct* /*cs*/, bool /*reportClose*/,
                                          const std::vector<long long>& tabStops) {
  (void)pos;
  const long long len = static_cast<long long>(std::wcslen(line));
  thread_local std::vector<long long> tags;
  long long n = 0;
  if (!qmXmlTagsInOneScan(line, len, ls, tabStops, tags, n, nullptr)) {
    // A scan from the line start up to each '<'.
    tags.clear();
    n = qmLineCode::LastCode(line, len, ls, tabStops) + 1;
    for (long long i = 0; i < n; ++i)
      if ((line[i] == L'<' || line[i] == L'>') && qmLineCode::IsCode(line, i, ls, tabStops)) tags.push_back(i);
  }
  return qmXmlTagBalance(line, n, tags, balance, opened, closed);
}

bool qmTextCtrlCore::MatchOpenCloseIndentInLine(const wchar_t* line, long long len, long long& balance, long long& pos,
                                                bool* opened, bool* closed, bool indentMode, LS& ls,
                                                bool reportClose, long long lang, bool xhtml,
                                                const std::vector<long long>& tabStops, long long* closeCount) {
  // A matching scan that starts deeper than this count never reaches 0: it then does to the
  // balance what it does from any other such depth.
  long long closes = 0;
  long long& closeSteps = closeCount ? *closeCount : closes;
  closeSteps = 0;
  const qmWordFileStore& store = qmWordFiles();
  const long long xmlLang = qmFoldXmlLang(store);
  qmFoldLangFacts ownFile, ownFacts;
  const qmFoldLangFacts& file = qmFoldFactsOf(store, lang, ownFile);
  // The facts of a language other than the file type's (they are the file type's when it is it).
  auto factsOf = [&](long long l) -> const qmFoldLangFacts& {
    return l == lang ? file : qmFoldFactsOf(store, l, ownFacts);
  };
  // The language whose strings a piece uses: HTML takes the XML language's strings when asked.
  auto stringsOf = [&](long long l) {
    return xhtml && qmFoldIsHtmlType(factsOf(l).type) && store.IsSyntaxFileType(xmlLang) ? xmlLang : l;
  };
  const long long L = ls.language;
  qmLineCode::StartOfLine(ls);
  LS start = ls;
  // An XML line re-indented by its tags in a file type without language switches: one scan gives
  // the tags and the state the line's syntax scan leaves.
  if (indentMode && file.syntax && !(len > 1 && file.multi)) {
    const long long S = stringsOf(L);
    const bool xmlLine = file.type == XML_LANG || factsOf(S).type == XML_LANG;
    thread_local std::vector<long long> tags;
    long long n = 0;
    if (xmlLine && !qmFoldHasStrings(S, 3, false) && static_cast<long long>(std::wcslen(line)) == len) {
      LS from = start, after = ls;  // the line's own switches: none
      from.hasSwitches = false;
      from.switches[0].position = kSwitchEnd;
      if (qmXmlTagsInOneScan(line, len, from, tabStops, tags, n, &after)) {
        ls.switches[0].position = kSwitchEnd;
        ls.hasSwitches = false;
        ls.blockComment = after.blockComment;
        ls.flags = after.flags;
        ls.commentDepth = after.commentDepth;
        ls.altCommentDepth = after.altCommentDepth;
        return qmXmlTagBalance(line, n, tags, balance, opened, closed);
      }
    }
  }
  // Where the file type has no language switches, the line's states come from one scan of it
  // (the state past the line, its last code and the state before each occurrence checked).
  qmLineScanStates* states = nullptr;  // then the line is its only piece
  if (file.syntax && !(len > 1 && file.multi) && (states = qmFoldLineScan(L, stringsOf(L), tabStops)) != nullptr) {
    states->Start(line, len, start, tabStops);
    const qmCommentScan& past = states->To(len);
    ls.switches[0].position = kSwitchEnd;
    ls.hasSwitches = false;
    ls.blockComment = static_cast<int>(past.Block());
    ls.flags = static_cast<int>(past.Flags());
    ls.commentDepth = static_cast<int>(states->Depth());
    ls.altCommentDepth = static_cast<int>(states->AltDepth());
  } else {
    qmLineCode::AdvanceLine(line, ls, len, tabStops, lang);
  }
  qmLineCode::TakeSwitches(start, ls);

  if (indentMode) {
    const long long S = stringsOf(L);
    const bool xmlLine = file.type == XML_LANG || factsOf(S).type == XML_LANG;
    if (xmlLine && !qmFoldHasStrings(S, 3, false))
      return CheckIndentInXMLLine(line, balance, pos, opened, closed, start, nullptr, reportClose, tabStops);
  }

  // The pieces of the line, each in its language.
  std::array<qmFoldPiece, kMaxSwitches + 1> pieceList;
  size_t pieceCount = 0;
  if (!start.hasSwitches) {
    pieceList[pieceCount++] = {0, len, L};
  } else {
    pieceList[pieceCount++] = {0, std::min<long long>(start.switches[0].position, len), L};
    for (int k = 0; k < kMaxSwitches; ++k) {
      const long long p = start.switches[k].position;
      if (p == kSwitchEnd || p > kSwitchLimit || p >= len) break;
      const long long end = k < kMaxSwitches - 1 ? std::min<long long>(start.switches[k + 1].position, len) : len;
      pieceList[pieceCount++] = {p, std::max(end, p), start.switches[k].language};
    }
  }
  const qmCommentStruct* comments = nullptr;  // the start language's comment record, once read
  // The line's text up to a piece's end (lowered for case-blind languages), kept between lines.
  thread_local std::wstring text;

  const long long initial = balance;
  const bool matching = initial > 0, searching = initial == 0;
  qmFoldPasses passes{balance, opened, closed, closeSteps, matching};
  const long long startPos = pos;

  // A line that started inside a block comment ending here closes a block when matching.
  if (matching && start.blockComment != 0 && ls.blockComment == 0) {
    if (closed) *closed = true;
    ++closeSteps;
    if (--balance == 0) {
      pos = startPos + 1;
      return false;
    }
  }

  for (size_t pieceIndex = 0; pieceIndex < pieceCount; ++pieceIndex) {
    const qmFoldPiece& piece = pieceList[pieceIndex];
    if (passes.done) break;
    const long long S = stringsOf(piece.lang);
    const qmFoldLangFacts pieceFacts = factsOf(S);
    const long long type = pieceFacts.type;
    const bool commentFold = pieceFacts.commentFold;
    long long to = piece.to;
    if (!commentFold) {
      long long last = -1;
      if (!states) {
        last = qmLineCode::LastCode(line, piece.to, start, tabStops);
      } else if (piece.to > 0) {
        const long long code = states->To(piece.to).LastCode();
        if (code >= 0) last = std::min(code, piece.to - 1);
      }
      to = std::min(to, last + 1);
    }
    long long cur = std::max(piece.from, startPos);
    if (to <= cur) continue;
    const bool lower = indentMode || !pieceFacts.caseSensitive;
    const int kind = indentMode ? 3 : 0;
    std::vector<std::wstring> ownClosers, ownOpeners, ownIgnores, ownCommentClosers, ownCommentOpeners;
    static const std::vector<std::wstring> none;
    std::array<const std::vector<std::wstring>*, 5> lists;
    qmFoldStringScope::Cache* const cache = qmFoldStringsCached;
    const auto listsKey = std::make_tuple(S, indentMode, lower, commentFold);
    if (cache && cache->lastListsKey == listsKey) {
      lists = cache->lastLists;  // the cache's lists live as long as it does
    } else {
      lists = {&qmFoldStringsOf(S, kind, false, lower, ownClosers), &qmFoldStringsOf(S, kind, true, lower, ownOpeners),
               indentMode ? &none : &qmFoldStringsOf(S, 2, true, lower, ownIgnores),
               !indentMode && commentFold ? &qmFoldStringsOf(S, 1, false, lower, ownCommentClosers) : &none,
               !indentMode && commentFold ? &qmFoldStringsOf(S, 1, true, lower, ownCommentOpeners) : &none};
      if (cache) {
        cache->lastListsKey = listsKey;
        cache->lastLists = lists;
      }
    }
    const std::vector<std::wstring>& closers = *lists[0];
    const std::vector<std::wstring>& openers = *lists[1];
    const std::vector<std::wstring>& ignores = *lists[2];
    const std::vector<std::wstring>& commentClosers = *lists[3];
    const std::vector<std::wstring>& commentOpeners = *lists[4];
    const bool delimited = S == -1 || pieceFacts.syntax;
    qmFoldOneCharStrings taken;
    const qmFoldOneCharStrings* oneChar = nullptr;
    // Outside indent mode a pass also records where its first opening occurrence ends, which the
    // search below takes from the first string of the list, not the first position: one opening
    // string only. An HTML '<' is asked of the state past it, not before it. Comment-fold strings
    // are caseless (lowering leaves where they occur) and looked for in the line itself below.
    auto caseless = [](const std::vector<std::wstring>& list) {
      return std::all_of(list.begin(), list.end(), [](const std::wstring& s) { return qmFoldCaseless(s); });
    };
    qmFoldStringSet ownComments;
    const qmFoldStringSet* commentFolds = &ownComments;
    if (states && delimited && ignores.empty() &&
        (indentMode ? commentClosers.empty() && commentOpeners.empty()
                    : openers.size() == 1 && !qmFoldIsHtmlType(type))) {
      if (cache && cache->oneScan == states && cache->oneKey == listsKey) {
        if (cache->oneTaken) oneChar = &cache->one;
        commentFolds = &cache->oneComments;
      } else {
        const bool one =
            caseless(commentClosers) && caseless(commentOpeners) && taken.Take(closers, openers, *states);
        std::vector<std::wstring> both = commentClosers;
        both.insert(both.end(), commentOpeners.begin(), commentOpeners.end());
        ownComments.Assign(std::move(both));
        if (cache) {
          cache->oneScan = states;
          cache->oneKey = listsKey;
          cache->oneTaken = one;
          cache->one = taken;
          cache->oneComments = ownComments;
        }
        if (one) oneChar = &taken;
      }
    }
    // A comment-fold string in the piece's text takes the search below.
    if (oneChar && commentFolds->OccursIn(line, to)) oneChar = nullptr;
    if (oneChar) {
      // Strings of one character that is no letter or digit, each kept a state before by the
      // line's scan (searched to the line end above): their occurrences are the kept states at
      // such a character, taken in order, a pass at a time (what the search below finds in the
      // lowered line and asks of the scan).
      qmFoldOneCharPasses(
          line, type, xhtml, cur, to, *oneChar, states->Kept(), [&](size_t k) { return states->KeptAt(k); },
          [&](size_t k) { return qmFoldIsCode(states->KeptScan(k)); }, passes);
      continue;
    }
    text.assign(line, static_cast<size_t>(to));
    if (lower) qmLineCode::LowerInPlace(&text[0], to);

    // Whether an occurrence counts: code (or, for comment-fold strings, comment), whole word.
    // An occurrence that begins and ends with characters that are no letters or digits is a
    // whole word: the delimiter check of such a language looks no further.
    auto counts = [&](long long q, const std::wstring& s, bool inComment, bool opening) {
      long long a = q, b = q + static_cast<long long>(s.size()) - 1;
      if (!(delimited && !std::iswalnum(text[static_cast<size_t>(a)]) && !std::iswalnum(text[static_cast<size_t>(b)])) &&
          !CheckWordDelimiters(S, text.c_str(), false, a, b))
        return false;
      const bool oneIn = opening && (s.size() > 1 || (qmFoldIsHtmlType(type) && s[0] == L'<'));
      // A comment opener has begun its comment only once the whole string is read ("/*" is
      // not yet a comment at its "*").
      const long long probe = inComment && opening ? q + static_cast<long long>(s.size()) : oneIn ? q + 1 : q;
      long long block = 0, flags = 0;
      if (states)
        states->StateAt(probe, block, flags);
      else
        qmFoldStateAt(line, probe, start, tabStops, block, flags, comments);
      if (inComment) return block != 0 || (flags & kLineComment) != 0;
      return block == 0 && (flags & (kLineComment | kString1 | kString2)) == 0;
    };
    auto firstOf = [&](const std::vector<std::wstring>& list, long long from, bool inComment, bool opening,
                       long long& length, const std::wstring** which) {
      long long best = -1;
      for (const std::wstring& s : list)
        for (size_t q = qmFoldFind(text, s, static_cast<size_t>(from)); q != std::wstring::npos;
             q = qmFoldFind(text, s, q + 1)) {
          if (best >= 0 && static_cast<long long>(q) >= best) break;
          if (!counts(static_cast<long long>(q), s, inComment, opening)) continue;
          best = static_cast<long long>(q);
          length = static_cast<long long>(s.size());
          if (which) *which = &s;
          break;
        }
      return best;
    };

    while (cur < to) {
      long long unused = 0;
      if (!ignores.empty() && firstOf(ignores, cur, false, false, unused, nullptr) >= 0) break;
      long long closeLength = 0;
      const std::wstring* closeText = nullptr;
      long long closeAt = firstOf(closers, cur, false, false, closeLength, &closeText);
      long long commentLength = 0;
      const std::wstring* commentText = nullptr;
      const long long commentAt = firstOf(commentClosers, cur, true, false, commentLength, &commentText);
      if (commentAt >= 0 && (closeAt < 0 || commentAt < closeAt)) {
        closeAt = commentAt;
        closeLength = commentLength;
        closeText = commentText;
      }
      const long long before = balance;
      passes.Closes(closeAt, closeLength);
      // Every opening occurrence before this pass's closing one.
      bool passOpened = false;
      long long lastOpenEnd = -1;
      auto scanOpeners = [&](const std::vector<std::wstring>& list, bool inComment) {
        for (const std::wstring& s : list) {
          const long long m = static_cast<long long>(s.size());
          for (size_t f = qmFoldFind(text, s, static_cast<size_t>(cur)); f != std::wstring::npos;
               f = qmFoldFind(text, s, f + 1)) {
            const long long q = static_cast<long long>(f);
            if (closeAt >= 0 && q > closeAt) break;
            const bool atClose = closeAt >= 0 && q == closeAt && closeText && *closeText == s;
            if (closeAt >= 0 && q == closeAt && !atClose) continue;
            if (!counts(q, s, inComment, true) || IgnoreOpenIndent(type, line + q, xhtml)) continue;
            if (atClose) {
              if (searching && balance == -1)
                balance = 1;
              else if (!(matching && balance == 0))
                balance = before;
              passes.equalCounted = true;
            } else {
              ++balance;
            }
            passOpened = true;
            passes.Opened(q + m);
            lastOpenEnd = std::max(lastOpenEnd, q + m);
          }
        }
      };
      scanOpeners(openers, false);
      scanOpeners(commentOpeners, true);
      if (!passes.Ends(cur, closeAt, closeLength, passOpened, lastOpenEnd)) break;
    }
  }

  // A block comment that opens on this line and stays open.
  if (!passes.done && start.blockComment == 0 && ls.blockComment != 0) {
    if (matching && balance > 0) {
      ++balance;
    } else if (searching) {
      if (passes.recordedOpen < 0) passes.recordedOpen = len + 1;
      ++balance;
      if (opened) *opened = true;
      passes.lastPassOpenOnly = true;
    }
  }
  if (!indentMode) {
    if (passes.matchedClose >= 0)
      pos = passes.matchedClose;
    else if (passes.recordedOpen >= 0)
      pos = passes.recordedOpen;
    else if (passes.lastClose >= 0)
      pos = passes.lastClose;
  }
  if (reportClose && closed) *closed = passes.deepClose || passes.equalCounted;
  return passes.lastPassOpenOnly || (searching && balance > 0);
}

namespace {

// The plan of MatchIndentMarksInLine for lines of file type `fileType` that start in language
// `language`: it applies where MatchOpenCloseIndentInLine takes the one-character passes over
// one piece.
void qmFoldMakeIndentPlan(qmFoldStringScope::Cache::IndentPlan& plan, long long fileType, long long language,
                          const std::vector<long long>& tabStops) {
  const qmWordFileStore& store = qmWordFiles();
  plan.fileType = fileType;
  plan.language = language;
  plan.applies = false;
  plan.xml = false;
  if (!store.IsSyntaxFileType(fileType) || store.MultiLangSyntax(store.GetSyntaxLangType(fileType))) return;
  qmLineScanStates* states = qmFoldLineScan(language, language, tabStops);
  if (!states || !store.IsSyntaxFileType(language)) return;
  plan.multiLineStrings = store.MultiLineStringEnabled(language);
  if (store.GetSyntaxLangType(fileType) == XML_LANG || store.GetSyntaxLangType(language) == XML_LANG) {
    // XML lines without closing indent strings are counted by their tags, found in one scan
    // that stops before each '<'.
    if (qmFoldHasStrings(language, 3, false) || !states->CleanBefore(L'<')) return;
    plan.states = states;
    plan.xml = true;
    plan.applies = true;
    return;
  }
  std::vector<std::wstring> ownClosers, ownOpeners;
  plan.one = qmFoldOneCharStrings();
  if (!plan.one.Take(qmFoldStringsOf(language, 3, false, true, ownClosers),
                     qmFoldStringsOf(language, 3, true, true, ownOpeners), *states))
    return;
  // The opening strings that IgnoreOpenIndent reads past (HTML tags, a Basic "If ... Then")
  // ask for the text after them, which a line without its terminator does not have.
  plan.type = store.GetSyntaxLangType(language);
  if (qmFoldIsHtmlType(plan.type) || plan.type == VB_LANG || plan.type == VBSCRIPT_LANG || plan.type == ASP_LANG)
    return;
  plan.states = states;
  plan.passable = qmFoldPassable(plan.one.AnyChars());
  plan.commentFold = store.GetOpenCmntFoldString(language) && store.GetCloseCmntFoldString(language);
  plan.applies = true;
}

}  // namespace

bool qmTextCtrlCore::MatchIndentMarksInLine(const wchar_t* line, long long len, long long& balance, bool& opened,
                                            bool& closed, bool& open, LS& ls, long long lang,
                                            const std::vector<long long>& tabStops) {
  qmFoldStringScope::Cache* const cache = qmFoldStringsCached;
  if (!cache || len <= 0 || balance != -1) return false;
  qmFoldStringScope::Cache::IndentPlan& plan = cache->indentPlan;
  if (plan.fileType != lang || plan.language != ls.language) qmFoldMakeIndentPlan(plan, lang, ls.language, tabStops);
  if (!plan.applies) return false;
  // The XML match reads a line up to its first 0.
  if (plan.xml && std::wmemchr(line, 0, static_cast<size_t>(len)) != nullptr) return false;

  // The line's start state (qmLineCode::StartOfLine) and the scan from it.
  long long flags = ls.flags & ~(kLineComment | kLineContinued);
  if (!plan.multiLineStrings) flags &= ~kStringBits;
  qmCommentStruct& cs = plan.states->Definitions();
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  qmCommentScan scan = plan.states->Prepared().From(ls.blockComment, flags, tabStops);
  ls.switches[0].position = kSwitchEnd;
  ls.hasSwitches = false;
  if (plan.xml) {
    thread_local std::vector<long long> tags;
    long long n = 0;
    qmXmlTagsOfScan(line, len, scan, cs, tags, n, &ls);
    open = qmXmlTagBalance(line, n, tags, balance, &opened, &closed);
    return true;
  }

  // One run over the line that pauses before each string, noting those that are code.
  thread_local std::vector<long long> marks;
  marks.clear();
  qmFoldRunToMarks(line, len, scan, {plan.one.AnyChars(), plan.passable, plan.runs}, [](long long at, bool code) {
    if (code) marks.push_back(at);
  });
  ls.blockComment = static_cast<int>(scan.Block());
  ls.flags = static_cast<int>(scan.Flags());
  ls.commentDepth = static_cast<int>(cs.commentDepth);
  ls.altCommentDepth = static_cast<int>(cs.altCommentDepth);

  long long to = len;
  if (!plan.commentFold) {
    const long long code = scan.LastCode();
    to = std::min(to, (code >= 0 ? std::min(code, len - 1) : -1) + 1);
  }
  // From balance -1 the match neither matches nor searches: a block comment that stays open
  // counts for nothing.
  long long closeSteps = 0, cur = 0;
  qmFoldPasses passes{balance, &opened, &closed, closeSteps, false};
  if (cur < to)
    qmFoldOneCharPasses(
        line, plan.type, false, cur, to, plan.one, marks.size(), [](size_t k) { return marks[k]; },
        [](size_t) { return true; }, passes);
  closed = passes.deepClose || passes.equalCounted;
  open = passes.lastPassOpenOnly;
  return true;
}

bool qmTextCtrlCore::FindOpenIndentInLine(const wchar_t* line, long long len, long long& pos, LS& ls, long long lang,
                                          bool xhtml, const std::vector<long long>& tabStops) {
  if (len <= 0) return false;
  long long balance = 0, at = pos;
  if (!MatchOpenCloseIndentInLine(line, len, balance, at, nullptr, nullptr, false, ls, false, lang, xhtml, tabStops))
    return false;
  pos = at - 1;
  return true;
}

long long qmTextCtrlCore::FindUnmatchedIndentInLine(const wchar_t* line, long long& pos, bool& opened, bool& closed,
                                                    LS& ls, bool reportClose) const {
  long long balance = -1;
  try {
    std::wstring copy(line);
    const bool open = MatchOpenCloseIndentInLine(&copy[0], static_cast<long long>(copy.size()), balance, pos, &opened,
                                                 &closed, true, ls, reportClose, fileType, xhtmlOverride, tabStops);
    if (!open) {
      if (balance == -1)
        opened = closed = false;
      else if (balance >= 0)
        closed = false;
    }
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("indent scan: %s", e.what());
    return 0;
  }
  return balance;
}

// ---- The control's fold questions ------------------------------------------------------------

long long qmTextCtrlCore::FirstLineWrapped(long long line) const {
  qmLineTextAccessConst access(lineData);
  line = std::min(std::max<long long>(line, 0), std::max<long long>(lineCount - 1, 0));
  while (line > 0 && lineData.lines[static_cast<size_t>(line)].continuation) --line;
  return line;
}

long long qmTextCtrlCore::NextLineWrapped(long long line) const {
  qmLineTextAccessConst access(lineData);
  line = std::max<long long>(line, 0) + 1;
  while (line < lineCount && lineData.lines[static_cast<size_t>(line)].continuation) ++line;
  return std::min(line, lineCount);
}

bool qmTextCtrlCore::FindOpenIndent(long long pos, long long& openPos) const {
  if (!editor.showFolding) return false;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const wchar_t* text = lineData.text.data();
  pos = std::min(std::max<long long>(pos, 0), textLength);
  long long k = LineNumber(pos);
  while (k > 0 && R[static_cast<size_t>(k)].continuation) --k;
  const long long s = R[static_cast<size_t>(k)].start;
  long long eol = 0;
  const long long rest = EndOfLine(text + pos, textLength - pos, cfgMaxColumns, eol);
  if (rest < 1 || rest > kFoldLineMax) return false;
  // The scan reads the line from its start, so that the state at pos is the line's own.
  std::wstring copy(text + s, text + pos + rest);
  long long at = pos - s;
  LS ls = lineData.Syntax(static_cast<size_t>(k));
  if (!FindOpenIndentInLine(&copy[0], static_cast<long long>(copy.size()), at, ls, fileType, xhtmlOverride, tabStops))
    return false;
  openPos = s + at;
  return true;
}

bool qmTextCtrlCore::FindCloseIndent(long long openPos, long long& closePos, bool nearOnly) const {
  closePos = -1;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const wchar_t* text = lineData.text.data();
  long long balance = 1;
  long long search = std::min(std::max<long long>(openPos + 1, 0), textLength);
  const long long openLine = R[static_cast<size_t>(LineNumber(openPos))].lineNumber;
  for (;;) {
    long long k = LineNumber(search);
    while (k > 0 && R[static_cast<size_t>(k)].continuation) --k;
    if (nearOnly && R[static_cast<size_t>(k)].lineNumber >= openLine + 2) return true;
    const long long s = R[static_cast<size_t>(k)].start;
    long long eol = 0;
    const long long len = EndOfLine(text + s, textLength - s, cfgMaxColumns, eol);
    if (len - (search - s) <= kFoldLineMax - 1 && search - s < len) {
      std::wstring copy(text + s, text + s + len);
      long long at = search - s;
      LS ls = lineData.Syntax(static_cast<size_t>(k));
      MatchOpenCloseIndentInLine(&copy[0], len, balance, at, nullptr, nullptr, false, ls, false, fileType,
                                 xhtmlOverride, tabStops);
      if (balance < 1) {
        closePos = s + at - 1;
        return true;
      }
    }
    const long long next = s + len + eol;
    if (next <= search || next >= textLength) return false;
    search = next;
  }
}

bool qmTextCtrlCore::FoldLines(long long line, long long& openPos) const {
  qmLineTextAccessConst access(lineData);
  if (line < 0 || line >= lineCount - 1) return false;
  const std::vector<LB>& R = lineData.lines;
  if (wordWrap) line = FirstLineWrapped(line);
  const long long fileLine = R[static_cast<size_t>(line)].lineNumber;
  long long pos = R[static_cast<size_t>(line)].start;
  for (;;) {
    if (!FindOpenIndent(pos, openPos)) return false;
    long long closePos = -1;
    if (!FindCloseIndent(openPos, closePos, true)) return false;
    if (closePos == -1) return true;
    const long long closeLine = R[static_cast<size_t>(LineNumber(closePos))].lineNumber;
    if (closeLine >= fileLine + (cfgShowLastLine ? 2 : 1)) return true;
    // A block closed on its own line: a further opening string may follow on it.
    if (closeLine != fileLine || closePos + 1 <= pos) return false;
    pos = closePos + 1;
  }
}

bool qmTextCtrlCore::FoldLinesPt(long long& fileLine, long long& openPos, const qmPaintRect* point) const {
  if (!editor.showFolding) return false;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  long long line;
  if (point) {
    const long long x = point->x;
    if (hexMode || !(x > editor.gutterWidth - editor.foldingWidth && x < editor.gutterWidth + 2)) {
      fileLine = -1;
      return false;
    }
    long long row = editor.lineHeight > 0 ? (point->y - editor.textAreaTop) / editor.lineHeight : 0;
    row = std::min(std::max<long long>(row, 0), std::max<long long>(editor.visibleRows - 1, 0));
    line = editor.firstVisibleLine;
    for (long long r = 0; r < row && NextLine(true, line); ++r) {
    }
  } else {
    line = LineNumber(carets[0].selStart);
  }
  if (line < 0 || line >= lineCount) {
    fileLine = -1;
    return false;
  }
  fileLine = R[static_cast<size_t>(line)].lineNumber;
  const long long next = NextLineWrapped(line);
  if (next < lineCount && R[static_cast<size_t>(next)].hidden) return false;
  return FoldLines(line, openPos);
}

bool qmTextCtrlCore::IsLineFoldable(long long line) const {
  if (!editor.showFolding || LineLength(line, true) > kFoldLineMax) return false;
  long long openPos = -1;
  return FoldLines(line, openPos);
}
