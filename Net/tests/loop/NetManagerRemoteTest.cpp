// The network manager against the loopback FTP and SFTP servers, end to end: a remote file
// opened into a private copy and saved back, names with URL characters, opens queued behind a
// long download on an account of one connection, an aborted download, a wrong password
// answered through the relay, and a shut-down in the middle of a transfer.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../LoopbackServers.h"
#include "../NetManagerFakes.h"
#include "NetCredentials.h"
#include "NetThread.h"

namespace {

using namespace nettest;
namespace fs = std::filesystem;

// A sparse file of zeros: big on the wire, nothing on disk.
void NetRemoteSparseFile(const std::string& path, long long size) {
  // The file must exist before resize_file can grow it, and writing it empty first also drops old
  // content. Growing it from zero bytes leaves a hole that reads back as zeros.
  qmtest::WriteFile(path, "");
  fs::resize_file(path, static_cast<uintmax_t>(size));
  GiveToTestUser(path);
}

// cmp -s prints nothing and exits 0 only when both files can be read and match; a difference (1)
// or a missing file (2) both come back as false. The comparison runs outside the test process, so
// the big files need not be loaded into strings.
bool NetRemoteSameBytes(const std::string& a, const std::string& b) { return qmtest::Run({"cmp", "-s", a, b}).exitCode == 0; }

// Only the permission bits are kept, so a regular file with st_mode 0100600 gives 0600. A path
// that cannot be read gives 0, which fails a comparison with 0600 or 0700 instead of passing
// unnoticed.
unsigned NetRemoteMode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// 209,715,200 bytes. Several tests rely on a transfer of this size still running when they queue,
// cancel or shut down behind it; a much smaller value would let it finish first.
constexpr long long kNetRemoteBig = 200LL * 1024 * 1024;

// Shared ground for the tests. SetUp prepares the environment but no manager, because each test
// picks its own accounts and passes them to Make, some of them once per loop pass. TearDown shuts
// down whatever manager is left.
class NetManagerRemote : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without servers nothing is set up. TearDown has the same condition, so ClassCleanup and the
    // removal of the served folder happen only when this part was passed.
    if (!Servers().unavailable.empty()) return;
    // OpenSSL takes its default CA file from this variable, which lets the loopback server's
    // certificate verify in the FTPS passes.
    setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
    const char* tmp = getenv("TMPDIR");
    // An unset TMPDIR and an empty one are both remembered as "", and TearDown unsets the variable
    // in either case.
    oldTmp = tmp ? tmp : "";
    tempBase = qmtest::MakeTempDir("net-manager-tmp");
    setenv("TMPDIR", tempBase.c_str(), 1);
    ASSERT_TRUE(kor::NetManager::ClassInit(wxString()));
    // A folder of each test's own: the tests run side by side.
    served = ServedFolder(std::string("manager-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    // Null when the test never called Make, or when a loop pass has already shut its manager down
    // and reset it.
    if (manager) {
      manager->ShutDown();
      // Shutting down finishes while the event loop runs, so the loop is pumped until the manager
      // reports completion, and only then is the object destroyed.
      EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(20)));
      manager.reset();
    }
    if (!Servers().unavailable.empty()) return;
    // The class-wide state goes after the last manager that could use it.
    kor::NetManager::ClassCleanup();
    if (oldTmp.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", oldTmp.c_str(), 1);
    }
    unsetenv("SSL_CERT_FILE");
    fs::remove_all(served);
  }
  // The order matters: the faked manager is built first, which also sets windows, then the
  // accounts go into the store, and StartUp comes last so that they are there when it runs. The
  // store outlives a manager, so a second call in the same test adds to the accounts of the first.
  void Make(const std::vector<kor::AccountMap>& accounts) {
    manager = MakeFakedManager(kor::NET_MANAGER_PARAMS(), &host, store, windows);
    for (const kor::AccountMap& data : accounts) store->accounts[data.at("Account Id")] = data;
    ASSERT_TRUE(manager->StartUp());
  }
  // The host's result event of an operation; waits for it.
  bool WaitFor(int id, const wxString& operation, RoutedEvent& found, RoutedEventLog* log = nullptr,
               std::chrono::seconds timeout = std::chrono::seconds(60)) {
    RoutedEventLog& where = log ? *log : host;
    // The whole log is searched on each check, so an event that arrived before the call counts
    // too, and the first one with this operation id wins. Operation ids must therefore be distinct
    // within a log, or the log cleared before an id is used again.
    return qmtest::RunLoopUntil(
        [&] {
          for (const RoutedEvent& event : where.WithId(id)) {
            if (event.protocol.operationId == operation) {
              found = event;
              return true;
            }
          }
          return false;
        },
        timeout);
  }

  std::string oldTmp, tempBase, served;
  std::shared_ptr<MemoryStoreState> store = std::make_shared<MemoryStoreState>();
  RoutedEventLog host;
  // Null until Make has run; gives the tests the transfer queue's event log and the prepared
  // password answers.
  FakeNetWindows* windows = nullptr;
  // Declared last so that it is destroyed first, while the host log and the store it was given
  // still exist.
  std::unique_ptr<kor::NetManager> manager;
};

