// The main window's menu bar: the command tables, commands.xml (custom labels and the
// accelerators), MenuConfig.xml (the menus), the menu indexes, the items that come and go with
// the active session's compare mode, and the coded Toolbars and Themes submenus.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "AuiManager.h"
#include "CTextModes.h"
#include "CommandObject.h"
#include "ThemeLibrary.h"
#include "ToolbarManager.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMenuIndexes.h"
#include "twMergeMenu.h"
#include "twSessionDetails.h"
#include "twStartupFiles.h"
#include "twxCommandsXMLWriter.h"
#include "utils.h"

namespace {

// Both ends are inclusive, which leaves room for 21 themes (30287 to 30307); AddThemesToMenuBar
// lists no more than that.
constexpr int kThemeFirstId = 30287;
constexpr int kThemeLastId = 30307;
// The toolbar at position n in the manager's name list gets this id plus n, so the third name is
// 30792.
constexpr int kToolbarFirstId = 30790;

// Owns the parsed tree for one scope. Nodes taken from doc, the root included, are valid only
// while this object lives, and doc is null when the file could not be read or parsed. Copying is
// deleted because two owners would free the same tree twice.
struct MenuXmlDocument {
  explicit MenuXmlDocument(const wxString& path) {
    const std::string file = path.utf8_string();
    doc = xmlReadFile(file.c_str(), nullptr, kTwXmlReadOptions);
  }
  ~MenuXmlDocument() {
    if (doc) xmlFreeDoc(doc);
  }
  MenuXmlDocument(const MenuXmlDocument&) = delete;
  MenuXmlDocument& operator=(const MenuXmlDocument&) = delete;
  xmlDocPtr doc = nullptr;
};

wxString MenuXmlAttribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return wxString();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool IsMenuElement(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The element siblings from node on (text and comment nodes are passed over).
template <typename F>
void ForEachMenuElement(xmlNodePtr node, F f) {
  // The next sibling is read after f returns, so f must not unlink or free the node it is given.
  for (; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE) f(node);
}

int MenuKeyMapMode() { return ResolveKeyMapMode(twConfig::Instance()->keyMapMode_); }

}  // namespace

// ---- Command tables and commands.xml ----

void TwinlensXFrame::InitToolbarAndMenuCommandTables() {
  const Commands* row = GetCommandIdLookupTable();
  if (!row) return;
  m_ToolbarCommands.clear();
  m_MenuCommands.clear();
  for (; row->idName; ++row) {
    const wxString text = CommandObjectToString(CommandObjectFromRow(*row));
    m_ToolbarCommands[row->idName] = text;
    m_MenuCommands[row->idName] = text;
  }
}

// Lays the file's entries over the command maps. InitToolbarAndMenuCommandTables has to run first:
// apply ignores a name the two maps do not both hold, so with empty maps each entry would be
// dropped.
void TwinlensXFrame::LoadCommandsXML() {
  if (!GetCommandIdLookupTable()) return;
  const int keyMap = MenuKeyMapMode();
  m_AccelList.clear();
  auto apply = [&](const wxString& name, const wxString& customLabel, const wxString& shortcutKey) {
    const auto menu = m_MenuCommands.find(name);
    if (menu == m_MenuCommands.end() || !m_ToolbarCommands.count(name)) return;
    CommandObject record = StringToCommandObject(menu->second);
    // Assigned even when empty, so an entry without a custom label clears the one in the record.
    record.customLabel = customLabel;
    const wxString text = CommandObjectToString(record);
    menu->second = text;
    m_ToolbarCommands[name] = text;
    AddShortCutToAccelList(keyMap, m_AccelList, shortcutKey, std::atoi(record.id.utf8_string().c_str()));
  };
  const wxString path = GetCommandsXmlPath();
  // A file this process has just written from the table is not parsed back: what it holds is kept.
  if (const std::vector<twCommandsXmlEntry>* written = twxCommandsXMLWriter::WrittenEntries(path)) {
    for (const twCommandsXmlEntry& e : *written) apply(e.name, e.customLabel, e.shortcutKey);
  } else {
    MenuXmlDocument xml(path);
    xmlNodePtr root = xml.doc ? xmlDocGetRootElement(xml.doc) : nullptr;
    if (!root) return;  // the accelerators in force stay
    ForEachMenuElement(root->children, [&](xmlNodePtr node) {
      apply(MenuXmlAttribute(node, "Name"), MenuXmlAttribute(node, "CustomLabel"),
            MenuXmlAttribute(node, "ShortcutKey"));
    });
  }
  TWxSetAccelTable(m_AccelList);
}

wxString TwinlensXFrame::GetKeyString(const wxString& text) const { return ::GetKeyString(text, MenuKeyMapMode()); }

void TwinlensXFrame::TWxSetAccelTable(std::list<twAccelEntry>& list) {
  // An empty list leaves the installed accelerators alone. LoadCommandsXML counts on this: it
  // clears m_AccelList before it parses, and after a failed parse TWxUpdateAppMenuBar passes that
  // empty list here.
  if (list.empty()) return;
  std::vector<wxAcceleratorEntry> entries;
  entries.reserve(list.size());
  for (const twAccelEntry& e : list) entries.emplace_back(e.flags, e.keyCode, e.id);
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// ---- MenuConfig.xml ----

unsigned char TwinlensXFrame::CreateMenuBar() {
  // With a filled command map the bar is built anew; otherwise the menus are appended to the bar
  // the frame already has. DropMergeMenu has to come before the swap, because m_pMergeMenu may
  // point to a menu on the old bar.
  if (!m_MenuCommands.empty()) {
    // The frame's own menu bar is replaced (the toolkit deletes the one it held).
    DropMergeMenu();
    SetMenuBar(new wxMenuBar);
  }
  wxMenuBar* bar = GetMenuBar();
  MenuXmlDocument xml(GetMenuConfigXmlPath());
  xmlNodePtr root = xml.doc ? xmlDocGetRootElement(xml.doc) : nullptr;
  // 1 means that no document root was found, from a missing file or a failed parse. A document
  // without a MenuBar element returns 0, as success does, but adds no menus.
  if (!root) return 1;
  xmlNodePtr menuBar = nullptr;
  ForEachMenuElement(root->children, [&](xmlNodePtr node) {
    if (!menuBar && IsMenuElement(node, "MenuBar")) menuBar = node;
  });
  if (!menuBar || !bar) return 0;
  ForEachMenuElement(menuBar->children, [&](xmlNodePtr node) {
    if (!IsMenuElement(node, "Menu")) return;
    auto* menu = new wxMenu(0);
    AddMenu(node->children, menu);
    bar->Append(menu, wxGetTranslation(MenuXmlAttribute(node, "Label")));
  });
  // Needs the finished menus, because it searches the whole bar by id.
  CacheMenuItems();
  return 0;
}

// Turns one level of the XML into items in document order and calls itself for nested Menu
// elements. Elements with another name are skipped.
void TwinlensXFrame::AddMenu(_xmlNode* first, wxMenu* menu) {
  const int keyMap = MenuKeyMapMode();
  ForEachMenuElement(first, [&](xmlNodePtr node) {
    if (IsMenuElement(node, "Menu")) {
      auto* sub = new wxMenu(0);
      if (node->children) AddMenu(node->children, sub);
      // wxID_ANY makes the toolkit generate the id, which is why the session passes look for
      // submenus by their translated label.
      menu->Append(wxID_ANY, wxGetTranslation(MenuXmlAttribute(node, "Label")), sub);
    } else if (IsMenuElement(node, "CommandItem")) {
      const auto it = m_MenuCommands.find(MenuXmlAttribute(node, "IDName"));
      // A command the table does not know, or one with no label, is left out of the menu without
      // an error.
      if (it == m_MenuCommands.end()) return;
      const CommandObject record = StringToCommandObject(it->second);
      if (record.label.empty()) return;
      bool none = false;
      const wxString key = MenuKeyText(record.shortcutKey, record.customShortcut, keyMap, none);
      const wxString text = MenuItemText(wxGetTranslation(record.label),
                                         record.customLabel.empty() ? wxString() : wxGetTranslation(record.customLabel),
                                         key, none);
      wxItemKind kind = wxITEM_NORMAL;
      if (record.style == "Radio") kind = wxITEM_RADIO;
      if (record.style == "Check") kind = wxITEM_CHECK;
      menu->Append(new wxMenuItem(menu, std::atoi(record.id.utf8_string().c_str()), text, record.description, kind));
    } else if (IsMenuElement(node, "Separator")) {
      menu->AppendSeparator();
    }
  });
}

// Rebuilds the label list that GetMenuIndex searches, from the raw text of the menu file and not
// from its parsed tree. The list is cleared first, so an unreadable file leaves it empty.
void TwinlensXFrame::FillMenuIndexes(std::vector<wxString>& indexes) {
  indexes.clear();
  const std::string path = GetMenuConfigXmlPath().utf8_string();
  std::ifstream in(path, std::ios::binary);
  if (!in) in.open(path, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  indexes = twMenuIndexesFromText(text, _("Separator"));
}

// Searches the list taken from the menu file, not the bar, so a menu that is off the bar can still
// be given a position.
int TwinlensXFrame::GetMenuIndex(const wxString& label) const {
  return twMenuIndexOf(m_MenuIndexes, label, [](const wxString& t) { return wxGetTranslation(t); });
}

// ---- Tear-down and rebuild ----

void TwinlensXFrame::DeleteMenus(wxMenu* menu) {
  // Empties the menu but leaves the menu object itself to the caller: DeleteMenubars deletes it
  // afterwards, AddToolbarMenu fills it again.
  if (!menu) return;
  const wxMenuItemList items = menu->GetMenuItems();  // a copy: the menu changes below
  for (wxMenuItem* item : items) {
    menu->Remove(item);
    // The submenu is emptied before its item is deleted, since deleting the item also deletes the
    // submenu, and slots pointing to items inside it must be cleared first.
    if (wxMenu* sub = item->GetSubMenu()) DeleteMenus(sub);
    for (wxMenuItem*& slot : m_MenuSlots)
      if (slot == item) slot = nullptr;
    delete item;
  }
}

// With alsoCachedItems false, items that were taken off their menus survive in m_MenuSlots; with
// true they are deleted as well and each slot ends up null.
void TwinlensXFrame::DeleteMenubars(bool alsoCachedItems) {
  DropMergeMenu();
  if (wxMenuBar* bar = GetMenuBar()) {
    for (size_t n = bar->GetMenuCount(); n > 0; --n) {
      wxMenu* menu = bar->Remove(0);
      DeleteMenus(menu);
      delete menu;
    }
  }
  if (!alsoCachedItems) return;
  for (wxMenuItem*& slot : m_MenuSlots) {
    // An item still in a menu went with it above; only those taken off remain here.
    if (slot && !slot->GetMenu()) delete slot;
    slot = nullptr;
  }
}

// Rebuilds the bar from the tables and files. The order matters: the maps feed LoadCommandsXML and
// CreateMenuBar, and the menu indexes must be filled before TWxUpdateAppMenuBar, whose Merge pass
// asks GetMenuIndex for a position.
void TwinlensXFrame::ResetMenuBar() {
  // The cached items belong to the menus about to go.
  for (wxMenuItem*& slot : m_MenuSlots) {
    // An item with a menu is deleted along with that menu; a detached one is owned by its slot
    // alone. This has to be done while the old menus still exist, because GetMenu reads the item.
    if (slot && !slot->GetMenu()) delete slot;
    slot = nullptr;
  }
  m_MenuCommands.clear();
  m_ToolbarCommands.clear();
  InitToolbarAndMenuCommandTables();
  LoadCommandsXML();
  CreateMenuBar();
  FillMenuIndexes(m_MenuIndexes);
  TWxUpdateAppMenuBar();
  if (wxMenuBar* bar = GetMenuBar()) bar->Refresh();
}

// ---- Items that follow the active session ----

void TwinlensXFrame::CacheMenuItems() {
  // The position in this list is the slot index, so its order must agree with the MenuSlot values
  // used by LoadFileMenu and LoadOptionsMenu. The other slots are first filled by DetachToSlot.
  static const int kIds[] = {ID_FILE_PREVIEW_FIRST, ID_FILE_PREVIEW_SECOND, ID_FILE_PREVIEW_THIRD,
                             ID_FILE_PRINT_FIRST,   ID_FILE_PRINT_SECOND,   ID_FILE_PRINT_THIRD,
                             ID_OPTIONS_COMPARE_COLUMN_RANGES, ID_OPTIONS_IGNORE_COLUMN_RANGES};
  wxMenuBar* bar = GetMenuBar();
  for (size_t i = 0; i < std::size(kIds); ++i) m_MenuSlots[i] = bar ? bar->FindItem(kIds[i]) : nullptr;
}

bool TwinlensXFrame::InMenuBar(int id) const {
  wxMenuBar* bar = GetMenuBar();
  return bar && bar->FindItem(id) != nullptr;
}

// Moves an item from its menu to a slot, which then owns it. A null item is ignored, so a repeated
// pass does not overwrite a slot with nothing.
void TwinlensXFrame::DetachToSlot(wxMenu* menu, wxMenuItem* item, MenuSlot slot) {
  if (!menu || !item || item->GetMenu() != menu) return;  // only a direct item of the menu
  m_MenuSlots[slot] = menu->Remove(item);
}

// Arranges the per-side print and preview items for the active session. Modes 3 to 6 get them in a
// fixed order after the Print Result item, sessions in the DS modes lose them, and other sessions
// leave the menu as it is.
void TwinlensXFrame::LoadFileMenu() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("File")) : wxNOT_FOUND;
  if (at == wxNOT_FOUND) return;
  wxMenu* file = bar->GetMenu(static_cast<size_t>(at));
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return;
  const int mode = tab->GetCompareMode();
  struct Item {
    MenuSlot slot;
    int id;
  };
  if (mode >= 3 && mode <= 6) {
    // The items come off before the position is looked up, so that those already there cannot
    // shift the insertion point.
    for (Item i : {Item{kSlotPrintFirst, ID_FILE_PRINT_FIRST}, Item{kSlotPrintSecond, ID_FILE_PRINT_SECOND},
                   Item{kSlotPreviewFirst, ID_FILE_PREVIEW_FIRST}, Item{kSlotPreviewSecond, ID_FILE_PREVIEW_SECOND},
                   Item{kSlotPrintThird, ID_FILE_PRINT_THIRD}, Item{kSlotPreviewThird, ID_FILE_PREVIEW_THIRD}})
      if (m_MenuSlots[i.slot] && InMenuBar(i.id)) DetachToSlot(file, bar->FindItem(i.id), i.slot);
    // IndexOf counts only direct items of the File menu. Without Print Result among them there is
    // no anchor, and the detached items wait in their slots.
    const int p = file->GetMenuItems().IndexOf(file->FindItem(ID_FILE_PRINT_RESULT));
    if (p == wxNOT_FOUND) return;
    // With Print Result at index 7 and mode 3, the two previews go to 8 and 9 and the two prints
    // to 10 and 11. In mode 4 the previews take 8 to 10 and the prints 11 to 13.
    size_t pos = static_cast<size_t>(p) + 1;
    for (Item i : {Item{kSlotPreviewFirst, ID_FILE_PREVIEW_FIRST}, Item{kSlotPreviewSecond, ID_FILE_PREVIEW_SECOND},
                   Item{kSlotPreviewThird, ID_FILE_PREVIEW_THIRD}, Item{kSlotPrintFirst, ID_FILE_PRINT_FIRST},
                   Item{kSlotPrintSecond, ID_FILE_PRINT_SECOND}, Item{kSlotPrintThird, ID_FILE_PRINT_THIRD}}) {
      if ((i.slot == kSlotPreviewThird || i.slot == kSlotPrintThird) && mode != 4) continue;
      // An item nested in a submenu was refused by DetachToSlot and is still on the bar; inserting
      // it as well would put it in two menus.
      if (!m_MenuSlots[i.slot] || InMenuBar(i.id)) continue;
      m_MenuSlots[i.slot] = file->Insert(std::min(pos, file->GetMenuItemCount()), m_MenuSlots[i.slot]);
      ++pos;
    }
  } else if (tab->IsDSModes()) {
    // Detached items are kept in their slots and not destroyed, so that a later session in modes 3
    // to 6 can bring them back.
    for (Item i : {Item{kSlotPreviewFirst, ID_FILE_PREVIEW_FIRST}, Item{kSlotPreviewSecond, ID_FILE_PREVIEW_SECOND},
                   Item{kSlotPreviewThird, ID_FILE_PREVIEW_THIRD}, Item{kSlotPrintFirst, ID_FILE_PRINT_FIRST},
                   Item{kSlotPrintSecond, ID_FILE_PRINT_SECOND}, Item{kSlotPrintThird, ID_FILE_PRINT_THIRD}})
      if (InMenuBar(i.id)) DetachToSlot(file, bar->FindItem(i.id), i.slot);
  }
}

void TwinlensXFrame::LoadOptionsMenu() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("&Options")) : wxNOT_FOUND;
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (at == wxNOT_FOUND || !tab) return;
  const int mode = tab->GetCompareMode();
  if (mode == 3 || mode == 4) return;
  if (!tab->IsDSModes() && mode != 5 && mode != 6) return;
  wxMenu* options = bar->GetMenu(static_cast<size_t>(at));
  if (InMenuBar(ID_OPTIONS_COMPARE_COLUMN_RANGES))
    DetachToSlot(options, bar->FindItem(ID_OPTIONS_COMPARE_COLUMN_RANGES), kSlotCompareColumns);
  if (InMenuBar(ID_OPTIONS_IGNORE_COLUMN_RANGES))
    DetachToSlot(options, bar->FindItem(ID_OPTIONS_IGNORE_COLUMN_RANGES), kSlotIgnoreColumns);
}

