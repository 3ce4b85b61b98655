// The colour picker's colour model: the named and web-safe colours, the text readings, the name
// lookup, the output notations and the stored text of the custom colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmColorNames.h"

namespace {

// Walks to the entry with an empty name that ends the table. The table carries no length, so
// without that end mark this loop and the one in TableIndex would run past its last entry.
int TableCount() {
  int n = 0;
  while (!knowncolors[n].name.empty()) ++n;
  return n;
}

// Keeps the order of the entries, so a position in the result is also a position in the list it
// came from. The colour lookup depends on this, because it answers with such a position.
std::vector<std::wstring> Names(const std::vector<tagCKnownColors>& entries) {
  std::vector<std::wstring> names;
  for (const tagCKnownColors& e : entries) names.push_back(e.name);
  return names;
}

// Compares names exactly, case included, and gives -1 for a name that is not in the table.
int TableIndex(const std::wstring& name) {
  for (int i = 0; knowncolors[i].name.size(); ++i)
    if (knowncolors[i].name == name) return i;
  return -1;
}

// Adds the records in the order given, so the first custom colour lands at position 140 of the
// full list, right after the 140 named ones.
knownColorArray Customs(std::initializer_list<tagCKnownColors> records) {
  knownColorArray customs;
  for (const tagCKnownColors& r : records) customs.Add(r);
  return customs;
}

}  // namespace

TEST(ColorNamesTable, HoldsTheNamedColoursInOrderWithTheirValuesAndMarks) {
  // Fatal on a mismatch, because the loops below index the table up to 139 without looking for its
  // end.
  ASSERT_EQ(TableCount(), 140);
  EXPECT_EQ(knowncolors[140].colour, 0u);
  // Strictly ascending order also rules out a name that occurs twice. It puts Aqua before Cyan and
  // Fuchsia before Magenta, which decides the name found for the colours they share.
  for (int i = 1; i < 140; ++i) EXPECT_LT(knowncolors[i - 1].name, knowncolors[i].name) << i;
  // The top byte of a table value holds the web mark and the low three bytes hold the colour. Aqua
  // and Cyan have equal components, but only Aqua carries the mark; the same goes for Fuchsia and
  // Magenta.
  const struct {
    const wchar_t* name;
    unsigned r, g, b;
    bool web;
  } rows[] = {{L"AliceBlue", 240, 248, 255, false},   {L"Aqua", 0, 255, 255, true},
              {L"Cyan", 0, 255, 255, false},          {L"DarkSeaGreen", 143, 188, 139, false},
              {L"Fuchsia", 255, 0, 255, true},        {L"Magenta", 255, 0, 255, false},
              {L"Gray", 128, 128, 128, true},         {L"Green", 0, 128, 0, true},
              {L"Maroon", 128, 0, 0, true},           {L"Purple", 128, 0, 128, true},
              {L"LightGoldenrodYellow", 250, 250, 210, false},
              {L"YellowGreen", 154, 205, 50, false}};
  for (const auto& row : rows) {
    const int i = TableIndex(row.name);
    ASSERT_GE(i, 0);
    const uint32_t c = knowncolors[i].colour;
    EXPECT_EQ(qmColorRed(c), row.r);
    EXPECT_EQ(qmColorGreen(c), row.g);
    EXPECT_EQ(qmColorBlue(c), row.b);
    EXPECT_EQ(c >> 24, row.web ? 1u : 0u);
  }
  for (const wchar_t* absent : {L"RebeccaPurple", L"DarkGrey", L"Grey", L"SlateGrey"}) EXPECT_EQ(TableIndex(absent), -1);
  int marked = 0;
  for (int i = 0; i < 140; ++i) marked += knowncolors[i].colour >> 24 == 1;
  EXPECT_EQ(marked, 16);
}

