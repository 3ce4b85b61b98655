// The start-up step over a private configuration folder: a fresh user, the one-time backup of
// old built-in word files, the split of a legacy single word file, a word-file folder of the
// user's choice, the key table, the tag list copy; and the helpers it is made of.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/datetime.h>

#include "DocumentFakes.h"
#include "FileSyncTrace.h"
#include "LangSyntaxDump.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmFolderFiles.h"
#include "qmKey.h"
#include "qmStartupSettings.h"
#include "wxIni.h"
#include "wxSection.h"

namespace {

std::string ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "missing";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03o", st.st_mode & 0777);
  return buf;
}

bool SettingsPathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted, one a line.
std::string Listing(const std::string& dir) {
  auto r = qmtest::Run({"ls", "-A", dir});
  return r.exitCode == 0 ? r.out : "missing";
}

// Every entry below a folder with its inode, change time, size and mode, sorted: equal
// snapshots mean nothing was made, written or replaced.
std::string Snapshot(const std::string& dir) {
  auto r = qmtest::Run({"find", dir, "-printf", "%p %i %T@ %C@ %s %m\n"});
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

bool Same(const std::string& a, const std::string& b) { return qmtest::Run({"cmp", a, b}).exitCode == 0; }

std::string Embedded(const char* name) {
  const kor::EmbeddedFile* f = kor::FindEmbedded(qmBuiltinWordFiles(), name);
  return f ? std::string(reinterpret_cast<const char*>(f->data), f->size) : std::string();
}

std::string BuiltinListing() {
  std::string all;
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) all += std::string(f->name) + "\n";
  return all;
}

std::string TableBytes(wxKeyTab& table) {
  wxMemoryBuffer buffer;
  const size_t n = table.SaveTable(buffer);
  return std::string(static_cast<const char*>(buffer.GetData()), n * QM_KEY_RECORD_SIZE);
}

std::string WordFileSource(const std::string& name) { return qmtest::SourceDir() + "/editor/wordfiles/" + name; }
std::string MasterTagList() { return qmtest::SourceDir() + "/editor/resources/TAGLIST.QMT"; }

// A legacy single word file in ISO-8859-1 (made from UTF-8 text by iconv): a line before the
// first section, C/C++ in slot 1, and Fortran 77 in slot 20 twice.
std::string MakeLegacyWordFile(const std::string& dir) {
  const std::string utf8 = dir + "/legacy.utf8";
  const std::string legacy = dir + "/legacy.txt";
  qmtest::WriteFile(utf8,
                    "Word file of an older version\n"
                    "/L1\"C/C++\" C_LANG Line Comment = //\n"
                    "/Delimiters = ~!@%^&*()-+=|\\/{}[]:;\"'<> ,\t.?\n"
                    "/C1\"Keywords\"\n"
                    "auto\n"
                    "/L20\"Fortran 77\" FORTRAN_LANG Line Comment = C Nocase\n"
                    "/C1\"Schl\xc3\xbcsselw\xc3\xb6rter\"\n"
                    "call character common continue\n"
                    "\n"
                    "do double\n"
                    "/L20\"Fortran 77\" second copy, caf\xc3\xa9\n"
                    "/C1\n"
                    "end\n");
  EXPECT_EQ(qmtest::Run({"iconv", "-f", "UTF-8", "-t", "ISO-8859-1", "-o", legacy, utf8}).exitCode, 0);
  return legacy;
}

