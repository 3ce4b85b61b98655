// The settings object over real files in a private configuration folder: first run, version
// checks, what a save writes, hand-edited files, nested and blank-ended keys, raw entries,
// paths, the session folder, failed writes and saves that leave a file as it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "FileSizeLimit.h"
#include "QmTest.h"
#include "korHelpers.h"
#include "twConfig.h"

namespace {

using Entries = std::map<std::string, std::string>;

void Collect(wxFileConfig& store, const wxString& path, Entries& out) {
  store.SetPath(path);
  wxString name;
  long cookie = 0;
  for (bool more = store.GetFirstEntry(name, cookie); more; more = store.GetNextEntry(name, cookie))
    out[(path == "/" ? "" : path.Mid(1) + "/").utf8_string() + name.utf8_string()] =
        store.Read(name, wxString()).utf8_string();
  std::vector<wxString> groups;
  for (bool more = store.GetFirstGroup(name, cookie); more; more = store.GetNextGroup(name, cookie))
    groups.push_back(name);
  for (const wxString& group : groups) {
    Collect(store, (path == "/" ? "" : path) + "/" + group, out);
    store.SetPath(path);
  }
}

// Every entry of a file as "group path/name" -> value, read as the toolkit reads it.
Entries FileEntries(const std::string& path) {
  const std::string bytes = qmtest::ReadFile(path);
  wxMemoryInputStream in(bytes.data(), bytes.size());
  wxFileConfig store(in, wxConvUTF8);
  store.SetExpandEnvVars(false);
  Entries out;
  Collect(store, "/", out);
  return out;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qmtest::MakeTempDir("cfg");
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    ::setenv("TMPDIR", (home_ + "/tmp").c_str(), 1);
    ::mkdir((home_ + "/tmp").c_str(), 0700);
    dir_ = home_ + "/config/TwinlensX Lite";
    main_ = dir_ + "/twx.conf";
    vol_ = main_ + "_vol";
  }
  void TearDown() override {
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  twConfig* Start() {
    twConfig::SetupPaths("", "");
    return twConfig::Instance();
  }
  twConfig* Restart() {
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
    return Start();
  }
  void WriteFixture(const std::string& path, const std::string& text) {
    ::mkdir((home_ + "/config").c_str(), 0700);
    ::mkdir(dir_.c_str(), 0700);
    qmtest::WriteFile(path, text);
  }

  std::string home_, dir_, main_, vol_;
};

}  // namespace

TEST_F(ConfigTest, FirstRunWritesOnlyVersionsAndNonCanonicalDefaults) {
  twConfig* config = Start();
  EXPECT_TRUE(config->newConfigFile_);
  EXPECT_EQ(config->tabStopValue_, 2);
  EXPECT_EQ(config->mainToolbarState_, 3);
  EXPECT_EQ(config->keyMapMode_, 0);
  EXPECT_EQ(config->state_, wxRect(-1, -1, -1, -1));
  EXPECT_EQ(config->printPreviewWinRc_, wxRect(-1, -1, 900, 700));
  EXPECT_EQ(config->ignoreFoldersFileTypes_, "*.svn");
  EXPECT_EQ(config->displaySetDateAndTimeFormat_, "M/d/yyyy h:mm:ss tt");
  EXPECT_EQ(config->currentRules_, "Update Left To Right");
  EXPECT_FALSE(config->disableWORDParsing_);
  EXPECT_TRUE(config->sessionProperty_.empty());
  EXPECT_EQ(config->GetString("Settings", "Config Version", "0", false), "5");
  EXPECT_EQ(config->GetString("Settings", "Config Version", "0", true), "6");
  twConfig::Cleanup();

  const auto hex = [](const char* text) { return kor::ToHexString(text).utf8_string(); };
  const Entries expectedMain = {
      {"Settings/Config Version", "5"},
      {"Settings/DisableWORDParsing", "false"},
      {"Settings/DisablePDFParsing", "false"},
      {"IgnoreOptions/IgnoreFoldersFileTypes", "2A2E73766E"},
      {"Display/Set Date and Time Format", hex("M/d/yyyy h:mm:ss tt")},
      {"FindDuplicate/FileMaxSizeType", "4B42"},
      {"FindDuplicate/FileMinSizeType", "4B42"},
      {"Settings/CurrentRules", hex("Update Left To Right")},
      {"PrintSettings/Page Header", hex("&f %x, %X")},
      {"PrintSettings/Page Footer", hex("&rPage: &p")},
      {"PrintSettings/PSFontFace", hex("{3071B352-9A9B-46B4-8BEF-4B4A3AD511AA}")},
  };
  EXPECT_EQ(FileEntries(main_), expectedMain);
  EXPECT_EQ(FileEntries(vol_), (Entries{{"Settings/Config Version", "6"}}));
  EXPECT_NE(qmtest::ReadFile(main_).find("Config\\ Version=5\n"), std::string::npos);

  // A second run changes nothing on disk.
  const std::string before = qmtest::ReadFile(main_);
  EXPECT_FALSE(Start()->newConfigFile_);
  twConfig::Cleanup();
  EXPECT_EQ(qmtest::ReadFile(main_), before);
}

