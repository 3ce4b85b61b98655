// The registry of themed objects and the theme readers, with fake controls (no windows).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ThemableControl.h"
#include "ThemeLibrary.h"
#include "ThemeProperty.h"

using namespace korThemes;

namespace {

// A reader that records the ids it was loaded with.
class RecordingReader : public ThemeProperty {
 public:
  // Nothing is read from a theme here. The ids pile up in call order, so a test can tell one load
  // from two and see which id came in.
  void Load(int id) override { loads.push_back(id); }
  std::vector<int> loads;
};

// A control without a window: counts its theme applications and can run an action from
// ApplyTheme (to create or destroy other controls during a walk).
class FakeControl : public ThemableControl {
 public:
  explicit FakeControl(int context = 0) : ThemableControl(context) {}
  // The count goes up before the action runs, so a control that destroys others has already
  // recorded its own visit. An empty action is skipped; calling an empty std::function would
  // throw.
  void ApplyTheme() override {
    ++applied;
    if (action) action();
  }
  // The reader is a member of the control, so the pointer is good only while the control lives.
  ThemeProperty* GetThemeProperty() override { return &reader; }
  RecordingReader reader;
  int applied = 0;
  std::function<void()> action;
};

// The two recorders below are plain functions and cannot capture a test's locals, so they report
// through globals. The tests look only at how many pointers arrived; some of the controls may be
// gone by then, so do not dereference these.
std::vector<ThemableControl*> g_after;
std::vector<ThemableControl*> g_second;
void RecordAfter(ThemableControl* c) { g_after.push_back(c); }
void RecordSecond(ThemableControl* c) { g_second.push_back(c); }

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // googletest builds a new fixture for each test, but the globals outlive it and would carry
    // the previous test's controls over.
    g_after.clear();
    g_second.clear();
    // Counts are checked relative to this value, so a control registered elsewhere in the process
    // does not upset them.
    base_ = ThemableControl::RegisteredCount();
  }
  size_t base_ = 0;
};

TEST_F(Registry, SwitchReachesEveryControlWithItsId) {
  FakeControl a(0), b(3), c(5);
  EXPECT_EQ(ThemableControl::RegisteredCount(), base_ + 3);
  ThemableControl::WalkRegistry(RecordAfter, RecordSecond);
  for (FakeControl* f : {&a, &b, &c}) {
    EXPECT_EQ(f->applied, 1);
    // The braces build a list of one element, the id itself: for b that is {3}, not three zeros.
    // Equality therefore also proves that one walk loads each reader exactly once.
    EXPECT_EQ(f->reader.loads, std::vector<int>{f->GetThemeContext()});
  }
  EXPECT_EQ(g_after.size(), 3u);
  EXPECT_EQ(g_second.size(), 3u) << "the second pass follows the first for every object";
}

TEST_F(Registry, DestroyedControlsAreSkipped) {
  // The order in which the registry visits objects is left open. If victim comes first, its action
  // destroys killer and the walk must pass over killer; if killer comes first, the roles are
  // exchanged. The checks below hold either way.
  auto victim = std::make_unique<FakeControl>();
  auto notified = std::make_unique<FakeControl>();
  notified->NotifyDestroy();  // a window awaiting its delayed deletion
  EXPECT_FALSE(notified->IsRegistered());
  // Whichever object comes first in the walk destroys the other one.
  auto killer = std::make_unique<FakeControl>();
  FakeControl* victimPtr = victim.get();
  // Both lambdas capture the owning pointer by reference, so the reset empties the very variable
  // that the test inspects after the walk.
  killer->action = [&victim]() { victim.reset(); };
  victim->action = [&killer, victimPtr]() {
    (void)victimPtr;
    killer.reset();
  };
  ThemableControl::WalkRegistry(RecordAfter, RecordSecond);
  // The object is still alive at this point; leaving the registry is enough to keep both the theme
  // and the reader load away from it.
  EXPECT_EQ(notified->applied, 0);
  EXPECT_TRUE(notified->reader.loads.empty());
  EXPECT_TRUE(!victim || !killer) << "one of the two destroyed the other";
  // Whichever pointer is still set belongs to the object that was visited first and ran its
  // action.
  FakeControl* survivor = victim ? victim.get() : killer.get();
  EXPECT_EQ(survivor->applied, 1);
  // One call in each pass: neither the destroyed control nor the notified one may reach the
  // callbacks.
  EXPECT_EQ(g_after.size(), 1u);
  EXPECT_EQ(g_second.size(), 1u);
  notified.reset();  // the destructor leaves the registry alone after NotifyDestroy
  // Three controls were made; one left through NotifyDestroy and one was destroyed in the walk,
  // which leaves 3 - 1 - 1 = 1. A second removal by the destructor of the notified control would
  // show up here.
  EXPECT_EQ(ThemableControl::RegisteredCount(), base_ + 1);
}

