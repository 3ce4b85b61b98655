// The size of one read of the working file: at most 1,024,000 characters of the encoding's
// smallest size, never past the end of the file.
#include <gtest/gtest.h>

#include "DocumentFakes.h"
#include "QmTest.h"

TEST(DocumentReadSize, OneReadHoldsAtMostAMillionCharacters) {
  struct Case {
    long long start, end, length;
    qmFileEncoding encoding;
    long long bytes;
  } cases[] = {
      {0, 1LL << 40, 1LL << 40, qmENCODING_UTF32LE, 4096000},
      {0, 1LL << 40, 1LL << 40, qmENCODING_UTF32BE, 4096000},
      {0, 1LL << 40, 1LL << 40, qmENCODING_UTF16LE, 2048000},
      {0, 1LL << 40, 1LL << 40, qmENCODING_UTF8, 1024000},
      {100, 150, 1LL << 40, qmENCODING_UTF32LE, 50},
      {1000, 1LL << 40, 1200, qmENCODING_UTF32LE, 200},
      {0, 10, -1, qmENCODING_UTF8, -1},  // no working file
  };
  for (const Case& c : cases)
    EXPECT_EQ(qmDocumentCore::ReadUniAdjust(c.start, c.end, c.length, c.encoding), c.bytes)
        << c.start << " " << c.end << " " << int(c.encoding);

  // A UTF-32 working file of 6 MB (sparse: zero characters).
  const std::string dir = qmtest::MakeTempDir("readsize");
  const std::string path = dir + "/wide.txt";
  qmtest::Run({"truncate", "-s", "6000000", path});
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path, qmENCODING_UTF32LE));
  EXPECT_EQ(doc.ReadUniAdjust(0, doc.GetFileSize()), 4096000);
  EXPECT_EQ(doc.ReadUniAdjust(4096000, doc.GetFileSize()), 6000000 - 4096000);
  TestDocument none;
  EXPECT_EQ(none.ReadUniAdjust(0, 100), -1);
  qmtest::Run({"rm", "-rf", dir});
}
