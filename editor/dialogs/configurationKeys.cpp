// The Preferences dialog's Key Mapping page: the listed commands with the keys of the chosen
// key map, the new-key field and its key texts, assigning and removing keys, the defaults,
// saving the page into the key map's file, and the listing of the whole mapping.
#include "configuration.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cwchar>
#include <utility>
#include <set>
#include <vector>

#include "commandid.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMacroFile.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmfunc.h"

namespace {

// Key codes of the modifier keys themselves and of the Clear key.
bool KmIsModifierCode(int code) { return code == 306 || code == 307 || code == 308 || code == 396; }
constexpr int kKmClearKey = 305;

// Reads a key text into a key press; false (and the empty key) when it names no key.
bool KmReadKey(const wxString& text, _wxKeyPress& out) {
  // `out` is reset before the text is read and filled after success alone. Callers may therefore
  // ignore the result where "no key" is a fair outcome, as for the second key of a binding.
  bool alt = false, control = false, shift = false, command = false;
  int key = 0;
  out = _wxKeyPress();
  if (!wxStringToKey(text.wc_str(), alt, control, shift, command, key)) return false;
  out.alt = alt, out.control = control, out.shift = shift, out.command = command, out.key = key;
  return true;
}

// Both keys must match. A one-key binding has an empty second key, so it is not the same as a
// two-key binding that begins with that key.
bool KmSameKeys(const _wxKeyCommand& a, const _wxKeyCommand& b) {
  return qmKeyPressesMatch(a.first, b.first) && qmKeyPressesMatch(a.second, b.second);
}

// The text of a binding as the rows show it ("," between the keys) or the listing (", ").
wxString KmBindingText(const _wxKeyCommand& command, const wxString& joiner) {
  // The joiner appears when the second key has a text. With "," a two-key binding reads "Ctrl +
  // K,Ctrl + C", the form OnRemoveCmd takes apart again.
  wxString text = Configuration::KeyCmdToChar(command.first);
  const wxString second = Configuration::KeyCmdToChar(command.second);
  if (!second.empty()) text += joiner + second;
  return text;
}

// Gives an empty text for null, and the whole text when there is no line feed: "Open a file\nMore"
// becomes "Open a file".
wxString KmFirstLine(const wchar_t* help) {
  if (!help) return wxString();
  const wxString text(help);
  const int lf = text.Find('\n');
  return lf == wxNOT_FOUND ? text : text.Left(lf);
}

// `text` followed by blanks up to `width` characters (none when it is as wide or wider).
wxString KmPad(const wxString& text, size_t width) {
  // A wider text is kept whole rather than cut, so the columns after it shift to the right.
  return text.length() >= width ? text : text + wxString(' ', width - text.length());
}

long KmSelectedRow(const wxListCtrl* list) {
  return list ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

}  // namespace

// Compares the records stored as row data, not the shown texts, so each row must have its data set
// before sorting. The comparison is case-sensitive: "Zoom" comes before "about". A null record or
// name counts as empty.
int wxCALLBACK wxListCompareFunction(wxIntPtr item1, wxIntPtr item2, wxIntPtr) {
  const auto* a = reinterpret_cast<const Configuration::KeyMapItem*>(item1);
  const auto* b = reinterpret_cast<const Configuration::KeyMapItem*>(item2);
  return std::wcscmp(a && a->name ? a->name : L"", b && b->name ? b->name : L"");
}

namespace {

// Uses the translated key names, for ordering alone. A null binding gives an empty text and so
// sorts first.
wxString KmSortText(const _wxKeyCommand* command) {
  if (!command) return wxString();
  wxString text = command->first.KeyPressToStr();
  const wxString second = command->second.KeyPressToStr();
  if (!second.empty()) text += ", " + second;
  return text;
}

}  // namespace

// The row data of the existing-keys list is a pointer to a binding; two bindings are ordered by
// their texts without regard to case.
int wxCALLBACK wxListKeysCmpFn(wxIntPtr item1, wxIntPtr item2, wxIntPtr) {
  return KmSortText(reinterpret_cast<const _wxKeyCommand*>(item1))
      .CmpNoCase(KmSortText(reinterpret_cast<const _wxKeyCommand*>(item2)));
}

wxString _wxKeyPress::KeyPressToStr() const {
  wxString text;
  if (control) text += _("Ctrl + ");
  if (command) text += _("Cmd + ");
  if (alt) text += _("Alt + ");
  if (shift) text += _("Shift + ");
  return text + KeyCodeToStr(key);
}

// Unlike KeyPressToStr, the modifier names here are not translated, because the rows built from
// this text are read back by KmReadKey in OnRemoveCmd.
wxString Configuration::KeyCmdToChar(_wxKeyPress press) {
  wxString text;
  if (press.control) text += "Ctrl + ";
  if (press.command) text += "Cmd + ";
  if (press.alt) text += "Alt + ";
  if (press.shift) text += "Shift + ";
  return text + _wxKeyPress::KeyCodeToStr(press.key);
}

// Building the page.

void Configuration::CreateKeyMappingPage(wxPanel* page) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(column);
  // The grid is filled row by row: command list, key controls, description, current assignment.
  // Extra height goes to the first row, which holds the two lists.
  auto* grid = new wxFlexGridSizer(2, 2, 5, 10);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(1);
  grid->AddGrowableRow(0);
  column->Add(grid, 1, wxEXPAND | wxALL, 5);

