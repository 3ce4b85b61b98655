// The SVG loader loaded ahead: a picture of one pixel is read on the loader's thread, after which
// the picture library's SVG module is in the process for the toolkit's first SVG icon.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SvgLoaderAhead.h"

namespace {

bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(SvgLoaderAhead, ReadsAPictureAndLeavesTheSvgModuleLoaded) {
  platform::SvgLoaderAhead ahead;
  EXPECT_TRUE(ahead.Wait());
  EXPECT_TRUE(ahead.Wait()) << "asked again, the same answer";
  EXPECT_TRUE(Mapped("libpixbufloader-svg.so"));
}

TEST(SvgLoaderAhead, EndsWithoutBeingWaitedFor) {
  { platform::SvgLoaderAhead ahead; }
  SUCCEED();
}
