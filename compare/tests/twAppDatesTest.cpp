// Date and time texts of the application helpers, checked against GNU date.
#include <gtest/gtest.h>

#include <sstream>

#include "QmTest.h"
#include "korLocaleText.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

typedef twAppHelpers H;

// The looked-up code and the element text both go in, because an element with code 0, such as
// "hhh", is expected to come back as its own text. Both flags default to 1, so a plain call hides
// neither date nor time elements.
wxString Element(const wxString& element, const wxDateTime& when, int date = 1, int time = 1) {
  return H::GetUsersDateTimeString(H::GetDateTimeFormatData(element), element, &when, date,
                                   time);
}

// GetDateTimeString rewrites its first argument, so the pattern is copied and the caller's table
// entry stays usable for the failure message.
wxString InPlace(const wxString& pattern, const wxDateTime& when) {
  wxString text = pattern;
  H::GetDateTimeString(text, when);
  return text;
}

}  // namespace

TEST(AppDates, ElementTable) {
  // The lookup matches whole elements and case: "M" is 15 but "m" is 5. Runs of other lengths,
  // such as "hhh" or "DD", other characters and the empty text give 0.
  const std::vector<std::pair<wxString, int>> codes = {
      {"h", 1},     {"hh", 2},   {"H", 3},    {"HH", 4},   {"m", 5},   {"mm", 6},
      {"s", 7},     {"ss", 8},   {"t", 9},    {"tt", 10},  {"d", 11},  {"dd", 12},
      {"ddd", 13},  {"dddd", 14}, {"M", 15},  {"MM", 16},  {"MMM", 17}, {"MMMM", 18},
      {"yy", 19},   {"yyyy", 20}, {"D", 21},  {"DDD", 22}, {"w", 23},  {"ww", 24},
      {"~", 25},    {"/", 26},   {":", 27},   {"hhh", 0},  {"yyy", 0}, {"//", 0},
      {"-", 0},     {",", 0},    {"y", 0},    {"DD", 0},   {"", 0},    {"W", 0}};
  for (const auto& c : codes) EXPECT_EQ(H::GetDateTimeFormatData(c.first), c.second) << c.first;
}

TEST(AppDates, ElementOutputs) {
  struct Case {
    wxDateTime when;
    wxString element, text;
  };
  // Day, hour, minute and second are all below ten here, so padded and plain forms differ. With
  // noon and one o'clock the three times pin down "h": hour 0 stays "0", 12 stays "12" and 13
  // becomes "1".
  const wxDateTime midnight(5, wxDateTime::Oct, 2024, 0, 5, 7);
  const wxDateTime noon(12, wxDateTime::Mar, 2024, 12, 30, 0);
  const wxDateTime one(9, wxDateTime::Jan, 2025, 13, 0, 0);
  const wxDateTime april(10, wxDateTime::Apr, 2024, 9, 0, 0);
  // Days of the year follow the leap year: 10 April 2024 is 31 + 29 + 31 + 10 = 101. The weeks
  // expected here fit day of year / 7 + 1 in whole numbers, not ISO weeks: day 6 gives 1, day 7
  // gives 2 and day 366 gives 53.
  const std::vector<Case> cases = {
      {midnight, "h", "0"},    {midnight, "hh", "00"},  {midnight, "mm", "05"},
      {midnight, "tt", "AM"},  {midnight, "t", "A"},    {midnight, "s", "7"},
      {midnight, "ss", "07"},  {midnight, "m", "5"},    {midnight, "H", "0"},
      {midnight, "HH", "00"},  {noon, "h", "12"},       {noon, "tt", "PM"},
      {noon, "t", "P"},        {one, "h", "1"},         {one, "HH", "13"},
      {midnight, "MM", "10"},  {midnight, "dd", "05"},  {midnight, "yy", "24"},
      {midnight, "d", "5"},    {midnight, "M", "10"},   {midnight, "yyyy", "2024"},
      {noon, "MM", "03"},      {one, "DDD", "009"},     {one, "D", "9"},
      {april, "DDD", "101"},   {april, "D", "101"},     {midnight, "~", " "},
      {midnight, "/", "/"},    {midnight, ":", ":"},    {midnight, "hhh", "hhh"},
      {midnight, "-", "-"},    {midnight, "dddd", "Saturday"}, {midnight, "ddd", "Sat"},
      {midnight, "MMMM", "October"}, {midnight, "MMM", "Oct"},
      {wxDateTime(6, wxDateTime::Jan, 2025), "w", "1"},
      {wxDateTime(7, wxDateTime::Jan, 2025), "w", "2"},
      {wxDateTime(6, wxDateTime::Jan, 2025), "ww", "01"},
      {wxDateTime(7, wxDateTime::Jan, 2025), "ww", "02"},
      {wxDateTime(31, wxDateTime::Dec, 2024), "ww", "53"},
  };
  for (const Case& c : cases) EXPECT_EQ(Element(c.element, c.when), c.text) << c.element;

  // The flags: date elements need the date flag, time elements the time flag.
  for (const char* e : {"/", "d", "dd", "MMM", "yyyy", "D", "w"}) {
    EXPECT_EQ(Element(e, midnight, 0, 1), "") << e;
    EXPECT_NE(Element(e, midnight, 1, 0), "") << e;
  }
  for (const char* e : {":", "h", "HH", "mm", "ss", "tt"}) {
    EXPECT_EQ(Element(e, midnight, 1, 0), "") << e;
    EXPECT_NE(Element(e, midnight, 0, 1), "") << e;
  }
  // Blanks, punctuation and unknown runs belong to neither side, so they appear even with both
  // flags off.
  for (const char* e : {"~", "-", " ", "hhh", ", "}) {
    EXPECT_EQ(Element(e, midnight, 0, 1), Element(e, midnight, 1, 0)) << e;
    EXPECT_NE(Element(e, midnight, 0, 0), "") << e;
  }
  // A null time gives an empty text although both flags are on.
  EXPECT_EQ(H::GetUsersDateTimeString(11, "d", nullptr, 1, 1), "");
  EXPECT_EQ(H::GetUsersDateTimeString(200, "zz", &midnight, 0, 0), "zz");
}

