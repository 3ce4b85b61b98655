// Closing after leaving full screen (see FullScreen.h).
#include "FullScreen.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/timer.h>

namespace platform {

namespace {

// Waits for the window manager's report, for the timer, or for the window's end, whichever
// comes first, then goes away.
class FullScreenCloser : public wxEvtHandler {
 public:
  FullScreenCloser(wxTopLevelWindow* window, std::chrono::milliseconds wait) : window_(window), timer_(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Finish(true); });
    window_->Bind(wxEVT_DESTROY, &FullScreenCloser::OnDestroy, this);
    signal_ = g_signal_connect(window_->GetHandle(), "window-state-event", G_CALLBACK(OnWindowState), this);
    timer_.StartOnce(static_cast<int>(wait.count()));
  }

 private:
  static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<FullScreenCloser*>(data);
    if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) && !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN))
      self->Finish(true);
    return FALSE;
  }
  void OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == window_) Finish(false);
  }
  void Finish(bool close) {
    wxTopLevelWindow* window = window_;
    if (!window) return;
    window_ = nullptr;
    timer_.Stop();
    g_signal_handler_disconnect(window->GetHandle(), signal_);
    window->Unbind(wxEVT_DESTROY, &FullScreenCloser::OnDestroy, this);
    wxTheApp->ScheduleForDestruction(this);
    if (close) window->Close(false);
  }

  wxTopLevelWindow* window_;
  wxTimer timer_;
  gulong signal_ = 0;
};

}  // namespace

void CloseAfterLeavingFullScreen(wxTopLevelWindow* window, std::chrono::milliseconds wait) {
  if (!window) return;
  if (!window->IsFullScreen() || !window->GetHandle()) {
    window->Close(false);
    return;
  }
  new FullScreenCloser(window, wait);
  window->ShowFullScreen(false);
}

}  // namespace platform
