// The Compare section of a theme: the compare program's colours and fonts. Every colour has a
// fixed slot in the section's colour table, which the compare views address by number.
#pragma once
#include <libxml/tree.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ColorBgFg.h"
#include "Font.h"

namespace korThemes {

class Theme;

class Compare {
 public:
  static const char* const TAG;                  // "Compare"
  static const char* const TEXT_FONT_CATEGORY;   // "Text Compare Font"
  static const char* const BINARY_FONT_CATEGORY; // "Binary Compare Font"

  // While set, GetCompare hands out the fixed black-and-white colours (printing).
  static bool BW;

  Compare();
  Compare(const Compare& other);
  Compare& operator=(const Compare& other);

  void CopyFrom(const Compare& other);
  // The colour of a slot; black for a slot past the end.
  const Color& GetColorFromDataIndex(size_t slot) const;
  size_t GetDataCount() const { return data_.size(); }

  const std::vector<std::pair<Color*, const char*>>& GetColors() const { return colors_; }
  const std::vector<std::pair<ColorBgFg*, const char*>>& GetColorPairs() const { return colorsBgFg_; }

  void ParseToXML(xmlNode* parent) const;
  bool ParseFromXML(xmlNode* node);

  bool operator==(const Compare& o) const;
  bool operator!=(const Compare& o) const { return !(*this == o); }

  Font textFont;
  Font binaryFont;
#define QM_COMPARE_C(member, id) Color member;
#define QM_COMPARE_P(member, id) ColorBgFg member;
#include "CompareEntries.inc"
#undef QM_COMPARE_C
#undef QM_COMPARE_P

 private:
  void Constructor();
  size_t Init(Color* colour, const char* id);
  void Init(ColorBgFg* pair, const char* id);

  std::vector<Color*> data_;
  std::vector<std::pair<Color*, const char*>> colors_;
  std::vector<std::pair<ColorBgFg*, const char*>> colorsBgFg_;
};

// The compare colours to paint with: the fixed black-and-white part while Compare::BW is set
// or when there is no theme, else the theme's.
const Compare& GetCompare(const Theme* theme);

}  // namespace korThemes
