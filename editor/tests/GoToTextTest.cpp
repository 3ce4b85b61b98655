// The Go To field's texts (line and column, relative forms, numbers by prefix) and the GUID
// text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QmTest.h"

#include "korHelpers.h"
#include "qmGoToText.h"
#include "qmGuidText.h"

TEST(GoToText, LineAndColumnForms) {
  // The caret stands on line 50 (1-based), 7 characters into it.
  struct Case {
    const wchar_t* text;
    long long line, column;
  } cases[] = {
      {L"120", 120, 7},        // the column offset is kept
      {L"120,5", 120, 4},      // column 5 is offset 4
      {L"120 +3", 120, 10},    // three right of the current column
      {L"120 -9", 120, 0},     // never left of the line start
      {L"+10", 60, 7},
      {L"-10", 40, 7},
      {L"-10,-2", 40, 5},
      {L"+10,-2", 60, 5},
      {L"-100", 1, 7},         // never above the first line
      {L"", 50, 7},            // an empty field keeps line and column
      {L"   ", 50, 7},
      {L"abc", 50, 7},         // no digits: the same
      {L"010", 8, 7},          // a leading 0 is octal
      {L"0x10", 16, 9},        // hexadecimal line, then "10" after the x gives column 10
      {L"  7 : 3 ", 7, 2},
      {L"0", 1, 7},
      {L"99999999999999999999999", 9223372036854775807LL, 7},  // capped, not wrapped
  };
  for (const Case& c : cases) {
    const qmGoToLineCol r = qmParseGoToLineCol(c.text, 50, 7);
    EXPECT_EQ(r.line, c.line) << std::wstring(c.text).size() << " " << wxString(c.text);
    EXPECT_EQ(r.column, c.column) << wxString(c.text);
  }
}

TEST(GoToText, NumbersFollowTheirPrefix) {
  struct Case {
    const wchar_t* text;
    long long value;
  } cases[] = {
      {L"31", 31}, {L"0x1F", 31}, {L"0X1f", 31}, {L"037", 31}, {L" 31 ", 31},
      {L"0", 0},   {L"", 0},      {L"x1", 0},    {L"09", 0},   {L"0x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(qmPrefixedNumberValue(c.text), c.value) << wxString(c.text);
}

TEST(GoToText, RelativeSignIsTrimmedAndRemoved) {
  struct Case {
    const wchar_t* text;
    int sign;
    const wchar_t* rest;
  } cases[] = {{L" +1 ", 1, L"1"}, {L"-1", -1, L"1"}, {L"3", 0, L"3"}, {L"", 0, L""}, {L" - ", -1, L""}};
  for (const Case& c : cases) {
    std::wstring t = c.text;
    EXPECT_EQ(qmGoToRelativeSign(t), c.sign) << wxString(c.text);
    EXPECT_EQ(t, c.rest);
  }
}

TEST(GuidText, TokensAndBytePairs) {
  // Our own GUIDs and the system's (the kernel hands out the text uuidgen prints).
  std::vector<wxString> guids = {kor::GenerateUUID()};
  const std::string system = qmtest::ReadFile("/proc/sys/kernel/random/uuid");
  if (!system.empty()) guids.push_back(wxString::FromUTF8(system.substr(0, system.find('\n'))));
  for (const wxString& text : guids) {
    const wxArrayString guid = GuidTokenizer(text);
    ASSERT_EQ(guid.size(), 5u) << text;
    const size_t lengths[] = {8, 4, 4, 4, 12};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(guid[i].size(), lengths[i]) << guid[i];
    // The last 16 digits are the eight bytes the array forms list.
    const wxArrayString pairs = GuidDivide((guid[3] + guid[4]).ToStdWstring());
    ASSERT_EQ(pairs.size(), 8u);
    EXPECT_EQ(pairs[0] + pairs[1], guid[3]);
  }

  const wxArrayString two = GuidTokenizer(wxT("1234-abcd"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], wxT("1234"));
  EXPECT_EQ(two[1], wxT("abcd"));
  EXPECT_EQ(GuidTokenizer(wxT("plain")).size(), 1u);
  const wxArrayString gap = GuidTokenizer(wxT("a--b-"));
  ASSERT_EQ(gap.size(), 3u);
  EXPECT_EQ(gap[1], wxT(""));

  const wxArrayString bytes = GuidDivide(L"0123456789abcdef");
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], wxT("01"));
  EXPECT_EQ(bytes[7], wxT("ef"));
  const wxArrayString odd = GuidDivide(L"abcde");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[1], wxT("cd"));
  EXPECT_TRUE(GuidDivide(L"").empty());
}
