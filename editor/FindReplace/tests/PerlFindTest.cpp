// The Perl finder over files on disk: every match of a pattern table equals grep -P -o -b on the
// same UTF-8 and Latin-1 files (window edges, long lines that grow the window), list lines
// equal grep -n, and the finder's edge cases (empty lines, empty matches, anchors inside lines,
// prompts, errors, the window limit, the scanner's hand-off).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <locale>
#include <sstream>

#include "PerlFakes.h"
#include "qmPerlFileOps.h"

using namespace perltest;
using namespace qmFindBit;

namespace {

std::string TempPath(const std::string& name) { return qmtest::MakeTempDir("perl") + "/" + name; }

struct Found {
  int64_t start;
  std::string text;
  bool operator==(const Found& o) const { return start == o.start && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Found& f) { return os << f.start << ":" << f.text; }

// Every match of `pattern` in the file, as a find-all pass records them.
std::vector<Found> FindAll(const std::string& path, const std::string& pattern, uint64_t flags = Bit(Regex) | Bit(MatchCase),
                           int32_t startColumn = 0, int32_t endColumn = -1) {
  const std::string bytes = qmtest::ReadFile(path);
  qmFile file;
  EXPECT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  qmFind f(wxString::FromUTF8(path), &file);
  f.SetOptions(flags);
  f.SetFindString(pattern, std::wstring());
  f.SetFindAll(true);
  f.SetColumns(startColumn, endColumn);
  const int r = f.FindInFile();
  EXPECT_TRUE(r == qmFIND_FOUND || r == qmFIND_EXHAUSTED) << pattern << " gave " << r << " error " << f.GetError();
  std::vector<Found> out;
  for (const Selection& s : f.Positions().list)
    out.push_back({s.start, bytes.substr(size_t(s.start), size_t(s.end - s.start))});
  return out;
}

std::vector<Found> Grep(const std::string& path, const std::string& pattern, bool icase = false) {
  std::vector<std::string> argv = {"env", "LC_ALL=C", "grep", "-P", "-o", "-b", "-a"};
  if (icase) argv.push_back("-i");
  argv.push_back("--");
  argv.push_back(pattern);
  argv.push_back(path);
  const qmtest::RunResult r = qmtest::Run(argv);
  std::vector<Found> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    out.push_back({std::stoll(line.substr(0, colon)), line.substr(colon + 1)});
  }
  return out;
}

// Lines of many lengths so that lines and matches fall on every kind of window edge, and two
// lines longer than the first window (one longer than two doublings).
std::string MakeText(bool latin1) {
  const std::string e = latin1 ? "\xE9" : "\xC3\xA9";   // é
  const std::string u = latin1 ? "\xDC" : "\xC3\x9C";   // Ü
  std::string t;
  for (int i = 0; i < 6000; ++i) {
    std::string line = "Line " + std::to_string(i) + " id=" + std::to_string(i * 7 % 1000);
    if (i % 3 == 0) line += " caf" + e + " " + u + "ber foobar";
    if (i % 5 == 0) line += " aXbXz start-" + std::to_string(i) + "-end";
    if (i % 7 == 0) line += " Word word WORD";
    line += std::string(size_t(i % 37), 'x');
    if (i % 11 == 0) line += " 4242";
    if (i == 2500) line += " START" + std::string(30000, 'q') + "END tail START" + std::string(90000, 'r') + "END";
    if (i % 13 == 0) t += "\n";  // empty lines
    t += line + "\n";
  }
  t += "last line without terminator 99";
  return t;
}

std::string TextFile(bool latin1) {
  const std::string path = TempPath(latin1 ? "latin1.txt" : "utf8.txt");
  qmtest::WriteFile(path, MakeText(latin1));
  return path;
}

struct PatternCase {
  const char* pattern;
  bool icase;
  int encoding = 0;  // 0 both files, 1 the UTF-8 file only, 2 the Latin-1 file only
};

const PatternCase kPatterns[] = {
    {"(?<=id=)\\d+", false},          // look-behind inside the line
    {"foo(?=bar)", false},            // look-ahead
    {"a.*?z", false},                 // non-greedy
    {"start-\\d+-end", false},        // plain text with classes
    {"[[:upper:]][a-z]+", false},     // POSIX class
    {"\\bword\\b", true},             // word boundaries, without case
    {"^Line \\d+", false},            // caret at every line start, also at window edges
    {"\\d+$", false},                 // dollar at line ends
    {"x+ 4242$", false},              // a run that crosses window edges
    {"START.*?END", false},           // matches longer than the first window
    {"caf\\xC3\\xA9|\\xC3\\x9Cber", false, 1},  // UTF-8 bytes
    {"caf\\xE9|\\xDCber", false, 2},     // Latin-1 bytes
    {"\\ALine \\d+ id", false},        // start of the searched text: each line by itself
    {"(q|r)\\1(?<=q)q{5}(?!q)", false},  // a back reference, look-behind and look-ahead in long lines
    {"(?i)word\\s+w", false},          // an option group, a class that takes line ends
    // Bytes every match holds lead the search to their lines; optional ones must not.
    {"foob?ar", false},                // an optional character inside the longest run
    {"Line 1x?2", false},              // optional after a run
    {"id=9{0,2}1", false},             // a count that may be zero
    {"start-(12|30)\\d*-end", false},  // a group between two runs
    {"4242|aXb", false},               // an alternation: no bytes every match holds
    {"[W]ord word", false},            // a class before the run
    {"\\d+ id=\\d\\d+$", false},      // escapes that stand for sets
    {"ber foo(?=bar)", false},         // a look-ahead after the run
    // The search starts at the run of bytes before the required ones that a match can take;
    // lines that hold the required bytes without a match are passed one by one.
    {"\\w+=\\d*7\\b", false},               // a word run before the bytes, which it also takes
    {"[a-z0-9]+Xz", false},            // a class of ranges; the bytes stand twice in some lines
    {"[ \\d]+ id=9\\d\\b", false},         // a class with a set escape
    {"(?<=Line )\\d+ id=99", false},    // a look-behind before the start the search takes
    {"(?:e|x)\\d* 4242", false},         // a group before the run
    {"q+END tail", false},             // a run back over a line longer than the first window
    {".d=4\\d\\d", false},                 // a wildcard before the bytes: no start is worked out
    // Plain sequences after and around the required bytes: counts that give back, word edges,
    // look-aheads that fail after a run.
    {"id=\\d+ (?=caf)", false},
    {"\\bWord \\w+(?= WORD)", false},
    {"x{3,5} 4242(?!\\d)", false},
    {"[[:digit:]]+-end\\B", false},
    {"[a-z]+=\\d*0\\b", false},
    // Lines that hold the longest run of bytes every match holds but lack another one are passed
    // by: runs after the longest, one before it across a wildcard.
    {"Line \\d+ id=9\\d\\b", false},
    {"Line \\d+ id=\\d+x+ 4242$", false},
    {"id=9.*foobar", false},
};

class PerlVsGrep : public ::testing::TestWithParam<bool> {};

TEST_P(PerlVsGrep, EveryPatternFindsWhatGrepFinds) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "no grep";
  const std::string path = TextFile(GetParam());
  for (const PatternCase& c : kPatterns) {
    if (c.encoding != 0 && c.encoding != (GetParam() ? 2 : 1)) continue;
    const uint64_t flags = Bit(Regex) | (c.icase ? 0 : Bit(MatchCase));
    const std::vector<Found> ours = FindAll(path, c.pattern, flags);
    const std::vector<Found> theirs = Grep(path, c.pattern, c.icase);
    EXPECT_FALSE(theirs.empty()) << "pattern " << c.pattern;
    EXPECT_EQ(ours.size(), theirs.size()) << "pattern " << c.pattern;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
      if (!(ours[i] == theirs[i])) {
        ADD_FAILURE() << "pattern " << c.pattern << " match " << i << ": ours " << ours[i] << " grep " << theirs[i];
        break;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, PerlVsGrep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Latin1" : "Utf8"); });

// Counts and listed lines (numbers and texts) for patterns whose lines are frequent, sparse and
// single, the long lines that grow the window among them: lines between matches are passed
// whole, and the numbering must not drift.
void ExpectCountAndListingOfGrep(const std::string& path, std::initializer_list<const char*> patterns) {
  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  for (const char* pattern : patterns) {
    {
      qmFind f(wxString::FromUTF8(path), &file);
      f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(CountAll));
      f.SetFindString(pattern, std::wstring());
      EXPECT_EQ(f.FindInFile(), qmFIND_EXHAUSTED) << pattern;
      EXPECT_EQ(size_t(f.GetMatchCount()), Grep(path, pattern).size()) << pattern;
    }
    RecordingDriver driver;
    qmFind f(wxString::FromUTF8(path), &file);
    f.SetDriver(&driver);
    f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(ListLines));
    f.SetFindString(pattern, std::wstring());
    f.FindInFile();
    const qmtest::RunResult g = qmtest::Run({"env", "LC_ALL=C", "grep", "-P", "-n", "--", pattern, path});
    std::string expected, ours;
    std::istringstream in(g.out);
    std::string line;
    while (std::getline(in, line)) {
      const size_t colon = line.find(':');
      expected += std::to_string(std::stoll(line.substr(0, colon)) - 1) + ":" + line.substr(colon + 1) + "\n";
    }
    for (const Sent& s : driver.sent) {
      EXPECT_EQ(s.type, uint32_t(qmOUTTYPE_LIST_LINES));
      ours += std::to_string(s.line) + ":" + s.text.utf8_string() + "\n";
    }
    EXPECT_FALSE(expected.empty()) << pattern;
    EXPECT_EQ(ours, expected) << pattern;
    // A host that counts the lines reads none of their texts: the same lines, sent without them.
    RecordingDriver counting;
    counting.lineTexts = false;
    qmFind c(wxString::FromUTF8(path), &file);
    c.SetDriver(&counting);
    c.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(ListLines));
    c.SetFindString(pattern, std::wstring());
    c.FindInFile();
    std::string numbers, expectedNumbers;
    for (const Sent& s : counting.sent) {
      EXPECT_TRUE(s.text.empty()) << pattern;
      numbers += std::to_string(s.line) + "\n";
    }
    for (const Sent& s : driver.sent) expectedNumbers += std::to_string(s.line) + "\n";
    EXPECT_EQ(numbers, expectedNumbers) << pattern;
  }
}

