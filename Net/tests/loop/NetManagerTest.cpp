// The network manager driven from the test's event loop with scripted worker threads: the
// thread registry and its connection limit, the class-level temporary folder, start-up and
// shut-down, the routing of every kind of event to the registrations, and the password relay.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/utils.h>

#include "../NetManagerFakes.h"
#include "../ThreadTable.h"
#include "QmTest.h"

namespace {

using nettest::FakeNetWindows;
using nettest::MemoryStoreState;
using nettest::RoutedEventLog;
using nettest::LiveProtocols;
using nettest::ScriptedProtocol;
using nettest::TrackedProtocol;

kor::AccountMap ScriptedAccount(const wxString& id, int limit) {
  kor::AccountMap data;
  data["Account Id"] = id;
  data["Account Name"] = id;
  data["Account Type"] = "AccountTypeFTP";
  data["Server Address"] = "example.invalid";
  data["Initial Directory"] = "/old";
  data["Connection Limit"] = wxString::Format("%d", limit);
  return data;
}

// Scripted protocols still alive: each leaves the set when its thread deletes it.
bool Pump(const std::function<bool()>& done) { return qmtest::RunLoopUntil(done, std::chrono::seconds(10)); }

class NetManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Make(kor::NET_MANAGER_PARAMS()); }
  void TearDown() override { Finish(); }

  void Make(kor::NET_MANAGER_PARAMS params) {
    manager = nettest::MakeFakedManager(params, &host, store, windows);
    store->accounts["one"] = ScriptedAccount("one", 1);
    store->accounts["two"] = ScriptedAccount("two", 2);
    manager->SetThreadMaker([this](const kor::AccountMap& data, wxEvtHandler* handler) -> kor::NetThread* {
      auto* protocol = new TrackedProtocol(data, live);
      auto* thread = new kor::NetThreadFileBased(data, handler, protocol);
      protocols[thread->GetUUID()] = protocol;
      return thread;
    });
    ASSERT_TRUE(manager->StartUp());
  }
  // Shuts the manager down and waits for every thread to end, gates open.
  void Finish() {
    if (!manager) return;
    live->ReleaseAll();
    manager->ShutDown();
    EXPECT_TRUE(Pump([&] { return manager->IsShutdownComplete(); }));
    manager.reset();
  }
  // A holder's thread for the account; its id in `threadId`.
  kor::NetThreadFileBased* Hold(const wxString& account, const wxString& key, wxString& threadId) {
    return dynamic_cast<kor::NetThreadFileBased*>(manager->GetRegisteredThread(account, key, threadId, true));
  }
  // Makes the thread run a gated download until Release.
  void StartTransfer(kor::NetThreadFileBased* thread) {
    ScriptedProtocol* protocol = protocols[thread->GetUUID()];
    protocol->Hold();
    thread->FileDownloadStart("/d", "big.bin", "/nowhere", "someone", "transfer");
    ASSERT_TRUE(Pump([&] { return protocol->Entered() && thread->IsExecutingLongCommand(); }));
  }
  void Inject(int id, kor::NetEventData* data) {
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    event.SetClientObject(data);
    manager->ProcessEvent(event);
  }
  kor::NetEventData* Record(const wxString& requester, const wxString& operation, int command = 0) {
    auto* data = new kor::NetEventData;
    data->requesterId = requester;
    data->operationId = operation;
    data->accountId = "one";
    data->command = static_cast<kor::NetCommand>(command);
    data->message = "message of " + operation;
    return data;
  }
  void Settle() { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50)); }

  std::shared_ptr<MemoryStoreState> store = std::make_shared<MemoryStoreState>();
  // By thread id; use only while the thread runs.
  std::map<wxString, ScriptedProtocol*> protocols;
  std::shared_ptr<LiveProtocols> live = std::make_shared<LiveProtocols>();
  RoutedEventLog host;
  FakeNetWindows* windows = nullptr;
  std::unique_ptr<kor::NetManager> manager;
};

// ---- the thread registry ----

