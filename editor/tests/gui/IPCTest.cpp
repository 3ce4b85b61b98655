// The single-instance link: a second process hands its files to the first, one request a file,
// in order, and ends; the socket's folder and file and the peer must be this user's.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmIPC.h"

namespace {

constexpr const char* kIPCChildService = "QM_IPC_TEST_SERVICE";
constexpr const char* kIPCChildFiles = "QM_IPC_TEST_FILES";
constexpr const char* kIPCChildDir = "QM_IPC_TEST_DIR";

struct IPCOpen {
  wxString path;
  long long line;
  long long column;
};

// The application's side: records requests and closes connections that ended, as the
// application does; the open requests go to `opened`.
class IPCTestApp : public wxEvtHandler {
 public:
  std::unique_ptr<qmIPCServer> server;
  qmIPCOpenRequests requests;
  std::vector<wxString> texts;
  int closed = 0;
  IPCTestApp() { Bind(qmEVT_IPC, &IPCTestApp::OnIPC, this); }
  void OnIPC(wxCommandEvent& event) {
    if (event.GetId() == qmIPC_FILE_REQUEST) {
      texts.push_back(event.GetString());
      requests.Add(event.GetString());
    } else if (event.GetId() == qmIPC_CONNECTION_CLOSED) {
      ++closed;
      if (server) server->CloseConnection(dynamic_cast<wxConnectionBase*>(event.GetEventObject()));
    }
  }
};

// The main window's side: the open requests in the order they arrive.
class IPCTestWindow : public wxEvtHandler {
 public:
  std::vector<IPCOpen> opened;
  IPCTestWindow() { Bind(qmEVT_OPENFILE, &IPCTestWindow::OnOpen, this); }
  void OnOpen(kor::korCommandEvent& event) {
    if (auto* r = qmEventRecord<OPENFILE_EVENT>(event)) opened.push_back({r->path, r->line, r->column});
  }
};

std::string IPCSelfExe() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Runs this test program as the second editor: it hands `files` (lines of path, line and column
// apart by tabs) to `service` from the working folder `dir`. The exit status is that of the
// child's test, -1 when it could not start or did not end within a minute. The loop keeps
// serving while the child runs; the child is reaped here, by its own pid, so no other wait
// for children in the process can take its end away.
pid_t IPCStartSender(const wxString& service, const std::string& files, const std::string& dir) {
  const std::string list = qmtest::MakeTempDir("ipclist") + "/files";
  qmtest::WriteFile(list, files);
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    if (key != kIPCChildService && key != kIPCChildFiles && key != kIPCChildDir) envText.push_back(entry);
  }
  envText.push_back(std::string(kIPCChildService) + "=" + std::string(service.utf8_str()));
  envText.push_back(std::string(kIPCChildFiles) + "=" + list);
  envText.push_back(std::string(kIPCChildDir) + "=" + dir);
  std::vector<char*> envp;
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string exe = IPCSelfExe();
  std::string filter = "--gtest_filter=IPCSenderChild.*";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

// Serves until every sender of `pids` ended (within `timeout`) and gives their exit statuses, -1
// for one that could not start, did not end in time (it is killed) or did not exit.
std::vector<int> IPCWaitForSenders(const std::vector<pid_t>& pids, std::chrono::milliseconds timeout) {
  std::vector<int> codes(pids.size(), -1);
  std::vector<bool> ended(pids.size(), false);
  for (size_t i = 0; i < pids.size(); ++i) ended[i] = pids[i] <= 0;
  qmtest::RunLoopUntil(
      [&] {
        bool all = true;
        for (size_t i = 0; i < pids.size(); ++i) {
          int status = 0;
          if (!ended[i] && waitpid(pids[i], &status, WNOHANG) == pids[i]) {
            ended[i] = true;
            codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
          }
          all = all && ended[i];
        }
        return all;
      },
      timeout);
  for (size_t i = 0; i < pids.size(); ++i) {
    if (ended[i]) continue;
    kill(pids[i], SIGKILL);
    waitpid(pids[i], nullptr, 0);
  }
  return codes;
}

int IPCRunSender(const wxString& service, const std::string& files, const std::string& dir) {
  return IPCWaitForSenders({IPCStartSender(service, files, dir)}, std::chrono::milliseconds(60000))[0];
}

// A Unix socket bound at `path` (listening when asked), as an editor or a stray file leaves one;
// -1 when it cannot be made.
int IPCBoundSocket(const std::string& path, bool listening) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listening && listen(fd, 4) != 0)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

class IPCLinkTest : public ::testing::Test {
 protected:
  std::string dir;
  wxString service;
  IPCTestApp app;
  IPCTestWindow window;
  void SetUp() override {
    dir = qmtest::MakeTempDir("ipc");
    const std::string run = dir + "/run";
    ::mkdir(run.c_str(), 0700);
    service = wxString::FromUTF8(run) + "/service-" + wxGetUserId();
  }
  void TearDown() override { app.server.reset(); }
};

}  // namespace

