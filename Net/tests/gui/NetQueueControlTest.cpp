// The transfer queue on a real window, fed through the network manager as the worker threads
// feed it: the rows of a batch with their states and progress, the update limit, the ended
// rows, clearing, cancelling through the worker thread, and the "Uploads/Downloads" window.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "../NetManagerFakes.h"
#include "../ThreadTable.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "NetQueueControl.h"
#include "NetRemoteQueueDialog.h"
#include "QmTest.h"
#include "ThemedControlsObjectFactory.h"
#include "ThemeColorsWx.h"
#include "korNetQueueControl.h"
#include "korRegisteredThread.h"

namespace {

using nettest::LiveProtocols;
using nettest::ScriptedProtocol;
using nettest::TrackedProtocol;

// Counts the close notices the queue window posts to its parent.
class QueueParent : public wxFrame {
 public:
  QueueParent() : wxFrame(nullptr, wxID_ANY, "queue parent") {
    Bind(korEVT_DIALOG, [this](wxCommandEvent& event) { notices.push_back(event.GetId()); });
  }
  std::vector<int> notices;
};

// Scripted protocols still alive: each leaves the set when its thread deletes it.
bool Pump(const std::function<bool()>& done) { return qmtest::RunLoopUntil(done, std::chrono::seconds(10)); }
void Settle() { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50)); }

class TransferQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::StartFirstToolkitThread();
    parent = new QueueParent;
    kor::NET_MANAGER_PARAMS params;
    params.parentWindow = parent;
    params.accountStoreDescriptor = "memory";
    // As the editor makes it: the queue window does not open by itself.
    params.noAutomaticQueueWindow = true;
    manager = std::make_unique<kor::NetManager>(params, nullptr);
    windows = kor::NetManagerGuiWindows::Install(*manager);
    kor::AccountMap account;
    account["Account Id"] = "one";
    account["Account Name"] = "one";
    account["Account Type"] = "AccountTypeFTP";
    account["Server Address"] = "example.invalid";
    account["Connection Limit"] = "1";
    store->accounts["one"] = account;
    auto state = store;
    manager->SetStoreMaker([state](const wxString&) { return new nettest::MemoryStore(state); });
    manager->SetThreadMaker([this](const kor::AccountMap& data, wxEvtHandler* handler) -> kor::NetThread* {
      auto* protocol = new TrackedProtocol(data, live);
      auto* thread = new kor::NetThreadFileBased(data, handler, protocol);
      protocols[thread->GetUUID()] = protocol;
      return thread;
    });
    ASSERT_TRUE(manager->StartUp());
    NetQueueControl::SetProgressClock([this] { return now; });
    NetQueueControl::ResetProgressLimit();
  }
  void TearDown() override {
    live->ReleaseAll();
    manager->ShutDown();
    EXPECT_TRUE(Pump([&] { return manager->IsShutdownComplete(); }));
    manager.reset();
    parent->Destroy();
    Settle();
    NetQueueControl::SetProgressClock(nullptr);
    NetQueueControl::ResetProgressLimit();
  }

  // The queue as the editor's first request makes it.
  NetQueueControl* Queue() { return manager->GetNetQueueControl(parent); }

  // An event of a transfer the manager runs for itself, through the manager as a worker posts
  // it; the manager's copy for the queue is then handled.
  void Feed(int id, const wxString& operation, int command, double done = 0, double total = 0, bool success = true,
            const wxString& text = wxString()) {
    auto* data = new kor::NetEventData;
    data->requesterId = manager->GetManagerId();
    data->accountId = "one";
    data->operationId = operation;
    data->threadId = "thread of " + operation;
    data->command = static_cast<kor::NetCommand>(command);
    data->name = operation + ".txt";
    data->url = url.empty() ? "ftp://example.invalid/" + operation + ".txt" : url;
    data->bytesDone = done;
    data->bytesTotal = total;
    data->success = success;
    data->message = text;
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    event.SetClientObject(data);
    manager->ProcessEvent(event);
    wxTheApp->ProcessPendingEvents();
  }
  void Begin(const wxString& operation, int command) { Feed(kor::NetIdTransferBegin, operation, command); }
  void Progress(const wxString& operation, int command, double done, double total, bool success = true) {
    Feed(kor::NetIdProgress, operation, command, done, total, success);
  }
  void End(const wxString& operation, int command, bool success, const wxString& message = wxString()) {
    Feed(kor::NetIdTransferEnd, operation, command, 0, 0, success, message);
  }

  static wxString Status(NetQueueItem* row) { return row->statusLabel->GetLabel(); }
  static wxString Line(NetQueueItem* row) { return row->progressLabel->GetLabel(); }
  // The operation ids of the rows from the top down.
  std::vector<wxString> Order() {
    std::vector<wxString> order;
    for (wxSizerItem* item : Queue()->GetSizer()->GetChildren()) {
      if (auto* row = dynamic_cast<NetQueueItem*>(item->GetWindow())) order.push_back(row->operationId);
    }
    return order;
  }
  void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  QueueParent* parent = nullptr;
  std::shared_ptr<nettest::MemoryStoreState> store = std::make_shared<nettest::MemoryStoreState>();
  std::shared_ptr<LiveProtocols> live = std::make_shared<LiveProtocols>();
  std::map<wxString, ScriptedProtocol*> protocols;
  std::unique_ptr<kor::NetManager> manager;
  kor::NetManagerGuiWindows* windows = nullptr;
  int64_t now = 1000000;
  // The address the fed events carry; empty: one made of the operation id.
  wxString url;
};

