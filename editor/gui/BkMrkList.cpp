// The bookmark list pane and its column-order dialog (see BkMrkList.h).
#include "BkMrkList.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

#include "EditBookmark.h"
#include "qmConfig.h"
#include "qmDeferredControls.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmView.h"

using BookmarkViewer::BmkListCtrlValue;
using BookmarkViewer::ColumnInfo;

namespace {

constexpr int kColumns = 6;
constexpr int kAllColumns = 7;  // the position that names every column
// The position in this array is a column's kind. The same number is its bit in columnFlags, its
// offset in the menu identifiers, its ascending sort mode and its case in CellOf, so all of these
// must keep this order. The translated titles also serve as the keys that link kinds to column
// positions.
const char* const kDefaultTitles[kColumns] = {" Line", " Col", " Name", " Text from file", " Filename", " Path"};

wxString Shown(bool on) { return on ? wxGetTranslation("T") : wxGetTranslation("F"); }

qmView* BookmarkRowView(const qmViewPaneLocation& location) { return dynamic_cast<qmView*>(location.GetView()); }

}  // namespace

namespace BookmarkViewer {

// Reads back a number that the list shows as text. The cells begin with a blank, hence the
// trimming; text that is no number gives 0, so " 42" gives 42 and "abc" gives 0.
unsigned long long CellNumber(const wxString& text) {
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  unsigned long long value = 0;
  return trimmed.ToULongLong(&value) ? value : 0;
}

// Compares as numbers, since as text " 10" would come before " 9".
bool BmkListFileItemSort::SortByLine(const BmkListCtrlValue& a, const BmkListCtrlValue& b) {
  return CellNumber(a.line) < CellNumber(b.line);
}

bool BmkListFileItemSort::SortByCol(const BmkListCtrlValue& a, const BmkListCtrlValue& b) {
  return CellNumber(a.column) < CellNumber(b.column);
}

bool BmkListFileItemSort::FileItemSort(const BmkListCtrlValue& a, const BmkListCtrlValue& b, int mode) {
  switch (mode) {
    case SortLineAsc: return SortByLine(a, b);
    case SortColAsc: return SortByCol(a, b);
    case SortNameAsc: return a.name.CmpNoCase(b.name) < 0;
    case SortTextAsc: return a.text.CmpNoCase(b.text) < 0;
    case SortFileAsc: return a.fileName.CmpNoCase(b.fileName) < 0;
    case SortPathAsc: return a.path.CmpNoCase(b.path) < 0;
    case SortLineDesc: case SortColDesc: case SortNameDesc: case SortTextDesc: case SortFileDesc: case SortPathDesc:
      // A descending mode is its ascending mode plus 6. Swapping the arguments, and not negating
      // the result, keeps equal rows unordered, as the sort requires.
      return FileItemSort(b, a, mode - 6);
    default: return true;
  }
}

}  // namespace BookmarkViewer

wxIMPLEMENT_DYNAMIC_CLASS(BkMrkList, korThemes::korListCtrl);

wxBEGIN_EVENT_TABLE(BkMrkList, korThemes::korListCtrl)
  EVT_LIST_COL_RIGHT_CLICK(wxID_ANY, BkMrkList::OnRMouseUp)
  EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, BkMrkList::OnRMouseDown)
  EVT_MENU(wxID_ANY, BkMrkList::OnMenuCommand)
  EVT_LIST_COL_CLICK(wxID_ANY, BkMrkList::OnListctrlColLeftClick)
  EVT_SIZE(BkMrkList::OnSize)
  EVT_LIST_COL_END_DRAG(wxID_ANY, BkMrkList::OnListColEndDrag)
  EVT_LIST_ITEM_ACTIVATED(wxID_ANY, BkMrkList::OnListboxLinesItemActivated)
wxEND_EVENT_TABLE()

