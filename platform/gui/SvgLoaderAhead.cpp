#include "SvgLoaderAhead.h"

#include <system_error>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform {

namespace {
const char kOnePixelSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>";
}  // namespace

SvgLoaderAhead::SvgLoaderAhead() {
  try {
    loader_ = std::thread([this] {
      GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr);
      if (!loader) return;  // no SVG loader installed: the toolkit finds none either
      const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kOnePixelSvg),
                                                   sizeof kOnePixelSvg - 1, nullptr);
      const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
      read_ = written && closed && gdk_pixbuf_loader_get_pixbuf(loader) != nullptr;
      g_object_unref(loader);
    });
  } catch (const std::system_error&) {
    // No thread: the toolkit loads the loader when it first needs it.
  }
}

SvgLoaderAhead::~SvgLoaderAhead() { Wait(); }

bool SvgLoaderAhead::Wait() {
  if (loader_.joinable()) loader_.join();
  return read_;
}

}  // namespace platform
