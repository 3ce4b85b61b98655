// Choosing the language of a file: by its name, its extension, the interpreter of a "#!" first
// line, or a catch-all language.
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstring>
#include <cwchar>

#include "qmConfig.h"
#include "qmLangSyntax.h"

// Default extension lists by language type, for languages whose word file has no type marker.
const wchar_t* const qmLangSyntax::szLangFileExt[kTypes] = {
    nullptr,                                            // 0
    L" c cp cpp cc ch chf chs cxx h hp hpp hxx awk y ",  // 1 C_LANG
    L" cbl cob cpy cobol ",                             // 2 COBOL_LANG
    L" for ftn f77 f fi fd ",                           // 3 FORTRAN_LANG
    L" p pas def pfc ",                                 // 4 PASCAL_LANG
    L" cgi pl pm plx perl t ",                          // 5 PERL_LANG
    nullptr,                                            // 6
    L" bas frm cls ctl vb vba ",                        // 7 VB_LANG
    L" vbs wsf ",                                       // 8 VBSCRIPT_LANG
    L" asp asa aspx ",                                  // 9 ASP_LANG
    L" cs ",                                            // 10 CSHARP_LANG
    L" css ",                                           // 11 CSS_LANG
    L" lat tex lex ",                                   // 12 LATEX_LANG
    L" htm html shtm shtml htt htx ",                   // 13 HTML_LANG
    L" htm html shtm shtml htt htx ",                   // 14
    L" htm html shtm shtml htt htx ",                   // 15
    L" htm html shtm shtml htt htx ",                   // 16
    L" htm html shtm shtml htt htx ",                   // 17
    L" jav java ",                                      // 18 JAVA_LANG
    L" js jsp ",                                        // 19 JSCRIPT_LANG
    nullptr,                                            // 20
    L" php phtml php3 php4 ",                           // 21 PHP_LANG
    L" py pyc pyw python ",                             // 22 PYTHON_LANG
    L" xml xsl xul ",                                   // 23 XML_LANG
    L" xml xul ",                                       // 24 XSL_LANG
    L" m ",                                             // 25 MATLAB_LANG
    L" asm ",                                           // 26 MASM_LANG
    L" s ",                                             // 27 AASM_LANG
    L" nsm ",                                           // 28 NASM_LANG
    nullptr,                                            // 29
    L" sql ",                                           // 30 SQL_LANG
    nullptr,                                            // 31
};

namespace {

// Interpreters of a "#!" line, tested in this order, and what is then looked for in the
// languages' extension lists.
struct Interpreter {
  const char* found;
  const wchar_t* extension;
};
constexpr Interpreter kInterpreters[] = {
    {"perl", L" pl "}, {"python", L" py "}, {"php", L"php5"}, {"bash", L" sh "}, {"bin/sh", L" sh "},
};

constexpr size_t kInterpreterBytes = 80;

// " text " lower-cased, the blank in front only when it does not begin with one.
wxString Framed(const wxString& text) {
  wxString s = text.Lower();
  if (!s.StartsWith(" ")) s.Prepend(" ");
  return s + " ";
}

// The last language whose list (file names or extensions) contains `text`; -1 none.
long long LastListing(const wxString& text, bool fileNames) {
  const std::wstring t = text.ToStdWstring();
  long long found = -1;
  for (size_t i = 0; i < qmLangSyntax::wfInfo.size(); ++i) {
    const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[i];
    if (std::wcsstr(fileNames ? l.fileNames : l.extensions, t.c_str())) found = static_cast<long long>(i);
  }
  return found;
}

bool Contains(const char* bytes, size_t size, const char* text) {
  const size_t n = std::strlen(text);
  for (size_t i = 0; i + n <= size; ++i)
    if (std::memcmp(bytes + i, text, n) == 0) return true;
  return false;
}

// The extension text the "#!" line of the file points at, or null.
const wchar_t* InterpreterExtension(const wxString& path) {
  wxLogNull quiet;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return nullptr;
  char bytes[kInterpreterBytes];
  const ssize_t got = file.Read(bytes, sizeof bytes);
  if (got < 2 || bytes[0] != '#' || bytes[1] != '!') return nullptr;
  // Only the "#!" line names the interpreter: "#!/bin/sh" followed by a comment naming perl
  // is a shell script.
  size_t size = 0;
  while (size < static_cast<size_t>(got) && bytes[size] != '\n' && bytes[size] != '\r') ++size;
  for (const Interpreter& i : kInterpreters)
    if (Contains(bytes, size, i.found)) return i.extension;
  return nullptr;
}

}  // namespace

long long qmLangSyntax::GetSyntaxFileType(const wxString& path) {
  wxString dir, name, ext;
  wxFileName::SplitPath(path, &dir, &name, &ext, wxPATH_NATIVE);
  if (const qmConfig* config = qmConfig::Instance())
    if (!config->syntaxHighlighting) return -1;

  long long lang = -1;
  wxString preparedExt = ext;
  if (!name.empty()) lang = LastListing(Framed(name), true);
  if (lang < 0) {
    if (!ext.empty()) {
      preparedExt = Framed(ext);
      lang = LastListing(preparedExt, false);
    }
    if (lang < 0)
      if (const wchar_t* text = InterpreterExtension(path)) lang = LastListing(text, false);
    if (lang < 0) lang = LastListing("*", false);
  } else if (!ext.empty()) {
    // Found by its name: the extension as written, framed by blanks.
    preparedExt = " " + ext + " ";
  }

  if (lang >= 0 && !ext.empty()) {
    const std::wstring e = preparedExt.ToStdWstring();
    for (int type = 0; type < kTypes; ++type) {
      if (!szLangFileExt[type] || !std::wcsstr(szLangFileExt[type], e.c_str())) continue;
      if (syntaxLangType[static_cast<size_t>(lang)] == 0) syntaxLangType[static_cast<size_t>(lang)] = type;
      break;
    }
  }
  return lang;
}
