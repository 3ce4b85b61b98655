// The UTF-16/UTF-32 file scanner: found lines with byte positions in all four byte orders (with
// and without a byte-order mark, characters beyond U+FFFF included), folding and word characters
// of wide text, expressions and function records, block boundaries, memory ranges; and counts on
// a generated UTF-16 file beside iconv and grep.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <new>

#include "QmTest.h"
#include "ScanRecorder.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmLegacyREFind.h"

namespace {

using scantest::RecordingHost;
using scantest::Request;

bool IsUtf32(qmFileEncoding e) { return e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE; }
bool IsBigEndian(qmFileEncoding e) { return e == qmENCODING_UTF16BE || e == qmENCODING_UTF32BE; }

// Code points to the bytes of a UTF-16 or UTF-32 file.
std::string Encode(const std::wstring& text, qmFileEncoding e, bool bom = false) {
  std::string out;
  auto unit = [&](uint32_t u, int bytes) {
    for (int k = 0; k < bytes; ++k) {
      const int shift = 8 * (IsBigEndian(e) ? bytes - 1 - k : k);
      out.push_back(char((u >> shift) & 0xFF));
    }
  };
  if (bom) unit(0xFEFF, IsUtf32(e) ? 4 : 2);
  for (wchar_t wc : text) {
    const uint32_t c = uint32_t(wc);
    if (IsUtf32(e)) {
      unit(c, 4);
    } else if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10), 2);
      unit(0xDC00 + ((c - 0x10000) & 0x3FF), 2);
    } else {
      unit(c, 2);
    }
  }
  return out;
}

const qmFileEncoding kWideEncodings[] = {qmENCODING_UTF16LE, qmENCODING_UTF16BE, qmENCODING_UTF32LE,
                                         qmENCODING_UTF32BE};

// Scans a file written with `bytes` through the file layer's wide reader.
int64_t ScanFile(RecordingHost& host, const std::string& bytes, qmFileEncoding e, FINDSTRUCT& r,
                 int64_t start = 0, int64_t end = INT64_MAX) {
  const std::string path = qmtest::MakeTempDir("wscan") + "/f.txt";
  qmtest::WriteFile(path, bytes);
  qmFile file;
  if (!file.Open(wxString::FromUTF8(path).wc_str())) return -100;
  file.SetEncoding(e);
  qmFileWideScanSource source(file);
  r.SetEncoding(e);
  return FileScanUnicode(host, source, start, end, "f.txt", r);
}

int64_t ScanMemory(RecordingHost& host, const std::wstring& text, FINDSTRUCT& r, int64_t start = 0,
                   int64_t end = INT64_MAX, qmFileEncoding e = qmENCODING_UTF16LE) {
  qmMemoryWideScanSource source(text, e);
  r.SetEncoding(e);
  return FileScanUnicode(host, source, start, end, "m", r);
}

