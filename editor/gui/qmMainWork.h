// What the main window keeps for find requests, the run in files, folding results and the theme
// manager (qmMainFindReplace.cpp, qmMainWorkers.cpp, qmMainThemes.cpp).
#pragma once
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "qmFindHostWindow.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmManageThemesFrameQMX.h"

struct qmMain::WorkState {
  FindDriverFactory findFactory;
  std::unique_ptr<qmFindHostWindow> findHost;
  // The driver of requests in the view, and that of the run in files while it runs.
  std::unique_ptr<qmFindReplace> findReplace;
  std::unique_ptr<qmFindReplace> threadedFindReplace;
  // The editor's find dialog, used when no other is set.
  std::unique_ptr<qmFindStatusLabel> editorFindDialog;
  // Receives each folding result before it is copied into its document.
  std::vector<long long> foldResult;
  std::unique_ptr<qmThemeManagerEditorHooks> themeHooks;
  wxWeakRef<qmManageThemesFrameQMX> themeManager;

  // Stops a run in files and waits for its thread.
  ~WorkState();
};
