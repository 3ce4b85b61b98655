// The memory estimate that decides whether two files are compared in the normal mode.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "TextFile.h"
#include "twCompareSession.h"
#include "twSizeLimits.h"

namespace {
// The name is the only key given to the cache, so callers put the line count into it. Every line
// written by seq ends with a newline.
std::string Lines(const std::string& name, int n) {
  return qmtest::CachedFile(name, [n](const std::string& p) {
    qmtest::Shell("seq 1 " + std::to_string(n) + " > '" + p + "'");
  });
}
}  // namespace

TEST(SizeLimits, BucketCounts) {
  // In these rows the count is at least a third of the input: 1529 / 3 is 509 and hits the prime
  // exactly, while 2000 / 3 = 666 has to go up to 1021.
  EXPECT_EQ(twBucketCount(1529), 509u);
  EXPECT_EQ(twBucketCount(2000), 1021u);
  EXPECT_EQ(twBucketCount(200000), 131071u);
  EXPECT_EQ(primes[22], 2147483647);
  // A zero ends the prime table behind its largest entry.
  EXPECT_EQ(primes[23], 0);
}

TEST(SizeLimits, WorkedExampleBudgets) {
  std::string f100k = Lines("sl-100000-v1.txt", 100000);
  struct Case {
    uint64_t available;
    int result;
    int notEnough;
  };
  // The same file stands on both sides, 200,000 lines in all. With 50,000,000 bytes the normal
  // mode fits, with 40,000,000 it does not, and with 15,000,000 the shortage is reported as well.
  for (const Case& c : {Case{50000000, 0, 0}, Case{40000000, 1, 0}, Case{15000000, 1, 1}}) {
    twBasicSession s;
    CTextFile a(&s, 1, f100k, 1), b(&s, 2, f100k, 1);
    // Starting at -1 shows that both outputs are written even when the normal mode is chosen.
    int notEnough = -1, aborted = -1;
    EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &a, &b, nullptr, notEnough, aborted, &s, 0,
                           c.available),
              c.result)
        << c.available;
    EXPECT_EQ(notEnough, c.notEnough) << c.available;
    EXPECT_EQ(aborted, 0);
  }
}

TEST(SizeLimits, BigFilesNeedTheLargeMode) {
  std::string over = Lines("sl-100001-v1.txt", 100001);
  std::string at = Lines("sl-100000-v1.txt", 100000);
  std::string small = Lines("sl-1000-v1.txt", 1000);
  twBasicSession s;
  int notEnough = -1, aborted = 0;
  CTextFile big(&s, 1, over, 1), atLimit(&s, 1, at, 1), other(&s, 2, small, 1);
  // The budget of 2 to the power 40 bytes rules out memory as the reason: one side with 100,001
  // lines is enough for the large mode, and exactly 100,000 is still normal.
  EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &big, &other, nullptr, notEnough, aborted, &s, 0,
                         uint64_t(1) << 40),
            1);
  EXPECT_EQ(notEnough, 0);
  EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &atLimit, &other, nullptr, notEnough, aborted, &s, 0,
                         uint64_t(1) << 40),
            0);
  // Held lines of a previous result add 64 bytes each to the budget.
  CTextFile a(&s, 1, small, 1), b(&s, 2, small, 1);
  const uint64_t tight = 180000;  // just below what two files of 1,000 lines need
  EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &a, &b, nullptr, notEnough, aborted, &s, 0, tight), 1);
  // 100,000 held lines add 6,400,000 bytes to the 180,000, which turns the same pair back to the
  // normal mode.
  EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &a, &b, nullptr, notEnough, aborted, &s, 100000, tight),
            0);
}

TEST(SizeLimits, StopWhileCountingReturnsAborted) {
  std::string small = Lines("sl-1000-v1.txt", 1000);
  twBasicSession s;
  s.m_bStop = true;
  CTextFile a(&s, 1, small, 1), b(&s, 2, small, 1);
  int notEnough = 7, aborted = 0;
  // A stopped count returns 0, the same value as the normal mode, so a caller has to look at the
  // aborted output before using the result. notEnough keeps its 7.
  EXPECT_EQ(UseLargeMode(0, 1, 1, 0, 0, &a, &b, nullptr, notEnough, aborted, &s, 0, 1 << 30), 0);
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(notEnough, 7);
  EXPECT_GT(GetAvailablePhysicalMemory(), 16777216u);
}