TEST_F(ConfigTest, VersionChecksResetOnlyTheWrongFileAndKeepItAsBackup) {
  struct Case {
    const char* mainVersion;  // nullptr: no version entry
    const char* volVersion;
    bool mainReset, volReset;
  };
  for (const Case& c : {Case{"5", "6", false, false}, {"4", "6", true, false},
                        {"05", "6", true, false}, {"\"5 \"", "6", true, false},
                        {nullptr, "6", true, false}, {"5", "5", false, true}}) {
    SCOPED_TRACE(std::string(c.mainVersion ? c.mainVersion : "(none)") + "/" + c.volVersion);
    TearDown();
    ::unlink((main_ + ".old").c_str());
    ::unlink((vol_ + ".old").c_str());
    const std::string mainText = std::string("[Settings]\n") +
                                 (c.mainVersion ? std::string("Config\\ Version=") + c.mainVersion + "\n" : "") +
                                 "TabStopValue=9\n";
    const std::string volText =
        std::string("[Settings]\nConfig\\ Version=") + c.volVersion + "\n[Find/Replace]\nFind\\ What=616263\n";
    WriteFixture(main_, mainText);
    WriteFixture(vol_, volText);
    twConfig* config = Start();
    EXPECT_FALSE(config->newConfigFile_);
    EXPECT_EQ(config->tabStopValue_, c.mainReset ? 2 : 9);
    EXPECT_EQ(config->frFindWhat_, c.volReset ? "" : "abc");
    twConfig::Cleanup();
    EXPECT_EQ(Exists(main_ + ".old"), c.mainReset);
    if (c.mainReset) {
      EXPECT_EQ(qmtest::ReadFile(main_ + ".old"), mainText);
    }
    EXPECT_EQ(Exists(vol_ + ".old"), c.volReset);
    EXPECT_EQ(FileEntries(main_)["Settings/Config Version"], "5");
    EXPECT_EQ(FileEntries(vol_)["Settings/Config Version"], "6");
    EXPECT_EQ(FileEntries(vol_).count("Find/Replace/Find What"), c.volReset ? 0u : 1u);
  }
}

// Each dropped file is kept under a name of its own: a second reset does not overwrite the first.
TEST_F(ConfigTest, DroppedFilesAreNumberedNeverOverwritten) {
  const std::string first = "[Settings]\nConfig\\ Version=4\nTabStopValue=7\n";
  const std::string second = "[Settings]\nConfig\\ Version=3\nTabStopValue=8\n";
  for (const std::string& text : {first, second}) {
    TearDown();
    WriteFixture(main_, text);
    Start();
    twConfig::Cleanup();
  }
  EXPECT_EQ(qmtest::ReadFile(main_ + ".old"), first);
  EXPECT_EQ(qmtest::ReadFile(main_ + ".old.1"), second);
  ::unlink((main_ + ".old").c_str());
  ::unlink((main_ + ".old.1").c_str());
}

