// Theme readers (see ThemeProperty.h).
#include "ThemeProperty.h"

#include "Theme.h"
#include "ThemeLibrary.h"

namespace korThemes {

namespace {
// Null in two cases, with no library yet or with a library that has no current theme; the section
// getters below treat both alike and fall back to their defaults.
const Theme* CurrentTheme() {
  ThemeLibrary* library = ThemeLibrary::GetPtr();
  return library ? library->GetCurrent() : nullptr;
}
}  // namespace

// The reference points into the current theme or at the static fallback, so it is good for one
// load and not for keeping. Readers copy values out of it and look the section up again on the
// next load, which is how a change of theme reaches them.
const WindowLayout& ThemeProperty::GetWindowLayout() {
  if (const Theme* t = CurrentTheme()) return t->windowLayout;
  // Without a theme every colour is white: the text of fields and panes is made black so that
  // it shows on their white backgrounds.
  static const WindowLayout defaults = [] {
    // Built once, on the first call made without a theme, and shared by later ones. Only the two
    // text entries below differ from a default WindowLayout.
    WindowLayout layout;
    // GetColor() gives write access to the entry here, so assigning to its result changes the
    // layout itself.
    layout.textControlText.GetColor() = Color(0, 0, 0);
    layout.dockableWindowText.GetColor() = Color(0, 0, 0);
    return layout;
  }();
  return defaults;
}

// Same lookup as GetWindowLayout, but the fallback is a plain default Editor with no colour
// adjusted.
const Editor& ThemeProperty::GetEditor() {
  if (const Theme* t = CurrentTheme()) return t->editor;
  static const Editor defaults;
  return defaults;
}

const Compare& ThemeProperty::GetCompare() {
  if (const Theme* t = CurrentTheme()) return t->compare;
  static const Compare defaults;
  return defaults;
}

// Constructor for readers that hold no other reader. Those with a scrollBar or header member write
// theirs out, to pass the id on in the initializer list. LoadTheme is not virtual, so calling it
// during construction is a direct call; the virtual Load forwards to the same function, and a new
// reader and a reloaded one get their values the same way.
#define QM_READER_CTOR(Name) \
  Name::Name(int id) { LoadTheme(id); }

QM_READER_CTOR(ThemePropertyScrollBar)
void ThemePropertyScrollBar::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  knob = wl.scrollBarKnob.GetColor();
  knobHighlighted = wl.scrollBarKnobHighlighted.GetColor();
  // Only the background depends on the id. Readers that own a scroll bar hand their own id down to
  // it, so these numbers must keep their meaning across the readers: id 1 on a text control gives
  // both the field and its scroll bar the editor background, while id 3 or 4 matches neither test
  // and gets the scroll bar's own entry.
  if (id == 2) background = GetCompare().textMatchPair.background;
  else if (id == 1) background = GetEditor().plainText.background;
  else background = wl.scrollBarBackground.GetColor();
}

QM_READER_CTOR(ThemePropertyAuiMDIChildFrame)
void ThemePropertyAuiMDIChildFrame::LoadTheme(int) { background = GetWindowLayout().dockableWindowBackground.GetColor(); }

QM_READER_CTOR(ThemePropertyStaticText)
void ThemePropertyStaticText::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  // Ids 1 and 2 both count as dialogs here, whereas ThemePropertyStaticBox treats only id 1 so:
  // with id 2 a static text takes dialogText2 and a static box label takes dockableWindowText.
  text = (id == 1 || id == 2) ? wl.dialogText2.GetColor() : wl.dockableWindowText.GetColor();
}

QM_READER_CTOR(ThemePropertyHeader)
void ThemePropertyHeader::LoadTheme(int) {
  // The id plays no part, so a header nested in a grid or a list looks the same whatever id its
  // owner passes.
  const WindowLayout& wl = GetWindowLayout();
  text = wl.headerText.GetColor();
  border = wl.headerBorder.GetColor();
  background = wl.headerBackgroundGradient.GetGradient();
}

QM_READER_CTOR(ThemePropertyButton)
void ThemePropertyButton::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  text = wl.buttonText.GetColor();
  textChecked = wl.buttonTextChecked.GetColor();
  border = wl.buttonBorder.GetColor();
  borderClicked = wl.buttonBorderClicked.GetColor();
  background = wl.buttonBackgroundGradient.GetGradient();
  backgroundChecked = wl.buttonBackgroundGradientChecked.GetGradient();
  dockableBackground = wl.dockableWindowBackground.GetColor();
}

