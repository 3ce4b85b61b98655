#include "MacroLoadOS.h"

#include <climits>
#include <cstdint>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MacroPlayAny.h"
#include "qmConfig.h"

namespace {

wxString (*startupChooser)(const wxString& folder) = nullptr;

}  // namespace

void qmSetStartupMacroChooser(wxString (*chooser)(const wxString& folder)) { startupChooser = chooser; }

wxString qmChooseStartupMacroFile() {
  wxString folder;
  if (const qmConfig* c = qmConfig::Instance())
    if (!c->macroDirectory.empty() && wxFileName::DirExists(c->macroDirectory)) folder = c->macroDirectory;
  if (startupChooser) return startupChooser(folder);
  return wxFileSelector(wxGetTranslation("Select a Macro"), folder, wxString(), "mac", "All files|*|Macro files|*.mac",
                        wxFD_OPEN, nullptr);
}

void qmStoreMacroCount(const wxString& text, int& setting) {
  int64_t value = setting;
  if (!qmParseMacroCount(text, value)) return;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  setting = int(value);
}

wxIMPLEMENT_DYNAMIC_CLASS(MacroLoadOS, qmDialog);

wxBEGIN_EVENT_TABLE(MacroLoadOS, qmDialog)
  EVT_BUTTON(10515, MacroLoadOS::OnBrowseMacroFile)
  EVT_BUTTON(wxID_OK, MacroLoadOS::OnLoadOSOK)
  EVT_BUTTON(wxID_CANCEL, MacroLoadOS::OnLoadOSCancel)
  EVT_INIT_DIALOG(MacroLoadOS::OnDialogActivate)
wxEND_EVENT_TABLE()

