// Syntax colours of a theme and the "Languages" element (see Languages.h).
#include "Languages.h"

#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

#include "ThemeLibrary.h"
#include "ThemeXml.h"

namespace korThemes {

// Maps category texts to colour-group indexes and keeps the languages of a theme, with their
// colours and font styles, in step with XML. Reading gathers each language's colour pairs and font
// styles by index, then files the language as the default one or in the owned list. The lookup
// table holds raw pointers into that list, so it is rebuilt after a copy or a read and cleared
// together with the list. Its positions follow the name order of the theme library, not the order
// of the languages in the document.
const char* const SyntaxColorGroup::TAG_FONT_STYLE = "FontStyle";
const char* const Language::TAG = "Language";
const char* const Language::CATEGORY_NORMAL_TEXT = "Text";
const char* const Language::CATEGORY_COLOR_GROUP_PREFIX = "Color Group ";
const char* const Languages::TAG = "Languages";
const char* const Languages::DEFAULT_LANGUAGE_NAME = "Default";

namespace {
const char* const kStyleNames[] = {"Normal", "Bold", "Italic", "Underline"};
const char* const kFixedCategories[] = {"Text", "Comments", "Alternate Block Comments", "Strings", "Numbers"};
}  // namespace

std::string SyntaxColorGroup::GetFontStyleString(FONT_STYLE style) {
  const int i = static_cast<int>(style);
  return i >= 0 && i < 4 ? kStyleNames[i] : std::string();
}

// Names are tried in enum order, so "Bold Italic" gives Bold. When nothing matches, the caller's
// style keeps its value.
bool SyntaxColorGroup::ParseFontStyle(xmlNode* element, FONT_STYLE& style) {
  if (!element || !element->children) return false;
  // The words are looked for as contained text, without regard to case ("Abnormal" is Normal).
  std::string text = GetXMLContentString(element->children);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < 4; ++i) {
    std::string word = kStyleNames[i];
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.find(word) != std::string::npos) {
      style = static_cast<FONT_STYLE>(i);
      return true;
    }
  }
  return false;
}

// The style element becomes a sibling of the colour pair, not its child. Both carry the same
// category, which is how Language::ParseFromXML joins them again.
xmlNode* SyntaxColorGroup::ParseToXML(xmlNode* parent, const std::string& category) const {
  xmlNode* pair = ColorBgFgAuto::ParseToXML(parent, category);
  xmlNode* node = xmlNewTextChild(parent, nullptr, BAD_CAST TAG_FONT_STYLE,
                                  BAD_CAST GetFontStyleString(fontStyle).c_str());
  SetAttribute(node, ATTRIBUTE_CATEGORY, category);
  return pair;
}

// Fixed categories take 0 to 4 and numbered ones follow: "Color Group 1" gives 5 and "Color Group
// 20" gives 24. After the prefix, a number that is unreadable or outside 1 to 20 gives 0; a text
// without the prefix gives -1.
int Language::GetSyntaxColorGroupIndex(const std::string& category) {
  for (int i = 0; i < 5; ++i)
    if (category == kFixedCategories[i]) return i;
  const size_t prefix = std::strlen(CATEGORY_COLOR_GROUP_PREFIX);
  if (category.compare(0, prefix, CATEGORY_COLOR_GROUP_PREFIX) != 0) return -1;
  std::istringstream in(category.substr(prefix));
  in.imbue(std::locale::classic());
  unsigned long number = 0;
  in >> number;  // no digits leave 0
  if (in.fail()) number = 0;
  return number >= 1 && number <= 20 ? static_cast<int>(number) + 4 : 0;
}

// Inverse of GetSyntaxColorGroupIndex for 0 to 24: index 5 becomes "Color Group 1".
std::string Language::GetCategoryText(size_t index) {
  if (index < 5) return kFixedCategories[index];
  return CATEGORY_COLOR_GROUP_PREFIX + std::to_string(index - 4);
}

void Language::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  SetAttribute(node, "Name", name);
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i]) groups[i]->ParseToXML(node, GetCategoryText(i));
}