BkMrkList::BkMrkList(int themeControlId, wxWindow* parent, wxWindowID id) {
  // The order matters: Init fills columnTitles, which LoadSettingsValues uses as defaults and as
  // keys, and the window must exist before its width is read for the default column widths.
  Init();
  if (korThemes::korListCtrl::Create(themeControlId, parent, id, wxPoint(0, 0), wxSize(600, 200),
                                     wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE))
    Layout();
  LoadSettingsValues();
}

bool BkMrkList::IsShown() {
  if (!korThemes::korListCtrl::IsShown()) return false;
  // Made late, the list stays shown in its panel, which the docking manager shows and hides.
  auto* holder = dynamic_cast<qmDeferredPane*>(GetParent());
  return !holder || holder->IsShown();
}

void BkMrkList::Init() {
  columnFlags = 0;
  sortMode = 0;
  columnTitles.clear();
  for (const char* title : kDefaultTitles) columnTitles.Add(wxGetTranslation(title));
}

// ---- rows ----

void BkMrkList::LoadListCtrl(int mode) {
  // Non-zero rebuilds the columns, which empties the list; zero collects, sorts and shows the
  // bookmarks again. A full rebuild therefore needs a call of each kind, columns first.
  if (mode) {
    SetColumnHeader();
    SetColumnHeaderWidth(kAllColumns);
  } else {
    SetBmkValue();
    SetBmkValueLstCtrl();
  }
}

// Gathers the locations to list first, then turns each one's bookmarks into rows. With independent
// bookmarks every pane of a view has its own location, or just the active pane when one view is
// listed; otherwise pane 0 stands for the whole view, so shared bookmarks appear once.
void BkMrkList::SetBmkValue() {
  const bool independent = qmConfig::Instance()->indepentdentBookmarks;
  std::vector<qmViewPaneLocation> locations;
  if (columnFlags & kListAllBit) {
    auto* parent = dynamic_cast<qmMain*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    auto* client = parent ? parent->GetClientWindow() : nullptr;
    for (size_t i = 0; client && i < client->GetPageCount(); ++i) {
      auto* frame = dynamic_cast<qmMDIChildFrame*>(client->GetPage(i));
      qmView* view = frame && frame->GetDocument() && frame->GetView()
                         ? dynamic_cast<qmView*>(frame->GetView()->GetWxView())
                         : nullptr;
      if (!view) continue;
      if (independent)
        for (unsigned pane : view->GetPaneIds()) locations.emplace_back(view, pane);
      else
        locations.emplace_back(view, 0);
    }
  } else {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr)
      locations.emplace_back(view, independent ? view->GetActivePaneId() : 0);
  }
  rows.clear();
  for (const qmViewPaneLocation& location : locations) {
    qmView* view = BookmarkRowView(location);
    wxDocument* doc = view->GetDocument();
    const wxString path = doc ? doc->GetFilename() : wxString();
    wxString fileName = path.empty() && doc ? doc->GetUserReadableName() : wxFileName(path).GetFullName();
    // Tells apart several views of one file: the view with index 1 on "a.txt" shows as "a.txt:2".
    if (doc && doc->GetViewsVector().size() >= 2) fileName << ":" << view->GetIndexInViews() + 1;
    const bool hasSeparator = path.find(wxFileName::GetPathSeparator()) != wxString::npos;
    for (const BOOKMARK& mark : view->GetBookmarksVectorOnPane(location.GetPane())) {
      BmkListCtrlValue row;
      // Lines are stored from 0 and shown from 1, while columns are shown as stored. The handlers
      // that jump, delete or edit take the 1 off again.
      row.line = wxString::Format(" %lld", mark.line + 1);
      row.column = wxString::Format(" %lld", mark.column);
      row.name = " " + mark.name;
      row.text = " " + mark.text;
      row.fileName = " " + fileName;
      row.path = hasSeparator ? " " + path : wxString(" ");
      row.location = location;
      rows.push_back(row);
    }
  }
}

// Stable, so rows with equal keys stay in the order in which they were collected.
void BkMrkList::SortBMK() { std::stable_sort(rows.begin(), rows.end(), BookmarkViewer::BmkListFileItemSort(sortMode)); }