TEST_F(NetManagerFixture, LimitOneSharesTheIdleThreadAndRecordsTheHolderOfABusyOne) {
  wxString firstId, secondId, thirdId;
  kor::NetThreadFileBased* first = Hold("one", "A", firstId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Hold("one", "B", secondId), first);
  EXPECT_EQ(secondId, firstId);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 1);

  StartTransfer(first);
  // Limit reached and the only thread busy: the same thread, with the new holder recorded.
  EXPECT_EQ(Hold("one", "C", thirdId), first);
  EXPECT_EQ(thirdId, firstId);
  manager->UnregisterThread("one", "A", firstId);
  manager->UnregisterThread("one", "B", firstId);
  // C still holds it: the thread keeps running and stays registered.
  Settle();
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 1);
  wxString again = thirdId;
  EXPECT_EQ(manager->GetRegisteredThread("one", "C", again, false), first);
  manager->UnregisterThread("one", "C", thirdId);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 0);
}

TEST_F(NetManagerFixture, LimitTwoGivesATransferringHolderASecondThread) {
  wxString id;
  kor::NetThreadFileBased* first = Hold("two", "A", id);
  ASSERT_NE(first, nullptr);
  StartTransfer(first);
  wxString sameKey = id;
  kor::NetThreadFileBased* second = Hold("two", "A", sameKey);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_NE(sameKey, id);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("two"), 2);
  // Asking without create for its current thread gives the new one.
  EXPECT_EQ(manager->GetRegisteredThread("two", "A", sameKey, false), second);
}

TEST_F(NetManagerFixture, ReleasesStopTheThreadOnlyWithItsLastHolder) {
  struct Row {
    const char* name;
    std::vector<const char*> holders;
    std::vector<const char*> released;
    int remaining;
  };
  const Row rows[] = {
      {"last of one", {"A"}, {"A"}, 0},
      {"one of two", {"A", "B"}, {"B"}, 1},
      {"both of two", {"A", "B"}, {"A", "B"}, 0},
      {"a stranger's key", {"A"}, {"Z"}, 1},
  };
  // Limit 1: every holder shares the one idle thread.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wxString id;
    kor::NetThread* thread = nullptr;
    for (const char* key : row.holders) thread = manager->GetRegisteredThread("one", key, id, true);
    ASSERT_NE(thread, nullptr);
    const wxString uuid = thread->GetUUID();
    for (const char* key : row.released) manager->UnregisterThread("one", key, id);
    EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), row.remaining);
    for (const char* key : row.holders) manager->UnregisterThread("one", key, id);
    EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 0);
  }
}

// A close that stops waiting for a slow server destroys the manager while a stopped thread is
// still in its transfer: that thread's last events (its transfer's end, its own end) come after
// the manager is gone and must go nowhere, not to the freed manager.
TEST_F(NetManagerFixture, AThreadEndingAfterTheManagerIsGonePostsNothingToIt) {
  wxString id;
  kor::NetThreadFileBased* thread = Hold("one", "A", id);
  ASSERT_NE(thread, nullptr);
  StartTransfer(thread);
  manager->ShutDown();
  EXPECT_FALSE(manager->IsShutdownComplete());
  manager.reset();
  // Memory the manager had is taken by others at once, as in a program that goes on.
  std::vector<std::unique_ptr<std::string>> reuse;
  for (int i = 0; i < 2000; ++i) reuse.push_back(std::make_unique<std::string>(200, 'x'));
  live->ReleaseAll();
  const bool ended = qmtest::RunLoopUntil(
      [&] {
        std::lock_guard<std::mutex> guard(live->mutex);
        return live->alive.empty();
      },
      std::chrono::seconds(10));
  EXPECT_TRUE(ended) << "the thread ends and deletes its protocol";
  Settle();
}

