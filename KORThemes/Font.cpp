// The theme font and its "Font" element (see Font.h).
#include "Font.h"

#include <sstream>

#include "ThemeXml.h"

namespace korThemes {

// Stores a font as one element whose attributes hold the category, face, style flags and size, and
// reads it back. Flags that are off are not written, so a missing flag reads as false. The reader
// matches the category first given by the caller, so several fonts can share a parent element.
const char* const Font::TAG = "Font";

namespace {
const char* const kCategory = "Category";
const char* const kFace = "Face";
const char* const kBold = "Bold";
const char* const kItalic = "Italic";
const char* const kUnderline = "Underline";
const char* const kSize = "Size";
const char* const kTrue = "true";

}  // namespace

void Font::ParseToXML(xmlNode* parent, const char* category) const {
  if (IsEmpty()) return;
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  SetAttribute(node, kCategory, category);
  SetAttribute(node, kFace, face);
  if (bold) SetAttribute(node, kBold, kTrue);
  if (italic) SetAttribute(node, kItalic, kTrue);
  if (underline) SetAttribute(node, kUnderline, kTrue);
  SetAttribute(node, kSize, std::to_string(size));
}

// Values collect in a fresh Font and are copied over at the end, so a category mismatch found
// after other attributes still leaves this font untouched, and attributes not present fall back to
// defaults.
bool Font::ParseFromXML(xmlNode* element, const char* category) {
  if (!IsElement(element, TAG)) return false;
  Font read;
  for (xmlAttr* a = element->properties; a; a = a->next) {
    const std::string value = GetXMLContentString(a);
    if (AttrIs(a, kCategory)) {
      if (value != category) return false;
    } else if (AttrIs(a, kFace)) {
      read.face = value;
    } else if (AttrIs(a, kBold)) {
      read.bold = value == kTrue;
    } else if (AttrIs(a, kItalic)) {
      read.italic = value == kTrue;
    } else if (AttrIs(a, kUnderline)) {
      read.underline = value == kTrue;
    } else if (AttrIs(a, kSize)) {
      std::istringstream in(value);
      in.imbue(std::locale::classic());
      unsigned long points = 0;
      // A size that is unreadable or outside 1 to 199 leaves 0, which makes the font empty.
      if ((in >> points) && points >= 1 && points <= 199) read.size = static_cast<int>(points);
    }
  }
  *this = read;
  return true;
}

}  // namespace korThemes