TEST(PerlFind, CountAndListLinesEqualGrep) {
  // The last five refer to their groups, which a count or a listing must keep for them; the
  // bytes after a back reference by name are no text that every match holds.
  ExpectCountAndListingOfGrep(TextFile(false),
                              {"id=\\d*7\\b", "start-\\d+-end", "x+ 4242$", "START.*?END", "Line 59\\d\\d ",
                               "^Line 1\\d* id", "terminator \\d+$", "(x)\\g{1}{5} 4242", "(?<d>\\d)\\k<d> id",
                               "(x)(?1)+ 4242", "id=(4)?(?(1)2|9)\\d\\b", "(\\d)(?-1)0-end", "id=\\d+ (?=caf)",
                               "\\bWord \\w+(?= WORD)", "Line \\d+ id=9\\d\\b", "id=9.*foobar"});
}

// A file of several of the blocks a search reads at a time: windows, lines longer than the
// first window and matches fall across the edges of the blocks; the same past the size from
// which a search starts with larger windows, whose edges then fall elsewhere.
TEST(PerlFind, CountAndListLinesOverManyReadBlocksEqualGrep) {
  const std::string one = MakeText(false) + "\n";
  for (const size_t size : {size_t(4500000), size_t(qmFindBuffer::kLargeFile) + 1500000}) {
    std::string text;
    for (int k = 0; text.size() < size; ++k) text += one.substr(size_t(k * 977 % 5000));
    const std::string path = TempPath("blocks.txt");
    qmtest::WriteFile(path, text);
    ExpectCountAndListingOfGrep(path, {"x+ 4242$", "^Line 1\\d* id", "START.*?END", "terminator \\d+$", "q+END tail",
                                      "Line \\d+ id=\\d+x+ 4242$"});
  }
}

