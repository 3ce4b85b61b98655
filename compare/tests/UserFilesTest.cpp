// The user directory, the command record's text form, commands.xml, MenuConfig.xml and the
// start-up rule that rewrites them, checked with xmllint and libxml2.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "CommandObject.h"
#include "AppTestHelpers.h"
#include "FileSyncTrace.h"
#include "QmTest.h"
#include "commandid.h"
#include "twConfig.h"
#include "twStartupFiles.h"
#include "twxCommandsXMLWriter.h"
#include "utils.h"

namespace {

// A fresh HOME and XDG_CONFIG_HOME for each test, and the settings object in them.
class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qmtest::MakeTempDir("user");
    oldHome_ = std::getenv("HOME");
    oldConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    dir_ = home_ + "/config/TwinlensX Lite";
  }
  void TearDown() override {
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
    ::setenv("HOME", oldHome_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
  }
  twConfig& Config() {
    twConfig::SetupPaths("", "");
    return *twConfig::Instance();
  }
  std::string home_, dir_, oldHome_, oldConfig_;
};

std::vector<std::string> RootChildren(const std::string& path, const char* element,
                                      const char* attribute) {
  std::vector<std::string> out;
  xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) return out;
  std::vector<xmlNodePtr> stack = {xmlDocGetRootElement(doc)};
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    for (xmlNodePtr c = n->last; c; c = c->prev) stack.push_back(c);
    if (n->type == XML_ELEMENT_NODE && !xmlStrcmp(n->name, BAD_CAST element)) {
      xmlChar* v = xmlGetProp(n, BAD_CAST attribute);
      out.push_back(v ? reinterpret_cast<char*>(v) : "");
      xmlFree(v);
    }
  }
  xmlFreeDoc(doc);
  return out;
}

int Mode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

}  // namespace

TEST_F(UserFiles, DirectoryAndPaths) {
  EXPECT_EQ(GetHomeDirectory(), home_);
  EXPECT_EQ(GetTwxUserDirectoryPath(), dir_);
  EXPECT_TRUE(GetCommandsXmlPath().EndsWith("/commands.xml"));
  EXPECT_TRUE(GetMenuConfigXmlPath().EndsWith("/MenuConfig.xml"));
  EXPECT_TRUE(GetToolConfigXmlPath().EndsWith("/ToolConfig.xml"));
  EXPECT_EQ(GetCommandsXmlPath(), dir_ + "/commands.xml");

  EXPECT_FALSE(IsExistsTwxUserDirectory());
  EXPECT_FALSE(twxUserDirectoryIsEmpty());
  EXPECT_TRUE(CreateTwxUserDirectory());
  EXPECT_TRUE(IsExistsTwxUserDirectory());
  EXPECT_TRUE(twxUserDirectoryIsEmpty());
  EXPECT_EQ(Mode(home_ + "/.kor"), 0700);
  EXPECT_EQ(Mode(dir_), 0700);

  qmtest::WriteFile(dir_ + "/.hidden", "");
  EXPECT_FALSE(twxUserDirectoryIsEmpty());
  ASSERT_EQ(std::remove((dir_ + "/.hidden").c_str()), 0);
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
  EXPECT_FALSE(twxUserDirectoryIsEmpty());
}

TEST_F(UserFiles, HiddenFolderAlreadyThere) {
  ASSERT_EQ(mkdir((home_ + "/.kor").c_str(), 0755), 0);
  EXPECT_TRUE(CreateTwxUserDirectory());
  EXPECT_TRUE(IsExistsTwxUserDirectory());
  EXPECT_EQ(Mode(home_ + "/.kor"), 0755);  // left as it was
}

