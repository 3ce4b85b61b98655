// Reading one word file into the language table. Word files are hand-edited: every value is
// read within its line, and a value cut short sets what it has, or nothing.
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <set>

#include "SimpleLogger.h"
#include "korHelpers.h"
#include "qmLangSyntax.h"

namespace {

bool IsBlank(wchar_t c) { return c != 0 && std::iswspace(static_cast<wint_t>(c)); }

// The text after `key` in `line`, or null when the key is not on the line.
const wchar_t* After(const wchar_t* line, const wchar_t* key) {
  // The key is searched for anywhere in the line, so one line may carry several keys. Keys end in
  // "= " or similar, which keeps "Line Comment = " from matching inside "Line Comment Alt = ".
  const wchar_t* p = std::wcsstr(line, key);
  return p ? p + std::wcslen(key) : nullptr;
}

// Characters from `p` up to white space or the end, at most `max`; the first is taken even
// when it is white space. Nothing at the end of the line.
bool ReadToken(const wchar_t* p, wchar_t* out, size_t max, int32_t* length, bool firstAlways) {
  // A null pointer is what After gives for an absent key, so callers can chain the two without a
  // test; out and length then keep their earlier values.
  if (!p || !*p) return false;
  size_t n = 0;
  if (firstAlways) out[n++] = *p++;
  while (n < max && *p && !IsBlank(*p)) out[n++] = *p++;
  // The terminator comes after up to max characters, so out needs room for max + 1.
  out[n] = 0;
  if (length) *length = static_cast<int32_t>(n);
  return true;
}

// Unsigned decimal up to white space or the end; false (value unchanged) when it does not parse.
bool ReadNumber(const wchar_t* p, unsigned long long& value) {
  // At least one digit must come first, so an empty value is refused instead of being read as 0.
  // "12 x" gives 12, while "12x" gives nothing.
  if (!p || !(*p >= L'0' && *p <= L'9')) return false;
  unsigned long long v = 0;
  for (; *p && !IsBlank(*p); ++p) {
    if (*p < L'0' || *p > L'9') return false;
    // Clamping at each digit holds v within 32 bits before the next multiplication, so a digit
    // string of whatever length cannot overflow.
    v = std::min<unsigned long long>(v * 10 + static_cast<unsigned>(*p - L'0'), 0xFFFFFFFFull);
  }
  value = v;
  return true;
}

// The lowest byte becomes the first component: 33023 is 0x0080FF and gives (255, 128, 0). Bits
// above the 24th are ignored.
korThemes::Color ColorFromNumber(unsigned long long n) {
  return korThemes::Color(static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>((n >> 8) & 0xFF),
                          static_cast<unsigned char>((n >> 16) & 0xFF));
}

// The text between the first double quote after `p` and the last double quote of the line.
bool Quoted(const wchar_t* p, std::wstring& out) {
  const wchar_t* first = std::wcschr(p, L'"');
  if (!first) return false;
  // Searching from the last quote keeps quotes inside the value: "a"b" gives a"b. The search
  // starts after the first quote, so a line with a single quote fails and out stays as it was.
  const wchar_t* last = std::wcsrchr(first + 1, L'"');
  if (!last) return false;
  out.assign(first + 1, last);
  return true;
}

std::wstring Trim(const wchar_t* p) {
  std::wstring s(p);
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Copies up to `max` characters of `value`, lower-cased, framed by blanks, into `out`.
void BlankFramedLower(const wchar_t* value, size_t max, wchar_t* out) {
  // The buffer needs max + 3 elements, for the two blanks and the terminator. The blanks at both
  // ends let a search for " c " find a whole entry and not the start of " cpp ".
  size_t n = std::min(std::wcslen(value), max);
  out[0] = L' ';
  std::wmemcpy(out + 1, value, n);
  kor::ToLower(out + 1, static_cast<int>(n));
  out[n + 1] = L' ';
  out[n + 2] = 0;
}

struct Marker {
  const wchar_t* text;
  int type;
};

// One language line: "/L" and one or two digits, an optional quoted name, markers and flags.
void ReadLanguageLine(qmLangSyntax::Table& table, qmLangSyntax::qmWordfile& lang, const wchar_t* line,
                      int& htmlCount) {
  // The caller has already matched "/L" and a digit, so the first three characters exist. The
  // number itself is not kept; a language is known by its place in the table.
  const wchar_t* p = line + 3;
  if (*p >= L'0' && *p <= L'9') ++p;
  std::wstring name;
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') {
      // Characters past the limit are dropped, but the scan still runs to the closing quote, so
      // the rest of a long name is not searched for markers and flags.
      if (name.size() < static_cast<size_t>(qmLangSyntax::kNameMax)) name += *p;
      ++p;
    }
    if (*p == L'"') ++p;
  }
  // The language being read is already in wfInfo, so an unnamed first language is called "Language
  // 1", not 0.
  if (name.empty())
    name = wxString::Format(_("Language %d"), static_cast<int>(table.wfInfo.size())).ToStdWstring();
  lang.name = name;

