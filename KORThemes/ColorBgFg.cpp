// Colour pairs and their "ColorPair" element (see ColorBgFg.h).
#include "ColorBgFg.h"


#include "ThemeXml.h"

namespace korThemes {

// These names are the file format: writer and reader share them, so changing one makes the
// matching data in existing theme files unreadable.
const char* const ColorBgFg::TAG = "ColorPair";
const char* const ColorBgFg::ATTRIBUTE_CATEGORY = "Category";
const char* const ColorBgFg::ATTRIBUTE_FOREGROUND_COLOR = "Foreground";
const char* const ColorBgFg::ATTRIBUTE_BACKGROUND_COLOR = "Background";
const char* const ColorBgFgAuto::ATTRIBUTE_AUTO = "Auto";

namespace {
// Reads the pair's attributes; `autoFlag` (when given) takes the "Auto" attribute.
std::string ReadPair(xmlNode* node, ColorBgFg& pair, bool* autoFlag) {
  // Stays empty for another element and also for a pair without a Category, so callers can use an
  // empty result as "no usable pair".
  std::string category;
  if (!IsElement(node, ColorBgFg::TAG)) return category;
  // Attributes may come in any order. One that is absent leaves its field as the caller
  // constructed it.
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (AttrIs(a, ColorBgFg::ATTRIBUTE_FOREGROUND_COLOR)) {
      pair.foreground.Set(a);
    } else if (AttrIs(a, ColorBgFg::ATTRIBUTE_BACKGROUND_COLOR)) {
      pair.background.Set(a);
    } else if (AttrIs(a, ColorBgFg::ATTRIBUTE_CATEGORY)) {
      category = GetXMLContentString(a);
    } else if (autoFlag && AttrIs(a, ColorBgFgAuto::ATTRIBUTE_AUTO)) {
      *autoFlag = GetXMLContentString(a) == "true";
    }
  }
  return category;
}
}  // namespace

xmlNode* ColorBgFg::ParseToXML(xmlNode* parent, const std::string& category) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  SetAttribute(node, ATTRIBUTE_CATEGORY, category);
  SetAttribute(node, ATTRIBUTE_FOREGROUND_COLOR, foreground.GetString());
  SetAttribute(node, ATTRIBUTE_BACKGROUND_COLOR, background.GetString());
  return node;
}

std::pair<std::string, ColorBgFg> ColorBgFg::ParseFromXML(xmlNode* node) {
  std::pair<std::string, ColorBgFg> result;
  // The null flag makes the reader skip an "Auto" attribute, so an element written by
  // ColorBgFgAuto can also be read as a plain pair.
  result.first = ReadPair(node, result.second, nullptr);
  return result;
}

xmlNode* ColorBgFgAuto::ParseToXML(xmlNode* parent, const std::string& category) const {
  // The base class creates the element and returns it, so the flag is added to that same element.
  xmlNode* node = ColorBgFg::ParseToXML(parent, category);
  SetAttribute(node, ATTRIBUTE_AUTO, autoBackground ? "true" : "false");
  return node;
}

std::pair<std::string, ColorBgFgAuto> ColorBgFgAuto::ParseFromXML(xmlNode* node) {
  std::pair<std::string, ColorBgFgAuto> result;
  // autoBackground starts as true and is overwritten only when the attribute is found, which gives
  // the default for elements without it.
  result.first = ReadPair(node, result.second, &result.second.autoBackground);
  return result;
}

}  // namespace korThemes
