// The sort options record: its stored text, reading partial and odd texts, copying,
// comparing and resetting.
#include <gtest/gtest.h>

#include <memory>

#include <wx/object.h>

#include "qmGNUSortData.h"

namespace {

// What a default record stores: 42 positions split by '|'. Positions 0 to 12 hold the general
// options, then come four keys of seven positions each (four texts, two booleans and a number),
// and position 41 is outputToNewFile. Free texts are stored as hex, so the 43 at position 11 is
// the locale "C".
const char* const kDefaultText =
    "0|false|0|false|false|false|false|false|false||false|43|true|||||false|false|0|||||false|false|0|||||"
    "false|false|0|||||false|false|0|false";

wxString Stored(const qmGNUSortData& d) {
  // Starts with other text, so the comparisons also show that ToString replaces the string instead
  // of appending to it.
  wxString text = "junk";
  ToString(d, text, wxString(), wxString());
  return text;
}

}  // namespace

TEST(GNUSortData, DefaultsAndTheirText) {
  qmGNUSortData d;
  EXPECT_EQ(Stored(d), kDefaultText);
  EXPECT_EQ(d.locale, "C");
  EXPECT_TRUE(d.useEntireLine);
  qmGNUSortData read;
  FromString(read, kDefaultText, wxString(), wxString());
  EXPECT_EQ(read, d);
  FromString(read, wxString(), wxString(), wxString());
  EXPECT_EQ(read, d);
  // The class is looked up by its name at run time, so this needs the class to stay registered
  // with wxWidgets under exactly this string; an unknown name gives null. The caller owns the new
  // object.
  std::unique_ptr<wxObject> made(wxCreateDynamicObject("qmGNUSortData"));
  EXPECT_TRUE(dynamic_cast<qmGNUSortData*>(made.get()) != nullptr);
}

TEST(GNUSortData, EveryFieldRoundTrips) {
  qmGNUSortData d;
  d.scope = 1;
  d.mergeResults = true;
  d.sortOrder = 3;
  d.removeDuplicates = d.ignoreCase = d.reverseOrder = d.stableSort = true;
  d.ignoreLeadingBlanks = d.useDelimiter = d.useLocale = true;
  d.delimiter = ",";
  // The separator and a non-ASCII letter inside a value must survive, here and in startChar below.
  d.locale = wxString::FromUTF8("fr_FR.UTF-8é|");
  d.useEntireLine = false;
  // Values differ from key to key, so keys stored or read in the wrong order would not compare
  // equal: key 0 gets fields 1 and 2, key 3 gets 4 and 5.
  for (int k = 0; k < qmGNUSortData::kKeyCount; ++k) {
    d.keys[k].startField = wxString::Format("%d", k + 1);
    d.keys[k].endField = wxString::Format("%d", k + 2);
    d.keys[k].startChar = "x|y";
    d.keys[k].endChar = wxString::Format("%d", 10 * k);
    d.keys[k].keyIgnoreCase = k % 2 == 0;
    d.keys[k].keyIgnoreBlanks = k % 2 == 1;
    d.keys[k].keyOrder = k + 1;
  }
  d.outputToNewFile = true;
  const wxString text = Stored(d);
  // A '|' written as itself would add to this count: one from the locale and one from each key's
  // startChar.
  EXPECT_EQ(text.Freq('|'), qmGNUSortData::kStoredPositions - 1);
  EXPECT_TRUE(text.StartsWith("1|true|3|true|true|true|true|true|true|2C|true|")) << text;
  qmGNUSortData back;
  back.FromString(text, wxString(), wxString());
  EXPECT_EQ(back, d);
}

TEST(GNUSortData, PartialAndOddTexts) {
  struct Case {
    const char* text;
    int scope;
    bool merge;
    int order;
    bool outputToNewFile;
  } cases[] = {
      {"1|true|2", 1, true, 2, false},
      {"0||0", 0, true, 0, false},  // an empty boolean position reads as true
      {"1|FALSE|2|||", 1, false, 2, false},  // trailing separators stand for nothing
      {"7abc|False|x", 7, false, 0, false},
      {"|", 0, false, 0, false},
  };
  // A number is read from its leading digits ("7abc" gives 7, "x" gives 0), and "false" in any of
  // these capitalisations is false. For "|", an empty position 1 would read as true; merge stays
  // false because trailing separators are dropped first.
  for (const Case& c : cases) {
    qmGNUSortData d;
    d.FromString(c.text, wxString(), wxString());
    EXPECT_EQ(d.scope, c.scope) << c.text;
    EXPECT_EQ(d.mergeResults, c.merge) << c.text;
    EXPECT_EQ(d.sortOrder, c.order) << c.text;
    EXPECT_EQ(d.outputToNewFile, c.outputToNewFile) << c.text;
    // Positions the text does not reach keep their values.
    EXPECT_EQ(d.locale, "C") << c.text;
    EXPECT_TRUE(d.useEntireLine) << c.text;
  }
  // Positions after the 42nd are ignored.
  qmGNUSortData d;
  // BeforeLast removes the final "false", so "true" becomes position 41, and "false" and "9" fall
  // beyond the end. Were they read, the flag could change back.
  d.FromString(wxString(kDefaultText).BeforeLast('|') + "|true|false|9", wxString(), wxString());
  EXPECT_TRUE(d.outputToNewFile);
}

