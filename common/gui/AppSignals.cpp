// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#include "AppSignals.h"

#include <csignal>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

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
  // The toolkit calls this from its main loop, not from the signal context. The dialogs that run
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

}  // namespace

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
  wxTheApp->SetSignalHandler(SIGTERM, QuitFromSignal);
  wxTheApp->SetSignalHandler(SIGINT, QuitFromSignal);
}
}  // namespace kor