TEST_F(NetManagerRemote, OpenGivesAPrivateCopyAndSaveWritesItBack) {
  REQUIRE_LOOPBACK_SERVERS();
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    const std::string name = kKindRows[static_cast<int>(kind)].name;
    SCOPED_TRACE(name);
    const wxString account = kind == Kind::FTP ? "ftp" : "sftp";
    Make({AccountFor(kind, account.utf8_string())});
    // The account name is part of the file name, so the FTP and SFTP passes work on separate files
    // in the one served folder. The blank in it goes through the transfer as well.
    const std::string remote = served + "/notes " + account.utf8_string() + ".txt";
    qmtest::WriteFile(remote, "first line\nsecond line\n");
    GiveToTestUser(remote);

    ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(remote), account, "open"));
    RoutedEvent opened;
    ASSERT_TRUE(WaitFor(13014, "open", opened));
    ASSERT_TRUE(opened.protocol.success) << opened.protocol.message;
    // One open gives one result, not a second one for the same operation.
    EXPECT_EQ(host.WithId(13014).size(), 1u);
    const std::string copy = opened.protocol.localPath.utf8_string();
    const std::string folder = kor::NetManager::GetTempPath(false).utf8_string();
    EXPECT_EQ(fs::path(copy).parent_path().string(), folder);
    // The folder and the copy are closed to group and others, since the copy holds remote content
    // on a local disk.
    EXPECT_EQ(NetRemoteMode(folder), 0700u);
    EXPECT_EQ(NetRemoteMode(copy), 0600u);
    EXPECT_TRUE(NetRemoteSameBytes(copy, remote));

    qmtest::WriteFile(copy, "first line\nchanged\n");
    ASSERT_TRUE(manager->SaveFile(wxString::FromUTF8(copy), wxString::FromUTF8(remote), account, "save"));
    RoutedEvent saved;
    ASSERT_TRUE(WaitFor(13015, "save", saved));
    EXPECT_TRUE(saved.protocol.success) << saved.protocol.message;
    // Read straight from the served folder, not through the manager, so this shows what the server
    // really stored.
    EXPECT_EQ(qmtest::ReadFile(remote), "first line\nchanged\n");

    // The result released the operation's thread: it stops and leaves.
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(manager->IsBusy());
    // The next pass uses the ids "open" and "save" again; with the old events left in, WaitFor
    // would return at once with the previous pass's result, and the count of 13014 events would be
    // 2.
    host.events.clear();
    manager->ShutDown();
    manager.reset();
  }
}

