// Reading the menu text format, the built-in menus, and the key texts of menu items.
#include "qmMenuText.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include "commandid.h"
#include "qmfunc.h"

namespace {

bool MenuTextIsSpace(wxChar c) { return wxIsspace(c) != 0; }

}  // namespace

bool wxReadMenuLine(const wxString& line, wxString& label, wxChar& kind, bool& last, wxString& name) {
  const size_t len = line.length();
  if (len == 0) return false;
  label.clear();
  size_t pos = 0;
  while (pos < len && MenuTextIsSpace(line[pos])) ++pos;
  if (pos >= len) return false;
  if (line[pos] == 'L') {
    // The closing letter: whatever follows it at once is the kind letter, a blank included.
    ++pos;
    if (pos >= len) return false;
    last = true;
  } else {
    last = false;
  }
  kind = line[pos++];
  name = kind == 'S' ? wxString("ID_SEPARATOR") : wxString();

  while (pos < len && MenuTextIsSpace(line[pos])) ++pos;
  bool ended = false;  // the label ended at its closing quote or at a comma
  if (pos < len && (line[pos] == '"' || line[pos] == '\'')) {
    const wxChar quote = line[pos++];
    const size_t close = line.find(quote, pos);
    if (close == wxString::npos) {
      label = line.Mid(pos);
      pos = len;
    } else {
      label = line.Mid(pos, close - pos);
      pos = close + 1;
      ended = true;
    }
  } else {
    const size_t comma = line.find(',', pos);
    if (comma == wxString::npos) {
      label = line.Mid(pos);
      pos = len;
    } else {
      label = line.Mid(pos, comma - pos);
      pos = comma;
      ended = true;
    }
  }
  if (ended) {
    const size_t comma = line.find(',', pos);
    if (comma != wxString::npos) {
      pos = comma + 1;
      while (pos < len && MenuTextIsSpace(line[pos])) ++pos;
      size_t end = pos;
      while (end < len && !MenuTextIsSpace(line[end])) ++end;
      name = line.Mid(pos, end - pos);
    }
  }
  return true;
}

bool qmMenuTextCursor::NextLine(wxString& line) {
  const size_t len = text_.length();
  while (pos_ < len) {
    size_t end = pos_;
    while (end < len && text_[end] != '\n' && text_[end] != '\r') ++end;
    line = text_.Mid(pos_, end - pos_);
    pos_ = end;
    if (pos_ < len) {
      // CR LF is one break; a lone CR or LF is one too.
      if (text_[pos_] == '\r' && pos_ + 1 < len && text_[pos_ + 1] == '\n') ++pos_;
      ++pos_;
    }
    if (!line.empty()) return true;
  }
  return false;
}

wxString qmTreatMenuLabel(const wxString& raw) {
  if (raw.empty()) return raw;
  wxString label = wxGetTranslation(raw);
  label.Replace(L"\\t", L"\t");
  return label;
}

void wxLoadSubMenu(qmMenuTextCursor& cursor, MenuStruct& parent) {
  parent.children.clear();
  int position = 0;
  wxString line, label, name;
  wxChar kind = ' ';
  bool last = false;
  while (cursor.NextLine(line)) {
    if (!wxReadMenuLine(line, label, kind, last, name)) continue;
    MenuStruct node;
    node.position = position;
    const wxString treated = qmTreatMenuLabel(label);
    if (kind == 'P') {
      if (!treated.empty()) {
        node.label = treated;
        node.style = "Menu";
        node.kind = 'P';
        wxLoadSubMenu(cursor, node);
      }
    } else if (kind == 'S') {
      node.label = wxGetTranslation("Separator");
      node.style = "Sep";
      node.kind = 'S';
      node.name = "ID_SEPARATOR";
    } else if (!treated.empty()) {
      node.label = treated;
      node.style = "Item";
      node.kind = kind;
      node.name = name;
    }
    parent.children.push_back(std::move(node));
    if (last) return;
    ++position;
  }
}

