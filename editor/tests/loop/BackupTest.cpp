// The backup thread: copy, one report per backup, and the release of the waiting thread in
// every outcome (handled, unhandled, receiver destroyed before or after the report).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dir.h>

#include "Backup.h"
#include "EvtData.h"
#include "FileSyncTrace.h"
#include "QmTest.h"
#include "qmEventTypes.h"

namespace {

struct Report {
  wxEventType type;
  int id;
  bool flag;
  wxString source;
  wxString backup;
  bool backupWritten;  // whether the backup file existed when the report was handled
};

// Stands in for the document: records each report and signals the record, or does what the
// test asks instead.
class Receiver : public wxEvtHandler {
 public:
  explicit Receiver(bool signal = true) : signal_(signal) {
    Bind(qmEVT_SAVEFILE, &Receiver::OnReport, this);
    Bind(qmEVT_BACKUPFAILED, &Receiver::OnReport, this);
  }
  ~Receiver() override { Backup::ReceiverGone(this); }
  std::vector<Report> reports;
  std::function<void(EvtData&)> onFailed;

 private:
  void OnReport(kor::korCommandEvent& event) {
    auto* record = static_cast<EvtData*>(event.GetClientData());
    ASSERT_NE(record, nullptr);
    reports.push_back({event.GetEventType(), event.GetId(), record->byteArg != 0, record->textB,
                       record->textC, wxFileName::FileExists(record->textC.empty() ? record->textB : record->textC)});
    if (event.GetEventType() == qmEVT_BACKUPFAILED && onFailed) onFailed(*record);
    if (signal_) {
      record->Signal();
    }
  }
  bool signal_;
};

bool NoBackupRunning() {
  return qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; });
}

// Waits without dispatching events: the report stays queued.
bool WaitForPending() {
  for (int i = 0; i < 2000; ++i) {
    if (wxAppConsole::GetInstance()->HasPendingEvents()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  wxDir d(dir);
  wxString name;
  for (bool ok = d.GetFirst(&name); ok; ok = d.GetNext(&name)) names.push_back(name.ToStdString());
  std::sort(names.begin(), names.end());
  return names;
}

// Made as a backup's thread object is deleted, on its worker: destroyed as the system thread
// finishes, after the toolkit's end-of-thread work, and slowly, so that a count that only
// followed the thread objects would reach 0 before it has finished.
struct SlowSystemThreadEnd {
  std::shared_ptr<std::atomic<bool>> ended;
  ~SlowSystemThreadEnd() {
    if (!ended) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ended->store(true);
  }
};
thread_local SlowSystemThreadEnd slowSystemThreadEnd;

class SlowEndingBackup : public Backup {
 public:
  SlowEndingBackup(wxEvtHandler* h, const std::string& source, const std::string& backup,
                   std::shared_ptr<std::atomic<bool>> e)
      : Backup(h, source, backup, false), ended(std::move(e)) {}
  ~SlowEndingBackup() override { slowSystemThreadEnd.ended = ended; }
  std::shared_ptr<std::atomic<bool>> ended;
};

}  // namespace

TEST(BackupThread, CopyReplacesTheBackupAndReportsOneSave) {
  const std::string dir = qmtest::MakeTempDir("backup");
  const std::string source = dir + "/doc.txt", backup = dir + "/doc.txt.bak";
  qmtest::WriteFile(source, "new content\n");
  chmod(source.c_str(), 0640);
  qmtest::WriteFile(backup, "an older backup that is longer than the new content\n");
  Receiver receiver;
  qmtest::FileSyncTrace::Get().Clear();
  auto* thread = new Backup(&receiver, source, backup, true);
  ASSERT_EQ(thread->RunIt(), wxTHREAD_NO_ERROR);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !receiver.reports.empty(); }));
  ASSERT_TRUE(NoBackupRunning());
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_EQ(receiver.reports.size(), 1u);
  // The copy was flushed to disk before it was renamed over the backup.
  const auto events = qmtest::FileSyncTrace::Get().Events();
  const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, backup);
  ASSERT_NE(rename, nullptr);
  EXPECT_TRUE(rename->flushedBefore);
  const Report& r = receiver.reports[0];
  EXPECT_EQ(r.type, qmEVT_SAVEFILE);
  EXPECT_EQ(r.id, wxID_ANY);
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.source, source);
  EXPECT_TRUE(r.backup.empty());
  EXPECT_EQ(qmtest::ReadFile(backup), "new content\n");
  struct stat st {};
  ASSERT_EQ(stat(backup.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left beside the backup.
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"doc.txt", "doc.txt.bak"}));
}

TEST(BackupThread, FailedCopyReportsBothPathsAndKeepsTheOldBackup) {
  const std::string dir = qmtest::MakeTempDir("backup");
  struct Case {
    const char* what;
    std::string source, backup;
    bool backupExists;
  } cases[] = {
      {"missing source", dir + "/missing.txt", dir + "/keep.bak", true},
      {"missing target folder", dir + "/present.txt", dir + "/no/such/folder/x.bak", false},
      {"source is a folder", dir, dir + "/dir.bak", false},
  };
  qmtest::WriteFile(dir + "/present.txt", "data");
  qmtest::WriteFile(dir + "/keep.bak", "old backup");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receiver receiver;
    ASSERT_EQ((new Backup(&receiver, c.source, c.backup, false))->RunIt(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !receiver.reports.empty(); }));
    ASSERT_TRUE(NoBackupRunning());
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].type, qmEVT_BACKUPFAILED);
    EXPECT_FALSE(receiver.reports[0].flag);
    EXPECT_EQ(receiver.reports[0].source, c.source);
    EXPECT_EQ(receiver.reports[0].backup, c.backup);
    EXPECT_EQ(wxFileName::FileExists(c.backup), c.backupExists);
  }
  EXPECT_EQ(qmtest::ReadFile(dir + "/keep.bak"), "old backup");
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"keep.bak", "present.txt"}));
}

