// Test doubles of the text control core: a fixed-width text measurer, a word-file store
// filled with the tests' own language definitions, and a reader of paint records.
#pragma once
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/file.h>
#include <wx/filename.h>

#include <cstdlib>

#include <unistd.h>

#include "QmTest.h"
#include "qmLangSyntax.h"
#include "qmTextCtrlCore.h"
#include "qmTextMeasurer.h"
#include "qmWordFileStore.h"

namespace textctrl_test {

// Runs tokenize_classes.py over the installed standard library with Debian's interpreter (also
// when another python3 comes first in PATH); `mode` is one of its mode arguments, or empty.
inline qmtest::RunResult RunTokenizeClasses(const std::string& mode) {
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  if (!qmtest::HaveProgram(python)) {
    // A missing interpreter comes back as an ordinary result: `err` holds the reason and the other
    // fields keep their defaults, so nothing is run.
    qmtest::RunResult none;
    none.err = "python3 is a test dependency (scripts/packages.txt)";
    return none;
  }
  std::vector<std::string> argv{python, qmtest::SourceDir() + "/editor/textctrl/tests/tokenize_classes.py"};
  if (!mode.empty()) argv.push_back(mode);
  return qmtest::Run(argv);
}

// Text and style are ignored and only the character count matters, so tests can work out pixel
// positions by hand: at the default width 5 characters measure 40, whatever they are, and a tab
// counts as one character.
class FixedMeasurer : public qmTextMeasurer {
 public:
  explicit FixedMeasurer(long long width = 8, long long height = 16) : width_(width), height_(height) {}
  long long TextWidth(const wchar_t*, size_t count, unsigned) const override { return width_ * count; }
  long long Height() const override { return height_; }
  long long AverageWidth() const override { return width_; }
  long long Overhang() const override { return 0; }

