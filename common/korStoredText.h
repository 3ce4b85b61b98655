// Pieces of the stored text forms both programs write into their settings files.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace kor {

// Splits a stored text at `separator`: empty fields before and between separators count,
// trailing empty fields are dropped, an empty text gives none and a text of separators only
// gives one empty field.
wxArrayString SplitStoredText(const wxString& text, wxChar separator);

// The items in the hex text form (ToHexString), joined by "|".
wxString JoinHexTexts(const wxArrayString& items);

}  // namespace kor
