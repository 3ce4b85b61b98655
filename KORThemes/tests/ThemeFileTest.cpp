// Theme documents: writing, reading back, the fall-backs of hand-made files and file decoding.
#include <gtest/gtest.h>

#include <cstdio>

#include "QmTest.h"
#include "Theme.h"
#include "ThemeFiles.h"
#include "ThemeLibrary.h"
#include "ThemeXml.h"

using namespace korThemes;

namespace {

// The fixture folder of this test program (defined by the build for each test target).
std::string Data(const std::string& name) { return std::string(QM_TEST_DATA_DIR) + "/" + name; }

// A theme in which every value differs from the defaults and from its neighbours.
Theme MakeRichTheme() {
  // Each section is filled by hand or through its map. A field left at its default would come back
  // equal even if it were never written, so a new theme field needs a value here for the round
  // trip to cover it.
  Theme t;
  int n = 1;
  auto next = [&n]() {
    ++n;
    // The counter rises before use, so the first colour has n = 2 and is (14, 26, 58). The
    // products wrap at 256, for example 37 * 7 = 259 becomes 3. The factors are odd, so each
    // component takes 256 different values before it repeats.
    return Color(static_cast<unsigned char>(n * 7), static_cast<unsigned char>(n * 13), static_cast<unsigned char>(n * 29));
  };
  for (auto& entry : t.windowLayout.GetColors()) entry.second->GetColor() = next();
  for (auto& entry : t.windowLayout.GetGradients()) entry.second->GetGradient() = Gradient(next(), next());
  // This pair is in neither the colour map nor the gradient map, so the loops above do not reach
  // it.
  t.windowLayout.matchedStringText = ColorBgFg(next(), next());
  t.windowLayout.dockableWindowFont.face = "DejaVu Sans \xC3\xA9";  // non-ASCII face
  t.windowLayout.dockableWindowFont.size = 11;
  t.windowLayout.dockableWindowFont.italic = true;
  // The editor section is listed field by field. A pair missing from this list would keep its
  // default and pass the round trip unnoticed.
  for (ColorBgFg* p : {&t.editor.plainText, &t.editor.selectedText, &t.editor.activeLine, &t.editor.activeColumn,
                       &t.editor.highlightAll, &t.editor.tags, &t.editor.autoTemplates, &t.editor.foldingControls,
                       &t.editor.braceHighlight, &t.editor.lineNumbersAndRuler, &t.editor.highlightedControlItem,
                       &t.editor.highlightedControlItemInactive})
    *p = ColorBgFg(next(), next());
  for (Color* c : {&t.editor.spacesTabsLineEnds, &t.editor.bookmarks, &t.editor.columnMarker,
                   &t.editor.readOnlyBackground, &t.editor.lciSaved, &t.editor.lciUnsaved})
    *c = next();
  // Reading an Editor section presets this flag to true, so only false can show that the written
  // value came back.
  t.editor.activeLineEnabled = false;
  Language* perl = t.languages.GetOrCreateLanguage(0, "Perl");
  // Slots 0 to 8, of which only 1 and 8 get a value. The others stay empty and must come back
  // empty, not as groups with default colours.
  perl->groups.resize(9);
  // The two groups differ in the automatic flag as well as in style, so both of its values go
  // through the file.
  perl->groups[1] = SyntaxColorGroup(ColorBgFgAuto(next(), next(), false), SyntaxColorGroup::Italic);
  perl->groups[8] = SyntaxColorGroup(ColorBgFgAuto(next(), next(), true), SyntaxColorGroup::Underline);
  t.languages.GetOrCreateLanguage(1, "C & \"C++\" <x>");  // needs escaping, no groups
  // Index -1 addresses the default language, which is kept apart from the numbered ones. Its name
  // is empty here, yet the document calls it "Default".
  Language* def = t.languages.GetOrCreateLanguage(-1, "");
  // The highest group index is 24, written as "Color Group 20", so this covers the end of the
  // range.
  def->groups.resize(25);
  def->groups[24] = SyntaxColorGroup(ColorBgFgAuto(next(), next(), false), SyntaxColorGroup::Bold);
  for (auto& entry : t.compare.GetColors()) *entry.first = next();
  for (auto& entry : t.compare.GetColorPairs()) *entry.first = ColorBgFg(next(), next());
  t.compare.textFont.face = "Monospace";
  t.compare.textFont.size = 10;
  t.compare.binaryFont.face = "Courier";
  // The largest size a theme may have; anything above 199 empties the font on reading.
  t.compare.binaryFont.size = 199;
  t.compare.binaryFont.bold = true;
  return t;
}

class ThemeModes : public ::testing::TestWithParam<Theme::MODE> {
 protected:
  // The mode is a static member shared by the whole process. It is set for each parameter and put
  // back afterwards, because other tests in this program compare themes in editor mode.
  void SetUp() override { Theme::mode = GetParam(); }
  void TearDown() override { Theme::mode = Theme::MODE_EDITOR; }
};

TEST_P(ThemeModes, DumpThenLoadGivesAnEqualTheme) {
  const Theme rich = MakeRichTheme();
  Theme loaded;
  // The text holds all four sections whatever the mode is, which the separate checks below depend
  // on.
  ASSERT_TRUE(loaded.Load(rich.Dump()));
  // Theme equality leaves out the sections that the current mode does not use, so it could be true
  // with one of them lost. That is why each section is compared on its own as well.
  EXPECT_TRUE(loaded == rich);
  EXPECT_TRUE(loaded.windowLayout == rich.windowLayout);
  EXPECT_TRUE(loaded.editor == rich.editor);
  EXPECT_TRUE(loaded.languages == rich.languages);
  EXPECT_TRUE(loaded.compare == rich.compare);
  // Writing the loaded theme again must give the same bytes, which also covers whatever the
  // comparison operators pass over.
  EXPECT_EQ(loaded.Dump(), rich.Dump());
}

INSTANTIATE_TEST_SUITE_P(AllModes, ThemeModes,
                         ::testing::Values(Theme::MODE_EDITOR, Theme::MODE_COMPARE, Theme::MODE_EDITOR_NO_SYNTAX));

TEST(ThemeDocument, ModesDecideWhichSectionsCompare) {
  // Each variant below is a copy of this theme with a single value changed in a single section, so
  // an unequal result points at that section.
  const Theme a = MakeRichTheme();
  Theme syntaxOnly = a;
  // Group 24 is present because the rich theme sets it to Bold; on an empty slot this access would
  // be undefined.
  syntaxOnly.languages.GetDefaultLanguage()->groups[24]->fontStyle = SyntaxColorGroup::Normal;
  Theme compareOnly = a;
  compareOnly.compare.folderStcd = Color(1, 1, 1);
  Theme editorOnly = a;
  editorOnly.editor.bookmarks = Color(1, 1, 1);
  Theme windowOnly = a;
  windowOnly.windowLayout.focusRectangle.GetColor() = Color(1, 1, 1);

  struct Case {
    Theme::MODE mode;
    bool syntaxEqual, compareEqual, editorEqual;
  };
  // False means that the mode takes the changed section into account. Editor mode looks at syntax
  // and editor, compare mode at compare alone, and the mode without syntax at the editor alone. An
  // unknown mode compares none of the three.
  const Case cases[] = {{Theme::MODE_EDITOR, false, true, false},
                        {Theme::MODE_COMPARE, true, false, true},
                        {Theme::MODE_EDITOR_NO_SYNTAX, true, true, false},
                        // 3: no mode of ours, the largest value the type can hold.
                        {static_cast<Theme::MODE>(3), true, true, true}};
  for (const auto& c : cases) {
    Theme::mode = c.mode;
    EXPECT_EQ(syntaxOnly == a, c.syntaxEqual) << c.mode;
    EXPECT_EQ(compareOnly == a, c.compareEqual) << c.mode;
    EXPECT_EQ(editorOnly == a, c.editorEqual) << c.mode;
    // The window section counts in each mode, even in the unknown one.
    EXPECT_FALSE(windowOnly == a) << c.mode;
  }
  // A plain TEST has no TearDown, so the shared mode is restored by hand. The loop uses EXPECT and
  // not ASSERT, so a failed check cannot jump over this line.
  Theme::mode = Theme::MODE_EDITOR;
}

TEST(ThemeDocument, DumpIsValidAndCanonicalForXmllint) {
  if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed";
  const std::string dir = qmtest::MakeTempDir("dump");
  const std::string path = dir + "/rich.qm-theme";
  const std::string text = MakeRichTheme().Dump();
  qmtest::WriteFile(path, text);
  // With --noout the tool only parses; exit code 0 means that the document is well formed.
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", path}).exitCode, 0);
  auto formatted = qmtest::Run({"xmllint", "--format", path});
  EXPECT_EQ(formatted.exitCode, 0);
  // The writer's layout has to match xmllint's own formatting byte for byte, including the
  // indentation and the closing line break.
  EXPECT_EQ(formatted.out, text);
  // Written order: declaration, root, the four sections once each, font before colours,
  // "ID_FILETABS_BACKGROUND" before "ID_FILETAB_BACKGROUND".
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QMTheme>\n  <Window>\n    <Font Category=\"Dockable Windows\"", 0), 0u);
  EXPECT_LT(text.find("<Window>"), text.find("<Editor>"));
  EXPECT_LT(text.find("<Editor>"), text.find("<Languages>"));
  EXPECT_LT(text.find("<Languages>"), text.find("<Compare>"));
  // This is plain byte order: 'S' (0x53) sorts before '_' (0x5F).
  EXPECT_LT(text.find("\"ID_FILETABS_BACKGROUND\""), text.find("\"ID_FILETAB_BACKGROUND\""));
  // A language without groups becomes a single self-closing element, and the four special
  // characters in its name are escaped.
  EXPECT_NE(text.find("<Language Name=\"C &amp; &quot;C++&quot; &lt;x&gt;\"/>"), std::string::npos);
  EXPECT_LT(text.find("Name=\"Perl\""), text.find("Name=\"Default\"")) << "the default language comes last";
  // Group index 24 maps to number 24 - 4 = 20, because five named categories take the indexes 0 to
  // 4.
  EXPECT_NE(text.find("<FontStyle Category=\"Color Group 20\">Bold</FontStyle>"), std::string::npos);
  // Bold is written because it is set; the italic flag is not, and no attribute appears for it.
  EXPECT_NE(text.find("<Font Category=\"Binary Compare Font\" Face=\"Courier\" Bold=\"true\" Size=\"199\"/>"),
            std::string::npos);
}