  // The markers are ASCII: widened once, not converted again for every language line.
  static const std::array<std::wstring, qmLangSyntax::kTypes> markers = [] {
    std::array<std::wstring, qmLangSyntax::kTypes> wide;
    for (int t = 1; t < qmLangSyntax::kTypes; ++t)
      for (const char* c = qmLangSyntax::langTypes[t].marker; *c; ++c) wide[t] += static_cast<wchar_t>(*c);
    return wide;
  }();
  // The first marker in type order wins, and the search starts after the quoted name, so a name
  // that contains a marker has no effect. With no match the type stays 0.
  int type = 0;
  for (int t = 1; t < qmLangSyntax::kTypes && type == 0; ++t)
    if (std::wcsstr(p, markers[t].c_str())) type = t;
  // HTML languages of one file are spread over types 13 to 17: the first gets 13, the second 14,
  // the fifth and later ones 17. The count belongs to the caller and starts again with each file.
  if (type == 13) type = 13 + std::min(htmlCount++, 4);
  table.syntaxLangType.back() = type;

  lang.nest = std::wcsstr(p, L"NestBlockComments") != nullptr;
  lang.spell = std::wcsstr(p, L"EnableSpellasYouType") != nullptr;
  lang.caseSensitive = std::wcsstr(p, L"Nocase") == nullptr;
  // Not final: a "String Chars =" key read later for this language can turn strings on again.
  if (std::wcsstr(p, L"Noquote")) lang.strings = 0;
  if (!qmLangSyntax::cfgDisableMLString) {
    // The order sets the precedence: the default of the type first, then EnableMLS, then
    // DisableMLS, which wins when both are on the line.
    lang.mlsDisabled = qmLangSyntax::langTypes[type].multiLineStringsOff ? 1 : 0;
    if (std::wcsstr(p, L"EnableMLS")) lang.mlsDisabled = 0;
    if (std::wcsstr(p, L"DisableMLS")) lang.mlsDisabled = 1;
  }
  // A later language of the same type replaces this entry, so the map gives the last one loaded.
  table.lang2FileType[type] = static_cast<int32_t>(table.wfInfo.size() - 1);
  if (type != 0 && type != 23 && qmLangSyntax::TypeInHTMLFamily(type)) table.multiLangSyntax[type] = 1;
}

// "/C<n>" with n 1 to 20, or "/ColorNormal " and its kin: the group it selects and the text
// after the tag; -1 when the line is no group line.
int GroupTag(const wchar_t* line, int& list, const wchar_t*& rest, std::wstring* name) {
  static const wchar_t* const fixed[5] = {L"/ColorNormal ", L"/ColorComment ", L"/ColorAltComment ",
                                          L"/ColorString ", L"/ColorNumber "};
  // The five fixed groups take numbers 0 to 4 and report list 0, by which the caller tells them
  // from keyword lists.
  for (int g = 0; g < 5; ++g) {
    const size_t len = std::wcslen(fixed[g]);
    if (std::wcsncmp(line, fixed[g], len) == 0) {
      rest = line + len;
      list = 0;
      return g;
    }
  }
  // The tests run left to right and stop at the first mismatch, so a short line is not read beyond
  // its terminator.
  if (line[0] != L'/' || line[1] != L'C' || line[2] < L'1' || line[2] > L'9') return -1;
  int n = line[2] - L'0';
  const wchar_t* p = line + 3;
  // A second digit extends the number: "/C12" gives 1 * 10 + 2 = 12. A number over kMaxLists makes
  // the line no group line.
  if (*p >= L'0' && *p <= L'9') n = n * 10 + (*p++ - L'0');
  if (n > qmLangSyntax::kMaxLists) return -1;
  if (*p == L'"') {
    ++p;
    std::wstring s;
    while (*p && *p != L'"') {
      if (s.size() < static_cast<size_t>(qmLangSyntax::kNameMax)) s += *p;
      ++p;
    }
    if (*p == L'"') ++p;
    if (name) *name = s;
  }
  rest = p;
  list = n;
  // Keyword lists follow the five fixed groups, so "/C1" is group 5 and "/C20" is group 24.
  // AddKeywordLine and BuildKeywordIndex rely on the same offset of 4.
  return n + 4;
}

