// Toolkit forms of theme colours and fonts (see ThemeColorsWx.h).
#include "ThemeColorsWx.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/settings.h>

#include "ThemeColorsCore.h"

namespace korThemes {

wxColour wxCol(const Color& colour) { return wxColour(colour.Red(), colour.Green(), colour.Blue(), 255); }

Color FromWxCol(const wxColour& colour) { return Color(colour.Red(), colour.Green(), colour.Blue()); }

wxFont GetWxFont(const Font& font) {
  if (font.IsEmpty()) {
    wxFont f(wxFontInfo(12).Family(wxFONTFAMILY_MODERN));
    f.SetFaceName(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName());  // for "Lucida Grande"
    return f;
  }
  wxString face(font.face.c_str(), wxConvLibc);
  if (face == "Lucida Grande") face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
  else if (face == "Menlo") face = "Monospace";
  wxFontInfo info(font.size);
  info.Family(wxFONTFAMILY_DEFAULT).FaceName(face).Bold(font.bold).Italic(font.italic).Underlined(font.underline);
  return wxFont(info);
}

void DrawRectangleOutline(wxDC& dc, const wxRect& r, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  const int x = r.x, y = r.y, w = r.width, h = r.height;
  dc.DrawLine(x, y, x + w - 1, y);
  dc.DrawLine(x + w - 1, y, x + w - 1, y + h - 1);
  dc.DrawLine(x + w - 1, y + h - 1, x, y + h - 1);
  dc.DrawLine(x, y + h - 1, x, y);
}

namespace {
// Outline panels and static boxes show their parent's background through.
bool IsSeeThrough(const wxWindow* window) {
  static const wxChar* const kNames[] = {wxT("korComboBoxOutlineContainer"), wxT("korTextCtrlOutlineContainer"),
                                         wxT("korStaticBox")};
  for (const wxChar* name : kNames) {
    const wxClassInfo* info = wxClassInfo::FindClass(name);
    if (info && window->IsKindOf(info)) return true;
  }
  return false;
}
}  // namespace

wxColour wxGetParentPanelBgColor(wxWindow* window) {
  if (!window) return *wxBLACK;
  for (wxWindow* ancestor = window->GetParent(); ancestor; ancestor = ancestor->GetParent())
    if (!IsSeeThrough(ancestor)) return ancestor->GetBackgroundColour();
  return *wxBLACK;
}

Color GetParentPanelBgColor(wxWindow* window) { return FromWxCol(wxGetParentPanelBgColor(window)); }

Color GetDisabledColor(wxWindow* window, const Color& colour) {
  return GetDisabledColor(GetParentPanelBgColor(window), colour);
}

Gradient GetDisabledGradient(wxWindow* window, const Gradient& gradient) {
  return GetDisabledGradient(GetParentPanelBgColor(window), gradient);
}

int GetDefaultMargin() { return 4; }
int GetSmallButtonWidth() { return 26; }
int GetComboBoxHeight() { return 22; }

bool isRetinaDisplayAttached() {
  double most = 1.0;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) most = std::max(most, wxDisplay(i).GetScaleFactor());
  return most > 1.0;
}

bool isHighlighted(void* control) {
  if (!control || !GTK_IS_WIDGET(control)) return false;
  return (gtk_widget_get_state_flags(GTK_WIDGET(control)) & GTK_STATE_FLAG_ACTIVE) != 0;
}

wxString ChopText(wxDC& dc, const wxString& text, int maxWidth) {
  if (dc.GetTextExtent(text).x <= maxWidth) return text;
  wxString fitted = "...";
  for (size_t length = 0; length <= text.length(); ++length) {
    const wxString candidate = text.Left(length) + "...";
    if (dc.GetTextExtent(candidate).x > maxWidth) break;
    fitted = candidate;
  }
  return fitted;
}

}  // namespace korThemes
