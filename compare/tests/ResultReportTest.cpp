// The difference summary, the output list's lines, the result report's bytes (against golden
// files) and the print range check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/filefn.h>

#include "EngineTestHelpers.h"
#include "twResultReport.h"
#include "twSessionRecord.h"
#include "twStatusTable.h"

using Engine = enginetest::EngineRun;

namespace {

// Collects the report as the program writes it: UTF-8, CR LF for each line end.
class BytesSink : public twReportSink {
 public:
  bool Text(const wxString& text) override {
    bytes += text.utf8_string();
    return true;
  }
  bool LineEnd() override {
    bytes += "\r\n";
    return true;
  }
  std::string bytes;
};

// The same, taking pieces given as UTF-8 bytes as they stand (as the report file of the
// benchmarks does).
class RawBytesSink : public BytesSink {
 public:
  bool Utf8(const char* text, size_t length) override {
    bytes.append(text, length);
    return true;
  }
};

struct Report {
  Engine run;
  twSessionRecord session;
  twSummaryInput summary;

  Report() {
    session.m_szFileName1 = "one.txt";
    session.m_szFileName2 = "two.txt";
    session.m_bPath1Given = session.m_bPath2Given = 1;
    session.m_nTabStop = 4;
  }
  Report(const std::string& a, const std::string& b) : Report() { run.Texts(a, b, true); }
  // The summary of the compare as the session tab gives it.
  twSummaryInput Summary(int showMode) {
    return enginetest::SummaryOf(*run.facade, run.list.get(), "one.txt", "two.txt", showMode);
  }
  std::string Write(unsigned type, bool noHeaderDashes = false) {
    session.m_nShowMode = static_cast<int>(type);
    twReportInput in;
    in.session = &session;
    in.model = run.facade.get();
    in.hasController = in.complete = true;
    in.disableHeaderSeparator = noHeaderDashes;
    in.summary = twDiffInfoString(Summary(static_cast<int>(type)));
    BytesSink plain;
    RawBytesSink raw;
    BytesSink& sink = rawPieces ? raw : plain;
    twWriteReport(sink, in, type);
    return sink.bytes;
  }
  bool rawPieces = false;
};

std::string Golden(const std::string& name) { return qmtest::ReadFile(qmtest::DataDir() + "/report/" + name); }

const char* kFirst = "a\nb\nc\n\td\ne\n";
const char* kSecond = "a\nb\nX\nadded\n\td\nE\n";

}  // namespace

TEST(ResultReport, BytesMatchGoldenFiles) {
  struct Case {
    unsigned type;
    bool lineNumbers;
    bool noHeaderDashes;
    const char* golden;
  } cases[] = {
      {0, true, false, "all.txt"},           {1, true, false, "diffs.txt"},
      {2, true, false, "matches.txt"},       {0, false, false, "all-nonumbers.txt"},
      {0, true, true, "all-noheaderdashes.txt"},
  };
  for (const Case& c : cases) {
    Report r(kFirst, kSecond);
    r.session.m_bShowLineNumbers = c.lineNumbers ? 1 : 0;
    const std::string bytes = r.Write(c.type, c.noHeaderDashes);
    if (const char* dump = getenv("QM_DUMP_REPORTS")) qmtest::WriteFile(std::string(dump) + "/" + c.golden, bytes);
    EXPECT_EQ(bytes, Golden(c.golden)) << c.golden << " type " << c.type;
  }
  // An unknown type writes every row (its summary names no show mode).
  Report r(kFirst, kSecond);
  std::string unknown = r.Write(7);
  const std::string name = "Unknown";
  ASSERT_NE(unknown.find(name), std::string::npos);
  unknown.replace(unknown.find(name), name.size(), "All (Matching and Differences)");
  EXPECT_EQ(unknown, Golden("all.txt"));
}

