// The dialogs and panes that the main window's compare and application commands open: the
// compare launch dialog, quick open, Preferences, the new-custom-file dialog and the places
// tree. The main window holds none of them until they are set; a command whose part is missing
// does nothing but say so in the log.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

#include <vector>

#include "EncodingLookup.h"
#include "FileUtilities.h"
#include "qmMainDisplayParts.h"

class wxWindow;

// The modeless compare launch dialog. It answers its parent with qmEVT_COMPAREFILEFOLDER_ACTION:
// id 10003 with a COMPAREFILEFOLDER_ACTION_EVENT for Compare, 10004 without one for Cancel.
// Deleting the object takes the dialog off the screen.
class qmCompareLaunchDialog {
 public:
  virtual ~qmCompareLaunchDialog() = default;
  virtual void SetPaths(const wxString& first, const wxString& second, const wxString& third) = 0;
  // File (true) or folder compare.
  virtual void SetFiles(bool files) = 0;
  // Loads the controls from the settings and the path histories.
  virtual void LoadSaveSetting() = 0;
  virtual void ShowModeless() = 0;
};

// The modeless Preferences dialog. It reports with qmEVT_PREFERENCES: 10000 after Apply, 10001
// when it is about to go away. Deleting the object takes the dialog off the screen.
class qmPreferencesDialog {
 public:
  virtual ~qmPreferencesDialog() = default;
  // Fills the pages from the configuration.
  virtual void LoadOnInit() = 0;
  // Takes the main window's macros, whose hot keys are checked against the key assignments.
  virtual void SetMacroFileObj() = 0;
  virtual void ShowAndRaise() = 0;
  // Whether Apply wrote settings.
  virtual bool HasAppliedSettings() = 0;
};

class qmMainAppParts {
 public:
  virtual ~qmMainAppParts() = default;
  // `kind`: 0 a configured compare program, 2 the companion one (two-way text compares only).
  virtual std::unique_ptr<qmCompareLaunchDialog> MakeCompareDialog(wxWindow* parent, int kind,
                                                                    const qmDialogPlacement& placement) {
    (void)parent, (void)kind, (void)placement;
    return nullptr;
  }
  // Quick open, modal: it searches for the named files and opens them itself.
  virtual void ShowQuickOpen(wxWindow* parent, const qmDialogPlacement& placement, const wxString& folder,
                             bool subfolders) {
    (void)parent, (void)placement, (void)folder, (void)subfolders;
  }
  virtual std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow* parent, const qmDialogPlacement& placement) {
    (void)parent, (void)placement;
    return nullptr;
  }
  // The new-custom-file dialog, modal: true on OK with the chosen encoding and terminator.
  virtual bool AskNewCustomFile(wxWindow* parent, const qmDialogPlacement& placement, qmFileEncoding& encoding,
                                qmFileEOL& eol) {
    (void)parent, (void)placement, (void)encoding, (void)eol;
    return false;
  }
  // The places tree opens the folders down to the file and selects it (by default the main
  // window's own places pane).
  virtual void ExpandPlacesPath(const wxString& path);
};

// Starts a program with its argument vector (argv[0] the program), not waiting for it: its
// process id, or 0 when it could not be started.
using qmProgramStarter = std::function<long(const std::vector<wxString>& argv)>;
long qmStartProgramAsync(const std::vector<wxString>& argv);
