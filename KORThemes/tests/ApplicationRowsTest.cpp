// The rows of the theme manager's "Application" page: counts per category, each row's value.
#include <gtest/gtest.h>

#include <set>

#include "ApplicationRows.h"

using namespace korThemes;

namespace {

TEST(ApplicationRows, CountsPerCategoryAndMode) {
  struct Case {
    Theme::MODE mode;
    size_t counts[7];
  } cases[] = {
      {Theme::MODE_EDITOR, {13, 14, 14, 18, 12, 16, 0}},
      {Theme::MODE_COMPARE, {13, 14, 14, 18, 12, 16, 0}},
      {Theme::MODE_EDITOR_NO_SYNTAX, {14, 14, 14, 18, 12, 16, 0}},
  };
  for (const Case& c : cases) {
    Theme::mode = c.mode;
    for (int category = 0; category < 7; ++category)
      EXPECT_EQ(ApplicationRowsOf(category).size(), c.counts[category]) << "mode " << c.mode << " category " << category;
  }
  Theme::mode = Theme::MODE_EDITOR;
  EXPECT_TRUE(ApplicationRowsOf(-1).empty());
  EXPECT_EQ(AllApplicationRows().size(), 88u);
}

TEST(ApplicationRows, EveryRowEditsAValueOfItsKindInsideTheTheme) {
  Theme theme;
  std::set<std::pair<int, std::string>> labels;
  for (const ApplicationRow& row : AllApplicationRows()) {
    SCOPED_TRACE(row.label);
    EXPECT_TRUE(labels.insert({row.category, row.label}).second) << "label twice in one category";
    const ApplicationRowValue v = row.value(theme);
    const int set = (v.font != nullptr) + (v.colour != nullptr) + (v.gradient != nullptr) + (v.pair != nullptr);
    ASSERT_EQ(set, 1);
    switch (row.kind) {
      case ApplicationRow::FONT: EXPECT_NE(v.font, nullptr); break;
      case ApplicationRow::COLOUR: EXPECT_NE(v.colour, nullptr); break;
      case ApplicationRow::GRADIENT: EXPECT_NE(v.gradient, nullptr); break;
      case ApplicationRow::PAIR: EXPECT_NE(v.pair, nullptr); break;
    }
    // The value lies inside this theme object, so the row edits this theme and no other.
    const char* base = reinterpret_cast<const char*>(&theme);
    const char* p = v.font ? reinterpret_cast<const char*>(v.font)
                    : v.colour ? reinterpret_cast<const char*>(v.colour)
                    : v.gradient ? reinterpret_cast<const char*>(v.gradient)
                                 : reinterpret_cast<const char*>(v.pair);
    EXPECT_TRUE(p >= base && p < base + sizeof(Theme));
  }
}

TEST(ApplicationRows, EditsReachTheThemeAndAliasesShareOneEntry) {
  Theme theme;
  auto find = [&](int category, const std::string& label) {
    for (const ApplicationRow* row : ApplicationRowsOf(category))
      if (row->label == label) return row->value(theme);
    ADD_FAILURE() << label;
    return ApplicationRowValue();
  };
  *find(2, "Toolbar Text").colour = Color(1, 2, 3);
  EXPECT_EQ(*find(5, "Main menu text").colour, Color(1, 2, 3));
  EXPECT_EQ(theme.windowLayout.menuBarText.GetColor(), Color(1, 2, 3));
  find(4, "Plain Text").pair->foreground = Color(9, 8, 7);
  EXPECT_EQ(theme.editor.plainText.foreground, Color(9, 8, 7));
  find(0, "Dockable Window Font").font->face = "Serif";
  EXPECT_EQ(theme.windowLayout.dockableWindowFont.face, "Serif");
  find(1, "Tab Background (Active)").gradient->start = Color(4, 4, 4);
  EXPECT_EQ(theme.windowLayout.fileTabBackgroundActive.GetGradient().start, Color(4, 4, 4));
  // Tabs in table order.
  const std::vector<const ApplicationRow*> tabs = ApplicationRowsOf(1);
  EXPECT_STREQ(tabs.front()->label, "File View Tabs Area Background");
  EXPECT_STREQ(tabs.back()->label, "Tab Control Buttons Background (Pressed)");
}

}  // namespace
