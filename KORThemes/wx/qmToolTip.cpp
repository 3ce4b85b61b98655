// Item tooltips (see qmToolTip.h).
#include "qmToolTip.h"

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <chrono>

// Turns a panel's mouse events into a delayed pop-up. Each motion, leave or timer tick asks
// schedule_ for an action; Apply carries it out on window_ and then re-arms the one-shot timer,
// which leads back through Poll. The text, position and offset of the latest motion are stored
// before Apply, because a later Show reads them. The pop-up lays its text out in ResetTo and
// paints that stored layout in OnPaint, so the margins of the two must agree.
wxBEGIN_EVENT_TABLE(qmToolTipWindow, wxPopupWindow)
  EVT_PAINT(qmToolTipWindow::OnPaint)
wxEND_EVENT_TABLE()

qmToolTipWindow::qmToolTipWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {
  SetFont(*wxSMALL_FONT);
}

void qmToolTipWindow::ResetTo(const qmToolTipText& text) {
  // A caller may pass the reference from GetSource() to lay the same text out again; the copy is
  // then skipped.
  if (&text != &source_) source_ = text;
  wxClientDC dc(this);
  // All text is measured in bold, though OnPaint draws the lines in the plain font.
  dc.SetFont(GetFont().Bold());
  const int maxWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2;
  auto shorten = [&](const wxString& s) { return wxControl::Ellipsize(s, dc, wxELLIPSIZE_MIDDLE, maxWidth); };
  displayed_.title = shorten(source_.title);
  displayed_.image = source_.image;
  displayed_.lines.clear();
  wxSize extent = dc.GetTextExtent(displayed_.title);
  int w = extent.x, h = extent.y;
  const int imageSpace = source_.image.IsOk() ? source_.image.GetLogicalWidth() + 5 : 0;
  if (source_.image.IsOk()) {
    w += imageSpace;
    h = std::max(h, static_cast<int>(source_.image.GetLogicalHeight()));
  }
  for (const wxString& line : source_.lines) {
    displayed_.lines.push_back(shorten(line));
    extent = dc.GetTextExtent(displayed_.lines.back());
    w = std::max(w, extent.x + imageSpace);
    h += extent.y;
  }
  // A 16x16 image, a 100x14 title and one 80x14 line give w = 100 + 21 = 121 and h = 16 + 14 = 30,
  // so the window is 136 by 45.
  const wxSize size(w + (displayed_.image.IsOk() ? 15 : 10), h + 10 + (displayed_.lines.empty() ? 0 : 5));
  SetSize(size);
}

void qmToolTipWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
  const wxColour fore = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(back));
  dc.DrawRectangle(wxPoint(0, 0), client);
  dc.SetBrush(*wxBLACK_BRUSH);
  const wxPoint corner[] = {{1, 1}, {6, 1}, {1, 6}};
  dc.DrawPolygon(3, corner, 0, 0, wxODDEVEN_RULE);
  dc.SetFont(GetFont().Bold());
  dc.SetTextBackground(back);
  dc.SetTextForeground(fore);
  // The text starts after a margin of 5, the image and a gap of 5, matching imageSpace in ResetTo.
  const int x = displayed_.image.IsOk() ? displayed_.image.GetLogicalWidth() + 10 : 5;
  int y = 5;
  if (!displayed_.title.empty()) {
    const wxSize extent = dc.GetTextExtent(displayed_.title);
    // A title without lines is centred vertically, which matters beside a taller image: client
    // height 42 and text height 14 give top = 13.
    const int top = displayed_.lines.empty() ? (client.y - extent.y - 1) / 2 : 5;
    dc.DrawText(displayed_.title, x, top);
    y = top + extent.y + 5;
  }
  dc.SetFont(GetFont());
  for (const wxString& line : displayed_.lines) {
    dc.DrawText(line, x, y);
    y += dc.GetTextExtent(line).y;
  }
  if (displayed_.image.IsOk()) dc.DrawBitmap(displayed_.image, 5, 5, true);
}

