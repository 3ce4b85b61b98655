// The clipboard history grid (see qmGrid.h).
#include "qmGrid.h"

#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <utility>

#include "CBHistory.h"
#include "ClipHistOpt.h"
#include "qmConfig.h"
#include "qmRes.h"
#include "qmView.h"

namespace {

constexpr size_t kTooltipChars = 500;

// "Max Clipboard History" below 1 keeps one entry: the history always holds the latest copy.
int MaxEntries() { return std::max(1, int(qmConfig::Instance()->maxClipboardHistory)); }

}  // namespace

const wxSize qmGrid::closeButtonSize(15, 15);

wxIMPLEMENT_DYNAMIC_CLASS(qmGrid, korThemes::korGrid);

wxBEGIN_EVENT_TABLE(qmGrid, korThemes::korGrid)
  EVT_GRID_CELL_LEFT_CLICK(qmGrid::OnCellLeftClick)
  EVT_GRID_CELL_LEFT_DCLICK(qmGrid::OnCellDblClick)
  EVT_GRID_CELL_RIGHT_CLICK(qmGrid::OnCellRightClick)
  EVT_MENU(wxID_ANY, qmGrid::OnDefaultCommand)
wxEND_EVENT_TABLE()

qmGrid::qmGrid(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : korThemes::korGrid(0, parent, id, position, size, style) {
  if (id != kHistoryGridId) return;
  cellMap = std::make_unique<CellData>(100);
  clipboardEmpty = true;
  GetGridWindow()->Bind(wxEVT_MOTION, &qmGrid::OnMouseMove, this);
  GetGridWindow()->Bind(wxEVT_LEFT_UP, &qmGrid::OnMouseLeftUp, this);
}

qmGrid::~qmGrid() {
  if (tipWindow) tipWindow->SetTipWindowPtr(nullptr);
}

void qmGrid::RebuildRows(int count) {
  if (GetNumberRows() > 0) DeleteRows(0, GetNumberRows());
  if (count > 0) AppendRows(count);
}

void qmGrid::AttachRenderers(int first, int last) {
  for (int row = first; row <= last && row < GetNumberRows(); ++row) SetCellRenderer(row, 0, new CBHistCellRenderer);
}

void qmGrid::AppendClipHist(const wxString& fileName, int64_t size, const wxString& text) {
  if (!cellMap) return;
  if (clipboardEmpty && GetNumberRows() > 0) DeleteRows(0, GetNumberRows());
  auto record = std::make_unique<cellData>(cellData{fileName, size, text});
  const int maximum = MaxEntries();
  if (qmConfig::Instance()->clipHistorySortOrder != 0 || GetNumberRows() == 0) {
    if (GetNumberRows() >= maximum) ShiftUp(0);
    const int row = GetNumberRows();
    AppendRows(1);
    (*cellMap)[row] = std::move(record);
    AttachRenderers(row, row);
  } else {
    ShiftDown(0);
    (*cellMap)[0] = std::move(record);
    if (GetNumberRows() > maximum) {
      const int last = GetNumberRows() - 1;
      DeleteRows(last, 1);
      cellMap->erase(last);
    }
  }
  clipboardEmpty = false;
}

void qmGrid::ShiftDown(int row) {
  const int n = GetNumberRows();
  if (row == n || !cellMap) return;
  RebuildRows(n + 1);
  (*cellMap)[n] = std::make_unique<cellData>();
  for (int i = n; i > row; --i) std::swap((*cellMap)[i], (*cellMap)[i - 1]);
  AttachRenderers(0, n);
}

void qmGrid::ShiftUp(int row) {
  const int n = GetNumberRows();
  if (!cellMap || row < 0 || row >= n) return;
  RebuildRows(n - 1);
  for (int i = row; i < n - 1; ++i) std::swap((*cellMap)[i], (*cellMap)[i + 1]);
  cellMap->erase(n - 1);
  AttachRenderers(0, n - 2);
}

void qmGrid::ReverseCBOrder() {
  const int n = GetNumberRows();
  RebuildRows(n);
  if (!cellMap || n < 2) return;
  for (int i = 0; i < n / 2; ++i) std::swap((*cellMap)[i], (*cellMap)[n - 1 - i]);
}

void qmGrid::ClearHistory() {
  RebuildRows(0);
  if (cellMap) cellMap->clear();
  clipboardEmpty = true;
  MarkClipboardEmpty();
}

void qmGrid::MarkClipboardEmpty() {
  if (!clipboardEmpty) return;
  AppendRows(1);
  const int row = GetNumberRows() - 1;
  SetCellValue(row, 0, _("Clipboard history is empty!"));
  SetCellRenderer(row, 0, new CBHistCellRenderer);
}

wxString qmGrid::GetFileName(int row) const {
  if (!cellMap) return wxString();
  auto found = cellMap->find(row);
  return found != cellMap->end() && found->second ? found->second->fileName : wxString();
}

int64_t qmGrid::GetTextSize(int row) const {
  if (!cellMap) return 0;
  auto found = cellMap->find(row);
  return found != cellMap->end() && found->second ? found->second->textSize : 0;
}

wxString qmGrid::GetCellText(int row) const {
  if (!cellMap) return wxString();
  auto found = cellMap->find(row);
  return found != cellMap->end() && found->second ? found->second->text : wxString();
}

wxString qmGrid::TooltipText(int row) const {
  wxString text = _("File: ") + GetFileName(row) + wxString::Format(_(" Size: %ld"), long(GetTextSize(row))) + "\n" +
                  GetCellText(row);
  if (text.length() > kTooltipChars) text = text.Left(kTooltipChars) + "...";
  return text;
}

void qmGrid::OnCellLeftClick(wxGridEvent& event) { event.Skip(); }

void qmGrid::OnCellDblClick(wxGridEvent& event) {
  const int row = event.GetRow();
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (clipboardEmpty || !view || !cellMap || !cellMap->count(row)) return;
  view->Core().PasteCBHistory(GetCellText(row).ToStdWstring());
}

void qmGrid::DeleteEntry(int row) {
  ShiftUp(row);
  if (GetNumberRows() > 0) {
    // After the last row the one above it becomes current.
    SetGridCursor(std::min(row, GetNumberRows() - 1), 0);
  } else {
    clipboardEmpty = true;
    MarkClipboardEmpty();
  }
}

void qmGrid::OnCellRightClick(wxGridEvent& event) {
  SetGridCursor(event.GetRow(), event.GetCol());
  wxMenu menu;
  auto add = [&menu](wxMenuItem* item) { qmResImgLists::SetMIBFromCmd(item, -1); };
  if (!clipboardEmpty) {
    add(menu.Append(kDeleteEntryId, _("Delete History Entry")));
    add(menu.AppendSeparator());
  }
  add(menu.Append(kClearHistoryId, _("Clear Clipboard History")));
  add(menu.AppendSeparator());
  add(menu.Append(kOptionsId, _("Options...")));
  PopupMenu(&menu);
}

void qmGrid::OnDefaultCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kDeleteEntryId: {
      const int row = GetGridCursorRow();
      if (row != -1 && !clipboardEmpty) DeleteEntry(row);
      break;
    }
    case kClearHistoryId:
      ClearHistory();
      break;
    case kOptionsId: {
      const long sortOrder = qmConfig::Instance()->clipHistorySortOrder;
      wxWindow* main = wxGetTopLevelParent(this);
      optionsDialog = new ClipHistOpt(main, 10756, _("Clipboard History Options"), wxDefaultPosition,
                                      wxSize(400, 280),
                                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
      if (optionsDialog->ShowModal() == wxID_OK && !clipboardEmpty) {
        const int n = GetNumberRows();
        RebuildRows(n);
        if (qmConfig::Instance()->clipHistorySortOrder != sortOrder) ReverseCBOrder();
        AttachRenderers(0, n - 1);
      }
      optionsDialog->Destroy();
      optionsDialog = nullptr;
      break;
    }
    default:
      break;
  }
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void qmGrid::CellAt(const wxPoint& position, int& row, int& column) const {
  const wxPoint point = CalcUnscrolledPosition(position);
  row = YToRow(point.y);
  column = XToCol(point.x);
}

void qmGrid::OnMouseMove(wxMouseEvent& event) {
  int row = -1, column = -1;
  CellAt(event.GetPosition(), row, column);
  if (row < 0 || column < 0 || clipboardEmpty || !qmConfig::Instance()->clipHistoryShowTooltips) return;
  if (tipWindow) return;
  wxRect bounds = CellToRect(row, column);
  bounds.SetPosition(GetGridWindow()->ClientToScreen(CalcScrolledPosition(bounds.GetPosition())));
  tipWindow = new wxTipWindow(this, TooltipText(row), 10000, &tipWindow, &bounds);
}

void qmGrid::OnMouseLeftUp(wxMouseEvent& event) {
  int row = -1, column = -1;
  CellAt(event.GetPosition(), row, column);
  if (row < 0 || clipboardEmpty) return;
  const int width = GetColSize(0);
  const int x = event.GetPosition().x;
  const int top = CalcScrolledPosition(CellToRect(row, 0).GetTopLeft()).y;
  const int y = event.GetPosition().y - top;
  if (x >= width - 1 - closeButtonSize.x && x <= width && y >= 0 && y <= closeButtonSize.y + 1) DeleteEntry(row);
}
