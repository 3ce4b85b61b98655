// Where the suite keeps its files on Linux: the XDG folders that stand in for the
// desktop's user data, logs, common and resources folders, and private folder creation.
#pragma once
#include <wx/string.h>

namespace platform {

extern const char* const kEditorProduct;   // "Quillmark"
extern const char* const kCompareProduct;  // "TwinlensX Lite"
extern const char* const kMakerCommon;     // "Korvane/Common"

// The user's home folder (HOME, else the password database).
wxString HomeDir();
// $XDG_CONFIG_HOME, default ~/.config.
wxString ConfigHome();
// $XDG_STATE_HOME, default ~/.local/state.
wxString StateHome();
// $XDG_RUNTIME_DIR when set and private, else an empty string.
wxString RuntimeDir();

// The user data folder of a product: $XDG_CONFIG_HOME/<product>. No trailing slash.
wxString UserDataDir(const wxString& product);
// The log folder of a product: $XDG_STATE_HOME/<product>/Logs.
wxString LogsDir(const wxString& product);
// The maker's common folder shared by its programs: $XDG_CONFIG_HOME/Korvane/Common.
wxString CommonDir();
// Shared read-only resources: $QM_RESOURCES_DIR if set, else "resources" beside the
// executable (build tree), else <prefix>/share/<product>.
wxString SharedResourcesDir(const wxString& product);

// Creates a folder and its missing parents; new folders get mode 0700.
// True when the folder exists afterwards.
bool MakePrivateDirs(const wxString& path);

}  // namespace platform
