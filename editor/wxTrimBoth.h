// Trimming chosen characters from both ends of a text.
#pragma once
#include <wx/string.h>

// Removes the characters of `chars` from both ends of `text`, in place; a null or empty set
// removes ASCII white space (space, tab, line feed, vertical tab, form feed, carriage return).
wxString& wxTrimBoth(wxString& text, const wchar_t* chars = nullptr);
