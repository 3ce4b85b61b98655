// The FTP protocol.
#include "ftp.h"

namespace kor {

NetProtocolFTP::NetProtocolFTP(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : NetProtocolCurl(accountData, handler) {}

NetProtocolFTP::~NetProtocolFTP() = default;

wxString NetProtocolFTP::BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) {
  return SessionURL(host, port, path, isDirectory);
}

}  // namespace kor
