// Fakes around the network manager: an account store in memory that counts its loads and
// saves, windows that record what the manager asks of them and answer questions from a script,
// and a handler that records every event routed to it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "AccountStore.h"
#include "NetManager.h"

namespace nettest {

struct MemoryStoreState {
  kor::AccountMapById accounts;
  int loads = 0;
  int saves = 0;
  bool failLoad = false;
};

class MemoryStore : public kor::AccountStore {
 public:
  explicit MemoryStore(std::shared_ptr<MemoryStoreState> state) : state(std::move(state)) {}
  bool Load(kor::AccountList& list) override {
    ++state->loads;
    if (state->failLoad) return false;
    list = kor::AccountList(state->accounts);
    return true;
  }
  bool Save(kor::AccountList& list) override {
    ++state->saves;
    state->accounts.clear();
    for (auto it = list.Begin(); it != list.End(); ++it) state->accounts[it->first] = it->second;
    return true;
  }

 private:
  std::shared_ptr<MemoryStoreState> state;
};

// One event as a handler received it: its type, id and a copy of its record's fields.
struct RoutedEvent {
  wxEventType type = wxEVT_NULL;
  int id = 0;
  const void* record = nullptr;  // identity of the received record
  kor::NetEventData protocol;     // protocol events
  wxString logText;               // logging events
  int accountKind = 0;            // account events
  size_t accountCount = 0;
};

class RoutedEventLog : public wxEvtHandler {
 public:
  RoutedEventLog() {
    Bind(korEVT_NET_PROTOCOL_EVENT, &RoutedEventLog::OnEvent, this);
    Bind(korEVT_NET_LOGGING_EVENT, &RoutedEventLog::OnEvent, this);
    Bind(korEVT_NET_ACCOUNT_EVENT, &RoutedEventLog::OnEvent, this);
  }
  std::vector<RoutedEvent> events;
  std::vector<RoutedEvent> WithId(int id) const {
    std::vector<RoutedEvent> found;
    for (const auto& event : events) {
      if (event.id == id) found.push_back(event);
    }
    return found;
  }
  std::function<void(const RoutedEvent&)> onEvent;

 private:
  void OnEvent(kor::korCommandEvent& event) {
    RoutedEvent seen;
    seen.type = event.GetEventType();
    seen.id = event.GetId();
    seen.record = event.GetClientObject();
    if (auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject())) seen.protocol = *data;
    if (auto* data = dynamic_cast<kor::LoggingEventData*>(event.GetClientObject())) seen.logText = data->text;
    if (auto* data = dynamic_cast<kor::AccountEventData*>(event.GetClientObject())) {
      seen.accountKind = data->kind;
      seen.accountCount = data->GetAccountList().GetCount();
    }
    events.push_back(seen);
    if (onEvent) onEvent(seen);
  }
};

// Windows that exist only as records: a remote tree, a transfer queue control and a scripted
// prompt.
class FakeNetWindows : public kor::NetManagerWindows {
 public:
  wxString treeRequesterId;
  RoutedEventLog queue;
  bool hasQueue = true;
  int queueShown = 0;
  int shutDowns = 0;
  std::vector<wxString> accountManagerOpened;
  std::vector<std::pair<wxWindow*, bool>> accountManagerShowings;  // parent, modal
  std::deque<wxString> answers;  // exhausted: cancelled
  std::vector<kor::PasswordEventData> asked;
  std::function<void()> duringPrompt;
  // The account store questions asked (message, caption) and their answers (exhausted: wxCANCEL).
  std::vector<std::pair<wxString, wxString>> storeQuestions;
  std::deque<int> storeAnswers;

  void ShutDownWindows(kor::NetManager&, kor::NET_MANAGER_PARAMS& params) override {
    ++shutDowns;
    params.dialogLastAccount = "copied back";
  }
  void ShowTransferQueue(kor::NetManager&) override { ++queueShown; }
  wxEvtHandler* TransferQueueControl() override { return hasQueue ? &queue : nullptr; }
  wxString TreeRequesterId() override { return treeRequesterId; }
  bool ShowAccountManager(kor::NetManager&, wxWindow* parent, const wxString& accountId, bool modal) override {
    accountManagerOpened.push_back(accountId);
    accountManagerShowings.emplace_back(parent, modal);
    return true;
  }
  int AskAccountStoreChange(const wxString& message, const wxString& caption) override {
    storeQuestions.emplace_back(message, caption);
    if (storeAnswers.empty()) return wxCANCEL;
    const int answer = storeAnswers.front();
    storeAnswers.pop_front();
    return answer;
  }
  wxString Ask(wxWindow*, const kor::PasswordEventData& request) override {
    asked.push_back(request);
    if (duringPrompt) duringPrompt();
    if (answers.empty()) return wxString();
    const wxString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Each toolkit thread looks up its own per-thread record as it starts, and the first lookup in the
// process makes the lock of the list of those records, a static of the toolkit's. Made by one
// worker and taken by the next, it reads to the thread sanitizer as a race: the toolkit's check
// that the static is made is not instrumented, so the second worker's use is ordered after the
// first's making only through that check. One thread started and waited for here, before any
// worker, makes the lock before every thread that takes it.
inline void StartFirstToolkitThread() {
  class FirstThread : public wxThread {
   public:
    FirstThread() : wxThread(wxTHREAD_JOINABLE) {}
    ExitCode Entry() override { return nullptr; }
  };
  static const bool started = [] {
    FirstThread first;
    return first.Run() == wxTHREAD_NO_ERROR && (first.Wait(), true);
  }();
  (void)started;
}

// A manager as the editor makes one (default handler `host` with the editor's event set), its
// accounts in `store` and fake windows (`windows`; the manager owns them). Not started.
inline std::unique_ptr<kor::NetManager> MakeFakedManager(kor::NET_MANAGER_PARAMS params, wxEvtHandler* host,
                                                         std::shared_ptr<MemoryStoreState> store,
                                                         FakeNetWindows*& windows) {
  StartFirstToolkitThread();
  params.defaultEventHandler = host;
  params.defaultEventSet = {11999, 12999, 13014, 13015};
  params.accountStoreDescriptor = "memory";
  auto manager = std::make_unique<kor::NetManager>(params, nullptr);
  windows = new FakeNetWindows;
  manager->SetWindows(windows);
  manager->SetStoreMaker([store](const wxString&) { return new MemoryStore(store); });
  return manager;
}

}  // namespace nettest