TEST_F(ConfigTest, HandEditedFileIsNormalisedAndUnknownEntriesKept) {
  WriteFixture(main_,
               "; my notes\n[Settings]\nConfig\\ Version=5\nShowTabs=TRUE\nTabStopValue=007\n"
               "SelectedTheme=6a6b\nDisableWORDParsing=False\nState=1|2\nMy\\ Own=keep me\n"
               "[Display]\nMark\\ Empty\\ Lines=no\n");
  WriteFixture(vol_, "[Settings]\nConfig\\ Version=6\nState=10|20\n");
  twConfig* config = Start();
  EXPECT_TRUE(config->showTabs_);
  EXPECT_EQ(config->tabStopValue_, 7);
  EXPECT_EQ(config->selectedTheme_, "jk");
  EXPECT_FALSE(config->disableWORDParsing_);
  EXPECT_TRUE(config->displayMarkEmptyLines_);
  EXPECT_EQ(config->state_, wxRect(10, 20, 0, 0));  // a volatile row is read from the volatile file
  twConfig::Cleanup();
  Entries entries = FileEntries(main_);
  EXPECT_EQ(entries["Settings/ShowTabs"], "true");
  EXPECT_EQ(entries["Settings/TabStopValue"], "7");
  EXPECT_EQ(entries["Settings/SelectedTheme"], "6A6B");
  EXPECT_EQ(entries["Settings/DisableWORDParsing"], "false");
  // "no" is no truth value of the file: it read as true, and the user's text stays for the user.
  EXPECT_EQ(entries["Display/Mark Empty Lines"], "no");
  EXPECT_EQ(entries["Settings/State"], "1|2");  // not a row of the main file: left alone
  EXPECT_EQ(entries["Settings/My Own"], "keep me");
  EXPECT_EQ(FileEntries(vol_)["Settings/State"], "10|20|0|0");
}

// An entry in no form of its type (a mistake typed by hand, a later version's form) reads as its
// fallback, and every save keeps its text byte for byte while the setting holds that fallback;
// once the program sets the setting, the entry takes the setting's text, also when set back to
// the fallback. Forms the reader takes whole are written in the writer's form.
TEST_F(ConfigTest, UnreadableEntriesKeepTheirTextUntilTheirSettingChanges) {
  struct Case {
    const char* entry;  // group/key as FileEntries names it
    const char* stored;
    const char* saved;  // after a save with nothing changed
  };
  const Case cases[] = {
      {"Settings/TabStopValue", "4 spaces", "4 spaces"},
      {"Settings/TabStopValue", "4294967297", "4294967297"},
      {"Settings/TabStopValue", "", ""},
      {"Settings/TabStopValue", "+05", "5"},
      {"Settings/ShowTabs", "yes", "yes"},
      {"Settings/ShowTabs", "TRUE", "true"},
      {"Settings/SelectedTheme", "6a6", "6a6"},
      {"Settings/SelectedTheme", "FFFE", "FFFE"},
      {"Settings/SelectedTheme", "6a6b", "6A6B"},
      {"Settings/Session Property", "61|zz|62", "61|zz|62"},
      {"Settings/Session Property", "61|6a", "61|6A"},
  };
  std::string text = "; by hand\n[Settings]\nConfig\\ Version=5\n";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.entry) + "=" + c.stored);
    const std::string key = std::string(c.entry).substr(std::string(c.entry).find('/') + 1);
    std::string escaped;
    for (char ch : key) escaped += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
    WriteFixture(main_, text + escaped + "=" + c.stored + "\nMy\\ Own=keep me\n");
    WriteFixture(vol_, "[Settings]\nConfig\\ Version=6\nState=1|2|3|4|5\n");
    twConfig* config = Restart();
    ASSERT_TRUE(config->Flush());
    ASSERT_TRUE(config->Flush());  // every save, not only the first
    config = Restart();  // and the exit's
    twConfig::Cleanup();
    Entries entries = FileEntries(main_);
    EXPECT_EQ(entries[c.entry], c.saved);
    EXPECT_EQ(entries["Settings/My Own"], "keep me");
    EXPECT_EQ(FileEntries(vol_)["Settings/State"], "1|2|3|4|5") << "a fifth part is no rectangle's";
  }
  // Set by the program: its own text, also when the value is the one the entry read as.
  WriteFixture(main_, text + "TabStopValue=4 spaces\nShowTabs=yes\n");
  twConfig* config = Restart();
  EXPECT_EQ(config->tabStopValue_, 4);
  EXPECT_TRUE(config->showTabs_);
  config->tabStopValue_ = 3;
  config->showTabs_ = false;
  ASSERT_TRUE(config->Flush());
  config->tabStopValue_ = 4;
  config->showTabs_ = true;
  twConfig::Cleanup();
  EXPECT_EQ(FileEntries(main_)["Settings/TabStopValue"], "4");
  EXPECT_EQ(FileEntries(main_)["Settings/ShowTabs"], "true");
}