// Rows of printable ASCII lines are written from their bytes, all other lines through the
// display formatting, which marking spaces forces for every line. The lines hold no space, so
// marking spaces changes nothing: both reports must be equal for every row kind, with and
// without line numbers, and equal again when the pieces are taken as bytes.
TEST(ResultReport, PlainLinesAreWrittenAsTheDisplayShowsThem) {
  const std::string a =
      "plain\nta\tb\r\nx~!\x7F\nlone\rcaf\xC3\xA9\n\x01z\nsame\n\nonly-first\nmid\r\nend";
  const std::string b =
      "plain\nta\tb\nx~!\x7E\nlone\r\ncaf\xC3\xA8\n\x01y\nsame\nadded\n\nmid\r\nend\n";
  for (int numbers = 0; numbers < 2; ++numbers) {
    for (unsigned type : {0u, 1u, 2u}) {
      Report r(a, b);
      r.session.m_bShowLineNumbers = numbers;
      const std::string bytesPath = r.Write(type);
      r.rawPieces = true;
      const std::string rawPieces = r.Write(type);
      r.rawPieces = false;
      r.session.m_bShowSpaces = 1;
      const std::string displayPath = r.Write(type);
      EXPECT_EQ(bytesPath, displayPath) << "numbers " << numbers << " type " << type;
      EXPECT_EQ(rawPieces, displayPath) << "numbers " << numbers << " type " << type;
      if (type == 0) {
        for (const char* row : {"\t  \tplain\r\n", "\t<!\tonly-first\r\n", "\t!>\tadded\r\n",
                                "\t* \tx~!\x7E\r\n", "\t  \tmid\r\n"})
          EXPECT_NE(displayPath.find(row), std::string::npos) << row;
      }
    }
  }
}

// Lines holding a byte outside printable ASCII at any place of their 8-byte steps (a tab,
// which the display expands, the last byte below, the first above, stray UTF-8 bytes) are
// written as the display shows them, the others from their bytes.
TEST(ResultReport, LinesWithAByteOutsidePrintableAsciiAnywhereAreWrittenAsTheDisplayShowsThem) {
  std::string a, b;
  for (size_t length = 1; length <= 24; ++length)
    for (size_t at = 0; at < length; ++at)
      for (char odd : {'\t', '\x1F', '\x7F', '\x80', '\xFF'}) {
        std::string line(length, 'p');
        line[at] = odd;
        a += line + "\n";
        line[at] = odd == '\x7F' ? '~' : 'q';
        b += line + "\n";
      }
  for (unsigned type : {0u, 1u}) {
    Report r(a, b);
    const std::string bytesPath = r.Write(type);
    r.session.m_bShowSpaces = 1;
    const std::string displayPath = r.Write(type);
    EXPECT_EQ(bytesPath, displayPath) << "type " << type;
  }
}

// An edited line is reported as it was edited, whole, whether longer or shorter than the
// file's line.
TEST(ResultReport, EditedLinesAreReportedWhole) {
  struct Case {
    const char* edit;
    const char* row;
  } cases[] = {
      {"a much longer edited line\n", "\ta much longer edited line\r\n"},
      {"s\n", "\ts\r\n"},
      {"tab\tedited\n", "\ttab edited\r\n"},
  };
  for (const Case& c : cases) {
    Report r("one\ntwo line\nthree\n", "one\ntwo line changed\nthree\n");
    r.run.facade->SetEditedLine(1, 2, 1, 1, c.edit, std::strlen(c.edit));
    const std::string all = r.Write(0);
    EXPECT_NE(all.find(c.row), std::string::npos) << c.edit << "\n" << all;
    EXPECT_EQ(all.find("two line changed"), std::string::npos) << c.edit;
  }
}

