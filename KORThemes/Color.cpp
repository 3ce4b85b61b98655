// The theme colour (see Color.h).
#include "Color.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "ThemeXml.h"

namespace korThemes {

void Color::Set(const std::string& text) {
  red_ = green_ = blue_ = 0;
  if (text.empty() || text[0] != '#') return;
  // Standard stream extraction: blanks skipped, stops at the first non-digit, no digits give
  // 0, a value beyond 32 bits gives the largest value.
  std::istringstream in(text.substr(1));
  // Keeps the digit grouping of a global locale from affecting how the number is read.
  in.imbue(std::locale::classic());
  std::uint32_t value = 0;
  in >> std::hex >> value;
  // Short numbers fill from the blue end: "#12AB" gives red 0, green 0x12 and blue 0xAB. Bits
  // above the low 24 are dropped.
  red_ = static_cast<unsigned char>((value >> 16) & 0xFF);
  green_ = static_cast<unsigned char>((value >> 8) & 0xFF);
  blue_ = static_cast<unsigned char>(value & 0xFF);
}

void Color::Set(xmlAttr* attribute) {
  if (!attribute || !attribute->children) {
    red_ = green_ = blue_ = 0;
    return;
  }
  Set(GetXMLContentString(attribute));
}

std::string Color::GetString() const {
  char buffer[16];
  // Padding to six digits keeps leading zero channels, so red 0, green 18, blue 171 becomes
  // "#0012AB" and reads back unchanged.
  std::snprintf(buffer, sizeof buffer, "#%06X",
                static_cast<unsigned>(red_) * 65536u + static_cast<unsigned>(green_) * 256u + blue_);
  return buffer;
}

namespace {
unsigned char Scale(unsigned char channel, float factor) {
  const float product = static_cast<float>(channel) * factor;
  // Clamping comes before the cast, since converting an out-of-range float to unsigned char is
  // undefined. 200 * 1.5 gives 255, and 101 * 0.5 gives 50.
  if (product >= 255.0f) return 255;
  if (!(product >= 1.0f)) return 0;  // truncates to 0 or below (and NaN)
  return static_cast<unsigned char>(product);
}
unsigned char Blend(unsigned char own, unsigned char other, unsigned char amount) {
  // Amount 0 gives `own` and 255 gives `other`. With own 100, other 200 and amount 51 the result
  // is (20400 + 10200) / 255 = 120.
  return static_cast<unsigned char>(((255u - amount) * own + static_cast<unsigned>(amount) * other) / 255u);
}
}  // namespace

Color& Color::operator*=(float factor) {
  red_ = Scale(red_, factor);
  green_ = Scale(green_, factor);
  blue_ = Scale(blue_, factor);
  return *this;
}

float Color::GetLightness() const {
  // The brightest channel alone decides: 255 gives about 100 and 51 about 20.
  return static_cast<float>(std::max({red_, green_, blue_})) / 2.55f;
}

Color Color::BlendTo(const Color& other, unsigned char amount) const {
  return Color(Blend(red_, other.red_, amount), Blend(green_, other.green_, amount),
               Blend(blue_, other.blue_, amount));
}

}  // namespace korThemes
