// The network manager's event routing: the two registries of interested handlers, the account,
// logging and protocol events forwarded to them, the operation status records, the thread
// events and the password relay.
#include <vector>

#include "NetManager.h"
#include "NetThread.h"
#include "korHelpers.h"

namespace kor {

namespace {

constexpr int kNetRouteAnyAccount = 11999;
constexpr int kNetRouteAnyLogging = 12999;
constexpr int kNetRouteAnyProtocol = 13999;

bool NetRouteMatches(const std::set<int32_t>& ids, int catchAll, int id) {
  return ids.count(catchAll) || ids.count(id);
}

// Queues a new event of the type and id carrying its own record on the handler; an account
// event keeps the object that sent it, so that a window knows its own change coming back.
void NetRoutePost(wxEvtHandler* handler, wxEventType type, int id, wxClientData* record,
                  wxObject* eventObject = nullptr) {
  korCommandEvent copy(type, id);
  copy.SetClientObject(record);
  copy.SetEventObject(eventObject);
  handler->AddPendingEvent(copy);
}

// Posts a copy of the record to every registration that matches.
template <typename Registrations, typename Record>
void NetRoutePostToMatching(const Registrations& registrations, wxEventType type, int catchAll, int id,
                            const Record& data) {
  for (const auto& registration : registrations) {
    wxEvtHandler* handler = registration.second.first;
    if (handler && NetRouteMatches(registration.second.second, catchAll, id)) {
      NetRoutePost(handler, type, id, new Record(data));
    }
  }
}

// Posts a copy of the record to the requester's own registration when it matches.
template <typename Registrations, typename Record>
void NetRoutePostToRequester(const Registrations& registrations, const wxString& requesterId, wxEventType type,
                             int catchAll, int id, const Record& data) {
  if (requesterId.empty()) return;
  auto own = registrations.find(requesterId);
  if (own != registrations.end() && own->second.first && NetRouteMatches(own->second.second, catchAll, id)) {
    NetRoutePost(own->second.first, type, id, new Record(data));
  }
}

typedef void (wxEvtHandler::*NetRouteEventFunction)(korCommandEvent&);
#define NetRouteHandler(func) wxEVENT_HANDLER_CAST(NetRouteEventFunction, func)

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(NetManager, wxEvtHandler)
  wx__DECLARE_EVT1(korEVT_NET_ACCOUNT_EVENT, wxID_ANY, NetRouteHandler(NetManager::OnAccountEvent))
  wx__DECLARE_EVT1(korEVT_NET_LOGGING_EVENT, wxID_ANY, NetRouteHandler(NetManager::OnLoggingEvent))
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, wxID_ANY, NetRouteHandler(NetManager::OnProtocolEvent))
  wx__DECLARE_EVT1(korEVT_THREAD_EVENT, THREAD_EVENT_STARTED, NetRouteHandler(NetManager::OnThreadRegister))
  wx__DECLARE_EVT1(korEVT_THREAD_EVENT, THREAD_EVENT_ENDED, NetRouteHandler(NetManager::OnThreadExit))
  wx__DECLARE_EVT1(korEVT_NET_PASSWORD_EVENT, wxID_ANY, NetRouteHandler(NetManager::OnPasswordEvent))
wxEND_EVENT_TABLE()
// clang-format on

void NetManager::RegisterForEvents(wxEvtHandler* handler, const std::set<int32_t>& ids) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  generalRegistrations[GenerateUUID()] = Registration(handler, ids);
}

void NetManager::UnregisterForEvents(wxEvtHandler* handler) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  for (auto it = generalRegistrations.begin(); it != generalRegistrations.end();) {
    if (it->second.first == handler) {
      it = generalRegistrations.erase(it);
    } else {
      ++it;
    }
  }
}

void NetManager::RegisterForEvents(const wxString& requesterId, wxEvtHandler* handler, const std::set<int32_t>& ids) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  requesterRegistrations[requesterId] = Registration(handler, ids);
}

void NetManager::UnregisterForEvents(const wxString& requesterId, wxEvtHandler*) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  requesterRegistrations.erase(requesterId);
}

bool NetManager::GetOperationStatus(const wxString& operationId, OperationStatusData& status) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto found = operationStatus.find(operationId);
  if (found == operationStatus.end()) return false;
  status = found->second;
  return true;
}