TEST(AppDates, SeparatorsAndDefaultPattern) {
  EXPECT_EQ(H::GetSystemDateTimeSeparator(1), "/");
  EXPECT_EQ(H::GetSystemDateTimeSeparator(0), ":");
  EXPECT_EQ(H::GetLocalDateFormat(), 0);
  twConfig::SetupPaths("", "");
  twConfig* config = twConfig::Instance();
  const wxString saved = config->displaySetDateAndTimeFormat_;
  EXPECT_EQ(H::GetSystemDTF(0), saved);
  config->displaySetDateAndTimeFormat_ = "";
  // Orders other than 1 and 2 fall back to month first. The order counts only while the configured
  // format is empty.
  for (int order : {0, 3, -1, 99}) EXPECT_EQ(H::GetSystemDTF(order), "M/d/yyyy H:mm:ss") << order;
  EXPECT_EQ(H::GetSystemDTF(1), "d/M/yyyy H:mm:ss");
  EXPECT_EQ(H::GetSystemDTF(2), "yyyy/M/d H:mm:ss");
  config->displaySetDateAndTimeFormat_ = "yy~MM";
  EXPECT_EQ(H::GetSystemDTF(1), "yy~MM");
  // The saved format goes back before Cleanup, since that writes changed settings to disk and
  // would keep the test pattern.
  config->displaySetDateAndTimeFormat_ = saved;
  twConfig::Cleanup();
  twConfig::RemoveSessionTempDir();
}

TEST(AppDates, ConsecutiveCounts) {
  // The count starts at the given index and stops at the first different character. Index 4 is the
  // comma, and 6 and 60 lie past the end, so these give 0.
  EXPECT_EQ(H::ConsecutiveCountOfChar('d', 0, "dddd,d"), 4);
  EXPECT_EQ(H::ConsecutiveCountOfChar('d', 5, "dddd,d"), 1);
  EXPECT_EQ(H::ConsecutiveCountOfChar('d', 4, "dddd,d"), 0);
  EXPECT_EQ(H::ConsecutiveCountOfChar('d', 6, "dddd,d"), 0);
  EXPECT_EQ(H::ConsecutiveCountOfChar('d', 60, "dddd,d"), 0);
}