TEST(ThemeDocument, EmptyFontsAreNotWritten) {
  const std::string text = Theme().Dump();
  // The pattern would match a FontStyle element too, but a default theme has no languages and so
  // no styles.
  EXPECT_EQ(text.find("<Font"), std::string::npos);
  // A default theme still writes every entry.
  size_t colours = 0;
  for (size_t p = text.find("<Color ID="); p != std::string::npos; p = text.find("<Color ID=", p + 1)) ++colours;
  // The window section has 58 colours and the compare section supplies the other 20. Editor
  // colours carry a Category attribute in place of an ID, so the search does not count them.
  EXPECT_EQ(colours, 58u + 20u);
}

TEST(ThemeDocument, MinimalHandMadeFileLoadsToTheFallBacks) {
  Theme t;
  ASSERT_TRUE(t.Load(LoadDefFromFile(Data("minimal.qm-theme"))));
  const WindowLayout& w = t.windowLayout;
  const Color white(255, 255, 255), black(0, 0, 0);
  // Window: an empty section gives every fall-back.
  struct Expect {
    // A reference to the entry inside t, so the table reads the loaded values and can also name
    // the entry when a check fails.
    const ControlIdColor& entry;
    Color value;
  };
  // The divider value can be derived: 160 is the middle of the fall-back gradient from 128 to 192,
  // (128 + 192) / 2.
  const Expect window[] = {
      {w.fileTabControlButtons, black},         {w.toolbarCustomizeButtonIcon, black},
      {w.fileTabControlButtonsBackgroundHighlight, Color(48, 48, 48)},
      {w.fileTabButton, white},                 {w.fileTabButtonBackgroundHighlight, white},
      {w.fileTabButtonBackgroundMouseDown, white}, {w.dockableWindowHiddenTextAndBorder, white},
      {w.splitterDivider, Color(160, 160, 160)}, {w.scrollBarKnob, Color(144, 144, 144)},
      {w.scrollBarKnobHighlighted, Color(192, 192, 192)}, {w.toolbarTextDisabled, Color(127, 127, 127)},
      {w.toolbarButtonBackgroundToggle, white}, {w.toolbarButtonBorderToggle, white},
      {w.focusRectangle, white},                {w.applicationBackground, white},
  };
  for (const auto& e : window) EXPECT_EQ(e.entry.GetColor(), e.value) << e.entry.xmlId_;
  EXPECT_EQ(w.dockableWindowHiddenBackground.GetGradient(), Gradient(Color(128, 128, 128), Color(192, 192, 192)));
  // The constructor takes the background first, so this is black text on yellow.
  EXPECT_EQ(w.matchedStringText, ColorBgFg(Color(255, 255, 0), black));
  // Editor: a colour without "#" is black, #12345678 keeps its low three bytes, a pair
  // category used on a colour (and the reverse) is ignored, "True" is not "true".
  EXPECT_EQ(t.editor.plainText, ColorBgFg(Color(0x34, 0x56, 0x78), black));
  EXPECT_EQ(t.editor.bookmarks, Color(0, 0x0A, 0xBC));
  EXPECT_FALSE(t.editor.activeLineEnabled);
  // These two pairs hold the values that the reader sets before it goes through the section, so
  // they show what remains when the file says nothing valid about them.
  EXPECT_EQ(t.editor.highlightedControlItem, ColorBgFg(Color(9, 80, 208), white));
  EXPECT_EQ(t.editor.highlightedControlItemInactive, ColorBgFg(Color(176, 176, 176), black));
  // Compare: ids used with the wrong element are ignored, a missing colour is black, a size
  // over 199 empties the font, a font without category is the text font.
  EXPECT_EQ(t.compare.textMatchPair, ColorBgFg(black, black));
  EXPECT_EQ(t.compare.textActiveLine, black);
  EXPECT_EQ(t.compare.folderStcd, Color(10, 11, 12));
  EXPECT_EQ(t.compare.folderMatchPair, ColorBgFg(Color(16, 32, 48), black));
  // The font's operator! reports an empty font.
  EXPECT_TRUE(!t.compare.binaryFont);
  EXPECT_EQ(t.compare.textFont.face, "Menlo");
  EXPECT_EQ(t.compare.textFont.size, 11);
  EXPECT_FALSE(t.compare.textFont.bold);
  EXPECT_TRUE(t.compare.textFont.italic);
  EXPECT_EQ(t.languages.size(), 0u);
  // A theme without a default language returns null here, so callers have to check before they use
  // it.
  EXPECT_EQ(t.languages.GetDefaultLanguage(), nullptr);
}

