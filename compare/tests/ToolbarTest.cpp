// Toolbar model, ToolConfig.xml and the default toolbars with the upgrade of earlier files.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "AppTestHelpers.h"
#include "QmTest.h"
#include "ToolbarCfgFile.h"
#include "ToolbarManagerCore.h"
#include "commandid.h"
#include "twCmdImageTable.h"
#include "twMessages.h"

namespace {

// Collects the messages shown while it lives.
struct Messages {
  // The value twSetMessageHandler returns is kept in old_ for the destructor to hand back. The
  // lambda holds this object's address, so an instance must stay where it was built for as long as
  // its handler is installed.
  Messages() {
    old_ = twSetMessageHandler([this](const wxString& text, const wxString& caption) {
      // Caption and text are joined into one string, so a parse failure is recorded as "Message:
      // Failed to parse toolbar data file." and can be compared whole.
      shown.push_back(caption + ": " + text);
    });
  }
  // Instances that overlap must end in reverse order of creation, or an older handler is put back
  // while it still points to a dead object.
  ~Messages() { twSetMessageHandler(old_); }
  std::vector<wxString> shown;
  twMessageHandler old_;
};

// The command table with its ids filled in (as the language set-up leaves it).
const twCommandTableToolbarCommands& Table() {
  // Built once, at the first call. InitCommandStrings has to run before the table object is made.
  // The object is not deleted, so references to it stay valid in every test.
  static const twCommandTableToolbarCommands* table = [] {
    InitCommandStrings();
    return new twCommandTableToolbarCommands();
  }();
  return *table;
}

// Entry names of a toolbar ("Separator" for separators).
std::vector<wxString> Names(const CToolbar& bar) {
  std::vector<wxString> out;
  // This reads the command's name, while Texts reads the text Initialize derives from the label.
  // Comparisons of files use names; comparisons of order in hand-made toolbars use texts.
  for (const CToolbarItem& i : bar.m_Items) out.push_back(i.m_bSeparator ? "Separator" : i.m_Command.name);
  return out;
}

// Builds an entry without the command table. The id is stored as decimal text because Initialize
// parses m_nCommandId from it, so Initialize must come after the fields are set.
CToolbarItem Item(const wxString& name, int id) {
  CToolbarItem item;
  item.m_Command.name = name;
  item.m_Command.label = name;
  item.m_Command.id = wxString::Format("%d", id);
  item.Initialize();
  return item;
}

std::vector<wxString> Texts(const CToolbar& bar) {
  std::vector<wxString> out;
  for (const CToolbarItem& i : bar.m_Items) out.push_back(i.m_strText);
  return out;
}

}  // namespace

TEST(ToolbarItem, Initialize) {
  struct Case {
    wxString label, id, bitmap;
    wxString text;
    int commandId;
    int64_t image;
    bool noImage, separator;
  };
  // Only the first "&" of a label is dropped: "a&b&c" becomes "ab&c". Ids are read as leading
  // digits after blanks and a sign, so " -7z" gives -7 and "abc" gives 0. A bitmap of "0" or ""
  // means no image. The label "Separator" makes a separator, which counts as having no image and
  // keeps 30001 unconverted as its index, where an ordinary entry gets the strip position, such as
  // 51 for 30200.
  const std::vector<Case> cases = {
      {"&Open", "30001", "30001", "Open", 30001, static_cast<int64_t>(wxCmd2ImgList(30001)), false, false},
      {"a&b&c", "12", "0", "ab&c", 12, 0, true, false},
      {"Separator", "0", "30001", "Separator", 0, 30001, true, true},
      {"x", "abc", "", "x", 0, 0, true, false},
      {"x", " -7z", "30200", "x", -7, 51, false, false},
      {"x", "1", "99999", "x", 1, 0, false, false},  // no image in the strips: position 0
  };
  for (const Case& c : cases) {
    CToolbarItem item;
    item.m_Command.label = c.label;
    item.m_Command.id = c.id;
    item.m_Command.bitmap = c.bitmap;
    item.Initialize();
    EXPECT_EQ(item.m_strText, c.text) << c.label;
    EXPECT_EQ(item.m_nCommandId, c.commandId) << c.label;
    EXPECT_EQ(item.m_nImageIndex, c.image) << c.label;
    EXPECT_EQ(item.m_bNoImage, c.noImage) << c.label;
    EXPECT_EQ(item.m_bSeparator, c.separator) << c.label;
  }
  // The lookup is also checked directly. A result of 0 does not by itself prove that an image
  // exists, since the unknown 99999 above gives 0 as well.
  EXPECT_EQ(wxCmd2ImgList(30151), 42u);
  EXPECT_EQ(wxCmd2ImgList(30008), 0u);
  EXPECT_EQ(wxCmd2ImgList(30822), 173u);
}