// Rearranges the ignore and filter submenus of the Options menu, and the separators around them,
// to suit the mode. Slots also keep pointing to items that have been put back, so a null find
// result, not the slot, tells that an item is off the menu.
void TwinlensXFrame::LoadOptionsBinaryMenu() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("&Options")) : wxNOT_FOUND;
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (at == wxNOT_FOUND || !tab) return;
  wxMenu* options = bar->GetMenu(static_cast<size_t>(at));
  const int mode = tab->GetCompareMode();
  auto find = [&](const wxString& label) -> wxMenuItem* {
    const int id = options->FindItem(wxGetTranslation(label));
    return id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
  };
  auto deleteFirstSeparator = [](wxMenu* menu) {
    if (wxMenuItem* sep = menu->FindItem(wxID_SEPARATOR)) menu->Destroy(sep);
  };
  auto insertAt = [](wxMenu* menu, size_t pos, wxMenuItem* item) {
    return menu->Insert(std::min(pos, menu->GetMenuItemCount()), item);
  };
  auto separatorAt = [](wxMenu* menu, size_t pos) {
    menu->InsertSeparator(std::min(pos, menu->GetMenuItemCount()));
  };
  wxMenuItem* fi = find("F&ile Ignore Options");
  wxMenuItem* ff = find("Folder Mode Filters");
  wxMenuItem* fo = find("F&older Ignore Options");
  if (mode == 5 || mode == 6) {
    DetachToSlot(options, fi, kSlotFileIgnore);
    DetachToSlot(options, ff, kSlotFolderFilters);
    DetachToSlot(options, fo, kSlotFolderIgnore);
    // Up to two old separators go before one is added, so repeated passes do not pile them up.
    deleteFirstSeparator(options);
    deleteFirstSeparator(options);
    separatorAt(options, 3);
  } else if (mode == 3 || mode == 4) {
    DetachToSlot(options, ff, kSlotFolderFilters);
    DetachToSlot(options, fo, kSlotFolderIgnore);
    deleteFirstSeparator(options);
    deleteFirstSeparator(options);
    // A file ignore submenu taken off earlier goes back to index 6, with separators at 5 and 7.
    separatorAt(options, 5);
    if (!fi && m_MenuSlots[kSlotFileIgnore])
      m_MenuSlots[kSlotFileIgnore] = insertAt(options, 6, m_MenuSlots[kSlotFileIgnore]);
    separatorAt(options, 7);
  } else if (tab->IsDSModes() && m_MenuSlots[kSlotFolderFilters]) {
    // Reached only after the folder filters have been detached once; until then this pass leaves
    // the menu alone in a DS session.
    deleteFirstSeparator(options);
    wxMenuItem* filters = ff ? ff : m_MenuSlots[kSlotFolderFilters];
    wxMenu* sub = filters->GetSubMenu();
    if (!sub) return;
    deleteFirstSeparator(sub);
    deleteFirstSeparator(options);
    // Coming from a binary session, where all three submenus are off, this gives a separator at 3,
    // filters at 4, file ignore at 5, folder ignore at 6 and a closing separator at 7.
    separatorAt(options, 3);
    if (!ff) m_MenuSlots[kSlotFolderFilters] = insertAt(options, 4, m_MenuSlots[kSlotFolderFilters]);
    separatorAt(sub, 8);
    if (!fi && m_MenuSlots[kSlotFileIgnore])
      m_MenuSlots[kSlotFileIgnore] = insertAt(options, 5, m_MenuSlots[kSlotFileIgnore]);
    if (!fo && m_MenuSlots[kSlotFolderIgnore])
      m_MenuSlots[kSlotFolderIgnore] = insertAt(options, 6, m_MenuSlots[kSlotFolderIgnore]);
    separatorAt(options, 7);
  }
}

