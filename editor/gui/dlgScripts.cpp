// The Scripts dialog.
#include "dlgScripts.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "AddNewMacro.h"
#include "commandid.h"
#include "korGrid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmfunc.h"

namespace {

wxString ScriptListEntry(const wxArrayString& list, size_t i) { return i < list.size() ? list[i] : wxString(); }

// A key text read as one key press; false when it does not read.
bool ScriptKeyPress(const wxString& text, _wxKeyPress& press) {
  bool alt = false, control = false, shift = false, command = false;
  int key = 0;
  if (text.empty() || !wxStringToKey(text.wc_str(), alt, control, shift, command, key)) return false;
  press.alt = alt, press.control = control, press.shift = shift, press.command = command, press.key = key;
  return true;
}

// The ids the main window runs scripts by.
bool IsScriptCommandId(long id) { return id >= ID_SCRIPT_FILE1 && id <= ID_SCRIPT_FILEN; }

// Removes every binding of a command id; false when it had none. Id 0 would match every
// binding of the table and so removes nothing.
bool RemoveBindingsOf(wxKeyTab& table, long id) {
  if (id == 0) return false;
  _wxKeyCommand pattern;
  pattern.id = static_cast<int32_t>(id);
  return table.RemoveKeyCommand(pattern);
}

}  // namespace

wxString qmChosenFile(const wxFileDialog& chooser) {
  const wxString path = chooser.GetPath();
  if (!path.empty() || chooser.GetFilename().empty()) return path;
  return wxFileName(chooser.GetDirectory(), chooser.GetFilename()).GetFullPath();
}