const wxString& BkMrkList::CellOf(const BmkListCtrlValue& row, int kind) {
  switch (kind) {
    case 0: return row.line;
    case 1: return row.column;
    case 2: return row.name;
    case 3: return row.text;
    case 4: return row.fileName;
    default: return row.path;
  }
}

int BkMrkList::KindOf(const wxString& title) const {
  for (int k = 0; k < kColumns; ++k)
    if (columnTitles[k] == title) return k;
  return kColumns - 1;
}

void BkMrkList::SetBmkValueLstCtrl() {
  // Sorting comes before the items are inserted, so item i shows rows[i]; HighlightBMKLine counts
  // on that. The item data holds the row index as well, for the handlers that start from an item.
  SortBMK();
  DeleteAllItems();
  if (GetColumnCount() == 0) return;
  if (rows.empty()) {
    const long item = InsertItem(0, wxString());
    // The placeholder goes into the name column wherever that now stands. Its item data is 0
    // although there is no row 0, which is why the handlers test rows.empty() first.
    SetItem(item, GetColumnPostion(columnTitles[2]), " " + _("No Bookmarks"));
    SetItemData(item, 0);
    return;
  }
  // Cells follow orderList, whose entries have to be in the same order as the headers; the smaller
  // count keeps a short list from being read past its end.
  const int count = std::min<int>(GetColumnCount(), int(orderList.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const long item = InsertItem(long(i), wxString());
    SetItemData(item, long(i));
    for (int k = 0; k < count; ++k) SetItem(item, k, CellOf(rows[i], KindOf(orderList[k])));
  }
}

// Gives -1 when nothing is selected or only the placeholder is there. The item itself is returned
// apart, because the cell texts are read by item and the rows by index.
long BkMrkList::SelectedRowIndex(long* itemOut) const {
  const long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (itemOut) *itemOut = item;
  if (item < 0 || rows.empty()) return -1;
  const long row = long(GetItemData(item));
  return row >= 0 && size_t(row) < rows.size() ? row : -1;
}

wxString BkMrkList::CellText(long item, const wxString& title) const {
  return GetItemText(item, GetColumnPostion(title));
}

bool BkMrkList::HighlightBMKLine(const qmViewPaneLocation& location, long long line) {
  const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (selected >= 0) SetItemState(selected, 0, wxLIST_STATE_SELECTED);
  const bool independent = qmConfig::Instance()->indepentdentBookmarks;
  for (size_t i = 0; i < rows.size(); ++i) {
    const qmViewPaneLocation& at = rows[i].location;
    // Without independent bookmarks all rows of a view carry pane 0, so the pane is compared only
    // in independent mode. `line` counts from 1, as the cells do.
    if (at.GetView() != location.GetView() || (independent && at.GetPane() != location.GetPane())) continue;
    if (BookmarkViewer::CellNumber(rows[i].line) == (unsigned long long)line && long(i) < GetItemCount()) {
      SetItemState(long(i), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
      EnsureVisible(long(i));
      return true;
    }
  }
  return false;
}

void BkMrkList::SetBGColor(const wxColour& colour) {
  SetBackgroundColour(colour);
  Refresh();
}

void BkMrkList::SetFGColor(const wxColour& colour) {
  SetForegroundColour(colour);
  SetTextColour(colour);
  Refresh();
}

wxMenu* BkMrkList::MakeHeaderMenu() {
  auto* menu = new wxMenu;
  for (int k = 0; k < kColumns; ++k) {
    // The file name and path columns can be switched only while all files are listed.
    if (k >= 4 && !(columnFlags & kListAllBit)) continue;
    menu->AppendCheckItem(ID_COLUMN_FIRST + k, columnTitles[k])->Check((columnFlags >> k) & 1);
  }
  menu->AppendSeparator();
  menu->Append(ID_COLUMN_ORDER, _("Column Order"));
  return menu;
}

wxMenu* BkMrkList::MakeRowMenu() {
  auto* menu = new wxMenu;
  menu->AppendSubMenu(MakeHeaderMenu(), _("Columns"));
  menu->AppendSeparator();
  menu->AppendCheckItem(ID_LIST_ALL, _("List Bookmarks for all Files"))->Check(columnFlags & kListAllBit);
  menu->AppendSeparator();
  menu->Append(ID_DELETE_BOOKMARK, _("Delete Bookmark"));
  menu->Append(ID_DELETE_ALL_LINES, _("Delete All Bookmarked Lines"));
  menu->Append(ID_EDIT_BOOKMARK, _("Edit Bookmark"));
  return menu;
}

// Column headers open the short menu and rows the longer one. The menu belongs to this handler and
// lives until PopupMenu returns, by which time the chosen command has been handled.
void BkMrkList::OnRMouseUp(wxListEvent&) {
  std::unique_ptr<wxMenu> menu(MakeHeaderMenu());
  PopupMenu(menu.get());
}

void BkMrkList::OnRMouseDown(wxListEvent&) {
  std::unique_ptr<wxMenu> menu(MakeRowMenu());
  PopupMenu(menu.get());
}

void BkMrkList::OnListctrlColLeftClick(wxListEvent& event) {
  const int column = event.GetColumn();
  const int kind = column >= 0 && size_t(column) < records.size() ? KindOf(records[size_t(column)].title) : kColumns - 1;
  // A second click on a column turns its order round: kind 1 gives mode 1, then 7, then 1 again.
  // Another column starts ascending.
  sortMode = sortMode == kind ? kind + 6 : kind;
  LoadListCtrl(false);
  event.Skip();
}

void BkMrkList::OnListboxLinesItemActivated(wxListEvent& event) {
  event.Skip();
  const long item = event.GetIndex();
  if (item < 0 || rows.empty()) return;
  const long index = long(GetItemData(item));
  if (index < 0 || size_t(index) >= rows.size()) return;
  const BmkListCtrlValue row = rows[size_t(index)];
  qmView* view = BookmarkRowView(row.location);
  if (!view) return;
  const long long line = (long long)BookmarkViewer::CellNumber(CellText(item, columnTitles[0]));
  const long long column = (long long)BookmarkViewer::CellNumber(CellText(item, columnTitles[1]));
  view->GoToLineColOnPane(row.location.GetPane(), line - 1, column, false, false, true);
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) {
    frame->ActivatePane(int(row.location.GetPane()));
    frame->SetFocus();
  }
}

// Column switches and the order dialog finish on their own; every other command falls through to
// the reload at the end, so the list shows the bookmarks as they are after the change.
void BkMrkList::OnMenuCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id >= ID_COLUMN_FIRST && id < ID_COLUMN_FIRST + kColumns) {
    ToggleColumn(id - ID_COLUMN_FIRST);
    return;
  }
  if (id == ID_COLUMN_ORDER) {
    wxArrayString titles;
    for (const ColumnInfo& record : records) titles.Add(record.title);
    BmkOrder dialog(titles, nullptr, 10901, _("BookMark Columns Order"), wxDefaultPosition, wxSize(400, 300),
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() == BmkOrder::ID_OK) {
      orderList = dialog.orderList;
      ChangeColumnOrder();
    }
    LoadListCtrl(false);
    return;
  }
  long item = -1;
  const long index = SelectedRowIndex(&item);
  switch (id) {
    case ID_LIST_ALL: {
      const bool on = !(columnFlags & kListAllBit);
      columnFlags = on ? (columnFlags | kListAllBit) : (columnFlags & ~kListAllBit);
      // The file columns follow the mode: shown when all files are listed, hidden when only the
      // current view is.
      ForceColumn(4, on);
      ForceColumn(5, on);
      break;
    }
    case ID_DELETE_BOOKMARK:
      if (index >= 0)
        if (qmView* view = BookmarkRowView(rows[size_t(index)].location)) {
          const long long line = (long long)BookmarkViewer::CellNumber(CellText(item, columnTitles[0]));
          // The pane is set before the bookmark is touched, since SetBookmark is not told which
          // pane is meant.
          view->SetViewPaneId(rows[size_t(index)].location.GetPane());
          view->Bookmarks().SetBookmark(line - 1, nullptr);
        }
      break;
    case ID_DELETE_ALL_LINES: {
      wxDocManager* manager = wxDocManager::GetDocumentManager();
      if (auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr)
        view->Bookmarks().DeleteAllBookmarkedLine();
      break;
    }
    case ID_EDIT_BOOKMARK:
      if (index >= 0)
        if (qmView* view = BookmarkRowView(rows[size_t(index)].location)) {
          // Everything needed from the row is read before the dialog opens, because `rows` may be
          // refilled while it is up.
          const qmViewPaneLocation location = rows[size_t(index)].location;
          wxString name = CellText(item, columnTitles[2]);
          name.Trim(true).Trim(false);
          const long long line = (long long)BookmarkViewer::CellNumber(CellText(item, columnTitles[0]));
          const long long column = (long long)BookmarkViewer::CellNumber(CellText(item, columnTitles[1]));
          EditBookmark dialog(name, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, false, 10906, _("Edit Bookmark"),
                              wxDefaultPosition, wxSize(400, 300));
          if (dialog.ShowModal() == EditBookmark::kOK)
            view->Bookmarks().EditNameBMKOnPane(location.GetPane(), dialog.name, line - 1, column);
        }
      break;
    default:
      break;
  }
  LoadListCtrl(false);
}