QM_READER_CTOR(ThemePropertyStaticBox)
void ThemePropertyStaticBox::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  label = id == 1 ? wl.dialogText2.GetColor() : wl.dockableWindowText.GetColor();
  border = wl.buttonBorder.GetColor();
}

// The scroll bar is loaded twice during construction, first by its own constructor and then by
// LoadTheme; the second load only repeats the values.
ThemePropertyTreeCtrl::ThemePropertyTreeCtrl(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyTreeCtrl::LoadTheme(int id) {
  // A nested reader must be reloaded with its owner. Without this call a later Load would refresh
  // the tree's own colours and leave the scroll bar on the old theme.
  scrollBar.Load(id);
  const WindowLayout& wl = GetWindowLayout();
  const Editor& ed = GetEditor();
  text = wl.dockableWindowText.GetColor();
  // Highlight colours come from the editor section while the plain text and background come from
  // the window layout, so changing the editor's highlighted item entries also changes trees and
  // lists.
  highlightText = ed.highlightedControlItem.foreground;
  highlightInactiveText = ed.highlightedControlItemInactive.foreground;
  background = wl.dockableWindowBackground.GetColor();
  highlightBackground = ed.highlightedControlItem.background;
  highlightInactiveBackground = ed.highlightedControlItemInactive.background;
  font = wl.dockableWindowFont;
}

QM_READER_CTOR(ThemePropertyComboBox)
void ThemePropertyComboBox::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  buttonText = wl.buttonText.GetColor();
  border = wl.buttonBorder.GetColor();
  // The field part follows the text control entries and the drop button the button entries, so a
  // combo box matches the text fields and buttons around it.
  fieldBackground = wl.textControlBackground.GetColor();
  fieldText = wl.textControlText.GetColor();
  buttonBackground = wl.buttonBackgroundGradient.GetGradient();
}

ThemePropertyScrollWindow::ThemePropertyScrollWindow(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyScrollWindow::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  background = wl.dockableWindowBackground.GetColor();
  font = wl.dockableWindowFont;
  scrollBar.Load(id);
}

QM_READER_CTOR(ThemePropertyDockArt)
void ThemePropertyDockArt::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  applicationBackground = wl.applicationBackground.GetColor();
  captionText = wl.dockableWindowCaptionText.GetColor();
  captionButton = wl.dockableWindowCaptionButton.GetColor();
  captionButtonPressed = wl.dockableWindowCaptionButtonMouseDown.GetColor();
  captionButtonHover = wl.dockableWindowCaptionButtonHighlight.GetColor();
  // One theme entry feeds both the border and the text of auto-hide tabs; they cannot be themed
  // apart.
  autoHideTabBorder = wl.dockableWindowHiddenTextAndBorder.GetColor();
  autoHideTabText = wl.dockableWindowHiddenTextAndBorder.GetColor();
  // The gripper pair is the same one ThemePropertyToolBarArt reads, which keeps both painters in
  // step.
  gripper = wl.toolbarGripper.GetColor();
  gripperShadow = wl.toolbarGripperShadow.GetColor();
  captionBackground = wl.dockableWindowCaptionBackgroundGradient.GetGradient();
  toolbarBackground = wl.toolbarGradient.GetGradient();
  autoHideBarBackground = wl.dockableWindowHiddenBackground.GetGradient();
  paneDivider = wl.applicationPaneDivider.GetGradient();
}

QM_READER_CTOR(ThemePropertySplitterWindow)
void ThemePropertySplitterWindow::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  // Id 1 is the only special case; 0, 2 and any other id give the dockable window background.
  background = id == 1 ? GetEditor().plainText.background : wl.dockableWindowBackground.GetColor();
  sash = wl.splitterDivider.GetColor();
}

ThemePropertyHtmlListBox::ThemePropertyHtmlListBox(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyHtmlListBox::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  text = wl.dockableWindowText.GetColor();
  background = wl.dockableWindowBackground.GetColor();
  font = wl.dockableWindowFont;
  scrollBar.Load(id);
}

