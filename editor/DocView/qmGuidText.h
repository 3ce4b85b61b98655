// Cutting a GUID text into the pieces the GUID insertion forms need.
#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

// The text split at every hyphen; an empty piece between two hyphens is kept, a trailing empty
// piece is not ("8-4-4-4-12" gives five pieces).
wxArrayString GuidTokenizer(const wxString& text);
// The text cut into consecutive two-character pieces; a final single character is dropped.
wxArrayString GuidDivide(const std::wstring& text);
