// Keyword look-ups, the colour queries, language detection and the colour writer over small word
// files written by the tests, and over the built-in word files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "DocumentFakes.h"
#include "Theme.h"
#include "qmConfig.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

namespace {

wxString Folder(const char* name) {
  const wxString dir = wxString(std::getenv("HOME")) + "/" + name;
  if (wxDirExists(dir)) wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
  return dir;
}

void WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const wxString& path) {
  std::ifstream in(path.utf8_string(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Loads one folder holding `files` (name, bytes) as the whole table.
wxString LoadFolder(const char* name, std::initializer_list<std::pair<const char*, std::string>> files) {
  const wxString dir = Folder(name);
  for (const auto& f : files) WriteBytes(dir + "/" + f.first, f.second);
  qmLangSyntax::LoadWordFiles(dir);
  return dir;
}

korThemes::Color Rgb(int r, int g, int b) {
  return korThemes::Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

std::string Hex(const korThemes::Color& c) { return c.GetString(); }

const std::string kLong252(252, 'a');

// Languages: Sens (case-sensitive), Web (HTML), Tex (type 12), Ncase.
const std::string kMatchFile =
    "/L1\"Sens\" File Extensions = sn\n"
    "/C1\"Keys\" Colors = 255\n"
    "auto\n"
    "Select\n"
    "both\n"
    "/C2 Colors = 65280\n"
    "both bee\n" +
    kLong252 +
    "\n"
    "/C3 Colors = 16711680 Font Style = 2\n"
    "** pre zz\n"
    "/ColorNumber Colors = 8421504\n"
    "/L2\"Web\" HTML_LANG\n"
    "/C1 Colors = 255\n"
    "<table </table\n"
    "href\n"
    "/C2 Colors = 65280\n"
    "href=\n"
    "/L3\"Tex\" LATEX_LANG\n"
    "/C1 Colors = 255\n"
    "\\section \\sub\n"
    "/L4\"Ncase\" Nocase\n"
    "/C1 Colors = 255\n"
    "Select\n";
enum : long long { kSens, kWeb, kTex, kNcase };

}  // namespace

TEST(LangSyntaxWords, WordMatchClassifiesEveryCase) {
  LoadFolder("words-match", {{"match.qmw", kMatchFile}});
  ASSERT_EQ(4u, qmLangSyntax::numLanguages);
  const std::wstring long300(300, L'a');
  struct Case {
    const char* what;
    long long lang;
    std::wstring word;
    long long length;
    bool result;
    long long group;  // expected colour group when the outputs are filled, -1 untouched
  } cases[] = {
      {"list 1", kSens, L"auto", 4, true, 5},
      {"in two lists: the lower wins", kSens, L"both", 4, true, 5},
      {"list 2 only", kSens, L"bee", 3, true, 6},
      {"300 characters by the first 252", kSens, long300, 300, true, 6},
      {"251 characters", kSens, long300, 251, false, 0},
      {"prefix list", kSens, L"prefixed", 8, true, 7},
      {"second prefix", kSens, L"zzz", 3, true, 7},
      {"prefix longer than the word", kSens, L"p", 1, false, 0},
      {"digit first", kSens, L"123abc", 6, true, 4},
      {"letter first", kSens, L"abc123", 6, false, 0},
      {"case-sensitive", kSens, L"select", 6, false, 0},
      {"case as written", kSens, L"Select", 6, true, 5},
      {"above 255", kSens, L"\x4e00x", 2, false, -1},
      {"between 128 and 255", kSens, L"\xe9t\xe9", 3, false, 0},
      {"empty", kSens, L"auto", 0, false, -1},
      {"blank", kSens, L" ", 1, false, -1},
      {"invalid language", 99, L"auto", 4, false, -1},
      {"start tag", kWeb, L"<table", 6, true, 5},
      {"end tag", kWeb, L"</table", 7, true, 5},
      {"attribute with =", kWeb, L"href=\"x\"", 4, true, 6},
      {"attribute without =", kWeb, L"href \"x\"", 4, true, 5},
      {"backslash word", kTex, L"\\section", 8, true, 5},
      {"Nocase", kNcase, L"SELECT", 6, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const korThemes::Color sentinel = Rgb(1, 2, 3);
    korThemes::Color fg = sentinel, bg = sentinel;
    unsigned style = 99;
    EXPECT_EQ(c.result, qmLangSyntax::WordMatch(nullptr, c.word.c_str(), c.length, c.lang, &fg, &bg, &style));
    if (c.group < 0) {
      EXPECT_EQ(sentinel, fg);
      EXPECT_EQ(sentinel, bg);
      EXPECT_EQ(99u, style);
    } else {
      EXPECT_EQ(Hex(qmLangSyntax::GetFgColor(nullptr, c.lang, c.group)), Hex(fg));
      EXPECT_EQ(Hex(qmLangSyntax::GetBgColor(nullptr, c.lang, c.group)), Hex(bg));
      EXPECT_EQ(qmLangSyntax::GetFontStyle(nullptr, c.lang, c.group), style);
    }
  }
  // The colours above really differ by group.
  EXPECT_EQ(Rgb(255, 0, 0), qmLangSyntax::GetFgColor(nullptr, kSens, 5));
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetFgColor(nullptr, kSens, 6));
  EXPECT_EQ(2u, qmLangSyntax::GetFontStyle(nullptr, kSens, 7));
  EXPECT_EQ(Rgb(128, 128, 128), qmLangSyntax::GetFgColor(nullptr, kSens, 4));
}

TEST(LangSyntaxWords, WrittenFormAndListWhateverTheCase) {
  LoadFolder("words-anycase", {{"match.qmw", kMatchFile}});
  const wchar_t* bigS = qmLangSyntax::GetWordStringArray(kSens, 5, L'S', false);
  ASSERT_NE(nullptr, bigS);
  struct Case {
    long long lang;
    const wchar_t* word;
    long long length;
    long long list;
    const wchar_t* written;  // expected text at the answer, null for none
  } cases[] = {
      {kSens, L"select", 6, 0, L"Select "},
      {kSens, L"SELECT", 6, 0, L"Select "},
      {kSens, L"Select", 6, 0, L"Select "},
      {kSens, L"BOTH", 4, 0, L"both "},
      {kSens, L"BEE", 3, 1, L"bee "},
      {kSens, L"nothing", 7, -1, nullptr},
      {kSens, L"sel", 3, -1, nullptr},
      {kSens, L" ", 1, -1, nullptr},
      {kSens, L"select", 0, -1, nullptr},
      {kSens, L"\x4e00", 1, -1, nullptr},
      {kWeb, L"HREF=1", 4, 1, L"href= "},
      {kWeb, L"HREF 1", 4, 0, L"href "},
      {kWeb, L"</TABLE", 7, 0, L"</table "},
      {kNcase, L"select", 6, -1, nullptr},
      {-1, L"select", 6, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << wxString(c.word));
    EXPECT_EQ(c.list, qmLangSyntax::WordMatchStyle(c.word, c.length, c.lang));
    const wchar_t* p = qmLangSyntax::WordMatchandReturn(c.word, c.length, c.lang);
    if (!c.written) {
      EXPECT_EQ(nullptr, p);
    } else {
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(0, std::wcsncmp(p, c.written, std::wcslen(c.written)));
      EXPECT_EQ(L' ', p[-1]);
    }
  }
  // The answer points into the table's own bucket.
  const wchar_t* p = qmLangSyntax::WordMatchandReturn(L"select", 6, kSens);
  EXPECT_EQ(bigS + 1, p);
}

TEST(LangSyntaxWords, FindWordsByPrefixAndInBothCases) {
  LoadFolder("words-find", {{"match.qmw", kMatchFile}});
  std::wstring list;
  EXPECT_FALSE(qmLangSyntax::FindWords(-1, "a", list));
  EXPECT_FALSE(qmLangSyntax::FindWords(4, "a", list));
  struct Case {
    long long lang;
    const char* prefix;
    std::wstring expected;
  } cases[] = {
      {kSens, "b", L" both  both bee "},
      {kSens, "B", L" both  both bee "},
      {kSens, "s", L" Select "},
      {kSens, "Sel", L" Select "},
      {kSens, "a", L" auto  " + std::wstring(kLong252.begin(), kLong252.end()) + L" "},
      {kSens, "q", std::wstring(1, L'\0')},
      {kSens, "*", std::wstring(1, L'\0')},
      {kSens, "", L" Select  auto  both  " + std::wstring(kLong252.begin(), kLong252.end()) + L"  both bee "},
      {kTex, "s", L" \\section \\sub "},
      {kNcase, "s", L" Select "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " '" << c.prefix << "'");
    EXPECT_TRUE(qmLangSyntax::FindWords(c.lang, c.prefix, list));
    EXPECT_EQ(c.expected, list);
  }
}

TEST(LangSyntaxWords, ColourQueriesWithAndWithoutATheme) {
  LoadFolder("words-colours", {{"colours.qmw",
                                "/L1\"Col\"\n"
                                "/ColorNormal Colors = 1 Colors Back = 65280 Colors Auto Back = 0\n"
                                "/ColorComment Colors Back = 255 Font Style = 3\n"
                                "/ColorString Colors Back = 255 Colors Auto Back = 0 Font Style = 1\n"
                                "/C1\"Mine\"\n"
                                "x\n"
                                "/C2\n"
                                "y\n"
                                "/L2\"Plain\"\n"
                                "/C1\n"
                                "z\n"}});
  EXPECT_EQ(25, qmLangSyntax::GetTotalSyntaxColorCount(-1));
  EXPECT_EQ(0, qmLangSyntax::GetTotalSyntaxColorCount(2));
  EXPECT_EQ(7, qmLangSyntax::GetTotalSyntaxColorCount(0));
  EXPECT_EQ("Word List 3", qmLangSyntax::GetDefaultColorName(7));
  EXPECT_EQ("Numbers", qmLangSyntax::GetDefaultColorName(4));
  EXPECT_EQ(Rgb(128, 64, 64), qmLangSyntax::GetDefaultColor(9));
  EXPECT_EQ(Rgb(0, 0, 255), qmLangSyntax::GetDefaultColor(10));
  EXPECT_EQ(Rgb(0, 0, 255), qmLangSyntax::GetDefaultColor(-1));
  EXPECT_EQ("Mine", qmLangSyntax::GetSyntaxColorName(0, 5));
  EXPECT_EQ("Word List 2", qmLangSyntax::GetSyntaxColorName(0, 6));
  EXPECT_EQ("Comments", qmLangSyntax::GetSyntaxColorName(0, 1));
  EXPECT_EQ("", qmLangSyntax::GetSyntaxColorName(0, 7));
  EXPECT_EQ("", qmLangSyntax::GetSyntaxColorName(5, 0));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(0, 5));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(0, 1));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(7, 5));
  EXPECT_FALSE(qmLangSyntax::AutoColorBack(0, 0));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(0, 1));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(0, 7));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(9, 1));

  // Without a theme.
  EXPECT_EQ(Rgb(1, 0, 0), qmLangSyntax::GetFgColor(nullptr, 0, 0));
  EXPECT_EQ(Rgb(0, 0, 0), qmLangSyntax::GetFgColor(nullptr, 0, 7));
  EXPECT_EQ(Rgb(0, 0, 0), qmLangSyntax::GetFgColor(nullptr, 9, 0));
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetBgColor(nullptr, 0, 0));  // own background
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetBgColor(nullptr, 0, 1));  // auto: group 0's
  EXPECT_EQ(Rgb(255, 0, 0), qmLangSyntax::GetBgColor(nullptr, 0, 3));  // auto off: its own
  EXPECT_EQ(Rgb(255, 255, 255), qmLangSyntax::GetBgColor(nullptr, 1, 5));  // auto through auto group 0
  EXPECT_EQ(Rgb(255, 255, 255), qmLangSyntax::GetBgColor(nullptr, 0, 7));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(nullptr, 0, 0));
  EXPECT_EQ(3u, qmLangSyntax::GetFontStyle(nullptr, 0, 1));
  EXPECT_EQ(1u, qmLangSyntax::GetFontStyle(nullptr, 0, 3));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(nullptr, 9, 3));

  // A theme without languages answers its text colours, and only italic and underline.
  korThemes::Theme theme;
  theme.editor.plainText.foreground = Rgb(10, 20, 30);
  theme.editor.plainText.background = Rgb(40, 50, 60);
  EXPECT_EQ(Rgb(10, 20, 30), qmLangSyntax::GetFgColor(&theme, 0, 5));
  EXPECT_EQ(Rgb(40, 50, 60), qmLangSyntax::GetBgColor(&theme, 0, 3));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(&theme, 0, 1));
  korThemes::Color fg;
  EXPECT_TRUE(qmLangSyntax::WordMatch(&theme, L"x", 1, 0, &fg, nullptr, nullptr));
  EXPECT_EQ(Rgb(10, 20, 30), fg);
}

