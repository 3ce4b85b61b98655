// The main window's side-notebook lists: the open documents pane on the "Open" page, and the
// favourites pane on the "Lists" page, rebuilt when the favourite files dialog has saved its list.
#include "FavoriteExp.h"
#include "qmDropTarget.h"
#include "qmMain.h"
#include "qmOpenDocCtrl.h"
#include "qmTreeCtrl.h"

wxWindow* qmMain::CreateOpenDocPane(wxWindow* parent) {
  openDocCtrl_ = new qmOpenDocCtrl(parent, qmTREE_OPEN_DOCS, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  openDocCtrl_->GetTree()->AssignFileIconListWhenShown();
  openDocCtrl_->SetDropTarget(new qmDropTarget(this, nullptr));
  openDocTreePanel_ = std::make_unique<qmOpenDocTreePanel>(*openDocCtrl_->GetTree());
  // A panel given before (tests give their own) stays in use.
  if (!openDocPanel_) SetOpenDocPanel(openDocTreePanel_.get());
  return openDocCtrl_;
}

wxWindow* qmMain::CreateFavoritesPane(wxWindow* parent) {
  favoritesPane_ = new FavoriteExp(0, parent, 1003, wxDefaultPosition, wxDefaultSize, 0);
  return favoritesPane_;
}

void qmMain::OnUpdateFavorites(wxCommandEvent&) {
  if (favoritesPane_) favoritesPane_->UpdateFavoriteItems(TI_FAV_ROOT);
}