TEST(TransferQueueSizes, AtMost1023BytesCountsBytesAboveOneDecimalOf1024BasedUnits) {
  struct Case {
    uint64_t size;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "0 bytes"},         {1, "1 bytes"},          {1023, "1023 bytes"},
      {1024, "1.0 KB"},       {1536, "1.5 KB"},        {1048576, "1.0 MB"},
      {5368709120ULL, "5.0 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(NetQueueControl::SizeText(c.size), c.text) << c.size;
}

// A fast transfer: all its progress came within the second another row's update took, so none
// of it was drawn; it still ends showing its size, announced or, without one, moved.
TEST_F(TransferQueue, ATransferWhoseProgressWasNotDrawnEndsWithItsSize) {
  NetQueueControl* queue = Queue();
  ASSERT_NE(queue, nullptr);
  Begin("slow", kor::NetCmdFileDownload);
  Begin("fast", kor::NetCmdFileDownload);
  Begin("unsized", kor::NetCmdFileUpload);
  Progress("slow", kor::NetCmdFileDownload, 1, 10);
  Progress("fast", kor::NetCmdFileDownload, 157286400, 314572800);
  Progress("fast", kor::NetCmdFileDownload, 314572800, 314572800);
  Progress("unsized", kor::NetCmdFileUpload, 2048, 0);
  NetQueueItem* fast = queue->FindRow("fast");
  NetQueueItem* unsized = queue->FindRow("unsized");
  ASSERT_TRUE(fast && unsized);
  EXPECT_EQ(Line(fast), "Waiting on server...") << "the drawing keeps to the update limit";
  End("fast", kor::NetCmdFileDownload, true);
  End("unsized", kor::NetCmdFileUpload, true);
  EXPECT_EQ(Line(fast), "300.0 MB - ftp://example.invalid/fast.txt");
  EXPECT_EQ(Line(unsized), "2.0 KB - ftp://example.invalid/unsized.txt");
}

// An ended row names the file's address as the user reads it; escapes that make no text or stand
// for control characters stay as the address came.
TEST_F(TransferQueue, AnEndedRowShowsItsAddressReadable) {
  NetQueueControl* queue = Queue();
  ASSERT_NE(queue, nullptr);
  const struct {
    const char* wire;
    const char* shown;
  } rows[] = {
      {"ftp://example.invalid/pub/notes%202%20%2350%25.txt", "ftp://example.invalid/pub/notes 2 #50%.txt"},
      {"sftp://example.invalid:22/home/u/%C3%A9t%C3%A9%3F.txt",
       "sftp://example.invalid:22/home/u/\xC3\xA9t\xC3\xA9?.txt"},
      {"ftp://example.invalid/bad%FF.txt", "ftp://example.invalid/bad%FF.txt"},
      {"ftp://example.invalid/two%0Alines%00.txt", "ftp://example.invalid/two%0Alines%00.txt"},
      {"ftp://example.invalid/plain.txt", "ftp://example.invalid/plain.txt"},
  };
  int number = 0;
  for (const auto& row : rows) {
    const wxString operation = wxString::Format("readable%d", number++);
    url = wxString::FromUTF8(row.wire);
    Begin(operation, kor::NetCmdFileDownload);
    End(operation, kor::NetCmdFileDownload, true);
    NetQueueItem* item = queue->FindRow(operation);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Line(item), "0 bytes - " + wxString::FromUTF8(row.shown)) << row.wire;
  }
}