// A colour is changed only when its key is present and its number parses; otherwise the group
// keeps what it had. Group 0 takes no font style.
void ReadColorKeys(qmLangSyntax::qmColorGroup& group, int index, const wchar_t* rest) {
  unsigned long long v = 0;
  if (ReadNumber(After(rest, L"Colors = "), v)) group.fg = ColorFromNumber(v);
  if (ReadNumber(After(rest, L"Colors Back = "), v)) group.bg = ColorFromNumber(v);
  if (ReadNumber(After(rest, L"Colors Auto Back = "), v)) group.autoBack = v != 0;
  if (index != 0 && ReadNumber(After(rest, L"Font Style = "), v)) group.fontStyle = static_cast<long long>(v);
}

// Appends one keyword line (trimmed, not empty) to the group's buckets.
void AddKeywordLine(qmLangSyntax::qmWordfile& lang, int type, qmLangSyntax::qmColorGroup& group, int currentList,
                    const std::wstring& entry) {
  // A line starting with "**" lists prefixes. It goes whole into the '*' bucket, whatever its
  // prefixes begin with.
  const bool prefix = entry.size() >= 2 && entry[0] == L'*' && entry[1] == L'*';
  size_t skip = 0;
  // Tags are filed under the first character of their name, so "<td>" and "</td>" both land in
  // bucket 't', though the stored text keeps its brackets. Type 12 treats a leading backslash the
  // same way.
  if (qmLangSyntax::TypeInHTMLFamily(type) && entry[0] == L'<') skip = entry.size() > 1 && entry[1] == L'/' ? 2 : 1;
  else if (type == 12 && entry[0] == L'\\') skip = 1;
  // A line of just "<" or "</" has no character left to file it under and is dropped.
  if (skip >= entry.size()) return;
  const wchar_t ch = prefix ? L'*' : entry[skip];
  // Buckets exist for ASCII characters; a line whose deciding character is 128 or above is ignored
  // as a whole.
  if (ch >= 128) return;

  // Entries share their separators, with one in front of the first: "if int" and then "inline"
  // give " if int inline ". A whole word can thus be found with a separator on both sides. Prefix
  // lists use NUL instead of blanks, which also makes them look empty to wcslen in
  // BuildKeywordIndex.
  auto append = [prefix](std::wstring& bucket, std::wstring text) {
    const wchar_t sep = prefix ? L'\0' : L' ';
    if (prefix) std::replace(text.begin(), text.end(), L' ', L'\0');
    if (bucket.empty()) bucket.push_back(sep);
    bucket += text;
    bucket.push_back(sep);
  };
  append(group.buckets[ch], entry);
  // The lower-cased copy is filed under the lower-cased character and is what the index is built
  // from when case is ignored. The flag comes from the language line, so it is settled before
  // keywords arrive.
  if (!lang.caseSensitive) {
    std::wstring lower = entry;
    kor::ToLower(&lower[0], static_cast<int>(lower.size()));
    wchar_t lch = ch;
    kor::ToLower(&lch, 1);
    append(group.lowerBuckets[lch], lower);
  }
  // A keyword line that starts with one of the quote characters ties that quote to the colour
  // group of the current list. The quotes must have been set by an earlier line for this to match.
  for (int k = 0; k < 2; ++k) {
    const wchar_t quote = k == 0 ? lang.quote1 : lang.quote2;
    if (quote && entry[0] == quote) {
      lang.colorQuotes[k] = true;
      lang.quoteGroups[k] = currentList + 4;
    }
  }
}

// The rest of the line is taken as it stands, blanks and quotes included.
void ReadWideText(const wchar_t* line, const wchar_t* key, std::wstring& out) {
  if (const wchar_t* p = After(line, key)) out = p;
}

