// The recently-active frames list of the main window and its Control+Tab walks, and the file
// tab rules (style word, sort order), without windows: frames are plain records, activation is
// what the notebook would report back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmActiveFrames.h"
#include "qmFileTabs.h"

namespace {

struct Frame {
  char name;
};

// A notebook of four frames A..D: activation reports a page change, as the real notebook does.
struct Notebook {
  Frame frames[4] = {{'A'}, {'B'}, {'C'}, {'D'}};
  qmActiveFrames<Frame> list;
  Frame* selected = nullptr;

  explicit Notebook(int count) {
    for (int i = 0; i < count; ++i) {
      list.Add(&frames[i]);
      Show(&frames[i]);
    }
  }
  void Show(Frame* f) {
    selected = f;
    list.PageChanged(f);
  }
  Frame* F(char c) { return &frames[c - 'A']; }
  std::string Order() const {
    std::string s;
    for (Frame* f : list.Frames()) s += f->name;
    return s;
  }
  // One key press: down then up.
  void Press(int key, int mods) {
    list.Key(key, mods, false, selected);
    if (key == WXK_TAB) {
      if (mods == wxMOD_RAW_CONTROL) list.Previous([&](Frame* f) { Show(f); });
      if (mods == (wxMOD_RAW_CONTROL | wxMOD_SHIFT)) list.Least([&](Frame* f) { Show(f); });
    }
    list.Key(key, mods, true, selected);
  }
  void ReleaseControl() { list.Key(WXK_RAW_CONTROL, 0, true, selected); }
};

TEST(ActiveFrames, ControlTabWalksWithoutReorderingAndCommitsOnRelease) {
  const int kCtrl = wxMOD_RAW_CONTROL, kShift = wxMOD_SHIFT, kAlt = wxMOD_ALT;
  struct Case {
    const char* what;
    int frames;
    std::vector<int> tabs;  // the modifiers of each Tab pressed while Control is held
    std::string walked;     // the frames shown after each Tab
    std::string order;      // the list after Control is released
    char current;
  } cases[] = {
      {"toggle the two most recent", 2, {kCtrl}, "A", "BA", 'A'},
      {"three steps back", 4, {kCtrl, kCtrl, kCtrl}, "CBA", "BCDA", 'A'},
      {"wraps to the most recent", 4, {kCtrl, kCtrl, kCtrl, kCtrl}, "CBAD", "ABCD", 'D'},
      {"Shift walks from the oldest", 4, {kCtrl | kShift}, "A", "DBCA", 'A'},
      {"Shift twice", 4, {kCtrl | kShift, kCtrl | kShift}, "AB", "DACB", 'B'},
      // Any further modifier is a different chord: the walk still runs (the key table decides
      // that), but nothing is committed at the release.
      {"Alt also held", 4, {kCtrl | kAlt}, "D", "ABCD", 'D'},
      {"Alt and Shift also held", 4, {kCtrl | kShift | kAlt}, "D", "ABCD", 'D'},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Notebook nb(k.frames);
    std::string walked;
    for (int mods : k.tabs) {
      nb.Press(WXK_TAB, mods);
      walked += nb.selected->name;
      EXPECT_EQ(nb.Order(), std::string("ABCD").substr(0, k.frames)) << "the list moved while Control was held";
    }
    nb.ReleaseControl();
    EXPECT_EQ(walked, k.walked);
    EXPECT_EQ(nb.Order(), k.order);
    EXPECT_EQ(nb.selected->name, k.current);
    EXPECT_FALSE(nb.list.ForwardCycle() || nb.list.ReverseCycle());
  }
}

TEST(ActiveFrames, RepeatedTogglesAndReleasesWithoutATab) {
  Notebook nb(2);
  for (char expected : std::string("ABAB")) {
    nb.Press(WXK_TAB, wxMOD_RAW_CONTROL);
    nb.ReleaseControl();
    EXPECT_EQ(nb.selected->name, expected);
  }
  EXPECT_EQ(nb.Order(), "AB");
  // Control pressed and released alone, or a release with the Tab flag but nothing shown.
  nb.ReleaseControl();
  EXPECT_EQ(nb.Order(), "AB");
  nb.list.Key(WXK_TAB, wxMOD_RAW_CONTROL, false, nullptr);
  EXPECT_TRUE(nb.list.ForwardCycle());
  nb.list.Key(WXK_RAW_CONTROL, 0, true, nullptr);
  EXPECT_EQ(nb.Order(), "AB");
  EXPECT_FALSE(nb.list.ForwardCycle());
  // A Control key-down or another key's release commits nothing.
  nb.list.Key(WXK_TAB, wxMOD_RAW_CONTROL, false, nb.F('A'));
  nb.list.Key(WXK_RAW_CONTROL, wxMOD_RAW_CONTROL, false, nb.F('A'));
  nb.list.Key('X', 0, true, nb.F('A'));
  EXPECT_EQ(nb.Order(), "AB");
  EXPECT_TRUE(nb.list.ForwardCycle());
}

TEST(ActiveFrames, CursorOffTheListEmptyListAndRemoval) {
  // A cursor that left the list restarts from the end the command walks from.
  Notebook nb(4);
  Frame stranger{'X'};
  nb.list.Add(&stranger);
  nb.Show(&stranger);
  nb.list.Remove(&stranger);
  EXPECT_EQ(nb.list.Cursor(), nullptr);
  nb.list.Previous([&](Frame* f) { nb.Show(f); });
  EXPECT_EQ(nb.selected->name, 'C');
  nb.list.Least([&](Frame* f) { nb.Show(f); });
  EXPECT_EQ(nb.selected->name, 'D');
  EXPECT_EQ(nb.Order(), "ABCD");

  qmActiveFrames<Frame> empty;
  int activations = 0;
  empty.Previous([&](Frame*) { ++activations; });
  empty.Least([&](Frame*) { ++activations; });
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(empty.IsNavigating());
  Frame a{'A'};
  empty.Key(WXK_TAB, wxMOD_RAW_CONTROL, false, nullptr);
  empty.Key(WXK_RAW_CONTROL, 0, true, &a);  // an unlisted selection is simply appended
  ASSERT_EQ(empty.Frames().size(), 1u);
  EXPECT_EQ(empty.Cursor(), &a);
  empty.Add(&a);
  EXPECT_EQ(empty.Frames().size(), 1u) << "a frame is listed once";
}

TEST(FileTabs, StyleWordOfRowStateAndOrientation) {
  struct Case {
    int rows, orientation;
    long style;
  } cases[] = {
      {0, 0, 0xB131}, {1, 0, 0xB371}, {2, 0, 0xF031}, {0, 1, 0xB138}, {1, 1, 0xB378},
      {2, 1, 0xF038}, {7, 0, 0xB131}, {-1, 2, 0xB131}, {2, 8, 0xF031},
  };
  for (const Case& k : cases)
    EXPECT_EQ(qmFileTabsStyle(k.rows, k.orientation), k.style) << k.rows << " " << k.orientation;
}

TEST(FileTabs, SortIsCaseBlindAndStable) {
  struct Case {
    std::vector<wxString> titles;
    std::vector<size_t> order;
  } cases[] = {
      {{"b.txt", "A.txt", "a.txt"}, {1, 2, 0}},
      {{"a.txt", "A.txt", "b.txt"}, {0, 1, 2}},
      {{"Zeta", "alpha", "ALPHA", "beta"}, {1, 2, 3, 0}},
      {{}, {}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(qmSortedTabOrder(k.titles), k.order);
    // Sorting the sorted row again changes nothing.
    std::vector<wxString> sorted;
    for (size_t i : k.order) sorted.push_back(k.titles[i]);
    std::vector<size_t> identity(sorted.size());
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = i;
    EXPECT_EQ(qmSortedTabOrder(sorted), identity);
  }
}

}  // namespace
