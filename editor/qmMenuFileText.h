// The legacy text form of the menu files (menu bar and context menu), which is read but no longer
// written. A menu starts with a line `P "&File" USER` (the flag word USER marks a menu the user
// added); its entries follow one a line: `M "&New\tCtrl+N",ID_FILE_NEW` a command, `S` a
// separator, `P "So&rt"` a sub-menu whose own entries follow at once, `LM ...` the last command
// of a menu. The two files differ only in how a menu ends, so each reader walks the lines itself.
#pragma once
#include <vector>

#include <wx/string.h>

#include "MenuStruct.h"

// The file's text (a byte-order mark selects UTF-8, -16 or -32; without one UTF-8, else
// ISO-8859-1); false when it cannot be read.
bool qmReadMenuFileText(const wxString& path, wxString& text);
// The lines of a text; a line ends at LF, CR LF or CR.
std::vector<wxString> qmMenuFileLines(const wxString& text);
// The first line of a text (all of it without a line end).
wxString qmMenuFileFirstLine(const wxString& text);
// A menu line: the letter P, then a blank, then a double quotation mark. The P opens the line
// (after white space), so that a line that merely holds those characters, as an XML or other
// text might, is not taken for a menu.
bool qmIsMenuFileLine(wxString line);
// Double quotation marks removed at both ends.
wxString qmTrimMenuQuotes(wxString text);
// A top-level menu from its line: the label is the word before the last blank, without its
// quotation marks, the flag the word after it.
MenuStruct qmMenuFileTopMenu(const wxString& line);
// The entry type a first word gives ("Item", "Sep" or "Menu"; empty for another word); "LP"
// opens a sub-menu only where `lastSubmenus` is set.
wxString qmMenuFileEntryType(const wxString& word, bool lastSubmenus);
// The entry of a trimmed entry line of type `type`: a command or separator is complete, a
// sub-menu has its label and still needs its entries.
MenuStruct qmMenuFileEntry(const wxString& line, const wxString& type);
// The first word of a trimmed entry line (the whole line when it holds no blank).
wxString qmMenuFileWord(const wxString& line);