TEST_F(ConfigTest, SlashesNestAndBlankEndedKeysSurviveARestart) {
  twConfig* config = Start();
  config->goToLineColumn_ = "12:3";
  config->ignoreLinesStartingFromAParticularTextWord_ = "begin";
  config->layoutLoadFileFolderBeforeComparision_ = true;
  config->frFindWhatHistory_.Add("x|y");
  config->ignoreFirstSpecifiedNumbersOfLines_ = 5;
  config->ignoreLastSpecifiedNumbersOfLines_ = 6;
  ASSERT_TRUE(config->Flush());
  const std::string mainText = qmtest::ReadFile(main_);
  EXPECT_NE(mainText.find("[Settings/Go\\ to\\ Line]\nColumn=31323A33\n"), std::string::npos);
  EXPECT_NE(mainText.find("[IgnoreOptions/Ignore\\ Lines\\ Starting\\ From\\ a\\ particular\\ text]\n"
                          "word=626567696E\n"),
            std::string::npos);
  EXPECT_NE(mainText.find("[Layout/Load\\ file]\nfolder\\ before\\ comparision=true\n"),
            std::string::npos);
  EXPECT_NE(mainText.find("Ignore\\ First\\ specified\\ numbers\\ of\\ lines\\ =5\n"),
            std::string::npos);
  EXPECT_NE(qmtest::ReadFile(vol_).find("[Find/Replace]\nFind\\ What\\ History=787C79\n"),
            std::string::npos);

  config = Restart();
  EXPECT_EQ(config->goToLineColumn_, "12:3");
  EXPECT_EQ(config->ignoreLinesStartingFromAParticularTextWord_, "begin");
  EXPECT_TRUE(config->layoutLoadFileFolderBeforeComparision_);
  EXPECT_EQ(config->frFindWhatHistory_, wxArrayString(1, wxString("x|y")));
  EXPECT_EQ(config->ignoreFirstSpecifiedNumbersOfLines_, 5);
  EXPECT_EQ(config->ignoreLastSpecifiedNumbersOfLines_, 6);
  twConfig::Cleanup();
  EXPECT_EQ(qmtest::ReadFile(main_), mainText);
}

TEST_F(ConfigTest, BlankEndedKeyIsNotConfusedWithItsTrimmedTwin) {
  WriteFixture(main_,
               "[Settings]\nConfig\\ Version=5\n[IgnoreOptions]\n"
               "Ignore\\ First\\ specified\\ numbers\\ of\\ lines=7\n"
               "Ignore\\ Last\\ specified\\ numbers\\ of\\ lines\\ =8\n");
  twConfig* config = Start();
  EXPECT_EQ(config->ignoreFirstSpecifiedNumbersOfLines_, 0);
  EXPECT_EQ(config->ignoreLastSpecifiedNumbersOfLines_, 8);
  EXPECT_EQ(config->GetString("IgnoreOptions", "Ignore First specified numbers of lines", "", false),
            "7");
}