bool qmReadMenuText(const wxString& text, MenuStructList& menus) {
  if (text.empty()) return false;
  MenuStructList read;
  qmMenuTextCursor cursor(text);
  wxString line, label, name;
  wxChar kind = ' ';
  bool last = false;
  while (cursor.NextLine(line)) {
    if (!wxReadMenuLine(line, label, kind, last, name) || kind != 'P') continue;
    MenuStruct node;
    node.label = node.name = qmTreatMenuLabel(label);
    node.style = "Menu";
    node.kind = 'P';
    node.position = static_cast<int>(read.size());
    wxLoadSubMenu(cursor, node);
    read.push_back(std::move(node));
  }
  menus = std::move(read);
  return true;
}

const wxString& qmBuiltinMenuBarText() {
  static const wxString text = wxString::FromUTF8(R"QMMENU(
P "&File"
  M "&New File", ID_FILE_NEW
  M "New C&ustom...", ID_FILE_NEW_CUSTOM
  M "&Open...", ID_FILE_OPEN
  M "&Quick Open...", ID_FILE_QUICKOPEN
  M "&Close", ID_FILE_CLOSE
  M "Close All &Files", ID_FILE_CLOSEALL
  M "Close All Fil&es Except This", ID_FILE_CLOSEALL_EXCEPT
  S
  P "FTP"
    M "FTP Browser...", ID_NET_BROWSE
    S
    M "Open from FTP...", ID_NET_OPEN
    M "Save to FTP...", ID_NET_SAVEAS
    S
    LM "Account Manager...", ID_NET_ACCOUNT_MANAGER
  S
  M "Revert to Save&d", ID_FILE_REVERT
  S
  M "&Save", ID_FILE_SAVE
  M "Save &As...", ID_FILE_SAVE_AS
  M "Save A&ll", ID_FILE_SAVE_ALL
  S
  M "Rename File", ID_FILE_RENAME
  S
  P "Encr&yption"
    M "&Encrypt File...", ID_ENCRYPT_FILE
    LM "&Decrypt File...", ID_DECRYPT_FILE
  S
  M "Delete Active File", ID_FILE_DELETE
  S
  M "Co&mpare Files...", ID_FILE_COMPAREFILES
  P "So&rt"
    M "&Sort File", ID_SORT_FILE
    M "Sort All &Files", ID_SORT_ALL_FILES
    M "Sort && &Merge All Files", ID_SORT_AND_MERGE_ALL_FILES
    LM "&Advanced Sort Options...", ID_SORT_OPTIONS
  S
  M "&Print...", ID_FILE_PRINT
  M "Print All Files", ID_FILE_PRINTALL
  P "Print Setup/Confi&guration"
    M "Page Se&tup...", ID_PAGE_SETUP
    M "Print Set&up...", ID_PRINT_SETUP
    M "Set &Printer Font...", ID_CHOOSE_PRINT_FONT
    LC "&Mirror Display Font", ID_MIRROR_DISPLAY_FONT
  S
  M "Fa&vorite Files...", ID_FAVORITE_FILES
  P "Convert To"
    LM "To", ID_FILE_CONVERT_START
  S
  P "Recent F&iles"
    LM "Recent File", ID_FILE_MRU_FILE1
  P "Recent Remote Files"
    LM "Recent Remote File", ID_REMOTE_MRU_FILE1
  P "Recent Projects"
    LM "Recent Project", ID_PROJFILE_MRU_FILE1
  S
  LM "E&xit", ID_APP_EXIT
P "&Edit"
  M "&Undo", ID_EDIT_UNDO
  M "Red&o", ID_EDIT_REDO
  S
  M "Cu&t", ID_EDIT_CUT
  M "&Copy", ID_EDIT_COPY
  M "&Paste", ID_EDIT_PASTE
  M "Paste && &Copy", ID_EDIT_PASTECOPY
  M "Cut && &Append", ID_EDIT_CUTAPPEND
  M "Cop&y && Append", ID_EDIT_COPYAPPEND
  M "Copy &File Path/Name", ID_PATH_TO_CLIPBOARD
  P "Clip&boards"
    C "&System Clipboard", ID_CLIPBOARD_NORMAL
    C "User Clipboard &1", ID_CLIPBOARD_1
    C "User Clipboard &2", ID_CLIPBOARD_2
    C "User Clipboard &3", ID_CLIPBOARD_3
    C "User Clipboard &4", ID_CLIPBOARD_4
    C "User Clipboard &5", ID_CLIPBOARD_5
    C "User Clipboard &6", ID_CLIPBOARD_6
    C "User Clipboard &7", ID_CLIPBOARD_7
    C "User Clipboard &8", ID_CLIPBOARD_8
    LC "User Clipboard &9", ID_CLIPBOARD_9
  S
  P "&Select"
    M "Select &All", ID_SELECT_ALL
    M "Select &Line", ID_SELECT_LINE
    M "Select &Word", ID_SELECT_WORD
    LM "Select Range...", ID_SET_SELECTION
  S
  P "&Insert"
    M "&Date/Time", ID_EDIT_TIMEDATE
    S
    M "&Insert color", ID_TOOLS_COLORPICKER
    S
    M "&Line", ID_INSERTLINE
    S
    M "&Template...", ID_INSERT_TEMPLATE
    S
    LP "Individual Templates"
      M "User Template0", ID_INSERTTEMP0
      M "User Template1", ID_INSERTTEMP1
      M "User Template2", ID_INSERTTEMP2
      M "User Template3", ID_INSERTTEMP3
      M "User Template4", ID_INSERTTEMP4
      M "User Template5", ID_INSERTTEMP5
      M "User Template6", ID_INSERTTEMP6
      M "User Template7", ID_INSERTTEMP7
      M "User Template8", ID_INSERTTEMP8
      LM "User Template9", ID_INSERTTEMP9
  S
  P "D&elete"
    M "&Delete", ID_DELETE
    M "Delete &Line", ID_DELETE_LINE
    M "Delete to &Start of Line", ID_DELETE_TO_STARTOFLINE
    LM "Delete to &End of Line", ID_DELETE_TO_ENDOFLINE
  S
  M "Move Line Up", ID_MOVE_LINE_UP
  M "Move Line Down", ID_MOVE_LINE_DOWN
  M "&Duplicate Line", ID_DUPLICATE_LINE
  S
  P "HE&X Functions"
    C "&Hex Edit", ID_HEX_EDIT
    M "Hex Insert/&Delete...", ID_HEX_INSERT
    LM "Hex Copy Selected &View", ID_HEX_COPY
  S
  M "Spell Chec&k", ID_SPELLCHECK
  S
  C "Read Onl&y", ID_READONLY
  S
  M "Encode Base&64", ID_EDIT_ENCODE64
  M "Decode Base6&4", ID_EDIT_DECODE64
  S
  M "Comme&nt Add", ID_ADD_COMMENT
  M "Comment Remo&ve", ID_REMOVE_COMMENT
  M "Comment Selection", ID_ADD_BLOCK_COMMENT
  M "Uncomment Selection", ID_REMOVE_BLOCK_COMMENT
  S
  LM "P&references...", wxID_PREFERENCES
P "&Search"
  M "&Find...", ID_FIND
  M "Find &Next", ID_FIND_NEXT
  M "Find Pre&vious", ID_FIND_PREV
  M "&Replace...", ID_REPLACE
  S
  C "Incremental Se&arch", ID_INCREMENTAL_SEARCH
  S
  M "Find &In Files...", ID_FIND_IN_FILES
  M "Re&place In Files...", ID_REPLACE_IN_FILES
  S
  M "&Match Brace", ID_MATCHBRACE
  S
  M "&Goto...", ID_GOTO
  S
  M "Toggle &Bookmark", ID_SET_BOOKMARK
  M "Pr&evious Bookmark", ID_GOTO_PREVBOOKMARK
  M "Next Bookmar&k", ID_GOTO_BOOKMARK
  M "Clear All B&ookmarks", ID_RESET_BOOKMARK
  M "E&dit Bookmarks...", ID_EDIT_BOOKMARK
  M "Delete &All Bookmarked Lines", ID_DELETEALL_BOOKMARK
  S
  M "Last change", ID_PREV_CHANGED_LINE
  M "Next change", ID_NEXT_CHANGED_LINE
  S
  M "&Word Count", ID_WORDCOUNT
  S
  M "Find S&ymbol", ID_FIND_TAG
  S
  M "Ch&aracter Properties", ID_CHAR_UNDERCURSOR
  S
  M "Back (last position)", ID_BACK
  LM "Forward (next position)", ID_FORWARD
P "&Project"
  M "&New Project/Workspace", ID_PROJECT_NEWPROJECT
  M "&Open Project/Workspace", ID_PROJECT_OPENPROJECT
  M "&Close Project/Workspace", ID_PROJECT_CLOSEPROJECT
  S
  M "Project &Settings", ID_PROJECTFILES
  S
  P "&Add To Project"
    M "&Files...", ID_PROJECT_ADDTOPROJECT_FILES
    S
    LM "&New Folder...", ID_PROJECT_ADDTOPROJECT_NEWFOLDER
  S
  M "&Backup Project/Workspace", ID_PROJECT_BACKUP
  M "&Restore Project/Workspace", ID_PROJECT_RESTORE
  S
  M "Ctag O&ptions...", ID_TAGOPTIONS
  M "Create CTA&G file", ID_PROJECT_CREATETAGS
  S
  LP "Recent Projects"
    LM "Recent Project", ID_PROJFILE_MRU_FILE1
P "&View"
  P "The&mes"
    M "&Manage Themes...", ID_VIEW_THEMES_MANAGE_THEMES
    LS
  S
  P "Toolbars / Windows"
    P "&Toolbars"
      LC "Toolbar&1", ID_VIEW_TOOLBAR1
    C "&Status Bar", ID_VIEW_STATUS_BAR
    S
    C "File &View", ID_PRJFRAME
    S
    C "&ASCII Table", ID_ASCII_TABLE
    S
    C "&Function List", CG_ID_VIEW_FUNCLIST
    C "S&cript List", CG_ID_VIEW_SCRIPTLIST
    C "&Macro List", CG_ID_VIEW_MACROLIST
    C "T&emplate List", CG_ID_VIEW_TEMPLATELIST
    C "&Process List", CG_ID_VIEW_PROCESSLIST
    C "Ta&g List", CG_ID_VIEW_TAGLIST
    C "&XML Manager", CG_ID_VIEW_XMLMANAGER
    S
    C "&Bookmark Viewer", CG_ID_VIEW_BOOKLIST
    C "Clipboard &History", CG_ID_VIEW_CLIPLIST
    S
    M "Uploads/Downloads", ID_SHOW_REMOTE_QUEUE
    S
    LC "O&utput Window", CG_ID_VIEW_OUTPUTWINDOW
  S
  P "&View As (Highlighting File Type)"
    LC "Language&1", ID_VIEW_AS_FILETYPE1
  P "View As (File Encoding)"
    LC "Encoding", ID_FILE_VIEWENCODING_START
  P "Set &Font"
    M "Set &Editor Font...", ID_CHOOSE_FONT
    M "Set &Hex Mode Font...", ID_CHOOSE_HEX_FONT
    LM "Set &Column Mode Font...", ID_CHOOSE_COLUMN_FONT
  S
  M "&Increase Font Size", ID_FONT_PLUS
  M "Decrease Font Si&ze", ID_FONT_MINUS
  S
  C "Toggle &Word Wrap", ID_WORD_WRAP
  S
  C "Split Horizontally", ID_SPLIT_WINDOW
  C "Split Vertically", ID_SPLIT_VERTICAL
  M "&Duplicate Window", ID_WINDOW_NEW
  S
  C "&Highlight All Selected", ID_HIGHLIGHT_ALL
  S
  C "&Display Ruler", ID_DISPLAY_RULER
  C "Display &Line Numbers", ID_DISPLAY_LINENUM
  C "Document Map", ID_DISPLAY_DOCUMENTMAP
  C "Line Change Indicator", ID_SHOW_LINECHANGEINDICATOR
  S
  C "Sh&ow Spaces/Tabs", ID_SHOW_SPACES
  C "Show Line Endin&gs", ID_SHOW_LINE_ENDS
  C "Show Page Brea&ks as Lines", ID_SHOW_PAGE_BREAKS
  S
  P "Column Markers"
    C "Show Column Markers", ID_COLUMN_MARKERS_SHOW
    M "Set Column Markers...", ID_COLUMN_MARKERS_SET
    LC "No Scroll Left Side of Marker 1", ID_COLUMN_MARKERS_NOSCROLL
  S
  P "&Spacing"
    C "&Single", ID_VIEWSPACING_NORMAL
    C "1 1/2 S&pacing", ID_VIEWSPACING_ONEHALF
    LC "&Double Spacing", ID_VIEWSPACING_DOUBLE
  S
  P "H&ide/Show Lines"
    M "&Hide/Show Selection", ID_HIDE_LINES
    M "&Collapse All", ID_COLLAPSE_ALL
    LM "&Expand All", ID_EXPAND_ALL
  S
  C "Toggle &Browser View", ID_BROWSER_MODE
  M "Refresh Browser View", ID_BROWSER_REFRESH
  S
  LC "Al&ways On Top", ID_VIEW_ALWAYSONTOP
P "F&ormat"
  M "Refor&mat Paragraph", ID_EDIT_REFORMAT
  S
  P "Paragraph &Formatting"
    M "&Left Align", ID_EDIT_REFORMAT_LEFT
    M "&Right Align", ID_EDIT_REFORMAT_RIGHT
    M "&Center Align", ID_EDIT_REFORMAT_CENTER
    M "&Fill Paragraph", ID_EDIT_REFORMAT_FILL
    S
    LM "Paragraph Setup/Formatting...", ID_EDIT_REFORMAT_ADV
  S
  M "Convert Line Terminators to &Wrap", ID_RETURN_TO_WRAP
  M "Con&vert Wrap to Line Terminators", ID_WRAP_TO_RETURN
  S
  M "Tabs to &Spaces", ID_TABS_TO_SPACES
  M "S&paces to Tabs (All)", ID_SPACES_TO_TABS_ALL
  M "Spaces to Tabs (Lea&ding)", ID_SPACES_TO_TABS
  S
  M "Trim Trailin&g Spaces", ID_TRIM_SPACES
  S
  M "T&o Upper Case", ID_TOUPPER
  M "To &Lower Case", ID_TOLOWER
  M "C&apitalize", ID_CAPITALIZE
  M "Invert &Case", ID_INVERTCASE
  S
  M "Add &Indents", ID_ADD_INDENTS
  M "R&emove Indents", ID_REMOVE_INDENTS
  S
  M "&HTML Tidy", ID_TOOLS_HTMLTIDY
  M "&XML Convert to Line Terminators", ID_XML_CONVERTTOLINES
  M "XMLlint &Tool", ID_TOOLS_XMLLINT
  S
  LM "&ReIndent Selection", ID_EDIT_REINDENTFILE
P "Co&lumn"
  C "&Column Mode", ID_COLUMN_MODE
  S
  M "&Insert/Fill Columns...", ID_COLUMN_INSERT
  M "&Delete Columns...", ID_COLUMN_DELETE
  M "C&ut Columns...", ID_COLUMN_CUT
  M "Insert &Number...", ID_COLUMN_NUMBER
  S
  M "&Sum Columns/Selection...", ID_SUMCOLUMNS
  S
  M "Convert to Fi&xed Column...", ID_CONVERT_TO_FIXEDCOLUMN
  M "Convert to Character D&elimited...", ID_CONVERT_FROM_FIXEDCOLUMN
  S
  M "&Left Justify", ID_COLUMN_LEFTJUSTIFY
  M "&Center Justify", ID_COLUMN_CENTERJUSTIFY
  LM "&Right Justify", ID_COLUMN_RIGHTJUSTIFY
P "&Tools"
  P "&Macro"
    M "&Load...", ID_MACRO_LOAD
    M "Load and Append to E&xisting...", ID_MACRO_LOADAPPEND
    M "Save &All...", ID_MACRO_SAVE
    S
    M "&Quick Record", ID_MACRO_QUICKRECORD
    S
    M "Set A&uto Load...", ID_MACRO_SETAUTO
    M "Set Macro for File L&oad/Save...", ID_MACRO_SET_OSLOAD
    S
    M "&Edit Macro...", ID_EDIT_MACRO
    M "Unl&oad All", ID_MACRODELETEALL
    M "&Delete Macro/Modify Properties...", ID_MACROMODIFY
    S
    M "&Record...", ID_MACRO_RECORD
    M "&Stop Recording", ID_MACRO_STOPRECORDING
    S
    M "&Play Again", ID_MACRO_PLAY
    M "Play Any/&Multiple Times...", ID_MACRO_PLAYMULTIPLETIMES
    S
    C "&Show Post Macro Record Options", ID_MACRO_SHOWPOSTRECORD
    LC "&Warn on Exit if Macro Not Saved", ID_MACRO_WARNNOTSAVE
  P "Scr&ipting"
    M "Scripts...", ID_SCRIPTS
    S
    C "Script List", CG_ID_VIEW_SCRIPTLIST
    LM "script.js", ID_SCRIPT_FILE1
  M "Tool Configuration...", ID_CFGTOOLS
  M "Project Tool Configuration...", ID_CFGPROJTOOLS
  S
  LM "Display/Modify Templates...", ID_DISP_TEMPLATE
LP "&Help"
  M "&Online Help", ID_HELP_ONLINE
  S
  M "Show welcome page", ID_HELP_SHOW_WELCOME_PAGE
  M "Online &Forums", ID_HELP_FORUMS
  S
  LM "&About...", wxID_ABOUT
)QMMENU");
  return text;
}

