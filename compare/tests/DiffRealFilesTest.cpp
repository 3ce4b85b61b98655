// The line diff on real text and source files shipped with the system, each against a copy
// edited by a fixed script, compared with what diff reports for the same pair.
#include <gtest/gtest.h>

#include "EngineTestHelpers.h"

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

Counts Theirs(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"diff"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto r = qmtest::Run(argv);
  Counts c;
  size_t pos = 0;
  while (pos < r.out.size()) {
    size_t end = r.out.find('\n', pos);
    if (end == std::string::npos) end = r.out.size();
    const char ch = r.out[pos];
    if (ch >= '0' && ch <= '9') ++c.blocks;
    else if (ch == '<') ++c.changed1;
    else if (ch == '>') ++c.changed2;
    pos = end + 1;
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
  r = qmtest::Run({tool, dir + "/a", dir + "/missing"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("missing"), std::string::npos);
  EXPECT_EQ(qmtest::Run({tool, "-x", dir + "/a", dir + "/b"}).exitCode, 2);
  EXPECT_EQ(qmtest::Run({tool, dir + "/a"}).exitCode, 2);
  // The engine does not ignore blank lines, so -B is not offered (it used to be taken and do
  // nothing), and the usage line names only the switches that work.
  qmtest::WriteFile(dir + "/blank", "one\n\ntwo\nthree\n");
  r = qmtest::Run({tool, "-B", dir + "/a", dir + "/blank"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "usage: twdiff [-i] [-b] [-lt] FILE1 FILE2\n");
}
