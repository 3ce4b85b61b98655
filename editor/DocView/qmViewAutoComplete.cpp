/*
 * Builds the list of completions for the word at the caret and puts the chosen one in that word's
 * place. Collect finds the word, then runs candidates from the language keywords, the file type's
 * word file and the document text before the caret past one record of words seen, which drops
 * repeats across the sources. What remains goes into a priority and a normal list, sorted apart
 * and then joined. AutoCompleteReplaceWord looks the word up again at the caret instead of keeping
 * anything from Collect.
 */
#include "qmViewAutoComplete.h"

#include <cwctype>
#include <exception>
#include <fstream>
#include <iterator>

#include <wx/filename.h>

#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmConfig.h"
#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"
#include "qmViewCore.h"

// Shared by all instances. A std::map does not move its elements when others are inserted, so the
// pointers GetAutoCompleteFileData returns outlast later additions.
std::map<wxString, std::wstring> qmViewAutoComplete::fileData;

namespace {

// The comparison of candidates ignoring case: A-Z and the Latin-1 capitals but the
// multiplication sign.
bool AutoCompleteSameStart(const wchar_t* word, const std::wstring& lowerPrefix) {
  // Reads as many characters of `word` as the prefix has, without a length to check against: the
  // caller must rule out shorter candidates first. The prefix must already be folded, as only the
  // candidate's side is folded here.
  for (size_t k = 0; k < lowerPrefix.size(); ++k)
    if (FoldChar(uint32_t(word[k]), false) != uint32_t(lowerPrefix[k])) return false;
  return true;
}

// Tokens of at most 1024 characters between separators; a longer run goes on as a new token
// after one skipped character.
template <typename Fn>
void AutoCompleteTokens(const std::wstring& text, bool (*separator)(wchar_t), Fn take) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && separator(text[i])) ++i;
    size_t j = i;
    while (j < n && !separator(text[j]) && j - i < 1024) ++j;
    // The token is a pointer into `text` with no zero after it, so `take` has to go by the length.
    if (j > i) take(text.data() + i, static_cast<long long>(j - i));
    // A run of 1500 letters gives a token of 1024, skips the letter at 1024 and goes on at 1025
    // with a token of 475. At a separator nothing is skipped here, the next round passes over it.
    i = (j < n && !separator(text[j])) ? j + 1 : j;
  }
}

