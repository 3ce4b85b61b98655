// The themed remote tree (see korNetTreeControl.h).
#include "korNetTreeControl.h"

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "korTreeCtrl.h"

namespace korThemes {

// Creates the remote tree and gives it the theme's colours, font and scroll bars. A tree is made
// either in one step by the long constructor or in two by the default constructor and Create; both
// paths end in ApplyThemeLocal, which a theme switch calls again.
wxIMPLEMENT_DYNAMIC_CLASS(korNetTreeControl, NetTreeControl);

wxBEGIN_EVENT_TABLE(korNetTreeControl, NetTreeControl)
  EVT_WINDOW_DESTROY(korNetTreeControl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korNetTreeControl::korNetTreeControl() : ThemableControl(0), property_(0) {}

korNetTreeControl::korNetTreeControl(int controlId, kor::NetManager* manager, wxWindow* parent, int id,
                                     const wxPoint& pos, const wxSize& size, long style)
    : ThemableControl(controlId), property_(controlId) {
  NetTreeControl::Create(manager, parent, id, pos, size, style, wxDefaultValidator, "treeCtrl");
  ApplyThemeLocal();
}

bool korNetTreeControl::Create(int controlId, kor::NetManager* manager, wxWindow* parent, int id,
                               const wxPoint& pos, const wxSize& size, long style) {
  // The default constructor loaded theme 0. The theme asked for has to replace it before
  // ApplyThemeLocal reads property_.
  SetThemeContext(controlId);
  property_.LoadTheme(controlId);
  const bool made = NetTreeControl::Create(manager, parent, id, pos, size, style, wxDefaultValidator, "treeCtrl");
  // Without a window handle this returns at once, so it can run before the result is looked at.
  ApplyThemeLocal();
  return made;
}

void korNetTreeControl::ApplyThemeLocal() {
  if (!GetHandle()) return;
  SetBackgroundColour(wxCol(property_.background));
  SetForegroundColour(wxCol(property_.text));
  SetTreeSelectionColours(this, m_hilightBrush, m_hilightUnfocusedBrush, wxCol(property_.highlightText),
                          wxCol(property_.highlightBackground), wxCol(property_.highlightInactiveText),
                          wxCol(property_.highlightInactiveBackground));
  SetFont(GetWxFont(property_.font));
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
  // The new colours need a repaint; false leaves out erasing the background first.
  Refresh(false);
}

void korNetTreeControl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
