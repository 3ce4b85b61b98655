#include "FontsAhead.h"

#include <pango/pangocairo.h>

namespace platform {

void ReadFontConfigurationAhead() { pango_cairo_font_map_get_default(); }

}  // namespace platform
