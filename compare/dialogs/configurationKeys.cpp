// The Preferences dialog's Key Mapping page: every command with its keys in one of the five key
// maps, the capture of a new key with the command that already holds it, and the assignments
// and removals that Apply and OK write into "commands.xml".
#include <algorithm>
#include <string>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CommandKeys.h"
#include "CommandObject.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "configuration.h"
#include "korFileIO.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twMessages.h"
#include "twStartupFiles.h"
#include "utils.h"

namespace {

// Fixed ids for the controls, because CreateKeyMappingPage binds their events on the dialog by id.
enum {
  kKeysMapChoice = 11140,
  kKeysCommandList = 11141,
  kKeysDescription = 11142,
  kKeysExistingList = 11143,
  kKeysNewKey = 11144,
  kKeysCurrent = 11145,
  kKeysDefaults = 11146,
  kKeysRemove = 11147,
  kKeysAssign = 11148,
  kKeysTabMoves = 11149,
};

// The six fields of a key-assignment record.
struct KeyRecord {
  // The order of the fields is the order in the joined text, so KeysSplitRecord and KeysJoinRecord
  // must agree with it. shortcutKey holds the keys of the five key maps separated by ':'. kind
  // tells SaveToXMLFile what to do: "ADD", "UPD", "REM", or empty for a record that is unchanged.
  wxString label, name, shortcutKey, description, group, kind;
};

// Fields split at every '|', empty ones kept, the empty text after the last '|' dropped.
std::vector<wxString> KeysSplitFields(const wxString& text) {
  // For example, "a||b|" gives the three fields "a", "" and "b". There is no escape for '|', so a
  // field must not contain one.
  std::vector<wxString> fields;
  wxString field;
  for (const wxUniChar c : text) {
    if (c == '|') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

KeyRecord KeysSplitRecord(const wxString& text) {
  const std::vector<wxString> f = KeysSplitFields(text);
  // Fields that a short text lacks read as empty, so a record without a kind counts as unchanged.
  auto at = [&](size_t i) { return i < f.size() ? f[i] : wxString(); };
  return {at(0), at(1), at(2), at(3), at(4), at(5)};
}

// The closing '|' matters: it makes an empty kind come back from KeysSplitFields as a sixth field.
wxString KeysJoinRecord(const KeyRecord& r) {
  return r.label + "|" + r.name + "|" + r.shortcutKey + "|" + r.description + "|" + r.group + "|" + r.kind + "|";
}

// Whether a key of a record is the captured key. "Cmd" and "Ctrl" are one key on this platform
// and names compare without case, as the accelerators read them; a text that is no key chord
// matches only itself.
bool KeysSameKey(const wxString& held, const wxString& key) {
  // Two empty keys do not count as equal; otherwise a command without a key would appear to hold
  // whatever empty key is looked up.
  if (held.empty() || key.empty()) return false;
  if (held == key) return true;
  twKeyChord a, b;
  return ParseKeyChord(held, a) && ParseKeyChord(key, b) && a == b;
}

// The capture field shows "Ctrl + Shift + K", and this turns it into "Ctrl+Shift+K", the form in
// which keys are looked up and assigned.
wxString KeysWithoutBlanks(wxString text) {
  text.Replace(" ", wxString());
  return text;
}

bool KeysIsModifierKey(int code) {
  return code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL || code == WXK_RAW_CONTROL ||
         code == WXK_COMMAND;
}

// The name of a pressed key as the field shows it (empty for keys that make no shortcut).
wxString KeysKeyName(int code) {
  // Special keys have fixed names. The keys listed together at the end of the switch, Home and End
  // among them, give an empty name and so cannot complete a shortcut.
  switch (code) {
    case WXK_BACK: return "BACKSPACE";
    case WXK_TAB: return "TAB";
    case WXK_ESCAPE: return "ESC";
    case WXK_DELETE: return "DEL";
    case WXK_CAPITAL: return "CAPSLOCK";
    case WXK_LEFT: return "Left";
    case WXK_UP: return "Up";
    case WXK_RIGHT: return "Right";
    case WXK_DOWN: return "Down";
    case WXK_INSERT: return "INS";
    case WXK_NUMPAD_INSERT: return "Num Ins";
    case WXK_NUMLOCK: return "NUMLOCK";
    case WXK_SCROLL: return "SCROLLLOCK";
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_ENTER:
    case WXK_NUMPAD_MULTIPLY:
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_NUMPAD_DECIMAL:
    case WXK_NUMPAD_DIVIDE: return wxString();
    default: break;
  }
  if (KeysIsModifierKey(code)) return wxString();
  // The codes of the number pad digits and of F1 to F12 run in sequence, so the difference gives
  // the number: WXK_F1 + 4 becomes "F5".
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return wxString::Format("Num %d", code - WXK_NUMPAD0);
  if (code >= WXK_F1 && code <= WXK_F12) return wxString::Format("F%d", code - WXK_F1 + 1);
  // A key code that is no character (none, or past the last one) gives no name.
  if (code <= 0 || code > 0x10FFFF) return wxString();
  // What remains is an ordinary character key, whose code is the character itself; wxWidgets
  // reports letters in key-down events as capitals.
  return wxString(wxUniChar(static_cast<unsigned>(code)));
}

// libxml2 takes its strings as UTF-8 in unsigned bytes, so callers must pass UTF-8 text; the cast
// converts nothing.
const xmlChar* KeysX(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

wxString KeysAttribute(xmlNodePtr node, const char* name) {
  // xmlGetProp returns a copy that the caller has to free with xmlFree. A missing attribute and an
  // empty one both come out as an empty string.
  xmlChar* value = xmlGetProp(node, KeysX(name));
  if (!value) return wxString();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// "commands.xml" parsed; null when it is missing or is no XML.
xmlDocPtr KeysReadDocument(const wxString& path) {
  // The caller owns the returned document and must release it with xmlFreeDoc. An unreadable or
  // empty file also gives null.
  std::string bytes;
  if (!wxFileExists(path) || !kor::ReadWholeFile(path, bytes) || bytes.empty()) return nullptr;
  return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kTwXmlReadOptions);
}

// Accepts null, so callers can pass a sibling or child pointer without testing it.
bool KeysIsBlankText(xmlNodePtr node) { return node && node->type == XML_TEXT_NODE && xmlIsBlankNode(node); }

// Appends an item as the root's last element. In a file with its own line breaks the item gets
// the break and indentation that stand before the last item, and the root's closing tag keeps
// the text before it.
void KeysAppendItem(xmlNodePtr root, xmlNodePtr item) {
  // In a root holding "\n  ", an item and "\n", the new item goes before the final "\n" and then
  // gets a copy of "\n  " before itself. The result is two items with equal indentation and an
  // unchanged closing line.
  xmlNodePtr last = root->last;
  if (!KeysIsBlankText(last)) {
    xmlAddChild(root, item);
    return;
  }
  // The walk back passes over comments and other nodes to find the last element, whose preceding
  // text holds the indentation to copy.
  xmlNodePtr element = last->prev;
  while (element && element->type != XML_ELEMENT_NODE) element = element->prev;
  xmlAddPrevSibling(last, item);
  if (element && KeysIsBlankText(element->prev)) {
    // This is an allocated copy; xmlNewText copies it once more, so it can be freed right after.
    xmlChar* indent = xmlNodeGetContent(element->prev);
    xmlAddPrevSibling(item, xmlNewText(indent));
    xmlFree(indent);
  } else if (!element) {
    // With no element to imitate, the root's sole white space is repeated before the item.
    xmlAddPrevSibling(item, xmlNewText(last->content));
  }
}

// Takes an item out with the line break and indentation before it.
void KeysRemoveItem(xmlNodePtr item) {
  // Without this step, removing an item would leave its blank line in the file.
  xmlNodePtr before = item->prev;
  if (KeysIsBlankText(before)) {
    xmlUnlinkNode(before);
    xmlFreeNode(before);
  }
  // xmlFreeNode does not detach a node, so it must be unlinked first or its parent and siblings
  // would keep pointers to freed memory.
  xmlUnlinkNode(item);
  xmlFreeNode(item);
}

}  // namespace

// ---- Building the page ----

wxWindow* Configuration::CreateKeyMappingPage(wxWindow* parent) {
  // Builds three columns, binds the events and then loads the commands. The loading comes last
  // because LoadAllKeys and SelectFirstCommand write into the lists, text fields and buttons
  // created above it.
  auto* page = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 4, wxGROW | wxALL, 5);

  auto* first = new wxBoxSizer(wxVERTICAL);
  row->Add(first, 0, wxGROW, 0);
  // The position in this list is the key map number used throughout the page, and also the index
  // of the map's field in a shortcut text. Reordering the names would attach them to other keys.
  const wxString maps[] = {_("GNOME Keys"), _("KDE Keys"), _("Windows Keys"), _("Emacs Keys"), _("Mac Keys")};
  m_keyMapChoice = new wxChoice(page, kKeysMapChoice, wxDefaultPosition, wxSize(150, -1), 5, maps);
  first->Add(m_keyMapChoice, 0, wxALL, 5);
  m_commandList = new wxListCtrl(page, kKeysCommandList, wxDefaultPosition, wxSize(230, 205),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER);
  m_commandList->InsertColumn(0, _("Commands"));
  // The group column has no width: it carries the group with the row without showing it.
  m_commandList->InsertColumn(1, _("Group"), wxLIST_FORMAT_LEFT, 0);
  first->Add(m_commandList, 0, wxGROW | wxALL, 5);
  first->Add(new wxStaticText(page, wxID_STATIC, _("Description:")), 0, wxALL, 5);
  m_descriptionText = new wxTextCtrl(page, kKeysDescription, wxString(), wxDefaultPosition, wxSize(-1, 205),
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
  m_descriptionText->Disable();
  first->Add(m_descriptionText, 1, wxGROW | wxALL, 5);

  auto* second = new wxBoxSizer(wxVERTICAL);
  row->Add(second, 0, wxGROW, 0);
  second->Add(new wxStaticText(page, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(-1, 11)), 0, wxGROW, 0);
  second->Add(new wxStaticText(page, wxID_STATIC, _("Existing Key:")), 0, wxALL, 5);
  m_keysList = new wxListCtrl(page, kKeysExistingList, wxDefaultPosition, wxSize(-1, 90),
                              wxLC_REPORT | wxLC_SINGLE_SEL);
  m_keysList->InsertColumn(0, _("Shortcut Keys"), wxLIST_FORMAT_LEFT, 260);
  second->Add(m_keysList, 0, wxGROW | wxLEFT | wxRIGHT, 5);
  auto* gap = new wxStaticText(page, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(5, -1));
  gap->Disable();
  second->Add(gap, 0, wxGROW, 0);
  second->Add(new wxStaticText(page, wxID_STATIC, _("Press New Key:")), 0, wxGROW | wxALL, 4);
  m_newKeyText = new wxTextCtrl(page, kKeysNewKey, wxString(), wxDefaultPosition, wxSize(300, -1), 0);
  // There is no command to give a key to yet; OnSelectCmd enables the field once a row is
  // selected.
  m_newKeyText->Disable();
  second->Add(m_newKeyText, 0, wxGROW | wxALL, 5);
  auto* gap2 = new wxStaticText(page, wxID_STATIC, wxString(), wxDefaultPosition, wxSize(-1, 15));
  gap2->Disable();
  second->Add(gap2, 0, wxGROW | wxALL, 5);
  second->Add(new wxStaticText(page, wxID_STATIC, _("Current Assignment:")), 0, wxALL, 5);
  m_currentAssignmentText = new wxTextCtrl(page, kKeysCurrent, wxString(), wxDefaultPosition, wxDefaultSize,
                                           wxTE_READONLY);
  m_currentAssignmentText->Disable();
  second->Add(m_currentAssignmentText, 0, wxGROW | wxALL, 5);

  auto* third = new wxBoxSizer(wxVERTICAL);
  row->Add(third, 0, wxGROW, 0);
  third->Add(5, 25, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_defaultsButton = new wxButton(page, kKeysDefaults, _("&Defaults"));
  m_removeButton = new wxButton(page, kKeysRemove, _("&Remove"));
  m_assignButton = new wxButton(page, kKeysAssign, _("A&ssign"));
  m_removeButton->Disable();
  m_assignButton->Disable();
  for (wxButton* b : {m_defaultsButton, m_removeButton, m_assignButton}) third->Add(b, 0, wxGROW | wxALL, 5);

  m_tabMovesFocusCheck = new wxCheckBox(page, kKeysTabMoves, _("TAB Key moves focus from \"New Key\" entry"));
  top->Add(m_tabMovesFocusCheck, 0, wxALL, 5);

  // The page's own handlers run before the dialog's general change handler.
  Bind(wxEVT_CHOICE, &Configuration::OnKeyMapModeSelected, this, kKeysMapChoice);
  Bind(wxEVT_LIST_ITEM_SELECTED, &Configuration::OnCommandListctrlSelected, this, kKeysCommandList);
  Bind(wxEVT_LIST_ITEM_SELECTED, &Configuration::OnKeysListctrlSelected, this, kKeysExistingList);
  Bind(wxEVT_CHECKBOX, &Configuration::OnTwIdTabKeyClick, this, kKeysTabMoves);
  Bind(wxEVT_BUTTON, &Configuration::OnTwIdButtonAssignClick, this, kKeysAssign);
  Bind(wxEVT_BUTTON, &Configuration::OnTwIdButtonRemoveClick, this, kKeysRemove);
  Bind(wxEVT_BUTTON, &Configuration::OnTwIdButtonDefaultClick, this, kKeysDefaults);
  // Key events do not travel up to parent windows as command events do, so these two are bound on
  // the field itself.
  m_newKeyText->Bind(wxEVT_KEY_DOWN, &Configuration::OnHKeyPress, this);
  m_newKeyText->Bind(wxEVT_KEY_UP, &Configuration::OnHKeyUp, this);

  twConfig* config = twConfig::Instance();
  // The resolved mode is stored back, so the settings and m_keyMapMode start out equal;
  // LoadKeyMappingSettings later compares the two to see whether the list is out of date.
  config->keyMapMode_ = ResolveKeyMapMode(config->keyMapMode_);
  m_keyMapMode = config->keyMapMode_;
  LoadCommandsXML(false);
  LoadAllKeys();
  SelectFirstCommand();
  return page;
}

void Configuration::SelectFirstCommand() {
  // With no rows there is nothing to select, and the right-hand side of the page stays as it is.
  if (!m_commandList || m_commandList->GetItemCount() == 0) return;
  m_commandList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  // Shown as a click on it shows it, whether or not the list reports the selection.
  OnSelectCmd();
}

void Configuration::ReloadKeyMappingPage() {
  if (!m_commandList) return;
  // ReadFromXMLFile appends to the records, so without clearing them each command would be held
  // twice. Assignments and removals not yet saved are dropped here.
  m_keyRecords.clear();
  LoadCommandsXML(false);
  LoadAllKeys();
  SelectFirstCommand();
}

// Brings the page in line with the stored settings. The lists are filled again only when the map
// has changed, so that an ordinary load keeps the selection.
void Configuration::LoadKeyMappingSettings() {
  if (!m_keyMapChoice) return;
  twConfig* config = twConfig::Instance();
  const int mode = ResolveKeyMapMode(config->keyMapMode_);
  // A key map chosen and then cancelled: the list shows the stored map again.
  const bool refill = mode != m_keyMapMode;
  m_keyMapMode = mode;
  // A mode outside the five maps shows no selection rather than passing an invalid index.
  m_keyMapChoice->SetSelection(mode >= 0 && mode < twKEYMAP_COUNT ? mode : wxNOT_FOUND);
  m_tabMovesFocusCheck->SetValue(config->tabKeyMovesFocus_);
  if (refill) {
    m_keysList->DeleteAllItems();
    LoadAllKeys();
    SelectFirstCommand();
  }
}

// Stores the map and the TAB option. The key assignments themselves are not settings;
// SaveToXMLFile writes them.
void Configuration::WriteKeyMappingSettings() {
  if (!m_keyMapChoice) return;
  twConfig* config = twConfig::Instance();
  if (m_keyMapChoice->GetSelection() != wxNOT_FOUND) {
    config->keyMapMode_ = m_keyMapChoice->GetSelection();
    m_keyMapMode = config->keyMapMode_;
  }
  config->tabKeyMovesFocus_ = m_tabMovesFocusCheck->GetValue();
}

// ---- The command map and the working list ----

void Configuration::LoadCommandsXML(bool fromTable) {
  // Fills two stores. m_commandMap gets one entry per command id from the built-in table, with the
  // custom shortcut taken from the main window's menu commands. m_keyRecords gets the records that
  // the page edits and saves, from the table when fromTable is true and otherwise from the file.
  const Commands* row = GetCommandIdLookupTable();
  std::map<wxString, wxString> frameCommands;
  if (TwinlensXFrame* frame = TwinlensXFrame::Existing()) frameCommands = frame->GetMenuCommandTable();
  // The table has no length; a row with a null idName ends it.
  for (; row && row->idName; ++row) {
    CommandObject record = CommandObjectFromRow(*row);
    const auto found = frameCommands.find(record.name);
    // A command that the main window does not list, or a missing main window, leaves the custom
    // shortcut empty, and the default key then counts.
    record.customShortcut = found == frameCommands.end() ? wxString() : StringToCommandObject(found->second).customShortcut;
    record.customLabel.clear();
    m_commandMap[record.id] = CommandObjectToString(record);
    if (fromTable)
      m_keyRecords.push_back(
          KeysJoinRecord({record.label, record.name, record.shortcutKey, record.description, record.group, wxString()}));
  }
  if (!fromTable) ReadFromXMLFile();
}

void Configuration::ReadFromXMLFile() {
  // Without a readable file no record is added. Records read here have an empty kind, which marks
  // them as already saved.
  xmlDocPtr doc = KeysReadDocument(GetCommandsXmlPath());
  if (!doc) return;
  if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
    for (xmlNodePtr node = root->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      m_keyRecords.push_back(KeysJoinRecord({KeysAttribute(node, "Label"), KeysAttribute(node, "Name"),
                                             KeysAttribute(node, "ShortcutKey"), KeysAttribute(node, "Description"),
                                             KeysAttribute(node, "Group"), wxString()}));
    }
  }
  xmlFreeDoc(doc);
}

// Labels pass through here before they are listed or compared with a row, so "&Open..." and "Open"
// count as the same label.
void Configuration::NormalizeLabel(wxString& label) {
  label.Replace(".", wxString());
  label.Replace("&", wxString());
}

// Each row is a text of label, default key, custom key and group joined by '|'. Sorting the whole
// texts puts them in order of label, with the keys deciding between equal labels.
void Configuration::ShowCommandRows(std::vector<wxString>& rows) {
  std::sort(rows.begin(), rows.end(), [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
  long position = 0;
  for (const wxString& text : rows) {
    // The zero escape character switches off wxSplit's escaping, so a backslash used as a key
    // stays an ordinary character.
    const wxArrayString parts = wxSplit(text, '|', '\0');
    auto at = [&](size_t i) { return i < parts.size() ? parts[i] : wxString(); };
    // The position counts skipped rows too. If the first row is skipped, the second has position 1
    // while the list is still empty, and the minimum below brings it back to 0.
    const long here = position++;
    if (at(0).empty() || at(3) == "InternalUseOnly") continue;
    const long row = m_commandList->InsertItem(std::min<long>(here, m_commandList->GetItemCount()),
                                               wxGetTranslation(at(0)));
    SetCommandsFont(at(1), at(2), row);
    m_commandList->SetItem(row, 1, at(3));
  }
  m_commandList->SetColumnWidth(0, wxLIST_AUTOSIZE);
}

// Lists the commands from m_commandMap for the current key map. Keys assigned on the page are in
// m_keyRecords and not in this map, so after an assignment it is SetCommandsFont that updates the
// row.
void Configuration::LoadAllKeys() {
  if (!m_commandList) return;
  m_commandList->DeleteAllItems();
  std::vector<wxString> sorted;
  for (const auto& [id, text] : m_commandMap) {
    const CommandObject record = StringToCommandObject(text);
    wxString label = record.label;
    NormalizeLabel(label);
    sorted.push_back(label + "|" + GetKeyString(record.shortcutKey, m_keyMapMode) + "|" +
                     GetKeyString(record.customShortcut, m_keyMapMode) + "|" + record.group);
  }
  ShowCommandRows(sorted);
}

void Configuration::SetCommandsFont(const wxString& defaultKey, const wxString& customKey, const long& row) {
  if (!m_commandList || row < 0 || row >= m_commandList->GetItemCount()) return;
  wxFont font = m_commandList->GetItemFont(row);
  if (!font.IsOk()) font = m_commandList->GetFont();
  // Bold marks a command that has a key. A custom key overrides the default, and "NONE" stands for
  // no key: default "Ctrl+S" with custom "NONE" is normal, while the same default with an empty
  // custom key is bold.
  const bool bold = (!customKey.empty() && customKey != "NONE") || (customKey.empty() && !defaultKey.empty());
  font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  font.SetPointSize(12);
  m_commandList->SetItemFont(row, font);
}

// Shows the selected command's keys and description and readies the capture field. Remove is
// disabled because refilling the key list leaves no key selected.
void Configuration::OnSelectCmd() {
  if (!m_commandList) return;
  const long row = m_commandList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return;
  m_keysList->DeleteAllItems();
  m_removeButton->Disable();
  m_newKeyText->Enable();
  m_newKeyText->ChangeValue(wxString());
  LoadCommandsHotKeys(m_commandList->GetItemText(row));
}

// A command can have several records, one for each key, so the search goes on after the first
// match. The description comes from the first one; records marked "REM" are passed over although
// they are still in the list.
void Configuration::LoadCommandsHotKeys(const wxString& rowText) {
  bool described = false;
  for (const wxString& text : m_keyRecords) {
    KeyRecord r = KeysSplitRecord(text);
    NormalizeLabel(r.label);
    if (r.label != rowText || r.kind == "REM") continue;
    if (!described) {
      m_descriptionText->ChangeValue(wxGetTranslation(r.description));
      described = true;
    }
    const wxString key = GetKeyString(r.shortcutKey, m_keyMapMode);
    // Inserting at the top reverses the order: the key of the last matching record stands first.
    if (!key.empty()) m_keysList->InsertItem(0, key);
  }
}

void Configuration::ShowCurrentAssignment(wxString key, int) {
  key = KeysWithoutBlanks(key);
  if (key.empty()) return;
  wxString record;
  // The record found is not needed here. The call is made for its side effect, which puts the
  // holder's label into the assignment field.
  CheckExistingKeys(key, record);
  m_currentAssignmentText->Disable();
}

wxString Configuration::GetCellContentString(long row, int column) {
  if (!m_commandList) return wxString();
  wxListItem item;
  item.SetId(row);
  item.SetColumn(column);
  // The mask tells the list which part to return; without it the text would not be filled in.
  item.SetMask(wxLIST_MASK_TEXT);
  return m_commandList->GetItem(item) ? item.GetText() : wxString();
}

wxFont Configuration::GetFontWithDefEncoding(const wxFont& font) {
  wxFont copy(font);
  copy.SetEncoding(wxFONTENCODING_DEFAULT);
  return copy;
}

// Lists the commands from m_keyRecords, where LoadAllKeys uses m_commandMap.
void Configuration::ReloadCommands(int keyMap) {
  if (!m_commandList || !m_keysList) return;
  m_commandList->DeleteAllItems();
  m_keysList->DeleteAllItems();
  std::vector<wxString> sorted;
  for (const wxString& text : m_keyRecords) {
    KeyRecord r = KeysSplitRecord(text);
    NormalizeLabel(r.label);
    // The key stands for both keys: a reloaded map has no custom ones.
    const wxString key = GetKeyString(r.shortcutKey, keyMap);
    sorted.push_back(r.label + "|" + key + "|" + key + "|" + r.group);
  }
  ShowCommandRows(sorted);
  SelectFirstCommand();
}

void Configuration::OnResetColWidth(wxCommandEvent&) {
  twConfig::Instance()->resetColumnWidth_ = true;
  if (m_apply) m_apply->Enable();
}

// ---- Writing the changes ----

bool Configuration::SaveToXMLFile() {
  // Carries the marked records over into the file and returns false only when the writing fails.
  // With nothing to change the file is not written at all.
  const wxString path = GetCommandsXmlPath();
  xmlDocPtr doc = KeysReadDocument(path);
  xmlNodePtr root = nullptr;
  bool fresh = false;
  if (doc) {
    root = xmlDocGetRootElement(doc);
    if (!root) {
      xmlFreeDoc(doc);
      return true;
    }
  } else {
    // Without a readable document a new one is started, and then the unmarked records have to be
    // written too, since there is no older content to hold them.
    fresh = true;
    doc = xmlNewDoc(KeysX("1.0"));
    root = xmlNewNode(nullptr, KeysX("COMMANDS"));
    xmlDocSetRootElement(doc, root);
    xmlNewProp(root, KeysX("version"), KeysX(twAppHelpers::GetAppVersion().utf8_string().c_str()));
  }
  // Finds the first item with a name, and with a given shortcut text if there is one. A removal
  // needs both, because a command with several keys has several items of the same name.
  auto firstNamed = [&](const wxString& name, const wxString* shortcut) -> xmlNodePtr {
    for (xmlNodePtr node = root->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE || KeysAttribute(node, "Name") != name) continue;
      if (!shortcut || KeysAttribute(node, "ShortcutKey") == *shortcut) return node;
    }
    return nullptr;
  };
  bool modified = false;
  for (const wxString& text : m_keyRecords) {
    const KeyRecord r = KeysSplitRecord(text);
    // An existing file takes only the "ADD" records as new items; a new one takes everything but
    // the removed.
    if (r.kind == "ADD" || (fresh && r.kind != "REM")) {
      xmlNodePtr item = xmlNewNode(nullptr, KeysX("CommandItem"));
      const std::pair<const char*, const wxString*> attributes[] = {
          {"Label", &r.label},           {"Name", &r.name},   {"ShortcutKey", &r.shortcutKey},
          {"Description", &r.description}, {"Group", &r.group}};
      for (const auto& [name, value] : attributes) xmlNewProp(item, KeysX(name), KeysX(value->utf8_string().c_str()));
      xmlNewProp(item, KeysX("CustomLabel"), KeysX(""));
      // A new document has no white space of its own, so the formatted output can indent it. An
      // existing one has its layout continued by KeysAppendItem.
      if (fresh) xmlAddChild(root, item);
      else KeysAppendItem(root, item);
      modified = true;
    } else if (!fresh && r.kind == "UPD") {
      if (xmlNodePtr node = firstNamed(r.name, nullptr)) {
        xmlSetProp(node, KeysX("ShortcutKey"), KeysX(r.shortcutKey.utf8_string().c_str()));
        modified = true;
      }
    } else if (!fresh && r.kind == "REM") {
      // The shortcut must match the stored text exactly, which is why RemoveKey leaves the
      // record's shortcutKey unchanged.
      if (xmlNodePtr node = firstNamed(r.name, &r.shortcutKey)) {
        KeysRemoveItem(node);
        modified = true;
      }
    }
  }
  bool saved = true;
  if (modified) {
    xmlChar* out = nullptr;
    int size = 0;
    // With ASCII as the encoding, characters beyond it are written as numeric character
    // references, so no text is lost. The buffer belongs to the caller and is freed below.
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "ASCII", 1);
    saved = out && size > 0 && kor::WriteFileReplacing(path, std::string(reinterpret_cast<const char*>(out), size));
    if (out) xmlFree(out);
    // The marks are cleared only after a successful write; after a failure they stay, and a later
    // save tries the same changes again.
    if (saved) {
      m_commandsFileWritten = true;
      // What the file now holds is no change any more: a later save of this showing neither
      // adds these items again nor repeats the removals.
      for (auto it = m_keyRecords.begin(); it != m_keyRecords.end();) {
        KeyRecord r = KeysSplitRecord(*it);
        if (r.kind == "REM") {
          // erase returns the next element, so the loop must continue without advancing, or that
          // record would be passed over.
          it = m_keyRecords.erase(it);
          continue;
        }
        if (!r.kind.empty()) {
          r.kind.clear();
          *it = KeysJoinRecord(r);
        }
        ++it;
      }
    } else {
      twShowMessage(wxString::Format(_("The key assignments could not be saved in \"%s\"; the file was left as it "
                                       "was."),
                                     path),
                    _("TwinlensX Lite"));
    }
  }
  xmlFreeDoc(doc);
  return saved;
}

// The file is deleted at once, not on Apply. The records then come from the built-in table with an
// empty kind, and they reach the disk at the next save because SaveToXMLFile finds no document and
// writes a full new one.
void Configuration::RestoreDefaults() {
  const wxString path = GetCommandsXmlPath();
  if (wxFileExists(path)) wxRemoveFile(path);
  m_keyRecords.clear();
  LoadCommandsXML(true);
  LoadAllKeys();
  m_keysChanged = true;
  SelectFirstCommand();
}

// ---- Page events ----

void Configuration::OnKeyMapModeSelected(wxCommandEvent& event) {
  const int selection = m_keyMapChoice->GetSelection();
  // Choosing the same map again changes nothing and leaves Apply alone. A new choice stays in
  // m_keyMapMode until WriteKeyMappingSettings stores it, which is what lets a cancelled choice be
  // undone.
  if (selection != m_keyMapMode) {
    m_keyMapMode = selection;
    m_keysList->DeleteAllItems();
    LoadAllKeys();
    if (m_apply) m_apply->Enable();
  }
  event.Skip();
}

void Configuration::OnCommandListctrlSelected(wxListEvent& event) {
  OnSelectCmd();
  event.Skip();
}

void Configuration::OnKeysListctrlSelected(wxListEvent& event) {
  // Remove acts on the selected key, so it becomes available only now.
  m_removeButton->Enable();
  event.Skip();
}

// ---- Key capture ----

void Configuration::OnHKeyPress(wxKeyEvent& event) {
  // Rewrites the whole field at each key press, first the modifiers held and then the key. Holding
  // Ctrl shows "Ctrl + ", adding Shift "Ctrl + Shift + ", and pressing K "Ctrl + Shift + K". A
  // captured press is not skipped, so the field does not type the character as well.
  const int code = event.GetKeyCode();
  const bool anyModifier = event.GetModifiers() != wxMOD_NONE;
  // On this platform the Command and Control states are one: Control wins, as it does when
  // both keys are down.
  wxString modifiers;
  if (event.CmdDown() || code == WXK_COMMAND) modifiers = _("Cmd");
  if (event.RawControlDown() || code == WXK_RAW_CONTROL || code == WXK_CONTROL) modifiers = _("Ctrl");
  const wxString separator = _(" + ");
  if (event.AltDown() || code == WXK_ALT) {
    if (!modifiers.empty()) modifiers += separator;
    modifiers += _("Alt");
  }
  if (event.ShiftDown() || code == WXK_SHIFT) {
    if (!modifiers.empty()) modifiers += separator;
    modifiers += _("Shift");
  }
  if (!modifiers.empty()) modifiers += separator;
  m_newKeyText->SetValue(modifiers);

  const wxString name = KeysKeyName(code);
  // With the option checked, TAB is passed on for keyboard navigation and is not captured.
  if (m_tabMovesFocusCheck->GetValue() && name.Contains("TAB")) {
    event.Skip();
  } else {
    if (!anyModifier) {
      // Alone, these two keys empty the field; together with a modifier they are captured by name,
      // as in "Ctrl + BACKSPACE".
      if (code == WXK_BACK || code == WXK_DELETE) {
        m_newKeyText->Clear();
      } else {
        m_newKeyText->ChangeValue(name);
        // ChangeValue resets the modified flag, so it is set again by hand.
        m_newKeyText->MarkDirty();
      }
    } else if (!KeysIsModifierKey(code)) {
      m_newKeyText->ChangeValue(m_newKeyText->GetValue() + name);
      m_newKeyText->MarkDirty();
    }
    // CheckExistingKeys writes the label only when it finds a holder, so the previous one has to
    // be cleared first.
    m_currentAssignmentText->ChangeValue(wxString());
    ShowCurrentAssignment(m_newKeyText->GetValue(), 0);
  }
  if (!m_newKeyText->IsEmpty()) m_newKeyText->SetInsertionPointEnd();
}

void Configuration::OnHKeyUp(wxKeyEvent& event) {
  const wxString text = wxString(m_newKeyText->GetValue()).Trim(true).Trim(false);
  // A modifier released while the text still ends in a plus sign means that no key was added to
  // the chord, so the unfinished text is dropped.
  if (KeysIsModifierKey(event.GetKeyCode()) && text.EndsWith("+")) m_newKeyText->Clear();
  const wxString now = wxString(m_newKeyText->GetValue()).Trim(true).Trim(false);
  // Evaluated after the possible clearing above, so that an abandoned chord does not enable
  // Assign.
  m_assignButton->Enable(!now.empty());
  if (!m_newKeyText->IsEmpty()) m_newKeyText->SetInsertionPointEnd();
}

void Configuration::OnTwIdTabKeyClick(wxCommandEvent& event) {
  const long style = m_newKeyText->GetWindowStyleFlag();
  // With wxWANTS_CHARS the field receives TAB itself; without the style TAB moves the focus. That
  // is why checking the box removes it.
  m_newKeyText->SetWindowStyleFlag(event.IsChecked() ? style & ~wxWANTS_CHARS : style | wxWANTS_CHARS);
  event.Skip();
}

// ---- Holders, assignment and removal ----

bool Configuration::CheckExistingKeys(const wxString& key, wxString& record) {
  // Finds the first record, not marked as removed, that holds the key in the current map. On a
  // match it shows the label and hands the full record text back; otherwise it leaves both the
  // field and the argument untouched.
  for (const wxString& text : m_keyRecords) {
    const KeyRecord r = KeysSplitRecord(text);
    if (r.kind == "REM" || !KeysSameKey(GetKeyString(r.shortcutKey, m_keyMapMode), key)) continue;
    m_currentAssignmentText->ChangeValue(r.label);
    record = text;
    return true;
  }
  return false;
}

long Configuration::GetExistingKeyIndex(const wxString& record) {
  // The result is -1 both when there is no record and when its command has no row, as for the
  // internal commands that ShowCommandRows leaves out.
  if (record.empty() || !m_commandList) return -1;
  wxString label = KeysSplitRecord(record).label;
  NormalizeLabel(label);
  for (long row = 0; row < m_commandList->GetItemCount(); ++row)
    if (m_commandList->GetItemText(row) == label) return row;
  return -1;
}

// Marks the record that holds the key; the row serves only to redraw the command. The record stays
// in the list because SaveToXMLFile needs its name and shortcut to find the item in the file.
void Configuration::RemoveKey(const wxString& key, const long& row) {
  const int keyMap = m_keyMapChoice->GetSelection();
  for (wxString& text : m_keyRecords) {
    KeyRecord r = KeysSplitRecord(text);
    if (!KeysSameKey(GetKeyString(r.shortcutKey, keyMap), key)) continue;
    r.kind = m_keyRecords.size() > 1 ? "REM" : "";
    text = KeysJoinRecord(r);
    // Two empty keys give the row the normal weight.
    SetCommandsFont(wxString(), wxString(), row);
    return;
  }
}

// Gives the selected command a further key by copying its first record with the new shortcut and
// the kind "ADD". The original record stays, so existing keys are kept. Returns false when no row
// is selected or no record has its label.
bool Configuration::AddCommandToList(const wxString& key) {
  const long row = m_commandList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return false;
  const int keyMap = m_keyMapChoice->GetSelection();
  const wxString rowText = m_commandList->GetItemText(row);
  for (const wxString& text : m_keyRecords) {
    KeyRecord r = KeysSplitRecord(text);
    wxString label = r.label;
    NormalizeLabel(label);
    if (label != rowText) continue;
    r.shortcutKey = PrepareCustomShortcut(keyMap, wxString(), key, 0);
    r.kind = "ADD";
    // The loop runs over the container that this call changes, so it must end with the return
    // below and not go on to another element.
    m_keyRecords.push_front(KeysJoinRecord(r));
    SetCommandsFont(key, key, row);
    return true;
  }
  return false;
}

wxString Configuration::PrepareCustomShortcut(int keyMap, const wxString& shortcutList, const wxString& newKey,
                                              int keepEmpty) {
  // A map outside the range gives an empty result, since there is no field to put the key in.
  const bool inRange = keyMap >= 0 && keyMap < twKEYMAP_COUNT;
  if (shortcutList.empty()) {
    if (newKey.empty() || !inRange) return wxString();
    wxString fields[twKEYMAP_COUNT];
    // For map 2 and "Ctrl+K" the result is "::Ctrl+K::", with the fields of the other four maps
    // empty.
    fields[keyMap] = newKey;
    return fields[0] + ":" + fields[1] + ":" + fields[2] + ":" + fields[3] + ":" + fields[4];
  }
  const wxArrayString entries = wxSplit(shortcutList, ':', '\0');
  const bool fieldEmpty = m_newKeyText && KeysWithoutBlanks(m_newKeyText->GetValue()).empty();
  // When keepEmpty is 0 and the capture field is blank, the map's entry is cleared; otherwise it
  // becomes newKey.
  const wxString entry = keepEmpty == 0 && fieldEmpty ? wxString() : newKey;
  wxString result;
  for (size_t group = 0; group < entries.size(); group += twKEYMAP_COUNT) {
    if (!inRange) continue;
    wxString fields[twKEYMAP_COUNT];
    // Fields missing from a short group stay empty, so the rebuilt text has five fields. For
    // example, "a:b:c:d:e" with map 1 and "x" becomes "a:x:c:d:e".
    for (size_t i = 0; i < twKEYMAP_COUNT && group + i < entries.size(); ++i) fields[i] = entries[group + i];
    fields[keyMap] = entry;
    result = fields[0] + ":" + fields[1] + ":" + fields[2] + ":" + fields[3] + ":" + fields[4];
  }
  return result;
}

// Assigns the captured key to the selected command, after asking when another row holds it. The
// changes stay in m_keyRecords until SaveToXMLFile writes them.
void Configuration::OnTwIdButtonAssignClick(wxCommandEvent& event) {
  const long row = m_commandList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return;
  const wxString key = KeysWithoutBlanks(m_newKeyText->GetValue());
  wxString record;
  CheckExistingKeys(key, record);
  const long holder = GetExistingKeyIndex(record);
  // The selected command already has this key, so there is nothing to add.
  if (holder == row) return;
  if (holder != -1) {
    if (wxMessageBox(_("Do you want to add this and delete the existing assignment?"),
                     _("Key assignment already exists"), wxYES_NO, nullptr) != wxYES)
      return;
    // The old holder must be marked before the new record is added: RemoveKey takes the first
    // record with the key, and AddCommandToList puts the new one at the front, where it would be
    // found instead.
    RemoveKey(key, holder);
  }
  if (AddCommandToList(key)) m_keysChanged = true;
  // Fills the key list again from the records, so the new key appears in it.
  OnSelectCmd();
  if (m_apply) m_apply->Enable();
  m_newKeyText->Clear();
  m_assignButton->Disable();
  event.Skip();
}

void Configuration::OnTwIdButtonRemoveClick(wxCommandEvent& event) {
  const long row = m_commandList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  const long keyRow = m_keysList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  // Both a command and one of its keys have to be selected, as the key text comes from one list
  // and the row to redraw from the other.
  if (row < 0 || keyRow < 0) return;
  RemoveKey(KeysWithoutBlanks(m_keysList->GetItemText(keyRow)), row);
  // The row is taken out directly, which leaves the other keys and the description in place
  // without a reload.
  m_keysList->DeleteItem(keyRow);
  m_keysChanged = true;
  m_removeButton->Disable();
  if (m_apply) m_apply->Enable();
  event.Skip();
}

void Configuration::OnTwIdButtonDefaultClick(wxCommandEvent& event) {
  const wxString message =
      _("This will reset the keyboard configuration.") + "\n" + _("All keyboard configurations will be lost-continue?");
  if (wxMessageBox(message, _("Restore Keyboard configuration"), wxYES_NO, nullptr) == wxYES) {
    // The map has to be set before RestoreDefaults, because LoadAllKeys lists the keys of
    // m_keyMapMode.
    m_keyMapMode = m_keyMapChoice->GetSelection();
    m_removeButton->Disable();
    m_newKeyText->Enable();
    RestoreDefaults();
    if (m_apply) m_apply->Enable();
  }
  event.Skip();
}
