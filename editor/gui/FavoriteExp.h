// The favourites pane of the side notebook's "Lists" page: the fixed "Favorites" branch (the
// list the favourite files dialog edits, setting "Files"/"FavoriteFiles") and the groups the
// user names in the pane (setting "Files"/"FileList"), in one tree above which a row holds the
// group-name field and the add-group, remove and add-entry buttons. The row and the tree are made
// when the page is first shown (or a caller asks for them): a start seldom shows this page.
#pragma once
#include <functional>
#include <memory>

#include <wx/arrstr.h>

#include "korContainers.h"
#include "qmDeferredControls.h"

class qmTreeCtrl;
class qmToolTipGeneric;
class wxTreeItemId;
namespace korThemes {
class korComboBox;
class korBitmapButton;
}  // namespace korThemes

class FavoriteExp : public korThemes::korPanel, public qmDeferredControls {
 public:
  // The window ids of the pane's controls.
  enum : int { ID_GROUP_NAME = 1000, ID_ADD_GROUP = 1001, ID_REMOVE = 1002, ID_ADD_ENTRY = 1003, ID_TREE = 1007 };
  // The two commands of the add-entry menu (and of the tree's own menu, passed on).
  enum : int { CMD_ADD_FOLDER = 1011, CMD_ADD_FILE = 1012 };

  // Asks for a file (folder false) or a folder (folder true) to add, starting at `start`;
  // empty when cancelled. Tests give their own; null restores the toolkit's selectors.
  typedef std::function<wxString(bool folder, const wxString& start)> Chooser;
  static void SetChooser(Chooser chooser);
  // The stored form of a favourite, which the favourite files dialog shares: a remote file's
  // address ("ftp://", "ftps://", "sftp://" anywhere) or its "account|path" form.
  static bool IsRemoteEntry(const wxString& entry);

  FavoriteExp();
  FavoriteExp(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
  ~FavoriteExp() override;
  bool Create(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  // 1008 rebuilds the "Favorites" branch from "FavoriteFiles"; 1009 appends the groups of
  // "FileList". Before the tree is made, nothing: it is filled from both settings when made.
  void UpdateFavoriteItems(int kind);
  // 1008: the "Favorites" node's entries; 1009: every group in the "FileList" form.
  wxArrayString GetFileList(int kind);
  void SaveNodeState() {}
  void LoadNodeState() {}
  void EnableRemoveItems(bool enable);
  void SetFocus() override;
  void OnDefaultCommand(wxCommandEvent& event);

  // The controls, made now when they are not made yet.
  qmTreeCtrl* GetTree() {
    BuildControls();
    return tree_;
  }
  korThemes::korComboBox* GetGroupField() {
    BuildControls();
    return groupName_;
  }
  korThemes::korBitmapButton* GetAddGroupButton() {
    BuildControls();
    return addGroup_;
  }
  korThemes::korBitmapButton* GetRemoveButton() {
    BuildControls();
    return remove_;
  }

  void OnTextChange(wxCommandEvent& event);
  void OnAddNewItem(wxCommandEvent& event);
  void OnRemoveItem(wxCommandEvent& event);
  void OnNewFileFolder(wxCommandEvent& event);

 private:
  void MakeControls() override;
  wxTreeItemId FavoritesNode() const;
  bool IsGroupName(const wxString& name) const;
  void AddEntry(const wxString& text, int kind, int image);
  void OnTreeCtrlMouseMotion(wxMouseEvent& event);
  void OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event);

  korThemes::korComboBox* groupName_ = nullptr;
  korThemes::korBitmapButton* addGroup_ = nullptr;
  korThemes::korBitmapButton* remove_ = nullptr;
  korThemes::korBitmapButton* addEntry_ = nullptr;
  qmTreeCtrl* tree_ = nullptr;
  int themeId_ = 0;
  std::unique_ptr<qmToolTipGeneric> toolTip_;

  wxDECLARE_DYNAMIC_CLASS(FavoriteExp);
  wxDECLARE_EVENT_TABLE();
};
