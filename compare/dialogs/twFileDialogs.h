// The open and save dialogs for the first, second or third file of a compare, writing the
// chosen path into the caller's fixed path field, and the record of the last folder browsed.
#pragma once
#include <functional>

#include <wx/string.h>

// Room of a session path field: 782 characters and a terminator.
constexpr size_t kTwPathFieldChars = 783;
// Longest extension the save dialog suggests.
constexpr size_t kTwMaxExtensionChars = 257;

struct twFileDialogRequest {
  wxString message, wildcard, directory, fileName;
  long style = 0;
};
struct twFileDialogAnswer {
  bool ok = false;
  wxString path, directory;
};

class twFileDialogs {
 public:
  using Runner = std::function<twFileDialogAnswer(const twFileDialogRequest&)>;

  // True when the user chose a file; then `path` (783 characters of room) holds it and
  // `folder` its folder. Cancel, or a path too long for the field, leaves both as they were
  // (a path too long is refused with a message).
  static bool TW_GetOpenFileNameW(unsigned char which, wxString& folder, wchar_t* path);
  static bool TW_GetSaveFileNameW(unsigned char which, wxString& folder, wchar_t* path);

  static void SetLastFolderBrowsed(const wxString& folder) { LastFolder() = folder; }
  static wxString GetLastFolderBrowsed() { return LastFolder(); }

  // Replaces the toolkit's file dialog (tests); returns the one it replaces. Empty: the toolkit's.
  static Runner SetRunner(Runner runner);

 private:
  static wxString& LastFolder();
};
