// Remote sessions against the loopback servers of tests/servers (vsftpd plain, explicit and
// implicit FTPS, sshd with SFTP, pyftpdlib with quirks): login per account kind, the password
// round trip, certificate and host-key checks, features, and no secret in any log.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <curl/curl.h>

#include "NetCredentials.h"
#include "../NetEventRecorder.h"
#include "../LoopbackServers.h"
#include "QmTest.h"
#include "factory.h"
#include "protocol_curl.h"

namespace {

using namespace nettest;

// A loopback port nothing listens on: one the system just gave out and took back.
int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The zero port left by the initialiser lets the system choose a free one, and getsockname reads
  // the choice back into the same structure. If any of the three calls fails, port stays 0 and
  // that is what the caller gets.
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  // The socket was bound but never put into listening state, so closing it leaves nothing behind
  // that would accept a connection.
  if (fd >= 0) close(fd);
  return port;
}

// Fixture for all session tests. GoogleTest builds a new object per test, so the recorder starts
// fresh, while the credential caches and the environment belong to the process and must be reset
// by hand.
class RemoteSession : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so libcurl is set up before any worker thread
  // uses it.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  void SetUp() override {
    kor::ClearFTPCachedPassword();
    kor::ClearFTPCachedKeyPhrase();
    // Points certificate checks at the test CA for the whole test. It is skipped when the servers
    // could not be started, and TearDown removes the variable again so that it does not leak into
    // other suites.
    if (Servers().unavailable.empty()) setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
  }

  // No password or pass phrase of any kind in any piece of the log.
  void TearDown() override {
    const wxString log = recorder.LogText();
    // An empty value is skipped because an empty string is found in any text and would fail every
    // test.
    for (const std::string& secret : {Servers().Get("PASSWORD"), Servers().Get("PASSPHRASE"), std::string(kWrongSecret)}) {
      if (!secret.empty()) {
        EXPECT_FALSE(log.Contains(wxString::FromUTF8(secret))) << "a secret reached the session log";
      }
    }
    unsetenv("SSL_CERT_FILE");
  }

  static constexpr const char* kWrongSecret = "wrong-secret-7f3a";
  // Protocol objects receive a pointer to this recorder. As a fixture member it outlives the
  // protocols, which are locals of the test bodies.
  NetEventRecorder recorder;
};