// The workers that search the required bytes' lines ahead of a count or a listing give what the
// search alone gives: blocks of several sizes so that their edges fall inside lines, CR LF lines,
// lines longer than a block, lines holding the bytes twice or without the other runs, anchors,
// look-behind, word edges, classes of letters, UTF-8 text, patterns without required bytes (no
// workers), a match at the very end without a line end and a partial match there.
TEST(PerlFind, LookAheadGivesWhatTheSearchAloneGives) {
  std::string text;
  for (int i = 0; i < 12000; ++i) {
    std::string line = "row " + std::to_string(i);
    if (i % 3 == 0) line += " id=" + std::to_string(i % 97) + " key " + std::to_string(i % 13);
    if (i % 5 == 0) line += " user" + std::to_string(i % 500) + "@host" + std::to_string(i % 90) + ".ex" + (i % 4 ? "ample" : "it");
    if (i % 7 == 0) line += " keykey" + std::string(size_t(i % 11), 'x') + " key";
    if (i % 11 == 0) line += " \xCE\xA9mega caf\xC3\xA9 key zz";
    if (i % 2500 == 17) line += " " + std::string(9000, 'k') + "ey key";
    text += line + (i % 6 == 0 ? "\r\n" : "\n");
  }
  const std::string endsWithMatch = TempPath("ahead-match.txt"), endsPartly = TempPath("ahead-partial.txt");
  qmtest::WriteFile(endsWithMatch, text + "last user7@host3.example key end99");
  qmtest::WriteFile(endsPartly, text + "last user7@host3.examp");
  const char* const patterns[] = {
      "user\\d+@host(\\d+)\\.ex(?=ample)", "(?<=id=)\\d+ key", "\\bkey\\b", "^row \\d+ id", "key \\d+$", "key zz$",
      "[[:alpha:]]+key", "\xCE\xA9\\w* caf", "key(?!key)", "key \\d+ user\\d+@host", "id=\\d+ key \\d+ zz", "k{3}ey key",
      "end99$", "(?i)KEY z", "(?=key)", "\\d+@host\\d+\\.exam"};
  qmPerlLookAhead::Tuning& tuning = qmPerlLookAhead::Settings();
  const qmPerlLookAhead::Tuning saved = tuning;
  int64_t answered = 0;
  for (const std::string& path : {endsWithMatch, endsPartly}) {
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
    for (const char* pattern : patterns) {
      // The count, and the listed lines with their numbers.
      auto run = [&](uint64_t kind, std::string& listing) {
        RecordingDriver driver;
        qmFind f(wxString::FromUTF8(path), &file);
        f.SetDriver(&driver);
        f.SetOptions(Bit(Regex) | Bit(MatchCase) | kind);
        f.SetFindString(pattern, std::wstring());
        const int r = f.FindInFile();
        for (const Sent& s : driver.sent) listing += std::to_string(s.line) + ":" + s.text.utf8_string() + "\n";
        answered += f.LookAheadAnswers();
        return std::to_string(r) + " " + std::to_string(f.GetMatchCount()) + " " + std::to_string(f.GetError());
      };
      tuning.fromBytes = INT64_MAX;
      std::string plainList, plainCountList;
      const std::string plainCount = run(Bit(CountAll), plainCountList), plainLines = run(Bit(ListLines), plainList);
      // Block sizes, workers, and where they start: at the first piece, or where the pieces
      // handed to the library over a stretch of the file pass a rate (inside a line).
      const struct {
        int64_t block;
        unsigned workers;
        int64_t lookEvery, piecesPerMiB;
      } tunings[] = {{1000, 1, 0, 0}, {1000, 3, 0, 0}, {4097, 3, 0, 0}, {65536, 2, 0, 0}, {4097, 3, 100003, 1}};
      for (const auto& t : tunings) {
        tuning.fromBytes = 0;
        tuning.blockBytes = t.block;
        tuning.workers = t.workers;
        tuning.lookEvery = t.lookEvery;
        tuning.piecesPerMiB = t.piecesPerMiB;
        std::string list, countList;
        EXPECT_EQ(run(Bit(CountAll), countList), plainCount) << pattern << " block " << t.block;
        EXPECT_EQ(run(Bit(ListLines), list), plainLines) << pattern << " block " << t.block;
        EXPECT_EQ(list, plainList) << pattern << " block " << t.block << " workers " << t.workers;
      }
    }
  }
  tuning = saved;
  EXPECT_GT(answered, 10000);  // the workers answered, the search did not do it all itself
}