TEST(ThemeDocument, WindowSectionReading) {
  // Each case is a fragment of a Window section together with the one entry to look at afterwards.
  // Often that is not the entry named in the fragment, because many entries derive their value
  // from another one.
  struct Case {
    const char* body;
    const char* id;  // colour entry to check, or gradient when `gradient`
    bool gradient;
    Gradient expected;  // a colour entry compares with expected.start
  };
  // The ends of the gradient used when a file gives none; the second case shows that a missing
  // Start alone also takes the first grey.
  const Color grey1(128, 128, 128), grey2(192, 192, 192);
  // Two rows brighten the highlight by a fifth: #C8A050 is (200, 160, 80) and gives (240, 192,
  // 96), while #64C8FA is (100, 200, 250) and gives (120, 240, 255), as 300 is capped at 255. The
  // divider is the middle of its gradient, (10 + 13) / 2, cut down to 11. A Color element on a
  // gradient entry sets both ends, but a Gradient element on a colour entry is ignored. A knob
  // without a Value stays white and does not take the fall-back 144, since the element itself
  // counts as read.
  const Case cases[] = {
      {"<Color ID='ID_TOOLBAR_GRADIENT' Value='#102030'/>", "ID_TOOLBAR_GRADIENT", true,
       Gradient(Color(16, 32, 48), Color(16, 32, 48))},
      {"<Gradient ID='ID_MENU_BAR_BACKGROUND_GRADIENT' Finish='#405060'/>", "ID_MENU_BAR_BACKGROUND_GRADIENT", true,
       Gradient(grey1, Color(64, 80, 96))},
      {"<Gradient ID='ID_BUTTON_TEXT' Start='#010101' Finish='#020202'/>", "ID_BUTTON_TEXT", false,
       Gradient(Color(255, 255, 255), Color())},
      {"<Color ID='ID_MENU_ITEM_BORDER_HIGHLIGHT' Value='#C8A050'/>", "ID_MENU_ITEM_BORDER_TOGGLE", false,
       Gradient(Color(240, 192, 96), Color())},
      {"<Color ID='ID_MENU_ITEM_BACKGROUND_HIGHLIGHT' Value='#64C8FA'/>", "ID_MENU_ITEM_CHECKED_BACKGROUND_TOGGLE", false,
       Gradient(Color(120, 240, 255), Color())},
      {"<Color ID='ID_FILETAB_BUTTON_BACKGROUND_HIGHLIGHT' Value='#010203'/>",
       "ID_FILETAB_CONTROLBUTTONS_BACKGROUND_HIGHLIGHT", false, Gradient(Color(48, 48, 48), Color())},
      {"<Color ID='ID_FILETAB_CONTROLBUTTONS_BACKGROUND_HIGHLIGHT' Value='#010203'/>"
       "<Color ID='ID_DOCKABLE_WINDOW_CAPTION_BUTTON_HIGHLIGHT' Value='#0A0B0C'/>",
       "ID_FILETAB_BUTTON_BACKGROUND_HIGHLIGHT", false, Gradient(Color(10, 11, 12), Color())},
      {"<Color ID='ID_FILETAB_CONTROLBUTTONS_BACKGROUND_HIGHLIGHT' Value='#010203'/>",
       "ID_FILETAB_CONTROLBUTTONS_BACKGROUND_HIGHLIGHT", false, Gradient(Color(1, 2, 3), Color())},
      {"<Gradient ID='ID_APPLICATION_PANE_DIVIDER' Start='#0A0A0A' Finish='#0D0D0D'/>", "ID_SPLITTER_DIVIDER", false,
       Gradient(Color(11, 11, 11), Color())},
      {"<Color ID='ID_SCROLLBAR_KNOB'/>", "ID_SCROLLBAR_KNOB", false, Gradient(Color(255, 255, 255), Color())},
      {"<Color ID='ID_NOT_AN_ENTRY' Value='#000000'/><Color Value='#000000'/>", "ID_APPLICATION_BACKGROUND", false,
       Gradient(Color(255, 255, 255), Color())},
      {"<Color ID='ID_TOOLBAR_GRADIENT' Value='#102030'/><Color ID='ID_TOOLBAR_GRADIENT' Value='#0A0B0C'/>",
       "ID_DOCKABLE_WINDOW_HIDDEN_BACKGROUND", true, Gradient(Color(10, 11, 12), Color(10, 11, 12))},
  };
  for (const auto& c : cases) {
    // A fresh theme for each case, so that no value or read flag is left over from the one before.
    Theme t;
    ASSERT_TRUE(t.Load(std::string("<QMTheme><Window>") + c.body + "</Window></QMTheme>")) << c.body;
    if (c.gradient) {
      // The lookup result is used without a null check, so the ids in the table must name real
      // entries of the right kind.
      EXPECT_EQ(t.windowLayout.FindGradient(c.id)->GetGradient(), c.expected) << c.body;
    } else {
      EXPECT_EQ(t.windowLayout.FindColor(c.id)->GetColor(), c.expected.start) << c.body;
    }
  }
  // "Matched String Text" followed by a space is another category.
  Theme m;
  ASSERT_TRUE(m.Load("<QMTheme><Window><ColorPair Category='Matched String Text ' Foreground='#010101' "
                     "Background='#020202'/></Window></QMTheme>"));
  // Category names are compared exactly, so the pair keeps its preset of black on yellow.
  EXPECT_EQ(m.windowLayout.matchedStringText, ColorBgFg(Color(255, 255, 0), Color()));
  // Without a Window element nothing is preset and no fall-back applies.
  Theme none;
  ASSERT_TRUE(none.Load("<QMTheme/>"));
  EXPECT_EQ(none.windowLayout.matchedStringText, ColorBgFg());
  // The plain default is white; with an empty Window element the same entry would be (144, 144,
  // 144).
  EXPECT_EQ(none.windowLayout.scrollBarKnob.GetColor(), Color(255, 255, 255));
}

