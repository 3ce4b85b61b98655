// The dialogs a document shows by default: questions, messages, the large-file prompt and the
// progress of a working copy.
#include <chrono>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "FileFilters.h"
#include "dlgTemporaryFileHandling.h"
#include "qmFileDialog.h"
#include "qmDocumentPrompts.h"
#include "qmDocument.h"
#include "qmWorkingCopy.h"
#include "qmMessageBox.h"

namespace {

// The most bytes a copy may hold to be made without a worker thread.
constexpr long long kCopiedHere = 256 * 1024;

class DialogPrompter : public qmDocumentPrompter {
 public:
  int AskYesNo(const wxString& message, const wxString& caption, long icon, wxWindow* parent) override {
    return qmMessageBox(message, caption, wxYES_NO | icon, parent) == wxYES ? wxYES : wxNO;
  }

  bool LargeFilePrompt(const wxString& sizeText, wxWindow* parent, bool& disableUntilExit) override {
    dlgTemporaryFileHandling prompt(sizeText, parent, 10943, _("Temporary File Handling"), wxDefaultPosition,
                                    wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    const bool ok = prompt.ShowModal() == wxID_OK;
    disableUntilExit = prompt.m_disableUntilExit;
    return ok;
  }

  bool CopyWithProgress(qmCopyJob& job, wxWindow* parent) override {
    // A copy known to be small is made here: it ends long before the dialog could come up, and
    // starting and joining a thread for it took longer than the copy (reopening a session of
    // hundreds of files waited on as many threads).
    if (job.ExpectedSize() >= 0 && job.ExpectedSize() <= kCopiedHere) return job.Run();
    qmWorkingCopyThread thread(job);
    if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR) return job.Run();
    // A copy that ends within half a second shows no dialog.
    if (!thread.WaitRun(std::chrono::milliseconds(500))) {
      wxProgressDialog progress(job.ProgressTitle(), job.ProgressMessage(), 1000, parent,
                                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                                    wxPD_REMAINING_TIME);
      while (!job.Finished()) {
        const unsigned long long total = job.Total();
        const int value = total ? int(job.Copied() * 999 / total) : 0;
        if (!progress.Update(value)) job.Cancel();
        thread.WaitRun(std::chrono::milliseconds(50));
      }
    }
    thread.Wait();
    return thread.Succeeded();
  }

  void ShowMessage(const wxString& message, wxWindow* parent) override {
    qmMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, parent);
  }
};

}  // namespace

qmDocumentPrompter& qmDocumentPrompts() {
  static DialogPrompter dialogs;
  qmDocumentPrompter* chosen = qmDocumentPrompterOverride();
  return chosen ? *chosen : dialogs;
}

void qmDocumentPrompter::ShowNotice(const wxString& message, const wxString& caption, long icon, wxWindow* parent) {
  qmMessageBox(message, caption, wxOK | icon, parent);
}

int qmDocumentPrompter::AskSaveChanges(const wxString& message, const wxString& caption, wxWindow* parent) {
  return ModifiedPrompt(message, caption, wxYES_NO | wxCANCEL, parent);
}

wxString qmDocumentPrompter::AskSaveAsPath(const wxString& folder, const wxString& name, qmFileOptions& options,
                                           wxWindow* parent) {
  // The encoding, line terminator and mark chosen in the dialog's panel come back only when
  // the dialog is confirmed.
  qmFileDialog dialog(parent, _("Save as"), folder, name, qmFileFilterProvider::GetCurrentFiltersString(),
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr,
                      &options);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  options = dialog.GetFileOptions();
  return dialog.GetPath();
}
