// The Editor section of a theme and its "Editor" element (see Editor.h).
#include "Editor.h"


#include "ThemeXml.h"

namespace korThemes {

// The tag and attribute names used by both the writer and the reader below.
const char* const Editor::TAG = "Editor";
const char* const Editor::TAG_COLOR = "Color";
const char* const Editor::TAG_BOOLEAN = "Boolean";
const char* const Editor::ATTRIBUTE_CATEGORY = "Category";
const char* const Editor::ATTRIBUTE_VALUE = "Value";
const char* const Editor::VALUE_TRUE = "true";
const char* const Editor::VALUE_FALSE = "false";

// The category strings are the keys that tie an element to its member. They differ from the member
// names and from the labels on the Application page, and changing one disconnects the entries in
// existing theme files.
const char* const Editor::CATEGORY_PLAIN_TEXT = "Text";
const char* const Editor::CATEGORY_SELECTED_TEXT = "Selected Text";
// Used twice: for the colour pair of the active line and for the Boolean that enables it. The
// element name keeps the two apart.
const char* const Editor::CATEGORY_ACTIVE_LINE = "Active Line";
const char* const Editor::CATEGORY_ACTIVE_COLUMN = "Active Column";
const char* const Editor::CATEGORY_HIGHLIGHT_ALL = "Highlight All";
const char* const Editor::CATEGORY_TAGS = "HTML/XML Tags";
const char* const Editor::CATEGORY_AUTO_TEMPLATES = "Auto Templates";
const char* const Editor::CATEGORY_FOLDING_CONTROLS = "Folding Controls";
const char* const Editor::CATEGORY_BRACE_HIGHLIGHT = "Brace Highlight";
const char* const Editor::CATEGORY_LINE_NUMBERS_AND_RULERS = "Line Numbers and Ruler";
const char* const Editor::CATEGORY_SPACES_TABS_LINE_ENDS = "Spaces, Tabs, Line Terminators";
const char* const Editor::CATEGORY_BOOKMARKS = "Bookmarks";
const char* const Editor::CATEGORY_COLUMN_MARKER = "Column Markers";
const char* const Editor::CATEGORY_READ_ONLY_BACKGROUND = "Read-Only Background";
const char* const Editor::CATEGORY_LCI_SAVED = "LCI Saved";
const char* const Editor::CATEGORY_LCI_UNSAVED = "LCI Unsaved";
const char* const Editor::CATEGORY_HIGHLIGHTED_CONTROL_ITEM = "Highlighted Control Item";
const char* const Editor::CATEGORY_HIGHLIGHTED_CONTROL_ITEM_INACTIVE = "Highlighted Control Item Inactive";

// One list of pairs serves both directions. Self becomes const Editor when writing and Editor when
// reading, so the callback gets const or changeable members to match. The order here is the order
// of the elements written. A new pair added here is both saved and loaded, but it must also be
// added to operator==.
template <typename Self, typename F>
void Editor::ForEachPair(Self& self, F f) {
  f(CATEGORY_PLAIN_TEXT, self.plainText);
  f(CATEGORY_SELECTED_TEXT, self.selectedText);
  f(CATEGORY_ACTIVE_LINE, self.activeLine);
  f(CATEGORY_ACTIVE_COLUMN, self.activeColumn);
  f(CATEGORY_HIGHLIGHT_ALL, self.highlightAll);
  f(CATEGORY_TAGS, self.tags);
  f(CATEGORY_AUTO_TEMPLATES, self.autoTemplates);
  f(CATEGORY_FOLDING_CONTROLS, self.foldingControls);
  f(CATEGORY_BRACE_HIGHLIGHT, self.braceHighlight);
  f(CATEGORY_LINE_NUMBERS_AND_RULERS, self.lineNumbersAndRuler);
  f(CATEGORY_HIGHLIGHTED_CONTROL_ITEM, self.highlightedControlItem);
  f(CATEGORY_HIGHLIGHTED_CONTROL_ITEM_INACTIVE, self.highlightedControlItemInactive);
}

// The same scheme for single colours, which are stored as "Color" elements and not as pairs.
template <typename Self, typename F>
void Editor::ForEachColor(Self& self, F f) {
  f(CATEGORY_SPACES_TABS_LINE_ENDS, self.spacesTabsLineEnds);
  f(CATEGORY_BOOKMARKS, self.bookmarks);
  f(CATEGORY_COLUMN_MARKER, self.columnMarker);
  f(CATEGORY_READ_ONLY_BACKGROUND, self.readOnlyBackground);
  f(CATEGORY_LCI_SAVED, self.lciSaved);
  f(CATEGORY_LCI_UNSAVED, self.lciUnsaved);
}

void Editor::ParseColorToXML(xmlNode* parent, const std::string& category, const Color& colour) {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG_COLOR, nullptr);
  SetAttribute(node, ATTRIBUTE_CATEGORY, category);
  SetAttribute(node, ATTRIBUTE_VALUE, colour.GetString());
}