TEST(CommandRecordText, Conversions) {
  CommandObject r;
  r.label = "&Open";
  r.name = "ID_X";
  r.id = "30001";
  r.shortcutKey = "Ctrl+O:::";
  r.style = "Normal";
  r.bitmap = "7";
  const wxString text = CommandObjectToString(r);
  EXPECT_EQ(text, "&Open|ID_X|30001|Ctrl+O:::||Normal|||7|");
  const CommandObject back = StringToCommandObject(text);
  EXPECT_EQ(CommandObjectToString(back), text);
  EXPECT_EQ(back.bitmap, "7");

  struct Case {
    wxString text;
    std::vector<wxString> fields;  // the first fields; the rest must be empty
  };
  for (const Case& c : std::vector<Case>{
           {"|||||||||", {}},
           {"", {}},
           {"a||c", {"a", "", "c"}},
           {"a|b", {"a", "b"}},
           {"1|2|3|4|5|6|7|8|9|10|11", {"11"}},
           {"|b", {"", "b"}},
           {"a|b|c|d|e|f|g|h|i|j||", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
           {"1|2|3|4|5|6|7|8|9|10||x|", {"", "x"}},
           {"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21", {"21"}},
           {"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|||", {"11", "12", "13", "14", "15", "16", "17", "18",
                                                                       "19", "20"}},
       }) {
    const CommandObject o = StringToCommandObject(c.text);
    wxString expected;
    for (int i = 0; i < 10; ++i) {
      if (i) expected += '|';
      if (i < static_cast<int>(c.fields.size())) expected += c.fields[i];
    }
    EXPECT_EQ(CommandObjectToString(o), expected) << c.text;
  }
  // A label holding "|" moves every later field.
  r.label = "a|b";
  EXPECT_EQ(StringToCommandObject(CommandObjectToString(r)).name, "b");
}

TEST_F(UserFiles, CommandsXmlFromTheTable) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  Commands* table = GetCommandIdLookupTable();
  int rows = 0;
  while (table[rows].idName) ++rows;
  // One translated label with "&" and characters outside ASCII.
  const wchar_t* savedLabel = table[1].label;
  table[1].label = L"&Öffnen – «erste» & mehr";
  twxCommandsXMLWriter writer;
  table[1].label = savedLabel;
  const std::string path = GetCommandsXmlPath().ToStdString();
  const qmtest::RunResult lint = qmtest::Run({"xmllint", "--noout", path});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  const std::string bytes = qmtest::ReadFile(path);
  for (unsigned char c : bytes) ASSERT_LT(c, 0x80) << "not pure ASCII";
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<COMMANDS version=\"16.0.0.3\">\n", 0), 0u);
  EXPECT_NE(bytes.find("\n  <CommandItem Label="), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 12), "</COMMANDS>\n");

  const std::vector<std::string> names = RootChildren(path, "CommandItem", "Name");
  ASSERT_EQ(static_cast<int>(names.size()), rows);
  EXPECT_EQ(rows, 295);
  for (int i = 0; i < rows; ++i) EXPECT_EQ(names[i], wxString(table[i].idName).ToStdString());
  const std::vector<std::string> labels = RootChildren(path, "CommandItem", "Label");
  EXPECT_EQ(wxString::FromUTF8(labels[1]), L"&Öffnen – «erste» & mehr");
  for (int i = 2; i < rows; ++i) EXPECT_EQ(wxString::FromUTF8(labels[i]), table[i].label);
  const std::vector<std::string> custom = RootChildren(path, "CommandItem", "CustomLabel");
  EXPECT_EQ(static_cast<int>(custom.size()), rows);  // present also when empty
}

