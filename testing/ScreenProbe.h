// Pixels as the X server shows them, for tests that probe what a window really drew.
#pragma once
#include <gtk/gtk.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "GuiFocus.h"
#include "QmTest.h"

namespace qmtest {

struct Pixel {
  int r, g, b;
  bool Near(const wxColour& c, int tolerance = 8) const {
    return std::abs(r - c.Red()) <= tolerance && std::abs(g - c.Green()) <= tolerance &&
           std::abs(b - c.Blue()) <= tolerance;
  }
  bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

// What the screen shows in a rectangle (screen coordinates).
class Shot {
 public:
  explicit Shot(const wxRect& r) : rect_(r) {
    pixbuf_ = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
  }
  ~Shot() {
    if (pixbuf_) g_object_unref(pixbuf_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  bool ok() const { return pixbuf_ != nullptr; }
  Pixel At(int x, int y) const {  // relative to the rectangle
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_) +
                      x * gdk_pixbuf_get_n_channels(pixbuf_);
    return Pixel{p[0], p[1], p[2]};
  }
  int Count(const wxColour& c, int tolerance = 8) const {
    int n = 0;
    for (int y = 0; y < rect_.height; ++y)
      for (int x = 0; x < rect_.width; ++x) n += At(x, y).Near(c, tolerance);
    return n;
  }
  int width() const { return rect_.width; }
  int height() const { return rect_.height; }

 private:
  wxRect rect_;
  GdkPixbuf* pixbuf_ = nullptr;
};

inline void Settle(int ms = 300) { RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// A widget's rectangle on the screen.
inline wxRect ScreenRect(GtkWidget* widget) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &ox, &oy);
  return wxRect(ox + a.x, oy + a.y, a.width, a.height);
}

// Shows a top-level window, waits until the screen has it and lets it paint.
// A window's rectangle on the screen.
inline wxRect ScreenRectOf(wxWindow* window) { return wxRect(window->GetScreenPosition(), window->GetSize()); }

inline void ShowOnScreen(wxWindow* frame, int settleMs = 500) {
  frame->Show();
  frame->Raise();
  RunLoopUntil([frame] { return frame->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
  Settle(settleMs);
}

// Saves the whole screen where QM_SCREENSHOT says, for a person to look at.
inline void ScreenshotIfAsked() {
  if (const char* path = std::getenv("QM_SCREENSHOT")) Shell(std::string("import -window root '") + path + "'");
}

// Gives a window the keyboard focus and waits until it has it. Its top-level window first takes
// the display's input focus (TakeInputFocus): without it, once another program on the display
// took the focus (one an earlier test started), keys sent through the server (xdotool, the
// toolkit's simulator) go to the window under the pointer, wherever an earlier test left it.
inline void FocusOn(wxWindow* w, int settleMs = 300) {
  TakeInputFocus(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w)));
  w->SetFocus();
  RunLoopUntil([w] { return wxWindow::FindFocus() == w; }, std::chrono::milliseconds(3000));
  Settle(settleMs);
}

}  // namespace qmtest
