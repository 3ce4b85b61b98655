// Themed buttons and the static box (see korButton.h).
#include "korButton.h"

#include "Theme.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "WidgetCss.h"

namespace korThemes {

namespace {
bool CompareLook() { return Theme::mode == Theme::MODE_COMPARE; }
bool Has(int state, int flag) { return CompareLook() ? state == flag : (state & flag) != 0; }
// What a disabled colour blends towards.
const Color& DisabledBase(const Color& parentBackground, const ThemePropertyButton& property) {
  return CompareLook() ? property.dockableBackground : parentBackground;
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(korButton, wxButton);
wxIMPLEMENT_DYNAMIC_CLASS(korToggleButton, wxToggleButton);
wxIMPLEMENT_DYNAMIC_CLASS(korStaticBox, wxStaticBox);

wxBEGIN_EVENT_TABLE(korButton, wxButton)
  EVT_WINDOW_DESTROY(korButton::OnWindowDestroy)
wxEND_EVENT_TABLE()
wxBEGIN_EVENT_TABLE(korToggleButton, wxToggleButton)
  EVT_WINDOW_DESTROY(korToggleButton::OnWindowDestroy)
wxEND_EVENT_TABLE()
wxBEGIN_EVENT_TABLE(korStaticBox, wxStaticBox)
  EVT_WINDOW_DESTROY(korStaticBox::OnWindowDestroy)
wxEND_EVENT_TABLE()

wxRect korButton::GetButtonPaintRect(wxAnyButton* button) {
  const wxPoint origin = button->GetClientAreaOrigin();
  const wxSize size = button->GetClientSize();
  return wxRect(-origin.x, -origin.y, size.x + 2 * origin.x, size.y + 3 * origin.y);
}

void korButton::DrawBackground(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                               const wxRect& rect, int state, int parts) {
  Gradient face;
  Color border;
  if (Has(state, BUTTON_DISABLED)) {
    const Color& base = DisabledBase(parentBackground, property);
    face = Gradient(GetDisabledColor(base, property.background.start), GetDisabledColor(base, property.background.finish));
    border = property.border;
  } else if (Has(state, BUTTON_PRESSED)) {
    face = property.backgroundChecked;
    border = property.borderClicked;
  } else {
    face = property.background;
    border = property.border;
  }
  if (parts & BUTTON_PART_FILL) dc.GradientFillLinear(rect, wxCol(face.start), wxCol(face.finish), wxNORTH);
  if (parts & BUTTON_PART_BORDER) {
    dc.SetPen(wxPen(wxCol(border), 1, wxPENSTYLE_SOLID));
    const int right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    // The toolkit leaves a line's last point out: the top and left lines reach one pixel past
    // the rectangle, the compare program's stop on its last pixel.
    const int past = CompareLook() ? 0 : 1;
    dc.DrawLine(rect.x, rect.y, right + past, rect.y);
    dc.DrawLine(rect.x, rect.y, rect.x, bottom + past);
    dc.DrawLine(right, bottom, right, rect.y);
    dc.DrawLine(right, bottom, rect.x, bottom);
  }
}

void korButton::DrawText(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                         const wxString& label, const wxRect& rect, int state) {
  wxCoord tw = 0, th = 0;
  dc.GetTextExtent(label, &tw, &th);
  Color colour = property.text;
  if (Has(state, BUTTON_PRESSED))
    colour = property.textChecked;
  else if (Has(state, BUTTON_DISABLED))
    colour = GetDisabledColor(DisabledBase(parentBackground, property), property.text);
  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  dc.SetTextForeground(wxCol(colour));
  dc.DrawText(label, (2 * rect.x + rect.width - 1) / 2 - tw / 2, (2 * rect.y + rect.height - 1) / 2 - th / 2);
}

korButton::korButton() : ThemableControl(0), property_(0) {}

korButton::korButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                     long style)
    : korButton(0, parent, id, label, pos, size, style) {}

korButton::korButton(int context, wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxButton(parent, id, label, pos, size, style, wxDefaultValidator, "button"),
      ThemableControl(context),
      property_(context) {
  PaintNativeWidgetWith(this, [this](wxDC& dc) { CommonPaint(dc); });
}

int korButton::GetRenderState() {
  if (!IsEnabled()) return BUTTON_DISABLED;
  return isHighlighted(GetHandle()) ? BUTTON_PRESSED : BUTTON_NORMAL;
}

void korButton::CommonPaint(wxDC& dc) {
  const wxRect rect = GetButtonPaintRect(this);
  const int state = GetRenderState();
  const Color parent = GetParentPanelBgColor(this);
  DrawBackground(parent, property_, dc, rect, state, BUTTON_PART_FILL | BUTTON_PART_BORDER);
  DrawText(parent, property_, dc, GetLabel(), rect, state);
}

void korButton::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

korToggleButton::korToggleButton() : ThemableControl(0), property_(0) {}

korToggleButton::korToggleButton(int context, wxWindow* parent, wxWindowID id, const wxString& label,
                                 const wxPoint& pos, const wxSize& size, long style)
    : wxToggleButton(parent, id, label, pos, size, style, wxDefaultValidator, "check"),
      ThemableControl(context),
      property_(context) {
  PaintNativeWidgetWith(this, [this](wxDC& dc) { CommonPaint(dc); });
}

int korToggleButton::GetRenderState() { return isHighlighted(GetHandle()) ? BUTTON_PRESSED : BUTTON_NORMAL; }

void korToggleButton::CommonPaint(wxDC& dc) {
  const wxRect rect = korButton::GetButtonPaintRect(this);
  const int state = GetValue() ? BUTTON_PRESSED : GetRenderState();
  const Color parent = GetParentPanelBgColor(this);
  korButton::DrawBackground(parent, property_, dc, rect, state, BUTTON_PART_FILL | BUTTON_PART_BORDER);
  korButton::DrawText(parent, property_, dc, GetLabel(), rect, state);
}

void korToggleButton::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

korStaticBox::korStaticBox() : ThemableControl(0), property_(0) {}

korStaticBox::korStaticBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style)
    : korStaticBox(0, parent, id, label, pos, size, style) {}

korStaticBox::korStaticBox(int context, wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxStaticBox(parent, id, label, pos, size, style, "groupBox"), ThemableControl(context), property_(context) {
  ApplyThemeLocal();
}

void korStaticBox::ApplyThemeLocal() {
  if (!GetHandle()) return;
  const Color label = IsEnabled() ? property_.label : GetDisabledColor(this, property_.label);
  SetForegroundColour(wxCol(label));
  // The native label keeps its own colour for the disabled state unless told otherwise.
  SetWidgetCss(this, "label, label:disabled, label:backdrop { color: " + label.GetString() + "; }\n");
  Refresh(false);
}

bool korStaticBox::Enable(bool enable) {
  const bool changed = wxStaticBox::Enable(enable);
  ApplyTheme();
  return changed;
}

void korStaticBox::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
