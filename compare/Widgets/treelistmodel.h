// The tree-list control's records and the model half of its main window: columns, items, the
// item operations with their tree events, hit testing, expansion, selection, sorting, finding,
// the lazy layout and scroll clamping. Nothing here needs a display: text and image sizes come
// through korTreeListMeasure and the scrolled window's state through korTreeListView, so the
// window gives them its DC and scroll bars and tests give them fixed numbers.
#pragma once
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <vector>

class wxEvtHandler;
class wxImageList;
class korTreeListModel;

// Style bits of the control beside the toolkit's tree style bits.
enum {
  korTR_COLUMN_LINES = 0x1000,
  korTR_TEXT_CALLBACK = 0x4000,
};

// Hit-test flag beside the toolkit's tree hit-test flags: the point is on another column's cell.
enum { korTREE_HITTEST_ONITEMCOLUMN = 0x2000 };

// One column of the control.
class korTreeListColumnInfo : public wxObject {
 public:
  korTreeListColumnInfo(const wxString& text = wxEmptyString, int width = 100, int alignment = wxALIGN_LEFT,
                        int image = -1, bool shown = true, bool editable = false)
      : m_text(text), m_width(width), m_flag(alignment), m_image(image), m_selected_image(-1), m_shown(shown),
        m_edit(editable) {}
  korTreeListColumnInfo(const korTreeListColumnInfo& other) = default;
  korTreeListColumnInfo& operator=(const korTreeListColumnInfo& other) = default;
  ~korTreeListColumnInfo() override = default;

  wxString m_text;
  int m_width;
  int m_flag;  // wxALIGN_LEFT, wxALIGN_RIGHT or wxALIGN_CENTER; anything else reads as left
  int m_image;
  int m_selected_image;
  bool m_shown;
  bool m_edit;
};

// The column description returned wherever a column index is out of range.
extern const korTreeListColumnInfo wxInvalidTreeListColumnInfo;

// An array that owns heap copies of its column descriptions.
class wxArrayTreeListColumnInfo {
 public:
  wxArrayTreeListColumnInfo() = default;
  wxArrayTreeListColumnInfo(const wxArrayTreeListColumnInfo& other);
  wxArrayTreeListColumnInfo& operator=(const wxArrayTreeListColumnInfo& other);
  ~wxArrayTreeListColumnInfo() { Empty(); }

  void Add(const korTreeListColumnInfo& info, size_t count = 1);
  void Insert(const korTreeListColumnInfo& info, size_t index, size_t count = 1);
  void RemoveAt(size_t index, size_t count = 1);
  void Empty();
  void Clear() { Empty(); }
  // Position of that very object, -1 when absent.
  int Index(const korTreeListColumnInfo& info) const;
  size_t GetCount() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  korTreeListColumnInfo& Item(size_t index) const { return *items_[index]; }
  korTreeListColumnInfo& operator[](size_t index) const { return *items_[index]; }

 private:
  std::vector<korTreeListColumnInfo*> items_;
};

// Optional attributes of one item: colours by their slot in the theme's compare colours.
struct korTreeListItemAttr {
  bool hasTextColour = false;
  std::uint64_t textColourIndex = 0;
  bool hasBackColour = false;
  std::uint64_t backColourIndex = 0;
  wxFont font;
};

class korTreeListItem;

// Child pointers in display order; never deletes the items.
class korArrayTreeListItems {
 public:
  size_t GetCount() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  korTreeListItem* Item(size_t index) const { return items_[index]; }
  korTreeListItem* operator[](size_t index) const { return items_[index]; }
  korTreeListItem* Last() const { return items_.back(); }
  void Add(korTreeListItem* item) { items_.push_back(item); }
  void Insert(korTreeListItem* item, size_t index) { items_.insert(items_.begin() + index, item); }
  void RemoveAt(size_t index) { items_.erase(items_.begin() + index); }
  // Removes the entry that is this very item; nothing when absent.
  void Remove(korTreeListItem* item);
  int Index(const korTreeListItem* item) const;
  void Empty() { items_.clear(); }
  void Sort(int (*compare)(korTreeListItem** a, korTreeListItem** b));

 private:
  std::vector<korTreeListItem*> items_;
};

// One row of the tree.
class korTreeListItem {
 public:
  korTreeListItem(korTreeListModel* owner, korTreeListItem* parent, const std::vector<wxString>& texts,
                  int image, int selectedImage, wxTreeItemData* data, int kind);
  ~korTreeListItem();
  korTreeListItem(const korTreeListItem&) = delete;
  korTreeListItem& operator=(const korTreeListItem&) = delete;

