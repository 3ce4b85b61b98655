// The line index against wc -l and grep -b on files of millions of lines in every line-end and
// Unicode form, past 4 GiB, and on a worker thread with progress and cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstring>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "QmTest.h"
#include "qmDocumentCore.h"
#include "qmFile.h"
#include "qmLineIndex.h"

namespace {
constexpr long long kLines = 2200000;  // past the 2,097,152 entries the index keeps

std::string SeqFile() {
  return qmtest::CachedFile("lines-seq-lf-v1", [](const std::string& out) {
    // lines of varied length, so that offsets are not a simple function of the number
    auto r = qmtest::Shell("seq 1 " + std::to_string(kLines) +
                           " | awk '{ printf \"%s%s\\n\", $0, substr(\"abcdefghij\", 1, $0 % 11) }' > '" + out + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  });
}

std::string Derived(const std::string& name, const std::string& command) {
  const std::string src = SeqFile();
  return qmtest::CachedFile(name, [&](const std::string& out) {
    auto r = qmtest::Shell(command + " < '" + src + "' > '" + out + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  });
}

// Line start offsets as grep -b -n '' prints them.
std::vector<long long> GrepOffsets(const std::string& path) {
  auto r = qmtest::Run({"grep", "-b", "-n", "-a", "", path});
  std::vector<long long> starts;
  starts.reserve(kLines + 1);
  const char* p = r.out.c_str();
  while (*p) {
    const char* colon = std::strchr(p, ':');
    starts.push_back(std::strtoll(colon + 1, nullptr, 10));
    p = std::strchr(colon, '\n');
    if (!p) break;
    ++p;
  }
  return starts;
}

long long WcLines(const std::string& path) {
  auto r = qmtest::Run({"wc", "-l", path});
  return std::strtoll(r.out.c_str(), nullptr, 10);
}

struct Indexed {
  qmFile file;
  qmLineIndex index;
  Indexed(const std::string& path, qmFileEncoding enc, int eol, int bom = 0) {
    EXPECT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
    file.SetEncoding(enc);
    index.Attach(&file, eol, bom);
  }
};

// Lines to check: the first ones, the last ones, and a spread between.
std::vector<long long> SampleLines(long long lines) {
  std::vector<long long> s;
  for (long long l = 0; l < 30 && l < lines; ++l) s.push_back(l);
  for (long long l = 30; l < lines; l += 9973) s.push_back(l);
  for (long long l = std::max(0LL, lines - 30); l < lines; ++l) s.push_back(l);
  return s;
}
}  // namespace

TEST(LineIndex, AgreesWithWcAndGrepOnMillionsOfLines) {
  struct Form {
    const char* name;
    std::string path;
    int eol;
  } forms[] = {
      {"LF", SeqFile(), 1},
      {"CR LF", Derived("lines-seq-crlf-v1", "sed 's/$/\\r/'"), 0},
  };
  for (const Form& f : forms) {
    const std::vector<long long> starts = GrepOffsets(f.path);
    ASSERT_EQ(static_cast<long long>(starts.size()), kLines);
    Indexed ix(f.path, qmENCODING_UTF8, f.eol);
    ASSERT_TRUE(ix.index.ParseContent(0)) << f.name;
    const ContentParserOutput* info = ix.index.GetLineInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->lineCount, WcLines(f.path)) << f.name;
    EXPECT_EQ(info->step, 10) << "more lines than entries keeps every tenth";
    for (long long line : SampleLines(kLines)) {
      ASSERT_EQ(ix.index.GetOffsetOfLine(line, false), starts[line]) << f.name << " line " << line;
      ASSERT_EQ(ix.index.GetLineFromOffset(starts[line]), line) << f.name << " line " << line;
      ASSERT_EQ(ix.index.GetLineFromOffset(starts[line] + 1), line) << f.name << " line " << line;
      long long est = ix.index.GetOffsetOfLine(line, true);
      EXPECT_GE(est, line ? starts[line - 1] - 200 : 0);
      EXPECT_LE(est, line + 1 < kLines ? starts[line + 1] + 200 : info->parsedEnd);
    }
    EXPECT_EQ(ix.index.GetOffsetOfLine(kLines, false), info->parsedEnd);
    EXPECT_EQ(ix.index.NumberOfLines(starts[5], starts[105]), 100);
    EXPECT_EQ(ix.index.OffsetOfLine(starts[7], 3), starts[10]);
    EXPECT_EQ(ix.index.OffsetOfLine(starts[kLines - 1], 2), -1);
  }
}

TEST(LineIndex, OtherFormsOfTheSameTextAgreeWithTheUtf8Form) {
  const std::string lf = SeqFile();
  const std::vector<long long> starts = GrepOffsets(lf);
  struct Form {
    const char* name;
    std::string path;
    qmFileEncoding enc;
    int eol;
    int unit;
  } forms[] = {
      {"CR", Derived("lines-seq-cr-v1", "tr '\\n' '\\r'"), qmENCODING_UTF8, 2, 1},
      {"UTF-16LE", Derived("lines-seq-u16le-v1", "iconv -f UTF-8 -t UTF-16LE"), qmENCODING_UTF16LE, 1, 2},
      {"UTF-16BE", Derived("lines-seq-u16be-v1", "iconv -f UTF-8 -t UTF-16BE"), qmENCODING_UTF16BE, 1, 2},
      {"UTF-32LE", Derived("lines-seq-u32le-v1", "iconv -f UTF-8 -t UTF-32LE"), qmENCODING_UTF32LE, 1, 4},
      {"UTF-32BE", Derived("lines-seq-u32be-v1", "iconv -f UTF-8 -t UTF-32BE"), qmENCODING_UTF32BE, 1, 4},
  };
  for (const Form& f : forms) {
    Indexed ix(f.path, f.enc, f.eol);
    ASSERT_TRUE(ix.index.ParseContent(0)) << f.name;
    EXPECT_EQ(ix.index.GetLineInfo()->lineCount, kLines) << f.name;
    for (long long line : SampleLines(kLines)) {
      ASSERT_EQ(ix.index.GetOffsetOfLine(line, false), starts[line] * f.unit) << f.name << " line " << line;
      ASSERT_EQ(ix.index.GetLineFromOffset(starts[line] * f.unit), line) << f.name;
    }
  }
}

TEST(LineIndex, TerminatorsAreWholeCodeUnits) {
  // Characters whose bytes hold 0A but are no line end, in both byte orders; an unterminated
  // last line counts in every encoding.
  struct Case {
    const char* name;
    std::string bytes;
    qmFileEncoding enc;
    int bom;
    std::vector<long long> starts;
  } cases[] = {
      {"UTF-16BE U+4E0A", std::string("\x4E\x0A\0\n\x4E\x0A", 6), qmENCODING_UTF16BE, 0, {0, 4}},
      {"UTF-16LE U+0A4E", std::string("\x4E\x0A\n\0\x4E\x0A", 6), qmENCODING_UTF16LE, 0, {0, 4}},
      {"UTF-16LE U+010A", std::string("\x0A\x01\n\0\x0A\x01", 6), qmENCODING_UTF16LE, 0, {0, 4}},
      {"UTF-16LE BOM", std::string("\xFF\xFE" "a\0\n\0b\0", 8), qmENCODING_UTF16LE, 2, {2, 6}},
      {"UTF-32LE U+10A0A", std::string("\x0A\x0A\x01\0\n\0\0\0\x0A\x0A\x01\0", 12), qmENCODING_UTF32LE, 0, {0, 8}},
      {"UTF-32BE U+10A0A", std::string("\0\x01\x0A\x0A\0\0\0\n\0\x01\x0A\x0A", 12), qmENCODING_UTF32BE, 0, {0, 8}},
      {"UTF-8 no end", "ab\ncd", qmENCODING_UTF8, 0, {0, 3}},
      {"UTF-8 BOM", "\xEF\xBB\xBFx\ny\n", qmENCODING_UTF8, 3, {3, 5, 7}},
      {"no terminator", "abc", qmENCODING_UTF8, 0, {0}},
  };
  for (const Case& c : cases) {
    std::string path = qmtest::MakeTempDir("units") + "/f";
    qmtest::WriteFile(path, c.bytes);
    Indexed ix(path, c.enc, 1, c.bom);
    ASSERT_TRUE(ix.index.ParseContent(c.bom)) << c.name;
    ASSERT_NE(ix.index.GetLineInfo(), nullptr) << c.name;
    EXPECT_EQ(ix.index.GetLineInfo()->lineCount, static_cast<long long>(c.starts.size()) - 1) << c.name;
    for (size_t line = 0; line < c.starts.size(); ++line) {
      EXPECT_EQ(ix.index.GetOffsetOfLine(static_cast<long long>(line), false), c.starts[line]) << c.name << " line " << line;
      EXPECT_EQ(ix.index.GetLineFromOffset(c.starts[line]), static_cast<long long>(line)) << c.name;
    }
  }
}

// Small UTF-8 files at the edges of the chunked count and of the reading blocks agree with wc -l
// (CRs counted as wc counts LFs, for the CR form) and with grep -b's line starts: an empty file,
// no final line end, CR LF, lone CRs, a CR LF and an LF split by a block edge, and lines of every
// density, so that the count stops at every place in a chunk.
TEST(LineIndex, SmallFilesAtTheEdgesAgreeWithWcAndGrep) {
  const std::string block(static_cast<size_t>(qmLineIndex::kMaxBlock) - 1, 'x');
  std::string dense;
  unsigned seed = 7;
  for (int k = 0; k < (3 << 20); ++k) {
    seed = seed * 1103515245u + 12345u;
    const unsigned r = (seed >> 16) % 100;
    dense += r < 20 ? '\n' : r < 25 ? '\r' : static_cast<char>('a' + r % 26);
  }
  struct Case {
    const char* name;
    std::string bytes;
    int eol;  // 1 LF, 0 CR LF, 2 CR
  } cases[] = {
      {"empty", "", 1},
      {"empty CR", "", 2},
      {"no final end", "a\nbb\nccc", 1},
      {"CR LF", "a\r\nb\r\n\r\nlast", 0},
      {"lone CRs", "a\rb\rc\n\r", 2},
      {"lone CRs read for LFs", "a\rb\rc\n\r", 1},
      {"CR LF split by a block edge", block + "\r\n" + "y\r\n" + std::string(200, 'z') + "\r\n", 0},
      {"LF at a block edge", block + "\n" + std::string(1 << 20, 'z') + "\n", 1},
      {"dense LF", dense, 1},
      {"dense CR", dense, 2},
  };
  for (const Case& c : cases) {
    const std::string path = qmtest::MakeTempDir("edges") + "/f";
    qmtest::WriteFile(path, c.bytes);
    Indexed ix(path, qmENCODING_UTF8, c.eol);
    ASSERT_TRUE(ix.index.ParseContent(0)) << c.name;
    ASSERT_NE(ix.index.GetLineInfo(), nullptr) << c.name;
    const long long lines = ix.index.GetLineInfo()->lineCount;
    if (c.eol == 2) {
      auto r = qmtest::Shell("tr '\\r\\n' '\\n\\r' < '" + path + "' | wc -l");
      EXPECT_EQ(lines, std::strtoll(r.out.c_str(), nullptr, 10)) << c.name;
      continue;
    }
    EXPECT_EQ(lines, WcLines(path)) << c.name;
    const std::vector<long long> starts = GrepOffsets(path);
    for (size_t line = 0; line < starts.size(); ++line)
      ASSERT_EQ(ix.index.GetOffsetOfLine(static_cast<long long>(line), false), starts[line]) << c.name << " line " << line;
  }
}

// The room a parse reserves for its table: never more than the lines a small file could hold,
// the whole table for a file large enough to fill it, so that a large file's table never moves.
TEST(LineIndex, TableRoomFollowsTheFileSize) {
  constexpr size_t kMax = qmLineIndex::kMaxEntries;
  const struct Case {
    const char* name;
    size_t kept;
    long long bytes;
    int unit;
    long long step;
    size_t least, most;
  } cases[] = {
      {"empty file", 0, 0, 1, 1, 1, 2},
      {"one short line", 0, 10, 1, 1, 2, 12},
      {"a 4 KB file", 0, 4096, 1, 1, 500, 4098},
      {"a 4 KB file in UTF-16", 0, 4096, 2, 1, 250, 2050},
      {"a 1 MB file", 0, 1 << 20, 1, 1, 100000, 300000},
      {"a file that fills the table", 0, 64LL << 20, 1, 1, kMax, kMax},
      {"a UTF-32 file that fills the table", 0, 64LL << 20, 4, 1, kMax, kMax},
      {"a gigabyte file", 0, 1LL << 30, 1, 1, kMax, kMax},
      {"a gigabyte file at every tenth line", 0, 1LL << 30, 1, 10, kMax, kMax},
      {"entries kept before a short tail", 5000, 100, 1, 1, 5002, 5102},
      {"entries kept before a tail at every hundredth line", 300, 100000, 1, 100, 302, 1302},
      {"a full table kept", kMax, 1 << 20, 1, 1, kMax, kMax},
  };
  for (const Case& c : cases) {
    const size_t room = qmLineIndex::EntriesToReserve(c.kept, c.bytes, c.unit, c.step, kMax);
    EXPECT_GE(room, c.least) << c.name;
    EXPECT_LE(room, c.most) << c.name;
  }
  EXPECT_EQ(qmLineIndex::EntriesToReserve(0, 1LL << 30, 1, 1, 50), 50u) << "a lower limit holds";
}

// A file large enough that the table is faulted in ahead of the scan, with more lines than the
// table holds: every entry the index keeps is the start of its line, through the thinning to
// every tenth entry while the worker runs ahead.
TEST(LineIndex, LargeFileKeepsEveryEntryWhileItsTableIsFaultedInAhead) {
  constexpr long long kLargeLines = 5300000;  // of 10 to 16 bytes: past 64 MB
  auto length = [](long long line) { return 10 + line % 7; };
  const std::string path = qmtest::CachedFile("lines-large-v2", [&](const std::string& out) {
    std::string text;
    text.reserve(size_t(kLargeLines) * 16);
    for (long long line = 0; line < kLargeLines; ++line) {
      text.append(size_t(length(line) - 1), char('a' + line % 26));
      text += '\n';
    }
    qmtest::WriteFile(out, text);
  });
  Indexed ix(path, qmENCODING_UTF8, 1);
  ASSERT_GE(ix.file.Length(), 64LL << 20);
  ASSERT_TRUE(ix.index.ParseContent(0));
  const ContentParserOutput* info = ix.index.GetLineInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->lineCount, kLargeLines);
  EXPECT_EQ(info->step, 10);
  // An entry for every tenth line, the empty one at the end of the file among them.
  ASSERT_EQ(static_cast<long long>(info->offsets.size()), kLargeLines / 10 + 1);
  long long start = 0;
  for (long long line = 0; line <= kLargeLines; ++line) {
    if (line % 10 == 0) ASSERT_EQ(info->offsets[size_t(line / 10)], start) << "line " << line;
    start += length(line);
  }
  EXPECT_EQ(info->parsedEnd, info->offsets.back());
}

