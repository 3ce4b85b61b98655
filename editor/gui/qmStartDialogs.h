// The dialogs and message boxes the editor shows while it starts, before the user has given it
// any input: the question about a large file's temporary copy, the errors of the command line's
// files, the session's questions. A window manager that keeps a new window from taking the
// focus of the active one (or that maps the main window, whose showing waits for the frame's
// extents, after the dialog) leaves such a modal behind the main window, which then seems
// frozen. While this lives every modal is brought in front with the focus once it is drawn and
// once the main window is drawn too.
#pragma once

#include <memory>

#include <wx/modalhook.h>

class wxTopLevelWindow;

class qmStartDialogsInFront : public wxModalDialogHook {
 public:
  qmStartDialogsInFront();
  ~qmStartDialogsInFront() override;

  // The window the modals must not stay behind; until it is drawn, a drawn modal waits for it.
  void SetMainWindow(wxTopLevelWindow* window);

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  struct State;
  std::shared_ptr<State> state_;
};
