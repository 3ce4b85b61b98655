// The Find and Replace dialog's settings, histories and favourites: every control loaded from
// and stored to its setting through one table, the lists of earlier texts and their drop-down
// menus.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/collpane.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>

#include "EncodingNames.h"
#include "dlgFindandReplace.h"
#include "frfavorites.h"
#include "qmConfig.h"
#include "qmTextCtrlWithUndo.h"

namespace {

constexpr int frSettingsFilesListed = 5;

int frSettingsCodeOf(wxChoice* choice, unsigned int item) {
  return static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(item)));
}

// A list entry as a menu label: "&" is shown as itself, never as a mnemonic marker, and tabs and
// line breaks (a tab would start an accelerator) become blanks. The entry itself is picked by
// its index, so the text put into a field is the entry unchanged.
wxString frSettingsMenuLabel(const wxString& text) {
  wxString label;
  label.reserve(text.length());
  for (wxUniChar c : text) {
    if (c == '&')
      label += "&&";
    else if (c == '\t' || c == '\n' || c == '\r')
      label += ' ';
    else
      label += c;
  }
  return label;
}

}  // namespace

// ---- the table ----

#define FR_ROW(kindName, page, member, ctrl, boolPtr, intPtr, textPtr)                        \
  {dlgFRSettingKind::kindName, page, #member,                                                 \
   [](dlgFindandReplace& d) -> wxWindow* { return d.ctrl; }, boolPtr, intPtr, textPtr},
#define FR_BOOL(kind, page, member, ctrl) FR_ROW(kind, page, member, ctrl, &qmConfig::member, nullptr, nullptr)
#define FR_INT(kind, page, member, ctrl) FR_ROW(kind, page, member, ctrl, nullptr, &qmConfig::member, nullptr)
#define FR_TEXT(kind, page, member, ctrl) FR_ROW(kind, page, member, ctrl, nullptr, nullptr, &qmConfig::member)

static const dlgFRSettingRow frSettingsRows[] = {
#include "dlgFindandReplaceKeys.inc"
};

#undef FR_TEXT
#undef FR_INT
#undef FR_BOOL
#undef FR_ROW

const dlgFRSettingRow* dlgFindandReplace::SettingRows(size_t& count) {
  count = sizeof(frSettingsRows) / sizeof(frSettingsRows[0]);
  return frSettingsRows;
}

void dlgFindandReplace::LoadRow(const dlgFRSettingRow& row) {
  const qmConfig& config = *qmConfig::Instance();
  wxWindow* window = row.control(*this);
  if (!window) return;
  switch (row.kind) {
    case dlgFRSettingKind::Check:
    case dlgFRSettingKind::CheckLoadOnly:
      static_cast<wxCheckBox*>(window)->SetValue(config.*row.boolValue);
      break;
    case dlgFRSettingKind::Pane:
      // Only the shown page's panes open; the hidden pages' stay collapsed.
      if (row.page == currentType) static_cast<wxCollapsiblePane*>(window)->Collapse(config.*row.boolValue);
      break;
    case dlgFRSettingKind::Text:
      static_cast<wxTextCtrl*>(window)->ChangeValue(config.*row.textValue);
      break;
    case dlgFRSettingKind::FileTypes:
    case dlgFRSettingKind::Directory: {
      auto* combo = static_cast<wxComboBox*>(window);
      combo->Set(row.kind == dlgFRSettingKind::FileTypes ? fileTypeHistory : directoryHistory);
      combo->ChangeValue(config.*row.textValue);
      break;
    }
    case dlgFRSettingKind::Index: {
      auto* choice = static_cast<wxChoice*>(window);
      const int index = config.*row.intValue;
      if (index >= 0 && index < static_cast<int>(choice->GetCount())) choice->SetSelection(index);
      break;
    }
    case dlgFRSettingKind::Where: {
      auto* choice = static_cast<wxChoice*>(window);
      for (unsigned int i = 0; i < choice->GetCount(); ++i)
        if (frSettingsCodeOf(choice, i) == config.*row.intValue) {
          choice->SetSelection(static_cast<int>(i));
          break;
        }
      break;
    }
    case dlgFRSettingKind::Regex: {
      auto* choice = static_cast<wxChoice*>(window);
      // A stored Perl while "Perl" is not offered shows as the first entry.
      const int index = std::max(0, config.*row.intValue - regexOffset);
      if (index < static_cast<int>(choice->GetCount())) choice->SetSelection(index);
      break;
    }
    case dlgFRSettingKind::Encoding:
      // Chosen once when the lists are filled; loading leaves the choice as the user left it.
      break;
  }
}

