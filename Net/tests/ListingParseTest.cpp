// FTP listing line parsers: the rules of each layout as tables of lines, real listings of two
// servers, and the standard's MLSD examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QmTest.h"
#include "parse_ftp.h"

using namespace kor;

namespace {

// The marker can't be -1, because some layouts really give -1 for a size or a second that the line
// doesn't tell.
constexpr int kAny = -999;

// The expected fields of one line; kAny skips a number.
struct Expect {
  // A null name skips the comparison of names.
  const char* name;
  long long size;
  // Permissions are the octal digits written as a decimal number: rw-r--r-- is 644, not 420.
  int year, month, day, hour, minute, second, permissions;
  int isDir, isLink;  // 0, 1 or kAny
};

struct Row {
  const char* line;
  ServerType type;
  // For a line that must be rejected the expected fields are not looked at, so such rows leave
  // them empty.
  bool accepted;
  Expect expect;
  // Columns are counted from 0, and -1 means that none is configured.
  int nameIndex = -1;
  int sizeIndex = -1;
  bool listFilter = false;
};

// Local time is UTC inside these tables, so MLSD times read as written.
class ListingParse : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    // The text is copied at once, since getenv's pointer may no longer be valid after the setenv
    // below changes the variable.
    savedTz = tz ? tz : "";
    // Keeps an unset variable apart from an empty one, so TearDown can restore either state.
    hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes up the changed variable when tzset runs. Without this call a later
    // conversion might still use the old zone.
    tzset();
  }
  void TearDown() override {
    if (hadTz) setenv("TZ", savedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  // "Today" is March 2024 unless a test says otherwise.
  static ListingParseState Today(int year = 2024, int month = 3) {
    // The parsers get the date from this record and not from the clock, so the expected years
    // don't change with the day the tests run.
    ListingParseState state;
    state.currentYear = year;
    state.currentMonth = month;
    return state;
  }

  // The state comes by value, so whatever a line changes in it is gone before the next row. Tests
  // of rules that span several lines call ParseLine directly with one state.
  static void Check(const Row& row, ListingParseState state) {
    FTPDirEntry entry;
    ClearEntry(&entry);
    const bool accepted =
        ParseLine(row.listFilter, false, row.type, row.nameIndex, row.sizeIndex, -1, true, &entry, row.line, state);
    // A failed ASSERT leaves this helper but not the test that called it, so the remaining rows
    // are still checked.
    ASSERT_EQ(accepted, row.accepted) << row.type << " [" << row.line << "]";
    if (!accepted) return;
    ExpectEntry(entry, row.expect, row.line);
  }

  static void ExpectEntry(const FTPDirEntry& entry, const Expect& e, const std::string& line) {
    if (e.name) {
      EXPECT_STREQ(entry.name, e.name) << line;
    }
    // Compares as long long, so that sizes past 32 bits and the true or false kinds go through one
    // function. The row's kind is 0, 1 or kAny.
    auto num = [&](long long want, long long got, const char* what) {
      if (want != kAny) {
        EXPECT_EQ(got, want) << what << " of [" << line << "]";
      }
    };
    num(e.size, entry.size, "size");
    num(e.year, entry.year, "year");
    num(e.month, entry.month, "month");
    num(e.day, entry.day, "day");
    num(e.hour, entry.hour, "hour");
    num(e.minute, entry.minute, "minute");
    num(e.second, entry.second, "second");
    num(e.permissions, entry.permissions, "permissions");
    num(e.isDir, entry.isDir, "isDir");
    num(e.isLink, entry.isLink, "isLink");
  }

  std::string savedTz;
  bool hadTz = false;
};

}  // namespace

TEST_F(ListingParse, PieceHelpers) {
  char out[8];
  // The result is the offset at which the piece starts, not its number. A run of delimiters counts
  // as one, so in "a  b" piece 1 starts at offset 3.
  EXPECT_EQ(ParseStringRetIndex("a  b", " ", 1, out, sizeof out), 3);
  EXPECT_STREQ(out, "b");
  EXPECT_EQ(ParseStringRetIndex("abc", ":", 0, out, sizeof out), -1);  // no delimiter at all
  EXPECT_STREQ(out, "");
  // A delimiter after the piece is enough, even with nothing behind it; the same text without one
  // was refused just above.
  EXPECT_EQ(ParseStringRetIndex("abc:", ":", 0, out, sizeof out), 0);
  EXPECT_STREQ(out, "abc");
  // Delimiters in front are skipped and make no empty piece, so piece 0 starts at offset 1.
  EXPECT_EQ(ParseStringRetIndex(" abc", " ", 0, out, sizeof out), 1);
  EXPECT_STREQ(out, "abc");
  // A piece past the last, an empty delimiter set and a null text are all refused with -1.
  EXPECT_EQ(ParseStringRetIndex("a b", " ", 2, out, sizeof out), -1);
  EXPECT_EQ(ParseStringRetIndex("a b", "", 0, out, sizeof out), -1);
  EXPECT_EQ(ParseStringRetIndex(nullptr, " ", 0, out, sizeof out), -1);
  EXPECT_EQ(ParseStringRetIndex("1234567 x", " ", 0, out, sizeof out), 0);  // 7 bytes fit in 8
  // Eight characters and their terminating zero need nine bytes. A piece that doesn't fit is
  // refused, not shortened.
  EXPECT_EQ(ParseStringRetIndex("12345678 x", " ", 0, out, sizeof out), -1);
  EXPECT_EQ(GetParseStringPieces("  a b\tc  ", " \t"), 3);
  // Counting takes a text without a delimiter as one piece, although reading piece 0 of such a
  // text is refused. Callers can't infer from a count of 1 that the piece can be read.
  EXPECT_EQ(GetParseStringPieces("abc", " "), 1);
  EXPECT_EQ(GetParseStringPieces("", " "), 0);
  long long number = 7;
  // A number is read from the start of its piece and ends at the first other character: 1024W
  // gives 1024 and 5/6 gives 5.
  EXPECT_TRUE(ParseString("x 1024W 5/6", " ", 1, &number));
  EXPECT_EQ(number, 1024);
  EXPECT_TRUE(ParseString("x 1024W 5/6", " ", 2, &number));
  EXPECT_EQ(number, 5);
  // A failed read returns false and leaves the number as it was, here the 5 from before. The
  // parsers can therefore preset a default.
  EXPECT_FALSE(ParseString("x 1", " ", 3, &number));
  EXPECT_EQ(number, 5);
  long small = 0;
  EXPECT_TRUE(ParseString("a -12", " ", 1, &small));
  EXPECT_EQ(small, -12);
  char fact[16];
  // The fact's name is found whatever its case, and its value runs up to the next semicolon. A
  // fact without the closing semicolon, like an absent one, gives an empty text.
  ParseFact("type=dir;size=5;", "SIZE=", fact, sizeof fact);
  EXPECT_STREQ(fact, "5");
  ParseFact("type=dir;size=5", "size=", fact, sizeof fact);
  EXPECT_STREQ(fact, "");
  ParseFact("type=dir;", "size=", fact, sizeof fact);
  EXPECT_STREQ(fact, "");
}