// Takes each account kind through four stages: a good login made twice, a refused login, an
// unknown host and a closed port. The recorder is cleared between stages so that each one can
// demand exactly one connect event.
TEST_F(RemoteSession, EveryAccountKindLogsInOnceAndReportsFailuresPlainly) {
  REQUIRE_LOOPBACK_SERVERS();
  for (const KindRow& row : kKindRows) {
    SCOPED_TRACE(row.name);
    recorder.Clear();
    kor::ClearFTPCachedKeyPhrase();
    kor::AccountMap data = AccountFor(row.kind, std::string("ok-") + row.name);
    auto protocol = MakeProtocol(data, &recorder);
    ASSERT_TRUE(protocol);
    // Only this kind needs a typed answer for the good login. The key phrase cache was emptied
    // above, so the phrase has to come from here.
    if (row.kind == Kind::SFTPKeyPassphrase) recorder.SetAnswers({wxString::FromUTF8(Servers().Get("PASSPHRASE"))});
    bool first = false, second = false;
    size_t piecesAfterFirst = 0;
    RunOnWorker([&] {
      first = protocol->StatusStart();
      // The log size is taken on the worker between the two calls. Equal sizes afterwards show
      // that the second StatusStart used the open session and sent nothing.
      piecesAfterFirst = recorder.LogPieces().size();
      second = protocol->StatusStart();
    });
    EXPECT_TRUE(first) << recorder.LogText();
    EXPECT_TRUE(second);
    const auto connects = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_TRUE(connects[0].success);
    EXPECT_EQ(recorder.LogPieces().size(), piecesAfterFirst) << "the second call sent something";
    // PROT P is the FTP command that switches data connections to TLS. The comparison works both
    // ways: kinds with protected data must send it, and the others must not.
    EXPECT_EQ(recorder.LogText().Contains("PROT P"), row.protectedData) << recorder.LogText();
    // SFTP has no PASS command. For the FTP kinds the command must be in the log, but with its
    // argument masked.
    if (!IsSftpKind(row.kind)) {
      EXPECT_TRUE(recorder.LogText().Contains("PASS XXXXXXXX")) << recorder.LogText();
    }

    // Wrong credentials typed at the prompt: refused, and the typed answer leaves the cache.
    recorder.Clear();
    kor::AccountMap wrong = data;
    // The caches are looked up by account id, so a new id keeps anything remembered for the good
    // account from helping this login.
    wrong["Account Id"] = std::string("wrong-") + row.name;
    if (row.kind == Kind::SFTPKey) {
      // This kind has no secret that could be mistyped, so the login is made to fail through the
      // user name instead.
      wrong["User Name"] = "nosuchuser";
    } else if (row.kind == Kind::SFTPKeyPassphrase) {
      recorder.SetAnswers({kWrongSecret});
    } else {
      wrong["Password"] = "";
      wrong["Save Password"] = "false";
      // Caching is switched on so that the empty-cache check below means something: an accepted
      // answer would stay in the cache under this setting.
      wrong["Cache Password"] = "true";
      recorder.SetAnswers({kWrongSecret});
    }
    auto refused = MakeProtocol(wrong, &recorder);
    // Starts as the opposite of the expected result, so a call that never ran cannot pass as a
    // refusal.
    bool refusedResult = true;
    RunOnWorker([&] { refusedResult = refused->StatusStart(); });
    EXPECT_FALSE(refusedResult);
    auto failures = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].success);
    EXPECT_EQ(failures[0].message, "Login failed. Please check login credentials.");
    EXPECT_FALSE(refused->HasSession());
    const std::wstring wrongId = wxString(wrong["Account Id"]).ToStdWstring();
    // Both caches are checked for every kind. If a refused secret stayed, the next attempt would
    // use it again without asking.
    EXPECT_TRUE(kor::GetFTPCachedPassword(wrongId).empty());
    EXPECT_TRUE(kor::GetFTPCachedKeyPhrase(wrongId).empty());

    // A host that does not resolve.
    recorder.Clear();
    kor::AccountMap unknownHost = data;
    // The top-level name "invalid" is reserved and never resolves, so the failure does not depend
    // on the network the test runs in.
    unknownHost["Server Address"] = "no.such.invalid";
    auto unreachable = MakeProtocol(unknownHost, &recorder);
    RunOnWorker([&] { EXPECT_FALSE(unreachable->StatusStart()); });
    failures = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "Unable to connect. Please check network connection.");

    // A port nothing listens on: the connection is refused before any login.
    recorder.Clear();
    kor::AccountMap refusedPort = data;
    // A new port is fetched for each row, shortly before it is used.
    refusedPort["Port"] = std::to_string(ClosedLoopbackPort());
    auto nobody = MakeProtocol(refusedPort, &recorder);
    RunOnWorker([&] { EXPECT_FALSE(nobody->StatusStart()); });
    failures = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "Unable to connect. Please check network connection.");
    EXPECT_FALSE(nobody->HasSession());
    // A download that cannot connect answers for the file it was asked for, not for the one the
    // session handled before.
    nobody->m_remotePath = "/earlier/file.txt";
    RunOnWorker([&] { EXPECT_FALSE(nobody->FileDownloadStart("/pub/wanted.txt", wxString(), nullptr)); });
    // The path was seeded with another file above, so this fails if the failed start leaves the
    // old value in place.
    EXPECT_EQ(nobody->m_remotePath, "/pub/wanted.txt");
    EXPECT_EQ(nobody->m_message, "Unable to connect. Please check network connection.");
  }
}