// Patterns whose matches may take a line end are searched only from the lines that hold the
// bytes every match starts with, and patterns matched without case from those that hold their
// bytes in any case: every match, count, listed line and replaced byte is what the same pattern
// gives when it is written so that the finder sees no such bytes. The text puts matches across
// window edges (20,000 bytes and their doublings) and read blocks (60,000 and 65,536 bytes),
// under CR LF, LF and lone CR, beside invalid UTF-8, NUL bytes and lines that grow the window,
// with partial matches at line ends that come to nothing and one at the end of the file.
std::string LeadText(const std::vector<std::string>& pieces) {
  std::string t;
  int n = 0;
  std::vector<size_t> edges;
  for (size_t k = 1; k < 40; ++k) edges.push_back(k * 20000);
  for (size_t k = 1; k < 14; ++k) edges.push_back(k * 60000);
  for (size_t k = 1; k < 12; ++k) edges.push_back(k * 65536);
  edges.push_back(3 * 40000 + 7);
  std::sort(edges.begin(), edges.end());
  for (const size_t edge : edges) {
    const std::string piece = pieces[size_t(n) % pieces.size()];
    // The piece starts from 9 bytes before the edge to 9 after it.
    const size_t at = edge - 9 + size_t(n * 5 % 19);
    const std::string filler = n % 3 == 0 ? "abc \xFF\xC3 x\n" : n % 3 == 1 ? std::string("ab\0cd stati\r\n", 13) : "xyz define\r";
    while (t.size() + filler.size() + 1 < at) t += filler;
    if (t.size() + 1 < at) t += std::string(at - t.size() - 1, n % 2 ? 'y' : '\t') + "\n";
    t += piece;
    if (n % 17 == 5) t += std::string(45000, 'q') + " static  inline " + std::string(30000, 'q') + "\n";
    ++n;
  }
  return t + "static\n inline";
}

struct LeadCase {
  const char* pattern;
  uint64_t flags;
  const char* same;  // the same expression, with no bytes for the finder to search for
};

// Every match, count, listed line and replaced byte of each case's pattern in `text` is what
// its same expression gives.
void ExpectLeadCasesAsWrittenWithoutBytes(const std::string& text, const std::vector<LeadCase>& cases) {
  const std::string path = TempPath("lead.txt");
  qmtest::WriteFile(path, text);
  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  auto listing = [&](const std::string& pattern, uint64_t flags, int64_t& count) {
    {
      qmFind f(wxString::FromUTF8(path), &file);
      f.SetOptions(flags | Bit(CountAll));
      f.SetFindString(pattern, std::wstring());
      EXPECT_EQ(f.FindInFile(), qmFIND_EXHAUSTED) << pattern;
      count = f.GetMatchCount();
    }
    RecordingDriver driver;
    qmFind f(wxString::FromUTF8(path), &file);
    f.SetDriver(&driver);
    f.SetOptions(flags | Bit(ListLines));
    f.SetFindString(pattern, std::wstring());
    f.FindInFile();
    std::string out;
    for (const Sent& s : driver.sent) out += std::to_string(s.line) + ":" + s.text.utf8_string() + "\n";
    return out;
  };
  auto replaced = [&](const std::string& pattern, uint64_t flags) {
    const std::string copy = TempPath("lead-replace.txt");
    qmtest::WriteFile(copy, text);
    qmFile out;
    EXPECT_TRUE(out.Open(wxString::FromUTF8(copy).wc_str(), wxFile::read_write));
    qmFind f(wxString::FromUTF8(copy), &out);
    f.SetOptions(flags | Bit(ReplaceInFiles));
    f.SetFindString(pattern, std::wstring());
    f.SetReplaceString(std::string("[R]"));
    f.FindInFile();
    out.Close();
    return qmtest::ReadFile(copy);
  };
  for (const LeadCase& c : cases) {
    const std::vector<Found> expected = FindAll(path, c.same, c.flags);
    EXPECT_FALSE(expected.empty()) << c.pattern;
    EXPECT_EQ(FindAll(path, c.pattern, c.flags), expected) << c.pattern;
    int64_t count = 0, expectedCount = 0;
    const std::string list = listing(c.pattern, c.flags, count);
    EXPECT_EQ(list, listing(c.same, c.flags, expectedCount)) << c.pattern;
    EXPECT_EQ(count, expectedCount) << c.pattern;
    EXPECT_EQ(replaced(c.pattern, c.flags), replaced(c.same, c.flags)) << c.pattern;
  }
}

