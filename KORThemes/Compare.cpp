// The Compare section of a theme and its "Compare" element (see Compare.h).
#include "Compare.h"

#include <map>

#include "Theme.h"
#include "ThemeXml.h"

namespace korThemes {

// The section's element name. The two font categories below tell the section's font elements apart
// when reading.
const char* const Compare::TAG = "Compare";
const char* const Compare::TEXT_FONT_CATEGORY = "Text Compare Font";
const char* const Compare::BINARY_FONT_CATEGORY = "Binary Compare Font";
bool Compare::BW = false;

Compare::Compare() { Constructor(); }

// Delegates to the default constructor first, so that the tables point at this object's own
// members. Copying the vectors instead would leave them pointing into `other`.
Compare::Compare(const Compare& other) : Compare() { CopyFrom(other); }

Compare& Compare::operator=(const Compare& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// CompareEntries.inc is expanded here with macros that register each member, and in the class with
// macros that declare it, so both follow one list. The order of that list sets the slot numbers,
// and moving an entry renumbers the colours that views address by slot.
void Compare::Constructor() {
  data_.reserve(40);
#define QM_COMPARE_C(member, id) Init(&member, id);
#define QM_COMPARE_P(member, id) Init(&member, id);
#include "CompareEntries.inc"
#undef QM_COMPARE_C
#undef QM_COMPARE_P
}

size_t Compare::Init(Color* colour, const char* id) {
  colors_.emplace_back(colour, id);
  // The slot is the table size before the push, so the first colour registered gets 0.
  const size_t slot = data_.size();
  data_.push_back(colour);
  colour->dataIndex = slot;
  return slot;
}

void Compare::Init(ColorBgFg* pair, const char* id) {
  colorsBgFg_.emplace_back(pair, id);
  // A pair takes two slots in a row, foreground first. If the table holds 5 colours, the
  // foreground gets slot 5 and the background slot 6.
  pair->foreground.dataIndex = data_.size();
  data_.push_back(&pair->foreground);
  pair->background.dataIndex = data_.size();
  data_.push_back(&pair->background);
}

void Compare::CopyFrom(const Compare& other) {
  textFont = other.textFont;
  binaryFont = other.binaryFont;
  // Both objects registered the same list, so index i means the same member in each. Values are
  // copied through the pointers, and Color's assignment keeps the target's slot number.
  for (size_t i = 0; i < colors_.size() && i < other.colors_.size(); ++i)
    *colors_[i].first = *other.colors_[i].first;
  for (size_t i = 0; i < colorsBgFg_.size() && i < other.colorsBgFg_.size(); ++i) {
    colorsBgFg_[i].first->background = other.colorsBgFg_[i].first->background;
    colorsBgFg_[i].first->foreground = other.colorsBgFg_[i].first->foreground;
  }
}

const Color& Compare::GetColorFromDataIndex(size_t slot) const {
  static const Color black;
  return slot < data_.size() ? *data_[slot] : black;
}

void Compare::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  textFont.ParseToXML(node, TEXT_FONT_CATEGORY);
  binaryFont.ParseToXML(node, BINARY_FONT_CATEGORY);
  for (const auto& entry : colors_) {
    xmlNode* element = xmlNewChild(node, nullptr, BAD_CAST "Color", nullptr);
    // Entries here are keyed by "ID", while the pairs of the Editor section use "Category". That
    // is why the pairs are written by hand instead of through ColorBgFg::ParseToXML.
    SetAttribute(element, "ID", entry.second);
    SetAttribute(element, "Value", entry.first->GetString());
  }
  for (const auto& entry : colorsBgFg_) {
    xmlNode* element = xmlNewChild(node, nullptr, BAD_CAST ColorBgFg::TAG, nullptr);
    SetAttribute(element, "ID", entry.second);
    SetAttribute(element, ColorBgFg::ATTRIBUTE_FOREGROUND_COLOR, entry.first->foreground.GetString());
    SetAttribute(element, ColorBgFg::ATTRIBUTE_BACKGROUND_COLOR, entry.first->background.GetString());
  }
}

bool Compare::ParseFromXML(xmlNode* node) {
  std::map<std::string, Color*> colours;
  std::map<std::string, ColorBgFg*> pairs;
  // Maps from id to member let the elements come in any order in the file. Members without an
  // element keep their present value.
  for (const auto& entry : colors_) colours.emplace(entry.second, entry.first);
  for (const auto& entry : colorsBgFg_) pairs.emplace(entry.second, entry.first);

  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // A font that recognises the child has consumed it, so the colour tests are skipped.
    if (textFont.ParseFromXML(child, TEXT_FONT_CATEGORY)) continue;
    if (binaryFont.ParseFromXML(child, BINARY_FONT_CATEGORY)) continue;
    const bool isColour = IsElement(child, "Color");
    const bool isPair = IsElement(child, ColorBgFg::TAG);
    if (!isColour && !isPair) continue;
    xmlAttr* idAttr = xmlHasProp(child, BAD_CAST "ID");
    const std::string id = idAttr ? GetXMLContentString(idAttr) : std::string();
    if (id.empty()) continue;
    if (isColour) {
      auto it = colours.find(id);
      // An unknown id is ignored. A known id without "Value" passes null to Set, which makes the
      // colour black.
      if (it != colours.end()) it->second->Set(xmlHasProp(child, BAD_CAST "Value"));
    } else {
      auto it = pairs.find(id);
      if (it != pairs.end()) {
        it->second->foreground.Set(xmlHasProp(child, BAD_CAST ColorBgFg::ATTRIBUTE_FOREGROUND_COLOR));
        it->second->background.Set(xmlHasProp(child, BAD_CAST ColorBgFg::ATTRIBUTE_BACKGROUND_COLOR));
      }
    }
  }
  return true;
}

