// Macros played under the macro run dialog in the real main window: a queue plays in turn on
// macro threads, Cancel stops the run between two commands, the play-to-end mode repeats a
// macro over a copied real file until its end, and a macro flagged to play without the dialog
// plays hidden; the view ignores the keyboard while a macro or a script plays.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EvtData.h"
#include "MacroTestMacros.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "cancelmac.h"
#include "commandid.h"
#include "jsfunc.h"
#include "korContainers.h"
#include "macro.h"
#include "macrothread.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMacroFile.h"
#include "qmMain.h"
#include "qmMainDocRules.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "korContainers.h"

// Counted by the program's own operator new.
extern thread_local unsigned long long qmtestBytesAllocated;

namespace {

// Records how each modal dialog ended, and lets every one show as the program shows it.
class RunEnds : public wxModalDialogHook {
 public:
  RunEnds() { Register(); }
  ~RunEnds() override { Unregister(); }
  std::vector<wxString> titles;
  std::vector<int> codes;

 protected:
  int Enter(wxDialog* dialog) override {
    titles.push_back(dialog->GetTitle());
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { codes.push_back(dialog->GetReturnCode()); }
};

// The CPU time spent so far by the calling thread, and by the whole process.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

class MacroRunDialogTest : public qmtest::MainWindowDocumentFixture {
 protected:
  void TearDown() override {
    for (Macro* m : owned) delete m;
    owned.clear();
    MainWindowDocumentFixture::TearDown();
  }
  Macro* Own(Macro* m) {
    owned.push_back(m);
    return m;
  }
  std::string Saved(const std::string& name = "a.txt") {
    Menu(ID_FILE_SAVE_ALL);
    qmtest::Settle(100);
    return qmtest::ReadFile(dir + "/" + name);
  }
  std::vector<Macro*> owned;
};

TEST_F(MacroRunDialogTest, AQueueOfMacrosPlaysInTurnAndTheRunEndsWithAllPlayed) {
  OpenDoc("end\n");
  RunEnds ends;
  frame->RunMacroDialog({Own(qmtest::TypingMacro("ab", 0)), Own(qmtest::TypingMacro("cd", 1)), Own(qmtest::TypingMacro("ef", 2))}, {}, false, false);
  EXPECT_EQ(ends.titles, std::vector<wxString>{"Cancel Operation"});
  EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kAllPlayed});
  EXPECT_FALSE(frame->GetMacroStatus());
  EXPECT_EQ(frame->GetActiveMacroDialog(), nullptr);
  EXPECT_EQ(Saved(), "abcdefend\n");
}

// A run of a macro repeated many times (Play Any with a count) costs the main thread as much for
// each repetition whatever the count: the thread of a repetition does not take a copy of the
// whole run's list of macros (the bytes allocated for each repetition show it). The macro plays
// nothing, so that the repetitions' own work does not hide that cost.
TEST_F(MacroRunDialogTest, EachRepetitionOfALongRunCostsTheSameWhateverTheCount) {
  OpenDoc("end\n");
  Macro* nothing = Own(qmtest::TypingMacro("", 0));
  auto bytesPerRepetition = [&](size_t count) {
    RunEnds ends;
    const unsigned long long before = qmtestBytesAllocated;
    frame->RunMacroDialog(std::vector<Macro*>(count, nothing), {}, false, false);
    const unsigned long long spent = qmtestBytesAllocated - before;
    EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kAllPlayed}) << count;
    return double(spent) / double(count);
  };
  bytesPerRepetition(100);  // the first run's one-off costs
  const double shortRun = bytesPerRepetition(500), longRun = bytesPerRepetition(10000);
  // A copy of the list for each repetition's thread is 8 bytes an entry: 4 KB against 80 KB.
  EXPECT_LT(longRun, 1.5 * shortRun) << shortRun << " bytes against " << longRun;
  EXPECT_FALSE(frame->GetMacroStatus());
  EXPECT_EQ(Saved(), "end\n");
}