// Code points as the code units the driver holds of a UTF-16 or UTF-32 document, one a
// character: a character beyond U+FFFF is two units of UTF-16.
std::wstring Units(const std::wstring& text, qmFileEncoding e, bool bom = false) {
  std::wstring out;
  if (bom) out.push_back(wchar_t(0xFEFF));
  for (wchar_t wc : text) {
    const uint32_t c = uint32_t(wc);
    if (!IsUtf32(e) && c >= 0x10000) {
      out.push_back(wchar_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(wc);
    }
  }
  return out;
}

TEST(FileScanUnicode, FoundLinesWithBytePositionsInEveryByteOrder) {
  const std::wstring line2 = L"ab \U0001F600ab";
  const std::wstring text = L"xx\n" + line2 + L"\nq\r\nzab";
  for (qmFileEncoding e : kWideEncodings) {
    for (bool bom : {false, true}) {
      SCOPED_TRACE(testing::Message() << "encoding " << int(e) << (bom ? " with mark" : ""));
      RecordingHost host;
      FINDSTRUCT r = Request(L"ab", 0);
      EXPECT_EQ(ScanFile(host, Encode(text, e, bom), e, r), 3);
      const std::vector<wxString> expected = {"H0", "2:" + wxString(line2), "4:zab", "S0:3"};
      EXPECT_EQ(host.Texts(), expected);
      ASSERT_EQ(host.sent.size(), 4u);
      // Columns count characters; offsets are the byte positions of the lines in the file.
      EXPECT_EQ(host.sent[1].column, 4);
      EXPECT_EQ(host.sent[1].offset, int64_t(Encode(L"xx\n", e, bom).size()));
      EXPECT_EQ(host.sent[2].offset, int64_t(Encode(L"xx\n" + line2 + L"\nq\r\n", e, bom).size()));
      EXPECT_EQ(r.occurrencesCounter, 3u);
      EXPECT_EQ(r.filesCounter, 1u);
      EXPECT_EQ(r.lineNumber, 3);

      // Lines without a match, in the same file.
      RecordingHost other;
      FINDSTRUCT n = Request(L"q", qmFindFlag(qmFindBit::ListNonMatchingLines));
      ScanFile(other, Encode(text, e, bom), e, n);
      const std::vector<wxString> listed = {"H2", "1:xx", "2:" + wxString(line2), "4:zab", "S2:3"};
      EXPECT_EQ(other.Texts(), listed);
      EXPECT_EQ(n.linesCounter, 3u);
    }
  }
}

TEST(FileScanUnicode, FoldingAndWordCharactersOfWideText) {
  const struct {
    const wchar_t* find;
    bool wholeWord;
    const wchar_t* text;
    int64_t found;
  } cases[] = {
      {L"ABC", false, L"xabc", 1},
      {L"CAF\u00c9", false, L"caf\u00e9", 1},  // Latin-1 capitals fold in wide text
      {L"\u00d7", false, L"\u00f7", 0},        // never folded
      {L"\u0100", false, L"\u0101", 0},        // beyond Latin-1 nothing folds
      {L"foo", true, L"foo-bar", 1},
      {L"foo", true, L"foo_bar", 0},
      {L"foo", true, L"\u00e9foo", 0},         // a letter
      {L"foo", true, L"foo\u4e2d", 0},         // a CJK letter
      {L"foo", true, L"x\u0663foo", 0},        // an Arabic-Indic digit
      {L"foo", true, L"\u2014foo\u2014", 1},   // a dash is no word character
      {L"foo", true, L"\u00bbfoo", 0},         // unclassified, low byte 0x80 or more
      {L"foo", true, L"\U0001F600foo", 1},     // unclassified, low byte below 0x80
      {L"foo", true, L"\ufefffoo", 1},         // the byte-order mark is no text
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, c.wholeWord ? qmFindFlag(qmFindBit::WholeWord) : 0);
    r.flags &= ~qmFindFlag(qmFindBit::MatchCase);
    EXPECT_EQ(ScanMemory(host, c.text, r), c.found) << wxString(c.find) << " in " << wxString(c.text);
  }
}

// A line of 104,009 characters (beyond U+FFFF among them) is reported by its first 63,998
// characters, with the byte position of its start and the column of its match, in every byte
// order, the match near its start, in its middle or at its end.
TEST(FileScanUnicode, LongLinesAreReportedFromTheirStart) {
  const size_t kLong = 104009, kShown = 63998;
  std::wstring line;
  while (line.size() < kLong) line += L"w\u00f6rd \U0001F600 ";
  line.resize(kLong);
  const std::wstring before = L"one\n\u4e2d\n";
  for (size_t at : {size_t(3), size_t(52000), kLong - 6}) {
    std::wstring text = line;
    text.replace(at, 6, L"needle");
    for (qmFileEncoding e : kWideEncodings) {
      SCOPED_TRACE(testing::Message() << "encoding " << int(e) << ", match at " << at);
      RecordingHost host;
      FINDSTRUCT r = Request(L"needle", 0);
      EXPECT_EQ(ScanFile(host, Encode(before + text + L"\nlast", e, true), e, r), 1);
      ASSERT_EQ(host.sent.size(), 3u);
      EXPECT_TRUE(host.sent[1].text == "3:" + wxString(text.substr(0, kShown))) << host.sent[1].text.Left(40);
      EXPECT_EQ(host.sent[1].line, 3);
      EXPECT_EQ(host.sent[1].column, int(at));
      EXPECT_EQ(host.sent[1].offset, int64_t(Encode(before, e, true).size()));
    }
  }
}