void NetManager::OnAccountEvent(korCommandEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto* data = dynamic_cast<AccountEventData*>(event.GetClientObject());
  if (!data) return;
  const int id = event.GetId();
  if (id == AccountEventData::AccountListChanged) {
    accounts.reset(new AccountList(data->GetAccountList()));
    for (const wxString& changed : accounts->GetChangedIds()) {
      const AccountMap* found = accounts->GetAccountDataPtr(changed);
      if (!found) continue;
      const AccountMap copy = *found;
      auto idValue = copy.find("Account Id");
      const wxString accountId = idValue == copy.end() ? wxString() : idValue->second;
      auto registered = threads.find(accountId);
      if (registered == threads.end()) continue;
      for (auto& thread : registered->second) thread.second->SetAccountData(copy);
    }
  } else if (id == AccountEventData::AccountValueChanged && accounts) {
    std::unique_ptr<Account> account(accounts->GetAccount(data->accountId));
    if (account) {
      account->SetConfigValue(data->key, data->value);
      accounts->Update(account.get());
    }
  }
  auto copyOf = [data]() {
    auto* copy = new AccountEventData(*data);
    copy->SetAccountList(data->GetAccountList());
    return copy;
  };
  for (auto& registration : requesterRegistrations) {
    wxEvtHandler* handler = registration.second.first;
    if (handler && NetRouteMatches(registration.second.second, kNetRouteAnyAccount, id)) {
      NetRoutePost(handler, korEVT_NET_ACCOUNT_EVENT, id, copyOf(), event.GetEventObject());
    }
  }
  if (event.GetEventObject() != this) {
    for (auto& registration : generalRegistrations) {
      wxEvtHandler* handler = registration.second.first;
      if (handler && NetRouteMatches(registration.second.second, kNetRouteAnyAccount, id)) {
        NetRoutePost(handler, korEVT_NET_ACCOUNT_EVENT, id, copyOf(), event.GetEventObject());
      }
    }
  }
}

void NetManager::OnLoggingEvent(korCommandEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto* data = dynamic_cast<LoggingEventData*>(event.GetClientObject());
  if (!data) return;
  const int id = event.GetId();
  NetRoutePostToMatching(generalRegistrations, korEVT_NET_LOGGING_EVENT, kNetRouteAnyLogging, id, *data);
  NetRoutePostToRequester(requesterRegistrations, data->ownerId, korEVT_NET_LOGGING_EVENT, kNetRouteAnyLogging, id,
                          *data);
}

void NetManager::OnProtocolEvent(korCommandEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto* data = dynamic_cast<NetEventData*>(event.GetClientObject());
  if (!data) return;
  const int id = event.GetId();
  const bool transferFeed = id == NetIdProgress || id == NetIdTransferBegin || id == NetIdTransferEnd;

  // The transfer queue follows the manager's own transfers and those of the remote tree.
  if (!data->requesterId.empty() && transferFeed) {
    const wxString tree = windows->TreeRequesterId();
    if (data->requesterId == managerId || (!tree.empty() && data->requesterId == tree)) {
      if (showQueueAutomatically) windows->ShowTransferQueue(*this);
      if (wxEvtHandler* queue = windows->TransferQueueControl()) {
        NetRoutePost(queue, korEVT_NET_PROTOCOL_EVENT, id, new NetEventData(*data));
      }
    }
  }

  if (!data->requesterId.empty() && data->requesterId == managerId) {
    // The manager's own requests go to the general registrations only; their result releases
    // the operation's hold on its thread.
    int routedId = id;
    if (!transferFeed) {
      auto status = operationStatus.find(data->operationId);
      if (status != operationStatus.end() && status->second.command == static_cast<int32_t>(data->command)) {
        operationStatus.erase(status);
      }
      if (id == NetIdFileDownload) routedId = NetIdManagerFileDownload;
      if (id == NetIdFileUpload) routedId = NetIdManagerFileUpload;
      if (id == NetIdFileRemoteCRC) routedId = NetIdManagerFileRemoteCRC;
    }
    for (auto& registration : generalRegistrations) {
      wxEvtHandler* handler = registration.second.first;
      if (!handler || !NetRouteMatches(registration.second.second, kNetRouteAnyProtocol, routedId)) continue;
      if (!transferFeed) UnregisterThread(data->accountId, managerId + data->operationId, data->threadId);
      NetRoutePost(handler, korEVT_NET_PROTOCOL_EVENT, routedId, new NetEventData(*data));
    }
    return;
  }

  NetRoutePostToMatching(generalRegistrations, korEVT_NET_PROTOCOL_EVENT, kNetRouteAnyProtocol, id, *data);
  NetRoutePostToRequester(requesterRegistrations, data->requesterId, korEVT_NET_PROTOCOL_EVENT, kNetRouteAnyProtocol,
                          id, *data);
}