// Every key of a key line other than the function-group and colour keys.
void ReadKeys(qmLangSyntax::qmWordfile& lang, const wchar_t* line) {
  // The key ends at "=", so p[0] is the separating blank and p[1] the first quote character. A
  // blank in p[1] switches strings off; a blank or the line end in p[2] means there is no second
  // quote.
  if (const wchar_t* p = After(line, L"String Chars =")) {
    if (p[0] && p[1]) {
      if (IsBlank(p[1])) {
        lang.strings = 0;
      } else {
        lang.strings = 1;
        lang.quote1 = p[1];
        lang.quote2 = (p[2] && !IsBlank(p[2])) ? p[2] : 0;
      }
    }
  }
  if (const wchar_t* p = After(line, L"Escape Char = ")) lang.escape = *p;
  if (const wchar_t* p = After(line, L"String Literal Prefix = ")) lang.literalPrefix = *p;
  // The lengths are stored as on, on alt, off, off alt, hence index 2 for this language's "off"
  // string on the next line. ComputeCommentChars depends on that order. The first character is
  // taken even if blank.
  ReadToken(After(line, L"Block Comment On = "), lang.blockOn, 19, &lang.blockLen[0], true);
  ReadToken(After(line, L"Block Comment Off = "), lang.blockOff, 19, &lang.blockLen[2], true);
  ReadToken(After(line, L"Block Comment On Alt = "), lang.blockOnAlt, 19, &lang.blockLen[1], true);
  ReadToken(After(line, L"Block Comment Off Alt = "), lang.blockOffAlt, 19, &lang.blockLen[3], true);
  ReadToken(After(line, L"Line Comment = "), lang.lineComment, 5, nullptr, true);
  ReadToken(After(line, L"Line Comment Alt = "), lang.lineCommentAlt, 5, nullptr, true);
  if (const wchar_t* p = After(line, L"Line Comment Preceding Chars = ["))
    qmLangSyntax::ParseCommentChars(p, lang.preceding);
  if (const wchar_t* p = After(line, L"Line Comment Valid Columns = ["))
    qmLangSyntax::ParseValidColumns(p, lang.validColumns);
  if (const wchar_t* p = After(line, L"Line Comment Preceding Chars Alt = ["))
    qmLangSyntax::ParseCommentChars(p, lang.precedingAlt);
  if (const wchar_t* p = After(line, L"Line Comment Valid Columns Alt = ["))
    qmLangSyntax::ParseValidColumns(p, lang.validColumnsAlt);
  // This form gives the length before the text, so the comment string may contain blanks: "4REM "
  // takes the four characters "REM ". The length is held to 5, and a character above '9' counts as
  // 5.
  if (const wchar_t* p = After(line, L"Line Comment Num = ")) {
    if (*p > L'0') {
      const int n = *p > L'9' ? 5 : std::min(*p - L'0', 5);
      ++p;
      int i = 0;
      for (; i < n && p[i]; ++i) lang.lineComment[i] = p[i];
      // The rest of the array is cleared so that a longer string set before leaves no tail.
      if (i > 0) std::fill(lang.lineComment + i, std::end(lang.lineComment), L'\0');
    }
  }
  // The key stops at "=", so a blank after it becomes part of the delimiters.
  ReadWideText(line, L"Delimiters =", lang.delimiters);
  if (const wchar_t* p = After(line, L"Exclude Keywords = ")) {
    lang.groupsExcluded = true;
    const std::wstring list = Trim(p);
    size_t pos = 0;
    while (pos < list.size()) {
      size_t end = list.find(L' ', pos);
      if (end == std::wstring::npos) end = list.size();
      const std::wstring part = list.substr(pos, end - pos);
      unsigned long long v = 0;
      // The numbers are colour group indexes, not "/C" numbers: 5 stands for the group of "/C1".
      // Empty pieces from doubled blanks fail to parse and numbers out of range are skipped.
      if (ReadNumber(part.c_str(), v) && v < static_cast<unsigned long long>(qmLangSyntax::kColorGroups))
        lang.groups[v].excluded = true;
      pos = end + 1;
    }
  }
  static const wchar_t* const functionKeys[6] = {L"Function String = ",   L"Function String 1 = ",
                                                  L"Function String 2 = ", L"Function String 3 = ",
                                                  L"Function String 4 = ", L"Function String 5 = "};
  std::wstring value;
  auto functionString = [&](const wchar_t* key, std::wstring& out) {
    const wchar_t* p = After(line, key);
    // An empty or overlong pattern is ignored as a whole and not cut, so the earlier value stays.
    if (p && Quoted(p, value) && !value.empty() && value.size() <= static_cast<size_t>(qmLangSyntax::kFunctionStringMax))
      out = value;
  };
  for (int i = 0; i < 6; ++i) functionString(functionKeys[i], lang.functionStrings[i]);
  functionString(L"Member String = ", lang.memberString);
  functionString(L"Variable String = ", lang.variableString);
  if (const wchar_t* p = After(line, L"Marker Characters = ")) {
    if (Quoted(p, value)) {
      int m = 0;
      // The value is read as pairs of start and stop: "{}[]" gives starts "{[" and stops "}]". At
      // most four pairs are taken, a pair with a blank in it is skipped and an odd last character
      // is left out. The zero behind the last pair ends the lists.
      for (size_t i = 0; i + 1 < value.size() && i < 8; i += 2)
        if (!IsBlank(value[i]) && !IsBlank(value[i + 1]) && value[i] && value[i + 1]) {
          lang.markerStart[m] = value[i];
          lang.markerStop[m] = value[i + 1];
          ++m;
        }
      lang.markerStart[m] = lang.markerStop[m] = 0;
    }
  }
  ReadWideText(line, L"Indent Strings = ", lang.indents);
  ReadWideText(line, L"Indent Strings SOL = ", lang.indentSOL);
  ReadWideText(line, L"Unindent Strings = ", lang.unindents);
  ReadWideText(line, L"Ignore Strings SOL = ", lang.ignoreSOL);
  ReadWideText(line, L"Open Brace Strings = ", lang.openBraces);
  ReadWideText(line, L"Close Brace Strings = ", lang.closeBraces);
  ReadWideText(line, L"Open Fold Strings = ", lang.openFolds);
  ReadWideText(line, L"Close Fold Strings = ", lang.closeFolds);
  ReadWideText(line, L"Ignore Fold Strings = ", lang.ignoreFolds);
  ReadWideText(line, L"Open Comment Fold Strings = ", lang.openCommentFold);
  ReadWideText(line, L"Close Comment Fold Strings = ", lang.closeCommentFold);
  // The key ends in a blank, so p - 1 still points into the line. That blank is copied too and
  // counts among the 97 characters.
  if (const wchar_t* p = After(line, L"File Extensions = ")) BlankFramedLower(p - 1, 97, lang.extensions);
  if (const wchar_t* p = After(line, L"File Names = ")) BlankFramedLower(p, 125, lang.fileNames);
}

