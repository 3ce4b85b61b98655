// Backup names from the format's codes, and the choice of the name a save writes: the first
// free number, one name without a counter, the oldest backup when every number is taken; "~"
// and variables expanded in the format's text and the backup folder, never in the file's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include "QmTest.h"
#include "qmBackupName.h"

namespace {

// Brings results to UTF-8 std::string, so they compare with literals and paths built in
// std::string.
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

TEST(BackupName, CodesOfTheFormat) {
  // Must be set before the calls below. The folder row expands this variable, while the row with
  // the same text in the file's own name must keep it literally.
  setenv("QM_BACKUP_TEST_DIR", "/var/bk", 1);
  char year[8];
  const time_t now = time(nullptr);
  struct tm local {};
  // The year is taken in local time when the test runs, so the expected name for "$Y" cannot be a
  // constant in the table.
  localtime_r(&now, &local);
  strftime(year, sizeof year, "%Y", &local);
  // "$n" brings the folder and the name without its extension and replaces the text before it, so
  // "old_$n" gives "/d/notes". "$e" includes its dot and is empty for a file without extension.
  // Rows with a null name depend on the run and are checked after the loop.
  const struct {
    const char* path;
    const char* format;
    const char* folder;
    int counter;
    const char* expected;
    bool used;
  } cases[] = {
      {"/d/notes.txt", "$n($c)$e", "", 0, "/d/notes(0).txt", true},
      {"/d/notes.txt", "$n($c)$e", "", 7, "/d/notes(7).txt", true},
      {"/d/notes", "$n($c)$e", "", 1, "/d/notes(1)", true},
      {"/d/notes.txt", "$b$n.bak", "", 0, "/d/notes.bak", false},
      {"/d/notes.txt", "$n$e.bak", "/b", 0, "/b/notes.txt.bak", false},
      {"/d/notes.txt", "$b$n~", "/b", 0, "/b/notes~", false},
      {"/d/notes.txt", "$n$e", "$QM_BACKUP_TEST_DIR/x", 0, "/var/bk/x/notes.txt", false},
      {"/d/notes.txt", "$n_$Y$e", "", 0, nullptr, false},  // the year, checked below
      {"/d/$HOME.txt", "$n($c)$e", "", 0, "/d/$HOME(0).txt", true},
      {"/d/$QM_BACKUP_TEST_DIR", "$n.bak", "", 0, "/d/$QM_BACKUP_TEST_DIR.bak", false},
      {"/d/notes.txt", "old_$n", "", 0, "/d/notes", false},  // "o" is no code; n then sets the name
      {"/d/notes.txt", "$n$xyz", "", 0, "/d/notes$xyz", false},  // nor "x": kept with its "$"
      {"/d/notes.txt", "$n.$s", "", 0, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    int counter = c.counter;
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails.
    bool used = !c.used;
    const wxString name = qmBackupFileName(c.path, c.format, c.folder, counter, used);
    if (c.expected) {
      EXPECT_EQ(U(name), c.expected);
      EXPECT_EQ(used, c.used);
      // The counter goes up by one only when the format uses "$c": 7 gives "notes(7).txt" and
      // comes back as 8.
      EXPECT_EQ(counter, c.counter + (c.used ? 1 : 0));
    }
  }
  int counter = 0;
  bool used = false;
  EXPECT_EQ(U(qmBackupFileName("/d/notes.txt", "$n_$Y$e", "", counter, used)), std::string("/d/notes_") + year + ".txt");
  // "$s" becomes the process id.
  EXPECT_EQ(U(qmBackupFileName("/d/notes.txt", "$n.$s", "", counter, used)), "/d/notes." + std::to_string(getpid()));
  EXPECT_EQ(U(qmBackupFileName("/d/notes.txt", "$n$e", "~/bk", counter, used)), U(wxGetHomeDir()) + "/bk/notes.txt");
  EXPECT_EQ(U(qmBackupFileName("/d/notes.txt", "~", "", counter, used)), U(wxGetHomeDir())) << "a leading ~";
}

TEST(BackupName, ChoiceOfTheNameWritten) {
  const std::string dir = qmtest::MakeTempDir("bkname");
  const wxString path = wxString::FromUTF8(dir + "/n.txt");
  // Sets the file's times `age` seconds back. Files written within the same second could otherwise
  // tie, and the choice of the oldest would not be settled.
  auto make = [&](const std::string& name, int age) {
    qmtest::WriteFile(dir + "/" + name, name);
    const time_t t = time(nullptr) - age;
    utimbuf times{t, t};
    utime((dir + "/" + name).c_str(), &times);
  };
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 0)), dir + "/n(0).txt");
  make("n(0).txt", 50);
  make("n(1).txt", 10);
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 0)), dir + "/n(2).txt");
  // The limit is the highest number allowed, not a count: 2 permits 0, 1 and 2. The call before
  // returned the same name, since choosing creates no file.
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 2)), dir + "/n(2).txt");
  make("n(2).txt", 30);
  // All three numbers are taken, with ages 50, 10 and 30, so number 0 is reused.
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 2)), dir + "/n(0).txt") << "the oldest";
  // Rewriting n(0) makes it the newest, which leaves n(2), at 30 seconds, as the oldest.
  make("n(0).txt", 5);
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 2)), dir + "/n(2).txt");
  EXPECT_EQ(U(qmChooseBackupName(path, "$n($c)$e", "", 0)), dir + "/n(3).txt") << "no limit";
  make("n.bak", 5);
  EXPECT_EQ(U(qmChooseBackupName(path, "$n.bak", "", 2)), dir + "/n.bak") << "one name, overwritten";
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace
