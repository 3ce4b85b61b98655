// The user's toolbar file: the kind names of a tool, reading the text and the XML form, writing
// each back in its own form, and files that are not toolbar files.
#include <gtest/gtest.h>

#include <string>

#include "QmTest.h"
#include "ToolbarCfgFiles.h"
#include "commandid.h"

namespace {

// The rows pair a type number with its one-letter and its long name. The two numbers outside the
// list, 7 and -1, come out as "B" and "Button", so writing falls back to a button. The second half
// goes from name to type, where an unknown word also ends as a button: neither direction reports
// an error.
TEST(ToolbarKinds, ShortAndLongForms) {
  struct Case {
    int type;
    const char* shortForm;
    const char* longForm;
  };
  const Case cases[] = {
      {ToolStruct::Button, "B", "Button"}, {ToolStruct::Combo, "C", "Combo"},  {ToolStruct::Check, "T", "Check"},
      {ToolStruct::Separator, "S", "Sep"}, {ToolStruct::Radio, "R", "Radio"}, {7, "B", "Button"},
      {-1, "B", "Button"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolStruct::ToShortStr(c.type), c.shortForm) << c.type;
    EXPECT_EQ(ToolStruct::ToLongStr(c.type), c.longForm) << c.type;
  }
  EXPECT_EQ(ToolStruct::FromLongStr("Check"), ToolStruct::Check);
  EXPECT_EQ(ToolStruct::FromLongStr("Combo"), ToolStruct::Combo);
  EXPECT_EQ(ToolStruct::FromLongStr("Sep"), ToolStruct::Separator);
  EXPECT_EQ(ToolStruct::FromLongStr("Radio"), ToolStruct::Radio);
  // Only "Sep" names a separator; letter case counts; anything else is a button.
  for (const char* other : {"Separator", "check", "", "Button", "KM"})
    EXPECT_EQ(ToolStruct::FromLongStr(other), ToolStruct::Button) << other;
  // A combo box read as "WC" is written as "C".
  EXPECT_EQ(ToolStruct::ToShortStr(ToolStruct::FromShortStr("WC")), "C");
}

// Fixture that gives a test its own directory through dir. Path and Read build names inside it, so
// a test can write bytes, open them as a toolbar file, flush, and read the same file back.
class ToolbarFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = qmtest::MakeTempDir("toolbarfiles");
    // The table is reached through a free function and does not belong to the fixture, so an
    // earlier test may have filled it already. Label needs it filled: with an empty table the
    // expected labels would all be empty strings.
    if (GetCommandIdLookupTable()->empty()) InitCommandStrings();
  }
  wxString Path(const char* name) const { return wxString::FromUTF8(dir + "/" + name); }
  // Writes the bytes unchanged, so line ends and encoding reach the reader as typed, then opens
  // the file with false as the second argument. The caller owns the result, which is null when the
  // content is not a toolbar file.
  std::unique_ptr<ToolbarCfgFile> Read(const char* name, const std::string& bytes) {
    qmtest::WriteFile(dir + "/" + name, bytes);
    return qmToolbarFileFormats(Path(name), false);
  }
  static wxString Label(const char* idName) {
    // An id name that is not in the table gives an empty string, not a failure, so a misspelt id
    // in a test would agree with an empty label.
    for (const qmCommandIdTable& c : *GetCommandIdLookupTable())
      if (c.idName == idName) return c.name;
    return wxString();
  }
};