TEST_F(TransferQueue, TheRowsOfABatchGoFromQueuedThroughProgressToTheirEnds) {
  NetQueueControl* queue = Queue();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(windows->TransferQueueControl(), queue);
  Begin("get", kor::NetCmdFileDownload);
  Begin("put", kor::NetCmdFileUpload);
  Begin("sum", kor::NetCmdFileRemoteCRC);
  ASSERT_EQ(queue->GetRows().size(), 3u);
  // New rows go to the top.
  EXPECT_EQ(Order(), (std::vector<wxString>{"sum", "put", "get"}));
  NetQueueItem* get = queue->FindRow("get");
  NetQueueItem* put = queue->FindRow("put");
  NetQueueItem* sum = queue->FindRow("sum");
  ASSERT_TRUE(get && put && sum);
  EXPECT_EQ(get->fileLabel->GetLabel(), "get.txt");
  EXPECT_EQ(get->accountId, "one");
  EXPECT_EQ(get->requesterId, manager->GetManagerId());
  EXPECT_EQ(get->threadId, "thread of get");
  for (NetQueueItem* row : {get, put, sum}) {
    EXPECT_EQ(Status(row), "Queued");
    EXPECT_EQ(Line(row), "Waiting on server...");
    EXPECT_EQ(row->progressGauge->GetValue(), 0);
    EXPECT_TRUE(row->cancelButton->IsEnabled());
    EXPECT_FALSE(row->finished);
  }

  // One progress update per second for the whole program: the second row waits.
  Progress("get", kor::NetCmdFileDownload, 512, 2048);
  Progress("put", kor::NetCmdFileUpload, 100, 200);
  EXPECT_EQ(Status(get), "Downloading 25%");
  EXPECT_EQ(Line(get), "512 bytes / 2.0 KB");
  EXPECT_EQ(get->progressGauge->GetValue(), 25);
  EXPECT_EQ(Status(put), "Queued");
  EXPECT_EQ(Line(put), "Waiting on server...");
  now += 1000;
  Progress("put", kor::NetCmdFileUpload, 1024, 1024);
  EXPECT_EQ(Status(put), "Uploading 100%");
  EXPECT_EQ(Line(put), "1.0 KB / 1.0 KB");
  // Neither a download nor an upload: the status stays, the line and gauge move.
  now += 1000;
  Progress("sum", kor::NetCmdFileRemoteCRC, 3, 4);
  EXPECT_EQ(Status(sum), "Queued");
  EXPECT_EQ(Line(sum), "3 bytes / 4 bytes");
  EXPECT_EQ(sum->progressGauge->GetValue(), 75);
  // More than the announced total (an ASCII transfer that converted line ends): the gauge
  // stays at its end.
  now += 1000;
  Progress("sum", kor::NetCmdFileRemoteCRC, 5, 4);
  EXPECT_EQ(Line(sum), "5 bytes / 4 bytes");
  EXPECT_EQ(sum->progressGauge->GetValue(), 100);
  now += 1000;
  Progress("sum", kor::NetCmdFileRemoteCRC, 3, 4);
  // A second begin leaves a transferring row alone.
  Begin("get", kor::NetCmdFileDownload);
  EXPECT_EQ(Status(get), "Downloading 25%");
  EXPECT_EQ(queue->GetRows().size(), 3u);

  // Ends are never limited; ended rows go to the bottom in the order they end.
  End("get", kor::NetCmdFileDownload, true);
  End("put", kor::NetCmdFileUpload, false, "550 Permission denied");
  End("sum", kor::NetCmdFileRemoteCRC, true);
  EXPECT_TRUE(Status(get).StartsWith("Download Complete ")) << Status(get);
  EXPECT_GT(Status(get).length(), wxString("Download Complete ").length());
  EXPECT_EQ(Line(get), "2.0 KB - ftp://example.invalid/get.txt");
  EXPECT_EQ(Status(put), "Upload Failed");
  EXPECT_EQ(Line(put), "550 Permission denied");
  EXPECT_EQ(Status(sum), "Queued");
  EXPECT_EQ(Line(sum), "4 bytes - ftp://example.invalid/sum.txt");
  for (NetQueueItem* row : {get, put, sum}) {
    EXPECT_TRUE(row->finished);
    EXPECT_FALSE(row->progressGauge->IsShown());
    EXPECT_FALSE(row->cancelButton->IsShown());
    EXPECT_EQ(row->progressGauge->GetValue(), 0);
  }
  EXPECT_EQ(Order(), (std::vector<wxString>{"get", "put", "sum"}));
  // A second begin does not reset an ended row either.
  Begin("put", kor::NetCmdFileUpload);
  EXPECT_EQ(Status(put), "Upload Failed");
}

