// The built-in word files loaded once as the language table, for the re-indent tests; the index
// of a language by its name (-1 when there is none).
#pragma once

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/string.h>

#include "QmTest.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileStore.h"

inline long long ReIndentTestLanguage(const char* name) {
  static wxString dir;
  const auto find = [name]() -> long long {
    for (unsigned i = 0; i < qmLangSyntax::numLanguages; ++i)
      if (qmLangSyntax::GetLanguageName(i) == name) return i;
    return -1;
  };
  long long at = find();
  // Another test of the same process may have loaded word files of its own, or installed a store
  // of its own for the text control, since: the built-in ones are loaded and installed again
  // whenever the language found is not from them or the table is not the installed store.
  if (!dir.empty() && at >= 0 && qmLangSyntax::GetLangFileName(at).StartsWith(dir) &&
      &qmWordFiles() == &qmLangSyntax::Store())
    return at;
  // The folder is one of a test's own: the test program removes it after that test, so a later
  // test writes the files again.
  if (dir.empty() || !wxDirExists(dir)) {
    dir = wxString::FromUTF8(qmtest::MakeTempDir("reindent-wordfiles"));
    for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
      wxFile out(dir + "/" + f->name, wxFile::write);
      out.Write(f->data, f->size);
    }
  }
  qmLangSyntax::ClassInit();
  qmLangSyntax::LoadWordFiles(dir);
  return find();
}
