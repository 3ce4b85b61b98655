// The compare program's encoding table and its UTF-8 character converter.
#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include "Convertor95.h"
#include "twEncodingUtil.h"

// Every row is checked both ways: the bytes must decode to the wide text, and that wide text must
// encode back to the same bytes. The first row is 1 + 2 + 3 = 6 bytes for three characters.
TEST(Convertor95, DecodesAndEncodesWholeCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const std::vector<Case> cases = {
      {"a\xc3\xa9\xe2\x82\xac", L"a\u00e9\u20ac"},
      {"\xed\xa0\x80", std::wstring(1, wchar_t(0xD800))},  // an encoded surrogate decodes as is
      {"x\xf0\x9f\x98\x80y", L"x\U0001F600y"},              // outside the BMP: one character
      {"\xf4\x8f\xbf\xbf", L"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    wchar_t out[16] = {};
    // The result is the count of characters written, and the string below is built from that
    // count, not from a terminator.
    int n = CConvertor95::UTF8ToWideChar(c.utf8.data(), int(c.utf8.size()), out, 16);
    EXPECT_EQ(std::wstring(out, n), c.wide) << c.utf8;
    char back[32] = {};
    int m = CConvertor95::WideCharToUTF8(c.wide.data(), int(c.wide.size()), back, 32);
    EXPECT_EQ(std::string(back, m), c.utf8);
  }
}

TEST(Convertor95, SurrogatePairsCombineIntoOneCharacter) {
  const wchar_t pair[] = {0xD83D, 0xDE00};
  char out[8] = {};
  // The pair gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes. Encoded one
  // by one, the two surrogates would take three bytes each.
  ASSERT_EQ(CConvertor95::WideCharToUTF8(pair, 2, out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "\xf0\x9f\x98\x80");
  const uint16_t units[] = {'a', 0xD83D, 0xDE00};
  const uint16_t* s = units;
  unsigned char bytes[8];
  unsigned char* d = bytes;
  // Both pointers are moved by the call, so d - bytes is the length written, and d later serves as
  // the end of the source for the way back.
  EXPECT_EQ(ConvertUCS2toUTF8(s, units + 3, d, bytes + 8), twCONV_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), d - bytes), "a\xf0\x9f\x98\x80");
  // And back into a pair of UCS-2 units.
  const unsigned char* src = bytes;
  uint16_t back[4];
  uint16_t* t = back;
  EXPECT_EQ(ConvertUTF8toUCS2(src, d, t, back + 4), twCONV_OK);
  // Stops the test on a wrong count, since units of back that were not written hold no defined
  // value.
  ASSERT_EQ(t - back, 3);
  EXPECT_EQ(back[1], 0xD83D);
  EXPECT_EQ(back[2], 0xDE00);
}

TEST(Convertor95, MalformedInputFails) {
  // In order: a lone continuation byte, an overlong zero, a cut three-byte character, an overlong
  // four-byte form, a value above U+10FFFF, and a byte UTF-8 never uses. The valid 'a' before the
  // cut character earns no partial count.
  const std::vector<std::string> bad = {"\x80", "\xc0\x80", "a\xe2\x82", "\xf0\x80\x80\x80",
                                        "\xf5\x80\x80\x80", "\xff"};
  for (const std::string& b : bad) {
    wchar_t out[8];
    EXPECT_EQ(CConvertor95::UTF8ToWideChar(b.data(), int(b.size()), out, 8), 0) << b.size();
  }
  wchar_t out[2];
  EXPECT_EQ(CConvertor95::UTF8ToWideChar("abc", 3, out, 2), 0);  // needs more room
  // Empty input gives 0 as well, so the result alone does not tell it from a failure.
  EXPECT_EQ(CConvertor95::UTF8ToWideChar("abc", 0, out, 2), 0);
  char small[2];
  const wchar_t euro[] = {0x20AC};
  EXPECT_EQ(CConvertor95::WideCharToUTF8(euro, 1, small, 2), 0);
}