TEST_F(NetManagerFixture, LookupsThatStartNothing) {
  wxString empty;
  EXPECT_EQ(manager->GetRegisteredThread("one", "A", empty, false), nullptr);
  wxString unknown;
  EXPECT_EQ(manager->GetRegisteredThread("no such account", "A", unknown, true), nullptr);
  EXPECT_TRUE(unknown.empty());
  EXPECT_FALSE(manager->OpenFile("", "/a.txt", "no such account", "op"));
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 0);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("no such account"), 0);
  EXPECT_TRUE(manager->IsShutdownComplete());
  EXPECT_FALSE(manager->IsBusy());
  // A factory that makes nothing registers nothing.
  manager->SetThreadMaker([](const kor::AccountMap&, wxEvtHandler*) { return nullptr; });
  wxString none;
  EXPECT_EQ(manager->GetRegisteredThread("one", "A", none, true), nullptr);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 0);
}

TEST_F(NetManagerFixture, AThreadThatEndsLeavesTheRegistryAndItsHolderGetsANewOne) {
  wxString id;
  kor::NetThread* thread = manager->GetRegisteredThread("one", "A", id, true);
  ASSERT_NE(thread, nullptr);
  const wxString oldId = id;
  thread->Stop();
  ASSERT_TRUE(Pump([&] { return manager->GetActiveConnectionsForAccount("one") == 0; }));
  kor::NetThread* renewed = manager->GetRegisteredThread("one", "A", id, true);
  ASSERT_NE(renewed, nullptr);
  EXPECT_NE(id, oldId);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("one"), 1);
}

TEST_F(NetManagerFixture, StartUpLoadsOnceAndShutDownSavesOnce) {
  EXPECT_TRUE(manager->StartUp());
  EXPECT_EQ(store->loads, 1);
  kor::AccountList list = manager->GetAccountList();
  list.Insert(ScriptedAccount("three", 1));
  manager->SetAccountList(list);
  wxString id;
  ASSERT_NE(manager->GetRegisteredThread("three", "A", id, true), nullptr);
  EXPECT_TRUE(manager->ShutDown());
  EXPECT_TRUE(manager->ShutDown());
  EXPECT_EQ(store->saves, 1);
  EXPECT_EQ(windows->shutDowns, 1);
  EXPECT_EQ(manager->GetParams().dialogLastAccount, "copied back");
  EXPECT_EQ(store->accounts.count("three"), 1u);
  // No new thread after shut-down; the stopped one is waited for.
  wxString later;
  EXPECT_EQ(manager->GetRegisteredThread("one", "B", later, true), nullptr);
  EXPECT_TRUE(Pump([&] { return manager->IsShutdownComplete(); }));
}

TEST_F(NetManagerFixture, AStoreThatFailsLeavesTheManagerUnstartedUntilItLoads) {
  kor::NET_MANAGER_PARAMS params;
  auto other = std::make_unique<kor::NetManager>(params, nullptr);
  auto state = std::make_shared<MemoryStoreState>();
  state->failLoad = true;
  other->SetStoreMaker([state](const wxString&) { return new nettest::MemoryStore(state); });
  EXPECT_FALSE(other->StartUp());
  EXPECT_FALSE(other->IsStarted());
  state->failLoad = false;
  EXPECT_TRUE(other->StartUp());
  EXPECT_EQ(state->loads, 2);
  // Without a store nothing loads and nothing is saved.
  other->SetStoreMaker([](const wxString&) { return nullptr; });
  EXPECT_FALSE(other->LoadAccounts());
  EXPECT_TRUE(other->ShutDown());
}

// ---- the class-level temporary folder ----

