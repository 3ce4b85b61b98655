// Search directly in the file: match offsets against grep on a large generated file, matches
// across every buffer end, the first/count/N-th modes, whole words, columns, case folding, the
// output list, the UTF-16/UTF-32 scanners and backward search.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "InFileTestSupport.h"
#include "UnicodeConverter.h"
#include "qmSegmentScan.h"

using namespace infile;

namespace {

const qmFileEncoding kLatin1 = static_cast<qmFileEncoding>(10);  // ISO-8859-1

std::vector<long long> Starts(const Recorder& r) {
  std::vector<long long> s;
  for (const auto& h : r.hits) s.push_back(h.first);
  return s;
}

// Every match of the request in the file, through count mode.
std::vector<std::pair<long long, long long>> AllMatches(qmFile& f, FINDSTRUCT& fs, long long start = 0) {
  Recorder rec;
  const long long n = f.ScanDown(start, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &rec);
  EXPECT_EQ(n, (long long)rec.hits.size());
  return rec.hits;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = qmtest::MakeTempDir() + "/" + name;
  qmtest::WriteFile(path, bytes);
  return path;
}

}  // namespace

// On a 64 MiB file the offsets equal grep's, plain, ignoring case and whole words.
TEST(InFileSearch, OffsetsEqualGrepOnLargeFile) {
  const std::string path = BigText(64);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  struct Case {
    int opts;
    std::vector<std::string> grepFlags;
  } cases[] = {{kCase, {"-F"}}, {0, {"-F", "-i"}}, {kCase | kWord, {"-F", "-w"}}, {kWord, {"-F", "-w", "-i"}}};
  for (const Case& c : cases) {
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"needle", c.opts);
    const auto hits = AllMatches(f, fs);
    std::vector<long long> ours;
    for (const auto& h : hits) {
      ours.push_back(h.first);
      ASSERT_EQ(h.second - h.first, 6);
    }
    const std::vector<long long> grep = GrepOffsets(c.grepFlags, "needle", path);
    ASSERT_GT(grep.size(), 10000u);
    EXPECT_EQ(ours, grep) << "options " << c.opts;
  }
}

// The Unicode scanners on UTF-16LE and UTF-32BE copies of the text: the offsets are the 8-bit
// ones scaled by the character size (the text is ASCII), after the byte-order mark.
TEST(InFileSearch, UnicodeScannersMatchGrepOffsets) {
  const std::string dir = qmtest::MakeTempDir();
  const std::string ascii = dir + "/a.txt";
  qmtest::WriteFile(ascii, MakeText(6 << 20, 11));
  const std::vector<long long> grep = GrepOffsets({"-F", "-i"}, "needle", ascii);
  struct Case {
    const char* iconvName;
    qmFileEncoding encoding;
    int size;
  } cases[] = {{"UTF-16LE", qmENCODING_UTF16LE, 2}, {"UTF-32BE", qmENCODING_UTF32BE, 4}};
  for (const Case& c : cases) {
    const std::string wide = dir + "/w-" + c.iconvName;
    ASSERT_EQ(qmtest::Shell("printf '\\357\\273\\277' | cat - '" + ascii + "' | iconv -f UTF-8 -t " + c.iconvName +
                            " > '" + wide + "'").exitCode, 0);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, wide, c.encoding, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"NEEDLE", 0);
    const auto hits = AllMatches(f, fs);
    EXPECT_TRUE(fs.HasFlag(qmFindBit::Unicode));
    ASSERT_EQ(hits.size(), grep.size()) << c.iconvName;
    for (size_t i = 0; i < hits.size(); ++i) {
      ASSERT_EQ(hits[i].first, c.size + grep[i] * c.size) << c.iconvName << " match " << i;
      ASSERT_EQ(hits[i].second - hits[i].first, 6 * c.size);
    }
  }
}