// commands.xml written directly holds the very bytes the XML library writes: for the program's
// own table, and for texts that need escaping, control characters and characters outside ASCII
// (which go through the library), in any field of the row.
TEST_F(UserFiles, CommandsXmlWrittenDirectlyEqualsTheLibrarysForm) {
  auto same = [](const Commands* table, const std::string& what) {
    std::string direct, library;
    std::vector<twCommandsXmlEntry> directEntries, libraryEntries;
    ASSERT_TRUE(twxCommandsXMLWriter::BuildCommandsXml(table, false, direct, &directEntries)) << what;
    ASSERT_TRUE(twxCommandsXMLWriter::BuildCommandsXml(table, true, library, &libraryEntries)) << what;
    EXPECT_EQ(direct, library) << what;
    ASSERT_EQ(directEntries.size(), libraryEntries.size()) << what;
    for (size_t i = 0; i < directEntries.size(); ++i) {
      EXPECT_EQ(directEntries[i].name, libraryEntries[i].name) << what;
      EXPECT_EQ(directEntries[i].customLabel, libraryEntries[i].customLabel) << what;
      EXPECT_EQ(directEntries[i].shortcutKey, libraryEntries[i].shortcutKey) << what;
    }
  };
  same(GetCommandIdLookupTable(), "the command table");
  const wchar_t* const texts[] = {L"Open", L"", L"Save & Close", L"a<b>c", L"say \"hi\"", L"it's",
                                  L"tab\there", L"two\nlines", L"cr\rlf", L"&amp;&#38;", L"\x01x",
                                  L"del\x7f", L"\u00d6ffnen", L"\u4e2d\u6587", L"\u00a0nbsp", L"~ }{|"};
  for (const wchar_t* text : texts) {
    for (int field = 0; field < 4; ++field) {
      Commands rows[3];
      rows[0].label = L"First";
      rows[0].idName = L"ID_FIRST";
      rows[0].idText = L"30001";
      rows[0].defaultKeys = L"Ctrl+A::::";
      rows[1].label = L"Second";
      rows[1].idName = L"ID_SECOND";
      rows[1].idText = L"30002";
      rows[1].description = L"Status text";
      const wchar_t** target[] = {&rows[1].label, &rows[1].description, &rows[1].defaultKeys, &rows[1].menuText};
      *target[field] = text;
      same(rows, wxString(text).utf8_string() + " in field " + std::to_string(field));
    }
  }
}

TEST_F(UserFiles, CommandsXmlJustWrittenIsKeptForItsReader) {
  // What the reader takes instead of parsing the file back is what the file gives back,
  // element for element; one key and one custom label carry characters the file must escape.
  ASSERT_TRUE(CreateTwxUserDirectory());
  const std::string path = GetCommandsXmlPath().ToStdString();
  EXPECT_EQ(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);  // nothing written yet
  Commands* table = GetCommandIdLookupTable();
  const wchar_t* savedKeys = table[2].defaultKeys;
  const wchar_t* savedMenuText = table[3].menuText;
  table[2].defaultKeys = L"Ctrl+<\"&'>:::: \t";
  table[3].menuText = L"Menü «drei» & mehr";
  { twxCommandsXMLWriter writer; }
  table[2].defaultKeys = savedKeys;
  table[3].menuText = savedMenuText;
  const std::vector<twCommandsXmlEntry>* kept = twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath());
  ASSERT_NE(kept, nullptr);
  const std::vector<std::string> names = RootChildren(path, "CommandItem", "Name");
  const std::vector<std::string> custom = RootChildren(path, "CommandItem", "CustomLabel");
  const std::vector<std::string> keys = RootChildren(path, "CommandItem", "ShortcutKey");
  ASSERT_EQ(kept->size(), names.size());
  ASSERT_EQ(custom.size(), names.size());
  ASSERT_EQ(keys.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ((*kept)[i].name, wxString::FromUTF8(names[i])) << i;
    EXPECT_EQ((*kept)[i].customLabel, wxString::FromUTF8(custom[i])) << i;
    EXPECT_EQ((*kept)[i].shortcutKey, wxString::FromUTF8(keys[i])) << i;
  }
  EXPECT_EQ((*kept)[2].shortcutKey, L"Ctrl+<\"&'>:::: \t");
  EXPECT_EQ((*kept)[3].customLabel, L"Menü «drei» & mehr");

  // Another path, a file changed since (even by a comment) or gone: the reader parses the file.
  EXPECT_EQ(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath() + ".other"), nullptr);
  const std::string bytes = qmtest::ReadFile(path);
  qmtest::WriteFile(path, bytes + "<!-- -->\n");
  EXPECT_EQ(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);
  qmtest::WriteFile(path, bytes);
  EXPECT_NE(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_EQ(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);
}

