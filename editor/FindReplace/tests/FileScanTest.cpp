// The 8-bit file scanner against a recording driver: reports, counters, line numbers, block
// boundaries, folding and whole words; and match counts on large generated files beside grep.
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "QmTest.h"
#include "qmFindScan.h"
#include "qmLegacyREFind.h"
#include "ScanRecorder.h"
#include "UnicodeConverter.h"

namespace {

using scantest::RecordingHost;
using scantest::Request;
using scantest::Sent;

int64_t Scan(RecordingHost& host, const std::string& text, FINDSTRUCT& r) {
  qmMemoryScanSource source(text);
  return FileScan(host, source, 0, INT64_MAX, "f.txt", r);
}

// A source that reads in the sizes a file gives, so that blocks end where they would.
class FileSource : public qmScanSource {
 public:
  explicit FileSource(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~FileSource() override {
    if (f) std::fclose(f);
  }
  bool Seek(int64_t p) override { return f && fseeko(f, p, SEEK_SET) == 0; }
  int64_t Read(char* b, int64_t n) override { return f ? int64_t(std::fread(b, 1, size_t(n), f)) : -1; }

 private:
  FILE* f;
};

// Scans the file at `path` in the blocks a file gives, or its text `data` whole from memory.
void ScanFileOrMemory(RecordingHost& host, FINDSTRUCT& r, const std::string& path, const std::string& data,
                      bool fromMemory) {
  if (fromMemory) {
    qmMemoryScanSource source(data);
    FileScan(host, source, 0, INT64_MAX, "f.txt", r);
  } else {
    FileSource source(path);
    FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), r);
  }
}

TEST(FileScan, FoundLinesHeaderSummaryAndCounters) {
  RecordingHost host;
  FINDSTRUCT r = Request(L"ab", 0);
  EXPECT_EQ(Scan(host, "xx\nab ab\nq\nzab", r), 3);
  const std::vector<wxString> expected = {"H0", "2:ab ab", "4:zab", "S0:3"};
  EXPECT_EQ(host.Texts(), expected);
  EXPECT_EQ(host.sent[1].column, 3);  // the column of the line's last match
  EXPECT_EQ(host.sent[1].offset, 3);
  EXPECT_EQ(host.sent[1].type, qmOUTTYPE_EDIT + 9);
  EXPECT_EQ(host.sent[0].type, qmOUTTYPE_EDIT + 1);
  EXPECT_EQ(r.occurrencesCounter, 3u);
  EXPECT_EQ(r.filesCounter, 1u);
  EXPECT_EQ(r.lineNumber, 3);

  RecordingHost window;
  FINDSTRUCT w = Request(L"aab", qmFindFlag(qmFindBit::ToOutputWindow));
  EXPECT_EQ(Scan(window, "aaab", w), 1);  // the restart after the first a tries the second
  EXPECT_EQ(window.sent[1].type, qmOUTTYPE_WINDOW + 9);
}

TEST(FileScan, EmptyFilesAndNonMatchingLines) {
  {
    RecordingHost host;
    FINDSTRUCT r = Request(L"x", 0);
    EXPECT_EQ(Scan(host, "", r), 0);
    EXPECT_TRUE(host.sent.empty());
  }
  {
    RecordingHost host;
    FINDSTRUCT r = Request(L"x", qmFindFlag(qmFindBit::ListNonMatchingLines));
    Scan(host, "", r);
    const std::vector<wxString> expected = {"H2", "1:", "S2:1"};
    EXPECT_EQ(host.Texts(), expected);
    EXPECT_EQ(r.linesCounter, 1u);
  }
  {
    RecordingHost host;
    FINDSTRUCT r = Request(L"x", qmFindFlag(qmFindBit::ListFilesWithout));
    Scan(host, "", r);
    EXPECT_EQ(r.filesCounter, 1u);
    EXPECT_TRUE(host.sent.empty());
  }
  {
    RecordingHost host;
    FINDSTRUCT r = Request(L"b", qmFindFlag(qmFindBit::ListNonMatchingLines));
    Scan(host, "abc\nx\r\nb\n", r);
    // Lines with a match are not listed, also when one ends at a line break.
    const std::vector<wxString> expected = {"H2", "2:x", "4:", "S2:2"};
    EXPECT_EQ(host.Texts(), expected);
    EXPECT_EQ(r.filesCounter, 1u);
    EXPECT_EQ(r.linesCounter, 2u);
  }
}

TEST(FileScan, ListLinesAndFunctionRecords) {
  RecordingHost host;
  FINDSTRUCT r = Request(L"fn", qmFindFlag(qmFindBit::ListLines));
  Scan(host, "a\nfn x fn\nb fn", r);
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0].text, "fn x fn");
  EXPECT_EQ(host.sent[0].line, 1);  // 0-based
  EXPECT_EQ(host.sent[0].type, qmOUTTYPE_LIST_LINES);
  EXPECT_EQ(host.sent[1].line, 2);

  for (bool functionList : {false, true}) {
    RecordingHost h;
    h.functionList = functionList;
    FINDSTRUCT g = Request(L"void ([a-z]+)", qmFindFlag(qmFindBit::FunctionGroupRecords), 1);
    g.group.name = "Functions";
    EvaluateReplaceExpression("\\1", false, g.findExp, 2000, g.replExp, 60, true, '^');
    Scan(h, "int x;\nvoid alpha() { void beta(); }\n", g);
    const auto& records = functionList ? g.groupResults : h.results;
    ASSERT_EQ(records.size(), functionList ? 2u : 1u);
    EXPECT_EQ(records[0].name, "alpha");
    EXPECT_EQ(records[0].firstLine, 1);
    EXPECT_EQ(records[0].startPos, 7);
    EXPECT_EQ(records[0].endPos, 7);
    EXPECT_EQ(records[0].groupName, functionList ? "Functions" : "Function");
    EXPECT_EQ(records[0].path, "f.txt");
    if (functionList) {
      EXPECT_EQ(records[1].name, "beta");
      // The records of one scan hold one path and one group name between them.
      EXPECT_EQ(&records[1].path.str(), &records[0].path.str());
      EXPECT_EQ(&records[1].groupName.str(), &records[0].groupName.str());
    }
    EXPECT_TRUE(h.sent.empty());
  }
}

namespace {

// Bytes of a text in an encoding, and the characters they stand for.
struct ScanDecodeCase {
  std::string bytes;
  qmFileEncoding encoding;
  std::wstring text;
};
// A run as long as a widening step.
const std::string kScanSixteen = "0123456789abcdef";

}  // namespace

// A record's name made by the replacement is the text of its encoding, as its line is: ASCII
// names short and past the widening steps, names beyond ASCII, a byte that is no UTF-8, a
// Latin-1 name; every record of the plain list keeps the one group name.
TEST(FileScan, FunctionRecordNamesDecodeTheirBytes) {
  const qmFileEncoding latin1 = GetEncodingIdFromConverter("ISO-8859-1");
  const std::string& sixteen = kScanSixteen;
  const std::vector<ScanDecodeCase> cases = {
      {"a", qmENCODING_UTF8, L"a"},
      {"k" + sixteen + sixteen, qmENCODING_UTF8, L"k0123456789abcdef0123456789abcdef"},
      {"caf\xc3\xa9", qmENCODING_UTF8, L"caf\u00e9"},
      {sixteen + "\xe4\xb8\xad", qmENCODING_UTF8, L"0123456789abcdef\u4e2d"},
      {"k\xff", qmENCODING_UTF8, L"k" + std::wstring(1, wchar_t(qmStandInFirst + 0xFF))},
      {"caf\xe9", latin1, L"caf\u00e9"},
  };
  for (const ScanDecodeCase& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(L"void ([^ (]+)", qmFindFlag(qmFindBit::FunctionGroupRecords), 1);
    r.SetEncoding(c.encoding);
    EvaluateReplaceExpression("\\1", false, r.findExp, 2000, r.replExp, 60, true, '^');
    Scan(host, "void " + c.bytes + "() {}\nint x;\nvoid " + c.bytes + "2() {}\n", r);
    ASSERT_EQ(host.results.size(), 2u) << c.bytes;
    EXPECT_EQ(host.results[0].name.ToStdWstring(), c.text) << c.bytes;
    EXPECT_EQ(host.results[1].name.ToStdWstring(), c.text + L"2") << c.bytes;
    for (const FUNCTION_GROUP_RESULT& record : host.results) {
      EXPECT_EQ(record.groupName, "Function") << c.bytes;
      EXPECT_EQ(&record.groupName.str(), &host.results[0].groupName.str()) << c.bytes;
      EXPECT_EQ(&record.path.str(), &host.results[0].path.str()) << c.bytes;
    }
  }
}

