// File access of a compare side: whole-file reading, size limits, windows, line counts against
// wc -l, and files changed or truncated while they are open.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "QmTest.h"
#include "TextFile.h"
#include "twCompareSession.h"
#include "twxFileErrors.h"

namespace {

// Each file gets a call to MakeTempDir of its own, and the name is appended to the folder that
// returns.
std::string Temp(const std::string& name, const std::string& bytes) {
  std::string p = qmtest::MakeTempDir("tf") + "/" + name;
  qmtest::WriteFile(p, bytes);
  return p;
}

uint64_t WcLines(const std::string& path) {
  // wc prints the count before the path, and stoull stops at the first character that is not a
  // digit, so the path needs no cutting.
  auto r = qmtest::Run({"wc", "-l", path});
  return std::stoull(r.out);
}

// ftruncate sets the size without writing data, which makes files of 100 MiB and more cheap to
// create. The function returns void because ASSERT macros demand it; a failure ends this helper,
// not the calling test.
void Sparse(const std::string& path, uint64_t size) {
  int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  close(fd);
}

}  // namespace

TEST(TextFile, EmptyFileOpensWithNothingHeld) {
  twBasicSession s;
  CTextFile f(&s, 1, Temp("empty.txt", ""), 1);
  EXPECT_EQ(f.Open(), 1);
  // The 99 shows that the size is set to 0 even though the returned pointer is null. An empty file
  // is thus a successful open without a buffer, and callers must not take null as a failed open.
  uint64_t size = 99;
  EXPECT_EQ(f.GetBuffer(&size, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(size, 0u);
  int aborted = 0;
  EXPECT_EQ(f.GetReadLinesCount(&aborted), 0u);
  unsigned char b;
  EXPECT_EQ(f.GetByte(1, &b), 0);
  EXPECT_EQ(s.m_nDateChecks.load(), 1);  // the session checks its files' dates on every open
}

TEST(TextFile, WholeFileBytesAndPositionsCountFromOne) {
  twBasicSession s;
  CTextFile f(&s, 1, Temp("abc.txt", "abc"), 1);
  ASSERT_EQ(f.Open(), 1);
  uint64_t size = 0;
  const unsigned char* p = f.GetBuffer(&size, nullptr, nullptr, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), size), "abc");
  unsigned char b = 0;
  EXPECT_EQ(f.GetByte(0, &b), 0);  // the byte before the file
  EXPECT_EQ(f.GetByte(1, &b), 1);
  EXPECT_EQ(b, 'a');
  EXPECT_EQ(f.GetByte(3, &b), 1);
  EXPECT_EQ(b, 'c');
  EXPECT_EQ(f.GetByte(4, &b), 0);
  // Closing releases the held bytes, so pointers from GetBuffer must not be used after it.
  f.Close();
  EXPECT_EQ(f.is_mapped(), 0);
}

TEST(TextFile, MissingFileAndNoSessionFail) {
  twBasicSession s;
  CTextFile missing(&s, 1, qmtest::MakeTempDir() + "/none.txt", 1);
  EXPECT_EQ(missing.Open(), 0);
  EXPECT_FALSE(missing.GetLastErrorText().empty());
  // The file exists here, so it is the missing session alone that makes the open fail.
  CTextFile noSession(nullptr, 1, Temp("x.txt", "x\n"), 1);
  EXPECT_EQ(noSession.Open(), 0);
}

TEST(TextFile, OverlongPathIsRefusedNotCut) {
  twBasicSession s;
  std::string dir = qmtest::MakeTempDir();
  // A real file whose path is longer than the limit: made through nested folders.
  std::string path = dir;
  // Each folder adds 61 characters, and the loop ends at 800 or more, above the limit of 782.
  // Single names stay at 60, so the file system itself accepts the path and the refusal comes from
  // the class.
  while (path.size() < 800) {
    path += "/" + std::string(60, 'd');
    mkdir(path.c_str(), 0700);
  }
  path += "/file.txt";
  qmtest::WriteFile(path, "hello\n");
  ASSERT_GT(path.size(), kTwxMaxPathChars);
  CTextFile f(&s, 1, path, 1);
  EXPECT_EQ(f.Open(), 0);
  EXPECT_NE(f.GetLastErrorText().Find("782"), wxNOT_FOUND);
  EXPECT_EQ(f.GetFilePath(), wxString(path));  // kept whole
  twxMapFileNew w;
  EXPECT_EQ(w.Init(path, 0), 0);
}

