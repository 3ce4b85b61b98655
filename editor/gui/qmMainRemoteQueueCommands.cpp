// The main window's transfer queue command and its answers to the network's log lines and
// account notices.
#include "event.h"
#include "qmConfig.h"
#include "qmMain.h"

void qmMain::OnShowRemoteQueue(wxCommandEvent& event) {
  (void)event;
  if (remoteNetwork_) remoteNetwork_->ShowTransferQueue(this);
}

void qmMain::OnNetLogging(kor::korCommandEvent& event) {
  // The event owns its record and frees it with itself.
  auto* data = dynamic_cast<kor::LoggingEventData*>(event.GetClientObject());
  if (!data || !qmConfig::Instance()->showFTPLog) return;
  // The page makes its row of the text without the piece's closing line break.
  WriteToOutput(data->text);
}

void qmMain::OnNetAccountEvent(kor::korCommandEvent& event) {
  // Nothing to do: the account record goes with the event.
  (void)event;
}
