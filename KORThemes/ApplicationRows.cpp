// The table of the "Application" page's rows (see ApplicationRows.h).
#include "ApplicationRows.h"

namespace korThemes {

namespace {

// An entry of the Window section by control id; no value when the id is unknown.
ApplicationRowValue AppRowWindowColour(Theme& t, const char* id) {
  // The lookup runs on each call, so the row holds no pointer of its own into a theme. The entry
  // found belongs to the Window section of the theme passed in, and the value must not be used
  // after that theme is gone.
  ControlIdColor* entry = t.windowLayout.FindColor(id);
  // GetColor() on a non-const entry returns a Color&, which selects the constructor that sets
  // `colour`. Writing through that pointer changes the theme itself. When the lookup gives null,
  // all four pointers of the result stay null, so a caller has to test the pointer before using
  // it.
  return entry ? ApplicationRowValue(entry->GetColor()) : ApplicationRowValue();
}
ApplicationRowValue AppRowWindowGradient(Theme& t, const char* id) {
  // Colours and gradients are looked up separately, so a row must use the macro that fits its id:
  // QM_WC reaches FindColor and QM_WG reaches FindGradient. An id passed to the wrong one still
  // compiles, because it is just a string.
  ControlIdGradient* entry = t.windowLayout.FindGradient(id);
  // The Gradient& overload sets `gradient` alone, which matches the GRADIENT kind that QM_WG
  // stores in the row.
  return entry ? ApplicationRowValue(entry->GetGradient()) : ApplicationRowValue();
}

}  // namespace

// The id has to be a string literal. It is pasted into the lambda body, so the lambda captures
// nothing and can convert to the plain function pointer in ApplicationRow::value. Passing the id
// as a variable of a helper function would need a capture, and the conversion would no longer
// compile.
#define QM_WC(cat, label, id) {cat, label, ApplicationRow::COLOUR, [](Theme& t) { return AppRowWindowColour(t, id); }, false}
// The final false is onlyWithoutSyntax, and all four macros set it that way. A row that depends on
// the theme mode, or one of kind FONT, is therefore written out in full in the table.
#define QM_WG(cat, label, id) {cat, label, ApplicationRow::GRADIENT, [](Theme& t) { return AppRowWindowGradient(t, id); }, false}
// `member` is pasted as a field name of the Editor section, so a misspelt field stops the build,
// while a misspelt control id in QM_WC or QM_WG shows up only at run time as an empty value.
#define QM_EP(cat, label, member) {cat, label, ApplicationRow::PAIR, [](Theme& t) { return ApplicationRowValue(t.editor.member); }, false}
// The kind is fixed by the macro, but the pointer that gets set follows from the field's type. A
// ColorBgFg field used here would compile and give a COLOUR row whose `colour` is null and whose
// `pair` is set, so choose QM_EC for Color fields and QM_EP for pairs.
#define QM_EC(cat, label, member) {cat, label, ApplicationRow::COLOUR, [](Theme& t) { return ApplicationRowValue(t.editor.member); }, false}

// Looks up nothing in a theme: the table holds just labels, kinds and functions, and one table
// serves every theme. A row's value appears when its function is called with a theme.
const std::vector<ApplicationRow>& AllApplicationRows() {
  // Built on the first call and constant afterwards, so the addresses of its rows stay valid for
  // the pointers that ApplicationRowsOf hands out. Within a category, the order here is the order
  // shown. Some ids occur in two categories: "ID_MENU_SEPARATOR" backs both "Toolbar Separator" in
  // 2 and "Separator" in 5, so an edit of either row changes the same theme entry and shows in
  // both.
  static const std::vector<ApplicationRow> rows = {
      {0, "Dockable Window Font", ApplicationRow::FONT,
       [](Theme& t) { return ApplicationRowValue(t.windowLayout.dockableWindowFont); }, false},
      QM_WC(0, "Dockable Pane Background", "ID_DOCKABLE_WINDOW_BACKGROUND"),
      QM_WC(0, "Dockable Pane Text", "ID_DOCKABLE_WINDOW_TEXT"),
      QM_WG(0, "Dockable Pane Caption Background", "ID_DOCKABLE_WINDOW_CAPTION_BACKGROUND_GRADIENT"),
      QM_WC(0, "Dockable Pane Caption Text", "ID_DOCKABLE_WINDOW_CAPTION_TEXT"),
      QM_WC(0, "Dockable Pane Caption Button Icon", "ID_DOCKABLE_WINDOW_CAPTION_BUTTON"),
      QM_WC(0, "Dockable Pane Caption Button Background (Highlighted)", "ID_DOCKABLE_WINDOW_CAPTION_BUTTON_HIGHLIGHT"),
      QM_WC(0, "Dockable Pane Caption Button Background (Pressed)", "ID_DOCKABLE_WINDOW_CAPTION_BUTTON_MOUSEDOWN"),
      QM_WG(0, "Pane Divider Gradient", "ID_APPLICATION_PANE_DIVIDER"),
      QM_WC(0, "Splitter Window Divider", "ID_SPLITTER_DIVIDER"),
      QM_WG(0, "Hidden Dockable Pane Background", "ID_DOCKABLE_WINDOW_HIDDEN_BACKGROUND"),
      QM_WC(0, "Hidden Dockable Pane Text And Border", "ID_DOCKABLE_WINDOW_HIDDEN_TEXT_AND_BORDER"),
      QM_WC(0, "Empty Application Background", "ID_APPLICATION_BACKGROUND"),
      {0, "Matched String Text", ApplicationRow::PAIR,
       [](Theme& t) { return ApplicationRowValue(t.windowLayout.matchedStringText); }, true},

      QM_WG(1, "File View Tabs Area Background", "ID_GROUPTABS_BACKGROUND"),
      QM_WG(1, "File Tabs Area Background", "ID_FILETABS_BACKGROUND"),
      QM_WG(1, "Output Tabs Area Background", "ID_OUTPUTTABS_BACKGROUND"),
      QM_WG(1, "Tab Background (Active)", "ID_FILETAB_BACKGROUND_ACTIVE"),
      QM_WG(1, "Tab Background (Inactive)", "ID_FILETAB_BACKGROUND"),
      QM_WC(1, "Tab Border", "ID_FILETAB_BORDER_ACCENT"),
      QM_WC(1, "Tab Text (Active)", "ID_FILETAB_TEXT_ACTIVE"),
      QM_WC(1, "Tab Text (Inactive)", "ID_FILETAB_TEXT"),
      QM_WC(1, "Tab Close Button", "ID_FILETAB_BUTTON"),
      QM_WC(1, "Tab Close Button Background (Highlighted)", "ID_FILETAB_BUTTON_BACKGROUND_HIGHLIGHT"),
      QM_WC(1, "Tab Close Button Background (Pressed)", "ID_FILETAB_BUTTON_BACKGROUND_MOUSEDOWN"),
      QM_WC(1, "Tab Control Buttons", "ID_FILETAB_CONTROLBUTTONS"),
      QM_WC(1, "Tab Control Buttons Background (Highlighted)", "ID_FILETAB_CONTROLBUTTONS_BACKGROUND_HIGHLIGHT"),
      QM_WC(1, "Tab Control Buttons Background (Pressed)", "ID_FILETAB_CONTROLBUTTONS_BACKGROUND_MOUSEDOWN"),

      QM_WG(2, "Toolbar Background", "ID_TOOLBAR_GRADIENT"),
      QM_WC(2, "Toolbar Text", "ID_MENU_TOP_LEVEL_TEXT"),
      QM_WC(2, "Toolbar Text (Disabled)", "ID_MENU_TOP_LEVEL_TEXT_DISABLED"),
      QM_WC(2, "Toolbar Separator", "ID_MENU_SEPARATOR"),
      QM_WC(2, "Toolbar Button Background (Highlighted)", "ID_MENU_ITEM_BACKGROUND_HIGHLIGHT"),
      QM_WC(2, "Toolbar Button Background (Pressed)", "ID_MENU_ITEM_CHECKED_BACKGROUND_HIGHLIGHT"),
      QM_WC(2, "Toolbar Button Background (Toggled)", "ID_MENU_ITEM_CHECKED_BACKGROUND_TOGGLE"),
      QM_WC(2, "Toolbar Button Border (Highlighted)", "ID_MENU_ITEM_BORDER_HIGHLIGHT"),
      QM_WC(2, "Toolbar Button Border (Toggled)", "ID_MENU_ITEM_BORDER_TOGGLE"),
      QM_WC(2, "Toolbar Gripper", "ID_TOOLBAR_GRIPPER"),
      QM_WC(2, "Toolbar Gripper Shadow", "ID_TOOLBAR_GRIPPER_SHADOW"),
      QM_WG(2, "Toolbar Dropdown Button Background", "ID_TOOLBAR_CUSTOMIZE_BUTTON_GRADIENT"),
      QM_WG(2, "Toolbar Dropdown Button Background (Highlighted)", "ID_TOOLBAR_CUSTOMIZE_BUTTON_GRADIENT_HIGHLIGHT"),
      QM_WC(2, "Toolbar Dropdown Button Icon", "ID_TOOLBAR_CUSTOMIZE_BUTTON_ICON"),

      QM_WG(3, "Button Background", "ID_BUTTON_BACKGROUND_GRADIENT"),
      QM_WG(3, "Button Background (Pressed)", "ID_BUTTON_BACKGROUND_GRADIENT_CHECKED"),
      QM_WC(3, "Button Text", "ID_BUTTON_TEXT"),
      QM_WC(3, "Button Text (Pressed)", "ID_BUTTON_TEXT_CHECKED"),
      QM_WC(3, "Button Border", "ID_BUTTON_BORDER"),
      QM_WC(3, "Button Border (Pressed)", "ID_BUTTON_BORDER_CLICKED"),
      QM_WC(3, "Input Field Background", "ID_TEXTCONTROL_BACKGROUND"),
      QM_WC(3, "Input Field Text", "ID_TEXTCONTROL_TEXT"),
      QM_EP(3, "Highlighted List/Tree Control Item", highlightedControlItem),
      QM_EP(3, "Highlighted List/Tree Control Item (Inactive)", highlightedControlItemInactive),
      QM_WG(3, "Status Bar Background", "ID_STATUSBAR_GRADIENT"),
      QM_WC(3, "Status Bar Separator", "ID_STATUSBAR_SEPARATOR"),
      QM_WC(3, "Status Bar Text", "ID_STATUSBAR_TEXT"),
      QM_WG(3, "List Control Header Background", "ID_HEADER_BACKGROUND_GRADIENT"),
      QM_WC(3, "List Control Header Text", "ID_HEADER_TEXT"),
      QM_WC(3, "List Control Header Column Separator", "ID_HEADER_BORDER"),
      QM_WC(3, "Scroll Bar Knob", "ID_SCROLLBAR_KNOB"),
      QM_WC(3, "Scroll Bar Knob (Highlighted)", "ID_SCROLLBAR_KNOB_HIGHLIGHTED"),

      QM_EP(4, "Active Line", activeLine),
      QM_EC(4, "Bookmarks", bookmarks),
      QM_EP(4, "Brace Highlight", braceHighlight),
      QM_EC(4, "Column Marker", columnMarker),
      QM_EP(4, "Folding Controls", foldingControls),
      QM_EP(4, "Highlight All", highlightAll),
      QM_EC(4, "Line Change Indicator - Saved", lciSaved),
      QM_EC(4, "Line Change Indicator - Unsaved", lciUnsaved),
      QM_EP(4, "Plain Text", plainText),
      QM_EP(4, "Ruler, Line Number, Column", lineNumbersAndRuler),
      QM_EP(4, "Selected Text", selectedText),
      QM_EC(4, "Spaces, Tabs, Line Ends", spacesTabsLineEnds),

      QM_WG(5, "Main menu background gradient", "ID_MENU_BAR_BACKGROUND_GRADIENT"),
      QM_WC(5, "Main menu background (active)", "ID_MENU_TOP_LEVEL_BACKGROUND_ACTIVE"),
      QM_WC(5, "Main menu text", "ID_MENU_TOP_LEVEL_TEXT"),
      QM_WC(5, "Main menu text (active)", "ID_MENU_TOP_LEVEL_TEXT_ACTIVE"),
      QM_WC(5, "Separator", "ID_MENU_SEPARATOR"),
      QM_WC(5, "Drop-down menu background", "ID_MENU_BACKGROUND"),
      QM_WC(5, "Drop-down menu border", "ID_MENU_BORDER"),
      QM_WC(5, "Drop-down menu text", "ID_MENU_TEXT"),
      QM_WC(5, "Drop-down menu text (disabled)", "ID_MENU_TEXT_DISABLED"),
      QM_WC(5, "Menu item text (highlighted)", "ID_MENU_ITEM_TEXT_HIGHLIGHT"),
      QM_WC(5, "Menu item background (highlighted)", "ID_MENU_ITEM_BACKGROUND_HIGHLIGHT"),
      QM_WC(5, "Menu item border (highlighted)", "ID_MENU_ITEM_BORDER_HIGHLIGHT"),
      QM_WC(5, "Checked item background", "ID_MENU_ITEM_CHECKED_BACKGROUND"),
      QM_WC(5, "Checked item background (highlighted)", "ID_MENU_ITEM_CHECKED_BACKGROUND_HIGHLIGHT"),
      QM_WC(5, "Checked item border", "ID_MENU_ITEM_CHECKED_BORDER"),
      QM_WC(5, "Checked item border (highlighted)", "ID_MENU_ITEM_CHECKED_BORDER_HIGHLIGHT"),
  };
  return rows;
}

#undef QM_WC
#undef QM_WG
#undef QM_EP
#undef QM_EC

// Filters the table in one pass and keeps its order. A category that no row carries, such as 6 or
// -1, gives an empty vector. The pointers refer to the static table, so the caller must not delete
// them.
std::vector<const ApplicationRow*> ApplicationRowsOf(int category) {
  std::vector<const ApplicationRow*> rows;
  // The loop variable must stay a reference: the address taken below has to be that of the table's
  // row, not of a copy that ends with the iteration.
  for (const ApplicationRow& row : AllApplicationRows()) {
    if (row.category != category) continue;
    // The mode is read at the time of the call, so a list fetched earlier does not follow a later
    // change of Theme::mode. For category 0 the result has 14 rows in MODE_EDITOR_NO_SYNTAX and 13
    // in other modes, where "Matched String Text" is left out.
    if (row.onlyWithoutSyntax && Theme::mode != Theme::MODE_EDITOR_NO_SYNTAX) continue;
    rows.push_back(&row);
  }
  return rows;
}

}  // namespace korThemes
