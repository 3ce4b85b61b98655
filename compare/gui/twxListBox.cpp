// Output list.
#include "twxListBox.h"

#include "twConfig.h"
#include "twResultReport.h"

twxListBox::twxListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : korThemes::korListCtrl(1, parent, id, pos, size, wxLC_REPORT | wxLC_NO_HEADER) {
  InsertColumn(0, " ", wxLIST_FORMAT_LEFT, -1);
  Bind(wxEVT_SIZE, &twxListBox::OnSize, this);
}

long twxListBox::Write(const wxString& text, OUTWINSTRUCT* record, bool noSeparator) {
  const twConfig* config = twConfig::Instance();
  return Write(text, record, noSeparator, config->layoutAppendSummaryToOutputWindow_, config->activeOut_);
}

long twxListBox::Write(const wxString& text, OUTWINSTRUCT* record, bool noSeparator, bool append, bool activeOut) {
  if (!append) DeleteAllItems();
  long last = 0;
  for (const wxString& line : twOutputLines(text, append, noSeparator)) {
    last = InsertItem(GetItemCount(), line);
    if (activeOut) EnsureVisible(last);
    if (record && (record->flags & twOUTWIN_ATTACH)) SetItemPtrData(last, reinterpret_cast<wxUIntPtr>(record));
  }
  return last;
}

wxString twxListBox::AllLinesText() const {
  wxString text;
  for (long i = 0; i < GetItemCount(); ++i) text << GetItemText(i) << "\r\n";
  return text;
}

void twxListBox::OnSize(wxSizeEvent& event) {
  if (GetColumnCount() > 0) SetColumnWidth(0, event.GetSize().GetWidth() - 25);
  event.Skip();
}
