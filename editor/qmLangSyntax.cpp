// The language table: the type table, loading a folder of word files, the per-language
// queries and the text control's view of the table.
#include "qmLangSyntax.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <mutex>

#include "SimpleLogger.h"
#include "qmLineSyntax.h"
#include "Theme.h"
#include "ThemeLibrary.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmFolderFiles.h"
#include "textctrl/qmWordFileStore.h"

namespace {

// Each of these lists is a run of quoted strings that NextQuoted takes apart. In the brace lists
// the position matters: GetConfigNextBrace walks the open and the close list in step, so the n-th
// entry of one belongs to the n-th entry of the other, as "(" and ")" both stand second here.
constexpr const wchar_t* kBraceOpen = L"\"{\" \"(\" \"[\"";
constexpr const wchar_t* kBraceClose = L"\"}\" \")\" \"]\"";
constexpr const wchar_t* kRoundOpen = L"\"(\" \"[\"";
constexpr const wchar_t* kRoundClose = L"\")\" \"]\"";
constexpr const wchar_t* kAngleOpen = L"\"{\" \"(\" \"[\" \"<\"";
constexpr const wchar_t* kAngleClose = L"\"}\" \")\" \"]\" \">\"";
constexpr const wchar_t* kCurly = L"\"{\"";
constexpr const wchar_t* kCurlyClose = L"\"}\"";
// The Basic lists are used for folds and indents, where GetConfigNextIndent reads one list at a
// time, so their entries need not line up: "Select Case" is third here and "End Select" fifth
// below. "Else" and "ElseIf" stand in both lists because they end one block and begin the next.
constexpr const wchar_t* kBasicOpen = L"\"If\" \"For\" \"Select Case\" \"Else\" \"ElseIf\" \"Do While\"";
constexpr const wchar_t* kBasicClose = L"\"End If\" \"Next\" \"Else\" \"ElseIf\" \"End Select\" \"Loop\"";

}  // namespace