// The index of a file as the line-index rule builds it, one byte at a time: an entry for the
// start of every step-th line; a full table keeps every tenth entry and the step grows tenfold,
// unless the line that would need the room begins at the end of the file.
ContentParserOutput PlainIndexOf(const std::string& text, char term, size_t maxEntries) {
  ContentParserOutput out;
  out.offsets.push_back(0);
  long long line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != term) continue;
    ++line;
    if (line % out.step) continue;
    const long long start = static_cast<long long>(i) + 1;
    if (out.offsets.size() == maxEntries) {
      if (start >= static_cast<long long>(text.size())) continue;
      size_t kept = 0;
      for (size_t k = 0; k < out.offsets.size(); k += 10) out.offsets[kept++] = out.offsets[k];
      out.offsets.resize(kept);
      out.step *= 10;
      if (line % out.step) continue;
    }
    out.offsets.push_back(start);
  }
  out.lineCount = line;
  out.parsedEnd = static_cast<long long>(text.size());
  return out;
}

// Files of lines shorter than the room reserved expects: the table grows while it fills and
// still holds the start of every line, through thinning when it fills.
TEST(LineIndex, TablesThatOutgrowTheirRoomHoldEveryLine) {
  const struct Case {
    const char* name;
    std::string text;
    size_t maxEntries;
  } cases[] = {
      {"empty lines", std::string(5000, '\n'), qmLineIndex::kMaxEntries},
      {"one-byte lines", [] {
         std::string t;
         for (int k = 0; k < 300000; ++k) t += k % 3 ? "a\n" : "\n";
         return t;
       }(), qmLineIndex::kMaxEntries},
      {"empty lines past a small table", std::string(70000, '\n') + "end", 5000},
  };
  for (const Case& c : cases) {
    const std::string path = qmtest::MakeTempDir("outgrow") + "/f";
    qmtest::WriteFile(path, c.text);
    ContentParserOutput got;
    ASSERT_TRUE(qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, 1, 0, got, {}, c.maxEntries)) << c.name;
    const ContentParserOutput want = PlainIndexOf(c.text, '\n', c.maxEntries);
    EXPECT_EQ(got.lineCount, want.lineCount) << c.name;
    EXPECT_EQ(got.step, want.step) << c.name;
    EXPECT_EQ(got.offsets, want.offsets) << c.name;
    EXPECT_LE(got.offsets.capacity(), 2 * got.offsets.size() + 2) << c.name << ": no room left over";
    qmtest::Run({"rm", "-rf", path.substr(0, path.rfind('/'))});
  }
}