TEST_F(Registry, ControlsMadeDuringTheWalkAreThemedOnce) {
  std::vector<std::unique_ptr<FakeControl>> made;
  FakeControl maker;
  maker.action = [&made]() {
    // Fifty registrations inside a single step would expose a walk that keeps positions in a
    // container which moves as it grows.
    for (int i = 0; i < 50; ++i) made.push_back(std::make_unique<FakeControl>(1));
  };
  // Both callbacks may be null; the walk then just themes the controls.
  ThemableControl::WalkRegistry(nullptr, nullptr);
  EXPECT_EQ(maker.applied, 1);
  // This stops the test if nothing was made; the loops over the new controls would otherwise pass
  // without checking anything.
  ASSERT_EQ(made.size(), 50u);
  for (const auto& m : made) EXPECT_EQ(m->applied, 0) << "new controls applied the theme when they were made";
  // Without this the second walk would append fifty more controls to the list, and those would
  // still show 0 in the loop below.
  maker.action = nullptr;
  ThemableControl::WalkRegistry(nullptr, nullptr);
  for (const auto& m : made) EXPECT_EQ(m->applied, 1);
}

TEST_F(Registry, ReusedAddressIsNotMistakenForTheDestroyedControl) {
  // A control destroyed during the walk and a new one made at once often share an address.
  auto first = std::make_unique<FakeControl>();
  auto second = std::make_unique<FakeControl>();
  FakeControl* newcomer = nullptr;
  std::unique_ptr<FakeControl> replacement;
  auto swap = [&](std::unique_ptr<FakeControl>& gone) {
    // The old control has to be freed before the new one is made. In the opposite order both would
    // be alive at once and could never share an address.
    gone.reset();
    replacement = std::make_unique<FakeControl>();
    newcomer = replacement.get();
  };
  // Each control destroys the other, so the test does not depend on which one the walk visits
  // first.
  first->action = [&]() { swap(second); };
  second->action = [&]() { swap(first); };
  ThemableControl::WalkRegistry(nullptr, nullptr);
  // A set pointer proves that one of the actions ran; without that the next check would mean
  // nothing.
  ASSERT_NE(newcomer, nullptr);
  // A walk that recognised pending controls by address alone could find the newcomer in the dead
  // control's place and theme it, giving 1.
  EXPECT_EQ(newcomer->applied, 0);
}

