// The CSS style builder's text: each group of declarations, the unit rule, the zero fill of
// margins and padding, the separators and trimming, and the two tables the builder carries.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "qmColorNames.h"
#include "qmStyleText.h"

namespace {

struct StyleCase {
  const char* what;
  std::function<void(qmStyleFields&)> set;
  std::wstring expected;
};

// Without a unit the index is -1, for which the suffix is empty: StyleLen(L"20") is written as 20,
// and StyleLen(L"20", 6) as 20em.
qmStyleLength StyleLen(const wchar_t* text, int unit = -1) { return qmStyleLength{text, unit}; }

// The expectation does not stop the test, so the rest of a table still runs after a failure, and
// the case's label tells which row it was.
void CheckStyleCase(const StyleCase& c) {
  qmStyleFields fields;
  c.set(fields);
  EXPECT_EQ(qmStyleText(fields), c.expected) << c.what;
}

}  // namespace

TEST(StyleText, BackgroundGroup) {
  const StyleCase cases[] = {
      {"nothing set", [](qmStyleFields&) {}, L""},
      {"colour", [](qmStyleFields& f) { f.backColor = L"red"; }, L"BACKGROUND: red;"},
      {"every part, in order",
       [](qmStyleFields& f) {
         f.backColor = L"red";
         f.backImage = L"a.png";
         // The tiling index picks from repeat-x, repeat-y, repeat and no-repeat, so 3 is the last
         // valid value; 4 is tried below and writes nothing.
         f.backTiling = 3;
         f.backScrolling = 1;
         f.backHorPosition = StyleLen(L"10", 1);
         f.backVerPosition = StyleLen(L"top");
       },
       L"BACKGROUND: red url(a.png) no-repeat fixed 10px top;"},
      {"the tiling entries",
       [](qmStyleFields& f) {
         // Zero is a real choice here, not the unset state: it writes repeat-x and scroll, while
         // untouched fields write nothing at all.
         f.backTiling = 0;
         f.backScrolling = 0;
       },
       L"BACKGROUND: repeat-x scroll;"},
      {"tiling 1", [](qmStyleFields& f) { f.backTiling = 1; }, L"BACKGROUND: repeat-y;"},
      {"tiling 2", [](qmStyleFields& f) { f.backTiling = 2; }, L"BACKGROUND: repeat;"},
      {"a tiling index past the list writes nothing", [](qmStyleFields& f) { f.backTiling = 4; }, L""},
      {"only the vertical position", [](qmStyleFields& f) { f.backVerPosition = StyleLen(L"20", 6); },
       L"BACKGROUND: 20em;"},
      {"horizontal keyword gets no unit", [](qmStyleFields& f) { f.backHorPosition = StyleLen(L"center", 1); },
       L"BACKGROUND: center;"},
      {"an image path with blanks and capitals passes as it stands",
       [](qmStyleFields& f) { f.backImage = L"My Pictures/Sky.PNG"; }, L"BACKGROUND: url(My Pictures/Sky.PNG);"},
      {"background and text colour: no space between the groups",
       [](qmStyleFields& f) {
         // The background group ends at its semicolon with no blank after it, unlike the
         // declarations inside the font group, which are set apart by one.
         f.backColor = L"red";
         f.textColor = L"blue";
       },
       L"BACKGROUND: red;COLOR: blue;"},
  };
  for (const StyleCase& c : cases) CheckStyleCase(c);
}

