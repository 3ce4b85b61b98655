// The live language table as text: what the rest of the editor can tell two loads apart by
// (each language's name, file, size, modification time, offsets, type and lists, the type
// tables), for comparing the table of one load with another's.
#pragma once
#include <string>

#include <wx/string.h>

#include "qmLangSyntax.h"

inline std::string LangSyntaxDump() {
  std::wstring out;
  for (size_t i = 0; i < qmLangSyntax::wfInfo.size(); ++i) {
    const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[i];
    out += l.name + L" | " + l.path + L" | " + std::to_wstring(l.sizeRead) + L" " +
           std::to_wstring(l.modifiedNs) + L" " + std::to_wstring(l.sectionStart) + L" type " +
           std::to_wstring(qmLangSyntax::syntaxLangType[i]) + L" lists " + std::to_wstring(l.listCount) +
           L" ext " + l.extensions + L" delims " + l.delimiters + L"\n";
    for (const qmLangSyntax::qmColorGroup& g : l.groups)
      out += L"  " + g.name + L" " + std::to_wstring(g.lineOffset) + L" " + std::to_wstring(g.buckets.size()) + L"\n";
  }
  for (int t = 0; t < qmLangSyntax::kTypes; ++t)
    out += std::to_wstring(qmLangSyntax::lang2FileType[t]) + L"/" + std::to_wstring(qmLangSyntax::multiLangSyntax[t]) + L" ";
  return wxString(out).utf8_string();
}