TEST(ColorNamesTable, WebSafeColoursByIndex) {
  // Each component has six levels in steps of 0x33, and the index is 36 * red + 6 * green + blue
  // counted in levels. For 33,66,99 that is 36 + 12 + 3 = 51. The name gives red first, while the
  // packed value has red in its lowest byte, hence 0x996633.
  const struct {
    int index;
    const wchar_t* name;
    uint32_t packed;
  } rows[] = {{0, L"WWWRGB(00,00,00)", 0x000000},   {5, L"WWWRGB(00,00,FF)", 0xFF0000},
              {6, L"WWWRGB(00,33,00)", 0x003300},   {36, L"WWWRGB(33,00,00)", 0x000033},
              {51, L"WWWRGB(33,66,99)", 0x996633},  {215, L"WWWRGB(FF,FF,FF)", 0xFFFFFF}};
  for (const auto& row : rows) {
    const tagCKnownColors* web = WebColGetColor(row.index);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->name, row.name);
    EXPECT_EQ(web->colour, row.packed | 0x01000000u);
  }
  // Six levels for three components make 216 colours, so 215 is the last index; one on either side
  // of the range gives a null pointer.
  EXPECT_EQ(WebColGetColor(216), nullptr);
  EXPECT_EQ(WebColGetColor(-1), nullptr);
}

TEST(ColorNamesText, HexDecimalAndCssReadings) {
  EXPECT_EQ(qmColorHex2Dec(L""), 0);
  EXPECT_EQ(qmColorHex2Dec(L"ff"), 255);
  EXPECT_EQ(qmColorHex2Dec(L"F0F8FF"), 0xF0F8FF);
  // Fifteen digits need 60 bits, so the result has to be wider than a packed colour.
  EXPECT_EQ(qmColorHex2Dec(L"123456789abcdef"), 0x123456789abcdefLL);
  // Longer texts keep their low bits, so the colour is that of the last eight digits.
  EXPECT_EQ(uint32_t(qmColorHex2Dec(L"ffffffffffffffffff00ff00")), 0xff00ff00u);
  // Empty text passes the digit check and reads as 0, so a caller that needs a digit must test for
  // emptiness itself.
  EXPECT_TRUE(qmIsHexColorText(L""));
  EXPECT_TRUE(qmIsHexColorText(L"09afAF"));
  EXPECT_FALSE(qmIsHexColorText(L"12G"));
  EXPECT_FALSE(qmIsHexColorText(L" ff"));

  // The numbers fill red, green and blue in turn: 255, 128, 0 packs to 0x0080FF. A missing
  // component stays 0, a fourth number is ignored, and a component keeps only its low eight bits,
  // so 300 becomes 44.
  const struct {
    const wchar_t* css;
    uint32_t packed;
  } css[] = {{L"rgb(255, 128, 0)", 0x0080FF},     {L"rgba(1, 2, 3, 0.5)", 0x030201},
             {L"rgb(300, 0, 0)", 300 & 0xFF},      {L"rgb(7)", 7},
             {L"rgb()", 0},                        {L"", 0},
             {L"rgb( 10 ,20 , 30 )", 0x1E140A}};
  for (const auto& c : css) EXPECT_EQ(qmColourToDword(c.css), c.packed) << std::string(c.css, c.css + wcslen(c.css));
  EXPECT_EQ(qmColorFromDecimalText(L"16744703"), 16744703u);
  EXPECT_EQ(qmColorFromDecimalText(L"abc"), 0u);
  EXPECT_EQ(qmColorFromDecimalText(L""), 0u);
  // Leading space is skipped and reading ends at the first character that is not a digit.
  EXPECT_EQ(qmColorFromDecimalText(L" 42x"), 42u);
}

TEST(ColorNamesList, EntriesInBothModes) {
  const knownColorArray customs = Customs({{L"Amber", qmPackColor(255, 128, 0)}, {L"Night", 0}});
  const auto all = qmColorListEntries(customs, false);
  // 140 named colours come first, then the two custom ones.
  ASSERT_EQ(all.size(), 142u);
  EXPECT_EQ(all[139].name, L"YellowGreen");
  EXPECT_EQ(all[140].name, L"Amber");
  EXPECT_EQ(all[140].colour, qmPackColor(255, 128, 0));
  EXPECT_EQ(all[2].colour, qmPackColor(0, 255, 255)) << "listed without the mark";

  const auto web = qmColorListEntries(customs, true);
  // Web mode lists the 16 marked names and then the 216 web-safe colours. The custom colours are
  // passed in but left out, so the count stays at 232.
  ASSERT_EQ(web.size(), 232u);
  EXPECT_EQ(web[0].name, L"Aqua");
  EXPECT_EQ(web[15].name, L"Yellow");
  EXPECT_EQ(web[16].name, L"WWWRGB(00,00,00)");
  EXPECT_EQ(web[231].name, L"WWWRGB(FF,FF,FF)");
}