// Section k (from 1) of a legacy file as awk cuts it: from its "/L" line up to the next one,
// lines joined by line feeds, no line feed at the end.
std::string AwkSection(const std::string& legacy, int k) {
  const char* script =
      "BEGIN { ORS = \"\" } /^\\/L/ && length($0) >= 3 { n++ } n == k { if (c++) print \"\\n\"; print }";
  auto r = qmtest::Run({"awk", "-v", "k=" + std::to_string(k), script, legacy});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

class StartupSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "QM_RESOURCES_DIR"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? v : "", v != nullptr});
    }
    root_ = qmtest::MakeTempDir("start");
    ::mkdir((root_ + "/home").c_str(), 0700);
    ::setenv("HOME", (root_ + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("QM_RESOURCES_DIR", (qmtest::SourceDir() + "/editor/resources").c_str(), 1);
    configDir_ = root_ + "/config/Quillmark";
    wordDir_ = configDir_ + "/wordfiles";
  }
  void TearDown() override {
    SetKeyTableLoadedHook(nullptr);
    qmConfig::Cleanup();
    qmConfig::RemoveSessionTempDir();
    for (const Saved& s : saved_) {
      if (s.set)
        ::setenv(s.name, s.value.c_str(), 1);
      else
        ::unsetenv(s.name);
    }
  }
  // The configuration folder as a previous run left it, before the configuration is read.
  void MakeConfigDir() {
    ::mkdir((root_ + "/config").c_str(), 0700);
    ::mkdir(configDir_.c_str(), 0700);
  }
  qmConfig* Start() {
    qmConfig::Init("", "");
    return qmConfig::Instance();
  }
  qmConfig* Restart() {
    qmConfig::Cleanup();
    return qmConfig::Instance();
  }

  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
  std::string root_, configDir_, wordDir_;
};

}  // namespace

TEST_F(StartupSettingsTest, FreshUserGetsEverythingOnceAndASecondCallChangesNothing) {
  qmConfig* c = Start();
  wxKeyTab keys;
  qmLoadSaveSettings(*c, &keys, true);

  // The word-file folder holds exactly the built-in files, byte for byte.
  EXPECT_EQ(wxString(qmGetWordFileDir(*c)).utf8_string(), wordDir_);
  const std::string builtins = BuiltinListing();
  EXPECT_EQ(Listing(wordDir_), builtins);
  EXPECT_EQ(std::count(builtins.begin(), builtins.end(), '\n'), 18);
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    const std::string path = wordDir_ + "/" + f->name;
    EXPECT_TRUE(Same(path, WordFileSource(f->name))) << f->name;
    EXPECT_EQ(qmtest::ReadFile(path), Embedded(f->name)) << f->name;
    const std::string first = qmtest::ReadFile(path).substr(0, qmtest::ReadFile(path).find('\n'));
    EXPECT_TRUE(std::regex_search(first, std::regex("^/L[0-9]+\"[^\"]+\""))) << first;
  }

  // Private folders for the word files and both theme folders.
  EXPECT_EQ(ModeOf(wordDir_), "700");
  EXPECT_EQ(wxString(qmGetDefaultThemeDir(*c)).utf8_string(), configDir_ + "/DefaultThemeFiles");
  EXPECT_EQ(wxString(qmGetCustomThemeDir(*c)).utf8_string(), configDir_ + "/CustomThemeFiles");
  EXPECT_EQ(ModeOf(configDir_ + "/DefaultThemeFiles"), "700");
  EXPECT_EQ(ModeOf(configDir_ + "/CustomThemeFiles"), "700");

  // The tag list is the user's own copy of the master.
  EXPECT_TRUE(Same(configDir_ + "/TAGLIST.QMT", MasterTagList()));
  EXPECT_EQ(c->tagListFilename.utf8_string(), configDir_ + "/TAGLIST.QMT");
  EXPECT_TRUE(c->tagGroupUpgrade);

  // No key map yet: the defaults of the GNOME keys.
  wxKeyTab gnome;
  ASSERT_TRUE(LoadKeyTable(&gnome, true, QM_KEYMAP_GNOME, configDir_ + "/"));
  EXPECT_GT(keys.GetCount(), 100u);
  EXPECT_EQ(TableBytes(keys), TableBytes(gnome));
  EXPECT_FALSE(SettingsPathExists(configDir_ + "/Quillmark_GNOME.qmk"));

  // The next start makes, copies and replaces nothing.
  const std::string before = Snapshot(configDir_);
  wxKeyTab again;
  qmLoadSaveSettings(*c, &again, true);
  EXPECT_EQ(Snapshot(configDir_), before);
  EXPECT_EQ(TableBytes(again), TableBytes(gnome));
  Restart();
  c = qmConfig::Instance();
  EXPECT_TRUE(c->tagGroupUpgrade);
  const std::string stored = Snapshot(configDir_ + "/wordfiles");
  qmLoadSaveSettings(*c, &again, true);
  EXPECT_EQ(Snapshot(configDir_ + "/wordfiles"), stored);
}