// Found lines are sent as the text of their encoding: ASCII lines of every length around the
// widening steps, lines with characters beyond ASCII, a NUL (the text ends there), a byte that
// is no UTF-8 (its stand-in), and a Latin-1 line; read in the blocks a file gives and whole from memory.
TEST(FileScan, FoundLineTextsDecodeTheirBytes) {
  const qmFileEncoding latin1 = GetEncodingIdFromConverter("ISO-8859-1");
  const std::string& sixteen = kScanSixteen;
  const std::vector<ScanDecodeCase> cases = {
      {"k", qmENCODING_UTF8, L"k"},
      {"k" + sixteen.substr(1), qmENCODING_UTF8, L"k123456789abcdef"},
      {"k" + sixteen, qmENCODING_UTF8, L"k0123456789abcdef"},
      {"k" + sixteen + sixteen + "\x7f\x01", qmENCODING_UTF8, L"k0123456789abcdef0123456789abcdef\x7f\x01"},
      {"caf\xc3\xa9 k", qmENCODING_UTF8, L"caf\u00e9 k"},
      {sixteen + "k \xe4\xb8\xad", qmENCODING_UTF8, L"0123456789abcdefk \u4e2d"},
      {std::string("ab\0 k", 5), qmENCODING_UTF8, L"ab"},
      {"k \xff", qmENCODING_UTF8, L"k " + std::wstring(1, wchar_t(qmStandInFirst + 0xFF))},  // the byte's stand-in
      {"caf\xe9 k", latin1, L"caf\u00e9 k"},
  };
  const std::string dir = qmtest::MakeTempDir();
  for (const ScanDecodeCase& c : cases) {
    const std::string data = "x\n" + c.bytes + "\ny\n";
    const std::string path = dir + "/line.txt";
    std::ofstream(path, std::ios::binary) << data;
    for (bool fromMemory : {false, true}) {
      RecordingHost host;
      FINDSTRUCT r = Request(L"k", qmFindFlag(qmFindBit::ListLines));
      r.SetEncoding(c.encoding);
      ScanFileOrMemory(host, r, path, data, fromMemory);
      ASSERT_EQ(host.sent.size(), 1u) << c.bytes;
      EXPECT_EQ(host.sent[0].text.ToStdWstring(), c.text) << c.bytes << (fromMemory ? " (memory)" : " (file)");
      EXPECT_EQ(host.sent[0].line, 1);
    }
  }
}

TEST(FileScan, RangeEnds) {
  const std::string text = "fn a\nfn b x\n";
  {
    // In memory the data ends before the end position and its last line is still reported.
    RecordingHost host;
    qmMemoryScanSource source(text);
    FINDSTRUCT r = Request(L"fn", qmFindFlag(qmFindBit::ListLines));
    EXPECT_EQ(FileScan(host, source, 0, 9, "m", r), 2);
    const std::vector<wxString> expected = {"fn a", "fn b"};
    EXPECT_EQ(host.Texts(), expected);
  }
  {
    // A file scan stops after the character at the end position: no last line, no counters.
    const std::string dir = qmtest::MakeTempDir("range");
    qmtest::WriteFile(dir + "/r.txt", text);
    RecordingHost host;
    FileSource source(dir + "/r.txt");
    FINDSTRUCT r = Request(L"fn", qmFindFlag(qmFindBit::ListLines));
    EXPECT_EQ(FileScan(host, source, 0, 9, "r", r), 2);
    const std::vector<wxString> expected = {"fn a"};
    EXPECT_EQ(host.Texts(), expected);
    EXPECT_EQ(r.occurrencesCounter, 0u);
  }
}

// Text in memory of sizes about the block against the same bytes read from a file: the found
// lines, their places and the counters agree, for an empty text, one byte, a block less one, a
// block, a block and one and two blocks, the text found at the start, across a block end and at
// the very end.
TEST(FileScan, MemoryTextsOfBlockSizesScanAsTheirFiles) {
  const std::string dir = qmtest::MakeTempDir("memsizes");
  const std::string path = dir + "/m.txt";
  for (const size_t size : {size_t(0), size_t(1), size_t(59999), size_t(60000), size_t(60001), size_t(120000)}) {
    std::string data(size, 'q');
    for (size_t at = 80; at < size; at += 81) data[at] = '\n';
    const auto put = [&](size_t at) {
      if (at + 6 <= size) data.replace(at, 6, "needle");
    };
    put(0);
    put(size > 60003 ? 59997 : 0);
    put(size >= 6 ? size - 6 : 0);
    qmtest::WriteFile(path, data);
    SCOPED_TRACE(size);
    std::vector<wxString> texts[2];
    std::vector<int64_t> places[2];
    uint64_t counts[2] = {0, 0};
    for (const bool fromMemory : {false, true}) {
      RecordingHost host;
      FINDSTRUCT r = Request(L"needle", 0);
      ScanFileOrMemory(host, r, path, data, fromMemory);
      for (const auto& sent : host.sent) {
        texts[fromMemory].push_back(sent.text);
        places[fromMemory].push_back(sent.line * 1000000 + sent.column);
      }
      counts[fromMemory] = r.occurrencesCounter;
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[0], size >= 6 ? (size > 60003 ? 3u : size >= 12 ? 2u : 1u) : 0u);
  }
}

TEST(FileScan, LineNumbersWithMixedLineEnds) {
  const struct {
    const char* text;
    int64_t line;
  } cases[] = {
      {"a\r\nb\rc\r\nd", 4},
      {"a\rb\rc\r\nd", 3},
      {"a\nb\nd", 3},
      {"a\rb\rd", 3},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(L"d", 0);
    Scan(host, c.text, r);
    ASSERT_EQ(host.sent.size(), 3u) << c.text;
    EXPECT_EQ(host.sent[1].line, c.line) << c.text;
  }
}

TEST(FileScan, CaseFoldingByEncoding) {
  const qmFileEncoding latin1 = GetEncodingIdFromConverter("ISO-8859-1");
  const struct {
    const wchar_t* find;
    qmFileEncoding encoding;
    std::string text;
    int64_t found;
  } cases[] = {
      {L"ABC", qmENCODING_UTF8, "xabc", 1},
      {L"\u00c9", latin1, "x\xe9", 1},
      {L"\u00d7", latin1, "\xf7", 0},  // never folded
      {L"\u00e9", qmENCODING_UTF8, "\xe3\xa9\x80", 0},  // not inside a CJK character
      {L"\u00e9", qmENCODING_UTF8, "caf\xc3\xa9", 1},
      {L"\u00c9", qmENCODING_UTF8, "caf\xc3\xa9", 0},  // only ASCII letters fold in UTF-8
      {L"\xa9", latin1, "\xe3\xa9", 1},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, 0);
    r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
    r.SetEncoding(c.encoding);
    EXPECT_EQ(Scan(host, c.text, r), c.found) << wxString(c.find) << " in " << c.text;
  }
  // The Unix dialect folds the same way.
  RecordingHost host;
  FINDSTRUCT r = Request(L"", 0);
  r.flags = qmFindFlag(qmFindBit::Regex);
  r.regexType = 1;
  r.AllocateExpressions();
  EvaluateExpression("\xc3\xa9", false, false, r.findExp, 2000, true, '^', true);
  EXPECT_EQ(Scan(host, "\xe3\xa9\x80 \xc3\xa9", r), 1);
}

TEST(FileScan, WholeWordsAndColumns) {
  const struct {
    const char* text;
    int64_t found;
  } words[] = {{"foo-bar", 1}, {"foo", 1}, {"x foo", 1}, {"foo_bar", 0}, {"foobar", 0}, {"\xe9" "foo", 0},
               {"foo\xe9", 0}, {"afoo foo", 1}};
  for (const auto& c : words) {
    RecordingHost host;
    FINDSTRUCT r = Request(L"foo", qmFindFlag(qmFindBit::WholeWord));
    r.SetEncoding(GetEncodingIdFromConverter("ISO-8859-1"));
    EXPECT_EQ(Scan(host, c.text, r), c.found) << c.text;
  }
  const struct {
    const wchar_t* find;
    const char* text;
    int64_t found;
  } columns[] = {{L"cde", "abcdefgh", 1}, {L"bcd", "abcdefgh", 0}, {L"def", "abcdefgh", 0},
                 {L"x", "\tx", 0}, {L"cde", "zz\nabcde", 1}};
  for (const auto& c : columns) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, qmFindFlag(qmFindBit::ColumnSearch));
    r.startColumn = 2;
    r.endColumn = 5;
    EXPECT_EQ(Scan(host, c.text, r), c.found) << wxString(c.find) << " in " << c.text;
  }
}