const wxString& qmBuiltinPopupMenuText() {
  static const wxString text = wxString::FromUTF8(R"QMMENU(
P "&Edit"
  M "&Undo", ID_EDIT_UNDO
  M "Red&o", ID_EDIT_REDO
  S
  M "Cu&t", ID_EDIT_CUT
  M "&Copy", ID_EDIT_COPY
  M "&Paste", ID_EDIT_PASTE
  M "Paste && &Copy", ID_EDIT_PASTECOPY
  M "Cut && &Append", ID_EDIT_CUTAPPEND
  M "Cop&y && Append", ID_EDIT_COPYAPPEND
  M "Copy &File Path/Name", ID_PATH_TO_CLIPBOARD
  P "Clip&boards"
    C "&System Clipboard", ID_CLIPBOARD_NORMAL
    C "User Clipboard &1", ID_CLIPBOARD_1
    C "User Clipboard &2", ID_CLIPBOARD_2
    C "User Clipboard &3", ID_CLIPBOARD_3
    C "User Clipboard &4", ID_CLIPBOARD_4
    C "User Clipboard &5", ID_CLIPBOARD_5
    C "User Clipboard &6", ID_CLIPBOARD_6
    C "User Clipboard &7", ID_CLIPBOARD_7
    C "User Clipboard &8", ID_CLIPBOARD_8
    LC "User Clipboard &9", ID_CLIPBOARD_9
  S
  M "&Find", ID_FIND
  M "&Replace", ID_REPLACE
  S
  M "Select &All", ID_SELECT_ALL
  M "Select &Line", ID_SELECT_LINE
  M "Select &Word", ID_SELECT_WORD
  M "Select Range...", ID_SET_SELECTION
  S
  C "&Hex Edit", ID_HEX_EDIT
  M "Hex Insert/&Delete...", ID_HEX_INSERT
  M "Hex Copy Selected &View", ID_HEX_COPY
  S
  M "Chang&e open file path to this file path", ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH
  M "Chan&ge Places to this file path", ID_CHANGE_PLACES_TOTHISFILEPATH
  S
  LP "File Tabs"
    M "&Close", ID_FILE_CLOSE
    M "Close All Fil&es Except This", ID_FILE_CLOSEALL_EXCEPT
    S
    M "&Save", ID_FILE_SAVE
    M "Save &As...", ID_FILE_SAVE_AS
    M "Revert to Save&d", ID_FILE_REVERT
    S
    M "Rename File", ID_FILE_RENAME
    S
    M "Copy &File Path/Name", ID_PATH_TO_CLIPBOARD
    S
    P "Convert To"
      LM "To", ID_FILE_CONVERT_START
    S
    M "Chang&e open file path to this file path", ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH
    M "Chan&ge Places to this file path", ID_CHANGE_PLACES_TOTHISFILEPATH
    S
    LM "&Print...", ID_FILE_PRINT
)QMMENU");
  return text;
}