// Files whose names hold the characters a URL gives a meaning ("#", "?", "%", blanks) or letters
// beyond ASCII, in a folder named so too, open and save back byte for byte; the files that a
// misread URL would name ("a" for "a#b.txt", "A.txt" for "%41.txt") stay as they were.
TEST_F(NetManagerRemote, NamesWithUrlCharactersOpenAndSaveThemselves) {
  REQUIRE_LOOPBACK_SERVERS();
  // "#" would start a fragment, "?" a query, and "%41" decodes to "A"; "100%.txt" has a percent
  // sign with no hex digits after it, which a strict decoder rejects. The last name is UTF-8 with
  // two-byte and three-byte letters.
  const std::vector<std::string> names = {"a#b.txt", "100%.txt", "%41.txt", "x?y", "two  blanks .txt",
                                          "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC.txt"};
  const std::vector<std::string> decoys = {"a", "A.txt", "x", "100"};
  const std::string original = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  const std::string changed = qmtest::ReadFile("/usr/share/common-licenses/Apache-2.0");
  ASSERT_FALSE(original.empty());
  ASSERT_FALSE(changed.empty());
  for (Kind kind : {Kind::FTP, Kind::FTPSControlData, Kind::SFTPPassword}) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    const std::string account = "odd" + std::to_string(static_cast<int>(kind));
    Make({AccountFor(kind, account)});
    const std::string folder = served + "/odd #1 %41? \xC3\xA9";
    // The passes share the served folder, so each starts from an empty one; otherwise files saved
    // by the previous kind would still be there.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Adding its own name makes each file's content unique, so fetching or saving the wrong file
    // shows up as a content mismatch.
    for (size_t i = 0; i < names.size(); ++i) qmtest::WriteFile(folder + "/" + names[i], original + names[i]);
    for (const std::string& decoy : decoys) qmtest::WriteFile(folder + "/" + decoy, "decoy " + decoy);
    GiveToTestUser(served);

    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const std::string remote = folder + "/" + names[i];
      const wxString id = wxString::Format("name%zu", i);
      ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(remote), wxString::FromUTF8(account), "open-" + id));
      RoutedEvent opened;
      ASSERT_TRUE(WaitFor(13014, "open-" + id, opened));
      ASSERT_TRUE(opened.protocol.success) << opened.protocol.message;
      // The document keeps this path and fetches and saves by it again.
      EXPECT_EQ(opened.protocol.remotePath, wxString::FromUTF8(remote));
      const std::string copy = opened.protocol.localPath.utf8_string();
      // Compared inside EXPECT_TRUE so that a mismatch does not print two whole licence texts.
      EXPECT_TRUE(qmtest::ReadFile(copy) == original + names[i]);

      qmtest::WriteFile(copy, changed + names[i]);
      ASSERT_TRUE(manager->SaveFile(opened.protocol.localPath, opened.protocol.remotePath,
                                    wxString::FromUTF8(account), "save-" + id));
      RoutedEvent saved;
      ASSERT_TRUE(WaitFor(13015, "save-" + id, saved));
      EXPECT_TRUE(saved.protocol.success) << saved.protocol.message;
      EXPECT_TRUE(qmtest::ReadFile(remote) == changed + names[i]);
      fs::remove(copy);
    }
    // The listing must be exactly the 6 names and 4 decoys. Both sides are sorted because
    // directory_iterator promises no order.
    std::vector<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(folder)) onDisk.push_back(entry.path().filename().string());
    std::sort(onDisk.begin(), onDisk.end());
    std::vector<std::string> expected = names;
    expected.insert(expected.end(), decoys.begin(), decoys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(onDisk, expected) << "a transfer wrote a file of another name";
    // The listing cannot tell that a decoy was overwritten in place, so the contents are checked
    // too.
    for (const std::string& decoy : decoys) EXPECT_EQ(qmtest::ReadFile(folder + "/" + decoy), "decoy " + decoy);

    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(10)));
    host.events.clear();
    manager->ShutDown();
    manager.reset();
  }
}

TEST_F(NetManagerRemote, OpensBehindALongDownloadOnOneConnectionAllArrive) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "single");
  data["Connection Limit"] = "1";
  Make({data});
  const std::string big = served + "/big.bin";
  NetRemoteSparseFile(big, kNetRemoteBig);
  qmtest::WriteFile(served + "/a.txt", "alpha\n");
  qmtest::WriteFile(served + "/b.txt", "beta\n");
  GiveToTestUser(served);

  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(big), "single", "big"));
  // The two small opens are made only once the long one has started, so that they have to wait for
  // the account's single connection.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsBusy(); }));
  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(served + "/a.txt"), "single", "a"));
  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(served + "/b.txt"), "single", "b"));
  EXPECT_EQ(manager->GetActiveConnectionsForAccount("single"), 1);
  // WaitFor searches the log, so this checks that each result arrives, not the order in which they
  // do.
  for (const char* operation : {"big", "a", "b"}) {
    SCOPED_TRACE(operation);
    RoutedEvent done;
    ASSERT_TRUE(WaitFor(13014, operation, done, nullptr, std::chrono::seconds(120)));
    EXPECT_TRUE(done.protocol.success) << done.protocol.message;
    const std::string copy = done.protocol.localPath.utf8_string();
    const std::string source = std::string(operation) == "big" ? big : served + "/" + operation + ".txt";
    EXPECT_TRUE(NetRemoteSameBytes(copy, source));
    fs::remove(copy);
  }
  EXPECT_EQ(host.WithId(13014).size(), 3u);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(10)));
}