TEST(ToolbarModel, MovesAddsRemovesAndFinds) {
  CToolbar bar;
  EXPECT_EQ(bar.m_strGUID.length(), 36u);
  EXPECT_FALSE(bar.m_bHidden);
  // Each newly constructed toolbar gets its own 36-character identifier, without the braces that
  // the default toolbars' fixed identifiers carry.
  EXPECT_NE(CToolbar().m_strGUID, bar.m_strGUID);
  EXPECT_TRUE(bar.RemoveItem(0));  // empty: nothing to do
  bar.AddItem(Item("A", 1), 5);    // empty: appended
  // With a single entry, index 0 has no neighbour on either side and index 1 is out of range. Both
  // are refused with false and change nothing.
  for (unsigned i : {0u, 1u}) {
    EXPECT_FALSE(bar.MoveItemUp(i));
    EXPECT_FALSE(bar.MoveItemDown(i));
  }
  EXPECT_FALSE(bar.MoveItemUp(wxString("A")));
  bar.AddItem(Item("B", 2), 1);  // position = count: appended
  bar.AddItem(Item("C", 3), 0);  // in front
  // Traced: A goes into the empty list, B at position 1 equals the count and lands behind it, then
  // C at position 0 pushes both back.
  EXPECT_EQ(Texts(bar), (std::vector<wxString>{"C", "A", "B"}));
  EXPECT_FALSE(bar.MoveItemUp(0u));
  EXPECT_FALSE(bar.MoveItemDown(2u));
  // A move swaps the entry with its neighbour: index 2 up turns C, A, B into C, B, A, and index 0
  // down then gives B, C, A.
  EXPECT_TRUE(bar.MoveItemUp(2u));
  EXPECT_EQ(Texts(bar), (std::vector<wxString>{"C", "B", "A"}));
  EXPECT_TRUE(bar.MoveItemDown(0u));
  EXPECT_EQ(Texts(bar), (std::vector<wxString>{"B", "C", "A"}));
  bar.AddItem(Item("C", 4), 3);
  EXPECT_TRUE(bar.MoveItemDown(wxString("C")));  // only the first "C" moves
  EXPECT_EQ(Texts(bar), (std::vector<wxString>{"B", "A", "C", "C"}));
  // Both entries read "C", so only the command id tells them apart: 3 is the earlier one, which
  // changed places with A, and 4 is still last.
  EXPECT_EQ(bar.m_Items[2].m_nCommandId, 3);
  EXPECT_FALSE(bar.MoveItemUp(wxString("B")));
  EXPECT_FALSE(bar.MoveItemDown(wxString("zz")));
  // With four entries, index 4 is just past the end and gives false, unlike removal from an empty
  // toolbar, which gives true.
  EXPECT_FALSE(bar.RemoveItem(4));
  EXPECT_TRUE(bar.RemoveItem(3));
  // The search goes by command id and ignores the name: the probe is called "x" but finds the "C"
  // with id 3. No match gives -1.
  EXPECT_EQ(bar.FindItem(Item("x", 3)), 2);
  EXPECT_EQ(bar.FindItem(Item("x", 9)), -1);
  bar.AddItem(CToolbarItem::Separator(), 1);
  bar.AddItem(CToolbarItem::Separator(), 9);
  // The list is now B, separator, A, C, separator, because position 9 is past the end and appends.
  // Separators match one another, and the first one wins.
  EXPECT_EQ(bar.FindItem(CToolbarItem::Separator()), 1);

  CToolbarMap map;
  CToolbar main;
  main.m_strName = "Main";
  AddToolbarToMap(map, main);
  AddToolbarToMap(map, main);
  // Names may repeat in the map; the search returns the first match and is case-sensitive, so
  // "main" finds nothing and gives end().
  EXPECT_EQ(CToolbar::FindTBDataItem(map, "Main"), map.begin());
  EXPECT_EQ(CToolbar::FindTBDataItem(map, "main"), map.end());
}