 private:
  long long width_, height_;
};

// One language of the fake store.
struct FakeLanguage {
  std::wstring name;
  // A qmSyntax type, which is a different number from the language's index in `langs`. The store's
  // methods take one or the other, so check which before passing a value.
  long long type = 0;
  // Template that PreLoadCommentStruct copies out. The depths, the continuation character and
  // quotesInTags are replaced on the way, so values set for them here do not reach the caller.
  qmCommentStruct cs;
  bool nest = false;
  bool multiLineStrings = false;
  bool html = false;
  std::wstring delimiters;
  std::wstring markerStart, markerStop;
  std::map<std::wstring, long long> words;  // word -> colour group (5 and up)
  std::map<long long, unsigned> styles;     // colour group -> font style
  std::map<long long, long long> styleIndex;  // colour group -> style number
  // When false, brace and fold strings are handed out in lower case. WordMatch still looks words
  // up by exact spelling.
  bool caseSensitive = true;
  std::vector<std::pair<std::wstring, std::wstring>> braces;
  std::vector<std::wstring> openFolds, closeFolds, openCommentFolds, closeCommentFolds, ignoreFolds;
  std::vector<std::wstring> indents, unindents;
};

// `dst` must have room for the string and its terminator; `len` leaves the terminator out, so
// "<!--" gives 4.
inline void SetString(wchar_t* dst, int& len, const wchar_t* s) {
  len = static_cast<int>(wcslen(s));
  wcscpy(dst, s);
}

// Languages, by index: the tests' definitions.
enum FakeLang { kC = 0, kPython, kHtml, kJs, kCss, kVb, kPhp, kVbScript, kAsp, kXml, kFortran, kCount };

// Answers the core's language queries from `langs`, which is public so that a test can adjust a
// definition after construction. The strings returned by pointer belong to those entries, so
// changing an entry can invalidate a pointer obtained earlier.
class FakeWordFiles : public qmWordFileStore {
 public:
  FakeWordFiles() {
    // Sized once before the references below are taken; growing the vector later in the
    // constructor would leave them dangling.
    langs.resize(kCount);
    auto& c = langs[kC];
    c.name = L"C";
    c.type = qmSyntax::C_LANG;
    CLike(c.cs);
    c.delimiters = L" \t~!@%^&*()-+=|\\/{}[]:;\"'<>,.?#";
    c.words = {{L"int", 5}, {L"return", 5}, {L"#define", 6}, {L"+", 7}, {L"<>", 8}, {L"||", 8}};
    c.styles = {{5, 1}, {6, 0}, {7, 0}, {8, 2}};
    c.markerStart = L"<|";
    c.markerStop = L">|";
    // Only group 5 has a style number, so GetStyleIndex gives 3 for it and -1 for C's other
    // groups.
    c.styleIndex = {{5, 3}};
    c.braces = {{L"(", L")"}, {L"[", L"]"}, {L"{", L"}"}};
    c.openFolds = {L"{"};
    c.closeFolds = {L"}"};
    c.indents = {L"{"};
    c.unindents = {L"}"};

    auto& py = langs[kPython];
    py.name = L"Python";
    py.type = qmSyntax::PYTHON_LANG;
    wcscpy(py.cs.lineComment, L"#");
    py.cs.escapeChar = L'\\';
    py.cs.quote1 = L'"';
    py.cs.quote2 = L'\'';
    py.multiLineStrings = true;
    py.delimiters = L" \t\f~!@%^&*()-+=|\\/{}[]:;\"'<>,.?#`";
    py.words = {{L"def", 5}, {L"return", 5}, {L"import", 5}};
    py.styles = {{5, 1}};
    py.braces = {{L"(", L")"}, {L"[", L"]"}, {L"{", L"}"}};

    auto& h = langs[kHtml];
    h.name = L"HTML";
    h.type = qmSyntax::HTML_LANG;
    h.html = true;
    SetString(h.cs.blockOn, h.cs.blockOnLength, L"<!--");
    SetString(h.cs.blockOff, h.cs.blockOffLength, L"-->");
    h.cs.quote1 = L'"';
    h.words = {{L"<p>", 5}, {L"<script", 5}};
    h.braces = {{L"<", L">"}};
    // The opening string is a prefix of the closing one, so text at "</" matches both lists.
    h.openFolds = {L"<"};
    h.closeFolds = {L"</"};
    h.caseSensitive = false;

    auto& js = langs[kJs];
    js.name = L"JavaScript";
    js.type = qmSyntax::JSCRIPT_LANG;
    CLike(js.cs);
    js.words = {{L"var", 5}};

    auto& css = langs[kCss];
    css.name = L"CSS";
    css.type = qmSyntax::CSS_LANG;
    SetString(css.cs.blockOn, css.cs.blockOnLength, L"/*");
    SetString(css.cs.blockOff, css.cs.blockOffLength, L"*/");
    css.cs.quote1 = L'"';
    css.cs.quote2 = L'\'';

    auto& vb = langs[kVb];
    vb.name = L"VB";
    vb.type = qmSyntax::VB_LANG;
    wcscpy(vb.cs.lineComment, L"'");
    vb.cs.quote1 = L'"';
    vb.cs.continuationChar = L'_';
    vb.words = {{L"Dim", 5}};
    vb.caseSensitive = false;
    vb.openFolds = {L"If", L"For"};
    vb.closeFolds = {L"End If", L"Next"};

    auto& php = langs[kPhp];
    php.name = L"PHP";
    php.type = qmSyntax::PHP_LANG;
    CLike(php.cs);
    wcscpy(php.cs.lineCommentAlt, L"#");

    // The copies must come after VB is filled in. They are independent afterwards: a test that
    // changes kVb's words does not change VBScript or ASP.
    langs[kVbScript] = langs[kVb];
    langs[kVbScript].name = L"VBScript";
    langs[kVbScript].type = qmSyntax::VBSCRIPT_LANG;
    langs[kAsp] = langs[kVb];
    langs[kAsp].name = L"ASP";
    langs[kAsp].type = qmSyntax::ASP_LANG;

    auto& xml = langs[kXml];
    xml.name = L"XML";
    xml.type = qmSyntax::XML_LANG;
    SetString(xml.cs.blockOn, xml.cs.blockOnLength, L"<!--");
    SetString(xml.cs.blockOff, xml.cs.blockOffLength, L"-->");
    xml.cs.quote1 = L'"';
    xml.openFolds = {L"<"};
    xml.closeFolds = {L"</", L"/>"};

    auto& f = langs[kFortran];
    f.name = L"Fortran";
    f.type = qmSyntax::FORTRAN_LANG;
    wcscpy(f.cs.lineComment, L"!");
    f.cs.quote1 = L'\'';
  }

