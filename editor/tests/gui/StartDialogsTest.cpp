// The modals of the editor's start come up in front with the focus: once drawn, and not before
// the main window is drawn too (a window mapped after the modal would be put over it).
#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "QmTest.h"
#include "qmStartDialogs.h"

namespace {

struct StartDialogsSeen {
  bool beforeMainDrawn = false;  // the modal active while the main window was not yet shown
  bool afterMainDrawn = false;   // and once it was
};

// Shows a modal over `frame` (not yet shown); after a second the frame is shown, and a second
// later the modal ends. Without `hook` the modal is left to the display.
StartDialogsSeen ShowModalBeforeTheMainWindow(bool hook) {
  StartDialogsSeen seen;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(400, 300));
  {
    std::unique_ptr<qmStartDialogsInFront> inFront;
    if (hook) {
      inFront = std::make_unique<qmStartDialogsInFront>();
      inFront->SetMainWindow(frame);
    }
    wxDialog dialog(frame, wxID_ANY, "question", wxPoint(20, 20), wxSize(200, 150));
    wxTimer timer;
    int ticks = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      ++ticks;
      if (ticks == 10) {
        seen.beforeMainDrawn = dialog.IsActive();
        frame->Show();
      } else if (ticks == 20) {
        seen.afterMainDrawn = dialog.IsActive();
        timer.Stop();
        dialog.EndModal(wxID_OK);
      }
    });
    timer.Start(100);
    dialog.ShowModal();
  }
  frame->Destroy();
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true), wxMilliSleep(10);
  return seen;
}

}  // namespace

TEST(StartDialogsInFront, ModalWaitsForTheMainWindowThenHasTheFocus) {
  const StartDialogsSeen plain = ShowModalBeforeTheMainWindow(false);
  EXPECT_FALSE(plain.afterMainDrawn) << "the display gave the modal the focus by itself";
  const StartDialogsSeen hooked = ShowModalBeforeTheMainWindow(true);
  EXPECT_FALSE(hooked.beforeMainDrawn);
  EXPECT_TRUE(hooked.afterMainDrawn);
}