TEST(FileScanUnicode, ExpressionsAndFunctionRecords) {
  const struct {
    const wchar_t* find;
    int dialect;
    const wchar_t* text;
    int64_t found;
    int64_t line;
    const wchar_t* lineText;
  } cases[] = {
      {L"ab+", 1, L"xab", 1, 1, L"xab"},
      {L"ab$", 1, L"xab", 0, 0, L""},
      {L"c$", 2, L"\u00e9bc\r\nd", 1, 1, L"\u00e9bc"},
      {L"^b", 1, L"a\nbb", 1, 2, L"bb"},
      {L"\u4e2d+\u6587", 1, L"x\u4e2d\u4e2d\u6587 y", 1, 1, L"x\u4e2d\u4e2d\u6587 y"},
      {L"caf[\u00e8\u00e9]", 1, L"un caf\u00e9", 1, 1, L"un caf\u00e9"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, 0, c.dialect, true);
    EXPECT_EQ(ScanMemory(host, c.text, r), c.found) << wxString(c.find) << " in " << wxString(c.text);
    if (c.found) {
      ASSERT_GE(host.sent.size(), 2u);
      EXPECT_EQ(host.sent[1].text, wxString::Format("%lld:", (long long)c.line) + c.lineText);
    }
  }

  // Function records: names from the wide replacement, positions in bytes of the file.
  for (qmFileEncoding e : {qmENCODING_UTF16BE, qmENCODING_UTF32LE}) {
    RecordingHost host;
    FINDSTRUCT g = Request(L"void ([a-z]+)", qmFindFlag(qmFindBit::FunctionGroupRecords), 1, true);
    EvaluateReplaceExpression(L"\\1", true, g.findExp, 2000, g.replExp, 60, true, '^');
    const std::wstring before = L"int \U0001F600;\n";
    ScanFile(host, Encode(before + L"void alpha() {}\n", e, true), e, g);
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0].name, "alpha");
    EXPECT_EQ(host.results[0].firstLine, 1);
    EXPECT_EQ(host.results[0].startPos, int64_t(Encode(before, e, true).size()));
    EXPECT_EQ(host.results[0].endPos, host.results[0].startPos);
  }
}

// The driver's copy of UTF-16 text holds a character beyond U+FFFF as two units: the texts the
// scan reports (found lines, lines without a match, listed lines, record names) carry the
// character itself in every wide encoding, and a lone surrogate stays as it is.
TEST(FileScanUnicode, ReportedTextsOfWideMemoryCarryCharactersBeyondTheBasicPlane) {
  const std::wstring astral = L"\U0001F600 \U00010348x\U0001F600";
  const std::wstring text = L"one " + astral + L" key\nplain\n\U0001D11E key";
  const struct {
    uint64_t flags;
    std::vector<wxString> texts;
  } cases[] = {
      {0, {"H0", "1:" + wxString(L"one " + astral + L" key"), "3:" + wxString(L"\U0001D11E key"), "S0:2"}},
      {qmFindFlag(qmFindBit::ListNonMatchingLines),
       {"H2", "2:plain", "S2:1"}},
      {qmFindFlag(qmFindBit::ListLines), {wxString(L"one " + astral + L" key"), wxString(L"\U0001D11E key")}},
  };
  for (qmFileEncoding e : kWideEncodings) {
    SCOPED_TRACE(testing::Message() << "encoding " << int(e));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.flags);
      RecordingHost host;
      FINDSTRUCT r = Request(L"key", c.flags);
      ScanMemory(host, Units(text, e), r, 0, INT64_MAX, e);
      EXPECT_EQ(host.Texts(), c.texts);
    }
    // A record's name generated from the line.
    RecordingHost host;
    FINDSTRUCT g = Request(L"void ([^(]+)", qmFindFlag(qmFindBit::FunctionGroupRecords), 1, true);
    EvaluateReplaceExpression(L"\\1", true, g.findExp, 2000, g.replExp, 60, true, '^');
    ScanMemory(host, Units(L"void \U0001F600a\U00010348() {}\n", e), g, 0, INT64_MAX, e);
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0].name, wxString(L"\U0001F600a\U00010348"));
  }
  // Units that are no pair stay as they are: a low unit first, a high unit before another
  // high one, a high unit at the line's end.
  const std::wstring lone{wchar_t(0xDE00), L'k', L'e', L'y', wchar_t(0xD83D), wchar_t(0xD83D), wchar_t(0xDE00), wchar_t(0xD83D)};
  RecordingHost host;
  FINDSTRUCT r = Request(L"key", qmFindFlag(qmFindBit::ListLines));
  ScanMemory(host, lone, r);
  ASSERT_EQ(host.sent.size(), 1u);
  const std::wstring shown{wchar_t(0xDE00), L'k', L'e', L'y', wchar_t(0xD83D), wchar_t(0x1F600), wchar_t(0xD83D)};
  EXPECT_EQ(host.sent[0].text.ToStdWstring(), shown);
}