  // Sets only the fields that C-like languages share and leaves the rest alone, so a caller can
  // add its own, as PHP does with "#" as a second line comment.
  static void CLike(qmCommentStruct& cs) {
    wcscpy(cs.lineComment, L"//");
    SetString(cs.blockOn, cs.blockOnLength, L"/*");
    SetString(cs.blockOff, cs.blockOffLength, L"*/");
    cs.escapeChar = L'\\';
    cs.quote1 = L'"';
    cs.quote2 = L'\'';
  }

  // The fixed colours of a group of a language: distinct for every pair.
  static korThemes::Color Fg(long long lang, long long group) {
    // Red carries the language and green the group: C's group 5 is (0x10, 0x25, 0x30) and Python's
    // is (0x11, 0x25, 0x30).
    return korThemes::Color(static_cast<unsigned char>(0x10 + lang), static_cast<unsigned char>(0x20 + group), 0x30);
  }
  static korThemes::Color Bg(long long, long long group) {
    // The background depends on the group alone; group 2 is grey, so that it can be told from the
    // others.
    return group == 2 ? korThemes::Color(0xEE, 0xEE, 0xEE) : korThemes::Color(0xFF, 0xFF, 0xFF);
  }

  long long NumLanguages() const override { return static_cast<long long>(langs.size()); }
  long long GetSyntaxLangType(long long lang) const override { return valid(lang) ? langs[lang].type : 0; }
  long long LangOfType(long long type) const override {
    // A hidden type acts as if no language had it, although its entry stays in `langs` and still
    // answers by index.
    if (hiddenTypes.count(type)) return -1;
    // The loop runs to the end, so the last entry of a type wins: a test that appends a second C
    // language gets the appended one.
    long long found = -1;
    for (size_t i = 0; i < langs.size(); ++i)
      if (langs[i].type == type) found = static_cast<long long>(i);
    return found;
  }
  // Takes a type, while most neighbouring methods take an index; GetSyntaxLangType converts one to
  // the other.
  bool MultiLangSyntax(long long type) const override {
    return type == qmSyntax::ASP_LANG || (type >= qmSyntax::HTML_LANG && type <= qmSyntax::HTML4_LANG) ||
           type == qmSyntax::JSCRIPT_LANG || type == qmSyntax::PHP_LANG || type == qmSyntax::XSL_LANG;
  }
  bool PreLoadCommentStruct(long long lang, qmCommentStruct& cs) const override {
    // An unknown language leaves `cs` as the caller had it.
    if (!valid(lang)) return false;
    cs = langs[lang].cs;
    // Each load starts outside any comment, so a scanner that goes from line to line has to keep
    // the depths elsewhere, in its line state.
    cs.commentDepth = cs.altCommentDepth = 0;
    // Decided by type, not by the stored field: ASP is a copy of VB and holds '_' too, but is
    // handed out with 0.
    cs.continuationChar = (langs[lang].type == qmSyntax::VB_LANG || langs[lang].type == qmSyntax::VBSCRIPT_LANG) ? L'_' : 0;
    cs.quotesInTags = qmSyntax::QuotesInTagsOnly(langs[lang].type);
    return true;
  }
  bool NestComments(long long lang) const override { return valid(lang) && langs[lang].nest; }
  bool MultiLineStringEnabled(long long lang) const override { return valid(lang) && langs[lang].multiLineStrings; }
  bool IsInHTMLFamily(long long lang) const override {
    // An unknown index becomes type 0, which none of the tests below accepts.
    const long long t = GetSyntaxLangType(lang);
    return t == 9 || (t >= 13 && t <= 17) || t == 19 || t == 21 || t == 23 || t == 24;
  }
  bool IsLaTex(long long lang) const override { return GetSyntaxLangType(lang) == qmSyntax::LATEX_LANG; }
  const wchar_t* GetDelimiters(long long lang) const override {
    // A language without delimiters of its own yields null instead of an empty string; of the
    // languages defined above, only C and Python have some.
    return valid(lang) && !langs[lang].delimiters.empty() ? langs[lang].delimiters.c_str() : nullptr;
  }
  const wchar_t* GetMarkerStartChars(long long lang) const override {
    return valid(lang) && !langs[lang].markerStart.empty() ? langs[lang].markerStart.c_str() : nullptr;
  }
  const wchar_t* GetMarkerStopChars(long long lang) const override {
    return valid(lang) && !langs[lang].markerStop.empty() ? langs[lang].markerStop.c_str() : nullptr;
  }
  bool ColorQuotes(int k, long long lang) const override { return QuoteColors(k, lang) != 0; }
  long long QuoteColors(int k, long long lang) const override {
    if (!valid(lang) || k < 0 || k > 1) return 0;
    const wchar_t q = k == 0 ? langs[lang].cs.quote1 : langs[lang].cs.quote2;
    // A quote character gets a colour by being listed as a one-character word. None of the
    // definitions above lists one, so the result is 0 until a test adds an entry such as a double
    // quote with group 6.
    auto it = langs[lang].words.find(std::wstring(1, q));
    return it == langs[lang].words.end() ? 0 : it->second;
  }
  korThemes::Color GetFgColor(const korThemes::Theme*, long long lang, long long group) const override {
    return Fg(lang, group);
  }
  korThemes::Color GetBgColor(const korThemes::Theme*, long long lang, long long group) const override {
    return Bg(lang, group);
  }
  unsigned GetFontStyle(const korThemes::Theme*, long long lang, long long group) const override {
    if (!valid(lang)) return 0;
    auto it = langs[lang].styles.find(group);
    // Without an entry, group 1 gets style 2 and other groups 0. So C's group 5 gives 1 from its
    // table, while HTML's group 5 gives 0.
    return it == langs[lang].styles.end() ? (group == 1 ? 2u : 0u) : it->second;
  }
  bool WordMatch(const korThemes::Theme* theme, const wchar_t* word, long long length, long long lang,
                 korThemes::Color* fg, korThemes::Color* bg, unsigned* style) const override {
    // These cases return before the outputs are written. A word that is merely unlisted goes on
    // with group 0: it also returns false, but its colours and style are filled in. The length
    // test comes first so that word[0] is read only when there is a character.
    if (length <= 0 || !valid(lang) || (length == 1 && iswspace(word[0])) || word[0] >= 256) return false;
    long long group = 0;
    auto it = langs[lang].words.find(std::wstring(word, static_cast<size_t>(length)));
    if (it != langs[lang].words.end())
      group = it->second;
    else if (word[0] >= L'0' && word[0] <= L'9')
      group = 4;
    if (fg) *fg = Fg(lang, group);
    if (bg) *bg = Bg(lang, group);
    if (style) *style = GetFontStyle(theme, lang, group);
    return group != 0;
  }
  const wchar_t* WordMatchandReturn(const wchar_t* word, long long length, long long lang) const override {
    if (!valid(lang) || length <= 0) return nullptr;
    // Ignores case in every language, also the case-sensitive ones, and returns the stored
    // spelling: "INT" in C gives "int". The sizes are compared first, so no more than `length`
    // characters of `word` are read.
    for (const auto& w : langs[lang].words)
      if (static_cast<long long>(w.first.size()) == length &&
          std::equal(w.first.begin(), w.first.end(), word,
                     [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); }))
        return w.first.c_str();
    return nullptr;
  }
  void CfgUpdate() override { ++cfgUpdates; }
  // An unknown language counts as case-sensitive.
  bool IsCaseSensitive(long long lang) const override { return !valid(lang) || langs[lang].caseSensitive; }
  static void Lower(wchar_t* s) {
    for (; *s; ++s) *s = static_cast<wchar_t>(std::towlower(*s));
  }
  // Meant to be called with n = 0, 1, 2 and so on until it returns false; HTML has one pair, so n
  // = 1 ends it. On false the buffers are untouched; on true each must have room for its string
  // and terminator.
  bool GetConfigNextBrace(long long lang, int n, wchar_t* open, wchar_t* close) const override {
    if (!valid(lang) || n < 0 || n >= static_cast<int>(langs[lang].braces.size())) return false;
    wcscpy(open, langs[lang].braces[n].first.c_str());
    wcscpy(close, langs[lang].braces[n].second.c_str());
    if (!langs[lang].caseSensitive) {
      Lower(open);
      Lower(close);
    }
    return true;
  }
  bool GetConfigNextIndent(long long lang, int n, wchar_t* out, bool open, int kind) const override {
    // Cleared first, so every false return leaves an empty string, unlike GetConfigNextBrace.
    out[0] = 0;
    if (!valid(lang) || n < 0) return false;
    const FakeLanguage& l = langs[lang];
    const std::vector<std::wstring>* list = nullptr;
    if (kind == 0) list = open ? &l.openFolds : &l.closeFolds;
    if (kind == 1) {
      // Comment folds exist only as pairs: with either list empty, neither side is reported.
      if (l.openCommentFolds.empty() || l.closeCommentFolds.empty()) return false;
      list = open ? &l.openCommentFolds : &l.closeCommentFolds;
    }
    // The ignore list has no sides, so `open` makes no difference here.
    if (kind == 2) list = &l.ignoreFolds;
    if (kind == 3) list = open ? &l.indents : &l.unindents;
    if (!list || n >= static_cast<int>(list->size())) return false;
    wcscpy(out, (*list)[n].c_str());
    // Indent strings come out in lower case in every language, fold strings only where case does
    // not matter: VB's "If" is returned as "if".
    if (kind == 3 || !l.caseSensitive) Lower(out);
    return true;
  }
  const wchar_t* GetOpenCmntFoldString(long long lang) const override {
    return valid(lang) && !langs[lang].openCommentFolds.empty() ? langs[lang].openCommentFolds[0].c_str() : nullptr;
  }
  const wchar_t* GetCloseCmntFoldString(long long lang) const override {
    return valid(lang) && !langs[lang].closeCommentFolds.empty() ? langs[lang].closeCommentFolds[0].c_str() : nullptr;
  }
  long long WordMatchStyle(const wchar_t* word, long long length, long long lang) const override {
    if (!valid(lang) || length <= 0) return -1;
    auto it = langs[lang].words.find(std::wstring(word, static_cast<size_t>(length)));
    // Word groups start at 5, so the result counts from 0: in C, "int" gives 0, "#define" 1 and
    // "||" 3.
    return it == langs[lang].words.end() ? -1 : it->second - 5;
  }
  // Expects the colour group itself (5 and up), not the number that WordMatchStyle returns.
  long long GetStyleIndex(long long lang, long long group) const override {
    if (!valid(lang)) return -1;
    auto it = langs[lang].styleIndex.find(group);
    return it == langs[lang].styleIndex.end() ? -1 : it->second;
  }

