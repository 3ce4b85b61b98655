// The main window's menu bar, built from the menu-bar model with every command's current key.
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "EncodingsMenu.h"
#include "MenuShow.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmfunc.h"
#include "qmConfig.h"
#include "qmLangSyntax.h"
#include "qmMainEventList.h"

namespace {

// The id range of the theme entries, one per theme of the library.
constexpr int kMenuThemeFirst = ID_VIEW_THEMES_LAYOUT_THEME_FIRST;  // 32000
constexpr int kMenuThemeLast = ID_VIEW_THEMES_LAYOUT_THEME_LAST;    // 32024
constexpr int kMenuItemMargin = 24;

// What an item shows: its label with its command's key (a chord written out in the text).
wxString ShownItemLabel(int id, const wxString& label, const qmMenuKeyTexts& keys) {
  if (id == wxID_PREFERENCES) return qmLabelWithKey(label, "Ctrl+,");
  // The toolkit's menus take one key as an accelerator: a chord written after the tab would be
  // dropped or read as its last key alone. The item names both keys in its text instead.
  if (keys.IsChord(id)) return label.BeforeFirst('\t') + " (" + keys.Text(id) + ")";
  return qmLabelWithKey(label, keys.Text(id));
}

wxChar ItemKind(const MenuStruct& node) { return node.kind == 'R' || node.kind == 'C' ? node.kind : wxChar('M'); }

// A submenu may wait for the menu holding it to open when nothing reaches its items before: no
// generated list or theme entries (their owners fill or look them up at once), no clipboard item
// (checked by the clipboard commands), no item under one of the toolkit's standard ids (text
// fields take those), and no key that only the item's own text carries (the toolkit takes such a
// key from the item, so the item must be there for the key to work).
bool CanFillOnOpen(const MenuStructList& nodes) {
  for (const MenuStruct& node : nodes) {
    const int id = wxStrToId(node.name);
    if (qmMenuPlaceholderOf(id) != qmMenuPlaceholder::None) return false;
    if (id == ID_VIEW_THEMES_MANAGE_THEMES || id == wxID_PREFERENCES) return false;
    if (id >= ID_CLIPBOARD_NORMAL && id <= ID_CLIPBOARD_9) return false;
    if (qmMenuItemId(id) != id) return false;
    if (node.label.Contains('\t')) return false;
    if (node.style == L"Menu" && !CanFillOnOpen(node.children)) return false;
  }
  return true;
}

// One entry of a submenu filled when the menu holding it first opens. What it shows is settled
// when the bar is built, as for the entries made at once: the keys and the language of that
// moment.
struct PendingEntry {
  wxChar kind = 0;  // 'P' a submenu, 'S' a separator, else the item's kind letter
  int id = 0;
  wxString shown;
  std::vector<PendingEntry> children;
};

std::vector<PendingEntry> PlanEntries(const MenuStructList& nodes, const qmMenuKeyTexts& keys) {
  std::vector<PendingEntry> plan;
  for (const MenuStruct& node : nodes) {
    const int id = wxStrToId(node.name);
    const wxString label = node.label.empty() ? wxString() : wxGetTranslation(node.label);
    if (node.style == L"Menu") {
      plan.push_back({'P', 0, label, PlanEntries(node.children, keys)});
    } else if (node.style == L"Sep") {
      plan.push_back({'S', 0, wxString(), {}});
    } else if (node.style == L"Item") {
      if (label.empty()) continue;
      plan.push_back({ItemKind(node), qmMenuItemId(id), ShownItemLabel(id, label, keys), {}});
    }
  }
  return plan;
}

void FillFromPlan(qmMain& frame, wxMenu* menu, const std::vector<PendingEntry>& plan) {
  for (const PendingEntry& entry : plan) {
    if (entry.kind == 'P') {
      auto* sub = new wxMenu;
      FillFromPlan(frame, sub, entry.children);
      menu->AppendSubMenu(sub, entry.shown);
    } else if (entry.kind == 'S') {
      menu->AppendSeparator();
    } else if (wxMenuItem* item = frame.wxMenuAppend(menu, entry.id, entry.shown, entry.kind)) {
      wxSetMenuItemMargin(item, kMenuItemMargin);
    }
  }
}

}  // namespace