TEST(FileScan, ExpressionsAtTheEndOfDataAndLineBreaks) {
  const struct {
    const wchar_t* find;
    int dialect;
    const char* text;
    int64_t found;
    int64_t line;
    const char* lineText;
  } cases[] = {
      {L"ab+", 1, "xab", 1, 1, "xab"},
      {L"ab*", 1, "xab", 1, 1, "xab"},  // a trailing star completes at the end of the data
      {L"ab*", 1, "xabbb\nz", 1, 1, "xabbb"},
      {L"ab$", 1, "xab", 0, 0, ""},
      {L"ab$", 1, "xab\r\nq", 1, 1, "xab"},
      {L"c$", 2, "abc\nd", 1, 1, "abc"},
      {L"^b", 1, "a\nbb", 1, 2, "bb"},
      // Lines without the literal run every match holds are passed; the run must follow the
      // position tried, inside its line.
      {L"[a-z]+42", 1, "42 q\nab 42\ncd42", 1, 3, "cd42"},
      {L"[a-z]+42", 1, "ab\r\ncd42", 1, 2, "cd42"},
      {L"[a-z]+4", 1, "ab4", 1, 1, "ab4"},
      {L"[a-z]+4", 1, "ab\n4", 0, 0, ""},
      // Lines passed whole until the one where the run stands; a class as the first element.
      {L"[A-Z_]+_H", 1, "x_H y\r\nAB_C\r\n\r\nAB_H", 1, 4, "AB_H"},
      {L"[A-Z_]+_H", 1, "ab\rcd\nAB_HX", 1, 3, "AB_HX"},
      // The same with a last line end: the run must end its line (a CR, a CR LF or a LF), and
      // a last line without a line end holds no match.
      {L"[A-Z_]+_H$", 1, "x_H y\r\nAB_C\r\nAB_H z\nAB_H\r\n", 1, 4, "AB_H"},
      {L"[A-Z_]+_H$", 1, "AB_H x\nAB_Hq\nAB_H", 0, 0, ""},
      {L"[A-Z_]+_H$", 1, "q\rAB_H\rx", 1, 2, "AB_H"},
      {L"[A-Z_]+_H$", 1, "AB_C\n_H\nX_H\n", 1, 3, "X_H"},
      {L"_H$", 2, "a_H b\nc_H\n", 1, 2, "c_H"},
      // A starred first character may be absent from a match.
      {L"a*b", 1, "cb", 1, 1, "cb"},
      {L"x*[0-9]+", 1, "ab\n12", 1, 2, "12"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, 0, c.dialect);
    EXPECT_EQ(Scan(host, c.text, r), c.found) << wxString(c.find) << " in " << c.text;
    if (c.found) {
      ASSERT_GE(host.sent.size(), 2u);
      EXPECT_EQ(host.sent[1].line, c.line) << wxString(c.find);
      EXPECT_EQ(host.sent[1].text, wxString::Format("%lld:", (long long)c.line) + c.lineText);
    }
  }
  // A plain text ending in CR LF: reported with its line, the break not part of it.
  RecordingHost host;
  FINDSTRUCT r = Request(L"b\r\n", 0);
  EXPECT_EQ(Scan(host, "a\r\nb\r\nc", r), 1);
  ASSERT_EQ(host.sent.size(), 3u);
  EXPECT_EQ(host.sent[1].text, "2:b");
}

TEST(FileScan, BlocksLongLinesLongMatchesAndAbort) {
  const std::string dir = qmtest::MakeTempDir("scan");
  // A needle across the first block boundary, on line 3.
  std::string text = "x\ny\n" + std::string(60000 - 4 - 3, 'q') + "needle\nafter needle";
  qmtest::WriteFile(dir + "/a.txt", text);
  {
    RecordingHost host;
    FileSource source(dir + "/a.txt");
    FINDSTRUCT r = Request(L"needle", 0);
    EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, "a", r), 2);
    ASSERT_EQ(host.sent.size(), 4u);
    EXPECT_EQ(host.sent[1].line, 3);
    EXPECT_EQ(host.sent[1].column, 60000 - 7);
    EXPECT_EQ(host.sent[1].offset, 4);
    EXPECT_EQ(host.sent[2].line, 4);
    EXPECT_GE(host.blocks, 2);
  }
  {
    // The same text with an expression carried over the boundary.
    RecordingHost host;
    FileSource source(dir + "/a.txt");
    FINDSTRUCT r = Request(L"ne+dle", 0, 1);
    EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, "a", r), 2);
  }
  {
    // An abort before the second block: no summary, no counters.
    RecordingHost host;
    host.abortAfterBlocks = 1;
    FileSource source(dir + "/a.txt");
    FINDSTRUCT r = Request(L"y", 0);
    FileScan(host, source, 0, INT64_MAX, "a", r);
    EXPECT_EQ(r.filesCounter, 0u);
    EXPECT_EQ(r.occurrencesCounter, 0u);
    for (const Sent& s : host.sent) EXPECT_FALSE(s.text.StartsWith("S"));
  }
  // A 70,000-byte line is reported by its first 63,998 bytes, with the column of its match.
  std::string longLine = std::string(69990, 'k') + "tail 12345";
  qmtest::WriteFile(dir + "/b.txt", longLine);
  {
    RecordingHost host;
    FileSource source(dir + "/b.txt");
    FINDSTRUCT r = Request(L"tail", 0);
    EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, "b", r), 1);
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(host.sent[1].text, "1:" + longLine.substr(0, 63998));
    EXPECT_EQ(host.sent[1].column, 69990);
    EXPECT_EQ(host.sent[1].offset, 0);
  }
  // A match is at most 59,999 characters long.
  qmtest::WriteFile(dir + "/c.txt", "a" + std::string(59999, 'x') + "b\na" + std::string(100, 'x') + "b");
  {
    RecordingHost host;
    FileSource source(dir + "/c.txt");
    FINDSTRUCT r = Request(L"a.*b", 0, 1);
    EXPECT_EQ(FileScan(host, source, 0, INT64_MAX, "c", r), 1);
    EXPECT_EQ(host.sent[1].line, 2);
  }
}

// A line far longer than the line buffer (104,009 bytes, between two short lines) is reported
// by its start, whether its match stands near the start, in the middle, across the wrap of the
// line buffer or at the end: the found line, the line without a match, the listed line and the
// function record all give the line's first 63,998 bytes (cut before a character), its number,
// the file position of its start and the column of the (last) match, read in file blocks or
// from memory.
struct LongLineScanCase {
  const char* name;
  std::vector<size_t> at;  // where "needle" stands in the long line
  int dialect;             // 0 plain, 1 Unix, 2 legacy
  uint64_t flags;
  bool multibyte;  // the long line is of two-byte UTF-8 characters
};