TEST(ResultReport, LayoutRules) {
  Report r(kFirst, kSecond);
  const std::string all = r.Write(0);
  EXPECT_NE(all.substr(0, 3), "\xEF\xBB\xBF");
  const std::string dashes = std::string(120, '-') + "\r\n";
  EXPECT_EQ(all.find("[ 1 ]  one.txt\r\n[ 2 ]  two.txt\r\n" + dashes), 0u);
  // Only the first dash line goes when the header separator is off.
  const std::string bare = r.Write(0, true);
  EXPECT_EQ(bare, all.substr(0, all.find(dashes)) + all.substr(all.find(dashes) + dashes.size()));
  // The summary keeps its LF line ends between the CR LF lines.
  EXPECT_NE(all.find("Summary for 1 <--> 2:\n"), std::string::npos);
  EXPECT_EQ(all.find("Summary for 1 <--> 2:\r\n"), std::string::npos);
}

TEST(ResultReport, IdenticalFilesHaveOnlyMatchingRows) {
  Report r("x\ny", "x\ny");
  const std::string all = r.Write(0);
  EXPECT_EQ(all.find("======="), std::string::npos);
  EXPECT_NE(all.find("1\t  \tx\r\n2\t  \ty\r\n"), std::string::npos);
  EXPECT_NE(all.find("The files are identical\n2 lines match   0 block diff   0 : 0 line diff\n \n"),
            std::string::npos);
}

// With blank lines ignored, copies that differ only by blank lines are identical, whichever side
// holds more lines; a line count that differs without any block is still a failure.
TEST(ResultReport, BlankLinesIgnoredLeaveTheFilesIdentical) {
  for (bool secondLonger : {true, false}) {
    Report r;
    r.run.session.m_IgnoreOptions.m_bBlankLines = 1;
    const std::string a = "x\ny\n", b = "x\n\n\ny\n\n";
    r.run.Texts(secondLonger ? a : b, secondLonger ? b : a, true);
    const twSummaryInput in = r.Summary(0);
    EXPECT_EQ(in.blocks, 0);
    EXPECT_EQ(secondLonger ? in.ignoredLines2 : in.ignoredLines1, 3);
    EXPECT_NE(twDiffInfoString(in).find("The files are identical\n"), std::string::npos) << secondLonger;
  }
  twSummaryInput failed;
  failed.path1 = failed.path2 = failed.hasController = failed.complete = failed.bothTexts = true;
  failed.lines1 = 2;
  failed.lines2 = 5;
  failed.ignoredLines2 = 2;
  const std::string text = twDiffInfoString(failed).ToStdString();
  EXPECT_EQ(text.find("identical"), std::string::npos);
  EXPECT_NE(text.find("Lines count in the second file"), std::string::npos) << text;
}

TEST(ResultReport, MissingSecondFileGivesHeaderDashesAndSummaryOnly) {
  Report r(kFirst, kSecond);
  r.session.m_bPath2Given = 0;
  twReportInput in;
  in.session = &r.session;
  in.model = r.run.facade.get();
  in.hasController = in.complete = true;
  in.summary = "S\n";
  BytesSink sink;
  twWriteReport(sink, in, 0);
  const std::string dashes = std::string(120, '-') + "\r\n";
  EXPECT_EQ(sink.bytes, "[ 1 ]  one.txt\r\n" + dashes + dashes + "S\n" + dashes);
}

