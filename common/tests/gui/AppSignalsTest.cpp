// A quit that a signal asks for waits until the program is back at its main loop's own level:
// not while a dialog runs its own loop, not while the toolkit's native message box is up, not
// inside a loop that a handler runs.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <csignal>
#include <functional>
#include <string>

#include "AppSignals.h"
#include "QmTest.h"

namespace {

// Records the dialog being shown, so that a timer can end the native box.
class ShownDialog : public wxModalDialogHook {
 public:
  wxDialog* dialog = nullptr;

 protected:
  int Enter(wxDialog* d) override {
    dialog = d;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override { dialog = nullptr; }
};

TEST(AppSignals, AQuitWaitsForAModalDialogANativeBoxAndANestedLoop) {
  kor::WatchModalDialogs();
  ShownDialog shown;
  shown.Register();
  std::string log;
  wxTimer during, boxStart, boxTimer, loopStart, inLoop, end;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "quit under dialogs");
  frame->Show();
  // While a dialog is up: the program is not at its main loop's level, and a quit asked for
  // then has not run when the dialog ends; it runs once the main loop has the program again.
  auto askToQuit = [&](const char* what) {
    log += std::string(what) + (kor::AtMainLoopLevel() ? " level" : " below") + ";";
    kor::QuitAtMainLoopLevel([&log, what] { log += std::string("quit after ") + what + ";"; });
  };
  end.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
  wxTheApp->CallAfter([&] {
    log += kor::AtMainLoopLevel() ? "main level;" : "main below;";
    kor::QuitAtMainLoopLevel([&log] { log += "quit at once;"; });
    wxDialog dialog(frame, wxID_ANY, "own loop");
    during.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      askToQuit("dialog");
      dialog.EndModal(wxID_OK);
    });
    during.StartOnce(200);
    dialog.ShowModal();
    log += "dialog ended;";
    // Back on the main loop, the quit waiting comes within its tenth of a second; then the box.
    boxStart.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      boxTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        askToQuit("box");
        if (shown.dialog) gtk_dialog_response(GTK_DIALOG(shown.dialog->GetHandle()), GTK_RESPONSE_OK);
      });
      boxTimer.StartOnce(400);
      wxMessageDialog box(frame, "a native box", "box", wxOK);
      box.ShowModal();
      log += "box ended;";
      loopStart.StartOnce(300);
    });
    // A loop of the program's own run from a handler (as a long task waiting for its end does).
    loopStart.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxEventLoop nested;
      inLoop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        askToQuit("loop");
        nested.Exit();
      });
      inLoop.StartOnce(200);
      nested.Run();
      log += "loop ended;";
      end.StartOnce(400);
    });
    boxStart.StartOnce(300);
  });
  wxTheApp->MainLoop();
  shown.Unregister();
  frame->Destroy();
  EXPECT_EQ(log,
            "main level;quit at once;dialog below;dialog ended;quit after dialog;box below;box ended;quit after box;"
            "loop below;loop ended;quit after loop;");
}