namespace {
std::int64_t SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// now_ is declared before schedule_, so the clock is already set when the schedule is built with a
// callback that reads it.
qmToolTipGeneric::qmToolTipGeneric(std::function<std::int64_t()> nowMs)
    : now_(nowMs ? std::move(nowMs) : SteadyNowMs), schedule_([this] { return now_(); }) {
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
}

qmToolTipGeneric::~qmToolTipGeneric() {
  timer_.Stop();
  if (window_) window_->Destroy();
}

void qmToolTipGeneric::Arm() {
  timer_.Stop();
  // A deadline already past must still give a positive delay: deadline 1000 read at 1003 is -3,
  // raised to 1. wxTimer would take -1 as "use the previous interval".
  if (const auto deadline = schedule_.NextDeadline())
    timer_.StartOnce(static_cast<int>(std::max<std::int64_t>(1, *deadline - now_())));
}

// Needs window_ to exist. The size passed is that of the area to keep clear, so the pop-up opens
// beside the pointer and not under it.
void qmToolTipGeneric::Place() {
  window_->Position(position_, wxSize(0, offset_ + 16));
}

void qmToolTipGeneric::Apply(korThemes::ToolTipSchedule::Action action) {
  using Action = korThemes::ToolTipSchedule::Action;
  switch (action) {
    case Action::Hide:
      if (window_ && window_->IsShown()) window_->Hide();
      break;
    case Action::Move:
      if (window_) Place();
      break;
    case Action::Show: {
      wxApp* app = wxTheApp;
      wxWindow* top = app ? app->GetTopWindow() : nullptr;
      if (!top || !FocusAllowsToolTip(wxWindow::FindFocus(), top)) {
        // The schedule has already decided to show, so it must be told that nothing appeared.
        schedule_.Refused();
        break;
      }
      if (!window_) window_ = new qmToolTipWindow(top);
      // The layout comes before Place, since positioning depends on the window's new size.
      window_->ResetTo(text_);
      Place();
      // The top window is raised first: raised after, it would cover the pop-up here.
      top->Raise();
      window_->Show();
      break;
    }
    case Action::None:
      break;
  }
  // Runs after every action, None included, because the call that produced the action may have
  // changed the next deadline.
  Arm();
}

void qmToolTipGeneric::OnMouseMotionEvent(wxWindow* window, const wxMouseEvent& event, const qmToolTipText& text,
                                          int offset) {
  if (!window) {
    Apply(schedule_.OnMotion(false, false));
    return;
  }
  offset_ = offset;
  text_ = text;
  position_ = window->ClientToScreen(event.GetPosition());
  // Compared before Apply, while the window still holds the text it was last shown with.
  const bool same = window_ && window_->IsShown() && window_->GetSource() == text;
  Apply(schedule_.OnMotion(static_cast<bool>(text), same));
}

void qmToolTipGeneric::OnMouseLeaveWindow(const wxMouseEvent&) { Apply(schedule_.OnLeave()); }

void qmToolTipGeneric::OnPrePopup() { Apply(schedule_.OnLeave()); }

// Bypasses Apply so that the timer is not armed again. Clearing window_ keeps the destructor from
// destroying the pop-up twice and lets a later Show create a new one.
void qmToolTipGeneric::OnDestroyEvent(const wxWindowDestroyEvent&) {
  schedule_.Stop();
  timer_.Stop();
  if (window_) {
    window_->Hide();
    window_->Destroy();
    window_ = nullptr;
  }
}

void qmToolTipGeneric::Poll() { Apply(schedule_.Poll()); }

bool qmToolTipGeneric::FocusAllowsToolTip(wxWindow* focus, wxWindow* top) {
  for (wxWindow* w = focus; w; w = w->GetParent()) {
    // Tested first, so `top` may itself be a dialog. No focus at all, or a chain that never meets
    // `top`, refuses the tooltip.
    if (w == top) return true;
    if (dynamic_cast<wxDialog*>(w) || (dynamic_cast<wxFrame*>(w) && w->GetParent()) || dynamic_cast<wxTextCtrl*>(w))
      return false;
  }
  return false;
}
