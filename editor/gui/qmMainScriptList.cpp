// The main window's script list pane: one row per script of the "Scripting" settings, its name
// and keys; a double click runs the script, the right click offers Run, Add, Edit and Remove.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>

#include "ScriptData.h"
#include "SimpleLogger.h"
#include "commandid.h"
#include "dlgScripts.h"
#include "korListCtrl.h"
#include "qmConfig.h"
#include "qmDeferredControls.h"
#include "qmDocManager.h"
#include "qmMDIChildFrame.h"
#include "qmMessageBox.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmMainCommands.h"
#include "qmMainLayout.h"
#include "qmRes.h"
#include "qmfunc.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

constexpr int kScriptListWindowId = 20490;
// The pane's context menu (carried out by the default command handler).
constexpr int kScriptMenuRun = 7000;
constexpr int kScriptMenuAdd = 7001;
constexpr int kScriptMenuEdit = 7002;
constexpr int kScriptMenuRemove = 7003;

wxString EntryOf(const wxArrayString& list, size_t i) { return i < list.size() ? list[i] : wxString(); }

// The row of a script: its name and keys.
wxString ScriptRowText(const ScriptData& script) {
  wxString suffix;
  if (!script.hotKey.empty()) suffix = ", [" + script.hotKey;
  if (!script.chord.empty())
    suffix += ", " + script.chord + "]";
  else if (!script.hotKey.empty())
    suffix += "]";
  suffix.Replace("XCtrl", "Ctrl");
  return script.name + suffix;
}

}  // namespace

// The scripts and their keys are read at the start; the list is made when its pane is first
// shown or asked for, with a row per script of that time.
wxWindow* qmMain::CreateScriptListWindow() {
  auto* pane = new qmDeferredPane(this, [this](wxWindow* parent) {
    scriptList_ = new korThemes::korListCtrl(3, parent, kScriptListWindowId, wxDefaultPosition, wxDefaultSize,
                                             wxLC_REPORT | wxLC_NO_HEADER);
    scriptList_->InsertColumn(0, " ", wxLIST_FORMAT_LEFT);
    scriptList_->SetColumnWidth(0, 200);
    // A double click on a row runs its script. The rows take the mouse in a window of their own,
    // which tells the list of a double click as the row's activation.
    scriptList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
      event.Skip();
      RunScriptFromList();
    });
    for (const std::unique_ptr<ScriptData>& record : scriptData_) {
      const long row = scriptList_->InsertItem(scriptList_->GetItemCount(), ScriptRowText(*record));
      scriptList_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record.get()));
    }
    return scriptList_;
  });
  QM_LOG("Initializing script list.");
  InitScriptList();
  return pane;
}

wxListCtrl* qmMain::GetScriptListCtrl() {
  if (!scriptList_) GetPaneWindow(IDS_SCRIPT_LIST_ID);
  return scriptList_;
}

void qmMain::InitScriptList() {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return;
  const wxArrayString& names = config->scriptName;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    auto record = std::make_unique<ScriptData>();
    record->name = names[i];
    record->hotKey = EntryOf(config->scriptHotKey, i);
    record->chord = EntryOf(config->scriptChord, i);
    record->desc = EntryOf(config->scriptDesc, i);
    record->path = EntryOf(config->scriptPath, i);
    record->uid = EntryOf(config->scriptUID, i);
    record->hotKey.Trim(true);
    record->chord.Trim(true);
    if (scriptList_) {
      const long at = std::min<long>(static_cast<long>(i), scriptList_->GetItemCount());
      const long row = scriptList_->InsertItem(at, ScriptRowText(*record));
      scriptList_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record.get()));
    }
    RestoreHotKey(*record, false);
    scriptData_.push_back(std::move(record));
  }
  // The default keys of the commands in the key map in force, by key text.
  qmHotkeyMap keys;
  const std::vector<qmCommandIdTable>* catalogue = GetCommandIdLookupTable();
  if (catalogue && config->keyMapMode >= 0 && config->keyMapMode <= 4)
    for (const qmCommandIdTable& command : *catalogue) keys[command.keys[config->keyMapMode]] = command.id;
  hotkeyMap = std::move(keys);
}