// Three sessions share one account id. The first is asked and fills the cache, the second reads
// from it, and the third runs after the cache was emptied and has to ask again.
TEST_F(RemoteSession, PasswordRoundTripAsksOnceCachesAndCancels) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "round-trip");
  data["Password"] = "";
  data["Save Password"] = "false";
  data["Cache Password"] = "true";

  recorder.SetAnswers({wxString::FromUTF8(Servers().Get("PASSWORD"))});
  auto first = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(first->StatusStart()); });
  // Compares the whole list, which checks both the number of prompts and that a password, not a
  // key phrase or host key, was asked for.
  ASSERT_EQ(recorder.RequestKinds(), std::vector<int>{kor::PasswordRequestPassword});
  EXPECT_EQ(wxString(kor::GetFTPCachedPassword(L"round-trip")), wxString::FromUTF8(Servers().Get("PASSWORD")));

  // A second session of the account takes the cached password without asking.
  auto second = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(second->StatusStart()); });
  EXPECT_EQ(recorder.RequestKinds().size(), 1u);

  // Cancel: no connection event, no session.
  kor::ClearFTPCachedPassword();
  recorder.Clear();
  recorder.SetAnswers({""});
  auto cancelled = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_FALSE(cancelled->StatusStart()); });
  // Clear() drops events but not the list of requests, so the count runs on: one prompt from the
  // first session plus this one makes two.
  EXPECT_EQ(recorder.RequestKinds().size(), 2u);
  EXPECT_TRUE(recorder.EventsWithId(kor::NetIdConnect).empty());
  EXPECT_FALSE(cancelled->HasSession());
}

// Checks that a worker blocked on a prompt can be stopped. It uses PromptingWorker directly
// because the main thread must not process events here; otherwise the prompt would be delivered
// and answered.
TEST_F(RemoteSession, UnansweredPromptEndsSoonAfterTheThreadIsAskedToStop) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "unanswered");
  data["Password"] = "";
  data["Save Password"] = "false";
  auto protocol = MakeProtocol(data, &recorder);
  bool result = true;
  PromptingWorker worker([&] { result = protocol->StatusStart(); });
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  // The loop does not run, so nobody answers.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (recorder.queuedRequests.load() == 0 && std::chrono::steady_clock::now() < deadline) wxMilliSleep(5);
  // The wait above gives up after ten seconds. This tells a prompt that was queued from a deadline
  // that ran out.
  ASSERT_EQ(recorder.queuedRequests.load(), 1);
  wxMilliSleep(200);
  // After 200 ms more the worker must still be waiting, so the quick end measured below is caused
  // by the stop request and not by the prompt giving up on its own.
  EXPECT_FALSE(worker.finished.load());
  const auto stop = std::chrono::steady_clock::now();
  worker.stopRequested = true;
  // Joins the thread, so reading result and the session state afterwards does not race with the
  // worker.
  worker.Wait();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
  EXPECT_FALSE(result);
  EXPECT_TRUE(recorder.EventsWithId(kor::NetIdConnect).empty());
  EXPECT_FALSE(protocol->HasSession());
  // The question still queued is answered late and harmlessly.
  recorder.SetAnswers({"late"});
  // The condition is never true, so the loop runs for the full 100 ms and delivers the queued
  // request. The worker has already ended, but protocol and recorder are still alive at this
  // point.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
}

