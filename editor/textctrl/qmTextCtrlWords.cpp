// Word and character access: the case type of a string, the word rule of the control, the
// keyword at a position, and the characters around the caret.
#include <algorithm>
#include <cwctype>

#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

namespace {

// Gives 0 when no cased letter occurs, 1 for lower case only, 2 for upper case only and 3 for a
// mix. Other characters do not count, so "A1" gives 2. A length of -1 reads up to the terminating
// 0; a null string gives 0.
template <typename C, typename Lower, typename Upper>
int qmWordsStringType(const C* s, int length, Lower isLower, Upper isUpper) {
  if (!s || length == 0 || length < -1) return 0;
  bool lower = false, upper = false, mixed = false;
  for (int i = 0; length == -1 ? s[i] != 0 : i < length; ++i) {
    if (isLower(s[i])) {
      if (upper) return 3;
      lower = true;
    } else if (isUpper(s[i])) {
      upper = true;
      if (lower) mixed = true;
    }
  }
  return mixed ? 3 : lower ? 1 : upper ? 2 : 0;
}

bool qmWordsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool qmWordsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// wcschr also finds the terminating 0 of the list, so without the first test a 0 would pass for a
// delimiter.
bool qmWordsIn(const wchar_t* list, wchar_t c) { return c != 0 && list && std::wcschr(list, c); }

// Which characters belong to a word, by language and scan direction.
struct qmWordRule {
  enum Kind { kHtmlList, kHtml, kLatexList, kLatex, kList, kPlain } kind = kPlain;
  const wchar_t* list = nullptr;

  bool Back(wchar_t c) const {
    if (c == 0) return false;
    switch (kind) {
      // The '<' stays in the word even when the list holds it, so a tag keeps its opening bracket.
      case kHtmlList: return !qmWordsIn(list, c) || c == L'<';
      case kHtml: return qmWordsLetter(c) || std::wcschr(L"#$./<\\_", c);
      case kLatexList: return !qmWordsIn(list, c) || c == L'\\';
      case kLatex: return qmWordsLetter(c) || std::wcschr(L"#.\\_", c);
      case kList: return !qmWordsIn(list, c);
      case kPlain: return qmWordsLetter(c) || std::wcschr(L"#$.\\_", c);
    }
    return false;
  }
  bool Forward(wchar_t c) const {
    // Without this test a 0 would extend the word in every kind: qmWordsIn denies it, and wcschr
    // matches it against its own terminator.
    if (c == 0) return false;
    switch (kind) {
      case kHtmlList:
      case kLatexList:
      case kList: return !qmWordsIn(list, c) && c != L'\r' && c != L'\n';
      case kHtml: return qmWordsLetter(c) || qmWordsDigit(c) || std::wcschr(L"#$./\\_>", c);
      case kLatex: return qmWordsLetter(c) || qmWordsDigit(c) || std::wcschr(L"#._", c);
      case kPlain: return qmWordsLetter(c) || qmWordsDigit(c) || std::wcschr(L"#$.\\_", c);
    }
    return false;
  }
  bool Html() const { return kind == kHtmlList || kind == kHtml; }
  bool Latex() const { return kind == kLatexList || kind == kLatex; }
};

// Backward scan from `from`: the word's start and the non-word character met (0 at the text start).
long long qmWordsScanBack(const qmWordRule& rule, const wchar_t* text, long long from, wchar_t& stopChar) {
  // With the plain rule, "foo(bar" scanned from 6 passes r, a and b, stops at 3 with '(' in
  // stopChar and returns 4.
  long long k = from;
  if (rule.Html() && k >= 0 && (text[k] == L'=' || text[k] == L'>')) --k;
  while (k >= 0 && rule.Back(text[k])) --k;
  stopChar = k >= 0 ? text[k] : 0;
  return k + 1;
}

// Forward scan from one after `wordStart` up to the limit (the character at the limit is tested).
long long qmWordsScanForward(const qmWordRule& rule, const wchar_t* text, long long wordStart, long long limit) {
  // The first character is taken untested, so the result, one past the word, is at least wordStart
  // + 1.
  long long i = wordStart + 1;
  // The second character of a markup or LaTeX word is passed untested too, such as the '/' of
  // "</b>" when the list holds it.
  if ((rule.Html() || rule.Latex()) && i < limit) ++i;
  while (i <= limit && rule.Forward(text[i])) {
    // A '<' opens the next tag and stays out, while a '>' is taken in and ends the word: without a
    // list, "<b>x" scanned from 0 gives 3.
    if (rule.Html() && text[i] == L'<') break;
    ++i;
    if (rule.Html() && text[i - 1] == L'>') break;
  }
  return i;
}

}  // namespace

