// The panes whose controls are made when first shown (see qmDeferredControls.h).
#include "qmDeferredControls.h"

#include <wx/aui/framemanager.h>
#include <wx/event.h>
#include <wx/window.h>

void qmDeferredControls::BuildShownPanes(wxAuiManager& manager) {
  wxAuiPaneInfoArray& panes = manager.GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (auto* pane = dynamic_cast<qmDeferredControls*>(panes[i].window); pane && panes[i].IsShown())
      pane->BuildControls();
}

void qmDeferredControls::BuildOnFirstShow(wxWindow* pane) {
  pane->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) BuildControls();
  });
  // A pane that shows without being shown again (its floating frame shown) paints first.
  pane->Bind(wxEVT_PAINT, [this, pane](wxPaintEvent& event) {
    event.Skip();
    pane->CallAfter([this] { BuildControls(); });
  });
}
