// The configuration object over real files: first run, round trip of every setting, what a
// run writes and keeps, outdated, unreadable and malformed files, failing writes, the typed
// row operations, the fix-up passes, the paths and the session folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "FileSizeLimit.h"
#include "QmTest.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmSettingRow.h"

namespace {

std::string FileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return "missing";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03o", st.st_mode & 0777);
  return buf;
}

bool IsDir(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Hex(const char* text) { return std::string(kor::ToHexString(wxString::FromUTF8(text)).utf8_str()); }

// A store read from a file as it lies on disk, for looking at what was written.
std::unique_ptr<wxFileConfig> ReadStore(const std::string& path) {
  const std::string bytes = qmtest::ReadFile(path);
  wxMemoryInputStream in(bytes.data(), bytes.size());
  auto store = std::make_unique<wxFileConfig>(in, wxConvUTF8);
  store->SetExpandEnvVars(false);
  return store;
}

// The stored text of any setting value, used to compare values of every type.
template <typename T>
std::string Text(const T& value) {
  wxString text;
  ToString(value, text, wxString(), wxString());
  return std::string(text.utf8_str());
}
std::string Text(const std::vector<FILEFILTER>& list) {
  std::string all;
  for (const FILEFILTER& f : list)
    all += Text(f) + ";";
  return all;
}
template <typename V>
std::string Text(const std::map<wxString, V>& map) {
  std::string all;
  for (const auto& [path, v] : map)
    all += std::string(path.utf8_str()) + "=" + Text(v) + ";";
  return all;
}

wxArrayString Repeat(size_t n, const char* item) {
  wxArrayString list;
  for (size_t i = 0; i < n; ++i)
    list.Add(item);
  return list;
}

wxArrayString Arr(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items)
    list.Add(wxString::FromUTF8(item));
  return list;
}

// A value of each type that no row has as its default; `i` keeps rows apart.
void Change(int& v, int i) { v = 1000 + i; }
void Change(bool& v, int) { v = !v; }
void Change(wxString& v, int i) { v = wxString::FromUTF8("é|x:$HOME ${PATH} %d ") << i; }
void Change(wxArrayString& v, int i) {
  v.clear();
  v.Add("a|b");
  v.Add(wxString());
  v.Add(wxString::Format("item %d", i));
}
void Change(wxRect& v, int i) { v = wxRect(i, -i, 300 + i, 200 + i); }
void Change(unsigned char& v, int i) { v = static_cast<unsigned char>(v + 1 + i % 7); }
void Change(qmFileEncoding& v, int i) { v = static_cast<qmFileEncoding>(5 + i % 150); }
void Change(qmGNUSortData& v, int) {
  v.scope = 1;
  v.delimiter = ",";
  v.locale = "de_DE.UTF-8";
  v.keys[2].startField = "3";
  v.keys[3].keyOrder = 4;
  v.outputToNewFile = true;
}
void Change(std::map<wxString, std::vector<BOOKMARK>>& m, int i) {
  BOOKMARK a;
  a.line = 4 + i;
  a.column = 2;
  a.name = "a:b";
  a.text = "x|y";
  BOOKMARK b;
  b.line = 9;
  m[wxString::FromUTF8("/a/é b.txt")] = {a, b};
  m["/z:2"] = {b};
}
void Change(std::map<wxString, FILESTATE>& m, int i) {
  FILESTATE s;
  s.wordWrap = true;
  s.encoding = static_cast<qmFileEncoding>(7);
  s.fileSize = 1234 + i;
  s.language = "C++";
  s.line = 40;
  m["/a"] = s;
}
void Change(std::map<wxString, std::vector<std::pair<long long, long long>>>& m, int i) {
  m["/a"] = {{1, 5}, {10, 20 + i}};
  m["/b"] = {{3000000000LL, 3000000001LL}};
}
void Change(std::vector<FILEFILTER>& list, int) {
  list.clear();
  for (int k = 0; k < 12; ++k) {
    FILEFILTER f;
    f.description = wxString::Format("Filter %d", k);
    f.pattern = wxString::Format("*.%d;*.x", k);
    list.push_back(f);
  }
}

// All settings of an object, as texts in row order.
std::vector<std::string> AllTexts(const qmConfig& c) {
  std::vector<std::string> texts;
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes) texts.push_back(Text(c.member));
#include "qmSettingsRows.inc"
#undef QM_SETTING
  return texts;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qmConfig::Cleanup();  // an object another test made would stand in for the first run
    oldHome_ = std::getenv("HOME");
    oldConfigHome_ = std::getenv("XDG_CONFIG_HOME");
    root_ = qmtest::MakeTempDir("cfg");
    home_ = root_ + "/home";
    ::mkdir(home_.c_str(), 0700);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    configDir_ = root_ + "/config/Quillmark";
  }
  void TearDown() override {
    qmConfig::Cleanup();
    qmConfig::RemoveSessionTempDir();
    qmConfig::SetPermissionsProblemHandler(nullptr);
    ::setenv("HOME", oldHome_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
  }
  // Paths as the application sets them up, then the object.
  qmConfig* Start() {
    qmConfig::Init("", "");
    return qmConfig::Instance();
  }
  qmConfig* Restart() {
    qmConfig::Cleanup();
    return qmConfig::Instance();
  }
  void WriteConfig(const std::string& main, const std::string& vol) {
    ::mkdir((root_ + "/config").c_str(), 0700);
    ::mkdir(configDir_.c_str(), 0700);
    if (!main.empty())
      qmtest::WriteFile(MainFile(), main);
    if (!vol.empty())
      qmtest::WriteFile(VolFile(), vol);
  }
  std::string MainFile() const { return configDir_ + "/qmx.conf"; }
  std::string VolFile() const { return configDir_ + "/qmx.conf_vol"; }

  std::string oldHome_, oldConfigHome_, root_, home_, configDir_;
};