// A scan long enough to have its blocks read ahead by workers gives every entry a plain walk
// gives: blocks whose terminators are listed by the worker (lines of 1 to 120 bytes), blocks
// with more terminators than a list holds (a stretch of empty lines), tables thinned once or
// several times inside a block, CR as the terminator, and a last line without one. Counting and
// finding over the whole file agree, finding stops the workers part-way, and a cancel part-way
// keeps the index it had.
TEST(LineIndex, LongScansReadAheadGiveWhatAPlainWalkGives) {
  std::string text;
  text.reserve(size_t(72) << 20);
  uint32_t seed = 7;
  while (text.size() < (size_t(70) << 20)) {
    if (text.size() >= (size_t(30) << 20) && text.size() < (size_t(33) << 20)) {
      text.append(size_t(3) << 20, '\n');  // three blocks of empty lines
      continue;
    }
    seed = seed * 1103515245u + 12345u;
    text.append(1 + (seed >> 16) % 120, char('a' + (seed >> 8) % 26));
    text += '\n';
  }
  text += "last line";
  const std::string dir = qmtest::MakeTempDir("readahead");
  struct Case {
    const char* name;
    int eol;
    char term;
    size_t maxEntries;
  } cases[] = {
      {"LF, the full table", 1, '\n', qmLineIndex::kMaxEntries},
      {"LF, a table of 1000 entries", 1, '\n', 1000},
      {"CR, a table of 12345 entries", 2, '\r', 12345},
  };
  for (const Case& c : cases) {
    std::string bytes = text;
    if (c.term != '\n') std::replace(bytes.begin(), bytes.end(), '\n', c.term);
    const std::string path = dir + "/lines-" + std::to_string(c.eol) + ".txt";
    qmtest::WriteFile(path, bytes);
    const ContentParserOutput want = PlainIndexOf(bytes, c.term, c.maxEntries);
    ContentParserOutput got;
    ASSERT_TRUE(qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, c.eol, 0, got, {}, c.maxEntries))
        << c.name;
    EXPECT_EQ(got.lineCount, want.lineCount) << c.name;
    EXPECT_EQ(got.step, want.step) << c.name;
    EXPECT_EQ(got.parsedEnd, want.parsedEnd) << c.name;
    ASSERT_EQ(got.offsets.size(), want.offsets.size()) << c.name;
    for (size_t k = 0; k < want.offsets.size(); ++k)
      ASSERT_EQ(got.offsets[k], want.offsets[k]) << c.name << " entry " << k;

    Indexed ix(path, qmENCODING_UTF8, c.eol);
    const long long length = static_cast<long long>(bytes.size());
    EXPECT_EQ(ix.index.NumberOfLines(0, length), want.lineCount) << c.name;
    EXPECT_EQ(ix.index.NumberOfLines(5, length - 5), want.lineCount) << c.name;
    const size_t lastEnd = bytes.rfind(c.term);
    EXPECT_EQ(ix.index.OffsetOfLine(0, want.lineCount), static_cast<long long>(lastEnd) + 1) << c.name;
    EXPECT_EQ(ix.index.OffsetOfLine(0, want.lineCount + 1), -1) << c.name;
    const size_t tenth = bytes.find(c.term, size_t(10) << 20);
    const long long before = std::count(bytes.begin(), bytes.begin() + static_cast<long>(tenth), c.term);
    EXPECT_EQ(ix.index.OffsetOfLine(0, before + 1), static_cast<long long>(tenth) + 1) << c.name;

    ASSERT_TRUE(ix.index.SetLineInfo(got));
    int calls = 0;
    ix.index.SetProgress([&](long long, long long) { return ++calls < 10; });
    EXPECT_FALSE(ix.index.ParseContent(0)) << c.name;
    EXPECT_EQ(calls, 10) << c.name;
    ASSERT_NE(ix.index.GetLineInfo(), nullptr) << c.name;
    EXPECT_EQ(ix.index.GetLineInfo()->offsets, want.offsets) << c.name;
    std::remove(path.c_str());
  }
}

