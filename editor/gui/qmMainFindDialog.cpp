// The main window opens the Find and Replace dialog on the page its command asks for.
#include "dlgFindandReplace.h"
#include "qmMain.h"

void qmMain::FindReplaceDialog(int type, bool prefill) {
  (void)prefill;  // the find text from the view arrives with the find driver
  if (type == 999) {
    if (dlgFindandReplace* dialog = dlgFindandReplace::Existing()) dialog->Show(false);
    return;
  }
  if (type < 0 || type > 3) return;
  dlgFindandReplace::Instance()->ShowType(type);
}

void qmMain::OnFind(wxCommandEvent&) { FindReplaceDialog(0, true); }
void qmMain::OnReplace(wxCommandEvent&) { FindReplaceDialog(2, true); }
void qmMain::OnFindInFiles(wxCommandEvent&) { FindReplaceDialog(1, true); }
void qmMain::OnReplaceInFiles(wxCommandEvent&) { FindReplaceDialog(3, true); }