void qmMain::CreateMenuBar() {
  if (qmDocManager* manager = GetDocManager()) manager->RemoveAllHistoryMenus();
  viewAsMenu_ = toolbarsMenu_ = nullptr;
  if (wxMenuBar* old = GetMenuBar()) {
    SetMenuBar(nullptr);
    delete old;
  }
  MenuStructList& menus = GetMenubars();
  if (menus.empty()) return;

  // One pass over the key table; every item below looks its key up here.
  menuKeys_ = menuKeySource_ ? menuKeySource_() : qmMenuKeyTexts::FromTable(wxKeyTab::ApplicationTable());
  auto* bar = new wxMenuBar;
  for (const MenuStruct& top : menus) {
    // A menu that nothing reaches before it shows is filled when it first shows, with what the
    // bar would have given it now (the keys and the language of this moment).
    if (CanFillOnOpen(top.children)) {
      auto* menu = new wxMenu;
      bar->Append(menu, wxGetTranslation(top.label));
      platform::BeforeMenuFirstShows(menu, [this, menu, plan = PlanEntries(top.children, menuKeys_)] {
        FillFromPlan(*this, menu, plan);
      });
      continue;
    }
    bar->Append(CreateMenuItems(top.children), wxGetTranslation(top.label));
  }
  menuKeys_ = qmMenuKeyTexts();
  SetMenuBar(bar);
  bar->Refresh();

  if (qmDocManager* manager = GetDocManager()) manager->FileHistoryAddFilesToMenu();
  AddThemesToMenuBar();
  if (qmDocManager* manager = GetDocManager()) {
    manager->AddProjectFilesToMenu();
    manager->AddRemoteFilesToMenu();
  }
}

wxMenu* qmMain::CreateMenuItems(const MenuStructList& nodes) {
  auto* menu = new wxMenu;
  qmDocManager* manager = GetDocManager();
  // The submenus whose items are made when this menu first opens, with what each is to hold.
  // Opening a menu is its submenus' first chance to show: they are filled before they can open.
  std::shared_ptr<std::vector<std::pair<wxMenu*, std::vector<PendingEntry>>>> pending;
  for (const MenuStruct& node : nodes) {
    const int id = wxStrToId(node.name);
    // A generated submenu: its owner fills the menu, and nothing after the placeholder is read.
    switch (qmMenuPlaceholderOf(id)) {
      case qmMenuPlaceholder::RecentFiles:
        if (manager) manager->FileHistoryUseMenu(menu);
        return menu;
      case qmMenuPlaceholder::ViewAs:
        AddViewAsMenu(menu, -1);
        viewAsMenu_ = menu;
        return menu;
      case qmMenuPlaceholder::Toolbars:
        AddToolbarMenu(menu);
        toolbarsMenu_ = menu;
        return menu;
      case qmMenuPlaceholder::Conversions:
        CreateConversionMenu(menu);
        return menu;
      case qmMenuPlaceholder::RecentProjects:
        if (manager) manager->UseMenuForProjectFileHistory(menu);
        return menu;
      case qmMenuPlaceholder::ViewEncodings:
        CreateEncodingsMenuFilledOnOpen(menu, ID_FILE_VIEWENCODING_START);
        return menu;
      case qmMenuPlaceholder::RecentRemoteFiles:
        if (manager) manager->UseMenuForRemoteFileHistory(menu);
        return menu;
      case qmMenuPlaceholder::Scripts:
        AddScriptsToMenu(menu);
        return menu;
      case qmMenuPlaceholder::None:
        break;
    }

    const wxString label = node.label.empty() ? wxString() : wxGetTranslation(node.label);
    if (node.style == L"Menu") {
      if (CanFillOnOpen(node.children)) {
        if (!pending) {
          pending = std::make_shared<std::vector<std::pair<wxMenu*, std::vector<PendingEntry>>>>();
          menu->Bind(wxEVT_MENU_OPEN, [this, pending](wxMenuEvent& event) {
            for (const auto& [sub, plan] : *pending) FillFromPlan(*this, sub, plan);
            pending->clear();
            event.Skip();
          });
        }
        auto* sub = new wxMenu;
        menu->AppendSubMenu(sub, label);
        pending->emplace_back(sub, PlanEntries(node.children, menuKeys_));
      } else {
        menu->AppendSubMenu(CreateMenuItems(node.children), label);
      }
    } else if (node.style == L"Sep") {
      menu->AppendSeparator();
    } else if (node.style == L"Item") {
      // On this platform there is no application menu to take Exit: it keeps its item here.
      if (label.empty()) continue;
      const wxString shown = ShownItemLabel(id, label, menuKeys_);
      if (wxMenuItem* item = wxMenuAppend(menu, qmMenuItemId(id), shown, ItemKind(node))) {
        // The item hooks take no pictures on this platform: menu items show none.
        wxSetMenuItemMargin(item, kMenuItemMargin);
      }
    }
  }
  return menu;
}