namespace {

const std::string kDetectFile =
    "/L1\"Make\" File Names = makefile gnumakefile File Extensions = mk\n"
    "/L2\"C1\" File Extensions = c h\n"
    "/L3\"C2\" File Extensions = h hh\n"
    "/L4\"Py\" File Extensions = py pyw\n"
    "/L5\"Sh\" File Extensions = sh bash\n"
    "/L6\"Pl\" File Extensions = pl\n"
    "/L7\"Untyped\" File Extensions = java jav\n"
    "/L8\"Typed\" PERL_LANG File Extensions = java2\n";
enum : long long { kMake, kC1, kC2, kPy, kSh, kPl, kUntyped, kTyped };

}  // namespace

TEST(LangSyntaxDetect, NameExtensionInterpreterAndCatchAll) {
  const wxString words = Folder("detect-words");
  WriteBytes(words + "/detect.qmw", kDetectFile);
  const wxString files = Folder("detect-files");
  struct File {
    const char* name;
    std::string bytes;
  } made[] = {
      {"README", "plain text\n"},
      {"env-python", "#!/usr/bin/env python3\nprint(1)\n"},
      {"binsh", "#!/bin/sh\necho\n"},
      {"usrbash", "#!/usr/bin/bash\necho\n"},
      {"perlish", "#! /usr/bin/perl -w\n"},
      {"late", "#!/usr/bin/env" + std::string(80, ' ') + "python\n"},
      {"nul", std::string("#!\0python\n", 10)},
      {"noshebang", "# /usr/bin/python\n"},
      {"wrapper", "#!/bin/sh\n# diverted by perl-doc\nexec perl -x \"$0\"\n"},
  };
  for (const File& f : made) WriteBytes(files + "/" + f.name, f.bytes);
  qmLangSyntax::LoadWordFiles(words);
  ASSERT_EQ(8u, qmLangSyntax::numLanguages);

  struct Case {
    wxString path;
    long long lang;
  } cases[] = {
      {files + "/Makefile", kMake},
      {files + "/Makefile.am", kMake},
      {files + "/GNUmakefile", kMake},
      {files + "/rules.mk", kMake},
      {files + "/x.c", kC1},
      {files + "/x.h", kC2},  // the language loaded last
      {files + "/X.H", kC2},
      {files + "/x.hh", kC2},
      {files + "/x.py", kPy},
      {files + "/README", -1},
      {files + "/missing", -1},
      {files + "/env-python", kPy},
      {files + "/binsh", kSh},
      {files + "/usrbash", kSh},
      {files + "/perlish", kPl},
      {files + "/late", -1},  // past the first 80 bytes
      {files + "/nul", kPy},  // every byte read counts
      {files + "/noshebang", -1},
      {files + "/wrapper", kSh},  // only the "#!" line names the interpreter
      {files + "/x.unknown", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.lang, qmLangSyntax::GetSyntaxFileType(c.path));
  }

  // A language without a type marker chosen for a ".java" file becomes type 18; a typed one
  // keeps its type.
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kUntyped));
  EXPECT_EQ(kUntyped, qmLangSyntax::GetSyntaxFileType(files + "/A.jav"));
  EXPECT_EQ(18, qmLangSyntax::GetSyntaxLangType(kUntyped));
  EXPECT_EQ(kTyped, qmLangSyntax::GetSyntaxFileType(files + "/A.java2"));
  EXPECT_EQ(5, qmLangSyntax::GetSyntaxLangType(kTyped));
  EXPECT_EQ(1, qmLangSyntax::GetSyntaxLangType(kC1));  // from "x.c" above
  EXPECT_EQ(1, qmLangSyntax::GetSyntaxLangType(kC2));    // from "x.h"
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kMake));  // "am" and "mk" are no type's extensions
  // A reload reads the types afresh.
  qmLangSyntax::LoadWordFiles(words);
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kUntyped));
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kC1));

  // A catch-all language takes what nothing else names.
  WriteBytes(words + "/zz-any.qmw", "/L1\"Any\" File Extensions = *\n");
  qmLangSyntax::LoadWordFiles(words);
  EXPECT_EQ(8, qmLangSyntax::GetSyntaxFileType(files + "/README"));
  EXPECT_EQ(8, qmLangSyntax::GetSyntaxFileType(files + "/x.unknown"));
  EXPECT_EQ(kPy, qmLangSyntax::GetSyntaxFileType(files + "/env-python"));

  // "Syntax Highlighting" off: no file gets a language.
  qmConfig* config = qmConfig::Instance();
  ASSERT_NE(nullptr, config);
  config->syntaxHighlighting = false;
  EXPECT_EQ(-1, qmLangSyntax::GetSyntaxFileType(files + "/x.c"));
  EXPECT_EQ(-1, qmLangSyntax::GetSyntaxFileType(files + "/Makefile"));
  config->syntaxHighlighting = true;
}