TEST(DefaultToolbars, EntriesSeparatorsAndIdentifiers) {
  CToolbarManagerCore core("", Table());
  CToolbarMap map;
  // Filler toolbars show that generating the defaults empties the map first: the result is 3
  // entries, not 8.
  for (int i = 0; i < 5; ++i) AddToolbarToMap(map, CToolbar());
  core.GenerateDefaultToolbars(map);
  ASSERT_EQ(map.size(), 3u);
  // The count includes the separators, and their positions are indexes into the full list. Merge
  // therefore has 15 entries but 13 commands, and Display 12 entries but 10 commands.
  struct Expect {
    const char* name;
    const char* guid;
    bool hidden;
    size_t count;
    std::vector<size_t> separators;
  };
  const Expect expect[] = {
      {"Main", "{BDA84DD9-F4EB-4698-83C5-1E2B952F9AB0}", false, 14, {}},
      {"Merge", "{52A33B47-3637-4544-A80A-A7648B6814E1}", true, 15, {4, 11}},
      {"Display", "{9DAD370D-A361-4AAB-9025-D92F2A8429BF}", true, 12, {2, 8}},
  };
  for (int k = 0; k < 3; ++k) {
    // Map keys run from 0 in the order of insertion, so the key is also the toolbar's place in the
    // expected table.
    const CToolbar& bar = map.at(k);
    EXPECT_EQ(bar.m_strName, expect[k].name);
    EXPECT_EQ(bar.m_strGUID, expect[k].guid);
    EXPECT_EQ(bar.m_bHidden, expect[k].hidden);
    ASSERT_EQ(bar.m_Items.size(), expect[k].count) << expect[k].name;
    std::vector<size_t> separators;
    for (size_t i = 0; i < bar.m_Items.size(); ++i)
      if (bar.m_Items[i].m_bSeparator) separators.push_back(i);
    EXPECT_EQ(separators, expect[k].separators) << expect[k].name;
  }
  EXPECT_EQ(map.at(0).m_Items[0].m_Command.name, "ID_NEW_SESSION");
  EXPECT_EQ(map.at(0).m_Items[0].m_nCommandId, 30197);
  EXPECT_EQ(map.at(0).m_Items[13].m_Command.name, "ID_EDIT_EDIT_IN_QUILLMARK");

  CToolbarMap single;
  core.GenerateDefaultMergeToolbar(single);
  EXPECT_EQ(single.at(0).m_strName, "Merge");
  core.GenerateDefaultMainToolbar(single);  // empties first
  core.GenerateDefaultMergeToolbar(single);
  // The Merge generator appends, while the Main generator clears the map. The sequence Merge,
  // Main, Merge thus leaves Main at key 0 and Merge at key 1; without the clearing there would be
  // three.
  EXPECT_EQ(single.size(), 2u);
  EXPECT_EQ(single.at(1).m_strName, "Merge");

  // A command missing from the table is left out; the later entries close up.
  struct Without : twToolbarCommands {
    // Fails for one name and forwards the others to the real table, so the loss of a single
    // command can be observed.
    bool Lookup(const wxString& name, wxString& text) const override {
      return name != "ID_FILE_FIND_DUPLICATES" && Table().Lookup(name, text);
    }
  } without;
  CToolbarManagerCore partial("", without);
  CToolbarMap fewer;
  partial.GenerateDefaultMainToolbar(fewer);
  ASSERT_EQ(fewer.at(0).m_Items.size(), 13u);
  EXPECT_EQ(fewer.at(0).m_Items[1].m_Command.name, "ID_FILE_PRINT_PREVIEW");
}

