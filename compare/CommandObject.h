// One command's record as menus, toolbars and the command list pass it around, and its text
// form: the ten fields joined by "|".
#pragma once
#include <wx/string.h>

struct CommandObject {
  wxString label;           // menu label with its "&" mnemonic
  wxString name;            // id name, such as "ID_NEW_SESSION"
  wxString id;              // numeric id as decimal text
  wxString shortcutKey;     // default shortcuts of the five key maps, joined by ":"
  wxString customShortcut;  // the user's shortcuts, same layout
  wxString style;           // "Normal", "Check", "Radio"
  wxString description;
  wxString group;
  wxString bitmap;          // image index as decimal text
  wxString customLabel;
};

// The ten fields joined by "|", unchanged (a field must not contain "|").
wxString CommandObjectToString(CommandObject record);
// The record a text form describes. Pieces fill the fields ten at a time; trailing separators
// give no pieces, so a text of fewer pieces leaves the later fields empty.
CommandObject StringToCommandObject(wxString text);
