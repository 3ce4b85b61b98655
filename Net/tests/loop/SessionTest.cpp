// Remote sessions against the loopback servers of tests/servers (vsftpd plain, explicit and
// implicit FTPS, sshd with SFTP, pyftpdlib with quirks): login per account kind, the password
// round trip, certificate and host-key checks, features, and no secret in any log.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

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
#include "QmTest.h"
#include "factory.h"
#include "protocol_curl.h"

namespace {

using nettest::NetEventRecorder;
using nettest::PromptingWorker;

// The servers' settings from the run folder, or why there are none.
struct LoopbackServers {
  std::map<std::string, std::string> values;
  std::string unavailable;

  std::string Get(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  }
  int Port(const std::string& key) const { return atoi(Get(key).c_str()); }
};

const LoopbackServers& Servers() {
  static const LoopbackServers servers = [] {
    LoopbackServers s;
#ifdef QM_NET_SERVERS_DIR
    const std::string dir = QM_NET_SERVERS_DIR;
#else
    const std::string dir;
#endif
    std::ifstream skip(dir + "/skip");
    if (skip) {
      std::getline(skip, s.unavailable);
      return s;
    }
    std::ifstream env(dir + "/servers.env");
    if (!env) {
      s.unavailable = "the loopback servers are not running (ctest starts them with the test net_servers_start)";
      return s;
    }
    std::string line;
    while (std::getline(env, line)) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) s.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return s;
  }();
  return servers;
}

bool NetRequired() {
  const char* required = getenv("QM_REQUIRE_NET");
  return required && std::string(required) == "1";
}

#define REQUIRE_LOOPBACK_SERVERS()                                                  \
  do {                                                                              \
    if (!Servers().unavailable.empty()) {                                           \
      if (NetRequired()) FAIL() << "QM_REQUIRE_NET=1: " << Servers().unavailable;   \
      GTEST_SKIP() << "remote-session test skipped: " << Servers().unavailable;    \
    }                                                                               \
  } while (0)

// The field of `ssh-keygen -l -E <hash>` for a public key: "MD5:aa:bb:..." or "SHA256:...".
std::string KeyFingerprint(const std::string& publicKey, const std::string& hash) {
  const qmtest::RunResult result = qmtest::Run({"ssh-keygen", "-l", "-E", hash, "-f", publicKey});
  std::istringstream fields(result.out);
  std::string bits, fingerprint;
  fields >> bits >> fingerprint;
  return fingerprint;
}

std::string StripColonsAndPrefix(std::string md5) {
  if (md5.rfind("MD5:", 0) == 0) md5 = md5.substr(4);
  std::string plain;
  for (char c : md5) {
    if (c != ':') plain += c;
  }
  return plain;
}

enum class Kind { FTP, FTPSControl, FTPSControlData, FTPSImplicit, SFTPPassword, SFTPKey, SFTPKeyPassphrase };

struct KindRow {
  Kind kind;
  const char* name;
  bool protectedData;  // "PROT P" in the session log
};

const KindRow kKindRows[] = {
    {Kind::FTP, "FTP", false},
    {Kind::FTPSControl, "FTPS - Control Only", false},
    {Kind::FTPSControlData, "FTPS - Control + Data", true},
    {Kind::FTPSImplicit, "FTPS - Implicit", true},
    {Kind::SFTPPassword, "SFTP with password", false},
    {Kind::SFTPKey, "SFTP with key", false},
    {Kind::SFTPKeyPassphrase, "SFTP with key and pass phrase", false},
};

bool IsSftpKind(Kind kind) {
  return kind == Kind::SFTPPassword || kind == Kind::SFTPKey || kind == Kind::SFTPKeyPassphrase;
}