TEST_F(MacroRunDialogTest, CancelDuringARunKeepsOnlyTheCommandsAlreadyPlayed) {
  OpenDoc("end\n");
  // The caret's place in the text tells how many characters were typed.
  auto typedSoFar = [this] { return view->GetTextCtrl()->qmTextCtrlCore::GetCaret(0).pos; };
  const long long before = typedSoFar();
  RunEnds ends;
  // Once the first macro has typed a few characters, the user presses Cancel.
  long long atCancel = -1;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<CancelMAC*>(frame->GetActiveMacroDialog());
    if (!dialog || !dialog->IsModal() || typedSoFar() < before + 5) return;
    watch.Stop();
    atCancel = typedSoFar();
    wxCommandEvent click(wxEVT_BUTTON, CancelMAC::kCancelId);
    click.SetEventObject(dialog->FindWindow(CancelMAC::kCancelId));
    dialog->GetEventHandler()->ProcessEvent(click);
  });
  watch.Start(2);
  // Steps are carried out in bursts of many: the macro is long enough for Cancel to come in its
  // middle.
  const size_t length = 200000;
  frame->RunMacroDialog({Own(qmtest::TypingMacro(std::string(length, 'x'), 0)), Own(qmtest::TypingMacro("y", 1))}, {}, false, false);
  watch.Stop();
  EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kCancelled});
  EXPECT_FALSE(frame->GetMacroStatus());
  ASSERT_GE(atCancel, before + 5);
  // Nothing plays after the cancel: at most the command being carried out as Cancel came.
  qmtest::Settle(300);
  const std::string text = Saved();
  const size_t typed = text.size() - 4;
  EXPECT_LE(typed, size_t(atCancel - before) + 1);
  EXPECT_LT(typed, length);
  EXPECT_EQ(text, std::string(typed, 'x') + "end\n");
}

TEST_F(MacroRunDialogTest, PlayToTheEndOfACopiedFileEditsEveryLineOnce) {
  const std::string original = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_GT(original.size(), 10000u);
  OpenDoc(original, "GPL-3");
  // End of line, "#", Down: one line per pass.
  auto* macro = Own(new Macro());
  macro->commands = {qmtest::MacroCommand(194), qmtest::MacroCommand(qmMacText, '#'), qmtest::MacroCommand(qmMacKey, WXK_DOWN)};
  RunEnds ends;
  frame->RunMacroDialog({macro}, {}, true, false);
  EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kAllPlayed});
  std::string expected;
  size_t start = 0;
  while (start < original.size()) {
    const size_t end = original.find('\n', start);
    expected += original.substr(start, end == std::string::npos ? std::string::npos : end - start) + "#";
    if (end != std::string::npos) expected += "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(Saved("GPL-3"), expected);
}

// The quick-record macro of a user commenting out a file: Home, "// " typed, Down.
Macro* CommentOutMacro() {
  auto* macro = new Macro();
  macro->commands = {qmtest::MacroCommand(192), qmtest::MacroCommand(qmMacText, '/'), qmtest::MacroCommand(qmMacText, '/'),
                     qmtest::MacroCommand(qmMacText, ' '), qmtest::MacroCommand(qmMacKey, WXK_DOWN)};
  return macro;
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "int value_" + std::to_string(i) + " = " + std::to_string(i * 7) + ";\n";
  return text;
}

std::string CommentedOut(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    out += "// " + text.substr(start, end - start + 1);
    start = end + 1;
  }
  return out;
}

