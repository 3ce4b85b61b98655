// The context-menu file: what is written reads back as the same menu, and files that are not
// context-menu files give no menu instead of a wrong one.
#include <gtest/gtest.h>



#include <wx/dir.h>
#include <wx/filename.h>

#include <memory>
#include <string>

#include "PopupMenuCfgFile.h"
#include "FileSizeLimit.h"
#include "QmTest.h"
#include "MenuDump.h"
#include "qmMenuConfig.h"
#include "qmMenuText.h"

namespace {

// Parses the built-in text anew on each call, so a test can edit the result without touching what
// another one compares with. A failed read or a menu count other than one is recorded but does not
// stop the caller; an empty list gives a default menu, since front() on an empty list is
// undefined.
MenuStruct PopupBuiltIn() {
  MenuStructList menus;
  EXPECT_TRUE(qmReadMenuText(qmBuiltinPopupMenuText(), menus));
  EXPECT_EQ(menus.size(), 1u);
  return menus.empty() ? MenuStruct() : menus.front();
}

// Null stands for two failures here: the factory gave no object, or it gave one whose ParseMenus
// failed. Tests of readable files need no more than that; the test of bad files calls the factory
// itself to tell the two apart.
std::unique_ptr<PopupMenuCfgFile> PopupRead(const std::string& path) {
  std::unique_ptr<PopupMenuCfgFile> file = qmPopupMenuFileFormats(wxString::FromUTF8(path), false);
  if (file && !file->ParseMenus()) return nullptr;
  return file;
}

}  // namespace

TEST(PopupMenuCfgFile, WrittenMenusReadBackUnchangedAndWriteTheSameBytes) {
  const std::string dir = qmtest::MakeTempDir("popupfile");
  MenuStruct edited = PopupBuiltIn();
  // The edits below index children 0 to 2, so a shorter menu has to stop the test here.
  ASSERT_GT(edited.children.size(), 10u);
  // What users put into labels: a literal ampersand, characters outside ASCII, an accelerator
  // after a tab, quotation marks and markup characters; a sub-menu of their own, a check item,
  // a kind left unset, and commands after the first sub-menu.
  edited.children[0].label = wxString::FromUTF8("Paste && &Copy \xC3\xA9\xE2\x82\xAC \"<x>\"\tCtrl+V");
  edited.children[1].kind = 'C';
  edited.children[2].kind = 0;
  MenuStruct mine;
  mine.label = wxString::FromUTF8("Mein &Men\xC3\xBC");
  mine.style = "Menu";
  mine.user = true;
  MenuStruct item;
  item.label = "Word Count";
  item.name = "ID_WORDCOUNT";
  item.style = "Item";
  item.kind = 'M';
  mine.children.push_back(item);
  MenuStruct sep;
  sep.label = "Separator";
  sep.name = "ID_SEPARATOR";
  sep.style = "Sep";
  sep.kind = 'M';
  mine.children.push_back(sep);
  edited.children.push_back(mine);
  // The same command now stands inside the sub-menu and again behind it at the root. The XML form
  // reads entries before the first sub-menu and those after it by different rules, so a round trip
  // has to cover both places.
  edited.children.push_back(item);

  const std::string path = dir + "/Qmx.pb0";
  PopupMenuCfgXMLFile writer(wxString::FromUTF8(path));
  writer.SetMenu(&edited);
  ASSERT_TRUE(writer.FlushPopupMenuCfg());
  const std::string first = qmtest::ReadFile(path);
  EXPECT_NE(first.find("<POPUPMENU>"), std::string::npos);
  // C3 is the first UTF-8 byte of both the accented e in the first label and the u with two dots
  // in the sub-menu's label, so one raw copy of either would be found.
  EXPECT_EQ(first.find("\xC3"), std::string::npos) << "characters outside ASCII are written as references";

  std::unique_ptr<PopupMenuCfgFile> reader = PopupRead(path);
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->GetMenu());
  EXPECT_EQ(qmtest::MenuFileDump(*reader->GetMenu()), qmtest::MenuFileDump(edited));

  // Written again from what was read: the same bytes.
  const std::string again = dir + "/again.pb0";
  PopupMenuCfgXMLFile rewriter(wxString::FromUTF8(again));
  rewriter.SetMenu(reader->GetMenu());
  ASSERT_TRUE(rewriter.FlushPopupMenuCfg());
  // Comparing bytes also catches a value that the writer stores and the reader drops or changes,
  // even if the dump does not print it.
  EXPECT_EQ(qmtest::ReadFile(again), first);
}

