// A theme font: face (UTF-8), bold, italic, underline and size in points. A font without a
// face or with size 0 is empty and stands for the default font.
#pragma once
#include <libxml/tree.h>

#include <string>

namespace korThemes {

class Font {
 public:
  static const char* const TAG;  // "Font"

  bool IsEmpty() const { return size == 0 || face.empty(); }
  bool operator!() const { return IsEmpty(); }
  explicit operator bool() const { return !IsEmpty(); }

  bool operator==(const Font& o) const {
    return face == o.face && bold == o.bold && italic == o.italic && underline == o.underline &&
           size == o.size;
  }
  bool operator!=(const Font& o) const { return !(*this == o); }

  // Appends a "Font" element with the category; an empty font writes nothing.
  void ParseToXML(xmlNode* parent, const char* category) const;
  // Reads a "Font" element whose "Category" is absent or equals the category: the whole font
  // is replaced. False (font unchanged) for another element or another category.
  bool ParseFromXML(xmlNode* element, const char* category);

  std::string face;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 0;
};

}  // namespace korThemes