TEST(LineIndex, PositionsPastFourGiB) {
  const std::string path = qmtest::MakeTempDir("sparse") + "/big";
  const long long G = 1LL << 30;
  const long long marks[] = {1000, 4 * G + 100, 5 * G - 10};
  std::string script = "truncate -s 5G '" + path + "'";
  for (long long m : marks)
    script += " && printf 'X\\n' | dd of='" + path + "' bs=1 seek=" + std::to_string(m) + " conv=notrunc status=none";
  auto r = qmtest::Shell(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Indexed ix(path, qmENCODING_UTF8, 1);
  ASSERT_TRUE(ix.index.ParseContent(0));
  EXPECT_EQ(ix.index.GetLineInfo()->lineCount, 3);
  EXPECT_EQ(ix.index.GetLineInfo()->parsedEnd, 5 * G);
  EXPECT_EQ(ix.index.GetOffsetOfLine(1, false), marks[0] + 2);
  EXPECT_EQ(ix.index.GetOffsetOfLine(2, false), marks[1] + 2);
  EXPECT_EQ(ix.index.GetOffsetOfLine(3, false), marks[2] + 2);
  EXPECT_EQ(ix.index.GetLineFromOffset(4 * G + 101), 1);
  EXPECT_EQ(ix.index.GetLineFromOffset(4 * G + 102), 2);
  EXPECT_EQ(ix.index.GetLineFromOffset(5 * G - 1), 3);
  EXPECT_EQ(ix.index.NumberOfLines(3 * G, 5 * G), 2);
  // an edit shifts the entries after it
  EXPECT_TRUE(ix.index.AdjustParsedLines(2 * G, 7));
  EXPECT_EQ(ix.index.GetOffsetOfLine(2, false), marks[1] + 9);
  EXPECT_EQ(ix.index.GetOffsetOfLine(1, false), marks[0] + 2);
}

// An edit that the line index follows by a shift: the line that starts at the edit keeps its
// start, later ones move, and the ones inside removed bytes go, so the entries stay in order.
TEST(LineIndex, ShiftsByAnEditKeepTheEntriesInOrder) {
  struct Case {
    const char* what;
    long long pos, delta;
    std::vector<long long> after;
  };
  const Case cases[] = {
      {"insertion at a line start", 3, 2, {0, 3, 8, 11, 14}},
      {"insertion inside a line", 4, 1, {0, 3, 7, 10, 13}},
      {"removal of two terminators", 2, -4, {0, 5, 8}},
      {"removal up to a line start", 3, -3, {0, 3, 6, 9}},
      {"removal of the whole text", 0, -12, {0}},
  };
  const std::string path = qmtest::MakeTempDir("shift") + "/f.txt";
  qmtest::WriteFile(path, "ab\ncd\nef\ngh\n");
  for (const Case& c : cases) {
    Indexed ix(path, qmENCODING_UTF8, 1);
    ASSERT_TRUE(ix.index.ParseContent(0));
    ASSERT_EQ(ix.index.GetLineInfo()->offsets, (std::vector<long long>{0, 3, 6, 9, 12})) << c.what;
    EXPECT_TRUE(ix.index.AdjustParsedLines(c.pos, c.delta)) << c.what;
    EXPECT_EQ(ix.index.GetLineInfo()->offsets, c.after) << c.what;
  }
}

// After an edit the index covers the file as long as it now is, read from the file object's
// own length: every way of writing the working file keeps that length right, the byte-order
// mark written over the file's start included, also where it makes the file longer. A read
// right after the write reaches the file's new end, and neither it nor the index's update asks
// the file system for the length again: only a raw write leaves the next look to ask.
TEST(LineIndex, AfterEveryKindOfWriteTheIndexCoversTheFileAsLongAsItIs) {
  struct Case {
    const char* what;
    std::string before;
    std::function<bool(qmFile&)> write;
    long long pos, oldEnd, newEnd;  // the edit the index is told of: [pos, oldEnd) became [pos, newEnd)
    long long length;               // the file's length afterwards
    bool keepsLength;               // the write leaves the object knowing it
  };
  auto bytes = [](const char* s) { return std::vector<char>(s, s + std::strlen(s)); };
  const Case cases[] = {
      {"a mark longer than the file", "a\n", [](qmFile& f) { return qmDocumentCore::WriteBOM(f, qmENCODING_UTF32LE); },
       0, 2, 4, 4, false},
      {"a mark over the first bytes", "ab\ncd\n", [](qmFile& f) { return qmDocumentCore::WriteBOM(f, qmENCODING_UTF8); },
       0, 3, 3, 6, false},
      {"bytes replaced by more", "ab\ncd\n",
       [&](qmFile& f) { return f.WriteBufToFile(bytes("xyz\n"), 4, 1, 2, nullptr); }, 1, 2, 5, 9, true},
      {"bytes replaced by fewer", "ab\ncd\nef\n",
       [&](qmFile& f) { return f.WriteBufToFile(bytes("q"), 1, 1, 5, nullptr); }, 1, 5, 2, 6, true},
      {"bytes replaced up to past the end", "ab\ncd\n",
       [&](qmFile& f) { return f.WriteBufToFile(bytes("wxyz"), 4, 4, 10, nullptr); }, 4, 6, 8, 8, true},
      {"text written in the file's encoding", "ab\ncd\n",
       [](qmFile& f) {
         long long end = 3;
         return f.WriteFromUnicode(std::vector<wchar_t>{L'\u00e9', L'\n'}, 3, end);
       },
       3, 3, 6, 9, true},
      {"a write at the end", "ab\n",
       [](qmFile& f) { return f.Seek(3) == 3 && f.Write("cd\n", 3) == 3; }, 3, 3, 6, 6, false},
      {"the file cut short", "ab\ncd\n", [](qmFile& f) { return f.SetLength(3); }, 3, 6, 3, 3, true},
      {"a range made to fit", "ab\ncd\n", [](qmFile& f) { return f.MakeFit(0, 0, 5, false, nullptr); }, 0, 0, 5, 11,
       true},
  };
  const std::string path = qmtest::MakeTempDir("written") + "/f.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::WriteFile(path, c.before);
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write));
    file.SetEncoding(qmENCODING_UTF8);
    qmLineIndex index, patched;
    index.Attach(&file, 1, 0);
    patched.Attach(&file, 1, 0);
    ASSERT_TRUE(index.ParseContent(0));
    ASSERT_TRUE(patched.ParseContent(0));
    ASSERT_EQ(file.Length(), (long long)c.before.size());
    ASSERT_TRUE(c.write(file));
    EXPECT_EQ((long long)qmtest::ReadFile(path).size(), c.length);
    const uint64_t beforeLook = file.LengthQuestions();
    EXPECT_EQ(file.Length(), c.length);
    EXPECT_EQ(file.LengthQuestions() - beforeLook, c.keepsLength ? 0u : 1u);
    const uint64_t asked = file.LengthQuestions();
    std::vector<wchar_t> text;
    long long start = 0, end = 0;
    ASSERT_TRUE(file.ReadToUnicode(text, c.length + 16, start, end));
    EXPECT_EQ(end, c.length);
    EXPECT_TRUE(index.AdjustParsedLines(c.pos, c.newEnd - c.oldEnd));
    EXPECT_EQ(index.ParsedEnd(), c.length);
    EXPECT_TRUE(patched.ReplacedBytes(c.pos, c.oldEnd, c.newEnd, (long long)c.before.size()));
    EXPECT_EQ(patched.ParsedEnd(), c.length);
    EXPECT_EQ(file.LengthQuestions(), asked);
  }
}

