// The windows side of the find driver: message boxes over the main window, the message boxes of
// worker threads, the progress dialog of a long search on the main thread, the system clipboard
// and the current view; requests run go to the main window's macro recorder.
#pragma once

#include <functional>
#include <memory>

#include <wx/event.h>
#include <wx/progdlg.h>
#include <wx/window.h>

#include "qmFindHost.h"

class qmFindHostWindow : public wxEvtHandler, public qmFindHost {
 public:
  // `window` parents the boxes and the progress dialog; `currentView` gives the editor view the
  // requests run in (none when not given).
  explicit qmFindHostWindow(wxWindow* window, std::function<qmFindView*()> currentView = nullptr);
  ~qmFindHostWindow() override;

  qmFindView* CurrentView() override { return currentView_ ? currentView_() : nullptr; }
  // The Find and Replace dialog's answers; without the dialog, what a new one would show.
  bool FindDialogShown() override;
  // The hex dialog of the main window `window` is, shown or not; none elsewhere.
  bool HexFindDialogShown() override;
  void CloseFindDialog() override;
  bool HighlightAllEnabled() override;
  bool ListLinesEnabled() override;
  int ShowMessageBox(const wxString& text, const wxString& caption, int style) override;
  // The main window's macro recorder takes the request.
  void AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& request) override;
  bool ScriptRunning() override { return false; }
  void AddHistory(const wxString&) override {}
  wxString ClipboardText() override;
  wxEvtHandler* MessageHandler() override { return this; }
  void UpdateFindProgress(Abortable& source) override;
  void EndFindProgress() override;
  // The first editor view of each document of the main window's document manager, and the tab
  // walk of the main window; the defaults when the window is no main window.
  std::vector<qmFindView*> OpenDocumentViews() override;
  bool ActivateNextDocument(bool backwards) override;

  bool ProgressShown() const { return progress_ != nullptr; }

 private:
  wxWindow* window_;
  std::function<qmFindView*()> currentView_;
  std::unique_ptr<wxProgressDialog> progress_;
};