void NetManager::OnPasswordEvent(korCommandEvent& event) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto* request = static_cast<PasswordRequest*>(event.GetClientData());
  if (!request) return;
  PasswordEventData* asked = request->GetData();
  if (shutDown) {
    // Nobody is left to answer: the worker gives up at once.
    asked->answer.clear();
    request->Signal();
    return;
  }
  wxWindow* parent = nullptr;
  const wxString& requester = asked->ownerId;
  if (requester == managerId) parent = params.parentWindow;
  if (wxWindow* window = windows->RequesterWindow(requester)) parent = window;
  const wxString tree = windows->TreeRequesterId();
  if (!tree.empty() && requester == tree) parent = params.parentWindow;

  pendingQuestions.insert(request);
  const PasswordEventData question = *asked;
  const wxString answer = windows->Ask(parent, question);
  // Shut-down during the prompt has already answered and woken the worker.
  if (!pendingQuestions.erase(request)) return;
  asked->answer = answer;
  request->Signal();
}

void NetManager::CancelPendingQuestions() {
  for (PasswordRequest* request : pendingQuestions) {
    request->GetData()->answer.clear();
    request->Signal();
  }
  pendingQuestions.clear();
}

bool NetManager::ShowNetAccountManager(wxWindow* parent, const wxString& accountId, bool modal) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!accounts) return false;
  return windows->ShowAccountManager(*this, parent ? parent : params.parentWindow, accountId, modal);
}

NetQueueControl* NetManager::GetNetQueueControl(wxWindow* window) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return windows->GetQueueControl(*this, window ? window : params.parentWindow);
}

NetTreeControl* NetManager::GetNetTreeControl(wxWindow* parent, unsigned int flags, NetTreeMenuCallback menuCallback,
                                              void* menuCallbackData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return windows->GetTreeControl(*this, parent, flags, menuCallback, menuCallbackData);
}

bool NetManager::ShowNetRemoteQueueDialog(wxWindow* parent) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return windows->ShowQueueDialog(*this, parent ? parent : params.parentWindow);
}

void NetManager::OnShowAccountManager(const wxString& accountId) { ShowNetAccountManager(nullptr, accountId, false); }

}  // namespace kor

namespace kor {

bool NetManager::ShowNetOpenDialog(wxWindow* parent, const NET_SHOW_FILEDLG_PARAMS& request) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (request.optionFlags & 0x08) {
    fileDialogAccountId.clear();
    fileDialogURL.clear();
  }
  return windows->ShowFileDialog(*this, parent ? parent : params.parentWindow, request, false, wxString(),
                                 wxString(), wxString(), wxString(), fileDialogAccountId, fileDialogURL);
}

bool NetManager::ShowNetSaveAsDialog(wxWindow* parent, const wxString& localFile, const wxString& remotePath,
                                     const wxString& fileName, const wxString& accountId,
                                     const NET_SHOW_FILEDLG_PARAMS& request) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString unusedAccount, unusedURL;
  return windows->ShowFileDialog(*this, parent ? parent : params.parentWindow, request, true, localFile, remotePath,
                                 fileName, accountId, unusedAccount, unusedURL);
}

bool NetManager::ShowNetBrowserDialog(wxWindow* parent, const wxString& accountId, const wxString& path, bool flag) {
  (void)accountId;
  (void)path;
  (void)flag;
  std::lock_guard<std::recursive_mutex> hold(lock);
  return windows->ShowBrowser(*this, parent ? parent : params.parentWindow);
}

void NetManager::FileDialogDestroyed() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  windows->FileDialogDestroyed(*this, params);
}

}  // namespace kor