// The second editor (started by the tests below, never on its own).
TEST(IPCSenderChild, HandsOverItsFiles) {
  const char* service = getenv(kIPCChildService);
  if (!service) GTEST_SKIP() << "run by the single-instance tests";
  if (const char* d = getenv(kIPCChildDir)) ASSERT_EQ(chdir(d), 0);
  std::vector<qmFileOptions> files;
  const wxArrayString lines = wxSplit(wxString::FromUTF8(qmtest::ReadFile(getenv(kIPCChildFiles))), '\n', 0);
  for (const wxString& line : lines) {
    const wxArrayString f = wxSplit(line, '\t', 0);
    if (f.size() != 3) continue;
    qmFileOptions o;
    o.path = f[0];
    f[1].ToLongLong(&o.line);
    f[2].ToLongLong(&o.column);
    files.push_back(o);
  }
  std::unique_ptr<qmIPCServer> server;
  EXPECT_FALSE(qmIPCHandedOver());
  EXPECT_FALSE(qmIPCInit(wxString::FromUTF8(service), files, false, nullptr, server));
  EXPECT_EQ(server, nullptr);
  EXPECT_TRUE(qmIPCHandedOver()) << "the process ends with success";
}

TEST_F(IPCLinkTest, SecondStartHandsFilesOverInOrderAndEnds) {
  ASSERT_TRUE(qmIPCInit(service, {}, false, &app, app.server));
  ASSERT_NE(app.server, nullptr);
  struct stat st;
  ASSERT_EQ(lstat(service.utf8_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is open to other users";

  // Before the main window exists the requests are kept.
  const std::string work = qmtest::MakeTempDir("work");
  const std::string odd = "/tmp/caf\xc3\xa9 | x.txt";
  ASSERT_EQ(IPCRunSender(service, "a.txt\t6\t0\n" + odd + "\t99\t4\n", work), 0);
  EXPECT_EQ(app.texts.size(), 2u);
  EXPECT_EQ(app.requests.PendingCount(), 2u);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return app.server->ConnectionCount() == 0; }));
  EXPECT_EQ(app.closed, 1);

  // Once there is one they are queued to it, in arrival order.
  app.requests.SetReceiver(&window, 7);
  EXPECT_EQ(app.requests.PendingCount(), 0u);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == 2; }));
  EXPECT_EQ(window.opened[0].path, wxString::FromUTF8(work + "/a.txt")) << "relative to the sender's folder";
  EXPECT_EQ(window.opened[0].line, 6);
  EXPECT_EQ(window.opened[1].path, wxString::FromUTF8(odd));
  EXPECT_EQ(window.opened[1].line, 99);
  EXPECT_EQ(window.opened[1].column, 4);

  // A start with no file ends and asks nothing; later files go straight to the window.
  ASSERT_EQ(IPCRunSender(service, "", work), 0);
  ASSERT_EQ(IPCRunSender(service, "/tmp/b.txt\t0\t0\n", work), 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == 3; }));
  EXPECT_EQ(window.opened[2].path, "/tmp/b.txt");
  EXPECT_EQ(app.texts.size(), 3u);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return app.server->ConnectionCount() == 0; }));

  // The server's end removes the socket file.
  app.server.reset();
  EXPECT_NE(lstat(service.utf8_str(), &st), 0);
}

