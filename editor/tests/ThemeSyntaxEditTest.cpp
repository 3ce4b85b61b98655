// Editing a theme's syntax colour groups without windows, on a fake language table.
#include <gtest/gtest.h>

#include "ThemeLibrary.h"
#include "qmThemeSyntaxEdit.h"

using korThemes::Color;
using korThemes::ColorBgFgAuto;
using korThemes::Language;
using korThemes::SyntaxColorGroup;
using korThemes::Theme;

namespace {

// Three languages: C with 3 word lists, Python with 3 (its group 1 named by the word file), Go with 5.
class FakeThemeLanguages : public qmThemeLanguages {
 public:
  long long NumLanguages() const override { return 3; }
  wxString GetLanguageName(long long i) const override {
    static const char* const names[] = {"C", "Python", "Go"};
    return IsSyntaxFileType(i) ? names[i] : "";
  }
  long long GetTotalSyntaxColorCount(long long i) const override {
    if (i == -1) return 25;
    static const long long counts[] = {8, 8, 10};
    return IsSyntaxFileType(i) ? counts[i] : 0;
  }
  wxString GetSyntaxColorName(long long i, long long group) const override {
    return i == 1 && group == 1 ? "Docstrings" : "";
  }
  wxString GetDefaultColorName(long long group) const override {
    static const char* const names[] = {"Normal Text", "Comments", "Alternate Block Comments", "Strings", "Numbers"};
    return group < 5 ? wxString(names[group]) : wxString::Format("Word List %lld", group - 4);
  }
};

const Color A(200, 0, 0), B(0, 200, 0), X(1, 2, 3);

SyntaxColorGroup Group(const Color& fg, SyntaxColorGroup::FONT_STYLE style = SyntaxColorGroup::Normal,
                       bool autoBackground = true, const Color& bg = Color(255, 255, 255)) {
  return SyntaxColorGroup(ColorBgFgAuto(bg, fg, autoBackground), style);
}

void SetGroup(Language* language, size_t index, const SyntaxColorGroup& group) {
  if (language->groups.size() <= index) language->groups.resize(index + 1);
  language->groups[index] = group;
}

class ThemeSyntaxEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    korThemes::ThemeLibrary::Init(Theme::MODE_EDITOR);
    korThemes::ThemeLibrary::Get()->languageNames = {"C", "Python", "Go"};
    theme.editor.plainText.foreground = Color(9, 9, 9);
    Language* defaults = theme.languages.GetOrCreateLanguage(-1, "");
    for (size_t g = 0; g < 8; ++g) SetGroup(defaults, g, Group(A));
    SetGroup(defaults, 6, Group(A, SyntaxColorGroup::Bold));
  }
  void TearDown() override { korThemes::ThemeLibrary::Done(); }
  qmThemeSyntaxEdit Row(int language, unsigned group) { return qmThemeSyntaxEdit(&theme, language, group, fake); }
  const Language* Lang(int index) const { return theme.languages.Lookup(static_cast<size_t>(index)); }

  Theme theme;
  FakeThemeLanguages fake;
};

TEST_F(ThemeSyntaxEdit, ShownValuesFallBackToTheDefaultLanguageThenTheEditorText) {
  const struct {
    int language;
    unsigned group;
    Color fg;
    bool autoBg;
    SyntaxColorGroup::FONT_STYLE style;
  } cases[] = {
      {-1, 6, A, true, SyntaxColorGroup::Bold},     // the Default group
      {0, 6, A, true, SyntaxColorGroup::Bold},      // C has no language of its own yet
      {2, 9, Color(9, 9, 9), true, SyntaxColorGroup::Normal},  // no group anywhere: the editor text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.group));
    const qmThemeSyntaxEdit row = Row(c.language, c.group);
    EXPECT_EQ(row.GetFgColor(), c.fg);
    EXPECT_EQ(row.GetIsAutoBg(), c.autoBg);
    EXPECT_EQ(row.GetBgColor(), Color(192, 192, 192)) << "automatic backgrounds show light grey";
    EXPECT_EQ(row.GetFontStyle(), c.style);
  }
  EXPECT_EQ(Lang(0), nullptr) << "looking creates nothing";
}

