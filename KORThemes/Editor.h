// The Editor section of a theme: the colours of the text editing area by category, the
// active-line switch and the highlighted-item colours of themed lists and trees.
#pragma once
#include <libxml/tree.h>

#include <string>
#include <utility>

#include "ColorBgFg.h"

namespace korThemes {

class Editor {
 public:
  static const char* const TAG;          // "Editor"
  static const char* const TAG_COLOR;    // "Color"
  static const char* const TAG_BOOLEAN;  // "Boolean"
  static const char* const ATTRIBUTE_CATEGORY;
  static const char* const ATTRIBUTE_VALUE;
  static const char* const VALUE_TRUE;
  static const char* const VALUE_FALSE;

  static const char* const CATEGORY_PLAIN_TEXT;                        // "Text"
  static const char* const CATEGORY_SELECTED_TEXT;                     // "Selected Text"
  static const char* const CATEGORY_ACTIVE_LINE;                       // "Active Line"
  static const char* const CATEGORY_ACTIVE_COLUMN;                     // "Active Column"
  static const char* const CATEGORY_HIGHLIGHT_ALL;                     // "Highlight All"
  static const char* const CATEGORY_TAGS;                              // "HTML/XML Tags"
  static const char* const CATEGORY_AUTO_TEMPLATES;                    // "Auto Templates"
  static const char* const CATEGORY_FOLDING_CONTROLS;                  // "Folding Controls"
  static const char* const CATEGORY_BRACE_HIGHLIGHT;                   // "Brace Highlight"
  static const char* const CATEGORY_LINE_NUMBERS_AND_RULERS;           // "Line Numbers and Ruler"
  static const char* const CATEGORY_SPACES_TABS_LINE_ENDS;             // "Spaces, Tabs, Line Terminators"
  static const char* const CATEGORY_BOOKMARKS;                         // "Bookmarks"
  static const char* const CATEGORY_COLUMN_MARKER;                     // "Column Markers"
  static const char* const CATEGORY_READ_ONLY_BACKGROUND;              // "Read-Only Background"
  static const char* const CATEGORY_LCI_SAVED;                         // "LCI Saved"
  static const char* const CATEGORY_LCI_UNSAVED;                       // "LCI Unsaved"
  static const char* const CATEGORY_HIGHLIGHTED_CONTROL_ITEM;          // "Highlighted Control Item"
  static const char* const CATEGORY_HIGHLIGHTED_CONTROL_ITEM_INACTIVE; // "Highlighted Control Item Inactive"

  // Appends the "Editor" element with every member.
  void ParseToXML(xmlNode* parent) const;
  // Reads an "Editor" element; members it does not mention keep their values.
  bool ParseFromXML(xmlNode* node);

  static void ParseColorToXML(xmlNode* parent, const std::string& category, const Color& colour);
  static void ParseBooleanToXML(xmlNode* parent, const std::string& category, bool value);
  static std::pair<std::string, Color> ParseColorFromXML(xmlNode* node);
  static std::pair<std::string, bool> ParseBooleanFromXML(xmlNode* node);

  bool operator==(const Editor& o) const;
  bool operator!=(const Editor& o) const { return !(*this == o); }

  ColorBgFg plainText;
  ColorBgFg selectedText;
  ColorBgFg activeLine;
  ColorBgFg activeColumn;
  ColorBgFg highlightAll;
  ColorBgFg tags;
  ColorBgFg autoTemplates;
  ColorBgFg foldingControls;
  ColorBgFg braceHighlight;
  ColorBgFg lineNumbersAndRuler;
  Color spacesTabsLineEnds;
  Color bookmarks;
  Color columnMarker;
  Color readOnlyBackground;
  Color lciSaved;
  Color lciUnsaved;
  bool activeLineEnabled = true;
  ColorBgFg highlightedControlItem;
  ColorBgFg highlightedControlItemInactive;

 private:
  // The twelve pairs and six colours in written order, with their categories.
  template <typename Self, typename F> static void ForEachPair(Self& self, F f);
  template <typename Self, typename F> static void ForEachColor(Self& self, F f);
};

}  // namespace korThemes
