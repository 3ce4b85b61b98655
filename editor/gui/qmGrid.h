// The clipboard history grid: one column, one row per text the user copied or cut, newest first
// or newest last; a double-click pastes an entry into the active view, the small square at an
// entry's top right removes it, and tooltips show an entry whole when the user asks for them.
#pragma once
#include <wx/grid.h>
#include <wx/tipwin.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "korGrid.h"

class ClipHistOpt;

class qmGrid : public korThemes::korGrid {
 public:
  // The window id of the clipboard history's grid: only that grid keeps a history.
  static constexpr int kHistoryGridId = 20491;
  // The context menu's commands.
  static constexpr int kDeleteEntryId = 7008;
  static constexpr int kClearHistoryId = 7009;
  static constexpr int kOptionsId = 7010;

  struct cellData {
    wxString fileName;
    int64_t textSize = 0;
    wxString text;
  };
  using CellData = std::unordered_map<int, std::unique_ptr<cellData>>;

  // The side of the close square at the top right of every entry.
  static const wxSize closeButtonSize;

  qmGrid() = default;
  qmGrid(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
         const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);
  ~qmGrid() override;

  void AppendClipHist(const wxString& fileName, int64_t size, const wxString& text);
  // Inserts an empty entry at `row`; nothing when `row` is the row count.
  void ShiftDown(int row);
  // Removes the entry at `row`.
  void ShiftUp(int row);
  // Reverses the entries; the caller gives the rows their renderers.
  void ReverseCBOrder();
  void ClearHistory();
  // While the history is empty: the one row that says so.
  void MarkClipboardEmpty();
  bool IsClipboardEmpty() const { return clipboardEmpty; }
  wxString GetFileName(int row) const;
  int64_t GetTextSize(int row) const;
  wxString GetCellText(int row) const;

  // Rebuilds the rows to `count` with a new entry renderer in each.
  void RebuildRows(int count);
  void AttachRenderers(int first, int last);
  // The tooltip's text for an entry: its file, size and text, cut at 500 characters.
  wxString TooltipText(int row) const;
  wxTipWindow* GetTipWindow() const { return tipWindow; }
  ClipHistOpt* GetOptionsDialog() const { return optionsDialog; }

  void OnCellLeftClick(wxGridEvent& event);
  void OnCellDblClick(wxGridEvent& event);
  void OnCellRightClick(wxGridEvent& event);
  void OnDefaultCommand(wxCommandEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseLeftUp(wxMouseEvent& event);

 private:
  // Removes the entry at `row` and moves the current cell to a row that exists, or shows the
  // empty marker when none is left.
  void DeleteEntry(int row);
  // The row and column under a point of the cell area (-1 outside).
  void CellAt(const wxPoint& position, int& row, int& column) const;

  std::unique_ptr<CellData> cellMap;
  bool clipboardEmpty = true;
  wxTipWindow* tipWindow = nullptr;
  ClipHistOpt* optionsDialog = nullptr;

  wxDECLARE_DYNAMIC_CLASS(qmGrid);
  wxDECLARE_EVENT_TABLE();
};