TEST_F(NetManagerRemote, AnAbortedDownloadEndsCancelledAndStopsRunning) {
  REQUIRE_LOOPBACK_SERVERS();
  Make({AccountFor(Kind::FTP, "abort")});
  RoutedEventLog results;
  manager->RegisterForEvents(&results, {13019});
  const std::string big = served + "/big.bin";
  NetRemoteSparseFile(big, kNetRemoteBig);
  const std::string local = qmtest::MakeTempDir("net-manager-abort");

  ASSERT_TRUE(manager->DownloadFile(wxString::FromUTF8(local), wxString::FromUTF8(big), "abort", "download"));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsOperationRunning("download") && manager->IsBusy(); }));
  // Midway: some bytes have arrived.
  qmtest::RunLoopUntil([&] { return fs::exists(local + "/big.bin") || !manager->IsBusy(); }, std::chrono::seconds(5));
  manager->AbortOperation("download");
  RoutedEvent ended;
  ASSERT_TRUE(WaitFor(13019, "download", ended, &results));
  EXPECT_TRUE(ended.protocol.aborted);
  EXPECT_FALSE(manager->IsOperationRunning("download"));
  kor::OperationStatusData status;
  EXPECT_FALSE(manager->GetOperationStatus("download", status));
  // A partial file may stay or be gone; only one of the full size would mean the abort came to
  // nothing. The exists test comes first because file_size throws on a missing path.
  EXPECT_FALSE(fs::exists(local + "/big.bin") && fs::file_size(local + "/big.bin") == static_cast<uintmax_t>(kNetRemoteBig));
}

// Downloads cancelled from the transfer queue, one while it waits behind a long one on an account
// of one connection and then the long one while it runs: each ends once for the host (13014,
// cancelled), its queue row ends, and the thread stops when the last result is in.
TEST_F(NetManagerRemote, DownloadsCancelledQueuedOrRunningEachEndOnce) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "single");
  data["Connection Limit"] = "1";
  Make({data});
  const std::string big = served + "/big.bin";
  NetRemoteSparseFile(big, kNetRemoteBig);
  qmtest::WriteFile(served + "/a.txt", "alpha\n");
  GiveToTestUser(served);
  const wxString own = manager->GetManagerId();

  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(big), "single", "big"));
  // Bytes are moving.
  RoutedEvent moving;
  ASSERT_TRUE(WaitFor(13016, "big", moving, &windows->queue));
  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(served + "/a.txt"), "single", "a"));
  // Cancelled as the queue's button does it: the row's thread under the operation's key.
  auto cancel = [&](const wxString& operation) {
    RoutedEvent begin;
    // The queued download has its begin event before it gets a connection, and that event carries
    // the thread id needed to find the thread.
    ASSERT_TRUE(WaitFor(13022, operation, begin, &windows->queue));
    wxString threadId = begin.protocol.threadId;
    kor::NetThread* thread = manager->GetRegisteredThread("single", own + operation, threadId, false);
    ASSERT_NE(thread, nullptr);
    thread->Abort(operation);
  };
  cancel("a");
  RoutedEvent queued;
  ASSERT_TRUE(WaitFor(13014, "a", queued));
  EXPECT_FALSE(queued.protocol.success);
  EXPECT_TRUE(queued.protocol.aborted);
  EXPECT_EQ(queued.protocol.remotePath, wxString::FromUTF8(served + "/a.txt"));
  EXPECT_TRUE(manager->IsBusy()) << "the long download goes on";

  cancel("big");
  RoutedEvent running;
  ASSERT_TRUE(WaitFor(13014, "big", running));
  EXPECT_FALSE(running.protocol.success);
  EXPECT_TRUE(running.protocol.aborted);
  for (const char* operation : {"a", "big"}) {
    SCOPED_TRACE(operation);
    RoutedEvent end;
    ASSERT_TRUE(WaitFor(13023, operation, end, &windows->queue));
    EXPECT_FALSE(end.protocol.success);
  }
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(10)));
  // Counted after the threads have stopped, so a late duplicate would be included.
  EXPECT_EQ(host.WithId(13014).size(), 2u);
}

