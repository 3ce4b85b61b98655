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

}  // namespace qmtest
