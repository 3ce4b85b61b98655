// The themed tree control (see korTreeCtrl.h).
#include "korTreeCtrl.h"

#include "SelectionColours.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korTreeCtrl, wxTreeCtrl);

wxBEGIN_EVENT_TABLE(korTreeCtrl, wxTreeCtrl)
  EVT_WINDOW_DESTROY(korTreeCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korTreeCtrl::korTreeCtrl() : ThemableControl(0), property_(0) {}

korTreeCtrl::korTreeCtrl(int context, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : ThemableControl(context), property_(context) {
  wxTreeCtrl::Create(parent, id, pos, size, style, wxDefaultValidator, "treeCtrl");
  ApplyThemeLocal();
}

void korTreeCtrl::SetThemeColors(const wxColour& highlightText, const wxColour& highlightBackground,
                                 const wxColour& inactiveHighlightText, const wxColour& inactiveHighlightBackground) {
  // The generic tree fills some selected rows with these two brushes; the rest, and the text
  // of every selected row, go through the toolkit's selection drawing.
  highlightText_ = highlightText;
  inactiveHighlightText_ = inactiveHighlightText;
  m_hilightBrush = wxBrush(highlightBackground);
  m_hilightUnfocusedBrush = wxBrush(inactiveHighlightBackground);
  kor::SetSelectionColours(this, {highlightText, highlightBackground, inactiveHighlightText, inactiveHighlightBackground});
}

wxColour korTreeCtrl::GetThemeHighlightBackground(bool focused) const {
  return (focused ? m_hilightBrush : m_hilightUnfocusedBrush).GetColour();
}

void korTreeCtrl::ApplyThemeLocal() {
  if (!GetHandle()) return;
  SetBackgroundColour(wxCol(property_.background));
  SetForegroundColour(wxCol(property_.text));
  SetThemeColors(wxCol(property_.highlightText), wxCol(property_.highlightBackground),
                 wxCol(property_.highlightInactiveText), wxCol(property_.highlightInactiveBackground));
  SetFont(GetWxFont(property_.font));
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
}

void korTreeCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
