// The large-file prompt.
#include "dlgTemporaryFileHandling.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "qmConfig.h"
#include "qmDocumentRules.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgTemporaryFileHandling, qmDialog);

wxBEGIN_EVENT_TABLE(dlgTemporaryFileHandling, qmDialog)
  EVT_INIT_DIALOG(dlgTemporaryFileHandling::OnInitDialog)
  EVT_RADIOBUTTON(10946, dlgTemporaryFileHandling::OnDisableOnceSelected)
  EVT_RADIOBUTTON(10947, dlgTemporaryFileHandling::OnDisableSelected)
  EVT_RADIOBUTTON(10948, dlgTemporaryFileHandling::OnDoNothingSelected)
  EVT_BUTTON(wxID_OK, dlgTemporaryFileHandling::OnOkClick)
wxEND_EVENT_TABLE()

dlgTemporaryFileHandling::dlgTemporaryFileHandling() { Init(); }

dlgTemporaryFileHandling::dlgTemporaryFileHandling(wxWindow* parent, int id, const wxString& caption,
                                                   const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

dlgTemporaryFileHandling::dlgTemporaryFileHandling(wxString sizeText, wxWindow* parent, int id,
                                                   const wxString& caption, const wxPoint& pos,
                                                   const wxSize& size, long style) {
  Init();
  m_sizeText = sizeText;
  Create(parent, id, caption, pos, size, style);
}

dlgTemporaryFileHandling::~dlgTemporaryFileHandling() = default;

bool dlgTemporaryFileHandling::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                      const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgTemporaryFileHandling::Init() {
  m_prompt = nullptr;
  m_disableOnce = m_disableTempFiles = m_doNothing = nullptr;
  m_disableUntilExit = false;
}

void dlgTemporaryFileHandling::CreateControls() {
  auto* outer = new wxBoxSizer(wxVERTICAL);
  SetSizer(outer);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  outer->Add(inner, 1, wxEXPAND | wxALL, 5);
  m_prompt = new wxStaticText(
      this, 10120,
      _("The file you are opening is $F in size. This exceeds the limit specified\nin configuration for "
        "temporary file threshold and may reduce editing\nperformance of this file. Please choose one of "
        "the options below."),
      wxDefaultPosition, wxSize(525, -1), 0, "tempFileHandlingPrompt");
  m_prompt->Wrap(525);
  inner->Add(m_prompt, 0, wxEXPAND | wxALL, 5);
  m_disableOnce = new wxRadioButton(
      this, 10946,
      _("&Disable temporary files when opening large files (greater than $T)\nfor this edit session only"),
      wxDefaultPosition, wxSize(400, 50), wxRB_GROUP, wxDefaultValidator, "disableOnce");
  m_disableOnce->SetValue(false);
  inner->Add(m_disableOnce, 0, wxEXPAND | wxALL, 5);
  m_disableTempFiles = new wxRadioButton(
      this, 10947,
      _("Disable temporary files when opening large files (greater than $T)\npermanently and don't ask again"),
      wxDefaultPosition, wxSize(400, 50), 0, wxDefaultValidator, "disableTempFiles");
  m_disableTempFiles->SetValue(false);
  inner->Add(m_disableTempFiles, 0, wxEXPAND | wxALL, 5);
  m_doNothing = new wxRadioButton(
      this, 10948, _("Don't change anything; continue to use temporary files and\ndon't ask again"),
      wxDefaultPosition, wxSize(400, 50), 0, wxDefaultValidator, "doNothing");
  m_doNothing->SetValue(true);
  inner->Add(m_doNothing, 0, wxEXPAND | wxALL, 5);
  auto* note = new wxStaticText(
      this, 10945, _("To view existing settings for temporary file handling, go to Preferences->File Handling."),
      wxDefaultPosition, wxSize(-1, 50), wxSUNKEN_BORDER, "tempFileHandlingConfig");
  note->Wrap(450);
  inner->Add(note, 0, wxEXPAND | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->Realize();
  outer->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

void dlgTemporaryFileHandling::OnInitDialog(wxInitDialogEvent& event) {
  wxString prompt = m_prompt->GetLabel();
  prompt.Replace("$F", m_sizeText, true);
  m_prompt->SetLabel(prompt);
  m_prompt->Wrap(525);
  const wxString threshold = qmTempThresholdText(qmConfig::Instance()->noTempThreshold);
  for (wxRadioButton* choice : {m_disableOnce, m_disableTempFiles}) {
    wxString label = choice->GetLabel();
    label.Replace("$T", threshold, true);
    choice->SetLabel(label);
  }
  Layout();
  Fit();
  m_prompt->Refresh();
  Refresh();
  event.Skip();
}

void dlgTemporaryFileHandling::OnDisableOnceSelected(wxCommandEvent& event) { event.Skip(); }
void dlgTemporaryFileHandling::OnDisableSelected(wxCommandEvent& event) { event.Skip(); }
void dlgTemporaryFileHandling::OnDoNothingSelected(wxCommandEvent& event) { event.Skip(); }

void dlgTemporaryFileHandling::OnOkClick(wxCommandEvent& event) {
  qmConfig* config = qmConfig::Instance();
  if (m_disableOnce->GetValue()) {
    m_disableUntilExit = true;
  } else {
    config->dialogTempOnOff = false;
    if (m_disableTempFiles->GetValue()) {
      if (config->noTempThreshold == 0) config->noTempThreshold = 50000;
      config->tempFileForEdit = 2;
    }
  }
  event.Skip();
}
