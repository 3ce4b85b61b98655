// The favourites editor: the list of titles and contents, the fields of the selected entry, and
// the buttons that add, move and delete entries. Only OK writes the settings.
#include "frfavorites.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

#include "newfavorite.h"
#include "qmConfig.h"
#include "qmMain.h"

// clang-format off
wxBEGIN_EVENT_TABLE(FRFavorites, qmDialog)
  EVT_INIT_DIALOG(FRFavorites::OnInitDialog)
  EVT_LIST_ITEM_SELECTED(FRFavorites::ID_LIST, FRFavorites::OnFavItemSelected)
  EVT_BUTTON(FRFavorites::ID_NEW, FRFavorites::OnAddNew)
  EVT_BUTTON(FRFavorites::ID_MOVE_UP, FRFavorites::OnMoveUp)
  EVT_BUTTON(FRFavorites::ID_MOVE_DOWN, FRFavorites::OnMoveDown)
  EVT_BUTTON(FRFavorites::ID_DELETE, FRFavorites::OnButtonDelFavs)
  EVT_BUTTON(wxID_OK, FRFavorites::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, FRFavorites::OnCancelClick)
  EVT_BUTTON(wxID_HELP, FRFavorites::OnHelpClick)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

wxString frFavShownTitle(const wxString& title) { return title.empty() ? wxString(_("(no title)")) : title; }

}  // namespace