void TwinlensXFrame::LoadFolderSyncSessionMenu() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("&Session")) : wxNOT_FOUND;
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (at == wxNOT_FOUND || !tab) return;
  wxMenu* session = bar->GetMenu(static_cast<size_t>(at));
  const int id = session->FindItem(_("Sync Folders..."));
  // Once the item is off the menu the lookup gives null, which DetachToSlot ignores, so the slot
  // keeps the item.
  wxMenuItem* sync = id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
  // Only a 3-way folder session synchronises folders; no session of this program is one.
  if (tab->GetCompareMode() != 2) DetachToSlot(session, sync, kSlotSyncFolders);
}

void TwinlensXFrame::EnableOptionMenuItems(int mode, bool hasSession) {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("Options")) : wxNOT_FOUND;
  if (at == wxNOT_FOUND) return;
  wxMenu* options = bar->GetMenu(static_cast<size_t>(at));
  int state[3];  // filters, file ignore, folder ignore: 1 on, 0 off, -1 unchanged
  if (!hasSession || mode == 5 || mode == 6) {
    state[0] = state[1] = state[2] = 0;
  } else if (mode == 3 || mode == 4) {
    state[0] = 0, state[1] = 1, state[2] = 0;
  } else if (mode == 1 || mode == 2 || mode == 7) {
    state[0] = 1, state[1] = 0, state[2] = 1;
  } else {
    return;
  }
  const char* labels[3] = {"Folder Mode Filters", "F&ile Ignore Options", "F&older Ignore Options"};
  for (int i = 0; i < 3; ++i) {
    const int id = options->FindItem(wxGetTranslation(labels[i]));
    // A submenu detached by LoadOptionsBinaryMenu is not found and is skipped.
    if (id != wxNOT_FOUND) options->Enable(id, state[i] == 1);
  }
}

