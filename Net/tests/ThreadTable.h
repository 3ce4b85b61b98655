// The worker-thread table: a scripted protocol that records its calls and can hold a call on a
// gate, and the scenarios of queueing, aborting, stopping and account updates run against it.
// Used by the loop tests and by the thread-sanitizer program that runs them a thousand times;
// each scenario returns the faults it saw (empty when all held).
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "NetThread.h"
#include "event.h"
#include "ftp.h"
#include "protocol_file.h"

namespace nettest {

// A protocol that does no network work: each operation records "name:argument" and may wait on
// the gate; a held transfer gives up when an abort is asked.
class ScriptedProtocol : public kor::NetProtocolFileBased {
 public:
  explicit ScriptedProtocol(const kor::AccountMap& data) : NetProtocolFileBased(data, nullptr) {}

  wxString BuildURL(const wxString& host, int, const wxString& path, bool) override { return "ftp://" + host + path; }
  wxString GetErrorBuffer() override { return wxString(); }
  // Records a login only when going from closed to connected, along with the "Initial Directory"
  // in force at that moment. Step calls this before every operation, so a second "login:" in the
  // calls proves that a CloseStart came in between.
  bool DoConnectionSetup(bool) override {
    if (!connected) Record("login", Setting());
    connected = true;
    return true;
  }
  bool CloseStart() override {
    Record("close", "");
    connected = false;
    return true;
  }
  bool StatusStart() override { return Step("status", Setting(), false); }
  bool ConnectStart(const wxString& path) override { return Step("connect", path, false); }
  // The items are replaced even when the step gave up. The single entry is what ResultEventFields
  // later counts as one item in the result event.
  bool ListStart(const wxString& directory, const wxString&, const wxString&, bool) override {
    const bool listed = Step("list", directory, false);
    kor::FileItem item;
    item.name = "listed";
    m_fileItems = {item};
    return listed;
  }
  // Uses Record rather than Step, so it does not wait on the gate or log in by itself. Path "/l"
  // with mode 2 is recorded as "crc:/l/2", and the 15 put in kinds is the number expected back in
  // the listing's result event.
  bool ListCRCStart(const wxString& path, int mode, int& kinds) override {
    Record("crc", path + "/" + wxString::Format("%d", mode));
    kinds = 15;
    return true;
  }
  // The one operation that passes true to Step, so the only one that leaves a closed gate on an
  // abort. The directory is not recorded: a download of "c.bin" from "/dir" shows as
  // "download:c.bin".
  bool FileDownloadStart(const wxString&, const wxString& name, wxString, wxDateTime*) override {
    return Step("download", name, true);
  }
  bool FileDeleteStart(const wxString& path) override { return Step("delete", path, false); }
  bool RenameStart(const wxString& from, const wxString& to) override { return Step("rename", from + ">" + to, false); }
  bool ChangePermissionsStart(const wxString& path, kor::NET_PERMISSIONS& permissions) override {
    return Step("chmod", path + wxString::Format(" %d%d%d", permissions.owner, permissions.group, permissions.other),
                false);
  }
  // Passes false, so a held upload stays at the gate even when an abort is requested.
  // StopDuringATransfer needs this to look at the queue while the upload is still running.
  bool BatchUploadStart(const wxString& remote, const wxString&, const kor::FileItemList&) override {
    return Step("upload-batch", remote, false);
  }

  // Holds the next operation that reaches the gate until Release.
  void Hold() {
    // Call this before queueing the command to be held. Clearing entered matters as much as
    // closing the gate, otherwise Entered would still answer for an earlier operation.
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
    entered = false;
  }
  // The gate stays open afterwards, so later operations pass straight through until the next Hold.
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    gate.notify_all();
  }
  bool Entered() {
    std::lock_guard<std::mutex> lock(mutex);
    return entered;
  }
  // Returns a copy made under the lock, so the caller can inspect it while the worker thread goes
  // on appending.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
  bool failNext = false;