TEST_F(TransferQueue, EndsOfEmptyAndUnknownTransfersAndStrayEvents) {
  NetQueueControl* queue = Queue();
  Begin("empty", kor::NetCmdFileDownload);
  End("empty", kor::NetCmdFileDownload, true);
  NetQueueItem* empty = queue->FindRow("empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Line(empty), "0 bytes - ftp://example.invalid/empty.txt");
  // Progress and ends of operations without rows are dropped; so is an event without a record.
  Progress("nobody", kor::NetCmdFileDownload, 1, 2);
  End("nobody", kor::NetCmdFileDownload, true);
  kor::korCommandEvent bare(korEVT_NET_PROTOCOL_EVENT, kor::NetIdTransferBegin);
  queue->GetEventHandler()->ProcessEvent(bare);
  EXPECT_EQ(queue->GetRows().size(), 1u);
}

TEST_F(TransferQueue, ALongNameAndAddressAreShortenedSoTheStatusStaysInView) {
  NetQueueControl* queue = Queue();
  parent->SetClientSize(500, 300);
  parent->Show();
  const wxString longName = "a-very-long-file-name-" + wxString('x', 200);
  Begin(longName, kor::NetCmdFileDownload);
  End(longName, kor::NetCmdFileDownload, true);
  queue->SetSize(parent->GetClientSize());
  queue->GetSizer()->Layout();
  Settle();
  NetQueueItem* row = queue->FindRow(longName);
  ASSERT_NE(row, nullptr);
  row->Layout();
  EXPECT_LE(row->GetSize().x, queue->GetClientSize().x);
  const wxRect status = row->statusLabel->GetRect();
  EXPECT_LE(status.GetRight(), row->GetClientSize().x);
  EXPECT_GE(status.GetWidth(), row->statusLabel->GetBestSize().x);
  // The texts keep what they say; only their drawing is shortened.
  EXPECT_EQ(row->fileLabel->GetLabel(), longName + ".txt");
}

TEST_F(TransferQueue, ACancelledRowStaysUntilItEndsAndOnlyEndedRowsAreCleared) {
  NetQueueControl* queue = Queue();
  Begin("done", kor::NetCmdFileDownload);
  Begin("stopped", kor::NetCmdFileDownload);
  Begin("running", kor::NetCmdFileUpload);
  End("done", kor::NetCmdFileDownload, true);
  Progress("running", kor::NetCmdFileUpload, 10, 100);
  // Within the same second a cancel notice is dropped like any progress.
  Progress("stopped", kor::NetCmdFileDownload, 0, 0, false);
  NetQueueItem* stopped = queue->FindRow("stopped");
  ASSERT_NE(stopped, nullptr);
  EXPECT_EQ(Line(stopped), "Waiting on server...");
  now += 1000;
  Progress("stopped", kor::NetCmdFileDownload, 0, 0, false);
  EXPECT_EQ(Line(stopped), "Canceled");
  EXPECT_EQ(Status(stopped), "Queued");
  EXPECT_FALSE(stopped->progressGauge->IsEnabled());
  EXPECT_FALSE(stopped->cancelButton->IsEnabled());
  EXPECT_FALSE(stopped->finished);

  // The menu item clears once the menu has closed, that is after the pending events.
  wxCommandEvent clear(wxEVT_MENU, 20000);
  queue->GetEventHandler()->ProcessEvent(clear);
  EXPECT_EQ(queue->GetRows().size(), 3u);
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(queue->GetRows().size(), 2u);
  EXPECT_EQ(queue->FindRow("done"), nullptr);
  EXPECT_EQ(Order(), (std::vector<wxString>{"running", "stopped"}));
  // Nothing ended: nothing goes.
  queue->ClearList();
  EXPECT_EQ(queue->GetRows().size(), 2u);
  // A cancelled transfer that ends anyway ends as failed and is then cleared.
  End("stopped", kor::NetCmdFileDownload, false, "Transfer aborted");
  EXPECT_EQ(Status(stopped), "Download Failed");
  EXPECT_EQ(Line(stopped), "Transfer aborted");
  queue->ClearList();
  EXPECT_EQ(Order(), (std::vector<wxString>{"running"}));
}

TEST_F(TransferQueue, TheCancelButtonRemovesAWaitingTransferFromItsThread) {
  NetQueueControl* queue = Queue();
  // A transfer holds the account's one thread; a second of the manager's own waits behind it.
  const wxString key = manager->GetManagerId() + "waiting";
  wxString threadId;
  auto* thread = dynamic_cast<kor::NetThreadFileBased*>(manager->GetRegisteredThread("one", key, threadId, true));
  ASSERT_NE(thread, nullptr);
  ScriptedProtocol* protocol = protocols[thread->GetUUID()];
  protocol->Hold();
  thread->FileDownloadStart("/d", "first.bin", "/nowhere", "someone", "first");
  ASSERT_TRUE(Pump([&] { return protocol->Entered(); }));
  thread->FileDownloadStart("/d", "waiting.bin", "/nowhere", manager->GetManagerId(), "waiting");

  auto* data = new kor::NetEventData;
  data->requesterId = manager->GetManagerId();
  data->accountId = "one";
  data->operationId = "waiting";
  data->threadId = threadId;
  data->command = kor::NetCmdFileDownload;
  data->name = "waiting.bin";
  kor::korCommandEvent begin(korEVT_NET_PROTOCOL_EVENT, kor::NetIdTransferBegin);
  begin.SetClientObject(data);
  manager->ProcessEvent(begin);
  wxTheApp->ProcessPendingEvents();
  NetQueueItem* row = queue->FindRow("waiting");
  ASSERT_NE(row, nullptr);
  Click(row->cancelButton);
  // The thread reports the removed command as a cancelled progress, then ends it: the row ends
  // as a failed download that was cancelled, and the list can be cleared of it.
  EXPECT_TRUE(Pump([&] { return row->finished; }));
  EXPECT_EQ(row->statusLabel->GetLabel(), "Download Failed");
  EXPECT_EQ(Line(row), "Canceled");
  EXPECT_FALSE(row->cancelButton->IsShown());
  // A row whose thread is gone: the click does nothing.
  Begin("gone", kor::NetCmdFileDownload);
  Click(queue->FindRow("gone")->cancelButton);
  EXPECT_EQ(Line(queue->FindRow("gone")), "Waiting on server...");
  queue->ClearList();
  EXPECT_EQ(queue->FindRow("waiting"), nullptr);
  EXPECT_NE(queue->FindRow("gone"), nullptr);
  // The cancelled download's end let go of its hold on the thread, which stops once the running
  // transfer gives up.
  live->ReleaseAll();
  manager->UnregisterThread("one", key, threadId);
}

TEST_F(TransferQueue, TheUploadsDownloadsWindowHoldsTheQueueAndClearsItsEndedRows) {
  ASSERT_TRUE(manager->ShowNetRemoteQueueDialog(parent));
  NetRemoteQueueDialog* dialog = windows->GetQueueDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "Uploads/Downloads");
  EXPECT_EQ(dialog->GetId(), 10076);
  NetQueueControl* queue = dialog->GetQueueControl();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->GetParent(), dialog);
  EXPECT_EQ(Queue(), queue);
  auto* clear = dynamic_cast<wxButton*>(dialog->FindWindow(10086));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->GetLabel(), "Clear List");
  // The queue above the button.
  EXPECT_LT(queue->GetPosition().y, clear->GetPosition().y);

  Begin("running", kor::NetCmdFileDownload);
  Begin("done", kor::NetCmdFileUpload);
  End("done", kor::NetCmdFileUpload, true);
  Click(clear);
  EXPECT_EQ(Order(), (std::vector<wxString>{"running"}));

  // Closing hides it and tells the parent; showing it again brings the same window and rows.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  dialog->Close();
  Settle();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(parent->notices, (std::vector<int>{0}));
  ASSERT_TRUE(manager->ShowNetRemoteQueueDialog(parent));
  EXPECT_EQ(windows->GetQueueDialog(), dialog);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(Order(), (std::vector<wxString>{"running"}));
  // Escape closes it the same way; the running row's cancel button is not pressed.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  kor::ApplyEscapeRule(dialog);
  Settle();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(parent->notices, (std::vector<int>{0, 0}));
}

