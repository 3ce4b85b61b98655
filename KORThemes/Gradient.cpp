// The theme gradient (see Gradient.h).
#include "Gradient.h"

namespace korThemes {

Color Gradient::Average() const {
  auto mid = [](unsigned a, unsigned b) { return static_cast<unsigned char>((a + b) >> 1); };
  return Color(mid(start.Red(), finish.Red()), mid(start.Green(), finish.Green()),
               mid(start.Blue(), finish.Blue()));
}

}  // namespace korThemes