const char* const kVersion5 = "[Settings]\nConfig\\ Version=5\n";

}  // namespace

TEST_F(ConfigTest, FirstRunCreatesBothFilesAndStartsFromDefaults) {
  qmConfig* c = Start();
  EXPECT_EQ(FileMode(configDir_), "700");
  EXPECT_TRUE(PathExists(MainFile()));
  EXPECT_TRUE(PathExists(VolFile()));
  EXPECT_FALSE(c->upgraded_);
  EXPECT_FALSE(c->initialized_);
  EXPECT_EQ(c->autoSaveTime, 10);
  EXPECT_EQ(c->mainWindowState, wxRect(-1, -1, 920, 640));
  EXPECT_EQ(c->themeManagerDialogPosition, wxRect(-1, -1, -1, -1));
  EXPECT_EQ(c->keyMapMode, 0);
  EXPECT_EQ(c->frCaretChar, 0x5e);
  EXPECT_EQ(c->printPageBreakChar, 12);
  EXPECT_EQ(c->defaultFileEncoding, qmENCODING_UTF8);
  EXPECT_EQ(c->leftDelims, wxString(" \\\",{}<>"));
  EXPECT_EQ(c->backupFormats, wxString("$n($c)$e|$n$e.bak|$n.bak|$n~"));
  EXPECT_EQ(c->languageColors.size(), 20u);
  EXPECT_EQ(c->languageColorsAutoBack[19], wxString("1,1,1,1,1,1,1,1,1,1,1,1,1"));
  EXPECT_EQ(c->placeListsColumnsWidth.size(), 5u);
  EXPECT_EQ(c->fileTypes.size(), 1u);
  EXPECT_EQ(Text(c->sortFileSettings), Text(qmGNUSortData()));
  EXPECT_EQ(c->funcListSortFunctions, 0);
  EXPECT_TRUE(c->autoCheckForUpdates);
  EXPECT_TRUE(c->fileFilters.empty());
  ASSERT_EQ(c->webSearchUrls.size(), 12u);
  for (const wxString& url : c->webSearchUrls)
    EXPECT_NE(url.Find("$K"), wxNOT_FOUND) << url;
  EXPECT_TRUE(c->webSearchUrls[10].StartsWith("http://") && c->webSearchUrls[10].EndsWith("/search/index.php?q=$K"));
  EXPECT_TRUE(c->webSearchUrls[11].StartsWith("http://") && c->webSearchUrls[11].EndsWith("/search?q=$K"));

  qmConfig::Cleanup();
  for (const std::string& file : {MainFile(), VolFile()})
    EXPECT_EQ(std::string(ReadStore(file)->Read("Settings/Config Version", "").utf8_str()), "5") << file;
  // Values equal to their defaults are not written; the twenty-fold colour lists are, as
  // they no longer have the one-item form of their default.
  const std::string main = qmtest::ReadFile(MainFile());
  EXPECT_EQ(main.find("AutoSaveTime"), std::string::npos) << main;
  EXPECT_EQ(main.find("887"), std::string::npos) << main;
  EXPECT_NE(main.find("[Language\\ Colors]"), std::string::npos) << main;
}

TEST_F(ConfigTest, EverySettingSurvivesARestart) {
  qmConfig* c = Start();
  const std::vector<std::string> before = AllTexts(*c);
  int n = 0;
#define QM_SETTING(kind, member, group, key, def, hint1, hint2, file, passes) Change(c->member, n++);
#include "qmSettingsRows.inc"
#undef QM_SETTING
  // The next start makes its session folder there, so it has to exist.
  c->tempPath = wxString::FromUTF8(root_) + wxString::FromUTF8("/tmp é");
  ::mkdir((root_ + "/tmp é").c_str(), 0700);
  std::vector<std::string> expected = AllTexts(*c);
  ASSERT_EQ(expected.size(), kQmSettingRowCount);
  for (size_t i = 0; i < kQmSettingRowCount; ++i) {
    const qmSettingRow& r = kQmSettingRows[i];
    ASSERT_NE(expected[i], before[i]) << "value not changed for " << r.member;
    // A row read but never written, or written but never read, starts from its default.
    if (!r.saved || !r.loaded)
      expected[i] = before[i];
    // Of two members sharing one key, the later one decides what is stored.
    for (size_t j = i + 1; j < kQmSettingRowCount; ++j)
      if (std::string(r.group) == kQmSettingRows[j].group && std::string(r.key) == kQmSettingRows[j].key)
        expected[i] = expected[j];
  }
  c = Restart();
  const std::vector<std::string> after = AllTexts(*c);
  for (size_t i = 0; i < kQmSettingRowCount; ++i)
    EXPECT_EQ(after[i], expected[i]) << kQmSettingRows[i].member;

  // Each row's entry is in its own file.
  qmConfig::Cleanup();
  auto main = ReadStore(MainFile());
  auto vol = ReadStore(VolFile());
  for (size_t i = 0; i < kQmSettingRowCount; ++i) {
    const qmSettingRow& r = kQmSettingRows[i];
    if (!r.saved || qmSettingIsGroup(r.kind))
      continue;
    const wxString path = wxString::FromUTF8(r.group) + "/" + wxString::FromUTF8(r.key);
    EXPECT_TRUE((r.isVolatile ? vol : main)->HasEntry(path)) << r.member;
    EXPECT_FALSE((r.isVolatile ? main : vol)->HasEntry(path)) << r.member;
  }
  EXPECT_TRUE(vol->HasEntry("Bookmarks/" + kor::ToHexString("/z:2")));
  EXPECT_TRUE(main->HasEntry("File Filters/3131"));
}