ThemePropertyTextCtrl::ThemePropertyTextCtrl(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyTextCtrl::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  // Text and background are taken as a pair from one source in each branch. Mixing sources could
  // put text on a background it was not chosen for.
  if (id == 1) {
    text = GetEditor().plainText.foreground;
    background = GetEditor().plainText.background;
  } else if (id == 2) {
    text = wl.dockableWindowText.GetColor();
    background = wl.dockableWindowBackground.GetColor();
  } else {
    text = wl.textControlText.GetColor();
    background = wl.textControlBackground.GetColor();
  }
  // The border and the nested scroll bar are set outside the branches because every id needs them.
  border = wl.buttonBorder.GetColor();
  scrollBar.Load(id);
}

QM_READER_CTOR(ThemePropertyTabArt)
void ThemePropertyTabArt::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  borderAccent = wl.fileTabBorderAccent.GetColor();
  activeText = wl.fileTabTextActive.GetColor();
  text = wl.fileTabText.GetColor();
  closeMark = wl.fileTabButton.GetColor();
  closeMarkHover = wl.fileTabButtonBackgroundHighlight.GetColor();
  closeMarkPressed = wl.fileTabButtonBackgroundMouseDown.GetColor();
  stripButtons = wl.fileTabControlButtons.GetColor();
  stripButtonHover = wl.fileTabControlButtonsBackgroundHighlight.GetColor();
  stripButtonPressed = wl.fileTabControlButtonsBackgroundMouseDown.GetColor();
  activeBackground = wl.fileTabBackgroundActive.GetGradient();
  background = wl.fileTabBackground.GetGradient();
  // Only the strip behind the tabs varies with the id; the tabs, close marks and strip buttons
  // share the file tab entries for all three kinds.
  if (id == 1) stripBackground = wl.outputTabsBackground.GetGradient();
  else if (id == 2) stripBackground = wl.groupTabsBackground.GetGradient();
  else stripBackground = wl.fileTabsBackground.GetGradient();
}

// The initializers follow the declaration order of the members, scrollBar before header;
// ThemePropertyListCtrl declares and lists them the other way round.
ThemePropertyGrid::ThemePropertyGrid(int id) : scrollBar(id), header(id) { LoadTheme(id); }
void ThemePropertyGrid::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  cellText = wl.dockableWindowText.GetColor();
  cellBackground = wl.dockableWindowBackground.GetColor();
  gridLines = wl.buttonBorder.GetColor();
  // Row and column labels borrow the button text and gradient, and the grid lines the button
  // border, so a grid has no entries of its own.
  labelText = wl.buttonText.GetColor();
  labelBackground = wl.buttonBackgroundGradient.GetGradient();
  font = wl.dockableWindowFont;
  scrollBar.Load(id);
  header.Load(id);
}

QM_READER_CTOR(ThemePropertyDirCtrl)
void ThemePropertyDirCtrl::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  background = wl.dockableWindowBackground.GetColor();
  text = wl.dockableWindowText.GetColor();
}

QM_READER_CTOR(ThemePropertyNetQueueItem)
void ThemePropertyNetQueueItem::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  background = wl.dockableWindowBackground.GetColor();
  font = wl.dockableWindowFont;
}

QM_READER_CTOR(ThemePropertyStaticLine)
void ThemePropertyStaticLine::LoadTheme(int) { line = GetWindowLayout().buttonBorder.GetColor(); }

ThemePropertyPanel::ThemePropertyPanel(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyPanel::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  // Id 1 changes only the background and keeps the dockable text colour; id 2 replaces both with
  // the second dialog pair.
  if (id == 1) {
    background = GetCompare().textMatchPair.background;
    text = wl.dockableWindowText.GetColor();
  } else if (id == 2) {
    background = wl.dialogBackground2.GetColor();
    text = wl.dialogText2.GetColor();
  } else {
    background = wl.dockableWindowBackground.GetColor();
    text = wl.dockableWindowText.GetColor();
  }
  scrollBar.Load(id);
}

QM_READER_CTOR(ThemePropertyAuiMDIParentFrame)
void ThemePropertyAuiMDIParentFrame::LoadTheme(int) {
  documentBackground = GetEditor().plainText.background;
  frameBackground = GetWindowLayout().dockableWindowBackground.GetColor();
}

