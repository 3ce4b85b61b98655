// The picture library's SVG loader made ready while the start does other work.
#pragma once

#include <thread>

namespace platform {

// Loads the picture library's SVG loader (its module and the SVG library under it) on a thread of
// its own by reading a picture of one pixel. The toolkit's first drawing of a choice box's arrow,
// an SVG icon of the icon theme at the size it is drawn, then finds the loader loaded instead of
// loading it on the main thread between the window's showing and its first paint.
class SvgLoaderAhead {
 public:
  SvgLoaderAhead();
  // Waits for the loading's end.
  ~SvgLoaderAhead();
  SvgLoaderAhead(const SvgLoaderAhead&) = delete;
  SvgLoaderAhead& operator=(const SvgLoaderAhead&) = delete;

  // Waits for the loading's end; true when a picture was read (the loader is there).
  bool Wait();

 private:
  std::thread loader_;
  bool read_ = false;
};

}  // namespace platform