MacroLoadOS::MacroLoadOS(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool MacroLoadOS::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void MacroLoadOS::Init() {
  fileField = nullptr;
  browseButton = nullptr;
  nameField = nullptr;
  countField = nullptr;
}

void MacroLoadOS::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Macro Filename:")), 0, wxALL, 5);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fileRow, 0, wxEXPAND | wxALL, 0);
  fileField = new wxTextCtrl(this, 10514, wxString(), wxDefaultPosition, wxSize(235, -1));
  fileRow->Add(fileField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  browseButton = new wxButton(this, 10515, wxGetTranslation("Browse"));
  fileRow->Add(browseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Macro Name to Execute (optional):")), 0, wxALL, 5);
  nameField = new wxTextCtrl(this, 10516, wxString(), wxDefaultPosition, wxSize(330, -1));
  top->Add(nameField, 0, wxALL, 5);
  auto* countRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(countRow, 0, wxEXPAND | wxALL, 0);
  countRow->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Number of Times to Execute:")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
  countField = new wxTextCtrl(this, 10517, wxString());
  countRow->Add(countField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* note = new wxStaticText(this, wxID_STATIC,
                                wxGetTranslation("Only files opened from the command line will be affected by the macro "
                                                 "execute. Files remembered between sessions will not be modified by "
                                                 "macro on load."));
  note->Wrap(340);
  top->Add(note, 0, wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void MacroLoadOS::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  const qmConfig* c = qmConfig::Instance();
  if (!c) return;
  fileField->ChangeValue(c->macroAutoLoadFile);
  nameField->ChangeValue(c->macroAutoLoadName);
  countField->ChangeValue(wxString::Format("%d", c->macroAutoLoadNum));
}

void MacroLoadOS::OnBrowseMacroFile(wxCommandEvent&) {
  const wxString path = qmChooseStartupMacroFile();
  if (!path.empty()) fileField->SetValue(path);
}

void MacroLoadOS::OnLoadOSOK(wxCommandEvent&) {
  if (qmConfig* c = qmConfig::Instance()) {
    c->macroAutoLoadFile = fileField->GetValue();
    c->macroAutoLoadName = nameField->GetValue();
    qmStoreMacroCount(countField->GetValue(), c->macroAutoLoadNum);
  }
  EndModal(wxID_OK);
}

void MacroLoadOS::OnLoadOSCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

wxIMPLEMENT_DYNAMIC_CLASS(RunMacroOnOpen, qmDialog);

wxBEGIN_EVENT_TABLE(RunMacroOnOpen, qmDialog)
  EVT_BUTTON(10522, RunMacroOnOpen::OnItemBrowseExecMac)
  EVT_BUTTON(wxID_OK, RunMacroOnOpen::OnExecMacOnOpenOK)
  EVT_BUTTON(wxID_CANCEL, RunMacroOnOpen::OnExecMaconOpenCancel)
  EVT_INIT_DIALOG(RunMacroOnOpen::OnDialogActivate)
wxEND_EVENT_TABLE()

RunMacroOnOpen::RunMacroOnOpen(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool RunMacroOnOpen::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void RunMacroOnOpen::Init() {
  fileField = nullptr;
  browseButton = nullptr;
  loadNameField = nullptr;
  loadCountField = nullptr;
  saveNameField = nullptr;
  saveCountField = nullptr;
}

void RunMacroOnOpen::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxGetTranslation("Macro to run on file load/save")),
                                   wxVERTICAL);
  top->Add(box, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  wxWindow* inside = box->GetStaticBox();
  box->Add(new wxStaticText(inside, wxID_STATIC, wxGetTranslation("Macro Filename:")), 0, wxALL, 5);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  box->Add(fileRow, 0, wxEXPAND | wxALL, 0);
  fileField = new wxTextCtrl(inside, 10521, wxString(), wxDefaultPosition, wxSize(250, -1));
  fileRow->Add(fileField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  browseButton = new wxButton(inside, 10522, wxGetTranslation("Browse"));
  fileRow->Add(browseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto addRows = [&](const char* label, int nameId, int countId, wxTextCtrl*& name, wxTextCtrl*& count) {
    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    box->Add(labels, 0, wxEXPAND | wxALL, 0);
    // The name label is as wide as the name field, so that "# of Times:" stands over the count.
    labels->Add(new wxStaticText(inside, wxID_STATIC, wxGetTranslation(label), wxDefaultPosition, wxSize(250, -1)), 0,
                wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxTOP, 5);
    labels->Add(35, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    labels->Add(new wxStaticText(inside, wxID_STATIC, wxGetTranslation("# of Times:")), 0,
                wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    box->Add(fields, 0, wxEXPAND | wxALL, 0);
    name = new wxTextCtrl(inside, nameId, wxString(), wxDefaultPosition, wxSize(250, -1));
    fields->Add(name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    count = new wxTextCtrl(inside, countId, wxString(), wxDefaultPosition, wxSize(70, -1));
    fields->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };
  addRows("Macro Name to Execute on Load:", 10523, 10524, loadNameField, loadCountField);
  addRows("Macro Name to Execute On Save:", 10771, 10772, saveNameField, saveCountField);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void RunMacroOnOpen::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  const qmConfig* c = qmConfig::Instance();
  if (!c) return;
  fileField->ChangeValue(c->macroLoadOSFile);
  loadNameField->ChangeValue(c->macroLoadOSNameOpen);
  loadCountField->ChangeValue(wxString::Format("%d", c->macroLoadOSExOpen));
  saveNameField->ChangeValue(c->macroLoadOSNameSave);
  saveCountField->ChangeValue(wxString::Format("%d", c->macroLoadOSExSave));
}

void RunMacroOnOpen::OnItemBrowseExecMac(wxCommandEvent&) {
  const wxString path = qmChooseStartupMacroFile();
  if (!path.empty()) fileField->SetValue(path);
}

void RunMacroOnOpen::OnExecMacOnOpenOK(wxCommandEvent&) {
  if (qmConfig* c = qmConfig::Instance()) {
    c->macroLoadOSFile = fileField->GetValue();
    c->macroLoadOSNameOpen = loadNameField->GetValue();
    qmStoreMacroCount(loadCountField->GetValue(), c->macroLoadOSExOpen);
    c->macroLoadOSNameSave = saveNameField->GetValue();
    qmStoreMacroCount(saveCountField->GetValue(), c->macroLoadOSExSave);
  }
  EndModal(wxID_OK);
}

void RunMacroOnOpen::OnExecMaconOpenCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