void qmMain::ClearScriptList() {
  if (scriptList_) scriptList_->DeleteAllItems();
  scriptData_.clear();
}

void qmMain::ScriptListToCfg() {
  qmConfig* config = qmConfig::Instance();
  if (!config || !scriptList_) return;
  wxArrayString names, keys, chords, descs, paths, uids;
  for (int row = 0; row < scriptList_->GetItemCount(); ++row) {
    const ScriptData* script = ScriptOfRow(row);
    if (!script) continue;
    names.Add(script->name);
    keys.Add(script->hotKey);
    chords.Add(script->chord);
    descs.Add(script->desc);
    paths.Add(script->path);
    uids.Add(script->uid);
  }
  config->scriptName = names;
  config->scriptHotKey = keys;
  config->scriptChord = chords;
  config->scriptDesc = descs;
  config->scriptPath = paths;
  config->scriptUID = uids;
  config->scriptNumOfEntries = static_cast<int>(names.size());
}

void qmMain::OnScripts(wxCommandEvent&) {
  auto* dialog = new Scripts(this, wxID_ANY, _("Scripts"), wxDefaultPosition, wxSize(400, 300),
                             wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
  if (dialog->ShowModal() == wxID_OK) {
    ClearScriptList();
    InitScriptList();
    UpdateAllSettings();
    CreateMenuBar();
  }
  dialog->Destroy();
  Refresh();
}

void qmMain::AddScriptToList() {
  qmConfig* config = qmConfig::Instance();
  if (!config || !GetScriptListCtrl()) return;
  wxFileDialog chooser(this, _("Select a Script"), wxString(), wxString(), "*.js", wxFD_OPEN);
  if (chooser.ShowModal() != wxID_OK) return;
  const wxString path = qmChosenFile(chooser);
  const wxFileName file(path);
  if (path.empty() || (file.GetName().empty() && file.GetExt().empty())) return;
  if (config->scriptPath.Index(path, true) != wxNOT_FOUND) {
    qmMessageBox(_("Script ") + path + _(" Already exists!"), _("Warning!"), wxOK, this);
    return;
  }
  // One more than the largest id of the listed scripts.
  long id = ID_SCRIPT_FILE1;
  const size_t count = static_cast<size_t>(scriptList_->GetItemCount());
  if (count > 0) {
    std::vector<long> ids;
    for (size_t i = 0; i < count && i < config->scriptUID.size(); ++i) ids.push_back(wxAtol(config->scriptUID[i]));
    std::sort(ids.begin(), ids.end());
    if (!ids.empty()) id = ids.back() + 1;
  }
  auto record = std::make_unique<ScriptData>();
  record->name = file.GetFullName();
  record->path = path;
  record->uid = wxString::Format("%ld", id);
  const long row = scriptList_->InsertItem(scriptList_->GetItemCount(), ScriptRowText(*record));
  scriptList_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record.get()));
  config->scriptName.Add(record->name);
  config->scriptHotKey.Add(" ");
  config->scriptChord.Add(" ");
  config->scriptDesc.Add(" ");
  config->scriptPath.Add(path);
  config->scriptUID.Add(record->uid);
  scriptData_.push_back(std::move(record));
  CreateMenuBar();
  Refresh();
}

void qmMain::EditScriptOfRow(int row) {
  const ScriptData* script = ScriptOfRow(row);
  qmDocManager* manager = GetDocManager();
  if (!script || !manager) return;
  if (wxDocument* open = manager->GetDocumentByPath(script->path, 3)) {
    wxView* view = open->GetFirstView();
    if (auto* frame = view ? dynamic_cast<qmMDIChildFrame*>(view->GetFrame()) : nullptr) frame->Activate();
    return;
  }
  if (!wxFileExists(script->path)) return;
  manager->CreateDocument(script->path, qmDocManager::kSilent);
}

void qmMain::RemoveScriptOfRow(int row) {
  const ScriptData* script = ScriptOfRow(row);
  if (!script) return;
  // The removed script's id keeps no key: a later script given the same id would otherwise
  // answer to it without showing it. A key that is a command's default goes back to it.
  long id = 0;
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (table && script->uid.ToLong(&id) && id != 0) {
    _wxKeyCommand pattern;
    pattern.id = static_cast<int32_t>(id);
    table->RemoveKeyCommand(pattern);
  }
  RestoreHotKey(*script, true);
  scriptList_->DeleteItem(row);
  const auto owned = std::find_if(scriptData_.begin(), scriptData_.end(),
                                  [script](const std::unique_ptr<ScriptData>& data) { return data.get() == script; });
  if (owned != scriptData_.end()) scriptData_.erase(owned);
  ScriptListToCfg();
  CreateMenuBar();
}

