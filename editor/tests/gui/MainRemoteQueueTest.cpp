// The transfer queue command and the network's log lines and account notices on the real main
// window and its own network manager.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <string>
#include <vector>

#include "AccountList.h"
#include "MainWindowHost.h"
#include "NetQueueControl.h"
#include "NetRecords.h"
#include "NetRemoteQueueDialog.h"
#include "QmTest.h"
#include "commandid.h"
#include "event.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmOutputNotebook.h"
#include "qmListBox.h"

namespace {

// Used to show that the queue has no separate window: the test expects null even after the command
// has run.
NetRemoteQueueDialog* QueueWindowOf(wxWindow* frame) {
  for (wxWindow* child : frame->GetChildren()) {
    if (auto* dialog = dynamic_cast<NetRemoteQueueDialog*>(child)) return dialog;
  }
  return nullptr;
}

// Records the handlers of the window whose work is not built in, and takes their events.
class PendingLog : public qmMainPendingHandlers {
 public:
  // Handler names in the order they were called. The tests expect this to stay empty, which shows
  // that the window did the work itself and did not pass it on.
  std::vector<std::string> calls;
  bool Handle(const char* handler, wxEvent&) override {
    calls.push_back(handler);
    return true;
  }
};

class MainRemoteQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
    frame->SetPendingHandlers(&pending);
  }
  // The configuration is a single shared object that outlives the test, so a log switch left on
  // would carry over into later ones. The pending handlers belong to the fixture and are detached
  // before the window closes.
  void TearDown() override {
    qmConfig::Instance()->showFTPLog = false;
    if (frame) frame->SetPendingHandlers(nullptr);
    qmtest::EndMainWindow(manager, frame);
  }
  // The record may be null; some tests send an event without one to check that the window copes.
  // Handling is synchronous, so the effects can be checked as soon as this returns.
  bool Send(wxEventType type, int id, wxClientData* record) {
    kor::korCommandEvent event(type, id);
    event.SetClientObject(record);
    return frame->GetEventHandler()->ProcessEvent(event);
  }
  // A missing page counts as zero lines, so a test can compare counts before and after even if
  // there is no output page yet.
  size_t OutputLines() {
    qmOutputPage* page = frame->GetOutputPage();
    return page ? page->GetCount() : 0;
  }

  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  PendingLog pending;
};

// The queue is the output window's third page: the command brings the pane up, hidden or
// auto-hidden in its edge bar, with that page selected; output still goes to page "1".
TEST_F(MainRemoteQueue, TheCommandShowsTheOutputWindowWithTheRemoteTransfersPage) {
  kor::AuiManager& aui = frame->GetAuiManager();
  qmOutputNotebook* notebook = frame->GetOutputNotebook();
  ASSERT_NE(notebook, nullptr);
  ASSERT_EQ(notebook->GetPageCount(), 3u);
  auto* queue = dynamic_cast<NetQueueControl*>(notebook->GetPage(2));
  ASSERT_NE(queue, nullptr) << "the page holds the network manager's transfer queue";
  EXPECT_EQ(notebook->GetPageText(2), "Remote Transfers");
  EXPECT_EQ(notebook->GetSelection(), 0) << "the queue page is not selected at start";
  for (const bool autoHidden : {false, true}) {
    SCOPED_TRACE(autoHidden ? "auto-hidden" : "hidden");
    // The first pass leaves the queue page selected. Without going back to page 0, the second pass
    // would find page 2 already selected and prove nothing about the command.
    notebook->SetSelection(0);
    // This is a reference to the manager's own record, so the changes below alter the real pane,
    // and they take effect with the Update call.
    wxAuiPaneInfo& pane = aui.GetPane(IDS_OUTPUT_WINDOW_ID);
    if (autoHidden) {
      // An auto-hidden pane counts as shown although its window is off the screen, so both
      // settings are needed to reach that state.
      pane.Show();
      pane.state |= kor::optionAutoHide;
    } else {
      pane.Hide();
    }
    aui.Update();
    qmtest::Settle(100);
    wxWindow* window = frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID);
    // Checks the starting state: if the window were already visible, the command would have
    // nothing to bring up.
    ASSERT_FALSE(window->IsShownOnScreen());
    wxCommandEvent command(wxEVT_MENU, ID_SHOW_REMOTE_QUEUE);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(100);
    EXPECT_TRUE(window->IsShownOnScreen());
    EXPECT_EQ(notebook->GetSelection(), 2);
    EXPECT_TRUE(queue->IsShownOnScreen());
    EXPECT_EQ(QueueWindowOf(frame), nullptr) << "no window of its own";
    const size_t before = notebook->GetCurrentOutputWindow()->GetCount();
    // Writing must add its line to page 0 without taking the selection away from the queue on page
    // 2.
    frame->WriteToOutput("after the queue");
    EXPECT_EQ(notebook->GetPage(0), notebook->GetCurrentOutputWindow());
    EXPECT_EQ(notebook->GetCurrentOutputWindow()->GetCount(), before + 1);
    EXPECT_EQ(notebook->GetSelection(), 2);
    // Takes the pane out of the edge bar again, so the auto-hide state does not outlast the pass.
    aui.GetPane(IDS_OUTPUT_WINDOW_ID).state &= ~kor::optionAutoHide;
    aui.Update();
  }
  EXPECT_TRUE(pending.calls.empty());
}