 private:
  // Reads the account on each call rather than keeping a value, so a changed setting shows up in
  // the next login or status record.
  wxString Setting() {
    wxString value;
    GetAccount()->GetConfigValue("Initial Directory", value);
    return value;
  }
  // Takes the mutex itself, and std::mutex is not recursive, so it must not be called with the
  // lock held. That is why Step records first and locks afterwards.
  void Record(const char* what, const wxString& argument) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(std::string(what) + ":" + argument.ToStdString());
  }
  // Common path of the gated operations: log in if needed, record the call, then report arrival
  // and wait for the gate. The call is recorded before entered is set, so a caller that has seen
  // Entered return true also finds the operation in Calls.
  bool Step(const char* what, const wxString& argument, bool transfer) {
    DoConnectionSetup(false);
    Record(what, argument);
    m_itemName = argument;
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    // The wait is timed because only Release notifies the gate. An abort merely sets a flag, which
    // is noticed when the wait runs out after about a millisecond. Operations that are not
    // transfers ignore the flag and stay until Release.
    while (!open) {
      if (transfer && m_abortRequested) {
        m_aborted = true;
        break;
      }
      gate.wait_for(lock, std::chrono::milliseconds(1));
    }
    return !m_aborted;
  }

  // Guards open, entered and calls, which the worker thread and the scenario both use. It does not
  // cover connected, which is touched only in DoConnectionSetup and CloseStart.
  std::mutex mutex;
  std::condition_variable gate;
  bool open = true;
  bool entered = false;
  bool connected = false;
  std::vector<std::string> calls;
};

// A plain copy of what an event carried, so the log stays usable once the event and its payload
// are gone. The items are kept as a count only.
struct ThreadEventRecord {
  int id = 0;
  bool success = false;
  wxString operationId;
  wxString message;
  wxString name;
  int command = 0;
  int number = 0;
  bool aborted = false;
  wxString itemLocalPath;
  wxString itemRemotePath;
  wxString url;
  wxString remotePath;
  size_t items = 0;
};

// Handles the threads' events on the main thread, as the network manager will.
class ThreadEventLog : public wxEvtHandler {
 public:
  ThreadEventLog() {
    Bind(korEVT_NET_PROTOCOL_EVENT, &ThreadEventLog::OnProtocol, this);
    Bind(korEVT_THREAD_EVENT, &ThreadEventLog::OnThread, this);
    Bind(korEVT_NET_PASSWORD_EVENT, &ThreadEventLog::OnPassword, this);
  }
  // The answer given to password requests, and how many were asked.
  wxString passwordAnswer;
  int passwordRequests = 0;
  std::vector<ThreadEventRecord> events;
  // The UUIDs of the threads that reported their end. ThreadTable clears events between scenarios
  // but not this list; the UUID is what tells one thread's end from another's.
  std::vector<wxString> ended;
  // Returns copies in order of arrival, so the result may be indexed to check order and stays
  // valid when events grows or is cleared.
  std::vector<ThreadEventRecord> WithId(int id) const {
    std::vector<ThreadEventRecord> found;
    for (const auto& event : events) {
      if (event.id == id) found.push_back(event);
    }
    return found;
  }
  bool HasEnded(const wxString& uuid) const {
    for (const wxString& one : ended) {
      if (one == uuid) return true;
    }
    return false;
  }

 private:
  // An event without a NetEventData payload is still logged, with its id and default fields. It
  // therefore counts towards the number of events Settle waits for.
  void OnProtocol(kor::korCommandEvent& event) {
    ThreadEventRecord record;
    record.id = event.GetId();
    if (auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject())) {
      record.success = data->success;
      record.operationId = data->operationId;
      record.message = data->message;
      record.name = data->name;
      record.command = data->command;
      record.number = data->number;
      record.aborted = data->aborted;
      record.itemLocalPath = data->itemLocalPath;
      record.itemRemotePath = data->itemRemotePath;
      record.url = data->url;
      record.remotePath = data->remotePath;
      record.items = data->items.size();
    }
    events.push_back(record);
  }
  // The request travels as raw client data, not as a client object, hence the static_cast. The
  // answer has to be stored before Signal, because the waiting side may read it as soon as it is
  // signalled.
  void OnPassword(kor::korCommandEvent& event) {
    auto* request = static_cast<kor::PasswordRequest*>(event.GetClientData());
    ++passwordRequests;
    request->GetData()->answer = passwordAnswer;
    request->Signal();
  }
  void OnThread(kor::korCommandEvent& event) {
    // Other thread events are dropped, so the ended list holds nothing but finished threads.
    if (event.GetId() != kor::THREAD_EVENT_ENDED) return;
    if (auto* data = dynamic_cast<kor::THREAD_EVENT*>(event.GetClientObject())) ended.push_back(data->uuid);
  }
};

