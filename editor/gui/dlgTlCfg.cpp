// The tool configuration dialog.
#include "dlgTlCfg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmMain.h"

namespace {

// A list holds at most this many tools: their commands are ID_TOOLUSER1 .. ID_TOOLUSER25 and
// ID_PROJTOOLUSER1 .. ID_PROJTOOLUSER25.
constexpr long kMaxTools = 25;

// The ids run on from 10550 to 10568, so a new one put in the middle shifts those after it. They
// link the controls made in CreateControls to the event table.
enum {
  ID_TLCFG_NOTEBOOK = 10550,
  ID_TLCFG_NAME,
  ID_TLCFG_CMDLINE,
  ID_TLCFG_BROWSE_CMDLINE,
  ID_TLCFG_WRKDIR,
  ID_TLCFG_BROWSE_WRKDIR,
  ID_TLCFG_BMPPATH,
  ID_TLCFG_BROWSE_BMPPATH,
  ID_TLCFG_SAVEFILES,
  ID_TLCFG_SHOWCONSOLE,
  ID_TLCFG_CAPTUREOP,
  ID_TLCFG_CAPTURE,
  ID_TLCFG_REPLACESEL,
  ID_TLCFG_INSERT,
  ID_TLCFG_COPY,
  ID_TLCFG_DELETE,
  ID_TLCFG_LIST,
  ID_TLCFG_UP,
  ID_TLCFG_DOWN,
};

// The choice of " Output Handling " that replaces the selection.
constexpr int kReplaceSelection = 4;

// Trim works in place, so the text is taken by value and the caller's string keeps its trailing
// blanks.
wxString TrailingTrimmed(wxString text) { return text.Trim(true); }

// Holds the one chooser that all dialogs of this class share, created on the first call. While it
// is empty, the Browse handlers open the wxWidgets file and folder dialogs.
dlgTlCfg::PathChooser& ToolPathChooser() {
  static dlgTlCfg::PathChooser chooser;
  return chooser;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlgTlCfg, qmDialog);

// The order matters: entries are tried from the top, and a handler that does not skip its event
// ends the search. The specific radio box and check box handlers thus win over the wxID_ANY
// entries at the end, and have to enable Apply themselves. The final entries catch the rest, such
// as typing in the text fields or the console box.
wxBEGIN_EVENT_TABLE(dlgTlCfg, qmDialog)
  EVT_INIT_DIALOG(dlgTlCfg::OnInitDialog)
  EVT_BUTTON(ID_TLCFG_BROWSE_CMDLINE, dlgTlCfg::OnBrowseCmdLine)
  EVT_BUTTON(ID_TLCFG_BROWSE_WRKDIR, dlgTlCfg::OnBrowseWrkDirectory)
  EVT_BUTTON(ID_TLCFG_BROWSE_BMPPATH, dlgTlCfg::OnBrowseToolbarIcon)
  EVT_RADIOBOX(ID_TLCFG_SAVEFILES, dlgTlCfg::OnRadioSaveFiles)
  EVT_CHECKBOX(ID_TLCFG_CAPTUREOP, dlgTlCfg::OnCaptureOutput)
  EVT_RADIOBOX(ID_TLCFG_CAPTURE, dlgTlCfg::OnOutputHandling)
  EVT_RADIOBOX(ID_TLCFG_REPLACESEL, dlgTlCfg::OnReplaceSelText)
  EVT_BUTTON(ID_TLCFG_INSERT, dlgTlCfg::OnInsertTool)
  EVT_BUTTON(ID_TLCFG_COPY, dlgTlCfg::OnCopyTool)
  EVT_BUTTON(ID_TLCFG_DELETE, dlgTlCfg::OnDeleteTool)
  EVT_LIST_ITEM_SELECTED(ID_TLCFG_LIST, dlgTlCfg::OnToolSelected)
  EVT_BUTTON(ID_TLCFG_UP, dlgTlCfg::OnToolMoveUp)
  EVT_BUTTON(ID_TLCFG_DOWN, dlgTlCfg::OnToolMoveDown)
  EVT_BUTTON(wxID_OK, dlgTlCfg::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgTlCfg::OnCancelClick)
  EVT_BUTTON(wxID_APPLY, dlgTlCfg::OnApplyClick)
  EVT_BUTTON(wxID_HELP, dlgTlCfg::OnHelpClick)
  EVT_TEXT(wxID_ANY, dlgTlCfg::OnNotify)
  EVT_RADIOBOX(wxID_ANY, dlgTlCfg::OnNotify)
  EVT_CHECKBOX(wxID_ANY, dlgTlCfg::OnNotify)
wxEND_EVENT_TABLE()

dlgTlCfg::dlgTlCfg(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style) {
  // Init must run before Create, as it would otherwise reset the pointers to the controls just
  // made.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgTlCfg::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                      long style) {
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  // The dialog keeps the caller's size.
  Centre();
  return true;
}

void dlgTlCfg::Init() {
  m_notebook = nullptr;
  m_name = m_cmdLine = m_wrkDirectory = m_bmpPath = nullptr;
  m_browseCmdLine = m_browseWrkDirectory = m_browseBmpPath = nullptr;
  m_saveFiles = m_capture = m_replaceSelText = nullptr;
  m_showConsole = m_captureOP = nullptr;
  m_insert = m_copy = m_delete = m_up = m_down = m_apply = nullptr;
  m_list = nullptr;
  // The row whose values the fields currently show, or -1 for none. It can differ from the list's
  // selection for a moment, and that difference is what lets edits be saved to the tool being
  // left.
  m_lastSelected = -1;
  // 1 stands for the project's tools and any other value for the user's. OnInitDialog reads it to
  // load the list and HandOver to give it back, so it has to be set before the dialog is
  // initialised and then stay the same.
  m_toolType = 0;
}

// Builds the controls for an empty list, with most of them disabled. OnInitDialog later loads the
// tools and enables what applies.
void dlgTlCfg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // Two by two cells, filled row by row: the notebook and its edit buttons, then the list and its
  // move buttons. Extra height goes to the list row and extra width to the left column.
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableRow(1);
  grid->AddGrowableCol(0);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);

  m_notebook = new wxNotebook(this, ID_TLCFG_NOTEBOOK, wxDefaultPosition, wxSize(500, -1));
  m_notebook->SetMinSize(wxSize(350, 400));

  // "Command": the four texts, three of them with a Browse button.
  auto* command = new wxPanel(m_notebook, wxID_ANY);
  auto* commandSizer = new wxBoxSizer(wxVERTICAL);
  command->SetSizer(commandSizer);
  const auto label = [&](const wxString& text, const wxSize& size = wxDefaultSize) {
    commandSizer->Add(new wxStaticText(command, wxID_STATIC, text, wxDefaultPosition, size), 0,
                      wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  };
  const auto field = [&](int id) { return new wxTextCtrl(command, id, wxEmptyString); };
  // Takes a field made by the caller, so the field precedes its button in the Tab order, and
  // returns the button for the member that keeps it. Both start disabled, since no tool is shown
  // yet.
  const auto browseRow = [&](wxTextCtrl* text, int buttonId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* button = new wxButton(command, buttonId, _("Browse"));
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    commandSizer->Add(row, 0, wxEXPAND);
    text->Disable();
    button->Disable();
    return button;
  };
  label(_("&Menu Item Name:"));
  m_name = field(ID_TLCFG_NAME);
  m_name->Disable();
  commandSizer->Add(m_name, 0, wxEXPAND | wxALL, 5);
  label(_("Command Line:"));
  m_cmdLine = field(ID_TLCFG_CMDLINE);
  m_browseCmdLine = browseRow(m_cmdLine, ID_TLCFG_BROWSE_CMDLINE);
  label(_("&Working Directory:"));
  m_wrkDirectory = field(ID_TLCFG_WRKDIR);
  m_browseWrkDirectory = browseRow(m_wrkDirectory, ID_TLCFG_BROWSE_WRKDIR);
  label(_("&Toolbar bitmap/icon (file path):"), wxSize(500, -1));
  m_bmpPath = field(ID_TLCFG_BMPPATH);
  m_browseBmpPath = browseRow(m_bmpPath, ID_TLCFG_BROWSE_BMPPATH);
  m_notebook->AddPage(command, _("Command"));

  // "Options": what is saved before the tool runs.
  auto* options = new wxPanel(m_notebook, wxID_ANY);
  auto* optionsSizer = new wxBoxSizer(wxVERTICAL);
  options->SetSizer(optionsSizer);
  // The position of a choice is the number stored in the tool's record: 0, 1 or 2. Reordering the
  // choices would change the meaning of numbers already stored.
  const wxString saveChoices[] = {_("&Save Active File"), _("Save &All Files"), _("None")};
  m_saveFiles = new wxRadioBox(options, ID_TLCFG_SAVEFILES, _(" Action Before Invoking "), wxDefaultPosition,
                               wxDefaultSize, WXSIZEOF(saveChoices), saveChoices, 1, wxRA_SPECIFY_COLS);
  m_saveFiles->SetSelection(0);
  m_saveFiles->Disable();
  optionsSizer->Add(m_saveFiles, 0, wxEXPAND | wxALL, 5);
  m_notebook->AddPage(options, _("Options"));

  // "Output": the console and what becomes of the output.
  auto* output = new wxPanel(m_notebook, wxID_ANY);
  auto* outputSizer = new wxBoxSizer(wxVERTICAL);
  output->SetSizer(outputSizer);
  m_showConsole = new wxCheckBox(output, ID_TLCFG_SHOWCONSOLE, _("Show Console/Terminal"));
  m_showConsole->SetValue(false);
  outputSizer->Add(m_showConsole, 0, wxALIGN_LEFT | wxALL, 5);
  m_captureOP = new wxCheckBox(output, ID_TLCFG_CAPTUREOP, _("Capture Output"));
  m_captureOP->SetValue(true);
  m_captureOP->Disable();
  outputSizer->Add(m_captureOP, 0, wxALIGN_LEFT | wxALL, 5);
  // These positions are stored as well, and the last one must agree with kReplaceSelection: the
  // first choice is 0, so the fifth is 4.
  const wxString captureChoices[] = {_("&Append to Existing"), _("&Replace Existing"), _("&Create New File"),
                                     _("&Output to Output Window"), _("Replace &Selected Text")};
  m_capture = new wxRadioBox(output, ID_TLCFG_CAPTURE, _(" Output Handling "), wxDefaultPosition, wxDefaultSize,
                             WXSIZEOF(captureChoices), captureChoices, 1, wxRA_SPECIFY_COLS);
  m_capture->SetSelection(0);
  m_capture->Disable();
  outputSizer->Add(m_capture, 0, wxEXPAND | wxALL, 5);
  const wxString replaceChoices[] = {_("&Captured Output"), _("Clip&board")};
  m_replaceSelText = new wxRadioBox(output, ID_TLCFG_REPLACESEL, _(" Replace Selected Text with:"), wxDefaultPosition,
                                    wxDefaultSize, WXSIZEOF(replaceChoices), replaceChoices, 1, wxRA_SPECIFY_COLS);
  m_replaceSelText->SetSelection(0);
  m_replaceSelText->Disable();
  outputSizer->Add(m_replaceSelText, 0, wxEXPAND | wxALL, 5);
  m_notebook->AddPage(output, _("Output"));

  grid->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

  auto* editButtons = new wxBoxSizer(wxVERTICAL);
  m_insert = new wxButton(this, ID_TLCFG_INSERT, _("Insert"));
  m_copy = new wxButton(this, ID_TLCFG_COPY, _("Copy"));
  m_delete = new wxButton(this, ID_TLCFG_DELETE, _("Delete"));
  m_copy->Disable();
  m_delete->Disable();
  for (wxButton* button : {m_insert, m_copy, m_delete}) editButtons->Add(button, 0, wxEXPAND | wxALL, 5);
  grid->Add(editButtons, 0, wxALIGN_TOP | wxALL, 5);

  // Only one row can be selected at a time, which SelectedPosition relies on when it takes the
  // first selected row as the answer.
  m_list = new wxListCtrl(this, ID_TLCFG_LIST, wxDefaultPosition, wxSize(-1, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
  m_list->InsertColumn(0, _("Tools"), wxLIST_FORMAT_LEFT, 300);
  m_list->Disable();
  grid->Add(m_list, 1, wxEXPAND | wxALL, 5);

  auto* moveButtons = new wxBoxSizer(wxVERTICAL);
  m_up = new wxButton(this, ID_TLCFG_UP, _("Up"));
  m_down = new wxButton(this, ID_TLCFG_DOWN, _("Down"));
  m_up->Disable();
  m_down->Disable();
  for (wxButton* button : {m_up, m_down}) moveButtons->Add(button, 0, wxEXPAND | wxALL, 5);
  grid->Add(moveButtons, 0, wxALIGN_TOP | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  // The enabled state of this button doubles as the mark for unsaved changes: the handlers switch
  // it on, and OnOkClick tests it.
  m_apply = new wxButton(this, wxID_APPLY, _("&Apply"));
  m_apply->Disable();
  buttons->AddButton(m_apply);
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// ---- the list and its records ----

long dlgTlCfg::SelectedPosition() const {
  // Starting from -1 makes the search include row 0. The result is -1 when no row is selected.
  return m_list ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

// Each row carries the address of its record as item data, put there by InsertEntry. A position
// outside the list, including the -1 of "no row", gives null, so callers can pass a position on
// unchecked.
ToolData* dlgTlCfg::RecordAt(long position) const {
  if (!m_list || position < 0 || position >= m_list->GetItemCount()) return nullptr;
  return reinterpret_cast<ToolData*>(m_list->GetItemData(position));
}

ToolData* dlgTlCfg::SelectedRecord() const { return RecordAt(SelectedPosition()); }

void dlgTlCfg::InsertEntry(long position, ToolData* record) {
  // The data is attached at the index the control returns, which need not be the one asked for.
  // The row does not own the record; m_records does.
  const long at = m_list->InsertItem(position, record->GetToolName());
  m_list->SetItemPtrData(at, reinterpret_cast<wxUIntPtr>(record));
}

void dlgTlCfg::SelectEntry(long position) {
  // The list reports a selection it is given or not depending on the toolkit; the handling
  // runs here once either way.
  m_selecting = true;
  m_list->SetItemState(position, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  m_selecting = false;
  // Must come after the state is set, because DisplayToolSettings asks the list which row is
  // selected.
  ToolSelectedAt(position);
}

void dlgTlCfg::OnToolSelected(wxListEvent& event) {
  if (m_selecting) return;
  ToolSelectedAt(event.GetIndex());
}

// The order is essential. The fields still show the previous tool, so they are saved first, under
// the old m_lastSelected; then they are overwritten, and only then is the new row noted. Going
// from row 0 to row 2 of three saves into record 0, enables Up, disables Down (2 + 1 is not below
// 3), shows record 2 and sets m_lastSelected to 2.
void dlgTlCfg::ToolSelectedAt(long position) {
  SaveLastSelectedItem();
  m_up->Enable(position > 0);
  m_down->Enable(position + 1 < m_list->GetItemCount());
  DisplayToolSettings();
  m_lastSelected = position;
}

// Copies the fields into the record of the row they belong to, which is m_lastSelected and not
// necessarily the selected row. With -1 there is no record and nothing happens.
void dlgTlCfg::SaveLastSelectedItem() {
  ToolData* record = RecordAt(m_lastSelected);
  if (!record) return;
  record->SetToolName(m_name->GetValue());
  record->SetCmdLine(m_cmdLine->GetValue());
  record->SetWrkDirectory(m_wrkDirectory->GetValue());
  record->SetToolbarBMPPath(m_bmpPath->GetValue());
  record->SetSaveFiles(m_saveFiles->GetSelection());
  record->SetCaptureOP(m_captureOP->GetValue());
  record->SetShowConsole(m_showConsole->GetValue());
  record->SetCapture(m_capture->GetSelection());
  record->SetReplaceSelText(m_replaceSelText->GetSelection());
  // The row's caption is a separate copy of the name, so an edited name shows up in the list only
  // here.
  m_list->SetItemText(m_lastSelected, m_name->GetValue());
}

// Rebuilds the result from the rows, so that it has their current order and leaves out deleted
// tools. It holds plain pointers to records owned by m_records.
void dlgTlCfg::SaveToolData() {
  m_toolList.clear();
  for (long i = 0; i < m_list->GetItemCount(); ++i)
    if (ToolData* record = RecordAt(i)) m_toolList.push_back(record);
}

// Insert is not among these, so a first tool can be added to an empty list. Enabling is coarse: it
// also turns on Up, Down and the output boxes regardless of the tool, so a SelectEntry must follow
// to set those properly.
void dlgTlCfg::EnableDisableAllControls(bool enable) {
  wxWindow* const controls[] = {m_name,     m_cmdLine,   m_browseCmdLine, m_wrkDirectory, m_browseWrkDirectory,
                                m_bmpPath,  m_browseBmpPath, m_saveFiles, m_captureOP,  m_capture,
                                m_replaceSelText, m_copy, m_delete,       m_list,       m_up,
                                m_down};
  for (wxWindow* control : controls) control->Enable(enable);
}

void dlgTlCfg::DisplayToolSettings() {
  const ToolData* record = SelectedRecord();
  if (!record) return;
  // Shown, not changed: ChangeValue raises no text event, so Apply stays as it was.
  m_name->ChangeValue(TrailingTrimmed(record->GetToolName()));
  m_cmdLine->ChangeValue(TrailingTrimmed(record->GetCmdLine()));
  m_wrkDirectory->ChangeValue(TrailingTrimmed(record->GetWrkDirectory()));
  m_bmpPath->ChangeValue(TrailingTrimmed(record->GetToolbarBMPPath()));
  // A stored number outside a box's choices leaves its choice as it was.
  const auto choose = [](wxRadioBox* box, int n) {
    if (n >= 0 && static_cast<unsigned>(n) < box->GetCount()) box->SetSelection(n);
  };
  choose(m_saveFiles, record->GetSaveFiles());
  choose(m_capture, record->GetCapture());
  choose(m_replaceSelText, record->GetReplaceSelText());
  // Setting a check box or radio box from code raises no event, so Apply is not affected by these
  // either.
  m_captureOP->SetValue(record->GetCaptureOP());
  m_showConsole->SetValue(record->GetShowConsole());
  // The handling box needs capture to be on; the replacement box also needs handling number 4.
  // With capture on and number 3 stored, only the first is enabled.
  m_capture->Enable(record->GetCaptureOP());
  m_replaceSelText->Enable(record->GetCaptureOP() && record->GetCapture() == kReplaceSelection);
}

// Below 25 rows this changes nothing. It has to run after EnableDisableAllControls, which would
// switch Copy on again.
void dlgTlCfg::DisableAddingAtLimit() {
  if (m_list->GetItemCount() < kMaxTools) return;
  m_insert->Disable();
  m_copy->Disable();
}

// Gives the list to the main window as project or user tools, by the same test that OnInitDialog
// uses for loading. Without a main window nothing is handed over.
void dlgTlCfg::HandOver() {
  qmMain* main = qmWin();
  if (!main) return;
  if (m_toolType == 1) main->SetPrjToolDataVec(m_toolList);
  else main->SetUserToolDataVec(m_toolList);
}

// ---- events ----

void dlgTlCfg::OnInitDialog(wxInitDialogEvent& event) {
  m_records.clear();
  m_toolList.clear();
  m_list->DeleteAllItems();
  m_lastSelected = -1;
  if (qmMain* main = qmWin()) {
    for (const ToolData* tool : m_toolType == 1 ? main->GetPrjToolDataVec() : main->GetUserToolDataVec()) {
      // The dialog edits copies, so cancelling leaves the main window's tools as they were. Each
      // copy is allocated on its own, so its address, which the rows and m_toolList hold, stays
      // valid when m_records grows.
      m_records.push_back(std::make_unique<ToolData>(*tool));
      m_toolList.push_back(m_records.back().get());
    }
  }
  for (size_t i = 0; i < m_toolList.size(); ++i) InsertEntry(static_cast<long>(i), m_toolList[i]);
  // Enabling comes before the selection, which then corrects the buttons and boxes that depend on
  // the chosen tool.
  EnableDisableAllControls(!m_toolList.empty());
  if (!m_toolList.empty()) SelectEntry(0);
  // Whatever events the loading raised, a freshly opened dialog counts as unchanged.
  m_apply->Disable();
  DisableAddingAtLimit();
  // Passing the event on lets the base dialog do its own initialisation.
  event.Skip();
}

// Shared end of the three Browse handlers; `set` is the record's setter for the field in question.
// An empty path, which is what a cancelled choice gives, leaves both record and field alone.
void dlgTlCfg::TakeBrowsedPath(wxString path, wxTextCtrl* field, void (ToolData::*set)(wxString)) {
  ToolData* record = SelectedRecord();
  if (!record || path.empty()) return;
  path.Trim(true).Trim(false);
  (record->*set)(path);
  field->SetValue(path);  // a change: its text event enables Apply
}

// The chooser replaces the wxWidgets dialogs in all three Browse handlers; setting an empty one
// brings them back.
void dlgTlCfg::SetPathChooser(PathChooser chooser) { ToolPathChooser() = std::move(chooser); }

void dlgTlCfg::OnBrowseCmdLine(wxCommandEvent&) {
  const wxString title = _("Select Tool Command");
  // A chooser is given only the title and returns the path; without one, the file dialog offers
  // all files.
  const wxString path = ToolPathChooser() ? ToolPathChooser()(title)
                                          : wxFileSelector(title, wxEmptyString, wxEmptyString, wxEmptyString, "*", 0,
                                                           nullptr);
  TakeBrowsedPath(path, m_cmdLine, &ToolData::SetCmdLine);
}

void dlgTlCfg::OnBrowseWrkDirectory(wxCommandEvent&) {
  const wxString title = _("Browse For Folder");
  const wxString path = ToolPathChooser() ? ToolPathChooser()(title)
                                          : wxDirSelector(title, wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                                                          nullptr);
  TakeBrowsedPath(path, m_wrkDirectory, &ToolData::SetWrkDirectory);
}

void dlgTlCfg::OnBrowseToolbarIcon(wxCommandEvent&) {
  const wxString title = _("Select bitmap/icon file");
  const wxString path =
      ToolPathChooser()
          ? ToolPathChooser()(title)
          : wxFileSelector(title, wxEmptyString, wxEmptyString, wxEmptyString,
                           "BMP files (*.bmp)|*.bmp|ICO files (*.ico)|*.ico|PNG files (*.png)|*.png|XPM files (*.xpm)|*.xpm",
                           0, nullptr);
  TakeBrowsedPath(path, m_bmpPath, &ToolData::SetToolbarBMPPath);
}

// Writes the choice into the selected record at once. Apply is enabled here because the event does
// not get as far as OnNotify.
void dlgTlCfg::OnRadioSaveFiles(wxCommandEvent&) {
  if (ToolData* record = SelectedRecord()) record->SetSaveFiles(m_saveFiles->GetSelection());
  m_apply->Enable();
}

void dlgTlCfg::OnCaptureOutput(wxCommandEvent&) {
  const bool capture = m_captureOP->GetValue();
  if (ToolData* record = SelectedRecord()) record->SetCaptureOP(capture);
  m_capture->Enable(capture);
  // Turning capture back on must not enable this box by itself: it depends on the handling choice
  // too, which kept its value while disabled.
  m_replaceSelText->Enable(capture && m_capture->GetSelection() == kReplaceSelection);
  m_apply->Enable();
}

void dlgTlCfg::OnOutputHandling(wxCommandEvent&) {
  if (ToolData* record = SelectedRecord()) record->SetCapture(m_capture->GetSelection());
  // Capture needs no test here, as the handling box can be operated only while capture is on.
  m_replaceSelText->Enable(m_capture->GetSelection() == kReplaceSelection);
  m_apply->Enable();
}

void dlgTlCfg::OnReplaceSelText(wxCommandEvent&) {
  if (ToolData* record = SelectedRecord()) record->SetReplaceSelText(m_replaceSelText->GetSelection());
  m_apply->Enable();
}

void dlgTlCfg::OnInsertTool(wxCommandEvent&) {
  // Saving first brings the row captions up to date, so the search for a free name below also sees
  // a name that was just typed.
  SaveLastSelectedItem();
  const long selected = SelectedPosition();
  wxString name;
  // Tries the numbers 1 to 25 and keeps the first free one. Insert is disabled at 25 rows, so at
  // most 24 names are taken and one is free. If "New Tool  1" and "New Tool  3" exist, the new
  // tool gets number 2.
  for (int n = 1; n <= kMaxTools && name.empty(); ++n) {
    const wxString candidate = _("New Tool") + " " + wxString::Format(" %d", n);
    bool taken = false;
    for (long i = 0; i < m_list->GetItemCount() && !taken; ++i)
      taken = m_list->GetItemText(i).CmpNoCase(candidate) == 0;
    if (!taken) name = candidate;
  }
  if (!name.empty()) {
    EnableDisableAllControls(true);
    m_records.push_back(std::make_unique<ToolData>());
    ToolData* record = m_records.back().get();
    record->SetToolName(name);
    // The new row goes right below the selected one; with nothing selected, -1 + 1 puts it at the
    // top.
    const long at = selected + 1;
    InsertEntry(at, record);
    // Rows from the insertion point on have moved down by one, and the noted row must move with
    // them, or SelectEntry would save the fields into the wrong record. With row 2 noted and an
    // insertion at 1, it becomes 3.
    if (m_lastSelected >= at) ++m_lastSelected;
    SelectEntry(at);
    m_list->EnsureVisible(at);
    m_apply->Enable();
  }
  DisableAddingAtLimit();
}

void dlgTlCfg::OnCopyTool(wxCommandEvent&) {
  const long selected = SelectedPosition();
  const ToolData* source = RecordAt(selected);
  if (!source) return;
  // Growing m_records does not disturb `source`, which points to the record itself and not into
  // the vector.
  m_records.push_back(std::make_unique<ToolData>(*source));
  ToolData* record = m_records.back().get();
  record->SetToolName(_("Copy of ") + m_list->GetItemText(selected));
  // A copy goes to the end of the list, so no existing row shifts and m_lastSelected needs no
  // correction.
  const long at = m_list->GetItemCount();
  InsertEntry(at, record);
  SelectEntry(at);
  m_apply->Enable();
  DisableAddingAtLimit();
}

void dlgTlCfg::OnDeleteTool(wxCommandEvent&) {
  const long removed = SelectedPosition();
  if (removed < 0) return;
  // The record stays among the dialog's own until the dialog goes.
  m_list->DeleteItem(removed);
  // The fields still show the deleted tool. Forgetting the row keeps SelectEntry from saving them
  // into the tool that has moved up into its place.
  m_lastSelected = -1;
  const long count = m_list->GetItemCount();
  // Selects the tool that took the removed one's place, or the new last one. Of three rows,
  // deleting row 1 selects row 1 again; deleting row 2 leaves a count of 2 and also selects row 1.
  if (count > 0) SelectEntry(removed < count ? removed : count - 1);
  m_apply->Enable();
  if (count == 0) {
    m_delete->Disable();
    EnableDisableAllControls(false);
    // ChangeValue clears the fields without raising a text event.
    for (wxTextCtrl* text : {m_name, m_cmdLine, m_wrkDirectory, m_bmpPath}) text->ChangeValue(wxEmptyString);
  }
}

// Moves the selected tool by swapping record and caption with its neighbour; no row is removed or
// inserted. `step` is -1 or 1.
void dlgTlCfg::MoveSelected(long step) {
  const long from = SelectedPosition();
  const long to = from + step;
  // The test of `from` is needed on its own: with nothing selected, -1 + 1 gives 0, a valid
  // target.
  if (from < 0 || to < 0 || to >= m_list->GetItemCount()) return;
  ToolData* moved = RecordAt(from);
  ToolData* other = RecordAt(to);
  m_list->SetItemPtrData(from, reinterpret_cast<wxUIntPtr>(other));
  m_list->SetItemText(from, other->GetToolName());
  m_list->SetItemPtrData(to, reinterpret_cast<wxUIntPtr>(moved));
  // The caption comes from the record, which may not have the latest typing yet. SelectEntry saves
  // the fields right after and renews this caption.
  m_list->SetItemText(to, moved->GetToolName());
  // The displayed fields belong to the moved tool, which now sits at `to`.
  m_lastSelected = to;
  SelectEntry(to);
  m_apply->Enable();
}

void dlgTlCfg::OnToolMoveUp(wxCommandEvent&) { MoveSelected(-1); }

void dlgTlCfg::OnToolMoveDown(wxCommandEvent&) { MoveSelected(1); }

void dlgTlCfg::OnOkClick(wxCommandEvent& event) {
  // A disabled Apply means nothing has changed since loading or the last Apply, so there is
  // nothing to hand over.
  if (m_apply->IsEnabled()) {
    SaveLastSelectedItem();
    SaveToolData();
    HandOver();
  }
  // Skipping lets the default OK handling close the dialog.
  event.Skip();
}

// Edits not yet applied exist only in the dialog's copies and go with them; what Apply has handed
// over is not taken back.
void dlgTlCfg::OnCancelClick(wxCommandEvent& event) { event.Skip(); }

void dlgTlCfg::OnApplyClick(wxCommandEvent&) {
  if (m_list->GetItemCount() > 0) {
    SaveLastSelectedItem();
    SaveToolData();
  } else {
    // When all tools were deleted, the empty list is still handed over, so that the deletion takes
    // effect.
    m_toolList.clear();
  }
  HandOver();
  // Marks the state as saved, so that OK right afterwards does not hand over the same list again.
  m_apply->Disable();
}

void dlgTlCfg::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal("Tool Configuration command", this);
}

void dlgTlCfg::OnNotify(wxCommandEvent&) {
  // Apply is created last among the controls kept in members, so an event raised while the earlier
  // ones are being built finds it null and is ignored.
  if (m_apply) m_apply->Enable();
}
