// Names of versioned backups. A format is a text in which "$" starts a code: n the saved file's
// name without extension, e "." and its extension, c the backup counter (then incremented), p
// the file's folder, b the backup folder (or the file's), s the process id, u the login name,
// Y y m d H M the local time; the text after a code's letter is appended as it stands. "~" and
// environment variables are expanded in that literal text and in the backup folder only, never
// in the saved file's own name or folder.
#pragma once
#include <wx/string.h>

// One backup name for `path`. `counter` is the number a c code uses (and increments);
// `counterUsed` tells whether the format had one. `backupFolder` empty: the file's folder.
wxString qmBackupFileName(const wxString& path, const wxString& format, const wxString& backupFolder,
                          int& counter, bool& counterUsed);

// The backup name a save writes: the first numbered name from 0 that no file has; a format
// without c gives its one name (overwritten). With `maxNumber` above 0 and every number from 0
// to it taken, the oldest of those backups (earliest modification time) is chosen. Empty when
// no name can be had.
wxString qmChooseBackupName(const wxString& path, const wxString& format, const wxString& backupFolder,
                            int maxNumber);