TEST(TextFile, SizeLimitsByCompareMode) {
  std::string dir = qmtest::MakeTempDir();
  std::string atLimit = dir + "/at.txt", over = dir + "/over.txt", bin = dir + "/bin.dat";
  // The text limit is 100 MiB = 104857600 bytes, and the limit itself is still accepted. One byte
  // more fails. The binary file is one byte above 200 MiB.
  Sparse(atLimit, 104857600);
  Sparse(over, 104857601);
  Sparse(bin, 209715201);
  twBasicSession text;
  {
    CTextFile f(&text, 1, atLimit, 1);
    EXPECT_EQ(f.Open(), 1);
  }
  {
    twxMapFile m(&text, over);
    // Map gives 88 for a file that is too large, while CTextFile::Open reports a plain 0, so the
    // reason can be told apart at the lower level.
    EXPECT_EQ(m.Map(1), 88);
    EXPECT_EQ(m.is_mapped(), 0);
    CTextFile f(&text, 1, over, 1);
    EXPECT_EQ(f.Open(), 0);  // too large reads as an ordinary failed open
  }
  twBasicSession threeWay;
  // In mode 4 the file that was just refused opens, so the 100 MiB limit depends on the session's
  // mode.
  threeWay.m_nCompareMode = 4;
  {
    CTextFile f(&threeWay, 1, over, 1);
    EXPECT_EQ(f.Open(), 1);
  }
  twBasicSession binary;
  binary.m_nCompareMode = 5;
  twxMapFile m(&binary, bin);
  EXPECT_EQ(m.Map(1), 88);
}

TEST(TextFile, LineCountsMatchWc) {
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t expected;
  };
  // A carriage return alone ends no line, so "a\rb\r" is one unfinished line. The "block_edge" row
  // puts its newline at offset 65536, the first byte after a full 64 KiB, where a count made block
  // by block could lose it.
  const std::vector<Case> cases = {
      {"a_lf_b", "a\nb", 2},        {"a_lf", "a\n", 1},
      {"cr_only", "a\rb\r", 1},     {"crlf", "a\r\nb\r\n", 2},
      {"blank_lines", "\n\n\n", 3}, {"no_eol", "abc", 1},
      {"nul", std::string("a\0b\nc", 5), 2},
      {"block_edge", std::string(65536, 'x') + "\n", 1},
      {"two_blocks_lf_last", std::string(65536, 'x') + "\n" + std::string(9, 'y') + "\n", 2},
  };
  twBasicSession s;
  for (const Case& c : cases) {
    std::string p = Temp(c.name, c.bytes);
    CTextFile f(&s, 1, p, 1);
    int aborted = 0;
    uint64_t n = f.GetReadLinesCount(&aborted);
    EXPECT_EQ(n, c.expected) << c.name;
    uint64_t wc = WcLines(p);
    // wc counts newline characters, so a last line without one has to be added: for "a\nb" it
    // reports 1, and 1 + 1 = 2.
    uint64_t extra = !c.bytes.empty() && c.bytes.back() != '\n' ? 1 : 0;
    EXPECT_EQ(n, wc + extra) << c.name;
    EXPECT_EQ(aborted, 0);
  }
}

TEST(TextFile, LineCountsOfFilesAroundAndBeyondTheLimit) {
  // 100,000 lines (the limit) and a file of about 30 MB, beyond the byte limit.
  std::string limit = qmtest::CachedFile("tf-100000-lines-v1.txt", [](const std::string& p) {
    qmtest::Shell("seq 1 100000 > '" + p + "'");
  });
  std::string big = qmtest::CachedFile("tf-30mb-v1.txt", [](const std::string& p) {
    qmtest::Shell("seq -f 'line %g of a file beyond the compare limit' 1 650000 > '" + p +
                  "' && printf 'tail without end' >> '" + p + "'");
  });
  twBasicSession s;
  CTextFile a(&s, 1, limit, 1);
  int aborted = 0;
  EXPECT_EQ(a.GetReadLinesCount(&aborted), 100000u);
  CTextFile b(&s, 2, big, 1);
  // 26214400 is 25 MiB. Counting must work on such a file, since the count does not depend on
  // whether the file can be compared.
  EXPECT_GT(b.GetFileSize(), 26214400u);
  // The tail was written without a newline, so wc misses it and 1 is added.
  EXPECT_EQ(b.GetReadLinesCount(&aborted), WcLines(big) + 1);
}

