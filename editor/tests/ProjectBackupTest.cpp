// Project backup and restore over a real project: the archive's bytes, replacing the previous
// archive only when a backup completes, files changing while they are copied, and restoring
// with selections, cut and hostile archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmConfig.h"
#include "qmProject.h"
#include "qmProjectBackup.h"

#include <wx/filefn.h>

namespace {

class BupHost : public qmProjectHost {
 public:
  wxString HostName() override { return "studio.local"; }
  wxString LoginName() override { return "ann"; }
};

// Records what a backup or restore reports; answers the remote question; can act mid-copy.
class BupFakeReport : public qmBackupReport {
 public:
  void AddLine(const wxString& line) override { lines.push_back(line.ToStdString(wxConvUTF8)); }
  void SetGaugeRange(long long range) override {
    ++ranges;
    gaugeRange = range;
    if (onRange) onRange(ranges);
  }
  void SetGaugeValue(long long value) override { gauge = value; }
  void AdvanceGauge(long long by) override { gauge += by; }
  bool AskYesNo(const wxString& text, const wxString& caption) override {
    asked += caption.ToStdString(wxConvUTF8) + ": " + text.ToStdString(wxConvUTF8);
    return answer;
  }
  void ShowMessage(const wxString& text, const wxString&) override { messages.push_back(text.ToStdString(wxConvUTF8)); }
  std::vector<std::string> lines, messages;
  std::string asked;
  bool answer = false;
  int ranges = 0;
  long long gaugeRange = -1, gauge = 0;
  std::function<void(int)> onRange;
};

wxString BupW(const std::string& s) { return wxString::FromUTF8(s); }

std::string BupSh(const std::string& script) {
  const qmtest::RunResult r = qmtest::Shell(script);
  EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.err;
  return r.out;
}

long long BupMTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

std::string BupCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// A record of a hand-made archive.
std::string BupRecord(const std::string& path, const std::string& contents, const std::string& when = "2020-05-06T07:08:09Z") {
  std::string r = path;
  r.resize(1024, '\0');
  std::string size = std::to_string(contents.size());
  size.resize(32, '\0');
  std::string time = when;
  time.resize(64, '\0');
  return r + size + time + contents;
}

std::string BupHeader(const std::string& dir) {
  std::string h = dir;
  h.resize(1024, '\0');
  return h;
}

// The fixture: folder "Docs" (plain files), folder "Sources" (the directory src/ with a filter
// and a sub-directory), top-level files; every file dated 2021-03-04 10:20:30 local time.
struct BupFixture {
  std::string dir, prj, bup;
  qmProject* project = nullptr;
  BupHost host;
  explicit BupFixture(const std::string& hint) {
    qmConfig::Init("", "");
    dir = qmtest::MakeTempDir(hint);
    prj = dir + "/x.prj";
    bup = prj + ".bup";
    BupSh("cd '" + dir + "' && mkdir -p docs src/sub && printf 'read me\\n' > docs/readme.txt && : > docs/empty.dat && "
       "head -c 5000 /dev/urandom > docs/big.bin && printf 'int main;\\n' > src/main.c && printf 'util\\n' > src/util.cpp && "
       "printf 'notes\\n' > src/notes.txt && printf 'deep\\n' > src/sub/deep.c && printf 'top\\n' > top.txt && "
       "printf 'shared\\n' > shared.h && touch -d '2021-03-04 10:20:30' docs/* src/*.* src/sub/* top.txt shared.h");
    qmProject::DeleteInstance();
    qmProject::SetHost(&host);
    project = qmProject::GetInstance();
    if (!project->CreateProject(BupW(prj).wc_str(), true)) project = nullptr;
    // A new project gets the sample DTDs beside it when an earlier test of the process left one
    // in the configuration folder; the tests below list the folder, so it holds none either way.
    BupSh("cd '" + dir + "' && rm -f -- *.dtd");
  }
  void Populate() {
    for (const char* f : {"docs/readme.txt", "docs/empty.dat", "docs/big.bin", "shared.h"})
      project->AddFile(L"Docs", BupW(dir + "/" + f).wc_str(), true, false, nullptr);
    project->AddDynamicFolder(L"Sources", BupW(dir + "/src").wc_str());
    project->SetFolderFilter(L"Sources", L"*.c;*.cpp");
    project->AddFile(L"Sources", BupW(dir + "/shared.h").wc_str(), true, false, nullptr);
    project->AddFile(L"Sources", BupW(dir + "/src/notes.txt").wc_str(), true, false, nullptr);
    project->AddFile(nullptr, BupW(dir + "/top.txt").wc_str(), true, false, nullptr);
  }
  ~BupFixture() { qmProject::DeleteInstance(); }
};

struct BupParsedRecord {
  std::string path, size, time;
  long long offset;  // of the contents
};

// The records of an archive, read with dd (text fields up to their zero byte).
std::vector<BupParsedRecord> BupReadRecords(const std::string& bup) {
  std::vector<BupParsedRecord> out;
  const long long total = static_cast<long long>(qmtest::ReadFile(bup).size());
  long long at = 1024;
  auto field = [&](long long off, int len) {
    return BupSh("dd if='" + bup + "' bs=4096 iflag=skip_bytes,count_bytes skip=" + std::to_string(off) + " count=" +
              std::to_string(len) + " 2>/dev/null | tr -d '\\000'");
  };
  while (at < total) {
    BupParsedRecord r;
    r.path = field(at, 1024);
    r.size = field(at + 1024, 32);
    r.time = field(at + 1056, 64);
    r.offset = at + 1120;
    out.push_back(r);
    at = r.offset + std::stoll(r.size);
  }
  return out;
}

}  // namespace