  // Empties the child array; the caller has deleted the children.
  void DeleteChildren() { m_children.Empty(); }

  void SetText(const wxString& text);
  void SetText(int column, const wxString& text);
  wxString GetText(int column) const;

  size_t GetChildrenCount(bool recursively = true) const;
  // Raises width and height to the right and bottom edges of this item and its shown descendants.
  void GetSize(int& width, int& height, const korTreeListModel* owner) const;
  // The point is in unscrolled coordinates; level 0 for the root.
  korTreeListItem* HitTest(const wxPoint& point, const korTreeListModel* owner, int& flags, int& column,
                           int level);

  int GetCurrentImage() const;
  int GetImage(wxTreeItemIcon which = wxTreeItemIcon_Normal) const { return m_images[which]; }
  int GetImage(int column, wxTreeItemIcon which) const;
  void SetImage(int column, int image, wxTreeItemIcon which);

  korTreeListItemAttr* GetAttributes() const { return m_attr; }
  korTreeListItemAttr& Attr();

  bool IsExpanded() const { return !m_isCollapsed; }
  bool IsSelected() const { return m_hasHilight; }
  bool HasPlus() const { return m_hasPlus || !m_children.IsEmpty(); }
  bool HasPlusFlag() const { return m_hasPlus; }
  bool IsBold() const { return m_isBold; }
  void Expand() { m_isCollapsed = false; }
  void Collapse() { m_isCollapsed = true; }
  void SetHilight(bool set = true) { m_hasHilight = set; }
  void SetHasPlus(bool set = true) { m_hasPlus = set; }
  void SetBold(bool set) {
    m_isBold = set;
    m_extentValid = false;
  }

  korArrayTreeListItems& GetChildren() { return m_children; }
  const korArrayTreeListItems& GetChildren() const { return m_children; }
  korTreeListItem* GetItemParent() const { return m_parent; }
  wxTreeItemData* GetData() const { return m_data; }
  void SetData(wxTreeItemData* data) { m_data = data; }
  int GetKind() const { return m_kind; }
  bool GetActionCol() const { return m_actionCol; }
  void SetActionCol(bool set) { m_actionCol = set; }
  size_t GetTextCount() const { return m_text.size(); }

  int GetX() const { return m_x; }
  int GetY() const { return m_y; }
  void SetX(int x) { m_x = x; }
  void SetY(int y) { m_y = y; }
  int GetTextX() const { return m_text_x; }
  void SetTextX(int x) { m_text_x = x; }
  // Kept as int, so rows taller than 255 pixels and items wider than 32767 pixels keep their size.
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  void SetWidth(int width) { m_width = width; }
  void SetHeight(int height) { m_height = height; }
  // The main text's measured extent, kept while the model's measure generation is the same.
  bool HasExtent(unsigned generation) const { return m_extentValid && m_extentGeneration == generation; }
  const wxSize& GetExtent() const { return m_extent; }
  void SetExtent(const wxSize& extent, unsigned generation) {
    m_extent = extent;
    m_extentGeneration = generation;
    m_extentValid = true;
  }
  void ForgetExtent() { m_extentValid = false; }

 private:
  int m_kind;
  bool m_actionCol = false;
  korTreeListModel* m_owner;
  std::vector<wxString> m_text;
  wxTreeItemData* m_data;
  korArrayTreeListItems m_children;
  korTreeListItem* m_parent;
  korTreeListItemAttr* m_attr = nullptr;
  short m_images[wxTreeItemIcon_Max];
  std::vector<short> m_col_images;
  int m_x = 0;
  int m_y = 0;
  int m_text_x = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_isCollapsed = true;
  bool m_hasHilight = false;
  bool m_hasPlus = false;
  bool m_isBold = false;
  bool m_ownsAttr = false;
  bool m_extentValid = false;
  unsigned m_extentGeneration = 0;
  wxSize m_extent;
};

// Text and image sizes for the layout: the window measures with its DC, tests with fixed numbers.
class korTreeListMeasure {
 public:
  virtual ~korTreeListMeasure() = default;
  virtual wxSize TextExtent(const wxString& text, const wxFont& font) = 0;
  // Height and width of a character in the normal font.
  virtual int CharHeight() = 0;
  virtual int CharWidth() = 0;
  // Heights of the images of the normal image list, then of the buttons image list.
  virtual std::vector<int> ImageHeights() = 0;
};

