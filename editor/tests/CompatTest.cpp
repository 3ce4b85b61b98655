// Compatibility routines: case-blind compares, reversal, Latin-1 conversion and number texts
// (whole 64-bit values, never past the buffer).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "qmCompat.h"

TEST(QmCompat, StringRoutines) {
  EXPECT_EQ(qmStrnicmp("ABC", "abc", 3), 0);
  EXPECT_NE(qmStrnicmp(L"ABC", L"abc", 3), 0);  // the wide form keeps case
  EXPECT_EQ(qmStrnicmp(L"abX", L"abY", 2), 0);
  // Without regard to case the third letters decide, c before d. A bytewise compare would stop at
  // "a" against "A" and give a positive number.
  EXPECT_LT(qmStrnicmp("abc", "ABD", 3), 0);
  const char text[] = "Find The Needle here";
  EXPECT_EQ(qmStrStrI(text, "the NEEDLE"), text + 5);
  EXPECT_EQ(qmStrStrI(text, "haystack"), nullptr);
  char lower[] = "MiXeD 123";
  EXPECT_STREQ(qmStrLwr(lower), "mixed 123");
  char abc[] = "abc";
  char empty[] = "";
  wchar_t wide[] = L"x\u00e9z";
  EXPECT_STREQ(qmStrRev(abc), "cba");
  EXPECT_STREQ(qmStrRev(empty), "");
  EXPECT_STREQ(qmStrRev(wide), L"z\u00e9x");
  EXPECT_EQ(qmCharNext("abc"), nullptr);
  EXPECT_EQ(qmGetCharSet(0), "ISO-8859-1");
  // Code page 932 is Shift-JIS, where 0x81 does lead a two-byte character. The answer is false all
  // the same, so callers get single-byte handling for every text that asks this.
  EXPECT_FALSE(qmIsDBCSLeadByteEx(932, 0x81));
  unsigned permissions = 0644;
  EXPECT_FALSE(qmGetFilePermissions("/etc/passwd", permissions));
  // The 0644 put in beforehand shows that a call returning false leaves the caller's value alone.
  EXPECT_EQ(permissions, 0644u);
  EXPECT_FALSE(qmSetFilePermissions("/etc/passwd", 0));
  EXPECT_FALSE(qmIsFileHidden("/tmp/.hidden"));
}

TEST(QmCompat, Latin1Conversion) {
  // The marks show whether the size is checked before writing. The return value is the length
  // needed, 3, not the number of characters stored.
  wchar_t two[2] = {L'#', L'#'};
  EXPECT_EQ(qmMultiByteToWideChar(0, 0, "abc", 3, two, 2), 3);  // too small: nothing written
  EXPECT_EQ(two[0], L'#');
  wchar_t three[4] = {};
  EXPECT_EQ(qmMultiByteToWideChar(0, 0, "abc", 3, three, 3), 3);
  EXPECT_EQ(std::wstring(three, 3), L"abc");
  wchar_t withZero[8] = {};
  // Length -1 means up to the terminator, which is converted and counted: 3 + 1 = 4. The byte 0xE9
  // becomes U+00E9 although 65001 is the number for UTF-8, so the code page does not alter the
  // result.
  EXPECT_EQ(qmMultiByteToWideChar(65001, 0, "\xe9t\xe9", -1, withZero, 8), 4);  // includes the terminator
  EXPECT_STREQ(withZero, L"\u00e9t\u00e9");
  EXPECT_EQ(qmMultiByteToWideChar(0, 0, "abc", -1, nullptr, 0), 4);

  char bytes[8] = {};
  EXPECT_EQ(qmWideCharToMultiByte(0, 0, L"\u00e9a", -1, bytes, 8, nullptr, nullptr), 3);
  EXPECT_STREQ(bytes, "\xe9" "a");
  EXPECT_EQ(qmWideCharToMultiByte(0, 0, L"\u20ac", 1, bytes, 8, nullptr, nullptr), 0);  // not Latin-1
  EXPECT_EQ(qmWideCharToMultiByte(0, 0, L"abcd", 4, bytes, 2, nullptr, nullptr), 4);
}

TEST(QmCompat, NumbersPrintWholeInSizedBuffers) {
  const struct {
    long value;
    int radix;
    const char* text;
  } cases[] = {
      {255, 16, "ff"},
      {255, 8, "377"},
      {255, 10, "255"},
      {-1, 10, "18446744073709551615"},
      {-1, 16, "ffffffffffffffff"},
      {5368709120L, 10, "5368709120"},  // an offset past 4 GiB
      {5368709120L, 16, "140000000"},
      {42, 2, ""},
  };
  for (const auto& c : cases) {
    // Large enough for the longest text here, the 20 digits of 18446744073709551615 and a
    // terminator.
    char buffer[24];
    EXPECT_STREQ(qmLongToStr(c.value, buffer, c.radix), c.text) << c.value;
    wchar_t wide[24];
    EXPECT_EQ(wxString(qmLongToStr(c.value, wide, c.radix)), c.text) << c.value;
    // qmI64ToStr() delivers its text as the return value and must leave this argument untouched.
    wxString unused = "kept";
    if (c.radix != 2) {
      EXPECT_EQ(qmI64ToStr(c.value, unused, c.radix), c.text);
    }
    EXPECT_EQ(unused, "kept");
  }
  wxString ignored;
  // Read as unsigned, LLONG_MIN is 2 to the power of 63, so no minus sign appears.
  EXPECT_EQ(qmI64ToStr(LLONG_MIN, ignored, 10), "9223372036854775808");
  // A buffer too small is cut and terminated, never overrun.
  char small[6];
  // With no zero byte in the buffer beforehand, the terminator after "12345" must come from the
  // routine.
  std::memset(small, 'x', sizeof small);
  EXPECT_STREQ(qmLongToStr(1234567890L, small, 10), "12345");
  wchar_t tiny[4];
  EXPECT_EQ(wxString(qmLongToStr(99999L, tiny, 10)), "999");
}