// A match across every buffer end is found once, at its place: tiny buffers against one that
// holds the whole fixture, for plain text, folding, whole words, expressions and UTF-8.
TEST(InFileSearch, MatchesAcrossEveryBufferEnd) {
  const std::string text =
      "needle needleneedle _needle needle_ NEEDLE\nneedle\r\nxx needle\tkey=12345 key= "
      "\xC3\xA9needle \xE3\xA9\x80 caf\xC3\xA9 CAF\xC3\xA9 key=9\nneedle";
  const std::string path = WriteTemp("f.txt", text);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  struct Case {
    Kind kind;
    const wchar_t* find;
    int opts;
    size_t expected;
  } cases[] = {
      {kPlain, L"needle", kCase, 9},    {kPlain, L"needle", 0, 10},      {kPlain, L"needle", kWord, 5},
      {kRegex, L"key=[0-9]+", kCase, 2}, {kRegex, L"^needle", kCase, 3}, {kRegex, L"needle$", kCase, 1},
      {kPlain, L"caf\u00e9", 0, 2},      {kPlain, L"\u00e9", kCase, 3},
  };
  for (const Case& c : cases) {
    FINDSTRUCT fs;
    SetRequest(fs, c.kind, c.find, c.opts);
    std::vector<std::pair<long long, long long>> whole;
    {
      BlockSize b(1 << 20);
      whole = AllMatches(f, fs);
    }
    EXPECT_EQ(whole.size(), c.expected) << wxString(c.find);
    for (long long block = 1; block <= 17; ++block) {
      BlockSize b(block);
      EXPECT_EQ(AllMatches(f, fs), whole) << wxString(c.find) << " block " << block;
    }
  }
}

// The three result modes on line terminators, as the view counts lines.
TEST(InFileSearch, FirstCountAndNthModes) {
  const std::string path = WriteTemp("lines.txt", "l1\nl2\nl3\nl4\nl5\nl6");
  const std::string endsWithBreak = WriteTemp("lines2.txt", "l1\nl2\nl3\nl4\nl5\n");
  qmFile f, g;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  ASSERT_TRUE(OpenFile(g, endsWithBreak, qmENCODING_UTF8, wxFile::read));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, L"\n", kCase);
  struct Case {
    qmFile* file;
    long long start, end, maxCount;
    bool firstOnly;
    long long result;
    int length;
  } cases[] = {
      {&f, 0, -1, -1, false, 2, 1},   // first match
      {&f, 3, -1, -1, true, 5, 1},    // first from a position
      {&f, 0, -1, 5, false, 14, 1},   // the fifth terminator
      {&g, 0, -1, 5, false, 15, 0},   // ... the last byte: the file length, length 0
      {&f, 0, -1, 6, false, -1, -1},  // the file ends first
      {&f, 0, 9, -1, false, 3, -1},   // count: last characters before 9 (2, 5, 8)
      {&f, 0, 8, -1, false, 2, -1},   // ... before 8
      {&f, 0, 9, 5, false, 3, -1},    // N-th with an end reached first: the count
      {&f, 15, -1, -1, false, -1, -1},
  };
  for (const Case& c : cases) {
    fs.matchLength = -1;
    EXPECT_EQ(c.file->ScanDown(c.start, c.end, c.maxCount, nullptr, 0, -1, -1, {}, c.firstOnly, -1, false, fs,
                               nullptr, nullptr),
              c.result)
        << c.start << " " << c.end << " " << c.maxCount;
    if (c.length >= 0) {
      EXPECT_EQ(fs.matchLength, c.length) << c.start << " " << c.end << " " << c.maxCount;
    }
  }
}

