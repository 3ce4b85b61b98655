// The single-instance link (qmIPC.h).
#include "qmIPC.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "Folders.h"
#include "SimpleLogger.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmRemoteFileText.h"

#define QM_IPC_LOG SimpleLogger(__FILE__, __LINE__, true)

const wchar_t* const qmIPC_TOPIC = L"IPC_TOPIC";
const wchar_t* const qmIPC_FILEOPEN = L"FILEOPEN";

namespace {

constexpr const char* kIPCServiceStem = "4FB1C19C-1DC6-4550-8535-61B38FE55A24-QMX-";

// The text as UTF-32 code units in the machine's byte order, no terminating zero.
std::vector<uint32_t> IPCEncodeText(const wxString& text) {
  std::vector<uint32_t> units;
  units.reserve(text.length());
  for (wxUniChar c : text) units.push_back(static_cast<uint32_t>(c.GetValue()));
  return units;
}

// The text of `size` bytes of UTF-32 code units; a trailing part unit and code units that are no
// character are left out.
wxString IPCDecodeText(const void* data, size_t size) {
  wxString text;
  if (!data) return text;
  const size_t count = size / 4;
  text.reserve(count);
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < count; ++i) {
    uint32_t unit;
    std::memcpy(&unit, bytes + i * 4, 4);
    if (unit == 0 || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) continue;
    text += wxUniChar(unit);
  }
  return text;
}

int IPCSocketFd(wxSocketBase* sock) {
  if (!sock || !sock->IsOk()) return -1;
  return static_cast<int>(sock->GetSocket());
}

}  // namespace

// ---- the connection ----

qmIPCConnection::qmIPCConnection(wxEvtHandler* target) : target_(target) {}

qmIPCConnection::~qmIPCConnection() = default;

bool qmIPCConnection::PeerIsThisUser() {
  if (peerState_ == 0) {
    const int fd = IPCSocketFd(m_sock);
    if (fd < 0) return false;  // not connected yet: nothing to judge, nothing remembered
    peerState_ = qmIPCPeerIsUser(fd, getuid()) ? 1 : -1;
    if (peerState_ < 0) QM_IPC_LOG("Single-instance link: a process of another user was refused.");
  }
  return peerState_ > 0;
}

bool qmIPCConnection::OnPoke(const wxString&, const wxString& item, const void* data, size_t size, wxIPCFormat) {
  if (!target_ || item != qmIPC_FILEOPEN) return false;
  if (!PeerIsThisUser()) return false;
  wxCommandEvent event(qmEVT_IPC, qmIPC_FILE_REQUEST);
  event.SetString(IPCDecodeText(data, size));
  event.SetEventObject(this);
  target_->ProcessEvent(event);
  return true;
}

bool qmIPCConnection::OnStartAdvise(const wxString&, const wxString& item) {
  if (target_ && !PeerIsThisUser()) return false;
  advised_ = item;
  return true;
}

bool qmIPCConnection::OnStopAdvise(const wxString&, const wxString&) {
  if (target_ && !PeerIsThisUser()) return false;
  advised_.clear();
  return true;
}

bool qmIPCConnection::OnDisconnect() {
  // The application deletes this connection while it handles the event: nothing of it is
  // touched afterwards.
  if (wxEvtHandler* target = target_) {
    wxCommandEvent event(qmEVT_IPC, qmIPC_CONNECTION_CLOSED);
    event.SetEventObject(this);
    target->ProcessEvent(event);
  }
  return true;
}

bool qmIPCConnection::DoPoke(const wxString& item, const void* data, size_t size, wxIPCFormat format) {
  return wxTCPConnection::DoPoke(item, data, size, format);
}

bool qmIPCConnection::Advise(const wxString& item, const wchar_t* text, size_t size, wxIPCFormat format) {
  return DoAdvise(item, text, size, format);
}

bool qmIPCConnection::OnAdvise(const wxString&, const wxString&, const wchar_t*, size_t, wxIPCFormat) {
  return true;
}

