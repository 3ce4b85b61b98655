// The editor's network manager.
#include "qmMainNet.h"

#include <wx/imaglist.h>

#include "NetManagerGuiWindows.h"
#include "NetPath.h"
#include "NetQueueControl.h"
#include "NetTreeControl.h"
#include "qmThemedControlsObjectFactory.h"

qmMainNetManager::qmMainNetManager(qmMain* frame, const wxString& storeDescriptor) {
  kor::NET_MANAGER_PARAMS params;
  params.accountStoreDescriptor = storeDescriptor;
  params.defaultEventHandler = frame;
  params.defaultEventSet = {11999, 12999, 13014, 13015};
  params.parentWindow = frame;
  params.noAutomaticQueueWindow = true;
  manager_ = std::make_unique<kor::NetManager>(params, new qmThemedControlsObjectFactory);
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
  // A document keeps its remote path as the server names the file.
  kor::SplitPlainFTPPath(remotePath, data ? data->GetServerType() : kor::ServerTypeAuto, folder, name, wholeName);
}

bool qmMainNetManager::ShowAccountManager(wxWindow* parent) {
  return manager_->ShowNetAccountManager(parent, wxString(), false);
}

bool qmMainNetManager::ShowTransferQueue(wxWindow* parent) { return manager_->ShowNetRemoteQueueDialog(parent); }

wxWindow* qmMainNetManager::MakeQueueWindow(wxWindow* parent) {
  // A transfer before the output window was made keeps its queue in the manager's own window;
  // the page takes the control over from there.
  return manager_->GetNetQueueControl(parent);
}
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

namespace {

NetTreeControl* qmMainNetTree(kor::NetManager& manager) {
  auto* windows = dynamic_cast<kor::NetManagerGuiWindows*>(&manager.GetWindows());
  return windows ? windows->GetTree() : nullptr;
}

}  // namespace

wxWindow* qmMainNetManager::GetTreeWindow() { return qmMainNetTree(*manager_); }

wxWindow* qmMainNetManager::MakeTreeWindow(wxWindow* parent) {
  // No flags and no items of the editor's own in the tree's menus.
  return manager_->GetNetTreeControl(parent, 0, nullptr, nullptr);
}

void qmMainNetManager::LoadTree() {
  if (NetTreeControl* tree = qmMainNetTree(*manager_)) tree->Load();
}

bool qmMainNetManager::LookupAndOpenRemotePath(const wxString& address) {
  NetTreeControl* tree = qmMainNetTree(*manager_);
  return tree && tree->LookupAndOpenRemotePath(address);
}

bool qmMainNetManager::HitEntry(const wxPoint& point, kor::FileItem& item, bool& onButton, wxBitmap& icon) {
  NetTreeControl* tree = qmMainNetTree(*manager_);
  if (!tree) return false;
  int flags = 0;
  const wxTreeItemId node = tree->HitTest(point, flags);
  NetTreeItemData* data = tree->GetNetItemData(node);
  if (!data) return false;
  item = data->GetItem();
  onButton = (flags & wxTREE_HITTEST_ONITEMBUTTON) != 0;
  const int image = tree->GetItemImage(node);
  wxImageList* images = tree->GetImageList();
  if (images && image >= 0 && image < images->GetImageCount()) icon = images->GetBitmap(image);
  return true;
}