TEST_F(StartupSettingsTest, SynchronizedScrollingIsOffAfterEveryStart) {
  qmConfig* c = Start();
  c->synchronizedScrolling = true;
  c = Restart();
  ASSERT_TRUE(c->synchronizedScrolling);
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_FALSE(c->synchronizedScrolling);
}

TEST_F(StartupSettingsTest, OldBuiltinWordFileGoesToBackupAndTheCurrentOneTakesItsPlace) {
  MakeConfigDir();
  ::mkdir(wordDir_.c_str(), 0700);
  const std::string old = "/L1\"C/C++\" C_LANG an older definition\n/C1\nauto\n";
  const std::string mine = "/L20\"Mine\"\n/C1\nmine\n";
  qmtest::WriteFile(wordDir_ + "/c_cplusplus.qmw", old);
  qmtest::WriteFile(wordDir_ + "/mine.qmw", mine);
  qmtest::WriteFile(root_ + "/old.qmw", old);
  // Not word files of the folder itself: a hidden file and one in a sub-folder.
  qmtest::WriteFile(wordDir_ + "/.java.qmw", "hidden");
  ::mkdir((wordDir_ + "/sub").c_str(), 0700);
  qmtest::WriteFile(wordDir_ + "/sub/java.qmw", "nested");

  qmConfig* c = Start();
  ASSERT_FALSE(c->tagGroupUpgrade);
  const std::string year = wxDateTime::Now().Format("%Y").utf8_string();
  qmLoadSaveSettings(*c, nullptr, false);

  // One dated backup folder with the old file in it.
  const std::string listing = Listing(wordDir_);
  std::istringstream names(listing);
  std::vector<std::string> entries;
  for (std::string n; std::getline(names, n);) entries.push_back(n);
  ASSERT_EQ(entries.size(), 5u) << listing;
  EXPECT_EQ(entries[0], ".java.qmw");
  const std::string backup = entries[1];
  EXPECT_EQ(backup.rfind("Backup_", 0), 0u) << backup;
  EXPECT_NE(backup.find(year), std::string::npos) << backup;
  EXPECT_EQ(entries[2], "c_cplusplus.qmw");
  EXPECT_EQ(entries[3], "mine.qmw");
  EXPECT_EQ(entries[4], "sub");
  EXPECT_EQ(Listing(wordDir_ + "/" + backup), "c_cplusplus.qmw\n");
  EXPECT_EQ(ModeOf(wordDir_ + "/" + backup), "700");
  EXPECT_TRUE(Same(wordDir_ + "/" + backup + "/c_cplusplus.qmw", root_ + "/old.qmw"));

  // The current built-in file is back under its name; everything else is as it was.
  EXPECT_TRUE(Same(wordDir_ + "/c_cplusplus.qmw", WordFileSource("c_cplusplus.qmw")));
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/mine.qmw"), mine);
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/.java.qmw"), "hidden");
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/sub/java.qmw"), "nested");
  EXPECT_TRUE(c->tagGroupUpgrade);

  // Once only: the next start moves nothing, also after the settings were stored and read.
  const std::string after = Snapshot(wordDir_);
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(Snapshot(wordDir_), after);
  c = Restart();
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(Snapshot(wordDir_), after);
}

