// A range validator for a text field that holds a whole number.
#pragma once

#include <wx/validate.h>

class qmTextValidator : public wxValidator {
 public:
  qmTextValidator(int minimum, int maximum) : minimum_(minimum), maximum_(maximum) {}
  qmTextValidator(const qmTextValidator& other) = default;

  wxObject* Clone() const override { return new qmTextValidator(*this); }
  // Passes when the field's text is a decimal whole number (leading blanks allowed, nothing
  // after the digits) from the minimum to the maximum. Otherwise shows "Value entered should be
  // between %d and %d" over `parent`, puts the focus back into the field and fails.
  bool Validate(wxWindow* parent) override;
  bool TransferToWindow() override { return true; }
  bool TransferFromWindow() override { return true; }

  // The number of `text` when it is a decimal whole number as Validate reads it.
  static bool ReadWholeNumber(const wxString& text, long& value);

 private:
  int minimum_;
  int maximum_;
};