// ---- the start lock ----

qmIPCStartLock::qmIPCStartLock(const wxString& service, int waitMs) {
  // The file lives in the socket's folder, which only this user can reach.
  const wxString path = service + ".lock";
  const int fd = ::open(path.utf8_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    QM_IPC_LOG(L"Single-instance start lock %s cannot be opened (%s): this start does not wait its turn.", path,
               strerror(errno));
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 20)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      QM_IPC_LOG(L"Single-instance start lock %s cannot be locked (%s): this start does not wait its turn.", path,
                 strerror(errno));
      break;
    }
    if (std::chrono::steady_clock::now() >= end) {
      QM_IPC_LOG(L"Single-instance start lock %s still held after %d ms: this start goes on without its turn.", path,
                 waitMs);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  ::close(fd);
}

void qmIPCStartLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
}

// ---- the server ----

qmIPCServer::qmIPCServer(wxEvtHandler* target) : target_(target) {}

void qmIPCServer::HoldStartLockUntilServing(std::unique_ptr<qmIPCStartLock> lock) {
  startLock_ = std::move(lock);
  if (!startLock_) return;
  wxEvtHandler* handler = target_ ? target_ : wxTheApp;
  if (!handler) {
    startLock_->Release();
    return;
  }
  // Pending events are handled by the loop that also answers the connections (or by a modal
  // dialog's, which answers them too). A server ended before lets go of the lock itself.
  std::weak_ptr<qmIPCStartLock> held = startLock_;
  handler->CallAfter([held] {
    if (std::shared_ptr<qmIPCStartLock> lock = held.lock()) lock->Release();
  });
}

bool qmIPCServer::Create(const wxString& service) {
  socketDevice_ = 0;
  socketInode_ = 0;
  if (!wxTCPServer::Create(service)) return false;
  struct stat st;
  if (::lstat(service.utf8_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
    socketDevice_ = st.st_dev;
    socketInode_ = st.st_ino;
  }
  return true;
}

qmIPCServer::~qmIPCServer() {
  for (qmIPCConnection* connection : connections_) {
    connection->Disconnect();
    delete connection;
  }
  connections_.clear();
  // The toolkit's server removes the file by its name when it goes. While this server's socket
  // is bound, its file's inode cannot be given to another file: another inode there is the
  // socket of the editor that took this one's place, and stays.
  if (!m_filename.empty()) {
    struct stat st;
    const bool ours = socketInode_ != 0 && ::lstat(m_filename.utf8_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
                      st.st_dev == socketDevice_ && st.st_ino == socketInode_;
    if (!ours) m_filename.clear();
  }
}

wxConnectionBase* qmIPCServer::OnAcceptConnection(const wxString& topic) {
  if (topic != qmIPC_TOPIC) return nullptr;
  auto* connection = new qmIPCConnection(target_);
  connections_.push_back(connection);
  return connection;
}

void qmIPCServer::CloseConnection(wxConnectionBase* connection) {
  auto it = std::find(connections_.begin(), connections_.end(), connection);
  if (it == connections_.end()) return;
  qmIPCConnection* own = *it;
  connections_.erase(it);
  own->Disconnect();
  delete own;
}

// ---- the client ----

qmIPCClient::~qmIPCClient() { Release(); }

wxConnectionBase* qmIPCClient::OnMakeConnection() {
  Release();
  connection_ = new qmIPCConnection(nullptr);
  return connection_;
}

void qmIPCClient::Release() {
  if (!connection_) return;
  connection_->Disconnect();
  delete connection_;
  connection_ = nullptr;
}

// ---- the bounded handshake ----

namespace {

// Whether `fd` is a Unix socket connected to the socket file `path`.
bool IPCSocketConnectedTo(int fd, const std::string& path) {
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return false;
  const size_t pathBytes = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  return strnlen(peer.sun_path, pathBytes) == path.size() && path.compare(0, path.size(), peer.sun_path, path.size()) == 0;
}

// Shuts down every socket of this process connected to `path`: a blocked wait on one of them
// ends as for a lost connection. Only the sender's own connection can be one: the process that
// listens there is another.
void IPCShutDownConnectionsTo(const std::string& path) {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return;
  const int own = dirfd(fds);
  while (dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end || fd == own) continue;
    if (IPCSocketConnectedTo(static_cast<int>(fd), path)) shutdown(static_cast<int>(fd), SHUT_RDWR);
  }
  closedir(fds);
}

// Watches a handshake from its start to its end: past the time-out it shuts the connection down.
class IPCHandshakeWatch {
 public:
  IPCHandshakeWatch(const std::string& path, int timeoutMs)
      : thread_([this, path, timeoutMs] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; })) return;
          expired_ = true;
          IPCShutDownConnectionsTo(path);
        }) {}
  ~IPCHandshakeWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  bool Expired() const { return expired_; }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> expired_{false};
  std::thread thread_;  // last: started once the rest is made
};

}  // namespace