TEST(NetManagerClass, TemporaryFolderChoices) {
  const std::string base = qmtest::MakeTempDir("net-class");
  const std::string oldTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
  setenv("TMPDIR", base.c_str(), 1);

  // A usable folder is used as it is; nothing is made.
  const std::string given = qmtest::MakeTempDir("net-given");
  EXPECT_TRUE(kor::NetManager::ClassInit(wxString::FromUTF8(given)));
  EXPECT_EQ(kor::NetManager::GetTempPath(false).utf8_string(), given);
  EXPECT_EQ(kor::NetManager::GetTempPath(true).utf8_string(), given + "/");
  EXPECT_TRUE(qmtest::DirEntries(base).empty());
  kor::NetManager::ClassCleanup();
  EXPECT_TRUE(wxDirExists(wxString::FromUTF8(given)));

  // Empty or missing: a private 0700 folder named by a UUID, the process, the user and a tail.
  for (const std::string& path : {std::string(), base + "/missing"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(kor::NetManager::ClassInit(wxString::FromUTF8(path)));
    const std::string made = kor::NetManager::GetTempPath(false).utf8_string();
    ASSERT_EQ(made.rfind(base + "/", 0), 0u) << made;
    const std::string name = made.substr(base.size() + 1);
    wxString user = wxGetUserId();
    user.Replace("/", "");
    const std::string middle = std::to_string(getpid()) + user.utf8_string();
    EXPECT_EQ(name.size(), 36u + middle.size() + 6u) << name;
    EXPECT_EQ(name.substr(36, middle.size()), middle) << name;
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(kor::NetTempFolder().utf8_string(), made);
    qmtest::WriteFile(made + "/left.txt", "x");
    kor::NetManager::ClassCleanup();
    EXPECT_FALSE(wxDirExists(wxString::FromUTF8(made)));
  }

  // No private folder can be made: false, and never the shared folder.
  setenv("TMPDIR", "/proc", 1);
  EXPECT_FALSE(kor::NetManager::ClassInit(wxString()));
  EXPECT_TRUE(kor::NetManager::GetTempPath(false).empty());
  EXPECT_TRUE(kor::NetTempFolder().empty());
  kor::NetManager::ClassCleanup();

  if (oldTmp.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", oldTmp.c_str(), 1);
  }
}

// ---- routing ----

TEST_F(NetManagerFixture, ProtocolEventsReachTheRegistrationsThatMatch) {
  RoutedEventLog dialog, browser, any, listings, opened, downloads;
  manager->RegisterForEvents("DIALOG", &dialog, {11999, 13999});
  manager->RegisterForEvents("BROWSER", &browser, {11999, 13999});
  manager->RegisterForEvents(&any, {13999});
  manager->RegisterForEvents(&listings, {13013});
  manager->RegisterForEvents(&opened, {13014});
  manager->RegisterForEvents(&downloads, {13005});
  const wxString own = manager->GetManagerId();

  struct Row {
    const char* name;
    wxString requester;
    int id;
    int routedId;
    std::vector<RoutedEventLog*> reached;
  };
  const std::vector<Row> rows = {
      {"no requester matches", "NOBODY", 13013, 13013, {&any, &listings}},
      {"empty requester", "", 13007, 13007, {&any}},
      {"the file dialog's listing", "DIALOG", 13013, 13013, {&dialog, &any, &listings}},
      {"the browser's download", "BROWSER", 13005, 13005, {&browser, &any, &downloads}},
      {"own download as 13014", own, 13005, 13014, {&host, &any, &opened}},
      {"own upload as 13015", own, 13006, 13015, {&host, &any}},
      {"own listing", own, 13013, 13013, {&any, &listings}},
  };
  std::vector<RoutedEventLog*> all = {&host, &dialog, &browser, &any, &listings, &opened, &downloads};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (RoutedEventLog* log : all) log->events.clear();
    const wxString operation = wxString::Format("op%d", ++n);
    kor::NetEventData* data = Record(row.requester, operation);
    Inject(row.id, data);
    Settle();
    for (RoutedEventLog* log : all) {
      const bool expected = std::find(row.reached.begin(), row.reached.end(), log) != row.reached.end();
      ASSERT_EQ(log->events.size(), expected ? 1u : 0u);
      if (!expected) continue;
      const nettest::RoutedEvent& got = log->events.front();
      EXPECT_EQ(got.id, row.routedId);
      EXPECT_EQ(got.protocol.operationId, operation);
      EXPECT_EQ(got.protocol.message, "message of " + operation);
      // Each handler owns a copy of its own.
      EXPECT_NE(got.record, static_cast<const void*>(data));
    }
  }
  // Two handlers never share one record.
  manager->RegisterForEvents(&any, {13999});
  any.events.clear();
  Inject(13013, Record("NOBODY", "twice"));
  Settle();
  ASSERT_EQ(any.events.size(), 2u);
  EXPECT_NE(any.events[0].record, any.events[1].record);
  manager->UnregisterForEvents(&any);
  any.events.clear();
  Inject(13013, Record("NOBODY", "gone"));
  Settle();
  EXPECT_TRUE(any.events.empty());
}