void dlgFindandReplace::SaveRow(const dlgFRSettingRow& row) {
  qmConfig& config = *qmConfig::Instance();
  wxWindow* window = row.control(*this);
  if (!window) return;
  switch (row.kind) {
    case dlgFRSettingKind::Check:
      config.*row.boolValue = static_cast<wxCheckBox*>(window)->GetValue();
      break;
    case dlgFRSettingKind::CheckLoadOnly:
      break;
    case dlgFRSettingKind::Pane:
      // A hidden page's panes are collapsed by hiding, not by the user: their settings stay.
      if (row.page == currentType)
        config.*row.boolValue = static_cast<wxCollapsiblePane*>(window)->IsCollapsed();
      break;
    case dlgFRSettingKind::Text:
      config.*row.textValue = static_cast<wxTextCtrl*>(window)->GetValue();
      break;
    case dlgFRSettingKind::FileTypes:
    case dlgFRSettingKind::Directory:
      config.*row.textValue = static_cast<wxComboBox*>(window)->GetValue();
      break;
    case dlgFRSettingKind::Index: {
      const int index = static_cast<wxChoice*>(window)->GetSelection();
      if (index != wxNOT_FOUND) config.*row.intValue = index;
      break;
    }
    case dlgFRSettingKind::Where: {
      auto* choice = static_cast<wxChoice*>(window);
      const int index = choice->GetSelection();
      config.*row.intValue =
          index == wxNOT_FOUND ? frSettingsFilesListed : frSettingsCodeOf(choice, static_cast<unsigned int>(index));
      break;
    }
    case dlgFRSettingKind::Regex: {
      const int index = static_cast<wxChoice*>(window)->GetSelection();
      if (index != wxNOT_FOUND) config.*row.intValue = index + regexOffset;
      break;
    }
    case dlgFRSettingKind::Encoding: {
      auto* choice = static_cast<wxChoice*>(window);
      const int index = choice->GetSelection();
      if (index != wxNOT_FOUND) config.*row.intValue = static_cast<int>(GetEncodingIdFromFullName(choice->GetString(index)));
      break;
    }
  }
}

// ---- load and store ----

void dlgFindandReplace::LoadSettings() {
  const qmConfig& config = *qmConfig::Instance();
  findHistory = config.frFindWhatHistory;
  replaceHistory = config.frReplaceWithHistory;
  fileTypeHistory = config.frFIFFileTypeHistory;
  directoryHistory = config.frFIFDirectoryHistory;
  savedX = config.frFindDialogPositionX;
  savedY = config.frFindDialogPositionY;
  for (qmTextCtrlWithUndo* field : findWhat)
    if (field) field->ChangeValue(config.frFindWhat);
  for (qmTextCtrlWithUndo* field : replaceWith)
    if (field) field->ChangeValue(config.frReplaceWith);
  for (const dlgFRSettingRow& row : frSettingsRows) LoadRow(row);
}

void dlgFindandReplace::SaveSettings() {
  qmConfig& config = *qmConfig::Instance();
  const wxPoint position = GetScreenPosition();
  config.frFindDialogPositionX = position.x;
  config.frFindDialogPositionY = position.y;
  config.frFindWhatHistory = findHistory;
  config.frReplaceWithHistory = replaceHistory;
  config.frFIFDirectoryHistory = directoryHistory;
  config.frFIFFileTypeHistory = fileTypeHistory;
  for (const dlgFRSettingRow& row : frSettingsRows) SaveRow(row);
}

void dlgFindandReplace::SaveFindValue() {
  qmConfig& config = *qmConfig::Instance();
  if (qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl()) config.frFindWhat = find->GetValue();
  if (qmTextCtrlWithUndo* replace = GetCurrentReplaceWithCtrl()) config.frReplaceWith = replace->GetValue();
}

// ---- histories and favourites ----