TEST(FileScan, LongLinesAreReportedFromTheirStart) {
  const size_t kLong = 104009, kShown = 63998;
  const std::string before = "first line\nsecond\n", after = "\nlast line\n";
  const uint64_t nonMatching = qmFindFlag(qmFindBit::ListNonMatchingLines);
  const uint64_t listLines = qmFindFlag(qmFindBit::ListLines);
  const uint64_t records = qmFindFlag(qmFindBit::FunctionGroupRecords);
  const std::vector<LongLineScanCase> cases = {
      {"near the start", {5}, 0, 0, false},
      {"in the middle", {52000}, 0, 0, false},
      {"across the line buffer's wrap", {63995}, 0, 0, false},
      {"at the end", {kLong - 6}, 0, 0, false},
      {"two matches", {5, kLong - 6}, 0, 0, false},
      {"Unix expression at the end", {kLong - 6}, 1, 0, false},
      {"legacy expression in the middle", {80001}, 2, 0, false},
      {"list lines", {90000}, 0, listLines, false},
      {"function record", {70000}, 1, records, false},
      {"two-byte characters", {kLong - 6}, 0, 0, true},
      {"lines without a match", {}, 0, nonMatching, false},
  };
  const std::string dir = qmtest::MakeTempDir("longline");
  for (const LongLineScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    if (c.multibyte) {
      // The characters start at odd bytes: the 63,998th byte is inside one.
      line = "a";
      while (line.size() < kLong) line += "\xC3\xA9";
    } else {
      const std::string words = "word meedlex word ";
      while (line.size() < kLong) line += words;
      line.resize(kLong);
    }
    for (size_t at : c.at) line.replace(at, 6, "needle");
    const std::string data = before + line + after;
    const std::string path = dir + "/long.txt";
    qmtest::WriteFile(path, data);
    size_t shown = std::min(kShown, line.size());
    while (shown > 0 && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80) --shown;
    const wxString expectedText = wxString::FromUTF8(line.substr(0, shown));
    for (bool fromMemory : {false, true}) {
      SCOPED_TRACE(fromMemory ? "memory" : "file");
      RecordingHost host;
      const wchar_t* find = c.dialect == 1 ? L"(ne+dle)" : c.dialect == 2 ? L"n?edle" : L"needle";
      if (c.flags & nonMatching) find = L"line";
      FINDSTRUCT r = Request(find, c.flags, c.dialect);
      r.SetEncoding(qmENCODING_UTF8);
      if (c.flags & records) EvaluateReplaceExpression("\\1", false, r.findExp, 2000, r.replExp, 60, true, '^');
      ScanFileOrMemory(host, r, path, data, fromMemory);
      const int64_t lineStart = int64_t(before.size());
      if (c.flags & records) {
        ASSERT_EQ(host.results.size(), 1u);
        EXPECT_EQ(host.results[0].lastLine, 2);
        EXPECT_EQ(host.results[0].endPos, lineStart);
        EXPECT_EQ(host.results[0].startPos, lineStart + int64_t(c.at.back()));
        continue;
      }
      const Sent* reported = nullptr;
      for (const Sent& s : host.sent)
        if (s.line == (c.flags & listLines ? 2 : 3)) reported = &s;
      ASSERT_NE(reported, nullptr);
      const wxString prefix = c.flags & listLines ? wxString() : wxString("3:");
      EXPECT_TRUE(reported->text == prefix + expectedText)
          << reported->text.length() << " characters, beginning " << reported->text.Left(40);
      EXPECT_EQ(reported->offset, lineStart);
      EXPECT_EQ(reported->column, c.at.empty() ? 0 : int(c.at.back()));
      EXPECT_EQ(r.occurrencesCounter, c.flags & nonMatching ? 0u : uint32_t(c.at.size()));
    }
  }
}

// Counts on a generated file of about 60 MB equal grep's, matches across block boundaries
// included.
TEST(FileScan, CountsMatchGrepOnALargeFile) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "grep not installed";
  const std::string path = qmtest::CachedFile("findscan-60mb.txt", [](const std::string& out) {
    std::ofstream f(out, std::ios::binary);
    uint64_t seed = 12345;
    std::string line;
    int64_t written = 0;
    const char* words[] = {"alpha", "needle", "beta42", "Needle", "x", "needleneedle", "gamma_7", "99"};
    while (written < 60 * 1000 * 1000) {
      line.clear();
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      const int n = int((seed >> 33) % 12);
      for (int k = 0; k < n; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        if (k) line += ' ';
        line += words[(seed >> 35) % 8];
      }
      line += '\n';
      f << line;
      written += int64_t(line.size());
    }
  });
  const struct {
    const wchar_t* find;
    int dialect;
    const char* grep;
  } cases[] = {
      {L"needle", 0, "grep -o -F needle"},
      {L"a[0-9]+", 1, "grep -o -E 'a[0-9]+'"},
      {L"ne+dle", 1, "grep -o -E 'ne+dle'"},
      {L"^needle", 1, "grep -o -E '^needle'"},
      {L"[a-z]+42", 1, "grep -o -E '[a-z]+42'"},  // lines without 42 are passed
      {L"[A-Z]e+dle", 1, "grep -o -E '[A-Z]e+dle'"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FileSource source(path);
    FINDSTRUCT r = Request(c.find, qmFindFlag(qmFindBit::ListFilesWithout), c.dialect);
    r.flags &= ~qmFindFlag(qmFindBit::ListFilesWithout);
    r.flags |= qmFindFlag(qmFindBit::ListLines);
    const int64_t ours = FileScan(host, source, 0, INT64_MAX, "big", r);
    const auto grep = qmtest::Shell(std::string(c.grep) + " '" + path + "' | wc -l");
    EXPECT_EQ(ours, std::stoll(grep.out)) << c.grep;
    // List lines reports each matching line once: grep -c counts the same lines.
    const auto lines = qmtest::Shell("grep -c " + std::string(c.grep).substr(8) + " '" + path + "'");
    EXPECT_EQ(int64_t(host.sent.size()), std::stoll(lines.out)) << c.grep;
  }
}

}  // namespace

// Over a file of many read blocks, where line feeds are counted a run at a time between the
// lines that match, the found lines are grep -n's lines: the same numbers and texts (ASCII lines
// and lines with other characters, a match on the first and on the last line, runs of lines
// without one).
TEST(FileScan, FoundLinesEqualGrepN) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/lines.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "needle first\n";
    for (int i = 0; i < 300000; ++i) {
      out << "row " << i;
      if (i % 7919 == 0) out << " needle";
      if (i % 15485 == 0) out << " caf\xC3\xA9 needle";
      if (i % 3 == 0) out << "\n\n";
      else out << "\n";
    }
    out << "last needle";
  }
  for (const wchar_t* find : {L"needle", L"row 29999"}) {
    RecordingHost host;
    FileSource source(path);
    FINDSTRUCT r = Request(find, qmFindFlag(qmFindBit::ListLines));
    r.SetEncoding(qmENCODING_UTF8);
    FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), r);
    std::string ours;
    for (const Sent& s : host.sent)
      if (s.line >= 0) ours += std::to_string(s.line + 1) + ":" + s.text.utf8_string() + "\n";  // sent from 0
    const qmtest::RunResult grep = qmtest::Run({"grep", "-n", wxString(find).utf8_string(), path});
    EXPECT_EQ(ours, grep.out) << wxString(find);
    EXPECT_GT(std::count(ours.begin(), ours.end(), '\n'), 10);
  }
}

// Plain texts whose least common byte is not their first are found from that byte: the found
// line numbers equal grep's, read in the blocks a file gives and whole from memory, with CR LF
// lines, a line longer than a report's piece, overlapping candidates, matches at the start and
// at the end without a final line end, case-blind texts and whole words; the matches counted
// equal grep -o's.
TEST(FileScan, PlainTextsFoundByTheirRarestByteEqualGrep) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/anchored.txt";
  std::string data = "needle at the start\n";
  for (int i = 0; i < 120000; ++i) {
    data += "row " + std::to_string(i);
    if (i % 13 == 0) data += " needle";
    if (i % 29 == 0) data += " return uint32_t";
    if (i % 31 == 0) data += " aaab Needle";
    if (i % 37 == 0) data += " caf\xC3\xA9 nEEDLE";
    data += i % 1000 < 200 ? "\r\n" : "\n";
    if (i == 50000) data += std::string(150000, 'x') + "needle" + std::string(70000, 'y') + "needle\n";
  }
  data += "the end needle";
  qmtest::WriteFile(path, data);
  const struct {
    const wchar_t* find;
    bool matchCase;
    const char* grepFlags;
  } rows[] = {
      {L"needle", true, "-F"},        {L"uint32_t", true, "-F"}, {L"return", true, "-F"},
      {L"aab", true, "-F"},           {L"NEEDLE", false, "-F -i"}, {L"caf\u00e9", true, "-F"},
      {L"row 1", true, "-F"},         {L"dle\r", true, "-F"},   {L"needle", true, "-F -w"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(wxString(row.find).utf8_string());
    const std::string want =
        qmtest::Shell(std::string("LC_ALL=C grep -n ") + row.grepFlags + " -- '" + wxString(row.find).utf8_string() +
                      "' '" + path + "' | cut -d: -f1 | uniq")
            .out;
    EXPECT_GT(std::count(want.begin(), want.end(), '\n'), 3);
    const std::string matches =
        qmtest::Shell(std::string("LC_ALL=C grep -o ") + row.grepFlags + " -- '" + wxString(row.find).utf8_string() +
                      "' '" + path + "' | wc -l")
            .out;
    const bool wholeWord = std::strstr(row.grepFlags, "-w") != nullptr;
    for (bool fromMemory : {false, true}) {
      RecordingHost host;
      FINDSTRUCT r = Request(row.find, qmFindFlag(qmFindBit::ListLines));
      if (!row.matchCase) r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
      if (wholeWord) r.flags |= qmFindFlag(qmFindBit::WholeWord);
      r.SetEncoding(qmENCODING_UTF8);
      ScanFileOrMemory(host, r, path, data, fromMemory);
      std::string ours;
      int64_t last = -1;
      for (const Sent& s : host.sent)
        if (s.line >= 0 && s.line != last) ours += std::to_string((last = s.line) + 1) + "\n";
      EXPECT_EQ(ours, want) << (fromMemory ? "memory" : "file");
      EXPECT_EQ(std::to_string(r.occurrencesCounter) + "\n", matches) << (fromMemory ? "memory" : "file");
    }
  }
}

