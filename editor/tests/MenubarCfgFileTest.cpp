// The menu-bar file: what is written reads back as the same menus and bytes, files of older
// versions are brought up to date as they are read, files that are not menu-bar files give no
// menus instead of wrong ones, and the legacy text form reads line by line.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuDump.h"
#include "MenubarCfgFile.h"
#include "QmTest.h"
#include "qmMenuConfig.h"
#include "qmMenuText.h"

namespace {

MenuStructList MenubarBuiltIn() {
  MenuStructList menus;
  EXPECT_TRUE(qmReadMenuText(qmBuiltinMenuBarText(), menus));
  return menus;
}

MenuStruct MenubarNode(const char* style, const wxString& label, const char* command = "", wxChar kind = 'M') {
  MenuStruct node;
  node.style = style;
  node.label = label;
  node.name = command;
  node.kind = kind;
  return node;
}

// What the factory makes of a file, read as the main window reads it; null when it gives none.
std::unique_ptr<MenubarCfgFile> MenubarRead(const std::string& path) {
  std::unique_ptr<MenubarCfgFile> file = qmMenubarFileFormats(wxString::FromUTF8(path), false);
  if (file && !file->ParseMenubars()) return nullptr;
  return file;
}

// The menus of an XML file with this body below the root.
MenuStructList MenubarReadXml(const std::string& dir, const std::string& body) {
  const std::string path = dir + "/Qmx.mb0";
  qmtest::WriteFile(path, "<?xml version=\"1.0\"?>\n<MENUBARS>" + body + "</MENUBARS>\n");
  std::unique_ptr<MenubarCfgFile> file = MenubarRead(path);
  EXPECT_TRUE(file);
  return file ? file->GetMenubars() : MenuStructList();
}

}  // namespace

TEST(MenubarCfgFile, WrittenMenusReadBackUnchangedAndWriteTheSameBytes) {
  const std::string dir = qmtest::MakeTempDir("menubarfile");
  MenuStructList edited = MenubarBuiltIn();
  ASSERT_EQ(edited.size(), 9u);
  // What users put into labels: literal ampersands, characters outside ASCII, an accelerator
  // after a tab, quotation marks and markup characters; menus of their own at the top and inside
  // a built-in menu, a check item, a kind left unset, commands after the first sub-menu.
  edited[0].label = wxString::FromUTF8("&Datei \xC3\xA9\xE2\x82\xAC");
  edited[0].children[0].label = wxString::FromUTF8("Sort && &Merge \"<x>\" \xE6\x96\x87\tCtrl+M");
  edited[0].children[1].kind = 'C';
  edited[0].children[2].kind = 0;
  MenuStruct mine = MenubarNode("Menu", wxString::FromUTF8("Mein &Men\xC3\xBC"));
  mine.user = true;
  mine.kind = ' ';
  mine.children.push_back(MenubarNode("Item", "Word Count", "ID_WORDCOUNT"));
  mine.children.push_back(MenubarNode("Sep", "Separator", "ID_SEPARATOR"));
  MenuStruct inner = mine;
  inner.label = "Deeper";
  mine.children.push_back(inner);
  edited[1].children.push_back(mine);
  edited.push_back(mine);

  const std::string path = dir + "/Qmx.mb0";
  std::unique_ptr<MenubarCfgFile> writer = qmMenubarFileFormats(wxString::FromUTF8(path), true);
  ASSERT_TRUE(writer);
  writer->SetMenubars(edited);
  ASSERT_TRUE(writer->FlushMenubarCfg());
  const std::string first = qmtest::ReadFile(path);
  EXPECT_NE(first.find("<MENUBARS>\n  <Version>13</Version>\n"), std::string::npos) << first.substr(0, 200);
  for (unsigned char c : first) ASSERT_LT(c, 0x80) << "characters outside ASCII are written as references";

  std::unique_ptr<MenubarCfgFile> reader = MenubarRead(path);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->version, 13u);
  EXPECT_EQ(qmtest::MenuFileDump(reader->GetMenubars()), qmtest::MenuFileDump(edited));

  // Written again from what was read: the same bytes.
  const std::string again = dir + "/again.mb0";
  std::unique_ptr<MenubarCfgFile> rewriter = qmMenubarFileFormats(wxString::FromUTF8(again), true);
  rewriter->SetMenubars(reader->GetMenubars());
  ASSERT_TRUE(rewriter->FlushMenubarCfg());
  EXPECT_EQ(qmtest::ReadFile(again), first);

  // No menus at all: only the root and the version.
  rewriter->SetMenubars(MenuStructList());
  std::unique_ptr<MenubarCfgFile> empty = MenubarRead(again);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->GetMenubars().empty());
  EXPECT_NE(qmtest::ReadFile(again).find("<MENUBARS>\n  <Version>13</Version>\n</MENUBARS>"), std::string::npos);
}

