// The main window's transfer queue command and its answers to the network's log lines and
// account notices.
#include "event.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmOutputNotebook.h"
#include "qmMainLayout.h"

void qmMain::OnShowRemoteQueue(wxCommandEvent& event) {
  (void)event;
  // The queue is the output window's page "Remote Transfers", after the two output pages.
  wxAuiPaneInfo& pane = aui_.GetPane(IDS_OUTPUT_WINDOW_ID);
  if (!pane.IsOk() || !pane.window) return;
  if (pane.HasFlag(kor::AuiPaneInfo::optionAutoHide)) aui_.ShowAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  if (!aui_.GetPane(IDS_OUTPUT_WINDOW_ID).IsShown()) ShowOutputWin(true);
  if (qmOutputNotebook* notebook = GetOutputNotebook(); notebook && notebook->GetPageCount() > 2)
    notebook->SetSelection(2);
  aui_.ShowAutoHidePane(IDS_OUTPUT_WINDOW_ID);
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
