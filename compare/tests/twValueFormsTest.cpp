// Text forms of stored setting values: written forms, read forms and malformed input.
#include <gtest/gtest.h>

#include <climits>

#include "twValueForms.h"

namespace {

// The text starts out filled so that a ToString that appends, or leaves the text alone for an
// empty value, is caught.
template <typename T>
wxString Written(const T& value) {
  wxString text = "stale";
  ToString(value, text, "", "");
  return text;
}

// The value starts zeroed, so results don't depend on leftover memory. range1 matters to the list
// repetition test; the other tests leave it empty.
template <typename T>
T Read(const wxString& text, const wxString& range1 = "") {
  T value{};
  FromString(value, text, range1, "");
  return value;
}

wxArrayString List(std::initializer_list<const char*> items) {
  wxArrayString list;
  for (const char* item : items) list.Add(wxString::FromUTF8(item));
  return list;
}

std::vector<std::string> Items(const wxArrayString& list) {
  std::vector<std::string> out;
  for (const wxString& item : list) out.push_back(item.utf8_string());
  return out;
}

}  // namespace

TEST(ValueFormsTest, WorkedExamples) {
  EXPECT_EQ(Written(wxString("abc")), "616263");
  EXPECT_EQ(Read<wxString>("616263"), "abc");
  // The hex form is that of the UTF-8 bytes, not of the code point: U+00E9 is written as C3A9.
  // Writing gives capitals, while reading takes either case.
  EXPECT_EQ(Written(wxString::FromUTF8("\xC3\xA9")), "C3A9");
  EXPECT_EQ(Read<wxString>("C3A9"), wxString::FromUTF8("\xC3\xA9"));
  EXPECT_EQ(Read<wxString>("c3a9"), wxString::FromUTF8("\xC3\xA9"));
  EXPECT_EQ(Written(wxString()), "");
  EXPECT_EQ(Read<wxString>(""), "");
  EXPECT_EQ(Written(-1), "-1");
  EXPECT_EQ(Written(static_cast<unsigned char>(10)), "0x0a");
  for (const char* text : {"0x0a", "a", "0A"}) EXPECT_EQ(Read<unsigned char>(text), 10) << text;
  EXPECT_EQ(Written(true), "true");
  for (const char* text : {"true", "TRUE", "yes"}) EXPECT_TRUE(Read<bool>(text)) << text;
  EXPECT_EQ(Written(List({"a", "b"})), "61|62");
  EXPECT_EQ(Items(Read<wxArrayString>("61|62")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Written(wxArrayString()), "");
  EXPECT_TRUE(Read<wxArrayString>("").empty());
  EXPECT_EQ(Written(wxRect(-1, -1, 900, 700)), "-1|-1|900|700");
  EXPECT_EQ(Read<wxRect>("-1|-1|900|700"), wxRect(-1, -1, 900, 700));
  EXPECT_EQ(Written(1252LL), "1252");
  EXPECT_EQ(Read<long long>("1252"), 1252);
}

// Reading skips leading blanks, takes a sign and stops at the first non-digit. An int keeps the
// low 32 bits of a larger number, so 4294967297, which is 2^32 + 1, reads as 1. Twenty nines don't
// fit 64 bits either and give 0, whereas long long stops at its nearest limit.
TEST(ValueFormsTest, NumbersReadTheLeadingDecimal) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"abc", 0}, {"12abc", 12}, {" 7", 7}, {" -5", -5}, {"+3", 3},
                        {"4294967297", 1}, {"-2147483648", INT_MIN}, {"", 0}, {"-", 0},
                        {"99999999999999999999", 0}, {"007", 7}})
    EXPECT_EQ(Read<int>(c.text), c.value) << c.text;
  EXPECT_EQ(Read<long long>("99999999999999999999"), LLONG_MAX);
  EXPECT_EQ(Read<long long>("-99999999999999999999"), LLONG_MIN);
  EXPECT_EQ(Read<long long>("-9223372036854775808"), LLONG_MIN);
  EXPECT_EQ(Written(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(Written(INT_MIN), "-2147483648");
}

// Digits are read as hex with or without 0x, and only the low byte is kept: 1ff is 511, which
// leaves 255. Text without a hex digit gives 0.
TEST(ValueFormsTest, UnsignedCharReadsHexLow8Bits) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"", 0}, {"ff", 255}, {"1ff", 255}, {"0x0a", 10}, {"zz", 0}, {"0x", 0}})
    EXPECT_EQ(Read<unsigned char>(c.text), c.value) << c.text;
  EXPECT_EQ(Written(static_cast<unsigned char>(255)), "0xff");
}