// The numbers of the four sides are added up, and empty sides are written as 0 only when the sum
// is not 0. With 5px on top the sum is 5, which gives 5px 0 0 0; with a lone 0 the sum is 0 and
// the other sides are left out.
TEST(StyleText, EdgesGroupAndZeroFill) {
  const StyleCase cases[] = {
      {"top with a unit fills the other sides", [](qmStyleFields& f) { f.margin[0] = StyleLen(L"5", 1); },
       L"MARGIN: 5px 0 0 0;"},
      {"a filled side gets its own unit",
       [](qmStyleFields& f) {
         f.margin[0] = StyleLen(L"5", 1);
         // This side has a unit but no text. The fill gives it a 0, and its own unit then makes
         // that 0pt, while the sides without a unit stay a bare 0.
         f.margin[2].unit = 2;
       },
       L"MARGIN: 5px 0 0pt 0;"},
      {"sum 0: nothing filled", [](qmStyleFields& f) { f.margin[0] = StyleLen(L"0"); }, L"MARGIN: 0;"},
      {"sides that cancel out: nothing filled",
       [](qmStyleFields& f) {
         // 5 and -5 add up to 0, so the two empty sides are left out although two sides hold
         // numbers.
         f.margin[0] = StyleLen(L"5");
         f.margin[1] = StyleLen(L"-5");
       },
       L"MARGIN: 5 -5;"},
      {"a keyword counts 0 and gets no unit", [](qmStyleFields& f) { f.margin[0] = StyleLen(L"auto", 1); },
       L"MARGIN: auto;"},
      {"margin then padding: two spaces after the margin",
       [](qmStyleFields& f) {
         f.margin[1] = StyleLen(L"2", 1);
         f.padding[3] = StyleLen(L"1", 6);
       },
       L"MARGIN: 0 2px 0 0;  PADDING: 0 0 0 1em;"},
      {"only padding: no leading space", [](qmStyleFields& f) { f.padding[0] = StyleLen(L"3", 1); },
       L"PADDING: 3px 0 0 0;"},
      {"margin then position",
       [](qmStyleFields& f) {
         // The two blanks after a margin come before whatever declaration follows, and are trimmed
         // when the margin is the last one.
         f.margin[0] = StyleLen(L"1", 1);
         f.positionMode = L"absolute";
       },
       L"MARGIN: 1px 0 0 0;  POSITION: absolute;"},
      {"position values",
       [](qmStyleFields& f) {
         f.positionMode = L"absolute";
         f.positionTop = StyleLen(L"10", 1);
         f.positionLeft = StyleLen(L"20");
       },
       L"POSITION: absolute; TOP: 10px; LEFT: 20;"},
      {"every position declaration, in order",
       [](qmStyleFields& f) {
         // The fields are assigned in exactly the reverse of the order expected in the text, so
         // the expected order is plainly the builder's own.
         f.pageBreakAfter = L"always";
         f.pageBreakInside = L"avoid";
         f.pageBreakBefore = L"left";
         f.positionWidth = StyleLen(L"4", 4);
         f.positionHeight = StyleLen(L"3", 3);
         f.positionLeft = StyleLen(L"2", 7);
         f.positionTop = StyleLen(L"1", 0);
         f.zIndex = L"9";
         f.positionMode = L"relative";
       },
       L"POSITION: relative; Z-INDEX: 9; TOP: 1%; LEFT: 2ex; HEIGHT: 3mm; WIDTH: 4cm; PAGE-BREAK-BEFORE: left; "
       L"PAGE-BREAK-INSIDE: avoid; PAGE-BREAK-AFTER: always;"},
      {"a z-index of one space counts as set", [](qmStyleFields& f) { f.zIndex = L" "; }, L"Z-INDEX:  ;"},
      {"a side of spaces only writes no margin", [](qmStyleFields& f) { f.margin[0] = StyleLen(L"  "); }, L""},
      {"sides beyond the int range do not overflow the sum",
       [](qmStyleFields& f) {
         // The three numbers add up to 4294967296, which is 0 when cut to 32 bits. A sum that
         // narrow would look like nothing to fill, and the 0 for the fourth side would be missing.
         f.margin[0] = StyleLen(L"2147483647");
         f.margin[1] = StyleLen(L"2147483647");
         f.margin[2] = StyleLen(L"2");
       },
       L"MARGIN: 2147483647 2147483647 2 0;"},
  };
  for (const StyleCase& c : cases) CheckStyleCase(c);
}

// The unit depends on the first character of the value: a digit gets the suffix, anything else
// does not. So 12 with unit 2 becomes 12pt and larger stays as it is, but 2em also starts with a
// digit and becomes 2empx.
TEST(StyleText, FontGroupAndUnitRule) {
  const StyleCase cases[] = {
      {"text colour only", [](qmStyleFields& f) { f.textColor = L"red"; }, L"COLOR: red;"},
      {"size and family", [](qmStyleFields& f) {
         f.fontSize = StyleLen(L"12", 2);
         f.fontFamily = L"Arial";
       },
       L"FONT: 12pt Arial;"},
      {"a keyword size gets no unit", [](qmStyleFields& f) { f.fontSize = StyleLen(L"larger", 1); }, L"FONT: larger;"},
      {"system font and weight", [](qmStyleFields& f) {
         f.systemFont = L"caption";
         f.fontWeight = L"bold";
       },
       L"FONT: caption bold;"},
      {"the shorthand's order", [](qmStyleFields& f) {
         f.fontFamily = L"serif";
         f.fontSize = StyleLen(L"9", 1);
         f.fontWeight = L"700";
         f.fontVariant = L"small-caps";
         f.fontStyle = L"italic";
         f.systemFont = L"menu";
       },
       L"FONT: menu italic small-caps 700 9px serif;"},
      {"a value carrying a unit gets the list's as well", [](qmStyleFields& f) { f.textIndent = StyleLen(L"2em", 1); },
       L"TEXT-INDENT: 2empx;"},
      {"no unit selected", [](qmStyleFields& f) { f.textIndent = StyleLen(L"2"); }, L"TEXT-INDENT: 2;"},
      {"a sign, a point or a space before the digits gets no unit", [](qmStyleFields& f) {
         // Both values have a unit selected, yet they start with a point and a minus sign, so
         // neither gets it.
         f.fontSize = StyleLen(L".5", 6);
         f.textIndent = StyleLen(L"-3", 1);
       },
       L"FONT: .5; TEXT-INDENT: -3;"},
      {"font names with blanks, commas and quotes pass unchanged",
       [](qmStyleFields& f) { f.fontFamily = L"'Times New Roman', Georgia, \"DejaVu Sans\""; },
       L"FONT: 'Times New Roman', Georgia, \"DejaVu Sans\";"},
      {"the text declarations, in order", [](qmStyleFields& f) {
         f.textColor = L"navy";
         f.capitalization = L"uppercase";
         f.decoration = L"underline";
         f.textAlign = L"center";
         f.textIndent = StyleLen(L"1", 6);
         f.fontStretch = L"wider";
       },
       L"FONT-STRETCH: wider; TEXT-INDENT: 1em; TEXT-ALIGN: center; TEXT-DECORATION: underline; "
       L"TEXT-TRANSFORM: uppercase; COLOR: navy;"},
      {"case is kept", [](qmStyleFields& f) { f.fontFamily = L"Courier"; }, L"FONT: Courier;"},
  };
  for (const StyleCase& c : cases) CheckStyleCase(c);
}

