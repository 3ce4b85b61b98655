// The protocol object for an account.
#pragma once

#include <map>

#include <wx/event.h>
#include <wx/string.h>

#include "protocol_file.h"

namespace kor {

// A new protocol object for the account's type (FTP, FTPS or SFTP; a missing or unknown type
// is FTP), owned by the caller; null for account types without a protocol.
NetProtocolFileBased* ProtocolFactory(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);

}  // namespace kor
