// The SFTP protocol.
#include "sftp.h"

namespace kor {

// Passes both arguments on to the curl-based class; BuildURL then returns that base's SessionURL
// result unchanged, for files and directories alike.
NetProtocolSFTP::NetProtocolSFTP(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : NetProtocolCurl(accountData, handler) {}

NetProtocolSFTP::~NetProtocolSFTP() = default;

wxString NetProtocolSFTP::BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) {
  return SessionURL(host, port, path, isDirectory);
}

}  // namespace kor
