// The dialogs the main window's compare and application commands open in the real program: the
// compare launch dialog, quick open, the new-custom-file dialog and Preferences. The application gives the
// one object to each main window it makes.
#pragma once

#include "qmMainAppParts.h"

class qmMainAppDialogs : public qmMainAppParts {
 public:
  std::unique_ptr<qmCompareLaunchDialog> MakeCompareDialog(wxWindow* parent, int kind,
                                                            const qmDialogPlacement& placement) override;
  void ShowQuickOpen(wxWindow* parent, const qmDialogPlacement& placement, const wxString& folder,
                     bool subfolders) override;
  bool AskNewCustomFile(wxWindow* parent, const qmDialogPlacement& placement, qmFileEncoding& encoding,
                        qmFileEOL& eol) override;
  std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow* parent, const qmDialogPlacement& placement) override;
};

// The program's one set of these dialogs.
qmMainAppParts& qmApplicationDialogs();