// Readers by theme control id, from a theme whose entries all differ.
class Readers : public ::testing::Test {
 protected:
  // Builds a theme of distinct colours and adds it to the library. The readers take their values
  // from the library's current theme while the tests take the expected ones from t_, so the two
  // agree only if this theme has become the current one.
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    auto* theme = new Theme();
    int n = 0;
    auto next = [&n]() {
      ++n;
      // The first call gives (1, 101, 2), the second (2, 102, 4). The casts wrap at 256, so the
      // 257th call would repeat the first colour.
      return Color(static_cast<unsigned char>(n), static_cast<unsigned char>(n + 100), static_cast<unsigned char>(n * 2));
    };
    for (auto& e : theme->windowLayout.GetColors()) e.second->GetColor() = next();
    // C++ does not fix which argument is evaluated first, so either end may get the lower number.
    // That does no harm, because the tests read the expected values back from the theme.
    for (auto& e : theme->windowLayout.GetGradients()) e.second->GetGradient() = Gradient(next(), next());
    // These are the editor pairs that the tests below compare with; the rest of the section keeps
    // its defaults.
    theme->editor.plainText = ColorBgFg(next(), next());
    theme->editor.highlightedControlItem = ColorBgFg(next(), next());
    theme->editor.highlightedControlItemInactive = ColorBgFg(next(), next());
    // In this map the key is the pointer to the pair, unlike the window maps above, where the
    // pointer is the mapped value.
    for (auto& e : theme->compare.GetColorPairs()) *e.first = ColorBgFg(next(), next());
    theme->windowLayout.dockableWindowFont.face = "Sans";
    theme->windowLayout.dockableWindowFont.size = 9;
    ThemeLibrary::Get()->Add("T", true, theme);
    // A plain pointer for looking up expected values; the fixture never deletes the theme itself.
    t_ = theme;
  }
  void TearDown() override { ThemeLibrary::Done(); }
  const Theme* t_ = nullptr;
};

