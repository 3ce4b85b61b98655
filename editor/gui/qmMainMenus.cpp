// The main window's menu bar, built from the menu-bar model with every command's current key.
#include <wx/intl.h>
#include <wx/menu.h>

#include "EncodingsMenu.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmfunc.h"

namespace {

// The id range of the theme entries, one per theme of the library.
constexpr int kMenuThemeFirst = ID_VIEW_THEMES_LAYOUT_THEME_FIRST;  // 32000
constexpr int kMenuThemeLast = ID_VIEW_THEMES_LAYOUT_THEME_LAST;    // 32024
constexpr int kMenuItemMargin = 24;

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
  for (const MenuStruct& top : menus)
    bar->Append(CreateMenuItems(top.children), wxGetTranslation(top.label));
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
      menu->AppendSubMenu(CreateMenuItems(node.children), label);
    } else if (node.style == L"Sep") {
      menu->AppendSeparator();
    } else if (node.style == L"Item") {
      // On this platform there is no application menu to take Exit: it keeps its item here.
      if (label.empty()) continue;
      wxString shown;
      if (id == wxID_PREFERENCES)
        shown = qmLabelWithKey(label, "Ctrl+,");
      else if (menuKeys_.IsChord(id))
        // The toolkit's menus take one key as an accelerator: a chord written after the tab would
        // be dropped or read as its last key alone. The item names both keys in its text instead.
        shown = label.BeforeFirst('\t') + " (" + menuKeys_.Text(id) + ")";
      else
        shown = qmLabelWithKey(label, menuKeys_.Text(id));
      const wxChar kind = node.kind == 'R' || node.kind == 'C' ? node.kind : wxChar('M');
      if (wxMenuItem* item = wxMenuAppend(menu, qmMenuItemId(id), shown, kind)) {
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

// The lists of highlighting types, toolbars and scripts are filled by their owners' code; until
// that is built these submenus stay empty.
void qmMain::AddViewAsMenu(wxMenu* menu, int selected) {
  (void)menu;
  (void)selected;
}

void qmMain::AddToolbarMenu(wxMenu* menu) { (void)menu; }

void qmMain::AddScriptsToMenu(wxMenu* menu) { (void)menu; }
