// The program's own word files written to a test folder and loaded, so that a test's documents
// get their languages (comments, folding, highlighting) as in the real program.
#pragma once
#include <fstream>
#include <string>

#include <wx/string.h>

#include "QmTest.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileStore.h"

namespace qmtest {

inline void LoadBuiltinWordFiles(const std::string& hint = "wordfiles") {
  const std::string dir = MakeTempDir(hint);
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    std::ofstream out(dir + "/" + f->name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f->data), static_cast<std::streamsize>(f->size));
  }
  qmLangSyntax::LoadWordFiles(wxString::FromUTF8(dir));
  qmSetWordFiles(&qmLangSyntax::Store());
}

}  // namespace qmtest
