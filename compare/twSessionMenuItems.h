// The items of the main window's small session menus: the session tab's context menu, the
// new-session and mode pop-ups and the compare items offered for a remote item; and the kind of
// session a path opens, the toolbar groups of the command table and the frame toggles of the
// browser-view menu.
#pragma once
#include <map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// One item of a built menu. A separator has id 0 and no label.
struct twMenuItemSpec {
  int id = 0;
  const char* label = nullptr;  // untranslated
  int imageId = 0;              // the command whose image the item shows; 0 none
  bool disabled = false;        // shown with its disabled image and not enabled
  bool IsSeparator() const { return id == 0; }
};

// The six kinds of new session: Text, 3-Way Text, Binary (fast), Binary (smart), Folder,
// 3-Way Folder, each with the image of its compare-mode command.
const std::vector<twMenuItemSpec>& twNewSessionItems();

// The context menu of a session tab up to its "&New Session" submenu (which follows the last
// separator); "Close All Sessions Except This" is disabled with at most one tab.
std::vector<twMenuItemSpec> twSessionTabMenuItems(int pageCount);

// The mode pop-ups of the Session toolbar.
enum class twModePopup { Binary, Folder, FolderSync };
// The items of one mode pop-up; the folder synchronisation menu of a three-way folder session
// (compare mode 2) holds the six directions with two separators, of any other mode two.
std::vector<twMenuItemSpec> twModePopupItems(twModePopup kind, int compareMode);

// Ids of the compare items offered for a remote item.
enum {
  kTwNetLoadFirst = 29000,
  kTwNetLoadSecond = 29001,
  kTwNetLoadThird = 29002,
  kTwNetLoadNewSession = 29003,
  kTwNetLoadNew3WaySession = 29004,
};
// The items appended to a remote item's context menu: for a directory, link or file (item types
// 3 to 7) the frames of the active session (`compareMode` above 0; the third only in modes 2
// and 4) and a separator, then the two new-session items and a separator; nothing for others.
std::vector<twMenuItemSpec> twNetItemMenuItems(int itemType, int compareMode);

// The kind of session a path opens in a new tab.
struct twNewSessionKind {
  const char* modeName;  // "FolderMode", "ThreeWayFolderMode", "TextMode", "ThreeWayTextMode", "BinaryMode"
  int compareMode;
  int imageId;           // the command whose image the tab shows
};
// A folder opens a folder session, a file whose extension is one of the text extensions (entries
// "*.ext|Description", compared without regard to case, "*.ext~" too) a text session, any other
// file a binary one; a three-way request gives the three-way kinds (binary stays binary).
twNewSessionKind twNewSessionKindFor(const wxString& path, bool isFolder, bool threeWay,
                                     const wxArrayString& textExtensions);
// The tab title of a new session for the path: the name of the file or folder.
wxString twNewSessionTitle(const wxString& path);

// The distinct translated group names of a group map, sorted, without the empty name and
// "InternalUseOnly".
wxArrayString twCommandGroupNames(const std::multimap<wxString, wxString>& groups);

// How many frame toggles ("Toggle frame 1" ...) the browser-view menu of a session in
// `compareMode` offers: none for folder modes (1, 2, 7), three for a three-way text session,
// else two.
int twToggleBrowserItemCount(int compareMode);
