// The rules behind the View, Merge and Help commands: icon sizes by display scale, the theme
// item's position, the shortcut kept over a relabel, the Merge menu's label sets and the
// refused merge into a compressed single-file archive; the one-line edit model; the default
// menus merged with the user's own.
#include <gtest/gtest.h>

#include "commandid.h"
#include "twDefaultMenuMerge.h"
#include "twLineEditModel.h"
#include "twMenuIndexes.h"
#include "twWindowCommands.h"
#include "utils.h"

// Calls the command rules, the edit model and the menu merge directly with literal inputs. Most
// rules are tables whose rows are checked with EXPECT, so a failing row prints its input and the
// remaining rows still run, while ASSERT guards sizes and positions that later lines index or edit
// by. The edit scripts run through RunEdits, which carries one model from step to step. The merge
// test compares menu texts by their menus' opening lines alone, taken out by the helpers before
// it.
TEST(WindowCommands, ToolbarImageSizeFollowsScale) {
  struct Case {
    bool large;
    unsigned scale;
    // The step lies at 150: small icons go from 0 at 149 to 2 at 150, large ones from 2 to 4, and
    // 200 gives no further step.
    int size;
  } const cases[] = {
      {false, 100, 0}, {false, 149, 0}, {false, 150, 2}, {false, 200, 2},
      {true, 100, 2},  {true, 149, 2},  {true, 150, 4},  {true, 200, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(twToolbarImageSizeFor(c.large, c.scale), c.size) << c.large << " at " << c.scale;
}

TEST(WindowCommands, ThemeIndexOfCommand) {
  EXPECT_EQ(twThemeIndexOfCommand(ID_VIEW_THEMES_FIRST_THEME), 0);
  // The index is the distance from the first theme's id, so this literal pins that id at 30287.
  // Renumbering the ids fails here even where the symbolic checks still pass.
  EXPECT_EQ(twThemeIndexOfCommand(30289), 2);
  EXPECT_EQ(twThemeIndexOfCommand(ID_VIEW_THEMES_LAST_THEME), ID_VIEW_THEMES_LAST_THEME - ID_VIEW_THEMES_FIRST_THEME);
  EXPECT_EQ(twThemeIndexOfCommand(ID_VIEW_THEMES_FIRST_THEME - 1), -1);
  EXPECT_EQ(twThemeIndexOfCommand(ID_VIEW_THEMES_LAST_THEME + 1), -1);
}

TEST(WindowCommands, RelabelKeepsTheShortcutPart) {
  struct Case {
    const char* current;
    const char* result;
  } const cases[] = {
      {"Merge First To Second\tAlt+Right", "New\tAlt+Right"},
      {"Merge First To Second", "New"},
      {"A\tCtrl+1  ", "New\tCtrl+1"},
      {"A\tB\tShift+F5", "New\tShift+F5"},  // the text after the last tab
      {"A\t   ", "New"},                     // an empty shortcut part is dropped
  };
  // Only the part after the last tab survives, without its trailing blanks, and the tab is written
  // again only when something is left to follow it.
  for (const Case& c : cases) EXPECT_EQ(twLabelKeepingShortcut(c.current, "New"), c.result) << c.current;
}

TEST(WindowCommands, MergeLabelSetsNameTheSameItemsForEitherPairOfFrames) {
  const auto& firstSecond = twMergeLabelSet(false);
  const auto& secondThird = twMergeLabelSet(true);
  // Ends the test before the loop could index the second set past its end.
  ASSERT_EQ(firstSecond.size(), secondThird.size());
  for (size_t i = 0; i < firstSecond.size(); ++i) {
    EXPECT_EQ(firstSecond[i].id, secondThird[i].id);
    EXPECT_EQ(firstSecond[i].keepShortcut, secondThird[i].keepShortcut);
  }
  // These checks go by position, so inserting or reordering entries in the label sets means
  // changing the indexes here too.
  EXPECT_STREQ(firstSecond[0].label, "Merge First To Second");
  EXPECT_STREQ(secondThird[0].label, "Merge Second To Third");
  EXPECT_STREQ(secondThird[1].label, "Merge Third To Second");
  EXPECT_FALSE(secondThird[5].keepShortcut);
}

TEST(WindowCommands, MergeIntoCompressedSingleFileIsRefused) {
  struct Case {
    const char* path;
    bool refused;
  } const cases[] = {
      {"/data/a.tar.bz2", true}, {"/data/a.GZ", true},      {"/data/a.gz", true},
      {"/data/A.BZ2", true},     {"/data/a.tar.bz2/", true}, {"/data/a.tar.gz", false},
      {"/data/a.zip", false},    {"/data/a.txt", false},     {"/data/plain", false},
      {"/data/a.TBZ", true},     {"/data/a.tb2", true},      {"/data/a.tgz", false},
      {"/data.gz/a.txt", false},  // only the last component counts
  };
  // The last suffix alone does not decide: "a.gz" is refused but "a.tar.gz" is accepted, while
  // ".bz2" is refused with or without ".tar". Letter case and a trailing slash make no difference.
  for (const Case& c : cases) EXPECT_EQ(twMergeIntoArchiveRefused(c.path), c.refused) << c.path;
}

TEST(WindowCommands, BrowserTogglesFollowTheLoadedSides) {
  const struct {
    int mode;
    bool has[3];
    bool enabled[3];
  } cases[] = {
      {3, {true, false, false}, {true, false, false}},
      {3, {true, true, true}, {true, true, false}},  // no third frame in a 2-way session
      {4, {true, true, true}, {true, true, true}},
      {4, {false, false, true}, {false, false, true}},
      {3, {false, false, false}, {false, false, false}},
  };
  for (const auto& c : cases) {
    const twBrowserToggles t = twBrowserTogglesFor(c.mode, c.has);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.enabled[i], c.enabled[i]) << "mode " << c.mode << " item " << i + 1;
    EXPECT_EQ(t.Any(), c.enabled[0] || c.enabled[1] || c.enabled[2]);
  }
  // The third side is loaded but has no frame in mode 3, so Any() has to follow the enabled flags
  // and not the loaded sides.
  const bool onlyThird[3] = {false, false, true};
  EXPECT_FALSE(twBrowserTogglesFor(3, onlyThird).Any());
}

// ---- The one-line edit model ----

namespace {

// One step of a script: an action on the model, then the text and caret expected.
struct EditStep {
  // Arguments sit at fixed places: one character after "type ", the rest of the string after
  // "paste ", and single digits in "sel 1 1". A "-" as the end passes -1, which selects up to the
  // end of the text, so positions above 9 cannot be written.
  const char* action;
  const wchar_t* text;
  // Counted in wchar_t units, with CR and LF as one each: pasting "x\ny\r\nz" at 1 puts the caret
  // at 1 + 6 = 7.
  int caret;
};

void RunEdits(twLineEditModel& m, const std::vector<EditStep>& steps) {
  for (const EditStep& s : steps) {
    const std::string a = s.action;
    // Has to come before the general "type " branch, which would insert the letter C instead.
    if (a == "type CR") m.InsertChar(L'\r');
    else if (a.rfind("type ", 0) == 0) m.InsertChar(static_cast<wchar_t>(a[5]));
    else if (a.rfind("paste ", 0) == 0) m.Paste(std::wstring(a.begin() + 6, a.end()));
    else if (a.rfind("sel ", 0) == 0) m.SetSel(a[4] - '0', a[6] == '-' ? -1 : a[6] - '0');
    else if (a == "home") m.Home(false);
    else if (a == "end") m.End(false);
    else if (a == "shift+home") m.Home(true);
    else if (a == "shift+end") m.End(true);
    else if (a == "left") m.Left(false);
    else if (a == "shift+left") m.Left(true);
    else if (a == "backspace") m.RemoveChar(true);
    else if (a == "delete") m.RemoveChar(false);
    else if (a == "undo") m.Undo();
    else ADD_FAILURE() << "unknown action " << a;
    EXPECT_EQ(m.Text(), s.text) << "after " << a;
    EXPECT_EQ(m.Caret(), s.caret) << "after " << a;
  }
}

}  // namespace

TEST(LineEditModel, TypingPastingCaretKeysAndUndo) {
  const struct {
    const char* name;
    const wchar_t* start;
    // Undo takes back one typed character at a time and leaves the caret behind the text it
    // restores: "ab" with its "a" deleted at caret 0 comes back with the caret at 1. Steps that
    // change nothing, such as backspace at the start, use up no undo.
    std::vector<EditStep> steps;
  } scripts[] = {
      {"typing over a selection", L"hello world",
       {{"sel 0 5", L"hello world", 5}, {"type J", L"J world", 1}, {"type o", L"Jo world", 2},
        {"undo", L"J world", 1}, {"undo", L"hello world", 5}}},
      {"home and end", L"abc",
       {{"end", L"abc", 3}, {"type d", L"abcd", 4}, {"home", L"abcd", 0}, {"type >", L">abcd", 1},
        {"shift+end", L">abcd", 5}, {"backspace", L">", 1}, {"undo", L">abcd", 5}}},
      {"a paste with line breaks goes in whole", L"ab",
       {{"sel 1 1", L"ab", 1}, {"paste x\ny\r\nz", L"ax\ny\r\nzb", 7}, {"undo", L"ab", 1}}},
      {"paste over the whole text", L"old",
       {{"sel 0 -", L"old", 3}, {"paste new", L"new", 3}}},
      {"carriage return and empty pastes change nothing", L"ab",
       {{"sel 2 2", L"ab", 2}, {"type CR", L"ab", 2}, {"paste ", L"ab", 2}, {"undo", L"ab", 2}}},
      {"backspace and delete at the ends", L"ab",
       {{"home", L"ab", 0}, {"backspace", L"ab", 0}, {"delete", L"b", 0}, {"end", L"b", 1},
        {"delete", L"b", 1}, {"backspace", L"", 0}, {"undo", L"b", 1}, {"undo", L"ab", 1}}},
      {"shift+left grows the selection from its anchor", L"abcd",
       {{"end", L"abcd", 4}, {"shift+left", L"abcd", 3}, {"shift+left", L"abcd", 2}, {"type X", L"abX", 3}}},
  };
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.name);
    // A new model for each script, so that no undo history reaches the next one.
    twLineEditModel m;
    // Loading the start text is not an undo step: in the carriage return script, undo still leaves
    // "ab".
    m.SetText(s.start);
    RunEdits(m, s.steps);
  }
  twLineEditModel empty;
  EXPECT_FALSE(empty.Undo());
}

