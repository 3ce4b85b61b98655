// The Edit and View commands of the compare main window need two things other work provides:
// the Preferences dialog and starting the editor with a session's files. Each stands behind a
// small interface here; tests install fakes.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

class TwinlensXFrame;
class twMDIChildFrame;

// The modeless Preferences dialog, made once and kept by the main window.
class twPreferencesDialog {
 public:
  virtual ~twPreferencesDialog() = default;
  // The session the dialog shows and the page asked for (-1: the one last shown).
  virtual void SetSession(twMDIChildFrame* session, int page) = 0;
  virtual void LoadConfig() = 0;
  virtual void LoadOnInit() = 0;
  // Shows and raises the dialog.
  virtual void ShowAndRaise() = 0;
};
using twPreferencesMaker = std::function<std::unique_ptr<twPreferencesDialog>(TwinlensXFrame& frame, twMDIChildFrame* session)>;
// Installs the maker of the dialog and returns the one it replaces (none: the command does
// nothing until the dialog exists).
twPreferencesMaker twSetPreferencesMaker(twPreferencesMaker maker);

// Opens the files of a session in the editor.
using twEditorOpener = std::function<void(twMDIChildFrame& session)>;
// Installs the opener and returns the one it replaces (null restores the base, which starts
// the installed editor without a shell with the session's first and second paths).
twEditorOpener twSetEditorOpener(twEditorOpener opener);
void twOpenSessionInEditor(twMDIChildFrame& session);
// Starts `program` with `args`, each one argument as it stands (no shell); the process id, 0
// when it could not be started.
long twStartProgram(const wxString& program, const std::vector<wxString>& args);