TEST(MenubarCfgFile, FilesThatHoldNoMenusGiveNone) {
  const std::string dir = qmtest::MakeTempDir("menubarbad");
  const std::string licence = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  const std::string header = qmtest::ReadFile("/usr/include/stdio.h");
  struct Case {
    const char* what;
    std::string bytes;  // the file; "-" for no file
    bool object;        // the factory gives a file object that reads
    const char* first;  // the label of the first menu read
  } cases[] = {
      {"no file", "-", false, ""},
      {"an empty file", "", false, ""},
      {"XML cut off", "<?xml version=\"1.0\"?>\n<MENUBARS>\n  <Version>13</Version>\n  <Menu Name=\"&amp;File\"", false,
       ""},
      {"binary bytes", std::string("\x00\x01\xFF\xFEPK\x03\x04", 10), false, ""},
      {"a licence text", licence, false, ""},
      {"a C header", header, false, ""},
      // Entities would expand as the file is read, or fetch another file: such files are not
      // taken as XML, and as text their first line is no menu line.
      {"XML declaring entities",
       "<!DOCTYPE MENUBARS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
       "<MENUBARS><Menu Name=\"&b;\" User=\"false\"/></MENUBARS>",
       false, ""},
      {"XML naming an outside file", "<!DOCTYPE MENUBARS [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                     "<MENUBARS><Menu Name=\"&x;\" User=\"false\"/></MENUBARS>",
       false, ""},
      {"a first line that only holds the letters of a menu line", "A Pair of \"words\"\nM \"x\", ID_X\n", false, ""},
      {"well-formed XML of another root", "<POPUPMENU><Menu Name=\"&amp;Edit\" User=\"false\"/></POPUPMENU>", true,
       "&Edit"},
      {"the legacy text form", "P \"&Mine\" USER\n  M \"&Undo\", ID_EDIT_UNDO\n  LM \"&Redo\", ID_EDIT_REDO\n", true,
       "&Mine"},
      {"the legacy text form in Latin-1", "P \"Men\xFC\" BUILTIN\n  LM \"&Undo\", ID_EDIT_UNDO\n", true,
       "Men\xC3\xBC"},
  };
  ASSERT_FALSE(licence.empty());
  ASSERT_FALSE(header.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.mb0";
    wxRemoveFile(wxString::FromUTF8(path));
    if (c.bytes != "-") qmtest::WriteFile(path, c.bytes);
    std::unique_ptr<MenubarCfgFile> file = MenubarRead(path);
    EXPECT_EQ(static_cast<bool>(file), c.object);
    if (file) {
      ASSERT_FALSE(file->GetMenubars().empty());
      EXPECT_EQ(std::string(file->GetMenubars().front().label.utf8_str()), c.first);
    }
    if (c.bytes != "-") {
      EXPECT_EQ(qmtest::ReadFile(path), c.bytes) << "reading leaves the file alone";
    }
  }
}

