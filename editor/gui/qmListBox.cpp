// An output page of the output window (see qmListBox.h).
#include "qmListBox.h"

#include <algorithm>
#include <iterator>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"

wxBEGIN_EVENT_TABLE(qmListBox, korThemes::korListCtrl)
  EVT_LIST_ITEM_ACTIVATED(wxID_ANY, qmListBox::OnListDblClick)
  EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, qmListBox::OnListItemRClick)
wxEND_EVENT_TABLE()

qmListBox::qmListBox(int themeControlId, wxWindow* parent, wxWindowID id)
    : korThemes::korListCtrl(themeControlId, parent, id, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_NO_HEADER | wxLC_AUTOARRANGE | wxLC_VIRTUAL | wxBORDER_NONE) {
  // The list hands the mouse events of its rows to the page first.
  Bind(wxEVT_RIGHT_DOWN, &qmListBox::OnRightDown, this);
}

qmListBox::~qmListBox() = default;

int qmListBox::Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) {
  const size_t first = lines_.GetCount();
  const size_t added = lines_.Write(text, std::move(record));
  Written(first);
  return added ? static_cast<int>(lines_.GetCount() - 1) : 0;
}

void qmListBox::WriteLines(std::vector<OUTWINSTRUCT>& lines) {
  const size_t first = lines_.GetCount();
  lines_.WriteLines(lines);
  Written(first);
}

void qmListBox::WritePacked(qmPackedOutputLines& packed) {
  const size_t first = lines_.GetCount();
  lines_.WritePacked(packed);
  Written(first);
}

void qmListBox::Written(size_t first) {
  const size_t count = lines_.GetCount();
  if (count == first) return;
  const bool active = qmConfig::Instance()->activeOut;
  if (activeRuns_.empty() || activeRuns_.back().second != active) activeRuns_.emplace_back(first, active);
  if (active) scrollTo_ = static_cast<long>(count - 1);
  ScheduleFlush();
}

bool qmListBox::WrittenActive(size_t row) const {
  // The last change at or before the row.
  auto after = std::upper_bound(activeRuns_.begin(), activeRuns_.end(), row,
                                [](size_t r, const std::pair<size_t, bool>& run) { return r < run.first; });
  return after != activeRuns_.begin() && std::prev(after)->second;
}

void qmListBox::Clear() {
  lines_.Clear();
  activeRuns_.clear();
  scrollTo_ = -1;
  // The rows go at once: a write that follows must not show the old ones.
  flushPending_ = false;
  SetItemCount(0);
  Refresh();
}

std::vector<wxString> qmListBox::GetSelectedLines() const {
  std::vector<wxString> texts;
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    if (static_cast<size_t>(i) < lines_.GetCount()) texts.push_back(lines_.GetString(static_cast<size_t>(i)));
  return texts;
}

void qmListBox::GetSelectedListItem(wxArrayString& texts) const {
  for (const wxString& text : GetSelectedLines()) texts.Add(text);
}

void qmListBox::FlushRows() {
  flushPending_ = false;
  const long count = static_cast<long>(lines_.GetCount());
  if (GetItemCount() != count) SetItemCount(count);
  if (scrollTo_ >= 0 && scrollTo_ < count) EnsureVisible(scrollTo_);
  scrollTo_ = -1;
  Refresh();
}

wxString qmListBox::OnGetItemText(long item, long column) const {
  (void)column;
  if (item < 0 || static_cast<size_t>(item) >= lines_.GetCount()) return wxString();
  // A line found in a binary file can hold NUL characters, which the text layout cannot take:
  // they show as the NUL symbol. The stored line, and what is copied, keep them.
  // Every character is shown as it is, whatever its script. A row shows no more than its
  // column holds: a line of megabytes is read and laid out only as far as the column reaches
  // (a character is at least a pixel wide; twice the column leaves room for the few that are
  // not), not whole at every paint.
  const size_t most = WrittenActive(static_cast<size_t>(item)) ? kActiveOutShownChars : ShownCharsMost();
  wxString text = lines_.GetStringStart(static_cast<size_t>(item), most);
  if (text.find(wxUniChar(0)) != wxString::npos) text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0x2400)));
  return text;
}

size_t qmListBox::ShownCharsMost() const {
  const int width = GetColumnCount() > 0 ? GetColumnWidth(0) : 0;
  return 2 * static_cast<size_t>(std::max(width, kShownCharsLeast));
}

void qmListBox::ScheduleFlush() {
  // Many batches arrive in a row; the rows are brought up to date once after them.
  if (flushPending_) return;
  flushPending_ = true;
  CallAfter([this] {
    if (flushPending_) FlushRows();
  });
}

void qmListBox::OnListDblClick(wxListEvent& event) {
  (void)event;
  const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0 || static_cast<size_t>(row) >= lines_.GetCount()) return;
  if (std::optional<OUTWINSTRUCT> record = lines_.GetRecord(static_cast<size_t>(row)))
    qmOutputJumpToRecord(*record);
}

void qmListBox::OnRightDown(wxMouseEvent& event) {
  // The press is the page's own, the toolkit's list does not see it: it would select by rules
  // of its own (with no current line, keeping the selection beside the line clicked) and ask
  // for the menu at the press as well as the release. The release opens the menu, once.
  int flags = 0;
  const long row = HitTest(event.GetPosition(), flags);
  SetFocus();
  SelectForMenu(row);
}

void qmListBox::OnListItemRClick(wxListEvent& event) {
  SelectForMenu(event.GetIndex());
  if (qmMain* main = qmWin()) main->HandleOutputWinRClick();
}

void qmListBox::SelectForMenu(long row) {
  // The menu's commands act on the line right-clicked: a line outside the selection becomes
  // the selection; a line of the selection keeps it whole, to be copied with the others.
  if (row < 0 || row >= GetItemCount() || GetItemState(row, wxLIST_STATE_SELECTED)) return;
  for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
       i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    SetItemState(i, 0, wxLIST_STATE_SELECTED);
  SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

bool qmOutputJumpToRecord(const OUTWINSTRUCT& record) {
  qmMain* main = qmWin();
  qmDocManager* manager = main ? main->GetDocManager() : nullptr;
  if (!manager) return false;
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(record.file, qmDocManager::kSilent));
  if (!doc) return false;
  const std::list<qmDocumentView*> views = doc->GetQMViews();
  auto* view = views.empty() ? nullptr : dynamic_cast<qmView*>(views.front());
  if (!view) return false;
  // A record without a line (0) goes to the first line.
  view->GoToLineCol(std::max<long long>(record.line - 1, 0), 0, false, false, true);
  return true;
}