// ---- The default menus with the user's own ----

namespace {

std::string WcDefaultMenuText() {
  std::string text;
  for (const wxString& line : GetMenuBarCfgXmlLines()) {
    // Checked before appending, so the end marker stays out of the text.
    if (line == kEndOfMenuToolXmlFile) break;
    text += line.ToStdString(wxConvUTF8) + "\n";
  }
  return text;
}

// The opening lines of the menus of a menu file's text.
std::vector<std::string> WcMenuLines(const std::string& text) {
  std::vector<std::string> out;
  // The text before a block's first '^' is the menu's opening line.
  for (const wxString& block : twMenuIndexesFromText(text, "Separator"))
    out.push_back(block.BeforeFirst('^').ToStdString(wxConvUTF8));
  return out;
}

void WcReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, as an empty string is found at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

TEST(DefaultMenuMerge, UserMenusFollowTheDefaultsAndRemovedDefaultsComeBack) {
  const std::string defaults = WcDefaultMenuText();
  const std::vector<std::string> defaultMenus = WcMenuLines(defaults);
  ASSERT_EQ(defaultMenus.size(), 8u);

  // The user's file writes ampersands as "&amp;", renames Help, drops Layout and adds a menu.
  std::string user = defaults;
  // Menus are matched by their label as written. Without this step no user menu would match its
  // default.
  WcReplaceAll(user, "&#38;", "&amp;");
  const std::string help = "<Menu Label=\"&amp;Help\"";
  ASSERT_NE(user.find(help), std::string::npos);
  user.replace(user.find(help), help.size(), "<Menu Label=\"&amp;Hilfe\"");
  const size_t layout = user.find("<Menu Label=\"&amp;Layout\"");
  ASSERT_NE(layout, std::string::npos);
  // 7 is the length of "</Menu>", so the closing tag goes with the menu.
  user.erase(layout, user.find("</Menu>", layout) + 7 - layout);
  user.insert(user.find("</MenuBar>"),
              "<Menu Label=\"Mine\" UID=\"1\">\n  <CommandItem Command=\"ID_EDIT_FIND\"/>\n</Menu>\n");

  std::string out;
  ASSERT_TRUE(twMergeUserMenusIntoDefault(user, GetMenuBarCfgXmlLines(), "Separator", out));
  std::vector<std::string> expected = defaultMenus;  // Layout is back, Help kept
  // Hilfe keeps the UID of Help, the last default menu, and is still added, so an equal UID alone
  // does not make a match. The 5 skips `UID="`.
  expected.push_back("<Menu Label=\"&amp;Hilfe\" UID=\"" +
                     defaultMenus.back().substr(defaultMenus.back().find("UID=\"") + 5));
  expected.push_back("<Menu Label=\"Mine\" UID=\"1\">");
  EXPECT_EQ(WcMenuLines(out), expected);
  EXPECT_EQ(out.substr(0, out.find('\n')), "<?xml version=\"1.0\"?>");
  EXPECT_NE(out.find("\n<TWX_MENU_TOOL version=\"9.0.0.28\">\n<MenuBar>\n"), std::string::npos);
  // 28 is 11 characters for "</MenuBar>" and 17 for "</TWX_MENU_TOOL>", each with its newline.
  EXPECT_EQ(out.substr(out.size() - 28), "</MenuBar>\n</TWX_MENU_TOOL>\n");

  // A default menu written with "&#38;" as the default writes it matches nothing and is added.
  ASSERT_TRUE(twMergeUserMenusIntoDefault(defaults, GetMenuBarCfgXmlLines(), "Separator", out));
  // 8 defaults and 8 unmatched user menus. `out` still held the first merge's text, so the count
  // also shows that a merge replaces the old content.
  EXPECT_EQ(WcMenuLines(out).size(), 16u);

  // A file of empty lines gives nothing.
  std::string untouched = "keep";
  EXPECT_FALSE(twMergeUserMenusIntoDefault("\n\n\n", GetMenuBarCfgXmlLines(), "Separator", untouched));
  EXPECT_FALSE(twMergeUserMenusIntoDefault("", GetMenuBarCfgXmlLines(), "Separator", untouched));
  // A merge that returns false must leave the caller's string as it was.
  EXPECT_EQ(untouched, "keep");
}
