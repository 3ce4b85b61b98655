// Joining a remote directory and an entry name into a path by the server's conventions.
#pragma once

#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

// Joins a remote directory and a name by the server type's rules; `isDirectory` makes the
// result a directory path (ending in "/").
wxString BuildPathFromParts(ServerType serverType, const wxString& directory, const wxString& name,
                            bool isDirectory);

// A sub-directory name as listed: OpenVMS "SUB.DIR;1" becomes "SUB".
wxString ProcessSubDirName(ServerType serverType, const wxString& name);

}  // namespace kor
