// The command catalogue: its rows, counts, texts and default keys, and the table of default keys
// built from the same command list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "QmTest.h"
#include "commandid.h"
#include "menustrings.h"
#include "qmKey.h"
#include "qmStr.h"
#include "qmfunc.h"

namespace {

// Builds the table on first use, so each test can run alone or in any order. The reference leads
// to the one shared table, so a later InitCommandStrings acts on the same rows.
const std::vector<qmCommandIdTable>& Catalogue() {
  if (GetCommandIdLookupTable()->empty()) InitCommandStrings();
  return *GetCommandIdLookupTable();
}

// Returns the first row with this name. A missing name is recorded as a failure that does not stop
// the test, and the blank static row gives the caller a valid reference to go on with.
const qmCommandIdTable& Row(const char* idName) {
  for (const auto& r : Catalogue())
    if (r.idName == idName) return r;
  static qmCommandIdTable none;
  ADD_FAILURE() << "no row " << idName;
  return none;
}

// Turns a key press into text, so that presses can be compared and sorted as map keys.
std::string KeyText(const _wxKeyPress& k) {
  return wxKeyToString(k.alt, k.control, k.shift, k.command, k.key).ToStdString();
}

}  // namespace

TEST(CommandCatalogue, EmptyUntilBuiltThenRowsInTableOrder) {
  // Empty in a fresh process; an earlier test of this program may have built it already here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the program again and runs this test alone up to this statement.
  // The check therefore has to stand before the first call of Catalogue, which would fill the
  // table in the child as well.
  EXPECT_EXIT(std::_Exit(GetCommandIdLookupTable()->empty() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  const auto& rows = Catalogue();
  // Fatal on a mismatch, since the loop below pairs rows by position and a later step reads row
  // 300.
  ASSERT_EQ(rows.size(), 888u);
  EXPECT_EQ(rows.front().idName, "ID_FIRST_COMMAND");
  EXPECT_EQ(rows.front().id, 29999);
  EXPECT_EQ(rows.back().idName, "ID_LAST_COMMAND");
  EXPECT_EQ(rows.back().id, 33000);

  // Row for row the command part of the id-name table.
  std::set<wxString> names;
  std::set<int> ids;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Entry 227 of the id-name table belongs to catalogue row 0, so a row inserted ahead of the
    // commands there shifts this offset.
    const qmIdName& n = qmIdNameTable()[227 + i];
    EXPECT_EQ(rows[i].idName, wxString(n.name));
    EXPECT_EQ(rows[i].id, n.id);
    names.insert(rows[i].idName);
    ids.insert(rows[i].id);
  }
  EXPECT_EQ(names.size(), 888u);
  // 888 rows with 856 different ids leave 32 rows that reuse an id, while the names are all
  // different.
  EXPECT_EQ(ids.size(), 856u);

  // Building again gives the same records.
  const qmCommandIdTable copy = rows[300];
  InitCommandStrings();
  EXPECT_EQ(GetCommandIdLookupTable()->size(), 888u);
  EXPECT_EQ((*GetCommandIdLookupTable())[300].help, copy.help);
}

TEST(CommandCatalogue, ColumnCounts) {
  // Keyed by toolbar kind and menu kind together, so an unusual combination shows up as an entry
  // of its own. Each row adds one here and one to its category, so both sets of expected counts
  // add up to 888.
  std::map<std::pair<std::string, std::string>, int> kinds;
  std::map<std::string, int> categories;
  int emptyName = 0, emptyHelp = 0, statusOnly = 0, twoParts = 0, equalParts = 0, emptyMenu = 0,
      noImage = 0;
  for (const auto& r : Catalogue()) {
    ++kinds[{r.toolbarKind.ToStdString(), r.menuKind.ToStdString()}];
    ++categories[r.category.ToStdString()];
    emptyName += r.name.empty();
    emptyMenu += r.menuText.empty();
    noImage += r.image == "999999";
    // Help text is a status line, optionally followed by a line break and a tooltip. Each row
    // falls into exactly one of the three branches: 242 + 103 + 543 = 888.
    if (r.help.empty())
      ++emptyHelp;
    else if (!r.help.Contains("\n"))
      ++statusOnly;
    else {
      ++twoParts;
      // Counts the rows whose status line and tooltip are the same text, a subset of the two-part
      // rows.
      equalParts += r.help.BeforeFirst('\n') == r.help.AfterFirst('\n');
    }
    long n;
    // The image is kept as text but has to read as a number in full. That includes 999999, which
    // is counted above as no image.
    EXPECT_TRUE(r.image.ToLong(&n)) << r.idName;
  }
  const std::map<std::pair<std::string, std::string>, int> wantKinds = {
      {{"", ""}, 263},      {{"", "M"}, 259},     {{"Button", "M"}, 252}, {{"KM", "M"}, 60},
      {{"Check", "C"}, 22}, {{"KM", "C"}, 10},    {{"", "C"}, 9},        {{"Button", ""}, 6},
      {{"Check", "M"}, 4},  {{"Combo", "M"}, 1},  {{"Combo", ""}, 1},    {{"Sep", ""}, 1}};
  EXPECT_EQ(kinds, wantKinds);
  const std::map<std::string, int> wantCategories = {
      {"Tools", 162},  {"View", 103},  {"File", 68},   {"Edit", 54},        {"Format", 29},
      {"Search", 26},  {"HTML", 26},   {"Window", 16}, {"Macro", 15},       {"Help", 13},
      {"Column", 11},  {"Project", 11}, {"MenuToolbar", 5}, {"Insert", 4},  {"MDITab", 4},
      {"Projects", 2}, {"Scripts", 2}, {"Separator", 1}, {"", 336}};
  EXPECT_EQ(categories, wantCategories);
  EXPECT_EQ(emptyName, 228);
  EXPECT_EQ(emptyHelp, 242);
  EXPECT_EQ(statusOnly, 103);
  EXPECT_EQ(twoParts, 543);
  EXPECT_EQ(equalParts, 366);
  EXPECT_EQ(emptyMenu, 649);
  EXPECT_EQ(noImage, 491);
}

TEST(CommandCatalogue, RowsWrittenOut) {
  // Rows picked for their differences: first and last command, alternates with empty texts, and
  // members of numbered families. The user templates, for one, take consecutive ids from 30232, so
  // template 25 is 30257 and template 77 is 30309. Texts are compared exactly, double spaces and
  // ampersands included.
  const struct {
    const char *idName, *name, *category, *toolbar, *menuKind, *image, *help, *menu;
    int id;
  } cases[] = {
      {"ID_FIRST_COMMAND", "", "", "", "", "999999", "", "", 29999},
      {"ID_FILE_SAVE", "Save", "File", "Button", "M", "4", "Save the active document\nSave File", "&Save", 30128},
      {"ID_EDIT_COPY", "Copy", "Edit", "Button", "M", "28", "Copy the selection and put it on the Clipboard\nCopy", "&Copy", 30060},
      {"ID_EDIT_COPY1", "", "Edit", "Button", "M", "28", "Copy the selection and put it on the Clipboard\nCopy", "", 30060},
      {"ID_FIND_PREV1", "", "Search", "Button", "M", "40", "Find Previous Occurrence of String\nFind Previous", "Find Pre&vious", 30070},
      {"ID_COLUMN_MODE", "Column", "Column", "Check", "C", "73", "Toggle Column Mode editing\nColumn Mode", "&Column Mode", 30057},
      {"ID_TOP_OF_FILE1", "Top of File", "", "KM", "M", "999999", "Top of File\nJump To Top of File", "", 31307},
      {"ID_NEXTACTIVEDOCUMENT1", "", "Window", "Button", "M", "303", "Switch to least active document\nLast Active Document", "", 30362},
      {"ID_SEPARATOR", "Separator", "Separator", "Sep", "", "999999", "", "", 30847},
      {"ID_TB_COMBO_FIND", "Search String To Find", "Search", "Combo", "M", "999999", "Find String\nSearch String to Find", "", 30482},
      {"ID_TB_COMBO_ADDRESSBAR", "Address Search Box", "", "Combo", "", "999999", "Address Search Box\nAddress Search Box", "", 30650},
      {"ID_REPLACE_IN_FILES", "Replace In Files", "Search", "Button", "", "43", "Replace In Files\nReplace text in files", "Re&place In Files...", 30454},
      {"ID_GOTO_BOOKMARK_SELECT", "Next Bookmark Select", "", "Button", "", "457", "Select to next bookmark in a file\nGoto Bookmark Select", "", 30154},
      {"ID_VIEW_THEMES_MANAGE_THEMES", "Theme Manager", "View", "", "M", "950", "Theme Manager\nTheme Manager", "", 30832},
      {"ID_QMXOPTIONS", "Advanced Configuration", "Tools", "", "M", "999999", "Configuration\nConfiguration", "P&references...", 30525},
      {"ID_QUILLMARK_RESTORE", "", "", "", "", "999999", "Restore\nRestore", "", 30527},
      {"ID_HELP_SHOWAD", "KOR Products", "Help", "Button", "M", "999999", "", "KOR &Products", 30163},
      {"ID_VIEW_TOOLBARN", "", "", "", "", "999999", "", "", 30805},
      {"ID_ENVIRONMENT_SELSTART", "", "", "", "", "999999", "", "", 30805},
      {"ID_INSERTTEMP0", "User Template 0", "Tools", "Button", "M", "89", "User Template 0\nUser Template 0", "User Template0", 30232},
      {"ID_INSERTTEMP25", "User Template 25", "Tools", "", "M", "220", "User Template 25\nUser Template 25", "", 30257},
      {"ID_INSERTTEMP77", "User Template 77", "Tools", "", "M", "999999", "User Template 77\nUser Template 77", "", 30309},
      {"ID_PROJTOOLUSER12", "User Project Tool 12", "Tools", "Button", "M", "428", "User Project Tool 12\nUser  ProjectTool 12", "", 30436},
      {"ID_PROJTOOLUSER15", "User Project Tool 15", "Tools", "", "M", "431", "User Project Tool 15\nUser  ProjectTool 15", "", 30439},
      {"ID_TOOLUSER11", "User Tool 11", "Tools", "Button", "M", "412", "User Tool 11\nUser Tool 11", "", 30508},
      {"ID_USERHELP6", "User Help File 6", "Help", "", "M", "136", "User Help File 6\nUser Help File 6", "", 30534},
      {"ID_CLIPBOARD_NORMAL", "System Clipboard", "Edit", "KM", "C", "173", "Set System Clipboard Active\nSet System Clipboard Active", "&System Clipboard", 30028},
      {"ID_CLIPBOARD_3", "User Clipboard 3", "Edit", "KM", "C", "176", "Set User Clipboard 3 Active\nSet User Clipboard 3 Active", "User Clipboard &3", 30031},
      {"ID_HTML_CMD28", "Insert custom HTML tag 2", "", "", "", "999999", "Insert custom HTML tag 2", "", 31603},
      {"ID_INSERT_LANG_TEMP9", "Insert language template 10", "", "", "", "999999", "Insert language template 10", "", 31636},
      {"ID_HTML_CMD10", "HTML Horizontal Rule", "HTML", "", "M", "340", "", "", 30176},
      {"ID_HTML_CMDEND", "", "", "", "", "355", "", "", 30190},
      {"ID_VIEW_AS_FILETYPE1", "View As Language", "View", "", "C", "999999", "View As\nView As", "Language&1", 30700},
      {"ID_FILE_CONVERT_START", "", "", "", "", "999999", "", "To", 30858},
      {"ID_SCRIPT_FILE1", "", "Scripts", "", "M", "999999", "", "script.js", 31500},
      {"ID_WEBSEARCH_BING", "Bing Search", "", "", "", "999999", "", "", 31571},
      {"ID_HELP_ONLINE", "Online Help", "", "", "", "999999", "", "&Online Help", 31572},
      {"ID_VIEW_THEMES_LAYOUT_THEME_7", "", "View", "", "M", "999999", "", "", 32006},
      {"ID_LAST_COMMAND", "", "", "", "", "999999", "", "", 33000},
  };
  for (const auto& c : cases) {
    // An unknown name yields the blank row, so its remaining checks fail too and the loop goes on
    // to the next case.
    const qmCommandIdTable& r = Row(c.idName);
    EXPECT_EQ(r.id, c.id) << c.idName;
    EXPECT_EQ(r.name, c.name) << c.idName;
    EXPECT_EQ(r.category, c.category) << c.idName;
    EXPECT_EQ(r.toolbarKind, c.toolbar) << c.idName;
    EXPECT_EQ(r.menuKind, c.menuKind) << c.idName;
    EXPECT_EQ(r.image, c.image) << c.idName;
    // Help is decoded explicitly as UTF-8, so the comparison does not depend on the current
    // locale.
    EXPECT_EQ(r.help, wxString::FromUTF8(c.help)) << c.idName;
    EXPECT_EQ(r.menuText, c.menu) << c.idName;
  }
}

TEST(CommandCatalogue, AlternateRowsFollowTheirPrimaryRow) {
  const auto& rows = Catalogue();
  // Collects the rows of one id in table order. The primary row comes first, and that is the row a
  // search from the top finds.
  auto scan = [&](int id) {
    std::vector<std::string> found;
    for (const auto& r : rows)
      if (r.id == id) found.push_back(r.idName.ToStdString());
    return found;
  };
  EXPECT_EQ(scan(30060), (std::vector<std::string>{"ID_EDIT_COPY", "ID_EDIT_COPY1"}));
  EXPECT_EQ(scan(31309), (std::vector<std::string>{"ID_END_OF_FILE", "ID_END_OF_FILE1", "ID_END_OF_FILE2"}));
  EXPECT_EQ(scan(30805), (std::vector<std::string>{"ID_VIEW_TOOLBARN", "ID_ENVIRONMENT_SELSTART"}));
  // Alternates stand right after their primary row and repeat it apart from keys and the
  // texts the list leaves empty.
  int alternates = 0;
  // Starts at 1 because each row is compared with the one before it.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].id != rows[i - 1].id) continue;
    ++alternates;
    // Goes back to the first row of the run, so a second alternate is compared with the primary
    // and not with the first alternate: ID_END_OF_FILE2 is checked against ID_END_OF_FILE. The
    // test for p > 0 keeps the unsigned index from wrapping.
    size_t p = i - 1;
    while (p > 0 && rows[p].id == rows[p - 1].id) --p;
    EXPECT_EQ(rows[i].category, rows[p].category) << rows[i].idName;
    EXPECT_EQ(rows[i].toolbarKind, rows[p].toolbarKind) << rows[i].idName;
    EXPECT_EQ(rows[i].menuKind, rows[p].menuKind) << rows[i].idName;
    EXPECT_EQ(rows[i].image, rows[p].image) << rows[i].idName;
  }
  // One less than the 32 rows that reuse an id, so exactly one shared id has its rows apart from
  // each other, where this loop does not see them.
  EXPECT_EQ(alternates, 31);
  // Table order is not id order.
  size_t cfgtools = 0;
  while (rows[cfgtools].idName != "ID_CFGTOOLS") ++cfgtools;
  EXPECT_EQ(rows[cfgtools - 1].idName, "ID_CFGPROJTOOLS");
  EXPECT_EQ(rows[cfgtools + 1].idName, "ID_CLIPBOARD_1");
}