TEST(BackupThread, RetryAfterAFailureStartsASecondThreadThatSaves) {
  const std::string dir = qmtest::MakeTempDir("backup");
  const std::string source = dir + "/late.txt", backup = dir + "/late.bak";
  Receiver receiver;
  // Answering "retry": the file appears, and a new backup is started from the record.
  receiver.onFailed = [&](EvtData& record) {
    qmtest::WriteFile(source, "now here");
    (new Backup(&receiver, record.textB, record.textC, record.byteArg != 0))->RunIt();
  };
  ASSERT_EQ((new Backup(&receiver, source, backup, true))->RunIt(), wxTHREAD_NO_ERROR);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return receiver.reports.size() == 2; }));
  ASSERT_TRUE(NoBackupRunning());
  EXPECT_EQ(receiver.reports[0].type, qmEVT_BACKUPFAILED);
  EXPECT_EQ(receiver.reports[1].type, qmEVT_SAVEFILE);
  EXPECT_TRUE(receiver.reports[1].flag);
  EXPECT_EQ(qmtest::ReadFile(backup), "now here");
}

TEST(BackupThread, ThreadIsReleasedWhateverTheReceiverDoes) {
  const std::string dir = qmtest::MakeTempDir("backup");
  const std::string source = dir + "/a.txt";
  qmtest::WriteFile(source, "a");

  {
    SCOPED_TRACE("handler that never signals");
    Receiver receiver(false);
    (new Backup(&receiver, source, dir + "/1.bak", false))->RunIt();
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return receiver.reports.size() == 1; }));
    EXPECT_TRUE(NoBackupRunning());
  }
  {
    SCOPED_TRACE("no handler bound for the event");
    wxEvtHandler bare;
    (new Backup(&bare, source, dir + "/2.bak", false))->RunIt();
    EXPECT_TRUE(NoBackupRunning());
    EXPECT_TRUE(wxFileName::FileExists(dir + "/2.bak"));
  }
  {
    SCOPED_TRACE("receiver destroyed with the report still queued");
    auto* receiver = new Receiver;
    (new Backup(receiver, source, dir + "/3.bak", false))->RunIt();
    ASSERT_TRUE(WaitForPending());
    EXPECT_EQ(Backup::GetRunningCount(), 1);
    delete receiver;
    EXPECT_TRUE(NoBackupRunning());
  }
  {
    SCOPED_TRACE("receiver gone before the report");
    auto* receiver = new Receiver;
    auto* thread = new Backup(receiver, source, dir + "/4.bak", false);
    delete receiver;  // forgets the receiver before the thread even runs
    thread->RunIt();
    EXPECT_TRUE(NoBackupRunning());
  }
  {
    SCOPED_TRACE("no receiver at all");
    (new Backup(nullptr, source, dir + "/5.bak", false))->RunIt();
    EXPECT_TRUE(NoBackupRunning());
    EXPECT_EQ(qmtest::ReadFile(dir + "/5.bak"), "a");
  }
}

// A backup counts as running until its system thread has finished, not only its thread object:
// the editor's exit waits for that count, and a process that ended before would cut the worker
// off in the toolkit's end-of-thread work.
TEST(BackupThread, RunsUntilItsSystemThreadHasFinished) {
  const std::string dir = qmtest::MakeTempDir("backup");
  const std::string source = dir + "/s.txt";
  qmtest::WriteFile(source, "s");
  struct Case {
    const char* what;
    bool receiver;
  } cases[] = {{"reported and handled", true}, {"no receiver", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receiver receiver;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto* thread = new SlowEndingBackup(c.receiver ? &receiver : nullptr, source, dir + "/s.bak", ended);
    EXPECT_EQ(Backup::GetRunningCount(), 1) << "counted before it starts";
    ASSERT_EQ(thread->RunIt(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(NoBackupRunning());
    EXPECT_TRUE(ended->load());
    EXPECT_EQ(receiver.reports.size(), c.receiver ? 1u : 0u);
  }
}

TEST(EvtDataRecord, SignalsOnceAndWorksWithoutSynchronisation) {
  EvtData bare(nullptr, nullptr);
  EXPECT_FALSE(bare.IsSignalled());
  bare.Signal();
  bare.Signal();
  EXPECT_TRUE(bare.IsSignalled());
  bare.WaitForSignal();  // returns at once
  EXPECT_EQ(bare.number, -1);
  EXPECT_FALSE(bare.result);

  // A sender on a worker, the executor here: the sender wakes once, after the signal.
  wxMutex mutex;
  wxCondition condition(mutex);
  std::atomic<bool> woke{false};
  EvtData* shared = nullptr;
  std::atomic<bool> posted{false};
  std::thread sender([&] {
    EvtData record(&mutex, &condition);
    record.textA = "request";
    shared = &record;
    posted = true;
    record.WaitForSignal();
    woke = true;
    EXPECT_EQ(record.textB, "answer");
  });
  while (!posted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke.load());
  {
    wxMutexLocker lock(mutex);  // only possible while the sender waits
    shared->textB = "answer";
  }
  shared->Signal();
  sender.join();
  EXPECT_TRUE(woke.load());
}