// Edits one after another, as typing and a macro make them: at each step the lines and their
// starts read from the index are those of the entries moved by every edit at once, the entries
// it gives out at the end are those too, and typing writes only the entries between the places
// it types at, not every entry after them at each character.
TEST(LineIndex, EditsOneAfterAnotherReadAsIfEachMovedEveryEntryAfterIt) {
  const std::string path = qmtest::MakeTempDir("edits") + "/f.txt";
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "ab\n";
  qmtest::WriteFile(path, text);
  struct Edit {
    long long pos, delta;
  };
  const auto typing = [](long long from, long long lines, long long perLine) {
    std::vector<Edit> edits;  // Home, three characters, Down: the lines grow one after another
    for (long long l = 0; l < lines; ++l)
      for (long long k = 0; k < perLine; ++k) edits.push_back({from + l * (3 + perLine) + k, 1});
    return edits;
  };
  // Rubbing out the terminator of each line from `from` on, `lines` of them: each joins the next
  // line to it, one line a step down the file (or, `up`, from the last of them back up).
  const auto joining = [](long long from, long long lines, bool up) {
    std::vector<Edit> edits;
    for (long long l = 0; l < lines; ++l)
      edits.push_back(up ? Edit{3 * (from + lines - 1 - l) + 2, -1} : Edit{3 * from + 2 + 2 * l, -1});
    return edits;
  };
  const struct {
    const char* what;
    std::vector<Edit> edits;
    size_t maxMoved;  // entries written to move them, at most
  } cases[] = {
      {"joining lines down the file", joining(100, 400, false), 10},
      {"joining lines up the file", joining(1000, 400, true), 820},
      {"removals across line ends with insertions between",
       {{50, -7}, {52, 3}, {400, -6}, {30, -1}, {900, 2}, {901, -9}, {0, -4}, {5990, -3}}, 4500},
      {"typing down the lines", typing(300, 400, 3), 500},
      {"typing at one place", std::vector<Edit>(500, Edit{4500, 1}), 0},
      {"typing up the lines", {{5000, 2}, {4000, 1}, {3001, 3}, {3000, 1}, {10, 4}}, 2000},
      {"insertions with removals between", {{30, 5}, {31, 2}, {600, -4}, {601, 1}, {2, -1}, {5999, 1}, {0, 3}}, 20000},
      {"insertions at the end", {{6000, 1}, {5999, 2}, {6002, 1}}, 10},
      {"typing and rubbing out inside lines", {{4500, 1}, {4501, 1}, {4502, -1}, {4501, -1}, {4700, 2}, {4701, -1}}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Indexed ix(path, qmENCODING_UTF8, 1);
    ASSERT_TRUE(ix.index.ParseContent(0));
    std::vector<long long> model = ix.index.GetLineInfo()->offsets;
    const size_t movedBefore = ix.index.MovedEntries();
    size_t step = 0;
    for (const Edit& e : c.edits) {
      // What the shift of each edit at once gives (the rule of the shift test above).
      std::vector<long long> next;
      for (long long v : model)
        if (v <= e.pos)
          next.push_back(v);
        else if (v + e.delta > e.pos)
          next.push_back(v + e.delta);
      model = next;
      ASSERT_TRUE(ix.index.AdjustParsedLines(e.pos, e.delta));
      if (++step % 37 == 0 || step == c.edits.size()) {
        for (long long line : {0LL, 1LL, 150LL, 999LL, 1998LL, static_cast<long long>(model.size()) - 1}) {
          if (line >= static_cast<long long>(model.size())) continue;
          ASSERT_EQ(ix.index.GetOffsetOfLine(line, false), model[size_t(line)]) << "step " << step << " line " << line;
          // (The file itself is not edited: offsets past its length count as its end.)
          if (model[size_t(line)] >= static_cast<long long>(text.size())) continue;
          ASSERT_EQ(ix.index.GetLineFromOffset(model[size_t(line)]), line) << "step " << step;
          if (model[size_t(line)] > 0) ASSERT_EQ(ix.index.GetLineFromOffset(model[size_t(line)] - 1), line - 1);
        }
      }
    }
    EXPECT_LE(ix.index.MovedEntries() - movedBefore, c.maxMoved);
    EXPECT_EQ(ix.index.GetLineInfo()->offsets, model);
    EXPECT_EQ(ix.index.LineCount(), 2000);
  }
}

// Removals that join lines, made to the file and followed by the index one after another: the
// entries it then gives out are those a fresh count of the edited file finds.
TEST(LineIndex, JoinsFollowedOneAfterAnotherEqualAFreshCount) {
  std::string original;
  for (int i = 0; i < 600; ++i) original += std::string(size_t(i % 7), 'x') + "\n";
  // Where line k's terminator now is, after the `joined` lines before it lost theirs.
  std::vector<long long> ends;
  for (size_t p = original.find('\n'); p != std::string::npos; p = original.find('\n', p + 1))
    ends.push_back(static_cast<long long>(p));
  struct Cut {
    long long pos, length;
  };
  const auto joinEach = [&](long long from, long long count, bool up) {
    std::vector<Cut> cuts;
    for (long long k = 0; k < count; ++k) {
      const long long line = up ? from + count - 1 - k : from + k;
      cuts.push_back({ends[size_t(line)] - (up ? 0 : k), 1});
    }
    return cuts;
  };
  const struct {
    const char* what;
    std::vector<Cut> cuts;
  } cases[] = {
      {"each line joined to the next, down", joinEach(10, 300, false)},
      {"each line joined to the next, up", joinEach(200, 300, true)},
      {"blocks of whole lines cut", {{ends[40] + 1, ends[90] - ends[40]}, {ends[5] + 1, ends[20] - ends[5]}, {0, ends[3] + 1}}},
      {"from inside a line into a later one", {{ends[100] - 2, 9}, {ends[300] - 1, 40}, {ends[7] - 1, 3}}},
      {"to the end of the file", {{ends[550] - 3, static_cast<long long>(original.size()) - ends[550] + 3}}},
      {"everything", {{0, static_cast<long long>(original.size())}}},
  };
  const std::string path = qmtest::MakeTempDir("joins") + "/f.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::WriteFile(path, original);
    Indexed ix(path, qmENCODING_UTF8, 1);
    ASSERT_TRUE(ix.index.ParseContent(0));
    std::string text = original;
    for (const Cut& cut : c.cuts) {
      ASSERT_LE(cut.pos + cut.length, static_cast<long long>(text.size()));
      text.erase(size_t(cut.pos), size_t(cut.length));
      ASSERT_TRUE(ix.index.AdjustParsedLines(cut.pos, -cut.length));
    }
    qmtest::WriteFile(path, text);
    ContentParserOutput fresh;
    ASSERT_TRUE(qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, 1, 0, fresh));
    EXPECT_EQ(ix.index.GetLineInfo()->offsets, fresh.offsets);
  }
}

