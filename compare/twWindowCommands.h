// Pure rules behind the main window's View, Merge and Help commands: the icon size of the
// toolbar size commands, the theme of a theme item, the Merge menu's labels and the guard of a
// merge into a compressed single-file archive.
#pragma once
#include <vector>

#include <wx/string.h>

// Image size asked of the toolbars by Small Icons (large false) or Large Icons at a display
// scale in percent: 0 and 2 below 150 %, 2 and 4 from 150 % on.
int twToolbarImageSizeFor(bool large, unsigned scalePercent);

// Position in the theme list of a theme item's command id; -1 outside the themes' id range.
int twThemeIndexOfCommand(int commandId);

// `label` with the shortcut part of `current` (the text after its last tab, trailing blanks
// trimmed) appended after a tab; `label` alone when `current` has none.
wxString twLabelKeepingShortcut(const wxString& current, const wxString& label);

// One Merge menu item relabelled by a text session's pass.
struct twMergeLabel {
  int id;
  const char* label;
  bool keepShortcut;  // top-level items keep their key; the advanced items are relabelled plainly
};
// The labels of the merge items between the first and second frame, or (`secondThird`)
// between the second and third.
const std::vector<twMergeLabel>& twMergeLabelSet(bool secondThird);

// The message shown when a merge target is a compressed single-file archive.
extern const char* const kTwMergeIntoArchiveRefused;
// True when a merge into `targetPath` must be refused: its last component ends in a gzip or
// bzip2 compressed single file (".gz", ".bz2", ".tar.bz2", ".tbz", ".tb2"), in any case.
bool twMergeIntoArchiveRefused(const wxString& targetPath);

// Which of the browser-view toggles "Toggle frame 1" to "3" are enabled for a text session of
// compare `mode` whose sides hold a file as `hasFile` says: a side with a file, the third only
// in a 3-way session. None enabled: the pop-up is not shown.
struct twBrowserToggles {
  bool enabled[3];
  bool Any() const { return enabled[0] || enabled[1] || enabled[2]; }
};
twBrowserToggles twBrowserTogglesFor(int mode, const bool hasFile[3]);

// The maker's pages the Help menu opens.
extern const char* const kTwOnlineHelpUrl;
extern const char* const kTwUserForumsUrl;
extern const char* const kTwOtherProductsUrl;