TEST(PerlFind, LeadingAndFoldedBytesMissNoMatch) {
  const uint64_t exact = Bit(Regex) | Bit(MatchCase);
  const std::vector<LeadCase> cases = {
      {"\\bstatic\\s+inline\\b", exact, "\\b[s]tatic\\s+inline\\b"},
      {"^#\\s*define\\s+\\w+_H\\b", exact, "^[#]\\s*define\\s+\\w+_H\\b"},
      {"static\\s*\\n\\s*inline", exact, "[s]tatic\\s*\\n\\s*inline"},
      {"stat\\s*ic\\s", exact, "[s]tat\\s*ic\\s"},
      {"statics?\\s+inline", exact, "[s]tatics?\\s+inline"},
      {"(?i)static\\s+inline", exact, "(?i)[s]tatic\\s+inline"},
      {"static\\s+inline", Bit(Regex), "[s]tatic\\s+inline"},
      {"static\\s+inline", Bit(Regex) | Bit(WholeWord), "[s]tatic\\s+inline"},
      {"(?i)copyright", exact, "(?i)[c][o][p][y][r][i][g][h][t]"},
      {"copyright \\d+", Bit(Regex), "[c][o][p][y][r][i][g][h][t] \\d+"},
      {"copy\\s*right", Bit(Regex), "[c]opy\\s*right"},
      {"STATIC", Bit(Regex) | Bit(WholeWord), "[S][T][A][T][I][C]"},
  };
  ExpectLeadCasesAsWrittenWithoutBytes(
      LeadText({"static\ninline x\n", "static\r\ninline\n", "static\rinline\r", "STATIC\n  inline\n", "#define\n FOO_H\n",
                "# define FOO_H\r\n", "CopyRight 1999\n", "static \n\n inline\n", "static\n", "stat\nic inline\n", "#\n\n",
                "sTaTiC\tInLiNe\n", "copy\nright\n"}),
      cases);
}

// Expressions that begin with ^ and their leading bytes are tried only at the line start, and
// from lines that hold no later run of bytes every match holds only where a match may take the
// line end (through \s, \W, a repeat, an optional item): the same matches, counts, listed lines
// and replaced bytes as the same expressions written so that the finder sees no leading bytes,
// with line starts inside lines (after FF and lone CR), CR LF, vertical tabs and lines ending in
// blanks.
TEST(PerlFind, LineStartExpressionsMissNoMatch) {
  const uint64_t exact = Bit(Regex) | Bit(MatchCase);
  const std::vector<LeadCase> cases = {
      {"^#\\s*define\\s+\\w+_H\\b", exact, "^[#]\\s*define\\s+\\w+_H\\b"},
      {"^#\\s*define\\s+\\w+_H$", exact, "^[#]\\s*define\\s+\\w+_H$"},
      {"^#\\s?define\\s+\\S+_H\\b", exact, "^[#]\\s?define\\s+\\S+_H\\b"},
      {"^#\\s*define\\s++\\w+?_H\\B", exact, "^[#]\\s*define\\s++\\w+?_H\\B"},
      {"^#\\s*define\\s", exact, "^[#]\\s*define\\s"},
      {"^\\#\\W*define\\s+\\w+_H", exact, "^[#]\\W*define\\s+\\w+_H"},
      {"^#\\s*define\\s+\\w+_H\\s*\\n\\s*#", exact, "^[#]\\s*define\\s+\\w+_H\\s*\\n\\s*#"},
      {"^ \\s*#define", exact, "^[ ]\\s*#define"},
      {"^#\\s*define\\s+\\w+_H\\b", Bit(Regex), "^[#]\\s*define\\s+\\w+_H\\b"},
      {"(?i)^#\\s*DEFINE\\s+\\w+_h\\b", exact, "(?i)^[#]\\s*DEFINE\\s+\\w+_h\\b"},
      {"(?i)^define\\s+\\w+_h", exact, "(?i)^[d]efine\\s+\\w+_h"},
      {"^define\\s+\\w+_H", Bit(Regex), "^[d]efine\\s+\\w+_H"},
      {"^#\\s*def\\s+\\w+_HEADER\\b", exact, "^[#]\\s*def\\s+\\w+_HEADER\\b"},
  };
  ExpectLeadCasesAsWrittenWithoutBytes(
      LeadText({"#define\n FOO_H\n", "#\n define X_H\n", "#define \n\n Y_H\r\n", "# define FOO_H\r\n", "x\f#define F_H\n",
                "\f#define G_H\n", "#define A\fB_H\n", "#\v define V_H\n", "  #define I_H\n", "#define U_HH\n",
                "#define\tT_H\t\n#\n", "#define W_H \n#define J_H\n", "#\r define Z_H\r", "#define \xC3\xA9_H\n", "Define D_H\n",
                "#Define E_H\n", "#define S_H\f\n", "x\rdefine R_H\r\n", "#-\n-define K_H\n",
                "#def\n FOO_HEADER\n", "#def \n\n BAR_HEADER\r\n"}),
      cases);
}