// Whole words at the file's ends, column windows, folding limits and the output list.
TEST(InFileSearch, WordsColumnsFoldingAndOutput) {
  {
    const std::string path = WriteTemp("w.txt", "word word_ word");
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"word", kWord);
    EXPECT_EQ(Starts([&] {
                Recorder r;
                f.ScanDown(0, f.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, &r);
                return r;
              }()),
              (std::vector<long long>{0, 11}));
    // No test at the first character of the range.
    EXPECT_EQ(f.ScanDown(12, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, fs, nullptr, nullptr), -1);
    SetRequest(fs, kPlain, L"ord", kWord);
    EXPECT_EQ(f.ScanDown(12, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, fs, nullptr, nullptr), 12);
  }
  {
    // Columns 5 to 10 (end columns from 1): "abc" in columns 3-5 is cut, in 7-9 found; after a
    // tab (to column 8) it would reach column 11; line breaks never match.
    const std::string path = WriteTemp("c.txt", "  abc abc\n\tabc\n     abc\n");
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"abc", kCase);
    Recorder r;
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, 5, 10, {}, false, -1, false, fs, nullptr, &r), 2);
    EXPECT_EQ(Starts(r), (std::vector<long long>{6, 20}));
    SetRequest(fs, kRegex, L"c.a", kCase);
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, 0, 100, {}, false, -1, false, fs, nullptr, nullptr), 1);
    SetRequest(fs, kPlain, L"abc", kCase);
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, 5, 10, {}, false, 11, false, fs, nullptr, nullptr), 1);
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, nullptr, 0, 5, 11, {4, 2}, false, -1, false, fs, nullptr, nullptr), 2);
  }
  {
    // Latin-1 capitals fold in 8-bit text, Greek does not; the wide scanner the same.
    const std::wstring text = L"ABC \u00c9t\u00c9 \u0391\u0392\u0393 x";
    const std::string path = WriteTemp("g.txt", FromUnicode(text, kLatin1));
    const std::string path16 = WriteTemp("g16.txt", FromUnicode(text, qmENCODING_UTF16LE));
    qmFile f, g;
    ASSERT_TRUE(OpenFile(f, path, kLatin1, wxFile::read));
    ASSERT_TRUE(OpenFile(g, path16, qmENCODING_UTF16LE, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kPlain, L"abc", 0, L"", kLatin1);
    EXPECT_EQ(f.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), 0);
    EXPECT_EQ(g.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), 0);
    SetRequest(fs, kPlain, L"\u00e9t\u00e9", 0, L"", kLatin1);
    EXPECT_EQ(f.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), 4);
    EXPECT_EQ(g.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), 8);
    SetRequest(fs, kPlain, L"\u03b1\u03b2\u03b3", 0, L"", qmENCODING_UTF16LE);
    EXPECT_EQ(g.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), -1);
  }
  {
    // The output list: entries zero-terminated, a closing zero; an entry that does not fit is
    // left out and counting goes on.
    const std::string path = WriteTemp("o.txt", "ab1 ab22 ab333 ab4");
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kRegex, L"ab[0-9]+", kCase);
    wchar_t out[12];
    std::fill(out, out + 12, L'#');
    EXPECT_EQ(f.ScanDown(0, f.Length(), -1, out, 12, -1, -1, {}, false, -1, false, fs, nullptr, nullptr), 4);
    EXPECT_EQ(std::wstring(out, 9), std::wstring(L"ab1\0ab22\0", 9));
    EXPECT_EQ(out[9], L'\0');
  }
}

