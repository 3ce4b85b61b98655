// A theme colour: three 8-bit channels with the text form "#RRGGBB", plus the slot number that
// a colour has inside the colour table of a theme's compare part.
#pragma once
#include <libxml/tree.h>

#include <cstdint>
#include <string>

namespace korThemes {

class Color {
 public:
  Color() = default;
  Color(unsigned char red, unsigned char green, unsigned char blue)
      : red_(red), green_(green), blue_(blue) {}
  explicit Color(const std::string& text) { Set(text); }
  // A copy never inherits the slot number; assignment keeps the target's slot number.
  Color(const Color& other) : red_(other.red_), green_(other.green_), blue_(other.blue_) {}
  Color& operator=(const Color& other) {
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
    return *this;
  }

  // "#" and a hexadecimal number whose three low bytes are red, green and blue; anything
  // else is black.
  void Set(const std::string& text);
  // The attribute's text as above; black for a null attribute or one without text.
  void Set(xmlAttr* attribute);

  std::string GetString() const;  // "#RRGGBB", upper case

  unsigned char Red() const { return red_; }
  unsigned char Green() const { return green_; }
  unsigned char Blue() const { return blue_; }

  Color& operator*=(float factor);
  float GetLightness() const;  // 0 to 100
  Color BlendTo(const Color& other, unsigned char amount) const;

  bool operator==(const Color& o) const { return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_; }
  bool operator!=(const Color& o) const { return !(*this == o); }

  // Slot of this colour in its compare part's colour table; 0 everywhere else.
  std::uint64_t dataIndex = 0;

 private:
  unsigned char red_ = 0;
  unsigned char green_ = 0;
  unsigned char blue_ = 0;
};

}  // namespace korThemes
