// The protocol of SFTP accounts.
#pragma once

#include "protocol_curl.h"

namespace kor {

// Adds no data to the curl-based protocol: besides constructor and destructor, only the URL
// building is overridden.
class NetProtocolSFTP : public NetProtocolCurl {
 public:
  NetProtocolSFTP(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  ~NetProtocolSFTP() override;

  wxString BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) override;
};

}  // namespace kor