TEST(CommandCatalogue, BestDescription) {
  // The first line of the help wins whenever there is any help, even if that line is empty, as
  // with "\nTooltip". Only empty help leads on to the menu text, with its ampersand kept, and then
  // to the name.
  const struct {
    const char *help, *menu, *name, *best;
  } cases[] = {
      {"Save the active document\nSave File", "&Save", "Save", "Save the active document"},
      {"Find the specified text\nFind Text", "", "Find", "Find the specified text"},
      {"Status only", "&Menu", "Name", "Status only"},
      {"\nTooltip", "&Menu", "Name", ""},
      {"", "Clipboard &History", "Clipboard History", "Clipboard &History"},
      {"", "", "Browse For File", "Browse For File"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    qmCommandIdTable r;
    r.help = c.help;
    r.menuText = c.menu;
    r.name = c.name;
    EXPECT_EQ(r.GetBestDescription(), c.best) << c.help;
  }
  EXPECT_EQ(Row("ID_FILE_SAVE").GetBestDescription(), "Save the active document");
  EXPECT_EQ(Row("CG_ID_VIEW_CLIPLIST").GetBestDescription(), "Clipboard &History");
  EXPECT_EQ(Row("ID_CONFIGSETVALUE_BROWSEFORFILE").GetBestDescription(), "Browse For File");
}

TEST(CommandCatalogue, SameCommandsAsTheTableOfDefaultKeys) {
  // Row for row the same commands, ids, key texts and help texts; the one exception is a row
  // each table holds alone (the key-press record command has no default key; 30221 has no
  // catalogue row).
  const auto& rows = Catalogue();
  // A separate index for the table of default keys, because the two tables run out of step at the
  // rows that only one of them has.
  size_t k = 0;
  for (const auto& r : rows) {
    // Skipped before k moves on, so the next catalogue row meets the key row that is still
    // waiting.
    if (r.idName == "ID_PROCESS_KEY") continue;
    const wxReStrItem& item = wxReStrRows()[k++];
    // The extra key row is used up here and the one after it is matched to the current catalogue
    // row by id; keys and help are not compared for that row.
    if (item.id == 30221) {
      EXPECT_EQ(r.id, 30222);
      const wxReStrItem& next = wxReStrRows()[k++];
      ASSERT_EQ(next.id, r.id);
      continue;
    }
    // Fatal, because one row out of step would make each later comparison fail as well.
    ASSERT_EQ(item.id, r.id) << r.idName;
    for (int m = 0; m < 5; ++m) EXPECT_EQ(r.keys[m], item.keys[m]) << r.idName << " map " << m;
    EXPECT_EQ(r.help, item.help) << r.idName;
  }
  // Shows that no key row is left over. One catalogue row is skipped and one extra key row is
  // consumed, so the two tables are equally long.
  EXPECT_EQ(k, wxReStrRowCount());
}

TEST(CommandCatalogue, EveryDefaultKeyTextReads) {
  // The texts that read as no key, as the lists say: a modifier with no key, and "Ctrl,".
  const std::set<std::tuple<std::string, int>> unreadable = {
      {"CG_ID_VIEW_XMLMANAGER", 0}, {"CG_ID_VIEW_XMLMANAGER", 1}, {"CG_ID_VIEW_XMLMANAGER", 2},
      {"CG_ID_VIEW_XMLMANAGER", 3}, {"CG_ID_VIEW_XMLMANAGER", 4}, {"ID_QMXOPTIONS", 4}};
  std::set<std::tuple<std::string, int>> failed;
  int perMap[5] = {};
  int chords = 0;
  for (const auto& r : Catalogue())
    for (int m = 0; m < 5; ++m) {
      // A single space stands for no default key in that map.
      if (r.keys[m] == " ") continue;
      // Counted before the text is read, so the totals per map include the unreadable ones: map 4
      // has 186 texts, of which 184 give a key.
      ++perMap[m];
      _wxKeyCommand c;
      if (!qmKeyCommandFromText(r.keys[m], r.id, c)) {
        failed.emplace(r.idName.ToStdString(), m);
        continue;
      }
      // A comma separates the two presses of a chord, except in "Ctrl+,", where it is the key
      // itself. Unreadable texts have already left the loop, so "Ctrl," is not counted as a chord.
      if (r.keys[m].Contains(",") && r.keys[m] != "Ctrl+,") {
        ++chords;
        EXPECT_EQ(m, 3) << r.idName;
        // A second press without a key would mean that only the first half of the chord was read.
        EXPECT_NE(c.second.key, 0) << r.idName;
      }
    }
  EXPECT_EQ(failed, unreadable);
  EXPECT_EQ(chords, 9);
  EXPECT_EQ(perMap[0], 169);
  EXPECT_EQ(perMap[1], 169);
  EXPECT_EQ(perMap[2], 168);
  EXPECT_EQ(perMap[3], 162);
  EXPECT_EQ(perMap[4], 186);
}

TEST(CommandCatalogue, KeysBoundTwiceInOneMap) {
  // Within one map a key belongs to one row, except the two pairs the lists name; the built
  // table keeps the later row. On this platform "Cmd" and "XCtrl" are one key, so the Mac map
  // also gives these keys twice (the later row's binding is the one that wins in the menus).
  std::map<int, std::vector<std::string>> twice;
  std::map<int, std::vector<std::string>> collapsed;
  for (int m = 0; m < 5; ++m) {
    // The first map keeps Control and Command apart, the second treats them as one. Both start
    // empty for each key map, since the same key may serve different commands in different maps.
    std::map<std::string, std::vector<std::string>> exact, merged;
    for (const auto& r : Catalogue()) {
      _wxKeyCommand c;
      // Blank texts are sorted out before the reader is called, and c is used only after a
      // successful read.
      if (r.keys[m] == " " || !qmKeyCommandFromText(r.keys[m], r.id, c)) continue;
      // Both presses form the key, so two chords that share just their first press do not count as
      // a double binding.
      const std::string key = KeyText(c.first) + "," + KeyText(c.second);
      exact[key].push_back(r.idName.ToStdString());
      _wxKeyCommand one = c;
      // Pointers, so that the change reaches the copy. Control has to take over the Command state
      // before that is cleared, or the modifier would be lost.
      for (_wxKeyPress* p : {&one.first, &one.second}) {
        p->control = p->control || p->command;
        p->command = 0;
      }
      // The key text is added to the name, so the expected list shows which of the two spellings
      // each command uses.
      merged[KeyText(one.first) + "," + KeyText(one.second)].push_back(r.idName.ToStdString() + "=" + r.keys[m].ToStdString());
    }
    // The map is walked in order of the key text, and names under one key keep their row order.
    // The expected lists must follow that order. A key map without doubles gets no entry at all,
    // which matters for the comparison with wantTwice.
    for (const auto& [key, names] : exact)
      if (names.size() > 1)
        for (const auto& n : names) twice[m].push_back(n);
    for (const auto& [key, names] : merged)
      if (names.size() > 1)
        for (const auto& n : names) collapsed[m].push_back(n);
  }
  const std::map<int, std::vector<std::string>> wantTwice = {
      {2, {"ID_APP_EXIT", "ID_FILE_QUICKOPEN"}}, {3, {"ID_COLUMN_MODE", "ID_PROJECT_CLOSEPROJECT"}}};
  EXPECT_EQ(twice, wantTwice);
  // Control and Command are one key here: the Mac map binds these keys to two commands each.
  const std::vector<std::pair<std::string, std::string>> macPairs = {
      {"ID_CLIPBOARD_NORMAL=Cmd+0", "ID_INSERTTEMP0=XCtrl+0"},
      {"ID_CLIPBOARD_1=Cmd+1", "ID_INSERTTEMP1=XCtrl+1"},
      {"ID_CLIPBOARD_2=Cmd+2", "ID_INSERTTEMP2=XCtrl+2"},
      {"ID_CLIPBOARD_3=Cmd+3", "ID_INSERTTEMP3=XCtrl+3"},
      {"ID_CLIPBOARD_4=Cmd+4", "ID_INSERTTEMP4=XCtrl+4"},
      {"ID_CLIPBOARD_5=Cmd+5", "ID_INSERTTEMP5=XCtrl+5"},
      {"ID_CLIPBOARD_6=Cmd+6", "ID_INSERTTEMP6=XCtrl+6"},
      {"ID_CLIPBOARD_7=Cmd+7", "ID_INSERTTEMP7=XCtrl+7"},
      {"ID_CLIPBOARD_8=Cmd+8", "ID_INSERTTEMP8=XCtrl+8"},
      {"ID_CLIPBOARD_9=Cmd+9", "ID_INSERTTEMP9=XCtrl+9"},
      {"ID_SELECT_ALL=Cmd+A", "ID_START_OF_LINE1=XCtrl+A"},
      {"ID_MATCHBRACE=Cmd+B", "ID_LEFT_ARROW=XCtrl+B"},
      {"ID_DELETE=XCtrl+D", "ID_HEX_INSERT=Cmd+D"},
      {"ID_END_OF_FILE2=XCtrl+End", "ID_END_OF_LINE2=Cmd+End"},
      {"ID_FIND=Cmd+F", "ID_RIGHT_ARROW=XCtrl+F"},
      {"ID_FIND_NEXT=Cmd+G", "ID_INVERTCASE=XCtrl+G"},
      {"ID_TOP_OF_FILE1=XCtrl+Home", "ID_START_OF_LINE2=Cmd+Home"},
      {"ID_GOTO=Cmd+L", "ID_MACRO_PLAYMULTIPLETIMES=XCtrl+L"},
      {"ID_FILE_NEW=Cmd+N", "ID_NEXT_LINE=XCtrl+N"},
      {"ID_FILE_OPEN=Cmd+O", "ID_INSERTLINE1=XCtrl+O"},
      {"ID_FILE_PRINT=Cmd+P", "ID_PREV_LINE=XCtrl+P"},
      {"ID_REMOVE_LAST_CARET=Cmd+Shift+/", "ID_REMOVE_ALL_CARETS=XCtrl+Shift+/"},
      {"ID_EDIT_COPYAPPEND=Cmd+Shift+A", "ID_START_OF_LINE_SELECT1=XCtrl+Shift+A"},
      {"ID_END_OF_FILE_SELECT=Cmd+Shift+Down", "ID_SCROLL_DOWN_LINE=XCtrl+Shift+Down"},
      {"ID_END_OF_FILE_SELECT2=XCtrl+Shift+End", "ID_END_OF_LINE_SELECT2=Cmd+Shift+End"},
      {"ID_FAVORITE_FILES=XCtrl+Shift+F", "ID_FIND_IN_FILES=Cmd+Shift+F"},
      {"ID_TOP_OF_FILE_SELECT1=XCtrl+Shift+Home", "ID_START_OF_LINE_SELECT2=Cmd+Shift+Home"},
      {"ID_FILE_NEW_CUSTOM=Cmd+Shift+N", "ID_NEXT_LINE_SELECT=XCtrl+Shift+N"},
      {"ID_TOP_OF_FILE_SELECT=Cmd+Shift+Up", "ID_SCROLL_UP_LINE=XCtrl+Shift+Up"},
      {"ID_EDIT_PASTECOPY=Cmd+Shift+V", "ID_END_OF_FILE_SELECT1=XCtrl+Shift+V"},
      {"ID_CHOOSE_FONT=Cmd+T", "ID_PRJFRAME=XCtrl+T"},
      {"ID_EDIT_PASTE=Cmd+V", "ID_END_OF_FILE1=XCtrl+V"},

  };
  // The collected names are a flat list, so the pairs are laid out one after the other: 32 pairs
  // make 64 entries.
  std::vector<std::string> wantMac;
  for (const auto& [a, b] : macPairs) {
    wantMac.push_back(a);
    wantMac.push_back(b);
  }
  EXPECT_EQ(collapsed[4], wantMac);
  // A sum of 0 means that both lists are empty; a map without an entry reads as an empty list
  // here.
  EXPECT_EQ(collapsed[0].size() + collapsed[1].size(), 0u);
  // Exact doubles stay doubles after merging, so the four names of the two known pairs are already
  // included. The total of 4 shows that merging adds none in these maps.
  EXPECT_EQ(collapsed[2].size() + collapsed[3].size(), 4u);

  // The Mac map's built table keeps both bindings of each pair; as accelerators they collide.
  const std::string dir = qmtest::MakeTempDir("cfg") + "/";
  wxKeyTab mac;
  // Fatal on failure, since the accelerators counted below come from this table.
  ASSERT_TRUE(LoadKeyTable(&mac, true, QM_KEYMAP_MAC, dir));
  std::vector<qmAccelEntry> acc;
  mac.GetAcceleratorEntries(acc);
  std::map<std::pair<int, int>, int> seen;
  int collisions = 0;
  for (const auto& a : acc) {
    // Replaces the raw Control flag by the Command flag and leaves the other modifiers alone, so
    // XCtrl+0 and Cmd+0 end up with the same flags.
    const int flags = (a.flags & QM_ACCEL_RAW_CTRL) ? (a.flags & ~QM_ACCEL_RAW_CTRL) | QM_ACCEL_CMD : a.flags;
    // The count is read before it is raised, so the first accelerator of a key adds nothing and
    // each further one adds 1. A key bound twice is one collision.
    collisions += seen[{flags, a.key}]++ > 0;
  }
  EXPECT_EQ(collisions, int(macPairs.size()));
}

