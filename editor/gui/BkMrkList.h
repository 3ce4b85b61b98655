// The bookmark list pane: one row per bookmark of the current view (or of every open view),
// with the columns Line, Col, Name, Text from file, Filename and Path in an order, widths and
// visibility the user chooses; a row activated moves the caret of its pane to the bookmark.
// The pane keeps no bookmarks of its own: every change reloads the rows from the views.
#pragma once
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <vector>

#include "korListCtrl.h"
#include "qmDialog.h"
#include "qmMain.h"
#include "qmViewPaneLocation.h"

namespace BookmarkViewer {

struct BmkListCtrlValue {
  wxString line, column, name, text, fileName, path;
  qmViewPaneLocation location;
};

enum BmkListItemSortType {
  SortLineAsc, SortColAsc, SortNameAsc, SortTextAsc, SortFileAsc, SortPathAsc,
  SortLineDesc, SortColDesc, SortNameDesc, SortTextDesc, SortFileDesc, SortPathDesc
};

class BmkListFileItemSort {
 public:
  explicit BmkListFileItemSort(int mode) : mode(mode) {}
  bool operator()(const BmkListCtrlValue& a, const BmkListCtrlValue& b) const { return FileItemSort(a, b, mode); }
  // Whether row a goes before row b in the sort mode.
  static bool FileItemSort(const BmkListCtrlValue& a, const BmkListCtrlValue& b, int mode);
  static bool SortByLine(const BmkListCtrlValue& a, const BmkListCtrlValue& b);
  static bool SortByCol(const BmkListCtrlValue& a, const BmkListCtrlValue& b);
  int mode;
};

struct ColumnInfo {
  wxString title;
  wxString width;  // pixels, as decimal text; kept while the column is hidden
  wxString shown;  // "T" or "F"
};

// A cell's text, spaces stripped, read as an unsigned decimal number (0 when it is none).
unsigned long long CellNumber(const wxString& text);

}  // namespace BookmarkViewer

class BkMrkList : public korThemes::korListCtrl, public qmBookmarkListPane, public qmBookmarkHighlight {
 public:
  // The row and header menus' commands.
  enum {
    ID_COLUMN_FIRST = 1000,  // 1000 to 1005: show or hide column kind 0 to 5
    ID_COLUMN_ORDER = 1006,
    ID_LIST_ALL = 1007,
    ID_DELETE_BOOKMARK = 1008,
    ID_DELETE_ALL_LINES = 1009,
    ID_EDIT_BOOKMARK = 1010
  };
  static constexpr int kListAllBit = 0x40;

  BkMrkList() { Init(); }
  BkMrkList(int themeControlId, wxWindow* parent, wxWindowID id);
  ~BkMrkList() override = default;

  void Init();
  // Shown while the list and the pane that holds it are.
  bool IsShown() override;
  // true: builds the header from the column records; false: reloads the rows.
  void LoadListCtrl(int mode) override;
  void SetBmkValue();
  void SetBmkValueLstCtrl();
  void SortBMK();
  bool HighlightBMKLine(const qmViewPaneLocation& location, long long line) override;
  void SetBGColor(const wxColour& colour);
  void SetFGColor(const wxColour& colour);

  // The column side.
  void LoadSettingsValues();
  void SetSettingsValues();
  void SetShowColumnHeader();
  void SetColHeaderInfo(int position, bool hiddenNow, bool dragged);
  void SetColumnHeaderWidth(int position);
  void SetColumnHeader();
  void ChangeColumnOrder();
  void SetColWidth();
  int GetColumnPostion(const wxString& title) const;
  bool IsColumnHeaderWidth() const;
  void Resize();
  // Shows or hides column kind 0 to 5 (G.1), or forces it (G.2).
  void ToggleColumn(int kind);
  void ForceColumn(int kind, bool show);

  unsigned char GetColumnFlags() const { return columnFlags; }
  int GetSortMode() const { return sortMode; }
  const std::vector<BookmarkViewer::BmkListCtrlValue>& GetRows() const { return rows; }
  const std::vector<BookmarkViewer::ColumnInfo>& GetColumnRecords() const { return records; }
  const wxArrayString& GetOrderList() const { return orderList; }
  const wxArrayString& GetColumnTitles() const { return columnTitles; }
  // The menus as they would pop up (tests).
  wxMenu* MakeHeaderMenu();
  wxMenu* MakeRowMenu();

  void OnRMouseUp(wxListEvent& event);
  void OnRMouseDown(wxListEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnListctrlColLeftClick(wxListEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnListColEndDrag(wxListEvent& event);
  void OnListboxLinesItemActivated(wxListEvent& event);

 private:
  // The text a row shows in the column of that title.
  static const wxString& CellOf(const BookmarkViewer::BmkListCtrlValue& row, int kind);
  int KindOf(const wxString& title) const;
  // The row of the selected item, or -1.
  long SelectedRowIndex(long* item = nullptr) const;
  wxString CellText(long item, const wxString& title) const;
  void SetColumnShown(int kind, bool show, bool toggled);

  unsigned char columnFlags = 0;
  std::vector<BookmarkViewer::BmkListCtrlValue> rows;
  int sortMode = 0;
  wxArrayString columnTitles;
  std::vector<BookmarkViewer::ColumnInfo> records;
  wxArrayString titleList, widthList, shownList, orderList;
  int paneWidth = 0;
  bool settingsLoaded = false;

  wxDECLARE_DYNAMIC_CLASS(BkMrkList);
  wxDECLARE_EVENT_TABLE();
};

// The column-order dialog: the column titles in a list, moved up and down, or put back in the
// default order.
class BmkOrder : public qmDialog {
 public:
  enum { ID_LIST = 10902, ID_UP = 10903, ID_DOWN = 10904, ID_DEFAULT = 10905, ID_OK = 5100, ID_CANCEL = 5101 };

  BmkOrder(const wxArrayString& titles, wxWindow* parent, wxWindowID id, const wxString& caption,
           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void CreateControls();
  void SetValuesListCtrl();
  void UpString();
  void DownString();

  void OnButtonUpClick(wxCommandEvent& event);
  void OnButtonDownClick(wxCommandEvent& event);
  void OnButtonDefaultClick(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnSelectionClick(wxCommandEvent& event);

  wxArrayString orderList;
  wxArrayString defaultOrder;
  wxListBox* list = nullptr;
  wxButton* upButton = nullptr;
  wxButton* downButton = nullptr;
  wxButton* defaultButton = nullptr;

 private:
  void ReadOrder();
  void UpdateButtons();

  wxDECLARE_EVENT_TABLE();
};