TEST_F(ConfigTest, OnlyChangesAreWrittenAndForeignLinesSurvive) {
  WriteConfig(std::string("; kept comment\n") + kVersion5 +
                  "Auto\\ Indent=true\n[Mine]\nfoo=bar\n# another comment\n",
              std::string(kVersion5) + "Unknown=1\n");
  qmConfig* c = Start();
  c->autoIndent = false;
  c->WriteString("Mine", "added", "x", false);
  qmConfig::Cleanup();
  const std::string main = qmtest::ReadFile(MainFile());
  for (const char* line : {"; kept comment", "[Mine]", "foo=bar", "# another comment", "Auto\\ Indent=false", "added=x"})
    EXPECT_NE(main.find(line), std::string::npos) << line << "\n" << main;
  EXPECT_EQ(main.find("Hex\\ Columns"), std::string::npos) << main;
  EXPECT_NE(qmtest::ReadFile(VolFile()).find("Unknown=1"), std::string::npos);

  // A run that changes nothing rewrites both files exactly as they were.
  const std::string vol = qmtest::ReadFile(VolFile());
  Restart();
  qmConfig::Cleanup();
  EXPECT_EQ(qmtest::ReadFile(MainFile()), main);
  EXPECT_EQ(qmtest::ReadFile(VolFile()), vol);
}

// The exit saves both files. A file is written only when the settings' text differs from what
// the file held when it was read, or the file on disk is no longer the one read; what is on
// disk in the end is the same in every case as if the save had written it. A save writes a new
// file in place of the old, so a file's inode tells whether the exit wrote it.
TEST_F(ConfigTest, ExitWritesAFileOnlyWhenItsTextOrTheFileChanged) {
  const auto replace = [](const std::string& path, const std::string& text) {
    ASSERT_TRUE(qmtest::ReplaceFileByRename(path, text));
  };
  struct Case {
    const char* name;
    std::function<void(qmConfig*, const std::string& main, const std::string& vol)> between;
    bool mainWritten, volWritten;
  };
  const Case cases[] = {
      {"nothing changed", [](qmConfig*, const std::string&, const std::string&) {}, false, false},
      {"a main setting changed", [](qmConfig* c, const std::string&, const std::string&) { c->autoSaveTime = 37; },
       true, false},
      {"a remembered setting changed",
       [](qmConfig* c, const std::string&, const std::string&) { c->lastConfigPage = 6; }, false, true},
      {"the main file replaced by another writer",
       [&](qmConfig*, const std::string& main, const std::string&) { replace(main, "[Other]\nkey=1\n"); }, true,
       false},
      {"the remembered file replaced by the same text",
       [&](qmConfig*, const std::string&, const std::string& vol) { replace(vol, qmtest::ReadFile(vol)); }, false,
       true},
      {"the remembered file removed",
       [](qmConfig*, const std::string&, const std::string& vol) { ::unlink(vol.c_str()); }, false, true},
      {"the main file edited in place",
       [](qmConfig*, const std::string& main, const std::string&) {
         std::string text = qmtest::ReadFile(main);
         text[text.size() - 2] = text[text.size() - 2] == '0' ? '1' : '0';  // same size
         qmtest::WriteFile(main, text);
       },
       true, false},
      {"the main file's mode changed",
       [](qmConfig*, const std::string& main, const std::string&) { ::chmod(main.c_str(), 0640); }, true, false},
  };
  using qmtest::InodeOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmConfig* config = Start();
    config->autoSaveTime = 20;
    config->lastConfigPage = 2;
    qmConfig::Cleanup();
    config = Start();
    // Held open, the files the last save made keep their inode numbers from being reused.
    const int mainHeld = ::open(MainFile().c_str(), O_RDONLY | O_CLOEXEC);
    const int volHeld = ::open(VolFile().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(mainHeld, 0);
    ASSERT_GE(volHeld, 0);
    const std::string mainBefore = qmtest::ReadFile(MainFile()), volBefore = qmtest::ReadFile(VolFile());

    c.between(config, MainFile(), VolFile());
    const int autoSaveTime = config->autoSaveTime, lastConfigPage = config->lastConfigPage;
    qmConfig::Cleanup();

    EXPECT_EQ(InodeOf(MainFile()) != InodeOf(mainHeld), c.mainWritten);
    EXPECT_EQ(InodeOf(VolFile()) != InodeOf(volHeld), c.volWritten);
    ::close(mainHeld);
    ::close(volHeld);
    if (!c.mainWritten) EXPECT_EQ(qmtest::ReadFile(MainFile()), mainBefore);
    if (!c.volWritten) EXPECT_EQ(qmtest::ReadFile(VolFile()), volBefore);
    // What the exit left is what the settings hold, whoever touched the files in between.
    config = Start();
    EXPECT_EQ(config->autoSaveTime, autoSaveTime);
    EXPECT_EQ(config->lastConfigPage, lastConfigPage);
    EXPECT_EQ(ReadStore(MainFile())->Read("Other/key", "none"), "none");
    qmConfig::Cleanup();
    ::chmod(MainFile().c_str(), 0600);
  }
}

TEST_F(ConfigTest, SharedKeysKeepTheLaterMembersValue) {
  qmConfig* c = Start();
  c->largeIconsMainToolbar = false;
  c->largeIconsOtherToolbars = true;
  c->countWrappedLineNumbers = false;
  c->countWrappedLineNumbersPrefs = true;
  c = Restart();
  EXPECT_TRUE(c->largeIconsMainToolbar);
  EXPECT_TRUE(c->largeIconsOtherToolbars);
  EXPECT_TRUE(c->countWrappedLineNumbers);
  EXPECT_TRUE(c->countWrappedLineNumbersPrefs);
  qmConfig::Cleanup();
  auto main = ReadStore(MainFile());
  EXPECT_EQ(main->Read("Settings/Large Icons on the Main Toolbar", "?"), "true");
  EXPECT_EQ(main->Read("Settings/Count Wrapped Line Numbers", "?"), "true");
}