// A remote file's name goes over as it stands: made absolute against the sender's folder it
// would name a local file. A relative local name with a "|" in it is made absolute.
TEST_F(IPCLinkTest, RemoteNamesAreHandedOverAsTheyStand) {
  ASSERT_TRUE(qmIPCInit(service, {}, false, &app, app.server));
  app.requests.SetReceiver(&window, 7);
  const std::string work = qmtest::MakeTempDir("work");
  const std::vector<std::pair<std::string, wxString>> rows = {
      {"acct|/pub/x y.txt", "acct|/pub/x y.txt"},
      {"ftp://h/pub/y.txt", "ftp://h/pub/y.txt"},
      {"notes|old.txt", wxString::FromUTF8(work + "/notes|old.txt")},
      {"KORNET::acct::/srv/z.c", "KORNET::acct::/srv/z.c"},
      {"acct|sub/x.c", wxString::FromUTF8(work + "/acct|sub/x.c")},
      {"acct|sftp://h:22/pub/s.txt", "acct|sftp://h:22/pub/s.txt"},
  };
  std::string files;
  for (const auto& row : rows) files += row.first + "\t3\t0\n";
  ASSERT_EQ(IPCRunSender(service, files, work), 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == rows.size(); }));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(window.opened[i].path, rows[i].second) << rows[i].first;
    EXPECT_EQ(window.opened[i].line, 3) << rows[i].first;
  }
}

// Starts made while the first editor is still starting (listening, its event loop not yet
// running for longer than a start waits for an answer) take turns behind it: every one hands its
// file over to it, none becomes an editor of its own, and every file arrives once.
TEST_F(IPCLinkTest, StartsMadeWhileTheFirstEditorStartsAllHandTheirFilesToIt) {
  ASSERT_TRUE(qmIPCInit(service, {}, false, &app, app.server));
  ASSERT_NE(app.server, nullptr);
  EXPECT_TRUE(app.server->HoldsStartLock()) << "its event loop has not run yet";
  app.requests.SetReceiver(&window, 7);
  constexpr int kStarts = 6;
  std::vector<pid_t> pids;
  for (int i = 0; i < kStarts; ++i)
    pids.push_back(IPCStartSender(service, "/tmp/start-" + std::to_string(i) + ".txt\t" + std::to_string(i + 1) +
                                               "\t0\n", dir));
  // The rest of a slow start, with no event handled: longer than a sender waits for an answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(qmIPCClient::kDefaultTimeoutMs + 1500));
  const std::vector<int> codes = IPCWaitForSenders(pids, std::chrono::milliseconds(120000));
  EXPECT_FALSE(app.server->HoldsStartLock()) << "the loop runs: the lock is let go";
  for (int i = 0; i < kStarts; ++i) EXPECT_EQ(codes[i], 0) << "start " << i << " did not hand its file over";
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() >= size_t(kStarts); },
                                   std::chrono::milliseconds(10000)));
  std::vector<long long> lines;
  for (const IPCOpen& open : window.opened) {
    EXPECT_EQ(open.path, wxString::Format("/tmp/start-%lld.txt", open.line - 1));
    lines.push_back(open.line);
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, std::vector<long long>({1, 2, 3, 4, 5, 6})) << "each file once";
  // Still this editor's socket: nobody took its place.
  ASSERT_EQ(IPCRunSender(service, "/tmp/late.txt\t0\t0\n", dir), 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == size_t(kStarts) + 1; }));
  EXPECT_EQ(window.opened.back().path, "/tmp/late.txt");
}