// The comment characters of a language: the characters of its comment strings in ascending
// order, then the escape character; the first 27.
void ComputeCommentChars(qmLangSyntax::qmWordfile& lang) {
  std::set<wchar_t> chars;
  const wchar_t* blocks[4] = {lang.blockOn, lang.blockOnAlt, lang.blockOff, lang.blockOffAlt};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < lang.blockLen[i] && blocks[i][k]; ++k) chars.insert(blocks[i][k]);
  for (const wchar_t* s : {lang.lineComment, lang.lineCommentAlt})
    for (; *s; ++s) chars.insert(*s);
  std::vector<wchar_t> list(chars.begin(), chars.end());
  if (lang.escape) list.push_back(lang.escape);
  const size_t n = std::min<size_t>(list.size(), qmLangSyntax::kCommentCharsMax);
  std::fill(std::begin(lang.commentChars), std::end(lang.commentChars), L'\0');
  std::copy(list.begin(), list.begin() + static_cast<long>(n), lang.commentChars);
  lang.commentCharCount = static_cast<long long>(n);
}

}  // namespace

void qmLangSyntax::KeywordIndex::Add(wchar_t bucket, const std::wstring& text, int32_t group) {
  // Bit n records that the bucket holds a text of length n: "if" sets bit 2. Lengths of 64 and
  // more and buckets from 256 up are not recorded here.
  if (bucket < 256 && text.size() < 64) lengths[bucket] |= uint64_t(1) << text.size();
  // A text already present keeps its first group, which makes the order of the Add calls the order
  // of precedence. Group 0 means an empty slot, so it must not be passed in.
  if (Find(bucket, text.data(), text.size()) != 0) return;
  // The table stays at most half full, so probing always reaches an empty slot. With 64 slots the
  // 33rd text makes it grow; an unused index gets its first slots here too. The slot is worked out
  // afterwards because growing changes the mask.
  if (2 * (used + 1) > slots.size()) Grow();
  const uint32_t h = Hash(bucket, text.data(), text.size());
  size_t i = h & mask;
  while (slots[i].group != 0) i = (i + 1) & mask;
  // Slots refer to their text by position and length, not by pointer, so they stay valid when the
  // pool is reallocated.
  slots[i] = Slot{h, static_cast<uint32_t>(pool.size()), static_cast<uint32_t>(text.size()), bucket, group};
  pool += text;
  ++used;
}

void qmLangSyntax::KeywordIndex::Grow() {
  std::vector<Slot> old = std::move(slots);
  // The size starts at 64 and doubles, so it remains a power of two and size - 1 works as a mask.
  slots.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
  mask = slots.size() - 1;
  // Slots move by their stored hash, without reading the texts again; they are known to be
  // distinct, so no comparison is needed.
  for (const Slot& s : old) {
    if (s.group == 0) continue;
    size_t i = s.hash & mask;
    while (slots[i].group != 0) i = (i + 1) & mask;
    slots[i] = s;
  }
}