TEST(ProjectBackup, ArchiveBytes) {
  const std::string before = BupCwd();
  BupFixture fx("bup");
  ASSERT_TRUE(fx.project);
  fx.Populate();
  BupFakeReport report;
  qmProjectBk bk(&report);
  bk.BackupProc();
  EXPECT_EQ(bk.GetArchivePath(), BupW(fx.bup));
  ASSERT_TRUE(qmtest::ReadFile(fx.bup).size() > 1024);
  // BupHeader: the project directory, zero-filled to 1024 bytes (xxd shows nothing but zeros after it).
  EXPECT_EQ(BupSh("dd if='" + fx.bup + "' bs=1024 count=1 2>/dev/null | tr -d '\\000'"), fx.dir);
  EXPECT_EQ(BupSh("xxd -s " + std::to_string(fx.dir.size()) + " -l " + std::to_string(1024 - fx.dir.size()) + " -p '" + fx.bup +
               "' | tr -d '0\\n'"),
            "");
  const std::vector<std::string> expected = {
      "docs/readme.txt", "docs/empty.dat", "docs/big.bin", "shared.h",  // Docs
      "src/main.c", "src/sub/deep.c", "src/util.cpp", "shared.h", "src/notes.txt",  // Sources (directory walk order sorted below)
      "top.txt", "x.prj"};
  const std::vector<BupParsedRecord> records = BupReadRecords(fx.bup);
  ASSERT_EQ(records.size(), expected.size());
  std::vector<std::string> paths;
  for (const BupParsedRecord& r : records) paths.push_back(r.path);
  // The directory walk's order is the file system's: compare the Sources block as a set.
  std::vector<std::string> walked(paths.begin() + 4, paths.begin() + 7), want(expected.begin() + 4, expected.begin() + 7);
  std::sort(walked.begin(), walked.end());
  for (std::string& w : want) w = fx.dir + "/" + w;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(walked, want);
  for (size_t i = 0; i < records.size(); ++i) {
    const BupParsedRecord& r = records[i];
    const std::string file = (i >= 4 && i < 7) ? r.path : fx.dir + "/" + expected[i];
    SCOPED_TRACE(file);
    EXPECT_EQ(r.path, file);
    EXPECT_EQ(r.size, std::to_string(qmtest::ReadFile(file).size()));
    EXPECT_EQ(r.time + "\n", BupSh("date -r '" + file + "' +%Y-%m-%dT%H:%M:%SZ"));
    EXPECT_EQ(qmtest::Shell("dd if='" + fx.bup + "' bs=4096 iflag=skip_bytes,count_bytes skip=" + std::to_string(r.offset) +
                            " count=" + r.size + " 2>/dev/null | cmp - '" + file + "'").exitCode,
              0);
    EXPECT_EQ(r.path.find(".pui"), std::string::npos);
  }
  EXPECT_EQ(records[1].size, "0");
  EXPECT_EQ(records[2].size, "5000");
  // Lines: the list head, one line per record, the summary.
  ASSERT_EQ(report.lines.size(), 1 + records.size() + 4);
  EXPECT_EQ(report.lines[0], "---Project List----");
  EXPECT_EQ(report.lines[1], "docs/readme.txt[ 8.0 B saved ]");
  EXPECT_EQ(report.lines[3], "docs/big.bin[ 5000.0 B saved ]");
  const size_t n = report.lines.size();
  EXPECT_EQ(report.lines[n - 4], " ");
  EXPECT_EQ(report.lines[n - 3], "--- Archive ---");
  EXPECT_EQ(report.lines[n - 2], fx.bup);
  long long totalSize = 0;
  for (const BupParsedRecord& r : records) totalSize += std::stoll(r.size);
  EXPECT_EQ(report.lines[n - 1], "Size of Archive " + std::to_string(qmbup::KiloBytes(qmtest::ReadFile(fx.bup).size())) + " kB Total Size of Files " +
                                     std::to_string(qmbup::KiloBytes(totalSize)) + " kB ");
  EXPECT_EQ(report.gaugeRange, static_cast<long long>(qmtest::ReadFile(fx.prj).size()));  // the last file's size
  EXPECT_EQ(BupCwd(), before);
  // Nothing but the archive was left beside the project.
  EXPECT_EQ(BupSh("cd '" + fx.dir + "' && ls -A | sort | tr '\\n' ' '"), "docs shared.h src top.txt x.prj x.prj.bup x.studio.ann.pui ");
}