// A download whose connection cannot be had ends for the host and in the transfer queue, where it
// showed from when it was queued.
TEST_F(NetManagerRemote, ADownloadWithoutAConnectionEndsItsQueueRow) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "nowhere");
  // Only the port is changed, so the account is otherwise usable and it is the connection that
  // fails.
  data["Port"] = "1";
  Make({data});
  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(served + "/a.txt"), "nowhere", "a"));
  RoutedEvent failed;
  ASSERT_TRUE(WaitFor(13014, "a", failed));
  EXPECT_FALSE(failed.protocol.success);
  RoutedEvent end;
  ASSERT_TRUE(WaitFor(13023, "a", end, &windows->queue, std::chrono::seconds(5)));
  EXPECT_FALSE(end.protocol.success);
  EXPECT_FALSE(end.protocol.message.empty());
  EXPECT_EQ(end.protocol.command, kor::NetCmdFileDownload);
  EXPECT_EQ(end.protocol.serverDir, wxString::FromUTF8(served + "/a.txt"));
}

TEST_F(NetManagerRemote, AWrongPasswordAnsweredThroughTheRelayLogsInOnTheSecondTry) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "asked");
  // With no password stored, the manager has to ask for one through the windows.
  data["Password"] = "";
  data["Save Password"] = "false";
  data["Cache Password"] = "true";
  Make({data});
  // The cache is reached by account id and not through the manager, so an entry left from
  // elsewhere could answer in place of the prompt. It is cleared again at the end for the same
  // reason.
  kor::ClearFTPCachedPassword(L"asked");
  windows->answers = {"not the password", wxString::FromUTF8(Servers().Get("PASSWORD"))};
  qmtest::WriteFile(served + "/asked.txt", "asked\n");
  GiveToTestUser(served);
  const wxString remote = wxString::FromUTF8(served + "/asked.txt");

  ASSERT_TRUE(manager->OpenFile("", remote, "asked", "first"));
  RoutedEvent first;
  ASSERT_TRUE(WaitFor(13014, "first", first));
  EXPECT_FALSE(first.protocol.success);
  ASSERT_TRUE(manager->OpenFile("", remote, "asked", "second"));
  RoutedEvent second;
  ASSERT_TRUE(WaitFor(13014, "second", second));
  EXPECT_TRUE(second.protocol.success) << second.protocol.message;
  EXPECT_EQ(qmtest::ReadFile(second.protocol.localPath.utf8_string()), "asked\n");
  // One question for each open: the rejected password was not taken from the cache for the second
  // try, which would have left only one.
  ASSERT_EQ(windows->asked.size(), 2u);
  EXPECT_EQ(windows->asked[0].ownerId, manager->GetManagerId());
  kor::ClearFTPCachedPassword(L"asked");
}

TEST_F(NetManagerRemote, ShutDownDuringATransferEndsEveryThreadQuicklyAndSavesOnce) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::SFTPPassword, "busy");
  // Two connections let the listing run beside the download, so the shut-down can meet more than
  // one thread.
  data["Connection Limit"] = "2";
  Make({data});
  kor::AccountList list = manager->GetAccountList();
  list.Insert(AccountFor(Kind::FTP, "added"));
  manager->SetAccountList(list);
  const std::string big = served + "/big.bin";
  NetRemoteSparseFile(big, kNetRemoteBig);

  ASSERT_TRUE(manager->OpenFile("", wxString::FromUTF8(big), "busy", "one"));
  ASSERT_TRUE(manager->ListDirectory(wxString::FromUTF8(served), "busy", false, 0, -1, "two"));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsBusy(); }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(manager->ShutDown());
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return manager->IsShutdownComplete(); }, std::chrono::seconds(2)));
  // The clock started before ShutDown, so time spent blocking inside that call counts too; the
  // loop's own limit would miss it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(manager->ShutDown());
  // One write in total over the changed account list and both ShutDown calls; the repeated call
  // succeeds without saving again.
  EXPECT_EQ(store->saves, 1);
  EXPECT_EQ(store->accounts.count("added"), 1u);
}

}  // namespace