TEST_F(ConfigTest, EveryMemberRoundTripsThroughItsOwnFile) {
  twConfig* config = Start();
  int n = 0;
  std::vector<wxString> texts;
  const auto change = [&n, &texts](auto& member) {
    using T = std::decay_t<decltype(member)>;
    ++n;
    if constexpr (std::is_same_v<T, bool>) {
      member = !member;
    } else if constexpr (std::is_same_v<T, int>) {
      member = 1000 + n;
    } else if constexpr (std::is_same_v<T, wxString>) {
      member = wxString::Format(L"v\u00e9 %d|", n);
    } else if constexpr (std::is_same_v<T, wxArrayString>) {
      member.clear();
      member.Add("");
      member.Add(wxString::Format("%d", n));
    } else {
      member = wxRect(n, -n, 2 * n, 3 * n);
    }
    wxString text;
    ToString(member, text, "", "");
    texts.push_back(text);
  };
#define TW_SETTING(type, member, group, key, def, hint, file, use) change(config->member);
#include "twSettingsRows.inc"
#undef TW_SETTING
  twConfig::Cleanup();

  const Entries mainEntries = FileEntries(main_), volEntries = FileEntries(vol_);
  config = Start();
  size_t i = 0;
  const auto check = [&](const auto& member, const wxString& group, wxString key, bool isVolatile,
                         bool isSaved, const wxString& defaultText) {
    wxString text;
    ToString(member, text, "", "");
    SCOPED_TRACE((group + "/" + key).utf8_string());
    if (isSaved) {
      EXPECT_EQ(text, texts[i]);
      key.Trim(true);  // the plain reader below drops a trailing blank
      const std::string path = (group + "/" + key).utf8_string();
      EXPECT_EQ((isVolatile ? volEntries : mainEntries).count(path), 1u);
      EXPECT_EQ((isVolatile ? mainEntries : volEntries).count(path), 0u);
    } else {
      std::decay_t<decltype(member)> fresh{};
      FromString(fresh, defaultText, "", "");
      EXPECT_EQ(member, fresh);
    }
    ++i;
  };
#define TW_SETTING(type, member, group, key, def, hint, file, use) \
  check(config->member, group, key, TW_FILE_##file, TW_USE_##use, def);
#define TW_FILE_MAIN false
#define TW_FILE_VOLATILE true
#define TW_USE_BOTH true
#define TW_USE_LOAD false
#include "twSettingsRows.inc"
#undef TW_SETTING
  EXPECT_EQ(i, texts.size());
}

TEST_F(ConfigTest, SaveWritesOnlyChangedTexts) {
  twConfig* config = Start();
  // A text row with a non-empty default: the empty text is written once, then left alone.
  config->currentRules_.clear();
  config->tabStopValue_ = 8;
  ASSERT_TRUE(config->Flush());
  EXPECT_EQ(FileEntries(main_)["Settings/CurrentRules"], "");
  EXPECT_EQ(FileEntries(main_)["Settings/TabStopValue"], "8");
  // Back to the default: the key stays, holding the default's text.
  config->tabStopValue_ = 2;
  ASSERT_TRUE(config->Flush());
  EXPECT_EQ(FileEntries(main_)["Settings/TabStopValue"], "2");
  // A save with no change in between leaves the file byte for byte.
  const std::string before = qmtest::ReadFile(main_);
  ASSERT_TRUE(config->Flush());
  EXPECT_EQ(qmtest::ReadFile(main_), before);
  // An empty list and a list of one empty item both leave an empty-default row unwritten.
  config->historyFile1Paths_.Add("");
  ASSERT_TRUE(config->Flush());
  EXPECT_EQ(FileEntries(main_).count("Settings/History File 1 Paths"), 0u);
}

// The exit saves the settings three times (the main window's close, the path history, the
// destructor). A file is written again only when its text changed since its last write, or when
// the file on disk is no longer the one that write made; what is on disk in the end is the same
// in every case as if each save had written it. A save writes a new file in place of the old,
// so a file's inode tells whether a later save wrote it.
TEST_F(ConfigTest, ExitSavesWriteAFileAgainOnlyWhenItsTextOrTheFileChanged) {
  const auto replace = [](const std::string& path, const std::string& text) {
    ASSERT_TRUE(qmtest::ReplaceFileByRename(path, text));
  };
  struct Case {
    const char* name;
    std::function<void(twConfig*, const std::string& main, const std::string& vol)> between;
    bool mainWritten, volWritten;
  };
  const Case cases[] = {
      {"nothing changed", [](twConfig*, const std::string&, const std::string&) {}, false, false},
      {"a main setting changed", [](twConfig* c, const std::string&, const std::string&) { c->tabStopValue_ = 7; },
       true, false},
      {"a remembered setting changed",
       [](twConfig* c, const std::string&, const std::string&) { c->state_ = wxRect(137, 91, 900, 640); }, false,
       true},
      {"the main file replaced by another writer",
       [&](twConfig*, const std::string& main, const std::string&) { replace(main, "[Other]\nkey=1\n"); }, true,
       false},
      {"the remembered file removed",
       [](twConfig*, const std::string&, const std::string& vol) { ::unlink(vol.c_str()); }, false, true},
      {"the main file edited in place",
       [](twConfig*, const std::string& main, const std::string&) {
         std::string text = qmtest::ReadFile(main);
         text[text.size() - 2] = text[text.size() - 2] == '0' ? '1' : '0';  // same size
         qmtest::WriteFile(main, text);
       },
       true, false},
  };
  using qmtest::InodeOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    twConfig* config = twConfig::Instance();
    config->tabStopValue_ = 3;
    config->state_ = wxRect(10, 20, 800, 600);
    ASSERT_TRUE(config->Flush());
    // Held open, the files the first save made keep their inode numbers from being reused.
    const int mainHeld = ::open(main_.c_str(), O_RDONLY | O_CLOEXEC);
    const int volHeld = ::open(vol_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(mainHeld, 0);
    ASSERT_GE(volHeld, 0);
    const std::string mainBefore = qmtest::ReadFile(main_), volBefore = qmtest::ReadFile(vol_);

    c.between(config, main_, vol_);
    const int tabStop = config->tabStopValue_;
    const wxRect state = config->state_;
    ASSERT_TRUE(config->Flush());
    twConfig::Cleanup();

    EXPECT_EQ(InodeOf(main_) != InodeOf(mainHeld), c.mainWritten);
    EXPECT_EQ(InodeOf(vol_) != InodeOf(volHeld), c.volWritten);
    ::close(mainHeld);
    ::close(volHeld);
    if (!c.mainWritten) EXPECT_EQ(qmtest::ReadFile(main_), mainBefore);
    if (!c.volWritten) EXPECT_EQ(qmtest::ReadFile(vol_), volBefore);
    // What the saves left is what the settings hold, whoever touched the files in between.
    config = Start();
    EXPECT_EQ(config->tabStopValue_, tabStop);
    EXPECT_EQ(config->state_, state);
    EXPECT_EQ(FileEntries(main_).count("Other/key"), 0u);
  }
}

// A start reads both files and marks what they hold: a run that changes nothing leaves them as
// they are at its exit, a run that changes a setting writes the file that holds it, and a file
// another writer replaced after the start is written again.
TEST_F(ConfigTest, ARunThatChangesNothingLeavesTheFilesItRead) {
  struct Case {
    const char* name;
    std::function<void(twConfig*, const std::string& main)> during;
    bool mainWritten, volWritten;
  };
  const Case cases[] = {
      {"nothing changed", [](twConfig*, const std::string&) {}, false, false},
      {"a main setting changed", [](twConfig* c, const std::string&) { c->tabStopValue_ = 9; }, true, false},
      {"a remembered setting changed", [](twConfig* c, const std::string&) { c->state_ = wxRect(5, 6, 700, 500); },
       false, true},
      {"the main file replaced by the same text",
       [](twConfig*, const std::string& main) {
         ASSERT_TRUE(qmtest::ReplaceFileByRename(main, qmtest::ReadFile(main)));
       },
       true, false},
  };
  using qmtest::InodeOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    twConfig* config = Restart();
    config->tabStopValue_ = 3;
    config->state_ = wxRect(10, 20, 800, 600);
    twConfig::Cleanup();  // the first run's exit writes both files
    const int mainHeld = ::open(main_.c_str(), O_RDONLY | O_CLOEXEC);
    const int volHeld = ::open(vol_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(mainHeld, 0);
    ASSERT_GE(volHeld, 0);
    const unsigned long long mainBefore = InodeOf(main_), volBefore = InodeOf(vol_);
    const std::string mainText = qmtest::ReadFile(main_), volText = qmtest::ReadFile(vol_);

    config = Restart();
    c.during(config, main_);
    twConfig::Cleanup();  // the second run's exit saves both
    EXPECT_EQ(InodeOf(main_) != mainBefore, c.mainWritten);
    EXPECT_EQ(InodeOf(vol_) != volBefore, c.volWritten);
    if (!c.mainWritten) EXPECT_EQ(qmtest::ReadFile(main_), mainText);
    if (!c.volWritten) EXPECT_EQ(qmtest::ReadFile(vol_), volText);
    ::close(mainHeld);
    ::close(volHeld);
  }
}

TEST_F(ConfigTest, RawEntries) {
  twConfig* config = Start();
  EXPECT_TRUE(config->WriteString("Extra", "Only", "1", false));
  EXPECT_TRUE(config->WriteString("Extra", "Empty", "", false));
  EXPECT_EQ(config->GetString("Extra", "Empty", "dflt", false), "");
  EXPECT_EQ(config->GetString("Extra", "Missing", "dflt", false), "dflt");
  EXPECT_EQ(config->GetString("Extra", "Only", "dflt", true), "dflt");

  std::vector<wxString> keys{"kept"};
  config->GetGroupKeys("Extra", keys, false);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], "kept");
  EXPECT_EQ(std::set<wxString>(keys.begin() + 1, keys.end()), (std::set<wxString>{"Only", "Empty"}));
  config->GetGroupKeys("No Such Group", keys, false);
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_EQ(config->GetString("Settings", "Config Version", "0", false), "5");  // path restored

  EXPECT_TRUE(config->WriteString("Lone", "Entry", "x", false));
  EXPECT_TRUE(config->DeleteString("Lone", "Entry", false));
  EXPECT_FALSE(config->DeleteString("Lone", "Entry", false));
  ASSERT_TRUE(config->Flush());
  const std::string text = qmtest::ReadFile(main_);
  EXPECT_EQ(text.find("[Lone]"), std::string::npos);
  EXPECT_NE(text.find("[Extra]\nOnly=1\nEmpty=\n"), std::string::npos);

  EXPECT_EQ(config->PSFontFaceNew(), "DejaVu Serif");
  config->printPSFontFace_ = "Serif Pro";
  EXPECT_EQ(config->PSFontFaceNew(), "Serif Pro");
  EXPECT_EQ(config->PSFontFamilyNew(), 70);
  config->printPSFontFamily_ = 74;
  EXPECT_EQ(config->PSFontFamilyNew(), 74);
}

