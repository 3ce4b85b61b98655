#include "ProjectBackupDialogs.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmProject.h"
#include "qmMessageBox.h"

// Ends a dialog shown modally or not (the tests show them modelessly).
static void EndBackupDialog(wxDialog* dialog, int code) {
  if (dialog->IsModal()) {
    dialog->EndModal(code);
  } else {
    dialog->SetReturnCode(code);
    dialog->Hide();
  }
}

void qmBackupGauge::SetRange(long long r) {
  range = r > 0 ? r : 0;
  value = 0;
  if (gauge) gauge->SetRange(range > 0 && range <= 1000000 ? static_cast<int>(range) : 1000);
}

void qmBackupGauge::SetValue(long long v) {
  value = v < 0 ? 0 : (v > range ? range : v);
  if (!gauge) return;
  gauge->SetValue(range <= 1000000 ? static_cast<int>(value) : static_cast<int>(value * 1000 / range));
}

// ---- ProjectBU ----

wxIMPLEMENT_DYNAMIC_CLASS(ProjectBU, qmDialog);

wxBEGIN_EVENT_TABLE(ProjectBU, qmDialog)
  EVT_INIT_DIALOG(ProjectBU::OnInitDialog)
  EVT_BUTTON(wxID_OK, ProjectBU::OnOK)
  EVT_BUTTON(wxID_CANCEL, ProjectBU::OnCANCEL)
wxEND_EVENT_TABLE()

ProjectBU::ProjectBU(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

ProjectBU::~ProjectBU() = default;

bool ProjectBU::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  project = qmProject::GetInstance();
  return true;
}