// Turns the event loop until the predicate holds (false after ten seconds).
typedef std::function<bool(const std::function<bool()>&)> PumpUntil;

// Each scenario starts its own worker, usually closes the gate first so that the queue can be
// examined in a known state, then opens it and pumps the event loop until the expected events have
// arrived. All scenarios share one log and one list of faults, so they must run one after another.
class ThreadTable {
 public:
  explicit ThreadTable(PumpUntil pump) : pump(std::move(pump)) {}

  // Every scenario; the faults seen, each named by its scenario.
  std::vector<std::string> RunAll() {
    // The faults are not cleared here, so a second call on the same table would return the earlier
    // ones again. Use a new table for each run.
    QueuedWhileBusyRunInOrder();
    AbortOfAQueuedCommand();
    AbortOfTheRunningCommand();
    AbortAllOfThreeQueued();
    StopDuringATransfer();
    AccountSettingAfterTheListing();
    OperationRunningStates();
    ResultEventFields();
    FactoryKinds();
    return faults;
  }

 private:
  // Notes the fault and carries on, so a failed check does not protect the lines after it. This is
  // why the scenarios test a size in the same condition before they index, and why some loops
  // check two bounds.
  void Check(bool condition, const std::string& what) {
    if (!condition) faults.push_back(scenario + ": " + what);
  }
  // A null type leaves the "Account Type" key out altogether, which is the case FactoryKinds
  // needs. "/old" is the directory that the first login records.
  kor::AccountMap Account(const char* type = "AccountTypeFTP") {
    kor::AccountMap data;
    data["Account Id"] = "table";
    if (type) data["Account Type"] = type;
    data["Server Address"] = "example.invalid";
    data["Initial Directory"] = "/old";
    return data;
  }
  // The protocol is created here but deleted by the thread when it ends, so the pointer handed
  // back is good only until Finish. Read Calls before that. Thread and protocol each get an
  // account map of their own.
  kor::NetThreadFileBased* Start(ScriptedProtocol*& protocol) {
    protocol = new ScriptedProtocol(Account());
    auto* thread = new kor::NetThreadFileBased(Account(), &log, protocol);
    thread->Run();
    return thread;
  }
  // Stops the thread and waits until it has ended; the thread is gone afterwards.
  void Finish(kor::NetThread* thread) {
    // The UUID is copied before Stop, since the thread object may be gone by the time its end is
    // reported.
    const wxString uuid = thread->GetUUID();
    thread->Stop();
    Check(pump([&] { return log.HasEnded(uuid); }), "the thread did not end");
  }
  // Counts every logged event since Begin, including announcements and progress, not just results.
  // It is satisfied by more events than asked for, so callers that must rule out extras compare
  // the exact list afterwards.
  bool Settle(size_t results) {
    return pump([&] { return log.events.size() >= results; });
  }
  // An id of 0 selects all events; any other value keeps only events with that id.
  std::vector<std::string> Operations(int id = 0) const {
    std::vector<std::string> ops;
    for (const auto& event : log.events) {
      if (!id || event.id == id) ops.push_back(event.operationId.ToStdString());
    }
    return ops;
  }
  // Must come first in a scenario: Settle counts from an empty log, and Check puts the scenario's
  // name in front of each fault.
  void Begin(const char* name) {
    scenario = name;
    log.events.clear();
  }

