// The network manager's life cycle, its temporary folder, the account list and the registry of
// worker threads with their holders.
#include "NetManager.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AccountStore.h"
#include "ControlsObjectFactory.h"
#include "NetCurl.h"
#include "NetThread.h"
#include "korHelpers.h"
#include "protocol_curl.h"

namespace kor {

namespace {

// The library's temporary folder, and the private one ClassInit made (empty when none).
wxString gNetManagerTempPath;
wxString gNetManagerPrivateFolder;

bool NetManagerUsableFolder(const wxString& path) {
  return !path.empty() && wxDirExists(path) && wxIsReadable(path) && wxIsWritable(path);
}

}  // namespace

bool NetManager::ClassInit(const wxString& path) {
  bool folderReady = true;
  if (NetManagerUsableFolder(path)) {
    gNetManagerTempPath = path;
  } else {
    // A private folder only this user can enter: name made unique by the UUID, the process and
    // the user, then mkdtemp's own random tail, so nobody can place it in advance.
    wxString user = wxGetUserId();
    user.Replace("\\", "");
    user.Replace("/", "");
    const wxString name = GenerateUUID() + wxString::Format("%lu", static_cast<unsigned long>(getpid())) + user;
    std::string pattern = (wxFileName::GetTempDir() + "/" + name + "XXXXXX").utf8_string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) {
      gNetManagerTempPath = wxString::FromUTF8(buffer.data());
      gNetManagerPrivateFolder = gNetManagerTempPath;
    } else {
      // Never the shared temporary folder: downloads without a local path are refused.
      gNetManagerTempPath.clear();
      folderReady = false;
    }
  }
  SetNetTempFolder(gNetManagerTempPath);
  // libcurl is loaded and initialised by the first remote operation (NetCurl.h).
  return folderReady;
}

bool NetManager::ClassCleanup() {
  CurlCleanup();
  if (!gNetManagerPrivateFolder.empty()) {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(gNetManagerPrivateFolder.utf8_string()), error);
    if (gNetManagerTempPath == gNetManagerPrivateFolder) gNetManagerTempPath.clear();
    gNetManagerPrivateFolder.clear();
  }
  return true;
}

wxString NetManager::GetTempPath(bool withSeparator) {
  return withSeparator ? gNetManagerTempPath + "/" : gNetManagerTempPath;
}

class NetManager::ThreadLink : public wxEvtHandler {
 public:
  explicit ThreadLink(NetManager* manager) : manager(manager) {}
  void QueueEvent(wxEvent* event) override {
    std::lock_guard<std::mutex> hold(lock);
    if (manager) {
      manager->QueueEvent(event);
    } else {
      delete event;
    }
  }
  void Detach() {
    std::lock_guard<std::mutex> hold(lock);
    manager = nullptr;
  }

 private:
  std::mutex lock;
  NetManager* manager;
};

NetManager::NetManager(const NET_MANAGER_PARAMS& given, ControlsObjectFactory* controlsFactory)
    : threadLink(new ThreadLink(this)),
      factory(controlsFactory),
      windows(new NetManagerWindows),
      threadMaker(ThreadFactory),
      storeMaker(AccountStoreFactory),
      managerId(GenerateUUID()),
      windowEventSet{11999, 13999} {
  std::lock_guard<std::recursive_mutex> hold(lock);
  params = given;
  generalRegistrations[GenerateUUID()] = Registration(params.defaultEventHandler, params.defaultEventSet);
  if (params.noAutomaticQueueWindow) showQueueAutomatically = false;
}

NetManager::~NetManager() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  // Threads still running or asked to stop post to the link until they end: it stays, without
  // its manager; with none left it goes too.
  threadLink->Detach();
  bool threadsLeft = !stopping.empty();
  for (auto& account : threads) threadsLeft = threadsLeft || !account.second.empty();
  if (!threadsLeft) delete threadLink;
  windows.reset();
  factory.reset();
}

void NetManager::SetWindows(NetManagerWindows* given) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  windows.reset(given ? given : new NetManagerWindows);
}

void NetManager::SetThreadMaker(ThreadMaker maker) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  threadMaker = std::move(maker);
}

void NetManager::SetStoreMaker(StoreMaker maker) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  storeMaker = std::move(maker);
}

bool NetManager::StartUp() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (started) return true;
  if (!LoadAccounts()) return false;
  started = true;
  return true;
}

bool NetManager::IsStarted() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return started;
}

bool NetManager::LoadAccounts() {
  std::unique_ptr<AccountStore> store(storeMaker ? storeMaker(params.accountStoreDescriptor) : nullptr);
  if (!store) return false;
  // A store that cannot be read leaves the accounts as they were.
  auto loaded = std::make_unique<AccountList>();
  if (!store->Load(*loaded)) return false;
  accounts = std::move(loaded);
  return true;
}

