// The themed static text (see korStaticText.h).
#include "korStaticText.h"

#include "ThemeColorsWx.h"

#include "ThemeHooks.h"

namespace korThemes {

// Puts the theme's text colour on the window. The constructors with a parent, theme switches and
// Enable all lead to ApplyThemeLocal, which picks the plain or the disabled colour from the
// current state.
wxIMPLEMENT_DYNAMIC_CLASS(korStaticText, wxStaticText);

wxBEGIN_EVENT_TABLE(korStaticText, wxStaticText)
  EVT_WINDOW_DESTROY(korStaticText::OnWindowDestroy)
wxEND_EVENT_TABLE()

korStaticText::korStaticText() : ThemableControl(0), property_(0) {}

korStaticText::korStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style)
    : korStaticText(0, parent, id, label, pos, size, style) {}

korStaticText::korStaticText(int context, wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxStaticText(parent, id, label, pos, size, style, "staticText"), ThemableControl(context), property_(context) {
  ApplyThemeLocal();
}

void korStaticText::ApplyThemeLocal() {
  // A default-constructed text has no window yet, so there is nothing to colour.
  if (!GetHandle()) return;
  const Color text = IsEnabled() ? property_.text : GetDisabledColor(this, property_.text);
  SetForegroundColour(wxCol(text));
  Refresh(false, nullptr);
}

bool korStaticText::Enable(bool enable) {
  // The base goes first because ApplyThemeLocal reads IsEnabled; in the other order the text would
  // keep the colour of the old state.
  const bool changed = wxStaticText::Enable(enable);
  ApplyTheme();
  return changed;
}

void korStaticText::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