TEST(ThemeDocument, CopiedLayoutIsEqualWithoutReadFlags) {
  Theme t;
  ASSERT_TRUE(t.Load("<QMTheme><Window><Color ID='ID_SCROLLBAR_KNOB' Value='#010203'/></Window></QMTheme>"));
  // The flag records that the file supplied this entry, which is how the fall-backs know what to
  // leave alone.
  EXPECT_TRUE(t.windowLayout.scrollBarKnob.loaded);
  WindowLayout copy(t.windowLayout);
  EXPECT_TRUE(copy == t.windowLayout);
  // The flag describes one reading of a file, not the colour. It is not copied, and the equality
  // above does not look at it.
  EXPECT_FALSE(copy.scrollBarKnob.loaded);
  EXPECT_EQ(copy.FindColor("ID_SCROLLBAR_KNOB"), &copy.scrollBarKnob) << "a copy's map points into the copy";
  // Two names for one entry. In a copy both must refer to the copy's own entry; if the alias still
  // pointed into the source layout, the addresses would differ.
  EXPECT_EQ(&copy.menuItemBackgroundHighlight, &copy.toolbarButtonBackgroundHighlight);
  EXPECT_EQ(t.windowLayout.GetColors().size(), 58u);
  EXPECT_EQ(t.windowLayout.GetGradients().size(), 16u);
}