// A find that starts at any position gives the same first match whether the range lies in a
// pane's segment (the control's scan of its wide text) or in the file: for line-start
// expressions a lone CR starts a line in both, a CR LF pair one line, and the line start at the
// search's first position follows the character before it.
TEST(InFileSearch, LineStartsAgreeWithTheSegmentScanFromEveryPosition) {
  const std::string texts[] = {
      "ab\nab\nxab\n",   "ab\rab\rxab\r", "ab\r\nab\r\nxab", "\rab\n\rab\r\rab",
      "x\r\n\nab\r\n\rab", "ab\n\r\nab\rab",  "\r\r\n\nab",        "aab\rb\r\nb\nab\r",
  };
  const struct {
    const wchar_t* pattern;
    bool unixDialect;
  } patterns[] = {{L"^ab", true}, {L"^b", true}, {L"^[ab]+", true}, {L"%ab", false}, {L"%b", false}};
  for (const std::string& text : texts) {
    const std::string path = WriteTemp("ls.txt", text);
    qmFile f;
    ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
    const std::wstring wide(text.begin(), text.end());
    const long long n = static_cast<long long>(wide.size());
    for (const auto& p : patterns) {
      FINDSTRUCT inFile, inSegment;
      for (FINDSTRUCT* fs : {&inFile, &inSegment}) {
        fs->flags = qmFindFlag(qmFindBit::Regex) | qmFindFlag(qmFindBit::MatchCase);
        fs->regexType = p.unixDialect ? 1 : 2;
        fs->SetFindString(p.pattern);
        fs->AllocateExpressions();
        EvaluateExpression(p.pattern, true, true, fs->findExp, FINDSTRUCT::kNodeCount, p.unixDialect, '^');
        fs->findExpCount = FINDSTRUCT::kNodeCount;
      }
      for (long long from = 0; from < n; ++from) {
        const long long fileStart =
            f.ScanDown(from, n, -1, nullptr, 0, -1, -1, {}, true, -1, false, inFile, nullptr, nullptr);
        long long s = -1, e = -1;
        const bool found = qmSegmentScan::FindNext(wide.c_str(), n, from, n, &inSegment, s, e);
        const std::string where = "pattern " + wxString(p.pattern).utf8_string() + " from " + std::to_string(from) +
                                  " in " + ::testing::PrintToString(text);
        EXPECT_EQ(found ? s : -1, fileStart) << where;
        if (found && fileStart >= 0) EXPECT_EQ(e - s, inFile.matchLength) << where;
      }
    }
  }
}

// Backward search: nearest match first, reported by its lowest position, and the count and
// N-th modes towards the lower limit.
TEST(InFileSearch, BackwardSearch) {
  const std::string text = "aaa needle x needle\nneedle_needle NEEDLE";
  const std::string path = WriteTemp("b.txt", text);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  FINDSTRUCT fs;
  SetRequest(fs, kPlain, L"needle", kCase);
  const long long len = f.Length();
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, -1, true, false, fs), 27);
  EXPECT_EQ(f.ScanUp(27, -1, nullptr, 0, -1, true, false, fs), 20);
  EXPECT_EQ(f.ScanUp(25, -1, nullptr, 0, -1, true, false, fs), 13);
  EXPECT_EQ(f.ScanUp(len, 5, nullptr, 0, -1, false, false, fs), 3);  // matches at or after 5
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, 4, false, false, fs), 4);
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, 5, false, false, fs), -1);
  SetRequest(fs, kPlain, L"aa", kCase);
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, -1, true, false, fs), 1);  // compared from the end
  SetRequest(fs, kPlain, L"needle", kWord);
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, -1, true, false, fs), 34);
  SetRequest(fs, kRegex, L"n[a-z]+e", kCase);
  char out[64] = {};
  EXPECT_EQ(f.ScanUp(len, -1, out, sizeof out, 2, false, false, fs), 20);
  EXPECT_EQ(std::string(out, 14), std::string("needle\0needle\0", 14));
  // The same answers from tiny buffers.
  SetRequest(fs, kPlain, L"needle", kCase);
  BlockSize b(3);
  EXPECT_EQ(f.ScanUp(len, -1, nullptr, 0, -1, true, false, fs), 27);
  EXPECT_EQ(f.ScanUp(len, 5, nullptr, 0, -1, false, false, fs), 3);
}

