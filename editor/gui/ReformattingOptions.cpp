// The reformatting options dialog.
#include "ReformattingOptions.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "qmConfig.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmViewCore.h"

namespace {

enum {
  kReformatCheckHanging = 10886,
  kReformatButton = 10891,
  kReformatParagraphMargin = 10892,
  kReformatSpecifyMargin = 10893,
  kReformatMarginField = 10894,
  kReformatHangingField = 10895,
  kReformatRightField = 10896,
  kReformatLeft = 10897,
  kReformatCenter = 10898,
  kReformatRight = 10899,
  kReformatFill = 10900,
};

// Whether every character of the text is an ASCII digit or a full stop.
bool ReformatDigitsOnly(const wxString& text) {
  for (wxUniChar c : text)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  return true;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ReformattingOptions, qmDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ReformattingOptions, qmDialog)
  EVT_CHECKBOX(kReformatCheckHanging, ReformattingOptions::OnChkBoxHangingIndent)
  EVT_RADIOBUTTON(kReformatParagraphMargin, ReformattingOptions::OnRbLeftMargin)
  EVT_RADIOBUTTON(kReformatSpecifyMargin, ReformattingOptions::OnRbSpecifyMargin)
  EVT_RADIOBUTTON(kReformatLeft, ReformattingOptions::OnRbLeft)
  EVT_RADIOBUTTON(kReformatCenter, ReformattingOptions::OnRbCenter)
  EVT_RADIOBUTTON(kReformatRight, ReformattingOptions::OnRbRight)
  EVT_RADIOBUTTON(kReformatFill, ReformattingOptions::OnRbFill)
  EVT_BUTTON(wxID_OK, ReformattingOptions::OnOk)
  EVT_BUTTON(kReformatButton, ReformattingOptions::OnReformat)
  EVT_BUTTON(wxID_HELP, ReformattingOptions::OnHelpClick)
wxEND_EVENT_TABLE()
// clang-format on

ReformattingOptions::ReformattingOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& position, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, position, size, style);
}

void ReformattingOptions::Init() {
  m_chkBoxHangingIndent = nullptr;
  m_btnReformat = nullptr;
  m_rbLeftMargin = nullptr;
  m_rbSpecifyMargin = nullptr;
  m_txtMargin = nullptr;
  m_txtHangingIndent = nullptr;
  m_txtRightMargin = nullptr;
  m_rbLeft = nullptr;
  m_rbCenter = nullptr;
  m_rbRight = nullptr;
  m_rbFill = nullptr;
  m_reformat = false;
}

bool ReformattingOptions::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                                 const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, position, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  loadSettings();
  return true;
}