TEST(TextFile, StopWhileCountingSetsAbortAndCountsAgainLater) {
  twBasicSession s;
  std::string p = Temp("stop.txt", "a\nb\nc\n");
  CTextFile f(&s, 1, p, 1);
  s.m_bStop = true;
  int aborted = 0;
  // A stopped count returns 0 rather than a partial number, and nothing is kept from it: the next
  // call counts from the start and finds all 3 lines.
  EXPECT_EQ(f.GetReadLinesCount(&aborted), 0u);
  EXPECT_EQ(aborted, 1);
  s.m_bStop = false;
  aborted = 0;
  EXPECT_EQ(f.GetReadLinesCount(&aborted), 3u);
}

TEST(TextFile, TruncatedByAnotherProcessWhileOpen) {
  twBasicSession s;
  std::string body;
  // The text comes to 448,890 bytes, so the positions 200000 and 300000 used below lie well inside
  // it before the file is cut.
  for (int i = 0; i < 20000; ++i) body += "line " + std::to_string(i) + " of the file\n";
  std::string p = Temp("trunc.txt", body);
  CTextFile f(&s, 1, p, 1);
  ASSERT_EQ(f.Open(), 1);
  // Taken before the cut, so that the later true is known to come from the change.
  EXPECT_FALSE(f.HasChanged());
  ASSERT_EQ(qmtest::Run({"truncate", "-s", "100", p}).exitCode, 0);
  // The bytes read stay readable to the end, and the change is seen.
  uint64_t size = 0;
  const unsigned char* data = f.GetBuffer(&size, nullptr, nullptr, 0);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, body.size());
  EXPECT_EQ(data[size - 1], '\n');
  EXPECT_TRUE(f.HasChanged());

  // Windowed access past the new end fails instead of faulting.
  qmtest::WriteFile(p, body);
  // The file has its full length again when this window object opens it, and its cut comes after
  // the first successful read.
  twxMapFileNew w;
  ASSERT_EQ(w.Init(p, 0), 1);
  unsigned char b = 0;
  ASSERT_EQ(w.ReadByte(&b, 10), 1);
  ASSERT_EQ(qmtest::Run({"truncate", "-s", "1000", p}).exitCode, 0);
  // Position 200000 is inside the old size but past the new end at 1000. Reading a mapped page
  // beyond the end of a file raises SIGBUS on POSIX systems, so the end has to be checked against
  // the file as it is now.
  EXPECT_EQ(w.ReadByte(&b, 200000), 0);
  EXPECT_EQ(w._ReadByte(&b, 300000), 0);
  uint64_t pos = 200000;
  EXPECT_EQ(w.GetBuffer(nullptr, &pos, nullptr, 0, 0, 0), nullptr);
  EXPECT_TRUE(w.HasChanged());
}

TEST(TextFile, FileRewrittenWhileOpenIsReportedChanged) {
  twBasicSession s;
  std::string p = Temp("rewrite.txt", "one\ntwo\n");
  CTextFile f(&s, 1, p, 1);
  ASSERT_EQ(f.Open(), 1);
  // Old and new text are both 8 bytes long, so the size cannot give the change away. The short
  // sleep lets the modification time differ.
  ASSERT_EQ(qmtest::Shell("sleep 0.01; printf 'one\\nTWO\\n' > '" + p + "'").exitCode, 0);
  EXPECT_TRUE(f.HasChanged());
  std::remove(p.c_str());
  // A file that has been removed counts as changed too.
  EXPECT_TRUE(f.HasChanged());
}

