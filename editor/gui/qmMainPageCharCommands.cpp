// The main window's page setup command (the print settings edited in the page setup dialog) and
// its character properties command (the character at the caret shown in its dialog).
#include "CharProp.h"
#include "PageSetup.h"
#include "qmMain.h"

void qmMain::OnPageSetup(wxCommandEvent&) {
  PageSetup dialog(this, 10909, _("Page Setup"), wxDefaultPosition, wxSize(400, 300),
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  dialog.ShowModal();
  ActivateCurrentView();
}

void qmMain::OnCharProperties(wxCommandEvent&) {
  CharProp dialog(this, wxID_ANY, _("Character Properties"), wxDefaultPosition, wxSize(400, 300),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  dialog.ShowModal();
  ActivateCurrentView();
}
