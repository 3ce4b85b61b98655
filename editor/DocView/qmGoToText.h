// The texts of the Go To command: numbers whose base follows their prefix ("0x" hexadecimal, a
// leading 0 octal, otherwise decimal), and the line-and-column field with its absolute and
// relative forms ("120", "120,5", "120 +3", "+10", "-10,-2").
#pragma once

#include <string>

// Reads an unsigned number at `pos` (after any blanks) with the base its prefix gives, stopping
// at the first character that is no digit of that base. Returns false (pos unchanged) when no
// digit follows; a value too large for 63 bits is capped there. `digitsEnd` receives the end of
// the leading decimal digits (where a reader of the text after the number goes on).
bool qmReadPrefixedNumber(const std::wstring& text, size_t& pos, long long& value, size_t* digitsEnd = nullptr);

// A whole field read as one such number (blanks around it allowed); 0 when it holds none.
long long qmPrefixedNumberValue(const std::wstring& text);

// The field trimmed at both ends and its leading sign: +1 for "+", -1 for "-", 0 for none (the
// sign is removed from `text`).
int qmGoToRelativeSign(std::wstring& text);

// The line-and-column field against the current line (1-based) and the caret's character offset
// in it: the target line (1-based, at least 1) and column offset (at least 0).
struct qmGoToLineCol {
  long long line = 1;
  long long column = 0;
};
qmGoToLineCol qmParseGoToLineCol(std::wstring text, long long currentLine, long long currentColumn);
