// The main window's remote commands: the account manager, the browser and the recent remote
// files.
#include "commandid.h"
#include "qmDocManager.h"
#include "qmMain.h"

bool qmMain::HandleNetAccountManager() {
  if (remoteNetwork_) remoteNetwork_->ShowAccountManager(this);
  return true;
}

void qmMain::OnNetAccountManager(wxCommandEvent& event) {
  (void)event;
  HandleNetAccountManager();
}

bool qmMain::HandleNetBrowse() {
  if (remoteNetwork_) remoteNetwork_->ShowBrowser(this);
  return true;
}

void qmMain::OnNetBrowse(wxCommandEvent& event) {
  (void)event;
  HandleNetBrowse();
}

bool qmMain::HandleRemoteMRUFile(int index) {
  wxString path, account;
  if (qmDocManager* manager = GetDocManager()) manager->GetRemoteHistoryFile(index, path, account);
  if (path.empty() || account.empty()) return true;
  // An entry holds the document's remote path as the server names it, or an address. One whose
  // account is gone, or whose download fails, is named to the user.
  OpenRemoteFileAt(account + "|" + path, 0, 0);
  return true;
}

void qmMain::OnRemoteMRUFile(wxCommandEvent& event) { HandleRemoteMRUFile(event.GetId() - ID_REMOTE_MRU_FILE1); }