TEST(MenubarCfgFile, MainWindowModelsFallBackToTheBuiltInMenusAndReplaceABadFile) {
  // The file formats in use for this test only, however it ends.
  struct MenubarFormatsInUse {
    MenubarFormatsInUse() { MenubarCfgFile::SetFactory(qmMenubarFileFormats); }
    ~MenubarFormatsInUse() { MenubarCfgFile::SetFactory(nullptr); }
  } formats;
  struct FolderMenubarModels : qmMenuModels {
    explicit FolderMenubarModels(const std::string& d) : dir(wxString::FromUTF8(d) + "/") {}
    wxString MenuConfigDir() const override { return dir; }
    void ReportUnreadMenuFile(const wxString& path) override { reported.push_back(path); }
    wxString dir;
    std::vector<wxString> reported;
  };
  const std::string builtIn = qmtest::MenuFileDump(MenubarBuiltIn());
  for (const char* bytes : {"<MENUBARS><Menu Name='x'", "", "no menu here\n"}) {
    SCOPED_TRACE(bytes);
    const std::string dir = qmtest::MakeTempDir("menubarmodels");
    const std::string path = dir + "/Qmx.mb0";
    qmtest::WriteFile(path, bytes);
    FolderMenubarModels models(dir);
    models.LoadMenu();
    EXPECT_EQ(qmtest::MenuFileDump(models.GetMenubars()), builtIn);
    EXPECT_EQ(models.reported, std::vector<wxString>{wxString::FromUTF8(path)});
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << "reading leaves the file alone";
    // Storing the menus replaces the file by one that reads back.
    ASSERT_TRUE(models.FlushMenubarCfg());
    FolderMenubarModels next(dir);
    next.LoadMenu();
    EXPECT_TRUE(next.reported.empty());
    EXPECT_EQ(qmtest::MenuFileDump(next.GetMenubars()), builtIn);
  }
  // A legacy text file is read, and storing writes the XML form to the same path.
  const std::string dir = qmtest::MakeTempDir("menubarlegacy");
  qmtest::WriteFile(dir + "/Qmx.mb0", "P \"Old\" USER\r\n  LM \"&Undo\", ID_EDIT_UNDO\r\n");
  FolderMenubarModels models(dir);
  models.LoadMenu();
  EXPECT_EQ(qmtest::MenuFileDump(models.GetMenubars()), "Menu [Old] user\n  Item [&Undo] ID_EDIT_UNDO 'I'\n");
  ASSERT_TRUE(models.FlushMenubarCfg());
  EXPECT_NE(qmtest::ReadFile(dir + "/Qmx.mb0").find("<MENUBARS>"), std::string::npos);
  FolderMenubarModels next(dir);
  next.LoadMenu();
  EXPECT_EQ(qmtest::MenuFileDump(next.GetMenubars()), qmtest::MenuFileDump(models.GetMenubars()));
}

TEST(MenubarCfgFile, ALabelAnXmlFileCannotHoldLeavesTheFileAsItWas) {
  const std::string dir = qmtest::MakeTempDir("menubarctl");
  const std::string path = dir + "/Qmx.mb0";
  qmtest::WriteFile(path, "stored");
  MenuStructList menus = MenubarBuiltIn();
  menus[2].children[0].label = wxString("Bell") + wxUniChar(7);
  MenubarCfgXMLFile writer(wxString::FromUTF8(path));
  writer.SetMenubars(menus);
  EXPECT_FALSE(writer.FlushMenubarCfg());
  EXPECT_EQ(qmtest::ReadFile(path), "stored");
  // An unwritable place is reported too.
  MenubarCfgXMLFile nowhere(wxString::FromUTF8(dir + "/missing/folder/Qmx.mb0"));
  menus[2].children[0].label = "Fine";
  nowhere.SetMenubars(menus);
  EXPECT_FALSE(nowhere.FlushMenubarCfg());
}

