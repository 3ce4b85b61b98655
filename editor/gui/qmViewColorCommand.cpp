// The view's colour picker command: the picker opened over the main window in tools mode; it
// writes into the document or the clipboard itself, and the text control has the focus again
// when it closes.
#include <cstring>

#include <wx/intl.h>

#include "dlgSelectColor.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"

bool qmView::RunColorPickerCommand(const char* handler, wxCommandEvent&) {
  if (std::strcmp(handler, "OnToolsColorPicker") != 0) return false;
  {
    dlgSelectColor dialog(qmWin(), true, dlgSelectColor::ID_DLGSELECTCOLOR, _("Select Color"), wxDefaultPosition,
                          wxDefaultSize, dlgSelectColor::kStyle);
    dialog.ShowModal();
  }
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
  return true;
}
