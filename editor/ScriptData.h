// One entry of the script list: the texts the "Scripting" settings hold for a script.
#pragma once
#include <wx/string.h>

struct ScriptData {
  wxString name;
  wxString hotKey;
  wxString chord;
  wxString path;
  wxString desc;
  wxString uid;  // the script's command id, in decimal
};