TEST(ThemeDocument, EditorSectionReading) {
  Theme t;
  // The section mixes repeated categories, categories on the wrong kind of element and an
  // upper-case boolean. The active line gets both a Color and a Boolean element, and only the
  // second has a field to go to.
  ASSERT_TRUE(t.Load("<QMTheme><Editor>"
                     "<ColorPair Category='Highlighted Control Item' Foreground='#000000' Background='#000000'/>"
                     "<ColorPair Category='Selected Text' Foreground='#010101' Background='#020202'/>"
                     "<ColorPair Category='Selected Text' Foreground='#030303' Background='#040404'/>"
                     "<Color Category='LCI Unsaved' Value='#050505'/>"
                     "<Color Category='Active Line' Value='#060606'/>"
                     "<Boolean Category='Active Line' Value='FALSE'/>"
                     "<Boolean Category='Bookmarks' Value='true'/>"
                     "</Editor></QMTheme>"));
  EXPECT_EQ(t.editor.highlightedControlItem, ColorBgFg()) << "the file's values replace the presets";
  // The constructor takes the background first, hence 4 before 3.
  EXPECT_EQ(t.editor.selectedText, ColorBgFg(Color(4, 4, 4), Color(3, 3, 3))) << "the last element wins";
  EXPECT_EQ(t.editor.lciUnsaved, Color(5, 5, 5));
  EXPECT_EQ(t.editor.activeLine, ColorBgFg()) << "a Color element does not reach the pair";
  // The preset is true, so FALSE in capitals did have an effect: it is not the exact word "true"
  // and reads as false.
  EXPECT_FALSE(t.editor.activeLineEnabled);
  Theme empty;
  ASSERT_TRUE(empty.Load("<QMTheme><Editor/></QMTheme>"));
  // An empty Editor element is enough to bring in the presets, while a document without one leaves
  // the plain defaults, as the last check shows.
  EXPECT_TRUE(empty.editor.activeLineEnabled);
  EXPECT_EQ(empty.editor.highlightedControlItem, ColorBgFg(Color(9, 80, 208), Color(255, 255, 255)));
  Theme noEditor;
  ASSERT_TRUE(noEditor.Load("<QMTheme/>"));
  EXPECT_EQ(noEditor.editor.highlightedControlItem, ColorBgFg());
}

