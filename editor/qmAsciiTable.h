// The rows of the ASCII table pane: one TAB-separated text per code 0 to 255, the five cells a
// row is drawn with, and the character a code inserts.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>

// The row text of code (0 to 255): the character, its decimal and hexadecimal code, the name of
// a control character and its caret notation, separated by TABs. Row 38 starts with a doubled
// "&".
wxString qmAsciiTableRow(int code);
// All 256 row texts in code order.
wxArrayString qmAsciiTableRows();
// The five texts a row shows: character, decimal, hexadecimal, name and caret notation (row 60
// shows "<" where its text holds "?").
std::array<wxString, 5> qmAsciiTableCells(const wxString& row, int code);
// The character that inserting code puts into the text: the byte read as Windows-1252.
wchar_t qmAsciiTableInsertChar(int code);
