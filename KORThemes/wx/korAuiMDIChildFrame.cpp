// The themed MDI child frame and scroll bar (see korAuiMDIChildFrame.h).
#include "korAuiMDIChildFrame.h"

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korAuiMDIChildFrame, kor::AuiMDIChildFrame);

korAuiMDIChildFrame::korAuiMDIChildFrame() : ThemableControl(0), property_(0) {}

korAuiMDIChildFrame::korAuiMDIChildFrame(int themeId, kor::AuiMDIParentFrame* parent, wxWindowID id,
                                         const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : kor::AuiMDIChildFrame(parent, id, title, pos, size, style, "frame"),
      ThemableControl(themeId),
      property_(themeId) {
  ApplyTheme();
}

bool korAuiMDIChildFrame::Destroy() {
  NotifyDestroy();
  return kor::AuiMDIChildFrame::Destroy();
}

void korAuiMDIChildFrame::ApplyThemeLocal() {
  SetBackgroundColour(wxCol(property_.background));
  Refresh();
}

wxIMPLEMENT_DYNAMIC_CLASS(korScrollBar, wxScrollBar);

wxBEGIN_EVENT_TABLE(korScrollBar, wxScrollBar)
  EVT_WINDOW_DESTROY(korScrollBar::OnWindowDestroy)
wxEND_EVENT_TABLE()

void korScrollBar::Property::Load(int id) {
  if (id == 1) {
    ThemePropertyScrollBar::Load(2);  // the compare text's match colour as the track
  } else {
    ThemePropertyScrollBar::Load(id);
    background = Color(0, 0, 0);
  }
}

korScrollBar::korScrollBar() : ThemableControl(0), property_(0) {}

korScrollBar::korScrollBar(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style)
    : wxScrollBar(parent, id, pos, size, style, wxDefaultValidator, "scrollBar"),
      ThemableControl(themeId),
      property_(themeId) {
  ApplyTheme();
}

void korScrollBar::ApplyThemeLocal() {
  if (ScrollBarThemeHook hook = GetScrollBarThemeHook())
    hook(this, IsVertical() ? wxVERTICAL : wxHORIZONTAL, true, wxCol(property_.knob), wxCol(property_.knobHighlighted),
         wxCol(property_.background));
}

void korScrollBar::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
