// The edit-bookmarks dialog.
#include "EditMenuBmk.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "qmView.h"

EditMenuBmk::EditMenuBmk(wxWindow* parent, int id, const wxString& caption, const wxPoint& position,
                         const wxSize& size, long style)
    : qmDialog(parent, id, caption, position, size, style) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  CreateControls();
  SetAffirmativeId(kOK);
  SetEscapeId(kCancel);
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre(wxBOTH);
  bookmarkList->InsertColumn(0, wxEmptyString);
  bookmarkList->SetColumnWidth(0, 500);
  Bind(wxEVT_BUTTON, &EditMenuBmk::OnButtonDelClick, this, kDeleteId);
  Bind(wxEVT_BUTTON, &EditMenuBmk::OnButtonDelAllClick, this, kDeleteAllId);
  Bind(wxEVT_LIST_ITEM_SELECTED, &EditMenuBmk::OnSelectionClick, this, kListId);
  // The dialog opens with the keys in its list, so that the arrows choose a bookmark at once.
  bookmarkList->SetFocus();
}

void EditMenuBmk::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableRow(0);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);
  // The trailing spaces widen the first column.
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Select:") + wxString(wxT(' '), 53)), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Edit:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bookmarkList = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
  grid->Add(bookmarkList, 1, wxEXPAND | wxALL, 5);
  auto* side = new wxFlexGridSizer(4, 2, 0, 0);
  side->AddGrowableRow(0);
  grid->Add(side, 1, wxEXPAND, 0);
  nameField = new wxTextCtrl(this, kNameId, wxEmptyString);
  nameField->SetMaxLength(40);
  // As wide as its column, one line high where the row grows.
  nameField->SetMinSize(wxSize(GetTextExtent(wxString(wxT(' '), 47)).x, -1));
  side->Add(nameField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  deleteButton = new wxButton(this, kDeleteId, _("&Delete"));
  side->Add(deleteButton, 0, wxALIGN_CENTER | wxALL, 5);
  side->Add(new wxStaticText(this, wxID_STATIC, wxString(wxT(' '), 47)), 1, wxEXPAND | wxALL, 5);
  deleteAllButton = new wxButton(this, kDeleteAllId, _("Delete &All"));
  side->Add(deleteAllButton, 0, wxALIGN_CENTER | wxALL, 5);
  side->Add(5, 5, 0, wxALL, 5);
  side->Add(5, 5, 0, wxALL, 5);
  auto* ok = new wxButton(this, kOK, _("OK"));
  ok->SetDefault();
  side->Add(ok, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  side->Add(new wxButton(this, kCancel, _("Cancel")), 0, wxALIGN_CENTER | wxALL, 5);
}

void EditMenuBmk::EnableEditing(bool on) {
  nameField->Enable(on);
  deleteButton->Enable(on);
  deleteAllButton->Enable(on);
}

long EditMenuBmk::SelectedRow() const { return bookmarkList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

void EditMenuBmk::SelectRow(long row) {
  bookmarkList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  // The selection event shows the name; set it here too, for a row that was selected already.
  if (row >= 0 && size_t(row) < rows.size()) nameField->ChangeValue(rows[size_t(row)].name);
}

void EditMenuBmk::LoadListBox(qmView* view) {
  if (!view) return;
  qmViewBookmarks& bookmarks = view->Bookmarks();
  const std::vector<BOOKMARK> list = bookmarks.List();
  if (list.empty()) EnableEditing(false);
  bookmarkList->DeleteAllItems();
  rows.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    rows.push_back(list[i]);
    bookmarkList->InsertItem(long(i), bookmarks.GetBookmarkName(static_cast<long long>(i), list[i].line));
  }
  if (!rows.empty()) SelectRow(0);
}

void EditMenuBmk::SetListBMK() {
  const long row = SelectedRow();
  if (rows.empty() || row < 0 || size_t(row) >= rows.size()) return;
  rows[size_t(row)].name = nameField->GetValue();
}

void EditMenuBmk::GetListBMK(std::vector<BOOKMARK>& list) const { list.insert(list.end(), rows.begin(), rows.end()); }

void EditMenuBmk::OnButtonDelClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  if (row >= 0 && size_t(row) < rows.size()) {
    nameField->Clear();
    bookmarkList->DeleteItem(row);
    rows.erase(rows.begin() + row);
    if (rows.empty())
      EnableEditing(false);
    else
      SelectRow(size_t(row) < rows.size() ? row : row - 1);
  }
  event.Skip();
}

void EditMenuBmk::OnButtonDelAllClick(wxCommandEvent& event) {
  bookmarkList->DeleteAllItems();
  rows.clear();
  nameField->Clear();
  EnableEditing(false);
  event.Skip();
}

void EditMenuBmk::OnSelectionClick(wxListEvent& event) {
  const long row = event.GetIndex();
  nameField->ChangeValue(row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)].name : wxString());
  event.Skip();
}