TEST_F(ConfigTest, OneSidedRows) {
  WriteConfig(std::string(kVersion5) + "AutoCheckForUpdates=false\n", "");
  qmConfig* c = Start();
  // Read at start-up but never written back: the entry stays as the file had it.
  EXPECT_FALSE(c->autoCheckForUpdates);
  c->autoCheckForUpdates = true;
  // Written at exit when it differs from its default, but never read.
  EXPECT_FALSE(c->sharedHome);
  c->sharedHome = true;
  qmConfig::Cleanup();
  auto main = ReadStore(MainFile());
  EXPECT_EQ(main->Read("Settings/AutoCheckForUpdates", "?"), "false");
  EXPECT_EQ(main->Read("Settings/SharedHome", "?"), "true");
  c = qmConfig::Instance();
  EXPECT_FALSE(c->autoCheckForUpdates);
  EXPECT_FALSE(c->sharedHome);
}

TEST_F(ConfigTest, OutdatedFileIsKeptBesideAndReplacedByDefaults) {
  struct Case {
    const char* name;
    std::string main, vol;
    bool mainDiscarded, volDiscarded;
  } cases[] = {
      {"main version 4", "[Settings]\nConfig\\ Version=4\nAutoSaveTime=33\n",
       std::string(kVersion5) + "LastConfigPage=3\n", true, false},
      {"volatile without version", std::string(kVersion5) + "AutoSaveTime=33\n",
       "[Settings]\nLastConfigPage=3\n", false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    WriteConfig(k.main, k.vol);
    qmConfig* c = Start();
    EXPECT_TRUE(c->upgraded_);
    EXPECT_EQ(c->autoSaveTime, k.mainDiscarded ? 10 : 33);
    EXPECT_EQ(c->lastConfigPage, k.volDiscarded ? 0 : 3);
    EXPECT_EQ(PathExists(MainFile() + ".old"), k.mainDiscarded);
    EXPECT_EQ(PathExists(VolFile() + ".old"), k.volDiscarded);
    if (k.mainDiscarded) {
      EXPECT_EQ(qmtest::ReadFile(MainFile() + ".old"), k.main);
    }
    if (k.volDiscarded) {
      EXPECT_EQ(qmtest::ReadFile(VolFile() + ".old"), k.vol);
    }
    qmConfig::Cleanup();
    EXPECT_EQ(ReadStore(MainFile())->Read("Settings/Config Version", ""), "5");
    EXPECT_EQ(ReadStore(VolFile())->Read("Settings/Config Version", ""), "5");
    EXPECT_EQ(ReadStore(MainFile())->HasEntry("Settings/AutoSaveTime"), !k.mainDiscarded);
  }
}

// Each dropped file is kept under a name of its own: a second upgrade does not overwrite the first.
TEST_F(ConfigTest, DroppedFilesAreNumberedNeverOverwritten) {
  const std::string first = "[Settings]\nConfig\\ Version=4\nAutoSaveTime=33\n";
  const std::string second = "[Settings]\nConfig\\ Version=3\nAutoSaveTime=44\n";
  for (const std::string& text : {first, second}) {
    WriteConfig(text, std::string(kVersion5));
    Start();
    qmConfig::Cleanup();
  }
  EXPECT_EQ(qmtest::ReadFile(MainFile() + ".old"), first);
  EXPECT_EQ(qmtest::ReadFile(MainFile() + ".old.1"), second);
  EXPECT_FALSE(PathExists(MainFile() + ".old.2"));
}

// A program that never saves leaves the empty files its first start made; later starts take
// them as new files: nothing is kept aside, however often it starts, while an outdated file
// beside an empty one is still kept.
TEST_F(ConfigTest, EmptyFilesLeftByAStartThatNeverSavedAreNotKeptAside) {
  const std::string outdated = "[Settings]\nConfig\\ Version=4\nLastConfigPage=3\n";
  struct Case {
    const char* name;
    std::string vol;
    bool volKept;
  } cases[] = {
      {"both empty", "", false},
      {"outdated volatile file", outdated, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    Start();
    qmConfig::Cleanup();
    for (int start = 0; start < 3; ++start) {
      SCOPED_TRACE(start);
      qmtest::WriteFile(MainFile(), "");
      qmtest::WriteFile(VolFile(), start == 0 ? k.vol : std::string());
      qmConfig* c = Start();
      EXPECT_EQ(c->upgraded_, start == 0 && k.volKept);
      EXPECT_EQ(c->lastConfigPage, 0);
      qmConfig::Cleanup();
      EXPECT_EQ(ReadStore(MainFile())->Read("Settings/Config Version", ""), "5");
      EXPECT_EQ(ReadStore(VolFile())->Read("Settings/Config Version", ""), "5");
    }
    EXPECT_FALSE(PathExists(MainFile() + ".old"));
    EXPECT_EQ(PathExists(VolFile() + ".old"), k.volKept);
    if (k.volKept) {
      EXPECT_EQ(qmtest::ReadFile(VolFile() + ".old"), outdated);
    }
    EXPECT_FALSE(PathExists(VolFile() + ".old.1"));
  }
}

// Entries the program does not know keep their bytes, also bytes that are no UTF-8.
TEST_F(ConfigTest, UnknownEntriesKeepTheirBytes) {
  WriteConfig(std::string(kVersion5) + "x=\xff\xfe\n; caf\xe9\n[Mine]\ny=caf\xe9 \xc3\xa9\n",
              std::string(kVersion5));
  qmConfig* c = Start();
  c->autoIndent = !c->autoIndent;  // something to write
  qmConfig::Cleanup();
  const std::string main = qmtest::ReadFile(MainFile());
  for (const char* bytes : {"x=\xff\xfe\n", "; caf\xe9\n", "y=caf\xe9 \xc3\xa9\n"})
    EXPECT_NE(main.find(bytes), std::string::npos) << main;
}

TEST_F(ConfigTest, UnreadableFileIsLeftAloneAndNotRewritten) {
  WriteConfig("", std::string(kVersion5) + "LastConfigPage=3\n");
  ASSERT_EQ(::mkdir(MainFile().c_str(), 0700), 0);  // cannot be read as a file
  qmConfig* c = Start();
  EXPECT_FALSE(c->upgraded_);
  EXPECT_EQ(c->autoSaveTime, 10);
  EXPECT_EQ(c->lastConfigPage, 3);
  c->autoSaveTime = 20;
  c->lastConfigPage = 4;
  qmConfig::Cleanup();
  EXPECT_TRUE(IsDir(MainFile()));
  EXPECT_FALSE(PathExists(MainFile() + ".old"));
  EXPECT_EQ(ReadStore(VolFile())->Read("Settings/LastConfigPage", ""), "4");
}

TEST_F(ConfigTest, FailedWriteLeavesThePreviousFiles) {
  qmConfig* c = Start();
  c->autoSaveTime = 20;
  c->lastConfigPage = 2;
  qmConfig::Cleanup();
  const std::string main = qmtest::ReadFile(MainFile());
  const std::string vol = qmtest::ReadFile(VolFile());

  c = qmConfig::Instance();
  c->autoSaveTime = 30;
  c->lastConfigPage = 5;
  // The disk refuses every write beyond a few bytes, as a full disk would.
  {
    qmtest::FileSizeLimit limit(16);
    ASSERT_TRUE(limit.ok());
    qmConfig::Cleanup();
  }

  EXPECT_EQ(qmtest::ReadFile(MainFile()), main);
  EXPECT_EQ(qmtest::ReadFile(VolFile()), vol);
  wxArrayString left;
  wxDir::GetAllFiles(configDir_, &left, "*", wxDIR_FILES);
  EXPECT_EQ(left.size(), 2u) << "temporary files left behind";
}

TEST_F(ConfigTest, MalformedEntriesLoadToTheirFallbacks) {
  WriteConfig(qmtest::ReadFile(qmtest::DataDir() + "/malformed_main.conf"),
              qmtest::ReadFile(qmtest::DataDir() + "/malformed_vol.conf"));
  qmConfig* c = Start();
  EXPECT_FALSE(c->upgraded_);
  EXPECT_EQ(c->autoSaveTime, 12);
  EXPECT_EQ(c->hexColumns, 0);
  EXPECT_EQ(c->maxColumns, 1);
  EXPECT_EQ(c->windowHeightLimit, 0);
  EXPECT_FALSE(c->autoIndent);
  EXPECT_TRUE(c->syntaxHighlighting);
  EXPECT_TRUE(c->correctSyntax);
  EXPECT_TRUE(c->braceMatchInComments);
  EXPECT_EQ(c->defaultOpenFileEncoding, qmENCODING_UTF8);
  EXPECT_EQ(c->defaultFileEncoding, qmENCODING_UTF8);
  EXPECT_EQ(c->lastEncoding, qmENCODING_AUTODETECT);
  EXPECT_EQ(c->lineColumnChar, "p");
  EXPECT_EQ(c->languageFile, "");
  EXPECT_EQ(c->dictionary, "a");
  EXPECT_EQ(c->newFileSyntax, "ab");
  EXPECT_EQ(c->leftDelims, "");
  EXPECT_EQ(c->rightDelims, wxString(" \\\",{}<>"));
  EXPECT_EQ(Text(c->fileTypes), Text(Arr({"a", "", "b"})));
  // A single stored colour list item stands for twenty; two items stay two.
  EXPECT_EQ(c->languageColors, Repeat(20, "1,2,3"));
  EXPECT_EQ(c->languageColorsBack, Arr({"4", "5"}));
  EXPECT_EQ(c->scriptUID, Arr({"31500", "59999", "x", "41500", "37035"}));
  ASSERT_EQ(c->webSearchUrls.size(), 12u);
  EXPECT_EQ(c->webSearchUrls[9], "http://example.invalid/9?q=$K");
  EXPECT_TRUE(c->webSearchUrls[10].EndsWith("/search/index.php?q=$K"));
  EXPECT_EQ(c->filesFavoriteFiles, Arr({"ftp://host/a", "ftp://host/b", "sftp://host/c", "FTP:/host/d"}));
  EXPECT_EQ(c->frCaretChar, 94);
  EXPECT_EQ(c->printPageBreakChar, 255);
  ASSERT_EQ(c->fileFilters.size(), 4u);
  EXPECT_EQ(c->fileFilters[0].description, "Zero");
  EXPECT_EQ(c->fileFilters[1].description, "One");
  EXPECT_EQ(c->fileFilters[2].description, "Two");
  EXPECT_EQ(c->fileFilters[2].pattern, "");
  EXPECT_EQ(c->fileFilters[3].description, "Ten");

  EXPECT_EQ(c->mainWindowState, wxRect(10, 20, 0, 0));
  EXPECT_EQ(c->lastConfigPage, -3);
  EXPECT_EQ(c->sortFileSettings.scope, 1);
  EXPECT_TRUE(c->sortFileSettings.mergeResults);
  EXPECT_EQ(c->sortFileSettings.sortOrder, 2);
  EXPECT_EQ(c->sortFileSettings.locale, "C");
  // "BookMarks" is the same group as "Bookmarks"; its list keys are not file entries.
  EXPECT_EQ(c->bookmarkString, Arr({" Line", " Col"}));
  ASSERT_EQ(c->bookmarks.size(), 1u);
  const std::vector<BOOKMARK>& marks = c->bookmarks["/x/a.txt"];
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].name, "n:1");
  EXPECT_EQ(marks[0].text, "line");
  EXPECT_EQ(marks[0].line, 4);
  EXPECT_EQ(marks[0].column, 2);
  EXPECT_EQ(marks[1].line, 0);
  EXPECT_EQ(marks[1].column, 7);
  const std::vector<std::pair<long long, long long>> folds{{1, 5}, {0, 0}, {7, 0}};
  EXPECT_EQ(c->codeFoldingNew["/x/a.txt"], folds);
  EXPECT_TRUE(c->fileState["/x/a.txt"].wordWrap);
  EXPECT_TRUE(c->fileState["/x/a.txt"].columnMode);
  EXPECT_EQ(c->fileState["/x/a.txt"].encoding, qmENCODING_UTF8);

  // The malformed lines the store could not read are written back as they were.
  qmConfig::Cleanup();
  const std::string main = qmtest::ReadFile(MainFile());
  EXPECT_NE(main.find("this line is not an entry"), std::string::npos) << main;
  EXPECT_NE(main.find("; hand-edited, with mistakes"), std::string::npos) << main;
  // So are the malformed entries of settings nobody changed: the user's text stays for the user
  // to mend, instead of being replaced by what the program fell back on.
  for (const char* entry : {"AutoSaveTime=12abc\n", "Hex\\ Columns=abc\n", "Max\\ Columns=4294967297\n",
                            "Brace\\ Match\\ In\\ Comments=no\n", "Syntax\\ Highlighting=\n",
                            "Default\\ File\\ Encoding=abc\n",
                            // a list's item keeps its text in its new place (index 2 of four)
                            "[File Filters]\n30=5A65726F:2A2E30\n31=4F6E65:2A2E31\n32=54776F\n33=54656E:2A2E3130\n"})
    EXPECT_NE(main.find(entry), std::string::npos) << entry << "\n" << main;
  // And the per-file entries of the remembered file (folds, bookmarks, file states).
  const std::string vol = qmtest::ReadFile(VolFile());
  for (const char* entry : {"2F782F612E747874=1:5|x|7\n", "2F782F612E747874=6E3A31:6C696E65:4:2|:::7\n",
                            "2F782F612E747874=true|true\n"})
    EXPECT_NE(vol.find(entry), std::string::npos) << entry << "\n" << vol;

  // A changed setting writes its own text, also when it is changed back to the value the
  // malformed entry read as.
  c = Restart();
  EXPECT_EQ(c->autoSaveTime, 12);
  c->autoSaveTime = 30;
  c = Restart();
  EXPECT_EQ(c->autoSaveTime, 30);
  c->autoSaveTime = 12;
  c->hexColumns = 8;
  // A file's state forgotten and remembered again with the value its entry read as is the
  // program's own: written in full.
  const FILESTATE state = c->fileState["/x/a.txt"];
  c->EraseFileStateKey("/x/a.txt");
  c->fileState["/x/a.txt"] = state;
  c->codeFoldingNew["/x/a.txt"] = {{2, 3}};
  c = Restart();
  EXPECT_EQ(c->autoSaveTime, 12);
  EXPECT_EQ(c->hexColumns, 8);
  qmConfig::Cleanup();
  const std::string after = qmtest::ReadFile(MainFile());
  EXPECT_NE(after.find("AutoSaveTime=12\n"), std::string::npos) << after;
  EXPECT_NE(after.find("Hex\\ Columns=8\n"), std::string::npos) << after;
  EXPECT_NE(after.find("Brace\\ Match\\ In\\ Comments=no\n"), std::string::npos) << after;
  const std::string volAfter = qmtest::ReadFile(VolFile());
  wxString stateText;
  ToString(state, stateText, wxString(), wxString());
  EXPECT_NE(volAfter.find("2F782F612E747874=" + stateText.utf8_string() + "\n"), std::string::npos) << volAfter;
  EXPECT_EQ(volAfter.find("true|true\n"), std::string::npos) << volAfter;
  EXPECT_NE(volAfter.find("2F782F612E747874=2:3\n"), std::string::npos) << volAfter;
  EXPECT_NE(volAfter.find("2F782F612E747874=6E3A31:6C696E65:4:2|:::7\n"), std::string::npos) << volAfter;
}