// Each step of a macro is carried out as it comes, without a pass of the event loop (its idle
// work, a repaint) or a filled status bar for each: a run over thousands of lines passes
// through the loop and fills the bar a few times a second, gives the text of the edit done
// directly and ends with the bar showing where the caret stopped.
TEST_F(MacroRunDialogTest, PlayToTheEndOverThousandsOfLinesGivesTheDirectEditWithoutAPassForEachStep) {
  const int lines = 3000, steps = 5 * lines;
  const std::string original = NumberedLines(lines);
  OpenDoc(original, "table.c");
  int passes = 0;
  auto count = [&passes](wxIdleEvent& event) {
    ++passes;
    event.Skip();
  };
  frame->Bind(wxEVT_IDLE, count);
  const unsigned fillsBefore = frame->StatusBarFillCount();
  qmTextCtrl* ctrl = view->GetTextCtrl();
  ASSERT_NE(ctrl, nullptr);
  const unsigned barSetsBefore = ctrl->VScrollBarSets();
  const unsigned drawnBefore = frame->GetQmStatusBar()->DrawnAtOnce();
  RunEnds ends;
  const auto start = std::chrono::steady_clock::now();
  frame->RunMacroDialog({Own(CommentOutMacro())}, {}, true, false);
  const auto played =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  frame->Unbind(wxEVT_IDLE, count);
  const unsigned fills = frame->StatusBarFillCount() - fillsBefore;
  EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kAllPlayed});
  // One for each step would be 15,000.
  EXPECT_LT(passes, steps / 20) << passes;
  EXPECT_LT(fills, unsigned(steps / 20)) << fills;
  EXPECT_GE(fills, 1u);
  // The scroll bar is set when its numbers on its scale of 1000 change, fewer times than there
  // are lines, not at every step (27,000 times); the status bar's fields are drawn with the
  // paints, never at once.
  const unsigned barSets = ctrl->VScrollBarSets() - barSetsBefore;
  EXPECT_LT(barSets, unsigned(lines)) << barSets;
  // And once a burst at the most, with the numbers the burst has left, or for a paint between
  // two: a burst lasts a twentieth of a second unless the run ends.
  const long long bursts = played / std::chrono::milliseconds(50) + 1;
  EXPECT_LE(barSets, unsigned(2 * bursts)) << barSets << " sets in " << played.count() << " ms";
  EXPECT_EQ(frame->GetQmStatusBar()->DrawnAtOnce(), drawnBefore);
  EXPECT_EQ(Saved("table.c"), CommentedOut(original));
  // The bar was filled after the last step: it shows the caret on the last line.
  qmtest::Settle(100);
  qmtest::ScreenshotIfAsked();
  const wxString position = frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION);
  EXPECT_NE(position.Find(wxString::Format("%d", lines + 1)), wxNOT_FOUND) << position;
}

// The steps of a playback stay steps of their own for undo: undoing them all gives the file
// back, redoing them the played text.
TEST_F(MacroRunDialogTest, APlaybackToTheEndUndoesAndRedoesStepByStep) {
  const std::string original = NumberedLines(40);
  OpenDoc(original, "short.c");
  frame->RunMacroDialog({Own(CommentOutMacro())}, {}, true, false);
  const int64_t steps = doc->UndoSteps();
  ASSERT_GE(steps, 40);
  for (int64_t k = 0; k < steps && doc->UndoPosition() > 0; ++k) doc->UndoRedo(view, true);
  EXPECT_EQ(doc->UndoPosition(), 0);
  EXPECT_EQ(Saved("short.c"), original);
  for (int64_t k = 0; k < steps && doc->UndoPosition() < steps; ++k) doc->UndoRedo(view, false);
  EXPECT_EQ(Saved("short.c"), CommentedOut(original));
}

TEST_F(MacroRunDialogTest, PlayToTheEndWithTheCaretAtTheEndPlaysOnce) {
  OpenDoc("abc");
  qmtest::SendViewCommand(view, ID_END_OF_FILE);
  frame->RunMacroDialog({Own(qmtest::TypingMacro("z", 0))}, {}, true, false);
  EXPECT_EQ(Saved(), "abcz");
}