// Expressions of characters and classes over a file of many read blocks with CR LF and LF
// lines, long lines and runs of lines without the literal every match holds: the found lines
// are grep -n's lines (their numbers; texts keep no CR).
TEST(FileScan, ClassExpressionsFindGrepsLines) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "grep not installed";
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/header.h";
  {
    std::ofstream out(path, std::ios::binary);
    uint64_t seed = 99;
    const char* lines[] = {"#ifndef SOME_HEADER_H",  "#define SOME_HEADER_H 1", "typedef unsigned int uint_t *p;",
                           "static inline int f(size_t * n);", "  return x_H + y;", "", "/* ABC_DEF_GHI_JKL */",
                           "struct a_t *next; const char_t * name_t *", "#define A_H", "aaaa_t*b_t *"};
    for (int i = 0; i < 200000; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      out << lines[(seed >> 33) % 10];
      if (i % 50000 == 7) out << std::string(70000, 'q') << " A_H";  // longer than a read block
      out << ((seed >> 40) % 3 == 0 ? "\r\n" : "\n");
    }
    out << "#define LAST_H";
  }
  // A line end closing the expression stands before a CR LF as well; grep's before a CR: it is
  // asked for an optional CR there. The last line has no line end, where ours finds no match.
  const struct {
    const wchar_t* find;
    const char* grep;
    const char* lastLine;
  } finds[] = {
      {L"[A-Z_]+_H", "[A-Z_]+_H", ""},
      {L"#define [A-Z_]+_H", "#define [A-Z_]+_H", ""},
      {L"[a-z]+_t \\*", "[a-z]+_t \\*", ""},
      {L"^#define [A-Z]+_H", "^#define [A-Z]+_H", ""},
      {L"_*t \\*", "_*t \\*", ""},
      {L"[A-Z_]+_H$", "[A-Z_]+_H\r?$", "200001\n"},
      {L"^#define [A-Z_]+_H$", "^#define [A-Z_]+_H\r?$", "200001\n"},
  };
  for (const auto& f : finds) {
    const wchar_t* find = f.find;
    RecordingHost host;
    FileSource source(path);
    FINDSTRUCT r = Request(find, qmFindFlag(qmFindBit::ListLines), 1);
    FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), r);
    std::string ours;
    for (const Sent& sent : host.sent)
      if (sent.line >= 0) ours += std::to_string(sent.line + 1) + "\n";  // sent from 0
    const qmtest::RunResult grep =
        qmtest::Shell(std::string("LC_ALL=C grep -n -E '") + f.grep + "' '" + path + "' | cut -d: -f1");
    EXPECT_EQ(ours + f.lastLine, grep.out) << wxString(find);
    EXPECT_GT(std::count(ours.begin(), ours.end(), '\n'), 1000) << wxString(find);
  }
}

// Expressions with the case ignored pass the lines that lack their literal run in any mix of
// cases: over many read blocks with CR LF and LF lines, lines longer than a block and runs of
// lines without the run, in Latin-1 (accented capitals fold) and UTF-8 (only ASCII letters do),
// the found lines and the matches counted are those of the same expression spelled with both
// cases of each letter and the case matched, and grep -i's where the letters are ASCII.
TEST(FileScan, CaseBlindExpressionsFindTheirBothCaseSpellingsLines) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "grep not installed";
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/mixed.txt";
  std::string data;
  {
    uint64_t seed = 17;
    const char* lines[] = {"#ifndef SOME_HEADER_H", "#define Some_Header_h 1", "key=12 value", "KEY=7 and Key=",
                           "kEy = 3", "caf\xE9 Menu", "CAF\xC9 x", "CAF\xC9", "  return x_H + y;", "",
                           "#DEFINE some_THING", "plain row", "\xC9T\xC9_h", "k e y="};
    for (int i = 0; i < 150000; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // Runs of lines without any of the runs, between the ones that hold them.
      data += (seed >> 37) % 4 == 0 ? lines[(seed >> 33) % 14] : "plain row";
      if (i % 40000 == 11) data += std::string(70000, 'Q') + " kEY=5";  // longer than a read block
      if (i % 40000 == 23) data += std::string(70000, 'k');             // long, without a run
      data += (seed >> 45) % 3 == 0 ? "\r\n" : "\n";
    }
    data += "the end";
    qmtest::WriteFile(path, data);
  }
  const qmFileEncoding latin1 = GetEncodingIdFromConverter("ISO-8859-1");
  const struct {
    const wchar_t* find;       // with the case ignored
    const wchar_t* bothCases;  // the same with the case matched
    const char* grep;          // grep -i -E's, nullptr where its C locale folds no accented letter
    qmFileEncoding encoding;
    long least;  // the fewest lines found
  } rows[] = {
      {L"KEY=[0-9]+", L"[kK][eE][yY]=[0-9]+", "KEY=[0-9]+", latin1, 500},
      {L"key=[0-9]+", L"[kK][eE][yY]=[0-9]+", "key=[0-9]+", qmENCODING_UTF8, 500},
      {L"[a-z]+_h", L"[a-zA-Z]+_[hH]", "[a-z]+_h", qmENCODING_UTF8, 500},
      {L"#define some_[a-z]+", L"#[dD][eE][fF][iI][nN][eE] [sS][oO][mM][eE]_[a-zA-Z]+", "#define some_[a-z]+",
       latin1, 500},
      {L"[a-z]+_H$", L"[a-zA-Z]+_[hH]$", "[a-z]+_H\r?$", latin1, 500},
      {L"q+ Key", L"[qQ]+ [kK][eE][yY]", "q+ Key", qmENCODING_UTF8, 4},  // the lines longer than a block
      {L"caf\u00c9 [a-z]+", L"[cC][aA][fF][\u00c9\u00e9] [a-zA-Z]+", nullptr, latin1, 500},
      {L"\u00e9t\u00e9_H", L"[\u00c9\u00e9][tT][\u00c9\u00e9]_[hH]", nullptr, latin1, 500},
      {L"CAF\u00c9$", L"[cC][aA][fF][\u00c9\u00e9]$", nullptr, latin1, 500},
  };
  auto scan = [&](const wchar_t* find, bool matchCase, qmFileEncoding encoding, int64_t& counted) {
    RecordingHost host;
    FileSource source(path);
    FINDSTRUCT r;
    r.SetFindString(find);
    r.SetEncoding(encoding);
    r.flags = qmFindFlag(qmFindBit::ListLines) | qmFindFlag(qmFindBit::Regex);
    if (matchCase) r.flags |= qmFindFlag(qmFindBit::MatchCase);
    r.regexType = 1;
    r.AllocateExpressions();
    const std::string mb = r.GetMBFindString();
    EvaluateExpression(mb.c_str(), matchCase, false, r.findExp, 2000, true, '^', encoding == qmENCODING_UTF8,
                       encoding);
    FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), r);
    counted = r.occurrencesCounter;
    std::string lines;
    for (const Sent& sent : host.sent)
      if (sent.line >= 0) lines += std::to_string(sent.line + 1) + "\n";  // sent from 0
    return lines;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(wxString(row.find).utf8_string());
    int64_t folded = 0, spelled = 0;
    const std::string ours = scan(row.find, false, row.encoding, folded);
    EXPECT_EQ(ours, scan(row.bothCases, true, row.encoding, spelled));
    EXPECT_EQ(folded, spelled);
    EXPECT_GE(std::count(ours.begin(), ours.end(), '\n'), row.least);
    if (row.grep) {
      const qmtest::RunResult grep =
          qmtest::Shell(std::string("LC_ALL=C grep -n -i -E '") + row.grep + "' '" + path + "' | cut -d: -f1");
      EXPECT_EQ(ours, grep.out);
    }
  }
}