// The files of the shown result name the header and decide the body, whatever the session's
// own paths say by now: a session naming a third file still reports the rows of one.txt and
// two.txt under their names, and a shown result without its second file has no body.
TEST(ResultReport, TheShownResultsFilesNameTheHeaderAndDecideTheBody) {
  const std::string dashes = std::string(120, '-') + "\r\n";
  Report reference(kFirst, kSecond);
  const std::string all = reference.Write(0);
  struct Case {
    bool given2;
    const char* session1;
    int sessionGiven2;
    bool body;
  } cases[] = {{true, "three.txt", 1, true}, {true, "one.txt", 0, true}, {false, "three.txt", 1, false}};
  for (const Case& c : cases) {
    Report r(kFirst, kSecond);
    r.session.m_szFileName1 = c.session1;
    r.session.m_bPath2Given = c.sessionGiven2;
    twReportInput in;
    in.session = &r.session;
    in.model = r.run.facade.get();
    in.hasController = in.complete = true;
    in.summary = "S\n";
    in.shownFiles = true;
    in.shownGiven[0] = true;
    in.shownGiven[1] = c.given2;
    in.shownPaths[0] = "one.txt";
    in.shownPaths[1] = "two.txt";
    BytesSink sink;
    twWriteReport(sink, in, 0);
    const std::string header = c.given2 ? "[ 1 ]  one.txt\r\n[ 2 ]  two.txt\r\n" : "[ 1 ]  one.txt\r\n";
    if (c.body) {
      const size_t start = all.find(dashes) + dashes.size();
      const std::string body = all.substr(start, all.find(dashes, start) - start);
      EXPECT_GT(body.size(), 20u);
      EXPECT_EQ(sink.bytes, header + dashes + body + dashes + "S\n" + dashes) << c.session1;
    } else {
      EXPECT_EQ(sink.bytes, header + dashes + dashes + "S\n" + dashes);
    }
  }
}

TEST(ResultReport, RowNumberColumnAndPadding) {
  // Numbers set the remembered width; rows without a first-file line pad to the wider of the
  // row number and that width.
  BytesSink sink;
  int width = 0;
  EXPECT_TRUE(twPutDownRow(sink, twReportRow::Changed, "old", "new", 120, 120, true, width));
  EXPECT_EQ(width, 3);
  EXPECT_TRUE(twPutDownRow(sink, twReportRow::SecondOnly, "", "add", 7, 0, true, width));
  EXPECT_TRUE(twPutDownRow(sink, twReportRow::Match, "m", "", 9, 0, true, width));
  EXPECT_TRUE(twPutDownRow(sink, twReportRow::Fillers, "", "", 1000, 0, true, width));
  EXPECT_FALSE(twPutDownRow(sink, twReportRow::None, "", "", 1, 1, true, width));
  EXPECT_EQ(sink.bytes, "120\t* \told\r\n   \t* \tnew\r\n   \t!>\tadd\r\n\t  \tm\r\n    \r\n");
}

TEST(ResultReport, NumberColumnsAreAsWideAsTheirNumbersAtEveryDecimalEdge) {
  // A numbered row sets the width to its number's digits; a filler row pads to the wider of
  // its row number and that width.
  const int64_t edges[] = {1, 9, 10, 99, 100, 999, 1000, 99999, 100000, 9999999, 10000000,
                           999999999, 1000000000, 9999999999LL, 10000000000LL,
                           999999999999999999LL, 1000000000000000000LL, INT64_MAX};
  for (int64_t n : edges) {
    const std::string digits = std::to_string(n);
    BytesSink sink;
    int width = 0;
    EXPECT_TRUE(twPutDownRow(sink, twReportRow::Match, "m", "", 1, n, true, width));
    EXPECT_EQ(width, static_cast<int>(digits.size())) << n;
    EXPECT_TRUE(twPutDownRow(sink, twReportRow::Fillers, "", "", 1, 0, true, width));
    width = 0;
    EXPECT_TRUE(twPutDownRow(sink, twReportRow::Fillers, "", "", n, 0, true, width));
    const std::string pad(digits.size(), ' ');
    EXPECT_EQ(sink.bytes, digits + "\t  \tm\r\n" + pad + "\r\n" + pad + "\r\n") << n;
  }
}

TEST(ResultReport, RowKinds) {
  struct Case {
    int t1, t2;
    twReportRow kind;
  } cases[] = {{0, 0, twReportRow::Match},     {5, 6, twReportRow::Match},      {0, 7, twReportRow::Match},
               {1, 1, twReportRow::Changed},   {3, 1, twReportRow::SecondOnly}, {1, 2, twReportRow::FirstOnly},
               {4, 2, twReportRow::Fillers},   {1, 0, twReportRow::None},       {0, 3, twReportRow::None}};
  for (const Case& c : cases) EXPECT_EQ(twReportRowKind(c.t1, c.t2), c.kind) << c.t1 << "," << c.t2;
}