// Each row changes one thing against the accepted case: the first leaves out the CA, the last
// keeps it but connects to a server whose certificate carries another name.
TEST_F(RemoteSession, ServerCertificatesAreVerified) {
  REQUIRE_LOOPBACK_SERVERS();
  struct Row {
    const char* name;
    bool withCA;
    const char* portKey;
    bool accepted;
  } rows[] = {
      {"system CAs only", false, "FTPES_PORT", false},
      {"the test CA", true, "FTPES_PORT", true},
      {"certificate for another name", true, "FTPES_OTHER_NAME_PORT", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recorder.Clear();
    if (row.withCA) {
      setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
    } else {
      // SetUp has already set the variable, so a row without the CA has to remove it actively.
      unsetenv("SSL_CERT_FILE");
    }
    kor::AccountMap data = AccountFor(Kind::FTPSControl, row.name);
    data["Port"] = Servers().Get(row.portKey);
    auto protocol = MakeProtocol(data, &recorder);
    // Starting from the wrong answer makes a row fail if the worker never stores a result.
    bool result = !row.accepted;
    RunOnWorker([&] { result = protocol->StatusStart(); });
    EXPECT_EQ(result, row.accepted) << recorder.LogText();
    const auto connects = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(connects.size(), 1u);
    if (!row.accepted) {
      EXPECT_EQ(connects[0].message, "Login failed. Please check login credentials.");
      // Refused before the login: no login command was sent.
      EXPECT_FALSE(recorder.LogText().Contains("PASS")) << recorder.LogText();
    }
  }
}

TEST_F(RemoteSession, SftpHostKeyPinsAreEnforced) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string md5 = StripColonsAndPrefix(KeyFingerprint(Servers().Get("HOST_KEY"), "md5"));
  const std::string sha256 = KeyFingerprint(Servers().Get("HOST_KEY"), "sha256");
  // The client key's fingerprints are well formed but belong to another key. They show that pins
  // are compared by value, while the last row covers a pin that is no fingerprint at all.
  const std::string otherMd5 = StripColonsAndPrefix(KeyFingerprint(Servers().Get("CLIENT_KEY_PUB"), "md5"));
  const std::string otherSha256 = KeyFingerprint(Servers().Get("CLIENT_KEY_PUB"), "sha256");
  // An MD5 digest has 16 bytes, so 32 hex digits must remain once the prefix and colons are gone.
  ASSERT_EQ(md5.size(), 32u);
  struct Row {
    std::string pin;
    bool accepted;
  } rows[] = {{md5, true}, {otherMd5, false}, {sha256, true}, {otherSha256, false}, {"not-a-fingerprint", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pin);
    recorder.Clear();
    kor::AccountMap data = AccountFor(Kind::SFTPPassword, "pin");
    data["SFTP Server Fingerprint"] = row.pin;
    auto protocol = MakeProtocol(data, &recorder);
    bool result = !row.accepted;
    RunOnWorker([&] { result = protocol->StatusStart(); });
    EXPECT_EQ(result, row.accepted) << recorder.LogText();
    EXPECT_TRUE(recorder.RequestKinds().empty()) << "a pinned key asks nothing";
  }
}

// Three sessions in a row: the first answers no, the second yes, the third must not be asked. The
// recorder is not cleared in between, so the request counts add up over the whole test.
TEST_F(RemoteSession, UnknownHostKeyIsAskedAndRememberedOnlyWhenTrusted) {
  REQUIRE_LOOPBACK_SERVERS();
  const wxString knownHosts = kor::KnownHostsPath();
  // An entry left by an earlier run would make the key known and suppress the first question.
  if (wxFileExists(knownHosts)) wxRemoveFile(knownHosts);
  kor::AccountMap data = AccountFor(Kind::SFTPPassword, "unknown-host");
  data["SFTP Server Fingerprint"] = "";
  // OpenSSH writes hosts on a non-standard port as [host]:port in known_hosts, and ssh-keygen has
  // to be asked for the same form.
  const std::string hostPort = "[127.0.0.1]:" + Servers().Get("SFTP_PORT");

  recorder.SetAnswers({"no"});
  auto refused = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_FALSE(refused->StatusStart()); });
  ASSERT_EQ(recorder.RequestKinds(), std::vector<int>{kor::PasswordRequestHostKey});
  // The question must show the real fingerprint, since that is what the user compares before
  // trusting the host.
  EXPECT_TRUE(recorder.Questions()[0].Contains(wxString::FromUTF8(KeyFingerprint(Servers().Get("HOST_KEY"), "sha256"))))
      << recorder.Questions()[0];
  EXPECT_EQ(qmtest::ReadFile(knownHosts.ToStdString()), "");

  recorder.SetAnswers({"yes"});
  auto trusted = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(trusted->StatusStart()) << recorder.LogText(); });
  EXPECT_EQ(recorder.RequestKinds().size(), 2u);
  const std::string file = qmtest::ReadFile(knownHosts.ToStdString());
  // One newline means one entry: the refused attempt added nothing and the trusted one was written
  // once.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1) << file;
  struct stat st {};
  ASSERT_EQ(stat(knownHosts.utf8_str(), &st), 0);
  // The mask removes the file type bits and leaves the permissions, which must allow the owner
  // alone to read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // OpenSSH's own tool reads the file as a check on its format. With -F it exits with 0 only if it
  // finds the host.
  const qmtest::RunResult found = qmtest::Run({"ssh-keygen", "-F", hostPort, "-f", knownHosts.ToStdString()});
  EXPECT_EQ(found.exitCode, 0) << file;

  // Remembered: the next session asks nothing.
  auto again = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(again->StatusStart()); });
  EXPECT_EQ(recorder.RequestKinds().size(), 2u);
}