// Lines longer than a read block made of characters an expression's repetition takes: a start
// is tried only when the literal run every match holds stands within the longest match's reach
// (59,999 characters) and before the line's end. A match as long as the reach allows is still
// found, a run on the next line or out of reach finds nothing, and no line costs an attempt over
// the whole reach from each of its characters (a line of 70,000 took seconds that way).
TEST(FileScan, LongRunsBeforeTheRequiredTextKeepTheLongestMatch) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string q(70000, 'q');
  const struct {
    std::string line;
    bool found;
  } rows[] = {
      {q + "_t *", true},                                  // one match, exactly as long as the reach
      {q + "_t *x", true},                                 // the same with text after it
      {q + " " + std::string(60000, 'q') + "_t *", true},  // out of reach of the first run's starts
      {q, false},                                          // no run at all
      {q + "\n_t *", false},                               // the run on the next line only
      {q + "\r\n_t *", false},                             // after a CR LF
      {std::string(200000, 'q') + "_t *", true},
      // The run within reach, but behind a character the repetition cannot take: the starts
      // before that character all fail, and cost one attempt together.
      {q + " " + std::string(10, 'q') + "_t *", true},
      {q + " " + std::string(10, 'q') + "_t x ab_t *", true},
      {q + "_" + q + " _t *", false},
  };
  const auto started = std::chrono::steady_clock::now();
  int k = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(k);
    const std::string path = dir + "/long" + std::to_string(k++) + ".txt";
    qmtest::WriteFile(path, row.line + "\nshort line\n");
    RecordingHost host;
    FileSource source(path);
    FINDSTRUCT r = Request(L"[a-z]+_t \\*", qmFindFlag(qmFindBit::ListLines), 1);
    FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(path), r);
    std::vector<int64_t> lines;
    for (const Sent& s : host.sent)
      if (s.line >= 0) lines.push_back(s.line);
    EXPECT_EQ(lines, row.found ? std::vector<int64_t>{0} : std::vector<int64_t>{});
    const qmtest::RunResult grep = qmtest::Shell("LC_ALL=C grep -c -E '[a-z]+_t \\*' '" + path + "'");
    EXPECT_EQ(grep.out, row.found ? "1\n" : "0\n");
  }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 20.0);
}

// Expressions whose leading characters hold the literal every match needs are tried at each
// place those characters stand, with no search of the line for that literal first: the found
// lines and their texts are grep -n's over many read blocks, CR LF and LF lines, a line longer
// than a block, near misses, and a last line without a line end; beside expressions whose
// literal stands elsewhere.
TEST(FileScan, ExpressionsLedByTheirLiteralListGrepsLines) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "grep not installed";
  const std::string dir = qmtest::MakeTempDir();
  const std::string path = dir + "/keys.txt";
  std::string data;
  uint64_t seed = 7;
  const char* pieces[] = {" key=12", " key=", " ke=4", " kkey=9", " #define AB_H", " #define ab_H", " abkey=x1",
                          " k9ey=abc", " ke y=1", " key=123 key=4", " KEY=7", " kEy=15"};
  const size_t kinds = sizeof pieces / sizeof *pieces;
  for (int i = 0; i < 150000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    data += "row " + std::to_string(i);
    if ((seed >> 35) % 3 == 0) data += pieces[(seed >> 40) % kinds];
    if (i == 70000) data += std::string(62000, 'k') + "key=77";  // a line longer than a read block
    data += (seed >> 50) % 4 == 0 ? "\r\n" : "\n";
  }
  data += "#define LAST_H key=5";
  qmtest::WriteFile(path, data);
  // Folded and not, led by a line start, and alternatives: a match whose literal lead the
  // scanner has compared before the attempt is found as one it has not.
  const struct {
    const wchar_t* find;
    bool fold;
  } rows[] = {{L"key=[0-9]+", false},        {L"#define [A-Z_]+_H", false}, {L"key=x*[0-9]", false},
              {L"k[0-9]ey=[a-z]+", false},   {L"y=[0-9]", false},           {L"key=[0-9]+", true},
              {L"#define [A-Z_]+_H", true},  {L"^row 7[0-9]* key=[0-9]", false}, {L"^row 7[0-9]* key=[0-9]", true},
              {L"(key=12|KEY=7)", false},    {L"(key=12|KEY=7)", true},     {L"key=1(2|5)", true},
              {L"kEy=1[0-9]", false}};
  for (const auto& row : rows) {
    const wchar_t* find = row.find;
    SCOPED_TRACE(wxString(find).utf8_string() + (row.fold ? " folded" : ""));
    const std::string grepN = std::string("LC_ALL=C grep -n -E ") + (row.fold ? "-i '" : "'") +
                              wxString(find).utf8_string() + "' '" + path + "'";
    const qmtest::RunResult grep = qmtest::Shell(grepN + " | tr -d '\\r'");
    EXPECT_GT(std::count(grep.out.begin(), grep.out.end(), '\n'), 100);
    for (int form = 0; form < 3; ++form) {
      const bool fromMemory = form == 1;
      RecordingHost host;
      host.lineTexts = form != 2;  // a host that counts the lines and reads none of their texts
      FINDSTRUCT r = Request(find, qmFindFlag(qmFindBit::ListLines), 1);
      if (row.fold) {
        r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
        EvaluateExpression(r.GetMBFindString().c_str(), false, false, r.findExp, 2000, true, '^');
      }
      r.SetEncoding(qmENCODING_UTF8);
      ScanFileOrMemory(host, r, path, data, fromMemory);
      if (!host.lineTexts) {
        // The same lines, sent without their texts.
        std::string numbers;
        for (const Sent& s : host.sent) {
          EXPECT_TRUE(s.text.empty());
          if (s.line >= 0) numbers += std::to_string(s.line + 1) + "\n";
        }
        EXPECT_EQ(numbers, qmtest::Shell(grepN + " | cut -d: -f1").out);
        continue;
      }
      std::string ours;
      for (const Sent& s : host.sent)
        if (s.line >= 0) ours += std::to_string(s.line + 1) + ":" + s.text.utf8_string() + "\n";  // sent from 0
      // The first line that differs (the whole listing is too long to show).
      const size_t at = size_t(std::mismatch(ours.begin(), ours.end(), grep.out.begin(), grep.out.end()).first - ours.begin());
      const size_t from = ours.rfind('\n', at == 0 ? 0 : at - 1);
      EXPECT_TRUE(ours == grep.out) << (fromMemory ? "memory" : "file") << ": from \""
                                    << ours.substr(from == std::string::npos ? 0 : from + 1, 80) << "\" against \""
                                    << grep.out.substr(from == std::string::npos ? 0 : from + 1, 80) << "\"";
    }
  }
}

