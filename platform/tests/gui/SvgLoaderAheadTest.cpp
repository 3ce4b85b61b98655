// The SVG loader loaded ahead: a picture of one pixel is read on the loader's thread, after which
// the picture library's SVG module is in the process for the toolkit's first SVG icon.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "SvgLoaderAhead.h"

namespace {

bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// True when the picture library has an SVG loader installed.
bool SvgLoaderInstalled() {
  bool found = false;
  GSList* formats = gdk_pixbuf_get_formats();
  for (GSList* f = formats; f; f = f->next) {
    gchar* name = gdk_pixbuf_format_get_name(static_cast<GdkPixbufFormat*>(f->data));
    found = found || (name && std::string(name) == "svg");
    g_free(name);
  }
  g_slist_free(formats);
  return found;
}

}  // namespace

TEST(SvgLoaderAhead, ReadsAPictureAndLeavesTheSvgModuleLoaded) {
  if (!SvgLoaderInstalled()) GTEST_SKIP() << "no SVG loader installed";
  platform::SvgLoaderAhead ahead;
  EXPECT_TRUE(ahead.Wait());
  EXPECT_TRUE(ahead.Wait()) << "asked again, the same answer";
  EXPECT_TRUE(Mapped("libpixbufloader-svg.so"));
}

TEST(SvgLoaderAhead, EndsWithoutBeingWaitedFor) {
  { platform::SvgLoaderAhead ahead; }
  SUCCEED();
}