bool Language::ParseFromXML(xmlNode* element) {
  name.clear();
  if (xmlAttr* a = xmlHasProp(element, BAD_CAST "Name")) name = GetXMLContentString(a);
  Clear();
  // Keyed by group index, so a colour pair and a font style of one category meet in the same entry
  // whichever comes first. A repeated category overwrites the earlier values, and a style without
  // a pair keeps default colours.
  std::map<int, SyntaxColorGroup> read;
  for (xmlNode* child = element ? element->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    auto pair = ColorBgFgAuto::ParseFromXML(child);
    if (!pair.first.empty()) {
      const int index = GetSyntaxColorGroupIndex(pair.first);
      if (index < 0) continue;  // a category that names no group
      SyntaxColorGroup& group = read[index];
      group.background = pair.second.background;
      group.foreground = pair.second.foreground;
      group.autoBackground = pair.second.autoBackground;
      continue;
    }
    if (IsElement(child, SyntaxColorGroup::TAG_FONT_STYLE)) {
      xmlAttr* a = xmlHasProp(child, BAD_CAST ColorBgFg::ATTRIBUTE_CATEGORY);
      const std::string category = a ? GetXMLContentString(a) : std::string();
      if (category.empty()) continue;
      const int index = GetSyntaxColorGroupIndex(category);
      SyntaxColorGroup::FONT_STYLE style = SyntaxColorGroup::Normal;
      if (index < 0 || !SyntaxColorGroup::ParseFontStyle(child, style)) continue;
      read[index].fontStyle = style;
    }
  }
  if (!read.empty()) {
    // The map is ordered, so its last key is the highest index. Reading just "Text" and "Color
    // Group 1" gives six slots, with 1 to 4 left unset for the Default language to fill.
    groups.resize(static_cast<size_t>(read.rbegin()->first) + 1);
    for (auto& entry : read) groups[static_cast<size_t>(entry.first)] = entry.second;
  }
  return true;
}

Languages& Languages::operator=(const Languages& other) {
  // Without this test, assigning an object to itself would clear the source before it is copied.
  if (this != &other) {
    Clear();
    DeepCopyFrom(other);
  }
  return *this;
}

void Languages::Clear() {
  defaultLanguage_.reset();
  languages_.clear();
  lookup_.clear();
}

// Appends to the list, so the target must be empty beforehand. The lookup pointers cannot be
// copied because they point at the other object's languages; they are rebuilt from the new ones.
void Languages::DeepCopyFrom(const Languages& other) {
  for (const auto& language : other.languages_) languages_.push_back(std::make_unique<Language>(*language));
  if (other.defaultLanguage_) defaultLanguage_ = std::make_unique<Language>(*other.defaultLanguage_);
  BuildLookupTable();
}

// Must run after the language list is replaced, since old entries would dangle. Library names
// without a matching language get null, and with no library the table ends up empty.
void Languages::BuildLookupTable() {
  std::map<std::string, Language*> byName;
  for (const auto& language : languages_) byName.emplace(language->name, language.get());  // first wins
  ThemeLibrary* library = ThemeLibrary::GetPtr();
  const size_t count = library ? library->languageNames.size() : 0;
  lookup_.assign(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    auto it = byName.find(library->languageNames[i]);
    if (it != byName.end()) lookup_[i] = it->second;
  }
}

Language* Languages::GetOrCreateLanguage(int index, const std::string& name) {
  if (index < 0) {
    if (!defaultLanguage_) {
      defaultLanguage_ = std::make_unique<Language>();
      defaultLanguage_->name = DEFAULT_LANGUAGE_NAME;
    }
    return defaultLanguage_.get();
  }
  const size_t i = static_cast<size_t>(index);
  // Grows the table up to the wanted index: index 3 on an empty table gives four entries, the new
  // ones null.
  if (lookup_.size() < i + 1) lookup_.resize(i + 1, nullptr);
  if (!lookup_[i]) {
    // Growing the list moves the owning pointers, not the Language objects, so pointers already in
    // the lookup table stay valid.
    languages_.push_back(std::make_unique<Language>());
    languages_.back()->name = name;
    lookup_[i] = languages_.back().get();
  }
  return lookup_[i];
}

void Languages::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  for (const auto& language : languages_) language->ParseToXML(node);
  if (defaultLanguage_) defaultLanguage_->ParseToXML(node);
}

bool Languages::ParseFromXML(xmlNode* node) {
  Clear();
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (!IsElement(child, Language::TAG)) continue;
    auto language = std::make_unique<Language>();
    language->ParseFromXML(child);
    // The exact name decides, wherever the element stands. If several are called "Default", the
    // last one is kept.
    if (language->name == DEFAULT_LANGUAGE_NAME) {
      defaultLanguage_ = std::move(language);
    } else {
      languages_.push_back(std::move(language));
    }
  }
  BuildLookupTable();
  return true;
}

// The order of the languages counts. The lookup table takes no part, as it is derived from the
// list.
bool Languages::operator==(const Languages& o) const {
  if (languages_.size() != o.languages_.size()) return false;
  for (size_t i = 0; i < languages_.size(); ++i)
    if (*languages_[i] != *o.languages_[i]) return false;
  if (!defaultLanguage_ || !o.defaultLanguage_) return !defaultLanguage_ && !o.defaultLanguage_;
  return *defaultLanguage_ == *o.defaultLanguage_;
}

}  // namespace korThemes