namespace {

// Every match of the request's expression in `text`, found as the scanner's contract says but
// with the node-by-node matcher tried at every start: leftmost first, on after each match's
// end, a closing line end's terminator left out.
std::vector<std::pair<long long, long long>> MatcherMatches(const std::string& text, FINDSTRUCT& fs) {
  uint32_t active = 0;
  while (fs.findExp[active].type != RE_END) ++active;
  MATCHSTRUCT state;
  ResetREStruct(state, fs.findExp, active + 1, true);
  const bool fold = !fs.HasFlag(qmFindBit::MatchCase);
  const int64_t n = int64_t(text.size());
  std::vector<std::pair<long long, long long>> found;
  for (int64_t k = 0; k < n;) {
    const bool lineStart = k == 0 || text[size_t(k) - 1] == '\n' || (text[size_t(k) - 1] == '\r' && text[size_t(k)] != '\n');
    int32_t len = fs.findExp[0].type == RE_BOL && !lineStart
                      ? -1
                      : MatchAt(text.data(), n, k, state, lineStart, fold, true, true, 59999);
    if (len > 0 && fs.findExp[active - 1].type == RE_EOL &&
        (text[size_t(k + len - 1)] == '\n' || text[size_t(k + len - 1)] == '\r'))
      --len;
    if (len < 0) {
      ++k;
      continue;
    }
    found.emplace_back(k, k + len);
    k += len > 0 ? len : 1;
  }
  return found;
}

// The same going up from the end of the text: from each start downwards, the first whose
// match ends at or before the start of the match found last.
std::vector<std::pair<long long, long long>> MatcherMatchesUp(const std::string& text, FINDSTRUCT& fs) {
  uint32_t active = 0;
  while (fs.findExp[active].type != RE_END) ++active;
  MATCHSTRUCT state;
  ResetREStruct(state, fs.findExp, active + 1, true);
  const bool fold = !fs.HasFlag(qmFindBit::MatchCase);
  const int64_t n = int64_t(text.size());
  std::vector<std::pair<long long, long long>> found;
  int64_t upper = n;
  for (int64_t k = n - 1; k >= 0; --k) {
    const bool lineStart = k == 0 || text[size_t(k) - 1] == '\n' || (text[size_t(k) - 1] == '\r' && text[size_t(k)] != '\n');
    int32_t len = fs.findExp[0].type == RE_BOL && !lineStart
                      ? -1
                      : MatchAt(text.data(), n, k, state, lineStart, fold, true, true, 59999);
    if (len > 0 && fs.findExp[active - 1].type == RE_EOL &&
        (text[size_t(k + len - 1)] == '\n' || text[size_t(k + len - 1)] == '\r'))
      --len;
    if (len < 0 || k + len > upper) continue;
    found.emplace_back(k, k + len);
    upper = k;
  }
  return found;
}

// Every match the backward scan finds from the end of the file, one search after another as
// Find Previous runs them, each from the start of the match found before.
std::vector<std::pair<long long, long long>> UpMatches(qmFile& f, FINDSTRUCT& fs) {
  std::vector<std::pair<long long, long long>> found;
  long long upper = f.Length();
  for (;;) {
    const long long p = f.ScanUp(upper, -1, nullptr, 0, -1, true, false, fs);
    if (p < 0 || p >= upper) break;
    found.emplace_back(p, p + fs.matchLength);
    upper = p;
  }
  return found;
}

}  // namespace

