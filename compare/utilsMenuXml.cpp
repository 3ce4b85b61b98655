// The built-in texts of MenuConfig.xml and ToolConfig.xml, their writers, and the line scan
// that tells whether MenuConfig.xml holds a "Merge" menu.
#include <string>
#include <vector>

#include <wx/filename.h>

#include "korConfigStore.h"
#include "korSafeFile.h"
#include "twDefaultToolbars.h"
#include "utils.h"

// Builds the default menu and toolbar XML as lists of lines, joins them into UTF-8 text and writes
// them to the user or the temporary folder. Each list is built once, on first use, and ends with
// this marker, at which the joining stops. The menu lines come from a table in this code, the
// toolbar lines from GetDefaultToolbars. Reading goes the other way without an XML parser: the
// scan for the Merge menu counts opening and closing tags line by line, so it depends on how tags
// are laid out on lines.
const char* const kEndOfMenuToolXmlFile = "END_OF_MENU_TOOL_XML_FILE";

namespace {

struct DefaultMenu {
  // Label and uid are put between quotes in the XML as they stand, so they must be escaped
  // already; "&#38;" is the XML form of "&".
  const char* label;
  const char* uid;
  std::vector<const char*> entries;  // "-" is a separator
};

const std::vector<DefaultMenu>& DefaultMenus() {
  // Entries appear in the file in the order given here, and so do the menus.
  static const std::vector<DefaultMenu> menus = {
      {"&#38;File", "F3A61054-88EC-4A3B-9231-A9DEAFA3E6AF",
       {"ID_FILE_OPEN_FIRST", "ID_FILE_OPEN_SECOND", "ID_FILE_OPEN_THIRD", "ID_FILE_SAVE_AS",
        "ID_FILE_CLOSE_ALL_FILES", "-", "ID_FILE_FAVORITES", "ID_FILE_SAVE_CHANGES",
        "ID_FILE_SAVE_RESULT", "-", "ID_FILE_PRINT_PREVIEW", "ID_FILE_PRINT_RESULT",
        "ID_FILE_PREVIEW_FIRST", "ID_FILE_PREVIEW_SECOND", "ID_FILE_PREVIEW_THIRD",
        "ID_FILE_PRINT_FIRST", "ID_FILE_PRINT_SECOND", "ID_FILE_PRINT_THIRD", "-",
        "ID_FILE_EXIT"}},
      {"&#38;Edit", "7099B5B0-E281-4535-AC5B-C1D1B6B5F49D",
       {"ID_EDIT_NEXT_DIFFERENCE", "ID_EDIT_PREVIOUS_DIFFERENCE", "-", "ID_EDIT_FIND",
        "ID_EDIT_GO_TO_LINE_COLUMN", "-", "ID_EDIT_CUT", "ID_EDIT_COPY", "ID_EDIT_PASTE",
        "ID_EDIT_DELETE_LINE_SELECTED", "ID_EDIT_DELETE_FILE_FOLDER_SELECTED", "-",
        "ID_EDIT_BOOKMARKS", "ID_EDIT_ADD_BOOKMARK", "ID_EDIT_DELETE_BOOKMARK", "-",
        // Without an application menu on this platform, Preferences stays in the window's menus.
        "ID_EDIT_PREFERENCES"}},
      {"&#38;View", "43DCEA94-EDA7-439F-BB8E-2F6070F33AB3",
       {"ID_VIEW_ALL", "ID_VIEW_DIFFERENCES", "ID_VIEW_MATCHING", "-",
        "ID_VIEW_CENTER_ON_DIFFERENCES", "ID_VIEW_OUTPUT_WINDOW", "-", "ID_VIEW_LINE_NUMBERS",
        "ID_VIEW_ACTIVE_LINE_WINDOW", "ID_VIEW_SPACES_TABS", "ID_VIEW_LINE_TERMINATORS",
        "ID_VIEW_LEGEND_AND_FILTERS", "ID_VIEW_PREVIEW_FILE", "ID_VIEW_RELATIONAL_LINES_MODE",
        "-", "ID_VIEW_SYNCHRONIZE", "ID_VIEW_REFRESH", "ID_VIEW_GO"}},
      {"&#38;Mode", "2D5BEC6D-1883-4770-81DF-E775A1C633C0",
       {"ID_MODE_TEXT_MODE", "ID_MODE_TEXT_MODE_THREE_WAY", "-", "ID_MODE_BINARY_FAST",
        "ID_MODE_BINARY_SMART", "-", "ID_MODE_FOLDER", "ID_MODE_FOLDER_THREE_WAY"}},
      {"&#38;Options", "C84FF05C-A5D0-41E2-BC02-3087FF2A51CF",
       {"ID_OPTIONS_SET_FILTER", "ID_OPTIONS_SPECIFY_EXTENSIONS", "-",
        "ID_OPTIONS_FILE_IGNORE_BLANK_LINES", "ID_OPTIONS_FILE_IGNORE_WHITESPACE",
        "ID_OPTIONS_FILE_IGNORE_CASE", "ID_OPTIONS_IGNORE_LINE_TERMINATORS", "-",
        "ID_OPTIONS_DECIMAL_OFFSET"}},
      {"&#38;Merge", "1F6F9377-5A54-454E-A163-C4ADFAAA44A3",
       {"ID_MERGE_LINE_MODE_MERGE", "ID_MERGE_FIRST_TO_SECOND", "ID_MERGE_SECOND_TO_FIRST", "-",
        "ID_MERGE_UNDO", "ID_MERGE_UNDO_ALL_CHANGES", "-",
        "ID_MERGE_PROMPT_REPLACEMENT_NEWER_FILE", "ID_MERGE_PROMPT_ON_MERGE",
        "ID_MERGE_REFRESH_AFTER_MERGE"}},
      {"&#38;Layout", "237F1244-A381-4486-A667-AC01D735D3CA",
       {"ID_WINDOW_VERTICAL_LAYOUT", "ID_WINDOW_HORIZONTAL_LAYOUT", "-",
        "ID_WINDOW_FLIP_FRAMES", "-", "ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL",
        "ID_WINDOW_SYNCHORNIZED_HORIZONTAL_SCROLL"}},
      {"&#38;Help", "2B3EFACB-996C-4D43-BBE1-CF74174DDA78",
       {"ID_HELP_ONLINE", "-", "ID_HELP_USER_FORUMS_SUPPORT", "-", "ID_HELP_ABOUT_LITE"}},
  };
  return menus;
}

wxString CommandLine(const wxString& idName) {
  return "<CommandItem IDName =\"" + idName + "\" />";
}

// The text from its lines, each followed by a line feed, up to the end marker.
std::string Utf8Text(const wxArrayString& lines) {
  std::string text;
  for (const wxString& line : lines) {
    // Comparing here keeps the marker itself, and whatever might follow it, out of the file.
    if (line == kEndOfMenuToolXmlFile) break;
    text += line.utf8_string();
    text += '\n';
  }
  return text;
}

wxString WriteText(const wxArrayString& lines, const wxString& path) {
  // The outcome of the write is dropped, so the path returned does not tell whether it succeeded.
  kor::WriteFileReplacing(path, Utf8Text(lines));
  return path;
}

wxString TempFolder() {
  wxString dir = wxFileName::GetTempDir();
  // Callers add their own "/", which would otherwise be doubled.
  if (dir.EndsWith("/")) dir.RemoveLast();
  return dir;
}

bool Contains(const std::string& text, const char* what) {
  return text.find(what) != std::string::npos;
}

void EraseAll(std::string& text, const std::string& what) {
  // Searches from the start after each removal, so a match formed by the removal goes too:
  // "&a&amp;mp;" becomes "&amp;" and then nothing. An empty what would never end the loop.
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

}  // namespace

const wxArrayString& GetMenuBarCfgXmlLines() {
  static const wxArrayString lines = [] {
    wxArrayString l;
    l.Add("<?xml version=\"1.0\"?>");
    l.Add(wxString("<TWX_MENU_TOOL version=\"") + kMenuConfigDefaultVersion + "\">");
    l.Add("<MenuBar>");
    bool first = true;
    for (const DefaultMenu& menu : DefaultMenus()) {
      if (!first) l.Add("");
      first = false;
      // Label must stay first with a space after its closing quote: the Merge scan looks for the
      // label with that space, and for the whole tag on one line.
      l.Add(wxString("<Menu Label=\"") + menu.label + "\" UID=\"" + menu.uid + "\">");
      // Compared as a wxString, since == on two char pointers would compare addresses, not text.
      for (const char* entry : menu.entries)
        l.Add(wxString(entry) == "-" ? wxString("<Separator/>") : "    " + CommandLine(entry));
      l.Add("</Menu>");
    }
    l.Add("</MenuBar>");
    l.Add("</TWX_MENU_TOOL>");
    l.Add(kEndOfMenuToolXmlFile);
    return l;
  }();
  return lines;
}

const wxArrayString& GetToolBarCfgXmlLines() {
  static const wxArrayString lines = [] {
    wxArrayString l;
    l.Add("<?xml version=\"1.0\"?>");
    l.Add("<TWX_MENU_TOOL version=\"14.0.0.05\">");
    l.Add("");
    l.Add("<ToolBar>");
    for (int t = 0; t < kDefaultToolbarCount; ++t) {
      const twDefaultToolbar& bar = GetDefaultToolbars()[t];
      // A blank line goes between toolbars, none before the first.
      if (t) l.Add("");
      l.Add(wxString("<ToolBarName Label=\"") + bar.name + "\">");
      for (int i = 0; i < bar.count; ++i)
        l.Add(wxString(bar.entries[i]) == kSeparatorName ? wxString("<Separator/>")
                                                          : CommandLine(bar.entries[i]));
      l.Add("</ToolBarName>");
    }
    l.Add("</ToolBar>");
    l.Add("</TWX_MENU_TOOL>");
    l.Add(kEndOfMenuToolXmlFile);
    return l;
  }();
  return lines;
}

const char* const kMenuConfigDefaultVersion = "9.0.0.28";

std::string MenuConfigXmlDefaultBytes() { return Utf8Text(GetMenuBarCfgXmlLines()); }

// Goes through WriteDefaultFile, so a file that already holds these bytes is not touched; the
// toolbar file below is replaced at each call.
void WriteMenuConfigXml() { WriteDefaultFile(GetMenuConfigXmlPath(), MenuConfigXmlDefaultBytes()); }
void WriteToolConfigXml() { WriteText(GetToolBarCfgXmlLines(), GetToolConfigXmlPath()); }
wxString WriteMenuConfigXmTempl() {
  // Written beside the real file under a fixed name, so a later call replaces the earlier copy.
  return WriteText(GetMenuBarCfgXmlLines(), GetMenuConfigXmlPath() + "~Temp");
}
wxString WriteToolConfigXmTempl() {
  return WriteText(GetToolBarCfgXmlLines(), GetToolConfigXmlPath() + "~Temp");
}
wxString WriteMenuConfigXmlForMenuBar() {
  // The same text in the temporary folder, with a suffix of its own, leaving the user directory
  // alone.
  return WriteText(GetMenuBarCfgXmlLines(), TempFolder() + "/MenuConfig.xml~Temp0");
}
wxString WriteToolConfigXmlForToolBar() {
  return WriteText(GetToolBarCfgXmlLines(), TempFolder() + "/ToolConfig.xml~Temp0");
}

bool IsMergeMenuInMenuCfgText(const std::string& utf8) {
  // FromUTF8 gives an empty string for invalid UTF-8, so text that converts to nothing although it
  // has bytes is rejected. Truly empty text passes and finds no menu.
  if (!wxString::FromUTF8(utf8.data(), utf8.size()).length() && !utf8.empty()) return false;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    // Empty lines are dropped; a last line without a line feed is still taken.
    if (end > start) lines.push_back(utf8.substr(start, end - start));
    start = end + 1;
  }
  struct Block {
    // The line that opened the block, which carries the label of a top-level menu; empty when
    // something other than a menu tag opened it.
    std::string first;
    bool closed = false;
  };
  std::vector<Block> blocks;
  bool open = false;
  int openings = 0, closings = 0;
  for (const std::string& line : lines) {
    // The space after the name keeps "<MenuBar>" from counting as a menu.
    const bool menuStart = Contains(line, "<Menu ");
    if (menuStart) {
      // Only the outermost menu starts a block. A nested one just raises the count, so a submenu
      // labelled Merge is not taken for a top-level menu.
      if (!open) blocks.push_back({line}), open = true;
      ++openings;
    } else if (Contains(line, "</Menu>")) {
      if (!open) blocks.push_back({""}), open = true;
      ++closings;
    } else if (Contains(line, "CommandItem") || Contains(line, "Separator")) {
      // An item outside a menu gets an unnamed block, which the test below closes at once because
      // both counts are 0.
      if (!open) blocks.push_back({""}), open = true;
    } else {
      continue;
    }
    // The block ends when the tags balance: a menu with one submenu goes to 2 openings and 1
    // closing, and closes at the second "</Menu>".
    if (open && openings == closings) {
      blocks.back().closed = true;
      open = false;
      openings = closings = 0;
    }
    // A top-level menu written as a single "/>" tag has no closing tag to wait for, so the block
    // just opened is replaced by a closed one and the counts restart. The size test keeps size() -
    // 2 from wrapping around on short lines.
    if (menuStart && line.size() >= 2 && line.compare(line.size() - 2, 2, "/>") == 0) {
      if (open) {
        blocks.pop_back();
        open = false;
      }
      blocks.push_back({line, true});
      openings = closings = 0;
    }
  }
  for (const Block& b : blocks) {
    // A menu whose closing tag never came, as in a file cut short, does not count.
    if (!b.closed) continue;
    std::string first = b.first;
    // Both spellings of the ampersand are removed, so "&#38;Merge" and "M&amp;erge" both read as
    // Merge; the comparison that follows is case-sensitive.
    EraseAll(first, "&amp;");
    EraseAll(first, "&#38;");
    if (Contains(first, "Label=\"Merge\" ")) return true;
  }
  return false;
}

bool IsMergeMenuExixtsInMenuCfgXml() {
  std::string bytes;
  // A file that cannot be read counts as having no Merge menu.
  if (!kor::ReadWholeFile(GetMenuConfigXmlPath(), bytes)) return false;
  return IsMergeMenuInMenuCfgText(bytes);
}
