// The font library's configuration read while the start does other work.
#pragma once

#include <thread>

namespace platform {

// Reads the font library's configuration (its files and the font caches) on a thread of its own
// while the start goes on with work that needs no font. The text library's font map, when first
// made, reads that configuration on a thread of its own too and the first list or choice of a
// font waits for it; made after this reading has ended, it finds the configuration read.
class FontConfigurationAhead {
 public:
  // Starts the reading. The reading takes its settings from the environment: started once the
  // environment no longer changes (after the display is opened). It reads the configuration's
  // numbers in a locale of its own, so the program may set the C library's locale meanwhile.
  FontConfigurationAhead();
  // Waits for the reading's end: the program never ends while it writes a font cache.
  ~FontConfigurationAhead();
  FontConfigurationAhead(const FontConfigurationAhead&) = delete;
  FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

  // Waits for the reading's end, then makes the text library's default font map of the calling
  // thread (the one the toolkit takes on this thread later).
  void MakeFontMap();

 private:
  void Finish();
  std::thread reader_;
};

}  // namespace platform