// ---- columns ----

void BkMrkList::LoadSettingsValues() {
  // Fills titleList, widthList and shownList, which run in parallel by column position, from the
  // settings or from defaults. The records that the header is built from are not made here but by
  // SetColHeaderInfo, at the next Resize.
  settingsLoaded = true;
  const qmConfig& config = *qmConfig::Instance();
  titleList.clear();
  orderList.clear();
  if (!config.bookmarkString.empty()) {
    titleList = config.bookmarkString;
    orderList = config.bookmarkString;
  } else {
    titleList = columnTitles;
    orderList = columnTitles;
  }
  widthList.clear();
  if (!config.bookmarkWidth.empty()) {
    widthList = config.bookmarkWidth;
  } else {
    if (paneWidth == 0) paneWidth = GetSize().x;
    // Six columns at 16 percent fill 96 percent of the pane: a width of 600 gives 96 for each, 576
    // in all.
    for (int k = 0; k < kColumns; ++k) widthList.Add(wxString::Format("%d", paneWidth * 16 / 100));
  }
  shownList.clear();
  if (!config.bookmarkShow.empty()) {
    columnFlags = 0;
    for (size_t i = 0; i < config.bookmarkString.size() && i < config.bookmarkShow.size(); ++i) {
      shownList.Add(config.bookmarkShow[i]);
      // The stored order may differ from the default one, so the bit is found by title. A stored
      // order that starts with " Name" marked shown sets bit 2, not bit 0.
      for (int k = 0; k < kColumns; ++k)
        if (config.bookmarkString[i] == columnTitles[k]) {
          if (config.bookmarkShow[i] == Shown(true)) columnFlags |= 1 << k;
          break;
        }
    }
  } else {
    for (int k = 0; k < kColumns; ++k) shownList.Add(Shown(k < 4));
    SetShowColumnHeader();
  }
  if (config.listAllBookmark) columnFlags |= kListAllBit;
}

