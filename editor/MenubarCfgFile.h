// The menu-bar file in its two forms: the XML form, read and written (root "MENUBARS", a
// "Version" element, then one "Menu" element per menu), and the legacy menu text, read only; a
// tree handed to a text file object is written in the XML form to the same path. Files of an
// older XML version are brought up to date in memory as they are read (renamed and added
// entries); the file itself changes at its next write.
#pragma once
#include <memory>
#include <vector>

#include <wx/string.h>

#include "MenuStruct.h"
#include "qmMenuConfig.h"

struct _xmlDoc;
struct _xmlNode;

// The version the XML form is written in.
constexpr unsigned qmMENUBAR_FILE_VERSION = 13;

class MenubarCfgXMLFile : public MenubarCfgFile {
 public:
  explicit MenubarCfgXMLFile(const wxString& path) : path_(path) { version = qmMENUBAR_FILE_VERSION; }

  // Replaces the held menus by the file's, brought up to date; false (nothing changed) when the
  // file does not parse.
  bool ParseMenubars() override;
  // Reads an already parsed file of this form (the document stays the caller's).
  void ReadDocument(_xmlDoc* doc);
  const MenuStructList& GetMenubars() override { return menus_; }
  // A copy of `menus` becomes the held tree, which is then written.
  void SetMenubars(const MenuStructList& menus) override;
  // Writes the held tree; false when the file could not be written (or a label holds a
  // character an XML file cannot keep), the file then left as it was.
  bool FlushMenubarCfg() override;
  void FlushMenuItems(const MenuStructList& list, _xmlNode* element);
  // Reads the entries below a menu element as a file of `fileVersion` holds them.
  void AddMenuItems(_xmlNode* element, MenuStruct& parent, unsigned fileVersion);
  void DeleteMenubars() { menus_.clear(); }
  void DeleteMenuItems(MenuStruct& node) { node.children.clear(); }

  const wxString& GetPath() const { return path_; }

 private:
  // The changes for files older than the current version, by `version`.
  void Upgrade();

  wxString path_;
  MenuStructList menus_;
};

class MenubarCfgTXTFile : public MenubarCfgFile {
 public:
  explicit MenubarCfgTXTFile(const wxString& path) : path_(path) {}

  // Replaces the held menus by the file's; false when it cannot be read or its first line is no
  // menu line.
  bool ParseMenubars() override;
  const MenuStructList& GetMenubars() override { return menus_; }
  // A copy of `menus` becomes the held tree; nothing is written.
  void SetMenubars(const MenuStructList& menus) override;
  // Writes the held tree in the XML form to the file's path.
  bool FlushMenubarCfg() override;
  void DeleteMenubars() { menus_.clear(); }
  void DeleteMenuItems(MenuStruct& node) { node.children.clear(); }

 private:
  // Reads the entry lines of one menu into `parent`, up to its "LM" line, a "}" line or the end
  // of the file.
  void AddMenuItems(MenuStruct& parent);

  wxString path_;
  MenuStructList menus_;
  // The lines of the file while a read runs, and the next one to read.
  std::vector<wxString> lines_;
  size_t next_ = 0;
};

// The file formats of the menu-bar file (MenubarCfgFile::SetFactory): with `forceXML` a new XML
// file object for the path, not read; else the XML form when the file parses as XML (read
// once), else the text form when it reads as a menu text, else null.
std::unique_ptr<MenubarCfgFile> qmMenubarFileFormats(const wxString& path, bool forceXML);