TEST_F(IPCLinkTest, WhoBecomesTheServer) {
  std::unique_ptr<qmIPCServer> server;
  // Several instances allowed: nobody listens.
  EXPECT_TRUE(qmIPCInit(service, {}, true, &app, server));
  EXPECT_EQ(server, nullptr);
  // No private folder: no single-instance service.
  EXPECT_TRUE(qmIPCInit(wxString(), {}, false, &app, server));
  EXPECT_EQ(server, nullptr);

  // A socket file left by an editor that ended: this one takes its place and serves.
  {
    const int fd = IPCBoundSocket(std::string(service.utf8_str()), false);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  EXPECT_TRUE(qmIPCInit(service, {}, false, &app, app.server));
  ASSERT_NE(app.server, nullptr);
  ASSERT_EQ(IPCRunSender(service, "/tmp/c.txt\t0\t0\n", dir), 0);
  EXPECT_EQ(app.texts.size(), 1u);
  app.server.reset();

  // A socket of another user is refused, never connected to, and replaced (only root can make
  // one here).
  app.server.reset();
  if (getuid() == 0) {
    const int fd = IPCBoundSocket(std::string(service.utf8_str()), true);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(chown(service.utf8_str(), 65534, 65534), 0);
    EXPECT_TRUE(qmIPCInit(service, {}, false, &app, app.server)) << "a foreign listener takes no start";
    ASSERT_NE(app.server, nullptr);
    struct stat own;
    ASSERT_EQ(lstat(service.utf8_str(), &own), 0);
    EXPECT_EQ(own.st_uid, 0u);
    close(fd);
    app.server.reset();
  }

  // Something else than a socket at its place is refused, never connected to, and replaced.
  qmtest::WriteFile(std::string(service.utf8_str()), "not a socket");
  EXPECT_TRUE(qmIPCInit(service, {}, false, &app, app.server));
  struct stat st;
  ASSERT_EQ(lstat(service.utf8_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

// A receiver that accepts connections and never answers (a frozen editor) holds a start for
// the client's time-out at most; then this editor listens in its place.
TEST_F(IPCLinkTest, ASilentReceiverIsGivenUpAfterTheTimeOut) {
  const int fd = IPCBoundSocket(std::string(service.utf8_str()), true);
  ASSERT_GE(fd, 0);
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  };
  {
    qmIPCClient client(300);
    const Clock::time_point t0 = Clock::now();
    EXPECT_EQ(client.MakeConnection("localhost", service, qmIPC_TOPIC), nullptr);
    EXPECT_EQ(client.GetConnection(), nullptr);
    EXPECT_GE(seconds(t0), 0.25);
    EXPECT_LT(seconds(t0), 3.0);
  }
  const Clock::time_point t0 = Clock::now();
  EXPECT_TRUE(qmIPCInit(service, {}, false, &app, app.server)) << "nobody took the files";
  EXPECT_FALSE(qmIPCHandedOver());
  EXPECT_GE(seconds(t0), qmIPCClient::kDefaultTimeoutMs / 1000.0 - 0.1);
  EXPECT_LT(seconds(t0), qmIPCClient::kDefaultTimeoutMs / 1000.0 + 3.0);
  close(fd);
  ASSERT_NE(app.server, nullptr);
  // This editor serves now: a second start hands its file over to it.
  ASSERT_EQ(IPCRunSender(service, "/tmp/d.txt\t0\t0\n", dir), 0);
  EXPECT_EQ(app.texts.size(), 1u);
}

namespace {

// A server that stops accepting, as a frozen editor's does: a start's connection waits in the
// socket's queue and is never answered.
class IPCFrozenServer : public qmIPCServer {
 public:
  using qmIPCServer::qmIPCServer;
  void Freeze() {
    if (m_server) m_server->Notify(false);
  }
};

}  // namespace

// A frozen editor is replaced by a start made after it (which waits for its answer, takes its
// place and listens on a socket file of its own by the same name); when the frozen editor ends
// at last, it leaves that file alone, and a third start still reaches the second editor.
TEST_F(IPCLinkTest, AReplacedEditorEndingLeavesTheSocketOfTheEditorInItsPlace) {
  IPCTestApp first;
  auto* frozen = new IPCFrozenServer(&first);
  ASSERT_TRUE(frozen->Create(service));
  struct stat made;
  ASSERT_EQ(lstat(service.utf8_str(), &made), 0);
  frozen->Freeze();

  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(qmIPCInit(service, {}, false, &app, app.server)) << "the frozen editor took nothing";
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(qmIPCClient::kDefaultTimeoutMs - 100));
  ASSERT_NE(app.server, nullptr);
  app.requests.SetReceiver(&window, 7);
  struct stat replaced;
  ASSERT_EQ(lstat(service.utf8_str(), &replaced), 0);
  EXPECT_NE(replaced.st_ino, made.st_ino) << "the second editor listens on a file of its own";

  // The frozen editor ends: the second editor's file stays.
  delete frozen;
  struct stat after;
  ASSERT_EQ(lstat(service.utf8_str(), &after), 0) << "the ending editor removed the other's socket file";
  EXPECT_EQ(after.st_ino, replaced.st_ino);
  ASSERT_EQ(IPCRunSender(service, "/tmp/third.txt\t5\t0\n", dir), 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == 1; }));
  EXPECT_EQ(window.opened[0].path, "/tmp/third.txt");
  EXPECT_TRUE(first.texts.empty());

  // The second editor's own end removes its file.
  app.server.reset();
  EXPECT_NE(lstat(service.utf8_str(), &after), 0);
}

