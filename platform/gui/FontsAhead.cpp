#include "FontsAhead.h"

#include <fontconfig/fontconfig.h>
#include <locale.h>
#include <pango/pangocairo.h>

namespace platform {

FontConfigurationAhead::FontConfigurationAhead()
    : reader_([] {
        // Numbers in the configuration files are written with a point; the program's locale,
        // which the interface language sets on the main thread meanwhile, is not this thread's.
        const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        const locale_t previous = c ? uselocale(c) : locale_t(0);
        FcInit();
        if (c) {
          uselocale(previous);
          freelocale(c);
        }
      }) {}

FontConfigurationAhead::~FontConfigurationAhead() { Finish(); }

void FontConfigurationAhead::Finish() {
  if (reader_.joinable()) reader_.join();
}

void FontConfigurationAhead::MakeFontMap() {
  Finish();
  pango_cairo_font_map_get_default();
}

}  // namespace platform