TEST(ToolbarFile, WrittenLinesAndReadBack) {
  const std::string dir = qmtest::MakeTempDir("tb");
  const wxString path = dir + "/ToolConfig.xml";
  CToolbarMap map;
  CToolbar a;
  a.m_strName = "A&\"<b>";
  a.m_strGUID = "G1";
  wxString text;
  ASSERT_TRUE(Table().Lookup("ID_NEW_SESSION", text));
  CToolbarItem item;
  // Lookup yields the command's record as text, which has to be split into fields before
  // Initialize can derive the number, text and image from them.
  item.m_Command = StringToCommandObject(text);
  item.Initialize();
  a.m_Items = {item, CToolbarItem::Separator()};
  AddToolbarToMap(map, a);
  CToolbar b;
  b.m_strName = "Empty";
  b.m_strGUID = "G2";
  b.m_bHidden = true;
  AddToolbarToMap(map, b);
  CToolbarCfgFile file(path, Table());
  ASSERT_TRUE(file.SaveToolbarsToFile(map));
  // The comparison is byte for byte, including the blanks before "=" and at line ends. Special
  // characters in the label are escaped, a command is stored by name only, and b's hidden flag
  // leaves no trace in the output.
  EXPECT_EQ(qmtest::ReadFile(path.ToStdString()),
            "<?xml version=\"1.0\"?>\n"
            "<TWX_MENU_TOOL version=\"16\">\n"
            " \n"
            "<ToolBar>\n"
            "<ToolBarName Label=\"A&amp;&quot;&lt;b&gt;\">\n"
            "<ToolbarID IDValue = \"G1\" /> \n"
            "<CommandItem IDName =\"ID_NEW_SESSION\" /> \n"
            "<Separator/>\n"
            "</ToolBarName> \n"
            "<ToolBarName Label=\"Empty\">\n"
            "<ToolbarID IDValue = \"G2\" /> \n"
            "</ToolBarName> \n"
            "</ToolBar>\n"
            "</TWX_MENU_TOOL> \n");
  // An independent parser confirms that the file is well-formed; this needs xmllint to be
  // installed.
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", path.ToStdString()}).exitCode, 0);
  CToolbarMap back;
  ASSERT_TRUE(file.LoadToolbarsFromFile(back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at(0).m_strName, a.m_strName);
  EXPECT_EQ(back.at(0).m_strGUID, "G1");
  EXPECT_EQ(Names(back.at(0)), Names(a));
  // The file holds no numeric ids. The reader finds 30197 by looking the name up in the table
  // again.
  EXPECT_EQ(back.at(0).m_Items[0].m_nCommandId, 30197);
  EXPECT_FALSE(back.at(1).m_bHidden);  // visibility is not stored
  EXPECT_TRUE(back.at(1).m_Items.empty());

  // The default toolbars round-trip too.
  CToolbarManagerCore core(path, Table());
  CToolbarMap defaults;
  core.GenerateDefaultToolbars(defaults);
  ASSERT_TRUE(core.SaveToolbars(defaults));
  ASSERT_TRUE(file.LoadToolbarsFromFile(back));
  // The map still held two toolbars from the earlier read. Loading replaces them, so the count is
  // 3 and not 5.
  ASSERT_EQ(back.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(back.at(k).m_strName, defaults.at(k).m_strName);
    EXPECT_EQ(back.at(k).m_strGUID, defaults.at(k).m_strGUID);
    EXPECT_EQ(Names(back.at(k)), Names(defaults.at(k)));
  }
  // The v2 reader takes the same entries with fresh identifiers.
  CToolbarMap v2;
  ASSERT_TRUE(file.LoadToolbarsFromFile_v2Format(v2));
  EXPECT_EQ(Names(v2.at(1)), Names(defaults.at(1)));
  EXPECT_NE(v2.at(1).m_strGUID, defaults.at(1).m_strGUID);
  EXPECT_EQ(v2.at(1).m_strGUID.length(), 36u);
}

TEST(ToolbarFile, ReadingOddFiles) {
  const std::string dir = qmtest::MakeTempDir("tbodd");
  const std::string path = dir + "/ToolConfig.xml";
  const std::string head = "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL version=\"16\"><ToolBar>\n";
  const std::string tail = "</ToolBar></TWX_MENU_TOOL>\n";
  struct Case {
    const char* what;
    std::string content;  // empty name: the file is missing
    bool result;
    std::vector<wxString> names;
    wxString message;
  };
  const std::vector<Case> cases = {
      {"empty", "", false, {}, "Failed to parse toolbar data file."},
      {"truncated", head, false, {}, "Failed to parse toolbar data file."},
      {"wrong root", "<TOOLS version=\"16\"/>", false, {}, "Cannot parse toolbar data file. Incorrect content."},
      {"no ToolBar", "<TWX_MENU_TOOL version=\"16\"/>", true, {}, ""},
      {"same label twice",
       head + "<ToolBarName Label=\"X\"><Separator/></ToolBarName><ToolBarName Label=\"X\"/>" + tail,
       true, {"X"}, ""},
      {"no label", head + "<ToolBarName/>" + tail, true, {""}, ""},
      {"entity", "<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
                 "<TWX_MENU_TOOL><ToolBar><ToolBarName Label=\"x\">&e;</ToolBarName></ToolBar>"
                 "</TWX_MENU_TOOL>",
       true, {"x"}, ""},
  };
  for (const Case& c : cases) {
    // Empty content still creates a file, of zero bytes, which fails to parse and gives a message.
    // A file that is really absent behaves differently and is tested at the end.
    qmtest::WriteFile(path, c.content);
    Messages messages;
    CToolbarMap map;
    // A toolbar already in the map shows that loading clears it even when parsing fails: the
    // failing cases expect no names at all.
    AddToolbarToMap(map, CToolbar());
    CToolbarCfgFile file(path, Table());
    EXPECT_EQ(file.LoadToolbarsFromFile(map), c.result) << c.what;
    std::vector<wxString> names;
    for (const auto& e : map) names.push_back(e.second.m_strName);
    // Of two toolbars with the same label one is kept, and a toolbar without a label is accepted
    // under an empty name.
    EXPECT_EQ(names, c.names) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(messages.shown.empty()) << c.what;
    } else {
      ASSERT_EQ(messages.shown.size(), 1u) << c.what;
      EXPECT_EQ(messages.shown[0], "Message: " + c.message) << c.what;
    }
  }
  // Identifiers, unknown commands and entries in order.
  qmtest::WriteFile(path, head + "<ToolBarName Label=\"T\"><ToolbarID IDValue=\"\"/>"
                                 "<CommandItem IDName=\"ID_VIEW_ALL\"/><CommandItem IDName=\"ID_GONE\"/>"
                                 "<Other IDName=\"ID_VIEW_MATCHING\"/><Separator/></ToolBarName>" + tail);
  CToolbarMap map;
  ASSERT_TRUE(CToolbarCfgFile(path, Table()).LoadToolbarsFromFile(map));
  // ID_GONE is not in the table and is skipped. The element called Other is still taken, because
  // its IDName attribute names a known command. The empty IDValue is replaced by a fresh
  // identifier.
  EXPECT_EQ(Names(map.at(0)), (std::vector<wxString>{"ID_VIEW_ALL", "ID_VIEW_MATCHING", "Separator"}));
  EXPECT_EQ(map.at(0).m_strGUID.length(), 36u);

  // A missing file leaves the map alone and says nothing.
  Messages messages;
  std::remove(path.c_str());
  EXPECT_FALSE(CToolbarCfgFile(path, Table()).LoadToolbarsFromFile(map));
  EXPECT_EQ(map.size(), 1u);
  // The starting value 77 reveals any write: when the file is missing, the output argument must
  // stay untouched.
  unsigned version = 77;
  EXPECT_FALSE(CToolbarCfgFile(path, Table()).GetToolbarVersionInFile(version));
  EXPECT_EQ(version, 77u);
  EXPECT_TRUE(messages.shown.empty());
}