int GetStringType(const char* s, int length) {
  return qmWordsStringType(s, length, [](char c) { return std::islower(static_cast<signed char>(c)) != 0; },
                           [](char c) { return std::isupper(static_cast<signed char>(c)) != 0; });
}

int GetStringTypeU(const wchar_t* s, int length) {
  return qmWordsStringType(s, length, [](wchar_t c) { return std::iswlower(c) != 0; },
                           [](wchar_t c) { return std::iswupper(c) != 0; });
}

// Goes by fixed ranges and not by the locale: A to Z, and 192 to 222 unless asciiOnly is set. A
// capital above 222 gives false.
bool IsUpperCase(wchar_t c, bool asciiOnly) {
  return (c >= 65 && c <= 90) || (!asciiOnly && c >= 192 && c <= 222);
}

// A 0 does not end the search, so all n characters must be readable.
const wchar_t* findWideChar(const wchar_t* s, wchar_t c, size_t n) {
  if (!s) return nullptr;
  for (size_t i = 0; i < n; ++i)
    if (s[i] == c) return s + i;
  return nullptr;
}

// With `find`, start and end go in as the character to scan from and the last one to test, and
// come back as the word's start and the position after it. Without it they are the first and last
// character of a match, stay unchanged, and the result says whether the match is a whole word.
// Type -1 uses the plain rule; another invalid type fails.
bool qmTextCtrlCore::CheckWordDelimiters(long long type, const wchar_t* lineText, bool find, long long& start,
                                         long long& end) {
  const qmWordFileStore& store = qmWordFiles();
  const bool valid = store.IsSyntaxFileType(type);
  if (type != -1 && !valid) return false;
  qmWordRule rule;
  rule.list = valid ? store.GetDelimiters(type) : nullptr;
  if (valid && store.IsInHTMLFamily(type))
    rule.kind = rule.list ? qmWordRule::kHtmlList : qmWordRule::kHtml;
  else if (valid && store.IsLaTex(type))
    rule.kind = rule.list ? qmWordRule::kLatexList : qmWordRule::kLatex;
  else
    rule.kind = rule.list ? qmWordRule::kList : qmWordRule::kPlain;

  if (find) {
    long long wordStart;
    wchar_t stopChar = 0;
    // The sign is tested first, so a start of -1 never indexes the text; the word then begins at
    // 0, or after the white space.
    if (start < 0 || std::iswspace(lineText[start]))
      wordStart = start < 0 ? 0 : start + 1;
    else
      wordStart = qmWordsScanBack(rule, lineText, start, stopChar);
    const long long wordEnd = qmWordsScanForward(rule, lineText, wordStart, end);
    start = std::min(wordStart, wordEnd);
    end = wordEnd;
    // After a '.' or '>' the word counts only in the HTML family. start and end are already set by
    // then, even when the result is false.
    if ((stopChar == L'.' || stopChar == L'>') && valid) return store.IsInHTMLFamily(type);
    return true;
  }
  long long wordStart = start, wordEnd = end + 1;
  wchar_t stopChar = 0;
  // An edge is checked only where the match has a letter or digit there. For "cat" in "concat" the
  // scan from 3 runs back to 0, so it is no whole word.
  if (std::iswalnum(lineText[start])) wordStart = qmWordsScanBack(rule, lineText, start, stopChar);
  // The limit lets just the character after the match be tested, so lineText[end + 1] must be
  // readable: a word character there gives end + 2 and the match fails.
  if (std::iswalnum(lineText[end])) wordEnd = qmWordsScanForward(rule, lineText, end, end + 1);
  return wordStart == start && wordEnd == end + 1;
}

