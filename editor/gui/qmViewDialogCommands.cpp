// The view's commands that ask or tell through a dialog: the word count of the file and the
// selection, Convert to Hard Returns at the window boundary or a column, the reformatting
// options, and renaming the document's file on disk.
#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "Generated/commandid.h"
#include "ReformattingOptions.h"
#include "dlgViewDocument.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmMessageBox.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

void FocusPane(qmView& view) {
  if (qmTextCtrl* ctrl = view.GetTextCtrl()) ctrl->SetFocus();
}

void WordCountCommand(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return;
  WORDCOUNTSTATS stats;
  {
    doc->UpdateFile();
    wxBusyCursor busy;
    const qmViewData& d = view.Core().Data(view.Core().ActivePane());
    view.WordCount(std::min(d.selStart, d.selEnd), std::max(d.selStart, d.selEnd), true, stats);
    view.WordCount(view.Core().BOMSize(), view.GetFileSize(), false, stats);
  }
  dlgWrdCnt dialog(MainWindow(), 10400, _("Word Count"));
  dialog.SetStats(stats);
  dialog.ShowModal();
  FocusPane(view);
}

void WrapToReturnCommand(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc || doc->IsReadOnly() || view.IsHexMode()) return;
  dlgConvertToReturn dialog(MainWindow(), 10032, _("Convert to Hard Returns"));
  const qmViewTypeSettings& type = view.Core().TypeSettings();
  dialog.columnField->SetValue(wxString::Format("%lld", type.wrapColumnSetting));
  const bool atColumn = type.wrapMethod == 1;
  dialog.columnChoice->SetValue(atColumn);
  dialog.windowChoice->SetValue(!atColumn);
  if (dialog.ShowModal() == wxID_APPLY) {
    const long long column = dialog.Column();
    view.AddFunc(ID_WRAP_TO_RETURN, column, 0, 0, 0, nullptr);
    view.WrapToReturn(column);
  }
  FocusPane(view);
}

void ReformattingOptionsCommand(qmView& view) {
  bool reformat = false;
  {
    ReformattingOptions dialog(MainWindow(), 10876, _("Reformatting Options"), wxDefaultPosition, wxSize(400, 300),
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    reformat = dialog.ShowModal() == wxID_OK && dialog.m_reformat;
  }
  if (reformat) view.ReformatParagraph();
  FocusPane(view);
}

void RenameCommand(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return;
  const wxFileName path(doc->GetFilename());
  dlgRenameFile dialog(view.GetChildFrame(), 10006, _("Rename File"));
  dialog.m_renameDirectory = path.GetPath(wxPATH_GET_VOLUME);
  dialog.m_currentNameLabel->SetLabel(path.GetFullName());
  dialog.m_newNameCtrl->SetValue(path.GetFullName());
  dialog.Layout();
  dialog.GetSizer()->SetSizeHints(&dialog);
  if (dialog.ShowModal() == wxID_OK) view.RenameDocument(doc, dialog.m_newNameCtrl->GetValue());
}

// Keeps the toolkit's error messages, as it words them, while it stands: the program's log of
// them is off, so that they can be shown.
class CaughtErrors : public wxLog {
 public:
  CaughtErrors() : previous(wxLog::SetActiveTarget(this)), wasLogging(wxLog::EnableLogging(true)) {}
  ~CaughtErrors() override {
    wxLog::EnableLogging(wasLogging);
    wxLog::SetActiveTarget(previous);
  }
  std::vector<wxString> messages;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) messages.push_back(message);
  }

 private:
  wxLog* previous;
  bool wasLogging;
};

void RenameRefused(qmView& view, const wxString& message) {
  qmMessageBox(message, _("Rename File"), wxOK | wxICON_ERROR, view.GetChildFrame());
}

struct DialogCommandRow {
  const char* handler;
  void (*run)(qmView&);
};

constexpr DialogCommandRow kDialogCommands[] = {
    {"OnWordCount", WordCountCommand},
    {"OnWrapToReturn", WrapToReturnCommand},
    {"OnReformatingOptions", ReformattingOptionsCommand},
    {"OnRename", RenameCommand},
};

}  // namespace

bool qmView::RunDialogCommand(const char* handler, wxCommandEvent&) {
  for (const DialogCommandRow& row : kDialogCommands)
    if (std::strcmp(row.handler, handler) == 0) {
      row.run(*this);
      return true;
    }
  return false;
}

bool qmView::RenameDocument(qmDocument* doc, const wxString& newName) {
  if (!doc || newName.empty()) return false;
  const wxString oldPath = doc->GetFilename();
  const wxFileName oldName(oldPath);
  if (newName == oldName.GetFullName()) return false;
  // A document that was never saved has no file to rename, and a name is only a name: a folder
  // typed with it would otherwise be dropped without a word.
  if (!oldName.IsAbsolute() || !wxFileName::FileExists(oldPath)) {
    RenameRefused(*this, wxString::Format(_("The file '%s' is not on the disk: save it before renaming it."), oldPath));
    return false;
  }
  if (newName.find(wxFileName::GetPathSeparator()) != wxString::npos) {
    RenameRefused(*this, wxString::Format(_("'%s' is not a file name: enter the new name without a folder."), newName));
    return false;
  }
  wxFileName renamed(oldName);
  renamed.SetFullName(newName);
  const wxString newPath = renamed.GetFullPath();
  // The toolkit refuses an existing target and says why any rename failed in its log.
  {
    CaughtErrors errors;
    if (!wxRenameFile(oldPath, newPath, false)) {
      // The first reason is the one that counts; the later ones follow from it.
      wxString message = wxString::Format(_("'%s' was not renamed '%s'."), oldPath, newName);
      if (!errors.messages.empty()) message += "\n\n" + errors.messages.front();
      RenameRefused(*this, message);
      return false;
    }
  }
  doc->Rename(renamed);
  doc->UpdateFrameTitlesInViews();
  if (qmConfig* config = qmConfig::Instance()) config->filesRecentFileList.Add(newPath);
  if (wxDocManager* manager = doc->GetDocumentManager())
    if (wxFileHistory* history = manager->GetFileHistory()) {
      for (size_t i = history->GetCount(); i-- > 0;)
        if (!wxFileName::FileExists(history->GetHistoryFile(i))) manager->RemoveFileFromHistory(i);
      manager->AddFileToHistory(newPath);
    }
  doc->UpdateAllViews();
  return true;
}