TEST(PopupMenuCfgFile, FilesThatHoldNoContextMenuGiveNone) {
  const std::string dir = qmtest::MakeTempDir("popupbad");
  struct Case {
    const char* what;
    // An empty string already means a file of no bytes, so a missing file needs the separate mark
    // "-".
    std::string bytes;  // the file; "-" for no file
    bool object;        // the factory gives a file object
    // Looked at only when an object is expected. An object that reads is still no promise of a
    // menu: the root element without children parses with success and is expected to give an empty
    // label.
    bool reads;         // and it reads a menu
    const char* top;    // its label
  } cases[] = {
      {"no file", "-", false, false, ""},
      {"an empty file", "", false, false, ""},
      {"XML cut off", "<?xml version=\"1.0\"?>\n<POPUPMENU>\n  <Menu Name=\"&amp;Edit\" User=\"false\">\n    <Item",
       false, false, ""},
      {"binary bytes", std::string("\x00\x01\xFF\xFEPK\x03\x04", 10), false, false, ""},
      {"a text file without a menu line", "just some words\nM \"x\", ID_X\n", false, false, ""},
      // An entity declaration would expand as the file is read: the file is not taken as XML, and
      // its first line, which holds a P, a blank and a quotation mark, is no menu line either.
      {"XML declaring entities", "<!DOCTYPE POPUPMENU [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
                                 "<POPUPMENU><Menu Name=\"&b;\" User=\"false\"/></POPUPMENU>",
       false, false, ""},
      {"a text whose first line only holds the letters of a menu line", "A Pair of \"words\"\nM \"x\", ID_X\n", false,
       false, ""},
      {"well-formed XML of no menus", "<POPUPMENU/>", true, true, ""},
      {"the legacy text form", "P \"&Mine\" BUILTIN\n  M \"&Undo\", ID_EDIT_UNDO\n  S\n  LM \"&Redo\", ID_EDIT_REDO\n",
       true, true, "&Mine"},
      {"the legacy text form in Latin-1", "P \"Men\xFC\" BUILTIN\n  LM \"&Undo\", ID_EDIT_UNDO\n", true, true,
       "Men\xC3\xBC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.pb0";
    // All cases share one path. Without the removal, "no file" would find whatever an earlier run
    // of the loop left there.
    wxRemoveFile(wxString::FromUTF8(path));
    if (c.bytes != "-") qmtest::WriteFile(path, c.bytes);
    std::unique_ptr<PopupMenuCfgFile> file = qmPopupMenuFileFormats(wxString::FromUTF8(path), false);
    EXPECT_EQ(static_cast<bool>(file), c.object);
    if (!file) continue;
    EXPECT_EQ(file->ParseMenus(), c.reads);
    const MenuStruct* menu = file->GetMenu();
    // A missing menu counts as an empty label, so one comparison serves rows with and without a
    // menu. In the Latin-1 row the single byte FC must come back as the UTF-8 pair C3 BC.
    EXPECT_EQ(menu ? std::string(menu->label.utf8_str()) : std::string(), c.top);
  }
}

TEST(PopupMenuCfgFile, MainWindowModelsFallBackToTheBuiltInMenuAndReplaceABadFile) {
  // The factory is static state shared by every test in the process, so the last line of this test
  // sets it back to null.
  PopupMenuCfgFile::SetFactory(qmPopupMenuFileFormats);
  // Points the models at a test folder and collects the reported paths instead of showing them.
  // The folder is kept with its trailing slash, and a reported path is expected to be exactly that
  // folder followed by Qmx.pb0.
  struct FolderPopupModels : qmMenuModels {
    explicit FolderPopupModels(const std::string& d) : dir(wxString::FromUTF8(d) + "/") {}
    wxString MenuConfigDir() const override { return dir; }
    void ReportUnreadMenuFile(const wxString& path) override { reported.push_back(path); }
    wxString dir;
    std::vector<wxString> reported;
  };
  // Broken XML, well-formed XML without a menu, and plain text. The middle one parses with
  // success, so the fallback has to depend on there being a menu and not on the parse result
  // alone.
  for (const char* bytes : {"<POPUPMENU><Menu Name='x'", "<POPUPMENU/>", "no menu here\n"}) {
    SCOPED_TRACE(bytes);
    const std::string dir = qmtest::MakeTempDir("popupmodels");
    const std::string path = dir + "/Qmx.pb0";
    qmtest::WriteFile(path, bytes);
    FolderPopupModels models(dir);
    models.LoadPopupMenu();
    ASSERT_TRUE(models.GetViewPopupMenu());
    EXPECT_EQ(qmtest::MenuFileDump(*models.GetViewPopupMenu()), qmtest::MenuFileDump(PopupBuiltIn()));
    // Comparing the whole list also checks that the file is reported once and not repeatedly.
    EXPECT_EQ(models.reported, std::vector<wxString>{wxString::FromUTF8(path)});
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << "reading leaves the file alone";
    // Storing the menu replaces the file by one that reads back.
    ASSERT_TRUE(models.FlushPopupMenuCfg());
    // A second object has nothing in memory from the first, so its menu can come only from the
    // stored file or from the fallback.
    FolderPopupModels next(dir);
    next.LoadPopupMenu();
    // This is what proves the stored file was read: the fallback would give the same built-in
    // menu, and the dumps below would match either way.
    EXPECT_TRUE(next.reported.empty());
    ASSERT_TRUE(next.GetViewPopupMenu());
    EXPECT_EQ(qmtest::MenuFileDump(*next.GetViewPopupMenu()), qmtest::MenuFileDump(PopupBuiltIn()));
  }
  // A legacy text file is read, and storing writes the XML form to the same path.
  const std::string dir = qmtest::MakeTempDir("popuplegacy");
  qmtest::WriteFile(dir + "/Qmx.pb0", "P \"Old\" USER\r\n  LM \"&Undo\", ID_EDIT_UNDO\r\n");
  FolderPopupModels models(dir);
  models.LoadPopupMenu();
  ASSERT_TRUE(models.GetViewPopupMenu());
  // A label the built-in menu does not use shows that the text file was read and the fallback not
  // taken.
  EXPECT_EQ(models.GetViewPopupMenu()->label, "Old");
  ASSERT_TRUE(models.FlushPopupMenuCfg());
  EXPECT_EQ(qmtest::ReadFile(dir + "/Qmx.pb0").find("<POPUPMENU>") != std::string::npos, true);
  FolderPopupModels next(dir);
  next.LoadPopupMenu();
  ASSERT_TRUE(next.GetViewPopupMenu());
  // Here the menu differs from the built-in one, so equal dumps mean that the entries and the user
  // mark survived the change from text to XML.
  EXPECT_EQ(qmtest::MenuFileDump(*next.GetViewPopupMenu()), qmtest::MenuFileDump(*models.GetViewPopupMenu()));
  PopupMenuCfgFile::SetFactory(nullptr);
}

TEST(PopupMenuCfgFile, ReadsTheEntryGroupsOfTheXmlForm) {
  const std::string dir = qmtest::MakeTempDir("popupxml");
  struct Case {
    const char* what;
    const char* body;  // below the root
    // One line per entry, indented two blanks per level: kind of entry, label in brackets, then
    // the command and its type letter, or "user" for a user's menu. In the last row a Sep element
    // without attributes still gets the label Separator and the name ID_SEPARATOR.
    const char* dump;
  } cases[] = {
      {"two menus: the first one is used",
       "<Menu Name='A' User='false'><Item Name='a' Style='M'>ID_A</Item></Menu><Menu Name='B' User='true'/>",
       "Menu [A]\n  Item [a] ID_A 'M'\n"},
      {"an unknown element before the first sub-menu ends the entries",
       "<Menu Name='A' User='false'><Item Name='a' Style='M'>ID_A</Item><Odd/><Item Name='b' Style='M'>ID_B</Item>"
       "</Menu>",
       "Menu [A]\n  Item [a] ID_A 'M'\n"},
      {"after a sub-menu every element is an entry",
       "<Menu Name='A' User='false'><Menu Name='S' User='true'><Item Name='x' Style='C'>ID_X</Item></Menu>"
       "<Item Name='b' Style='R'>ID_B</Item><Sep/></Menu>",
       "Menu [A]\n  Menu [S] user\n    Item [x] ID_X 'C'\n  Item [b] ID_B 'R'\n  Sep [Separator] ID_SEPARATOR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.pb0";
    qmtest::WriteFile(path, std::string("<POPUPMENU>") + c.body + "</POPUPMENU>");
    std::unique_ptr<PopupMenuCfgFile> file = PopupRead(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->GetMenu());
    EXPECT_EQ(qmtest::MenuFileDump(*file->GetMenu()), c.dump);
  }
}

TEST(PopupMenuCfgFile, ALabelAnXmlFileCannotHoldLeavesTheFileAsItWas) {
  const std::string dir = qmtest::MakeTempDir("popupctl");
  const std::string path = dir + "/Qmx.pb0";
  // The content is no menu at all, just a mark: any write to the file, even a partial one, would
  // change it.
  qmtest::WriteFile(path, "stored");
  MenuStruct menu = PopupBuiltIn();
  // Character 7 is outside the set XML 1.0 allows, and a numeric reference to it is not allowed
  // either, so escaping cannot rescue this label.
  menu.children[0].label = wxString("Bell") + wxUniChar(7);
  PopupMenuCfgXMLFile writer(wxString::FromUTF8(path));
  writer.SetMenu(&menu);
  EXPECT_FALSE(writer.FlushPopupMenuCfg());
  EXPECT_EQ(qmtest::ReadFile(path), "stored");
  // An unwritable place is reported too.
  PopupMenuCfgXMLFile nowhere(wxString::FromUTF8(dir + "/missing/folder/Qmx.pb0"));
  // The label is made writable again, so that only the missing folders can make this flush fail.
  menu.children[0].label = "Fine";
  nowhere.SetMenu(&menu);
  EXPECT_FALSE(nowhere.FlushPopupMenuCfg());
}

// A disk that fills while the menus are written (the XML menu files and the template store
// share the writer) leaves the old file whole: the new one replaces it only once written.
TEST(PopupMenuCfgFile, AWriteTheDiskCutsShortLeavesTheOldFile) {
  const std::string dir = qmtest::MakeTempDir("popupfull");
  const std::string path = dir + "/Qmx.pb0";
  MenuStruct menu = PopupBuiltIn();
  PopupMenuCfgXMLFile writer(wxString::FromUTF8(path));
  writer.SetMenu(&menu);
  ASSERT_TRUE(writer.FlushPopupMenuCfg());
  const std::string before = qmtest::ReadFile(path);
  // The limit below is 32 bytes. A file of more than 64 makes sure that writing nearly the same
  // menu again runs into it.
  ASSERT_GT(before.size(), 64u);
  menu.children[0].label = "Changed";
  bool written = true;
  {
    // The limit object lives only in this block, around the one flush, while the result is kept
    // outside to be checked afterwards.
    qmtest::FileSizeLimit limit(32);
    // Without a limit in force the write would simply succeed and the test would say nothing about
    // a full disk.
    ASSERT_TRUE(limit.ok());
    written = writer.FlushPopupMenuCfg();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(qmtest::ReadFile(path), before);
  wxArrayString left;
  wxDir::GetAllFiles(wxString::FromUTF8(dir), &left, "*", wxDIR_FILES);
  EXPECT_EQ(left.size(), 1u) << "a half-written file left beside it";
}

TEST(PopupMenuCfgFile, ReadsTheLinesOfTheLegacyTextForm) {
  const std::string dir = qmtest::MakeTempDir("popuptext");
  struct Case {
    const char* what;
    // The word after the root's label decides the user mark: USER sets it, BUILTIN and X do not.
    // An accelerator is written as a backslash and a t, two characters in the file, and the label
    // is expected to end before it.
    const char* text;
    const char* dump;
  } cases[] = {
      {"entries running to the end of the file", "P \"&Edit\" BUILTIN\n M \"&Undo\", ID_EDIT_UNDO\n S\n M \"Cu&t\\tCtrl+X\", ID_EDIT_CUT",
       "Menu [&Edit]\n  Item [&Undo] ID_EDIT_UNDO 'I'\n  Sep [Separator] ID_SEPARATOR\n  Item [Cu&t] ID_EDIT_CUT 'I'\n"},
      {"a blank line ends a block; the second block continues the root, a third is not read",
       "P \"R\" USER\r\n M \"a\", ID_A\r\n\r\n M \"b\", ID_B\r\n\r\n M \"c\", ID_C\r\n",
       "Menu [R] user\n  Item [a] ID_A 'I'\n  Item [b] ID_B 'I'\n"},
      {"LP opens a sub-menu up to its LM line; the root goes on after it",
       "P \"R\" X\n M \"a\", ID_A\n LP \"File Tabs\"\n  M \"c\", ID_C\n  LM \"d\", ID_D\n M \"e\", ID_E\n",
       "Menu [R]\n  Item [a] ID_A 'I'\n  Menu [File Tabs]\n    Item [c] ID_C 'I'\n    Item [d] ID_D 'I'\n  Item [e] ID_E 'I'\n"},
      {"a closing brace after a command is a command of the remembered type",
       "P \"R\" X\n M \"a\", ID_A\n }\n", "Menu [R]\n  Item [a] ID_A 'I'\n  Item [] } 'I'\n"},
      {"lines of no known type before any entry are skipped; after LM the root reads on once",
       "P \"R\" X\n ?? what\n LM \"a\", ID_A\n M \"b\", ID_B\n LM \"c\", ID_C\n M \"d\", ID_D\n",
       "Menu [R]\n  Item [a] ID_A 'I'\n  Item [b] ID_B 'I'\n  Item [c] ID_C 'I'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/Qmx.pb0";
    qmtest::WriteFile(path, c.text);
    std::unique_ptr<PopupMenuCfgFile> file = PopupRead(path);
    // Null here may also mean that the parse failed, so this one check covers both steps before
    // GetMenu is called.
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->GetMenu());
    EXPECT_EQ(qmtest::MenuFileDump(*file->GetMenu()), c.dump);
  }
}
