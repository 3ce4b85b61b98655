// The block-of-lines dialog: two texts in, the same two texts out after "&OK".
#include "dlgmoreignoreoptions.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// Collects two texts in a pair of fields and hands them back as plain strings, which stay readable
// once the dialog has closed. Both the one-step constructor and a separate Create call end in
// CreateControls, which builds the fields the setters write to. Text moves from field to string in
// OnOkClick alone, so a cancelled dialog leaves the strings as they were. Both button handlers
// skip their event, because it is wxDialog's own handling that ends the dialog.
wxIMPLEMENT_DYNAMIC_CLASS(dlgMoreIgnoreOptions, twDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(dlgMoreIgnoreOptions, twDialog)
  EVT_BUTTON(wxID_OK, dlgMoreIgnoreOptions::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgMoreIgnoreOptions::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

dlgMoreIgnoreOptions::dlgMoreIgnoreOptions() { Init(); }

// Init has to come first: it nulls the field pointers, so running it after Create would lose the
// controls just built.
dlgMoreIgnoreOptions::dlgMoreIgnoreOptions(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                           const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

// CreateControls goes in as a callback because it needs an existing window as parent, yet must
// finish before the dialog takes its size from the sizer.
bool dlgMoreIgnoreOptions::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void dlgMoreIgnoreOptions::Init() {
  m_fromLineText = nullptr;
  m_toLineText = nullptr;
  m_strFromLine.clear();
  m_strToLine.clear();
}

void dlgMoreIgnoreOptions::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, _("Ignore all lines:"));
  top->Add(group, 0, wxGROW | wxALL, 5);
  // The labels and fields are children of the static box they are drawn in, while the buttons
  // further down belong to the dialog itself.
  wxWindow* box = group->GetStaticBox();
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(1);
  group->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* labels = new wxBoxSizer(wxVERTICAL);
  grid->Add(labels, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 0);
  labels->Add(new wxStaticText(box, wxID_STATIC, _("...from line beginning with:")), 0,
              wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM, 10);
  labels->Add(new wxStaticText(box, wxID_STATIC, _("...to line beginning with:")), 0,
              wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM, 10);
  auto* fields = new wxBoxSizer(wxVERTICAL);
  grid->Add(fields, 1, wxGROW, 0);
  // Creation order is also the tab order, so the "from" field comes before the "to" field.
  m_fromLineText = new wxTextCtrl(box, wxID_ANY, wxString());
  fields->Add(m_fromLineText, 1, wxGROW | wxALL, 5);
  m_toLineText = new wxTextCtrl(box, wxID_ANY, wxString());
  fields->Add(m_toLineText, 0, wxGROW | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
  // Realize puts the buttons into the platform's usual order, so it has to follow the last
  // AddButton.
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// Before Create there is no field and the text is dropped. Afterwards just the field changes:
// SetFromLine("abc") followed by Cancel leaves m_strFromLine empty.
void dlgMoreIgnoreOptions::SetFromLine(wxString text) {
  if (m_fromLineText) m_fromLineText->SetValue(text);
}

void dlgMoreIgnoreOptions::SetToLine(wxString text) {
  if (m_toLineText) m_toLineText->SetValue(text);
}

// The field pointers need no check here, since the button that sends this event is created after
// both fields. Without Skip the dialog would stay open.
void dlgMoreIgnoreOptions::OnOkClick(wxCommandEvent& event) {
  m_strFromLine = m_fromLineText->GetValue();
  m_strToLine = m_toLineText->GetValue();
  event.Skip();
}

void dlgMoreIgnoreOptions::OnCancelClick(wxCommandEvent& event) { event.Skip(); }
