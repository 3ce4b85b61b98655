// The table of default keys and the key tables built from it, one per key map.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "QmTest.h"
#include "commandid.h"
#include "qmKey.h"
#include "qmStr.h"
#include "qmfunc.h"

// Checks the rows of default keys through their accessor, then the key tables that LoadKeyTable
// builds from them for key maps 0 to 4. Most loads read from a fresh temporary directory: with no
// key-map file there, the defaults are used, and the last test saves a file to show that it takes
// their place. Row counts, ids and positions are pinned exactly, so adding, moving or rebinding a
// default row means working out these numbers again.
TEST(DefaultKeys, AccessorWalksEveryRowAndLeavesOutputsOutsideIt) {
  ASSERT_EQ(wxReStrRowCount(), 888u);
  // Recognisable starting values show that a refused row number leaves both outputs as they were.
  int id = 7;
  const wchar_t* text = L"keep";
  EXPECT_FALSE(wxGetReStrAcc(-1, id, text, 0));
  EXPECT_FALSE(wxGetReStrAcc(888, id, text, 0));
  EXPECT_EQ(id, 7);
  EXPECT_STREQ(text, L"keep");

  EXPECT_TRUE(wxGetReStrAcc(887, id, text, 4));
  EXPECT_EQ(id, 33000);
  EXPECT_STREQ(text, L" ");
  for (int map = 0; map < 5; ++map) {
    EXPECT_TRUE(wxGetReStrAcc(0, id, text, map));
    EXPECT_EQ(id, 29999);
    EXPECT_STREQ(text, L" ");
  }
  EXPECT_TRUE(wxGetReStrAcc(16, id, text, 3));
  EXPECT_EQ(id, 30015);
  EXPECT_STREQ(text, L"Ctrl+X,Ctrl+C");
  // A key map outside 0 to 4 still succeeds and sets the id, but leaves the text alone, so a
  // caller must not take the text as set.
  for (int map : {5, -1}) {
    text = L"earlier";
    EXPECT_TRUE(wxGetReStrAcc(16, id, text, map));
    EXPECT_EQ(id, 30015);
    EXPECT_STREQ(text, L"earlier");
  }
  int rows = 0;
  while (wxGetReStrAcc(rows, id, text, 0)) ++rows;
  EXPECT_EQ(rows, 888);
}

TEST(DefaultKeys, RowsIdsAndOrder) {
  const wxReStrItem* r = wxReStrRows();
  std::set<int> ids;
  // Collects each place where an id is lower than the one before it. The rows are not sorted by
  // id, so a search that relies on sorted ids would miss some.
  std::vector<std::pair<int, int>> down;
  std::map<int, int> rowsOfId;
  int named = 0;
  for (size_t i = 0; i < wxReStrRowCount(); ++i) {
    ids.insert(r[i].id);
    ++rowsOfId[r[i].id];
    if (i > 0 && r[i].id < r[i - 1].id) down.emplace_back(r[i - 1].id, r[i].id);
    if (*r[i].name) ++named;
    EXPECT_STREQ(r[i].text, L"");
  }
  // 20 ids have two rows and 6 have three, which makes 20 + 12 = 32 extra rows: 888 - 32 = 856.
  EXPECT_EQ(ids.size(), 856u);
  EXPECT_EQ(named, 888 - 405);
  const std::vector<std::pair<int, int>> wantDown = {
      {30038, 30029}, {30037, 30028}, {30057, 30039}, {30069, 30051},
      {30073, 30071}, {30649, 30577}, {30577, 30467}, {30583, 30474},
      {30528, 30526}, {30832, 30547}, {30805, 30576}, {31585, 30650}};
  EXPECT_EQ(down, wantDown);
  for (int id : {30060, 30062, 30070, 30079, 30098, 30230, 30359, 30362, 30363, 30388, 30390,
                 30391, 30805, 30857, 31307, 31308, 31315, 31316, 31317, 31318})
    EXPECT_EQ(rowsOfId[id], 2) << id;
  for (int id = 31309; id <= 31314; ++id) EXPECT_EQ(rowsOfId[id], 3) << id;
  // The table ends in an all-zero row that the accessor never hands out.
  const wxReStrItem& end = r[wxReStrRowCount()];
  EXPECT_EQ(end.id, 0);
  EXPECT_EQ(end.name, nullptr);
}

TEST(DefaultKeys, KeyTextsPerMapAndTheTablesBuiltFromThem) {
  const std::string dir = qmtest::MakeTempDir("cfg") + "/";  // holds no key-map file
  const struct {
    int map;
    // Three stages of the same rows: texts that are not a single blank, texts that read as a key,
    // and entries left in the loaded table. For key map 2, 168 texts give 167 bindings but 166
    // entries.
    int withText, binding, built;
  } cases[] = {{0, 169, 168, 168}, {1, 169, 168, 168}, {2, 168, 167, 166},
               {3, 162, 161, 160}, {4, 186, 184, 184}};
  int textsTotal = 0, blank = 0;
  for (const auto& c : cases) {
    int withText = 0, binding = 0;
    int id;
    const wchar_t* text;
    for (int i = 0; wxGetReStrAcc(i, id, text, c.map); ++i) {
      ++textsTotal;
      // A single blank means that the row has no key in this map.
      if (wxString(text) == " ") {
        ++blank;
        continue;
      }
      ++withText;
      _wxKeyCommand cmd;
      if (qmKeyCommandFromText(text, id, cmd)) ++binding;
    }
    EXPECT_EQ(withText, c.withText) << c.map;
    EXPECT_EQ(binding, c.binding) << c.map;
    wxKeyTab table;
    ASSERT_TRUE(LoadKeyTable(&table, false, c.map, dir)) << c.map;
    EXPECT_EQ(table.GetCount(), size_t(c.built)) << c.map;
  }
  // 888 rows in 5 maps make 4440 texts; the 854 counted under withText leave 3586 blank ones.
  EXPECT_EQ(textsTotal, 4440);
  EXPECT_EQ(blank, 3586);
}