TEST(ToolbarFile, VersionTexts) {
  const std::string path = qmtest::MakeTempDir("tbver") + "/ToolConfig.xml";
  const std::vector<std::pair<std::string, unsigned>> cases = {
      {"16", 16}, {"14.0.0.05", 14}, {"16.1", 16}, {"abc", 0}, {" 7x", 7}, {"", 0}};
  for (const auto& c : cases) {
    qmtest::WriteFile(path, "<TWX_MENU_TOOL version=\"" + c.first + "\"/>");
    // Starting from 99 proves that 0 is really written, also for a root element with no version
    // attribute.
    unsigned version = 99;
    EXPECT_TRUE(CToolbarCfgFile(path, Table()).GetToolbarVersionInFile(version)) << c.first;
    EXPECT_EQ(version, c.second) << c.first;
  }
  qmtest::WriteFile(path, "<TWX_MENU_TOOL/>");
  unsigned version = 99;
  EXPECT_TRUE(CToolbarCfgFile(path, Table()).GetToolbarVersionInFile(version));
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(CToolbarCfgFile::VersionNumber("16"), 16u);
}

TEST(ToolbarFile, SavingNeverLosesTheOldFile) {
  const std::string dir = qmtest::MakeTempDir("tbsave");
  const std::string path = dir + "/ToolConfig.xml";
  // The content need not be XML; it only has to be recognisable after each failed save.
  qmtest::WriteFile(path, "old");
  CToolbarMap map;
  AddToolbarToMap(map, CToolbar());
  // A write that cannot happen is reported.
  EXPECT_FALSE(CToolbarCfgFile(path + "/ToolConfig.xml", Table()).SaveToolbarsToFile(map));
  // The target used the existing file as if it were a folder, so it could not be created, and the
  // file itself must be unharmed.
  EXPECT_EQ(qmtest::ReadFile(path), "old");
  // Root bypasses permission bits, so the saves below would not fail for it. The checks above have
  // already run by then.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Renaming a new file over this one would need write permission only on the folder. The refusal
  // shows that the file's own read-only mode is respected.
  EXPECT_FALSE(CToolbarCfgFile(path, Table()).SaveToolbarsToFile(map));
  EXPECT_EQ(qmtest::ReadFile(path), "old");
  // A writable file in a folder where no new file can be made: the write fails, the file stays.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  EXPECT_FALSE(CToolbarCfgFile(path, Table()).SaveToolbarsToFile(map));
  // Write permission on the folder is given back because its files cannot be deleted without it.
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  EXPECT_EQ(qmtest::ReadFile(path), "old");
}

