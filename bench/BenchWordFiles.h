// The built-in word files written to a folder and loaded as the language table, for the
// benchmarks that colour or classify text.
#pragma once
#include <fstream>

#include <wx/filename.h>
#include <wx/string.h>

#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

inline void BenchLoadBuiltinWordFiles(const wxString& dir) {
  wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    std::ofstream out((dir + "/" + f->name).utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(static_cast<const void*>(f->data)), static_cast<std::streamsize>(f->size));
  }
  qmLangSyntax::LoadWordFiles(dir);
}