// In Shift_JIS the leading bytes also stand as trail bytes ("\x83\x41" is one character, its
// second byte that of "A"): a match still starts and ends on characters walked from the line
// start, across lines and windows, with and without case.
TEST(PerlFind, LeadingBytesInDoubleByteTextKeepCharacterBoundaries) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += i % 4 == 0 ? "\x83\x41\n B " : i % 4 == 1 ? "x A\r\n\tB\n" : i % 4 == 2 ? "\x83\x61\nb A\n" : "a  B\x83\x41\n";
    if (i % 500 == 7) text += std::string(30000, 'A') + "\n";
  }
  const std::string path = TempPath("sjis.txt");
  qmtest::WriteFile(path, text);
  auto find = [&](const char* pattern, uint64_t flags) {
    qmFile file;
    EXPECT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
    qmFind f(wxString::FromUTF8(path), &file);
    f.SetEncoding(static_cast<qmFileEncoding>(25));  // CP932
    f.SetOptions(flags);
    f.SetFindString(pattern, std::wstring());
    f.SetFindAll(true);
    f.FindInFile();
    std::vector<Found> out;
    for (const Selection& s : f.Positions().list) out.push_back({s.start, text.substr(size_t(s.start), size_t(s.end - s.start))});
    return out;
  };
  for (const uint64_t flags : {Bit(Regex) | Bit(MatchCase), Bit(Regex)}) {
    // "A" CR LF TAB "B" in a quarter of the lines, and without case "a  B" in another.
    const std::vector<Found> expected = find("[A]\\s+B", flags);
    EXPECT_EQ(expected.size(), (flags & Bit(MatchCase)) ? 750u : 1500u);
    EXPECT_EQ(find("A\\s+B", flags), expected) << flags;
    EXPECT_EQ(find("(?i)A\\s+B", flags), find("(?i)[A]\\s+B", flags)) << flags;
  }
}

// Without case, a letter takes what the expression library's case rules give it, also outside
// ASCII: in a Turkish 8-bit locale the dotted capital I (DD) is a capital of i, and I is not.
TEST(PerlFind, FoldedBytesFollowTheLibrarysCaseRules) {
  std::locale turkish;
  try {
    turkish = std::locale("tr_TR");
  } catch (const std::exception&) {
    GTEST_SKIP() << "no tr_TR locale";
  }
  std::string text;
  std::vector<Found> expected;
  for (int i = 0; i < 4000; ++i) {
    const std::string word = i % 3 == 0 ? "COPYR\xDDGHT" : i % 3 == 1 ? "COPYRIGHT" : "copyright";
    if (i % 3 != 1) expected.push_back({int64_t(text.size() + 5), word});
    text += "line " + word + std::string(size_t(i % 29), ' ') + "\n";
  }
  const std::string path = TempPath("turkish.txt");
  qmtest::WriteFile(path, text);
  const std::locale saved = std::locale::global(turkish);
  const std::vector<Found> folded = FindAll(path, "copyright", Bit(Regex));
  const std::vector<Found> group = FindAll(path, "(?i)copyright\\s", Bit(Regex) | Bit(MatchCase));
  std::locale::global(saved);
  EXPECT_EQ(folded, expected);
  ASSERT_EQ(group.size(), expected.size());
  for (size_t i = 0; i < group.size(); ++i) EXPECT_EQ(group[i].start, expected[i].start) << i;
}

// A line number searched on from an earlier one, from the right one, from a later one or from
// past the end is the one the search from the first line start gives.
TEST(PerlFind, LineStartsSearchedOnEqualThePlainSearch) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::string(size_t(i * 7 % 23), 'x') + "\n";
  const std::string path = TempPath("starts.txt");
  qmtest::WriteFile(path, text);
  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  qmFindBuffer buf(&file, nullptr, Bit(Regex), -1, -1, qmFileEOL(4));
  ASSERT_GT(buf.Held(), 0);
  ASSERT_GT(buf.lineStarts.size(), 100u);
  const size_t n = buf.lineStarts.size();
  // Every offset of the window, and offsets before it and far past it (beyond 32 bits).
  std::vector<int64_t> offsets = {-5, -1, buf.Held(), buf.Held() + 7, int64_t(1) << 40};
  for (int64_t at = 0; at < buf.Held(); ++at) offsets.push_back(at);
  for (const int64_t at : offsets) {
    const int64_t plain = buf.LineStartsUpTo(at);
    const size_t p = size_t(plain);
    for (size_t from : {size_t(0), size_t(1), p, p / 2, p + 1, p - std::min<size_t>(p, 7), p - std::min<size_t>(p, 8),
                        p - std::min<size_t>(p, 9), n, n + 5})
      ASSERT_EQ(buf.LineStartsUpTo(at, from), plain) << "at " << at << " from " << from;
  }
}