TEST(MenubarCfgFile, FilesOfOlderVersionsAreBroughtUpToDate) {
  const std::string dir = qmtest::MakeTempDir("menubarold");
  // A menu bar as an early version wrote it: no themes, no duplicate window, an advert in Help,
  // the old search labels, the function finder, and the old names of the remote commands.
  const std::string body =
      "<Menu Name='&amp;File' User='false'>"
      "<Item Name='Browse...' Style='M'>ID_NET_BROWSE</Item>"
      "<Item Name='Open Remote File...' Style='M'>ID_NET_OPEN</Item>"
      "<Menu Name='Remote Files' User='false'><Item Name='x' Style='M'>ID_X</Item></Menu>"
      "<Item Name='Split horizontally' Style='C'>ID_SPLIT_WINDOW</Item>"
      "<Item Name='Colour' Style='M'>ID_SETTEXTCOLOR</Item>"
      "</Menu>"
      "<Menu Name='&amp;Edit' User='false'>"
      "<Item Name='Colour' Style='M'>ID_SETTEXTCOLOR</Item><Sep/>"
      "<Item Name='Find Function' Style='M'>ID_FIND_FUNC</Item><Sep/>"
      "<Item Name='Last change' Style='M'>ID_PREV_CHANGED_LINE</Item>"
      "</Menu>"
      "<Menu Name='&amp;Search' User='false'>"
      "<Item Name='Find Pre&amp;v' Style='M'>ID_FIND_PREV</Item>"
      "<Item Name='Delete all' Style='M'>ID_DELETEALL_BOOKMARK</Item>"
      "<Sep/><Item Name='Find Function' Style='M'>ID_FIND_FUNC</Item><Sep/>"
      "<Item Name='End' Style='M'>ID_END</Item>"
      "</Menu>"
      "<Menu Name='&amp;View' User='false'>"
      "<Item Name='Split' Style='C'>ID_SPLIT_WINDOW</Item>"
      "<Item Name='Vertical' Style='C'>ID_SPLIT_VERTICAL</Item>"
      "<Item Name='Line numbers' Style='C'>ID_DISPLAY_LINENUM</Item>"
      "<Item Name='Browser' Style='C'>ID_BROWSER_MODE</Item>"
      "</Menu>"
      "<Menu Name='&amp;Help' User='false'>"
      "<Item Name='Help' Style='M'>ID_HELP_ONLINE</Item><Sep/>"
      "<Item Name='Advert' Style='M'>ID_HELP_SHOWAD</Item>"
      "<Item Name='Forums' Style='M'>ID_HELP_FORUMS</Item>"
      "</Menu>";
  const std::string upgraded =
      "Menu [&File]\n"
      "  Item [FTP Browser...] ID_NET_BROWSE 'M'\n"
      "  Item [Open from FTP...] ID_NET_OPEN 'M'\n"
      "  Menu [FTP]\n"
      "    Item [x] ID_X 'M'\n"
      "  Item [Split Horizontally] ID_SPLIT_WINDOW 'C'\n"
      "Menu [&Edit]\n"
      "  Item [Colour] ID_SETTEXTCOLOR 'M'\n"
      "  Sep [Separator] ID_SEPARATOR\n"
      "  Item [Last change] ID_PREV_CHANGED_LINE 'M'\n"
      "Menu [&Search]\n"
      "  Item [Find Pre&vious] ID_FIND_PREV 'M'\n"
      "  Item [Delete all] ID_DELETEALL_BOOKMARK 'M'\n"
      "  Sep [Separator] ID_SEPARATOR\n"
      "  Item [Next change] ID_NEXT_CHANGED_LINE 'M'\n"
      "  Item [Next change] ID_NEXT_CHANGED_LINE 'M'\n"
      "  Sep [Separator] ID_SEPARATOR\n"
      "  Item [End] ID_END 'M'\n"
      "Menu [&View]\n"
      "  Menu [The&mes]\n"
      "    Item [&Manage Themes...] ID_VIEW_THEMES_MANAGE_THEMES 'M'\n"
      "    Sep [Separator] ID_SEPARATOR\n"
      "  Sep [Separator] ID_SEPARATOR\n"
      "  Item [Split] ID_SPLIT_WINDOW 'C'\n"
      "  Item [Vertical] ID_SPLIT_VERTICAL 'C'\n"
      "  Item [&Duplicate Window] ID_WINDOW_NEW 'M'\n"
      "  Item [Line numbers] ID_DISPLAY_LINENUM 'C'\n"
      "  Item [Document Map] ID_DISPLAY_DOCUMENTMAP 'C'\n"
      "  Item [Line Change Indicator] ID_SHOW_LINECHANGEINDICATOR 'C'\n"
      "  Item [Browser] ID_BROWSER_MODE 'C'\n"
      "  Item [Refresh Browser View] ID_BROWSER_REFRESH 'M'\n"
      "Menu [&Help]\n"
      "  Item [Help] ID_HELP_ONLINE 'M'\n"
      "  Sep [Separator] ID_SEPARATOR\n"
      "  Item [Show welcome page] ID_HELP_SHOW_WELCOME_PAGE 'M'\n"
      "  Item [Forums] ID_HELP_FORUMS 'M'\n";
  struct Case {
    const char* what;
    std::string version;  // the "Version" element, or none
  } cases[] = {{"without a version", ""},
               {"version 0", "<Version>0</Version>"},
               {"a version without digits", "<Version>new</Version>"},
               {"version 1", "<Version> 1</Version>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.mb0";
    const std::string bytes = "<?xml version=\"1.0\"?>\n<MENUBARS>" + c.version + body + "</MENUBARS>\n";
    qmtest::WriteFile(path, bytes);
    std::unique_ptr<MenubarCfgFile> file = MenubarRead(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->version, 1u);
    EXPECT_EQ(qmtest::MenuFileDump(file->GetMenubars()), upgraded);
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << "the file changes only at its next write";
    // Read again by its holder: the same tree; written, it is current and reads as it was.
    ASSERT_TRUE(file->ParseMenubars());
    EXPECT_EQ(qmtest::MenuFileDump(file->GetMenubars()), upgraded);
    file->SetMenubars(file->GetMenubars());
    std::unique_ptr<MenubarCfgFile> current = MenubarRead(path);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->version, 13u);
    EXPECT_EQ(qmtest::MenuFileDump(current->GetMenubars()), upgraded);
  }
}