// Writes from the records, so a change counts only once SetColHeaderInfo or ChangeColumnOrder has
// carried it there. The three lists come out equally long and in column order.
void BkMrkList::SetSettingsValues() {
  qmConfig& config = *qmConfig::Instance();
  config.bookmarkString.clear();
  config.bookmarkWidth.clear();
  config.bookmarkShow.clear();
  for (const ColumnInfo& record : records) {
    config.bookmarkString.Add(record.title);
    config.bookmarkWidth.Add(record.width);
    config.bookmarkShow.Add(record.shown);
  }
  config.listAllBookmark = (columnFlags & kListAllBit) != 0;
}

void BkMrkList::SetShowColumnHeader() {
  columnFlags &= 0x80;
  for (size_t i = 0; i < shownList.size() && i < size_t(kColumns); ++i)
    if (shownList[i] == Shown(true)) columnFlags |= 1 << i;
}

// Carries the parallel lists over into the records: all of them for kAllColumns, else the one at
// `position`. Positions beyond any of the lists are ignored.
void BkMrkList::SetColHeaderInfo(int position, bool hiddenNow, bool dragged) {
  if (position == kAllColumns) {
    records.clear();
    for (size_t i = 0; i < titleList.size() && i < shownList.size() && i < widthList.size(); ++i)
      records.push_back({titleList[i], widthList[i], shownList[i]});
    return;
  }
  if (position < 0 || size_t(position) >= titleList.size() || size_t(position) >= widthList.size() ||
      size_t(position) >= shownList.size())
    return;
  // The control's width is read only after a drag or when the user hides a column, while the
  // column still has its width. A column dragged to 150 thus stores "150" and comes back that wide
  // after being hidden and shown.
  if ((shownList[position] == Shown(false) && hiddenNow) || dragged)
    if (position < GetColumnCount()) widthList[position] = wxString::Format("%d", GetColumnWidth(position));
  if (size_t(position) < records.size())
    records[size_t(position)] = {titleList[position], widthList[position], shownList[position]};
}