bool AutoCompleteKeywordSeparator(wchar_t c) { return c == L' ' || c == 0; }
// Only line ends separate here, so an entry of the word file may contain spaces. The two
// characters of a CR LF pair give no empty entry between them, as runs of separators are passed
// over whole.
bool AutoCompleteLineSeparator(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

qmAutoCompleteSettings qmAutoCompleteSettings::FromConfig() {
  qmAutoCompleteSettings s;
  // Without a configuration the defaults of the struct stand.
  if (const qmConfig* config = qmConfig::Instance()) {
    s.on = config->autoCompleteOn;
    s.minLength = config->autoCompleteMinLen;
    s.caseSensitive = config->autoCompleteCaseSensitive;
    s.prioritySort = config->autoCompletePrioritySort;
    s.caretChar = static_cast<wchar_t>(config->frCaretChar);
  }
  return s;
}

// Tells whether the word was seen before and records it if not. `seen` holds the words with a
// space around each, so a search for " get " does not hit "getName". A word of unfit length gives
// false without being recorded; AddWord refuses the same lengths, so it is not offered either.
bool qmViewAutoComplete::FoundWord(std::wstring& seen, const wchar_t* word, long long length) {
  if (length < 1 || length > kMaxWord) return false;
  std::wstring key = L" ";
  key.append(word, size_t(length));
  key += L' ';
  if (seen.empty()) seen = L" ";
  if (seen.find(key) != std::wstring::npos) return true;
  try {
    if (seen.capacity() - seen.size() < size_t(length) + 3) seen.reserve(seen.size() + 20000);
    // The key goes in without its leading space, since `seen` already ends in one: " foo " and
    // "bar" make " foo bar ".
    seen.append(key, 1, std::wstring::npos);
  } catch (const std::exception& e) {
    // A word that could not be recorded still counts as new, so the cost is a possible repeat in
    // the list.
    SimpleLogger(__FILE__, __LINE__, true)("auto-complete: %s", e.what());
  }
  return false;
}

bool qmViewAutoComplete::AddWord(wxArrayString& priority, wxArrayString& normal, const wchar_t* word, long long length,
                                 const wchar_t* prefix, long long prefixLength, bool prioritySort) {
  if (length < 1 || length > kMaxWord) return false;
  const wxString w(word, size_t(length));
  // The prefix is compared with its case here, unlike in AutoCompleteSameStart: for "get",
  // "getName" goes to the priority list and "GetSize" to the normal one. The length test comes
  // first so that no more than the candidate is read.
  if (prioritySort && length >= prefixLength && std::wstring(word, size_t(prefixLength)) == std::wstring(prefix, size_t(prefixLength)))
    priority.Add(w);
  else
    normal.Add(w);
  return true;
}

bool qmViewAutoComplete::AddWords(wxArrayString& priority, wxArrayString& normal, bool caseSensitive,
                                  wxArrayString& list) {
  auto sensitive = [](const wxString& a, const wxString& b) { return a.Cmp(b); };
  auto insensitive = [](const wxString& a, const wxString& b) { return a.CmpNoCase(b); };
  for (wxArrayString* a : {&priority, &normal}) {
    std::vector<wxString> v(a->begin(), a->end());
    // Being stable, the sort leaves words that compare equal, such as "Foo" and "foo" when case is
    // ignored, in the order they were added.
    std::stable_sort(v.begin(), v.end(), [&](const wxString& x, const wxString& y) {
      return (caseSensitive ? sensitive(x, y) : insensitive(x, y)) < 0;
    });
    for (const wxString& s : v) list.Add(s);
  }
  return !list.IsEmpty();
}

bool qmViewAutoComplete::IsWordChar(wchar_t c, const wxString& delimiters, bool html) const {
  // Comes before the delimiters, so in HTML these two belong to a word even when listed as
  // delimiters.
  if (html && (c == L'/' || c == L'<')) return true;
  if (c == L'\r' || c == L'\n') return false;
  if (!delimiters.IsEmpty()) return c != L'{' && c != L'}' && delimiters.Find(c) == wxNOT_FOUND;
  return c == L'_' || c >= 128 || (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Takes the word on both sides of the caret and returns its length, 0 for none; `start` is set
// only when there is one. With a line starting at 100 that reads "foo getNa(" and the caret at
// 109, the scan goes back from offset 9 to 4 and gives start 104 and length 5.
long long qmViewAutoComplete::GetAutoCompleteWord(std::vector<wchar_t>& word, long long& start) {
  word.clear();
  const unsigned pane = core.ActivePane();
  qmViewPaneCtrl* c = core.Ctrl(pane);
  if (!c) return 0;
  const long long caret = c->GetCurPos(0);
  const long long line = c->LineFromChar(caret);
  const long long lineStart = c->LineIndex(line);
  // The last line has no next line to end at, so the end of the text serves.
  const long long lineEnd = line < c->LastLineNumber() ? c->LineIndex(line + 1) : c->GetTextLength();
  std::vector<wchar_t> text;
  c->GetTextRange(text, lineStart, lineEnd);
  const wxString delimiters = sources.Delimiters();
  const bool html = sources.IsHtml();
  const long long n = static_cast<long long>(text.size());
  const long long off = std::clamp(caret - lineStart, 0LL, n);
  long long a = off, b = off;
  while (b < n && IsWordChar(text[size_t(b)], delimiters, html)) ++b;
  while (a > 0 && IsWordChar(text[size_t(a - 1)], delimiters, html)) --a;
  if (b == a) return 0;
  try {
    word.assign(text.begin() + a, text.begin() + b);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("auto-complete: %s", e.what());
    return 0;
  }
  start = lineStart + a;
  return b - a;
}

const std::wstring* qmViewAutoComplete::GetAutoCompleteFileData(const wxString& path) {
  if (path.IsEmpty()) return nullptr;
  const auto cached = fileData.find(path);
  if (cached != fileData.end()) return &cached->second;
  if (!wxFileName::FileExists(path)) return nullptr;
  std::vector<char> bytes;
  try {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in) return nullptr;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("auto-complete file: %s", e.what());
    return nullptr;
  }
  // Missing, unreadable and empty files return before an entry is made, so they are looked for
  // again at the next call.
  if (bytes.empty()) return nullptr;
  std::wstring& entry = fileData[path];
  std::vector<wchar_t> text;
  long long consumed = 0, produced = 0;
  if (!ToUnicode(qmENCODING_UTF8, bytes, text, consumed, produced, nullptr)) return nullptr;
  entry.assign(text.begin(), text.end());
  while (!entry.empty() && entry.back() == 0) entry.pop_back();
  return &entry;
}

bool qmViewAutoComplete::GetAutoCompleteSearchData(std::vector<wchar_t>& found, const wchar_t* prefix,
                                                   long long prefixLength, wchar_t caretChar) {
  // An early return leaves a lone zero, which reads as an empty list.
  found.assign(1, 0);
  qmDocumentCore* doc = core.Document();
  if (!doc || !host.UpdateFile()) return false;
  // The legacy expression: the prefix's characters taken literally, then one or more word
  // characters.
  std::wstring pattern;
  for (long long k = 0; k < prefixLength; ++k) {
    const wchar_t c = prefix[k];
    if (c == L'$') {
      pattern += caretChar;
      pattern += L'$';
      continue;
    }
    // With `^` as the caret character, the prefix "ab$" becomes "^a^b^$"; the characters tested
    // here go in bare.
    if (c != L't' && c != L'T' && c != L'p' && c != L'P' && c != L'{' && c != L'}') pattern += caretChar;
    pattern += c;
  }
  pattern += sources.Delimiters().Find(L'$') != wxNOT_FOUND ? L"[A-Z$#_'0-9]++" : L"[A-Z$#_'0-9^-]++";
  FINDSTRUCT fs;
  fs.AllocateExpressions();
  EvaluateExpression(pattern.c_str(), false, true, fs.findExp, FINDSTRUCT::kNodeCount, false, uint32_t(caretChar));
  fs.findExpCount = FINDSTRUCT::kNodeCount;
  fs.regexType = 2;
  fs.flags = qmFindFlag(qmFindBit::Regex) | qmFindFlag(qmFindBit::WholeWord);
  fs.SetFindString(pattern);
  fs.SetEncoding(doc->GetEncoding());
  const unsigned pane = core.ActivePane();
  const long long caret = core.Data(pane).caretPos;
  // Only the last kDocumentReach positions before the caret are scanned, which bounds the work in
  // a large file.
  const long long from = std::max(0LL, caret - kDocumentReach);
  std::vector<wchar_t> out(size_t(kDocumentBuffer), 0);
  doc->GetWorkingFile().ScanDown(from, caret, -1, out.data(), kDocumentBuffer, -1, -1, {}, false, 0, false, fs,
                                 nullptr, nullptr);
  found.swap(out);
  // The buffer starts out all zero, so a zero in front means that nothing was found.
  return found[0] != 0;
}

bool qmViewAutoComplete::Collect(wchar_t ch, bool force, const qmAutoCompleteSettings& settings, wxArrayString& list) {
  list.Clear();
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  qmDocumentCore* doc = core.Document();
  // These states refuse completion even when `force` is set; `force` overrides only the on switch
  // and the minimum length.
  if (d.hexMode || core.IsSelectionActiveOnPane(pane, 0) || (doc && doc->IsReadOnly()) || d.numCarets >= 2 ||
      sources.Blocked())
    return false;
  if (std::iswspace(static_cast<wint_t>(ch)) || (!force && !settings.on)) return false;
  std::vector<wchar_t> word;
  long long start = 0;
  const long long n = GetAutoCompleteWord(word, start);
  if (n < 1) return false;
  if (!force && n < settings.minLength) return false;

  std::wstring lower(word.begin(), word.end());
  for (wchar_t& c : lower) c = static_cast<wchar_t>(FoldChar(uint32_t(c), false));
  std::wstring seen;
  // Records the typed word itself first, so that it is not offered as its own completion.
  FoundWord(seen, word.data(), n);
  wxArrayString priority, normal;
  auto offer = [&](const wchar_t* w, long long len) {
    // The length test must stay in front: AutoCompleteSameStart reads `n` characters of the
    // candidate.
    if (len < n || !AutoCompleteSameStart(w, lower)) return;
    if (FoundWord(seen, w, len)) return;
    AddWord(priority, normal, w, len, word.data(), n, settings.prioritySort);
  };
  // Keywords of the language at the caret.
  AutoCompleteTokens(sources.Keywords(core.Char2FilePosOnPane(pane, start), word[0]), AutoCompleteKeywordSeparator,
                     offer);
  // The file type's auto-complete file, line by line.
  if (const std::wstring* data = GetAutoCompleteFileData(sources.AutoCompleteFile()))
    AutoCompleteTokens(*data, AutoCompleteLineSeparator, offer);
  // The document's words before the caret.
  std::vector<wchar_t> found;
  if (GetAutoCompleteSearchData(found, word.data(), n, settings.caretChar)) {
    // Each word ends in a zero and an empty word ends the list: "getA", 0, "getB", 0, 0 gives
    // words at 0 and 5 and stops at 10. The prefix is not tested again, since the pattern searched
    // for begins with it.
    for (size_t i = 0; i < found.size() && found[i] != 0;) {
      size_t j = i;
      while (j < found.size() && found[j] != 0) ++j;
      if (!FoundWord(seen, found.data() + i, static_cast<long long>(j - i)))
        AddWord(priority, normal, found.data() + i, static_cast<long long>(j - i), word.data(), n,
                settings.prioritySort);
      i = j + 1;
    }
  }
  return AddWords(priority, normal, settings.caseSensitive, list);
}

bool qmViewAutoComplete::AutoCompleteReplaceWord(const wxString& chosen) {
  if (chosen.IsEmpty()) return true;
  std::vector<wchar_t> word;
  long long start = 0;
  const long long n = GetAutoCompleteWord(word, start);
  const unsigned pane = core.ActivePane();
  // Both ends are turned from pane characters into file positions before the text changes. The
  // range covers the part of the word after the caret too, so choosing "getName" with the caret
  // inside "getNa" leaves no "Na" behind.
  const long long from = core.Char2FilePosOnPane(pane, start);
  const long long to = core.Char2FilePosOnPane(pane, start + n);
  const std::wstring text = chosen.ToStdWstring();
  core.ReplaceSelectOnPane(pane, text.c_str(), static_cast<long long>(text.size()), false, false, false, from, to,
                           false, 0, false);
  return true;
}
