// Sets the configuration's file types for a test, as the settings window stores them.
#pragma once

#include <vector>

#include <wx/arrstr.h>

#include "FileTypes.h"
#include "qmConfig.h"

namespace qmtest {

// The given types, in their order, become the configuration's whole list of file types.
inline void UseFileTypes(const std::vector<qmFileType>& types) {
  qmFileTypeProvider provider;
  for (const qmFileType& t : types) provider.Add(t);
  wxArrayString texts;
  provider.GetArrayString(texts);
  qmConfig::Instance()->fileTypes = texts;
}

// A "Default" type with tab stops of 8 and DejaVu Sans Mono of `points` as its editor font.
inline qmFileType MonospaceDefaultType(int points = 12) {
  qmFileType t;
  t.extensions = "Default";
  t.tabStops = "8";
  t.fontFace = "DejaVu Sans Mono";
  t.pointSize = points;
  return t;
}

// One "Default" type with tab stops of 8 and DejaVu Sans Mono 12 as both its editor and its
// column font, so that a column is the same width in both modes.
inline void UseMonospaceColumnFileType() {
  qmFileType t = MonospaceDefaultType(12);
  t.columnFont.ok = true;
  t.columnFont.faceName = "DejaVu Sans Mono";
  t.columnFont.pointSize = 12;
  UseFileTypes({t});
}

}  // namespace qmtest