TEST_F(NetManagerFixture, OwnResultReleasesTheOperationsHoldOnlyWhenSomeoneReceivesIt) {
  const wxString own = manager->GetManagerId();
  wxString id;
  ASSERT_NE(manager->GetRegisteredThread("two", own + "opened", id, true), nullptr);
  wxString other;
  ASSERT_NE(manager->GetRegisteredThread("two", own + "unheard", other, true), nullptr);
  ASSERT_NE(id, other);

  // The host hears 13014: the download's hold goes and its thread stops.
  kor::NetEventData* data = Record(own, "opened");
  data->accountId = "two";
  data->threadId = id;
  Inject(13005, data);
  Settle();
  ASSERT_EQ(host.WithId(13014).size(), 1u);
  EXPECT_EQ(host.WithId(13014)[0].protocol.threadId, id);
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("two"), 1);

  // Nobody holds 13999 or the id of a checksum result: the hold stays.
  data = Record(own, "unheard");
  data->accountId = "two";
  data->threadId = other;
  Inject(13025, data);
  Settle();
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("two"), 1);
  wxString kept = other;
  EXPECT_NE(manager->GetRegisteredThread("two", own + "unheard", kept, false), nullptr);

  // Progress of the own transfer does not release it.
  data = Record(own, "unheard");
  data->accountId = "two";
  data->threadId = other;
  manager->RegisterForEvents(&host, {13016});
  Inject(13016, data);
  Settle();
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("two"), 1);
}

// A download cancelled from the transfer queue while it waits behind another ends as the
// running one would: its row ends, the host hears its result (13014, cancelled, naming the file)
// and the operation's hold goes, so the thread stops once the other download has arrived too.
TEST_F(NetManagerFixture, ADownloadCancelledWhileQueuedEndsForTheHostAndLetsTheThreadGo) {
  const wxString own = manager->GetManagerId();
  wxString id;
  kor::NetThreadFileBased* thread = Hold("one", own + "big", id);
  ASSERT_NE(thread, nullptr);
  ScriptedProtocol* protocol = protocols[id];
  protocol->Hold();
  ASSERT_TRUE(manager->OpenFile("", "/d/big.bin", "one", "big"));
  ASSERT_TRUE(Pump([&] { return protocol->Entered() && thread->IsExecutingLongCommand(); }));
  ASSERT_TRUE(manager->OpenFile("", "/d/a.txt", "one", "a"));
  ASSERT_EQ(manager->GetActiveConnectionsForAccount("one"), 1);

  // The queue's cancel button: the row's thread under the operation's key.
  ASSERT_TRUE(Pump([&] { return windows->queue.WithId(13022).size() == 2; }));
  wxString rowThread = windows->queue.WithId(13022)[1].protocol.threadId;
  kor::NetThread* held = manager->GetRegisteredThread("one", own + "a", rowThread, false);
  ASSERT_EQ(held, thread);
  held->Abort("a");
  ASSERT_TRUE(Pump([&] { return host.WithId(13014).size() == 1; }));
  const nettest::RoutedEvent& cancelled = host.WithId(13014)[0];
  EXPECT_EQ(cancelled.protocol.operationId, "a");
  EXPECT_FALSE(cancelled.protocol.success);
  EXPECT_TRUE(cancelled.protocol.aborted);
  EXPECT_EQ(cancelled.protocol.remotePath, "/d/a.txt");
  EXPECT_EQ(cancelled.protocol.accountId, "one");
  // The row was told it was cancelled and that it ended.
  std::vector<int> rowEvents;
  for (const nettest::RoutedEvent& event : windows->queue.events)
    if (event.protocol.operationId == "a") rowEvents.push_back(event.id);
  EXPECT_EQ(rowEvents, (std::vector<int>{13022, 13016, 13023}));

  protocol->Release();
  ASSERT_TRUE(Pump([&] { return host.WithId(13014).size() == 2; }));
  EXPECT_EQ(host.WithId(13014)[1].protocol.operationId, "big");
  EXPECT_TRUE(host.WithId(13014)[1].protocol.success);
  // Both results released their holds: the thread stops by itself.
  EXPECT_TRUE(Pump([&] { return manager->IsShutdownComplete(); }));
  EXPECT_EQ(host.WithId(13014).size(), 2u);
}

