/*
 * Answers the questions behind the window's commands from the arguments alone, without reading or
 * changing a window. The functions do not call one another and share no changing state; the label
 * sets are built once, on first use, and then only read. The merge guard is the one with several
 * steps: it normalises the path, asks the archive helper for an extension, falls back to the file
 * name and compares the result with a fixed list.
 */
#include "twWindowCommands.h"

#include "commandid.h"
#include "utils.h"

int twToolbarImageSizeFor(bool large, unsigned scalePercent) {
  const int base = scalePercent < 150 ? 0 : 2;
  return large ? base + 2 : base;
}

int twThemeIndexOfCommand(int commandId) {
  if (commandId < ID_VIEW_THEMES_FIRST_THEME || commandId > ID_VIEW_THEMES_LAST_THEME) return -1;
  return commandId - ID_VIEW_THEMES_FIRST_THEME;
}

wxString twLabelKeepingShortcut(const wxString& current, const wxString& label) {
  if (current.Find('\t') == wxNOT_FOUND) return label;
  wxString shortcut = current.AfterLast('\t');
  shortcut.Trim(true);
  // With current "Old\tCtrl+M " and label "New" the result is "New\tCtrl+M". When only blanks
  // follow the tab, the label is returned without a dangling tab.
  return shortcut.empty() ? label : label + '\t' + shortcut;
}

// Both sets carry the same ids in the same order, since the same menu items are relabelled for
// either pair. The returned reference stays valid because the sets are static.
const std::vector<twMergeLabel>& twMergeLabelSet(bool secondThird) {
  static const std::vector<twMergeLabel> kFirstSecond = {
      {ID_MERGE_FIRST_TO_SECOND, "Merge First To Second", true},
      {ID_MERGE_SECOND_TO_FIRST, "Merge Second To First", true},
      {ID_MERGE_FIRST_TO_SECOND_BEFORE, "Merge First To Second (Before The Block)", false},
      {ID_MERGE_FIRST_TO_SECOND_AFTER, "Merge First To Second (After The Block)", false},
      {ID_MERGE_SECOND_FIRST_TO_BEFORE, "Merge Second To First (Before The Block)", false},
      {ID_MERGE_SECOND_FIRST_TO_AFTER, "Merge Second To First (After The Block)", false},
  };
  static const std::vector<twMergeLabel> kSecondThird = {
      {ID_MERGE_FIRST_TO_SECOND, "Merge Second To Third", true},
      {ID_MERGE_SECOND_TO_FIRST, "Merge Third To Second", true},
      {ID_MERGE_FIRST_TO_SECOND_BEFORE, "Merge Second To Third (Before The Block)", false},
      {ID_MERGE_FIRST_TO_SECOND_AFTER, "Merge Second To Third (After The Block)", false},
      {ID_MERGE_SECOND_FIRST_TO_BEFORE, "Merge Third To Second (Before The Block)", false},
      {ID_MERGE_SECOND_FIRST_TO_AFTER, "Merge Third To Second (After The Block)", false},
  };
  return secondThird ? kSecondThird : kFirstSecond;
}

const char* const kTwMergeIntoArchiveRefused = "Target archive does not support merging.";

bool twMergeIntoArchiveRefused(const wxString& targetPath) {
  // The archive kinds are told by name; a name in capitals is the same kind of file.
  const wxString path = AddRemoveSlashes(targetPath, 0, 0).Lower();
  wxString extension;
  GetArchiveExtension(path, extension);
  // The short names of a bzip2 compressed tar are found by their ending.
  const wxString name = path.AfterLast('/');
  // The path is already in lower case, so "DATA.TBZ" is found here too and yields "tbz".
  if (extension.empty() && (name.EndsWith(".tbz") || name.EndsWith(".tb2"))) extension = name.AfterLast('.');
  if (extension.empty()) return false;
  // The whole extension must match, so a plain "tar" is not refused.
  for (const char* refused : {"gz", "bz2", "tar.bz2", "tbz", "tb2"})
    if (extension.CmpNoCase(refused) == 0) return true;
  return false;
}

twBrowserToggles twBrowserTogglesFor(int mode, const bool hasFile[3]) {
  // hasFile[2] is read in every mode, so the array needs three elements even for two sides.
  return {{hasFile[0], hasFile[1], hasFile[2] && mode == 4}};
}

const char* const kTwOnlineHelpUrl = "https://www.twinlens.app/help/";
const char* const kTwUserForumsUrl = "https://www.twinlens.app/forums/";
const char* const kTwOtherProductsUrl = "https://www.twinlens.app/products/";