// Line feeds passed in runs are counted only where a line number is needed. The numbers, texts,
// offsets and the scanned line total equal those of a column search over every column, which
// steps through each byte and counts each line end as it comes.
TEST(FileScan, LinesCountedWhereNeededEqualThoseCountedAtEachLineEnd) {
  std::string big;
  for (int k = 0; k < 9000; ++k) big += k % 997 == 0 ? "a ret line\n" : "plain text line\n";
  big += "ret";  // the last line, with no line end
  // Lone CRs and CR LF ends among LF lines across many windows, some just before the text.
  std::string bigCr;
  for (int k = 0; k < 12000; ++k)
    bigCr += std::string(k % 499 == 0 ? "a ret line" : "plain text line") + (k % 7 == 0 ? "\r\n" : k % 11 == 0 ? "\r" : "\n");
  const struct {
    const char* name;
    std::string text;
    int encoding;  // 0: the request's own
    bool foldCase;
  } cases[] = {
      {"first and last line", "ret a\nb\nc\nd ret", 0, false},
      {"only line", "ret", 0, false},
      {"no match", "a\nb\nc\n", 0, false},
      {"final line end", "a\nret\n", 0, false},
      {"CR LF", "a\r\nb\r\nret\r\nc\r\nret", 0, false},
      {"lone CR", "a\rb\rret\rc\r\rret", 0, false},
      {"mixed", "a\r\nb\nc\rret\n\r\nret\r", 0, false},
      {"empty lines", "\n\n\nret\n\n\nret\n\n", 0, false},
      {"larger than the window", big, 0, false},
      {"CR beside the text", "\ret\r\rret\r\n\ret\ret", 0, false},
      {"CR ends larger than the window", bigCr, 0, false},
      {"Shift-JIS", "\x83\x41\n\x83\x72ret\n\x95\\\nRET \x83\x41\nx", 25, true},
      {"Shift-JIS larger than the window", big, 25, true},
  };
  const std::string dir = qmtest::MakeTempDir("lazylines");
  // A text found by its first byte, an expression, and a text found by a later byte (the run
  // then stops at that byte and at CR); texts and expressions whose matches hold a line break,
  // which is counted inside the match, or take the one that ends their line.
  const struct {
    const wchar_t* find;
    int dialect;
  } finds[] = {{L"ret", 0}, {L"re+t", 1}, {L"et", 0}, {L"\nret", 0}, {L"[^x]ret", 1}, {L"ret[^x]", 1}};
  for (const auto& c : cases) {
    for (const auto& f : finds) {
      const int dialect = f.dialect;
      for (bool fromMemory : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + " " + wxString(f.find).utf8_string() + (fromMemory ? " memory" : " file"));
        const std::string path = dir + "/f.txt";
        if (!fromMemory) qmtest::WriteFile(path, c.text);
        auto run = [&](bool everyColumn, RecordingHost& host) {
          FINDSTRUCT r = Request(f.find, everyColumn ? qmFindFlag(qmFindBit::ColumnSearch) : 0, dialect);
          if (c.foldCase) r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
          if (c.encoding) r.encoding = qmFileEncoding(c.encoding);
          r.startColumn = 0;
          r.endColumn = -1;
          ScanFileOrMemory(host, r, path, c.text, fromMemory);
          return r.lineNumber;
        };
        RecordingHost passed, stepped;
        const int64_t total = run(false, passed);
        EXPECT_EQ(total, run(true, stepped));
        ASSERT_EQ(passed.sent.size(), stepped.sent.size());
        for (size_t k = 0; k < passed.sent.size(); ++k) {
          EXPECT_EQ(passed.sent[k].text, stepped.sent[k].text) << k;
          EXPECT_EQ(passed.sent[k].line, stepped.sent[k].line) << k;
          EXPECT_EQ(passed.sent[k].offset, stepped.sent[k].offset) << k;
          EXPECT_EQ(passed.sent[k].column, stepped.sent[k].column) << k;
        }
      }
    }
  }
}

// Expressions that begin with a line start, as function lists and lists of lines without a
// match scan them, against the same request scanned a byte at a time (counting columns): the
// records, found and listed lines agree for every line end, a last line without one, lines
// whose start or match lies across a block end, and double-byte text.
TEST(FileScan, ExpressionsAtLineStartsAgreeWithAByteAtATimeScan) {
  // Lines of x up to `at`, then `tail`: the file's first block ends inside or just after it.
  const auto atBlockEnd = [](size_t at, const std::string& tail) {
    std::string text;
    while (text.size() + 40 < at) text += std::string(39, 'x') + "\n";
    text += std::string(at - text.size(), 'y');
    return text + tail + "\nint z(\n";
  };
  const struct {
    const char* name;
    std::string text;
    int encoding;  // 0: the request's own
  } cases[] = {
      {"LF", "int a(\nx int b(\nint c(\n\nint d(", 0},
      {"CR LF", "int a(\r\nx int b(\r\nint c(\r\n\r\nint d(", 0},
      {"lone CR", "int a(\rint b(\r\rint c(\n", 0},
      {"mixed", "int a(\r\nint b(\nint c(\rint d(\n\r\nint e(\r", 0},
      {"last line without an end", "x\nint last(", 0},
      {"only line", "int a(", 0},
      {"no line starts one", " int a(\nxint b(\n", 0},
      {"LF ends the block", atBlockEnd(59999, "\nint q("), 0},
      {"line starts the block", atBlockEnd(60000, "\nint q("), 0},
      {"CR LF across the block end", atBlockEnd(59999, "\r\nint q("), 0},
      {"match across the block end", atBlockEnd(59996, "\nint q("), 0},
      {"Shift-JIS", "\x83\x41\nint \x83\x72(\nint b(\n\x95\\\nint c(", 25},
  };
  const std::string dir = qmtest::MakeTempDir("linestarts");
  const struct {
    const wchar_t* find;
    int dialect;
  } finds[] = {{L"%int ^([a-z]+^)(", 2}, {L"^int ([a-z]+)\\(", 1}, {L"^[a-z]+ ", 1}, {L"%$", 2}};
  const uint64_t modes[] = {qmFindFlag(qmFindBit::FunctionGroupRecords), qmFindFlag(qmFindBit::ListNonMatchingLines)};
  for (const auto& c : cases) {
    const std::string path = dir + "/f.txt";
    qmtest::WriteFile(path, c.text);
    for (const auto& f : finds) {
      for (const uint64_t mode : modes) {
        for (bool functionList : {false, true}) {
          for (bool fromMemory : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + " " + wxString(f.find).utf8_string() + (fromMemory ? " memory" : " file") +
                         (mode == modes[0] ? " records" : " lines without") + (functionList ? " list" : ""));
            auto run = [&](bool everyColumn, RecordingHost& host) {
              host.functionList = functionList;
              FINDSTRUCT r = Request(f.find, mode | (everyColumn ? qmFindFlag(qmFindBit::ColumnSearch) : 0), f.dialect);
              if (c.encoding) r.encoding = qmFileEncoding(c.encoding);
              r.group.name = "Functions";
              r.startColumn = 0;
              r.endColumn = -1;
              ScanFileOrMemory(host, r, path, c.text, fromMemory);
              if (functionList) host.results = r.groupResults;
              return std::make_pair(r.lineNumber, r.filesCounter);
            };
            RecordingHost passed, stepped;
            EXPECT_EQ(run(false, passed), run(true, stepped));
            EXPECT_EQ(passed.Texts(), stepped.Texts());
            ASSERT_EQ(passed.results.size(), stepped.results.size());
            for (size_t k = 0; k < passed.results.size(); ++k) {
              const FUNCTION_GROUP_RESULT &a = passed.results[k], &b = stepped.results[k];
              EXPECT_EQ(a.name, b.name) << k;
              EXPECT_EQ(a.groupName, b.groupName) << k;
              EXPECT_EQ(a.firstLine, b.firstLine) << k;
              EXPECT_EQ(a.lastLine, b.lastLine) << k;
              EXPECT_EQ(a.startPos, b.startPos) << k;
              EXPECT_EQ(a.endPos, b.endPos) << k;
            }
          }
        }
      }
    }
  }
  // What the scans agree on, for two of the cases.
  RecordingHost host;
  FINDSTRUCT r = Request(L"%int ^([a-z]+^)(", qmFindFlag(qmFindBit::FunctionGroupRecords), 2);
  Scan(host, "int a(\r\nx int b(\r\nint c(\r\n\r\nint d(", r);
  std::vector<std::pair<int64_t, int64_t>> found;
  for (const auto& record : host.results) found.emplace_back(record.firstLine, record.startPos);
  const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 0}, {2, 18}, {4, 28}};
  EXPECT_EQ(found, expected);
  RecordingHost block;
  FINDSTRUCT q = Request(L"%int ^([a-z]+^)(", qmFindFlag(qmFindBit::FunctionGroupRecords), 2);
  const std::string text = atBlockEnd(59996, "\nint q(");
  qmtest::WriteFile(dir + "/b.txt", text);
  ScanFileOrMemory(block, q, dir + "/b.txt", text, false);
  ASSERT_EQ(block.results.size(), 2u);
  EXPECT_EQ(block.results[0].startPos, 59997);
  EXPECT_EQ(block.results[1].firstLine, int64_t(std::count(text.begin(), text.end(), '\n')) - 1);
}