// The scrolled window as the model sees it. Device coordinates are the logical ones minus the
// view start times the pixels per scroll unit.
class korTreeListView {
 public:
  virtual ~korTreeListView() = default;
  virtual wxSize GetClientSize() const = 0;
  virtual wxSize GetVirtualSize() const = 0;
  virtual void GetScrollPixelsPerUnit(int* x, int* y) const = 0;
  virtual void GetViewStart(int* x, int* y) const = 0;
  virtual int GetScrollPageSize(int orientation) const = 0;
  virtual int GetScrollPos(int orientation) const = 0;
  // Height of the control's header window; 0 without one.
  virtual int GetHeaderHeight() const = 0;
  virtual void SetScrollbars(int unitX, int unitY, int countX, int countY, int posX, int posY, bool noRefresh) = 0;
  virtual void Scroll(int x, int y) = 0;
  virtual void RefreshRect(const wxRect& rect) = 0;
  virtual void RefreshAll() = 0;
  // Ends an open in-place editor as cancelled.
  virtual void CancelEdit() = 0;
  // Releases the mouse capture when the window holds it.
  virtual void ReleaseDragCapture() = 0;
};

// The model half of the main window.
class korTreeListModel {
 public:
  korTreeListModel();
  virtual ~korTreeListModel();
  korTreeListModel(const korTreeListModel&) = delete;
  korTreeListModel& operator=(const korTreeListModel&) = delete;

  // Where events go: object is the control, handler its event handler, id its window id.
  void SetEventTarget(wxObject* object, wxEvtHandler* handler, int id);
  void SetMeasure(korTreeListMeasure* measure) {
    m_measure = measure;
    ++m_measureGeneration;
  }
  void SetView(korTreeListView* view) { m_view = view; }

