// Themed text fields (see korTextCtrl.h).
#include "korTextCtrl.h"

#include <wx/sizer.h>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "WidgetCss.h"

namespace korThemes {

// Strips the native text field of its frame and paints it in the theme's colours, with the outline
// left to a panel around it. The panel creates the field as its child, and PostConstructor links
// the field back to it. ApplyTheme on the field can therefore recolour both, first the ring
// through SetOutlineColour and then the field through ApplyThemeLocal. A field without a container
// simply has no ring.
wxIMPLEMENT_DYNAMIC_CLASS(korTextCtrl, wxTextCtrl);
wxIMPLEMENT_CLASS(korTextCtrlOutlineContainer, wxPanel);

wxBEGIN_EVENT_TABLE(korTextCtrl, wxTextCtrl)
  EVT_WINDOW_DESTROY(korTextCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

korTextCtrl::korTextCtrl() : ThemableControl(0), property_(0) {}

korTextCtrl::korTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style)
    : korTextCtrl(0, parent, id, value, pos, size, style) {}

korTextCtrl::korTextCtrl(int context, wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style | wxBORDER_NONE), ThemableControl(context), property_(context) {
  // container_ is still null at this point, so only the field is coloured; the panel colours its
  // ring in PostConstructor.
  ApplyThemeLocal();
}

void korTextCtrl::ApplyTheme() {
  if (container_) SetOutlineColour(container_, property_.border);
  ApplyThemeLocal();
}

void korTextCtrl::ApplyThemeLocal() {
  // A field made by the default constructor has no native widget until it is created, and so
  // nothing to style yet.
  if (!GetHandle()) return;
  const std::string text = property_.text.GetString();
  const std::string back = property_.background.GetString();
  // The same colours whatever the state: the outline shows the disabled look.
  const std::string colours = "{ color: " + text + "; caret-color: " + text + "; background-color: " + back +
                              "; background-image: none; }\n";
  SetWidgetCss(this, "entry, entry:focus, entry:disabled, entry:backdrop { border-style: none; border-width: 0;"
                     " border-radius: 0; outline-style: none; outline-width: 0; box-shadow: none;"
                     " padding-left: 2px; padding-right: 2px; }\n"
                     "entry, entry:focus, entry:disabled, entry:backdrop, textview, textview text,"
                     " textview:disabled, textview text:disabled, scrolledwindow " +
                         colours);
  SetForegroundColour(wxCol(property_.text));
  SetBackgroundColour(wxCol(property_.background));
}

void korTextCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

void SetOutlineColour(wxWindow* panel, const Color& border) {
  // The enabled state is read at the time of the call, so the ring follows a later change of state
  // only when this runs again.
  panel->SetBackgroundColour(wxCol(panel->IsEnabled() ? border : GetDisabledColor(panel, border)));
  panel->Refresh(false);
}

korTextCtrlOutlineContainer::korTextCtrlOutlineContainer(int context, wxWindow* parent, wxWindowID id,
                                                         const wxString& value, const wxPoint& pos,
                                                         const wxSize& size)
    : wxPanel(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE) {
  text_ = new korTextCtrl(context, this, id, value, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  PostConstructor();
}

korTextCtrlOutlineContainer::korTextCtrlOutlineContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                         const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE) {
  text_ = new korTextCtrl(0, this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
  PostConstructor();
}

// Needs text_ to be set, so both constructors call it last. The sizer border of 1 is what leaves
// the panel's background visible as the ring.
void korTextCtrlOutlineContainer::PostConstructor() {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(text_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 1);
  text_->SetContainer(this);
  SetSizer(sizer);
  SetOutlineColour(this, text_->GetProperty().border);
}

void korTextCtrlOutlineContainer::MakeExpanded() {
  wxSizer* sizer = GetSizer();
  if (!text_ || !sizer) return;
  // Removing the sizer item does not destroy the field, so it can be added again with wxEXPAND in
  // place of vertical centring.
  sizer->Remove(0);
  sizer->Add(text_, 1, wxEXPAND | wxALL, 1);
  Layout();
}

}  // namespace korThemes