TEST_F(ThemeSyntaxEdit, FirstChangeCreatesTheLanguageFromTheDefaultGroup) {
  qmThemeSyntaxEdit go = Row(2, 6);
  EXPECT_TRUE(go.SetOwnBackground(true));
  const Language* language = Lang(2);
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->name, "Go");
  ASSERT_EQ(language->groups.size(), 7u);
  for (size_t g = 0; g < 6; ++g) EXPECT_FALSE(language->groups[g]) << g;
  EXPECT_EQ(*language->groups[6], Group(A, SyntaxColorGroup::Bold, false)) << "the Default group copied, then changed";
  EXPECT_EQ(go.GetBgColor(), Color(255, 255, 255));
  EXPECT_TRUE(go.SetBgColor(B));
  EXPECT_EQ(language->groups[6]->background, B);
  EXPECT_FALSE(go.SetBgColor(B)) << "the colour shown already";

  // Back to exactly the Default group's values: the group goes and the list shortens.
  EXPECT_TRUE(go.SetBgColor(Color(255, 255, 255)));
  EXPECT_EQ(Lang(2)->groups.size(), 7u);
  EXPECT_TRUE(go.SetOwnBackground(false));
  EXPECT_TRUE(Lang(2)->groups.empty());
  EXPECT_FALSE(go.SetBgColor(X)) << "an automatic background takes no colour";
}

TEST_F(ThemeSyntaxEdit, AllLanguagesCarriesChangesToMatchingGroupsAndConsolidates) {
  Language* c = theme.languages.GetOrCreateLanguage(0, "C");
  Language* python = theme.languages.GetOrCreateLanguage(1, "Python");
  Language* go = theme.languages.GetOrCreateLanguage(2, "Go");
  SetGroup(c, 6, Group(A, SyntaxColorGroup::Italic));  // matched the old colour, differs in style
  SetGroup(python, 6, Group(B, SyntaxColorGroup::Bold));  // its own colour
  SetGroup(go, 6, Group(A, SyntaxColorGroup::Bold));  // equal to the Default group in every way
  SetGroup(go, 2, Group(B));

  qmThemeSyntaxEdit all = Row(-1, 6);
  EXPECT_TRUE(all.SetFgColor(X));
  EXPECT_EQ(theme.languages.GetDefaultLanguage()->groups[6]->foreground, X);
  EXPECT_EQ(c->groups[6]->foreground, X);
  EXPECT_EQ(c->groups[6]->fontStyle, SyntaxColorGroup::Italic);
  EXPECT_EQ(python->groups[6]->foreground, B);
  ASSERT_EQ(go->groups.size(), 3u) << "Go's group 6 equals the Default group again and is pruned";
  EXPECT_TRUE(go->groups[2]);

  // Styles and automatic backgrounds travel the same way.
  EXPECT_TRUE(all.SetFontStyle(SyntaxColorGroup::Underline));
  EXPECT_EQ(python->groups[6]->fontStyle, SyntaxColorGroup::Underline);
  EXPECT_EQ(c->groups[6]->fontStyle, SyntaxColorGroup::Italic);
  EXPECT_TRUE(all.SetOwnBackground(true));
  EXPECT_FALSE(python->groups[6]->autoBackground);
  EXPECT_FALSE(c->groups[6]->autoBackground);
}

TEST_F(ThemeSyntaxEdit, FontStyleChangesOnlyWhenItDiffers) {
  qmThemeSyntaxEdit c = Row(0, 6);
  EXPECT_EQ(c.GetFontStyle(), SyntaxColorGroup::Bold) << "stored Bold; the row shows it as Normal";
  EXPECT_FALSE(c.SetFontStyle(SyntaxColorGroup::Bold));
  EXPECT_EQ(Lang(0), nullptr) << "an unchanged style makes no language";
  EXPECT_TRUE(c.SetFontStyle(SyntaxColorGroup::Normal));
  ASSERT_NE(Lang(0), nullptr);
  EXPECT_EQ(Lang(0)->groups[6]->fontStyle, SyntaxColorGroup::Normal);
  EXPECT_FALSE(c.SetFontStyle(SyntaxColorGroup::Normal));
  EXPECT_FALSE(c.SetFgColor(A)) << "the colour already shown changes nothing";
}

TEST_F(ThemeSyntaxEdit, ConsolidateLeavesTheDefaultLanguageAlone) {
  Language* python = theme.languages.GetOrCreateLanguage(1, "Python");
  SetGroup(python, 0, Group(A));
  SetGroup(python, 4, Group(B));
  SetGroup(python, 7, Group(A));
  SetGroup(python, 12, Group(A));  // beyond the Default list: kept
  const Language before = *theme.languages.GetDefaultLanguage();
  qmThemeSyntaxEdit::Consolidate(theme);
  ASSERT_EQ(python->groups.size(), 13u);
  EXPECT_FALSE(python->groups[0]);
  EXPECT_TRUE(python->groups[4]);
  EXPECT_FALSE(python->groups[7]);
  EXPECT_TRUE(python->groups[12]);
  EXPECT_EQ(*theme.languages.GetDefaultLanguage(), before);
  // Without a Default language nothing is pruned.
  Theme bare;
  SetGroup(bare.languages.GetOrCreateLanguage(0, "C"), 3, Group(A));
  qmThemeSyntaxEdit::Consolidate(bare);
  EXPECT_EQ(bare.languages.at(0).groups.size(), 4u);
}

}  // namespace