TEST(DiffSummary, CountsModesAndFailures) {
  twSummaryInput in;
  in.withNames = true;
  in.path1 = in.path2 = true;
  in.name1 = "/a";
  in.name2 = "/b";
  in.hasController = in.complete = in.bothTexts = in.modelInited = true;
  in.lines1 = 12;
  in.lines2 = 13;
  in.matchCount = 10;
  in.blocks = 2;
  in.diffLines1 = 3;
  in.diffLines2 = 4;
  EXPECT_EQ(twDiffInfoString(in),
            "First file name: /a\nSecond file name: /b\nReport type:All (Matching and Differences)\n \n"
            "\nSummary for 1 <--> 2:\n10 lines match   2 blocks diff   3 : 4 lines diff\n \n");
  in.withNames = false;
  in.showMode = 1;
  EXPECT_EQ(twDiffInfoString(in), "Report type:Just Differences\n \n\nSummary for 1 <--> 2:\n"
                                  "2 blocks diff   3 : 4 lines diff\n \n");
  in.showMode = 2;
  EXPECT_EQ(twDiffInfoString(in), "Report type:Just Matching\n \n\nSummary for 1 <--> 2:\n10 lines match   \n \n");
  // No blocks although the line counts differ: the reason and both counts, no count line.
  in.showMode = 0;
  in.blocks = 0;
  EXPECT_EQ(twDiffInfoString(in), "Report type:All (Matching and Differences)\n \n\nSummary for 1 <--> 2:\n"
                                  "Nothing to compare\n Lines count in the first file  12\n"
                                  " Lines count in the second file  13");
  // Without a whole result: the reason of the first match.
  in.complete = false;
  in.retrieved[1] = false;
  EXPECT_EQ(twDiffInfoString(in), "Report type:All (Matching and Differences)\n \n"
                                  "/b could not be retrieved due to connection time out.");
  in.errorCode = twERROR_OUT_OF_MEMORY;
  EXPECT_TRUE(twDiffInfoString(in).EndsWith("Out of memory! The application could not compare these files."));
  in.interrupted = true;
  EXPECT_TRUE(twDiffInfoString(in).EndsWith("Comparison interrupted"));
  in.cannotOpen = true;
  EXPECT_EQ(twDiffInfoString(in), "Cannot Open File(s)");
  EXPECT_EQ(twDiffNameList(in), "Cannot Open File(s)");
  in.cannotOpen = false;
  EXPECT_EQ(twDiffNameList(in), "First file name:/a\nSecond file name:/b\n\n");
  EXPECT_EQ(twShowModeName(9), "Unknown");
}

