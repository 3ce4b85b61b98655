// The main window's "Places" page: the places pane made at start on the stored folder, the split
// and file-tree commands that reach it, the active document's folder shown in its tree, and
// the tree's state as the close stores it.
#include <wx/filename.h>
#include <wx/treectrl.h>

#include "SimpleLogger.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmDirCtrl.h"
#include "qmMain.h"
#include "qmPlacesPanel.h"

class qmPlacesPaneLinks : public qmPlacesSplitPane, public qmFileViewTree {
 public:
  explicit qmPlacesPaneLinks(qmPlacesPanel& pane) : pane_(pane) {}
  void Split() override { pane_.Split(); }
  void UnSplit() override { pane_.UnSplit(); }
  void ReadFolder(const wxString& path) override {
    // A tree not made yet reads the folder when it is made.
    if (pane_.ControlsBuilt() && pane_.GetDirCtrl()) pane_.GetDirCtrl()->RefreshDir(path);
  }
  void SelectPath(const wxString& path) override {
    wxString target = path;
    if (pane_.GetDirCtrl()) pane_.GetDirCtrl()->SelectItem(target);
  }

 private:
  qmPlacesPanel& pane_;
};

wxWindow* qmMain::CreatePlacesPane(wxWindow* parent) {
  // The tree reads the file system and the desktop's file types when its page is first shown,
  // after the window's first paint, or when a command needs it.
  placesPanel_ =
      new qmPlacesPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, true);
  const wxString folder = qmConfig::Instance()->explorerFolder;
  placesPanel_->SetPath(folder.empty() ? wxGetHomeDir() : folder);
  placesLinks_ = std::make_shared<qmPlacesPaneLinks>(*placesPanel_);
  // A split or a tree given before (tests give their own) stays in use.
  if (!placesPane_) SetPlacesPane(placesLinks_.get());
  if (!fileViewTree_) SetFileViewTree(placesLinks_.get());
  return placesPanel_;
}

void qmMain::ExpandPlacesTree(const wxString& path) {
  qmDirCtrl* tree = placesPanel_ ? placesPanel_->GetDirCtrl() : nullptr;
  if (!tree || path.empty()) return;
  // The tree selects several items: the path's item is to stand alone.
  tree->UnselectAll();
  tree->ExpandPath(path);
}

void qmMainAppParts::ExpandPlacesPath(const wxString& path) {
  if (qmWin()) qmWin()->ExpandPlacesTree(path);
}

bool qmMain::GetPlacesTreeValues(qmPlacesTreeValues& values) {
  // A tree never made leaves the settings it would have read as they are.
  if (closeParts_ || !placesPanel_ || !placesPanel_->ControlsBuilt() || !placesPanel_->GetDirCtrl())
    return CloseParts().GetPlacesValues(values);
  qmDirCtrl* tree = placesPanel_->GetDirCtrl();
  values.firstVisibleItem = tree->GetFirstVisiblePath();
  values.horizontalScrollPosition = tree->GetTreeCtrl() ? tree->GetTreeCtrl()->GetScrollPos(wxHORIZONTAL) : 0;
  values.folder = tree->GetPath();
  values.filter = tree->GetFilter();
  values.defaultPath = tree->GetDefaultPath();
  values.defaultFilter = tree->GetFilterIndex();
  return true;
}
