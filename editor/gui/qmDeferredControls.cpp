// The panes whose controls are made when first shown (see qmDeferredControls.h).
#include "qmDeferredControls.h"

#include <wx/aui/framemanager.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <utility>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace {

// The theme step of a theme switch for a window and every window below it.
void ApplyThemeBelow(wxWindow* window) {
  // A window that is not themable or not registered is passed over, but its children are still
  // visited. The property is loaded before ApplyTheme runs.
  if (auto* themed = dynamic_cast<korThemes::ThemableControl*>(window); themed && themed->IsRegistered()) {
    if (korThemes::ThemeProperty* property = themed->GetThemeProperty()) property->Load(themed->GetThemeContext());
    themed->ApplyTheme();
  }
  for (wxWindow* child : window->GetChildren()) ApplyThemeBelow(child);
}

}  // namespace

void qmDeferredControls::BuildControls() {
  if (built_) return;
  // Set before the making, so that a show event or accessor reached from MakeControls returns at
  // once and does not make the controls twice.
  built_ = true;
  MakeControls();
  // Without BuildOnFirstShow there is no pane to theme or lay out, and ControlsThemed is not
  // called either.
  if (!pane_) return;
  ApplyThemeBelow(pane_);
  ControlsThemed();
  pane_->Layout();
  pane_->Refresh(false);
}

void qmDeferredControls::ApplyCurrentTheme(wxWindow* window) { ApplyThemeBelow(window); }

void qmDeferredControls::BuildShownPanes(wxAuiManager& manager) {
  wxAuiPaneInfoArray& panes = manager.GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (auto* pane = dynamic_cast<qmDeferredControls*>(panes[i].window); pane && panes[i].IsShown())
      pane->BuildControls();
}

// Only stores the pane and binds handlers, so a constructor can call it. The handlers hold `this`,
// which must live as long as the pane.
void qmDeferredControls::BuildOnFirstShow(wxWindow* pane) {
  pane_ = pane;
  pane->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) BuildControls();
  });
  // A pane that shows without being shown again (its floating frame shown) paints first.
  pane->Bind(wxEVT_PAINT, [this, pane](wxPaintEvent& event) {
    event.Skip();
    // Child windows are not made in the middle of painting but once the event is done. Several
    // paints may queue several calls; the later ones find the controls built.
    if (!built_) pane->CallAfter([this] { BuildControls(); });
  });
}

qmDeferredPane::qmDeferredPane(wxWindow* parent, std::function<wxWindow*(wxWindow* parent)> make,
                               std::function<void()> themed)
    : korThemes::korPanel(0, parent, wxID_ANY), make_(std::move(make)), themed_(std::move(themed)) {
  SetSizer(new wxBoxSizer(wxVERTICAL));
  BuildOnFirstShow(this);
}

// Null when there is no maker or it made nothing, and also when called from within the maker.
wxWindow* qmDeferredPane::GetControl() {
  BuildControls();
  return control_;
}

wxWindow* qmDeferredPane::ControlOf(wxWindow* window) {
  auto* pane = dynamic_cast<qmDeferredPane*>(window);
  return pane ? pane->GetControl() : window;
}

void qmDeferredPane::MakeControls() {
  if (!make_) return;
  control_ = make_(this);
  // The sizer was set in the constructor, so it is there however early the control is asked for.
  if (control_) GetSizer()->Add(control_, 1, wxEXPAND);
}

void qmDeferredPane::ControlsThemed() {
  if (themed_) themed_();
}