// An account of the kind, logging in as the test user with the saved password (SFTP pinned to
// the server's host key, so that the known-hosts file plays no part).
kor::AccountMap AccountFor(Kind kind, const std::string& id) {
  const LoopbackServers& s = Servers();
  kor::AccountMap data;
  data["Account Id"] = id;
  data["Account Name"] = id;
  data["Server Address"] = "127.0.0.1";
  data["User Name"] = s.Get("USER");
  data["Password"] = s.Get("PASSWORD");
  data["Save Password"] = "true";
  switch (kind) {
    case Kind::FTP:
      data["Account Type"] = "AccountTypeFTP";
      data["Protocol"] = "FTP";
      data["Port"] = s.Get("FTP_PORT");
      break;
    case Kind::FTPSControl:
    case Kind::FTPSControlData:
      data["Account Type"] = "AccountTypeFTPS";
      data["Protocol"] = kind == Kind::FTPSControl ? "FTPS - Control Only" : "FTPS - Control + Data";
      data["Port"] = s.Get("FTPES_PORT");
      break;
    case Kind::FTPSImplicit:
      data["Account Type"] = "AccountTypeFTPS";
      data["Protocol"] = "FTPS - Implicit";
      data["Port"] = s.Get("FTPS_IMPLICIT_PORT");
      break;
    case Kind::SFTPPassword:
    case Kind::SFTPKey:
    case Kind::SFTPKeyPassphrase:
      data["Account Type"] = "AccountTypeSFTP";
      data["Protocol"] = "SFTP";
      data["Port"] = s.Get("SFTP_PORT");
      data["SFTP Server Fingerprint"] = KeyFingerprint(s.Get("HOST_KEY"), "sha256");
      if (kind != Kind::SFTPPassword) {
        const bool phrase = kind == Kind::SFTPKeyPassphrase;
        data["Password"] = "";
        data["SSH Authentication Type"] = "AuthenticationTypePublicKey";
        data["SSH Private Key Path"] = s.Get(phrase ? "CLIENT_KEY_PP" : "CLIENT_KEY");
        data["SSH Public Key Path"] = s.Get(phrase ? "CLIENT_KEY_PP_PUB" : "CLIENT_KEY_PUB");
        data["SSH Key Requires Passphrase"] = phrase ? "true" : "false";
      }
      break;
  }
  return data;
}

std::unique_ptr<kor::NetProtocolCurl> MakeProtocol(const kor::AccountMap& data, wxEvtHandler* handler) {
  return std::unique_ptr<kor::NetProtocolCurl>(
      dynamic_cast<kor::NetProtocolCurl*>(kor::ProtocolFactory(data, handler)));
}

// Runs `body` on a worker thread that may ask questions, while the main loop answers them.
void RunOnWorker(const std::function<void()>& body) {
  PromptingWorker worker(body);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  qmtest::RunLoopUntil([&] { return worker.finished.load(); }, std::chrono::seconds(90));
  worker.Wait();
}

class RemoteSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  void SetUp() override {
    kor::ClearFTPCachedPassword();
    kor::ClearFTPCachedKeyPhrase();
    if (Servers().unavailable.empty()) setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
  }

  // No password or pass phrase of any kind in any piece of the log.
  void TearDown() override {
    const wxString log = recorder.LogText();
    for (const std::string& secret : {Servers().Get("PASSWORD"), Servers().Get("PASSPHRASE"), std::string(kWrongSecret)}) {
      if (!secret.empty()) {
        EXPECT_FALSE(log.Contains(wxString::FromUTF8(secret))) << "a secret reached the session log";
      }
    }
    unsetenv("SSL_CERT_FILE");
  }

  static constexpr const char* kWrongSecret = "wrong-secret-7f3a";
  NetEventRecorder recorder;
};

TEST_F(RemoteSession, EveryAccountKindLogsInOnceAndReportsFailuresPlainly) {
  REQUIRE_LOOPBACK_SERVERS();
  for (const KindRow& row : kKindRows) {
    SCOPED_TRACE(row.name);
    recorder.Clear();
    kor::ClearFTPCachedKeyPhrase();
    kor::AccountMap data = AccountFor(row.kind, std::string("ok-") + row.name);
    auto protocol = MakeProtocol(data, &recorder);
    ASSERT_TRUE(protocol);
    if (row.kind == Kind::SFTPKeyPassphrase) recorder.SetAnswers({wxString::FromUTF8(Servers().Get("PASSPHRASE"))});
    bool first = false, second = false;
    size_t piecesAfterFirst = 0;
    RunOnWorker([&] {
      first = protocol->StatusStart();
      piecesAfterFirst = recorder.LogPieces().size();
      second = protocol->StatusStart();
    });
    EXPECT_TRUE(first) << recorder.LogText();
    EXPECT_TRUE(second);
    const auto connects = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_TRUE(connects[0].success);
    EXPECT_EQ(recorder.LogPieces().size(), piecesAfterFirst) << "the second call sent something";
    EXPECT_EQ(recorder.LogText().Contains("PROT P"), row.protectedData) << recorder.LogText();
    if (!IsSftpKind(row.kind)) {
      EXPECT_TRUE(recorder.LogText().Contains("PASS XXXXXXXX")) << recorder.LogText();
    }

    // Wrong credentials typed at the prompt: refused, and the typed answer leaves the cache.
    recorder.Clear();
    kor::AccountMap wrong = data;
    wrong["Account Id"] = std::string("wrong-") + row.name;
    if (row.kind == Kind::SFTPKey) {
      wrong["User Name"] = "nosuchuser";
    } else if (row.kind == Kind::SFTPKeyPassphrase) {
      recorder.SetAnswers({kWrongSecret});
    } else {
      wrong["Password"] = "";
      wrong["Save Password"] = "false";
      wrong["Cache Password"] = "true";
      recorder.SetAnswers({kWrongSecret});
    }
    auto refused = MakeProtocol(wrong, &recorder);
    bool refusedResult = true;
    RunOnWorker([&] { refusedResult = refused->StatusStart(); });
    EXPECT_FALSE(refusedResult);
    auto failures = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].success);
    EXPECT_EQ(failures[0].message, "Login failed. Please check login credentials.");
    EXPECT_FALSE(refused->HasSession());
    const std::wstring wrongId = wxString(wrong["Account Id"]).ToStdWstring();
    EXPECT_TRUE(kor::GetFTPCachedPassword(wrongId).empty());
    EXPECT_TRUE(kor::GetFTPCachedKeyPhrase(wrongId).empty());

    // A host that does not resolve.
    recorder.Clear();
    kor::AccountMap unknownHost = data;
    unknownHost["Server Address"] = "no.such.invalid";
    auto unreachable = MakeProtocol(unknownHost, &recorder);
    RunOnWorker([&] { EXPECT_FALSE(unreachable->StatusStart()); });
    failures = recorder.EventsWithId(kor::NetIdConnect);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "Unable to connect. Please check network connection.");
  }
}