bool TwinlensXFrame::OnUpdateFilePrintPreview() const {
  twMDIChildFrame* tab = GetActiveSessionTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  // d is null whenever there is no tab, so the second test is reached only with a tab.
  if (!d || tab->IsClosingSession()) return false;
  const int mode = tab->GetCompareMode();
  return (mode == 3 || mode == 5) && d->m_bPath1Given && d->m_bPath2Given;
}

// ---- The View menu's Toolbars and Themes submenus ----

void TwinlensXFrame::LoadViewMenu() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("&View")) : wxNOT_FOUND;
  if (at == wxNOT_FOUND || !bar->GetMenu(static_cast<size_t>(at))) return;
  wxMenu* view = bar->GetMenu(static_cast<size_t>(at));
  const int toolbarsId = view->FindItem(_("&Toolbars"));
  if (toolbarsId == wxNOT_FOUND) return;
  wxArrayString names;
  if (m_pToolbarManager) m_pToolbarManager->GetToolbarNames(names);
  // With no toolbars the submenu is greyed and the function ends, so the themes are not refreshed
  // either.
  if (names.empty()) {
    bar->Enable(toolbarsId, false);
    return;
  }
  bar->Enable(toolbarsId, true);
  wxMenu* holder = nullptr;
  wxMenuItem* toolbars = bar->FindItem(toolbarsId, &holder);
  if (!toolbars || !toolbars->GetSubMenu()) return;
  AddToolbarMenu(toolbars->GetSubMenu());
  AddThemesToMenuBar();
  twMDIChildFrame* tab = GetActiveSessionTab();
  const int browser = holder ? holder->FindItem(_("Toggle Browser View")) : wxNOT_FOUND;
  if (browser == wxNOT_FOUND || !tab) return;
  holder->Enable(browser, !tab->IsDSModes() && !tab->IsBSModes());
  const int web = holder->FindItem(_("Open File in Web Browser"));
  if (web == wxNOT_FOUND) return;
  holder->Enable(web, !tab->IsDSModes());
}