  bool valid(long long lang) const { return lang >= 0 && lang < static_cast<long long>(langs.size()); }

  std::vector<FakeLanguage> langs;
  std::set<long long> hiddenTypes;
  int cfgUpdates = 0;
};

// Installs a fresh fake store for the lifetime of a test.
struct ScopedWordFiles {
  // The installed pointer refers to this object's own member, so the object must stay where it was
  // built. The destructor installs null, not whatever store was there before, so these scopes do
  // not nest.
  ScopedWordFiles() { qmSetWordFiles(&store); }
  ~ScopedWordFiles() { qmSetWordFiles(nullptr); }
  FakeWordFiles store;
};

// The fake store's languages, in the same order, read from a word file by the language table
// and installed for the lifetime of a test; `nestC` makes the C language nest block comments.
struct ScopedLoadedWordFiles {
  explicit ScopedLoadedWordFiles(bool nestC = false) {
    const wxString source = wxString(QM_TEST_DATA_DIR) + "/wordfiles/scanner";
    if (!nestC) {
      qmLangSyntax::LoadWordFiles(source);
    } else {
      wxString text;
      // Latin-1 maps each byte to one character and back, so the bytes outside the replaced text
      // survive the round trip.
      wxFile(source + "/scanner_languages.qmw").ReadAll(&text, wxConvISO8859_1);
      // The final false limits the replacement to the first match.
      text.Replace("C_LANG DisableMLS", "C_LANG DisableMLS NestBlockComments", false);
      const wxString dir = wxString(std::getenv("HOME")) + "/scanner-nested";
      wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
      // The temporary file object closes at the end of this statement, before the directory is
      // loaded below.
      wxFile(dir + "/scanner_languages.qmw", wxFile::write).Write(text, wxConvISO8859_1);
      qmLangSyntax::LoadWordFiles(dir);
    }
    qmSetWordFiles(&qmLangSyntax::Store());
  }
  ~ScopedLoadedWordFiles() {
    // Uninstalled first, so that the core no longer points at the language table when it is reset.
    qmSetWordFiles(nullptr);
    qmLangSyntax::ResetSyntaxHighlighting();
  }
};