TEST_F(ToolbarFiles, TextFormRead) {
  // The text mixes LF, CR LF and a lone CR as line ends, so a single read covers all three.
  auto file = Read("a.tb0",
                   "Main {\n"
                   "B ID_FILE_NEW\n"
                   "S \n"
                   "T ID_WORD_WRAP\n"
                   "WC 120 ignored ID_FIND\n"
                   "}\r\n"
                   "Mine user{\r\n"
                   "}\r"
                   "Two Words {\n"
                   "S \n"
                   "B ID_FILE_SAVE\n"
                   "S \n"
                   "}\n");
  ASSERT_NE(file, nullptr);
  // Text and XML samples both use the .tb0 extension, so the concrete class shows that the content
  // picked the reader.
  EXPECT_NE(dynamic_cast<ToolbarCfgTXTFile*>(file.get()), nullptr);
  const wxArrayString names = file->GetToolBarNames();
  // Sorted by character codes; a name ends at its first blank.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Main");
  EXPECT_EQ(names[1], "Mine");
  EXPECT_EQ(names[2], "Two");
  // Records come back in the order of the names passed in, so records[1] belongs to "Mine".
  const std::vector<ToolBarAttr*> records = file->GetToolBarAttr(names);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FALSE(records[0]->GetUserTB());
  EXPECT_TRUE(records[1]->GetUserTB());  // "user" in any letter case
  EXPECT_TRUE(file->GetToolBarItems("Mine").empty());

  const std::vector<ToolStruct*> main = file->GetToolBarItems("Main");
  ASSERT_EQ(main.size(), 4u);
  EXPECT_EQ(main[0]->idName, "ID_FILE_NEW");
  EXPECT_EQ(main[0]->label, Label("ID_FILE_NEW"));
  // The comparison above would also hold if both sides were empty; this line rules that out.
  EXPECT_FALSE(main[0]->label.empty());
  EXPECT_EQ(main[1]->type, ToolStruct::Separator);
  EXPECT_EQ(main[2]->type, ToolStruct::Check);
  // The combo box: the last word is its command, and it keeps no id name.
  EXPECT_EQ(main[3]->type, ToolStruct::Combo);
  EXPECT_EQ(main[3]->idName, "");
  EXPECT_EQ(main[3]->label, Label("ID_FIND"));

  // A separator takes the label of the command before it in its block.
  const std::vector<ToolStruct*> two = file->GetToolBarItems("Two");
  ASSERT_EQ(two.size(), 3u);
  // No command comes before the first separator in this block, and the label of the last command
  // in "Main" does not carry over.
  EXPECT_EQ(two[0]->label, "");
  EXPECT_EQ(two[2]->label, Label("ID_FILE_SAVE"));
  EXPECT_TRUE(file->GetToolBarItems("Absent").empty());
}

TEST_F(ToolbarFiles, NotToolbarFiles) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no brace on the first line", "Main\n{\n}\n"},
      {"XML of another file", "<?xml version=\"1.0\"?>\n<MENUBARS><Menu Name=\"File\"/></MENUBARS>\n"},
      {"XML that declares entities", "<?xml version=\"1.0\"?>\n<!DOCTYPE T [<!ENTITY e \"x\">]>\n<TOOLBARS/>\n"},
  };
  // The rows share one path, and Read writes the row's bytes there before opening it. The last row
  // has the right root element and is still refused because of its entity declaration.
  for (const Case& c : cases) EXPECT_EQ(Read("bad.tb0", c.bytes), nullptr) << c.what;
  EXPECT_EQ(qmToolbarFileFormats(Path("missing.tb0"), false), nullptr);
  // A broken block does not make the reader run past the end.
  auto cut = Read("cut.tb0", "Main {\nB ID_FILE_NEW\n");
  ASSERT_NE(cut, nullptr);
  // The tool read before the text ran out is kept although the block has no closing brace.
  EXPECT_EQ(cut->GetToolBarItems("Main").size(), 1u);
  EXPECT_NE(Read("header.tb0", "Main {\n\nOther {\n}\n"), nullptr);
}

