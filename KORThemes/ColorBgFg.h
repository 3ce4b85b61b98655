// Colour pairs of a theme: a background and a foreground colour, stored as a "ColorPair"
// element; the automatic kind adds a flag saying that the pair's background is not used.
#pragma once
#include <libxml/tree.h>

#include <string>
#include <utility>

#include "Color.h"

namespace korThemes {

class ColorBgFg {
 public:
  static const char* const TAG;                         // "ColorPair"
  static const char* const ATTRIBUTE_CATEGORY;          // "Category"
  static const char* const ATTRIBUTE_FOREGROUND_COLOR;  // "Foreground"
  static const char* const ATTRIBUTE_BACKGROUND_COLOR;  // "Background"

  ColorBgFg() = default;
  ColorBgFg(const Color& background, const Color& foreground)
      : background(background), foreground(foreground) {}
  virtual ~ColorBgFg() = default;
  ColorBgFg(const ColorBgFg&) = default;
  ColorBgFg& operator=(const ColorBgFg&) = default;

  // Appends a "ColorPair" element with Category, Foreground and Background; returns it.
  virtual xmlNode* ParseToXML(xmlNode* parent, const std::string& category) const;
  // For a "ColorPair" element: its category and colours (missing colours black). For any
  // other element the category is empty.
  static std::pair<std::string, ColorBgFg> ParseFromXML(xmlNode* node);

  bool operator==(const ColorBgFg& o) const { return background == o.background && foreground == o.foreground; }
  bool operator!=(const ColorBgFg& o) const { return !(*this == o); }

  Color background;
  Color foreground;
};

class ColorBgFgAuto : public ColorBgFg {
 public:
  static const char* const ATTRIBUTE_AUTO;  // "Auto"

  ColorBgFgAuto() = default;
  ColorBgFgAuto(const Color& background, const Color& foreground, bool autoBackground)
      : ColorBgFg(background, foreground), autoBackground(autoBackground) {}

  // The pair's element plus Auto="true" or "false".
  xmlNode* ParseToXML(xmlNode* parent, const std::string& category) const override;
  // As the pair's reader, plus "Auto": true when absent, else only for the exact text "true".
  static std::pair<std::string, ColorBgFgAuto> ParseFromXML(xmlNode* node);

  bool operator==(const ColorBgFgAuto& o) const {
    return ColorBgFg::operator==(o) && autoBackground == o.autoBackground;
  }
  bool operator!=(const ColorBgFgAuto& o) const { return !(*this == o); }

  bool autoBackground = true;
};

}  // namespace korThemes
