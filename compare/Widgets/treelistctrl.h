// The tree-list control's windows: the header strip of column titles, the scrolled main window
// that paints the rows and takes the mouse and the keyboard, the in-place label editor with its
// rename timer, and the themed control that holds the header and the main window. The items,
// columns, selection and layout are those of korTreeListModel (treelistmodel.h).
#pragma once
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <vector>

#include "korControl.h"
#include "treelistmodel.h"

namespace korThemes {
// Only pointers to the theme are passed through these declarations, so the full type is not needed
// until a .cpp file reads its colours.
class Theme;
}
// Pango's own struct behind PangoLayout, declared by its tag so that users of this header need not
// include Pango for one pointer in Host.
struct _PangoLayout;

class korTreeListCtrl;
class korTreeListMainWindow;

// Opens the in-place editor on the main window's current item and column when it fires.
class korTreeListRenameTimer : public wxTimer {
 public:
  // Keeps a plain pointer and owns nothing, so the timer must be stopped or gone before the main
  // window is.
  explicit korTreeListRenameTimer(korTreeListMainWindow* owner) : m_owner(owner) {}
  void Notify() override;

 private:
  korTreeListMainWindow* m_owner;
};

// The single-line editor that opens over one cell. Ending it (Return, Escape, focus loss, a new
// edit, its destruction) reports once to the main window and hides it.
class korEditTextCtrl : public wxTextCtrl {
 public:
  // m_owner and m_result have no initializer in the class, so this constructor has to set both
  // before any event can reach the handlers.
  korEditTextCtrl(wxWindow* parent, wxWindowID id, wxString* result, korTreeListMainWindow* owner,
                  const wxString& value, const wxPoint& pos, const wxSize& size, long style,
                  const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
  ~korEditTextCtrl() override;

  // One edit can meet several endings: hiding the editor after Return, for instance, can also take
  // the focus away from it. Only the first may report, and later calls must leave the result
  // alone.
  void EndEdit(bool cancelled);
  // Hides the editor; it is deleted later by its main window.
  bool Destroy() override;
  // Forgets the main window, so that ending reports nothing.
  void Detach() { m_owner = nullptr; }
  bool IsFinished() const { return m_finished; }
  const wxString& GetStartValue() const { return m_startValue; }

 private:
  void OnChar(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  // Null after Detach, so it has to be tested before each report.
  korTreeListMainWindow* m_owner;
  // Points to a string that the editor does not own and that must stay alive until the edit has
  // ended.
  wxString* m_result;
  wxString m_startValue;
  // Marks that the edit has ended, which is not the same as the object being gone: a finished
  // editor lives on, hidden, until the main window deletes it.
  bool m_finished = false;
  bool m_beingDeleted = false;

  wxDECLARE_EVENT_TABLE();
};

// The strip of column titles above the main window.
class korTreeListHeaderWindow : public wxWindow {
 public:
  // Needed by the dynamic class macro below. It creates no window and leaves the owner null; the
  // column methods then act as if there were no columns.
  korTreeListHeaderWindow();
  // Creates the window at once. The owner is kept as a plain pointer and supplies the columns and
  // the scroll position, so the header stores neither.
  korTreeListHeaderWindow(wxWindow* parent, wxWindowID id, korTreeListMainWindow* owner,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxString& name = "wxtreelistctrlcolumntitles");
  ~korTreeListHeaderWindow() override;
  // Puts the drag, the hot column and the resize line back to their idle values. Both constructors
  // run it first.
  void Init();

  // Column operations; an index outside the columns is ignored.
  void SetColumnWidth(int column, int width);
  void AddColumn(const korTreeListColumnInfo& info);
  void InsertColumn(int before, const korTreeListColumnInfo& info);
  void RemoveColumn(int column);
  void SetColumn(int column, const korTreeListColumnInfo& info);
  void SetColumnText(int column, const wxString& text);
  wxString GetColumnText(int column) const;
  size_t GetColumnCount() const;
  int GetTotalColumnWidth() const;

  // Shown column whose right edge is the first right of x (unscrolled); -1 past the last one.
  int XToCol(int x) const;
  // Asks for a repaint of one title. An index of -1 is ignored, so the result of XToCol can be
  // passed on unchecked.
  void RefreshColLabel(int column);
  // Sends a list event in the parent's name, with m_column as its column. The position is in the
  // header's client coordinates.
  void SendListEvent(wxEventType type, const wxPoint& pos);
  // Moves the DC's origin by the main window's horizontal scrolling.
  void AdjustDC(wxDC& dc);
  // Shows the resize line at the current x (and takes it away from where it was).
  void DrawCurrent();
  void DoDrawRect(wxDC* dc, int x, int y, int width, int height);

  void SetColumnAlignmentAsHeader(bool flag) { m_alignmentAsHeader = flag; }
  bool GetColumnAlignmentAsHeader() const { return m_alignmentAsHeader; }
  // True from the press on a border until a mouse button is released.
  bool IsResizing() const { return m_isDragging; }
  // Names the resized column only while IsResizing() is true. Outside a drag it follows the
  // pointer, since every mouse event looks for the column again.
  int GetResizeColumn() const { return m_column; }
  // -1 when the pointer has left the header or is to the right of the last shown column.
  int GetHotColumn() const { return m_hotColumn; }
  // Where the resize line is while a border is dragged, in unscrolled x; -1 otherwise.
  int GetResizeLineX() const { return m_lineX; }
  // Static, because the colour depends on the current theme alone; the rows can draw their part of
  // the line without a header object.
  static wxColour ResizeLineColour();

 private:
  void OnPaint(wxPaintEvent& event);
  // Does nothing on purpose: OnPaint fills the whole background through a buffer, and a separate
  // erase would only add flicker.
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouse(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent&) {}
  // Distance in pixels by which the rows are scrolled to the right. Add it to a client x to get an
  // unscrolled x, subtract it to go back.
  int ScrollOffsetX() const;
  void RefreshLineStrip(int x);

  // Not owned, and null after the default constructor, which is why the methods test it before
  // they use it.
  korTreeListMainWindow* m_owner = nullptr;
  // Borrowed: it points either to m_resizeCursor or to the stock standard cursor, so it must not
  // be deleted.
  const wxCursor* m_currentCursor = nullptr;
  // Owned and deleted by the destructor. It stays null in a header made by the default
  // constructor.
  wxCursor* m_resizeCursor = nullptr;
  bool m_isDragging = false;
  // Column found by the last mouse event outside a drag. It is frozen during a drag and is what
  // SendListEvent reports.
  int m_column = 0;
  // Unscrolled x of the dragged border. It changes while the mouse moves; the column itself keeps
  // its old width until the button is released.
  int m_currentX = 0;
  // Unscrolled left edge of m_column. The new width is m_currentX - m_minX: a column that starts
  // at 100 and is dragged to 250 becomes 150 wide.
  int m_minX = 0;
  bool m_alignmentAsHeader = false;
  int m_hotColumn = -1;
  int m_lineX = -1;

  wxDECLARE_DYNAMIC_CLASS(korTreeListHeaderWindow);
  wxDECLARE_EVENT_TABLE();
};

// The scrolled window of the rows: the window half of the tree, over korTreeListModel.
class korTreeListMainWindow : public wxScrolledWindow, public korTreeListModel {
 public:
  korTreeListMainWindow();
  // Takes the control itself as parent, not just any window, because the main window works with
  // its header and its hooks.
  korTreeListMainWindow(korTreeListCtrl* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = "wxtreelistmainwindow");
  ~korTreeListMainWindow() override;
  bool Create(korTreeListCtrl* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
              const wxValidator& validator = wxDefaultValidator, const wxString& name = "wxtreelistmainwindow");
  void Init();

  korTreeListCtrl* GetOwner() const { return m_owner; }
  // The tree's sibling walk, not the window's.
  using korTreeListModel::GetNextSibling;
  using korTreeListModel::GetPrevSibling;
  korTreeListHeaderWindow* GetHeaderWindow() const;

  bool SetFont(const wxFont& font) override;
  void SetFocus() override;
  // Hides the wxWindow method of the same name, as GetWindowStyle below does, so a call through a
  // wxWindow pointer does not come here.
  void SetWindowStyle(long style);
  // Both base classes have a method of this name. This one picks the model's, so callers get the
  // tree style rather than the window's flags.
  long GetWindowStyle() const { return korTreeListModel::GetWindowStyle(); }
  // Only stores the flag; no repaint is asked for, so the change shows at the next paint.
  void SetHorzRowLine(bool set) { m_rowLinesOffset = set; }
  // The window takes ownership of the target, as wxWindow::SetDropTarget does, so the caller must
  // not delete it.
  void SetDropTargetEx(wxDropTarget* target) { SetDropTarget(target); }
  bool HasFocusFlag() const { return m_hasFocus; }

  // Hooks of the control.
  wxString OnGetItemText(wxTreeItemData* data, long column) const override;
  int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) override;

  // Item at a point in client coordinates.
  wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);

