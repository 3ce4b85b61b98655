// The file-operation protocol's shared events.
#include "protocol_file.h"

#include "event.h"

namespace kor {

NetProtocolFileBased::NetProtocolFileBased(const std::map<wxString, wxString>& accountData,
                                           wxEvtHandler* handler)
    : NetProtocol(accountData, handler) {}

NetProtocolFileBased::~NetProtocolFileBased() = default;

NetEventData* NetProtocolFileBased::NewEventData() const {
  auto* data = new NetEventData;
  data->accountId = m_account->GetAccountId();
  data->requesterId = m_ownerId;
  data->operationId = m_operationId;
  data->threadId = m_threadId;
  return data;
}

void NetProtocolFileBased::PostProtocolEvent(int id, NetEventData* data) {
  korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
  event.SetClientObject(data);
  PostEvent(event);
}

NetEventData* NetProtocolFileBased::NewTransferEventData() const {
  NetEventData* data = NewEventData();
  data->command = static_cast<NetCommand>(m_command);
  data->serverDir = m_remotePath;
  data->auxPath = m_localPath;
  data->name = m_itemName;
  data->url = m_url;
  data->aborted = m_aborted;
  return data;
}

void NetProtocolFileBased::PostProgressBeginEvent() {
  PostProtocolEvent(NetIdTransferBegin, NewTransferEventData());
}

void NetProtocolFileBased::PostProgressEndEvent(bool success) {
  NetEventData* data = NewTransferEventData();
  data->success = success;
  data->message = m_message;
  PostProtocolEvent(NetIdTransferEnd, data);
}

}  // namespace kor