TEST(ThemeDocument, LanguagesSectionReading) {
  Theme t;
  ASSERT_TRUE(t.Load("<QMTheme><Languages>"
                     "<Language Name='A'><FontStyle Category='Color Group 3'>Bold</FontStyle></Language>"
                     "<Language Name='Default'><FontStyle Category='Comments'>Italic</FontStyle></Language>"
                     "<Language Name='B'>"
                     "  <ColorPair Category='Strings' Foreground='#010101' Background='#020202' Auto='false'/>"
                     "  <FontStyle Category='Strings'>Bold Italic</FontStyle>"
                     "  <FontStyle Category='Numbers'>Abnormal</FontStyle>"
                     "  <FontStyle Category='Text'>Heavy</FontStyle>"
                     "  <FontStyle Category='Comments'/>"
                     "  <ColorPair Category='Keywords' Foreground='#030303'/>"
                     "  <ColorPair Category='Color Group 21' Foreground='#040404'/>"
                     "</Language>"
                     "<Other/>"
                     "<Language Name='Default'><FontStyle Category='Numbers'>Underline</FontStyle></Language>"
                     "</Languages></QMTheme>"));
  // The default language takes no index. It stands between A and B in the text, yet B is still
  // number 1.
  ASSERT_EQ(t.languages.size(), 2u);
  const Language& a = t.languages.at(0);
  EXPECT_EQ(a.name, "A");
  // "Color Group 3" has index 4 + 3 = 7, so the list grows to eight slots and the seven before it
  // stay empty.
  ASSERT_EQ(a.groups.size(), 8u);
  for (size_t i = 0; i < 7; ++i) EXPECT_FALSE(a.groups[i].has_value()) << i;
  // A style without a colour pair still creates the group, with default colours.
  EXPECT_EQ(*a.groups[7], SyntaxColorGroup(ColorBgFgAuto(), SyntaxColorGroup::Bold));
  const Language& b = t.languages.at(1);
  // Numbers, index 4, is the highest category used, because "Keywords" is unknown and adds
  // nothing.
  ASSERT_EQ(b.groups.size(), 5u);
  // A group holds one style. The words are looked for inside the text, and for "Bold Italic" the
  // result is Bold.
  EXPECT_EQ(*b.groups[3], SyntaxColorGroup(ColorBgFgAuto(Color(2, 2, 2), Color(1, 1, 1), false), SyntaxColorGroup::Bold));
  EXPECT_EQ(*b.groups[4], SyntaxColorGroup(ColorBgFgAuto(), SyntaxColorGroup::Normal)) << "Abnormal reads as Normal";
  EXPECT_EQ(*b.groups[0], SyntaxColorGroup(ColorBgFgAuto(Color(), Color(4, 4, 4), true), SyntaxColorGroup::Normal))
      << "Color Group 21 lands on Text; a style word that is none of the four is ignored";
  EXPECT_FALSE(b.groups[1].has_value()) << "a FontStyle without text sets nothing";
  // The pointer is null when there is no default language, so the test must stop here before the
  // lines below follow it.
  ASSERT_NE(t.languages.GetDefaultLanguage(), nullptr);
  ASSERT_EQ(t.languages.GetDefaultLanguage()->groups.size(), 5u) << "the second Default wins";
  EXPECT_EQ(t.languages.GetDefaultLanguage()->groups[4]->fontStyle, SyntaxColorGroup::Underline);
}