// Expressions over long runs of the characters their repetitions take (identifiers, runs of
// one letter, of digits, of letters and underscores), matching case or not, in lines ended by
// LF, CR LF or CR alone: the scanner finds at every block size the matches the node-by-node
// matcher finds from every start, forwards and backwards, and where the dialect agrees with
// grep -E, grep's.
TEST(InFileSearch, ExpressionsOverLongRunsFindWhatTheMatcherFinds) {
  std::string text = "#ifndef _SYS_TYPES_H\n#define _SYS_TYPES_H 1\n#ifndef __GLIBC_USE_LIB_EXT2_H_x\n";
  text += "ABC_DEF_GHI_JKL_MNO_PQR_H_STU_VWX_YZ_H x AB_HX_H xAB_H A_H _H __H QWERTYH\n";
  for (int len : {1, 2, 3, 17, 199}) text += std::string(size_t(len), 'A') + "_H " + std::string(size_t(len), 'B') + " ";
  text += "\n";
  for (int k = 0; k < 90; ++k) text += "A_";
  text += "H\n" + std::string(150, 'Z') + "\n";
  for (int k = 0; k < 40; ++k) text += "12345";
  text += "x 0000_0 aaaaaaaaaaaaaaaaaaaaaaaaaaab xxxxxxxxxxxxxxxxxxyxz\r\n";
  for (int k = 0; k < 60; ++k) text += "Ab9_";
  text += "\nFOO_BAR_H\nfoo_bar_h\nFoo_Bar_H mixed_h\rCR_LINE_H\rNEXT_H x\r\nx_H";
  const std::string path = WriteTemp("runs.txt", text);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  const struct {
    const wchar_t* pattern;
    int opts;
    bool asGrep;  // leftmost, then longest: grep -E finds the same
  } cases[] = {
      {L"[A-Z][A-Z0-9_]+_H", kCase, true}, {L"[A-Z][A-Z0-9_]+_H", 0, false}, {L"[A-Z_]+_H", kCase, true},
      {L"_[A-Z]+_", kCase, true},          {L"[0-9]+x", kCase, true},        {L"A+_H", kCase, true},
      {L"[A-Z][A-Z]+[A-Z]H", kCase, false}, {L"A[A_]*_+H", kCase, false},    {L"\\w+_H$", kCase, false},
      {L"^[A-Z_]+[0-9]*_", kCase, false},  {L"[a-z]x*y[a-z]+z", kCase, false}, {L"[ab]*a+b", 0, false},
      {L"[A-Z][a-z][0-9]_+A", 0, false},   {L"Z[A-Z]*ZZ\\n", kCase, false},  {L"[A-Z][A-Z0-9_]*", kCase, false},
      {L"[a-z]+_h", 0, false},             {L"A+_H", 0, false},              {L"\\w+_H$", 0, false},
      {L"bar_h", 0, false},                {L"bar_h", kCase, false},         {L"_[A-Z]+_", 0, false},
      {L"^[A-Z_]+_h", 0, false},           {L"[A-Z]+_H", kCase, true},
  };
  for (const auto& c : cases) {
    FINDSTRUCT fs;
    SetRequest(fs, kRegex, c.pattern, c.opts);
    const auto want = MatcherMatches(text, fs);
    EXPECT_FALSE(want.empty()) << wxString(c.pattern);  // the fixture has matches of each
    const auto wantUp = MatcherMatchesUp(text, fs);
    for (long long block : {1LL << 20, 7LL, 64LL}) {
      BlockSize b(block);
      EXPECT_EQ(AllMatches(f, fs), want) << wxString(c.pattern) << " block " << block;
      EXPECT_EQ(UpMatches(f, fs), wantUp) << wxString(c.pattern) << " upwards, block " << block;
    }
    if (c.asGrep) {
      std::vector<long long> starts;
      for (const auto& m : want) starts.push_back(m.first);
      EXPECT_EQ(starts, GrepOffsets({"-E"}, wxString(c.pattern).ToStdString(), path)) << wxString(c.pattern);
    }
  }
  // Runs up to and past the longest match: the starts too far from the end of the match fail,
  // the first near enough matches; upwards the nearest start matches. A match of exactly
  // 59,999 characters is found both ways, one character more is none.
  const struct {
    const char* lead;  // before the run, in its line
    size_t run;
    const wchar_t* pattern;
    int opts;
    std::vector<std::pair<long long, long long>> down, up;
  } longCases[] = {
      {"", 60010, L"[A-Z][A-Z0-9_]+_H", kCase, {{60012 - 59999, 60012}}, {{60008, 60012}}},
      {"", 60010, L"[A-Z][A-Z0-9_]+_H", 0, {{60012 - 59999, 60012}}, {{60008, 60012}}},
      {"", 59997, L"B[A-Z]+_H", kCase, {{0, 59999}}, {{0, 59999}}},
      {"x ", 59997, L"b[a-z]+_h", 0, {{2, 60001}}, {{2, 60001}}},
      {"x ", 59997, L"B[A-Z]+_H", kCase, {{2, 60001}}, {{2, 60001}}},
      {"x ", 59998, L"B[A-Z]+_H", kCase, {}, {}},
  };
  for (const auto& c : longCases) {
    const std::string longPath = WriteTemp("long.txt", c.lead + ("B" + std::string(c.run - 1, 'Q')) + "_H\n");
    qmFile g;
    ASSERT_TRUE(OpenFile(g, longPath, qmENCODING_UTF8, wxFile::read));
    FINDSTRUCT fs;
    SetRequest(fs, kRegex, c.pattern, c.opts);
    EXPECT_EQ(AllMatches(g, fs), c.down) << wxString(c.pattern) << " after " << c.run;
    EXPECT_EQ(UpMatches(g, fs), c.up) << wxString(c.pattern) << " after " << c.run;
  }
}