  // In-place editing.
  void EditLabel(const wxTreeItemId& item, int column);
  void OnRenameTimer();
  void OnRenameAccept(bool cancelled);
  korEditTextCtrl* GetEditControl() const { return m_editControl; }
  void ForgetEditor(korEditTextCtrl* editor);
  wxTimer* GetRenameTimer() const { return m_renameTimer; }

  // Paging behind the cursor keys.
  int TWx_GetTreePageCount();
  bool ScrollTreeOnPage(bool first, wxTreeItemId item, wxTreeItemId& target, int& count, bool down);
  bool FindScrollItemInBranch(bool first, wxTreeItemId item, wxTreeItemId& target, int& count, bool down);

  // Painting.
  void PaintLevel(const korThemes::Theme* theme, korTreeListItem* item, wxDC& dc, int level, int& y,
                  int columnOffset);
  void PaintItem(const korThemes::Theme* theme, korTreeListItem* item, wxDC& dc);
  // An overload for the raw item pointer. Declaring it hides the model's GetItemFont, which the
  // using line that follows brings back.
  wxFont GetItemFont(korTreeListItem* item) const { return ItemFont(item); }
  using korTreeListModel::GetItemFont;
  // Rows painted by the last paint (for tests).
  unsigned long GetPaintedRowCount() const { return m_paintedRows; }
  const wxString& GetFindText() const { return m_findStr; }