namespace {

// The 18 built-in word files in a folder of their own, loaded.
wxString LoadBuiltins(const char* name) {
  const wxString dir = Folder(name);
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    WriteBytes(dir + "/" + f->name, std::string(static_cast<const char*>(static_cast<const void*>(f->data)), f->size));
  qmLangSyntax::LoadWordFiles(dir);
  return dir;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

long long LanguageNamed(const wxString& name) {
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i)
    if (qmLangSyntax::GetLanguageName(i) == name) return i;
  return -2;
}

}  // namespace

// The scripts of this system get their language from the "#!" line.
TEST(LangSyntaxDetect, ScriptsOfTheSystemByTheirInterpreter) {
  LoadBuiltins("detect-builtins");
  ASSERT_EQ(18u, qmLangSyntax::numLanguages);
  const long long python = LanguageNamed("Python"), perl = LanguageNamed("Perl"), bash = LanguageNamed("Bash");
  const wxString firstLine = Folder("detect-first-line") + "/first";
  int checked = 0, wrappers = 0;
  for (const std::string& path : Lines(Output("find /usr/bin -maxdepth 1 -type f 2>/dev/null"))) {
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    if (!in.read(head, 2) || head[0] != '#' || head[1] != '!') continue;
    std::string kind = Output("file -b '" + path + "'");
    auto language = [&](const std::string& k) {
      if (k.find("Python script") != std::string::npos) return python;
      if (k.find("Perl script") != std::string::npos) return perl;
      if (k.find("shell script") != std::string::npos) return bash;
      return -2LL;
    };
    long long expected = language(kind);
    if (expected == -2) continue;
    // A shell wrapper that runs another interpreter further down: `file` judges the body, the
    // editor the "#!" line; what `file` says of that line alone holds.
    std::string first;
    std::getline(in.seekg(0), first);
    WriteBytes(firstLine, first + "\n");
    const std::string firstKind = Output("file -b '" + firstLine.utf8_string() + "'");
    if (language(firstKind) != -2 && language(firstKind) != expected) {
      kind += " (first line: " + firstKind + ")";
      expected = language(firstKind);
      ++wrappers;
    }
    if (expected == -2) continue;
    // A name or an extension that a word file lists decides before the "#!" line.
    const wxFileName fn(path);
    if (fn.HasExt()) continue;
    SCOPED_TRACE(path + ": " + kind);
    EXPECT_EQ(expected, qmLangSyntax::GetSyntaxFileType(path));
    ++checked;
  }
  EXPECT_GT(checked, 5);
  EXPECT_LT(wrappers, checked / 4);
}

// Example files and Makefiles of the system get the language their name or extension lists.
TEST(LangSyntaxDetect, ExamplesAndMakefilesByNameOrExtension) {
  LoadBuiltins("detect-examples");
  int checked = 0;
  const std::string files =
      Output("find /usr/share/doc/*/examples /usr/share -maxdepth 6 -type f \\( -path '*/examples/*' -o -name "
          "Makefile -o -name 'Makefile.*' \\) 2>/dev/null | head -4000");
  for (const std::string& path : Lines(files)) {
    wxString dir, name, ext;
    wxFileName::SplitPath(wxString::FromUTF8(path), &dir, &name, &ext);
    long long byName = -1, byExt = -1;
    const std::wstring n = L" " + name.Lower().ToStdWstring() + L" ";
    const std::wstring e = L" " + ext.Lower().ToStdWstring() + L" ";
    for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i) {
      const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[i];
      if (!name.empty() && std::wcsstr(l.fileNames, n.c_str())) byName = i;
      if (!ext.empty() && std::wcsstr(l.extensions, e.c_str())) byExt = i;
    }
    const long long expected = byName >= 0 ? byName : byExt;
    if (expected < 0) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(expected, qmLangSyntax::GetSyntaxFileType(wxString::FromUTF8(path)));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}
