// The built-in word files loaded once as the language table, for the re-indent tests; the index
// of a language by its name (-1 when there is none).
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include "QmTest.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

inline long long ReIndentTestLanguage(const char* name) {
  static bool loaded = false;
  if (!loaded) {
    const wxString dir = wxString::FromUTF8(qmtest::MakeTempDir("reindent-wordfiles"));
    for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
      wxFile out(dir + "/" + f->name, wxFile::write);
      out.Write(f->data, f->size);
    }
    qmLangSyntax::ClassInit();
    qmLangSyntax::LoadWordFiles(dir);
    loaded = true;
  }
  for (unsigned i = 0; i < qmLangSyntax::numLanguages; ++i)
    if (qmLangSyntax::GetLanguageName(i) == name) return i;
  return -1;
}