wxIMPLEMENT_DYNAMIC_CLASS(Scripts, qmDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(Scripts, qmDialog)
  EVT_INIT_DIALOG(Scripts::OnInitDialog)
  EVT_GRID_CELL_LEFT_CLICK(Scripts::OnLCellClick)
  EVT_GRID_SELECT_CELL(Scripts::OnSelectCell)
  EVT_GRID_EDITOR_CREATED(Scripts::OnCellEdit)
  EVT_GRID_EDITOR_HIDDEN(Scripts::OnCellEndEdit)
  EVT_BUTTON(Scripts::kAddId, Scripts::OnAddScripts)
  EVT_BUTTON(Scripts::kEditId, Scripts::OnEditScripts)
  EVT_BUTTON(Scripts::kRemoveId, Scripts::OnRemoveScripts)
  EVT_BUTTON(wxID_OK, Scripts::OnOK)
  EVT_BUTTON(wxID_CANCEL, Scripts::OnCancel)
  EVT_BUTTON(wxID_HELP, Scripts::OnHelpClick)
  EVT_TEXT(Scripts::kDescriptionId, Scripts::OnDesc)
wxEND_EVENT_TABLE()
// clang-format on

Scripts::Scripts(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style) {
  Init();
  Create(parent, id, title, position, size, style);
  InitGrid();
}

Scripts::~Scripts() = default;

void Scripts::Init() {
  cmdMap.clear();
  hotkeyMap.clear();
  const std::vector<qmCommandIdTable>* catalogue = GetCommandIdLookupTable();
  const qmConfig* config = qmConfig::Instance();
  const int mode = config ? config->keyMapMode : -1;
  if (!catalogue) return;
  for (const qmCommandIdTable& command : *catalogue) {
    cmdMap[command.id] = command.name;
    if (mode >= 0 && mode <= 4) hotkeyMap[command.keys[mode]] = command.id;
  }
}

bool Scripts::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, position, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void Scripts::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* gridBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
  top->Add(gridBox, 1, wxGROW | wxALL, 5);
  grid = new korThemes::korGrid(0, gridBox->GetStaticBox(), kGridId, wxDefaultPosition, wxSize(420, 200),
                                wxSUNKEN_BORDER | wxWANTS_CHARS);
  grid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
  grid->SetRowLabelSize(0);
  grid->SetColLabelValue(kScriptColumn, _("Script"));
  grid->SetColLabelValue(kHotkeyColumn, _("Hotkey"));
  grid->SetColSize(kScriptColumn, 220);
  grid->SetColSize(kHotkeyColumn, 175);
  auto* readOnly = new wxGridCellAttr;
  readOnly->SetReadOnly(true);
  grid->SetColAttr(kScriptColumn, readOnly);
  grid->DisableDragColMove();
  grid->ApplyTheme();
  gridBox->Add(grid, 1, wxGROW | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  gridBox->Add(buttons, 0, wxALIGN_TOP | wxALL, 5);
  buttons->Add(new wxButton(gridBox->GetStaticBox(), kAddId, _("Add")), 0, wxGROW | wxALL, 5);
  buttons->Add(new wxButton(gridBox->GetStaticBox(), kEditId, _("Edit")), 0, wxGROW | wxALL, 5);
  buttons->Add(new wxButton(gridBox->GetStaticBox(), kRemoveId, _("Remove")), 0, wxGROW | wxALL, 5);

  auto* fieldBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
  top->Add(fieldBox, 1, wxGROW | wxALL, 5);
  wxWindow* fieldParent = fieldBox->GetStaticBox();
  fieldBox->Add(new wxStaticText(fieldParent, wxID_STATIC, _("Script Description:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  description = new wxTextCtrl(fieldParent, kDescriptionId, wxString());
  fieldBox->Add(description, 0, wxGROW | wxALL, 5);
  fieldBox->Add(new wxStaticText(fieldParent, wxID_STATIC, _("Current Key Mapping Assignment:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
  assignment = new wxTextCtrl(fieldParent, kAssignmentId, wxString());
  assignment->Enable(false);
  fieldBox->Add(assignment, 0, wxGROW | wxALL, 5);

  auto* okRow = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  okRow->AddButton(ok);
  okRow->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  okRow->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  okRow->Realize();
  top->Add(okRow, 0, wxALIGN_RIGHT | wxALL, 5);
}

void Scripts::InitGrid() {
  const qmConfig* config = qmConfig::Instance();
  if (!config || !grid) return;
  const wxArrayString& names = config->scriptName;
  for (size_t i = 0; i < names.size(); ++i) {
    auto record = std::make_unique<ScriptData>();
    record->name = names[i];
    record->hotKey = ScriptListEntry(config->scriptHotKey, i);
    record->path = ScriptListEntry(config->scriptPath, i);
    record->desc = ScriptListEntry(config->scriptDesc, i);
    record->uid = ScriptListEntry(config->scriptUID, i);
    wxString shown = record->hotKey;
    shown.Replace("XCtrl", "Ctrl");
    grid->AppendRows(1);
    const int row = grid->GetNumberRows() - 1;
    grid->SetCellValue(row, kScriptColumn, record->name);
    grid->SetCellValue(row, kHotkeyColumn, shown);
    records.push_back(std::move(record));
  }
  const wxArrayString& widths = config->scriptColWidth;
  for (size_t column = 0; column < widths.size() && column < 2; ++column) {
    long width = 0;
    if (widths[column].ToLong(&width) && width > 0) grid->SetColSize(int(column), int(width));
  }
  if (grid->GetNumberRows() > 0) {
    SelectWholeRow(0);
    description->ChangeValue(records[0]->desc);
  }
}

void Scripts::OnInitDialog(wxInitDialogEvent& event) {
  if (grid) grid->Bind(wxEVT_KEY_DOWN, &Scripts::OnGridKeyDown, this);
  event.Skip();
}

int Scripts::FirstSelectedRow() const {
  if (!grid) return -1;
  const wxArrayInt rows = grid->GetSelectedRows();
  if (rows.empty()) return -1;
  return *std::min_element(rows.begin(), rows.end());
}

void Scripts::SelectWholeRow(int row) {
  if (!grid || row < 0 || row >= grid->GetNumberRows()) return;
  grid->SelectRow(row);
}

void Scripts::OnLCellClick(wxGridEvent& event) {
  if (event.CmdDown() || event.ShiftDown()) return;
  const int row = event.GetRow();
  SelectWholeRow(row);
  if (row >= 0 && size_t(row) < records.size()) description->ChangeValue(records[row]->desc);
  if (event.GetCol() == kHotkeyColumn) event.Skip();
}

void Scripts::OnSelectCell(wxGridEvent& event) {
  SelectWholeRow(event.GetRow());
  event.Skip();
}

void Scripts::OnGridKeyDown(wxKeyEvent& event) {
  if (event.HasAnyModifiers()) return;
  event.Skip();
}

void Scripts::OnCellEdit(wxGridEditorCreatedEvent& event) {
  editRow = event.GetRow();
  editColumn = event.GetCol();
  if (editColumn != kHotkeyColumn) {
    event.Skip();
    return;
  }
  if (auto* field = wxDynamicCast(event.GetControl(), wxTextCtrl)) {
    keyEditor = field;
    field->Bind(wxEVT_KEY_DOWN, &Scripts::OnKeyPress, this);
    field->Bind(wxEVT_KEY_UP, &Scripts::OnKeyUp, this);
    field->Bind(wxEVT_DESTROY, [this, field](wxWindowDestroyEvent& destroyed) {
      if (keyEditor == field) keyEditor = nullptr;
      destroyed.Skip();
    });
  }
  event.Skip();
}

void Scripts::OnKeyPress(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  // Return and Escape act on the dialog; Tab moves on to the next cell.
  if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_TAB || code == WXK_ESCAPE) {
    event.Skip();
    return;
  }
  auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
  if (!field) return;
  qmHotKeyFieldKeyDown(field, event);
  ShowCurrentAssignment(field->GetValue());
}

void Scripts::OnKeyUp(wxKeyEvent& event) {
  auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
  if (field) qmHotKeyFieldKeyUp(field, event);
}

void Scripts::ShowCurrentAssignment(const wxString& text) {
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  _wxKeyPress first, none;
  _wxKeyCommand* bound = nullptr;
  if (table && ScriptKeyPress(text, first)) bound = table->ShortCutByKey(&first, &none);
  if (bound && bound->id != 0) {
    const auto found = cmdMap.find(bound->id);
    assignment->ChangeValue(found != cmdMap.end() ? found->second : wxString());
  } else {
    assignment->ChangeValue(wxString());
  }
}

void Scripts::OnCellEndEdit(wxGridEvent& event) {
  // The grid makes its editor once and shows it again for every cell: the event names the
  // cell of this edit.
  const int row = event.GetRow();
  if (grid && event.GetCol() == kHotkeyColumn && row >= 0 && row < grid->GetNumberRows()) {
    // The editor still holds the text the cell takes.
    wxString entered = keyEditor ? keyEditor->GetValue() : grid->GetCellValue(row, kHotkeyColumn);
    entered.Trim(true);
    for (int other = 0; other < grid->GetNumberRows(); ++other) {
      if (other == row) continue;
      wxString text = grid->GetCellValue(other, kHotkeyColumn);
      if (text.Trim(true) == entered) {
        grid->SetCellValue(other, kHotkeyColumn, " ");
        break;
      }
    }
  }
  assignment->ChangeValue(wxString());
  SelectWholeRow(row);
  editRow = event.GetRow();
  editColumn = event.GetCol();
  event.Skip();
}

void Scripts::OnAddScripts(wxCommandEvent&) {
  wxFileDialog chooser(this, _("Select a Script"), wxString(), wxString(), _("All files|*|Script Files|*.js"),
                       wxFD_OPEN);
  if (chooser.ShowModal() != wxID_OK) return;
  const wxString path = qmChosenFile(chooser);
  if (path.empty()) return;
  for (const auto& record : records) {
    if (record->path == path) {
      qmMessageBox(_("Script ") + path + _(" Already exists!"), _("Warning!"), wxOK | wxCENTRE, nullptr);
      return;
    }
  }
  long lastId = ID_SCRIPT_FILE1 - 1;
  if (!records.empty() && !records.back()->uid.ToLong(&lastId)) lastId = ID_SCRIPT_FILE1 - 1;
  auto record = std::make_unique<ScriptData>();
  record->name = path.AfterLast(wxFILE_SEP_PATH);
  record->path = path;
  record->hotKey = " ";
  record->chord = " ";
  record->desc = " ";
  record->uid = wxString::Format("%ld", records.empty() ? long(ID_SCRIPT_FILE1) : lastId + 1);
  grid->AppendRows(1);
  const int row = grid->GetNumberRows() - 1;
  grid->SetCellValue(row, kScriptColumn, record->name);
  grid->SetCellValue(row, kHotkeyColumn, wxString());
  records.push_back(std::move(record));
}

void Scripts::OnEditScripts(wxCommandEvent&) {
  const int row = FirstSelectedRow();
  if (row < 0 || size_t(row) >= records.size()) return;
  qmMain* main = qmWin();
  if (qmDocManager* manager = main ? main->GetDocManager() : nullptr)
    manager->CreateDocument(records[row]->path, qmDocManager::kSilent);
}

void Scripts::OnRemoveScripts(wxCommandEvent&) {
  const int row = FirstSelectedRow();
  if (row < 0 || size_t(row) >= records.size()) return;
  wxString shown = grid->GetCellValue(row, kHotkeyColumn);
  removed.emplace_back(records[row]->uid, shown.Trim(true));
  grid->DeleteRows(row, 1);
  records.erase(records.begin() + row);
  if (editRow == row) editRow = -1;
}

void Scripts::SaveAndReloadKeyTable() {
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  const qmConfig* config = qmConfig::Instance();
  if (!table || !config) return;
  const wxString folder = config->ConfigPath(true);
  SaveKeyTable(table, config->keyMapMode, folder);
  LoadKeyTable(table, false, config->keyMapMode, folder);
}

void Scripts::AppendKeyTable(const ScriptData*, const wxString& keyText, const wxString& chordText,
                             const wxString& idText) {
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (!table) return;
  long id = 0;
  idText.ToLong(&id);
  wxString key = keyText;
  key.Trim(true);
  key.Replace(" ", wxString());
  wxString chord = chordText;
  chord.Replace(" ", wxString());
  _wxKeyCommand command;
  if (!ScriptKeyPress(key, command.first)) {
    if (!RemoveBindingsOf(*table, id)) return;
    SaveAndReloadKeyTable();
    return;
  }
  // An id that reads as no number names no command: nothing is bound to it.
  if (id == 0) return;
  if (!ScriptKeyPress(chord, command.second)) command.second = _wxKeyPress();
  command.id = static_cast<int32_t>(id);
  if (_wxKeyCommand* old = table->ShortCut(command.id); old && IsScriptCommandId(id)) {
    _wxKeyCommand pattern = *old;
    table->RemoveKeyCommand(pattern);
  } else if (_wxKeyCommand* same = table->ShortCutByKey(&command.first, &command.second)) {
    table->RemoveKeyCommandExact(same);
  }
  table->AddKeyCommand(command, true);
  SaveAndReloadKeyTable();
}

void Scripts::OnOK(wxCommandEvent&) {
  if (grid && grid->IsCellEditControlEnabled()) {
    grid->SaveEditControlValue();
    grid->DisableCellEditControl();
  }
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  for (const auto& [uid, keyText] : removed) {
    long id = 0;
    uid.ToLong(&id);
    if (table) {
      RemoveBindingsOf(*table, id);
      SaveAndReloadKeyTable();
    }
    _wxKeyPress press;
    if (keyText.empty() || !ScriptKeyPress(keyText, press)) continue;
    const auto found = hotkeyMap.find(keyText);
    if (found != hotkeyMap.end()) AppendKeyTable(nullptr, keyText, wxString(), wxString::Format("%d", found->second));
  }
  wxArrayString names, keys, chords, widths, descs, paths, uids;
  for (size_t row = 0; row < records.size(); ++row) {
    ScriptData& record = *records[row];
    const wxString cell = grid->GetCellValue(int(row), kHotkeyColumn);
    record.hotKey = cell.empty() ? wxString(" ") : cell;
    record.chord = " ";
    if (record.desc.empty()) record.desc = " ";
    if (record.path.empty()) record.path = " ";
    AppendKeyTable(&record, record.hotKey, record.chord, record.uid);
    names.Add(record.name);
    keys.Add(record.hotKey);
    chords.Add(record.chord);
    descs.Add(record.desc);
    paths.Add(record.path);
    uids.Add(record.uid);
  }
  for (int column = 0; column < grid->GetNumberCols(); ++column)
    widths.Add(wxString::Format(_("%d"), grid->GetColSize(column)));
  if (qmConfig* config = qmConfig::Instance()) {
    config->scriptName = names;
    config->scriptHotKey = keys;
    config->scriptChord = chords;
    config->scriptColWidth = widths;
    config->scriptDesc = descs;
    config->scriptPath = paths;
    config->scriptUID = uids;
    config->scriptNumOfEntries = int(records.size());
  }
  EndModal(wxID_OK);
}

void Scripts::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void Scripts::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal(_("Scripts dialog"), this);
}

void Scripts::OnDesc(wxCommandEvent&) {
  const int row = FirstSelectedRow();
  if (row >= 0 && size_t(row) < records.size()) records[row]->desc = description->GetValue();
}