TEST(TextFile, WindowOffsets) {
  std::string body(300000, 'z');
  // The letters repeat every 26 bytes and 65536 leaves a remainder of 16 by 26, so a window that
  // is off by one block shows a different letter.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  std::string p = Temp("win.txt", body);
  twxMapFileNew w;
  ASSERT_EQ(w.Init(p, 1), 1);
  EXPECT_EQ(w.GetSize(), body.size());
  struct Case {
    uint64_t pos;
    bool centred;
    uint64_t offset;
  };
  // Windows start at multiples of 65536. The centred offsets fit going back 32768 first: 98304 -
  // 32768 = 65536, and 299999 - 32768 = 267231, rounded down to 262144. Without centring the
  // position itself is rounded down, so 131071 gives 65536.
  for (const Case& c : {Case{65535, true, 0}, Case{98304, true, 65536}, Case{131071, false, 65536},
                        Case{299999, true, 262144}}) {
    const unsigned char* p2 = c.centred ? w.get_adjusted_ptr(c.pos) : w.get_adjusted_ptr_NO_CENTER(c.pos);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(w.GetWindowOffset(), c.offset) << c.pos;
    // The pointer is shifted so that it is indexed with the position in the file, not in the
    // window. It may be used just for positions the present window covers.
    EXPECT_EQ(p2[c.pos], body[c.pos]);
  }
  std::vector<unsigned char> block(100000);
  // Positions 150000 to 249999 cross the 64 KiB boundary at 196608, so the block has to be put
  // together from more than one stretch.
  ASSERT_EQ(w.ReadBlock(block.data(), 150000, block.size()), 1);
  EXPECT_EQ(std::string(block.begin(), block.end()), body.substr(150000, 100000));
  ASSERT_EQ(w._ReadBlock(block.data(), 1, block.size()), 1);
  EXPECT_EQ(std::string(block.begin(), block.end()), body.substr(1, 100000));
  // Blocks: the copy holds the first 64 KiB of the block that holds the position.
  uint64_t pos = 70000, len = 0, size = 0;
  // The position goes in as a place in the file and comes back as a place in the returned block:
  // 70000 becomes 70000 - 65536 = 4464.
  const unsigned char* blk = w.GetBuffer(&size, &pos, &len, 0, 0, 0);
  ASSERT_NE(blk, nullptr);
  EXPECT_EQ(pos, 70000u - 65536u);
  EXPECT_EQ(len, 65536u);
  EXPECT_EQ(blk[pos], body[70000]);
  pos = 200000;
  // 200000 lies in block 3, which starts at 196608. Shifting one lower starts the copy at block 2,
  // 131072, and its length covers both blocks.
  blk = w.GetBuffer(&size, &pos, &len, 0, 1, 1);  // odd block, shifted one lower
  ASSERT_NE(blk, nullptr);
  EXPECT_EQ(len, 131072u);
  EXPECT_EQ(blk[0], body[131072]);
}

TEST(TextFile, LineInfoFileRoundTrip) {
  twBasicSession s;
  CTextFile f(&s, 1, Temp("li.txt", "x\n"), 0);
  // The order is fixed: a name must be created before the file can be reset, and the test resets
  // it before the first write.
  EXPECT_EQ(f.ResetLineInfoFile(), 0);  // no name yet
  ASSERT_EQ(f.CreateLineInfoFileName(), 1);
  ASSERT_EQ(f.ResetLineInfoFile(), 1);
  line_info in;
  for (int i = 0; i < 7; ++i) in.value[i] = 1000 + i;
  // Writing entry 3 first leaves a gap below it. Entry 2 then reads as zeros and succeeds, while
  // entry 4 is past the end and fails.
  ASSERT_EQ(f.WriteToLineInfoFile(3, &in), 1);
  line_info out;
  ASSERT_EQ(f.ReadFromLineInfoFile(3, &out), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out.value[i], in.value[i]);
  ASSERT_EQ(f.ReadFromLineInfoFile(2, &out), 1);  // filled with zeros
  EXPECT_EQ(out.value[0], 0u);
  EXPECT_EQ(f.ReadFromLineInfoFile(4, &out), 0);
  EXPECT_EQ(f.DeleteLineInfoFile(), 1);
}

TEST(TextFile, ErrorTextsAreKeyedByErrno) {
  EXPECT_EQ(twxFileErrorText(EAGAIN, " "),
            "The file has been locked, or too much memory has been locked.");
  EXPECT_TRUE(twxFileErrorText(ENAMETOOLONG, " ").StartsWith("The length of the pathname"));
  // The gaps inside these messages are part of the text: twxMapFile gives 42 blanks here, and
  // twxMapFileNew gives tabs for EACCES below.
  wxString overflow = twxMapFile(nullptr, "").GetErrorMessage(EOVERFLOW);
  EXPECT_NE(overflow.Find("to the file," + wxString(' ', 42) + "or the file serial"), wxNOT_FOUND);
  wxString access = twxMapFileNew().GetErrorMessage(EACCES);
  EXPECT_NE(access.Find("reading. \t\t\t\t\t\t  Or MAP_SHARED  was"), wxNOT_FOUND);
  // An errno without an entry gives an empty text, so callers must be ready for a message with
  // nothing in it.
  EXPECT_TRUE(twxFileErrorText(EXDEV, " ").empty());
  EXPECT_EQ(wxString(kTwxFileErrorTitle), "TwinlensX File Error!");
}