TEST_F(StartupSettingsTest, LinkedBuiltinWordFileIsBackedUpWithoutTouchingWhatItNames) {
  MakeConfigDir();
  ::mkdir(wordDir_.c_str(), 0700);
  const std::string shared = root_ + "/shared-perl.qmw";
  qmtest::WriteFile(shared, "/L5\"Perl\" shared\n");
  ASSERT_EQ(::symlink(shared.c_str(), (wordDir_ + "/perl.qmw").c_str()), 0);

  qmConfig* c = Start();
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(qmtest::ReadFile(shared), "/L5\"Perl\" shared\n");
  struct stat st {};
  ASSERT_EQ(::lstat((wordDir_ + "/perl.qmw").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/perl.qmw"), Embedded("perl.qmw"));
}

TEST_F(StartupSettingsTest, LegacySingleWordFileIsSplitIntoItsOtherLanguages) {
  const std::string legacy = MakeLegacyWordFile(qmtest::MakeTempDir("legacy"));
  qmConfig* c = Start();
  c->languageFile = wxString::FromUTF8(legacy);
  qmLoadSaveSettings(*c, nullptr, false);

  // C/C++ is a built-in language and is skipped; the second Fortran section gets "_".
  EXPECT_EQ(Listing(wordDir_), "Fortran_77.qmw\nFortran_77_.qmw\n");
  EXPECT_EQ(ModeOf(wordDir_), "700");
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/Fortran_77.qmw"), AwkSection(legacy, 2));
  EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/Fortran_77_.qmw"), AwkSection(legacy, 3));
  // The ISO-8859-1 bytes are kept as they are.
  EXPECT_NE(qmtest::ReadFile(wordDir_ + "/Fortran_77.qmw").find("Schl\xfcsselw\xf6rter"), std::string::npos);
  EXPECT_TRUE(c->tagGroupUpgrade);
}

TEST_F(StartupSettingsTest, ChosenWordFileFolderIsUsedByEveryStep) {
  qmConfig* c = Start();
  const std::string mine = root_ + "/my words";
  c->languageFileDir = wxString::FromUTF8(mine);
  EXPECT_EQ(wxString(qmGetWordFileDir(*c)).utf8_string(), mine);

  // A new folder: the built-in files.
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(Listing(mine), BuiltinListing());
  EXPECT_FALSE(SettingsPathExists(wordDir_));

  // The upgrade backs them up in that folder and writes them again.
  c->tagGroupUpgrade = false;
  qmLoadSaveSettings(*c, nullptr, false);
  const std::string listing = Listing(mine);
  const std::string backup = listing.substr(0, listing.find('\n'));
  EXPECT_EQ(backup.rfind("Backup_", 0), 0u) << listing;
  EXPECT_EQ(listing, backup + "\n" + BuiltinListing());
  EXPECT_EQ(Listing(mine + "/" + backup), BuiltinListing());
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    EXPECT_TRUE(Same(mine + "/" + f->name, WordFileSource(f->name))) << f->name;

  // A legacy file is split into the chosen folder too.
  const std::string legacy = MakeLegacyWordFile(qmtest::MakeTempDir("legacy"));
  const std::string other = root_ + "/other words";
  c->languageFile = wxString::FromUTF8(legacy);
  c->languageFileDir = wxString::FromUTF8(other);
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(Listing(other), "Fortran_77.qmw\nFortran_77_.qmw\n");
  EXPECT_FALSE(SettingsPathExists(wordDir_));
}

TEST_F(StartupSettingsTest, WordFileFolderThatCannotBeMadeWritesNothing) {
  qmConfig* c = Start();
  c->languageFileDir = wxString::FromUTF8(root_ + "/no such parent/words");
  testing::internal::CaptureStdout();
  qmLoadSaveSettings(*c, nullptr, false);
  // The log says why; the start goes on.
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot create wordfile directory " + root_ +
                                                        "/no such parent/words: No such file or directory"),
            std::string::npos);
  EXPECT_FALSE(SettingsPathExists(root_ + "/no such parent"));
  EXPECT_FALSE(SettingsPathExists(wordDir_));
  EXPECT_TRUE(c->tagGroupUpgrade);
  // A file standing where the folder should be is left alone.
  qmtest::WriteFile(root_ + "/plain", "not a folder");
  c->languageFileDir = wxString::FromUTF8(root_ + "/plain");
  c->tagGroupUpgrade = false;
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(qmtest::ReadFile(root_ + "/plain"), "not a folder");
}