// A find in files scans every file with the same nodes, and what a scan makes of them is kept
// for the next scan on the thread. A new expression compiled into the same nodes, one that
// differs only in a class's characters among them, is scanned as a fresh request scans it.
TEST(FileScan, ExpressionsCompiledIntoTheSameNodesScanAsFreshRequests) {
  const std::string text = "ab12 cd\r\nAB_H x_t *p\nq42 9x\n8x zz\nlast_t *";
  const wchar_t* finds[] = {L"[a-z]+[0-9]", L"[A-Z]+_H", L"[a-z]+_t \\*", L"q4", L"[0-9]x", L"[0-8]x",
                            L"[a-z]+[0-9]", L"z+$",      L"^[a-z]+_t",    L"[0-9]+"};
  auto found = [](const RecordingHost& host) {
    std::string lines;
    for (const Sent& sent : host.sent) lines += std::to_string(sent.line) + " " + sent.text.utf8_string() + "\n";
    return lines;
  };
  std::vector<std::pair<int64_t, std::string>> fresh;
  for (const wchar_t* find : finds) {
    RecordingHost host;
    FINDSTRUCT r = Request(find, qmFindFlag(qmFindBit::ListLines), 1);
    const int64_t n = Scan(host, text, r);
    fresh.emplace_back(n, found(host));
  }
  FINDSTRUCT shared = Request(L"x", qmFindFlag(qmFindBit::ListLines), 1);
  for (size_t k = 0; k < std::size(finds); ++k) {
    shared.SetFindString(finds[k]);
    const std::string mb = shared.GetMBFindString();
    EvaluateExpression(mb.c_str(), true, false, shared.findExp, 2000, true, '^');
    for (int scan = 0; scan < 2; ++scan) {  // the second scan takes what the first one made
      RecordingHost host;
      EXPECT_EQ(Scan(host, text, shared), fresh[k].first) << wxString(finds[k]) << " scan " << scan;
      EXPECT_EQ(found(host), fresh[k].second) << wxString(finds[k]) << " scan " << scan;
    }
  }
  EXPECT_NE(fresh[4].second, fresh[5].second);  // the two classes find different lines
}

// An expression led by a line start is tried only at the lines that begin with the characters
// its matches go on with: every line start the matcher itself takes is still found, with case
// folded or not, short lines, lines beside them, and those characters cut by a block's end.
TEST(FileScan, LineLedExpressionsFindEveryLineStartTheMatcherTakes) {
  std::string cutLead;  // "int" from 59998: the block's end falls inside it
  while (cutLead.size() + 40 < 59997) cutLead += std::string(39, 'x') + "\n";
  cutLead += std::string(59997 - cutLead.size(), 'y') + "\nint q(\nin\n";
  const std::string texts[] = {
      "int a(\nint\nin\nint  b(\nINT c(\nInt d(\n int e(\nintx(\n\nint f(\r\nint g(\r\nint",
      "i\nin\nint\nint h(", "innt k(\nit m(\nINNT n(\n", cutLead};
  const struct {
    const char* find;
    int dialect;  // 1 the Unix dialect, 2 the editor's own
  } finds[] = {{"%int ^([a-z]+^)(", 2}, {"^int ([a-z]+)\\(", 1}, {"^int", 1},  {"^in*t", 1},
               {"^in+t", 1},            {"^(int)", 1},         {"%in*t", 2}, {"^[a-z]+ ", 1}};
  const std::string dir = qmtest::MakeTempDir("lineled");
  for (const std::string& text : texts) {
    const std::string path = dir + "/f.txt";
    qmtest::WriteFile(path, text);
    for (const auto& f : finds) {
      for (bool matchCase : {true, false}) {
        FINDSTRUCT r = Request(L"x", qmFindFlag(qmFindBit::FunctionGroupRecords), f.dialect);
        r.SetFindString(wxString::FromUTF8(f.find));
        if (!matchCase) r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
        EvaluateExpression(f.find, matchCase, false, r.findExp, 2000, f.dialect == 1, '^');
        uint32_t active = 0;
        while (r.findExp[active].type != RE_END) ++active;
        MATCHSTRUCT state;
        ResetREStruct(state, r.findExp, active + 1, true);
        std::vector<int64_t> expected;
        for (size_t k = 0; k < text.size(); ++k)
          if ((k == 0 || text[k - 1] == '\n') &&
              MatchAt(text.data(), int64_t(text.size()), int64_t(k), state, true, !matchCase, false, true) > 0)
            expected.push_back(int64_t(k));
        for (bool fromMemory : {true, false}) {
          SCOPED_TRACE(std::string(f.find) + (matchCase ? "" : " folded") + (fromMemory ? " memory" : " file") +
                       " text of " + std::to_string(text.size()));
          RecordingHost host;
          FINDSTRUCT scan = r;
          ScanFileOrMemory(host, scan, path, text, fromMemory);
          std::vector<int64_t> found;
          for (const FUNCTION_GROUP_RESULT& record : host.results) found.push_back(record.startPos);
          EXPECT_EQ(found, expected);
        }
      }
    }
  }
}

// Expressions whose literal run follows a leading repetition: the starts before the stretch
// that repetition takes up to the run are passed at once. Found lines, their numbers, texts and
// columns agree with the same request scanned a byte at a time (counting columns), for several
// matches a line, starts in the repetition's bytes far before the run, CR LF and lone CR ends,
// the run or its lead across a block end, and the case ignored.
TEST(FileScan, RunsAfterALeadingRepetitionAgreeWithAByteAtATimeScan) {
  const auto atBlockEnd = [](size_t at, const std::string& tail) {
    std::string text;
    while (text.size() + 40 < at) text += "row 12 value 345 x" + std::string(21, 'y') + "\n";
    text += std::string(at - text.size(), '7');
    return text + tail + "\nrow 1 key=2\n";
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF", "row 1 value 22 key=3\nrow 2 value 7\n9 key=\nkey=5 1 key=6\n12 Key=4\n"},
      {"several a line", "1 key=2 3 key=4 55 key=66 7 key=\n8  key=9 0 key=1key=2 key=3"},
      {"digits far before the run", "12 34 56 78 key=9\n1234567890 key=1 22 Key=3\n 1 key=\n"},
      {"CR LF", "row 1 value 22 key=3\r\n1\r\n key=2\r\n3 key=4\r\n"},
      {"lone CR", "5 key=6\r7\r key=8\r9 KEY=0\r"},
      {"no line end at the end", "x\n1 key=2"},
      {"lead across the block end", atBlockEnd(59995, " key=1")},
      {"run across the block end", atBlockEnd(59998, " key=1")},
      {"run starts the block", atBlockEnd(60000, " key=1")},
  };
  const std::string dir = qmtest::MakeTempDir("leadrun");
  const struct {
    const wchar_t* find;
    bool foldCase;
  } finds[] = {{L"[0-9]+ key=[0-9]+", false}, {L"[0-9]+ Key=[0-9]+", true}, {L"[0-9]* key=", false},
               {L"[0-9 ]+key=", false}, {L"[a-z0-9]+ key", false}};
  for (const auto& c : cases) {
    const std::string path = dir + "/f.txt";
    qmtest::WriteFile(path, c.text);
    for (const auto& f : finds) {
      for (bool fromMemory : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + " " + wxString(f.find).utf8_string() + (fromMemory ? " memory" : " file"));
        auto run = [&](bool everyColumn, RecordingHost& host) {
          FINDSTRUCT r = Request(f.find, qmFindFlag(qmFindBit::ListLines) |
                                             (everyColumn ? qmFindFlag(qmFindBit::ColumnSearch) : 0), 1);
          if (f.foldCase) r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
          r.startColumn = 0;
          r.endColumn = -1;
          ScanFileOrMemory(host, r, path, c.text, fromMemory);
          return std::make_pair(r.lineNumber, r.occurrencesCounter);
        };
        RecordingHost passed, stepped;
        EXPECT_EQ(run(false, passed), run(true, stepped));
        ASSERT_EQ(passed.sent.size(), stepped.sent.size());
        for (size_t k = 0; k < passed.sent.size(); ++k) {
          EXPECT_EQ(passed.sent[k].text, stepped.sent[k].text) << k;
          EXPECT_EQ(passed.sent[k].line, stepped.sent[k].line) << k;
          EXPECT_EQ(passed.sent[k].offset, stepped.sent[k].offset) << k;
          EXPECT_EQ(passed.sent[k].column, stepped.sent[k].column) << k;
        }
      }
    }
  }
  // What the scans agree on: the lines holding a match, each listed once.
  RecordingHost host;
  FINDSTRUCT r = Request(L"[0-9]+ key=[0-9]+", qmFindFlag(qmFindBit::ListLines), 1);
  Scan(host, "row 1 value 22 key=3\nrow 2 value 7\n9 key=\nkey=5 1 key=6\n", r);
  std::vector<int64_t> lines;
  for (const Sent& s : host.sent)
    if (s.line >= 0) lines.push_back(s.line);
  EXPECT_EQ(lines, (std::vector<int64_t>{0, 3}));
}
