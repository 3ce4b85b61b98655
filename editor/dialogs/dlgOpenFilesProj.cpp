// The open-project-files dialog.
#include "dlgOpenFilesProj.h"

#include <wx/button.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "dlgProjectFilter.h"
#include "qmDocManager.h"
#include "qmProject.h"

namespace {
void OpenInEditor(const wxString& path) {
  if (auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()))
    manager->CreateDocument(path, qmDocManager::kSilent);
}

void NotFound(const wxString& path) {
  wxMessageBox(_("File ") + path + _(" Not Found"), "Quillmark", wxOK | wxICON_EXCLAMATION, nullptr);
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(OpenFilesProj, qmDialog);

wxBEGIN_EVENT_TABLE(OpenFilesProj, qmDialog)
  EVT_TEXT(OpenFilesProj::ID_FILTER, OpenFilesProj::OnFilterFiles)
  EVT_BUTTON(OpenFilesProj::ID_OPEN, OpenFilesProj::OpenFiles)
  EVT_GRID_CELL_LEFT_CLICK(OpenFilesProj::OnLCellClick)
  EVT_GRID_CELL_LEFT_DCLICK(OpenFilesProj::OnLDblClick)
wxEND_EVENT_TABLE()

OpenFilesProj::OpenFilesProj(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

bool OpenFilesProj::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void OpenFilesProj::CreateControls() {
  auto* top = new wxFlexGridSizer(2, 1, 0, 0);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, ID_LABEL, _("File List Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  filter = new wxTextCtrl(this, ID_FILTER, wxEmptyString, wxDefaultPosition, wxSize(400, -1));
  row->Add(filter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  openButton = new wxButton(this, ID_OPEN, _("Open"));
  row->Add(openButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxALL, 5);

  auto* column = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(this, ID_GRID, wxDefaultPosition, wxSize(560, 350), wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
  grid->SetDefaultColSize(50);
  grid->SetDefaultRowSize(25);
  grid->SetColLabelSize(25);
  grid->SetRowLabelSize(50);
  grid->CreateGrid(1, 3, wxGrid::wxGridSelectCells);
  grid->SetColLabelValue(0, _("Name"));
  grid->SetColLabelValue(1, _("Path"));
  grid->SetColLabelValue(2, _("Modified"));
  grid->SetColSize(0, 150);
  grid->SetColSize(1, 400);
  grid->SetColSize(2, 150);
  grid->EnableEditing(false);
  grid->EnableCellEditControl(false);
  grid->HideCellEditControl();
  grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->EnableDragColMove(false);
  // The three columns are wider together than the grid's size: the grid is made wide enough for
  // all of them and a vertical scroll bar, so that the dialog opens with the last one whole.
  int columns = 0;
  for (int c = 0; c < grid->GetNumberCols(); ++c) columns += grid->GetColSize(c);
  const int frame = grid->GetSize().x - grid->GetClientSize().x;
  const int width = columns + grid->GetRowLabelSize() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) + frame;
  grid->SetMinSize(wxSize(std::max(560, width), 350));
  column->Add(grid, 1, wxEXPAND | wxALL, 5);
  auto* hint = new wxStaticText(this, wxID_STATIC,
                                _("Double-click on the file in list to open the file and keep this window open"));
  hint->Disable();
  column->Add(hint, 0, wxALL, 5);
  top->Add(column, 1, wxEXPAND | wxALL, 5);
  top->AddGrowableRow(1);
  top->AddGrowableCol(0);
  SetSizer(top);
  top->Fit(this);
}

void OpenFilesProj::FillRow(int row, const wxString& fullPath) {
  if (row >= grid->GetNumberRows()) grid->AppendRows(row - grid->GetNumberRows() + 1);
  grid->SetCellValue(row, 0, fullPath.AfterLast('/'));
  grid->SetCellValue(row, 1, fullPath);
  wxString time = _("Not Available");
  if (wxFileName::FileExists(fullPath)) {
    const wxDateTime modified = wxFileName(fullPath).GetModificationTime();
    if (modified.IsValid()) time = modified.Format("%x") + " " + modified.Format("%X");
  }
  grid->SetCellValue(row, 2, time);
}

void OpenFilesProj::DeselectAll() {
  for (int r = 0; r < grid->GetNumberRows(); ++r) grid->DeselectRow(r);
}

void OpenFilesProj::OnFilterFiles(wxCommandEvent&) {
  grid->ClearSelection();
  grid->BeginBatch();
  for (int r = 0; r < grid->GetNumberRows(); ++r)
    for (int c = 0; c < grid->GetNumberCols(); ++c) grid->SetCellValue(r, c, wxEmptyString);
  const wxString text = filter->GetValue();
  qmProject* project = qmProject::GetInstance();
  int row = 0;
  for (const wxString& entry : files) {
    const wxString full = project->GetFullPath(entry.wc_str());
    if (text.empty() || full.Contains(text)) FillRow(row++, full);
  }
  grid->EndBatch();
  grid->ForceRefresh();
}

void OpenFilesProj::CellClick(int r, int c, bool shift, bool control) {
  const bool empty = grid->GetCellValue(r, c).empty();
  if (shift) {
    DeselectAll();
    for (int i = std::min(anchorRow, r); i <= std::max(anchorRow, r); ++i) grid->SelectRow(i, true);
  } else if (grid->IsInSelection(r, c) || empty) {
    grid->DeselectRow(r);
  } else {
    grid->SelectRow(r, control);
    anchorRow = r, anchorCol = c;
  }
  if (!grid->GetSelectedRows().empty()) {
    openButton->Enable();
  } else {
    if (empty) grid->ClearSelection();
    openButton->Disable();
  }
}

void OpenFilesProj::OnLCellClick(wxGridEvent& event) {
  CellClick(event.GetRow(), event.GetCol(), event.ShiftDown(), event.CmdDown());
}

void OpenFilesProj::CellDoubleClick(int row) {
  const wxString path = grid->GetCellValue(row, 1);
  if (path.empty()) return;
  if (wxFileName::FileExists(path))
    OpenInEditor(path);
  else
    NotFound(path);
}

void OpenFilesProj::OnLDblClick(wxGridEvent& event) { CellDoubleClick(event.GetRow()); }

void OpenFilesProj::OpenFiles(wxCommandEvent&) {
  wxArrayString missing;
  for (int row : grid->GetSelectedRows()) {
    const wxString path = grid->GetCellValue(row, 1);
    if (wxFileName::FileExists(path))
      OpenInEditor(path);
    else if (!path.empty())
      missing.Add(path);
  }
  for (const wxString& path : missing) NotFound(path);
  qmEndProjectDialog(this, wxID_OK);
}