bool dlgFindandReplace::AddToHistory(const wxString& text, wxArrayString& list) {
  if (text.empty()) return false;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == text) list.RemoveAt(i);
  list.Insert(text, 0);
  while (list.size() > LIST_LIMIT) list.RemoveAt(list.size() - 1);
  return true;
}

bool dlgFindandReplace::AddToFavorites(const wxString& text, wxArrayString& list, wxArrayString& titles) {
  if (text.empty()) return false;
  // The titles run parallel to the favourites: a missing title is an empty one, a title past
  // the last favourite belongs to none.
  while (titles.size() < list.size()) titles.Add(wxEmptyString);
  while (titles.size() > list.size()) titles.RemoveAt(titles.size() - 1);
  wxString title;
  bool found = false;
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] == text) {
      title = titles[i];  // the first (front-most) equal entry's title wins
      found = true;
      list.RemoveAt(i);
      titles.RemoveAt(i);
    }
  list.Insert(text, 0);
  titles.Insert(found ? title : wxString(_("(no title)")), 0);
  while (list.size() > LIST_LIMIT) {
    list.RemoveAt(list.size() - 1);
    titles.RemoveAt(titles.size() - 1);
  }
  return true;
}

wxMenu* dlgFindandReplace::BuildHistoryMenu(int base, const wxArrayString& list) {
  if (list.empty()) return nullptr;
  auto* menu = new wxMenu;
  for (size_t i = 0; i < list.size() && i <= static_cast<size_t>(MENU_RANGE); ++i)
    menu->Append(base + static_cast<int>(i), frSettingsMenuLabel(list[i]));
  return menu;
}

int dlgFindandReplace::FavoriteMenuId(int base, size_t index) {
  if (index + 2 <= static_cast<size_t>(MENU_RANGE)) return base + 2 + static_cast<int>(index);
  return index <= static_cast<size_t>(ID_FAVORITES_MORE_LAST - ID_FAVORITES_MORE) ? ID_FAVORITES_MORE + static_cast<int>(index)
                                                                                   : wxID_NONE;
}

wxMenu* dlgFindandReplace::BuildFavoritesMenu(int base, const wxArrayString& list) {
  auto* menu = new wxMenu;
  menu->Append(base, _("Add to Favorites"));
  menu->Append(base + 1, _("Edit Favorites"));
  menu->AppendSeparator();
  auto* favorites = new wxMenu;
  for (size_t i = 0; i < list.size(); ++i) {
    const int id = FavoriteMenuId(base, i);
    if (id == wxID_NONE) break;
    favorites->Append(id, frSettingsMenuLabel(list[i]));
  }
  wxMenuItem* item = menu->AppendSubMenu(favorites, _("Favorites"));
  item->Enable(!list.empty());
  return menu;
}

void dlgFindandReplace::DisplayHistoryMenu(int base, const wxArrayString& list, const wxPoint& position) {
  wxMenu* menu = BuildHistoryMenu(base, list);
  if (!menu) return;
  PopupMenu(menu, position);
  delete menu;
}

void dlgFindandReplace::DisplayFavoritesMenu(int base, const wxArrayString& list, const wxPoint& position) {
  wxMenu* menu = BuildFavoritesMenu(base, list);
  favoritesMenuBase = base;
  PopupMenu(menu, position);
  delete menu;
}

// The drop-down buttons: the menu opens at the button's top-left corner.
#define FR_DROPDOWN(handler, display, base, list)                              \
  void dlgFindandReplace::handler(wxCommandEvent& event) {                     \
    wxWindow* button = wxDynamicCast(event.GetEventObject(), wxWindow);        \
    const wxPoint at = button ? ScreenToClient(button->GetScreenPosition()) : wxPoint(0, 0); \
    display(base, list, at);                                                   \
    event.Skip();                                                              \
  }