void TwinlensXFrame::AddToolbarMenu(wxMenu* menu) {
  if (!menu || !m_pToolbarManager) return;
  // Filled from scratch on each pass, since the ids follow the order of the names and that order
  // may have changed.
  DeleteMenus(menu);
  wxArrayString names;
  m_pToolbarManager->GetToolbarNames(names);
  for (size_t n = 0; n < names.size(); ++n) {
    wxMenuItem* item = menu->AppendCheckItem(kToolbarFirstId + static_cast<int>(n), names[n], wxString());
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(names[n]);
    if (pane.IsOk() && pane.window) item->Check(pane.IsShown());
  }
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_VIEW_TOOLBAR_SMALL_SIZE, _("Small Icons"));
  menu->AppendCheckItem(ID_VIEW_TOOLBAR_LARGE_SIZE, _("Large Icons"));
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_VIEW_TBB_ICON_TEXT, _("Icons and Text"));
  menu->AppendCheckItem(ID_VIEW_TBB_ICON_ONLY, _("Icons only"));
  menu->AppendCheckItem(ID_VIEW_TBB_TEXT_ONLY, _("Text only"));
  // These are check items, not radio items, so the pair is kept exclusive by hand: display mode 1
  // checks large, another value checks small.
  const bool large = m_pToolbarManager->GetDisplayMode() == 1;
  menu->Check(ID_VIEW_TOOLBAR_LARGE_SIZE, large);
  menu->Check(ID_VIEW_TOOLBAR_SMALL_SIZE, !large);
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_VIEW_TOOLBAR_SHOWALLTOOLBARS, _("Show All"));
}

