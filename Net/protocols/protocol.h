// The root of the protocol classes: one object per remote account's worker thread carries out
// one operation at a time against the account's server and reports through events posted to
// one handler.
#pragma once

#include <atomic>
#include <map>

#include <wx/event.h>
#include <wx/string.h>

#include "Account.h"

namespace kor {

class NetProtocol {
 public:
  // Makes the account from the map; throws the C string "Account could not be created" when
  // no account can be made. `handler` may be null: events are then built but not posted.
  NetProtocol(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  virtual ~NetProtocol() = 0;
  NetProtocol(const NetProtocol&) = delete;
  NetProtocol& operator=(const NetProtocol&) = delete;

  virtual bool ConnectStart(const wxString& startPath) = 0;
  virtual bool CloseStart() = 0;
  virtual bool StatusStart() = 0;
  virtual wxString BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) = 0;
  virtual Account* GetAccount() { return m_account; }
  virtual bool DoConnectionSetup(bool force) = 0;

  // Closes the session, then sets every key of the map (keys it does not name stay).
  void SetAccountData(const std::map<wxString, wxString>& accountData);
  // Closes the session, then sets one key.
  void SetAccountSetting(const wxString& key, const wxString& value);

  // Set from another thread: asks the running operation to stop.
  void RequestAbort() { m_abortRequested = true; }

 protected:
  // Queues `event` on the handler (nothing without one).
  void PostEvent(wxEvent& event);

 public:
  // The identifiers of the running command, copied in by the worker thread before each one.
  bool m_aborted = false;
  Account* m_account = nullptr;
  wxEvtHandler* m_handler = nullptr;
  wxString m_ownerId;
  wxString m_operationId;
  wxString m_threadId;
  std::atomic<bool> m_abortRequested{false};
  wxString m_message;
};

}  // namespace kor