TEST_F(StartupSettingsTest, KeyTableComesFromTheKeyMapOfTheScheme) {
  MakeConfigDir();
  const std::string dir = configDir_ + "/";
  int loads = 0;
  wxKeyTab* loaded = nullptr;
  SetKeyTableLoadedHook([&](wxKeyTab& t) {
    ++loads;
    loaded = &t;
  });

  // A saved map keeps its commands and their order.
  wxKeyTab saved;
  ASSERT_TRUE(LoadKeyTable(&saved, true, QM_KEYMAP_GNOME, dir));
  _wxKeyCommand chord;
  ASSERT_TRUE(qmKeyCommandFromText("Ctrl+K,Ctrl+D", 30015, chord));
  ASSERT_TRUE(saved.AddKeyCommand(chord, false));
  ASSERT_TRUE(SaveKeyTable(&saved, QM_KEYMAP_GNOME, dir));
  loads = 0;

  qmConfig* c = Start();
  wxKeyTab keys;
  qmLoadSaveSettings(*c, &keys, true);
  EXPECT_EQ(TableBytes(keys), TableBytes(saved));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loaded, &keys);

  // Another scheme reads its own file.
  wxKeyTab emacs;
  ASSERT_TRUE(qmKeyCommandFromText("Ctrl+X,Ctrl+S", 30104, chord));
  emacs.AddKeyCommand(chord, false);
  ASSERT_TRUE(SaveKeyTable(&emacs, QM_KEYMAP_EMACS, dir));
  c->keyMapMode = QM_KEYMAP_EMACS;
  qmLoadSaveSettings(*c, &keys, true);
  EXPECT_EQ(TableBytes(keys), TableBytes(emacs));

  // An empty key map is an empty table, not the defaults.
  c->keyMapMode = QM_KEYMAP_GNOME;
  qmtest::WriteFile(dir + "Quillmark_GNOME.qmk", "");
  loads = 0;
  qmLoadSaveSettings(*c, &keys, true);
  EXPECT_EQ(keys.GetCount(), 0u);
  EXPECT_EQ(loads, 1);

  // Without the key step the table and the hook are left alone.
  loads = 0;
  keys.AddKeyCommand(chord, false);
  qmLoadSaveSettings(*c, &keys, false);
  EXPECT_EQ(keys.GetCount(), 1u);
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(LoadKeyTable(nullptr, false, QM_KEYMAP_GNOME, dir));
  EXPECT_EQ(loads, 0);
}

TEST_F(StartupSettingsTest, FailedKeyMapWriteKeepsTheOldMap) {
  MakeConfigDir();
  const std::string dir = configDir_ + "/";
  wxKeyTab small;
  _wxKeyCommand cmd;
  ASSERT_TRUE(qmKeyCommandFromText("F5", 30200, cmd));
  small.AddKeyCommand(cmd, false);
  ASSERT_TRUE(SaveKeyTable(&small, QM_KEYMAP_GNOME, dir));
  const std::string old = qmtest::ReadFile(dir + "Quillmark_GNOME.qmk");

  wxKeyTab big;
  ASSERT_TRUE(LoadKeyTable(&big, true, QM_KEYMAP_GNOME, dir));
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(SaveKeyTable(&big, QM_KEYMAP_GNOME, dir));
  }
  EXPECT_EQ(qmtest::ReadFile(dir + "Quillmark_GNOME.qmk"), old);

  qmConfig* c = Start();
  wxKeyTab keys;
  qmLoadSaveSettings(*c, &keys, true);
  EXPECT_EQ(TableBytes(keys), TableBytes(small));
}