void Editor::ParseBooleanToXML(xmlNode* parent, const std::string& category, bool value) {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG_BOOLEAN, nullptr);
  SetAttribute(node, ATTRIBUTE_CATEGORY, category);
  SetAttribute(node, ATTRIBUTE_VALUE, value ? VALUE_TRUE : VALUE_FALSE);
}

// An empty category tells the caller that the node is another element or has no category. The
// colour starts black and stays so when "Value" is absent.
std::pair<std::string, Color> Editor::ParseColorFromXML(xmlNode* node) {
  std::pair<std::string, Color> result;
  if (!IsElement(node, TAG_COLOR)) return result;
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (AttrIs(a, ATTRIBUTE_CATEGORY)) result.first = GetXMLContentString(a);
    else if (AttrIs(a, ATTRIBUTE_VALUE)) result.second.Set(a);
  }
  return result;
}

std::pair<std::string, bool> Editor::ParseBooleanFromXML(xmlNode* node) {
  std::pair<std::string, bool> result(std::string(), false);
  if (!IsElement(node, TAG_BOOLEAN)) return result;
  for (xmlAttr* a = node->properties; a; a = a->next) {
    // The comparison is exact, so "TRUE" or "1" counts as false, as does an absent value.
    if (AttrIs(a, ATTRIBUTE_CATEGORY)) result.first = GetXMLContentString(a);
    else if (AttrIs(a, ATTRIBUTE_VALUE)) result.second = GetXMLContentString(a) == VALUE_TRUE;
  }
  return result;
}

void Editor::ParseToXML(xmlNode* parent) const {
  xmlNode* node = xmlNewChild(parent, nullptr, BAD_CAST TAG, nullptr);
  // The elements come out as pairs, then colours, then the flag. The reader does not depend on
  // this order.
  ForEachPair(*this, [node](const char* category, const ColorBgFg& pair) { pair.ParseToXML(node, category); });
  ForEachColor(*this, [node](const char* category, const Color& c) { ParseColorToXML(node, category, c); });
  ParseBooleanToXML(node, CATEGORY_ACTIVE_LINE, activeLineEnabled);
}

bool Editor::ParseFromXML(xmlNode* node) {
  // These two pairs are reset before reading, so a file without them gets these colours and not
  // leftovers of a theme loaded earlier into this object. The other members are not reset and keep
  // their value when the file lacks them.
  highlightedControlItem = ColorBgFg(Color(9, 80, 208), Color(255, 255, 255));
  highlightedControlItemInactive = ColorBgFg(Color(176, 176, 176), Color(0, 0, 0));
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // Each child is tried as a pair, a colour and a Boolean in turn. The parsers return an empty
    // category for an element that is not theirs, which passes the child on to the next one.
    auto pair = ColorBgFg::ParseFromXML(child);
    if (!pair.first.empty()) {
      bool matched = false;
      ForEachPair(*this, [&](const char* category, ColorBgFg& member) {
        // The visitor cannot stop early, so the flag skips the remaining members after a match. If
        // a file has two elements with the same category, the later one wins.
        if (!matched && pair.first == category) {
          member.background = pair.second.background;
          member.foreground = pair.second.foreground;
          matched = true;
        }
      });
      // Reached for unknown categories too: a pair that matches no member is dropped without an
      // error.
      continue;
    }
    auto colour = ParseColorFromXML(child);
    if (!colour.first.empty()) {
      ForEachColor(*this, [&](const char* category, Color& member) {
        // A matching "Color" element without a value sets its member to black, since that is what
        // the parser returned.
        if (colour.first == category) member = colour.second;
      });
      continue;
    }
    auto flag = ParseBooleanFromXML(child);
    // Any other child arrives here with an empty or different category and changes nothing.
    // <Boolean Category="Active Line"/> without a value switches the flag off.
    if (flag.first == CATEGORY_ACTIVE_LINE) activeLineEnabled = flag.second;
  }
  // Reading reports success even for a null node, in which case only the two highlighted pairs
  // have been set.
  return true;
}

// Covers the 12 pairs and 6 colours of the two visitors plus activeLineEnabled. The list is kept
// by hand, so a member left out here would make themes that differ only in it compare as equal.
bool Editor::operator==(const Editor& o) const {
  return plainText == o.plainText && selectedText == o.selectedText && activeLine == o.activeLine &&
         activeColumn == o.activeColumn && highlightAll == o.highlightAll && tags == o.tags &&
         autoTemplates == o.autoTemplates && foldingControls == o.foldingControls &&
         braceHighlight == o.braceHighlight && lineNumbersAndRuler == o.lineNumbersAndRuler &&
         spacesTabsLineEnds == o.spacesTabsLineEnds && bookmarks == o.bookmarks &&
         columnMarker == o.columnMarker && readOnlyBackground == o.readOnlyBackground &&
         lciSaved == o.lciSaved && lciUnsaved == o.lciUnsaved &&
         activeLineEnabled == o.activeLineEnabled && highlightedControlItem == o.highlightedControlItem &&
         highlightedControlItemInactive == o.highlightedControlItemInactive;
}

}  // namespace korThemes