FRFavorites::FRFavorites(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void FRFavorites::Init() {
  list = nullptr;
  titleField = contentsField = nullptr;
  moveUpButton = moveDownButton = deleteButton = nullptr;
  lastSelected_ = -1;
  mode_ = 0;
}

bool FRFavorites::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption.empty() ? _("Edit Find/Replace Favorites") : caption, pos, size, style))
    return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void FRFavorites::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(0);
  grid->AddGrowableRow(0);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);

  auto* left = new wxBoxSizer(wxVERTICAL);
  grid->Add(left, 1, wxEXPAND | wxALL, 0);
  left->Add(new wxStaticText(this, wxID_STATIC, _("Select Favorite:")), 0, wxALIGN_LEFT | wxALL, 5);
  list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(410, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
  left->Add(list, 1, wxEXPAND | wxALL, 5);
  left->Add(new wxStaticText(this, wxID_STATIC, _("Favorite Title:")), 0, wxALIGN_LEFT | wxALL, 5);
  titleField = new wxTextCtrl(this, ID_TITLE);
  left->Add(titleField, 0, wxEXPAND | wxALL, 5);
  left->Add(new wxStaticText(this, wxID_STATIC, _("Favorite Contents")), 0, wxALIGN_LEFT | wxALL, 5);
  contentsField = new wxTextCtrl(this, ID_CONTENTS, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  left->Add(contentsField, 1, wxEXPAND | wxALL, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  grid->Add(right, 0, wxALIGN_TOP | wxALL, 0);
  right->Add(new wxButton(this, ID_NEW, _("New")), 0, wxEXPAND | wxALL, 5);
  right->Add(moveUpButton = new wxButton(this, ID_MOVE_UP, _("Move Up")), 0, wxEXPAND | wxALL, 5);
  right->Add(moveDownButton = new wxButton(this, ID_MOVE_DOWN, _("Move Down")), 0, wxEXPAND | wxALL, 5);
  right->Add(deleteButton = new wxButton(this, ID_DELETE, _("Delete")), 0, wxEXPAND | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  SetToolTip(wxEmptyString);
}

void FRFavorites::OnInitDialog(wxInitDialogEvent& event) {
  if (list->GetColumnCount() == 0) {
    list->InsertColumn(0, _("Title"), wxLIST_FORMAT_LEFT, 150);
    list->InsertColumn(1, _("Contents"), wxLIST_FORMAT_LEFT, 250);
  }
  InitFavorites();
  EnableControls(list->GetItemCount() > 0);
  // The moves follow the selected row, as its selection set them.
  if (lastSelected_ >= 0) {
    moveUpButton->Enable(lastSelected_ != 0);
    moveDownButton->Enable(lastSelected_ != list->GetItemCount() - 1);
  }
  event.Skip();
}

void FRFavorites::InitFavorites() {
  const qmConfig& config = *qmConfig::Instance();
  const wxArrayString& titles = mode_ == 1 ? config.replaceFavoritesTitles : config.findFavoritesTitles;
  const wxArrayString& contents = mode_ == 1 ? config.replaceFavorites : config.findFavorites;
  list->DeleteAllItems();
  entries_.clear();
  lastSelected_ = -1;
  for (size_t i = 0; i < contents.size(); ++i) {
    entries_.push_back({i < titles.size() ? titles[i] : wxString(), contents[i]});
    const long row = list->InsertItem(static_cast<long>(i), wxEmptyString);
    ShowRow(row);
  }
  if (!entries_.empty()) SelectRow(0);
}

void FRFavorites::EnableControls(bool enable) {
  wxWindow* controls[] = {list, titleField, contentsField, deleteButton, moveUpButton, moveDownButton};
  for (wxWindow* w : controls) w->Enable(enable);
}

void FRFavorites::ShowRow(long row) {
  if (row < 0 || row >= static_cast<long>(entries_.size())) return;
  list->SetItem(row, 0, frFavShownTitle(entries_[row].title));
  list->SetItem(row, 1, entries_[row].contents);
}

long FRFavorites::SelectedRow() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

void FRFavorites::SelectRow(long row) {
  if (row < 0 || row >= list->GetItemCount()) return;
  if (SelectedRow() == row && lastSelected_ == row) return;
  // The control reports a selection made from code on some platforms and not on others: the
  // selection's own steps run here, once.
  SetEvtHandlerEnabled(false);
  list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  SetEvtHandlerEnabled(true);
  list->EnsureVisible(row);
  wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, ID_LIST);
  selected.m_itemIndex = row;
  OnFavItemSelected(selected);
}

void FRFavorites::OnFavItemSelected(wxListEvent& event) {
  const long a = event.GetIndex();
  if (a < 0 || a >= static_cast<long>(entries_.size())) return;
  SaveLastSelectedItem();
  const long count = static_cast<long>(entries_.size());
  moveUpButton->Enable(a != 0);
  moveDownButton->Enable(a != count - 1);
  titleField->ChangeValue(entries_[a].title);
  contentsField->ChangeValue(entries_[a].contents);
  lastSelected_ = static_cast<int>(a);
}

void FRFavorites::SaveLastSelectedItem() {
  if (lastSelected_ < 0 || lastSelected_ >= static_cast<int>(entries_.size())) return;
  FavoriteEntry& entry = entries_[lastSelected_];
  entry.contents = contentsField->GetValue();
  entry.title = titleField->GetValue().empty() ? wxString(_("(no title)")) : titleField->GetValue();
  ShowRow(lastSelected_);
}

void FRFavorites::AddEntry(const wxString& title, const wxString& contents) {
  EnableControls(true);
  entries_.push_back({title, contents});
  const long row = list->InsertItem(list->GetItemCount(), wxEmptyString);
  ShowRow(row);
  SelectRow(row);
}

void FRFavorites::OnAddNew(wxCommandEvent&) {
  NewFavorite ask(this, NewFavorite::ID_DIALOG, _("New Favorite"), wxDefaultPosition, wxSize(400, 300),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  if (ask.ShowModal() != wxID_OK) return;
  AddEntry(ask.GetTitle(), ask.GetContents());
}

void FRFavorites::MoveSelected(int by) {
  const long s = SelectedRow();
  if (s < 0) return;
  const long n = s + by;
  if (n < 0 || n >= static_cast<long>(entries_.size())) return;
  // The fields hold the edits of the row that moves: they go with it.
  SaveLastSelectedItem();
  std::swap(entries_[s], entries_[n]);
  ShowRow(s);
  ShowRow(n);
  lastSelected_ = static_cast<int>(n);
  SelectRow(n);
}

void FRFavorites::OnMoveUp(wxCommandEvent&) { MoveSelected(-1); }
void FRFavorites::OnMoveDown(wxCommandEvent&) { MoveSelected(1); }

void FRFavorites::OnButtonDelFavs(wxCommandEvent&) {
  const long s = SelectedRow();
  if (s < 0 || s >= static_cast<long>(entries_.size())) return;
  lastSelected_ = -1;  // the deleted row's edits go with it
  entries_.erase(entries_.begin() + s);
  list->DeleteItem(s);
  if (entries_.empty()) {
    titleField->ChangeValue(wxEmptyString);
    contentsField->ChangeValue(wxEmptyString);
    deleteButton->Enable(false);
    moveUpButton->Enable(false);
    moveDownButton->Enable(false);
    return;
  }
  const long next = s > 0 ? s - 1 : 0;
  SelectRow(next);
}

void FRFavorites::OnOkClick(wxCommandEvent&) {
  SaveLastSelectedItem();
  wxArrayString titles, contents;
  for (const FavoriteEntry& entry : entries_) {
    titles.Add(entry.title);
    contents.Add(entry.contents);
  }
  qmConfig& config = *qmConfig::Instance();
  (mode_ == 1 ? config.replaceFavoritesTitles : config.findFavoritesTitles) = titles;
  (mode_ == 1 ? config.replaceFavorites : config.findFavorites) = contents;
  EndDialog(wxID_OK);
}

void FRFavorites::OnCancelClick(wxCommandEvent&) { EndDialog(wxID_CANCEL); }

void FRFavorites::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal("Find command", this);
}