TEST_F(ConfigTest, SingleTexts) {
  WriteConfig(std::string(kVersion5) + "[Order]\nb=1\nA=2\nc=3\n[Order/Sub]\nd=4\n", "");
  qmConfig* c = Start();
  EXPECT_EQ(c->GetString("Nowhere", "x", "dflt", false), "dflt");
  EXPECT_TRUE(c->WriteString("G", "k", "$HOME/${USER}", false));
  EXPECT_EQ(c->GetString("G", "k", "", false), "$HOME/${USER}");
  EXPECT_EQ(c->GetString("G", "k", "other", true), "other");
  EXPECT_EQ(c->GetString("g", "K", "", false), "$HOME/${USER}");  // names ignore case

  std::vector<wxString> keys;
  c->GetGroupKeys("Order", keys, false);
  EXPECT_EQ(keys, (std::vector<wxString>{"A", "b", "c"}));
  keys.clear();
  c->GetGroupKeys("Missing", keys, false);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(c->GetString("Order", "A", "", false), "2");  // path restored after listing

  EXPECT_TRUE(c->DeleteString("G", "k", false));
  EXPECT_FALSE(c->DeleteString("G", "k", false));
  c->SetWindowState("Output", "layout|1");
  EXPECT_EQ(c->WindowState("Output"), "layout|1");
  qmConfig::Cleanup();
  const std::string main = qmtest::ReadFile(MainFile());
  EXPECT_EQ(main.find("[G]"), std::string::npos) << main;
  EXPECT_EQ(ReadStore(VolFile())->Read("Dockable Windows/Output", ""), "layout|1");
  // No environment expansion on the way through the file either.
  c = qmConfig::Instance();
  c->WriteString("G", "k", "$HOME", false);
  c = Restart();
  EXPECT_EQ(c->GetString("G", "k", "", false), "$HOME");
}