TEST(ColorNamesList, FindsTheFirstNameOfAColour) {
  const knownColorArray customs = Customs({{L"Sky", qmPackColor(0, 128, 255)}, {L"Dusk", qmPackColor(0x33, 0x66, 0x99)}});
  // The lookup returns a position in the list it is handed, so the list must be built for the same
  // mode as the flag passed with it.
  const auto listAll = Names(qmColorListEntries(customs, false));
  const auto listWeb = Names(qmColorListEntries(customs, true));
  // Web-safe entries start at 16, so 33,66,CC is at 16 + 36 + 12 + 4 = 68. Pure red is both a
  // marked name and a web-safe colour, and the name at 11 is found first.
  const struct {
    unsigned r, g, b;
    bool web;
    int expected;
  } rows[] = {
      {0, 255, 255, false, TableIndex(L"Aqua")},    {255, 0, 255, false, TableIndex(L"Fuchsia")},
      {143, 188, 139, false, TableIndex(L"DarkSeaGreen")},
      {0, 128, 255, false, 140},                     {0x33, 0x66, 0x99, false, 141},
      {1, 2, 3, false, -1},                          {240, 248, 255, true, -1},
      {0x33, 0x66, 0x99, true, -1},                  {0x33, 0x66, 0xCC, true, 16 + 52},
      {255, 0, 0, true, 11},
  };
  for (const auto& row : rows)
    EXPECT_EQ(qmFindColorName(row.r, row.g, row.b, customs, row.web, row.web ? listWeb : listAll), row.expected)
        << row.r << "," << row.g << "," << row.b << " web " << row.web;
  // In web-only mode a custom colour of the components is found first but not listed.
  const knownColorArray none;
  EXPECT_EQ(qmFindColorName(0x33, 0x66, 0x99, none, true, Names(qmColorListEntries(none, true))), 16 + 51);
  // Case is ignored, but the whole name has to match; a mere beginning such as "Re" finds nothing.
  EXPECT_EQ(qmFindNameNoCase({L"Red", L"Amber"}, L"aMBER"), 1);
  EXPECT_EQ(qmFindNameNoCase({L"Red"}, L"Re"), -1);
}

TEST(ColorNamesFormat, EveryNotationWithAndWithoutQuotes) {
  qmColorNotation html, hex, dec, rgb, none;
  html.html = true;
  hex.hex = true;
  dec.decimal = true;
  rgb.rgb = true;
  // Two notations set at once show which one wins: html and hex each go before decimal.
  qmColorNotation htmlAndDec = html;
  htmlAndDec.decimal = true;
  qmColorNotation hexAndDec = hex;
  hexAndDec.decimal = true;
  // Takes the notation by value, so the unquoted originals stay usable in the rows below.
  const auto quoted = [](qmColorNotation n) {
    n.quotes = true;
    return n;
  };
  // The html form prints the hex text as given, which is why "ABC" comes out unpadded. The others
  // work from the components with red lowest: 0x12, 0x34, 0x56 gives 0x563412, or 5649426 in
  // decimal. The RGB form ignores the quotes flag and is also used when no notation is set.
  const struct {
    qmColorNotation notation;
    unsigned r, g, b;
    const wchar_t* hexText;
    const wchar_t* expected;
  } rows[] = {
      {html, 255, 0, 0, L"ff0000", L"#ff0000"},
      {hex, 255, 0, 0, L"ff0000", L"0x0000ff"},
      {dec, 255, 0, 0, L"ff0000", L"255"},
      {rgb, 255, 0, 0, L"ff0000", L"RGB(0xff,0x00,0x00)"},
      {none, 255, 0, 0, L"ff0000", L"RGB(0xff,0x00,0x00)"},
      {quoted(html), 0x12, 0x34, 0x56, L"123456", L"\"#123456\""},
      {quoted(hex), 0x12, 0x34, 0x56, L"123456", L"\"0x563412\""},
      {quoted(dec), 0x12, 0x34, 0x56, L"123456", L"\"5649426\""},
      {quoted(rgb), 0x12, 0x34, 0x56, L"123456", L"RGB(0x12,0x34,0x56)"},
      {html, 0, 0, 0xAB, L"ABC", L"#ABC"},
      {htmlAndDec, 1, 2, 3, L"010203", L"#010203"},
      {hexAndDec, 1, 2, 3, L"010203", L"0x030201"},
  };
  for (const auto& row : rows) EXPECT_EQ(qmFormatColor(row.notation, row.r, row.g, row.b, row.hexText), row.expected);
  EXPECT_EQ(qmColorHexDigits(255, 128, 0), L"ff8000");
}

