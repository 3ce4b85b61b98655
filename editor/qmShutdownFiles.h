// Files the editor leaves for the user when it ends: recovery copies of documents that had
// to be closed unsaved, and crash reports. Both live in private folders (0700) under the
// editor's state folder; every file written there is readable by its owner only (0600).
#pragma once
#include <wx/string.h>

// "<state folder>/Quillmark/<leaf>", made (with mode 0700) when missing. An existing folder
// must be a real folder of this user: a symbolic link or another owner's folder is refused.
// Its mode is narrowed to 0700. Empty (and `error` set) on failure.
wxString qmPrivateStateDir(const wxString& leaf, wxString* error = nullptr);

// The folder of recovery copies and the folder of crash reports.
wxString qmRecoveryDir(wxString* error = nullptr);
wxString qmCrashReportDir(wxString* error = nullptr);

// Copies the file `source` into the recovery folder as a new file (0600) named after
// `displayName` (its last path component), the local time and, when needed, a counter; never
// replaces an existing file. Returns the new file's path; empty (and `error` set) when nothing
// was kept, in which case no partial copy is left behind.
wxString qmWriteRecoveryCopy(const wxString& source, const wxString& displayName, wxString* error = nullptr);
