// The main window's two menu models, the menu bar and the context menu, and where they come
// from: the user's menu files in the configuration folder or, when none can be read, the
// built-in menu texts. The customisation dialogs read the models, hand back edited copies and
// ask for them to be written back.
#pragma once
#include <wx/hashmap.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <unordered_map>

#include "MenuStruct.h"

class qmMenuTextCursor;

// A menu-bar file: XML, or the legacy menu text, chosen by GetInstance.
class MenubarCfgFile {
 public:
  using Factory = std::function<std::unique_ptr<MenubarCfgFile>(const wxString& path, bool forceXML)>;
  virtual ~MenubarCfgFile() = default;

  // With `forceXML` a new XML writer for the path; otherwise the reader that read the file, or
  // null when no reader could. Null while no file format is registered.
  static std::unique_ptr<MenubarCfgFile> GetInstance(const wxString& path, bool forceXML);
  // Registers the file formats (null: none).
  static void SetFactory(Factory factory);
  static bool HasFactory();

  virtual bool ParseMenubars() = 0;
  virtual const MenuStructList& GetMenubars() = 0;
  virtual void SetMenubars(const MenuStructList& menus) = 0;
  virtual bool FlushMenubarCfg() = 0;

  // The format version of the file read (the XML form's own, 13, until a file is read).
  unsigned version = 1;
};

// A context-menu file, chosen in the same way.
class PopupMenuCfgFile {
 public:
  using Factory = std::function<std::unique_ptr<PopupMenuCfgFile>(const wxString& path, bool forceXML)>;
  virtual ~PopupMenuCfgFile() = default;

  static std::unique_ptr<PopupMenuCfgFile> GetInstance(const wxString& path, bool forceXML);
  static void SetFactory(Factory factory);
  static bool HasFactory();

  virtual bool ParseMenus() = 0;
  // The menu read (null: none).
  virtual const MenuStruct* GetMenu() = 0;
  virtual void SetMenu(const MenuStruct* menu) = 0;
  virtual bool FlushPopupMenuCfg() = 0;
};

// Key text to command id.
using qmHotkeyMap = std::unordered_map<wxString, int, wxStringHash, wxStringEqual>;

class qmMenuModels : public qmContextMenuModel {
 public:
  qmMenuModels() = default;
  ~qmMenuModels() override;
  qmMenuModels(const qmMenuModels&) = delete;
  qmMenuModels& operator=(const qmMenuModels&) = delete;

  // Fill the menu-bar model (the named configuration's file, else the default file, else the
  // built-in text) and the context-menu model (the default file, else the built-in text).
  void LoadMenu();
  void LoadPopupMenu();
  // Read a menu file into the model; false when there is no file or it does not parse.
  bool ParseMenuBar(const wxString& path);
  bool ParsePopupMenu(const wxString& path);
  // Build a model from a text in the menu text format; false for an empty text, which leaves
  // the model as it was.
  bool wxLoadMenu(const wxString& text);
  bool wxLoadPopupMenu(const wxString& text);
  void wxLoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& parent);

  // The menu-bar model: replaced by a copy of `menus`, or the model itself.
  void SetMenubars(const MenuStructList& menus);
  MenuStructList& GetMenubars() { return menubars_; }
  // `destination` gets a copy of the children of `source`.
  void SetMenuItems(MenuStruct& destination, const MenuStruct& source);
  void DeleteMenuItems(MenuStruct& node) { node.children.clear(); }
  void DeleteMenubars() { menubars_.clear(); }
  // Replaces the menu bar and rebuilds it.
  void UpdateMenubar(const MenuStructList& menus);

  // The context-menu model: replaced by a copy of `menu` (nothing happens for null), or the
  // model itself (null before one is read).
  void SetPopupMenu(const MenuStruct* menu);
  const qmMenuModelNode* GetViewPopupMenu() override { return popup_.get(); }
  MenuStruct* GetPopupMenuModel() { return popup_.get(); }
  void SetPopupMenuItems(MenuStruct& destination, const MenuStruct& source) { SetMenuItems(destination, source); }
  void DeletePopupMenu() { popup_.reset(); }

  // Write a model to its file (the default file when none was read); false when it could not.
  bool FlushMenubarCfg();
  bool FlushPopupMenuCfg();

  // The named configurations in use ("LastMenuConfig", "LastPopupMenuConfig") and the files.
  const wxString& GetMenuConfigName() const { return menuConfigName_; }
  const wxString& GetPopupMenuConfigName() const { return popupMenuConfigName_; }
  const wxString& GetMenuPath() const { return menuPath_; }
  const wxString& GetPopupMenuPath() const { return popupMenuPath_; }

  // The context menu the customisation dialog opens at (set by the context menus themselves).
  void SetPopupMenuName(const wxString& name) override { popupMenuName_ = name; }
  const wxString& GetPopupMenuName() const { return popupMenuName_; }

  // Default keys of the commands in the current key map, by key text.
  qmHotkeyMap hotkeyMap;

 protected:
  // Rebuilds the menu bar from the model (the window does; nothing here).
  virtual void CreateMenuBar() {}
  // The configuration folder with a trailing separator.
  virtual wxString MenuConfigDir() const;
  // A menu file that exists and could not be read: the built-in menus serve instead. Logged
  // here; the window tells the user.
  virtual void ReportUnreadMenuFile(const wxString& path);

 private:
  MenuStructList menubars_;
  std::unique_ptr<MenuStruct> popup_;
  std::unique_ptr<MenubarCfgFile> menuFile_;
  std::unique_ptr<PopupMenuCfgFile> popupMenuFile_;
  wxString menuPath_, popupMenuPath_;
  wxString menuConfigName_, popupMenuConfigName_;
  wxString popupMenuName_;
};
