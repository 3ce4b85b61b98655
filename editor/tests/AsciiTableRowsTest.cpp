// The ASCII table's rows: the texts each code's row holds and shows, and the character that
// inserting a code puts into the text.
#include <gtest/gtest.h>

#include "qmAsciiTable.h"

namespace {

// Every field starts at a fixed offset: the character at 0, the decimal at 3 (four wide), the hex
// at 8, the name at 11 and the caret form at 15. Codes 0 and 9 hold a blank as their character,
// yet 10 holds a real line feed.
TEST(AsciiTableRowsTest, RowsHoldTheirFieldsAtFixedPositions) {
  const wxArrayString rows = qmAsciiTableRows();
  ASSERT_EQ(rows.size(), 256u);
  struct Case {
    int code;
    const wchar_t* row;
  } cases[] = {
      {0, L"  \t00  \t00\tNUL\t^@ "},     {1, L"\x01 \t01  \t01\tSOH\t^A "},
      {9, L"  \t09  \t09\tHT \t^I "},     {10, L"\n \t10  \t0a\tLF \t^J "},
      {26, L"\x1a \t26  \t1a\tSUB\t^Z "}, {27, L"\x1b \t27  \t1b\tESC\t^[ "},
      {31, L"\x1f \t31  \t1f\tUS \t^_ "}, {32, L"  \t32  \t20\tSp \t   "},
      {38, L"&& \t38  \t26\t   \t   "},   {60, L"? \t60  \t3c\t   \t   "},
      {65, L"A \t65  \t41\t   \t   "},    {127, L"\x7f \t127 \t7f\tDEL\t   "},
      {128, L"\x80 \t128 \t80\t   \t   "}, {255, L"\xff \t255 \tff\t   \t   "},
  };
  for (const Case& c : cases) EXPECT_EQ(rows[size_t(c.code)], wxString(c.row)) << c.code;
  // 1 character, 1 blank, fields of 4, 2, 3 and 3, and four tabs make 18. Row 38 holds "&&", which
  // moves its later fields one place right.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(rows[size_t(code)].length(), code == 38 ? 19u : 18u) << code;
}

// The code is passed beside the row because the text alone is not enough: row 60 holds "?" but its
// first cell must be "<". The first cell drops the blank after the character, while the other
// cells keep their padding.
TEST(AsciiTableRowsTest, CellsAreWhatTheRowShows) {
  const wxArrayString rows = qmAsciiTableRows();
  struct Case {
    int code;
    const wchar_t* cells[5];
  } cases[] = {
      {65, {L"A", L"65  ", L"41", L"   ", L"   "}},
      {10, {L"\n", L"10  ", L"0a", L"LF ", L"^J "}},
      {32, {L" ", L"32  ", L"20", L"Sp ", L"   "}},
      {127, {L"\x7f", L"127 ", L"7f", L"DEL", L"   "}},
      {255, {L"\xff", L"255 ", L"ff", L"   ", L"   "}},
      {60, {L"<", L"60  ", L"3c", L"   ", L"   "}},  // the row holds "?"
      {38, {L"&", L"38  ", L"26", L"   ", L"   "}},  // one "&" although the row doubles it
      {0, {L" ", L"00  ", L"00", L"NUL", L"^@ "}},
  };
  for (const Case& c : cases) {
    const std::array<wxString, 5> cells = qmAsciiTableCells(rows[size_t(c.code)], c.code);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(cells[i], wxString(c.cells[i])) << c.code << " cell " << i;
  }
}

// Codes 128 to 159 differ from the row's character here: row 128 holds U+0080, but inserting it
// gives U+20AC. From 160 on, the tested codes insert their own number.
TEST(AsciiTableRowsTest, InsertedCharacterIsTheByteReadAsWindows1252) {
  struct Case {
    int code;
    wchar_t inserted;
  } cases[] = {
      {9, L'\t'},     {10, L'\n'},     {65, L'A'},      {127, 0x7f},     {128, 0x20AC}, {130, 0x201A},
      {138, 0x0160},  {150, 0x2013},   {153, 0x2122},   {159, 0x0178},   {160, 0xA0},   {255, 0xFF},
  };
  for (const Case& c : cases) EXPECT_EQ(int(qmAsciiTableInsertChar(c.code)), int(c.inserted)) << c.code;
}

}  // namespace