// The separators differ by place: none after the background, two blanks after the margin, one
// after the padding, and none between the position group and FONT.
TEST(StyleText, MixedExampleShowsTheGroupOrderAndSeparators) {
  qmStyleFields f;
  f.backColor = L"red";
  // All four sides are given, so the zero fill has nothing to add here.
  for (qmStyleLength& side : f.margin) side = StyleLen(L"1", 1);
  for (qmStyleLength& side : f.padding) side = StyleLen(L"2", 1);
  f.positionMode = L"relative";
  f.pageBreakAfter = L"always";
  f.fontStyle = L"italic";
  f.fontWeight = L"bold";
  f.fontSize = StyleLen(L"12", 2);
  f.fontFamily = L"serif";
  f.textAlign = L"center";
  f.textColor = L"navy";
  const std::wstring expected =
      L"BACKGROUND: red;MARGIN: 1px 1px 1px 1px;  PADDING: 2px 2px 2px 2px; POSITION: relative; PAGE-BREAK-AFTER: "
      L"always;FONT: italic bold 12pt serif; TEXT-ALIGN: center; COLOR: navy;";
  EXPECT_EQ(qmStyleText(f), expected);
  // The same fields give the same text again, and the fill changed none of them.
  EXPECT_EQ(qmStyleText(f), expected);
  // The margin is written as 5px 0 0 0, but the zeros must exist only in the text; the fields of
  // the caller keep their empty sides.
  qmStyleFields g;
  g.margin[0] = StyleLen(L"5", 1);
  qmStyleText(g);
  EXPECT_TRUE(g.margin[1].text.empty());
}

TEST(StyleText, UnitSuffixes) {
  // Indexes 0 to 7 have a suffix. 8 is the first one past the list, and it, the negative ones and
  // 1000 must give an empty text rather than read outside the list.
  const struct {
    int index;
    const wchar_t* suffix;
  } units[] = {{0, L"%"},  {1, L"px"}, {2, L"pt"}, {3, L"mm"}, {4, L"cm"}, {5, L"in"},
               {6, L"em"}, {7, L"ex"}, {8, L""},   {-1, L""},  {-2, L""},  {1000, L""}};
  for (const auto& u : units) EXPECT_EQ(qmStyleUnit(u.index), u.suffix) << u.index;
}

TEST(StyleText, TablesOfPrefixesAndColours) {
  int count = 0;
  // An empty entry ends the table, and this loop relies on it to stop.
  while (style_items[count][0] != L'\0') {
    const std::wstring prefix = style_items[count];
    // The start is counted back from the end, so each prefix must have at least two characters;
    // substr throws for a start beyond the text.
    EXPECT_EQ(prefix.substr(prefix.size() - 2), L": ") << count;
    ++count;
  }
  // With 37 entries the last index is 36, so a new prefix means changing this count and, if it
  // goes at the end, the check of the last entry too.
  EXPECT_EQ(count, 37);
  EXPECT_EQ(std::wstring(style_items[0]), L"BACKGROUND: ");
  EXPECT_EQ(std::wstring(style_items[36]), L"PAGE-BREAK-AFTER: ");
  // The builder's colours are the picker's first 140, in the same order.
  EXPECT_EQ(stylebuildercolors[0].name, L"AliceBlue");
  EXPECT_EQ(stylebuildercolors[kStyleBuilderColorCount - 1].name, L"YellowGreen");
  // knowncolors must hold at least kStyleBuilderColorCount entries, and inserting or moving a
  // colour among those in one table alone fails here.
  for (size_t i = 0; i < kStyleBuilderColorCount; ++i) {
    EXPECT_EQ(stylebuildercolors[i].name, knowncolors[i].name) << i;
    EXPECT_EQ(stylebuildercolors[i].colour, knowncolors[i].colour) << i;
  }
}
