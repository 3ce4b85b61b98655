// The text typed into the "Go to" dialog read as a line and a column: every character that is
// not a digit separates numbers, the first number is the line, the second the column.
#pragma once
#include <wx/string.h>

// False when the text holds no number (line and column stay -1). A column that is missing is
// -1; numbers too large for an int are limited to the largest int.
bool twParseLineCol(const wxString& text, int& line, int& column);
