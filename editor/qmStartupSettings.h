// What each start of the editor does to the user's configuration folder once the settings are
// read: the key table, the user's copy of the tag list, the theme folders and the word-file
// folder (built-in word files, the one-time backup of old built-in files, or the split of a
// legacy single word file), and the folders it uses. The application object forwards to these.
#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

#include "EmbeddedFile.h"
#include "qmLangSyntax.h"

class qmConfig;
class wxKeyTab;

// The word-file folder: the setting "Language File Dir" when it is not empty, else "wordfiles"
// in the configuration folder. No trailing separator.
wxString qmGetWordFileDir(const qmConfig& config);
// Overrides of built-in themes and custom themes, in the configuration folder.
wxString qmGetDefaultThemeDir(const qmConfig& config);
wxString qmGetCustomThemeDir(const qmConfig& config);

// The start-up step: loads `keyTable` (when `loadKeyTable`) from the key map of "KeyMapMode" or
// its defaults, gives the tag list a user copy, makes the theme folders, makes, upgrades or
// fills the word-file folder, then sets "Tag Group Upgrade" and clears "SynchronizedScrolling".
void qmLoadSaveSettings(qmConfig& config, wxKeyTab* keyTable, bool loadKeyTable);
// The same step, except that the files it copies or creates (the tag list's copy, the built-in
// word files) are written on a worker: each still takes its name only once its bytes are on
// the disk, and the caller goes on meanwhile. qmFinishSettingsFiles waits for them; it must be
// called before anything reads those files and before the program ends.
void qmLoadSaveSettingsAhead(qmConfig& config, wxKeyTab* keyTable, bool loadKeyTable);
// The built-in word files that qmLoadSaveSettingsAhead is still writing, once their bytes are
// written under hidden names beside their own (it waits that long, not for their flush): each
// one's path, bytes and the modification time it keeps. A file whose write failed already is
// left out (it will not be there). Empty when none is being written.
std::vector<qmLangSyntax::FileBytes> qmWordFilesBeingWritten();
// Waits for the files of qmLoadSaveSettingsAhead, if any are still being written, and logs the
// word files that could not be created. Nothing to wait for: returns at once. False when a
// file that qmWordFilesBeingWritten gave did not take its name after all (the folder does not
// hold what was read from those bytes).
bool qmFinishSettingsFiles();

// The built-in word files, ordered by file name; the index ends with a null name.
const kor::EmbeddedFile* qmBuiltinWordFiles();

// Cuts the bytes of a legacy single word file into its language sections: a line of at least
// three characters beginning "/L" starts a section, every further line is added after a line
// feed (lines may end in LF, CR or CR LF), lines before the first section are dropped. No line
// feed ends a section.
std::vector<std::string> qmSplitLegacyWordFile(const std::string& bytes);

// The file name (without ".qmw") that a legacy section's header line gives: the text between
// its first two double quotes ("wordfile" when empty) with each character that cannot stand in
// a file name made "_".
wxString qmLegacySectionName(const std::string& headerLine);