  // The header's resize line, drawn by both windows' painting while a border is dragged.
  void SetResizeLine(int x) { m_resizeLineX = x; }
  // An unscrolled x, or -1 for no line. The header sets it before it asks both windows to repaint,
  // so a paint finds the new value.
  int GetResizeLine() const { return m_resizeLineX; }

 protected:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnMouse(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent&) {}

 private:
  // The window as the model's measure and view.
  class Host : public korTreeListMeasure, public korTreeListView {
   public:
    // Stores the pointer and nothing else. It runs while the window is still being constructed,
    // when the window's later members do not exist yet.
    explicit Host(korTreeListMainWindow* window) : w(window) {}
    ~Host() override;
    // A copy would share the raw Pango pointer and answer for the same window, so copying is ruled
    // out.
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    wxSize TextExtent(const wxString& text, const wxFont& font) override;
    int CharHeight() override;
    int CharWidth() override;
    std::vector<int> ImageHeights() override;
    wxSize GetClientSize() const override;
    wxSize GetVirtualSize() const override;
    void GetScrollPixelsPerUnit(int* x, int* y) const override;
    void GetViewStart(int* x, int* y) const override;
    int GetScrollPageSize(int orientation) const override;
    int GetScrollPos(int orientation) const override;
    int GetHeaderHeight() const override;
    void SetScrollbars(int unitX, int unitY, int countX, int countY, int posX, int posY, bool noRefresh) override;
    void Scroll(int x, int y) override;
    void RefreshRect(const wxRect& rect) override;
    void RefreshAll() override;
    // Lets the model end an open edit without knowing the editor class, for example when the item
    // being edited goes away.
    void CancelEdit() override;
    void ReleaseDragCapture() override;

