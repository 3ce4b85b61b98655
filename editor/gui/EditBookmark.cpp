// The bookmark name dialog.
#include "EditBookmark.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

EditBookmark::EditBookmark(const wxString& name, wxWindow* parent, bool newBookmark, int id, const wxString& caption,
                           const wxPoint& position, const wxSize& size, long style)
    : qmDialog(parent, id, caption, position, size, style), name(name), newBookmark(newBookmark) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
  grid->Add(new wxStaticText(this, wxID_STATIC, _("Enter name(up to 40 characters):")), 0, wxALIGN_CENTER | wxALL, 5);
  grid->Add(5, 5, 0, wxALL, 5);
  nameField = new wxTextCtrl(this, kNameId, wxEmptyString);
  nameField->SetMaxLength(40);
  grid->Add(nameField, 0, wxEXPAND | wxALL, 5);
  auto* ok = new wxButton(this, kOK, _("OK"));
  ok->SetDefault();
  grid->Add(ok, 0, wxALIGN_CENTER | wxALL, 5);
  hint = new wxStaticText(this, wxID_STATIC, _("Clear name to delete"));
  hint->Enable(false);
  grid->Add(hint, 0, wxEXPAND | wxALL, 5);
  grid->Add(new wxButton(this, kCancel, _("Cancel")), 0, wxALIGN_CENTER | wxALL, 5);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetAffirmativeId(kOK);
  SetEscapeId(kCancel);
  SetSizer(top);
  top->Fit(this);
  top->SetSizeHints(this);
  Centre(wxBOTH);
  nameField->ChangeValue(name);
  if (newBookmark) hint->Hide();
  ok->Bind(wxEVT_BUTTON, &EditBookmark::OnOkClick, this);
}

void EditBookmark::OnOkClick(wxCommandEvent& event) {
  name = nameField->GetValue();
  event.Skip();
}

bool qmAskBookmarkName(wxWindow* parent, wxString& name, bool editing) {
  EditBookmark dialog(name, parent, !editing, 10906, _("Edit Bookmark"), wxDefaultPosition, wxSize(400, 300));
  if (dialog.ShowModal() != EditBookmark::kOK) return false;
  name = dialog.name;
  return true;
}
