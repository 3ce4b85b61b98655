// The font configuration read ahead: its numbers come out as written while another thread sets
// the C library's locale back and forth between a decimal point and a comma, as the start's
// interface language does while the reading runs.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "FontsAhead.h"

namespace {

// A locale whose numbers take a decimal comma, or none when the system has none installed.
const char* CommaLocale() {
  for (const char* name : {"de_DE.utf8", "de_DE.UTF-8", "fr_FR.utf8", "fr_FR.UTF-8", "ru_RU.utf8", "nl_NL.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      std::setlocale(LC_NUMERIC, "C");
      return name;
    }
  }
  return nullptr;
}

constexpr int kValues = 4000;

// A configuration without fonts that appends 1.5 to every pattern's pixel size kValues times.
std::string WriteConfiguration() {
  const std::string path = ::testing::TempDir() + "/fonts-ahead.conf";
  std::ofstream out(path);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      << "<cachedir>" << ::testing::TempDir() << "/fonts-ahead-cache</cachedir>\n<match target=\"pattern\">\n";
  for (int i = 0; i < kValues; ++i) out << "<edit name=\"pixelsize\" mode=\"append\"><double>1.5</double></edit>\n";
  out << "</match>\n</fontconfig>\n";
  return path;
}

// In a process of its own (the configuration is read once a process): reads the configuration
// ahead while this thread switches the locale, then counts the pixel sizes that are not 1.5.
int ReadWhileTheLocaleChanges(const std::string& file, const char* comma) {
  FcFini();
  ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
  std::atomic<bool> done{false};
  std::thread switcher([&] {
    while (!done.load()) {
      std::setlocale(LC_NUMERIC, comma);
      std::setlocale(LC_NUMERIC, "C");
    }
  });
  {
    platform::FontConfigurationAhead ahead;
    ahead.MakeFontMap();
  }
  done = true;
  switcher.join();
  FcPattern* pattern = FcPatternCreate();
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  int seen = 0, wrong = 0;
  double size = 0;
  while (FcPatternGetDouble(pattern, FC_PIXEL_SIZE, seen, &size) == FcResultMatch) {
    if (size != 1.5) ++wrong;
    ++seen;
  }
  FcPatternDestroy(pattern);
  std::fprintf(stderr, "seen %d wrong %d\n", seen, wrong);
  return seen == kValues && wrong == 0 ? 0 : 1;
}

}  // namespace

TEST(FontConfigurationAhead, ReadsItsNumbersAsWrittenWhileTheLocaleChanges) {
  const char* comma = CommaLocale();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string file = WriteConfiguration();
  EXPECT_EXIT(::_exit(ReadWhileTheLocaleChanges(file, comma)), ::testing::ExitedWithCode(0), "seen 4000 wrong 0");
  std::remove(file.c_str());
}