ThemePropertyControl::ThemePropertyControl(int id) : scrollBar(id) { LoadTheme(id); }
void ThemePropertyControl::LoadTheme(int id) {
  scrollBar.Load(id);
  const WindowLayout& wl = GetWindowLayout();
  // Ids 1 and 2 choose the same backgrounds as ThemePropertyScrollBar does, so the control and its
  // scroll bar blend. For 3 and 4 the scroll bar has no case and keeps its own background. Any id
  // outside 1 to 4, negative ones included, takes the default.
  switch (id) {
    case 1: background = GetEditor().plainText.background; break;
    case 2: background = GetCompare().textMatchPair.background; break;
    case 3: background = GetCompare().binaryMatchPair.background; break;
    case 4: background = GetCompare().folderMatchPair.background; break;
    default: background = wl.dockableWindowBackground.GetColor(); break;
  }
  // The button gradient is read for every id, next to the plain background.
  gradient = wl.buttonBackgroundGradient.GetGradient();
}

// The empty LoadTheme is still required: the constructor and the Load override declared by the
// reader macro both call it.
QM_READER_CTOR(ThemePropertyGauge)
void ThemePropertyGauge::LoadTheme(int) {}

QM_READER_CTOR(ThemePropertyStatusBar)
void ThemePropertyStatusBar::LoadTheme(int) {
  const WindowLayout& wl = GetWindowLayout();
  text = wl.statusBarText.GetColor();
  separator = wl.statusBarSeparator.GetColor();
  gradient = wl.statusBarGradient.GetGradient();
}

ThemePropertyListCtrl::ThemePropertyListCtrl(int id) : header(id), scrollBar(id) { LoadTheme(id); }
void ThemePropertyListCtrl::LoadTheme(int id) {
  const WindowLayout& wl = GetWindowLayout();
  const Editor& ed = GetEditor();
  // The range is inclusive at both ends: ids 1 and 5 give the dockable pane colours, 0 and 6 the
  // text field colours. The flag is used for background and text together so that the two stay a
  // matching pair.
  const bool pane = id >= 1 && id <= 5;
  background = pane ? wl.dockableWindowBackground.GetColor() : wl.textControlBackground.GetColor();
  text = pane ? wl.dockableWindowText.GetColor() : wl.textControlText.GetColor();
  itemHighlightBackground = ed.highlightedControlItem.background;
  itemHighlightInactiveBackground = ed.highlightedControlItemInactive.background;
  itemHighlightText = ed.highlightedControlItem.foreground;
  itemHighlightInactiveText = ed.highlightedControlItemInactive.foreground;
  font = wl.dockableWindowFont;
  // The header ignores the id, but the scroll bar applies its own rules to it: with id 5 the list
  // is a pane and the scroll bar uses its own background entry.
  header.Load(id);
  scrollBar.Load(id);
  border = wl.buttonBorder.GetColor();
}

QM_READER_CTOR(ThemePropertyToolBarArt)
void ThemePropertyToolBarArt::LoadTheme(int) {
  // The whole toolbar look comes from the window layout section, and the id is ignored.
  const WindowLayout& wl = GetWindowLayout();
  buttonPressedBackground = wl.toolbarButtonBackgroundPressed.GetColor();
  buttonHighlightBackground = wl.toolbarButtonBackgroundHighlight.GetColor();
  buttonToggleBackground = wl.toolbarButtonBackgroundToggle.GetColor();
  buttonHighlightBorder = wl.toolbarButtonBorderHighlight.GetColor();
  buttonToggleBorder = wl.toolbarButtonBorderToggle.GetColor();
  text = wl.toolbarText.GetColor();
  textDisabled = wl.toolbarTextDisabled.GetColor();
  gripper = wl.toolbarGripper.GetColor();
  gripperShadow = wl.toolbarGripperShadow.GetColor();
  customizeButtonIcon = wl.toolbarCustomizeButtonIcon.GetColor();
  separator = wl.toolbarSeparator.GetColor();
  background = wl.toolbarGradient.GetGradient();
  customizeButton = wl.toolbarCustomizeButtonGradient.GetGradient();
  customizeButtonHighlight = wl.toolbarCustomizeButtonGradientHighlight.GetGradient();
}

}  // namespace korThemes