// Type, marker, HTML family, multi-line strings off by default, open/close braces, folds,
// indents.
const qmLangTypeInfo qmLangSyntax::langTypes[kTypes] = {
    {nullptr, false, false, kBraceOpen, kBraceClose, L"", L"", L"", L""},                        // 0
    {"C_LANG", false, false, kBraceOpen, kBraceClose, kCurly, kCurlyClose, kCurly, kCurlyClose},  // 1
    {"COBOL_LANG", false, true, kRoundOpen, kRoundClose, L"", L"", L"", L""},                    // 2
    {"FORTRAN_LANG", false, true, kRoundOpen, kRoundClose, L"", L"", L"", L""},                  // 3
    {"PASCAL_LANG", false, true, kBraceOpen, kBraceClose, L"", L"", L"", L""},                   // 4
    {"PERL_LANG", false, true, kBraceOpen, kBraceClose, kCurly, kCurlyClose, kCurly, kCurlyClose},  // 5
    {"PLB_LANG", false, false, L"", L"", L"", L"", L"", L""},                                    // 6
    {"VB_LANG", false, false, kRoundOpen, kRoundClose, kBasicOpen, kBasicClose, kBasicOpen, kBasicClose},  // 7
    {"VBSCRIPT_LANG", false, false, L"\"(\" \"[\" \"<\"", L"\")\" \"]\" \">\"", kBasicOpen, kBasicClose,
     kBasicOpen, kBasicClose},  // 8
    {"ASP_LANG", true, false, kAngleOpen, kAngleClose, kBasicOpen, kBasicClose, kBasicOpen, kBasicClose},  // 9
    {"CSHARP_LANG", false, false, kBraceOpen, kBraceClose, L"\"{\" \"#region\"", L"\"}\" \"#endregion\"", kCurly,
     kCurlyClose},                                                                               // 10
    {"CSS_LANG", false, true, kBraceOpen, kBraceClose, L"", L"", L"", L""},                      // 11
    {"LATEX_LANG", false, false, kBraceOpen, kBraceClose, L"", L"", L"", L""},                   // 12
    {"HTML_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},           // 13
    {"HTML1_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},          // 14
    {"HTML2_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},          // 15
    {"HTML3_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},          // 16
    {"HTML4_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},          // 17
    {"JAVA_LANG", false, false, kBraceOpen, kBraceClose, kCurly, kCurlyClose, kCurly, kCurlyClose},  // 18
    {"JSCRIPT_LANG", true, false, kAngleOpen, kAngleClose, kCurly, kCurlyClose, L"\"{\" \"else\"",
     L"\"}\" \"else\""},                                                                         // 19
    {"ECMA_LANG", false, true, L"", L"", L"", L"", L"", L""},                                    // 20
    {"PHP_LANG", true, true, kBraceOpen, kBraceClose, kCurly, kCurlyClose, kCurly, kCurlyClose},  // 21
    {"PYTHON_LANG", false, false, kBraceOpen, kBraceClose, L"", L"", L"", L""},                  // 22
    {"XML_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\" \"/>\"", L"", L""},     // 23
    {"XSL_LANG", true, true, kAngleOpen, kAngleClose, L"\"<\"", L"\"</\"", L"", L""},            // 24
    {"MATLAB_LANG", false, true, kRoundOpen, kRoundClose, L"", L"", L"", L""},                   // 25
    {"MASM_LANG", false, false, L"", L"", L"", L"", L"", L""},                                   // 26
    {"AASM_LANG", false, false, L"", L"", L"", L"", L"", L""},                                   // 27
    {"NASM_LANG", false, false, L"", L"", L"", L"", L"", L""},                                   // 28
    {"PUREBASIC_LANG", false, false, L"", L"", L"", L"", L"", L""},                              // 29
    {"SQL_LANG", false, false, L"", L"", L"", L"", L"", L""},                                    // 30
    {"USER_LANG", false, false, L"", L"", L"", L"", L"", L""},                                   // 31
};

// The live table. The position of a record is the language number used throughout, and
// syntaxLangType runs parallel to it. Text pointers handed out by the queries point into these
// records, so they do not outlive the next swap of the table.
std::vector<qmLangSyntax::qmWordfile> qmLangSyntax::wfInfo;
uint32_t qmLangSyntax::numLanguages = 0;
std::vector<int32_t> qmLangSyntax::syntaxLangType;
// Leads from a type back to a language index. All entries are written out because a shorter
// initialiser would fill the rest with 0, which is a valid language index, while -1 means that no
// language has the type.
int32_t qmLangSyntax::lang2FileType[kTypes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
uint32_t qmLangSyntax::multiLangSyntax[kTypes] = {};
bool qmLangSyntax::cfgDisableMLString = false;
korThemes::Color qmLangSyntax::windowColour(255, 255, 255);

namespace {

// A function-local static is built on first use, so a caller that runs during static
// initialisation still finds a constructed object. The hook and lock accessors below work the same
// way.
qmLangSyntax::ErrorReporter& Reporter() {
  static qmLangSyntax::ErrorReporter reporter;
  return reporter;
}

std::function<void()>& BeforeSwap() {
  static std::function<void()> hook;
  return hook;
}

// The workers that joined the reload: each with its stop-and-wait before the swap and its
// release after it. Workers join and leave from any thread.
struct SwapHookEntry {
  int id;
  std::function<void()> before, after;
};
std::mutex& SwapHookLock() {
  static std::mutex lock;
  return lock;
}
std::vector<SwapHookEntry>& SwapHooks() {
  static std::vector<SwapHookEntry> hooks;
  return hooks;
}

// The common range check of the queries: an index that is not valid becomes null, and each caller
// then returns its own fallback. The pointer leads into the live vector and must not be kept
// across a swap.
const qmLangSyntax::qmWordfile* Lang(long long lang) {
  return qmLangSyntax::Valid(lang) ? &qmLangSyntax::wfInfo[static_cast<size_t>(lang)] : nullptr;
}

const wchar_t* NullIfEmpty(const wchar_t* s) { return s && *s ? s : nullptr; }
// Together with the overload above this lets TextOrNull take members that are character arrays as
// well as members that are std::wstring; the type of the member picks the overload.
const wchar_t* NullIfEmpty(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

// A text field of a language, null for an invalid index or an empty text.
template <typename Field>
const wchar_t* TextOrNull(long long lang, Field field) {
  const qmLangSyntax::qmWordfile* l = Lang(lang);
  return l ? NullIfEmpty(l->*field) : nullptr;
}

korThemes::Color ColorOf(unsigned char r, unsigned char g, unsigned char b) { return korThemes::Color(r, g, b); }

// Copies the next quoted string of `p` (at most 127 characters) to `out`; false when the list
// has no further quoted string. An unclosed string runs to the end of the list.
bool NextQuoted(const wchar_t*& p, wchar_t* out) {
  // When no quote is left, `p` becomes null and the function returns false. Callers must stop at
  // that point, since a further call would search from a null pointer.
  p = std::wcschr(p, L'"');
  if (!p) return false;
  ++p;
  size_t n = 0;
  while (*p && *p != L'"') {
    // Characters past the limit are still consumed, so the next call starts at the right place.
    // With the closing zero the caller's buffer has to hold 128 characters.
    if (n < 127) out[n++] = *p;
    ++p;
  }
  out[n] = 0;
  if (*p == L'"') ++p;
  return true;
}

// The next non-empty quoted string.
bool NextNonEmptyQuoted(const wchar_t*& p, wchar_t* out) {
  // Skips entries written as two quotes with nothing between them: a list of an empty entry
  // followed by "(" yields "(" on the first call. A false result leaves `p` null, as in
  // NextQuoted.
  while (NextQuoted(p, out))
    if (out[0]) return true;
  return false;
}

void Lower(wchar_t* s) { kor::ToLower(s, static_cast<int>(std::wcslen(s))); }

// The text control reads the table through its word-file store interface.
class LangSyntaxStore final : public qmWordFileStore {
 public:
  long long NumLanguages() const override { return qmLangSyntax::numLanguages; }
  long long GetSyntaxLangType(long long lang) const override { return qmLangSyntax::GetSyntaxLangType(lang); }
  long long LangOfType(long long type) const override {
    // Type 0, the entry of langTypes without a marker, is answered with -1 just like a type out of
    // range, whatever lang2FileType holds for it.
    return type >= 1 && type < qmLangSyntax::kTypes ? qmLangSyntax::lang2FileType[type] : -1;
  }
  bool MultiLangSyntax(long long type) const override {
    return type >= 0 && type < qmLangSyntax::kTypes && qmLangSyntax::multiLangSyntax[type] != 0;
  }
  bool PreLoadCommentStruct(long long lang, qmCommentStruct& cs) const override {
    return qmLangSyntax::PreLoadCommentStruct(lang, cs);
  }
  bool NestComments(long long lang) const override { return qmLangSyntax::NestComments(lang); }
  bool MultiLineStringEnabled(long long lang) const override { return qmLangSyntax::MultiLineStringEnabled(lang); }
  bool IsInHTMLFamily(long long lang) const override { return qmLangSyntax::IsInHTMLFamily(lang); }
  bool IsLaTex(long long lang) const override { return qmLangSyntax::IsLaTex(lang); }
  const wchar_t* GetDelimiters(long long lang) const override { return qmLangSyntax::GetDelimiters(lang); }
  const wchar_t* GetMarkerStartChars(long long lang) const override {
    return qmLangSyntax::GetMarkerStartChars(lang);
  }
  const wchar_t* GetMarkerStopChars(long long lang) const override { return qmLangSyntax::GetMarkerStopChars(lang); }
  bool ColorQuotes(int k, long long lang) const override { return qmLangSyntax::ColorQuotes(k, lang); }
  long long QuoteColors(int k, long long lang) const override { return qmLangSyntax::QuoteColors(k, lang); }
  korThemes::Color GetFgColor(const korThemes::Theme* theme, long long lang, long long group) const override {
    return qmLangSyntax::GetFgColor(theme, lang, group);
  }
  korThemes::Color GetBgColor(const korThemes::Theme* theme, long long lang, long long group) const override {
    return qmLangSyntax::GetBgColor(theme, lang, group);
  }
  unsigned GetFontStyle(const korThemes::Theme* theme, long long lang, long long group) const override {
    return qmLangSyntax::GetFontStyle(theme, lang, group);
  }
  bool WordMatch(const korThemes::Theme* theme, const wchar_t* word, long long length, long long lang,
                 korThemes::Color* fg, korThemes::Color* bg, unsigned* style) const override {
    return qmLangSyntax::WordMatch(theme, word, length, lang, fg, bg, style);
  }
  const wchar_t* WordMatchandReturn(const wchar_t* word, long long length, long long lang) const override {
    return qmLangSyntax::WordMatchandReturn(word, length, lang);
  }
  bool IsCaseSensitive(long long lang) const override { return qmLangSyntax::IsCaseSensitive(lang); }
  bool GetConfigNextBrace(long long lang, int n, wchar_t* open, wchar_t* close) const override {
    return qmLangSyntax::GetConfigNextBrace(lang, n, open, close);
  }
  bool GetConfigNextIndent(long long lang, int n, wchar_t* out, bool open, int kind) const override {
    return qmLangSyntax::GetConfigNextIndent(lang, n, out, open, kind);
  }
  const wchar_t* GetOpenCmntFoldString(long long lang) const override {
    return qmLangSyntax::GetOpenCmntFoldString(lang);
  }
  const wchar_t* GetCloseCmntFoldString(long long lang) const override {
    return qmLangSyntax::GetCloseCmntFoldString(lang);
  }
  long long WordMatchStyle(const wchar_t* word, long long length, long long lang) const override {
    return qmLangSyntax::WordMatchStyle(word, length, lang);
  }
  long long GetStyleIndex(long long lang, long long group) const override {
    return qmLangSyntax::GetStyleIndex(lang, group);
  }
  void CfgUpdate() override { qmLangSyntax::CfgUpdate(); }
};

// The object has no data of its own and forwards to the static functions, so one instance serves
// every caller and the pointer given out in ClassInit stays good across table swaps.
LangSyntaxStore store;

}  // namespace

qmLangSyntax::qmWordfile::qmWordfile() {
  // The flags are filled by a loop because an array initialiser of a single `true` would set only
  // the first element and leave the others false.
  std::fill(std::begin(preceding), std::end(preceding), true);
  std::fill(std::begin(precedingAlt), std::end(precedingAlt), true);
}

qmLangSyntax::Table::Table() {
  // A fresh table has to say "no language" for every type. Zero cannot stand for that, since it is
  // the index of the first language.
  std::fill(std::begin(lang2FileType), std::end(lang2FileType), -1);
  std::fill(std::begin(multiLangSyntax), std::end(multiLangSyntax), 0u);
}

void qmLangSyntax::ClassInit() {
  // The setting is read before the store is handed over, so the text control does not see the
  // table with the built-in default of cfgDisableMLString.
  CfgUpdate();
  qmSetWordFiles(&store);
}

qmWordFileStore& qmLangSyntax::Store() { return store; }

void qmLangSyntax::CfgUpdate() {
  // Without a configuration object the last value stays. Records that are already loaded keep
  // their own mlsDisabled; the new value reaches records cleared after this call and the fallback
  // for invalid languages in MultiLineStringEnabled.
  if (qmConfig* config = qmConfig::Instance()) cfgDisableMLString = config->disableMLString;
}

// Brings a record to the state a language starts from: built-in defaults, the current multi-line
// string setting and the default colours. Copying names can run out of memory; that is logged and
// answered with false, and the record may then be only partly reset.
bool qmLangSyntax::ClearWordfileInfo(qmWordfile& record) {
  try {
    record = qmWordfile();
    record.mlsDisabled = cfgDisableMLString ? 1 : 0;
    for (int g = 0; g < kColorGroups; ++g) {
      qmColorGroup& group = record.groups[g];
      group.fg = GetDefaultColor(g);
      group.bg = windowColour;
      // Only the five fixed groups, 0 to 4, get a name here. The word list groups from 5 on keep
      // an empty one.
      if (g < 5) group.name = GetDefaultColorName(g).ToStdWstring();
    }
    return true;
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    return false;
  }
}

void qmLangSyntax::SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }
void qmLangSyntax::SetBeforeSwapHook(std::function<void()> hook) { BeforeSwap() = std::move(hook); }

int qmLangSyntax::AddSwapHooks(std::function<void()> before, std::function<void()> after) {
  // The counter is guarded by the same lock as the list, which is taken before it is raised. Ids
  // start at 1, so 0 is never handed out, and an id is not reused after its hooks are removed.
  static int lastId = 0;
  std::lock_guard<std::mutex> guard(SwapHookLock());
  SwapHooks().push_back({++lastId, std::move(before), std::move(after)});
  return lastId;
}

void qmLangSyntax::RemoveSwapHooks(int id) {
  std::lock_guard<std::mutex> guard(SwapHookLock());
  auto& hooks = SwapHooks();
  // An id that is not in the list removes nothing, so a worker may leave twice without harm to the
  // others.
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const SwapHookEntry& e) { return e.id == id; }),
              hooks.end());
}

namespace {

// Puts `table` in place of the live table (the old one ends up in `table`).
void SwapIn(qmLangSyntax::Table& table) {
  // This single hook runs before those of the joined workers and has no counterpart after the
  // swap.
  if (BeforeSwap()) BeforeSwap()();
  // Called without the list's lock: a hook waits for its worker, which may be leaving.
  std::vector<SwapHookEntry> joined;
  {
    std::lock_guard<std::mutex> guard(SwapHookLock());
    // The copy settles who takes part in this swap. A worker that leaves while it runs still gets
    // both of its calls, and one that joins meanwhile gets neither, so before and after stay
    // paired.
    joined = SwapHooks();
  }
  for (const SwapHookEntry& e : joined)
    if (e.before) e.before();
  // The release sits in a destructor so that the workers are let go on every way out, also when
  // filling the theme library below throws; otherwise they would stay stopped. It is declared
  // after `joined` and so is destroyed before the list it refers to.
  struct AfterSwap {
    const std::vector<SwapHookEntry>& hooks;
    ~AfterSwap() {
      for (const SwapHookEntry& e : hooks)
        if (e.after) e.after();
    }
  } release{joined};
  // Swapping the vectors exchanges their storage without copying a record. The old records live on
  // in `table` until the caller drops it, which is after the after-hooks have run.
  std::swap(qmLangSyntax::wfInfo, table.wfInfo);
  std::swap(qmLangSyntax::syntaxLangType, table.syntaxLangType);
  for (int t = 0; t < qmLangSyntax::kTypes; ++t) {
    std::swap(qmLangSyntax::lang2FileType[t], table.lang2FileType[t]);
    std::swap(qmLangSyntax::multiLangSyntax[t], table.multiLangSyntax[t]);
  }
  // numLanguages is derived from the vector and must be set after the swap, as loops such as the
  // one in LangToFileType use it as the bound for wfInfo.
  qmLangSyntax::numLanguages = static_cast<uint32_t>(qmLangSyntax::wfInfo.size());
  // The theme library keeps the names in the same order as the table. A name that cannot be
  // converted adds an empty string instead of being left out, because a missing entry would shift
  // every later name to the wrong language.
  if (korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr()) {
    library->languageNames.clear();
    for (const qmLangSyntax::qmWordfile& lang : qmLangSyntax::wfInfo) {
      const wxString name(lang.name);
      const wxScopedCharBuffer utf8 = name.utf8_str();
      library->languageNames.emplace_back(utf8.data() ? std::string(utf8.data(), utf8.length()) : std::string());
    }
  }
}

}  // namespace

bool qmLangSyntax::ResetSyntaxHighlighting() {
  // A default table has no records and -1 for every type, so swapping it in unloads all languages.
  // The old ones are freed when `empty` goes out of scope.
  Table empty;
  SwapIn(empty);
  return true;
}

void qmLangSyntax::LoadWordFiles(const wxString& directory) { LoadWordFiles(directory, {}); }

void qmLangSyntax::LoadWordFiles(const wxString& directory, const std::vector<FileBytes>& unplaced) {
  // Everything is read into a local table, and the live one keeps answering queries until SwapIn
  // at the end. If the folder is empty or cannot be listed, the swap still takes place and leaves
  // no languages loaded.
  Table table;
  wxArrayString files;
  if (!directory.empty() && qmListFolderFiles(directory, "qmw", files)) {
    // The files not under their names yet join the listing, named and ordered as it would
    // list them; a name that the folder holds already is read from the folder.
    std::vector<FileBytes> known;
    for (const FileBytes& file : unplaced) {
      FileBytes listed = file;
      // Only the part of the path after the last slash counts, so a file held elsewhere is treated
      // as if it already lay in the folder. As each accepted path is added to `files`, a second
      // unplaced file of the same name is dropped by the test that follows.
      listed.path = qmFolderFilePath(directory, file.path.AfterLast('/'));
      if (files.Index(listed.path) != wxNOT_FOUND) continue;
      files.Add(listed.path);
      known.push_back(std::move(listed));
    }
    if (!known.empty()) {
      // The sort compares UTF-8 bytes, so capitals come before small letters: "Z.qmw" is read
      // before "a.qmw". The order matters because it is the order in which the files are read.
      // Without added files the listing keeps the order it came in.
      std::vector<std::string> paths;
      for (const wxString& path : files) paths.push_back(path.utf8_string());
      std::sort(paths.begin(), paths.end());
      files.clear();
      for (const std::string& path : paths) files.Add(wxString::FromUTF8(path));
    }
    // Most files hold one language: room for one a file spares the table copying
    // every language read so far each time it grows.
    table.wfInfo.reserve(files.size());
    for (const wxString& path : files) {
      // A file that is still unplaced is read from the bytes passed in, matched by its full listed
      // path; every other file is read from disk.
      const auto it = std::find_if(known.begin(), known.end(), [&](const FileBytes& f) { return f.path == path; });
      const bool ok = it != known.end() ? LoadWordFile(table, *it) : LoadWordFile(table, path);
      // A failure is reported, or logged when no reporter is set, and the loop goes on with the
      // next file. A file that loads but yields no language counts as a failure only as long as
      // the table is still empty.
      if (!ok || table.wfInfo.empty()) {
        const wxString message = _("Error loading word file: ") + path;
        if (Reporter())
          Reporter()(message);
        else
          SimpleLogger(__FILE__, __LINE__, true) << message.utf8_string() << std::endl;
      }
    }
  }
  for (qmWordfile& lang : table.wfInfo) {
    // blockLen holds the lengths in the order open, alternate open, close, alternate close. A
    // close string without an open one can end nothing, so its length is cleared: lengths 0, 2, 2,
    // 2 become 0, 2, 0, 2. The texts themselves stay. This happens before the swap, so readers see
    // the final values.
    if (lang.blockLen[0] == 0) lang.blockLen[2] = 0;
    if (lang.blockLen[1] == 0) lang.blockLen[3] = 0;
  }
  SwapIn(table);
}

bool qmLangSyntax::LoadWordFile(const wxString& path) {
  // Adds one file to what is loaded already. The live table is copied first and the file is read
  // into the copy, so queries are not answered from a half-read state. This copies every record,
  // which the folder load avoids by filling one table.
  Table table;
  table.wfInfo = wfInfo;
  table.syntaxLangType = syntaxLangType;
  std::copy(std::begin(lang2FileType), std::end(lang2FileType), table.lang2FileType);
  std::copy(std::begin(multiLangSyntax), std::end(multiLangSyntax), table.multiLangSyntax);
  const bool ok = LoadWordFile(table, path);
  // The swap is made whether or not the file loaded, so the hooks run in either case; the result
  // tells the caller how the reading went.
  SwapIn(table);
  return ok;
}

// ---- Queries ----

bool qmLangSyntax::IsCaseSensitive(long long lang) {
  const qmWordfile* l = Lang(lang);
  // An unknown language counts as case-sensitive. Code that needs a real language therefore has to
  // test Valid as well, as LookUpAnyCase does.
  return l ? l->caseSensitive : true;
}

bool qmLangSyntax::IsInHTMLFamily(long long lang) { return Valid(lang) && TypeInHTMLFamily(GetSyntaxLangType(lang)); }

bool qmLangSyntax::IsHTML(long long lang) {
  const long long t = GetSyntaxLangType(lang);
  // Narrower than IsInHTMLFamily: types 13 to 17 are the five HTML entries of langTypes, while the
  // family column there also marks types such as 21 and 23.
  return Valid(lang) && t >= 13 && t <= 17;
}

bool qmLangSyntax::IsLaTex(long long lang) { return Valid(lang) && GetSyntaxLangType(lang) == 12; }

long long qmLangSyntax::GetSyntaxLangType(long long lang) {
  // The fallback 0 is a real entry of langTypes, so the result can index that table without a
  // further test. It does not tell an invalid language from one of type 0.
  return Valid(lang) ? syntaxLangType[static_cast<size_t>(lang)] : 0;
}

wxString qmLangSyntax::GetLanguageName(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l ? wxString(l->name) : wxString();
}

wxString qmLangSyntax::GetLangFileName(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l ? wxString(l->path) : wxString();
}

long long qmLangSyntax::LangToFileType(const wxString& name) {
  // The result is a language index, not an index into langTypes. The comparison is exact,
  // including case, and if two languages share a name the one loaded first is found.
  if (name.empty()) return -1;
  const std::wstring wanted = name.ToStdWstring();
  for (uint32_t i = 0; i < numLanguages; ++i)
    if (wfInfo[i].name == wanted) return i;
  return -1;
}

const wchar_t* qmLangSyntax::GetCommentString(long long lang) { return TextOrNull(lang, &qmWordfile::lineComment); }

void qmLangSyntax::GetCommentString(long long lang, const wchar_t** open, long long* openLen, const wchar_t** close,
                                    long long* closeLen, const wchar_t** openAlt, long long* openAltLen,
                                    const wchar_t** closeAlt, long long* closeAltLen) {
  // Any of the eight pointers may be null when the caller does not want that value. The wanted
  // ones are cleared first, so an invalid language yields null texts and zero lengths.
  const wchar_t** texts[4] = {open, close, openAlt, closeAlt};
  long long* lengths[4] = {openLen, closeLen, openAltLen, closeAltLen};
  for (int i = 0; i < 4; ++i) {
    if (texts[i]) *texts[i] = nullptr;
    if (lengths[i]) *lengths[i] = 0;
  }
  const qmWordfile* l = Lang(lang);
  if (!l) return;
  const wchar_t* values[4] = {l->blockOn, l->blockOff, l->blockOnAlt, l->blockOffAlt};
  // The indices run 0, 2, 1, 3 because blockLen stores both open lengths before both close
  // lengths, while the arguments go pair by pair. For a valid language the texts are never null,
  // so the absence of a block comment has to be read from the length.
  const int32_t lens[4] = {l->blockLen[0], l->blockLen[2], l->blockLen[1], l->blockLen[3]};
  for (int i = 0; i < 4; ++i) {
    if (texts[i]) *texts[i] = values[i];
    if (lengths[i]) *lengths[i] = lens[i];
  }
}

bool qmLangSyntax::PreLoadCommentStruct(long long lang, qmCommentStruct& cs) {
  const qmWordfile* l = Lang(lang);
  if (!l) return false;
  // These tie the record's buffers to the limits of the control's structure at compile time. The
  // memcpy calls below copy as many bytes as the destination holds, so a larger destination would
  // make them read past the record.
  static_assert(qmCommentStruct::kBlockMax + 1 == sizeof(l->blockOn) / sizeof(wchar_t), "block comment size");
  static_assert(qmCommentStruct::kLineCommentMax + 1 == sizeof(l->lineComment) / sizeof(wchar_t), "line comment");
  // The structure describes a text start outside any comment, so both depths begin at 0. On a
  // false return above, `cs` has not been touched.
  cs.commentDepth = cs.altCommentDepth = 0;
  cs.escapeChar = l->escape;
  cs.literalPrefix = l->literalPrefix;
  const long long type = GetSyntaxLangType(lang);
  // Types 7 and 8 are the Basic languages, where an underscore at the end carries a line on. Every
  // other type gets 0, meaning no such character.
  cs.continuationChar = (type == 7 || type == 8) ? L'_' : 0;
  std::memcpy(cs.lineComment, l->lineComment, sizeof(cs.lineComment));
  std::memcpy(cs.lineCommentAlt, l->lineCommentAlt, sizeof(cs.lineCommentAlt));
  std::memcpy(cs.precedingChars, l->preceding, sizeof(cs.precedingChars));
  std::memcpy(cs.precedingCharsAlt, l->precedingAlt, sizeof(cs.precedingCharsAlt));
  std::memcpy(cs.validColumns, l->validColumns, sizeof(cs.validColumns));
  std::memcpy(cs.validColumnsAlt, l->validColumnsAlt, sizeof(cs.validColumnsAlt));
  std::memcpy(cs.blockOn, l->blockOn, sizeof(cs.blockOn));
  std::memcpy(cs.blockOff, l->blockOff, sizeof(cs.blockOff));
  std::memcpy(cs.blockOnAlt, l->blockOnAlt, sizeof(cs.blockOnAlt));
  std::memcpy(cs.blockOffAlt, l->blockOffAlt, sizeof(cs.blockOffAlt));
  // Open and close lengths are stored apart in the record: 0 and 2 belong to the main pair, 1 and
  // 3 to the alternate pair.
  cs.blockOnLength = l->blockLen[0];
  cs.blockOnAltLength = l->blockLen[1];
  cs.blockOffLength = l->blockLen[2];
  cs.blockOffAltLength = l->blockLen[3];
  cs.quotesEnabled = l->strings != 0;
  cs.quote1 = l->quote1;
  cs.quote2 = l->quote2;
  cs.quotesInTags = qmSyntax::QuotesInTagsOnly(type);
  return true;
}

const wchar_t* qmLangSyntax::GetOpenCmntFoldString(long long lang) { return TextOrNull(lang, &qmWordfile::openCommentFold); }

const wchar_t* qmLangSyntax::GetCloseCmntFoldString(long long lang) { return TextOrNull(lang, &qmWordfile::closeCommentFold); }

const wchar_t* qmLangSyntax::GetDelimiters(long long lang) { return TextOrNull(lang, &qmWordfile::delimiters); }

const wchar_t* qmLangSyntax::GetMarkerStartChars(long long lang) { return TextOrNull(lang, &qmWordfile::markerStart); }

const wchar_t* qmLangSyntax::GetMarkerStopChars(long long lang) { return TextOrNull(lang, &qmWordfile::markerStop); }

const wchar_t* qmLangSyntax::GetFunctionString(int number, long long lang) {
  const qmWordfile* l = Lang(lang);
  // There are six strings, numbered 0 to 5. An unset one comes back as an empty text, not as null
  // as with the TextOrNull queries; null here means an invalid language or number.
  return l && number >= 0 && number <= 5 ? l->functionStrings[number].c_str() : nullptr;
}

const wchar_t* qmLangSyntax::GetMemberFindString(long long type) {
  // Takes a type, not a language. For a type that no language has, lang2FileType holds -1, which
  // TextOrNull turns into null.
  return type >= 0 && type < kTypes ? TextOrNull(lang2FileType[type], &qmWordfile::memberString) : nullptr;
}

const wchar_t* qmLangSyntax::GetVariableFindString(long long type) {
  return type >= 0 && type < kTypes ? TextOrNull(lang2FileType[type], &qmWordfile::variableString) : nullptr;
}

bool qmLangSyntax::GetFunctionGroups(long long lang, std::vector<qmFunctionGroup>& groups) {
  const qmWordfile* l = Lang(lang);
  if (!l) return false;
  // The caller gets its own copy, which stays usable after the table is swapped. On a false return
  // `groups` is left as it was.
  groups = l->functionGroups;
  return true;
}

bool qmLangSyntax::HasFunctionGroups(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && !l->functionGroups.empty();
}

bool qmLangSyntax::SpellOnTheFlyEnabled(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && l->spell;
}

bool qmLangSyntax::MultiLineStringEnabled(long long lang) {
  const qmWordfile* l = Lang(lang);
  // A loaded language answers from its own flag, an invalid index from the global setting.
  return l ? l->mlsDisabled == 0 : !cfgDisableMLString;
}

bool qmLangSyntax::NestComments(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && l->nest;
}

bool qmLangSyntax::KeywordsExcluded(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && l->groupsExcluded;
}

bool qmLangSyntax::ExcludeKeywords(long long lang, long long group) {
  const qmWordfile* l = Lang(lang);
  // Groups 0 to 4 are fixed and the word lists follow, so a language with 3 lists has groups 0 to
  // 7. The test against kColorGroups keeps the index inside the array whatever listCount says.
  return l && l->groupsExcluded && group >= 0 && group < l->listCount + 5 && group < kColorGroups &&
         l->groups[group].excluded;
}

bool qmLangSyntax::ColorQuotes(int number, long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && number >= 0 && number <= 1 && l->colorQuotes[number];
}

long long qmLangSyntax::QuoteColors(int number, long long lang) {
  const qmWordfile* l = Lang(lang);
  return l && number >= 0 && number <= 1 ? l->quoteGroups[number] : 0;
}

const wchar_t* qmLangSyntax::GetBlacklistChars(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l ? l->commentChars : nullptr;
}

long long qmLangSyntax::GetBlackListCharCount(long long lang) {
  const qmWordfile* l = Lang(lang);
  return l ? l->commentCharCount : 0;
}

const wchar_t* qmLangSyntax::GetWordStringArray(long long lang, long long group, wchar_t ch, bool lowerCase) {
  const qmWordfile* l = Lang(lang);
  // Only word lists have buckets: with 3 lists, groups 5, 6 and 7 pass this test.
  if (!l || group < 5 || group >= l->listCount + 5 || group >= kColorGroups) return nullptr;
  const qmColorGroup& g = l->groups[group];
  // Lower-cased buckets are used only for a case-insensitive language. In a case-sensitive one the
  // request for lower case is ignored and the words come as written.
  const auto& buckets = lowerCase && !l->caseSensitive ? g.lowerBuckets : g.buckets;
  // find() is used so that a missing character adds no empty bucket. The result is read as a C
  // string and so ends at the first NUL; the prefix bucket under '*' begins with one and therefore
  // looks empty to such readers.
  auto it = buckets.find(ch);
  return it == buckets.end() ? nullptr : it->second.c_str();
}

bool qmLangSyntax::GetConfigNextBrace(long long lang, int n, wchar_t* open, wchar_t* close) {
  const qmWordfile* l = Lang(lang);
  const wchar_t* openList = langTypes[0].openBraces;
  const wchar_t* closeList = langTypes[0].closeBraces;
  if (l) {
    // The language's own braces count only when both lists are set, because half a pair would be
    // matched against the wrong partner. Otherwise the defaults of its type apply, and those of
    // type 0 for an invalid language.
    if (!l->openBraces.empty() && !l->closeBraces.empty()) {
      openList = l->openBraces.c_str();
      closeList = l->closeBraces.c_str();
    } else {
      const long long type = GetSyntaxLangType(lang);
      openList = langTypes[type].openBraces;
      closeList = langTypes[type].closeBraces;
    }
  }
  open[0] = close[0] = 0;
  // Both lists advance one entry a round. For n = 1 with the default lists, round 0 reads "{" and
  // "}", round 1 reads "(" and ")" and returns them. If the close list runs out first, the result
  // is false. After a false return the buffers may still hold the last strings read, so only the
  // return value counts.
  for (int pair = 0; NextNonEmptyQuoted(openList, open); ++pair) {
    if (!NextQuoted(closeList, close)) return false;
    if (pair == n) {
      if (l && !l->caseSensitive) {
        Lower(open);
        Lower(close);
      }
      return true;
    }
  }
  return false;
}

bool qmLangSyntax::GetConfigNextIndent(long long lang, int n, wchar_t* out, bool open, int kind) {
  out[0] = 0;
  const qmWordfile* l = Lang(lang);
  if (!l || kind < 0 || kind > 3) return false;
  const qmLangTypeInfo& defaults = langTypes[GetSyntaxLangType(lang)];
  const wchar_t* list = nullptr;
  switch (kind) {
    case 0:
      // Folds follow the same rule as braces: the language's own lists are taken only if both are
      // present.
      if (!l->openFolds.empty() && !l->closeFolds.empty())
        list = open ? l->openFolds.c_str() : l->closeFolds.c_str();
      else
        list = open ? defaults.openFolds : defaults.closeFolds;
      break;
    case 1:
      // Comment folds have no default per type, so a language lacking either text has none.
      if (l->openCommentFold.empty() || l->closeCommentFold.empty()) return false;
      list = open ? l->openCommentFold.c_str() : l->closeCommentFold.c_str();
      break;
    case 2:
      if (l->ignoreFolds.empty()) return false;
      // There is a single list of ignored folds, so `open` makes no difference for this kind.
      list = l->ignoreFolds.c_str();
      break;
    default:
      // Here one own list is enough, unlike for folds. A language that sets only indents gets an
      // empty unindent list, not the default of its type.
      if (!l->indents.empty() || !l->unindents.empty())
        list = open ? l->indents.c_str() : l->unindents.c_str();
      else
        list = open ? defaults.indents : defaults.unindents;
      break;
  }
  for (int i = 0; NextNonEmptyQuoted(list, out); ++i)
    if (i == n) {
      // Indent strings are lower-cased even for a case-sensitive language, so a caller has to
      // compare them with lower-cased text: entry 0 of the Basic close list arrives as "end if".
      if (kind == 3 || !l->caseSensitive) Lower(out);
      return true;
    }
  // The walk leaves the last entry it read in the buffer, so it is cleared to keep a failed call
  // from looking like a hit.
  out[0] = 0;
  return false;
}

// ---- Colours ----

long long qmLangSyntax::GetTotalSyntaxColorCount(long long lang) {
  const qmWordfile* l = Lang(lang);
  // The value -1 asks for the largest number of groups a language can have; any other invalid
  // index has none.
  return l ? l->listCount + 5 : (lang == -1 ? kColorGroups : 0);
}

korThemes::Color qmLangSyntax::GetDefaultColor(long long group) {
  static const unsigned char rgb[10][3] = {{0, 0, 0},     {0, 128, 128}, {0, 128, 128}, {128, 128, 128},
                                           {255, 0, 0},   {0, 0, 255},   {255, 0, 0},   {255, 128, 0},
                                           {0, 128, 0},   {128, 64, 64}};
  // The table covers the five fixed groups and the first five word lists. Later lists share the
  // blue of the first one, group 5.
  if (group < 0 || group > 9) return ColorOf(0, 0, 255);
  return ColorOf(rgb[group][0], rgb[group][1], rgb[group][2]);
}

wxString qmLangSyntax::GetDefaultColorName(long long group) {
  switch (group) {
    case 0: return _("Normal Text");
    case 1: return _("Comments");
    case 2: return _("Alternate Block Comments");
    case 3: return _("Strings");
    case 4: return _("Numbers");
    // Group 5 is the first word list, so the number shown is the group less 4.
    default: return _("Word List ") + wxString::Format(_("%d"), static_cast<int>(group - 4));
  }
}

namespace {

const qmLangSyntax::qmColorGroup* Group(long long lang, long long group) {
  const qmLangSyntax::qmWordfile* l = Lang(lang);
  if (!l || group < 0 || group >= l->listCount + 5 || group >= qmLangSyntax::kColorGroups) return nullptr;
  return &l->groups[group];
}

}  // namespace

korThemes::Color qmLangSyntax::GetFgColor(const korThemes::Theme* theme, long long lang, long long group) {
  // A theme replaces the colours of the table entirely; the record is consulted only when there is
  // none.
  if (theme) return theme->GetFgColor(static_cast<size_t>(lang), static_cast<size_t>(group));
  const qmColorGroup* g = Group(lang, group);
  return g ? g->fg : ColorOf(0, 0, 0);
}

korThemes::Color qmLangSyntax::GetBgColor(const korThemes::Theme* theme, long long lang, long long group) {
  if (theme) return theme->GetBgColor(static_cast<size_t>(lang), static_cast<size_t>(group));
  const qmColorGroup* g = Group(lang, group);
  if (!g) return ColorOf(255, 255, 255);
  if (!g->autoBack) return g->bg;
  // An automatic background takes that of the normal text, group 0, and white if that one is
  // automatic too. The look-up goes one step only, so group 0 cannot refer to itself without end.
  const qmColorGroup& normal = wfInfo[static_cast<size_t>(lang)].groups[0];
  return normal.autoBack ? ColorOf(255, 255, 255) : normal.bg;
}

unsigned qmLangSyntax::GetFontStyle(const korThemes::Theme* theme, long long lang, long long group) {
  if (theme) {
    const int style = static_cast<int>(theme->GetFontStyle(static_cast<size_t>(lang), static_cast<size_t>(group)));
    // Only the styles 2 and 3 are passed on from a theme; any other value becomes 0. A style from
    // the table is returned as it is stored.
    return style == 2 || style == 3 ? static_cast<unsigned>(style) : 0u;
  }
  const qmColorGroup* g = Group(lang, group);
  return g ? static_cast<unsigned>(g->fontStyle) : 0u;
}

namespace {

// The look-up keys of a word: blank, the first 252 characters, blank; in attribute mode the
// first key is blank, word, "=", blank and the plain key the second. Fixed buffers, no heap.
struct WordKeys {
  // The size follows from the limit of 252 characters: a leading blank, 252 characters, "=", a
  // trailing blank and the closing zero make exactly 256.
  wchar_t key[256];
  wchar_t plain[256];
  size_t keyLen = 0;
  size_t plainLen = 0;
  size_t n = 0;
  bool attribute = false;

  WordKeys(const wchar_t* word, long long length, bool html) {
    n = static_cast<size_t>(std::min<long long>(length, 252));
    // In the HTML family the character after the word is read too, so word[n] must be readable.
    // For "href" followed by "=", key becomes " href= " with length 7 and plain " href " with
    // length 6.
    attribute = html && word[n] == L'=';
    key[0] = plain[0] = L' ';
    std::wmemcpy(key + 1, word, n);
    std::wmemcpy(plain + 1, word, n);
    keyLen = n + 1;
    if (attribute) key[keyLen++] = L'=';
    key[keyLen++] = L' ';
    key[keyLen] = 0;
    plain[n + 1] = L' ';
    plain[n + 2] = 0;
    plainLen = n + 2;
  }
  void Lower() {
    kor::ToLower(key, static_cast<int>(keyLen));
    kor::ToLower(plain, static_cast<int>(plainLen));
  }
};

// The bucket character of a key: its first character after "<" / "</" in the HTML family and
// after a backslash in type 12.
wchar_t BucketChar(const wchar_t* key, bool html, bool latex) {
  // Starts after the key's leading blank. In the HTML family " <td " and " </td " both give 't',
  // so an opening and a closing tag share a bucket. WordMatch works out the same character on its
  // own; the two have to stay in agreement.
  const wchar_t* first = key + 1;
  if (html && first[0] == L'<') first += first[1] == L'/' ? 2 : 1;
  else if (latex && first[0] == L'\\') ++first;
  return first[0];
}

bool SingleBlank(const wchar_t* word, long long length) {
  return length == 1 && std::iswspace(static_cast<wint_t>(word[0]));
}

// The lower-case form of a character when lower-casing changes it, else its upper-case form.
wchar_t OtherCase(wchar_t c) {
  // 'A' gives 'a' and 'a' gives 'A'. A character without case, such as a digit, comes back
  // unchanged, which callers use to skip a second search.
  wchar_t other = c;
  kor::ToLower(&other, 1);
  if (other == c) kor::ToUpper(&other, 1);
  return other;
}

wchar_t FoldChar(wchar_t c) {
  kor::ToLower(&c, 1);
  return c;
}

// Where `key` (already lower-cased) stands in `text` compared after lower-casing `text`.
const wchar_t* FindFolded(const wchar_t* text, const wchar_t* key, size_t keyLen) {
  for (const wchar_t* p = text; *p; ++p) {
    size_t i = 0;
    while (i < keyLen && p[i] && FoldChar(p[i]) == key[i]) ++i;
    if (i == keyLen) return p;
  }
  return nullptr;
}

// The case-insensitive search of a keyword's written form in a case-sensitive language.
bool FindAnyCase(long long lang, const wchar_t* key, size_t keyLen, const wchar_t*& hit,
                 long long& list) {
  // The index is not checked here; LookUpAnyCase has tested it before.
  const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[static_cast<size_t>(lang)];
  wchar_t lowered[256];
  // The copy includes the closing zero. A key has at most 255 characters, so this fits the buffer.
  std::wmemcpy(lowered, key, keyLen + 1);
  kor::ToLower(lowered, static_cast<int>(keyLen));
  const wchar_t c = BucketChar(key, qmLangSyntax::IsInHTMLFamily(lang), qmLangSyntax::IsLaTex(lang));
  const wchar_t other = OtherCase(c);
  if (c > 255 || other > 255) return false;
  // Where the typed key, else the lower-cased one in the lower-cased bucket, stands.
  auto search = [&](int k, wchar_t ch) -> const wchar_t* {
    // k counts the lists from 1, so k + 4 is the group: list 1 is group 5.
    const wchar_t* bucket = qmLangSyntax::GetWordStringArray(lang, k + 4, ch, false);
    if (!bucket) return nullptr;
    // The blanks in the key make this a whole-word search: " for " is found in " for foreach " but
    // not inside "foreach". The exact spelling is preferred over a folded one within a bucket.
    const wchar_t* p = std::wcsstr(bucket, key);
    return p ? p : FindFolded(bucket, lowered, keyLen);
  };
  const wchar_t* otherHit = nullptr;
  long long otherList = -1;
  // A hit in the bucket of the typed first letter wins over one in the other-case bucket, even
  // from a later list. Typed "For", with "for" in list 1 and "FOR" in list 2: the first round
  // remembers "for", the second finds "FOR" under 'F' and returns list index 1.
  for (int k = 1; k <= l.listCount; ++k) {
    if (const wchar_t* p = search(k, c)) {
      // Steps over the leading blank to the word itself. The text does not end after the word: a
      // blank and the rest of the bucket follow, so the caller has to find the end.
      hit = p + 1;
      list = k - 1;
      return true;
    }
    if (otherList < 0 && other != c)
      if (const wchar_t* p = search(k, other)) {
        otherHit = p + 1;
        otherList = k - 1;
      }
  }
  if (otherList < 0) return false;
  hit = otherHit;
  list = otherList;
  return true;
}

bool LookUpAnyCase(const wchar_t* word, long long length, long long lang, const wchar_t*& hit, long long& list) {
  // These look-ups serve case-sensitive languages only; for a case-insensitive one the answer is
  // always false.
  if (!word || !qmLangSyntax::Valid(lang) || !qmLangSyntax::IsCaseSensitive(lang) || length <= 0 ||
      SingleBlank(word, length))
    return false;
  const WordKeys keys(word, length, qmLangSyntax::IsInHTMLFamily(lang));
  if (FindAnyCase(lang, keys.key, keys.keyLen, hit, list)) return true;
  // An attribute is first sought with its "=", then as a plain word.
  return keys.attribute && FindAnyCase(lang, keys.plain, keys.plainLen, hit, list);
}

}  // namespace

bool qmLangSyntax::WordMatch(const korThemes::Theme* theme, const wchar_t* word, long long length, long long lang,
                             korThemes::Color* fg, korThemes::Color* bg, unsigned* style) {
  const qmWordfile* l = Lang(lang);
  if (!word || length <= 0 || !l || SingleBlank(word, length)) return false;
  const int32_t type = syntaxLangType[static_cast<size_t>(lang)];
  const bool html = TypeInHTMLFamily(type);
  // The same limit as in WordKeys, so the index and the search below judge the same characters.
  const size_t n = static_cast<size_t>(std::min<long long>(length, 252));
  const bool attribute = html && word[n] == L'=';
  // The word as the buckets hold it, "=" included in attribute mode: as typed, or lower-cased
  // in a case-insensitive language.
  const size_t typed = n + (attribute ? 1 : 0);
  // Holds at most 253 characters and gets no closing zero, so it is read only by index or with a
  // length.
  wchar_t folded[256];
  const wchar_t* w = word;
  if (!l->caseSensitive) {
    std::wmemcpy(folded, word, typed);
    kor::ToLower(folded, static_cast<int>(typed));
    w = folded;
  }
  // Character i of the key " word[=] " after its leading blank.
  auto at = [&](size_t i) -> wchar_t {
    // Answers as if the key had been built, which spares the copy on the common path. Past the
    // word it gives the trailing blank, so a lone "<" safely looks at the position after it.
    if (i < typed) return w[i];
    return i == typed ? L' ' : L'\0';
  };
  size_t skip = 0;
  if (html && at(0) == L'<') skip = at(1) == L'/' ? 2 : 1;
  else if (type == 12 && at(0) == L'\\') skip = 1;
  // For "</td" in the HTML family skip is 2 and ch is 't', the same bucket as for "<td".
  const wchar_t ch = at(skip);
  if (ch > 255) return false;

  long long group = 0;
  // The index is asked about single words. A text with a blank could match across two neighbouring
  // words of a bucket, and a NUL ends the key early, so both are left to the string search.
  const bool plainText = std::find_if(w, w + n, [](wchar_t c) { return c == L' ' || c == 0; }) == w + n;
  if (l->keywordIndex && plainText) {
    // One probe of the index a key.
    group = l->keywordIndex->Find(ch, w, typed);
    if (group == 0 && attribute) group = l->keywordIndex->Find(ch, w, n);
  } else {
    // A text with blanks or NULs, or no index: the search of every list's bucket.
    WordKeys keys(word, length, html);
    if (!l->caseSensitive) keys.Lower();
    // The second pass, for the key without "=", runs only in attribute mode and only if the first
    // found nothing in any list. Within a pass the lowest list holding the word decides the group.
    for (int pass = 0; pass < (keys.attribute ? 2 : 1) && group == 0; ++pass) {
      const wchar_t* k = pass == 0 ? keys.key : keys.plain;
      for (int list = 1; list <= l->listCount && group == 0; ++list) {
        const wchar_t* bucket = GetWordStringArray(lang, list + 4, ch, !l->caseSensitive);
        if (bucket && std::wcsstr(bucket, k)) group = list + 4;
      }
    }
  }
  // Prefixes are tried only after the whole word has failed, so an exact entry in any list takes
  // precedence. If the index records that there are no prefixes, the loop is spared.
  if (group == 0 && (!l->keywordIndex || l->keywordIndex->prefixes)) {
    // Prefix lists: "\0**\0word\0word\0...\0".
    for (int list = 1; list <= l->listCount && group == 0; ++list) {
      auto it = l->groups[list + 4].buckets.find(L'*');
      if (it == l->groups[list + 4].buckets.end()) continue;
      const std::wstring& b = it->second;
      // The first word starts at position 4, after the NUL, two asterisks and NUL. A shorter
      // bucket, or one with a NUL at that place, has no words to test.
      if (b.size() < 5 || b[2] != L'*' || b[4] == 0) continue;
      for (size_t p = 4; p < b.size() && b[p] != 0 && group == 0;) {
        // Steps from word to word until an empty one: with "foo" and "ab" stored, p goes 4, 8, 11
        // and stops at the NUL there.
        const size_t len = std::wcslen(b.c_str() + p);
        // Testing the length first keeps the comparison inside the word. A prefix may be as long
        // as the word itself, and the "=" of an attribute does not take part.
        if (len <= n && std::wmemcmp(w, b.c_str() + p, len) == 0) group = list + 4;
        p += len + 1;
      }
    }
  }
  bool matched = group != 0;
  // Only the first character is looked at, so "3abc" is coloured as a number as well. A word from
  // a list that starts with a digit keeps the colour of its list, because this comes last.
  if (!matched && w[0] >= L'0' && w[0] <= L'9') {
    group = 4;
    matched = true;
  }
  // With no match group is still 0, so the caller gets the colours of normal text along with
  // false. The early returns above leave the outputs untouched.
  if (fg) *fg = GetFgColor(theme, lang, group);
  if (bg) *bg = GetBgColor(theme, lang, group);
  if (style) *style = GetFontStyle(theme, lang, group);
  return matched;
}

const wchar_t* qmLangSyntax::WordMatchandReturn(const wchar_t* word, long long length, long long lang) {
  const wchar_t* hit = nullptr;
  long long list = -1;
  // The pointer leads into the live bucket, where more words follow the one found.
  return LookUpAnyCase(word, length, lang, hit, list) ? hit : nullptr;
}

long long qmLangSyntax::WordMatchStyle(const wchar_t* word, long long length, long long lang) {
  const wchar_t* hit = nullptr;
  long long list = -1;
  // The result counts the lists from 0, so 0 stands for colour group 5; -1 means not found.
  return LookUpAnyCase(word, length, lang, hit, list) ? list : -1;
}

bool qmLangSyntax::FindWords(long long lang, const wxString& prefix, std::wstring& list) {
  const qmWordfile* l = Lang(lang);
  if (!l) return false;
  try {
    list.clear();
    auto append = [&](int k, wchar_t ch) {
      // The bucket is appended as a C string, so a bucket beginning with a NUL, such as a prefix
      // list, adds nothing.
      if (const wchar_t* bucket = GetWordStringArray(lang, k + 4, ch, false)) list.append(bucket);
    };
    if (!prefix.empty()) {
      // Only the first character of the prefix is used. The list holds every word of the matching
      // buckets, and the caller has to sort out those that do not fit the rest. Words under the
      // typed case come first, from all lists, then those under the other case.
      const wchar_t c = static_cast<wchar_t>(prefix[0].GetValue());
      const wchar_t other = OtherCase(c);
      for (int k = 1; k <= l->listCount; ++k) append(k, c);
      if (other != c)
        for (int k = 1; k <= l->listCount; ++k) append(k, other);
    } else {
      for (int k = 1; k <= l->listCount; ++k)
        for (int ch = 0; ch < 255; ++ch) append(k, static_cast<wchar_t>(ch));
    }
    // A search without a result gives a string of one NUL, while the error path leaves the string
    // empty, so the two can be told apart by size.
    if (list.empty()) list.assign(1, L'\0');
    return true;
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << e.what() << std::endl;
    list.clear();
    return false;
  }
}

wxString qmLangSyntax::GetSyntaxColorName(long long lang, long long group) {
  const qmColorGroup* g = Group(lang, group);
  return g ? wxString(g->name) : wxString();
}

long long qmLangSyntax::GetStyleIndex(long long lang, long long group) {
  const qmColorGroup* g = Group(lang, group);
  // The fixed groups 0 to 4 have no style index and give -1, like an invalid language or group.
  return g && group >= 5 ? g->styleIndex : -1;
}

bool qmLangSyntax::AutoColorBack(long long lang, long long group) {
  const qmColorGroup* g = Group(lang, group);
  // A group that does not exist counts as having no background of its own.
  return g ? g->autoBack : true;
}