namespace {

// The keyword index of a language whose lists are read: every blank-separated text of the
// buckets the look-up reads (lower-cased ones when the language ignores case), the first list
// that holds it winning, as the search of the lists in order finds it.
void BuildKeywordIndex(qmLangSyntax::qmWordfile& lang) {
  auto index = std::make_shared<qmLangSyntax::KeywordIndex>();
  const int last = std::min(lang.listCount + 4, qmLangSyntax::kColorGroups - 1);
  // Groups are visited in rising order, and Add keeps the first one, so a word in both "/C1" and
  // "/C3" belongs to "/C1".
  for (int g = 5; g <= last; ++g) {
    const auto& buckets = lang.caseSensitive ? lang.groups[g].buckets : lang.groups[g].lowerBuckets;
    // Prefix lines are looked for in the unchanged buckets, whether or not the language ignores
    // case.
    if (lang.groups[g].buckets.count(L'*')) index->prefixes = true;
    for (const auto& bucket : buckets) {
      const wchar_t* s = bucket.second.c_str();  // a list of prefixes starts with NUL: nothing
      const size_t n = std::wcslen(s);
      for (size_t i = 0; i < n;) {
        if (s[i] == L' ') {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < n && s[j] != L' ') ++j;
        index->Add(bucket.first, std::wstring(s + i, j - i), g);
        i = j;
      }
    }
  }
  lang.keywordIndex = std::move(index);
}

// Runs when the next language line or the end of the file shows that the language is complete;
// comment strings and keywords may be set by any line before that.
void FinishLanguage(qmLangSyntax::qmWordfile& lang) {
  ComputeCommentChars(lang);
  BuildKeywordIndex(lang);
}

}  // namespace

// Returns the line's length: 0 is an empty line, -1 the end. Callers must tell the two apart, or
// the first empty line would stop the reading. line needs kLineMax + 1 elements.
long long qmLangSyntax::ReadLine(const char* text, size_t size, wchar_t* line, long long& offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= size || text[offset] == 0) {
    line[0] = 0;
    return -1;
  }
  size_t pos = static_cast<size_t>(offset);
  size_t n = 0;
  // A line longer than kLineMax is split: offset stays behind the last character taken, and the
  // next call returns the rest as a line of its own.
  while (pos < size && n < kLineMax) {
    const char c = text[pos];
    if (c == 0 || c == '\n' || c == '\r') break;
    // Each byte becomes one character with a value from 0 to 255; nothing is decoded. Without the
    // unsigned cast, bytes from 128 up could turn negative.
    line[n++] = static_cast<wchar_t>(static_cast<unsigned char>(c));
    ++pos;
  }
  line[n] = 0;
  // CR LF counts as one line end, so it does not produce an extra empty line; a lone CR or LF ends
  // a line as well.
  if (pos < size && text[pos] == '\r') {
    ++pos;
    if (pos < size && text[pos] == '\n') ++pos;
  } else if (pos < size && text[pos] == '\n') {
    ++pos;
  }
  offset = static_cast<long long>(pos);
  return static_cast<long long>(n);
}

void qmLangSyntax::ParseCommentChars(const wchar_t* list, bool* table) {
  bool negate = false;
  const wchar_t* p = list;
  auto mark = [&](wchar_t c) { table[static_cast<unsigned>(c) & 0xFF] = !negate; };
  while (*p && *p != L']') {
    // From a "~" to the end of the list, characters are cleared in the table instead of set.
    // Entries that the list does not name keep their values, so the table must be filled
    // beforehand.
    if (*p == L'~') {
      negate = true;
      ++p;
      continue;
    }
    wchar_t x = *p++;
    // "^" takes the next character literally, so "^]" names the bracket without ending the list.
    if (x == L'^') {
      if (!*p) break;
      x = *p++;
    }
    if (*p == L'-') {
      ++p;
      wchar_t y = *p;
      const bool last = y == 0 || y == L']';
      if (y == L'^' && p[1]) y = *++p;
      if (*p) ++p;
      for (unsigned c = static_cast<unsigned>(x); c < static_cast<unsigned>(y) && c < 256; ++c) mark(static_cast<wchar_t>(c));
      if (last) break;
      continue;
    }
    mark(x);
  }
}

