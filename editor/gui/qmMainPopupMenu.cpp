// The main window's part in customising the context menu: the dialog's command and the report of
// a context-menu file that could not be read.
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "PopupMenuConfig.h"
#include "qmMain.h"

void qmMain::OnCustomizePopupMenu(wxCommandEvent&) {
  PopupMenuConfig* dialog =
      PopupMenuConfig::GetInstance(this, qmID_POPUPMENU_CONFIG, _("Popup Menu Configuration"), wxDefaultPosition,
                                   wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  if (!dialog) return;
  if (!GetPopupMenuName().empty()) dialog->SetSelection(GetPopupMenuName());
  dialog->ShowModal();
  PopupMenuConfig::DestroyInstance();
}

void qmMain::ReportUnreadMenuFile(const wxString& path) {
  qmMenuModels::ReportUnreadMenuFile(path);
  // Told once the window is on the screen: the menus are read while it is being made.
  CallAfter([this, path] {
    wxMessageBox(wxString::Format(_("The menu file %s could not be read. The built-in menus are used instead."),
                                  path),
                 _("Menu Configuration"), wxOK | wxICON_WARNING, this);
  });
}
