// What the font commands ask the user: a font, starting from the one in use. The default shows
// the toolkit's font dialog; tests set their own.
#pragma once
#include <wx/font.h>

class wxWindow;

class qmFontPrompts {
 public:
  virtual ~qmFontPrompts() = default;
  // The chosen font in `chosen`; false on Cancel (or when the dialog gives no font).
  virtual bool AskFont(wxWindow* parent, const wxFont& initial, wxFont& chosen);

  static qmFontPrompts& Current();
  // Null puts the dialog back.
  static void Set(qmFontPrompts* prompts);
};
