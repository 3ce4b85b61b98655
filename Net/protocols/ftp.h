// The protocol of FTP accounts: plain FTP, or FTP with TLS when the account's protocol asks for it.
#pragma once

#include "protocol_curl.h"

namespace kor {

class NetProtocolFTP : public NetProtocolCurl {
 public:
  NetProtocolFTP(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  ~NetProtocolFTP() override;

  wxString BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) override;
};

}  // namespace kor