// SIGTERM while a native box is up: the box ends with the answer of its close button (whatever
// buttons it has, never Yes or OK), and the quit closes the windows and ends the main loop. The
// message box runs GTK's own loop; the file, folder, colour and font boxes run the toolkit's but
// are no top-level windows of the program's.
TEST(AppSignals, TerminateEndsANativeBoxAsItsCloseButtonAndQuits) {
  auto message = [](long style) {
    return [style](wxWindow* parent) { return wxMessageDialog(parent, "a native box", "box", style).ShowModal(); };
  };
  struct Case {
    const char* name;
    std::function<int(wxWindow*)> show;
  };
  const Case cases[] = {
      {"ok", message(wxOK)},
      {"ok cancel", message(wxOK | wxCANCEL)},
      {"yes no", message(wxYES_NO)},
      {"yes no cancel", message(wxYES_NO | wxCANCEL)},
      {"file", [](wxWindow* parent) { return wxFileDialog(parent, "file").ShowModal(); }},
      {"folder", [](wxWindow* parent) { return wxDirDialog(parent, "folder").ShowModal(); }},
      {"colour", [](wxWindow* parent) { return wxColourDialog(parent).ShowModal(); }},
      {"font", [](wxWindow* parent) { return wxFontDialog(parent).ShowModal(); }},
  };
  kor::InstallQuitOnTerminate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownDialog shown;
    shown.Register();
    std::string log;
    int answer = wxID_NONE;
    wxTimer term, giveUp;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "quit under a box");
    frame->Bind(wxEVT_CLOSE_WINDOW, [&log, frame](wxCloseEvent&) {
      log += "frame closed;";
      frame->Destroy();
    });
    frame->Show();
    term.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { std::raise(SIGTERM); });
    // A box the quit leaves up is ended here, so that the failure shows instead of a hang.
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      log += "box left up;";
      if (shown.dialog) gtk_dialog_response(GTK_DIALOG(shown.dialog->GetHandle()), GTK_RESPONSE_NO);
    });
    wxTheApp->CallAfter([&] {
      term.StartOnce(300);
      giveUp.StartOnce(5000);
      answer = c.show(frame);
      giveUp.Stop();
      log += "box ended;";
    });
    wxTheApp->MainLoop();
    shown.Unregister();
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(log, "box ended;frame closed;");
  }
  kor::SetMainLoopSignalHandler(SIGTERM, SIG_DFL);
  kor::SetMainLoopSignalHandler(SIGINT, SIG_DFL);
}

}  // namespace

namespace {

int loopSignalCalls = 0;
void CountLoopSignal(int) { ++loopSignalCalls; }

}  // namespace

// A signal taken by several threads at once (as the system hands a process's signal to any
// thread that does not block it) wakes the loop once and calls the handler once, with none of
// the toolkit's checks failing (the test main reports them as failures); one coming while the
// handler runs makes one more call after it; SIG_DFL gives the signal back.
TEST(AppSignals, ASignalTakenByManyThreadsAtOnceMakesOneCallOnTheMainLoop) {
  ASSERT_TRUE(kor::SetMainLoopSignalHandler(SIGUSR1, CountLoopSignal));
  EXPECT_FALSE(kor::SetMainLoopSignalHandler(64, CountLoopSignal));
  EXPECT_FALSE(kor::SetMainLoopSignalHandler(0, CountLoopSignal));
  // Turns of the loop until a call came and a little longer, for any call after it.
  auto settle = [] {
    qmtest::RunLoopUntil([] { return loopSignalCalls > 0; }, std::chrono::milliseconds(2000));
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(15));
  };
  constexpr int kRounds = 60;
  for (int round = 0; round < kRounds; ++round) {
    loopSignalCalls = 0;
    qmtest::RaiseInThreadsAtOnce(SIGUSR1, 8);
    EXPECT_EQ(loopSignalCalls, 0) << "the handler runs on the loop, not in the signal's context";
    settle();
    ASSERT_EQ(loopSignalCalls, 1) << "round " << round;
  }
  // A signal during the handler's own call (here raised by it) is one more call after it.
  loopSignalCalls = 0;
  ASSERT_TRUE(kor::SetMainLoopSignalHandler(SIGUSR1, [](int signal) {
    if (++loopSignalCalls == 1) {
      std::raise(signal);
      std::raise(signal);
    }
  }));
  std::raise(SIGUSR1);
  settle();
  EXPECT_EQ(loopSignalCalls, 2);
  // Given back: the signal is ignored, then the system's default again.
  ASSERT_TRUE(kor::SetMainLoopSignalHandler(SIGUSR1, SIG_IGN));
  loopSignalCalls = 0;
  std::raise(SIGUSR1);
  settle();
  EXPECT_EQ(loopSignalCalls, 0);
  ASSERT_TRUE(kor::SetMainLoopSignalHandler(SIGUSR1, SIG_DFL));
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGUSR1, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}
