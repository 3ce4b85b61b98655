// The main window's hex find dialog and its list of the lines containing a find string: each
// made once, hidden (the list with the window's panes, the hex dialog on first use), and kept
// for the window's life.
#include "dlgFLst.h"
#include "dlgHexFindReplace.h"
#include "qmMain.h"

void qmMain::CreateFindListWindows() {
  auto* lines = new dlgFLst;
  lines->Create(this, dlgFLst::ID_DLGFLST, wxGetTranslation("Lines containing find string"), wxDefaultPosition,
                wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  linesListDialog_ = lines;
  linesListPane_ = lines;
}

wxWindow* qmMain::GetHexFindDialog() {
  if (!hexFindDialog_) {
    auto* hex = new dlgHexFindReplace;
    hex->Create(this, dlgHexFindReplace::ID_DLGHEXFINDREPLACE, wxGetTranslation("Hex Find/Replace"),
                wxDefaultPosition, wxSize(300, -1), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    hexFindDialog_ = hex;
  }
  return hexFindDialog_;
}

wxWindow* qmMainFindDialogs::GetHexDialog() {
  qmMain* main = qmWin();
  return main ? main->HexFindDialogIfMade() : nullptr;
}

void qmMainFindDialogs::ShowHexDialog(int type) {
  qmMain* main = qmWin();
  if (auto* hex = dynamic_cast<dlgHexFindReplace*>(main ? main->GetHexFindDialog() : nullptr)) hex->ShowType(type);
}
