// The single-instance link: the first editor of a user listens on a Unix-domain socket; an editor
// started later hands each file of its command line over, one poke per file, and ends.
//
// The socket lives in a folder only this user can reach (the runtime folder, else a private
// folder of its own under the temporary folder). Both ends check that the other end runs as the
// same user: the sender before it connects (the socket file) and once connected (the server's
// credentials), the receiver on every request (the sender's credentials). A foreign peer is
// dropped and logged.
//
// Starts made at the same moment take turns (the start lock): each asks for the running editor
// while it holds the lock, and one that finds none becomes the server and keeps the lock until
// its event loop, which answers the later starts, runs. So only one of them ever listens, and a
// start never mistakes an editor that is still starting for a frozen one.
#pragma once
#include <wx/event.h>
#include <wx/sckipc.h>

#include <sys/types.h>

#include <memory>
#include <vector>

#include "ValueTextForms.h"

// Conversation constants.
extern const wchar_t* const qmIPC_TOPIC;     // "IPC_TOPIC"
extern const wchar_t* const qmIPC_FILEOPEN;  // the item of a file request
// Ids of the qmEVT_IPC events towards the application.
enum : int { qmIPC_FILE_REQUEST = 10000, qmIPC_CONNECTION_CLOSED = 10001 };

class qmIPCConnection : public wxTCPConnection {
 public:
  // `target` receives the qmEVT_IPC events (the application); null on the sending side.
  explicit qmIPCConnection(wxEvtHandler* target = nullptr);
  ~qmIPCConnection() override;

  bool OnPoke(const wxString& topic, const wxString& item, const void* data, size_t size,
              wxIPCFormat format) override;
  bool OnStartAdvise(const wxString& topic, const wxString& item) override;
  bool OnStopAdvise(const wxString& topic, const wxString& item) override;
  bool OnDisconnect() override;
  bool DoPoke(const wxString& item, const void* data, size_t size, wxIPCFormat format) override;

  using wxTCPConnection::OnAdvise;
  bool Advise(const wxString& item, const wchar_t* text, size_t size, wxIPCFormat format);
  virtual bool OnAdvise(const wxString& topic, const wxString& item, const wchar_t* text, size_t size,
                        wxIPCFormat format);

  // True when the process at the other end runs as this user (checked once, then remembered).
  bool PeerIsThisUser();
  const wxString& GetAdvisedItem() const { return advised_; }
  wxEvtHandler* GetTarget() const { return target_; }

 private:
  wxEvtHandler* target_;
  wxString advised_;
  int peerState_ = 0;  // 0 not checked, 1 this user, -1 another
};

// The start lock of a service: the lock file "<service>.lock" in the socket's private folder,
// locked by one process at a time. The system lets go of it when its process ends, however.
class qmIPCStartLock {
 public:
  // How long a start waits for the starts ahead of it (the editor still starting among them).
  static constexpr int kDefaultWaitMs = 30000;

  // Waits at most `waitMs` for the lock; Held() says whether it was had.
  qmIPCStartLock(const wxString& service, int waitMs = kDefaultWaitMs);
  ~qmIPCStartLock() { Release(); }
  qmIPCStartLock(const qmIPCStartLock&) = delete;
  qmIPCStartLock& operator=(const qmIPCStartLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

class qmIPCServer : public wxTCPServer {
 public:
  explicit qmIPCServer(wxEvtHandler* target);
  // An ending server removes its socket file only while the file is the one it made: a start
  // that took the place of this server (frozen, it did not answer) made a file of its own there.
  ~qmIPCServer() override;

  // Listens on the socket file `service` (made anew) and notes which file it made.
  bool Create(const wxString& service) override;

  // Keeps the start lock until the event loop first handles the pending events of `target` (or
  // of the application): from then on this server answers the starts waiting for the lock.
  void HoldStartLockUntilServing(std::unique_ptr<qmIPCStartLock> lock);
  bool HoldsStartLock() const { return startLock_ && startLock_->Held(); }

  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
  // Disconnects and deletes a connection this server accepted (one that reported its end).
  void CloseConnection(wxConnectionBase* connection);
  size_t ConnectionCount() const { return connections_.size(); }

 private:
  wxEvtHandler* target_;
  std::vector<qmIPCConnection*> connections_;
  std::shared_ptr<qmIPCStartLock> startLock_;
  // The device and inode of the socket file Create made.
  dev_t socketDevice_ = 0;
  ino_t socketInode_ = 0;
};

class qmIPCClient : public wxTCPClient {
 public:
  // How long a receiver may take to complete the handshake.
  static constexpr int kDefaultTimeoutMs = 5000;

  explicit qmIPCClient(int timeoutMs = kDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}
  // The toolkit's connection, given up when the receiver has not answered within the time-out:
  // the toolkit itself would wait ten minutes for a receiver that accepted and never answers.
  wxConnectionBase* MakeConnection(const wxString& host, const wxString& server, const wxString& topic) override;
  ~qmIPCClient() override;
  wxConnectionBase* OnMakeConnection() override;
  // The connection made last (owned until Release).
  qmIPCConnection* GetConnection() const { return connection_; }
  // Disconnects and deletes the connection.
  void Release();

 private:
  qmIPCConnection* connection_ = nullptr;
  int timeoutMs_;
};

// ---- the socket's place and the user checks ----

// "Folder is private": a directory (not a link) owned by `uid`, with no access for group or
// others. `why` (when given) gets the reason of a refusal.
bool qmIPCFolderIsPrivate(const wxString& folder, uid_t uid, wxString* why = nullptr);
// Nothing at `path`, or a socket owned by `uid`.
bool qmIPCSocketFileIsOurs(const wxString& path, uid_t uid, wxString* why = nullptr);
// The process at the other end of the connected Unix socket `fd` runs as `uid`.
bool qmIPCPeerIsUser(int fd, uid_t uid);

// The folder of the socket: the runtime folder when it is private, else the folder
// "Quillmark-<uid>" under the temporary folder, made 0700 when missing. Empty (after a log line)
// when neither is private.
wxString qmIPCSocketFolder();
// The service name: the socket folder, "/", the fixed name and the login name. Empty when there
// is no private folder.
wxString qmIPCServiceName();

// ---- start-up ----

// The start-up check of the single-instance link. True: this process goes on starting (as the
// server, stored in `server`, or without single-instance service); false: the editor listening
// on `service` took `files` (or there were none) and this process ends. A relative path is sent
// made absolute against this process's working folder. The check runs under the start lock; a
// new server holds it until the event loop runs (qmIPCServer::HoldStartLockUntilServing).
bool qmIPCInit(const wxString& service, const std::vector<qmFileOptions>& files, bool multipleInstances,
               wxEvtHandler* target, std::unique_ptr<qmIPCServer>& server);

// True once qmIPCInit handed this process's command line to a running editor.
bool qmIPCHandedOver();

// The open requests received from later editors. A request that arrives while there is no main
// window is kept, and queued in arrival order once one is given.
class qmIPCOpenRequests {
 public:
  // The window that opens the files (qmEVT_OPENFILE with `id`); null while there is none.
  void SetReceiver(wxEvtHandler* receiver, int id);
  // One received request: the text form of a file record.
  void Add(const wxString& text);
  size_t PendingCount() const { return pending_.size(); }

 private:
  void Queue(const qmFileOptions& options);
  wxEvtHandler* receiver_ = nullptr;
  int id_ = wxID_ANY;
  std::vector<qmFileOptions> pending_;
};
