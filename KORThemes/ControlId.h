// Entries of a theme's Window section: a control id with a colour or a gradient. Entries
// compare and assign by value only; the id and the read flag stay with the entry.
#pragma once
#include <libxml/tree.h>

#include <string>

#include "Color.h"
#include "Gradient.h"

namespace korThemes {

class ControlId {
 public:
  std::string xmlId_;   // the control id; empty until registered
  bool loaded = false;  // set when the entry's value was read from a theme file
};

class ControlIdColor : public ControlId {
 public:
  static const char* const TAG;  // "Color"

  ControlIdColor() = default;
  ControlIdColor(const ControlIdColor& other) : ControlId(), color_(other.color_) {}
  ControlIdColor& operator=(const ControlIdColor& other) {
    color_ = other.color_;
    return *this;
  }

  Color& GetColor() { return color_; }
  const Color& GetColor() const { return color_; }

  // Appends <Color ID="..." Value="#RRGGBB"/>.
  void ParseToXML(xmlNode* parent) const;
  // For a "Color" element: reads "ID" into the id and "Value" into the colour.
  void ParseFromXML(xmlNode* node);

  bool operator==(const ControlIdColor& o) const { return color_ == o.color_; }
  bool operator!=(const ControlIdColor& o) const { return !(*this == o); }

 private:
  Color color_{255, 255, 255};
};

class ControlIdGradient : public ControlId {
 public:
  static const char* const TAG;  // "Gradient"

  ControlIdGradient() = default;
  ControlIdGradient(const ControlIdGradient& other) : ControlId(), gradient_(other.gradient_) {}
  ControlIdGradient& operator=(const ControlIdGradient& other) {
    gradient_ = other.gradient_;
    return *this;
  }

  Gradient& GetGradient() { return gradient_; }
  const Gradient& GetGradient() const { return gradient_; }

  // Appends <Gradient ID="..." Start="#..." Finish="#..."/>.
  void ParseToXML(xmlNode* parent) const;
  // For a "Gradient" element: reads "ID", "Start" and "Finish".
  void ParseFromXML(xmlNode* node);

  bool operator==(const ControlIdGradient& o) const { return gradient_ == o.gradient_; }
  bool operator!=(const ControlIdGradient& o) const { return !(*this == o); }

 private:
  Gradient gradient_{Color(128, 128, 128), Color(192, 192, 192)};
};

}  // namespace korThemes
