// The themed gauge (see korGauge.h).
#include "korGauge.h"

#include "ThemeHooks.h"

namespace korThemes {

// Gives its context to both the theming base and the property, and passes destroy events to
// LeaveRegistryOnDestroy; no method here paints or sets a colour, so the toolkit's gauge drawing
// stays as it is.
wxIMPLEMENT_DYNAMIC_CLASS(korGauge, wxGauge);

wxBEGIN_EVENT_TABLE(korGauge, wxGauge)
  EVT_WINDOW_DESTROY(korGauge::OnWindowDestroy)
wxEND_EVENT_TABLE()

korGauge::korGauge() : ThemableControl(0), property_(0) {}

korGauge::korGauge(int context, wxWindow* parent, wxWindowID id, int range, const wxPoint& pos, const wxSize& size,
                   long style)
    : wxGauge(parent, id, range, pos, size, style, wxDefaultValidator, "gauge"),
      ThemableControl(context),
      property_(context) {}

void korGauge::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