TEST_F(UserFiles, MenuConfigDefault) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  WriteMenuConfigXml();
  const std::string path = GetMenuConfigXmlPath().ToStdString();
  const qmtest::RunResult lint = qmtest::Run({"xmllint", "--noout", path});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
  EXPECT_EQ(RootChildren(path, "Menu", "Label"),
            (std::vector<std::string>{"&File", "&Edit", "&View", "&Mode", "&Options", "&Merge",
                                      "&Layout", "&Help"}));
  EXPECT_EQ(RootChildren(path, "Menu", "UID"),
            (std::vector<std::string>{"F3A61054-88EC-4A3B-9231-A9DEAFA3E6AF",
                                      "7099B5B0-E281-4535-AC5B-C1D1B6B5F49D",
                                      "43DCEA94-EDA7-439F-BB8E-2F6070F33AB3",
                                      "2D5BEC6D-1883-4770-81DF-E775A1C633C0",
                                      "C84FF05C-A5D0-41E2-BC02-3087FF2A51CF",
                                      "1F6F9377-5A54-454E-A163-C4ADFAAA44A3",
                                      "237F1244-A381-4486-A667-AC01D735D3CA",
                                      "2B3EFACB-996C-4D43-BBE1-CF74174DDA78"}));
  // Every command entry names a row of the command table.
  const Commands* table = GetCommandIdLookupTable();
  for (const std::string& name : RootChildren(path, "CommandItem", "IDName")) {
    bool found = false;
    for (const Commands* r = table; r->idName && !found; ++r) found = wxString(r->idName) == name;
    EXPECT_TRUE(found) << name;
  }
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.substr(bytes.size() - 17), "</TWX_MENU_TOOL>\n");
  EXPECT_EQ(bytes.find(kEndOfMenuToolXmlFile), std::string::npos);
  EXPECT_NE(bytes.find("\n<Menu Label=\"&#38;Merge\" UID=\""), std::string::npos);
  EXPECT_TRUE(IsMergeMenuExixtsInMenuCfgXml());

  // The other writers write the same texts at their own paths.
  EXPECT_EQ(qmtest::ReadFile(WriteMenuConfigXmTempl().ToStdString()), bytes);
  EXPECT_EQ(qmtest::ReadFile(WriteMenuConfigXmlForMenuBar().ToStdString()), bytes);
  const wxString tools = WriteToolConfigXmTempl();
  EXPECT_TRUE(tools.EndsWith("/ToolConfig.xml~Temp"));
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", tools.ToStdString()}).exitCode, 0);
  EXPECT_EQ(RootChildren(tools.ToStdString(), "ToolBarName", "Label"),
            (std::vector<std::string>{"Main", "Merge", "Display"}));
  std::remove(WriteToolConfigXmlForToolBar().fn_str());
  std::remove(WriteMenuConfigXmlForMenuBar().fn_str());
}