TEST_F(NetManagerFixture, StatusRecordGoesWithTheResultOfItsOwnCommand) {
  const wxString own = manager->GetManagerId();
  ASSERT_TRUE(manager->DownloadFile("/tmp", "/remote/file.bin", "two", "batch"));
  kor::OperationStatusData status;
  ASSERT_TRUE(manager->GetOperationStatus("batch", status));
  EXPECT_EQ(status.command, kor::NetCmdBatchDownload);
  EXPECT_EQ(status.accountId, "two");
  // A result of another command kind leaves the record.
  Inject(13013, Record(own, "batch", kor::NetCmdList));
  EXPECT_TRUE(manager->GetOperationStatus("batch", status));
  // The scripted protocol refuses batches: the thread reports 13019 itself.
  ASSERT_TRUE(Pump([&] { return !manager->GetOperationStatus("batch", status); }));
  EXPECT_FALSE(manager->IsOperationRunning("batch"));
  // Operations without a record cannot be aborted or asked about.
  ASSERT_TRUE(manager->OpenFile("", "/remote/a.txt", "two", "opened"));
  EXPECT_FALSE(manager->GetOperationStatus("opened", status));
  manager->AbortOperation("opened");
  EXPECT_FALSE(manager->IsOperationRunning("opened"));
}

TEST_F(NetManagerFixture, FileOperationsQueueTheirCommandsOnTheAccountsThread) {
  ASSERT_TRUE(manager->OpenFile("", "/remote/dir/a.txt", "one", "o1"));
  ASSERT_TRUE(manager->SaveFile("/local/a.txt", "/remote/dir/a.txt", "one", "o2"));
  ASSERT_TRUE(manager->ListDirectory("/remote/dir", "one", false, 0, -1, "o3"));
  ASSERT_TRUE(manager->DeleteFile("/remote/dir/b.txt", "one", "o4"));
  ASSERT_TRUE(manager->RenameFile("/remote/c", "/remote/d", "one", "o5"));
  ASSERT_EQ(manager->GetActiveConnectionsForAccount("one"), 1);
  ScriptedProtocol* protocol = protocols.begin()->second;
  ASSERT_TRUE(Pump([&] { return protocol->Calls().size() >= 5; }));
  const std::vector<std::string> expected = {"login:/old", "download:a.txt", "list:/remote/dir", "delete:/remote/dir/b.txt",
                                             "rename:/remote/c>/remote/d"};
  std::vector<std::string> calls = protocol->Calls();
  for (const std::string& call : expected) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  }
}