// One decoded paint record.
struct Record {
  int length = 0;
  int type = 0;
  std::vector<uint32_t> words;  // the payload as 32-bit words from offset 8
};

// Reads little-endian: bytes 0C 00 00 00 give 12. Four bytes must be available from `at`. The
// casts come before the shifts so that a high top byte does not shift into the sign of an int.
inline uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// The records of a stream up to its terminator (which is included).
inline std::vector<Record> ReadRecords(const PaintText& pt) {
  std::vector<Record> out;
  size_t at = 0;
  while (at + 8 <= pt.data.size()) {
    Record r;
    r.length = static_cast<int>(Get32(pt.data, at));
    r.type = pt.data[at + 4];
    // The length counts the 8-byte header, so a record of length 20 has three payload words; a
    // tail shorter than a word is dropped.
    for (size_t k = at + 8; k + 4 <= at + static_cast<size_t>(r.length); k += 4) r.words.push_back(Get32(pt.data, k));
    out.push_back(r);
    // A record of length 0 would never advance `at`, so it ends the walk as the terminator does.
    if (r.type == mlEnd || r.length <= 0) break;
    at += static_cast<size_t>(r.length);
  }
  return out;
}

// The characters of the text records, each with the foreground word and style in effect.
struct PaintedChar {
  wchar_t c;
  uint32_t fg;
  uint32_t style;
  int column;
};
inline std::vector<PaintedChar> PaintedChars(const PaintText& pt) {
  std::vector<PaintedChar> out;
  // This foreground value remains until a colour record sets one, so characters painted before
  // that can be recognised.
  uint32_t fg = 0xFFFFFFFF, style = 0;
  for (const Record& r : ReadRecords(pt)) {
    // A colour record whose first word has a zero low byte leaves the foreground in effect
    // unchanged.
    if (r.type == mlColor && (r.words[0] & 0xFF)) fg = r.words[1];
    if (r.type == mlFont) style = r.words[0];
    // Word 1 is the character count, word 2 the first column, and the characters follow from word
    // 3, one per word. A count of 3 at column 10 yields columns 10, 11 and 12.
    if (r.type == mlText)
      for (uint32_t i = 0; i < r.words[1]; ++i)
        out.push_back({static_cast<wchar_t>(r.words[3 + i]), fg, style, static_cast<int>(r.words[2] + i)});
  }
  return out;
}

