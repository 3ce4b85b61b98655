// Theme colours for selected rows of the generic list and tree controls (see SelectionColours.h).
#include "SelectionColours.h"

#include <wx/dc.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>

#include <unordered_map>

namespace kor {

namespace {

// The registered controls, and the window each one draws its rows in (a list's main window,
// a tree itself). Lookups compare addresses only and never touch a window, so that asking
// about one already destroyed is safe.
struct SelectionRegistry {
  std::unordered_map<const wxWindow*, SelectionColours> byControl;
  std::unordered_map<const wxWindow*, const wxWindow*> controlOfRows;
};

SelectionRegistry& Registry() {
  static SelectionRegistry registry;
  return registry;
}

void ForgetSelectionColours(const wxWindow* control) {
  auto& registry = Registry();
  if (registry.byControl.erase(control) == 0) return;
  for (auto it = registry.controlOfRows.begin(); it != registry.controlOfRows.end();) {
    if (it->second == control)
      it = registry.controlOfRows.erase(it);
    else
      ++it;
  }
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

// A list control draws its rows in its main window, a child of the control whose class is
// private to the toolkit: found among the children by address. Null for other controls.
const wxWindow* ListRowsWindow(wxWindow* control) {
  auto* list = dynamic_cast<wxGenericListCtrl*>(control);
  if (!list || !list->m_mainWin) return nullptr;
  for (const wxWindow* child : list->GetChildren())
    if (static_cast<const void*>(child) == static_cast<const void*>(list->m_mainWin)) return child;
  return nullptr;
}

}  // namespace

void SetSelectionColours(wxWindow* control, const SelectionColours& colours) {
  if (!control) return;
  InstallRenderer();
  auto& registry = Registry();
  if (registry.byControl.find(control) == registry.byControl.end()) {
    control->Bind(wxEVT_DESTROY, [control](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == control) ForgetSelectionColours(control);
      event.Skip();
    });
  }
  registry.byControl[control] = colours;
  if (const wxWindow* rows = ListRowsWindow(control)) registry.controlOfRows[rows] = control;
}

void ClearSelectionColours(wxWindow* control) { ForgetSelectionColours(control); }

const SelectionColours* FindSelectionColours(const wxWindow* drawnIn) {
  if (!drawnIn) return nullptr;
  const auto& registry = Registry();
  const wxWindow* control = drawnIn;
  if (auto rows = registry.controlOfRows.find(drawnIn); rows != registry.controlOfRows.end())
    control = rows->second;
  auto found = registry.byControl.find(control);
  return found != registry.byControl.end() ? &found->second : nullptr;
}

}  // namespace kor