TEST_F(RemoteSession, FeaturesOfServersWithAndWithoutFeat) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap quirks = AccountFor(Kind::FTP, "quirks");
  quirks["Port"] = Servers().Get("QUIRKS_PORT");
  auto noFeat = MakeProtocol(quirks, &recorder);
  bool result = true;
  RunOnWorker([&] { result = noFeat->CheckFeaturesStart(); });
  EXPECT_FALSE(result);
  EXPECT_TRUE(noFeat->m_features.empty());
  // A missing FEAT reply makes the call return false, but the login itself succeeded, so the
  // session must stay open.
  EXPECT_TRUE(noFeat->HasSession());
  auto connects = recorder.EventsWithId(kor::NetIdConnect);
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_TRUE(connects[0].success);

  recorder.Clear();
  auto vsftpd = MakeProtocol(AccountFor(Kind::FTP, "features"), &recorder);
  RunOnWorker([&] { result = vsftpd->CheckFeaturesStart(); });
  EXPECT_TRUE(result);
  ASSERT_FALSE(vsftpd->m_features.empty());
  std::set<wxString> seen;
  for (const wxString& line : vsftpd->m_features) {
    EXPECT_FALSE(line.StartsWith("211")) << line;
    // insert() reports false in second when the line is already in the set, which exposes
    // duplicates.
    EXPECT_TRUE(seen.insert(line).second) << "double: " << line;
  }
  // Feature lines of a FEAT reply begin with a space and are stored with it, so the names looked
  // up here need it too.
  EXPECT_TRUE(seen.count(" PASV") || seen.count(" EPSV")) << recorder.LogText();

  // On an open session no FEAT is sent again.
  recorder.Clear();
  RunOnWorker([&] { vsftpd->CheckFeaturesStart(); });
  EXPECT_FALSE(recorder.LogText().Contains("FEAT"));
}

TEST_F(RemoteSession, ChangingASettingClosesTheSession) {
  REQUIRE_LOOPBACK_SERVERS();
  auto protocol = MakeProtocol(AccountFor(Kind::FTP, "setting"), &recorder);
  RunOnWorker([&] { EXPECT_TRUE(protocol->StatusStart()); });
  EXPECT_TRUE(protocol->HasSession());
  protocol->SetAccountSetting("Initial Directory", "/");
  EXPECT_FALSE(protocol->HasSession());
  RunOnWorker([&] { EXPECT_TRUE(protocol->StatusStart()); });
  // The log was not cleared, so two events mean one login before the setting changed and a new one
  // after it.
  EXPECT_EQ(recorder.EventsWithId(kor::NetIdConnect).size(), 2u);
}

}  // namespace
