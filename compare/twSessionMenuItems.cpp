#include "twSessionMenuItems.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <set>

#include "commandid.h"

const std::vector<twMenuItemSpec>& twNewSessionItems() {
  static const std::vector<twMenuItemSpec> kItems = {
      {ID_SESSION_NEW_SESSION_TEXT_MODE, "Text", ID_MODE_TEXT_MODE},
      {ID_SESSION_NEW_SESSION_TEXT_MODE_THREE_WAY, "3-Way Text", ID_MODE_TEXT_MODE_THREE_WAY},
      {ID_SESSION_NEW_SESSION_BINARY_FAST, "Binary (fast)", ID_MODE_BINARY_FAST},
      {ID_SESSION_NEW_SESSION_BINARY_SMART, "Binary (smart)", ID_MODE_BINARY_SMART},
      {ID_SESSION_NEW_SESSION_FOLDER, "Folder", ID_MODE_FOLDER},
      {ID_SESSION_NEW_SESSION_FOLDER_THREE_WAY, "3-Way Folder", ID_MODE_FOLDER_THREE_WAY},
  };
  return kItems;
}

std::vector<twMenuItemSpec> twSessionTabMenuItems(int pageCount) {
  return {
      {ID_SESSION_RENAME_SESSION, "Rename", ID_SESSION_RENAME_SESSION},
      {},
      {ID_SESSION_SAVE_ACTIVE_SESSION, "Save Active Session", ID_SESSION_SAVE_ACTIVE_SESSION},
      {ID_SESSION_CLOSE_ACTIVE_SESSION, "Close Active Session", ID_SESSION_CLOSE_ACTIVE_SESSION},
      {ID_SESSION_CLOSE_ALL_SESSIONS, "Close All Sessions", ID_SESSION_CLOSE_ALL_SESSIONS},
      {ID_SESSION_CLOSE_ALL_EXCEPT_THIS, "Close All Sessions Except This", ID_SESSION_CLOSE_ALL_EXCEPT_THIS,
       pageCount <= 1},
      {ID_SESSION_PROPERTIES, "Session Properties...", ID_SESSION_PROPERTIES},
      {},
  };
}

std::vector<twMenuItemSpec> twModePopupItems(twModePopup kind, int compareMode) {
  switch (kind) {
    case twModePopup::Binary:
      return {{ID_MODE_BINARY_FAST_POP, "Binary (fast)", ID_MODE_BINARY_FAST},
              {ID_MODE_BINARY_SMART_POP, "Binary (smart)", ID_MODE_BINARY_SMART}};
    case twModePopup::Folder:
      return {{ID_MODE_FOLDER_POP, "Folder", ID_MODE_FOLDER},
              {ID_MODE_FOLDER_THREE_WAY_POP, "3-Way Folder", ID_MODE_FOLDER_THREE_WAY}};
    case twModePopup::FolderSync:
      break;
  }
  if (compareMode != 2)
    return {{ID_MODE_FOLDER_SYNC_1_2_POP, "Synchronize 1 to 2", ID_MODE_FOLDER},
            {ID_MODE_FOLDER_SYNC_2_1_POP, "Synchronize 2 to 1", ID_MODE_FOLDER}};
  return {{ID_MODE_FOLDER_SYNC_1_2_POP, "Synchronize 1 to 2", ID_MODE_FOLDER},
          {ID_MODE_FOLDER_SYNC_1_3_POP, "Synchronize 1 to 3", ID_MODE_FOLDER},
          {},
          {ID_MODE_FOLDER_SYNC_2_1_POP, "Synchronize 2 to 1", ID_MODE_FOLDER},
          {ID_MODE_FOLDER_SYNC_2_3_POP, "Synchronize 2 to 3", ID_MODE_FOLDER},
          {},
          {ID_MODE_FOLDER_SYNC_3_1_POP, "Synchronize 3 to 1", ID_MODE_FOLDER},
          {ID_MODE_FOLDER_SYNC_3_2_POP, "Synchronize 3 to 2", ID_MODE_FOLDER}};
}

std::vector<twMenuItemSpec> twNetItemMenuItems(int itemType, int compareMode) {
  std::vector<twMenuItemSpec> items;
  if (itemType < 3 || itemType > 7) return items;
  if (compareMode > 0) {
    items.push_back({kTwNetLoadFirst, "Load into the First Frame", ID_FILE_OPEN_FIRST});
    items.push_back({kTwNetLoadSecond, "Load into the Second Frame", ID_FILE_OPEN_SECOND});
    if (compareMode == 2 || compareMode == 4)
      items.push_back({kTwNetLoadThird, "Load into the Third Frame", ID_FILE_OPEN_THIRD});
    items.push_back({});
  }
  items.push_back({kTwNetLoadNewSession, "Load in new Session", ID_BUTTON_OPEN_FOLDER});
  items.push_back({kTwNetLoadNew3WaySession, "Load in new 3-way Session", ID_MODE_FOLDER_THREE_WAY});
  items.push_back({});
  return items;
}

namespace {

bool HasTextExtension(const wxString& path, const wxArrayString& textExtensions) {
  const wxString pattern = "*." + wxFileName(path).GetExt();
  for (const wxString& entry : textExtensions) {
    const wxString mask = entry.BeforeFirst('|');
    if (pattern.CmpNoCase(mask) == 0 || pattern.CmpNoCase(mask + "~") == 0) return true;
  }
  return false;
}

}  // namespace

twNewSessionKind twNewSessionKindFor(const wxString& path, bool isFolder, bool threeWay,
                                     const wxArrayString& textExtensions) {
  if (isFolder)
    return threeWay ? twNewSessionKind{"ThreeWayFolderMode", 2, ID_MODE_FOLDER_THREE_WAY}
                    : twNewSessionKind{"FolderMode", 1, ID_MODE_FOLDER};
  if (HasTextExtension(path, textExtensions))
    return threeWay ? twNewSessionKind{"ThreeWayTextMode", 4, ID_MODE_TEXT_MODE_THREE_WAY}
                    : twNewSessionKind{"TextMode", 3, ID_MODE_TEXT_MODE};
  return {"BinaryMode", 5, ID_MODE_BINARY_FAST};
}

wxString twNewSessionTitle(const wxString& path) {
  wxString trimmed = path;
  while (trimmed.length() > 1 && trimmed.EndsWith("/")) trimmed.RemoveLast();
  return wxFileName(trimmed).GetFullName();
}

wxArrayString twCommandGroupNames(const std::multimap<wxString, wxString>& groups) {
  std::set<wxString> names;
  for (const auto& [group, text] : groups)
    if (!group.empty() && group != "InternalUseOnly") names.insert(group);
  wxArrayString result;
  for (const wxString& name : names) result.Add(name);
  return result;
}

int twToggleBrowserItemCount(int compareMode) {
  if (compareMode == 1 || compareMode == 2 || compareMode == 7) return 0;
  return compareMode == 4 ? 3 : 2;
}
