// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#include "AppSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace kor {
namespace {

// The modal dialogs shown and not yet dismissed, the toolkit's native boxes with them. A dialog
// that another hook answered without showing it never reports its end: a dialog counts until
// it ends or is destroyed.
class ModalDialogWatch : public wxModalDialogHook {
 public:
  bool AnyOpen() const { return !open_.empty(); }
  // Ends the toolkit's native boxes that are up (message, file, folder, colour and font boxes:
  // they are no top-level windows of the program's, and a close event does not end them) with
  // the answer of their close button, the innermost first.
  void EndNativeBoxes() const;

 protected:
  int Enter(wxDialog* dialog) override {
    open_.push_back(dialog);
    dialog->Bind(wxEVT_DESTROY, &ModalDialogWatch::Destroyed);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (Forget(dialog)) dialog->Unbind(wxEVT_DESTROY, &ModalDialogWatch::Destroyed);
  }

 private:
  static void Destroyed(wxWindowDestroyEvent& e);
  bool Forget(wxWindow* dialog) {
    for (size_t i = open_.size(); i-- > 0;)
      if (open_[i] == dialog) {
        open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  std::vector<wxWindow*> open_;
};

ModalDialogWatch* watch = nullptr;

void ModalDialogWatch::EndNativeBoxes() const {
  for (size_t i = open_.size(); i-- > 0;) {
    wxWindow* dialog = open_[i];
    // A window of the program's own is closed as one.
    if (wxTopLevelWindows.Find(dialog)) continue;
    // A box not shown yet, or already taken down, has no widget.
    GtkWidget* widget = dialog->GetHandle();
    if (widget && GTK_IS_DIALOG(widget)) gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
  }
}

void ModalDialogWatch::Destroyed(wxWindowDestroyEvent& e) {
  if (watch && e.GetEventObject() == e.GetWindow()) watch->Forget(e.GetWindow());
  e.Skip();
}

// The quit asked for while the program was below its main loop's level.
class PendingQuit : public wxTimer {
 public:
  std::function<void()> quit;
  void Notify() override {
    if (!AtMainLoopLevel()) return;
    Stop();
    std::function<void()> run = std::move(quit);
    quit = nullptr;
    if (run) run();
  }
};

PendingQuit* pending = nullptr;

void QuitFromSignal(int) {
  // Called from the main loop, not from the signal context. The dialogs that run
  // a loop of their own and the native boxes end first, as by their close button (a box's caller
  // gets the answer of a closed box, never a Yes or an OK); the windows close once the program
  // is back at its main loop (a window closed under a dialog's loop would take the dialog and the
  // code that showed it along).
  wxWindowList dialogs = wxTopLevelWindows;
  for (wxWindow* w : dialogs) {
    auto* dialog = wxDynamicCast(w, wxDialog);
    if (dialog && dialog->IsModal()) dialog->Close(true);
  }
  if (watch) watch->EndNativeBoxes();
  QuitAtMainLoopLevel([] {
    wxWindowList copy = wxTopLevelWindows;
    for (wxWindow* w : copy) w->Close(true);
    if (wxTheApp) wxTheApp->ExitMainLoop();
  });
}

// Signals whose handlers run on the main loop: the signals noted and not yet taken, one bit
// each, and the pipe whose read end wakes the loop. The toolkit's own way (a flag beside its
// wake-up pipe, set after the write) lets two threads taking a signal at once both write, and
// its loop then stops at its "Too many writes to wake-up pipe" check.
constexpr int kLoopSignalLimit = 64;
std::atomic<std::uint64_t> loopSignalsNoted{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the signal context may only use lock-free atomics");
int loopSignalPipe[2] = {-1, -1};
void (*loopSignalHandlers[kLoopSignalLimit])(int) = {};

// The signal's own context, on any thread: only the first signal noted writes.
void NoteLoopSignal(int signal) {
  const int savedErrno = errno;
  const std::uint64_t bit = std::uint64_t(1) << signal;
  if (loopSignalsNoted.fetch_or(bit) == 0) {
    const ssize_t written = ::write(loopSignalPipe[1], "s", 1);
    (void)written;  // a full pipe wakes the loop as well
  }
  errno = savedErrno;
}

// The main loop: the pipe is emptied before the noted signals are taken, so a signal coming
// after the taking writes again and is not lost.
gboolean TakeLoopSignals(gint fd, GIOCondition, gpointer) {
  char bytes[64];
  for (;;) {
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    break;
  }
  const std::uint64_t taken = loopSignalsNoted.exchange(0);
  for (int signal = 1; signal < kLoopSignalLimit; ++signal)
    if ((taken >> signal & 1) && loopSignalHandlers[signal]) loopSignalHandlers[signal](signal);
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool SetMainLoopSignalHandler(int signal, void (*handler)(int)) {
  if (signal <= 0 || signal >= kLoopSignalLimit) return false;
  const bool install = handler != SIG_DFL && handler != SIG_IGN;
  if (install && loopSignalPipe[0] < 0) {
    // Made once and never closed: a handler may run on any thread until the process ends.
    if (::pipe2(loopSignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
      loopSignalPipe[0] = loopSignalPipe[1] = -1;
      return false;
    }
    g_unix_fd_add(loopSignalPipe[0], G_IO_IN, TakeLoopSignals, nullptr);
  }
  loopSignalHandlers[signal] = install ? handler : nullptr;
  struct sigaction action {};
  action.sa_handler = install ? NoteLoopSignal : handler;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on, as under the toolkit's handler: a signal never makes a read
  // or a write of the program's fail.
  action.sa_flags = SA_RESTART;
  return ::sigaction(signal, &action, nullptr) == 0;
}

void WatchModalDialogs() {
  if (watch) return;
  watch = new ModalDialogWatch;
  watch->Register();
}

bool AtMainLoopLevel() {
  if (!wxTheApp) return true;
  wxEventLoopBase* main = wxTheApp->GetMainLoop();
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  if (!main || active != main || main->IsYielding()) return false;
  return !(watch && watch->AnyOpen());
}

void QuitAtMainLoopLevel(std::function<void()> quit) {
  if (AtMainLoopLevel()) {
    if (pending) {
      pending->Stop();
      pending->quit = nullptr;
    }
    quit();
    return;
  }
  if (!pending) pending = new PendingQuit;
  pending->quit = std::move(quit);
  if (!pending->IsRunning()) pending->Start(100);
}

void InstallQuitOnTerminate() {
  if (!wxTheApp) return;
  WatchModalDialogs();
  SetMainLoopSignalHandler(SIGTERM, QuitFromSignal);
  SetMainLoopSignalHandler(SIGINT, QuitFromSignal);
}
}  // namespace kor