TEST_F(ConfigTest, PathsAndConfigLocation) {
  Start();
  EXPECT_EQ(twConfig::MainFilePath().utf8_string(), main_);
  EXPECT_EQ(twConfig::VolatileFilePath().utf8_string(), vol_);
  EXPECT_EQ(twConfig::ConfigPath(false).utf8_string(), dir_);
  EXPECT_EQ(twConfig::ConfigPath(true).utf8_string(), dir_ + "/");
  EXPECT_EQ(twConfig::CommonConfigPath(false).utf8_string(), home_ + "/config/Korvane/Common");
  struct stat st {};
  ASSERT_EQ(::stat(twConfig::CommonConfigPath(false).utf8_str(), &st), 0);
  EXPECT_FALSE(twConfig::BinPath(false).empty());
  EXPECT_EQ(twConfig::TempPath(true), twConfig::TempPath(false) + "/");
  twConfig::Cleanup();

  // A location whose folder holds no twx.conf keeps the default; one that does is taken.
  const std::string other = home_ + "/elsewhere";
  ::mkdir(other.c_str(), 0700);
  twConfig::SetupPaths("", wxString::FromUTF8(other + "/twx.conf"));
  EXPECT_EQ(twConfig::MainFilePath().utf8_string(), main_);
  qmtest::WriteFile(other + "/twx.conf", "[Settings]\nConfig\\ Version=5\nTabStopValue=6\n");
  twConfig::SetupPaths("", wxString::FromUTF8(other + "/anything"));
  EXPECT_EQ(twConfig::MainFilePath().utf8_string(), other + "/twx.conf");
  EXPECT_EQ(twConfig::Instance()->tabStopValue_, 6);
}