TEST(ProjectBackup, KiloBytesRoundUp) {
  const struct { long long bytes, kb; } rows[] = {{2049, 3}, {1024, 1}, {0, 0}, {1, 1}, {1025, 2}};
  for (const auto& row : rows) EXPECT_EQ(qmbup::KiloBytes(row.bytes), row.kb) << row.bytes;
}

TEST(ProjectBackup, EmptyProjectAndReplacement) {
  BupFixture fx("bupempty");
  ASSERT_TRUE(fx.project);
  qmtest::WriteFile(fx.bup, std::string(100000, 'j'));  // an older, larger archive
  BupFakeReport report;
  qmProjectBk bk(&report);
  bk.BackupProc();
  const std::string bytes = qmtest::ReadFile(fx.bup);
  const std::string prj = qmtest::ReadFile(fx.prj);
  EXPECT_EQ(bytes.size(), 1024 + 1120 + prj.size());
  const std::vector<BupParsedRecord> records = BupReadRecords(fx.bup);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].path, fx.prj);
  EXPECT_EQ(bytes.substr(1024 + 1120), prj);
  EXPECT_EQ(report.lines.back(), "Size of Archive " + std::to_string(qmbup::KiloBytes(bytes.size())) + " kB Total Size of Files " +
                                     std::to_string(qmbup::KiloBytes(prj.size())) + " kB ");
  EXPECT_TRUE(report.asked.empty());
}

