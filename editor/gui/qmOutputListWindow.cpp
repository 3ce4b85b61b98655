// The output window's list (see qmOutputListWindow.h).
#include "qmOutputListWindow.h"

qmOutputListWindow::qmOutputListWindow(wxWindow* parent, wxWindowID id)
    : korThemes::korListCtrl(1, parent, id, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_NO_HEADER | wxLC_VIRTUAL) {
  InsertColumn(0, " ", wxLIST_FORMAT_LEFT, -1);
  Bind(wxEVT_SIZE, &qmOutputListWindow::OnSize, this);
}

void qmOutputListWindow::Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) {
  lines_.Write(text, std::move(record));
  ScheduleFlush();
}

void qmOutputListWindow::WriteLines(std::vector<OUTWINSTRUCT>& lines) {
  lines_.WriteLines(lines);
  ScheduleFlush();
}

void qmOutputListWindow::WritePacked(qmPackedOutputLines& packed) {
  lines_.WritePacked(packed);
  ScheduleFlush();
}

void qmOutputListWindow::Clear() {
  lines_.Clear();
  // The rows go at once: a write that follows must not show the old ones.
  flushPending_ = false;
  SetItemCount(0);
  Refresh();
}

std::vector<wxString> qmOutputListWindow::GetSelectedLines() const {
  std::vector<wxString> texts;
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    texts.push_back(lines_.GetString(static_cast<size_t>(i)));
  return texts;
}

void qmOutputListWindow::FlushRows() {
  flushPending_ = false;
  const long count = static_cast<long>(lines_.GetCount());
  if (GetItemCount() != count) SetItemCount(count);
  if (count > 0) EnsureVisible(count - 1);
  Refresh();
}

wxString qmOutputListWindow::OnGetItemText(long item, long column) const {
  (void)column;
  if (item < 0) return wxString();
  // A line found in a binary file can hold NUL characters, which the text layout cannot take:
  // they show as the NUL symbol. The stored line, and what is copied, keep them.
  wxString text = lines_.GetString(static_cast<size_t>(item));
  if (text.find(wxUniChar(0)) != wxString::npos) text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0x2400)));
  return text;
}

void qmOutputListWindow::ScheduleFlush() {
  // Many batches arrive in a row; the rows are brought up to date once after them.
  if (flushPending_) return;
  flushPending_ = true;
  CallAfter([this] {
    if (flushPending_) FlushRows();
  });
}

void qmOutputListWindow::OnSize(wxSizeEvent& event) {
  if (GetColumnCount() > 0) SetColumnWidth(0, std::max(event.GetSize().GetWidth() - 25, 50));
  event.Skip();
}
