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

// The insertion forms of a GUID, by the id of their command.
enum qmGuidForm {
  qmGUID_CONST = 30157,               // static const GUID = {0x.., 0x.., 0x.., {0x.., ...}};
  qmGUID_DEFINE = 30158,              // DEFINE_GUID(, 0x.., ...);
  qmGUID_IMPLEMENT_OLECREATE = 30159, // IMPLEMENT_OLECREATE(,, 0x.., ...);
  qmGUID_RAW = 30160,                 // the GUID text itself
};
// The GUID text `uuid` (8-4-4-4-12 hexadecimal digits) written in `form`; empty for a text that
// is not in five groups of that shape or an unknown form.
wxString GuidFormText(int form, const wxString& uuid);