TEST(FileScanUnicode, MatchesAcrossBlockEnds) {
  for (qmFileEncoding e : kWideEncodings) {
    SCOPED_TRACE(int(e));
    const int64_t unit = IsUtf32(e) ? 4 : 2;
    // A marker and a needle across the end of the first 60,000-byte block; in UTF-16 the
    // marker is a surrogate pair cut by that end.
    const std::wstring marker = unit == 2 ? L"\U0001F600" : L"\u00e9";
    const size_t q = unit == 2 ? 29995 : 14994;
    const std::wstring text = L"x\ny\n" + std::wstring(q, L'q') + marker + L"needle\nafter " + marker + L"needle";
    const std::string bytes = Encode(text, e);
    const int64_t markerAt = int64_t(Encode(text.substr(0, 4 + q), e).size());
    ASSERT_LT(markerAt, 60000);
    ASSERT_GT(markerAt + 4 + 6 * unit, 60000);
    {
      RecordingHost host;
      FINDSTRUCT r = Request((marker + L"needle").c_str(), 0);
      EXPECT_EQ(ScanFile(host, bytes, e, r), 2);
      ASSERT_EQ(host.sent.size(), 4u);
      EXPECT_EQ(host.sent[1].line, 3);
      EXPECT_EQ(host.sent[1].column, int(q));
      EXPECT_EQ(host.sent[1].offset, 4 * unit);
      EXPECT_EQ(host.sent[2].line, 4);
      EXPECT_GE(host.blocks, 2);
    }
    {
      RecordingHost host;
      FINDSTRUCT r = Request(L"ne+dle", qmFindFlag(qmFindBit::FunctionGroupRecords), 1, true);
      EXPECT_EQ(ScanFile(host, bytes, e, r), 2);
      ASSERT_EQ(host.results.size(), 2u);
      EXPECT_EQ(host.results[0].startPos, markerAt + 4);
    }
    {
      // An abort before the second block: no summary, no counters.
      RecordingHost host;
      host.abortAfterBlocks = 1;
      FINDSTRUCT r = Request(L"y", 0);
      ScanFile(host, bytes, e, r);
      EXPECT_EQ(r.filesCounter, 0u);
      EXPECT_EQ(r.occurrencesCounter, 0u);
      for (const auto& s : host.sent) EXPECT_FALSE(s.text.StartsWith("S"));
    }
  }
}

TEST(FileScanUnicode, RangesStartsAndFailures) {
  const std::wstring text = L"fn a\nfn b\nfn c\nfn d";
  {
    // Memory: the range from line 2 up to the line break after "fn c"; its last line is still
    // reported, and lines count from the range's start.
    RecordingHost host;
    FINDSTRUCT r = Request(L"fn", qmFindFlag(qmFindBit::ListLines));
    EXPECT_EQ(ScanMemory(host, text, r, 5 * 2, 14 * 2), 2);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0].text, "fn b");
    EXPECT_EQ(host.sent[0].line, 0);
    EXPECT_EQ(host.sent[0].offset, 10);
    EXPECT_EQ(host.sent[1].text, "fn c");
    EXPECT_EQ(host.sent[1].offset, 20);
  }
  {
    // A file scan from a later start: a leading ^ sees the line feed before it.
    RecordingHost host;
    FINDSTRUCT r = Request(L"^fn", qmFindFlag(qmFindBit::ListLines), 1, true);
    EXPECT_EQ(ScanFile(host, Encode(text, qmENCODING_UTF32BE), qmENCODING_UTF32BE, r, 5 * 4), 3);
    ASSERT_EQ(host.sent.size(), 3u);
    EXPECT_EQ(host.sent[0].offset, 20);
    EXPECT_EQ(host.sent[0].line, 0);
    EXPECT_EQ(host.sent[2].text, "fn d");
  }
  {
    // A start inside a character moves to the next boundary ("n b" is read, not garbage).
    RecordingHost host;
    FINDSTRUCT r = Request(L"n b", qmFindFlag(qmFindBit::ListLines));
    EXPECT_EQ(ScanFile(host, Encode(text, qmENCODING_UTF16LE), qmENCODING_UTF16LE, r, 11), 1);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].text, "n b");
    EXPECT_EQ(host.sent[0].offset, 12);
  }
  {
    // An unpaired surrogate does not end the search of a UTF-16 file.
    RecordingHost host;
    FINDSTRUCT r = Request(L"fn", qmFindFlag(qmFindBit::ListLines));
    const std::wstring broken = std::wstring(L"a") + wchar_t(0xD800) + L"b\nfn x";
    EXPECT_EQ(ScanFile(host, Encode(broken, qmENCODING_UTF16BE), qmENCODING_UTF16BE, r), 1);
  }
  {
    // The working copy of in-memory text cannot be made: -1 and no output.
    class NoMemory : public qmWideScanSource {
     public:
      bool Read(std::vector<wchar_t>&, std::vector<int64_t>&, int64_t, int64_t&, int64_t&) override {
        throw std::bad_alloc();
      }
      int UnitSize() const override { return 2; }
      bool IsMemory() const override { return true; }
    } source;
    RecordingHost host;
    FINDSTRUCT r = Request(L"fn", 0);
    EXPECT_EQ(FileScanUnicode(host, source, 0, INT64_MAX, "m", r), -1);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(r.filesCounter, 0u);
  }
}