  // The control's hooks; the window forwards them to the control.
  virtual wxString OnGetItemText(wxTreeItemData* data, long column) const;
  virtual int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2);

  // Columns.
  size_t GetColumnCount() const { return m_columns.GetCount(); }
  const wxArrayTreeListColumnInfo& GetColumns() const { return m_columns; }
  korTreeListColumnInfo& GetColumn(int column);
  int GetTotalColumnWidth() const { return m_total_col_width; }
  void AddColumn(const korTreeListColumnInfo& info);
  void InsertColumn(int before, const korTreeListColumnInfo& info);
  void RemoveColumn(int column);
  void SetColumn(int column, const korTreeListColumnInfo& info);
  void SetColumnWidth(int column, int width);
  int GetMainColumn() const { return m_main_column; }
  void SetMainColumn(int column) {
    m_main_column = column;
    ++m_measureGeneration;
  }

  // Tree-wide settings.
  long GetWindowStyle() const { return m_style; }
  void SetWindowStyle(long style);
  size_t GetCount() const;
  unsigned GetIndent() const { return m_indent; }
  void SetIndent(unsigned indent);
  unsigned GetLineSpacing() const { return m_linespacing; }
  void SetLineSpacing(unsigned spacing);
  void SetFont(const wxFont& font);
  const wxFont& GetNormalFont() const { return m_normalFont; }
  const wxFont& GetBoldFont() const { return m_boldFont; }
  int SetLastVScrollPos(int pos);
  void SetScrollPosition(int& position, int orientation, int other);
  void SetImageList(wxImageList* list);
  void SetStateImageList(wxImageList* list);
  void SetButtonsImageList(wxImageList* list);
  void AssignImageList(wxImageList* list);
  void AssignStateImageList(wxImageList* list);
  void AssignButtonsImageList(wxImageList* list);
  wxImageList* GetImageList() const { return m_imageListNormal; }
  wxImageList* GetStateImageList() const { return m_imageListState; }
  wxImageList* GetButtonsImageList() const { return m_imageListButtons; }
  void SetCurrentItem(korTreeListItem* item) { m_curItem = item; }
  korTreeListItem* GetCurrentItem() const { return m_curItem; }
  korTreeListItem* GetSelectedItem() const { return m_selectItem; }
  korTreeListItem* GetShiftItem() const { return m_shiftItem; }
  void SetShiftItem(korTreeListItem* item) { m_shiftItem = item; }
  int GetCurrentColumn() const { return m_curColumn; }
  void SetCurrentColumn(int column) { m_curColumn = column; }
  korTreeListItem* GetDragItem() const { return m_dragItem; }
  void SetDragItem(const wxTreeItemId& item);
  bool IsDragPending() const { return m_isDragStarted; }
  bool IsDragging() const { return m_isDragging; }
  void SetDragState(bool pending, bool dragging) { m_isDragStarted = pending; m_isDragging = dragging; }
  // Geometry that painting measures; set by the window, or by tests.
  void SetButtonSize(int width, int height);
  void SetImageSize(int width, int height);
  int GetButtonWidth() const { return m_btnWidth; }
  int GetButtonHeight() const { return m_btnHeight; }
  int GetImageWidth() const { return m_imgWidth; }
  int GetImageHeight() const { return m_imgHeight; }
  bool HasButtons() const;

  // Item content.
  wxString GetItemText(const wxTreeItemId& item, int column) const;
  wxString GetItemText(wxTreeItemData* data, int column) const { return OnGetItemText(data, column); }
  void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
  int GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const;
  void SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which);
  wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
  void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
  bool GetItemBold(const wxTreeItemId& item) const;
  bool IsBold(const wxTreeItemId& item) const { return GetItemBold(item); }
  void SetItemBold(const wxTreeItemId& item, bool bold);
  unsigned long GetItemTextColorIndex(const wxTreeItemId& item) const;
  unsigned long GetItemBackgroundColorIndex(const wxTreeItemId& item) const;
  void SetItemTextColorIndex(const wxTreeItemId& item, unsigned long index);
  void SetItemBackgroundColorIndex(const wxTreeItemId& item, unsigned long index);
  wxFont GetItemFont(const wxTreeItemId& item) const;
  void SetItemFont(const wxTreeItemId& item, const wxFont& font);
  void SetItemHasChildren(const wxTreeItemId& item, bool has);
  void SetActionColTWX(const wxTreeItemId& item, bool set);

  // Item state.
  bool HasChildren(const wxTreeItemId& item) const;
  bool IsExpanded(const wxTreeItemId& item) const;
  bool IsSelected(const wxTreeItemId& item) const;
  size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const;

  // Navigation.
  wxTreeItemId GetRootItem() const { return wxTreeItemId(m_rootItem); }
  wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
  wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
  wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
  wxTreeItemId GetNext(const wxTreeItemId& item, bool fullTree = true) const;
  wxTreeItemId GetPrev(const wxTreeItemId& item, bool fullTree = true) const;
  wxTreeItemId GetFirstExpandedItem() const;
  wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const { return GetNext(item, false); }
  wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const { return GetPrev(item, false); }
  wxTreeItemId GetFirstVisibleItem(bool fullRow) const;
  wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow) const;
  wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow) const;

  // Building and deleting.
  wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int kind = 0, int image = -1,
                          int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                           int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous, const wxString& text,
                          int kind = 0, int image = -1, int selectedImage = -1, wxTreeItemData* data = nullptr);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t position, const wxString& text, int image = -1,
                          int selectedImage = -1, wxTreeItemData* data = nullptr);
  void Delete(const wxTreeItemId& item);
  void DeleteChildren(const wxTreeItemId& item);
  void DeleteRoot();
  void CollapseAndReset(const wxTreeItemId& item);

  // Sends one tree event to the control's handler; true when a handler processed it.
  bool SendEvent(wxEventType type, korTreeListItem* item = nullptr, wxTreeEvent* event = nullptr);

  // Expansion.
  void Expand(const wxTreeItemId& item);
  void Collapse(const wxTreeItemId& item);
  void Toggle(const wxTreeItemId& item);
  void ExpandAll(const wxTreeItemId& item);

  // Selection.
  bool SelectItem(const wxTreeItemId& item, const wxTreeItemId& lastItem = wxTreeItemId(), bool unselectOthers = true);
  void Unselect();
  void UnselectAll() { UnselectAllChildren(m_rootItem); }
  void UnselectAllChildren(korTreeListItem* item);
  void SelectAll();
  size_t GetSelections(wxArrayTreeItemIds& array) const;

  // Sorting and finding.
  void SortChildren(const wxTreeItemId& item);
  wxTreeItemId FindItem(const wxTreeItemId& start, const wxString& text, int mode = 0);

  // Hit test at a point in unscrolled coordinates; flags wxTREE_HITTEST_NOWHERE when no row is hit.
  wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);

  // Layout.
  int GetLineHeight(const korTreeListItem* item) const;
  int TWx_GetTreeLineHeight() const { return m_lineHeight; }
  void CalculateLineHeight();
  void CalculateSize(korTreeListItem* item);
  void CalculatePositions();
  int GetItemWidth(int column, korTreeListItem* item);
  int GetBestColumnWidth(int column, wxTreeItemId parent = wxTreeItemId());
  void AdjustMyScrollbars();
  void CorrectScrollPos(int& position, int orientation) const;
  bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
  bool IsVisible(const wxTreeItemId& item, bool fullRow) const;
  void EnsureVisible(const wxTreeItemId& item);
  void ScrollTo(const wxTreeItemId& item);
  void RefreshLine(korTreeListItem* item);
  void RefreshSubtree(korTreeListItem* item);
  void RefreshSelected() { RefreshSelectedUnder(m_rootItem); }
  void RefreshSelectedUnder(korTreeListItem* item);

  bool IsDirty() const { return m_dirty; }
  void MarkDirty() { m_dirty = true; }
  // The idle pass: when dirty, lays out, repaints everything and sizes the scroll bars.
  void DoIdle();
  // Number of whole-tree layouts so far (for tests).
  unsigned long GetLayoutCount() const { return m_layoutCount; }

  // Column index of the x position among the shown columns, -1 when right of them.
  int ColumnAt(int x) const;
  // Sum of the widths of the shown columns left of the main column.
  int MainColumnOffset() const;

 protected:
  static korTreeListItem* ItemOf(const wxTreeItemId& id) { return static_cast<korTreeListItem*>(id.GetID()); }
  korTreeListItem* DoInsertItem(const wxTreeItemId& parent, size_t position, const wxString& text, int kind,
                                int image, int selectedImage, wxTreeItemData* data);
  void DoDeleteItem(korTreeListItem* item);
  void ChangeExpansion(const wxTreeItemId& item, bool expand);
  void DeleteChildrenOf(korTreeListItem* item);
  bool TagAllChildrenUntilLast(korTreeListItem* crt, korTreeListItem* last);
  bool TagNextChildren(korTreeListItem* crt, korTreeListItem* last);
  void FillArray(korTreeListItem* item, wxArrayTreeItemIds& array) const;
  void CalculateLevel(korTreeListItem* item, int level, int& y, int columnOffset);
  // x of an item at that level: column offset, margins, the larger half of the button and the indents.
  int LevelX(int level, int columnOffset) const;
  // The larger half of the button when buttons are in use, else of the indent.
  int HalfButtonWidth() const;
  const wxFont& ItemFont(const korTreeListItem* item) const;
  int TreeExtent() const;
  void DeleteOwnedList(wxImageList*& list, bool& owned, wxImageList* replacement);

  friend class korTreeListItem;
  friend int tree_ctrl_compare_func(korTreeListItem** a, korTreeListItem** b);

  wxObject* m_eventObject = nullptr;
  wxEvtHandler* m_eventHandler = nullptr;
  int m_eventId = wxID_ANY;
  korTreeListMeasure* m_measure = nullptr;
  korTreeListView* m_view = nullptr;

  wxArrayTreeListColumnInfo m_columns;
  int m_total_col_width = 0;
  long m_style = 0;
  int m_main_column = 0;
  wxFont m_normalFont;
  wxFont m_boldFont;
  korTreeListItem* m_rootItem = nullptr;
  korTreeListItem* m_curItem = nullptr;
  korTreeListItem* m_shiftItem = nullptr;
  korTreeListItem* m_selectItem = nullptr;
  int m_curColumn = -1;
  int m_btnWidth = 0, m_btnWidth2 = 0, m_btnHeight = 0, m_btnHeight2 = 0;
  int m_imgWidth = 0, m_imgWidth2 = 0, m_imgHeight = 0, m_imgHeight2 = 0;
  unsigned short m_indent = 16;
  int m_lineHeight = 10;
  unsigned short m_linespacing = 2;
  bool m_dirty = false;
  bool m_ownsImageListNormal = false, m_ownsImageListState = false, m_ownsImageListButtons = false;
  wxImageList* m_imageListNormal = nullptr;
  wxImageList* m_imageListState = nullptr;
  wxImageList* m_imageListButtons = nullptr;
  bool m_isDragStarted = false, m_isDragging = false;
  korTreeListItem* m_dragItem = nullptr;
  int m_lastVScrollPos = 0;
  int m_lastHScrollPos = 0;
  unsigned long m_layoutCount = 0;
  // Changes whenever fonts or the measure change, so that every item is measured again.
  unsigned m_measureGeneration = 0;

  static korTreeListModel* s_treeBeingSorted;
};

int tree_ctrl_compare_func(korTreeListItem** a, korTreeListItem** b);