TEST_F(MainRemoteQueue, LogLinesReachTheOutputWindowOnlyWithShowFTPLogOn) {
  struct Case {
    bool on;
    const char* text;
    const char* shown;  // null: nothing written
  };
  // The line break at the end is dropped whether it is "\r\n" or "\n", and a text without one is
  // shown as it is. The first two cases send the same text, so the switch alone makes the
  // difference.
  const std::vector<Case> cases = {
      {false, "220 Welcome\r\n", nullptr},
      {true, "220 Welcome\r\n", "220 Welcome"},
      {true, "PASS ********\n", "PASS ********"},
      {true, "no break", "no break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    qmConfig::Instance()->showFTPLog = c.on;
    const size_t before = OutputLines();
    Send(korEVT_NET_LOGGING_EVENT, 12000, new kor::LoggingEventData(c.text, kor::NetLogText, wxString()));
    if (!c.shown) {
      EXPECT_EQ(OutputLines(), before);
      continue;
    }
    ASSERT_EQ(OutputLines(), before + 1);
    // Lines count from zero, so the old count is the index of the new line: with 4 lines before,
    // the new one is at index 4.
    EXPECT_EQ(frame->GetOutputPage()->GetString(before), c.shown);
  }
  // A logging event without its record writes nothing.
  const size_t before = OutputLines();
  Send(korEVT_NET_LOGGING_EVENT, 12000, nullptr);
  EXPECT_EQ(OutputLines(), before);
  EXPECT_TRUE(pending.calls.empty());
}

// Covers a notice with its record and one without. What is checked is that neither ends up with
// the pending handlers.
TEST_F(MainRemoteQueue, AccountNoticesAreTakenByTheWindowItself) {
  Send(korEVT_NET_ACCOUNT_EVENT, 11000, new kor::AccountEventData(kor::AccountEventData::AccountListChanged));
  Send(korEVT_NET_ACCOUNT_EVENT, 11000, nullptr);
  EXPECT_TRUE(pending.calls.empty());
}

}  // namespace