TEST_F(ConfigTest, SessionFoldersArePrivateUniqueAndRemovedWithoutFollowingLinks) {
  Start();
  const std::string first = twConfig::TempPath(false).utf8_string();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, home_ + "/tmp/" + twConfig::SessionId().utf8_string());
  EXPECT_EQ(twConfig::SessionId().length(), 36u);
  EXPECT_EQ(twConfig::SessionId(), twConfig::SessionId().Upper());
  struct stat st {};
  ASSERT_EQ(::stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Another program's folder, linked from inside the session folder.
  const std::string outside = home_ + "/outside";
  ::mkdir(outside.c_str(), 0700);
  qmtest::WriteFile(outside + "/precious", "data");
  ASSERT_EQ(::symlink(outside.c_str(), (first + "/link").c_str()), 0);
  ::mkdir((first + "/sub").c_str(), 0700);
  qmtest::WriteFile(first + "/sub/work", "w");
  // A folder that merely sits in the temporary folder is not this process's.
  const std::string foreign = home_ + "/tmp/foreign";
  ::mkdir(foreign.c_str(), 0700);

  const std::string second = twConfig::CreateSessionTempDir().utf8_string();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  twConfig::Cleanup();
  EXPECT_TRUE(twConfig::RemoveSessionTempDir());
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(second));
  EXPECT_TRUE(Exists(foreign));
  EXPECT_EQ(qmtest::ReadFile(outside + "/precious"), "data");
}

