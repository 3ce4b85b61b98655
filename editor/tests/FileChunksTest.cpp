// The chunk writer that builds the new file of an in-file rewrite: pieces of every size around
// its buffer's, copies from another file between them and flushes give the same file and
// positions whether a worker writes the full buffers or not, what it tells as written is in the
// file, and a failed write is never reported as written.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QmTest.h"
#include "qmFileChunks.h"

namespace {

std::string Pattern(size_t size, int seed) {
  std::string s(size, 0);
  for (size_t k = 0; k < size; ++k) s[k] = char((k * 7 + size_t(seed) * 31 + k / 1013) & 0xFF);
  return s;
}

}  // namespace

TEST(FileChunks, WriterGivesTheSameFileWithAndWithoutItsWorker) {
  const std::string dir = qmtest::MakeTempDir("chunks");
  const std::string sourcePath = dir + "/source";
  const std::string source = Pattern(3 * kFileChunkBytes + 777, 9);
  qmtest::WriteFile(sourcePath, source);
  // A step puts a piece of `put` bytes, or copies [from, from + put) of the source file, or flushes.
  enum class Step { Put, Copy, Flush };
  struct Action {
    Step step;
    size_t put;
    size_t from;
  };
  struct Case {
    const char* name;
    std::vector<Action> actions;
  };
  const size_t chunk = kFileChunkBytes;
  const Case cases[] = {
      {"nothing", {}},
      {"a short piece", {{Step::Put, 10, 0}}},
      {"exactly a buffer", {{Step::Put, chunk, 0}}},
      {"a buffer and a byte", {{Step::Put, chunk + 1, 0}}},
      {"many pieces over several buffers", {{Step::Put, 333333, 0}, {Step::Put, 700001, 0}, {Step::Put, 1, 0},
                                            {Step::Put, 2 * chunk + 5, 0}, {Step::Put, 999, 0}}},
      {"copies between pieces", {{Step::Put, chunk - 3, 0}, {Step::Copy, 2 * chunk + 10, 5},
                                 {Step::Put, chunk + 7, 0}, {Step::Copy, 1, 0}, {Step::Put, 4, 0}}},
      {"flushes between pieces", {{Step::Put, chunk / 2, 0}, {Step::Flush, 0, 0}, {Step::Put, 3 * chunk, 0},
                                  {Step::Flush, 0, 0}, {Step::Flush, 0, 0}, {Step::Put, 17, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string results[2];
    for (int behind = 0; behind < 2; ++behind) {
      SCOPED_TRACE(behind ? "with a worker" : "without a worker");
      const std::string outPath = dir + "/out" + std::to_string(behind);
      const int in = ::open(sourcePath.c_str(), O_RDONLY);
      const int out = ::open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(in, 0);
      ASSERT_GE(out, 0);
      std::string expected;
      {
        qmChunkWriter writer(out);
        ASSERT_TRUE(writer.Init(behind != 0));
        int seed = 0;
        for (const Action& a : c.actions) {
          if (a.step == Step::Put) {
            const std::string piece = Pattern(a.put, ++seed);
            ASSERT_TRUE(writer.Put(piece.data(), piece.size()));
            expected += piece;
          } else if (a.step == Step::Copy) {
            ASSERT_TRUE(writer.CopyFrom(in, (long long)a.from, (long long)a.put));
            expected += source.substr(a.from, a.put);
          } else {
            ASSERT_TRUE(writer.Flush());
            EXPECT_EQ(qmtest::ReadFile(outPath), expected) << "a flush left bytes unwritten";
          }
          EXPECT_EQ(writer.Position(), (long long)expected.size());
          // What the writer tells as written (handed to the disk ahead of the flush) is in the
          // file already, and at most the two buffers still in hand are not told.
          const long long written = writer.Written();
          EXPECT_LE(written, writer.Position());
          EXPECT_GE(written, writer.Position() - 2 * (long long)chunk) << "bytes in the file not told as written";
          if (a.step == Step::Flush) EXPECT_EQ(written, writer.Position());
          EXPECT_TRUE(qmtest::ReadFile(outPath).substr(0, size_t(written)) == expected.substr(0, size_t(written)))
              << "bytes told as written are not in the file";
        }
        ASSERT_TRUE(writer.Flush());
      }
      ::close(in);
      ::close(out);
      results[behind] = qmtest::ReadFile(outPath);
      EXPECT_TRUE(results[behind] == expected) << "the file differs from what was put";
    }
    EXPECT_TRUE(results[0] == results[1]);
  }
}

TEST(FileChunks, AFailedWriteFailsTheWriterForGood) {
  const std::string dir = qmtest::MakeTempDir("chunks");
  const std::string path = dir + "/readonly";
  qmtest::WriteFile(path, "x");
  const std::string piece = Pattern(kFileChunkBytes + 100, 3);
  for (bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "with a worker" : "without a worker");
    const int fd = ::open(path.c_str(), O_RDONLY);  // every write to it fails
    ASSERT_GE(fd, 0);
    {
      qmChunkWriter writer(fd);
      ASSERT_TRUE(writer.Init(behind));
      // Without a worker the full buffer's write fails at once; with one, by the flush at the latest.
      const bool put = writer.Put(piece.data(), piece.size());
      EXPECT_EQ(put, behind);
      EXPECT_FALSE(writer.Flush());
      EXPECT_FALSE(writer.Flush()) << "a failed writer reported success later";
      EXPECT_FALSE(writer.Put(piece.data(), piece.size()));
    }
    ::close(fd);
    EXPECT_EQ(qmtest::ReadFile(path), "x");
  }
}
