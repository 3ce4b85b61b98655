// The disabled look of theme colours: each colour blended three quarters of the way towards
// the background behind the control.
#pragma once
#include "Color.h"
#include "Gradient.h"

namespace korThemes {

constexpr unsigned char kDisabledBlend = 192;

inline Color GetDisabledColor(const Color& background, const Color& colour) {
  return colour.BlendTo(background, kDisabledBlend);
}
inline Gradient GetDisabledGradient(const Color& background, const Gradient& gradient) {
  return gradient.BlendTo(background, kDisabledBlend);
}

}  // namespace korThemes
