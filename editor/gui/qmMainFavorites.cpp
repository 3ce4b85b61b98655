// The main window's favourites pane: made on the workspace's "Lists" page, and rebuilt when the
// favourite files dialog has saved its list.
#include "FavoriteExp.h"
#include "qmMain.h"
#include "qmTreeCtrl.h"

wxWindow* qmMain::CreateFavoritesPane(wxWindow* parent) {
  favoritesPane_ = new FavoriteExp(0, parent, 1003, wxDefaultPosition, wxDefaultSize, 0);
  return favoritesPane_;
}

void qmMain::OnUpdateFavorites(wxCommandEvent&) {
  if (favoritesPane_) favoritesPane_->UpdateFavoriteItems(TI_FAV_ROOT);
}