TEST_F(ConfigTest, FailedWriteKeepsThePreviousFile) {
  twConfig* config = Start();
  ASSERT_TRUE(config->Flush());
  const std::string before = qmtest::ReadFile(main_);
  config->selectedTheme_ = wxString('x', 200000);
  {
    qmtest::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(config->Flush());
  }
  EXPECT_EQ(qmtest::ReadFile(main_), before);
  const std::string listing = qmtest::Shell("ls -A '" + dir_ + "'").out;
  EXPECT_EQ(listing, "twx.conf\ntwx.conf_vol\n");
  EXPECT_TRUE(config->Flush());
  EXPECT_NE(qmtest::ReadFile(main_), before);
}

TEST_F(ConfigTest, UnreadableFileIsNeitherResetNorOverwritten) {
  ::mkdir((home_ + "/config").c_str(), 0700);
  ::mkdir(dir_.c_str(), 0700);
  ::mkdir(main_.c_str(), 0700);  // a folder where the file should be
  twConfig* config = Start();
  EXPECT_EQ(config->tabStopValue_, 2);
  config->tabStopValue_ = 5;
  twConfig::Cleanup();
  struct stat st {};
  ASSERT_EQ(::stat(main_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_FALSE(Exists(main_ + ".old"));
  EXPECT_EQ(FileEntries(vol_)["Settings/Config Version"], "6");
}