void TwinlensXFrame::AddThemesToMenuBar() {
  wxMenuBar* bar = GetMenuBar();
  const int at = bar ? bar->FindMenu(_("&View")) : wxNOT_FOUND;
  if (at == wxNOT_FOUND || !bar->GetMenu(static_cast<size_t>(at))) return;
  const int themesId = bar->GetMenu(static_cast<size_t>(at))->FindItem(_("Themes"));
  if (themesId == wxNOT_FOUND) return;
  wxMenu* holder = nullptr;
  wxMenuItem* themes = bar->FindItem(themesId, &holder);
  wxMenu* sub = themes && holder ? themes->GetSubMenu() : nullptr;
  if (!sub) return;
  // Only entries in the theme id range are replaced; anything else in the submenu stays ahead of
  // the new ones.
  for (int id = kThemeFirstId; id <= kThemeLastId; ++id)
    while (wxMenuItem* item = sub->FindChildItem(id)) sub->Destroy(item);
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  if (!library) return;
  int id = kThemeFirstId;
  // The id bound stops the list at 21 entries: of 25 themes the last four are not shown.
  for (auto it = library->begin(); it != library->end() && id <= kThemeLastId; ++it, ++id)
    sub->AppendCheckItem(id, wxString::FromUTF8((*it)->name_), wxString());
}