// Only the whole word false, in any case, reads as false. Empty text and "0" are therefore true,
// and so is "falsey".
TEST(ValueFormsTest, BooleansAreFalseOnlyForFalse) {
  for (const char* text : {"", "0", "no", "yes", "TRUE", "falsey"})
    EXPECT_TRUE(Read<bool>(text)) << text;
  for (const char* text : {"false", "False", "FALSE"}) EXPECT_FALSE(Read<bool>(text)) << text;
  EXPECT_EQ(Written(false), "false");
}

TEST(ValueFormsTest, HexTextsOfOddOrBadDigits) {
  EXPECT_EQ(Read<wxString>("616"), "a");         // unpaired last digit ignored
  EXPECT_EQ(Read<wxString>("C3"), "");           // not valid UTF-8
  EXPECT_EQ(Read<wxString>("2a2e73766e"), "*.svn");
  EXPECT_EQ(Read<wxString>("2A2E7"), "*.");
  EXPECT_EQ(Read<wxString>("6100"), "a");        // a zero byte ends the text
  EXPECT_EQ(Written(wxString("*.svn")), "2A2E73766E");
  // A character outside the 16-bit range is written as its four UTF-8 bytes, not as two surrogate
  // halves.
  EXPECT_EQ(Written(wxString::FromUTF8("\xF0\x9F\x98\x80")), "F09F9880");
}

// Empty items before or between filled ones are kept, while those at the end are dropped. Text
// made of bars alone gives a single empty item.
TEST(ValueFormsTest, ListsSplitAtBars) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  for (const Case& c : {Case{"61|", {"a"}}, {"|61", {"", "a"}}, {"||", {""}}, {"|", {""}},
                        {"41||42", {"A", "", "B"}}, {"|41|", {"", "A"}}, {"61||", {"a"}},
                        {"", {}}})
    EXPECT_EQ(Items(Read<wxArrayString>(c.text)), c.items) << c.text;
  // Writing and reading are not exact inverses for empty items: {"a", ""} becomes "61|", which
  // reads back as one item, and {""} becomes empty text, which reads back as an empty list.
  EXPECT_EQ(Written(List({"a", ""})), "61|");
  EXPECT_EQ(Written(List({"", "a"})), "|61");
  EXPECT_EQ(Written(List({""})), "");
  // An item holding the separator survives through its hex form.
  const wxArrayString patterns = List({"*.c|C src file", "*.h|Header"});
  // The bar inside the first item is written as 7C, so the one plain bar in the text is the
  // separator between the items.
  EXPECT_EQ(Read<wxArrayString>(Written(patterns)), patterns);
}

// A range of "3|1" repeats a single item until the list has three. A list that already has two
// items is left as read.
TEST(ValueFormsTest, ListRepetitionRule) {
  EXPECT_EQ(Items(Read<wxArrayString>("61", "3|1")), (std::vector<std::string>{"a", "a", "a"}));
  // Each of these leaves one item: the second number is zero or missing, or the count itself is 1.
  for (const char* range : {"3|0", "3", "3|", "65535", "1|1"})
    EXPECT_EQ(Items(Read<wxArrayString>("61", range)), (std::vector<std::string>{"a"})) << range;
  EXPECT_EQ(Items(Read<wxArrayString>("61|62", "3|1")), (std::vector<std::string>{"a", "b"}));
}

// Parts are matched by position. Missing, empty or non-numeric ones become 0 without shifting the
// rest, and a fifth part is ignored.
TEST(ValueFormsTest, RectanglesTakeFourParts) {
  EXPECT_EQ(Read<wxRect>("10|20"), wxRect(10, 20, 0, 0));
  EXPECT_EQ(Read<wxRect>("1|2|3|4|5"), wxRect(1, 2, 3, 4));
  EXPECT_EQ(Read<wxRect>("5"), wxRect(5, 0, 0, 0));
  EXPECT_EQ(Read<wxRect>("x|7||9"), wxRect(0, 7, 0, 9));
  EXPECT_EQ(Read<wxRect>(""), wxRect(0, 0, 0, 0));
}