struct EdgeCase {
  const char* name;
  std::string text;
  const char* pattern;
  uint64_t flags;
  std::vector<Found> expected;
  int32_t startColumn = 0, endColumn = -1;
};

TEST(PerlFind, EdgeCases) {
  const std::string longLine = std::string(25000, 'a') + "b\nc" + std::string(10, 'd') + "\n";
  const EdgeCase cases[] = {
      {"empty lines once each", "a\n\nb\n\n\nc", "^$", Bit(Regex), {{2, ""}, {5, ""}, {6, ""}}},
      {"empty match advances", "xaay", "a*", Bit(Regex) | Bit(MatchCase), {{0, ""}, {1, "aa"}, {3, ""}}},
      {"terminator inside a match across windows", longLine, "b\\nc", Bit(Regex), {{25000, "b\nc"}}},
      {"upper class keeps case", "ab Cd eF\n", "[[:upper:]][a-z]", Bit(Regex), {{3, "Cd"}}},
      {"literal text", "a.b a+b a.b\n", "a.b", 0, {{0, "a.b"}, {8, "a.b"}}},
      {"whole words", "cat concat cat\n", "cat", Bit(WholeWord) | Bit(MatchCase), {{0, "cat"}, {11, "cat"}}},
      {"dollar before the terminator", "ab\r\nab\n", "b$", Bit(Regex), {{1, "b"}, {5, "b"}}},
      {"columns 2 to 5 only", "xxbcxx\nbcxxxx\nxxxbcx\nxxxxbc\n", "bc", Bit(ColumnSearch) | Bit(MatchCase),
       {{2, "bc"}, {17, "bc"}}, 2, 5},
      {"columns 3 to the line end", "bcbcbc\nbc\n", "bc", Bit(ColumnSearch) | Bit(MatchCase), {{4, "bc"}}, 3, -1},
      // Word start and end are positions, no text that every match holds.
      {"word start", "a word\n<word\nsword\nword> x\n", "\\<word", Bit(Regex) | Bit(MatchCase),
       {{2, "word"}, {8, "word"}, {19, "word"}}},
      {"word end", "a word\n<word\nsword\nword> x\n", "word\\>", Bit(Regex) | Bit(MatchCase),
       {{2, "word"}, {8, "word"}, {14, "word"}, {19, "word"}}},
      // A class that takes a line feed: the line without the later run still starts a match.
      {"a match through a line feed", "bcd\nax\nbcd\tax\nbcd ax\n", "bcd[\\t-~]ax", Bit(Regex) | Bit(MatchCase),
       {{0, "bcd\nax"}, {7, "bcd\tax"}, {14, "bcd ax"}}},
      {"a set through a line feed", "a\nbcd\n", "a\\sbcd", Bit(Regex) | Bit(MatchCase), {{0, "a\nbcd"}}},
      {"a range through a line feed", "a\nbcd\n", "a[\\t-~]bcd", Bit(Regex) | Bit(MatchCase), {{0, "a\nbcd"}}},
      {"a class through a line feed", "a\nbcd\n", "a[[:alpha:][:space:]]bcd", Bit(Regex) | Bit(MatchCase), {{0, "a\nbcd"}}},
  };
  for (const EdgeCase& c : cases) {
    const std::string path = TempPath("edge.txt");
    qmtest::WriteFile(path, c.text);
    EXPECT_EQ(FindAll(path, c.pattern, c.flags, c.startColumn, c.endColumn), c.expected) << c.name;
  }
}

// Line starts at window edges under every terminator: a CR LF pair split by a window edge, a
// lone CR and a LF just before or after one, so that the bytes beside each window are told right.
TEST(PerlFind, LineStartsAtWindowEdgesUnderEveryTerminator) {
  const char* const terminators[] = {"\r\n", "\n", "\r", "\r\n", "\r"};
  std::string text;
  std::vector<Found> expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "ab" + std::to_string(i) + std::string(size_t(i * 7 % 23), 'z') + "b";
    expected.push_back({int64_t(text.size()), "ab" + std::to_string(i)});
    text += line + terminators[i % 5];
  }
  const std::string path = TempPath("terminators.txt");
  qmtest::WriteFile(path, text);
  EXPECT_EQ(FindAll(path, "^ab\\d+"), expected);
  // Ends of lines: the byte after a window tells whether its last CR ends a line.
  std::vector<Found> ends;
  for (const Found& f : expected) ends.push_back({f.start + int64_t(f.text.size()) - 1, f.text.substr(f.text.size() - 1)});
  std::vector<Found> got = FindAll(path, "\\d(?=z*b$)");
  EXPECT_EQ(got, ends);
}