TEST(ToolbarUpgrade, EarlierFilesAndMissingOnes) {
  const std::string dir = qmtest::MakeTempDir("tbup");
  const std::string path = dir + "/ToolConfig.xml";
  qmtest::WriteFile(path,
                    "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL version=\"14.0.0.05\">\n<ToolBar>\n"
                    "<ToolBarName Label=\"Main\">\n<CommandItem IDName =\"ID_VIEW_ALL\" />\n"
                    "<Separator/>\n<CommandItem IDName =\"ID_NEW_SESSION\" />\n</ToolBarName>\n"
                    "<ToolBarName Label=\"Tools\">\n<CommandItem IDName =\"ID_EDIT_FIND\" />\n"
                    "</ToolBarName>\n</ToolBar>\n</TWX_MENU_TOOL>\n");
  CToolbarManagerCore core(path, Table());
  // The upgrade reads and rewrites the file at the path given to core and returns nothing, so its
  // effect is checked by reading the file again.
  core.UpgradeToolbarData_From_PrevVersions();
  unsigned version = 0;
  ASSERT_TRUE(CToolbarCfgFile(path, Table()).GetToolbarVersionInFile(version));
  EXPECT_EQ(version, 16u);
  CToolbarMap map;
  ASSERT_TRUE(CToolbarCfgFile(path, Table()).LoadToolbarsFromFile(map));
  // Two toolbars come from the file, and Merge and Display are added because it lacks them. Main
  // is there already and is not duplicated.
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map.at(0).m_strName, "Main");
  // The earlier file had no identifiers. A toolbar with a default's name takes that default's
  // fixed identifier, while "Tools" gets a fresh one without braces.
  EXPECT_EQ(map.at(0).m_strGUID, "{BDA84DD9-F4EB-4698-83C5-1E2B952F9AB0}");
  // The upgrade drops separators, but the user's own order of commands is kept.
  EXPECT_EQ(Names(map.at(0)), (std::vector<wxString>{"ID_VIEW_ALL", "ID_NEW_SESSION"}));
  EXPECT_EQ(map.at(1).m_strName, "Tools");
  EXPECT_EQ(map.at(1).m_strGUID.length(), 36u);
  EXPECT_NE(map.at(1).m_strGUID[0], '{');
  CToolbarMap defaults;
  core.GenerateDefaultToolbars(defaults);
  for (int k = 1; k < 3; ++k) {
    // The added toolbars follow the two from the file, so default 1 sits at key 2 and default 2 at
    // key 3.
    const CToolbar& added = map.at(k + 1);
    EXPECT_EQ(added.m_strName, defaults.at(k).m_strName);
    EXPECT_EQ(added.m_strGUID, defaults.at(k).m_strGUID);
    std::vector<wxString> expected = Names(defaults.at(k));
    // Separators are removed from the added defaults too, so the expected list must lose them:
    // Merge shrinks from 15 names to 13.
    expected.erase(std::remove(expected.begin(), expected.end(), "Separator"), expected.end());
    EXPECT_EQ(Names(added), expected);
  }

  std::remove(path.c_str());
  core.UpgradeToolbarData_From_PrevVersions();
  map.clear();
  ASSERT_TRUE(CToolbarCfgFile(path, Table()).LoadToolbarsFromFile(map));
  // With no file to upgrade, the three defaults are written out directly.
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(Names(map.at(1)), Names(defaults.at(1)));  // written as built, separators kept
}

