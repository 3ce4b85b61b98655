// The event types of the remote-file library and the records that two of them carry: one piece
// of a session log, and a worker's request for a password, pass phrase or host-key decision.
#pragma once

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

#include "ThreadEventData.h"
#include "korCommandEvent.h"

// A change of the account list or of an account (client object kor::AccountEventData).
wxDECLARE_EVENT(korEVT_NET_ACCOUNT_EVENT, kor::korCommandEvent);
// Operation responses and progress of the protocol objects (client object kor::NetEventData;
// ids 13000 to 13027).
wxDECLARE_EVENT(korEVT_NET_PROTOCOL_EVENT, kor::korCommandEvent);
// One piece of a session log (client object kor::LoggingEventData; ids 12000 to 12004).
wxDECLARE_EVENT(korEVT_NET_LOGGING_EVENT, kor::korCommandEvent);
// Defined for completeness; nothing posts it.
wxDECLARE_EVENT(korEVT_NET_CANCEL, kor::korCommandEvent);
// The remote tree control: an item is to be deleted or edited.
wxDECLARE_EVENT(korEVT_TREE, kor::korCommandEvent);
// A worker's request to the main thread (client data a ThreadEventData<kor::PasswordEventData>,
// id 15000).
wxDECLARE_EVENT(korEVT_NET_PASSWORD_EVENT, kor::korCommandEvent);
// A command from the remote tree control's own context-menu items.
wxDECLARE_EVENT(korEVT_NET_TREE_MENU_EVENT, kor::korCommandEvent);

namespace kor {

// Kinds of session-log pieces; each is also the id of the event that carries it.
enum NetLogKind {
  NetLogText = 12000,      // a reply line, libcurl's own text
  NetLogHeaderIn = 12001,  // incoming protocol text
  NetLogHeaderOut = 12002, // outgoing commands
  NetLogDataIn = 12003,    // incoming data (listings only)
  NetLogDataOut = 12004,   // outgoing data (listings only)
};

// The id of the password event.
constexpr int NetIdPasswordRequest = 15000;

// One piece of a session log. Secrets never reach it: login commands are masked.
class LoggingEventData : public wxClientData {
 public:
  LoggingEventData() = default;
  LoggingEventData(const wxString& text, int kind, const wxString& ownerId)
      : text(text), kind(kind), ownerId(ownerId) {}

  wxString text;  // line feeds included
  int kind = NetLogText;
  wxString ownerId;
};

// What a worker asks the main thread.
enum PasswordRequestKind {
  PasswordRequestPassword = 0,    // the account's password
  PasswordRequestPassphrase = 1,  // the pass phrase of a key or client certificate
  PasswordRequestHostKey = 2,     // whether to trust an SSH host key not seen before
};

// A worker's request. For passwords and pass phrases the answer is the text entered (empty when
// cancelled); for a host key the answer "yes" trusts the key, anything else refuses it.
struct PasswordEventData {
  wxString threadId;
  wxString operationId;
  wxString accountId;
  wxString ownerId;
  wxString answer;
  bool isPassphrase = false;
  int kind = PasswordRequestPassword;
  wxString question;  // host-key requests: the host and the key's SHA256 fingerprint
};

typedef ThreadEventData<PasswordEventData> PasswordRequest;

}  // namespace kor