TEST(ProjectBackup, RemoteEntriesRefusedOrSkipped) {
  BupFixture fx("bupremote");
  ASSERT_TRUE(fx.project);
  fx.Populate();
  fx.project->AddFile(L"Docs", L"ftp://host/pub/a.c", false, false, nullptr);
  qmtest::WriteFile(fx.bup, "the previous archive");
  BupFakeReport no;
  qmProjectBk(&no).BackupProc();
  EXPECT_NE(no.asked.find("Quillmark: Project contains one or more FTP files.\nThis version of Back Up doesn't support FTP files yet."),
            std::string::npos);
  EXPECT_EQ(qmtest::ReadFile(fx.bup), "the previous archive");
  EXPECT_EQ(BupSh("cd '" + fx.dir + "' && ls -A | wc -l"), "7\n");  // no temporary file left
  BupFakeReport yes;
  yes.answer = true;
  qmProjectBk(&yes).BackupProc();
  const std::vector<BupParsedRecord> records = BupReadRecords(fx.bup);
  EXPECT_EQ(records.size(), 11u);
  for (const BupParsedRecord& r : records) EXPECT_EQ(r.path.find("ftp"), std::string::npos);
}

// A file with a "|" in its name, listed relative to the project or found in a project folder, is
// a local file and goes into the archive; an account's remote path is a remote file and does not.
TEST(ProjectBackup, LocalFilesWithABarAreBackedUpAndRemotePathsAreNot) {
  BupFixture fx("bupbar");
  ASSERT_TRUE(fx.project);
  fx.Populate();
  BupSh("cd '" + fx.dir + "' && printf 'old notes\\n' > 'notes|old.txt' && printf 'bar\\n' > 'src/a|b.c'");
  fx.project->AddFile(L"Docs", L"notes|old.txt", false, false, nullptr);
  BupFakeReport quiet;
  qmProjectBk(&quiet).BackupProc();
  EXPECT_TRUE(quiet.asked.empty()) << quiet.asked;
  std::set<std::string> paths;
  for (const BupParsedRecord& r : BupReadRecords(fx.bup)) paths.insert(r.path);
  EXPECT_EQ(paths.count(fx.dir + "/notes|old.txt"), 1u);
  EXPECT_EQ(paths.count(fx.dir + "/src/a|b.c"), 1u);
  EXPECT_EQ(paths.size(), 12u) << "the project's ten files, the project file among them, and the two with a bar";

  fx.project->AddFile(L"Docs", L"acct|/pub/notes|old.txt", false, false, nullptr);
  BupFakeReport yes;
  yes.answer = true;
  qmProjectBk(&yes).BackupProc();
  EXPECT_NE(yes.asked.find("Project contains one or more FTP files."), std::string::npos);
  paths.clear();
  for (const BupParsedRecord& r : BupReadRecords(fx.bup)) paths.insert(r.path);
  EXPECT_EQ(paths.size(), 12u);
  EXPECT_EQ(paths.count(fx.dir + "/notes|old.txt"), 1u);
}

TEST(ProjectBackup, FileChangedDuringCopyAndStop) {
  BupFixture fx("bupgrow");
  ASSERT_TRUE(fx.project);
  fx.Populate();
  // The third file (docs/big.bin) grows after its size is taken and before it is copied.
  BupFakeReport report;
  report.onRange = [&](int call) {
    if (call == 3) BupSh("printf 'more' >> '" + fx.dir + "/docs/big.bin'");
  };
  qmProjectBk bk(&report);
  bk.BackupProc();
  EXPECT_EQ(report.lines[3], "docs/big.bin[ 5004.0 B error ]");
  const std::vector<BupParsedRecord> records = BupReadRecords(fx.bup);
  ASSERT_EQ(records.size(), 10u);
  for (const BupParsedRecord& r : records) EXPECT_EQ(r.path.find("big.bin"), std::string::npos);
  // Every later record restores exactly.
  BupSh("cd '" + fx.dir + "' && printf x > top.txt && printf y > docs/empty.dat && rm src/util.cpp");
  BupFakeReport restoreReport;
  qmProjectRestore restore(&restoreReport);
  ASSERT_TRUE(restore.RestoreProc());
  ASSERT_EQ(restore.GetEntries().size(), 10u);
  ASSERT_TRUE(restore.RestoreFiles());
  EXPECT_TRUE(restoreReport.messages.empty());
  EXPECT_EQ(qmtest::ReadFile(fx.dir + "/top.txt"), "top\n");
  EXPECT_EQ(qmtest::ReadFile(fx.dir + "/docs/empty.dat"), "");
  EXPECT_EQ(qmtest::ReadFile(fx.dir + "/src/util.cpp"), "util\n");

  // Stop during a copy: the previous archive stays byte for byte.
  const std::string previous = qmtest::ReadFile(fx.bup);
  BupFakeReport stopping;
  qmProjectBk stopped(&stopping);
  stopping.onRange = [&](int call) {
    if (call == 2) stopped.Stop();
  };
  stopped.BackupProc();
  EXPECT_EQ(qmtest::ReadFile(fx.bup), previous);
  EXPECT_EQ(stopping.lines.size(), 3u);  // head, two file lines, no summary
}

