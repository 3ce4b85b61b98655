/*
 * Converts a field's text to a long and accepts it only inside an inclusive range. Validate reads
 * the field through ReadWholeNumber, which leaves its output untouched on failure, and reports a
 * refusal to the user.
 */
#include "qmTextValidator.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

bool qmTextValidator::ReadWholeNumber(const wxString& text, long& value) {
  const wxScopedCharBuffer narrow = text.utf8_str();
  const char* start = narrow.data();
  if (!start) return false;
  while (*start == ' ' || *start == '\t') ++start;
  if (*start == '\0') return false;
  char* end = nullptr;
  // strtol reports overflow only through errno, so an old value must be cleared first.
  errno = 0;
  const long read = std::strtol(start, &end, 10);
  if (end == start || *end != '\0' || errno == ERANGE) return false;
  value = read;
  return true;
}

bool qmTextValidator::Validate(wxWindow* parent) {
  auto* field = dynamic_cast<wxTextCtrl*>(GetWindow());
  if (!field) return true;
  long value = 0;
  if (ReadWholeNumber(field->GetValue(), value) && value >= minimum_ && value <= maximum_) return true;
  wxMessageBox(wxString::Format(_("Value entered should be between %d and %d"), minimum_, maximum_),
               _("Invalid Value entered!"), wxOK | wxICON_ERROR, parent);
  field->SetFocus();
  return false;
}
