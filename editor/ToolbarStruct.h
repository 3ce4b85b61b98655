// The toolbar records of the main window: a toolbar's tools by index, the toolbar text format
// (one line per tool) and the toolbar file object through which the user's toolbar file is
// read and written.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class wxAuiToolBar;

// One tool of a toolbar.
struct ToolStruct {
  enum Type { Button = 0, Combo = 1, Check = 2, Separator = 3, Radio = 4 };

  wxString label;
  wxString idName;       // the command's id name ("ID_FILE_SAVE")
  wxString description;  // the tooltip
  int type = Button;

  // "B" button, "C" and "WC" combo box, "T" check, "S" separator, "R" radio; anything else a
  // button.
  static int FromShortStr(const wxString& letters);
  // The short form written for a type ("C" for a combo box); "B" for a value that is no type.
  static wxString ToShortStr(int type);
  // "Button", "Combo", "Check", "Sep", "Radio" (the XML file's element names and the command
  // catalogue's toolbar kinds); "Button" for a value that is no type.
  static wxString ToLongStr(int type);
  // The type a word names, letter case significant; any other word (an empty kind among them)
  // a button.
  static int FromLongStr(const wxString& word);
};

// One toolbar: its tools by index (0 upwards in toolbar order), its window while it has one
// (not owned) and whether the user made it.
class ToolBarAttr {
 public:
  typedef std::map<int, std::unique_ptr<ToolStruct>> Tools;

  Tools& GetTools() { return tools_; }
  const Tools& GetTools() const { return tools_; }
  // Stores a copy of the tool at the index, replacing one stored there.
  void SetTool(int index, const ToolStruct& tool) { tools_[index] = std::make_unique<ToolStruct>(tool); }
  // Appends a copy of the tool after the last index.
  void AddTool(const ToolStruct& tool) { SetTool(static_cast<int>(tools_.size()), tool); }

  wxAuiToolBar* GetTB() const { return window_; }
  void SetTB(wxAuiToolBar* window) { window_ = window; }
  bool GetUserTB() const { return user_; }
  void SetUserTB(bool user) { user_ = user; }

 private:
  Tools tools_;
  wxAuiToolBar* window_ = nullptr;
  bool user_ = false;
};

// The toolbars by name, in name order (rows of the toolbars come out the same on every run).
// An entry may hold no record.
typedef std::map<wxString, std::unique_ptr<ToolBarAttr>> ToolBarMap;

// Command id name to (display name, description), as the toolbar text is read against.
typedef std::map<wxString, std::pair<wxString, wxString>> ToolbarCommandMap;

// The command map of the catalogue (made first when it is not yet): every command's id name
// with its display name and best description; a later row of an id name replaces an earlier.
ToolbarCommandMap qmToolbarCommands();

// Reads one line of the toolbar text format. A header ("Main_Bar {") gives its first word as
// `name`, each '_' read as a blank; a line starting with '}' sets `end`; any other line gives
// the kind letter (after 'W' the letter that follows it, the combo-box width skipped) and the
// command id name. False for an absent, empty or blank line; nothing but `name` and `end` is
// set for a lone "}".
bool wxReadToolLine(const wchar_t* line, wxString& name, wxChar& kind, bool& end, wxString& idName);

// Reads a toolbar text into a new map (replacing `toolbars`): each header starts a toolbar,
// its tools follow one a line, a '}' line stores it under its name (a later toolbar of that
// name replaces it). Labels and descriptions come from `commands`; a separator is named
// "ID_SEPARATOR" with the label "Separator" translated. Tools before the first header and a
// toolbar without its closing line are left out. An empty text leaves `toolbars` as it was.
void qmReadToolbarText(const wxString& text, const ToolbarCommandMap& commands, ToolBarMap& toolbars);

// The toolbars sorted by name.
wxArrayString qmToolbarNames(const ToolBarMap& toolbars);
// Puts one record per name in `toolbars` (emptied first), taking the window and the user flag
// of the record at the same place in `records` where there is one; the tools stay empty.
void qmSetToolbarRecords(ToolBarMap& toolbars, const wxArrayString& names, const std::vector<ToolBarAttr*>& records);

// The user's toolbar file: read from a file (XML or the older text form) or a new XML writer.
class ToolbarCfgFile {
 public:
  typedef std::function<std::unique_ptr<ToolbarCfgFile>(const wxString& path, bool forceXML)> Factory;

  virtual ~ToolbarCfgFile() = default;

  static bool HasFactory();
  // With forceXML a new writer for the path; otherwise the object that read the file, or none
  // when no reader could read it. Without a factory (no file reader in this build) none.
  static std::unique_ptr<ToolbarCfgFile> GetInstance(const wxString& path, bool forceXML);
  // Replaces the factory (none: no file reads and no writer exists); returns the old one.
  static Factory SetFactory(Factory factory);

  virtual wxArrayString GetToolBarNames() = 0;
  // The record of each name (not owned; null for a name the file lacks).
  virtual std::vector<ToolBarAttr*> GetToolBarAttr(const wxArrayString& names) = 0;
  // The tools of a toolbar in index order (not owned).
  virtual std::vector<ToolStruct*> GetToolBarItems(const wxString& name) = 0;
  virtual void SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records) = 0;
  virtual void SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools) = 0;
  // False when the file could not be written.
  virtual bool FlushToolbarCfg() = 0;
};