TEST(ProjectBackup, PathTooLongForItsField) {
  BupFixture fx("buplong");
  ASSERT_TRUE(fx.project);
  std::string deep = fx.dir;
  const std::string part(200, 'd');
  for (int i = 0; i < 5; ++i) deep += "/" + part;
  BupSh("mkdir -p '" + deep + "' && printf long > '" + deep + "/f.txt'");
  fx.project->AddFile(nullptr, BupW(deep + "/f.txt").wc_str(), false, false, nullptr);
  BupFakeReport report;
  qmProjectBk(&report).BackupProc();
  ASSERT_GE(report.lines.size(), 3u);
  EXPECT_NE(report.lines[1].find("[ 4.0 B error ]"), std::string::npos);
  const std::vector<BupParsedRecord> records = BupReadRecords(fx.bup);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].path, fx.prj);
}

TEST(ProjectRestore, SelectionsAndTimes) {
  const std::string before = BupCwd();
  BupFixture fx("rst");
  ASSERT_TRUE(fx.project);
  fx.Populate();
  qmProjectBk().BackupProc();
  const long long when = BupMTime(fx.dir + "/top.txt");
  const std::string big = qmtest::ReadFile(fx.dir + "/docs/big.bin");
  auto damage = [&] {
    BupSh("cd '" + fx.dir + "' && printf changed > top.txt && printf changed > src/main.c && printf changed > docs/big.bin && rm docs/readme.txt");
  };
  auto restoreAll = [&](BupFakeReport& report, qmProjectRestore& restore) {
    EXPECT_TRUE(restore.RestoreProc());
    EXPECT_EQ(report.gaugeRange, restore.GetTotalSize());
  };
  {
    damage();
    BupFakeReport report;
    qmProjectRestore restore(&report);
    restoreAll(report, restore);
    EXPECT_EQ(restore.GetBaseDirectory(), BupW(fx.dir));
    EXPECT_TRUE(restore.AnySelected());
    ASSERT_TRUE(restore.RestoreFiles());
    EXPECT_FALSE(restore.AnySelected());
    EXPECT_EQ(report.gauge, restore.GetTotalSize());
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/top.txt"), "top\n");
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/src/main.c"), "int main;\n");
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/docs/big.bin"), big);
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/docs/readme.txt"), "read me\n");
    for (const char* f : {"top.txt", "src/main.c", "docs/big.bin", "docs/readme.txt"}) {
      EXPECT_EQ(BupSh(std::string("stat -c %Y '") + fx.dir + "/" + f + "'"), std::to_string(when) + "\n") << f;
    }
  }
  {
    // One deselected: untouched, and the records after it still exact.
    damage();
    BupFakeReport report;
    qmProjectRestore restore(&report);
    restoreAll(report, restore);
    ASSERT_EQ(restore.GetEntries()[2].path, BupW(fx.dir + "/docs/big.bin"));
    restore.Select(2, false);
    ASSERT_TRUE(restore.RestoreFiles());
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/docs/big.bin"), "changed");
    EXPECT_TRUE(restore.IsSelected(2) == false);
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/top.txt"), "top\n");
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/src/main.c"), "int main;\n");
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/docs/readme.txt"), "read me\n");
  }
  {
    // The pattern selects by file name; "-" clears.
    qmProjectRestore restore;
    ASSERT_TRUE(restore.RestoreProc());
    restore.SelectByPattern(".c");
    std::vector<std::string> selected;
    for (size_t i = 0; i < restore.GetEntries().size(); ++i)
      if (restore.IsSelected(i)) selected.push_back(restore.GetEntries()[i].path.AfterLast('/').ToStdString());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"deep.c", "main.c", "util.cpp"}));
    restore.SelectNone();
    EXPECT_FALSE(restore.AnySelected());
    restore.SelectByPattern("");
    for (size_t i = 0; i < restore.GetEntries().size(); ++i) EXPECT_TRUE(restore.IsSelected(i));
  }
  {
    // A missing directory: skipped without a word, still selected.
    BupSh("rm -r '" + fx.dir + "/src/sub'");
    BupFakeReport report;
    qmProjectRestore restore(&report);
    restoreAll(report, restore);
    ASSERT_TRUE(restore.RestoreFiles());
    EXPECT_TRUE(report.messages.empty());
    size_t stillSelected = 0;
    for (size_t i = 0; i < restore.GetEntries().size(); ++i) {
      if (!restore.IsSelected(i)) continue;
      ++stillSelected;
      EXPECT_EQ(restore.GetEntries()[i].path, BupW(fx.dir + "/src/sub/deep.c"));
    }
    EXPECT_EQ(stillSelected, 1u);
    EXPECT_FALSE(wxDirExists(BupW(fx.dir + "/src/sub")));
  }
  EXPECT_EQ(BupCwd(), before);
}