// A Perl-dialect request over wide text (with the bit find in files sets for such files):
// the same text as a UTF-8 file.
FINDSTRUCT PerlRequest(const wchar_t* find, uint64_t flags, bool wide = true) {
  FINDSTRUCT r = Request(find, flags | qmFindFlag(qmFindBit::Regex) | (wide ? qmFindFlag(qmFindBit::Unicode) : 0));
  r.regexType = 0;
  return r;
}

std::vector<scantest::Sent> ScanUtf8File(const std::wstring& text, FINDSTRUCT& r, int64_t* found = nullptr) {
  const std::string path = qmtest::MakeTempDir("u8scan") + "/f.txt";
  qmtest::WriteFile(path, wxString(text).utf8_string());
  qmFile file;
  RecordingHost host;
  if (!file.Open(wxString::FromUTF8(path).wc_str())) return {};
  file.SetEncoding(qmENCODING_UTF8);
  r.SetEncoding(qmENCODING_UTF8);
  qmFileScanSource source(file);
  const int64_t n = FileScan(host, source, 0, INT64_MAX, "f.txt", r);
  if (found) *found = n;
  return host.sent;
}

// What a wide search sent and counted, against what the same search of the text in UTF-8 did:
// the same lines (texts, numbers, kinds) and the same summaries.
void ExpectSentAsUtf8(const std::vector<scantest::Sent>& sent, const FINDSTRUCT& r,
                      const std::vector<scantest::Sent>& expected, const FINDSTRUCT& utf8) {
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(sent[k].text, expected[k].text);
    EXPECT_EQ(sent[k].line, expected[k].line);
    EXPECT_EQ(sent[k].type, expected[k].type);
  }
  EXPECT_EQ(r.occurrencesCounter, utf8.occurrencesCounter);
  EXPECT_EQ(r.filesCounter, utf8.filesCounter);
  EXPECT_EQ(r.linesCounter, utf8.linesCounter);
}

// A Perl find and its flags.
struct PerlFindCase {
  const wchar_t* find;
  uint64_t flags;
};

// Each case's find, made by `scan` in the wide form of `text`, against the same find in a UTF-8
// file of `text`: the same count, lines and summaries.
template <class Scan>
void ExpectPerlCasesAsInUtf8(const std::wstring& text, std::initializer_list<PerlFindCase> cases, Scan scan) {
  for (const auto& c : cases) {
    SCOPED_TRACE(wxString(c.find).utf8_string());
    FINDSTRUCT utf8 = PerlRequest(c.find, c.flags, false);
    int64_t found = -1;
    const std::vector<scantest::Sent> expected = ScanUtf8File(text, utf8, &found);
    RecordingHost host;
    FINDSTRUCT r = PerlRequest(c.find, c.flags);
    EXPECT_EQ(scan(host, r), found);
    ExpectSentAsUtf8(host.sent, r, expected, utf8);
  }
}