TEST(PerlFind, ResultCodesAndErrors) {
  const std::string path = TempPath("codes.txt");
  qmtest::WriteFile(path, "one\ntwo\n");
  const std::string empty = TempPath("empty.txt");
  qmtest::WriteFile(empty, "");
  struct Case {
    const char* name;
    std::string file;
    const char* pattern;
    uint64_t flags;
    int result, error;
  } cases[] = {
      {"found", path, "tw.", Bit(Regex), qmFIND_FOUND, 0},
      {"not found", path, "three", Bit(Regex), qmFIND_EXHAUSTED, 0},
      {"invalid pattern", path, "(ab", Bit(Regex), qmFIND_ERROR, qmFIND_ERR_COMPILE},
      {"UTF-16 text is not searched", path, "one", Bit(Regex) | Bit(Unicode), qmFIND_NOTHING, 0},
      {"empty file", empty, "x", Bit(Regex), qmFIND_EXHAUSTED, 0},
  };
  for (const Case& c : cases) {
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(c.file).wc_str(), wxFile::read));
    qmFind f(wxString::FromUTF8(c.file), &file);
    f.SetOptions(c.flags);
    f.SetFindString(c.pattern, std::wstring());
    EXPECT_EQ(f.FindInFile(), c.result) << c.name;
    EXPECT_EQ(f.GetError(), c.error) << c.name;
  }
  qmFind none;
  EXPECT_EQ(none.FindInFile(), qmFIND_NO_FILE);
}

TEST(PerlFind, LineLongerThanTheLargestWindowIsReported) {
  const std::string path = qmtest::CachedFile("perl-no-terminator-82m-v1", [](const std::string& p) {
    qmtest::Shell("truncate -s 82000000 '" + p + "'");
  });
  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  qmFind f(wxString::FromUTF8(path), &file);
  f.SetOptions(Bit(Regex) | Bit(CountAll));
  f.SetFindString("x", std::wstring());
  EXPECT_EQ(f.FindInFile(), qmFIND_ERROR);
  EXPECT_EQ(f.GetError(), qmFIND_ERR_TOO_LARGE);
}

TEST(PerlFind, ViewFindNextAndPrevious) {
  const std::string path = TempPath("view.txt");
  qmtest::WriteFile(path, "alpha beta\ngamma beta\nbeta delta\n");
  struct Case {
    const char* name;
    int64_t selStart, selEnd;
    uint64_t flags;
    bool allowRewind, answer;
    int result;
    int64_t start;
    size_t questions;
  } cases[] = {
      {"next from the caret", 7, 7, 0, true, false, qmFIND_FOUND, 17, 0},
      {"next wraps when rewinding is allowed", 30, 30, 0, true, false, qmFIND_FOUND, 6, 0},
      {"next at the end asks, no stops", 30, 30, 0, false, false, qmFIND_STOPPED, -1, 1},
      {"next at the end asks, yes wraps", 30, 30, 0, false, true, qmFIND_FOUND, 6, 1},
      {"previous from the caret", 22, 22, Bit(Upwards), true, false, qmFIND_FOUND, 17, 0},
      {"previous from the text start asks first", 0, 0, Bit(Upwards), true, true, qmFIND_FOUND, 22, 1},
      {"previous from the text start, no stops", 0, 0, Bit(Upwards), true, false, qmFIND_EXHAUSTED, -1, 1},
      {"next from the text end asks first", 33, 33, 0, true, true, qmFIND_FOUND, 6, 1},
  };
  for (const Case& c : cases) {
    RecordingView view(path);
    view.selStart = c.selStart;
    view.selEnd = c.selEnd;
    view.allowRewind = c.allowRewind;
    view.answer = c.answer;
    qmFind f(&view);
    f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(PlainFind) | c.flags);
    f.SetFindString("beta", L"beta");
    EXPECT_EQ(f.FindInFile(), c.result) << c.name;
    long long s, e;
    f.GetMatchPositions(s, e, false, 0);
    if (c.result == qmFIND_FOUND) {
      EXPECT_EQ(s, c.start) << c.name;
    }
    EXPECT_EQ(view.questions.size(), c.questions) << c.name;
  }
}

TEST(PerlFind, ScannerHandsPerlRequestsToTheFinder) {
  const std::string path = TempPath("scan.txt");
  qmtest::WriteFile(path, "k=1\nnothing\nk=22 k=3\n");
  struct Case {
    const char* name;
    uint64_t flags;
    std::vector<std::string> lines;
    uint32_t files, occurrences;
  } cases[] = {
      {"found lines", 0, {"H0", "1:k=1", "3:k=22 k=3", "S0:3"}, 1, 3},
      {"lines without a match", Bit(ListNonMatchingLines), {"H2", "2:nothing", "S2:1"}, 1, 0},
      {"files without a match", Bit(ListFilesWithout), {}, 0, 0},
  };
  for (const Case& c : cases) {
    FINDSTRUCT req;
    req.SetFindString(L"k=\\d+");
    req.flags = Bit(Regex) | Bit(MatchCase) | Bit(InFiles) | c.flags;
    req.regexType = 0;
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
    qmFileScanSource source(file);
    RecordingDriver driver;
    FileScan(driver, source, 0, INT64_MAX, wxString::FromUTF8(path), req);
    std::vector<std::string> got;
    for (const Sent& s : driver.sent) got.push_back(s.text.utf8_string());
    EXPECT_EQ(got, c.lines) << c.name;
    EXPECT_EQ(req.filesCounter, c.files) << c.name;
    EXPECT_EQ(req.occurrencesCounter, c.occurrences) << c.name;
  }
}

}  // namespace