TEST_F(NetManagerFixture, TransfersOfTheTreeAndTheManagerFeedTheQueue) {
  struct Row {
    const char* name;
    bool automatic;
    wxString requester;
    int id;
    int shown;
    size_t fed;
  };
  const wxString own = "OWN";  // stands for the manager id of the row's manager
  const Row rows[] = {
      {"tree's transfer begin", true, "TREE", 13022, 1, 1},
      {"own progress", true, own, 13016, 1, 1},
      {"own transfer end, no automatic window", false, own, 13023, 0, 1},
      {"a dialog's transfer", true, "DIALOG", 13022, 0, 0},
      {"tree's listing", true, "TREE", 13013, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Finish();
    protocols.clear();
    kor::NET_MANAGER_PARAMS params;
    params.noAutomaticQueueWindow = !row.automatic;
    Make(params);
    windows->treeRequesterId = "TREE";
    Inject(row.id, Record(row.requester == own ? manager->GetManagerId() : row.requester, "queued"));
    Settle();
    EXPECT_EQ(windows->queueShown, row.shown);
    ASSERT_EQ(windows->queue.events.size(), row.fed);
    if (row.fed) EXPECT_EQ(windows->queue.events[0].id, row.id);
  }
}

TEST_F(NetManagerFixture, AccountAndLoggingEventsReachTheirRegistrations) {
  RoutedEventLog window, general;
  manager->RegisterForEvents("WINDOW", &window, {11999, 13999});
  manager->RegisterForEvents(&general, {11999, 12999});

  // SetAccountList: the manager's own windows hear it, the general registrations do not.
  kor::AccountList list = manager->GetAccountList();
  list.Insert(ScriptedAccount("three", 1));
  manager->SetAccountList(list);
  Settle();
  ASSERT_EQ(window.WithId(11000).size(), 1u);
  EXPECT_EQ(window.WithId(11000)[0].accountCount, 3u);
  EXPECT_TRUE(general.WithId(11000).empty());
  EXPECT_TRUE(host.WithId(11000).empty());

  // One value changed by a window: every registration hears it and the list keeps the value.
  kor::korCommandEvent changed(korEVT_NET_ACCOUNT_EVENT, 11001);
  auto* data = new kor::AccountEventData(11001);
  data->accountId = "one";
  data->key = "Remote Path History";
  data->value = "/x";
  changed.SetClientObject(data);
  manager->ProcessEvent(changed);
  Settle();
  EXPECT_EQ(window.WithId(11001).size(), 1u);
  EXPECT_EQ(general.WithId(11001).size(), 1u);
  EXPECT_EQ(host.WithId(11001).size(), 1u);
  EXPECT_EQ(manager->GetAccountList().GetAccountData("one")["Remote Path History"], "/x");

  // A log line: every general registration, and the requester's own.
  kor::korCommandEvent line(korEVT_NET_LOGGING_EVENT, 12000);
  line.SetClientObject(new kor::LoggingEventData("220 ready\n", 12000, "WINDOW"));
  manager->ProcessEvent(line);
  kor::korCommandEvent otherLine(korEVT_NET_LOGGING_EVENT, 12000);
  otherLine.SetClientObject(new kor::LoggingEventData("331 user\n", 12000, "ELSEWHERE"));
  manager->ProcessEvent(otherLine);
  Settle();
  EXPECT_EQ(general.WithId(12000).size(), 2u);
  EXPECT_EQ(host.WithId(12000).size(), 2u);
  ASSERT_EQ(window.WithId(12000).size(), 0u);  // its set has no logging ids
  manager->RegisterForEvents("WINDOW", &window, {12999});
  kor::korCommandEvent third(korEVT_NET_LOGGING_EVENT, 12000);
  third.SetClientObject(new kor::LoggingEventData("230 in\n", 12000, "WINDOW"));
  manager->ProcessEvent(third);
  Settle();
  ASSERT_EQ(window.WithId(12000).size(), 1u);
  EXPECT_EQ(window.WithId(12000)[0].logText, "230 in\n");

  // Events without their record are dropped.
  kor::korCommandEvent bare(korEVT_NET_PROTOCOL_EVENT, 13013);
  manager->ProcessEvent(bare);
  Settle();
}

TEST_F(NetManagerFixture, SetAccountListReachesEveryRunningThreadOfTheAccount) {
  wxString id;
  kor::NetThreadFileBased* first = Hold("two", "A", id);
  ASSERT_NE(first, nullptr);
  StartTransfer(first);
  kor::NetThreadFileBased* second = Hold("two", "A", id);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  kor::AccountList list = manager->GetAccountList();
  kor::AccountMap changed = ScriptedAccount("two", 2);
  changed["Initial Directory"] = "/new";
  list.Insert(changed);
  manager->SetAccountList(list);
  protocols[first->GetUUID()]->Release();
  first->StatusStart("someone", "s1");
  second->StatusStart("someone", "s2");
  for (kor::NetThreadFileBased* thread : {first, second}) {
    ScriptedProtocol* protocol = protocols[thread->GetUUID()];
    EXPECT_TRUE(Pump([&] {
      const auto calls = protocol->Calls();
      return std::find(calls.begin(), calls.end(), "status:/new") != calls.end();
    }));
  }
}

TEST_F(NetManagerFixture, PasswordQuestionsAreAnsweredOnceAndShutDownCancelsThem) {
  struct Row {
    const char* name;
    std::deque<wxString> answers;
    bool shutDownDuringPrompt;
    wxString expected;
  };
  const Row rows[] = {
      {"answered", {"secret"}, false, "secret"},
      {"cancelled", {}, false, ""},
      {"shut down while asking", {"too late"}, true, ""},
      {"asked after shut-down", {"never asked"}, false, ""},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Finish();
    Make(kor::NET_MANAGER_PARAMS());
    windows->answers = row.answers;
    if (row.shutDownDuringPrompt) windows->duringPrompt = [this] { manager->ShutDown(); };
    const bool afterShutDown = ++n == 4;
    if (afterShutDown) manager->ShutDown();
    auto request = std::make_shared<kor::PasswordRequest>();
    request->GetData()->ownerId = manager->GetManagerId();
    bool woken = false;
    std::thread worker([&] {
      kor::ThreadEventBase::QueueEvent(manager.get(), korEVT_NET_PASSWORD_EVENT, request, kor::NetIdPasswordRequest);
      woken = request->WaitForSignal();
    });
    EXPECT_TRUE(Pump([&] { return request->IsSignalled(); }));
    worker.join();
    EXPECT_TRUE(woken);
    EXPECT_EQ(request->GetData()->answer, row.expected);
    EXPECT_EQ(windows->asked.size(), afterShutDown ? 0u : 1u);
  }
}

TEST_F(NetManagerFixture, TheTreeMenuOpensTheAccountManager) {
  manager->OnShowAccountManager("one");
  ASSERT_EQ(windows->accountManagerOpened.size(), 1u);
  EXPECT_EQ(windows->accountManagerOpened[0], "one");
  EXPECT_FALSE(windows->accountManagerShowings[0].second);  // modeless
}

// The account manager is shown over the given parent, else over the parameters' parent, and
// not at all before the accounts are loaded.
TEST_F(NetManagerFixture, TheAccountManagerIsShownOverItsParentOnceTheAccountsAreLoaded) {
  wxWindow* const defaultParent = reinterpret_cast<wxWindow*>(0x10);
  wxWindow* const given = reinterpret_cast<wxWindow*>(0x20);
  kor::NET_MANAGER_PARAMS params;
  params.parentWindow = defaultParent;
  nettest::FakeNetWindows* otherWindows = nullptr;
  auto other = nettest::MakeFakedManager(params, &host, std::make_shared<MemoryStoreState>(), otherWindows);
  EXPECT_FALSE(other->ShowNetAccountManager(given, "one", false));
  EXPECT_TRUE(otherWindows->accountManagerOpened.empty());
  ASSERT_TRUE(other->StartUp());
  EXPECT_TRUE(other->ShowNetAccountManager(nullptr, wxString(), true));
  EXPECT_TRUE(other->ShowNetAccountManager(given, "one", false));
  ASSERT_EQ(otherWindows->accountManagerShowings.size(), 2u);
  EXPECT_EQ(otherWindows->accountManagerShowings[0], std::make_pair(defaultParent, true));
  EXPECT_EQ(otherWindows->accountManagerShowings[1], std::make_pair(given, false));
  EXPECT_EQ(otherWindows->accountManagerOpened[1], "one");
  other->ShutDown();
}

}  // namespace
