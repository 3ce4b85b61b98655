// The HTML Tidy dialog.
#include "dlgHtmlTidy.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dlgTidyOpt.h"

// Lets the user name a Tidy configuration file or set the options by hand, and keeps the answers
// in members for the caller. The options travel through a second dialog, dlgTidyOpt: LoadSettings
// fills its controls from the members and SaveSettings copies them back when it is confirmed. The
// switches are held twice, as m_flags and as the bits of m_options. The path and the check box are
// copied into members only on Parse.
wxIMPLEMENT_DYNAMIC_CLASS(dlgHtmlTidy, qmDialog);

wxBEGIN_EVENT_TABLE(dlgHtmlTidy, qmDialog)
  EVT_BUTTON(dlgHtmlTidy::ID_BUTTON_CONFIGOPEN, dlgHtmlTidy::OnButtonConfigOpenClick)
  EVT_CHECKBOX(dlgHtmlTidy::ID_CHECKBOX_GENTIDYDOC, dlgHtmlTidy::OnCheckboxGentidydocClick)
  EVT_BUTTON(dlgHtmlTidy::ID_BUTTON_OPTION, dlgHtmlTidy::OnButtonOptionClick)
  EVT_BUTTON(wxID_OK, dlgHtmlTidy::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgHtmlTidy::OnCancelClick)
wxEND_EVENT_TABLE()

dlgHtmlTidy::dlgHtmlTidy(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                         long style) {
  // Init has to come first: Create runs CreateControls, which reads m_configFile and
  // m_generateDocument and sets the control pointers that Init would reset to null.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgHtmlTidy::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                         long style) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
  CreateControls();
  // Fitting to the sizer replaces the requested size and makes the fitted size the minimum.
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre(wxBOTH);
  return true;
}

void dlgHtmlTidy::Init() {
  m_path = nullptr;
  m_generate = nullptr;
  for (bool& flag : m_flags) flag = false;
  m_wrapText.clear();
  m_encodingIndex = 0;
  m_docTypeIndex = 0;
  m_altText.clear();
  m_emptyTags.clear();
  m_blockTags.clear();
  m_inlineTags.clear();
  m_preTags.clear();
  // Zero means that no switches have been chosen, which LoadSettings answers with its defaults.
  m_options = 0;
  m_optionsDialog = nullptr;
  m_generateDocument = false;
  m_configFile.clear();
}