void BkMrkList::SetColumnHeaderWidth(int position) {
  for (int i = 0; i < int(records.size()) && i < GetColumnCount(); ++i) {
    if (position != kAllColumns && i != position) continue;
    long width = 0;
    // A hidden column keeps its place with width 0, so column numbers and record positions go on
    // matching.
    if (records[size_t(i)].shown == Shown(true)) records[size_t(i)].width.ToLong(&width);
    SetColumnWidth(i, int(width));
  }
}

void BkMrkList::SetColumnHeader() {
  // ClearAll removes the rows together with the columns, so the caller has to fill the list again
  // afterwards.
  ClearAll();
  titleList.clear();
  for (size_t i = 0; i < records.size(); ++i) {
    InsertColumn(long(i), records[i].title, wxLIST_FORMAT_LEFT);
    titleList.Add(records[i].title);
  }
}

// Sorts the records into the order of orderList and rebuilds the parallel lists, header, widths
// and rows from them. Titles are matched exactly; a title without a record, and a record not named
// in orderList, drops out.
void BkMrkList::ChangeColumnOrder() {
  std::vector<ColumnInfo> reordered;
  titleList.clear();
  widthList.clear();
  shownList.clear();
  for (const wxString& title : orderList)
    for (const ColumnInfo& record : records)
      if (record.title == title) {
        titleList.Add(record.title);
        widthList.Add(record.width);
        shownList.Add(record.shown);
        reordered.push_back(record);
        break;
      }
  records = reordered;
  SetColWidth();
  SetColumnHeader();
  SetColumnHeaderWidth(kAllColumns);
  SetBmkValueLstCtrl();
}

void BkMrkList::SetColWidth() {
  widthList.clear();
  for (const ColumnInfo& record : records) widthList.Add(record.width);
}

int BkMrkList::GetColumnPostion(const wxString& title) const {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].title == title) return int(i);
  return 0;
}

bool BkMrkList::IsColumnHeaderWidth() const {
  for (const ColumnInfo& record : records)
    if (record.width == "0") return true;
  return false;
}