// The column a line with two matches reports, by engine and kind of listing: the plain and
// Unix scans give the line's last match, found lines and listed lines alike; the Perl finder
// lists a line at its first match and sends its found lines at column 0. The same in a UTF-8
// file, a UTF-16 file and UTF-16 text in memory.
TEST(FileScanUnicode, ColumnOfALineWithSeveralMatches) {
  const std::wstring text = L"x ab ab\nnone\n";
  enum Engine { kPlain, kUnix, kPerl };
  enum Where { utf8File, wideFile, wideMemory };
  const struct {
    Engine engine;
    bool listLines;
    int column;
  } cases[] = {
      {kPlain, false, 5}, {kPlain, true, 5}, {kUnix, false, 5}, {kUnix, true, 5}, {kPerl, false, 0}, {kPerl, true, 2},
  };
  for (Where where : {utf8File, wideFile, wideMemory}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "where " << int(where) << " engine " << int(c.engine)
                                      << (c.listLines ? " listing" : " found lines"));
      const uint64_t flags = c.listLines ? qmFindFlag(qmFindBit::ListLines) : 0;
      const bool wide = where != utf8File;
      FINDSTRUCT r = c.engine == kPerl ? PerlRequest(L"a[b]", flags, wide)
                                      : Request(c.engine == kPlain ? L"ab" : L"a[b]", flags, c.engine == kUnix ? 1 : 0, wide);
      std::vector<scantest::Sent> sent;
      if (where == utf8File) {
        sent = ScanUtf8File(text, r);
      } else {
        RecordingHost host;
        if (where == wideFile) ScanFile(host, Encode(text, qmENCODING_UTF16LE), qmENCODING_UTF16LE, r);
        else ScanMemory(host, Units(text, qmENCODING_UTF16LE), r);
        sent = host.sent;
      }
      const auto line = std::find_if(sent.begin(), sent.end(), [&](const scantest::Sent& s) {
        return s.line == (c.listLines ? 0 : 1);
      });
      ASSERT_NE(line, sent.end());
      EXPECT_EQ(line->column, c.column);
      EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const scantest::Sent& s) { return s.line >= 0; }), 1);
    }
  }
}

// Perl-dialect finds in UTF-16 and UTF-32 files, with and without a byte-order mark: the found
// lines, summaries and counters the same text gives in a UTF-8 file; listed lines with the
// positions and character columns of the wide file, as the plain search gives them.
TEST(FileScanUnicode, PerlFindsWhatTheSameUtf8TextGives) {
  const std::wstring text = L"first line\n\u00e9t\u00e9 caf\u00e9 \U0001F600 needle9\r\nno\nneedle12 and needle3\nlast";
  for (qmFileEncoding e : kWideEncodings) {
    for (bool bom : {false, true}) {
      SCOPED_TRACE(testing::Message() << "encoding " << int(e) << (bom ? " with mark" : ""));
      const std::string bytes = Encode(text, e, bom);
      ExpectPerlCasesAsInUtf8(text,
                              {
                                  {L"needle\\d+", 0},
                                  {L"caf\u00e9 .", 0},
                                  {L"^(no|last)$", 0},
                                  {L"needle\\d+", qmFindFlag(qmFindBit::ListNonMatchingLines)},
                                  {L"nothing here", 0},
                              },
                              [&](RecordingHost& host, FINDSTRUCT& r) { return ScanFile(host, bytes, e, r); });
      EXPECT_GT(ScanUtf8File(text, *std::make_unique<FINDSTRUCT>(PerlRequest(L"needle\\d+", 0, false))).size(), 2u);

      // Listed lines: the positions and columns of the plain search of the same file.
      RecordingHost perl, plain;
      FINDSTRUCT pr = PerlRequest(L"n[e]+dle", qmFindFlag(qmFindBit::ListLines));
      FINDSTRUCT lr = Request(L"needle", qmFindFlag(qmFindBit::ListLines));
      ScanFile(perl, bytes, e, pr);
      ScanFile(plain, bytes, e, lr);
      ASSERT_EQ(perl.sent.size(), 2u);
      ASSERT_EQ(plain.sent.size(), 2u);
      for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(perl.sent[k].text, plain.sent[k].text);
        EXPECT_EQ(perl.sent[k].line, plain.sent[k].line);
        EXPECT_EQ(perl.sent[k].offset, plain.sent[k].offset);
        EXPECT_EQ(perl.sent[k].type, plain.sent[k].type);
      }
      EXPECT_EQ(perl.sent[0].column, plain.sent[0].column);
    }
  }
}