TEST_F(StartupSettingsTest, TagListCopyOnlyWhenNeeded) {
  // A file the user already has is kept, and the setting names it.
  MakeConfigDir();
  qmtest::WriteFile(configDir_ + "/TAGLIST.QMT", "[Tag Group - Mine]\n0=a:QMDS:b\n");
  qmConfig* c = Start();
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(qmtest::ReadFile(configDir_ + "/TAGLIST.QMT"), "[Tag Group - Mine]\n0=a:QMDS:b\n");
  EXPECT_EQ(c->tagListFilename.utf8_string(), configDir_ + "/TAGLIST.QMT");

  // A tag list chosen elsewhere stays chosen, and the user copy is not made.
  ::unlink((configDir_ + "/TAGLIST.QMT").c_str());
  c->tagListFilename = "/somewhere/else.qmt";
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_EQ(c->tagListFilename, "/somewhere/else.qmt");
  EXPECT_FALSE(SettingsPathExists(configDir_ + "/TAGLIST.QMT"));
}

TEST_F(StartupSettingsTest, MissingMasterTagListStillNamesTheUserCopy) {
  ::setenv("QM_RESOURCES_DIR", qmtest::MakeTempDir("empty-share").c_str(), 1);
  qmConfig* c = Start();
  qmLoadSaveSettings(*c, nullptr, false);
  EXPECT_FALSE(SettingsPathExists(configDir_ + "/TAGLIST.QMT"));
  EXPECT_EQ(c->tagListFilename.utf8_string(), configDir_ + "/TAGLIST.QMT");
}

TEST_F(StartupSettingsTest, FirstStartFilesWrittenAheadAreTheStepsOwnOnceWaitedFor) {
  qmConfig* c = Start();
  wxKeyTab keys;
  qmtest::FileSyncTrace::Get().Clear();
  qmLoadSaveSettingsAhead(*c, &keys, true);
  // The settings, the key table and the folders are done when the call returns.
  EXPECT_EQ(c->tagListFilename.utf8_string(), configDir_ + "/TAGLIST.QMT");
  EXPECT_TRUE(c->tagGroupUpgrade);
  EXPECT_GT(keys.GetCount(), 100u);
  EXPECT_EQ(ModeOf(wordDir_), "700");
  EXPECT_EQ(ModeOf(configDir_ + "/CustomThemeFiles"), "700");

  qmFinishSettingsFiles();
  // Each file took its name only once its bytes were on the disk, as without the worker.
  const auto events = qmtest::FileSyncTrace::Get().Events();
  std::vector<std::string> written = {configDir_ + "/TAGLIST.QMT"};
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) written.push_back(wordDir_ + "/" + f->name);
  for (const std::string& path : written) {
    const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
    ASSERT_NE(rename, nullptr) << path;
    EXPECT_TRUE(rename->flushedBefore) << path;
    EXPECT_TRUE(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, path)) << path;
  }
  EXPECT_EQ(Listing(wordDir_), BuiltinListing());
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/" + f->name), Embedded(f->name)) << f->name;
  EXPECT_TRUE(Same(configDir_ + "/TAGLIST.QMT", MasterTagList()));
  // No file is left under its hidden name.
  EXPECT_EQ(Snapshot(configDir_).find(".new-"), std::string::npos) << Snapshot(configDir_);

  // Nothing is pending any more, and the next start, either way, changes nothing.
  qmFinishSettingsFiles();
  const std::string before = Snapshot(configDir_);
  qmLoadSaveSettingsAhead(*c, &keys, true);
  qmFinishSettingsFiles();
  EXPECT_EQ(Snapshot(configDir_), before);
  qmLoadSaveSettings(*c, &keys, true);
  EXPECT_EQ(Snapshot(configDir_), before);
}