void BkMrkList::Resize() {
  paneWidth = GetSize().x;
  // A record width of "0" can come from defaults worked out while the pane had no width yet. They
  // are worked out again from the present width, unless the settings hold widths of their own: 800
  // gives 128 for each column.
  if (qmConfig::Instance()->bookmarkWidth.empty() && IsColumnHeaderWidth()) {
    widthList.clear();
    for (int k = 0; k < kColumns; ++k) widthList.Add(wxString::Format("%d", paneWidth * 16 / 100));
  }
  // Size events can arrive before the settings are read; the lists are then not ready to build
  // columns from.
  if (!settingsLoaded) return;
  SetColHeaderInfo(kAllColumns, false, false);
  SetColumnHeader();
  SetColumnHeaderWidth(kAllColumns);
  LoadListCtrl(false);
}

void BkMrkList::OnSize(wxSizeEvent& event) {
  Resize();
  event.Skip();
}

void BkMrkList::OnListColEndDrag(wxListEvent& event) {
  const int column = event.GetColumn();
  // The width is read once the drag has set it.
  CallAfter([this, column] { SetColHeaderInfo(column, false, true); });
  event.Skip();
}

// Flags go by kind and shownList by position, so both are updated. shownList has to change before
// SetColHeaderInfo, which tests it, and SetColumnHeaderWidth has to come last, since it sets a
// hidden column to 0 and its old width could no longer be read.
void BkMrkList::SetColumnShown(int kind, bool show, bool toggled) {
  const int position = GetColumnPostion(columnTitles[kind]);
  if (size_t(position) >= shownList.size()) return;
  shownList.RemoveAt(size_t(position));
  columnFlags = show ? (columnFlags | (1 << kind)) : (columnFlags & ~(1 << kind));
  shownList.Insert(Shown(show), size_t(position));
  SetColHeaderInfo(position, toggled, false);
  SetColumnHeaderWidth(position);
}

void BkMrkList::ToggleColumn(int kind) { SetColumnShown(kind, !((columnFlags >> kind) & 1), true); }

// Passing false for `toggled` keeps the stored width: forcing a column that is already hidden
// would otherwise store its present width of 0.
void BkMrkList::ForceColumn(int kind, bool show) { SetColumnShown(kind, show, false); }

// ---- the column-order dialog ----

wxBEGIN_EVENT_TABLE(BmkOrder, qmDialog)
  EVT_BUTTON(BmkOrder::ID_UP, BmkOrder::OnButtonUpClick)
  EVT_BUTTON(BmkOrder::ID_DOWN, BmkOrder::OnButtonDownClick)
  EVT_BUTTON(BmkOrder::ID_DEFAULT, BmkOrder::OnButtonDefaultClick)
  EVT_BUTTON(BmkOrder::ID_OK, BmkOrder::OnOkClick)
  EVT_BUTTON(BmkOrder::ID_CANCEL, BmkOrder::OnCancelClick)
  EVT_LISTBOX(wxID_ANY, BmkOrder::OnSelectionClick)
wxEND_EVENT_TABLE()

BmkOrder::BmkOrder(const wxArrayString& titles, wxWindow* parent, wxWindowID id, const wxString& caption,
                   const wxPoint& position, const wxSize& size, long style)
    : qmDialog(parent, id, caption, position, size, style) {
  CreateControls();
  // These identifiers tell wxDialog which buttons close it, with OK's as the modal result that the
  // caller compares.
  SetAffirmativeId(ID_OK);
  SetEscapeId(ID_CANCEL);
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  orderList = titles;
  SetValuesListCtrl();
  for (const char* title : kDefaultTitles) defaultOrder.Add(wxGetTranslation(title));
  FindWindow(ID_OK)->SetFocus();
}

