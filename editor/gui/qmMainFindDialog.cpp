// The main window opens the find dialogs on the page its command asks for, with the search
// text taken from the view; it also holds the default file filters of the file dialogs and
// opens the online help.
#include <wx/filename.h>
#include <wx/utils.h>

#include <vector>

#include "FileFilters.h"
#include "dlgFindandReplace.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmMainProjectParts.h"
#include "qmView.h"

#ifndef QM_EDITOR_HELP_URL
#define QM_EDITOR_HELP_URL "https://www.quillmark.app/help/"
#endif

namespace {
qmMainFindDialogs& FindDialogsDefault() {
  static qmMainFindDialogs dialogs;
  return dialogs;
}
}  // namespace

void qmMainFindDialogs::ShowFindDialog(int type) { dlgFindandReplace::Instance()->ShowType(type); }

void qmMainFindDialogs::HideFindDialog() {
  if (dlgFindandReplace* dialog = dlgFindandReplace::Existing()) dialog->Show(false);
}

void qmMainFindDialogs::SetPerlChoice(bool available) {
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  if (!dialog) return;
  if (available)
    dialog->DoPerlOptionPutBack();
  else
    dialog->DoPerlOptionRemoval();
}

bool qmMainFindDialogs::HasSelection(qmView* view) { return view && view->IsSelectionActive(-1); }

bool qmMainFindDialogs::IsHexMode(qmView* view) { return view && view->IsHexMode(); }

void qmMainFindDialogs::GetSelectedWordOrWordUnderCursor(qmView* view, wxString& text, int type) {
  // The selection, or the word under the caret, as the find driver picks it.
  if (view) qmFindReplace::GetSelectedWordorWordUnderCursorForFind(view, text, type, qmConfig::Instance()->frSelectWord);
}

void qmMain::SetFindDialogs(qmMainFindDialogs* dialogs) { findDialogs_ = dialogs; }

qmMainFindDialogs& qmMain::FindDialogs() { return findDialogs_ ? *findDialogs_ : FindDialogsDefault(); }

bool qmMain::IsHexFindOnScreen() {
  wxWindow* hex = FindDialogs().GetHexDialog();
  return hex && hex->IsShown();
}

wxWindow* qmMain::GetHexFindReplaceDialog() { return FindDialogs().GetHexDialog(); }

void qmMain::FindReplaceDialog(int type, bool prefill) {
  qmMainFindDialogs& dialogs = FindDialogs();
  if (type == 999) {
    if (wxWindow* hex = dialogs.GetHexDialog()) hex->Show(false);
    dialogs.HideFindDialog();
    return;
  }
  qmDocManager* manager = dynamic_cast<qmDocManager*>(GetDocManager());
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (view) {
    if (type == 4 || type == 5) {
      dialogs.ShowHexDialog(type);
      return;
    }
    if ((type == 0 || type == 2) && dialogs.IsHexMode(view)) {
      dialogs.ShowHexDialog(type == 0 ? 4 : 5);
      return;
    }
    if (prefill) {
      qmConfig* config = qmConfig::Instance();
      wxString text = config->frFindWhat;
      if (config->frSelectWord || dialogs.HasSelection(view)) dialogs.GetSelectedWordOrWordUnderCursor(view, text, type);
      text.Replace("\r\n", "\n");
      if (!text.empty()) config->frFindWhat = text;
      qmDocument* doc = view->GetQMDocument();
      if (config->frFIFUseActiveFilePath && doc && !doc->GetFilename().empty()) {
        const wxString folder = wxFileName(doc->GetFilename()).GetPath();
        if (wxFileName::DirExists(folder)) {
          config->frFIFDirectory = folder;
          config->frRIFDirectory = folder;
        }
      }
    }
  }
  if (type < 0 || type > 3) return;
  if (IsHexFindOnScreen()) GetHexFindReplaceDialog()->Show(false);
  dialogs.ShowFindDialog(type);
  if (view) {
    if (qmDocument* doc = view->GetQMDocument()) {
      const int encoding = doc->GetEncoding();
      dialogs.SetPerlChoice(encoding < qmENCODING_UTF16LE || encoding > qmENCODING_UTF32BE);
    }
  }
}

void qmMain::OnFind(wxCommandEvent&) { FindReplaceDialog(0, true); }
void qmMain::OnReplace(wxCommandEvent&) { FindReplaceDialog(2, true); }
void qmMain::OnFindInFiles(wxCommandEvent&) { FindReplaceDialog(1, true); }
void qmMain::OnReplaceInFiles(wxCommandEvent&) { FindReplaceDialog(3, true); }

void qmMain::CheckFileFilters() {
  const std::vector<FILEFILTER> defaults = qmFileFilterProvider::GetDefaultFileFilters();
  defaultFileFilters_.insert(defaultFileFilters_.end(), defaults.begin(), defaults.end());
  qmConfig* config = qmConfig::Instance();
  if (config->fileFilters.empty()) config->fileFilters = defaultFileFilters_;
}

std::vector<FILEFILTER> qmMain::GetDefaultFileFilters() const { return defaultFileFilters_; }

void qmMain::DisplayHelpTopic(const wxString& topic) {
  (void)topic;  // the help has one start page
  OpenHelpAddress(QM_EDITOR_HELP_URL);
}

void qmMain::DisplayHelpTopicModal(const wxString& topic, wxWindow* window) {
  (void)window;
  DisplayHelpTopic(topic);
}