TEST(MergeMenuScan, Cases) {
  const std::string menu = "<Menu Label=\"&#38;Merge\" UID=\"x\">\n<CommandItem IDName =\"A\" />\n</Menu>\n";
  struct Case {
    std::string text;
    bool merge;
  };
  const std::vector<Case> cases = {
      {menu, true},
      {"<MenuBar>\r\n<Menu Label=\"&#38;Merge\" UID=\"x\">\r\n<Separator/>\r\n</Menu>\r\n", true},
      {"<Menu Label=\"&amp;Merge\" UID=\"x\">\n<Separator/>\n</Menu>\n", true},
      {"<Menu Label=\"Merge\" UID=\"x\">\n</Menu>\n", true},
      {"<Menu Label=\"&#38;Merge\">\n<Separator/>\n</Menu>\n", false},  // no blank after it
      {"<Menu Label=\"&#38;Tools\" UID=\"y\">\n" + menu + "</Menu>\n", false},  // a sub-menu
      {"<Menu Label=\"&#38;File\" UID=\"y\">\n<Separator/>\n</Menu>\n\n\n" + menu, true},
      {"<Menu Label=\"Merge\" UID=\"x\" />\n", true},    // a menu without entries
      {"<Menu Label=\"Merge\" UID=\"x\" />\r\n", false},  // CR LF: the line no longer ends "/>"
      {"<Menu Label=\"Merge\" UID=\"x\">\n<Separator/>\n", false},  // never closed
      {"", false},
      {"<Menu Label=\"Merge\" UID=\"\xff\">\n</Menu>\n", false},  // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(IsMergeMenuInMenuCfgText(c.text), c.merge) << c.text;
}

TEST_F(UserFiles, StartupRewritesMissingBrokenAndOutdatedFiles) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  const std::string commands = GetCommandsXmlPath().ToStdString();
  std::string fresh;
  ASSERT_TRUE(twxCommandsXMLWriter::BuildCommandsXml(fresh));
  auto withVersion = [&fresh](const std::string& version) {
    std::string t = fresh;
    const std::string from = "version=\"16.0.0.3\"";
    t.replace(t.find(from), from.size(), version.empty() ? "" : "version=\"" + version + "\"");
    return t;
  };
  struct Case {
    const char* what;
    bool exists;
    std::string content;
    int generation;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"missing", false, "", 2204, true},
      {"empty", true, "", 2204, true},
      {"truncated", true, fresh.substr(0, 200), 2204, true},
      {"16.0.0.4", true, withVersion("16.0.0.4"), 2204, true},
      {"16.0.0.30", true, withVersion("16.0.0.30"), 2204, true},
      {"no version", true, withVersion(""), 2204, true},
      {"old generation", true, withVersion("16.0.0.3") + "<!-- mine -->\n", 2203, true},
      {"current", true, withVersion("16.0.0.3") + "<!-- mine -->\n", 2204, false},
  };
  for (const Case& c : cases) {
    std::remove(commands.c_str());
    std::remove((commands + ".bak").c_str());
    if (c.exists) qmtest::WriteFile(commands, c.content);
    twConfig& config = Config();
    config.commandsVersion_ = c.generation;
    bool firstRun = true;
    ASSERT_TRUE(CheckForPrerequisites(config, firstRun)) << c.what;
    // Only the first start in the new home finds nothing but its fresh configuration files.
    EXPECT_EQ(firstRun, &c == &cases.front()) << c.what;
    EXPECT_EQ(config.commandsVersion_, 2204) << c.what;
    EXPECT_EQ(config.menuVersion_, 2206) << c.what;
    EXPECT_EQ(qmtest::ReadFile(commands), c.replaced ? fresh : c.content) << c.what;
    // The file that was replaced or could not be read is kept beside the new one.
    if (c.exists && c.replaced) {
      EXPECT_EQ(qmtest::ReadFile(commands + ".bak"), c.content) << c.what;
    } else {
      EXPECT_FALSE(wxFileExists(commands + ".bak")) << c.what;
    }
    twConfig::Cleanup();
  }
}

