// The protocol of FTPS accounts: TLS on the control connection or on both, explicit or implicit.
#pragma once

#include "protocol_curl.h"

namespace kor {

class NetProtocolFTPS : public NetProtocolCurl {
 public:
  NetProtocolFTPS(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  ~NetProtocolFTPS() override;

  wxString BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) override;
};

}  // namespace kor
