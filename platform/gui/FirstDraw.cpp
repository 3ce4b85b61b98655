// Work that needs a top-level window where the window manager has put it (see FirstDraw.h).
#include "FirstDraw.h"

#include <gtk/gtk.h>
#include <wx/app.h>

#include <utility>

namespace platform {

namespace {

class FirstDrawWaiter : public wxEvtHandler {
 public:
  FirstDrawWaiter(wxTopLevelWindow* window, std::function<void()> then) : window_(window), then_(std::move(then)) {
    window_->Bind(wxEVT_DESTROY, &FirstDrawWaiter::OnDestroy, this);
    signal_ = g_signal_connect_after(window_->GetHandle(), "draw", G_CALLBACK(OnDraw), this);
  }

 private:
  static gboolean OnDraw(GtkWidget*, cairo_t*, gpointer data) {
    auto* self = static_cast<FirstDrawWaiter*>(data);
    if (wxTopLevelWindow* window = self->Finish()) window->CallAfter(std::move(self->then_));
    return FALSE;
  }
  void OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == window_) Finish();
  }
  wxTopLevelWindow* Finish() {
    wxTopLevelWindow* window = window_;
    if (!window) return nullptr;
    window_ = nullptr;
    g_signal_handler_disconnect(window->GetHandle(), signal_);
    window->Unbind(wxEVT_DESTROY, &FirstDrawWaiter::OnDestroy, this);
    wxTheApp->ScheduleForDestruction(this);
    return window;
  }

  wxTopLevelWindow* window_;
  std::function<void()> then_;
  gulong signal_ = 0;
};

}  // namespace

void AfterFirstDraw(wxTopLevelWindow* window, std::function<void()> then) {
  if (!window || !window->GetHandle()) return;
  new FirstDrawWaiter(window, std::move(then));
}

}  // namespace platform