// ---- Check marks of the mode and view items, and the pass over all of it ----

void TwinlensXFrame::UpdateCompareModePage(const int& mode) {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  // Relies on the mode ids being consecutive between these two ends.
  for (int id = ID_MODE_TEXT_MODE; id <= ID_MODE_FOLDER_THREE_WAY; ++id)
    if (wxMenuItem* item = bar->FindItem(id); item && item->IsCheckable()) item->Check(false);
  // Indexed by mode, and a key to the mode numbers tested in the other passes: 1 and 7 are folder,
  // 2 is folder three-way, 3 and 4 are text with two and three sides, 5 and 6 are binary. Entry 0
  // is a filler.
  static const int kItemOfMode[] = {0, ID_MODE_FOLDER, ID_MODE_FOLDER_THREE_WAY, ID_MODE_TEXT_MODE,
                                    ID_MODE_TEXT_MODE_THREE_WAY, ID_MODE_BINARY_FAST, ID_MODE_BINARY_SMART,
                                    ID_MODE_FOLDER};
  if (mode < 1 || mode > 7) return;
  if (wxMenuItem* item = bar->FindItem(kItemOfMode[mode]); item && item->IsCheckable()) item->Check(true);
  TWxUpdateAppMenuBar();
}

// Brings the whole bar in line with the active session. LoadOptionsBinaryMenu must come before
// EnableOptionMenuItems, so that submenus it puts back also get their enabled state. Without an
// active session the mode passes return early, and just the View submenus and the accelerators are
// renewed.
void TwinlensXFrame::TWxUpdateAppMenuBar() {
  LoadMergeMenu();
  LoadOptionsMenu();
  LoadFileMenu();
  LoadViewMenu();
  LoadOptionsBinaryMenu();
  LoadFolderSyncSessionMenu();
  if (twMDIChildFrame* tab = GetActiveSessionTab()) EnableOptionMenuItems(tab->GetCompareMode(), true);
  TWxSetAccelTable(m_AccelList);
}

