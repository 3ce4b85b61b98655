// The loopback servers of tests/servers as the session tests see them: their settings, accounts
// of every kind that log in to them, and running protocol calls on a worker thread.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "NetEventRecorder.h"
#include "QmTest.h"
#include "factory.h"
#include "protocol_curl.h"

namespace nettest {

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

inline const LoopbackServers& Servers() {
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

inline bool NetRequired() {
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
inline std::string KeyFingerprint(const std::string& publicKey, const std::string& hash) {
  const qmtest::RunResult result = qmtest::Run({"ssh-keygen", "-l", "-E", hash, "-f", publicKey});
  std::istringstream fields(result.out);
  std::string bits, fingerprint;
  fields >> bits >> fingerprint;
  return fingerprint;
}

inline std::string StripColonsAndPrefix(std::string md5) {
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

constexpr KindRow kKindRows[] = {
    {Kind::FTP, "FTP", false},
    {Kind::FTPSControl, "FTPS - Control Only", false},
    {Kind::FTPSControlData, "FTPS - Control + Data", true},
    {Kind::FTPSImplicit, "FTPS - Implicit", true},
    {Kind::SFTPPassword, "SFTP with password", false},
    {Kind::SFTPKey, "SFTP with key", false},
    {Kind::SFTPKeyPassphrase, "SFTP with key and pass phrase", false},
};

inline bool IsSftpKind(Kind kind) {
  return kind == Kind::SFTPPassword || kind == Kind::SFTPKey || kind == Kind::SFTPKeyPassphrase;
}

// An account of the kind, logging in as the test user with the saved password (SFTP pinned to
// the server's host key, so that the known-hosts file plays no part).
inline kor::AccountMap AccountFor(Kind kind, const std::string& id) {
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

inline std::unique_ptr<kor::NetProtocolCurl> MakeProtocol(const kor::AccountMap& data, wxEvtHandler* handler) {
  return std::unique_ptr<kor::NetProtocolCurl>(
      dynamic_cast<kor::NetProtocolCurl*>(kor::ProtocolFactory(data, handler)));
}

// Gives a path below the served folder (and everything below it) to the test user.
inline void GiveToTestUser(const std::string& path) { qmtest::Run({"chown", "-R", Servers().Get("USER") + ":", path}); }

// A fresh folder below the served one that the test user owns.
inline std::string ServedFolder(const std::string& name) {
  const std::string path = Servers().Get("SERVED") + "/" + name;
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  GiveToTestUser(path);
  return path;
}

// Runs `body` on a worker thread that may ask questions, while the main loop answers them.
inline void RunOnWorker(const std::function<void()>& body) {
  PromptingWorker worker(body);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  qmtest::RunLoopUntil([&] { return worker.finished.load(); }, std::chrono::seconds(90));
  worker.Wait();
}

}  // namespace nettest
