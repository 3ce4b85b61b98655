// The FTPS protocol.
#include "ftps.h"

namespace kor {

NetProtocolFTPS::NetProtocolFTPS(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : NetProtocolCurl(accountData, handler) {}

NetProtocolFTPS::~NetProtocolFTPS() = default;

wxString NetProtocolFTPS::BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) {
  return SessionURL(host, port, path, isDirectory);
}

}  // namespace kor
