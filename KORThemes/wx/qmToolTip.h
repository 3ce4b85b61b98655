// The delayed item tooltips of the editor's panels: what one shows (bold title, plain lines,
// an optional image), the borderless pop-up that lays it out and paints it, and the object a
// panel owns and feeds with its mouse events.
#pragma once
#include <wx/bitmap.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ToolTipSchedule.h"

class qmToolTipText {
 public:
  wxString title;
  wxBitmap image;
  std::vector<wxString> lines;

  explicit operator bool() const { return !title.empty() || !lines.empty() || image.IsOk(); }
  // Images count only as present or absent.
  bool operator==(const qmToolTipText& o) const {
    return title == o.title && image.IsOk() == o.image.IsOk() && lines == o.lines;
  }
  bool operator!=(const qmToolTipText& o) const { return !(*this == o); }
};

class qmToolTipWindow : public wxPopupWindow {
 public:
  explicit qmToolTipWindow(wxWindow* parent);
  // Lays the text out (title and lines shortened in the middle to half the screen width) and
  // sizes the window to it.
  void ResetTo(const qmToolTipText& text);
  const qmToolTipText& GetDisplayed() const { return displayed_; }
  const qmToolTipText& GetSource() const { return source_; }

 private:
  void OnPaint(wxPaintEvent& event);
  qmToolTipText displayed_, source_;

  wxDECLARE_EVENT_TABLE();
};

class qmToolTipGeneric {
 public:
  // `nowMs` is the clock; the default is the steady clock.
  explicit qmToolTipGeneric(std::function<std::int64_t()> nowMs = {});
  virtual ~qmToolTipGeneric();

  void OnMouseMotionEvent(wxWindow* window, const wxMouseEvent& event, const qmToolTipText& text, int offset);
  void OnMouseLeaveWindow(const wxMouseEvent& event);
  void OnPrePopup();
  void OnDestroyEvent(const wxWindowDestroyEvent& event);
  // Runs what is due now; the timer calls it, and so can a test that moved its clock.
  void Poll();

  qmToolTipWindow* GetWindow() const { return window_; }
  bool IsShown() const { return window_ && window_->IsShown(); }
  // Whether a tooltip may show with this focus: the walk from the focused window up reaches
  // `top` without passing a dialog, a frame with a parent or a text field.
  static bool FocusAllowsToolTip(wxWindow* focus, wxWindow* top);

 private:
  void Apply(korThemes::ToolTipSchedule::Action action);
  void Place();
  void Arm();

  std::function<std::int64_t()> now_;
  korThemes::ToolTipSchedule schedule_;
  wxTimer timer_;
  qmToolTipWindow* window_ = nullptr;
  qmToolTipText text_;
  wxPoint position_;
  int offset_ = 0;
};