TEST(Convertor95, RangeConverterResults) {
  const unsigned char cut[] = {'a', 0xE2, 0x82};
  const unsigned char* s = cut;
  uint16_t out[4];
  uint16_t* d = out;
  EXPECT_EQ(ConvertUTF8toUCS2(s, cut + 3, d, out + 4), twCONV_SOURCE_EXHAUSTED);
  // The source stays at the first byte of the cut character, after the converted 'a'.
  EXPECT_EQ(s, cut + 1);
  const unsigned char two[] = {'a', 'b'};
  s = two;
  d = out;
  EXPECT_EQ(ConvertUTF8toUCS2(s, two + 2, d, out + 1), twCONV_TARGET_FULL);
  EXPECT_EQ(s, two + 1);  // left at the character that did not fit
  EXPECT_EQ(Detect1UTF8SymbolSize("\xc3\xa9"), 2);
  EXPECT_EQ(Detect1UTF8SymbolSize("\xc3\x29"), 0);
  // A well-formed four-byte character also gives 0, so 0 does not mean malformed.
  EXPECT_EQ(Detect1UTF8SymbolSize("\xf0\x9f\x98\x80"), 0);
  EXPECT_EQ(Detect1UTF8SymbolSize(nullptr), 0);
  // These bits give 0x7C0, which fits in two bytes, so the three-byte form is overlong.
  const unsigned char e0[] = {0xE0, 0x9F, 0x80};
  EXPECT_FALSE(isLegalUTF8(e0, 3));
  const unsigned char c1[] = {0xC1, 0xBF};
  EXPECT_FALSE(isLegalUTF8(c1, 2));
}

TEST(CompareEncodings, TableDiffersFromTheEditorsWhereItShould) {
  int rows = 0;
  // A row with id 0 ends the table, which leaves 0 free to mean "not found" in the lookups below.
  for (const twEncodingLookupEntry* r = GetEncodingLookupTable(); r->id; ++r) ++rows;
  EXPECT_EQ(rows, 165);
  EXPECT_EQ(GetCommonEncodingName(119), "WIN-1252");
  EXPECT_EQ(GetCommonEncodingName(137), "CP5348");
  EXPECT_EQ(GetEncodingIdFromCommonName("WIN-1252"), 119);
  EXPECT_EQ(GetEncodingDescription(102), "EBCDIC United Kingdom + euro - Swapped LF/NL");
  EXPECT_EQ(GetEncodingDescription(106), "EBCDIC International + euro - Swapped LF/NL");
  EXPECT_TRUE(GetEncodingDescription(34).EndsWith("Swapped LF/NL"));
  EXPECT_EQ(GetEncodingDescription(144), "MAC Western European");
  EXPECT_EQ(GetEncodingDescription(10), "Western European");
  EXPECT_EQ(GetEncodingIdFromConverter("UTF-8"), 4);
  // Converter names are matched with their case.
  EXPECT_EQ(GetEncodingIdFromConverter("utf-8"), 0);
  wxArrayString names;
  GetAvailableEncodingNames(names);
  ASSERT_EQ(names.size(), 163u);
  EXPECT_EQ(names[0], "(UTF-8)");
  EXPECT_EQ(names[5], "(ASCII) - U.S. ASCII");
  EXPECT_EQ(GetEncodingIdFromFullName("(WIN-1252) - Windows Latin 1"), 119);
  EXPECT_EQ(GetMaxCharSize(7), 4);
  EXPECT_EQ(GetMinCharSize(7), 4);
  EXPECT_EQ(GetMaxCharSize(4), 3);
  EXPECT_EQ(GetMinCharSize(4), 1);
  EXPECT_EQ(GetMaxCharSize(0), 1);
  EXPECT_EQ(GetSystemUnicodeEncoding(), 7);
}

TEST(CompareEncodings, SystemEncodingFollowsIcuDefault) {
  // This ICU is built for UTF-8 as its only default; a name the table lacks gives 0.
  EXPECT_STREQ(ucnv_getDefaultName(), "UTF-8");
  EXPECT_EQ(GetSystemEncoding(), 4);
  // The lookup by common name knows WIN-1252 as 119, but this spelling is no converter name in the
  // table.
  EXPECT_EQ(GetEncodingIdFromConverter("windows-1252"), 0);
}