void qmLangSyntax::ParseValidColumns(const wchar_t* list, int32_t* ranges) {
  const wchar_t* p = list;
  auto number = [&p]() {
    long long v = 0;
    while (*p >= L'0' && *p <= L'9') {
      v = std::min<long long>(v * 10 + (*p - L'0'), INT32_MAX);
      ++p;
    }
    return static_cast<int32_t>(v);
  };
  // Up to five ranges are stored as pairs, so ranges needs ten elements: "1-6,8" gives 1, 6, 8, 8.
  // Characters other than digits merely separate, and a "-" with no digit behind it leaves a
  // single column.
  for (int r = 0; r < 5 && *p && *p != L']';) {
    if (*p < L'0' || *p > L'9') {
      ++p;
      continue;
    }
    const int32_t first = number();
    int32_t last = first;
    if (*p == L'-' && p[1] >= L'0' && p[1] <= L'9') {
      ++p;
      last = number();
    }
    ranges[2 * r] = first;
    ranges[2 * r + 1] = last;
    ++r;
  }
}

// Follows the names from the outermost group inward and creates a group where one is missing. The
// result points into a vector and is valid only until that vector grows, so use it at once and do
// not keep it.
qmFunctionGroup* qmLangSyntax::GetCurrentGroup(const std::vector<wxString>& path,
                                               std::vector<qmFunctionGroup>& groups) {
  std::vector<qmFunctionGroup>* list = &groups;
  if (path.empty()) {
    if (list->empty()) list->emplace_back();
    return &list->front();
  }
  for (size_t level = 0; level < path.size(); ++level) {
    auto it = std::find_if(list->begin(), list->end(), [&](const qmFunctionGroup& g) { return g.name == path[level]; });
    // The new group has no name yet; the "TGBegin" branch of ProcessFunctionGroupLine fills it in.
    if (it == list->end()) {
      list->emplace_back();
      return &list->back();
    }
    if (level + 1 == path.size()) return &*it;
    if (it->subgroups.empty()) {
      it->subgroups.emplace_back();
      return &it->subgroups.back();
    }
    list = &it->subgroups;
  }
  return nullptr;
}

bool qmLangSyntax::ProcessFunctionGroupLine(std::vector<qmFunctionGroup>& groups, const wchar_t* line,
                                            std::vector<wxString>& openNames) {
  static const wchar_t* const keys[6] = {L"TGBegin", L"TGEnd", L"TGFindStr = ", L"TGFindBStart = ",
                                         L"TGFindBEnd = ", L"TGExcludes = "};
  int key = -1;
  for (int k = 0; k < 6 && key < 0; ++k)
    if (std::wcsstr(line, keys[k])) key = k;
  if (key < 0) return false;
  // The count runs from the line start, although a slash precedes the key. A leftover character of
  // the key does no harm, since Quoted skips to the first quote. Without a quoted text the value
  // stays empty.
  const size_t skip = std::min(std::wcslen(keys[key]), std::wcslen(line));
  std::wstring value;
  Quoted(Trim(line + skip).c_str(), value);
  if (key == 1) {
    if (!openNames.empty()) openNames.pop_back();
    return true;
  }
  if (key == 0) {
    // The name is pushed first because GetCurrentGroup looks up the whole path. A name already
    // present at that level reopens its group instead of adding another.
    openNames.push_back(value);
    if (qmFunctionGroup* g = GetCurrentGroup(openNames, groups)) g->name = value;
    return true;
  }
  if (openNames.empty()) return true;  // outside every group
  qmFunctionGroup* g = GetCurrentGroup(openNames, groups);
  if (!g) return true;
  switch (key) {
    // "TGFindStr" starts a new expression, and the block start and end that follow attach to the
    // latest one. Without an expression before them they are ignored.
    case 2: {
      qmFunctionGroupRegex r;
      r.findString = value;
      g->regexes.push_back(r);
      break;
    }
    case 3:
      if (!g->regexes.empty()) g->regexes.back().blockStart = value;
      break;
    case 4:
      if (!g->regexes.empty()) g->regexes.back().blockEnd = value;
      break;
    default: {
      size_t pos = 0;
      while (pos < value.size()) {
        size_t end = value.find(L' ', pos);
        if (end == std::wstring::npos) end = value.size();
        if (end > pos) g->excludes.push_back(value.substr(pos, end - pos));
        pos = end + 1;
      }
    }
  }
  return true;
}