TEST(MenubarCfgFile, EachUpgradeStepAppliesUpToItsVersion) {
  const std::string dir = qmtest::MakeTempDir("menubarsteps");
  struct Case {
    const char* what;
    const char* body;
    const char* dump;
  } cases[] = {
      {"version 13: nothing changes",
       "<Version>13</Version><Menu Name='&amp;View' User='false'><Item Name='Split horizontally' Style='M'>ID_A</Item>"
       "<Menu Name='S' User='false'/><Item Name='Split horizontally' Style='M'>ID_FIND_FUNC</Item></Menu>",
       "Menu [&View]\n  Item [Split horizontally] ID_A 'M'\n  Menu [S]\n  Item [Split horizontally] ID_FIND_FUNC 'M'\n"},
      {"version 11: only the fix-ups",
       "<Version>11</Version><Menu Name='&amp;View' User='false'><Item Name='Map' Style='M'>ID_DISPLAY_DOCUMENTMAP</Item>"
       "<Item Name='a' Style='M'>ID_PREV_CHANGED_LINE</Item><Item Name='b' Style='M'>ID_PREV_CHANGED_LINE</Item></Menu>",
       "Menu [&View]\n  Item [Map] ID_DISPLAY_DOCUMENTMAP 'C'\n  Item [a] ID_PREV_CHANGED_LINE 'M'\n"
       "  Item [Next change] ID_NEXT_CHANGED_LINE 'M'\n"},
      {"the function finder as a menu's first entry goes alone",
       "<Version>12</Version><Menu Name='M' User='false'><Item Name='f' Style='M'>ID_FIND_FUNC</Item><Sep/>"
       "<Item Name='a' Style='M'>ID_A</Item></Menu>",
       "Menu [M]\n  Sep [Separator] ID_SEPARATOR\n  Item [a] ID_A 'M'\n"},
      {"version 3: without split commands the duplicate window goes last",
       "<Version>3</Version><Menu Name='&amp;View' User='false'><Item Name='a' Style='M'>ID_A</Item></Menu>",
       "Menu [&View]\n  Item [a] ID_A 'M'\n  Item [&Duplicate Window] ID_WINDOW_NEW 'M'\n"
       "  Item [Refresh Browser View] ID_BROWSER_REFRESH 'M'\n  Item [Document Map] ID_DISPLAY_DOCUMENTMAP 'C'\n"
       "  Item [Line Change Indicator] ID_SHOW_LINECHANGEINDICATOR 'C'\n"},
      {"a view menu under another name gets nothing",
       "<Version>1</Version><Menu Name='&amp;Ansicht' User='false'><Item Name='a' Style='M'>ID_A</Item></Menu>"
       "<Menu Name='&amp;View' User='false'/>",
       "Menu [&Ansicht]\n  Item [a] ID_A 'M'\nMenu [&View]\n"},
      {"a version after the menus decides the steps, not the renames before it",
       "<Menu Name='&amp;File' User='false'><Item Name='Browse...' Style='M'>ID_NET_BROWSE</Item>"
       "<Item Name='f' Style='M'>ID_FIND_FUNC</Item></Menu><Version>12</Version>",
       "Menu [&File]\n  Item [FTP Browser...] ID_NET_BROWSE 'M'\n"},
      {"the text colour command is dropped after the first sub-menu only",
       "<Version>13</Version><Menu Name='M' User='false'><Item Name='c' Style='M'>ID_SETTEXTCOLOR</Item>"
       "<Menu Name='S' User='true'><Item Name='x' Style='M'>ID_X</Item></Menu>"
       "<Item Name='c' Style='M'>ID_SETTEXTCOLOR</Item><Sep/></Menu>",
       "Menu [M]\n  Item [c] ID_SETTEXTCOLOR 'M'\n  Menu [S] user\n    Item [x] ID_X 'M'\n"
       "  Sep [Separator] ID_SEPARATOR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(qmtest::MenuFileDump(MenubarReadXml(dir, c.body)), c.dump);
  }
}

TEST(MenubarCfgFile, ReadsTheLinesOfTheLegacyTextForm) {
  const std::string dir = qmtest::MakeTempDir("menubartext");
  struct Case {
    const char* what;
    const char* text;
    const char* dump;
  } cases[] = {
      {"the flag word in any case marks a user menu; another word does not",
       "P \"&File\" user\n LM \"&New\\tCtrl+N\",ID_FILE_NEW\nP \"&Edit\" BUILTIN\n LM \"a\", ID_A\n"
       "P \"Two Words\" User\n}\n",
       "Menu [&File] user\n  Item [&New] ID_FILE_NEW 'I'\nMenu [&Edit]\n  Item [a] ID_A 'I'\nMenu [Words] user\n"},
      {"without a flag word the label is the P",
       "P \"&File\"\n LM \"a\", ID_A\n", "Menu [P]\n  Item [a] ID_A 'I'\n"},
      {"sub-menus end at their LM line or a closing brace; the menu goes on after them",
       "P \"&File\" X\n P \"So&rt\"\n  M \"a\", ID_A\n  LM \"b\", ID_B\n P \"Other\"\n  S\n }\n M \"c\", ID_C\n}\n",
       "Menu [&File]\n  Menu [So&rt]\n    Item [a] ID_A 'I'\n    Item [b] ID_B 'I'\n  Menu [Other]\n"
       "    Sep [Separator] ID_SEPARATOR\n  Item [c] ID_C 'I'\n"},
      {"empty and unknown lines take the remembered type; none is remembered at first",
       "P \"M\" X\n\n C \"skipped\", ID_C\n M \"a\", ID_A\n\n LC \"b\", ID_B\n S\n\n}\n",
       "Menu [M]\n  Item [a] ID_A 'I'\n  Item []  'I'\n  Item [b] ID_B 'I'\n  Sep [Separator] ID_SEPARATOR\n"
       "  Sep [Separator] ID_SEPARATOR\n"},
      {"after a sub-menu an unknown line opens another",
       "P \"M\" X\n P \"A\"\n  LM \"a\", ID_A\n Q \"B\"\n  LM \"b\", ID_B\n}\n",
       "Menu [M]\n  Menu [A]\n    Item [a] ID_A 'I'\n  Menu [B]\n    Item [b] ID_B 'I'\n"},
      {"an empty line at the top level ends the reading",
       "P \"A\" X\n LM \"a\", ID_A\n\nP \"B\" X\n LM \"b\", ID_B\n", "Menu [A]\n  Item [a] ID_A 'I'\n"},
      {"the end of the file inside a sub-menu ends every open menu",
       "P \"A\" X\r M \"a\", ID_A\r P \"S\"\r  M \"s\", ID_S", "Menu [A]\n  Item [a] ID_A 'I'\n  Menu [S]\n    Item [s] ID_S 'I'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.mb0";
    qmtest::WriteFile(path, c.text);
    std::unique_ptr<MenubarCfgFile> file = MenubarRead(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(qmtest::MenuFileDump(file->GetMenubars()), c.dump);
    // Read twice: the same tree.
    ASSERT_TRUE(file->ParseMenubars());
    EXPECT_EQ(qmtest::MenuFileDump(file->GetMenubars()), c.dump);
  }
}