TEST(ThemeDocument, GroupIndexOfCategories) {
  // Numbers 1 to 20 map to 5 to 24. After the prefix and its space the number is read leniently:
  // "07" gives 4 + 7 = 11 and a second space does no harm. Zero, 21 or a word that is no number
  // ends at index 0, the Text group. A name without the prefix and its space must match exactly,
  // including case, or the result is -1.
  const std::pair<const char*, int> cases[] = {
      {"Text", 0},          {"Comments", 1},        {"Alternate Block Comments", 2}, {"Strings", 3},
      {"Numbers", 4},       {"Color Group 1", 5},   {"Color Group 20", 24},          {"Color Group 21", 0},
      {"Color Group 0", 0}, {"Color Group 07", 11}, {"Color Group x", 0},            {"Color Group  3", 7},
      {"text", -1},         {"Keywords", -1},       {"Color Group", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Language::GetSyntaxColorGroupIndex(c.first), c.second) << c.first;
  // Writing and reading must agree on each of the 25 names, otherwise a saved group would come
  // back in another slot.
  for (size_t i = 0; i < 25; ++i) EXPECT_EQ(Language::GetSyntaxColorGroupIndex(Language::GetCategoryText(i)), int(i));
}

TEST(ThemeDocument, RejectedTextsLeaveTheThemeUnchanged) {
  const Theme original = MakeRichTheme();
  // In turn: no text, no XML, a wrong root element, a document cut off in the middle, and a
  // declaration without any root.
  const char* texts[] = {"", "not xml", "<Theme><Window/></Theme>", "<QMTheme><Window>", "<?xml version='1.0'?>"};
  for (const char* text : texts) {
    Theme t = original;
    std::vector<std::string> errors;
    EXPECT_FALSE(t.Load(text, &errors)) << text;
    EXPECT_FALSE(errors.empty()) << text;
    // The written text covers all four sections, whereas theme equality would leave out compare in
    // the current mode.
    EXPECT_EQ(t.Dump(), original.Dump()) << text;
  }
}

TEST(ThemeDocument, CurlyQuotesReadAsStraightOnes) {
  Theme t;
  // The bytes E2 80 9C and E2 80 9D are the opening and closing curly quotes in UTF-8. XML does
  // not accept them around attribute values, so they have to be replaced before parsing. A hex
  // escape takes in any hex digit that follows; here the next characters are none.
  ASSERT_TRUE(t.Load("<QMTheme><Window><Color ID=\xE2\x80\x9CID_SCROLLBAR_KNOB\xE2\x80\x9D "
                     "Value=\xE2\x80\x9C#010203\xE2\x80\x9D/></Window></QMTheme>"));
  EXPECT_EQ(t.windowLayout.scrollBarKnob.GetColor(), Color(1, 2, 3));
}

TEST(ThemeDocument, ParserStaysInsideTheText) {
  // An external entity is never fetched and parser messages do not reach standard error.
  const std::string dir = qmtest::MakeTempDir("entity");
  qmtest::WriteFile(dir + "/secret.txt", "Courier");
  const std::string text = "<?xml version='1.0'?><!DOCTYPE QMTheme [<!ENTITY e SYSTEM 'file://" + dir +
                           "/secret.txt'>]><QMTheme><Languages><Language Name='Default'>"
                           "<FontStyle Category='Text'>&e;Bold</FontStyle></Language></Languages></QMTheme>";
  // Capturing starts before the first Load and ends after the second, so it covers both the good
  // and the broken document.
  testing::internal::CaptureStderr();
  Theme t;
  const bool ok = t.Load(text);
  Theme bad;
  std::vector<std::string> errors;
  // The end tag does not match the open Window element. The parser's complaint must arrive in the
  // vector and not on standard error.
  EXPECT_FALSE(bad.Load("<QMTheme><Window></QMTheme>", &errors));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok);
  EXPECT_EQ(err, "");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("line 1"), std::string::npos) << errors[0];
  const std::string dumped = t.Dump();
  EXPECT_EQ(dumped.find("Courier"), std::string::npos);
}