bool Compare::operator==(const Compare& o) const {
  if (textFont != o.textFont || binaryFont != o.binaryFont) return false;
  // The tables of `o` need no length check, because each constructor fills them from the same
  // list.
  for (size_t i = 0; i < colors_.size(); ++i)
    if (*colors_[i].first != *o.colors_[i].first) return false;
  for (size_t i = 0; i < colorsBgFg_.size(); ++i)
    if (*colorsBgFg_[i].first != *o.colorsBgFg_[i].first) return false;
  return true;
}

namespace {
// The fixed colours of black-and-white printouts, built once on first use.
const Compare& BlackAndWhite() {
  // The lambda fills an ordinary Compare and runs once. Its assignments change channels only, so
  // the slot numbers match those of a theme's compare part and views can use either one.
  static const Compare bw = [] {
    Compare c;
    const Color white(255, 255, 255), black(0, 0, 0), grey(192, 192, 192);
    for (Color* col : {&c.textActiveLine, &c.textDifferenceIndicator, &c.textLineNumber, &c.textMergedBlock,
                       &c.binaryLineNumber, &c.folderMarked, &c.folderStripe})
      *col = white;
    for (Color* col : {&c.text3WaySplitter, &c.textCommon12, &c.textCommon123, &c.textCommon23,
                       &c.textRelationalLines, &c.folderExisting, &c.folderNewer, &c.folderOlder})
      *col = black;
    c.folderSplitter = grey;
    // ColorBgFg takes the background first, so differences print as black text on grey, and the
    // pairs below as black on white.
    for (ColorBgFg* p : {&c.textDifferencePair, &c.binaryDifferencePair}) *p = ColorBgFg(grey, black);
    for (ColorBgFg* p : {&c.textMatchPair, &c.textNavigation12Pair, &c.textNavigation23Pair, &c.binaryMatchPair,
                         &c.binaryNavigationPair, &c.folderMatchPair, &c.folderNavigationPair})
      *p = ColorBgFg(white, black);
    return c;
  }();
  return bw;
}
}  // namespace

const Compare& GetCompare(const Theme* theme) {
  // BW wins even when a theme is given. The result is a reference, either to the static object or
  // into the theme, so in the latter case it must not outlive the theme.
  if (Compare::BW || !theme) return BlackAndWhite();
  return theme->compare;
}

}  // namespace korThemes