// Bytes written over a range of the file: the index keeps its entries before the range, moves
// the later ones and reads the lines of the new bytes, and then equals a full parse of the file.
// Lines end in LF and CR LF mixed; edits cut a CR LF pair, reach the end of the file and the
// byte-order mark, and UTF-16 text holds 0A bytes that are no line end.
TEST(LineIndex, KeptAcrossAWriteEqualsAFullParse) {
  const std::string mixed = "ab\r\ncd\nef\r\n\ngh\r\nij";  // 18 bytes, no final line end
  const std::string u16(std::string("a\0\n\0\x0A\x01\r\0\n\0b\0", 12));
  struct Case {
    const char* what;
    std::string bytes;
    qmFileEncoding enc;
    int bom;
    long long start, end;
    std::string with;
  };
  const Case cases[] = {
      {"lines inserted at a line start", mixed, qmENCODING_UTF8, 0, 4, 4, "x\ny\r\n"},
      {"a line end inserted inside a line", mixed, qmENCODING_UTF8, 0, 5, 5, "\n"},
      {"whole lines removed", mixed, qmENCODING_UTF8, 0, 4, 11, ""},
      {"a CR LF removed, joining two lines", mixed, qmENCODING_UTF8, 0, 2, 4, ""},
      {"only the LF of a CR LF removed", mixed, qmENCODING_UTF8, 0, 3, 4, ""},
      {"the CR of a CR LF replaced by a line", mixed, qmENCODING_UTF8, 0, 2, 3, "Z\nY"},
      {"a range ending just before a line start", mixed, qmENCODING_UTF8, 0, 8, 10, "\n\n\n"},
      {"a range ending on a line start", mixed, qmENCODING_UTF8, 0, 8, 11, "q"},
      {"the last line replaced", mixed, qmENCODING_UTF8, 0, 16, 18, "z\r\n"},
      {"a line end appended", mixed, qmENCODING_UTF8, 0, 18, 18, "\n"},
      {"text after the final line end", "a\n", qmENCODING_UTF8, 0, 2, 2, "b"},
      {"the final line end removed", "a\nb\n", qmENCODING_UTF8, 0, 3, 4, ""},
      {"the whole text replaced", mixed, qmENCODING_UTF8, 0, 0, 18, "1\n2\n"},
      {"the whole text removed", mixed, qmENCODING_UTF8, 0, 0, 18, ""},
      {"into an empty file", "", qmENCODING_UTF8, 0, 0, 0, "\n\nx"},
      {"after the byte-order mark", "\xEF\xBB\xBFx\ny\n", qmENCODING_UTF8, 3, 3, 3, "\n"},
      {"UTF-16LE lines inserted", u16, qmENCODING_UTF16LE, 0, 4, 4, std::string("\n\0c\0\n\0", 6)},
      {"UTF-16LE 0A bytes that end no line", u16, qmENCODING_UTF16LE, 0, 2, 6, std::string("\x0A\x02\x0A\x03", 4)},
      {"UTF-16LE a line end removed", u16, qmENCODING_UTF16LE, 0, 8, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = qmtest::MakeTempDir("kept") + "/f";
    qmtest::WriteFile(path, c.bytes);
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write));
    file.SetEncoding(c.enc);
    qmLineIndex index;
    index.Attach(&file, 0, c.bom);
    ASSERT_TRUE(index.ParseContent(c.bom));
    const long long oldLength = static_cast<long long>(c.bytes.size());
    const std::vector<char> with(c.with.begin(), c.with.end());
    bool touched = false;
    ASSERT_TRUE(file.WriteBufToFile(with, static_cast<long long>(with.size()), c.start, c.end, &touched));
    file.InvalidateLength();
    const long long newEnd = c.start + static_cast<long long>(with.size());
    ASSERT_TRUE(index.ReplacedBytes(c.start, c.end, newEnd, oldLength));
    ContentParserOutput fresh;
    ASSERT_TRUE(qmLineIndex::Build(wxString::FromUTF8(path), c.enc, 0, c.bom, fresh));
    const ContentParserOutput* kept = index.GetLineInfo();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->offsets, fresh.offsets);
    EXPECT_EQ(kept->lineCount, fresh.lineCount);
    EXPECT_EQ(kept->parsedEnd, fresh.parsedEnd);
    EXPECT_EQ(kept->step, fresh.step);
  }
  // An index that did not cover the file as it was is not patched: it is built again.
  const std::string path = qmtest::MakeTempDir("kept") + "/f";
  qmtest::WriteFile(path, mixed);
  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write));
  qmLineIndex index;
  index.Attach(&file, 0, 0);
  ASSERT_TRUE(index.ParseContent(0));
  EXPECT_FALSE(index.ReplacedBytes(4, 4, 4, static_cast<long long>(mixed.size()) + 1));
  EXPECT_EQ(index.GetLineInfo(), nullptr);
  EXPECT_EQ(index.GetLineFromOffset(static_cast<long long>(mixed.size())), 5);
}