TEST(OutputLines, SplitsAtLineEndsAndDropsEmptyPieces) {
  const wxString sep(wxString('=', 29));
  struct Case {
    const char* text;
    bool append, noSeparator;
    std::vector<wxString> lines;
  } cases[] = {
      {"a\r\n\r\nb\n \nc", true, true, {"a", "b", " ", "c"}},
      {"a\n", true, false, {sep, "a"}},
      {"a\rb", false, false, {"a", "b"}},
      {"", true, true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(twOutputLines(c.text, c.append, c.noSeparator), c.lines) << c.text;
}

TEST(PrintRange, ChecksDigitsOrderAndCopies) {
  struct Case {
    int from, to, copies;
    const char* message;
  } cases[] = {
      {99999, 99999, 1, ""},
      {3, 3, 1, ""},
      {1, 100000, 1, "Either 'From' or 'To' value contains more than 5 digits."},
      {5, 3, 1, "The 'From' value cannot be greater than the 'To' value."},
      {3, 3, 0, "The 'Copies' value cannot be empty and must be a positive value."},
  };
  for (const Case& c : cases) {
    wxString message = "x";
    EXPECT_EQ(twCheckPrintRange(c.from, c.to, c.copies, &message), *c.message == 0) << c.from << " " << c.to;
    EXPECT_EQ(message, c.message);
  }
}

namespace {

// The difference runs of a report of all rows, as twdiff prints its blocks: the first file's
// line range from the number column and the second file's line count.
std::vector<std::string> ReportRuns(const std::string& report) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(report.substr(at, end - at));
  std::vector<std::string> runs;
  long first = 0, last = -1, second = 0;
  bool diff = false;
  auto close = [&] {
    if (diff) {
      if (last < first) first = last = 0;
      runs.push_back(std::to_string(first) + "-" + std::to_string(last) + " +" + std::to_string(second));
    }
    first = 0, last = -1, second = 0;
    diff = false;
  };
  size_t i = 3;  // after the names and the dash line
  for (; i < lines.size() && lines[i][0] != '-'; ++i) {
    const std::string& l = lines[i];
    if (l == "=======") {
      close();
      continue;
    }
    const size_t tab = l.find('\t');
    if (tab == std::string::npos || l.size() < tab + 4) continue;
    const std::string marker = l.substr(tab + 1, 2);
    if (marker == "  ") continue;
    diff = true;
    const bool numbered = tab > 0 && l[0] != ' ';
    if (numbered) {
      const long n = std::stol(l.substr(0, tab));
      if (first == 0) first = n;
      last = n;
    } else if (marker == "* " || marker == "!>") {
      ++second;
    }
  }
  close();
  return runs;
}

std::vector<std::string> TwdiffRuns(const std::string& out) {
  std::vector<std::string> runs;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string l = out.substr(at, end - at);
    long f1, l1, f2, l2;
    char kind;
    if (std::sscanf(l.c_str(), "%c %ld,%ld %ld,%ld", &kind, &f1, &l1, &f2, &l2) != 5) continue;
    if (l1 < f1) f1 = l1 = 0;
    runs.push_back(std::to_string(f1) + "-" + std::to_string(l1) + " +" + std::to_string(l2 - f2 + 1));
  }
  return runs;
}

}  // namespace

TEST(ResultReport, DifferenceRunsMatchTwdiffBlocksOnRealFiles) {
  const char* sources[] = {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/LGPL-2.1",
                           "/usr/share/common-licenses/Apache-2.0"};
  const std::string dir = qmtest::MakeTempDir("rep");
  int checked = 0;
  for (const char* source : sources) {
    if (!wxFileExists(source)) continue;
    // Changed, removed and added lines, some of them next to each other.
    const std::string edited = dir + "/edited";
    ASSERT_EQ(qmtest::Shell(std::string("sed -e '5~17s/the/THE/' -e '9~23d' -e '12~31a added line' -e '40~41{p;p}' '") +
                            source + "' > '" + edited + "'")
                  .exitCode,
              0);
    Report r;
    r.run.Files(source, edited, true);
    const std::string report = r.Write(0);
    const auto tool = qmtest::Run({std::string(QM_BIN_DIR) + "/twdiff", source, edited});
    const std::vector<std::string> blocks = TwdiffRuns(tool.out);
    EXPECT_GT(blocks.size(), 5u) << source;
    EXPECT_EQ(ReportRuns(report), blocks) << source;
    // The summary gives twdiff's counts.
    const std::string counts = tool.out.substr(tool.out.rfind("blocks="));
    long b = 0, c1 = 0, c2 = 0;
    ASSERT_EQ(std::sscanf(counts.c_str(), "blocks=%ld changed1=%ld changed2=%ld", &b, &c1, &c2), 3);
    const std::string line = std::to_string(b) + " blocks diff   " + std::to_string(c1) + " : " + std::to_string(c2);
    EXPECT_NE(report.find(line), std::string::npos) << source << ": " << line;
    ++checked;
  }
  if (!checked) GTEST_SKIP() << "no Debian licence texts";
}