wxConnectionBase* qmIPCClient::MakeConnection(const wxString& host, const wxString& server, const wxString& topic) {
  wxConnectionBase* made = nullptr;
  bool expired = false;
  {
    IPCHandshakeWatch watch(std::string(server.utf8_str()), timeoutMs_);
    made = wxTCPClient::MakeConnection(host, server, topic);
    expired = watch.Expired();
  }
  if (expired) {
    QM_IPC_LOG(L"Single-instance socket %s: no answer within %d ms, this editor takes its place.", server, timeoutMs_);
    if (made && made == connection_)
      Release();
    else
      delete made;
    return nullptr;
  }
  return made;
}

// ---- the socket's place and the user checks ----

bool qmIPCFolderIsPrivate(const wxString& folder, uid_t uid, wxString* why) {
  struct stat st;
  wxString reason;
  if (folder.empty())
    reason = "no folder";
  else if (::lstat(folder.utf8_str(), &st) != 0)
    reason = wxString::Format("cannot be read (%s)", strerror(errno));
  else if (!S_ISDIR(st.st_mode))
    reason = "is not a folder";
  else if (st.st_uid != uid)
    reason = "belongs to another user";
  else if ((st.st_mode & 077) != 0)
    reason = "is open to other users";
  if (why) *why = reason;
  return reason.empty();
}

bool qmIPCSocketFileIsOurs(const wxString& path, uid_t uid, wxString* why) {
  struct stat st;
  wxString reason;
  if (::lstat(path.utf8_str(), &st) != 0) {
    if (errno != ENOENT) reason = wxString::Format("cannot be read (%s)", strerror(errno));
  } else if (!S_ISSOCK(st.st_mode)) {
    reason = "is not a socket";
  } else if (st.st_uid != uid) {
    reason = "belongs to another user";
  }
  if (why) *why = reason;
  return reason.empty();
}

bool qmIPCPeerIsUser(int fd, uid_t uid) {
  if (fd < 0) return false;
  struct ucred cred;
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
  return cred.uid == uid;
}

wxString qmIPCSocketFolder() {
  const uid_t uid = getuid();
  wxString why;
  const wxString runtime = platform::RuntimeDir();
  if (!runtime.empty() && qmIPCFolderIsPrivate(runtime, uid, &why)) return runtime;
  const wxString own = wxStandardPaths::Get().GetTempDir() + wxString::Format("/Quillmark-%u", unsigned(uid));
  if (::mkdir(own.utf8_str(), 0700) != 0 && errno != EEXIST) {
    QM_IPC_LOG(L"Single-instance folder %s could not be made: %s", own, strerror(errno));
    return wxString();
  }
  if (qmIPCFolderIsPrivate(own, uid, &why)) return own;
  QM_IPC_LOG(L"Single-instance folder %s %s: the editor runs without the single-instance link.", own, why);
  return wxString();
}