bool NetManager::SaveAccounts() {
  if (!accounts || !accounts->HasChanges()) return false;
  std::unique_ptr<AccountStore> store(storeMaker ? storeMaker(params.accountStoreDescriptor) : nullptr);
  if (!store) return false;
  return store->Save(*accounts);
}

void NetManager::RequestSaveAccounts() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  SaveAccounts();
}

bool NetManager::ShutDown() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (shutDown) return true;
  SaveAccounts();
  windows->ShutDownWindows(*this, params);
  CancelPendingQuestions();
  // The stopped threads leave the registry now and are only waited for by id: a detached
  // thread deletes itself when it ends, before its end event is handled.
  for (auto& account : threads) {
    for (auto& thread : account.second) {
      thread.second->Stop();
      stopping.insert(thread.first);
    }
    account.second.clear();
  }
  shutDown = true;
  return true;
}

NET_MANAGER_PARAMS NetManager::GetParams() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return params;
}

AccountList NetManager::GetAccountList() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return accounts ? *accounts : AccountList();
}

void NetManager::SetAccountList(const AccountList& list) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  accounts.reset(new AccountList(list));
  korCommandEvent event(korEVT_NET_ACCOUNT_EVENT, AccountEventData::AccountListChanged);
  auto* data = new AccountEventData(AccountEventData::AccountListChanged);
  data->SetAccountList(list);
  event.SetClientObject(data);
  event.SetEventObject(this);
  ProcessEvent(event);
}

NetThread* NetManager::GetRegisteredThread(const wxString& accountId, const wxString& threadKey, wxString& threadId,
                                           bool create) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  // The holder's own thread, while it is idle or runs short commands.
  if (!threadId.empty()) {
    auto held = holders.find(threadId);
    if (held != holders.end() && held->second.count(threadKey)) {
      auto account = threads.find(accountId);
      if (account != threads.end()) {
        auto found = account->second.find(threadId);
        if (found != account->second.end()) {
          if (!create || !found->second->IsExecutingLongCommand()) return found->second;
        }
      }
    }
  }
  if (!create || !accounts || shutDown) return nullptr;
  std::unique_ptr<Account> account(accounts->GetAccount(accountId));
  if (!account) return nullptr;
  const AccountMap data = accounts->GetAccountData(accountId);
  std::map<wxString, NetThread*>& registered = threads[accountId];
  const int active = static_cast<int>(registered.size());
  NetThread* chosen = nullptr;
  if (active < account->GetConnectionLimit()) {
    chosen = threadMaker ? threadMaker(data, threadLink) : nullptr;
    if (!chosen) return nullptr;
    registered[chosen->GetUUID()] = chosen;
    if (chosen->Run() != wxTHREAD_NO_ERROR) {
      registered.erase(chosen->GetUUID());
      delete chosen;
      return nullptr;
    }
  } else {
    for (auto& thread : registered) {
      if (!thread.second->IsBusy()) {
        chosen = thread.second;
        break;
      }
    }
    // Every thread busy: the first one takes the request after its running work. The holder is
    // recorded there too, so that another holder's release does not stop the thread under it.
    if (!chosen) {
      if (registered.empty()) return nullptr;
      chosen = registered.begin()->second;
    }
  }
  threadId = chosen->GetUUID();
  holders[threadId].insert(threadKey);
  return chosen;
}

void NetManager::UnregisterThread(const wxString& accountId, const wxString& threadKey, const wxString& threadId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (threadId.empty()) return;
  auto held = holders.find(threadId);
  if (held == holders.end() || !held->second.erase(threadKey)) return;
  if (!held->second.empty()) return;
  holders.erase(held);
  auto account = threads.find(accountId);
  if (account != threads.end()) {
    auto found = account->second.find(threadId);
    if (found != account->second.end()) {
      found->second->Stop();
      // Out of the registry now, but waited for until it reports its end: it still posts to
      // this manager, which must outlive it.
      stopping.insert(threadId);
    }
  }
  RemoveThreadEverywhere(threadId);
}

void NetManager::RemoveThreadEverywhere(const wxString& threadId) {
  for (auto& account : threads) account.second.erase(threadId);
}

int NetManager::GetActiveConnectionsForAccount(const wxString& accountId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto account = threads.find(accountId);
  return account == threads.end() ? 0 : static_cast<int>(account->second.size());
}

void NetManager::OnThreadRegister(korCommandEvent&) {}

void NetManager::OnThreadExit(korCommandEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (auto* data = dynamic_cast<THREAD_EVENT*>(event.GetClientObject())) {
    RemoveThreadEverywhere(data->uuid);
    stopping.erase(data->uuid);
  }
}

bool NetManager::IsBusy() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  for (auto& account : threads) {
    for (auto& thread : account.second) {
      if (thread.second->IsBusy()) return true;
    }
  }
  return false;
}

bool NetManager::IsShutdownComplete() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  for (auto& account : threads) {
    if (!account.second.empty()) return false;
  }
  return stopping.empty();
}

}  // namespace kor