void ProjectBU::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* groupSizer = new wxStaticBoxSizer(wxVERTICAL, this, _("PROJECT FILES"));
  auto* grid = new wxFlexGridSizer(1, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  wxWindow* box = groupSizer->GetStaticBox();
  list = new wxListBox(box, ID_LIST, wxDefaultPosition, wxSize(350, 300), 0, nullptr, wxLB_SINGLE);
  grid->Add(list, 1, wxGROW | wxALL, 5);
  grid->Add(new wxStaticText(box, ID_COMMENT_LABEL, _("Comment:")), 0, wxALL, 5);
  comment = new wxTextCtrl(box, ID_COMMENT, wxEmptyString, wxDefaultPosition, wxSize(350, 150), wxTE_MULTILINE);
  grid->Add(comment, 0, wxGROW | wxALL, 5);
  gauge = new wxGauge(box, ID_GAUGE, 100, wxDefaultPosition, wxSize(350, -1), wxGA_HORIZONTAL);
  gauge->SetValue(1);
  progress.Attach(gauge);
  grid->Add(gauge, 0, wxGROW | wxALL, 5);
  groupSizer->Add(grid, 1, wxGROW);
  top->Add(groupSizer, 1, wxGROW | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  SetSizer(top);
}

void ProjectBU::UpdateList(wxString line) {
  if (!line.empty()) lines.Add(line);
}

bool ProjectBU::AskYesNo(const wxString& text, const wxString& caption) {
  return qmMessageBox(text, caption, wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void ProjectBU::ShowMessage(const wxString& text, const wxString& caption) {
  qmMessageBox(text, caption, wxOK | wxICON_EXCLAMATION, this);
}

void ProjectBU::OnInitDialog(wxInitDialogEvent& event) {
  lines.Clear();
  backup = std::make_unique<qmProjectBk>(this);
  backup->BackupProc();
  const wxString last = project ? project->GetLastBkComment() : wxString();
  if (!last.empty()) comment->SetValue(last);
  list->Set(lines);
  event.Skip();
}

void ProjectBU::Finish(int code) { EndBackupDialog(this, code); }

void ProjectBU::OnOK(wxCommandEvent&) {
  if (project) project->SetBkComment(comment->GetValue().wc_str());
  Finish(wxID_OK);
}

void ProjectBU::OnCANCEL(wxCommandEvent&) { Finish(wxID_CANCEL); }

// ---- RestorePrjFiles ----

wxIMPLEMENT_DYNAMIC_CLASS(RestorePrjFiles, qmDialog);

wxBEGIN_EVENT_TABLE(RestorePrjFiles, qmDialog)
  EVT_INIT_DIALOG(RestorePrjFiles::OnInitDialog)
  EVT_BUTTON(ID_SELECT_NONE, RestorePrjFiles::OnSelectNone)
  EVT_BUTTON(ID_SELECT_PATTERN, RestorePrjFiles::OnSelectAll)
  EVT_BUTTON(wxID_OK, RestorePrjFiles::OnOK)
  EVT_BUTTON(wxID_CANCEL, RestorePrjFiles::OnCancel)
  EVT_LISTBOX(ID_LIST, RestorePrjFiles::OnList)
wxEND_EVENT_TABLE()

RestorePrjFiles::RestorePrjFiles(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                                 long style) {
  Create(parent, id, caption, pos, size, style);
}

RestorePrjFiles::~RestorePrjFiles() = default;

bool RestorePrjFiles::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                             long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void RestorePrjFiles::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  group = new wxStaticBox(this, ID_GROUP, _("PROJECT FILES"));
  auto* groupSizer = new wxStaticBoxSizer(group, wxVERTICAL);
  auto* grid = new wxFlexGridSizer(1, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(0);
  list = new wxListBox(group, ID_LIST, wxDefaultPosition, wxSize(-1, 300), 0, nullptr, wxLB_EXTENDED);
  grid->Add(list, 1, wxGROW | wxALL, 5);
  grid->Add(new wxStaticText(group, ID_COMMENT_LABEL, _("Comment:")), 0, wxALL, 5);
  comment = new wxTextCtrl(group, ID_COMMENT, wxEmptyString, wxDefaultPosition, wxSize(340, 150), wxTE_MULTILINE);
  grid->Add(comment, 0, wxGROW | wxALL, 5);
  gauge = new wxGauge(group, ID_GAUGE, 100, wxDefaultPosition, wxSize(340, -1), wxGA_HORIZONTAL);
  progress.Attach(gauge);
  grid->Add(gauge, 0, wxGROW | wxALL, 5);
  groupSizer->Add(grid, 1, wxGROW);
  top->Add(groupSizer, 1, wxGROW | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(this, ID_SELECT_NONE, _("-"), wxDefaultPosition, wxSize(25, -1), wxBU_EXACTFIT), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, ID_SELECT_PATTERN, _("+"), wxDefaultPosition, wxSize(25, -1), wxBU_EXACTFIT), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pattern = new wxTextCtrl(this, ID_PATTERN, wxEmptyString, wxDefaultPosition, wxSize(50, -1));
  row->Add(pattern, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->AddStretchSpacer();
  okButton = new wxButton(this, wxID_OK, _("&OK"));
  row->Add(okButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxGROW | wxALL, 5);
  SetSizer(top);
}

void RestorePrjFiles::ShowMessage(const wxString& text, const wxString& caption) {
  qmMessageBox(text, caption, wxOK | wxICON_EXCLAMATION, this);
}

void RestorePrjFiles::UpdateList(wxString path) {
  if (!path.empty()) entries.Add(path);
}

void RestorePrjFiles::SetList(wxArrayString shown) {
  entries = shown;
  list->Set(entries);
}

void RestorePrjFiles::ShowSelection() {
  if (!restore) return;
  for (unsigned i = 0; i < list->GetCount(); ++i) {
    if (restore->IsSelected(i)) list->SetSelection(static_cast<int>(i));
    else list->Deselect(static_cast<int>(i));
  }
}

void RestorePrjFiles::TakeSelection() {
  if (!restore) return;
  for (unsigned i = 0; i < list->GetCount(); ++i) restore->Select(i, list->IsSelected(static_cast<int>(i)));
  ShowSelection();  // entries that may not be restored do not stay selected
}

void RestorePrjFiles::Finish(int code) { EndBackupDialog(this, code); }

void RestorePrjFiles::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  restore = std::make_unique<qmProjectRestore>(this);
  qmProject* project = qmProject::GetInstance();
  const wxString last = project->GetLastBkComment();
  comment->SetValue(last);
  if (!restore->RestoreProc() || restore->GetEntries().empty()) {
    restore.reset();
    CallAfter([this] { Finish(wxID_CANCEL); });
    return;
  }
  SetList(restore->GetListTexts());
  const wxString file = project->GetProjectFile();
  group->SetLabel(_("PROJECT FILES") + " " + file.AfterLast('/'));
  ShowSelection();  // entries outside the project, or that may not be restored, start unselected
  OnSelChangeList();
}

void RestorePrjFiles::OnSelChangeList() {
  okButton->SetLabel(list->GetCount() > 0 && restore && restore->AnySelected() ? _("Restore") : _("OK"));
}

void RestorePrjFiles::OnList(wxCommandEvent&) {
  TakeSelection();
  OnSelChangeList();
}

void RestorePrjFiles::OnSelectNone(wxCommandEvent&) {
  if (restore) restore->SelectNone();
  ShowSelection();
  OnSelChangeList();
}

void RestorePrjFiles::OnSelectAll(wxCommandEvent&) {
  if (restore) restore->SelectByPattern(pattern->GetValue());
  ShowSelection();
  OnSelChangeList();
}

void RestorePrjFiles::OnSelall() {
  if (restore)
    for (size_t i = 0; i < restore->GetEntries().size(); ++i) restore->Select(i, true);
  ShowSelection();
  OnSelChangeList();
}

void RestorePrjFiles::OnOK(wxCommandEvent&) {
  if (!restore || okButton->GetLabel() == _("OK")) {
    restore.reset();
    Finish(wxID_OK);
    return;
  }
  TakeSelection();
  if (restore->RestoreFiles()) {
    ShowSelection();
    OnSelChangeList();
  }
}

void RestorePrjFiles::OnCancel(wxCommandEvent&) { Finish(wxID_CANCEL); }
