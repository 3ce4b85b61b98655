// The text form of macros that the macro editor shows and reads back: one command per line,
// a command's name and then its parameters; typed text in double quotes.
#pragma once
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "macro.h"

class EvtData;
class qmMacroFile;

// The key name the text form writes for a key code (true), or the one character of that code
// (false).
bool Keys2Str(unsigned code, wxString& out);
// The key code of a name of the key-name table, 0 when it is none (exact, with case).
unsigned GetKeyCodeFromStr(const wxString& name);

// The text of a command list. `store` (may be null) names the macros of PlayMacro commands.
wxString qmMacroToText(const std::vector<EvtData*>& commands, const qmMacroFile* store);

// Reads a text into command records (appended to `out`, which the caller owns). `version` is
// the format letter of the macro being replaced. On the first line that does not read, returns
// false with `caption` the reason and `failedLine` that line's text; nothing is appended then.
bool qmMacroFromText(const wxString& text, uint16_t version, const qmMacroFile* store, std::vector<EvtData*>& out,
                     wxString& caption, wxString& failedLine);
