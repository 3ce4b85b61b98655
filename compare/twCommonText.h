// Small text routines of the compare controller: the longest common parts of two byte
// strings, the common leading bytes of two lines, and the word test and line match of the
// text search in a pane.
#pragma once
#include <cstdint>

#include <wx/string.h>

// Length of the longest series of bytes found in both (in order, not necessarily adjacent);
// 0 when both are null.
int CompareUsingLCS(const char* a, const char* b, int lenA, int lenB);
// Length of the longest common run of bytes of two zero-terminated strings; `total` gathers
// the longest run as it grows row by row (see the definition). 0 when both are null.
int LongestCommonSubstring(const char* a, const char* b, int& total);
// The number of leading bytes in which the two strings agree, stopping before a line feed or
// carriage return; 0 when either length is 0.
int GetCommonLenText(const char* a, int lenA, const char* b, int lenB);
// A word character: neither a control, a punctuation nor a white-space character.
bool isalnum_2(wxUniChar c);
// Whether `line` holds `text` (the first occurrence forward, the last backward), as a whole
// word when asked; case is ignored without matchCase.
bool twLineMatches(const wxString& line, const wxString& text, bool matchCase, bool wholeWord, bool forward);
