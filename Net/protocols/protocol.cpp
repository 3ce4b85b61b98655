// The root of the protocol classes.
#include "protocol.h"

namespace kor {

NetProtocol::NetProtocol(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : m_handler(handler) {
  m_account = AccountFactory(accountData);
  if (!m_account) throw "Account could not be created";
}

NetProtocol::~NetProtocol() { delete m_account; }

void NetProtocol::SetAccountData(const std::map<wxString, wxString>& accountData) {
  CloseStart();
  m_account->SetConfig(accountData);
}

void NetProtocol::SetAccountSetting(const wxString& key, const wxString& value) {
  CloseStart();
  m_account->SetConfigValue(key, value);
}

void NetProtocol::PostEvent(wxEvent& event) {
  if (m_handler) m_handler->AddPendingEvent(event);
}

}  // namespace kor
