// The output list at the bottom of the main window: one column of lines without a header; a
// write splits its text into lines and appends them, after a separator line or in place of
// the old lines as the settings say.
#pragma once
#include <wx/string.h>

#include "OutputRecords.h"
#include "korListCtrl.h"

// Only lines whose record has this flag keep it (the list does not own the record).
constexpr unsigned twOUTWIN_ATTACH = qmOUT_KEEP_RECORD;

class twxListBox : public korThemes::korListCtrl {
 public:
  twxListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Appends the lines of `text`; the index of the last line inserted (0 when none).
  long Write(const wxString& text, OUTWINSTRUCT* record = nullptr, bool noSeparator = false);
  // The same with the settings it reads given: whether lines are appended after a separator
  // (else they replace the old ones) and whether each line is scrolled into view.
  long Write(const wxString& text, OUTWINSTRUCT* record, bool noSeparator, bool append, bool activeOut);
  // All lines, each followed by CR LF.
  wxString AllLinesText() const;

 private:
  void OnSize(wxSizeEvent& event);
};