TEST(ColorNamesCustom, ListTextRoundTrip) {
  knownColorArray customs;
  EXPECT_TRUE(qmWriteCustomColor(customs, L"Sky", 0, 128, 255));
  EXPECT_TRUE(qmWriteCustomColor(customs, L"Ember", 183, 65, 14));
  EXPECT_TRUE(qmWriteCustomColor(customs, L"Night", 0, 0, 0));
  // Stored digits run red, green, blue in upper case, so 183, 65, 14 is B7410E. No bar follows the
  // last entry.
  EXPECT_EQ(qmCustomColorsText(customs), L"Sky|0080FF|Ember|B7410E|Night|000000");
  const knownColorArray back = qmReadCustomColors(qmCustomColorsText(customs));
  ASSERT_EQ(back.GetCount(), 3u);
  EXPECT_EQ(back[1].name, L"Ember");
  EXPECT_EQ(back[1].colour, qmPackColor(183, 65, 14));
  EXPECT_EQ(back[2].colour, 0u) << "black loads like any colour";
  EXPECT_EQ(qmCustomColorsText(knownColorArray()), L"");
}

TEST(ColorNamesCustom, ReadingStopsAtTheFirstUnreadableEntry) {
  // An entry needs a name that is not blank and exactly six hex digits. Entries read before a bad
  // one are kept, and those after it are dropped even if well formed.
  const struct {
    const wchar_t* stored;
    std::vector<std::wstring> names;
  } rows[] = {
      {L"", {}},
      {L"A|FF0000|B|00FF00|", {L"A", L"B"}},
      {L"  Padded  |010203", {L"Padded"}},
      {L"A|FF0000|   |00FF00|C|0000FF", {L"A"}},
      {L"A|FF0000|B|12345|C|0000FF", {L"A"}},
      {L"A|FF0000|B|1234567|C|0000FF", {L"A"}},
      {L"A|GG0000|B|00FF00", {}},
      {L"A|FF0000|B", {L"A"}},
      {L"|||", {}},
      {L"A|FF0000|B|00FF00|garbage", {L"A", L"B"}},
  };
  for (const auto& row : rows) {
    const knownColorArray read = qmReadCustomColors(row.stored);
    std::vector<std::wstring> names;
    for (size_t i = 0; i < read.GetCount(); ++i) names.push_back(read[i].name);
    EXPECT_EQ(names, row.names) << std::string(row.stored, row.stored + wcslen(row.stored));
  }
  std::wstring name;
  // Nonzero starting values make it visible that the failing call further down resets the
  // components.
  unsigned char r = 9, g = 9, b = 9;
  EXPECT_EQ(qmReadCustomColor(L"X|0A0B0C|Y|010101", name, r, g, b), L"Y|010101");
  EXPECT_EQ(name, L"X");
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 11);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(qmReadCustomColor(L"X|0A0B", name, r, g, b), L"");
  EXPECT_EQ(name, L"");
  // The bytes are added as int and cannot wrap, so a sum of 0 means that all three are 0.
  EXPECT_EQ(r + g + b, 0);
}