namespace {

// A transfer's event as the network manager hands it to its queue.
void FeedQueue(NetQueueControl* queue, int id, const wxString& operation, int command, bool success, double done = 0,
               double total = 0) {
  auto* data = new kor::NetEventData;
  // The operation id ties the events of one transfer to one row, and the test later finds the row
  // by it.
  data->operationId = operation;
  data->name = operation + ".txt";
  data->command = static_cast<kor::NetCommand>(command);
  data->success = success;
  data->bytesDone = done;
  data->bytesTotal = total;
  data->url = "ftp://example.invalid/" + operation + ".txt";
  if (!success) data->message = "550 No such file or directory.";
  kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
  event.SetClientObject(data);
  // Handled before this returns, with no run of the event loop in between. That is how a transfer
  // can begin and end before its row is drawn.
  queue->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

// Transfers that begin and end before their rows are first drawn (a refused download, a small
// file) show their whole status on the page, in the theme's font: none is cut off at the right
// edge, and a status that grew while the transfer ran shrinks again with its last text.
TEST_F(MainRemoteQueue, AnEndedRowShowsItsWholeStatus) {
  qmOutputNotebook* notebook = frame->GetOutputNotebook();
  ASSERT_NE(notebook, nullptr);
  auto* queue = dynamic_cast<NetQueueControl*>(notebook->GetPage(2));
  ASSERT_NE(queue, nullptr);
  wxCommandEvent command(wxEVT_MENU, ID_SHOW_REMOTE_QUEUE);
  command.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(200);
  // A static call, so it acts on state shared by all queue controls. Resetting it here and at the
  // end keeps this test and others from affecting each other.
  NetQueueControl::ResetProgressLimit();
  const struct {
    const char* operation;
    int command;
    bool success;
    bool progressFirst;
    const char* status;  // how the status begins
  } rows[] = {
      {"refused", kor::NetCmdFileDownload, false, false, "Download Failed"},
      {"broken", kor::NetCmdFileDownload, false, true, "Download Failed"},
      {"small", kor::NetCmdFileDownload, true, false, "Download Complete "},
      {"rejected", kor::NetCmdFileUpload, false, false, "Upload Failed"},
  };
  for (const auto& row : rows) {
    FeedQueue(queue, kor::NetIdTransferBegin, row.operation, row.command, true);
    // 10 of 100 bytes makes the status "Downloading 10%", a text wider than the "Download Failed"
    // that replaces it.
    if (row.progressFirst) FeedQueue(queue, kor::NetIdProgress, row.operation, row.command, true, 10, 100);
    FeedQueue(queue, kor::NetIdTransferEnd, row.operation, row.command, row.success);
  }
  // The loop above never lets the window settle, so the rows get their layout here, when each
  // transfer has already ended.
  qmtest::Settle(200);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.operation);
    NetQueueItem* item = queue->FindRow(row.operation);
    ASSERT_NE(item, nullptr);
    const wxString status = item->statusLabel->GetLabel();
    // Just the beginning is compared, because a status may go on after it, as the space at the end
    // of "Download Complete " allows for.
    EXPECT_TRUE(status.StartsWith(row.status)) << status;
    const wxSize text = item->statusLabel->GetTextExtent(status);
    const wxRect shown = item->statusLabel->GetRect();
    // Measured in the label's own font, so the check holds whatever font the theme sets. The label
    // has to be wider than its text, not just equal to it.
    EXPECT_GT(shown.GetWidth(), text.x) << "the status is cut off";
    EXPECT_GE(shown.GetHeight(), text.y);
    EXPECT_LE(shown.GetRight(), item->GetClientSize().x);
    // A label that fits its row could still be cut off if the row ran past the edge of the queue,
    // so both edges are checked.
    EXPECT_LE(item->GetRect().GetRight(), queue->GetClientSize().x);
    // Applies to the "broken" row alone: its label must end up narrower than the progress text it
    // showed before.
    if (row.progressFirst)
      EXPECT_LT(shown.GetWidth(), item->statusLabel->GetTextExtent("Downloading 10%").x) << "it kept its widest text";
  }
  // The ended rows, failed and complete alike, must all go.
  queue->ClearList();
  EXPECT_TRUE(queue->GetRows().empty());
  NetQueueControl::ResetProgressLimit();
}