TEST_F(MacroRunDialogTest, AMacroFlaggedToPlayWithoutTheDialogPlaysHidden) {
  OpenDoc("end\n");
  qmMacroFile* store = qmMacroFile::GetInstance(3, false, nullptr, false, wxString());
  store->AppendMacro(qmtest::TypingMacro("hid", 0), "hidden", 0, 0, CancelMAC::kNoCancelFlag);
  frame->AdoptMacroFile(store);
  RunEnds ends;
  // The macro's hot key: the run starts and the command returns at once.
  EXPECT_TRUE(Menu(ID_MACRO_HOTKEY_FIRST + 0));
  qmtest::RunLoopUntil([&] { return !frame->GetMacroStatus(); }, std::chrono::milliseconds(5000));
  EXPECT_FALSE(frame->GetMacroStatus());
  EXPECT_TRUE(ends.titles.empty());
  qmtest::Settle(100);
  EXPECT_EQ(frame->GetActiveMacroDialog(), nullptr);
  EXPECT_EQ(Saved(), "hidend\n");
  // Played from the list's Play Macro Once, the same macro plays under the dialog.
  frame->PlayMacroAt(0);
  EXPECT_EQ(ends.titles, std::vector<wxString>{"Cancel Operation"});
  EXPECT_EQ(Saved(), "hidhidend\n");
}

TEST_F(MacroRunDialogTest, ASecondMacroFlaggedHiddenStillEndsTheRun) {
  OpenDoc("end\n");
  RunEnds ends;
  // The dialog is seen shown, then hidden while its run goes on.
  std::vector<bool> seen;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<CancelMAC*>(frame->GetActiveMacroDialog());
    if (dialog && dialog->IsModal() && (seen.empty() || seen.back() != dialog->IsShown())) seen.push_back(dialog->IsShown());
  });
  watch.Start(1);
  // Steps are carried out in bursts of many: each macro is long enough to last over several
  // passes of the event loop.
  const size_t length = 3000;
  frame->RunMacroDialog({Own(qmtest::TypingMacro(std::string(length, 'a'), 0)), Own(qmtest::TypingMacro(std::string(length, 'b'), 1))},
                        {0, CancelMAC::kNoCancelFlag}, false, false);
  watch.Stop();
  EXPECT_EQ(ends.codes, std::vector<int>{CancelMAC::kAllPlayed});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(frame->GetMacroStatus());
  EXPECT_EQ(Saved(), std::string(length, 'a') + std::string(length, 'b') + "end\n");
}

}  // namespace

namespace {

// A character typed at a pane, as the keyboard delivers it.
void McTypeAt(qmTextCtrl* pane, wxChar ch) {
  wxKeyEvent key(wxEVT_CHAR);
  key.m_uniChar = ch;
  key.m_keyCode = ch;
  key.SetEventObject(pane);
  pane->GetEventHandler()->ProcessEvent(key);
}

}  // namespace

// While a macro plays the view ignores the keyboard: a key typed meanwhile types nothing and
// the macro types in the pane's insert mode of the settings; afterwards the keyboard types again
// and the pane has the settings' mode.
TEST_F(MacroRunDialogTest, TheViewIgnoresTheKeyboardWhileAMacroPlays) {
  OpenDoc("end\n");
  qmConfig::Instance()->insertMode = true;
  qmTextCtrl* pane = view->GetTextCtrl();
  ASSERT_NE(pane, nullptr);
  // The user had switched the pane to overwrite, which the macro does not play in.
  view->Core().SetInsertModeOnPane(view->GetActivePaneId(), false);
  ASSERT_FALSE(pane->insertMode);
  bool typedDuringRun = false, ignoredDuringRun = false, insertDuringRun = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* dialog = dynamic_cast<CancelMAC*>(frame->GetActiveMacroDialog());
    if (!dialog || !dialog->IsModal() || typedDuringRun) return;
    typedDuringRun = true;
    ignoredDuringRun = view->GetIgnoreKeyboard();
    insertDuringRun = pane->insertMode;
    McTypeAt(pane, 'Q');
  });
  watch.Start(1);
  RunEnds ends;
  frame->RunMacroDialog({Own(qmtest::TypingMacro(std::string(400, 'a'), 0))}, {}, false, false);
  watch.Stop();
  ASSERT_TRUE(typedDuringRun);
  EXPECT_TRUE(ignoredDuringRun);
  EXPECT_TRUE(insertDuringRun);
  EXPECT_FALSE(view->GetIgnoreKeyboard());
  EXPECT_TRUE(pane->insertMode);
  EXPECT_EQ(Saved(), std::string(400, 'a') + "end\n") << "nothing typed between the macro's characters";
  McTypeAt(pane, 'Q');
  EXPECT_EQ(Saved(), std::string(400, 'a') + "Qend\n") << "the keyboard types again";
}

