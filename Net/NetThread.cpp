// The worker loop of a remote account's thread: its queue, aborts, account updates and state.
#include "NetThread.h"

#include <memory>

#include <wx/intl.h>

#include "Account.h"
#include "event.h"
#include "factory.h"
#include "protocol.h"

namespace kor {

namespace {

// How long the idle loop waits for a command before it looks again.
constexpr unsigned long kIdleWaitMillis = 10;

}  // namespace

// Runs one account's commands one after another on a detached worker thread. PushCommand fills
// m_queue from other threads; RunCommands pops each record, applies account updates itself and
// hands the operations to the subclass's ExecuteCommand. The critical section guards the queue,
// the state flags and the protocol's operation id, while a separate mutex and condition serve the
// idle wait. Where both are held the critical section is taken first, as in Stop, so the loop must
// not ask for it while holding m_wakeMutex. Results leave through PostNetEvent.
NetThread::NetThread(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : korRegisteredThread(handler, -1, wxTHREAD_DETACHED) {
  m_protocol = ProtocolFactory(accountData, handler);
  Init(accountData);
}

NetThread::NetThread(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler, NetProtocol* protocol)
    : korRegisteredThread(handler, -1, wxTHREAD_DETACHED), m_protocol(protocol) {
  Init(accountData);
}

// Both constructors set m_protocol before calling this, because the account id comes from the
// protocol's account if there is one and from the map otherwise. With neither, the id stays empty.
void NetThread::Init(const std::map<wxString, wxString>& accountData) {
  m_mutex = new wxMutex;
  m_condition = new wxCondition(*m_mutex);
  m_criticalSection = new wxCriticalSection;
  if (m_protocol && m_protocol->GetAccount()) {
    m_accountId = m_protocol->GetAccount()->GetAccountId();
  } else {
    const auto id = accountData.find("Account Id");
    if (id != accountData.end()) m_accountId = id->second;
  }
  Create();
}

NetThread::~NetThread() {
  delete m_protocol;
  // Commands still queued when the loop ended, such as one pushed behind the exit command, are
  // freed here without an event.
  for (NET_THREAD_COMMAND_PARAMS* command : m_queue) delete command;
  m_queue.clear();
  // The condition refers to the mutex, so it is deleted first.
  delete m_condition;
  delete m_mutex;
  delete m_criticalSection;
}

wxString NetThread::AccountId() const { return m_accountId; }

// The flag keeps a wake that comes while the loop is not yet waiting; a bare signal would be lost
// and the command would sit until the timeout.
void NetThread::Wake() {
  wxMutexLocker lock(m_wakeMutex);
  m_woken = true;
  m_wakeCondition.Signal();
}

// Once the section is let go the worker may take, run and delete the command, so neither this
// method nor its caller may use the pointer after that.
void NetThread::PushCommand(NET_THREAD_COMMAND_PARAMS* command) {
  {
    wxCriticalSectionLocker lock(*m_criticalSection);
    m_queue.push_back(command);
  }
  if (IsPaused()) Resume();
  Wake();
}

NET_THREAD_COMMAND_PARAMS* NetThread::PopCommand() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  if (m_queue.empty()) return nullptr;
  NET_THREAD_COMMAND_PARAMS* command = m_queue.front();
  m_queue.pop_front();
  return command;
}

// wxThread calls this from Delete; cutting the idle wait short brings the loop back to TestDestroy
// sooner.
void NetThread::OnDelete() { Wake(); }

bool NetThread::PromptStopRequested() {
  {
    wxCriticalSectionLocker lock(*m_criticalSection);
    if (m_stopAsked) return true;
  }
  // Called outside the critical section, because TestDestroy holds a paused thread here until it
  // is resumed and the other threads would block on the section meanwhile.
  return TestDestroy();
}

wxThread::ExitCode NetThread::Entry() {
  korRegisteredThread::Entry();
  RunCommands();
  // The session ends here, on the worker: the receiver of the end event waits for the system
  // thread to finish, and a server slow to answer the logout must not hold it up.
  if (m_protocol) m_protocol->CloseStart();
  return 0;
}

void NetThread::RunCommands() {
  while (!TestDestroy()) {
    std::unique_ptr<NET_THREAD_COMMAND_PARAMS> command(PopCommand());
    if (!command || command->command == NetCmdIdle) {
      wxMutexLocker lock(m_wakeMutex);
      // No wait when Wake came after PopCommand had found the queue empty. A timeout just leads to
      // another TestDestroy and another look at the queue.
      if (!m_woken) m_wakeCondition.WaitTimeout(kIdleWaitMillis);
      m_woken = false;
      continue;
    }
    switch (command->command) {
      case NetCmdSetAccountData:
        if (m_protocol) m_protocol->SetAccountData(command->accountData);
        break;
      case NetCmdSetAccountSetting:
        if (m_protocol) m_protocol->SetAccountSetting(command->settingKey, command->settingValue);
        break;
      case NetCmdExit: return;
      default: {
        {
          // An abort flagged during an earlier command must not carry over to this one. Account
          // updates do not pass here, so they never count as busy.
          wxCriticalSectionLocker lock(*m_criticalSection);
          m_abort = false;
          m_busy = true;
        }
        // The flags are cleared however the command ends.
        struct EndOfCommand {
          NetThread* thread;
          ~EndOfCommand() {
            wxCriticalSectionLocker lock(*thread->m_criticalSection);
            thread->m_busy = false;
            thread->m_longCommand = false;
            // The finished operation no longer counts as running.
            if (thread->m_protocol) thread->m_protocol->m_operationId.clear();
          }
        } end{this};
        ExecuteCommand(command.get());
        break;
      }
    }
  }
}

// AddPendingEvent only queues the event, so no receiver code runs inside this call and Abort can
// post while it holds the critical section.
void NetThread::PostNetEvent(int id, NetEventData* data) {
  wxEvtHandler* handler = GetEventHandler();
  if (!handler) {
    delete data;
    return;
  }
  korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
  event.SetClientObject(data);
  handler->AddPendingEvent(event);
}

void NetThread::Abort(wxString operationId) {
  wxCriticalSectionLocker lock(*m_criticalSection);
  m_abort = true;
  // The running command has already left the queue, so it is recognised by the id the protocol
  // holds.
  if (m_protocol && !operationId.empty() && m_protocol->m_operationId == operationId) {
    m_protocol->RequestAbort();
    return;
  }
  for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
    if ((*it)->operationId != operationId) continue;
    // Ownership is taken before the erase, and the method returns afterwards because the iterator
    // is no longer valid. With A, B, B queued, aborting B removes the first B and leaves the
    // second.
    std::unique_ptr<NET_THREAD_COMMAND_PARAMS> removed(*it);
    m_queue.erase(it);
    auto* data = new NetEventData;
    data->accountId = m_accountId;
    data->requesterId = removed->requesterId;
    data->operationId = operationId;
    data->threadId = GetUUID();
    data->command = removed->command;
    data->success = false;
    PostNetEvent(NetIdProgress, data);
    ReportRemovedCommand(*removed);
    return;
  }
}

