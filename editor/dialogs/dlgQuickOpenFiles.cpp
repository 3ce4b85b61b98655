// The quick open dialog.
#include "dlgQuickOpenFiles.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FileFilters.h"
#include "qmMain.h"

namespace {

constexpr int kQuickOpenFileNameId = 10932;
constexpr int kQuickOpenBrowseId = 10933;
constexpr int kQuickOpenPathId = 10934;
constexpr int kQuickOpenOpenId = 10935;
constexpr int kQuickOpenSubfoldersId = 10936;
constexpr int kQuickOpenCloseId = 10937;
constexpr int kQuickOpenFileNameLabelId = 10938;
constexpr int kQuickOpenPathLabelId = 10939;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlgQuickOpenFiles, qmDialog);

wxBEGIN_EVENT_TABLE(dlgQuickOpenFiles, qmDialog)
  EVT_BUTTON(kQuickOpenBrowseId, dlgQuickOpenFiles::OnButtonQuickBrowseClick)
  EVT_BUTTON(kQuickOpenOpenId, dlgQuickOpenFiles::OnButtonQuickOpenClick)
  EVT_BUTTON(kQuickOpenCloseId, dlgQuickOpenFiles::OnButtonCloseClick)
wxEND_EVENT_TABLE()

dlgQuickOpenFiles::dlgQuickOpenFiles(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style) {
  // Init goes first because Create leads to CreateControls, which fills the same pointers; the
  // other way round the controls' addresses would be wiped.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgQuickOpenFiles::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
  // Set before the window exists. It keeps command events that the dialog skips or leaves
  // unhandled from climbing on to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) {
    // The sizer decides the size: the window is fitted to its content and may not shrink below it,
    // whatever size was passed in.
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
  }
  Centre(wxBOTH);
  return true;
}

void dlgQuickOpenFiles::Init() {
  m_fileName = nullptr;
  m_path = nullptr;
  m_subfolders = nullptr;
  m_close = nullptr;
}

void dlgQuickOpenFiles::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // Items fill the grid left to right, two to a row, so their order is the layout. The 5 by 5
  // spacers take the right cell beside a label; without them the next field would slide up next to
  // its label.
  auto* grid = new wxFlexGridSizer(5, 2, 0, 0);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  const int left = wxEXPAND | wxALL;
  const int right = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL;

  grid->Add(new wxStaticText(this, kQuickOpenFileNameLabelId, _("File name:")), 0, left, 5);
  grid->Add(5, 5, 0, right, 5);

  m_fileName = new wxTextCtrl(this, kQuickOpenFileNameId, wxEmptyString);
  grid->Add(m_fileName, 0, left, 5);
  grid->Add(new wxButton(this, kQuickOpenBrowseId, _("Browse")), 0, right, 5);

  grid->Add(new wxStaticText(this, kQuickOpenPathLabelId, _("Path:")), 0, left, 5);
  grid->Add(5, 5, 0, right, 5);

  m_path = new wxTextCtrl(this, kQuickOpenPathId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_READONLY | wxBORDER_NONE);
  grid->Add(m_path, 0, left, 5);
  auto* open = new wxButton(this, kQuickOpenOpenId, _("Open"));
  // Enter in the text field triggers Open. The button has its own id instead of wxID_OK, so the
  // dialog is told separately that this is its affirmative button.
  open->SetDefault();
  SetAffirmativeId(kQuickOpenOpenId);
  grid->Add(open, 0, right, 5);

  m_subfolders = new wxCheckBox(this, kQuickOpenSubfoldersId, _("Open all matching files from subdirectories"));
  m_subfolders->SetValue(false);
  grid->Add(m_subfolders, 0, left, 5);
  m_close = new wxButton(this, kQuickOpenCloseId, _("Close"));
  grid->Add(m_close, 0, right, 5);
}

void dlgQuickOpenFiles::OnButtonQuickBrowseClick(wxCommandEvent& event) {
  // The selector returns an empty string when the user cancels, and the typed name then stays as
  // it was.
  const wxString chosen = wxFileSelector(_("Select File"), m_path->GetValue(), wxEmptyString, wxEmptyString,
                                         qmFileFilterProvider::GetCurrentFiltersString(), wxFD_OPEN, this);
  if (!chosen.empty()) m_fileName->SetValue(chosen);
  event.Skip();
}

void dlgQuickOpenFiles::OnButtonQuickOpenClick(wxCommandEvent& event) {
  const wxString name = m_fileName->GetValue();
  const wxString path = m_path->GetValue();
  const bool subfolders = m_subfolders->GetValue();
  // One of the two inputs is enough to start the search. With both empty nothing is handed on, yet
  // a modal dialog still closes with wxID_OK.
  if (!name.empty() || !path.empty())
    if (qmMain* main = qmWin()) main->QuickOpenFiles(name, path, subfolders);
  // Not passed on: Open is the dialog's affirmative button, which the toolkit would end again.
  (void)event;
  if (IsModal()) EndModal(wxID_OK);
}

void dlgQuickOpenFiles::OnButtonCloseClick(wxCommandEvent& event) {
  // EndModal is valid only while a modal loop runs, hence the test.
  if (IsModal()) EndModal(wxID_CANCEL);
  event.Skip();
}
