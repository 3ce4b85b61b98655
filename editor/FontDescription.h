// The font descriptions kept in stored texts ("0;14;70;90;90;0;Menlo;0": version, point size,
// family, style, weight, underline, face name, encoding) with their legacy numeric codes:
// weight 90 normal, 91 light, 92 bold; style 90 normal, 93 italic, 94 slant; family 70 default
// to 76 teletype. The window library turns a description into a toolkit font and back
// (qmFontCodec); everything else keeps the description as it is stored.
#pragma once

#include <wx/string.h>

struct qmFontDescription {
  static constexpr int kFamilyDefault = 70;
  static constexpr int kFamilyTeletype = 76;
  static constexpr int kStyleNormal = 90;
  static constexpr int kStyleItalic = 93;
  static constexpr int kStyleSlant = 94;
  static constexpr int kWeightNormal = 90;
  static constexpr int kWeightLight = 91;
  static constexpr int kWeightBold = 92;

  bool ok = false;  // false: no font (the text form is empty)
  int pointSize = 0;
  int family = kFamilyDefault;
  int style = kStyleNormal;
  int weight = kWeightNormal;
  bool underlined = false;
  wxString faceName;
  int encoding = 0;

  // Reads a description; an empty or unreadable text gives a description that is not ok.
  static qmFontDescription FromText(const wxString& text);
  // The stored text; empty when not ok.
  wxString ToText() const;

  bool operator==(const qmFontDescription& o) const;
  bool operator!=(const qmFontDescription& o) const { return !(*this == o); }
};
