// A plain panel of the editor's own class, known to the toolkit's run-time class system so that
// it can be made by its class name.
#pragma once
#include <wx/panel.h>

class qmPanel : public wxPanel {
 public:
  qmPanel() = default;
  qmPanel(wxWindow* parent, wxWindowID id)
      : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr) {}
  ~qmPanel() override = default;

 private:
  wxDECLARE_DYNAMIC_CLASS(qmPanel);
  wxDECLARE_EVENT_TABLE();
};
