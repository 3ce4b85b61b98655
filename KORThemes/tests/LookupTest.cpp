// Syntax colour look-ups of a theme and the compare colour table.
#include <gtest/gtest.h>

#include "Theme.h"
#include "ThemeLibrary.h"

using namespace korThemes;

namespace {

// A library whose language names are index 0 "PHP", 1 "Perl", 2 "C", 3 "Ruby".
class Lookups : public ::testing::Test {
 protected:
  // The library must exist before its names can be set, and the names must be set before a theme
  // is loaded or copied, because each theme's look-up table follows them.
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->languageNames = {"PHP", "Perl", "C", "Ruby"};
  }
  // The library is shared by the whole process, so it is removed again along with its language
  // names.
  void TearDown() override { ThemeLibrary::Done(); }

  // Takes the foreground first, while ColorBgFgAuto takes the background first. Using one grey
  // level per colour lets a test name it by a single number.
  static SyntaxColorGroup Group(unsigned char fg, unsigned char bg, bool autoBg, SyntaxColorGroup::FONT_STYLE s) {
    return SyntaxColorGroup(ColorBgFgAuto(Color(bg, bg, bg), Color(fg, fg, fg), autoBg), s);
  }
};

// Foreground, background and font style are each resolved on their own. For PHP and group 7, which
// is "Color Group 3", the foreground is its own 0A = 10. Its background is automatic, so 0B is
// passed over and Default's 15 = 21 is used. For group 1, Comments, only Default has colours: 22
// is the foreground, but the missing Auto counts as true and the background becomes the editor's
// 1.
TEST_F(Lookups, FallBackFromLanguageToDefaultToEditorText) {
  Theme t;
  t.editor.plainText = ColorBgFg(Color(1, 1, 1), Color(2, 2, 2));
  ASSERT_TRUE(t.Load("<QMTheme><Languages>"
                     "<Language Name='PHP'>"
                     "  <ColorPair Category='Color Group 3' Foreground='#0A0A0A' Background='#0B0B0B' Auto='true'/>"
                     "  <FontStyle Category='Color Group 3'>Bold</FontStyle>"
                     "  <ColorPair Category='Strings' Foreground='#0C0C0C' Background='#0D0D0D' Auto='false'/>"
                     "</Language>"
                     "<Language Name='Perl'/>"
                     "<Language Name='PHP'><ColorPair Category='Strings' Foreground='#FFFFFF'/></Language>"
                     "<Language Name='Default'>"
                     "  <ColorPair Category='Color Group 3' Foreground='#141414' Background='#151515' Auto='false'/>"
                     "  <FontStyle Category='Color Group 3'>Italic</FontStyle>"
                     "  <ColorPair Category='Comments' Foreground='#161616' Background='#171717'/>"
                     "</Language>"
                     "</Languages></QMTheme>"));
  // Set again after loading, so that the expected 1 and 2 do not depend on what Load does with
  // editor colours the text leaves out.
  t.editor.plainText = ColorBgFg(Color(1, 1, 1), Color(2, 2, 2));
  struct Case {
    size_t language, group;
    unsigned char fg, bg;
    SyntaxColorGroup::FONT_STYLE style;
  };
  // Converted to an unsigned type, -1 is the largest index. It must act like any other index past
  // the end, for languages and for groups.
  const size_t minusOne = static_cast<size_t>(-1);
  const Case cases[] = {
      {0, 7, 10, 21, SyntaxColorGroup::Bold},    // own foreground; auto background goes to Default's
      {0, 3, 12, 13, SyntaxColorGroup::Normal},  // own colours; first PHP wins over the second
      {0, 1, 22, 1, SyntaxColorGroup::Normal},   // unset in PHP: Default's colours; Default's auto bg
      {1, 7, 20, 21, SyntaxColorGroup::Italic},  // a language without groups
      {3, 7, 20, 21, SyntaxColorGroup::Italic},  // no language of that name: Default
      {2, 4, 2, 1, SyntaxColorGroup::Normal},    // nothing anywhere: editor text
      {9, 7, 20, 21, SyntaxColorGroup::Italic},  // index past the table
      {minusOne, 7, 20, 21, SyntaxColorGroup::Italic},
      {0, 99, 2, 1, SyntaxColorGroup::Normal},
      {0, minusOne, 2, 1, SyntaxColorGroup::Normal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.GetFgColor(c.language, c.group), Color(c.fg, c.fg, c.fg)) << c.language << "/" << c.group;
    // An automatic background moves on to the next level even though the foreground of the same
    // group is used, so the two can come from different languages.
    EXPECT_EQ(t.GetBgColor(c.language, c.group), Color(c.bg, c.bg, c.bg)) << c.language << "/" << c.group;
    EXPECT_EQ(t.GetFontStyle(c.language, c.group), c.style) << c.language << "/" << c.group;
  }
}