TEST_F(Readers, ColoursByThemeControlId) {
  const WindowLayout& wl = t_->windowLayout;
  const Editor& ed = t_->editor;
  const Compare& cmp = t_->compare;
  struct Case {
    int id;
    // The rows below fill these fields by position and all nine have the same type, so two swapped
    // entries would still compile. Keep this order and the rows in step.
    Color textCtrlText, textCtrlBg, staticText, scrollTrack, control, listBg, listText, tabStrip, panelBg;
  };
  // Id 0 is the general case, and 6, 7 and -1 repeat its row, so an id without colours of its own
  // falls back to it. Id 5 differs from 0 in the list colours alone; 3 and 4 differ in those and
  // in the control background, taken from the binary and folder match pairs. Ids 1 and 2 change
  // every column.
  const Case cases[] = {
      {0, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), wl.dockableWindowBackground.GetColor(), wl.textControlBackground.GetColor(),
       wl.textControlText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {1, ed.plainText.foreground, ed.plainText.background, wl.dialogText2.GetColor(), ed.plainText.background,
       ed.plainText.background, wl.dockableWindowBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.outputTabsBackground.GetGradient().start, cmp.textMatchPair.background},
      {2, wl.dockableWindowText.GetColor(), wl.dockableWindowBackground.GetColor(), wl.dialogText2.GetColor(),
       cmp.textMatchPair.background, cmp.textMatchPair.background, wl.dockableWindowBackground.GetColor(),
       wl.dockableWindowText.GetColor(), wl.groupTabsBackground.GetGradient().start, wl.dialogBackground2.GetColor()},
      {3, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), cmp.binaryMatchPair.background, wl.dockableWindowBackground.GetColor(),
       wl.dockableWindowText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {4, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), cmp.folderMatchPair.background, wl.dockableWindowBackground.GetColor(),
       wl.dockableWindowText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {5, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), wl.dockableWindowBackground.GetColor(), wl.dockableWindowBackground.GetColor(),
       wl.dockableWindowText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {6, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), wl.dockableWindowBackground.GetColor(), wl.textControlBackground.GetColor(),
       wl.textControlText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {7, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), wl.dockableWindowBackground.GetColor(), wl.textControlBackground.GetColor(),
       wl.textControlText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
      {-1, wl.textControlText.GetColor(), wl.textControlBackground.GetColor(), wl.dockableWindowText.GetColor(),
       wl.scrollBarBackground.GetColor(), wl.dockableWindowBackground.GetColor(), wl.textControlBackground.GetColor(),
       wl.textControlText.GetColor(), wl.fileTabsBackground.GetGradient().start, wl.dockableWindowBackground.GetColor()},
  };
  for (const Case& c : cases) {
    // The constructor loads the colours at once, so no separate Load call is needed.
    ThemePropertyTextCtrl textCtrl(c.id);
    EXPECT_EQ(textCtrl.text, c.textCtrlText) << c.id;
    EXPECT_EQ(textCtrl.background, c.textCtrlBg) << c.id;
    // The border has no column in the table because it must be the same for each id. The same goes
    // for the knob, the gradient, the header, the list font and the inactive highlight text.
    EXPECT_EQ(textCtrl.border, wl.buttonBorder.GetColor()) << c.id;
    EXPECT_EQ(textCtrl.scrollBar.background, c.scrollTrack) << c.id;
    EXPECT_EQ(ThemePropertyStaticText(c.id).text, c.staticText) << c.id;
    ThemePropertyControl control(c.id);
    EXPECT_EQ(control.background, c.control) << c.id;
    EXPECT_EQ(control.scrollBar.knob, wl.scrollBarKnob.GetColor()) << c.id;
    EXPECT_EQ(control.gradient, wl.buttonBackgroundGradient.GetGradient()) << c.id;
    ThemePropertyListCtrl list(c.id);
    EXPECT_EQ(list.background, c.listBg) << c.id;
    EXPECT_EQ(list.text, c.listText) << c.id;
    EXPECT_EQ(list.itemHighlightInactiveText, ed.highlightedControlItemInactive.foreground) << c.id;
    EXPECT_EQ(list.font, wl.dockableWindowFont) << c.id;
    EXPECT_EQ(list.header.background, wl.headerBackgroundGradient.GetGradient()) << c.id;
    // Comparing one end of the gradient is enough to identify it, since the theme's colours differ
    // from one another.
    EXPECT_EQ(ThemePropertyTabArt(c.id).stripBackground.start, c.tabStrip) << c.id;
    EXPECT_EQ(ThemePropertyPanel(c.id).background, c.panelBg) << c.id;
    ThemePropertyDockArt dock(c.id);
    // Text and border share one theme entry, so the text is checked through its equality with the
    // border.
    EXPECT_EQ(dock.autoHideTabBorder, dock.autoHideTabText) << c.id;
    EXPECT_EQ(dock.autoHideTabBorder, wl.dockableWindowHiddenTextAndBorder.GetColor()) << c.id;
  }
  ThemePropertyTreeCtrl tree(0);
  EXPECT_EQ(tree.highlightBackground, ed.highlightedControlItem.background);
  EXPECT_EQ(tree.highlightInactiveText, ed.highlightedControlItemInactive.foreground);
  EXPECT_EQ(tree.font.face, "Sans");
  // Static text with id 2 does take the dialog colour in the table above; a box label with the
  // same id does not.
  EXPECT_EQ(ThemePropertyStaticBox(2).label, wl.dockableWindowText.GetColor()) << "only id 1 takes dialog text";
  EXPECT_EQ(ThemePropertySplitterWindow(1).background, ed.plainText.background);
  EXPECT_EQ(ThemePropertyToolBarArt(0).separator, wl.menuSeparator.GetColor());
}

TEST_F(Readers, ReaderKeepsOldColoursUntilReloaded) {
  ThemePropertyTreeCtrl tree(0);
  // A copy, taken before the library gets its second theme.
  const Color before = tree.background;
  auto other = ThemeLibrary::Get()->Add("U", true);
  (*other)->GetTheme()->windowLayout.dockableWindowBackground.GetColor() = Color(9, 9, 9);
  // The reader holds copied values, so a change of the current theme does not reach it until the
  // next Load.
  EXPECT_EQ(tree.background, before);
  tree.Load(0);
  EXPECT_EQ(tree.background, Color(9, 9, 9));
  // Without a current theme the readers take default sections: white colours, grey gradients.
  ThemeLibrary::Get()->SetCurrentIterator(ThemeLibrary::Get()->end());
  // Reloading with no current theme must still work and must replace the (9, 9, 9) left by the
  // previous load.
  tree.Load(0);
  EXPECT_EQ(tree.background, Color(255, 255, 255));
  EXPECT_EQ(tree.highlightBackground, Color()) << "a default editor section is black";
  EXPECT_EQ(ThemePropertyButton(0).background, Gradient(Color(128, 128, 128), Color(192, 192, 192)));
}

}  // namespace
