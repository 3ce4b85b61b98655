// The main window's default layout, toolbar repair, colour text, account store and placement.
#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include "qmMainLayout.h"

namespace {

// Runs the main window's layout helpers on literal input and compares what they return, without
// opening a window. A perspective string is split into pane texts and dock sizes, and each pane
// text is loaded into a record of fields; the default layout and the toolbar repair are both
// checked through that path. The account, colour and placement tests call their functions directly
// with tables of cases. The default colour text is shared by two tests, as input, as the expected
// result of encoding, and as the source of the colours that short input falls back to.
std::vector<kor::PaneLayoutFields> Panes(const wxString& layout, std::vector<kor::DockSizeEntry>* docks = nullptr) {
  kor::PerspectiveParts parts;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed split is recorded
  // and the loop goes on with whatever parts holds.
  EXPECT_TRUE(kor::SplitPerspective(layout, parts));
  std::vector<kor::PaneLayoutFields> panes;
  for (const wxString& text : parts.panes) {
    kor::PaneLayoutFields pane;
    kor::LoadPaneLayoutText(text, pane);
    panes.push_back(pane);
  }
  // docks may be null, for callers that want only the panes.
  if (docks) *docks = parts.docks;
  return panes;
}

// One expected pane. prop, maxw and maxh have no column because the test expects 100000, -1 and -1
// for every pane. dir uses the wxAUI dock numbers: 1 top, 2 right, 3 bottom, 4 left, 5 centre.
struct PaneRow {
  const char* name;
  const char* caption;
  unsigned state;
  int dir, layer, row, pos, bestw, besth, autow, autoh, minw, minh, floatx, floaty, floatw, floath;
};

// Panes are matched by index, so their order in the layout string is checked along with their
// fields. A pane added to the default layout needs its row at the same place here.
TEST(MainLayout, DefaultPerspectiveHasEveryPaneFieldByField) {
  const PaneRow expected[] = {
      {"mdiclient", "", 256, 5, 0, 0, 0, 100, -1, -1, 100, 100, 100, -1, -1, -1, -1},
      {"Bookmark Viwer", "Bookmark Viewer", 18876414, 3, 1, 0, 0, 585, 185, 300, 250, -1, -1, -1, -1, 400, 300},
      {"Output Window", "Output Window", 2361340, 3, 0, 0, 0, 880, 250, 300, 250, 1, 1, -1, -1, -1, -1},
      {"Clipboard History", "Clipboard History", 2099198, 2, 0, 4, 0, 189, 400, 300, 250, -1, -1, 2277, 560, 276, 493},
      {"Tag List", "TagList", 2099198, 2, 1, 0, 0, 268, 400, 300, 250, -1, -1, 1662, 133, 276, 493},
      {"XML Manager", "XML Manager", 18876414, 2, 2, 0, 0, 150, 150, 300, 250, 150, 150, -1, -1, -1, -1},
      {"Script List", "Script List", 2099198, 2, 0, 1, 0, 153, 400, 300, 250, -1, -1, 2274, 130, 400, 300},
      {"Tool Process List", "Process List", 2099198, 2, 1, 0, 1, 268, 400, 300, 250, -1, -1, -1, -1, 400, 300},
      {"ASCII Table", "ASCII Table", 2099198, 2, 1, 0, 0, 268, 400, 300, 250, -1, -1, -1, -1, 400, 300},
      {"Macro List", "Macro List", 2099198, 2, 0, 2, 0, 153, 400, 300, 250, -1, -1, 2392, 470, 400, 300},
      {"Template List", "Template List", 2099198, 2, 0, 3, 0, 153, 400, 300, 250, -1, -1, 2396, 472, 400, 300},
      {"Function List", "Function List", 2361340, 2, 0, 0, 0, 250, 400, 300, 250, 1, 1, -1, -1, 400, 300},
      {"Workspace Manager", "File View", 2099196, 4, 0, 0, 0, 215, 400, 300, 250, 1, 1, -1, -1, -1, -1},
      {"AUI Right Auto Hide Panel", "", 537002812, 2, 9, 0, 0, 18, 516, -1, -1, -1, -1, -1, -1, -1, -1},
      {"AUI Bottom Auto Hide Panel", "", 537002812, 3, 9, 0, 0, 919, 19, -1, -1, -1, -1, -1, -1, -1, -1},
      {"HTML", "HTML", 2236670, 1, 9, 1, 0, 921, 42, -1, -1, -1, -1, 95, 392, 921, 58},
      {"Scripting", "Scripting", 2236670, 1, 9, 3, 1, 135, 42, -1, -1, -1, -1, 132, 479, 135, 58},
      {"Macros", "Macros", 2236670, 1, 9, 3, 0, 482, 42, -1, -1, -1, -1, 53, 474, 482, 58},
      {"Web", "Web", 2236670, 1, 9, 2, 0, 495, 42, -1, -1, -1, -1, 69, 160, 495, 58},
      {"Tools", "Tools", 2236670, 1, 9, 2, 1, 295, 42, -1, -1, -1, -1, 99, 427, 295, 58},
      {"Main", "", 139536, 1, 10, 0, 0, 921, 55, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  std::vector<kor::DockSizeEntry> docks;
  const auto panes = Panes(qmDefaultPerspective, &docks);
  // Guards the expected[i] access in the loop below.
  ASSERT_EQ(panes.size(), std::size(expected));
  for (size_t i = 0; i < panes.size(); ++i) {
    const auto& p = panes[i];
    const PaneRow& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(p.name, e.name);
    EXPECT_EQ(p.caption, e.caption);
    EXPECT_EQ(p.state, e.state);
    // Comparing all 17 numbers as one vector prints the whole pane when a single field differs.
    EXPECT_EQ(std::vector<int>({p.dir, p.layer, p.row, p.pos, p.prop, p.bestw, p.besth, p.autow, p.autoh, p.minw,
                                p.minh, p.maxw, p.maxh, p.floatx, p.floaty, p.floatw, p.floath}),
              std::vector<int>({e.dir, e.layer, e.row, e.pos, 100000, e.bestw, e.besth, e.autow, e.autoh, e.minw,
                                e.minh, -1, -1, e.floatx, e.floaty, e.floatw, e.floath}));
  }
  // Columns are dir, layer, row and size, in the order of the string and not sorted: the top docks
  // of layer 10 come as rows 1, 3, 2, 0.
  const int expectedDocks[][4] = {{5, 0, 0, 100}, {4, 0, 0, 217}, {2, 9, 0, 18},  {3, 9, 0, 19},
                                  {1, 10, 1, 42}, {1, 10, 3, 42}, {1, 10, 2, 42}, {1, 10, 0, 55}};
  ASSERT_EQ(docks.size(), std::size(expectedDocks));
  for (size_t i = 0; i < docks.size(); ++i)
    EXPECT_EQ(std::vector<int>({docks[i].dir, docks[i].layer, docks[i].row, docks[i].size}),
              std::vector<int>(std::begin(expectedDocks[i]), std::end(expectedDocks[i])));
}

// Sets only the fields the repair test cares about; the others keep the record's defaults. It also
// builds the Function List pane, which is no toolbar.
kor::PaneLayoutFields Toolbar(const char* name, unsigned state, int dir, int layer, int row, int pos) {
  kor::PaneLayoutFields p;
  p.name = name, p.state = state, p.dir = dir, p.layer = layer, p.row = row, p.pos = pos;
  return p;
}

// A pane moves only if it is a known toolbar, is hidden, lies in layer 10 and is not docked at the
// top. Each row marked "stays" breaks exactly one of these conditions.
TEST(MainLayout, ToolbarRepairMovesOnlyHiddenLayerTenPanesOffTheTop) {
  // Clearing just the hidden bit leaves the rest of the state equal, so Tools differs from Web in
  // visibility alone.
  const unsigned hidden = 2236670, shown = hidden & ~qmPaneHidden;
  std::vector<kor::PaneLayoutFields> panes = {
      Toolbar("Web", hidden, 4, 10, 5, 7),         // hidden, layer 10, left: moves
      Toolbar("Tools", shown, 4, 10, 5, 7),        // shown: stays
      Toolbar("HTML", hidden, 1, 10, 4, 4),        // already at the top: stays
      Toolbar("Macros", hidden, 3, 8, 4, 4),       // another layer: stays
      Toolbar("Scripting", hidden, 2, 10, 0, 0),   // right: moves
      Toolbar("Function List", hidden, 4, 10, 0, 0),  // not a toolbar: stays
  };
  EXPECT_EQ(qmRepairToolbarPlacements(panes), 2);
  // The moved panes land where the default layout has them: Web at top, layer 9, row 2, position
  // 0, and Scripting at row 3, position 1.
  const int expected[][4] = {{1, 9, 2, 0}, {4, 10, 5, 7}, {1, 10, 4, 4}, {3, 8, 4, 4}, {1, 9, 3, 1}, {4, 10, 0, 0}};
  for (size_t i = 0; i < panes.size(); ++i)
    EXPECT_EQ(std::vector<int>({panes[i].dir, panes[i].layer, panes[i].row, panes[i].pos}),
              std::vector<int>(std::begin(expected[i]), std::end(expected[i])))
        << panes[i].name;
  // The default layout needs no repair.
  auto defaults = Panes(qmDefaultPerspective);
  // The default toolbars lie in layer 9; Main is in layer 10 but already at the top, so nothing
  // qualifies.
  EXPECT_EQ(qmRepairToolbarPlacements(defaults), 0);
}

// Sharing wins over an external file, and an external file counts only when its name is not empty;
// otherwise the store falls back to the user's directory. Both directories are passed with their
// trailing slash.
TEST(MainLayout, AccountStoreAddress) {
  const struct {
    bool share, external;
    const char* file;
    const char* expected;
  } cases[] = {
      {true, true, "/x/accounts", "shared+file:///etc/qm/FTP Accounts/netaccounts"},
      {false, true, "/x/accounts", "file:///x/accounts"},
      {false, true, "", "file:///home/u/.config/qm/netaccounts"},
      {false, false, "/x/accounts", "file:///home/u/.config/qm/netaccounts"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qmAccountStoreAddress(c.share, c.external, c.file, "/etc/qm/", "/home/u/.config/qm/"), c.expected)
        << c.share << c.external << c.file;
}

// 17 pairs of flag and colour as 34 decimal numbers. The low byte of a colour is red, so 255 is
// red and 16711680 is blue. The text must stay without spaces, as encoding has to reproduce it
// exactly.
const char* const kDefaultColors =
    "0,16777215,0,16776960,0,0,0,16777215,0,12937777,0,15461613,0,0,0,16711680,0,16640196,0,0,0,14474460,0,"
    "16119285,0,0,0,16777215,0,13882323,0,0,0,16777062";

TEST(MainLayout, ColorsDefaultRoundTripsAndSlotsFollowPairOrder) {
  qmColorTable table;
  EXPECT_EQ(qmDecodeColors(kDefaultColors, table), 34);
  EXPECT_EQ(qmEncodeColors(table), kDefaultColors);
  // Expected colours by slot, which is not pair order: the second pair's 16776960 is 0xFFFF00 and
  // belongs in slot 2, while the third pair fills slot 0.
  const unsigned slots[17] = {0,        0xFFFFFF, 0xFFFF00, 0xFFFFFF, 0xC56A31, 0, 0xEBECED, 0xFF0000, 0xFDE8C4,
                              0,        0xDCDCDC, 0xF5F5F5, 0,        0xFFFFFF, 0xD3D3D3, 0, 0xFFFF66};
  // The table keeps colours in slots 0 to 16 and the flag of each slot 17 places further on.
  for (int s = 0; s < 17; ++s) {
    EXPECT_EQ(table[s], slots[s]) << s;
    EXPECT_EQ(table[s + 17], 0u) << s;
  }
  // Pair 13 = (1, 255): slot 13 set to red.
  wxArrayString numbers = wxSplit(kDefaultColors, ',');
  // Pair p occupies numbers 2p and 2p + 1, so pair 13 is at 26 and 27.
  numbers[26] = "1", numbers[27] = "255";
  const wxString text = wxJoin(numbers, ',');
  EXPECT_EQ(qmDecodeColors(text, table), 34);
  EXPECT_EQ(table[qmColorSlotPaneBackground], 255u);
  EXPECT_EQ(table[qmColorSlotPaneBackground + 17], 1u);
  EXPECT_EQ(qmEncodeColors(table), text);
}

TEST(MainLayout, ShortOrBrokenColorsKeepDefaultsAndClearMissingFlags) {
  // Every pair set with flag 7 and colour 1000 + pair, cut to the first n numbers.
  wxString full;
  for (int pair = 0; pair < 17; ++pair) full << (pair ? "," : "") << 7 << ',' << 1000 + pair;
  qmColorTable defaults;
  qmDecodeColors(kDefaultColors, defaults);
  // Slot for each pair: the first three pairs go to slots 1, 2 and 0, pairs 5 and 6 are swapped,
  // and the rest keep their own number.
  const int kPairSlot[17] = {1, 2, 0, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The odd count 33 ends after the last pair's flag. That flag is counted in the result, yet the
  // pair is not taken: its slot keeps the default colour and flag 0.
  for (int n : {0, 6, 10, 14, 20, 24, 28, 30, 33}) {
    SCOPED_TRACE(n);
    wxString text;
    // Even positions are flags and odd ones colours: i = 5 gives 1002, the colour of pair 2.
    for (int i = 0; i < n; ++i) text << (i ? "," : "") << (i % 2 ? 1000 + i / 2 : 7);
    qmColorTable table;
    EXPECT_EQ(qmDecodeColors(text, table), n);
    for (int pair = 0; pair < 17; ++pair) {
      const int slot = kPairSlot[pair];
      // A pair counts as read only if its second number is there. With n = 6 pair 2 needs index 5
      // and is read; pair 3 needs index 7 and is not.
      const bool read = 2 * pair + 1 < n;
      EXPECT_EQ(table[slot], read ? 1000u + pair : defaults[slot]) << slot;
      EXPECT_EQ(table[slot + 17], read ? 7u : 0u) << slot;
    }
  }
  // Reading stops at the first number that does not parse; the pairs before it count.
  const struct {
    const char* text;
    int read;
  } broken[] = {{"1,255,x,5", 2}, {"1,255, 3", 2}, {"1,-255", 1}, {"1,4294967296", 1}, {"1,4294967295", 2}, {"", 0}};
  // The result counts numbers, not pairs, so "1,-255" gives 1. A leading space, a minus sign or a
  // value above 4294967295, the largest in 32 bits, ends the reading.
  for (const auto& b : broken) {
    qmColorTable table;
    EXPECT_EQ(qmDecodeColors(b.text, table), b.read) << b.text;
  }
}

TEST(MainLayout, PlacementOnDisplays) {
  // Each display has its full area first and its work area second; here a 24-pixel strip at the
  // top is not part of the work area.
  const std::vector<qmDisplayArea> one = {{wxRect(0, 0, 1280, 800), wxRect(0, 24, 1280, 776)}};
  const std::vector<qmDisplayArea> two = {{wxRect(0, 0, 1280, 800), wxRect(0, 0, 1280, 800)},
                                          {wxRect(1280, 0, 1920, 1080), wxRect(1280, 0, 1920, 1040)}};
  const struct {
    const char* what;
    const std::vector<qmDisplayArea>* displays;
    wxRect stored, expected;
    // reset reports that the stored size was refused and replaced by 800 by 600. moved reports a
    // window put at a work area's corner because its size or position was unusable; merely
    // shifting or shrinking it to fit leaves moved false.
    bool reset, moved;
  } cases[] = {
      {"default State", &one, {-1, -1, 920, 640}, {0, 24, 920, 640}, false, true},
      {"too narrow", &one, {100, 100, 299, 500}, {0, 24, 800, 600}, true, true},
      {"too low", &one, {100, 100, 500, 199}, {0, 24, 800, 600}, true, true},
      {"corner on no display", &two, {5000, 100, 600, 400}, {0, 0, 600, 400}, false, true},
      {"larger than the work area", &two, {1300, 10, 2500, 1500}, {1280, 0, 1920, 1040}, false, false},
      {"height 64 at y 0 is too low", &one, {10, 0, 500, 64}, {0, 24, 800, 600}, true, true},
      {"y 0 under a top panel", &one, {10, 0, 500, 300}, {10, 24, 500, 300}, false, false},
      {"kept inside", &one, {1000, 700, 400, 300}, {880, 500, 400, 300}, false, false},
      {"second display", &two, {1400, 50, 800, 600}, {1400, 50, 800, 600}, false, false},
  };
  for (const auto& c : cases) {
    // In the "kept inside" case x becomes 1280 - 400 = 880 and y becomes 24 + 776 - 300 = 500. A
    // corner at y 0 still counts as on the display although the work area starts at 24, so that
    // window is only pushed down.
    const qmPlacement p = qmPlaceMainWindow(c.stored, *c.displays);
    EXPECT_EQ(p.rect, c.expected) << c.what;
    EXPECT_EQ(p.stateReset, c.reset) << c.what;
    EXPECT_EQ(p.moved, c.moved) << c.what;
  }
}

}  // namespace
