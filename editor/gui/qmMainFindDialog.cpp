// The main window opens the Find and Replace dialog on the page its command asks for.
#include "dlgFindandReplace.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmView.h"

void qmMain::FindReplaceDialog(int type, bool prefill) {
  if (type == 999) {
    if (dlgFindandReplace* dialog = dlgFindandReplace::Existing()) dialog->Show(false);
    return;
  }
  if (type < 0 || type > 3) return;
  qmConfig* config = qmConfig::Instance();
  qmDocManager* manager = GetDocManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (prefill && config && view) {
    // The selection, or the word under the caret, becomes the find text the page shows.
    wxString text = config->frFindWhat;
    qmFindReplace::GetSelectedWordorWordUnderCursorForFind(view, text, type, config->frSelectWord);
    config->frFindWhat = text;
  }
  dlgFindandReplace::Instance()->ShowType(type);
}

void qmMain::OnFind(wxCommandEvent&) { FindReplaceDialog(0, true); }
void qmMain::OnReplace(wxCommandEvent&) { FindReplaceDialog(2, true); }
void qmMain::OnFindInFiles(wxCommandEvent&) { FindReplaceDialog(1, true); }
void qmMain::OnReplaceInFiles(wxCommandEvent&) { FindReplaceDialog(3, true); }
