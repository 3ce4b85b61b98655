// The themed transfer queue and rows (see korNetQueueControl.h).
#include "korNetQueueControl.h"

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

namespace korThemes {

// Creates the transfer queue and its rows as Net controls and lays the theme's background and font
// over them. In both classes the constructor loads the theme properties, creates the window and
// then applies the theme; ApplyTheme runs that last step again for a later switch. The destroy
// handlers take the controls out of the registry.
wxIMPLEMENT_DYNAMIC_CLASS(korNetQueueControl, NetQueueControl);

wxBEGIN_EVENT_TABLE(korNetQueueControl, NetQueueControl)
  EVT_WINDOW_DESTROY(korNetQueueControl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korNetQueueControl::korNetQueueControl() : ThemableControl(0), property_(0) {}

korNetQueueControl::korNetQueueControl(int controlId, kor::ControlsObjectFactory* factory, kor::NetManager* manager,
                                       wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : ThemableControl(controlId), property_(controlId) {
  NetQueueControl::Create(factory, manager, parent, id, pos, size, style, "panel");
  ApplyThemeLocal();
}

void korNetQueueControl::ApplyThemeLocal() {
  // A default-constructed queue has no window yet, so there is nothing to colour.
  if (!GetHandle()) return;
  SetBackgroundColour(wxCol(property_.background));
  SetFont(GetWxFont(property_.font));
  // No refresh: every theme switch refreshes the controls and then refits the queues.
  ThemeOwnScrollBars(this, property_.scrollBar, property_.background);
}

// A destroy event is a command event, so one from a child window can climb up to this handler too.
void korNetQueueControl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

wxIMPLEMENT_DYNAMIC_CLASS(korNetQueueItem, NetQueueItem);

wxBEGIN_EVENT_TABLE(korNetQueueItem, NetQueueItem)
  EVT_WINDOW_DESTROY(korNetQueueItem::OnWindowDestroy)
wxEND_EVENT_TABLE()

korNetQueueItem::korNetQueueItem() : ThemableControl(0), property_(0) {}

korNetQueueItem::korNetQueueItem(int controlId, NetQueueControl* owner, int id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : ThemableControl(controlId), property_(controlId) {
  NetQueueItem::Create(owner, id, pos, size, style, "panel");
  ApplyThemeLocal();
}

void korNetQueueItem::ApplyThemeLocal() {
  if (!GetHandle()) return;
  // The theme's background and font in place of the row's own light blue and small font.
  SetBackgroundColour(wxCol(property_.background));
  const wxFont font = GetWxFont(property_.font);
  // Existing child windows do not take over a font set on their parent, so the labels and the
  // gauge get it one by one below.
  SetFont(font);
  for (wxWindow* part : {static_cast<wxWindow*>(fileLabel), static_cast<wxWindow*>(statusLabel),
                         static_cast<wxWindow*>(progressLabel), static_cast<wxWindow*>(progressGauge)})
    if (part) part->SetFont(font);
  // Another font changes the size of the labels, so the row is laid out again.
  Layout();
}

void korNetQueueItem::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
