// The Window section of a theme: the colours and gradients of the application's chrome by
// control id, the font of the dockable panes and the colour pair of matched string text.
#pragma once
#include <libxml/tree.h>

#include <map>
#include <string>

#include "ColorBgFg.h"
#include "ControlId.h"
#include "Font.h"

namespace korThemes {

class WindowLayout {
 public:
  static const char* const TAG;                            // "Window"
  static const char* const DOCKABLE_WINDOW_FONT_CATEGORY;  // "Dockable Windows"
  static const char* const MATCHED_STRING_TEXT_CATEGORY;   // "Matched String Text"

  WindowLayout();
  WindowLayout(const WindowLayout& other);
  WindowLayout& operator=(const WindowLayout& other);

  void CopyFrom(const WindowLayout& other);

  // Appends the "Window" element with every entry.
  void ParseToXML(xmlNode* parent) const;
  // Reads a "Window" element, then gives entries the file did not hold their fall-backs.
  bool ParseFromXML(xmlNode* node);

  bool operator==(const WindowLayout& other) const;
  bool operator!=(const WindowLayout& other) const { return !(*this == other); }

  // Entries by control id, ordered byte-wise by id.
  const std::map<std::string, ControlIdColor*>& GetColors() const { return controlIdColors_; }
  const std::map<std::string, ControlIdGradient*>& GetGradients() const { return controlIdGradients_; }
  ControlIdColor* FindColor(const std::string& id) const;
  ControlIdGradient* FindGradient(const std::string& id) const;

 private:
  std::map<std::string, ControlIdColor*> controlIdColors_;
  std::map<std::string, ControlIdGradient*> controlIdGradients_;

  void Init();
  void Init(ControlIdColor& entry, const char* id);
  void Init(ControlIdGradient& entry, const char* id);

 public:
  Font dockableWindowFont;

#define QM_WINDOW_C(member, id) ControlIdColor member;
#define QM_WINDOW_G(member, id) ControlIdGradient member;
#include "WindowLayoutEntries.inc"
#undef QM_WINDOW_C
#undef QM_WINDOW_G

  // The drop-down menus' names for colours they share with the toolbar.
  ControlIdColor& menuItemBackgroundHighlight;         // ID_MENU_ITEM_BACKGROUND_HIGHLIGHT
  ControlIdColor& menuItemBorderHighlight;             // ID_MENU_ITEM_BORDER_HIGHLIGHT
  ControlIdColor& menuBarText;                         // ID_MENU_TOP_LEVEL_TEXT
  ControlIdColor& menuSeparator;                       // ID_MENU_SEPARATOR
  ControlIdColor& menuItemCheckedBackgroundHighlight;  // ID_MENU_ITEM_CHECKED_BACKGROUND_HIGHLIGHT

  ColorBgFg matchedStringText;
};

}  // namespace korThemes