// With neither the language nor Default present, look-ups end at the editor text, foreground 2 on
// background 1, in normal style.
TEST_F(Lookups, WithoutDefaultEveryGroupPaintsAsText) {
  Theme t;
  t.editor.plainText = ColorBgFg(Color(1, 1, 1), Color(2, 2, 2));
  for (size_t g = 0; g < 25; ++g) {
    EXPECT_EQ(t.GetFgColor(3, g), Color(2, 2, 2));
    EXPECT_EQ(t.GetBgColor(3, g), Color(1, 1, 1));
    EXPECT_EQ(t.GetFontStyle(3, g), SyntaxColorGroup::Normal);
  }
}

TEST_F(Lookups, GetOrCreateLanguageAndCopies) {
  Theme t;
  // Index 5 makes the table grow to six entries, and the five before it stay null.
  Language* perl = t.languages.GetOrCreateLanguage(5, "Perl");
  EXPECT_EQ(t.languages.LookupSize(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.languages.Lookup(i), nullptr);
  EXPECT_EQ(t.languages.Lookup(5), perl);
  // An index already in use returns its language, and the name passed is ignored.
  EXPECT_EQ(t.languages.GetOrCreateLanguage(5, "Other"), perl);
  EXPECT_EQ(perl->name, "Perl");
  // Any negative index stands for the default language, whose name is fixed. It is kept outside
  // the list, so size() still counts Perl alone.
  Language* def = t.languages.GetOrCreateLanguage(-1, "ignored");
  EXPECT_EQ(def->name, "Default");
  EXPECT_EQ(t.languages.GetOrCreateLanguage(-7, "x"), def);
  EXPECT_EQ(t.languages.size(), 1u);

  // A copy is deep and its table follows the library's names ("Perl" is index 1).
  perl->groups.resize(2);
  perl->groups[1] = Group(5, 6, false, SyntaxColorGroup::Bold);
  // The source has Perl at index 5, as it was asked for. Copying builds the table anew from the
  // library's names, so the copy finds it at index 1.
  Theme copy = t;
  // Equality compares the languages themselves. The different look-up tables do not count.
  EXPECT_TRUE(copy.languages == t.languages);
  // Different character storage shows that the names are two strings and not one shared between
  // the themes.
  EXPECT_NE(copy.languages.at(0).name.data(), perl->name.data());
  EXPECT_EQ(copy.GetFgColor(1, 1), Color(5, 5, 5));
  // The change is made through the copy's group. If groups were shared, the source would turn
  // italic too.
  copy.languages.at(0).groups[1]->fontStyle = SyntaxColorGroup::Italic;
  EXPECT_EQ(perl->groups[1]->fontStyle, SyntaxColorGroup::Bold);
  EXPECT_FALSE(copy.languages == t.languages);
}

// No library is set up here: the compare colours and the black-and-white table work without one.
TEST(CompareColors, SlotsAndBlackAndWhiteTable) {
  // Slot, id, whether the slot is a pair's foreground (F) or background (B) or a colour (C),
  // and the black-and-white colour of that slot.
  struct Row {
    size_t slot;
    const char* id;
    char kind;
    unsigned char bw[3];
  };
  const Row rows[] = {
      {0, "ID_TEXT_ACTIVE_LINE", 'C', {255, 255, 255}},   {1, "ID_TEXT_3WAY_SPLITTER", 'C', {0, 0, 0}},
      {2, "ID_TEXT_ALIGNED_BLOCK", 'C', {0, 0, 0}},       {3, "ID_TEXT_COMMON12", 'C', {0, 0, 0}},
      {4, "ID_TEXT_COMMON123", 'C', {0, 0, 0}},           {5, "ID_TEXT_COMMON23", 'C', {0, 0, 0}},
      {6, "ID_TEXT_DIFFERENCE_INDICATOR", 'C', {255, 255, 255}},
      {7, "ID_TEXT_DIFFERENCE_PAIR", 'F', {0, 0, 0}},     {8, "ID_TEXT_DIFFERENCE_PAIR", 'B', {192, 192, 192}},
      {9, "ID_TEXT_EDITED_BLOCK", 'C', {0, 0, 0}},        {10, "ID_TEXT_LINE_NUMBER", 'C', {255, 255, 255}},
      {11, "ID_TEXT_MATCH_PAIR", 'F', {0, 0, 0}},         {12, "ID_TEXT_MATCH_PAIR", 'B', {255, 255, 255}},
      {13, "ID_TEXT_NAVIGATION12_PAIR", 'F', {0, 0, 0}},  {14, "ID_TEXT_NAVIGATION12_PAIR", 'B', {255, 255, 255}},
      {15, "ID_TEXT_NAVIGATION23_PAIR", 'F', {0, 0, 0}},  {16, "ID_TEXT_NAVIGATION23_PAIR", 'B', {255, 255, 255}},
      {17, "ID_TEXT_MERGED_BLOCK", 'C', {255, 255, 255}}, {18, "ID_TEXT_RELATIONAL_LINES", 'C', {0, 0, 0}},
      {19, "ID_BINARY_DIFFERENCE_PAIR", 'F', {0, 0, 0}},  {20, "ID_BINARY_DIFFERENCE_PAIR", 'B', {192, 192, 192}},
      {21, "ID_BINARY_LINE_NUMBER", 'C', {255, 255, 255}},
      {22, "ID_BINARY_MATCH_PAIR", 'F', {0, 0, 0}},       {23, "ID_BINARY_MATCH_PAIR", 'B', {255, 255, 255}},
      {24, "ID_BINARY_NAVIGATION_PAIR", 'F', {0, 0, 0}},  {25, "ID_BINARY_NAVIGATION_PAIR", 'B', {255, 255, 255}},
      {26, "ID_FOLDER_DIFFERENCE", 'C', {0, 0, 0}},       {27, "ID_FOLDER_EXISTING", 'C', {0, 0, 0}},
      {28, "ID_FOLDER_MARKED", 'C', {255, 255, 255}},
      {29, "ID_FOLDER_MATCH_PAIR", 'F', {0, 0, 0}},       {30, "ID_FOLDER_MATCH_PAIR", 'B', {255, 255, 255}},
      {31, "ID_FOLDER_NAVIGATION_PAIR", 'F', {0, 0, 0}},  {32, "ID_FOLDER_NAVIGATION_PAIR", 'B', {255, 255, 255}},
      {33, "ID_FOLDER_NEWER", 'C', {0, 0, 0}},            {34, "ID_FOLDER_OLDER", 'C', {0, 0, 0}},
      {35, "ID_FOLDER_SPLITTER", 'C', {192, 192, 192}},   {36, "ID_FOLDER_STRIPE", 'C', {255, 255, 255}},
      {37, "ID_FOLDER_STCD", 'C', {0, 0, 0}},
  };
  // Each id, read alone, lands in its slot.
  for (const Row& r : rows) {
    // The colour is worked out from the slot, so each slot has its own and none is the default
    // black. The largest, for slot 37, is 38, 75, 112 and still fits in bytes.
    const Color value(static_cast<unsigned char>(r.slot + 1), static_cast<unsigned char>(2 * r.slot + 1),
                      static_cast<unsigned char>(3 * r.slot + 1));
    // For a pair only one side is written. The value must then turn up in the slot of that side,
    // which would reveal a swap of foreground and background.
    const std::string xml =
        r.kind == 'C' ? std::string("<Color ID='") + r.id + "' Value='" + value.GetString() + "'/>"
                      : std::string("<ColorPair ID='") + r.id + (r.kind == 'F' ? "' Foreground='" : "' Background='") +
                            value.GetString() + "'/>";
    Theme single;
    ASSERT_TRUE(single.Load("<QMTheme><Compare>" + xml + "</Compare></QMTheme>"));
    EXPECT_EQ(single.compare.GetColorFromDataIndex(r.slot), value) << r.id;
  }
  // The 38 slots are 20 single colours plus two for each of the 9 pairs.
  ASSERT_EQ(Compare().GetDataCount(), 38u);
  // The last slot is 37. An index past it gives black and does not read beyond the table.
  EXPECT_EQ(Compare().GetColorFromDataIndex(38), Color());
  EXPECT_EQ(Compare().GetColors().size(), 20u);
  EXPECT_EQ(Compare().GetColorPairs().size(), 9u);

  Theme filled;
  std::string xml = "<QMTheme><Compare>";
  for (const Row& r : rows) {
    const Color v(static_cast<unsigned char>(r.slot + 1), static_cast<unsigned char>(2 * r.slot + 1),
                  static_cast<unsigned char>(3 * r.slot + 1));
    if (r.kind == 'C') xml += std::string("<Color ID='") + r.id + "' Value='" + v.GetString() + "'/>";
    // A pair is written once, at its foreground row, with both sides. Background rows add nothing
    // to the text but are still checked below.
    if (r.kind == 'F') {
      // This is the same formula for the following slot: 2 * (slot + 1) + 1 = 2 * slot + 3. It
      // holds because a pair's background always sits directly after its foreground.
      const Color b(static_cast<unsigned char>(r.slot + 2), static_cast<unsigned char>(2 * r.slot + 3),
                    static_cast<unsigned char>(3 * r.slot + 4));
      xml += std::string("<ColorPair ID='") + r.id + "' Foreground='" + v.GetString() + "' Background='" +
             b.GetString() + "'/>";
    }
  }
  ASSERT_TRUE(filled.Load(xml + "</Compare></QMTheme>"));
  // Copying a single colour resets its slot number to 0, so copying the whole set must still leave
  // every field with its own number. The loop checks that.
  const Compare copied(filled.compare);
  for (const Row& r : rows) {
    const Color expected(static_cast<unsigned char>(r.slot + 1), static_cast<unsigned char>(2 * r.slot + 1),
                         static_cast<unsigned char>(3 * r.slot + 1));
    EXPECT_EQ(filled.compare.GetColorFromDataIndex(r.slot), expected) << r.slot << " " << r.id;
    EXPECT_EQ(filled.compare.GetColorFromDataIndex(r.slot).dataIndex, r.slot) << r.id;
    EXPECT_EQ(copied.GetColorFromDataIndex(r.slot).dataIndex, r.slot) << r.id;
    EXPECT_EQ(&GetCompare(&filled), &filled.compare);
    // BW is a static switch that affects all themes. It is turned off again before any check, and
    // the reference taken meanwhile still leads to the black-and-white table.
    Compare::BW = true;
    const Compare& bw = GetCompare(&filled);
    Compare::BW = false;
    EXPECT_EQ(bw.GetColorFromDataIndex(r.slot), Color(r.bw[0], r.bw[1], r.bw[2])) << r.slot << " " << r.id;
    // Without a theme the black-and-white table is used even when the switch is off.
    EXPECT_EQ(GetCompare(nullptr).GetColorFromDataIndex(r.slot), Color(r.bw[0], r.bw[1], r.bw[2])) << r.id;
  }
  EXPECT_TRUE(!GetCompare(nullptr).textFont);
  // A copy holds values only: changing it leaves the source alone.
  Compare changed(filled.compare);
  changed.folderStcd = Color(200, 200, 200);
  // The source keeps the loaded value of slot 37: 37 + 1, 2 * 37 + 1 and 3 * 37 + 1.
  EXPECT_EQ(filled.compare.folderStcd, Color(38, 75, 112));
  // The look-up by slot has to reach the copy's own field. If it still led to the source, the old
  // colour would come back here.
  EXPECT_EQ(changed.GetColorFromDataIndex(37), Color(200, 200, 200));
}

}  // namespace