wxMenuItem* qmMain::wxMenuAppend(wxMenu* menu, int id, const wxString& label, wxChar kind) {
  if (!menu || label.empty()) return nullptr;
  switch (kind) {
    case 'C': return menu->AppendCheckItem(id, label, wxString());
    case 'R': return menu->AppendRadioItem(id, label, wxString());
    case 'M': return menu->Append(id, label, wxString());
    default: return nullptr;
  }
}

void qmMain::AddThemesToMenuBar() {
  wxMenuBar* bar = GetMenuBar();
  wxMenu* themes = nullptr;
  if (!bar || !bar->FindItem(ID_VIEW_THEMES_MANAGE_THEMES, &themes) || !themes) return;
  for (int id = kMenuThemeFirst; id <= kMenuThemeLast; ++id) {
    while (wxMenuItem* item = themes->FindChildItem(id)) themes->Destroy(item);
  }
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  if (!library) return;
  int id = kMenuThemeFirst;
  for (korThemes::ThemeLibraryItem* theme : *library) {
    if (id > kMenuThemeLast) break;
    if (!theme) continue;
    themes->AppendCheckItem(id++, wxString::FromUTF8(theme->name_));
  }
}

void qmMain::CreateViewEncodingsMenu(wxMenu* menu) {
  if (menu) CreateEncodingsMenu(menu, ID_FILE_VIEWENCODING_START);
}

void qmMain::CreateConversionMenu(wxMenu* menu) { qmAppendConversionMenu(menu, true); }

// The lists of highlighting types and scripts are filled by their owners' code; until that is
// built these submenus stay empty. The toolbars submenu is filled in qmMainToolbarsMenu.cpp.
int qmMain::ViewAsLanguageCount() {
  return static_cast<int>(std::min<long long>(qmLangSyntax::numLanguages, qmID_VIEW_AS_LAST - ID_VIEW_AS_FILETYPE1));
}

// One check item a language (its name as the word file gives it), then "No Highlighting"; the
// item of `selected` (-1: no highlighting) is checked. The list stops before the toolbar ids.
void qmMain::AddViewAsMenu(wxMenu* menu, int selected) {
  if (!menu) return;
  const int count = ViewAsLanguageCount();
  for (int i = 0; i < count; ++i) {
    wxMenuItem* item = menu->AppendCheckItem(ID_VIEW_AS_FILETYPE1 + i, qmLangSyntax::GetLanguageName(i));
    item->Check(i == selected);
  }
  wxMenuItem* none = menu->AppendCheckItem(ID_VIEW_AS_FILETYPE1 + count, _("&No Highlighting"));
  none->Check(selected == -1);
}

// A separator and one item a script: its stored id, its name and, after a tab, its hot key and
// chord.
void qmMain::AddScriptsToMenu(wxMenu* menu) {
  if (!menu) return;
  const qmConfig* config = qmConfig::Instance();
  const wxArrayString names = config->scriptName, keys = config->scriptHotKey, chords = config->scriptChord,
                      ids = config->scriptUID;
  if (names.empty()) return;
  menu->AppendSeparator();
  for (size_t i = 0; i < names.size(); ++i) {
    long id = -1;
    if (i >= ids.size() || !ids[i].ToLong(&id)) id = -1;
    wxString accelerator = "\t";
    const wxString key = i < keys.size() ? wxString(keys[i]).Trim(true).Trim(false) : wxString();
    const wxString chord = i < chords.size() ? wxString(chords[i]).Trim(true).Trim(false) : wxString();
    if (!key.empty()) accelerator += key;
    if (!chord.empty()) accelerator += ", " + chord;
    menu->Append(static_cast<int>(id), names[i] + accelerator);
  }
}