TEST_F(RemoteSession, PasswordRoundTripAsksOnceCachesAndCancels) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = AccountFor(Kind::FTP, "round-trip");
  data["Password"] = "";
  data["Save Password"] = "false";
  data["Cache Password"] = "true";

  recorder.SetAnswers({wxString::FromUTF8(Servers().Get("PASSWORD"))});
  auto first = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(first->StatusStart()); });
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
  EXPECT_EQ(recorder.RequestKinds().size(), 2u);
  EXPECT_TRUE(recorder.EventsWithId(kor::NetIdConnect).empty());
  EXPECT_FALSE(cancelled->HasSession());
}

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
  ASSERT_EQ(recorder.queuedRequests.load(), 1);
  wxMilliSleep(200);
  EXPECT_FALSE(worker.finished.load());
  const auto stop = std::chrono::steady_clock::now();
  worker.stopRequested = true;
  worker.Wait();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
  EXPECT_FALSE(result);
  EXPECT_TRUE(recorder.EventsWithId(kor::NetIdConnect).empty());
  EXPECT_FALSE(protocol->HasSession());
  // The question still queued is answered late and harmlessly.
  recorder.SetAnswers({"late"});
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
}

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
      unsetenv("SSL_CERT_FILE");
    }
    kor::AccountMap data = AccountFor(Kind::FTPSControl, row.name);
    data["Port"] = Servers().Get(row.portKey);
    auto protocol = MakeProtocol(data, &recorder);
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
  const std::string otherMd5 = StripColonsAndPrefix(KeyFingerprint(Servers().Get("CLIENT_KEY_PUB"), "md5"));
  const std::string otherSha256 = KeyFingerprint(Servers().Get("CLIENT_KEY_PUB"), "sha256");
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

TEST_F(RemoteSession, UnknownHostKeyIsAskedAndRememberedOnlyWhenTrusted) {
  REQUIRE_LOOPBACK_SERVERS();
  const wxString knownHosts = kor::KnownHostsPath();
  if (wxFileExists(knownHosts)) wxRemoveFile(knownHosts);
  kor::AccountMap data = AccountFor(Kind::SFTPPassword, "unknown-host");
  data["SFTP Server Fingerprint"] = "";
  const std::string hostPort = "[127.0.0.1]:" + Servers().Get("SFTP_PORT");

  recorder.SetAnswers({"no"});
  auto refused = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_FALSE(refused->StatusStart()); });
  ASSERT_EQ(recorder.RequestKinds(), std::vector<int>{kor::PasswordRequestHostKey});
  EXPECT_TRUE(recorder.Questions()[0].Contains(wxString::FromUTF8(KeyFingerprint(Servers().Get("HOST_KEY"), "sha256"))))
      << recorder.Questions()[0];
  EXPECT_EQ(qmtest::ReadFile(knownHosts.ToStdString()), "");

  recorder.SetAnswers({"yes"});
  auto trusted = MakeProtocol(data, &recorder);
  RunOnWorker([&] { EXPECT_TRUE(trusted->StatusStart()) << recorder.LogText(); });
  EXPECT_EQ(recorder.RequestKinds().size(), 2u);
  const std::string file = qmtest::ReadFile(knownHosts.ToStdString());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1) << file;
  struct stat st {};
  ASSERT_EQ(stat(knownHosts.utf8_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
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
    EXPECT_TRUE(seen.insert(line).second) << "double: " << line;
  }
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
  EXPECT_EQ(recorder.EventsWithId(kor::NetIdConnect).size(), 2u);
}

}  // namespace
