// The texts and choices of the main window's document commands that need no window: the
// address of a web search, the terminator type of a line-terminator command and the date text.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "FileUtilities.h"

// The search words as they go into an address: each space becomes "+", letters, digits and
// "-._~" stay, every other character is sent as the percent-escaped bytes of its UTF-8 form
// ("C++ & co" gives "C%2B%2B+%26+co").
wxString qmWebSearchWords(const wxString& words);
// The template with every "$K" replaced by the encoded words (no words: "$K" is removed; a
// template without "$K" comes back unchanged).
wxString qmWebSearchAddress(const wxString& pattern, const wxString& words);

// The terminator type of the line-terminator commands: ids 30103 to 30108 give CR LF, LF, LF,
// LF, LF and CR; any other id gives LF.
qmFileEOL qmLineTerminatorOfCommand(int id);

// The locale's date, a space and the locale's time ("%x %X").
wxString qmDateTimeText(const wxDateTime& when);
