// The menu text format: the built-in menu bar and context menu, and the legacy menu files, are
// written one entry a line. A line is an optional closing letter "L" (the entry ends its
// submenu), a kind letter ('P' submenu, 'S' separator, 'M' command, 'C' check, 'R' radio), a
// label (quoted with " or ', or running up to a comma) and, after a comma, the command's id name:
//
//     P "&File"
//       M "&Open...", ID_FILE_OPEN
//       S
//     LM "E&xit", ID_APP_EXIT
//
// Also here: the key texts written after a tab in menu labels, and the command ids that menu
// builders treat specially. Nothing here touches a window.
#pragma once
#include <wx/string.h>

#include <functional>
#include <unordered_map>

#include "MenuStruct.h"
#include "qmKey.h"

// Reads one line of the menu text format into its label (raw, untranslated), kind letter,
// closing flag and command id name ("ID_SEPARATOR" for a separator without one). False for an
// empty line, a line of white space, or a lone closing letter.
bool wxReadMenuLine(const wxString& line, wxString& label, wxChar& kind, bool& last, wxString& name);

// Walks a menu text line by line. A line ends at LF, CR or CR LF; empty lines are skipped.
class qmMenuTextCursor {
 public:
  explicit qmMenuTextCursor(const wxString& text) : text_(text) {}
  // The next non-empty line; false at the end of the text.
  bool NextLine(wxString& line);

 private:
  const wxString& text_;
  size_t pos_ = 0;
};

// A label as menus show it: its translation in the user-interface catalogue (unchanged without
// one), with every backslash-'t' pair turned into a tab, which starts the accelerator.
wxString qmTreatMenuLabel(const wxString& raw);

// Reads the entries of one submenu body into `parent` (its children are replaced) up to and
// including the line carrying the closing letter, or to the end of the text.
void wxLoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& parent);

// Reads the top-level menus of a menu text into `menus` (replacing what it held); every other
// line at the top level is skipped. False for an empty text, which leaves `menus` as it was.
bool qmReadMenuText(const wxString& text, MenuStructList& menus);

// The built-in menu bar and context menu in the menu text format (untranslated English).
const wxString& qmBuiltinMenuBarText();
const wxString& qmBuiltinPopupMenuText();

// ---- Building menus from the model ----------------------------------------------------------

// Command ids of the items that stand for a generated submenu.
enum class qmMenuPlaceholder {
  None,
  RecentFiles,        // ID_FILE_MRU_FILE1
  ViewAs,             // ID_VIEW_AS_FILETYPE1
  Toolbars,           // ID_VIEW_TOOLBAR1
  Conversions,        // ID_FILE_CONVERT_START
  RecentProjects,     // ID_PROJFILE_MRU_FILE1
  ViewEncodings,      // ID_FILE_VIEWENCODING_START
  RecentRemoteFiles,  // ID_REMOTE_MRU_FILE1
  Scripts,            // ID_SCRIPT_FILE1 to ID_SCRIPT_FILEN
};
qmMenuPlaceholder qmMenuPlaceholderOf(int id);

// The id a menu item is given: the toolkit's standard id for copy, cut, paste and select all
// (so that text fields in dialogs and panes take them), every other id unchanged.
int qmMenuItemId(int commandId);

// The display text of a binding in a menu: its first key, and ", " and the second key of a
// chord. The Control key is written "Ctrl", as the toolkit's menus name it.
wxString qmKeyCommandText(const _wxKeyCommand& binding);

// The key of every command, collected in one pass over a key table: a menu rebuild looks each
// item up here instead of searching the table per item. A command with several bindings shows
// the first one in table order.
class qmMenuKeyTexts {
 public:
  // Hands out the table's bindings one by one; false when there are no more.
  using BindingSource = std::function<bool(const _wxKeyCommand*& binding)>;

  qmMenuKeyTexts() = default;
  explicit qmMenuKeyTexts(const BindingSource& next);
  // The bindings of a key table (none for a null table).
  static qmMenuKeyTexts FromTable(wxKeyTab* table);

  // The key text of a command; empty when it has no key.
  wxString Text(int commandId) const;
  // Whether the key of a command is a chord of two keys.
  bool IsChord(int commandId) const;
  size_t size() const { return keys_.size(); }

 private:
  std::unordered_map<int, _wxKeyCommand> keys_;
};

// A menu item's label with a command's key: the key text after a tab, replacing any
// accelerator the label carried. Without a key the label is unchanged.
wxString qmLabelWithKey(const wxString& label, const wxString& keyText);
