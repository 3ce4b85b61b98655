// Text field that keeps menu accelerators away while it has the focus.
#include "qmTextCtrlAcceleratorBlocker.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include "KeyChordStop.h"
#include "qmDocument.h"

wxBEGIN_EVENT_TABLE(qmTextCtrlAcceleratorBlocker, wxTextCtrl)
  EVT_SET_FOCUS(qmTextCtrlAcceleratorBlocker::OnSetFocus)
  EVT_KILL_FOCUS(qmTextCtrlAcceleratorBlocker::OnKillFocus)
wxEND_EVENT_TABLE()

namespace {
// The main window's menu bar; null without a main window or a menu bar.
wxMenuBar* MainMenuBar() {
  auto* frame = dynamic_cast<wxFrame*>(qmDocumentMainWindow().GetMainWindow());
  return frame ? frame->GetMenuBar() : nullptr;
}
}  // namespace

qmTextCtrlAcceleratorBlocker::qmTextCtrlAcceleratorBlocker(wxWindow* parent, wxWindowID id, const wxString& value,
                                                           const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, "text") {}

void qmTextCtrlAcceleratorBlocker::OnSetFocus(wxFocusEvent&) {
  wxMenuBar* bar = blocking_ ? nullptr : MainMenuBar();
  if (!bar || !bar->IsEnabled()) return;
  blocking_ = true;
  bar->Enable(false);
  // A disabled menu bar keeps its accelerators on GTK: the field ends those keys itself.
  platform::StopAcceleratorKeys(this, true);
}

void qmTextCtrlAcceleratorBlocker::OnKillFocus(wxFocusEvent&) {
  platform::StopAcceleratorKeys(this, false);
  wxMenuBar* bar = blocking_ ? MainMenuBar() : nullptr;
  if (!bar || bar->IsEnabled()) return;
  blocking_ = false;
  bar->Enable(true);
}