// The default files: a file holding their bytes already is left as it is; a missing one takes
// its name without waiting for the disk (a short file is mended by the next start, above); a
// file holding anything else is replaced only once the new bytes are on the disk.
TEST_F(UserFiles, DefaultFilesWaitForTheDiskOnlyWhenTheyReplaceSomethingElse) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  std::string commandsText;
  ASSERT_TRUE(twxCommandsXMLWriter::BuildCommandsXml(commandsText));
  WriteMenuConfigXml();
  const std::string menuText = qmtest::ReadFile(GetMenuConfigXmlPath().ToStdString());
  ASSERT_FALSE(menuText.empty());
  struct File {
    std::string path, text;
    void (*write)();
  };
  const File files[] = {
      {GetCommandsXmlPath().ToStdString(), commandsText, [] { twxCommandsXMLWriter writer; }},
      {GetMenuConfigXmlPath().ToStdString(), menuText, [] { WriteMenuConfigXml(); }},
  };
  struct Case {
    const char* what;
    bool exists;
    bool own;  // the file holds the default bytes already
    bool flushed;
  };
  const Case cases[] = {{"missing", false, false, false},
                        {"the same bytes", true, true, false},
                        {"the user's bytes", true, false, true}};
  for (const File& f : files) {
    for (const Case& c : cases) {
      std::remove(f.path.c_str());
      if (c.exists) qmtest::WriteFile(f.path, c.own ? f.text : std::string("<mine/>\n"));
      qmtest::FileSyncTrace::Get().Clear();
      f.write();
      const auto events = qmtest::FileSyncTrace::Get().Events();
      const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, f.path);
      EXPECT_EQ(qmtest::ReadFile(f.path), f.text) << f.path << ": " << c.what;
      if (c.flushed) {
        ASSERT_NE(rename, nullptr) << f.path << ": " << c.what;
        EXPECT_TRUE(rename->flushedBefore) << f.path << ": " << c.what;
        EXPECT_TRUE(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, f.path)) << f.path << ": " << c.what;
      } else if (c.own) {
        // Holding these bytes already: nothing is written.
        EXPECT_EQ(rename, nullptr) << f.path << ": " << c.what;
        EXPECT_FALSE(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, f.path)) << f.path << ": " << c.what;
      } else {
        // Renamed or exchanged with the old file, flushed neither way.
        EXPECT_TRUE(rename == nullptr || !rename->flushedBefore) << f.path << ": " << c.what;
        EXPECT_FALSE(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, f.path)) << f.path << ": " << c.what;
      }
    }
  }
}

TEST_F(UserFiles, StartupMenuFileAndFirstRun) {
  twConfig& config = Config();
  bool firstRun = false;
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  // The folder holds only the configuration files made at this start: a first run.
  EXPECT_TRUE(firstRun);
  const std::string menu = GetMenuConfigXmlPath().ToStdString();
  const std::string written = qmtest::ReadFile(menu);
  ASSERT_FALSE(written.empty());
  // A file carrying the default text's version 9.0.0.28 stays while the generation is current
  // (see MenuConfigOfTheCurrentGenerationIsNeverOverwritten).
  const std::string edited = "<TWX_MENU_TOOL version=\"9.0.0.28\"><MenuBar/></TWX_MENU_TOOL>\n";
  qmtest::WriteFile(menu, edited);
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  EXPECT_EQ(qmtest::ReadFile(menu), edited);
  // A file carrying the program version stays while the generation is current.
  const std::string mine = "<TWX_MENU_TOOL version=\"16.0.0.3\"><MenuBar/></TWX_MENU_TOOL>\n";
  qmtest::WriteFile(menu, mine);
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  EXPECT_EQ(qmtest::ReadFile(menu), mine);
  config.menuVersion_ = 2205;
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  EXPECT_EQ(qmtest::ReadFile(menu), written);
  // An empty file is set aside and replaced.
  qmtest::WriteFile(menu, "");
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  EXPECT_EQ(qmtest::ReadFile(menu), written);
  EXPECT_TRUE(wxFileExists(menu + ".bak"));
}