// The language step of a first start reads the built-in word files from the bytes they are
// being written with: the same files, bytes and modification times as the folder holds once
// they have their names, so the table equals a later reading of the folder.
TEST_F(StartupSettingsTest, FirstStartWordFilesAreGivenAsTheFolderWillHoldThem) {
  qmConfig* c = Start();
  wxKeyTab keys;
  qmLoadSaveSettingsAhead(*c, &keys, true);
  const std::vector<qmLangSyntax::FileBytes> given = qmWordFilesBeingWritten();
  std::vector<std::string> names;
  for (const qmLangSyntax::FileBytes& f : given) {
    names.push_back(f.path.AfterLast('/').utf8_string());
    EXPECT_EQ(f.path.utf8_string(), wordDir_ + "/" + names.back());
    EXPECT_EQ(std::string(f.data, f.size), Embedded(names.back().c_str())) << names.back();
  }
  std::vector<std::string> builtin;
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) builtin.push_back(f->name);
  EXPECT_EQ(names, builtin);
  qmLangSyntax::LoadWordFiles(qmGetWordFileDir(*c), given);
  const std::string fromBytes = LangSyntaxDump();
  EXPECT_EQ(18u, qmLangSyntax::numLanguages);

  EXPECT_TRUE(qmFinishSettingsFiles());
  qmLangSyntax::LoadWordFiles(qmGetWordFileDir(*c));
  EXPECT_EQ(fromBytes, LangSyntaxDump());
  // Nothing is being written any more.
  EXPECT_TRUE(qmWordFilesBeingWritten().empty());
  EXPECT_TRUE(qmFinishSettingsFiles());
}

// A name that another program takes after the bytes were given and before the file could
// take it keeps that program's file, and the wait says that the folder differs from them.
TEST_F(StartupSettingsTest, FirstStartWordFileNameTakenMeanwhileIsReportedByTheWait) {
  qmConfig* c = Start();
  wxKeyTab keys;
  const std::string taken = wordDir_ + "/bash.qmw";
  bool once = false;
  qmtest::FileSyncTrace::Get().SetBeforeSync([&] {
    if (once) return;
    once = true;
    std::ofstream(taken) << "/L1\"Mine\"\n";
  });
  qmLoadSaveSettingsAhead(*c, &keys, true);
  const std::vector<qmLangSyntax::FileBytes> given = qmWordFilesBeingWritten();
  EXPECT_EQ(18u, given.size());
  const bool asGiven = qmFinishSettingsFiles();
  qmtest::FileSyncTrace::Get().SetBeforeSync(nullptr);
  EXPECT_FALSE(asGiven);
  EXPECT_EQ(qmtest::ReadFile(taken), "/L1\"Mine\"\n");
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    if (std::string(f->name) != "bash.qmw")
      EXPECT_EQ(qmtest::ReadFile(wordDir_ + "/" + f->name), Embedded(f->name)) << f->name;
  EXPECT_EQ(Snapshot(configDir_).find(".new-"), std::string::npos);
}