// A script's run tells the view too; a run that ends in another document still gives the
// keyboard back to the view it began in, and a Shift selection left open is copied with
// "Auto Copy Selection".
TEST_F(MacroRunDialogTest, AScriptRunEndsInTheViewItBeganIn) {
  OpenDoc("first\n", "first.txt");
  qmView* first = view;
  frame->SetScriptStatus(true);
  EXPECT_TRUE(frame->GetScriptStatus());
  EXPECT_TRUE(first->GetIgnoreKeyboard());
  OpenDoc("second document\n", "second.txt");
  ASSERT_NE(view, first);
  view->Activate(true);
  qmtest::Settle(100);
  ASSERT_EQ(manager->GetCurrentView(), view);
  // The script selects with Shift and leaves the selection open.
  qmConfig::Instance()->autoCopySelection = true;
  view->SetSelectPos(0, 6, true, false, true, true, false);
  view->Core().SetShift(true);
  frame->SetScriptStatus(false);
  EXPECT_FALSE(frame->GetScriptStatus());
  EXPECT_FALSE(first->GetIgnoreKeyboard());
  EXPECT_FALSE(view->GetIgnoreKeyboard());
  EXPECT_FALSE(view->Core().GetShift());
  std::vector<wchar_t> clip;
  const long long n = view->GetClipboardText(clip);
  EXPECT_EQ(std::wstring(clip.data(), size_t(std::max(0LL, n))), L"second");
  qmConfig::Instance()->autoCopySelection = false;
}

// The number of times the calling thread has gone to sleep of its own accord.
long ThreadSleeps() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw;
}

// A macro thread whose requests follow one another at once, answered at once: the main thread
// looking for the next one does not go to sleep on the queue's lock, which the thread takes to
// queue each request (it slept so for some of every hundred requests, and was woken a good
// while after the thread let the lock go).
TEST(MacroHandOver, TheMainThreadLookingForRequestsSleepsOnNoLock) {
  JSFunc executor;
  wxEvtHandler& handler = executor;
  constexpr int kRounds = 20000;
  int answered = 0;
  handler.Bind(qmEVT_MACRO_REQUEST, [&](kor::korCommandEvent& event) {
    ++answered;
    static_cast<EvtData*>(event.GetClientData())->Signal();
  });
  std::atomic<bool> started{false};
  std::thread macroThread([&] {
    wxMutex mutex;
    wxCondition condition(mutex);
    started = true;
    for (int i = 0; i < kRounds; ++i) {
      EvtData request(&mutex, &condition);
      EvtData::QueueEvent(&executor, qmEVT_MACRO_REQUEST, &request);
      request.WaitForSignal(kMacroHandOverLook);
    }
  });
  while (!started) std::this_thread::yield();
  const long before = ThreadSleeps();
  const auto start = std::chrono::steady_clock::now();
  while (answered < kRounds && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    if (executor.WaitForQueued(std::chrono::seconds(1))) handler.ProcessPendingEvents();
  }
  const long sleeps = ThreadSleeps() - before;
  macroThread.join();
  EXPECT_EQ(answered, kRounds);
  // A sleep now and then when the machine is busy and the thread is made to wait for a core.
  EXPECT_LT(sleeps, kRounds / 200) << sleeps << " sleeps in " << kRounds << " requests";
  handler.DeletePendingEvents();
}