TEST(ToolbarUpgrade, ObsoleteEntriesAndMerging) {
  CToolbarManagerCore core("", Table());
  CToolbarMap defaults;
  core.GenerateDefaultToolbars(defaults);
  CToolbar main = defaults.at(0);
  core.RemoveObsoleteItems(main);
  EXPECT_EQ(Names(main), Names(defaults.at(0)));  // all known, no separators
  CToolbar merge = defaults.at(1);
  merge.m_Items.push_back(Item("ID_GONE", 31999));
  core.RemoveObsoleteItems(merge);
  // Merge starts with 15 entries and gains one unknown command. Removing that one and the two
  // separators leaves 13.
  EXPECT_EQ(merge.m_Items.size(), 13u);

  CToolbar source, target;
  source.m_Items = {Item("A", 30001), Item("B", 30002), Item("C", 30003)};
  target.m_Items = {Item("B", 30002), Item("D", 30004)};
  core.MergeMissingTBarItems(source, target);
  // Entries are matched by command id. A and C are missing from the target and go in front in
  // source order; B is not added twice, and D, which only the target has, stays.
  EXPECT_EQ(Texts(target), (std::vector<wxString>{"A", "C", "B", "D"}));
}

TEST(ToolbarFile, DebianXmlFilesGiveTheMessage) {
  int files = 0;
  for (const std::string& source : apptest::DebianXmlFiles(5)) {
    const std::string path = qmtest::MakeTempDir("tbdeb") + "/ToolConfig.xml";
    qmtest::WriteFile(path, qmtest::ReadFile(source));
    Messages messages;
    CToolbarMap map;
    EXPECT_FALSE(CToolbarCfgFile(path, Table()).LoadToolbarsFromFile(map)) << source;
    // Here the file exists but is not a toolbar file, so the load fails, leaves the map empty and
    // shows exactly one message.
    EXPECT_TRUE(map.empty());
    ASSERT_EQ(messages.shown.size(), 1u) << source;
    ++files;
  }
  // Guards against a pass with nothing tested, should the helper return no files.
  EXPECT_GE(files, 1);
}