   private:
    korTreeListMainWindow* w;
    // Declared before the memory DC and therefore destroyed after it, so a bitmap selected into
    // the DC outlives the selection. Keep this order.
    std::unique_ptr<wxBitmap> bitmap;
    std::unique_ptr<wxMemoryDC> dc;
    // A raw pointer that no member destructor releases, unlike the two above it, so giving it back
    // is left to Host's destructor.
    _PangoLayout* layout = nullptr;
    wxFont layoutFont;
    // Starts false, because a default wxFont is not a valid font to compare with or to measure by.
    bool layoutFontSet = false;
    // The constructor leaves the bitmap and the DC empty, so they have to be made before the first
    // reference is returned.
    wxDC& MeasureDC();
  };

  void EndDrag(bool sendEnd, const wxPoint& point, korTreeListItem* hit);
  void DrawVisibleRectangle(wxDC& dc, const wxRect& rect);

  // First member in the class, so it is built before those below it and destroyed after them.
  Host m_host{this};
  // Null until the window is attached to its control. The header's OnPaint tests it through
  // GetOwner() and paints nothing while it is null.
  korTreeListCtrl* m_owner = nullptr;
  wxPen m_dottedPen;
  wxBrush* m_hilightBrush = nullptr;
  wxBrush* m_hilightUnfocusedBrush = nullptr;
  bool m_hasFocus = false;
  wxBitmap m_actionColumnBitmap;
  bool m_lastOnSame = false;
  int m_dragStartX = 0, m_dragStartY = 0;
  int m_dragCol = -1;
  korTreeListRenameTimer* m_renameTimer = nullptr;
  wxString m_editRes;
  int m_editCol = -1;
  // A plain pointer into the model's items. Deleting the item would leave it dangling, so the edit
  // has to be ended first.
  korTreeListItem* m_editItem = nullptr;
  korEditTextCtrl* m_editControl = nullptr;
  // Editors whose edit is over but which are not deleted yet. An edit often ends inside the
  // editor's own key or focus handler, and deleting it there would destroy an object whose method
  // is still running.
  std::vector<korEditTextCtrl*> m_endedEditors;
  bool m_rowLinesOffset = true;
  wxTimer* m_findTimer = nullptr;
  wxString m_findStr;
  unsigned long m_paintedRows = 0;
  int m_resizeLineX = -1;
  // The update region of the paint in progress, in logical coordinates.
  wxRect m_paintBox;
  bool m_paintStop = false;
  int m_paintedViewX = 0;

  friend class korEditTextCtrl;
  wxDECLARE_DYNAMIC_CLASS(korTreeListMainWindow);
  wxDECLARE_EVENT_TABLE();
};

// The themed tree-list control: the header above the main window.
class korTreeListCtrl : public korThemes::korControl {
 public:
  // Creates no windows: the header and main window pointers stay null until Create has run.
  korTreeListCtrl() = default;
  // Drops the result of Create; use the default constructor and Create to learn of a failure.
  // Create runs here before a derived class is constructed, so overrides in that class are not
  // called yet.
  korTreeListCtrl(int controlId, wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE) {
    Create(controlId, parent, id, pos, size, style);
  }
  bool Create(int controlId, wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE);

