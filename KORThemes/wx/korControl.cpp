// The themed custom-control base (see korControl.h).
#include "korControl.h"

#include <gtk/gtk.h>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korControl, wxControl);

wxBEGIN_EVENT_TABLE(korControl, wxControl)
  EVT_WINDOW_DESTROY(korControl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korControl::korControl() : ThemableControl(0), property_(0) {}

korControl::korControl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : ThemableControl(context), property_(context) {
  wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
  ApplyThemeLocal();
}

bool korControl::Create(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style) {
  SetThemeContext(context);
  property_.Load(context);
  const bool created = wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
  ApplyThemeLocal();
  return created;
}

void korControl::ApplyThemeLocal() {
  if (!GetHandle()) return;
  const wxColour background = wxCol(property_.background);
  if (!gtk_widget_get_realized(GetHandle())) {
    // A widget not realized yet (a tab never shown) is styled when it is realized: the window
    // knows its colour from now on, the toolkit's style for it is made once, when first needed.
    if (wxWindowBase::SetBackgroundColour(background)) backgroundPending_ = true;
  } else {
    SetBackgroundColour(background);
  }
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
}

void korControl::GTKHandleRealized() {
  if (backgroundPending_) {
    backgroundPending_ = false;
    GTKApplyWidgetStyle(true);
  }
  wxControl::GTKHandleRealized();
}

void korControl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
