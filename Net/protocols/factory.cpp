// The protocol object for an account.
#include "factory.h"

#include "ftp.h"
#include "ftps.h"
#include "sftp.h"

namespace kor {

NetProtocolFileBased* ProtocolFactory(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler) {
  const auto type = accountData.find("Account Type");
  switch (GetAccountType(type == accountData.end() ? wxString() : type->second)) {
    case AccountTypeFTP: return new NetProtocolFTP(accountData, handler);
    case AccountTypeFTPS: return new NetProtocolFTPS(accountData, handler);
    case AccountTypeSFTP: return new NetProtocolSFTP(accountData, handler);
    default: return nullptr;
  }
}

}  // namespace kor