void ReformattingOptions::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* first = new wxFlexGridSizer(1, 2, 0, 0);
  first->AddGrowableCol(1);
  m_chkBoxHangingIndent = new wxCheckBox(this, kReformatCheckHanging, _("&Hanging Indent"));
  m_chkBoxHangingIndent->SetValue(false);
  first->Add(m_chkBoxHangingIndent, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_btnReformat = new wxButton(this, kReformatButton, _("Re&format"));
  first->Add(m_btnReformat, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(first, 0, wxGROW | wxALL, 5);

  auto* margin = new wxStaticBoxSizer(wxVERTICAL, this, _("Margin"));
  wxWindow* marginBox = margin->GetStaticBox();
  auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
  grid->AddGrowableCol(1);
  const int label = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL;
  const int field = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
  m_rbLeftMargin = new wxRadioButton(marginBox, kReformatParagraphMargin, _("Use &paragraph left margin"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_rbLeftMargin->SetValue(false);
  grid->Add(m_rbLeftMargin, 0, label, 5);
  grid->Add(5, 5, 0, field, 5);
  m_rbSpecifyMargin = new wxRadioButton(marginBox, kReformatSpecifyMargin, _("Specify &margin (# columns):"));
  m_rbSpecifyMargin->SetValue(false);
  grid->Add(m_rbSpecifyMargin, 0, label, 5);
  m_txtMargin = new wxTextCtrl(marginBox, kReformatMarginField, wxEmptyString);
  grid->Add(m_txtMargin, 0, field, 5);
  grid->Add(new wxStaticText(marginBox, wxID_STATIC, _("Hanging &indent (# columns):")), 0, label, 5);
  m_txtHangingIndent = new wxTextCtrl(marginBox, kReformatHangingField, wxEmptyString);
  grid->Add(m_txtHangingIndent, 0, field, 5);
  grid->Add(new wxStaticText(marginBox, wxID_STATIC, _("Right m&argin (after # columns):        ")), 0, label, 5);
  m_txtRightMargin = new wxTextCtrl(marginBox, kReformatRightField, wxEmptyString);
  grid->Add(m_txtRightMargin, 0, field, 5);
  margin->Add(grid, 0, wxGROW | wxALL, 5);
  top->Add(margin, 0, wxGROW | wxALL, 5);

  auto* alignment = new wxStaticBoxSizer(wxVERTICAL, this, _("Alignment"));
  wxWindow* alignmentBox = alignment->GetStaticBox();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* leftColumn = new wxBoxSizer(wxVERTICAL);
  m_rbLeft = new wxRadioButton(alignmentBox, kReformatLeft, _("&Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_rbLeft->SetValue(false);
  leftColumn->Add(m_rbLeft, 0, wxALIGN_LEFT | wxALL, 5);
  m_rbCenter = new wxRadioButton(alignmentBox, kReformatCenter, _("&Center"));
  m_rbCenter->SetValue(false);
  leftColumn->Add(m_rbCenter, 0, wxALIGN_LEFT | wxALL, 5);
  row->Add(leftColumn, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
  row->Add(new wxStaticText(alignmentBox, wxID_STATIC, wxString(' ', 18)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* rightColumn = new wxBoxSizer(wxVERTICAL);
  m_rbRight = new wxRadioButton(alignmentBox, kReformatRight, _("&Right"));
  m_rbRight->SetValue(false);
  rightColumn->Add(m_rbRight, 0, wxALIGN_LEFT | wxALL, 5);
  m_rbFill = new wxRadioButton(alignmentBox, kReformatFill, _("&Fill"));
  m_rbFill->SetValue(false);
  rightColumn->Add(m_rbFill, 0, wxALIGN_LEFT | wxALL, 5);
  row->Add(rightColumn, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
  alignment->Add(row, 0, wxALL, 0);
  top->Add(alignment, 0, wxGROW | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer();
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  ok->SetFocus();
}

void ReformattingOptions::ClearAlignmentsBut(wxRadioButton* kept) {
  for (wxRadioButton* button : {m_rbLeft, m_rbCenter, m_rbRight, m_rbFill})
    if (button != kept) button->SetValue(false);
}

void ReformattingOptions::loadSettings() {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return;
  m_txtMargin->SetValue(config->reformatSpecifyMargin);
  m_txtHangingIndent->SetValue(config->reformatHangingIndent);
  m_txtRightMargin->SetValue(config->reformatRightMarginValue);
  if (config->reformatChkBoxHangingIndent) {
    m_chkBoxHangingIndent->SetValue(true);
    m_txtHangingIndent->Enable(true);
  } else {
    m_txtHangingIndent->Enable(false);
  }
  if (config->reformatRdbLeftMargin) {
    m_rbSpecifyMargin->SetValue(false);
    m_txtMargin->Enable(false);
    m_rbLeftMargin->SetValue(true);
  } else {
    m_rbLeftMargin->SetValue(false);
    m_rbSpecifyMargin->SetValue(true);
  }
  wxRadioButton* const alignments[] = {m_rbLeft, m_rbCenter, m_rbRight, m_rbFill};
  const long long alignment = config->reformatAlignmentValue;
  if (alignment < 0 || alignment > 3) return;
  wxRadioButton* chosen = alignments[alignment];
  chosen->SetValue(true);
  ClearAlignmentsBut(chosen);
  if (alignment == 0) {
    m_chkBoxHangingIndent->Enable(true);
  } else {
    m_chkBoxHangingIndent->Enable(false);
    m_txtHangingIndent->Enable(false);
  }
}

void ReformattingOptions::SaveSettings() {
  qmConfig* config = qmConfig::Instance();
  if (!config) return;
  config->reformatChkBoxHangingIndent = m_chkBoxHangingIndent->GetValue();
  config->reformatRdbLeftMargin = m_rbLeftMargin->GetValue();
  config->reformatHangingIndent = m_txtHangingIndent->GetValue();
  config->reformatSpecifyMargin = m_txtMargin->GetValue();
  config->reformatRightMarginValue = m_txtRightMargin->GetValue();
  if (m_rbLeft->GetValue())
    config->reformatAlignmentValue = 0;
  else if (m_rbRight->GetValue())
    config->reformatAlignmentValue = 2;
  else if (m_rbCenter->GetValue())
    config->reformatAlignmentValue = 1;
  else if (m_rbFill->GetValue())
    config->reformatAlignmentValue = 3;
}

bool ReformattingOptions::Refuse(const wxString& message, wxTextCtrl* field) {
  qmMessageBox(message, "Quillmark", wxOK | wxICON_WARNING, this);
  field->SetFocus();
  return false;
}

bool ReformattingOptions::Validation() {
  wxTextCtrl* const fields[] = {m_txtHangingIndent, m_txtMargin, m_txtRightMargin};
  for (wxTextCtrl* field : fields)
    if (field->GetValue().empty()) return Refuse(_("Enter an integer."), field);
  for (wxTextCtrl* field : fields)
    if (!ReformatDigitsOnly(field->GetValue())) return Refuse(_("Enter an integer."), field);
  const wxString hangingText = m_txtHangingIndent->GetValue();
  const wxString marginText = m_txtMargin->GetValue();
  const wxString rightText = m_txtRightMargin->GetValue();
  // The leading digits of each: "4.5" counts as 4.
  const long long hanging = qmLeadingNumber(hangingText);
  const long long margin = qmLeadingNumber(marginText);
  const long long right = qmLeadingNumber(rightText);
  if (rightText.length() > 7 || right < 1 || right > 20000)
    return Refuse(_("Enter an integer between 1 and 20000."), m_txtRightMargin);
  if (margin > 19999 || marginText.length() >= 8) return Refuse(_("Enter an integer between 0 and 19999."), m_txtMargin);
  if (hanging > 19999 || hangingText.length() >= 8)
    return Refuse(_("Enter an integer between 0 and 19999."), m_txtHangingIndent);
  if (m_rbLeft->GetValue()) {
    if (right <= hanging)
      return Refuse(_("Right margin value should be greater than hanging indent value."), m_txtRightMargin);
  } else if ((m_rbRight->GetValue() || m_rbCenter->GetValue() || m_rbFill->GetValue()) &&
             m_rbSpecifyMargin->GetValue()) {
    if (right <= margin)
      return Refuse(_("Right margin value should be greater than specify margin value."), m_txtRightMargin);
  }
  return true;
}

void ReformattingOptions::OnOk(wxCommandEvent& event) {
  if (!Validation()) return;
  SaveSettings();
  event.Skip();
}

void ReformattingOptions::OnReformat(wxCommandEvent&) {
  if (!Validation()) return;
  SaveSettings();
  m_reformat = true;
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}

void ReformattingOptions::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopic(wxString());
}

void ReformattingOptions::OnChkBoxHangingIndent(wxCommandEvent&) {
  m_txtHangingIndent->Enable(m_chkBoxHangingIndent->GetValue() && !m_rbLeftMargin->GetValue());
}

void ReformattingOptions::OnRbLeftMargin(wxCommandEvent&) {
  if (!m_rbLeftMargin->GetValue()) return;
  m_rbSpecifyMargin->SetValue(false);
  m_txtMargin->Enable(false);
  m_txtHangingIndent->Enable(false);
}

void ReformattingOptions::OnRbSpecifyMargin(wxCommandEvent&) {
  if (!m_rbSpecifyMargin->GetValue()) return;
  m_rbLeftMargin->SetValue(false);
  m_txtMargin->Enable(true);
  m_txtHangingIndent->Enable(m_chkBoxHangingIndent->GetValue() && m_rbLeft->GetValue());
}

void ReformattingOptions::OnRbLeft(wxCommandEvent&) {
  if (!m_rbLeft->GetValue()) return;
  ClearAlignmentsBut(m_rbLeft);
  m_chkBoxHangingIndent->Enable(true);
  m_txtHangingIndent->Enable(m_chkBoxHangingIndent->GetValue());
}

void ReformattingOptions::OnRbCenter(wxCommandEvent&) {
  if (!m_rbCenter->GetValue()) return;
  ClearAlignmentsBut(m_rbCenter);
  m_chkBoxHangingIndent->Enable(false);
  m_txtHangingIndent->Enable(false);
}

void ReformattingOptions::OnRbRight(wxCommandEvent&) {
  if (!m_rbRight->GetValue()) return;
  ClearAlignmentsBut(m_rbRight);
  m_chkBoxHangingIndent->Enable(false);
  m_txtHangingIndent->Enable(false);
}

void ReformattingOptions::OnRbFill(wxCommandEvent&) {
  if (!m_rbFill->GetValue()) return;
  ClearAlignmentsBut(m_rbFill);
  m_chkBoxHangingIndent->Enable(false);
  m_txtHangingIndent->Enable(false);
}