  // Top left: the key map above the command list.
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* mapRow = new wxBoxSizer(wxHORIZONTAL);
  // The position in this list is the key map's mode number, stored as keyMapMode and passed to the
  // loading and saving calls. Reordering the names would make stored numbers mean other maps.
  const wxString maps[] = {_("GNOME Keys"), _("KDE Keys"), _("Windows Keys"), _("Emacs Keys"), _("Mac Keys")};
  keyMapChoice_ = new wxChoice(page, ID_CFG_KEYMAP_MODE, wxDefaultPosition, wxSize(150, -1), 5, maps);
  mapRow->Add(keyMapChoice_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  keySort_ = new wxCheckBox(page, ID_CFG_KEY_SORT, _("Sort"));
  keySort_->Hide();
  keySort_->Disable();
  mapRow->Add(keySort_, 0, wxALIGN_CENTER_VERTICAL);
  left->Add(mapRow, 0, wxBOTTOM, 5);
  commandList_ = new wxListCtrl(page, ID_CFG_KEY_COMMANDS, wxDefaultPosition, wxSize(250, 220),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
  commandList_->InsertColumn(0, _("Commands"), wxLIST_FORMAT_LEFT, 235);
  left->Add(commandList_, 1, wxEXPAND);
  grid->Add(left, 1, wxEXPAND);

  // Top right: the command's keys with "Defaults" and "Remove", the new key with "Assign", and
  // the delay.
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxStaticText(page, wxID_ANY, _("Existing Keys:")), 0, wxBOTTOM, 3);
  auto* keysRow = new wxBoxSizer(wxHORIZONTAL);
  existingKeys_ = new wxListCtrl(page, ID_CFG_KEY_EXISTING, wxDefaultPosition, wxSize(-1, 100),
                                 wxLC_REPORT | wxLC_SINGLE_SEL);
  existingKeys_->InsertColumn(0, _("Shortcut Keys"), wxLIST_FORMAT_LEFT, 260);
  keysRow->Add(existingKeys_, 1, wxEXPAND | wxRIGHT, 5);
  auto* keyButtons = new wxBoxSizer(wxVERTICAL);
  keyDefaults_ = new wxButton(page, ID_CFG_KEY_DEFAULTS, _("Defaults"));
  keyRemove_ = new wxButton(page, ID_CFG_KEY_REMOVE, _("Remove"));
  // Stays off until a row of the existing keys is selected; OnSelectCmd switches it off again for
  // each command shown.
  keyRemove_->Disable();
  keyButtons->Add(keyDefaults_, 0, wxEXPAND | wxBOTTOM, 5);
  keyButtons->Add(keyRemove_, 0, wxEXPAND);
  keysRow->Add(keyButtons, 0);
  right->Add(keysRow, 1, wxEXPAND | wxBOTTOM, 5);
  right->Add(new wxStaticText(page, wxID_ANY, _("Press new (multi-)key:")), 0, wxBOTTOM, 3);
  auto* newRow = new wxBoxSizer(wxHORIZONTAL);
  // wxWANTS_CHARS makes keys such as Tab arrive at the field's handlers instead of moving the
  // focus. OnTABKeyCtrl takes the style away and gives it back.
  newKeyField_ = new wxTextCtrl(page, ID_CFG_KEY_NEW, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxWANTS_CHARS);
  newRow->Add(newKeyField_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  keyAssign_ = new wxButton(page, ID_CFG_KEY_ASSIGN, _("Assign"));
  // OnHKeyUp enables it once the field holds a key text.
  keyAssign_->Disable();
  newRow->Add(keyAssign_, 0, wxALIGN_CENTER_VERTICAL);
  right->Add(newRow, 0, wxEXPAND | wxBOTTOM, 5);
  auto* delayRow = new wxBoxSizer(wxHORIZONTAL);
  delayRow->Add(new wxStaticText(page, wxID_ANY, _("Multi-key delay:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  keyDelay_ = new wxTextCtrl(page, ID_CFG_KEY_DELAY, "500", wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE);
  // Four characters limit a typed delay to 9999 ms.
  keyDelay_->SetMaxLength(4);
  delayRow->Add(keyDelay_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  delayRow->Add(new wxStaticText(page, wxID_ANY, _("ms")), 0, wxALIGN_CENTER_VERTICAL);
  right->Add(delayRow, 0);
  grid->Add(right, 1, wxEXPAND);

  // Bottom: the description and the current assignment.
  auto* description = new wxBoxSizer(wxVERTICAL);
  description->Add(new wxStaticText(page, wxID_ANY, _("Description:")), 0, wxBOTTOM, 3);
  keyDescription_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(250, -1), wxTE_READONLY);
  keyDescription_->Disable();
  description->Add(keyDescription_, 0, wxEXPAND);
  grid->Add(description, 0, wxEXPAND);
  auto* assignment = new wxBoxSizer(wxVERTICAL);
  assignment->Add(new wxStaticText(page, wxID_ANY, _("Current Assignment:")), 0, wxBOTTOM, 3);
  currentAssignment_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  currentAssignment_->Disable();
  assignment->Add(currentAssignment_, 0, wxEXPAND);
  grid->Add(assignment, 0, wxEXPAND);

  tabKeyMoves_ = new wxCheckBox(page, ID_CFG_KEY_TAB, _("TAB key moves focus from \"New Key\" entry"));
  column->Add(tabKeyMoves_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  const wxString sortBy[] = {_("Sort By Keys"), _("Sort By IDs")};
  keySortBy_ = new wxRadioBox(page, ID_CFG_KEY_SORT_BY, _(" Sort By "), wxDefaultPosition, wxDefaultSize, 2, sortBy, 1,
                              wxRA_SPECIFY_ROWS);
  keySortBy_->SetSelection(0);
  keySortBy_->Hide();
  keySortBy_->Disable();
  bottom->Add(keySortBy_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  bottom->AddStretchSpacer();
  keyMapInEditor_ = new wxButton(page, ID_CFG_KEY_IN_EDITOR, _("Show Key Mapping in Editor"));
  bottom->Add(keyMapInEditor_, 0, wxALIGN_CENTER_VERTICAL);
  column->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

  // Key and focus events do not travel up to the parent window, so these handlers are bound on the
  // field itself and not on the dialog.
  newKeyField_->Bind(wxEVT_KEY_DOWN, &Configuration::OnHKeyPress, this);
  newKeyField_->Bind(wxEVT_KEY_UP, &Configuration::OnHKeyUp, this);
  newKeyField_->Bind(wxEVT_SET_FOCUS, &Configuration::OnHKeyFocusGained, this);
  newKeyField_->Bind(wxEVT_KILL_FOCUS, &Configuration::OnHKeyFocusLost, this);
}

// Filling and the command list.

void Configuration::LoadKeyMapSettings() {
  // A stored mode outside 0 to 4 falls back to the first map: 7 becomes 0. Without this the choice
  // would get a selection it does not have.
  const int mode = (config_->keyMapMode >= 0 && config_->keyMapMode <= 4) ? config_->keyMapMode : 0;
  keyMapChoice_->SetSelection(mode);
  // Selecting from code raises no choice event, so the current mode is noted by hand.
  // OnKeyMapModeSelected compares with it.
  keyMapMode_ = mode;
  appliedKeyMapMode_ = mode;
  // Takes the bindings as the running key table holds them; nothing is read from a file here.
  PrepareCommandList(false, mode);
  keyDelay_->SetValue(wxString::Format("%d", config_->multiKeyMapDelay));
}

Configuration::KeyMapItem* Configuration::CommandRecord(long row) const {
  // Turns a row into its record, or null for a row out of range, including the -1 of
  // KmSelectedRow. The row's record stays owned by the list and is freed in DestroyKeyMapList.
  if (!commandList_ || row < 0 || row >= commandList_->GetItemCount()) return nullptr;
  return reinterpret_cast<KeyMapItem*>(commandList_->GetItemData(row));
}

// Bold marks a command that has at least one key. Whoever adds a first key or removes the last one
// must call this, as the font is not derived again later.
void Configuration::SetCommandRowFont(long row, bool bold) {
  if (row < 0) return;
  wxFont font = commandList_->GetFont();
  font.SetPointSize(12);
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  commandList_->SetItemFont(row, font);
}

// Rows out of range are ignored. If the selection's own event has already shown the command,
// currentRecord_ matches and OnSelectCmd is not run a second time.
void Configuration::SelectCommandRow(long row) {
  if (row < 0 || row >= commandList_->GetItemCount()) return;
  commandList_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  // A selection made by the program shows the command as a click does.
  if (currentRecord_ != CommandRecord(row)) OnSelectCmd();
}

// Ignores case and returns the first match, or -1 for an empty or unknown name. PrepareCommandList
// lists a name once regardless of case, so a match is unambiguous.
long Configuration::FindCommandRow(const wxString& text) const {
  if (text.empty()) return -1;
  for (long row = 0; row < commandList_->GetItemCount(); ++row)
    if (commandList_->GetItemText(row).CmpNoCase(text) == 0) return row;
  return -1;
}

// Appends rows without clearing the list, so a list that is already filled must go through
// DestroyKeyMapList first, or commands would appear twice. With `defaults` the key table is
// reloaded before its bindings are copied.
void Configuration::PrepareCommandList(bool defaults, int mode) {
  cmdMap.clear();
  if (defaults) ReloadKeyTable(true, mode);
  if (GetCommandIdLookupTable()->empty()) InitCommandStrings();
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  std::set<wxString> listed;
  for (const qmCommandIdTable& row : *GetCommandIdLookupTable()) {
    // The trimmed copy serves the test for an empty name; the row shows the name as it is stored.
    wxString trimmed = row.name;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty()) continue;
    if (row.toolbarKind != "KM" && row.toolbarKind != "Button" && row.toolbarKind != "Check") continue;
    // The first entry of a name wins: after "Open File", an entry "open file" is passed over.
    if (!listed.insert(row.name.Lower()).second) continue;
    const long item = commandList_->InsertItem(commandList_->GetItemCount(), row.name);
    auto* record = new KeyMapItem;
    // The record's name and help point into the lookup table's strings and are not copies, so that
    // table must not change while the rows exist.
    record->name = row.name.wc_str();
    record->id = row.id;
    record->help = row.help.wc_str();
    if (table) {
      std::vector<_wxKeyCommand*> all;
      table->ShortCut(row.id, &all);
      // Each binding is copied, so assigning and removing on the page does not touch the running
      // key table until SaveKeyMapping. The copies belong to the record.
      for (const _wxKeyCommand* binding : all) record->keys.AddTail(new _wxKeyCommand(*binding));
    }
    commandList_->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(record));
    // The ids listed here serve twice: ShowCurrentAssignment looks up names by them, and
    // SaveKeyMapping tells by them which bindings the page does not show.
    cmdMap[row.id] = row.name;
    SetCommandRowFont(item, !record->keys.IsEmpty());
  }
  commandList_->SortItems(wxListCompareFunction, 0);
  SelectCommandRow(0);
}

void Configuration::DestroyKeyMapList() {
  // These rows point to bindings owned by the command records, so they must go before the bindings
  // are deleted.
  if (existingKeys_) existingKeys_->DeleteAllItems();
  if (!commandList_) return;
  for (long row = 0; row < commandList_->GetItemCount(); ++row) {
    KeyMapItem* record = CommandRecord(row);
    if (!record) continue;
    // The list holds plain pointers, so the bindings are deleted one by one before their record.
    for (auto* node = record->keys.GetHead(); node; node = node->next) delete node->data;
    delete record;
  }
  commandList_->DeleteAllItems();
  // Pointed to one of the records just freed; handlers test it for null before they use it.
  currentRecord_ = nullptr;
}

void Configuration::SortExistingKeys() { existingKeys_->SortItems(wxListKeysCmpFn, 0); }

void Configuration::SortCommands() {
  // Sorting moves rows, so the selected command is remembered by its name and looked up afterwards
  // instead of by its row number.
  const long selected = KmSelectedRow(commandList_);
  const wxString text = selected >= 0 ? commandList_->GetItemText(selected) : wxString();
  commandList_->SortItems(wxListCompareFunction, 0);
  const long row = FindCommandRow(text);
  if (row >= 0) {
    SelectCommandRow(row);
    commandList_->EnsureVisible(row);
  }
}

void Configuration::OnSelectCmd() {
  existingKeys_->DeleteAllItems();
  keyRemove_->Disable();
  // Setting and clearing the text fields below can raise change events, so the state of Apply is
  // noted first and restored at the end.
  const bool applyWasEnabled = applyButton_->IsEnabled();
  currentRecord_ = CommandRecord(KmSelectedRow(commandList_));
  if (currentRecord_) {
    for (auto* node = currentRecord_->keys.GetHead(); node; node = node->next) {
      const long row = existingKeys_->InsertItem(existingKeys_->GetItemCount(), KmBindingText(*node->data, ","));
      // The row refers to the record's own binding, not to a copy. OnRemoveCmd falls back on this
      // pointer when the row's text cannot be read.
      existingKeys_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(node->data));
    }
  }
  keyDescription_->SetValue(currentRecord_ ? KmFirstLine(currentRecord_->help) : wxString());
  SortExistingKeys();
  newKeyField_->Clear();
  // Showing a command is no change of the dialog.
  if (!applyWasEnabled) applyButton_->Disable();
}

void Configuration::OnSelectCommand(wxListEvent&) { OnSelectCmd(); }

void Configuration::OnSelectKey(wxListEvent&) { keyRemove_->Enable(); }

void Configuration::OnSortCommands(wxCommandEvent&) { SortCommands(); }

// The key maps.

void Configuration::ReloadKeyTable(bool defaults, int mode) {
  // Replaces the contents of the application's key table by the map of `mode`, either its defaults
  // or its file. The main window's accelerators and menus follow at once, before anything is
  // applied.
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (!table) return;
  // Stays set until SaveKeyMapping has stored a table, and so marks that the running table was
  // replaced from this page.
  keyTableReloaded_ = true;
  const wxString folder = config_->ConfigPath(true);
  const wxString path = GetKeymapFilename(folder, mode);
  bool damaged = false;
  if (!defaults && wxFileName::FileExists(path)) {
    const wxULongLong size = wxFileName::GetSize(path);
    // The file must consist of whole records: an empty one, or one of two and a half records,
    // counts as damaged. The failed size query is tested first, so its special value does not
    // enter the division.
    damaged = size == wxInvalidSize || size == 0 || size.GetValue() % QM_KEY_RECORD_SIZE != 0;
  }
  // Emptied first, so no key of the previous map stays beside those of the new one.
  table->RemoveAll();
  // A damaged file is not even passed to LoadKeyTable. The user is warned when a file exists; a
  // map that has no file yet gets its defaults silently.
  if (damaged || !LoadKeyTable(table, defaults, mode, folder)) {
    if (!defaults && wxFileName::FileExists(path)) {
      qmMessageBox(wxString::Format(_("The key map file \"%s\" is damaged or cannot be read.\n"
                                      "The default keys of the key map are used."),
                                    path),
                   _("Key Mapping"), wxOK | wxICON_WARNING, this);
    }
    // A failed load may have left some bindings in the table, so it is emptied again before the
    // defaults are loaded.
    table->RemoveAll();
    LoadKeyTable(table, true, mode, folder);
  }
  if (qmMain* main = qmWin()) {
    main->InitAcceleratorTable();
    main->CreateMenuBar();
  }
}

void Configuration::OnKeyMapModeSelected(wxCommandEvent&) {
  const int chosen = keyMapChoice_->GetSelection();
  // Choosing the same map again returns here and keeps the edits made on the page. Choosing
  // another one drops those not yet saved, since the records are destroyed below.
  if (chosen == keyMapMode_ || chosen == wxNOT_FOUND) return;
  keyMappingChanged_ = true;
  applyButton_->Enable();
  keyMapMode_ = chosen;
  // The order counts: the old records go first, then the table gets the new map, then the list is
  // built from that table.
  DestroyKeyMapList();
  ReloadKeyTable(false, chosen);
  PrepareCommandList(false, chosen);
}

void Configuration::OnKeymapDelayTextUpdated(wxCommandEvent&) {
  keyMappingChanged_ = true;
  // A delay the user typed is a change of the dialog, as any other field's text is.
  if (created_ && applyButton_) applyButton_->Enable();
}

void Configuration::OnRestoreDefaults(wxCommandEvent&) {
  // The name is remembered because all rows are destroyed and rebuilt. If it is not found
  // afterwards, the first row is selected.
  const long selected = KmSelectedRow(commandList_);
  const wxString text = selected >= 0 ? commandList_->GetItemText(selected) : wxString();
  DestroyKeyMapList();
  keyMappingChanged_ = true;
  // Passing true loads the defaults of the chosen map into the running key table. The map's file
  // is not written before SaveKeyMapping.
  PrepareCommandList(true, keyMapChoice_->GetSelection());
  OnSelectCmd();
  applyButton_->Enable();
  SortCommands();
  const long row = FindCommandRow(text);
  SelectCommandRow(row >= 0 ? row : 0);
  if (row >= 0) commandList_->EnsureVisible(row);
}

// Assigning and removing.

bool Configuration::IfKeyAlreadyAssigned(const wchar_t* key, const wchar_t* secondKey) {
  _wxKeyCommand probe;
  // The second key is read when the first one names a key and a second text is given; otherwise it
  // stays empty and the probe stands for a one-key binding.
  if (KmReadKey(key ? key : L"", probe.first) && secondKey && *secondKey) KmReadKey(secondKey, probe.second);
  probe.id = currentRecord_ ? currentRecord_->id : 0;
  for (long row = 0; row < commandList_->GetItemCount(); ++row) {
    const KeyMapItem* record = CommandRecord(row);
    if (!record) continue;
    for (auto* node = record->keys.GetHead(); node; node = node->next) {
      // Bindings of the selected command itself are no conflict, so they are passed over by id.
      if (node->data->id == probe.id) continue;
      if (KmSameKeys(*node->data, probe)) {
        // Names the present owner on the page before the user is asked. ChangeValue raises no text
        // event.
        currentAssignment_->ChangeValue(record->name ? record->name : L"");
        return true;
      }
    }
  }
  // After the listed commands the macros are searched too. Without a macro file the key counts as
  // free.
  return macroFile_ && macroFile_->FindHotKeyInMacros(&probe) >= 0;
}

// Takes the keys away from the other listed commands, so that one key does not run two of them.
// The selected command is left out; the existing-keys list shows its bindings, so none of that
// list's rows points to something deleted here.
void Configuration::RemoveKeyData(_wxKeyCommand* command) {
  if (!command) return;
  for (long row = 0; row < commandList_->GetItemCount(); ++row) {
    KeyMapItem* record = CommandRecord(row);
    if (!record || record == currentRecord_) continue;
    bool removed = false;
    for (auto* node = record->keys.GetHead(); node;) {
      // The following node is taken first, because RemoveAt ends the life of the current one.
      auto* next = node->next;
      if (KmSameKeys(*node->data, *command)) {
        delete node->data;
        record->keys.RemoveAt(node);
        removed = true;
      }
      node = next;
    }
    if (removed && record->keys.IsEmpty()) SetCommandRowFont(row, false);
  }
}

void Configuration::OnKeyAssign(wxCommandEvent&) {
  const wxString text = newKeyField_->GetValue();
  if (!currentRecord_ || text.empty()) return;
  // The same key text, compared without regard to case, is already bound to this command, so there
  // is nothing to add.
  for (long row = 0; row < existingKeys_->GetItemCount(); ++row)
    if (existingKeys_->GetItemText(row).CmpNoCase(text) == 0) return;
  // A text that names no key would make a binding of no key.
  _wxKeyPress first;
  if (!KmReadKey(text, first)) return;
  // The question comes before anything is changed: any answer but Yes leaves the old owner, the
  // macros and this command as they were.
  if (IfKeyAlreadyAssigned(text.wc_str(), L"") &&
      qmMessageBox(_("Do you want to add this and delete the existing assignment?"), _("Key assignment already exists"),
                   wxYES_NO) != wxYES)
    return;
  // Created after the last early return, so it cannot be left without an owner. The second key
  // stays empty: this field assigns one-key bindings.
  auto* command = new _wxKeyCommand;
  command->first = first;
  command->id = currentRecord_->id;
  // The old owners lose the key before the new binding is added, first the macros, then the other
  // commands.
  if (macroFile_) macroFile_->EraseMacroHotKey(command);
  RemoveKeyData(command);
  currentRecord_->keys.AddTail(command);
  const long row = existingKeys_->InsertItem(existingKeys_->GetItemCount(), text);
  // The row gets the same pointer that the record now owns, as in OnSelectCmd.
  existingKeys_->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(command));
  existingKeys_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  keyRemove_->Enable();
  SetCommandRowFont(KmSelectedRow(commandList_), true);
  applyButton_->Enable();
  keyMappingChanged_ = true;
  SortExistingKeys();
}

void Configuration::OnRemoveCmd(wxCommandEvent&) {
  const long selected = KmSelectedRow(existingKeys_);
  if (!currentRecord_ || selected < 0) {
    if (existingKeys_->GetItemCount() == 0) keyRemove_->Disable();
    return;
  }
  const wxString text = existingKeys_->GetItemText(selected);
  _wxKeyCommand wanted;
  // The row's text is split at the first comma: in "Ctrl + K,Ctrl + C" it stands at index 8, so
  // the first 8 characters are the first key and the rest from index 9 is the second.
  const int comma = text.Find(',');
  if (KmReadKey(comma == wxNOT_FOUND ? text : text.Left(comma), wanted.first) && comma != wxNOT_FOUND)
    KmReadKey(text.Mid(comma + 1), wanted.second);
  auto* found = static_cast<qmListNode<_wxKeyCommand*>*>(nullptr);
  for (auto* node = currentRecord_->keys.GetHead(); node && !found; node = node->next)
    if (node->data->id == currentRecord_->id && node->data->SameKeys(wanted)) found = node;
  // A row whose text does not read back (the comma key) is the binding it was made from.
  if (!found) {
    // For the comma key itself the split leaves "Ctrl + " or nothing, which names no key. The
    // pointer kept with the row then identifies the binding.
    const auto* shown = reinterpret_cast<const _wxKeyCommand*>(existingKeys_->GetItemData(selected));
    for (auto* node = currentRecord_->keys.GetHead(); node && !found; node = node->next)
      if (node->data == shown) found = node;
  }
  if (found) {
    // Binding, list node and row go together; a row left behind would point to freed memory.
    delete found->data;
    currentRecord_->keys.RemoveAt(found);
    existingKeys_->DeleteItem(selected);
    keyMappingChanged_ = true;
    if (existingKeys_->GetItemCount() > 0) {
      // The row above gets the selection, or the new first row if the first was removed: removing
      // row 2 selects row 1, removing row 0 selects row 0. Remove can then be clicked repeatedly.
      const long next = selected > 0 ? selected - 1 : 0;
      existingKeys_->SetItemState(next, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      keyRemove_->Enable();
    }
    if (currentRecord_->keys.IsEmpty()) SetCommandRowFont(KmSelectedRow(commandList_), false);
  }
  if (existingKeys_->GetItemCount() == 0) keyRemove_->Disable();
  applyButton_->Enable();
}

// The new-key field.

void Configuration::OnHKeyPress(wxKeyEvent& event) {
  // Writes the text of the pressed keys into the field itself. Apart from the Tab case the event
  // is not skipped, so the control does not insert the character as well.
  const int code = event.GetKeyCode();
  if (code == kKmClearKey) return;
  const wxString name = _wxKeyPress::KeyCodeToStr(code);
#ifdef __WXOSX__
  // On macOS the Command and Control keys are separate, and wxWidgets reports the physical Control
  // key through RawControlDown.
  const bool command = event.CmdDown(), control = event.RawControlDown();
#else
  // The Control key is this keyboard's one control key: key texts call it "Ctrl", as the key
  // maps do.
  const bool command = false, control = event.RawControlDown();
#endif
  // Meta counts as a modifier here but adds no text to the prefix.
  const bool modifier = command || control || event.AltDown() || event.ShiftDown() || event.MetaDown();
  wxString prefix;
  if (command) prefix += "Cmd + ";
  if (control) prefix += "Ctrl + ";
  if (event.AltDown()) prefix += "Alt + ";
  if (event.ShiftDown()) prefix += "Shift + ";
  // Shows the held modifiers while the user is still choosing: with Control and Shift down the
  // field reads "Ctrl + Shift + ", and the name of the next key is added to it.
  if (modifier) newKeyField_->SetValue(prefix);
  // With the box ticked, Tab is passed on so that it can move the focus, and is not recorded as a
  // key.
  if (tabKeyMoves_->GetValue() && name.Contains("TAB")) {
    event.Skip();
    return;
  }
  if (!modifier) {
    // Without a modifier, Backspace and Delete clear the field instead of being recorded. Together
    // with a modifier they are taken as keys like others.
    if (code == WXK_BACK || code == WXK_DELETE)
      newKeyField_->SetValue(wxString());
    else
      newKeyField_->SetValue(name);
  } else if (!KmIsModifierCode(code)) {
    newKeyField_->SetValue(prefix + name);
  }
  newKeyField_->SetInsertionPointEnd();
  ShowCurrentAssignment(newKeyField_->GetValue(), newKeyField_->GetId());
}

void Configuration::OnHKeyUp(wxKeyEvent& event) {
  wxString text = newKeyField_->GetValue();
  text.Trim(true).Trim(false);
  // Releasing a modifier while the field ends in a bare prefix such as "Ctrl +" means that no key
  // followed, so the unfinished text is cleared.
  if (KmIsModifierCode(event.GetKeyCode()) && text.EndsWith("+")) {
    newKeyField_->SetValue(wxString());
    text.clear();
  }
  // An empty text switches Assign off again, so a cleared field cannot be assigned.
  keyAssign_->Enable(!text.empty());
}

void Configuration::OnHKeyFocusGained(wxFocusEvent& event) {
  // While the field has the focus the menu bar is disabled, so its shortcuts do not take the keys
  // the user wants to record. The cast selects the window's Enable, not the one for a menu item's
  // id.
  if (qmMain* main = qmWin())
    if (wxMenuBar* bar = main->GetMenuBar()) static_cast<wxWindow*>(bar)->Enable(false);
  event.Skip();
}

void Configuration::OnHKeyFocusLost(wxFocusEvent& event) {
  // Must mirror OnHKeyFocusGained; without it the main menu would stay disabled after the field is
  // left.
  if (qmMain* main = qmWin())
    if (wxMenuBar* bar = main->GetMenuBar()) static_cast<wxWindow*>(bar)->Enable(true);
  event.Skip();
}

void Configuration::OnCheckTabClicked(wxCommandEvent& event) {
  OnQxidNotify(event);
  OnTABKeyCtrl(event);
}

void Configuration::OnTABKeyCtrl(wxCommandEvent&) {
  // Style 0 lets Tab navigate; wxWANTS_CHARS sends it to OnHKeyPress, where it can be recorded.
  // The same box is tested there, and the two have to agree.
  newKeyField_->SetWindowStyleFlag(tabKeyMoves_->GetValue() ? 0 : wxWANTS_CHARS);
}

void Configuration::ShowCurrentAssignment(wxString keyText, int) {
  if (keyText.empty() || static_cast<int>(keyText[0].GetValue()) == kKmClearKey) return;
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  _wxKeyPress first;
  KmReadKey(keyText, first);
  const _wxKeyPress none;
  // Asks the running key table for a one-key binding, as the second key is empty. Keys assigned on
  // the page appear here after SaveKeyMapping has put them into that table.
  const _wxKeyCommand* binding = table ? table->ShortCutByKey(&first, &none) : nullptr;
#ifndef __WXOSX__
  // A binding made with the other spelling of the one control key.
  if (!binding && table && (first.control || first.command)) {
    // A copy with the two flags exchanged is tried, so "Ctrl + S" also finds a binding stored as
    // "Cmd + S".
    _wxKeyPress other = first;
    std::swap(other.control, other.command);
    binding = table->ShortCutByKey(&other, &none);
  }
#endif
  wxString name;
  // An id that the page does not list gives an empty name, which clears what the field showed for
  // the previous key.
  if (binding && binding->id != 0) {
    const auto entry = cmdMap.find(binding->id);
    if (entry != cmdMap.end()) name = entry->second;
  }
  currentAssignment_->ChangeValue(name);
  currentAssignment_->Disable();
}

// Saving and the listing.

void Configuration::SaveKeyMapping() {
  // Rebuilds the key table from the page and writes it to the map's file. The order sets who wins
  // a key: listed commands, then unlisted ones, then scripts, with the macros' keys loaded last.
  const int mode = keyMapChoice_->GetSelection();
  config_->keyMapMode = mode;
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (table) {
    // The bindings of catalogue commands that the page does not list (kinds it leaves out): the
    // page cannot show them, so saving keeps them where no listed command took their keys.
    std::set<int> catalogue;
    for (const qmCommandIdTable& row : *GetCommandIdLookupTable()) catalogue.insert(row.id);
    // Holds copies, because the table is emptied before they are put back. Ids outside the
    // catalogue are not kept here; scripts and macros are added from their own sources below.
    std::vector<_wxKeyCommand> unlisted;
    _wxKeyCommand* entry = nullptr;
    if (table->InitGetTableItems())
      while (table->GetNextTableItem(entry) && entry)
        if (catalogue.count(entry->id) && !cmdMap.count(entry->id)) unlisted.push_back(*entry);
    table->RemoveAll();
    for (long row = 0; row < commandList_->GetItemCount(); ++row) {
      KeyMapItem* record = CommandRecord(row);
      if (!record) continue;
      for (auto* node = record->keys.GetHead(); node; node = node->next) {
        // The binding takes the id of the command it is listed under, so the table runs that
        // command whatever id the copy carried.
        node->data->id = record->id;
        table->AddKeyCommand(*node->data, true);
      }
    }
    for (const _wxKeyCommand& kept : unlisted)
      if (!table->ShortCutByKey(&kept.first, &kept.second)) table->AddKeyCommand(kept, false);
    // The scripts' hot keys, where no command holds the keys.
    const wxArrayString& hotKeys = config_->scriptHotKey;
    const wxArrayString& chords = config_->scriptChord;
    const wxArrayString& uids = config_->scriptUID;
    // The three lists belong together by index, and the loop ends with the shortest, so an entry
    // without all three parts is not read.
    for (size_t i = 0; i < hotKeys.size() && i < chords.size() && i < uids.size(); ++i) {
      wxString key = hotKeys[i], chord = chords[i];
      // Blanks are removed before reading: "Ctrl + K" becomes "Ctrl+K".
      key.Replace(" ", "");
      chord.Replace(" ", "");
      _wxKeyCommand script;
      // A script without a readable key is passed over. An unreadable or empty chord just leaves
      // the second key empty, which makes a one-key binding.
      if (!KmReadKey(key, script.first)) continue;
      KmReadKey(chord, script.second);
      long id = 0;
      if (!uids[i].ToLong(&id)) continue;
      script.id = static_cast<int32_t>(id);
      // A key that a command or an earlier script holds is not given to this one.
      if (!table->ShortCutByKey(&script.first, &script.second)) table->AddKeyCommand(script, true);
    }
    if (macroFile_) macroFile_->LoadHotKeys(table);
    const wxString folder = config_->ConfigPath(true);
    // After a successful save the file is read back, so the running table is what the next start
    // would load. If saving fails, the table built above stays in use.
    if (SaveKeyTable(table, mode, folder)) LoadKeyTable(table, false, mode, folder);
    keyTableReloaded_ = false;
    // Accelerators and menus are rebuilt after the table is final, since they depend on its keys.
    if (qmMain* main = qmWin()) {
      main->InitAcceleratorTable();
      main->CreateMenuBar();
    }
  }
  // A delay that does not begin with a number keeps the delay as it was.
  long delay = 0;
  wxString digits;
  // Takes the digits at the start: "500ms" gives 500, while "ms" or a leading blank gives none and
  // the old delay stays.
  for (wxUniChar c : keyDelay_->GetValue()) {
    if (c < '0' || c > '9') break;
    digits += c;
  }
  if (!digits.empty() && digits.ToLong(&delay)) {
    config_->multiKeyMapDelay = static_cast<int>(delay);
    // The running key table gets the delay too, so it applies without a restart.
    if (table) table->SetDelay(static_cast<int>(delay));
  }
}

void Configuration::OnKeyMapInEditor(wxCommandEvent&) {
  // Lists the records of the page, so assignments that are not applied yet are included. Sorting
  // can move the selected row, which is why its name is remembered.
  const long selected = KmSelectedRow(commandList_);
  const wxString remembered = selected >= 0 ? commandList_->GetItemText(selected) : wxString();
  const wxString path = config_->ConfigPath(true) + "QMX.shorcuts.txt";
  wxFFile file;
  bool opened = false;
  {
    // Suppresses the log message wxWidgets would show when the file cannot be opened; the braces
    // end this right after the attempt.
    wxLogNull quiet;
    opened = file.Open(path, "wb");
  }
  if (opened) {
    wxString out = _("Shortcut\t\t\t\t\t\t\t\t\t\t\tCommand\t\t\t\t\t\t\t\t\t\t\t\t\t\tDescription\n");
    const wxString rule = wxString('-', 30) + "+" + wxString('-', 33) + "+" + wxString('-', 47) + "\n";
    out += rule;
    commandList_->SortItems(wxListCompareFunction, 0);
    for (long row = 0; row < commandList_->GetItemCount(); ++row) {
      const KeyMapItem* record = CommandRecord(row);
      if (!record) continue;
      auto* node = record->keys.GetHead();
      const wxString first = node ? KmBindingText(*node->data, ", ") : wxString();
      // The first binding shares its row with the command's name and help text; each further
      // binding follows in a row of its own.
      out += KmPad(first, 30) + KmPad(record->name ? record->name : L"", 35) + KmPad(KmFirstLine(record->help), 100) + "\n";
      for (node = node ? node->next : nullptr; node; node = node->next) out += KmBindingText(*node->data, ", ") + "\n";
    }
    out += rule;
    // The converted text is kept in a variable, so that the pointer and the length passed to Write
    // come from the same buffer. The length is in bytes and can exceed the number of characters.
    const wxScopedCharBuffer utf8 = out.utf8_str();
    file.Write(utf8.data(), utf8.length());
    // Closed before the document manager is given the path, so the text is in the file when it is
    // opened.
    file.Close();
  }
  commandList_->SortItems(wxListCompareFunction, 0);
  const long row = FindCommandRow(remembered);
  if (row >= 0) {
    SelectCommandRow(row);
    commandList_->EnsureVisible(row);
  }
  // With another kind of document manager, or none, the cast gives null and no document is opened.
  if (auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()))
    manager->CreateDocument(path, qmDocManager::kSilent);
}