// The hand-over between a macro thread and the main thread: the main thread waiting for the
// next request and the thread waiting for its answer look for it only briefly, then sleep until
// it wakes them; neither spends its time looking while the other is busy for longer. A wait
// with nothing coming ends at its limit.
TEST(MacroHandOver, BothSidesSleepUntilTheOtherHasDoneItsPart) {
  JSFunc executor;
  wxEvtHandler& handler = executor;
  EXPECT_FALSE(executor.HasQueued());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(executor.WaitForQueued(std::chrono::milliseconds(30)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

  // Each request comes a millisecond after the last answer, and is answered a millisecond after
  // it came: a side that looked for the other's part while it waited would spend its time so.
  constexpr int kRounds = 200;
  int answered = 0;
  handler.Bind(qmEVT_MACRO_REQUEST, [&](kor::korCommandEvent& event) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++answered;
    static_cast<EvtData*>(event.GetClientData())->Signal();
  });
  std::atomic<double> threadCpu{0};
  std::thread macroThread([&] {
    wxMutex mutex;
    wxCondition condition(mutex);
    const double before = ThreadCpuMs();
    for (int i = 0; i < kRounds; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EvtData request(&mutex, &condition);
      EvtData::QueueEvent(&executor, qmEVT_MACRO_REQUEST, &request);
      request.WaitForSignal();
    }
    threadCpu = ThreadCpuMs() - before;
  });
  const double before = ThreadCpuMs();
  start = std::chrono::steady_clock::now();
  while (answered < kRounds && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    if (executor.WaitForQueued(std::chrono::seconds(1))) handler.ProcessPendingEvents();
  }
  const double mainCpu = ThreadCpuMs() - before;
  macroThread.join();
  EXPECT_EQ(answered, kRounds);
  // About 400 ms of waiting on each side; a few microseconds of work a round.
  EXPECT_LT(mainCpu, 20.0);
  EXPECT_LT(threadCpu.load(), 20.0);

  // A macro thread of its own waits for each answer the same way: the process spends on it
  // little beside the main thread.
  answered = 0;
  std::unique_ptr<Macro> typing(qmtest::TypingMacro(std::string(kRounds, 'x'), 0));
  MacThread::qmapp = &executor;
  MacThread::macroList = {typing.get()};
  MacThread::macro = typing.get();
  MacThread::abort_.store(false);
  auto* played = new MacThread;
  std::shared_ptr<std::atomic<bool>> running = played->RunningFlag();
  const double processBefore = ProcessCpuMs(), mainBefore = ThreadCpuMs();
  ASSERT_TRUE(played->RunIt());
  start = std::chrono::steady_clock::now();
  while (running->load() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    if (executor.WaitForQueued(std::chrono::milliseconds(100))) handler.ProcessPendingEvents();
  }
  const double others = (ProcessCpuMs() - processBefore) - (ThreadCpuMs() - mainBefore);
  EXPECT_FALSE(running->load());
  EXPECT_EQ(answered, kRounds);
  EXPECT_LT(others, 20.0);
  handler.DeletePendingEvents();
  MacThread::qmapp = nullptr;
  MacThread::macro = nullptr;
  MacThread::macroList.clear();
  typing->DestroyCommands();

  // Something already queued is found at once.
  EvtData record(nullptr, nullptr);
  EvtData::QueueEvent(&executor, qmEVT_MACRO_REQUEST, &record);
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(executor.WaitForQueued(std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  handler.DeletePendingEvents();
  EXPECT_FALSE(executor.HasQueued());
}