void BmkOrder::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALL, 5);
  list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(150, -1), 0, nullptr, wxLB_SINGLE);
  // As tall as the column of buttons beside it, so that every title shows.
  row->Add(list, 0, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  row->Add(buttons, 0, wxALL, 5);
  upButton = new wxButton(this, ID_UP, _("Up"));
  downButton = new wxButton(this, ID_DOWN, _("Down"));
  defaultButton = new wxButton(this, ID_DEFAULT, _("Default"));
  auto* ok = new wxButton(this, ID_OK, _("OK"));
  ok->SetDefault();
  buttons->Add(upButton, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(downButton, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(defaultButton, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(ok, 0, wxALIGN_CENTER | wxALL, 5);
  buttons->Add(new wxButton(this, ID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER | wxALL, 5);
  SetSizer(top);
}

void BmkOrder::SetValuesListCtrl() {
  list->Append(orderList);
  if (!list->IsEmpty()) list->SetSelection(0);
  upButton->Enable(false);
}

// Keeps orderList equal to the list box after each move, so the caller can read it once the dialog
// has closed.
void BmkOrder::ReadOrder() {
  orderList.clear();
  for (unsigned i = 0; i < list->GetCount(); ++i) orderList.Add(list->GetString(i));
}

// Inserts a copy above and then deletes the old entry, which the insertion has pushed to i + 1.
// For A, B, C with C selected: A, C, B, C, then A, C, B, with C selected at 1.
void BmkOrder::UpString() {
  const int i = list->GetSelection();
  if (i < 1) return;
  list->Insert(list->GetString(unsigned(i)), unsigned(i - 1));
  list->Delete(unsigned(i + 1));
  ReadOrder();
  list->SetSelection(i - 1);
  if (i == 1) upButton->Enable(false);
  downButton->Enable(true);
}

void BmkOrder::DownString() {
  const int i = list->GetSelection();
  const int count = int(list->GetCount());
  if (i < 0 || i >= count - 1) return;
  const wxString text = list->GetString(unsigned(i));
  // The copy goes behind the next entry, or at the end when that entry is the last. For A, B, C
  // with A selected: A, B, A, C, then B, A, C.
  if (i + 2 >= count)
    list->Append(text);
  else
    list->Insert(text, unsigned(i + 2));
  list->Delete(unsigned(i));
  ReadOrder();
  list->SetSelection(i + 1);
  if (i == count - 2) downButton->Enable(false);
  upButton->Enable(true);
}

void BmkOrder::UpdateButtons() {
  // Both are enabled first, so a button turned off at one end comes back when the selection moves
  // away.
  downButton->Enable(true);
  upButton->Enable(true);
  const int i = list->GetSelection();
  if (i == int(list->GetCount()) - 1)
    downButton->Enable(false);
  else if (i == 0)
    upButton->Enable(false);
}

void BmkOrder::OnButtonUpClick(wxCommandEvent& event) {
  UpString();
  event.Skip();
}

void BmkOrder::OnButtonDownClick(wxCommandEvent& event) {
  DownString();
  event.Skip();
}

void BmkOrder::OnButtonDefaultClick(wxCommandEvent& event) {
  const int selected = list->GetSelection();
  // The selected title is remembered by its text, because its position changes with the order.
  const wxString remembered = selected >= 0 ? list->GetString(unsigned(selected)) : wxString();
  orderList = defaultOrder;
  list->Clear();
  list->Append(orderList);
  list->SetSelection(0);
  upButton->Enable(false);
  // Selecting from code sends no list box event, so the buttons are set by hand for the title's
  // new position.
  const int found = defaultOrder.Index(remembered);
  if (found == 0) {
    upButton->Enable(false);
    downButton->Enable(true);
    list->SetSelection(0);
  } else if (found == int(defaultOrder.size()) - 1) {
    upButton->Enable(true);
    downButton->Enable(false);
    list->SetSelection(found);
  } else if (found > 0) {
    list->SetSelection(found);
    upButton->Enable(true);
    downButton->Enable(true);
  } else {
    upButton->Enable(true);
    downButton->Enable(true);
  }
  event.Skip();
}

// Skip passes the click on to wxDialog, which closes the dialog because of the identifiers set in
// the constructor. Without it the button would do nothing.
void BmkOrder::OnOkClick(wxCommandEvent& event) { event.Skip(); }

void BmkOrder::OnCancelClick(wxCommandEvent& event) { event.Skip(); }

void BmkOrder::OnSelectionClick(wxCommandEvent& event) {
  UpdateButtons();
  event.Skip();
}