// Packs a theme colour into one word, for comparison with PaintedChar::fg.
inline uint32_t Word(const korThemes::Color& c) { return qmTextCtrlCore::ColourToUint(c); }

// A control core measuring with the fixed-width measurer, in a language, with tab stops.
struct TestCtrl : qmTextCtrlCore {
  // The default language -1 is no valid index, so the fake store answers with its fallbacks.
  // Editor and document map both keep using this object's `measurer`, so a copied control would
  // not measure with its own.
  explicit TestCtrl(long long lang = -1, std::vector<long long> tabs = {4}) {
    editor.SetMeasurer(&measurer);
    docMap.SetMeasurer(&measurer);
    tabStops = std::move(tabs);
    fileType = lang;
  }
  FixedMeasurer measurer{8, 16};
};

// A writer state at the start of a text in the control's language.
inline PaintText StartState(const qmTextCtrlCore& ctrl) {
  PaintText pt;
  pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  pt.ls.language = static_cast<int>(ctrl.fileType);
  // The bottom of the language stack must name the same language as `language`, as at the start of
  // a scan.
  pt.ls.stack[0] = static_cast<int>(ctrl.fileType);
  return pt;
}

// Paints one line into an emptied record stream; the line state goes on in pt.ls.
inline std::vector<PaintedChar> PaintOneLine(const qmTextCtrlCore& ctrl, const std::wstring& line, PaintText& pt) {
  // Pass the same `pt` for successive lines, beginning with StartState, so that a comment opened
  // on one line is still open on the next.
  pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  pt.count = 0;
  // Makes room for the header before the two statements below write into it.
  qmTextCtrlCore::ReAllocScreenDataCheck(0, kMLHeader, pt);
  std::fill(pt.data.begin(), pt.data.begin() + kMLHeader, 0);
  // Offset 4 is the type byte that ReadRecords looks at, so before anything is painted the stream
  // already reads as a lone end record.
  pt.data[4] = mlEnd;
  ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
  return PaintedChars(pt);
}

}  // namespace textctrl_test