TEST_F(TransferQueue, ATransferBeforeAnyRequestMakesTheHiddenWindowThatHoldsItsRow) {
  Begin("early", kor::NetCmdFileDownload);
  NetRemoteQueueDialog* dialog = windows->GetQueueDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsShown());
  ASSERT_NE(dialog->GetQueueControl(), nullptr);
  EXPECT_NE(dialog->GetQueueControl()->FindRow("early"), nullptr);
  // Once the window and its queue are gone the manager feeds nothing more to them.
  dialog->Destroy();
  Settle();
  EXPECT_EQ(windows->GetQueueDialog(), nullptr);
  // The next transfer makes a new window.
  EXPECT_NE(windows->TransferQueueControl(), nullptr);
  Begin("late", kor::NetCmdFileDownload);
  EXPECT_NE(windows->GetQueueDialog()->GetQueueControl()->FindRow("late"), nullptr);
  EXPECT_EQ(windows->GetQueueDialog()->GetQueueControl()->FindRow("early"), nullptr);
}

TEST(ThemedTransferQueue, TheThemedFactoryMakesTheQueueAndRowsInTheThemesColoursAndFont) {
  nettest::StartFirstToolkitThread();
  auto* parent = new QueueParent;
  {
    kor::NET_MANAGER_PARAMS params;
    params.parentWindow = parent;
    params.noAutomaticQueueWindow = true;
    kor::NetManager manager(params, new kor::ThemedControlsObjectFactory);
    kor::NetManagerGuiWindows::Install(manager);
    NetQueueControl* queue = manager.GetNetQueueControl(parent);
    auto* themed = dynamic_cast<korThemes::korNetQueueControl*>(queue);
    ASSERT_NE(themed, nullptr);
    // The theme switch finds the queue by this name to refit it.
    EXPECT_TRUE(queue->IsKindOf(wxClassInfo::FindClass("korNetQueueControl")));
    EXPECT_FALSE(queue->HasFlag(wxBORDER_SUNKEN));
    auto* data = new kor::NetEventData;
    data->requesterId = manager.GetManagerId();
    data->operationId = "op";
    data->name = "themed.txt";
    kor::korCommandEvent begin(korEVT_NET_PROTOCOL_EVENT, kor::NetIdTransferBegin);
    begin.SetClientObject(data);
    manager.ProcessEvent(begin);
    wxTheApp->ProcessPendingEvents();
    auto* row = dynamic_cast<korThemes::korNetQueueItem*>(queue->FindRow("op"));
    ASSERT_NE(row, nullptr);
    const auto* reader = dynamic_cast<korThemes::ThemePropertyNetQueueItem*>(row->GetThemeProperty());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(row->GetBackgroundColour(), korThemes::wxCol(reader->background));
    const wxFont font = korThemes::GetWxFont(reader->font);
    for (wxWindow* part : {static_cast<wxWindow*>(row->fileLabel), static_cast<wxWindow*>(row->statusLabel),
                           static_cast<wxWindow*>(row->progressLabel)})
      EXPECT_EQ(part->GetFont().GetPointSize(), font.GetPointSize());
    manager.ShutDown();
  }
  parent->Destroy();
  Settle();
}

}  // namespace