  // Virtual, so a derived control can supply item texts itself; the main window has a hook of the
  // same name and arguments.
  virtual wxString OnGetItemText(wxTreeItemData* data, long column) const;
  virtual int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2);

  void CalculateAndSetHeaderHeight();
  void DoHeaderLayout();
  void ApplyTheme() override;

  // Null before Create, as is GetMainWindow().
  korTreeListHeaderWindow* GetHeaderWindow() const { return m_header_win; }
  korTreeListMainWindow* GetMainWindow() const { return m_main_win; }
  int GetHeaderHeight() const { return m_headerHeight; }

  // Columns.
  size_t GetColumnCount() const;
  // Packs the arguments into a column info and calls the overload below. AddColumn("Name") gives a
  // shown, left-aligned column of width 100 that has no image and cannot be edited.
  void AddColumn(const wxString& text, int width = 100, int alignment = wxALIGN_LEFT, int image = -1,
                 bool shown = true, bool editable = false) {
    AddColumn(korTreeListColumnInfo(text, width, alignment, image, shown, editable));
  }
  void AddColumn(const korTreeListColumnInfo& info);
  void InsertColumn(int before, const korTreeListColumnInfo& info);
  void RemoveColumn(int column);
  void SetColumn(int column, const korTreeListColumnInfo& info);
  void SetColumnText(int column, const wxString& text);
  wxString GetColumnText(int column) const;
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  void SetMainColumn(int column);
  int GetMainColumn() const;
  // A write through this reference is a plain assignment that tells no window about it. The
  // setters below are the way to change a single property.
  korTreeListColumnInfo& GetColumn(int column);
  const korTreeListColumnInfo& GetColumn(int column) const;
  void SetColumnImage(int column, int image);
  int GetColumnImage(int column) const;
  void SetColumnEditable(int column, bool editable);
  bool IsColumnEditable(int column) const;
  void SetColumnShown(int column, bool shown);
  bool IsColumnShown(int column) const;
  void SetColumnAlignment(int column, int alignment);
  int GetColumnAlignment(int column) const;
  void SetColumnAlignmentAsHeader(bool flag);
  bool GetColumnAlignmentAsHeader() const;

  // Tree-wide settings.
  size_t GetCount() const;
  unsigned GetIndent() const;
  void SetIndent(unsigned indent);
  unsigned GetLineSpacing() const;
  void SetLineSpacing(unsigned spacing);
  wxImageList* GetImageList() const;
  wxImageList* GetStateImageList() const;
  wxImageList* GetButtonsImageList() const;
  void SetImageList(wxImageList* list);
  void SetStateImageList(wxImageList* list);
  void SetButtonsImageList(wxImageList* list);
  void AssignImageList(wxImageList* list);
  void AssignStateImageList(wxImageList* list);
  void AssignButtonsImageList(wxImageList* list);
  void SetDropTargetEx(wxDropTarget* target);
  void SetHorzRowLine(bool set);
  int SetLastVScrollPos(int pos);

  // Item content.
  wxString GetItemText(const wxTreeItemId& item, int column = -1) const;
  void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
  // Passes -1 as the column, which is also the default column of GetItemText.
  void SetItemText(const wxTreeItemId& item, const wxString& text) { SetItemText(item, -1, text); }
  int GetItemImage(const wxTreeItemId& item, int column = -1, wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
  void SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which = wxTreeItemIcon_Normal);
  wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
  void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
  unsigned long GetItemTextColorIndex(const wxTreeItemId& item) const;
  unsigned long GetItemBackgroundColorIndex(const wxTreeItemId& item) const;
  void SetItemTextColorIndex(const wxTreeItemId& item, unsigned long index);
  void SetItemBackgroundColorIndex(const wxTreeItemId& item, unsigned long index);
  void SetItemBold(const wxTreeItemId& item, bool bold = true);
  void SetItemFont(const wxTreeItemId& item, const wxFont& font);
  void SetItemHasChildren(const wxTreeItemId& item, bool has = true);
  void SetActionColTWX(const wxTreeItemId& item, bool set);

  // Item state.
  bool IsVisible(const wxTreeItemId& item, bool fullRow = false) const;
  bool HasChildren(const wxTreeItemId& item) const;
  bool IsExpanded(const wxTreeItemId& item) const;
  bool IsSelected(const wxTreeItemId& item) const;
  bool IsBold(const wxTreeItemId& item) const;
  size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const;

  // Navigation.
  wxTreeItemId GetRootItem() const;
  wxTreeItemId GetSelection() const;
  size_t GetSelections(wxArrayTreeItemIds& array) const;
  wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
  // Starts a walk over the children and sets the cookie. Pass the same cookie to GetNextChild, and
  // stop when the returned id is not valid.
  wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetNext(const wxTreeItemId& item) const;
  wxTreeItemId GetPrev(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstExpandedItem() const;
  wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstVisibleItem(bool fullRow = false) const;
  wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow = false) const;
  wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow = false) const;

  // Building.
  wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image = -1, int selectedImage = -1,
                           wxTreeItemData* data = nullptr);
  // The argument after the text is the kind here but the image in the overload below. With an item
  // as second argument a trailing 2 means kind 2; with a number as second argument it means image
  // 2.
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous, const wxString& text,
                          int kind = 0, int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t position, const wxString& text, int image = -1,
                          int selectedImage = -1, wxTreeItemData* data = nullptr);
  // Takes the kind before the images, unlike PrependItem. An image index passed straight after the
  // text would compile and be taken as the kind.
  wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int kind = 0, int image = -1,
                          int selectedImage = -1, wxTreeItemData* data = nullptr);
  void Delete(const wxTreeItemId& item);
  void DeleteChildren(const wxTreeItemId& item);
  void DeleteRoot();

  // Expansion and selection.
  void Expand(const wxTreeItemId& item);
  void ExpandAll(const wxTreeItemId& item);
  void Collapse(const wxTreeItemId& item);
  void CollapseAndReset(const wxTreeItemId& item);
  void Toggle(const wxTreeItemId& item);
  void Unselect();
  void UnselectAll();
  bool SelectItem(const wxTreeItemId& item, const wxTreeItemId& last = wxTreeItemId(), bool unselectOthers = true);
  void SelectAll();
  void EnsureVisible(const wxTreeItemId& item);
  void ScrollTo(const wxTreeItemId& item);

  // Hits, editing and the rest.
  wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
  // The rectangle comes back through the reference; use it only when the result is true.
  bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
  void EditLabel(const wxTreeItemId& item, int column);
  void SetCurrentItem(const wxTreeItemId& item);
  void SortChildren(const wxTreeItemId& item);
  wxTreeItemId FindItem(const wxTreeItemId& item, const wxString& text, int mode = 0);
  void SetDragItem(const wxTreeItemId& item = wxTreeItemId());

  // Window and scrolling.
  void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
  void SetFocus() override;
  long GetWindowStyleFlag() const override;
  // Goes through the virtual GetWindowStyleFlag, so both names give the same answer.
  long GetWindowStyle() const { return GetWindowStyleFlag(); }
  void SetWindowStyle(long style);
  bool SetFont(const wxFont& font) override;
  int GetScrollPos(int orientation) const override;
  void KeyScroll(int keyCode);
  // The position is a reference, so the caller's variable can be changed by the call; pass a copy
  // if the old value is still needed.
  void SetScrollPosition(int& position, int orientation, int other);
  void SetVerticalScrollPosition(int position);
  void SetHorizontalScrollPosition(int position);
  int GetLineHeightNew(const wxTreeItemId& item) const;
  int TWx_GetTreeLineHeight() const;
  int TWx_GetVScroolPos() const;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnSize(wxSizeEvent& event);
  void ApplyThemeToMainWindow();
  // Takes the change as a function over the column's info, so that setters for single properties
  // can share one path and differ only in the field they write.
  void ChangeColumn(int column, const std::function<void(korTreeListColumnInfo&)>& change, bool refreshHeader);

  korTreeListHeaderWindow* m_header_win = nullptr;
  korTreeListMainWindow* m_main_win = nullptr;
  int m_vScrollPos = 0;
  int m_hScrollPos = 0;
  // 0 until it has been calculated; the layout of the two windows needs the real value first.
  int m_headerHeight = 0;

  wxDECLARE_DYNAMIC_CLASS(korTreeListCtrl);
  wxDECLARE_EVENT_TABLE();
};
