// The editor's network manager.
#include "qmMainNet.h"

#include "NetManagerGuiWindows.h"
#include "NetPath.h"
#include "ThemedControlsObjectFactory.h"

qmMainNetManager::qmMainNetManager(qmMain* frame, const wxString& storeDescriptor) {
  kor::NET_MANAGER_PARAMS params;
  params.accountStoreDescriptor = storeDescriptor;
  params.defaultEventHandler = frame;
  params.defaultEventSet = {11999, 12999, 13014, 13015};
  params.parentWindow = frame;
  params.noAutomaticQueueWindow = true;
  manager_ = std::make_unique<kor::NetManager>(params, new kor::ThemedControlsObjectFactory);
  kor::NetManagerGuiWindows::Install(*manager_);
}

qmMainNetManager::~qmMainNetManager() = default;

bool qmMainNetManager::Start() { return manager_->StartUp(); }

void qmMainNetManager::Stop() { manager_->ShutDown(); }

bool qmMainNetManager::IsBusy() const { return manager_->IsBusy(); }

bool qmMainNetManager::IsShutdownComplete() const { return manager_->IsShutdownComplete(); }

bool qmMainNetManager::OpenFile(const wxString& localTarget, const wxString& remotePath, const wxString& account,
                                const wxString& requestId) {
  return manager_->OpenFile(localTarget, remotePath, account, requestId);
}

bool qmMainNetManager::SaveFile(const wxString& localPath, const wxString& remotePath, const wxString& account,
                                const wxString& requestId) {
  return manager_->SaveFile(localPath, remotePath, account, requestId);
}

void qmMainNetManager::SplitPath(const wxString& account, const wxString& remotePath, wxString& folder,
                                 wxString& name) {
  std::unique_ptr<kor::Account> data(manager_->GetAccountList().GetAccount(account));
  bool wholeName = false;
  kor::SplitFTPPath(remotePath, data ? data->GetServerType() : kor::ServerTypeAuto, folder, name, wholeName);
}

bool qmMainNetManager::ShowAccountManager(wxWindow* parent) {
  return manager_->ShowNetAccountManager(parent, wxString(), false);
}

bool qmMainNetManager::ShowTransferQueue(wxWindow* parent) { return manager_->ShowNetRemoteQueueDialog(parent); }
bool qmMainNetManager::ShowOpenDialog(wxWindow* parent) {
  return manager_->ShowNetOpenDialog(parent, kor::NET_SHOW_FILEDLG_DEFAULT());
}

bool qmMainNetManager::ShowBrowser(wxWindow* parent) {
  return manager_->ShowNetBrowserDialog(parent, wxString(), wxString(), false);
}

bool qmMainNetManager::ShowSaveAsDialog(wxWindow* parent, const wxString& localFile, const wxString& remotePath,
                                        const wxString& name, const wxString& account) {
  return manager_->ShowNetSaveAsDialog(parent, localFile, remotePath, name, account, kor::NET_SHOW_FILEDLG_DEFAULT());
}