void qmMain::RestoreHotKey(const ScriptData& script, bool restoreDefault) {
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  const qmConfig* config = qmConfig::Instance();
  if (!table || !config) return;
  const wxString folder = config->ConfigPath(true);
  if (!script.hotKey.empty()) {
    long id = 0;
    if (restoreDefault) {
      // The command whose default key this is; a key no command owns stays bound as it was.
      const auto found = hotkeyMap.find(script.hotKey);
      if (found != hotkeyMap.end()) id = found->second;
    } else {
      script.uid.ToLong(&id);
    }
    _wxKeyCommand command;
    bool alt, control, shift, cmd;
    int key;
    if (wxStringToKey(script.hotKey.wc_str(), alt, control, shift, cmd, key)) {
      command.first = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(cmd), key};
      if (wxStringToKey(script.chord.wc_str(), alt, control, shift, cmd, key))
        command.second = {uint8_t(alt), uint8_t(control), uint8_t(shift), uint8_t(cmd), key};
      command.id = static_cast<int32_t>(id);
      table->AddKeyCommand(command, true);
    }
    SaveKeyTable(table, config->keyMapMode, folder);
  }
  LoadKeyTable(table, false, config->keyMapMode, folder);
}

int qmMain::SelectedScriptRow() const {
  if (!scriptList_) return -1;
  return static_cast<int>(scriptList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

const ScriptData* qmMain::ScriptOfRow(int row) const {
  if (!scriptList_ || row < 0 || row >= scriptList_->GetItemCount()) return nullptr;
  return reinterpret_cast<const ScriptData*>(scriptList_->GetItemData(row));
}

void qmMain::RunScriptFromList() {
  const ScriptData* script = ScriptOfRow(SelectedScriptRow());
  if (!script) return;
  wxArrayString paths;
  paths.Add(script->path);
  RunScripts(paths);
}

void qmMain::OnViewScriptList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_SCRIPT_LIST_ID);
  ActivateCurrentView();
}

void qmMain::OnScriptRightClick(wxListEvent&) {
  if (!scriptList_) return;
  wxMenu menu;
  const bool selected = SelectedScriptRow() >= 0;
  if (scriptList_->GetItemCount() > 0) {
    wxMenuItem* run = menu.Append(kScriptMenuRun, _("Run"));
    qmResImgLists::SetMIBFromCmd(run, kScriptMenuRun);
    run->Enable(selected);
    menu.AppendSeparator();
  }
  qmResImgLists::SetMIBFromCmd(menu.Append(kScriptMenuAdd, _("Add Script")), kScriptMenuAdd);
  wxMenuItem* edit = menu.Append(kScriptMenuEdit, _("Edit Script"));
  qmResImgLists::SetMIBFromCmd(edit, kScriptMenuEdit);
  edit->Enable(selected);
  wxMenuItem* remove = menu.Append(kScriptMenuRemove, _("Remove Script"));
  qmResImgLists::SetMIBFromCmd(remove, kScriptMenuRemove);
  remove->Enable(selected);
  DocCmdShowPopup(this, menu, DocCmdPopupPoint());
}

int qmDefaultCommandServices::SelectedScript() { return main ? main->SelectedScriptRow() : -1; }
void qmDefaultCommandServices::AddScript() {
  if (main) main->AddScriptToList();
}
void qmDefaultCommandServices::EditScript(int row) {
  if (main) main->EditScriptOfRow(row);
}
void qmDefaultCommandServices::RemoveScript(int row) {
  if (main) main->RemoveScriptOfRow(row);
}
void qmDefaultCommandServices::RunScriptFromList() {
  if (main) main->RunScriptFromList();
}
void qmDefaultCommandServices::SelectScript(int row, bool selected) {
  wxListCtrl* list = main ? main->GetScriptListCtrl() : nullptr;
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}