// ---- Building menus from the model ----

qmMenuPlaceholder qmMenuPlaceholderOf(int id) {
  switch (id) {
    case ID_FILE_MRU_FILE1: return qmMenuPlaceholder::RecentFiles;
    case ID_VIEW_AS_FILETYPE1: return qmMenuPlaceholder::ViewAs;
    case ID_VIEW_TOOLBAR1: return qmMenuPlaceholder::Toolbars;
    case ID_FILE_CONVERT_START: return qmMenuPlaceholder::Conversions;
    case ID_PROJFILE_MRU_FILE1: return qmMenuPlaceholder::RecentProjects;
    case ID_FILE_VIEWENCODING_START: return qmMenuPlaceholder::ViewEncodings;
    case ID_REMOTE_MRU_FILE1: return qmMenuPlaceholder::RecentRemoteFiles;
    default: break;
  }
  if (id >= ID_SCRIPT_FILE1 && id <= ID_SCRIPT_FILEN) return qmMenuPlaceholder::Scripts;
  return qmMenuPlaceholder::None;
}

int qmMenuItemId(int commandId) {
  switch (commandId) {
    case ID_EDIT_COPY: return wxID_COPY;
    case ID_EDIT_CUT: return wxID_CUT;
    case ID_EDIT_PASTE: return wxID_PASTE;
    case ID_SELECT_ALL: return wxID_SELECTALL;
    default: return commandId;
  }
}

