// Theme readers: one small value class per kind of themed control that copies the colours,
// gradients and fonts that kind needs out of the current theme, for a theme control id.
// Controls paint from their reader, never from the theme, and a reader keeps no reference to
// the theme: it shows the old colours until it is loaded again.
#pragma once
#include "Color.h"
#include "Compare.h"
#include "Editor.h"
#include "Font.h"
#include "Gradient.h"
#include "WindowLayout.h"

namespace korThemes {

class ThemeProperty {
 public:
  virtual ~ThemeProperty() = default;
  // Reloads every field from the current theme for the theme control id.
  virtual void Load(int id) = 0;

 protected:
  // Sections of the current theme, or default sections when no theme is current.
  static const WindowLayout& GetWindowLayout();
  static const Editor& GetEditor();
  static const Compare& GetCompare();
};

// Declares the constructor, LoadTheme and the Load override of a reader.
#define QM_THEME_READER(Name)                      \
 public:                                           \
  explicit Name(int id = 0);                       \
  void LoadTheme(int id);                          \
  void Load(int id) override { LoadTheme(id); }

class ThemePropertyScrollBar : public ThemeProperty {
  QM_THEME_READER(ThemePropertyScrollBar)
  Color knob;             // ID_SCROLLBAR_KNOB
  Color knobHighlighted;  // ID_SCROLLBAR_KNOB_HIGHLIGHTED
  Color background;       // id 2: compare text match background; 1: editor text background
};

class ThemePropertyAuiMDIChildFrame : public ThemeProperty {
  QM_THEME_READER(ThemePropertyAuiMDIChildFrame)
  Color background;  // ID_DOCKABLE_WINDOW_BACKGROUND, for every id
};

class ThemePropertyStaticText : public ThemeProperty {
  QM_THEME_READER(ThemePropertyStaticText)
  Color text;  // ids 1 and 2: ID_DIALOG_TEXT2; else ID_DOCKABLE_WINDOW_TEXT
};

class ThemePropertyHeader : public ThemeProperty {
  QM_THEME_READER(ThemePropertyHeader)
  Color text;
  Color border;
  Gradient background;
};

class ThemePropertyButton : public ThemeProperty {
  QM_THEME_READER(ThemePropertyButton)
  Color text;
  Color textChecked;
  Color border;
  Color borderClicked;
  Gradient background;
  Gradient backgroundChecked;
  Color dockableBackground;  // what the compare program's disabled buttons blend towards
};

class ThemePropertyStaticBox : public ThemeProperty {
  QM_THEME_READER(ThemePropertyStaticBox)
  Color label;  // id 1: ID_DIALOG_TEXT2; else ID_DOCKABLE_WINDOW_TEXT
  Color border;
};

class ThemePropertyTreeCtrl : public ThemeProperty {
  QM_THEME_READER(ThemePropertyTreeCtrl)
  Color text;
  Color highlightText;
  Color highlightInactiveText;
  Color background;
  Color highlightBackground;
  Color highlightInactiveBackground;
  Font font;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyComboBox : public ThemeProperty {
  QM_THEME_READER(ThemePropertyComboBox)
  Color buttonText;
  Color border;
  Color fieldBackground;
  Color fieldText;
  Gradient buttonBackground;
};

class ThemePropertyScrollWindow : public ThemeProperty {
  QM_THEME_READER(ThemePropertyScrollWindow)
  Color background;
  Font font;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyDockArt : public ThemeProperty {
  QM_THEME_READER(ThemePropertyDockArt)
  Color applicationBackground;
  Color captionText;
  Color captionButton;
  Color captionButtonPressed;
  Color captionButtonHover;
  Color autoHideTabBorder;
  Color autoHideTabText;
  Color gripper;
  Color gripperShadow;
  Gradient captionBackground;
  Gradient toolbarBackground;
  Gradient autoHideBarBackground;
  Gradient paneDivider;
};

class ThemePropertySplitterWindow : public ThemeProperty {
  QM_THEME_READER(ThemePropertySplitterWindow)
  Color background;  // id 1: editor text background; else ID_DOCKABLE_WINDOW_BACKGROUND
  Color sash;
};

class ThemePropertyHtmlListBox : public ThemeProperty {
  QM_THEME_READER(ThemePropertyHtmlListBox)
  Color text;
  Color background;
  Font font;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyTextCtrl : public ThemeProperty {
  QM_THEME_READER(ThemePropertyTextCtrl)
  Color text;        // id 1: editor text; 2: dockable pane; else the text field entries
  Color background;
  Color border;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyTabArt : public ThemeProperty {
  QM_THEME_READER(ThemePropertyTabArt)
  Color borderAccent;
  Color activeText;
  Color text;
  Color closeMark;
  Color closeMarkHover;
  Color closeMarkPressed;
  Color stripButtons;
  Color stripButtonHover;
  Color stripButtonPressed;
  Gradient activeBackground;
  Gradient background;
  Gradient stripBackground;  // id 1: output tabs; 2: group tabs; else file tabs
};

class ThemePropertyGrid : public ThemeProperty {
  QM_THEME_READER(ThemePropertyGrid)
  Color cellText;
  Color cellBackground;
  Color gridLines;
  Color labelText;
  Gradient labelBackground;
  Font font;
  ThemePropertyScrollBar scrollBar;
  ThemePropertyHeader header;
};

class ThemePropertyDirCtrl : public ThemeProperty {
  QM_THEME_READER(ThemePropertyDirCtrl)
  Color background;
  Color text;
};

class ThemePropertyNetQueueItem : public ThemeProperty {
  QM_THEME_READER(ThemePropertyNetQueueItem)
  Color background;
  Font font;
};

class ThemePropertyStaticLine : public ThemeProperty {
  QM_THEME_READER(ThemePropertyStaticLine)
  Color line;
};

class ThemePropertyPanel : public ThemeProperty {
  QM_THEME_READER(ThemePropertyPanel)
  Color background;
  Color text;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyAuiMDIParentFrame : public ThemeProperty {
  QM_THEME_READER(ThemePropertyAuiMDIParentFrame)
  Color documentBackground;
  Color frameBackground;
};

// The custom control base: background by id (1 editor text, 2 to 4 the compare views).
class ThemePropertyControl : public ThemeProperty {
  QM_THEME_READER(ThemePropertyControl)
  ThemePropertyScrollBar scrollBar;
  Color background;
  Gradient gradient;
};

// The themed gauge keeps the platform's look: nothing to read.
class ThemePropertyGauge : public ThemeProperty {
  QM_THEME_READER(ThemePropertyGauge)
};

class ThemePropertyStatusBar : public ThemeProperty {
  QM_THEME_READER(ThemePropertyStatusBar)
  Color text;
  Color separator;
  Gradient gradient;
};

class ThemePropertyListCtrl : public ThemeProperty {
  QM_THEME_READER(ThemePropertyListCtrl)
  Color background;  // ids 1 to 5: dockable pane; else text field
  Color itemHighlightBackground;
  Color itemHighlightInactiveBackground;
  Color text;
  Color itemHighlightText;
  Color itemHighlightInactiveText;
  Color border;
  Font font;
  ThemePropertyHeader header;
  ThemePropertyScrollBar scrollBar;
};

class ThemePropertyToolBarArt : public ThemeProperty {
  QM_THEME_READER(ThemePropertyToolBarArt)
  Color buttonPressedBackground;    // ID_MENU_ITEM_CHECKED_BACKGROUND_HIGHLIGHT
  Color buttonHighlightBackground;  // ID_MENU_ITEM_BACKGROUND_HIGHLIGHT
  Color buttonToggleBackground;     // ID_MENU_ITEM_CHECKED_BACKGROUND_TOGGLE
  Color buttonHighlightBorder;      // ID_MENU_ITEM_BORDER_HIGHLIGHT
  Color buttonToggleBorder;         // ID_MENU_ITEM_BORDER_TOGGLE
  Color text;                       // ID_MENU_TOP_LEVEL_TEXT
  Color textDisabled;               // ID_MENU_TOP_LEVEL_TEXT_DISABLED
  Color gripper;
  Color gripperShadow;
  Color customizeButtonIcon;
  Color separator;                  // ID_MENU_SEPARATOR
  Gradient background;              // ID_TOOLBAR_GRADIENT
  Gradient customizeButton;
  Gradient customizeButtonHighlight;
};

#undef QM_THEME_READER

}  // namespace korThemes