TEST(DefaultKeys, LaterRowsWinAndChordsStayChords) {
  const std::string dir = qmtest::MakeTempDir("cfg") + "/";
  // Returns the id bound to a key, or 0 for none, which is unambiguous because AddKeyCommand
  // refuses id 0. Without a second text an empty second key is still passed, so only a single-key
  // binding matches; a chord with the same first key does not.
  auto find = [](wxKeyTab& t, const char* first, const char* second) -> int {
    _wxKeyCommand want;
    qmKeyCommandFromText(first, 1, want);
    _wxKeyPress secondKey;
    if (second) {
      _wxKeyCommand s;
      qmKeyCommandFromText(second, 1, s);
      secondKey = s.first;
    }
    _wxKeyCommand* e = t.ShortCutByKey(&want.first, &secondKey);
    return e ? e->id : 0;
  };
  wxKeyTab win, emacs, gnome, mac;
  ASSERT_TRUE(LoadKeyTable(&win, true, QM_KEYMAP_WINDOWS, dir));
  ASSERT_TRUE(LoadKeyTable(&emacs, true, QM_KEYMAP_EMACS, dir));
  ASSERT_TRUE(LoadKeyTable(&gnome, true, QM_KEYMAP_GNOME, dir));
  ASSERT_TRUE(LoadKeyTable(&mac, true, QM_KEYMAP_MAC, dir));

  EXPECT_EQ(find(win, "Ctrl+Q", nullptr), 30122);
  // Ctrl+Q belongs to 30122 in this map, and 30015 is left without any key.
  EXPECT_EQ(win.ShortCut(30015), nullptr);
  EXPECT_EQ(find(emacs, "Alt+Shift+C", nullptr), 30417);
  EXPECT_EQ(find(emacs, "Ctrl+X", "Ctrl+C"), 30015);
  EXPECT_EQ(find(emacs, "Ctrl+X", nullptr), 0);
  std::vector<qmAccelEntry> acc;
  emacs.GetAcceleratorEntries(acc);
  for (const auto& a : acc) EXPECT_NE(a.id, 30015);

  std::vector<_wxKeyCommand*> copy;
  gnome.ShortCut(30060, &copy);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0]->first.key, 'C');
  EXPECT_EQ(copy[1]->first.key, 322);
  // The vector is cleared before it is filled: it held two entries from the other table and now
  // holds one.
  win.ShortCut(30060, &copy);
  EXPECT_EQ(copy.size(), 1u);

  // "Ctrl+F8" and "XCtrl+F8" are the same key; "Cmd+Q" is the Command key.
  EXPECT_EQ(find(gnome, "Ctrl+F8", nullptr), 30006);
  EXPECT_EQ(find(mac, "XCtrl+F8", nullptr), 30006);
  const _wxKeyCommand* quit = mac.ShortCut(30015);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->first.command, 1);
  EXPECT_EQ(quit->first.control, 0);
  // The last plus is the key itself, not a joining sign with nothing after it.
  EXPECT_EQ(find(mac, "Cmd++", nullptr), 30569);
  EXPECT_EQ(find(mac, "Cmd+*", nullptr), 30570);
  EXPECT_EQ(find(mac, "Alt+\\", nullptr), 31584);
  EXPECT_EQ(mac.ShortCut(31577), nullptr);
  EXPECT_EQ(mac.ShortCut(30525), nullptr);
  EXPECT_EQ(gnome.ShortCut(31577), nullptr);

  // Three keys for start of line in the Mac map, in table order.
  mac.ShortCut(31311, &copy);
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_EQ(wxKeyToString(copy[0]->first.alt, copy[0]->first.control, copy[0]->first.shift,
                          copy[0]->first.command, copy[0]->first.key),
            "Ctrl+LEFT");
}

TEST(DefaultKeys, KeyMapFileTakesThePlaceOfTheDefaults) {
  const std::string dir = qmtest::MakeTempDir("cfg") + "/";
  wxKeyTab t;
  ASSERT_TRUE(LoadKeyTable(&t, false, QM_KEYMAP_GNOME, dir));
  const size_t defaults = t.GetCount();
  _wxKeyCommand pattern;
  pattern.id = 30060;
  ASSERT_TRUE(t.RemoveKeyCommand(pattern));
  ASSERT_TRUE(SaveKeyTable(&t, QM_KEYMAP_GNOME, dir));
  wxKeyTab back;
  ASSERT_TRUE(LoadKeyTable(&back, false, QM_KEYMAP_GNOME, dir));
  // Command 30060 has two keys in this map, so removing it by id takes away two entries.
  EXPECT_EQ(back.GetCount(), defaults - 2);
  ASSERT_TRUE(LoadKeyTable(&back, true, QM_KEYMAP_GNOME, dir));  // asked for the defaults
  EXPECT_EQ(back.GetCount(), defaults);
  // A key map outside 0 to 4 uses key map 4's file and defaults.
  wxKeyTab odd, mac;
  ASSERT_TRUE(LoadKeyTable(&odd, false, 7, dir));
  ASSERT_TRUE(LoadKeyTable(&mac, false, 4, dir));
  EXPECT_EQ(odd.GetCount(), mac.GetCount());
}
