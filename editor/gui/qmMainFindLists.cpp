// The main window's hex find dialog, its list of the lines containing a find string and its
// "Tags Found" dialog: each made once, hidden, on first use, and kept for the window's life.
#include "dlgFLst.h"
#include "dlgHexFindReplace.h"
#include "dlgtagsfound.h"
#include "qmLinesListCtrl.h"
#include "SimpleLogger.h"
#include "qmMain.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

wxWindow* qmMain::GetLinesListDialog() {
  if (!linesListDialog_) {
    QM_LOG("Creating list lines dialog.");
    auto* lines = new dlgFLst;
    lines->Create(this, dlgFLst::ID_DLGFLST, wxGetTranslation("Lines containing find string"), wxDefaultPosition,
                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    linesListDialog_ = lines;
    // Made while the window is on the screen, the dialog would give the keyboard to its first
    // button when first shown: the list takes it there, as when the dialog is made before.
    lines->Bind(wxEVT_SHOW, [lines, first = true](wxShowEvent& event) mutable {
      if (first && event.IsShown()) {
        first = false;
        lines->GetListCtrl()->SetFocus();
      }
      event.Skip();
    });
  }
  return linesListDialog_;
}

wxEvtHandler* qmMain::LinesListPane() { return ownLinesList_ ? GetLinesListDialog() : linesListPane_; }

wxWindow* qmMain::GetTagsFoundDialog() {
  if (!tagsFoundDialog_) {
    QM_LOG("Creating ctags dialog.");
    auto* tags = new TagsFound(this, TagsFound::ID_TAGSFOUND, wxGetTranslation("Tags Found"), wxDefaultPosition,
                               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    tagsFoundDialog_ = tags;
    // Made while the window is on the screen, the dialog would give the keyboard to its first
    // button when first shown: the list takes it there, as when the dialog is made before.
    tags->Bind(wxEVT_SHOW, [tags, first = true](wxShowEvent& event) mutable {
      if (first && event.IsShown()) {
        first = false;
        if (wxWindow* list = tags->GetListCtrl()) list->SetFocus();
      }
      event.Skip();
    });
  }
  return tagsFoundDialog_;
}

wxEvtHandler* qmMain::TagsFoundPane() { return ownTagsFound_ ? GetTagsFoundDialog() : tagsFoundPane_; }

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
