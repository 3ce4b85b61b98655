// One command's record as menus, toolbars and the command list pass it around, and its text
// form: the ten fields joined by "|".
#pragma once
#include <map>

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
CommandObject StringToCommandObject(const wxString& text);

struct Commands;
// The record of one command table row (absent fields give empty texts).
CommandObject CommandObjectFromRow(const Commands& row);

// Looks a command's id name up and gives the text form of its record: the main window's
// toolbar command table. The toolbar file readers and the default toolbars only read it.
class twToolbarCommands {
 public:
  virtual ~twToolbarCommands() = default;
  virtual bool Lookup(const wxString& idName, wxString& text) const = 0;
};

// The toolbar command table filled from the compare command table, one entry per row.
class twCommandTableToolbarCommands : public twToolbarCommands {
 public:
  twCommandTableToolbarCommands();
  bool Lookup(const wxString& idName, wxString& text) const override;
  // Replaces or adds the entry of a name (the main window's key mapping updates them).
  void Set(const wxString& idName, const wxString& text) { map_[idName] = text; }

 private:
  std::map<wxString, wxString> map_;
};