TEST(ColorNamesCustom, PiecesOfTheSlotText) {
  std::wstring piece;
  // The piece ends at the first bar, which is consumed; later bars stay in the returned rest.
  // Without a bar the whole text is the piece and the rest is empty.
  EXPECT_EQ(qmTakeColorPiece(L"#FFFFFF|#000000|", piece), L"#000000|");
  EXPECT_EQ(piece, L"#FFFFFF");
  EXPECT_EQ(qmTakeColorPiece(L"#123456", piece), L"");
  EXPECT_EQ(piece, L"#123456");
  EXPECT_EQ(qmTakeColorPiece(L"|#1", piece), L"#1");
  EXPECT_EQ(piece, L"");
  EXPECT_EQ(qmTakeColorPiece(L"", piece), L"");
  EXPECT_EQ(piece, L"");
}

TEST(ColorNamesCustom, WriteUpdatesByExactNameAndDeleteTakesEveryMatch) {
  knownColorArray customs;
  EXPECT_FALSE(qmWriteCustomColor(customs, L"", 1, 2, 3));
  EXPECT_FALSE(qmWriteCustomColor(customs, L"a|b", 1, 2, 3)) << "would split the stored list";
  EXPECT_EQ(customs.GetCount(), 0u);
  qmWriteCustomColor(customs, L"One", 1, 1, 1);
  qmWriteCustomColor(customs, L"Two", 5, 5, 5);
  qmWriteCustomColor(customs, L"Three", 5, 5, 5);
  qmWriteCustomColor(customs, L"Four", 1, 1, 1);
  EXPECT_TRUE(qmWriteCustomColor(customs, L"One", 5, 5, 5));
  // Names match with case, so "one" is appended as a fifth record instead of changing "One".
  EXPECT_TRUE(qmWriteCustomColor(customs, L"one", 9, 9, 9));
  ASSERT_EQ(customs.GetCount(), 5u);
  EXPECT_EQ(customs[0].name, L"One");
  EXPECT_EQ(customs[0].colour, qmPackColor(5, 5, 5)) << "kept its place";
  EXPECT_EQ(customs[4].name, L"one");

  // The old content shows that the list of removed names is cleared first, even by a call that
  // deletes nothing.
  std::vector<std::wstring> removed{L"stale"};
  EXPECT_TRUE(qmDeleteCustomColors(customs, removed, 5, 5, 5));
  EXPECT_EQ(removed, (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
  ASSERT_EQ(customs.GetCount(), 2u);
  EXPECT_EQ(customs[0].name, L"Four");
  EXPECT_FALSE(qmDeleteCustomColors(customs, removed, 5, 5, 5));
  EXPECT_TRUE(removed.empty());
}

TEST(ColorNamesCustom, ArrayOwnsCopies) {
  knownColorArray a;
  tagCKnownColors record{L"X", 7};
  // The second argument is a repeat count, giving X, X. Y then goes in at 1, and 99 lies past the
  // end, so Z is appended: X, Y, X, Z.
  a.Add(record, 2);
  a.Insert({L"Y", 8}, 1);
  a.Insert({L"Z", 9}, 99);
  ASSERT_EQ(a.GetCount(), 4u);
  EXPECT_EQ(a[1].name, L"Y");
  EXPECT_EQ(a[3].name, L"Z");
  record.name = L"changed";
  EXPECT_EQ(a[0].name, L"X");
  knownColorArray b = a;
  b[0].name = L"B";
  EXPECT_EQ(a[0].name, L"X");
  EXPECT_EQ(a.Index(&a[2]), 2);
  // Index looks for the address of an element, so an equal record in another array is not found.
  EXPECT_EQ(a.Index(&b[2]), -1);
  EXPECT_EQ(a.Index(&a[2], true), 2);
  // A count that reaches past the end is cut to what is there, and a start past the end removes
  // nothing.
  a.RemoveAt(1, 10);
  EXPECT_EQ(a.GetCount(), 1u);
  a.RemoveAt(5);
  EXPECT_EQ(a.GetCount(), 1u);
}
