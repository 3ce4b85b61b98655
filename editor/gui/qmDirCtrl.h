// The File View tree of the places pane: the themed folder tree with its filter bar, the filter
// and split buttons at the bar's right, and the context menus with their commands on disk
// (open, rename, delete, new file and folder, filters, hidden files, the open-file path). Split,
// it shows folders only and lists the folder selected or expanded in the places list below it;
// unsplit it shows folders and files.
#pragma once
#include <functional>
#include <memory>

#include <wx/treebase.h>

#include "korDirCtrl.h"
#include "placeListCtrl.h"
#include "qmList.h"

class dlgSetFilters;
class qmToolTipGeneric;
class qmToolTipText;
class wxDirItemData;
class wxMenu;
class wxTreeEvent;
namespace korThemes {
class korBitmapButton;
}

class qmDirCtrl : public korThemes::korDirCtrl {
 public:
  enum : int { ID_TREE = 7000 };
  // The commands of the context menus.
  enum : int {
    ID_SET_FILTERS = 1000,
    ID_OPEN = 1001,
    ID_OPEN_DEFAULT = 1002,
    ID_RENAME = 1003,
    ID_DELETE = 1004,
    ID_REFRESH = 1010,
    ID_SHOW_HIDDEN = 1013,
    ID_OPEN_PATH_FILE = 1014,
    ID_OPEN_PATH_FOLDER = 1015,
    ID_NEW_FOLDER = 1016,
    ID_NEW_FILE = 1017
  };

  // What the pane asks of the rest of the editor: the places list's questions and openings,
  // and the pop-up of its own menus; tests give their own.
  class Host : public placeListCtrl::Host {
   public:
    // Pops the menu up at the pointer over the pane.
    virtual void ShowTreeMenu(qmDirCtrl& pane, wxMenu& menu);
    // Shows the filter dialog modally; its result (wxID_OK, wxID_CANCEL).
    virtual int ShowFilterDialog(dlgSetFilters& dialog);
  };
  // Null restores the default host.
  static void SetHost(Host* host);
  static Host& GetHost();

  // One selected item of the tree and its record.
  struct SelectedItem {
    wxTreeItemId item;
    wxDirItemData* data = nullptr;
    bool operator==(const SelectedItem& other) const { return item == other.item; }
  };

  qmDirCtrl();
  ~qmDirCtrl() override;
  // The places pane gives window id 1002 and wxBORDER_NONE | wxDIRCTRL_SHOW_FILTERS |
  // wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_EDIT_LABELS, with wxDIRCTRL_DIR_ONLY while split.
  void Create(int themeId, placeListCtrl* placesList, wxWindow* parent, wxWindowID id, const wxString& dir,
              const wxString& filter, int defaultFilter, const wxPoint& pos, const wxSize& size, long style);

  // The first selected item's path, folder or file; empty with nothing selected.
  wxString GetPath() const override;
  // As GetPath, but empty for a folder.
  wxString GetFilePath() const override;
  // Selects the path alone, the folders above it expanded.
  void SetPath(const wxString& path) override;
  wxString GetPathExpand(bool& expanded) const;
  wxString GetFirstVisiblePath() const;
  // The pattern of the filter chosen in the filter bar ("All files (*)" gives "*").
  void GetFilters(wxString& pattern) const;

  // Navigation for the main window: the path's item selected (the places list not listed while
  // the tree moves); a folder's children read again.
  bool SelectDir(const wxString& path, bool expand);
  void SelectItem(wxString& path);
  void RefreshDir(const wxString& dir);

  // The split button's work: "PlacesSplit" turned over, the main window told, the tree made
  // anew for the other mode.
  void ToggleSplit();

  // The selection snapshot: the records of the selected items in the tree's selection order.
  void AddSelections();
  // The path of a new folder (file) in `dir`: "New Folder" ("New File"), else that name with the
  // first free number of 0 to 100 appended; `name` the chosen name.
  wxString CheckDuplicateDir(const wxString& dir, wxString& name);
  wxString CheckDuplicateFile(const wxString& dir, wxString& name);
  // The filter dialog over the main window; on OK the new filters are stored and shown.
  void SetFilters();

  void OnRMouseUp(wxMouseEvent& event);
  void OnRMouseUpFilter(wxMouseEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnKeyDownTree(wxKeyEvent& event);
  void OnEndEditTree(wxTreeEvent& event);

  // The tooltip text of the tree item under `point` (tree coordinates): empty over no item, over
  // an expand button or while the left button is held.
  qmToolTipText ToolTipAt(const wxPoint& point, bool leftDown) const;
  qmToolTipGeneric* GetToolTip() const { return toolTip_.get(); }

  korThemes::korBitmapButton* GetSplitButton() const { return splitButton_; }
  korThemes::korBitmapButton* GetFilterButton() const { return filterButton_; }
  const wxTreeItemId& GetClickedItem() const { return clickedItem_; }
  bool GetShowHiddenFlag() const { return showHidden_; }
  placeListCtrl* GetPlacesList() const { return placesList_; }
  // Makes the places list when the tree lists a folder in it and it is not made yet (the
  // places pane makes its list when it first splits); returns the list.
  void SetPlacesListMaker(std::function<placeListCtrl*()> maker) { placesListMaker_ = std::move(maker); }
  const wxString& GetLastListedFolder() const { return lastListed_; }

 protected:
  void DoResize() override;

 private:
  void OnTreeSelected(wxTreeEvent& event);
  void OnTreeExpanded(wxTreeEvent& event);
  void OnItemActivatedTree(wxTreeEvent& event);
  void OnTreeCtrlMouseMotion(wxMouseEvent& event);
  void OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event);
  void OnTreeCtrlGetToolTip(wxTreeEvent& event);
  void OnUpdateUi(wxUpdateUIEvent& event);
  void OnWindowDestroy(wxWindowDestroyEvent& event);
  void UnbindTree();
  void OnButtonClicked(wxCommandEvent& event);
  void SetSplitImage(bool split);
  void OpenSelection();
  void DeleteSelection();
  void NewEntries(bool folder);
  void RefreshItem(const wxTreeItemId& item);
  void ReadFolderAgain(const wxTreeItemId& item);
  void ToggleView();

  qmList<SelectedItem, const SelectedItem&> selections_;
  wxTreeItemId clickedItem_;
  wxTreeItemId afterDeleteItem_;
  bool showHidden_ = false;
  korThemes::korBitmapButton* splitButton_ = nullptr;
  korThemes::korBitmapButton* filterButton_ = nullptr;
  placeListCtrl* placesList_ = nullptr;
  std::function<placeListCtrl*()> placesListMaker_;
  // The places list, made now when it is not made yet.
  placeListCtrl* PlacesList();
  std::unique_ptr<qmToolTipGeneric> toolTip_;
  // The last item's tooltip: the pointer moves over one item many times, and its size and
  // date are read from the disk once.
  mutable wxTreeItemId tipItem_;
  mutable wxString tipPath_;
  mutable std::unique_ptr<qmToolTipText> tipText_;
  wxString lastListed_;
  bool guard_ = false;
  long unsplitStyle_ = 0;
  long splitStyle_ = 0;

  wxDECLARE_DYNAMIC_CLASS(qmDirCtrl);
  wxDECLARE_EVENT_TABLE();
};