FR_DROPDOWN(OnBtnFindHistoryClick, DisplayHistoryMenu, ID_FIND_HISTORY_MENU, findHistory)
FR_DROPDOWN(OnBtnFifHistoryClick, DisplayHistoryMenu, ID_FIND_HISTORY_MENU, findHistory)
FR_DROPDOWN(OnBtnReplaceFindHistoryClick, DisplayHistoryMenu, ID_FIND_HISTORY_MENU, findHistory)
FR_DROPDOWN(OnBtnRifFindHistoryClick, DisplayHistoryMenu, ID_FIND_HISTORY_MENU, findHistory)
FR_DROPDOWN(OnBtnFindFavoritesClick, DisplayFavoritesMenu, ID_FIND_FAVORITES_MENU, findFavorites)
FR_DROPDOWN(OnBtnFifFavoritesClick, DisplayFavoritesMenu, ID_FIND_FAVORITES_MENU, findFavorites)
FR_DROPDOWN(OnBtnReplaceFindFavoritesClick, DisplayFavoritesMenu, ID_FIND_FAVORITES_MENU, findFavorites)
FR_DROPDOWN(OnBtnRifFindFavoritesClick, DisplayFavoritesMenu, ID_FIND_FAVORITES_MENU, findFavorites)
FR_DROPDOWN(OnBtnReplaceHistoryClick, DisplayHistoryMenu, ID_REPLACE_HISTORY_MENU, replaceHistory)
FR_DROPDOWN(OnBtnRifHistoryClick, DisplayHistoryMenu, ID_REPLACE_HISTORY_MENU, replaceHistory)
FR_DROPDOWN(OnBtnReplaceFavoritesClick, DisplayFavoritesMenu, ID_REPLACE_FAVORITES_MENU, replaceFavorites)
FR_DROPDOWN(OnBtnRifFavoritesClick, DisplayFavoritesMenu, ID_REPLACE_FAVORITES_MENU, replaceFavorites)
#undef FR_DROPDOWN

void dlgFindandReplace::OnFindHistoryMenu(wxCommandEvent& event) {
  const int index = event.GetId() - ID_FIND_HISTORY_MENU;
  qmTextCtrlWithUndo* field = GetCurrentFindWhatCtrl();
  if (field && index >= 0 && static_cast<size_t>(index) < findHistory.size()) field->SetValue(findHistory[index]);
}

void dlgFindandReplace::OnReplaceHistoryMenu(wxCommandEvent& event) {
  const int index = event.GetId() - ID_REPLACE_HISTORY_MENU;
  qmTextCtrlWithUndo* field = GetCurrentReplaceWithCtrl();
  if (field && index >= 0 && static_cast<size_t>(index) < replaceHistory.size())
    field->SetValue(replaceHistory[index]);
}

void dlgFindandReplace::PickFavorite(wxCommandEvent& event, int base, bool replace) {
  wxArrayString& list = replace ? replaceFavorites : findFavorites;
  qmTextCtrlWithUndo* field = replace ? GetCurrentReplaceWithCtrl() : GetCurrentFindWhatCtrl();
  const int id = event.GetId();
  if (id == base) {
    if (!field) return;
    qmConfig& config = *qmConfig::Instance();
    wxArrayString& titles = replace ? config.replaceFavoritesTitles : config.findFavoritesTitles;
    if (!AddToFavorites(field->GetValue(), list, titles)) return;
    (replace ? config.replaceFavorites : config.findFavorites) = list;
    return;
  }
  if (id == base + 1) {
    FRFavorites editor(this, FRFavorites::ID_DIALOG, _("Edit Find/Replace Favorites"), wxDefaultPosition,
                       wxSize(400, 300));
    editor.SetMode(replace ? 1 : 0);
    if (editor.ShowModal() == wxID_OK) {
      const qmConfig& config = *qmConfig::Instance();
      list = replace ? config.replaceFavorites : config.findFavorites;
    }
    return;
  }
  const int index = id >= ID_FAVORITES_MORE ? id - ID_FAVORITES_MORE : id - base - 2;
  if (field && index >= 0 && static_cast<size_t>(index) < list.size()) field->SetValue(list[index]);
}

void dlgFindandReplace::OnFindFavoritesMenu(wxCommandEvent& event) { PickFavorite(event, ID_FIND_FAVORITES_MENU, false); }

void dlgFindandReplace::OnReplaceFavoritesMenu(wxCommandEvent& event) {
  PickFavorite(event, ID_REPLACE_FAVORITES_MENU, true);
}

void dlgFindandReplace::OnMoreFavoritesMenu(wxCommandEvent& event) {
  const bool replace = favoritesMenuBase == ID_REPLACE_FAVORITES_MENU;
  PickFavorite(event, replace ? ID_REPLACE_FAVORITES_MENU : ID_FIND_FAVORITES_MENU, replace);
}