TEST(ProjectRestore, HandMadeArchives) {
  BupFixture fx("rsthand");
  ASSERT_TRUE(fx.project);
  const std::string outside = qmtest::MakeTempDir("rstout");
  BupSh("printf keep > '" + fx.dir + "/top.txt'");
  {
    // A header directory that does not exist here: nothing written.
    qmtest::WriteFile(fx.bup, BupHeader("/no/such/dir/anywhere") + BupRecord("top.txt", "new"));
    BupFakeReport report;
    qmProjectRestore restore(&report);
    ASSERT_TRUE(restore.RestoreProc());
    EXPECT_FALSE(restore.RestoreFiles());
    EXPECT_EQ(report.messages, std::vector<std::string>{"Unable to retrieve Project directory "});
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/top.txt"), "keep");
  }
  {
    // Entries outside the project start unselected; a relative one leaving it is refused.
    qmtest::WriteFile(fx.bup, BupHeader(fx.dir) + BupRecord(outside + "/o.txt", "outside") + BupRecord("../escape.txt", "escape") +
                     BupRecord("sub/../../escape2.txt", "escape") + BupRecord(fx.dir + "/top.txt", "inside") + BupRecord("rel.txt", "rel"));
    BupFakeReport report;
    qmProjectRestore restore(&report);
    ASSERT_TRUE(restore.RestoreProc());
    ASSERT_EQ(restore.GetEntries().size(), 5u);
    EXPECT_EQ(restore.GetEntries()[0].kind, qmProjectRestore::kOutside);
    EXPECT_EQ(restore.GetEntries()[1].kind, qmProjectRestore::kRefused);
    EXPECT_EQ(restore.GetEntries()[2].kind, qmProjectRestore::kRefused);
    const bool want[] = {false, false, false, true, true};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(restore.IsSelected(i), want[i]) << i;
    restore.SelectByPattern("");  // the user selects everything
    EXPECT_FALSE(restore.IsSelected(1));
    EXPECT_FALSE(restore.IsSelected(2));
    EXPECT_TRUE(restore.IsSelected(0));
    ASSERT_TRUE(restore.RestoreFiles());
    EXPECT_EQ(qmtest::ReadFile(outside + "/o.txt"), "outside");  // chosen by the user
    EXPECT_FALSE(wxFileExists(BupW(fx.dir + "/../escape.txt")));
    EXPECT_FALSE(wxFileExists(BupW(fx.dir + "/../escape2.txt")));
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/top.txt"), "inside");
    EXPECT_EQ(qmtest::ReadFile(fx.dir + "/rel.txt"), "rel");
    EXPECT_EQ(BupSh("date -r '" + fx.dir + "/rel.txt' +%Y-%m-%dT%H:%M:%SZ"), "2020-05-06T07:08:09Z\n");
    EXPECT_TRUE(report.messages.empty());
  }
  {
    // Cut in the middle of a record's contents, and a damaged size field.
    const std::string full = BupHeader(fx.dir) + BupRecord("a.txt", "first") + BupRecord("b.txt", std::string(9000, 'b'));
    const struct { const char* name; std::string bytes; size_t listed; bool lastIncomplete; } rows[] = {
        {"cut in contents", full.substr(0, full.size() - 100), 2, true},
        {"cut in fields", full.substr(0, 1024 + 1125 + 1030), 2, true},
        {"size not digits", BupHeader(fx.dir) + BupRecord("a.txt", "first") + [] {
           std::string r = BupRecord("b.txt", "xyz");
           r[1024] = 'q';
           return r;
         }(),
         1, false},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      BupSh("cd '" + fx.dir + "' && rm -f a.txt b.txt");
      qmtest::WriteFile(fx.bup, row.bytes);
      BupFakeReport report;
      qmProjectRestore restore(&report);
      ASSERT_TRUE(restore.RestoreProc());
      ASSERT_EQ(restore.GetEntries().size(), row.listed);
      EXPECT_EQ(report.messages.size(), 1u);
      if (row.lastIncomplete) {
        EXPECT_EQ(restore.GetEntries().back().kind, qmProjectRestore::kIncomplete);
        EXPECT_FALSE(restore.IsSelected(row.listed - 1));
        EXPECT_NE(restore.GetListTexts().Last().Find("incomplete"), wxNOT_FOUND);
      }
      report.messages.clear();
      restore.SelectByPattern("");
      ASSERT_TRUE(restore.RestoreFiles());
      EXPECT_EQ(qmtest::ReadFile(fx.dir + "/a.txt"), "first");
      EXPECT_FALSE(wxFileExists(BupW(fx.dir + "/b.txt")));
      EXPECT_TRUE(report.messages.empty());
    }
  }
  {
    // No archive at all.
    BupSh("rm -f '" + fx.bup + "'");
    BupFakeReport report;
    qmProjectRestore restore(&report);
    EXPECT_FALSE(restore.RestoreProc());
    EXPECT_EQ(report.messages, std::vector<std::string>{"Unable to Open Backup File "});
  }
}

// Root may write any file: run as an ordinary user (the suite reruns it under setpriv as nobody).
TEST(ProjectRestoreUnprivileged, ReadOnlyTargetKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  BupFixture fx("rstro");
  ASSERT_TRUE(fx.project);
  BupSh("cd '" + fx.dir + "' && printf old > ro.txt && chmod 0444 ro.txt");
  qmtest::WriteFile(fx.bup, BupHeader(fx.dir) + BupRecord("ro.txt", "new") + BupRecord("ok.txt", "ok"));
  BupFakeReport report;
  qmProjectRestore restore(&report);
  ASSERT_TRUE(restore.RestoreProc());
  ASSERT_TRUE(restore.RestoreFiles());
  EXPECT_EQ(report.messages, std::vector<std::string>{"One or more files weren't saved !"});
  EXPECT_EQ(qmtest::ReadFile(fx.dir + "/ro.txt"), "old");
  EXPECT_TRUE(restore.IsSelected(0));
  EXPECT_FALSE(restore.IsSelected(1));
  EXPECT_EQ(qmtest::ReadFile(fx.dir + "/ok.txt"), "ok");
}
