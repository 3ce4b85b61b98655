// The re-entrance guard.
#include <gtest/gtest.h>

#include "BooleanLock.h"

TEST(BooleanLock, SetsTheFlagForItsScopeOnly) {
  bool closing = false;
  {
    BooleanLock lock(closing);
    EXPECT_TRUE(closing);
  }
  EXPECT_FALSE(closing);
  // A guard over a flag that is already set still clears it at the end.
  closing = true;
  { BooleanLock lock(closing); }
  EXPECT_FALSE(closing);
}