TEST(LineIndex, BuildsOnAWorkerWithProgressAndCancel) {
  const std::string path = SeqFile();
  ContentParserOutput out;
  std::atomic<int> calls{0};
  long long lastDone = -1;
  bool ok = false;
  std::thread worker([&] {
    ok = qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, 1, 0, out,
                            [&](long long done, long long total) {
                              lastDone = done;
                              ++calls;
                              return done <= total;
                            });
  });
  worker.join();
  ASSERT_TRUE(ok);
  EXPECT_GT(calls.load(), 3);
  EXPECT_EQ(out.lineCount, kLines);
  EXPECT_EQ(lastDone, out.parsedEnd);
  // the document takes the worker's result
  qmFile f;
  ASSERT_TRUE(f.Open(wxString::FromUTF8(path).wc_str(), wxFile::read));
  qmLineIndex index;
  index.Attach(&f, 1, 0);
  EXPECT_TRUE(index.SetLineInfo(out));
  EXPECT_EQ(index.GetOffsetOfLine(1, false), 3);  // "1" + "b" + LF
  // cancelled: fails and keeps what the index had
  ContentParserOutput none;
  std::thread canceller([&] {
    ok = qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, 1, 0, none,
                            [](long long, long long) { return false; });
  });
  canceller.join();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(none.IsOK());
  index.SetProgress([](long long, long long) { return false; });
  EXPECT_FALSE(index.ParseContent(0));
  EXPECT_NE(index.GetLineInfo(), nullptr);
}

