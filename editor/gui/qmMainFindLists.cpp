// The main window's hex find dialog and its list of the lines containing a find string: both
// made once, hidden, with the window's panes, and kept for the window's life.
#include "dlgFLst.h"
#include "dlgHexFindReplace.h"
#include "qmMain.h"

void qmMain::CreateFindListWindows() {
  auto* lines = new dlgFLst;
  lines->Create(this, dlgFLst::ID_DLGFLST, wxGetTranslation("Lines containing find string"), wxDefaultPosition,
                wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  linesListDialog_ = lines;
  linesListPane_ = lines;
  auto* hex = new dlgHexFindReplace;
  hex->Create(this, dlgHexFindReplace::ID_DLGHEXFINDREPLACE, wxGetTranslation("Hex Find/Replace"), wxDefaultPosition,
              wxSize(300, -1), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  hexFindDialog_ = hex;
}

wxWindow* qmMainFindDialogs::GetHexDialog() {
  qmMain* main = qmWin();
  return main ? main->GetHexFindDialog() : nullptr;
}

void qmMainFindDialogs::ShowHexDialog(int type) {
  if (auto* hex = dynamic_cast<dlgHexFindReplace*>(GetHexDialog())) hex->ShowType(type);
}
