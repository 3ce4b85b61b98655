// The context-menu file in its two forms: the XML form, read and written (root "POPUPMENU", one
// "Menu" element per root menu), and the legacy menu text, read only; a menu handed to a text
// file object is written in the XML form to the same path.
#pragma once
#include <memory>
#include <vector>

#include <wx/string.h>

#include "MenuStruct.h"
#include "qmMenuConfig.h"

struct _xmlNode;

struct _xmlDoc;

class PopupMenuCfgXMLFile : public PopupMenuCfgFile {
 public:
  explicit PopupMenuCfgXMLFile(const wxString& path) : path_(path) {}

  // Replaces the held menus by the file's; false (nothing changed) when it does not parse.
  bool ParseMenus() override;
  // Reads an already parsed file of this form (the document stays the caller's).
  void ReadDocument(_xmlDoc* doc);
  // The first held menu; null when none is held.
  const MenuStruct* GetMenu() override { return menus_.empty() ? nullptr : &menus_.front(); }
  // A copy of `root` becomes the only held menu; nothing happens for null. Writes nothing.
  void SetMenu(const MenuStruct* root) override;
  // Writes the held menus; false when the file could not be written (or a label holds a
  // character an XML file cannot keep), the file then left as it was.
  bool FlushPopupMenuCfg() override;
  void FlushMenuItems(const MenuStructList& list, _xmlNode* element);
  void DeleteMenuItems(MenuStruct& node) { node.children.clear(); }
  void DeletePopupMenu() { menus_.clear(); }

  const wxString& GetPath() const { return path_; }

 private:
  wxString path_;
  MenuStructList menus_;
};

class PopupMenuCfgTXTFile : public PopupMenuCfgFile {
 public:
  explicit PopupMenuCfgTXTFile(const wxString& path) : path_(path) {}

  // The file opens as text and its first line holds a menu line (the letter P, a blank and a
  // double quotation mark, in that order).
  bool CheckIfValid();
  // Reads the file's menu (appended to the held ones); false when it cannot be read.
  bool ParseMenus() override;
  const MenuStruct* GetMenu() override { return menus_.empty() ? nullptr : &menus_.front(); }
  void SetMenu(const MenuStruct* root) override;
  // Writes the menu given to SetMenu in the XML form to the file's path.
  bool FlushPopupMenuCfg() override;
  void DeleteMenuItems(MenuStruct& node) { node.children.clear(); }
  void DeletePopupMenu() { copy_.reset(); }

 private:
  bool ReadText(wxString& text) const;
  // Reads the entry lines of one menu into `parent`, up to an "LM" line, a blank line or the
  // end of the file.
  void AddMenuItems(MenuStruct& parent);

  wxString path_;
  MenuStructList menus_;
  std::unique_ptr<MenuStruct> copy_;
  // The lines of the file while a read runs, and the next one to read.
  std::vector<wxString> lines_;
  size_t next_ = 0;
};

// The file formats of the context-menu file (PopupMenuCfgFile::SetFactory): with `forceXML` a
// new XML file object for the path, not read; else the XML form when the file parses as XML
// (read once), else the text form when its first line is a menu line (not read), else null.
std::unique_ptr<PopupMenuCfgFile> qmPopupMenuFileFormats(const wxString& path, bool forceXML);
