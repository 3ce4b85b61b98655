// The menu customisation dialog: the menu bar's menus and sub-menus as a tree, the entries of
// the chosen menu, and the command catalogue to take new entries from. It edits a copy of the
// main window's menu bar; OK hands the copy back (the window rebuilds its menu bar and writes
// the menu-bar file), Cancel throws it away, and "Defaults" brings back the built-in menus.
#pragma once
#include "qmMenuTreeDialog.h"

class qmMenuTextCursor;

// The ids of the dialog and of its controls.
enum : int {
  qmID_MENUBAR_CONFIG = 10722,
  qmID_MENUBAR_TREE = 10723,
  qmID_MENUBAR_ITEMS = 10090,
  qmID_MENUBAR_COMMANDS = 10114,
  qmID_MENUBAR_FIND = 10113,
  qmID_MENUBAR_LABEL = 10734,
  qmID_MENUBAR_CATEGORY = 10737,
  qmID_MENUBAR_MENU_UP = 10738,
  qmID_MENUBAR_MENU_ADD = 10740,
  qmID_MENUBAR_MENU_RENAME = 10742,
  qmID_MENUBAR_MENU_REMOVE = 10741,
  qmID_MENUBAR_MENU_DOWN = 10739,
  qmID_MENUBAR_ITEM_UP = 10725,
  qmID_MENUBAR_ITEM_ADD = 10728,
  qmID_MENUBAR_ITEM_RENAME = 10726,
  qmID_MENUBAR_ITEM_REMOVE = 10729,
  qmID_MENUBAR_ITEM_DOWN = 10727,
  qmID_MENUBAR_OK = 5100,
  qmID_MENUBAR_CANCEL = 5101,
  qmID_MENUBAR_DEFAULTS = 10733,
  qmID_RESDEF_MENUBARS = 10734,
};

class MenubarCfg : public qmMenuTreeDialog {
 public:
  MenubarCfg() = default;
  MenubarCfg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
             long style);
  ~MenubarCfg() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);

  // The single dialog, made on first use with these arguments (later ones are ignored); the
  // tree control asks without any and gets the open dialog (null when none is open).
  static MenubarCfg* GetInstance(wxWindow* parent = nullptr, wxWindowID id = qmID_MENUBAR_CONFIG,
                                 const wxString& caption = wxString(), const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxDefaultSize, long style = 0);
  // Takes the single dialog down; the next GetInstance makes a new one.
  static void DestroyInstance();

  // The answers of the restore dialog.
  void SetResDefaults(bool restore) { resDefaults = restore; }
  void SetRemoveUserMenus(bool remove) { removeUserMenus = remove; }
  bool GetResDefaults() const { return resDefaults; }
  bool GetRemoveUserMenus() const { return removeUserMenus; }

  void CreateControls();
  // The working copy: a copy of the main window's menu bar.
  void PrepareMenuList();
  // The default set from a text in the menu text format (none for an empty text).
  void LoadDefaultMenubars(const wxString& text);
  const MenuStructList& GetDefaultMenubars() const { return defaults; }
  void LoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& record);
  bool ReadMenuLine(const wxString& line, wxString& label, wxChar& letter, bool& last, wxString& command);

  void OnMenuokClick(wxCommandEvent& event);
  void OnMenucancelClick(wxCommandEvent& event);
  void OnMoveMenuUp(wxCommandEvent& event);
  void OnRestoreDefaults(wxCommandEvent& event);

 protected:
  wxString RootLabel() const override;
  bool ShowsEmptyTree() const override { return true; }
  bool RootShowsEntries() const override { return false; }
  wxBitmap ButtonPicture(bool menuColumn, int slot) override;
  void AddDialogButtons(wxBoxSizer* findColumn, wxBoxSizer* dialogColumn) override;

 private:
  static MenubarCfg* menubarInst;
  MenuStructList defaults;
  bool resDefaults = false;
  bool removeUserMenus = false;

  wxDECLARE_DYNAMIC_CLASS(MenubarCfg);
  wxDECLARE_EVENT_TABLE();
};
