// The panes whose controls are made when first shown (see qmDeferredControls.h).
#include "qmDeferredControls.h"

#include <wx/aui/framemanager.h>
#include <wx/event.h>
#include <wx/window.h>

#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace {

// The theme step of a theme switch for a window and every window below it.
void ApplyThemeBelow(wxWindow* window) {
  if (auto* themed = dynamic_cast<korThemes::ThemableControl*>(window); themed && themed->IsRegistered()) {
    if (korThemes::ThemeProperty* property = themed->GetThemeProperty()) property->Load(themed->GetThemeContext());
    themed->ApplyTheme();
  }
  for (wxWindow* child : window->GetChildren()) ApplyThemeBelow(child);
}

}  // namespace

void qmDeferredControls::BuildControls() {
  if (built_) return;
  built_ = true;
  MakeControls();
  if (!pane_) return;
  ApplyThemeBelow(pane_);
  ControlsThemed();
  pane_->Layout();
  pane_->Refresh(false);
}

void qmDeferredControls::BuildShownPanes(wxAuiManager& manager) {
  wxAuiPaneInfoArray& panes = manager.GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (auto* pane = dynamic_cast<qmDeferredControls*>(panes[i].window); pane && panes[i].IsShown())
      pane->BuildControls();
}

void qmDeferredControls::BuildOnFirstShow(wxWindow* pane) {
  pane_ = pane;
  pane->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) BuildControls();
  });
  // A pane that shows without being shown again (its floating frame shown) paints first.
  pane->Bind(wxEVT_PAINT, [this, pane](wxPaintEvent& event) {
    event.Skip();
    if (!built_) pane->CallAfter([this] { BuildControls(); });
  });
}
