// Syntax colours of a theme: per language a list of optional colour groups, indexed by the
// colour-group index, and a "Default" language that fills the groups a language leaves unset.
#pragma once
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ColorBgFg.h"

namespace korThemes {

class SyntaxColorGroup : public ColorBgFgAuto {
 public:
  enum FONT_STYLE { Normal = 0, Bold = 1, Italic = 2, Underline = 3 };
  static const char* const TAG_FONT_STYLE;  // "FontStyle"

  SyntaxColorGroup() = default;
  SyntaxColorGroup(const ColorBgFgAuto& colours, FONT_STYLE style) : ColorBgFgAuto(colours), fontStyle(style) {}

  static std::string GetFontStyleString(FONT_STYLE style);  // empty for an unknown value
  // The style named in the element's text (first of Normal, Bold, Italic, Underline that the
  // text contains); false when it names none.
  static bool ParseFontStyle(xmlNode* element, FONT_STYLE& style);
  // Appends the group's "ColorPair" element, then its "FontStyle" element; returns the pair's.
  xmlNode* ParseToXML(xmlNode* parent, const std::string& category) const override;

  bool operator==(const SyntaxColorGroup& o) const {
    return ColorBgFgAuto::operator==(o) && fontStyle == o.fontStyle;
  }
  bool operator!=(const SyntaxColorGroup& o) const { return !(*this == o); }

  FONT_STYLE fontStyle = Normal;
};

class Language {
 public:
  static const char* const TAG;                              // "Language"
  static const char* const CATEGORY_NORMAL_TEXT;             // "Text"
  static const char* const CATEGORY_COLOR_GROUP_PREFIX;      // "Color Group "
  static constexpr int GROUP_COUNT = 25;

  // The colour-group index of a category text; -1 when the text names no group.
  static int GetSyntaxColorGroupIndex(const std::string& category);
  // The category text of a colour-group index (0 to 24).
  static std::string GetCategoryText(size_t index);

  void Clear() { groups.clear(); }
  bool HasGroup(size_t index) const { return index < groups.size() && groups[index].has_value(); }

  void ParseToXML(xmlNode* parent) const;
  bool ParseFromXML(xmlNode* element);

  bool operator==(const Language& o) const { return name == o.name && groups == o.groups; }
  bool operator!=(const Language& o) const { return !(*this == o); }

  std::string name;
  std::vector<std::optional<SyntaxColorGroup>> groups;
};

class Languages {
 public:
  static const char* const TAG;                    // "Languages"
  static const char* const DEFAULT_LANGUAGE_NAME;  // "Default"

  Languages() = default;
  Languages(const Languages& other) { DeepCopyFrom(other); }
  Languages& operator=(const Languages& other);

  void Clear();
  void DeepCopyFrom(const Languages& other);
  // Points entry i of the lookup table at the first language named like the library's
  // language name number i.
  void BuildLookupTable();

  Language* GetDefaultLanguage() const { return defaultLanguage_.get(); }
  // The language of a language index, created (with the name) when missing; a negative index
  // gives the default language, created when missing.
  Language* GetOrCreateLanguage(int index, const std::string& name);
  // The language of a language index, or null.
  const Language* Lookup(size_t index) const {
    return index < lookup_.size() ? lookup_[index] : nullptr;
  }
  size_t LookupSize() const { return lookup_.size(); }

  size_t size() const { return languages_.size(); }
  Language& at(size_t i) const { return *languages_.at(i); }

  void ParseToXML(xmlNode* parent) const;
  bool ParseFromXML(xmlNode* node);

  bool operator==(const Languages& o) const;
  bool operator!=(const Languages& o) const { return !(*this == o); }

 private:
  std::unique_ptr<Language> defaultLanguage_;
  std::vector<std::unique_ptr<Language>> languages_;
  std::vector<Language*> lookup_;
};

}  // namespace korThemes