TEST(MasterTagList, IsATagListInTheFormThePaneReads) {
  const std::string bytes = qmtest::ReadFile(MasterTagList());
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(wxString::FromUTF8(bytes.data(), bytes.size()).empty()) << "not UTF-8";
  // The build tree carries the same file in its shared resources.
  EXPECT_EQ(qmtest::ReadFile(std::string(QM_BIN_DIR) + "/resources/TAGLIST.QMT"), bytes);

  wxIni ini(wxString::FromUTF8(MasterTagList()).wc_str(), wxIni::openReadOnly);
  qmArray<wxString, const wxString&> sections;
  ASSERT_GT(ini.GetSectionNames(sections), 2);
  std::vector<std::string> groups;
  for (int i = 0; i < sections.GetSize(); ++i) {
    const wxString name = sections[i];
    if (name == "TagList" || name == "Group List") continue;
    ASSERT_TRUE(name.StartsWith("Tag Group - ")) << name;
    groups.push_back(name.utf8_string());
    wxArrayString values;
    ASSERT_GT(ini.GetSection(name)->GetValues(values), 0) << name;
    for (const wxString& v : values) {
      EXPECT_NE(v.Find(":QMDS:"), wxNOT_FOUND) << v;
      EXPECT_FALSE(v.AfterFirst(':').AfterFirst(':').empty()) << v;
    }
  }
  // "Group List" names the group sections in their order; "ActiveGroup" is one of them.
  wxArrayString listed;
  ini.GetSection("Group List")->GetValues(listed);
  ASSERT_EQ(listed.size(), groups.size());
  for (size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(listed[i].utf8_string(), groups[i]);
  const wxString active = ini.GetSection("TagList")->GetString("ActiveGroup");
  EXPECT_NE(std::find(groups.begin(), groups.end(), ("Tag Group - " + active).utf8_string()), groups.end());
}

TEST(FolderFiles, ListsTheFolderOwnFilesOfOneExtensionSorted) {
  const std::string dir = qmtest::MakeTempDir("walk");
  for (const char* name : {"b.qmw", "a.qmw", "B.qmw", ".hidden.qmw", "x.QMW", "y.qmw.bak", "qmw", "z.qmwx"})
    qmtest::WriteFile(dir + "/" + name, "x");
  ::mkdir((dir + "/folder.qmw").c_str(), 0700);
  ::mkdir((dir + "/sub").c_str(), 0700);
  qmtest::WriteFile(dir + "/sub/c.qmw", "x");
  ::symlink((dir + "/a.qmw").c_str(), (dir + "/link.qmw").c_str());
  ::symlink((dir + "/gone").c_str(), (dir + "/dangling.qmw").c_str());

  wxArrayString files;
  files.Add("kept");
  ASSERT_TRUE(qmListFolderFiles(wxString::FromUTF8(dir), "qmw", files));
  std::vector<std::string> got;
  for (const wxString& f : files) got.push_back(f.utf8_string());
  EXPECT_EQ(got, (std::vector<std::string>{"kept", dir + "/B.qmw", dir + "/a.qmw", dir + "/b.qmw",
                                           dir + "/link.qmw"}));

  // A trailing separator gives the same paths; a missing folder leaves the list alone.
  wxArrayString again;
  ASSERT_TRUE(qmListFolderFiles(wxString::FromUTF8(dir + "/"), "qmw", again));
  EXPECT_EQ(again.size(), 4u);
  EXPECT_EQ(again[0].utf8_string(), dir + "/B.qmw");
  EXPECT_FALSE(qmListFolderFiles(wxString::FromUTF8(dir + "/none"), "qmw", files));
  EXPECT_EQ(files.size(), 5u);
}

TEST(LegacyWordFile, SectionsByLanguageLine) {
  const struct {
    std::string in;
    std::vector<std::string> sections;
  } cases[] = {
      {"", {}},
      {"no language\nat all\n", {}},
      {"before\n/L1\"A\"\na\n\nb\n/L2\"B\"\nc", {"/L1\"A\"\na\n\nb", "/L2\"B\"\nc"}},
      {"/L1\"A\"\r\na\r\n/L2\"B\"\r\n", {"/L1\"A\"\na", "/L2\"B\""}},
      {"/L1\"A\"\ra\r\rb\r", {"/L1\"A\"\na\n\nb"}},
      {"/L1\"A\"\n/L\n/Lx\n", {"/L1\"A\"\n/L", "/Lx"}},
      {std::string("/L1\"A\"\n\0\xe9\n", 10), {std::string("/L1\"A\"\n\0\xe9", 9)}},
  };
  for (const auto& c : cases) EXPECT_EQ(qmSplitLegacyWordFile(c.in), c.sections) << c.in;
}

TEST(LegacyWordFile, FileNameFromTheHeader) {
  const struct {
    std::string header;
    const char* name;
  } cases[] = {
      {"/L20\"Fortran 77\" FORTRAN_LANG", "Fortran_77"},
      {"/L3\"a:b/c\\d'e(f)g\"", "a_b_c_d_e_f_g"},
      {"/L4 no quotes", "wordfile"},
      {"/L5\"\" empty", "wordfile"},
      {"/L6\"open to the end", "open_to_the_end"},
      {"/L7\"../up\"", ".._up"},
      {std::string("/L8\"a\0b\"", 9), "a_b"},
      {"/L9\"caf\xe9\"", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(qmLegacySectionName(c.header).utf8_string(), c.name) << c.header;
}
