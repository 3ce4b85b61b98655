// Modals shown at the editor's start come up in front (see qmStartDialogs.h).
#include "qmStartDialogs.h"

#include <vector>

#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "FirstDraw.h"
#include "WindowPresent.h"

struct qmStartDialogsInFront::State {
  wxWeakRef<wxTopLevelWindow> main;
  bool mainDrawn = false;
  std::vector<wxWeakRef<wxDialog>> waiting;  // drawn before the main window
};

qmStartDialogsInFront::qmStartDialogsInFront() : state_(std::make_shared<State>()) { Register(); }

qmStartDialogsInFront::~qmStartDialogsInFront() { Unregister(); }

void qmStartDialogsInFront::SetMainWindow(wxTopLevelWindow* window) {
  state_->main = window;
  state_->mainDrawn = false;
  const std::weak_ptr<State> weak = state_;
  platform::AfterFirstDraw(window, [weak, window] {
    const std::shared_ptr<State> state = weak.lock();
    if (!state || state->main.get() != window) return;
    state->mainDrawn = true;
    // The last one shown is the one the user answers first: it goes in front last.
    std::vector<wxWeakRef<wxDialog>> waiting;
    waiting.swap(state->waiting);
    for (wxWeakRef<wxDialog>& dialog : waiting) platform::PresentWindow(dialog.get());
  });
}

int qmStartDialogsInFront::Enter(wxDialog* dialog) {
  const std::weak_ptr<State> weak = state_;
  wxWeakRef<wxDialog> shown(dialog);
  platform::AfterFirstDraw(dialog, [weak, shown] {
    const std::shared_ptr<State> state = weak.lock();
    if (!state || !shown) return;
    if (state->main && !state->mainDrawn)
      state->waiting.push_back(shown);
    else
      platform::PresentWindow(shown.get());
  });
  return wxID_NONE;
}