  void QueuedWhileBusyRunInOrder() {
    Begin("queued while busy");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    // With the gate closed before the first command is queued, the listing cannot finish early.
    // The delete and the rename are thus sure to be waiting when the queue length is read.
    protocol->Hold();
    thread->ListStart("/a", "", "", "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the listing did not start");
    Check(thread->IsBusy(), "not busy during the listing");
    thread->FileDeleteStart("b.txt", "me", "b");
    thread->RenameStart("c", "d", "me", "c");
    Check(thread->GetCommandQueueLength() == 2, "two commands wait");
    protocol->Release();
    Check(Settle(3), "three results");
    Check(Operations() == std::vector<std::string>{"a", "b", "c"}, "one result each, in order");
    Check(log.WithId(kor::NetIdList).size() == 1 && log.WithId(kor::NetIdFileDelete).size() == 1 &&
              log.WithId(kor::NetIdRename).size() == 1,
          "result ids");
    const auto calls = protocol->Calls();
    // Four calls for three commands: calls[0] is the login that the first operation brought about.
    Check(calls.size() == 4 && calls[1] == "list:/a" && calls[2] == "delete:b.txt" && calls[3] == "rename:c>d",
          "the protocol ran them in order");
    Finish(thread);
  }

  // A queued command taken out by Abort still ends once, as cancelled: a progress event 13016
  // false, for a transfer the queue shows also its end 13023, then the result it would have
  // posted, naming what it was asked for. The others still run.
  void AbortOfAQueuedCommand() {
    Begin("abort queued");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    protocol->Hold();
    thread->ListStart("/a", "", "", "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the listing did not start");
    thread->FileDeleteStart("b", "me", "b");
    thread->FileDownloadStart("/dir", "c.bin", "", "me", "c");
    thread->FileDeleteStart("d", "me", "d");
    // Aborted in the reverse of their queue order. The events follow the order of the Abort calls,
    // so those for c are expected before those for b, while the held listing has reported nothing
    // yet.
    thread->Abort("c");
    thread->Abort("b");
    Check(thread->GetCommandQueueLength() == 1, "only the aborted commands left the queue");
    // The download's announcement (13022), then the two cancelled commands' events.
    Check(Settle(6), "the abort events");
    struct Expected {
      int id;
      const char* operation;
      const char* remotePath;
    };
    // One event for announcing the download, three for cancelling it and two for cancelling the
    // delete make the six awaited above. The empty remote paths are not compared, because the loop
    // skips that check for begin and progress events.
    const std::vector<Expected> expected = {{kor::NetIdTransferBegin, "c", ""},
                                            {kor::NetIdProgress, "c", ""},
                                            {kor::NetIdTransferEnd, "c", "/dir/c.bin"},
                                            {kor::NetIdFileDownload, "c", "/dir/c.bin"},
                                            {kor::NetIdProgress, "b", ""},
                                            {kor::NetIdFileDelete, "b", "b"}};
    Check(log.events.size() == expected.size(), "the events of the two cancelled commands, no more");
    for (size_t i = 0; i < expected.size() && i < log.events.size(); ++i) {
      const ThreadEventRecord& got = log.events[i];
      const std::string at = "event " + std::to_string(i) + ": ";
      Check(got.id == expected[i].id && got.operationId == expected[i].operation, at + "id and operation");
      Check(!got.success, at + "not a success");
      if (got.id == kor::NetIdTransferBegin || got.id == kor::NetIdProgress) continue;
      Check(got.aborted && got.message == "Canceled", at + "ended cancelled");
      Check(got.remotePath == expected[i].remotePath, at + "names its remote file");
    }
    if (log.events.size() > 3) {
      Check(log.events[3].name == "c.bin" && log.events[3].url == "ftp://example.invalid/dir/c.bin" &&
                log.events[3].command == kor::NetCmdFileDownload,
            "the cancelled download names its file");
    }
    protocol->Release();
    // Eight events in all: the six already seen, then the results of the listing a and the delete
    // d, which run once the gate is open.
    Check(Settle(expected.size() + 2), "the others still run");
    Check(Operations(kor::NetIdFileDelete) == std::vector<std::string>{"b", "d"}, "b cancelled, then d ran");
    const auto calls = protocol->Calls();
    Check(calls.size() == 3 && calls[1] == "list:/a" && calls[2] == "delete:d", "neither b nor c ran");
    Finish(thread);
  }

