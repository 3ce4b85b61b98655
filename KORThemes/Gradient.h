// A theme gradient: a start and a finish colour. Painters put the start at the bottom edge.
#pragma once
#include "Color.h"

namespace korThemes {

class Gradient {
 public:
  Gradient() = default;
  Gradient(const Color& start, const Color& finish) : start(start), finish(finish) {}

  // Per channel (start + finish) / 2, rounded down.
  Color Average() const;
  // Both ends blended towards the colour (Color::BlendTo).
  Gradient BlendTo(const Color& target, unsigned char amount) const {
    return Gradient(start.BlendTo(target, amount), finish.BlendTo(target, amount));
  }

  bool operator==(const Gradient& o) const { return start == o.start && finish == o.finish; }
  bool operator!=(const Gradient& o) const { return !(*this == o); }

  Color start;
  Color finish;
};

}  // namespace korThemes