TEST(LineIndex, LineTerminatorHelpers) {
  qmLineIndex ix;
  struct Case {
    int type;
    std::wstring text;
    bool isEol, endsWith;
  } cases[] = {
      {0, L"\r\n", true, true},  {3, L"\r\n", true, true},   {1, L"\r\n", false, true},
      {2, L"\r\n", false, false}, {1, L"\n", true, true},     {2, L"\r", true, true},
      {3, L"\r", true, true},    {0, L"\n", false, false},    {4, L"\n", false, false},
      {0, L"ab\r\n", false, true}, {3, L"ab\n", false, true}, {1, L"", false, false},
  };
  for (const Case& c : cases) {
    ix.SetEOLType(c.type);
    EXPECT_EQ(ix.IsEOLChar(c.text.data(), c.text.size()), c.isEol) << c.type;
    EXPECT_EQ(ix.EndsWithEOL(c.text.data(), c.text.size()), c.endsWith) << c.type;
    std::string narrow(c.text.begin(), c.text.end());
    EXPECT_EQ(ix.IsEOLChar(narrow.data(), narrow.size()), c.isEol) << c.type;
  }
  EXPECT_FALSE(ix.IsEOLChar(static_cast<const char*>(nullptr), 1));
  ix.SetEOLType(0);
  EXPECT_EQ(ix.CountReturns(L"a\r\nb\r\nc", 7), 2);
  EXPECT_EQ(ix.CountReturns("a\r\nb\r\nc", 7), 2);
  EXPECT_EQ(ix.CountReturns("a\r\nb", 0), 0);
  std::vector<wchar_t> m = {L'x'};
  ix.GetEOLMarker(m);
  EXPECT_EQ(std::wstring(m.begin(), m.end()), std::wstring(L"\r\n\0x", 4));
  m = {L'x'};
  ix.GetEOLMarkerLean(m);
  EXPECT_EQ(std::wstring(m.begin(), m.end()), std::wstring(L"\n\0x", 3));
  // Longer than the pieces a count takes at once, with terminators at every place of the
  // blocks of eight characters.
  std::wstring lines((size_t(1) << 24) + 21, L'a');
  long long ends = 0;
  for (size_t i = 3; i < lines.size(); i += 1013, ++ends) lines[i] = L'\n';
  lines.back() = L'\n';
  EXPECT_EQ(ix.CountReturns(lines.data(), (long long)lines.size()), ends + 1);
  EXPECT_EQ(ix.CountReturns(lines.data() + 1, (long long)lines.size() - 9), ends);
  // Byte texts at every start and length around the 16-byte steps of the count, against a plain
  // count, for both terminator characters.
  std::string bytes(300, 'b');
  for (size_t i = 0; i < bytes.size(); i += 1 + i % 7) bytes[i] = i % 3 ? '\n' : '\r';
  for (int type : {0, 2}) {
    ix.SetEOLType(type);
    const char t = type == 2 ? '\r' : '\n';
    for (size_t from = 0; from < 18; ++from)
      for (size_t n = 0; n + from <= bytes.size(); n += n < 70 ? 1 : 37)
        ASSERT_EQ(ix.CountReturns(bytes.data() + from, (long long)n),
                  std::count(bytes.begin() + from, bytes.begin() + from + n, t))
            << "type " << type << " from " << from << " length " << n;
  }
  ix.SetEOLType(0);
  ix.SetEOLType(2);
  EXPECT_EQ(ix.CountReturns(L"a\rb\r", 4), 2);
  EXPECT_EQ(ix.CountReturns(lines.data(), (long long)lines.size()), 0);
  m.clear();
  ix.GetEOLMarker(m);
  EXPECT_EQ(std::wstring(m.begin(), m.end()), std::wstring(L"\r\0", 2));
}