TEST(IPCChecks, FolderMustBePrivate) {
  const std::string base = qmtest::MakeTempDir("ipcdirs");
  const std::string priv = base + "/private", open = base + "/open", file = base + "/file", link = base + "/link";
  ::mkdir(priv.c_str(), 0700);
  ::mkdir(open.c_str(), 0700);
  ::chmod(open.c_str(), 0755);
  qmtest::WriteFile(file, "x");
  ASSERT_EQ(symlink(priv.c_str(), link.c_str()), 0);
  struct Case {
    std::string path;
    uid_t uid;
    bool ok;
    const char* why;
  } cases[] = {
      {priv, getuid(), true, ""},
      {open, getuid(), false, "is open to other users"},
      {file, getuid(), false, "is not a folder"},
      {link, getuid(), false, "is not a folder"},
      {priv, getuid() + 1, false, "belongs to another user"},
      {base + "/missing", getuid(), false, "cannot be read"},
  };
  for (const Case& c : cases) {
    wxString why;
    EXPECT_EQ(qmIPCFolderIsPrivate(wxString::FromUTF8(c.path), c.uid, &why), c.ok) << c.path;
    EXPECT_TRUE(why.StartsWith(c.why)) << c.path << ": " << why;
  }
}

TEST(IPCChecks, SocketFileAndPeerMustBeThisUser) {
  const std::string base = qmtest::MakeTempDir("ipcsock");
  const std::string sock = base + "/s", file = base + "/f";
  const int fd = IPCBoundSocket(sock, false);
  ASSERT_GE(fd, 0);
  close(fd);
  qmtest::WriteFile(file, "x");
  struct Case {
    std::string path;
    uid_t uid;
    bool ok;
  } cases[] = {
      {base + "/none", getuid(), true},  // nothing there yet
      {sock, getuid(), true},
      {sock, getuid() + 1, false},
      {file, getuid(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(qmIPCSocketFileIsOurs(wxString::FromUTF8(c.path), c.uid), c.ok) << c.path;

  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(qmIPCPeerIsUser(pair[0], getuid()));
  EXPECT_FALSE(qmIPCPeerIsUser(pair[0], getuid() + 1));
  EXPECT_FALSE(qmIPCPeerIsUser(-1, getuid()));
  close(pair[0]);
  close(pair[1]);
}

TEST(IPCChecks, PokesAreRefusedWithoutTargetItemOrKnownPeer) {
  IPCTestApp app;
  const uint32_t text[] = {'a', 'b'};
  qmIPCConnection sending(nullptr), receiving(&app);
  EXPECT_FALSE(sending.OnPoke(qmIPC_TOPIC, qmIPC_FILEOPEN, text, sizeof text, wxIPC_PRIVATE));
  EXPECT_FALSE(receiving.OnPoke(qmIPC_TOPIC, "OTHER", text, sizeof text, wxIPC_PRIVATE));
  // Not connected: the peer is unknown, so nothing is taken.
  EXPECT_FALSE(receiving.OnPoke(qmIPC_TOPIC, qmIPC_FILEOPEN, text, sizeof text, wxIPC_PRIVATE));
  EXPECT_TRUE(app.texts.empty());
  // A topic other than the editor's is refused.
  qmIPCServer server(&app);
  EXPECT_EQ(server.OnAcceptConnection("ipc_topic"), nullptr);
  EXPECT_EQ(server.ConnectionCount(), 0u);
  // Never connected: nothing to say goodbye to.
  sending.SetConnected(false);
  receiving.SetConnected(false);
}

TEST(IPCRequests, KeptUntilThereIsAWindowThenQueuedInOrder) {
  qmIPCOpenRequests requests;
  IPCTestWindow window;
  auto text = [](const wxString& path, long long line, long long column) {
    qmFileOptions o;
    o.path = path;
    o.line = line;
    o.column = column;
    o.readOnly = true;  // the sender's other options have no effect here
    wxString t;
    ToString(o, t, wxString(), wxString());
    return t;
  };
  requests.Add(text("/x/one", 1, 2));
  requests.Add("garbage without a path");
  requests.Add(text("/x/two", 0, 0));
  EXPECT_EQ(requests.PendingCount(), 2u);
  requests.SetReceiver(&window, 5);
  requests.Add(text("/x/three", 3, 0));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return window.opened.size() == 3; }));
  EXPECT_EQ(window.opened[0].path, "/x/one");
  EXPECT_EQ(window.opened[0].line, 1);
  EXPECT_EQ(window.opened[0].column, 2);
  EXPECT_EQ(window.opened[1].path, "/x/two");
  EXPECT_EQ(window.opened[2].path, "/x/three");
  // The window went away: kept again.
  requests.SetReceiver(nullptr, 0);
  requests.Add(text("/x/four", 0, 0));
  EXPECT_EQ(requests.PendingCount(), 1u);
}