// Perl-dialect finds in wide text in memory (the code units of a UTF-16 or UTF-32 document, with
// and without a byte-order mark): the found lines, summaries and counters the same text gives in
// a UTF-8 file; listed lines with the positions and columns (in code units) of the plain search
// of the same text, a range of it included.
TEST(FileScanUnicode, PerlFindsInWideTextInMemoryWhatTheSameUtf8TextGives) {
  const std::wstring text =
      L"first line\n\u00e9t\u00e9 caf\u00e9 \U0001F600 needle9\r\nno\n\U0001F600\U0001F600needle12 and needle3\nlast";
  for (qmFileEncoding e : {qmENCODING_UTF16LE, qmENCODING_UTF32LE}) {
    for (bool bom : {false, true}) {
      SCOPED_TRACE(testing::Message() << "encoding " << int(e) << (bom ? " with mark" : ""));
      const std::wstring units = Units(text, e, bom);
      ExpectPerlCasesAsInUtf8(text,
                              {
                                  {L"needle\\d+", 0},
                                  {L"caf\u00e9 .", 0},
                                  {L"\U0001F600+n", 0},
                                  {L"^(no|last)$", 0},
                                  {L"needle\\d+", qmFindFlag(qmFindBit::ListNonMatchingLines)},
                                  {L"nothing here", 0},
                              },
                              [&](RecordingHost& host, FINDSTRUCT& r) {
                                return ScanMemory(host, units, r, 0, INT64_MAX, e);
                              });
      // Listed lines: what the plain search of the same units gives, over the whole text and
      // over a range that starts on the third line.
      const int64_t unit = IsUtf32(e) ? 4 : 2;
      const int64_t third = int64_t(units.find(L"no\n")) * unit;
      // The lines' texts are those of the UTF-8 text in both searches.
      FINDSTRUCT listing = PerlRequest(L"n[e]+dle\\d", qmFindFlag(qmFindBit::ListLines), false);
      const std::vector<scantest::Sent> lines = ScanUtf8File(text, listing);
      ASSERT_EQ(lines.size(), 2u);
      for (int64_t start : {int64_t(0), third}) {
        SCOPED_TRACE(start);
        RecordingHost perl, plain;
        FINDSTRUCT pr = PerlRequest(L"n[e]+dle\\d", qmFindFlag(qmFindBit::ListLines));
        FINDSTRUCT lr = Request(L"needle", qmFindFlag(qmFindBit::ListLines));
        ScanMemory(perl, units, pr, start, INT64_MAX, e);
        ScanMemory(plain, units, lr, start, INT64_MAX, e);
        ASSERT_EQ(plain.sent.size(), start == 0 ? 2u : 1u);
        ASSERT_EQ(perl.sent.size(), plain.sent.size());
        for (size_t k = 0; k < plain.sent.size(); ++k) {
          EXPECT_EQ(perl.sent[k].text, lines[k + lines.size() - plain.sent.size()].text);
          EXPECT_EQ(plain.sent[k].text, perl.sent[k].text);
          if (start == 0) EXPECT_EQ(perl.sent[k].line, plain.sent[k].line);
          EXPECT_EQ(perl.sent[k].offset, plain.sent[k].offset);
          EXPECT_EQ(perl.sent[k].type, plain.sent[k].type);
        }
        // The column of the line's first match (the plain search gives its last): the first
        // line has one.
        if (start == 0) EXPECT_EQ(perl.sent.front().column, plain.sent.front().column);
        EXPECT_EQ(perl.sent.back().column, IsUtf32(e) ? 2 : 4) << "after the two faces";
      }
    }
  }
}