long long qmTextCtrlCore::GetExactWord(long long type, long long& pos, std::wstring& out, bool toLineEnd,
                                       bool onlyIfCaseDiffers) const {
  out.clear();
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(type)) return 0;
  qmLineTextAccessConst access(lineData);
  const wchar_t* text = lineData.text.data();
  const long long line = LineNumber(pos);
  const long long lineStart = OffsetOfLine(line, true);
  // Starts at the character before pos, so a position right behind a word still finds it; at the
  // line start it takes the first character.
  long long start = std::max<long long>(pos - lineStart - 1, 0);
  long long end = toLineEnd ? LineLength(line, true) : pos - lineStart;
  if (!CheckWordDelimiters(type, text + lineStart, true, start, end) || end <= start) return 0;

  // A word inside a comment or string is no keyword.
  long long first = line;
  while (first > 0 && lineData.lines[static_cast<size_t>(first)].terminatorBefore == 0) --first;
  const LS& ls = lineData.Syntax(static_cast<size_t>(first));
  qmCommentStruct cs;
  store.PreLoadCommentStruct(type, cs);
  // The depths are copied after PreLoadCommentStruct, which zeroes both counters.
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  long long flags = ls.flags;
  // Inside a markup tag, as a tag's or an attribute's name, a word is code.
  if (IsBlockCommentOn(text + lineStart, &cs, end, ls.blockComment, &flags, nullptr, type, tabStops) != 0 ||
      (flags & ~static_cast<long long>(qmSyntax::kInTag)) != 0)
    return 0;

  const wchar_t* hit = store.WordMatchandReturn(text + lineStart + start, end - start, type);
  // A keyword may begin with a character that is also a delimiter, such as '#'. The second try
  // takes in the character before the word, and start moves with it so that the length and pos
  // below include it.
  if (!hit && start > 0) {
    hit = store.WordMatchandReturn(text + lineStart + start - 1, end - start + 1, type);
    if (hit) --start;
  }
  if (!hit) return 0;
  const long long length = end - start;
  out.assign(hit, static_cast<size_t>(std::min<long long>(length, static_cast<long long>(std::wcslen(hit)))));
  if (onlyIfCaseDiffers) {
    // For "IF" with the keyword "if", out is "if" and pos moves to the I. Text already spelled
    // like the keyword gives 0 and leaves pos alone.
    if (std::equal(out.begin(), out.end(), text + lineStart + start)) {
      out.clear();
      return 0;
    }
    pos = lineStart + start;
  }
  return length;
}

long long qmTextCtrlCore::GetLineStartChars(long long lineDelta, wchar_t* dst, long long dstSize) const {
  if (!dst || dstSize <= 1) {
    if (dst && dstSize == 1) dst[0] = 0;
    return 0;
  }
  qmLineTextAccessConst access(lineData);
  const long long line = std::clamp<long long>(actCaret().line + lineDelta, 0, lineCount - 1);
  const wchar_t* text = lineData.text.data();
  long long i = OffsetOfLine(line, true);
  // For the last line this reads entry lineCount, so the table must keep one entry behind the last
  // line.
  const long long limit = lineData.lines[static_cast<size_t>(line + 1)].start;
  while (i < limit && (text[i] == L' ' || text[i] == L'\t')) ++i;
  long long n = 0;
  while (i < limit && text[i] != 0 && n < dstSize - 1) dst[n++] = text[i++];
  dst[n] = 0;
  return n;
}

// offset is relative to the caret and drops by one for each white space passed, so the character
// returned is at caret + offset - 1. With "a", two blanks and the caret at 3, offset goes from 0
// to -2 and 'a' is at 0. The search stays on the line and gives 0 at its start.
wchar_t qmTextCtrlCore::GetPrevChar(long long& offset) const {
  qmLineTextAccessConst access(lineData);
  const long long p = actCaret().pos + offset;
  if (p <= 0 || p > textLength) return 0;
  const long long lineStart = OffsetOfLine(LineNumber(p), true);
  const wchar_t* text = lineData.text.data();
  for (long long i = p - 1; i >= lineStart; --i) {
    if (!std::iswspace(text[i])) return text[i];
    --offset;
  }
  return 0;
}

// Here the character returned is at caret + offset itself: two blanks and a 'b' from the caret on
// give offset 2. When 0 comes back after a scan, offset has moved to the limit.
wchar_t qmTextCtrlCore::GetNextChar(long long& offset) const {
  qmLineTextAccessConst access(lineData);
  const long long p = actCaret().pos + offset;
  if (p < 0) return 0;
  const long long limit = lineData.lines[static_cast<size_t>(std::min(LineNumber(p) + 1, lineCount))].start;
  const wchar_t* text = lineData.text.data();
  for (long long i = p; i < limit; ++i) {
    if (!std::iswspace(text[i])) return text[i];
    ++offset;
  }
  return 0;
}
