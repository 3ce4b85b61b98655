// The Select Range dialog.
#include "SetSelection.h"

#include <cctype>
#include <limits>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(SetSelection, qmDialog);

wxBEGIN_EVENT_TABLE(SetSelection, qmDialog)
  EVT_INIT_DIALOG(SetSelection::OnInitDialog)
wxEND_EVENT_TABLE()

SetSelection::SetSelection(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : qmDialog(parent, id, title, pos, size, style, "SetSelection") {
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre();
}

void SetSelection::CreateControls() {
  auto* top = new wxFlexGridSizer(3, 1, 0, 0);
  SetSizer(top);

  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  top->Add(columns, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* labelsGrid = new wxFlexGridSizer(1, 1, 0, 0);
  columns->Add(labelsGrid, 0, wxALIGN_BOTTOM | wxALL, 5);
  auto* labels = new wxBoxSizer(wxVERTICAL);
  labelsGrid->Add(labels, 0, wxALL, 5);
  auto* lineLabel = new wxStaticText(this, wxID_STATIC, _("Line #     "));
  lineLabel->SetMinSize(wxSize(-1, 20));
  labels->Add(lineLabel, 0, wxALL, 5);
  labels->Add(new wxStaticText(this, wxID_STATIC, _("Column #")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto makeColumn = [this, columns](const wxString& heading, const wxString& lineName, const wxString& colName,
                                    wxTextCtrl*& line, wxTextCtrl*& col) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    columns->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    box->Add(new wxStaticText(this, wxID_STATIC, heading), 0, wxALL, 5);
    line = new wxTextCtrl(this, wxID_ANY, _("0"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                          wxDefaultValidator, lineName);
    box->Add(line, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    col = new wxTextCtrl(this, wxID_ANY, _("0"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT,
                         wxDefaultValidator, colName);
    box->Add(col, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  };
  makeColumn(_("Begin:"), "beginLine", "beginCol", m_beginLine, m_beginCol);
  makeColumn(_("End:"), "endLine", "endCol", m_endLine, m_endCol);

  auto* buttonBox = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonBox, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxStdDialogButtonSizer* buttons = qmOkCancelButtons(this);
  buttonBox->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  for (wxTextCtrl* field : {m_beginLine, m_beginCol, m_endLine, m_endCol})
    field->Bind(wxEVT_SET_FOCUS, &SetSelection::SelectFieldText, this);
}

void SetSelection::OnInitDialog(wxInitDialogEvent& event) {
  if (m_beginLine) m_beginLine->SetFocus();
  event.Skip();
}

void SetSelection::SelectFieldText(wxFocusEvent& event) {
  // Typing replaces the number; the focus event stops here.
  if (auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject())) field->SetSelection(0, 512);
}

long long qmSetSelectionNumber(const wxString& text) {
  size_t i = 0;
  while (i < text.length() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned long long value = 0;
  const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i].GetValue() - '0');
    // Too many digits stop at the largest number rather than wrapping round.
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  const auto result = static_cast<long long>(value);
  return negative ? -result : result;
}