// A UTF-16 or UTF-32 file larger than the block it is converted by, with a match (and a
// surrogate pair) across that block's end: found once, on its line.
TEST(FileScanUnicode, PerlMatchAcrossTheConversionBlockEnd) {
  for (qmFileEncoding e : kWideEncodings) {
    SCOPED_TRACE(int(e));
    const int64_t unit = IsUtf32(e) ? 4 : 2;
    const std::wstring marker = unit == 2 ? L"\U0001F600" : L"\u00e9";
    const size_t q = unit == 2 ? 29995 : 14994;
    const std::wstring text = L"x\ny\n" + std::wstring(q, L'q') + marker + L"needle7\nafter " + marker + L"needle8\n" +
                              std::wstring(70000, L'z') + L" needle9";
    const std::string bytes = Encode(text, e, true);
    FINDSTRUCT utf8 = PerlRequest((marker + L"needle\\d").c_str(), 0, false);
    const std::vector<scantest::Sent> expected = ScanUtf8File(text, utf8);
    ASSERT_EQ(utf8.occurrencesCounter, 2u);
    RecordingHost host;
    FINDSTRUCT r = PerlRequest((marker + L"needle\\d").c_str(), 0);
    EXPECT_EQ(ScanFile(host, bytes, e, r), 2);
    ASSERT_EQ(host.sent.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(host.sent[k].text, expected[k].text);
    EXPECT_EQ(host.sent[1].line, 3);
    EXPECT_EQ(host.sent[2].line, 4);
    // The line beyond the longest window of the first pass, far after the block end.
    RecordingHost last;
    FINDSTRUCT n = PerlRequest(L"needle9", qmFindFlag(qmFindBit::ListLines));
    EXPECT_EQ(ScanFile(last, bytes, e, n), 1);
    ASSERT_EQ(last.sent.size(), 1u);
    EXPECT_EQ(last.sent[0].line, 4);
    EXPECT_EQ(last.sent[0].offset, int64_t(Encode(text.substr(0, text.rfind(L'\n') + 1), e, true).size()));
    EXPECT_EQ(last.sent[0].column, 70001);
  }
}

// Counts on a generated UTF-16LE file of about 60 MB equal those of grep over its UTF-8 form.
TEST(FileScanUnicode, CountsMatchGrepOnALargeUtf16File) {
  if (!qmtest::HaveProgram("grep") || !qmtest::HaveProgram("iconv")) GTEST_SKIP() << "grep or iconv missing";
  const std::string path = qmtest::CachedFile("findscan-utf16le-60mb.txt", [](const std::string& out) {
    const std::string utf8 = out + ".utf8";
    {
      std::ofstream f(utf8, std::ios::binary);
      uint64_t seed = 4242;
      const char* words[] = {"alpha", "needle", "caf\xc3\xa9", "Needle", "\xe4\xb8\xad\xe6\x96\x87",
                             "needleneedle", "\xf0\x9f\x98\x80x", "a99", "beta42", "x"};
      std::string line;
      int64_t chars = 0;
      while (chars < 30 * 1000 * 1000) {
        line.clear();
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int n = int((seed >> 33) % 12);
        for (int k = 0; k < n; ++k) {
          seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
          if (k) line += ' ';
          line += words[(seed >> 35) % 10];
        }
        line += (seed >> 40) % 7 == 0 ? "\r\n" : "\n";
        f << line;
        chars += int64_t(line.size());
      }
    }
    qmtest::Shell("iconv -f UTF-8 -t UTF-16LE '" + utf8 + "' > '" + out + "' && rm -f '" + utf8 + "'");
  });
  const struct {
    const wchar_t* find;
    int dialect;
    const char* grep;
  } cases[] = {
      {L"needle", 0, "-F needle"},
      {L"caf\u00e9", 0, "-F 'caf\xc3\xa9'"},
      {L"a[0-9]+", 1, "-E 'a[0-9]+'"},
      {L"ne+dle", 1, "-E 'ne+dle'"},
      {L"^needle", 1, "-E '^needle'"},
  };
  const std::string utf8 = "iconv -f UTF-16LE -t UTF-8 '" + path + "' | LC_ALL=C grep ";
  for (const auto& c : cases) {
    RecordingHost host;
    FINDSTRUCT r = Request(c.find, qmFindFlag(qmFindBit::ListLines), c.dialect, true);
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str()));
    file.SetEncoding(qmENCODING_UTF16LE);
    qmFileWideScanSource source(file);
    r.SetEncoding(qmENCODING_UTF16LE);
    const int64_t ours = FileScanUnicode(host, source, 0, INT64_MAX, "big", r);
    const auto found = qmtest::Shell(utf8 + "-o " + c.grep + " | wc -l");
    EXPECT_EQ(ours, std::stoll(found.out)) << c.grep;
    // List lines reports each matching line once: grep -c counts the same lines.
    const auto lines = qmtest::Shell(utf8 + "-c " + c.grep);
    EXPECT_EQ(int64_t(host.sent.size()), std::stoll(lines.out)) << c.grep;
  }
}

}  // namespace
