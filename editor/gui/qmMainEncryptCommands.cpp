// The main window's encryption commands: Encrypt File encrypts the files of the encrypt dialog
// beside themselves and then deletes, or offers to delete, their unencrypted files; Decrypt
// File decrypts the files of the decrypt dialog, asking again after a wrong pass phrase. The
// report goes to the output window when it is shown, else to the encryption status window.
#include <memory>

#include <wx/aui/framemanager.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/tokenzr.h>

#include "EncryptFile.h"
#include "SimpleLogger.h"
#include "dlgEncryptFile.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmMessageBox.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

// Files this large show their progress, with Cancel, once they have taken half a second. The
// window hides itself at the end (without that it would wait for the user to close it).
constexpr long long kEncryptProgressFrom = 64LL << 20;
constexpr long kEncryptProgressAfterMs = 500;

// What the per-file procedures need of the main window, and the progress of a long file.
class MainEncryptHost : public qmEncryptHost {
 public:
  MainEncryptHost(qmMain& main, const wxString& title) : main_(main), title_(title) {}
  // The progress window of the file before goes.
  void SetFile(const wxString& path) {
    progress_.reset();
    file_ = path;
    kept_.clear();
  }
  void WriteToOutput(const wxString& text) override { main_.WriteToOutput(text); }
  bool AskReplace(const wxString& path, const wxString& question) override {
    const bool replace = qmMessageBox(question, "Quillmark", wxYES_NO | wxICON_WARNING, nullptr) == wxYES;
    kept_ = replace ? wxString() : path;
    return replace;
  }
  // The existing file the user last chose to keep rather than replace.
  const wxString& Kept() const { return kept_; }
  void OpenSilently(const wxString& path) override { main_.OpenFileInEditor(path); }
  bool Progress(long long done, long long total) override {
    if (done == 0) {  // a new pass
      progress_.reset();
      watch_.Start();
      shown_ = -1;
      return true;
    }
    if (!progress_) {
      if (total < kEncryptProgressFrom || watch_.Time() < kEncryptProgressAfterMs) return true;
      progress_ = std::make_unique<wxGenericProgressDialog>(
          title_, file_, 1000, &main_, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 1000;
    if (permille == shown_) return !progress_->WasCancelled();
    shown_ = permille;
    return progress_->Update(permille);
  }

 private:
  qmMain& main_;
  wxString title_;
  wxString file_;
  wxString kept_;
  std::unique_ptr<wxGenericProgressDialog> progress_;
  wxStopWatch watch_;
  int shown_ = -1;
};

// Where a run reports: the output window when its pane has a window and is shown; else the
// status window, cleared and headed when the pane has a window, as it stands when it has none.
struct EncryptReporting {
  bool toOutput = false;
  bool headed = false;
};

EncryptReporting StartEncryptReport(qmMain& main, const wxString& heading) {
  wxAuiPaneInfo& pane = main.GetAuiManager().GetPane(IDS_OUTPUT_WINDOW_ID);
  const bool hasWindow = pane.IsOk() && pane.window;
  const wxString header = heading + "\n" + wxString('=', 48) + "\n";
  EncryptReporting reporting;
  if (hasWindow && pane.IsShown()) {
    reporting.toOutput = reporting.headed = true;
    main.ClearOutputWindow();
    main.WriteToOutput(header);
  } else if (hasWindow) {
    reporting.headed = true;
    dlgEncryptFileStatus* status = main.GetEncryptFileStatus();
    status->ClearOutput();
    status->SetTextCtrlValue(header);
  }
  return reporting;
}

// The paths of a dialog's list, each trimmed; empty items name nothing and are left out.
wxArrayString EncryptListPaths(const wxString& list) {
  wxArrayString paths;
  for (wxString item : wxSplit(list, ';', '\0')) {
    item.Trim(true).Trim(false);
    if (!item.empty()) paths.push_back(item);
  }
  return paths;
}

// The key of the text of a pass phrase; the copy the derivation works on is wiped by it.
wxString EncryptKeyOf(const wxString& passphrase) {
  wxString key = passphrase;
  GetMD5HexString(key);
  return key;
}

// A source file goes only once its encrypted twin is complete beside it.
void CloseAndDeleteSource(qmMain& main, const wxString& path) {
  main.OnCloseFileByPathName(path);
  if (wxFileName::FileExists(path) && IsEncryptedTwinComplete(path)) wxRemoveFile(path);
}

}  // namespace

dlgEncryptFileStatus* qmMain::GetEncryptFileStatus() {
  if (!encryptFileStatus_) {
    QM_LOG("Creating encryption status dialog.");
    encryptFileStatus_ = new dlgEncryptFileStatus;
    encryptFileStatus_->Create(this, 10856, wxGetTranslation("Encrypt File(s)"), wxDefaultPosition, wxDefaultSize,
                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  }
  return encryptFileStatus_;
}

void qmMain::OnEncryptFile(wxCommandEvent&) {
  qmDocManager* manager = GetDocManager();
  auto* current = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  if (!current) return;
  dlgEncryptFile dialog(this, 10850, wxGetTranslation("Encrypt File(s)"));
  dialog.SetFilePath(current->GetFilename());
  if (dialog.ShowModal() != wxID_OK) return;

  const EncryptReporting reporting = StartEncryptReport(*this, wxGetTranslation("Encrypting File(s):"));
  const wxArrayString paths = EncryptListPaths(dialog.m_files);
  wxString key = EncryptKeyOf(dialog.m_passphrase);
  dialog.ForgetPassphrase();

  for (const wxString& path : paths) OnSaveFileByPathName(path);
  MainEncryptHost host(*this, wxGetTranslation("Encrypt File(s)"));
  wxString status;
  wxArrayString encrypted;
  for (const wxString& path : paths) {
    host.SetFile(path);
    if (AES_CTR_Encrypt(key, path, dialog.m_replace ? 1 : 0, reporting.toOutput, status, &host))
      encrypted.push_back(path);
  }
  qmForgetSecretText(key);

  if (reporting.toOutput) {
    WriteToOutput(wxGetTranslation("Encryption Complete"));
  } else {
    status += wxGetTranslation("Encryption Complete");
    GetEncryptFileStatus()->SetTextCtrlValue(status);
    GetEncryptFileStatus()->Show(true);
  }

  if (encrypted.empty()) return;
  const qmConfig* config = qmConfig::Instance();
  if (config && config->deleteOriginalFileEncrypt) {
    for (const wxString& path : encrypted) CloseAndDeleteSource(*this, path);
  } else {
    EncryptionDeleteFile prompt(this, 10867, wxGetTranslation("Encryption - Delete File"), wxDefaultPosition,
                                wxSize(400, 300));
    prompt.SetFiles(encrypted);
    prompt.ShowModal();
  }
}

void qmMain::OnDecryptFile(wxCommandEvent&) { DecryptFile(wxString(), true); }

bool qmMain::DecryptFile(wxString path, bool fileEditable, wxString* decrypted) {
  if (decrypted) decrypted->clear();
  dlgDecryptFile dialog(fileEditable, this, 10218, wxGetTranslation("Decrypt File(s)"), wxDefaultPosition,
                        wxSize(400, 300));
  if (!path.empty()) dialog.SetFilePath(path);
  if (dialog.ShowModal() != dlgDecryptFile::kOK) return false;

  // A given file is decrypted as part of opening it: nothing is reported.
  const bool given = !path.empty();
  EncryptReporting reporting;
  if (!given) reporting = StartEncryptReport(*this, wxGetTranslation("Decrypting File(s):"));
  const wxArrayString paths = EncryptListPaths(dialog.m_files);
  wxString key = EncryptKeyOf(dialog.m_passphrase);

  MainEncryptHost host(*this, wxGetTranslation("Decrypt File(s)"));
  wxString status;
  bool abortAll = false;
  for (const wxString& item : paths) {
    host.SetFile(item);
    for (;;) {
      uint32_t code = 0;
      wxString stored;
      const bool done = AES_CTR_Decrypt(key, item, stored, code, reporting.toOutput, status, dialog.m_replace, given, &host);
      if (decrypted && given && !stored.empty() && (done || host.Kept() == stored)) *decrypted = stored;
      if (done || code != 2) break;
      dialog.SetPasswordError(true);
      dialog.SetFilePath(item);
      dialog.ShowModal();
      if (!(dialog.m_choice & (dlgDecryptFile::kAbort | dlgDecryptFile::kAbortAll))) {
        qmForgetSecretText(key);
        key = EncryptKeyOf(dialog.m_passphrase);
        continue;
      }
      abortAll = (dialog.m_choice & dlgDecryptFile::kAbortAll) != 0;
      if (!given) {
        if (reporting.toOutput)
          WriteToOutput(wxGetTranslation("Abort File decryption by user"));
        else
          status += wxGetTranslation("Abort File decryption by user");
      }
      status += "\n";
      break;
    }
    if (abortAll) break;
  }
  qmForgetSecretText(key);
  dialog.ForgetPassphrase();

  if (!given) {
    if (reporting.toOutput) {
      WriteToOutput(wxGetTranslation(abortAll ? "Abort All decryption by user" : "Decryption Complete"));
    } else {
      if (abortAll)
        status += wxGetTranslation("Abort All decryption by user") + "\n" + wxGetTranslation("Decryption Complete.");
      else
        status += wxGetTranslation("Decryption Complete");
      GetEncryptFileStatus()->SetTextCtrlValue(status);
      GetEncryptFileStatus()->Show(true);
    }
  }
  return !abortAll;
}