wxString qmIPCServiceName() {
  const wxString folder = qmIPCSocketFolder();
  if (folder.empty()) return wxString();
  const wxString name = folder + "/" + kIPCServiceStem + wxGetUserId();
  // A socket address holds a path of at most this many bytes.
  if (strlen(name.utf8_str()) >= sizeof(sockaddr_un::sun_path)) {
    QM_IPC_LOG(L"Single-instance socket path is too long: %s", name);
    return wxString();
  }
  return name;
}

// ---- start-up ----

namespace {
bool ipcHandedOver = false;
}  // namespace

bool qmIPCHandedOver() { return ipcHandedOver; }

bool qmIPCInit(const wxString& service, const std::vector<qmFileOptions>& files, bool multipleInstances,
               wxEvtHandler* target, std::unique_ptr<qmIPCServer>& server) {
  if (multipleInstances || service.empty()) return true;
  // Starts made at the same moment take turns from here on: each either hands its files to the
  // editor it finds or, finding none, becomes that editor before the next one looks.
  auto lock = std::make_unique<qmIPCStartLock>(service);
  wxString why;
  if (!qmIPCSocketFileIsOurs(service, getuid(), &why)) {
    QM_IPC_LOG(L"Single-instance socket %s %s: refused, this editor takes its place.", service, why);
  } else {
    qmIPCClient client;
    wxConnectionBase* made = client.MakeConnection("localhost", service, qmIPC_TOPIC);
    qmIPCConnection* connection = client.GetConnection();
    if (made && made != connection) delete made;
    if (made != connection) connection = nullptr;
    if (connection && !connection->PeerIsThisUser()) {
      QM_IPC_LOG(L"Single-instance socket %s is served by another user: refused.", service);
      client.Release();
      connection = nullptr;
    }
    if (connection) {
      for (qmFileOptions file : files) {
        // The running editor has a working folder of its own; a remote file's name ("account|/path",
        // an address) names no file in either folder and goes as it stands.
        wxFileName name(file.path);
        if (!file.path.empty() && !name.IsAbsolute() && !file.path.Contains("://") && !qmNamesRemoteFile(file.path)) {
          name.MakeAbsolute();
          file.path = name.GetFullPath();
        }
        wxString text;
        ToString(file, text, wxString(), wxString());
        const std::vector<uint32_t> units = IPCEncodeText(text);
        connection->Poke(qmIPC_FILEOPEN, units.data(), units.size() * 4, wxIPC_PRIVATE);
        // The receiver answers both: once they return it has handled the poke.
        connection->StartAdvise(qmIPC_FILEOPEN);
        connection->StopAdvise(qmIPC_FILEOPEN);
      }
      client.Release();
      ipcHandedOver = true;
      return false;
    }
  }
  server.reset(new qmIPCServer(target));
  if (!server->Create(service))
    QM_IPC_LOG(L"Single-instance socket %s: cannot listen.", service);
  else if (lock->Held())
    server->HoldStartLockUntilServing(std::move(lock));
  return true;
}

// ---- open requests ----

void qmIPCOpenRequests::SetReceiver(wxEvtHandler* receiver, int id) {
  receiver_ = receiver;
  id_ = id;
  if (!receiver_) return;
  std::vector<qmFileOptions> kept;
  kept.swap(pending_);
  for (const qmFileOptions& options : kept) Queue(options);
}

void qmIPCOpenRequests::Add(const wxString& text) {
  qmFileOptions options;
  FromString(options, text, wxString(), wxString());
  if (options.path.empty()) return;
  if (receiver_)
    Queue(options);
  else
    pending_.push_back(options);
}

void qmIPCOpenRequests::Queue(const qmFileOptions& options) {
  auto* record = new OPENFILE_EVENT;
  record->path = options.path;
  record->line = options.line;
  record->column = static_cast<int32_t>(options.column);
  qmQueueRecordEvent(receiver_, qmEVT_OPENFILE, id_, record);
}