TEST(AppDates, InPlacePatterns) {
  const wxDateTime when(5, wxDateTime::Oct, 2024, 0, 5, 7);  // a Saturday
  const wxDateTime pm(5, wxDateTime::Oct, 2024, 15, 4, 0);
  struct Case {
    wxDateTime when;
    wxString pattern, text;
  };
  // Names put in must not be read again as pattern: "Saturday" itself holds a "d", a "t" and a
  // "y". Unlike the single elements, "t" and "tt" give lower case here, and "w" is the ISO week.
  // Runs without a meaning, such as "yyy", stay as typed, and "yyyy" fills a short year with a
  // blank.
  const std::vector<Case> cases = {
      {when, "dddd, MMMM d", "Saturday, October 5"},
      {when, "ddd MMM", "Sat Oct"},
      {when, "w/", "40/"},
      {when, "ww/D/DDD", "40/279/279"},
      {when, "yyyy", "2024"},
      {wxDateTime(1, wxDateTime::Jan, 999), "yyyy", " 999"},
      {wxDateTime(1, wxDateTime::Jan, 999), "yy|", "9|"},
      {when, "yyy y", "yyy y"},
      {when, "yy", "24"},
      {when, "h:mm:ss t", "0:05:07 a"},
      {pm, "hh:m tt", "03:4 pm"},
      {pm, "HH~H", "15 15"},
      {when, "hhh DD", "hhh DD"},
      {when, "~~", "  "},
      {when, "M/d/yyyy", "10/5/2024"},
      {when, "MM-dd", "10-05"},
      {when, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(InPlace(c.pattern, c.when), c.text) << c.pattern;
  // The ISO week: 1 January 2027 is a Friday of week 53 of 2026.
  EXPECT_EQ(InPlace("w", wxDateTime(1, wxDateTime::Jan, 2027)), "53");
}

TEST(AppDates, AgreeWithGnuDateForFourYears) {
  if (!qmtest::HaveProgram("date")) GTEST_SKIP() << "no date";
  std::string days;
  std::vector<wxDateTime> dates;
  // Noon keeps each step well away from midnight, so a clock change cannot move it to a
  // neighbouring day.
  for (wxDateTime d(1, wxDateTime::Jan, 2024, 12); d.GetYear() <= 2027; d += wxDateSpan::Day()) {
    dates.push_back(d);
    days += d.Format("%Y-%m-%d 12:00\n").ToStdString();
  }
  const std::string list = qmtest::MakeTempDir("dates") + "/days";
  qmtest::WriteFile(list, days);
  // The C locale makes date print English names whatever the user's language. It answers one line
  // per input line in the same order, so line i belongs to dates[i].
  const qmtest::RunResult r =
      qmtest::Run({"env", "LC_ALL=C.UTF-8", "date", "-f", list, "+%j %V %A %B"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  size_t i = 0;
  std::string line;
  while (std::getline(lines, line)) {
    // This must come before the indexing below; a surplus output line ends the test instead of
    // reading past the vector.
    ASSERT_LT(i, dates.size());
    const wxDateTime& d = dates[i++];
    std::istringstream f(line);
    int dayOfYear = 0, week = 0;
    std::string weekday, month;
    // Reading into int drops leading zeros, so "009" becomes 9 and compares with the unpadded "D".
    f >> dayOfYear >> week >> weekday >> month;
    EXPECT_EQ(Element("D", d), wxString::Format("%d", dayOfYear)) << line;
    EXPECT_EQ(InPlace("D", d), wxString::Format("%d", dayOfYear)) << line;
    // The week is compared only through the in-place pattern, because the single element counts
    // differently: 6 January 2025 is week 1 there but ISO week 2.
    EXPECT_EQ(InPlace("w", d), wxString::Format("%d", week)) << line;
    EXPECT_EQ(Element("dddd", d), weekday) << line;
    EXPECT_EQ(Element("MMMM", d), month) << line;
    EXPECT_EQ(InPlace("dddd MMMM", d), weekday + " " + month) << line;
  }
  // Catches output that ends early, which the loop alone would accept.
  EXPECT_EQ(i, dates.size());
  EXPECT_EQ(dates.size(), 366u + 365 + 365 + 365);
}

TEST(AppDates, FinderTextIsTheSharedOne) {
  // An invalid date gives an empty text.
  EXPECT_EQ(H::GetFinderDateTimeString(wxDateTime()), "");
  for (const wxDateTime& when : {wxDateTime(1, wxDateTime::Jan, 1999, 0, 0, 0),
                                 wxDateTime(29, wxDateTime::Feb, 2032, 23, 59, 58)}) {
    const wxString text = H::GetFinderDateTimeString(when);
    EXPECT_EQ(text, kor::GetFinderDateTimeString(when));
    EXPECT_NE(text.Find(when.Format("%Y")), wxNOT_FOUND) << text;
    // The exact layout is left to the shared helper; only the year's presence and the locale's
    // time after a blank at the end are fixed here.
    EXPECT_TRUE(text.EndsWith(" " + when.Format("%X"))) << text;
  }
}