// MenuConfig.xml at a later start: a file written from the default text, or the user's edit of
// one, stays while the stored generation is current; a file of another generation is replaced,
// and what it held is kept as "MenuConfig.xml.bak" unless it was the default text itself. A file
// already holding the default text is never written again.
TEST_F(UserFiles, MenuConfigOfTheCurrentGenerationIsNeverOverwritten) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  const std::string menu = GetMenuConfigXmlPath().ToStdString();
  const std::string fresh = MenuConfigXmlDefaultBytes();
  std::string edited = fresh;
  edited.replace(edited.find("ID_FILE_EXIT"), 12, "ID_HELP_ONLINE");
  const std::string other = "<TWX_MENU_TOOL version=\"15.0.0.1\"><MenuBar/></TWX_MENU_TOOL>\n";
  struct Case {
    const char* what;
    std::string content;
    int generation;
    bool replaced;
    bool keptAside;
  };
  const std::vector<Case> cases = {
      {"default text", fresh, 2206, false, false},
      {"default text, old generation", fresh, 2205, false, false},
      {"edited default", edited, 2206, false, false},
      {"edited default, old generation", edited, 2205, true, true},
      {"another version", other, 2206, true, true},
  };
  for (const Case& c : cases) {
    std::remove(menu.c_str());
    std::remove((menu + ".bak").c_str());
    qmtest::WriteFile(menu, c.content);
    twConfig& config = Config();
    config.menuVersion_ = c.generation;
    bool firstRun = true;
    qmtest::FileSyncTrace::Get().Clear();
    ASSERT_TRUE(CheckForPrerequisites(config, firstRun)) << c.what;
    const auto events = qmtest::FileSyncTrace::Get().Events();
    EXPECT_EQ(config.menuVersion_, 2206) << c.what;
    EXPECT_EQ(qmtest::ReadFile(menu), c.replaced ? fresh : c.content) << c.what;
    // Nothing takes the file's name unless its bytes change.
    EXPECT_EQ(qmtest::FileSyncTrace::Get().RenameTo(events, menu) != nullptr, c.replaced) << c.what;
    if (c.keptAside) {
      EXPECT_EQ(qmtest::ReadFile(menu + ".bak"), c.content) << c.what;
    } else {
      EXPECT_FALSE(wxFileExists(menu + ".bak")) << c.what;
    }
    twConfig::Cleanup();
  }
}

TEST_F(UserFiles, FirstRunWhenTheFolderIsMissing) {
  twConfig& config = Config();
  ASSERT_TRUE(IsExistsTwxUserDirectory());
  ASSERT_EQ(qmtest::Shell("rm -rf '" + dir_ + "'").exitCode, 0);
  bool firstRun = false;
  ASSERT_TRUE(CheckForPrerequisites(config, firstRun));
  EXPECT_TRUE(firstRun);
  EXPECT_TRUE(wxFileExists(GetCommandsXmlPath()));
  EXPECT_TRUE(wxFileExists(GetMenuConfigXmlPath()));
}

TEST_F(UserFiles, DebianXmlFilesAsCommandsXml) {
  ASSERT_TRUE(CreateTwxUserDirectory());
  const std::string commands = GetCommandsXmlPath().ToStdString();
  int files = 0;
  for (const std::string& source : apptest::DebianXmlFiles(5)) {
    const std::string bytes = qmtest::ReadFile(source);
    qmtest::WriteFile(commands, bytes);
    twConfig& config = Config();
    config.commandsVersion_ = 2204;
    bool firstRun = false;
    ASSERT_TRUE(CheckForPrerequisites(config, firstRun)) << source;
    EXPECT_EQ(RootChildren(commands, "CommandItem", "Name").size(), 295u) << source;
    EXPECT_EQ(qmtest::ReadFile(commands + ".bak"), bytes) << source;
    twConfig::Cleanup();
    ++files;
  }
  EXPECT_GE(files, 1);
}

// First run: the configuration files that were just made do not count as content of the user
// directory; anything else in it, or configuration files from an earlier start, do.
TEST_F(UserFiles, FirstRunCountsOnlyFreshConfigurationFiles) {
  struct Case {
    const char* what;
    const char* before;  // shell run in the user directory before the settings object is made
    bool firstRun;
  };
  const Case cases[] = {
      {"nothing there", "true", true},
      {"an earlier volatile file only", "printf '' > twx.conf_vol", false},
      {"an earlier main file only", "printf '' > twx.conf", false},
      {"a hidden file", "printf x > .keep", false},
      {"a folder", "mkdir sub", false},
      {"both files from before", "printf '' > twx.conf; printf '' > twx.conf_vol", false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(qmtest::Shell("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "' && cd '" + dir_ + "' && " + c.before).exitCode, 0)
        << c.what;
    twConfig& config = Config();
    bool firstRun = !c.firstRun;
    ASSERT_TRUE(CheckForPrerequisites(config, firstRun)) << c.what;
    EXPECT_EQ(firstRun, c.firstRun) << c.what;
    twConfig::Cleanup();
  }
}
