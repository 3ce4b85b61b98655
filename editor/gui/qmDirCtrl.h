// The File View tree of the places pane: the themed folder tree with its filter bar and the
// split button at the bar's right. Split, it shows folders only and lists the folder selected
// or expanded in the places list below it; unsplit it shows folders and files.
#pragma once
#include "korDirCtrl.h"

class placeListCtrl;
class wxTreeEvent;
namespace korThemes {
class korBitmapButton;
}

class qmDirCtrl : public korThemes::korDirCtrl {
 public:
  enum : int { ID_TREE = 7000 };

  qmDirCtrl();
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

  korThemes::korBitmapButton* GetSplitButton() const { return splitButton_; }
  placeListCtrl* GetPlacesList() const { return placesList_; }
  const wxString& GetLastListedFolder() const { return lastListed_; }

 protected:
  void DoResize() override;

 private:
  void OnTreeSelected(wxTreeEvent& event);
  void OnTreeExpanded(wxTreeEvent& event);
  void OnItemActivatedTree(wxTreeEvent& event);
  void OnButtonClicked(wxCommandEvent& event);
  void SetSplitImage(bool split);

  korThemes::korBitmapButton* splitButton_ = nullptr;
  placeListCtrl* placesList_ = nullptr;
  wxString lastListed_;
  bool guard_ = false;
  long unsplitStyle_ = 0;
  long splitStyle_ = 0;

  wxDECLARE_DYNAMIC_CLASS(qmDirCtrl);
};