namespace {

// On this platform the Control and Command bytes are one key, which the toolkit's menus call
// "Ctrl": a key text with the Control key's own name would give the item no accelerator.
wxString MenuKeyPressText(const _wxKeyPress& k) {
  return wxKeyToString(k.alt != 0, false, k.shift != 0, k.control != 0 || k.command != 0, k.key);
}

}  // namespace

wxString qmKeyCommandText(const _wxKeyCommand& b) {
  wxString text = MenuKeyPressText(b.first);
  if (b.second.key != 0) text << ", " << MenuKeyPressText(b.second);
  return text;
}

qmMenuKeyTexts::qmMenuKeyTexts(const BindingSource& next) {
  const _wxKeyCommand* binding = nullptr;
  while (next(binding)) {
    if (binding) keys_.emplace(binding->id, *binding);  // the first binding of an id stays
  }
}

qmMenuKeyTexts qmMenuKeyTexts::FromTable(wxKeyTab* table) {
  if (!table || !table->InitGetTableItems()) return qmMenuKeyTexts();
  return qmMenuKeyTexts([table](const _wxKeyCommand*& binding) {
    _wxKeyCommand* entry = nullptr;
    if (!table->GetNextTableItem(entry)) return false;
    binding = entry;
    return true;
  });
}

wxString qmMenuKeyTexts::Text(int commandId) const {
  auto it = keys_.find(commandId);
  return it == keys_.end() ? wxString() : qmKeyCommandText(it->second);
}

bool qmMenuKeyTexts::IsChord(int commandId) const {
  auto it = keys_.find(commandId);
  return it != keys_.end() && it->second.second.key != 0;
}

wxString qmLabelWithKey(const wxString& label, const wxString& keyText) {
  if (keyText.empty()) return label;
  return label.BeforeFirst('\t') + '\t' + keyText;
}