// A failed attempt over a long run rules out the starts inside it: runs of tens of thousands
// of characters the repetition takes, without the end the expression asks for, cost about a
// look at each character, not one attempt from each. So do the starts of a run longer than the
// longest match before the end it asks for, which only the last 59,999 characters reach,
// forwards and backwards, the run within a block or across several.
TEST(InFileSearch, ExpressionsOverLongRunsTakeTimeByTheRunNotItsSquare) {
  std::string text;
  for (int k = 0; k < 4; ++k) text += std::string(50000, char('A' + k)) + "_X\n" + std::string(30000, '7') + "\n";
  text += std::string(200000, 'Q') + "_H\n";
  const long long runEnd = (long long)text.size() - 1;
  text += "END_H\n";
  const long long endStart = runEnd + 1, end = (long long)text.size() - 1;
  const std::string path = WriteTemp("longruns.txt", text);
  qmFile f;
  ASSERT_TRUE(OpenFile(f, path, qmENCODING_UTF8, wxFile::read));
  for (const wchar_t* pattern : {L"[A-Z][A-Z0-9_]+_H", L"[A-Z_0-9]+_H", L"[A-Z]+[0-9]*_H"}) {
    for (int opts : {int(kCase), 0}) {
      for (long long block : {1LL << 20, 50000LL}) {
        BlockSize b(block);
        FINDSTRUCT fs;
        SetRequest(fs, kRegex, pattern, opts);
        const auto t0 = std::chrono::steady_clock::now();
        const auto hits = AllMatches(f, fs);
        const auto up = UpMatches(f, fs);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::vector<std::pair<long long, long long>> want = {{runEnd - 59999, runEnd}, {endStart, end}};
        EXPECT_EQ(hits, want) << wxString(pattern) << " block " << block;
        // Upwards: the nearest start below each end; "ND_H" is a match of its own.
        const long long upEndStart = wxString(pattern) == "[A-Z]+[0-9]*_H" || wxString(pattern) == "[A-Z_0-9]+_H"
                                         ? endStart + 2
                                         : endStart + 1;
        const long long upRunStart = wxString(pattern) == "[A-Z][A-Z0-9_]+_H" ? runEnd - 4 : runEnd - 3;
        const std::vector<std::pair<long long, long long>> wantUp = {{upEndStart, end}, {upRunStart, runEnd}};
        EXPECT_EQ(up, wantUp) << wxString(pattern) << " block " << block;
        EXPECT_LT(seconds, 2.0) << wxString(pattern) << " block " << block;
      }
    }
  }
}
