// The line diff on real text and source files shipped with the system, each against a copy
// edited by a fixed script, compared with what diff reports for the same pair.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "EngineTestHelpers.h"
#include "twPaneLogic.h"
#include "twResultReport.h"
#include "twStatusTable.h"
#include "twUTF8.h"

using Engine = enginetest::EngineRun;

namespace {

struct Counts {
  int64_t blocks = 0, changed1 = 0, changed2 = 0;
  bool operator==(const Counts& o) const {
    return blocks == o.blocks && changed1 == o.changed1 && changed2 == o.changed2;
  }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "blocks=" << c.blocks << " changed1=" << c.changed1 << " changed2=" << c.changed2;
}

Counts Ours(Engine& r) {
  Counts c;
  change_info e;
  r.list->Reset();
  while (r.list->GetNextResult(e)) {
    ++c.blocks;
    if (e.letter != 'a') c.changed1 += e.last0 - e.first0 + 1;
    if (e.letter != 'd') c.changed2 += e.last1 - e.first1 + 1;
  }
  return c;
}

// The lines diff writes for a pair (normal output).
std::vector<std::string> DiffOutput(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"diff"};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto r = qmtest::Run(argv);
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < r.out.size();) {
    size_t end = r.out.find('\n', pos);
    if (end == std::string::npos) end = r.out.size();
    lines.push_back(r.out.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

Counts Theirs(const std::vector<std::string>& args) {
  Counts c;
  for (const std::string& line : DiffOutput(args)) {
    const char ch = line.empty() ? 0 : line[0];
    if (ch >= '0' && ch <= '9') ++c.blocks;
    else if (ch == '<') ++c.changed1;
    else if (ch == '>') ++c.changed2;
  }
  return c;
}

// Files that are plain ASCII text without form feeds, vertical tabs or CR, ending in LF.
std::vector<std::string> RealFiles() {
  const char* candidates[] = {"/usr/include/stdio.h",          "/usr/include/unistd.h",
                              "/usr/include/stdlib.h",         "/usr/include/string.h",
                              "/usr/include/pthread.h",        "/usr/include/signal.h",
                              "/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
                              "/usr/share/common-licenses/LGPL-2.1", "/usr/include/zlib.h"};
  std::vector<std::string> out;
  for (const char* p : candidates) {
    std::string s = qmtest::ReadFile(p);
    if (s.empty() || s.back() != '\n') continue;
    bool plain = true;
    for (unsigned char c : s)
      if (c >= 0x80 || c == '\f' || c == '\v' || c == '\r') plain = false;
    if (plain) out.push_back(p);
  }
  return out;
}

// Deletes, changes and inserts lines; with `cosmetic`, also changes letter case and spacing
// of other lines (differences that the ignore options remove).
std::string Edit(const std::string& path, const std::string& dir, bool cosmetic, int seed) {
  std::string out = dir + "/edited";
  std::string script =
      "LC_ALL=C awk -v seed=" + std::to_string(seed) + " -v cosmetic=" + (cosmetic ? "1" : "0") +
      " 'BEGIN { srand(seed) } { r = rand(); "
      "if (r < 0.02) next; "
      "else if (r < 0.04) print $0 \" changed\"; "
      "else if (r < 0.06) { print \"inserted \" NR; print } "
      "else if (cosmetic && r < 0.12) print toupper($0); "
      "else if (cosmetic && r < 0.18) { s = $0; gsub(/ /, \"  \", s); print \"\\t\" s } "
      "else print }' '" + path + "' > '" + out + "'";
  EXPECT_EQ(qmtest::Shell(script).exitCode, 0);
  return out;
}

}  // namespace

TEST(DiffRealFiles, CountsEqualDiff) {
  auto files = RealFiles();
  ASSERT_GE(files.size(), 3u);
  int seed = 1;
  for (const std::string& f : files) {
    std::string dir = qmtest::MakeTempDir("real");
    std::string edited = Edit(f, dir, false, seed++);
    Engine r;
    r.Files(f, edited);
    ASSERT_EQ(r.compared, 1) << f;
    EXPECT_EQ(Ours(r), Theirs({f, edited})) << f;
  }
}

TEST(DiffRealFiles, IgnoreOptionsEqualDiffsOptions) {
  auto files = RealFiles();
  ASSERT_GE(files.size(), 3u);
  int seed = 100;
  for (const std::string& f : files) {
    std::string dir = qmtest::MakeTempDir("opt");
    std::string edited = Edit(f, dir, true, seed++);
    std::string crlf = dir + "/crlf";
    ASSERT_EQ(qmtest::Shell("sed 's/$/\\r/' '" + edited + "' > '" + crlf + "'").exitCode, 0);
    struct Option {
      int ic, sp, lt;
      std::vector<std::string> diffArgs;
      std::string other;
    };
    const std::vector<Option> options = {
        {1, 0, 0, {"-i"}, edited},
        {0, 1, 0, {"-w"}, edited},
        {1, 1, 0, {"-i", "-w"}, edited},
        {0, 0, 1, {"--strip-trailing-cr"}, crlf},
    };
    for (const Option& o : options) {
      Engine r;
      r.session.m_IgnoreOptions.m_bCase = o.ic;
      r.session.m_IgnoreOptions.m_bSpaces = r.session.m_IgnoreOptions.m_bTabs = o.sp;
      r.session.m_IgnoreOptions.m_bLineTerminators = o.lt;
      r.Files(f, o.other);
      ASSERT_EQ(r.compared, 1) << f;
      std::vector<std::string> args = o.diffArgs;
      args.push_back(f);
      args.push_back(o.other);
      EXPECT_EQ(Ours(r), Theirs(args)) << f << " " << o.diffArgs[0];
    }
  }
}

TEST(Twdiff, OutputAndExitCodes) {
  const std::string tool = std::string(QM_BIN_DIR) + "/twdiff";
  std::string dir = qmtest::MakeTempDir("tw");
  qmtest::WriteFile(dir + "/a", "one\ntwo\nthree\n");
  qmtest::WriteFile(dir + "/b", "one\nTWO\nthree\nfour\n");
  qmtest::WriteFile(dir + "/c", "ONE\ntwo\nthree\n");
  auto r = qmtest::Run({tool, dir + "/a", dir + "/b"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "c 2,2 2,2\na 3,2 4,4\nblocks=2 changed1=1 changed2=2\n");
  r = qmtest::Run({tool, "-i", dir + "/a", dir + "/c"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "blocks=0 changed1=0 changed2=0\n");
  r = qmtest::Run({tool, dir + "/b", dir + "/a"});
  EXPECT_EQ(r.out, "c 2,2 2,2\nd 4,4 3,2\nblocks=2 changed1=2 changed2=1\n");
  // Case beyond ASCII is folded by the Unicode library, which the tool opens when it is first
  // needed.
  qmtest::WriteFile(dir + "/accents", "\xC3\x89" "cole \xCE\xA9" "mega\ntwo\n");
  qmtest::WriteFile(dir + "/accents2", "\xC3\xA9" "COLE \xCF\x89" "MEGA\ntwo\n");
  r = qmtest::Run({tool, "-i", dir + "/accents", dir + "/accents2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "blocks=0 changed1=0 changed2=0\n");
  r = qmtest::Run({tool, dir + "/accents", dir + "/accents2"});
  EXPECT_EQ(r.out, "c 1,1 1,1\nblocks=1 changed1=1 changed2=1\n");
  r = qmtest::Run({tool, dir + "/a", dir + "/missing"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("missing"), std::string::npos);
  EXPECT_EQ(qmtest::Run({tool, "-x", dir + "/a", dir + "/b"}).exitCode, 2);
  EXPECT_EQ(qmtest::Run({tool, dir + "/a"}).exitCode, 2);
  // -B passes over a blank line that only one side has; a changed line still counts.
  qmtest::WriteFile(dir + "/blank", "one\n\ntwo\nthree\n");
  r = qmtest::Run({tool, "-B", dir + "/a", dir + "/blank"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "blocks=0 changed1=0 changed2=0\n");
  r = qmtest::Run({tool, dir + "/a", dir + "/blank"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "a 1,0 2,2\nblocks=1 changed1=0 changed2=1\n");
  qmtest::WriteFile(dir + "/blank2", "one\n\nTWO\nthree\n");
  r = qmtest::Run({tool, "-B", dir + "/a", dir + "/blank2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "c 2,2 2,3\nblocks=1 changed1=1 changed2=2\n");
  r = qmtest::Run({tool, "-q", dir + "/a", dir + "/b"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "usage: twdiff [-i] [-b] [-B] [-lt] [--normal] FILE1 FILE2\n");
}

// A line that ends in a lone CR differs from the same text ending in CR LF, as one ending in
// LF does, wherever it stands: the equal lines at the start are no exception. Ignoring line
// ends makes them equal.
TEST(Twdiff, LoneCrLinesAgainstCrLfLines) {
  const std::string tool = std::string(QM_BIN_DIR) + "/twdiff";
  const std::string dir = qmtest::MakeTempDir("twcr");
  qmtest::WriteFile(dir + "/crlf", "a\r\nb\r\nc\r\nd\r\n");
  qmtest::WriteFile(dir + "/cr", "a\rb\rc\rd\r");
  qmtest::WriteFile(dir + "/cr-x", "a\rb\rX\rd\r");
  qmtest::WriteFile(dir + "/lf-x", "a\nb\nX\nd\n");
  struct Case {
    const char* a;
    const char* b;
    bool lt;
    const char* out;
  } cases[] = {
      {"crlf", "cr", false, "c 1,4 1,4\nblocks=1 changed1=4 changed2=4\n"},
      {"crlf", "cr-x", false, "c 1,4 1,4\nblocks=1 changed1=4 changed2=4\n"},
      {"crlf", "lf-x", false, "c 1,4 1,4\nblocks=1 changed1=4 changed2=4\n"},
      {"cr", "cr-x", false, "c 3,3 3,3\nblocks=1 changed1=1 changed2=1\n"},
      {"crlf", "cr", true, "blocks=0 changed1=0 changed2=0\n"},
      {"crlf", "cr-x", true, "c 3,3 3,3\nblocks=1 changed1=1 changed2=1\n"},
      {"cr-x", "lf-x", true, "blocks=0 changed1=0 changed2=0\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {tool};
    if (c.lt) args.push_back("-lt");
    args.push_back(dir + "/" + c.a);
    args.push_back(dir + "/" + c.b);
    EXPECT_EQ(qmtest::Run(args).out, c.out) << c.a << " " << c.b << (c.lt ? " -lt" : "");
  }
}

// --normal lists the blocks byte for byte as diff's normal output does, with its exit code:
// line ends missing at either end, empty files, CR LF lines, and edited real files.
TEST(Twdiff, NormalOutputIsDiffs) {
  const std::string tool = std::string(QM_BIN_DIR) + "/twdiff";
  const std::string dir = qmtest::MakeTempDir("twn");
  struct Case {
    const char* name;
    std::string a, b;
  };
  const std::vector<Case> cases = {
      {"insert_and_append", "a\nb\nc\n", "a\nX\nb\nc\nd\n"},
      {"delete_and_change", "x\ny\nz\nw\n", "y\nZ\nw\n"},
      {"second_ends_without_newline", "a\nb\n", "a\nb"},
      {"first_ends_without_newline", "a\nb", "a\nb\n"},
      {"line_added_without_newline", "a\n", "a\nb"},
      {"line_removed_without_newline", "a\nb", "a\n"},
      {"first_empty", "", "a\nb\n"},
      {"second_empty", "a\n", ""},
      {"both_unterminated", "a", "b"},
      {"equal", "a\nb\n", "a\nb\n"},
      {"crlf_lines", "a\r\nb\r\n", "a\r\nc\r\n"},
      {"blank_lines", "a\n\nb\n", "a\nb\n\n"},
      // Lines are listed as the files hold them: 8-bit text and a byte-order mark stay.
      {"windows_1252", "caf\xE9\nx\n", "caf\xE9\ny\nna\xEFve\n"},
      {"utf8_with_bom", "\xEF\xBB\xBF" "a\nb\n", "\xEF\xBB\xBF" "x\nb\n"},
  };
  for (const Case& c : cases) {
    qmtest::WriteFile(dir + "/a", c.a);
    qmtest::WriteFile(dir + "/b", c.b);
    const auto ours = qmtest::Run({tool, "--normal", dir + "/a", dir + "/b"});
    const auto theirs = qmtest::Run({"diff", dir + "/a", dir + "/b"});
    EXPECT_EQ(ours.out, theirs.out) << c.name;
    EXPECT_EQ(ours.exitCode, theirs.exitCode) << c.name;
  }
  auto files = RealFiles();
  ASSERT_GE(files.size(), 2u);
  int seed = 300;
  for (size_t i = 0; i < 2; ++i) {
    const std::string edited = Edit(files[i], dir, false, seed++);
    const auto ours = qmtest::Run({tool, "--normal", files[i], edited});
    const auto theirs = qmtest::Run({"diff", files[i], edited});
    EXPECT_EQ(ours.out, theirs.out) << files[i];
    EXPECT_EQ(ours.exitCode, 1) << files[i];
  }
  // A side of several megabytes, edited throughout: its lines are listed from the file while
  // the pages behind the listing are let go.
  std::string big;
  for (int i = 0; i < 150000; ++i)
    big += "line " + std::to_string(i) + " of a side of several megabytes\n";
  qmtest::WriteFile(dir + "/big", big);
  const std::string edited = Edit(dir + "/big", dir, false, seed);
  const auto ours = qmtest::Run({tool, "--normal", dir + "/big", edited});
  const auto theirs = qmtest::Run({"diff", dir + "/big", edited});
  EXPECT_GT(theirs.out.size(), size_t(200000));
  EXPECT_EQ(ours.out, theirs.out);
  EXPECT_EQ(ours.exitCode, 1);
}

namespace {
// A side of a block as diff writes it: "N" or "N,M".
std::string DiffRange(int64_t first, int64_t last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "," + std::to_string(last);
}

// Our difference blocks (ignored blocks are no differences) as diff's normal output heads them.
std::vector<std::string> OurHunks(Engine& r) {
  std::vector<std::string> out;
  change_info e;
  r.list->Reset();
  while (r.list->GetNextResult(e)) {
    if (e.IsIgnored()) continue;
    if (e.letter == 'a') out.push_back(std::to_string(e.first0) + "a" + DiffRange(e.first1, e.last1));
    else if (e.letter == 'd') out.push_back(DiffRange(e.first0, e.last0) + "d" + std::to_string(e.first1));
    else out.push_back(DiffRange(e.first0, e.last0) + "c" + DiffRange(e.first1, e.last1));
  }
  return out;
}

std::vector<std::string> DiffHunks(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& line : DiffOutput(args))
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') out.push_back(line);
  return out;
}

// Rows of the aligned display that face a line on each side and whose texts differ, other than
// rows inside a difference block: with blank-only changes ignored, none may arise.
int MisalignedRows(Engine& r) {
  CMainTextWrapper& f = *r.facade;
  int bad = 0;
  const int rows = std::min(f.GetAllCount(0), f.GetAllCount(1));
  for (int v = 1; v <= rows; ++v) {
    if (f.GetDiff(0, v, 0) != 0 || f.GetDiff(1, v, 0) != 0) continue;
    LineTableItem* a = f.GetLineDataOnly(0, v, 0);
    LineTableItem* b = f.GetLineDataOnly(1, v, 0);
    if (!a || !b) {
      ++bad;
      continue;
    }
    int64_t la = 0, lb = 0;
    const char* ta = GetERLineFromItem(a, false, &la);
    const char* tb = GetERLineFromItem(b, false, &lb);
    const stTMSIgnoreOptions& o = r.session.m_IgnoreOptions;
    const bool blank = twIsBlankLine(o, ta, la) && twIsBlankLine(o, tb, lb);
    if (!blank && !TextCompareIgnore(&o, ta, tb, la, lb, la, lb, a->flags, b->flags) &&
        !(la == lb && std::string(ta, la) == std::string(tb, lb)))
      ++bad;
  }
  return bad;
}
}  // namespace

// The blank-lines option against diff -B: changes made only of blank lines go, any other
// change stays whole (its blank lines included), and the rows of both sides stay in step.
// Lines found on one side only are left out of the search, and so may lines found very often;
// the boundary shifts then read every line's class in its own place again. Sides made of such
// lines (at both ends, in runs with common lines among them, or with no line in common) give
// diff's blocks.
TEST(DiffEngine, LinesLeftOutOfTheSearchKeepDiffsBlocks) {
  struct Shape {
    const char* name;
    int lines;
    double unique, often, edit;  // shares of lines of one side only, of "}" and blank lines, of edits
    int endsReplaced;            // lines replaced by unique ones at each end of the second side
  };
  const Shape shapes[] = {
      {"few_edits", 800, 0.02, 0.10, 0.02, 0},
      {"unique_runs", 1200, 0.40, 0.05, 0.10, 0},
      {"often_lines", 1500, 0.05, 0.60, 0.08, 0},
      // Often lines inside runs of unique lines are left out with them, and a change run shifts
      // over them.
      {"often_among_unique", 2000, 0.45, 0.35, 0.10, 0},
      {"ends_replaced", 600, 0.10, 0.10, 0.05, 40},
      {"heavy_edits", 900, 0.20, 0.20, 0.45, 3},
      {"nothing_in_common", 300, 1.00, 0.00, 0.00, 0},
  };
  const std::string dir = qmtest::MakeTempDir("discard");
  for (const Shape& shape : shapes) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      std::mt19937 rng(seed * 7919u + static_cast<unsigned>(shape.lines));
      std::uniform_real_distribution<double> share(0.0, 1.0);
      int unique = 0;
      auto line = [&](char side) {
        const double r = share(rng);
        // Half of the lines of one side only repeat on that side.
        if (r < shape.unique / 2) return std::string(1, side) + "-" + std::to_string(++unique) + "\n";
        if (r < shape.unique) return std::string(1, side) + " only " + std::to_string(rng() % 3) + "\n";
        if (r < shape.unique + shape.often) return std::string(r < shape.unique + shape.often / 2 ? "}\n" : "\n");
        return "common " + std::to_string(rng() % 40) + "\n";
      };
      std::vector<std::string> a;
      for (int i = 0; i < shape.lines; ++i) a.push_back(line('a'));
      std::vector<std::string> b;
      for (size_t i = 0; i < a.size(); ++i) {
        const double r = share(rng);
        if (r < shape.edit / 3) continue;
        if (r < 2 * shape.edit / 3) b.push_back(line('b'));
        else if (r < shape.edit) {
          b.push_back(line('b'));
          b.push_back(a[i]);
        } else {
          b.push_back(a[i]);
        }
      }
      for (int i = 0; i < shape.endsReplaced && 2 * static_cast<size_t>(i) + 1 < b.size(); ++i) {
        b[static_cast<size_t>(i)] = "head " + std::to_string(i) + "\n";
        b[b.size() - 1 - static_cast<size_t>(i)] = "tail " + std::to_string(i) + "\n";
      }
      std::string ta, tb;
      for (const std::string& l : a) ta += l;
      for (const std::string& l : b) tb += l;
      qmtest::WriteFile(dir + "/a", ta);
      qmtest::WriteFile(dir + "/b", tb);
      Engine r;
      r.Files(dir + "/a", dir + "/b");
      ASSERT_EQ(r.compared, 1) << shape.name << " " << seed;
      EXPECT_EQ(OurHunks(r), DiffHunks({dir + "/a", dir + "/b"})) << shape.name << " " << seed;
    }
  }
}

TEST(DiffBlankLines, TableAgainstDiffB) {
  struct Case {
    const char* name;
    std::string a, b;
    int sp;
    std::vector<std::string> diffArgs;
  };
  const std::vector<Case> cases = {
      {"blank_inserted", "a\nb\n", "a\n\nb\n", 0, {"-B"}},
      {"blanks_deleted", "a\n\n\nb\n", "a\nb\n", 0, {"-B"}},
      {"blank_at_both_ends", "\na\nb\n\n", "a\nb\n", 0, {"-B"}},
      {"blank_lines_doubled", "a\n\nb\nc\n", "a\n\n\n\nb\n\nc\n\n", 0, {"-B"}},
      {"blank_replaced_by_text", "a\n\nb\n", "a\nx\nb\n", 0, {"-B"}},
      {"two_blanks_against_text", "a\n\n\nb\n", "a\nx\nb\n", 0, {"-B"}},
      {"text_change_beside_blank", "a\nb\nc\n", "a\n\nB\nc\n\n", 0, {"-B"}},
      {"spaces_line_is_text", "a\nb\n", "a\n \t \nb\n", 0, {"-B"}},
      {"spaces_line_blank_with_spaces", "a\nb\n", "a\n \t \nb\n", 1, {"-B", "-w"}},
      // A CR LF blank line is blank too (diff needs its CRs stripped to see that).
      {"crlf_blank_against_lf_blanks", "a\r\n\r\n\r\nb\r\n", "a\r\n\nb\r\n", 0,
       {"-B", "--strip-trailing-cr"}},
      {"no_blank_lines", "a\nb\nc\n", "a\nx\nc\n", 0, {"-B"}},
  };
  for (const Case& c : cases) {
    Engine r;
    r.session.m_IgnoreOptions.m_bBlankLines = 1;
    r.session.m_IgnoreOptions.m_bSpaces = r.session.m_IgnoreOptions.m_bTabs = c.sp;
    r.Texts(c.a, c.b, true);
    ASSERT_EQ(r.compared, 1) << c.name;
    std::vector<std::string> args = c.diffArgs;
    args.push_back(std::string(r.f1->GetFilePath().utf8_str()));
    args.push_back(std::string(r.f2->GetFilePath().utf8_str()));
    EXPECT_EQ(OurHunks(r), DiffHunks(args)) << c.name;
    EXPECT_EQ(MisalignedRows(r), 0) << c.name;
  }
}

// On real files: every line followed by a blank line, and lines deleted, changed and inserted
// with blank lines sprinkled in, give diff -B's blocks; the doubled copy is a match.
TEST(DiffBlankLines, RealFilesAgainstDiffB) {
  auto files = RealFiles();
  ASSERT_GE(files.size(), 3u);
  int seed = 200;
  for (const std::string& f : files) {
    std::string dir = qmtest::MakeTempDir("blank");
    const std::string doubled = dir + "/doubled";
    ASSERT_EQ(qmtest::Shell("sed G '" + f + "' > '" + doubled + "'").exitCode, 0);
    const std::string edited = Edit(f, dir, false, seed++);
    const std::string sprinkled = dir + "/sprinkled";
    ASSERT_EQ(qmtest::Shell("LC_ALL=C awk -v seed=" + std::to_string(seed) +
                            " 'BEGIN { srand(seed) } { if (rand() < 0.05) print \"\"; "
                            "if (rand() < 0.03 && $0 == \"\") next; print }' '" + edited +
                            "' > '" + sprinkled + "'")
                  .exitCode,
              0);
    for (const std::string& other : {doubled, sprinkled}) {
      Engine r;
      r.session.m_IgnoreOptions.m_bBlankLines = 1;
      r.Files(f, other, true);
      ASSERT_EQ(r.compared, 1) << f;
      EXPECT_EQ(OurHunks(r), DiffHunks({"-B", f, other})) << f << " " << other;
      EXPECT_EQ(MisalignedRows(r), 0) << f << " " << other;
    }
    Engine r;
    r.session.m_IgnoreOptions.m_bBlankLines = 1;
    r.Files(f, doubled);
    EXPECT_EQ(r.list->GetList(1), nullptr) << f;
  }
}

namespace twdiffpeak {
// Runs the tool with its output thrown away; the peak resident size of its run in KiB, -1 when
// it could not be run.
long PeakKiB(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage use {};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    return -1;
  return use.ru_maxrss;
}

// Code-like lines with blanks and repeated short lines among them, and an edited copy with
// about `share` of its lines removed, changed or preceded by an inserted line.
void WritePair(const std::string& a, const std::string& b, int lines, double share) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  static const char* const common[] = {"}", "{", "return 0;", "# end", "break;", "else"};
  std::string base, edited;
  for (int i = 1; i <= lines; ++i) {
    const double r = u(rng);
    std::string line;
    if (r < 0.04) line = "";
    else if (r < 0.10) line = std::string("    ") + common[rng() % 6];
    else
      line = "line " + std::to_string(i) + " value " + std::to_string(rng() % 100000) +
             (rng() % 2 ? " alpha " : " beta ") + std::to_string(rng() % 4096);
    base += line + "\n";
    const double e = u(rng);
    if (e < share / 3) continue;
    if (e < 2 * share / 3) edited += line + " edited\n";
    else if (e < share) edited += "inserted " + std::to_string(i) + "\n" + line + "\n";
    else edited += line + "\n";
  }
  qmtest::WriteFile(a, base);
  qmtest::WriteFile(b, edited);
}
}  // namespace twdiffpeak

// The memory of a compare at its peak is the texts of the two sides and a bounded amount per
// line: nothing the size of a whole file is held beside the tables, and no table of the search
// stays with the process once it is done with. The tool's start (libraries) is measured apart.
TEST(Twdiff, PeakMemoryIsTheTextsAndABoundedAmountPerLine) {
  const std::string tool = std::string(QM_BIN_DIR) + "/twdiff";
  const std::string dir = qmtest::MakeTempDir("twpeak");
  qmtest::WriteFile(dir + "/s1", "a\nb\n");
  qmtest::WriteFile(dir + "/s2", "a\nc\n");
  const long start = twdiffpeak::PeakKiB({tool, dir + "/s1", dir + "/s2"});
  ASSERT_GT(start, 0);
  const int lines = 300000;
  for (double share : {0.01, 0.3}) {
    twdiffpeak::WritePair(dir + "/a", dir + "/b", lines, share);
    const double bytes =
        double(qmtest::ReadFile(dir + "/a").size() + qmtest::ReadFile(dir + "/b").size());
    const long peak = twdiffpeak::PeakKiB({tool, dir + "/a", dir + "/b"});
    ASSERT_GT(peak, 0) << share;
    const double perLine = ((peak - start) * 1024.0 - bytes) / (2.0 * lines);
    EXPECT_LE(perLine, 85.0) << "share " << share << ": peak " << peak << " KiB, start " << start
                             << " KiB, texts " << bytes << " bytes";
  }
}

// The tool loads its sides as the compare program's run does: a line of the second file with
// the bytes of a line of the first holds that line's text, so a file compared with a copy of
// itself costs about one file's texts more than a file compared with a short one, where copies
// would cost two. The blocks and the listing are those of diff (as text) all the same, for files
// whose equal lines repeat, move, are longer than a packed text, end in CR LF or hold NUL bytes.
TEST(Twdiff, EqualLinesOfTheSecondFileAreKeptOnce) {
  const std::string tool = std::string(QM_BIN_DIR) + "/twdiff";
  const std::string dir = qmtest::MakeTempDir("twshare");
  std::string big;
  for (int i = 0; i < 100000; ++i)
    big += "line " + std::to_string(i) + " of a side whose lines are long enough to be most of its memory, " +
           std::string(160, static_cast<char>('a' + i % 26)) + "\n";
  qmtest::WriteFile(dir + "/big", big);
  qmtest::WriteFile(dir + "/big2", big);
  qmtest::WriteFile(dir + "/short", "line 0\n");
  const long alone = twdiffpeak::PeakKiB({tool, dir + "/big", dir + "/short"});
  const long twice = twdiffpeak::PeakKiB({tool, dir + "/big", dir + "/big2"});
  ASSERT_GT(alone, 0);
  ASSERT_GT(twice, 0);
  EXPECT_LT((twice - alone) * 1024.0, 0.5 * double(big.size()))
      << "alone " << alone << " KiB, with a copy " << twice << " KiB, a file " << big.size() << " bytes";

  const std::string longLine(100000, 'x');
  struct Case {
    const char* name;
    std::string a, b;
  };
  const std::vector<Case> cases = {
      {"repeated_lines", "}\n}\nreturn 0;\n}\nx\n}\n", "}\nreturn 0;\n}\n}\ny\n}\n}\n"},
      {"moved_block", "a1 first line\nb2 second line\nc3 third line\nd4 fourth line\n",
       "c3 third line\nd4 fourth line\na1 first line\nb2 second line\n"},
      {"longer_than_a_packed_text", "head\n" + longLine + "\ntail\n", "head\nnew\n" + longLine + "\ntail\n"},
      {"crlf_and_lf_lines", "same line\r\nsame line\nother\r\n", "same line\nsame line\r\nother\r\n"},
      {"nul_and_invalid_bytes", std::string("a\0b\n\xFF\xC3\n", 7) + "c\n", std::string("\xFF\xC3\nc\na\0b\n", 9)},
  };
  for (const Case& c : cases) {
    qmtest::WriteFile(dir + "/a", c.a);
    qmtest::WriteFile(dir + "/b", c.b);
    const auto ours = qmtest::Run({tool, "--normal", dir + "/a", dir + "/b"});
    const auto theirs = qmtest::Run({"diff", "-a", dir + "/a", dir + "/b"});
    EXPECT_EQ(ours.out, theirs.out) << c.name;
    EXPECT_EQ(ours.exitCode, theirs.exitCode) << c.name;
    std::ostringstream counts;
    counts << Theirs({"-a", dir + "/a", dir + "/b"}) << "\n";
    const std::string blocks = qmtest::Run({tool, dir + "/a", dir + "/b"}).out;
    EXPECT_EQ(blocks.substr(blocks.rfind("blocks=")), counts.str()) << c.name;
  }
}

namespace {

// The lines a file holds: its line feeds, and one more for a last line without one.
int64_t FileLines(const std::string& path) {
  const std::string s = qmtest::ReadFile(path);
  int64_t n = std::count(s.begin(), s.end(), '\n');
  if (!s.empty() && s.back() != '\n') ++n;
  return n;
}

// The rows of the aligned panes as diff's blocks give them: each block as tall as its larger
// side, and the lines outside the blocks.
int64_t DiffRows(const std::vector<std::string>& args, int64_t lines1) {
  int64_t rows = 0, changed1 = 0, old = 0, added = 0;
  auto close = [&] {
    rows += std::max(old, added);
    changed1 += old;
    old = added = 0;
  };
  for (const std::string& line : DiffOutput(args)) {
    const char ch = line.empty() ? 0 : line[0];
    if (ch >= '0' && ch <= '9') close();
    else if (ch == '<') ++old;
    else if (ch == '>') ++added;
  }
  close();
  return rows + lines1 - changed1;
}

}  // namespace

// A real file against an edited copy, each with its final line feed and without it: every side
// has the lines the file holds (none after a final line feed), and the matching lines, the rows
// of the panes in each show mode and the report's count line are what diff and wc -l give.
TEST(DiffRealFiles, LinesRowsAndMatchCountsEqualWcAndDiff) {
  auto files = RealFiles();
  ASSERT_GE(files.size(), 3u);
  int seed = 300;
  for (const std::string& f : files) {
    const std::string dir = qmtest::MakeTempDir("wc");
    const std::string edited = Edit(f, dir, false, seed++);
    const std::string cut1 = dir + "/cut1", cut2 = dir + "/cut2";
    // (the last line feed taken off)
    ASSERT_EQ(qmtest::Shell("head -c -1 '" + f + "' > '" + cut1 + "' && head -c -1 '" + edited + "' > '" + cut2 + "'").exitCode, 0);
    const std::pair<std::string, std::string> pairs[] = {{f, edited}, {cut1, cut2}, {f, cut2}, {cut1, edited}};
    for (const auto& [a, b] : pairs) {
      SCOPED_TRACE(a + " | " + b);
      Engine r;
      r.Files(a, b, true);
      ASSERT_EQ(r.compared, 1);
      const CMainTextWrapper& m = *r.facade;
      const int64_t lines1 = FileLines(a), lines2 = FileLines(b);
      EXPECT_EQ(m.GetRealCount(0), lines1);
      EXPECT_EQ(m.GetRealCount(1), lines2);
      const Counts theirs = Theirs({a, b});
      EXPECT_EQ(Ours(r), theirs);
      const int64_t matching = lines1 - theirs.changed1;
      EXPECT_EQ(lines2 - theirs.changed2, matching);
      EXPECT_EQ(m.GetMatchCount(0), matching);
      EXPECT_EQ(m.GetMatchCount(1), matching);
      const int64_t rows = DiffRows({a, b}, lines1);
      EXPECT_EQ(m.GetAllCount(0), rows);
      EXPECT_EQ(m.GetAllCount(1), rows);
      const int loaded[3] = {1, 1, 0};
      EXPECT_EQ(twLinesCountForShows(m, twSHOW_ALL, 1, false, loaded).count1, rows);
      EXPECT_EQ(twLinesCountForShows(m, twSHOW_MATCH, 1, false, loaded).count1, matching);
      EXPECT_EQ(twLinesCountForShows(m, twSHOW_DIFF, 1, false, loaded).count1, rows - matching);
      // The report's count line.
      const twSummaryInput in = enginetest::SummaryOf(m, r.list.get(), "1", "2");
      const std::string summary = twDiffInfoString(in).utf8_string();
      EXPECT_NE(summary.find("\n" + std::to_string(matching) + " lines match   "), std::string::npos) << summary;
    }
  }
}

// A real file written back from its side, with its final line feed and without it, in LF and in
// CR LF lines: untouched, the bytes are the file's (cmp finds no difference); with its third and
// its last line edited, they are what sed makes of the file with the same edits, the last line's
// line end kept or left absent as it was.
TEST(DiffRealFiles, SideWrittenBackHasTheFilesBytesAndTheEdits) {
  auto files = RealFiles();
  ASSERT_GE(files.size(), 3u);
  for (const std::string& f : {files[0], files[2]}) {
    const std::string dir = qmtest::MakeTempDir("wback");
    const std::string crlf = dir + "/crlf";
    ASSERT_EQ(qmtest::Shell("sed 's/$/\\r/' '" + f + "' > '" + crlf + "'").exitCode, 0);
    for (const std::string& source : {f, crlf}) {
      for (bool finalLf : {true, false}) {
        SCOPED_TRACE(source + (finalLf ? "" : ", no final line feed"));
        const std::string side = dir + "/side", want = dir + "/want";
        ASSERT_EQ(qmtest::Shell((finalLf ? "cat '" : "head -c -1 '") + source + "' > '" + side + "'").exitCode, 0);
        const std::string original = qmtest::ReadFile(side), kept = dir + "/kept";
        ASSERT_EQ(original.back() == '\n', finalLf);
        qmtest::WriteFile(kept, original);
        twBasicSession s;
        CTextFile file(&s, 1, side, 1);
        file.SetFormatCode(source == crlf ? 0 : 3);
        CMainTextWrapper w(&s);
        w.CreateWrapper(0, 0);
        ASSERT_EQ(w.UTF8_Convertor(0, &file), 0);
        const int64_t lines = w.GetRealCount(0);
        ASSERT_EQ(lines, FileLines(side));
        ASSERT_EQ(w.FromUTF8_Convertor(&file, side, file.GetFormatCode()), 1);
        EXPECT_EQ(qmtest::Run({"cmp", kept, side}).exitCode, 0);
        // The third and the last line edited, each keeping its own line end.
        for (int64_t line : {int64_t(3), lines}) {
          const char* text = w.GetLine(0, line, 1);
          ASSERT_NE(text, nullptr);
          const std::string edited = "EDITED " + std::string(text, static_cast<size_t>(w.GetLength(0, line, 1)));
          w.SetEditedLine(0, line, 1, 1, edited.c_str(), edited.size());
        }
        ASSERT_EQ(w.FromUTF8_Convertor(&file, side, file.GetFormatCode()), 1);
        ASSERT_EQ(qmtest::Shell("sed -e '3s/^/EDITED /' -e '$s/^/EDITED /' '" + kept + "' > '" + want + "'").exitCode, 0);
        const auto compared = qmtest::Run({"cmp", want, side});
        EXPECT_EQ(compared.exitCode, 0) << compared.out;
        EXPECT_EQ(qmtest::ReadFile(side).back() == '\n', finalLf);
      }
    }
  }
}