  void AbortOfTheRunningCommand() {
    Begin("abort running");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    protocol->Hold();
    thread->FileDownloadStart("/dir", "big.bin", "", "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the download did not start");
    Check(thread->IsExecutingLongCommand(), "a download is a long command");
    // No Release is needed for the download to end. Step polls the abort flag, sets m_aborted and
    // returns false, and the result event then carries aborted. The two events awaited below are
    // the announcement made on queueing and this result.
    thread->Abort("a");
    Check(protocol->m_abortRequested, "the running operation is flagged");
    Check(Settle(2), "the download reports itself");
    Check(log.WithId(kor::NetIdProgress).empty(), "Abort posts nothing for the running command");
    const auto results = log.WithId(kor::NetIdFileDownload);
    Check(results.size() == 1 && !results[0].success && results[0].aborted, "the download ended cancelled");
    protocol->Release();
    Finish(thread);
  }

  void AbortAllOfThreeQueued() {
    Begin("abort all");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    protocol->Hold();
    thread->ListStart("/a", "", "", "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the listing did not start");
    for (const char* id : {"b", "c", "d"}) thread->FileDeleteStart(id, "me", id);
    // Unlike Abort, which posts closing events for each command it removes, AbortAll is expected
    // to discard b, c and d without a word. The listing is not a transfer for Step, so it stays
    // held until Release and still reports.
    thread->AbortAll();
    Check(thread->GetCommandQueueLength() == 0, "the queue is empty");
    Check(thread->GetAbort(), "the abort flag is set");
    protocol->Release();
    Check(Settle(1), "the listing reports");
    // The absence of events cannot be waited for directly, so the loop is turned for 30
    // milliseconds by a predicate that only looks at the clock. Without this, a late event could
    // arrive after the check and go unnoticed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    pump([&] { return std::chrono::steady_clock::now() >= until; });  // time for stray events
    Check(Operations() == std::vector<std::string>{"a"}, "no event for the discarded commands");
    Finish(thread);
  }

  void StopDuringATransfer() {
    Begin("stop during a transfer");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    const wxString uuid = thread->GetUUID();
    protocol->Hold();
    thread->BatchUploadStart("/up", "/tmp", {}, "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the upload did not start");
    thread->FileDeleteStart("b", "me", "b");
    // Called while the upload is held, so the queue can be read before the loop gets to it: the
    // delete has been taken out and the exit command is the one left. Finish is not used because
    // Stop has already been called; the scenario waits for the UUID itself and must not touch
    // thread or protocol after that.
    thread->Stop();
    Check(thread->GetCommandQueueLength() == 1, "only the exit command waits");
    Check(protocol->m_abortRequested, "the transfer is flagged");
    protocol->Release();
    Check(pump([&] { return log.HasEnded(uuid); }), "the loop ends after the transfer");
    Check(Operations() == std::vector<std::string>{"a"}, "the transfer reported, the queued command never ran");
  }

  void AccountSettingAfterTheListing() {
    Begin("account setting behind a listing");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    protocol->Hold();
    thread->ListStart("/a", "", "", "me", "a");
    Check(pump([&] { return protocol->Entered(); }), "the listing did not start");
    // Queued while the listing is held, so the new value must not show in that listing. The
    // expected calls trace it: login with "/old", the listing, a close, then a fresh login and a
    // status that both read "/new".
    thread->SetAccountSetting("Initial Directory", "/new");
    thread->StatusStart("me", "b");
    protocol->Release();
    Check(Settle(2), "two results");
    Check(protocol->Calls() == std::vector<std::string>{"login:/old", "list:/a", "close:", "login:/new", "status:/new"},
          "the setting applied after the listing and forced a new login");
    Finish(thread);
  }