void dlgHtmlTidy::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, _("Configuration File:")), 0, wxALIGN_LEFT | wxALL, 5);

  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(pathRow, 0, wxEXPAND | wxALL, 5);
  m_path = new wxTextCtrl(this, ID_TEXTCTRL_CONFIGPATH, wxEmptyString);
  m_path->SetToolTip(_("Select config file or click on the Option button to set options manually"));
  pathRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* browse = new wxButton(this, ID_BUTTON_CONFIGOPEN, _("Browse"));
  browse->SetToolTip(_("Click here to browse for HTML tidy config file "));
  pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  m_generate = new wxCheckBox(this, ID_CHECKBOX_GENTIDYDOC, _("Generate \"tidy\" document"));
  m_generate->SetValue(false);
  m_generate->SetToolTip(_("Check this button, if you want to generate tidy document."));
  top->Add(m_generate, 0, wxALIGN_LEFT | wxALL, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonRow, 0, wxEXPAND | wxALL, 5);
  buttonRow->Add(new wxButton(this, ID_BUTTON_OPTION, _("Options")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttonRow->AddStretchSpacer();
  auto* buttons = new wxStdDialogButtonSizer;
  auto* parse = new wxButton(this, wxID_OK, _("&Parse"));
  parse->SetDefault();
  buttons->AddButton(parse);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  buttonRow->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Shows values already held by the members; an empty path leaves the field as created.
  if (!m_configFile.empty()) m_path->SetValue(m_configFile);
  m_generate->SetValue(m_generateDocument);
}

// Unpacks m_options into m_flags: the value 5, binary 101, turns on flags 0 and 2. Bits that are
// clear leave their flag as it was, so this adds switches and does not reset any.
void dlgHtmlTidy::InitConfigSetting() {
  for (int bit = 0; bit < qmHtmlTidySwitchCount; ++bit)
    if (uint32_t(m_options) & (1u << bit)) m_flags[bit] = true;
}

// The reverse of InitConfigSetting: flags 0 and 2 give 1 + 4 = 5. The 32-bit word limits
// qmHtmlTidySwitchCount to 32.
uint32_t dlgHtmlTidy::FlagBits() const {
  uint32_t bits = 0;
  for (int bit = 0; bit < qmHtmlTidySwitchCount; ++bit)
    if (m_flags[bit]) bits |= 1u << bit;
  return bits;
}

void dlgHtmlTidy::LoadSettings() {
  dlgTidyOpt* d = m_optionsDialog;
  // Works only while OnButtonOptionClick has its dialog open; otherwise the pointer is null and
  // nothing happens.
  if (!d) return;
  // With no switches stored, boxes 5 and 6 start ticked. This changes only the controls;
  // confirming them unchanged makes SaveSettings store 32 + 64 = 96.
  if (m_options == 0) {
    d->Box(5)->SetValue(true);
    d->Box(6)->SetValue(true);
  } else {
    for (uint32_t bit = 0; bit < uint32_t(qmHtmlTidySwitchCount); ++bit)
      if (uint32_t(m_options) & (1u << bit)) d->Box(bit)->SetValue(true);
  }
  d->m_wrap->SetValue(m_wrapText);
  d->m_altText->SetValue(m_altText);
  // An index outside the choice, or the -1 that GetSelection gives for no selection, shows as no
  // selection instead of being passed on: with 3 entries, 0 to 2 are accepted. The document type
  // below is treated the same way.
  d->m_encoding->SetSelection(m_encodingIndex >= 0 && unsigned(m_encodingIndex) < d->m_encoding->GetCount()
                                  ? m_encodingIndex
                                  : wxNOT_FOUND);
  d->m_docType->SetSelection(m_docTypeIndex >= 0 && unsigned(m_docTypeIndex) < d->m_docType->GetCount()
                                 ? m_docTypeIndex
                                 : wxNOT_FOUND);
  d->m_emptyTags->SetValue(m_emptyTags);
  d->m_blockTags->SetValue(m_blockTags);
  d->m_inlineTags->SetValue(m_inlineTags);
  d->m_preTags->SetValue(m_preTags);
}

void dlgHtmlTidy::SaveSettings() {
  dlgTidyOpt* d = m_optionsDialog;
  if (!d) return;
  uint32_t word = 0;
  // Builds the word from zero and overwrites every flag, so unticked boxes are cleared and m_flags
  // and m_options agree afterwards.
  for (uint32_t bit = 0; bit < uint32_t(qmHtmlTidySwitchCount); ++bit) {
    m_flags[bit] = d->Box(bit)->GetValue();
    if (m_flags[bit]) word |= 1u << bit;
  }
  m_options = int32_t(word);
  m_wrapText = d->m_wrap->GetValue();
  m_altText = d->m_altText->GetValue();
  m_encodingIndex = d->m_encoding->GetSelection();
  m_docTypeIndex = d->m_docType->GetSelection();
  m_emptyTags = d->m_emptyTags->GetValue();
  m_blockTags = d->m_blockTags->GetValue();
  m_inlineTags = d->m_inlineTags->GetValue();
  m_preTags = d->m_preTags->GetValue();
}

void dlgHtmlTidy::OnButtonConfigOpenClick(wxCommandEvent& event) {
  event.Skip();
  const wxString path = wxFileSelector(_("Open"), wxEmptyString, wxEmptyString, wxEmptyString,
                                       _("HTML Tidy Config Files (*.txt;*.cfg;*.conf)|*.txt; *.cfg; *.conf||"),
                                       wxFD_OPEN, nullptr);
  // A cancelled selector returns an empty path, and the text already in the field is kept.
  if (!path.empty()) m_path->SetValue(path);
}

void dlgHtmlTidy::OnCheckboxGentidydocClick(wxCommandEvent& event) { event.Skip(); }

void dlgHtmlTidy::OnButtonOptionClick(wxCommandEvent& event) {
  event.Skip();
  dlgTidyOpt options(this, wxID_ANY, _("HTML Tidy - Options"), wxDefaultPosition, wxSize(400, 300),
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  // The pointer refers to a local dialog, so it is valid only within this method. It is set before
  // LoadSettings, which needs it, and cleared before the dialog goes out of scope.
  m_optionsDialog = &options;
  LoadSettings();
  // Read back while the controls still exist; any other result leaves the stored options as they
  // were.
  if (options.ShowModal() == wxID_OK) SaveSettings();
  m_optionsDialog = nullptr;
}

void dlgHtmlTidy::OnOkClick(wxCommandEvent& event) {
  // The skipped event goes on to the default handling, which closes the dialog; the members filled
  // below can still be read after the window has closed.
  event.Skip();
  m_generateDocument = m_generate->GetValue();
  m_configFile = m_path->GetValue();
}

// Leaves m_configFile and m_generateDocument unchanged. Options confirmed earlier in the options
// dialog are already in the members and are not rolled back.
void dlgHtmlTidy::OnCancelClick(wxCommandEvent& event) { event.Skip(); }
