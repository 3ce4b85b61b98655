// Theme colours for selected rows of the generic list and tree controls (see SelectionColours.h).
#include "SelectionColours.h"

#include <wx/dc.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

#include <unordered_map>

namespace kor {

namespace {

std::unordered_map<const wxWindow*, SelectionColours>& Registry() {
  static std::unordered_map<const wxWindow*, SelectionColours> registry;
  return registry;
}

class SelectionRenderer : public wxDelegateRendererNative {
 public:
  explicit SelectionRenderer(wxRendererNative& platform) : wxDelegateRendererNative(platform) {}

  void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override {
    const SelectionColours* colours = (flags & wxCONTROL_SELECTED) ? FindSelectionColours(win) : nullptr;
    if (!colours) {
      wxDelegateRendererNative::DrawItemSelectionRect(win, dc, rect, flags);
      return;
    }
    const bool focused = (flags & wxCONTROL_FOCUSED) != 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(focused ? colours->background : colours->inactiveBackground));
    dc.DrawRectangle(rect);
    // The control draws the row's text after the rectangle, in the context's text colour.
    dc.SetTextForeground(focused ? colours->text : colours->inactiveText);
  }
};

void InstallRenderer() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The renderer in use stays alive behind ours for the rest of the process.
  wxRendererNative& current = wxRendererNative::Get();
  wxRendererNative::Set(new SelectionRenderer(current));
}

}  // namespace

void SetSelectionColours(wxWindow* control, const SelectionColours& colours) {
  if (!control) return;
  InstallRenderer();
  auto& registry = Registry();
  if (registry.find(control) == registry.end()) {
    control->Bind(wxEVT_DESTROY, [control](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == control) Registry().erase(control);
      event.Skip();
    });
  }
  registry[control] = colours;
}

void ClearSelectionColours(wxWindow* control) { Registry().erase(control); }

const SelectionColours* FindSelectionColours(const wxWindow* drawnIn) {
  if (!drawnIn) return nullptr;
  const auto& registry = Registry();
  auto found = registry.find(drawnIn);
  if (found != registry.end()) return &found->second;
  // A list control draws its rows in its main window, a child of the control.
  const wxWindow* parent = drawnIn->GetParent();
  if (parent && dynamic_cast<const wxGenericListCtrl*>(parent)) {
    found = registry.find(parent);
    if (found != registry.end()) return &found->second;
  }
  return nullptr;
}

}  // namespace kor