TEST(ThemeFileReading, EncodingsAndLineBreaks) {
  const std::string dir = qmtest::MakeTempDir("enc");
  const std::string source = Data("attribute-lines.qm-theme");
  Theme expected;
  // The source is read as raw bytes here, past the decoder, so the variants below are measured
  // against a result that the decoder had no part in.
  ASSERT_TRUE(expected.Load(qmtest::ReadFile(source)));
  // These fixed values make sure that the fixture was really understood. Without them, two themes
  // that both read nothing would compare equal.
  EXPECT_EQ(expected.windowLayout.toolbarGradient.GetGradient(), Gradient(Color(16, 32, 48), Color(16, 32, 48)));
  EXPECT_EQ(expected.windowLayout.menuBarBackgroundGradient.GetGradient(),
            Gradient(Color(128, 128, 128), Color(64, 80, 96)));
  EXPECT_EQ(expected.windowLayout.scrollBarKnob.GetColor(), Color(160, 160, 160));
  EXPECT_EQ(expected.GetFontStyle(0, 1), SyntaxColorGroup::Italic);

  struct Variant {
    const char* name;
    std::string script;  // shell commands writing $OUT from $IN
  };
  // The octal bytes are byte order marks: 376 377 is FE FF for big-endian UTF-16, and 357 273 277
  // is EF BB BF for UTF-8. The last script adds a carriage return to the end of each line.
  const Variant variants[] = {
      {"plain", "cp \"$IN\" \"$OUT\""},
      {"utf16-bom", "iconv -f UTF-8 -t UTF-16 \"$IN\" > \"$OUT\""},
      {"utf16be-bom", "{ printf '\\376\\377'; iconv -f UTF-8 -t UTF-16BE \"$IN\"; } > \"$OUT\""},
      {"utf32-bom", "iconv -f UTF-8 -t UTF-32 \"$IN\" > \"$OUT\""},
      {"utf8-bom", "{ printf '\\357\\273\\277'; cat \"$IN\"; } > \"$OUT\""},
      {"crlf", "sed 's/$/\\r/' \"$IN\" > \"$OUT\""},
  };
  for (const auto& v : variants) {
    const std::string out = dir + "/" + v.name + ".qm-theme";
    // Both paths are put in single quotes for the shell, so neither may contain a single quote.
    auto r = qmtest::Shell("IN='" + source + "' OUT='" + out + "'; " + v.script);
    ASSERT_EQ(r.exitCode, 0) << v.name << r.err;
    const std::string text = LoadDefFromFile(out);
    EXPECT_NE(text.find('\n'), std::string::npos) << v.name << ": line breaks are kept";
    Theme t;
    ASSERT_TRUE(t.Load(text)) << v.name;
    EXPECT_TRUE(t == expected) << v.name;
  }
  // A file that cannot be read gives an empty text, not an error, and Load then rejects that text
  // as shown above.
  EXPECT_EQ(LoadDefFromFile(dir + "/missing.qm-theme"), "");
  EXPECT_EQ(LoadDefFromFile(""), "");
}

TEST(ThemeFileReading, Latin1FallbackAndValidUtf8) {
  // A lone E9 is not valid UTF-8, so the bytes are taken as Latin-1 and E9 becomes C3 A9. The next
  // line has the valid form, which must pass through without a second conversion.
  EXPECT_EQ(DecodeThemeFileBytes("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(DecodeThemeFileBytes("Caf\xC3\xA9"), "Caf\xC3\xA9");
  // When one sequence is invalid, each byte is converted by itself: ED becomes C3 AD, A0 becomes
  // C2 A0 and 80 becomes C2 80.
  EXPECT_EQ(DecodeThemeFileBytes("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80") << "an encoded surrogate is not UTF-8";
  EXPECT_EQ(DecodeThemeFileBytes("\xC0\xAF"), "\xC3\x80\xC2\xAF") << "an overlong form is not UTF-8";
  // The literal is split because 'A' is a hex digit and would otherwise join the escape before it.
  // The length is given because the text contains a zero byte. After the mark FF FE, the bytes 41
  // 00 are one little-endian UTF-16 letter.
  EXPECT_EQ(DecodeThemeFileBytes(std::string("\xFF\xFE" "A\0", 4)), "A");
  Theme t;
  // The declaration still says ISO-8859-1 although the decoder has already produced UTF-8. A
  // parser that obeyed it would convert twice and turn C3 A9 into C3 83 C2 A9.
  ASSERT_TRUE(t.Load(DecodeThemeFileBytes("<?xml version='1.0' encoding='ISO-8859-1'?><QMTheme><Compare>"
                                          "<Font Face='Caf\xE9' Size='9'/></Compare></QMTheme>")));
  EXPECT_EQ(t.compare.textFont.face, "Caf\xC3\xA9");
}

}  // namespace