TEST_F(ConfigTest, SingleKeyRowsWriteOnlyWhatDiffers) {
  qmConfig* c = Start();
  struct Step {
    int value;
    const char* stored;  // nullptr: no entry
  } steps[] = {{0, nullptr}, {5, "5"}, {0, "0"}};
  for (const Step& s : steps) {
    c->SaveSetting(s.value, "T", "n", "0", "", "", false);
    EXPECT_EQ(c->GetString("T", "n", "<none>", false), s.stored ? s.stored : "<none>") << s.value;
  }
  wxString text("Abc");
  c->SaveSetting(text, "T", "s", kor::ToHexString("Abc"), "", "", false);
  EXPECT_EQ(c->GetString("T", "s", "<none>", false), "<none>");
  text = "abc";
  c->SaveSetting(text, "T", "s", kor::ToHexString("Abc"), "", "", false);
  EXPECT_EQ(c->GetString("T", "s", "<none>", false), Hex("abc"));
  int loaded = -1;
  c->LoadSetting(loaded, "T", "missing", "7", "", "", false);
  EXPECT_EQ(loaded, 7);
}

TEST_F(ConfigTest, PerFileMapsAndTheFilterList) {
  qmConfig* c = Start();
  std::map<wxString, std::vector<std::pair<long long, long long>>> folds{
      {"/a", {{1, 2}}}, {"/b", {}}, {"", {{3, 4}}}};
  c->WriteString("M", kor::ToHexString("/b"), "9:9", true);
  c->SaveSettingAsMap(folds, "M", "", "", "", "", true);
  EXPECT_EQ(c->GetString("M", kor::ToHexString("/a"), "", true), "1:2");
  EXPECT_EQ(c->GetString("M", kor::ToHexString("/b"), "<none>", true), "<none>");  // empty value deletes
  std::vector<wxString> keys;
  c->GetGroupKeys("M", keys, true);
  EXPECT_EQ(keys.size(), 1u);  // the empty path was skipped
  std::map<wxString, std::vector<std::pair<long long, long long>>> loaded{{"/stale", {}}};
  c->LoadSettingAsMap(loaded, "M", "", "", "", "", true);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded.begin()->first, "/a");
  c->LoadSettingAsMap(loaded, "Missing", "", "", "", "", true);
  EXPECT_TRUE(loaded.empty());

  c->EraseFileStateKey("/f");  // nothing there: harmless
  c->fileState["/f"] = FILESTATE();
  c->WriteString("File State", kor::ToHexString("/f"), "x", true);
  c->EraseFileStateKey("/f");
  EXPECT_TRUE(c->fileState.empty());
  EXPECT_EQ(c->GetString("File State", kor::ToHexString("/f"), "<none>", true), "<none>");

  // Twelve filters keep their order; a shorter list drops the rest, and a stray key too.
  std::vector<FILEFILTER> filters(12);
  for (int i = 0; i < 12; ++i)
    filters[i].description = wxString::Format("f%d", i);
  c->SaveSettingAsVector(filters, "Filters", "", "", "", "", false);
  EXPECT_EQ(c->GetString("Filters", "3131", "", false), Hex("f11") + ":");
  std::vector<FILEFILTER> back;
  c->LoadSettingAsVector(back, "Filters", "", "", "", "", false);
  ASSERT_EQ(back.size(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(back[i].description, wxString::Format("f%d", i));
  c->WriteString("Filters", "zz", Hex("stray") + ":", false);
  filters.resize(2);
  c->SaveSettingAsVector(filters, "Filters", "", "", "", "", false);
  keys.clear();
  c->GetGroupKeys("Filters", keys, false);
  EXPECT_EQ(keys, (std::vector<wxString>{"30", "31"}));
  c->LoadSettingAsVector(back, "Missing", "", "", "", "", false);
  EXPECT_TRUE(back.empty());
}

TEST_F(ConfigTest, FixConfigMovesOldScriptIds) {
  qmConfig* c = Start();
  c->scriptUID = Arr({"59999", "60000", "65535", "x", " 70000abc", "-5", "99999999999999999999"});
  c->FixConfig();
  EXPECT_EQ(c->scriptUID, Arr({"59999", "31500", "37035", "x", "41500", "-5", "99999999999999999999"}));
}

TEST_F(ConfigTest, FixUpConfigGrowsOldWebListsAndMendsRemoteFavourites) {
  qmConfig* c = Start();
  const wxArrayString defaults = c->webSearchUrls;
  for (size_t n : {9u, 10u, 11u}) {
    c->webSearchUrls = Repeat(n, "u");
    c->FixUpConfig();
    EXPECT_EQ(c->webSearchUrls.size(), n == 10 ? 12u : n);
  }
  c->webSearchUrls = Repeat(10, "u");
  c->FixUpConfig();
  EXPECT_EQ(c->webSearchUrls[10], defaults[10]);
  EXPECT_EQ(c->webSearchUrls[11], defaults[11]);
  c->filesFavoriteFiles = Arr({"ftp:/host/a", "ftp://host/b", "sftp:/host/c", "FTP:/host/d", "/local/ftp:/x"});
  c->FixUpConfig();
  EXPECT_EQ(c->filesFavoriteFiles,
            Arr({"ftp://host/a", "ftp://host/b", "sftp://host/c", "FTP:/host/d", "/local/ftp:/x"}));
}

TEST_F(ConfigTest, AlternateConfigFile) {
  const std::string dir = root_ + "/alt";
  ::mkdir(dir.c_str(), 0700);
  const wxString dflt = "/default/qmx.conf";
  struct Case {
    std::string alternate;
    bool haveFile;
    wxString expected;
  } cases[] = {
      {"", true, dflt},
      {dir + "/", true, wxString::FromUTF8(dir + "/qmx.conf")},
      {dir + "/other.conf", true, wxString::FromUTF8(dir + "/qmx.conf")},
      {dir + "/other.conf", false, dflt},
      {dir, true, dflt},  // without the separator the name is taken as a file in root_
      {root_ + "/missing/qmx.conf", true, dflt},
  };
  for (const Case& k : cases) {
    if (k.haveFile)
      qmtest::WriteFile(dir + "/qmx.conf", "");
    else
      ::unlink((dir + "/qmx.conf").c_str());
    EXPECT_EQ(qmConfig::ResolveConfigFile(dflt, wxString::FromUTF8(k.alternate)), k.expected) << k.alternate;
  }
  qmtest::WriteFile(root_ + "/qmx.conf", "");
  EXPECT_EQ(qmConfig::ResolveConfigFile(dflt, wxString::FromUTF8(dir)), wxString::FromUTF8(root_ + "/qmx.conf"));

  qmtest::WriteFile(dir + "/qmx.conf", kVersion5);
  qmConfig::Init("", wxString::FromUTF8(dir + "/"));
  EXPECT_EQ(qmConfig::ConfigFile(), wxString::FromUTF8(dir + "/qmx.conf"));
  EXPECT_EQ(qmConfig::VolatileFile(), wxString::FromUTF8(dir + "/qmx.conf_vol"));
  qmConfig* c = qmConfig::Instance();
  EXPECT_EQ(c->ConfigPath(true), wxString::FromUTF8(dir + "/"));
  EXPECT_EQ(c->ConfigPath(false), wxString::FromUTF8(dir));
}

TEST_F(ConfigTest, SessionFolderIsPrivateNewAndRemovedSafely) {
  qmConfig* c = Start();
  const std::string session(c->TempPath(false).utf8_str());
  EXPECT_EQ(session, home_ + "/.kor/" + std::string(qmConfig::SessionId().utf8_str()));
  EXPECT_EQ(std::string(c->TempPath(true).utf8_str()), session + "/");
  EXPECT_EQ(qmConfig::SessionId().Find('/'), wxNOT_FOUND);
  EXPECT_EQ(FileMode(session), "700");
  // A UUID, the process id and the login name, run together.
  EXPECT_EQ(qmConfig::SessionId().Mid(36, std::to_string(::getpid()).size()), wxString(std::to_string(::getpid())));

  // Contents are removed; a link inside is removed without touching what it points to.
  const std::string outside = root_ + "/outside";
  ::mkdir(outside.c_str(), 0700);
  qmtest::WriteFile(outside + "/keep", "x");
  ::mkdir((session + "/sub").c_str(), 0700);
  qmtest::WriteFile(session + "/sub/f", "y");
  ASSERT_EQ(::symlink(outside.c_str(), (session + "/link").c_str()), 0);
  const std::string foreign = home_ + "/.kor/someone-else";
  ::mkdir(foreign.c_str(), 0700);
  qmConfig::Cleanup();
  EXPECT_TRUE(IsDir(session));  // the object's end does not remove it
  qmConfig::RemoveSessionTempDir();
  EXPECT_FALSE(PathExists(session));
  EXPECT_TRUE(PathExists(outside + "/keep"));
  EXPECT_TRUE(IsDir(foreign));
}

TEST_F(ConfigTest, TempPathSetting) {
  const std::string base = root_ + "/tmpbase";
  ::mkdir(base.c_str(), 0755);
  WriteConfig(std::string(kVersion5) + "TempPath=" + Hex(base.c_str()) + "\n", "");
  qmConfig* c = Start();
  EXPECT_EQ(std::string(c->TempPath(false).utf8_str()), base + "/" + std::string(qmConfig::SessionId().utf8_str()));
  EXPECT_EQ(FileMode(std::string(c->TempPath(false).utf8_str())), "700");

  // A missing base: the user is told which folder, and start-up ends.
  qmConfig::Cleanup();
  WriteConfig(std::string(kVersion5) + "TempPath=" + Hex((root_ + "/nope").c_str()) + "\n", "");
  wxString reported;
  qmConfig::SetPermissionsProblemHandler([&](const wxString& dir) { reported = dir; });
  EXPECT_THROW(qmConfig::Instance(), std::runtime_error);
  EXPECT_EQ(std::string(reported.utf8_str()), root_ + "/nope/");
  EXPECT_NE(qmConfig::PermissionsProblemMessage(reported).Find(reported), wxNOT_FOUND);
  EXPECT_FALSE(PathExists(root_ + "/nope"));
  // The failed start wrote nothing, and a later one works.
  WriteConfig(kVersion5, "");
  EXPECT_NE(qmConfig::Instance(), nullptr);
}
