// Answers the font chooser with a fixed font, or cancels it, keeping each font it started from.
#pragma once

#include <vector>

#include <wx/font.h>

#include "qmFontPrompts.h"

namespace qmtest {

class FontAnswers : public qmFontPrompts {
 public:
  wxFont answer;
  bool cancel = false;
  std::vector<wxFont> initial;
  bool AskFont(wxWindow*, const wxFont& start, wxFont& chosen) override {
    initial.push_back(start);
    chosen = answer;
    return !cancel;
  }
};

}  // namespace qmtest