bool qmLangSyntax::LoadWordFile(Table& table, const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  std::vector<char> bytes;
  long long modifiedNs = 0;
  {
    wxFile file;
    wxLogNull quiet;
    if (!file.Open(path, wxFile::read)) return false;
    const wxFileOffset length = file.Length();
    if (length <= 0) return false;
    // Taken from the open file, so the time belongs to the file whose bytes are read, even if the
    // path is replaced meanwhile.
    modifiedNs = FileModifiedNs(file.fd());
    const size_t want = std::min<size_t>(static_cast<size_t>(length), kFileReadMax);
    try {
      bytes.resize(want + 1);
    } catch (const std::exception& e) {
      SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
      return false;
    }
    const ssize_t got = file.Read(bytes.data(), want);
    if (got <= 0) return false;
    // A read may return less than asked for, so the buffer is cut to what arrived, plus the NUL
    // that ReadWordFile expects at the end.
    bytes.resize(static_cast<size_t>(got) + 1);
    bytes[static_cast<size_t>(got)] = 0;
  }
  return ReadWordFile(table, path, bytes, modifiedNs);
}

bool qmLangSyntax::LoadWordFile(Table& table, const FileBytes& file) {
  if (file.path.empty() || file.size == 0) return false;
  // The bytes that a read of the file would give: at most kFileReadMax of them, a NUL after.
  std::vector<char> bytes;
  const size_t want = std::min(file.size, kFileReadMax);
  try {
    bytes.reserve(want + 1);
    bytes.assign(file.data, file.data + want);
    bytes.push_back(0);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    return false;
  }
  return ReadWordFile(table, file.path, bytes, file.modifiedNs);
}

// Appends the languages of one file to the table. A file without a language line adds nothing and
// still returns true. On failure, languages already appended stay in the table.
bool qmLangSyntax::ReadWordFile(Table& table, const wxString& path, const std::vector<char>& bytes,
                                long long modifiedNs) {
  // The last byte is the NUL that both loaders append; bytes must not be empty, or this would wrap
  // around.
  const size_t size = bytes.size() - 1;

  const std::wstring widePath = path.ToStdWstring();
  std::vector<wchar_t> line(kLineMax + 1);
  std::vector<wxString> openNames;  // open "TGBegin" groups of this file
  int htmlCount = 0;
  bool opened = false;
  int currentList = 0;   // keyword list of the last "/C" line, 0 none
  int currentGroup = 0;  // colour group of the last group line
  long long offset = 0;
  try {
    while (static_cast<size_t>(offset) < kLastLineStart) {
      const long long lineStart = offset;
      const long long len = ReadLine(bytes.data(), size, line.data(), offset);
      if (len < 0) break;
      if (len == 0) continue;
      const wchar_t* text = line.data();
      if (text[0] == L'/' && text[1] == L'L' && text[2] >= L'1' && text[2] <= L'9') {
        // The previous language must be finished before the table grows, while it is still the
        // last entry. References into wfInfo do not survive the growth either.
        if (opened) FinishLanguage(table.wfInfo.back());
        table.wfInfo.emplace_back();
        // Grows together with wfInfo, as both are indexed by the language number.
        table.syntaxLangType.push_back(0);
        qmWordfile& lang = table.wfInfo.back();
        if (!ClearWordfileInfo(lang)) return false;
        lang.path = widePath;
        lang.sizeRead = static_cast<long long>(size);
        lang.modifiedNs = modifiedNs;
        // ReadLine has already moved on, so this is the position after the language line.
        lang.sectionStart = offset;
        ReadLanguageLine(table, lang, text, htmlCount);
        opened = true;
        currentList = 0;
        currentGroup = 0;
      } else if (!opened) {
        continue;
      } else if (text[0] != L'/' || text[1] == L'/') {
        if (currentList == 0) continue;
        const std::wstring entry = Trim(text);
        if (!entry.empty())
          AddKeywordLine(table.wfInfo.back(), table.syntaxLangType.back(), table.wfInfo.back().groups[currentGroup],
                         currentList, entry);
        continue;
      }
      // The language line itself also gets here, so keys written on it, such as "File Extensions =
      // ", are read as well.
      qmWordfile& lang = table.wfInfo.back();
      if (ProcessFunctionGroupLine(lang.functionGroups, text, openNames)) continue;
      int list = 0;
      const wchar_t* rest = nullptr;
      std::wstring name;
      const int group = GroupTag(text, list, rest, &name);
      if (group >= 0) {
        if (list > 0) {
          currentList = list;
          lang.listCount = std::max(lang.listCount, list);
          lang.groups[group].name = !name.empty() ? name : GetDefaultColorName(group).ToStdWstring();
        }
        currentGroup = group;
        // The start of the group line itself, unlike sectionStart, which lies behind its line.
        lang.groups[group].lineOffset = lineStart;
        ReadColorKeys(lang.groups[group], group, rest);
      }
      ReadKeys(lang, text);
    }
    // No further language line follows the last language, so it is finished here.
    if (opened) FinishLanguage(table.wfInfo.back());
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    return false;
  }
  return true;
}