TEST(GNUSortData, CopyCompareAndInit) {
  qmGNUSortData d;
  d.zeroTerminated = true;
  d.keys[0].startField = "2";
  d.keys[0].endField = "3";
  d.keys[0].startChar = "1";
  d.keys[0].endChar = "4";
  d.keys[0].keyOrder = 2;
  d.keys[0].keyIgnoreCase = true;
  d.locale = "de_DE";
  d.useEntireLine = false;
  d.scope = 1;

  qmGNUSortData copy(d);
  EXPECT_EQ(copy, d);
  qmGNUSortData assigned;
  assigned = d;
  EXPECT_EQ(assigned, d);
  EXPECT_TRUE(assigned.zeroTerminated);

  // zeroTerminated is not stored and does not change with a stored text.
  qmGNUSortData plain;
  EXPECT_NE(plain, d);
  plain.FromString(Stored(d), wxString(), wxString());
  EXPECT_FALSE(plain.zeroTerminated);
  // The stored fields now match, so the remaining difference is zeroTerminated: comparing does
  // take it into account, although the text does not carry it.
  EXPECT_NE(plain, d);
  plain.zeroTerminated = true;
  EXPECT_EQ(plain, d);

  // Init is not the same as a new record: it resets the options and each checked key flag and
  // order, but leaves the key's four texts as they were.
  d.Init();
  EXPECT_EQ(d.keys[0].startField, "2");
  EXPECT_EQ(d.keys[0].endField, "3");
  EXPECT_EQ(d.keys[0].startChar, "1");
  EXPECT_EQ(d.keys[0].endChar, "4");
  EXPECT_EQ(d.keys[0].keyOrder, 0);
  EXPECT_FALSE(d.keys[0].keyIgnoreCase);
  EXPECT_EQ(d.locale, "C");
  EXPECT_TRUE(d.useEntireLine);
  EXPECT_EQ(d.scope, 0);
  EXPECT_FALSE(d.zeroTerminated);
}

TEST(GNUSortData, HexTextPositions) {
  // Delimiter at position 9, locale at 11, key texts at 13 to 16.
  struct Case {
    const char* delimiter;
    const char* locale;
    const char* startField;
    const char* delimiterHex;
    const char* localeHex;
    const char* startFieldHex;
  } cases[] = {
      {",", "C", "", "2C", "43", ""},
      {"", "en_US.UTF-8", " 2", "", "656E5F55532E5554462D38", "2032"},
      {"\xC3\xA9", "de_DE.utf8", "10", "C3A9", "64655F44452E75746638", "3130"},
  };
  for (const Case& c : cases) {
    qmGNUSortData d;
    d.delimiter = wxString::FromUTF8(c.delimiter);
    d.locale = c.locale;
    d.keys[0].startField = c.startField;
    // The '\0' turns off wxSplit's escape character, so the text is cut at each '|', and empty
    // positions are kept.
    const wxArrayString positions = wxSplit(Stored(d), '|', '\0');
    // Must stop the test on a mismatch, since the lines below index into the array.
    ASSERT_EQ(positions.size(), static_cast<size_t>(qmGNUSortData::kStoredPositions));
    EXPECT_EQ(positions[9], c.delimiterHex);
    EXPECT_EQ(positions[11], c.localeHex);
    EXPECT_EQ(positions[13], c.startFieldHex);
    qmGNUSortData back;
    back.FromString(Stored(d), wxString(), wxString());
    EXPECT_EQ(back, d) << c.locale;
  }
  // A single hex digit left at the end is dropped.
  qmGNUSortData d;
  // Position 9, "2C3", gives the byte 2C, a comma, and loses the 3. Position 11, "4", has no whole
  // pair, so the locale becomes empty instead of keeping its default "C": the text does reach that
  // position.
  d.FromString("0|false|0|false|false|false|false|false|true|2C3|false|4", wxString(), wxString());
  EXPECT_EQ(d.delimiter, ",");
  EXPECT_EQ(d.locale, "");
  EXPECT_TRUE(d.useDelimiter);
}