  void OperationRunningStates() {
    Begin("operation running");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    Check(!thread->IsOperationRunning("a"), "nothing runs before");
    protocol->Hold();
    thread->ListStart("/a", "", "", "me", "a");
    // The gate is closed, so b is still in the queue whether or not the worker has picked up the
    // listing. For a, the check waits for Entered, so that it really tests the running command and
    // not a queued one.
    thread->FileDeleteStart("b", "me", "b");
    Check(thread->IsOperationRunning("b"), "a queued operation counts");
    Check(pump([&] { return protocol->Entered(); }), "the listing did not start");
    Check(thread->IsOperationRunning("a"), "the running operation counts");
    Check(!thread->IsExecutingLongCommand(), "a listing is not a long command");
    protocol->Release();
    Check(Settle(2), "two results");
    // The last result can be logged before the thread counts as idle, so idleness is pumped for
    // instead of being checked at once.
    Check(pump([&] { return !thread->IsBusy(); }), "the thread goes idle");
    Check(!thread->IsOperationRunning("a") && !thread->IsOperationRunning("b"), "finished operations do not count");
    Finish(thread);
  }

  void ResultEventFields() {
    Begin("result events");
    ScriptedProtocol* protocol = nullptr;
    kor::NetThreadFileBased* thread = Start(protocol);
    // Nothing is held here, since only the contents of the events matter. Six commands give seven
    // events, because the remote checksum posts an announcement as well as a result.
    thread->ConnectStart("/start", "me", "a");
    thread->ListStart("/l", "", "", "me", "b", false, 2, -1);
    kor::FileItem one;
    one.name = "one.txt";
    one.remotePath = "/r/one.txt";
    thread->BatchUploadStart("/r", "/local", {one}, "me", "c");
    thread->BatchUploadStart("/r", "/local", {one, one}, "me", "d");
    kor::NET_PERMISSIONS permissions;
    permissions.owner = 7;
    permissions.group = 5;
    permissions.other = 4;
    thread->ChangePermissionsStart("/p", permissions, "me", "e");
    thread->FileRemoteCRCStart("/dir", "sum.bin", "me", "f", 3, 1);
    Check(Settle(7), "every result");
    const auto connect = log.WithId(kor::NetIdList);
    Check(connect.size() == 2 && connect[0].operationId == "a" && connect[0].command == kor::NetCmdConnect,
          "a connect is answered as a listing");
    // Both values come from ScriptedProtocol: 15 from ListCRCStart, and one item from the list
    // that ListStart fills. The entry at index 1 is the listing, as the connect before it is
    // answered with the same id.
    Check(connect.size() == 2 && connect[1].number == 15 && connect[1].items == 1, "the checksum kinds come back");
    const auto uploads = log.WithId(kor::NetIdBatchUpload);
    Check(uploads.size() == 2 && uploads[0].itemLocalPath == "/local/one.txt" &&
              uploads[0].itemRemotePath == "/r/one.txt",
          "a one-item batch names its item");
    Check(uploads.size() == 2 && uploads[1].itemLocalPath.empty() && uploads[1].itemRemotePath.empty(),
          "a two-item batch names none");
    const auto begin = log.WithId(kor::NetIdTransferBegin);
    Check(begin.size() == 1 && begin[0].operationId == "f" && begin[0].name == "sum.bin" &&
              begin[0].url == "ftp://example.invalid/dir/sum.bin",
          "the checksum announces its transfer");
    const auto crc = log.WithId(kor::NetIdFileRemoteCRC);
    Check(crc.size() == 1 && !crc[0].success, "the remote checksum is not a thread command");
    Check(log.WithId(kor::NetIdChangePermissions).size() == 1, "one permissions result");
    const auto calls = protocol->Calls();
    // Searched for by content, not position, so this check does not depend on how many logins or
    // probes were recorded before it. Owner 7, group 5 and other 4 appear as "754".
    Check(std::find(calls.begin(), calls.end(), "chmod:/p 754") != calls.end(), "the permissions reach the protocol");
    Check(std::find(calls.begin(), calls.end(), "crc:/l/2") != calls.end(), "mode 2 probes after the listing");
    Finish(thread);
  }