TEST_F(ToolbarFiles, XmlFormReadAndWrittenBack) {
  auto file = Read("x.tb0",
                   "<?xml version=\"1.0\" encoding=\"ASCII\"?>\n"
                   "<TOOLBARS>\n"
                   "  <Toolbar Name=\"Main\" User=\"false\">\n"
                   "    <Button Name=\"x\">ID_WORD_WRAP</Button>\n"
                   "    <Sep></Sep>\n"
                   "    <Check Name=\"y\">ID_FILE_SAVE</Check>\n"
                   "    <Combo Name=\"z\">ID_FIND</Combo>\n"
                   "  </Toolbar>\n"
                   "  <Toolbar Name=\"Caf&#233; Bar\" User=\"true\"/>\n"
                   "  <Toolbar Name=\"Blank\" User=\"\"/>\n"
                   "  <Toolbar Name=\"Yes\" User=\"yes\"/>\n"
                   "  <Toolbar User=\"true\"><Button>ID_FILE_NEW</Button></Toolbar>\n"
                   "</TOOLBARS>\n");
  ASSERT_NE(file, nullptr);
  EXPECT_NE(dynamic_cast<ToolbarCfgXMLFile*>(file.get()), nullptr);
  const wxArrayString names = file->GetToolBarNames();
  ASSERT_EQ(names.size(), 5u);
  // The toolbar without a name is still listed and sorts first, so the order is "", "Blank", "Café
  // Bar", "Main", "Yes". The record indexes below follow from it.
  EXPECT_EQ(names[0], "");
  const std::vector<ToolStruct*> main = file->GetToolBarItems("Main");
  ASSERT_EQ(main.size(), 4u);
  EXPECT_EQ(main[0]->type, ToolStruct::Check);  // a switch whatever the element says
  EXPECT_EQ(main[0]->label, Label("ID_WORD_WRAP"));
  EXPECT_EQ(main[1]->type, ToolStruct::Separator);
  // In the XML form a separator has a fixed label; in the text form it takes the label of the
  // preceding command.
  EXPECT_EQ(main[1]->label, "Separator");
  EXPECT_EQ(main[2]->type, ToolStruct::Check);
  EXPECT_EQ(main[3]->type, ToolStruct::Combo);
  EXPECT_EQ(main[3]->idName, "");
  const std::vector<ToolBarAttr*> records = file->GetToolBarAttr(names);
  EXPECT_TRUE(records[0]->GetUserTB());
  EXPECT_FALSE(records[1]->GetUserTB());  // "Blank": an empty User
  EXPECT_TRUE(records[2]->GetUserTB());   // "Café Bar"
  EXPECT_FALSE(records[3]->GetUserTB());
  EXPECT_TRUE(records[4]->GetUserTB());   // any word but "false"

  // No path is passed: the object writes to the one it was opened with, so the file read above is
  // replaced.
  ASSERT_TRUE(file->FlushToolbarCfg());
  const std::string written = qmtest::ReadFile(dir + "/x.tb0");
  EXPECT_NE(written.find("encoding=\"ASCII\""), std::string::npos);
  // The file stays declared as ASCII, so the accented letter has to go out as a numeric reference.
  EXPECT_NE(written.find("Caf&#233; Bar"), std::string::npos);
  EXPECT_NE(written.find("  <Toolbar Name=\"Main\" User=\"false\">\n    <Check Name="), std::string::npos) << written;
  // The toolbar without a name is not written back.
  EXPECT_EQ(written.find("<Toolbar User"), std::string::npos);
  auto again = qmToolbarFileFormats(Path("x.tb0"), false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetToolBarNames().size(), 4u);
  ASSERT_EQ(again->GetToolBarItems("Main").size(), 4u);
  EXPECT_EQ(again->GetToolBarItems("Main")[2]->idName, "ID_FILE_SAVE");
  // With the nameless toolbar gone, "Café Bar" moves from index 2 to index 1.
  EXPECT_TRUE(again->GetToolBarAttr(again->GetToolBarNames())[1]->GetUserTB());
}

TEST_F(ToolbarFiles, TextFormStaysText) {
  auto file = Read("t.tb0", "Main {\nB ID_FILE_NEW\nB ID_NOT_A_COMMAND\n}\n");
  ASSERT_NE(file, nullptr);
  ToolBarAttr mine;
  mine.SetUserTB(true);
  ToolStruct save;
  save.idName = "ID_FILE_SAVE", save.label = Label("ID_FILE_SAVE");
  ToolStruct separator;
  separator.idName = "ID_SEPARATOR", separator.label = "Separator", separator.type = ToolStruct::Separator;
  std::vector<ToolStruct*> mainTools = file->GetToolBarItems("Main");
  std::vector<ToolStruct> kept;
  // The tools are copied before the setters replace the file's contents, so the test does not
  // depend on how long the returned pointers stay valid.
  for (ToolStruct* t : mainTools) kept.push_back(*t);
  ToolBarAttr builtIn;
  wxArrayString names;
  names.Add("Main");
  names.Add("Mine");
  // Names and records are matched by position: builtIn goes with "Main" and mine with "Mine",
  // which is why "Mine" alone is written with the User word.
  file->SetToolBarNames(names, {&builtIn, &mine});
  // Pointers are taken after kept has stopped growing, because push_back may move its elements and
  // leave earlier pointers dangling.
  std::vector<ToolStruct*> keptTools;
  for (ToolStruct& t : kept) keptTools.push_back(&t);
  file->SetToolBarItems("Main", keptTools);
  file->SetToolBarItems("Mine", {&save, &separator});
  ASSERT_TRUE(file->FlushToolbarCfg());
  // A command the catalogue lacks has no label and is left out.
  EXPECT_EQ(qmtest::ReadFile(dir + "/t.tb0"), "Main {\nB ID_FILE_NEW\n}\nMine User{\nB ID_FILE_SAVE\nS \n}\n");
}

TEST_F(ToolbarFiles, NewFileIsXmlAndAFailedWriteSaysSo) {
  // With true as the second argument an object is made although no such file exists.
  auto file = qmToolbarFileFormats(Path("new.tb0"), true);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->FlushToolbarCfg());
  const std::string empty = qmtest::ReadFile(dir + "/new.tb0");
  EXPECT_NE(empty.find("<TOOLBARS/>"), std::string::npos) << empty;
  // A folder that does not exist is no obstacle to making the object; the error appears at the
  // write, as a false result.
  auto nowhere = qmToolbarFileFormats(Path("no/such/folder/new.tb0"), true);
  EXPECT_FALSE(nowhere->FlushToolbarCfg());
}

}  // namespace