TEST_F(ListingParse, UnixLinesFoundByTheirMonth) {
  // A line with a time and no year takes the current year, or the year before if its month is
  // later than the current one: in March 2024, Jan 12 is 2024 and Dec 24 is 2023. A line with a
  // year and no time reads as 12:00. In a mode the letters s, S and T add nothing: rwsr-Sr-T is 6,
  // 4 and 4. A slash at the end of the name makes a folder and is cut off.
  const Row rows[] = {
      {"-rw-r--r--   1 owner group   1234 Jan 12 10:30 two words", ServerTypeAuto, true,
       {"two words", 1234, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"drwxr-xr-x   2 owner group   4096 Dec 24  2021 folder", ServerTypeAuto, true,
       {"folder", 4096, 2021, 12, 24, 12, 0, 0, 755, 1, 0}},
      {"-rw-r--r--   1 owner group   1 Dec 24 10:00 late", ServerTypeAuto, true,
       {"late", 1, 2023, 12, 24, 10, 0, 0, kAny, 0, 0}},
      {"lrwxrwxrwx   1 owner group     10 Jan 12 10:30 link -> target", ServerTypeAuto, true,
       {"link", 10, kAny, 1, 12, kAny, kAny, kAny, 777, 0, 1}},
      {"-rw-r--r--   1 owner group   1234 Feb  3  2020 12:00 data.csv", ServerTypeAuto, true,
       {"data.csv", 1234, 2020, 2, 3, 12, 0, 0, 644, 0, 0}},
      {"-rw-r--r--   1 owner group   5 jan 2 10:00 lower", ServerTypeVShell, true,
       {"lower", 5, kAny, 1, 2, 10, 0, kAny, kAny, 0, 0}},
      {"-rw-r--r--   1 owner group   5 JAN 2 10:00 upper", ServerTypeTandemOSS, true,
       {"upper", 5, kAny, 1, 2, kAny, kAny, kAny, kAny, 0, 0}},
      {"-rw-r--r--   1 owner group   5 F\xE9v 2 10:00 french", ServerTypeAuto, true,
       {"french", 5, 2024, 2, 2, kAny, kAny, kAny, kAny, 0, 0}},
      {"-rw-r--r--   1 owner group   5 Ao\xFB 2 10:00 august", ServerTypeAuto, true,
       {"august", 5, 2023, 8, 2, kAny, kAny, kAny, kAny, 0, 0}},
      {"-rw-r--r--   1 owner group   5 D\xE9" "c 2 2001 december", ServerTypeAuto, true,
       {"december", 5, 2001, 12, 2, kAny, kAny, kAny, kAny, 0, 0}},
      {"-rw-r--r--   1 owner group   5 M\xE4r 2 10:00 march", ServerTypeAuto, true,
       {"march", 5, 2024, 3, 2, kAny, kAny, kAny, kAny, 0, 0}},
      {"-rwsr-Sr-T   1 owner group   5 Mar 2 10:00 special", ServerTypeAuto, true,
       {"special", 5, kAny, kAny, kAny, kAny, kAny, kAny, 644, 0, 0}},
      {"drwxr-xr-x   1 owner group   5 Mar 2 10:00 slash/", ServerTypeAuto, true,
       {"slash", 5, kAny, kAny, kAny, kAny, kAny, kAny, 755, 1, 0}},
      {"-rw-r--r--   1 owner group   5 May 2 10:00 slashdir/", ServerTypeAuto, true,
       {"slashdir", 5, kAny, kAny, kAny, kAny, kAny, kAny, kAny, 1, 0}},
      // Names with blanks and non-ASCII bytes are kept whole, links cut before their first arrow,
      // sizes past 32 bits kept, numbers too long for a size read as none.
      {"-rw-r--r--   1 owner group   1234 Jan 12 10:30 name with  two  spaces", ServerTypeAuto, true,
       {"name with  two  spaces", 1234, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 o g 99 Feb 29  2020 Gr\xC3\xBC\xC3\x9F e \xE4\xB8\xAD.txt", ServerTypeAuto, true,
       {"Gr\xC3\xBC\xC3\x9F e \xE4\xB8\xAD.txt", 99, 2020, 2, 29, 12, 0, 0, 644, 0, 0}},
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 my link -> target dir", ServerTypeAuto, true,
       {"my link", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 a b -> c -> d", ServerTypeAuto, true,
       {"a b", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 padded \t  -> t", ServerTypeAuto, true,
       {"padded", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"-rw-r--r-- 1 o g 5000000000 Dec 24  2021 big", ServerTypeAuto, true,
       {"big", 5000000000LL, 2021, 12, 24, 12, 0, 0, 644, 0, 0}},
      {"-rw-r--r--\t1\to\tg\t12\tJan\t2\t10:00\ttabbed name", ServerTypeAuto, true,
       {"tabbed name", 12, 2024, 1, 2, 10, 0, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 o g 5 Jan 2 10:00 trail  ", ServerTypeAuto, true,
       {"trail  ", 5, 2024, 1, 2, 10, 0, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 o g 123456789012345678901234567890123456789012345678901234567890 Jan 2 10:00 huge",
       ServerTypeAuto, true, {"huge", 0, 2024, 1, 2, 10, 0, 0, 644, 0, 0}},
      {"drwx------ 1 o g 5 Jan 2 2023 10:00 dir with time", ServerTypeAuto, true,
       {"dir with time", 5, 2023, 1, 2, 10, 0, 0, 700, 1, 0}},
      {"-rw-r----- 1 o g 5 Jan 2 10:00 -> odd", ServerTypeAuto, true, {"-> odd", 5, 2024, 1, 2, 10, 0, 0, 640, 0, 0}},
      {"lrw-r----- 1 o g 5 Jan 2 10:00 -> odd", ServerTypeAuto, true, {"->", 5, 2024, 1, 2, 10, 0, 0, 640, 0, 1}},
      {"total 12", ServerTypeAuto, false, {}},
      {"TOTAL 12", ServerTypeUNIX, false, {}},
      {"Totals.txt", ServerTypeFileNameOnly, false, {}},
      {"tOtAl 3", ServerTypeMVS, false, {}},
  };
  for (const Row& row : rows) Check(row, Today());

  // Read on March 1, March 24 is this year: only months are compared.
  Check({"-rw-r--r-- 1 o g 1 Mar 24 10:00 x", ServerTypeAuto, true, {"x", 1, 2024, 3, 24, 10, 0, 0, kAny, 0, 0}},
        Today(2024, 3));
  // Across the year end: December dates read in January belong to the year before.
  Check({"-rw-r--r-- 1 o g 1 Dec 31 23:59 x", ServerTypeAuto, true, {"x", 1, 2024, 12, 31, 23, 59, 0, kAny, 0, 0}},
        Today(2025, 1));
  // January is not later than the current January, so this date stays in 2025, one minute after
  // the turn of the year.
  Check({"-rw-r--r-- 1 o g 1 Jan 1 00:01 x", ServerTypeAuto, true, {"x", 1, 2025, 1, 1, 0, 1, 0, kAny, 0, 0}},
        Today(2025, 1));
}

// A name is the rest of its line when that fits in 255 bytes, else its piece alone, and no name
// when the piece is longer; the mode's letters count only in their places, and only a mode of
// ten letters counts; a ">" alone makes no link.
TEST_F(ListingParse, NamesAndModesAtTheirLimits) {
  // These 31 bytes are followed by the name. The limit under test is on the name, not on the whole
  // line.
  const std::string prefix = "-rw-r--r-- 1 o g 5 Jan 2 10:00 ";
  // With a blank and 54 more letters the name is 200 + 1 + 54 = 255 bytes and is kept whole. With
  // 55 letters it is 256, so the name falls back to its first piece of 200.
  const std::string piece(200, 'n');
  // The rows own their strings, because Row and Expect hold bare pointers. The pointers taken in
  // the loop stay valid while Check runs.
  const struct {
    std::string line;
    std::string name;
    int permissions, isLink;
  } rows[] = {
      {prefix + std::string(255, 'n'), std::string(255, 'n'), 644, 0},
      {prefix + piece + " " + std::string(54, 'm'), piece + " " + std::string(54, 'm'), 644, 0},
      {prefix + piece + " " + std::string(55, 'm'), piece, 644, 0},
      {prefix + std::string(256, 'n'), "", 644, 0},
      {"-rwSr-sr-T 1 o g 5 Jan 2 10:00 odd letters", "odd letters", 644, 0},
      {"-rw-r--r--x 1 o g 5 Jan 2 10:00 eleven letters", "eleven letters", 0, 0},
      {"l--------- 1 o g 5 Jan 2 10:00 no arrow", "no arrow", 0, 1},
      {"-rw-r--r-- 1 o g 5 Jan 2 10:00 a>b -x", "a>b -x", 644, 0},
  };
  for (const auto& row : rows) {
    Check({row.line.c_str(), ServerTypeAuto, true,
           {row.name.c_str(), 5, 2024, 1, 2, 10, 0, 0, row.permissions, 0, row.isLink}},
          Today());
  }
}

// " -> " parts a link's name from its target, and only a link's: a file or folder whose name
// holds an arrow keeps its whole name in every layout whose lines say what an entry is (a Unix
// mode, an AS/400 object type, OS-9 attributes, a Stratus section, MLSD facts, a DOS <DIR>). A
// line that says nothing of its kind is a link by its arrow.
TEST_F(ListingParse, AnArrowPartsOnlyALinkFromItsTarget) {
  // The first piece decides whether the arrow is looked at. A mode of ten letters, also with a +
  // or @ behind it, tells the kind, although the marked form gives no permissions and reads 0. An
  // eleventh letter x, an unknown letter such as X or a wrong first letter makes it no mode, and
  // then the arrow alone makes the link. A link is cut at its first arrow, so "x -> y -> z" is
  // named "x".
  const Row rows[] = {
      // Unix lines found by their month.
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 x -> y -> z", ServerTypeAuto, true, {"x", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"lrwxrwxrwx 1 o g 7 Mar  1 09:05 my link -> a b", ServerTypeAuto, true,
       {"my link", 7, 2024, 3, 1, 9, 5, 0, 777, 0, 1}},
      {"lrwxrwxrwx+ 1 o g 7 Mar  1 09:05 marked -> t", ServerTypeAuto, true,
       {"marked", 7, 2024, 3, 1, 9, 5, 0, 0, 0, 1}},
      {"-rw-r--r-- 1 o g 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x -> y", 5, 2024, 3, 1, 9, 5, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 o g 5 Mar  1 09:05 a b -> c d -> e", ServerTypeAuto, true,
       {"a b -> c d -> e", 5, 2024, 3, 1, 9, 5, 0, 644, 0, 0}},
      {"drwxr-xr-x 2 o g 4096 Mar  1 09:05 x -> y", ServerTypeAuto, true,
       {"x -> y", 4096, 2024, 3, 1, 9, 5, 0, 755, 1, 0}},
      {"drwxr-xr-x 2 o g 4096 Mar  1 09:05 x -> y/", ServerTypeAuto, true,
       {"x -> y", 4096, 2024, 3, 1, 9, 5, 0, 755, 1, 0}},
      {"-rw-r--r-- 1 o g 5 Mar  1  2020 10:30 x -> y", ServerTypeAuto, true,
       {"x -> y", 5, 2020, 3, 1, 10, 30, 0, 644, 0, 0}},
      {"-rw-r--r--@ 1 o g 5 Mar  1 09:05 x -> y", ServerTypeTandemOSS, true,
       {"x -> y", 5, 2024, 3, 1, 9, 5, 0, 0, 0, 0}},
      {"prw-r--r-- 1 o g 0 Mar  1 09:05 fifo -> y", ServerTypeVShell, true,
       {"fifo -> y", 0, 2024, 3, 1, 9, 5, 0, 644, 0, 0}},
      // No mode, or a first piece that is none: the arrow makes the link.
      {"-rw-r--r--x 1 o g 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 5, 2024, 3, 1, 9, 5, 0, 0, 0, 1}},
      {"-rw-r--r--+x 1 o g 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 5, 2024, 3, 1, 9, 5, 0, 0, 0, 1}},
      {"-rw-r-Xr-- 1 o g 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 5, 2024, 3, 1, 9, 5, 0, 644, 0, 1}},
      {"xrw-r--r-- 1 o g 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 5, 2024, 3, 1, 9, 5, 0, 644, 0, 1}},
      {"own grp 5 Mar  1 09:05 x -> y", ServerTypeAuto, true, {"x", 5, 2024, 3, 1, 9, 5, 0, 0, 0, 1}},
      // Unix lines with a numeric date.
      {"lrwxrwxrwx 1 o g 9 2021-03-04 17:45 x -> y -> z", ServerTypeAuto, true,
       {"x", 9, 2021, 3, 4, 17, 45, 0, 777, 0, 1}},
      {"-rw-r--r-- 1 o g 9 2021-03-04 17:45 x -> y", ServerTypeAuto, true,
       {"x -> y", 9, 2021, 3, 4, 17, 45, 0, 644, 0, 0}},
      // AIX: the day before the month.
      {"lrwxrwxrwx 1 o g 5 12 Jan 10:30 x -> y -> z", ServerTypeAIX, true, {"x", 5, 2024, 1, 12, 10, 30, 0, 777, 0, 1}},
      {"-rw-r--r-- 1 o g 5 12 Jan 10:30 two words -> y", ServerTypeAIX, true,
       {"two words -> y", 5, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"drwxr-xr-x 2 o g 512 5 Mar 2019 x -> y", ServerTypeAIX, true, {"x -> y", 512, 2019, 3, 5, 12, 0, 0, 755, 1, 0}},
      // Fixed Unix columns.
      {"lrwxrwxrwx 1 o g 10 Jan 12 10:30 x -> y -> z", ServerTypeUNIX, true,
       {"x", 10, 2024, 1, 12, 10, 30, 0, 777, 0, 1}},
      {"-rw-r--r-- 1 o g 10 Jan 12 10:30 x -> y", ServerTypeUNIX, true, {"x -> y", 10, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"drwxr-xr-x 1 o g 10 Jan 12 2001 x -> y", ServerTypeHP3000VeSoft, true,
       {"x -> y", 10, 2001, 1, 12, 0, 0, 0, 755, 1, 0}},
      // AS/400 object types.
      {"OWNER 1 07-03-27 10.10.46 *SYMLNK x -> y -> z", ServerTypeAS400, true,
       {"x", 1, 2007, 3, 27, 10, 10, 46, 0, 0, 1}},
      {"OWNER 1 07-03-27 10.10.46 *STMF x -> y", ServerTypeAS400, true, {"x -> y", 1, 2007, 3, 27, 10, 10, 46, 0, 0, 0}},
      {"OWNER 1 07-03-27 10.10.46 *DIR x -> y", ServerTypeAS400, true, {"x -> y", 1, 2007, 3, 27, 10, 10, 46, 0, 1, 0}},
      {"OWNER 1 07-03-27 10.10.46 STMF x -> y", ServerTypeAS400, true, {"x", 1, 2007, 3, 27, 10, 10, 46, 0, 0, 1}},
      // OS-9 attributes.
      {" 0.0 98/01/15 1423 d-ewrewr F3a 2048 x -> y", ServerTypeOS9000, true,
       {"x -> y", 2048, 1998, 1, 15, 14, 23, 0, 0, 1, 0}},
      {" 0.0 98/01/15 1423 ----wr F3a 7 x -> y", ServerTypeOS9000, true, {"x -> y", 7, 1998, 1, 15, 14, 23, 0, 0, 0, 0}},
      {" 0.0 98/01/15 1423 ?---wr F3a 7 x -> y", ServerTypeOS9000, true, {"x", 7, 1998, 1, 15, 14, 23, 0, 0, 0, 1}},
      // Facts and <DIR> marks: the arrow is never looked for.
      {"type=file;size=3; x -> y", ServerTypeMLSD, true, {"x -> y", 3, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}},
      {"02-15-21  03:07PM       <DIR>          x -> y", ServerTypeAuto, true, {"x -> y", 0, 2021, 2, 15, 15, 7, 0, 0, 1, 0}},
  };
  for (const Row& row : rows) Check(row, Today());

  // Stratus VOS: the section is the kind.
  ListingParseState state = Today();
  // A null name marks a header, which changes the state but is itself not accepted as an entry.
  const struct {
    const char* line;
    const char* name;
    bool isDir, isLink;
  } steps[] = {
      {"Files: 1", nullptr, false, false},
      {"w        4  seq      21-03-04 10:20:30  x -> y", "x -> y", false, false},
      {"Dirs: 1", nullptr, false, false},
      {"w        2  21-03-04 10:20:30  x -> y", "x -> y", true, false},
      {"Links: 1", nullptr, false, false},
      {"21-03-04 10:20:30  x -> y -> z", "x", false, true},
  };
  for (const auto& step : steps) {
    FTPDirEntry entry;
    ClearEntry(&entry);
    const bool accepted = ParseLine(false, false, ServerTypeStratusVOS, -1, -1, -1, true, &entry, step.line, state);
    // Whether the step names an entry is also whether the line must be accepted.
    ASSERT_EQ(accepted, step.name != nullptr) << step.line;
    if (!accepted) continue;
    EXPECT_STREQ(entry.name, step.name);
    EXPECT_EQ(entry.isDir, step.isDir) << step.line;
    EXPECT_EQ(entry.isLink, step.isLink) << step.line;
  }
}

// The one-pass piece table answers every piece, size and number as the helpers that scan each
// piece again from the start of the line.
TEST_F(ListingParse, LinePiecesReadAsThePieceHelpers) {
  // Four such pieces and their blanks pass 1,200 bytes, more than the 1,023 that the piece table
  // covers, so this line takes the other way of reading.
  const std::string longPiece(300, 'p');
  // The lines sit on the limits of the fast way: 1,023 bytes in three arrangements, pieces that
  // meet the edge of a 16-byte block from both sides, pieces of 255 and 256 letters, and numbers
  // at and past the range of a 64-bit integer.
  const std::string lines[] = {
      "",
      "   ",
      "single",
      " single",
      "single ",
      "a b",
      "\ta\t\tb \t c\t",
      "-rw-r--r--   1 owner group   1234 Jan 12 10:30 name with  two  spaces",
      "x " + std::string(59, '7') + " " + std::string(60, '8') + " -12 +5 0x1f \v9",
      "x " + std::string(255, 'n') + " " + std::string(256, 'n') + " y",
      longPiece + " " + longPiece + " " + longPiece + " " + longPiece + " end",  // past the table
      std::string(1023, 'q'),
      std::string(1022, ' ') + "q",
      std::string(1021, 'q') + " q",
      "n\xC3\xA9 \xE4\xB8\xAD\t\xFF",
      // Pieces that end at, before and after a 16-byte block's edge.
      std::string(16, 'a'),
      std::string(15, 'a') + " ",
      std::string(15, ' ') + "a",
      std::string(15, 'a') + "\t" + std::string(16, 'b'),
      std::string(17, 'a') + " " + std::string(14, 'c') + "\t",
      // Numbers read where they stand and through strtoll: 18 and 19 digits, overflow, signs
      // alone, a letter after the digits, leading zeros and whitespace strtoll skips.
      "999999999999999999 -999999999999999999 +999999999999999999 9999999999999999999",
      "9223372036854775807 9223372036854775808 -9223372036854775808 -9223372036854775809",
      "99999999999999999999999 + - -0 +0 -+1 12a 007 0012\r \f3 \n-4 1.5 1,5",
  };
  // The rooms include 1, which holds just the terminating zero, and pairs around a piece's needs:
  // 59 digits fit in 60 bytes and 60 digits do not; 255 letters fit in 256 bytes and 256 letters
  // need 257.
  const int sizes[] = {1, 2, 11, 32, 60, 256, 257, 1100};
  for (const std::string& line : lines) {
    const LinePieces pieces(line.c_str());
    const int count = GetParseStringPieces(line.c_str(), " \t");
    ASSERT_EQ(pieces.Count(), count) << line.size() << " [" << line << "]";
    // The index runs from -1 to one past the count, so both ways must also agree on what they
    // refuse.
    for (int n = -1; n <= count + 1; ++n) {
      for (int size : sizes) {
        // Both buffers start full of the same letter. The comparison after the call therefore also
        // shows a way that leaves its buffer alone where the other writes an empty text.
        std::vector<char> fast(size, 'z'), plain(size, 'z');
        ASSERT_EQ(pieces.Copy(n, fast.data(), size), ParseStringRetIndex(line.c_str(), " \t", n, plain.data(), size))
            << "piece " << n << " room " << size << " of [" << line << "]";
        EXPECT_STREQ(fast.data(), plain.data()) << "piece " << n << " room " << size << " of [" << line << "]";
      }
      // A known length is the length of the piece the helpers read (0 past the last).
      std::vector<char> whole(2048, 'z');
      // False for an index out of range, and also for a line without any delimiter, such as
      // "single", which the helper refuses to read though the table knows its length.
      const bool read = ParseStringRetIndex(line.c_str(), " \t", n, whole.data(), 2048) >= 0;
      if (pieces.Length(n) >= 0 && read) EXPECT_EQ(pieces.Length(n), static_cast<int>(strlen(whole.data()))) << n;
      // An index outside the line has length 0. A negative length has another meaning: the table
      // doesn't know it.
      if (pieces.Length(n) >= 0 && (n < 0 || n >= count)) EXPECT_EQ(pieces.Length(n), 0) << n;
      EXPECT_EQ(pieces.Length(n) < 0, line.size() > 1023) << "only a line past the table has no lengths";
      // Both start at 7, so a failed read that changed the number in one way and not in the other
      // would show up in the second comparison.
      long long fast = 7, plain = 7;
      EXPECT_EQ(pieces.Number(n, &fast), ParseString(line.c_str(), " \t", n, &plain)) << n << " [" << line << "]";
      EXPECT_EQ(fast, plain) << "number " << n << " of [" << line << "]";
    }
  }
}

// Every month name of every table, as written, lowered and raised, after pieces of three bytes
// that name no month; on a line the piece table holds and on one longer than it.
TEST_F(ListingParse, MonthNamesOfEveryTableInAnyCase) {
  ListingParseState state = Today();
  // Each table holds twelve names, with January at index 0. The accented names are single ISO
  // 8859-1 bytes.
  const char* const* const tables[] = {Month, MonthFrench, MonthGerman, MonthSwedish};
  // Recases the plain letters A to Z and leaves other bytes alone. An accented byte keeps its
  // value, and tolower and toupper never get a negative character, for which their result would be
  // undefined.
  const auto recase = [](std::string text, int (*change)(int)) {
    for (char& c : text) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(change(c));
    }
    return text;
  };
  FTPDirEntry entry;
  // The line with `group` as its group and `name` in the month column, parsed into `entry`.
  const auto parse = [&](const std::string& group, const std::string& name) {
    const std::string line = "-rw-r--r-- 1 own " + group + " 5 " + name + " 2 10:00 x";
    std::vector<char> work(line.begin(), line.end());
    // The parser gets a writable copy of the line with three zero bytes behind it, the same form
    // that the comparison with the one-pass reading uses.
    work.resize(line.size() + 3, '\0');
    ClearEntry(&entry);
    bool notDOS = false;
    return ParseAutoLine(notDOS, state, &entry, work.data());
  };
  // The short group gives a line that the piece table holds; 1,100 letters push the line past
  // 1,023 bytes, so both ways of finding a month are covered.
  for (const std::string& group : {std::string("grp"), std::string(1100, 'g')}) {
    for (const char* const* table : tables) {
      for (int month = 0; month < 12; ++month) {
        // The name as the table writes it, then all small, then all capital. In the last two an
        // accented byte stays as it is, so the match can't depend on folding such bytes.
        for (const std::string& name : {std::string(table[month]), recase(table[month], ::tolower),
                                        recase(table[month], ::toupper)}) {
          ASSERT_TRUE(parse(group, name)) << name << " " << group.size();
          // The table index counts from 0 and the entry's month from 1.
          EXPECT_EQ(entry.month, month + 1) << name << " " << group.size();
          EXPECT_EQ(entry.day, 2) << name;
        }
      }
    }
    // A month must match as a whole piece: "Ma" is too short, "Mayo" too long, "Jux" has the right
    // length but stands in no table, and the accented form is not one of the listed names.
    for (const char* notAMonth : {"Ma", "Mayo", "Jux", "J\xE1n"}) {
      EXPECT_FALSE(parse(group, notAMonth)) << notAMonth;
    }
  }
}

// A time column gives the hour and minute the colon-separated pieces give, in the usual form
// and in every other one.
TEST_F(ListingParse, TimeColumnsReadAsTheirPieces) {
  ListingParseState state = Today();
  // The first form is the usual one; the others have one or three digits, missing parts, signs,
  // letters or a second colon. The values are not held to a clock's range: 99:99 is read as it
  // stands.
  const char* const times[] = {"10:30", "1:05", "00:00", "99:99", "09:7", "1:2", "123:45", "10:305", "10:",
                               ":30", "10:30:45", "1a:30", "-1:30", "+1:30", "10::30", "::", "0x1:2",
                               "7:08a", "12:3 "};
  for (const char* time : times) {
    const std::string line = std::string("-rw-r--r-- 1 o g 5 Jan 2 ") + time + " x";
    char work[520];
    snprintf(work, sizeof work, "%s", line.c_str());
    FTPDirEntry entry;
    // Cleared for each time, so a value that the parser failed to write can't be left over from
    // the time before.
    ClearEntry(&entry);
    bool notDOS = false;
    ASSERT_TRUE(ParseAutoLine(notDOS, state, &entry, work)) << time;
    char piece[32];
    // Piece 7, counted from 0, is the time: mode, count, owner, group, size, month and day come
    // before it.
    ASSERT_TRUE(ParseString(line.c_str(), " \t", 7, piece, sizeof piece));
    // The values that stand when the column gives no number. "::" has no piece at all and stays
    // 12:00, and "10:" keeps the minute 0.
    long long hour = 12, minute = 0;
    // The results are ignored on purpose, since a failed read leaves the default in place. Colons
    // in front are skipped, so ":30" has a single piece and reads as hour 30, minute 0.
    ParseString(piece, ":", 0, &hour);
    ParseString(piece, ":", 1, &minute);
    EXPECT_EQ(entry.hour, hour) << time;
    EXPECT_EQ(entry.minute, minute) << time;
  }
}

TEST_F(ListingParse, MonthSearchRules) {
  ListingParseState state = Today();
  FTPDirEntry entry;
  // Calls the full Unix parser directly, without the routes ParseLine adds, so a rejected line
  // can't be picked up by another layout. The entry is shared with the test and cleared at each
  // call.
  auto autoLine = [&](const char* text) {
    char work[520];
    snprintf(work, sizeof work, "%s", text);
    ClearEntry(&entry);
    bool notDOS = false;
    return ParseAutoLine(notDOS, state, &entry, work);
  };
  // An owner named dec is taken as the month column; the group is no day: rejected.
  EXPECT_FALSE(autoLine("-rw-r--r--   1 dec   group   1234 Jan 12 10:30 x"));
  // Accented months in UTF-8 match no table entry; the ISO 8859-1 bytes do.
  EXPECT_FALSE(autoLine("-rw-r--r--   1 o g 5 F\xC3\xA9v 2 10:00 x"));
  // The literal is split because c is a hexadecimal digit: written together, the escape would take
  // it in as part of its number.
  EXPECT_FALSE(autoLine("-rw-r--r--   1 o g 5 D\xC3\xA9" "c 2 10:00 x"));
  EXPECT_TRUE(autoLine("-rw-r--r--   1 o g 5 F\xE9v 2 10:00 x"));
  // Too few pieces, a day above 31 and a line that ends after its day are all refused.
  EXPECT_FALSE(autoLine("a b"));
  EXPECT_FALSE(autoLine("-rw-r--r-- 1 o g 5 Jan 32 10:00 x"));
  EXPECT_FALSE(autoLine("-rw-r--r-- 1 o g 5 Jan 12"));

  // A Unix line with year and time turns DOS-style detection off for the listing.
  ListingParseState listing = Today();
  FTPDirEntry first, dos;
  ClearEntry(&first);
  ClearEntry(&dos);
  const char dosLine[] = "02-15-21  03:07PM       <DIR>          two words";
  // The second argument says that this is the listing's first line.
  ASSERT_TRUE(ParseLine(false, true, ServerTypeAuto, -1, -1, -1, true, &first,
                        "-rw-r--r--   1 owner group   1234 Feb  3  2020 12:00 data.csv", listing));
  EXPECT_TRUE(listing.bNotDOS);
  // The same text is refused here and accepted three lines on. What differs is the mark left by
  // the Unix line, which the first-line argument clears again.
  EXPECT_FALSE(ParseLine(false, false, ServerTypeAuto, -1, -1, -1, true, &dos, dosLine, listing));
  // A new listing starts with detection on again.
  ClearEntry(&dos);
  EXPECT_TRUE(ParseLine(false, true, ServerTypeAuto, -1, -1, -1, true, &dos, dosLine, listing));
  EXPECT_TRUE(dos.isDir);
}

// The one-pass reading of ordinary Unix lines against the full parser, on lines of that form
// and on every near miss: where it takes a line, every field and the listing's state are the
// full parser's; where it leaves one, the full parser reads it as before.
TEST_F(ListingParse, PlainUnixLinesReadAsTheFullParserReadsThem) {
  // 300 letters are more than a name can hold, so the choice between the whole rest and a single
  // piece is left to the full parser.
  const std::string longName(300, 'n');
  // The text before the name is 31 bytes, so this line has exactly 511, and the case that appends
  // a letter has 512. Both are left to the full parser.
  const std::string longLine = "-rw-r--r-- 1 u g 5 Jan 2 10:00 " + std::string(511 - 31, 'x');
  struct Case {
    std::string line;
    // Part of the contract and not a mere speed hint: a form that moves from one way to the other
    // fails the test even if both give the same fields.
    bool taken;  // read in one pass
  } cases[] = {
      {"-rw-r--r--    1 1001     1001            0 Dec 28 17:52 entry-00001.txt", true},
      {"drwxr-xr-x    2 user     group        4096 Jan  5 09:07 src", true},
      {"-rw-r--r--   1 user group 1234 Mar 12  2019 old.txt", true},
      {"-rwxr-x--x 1 u g 123456789012345678 Mar 3 1:05 big", true},
      {"lrwxrwxrwx 1 u g 7 Feb 2 10:00 dangling", true},
      {"-rw-r--r-- 1 u g 5 Apr 1 1:05 my file  name  ", true},
      {"-rw-r--r-- 1 u g 5 Apr 1 10:05 dir/", true},
      {"-rw-r--r-- 1 u g 5 Apr 1 10:05 .", true},
      {"drwxr-xr-x 1 u g 5 Apr 1 10:05 ..", true},
      {"-rw-r--r-- 1 u g 5 jun 12 10:30 lower", true},
      {"-rw-r--r-- 1 u g 5 MAY 12 10:30 upper", true},
      {"-rw-r--r-- 1 u g 5 F\xE9v 2 10:00 french", true},
      {"-rw-r--r-- 1 u g 5 Okt 2 10:00 german", true},
      {"-rw-r--r-- 1 u g 5 Mar 2 10:00 this-month", true},
      {"-rw-r--r-- 1 u g 5 Apr 2 10:00 next-month", true},
      {"-rw-r--r-- 1 u g 5 Jan 2 99:99 odd-time", true},
      {"-rw-r--r-- 1 u g 5 Jan 31 00:00 last-day", true},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 caf\xC3\xA9", true},
      {"-rw-r--r--+ 1 u g 5 Jan 2 10:00 acl-mark", true},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 a:b", true},
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 b", true},
      {"-rw-r--r-- 1 u g 0005 Jan 2 2020 b", true},
      {"d--------- 1 u g 0 Jan 2 0 zero-year", true},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 " + std::string(255, 'y'), true},
      {"-rw-r--r-- 1 own grp 5 Dec 2 10:00 december", true},
      // Lines of 64 and 128 bytes, and pieces across the 64-byte steps the pieces are found in.
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 " + std::string(64 - 31, 'w'), true},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 " + std::string(128 - 31, 'w'), true},
      {"-rw-r--r-- 1 " + std::string(60, 'o') + " grp 5 Jan 2 10:00 far", true},
      {"-rw-r--r-- 1 " + std::string(120, 'o') + " grp 5 Jan 2 2021 farther", true},
      {"-rw-r--r-- 1 o g 5" + std::string(50, ' ') + "Jan 2 10:00 spaced", true},
      {"-rw-r--r-- 1 o g 5 Jan 2 10:00" + std::string(33, ' ') + "x", true},
      // Left to the full parser.
      {"lrwxrwxrwx 1 u g 7 Feb 2 10:00 link -> target", false},
      {"lrwxrwxrwx 1 u g 7 Feb 2 10:00 link ->target", false},
      // A piece after the year with a colon in its last byte, the line ending at a 64-byte step.
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 " + std::string(64 - 31, 'w') + ":", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 " + std::string(128 - 31, 'w') + ":", false},
      {"-rw-r--r-- 1 u g 5 Feb 2 10:00 a>b", false},
      {"-rw-r--r--\t1 u g 5 May 1 10:00 tab", false},
      {"-rw-r--r-- 1 u g 5 May 1 10:00 tab\tname", false},
      {"-rw-r--r--   1 dec   group   1234 Jan 12 10:30 x", false},
      {"-rw-r--r-- 1 jun 5 Jan 12 10:30 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 10:30 year-and-time", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 10:30", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 2020 a:b", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 12:3 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 1:234 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 123:45 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:30:45 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 +10:30 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 -2020 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 05x 10:00 x", false},
      {"-rw-r--r-- 1 u g 5 Jan +5 10:00 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 005 10:00 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 0 10:00 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 32 10:00 x", false},
      {"-rw-r--r-- 1 u g -5 Jan 2 10:00 x", false},
      {"-rw-r--r-- 1 u g +5 Jan 2 10:00 x", false},
      {"-rw-r--r-- 1 u g 1,234 Jan 2 10:00 x", false},
      {"-rw-r--r-- 1 u g 1234567890123456789 Jan 2 10:00 x", false},
      {"-rw-r--r-- 1 u g Jan 2 10:00 no-size", false},
      {"-rw-r--r-- Jan 2 10:00 x", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 ", false},
      {"-rw-r--r-- 1 u g 5 Jan 2", false},
      {"-rw-r--r-- 1 u g 5 Jan", false},
      {"-rw-r--r-- 1 a b c d e f g 5 Jan 2 10:00 many-pieces", false},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 " + longName, false},
      {"-rw-r--r-- 1 u g 5 Jan 2 10:00 " + std::string(256, 'y'), false},
      {"-rw-r--r-- 1 own Dec 5 Jan 2 10:00 owner-is-a-month", false},
      {longLine, false},
      {longLine + "z", false},
      {"Drwxr-xr-x 1 u g 5 Jan 2 10:00 upper-kind", false},
      {"crw-r--r-- 1 u g 5 Jan 2 10:00 device", false},
      {"total 123", false},
      {"02-15-21  03:07PM       <DIR>          dos", false},
      {" -rw-r--r-- 1 u g 5 Jan 2 10:00 leading-blank", false},
      {"-rw-r--r--", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Three dates, so that a line's month falls before, on and after the current one. Feb 2 is
    // 2024 when read in March 2024, but 2023 when read in December 2023 or in January 2024.
    for (const ListingParseState& today : {Today(2024, 3), Today(2023, 12), Today(2024, 1)}) {
      // The one-pass reading must behave the same whether or not DOS detection has been turned off
      // earlier in the listing.
      for (const bool notDOS : {false, true}) {
        ListingParseState state = today;
        state.bNotDOS = notDOS;
        // The full parser as ParseLine runs it on an Auto listing's line.
        FTPDirEntry full;
        ClearEntry(&full);
        // The full parser is given at most kMaxListingLine bytes, so the copy is cut at that
        // length before the zeros are added.
        std::vector<char> work(c.line.begin(), c.line.begin() + std::min<size_t>(c.line.size(), kMaxListingLine));
        work.resize(work.size() + 3, '\0');
        // The parser may set this, so it gets its own variable; the value from before is still
        // needed for the comparison.
        bool fullNotDOS = notDOS;
        const bool fullAccepted = ParseAutoLine(fullNotDOS, state, &full, work.data());
        FTPDirEntry plain;
        ClearEntry(&plain);
        const bool taken = ParsePlainUnixLine(state, &plain, c.line.data(), c.line.size());
        EXPECT_EQ(taken, c.taken) << "[" << c.line << "]";
        if (taken) {
          ASSERT_TRUE(fullAccepted) << "[" << c.line << "]";
          // A line that the one-pass reading takes must be one for which the full parser leaves
          // the DOS mark alone. Otherwise the shortcut would lose a change of state that later
          // lines depend on.
          EXPECT_EQ(fullNotDOS, notDOS) << "[" << c.line << "]";
          // The whole array is compared, including the bytes behind the terminating zero, so
          // neither way may leave remains of a longer text there.
          EXPECT_EQ(0, memcmp(plain.name, full.name, sizeof plain.name)) << "[" << c.line << "] " << plain.name;
          EXPECT_EQ(plain.size, full.size) << c.line;
          EXPECT_EQ(plain.year, full.year) << c.line;
          EXPECT_EQ(plain.month, full.month) << c.line;
          EXPECT_EQ(plain.day, full.day) << c.line;
          EXPECT_EQ(plain.hour, full.hour) << c.line;
          EXPECT_EQ(plain.minute, full.minute) << c.line;
          EXPECT_EQ(plain.second, full.second) << c.line;
          EXPECT_EQ(plain.permissions, full.permissions) << c.line;
          EXPECT_EQ(plain.isDir, full.isDir) << c.line;
          EXPECT_EQ(plain.isLink, full.isLink) << c.line;
        } else {
          // Nothing of a line left to the full parser is written.
          FTPDirEntry cleared;
          ClearEntry(&cleared);
          // A refusal must come before the first write. The full parser goes on with the same
          // record, and half-written fields would mix with its own.
          EXPECT_EQ(0, memcmp(&plain, &cleared, sizeof plain)) << "[" << c.line << "]";
        }
        // ParseLine gives the full parser's answer either way.
        FTPDirEntry routed;
        ClearEntry(&routed);
        // Given its own copy of the state, so that ParseLine starts from the same mark as the two
        // direct calls.
        ListingParseState routedState = state;
        const bool routedAccepted =
            ParseLine(false, false, ServerTypeAuto, -1, -1, -1, true, &routed, c.line.data(), c.line.size(), routedState);
        // These lines are left out since ParseLine has rules of its own for them: a total line,
        // for one, is rejected as such. The comparison below holds for lines that reach the Unix
        // parsers.
        if (c.line.empty() || (c.line[0] >= '0' && c.line[0] <= '9') || c.line.compare(0, 5, "total") == 0) continue;
        if (!fullAccepted) continue;  // the alternative layout's turn, as before
        EXPECT_TRUE(routedAccepted) << c.line;
        EXPECT_STREQ(routed.name, full.name) << c.line;
        EXPECT_EQ(routed.size, full.size) << c.line;
        EXPECT_EQ(routed.year, full.year) << c.line;
        EXPECT_EQ(routed.month, full.month) << c.line;
        EXPECT_EQ(routed.day, full.day) << c.line;
        EXPECT_EQ(routed.hour, full.hour) << c.line;
        EXPECT_EQ(routed.minute, full.minute) << c.line;
        EXPECT_EQ(routed.permissions, full.permissions) << c.line;
        EXPECT_EQ(routed.isDir, full.isDir) << c.line;
        EXPECT_EQ(routed.isLink, full.isLink) << c.line;
        // The state has to end up the same too, or the lines after this one would be read
        // differently depending on the way taken.
        EXPECT_EQ(routedState.bNotDOS, fullNotDOS) << c.line;
      }
    }
  }
}

// What a record held before a line is parsed into it changes nothing: a record full of leftover
// bytes gets every field as a cleared one does, on lines of the one-pass form and on lines of
// every parser, accepted or not.
TEST_F(ListingParse, ARecordsEarlierContentsChangeNothing) {
  // The cases take in accepted and rejected lines, and layouts that tell no time, size or kind.
  // Those are the ones where a field that isn't written would keep its old content.
  const struct {
    ServerType type;
    const char* line;
  } cases[] = {
      {ServerTypeAuto, "-rw-r--r--    1 1001     1001            0 Dec 28 17:52 entry-00001.txt"},
      {ServerTypeAuto, "drwxr-xr-x   2 user group 4096 Mar 12  2019 old"},
      {ServerTypeAuto, "lrwxrwxrwx 1 u g 7 Feb 2 10:00 link -> target"},
      {ServerTypeAuto, "-rw-r--r--\t1 u g 5 Jan 2 10:00 tabbed"},
      {ServerTypeAuto, "-rw-r--r-- 1 u g 5 Jan 2 10:00:59 2024 with-seconds"},
      {ServerTypeAuto, "02-15-21  03:07PM       <DIR>          dos folder"},
      {ServerTypeAuto, "02-15-21  03:07PM                 1234 dos.txt"},
      {ServerTypeAuto, "total 123"},
      {ServerTypeAuto, "garbage"},
      {ServerTypeUNIX, "-rw-r--r-- 1 u g 5 Jan 2 10:00 unix-type"},
      {ServerTypeTandemOSS, "-rw-r--r-- 1 u g 5 Jan 2 10:00 oss"},
      {ServerTypeMLSD, "type=file;size=10; two words"},
      {ServerTypeMLSD, "type=dir;modify=20210203040506;UNIX.mode=0755; sub"},
      {ServerTypeOpenVMS, "FILE.TXT;1  2/3  15-JAN-2024 10:00:00 [GROUP,OWNER] (RWED,RWED,RE,)"},
      {ServerTypeAIX, "-rw-r--r--   1 user  staff  100 03 Jan 2019 aix"},
      // Layouts whose parsers leave some fields alone.
      {ServerTypeUNIX, "lrwxrwxrwx 1 owner group 10 Jan 12 10:30 link -> target"},
      {ServerTypeUNIX, "-rw-r--r-- 1 owner group 1234 2021.03.04 name"},
      {ServerTypeOpenVMS, "A.TXT;2 5/6 4-JAN-05 10:20"},
      {ServerTypeFileNameOnly, "two words"},
      {ServerTypeBS2000, ":CAT:FILE 12"},
      {ServerTypeAS400, "OWNER 1 01/01/69 00:00:00 *FILE X"},
      {static_cast<ServerType>(42), "-rw-r--r-- x owner group 7 Jan 12 10:30 col"},
  };
  for (const auto& c : cases) {
    FTPDirEntry cleared;
    ClearEntry(&cleared);
    FTPDirEntry used;
    // Sets every byte to a non-zero value, so the name has no terminating zero and the numbers and
    // kinds hold nonsense until the parser writes them.
    memset(&used, 0x5A, sizeof used);
    // Two states, so that a change made by the first call can't alter the second.
    ListingParseState clearedState = Today(), usedState = Today();
    const size_t length = strlen(c.line);
    const bool clearedAccepted =
        ParseLine(false, false, c.type, -1, -1, -1, true, &cleared, c.line, length, clearedState);
    const bool usedAccepted = ParseLine(false, false, c.type, -1, -1, -1, true, &used, c.line, length, usedState);
    SCOPED_TRACE(c.line);
    ASSERT_EQ(usedAccepted, clearedAccepted);
    // For a rejected line the verdict is what counts; the fields of its record are not compared.
    if (!clearedAccepted) continue;
    // Checked before the string comparison: without a zero inside the array, that comparison would
    // read beyond the name.
    ASSERT_NE(memchr(used.name, 0, sizeof used.name), nullptr);
    EXPECT_STREQ(used.name, cleared.name);
    EXPECT_EQ(used.size, cleared.size);
    EXPECT_EQ(used.year, cleared.year);
    EXPECT_EQ(used.month, cleared.month);
    EXPECT_EQ(used.day, cleared.day);
    EXPECT_EQ(used.hour, cleared.hour);
    EXPECT_EQ(used.minute, cleared.minute);
    EXPECT_EQ(used.second, cleared.second);
    EXPECT_EQ(used.permissions, cleared.permissions);
    EXPECT_EQ(used.isDir, cleared.isDir);
    EXPECT_EQ(used.isLink, cleared.isLink);
  }
}

TEST_F(ListingParse, DosAndNumericDateLines) {
  const Row rows[] = {
      {"02-15-21  03:07PM       <DIR>          two words", ServerTypeAuto, true,
       {"two words", 0, 2021, 2, 15, 15, 7, 0, 0, 1, 0}},
      {"02-15-21  12:30AM              1234 a.txt", ServerTypeAuto, true, {"a.txt", 1234, 2021, 2, 15, 0, 30, 0, 0, 0, 0}},
      {"02-15-21  12:30PM              1234 a.txt", ServerTypeAuto, true, {"a.txt", 1234, 2021, 2, 15, 12, 30, 0, 0, 0, 0}},
      {"11-30-85  23:10                  12 b", ServerTypeAuto, true, {"b", 12, 1985, 11, 30, 23, 10, 0, 0, 0, 0}},
      {"01-31-2015  10:00AM      5 c", ServerTypeAuto, true, {"c", 5, 2020, 1, 31, 10, 0, 0, 0, 0, 0}},
      {"-rw-r--r-- 1 owner group 1234 2021-03-04 17:45:09 two words", ServerTypeAuto, true,
       {"two words", 1234, 2021, 3, 4, 17, 45, 9, 644, 0, 0}},
      {"-rw-r--r-- 1 owner group 99 04.03.2021 17:45 dotted", ServerTypeAuto, true,
       {"dotted", 99, 2021, 3, 4, 17, 45, 0, 644, 0, 0}},
      {"drw-r--r-- 1 owner group 99 21-03-04 17:45 short-year", ServerTypeAuto, true,
       {"short-year", 99, 1970, 1, 1, 17, 45, 0, 644, 1, 0}},
      {"lrwxrwxrwx 1 owner group 9 2021-03-04 17:45 ln -> target", ServerTypeAuto, true,
       {"ln", 9, 2021, 3, 4, 17, 45, 0, 777, 0, 1}},
  };
  for (const Row& row : rows) Check(row, Today());
}

TEST_F(ListingParse, AixAndFixedColumnLines) {
  // AIX lines put the day before the month. Where a year stands in place of the time, AIX lines
  // read as 12:00 like the lines found by their month, but the fixed columns give 0:00. A line
  // that ends at its time has no name and is refused. The last row shows that a type number
  // outside the named ones is read by fixed columns too.
  const Row rows[] = {
      {"-rw-r--r--   1 owner    group       1234 12 Jan 10:30 name", ServerTypeAIX, true,
       {"name", 1234, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"drwxr-xr-x   2 owner    group        512  5 Mar  2019 dir one", ServerTypeAIX, true,
       {"dir one", 512, 2019, 3, 5, 12, 0, 0, 755, 1, 0}},
      {"a b", ServerTypeAIX, false, {}},
      {"-rw-r--r-- 1 o g 5 x y z", ServerTypeAIX, false, {}},
      {"-rw-r--r-- 1 owner group 1234 Jan 12 10:30 name with blank", ServerTypeUNIX, true,
       {"name with blank", 1234, 2024, 1, 12, 10, 30, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 owner group 1234 Jan 12 2001 old", ServerTypeHP3000VeSoft, true,
       {"old", 1234, 2001, 1, 12, 0, 0, 0, 644, 0, 0}},
      {"-rw-r--r-- 1 owner group 1234 Jan 12 10:30", ServerTypeUNIX, false, {}},
      {"-rw-r--r-- 1 owner group 1234 2021.03.04 name", ServerTypeUNIX, true,
       {"name", 1234, 2021, 3, 4, 0, 0, kAny, 644, 0, 0}},
      {"lrwxrwxrwx 1 owner group 10 Jan 12 10:30 link -> target", ServerTypeUNIX, true,
       {"link", 10, kAny, 1, 12, kAny, kAny, kAny, 777, 0, 1}},
      {"lrwxrwxrwx 1 owner group 10 Jan 12 10:30 two words -> target", ServerTypeUNIX, true,
       {"two words", 10, kAny, 1, 12, kAny, kAny, kAny, 777, 0, 1}},
      {"-rw-r--r-- x owner group 7 Jan 12 10:30 col", static_cast<ServerType>(42), true,
       {"col", 7, kAny, 1, 12, kAny, kAny, kAny, 644, 0, 0}},
  };
  for (const Row& row : rows) Check(row, Today());
  // Configured columns win over those of the layout. Piece 2, counted from 0, starts the name,
  // which still runs to the end of the line, and piece 3 gives the size 42. The pieces where the
  // date would stand are no date, hence the odd year, month and day.
  Row configured = {"a b c 42 e f", ServerTypeUNIX, true, {"c 42 e f", 42, 1900, 1, 0, 0, 0, 0, 0, 0, 0}};
  configured.nameIndex = 2;
  configured.sizeIndex = 3;
  Check(configured, Today());
}

TEST_F(ListingParse, MachineListingLines) {
  // The entries for the folder itself and its parent are rejected. Names and values of facts are
  // read in any case. The mode 0755 loses its leading zero and becomes 755. A modify fact that is
  // too short, here just a year, leaves every date field at 0 but doesn't cost the entry.
  const Row rows[] = {
      {"type=cdir;perm=el; /home", ServerTypeMLSD, false, {}},
      {"type=pdir;perm=el; ..", ServerTypeMLSD, false, {}},
      {"type=dir;modify=20210203040506;UNIX.mode=0755; sub", ServerTypeMLSD, true,
       {"sub", 0, 2021, 2, 3, 4, 5, 6, 755, 1, 0}},
      {"type=file;size=10; two words", ServerTypeMLSD, true, {"two words", 10, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}},
      {"Type=DIR;Size=4096; Dir", ServerTypeMLSD, true, {"Dir", 4096, kAny, kAny, kAny, kAny, kAny, kAny, kAny, 1, 0}},
      {"type=file;modify=2021; short", ServerTypeMLSD, true, {"short", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"nofacts", ServerTypeMLSD, false, {}},
  };
  for (const Row& row : rows) Check(row, Today());
}

TEST_F(ListingParse, MachineListingTimesAreUniversal) {
  // In this notation the sign is reversed: -5:30 means five and a half hours ahead of universal
  // time. 20:00 on December 31, 2021 is therefore 1:30 on January 1, 2022, which changes all the
  // date fields at once.
  setenv("TZ", "IST-5:30", 1);  // India, no daylight saving
  // TearDown puts the earlier zone back, so this change doesn't reach other tests.
  tzset();
  Check({"type=file;size=1;modify=20211231200000; x", ServerTypeMLSD, true, {"x", 1, 2022, 1, 1, 1, 30, 0, 0, 0, 0}},
        Today());
}

// The facts come in any order and may be missing: without a modify fact the date stays 0, without
// a size fact the size is 0. An unknown fact such as unique is passed over. The Unix link type in
// the eighth example is neither a folder nor a link to this parser, so the entry reads as a plain
// one.
TEST_F(ListingParse, StandardMachineListingExamples) {
  // The MLSD examples of the FTP extensions standard.
  const Row rows[] = {
      {"Type=cdir;Modify=19981107085215;Perm=el; tmp", ServerTypeMLSD, false, {}},
      {"Type=cdir;Modify=19981107085215;Perm=el; /tmp", ServerTypeMLSD, false, {}},
      {"Type=pdir;Modify=19990112030508;Perm=el; ..", ServerTypeMLSD, false, {}},
      {"Type=file;Size=25730;Modify=19940728095854;Perm=; capmux.tar.z", ServerTypeMLSD, true,
       {"capmux.tar.z", 25730, 1994, 7, 28, 9, 58, 54, 0, 0, 0}},
      {"Type=file;Size=1830;Modify=19940916055648;Perm=r; hatch.c", ServerTypeMLSD, true,
       {"hatch.c", 1830, 1994, 9, 16, 5, 56, 48, 0, 0, 0}},
      {"Type=file;Size=25624;Modify=19951003165342;Perm=r; MacIP-02.txt", ServerTypeMLSD, true,
       {"MacIP-02.txt", 25624, 1995, 10, 3, 16, 53, 42, 0, 0, 0}},
      {"Type=dir;Modify=19980905142330;Perm=flcdmpe; lib", ServerTypeMLSD, true,
       {"lib", 0, 1998, 9, 5, 14, 23, 30, 0, 1, 0}},
      {"size=4096;type=dir;perm=el;unique=keVO1+ZF4; test", ServerTypeMLSD, true,
       {"test", 4096, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"type=OS.unix=slink:/foobar;perm=;unique=keVO1+4G4; foobar", ServerTypeMLSD, true,
       {"foobar", 0, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}},
      {"type=file;perm=awr;size=1024;unique=keVO1+8G4; file2", ServerTypeMLSD, true,
       {"file2", 1024, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}},
  };
  for (const Row& row : rows) Check(row, Today());
}

TEST_F(ListingParse, HostSystemLines) {
  // Each layout has its own sign for a folder: the .DIR extension in OpenVMS, PO in MVS, *DIR and
  // *LIB in AS/400, the d attribute in OS-9. Two-digit years turn at 70: 70 is 1970 and 69 is
  // 2069. An MVS member name is at most eight characters, doesn't start with a digit or a blank,
  // and needs a blank behind it. Where an MVS line tells no size, the size is -1 and the date
  // January 1, 1970. An OS-9 line must start with whitespace, and its time 1423 is 14:23.
  const Row rows[] = {
      // OpenVMS
      {"SUB.DIR;1 1/3 4-JAN-2021 10:20:30.45 [GROUP,OWNER] (RWED,RWED,RE,)", ServerTypeOpenVMS, true,
       {"SUB.DIR;1", 1, 2021, 1, 4, 10, 20, 30, 0, 1, 0}},
      {"A.TXT;2 5/6 4-JAN-95 10:20:30", ServerTypeOpenVMS, true, {"A.TXT;2", 5, 1995, 1, 4, 10, 20, 30, 0, 0, 0}},
      {"A.TXT;2 5/6 4-JAN-05 10:20", ServerTypeOpenVMS, true, {"A.TXT;2", 5, 2005, 1, 4, 10, 20, kAny, 0, 0, 0}},
      {"A.TXT;2 5/6 4-XYZ-2021 10:20", ServerTypeOpenVMS, true, {"A.TXT;2", 5, 1970, 1, 1, 10, 20, kAny, 0, 0, 0}},
      {"total;1 1/3 4-JAN-2021", ServerTypeOpenVMS, true, {"total;1", 1, 2021, 1, 4, kAny, kAny, kAny, 0, 0, 0}},
      {"Directory DISK:[USER]", ServerTypeOpenVMS, false, {}},
      // Tandem Guardian
      {"File         Code             EOF  Last Modification    Owner  RWEP", ServerTypeTandemGuardian, false, {}},
      {"REPORT 101 2048 4-Jan-21 10:20:30 255,255 NUNU", ServerTypeTandemGuardian, true,
       {"REPORT", 2048, 2021, 1, 4, 10, 20, 30, 0, 0, 0}},
      // BS2000 and "File Name Only"
      {"abc def", ServerTypeBS2000, false, {}},
      {":CAT:FILE 12", ServerTypeBS2000, true, {"", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"two words", ServerTypeFileNameOnly, true, {"two", 0, kAny, 1, 1, kAny, kAny, kAny, 0, 0, 0}},
      {"single", ServerTypeFileNameOnly, true, {"single", 0, kAny, 1, 1, kAny, kAny, kAny, 0, 0, 0}},
      // MVS
      {" MEMBER1", ServerTypeMVS, false, {}},
      {"MEMBER1   ", ServerTypeMVS, true, {"MEMBER1", -1, 1970, 1, 1, 0, 0, -1, 0, 0, 0}},
      {"1MEMBER  ", ServerTypeMVS, false, {}},
      {"MEMBER", ServerTypeMVS, false, {}},
      {"MEMBERTOOLONG ", ServerTypeMVS, false, {}},
      {"A#$@B1  ", ServerTypeMVS, true, {"A#$@B1", -1, kAny, kAny, kAny, kAny, kAny, -1, 0, 0, 0}},
      {"MEM-1  ", ServerTypeMVS, false, {}},
      {"WYNRP1 3390   2021/03/04  1   15  FB      80  3120  PO  USER.LIB", ServerTypeMVS, true,
       {"USER.LIB", 15, 2021, 3, 4, 0, 0, 0, 0, 1, 0}},
      {"WYNRP1 3390   99/03/04  1   15  FB      80  3120  PS  USER.SEQ", ServerTypeMVS, true,
       {"USER.SEQ", 15, 1999, 3, 4, 0, 0, 0, 0, 0, 0}},
      {"WYNRP1 3390   2021  1   15  FB      80  3120  PS  USER.SEQ", ServerTypeMVS, false, {}},
      {"MEMBER1  01.03 2021/03/01 2021/03/04 10:20  25  25  0 USER1", ServerTypeMVS, true,
       {"MEMBER1", 25, 2021, 3, 4, 10, 20, 0, 0, 0, 0}},
      {"Migrated                                    USER.OLD.DATA", ServerTypeMVS, true,
       {"USER.OLD.DATA", -1, 1970, 1, 1, 0, 0, -1, 0, 0, 0}},
      {"migrated USER.OLD.DATA", ServerTypeMVS, false, {}},
      // AS/400
      {"OWNER       8192 03/27/07 10:10:46 *FILE      MYFILE", ServerTypeAS400, true,
       {"MYFILE", 8192, 2007, 3, 27, 10, 10, 46, 0, 0, 0}},
      {"OWNER   *MEM  MYFILE.MBR", ServerTypeAS400, true, {"MYFILE.MBR", 0, 1970, 1, 1, 0, 0, -1, 0, 0, 0}},
      {"OWNER 1 2 3", ServerTypeAS400, false, {}},
      {"OWNER 1 01/01/70 00:00:00 *FILE X", ServerTypeAS400, true, {"X", 1, 1970, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"OWNER 1 01/01/69 00:00:00 *FILE X", ServerTypeAS400, true, {"X", 1, 2069, 1, 1, kAny, kAny, kAny, 0, 0, 0}},
      {"OWNER 1 07-03-27 10.10.46 *DIR two words", ServerTypeAS400, true,
       {"two words", 1, 2007, 3, 27, 10, 10, 46, 0, 1, 0}},
      {"4096 2021-03-04 10:00:00 *LIB QGPL", ServerTypeAS400, true, {"QGPL", 4096, 2021, 3, 4, 10, 0, 0, 0, 1, 0}},
      // OS-9
      {" 0.0 98/01/15 1423 d-ewrewr F3a 2048 CMDS", ServerTypeOS9000, true,
       {"CMDS", 2048, 1998, 1, 15, 14, 23, 0, 0, 1, 0}},
      {"0.0 98/01/15 1423 d-ewrewr F3a 2048 CMDS", ServerTypeOS9000, false, {}},
      {"\t0.0 05/12/01 0905 --e-wr 3b 7 two words", ServerTypeOS9000, true,
       {"two words", 7, 2005, 12, 1, 9, 5, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) Check(row, Today());

  // Without a configured column the same line gave the name "two". Piece 1, counted from 0, is
  // "words".
  Row index = {"two words", ServerTypeFileNameOnly, true, {"words", 0, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}};
  index.nameIndex = 1;
  Check(index, Today());
  // This layout tells no size of its own; a configured column supplies it, and the name is still
  // the first piece.
  Row sized = {"name 42", ServerTypeFileNameOnly, true, {"name", 42, kAny, kAny, kAny, kAny, kAny, kAny, 0, 0, 0}};
  sized.sizeIndex = 1;
  Check(sized, Today());
}

TEST_F(ListingParse, HP3000ColumnsFollowTheSizeHeader) {
  // The state is shared by all calls below, because the header line sets the column at which the
  // later lines are read.
  ListingParseState state = Today();
  FTPDirEntry entry;
  // The filter argument stands for a listing that was asked for with a LIST filter, which changes
  // where the name is.
  auto parse = [&](const char* line, bool filter) {
    ClearEntry(&entry);
    return ParseLine(filter, false, ServerTypeHP3000MPE, -1, -1, -1, true, &entry, line, state);
  };
  EXPECT_FALSE(parse("ACCOUNT=  SYS        GROUP=  PUB", false));  // no leading blank
  EXPECT_FALSE(parse("  FILENAME  CODE  ------------LOGICAL RECORD-----------", false));
  EXPECT_FALSE(parse("                  SIZE  TYP        EOF      LIMIT R/B  SECTORS #X MX", false));
  // SIZE stands behind 18 blanks in the header, so the column is 18, counted from 0.
  EXPECT_EQ(state.sizestart, 18);
  // The text before column 18 is passed over. From there, 128W is the record size, 42 under EOF is
  // the size reported, and the last piece is the name.
  ASSERT_TRUE(parse(" ignored text     128W  FB         42      10000  1    128  1  8 MYFILE", false));
  EXPECT_STREQ(entry.name, "MYFILE");
  EXPECT_EQ(entry.size, 42);
  // As in the Unix layouts, a slash at the end marks a folder and is taken off the name.
  ASSERT_TRUE(parse(" ignored text     128W  FB         42      10000  1    128  1  8 SUBDIR/", false));
  EXPECT_STREQ(entry.name, "SUBDIR");
  EXPECT_TRUE(entry.isDir);
  // With a LIST filter the name comes first.
  ASSERT_TRUE(parse("MYFILE           128W  FB        777      10000  1    128  1  8", true));
  EXPECT_STREQ(entry.name, "MYFILE");
  // The size still comes from the EOF column, 777, and not from the record size in front of it.
  EXPECT_EQ(entry.size, 777);
  EXPECT_FALSE(parse("   ", false));
}

TEST_F(ListingParse, StratusSectionsCountTheirEntries) {
  // Holds the section and how many of its entries are still to come, so the order of the steps is
  // part of the test.
  ListingParseState state = Today();
  struct Step {
    const char* line;
    // Passed on as the first-line argument. It is true for the opening step alone; the later
    // headers must switch the section without it.
    bool first;
    bool accepted;
    const char* name;
    int isDir, isLink;
  } steps[] = {
      {"Files: 2  Blocks: 10", true, false, nullptr, 0, 0},
      {"w        4  seq      21-03-04 10:20:30  file1.txt", false, true, "file1.txt", 0, 0},
      {"w        4  seq      95-03-04 10:20:31  two words", false, true, "two words", 0, 0},
      {"w        4  seq      21-03-04 10:20:32  file3.txt", false, false, nullptr, 0, 0},
      {"Dirs: 1", false, false, nullptr, 0, 0},
      {"w        2  21-03-04 10:20:30  subdir", false, true, "subdir", 1, 0},
      {"Links: 1", false, false, nullptr, 0, 0},
      {"21-03-04 10:20:30  lnk  ->  %s#m>target", false, true, "lnk", 0, 1},
      {"Files:", false, false, nullptr, 0, 0},
      {"w        4  seq      21-03-04 10:20:30  closes.txt", false, false, nullptr, 0, 0},
      {"w        4  seq      21-03-04 10:20:30  header-again.txt", false, false, nullptr, 0, 0},
  };
  for (const Step& step : steps) {
    FTPDirEntry entry;
    // A fresh record at each step, so the folder or link mark of one section can't be carried into
    // the next.
    ClearEntry(&entry);
    EXPECT_EQ(ParseLine(false, step.first, ServerTypeStratusVOS, -1, -1, -1, true, &entry, step.line, state),
              step.accepted)
        << step.line;
    if (!step.accepted) continue;
    // The ParseLine check above does not end the test, so a wrong verdict on one step still lets
    // the later ones run.
    EXPECT_STREQ(entry.name, step.name);
    EXPECT_EQ(entry.isDir, step.isDir == 1) << step.line;
    EXPECT_EQ(entry.isLink, step.isLink == 1) << step.line;
  }
  FTPDirEntry entry;
  ClearEntry(&entry);
  // The steps above left a closed section behind. The first-line argument and a new header open
  // one that admits a single entry.
  ParseLine(false, true, ServerTypeStratusVOS, -1, -1, -1, true, &entry, "Files: 1", state);
  ASSERT_TRUE(ParseLine(false, false, ServerTypeStratusVOS, -1, -1, -1, true, &entry,
                        "w        4  seq      95-03-04 10:20:31  f", state));
  // The two-digit year 95 is 1995, where 21 would be 2021. The size 4 is the number behind the
  // access letter.
  EXPECT_EQ(entry.year, 1995);
  EXPECT_EQ(entry.month, 3);
  EXPECT_EQ(entry.day, 4);
  EXPECT_EQ(entry.second, 31);
  EXPECT_EQ(entry.size, 4);
}

TEST_F(ListingParse, LongLinesAreReadFromTheirFirstBytes) {
  std::string line = "-rw-r--r-- 1 o g 5 Jan 12 10:30 name";
  // The name's piece is followed by 600 blanks and more text, so the rest of the line can't fit in
  // 255 bytes and the name falls back to "name", without the blanks.
  line += std::string(600, ' ') + "tail";
  FTPDirEntry entry;
  ClearEntry(&entry);
  ListingParseState state = Today();
  ASSERT_TRUE(ParseLine(false, false, ServerTypeAuto, -1, -1, -1, true, &entry, line.c_str(), state));
  EXPECT_STREQ(entry.name, "name");  // the rest of the line is too long for a name
  // One piece of 70,000 bytes with no delimiter, far longer than any name or piece a record can
  // hold.
  std::string huge(70000, 'x');
  // Runs each type number from -1 to 16, so that numbers below the first layout are tried as well
  // as the layouts themselves.
  for (int type = -1; type <= 16; ++type) {
    ClearEntry(&entry);
    // Whether the line is accepted doesn't matter here. What counts is that the name ends inside
    // its array, which the length check shows.
    ParseLine(false, true, static_cast<ServerType>(type), -1, -1, -1, true, &entry, huge.c_str(), state);
    EXPECT_LT(strlen(entry.name), sizeof entry.name);
  }
}

namespace {

struct Facts {
  long long size;
  // The first letter of the file's third field: d for a folder, l for a link; other letters are
  // neither.
  char kind;
  time_t modified;
};

// Reads one entry per line as four fields parted by tabs: name, size, kind and time. Tabs and not
// blanks part them, so names with blanks come through whole. A file that can't be opened gives an
// empty map; a size or time that is not a number throws and fails the test.
std::map<std::string, Facts> ReadFacts(const std::string& path) {
  std::map<std::string, Facts> facts;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, size, kind, when;
    std::getline(fields, name, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, when, '\t');
    // The time may carry a fraction of a second, which the cast drops. A name that occurs twice
    // keeps its last line.
    facts[name] = {std::stoll(size), kind[0], static_cast<time_t>(std::stod(when))};
  }
  return facts;
}

// Splits the file at line feeds, takes off the carriage return that FTP servers put before them,
// and leaves out empty lines. ParseLine then gets the bare text.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(qmtest::ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST_F(ListingParse, RealServerListings) {
  const std::string dir = qmtest::DataDir() + "/listings";
  int capturedYear = 0, capturedMonth = 0;
  // The listings leave the year out of recent dates, so they have to be read as of the month in
  // which they were taken. With today's date the same lines would move to another year as time
  // goes on.
  std::istringstream(qmtest::ReadFile(dir + "/captured.txt")) >> capturedYear >> capturedMonth;
  // Both numbers stay 0 when the file is missing or unreadable, and the test stops here instead of
  // failing later on every date.
  ASSERT_GT(capturedYear, 2000);
  struct Listing {
    const char* file;
    ServerType type;
    const char* facts;
    bool universalToLocal;  // MLSD times are converted to local time
  } listings[] = {
      {"vsftpd-list.txt", ServerTypeAuto, "entries.tsv", false},
      {"pyftpdlib-list.txt", ServerTypeAuto, "entries.tsv", false},
      {"pyftpdlib-mlsd.txt", ServerTypeMLSD, "entries-followed.tsv", true},
  };
  // A zone away from universal time, so that a conversion left out, or made where none belongs,
  // shifts the hours and minutes and is noticed.
  setenv("TZ", "IST-5:30", 1);
  tzset();
  for (const Listing& listing : listings) {
    const std::map<std::string, Facts> facts = ReadFacts(dir + "/" + listing.facts);
    ListingParseState state = Today(capturedYear, capturedMonth);
    // Keyed by name, so the order in which the server lists its entries plays no part.
    std::map<std::string, FTPDirEntry> parsed;
    bool first = true;
    for (const std::string& line : Lines(dir + "/" + listing.file)) {
      FTPDirEntry entry;
      ClearEntry(&entry);
      if (ParseLine(false, first, listing.type, -1, -1, -1, true, &entry, line.c_str(), state)) {
        // The folder itself and its parent may be listed by a server, but the facts don't hold
        // them.
        if (strcmp(entry.name, ".") != 0 && strcmp(entry.name, "..") != 0) parsed[entry.name] = entry;
      }
      // Cleared after the first line whether or not that line was accepted, since the argument is
      // about the line's place in the listing.
      first = false;
    }
    // Equal counts here, with every fact found in the loop below, prove that the two sets of names
    // are the same: no entry is missing and none is extra.
    ASSERT_EQ(parsed.size(), facts.size()) << listing.file;
    for (const auto& [name, fact] : facts) {
      auto found = parsed.find(name);
      ASSERT_NE(found, parsed.end()) << listing.file << ": " << name;
      const FTPDirEntry& entry = found->second;
      EXPECT_EQ(entry.size, fact.size) << listing.file << ": " << name;
      EXPECT_EQ(entry.isDir, fact.kind == 'd') << listing.file << ": " << name;
      EXPECT_EQ(entry.isLink, fact.kind == 'l') << listing.file << ": " << name;
      struct tm when;
      // MLSD times are universal and the parser turns them into local time, so the fact is
      // converted in the same way. LIST times are taken as the server wrote them and are compared
      // with the fact in universal time.
      if (listing.universalToLocal) localtime_r(&fact.modified, &when);
      else gmtime_r(&fact.modified, &when);
      // The C library counts years from 1900 and months from 0, while the entry holds the calendar
      // numbers.
      EXPECT_EQ(entry.year, when.tm_year + 1900) << name;
      EXPECT_EQ(entry.month, when.tm_mon + 1) << name;
      EXPECT_EQ(entry.day, when.tm_mday) << name;
      EXPECT_EQ(entry.hour, when.tm_hour) << name;
      // The comparison ends at the minute, because the LIST lines give no seconds to compare.
      EXPECT_EQ(entry.minute, when.tm_min) << name;
    }
  }
}