void NetThread::ReportRemovedCommand(const NET_THREAD_COMMAND_PARAMS& removed) {
  auto* data = new NetEventData;
  data->accountId = m_accountId;
  data->requesterId = removed.requesterId;
  data->operationId = removed.operationId;
  data->threadId = GetUUID();
  data->command = removed.command;
  data->aborted = true;
  data->message = _("Canceled");
  PostNetEvent(removed.command == NetCmdConnect ? NetIdList : NetCmdToNetId(removed.command), data);
}

void NetThread::AbortAll() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  for (NET_THREAD_COMMAND_PARAMS* command : m_queue) delete command;
  m_queue.clear();
  m_abort = true;
  if (m_protocol) m_protocol->RequestAbort();
}

void NetThread::Stop() {
  if (IsPaused()) Resume();
  {
    wxCriticalSectionLocker lock(*m_criticalSection);
    m_stopAsked = true;
    // AbortAll enters the section again, which works because a wxCriticalSection is recursive by
    // default. It has to come before the exit command is queued, or it would delete that too.
    AbortAll();
    auto* exit = new NET_THREAD_COMMAND_PARAMS;
    exit->command = NetCmdExit;
    exit->threadId = GetUUID();
    m_queue.push_back(exit);
    // Woken while the queue is still held: once the thread can take the exit command it may end
    // and delete itself, so nothing of it is touched after the lock is let go.
    Wake();
  }
}

bool NetThread::GetAbort() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  return m_abort;
}

bool NetThread::IsBusy() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  return m_busy;
}

bool NetThread::IsExecutingLongCommand() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  return m_longCommand;
}

void NetThread::SetExecutingLongCommand(bool value) {
  wxCriticalSectionLocker lock(*m_criticalSection);
  m_longCommand = value;
}

size_t NetThread::GetCommandQueueLength() {
  wxCriticalSectionLocker lock(*m_criticalSection);
  return m_queue.size();
}

bool NetThread::IsOperationRunning(const wxString& operationId) {
  wxCriticalSectionLocker lock(*m_criticalSection);
  if (m_protocol && !operationId.empty() && m_protocol->m_operationId == operationId) return true;
  for (const NET_THREAD_COMMAND_PARAMS* command : m_queue) {
    if (command->operationId == operationId) return true;
  }
  return false;
}

// Going through the queue makes the change happen on the worker between two operations, not in the
// middle of one.
void NetThread::SetAccountData(const std::map<wxString, wxString>& accountData) {
  auto* command = new NET_THREAD_COMMAND_PARAMS;
  command->command = NetCmdSetAccountData;
  command->threadId = GetUUID();
  command->accountData = accountData;
  PushCommand(command);
}

void NetThread::SetAccountSetting(const wxString& key, const wxString& value) {
  auto* command = new NET_THREAD_COMMAND_PARAMS;
  command->command = NetCmdSetAccountSetting;
  command->threadId = GetUUID();
  command->settingKey = key;
  command->settingValue = value;
  PushCommand(command);
}

NetThread* ThreadFactory(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler) {
  const auto type = accountData.find("Account Type");
  const AccountType kind = GetAccountType(type == accountData.end() ? wxString() : type->second);
  // The test relies on the order of the enum: a type placed after AccountTypeWebDAV gets null,
  // which callers must expect.
  if (kind > AccountTypeWebDAV) return nullptr;
  return new NetThreadFileBased(accountData, handler);
}

}  // namespace kor
