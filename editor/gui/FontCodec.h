// The one place where stored font descriptions (legacy weight, style and family codes, the
// face names of the stored texts) become toolkit fonts and toolkit fonts become descriptions.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "FontDescription.h"

class qmFontCodec {
 public:
  // A null font for a description that is not ok. "Menlo" becomes the fontconfig monospace
  // face, "Lucida Grande" the toolkit's GUI font face.
  static wxFont ToFont(const qmFontDescription& description);
  // A description with legacy codes; not ok for a null font.
  static qmFontDescription FromFont(const wxFont& font);
};

// Text form of a toolkit font in settings: the stored font description.
void FromString(wxFont& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const wxFont& value, wxString& text, const wxString& param1, const wxString& param2);