  void FactoryKinds() {
    Begin("factory");
    kor::AccountMap untyped = Account(nullptr);
    kor::NetThread* ftp = kor::ThreadFactory(untyped, &log);
    Check(ftp && dynamic_cast<kor::NetThreadFileBased*>(ftp) &&
              dynamic_cast<kor::NetProtocolFTP*>(ftp->GetProtocol()),
          "no type gives an FTP file thread");
    // This thread has a real FTP protocol, so it is only started and stopped, with no command
    // queued. Run comes before Finish because Finish waits for the running loop to report its end.
    if (ftp) {
      ftp->Run();
      Finish(ftp);
    }
    for (const char* type : {"AccountTypeS3", "AccountTypeGoogleDocs", "AccountTypeWebDAV"}) {
      // Does by hand what Begin does, so that faults name the account type and Settle starts from
      // zero for each one.
      scenario = std::string("factory ") + type;
      log.events.clear();
      auto* thread = dynamic_cast<kor::NetThreadFileBased*>(kor::ThreadFactory(Account(type), &log));
      Check(thread && !thread->GetProtocol(), "a file thread without a protocol");
      if (!thread) continue;
      thread->Run();
      thread->ListStart("/", "", "", "me", "a");
      thread->FileDownloadStart("/", "f", "", "me", "b");
      // Two commands but three events: the download is also announced when it is queued, even
      // though there is no protocol to run it.
      Check(Settle(3), "every command answers");
      const auto list = log.WithId(kor::NetIdList);
      const auto download = log.WithId(kor::NetIdFileDownload);
      Check(list.size() == 1 && !list[0].success && !list[0].message.empty(), "the listing fails with a message");
      Check(download.size() == 1 && !download[0].success && download[0].operationId == "b",
            "the download fails with its ids");
      Finish(thread);
    }
  }

  PumpUntil pump;
  // The threads post to this handler by address, so it must outlive them. The scenarios see to
  // that by waiting for each thread's end before they return.
  ThreadEventLog log;
  std::string scenario;
  std::vector<std::string> faults;
};

// The scripted protocols still alive, so that a test can release every one its threads wait on.
struct LiveProtocols {
  // Guards the set against protocols being created on one thread while others are destroyed on
  // another.
  std::mutex mutex;
  std::set<ScriptedProtocol*> alive;
  // The set's mutex is held during the calls, so a protocol cannot finish its destructor while it
  // is being released. The lock order is this mutex first, then the protocol's own inside Release;
  // keep it that way round to avoid a deadlock.
  void ReleaseAll() {
    std::lock_guard<std::mutex> guard(mutex);
    for (ScriptedProtocol* protocol : alive) protocol->Release();
  }
};

// A scripted protocol that counts itself among the live ones while it exists. The set outlives
// the test: a thread deletes its protocol after reporting its end.
class TrackedProtocol : public ScriptedProtocol {
 public:
  // The parameter hides the member of the same name and has been moved from, so the body must say
  // this->live; a plain live would be a null pointer here.
  TrackedProtocol(const kor::AccountMap& data, std::shared_ptr<LiveProtocols> live)
      : ScriptedProtocol(data), live(std::move(live)) {
    std::lock_guard<std::mutex> guard(this->live->mutex);
    this->live->alive.insert(this);
  }
  // Runs before the base destructor, so while the pointer is in the set, the gate and mutex that
  // Release uses still exist.
  ~TrackedProtocol() override {
    std::lock_guard<std::mutex> guard(live->mutex);
    live->alive.erase(this);
  }

 private:
  // Shared ownership keeps the set and its mutex alive until the last protocol has taken itself
  // out, even if the test has already dropped its own reference.
  std::shared_ptr<LiveProtocols> live;
};

}  // namespace nettest