// Must run before the bar's menus are deleted: afterwards IsAttached would read a freed menu, and
// m_pMergeMenu would be left dangling.
void TwinlensXFrame::DropMergeMenu() {
  // One kept off the bar is deleted here; one on the bar goes with the bar's menus.
  if (m_pMergeMenu && !m_pMergeMenu->IsAttached()) delete m_pMergeMenu;
  m_pMergeMenu = nullptr;
}

void TwinlensXFrame::LoadMergeMenu() {
  twMDIChildFrame* tab = GetActiveSessionTab();
  wxMenuBar* bar = GetMenuBar();
  if (!tab || !bar) return;
  const CTextModes* text = tab->IsTSModes(0) ? CTextModes::Of(tab) : nullptr;
  twLoadMergeMenu(*bar, m_pMergeMenu, tab->GetCompareMode(), text ? text->GetActiveFrame() : 0,
                  [this](const wxString& title) { return GetMenuIndex(title); });
}

bool TwinlensXFrame::AllToolbarsShown() const {
  if (!m_pToolbarManager) return false;
  wxArrayString names;
  m_pToolbarManager->GetToolbarNames(names);
  if (names.empty()) return false;
  for (const wxString& name : names) {
    // A toolbar without a pane or window does not count as hidden.
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
    if (pane.IsOk() && pane.window && !pane.IsShown()) return false;
  }
  return true;
}
