#include "treelistmodel.h"

#include <wx/event.h>
#include <wx/imaglist.h>

#include <algorithm>

#include "Compare.h"
#include "ThemeLibrary.h"

const korTreeListColumnInfo wxInvalidTreeListColumnInfo;

// ---------------------------------------------------------------------------------------------
// Column array

wxArrayTreeListColumnInfo::wxArrayTreeListColumnInfo(const wxArrayTreeListColumnInfo& other) { *this = other; }

wxArrayTreeListColumnInfo& wxArrayTreeListColumnInfo::operator=(const wxArrayTreeListColumnInfo& other) {
  if (this == &other) return *this;
  Empty();
  for (const auto* info : other.items_) items_.push_back(new korTreeListColumnInfo(*info));
  return *this;
}

void wxArrayTreeListColumnInfo::Add(const korTreeListColumnInfo& info, size_t count) {
  for (size_t i = 0; i < count; ++i) items_.push_back(new korTreeListColumnInfo(info));
}

void wxArrayTreeListColumnInfo::Insert(const korTreeListColumnInfo& info, size_t index, size_t count) {
  index = std::min(index, items_.size());
  for (size_t i = 0; i < count; ++i) items_.insert(items_.begin() + index, new korTreeListColumnInfo(info));
}

void wxArrayTreeListColumnInfo::RemoveAt(size_t index, size_t count) {
  if (index >= items_.size()) return;
  const size_t end = std::min(items_.size(), index + count);
  for (size_t i = index; i < end; ++i) delete items_[i];
  items_.erase(items_.begin() + index, items_.begin() + end);
}

void wxArrayTreeListColumnInfo::Empty() {
  for (auto* info : items_) delete info;
  items_.clear();
}

int wxArrayTreeListColumnInfo::Index(const korTreeListColumnInfo& info) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == &info) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Child array

void korArrayTreeListItems::Remove(korTreeListItem* item) {
  const int i = Index(item);
  if (i >= 0) items_.erase(items_.begin() + i);
}

int korArrayTreeListItems::Index(const korTreeListItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int>(i);
  return -1;
}

void korArrayTreeListItems::Sort(int (*compare)(korTreeListItem** a, korTreeListItem** b)) {
  std::sort(items_.begin(), items_.end(), [compare](korTreeListItem* a, korTreeListItem* b) {
    return compare(&a, &b) < 0;
  });
}

// ---------------------------------------------------------------------------------------------
// Item

korTreeListItem::korTreeListItem(korTreeListModel* owner, korTreeListItem* parent, const std::vector<wxString>& texts,
                                 int image, int selectedImage, wxTreeItemData* data, int kind)
    : m_kind(kind), m_owner(owner), m_text(texts), m_data(data), m_parent(parent) {
  m_images[wxTreeItemIcon_Normal] = static_cast<short>(image);
  m_images[wxTreeItemIcon_Selected] = static_cast<short>(selectedImage);
  m_images[wxTreeItemIcon_Expanded] = -1;
  m_images[wxTreeItemIcon_SelectedExpanded] = -1;
}

korTreeListItem::~korTreeListItem() {
  delete m_data;
  if (m_ownsAttr) delete m_attr;
}

void korTreeListItem::SetText(const wxString& text) {
  m_extentValid = false;
  if (m_text.empty())
    m_text.push_back(text);
  else
    m_text[0] = text;
}

void korTreeListItem::SetText(int column, const wxString& text) {
  if (column < 0) return;
  m_extentValid = false;
  const size_t c = static_cast<size_t>(column);
  if (c < m_text.size()) {
    m_text[c] = text;
    return;
  }
  const size_t columns = m_owner->GetColumnCount();
  if (c >= columns) return;
  m_text.resize(columns);
  m_text[c] = text;
}

wxString korTreeListItem::GetText(int column) const {
  if (m_text.empty()) return wxString();
  if (m_owner->GetWindowStyle() & korTR_TEXT_CALLBACK) return m_owner->OnGetItemText(m_data, column);
  if (column < 0 || static_cast<size_t>(column) >= m_text.size()) return wxString();
  return m_text[column];
}

size_t korTreeListItem::GetChildrenCount(bool recursively) const {
  size_t count = m_children.GetCount();
  if (recursively)
    for (size_t i = 0; i < m_children.GetCount(); ++i) count += m_children[i]->GetChildrenCount(true);
  return count;
}

void korTreeListItem::GetSize(int& width, int& height, const korTreeListModel* owner) const {
  const int bottom = m_y + owner->GetLineHeight(this);
  if (height < bottom) height = bottom;
  const int right = m_x + m_width;
  if (width < right) width = right;
  if (IsExpanded())
    for (size_t i = 0; i < m_children.GetCount(); ++i) m_children[i]->GetSize(width, height, owner);
}

korTreeListItem* korTreeListItem::HitTest(const wxPoint& point, const korTreeListModel* owner, int& flags,
                                          int& column, int level) {
  flags = 0;
  column = -1;
  if (!(level <= 0 && (owner->GetWindowStyle() & wxTR_HIDE_ROOT))) {
    if (point.x > owner->GetTotalColumnWidth()) return nullptr;
    column = owner->ColumnAt(point.x);
    const int h = owner->GetLineHeight(this);
    if (point.y < m_y || point.y > m_y + h) {
      if (!IsExpanded()) return nullptr;
    } else {
      flags = point.y < m_y + h / 2 ? wxTREE_HITTEST_ONITEMUPPERPART : wxTREE_HITTEST_ONITEMLOWERPART;
      if (HasPlus() && owner->HasButtons()) {
        const int left = m_x - owner->m_btnWidth2;
        const int top = m_y + h / 2 - owner->m_btnHeight2;
        if (point.x >= left && point.x <= left + owner->m_btnWidth && point.y >= top &&
            point.y <= top + owner->m_btnHeight) {
          flags |= wxTREE_HITTEST_ONITEMBUTTON;
          return this;
        }
      }
      if (owner->m_imgWidth > 0) {
        const int left = m_text_x - owner->m_imgWidth - 2;
        const int top = m_y + h / 2 - owner->m_imgHeight2;
        if (point.x >= left && point.x <= m_text_x - 2 && point.y >= top && point.y <= top + owner->m_imgHeight) {
          flags |= wxTREE_HITTEST_ONITEMICON;
          return this;
        }
      }
      if (point.x >= m_text_x && point.x <= m_text_x + m_width) {
        flags |= wxTREE_HITTEST_ONITEMLABEL;
        return this;
      }
      if (point.x < m_x) {
        flags |= wxTREE_HITTEST_ONITEMINDENT;
        return this;
      }
      int mainRight = 0;
      const int main = owner->GetMainColumn();
      for (int c = 0; c <= main && c < static_cast<int>(owner->GetColumnCount()); ++c)
        mainRight += owner->GetColumns()[c].m_width;
      if (point.x > m_text_x + m_width && point.x <= mainRight) {
        flags |= wxTREE_HITTEST_ONITEMRIGHT;
        return this;
      }
      if (column >= 0 && column != main) flags |= korTREE_HITTEST_ONITEMCOLUMN;
      return this;
    }
  }
  for (size_t i = 0; i < m_children.GetCount(); ++i) {
    korTreeListItem* found = m_children[i]->HitTest(point, owner, flags, column, level + 1);
    if (found) return found;
  }
  return nullptr;
}

int korTreeListItem::GetCurrentImage() const {
  int image;
  if (IsExpanded())
    image = m_images[IsSelected() ? wxTreeItemIcon_SelectedExpanded : wxTreeItemIcon_Expanded];
  else
    image = m_images[IsSelected() ? wxTreeItemIcon_Selected : wxTreeItemIcon_Normal];
  return image == -1 ? m_images[wxTreeItemIcon_Normal] : image;
}

int korTreeListItem::GetImage(int column, wxTreeItemIcon which) const {
  if (column == m_owner->GetMainColumn()) return m_images[which];
  if (column >= 0 && static_cast<size_t>(column) < m_col_images.size()) return m_col_images[column];
  return -1;
}

void korTreeListItem::SetImage(int column, int image, wxTreeItemIcon which) {
  if (column == m_owner->GetMainColumn()) {
    m_images[which] = static_cast<short>(image);
    return;
  }
  if (column < 0) return;
  const size_t c = static_cast<size_t>(column);
  if (c >= m_col_images.size()) {
    const size_t columns = m_owner->GetColumnCount();
    if (c >= columns) return;
    m_col_images.resize(columns, -1);
  }
  m_col_images[c] = static_cast<short>(image);
}

korTreeListItemAttr& korTreeListItem::Attr() {
  if (!m_attr) {
    m_attr = new korTreeListItemAttr;
    auto* library = korThemes::ThemeLibrary::GetPtr();
    const korThemes::Compare& colours = korThemes::GetCompare(library ? library->GetCurrent() : nullptr);
    m_attr->textColourIndex = colours.folderMatchPair.foreground.dataIndex;
    m_attr->hasTextColour = true;
    m_ownsAttr = true;
  }
  return *m_attr;
}

// ---------------------------------------------------------------------------------------------
// Model: construction, columns, settings

korTreeListModel* korTreeListModel::s_treeBeingSorted = nullptr;

korTreeListModel::korTreeListModel() = default;

korTreeListModel::~korTreeListModel() {
  if (m_ownsImageListNormal) delete m_imageListNormal;
  if (m_ownsImageListState) delete m_imageListState;
  if (m_ownsImageListButtons) delete m_imageListButtons;
  DeleteRoot();
}

void korTreeListModel::SetEventTarget(wxObject* object, wxEvtHandler* handler, int id) {
  m_eventObject = object;
  m_eventHandler = handler;
  m_eventId = id;
}

wxString korTreeListModel::OnGetItemText(wxTreeItemData*, long) const { return wxString(); }

int korTreeListModel::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) {
  return GetItemText(item1, m_main_column).compare(GetItemText(item2, m_main_column));
}

korTreeListColumnInfo& korTreeListModel::GetColumn(int column) {
  static korTreeListColumnInfo invalid;
  if (column < 0 || static_cast<size_t>(column) >= m_columns.GetCount()) {
    invalid = wxInvalidTreeListColumnInfo;
    return invalid;
  }
  return m_columns[column];
}

void korTreeListModel::AddColumn(const korTreeListColumnInfo& info) {
  m_columns.Add(info);
  m_total_col_width += info.m_width;
  AdjustMyScrollbars();
  m_dirty = true;
}

void korTreeListModel::InsertColumn(int before, const korTreeListColumnInfo& info) {
  if (before < 0 || static_cast<size_t>(before) >= m_columns.GetCount()) return;
  m_columns.Insert(info, before);
  m_total_col_width += info.m_width;
  AdjustMyScrollbars();
  m_dirty = true;
}

void korTreeListModel::RemoveColumn(int column) {
  if (column < 0 || static_cast<size_t>(column) >= m_columns.GetCount()) return;
  m_total_col_width -= m_columns[column].m_width;
  m_columns.RemoveAt(column);
  AdjustMyScrollbars();
  m_dirty = true;
}

void korTreeListModel::SetColumn(int column, const korTreeListColumnInfo& info) {
  if (column < 0 || static_cast<size_t>(column) >= m_columns.GetCount()) return;
  korTreeListColumnInfo& stored = m_columns[column];
  const int oldWidth = stored.m_width;
  stored = info;
  if (oldWidth != info.m_width) {
    m_total_col_width += info.m_width - oldWidth;
    AdjustMyScrollbars();
  }
  m_dirty = true;
}

void korTreeListModel::SetColumnWidth(int column, int width) {
  if (column < 0 || static_cast<size_t>(column) >= m_columns.GetCount()) return;
  m_total_col_width += width - m_columns[column].m_width;
  m_columns[column].m_width = width;
  m_dirty = true;
}

int korTreeListModel::ColumnAt(int x) const {
  int start = 0;
  for (size_t c = 0; c < m_columns.GetCount(); ++c) {
    const korTreeListColumnInfo& info = m_columns[c];
    if (!info.m_shown) continue;
    if (x >= start && x < start + info.m_width) return static_cast<int>(c);
    start += info.m_width;
  }
  return -1;
}

int korTreeListModel::MainColumnOffset() const {
  int offset = 0;
  for (int c = 0; c < m_main_column && c < static_cast<int>(m_columns.GetCount()); ++c)
    if (m_columns[c].m_shown) offset += m_columns[c].m_width;
  return offset;
}

void korTreeListModel::SetWindowStyle(long style) {
  if ((style ^ m_style) & wxTR_MULTIPLE) UnselectAllChildren(m_rootItem);
  m_style = style;
  m_dirty = true;
}

size_t korTreeListModel::GetCount() const { return m_rootItem ? m_rootItem->GetChildrenCount(true) : 0; }

void korTreeListModel::SetIndent(unsigned indent) {
  m_indent = static_cast<unsigned short>(std::max(indent, 16u));
  m_dirty = true;
}

void korTreeListModel::SetLineSpacing(unsigned spacing) {
  m_linespacing = static_cast<unsigned short>(spacing);
  m_dirty = true;
  CalculateLineHeight();
}

void korTreeListModel::SetFont(const wxFont& font) {
  m_normalFont = font;
  ++m_measureGeneration;
  if (font.IsOk())
    m_boldFont = wxFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(), wxFONTWEIGHT_BOLD,
                        font.GetUnderlined(), font.GetFaceName(), wxFONTENCODING_DEFAULT);
  else
    m_boldFont = wxFont();
  CalculateLineHeight();
}

int korTreeListModel::SetLastVScrollPos(int pos) {
  CorrectScrollPos(pos, wxVERTICAL);
  m_lastVScrollPos = pos;
  return pos;
}

void korTreeListModel::SetScrollPosition(int& position, int orientation, int other) {
  if (orientation == wxVERTICAL) {
    CorrectScrollPos(position, wxVERTICAL);
    m_lastVScrollPos = position;
    if (m_view) m_view->Scroll(other, position);
  } else {
    int copy = other;
    CorrectScrollPos(copy, orientation);
    m_lastHScrollPos = copy;
    if (m_view) m_view->Scroll(copy, position);
  }
}

// Replaces a list, deleting the old one when owned unless it is the very list given again.
void korTreeListModel::DeleteOwnedList(wxImageList*& list, bool& owned, wxImageList* replacement) {
  if (owned && list != replacement) delete list;
  list = replacement;
  owned = false;
}

void korTreeListModel::SetImageList(wxImageList* list) {
  DeleteOwnedList(m_imageListNormal, m_ownsImageListNormal, list);
  m_dirty = true;
  CalculateLineHeight();
}

void korTreeListModel::AssignImageList(wxImageList* list) {
  SetImageList(list);
  m_ownsImageListNormal = list != nullptr;
}

void korTreeListModel::SetStateImageList(wxImageList* list) {
  DeleteOwnedList(m_imageListState, m_ownsImageListState, list);
}

void korTreeListModel::AssignStateImageList(wxImageList* list) {
  DeleteOwnedList(m_imageListState, m_ownsImageListState, list);
  m_ownsImageListState = list != nullptr;
}

void korTreeListModel::SetButtonsImageList(wxImageList* list) {
  DeleteOwnedList(m_imageListButtons, m_ownsImageListButtons, list);
  m_dirty = true;
  CalculateLineHeight();
}

void korTreeListModel::AssignButtonsImageList(wxImageList* list) {
  SetButtonsImageList(list);
  m_ownsImageListButtons = list != nullptr;
}

void korTreeListModel::SetDragItem(const wxTreeItemId& item) {
  korTreeListItem* previous = m_dragItem;
  m_dragItem = ItemOf(item);
  if (previous) RefreshLine(previous);
  if (m_dragItem) RefreshLine(m_dragItem);
}

void korTreeListModel::SetButtonSize(int width, int height) {
  m_btnWidth = width;
  m_btnWidth2 = width / 2;
  m_btnHeight = height;
  m_btnHeight2 = height / 2;
}

void korTreeListModel::SetImageSize(int width, int height) {
  m_imgWidth = width;
  m_imgWidth2 = width / 2;
  m_imgHeight = height;
  m_imgHeight2 = height / 2;
}

bool korTreeListModel::HasButtons() const {
  return m_imageListButtons || (m_style & (wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS));
}

// ---------------------------------------------------------------------------------------------
// Item content and state

wxString korTreeListModel::GetItemText(const wxTreeItemId& item, int column) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxString();
  if (m_style & korTR_TEXT_CALLBACK) return OnGetItemText(i->GetData(), column);
  return i->GetText(column);
}

void korTreeListModel::SetItemText(const wxTreeItemId& item, int column, const wxString& text) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  i->SetText(column, text);
  CalculateSize(i);
  RefreshLine(i);
}

int korTreeListModel::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const {
  korTreeListItem* i = ItemOf(item);
  return i ? i->GetImage(column, which) : -1;
}

void korTreeListModel::SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  i->SetImage(column, image, which);
  CalculateSize(i);
  RefreshLine(i);
}

wxTreeItemData* korTreeListModel::GetItemData(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i ? i->GetData() : nullptr;
}

void korTreeListModel::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) {
  if (korTreeListItem* i = ItemOf(item)) i->SetData(data);
}

bool korTreeListModel::GetItemBold(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i && i->IsBold();
}

void korTreeListModel::SetItemBold(const wxTreeItemId& item, bool bold) {
  korTreeListItem* i = ItemOf(item);
  if (!i || i->IsBold() == bold) return;
  i->SetBold(bold);
  RefreshLine(i);
}

unsigned long korTreeListModel::GetItemTextColorIndex(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return 0;
  const korTreeListItemAttr& attr = i->Attr();
  return attr.hasTextColour ? attr.textColourIndex : 0;
}

unsigned long korTreeListModel::GetItemBackgroundColorIndex(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return 0;
  const korTreeListItemAttr& attr = i->Attr();
  return attr.hasBackColour ? attr.backColourIndex : 0;
}

void korTreeListModel::SetItemTextColorIndex(const wxTreeItemId& item, unsigned long index) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  korTreeListItemAttr& attr = i->Attr();
  attr.textColourIndex = index;
  attr.hasTextColour = true;
  RefreshLine(i);
}

void korTreeListModel::SetItemBackgroundColorIndex(const wxTreeItemId& item, unsigned long index) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  korTreeListItemAttr& attr = i->Attr();
  attr.backColourIndex = index;
  attr.hasBackColour = true;
  RefreshLine(i);
}

wxFont korTreeListModel::GetItemFont(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i ? i->Attr().font : wxNullFont;
}

void korTreeListModel::SetItemFont(const wxTreeItemId& item, const wxFont& font) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  i->Attr().font = font;
  i->ForgetExtent();
  RefreshLine(i);
}

void korTreeListModel::SetItemHasChildren(const wxTreeItemId& item, bool has) {
  korTreeListItem* i = ItemOf(item);
  if (!i) return;
  i->SetHasPlus(has);
  RefreshLine(i);
}

void korTreeListModel::SetActionColTWX(const wxTreeItemId& item, bool set) {
  if (korTreeListItem* i = ItemOf(item)) i->SetActionCol(set);
}

bool korTreeListModel::HasChildren(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i && i->HasPlus();
}

bool korTreeListModel::IsExpanded(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i && i->IsExpanded();
}

bool korTreeListModel::IsSelected(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return i && i->IsSelected();
}

size_t korTreeListModel::GetChildrenCount(const wxTreeItemId& item, bool recursively) const {
  korTreeListItem* i = ItemOf(item);
  return i ? i->GetChildrenCount(recursively) : 0;
}

// ---------------------------------------------------------------------------------------------
// Navigation

wxTreeItemId korTreeListModel::GetItemParent(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  return wxTreeItemId(i ? i->GetItemParent() : nullptr);
}

// The cookie carries a child index.
static size_t CookieIndex(wxTreeItemIdValue cookie) { return reinterpret_cast<size_t>(cookie); }
static wxTreeItemIdValue IndexCookie(size_t index) { return reinterpret_cast<wxTreeItemIdValue>(index); }

wxTreeItemId korTreeListModel::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  cookie = IndexCookie(0);
  const korArrayTreeListItems& children = i->GetChildren();
  return wxTreeItemId(children.IsEmpty() ? nullptr : children[0]);
}

wxTreeItemId korTreeListModel::GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  const size_t next = CookieIndex(cookie) + 1;
  if (next >= i->GetChildren().GetCount()) return wxTreeItemId();
  cookie = IndexCookie(next);
  return wxTreeItemId(i->GetChildren()[next]);
}

wxTreeItemId korTreeListModel::GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  const size_t index = CookieIndex(cookie);
  if (index == 0 || index > i->GetChildren().GetCount()) return wxTreeItemId();
  cookie = IndexCookie(index - 1);
  return wxTreeItemId(i->GetChildren()[index - 1]);
}

wxTreeItemId korTreeListModel::GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  const korArrayTreeListItems& children = i->GetChildren();
  if (children.IsEmpty()) {
    cookie = IndexCookie(0);
    return wxTreeItemId();
  }
  cookie = IndexCookie(children.GetCount() - 1);
  return wxTreeItemId(children.Last());
}

wxTreeItemId korTreeListModel::GetNextSibling(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  if (!i || !i->GetItemParent()) return wxTreeItemId();
  const korArrayTreeListItems& siblings = i->GetItemParent()->GetChildren();
  const int index = siblings.Index(i);
  if (index < 0 || static_cast<size_t>(index) + 1 >= siblings.GetCount()) return wxTreeItemId();
  return wxTreeItemId(siblings[index + 1]);
}

wxTreeItemId korTreeListModel::GetPrevSibling(const wxTreeItemId& item) const {
  korTreeListItem* i = ItemOf(item);
  if (!i || !i->GetItemParent()) return wxTreeItemId();
  const korArrayTreeListItems& siblings = i->GetItemParent()->GetChildren();
  const int index = siblings.Index(i);
  if (index <= 0) return wxTreeItemId();
  return wxTreeItemId(siblings[index - 1]);
}

wxTreeItemId korTreeListModel::GetNext(const wxTreeItemId& item, bool fullTree) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  if (!i->GetChildren().IsEmpty() && (fullTree || i->IsExpanded())) return wxTreeItemId(i->GetChildren()[0]);
  for (korTreeListItem* p = i; p; p = p->GetItemParent()) {
    wxTreeItemId next = GetNextSibling(wxTreeItemId(p));
    if (next.IsOk()) return next;
  }
  return wxTreeItemId();
}

wxTreeItemId korTreeListModel::GetPrev(const wxTreeItemId& item, bool fullTree) const {
  korTreeListItem* i = ItemOf(item);
  if (!i) return wxTreeItemId();
  wxTreeItemId prev = GetPrevSibling(item);
  if (!prev.IsOk()) return GetItemParent(item);
  korTreeListItem* p = ItemOf(prev);
  while (!p->GetChildren().IsEmpty() && (fullTree || p->IsExpanded())) p = p->GetChildren().Last();
  return wxTreeItemId(p);
}

wxTreeItemId korTreeListModel::GetFirstExpandedItem() const {
  return m_rootItem ? GetNext(wxTreeItemId(m_rootItem), false) : wxTreeItemId();
}

wxTreeItemId korTreeListModel::GetFirstVisibleItem(bool fullRow) const {
  return m_rootItem ? GetNextVisible(wxTreeItemId(m_rootItem), fullRow) : wxTreeItemId();
}

wxTreeItemId korTreeListModel::GetNextVisible(const wxTreeItemId& item, bool fullRow) const {
  for (wxTreeItemId id = GetNext(item, false); id.IsOk(); id = GetNext(id, false))
    if (IsVisible(id, fullRow)) return id;
  return wxTreeItemId();
}

wxTreeItemId korTreeListModel::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const {
  for (wxTreeItemId id = GetPrev(item, true); id.IsOk(); id = GetPrev(id, true))
    if (IsVisible(id, fullRow)) return id;
  return wxTreeItemId();
}

// ---------------------------------------------------------------------------------------------
// Building and deleting

korTreeListItem* korTreeListModel::DoInsertItem(const wxTreeItemId& parentId, size_t position, const wxString& text,
                                                int kind, int image, int selectedImage, wxTreeItemData* data) {
  korTreeListItem* parent = ItemOf(parentId);
  // An item needs a main column to hold its label.
  if (!parent || m_main_column < 0 || static_cast<size_t>(m_main_column) >= m_columns.GetCount()) return nullptr;
  m_dirty = true;
  std::vector<wxString> texts(m_columns.GetCount());
  texts[m_main_column] = text;
  auto* item = new korTreeListItem(this, parent, texts, image, selectedImage, data, kind);
  if (data) data->SetId(wxTreeItemId(item));
  korArrayTreeListItems& children = parent->GetChildren();
  children.Insert(item, std::min(position, children.GetCount()));
  return item;
}

wxTreeItemId korTreeListModel::AddRoot(const wxString& text, int image, int selectedImage, wxTreeItemData* data) {
  if (m_rootItem || m_columns.IsEmpty() || m_main_column < 0 ||
      static_cast<size_t>(m_main_column) >= m_columns.GetCount())
    return wxTreeItemId();
  m_dirty = true;
  std::vector<wxString> texts(m_columns.GetCount());
  texts[m_main_column] = text;
  m_rootItem = new korTreeListItem(this, nullptr, texts, image, selectedImage, data, -1);
  if (data) data->SetId(wxTreeItemId(m_rootItem));
  if (m_style & wxTR_HIDE_ROOT) {
    m_rootItem->SetHasPlus();
    m_rootItem->Expand();
    m_curItem = m_rootItem->GetChildren().IsEmpty() ? nullptr : m_rootItem->GetChildren()[0];
  }
  return wxTreeItemId(m_rootItem);
}

wxTreeItemId korTreeListModel::AppendItem(const wxTreeItemId& parent, const wxString& text, int kind, int image,
                                          int selectedImage, wxTreeItemData* data) {
  korTreeListItem* p = ItemOf(parent);
  if (!p) return wxTreeItemId();
  return wxTreeItemId(DoInsertItem(parent, p->GetChildren().GetCount(), text, kind, image, selectedImage, data));
}

wxTreeItemId korTreeListModel::PrependItem(const wxTreeItemId& parent, const wxString& text, int image,
                                           int selectedImage, wxTreeItemData* data) {
  return wxTreeItemId(DoInsertItem(parent, 0, text, 0, image, selectedImage, data));
}

wxTreeItemId korTreeListModel::InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                                          const wxString& text, int kind, int image, int selectedImage,
                                          wxTreeItemData* data) {
  korTreeListItem* p = ItemOf(parent);
  if (!p) return wxTreeItemId();
  const int index = p->GetChildren().Index(ItemOf(previous));
  return wxTreeItemId(DoInsertItem(parent, static_cast<size_t>(index + 1), text, kind, image, selectedImage, data));
}

wxTreeItemId korTreeListModel::InsertItem(const wxTreeItemId& parent, size_t position, const wxString& text,
                                          int image, int selectedImage, wxTreeItemData* data) {
  return wxTreeItemId(DoInsertItem(parent, position, text, 0, image, selectedImage, data));
}

void korTreeListModel::Delete(const wxTreeItemId& itemId) {
  korTreeListItem* item = ItemOf(itemId);
  if (!item || item == m_rootItem) return;
  korTreeListItem* parent = item->GetItemParent();
  DoDeleteItem(item);
  if (parent) parent->GetChildren().Remove(item);
}

void korTreeListModel::DeleteChildrenOf(korTreeListItem* item) {
  korArrayTreeListItems& children = item->GetChildren();
  while (!children.IsEmpty()) {
    const size_t last = children.GetCount() - 1;
    DoDeleteItem(children[last]);
    children.RemoveAt(last);
  }
}

void korTreeListModel::DoDeleteItem(korTreeListItem* item) {
  if (!item) return;
  m_dirty = true;
  if (m_view) m_view->CancelEdit();
  if (item == m_dragItem) {
    // The drag item never names a deleted item.
    m_isDragStarted = m_isDragging = false;
    if (m_view) m_view->ReleaseDragCapture();
    m_dragItem = nullptr;
  }
  if (item == m_curItem) {
    wxTreeItemId next = GetNextSibling(wxTreeItemId(item));
    m_curItem = ItemOf(next);
  }
  if (item == m_shiftItem) m_shiftItem = nullptr;
  if (item == m_selectItem) {
    m_selectItem = m_curItem;
    SelectItem(wxTreeItemId(m_selectItem), wxTreeItemId(), true);
  }
  DeleteChildrenOf(item);
  SendEvent(wxEVT_TREE_DELETE_ITEM, item);
  delete item;
}

void korTreeListModel::DeleteChildren(const wxTreeItemId& item) {
  if (korTreeListItem* i = ItemOf(item)) DeleteChildrenOf(i);
}

void korTreeListModel::DeleteRoot() {
  if (!m_rootItem) return;
  m_curItem = m_shiftItem = m_selectItem = nullptr;
  DeleteChildrenOf(m_rootItem);
  SendEvent(wxEVT_TREE_DELETE_ITEM, m_rootItem);
  if (m_dragItem == m_rootItem) m_dragItem = nullptr;
  delete m_rootItem;
  m_rootItem = nullptr;
}

void korTreeListModel::CollapseAndReset(const wxTreeItemId& item) {
  if (!item.IsOk()) return;
  Collapse(item);
  DeleteChildren(item);
}

bool korTreeListModel::SendEvent(wxEventType type, korTreeListItem* item, wxTreeEvent* event) {
  wxTreeEvent own(type);
  if (!event) {
    own.SetInt(m_curColumn);
    event = &own;
  }
  event->SetEventObject(m_eventObject);
  event->SetId(m_eventId);
  if (item) event->SetItem(wxTreeItemId(item));
  return m_eventHandler && m_eventHandler->ProcessEvent(*event);
}

// A paired notification's first event that a handler processed and disallowed.
static bool Vetoed(bool processed, const wxTreeEvent& event) { return processed && !event.IsAllowed(); }

// ---------------------------------------------------------------------------------------------
// Expansion

// Expands or collapses with the paired notifications; a vetoed first event changes nothing.
void korTreeListModel::ChangeExpansion(const wxTreeItemId& itemId, bool expand) {
  korTreeListItem* item = ItemOf(itemId);
  if (!item || !item->HasPlus() || item->IsExpanded() == expand) return;
  wxTreeEvent event(expand ? wxEVT_TREE_ITEM_EXPANDING : wxEVT_TREE_ITEM_COLLAPSING);
  event.SetInt(m_curColumn);
  if (Vetoed(SendEvent(0, item, &event), event)) return;
  if (expand)
    item->Expand();
  else
    item->Collapse();
  m_dirty = true;
  event.SetEventType(expand ? wxEVT_TREE_ITEM_EXPANDED : wxEVT_TREE_ITEM_COLLAPSED);
  SendEvent(0, nullptr, &event);
}

void korTreeListModel::Expand(const wxTreeItemId& item) { ChangeExpansion(item, true); }

void korTreeListModel::Collapse(const wxTreeItemId& item) { ChangeExpansion(item, false); }

void korTreeListModel::Toggle(const wxTreeItemId& item) {
  if (IsExpanded(item))
    Collapse(item);
  else
    Expand(item);
}

void korTreeListModel::ExpandAll(const wxTreeItemId& itemId) {
  Expand(itemId);
  korTreeListItem* item = ItemOf(itemId);
  if (!item || !item->IsExpanded()) return;
  // Index walk: a handler may not change the children, but a copy keeps the walk sound anyway.
  std::vector<korTreeListItem*> children;
  for (size_t i = 0; i < item->GetChildren().GetCount(); ++i) children.push_back(item->GetChildren()[i]);
  for (korTreeListItem* child : children) ExpandAll(wxTreeItemId(child));
}

// ---------------------------------------------------------------------------------------------
// Selection

bool korTreeListModel::SelectItem(const wxTreeItemId& itemId, const wxTreeItemId& lastId, bool unselectOthers) {
  korTreeListItem* item = ItemOf(itemId);
  korTreeListItem* last = ItemOf(lastId);
  wxTreeEvent event(wxEVT_TREE_SEL_CHANGING);
  event.SetInt(m_curColumn);
  event.SetOldItem(wxTreeItemId(m_curItem));
  if (Vetoed(SendEvent(0, item, &event), event)) return false;

  bool cleared = false;
  if (unselectOthers) {
    if (m_style & wxTR_MULTIPLE) {
      UnselectAllChildren(m_rootItem);
      cleared = true;
    } else {
      Unselect();
    }
  }

  auto toggle = [&]() {
    item->SetHilight(!item->IsSelected());
    RefreshLine(item);
    if (unselectOthers) m_selectItem = item->IsSelected() ? item : nullptr;
  };
  if (last && item && last != item) {
    if (!cleared) UnselectAllChildren(m_rootItem);
    if (m_dirty) CalculatePositions();
    korTreeListItem* first = item;
    korTreeListItem* end = last;
    if (last->GetY() < item->GetY()) {
      first = last;
      end = item;
    }
    if (!TagAllChildrenUntilLast(first, end)) TagNextChildren(first, end);
  } else if (item) {
    toggle();
  } else if (!cleared) {
    UnselectAllChildren(m_rootItem);
  }

  event.SetEventType(wxEVT_TREE_SEL_CHANGED);
  SendEvent(0, nullptr, &event);
  return true;
}

bool korTreeListModel::TagAllChildrenUntilLast(korTreeListItem* crt, korTreeListItem* last) {
  crt->SetHilight(true);
  RefreshLine(crt);
  if (crt == last) return true;
  if (crt->IsExpanded())
    for (size_t i = 0; i < crt->GetChildren().GetCount(); ++i)
      if (TagAllChildrenUntilLast(crt->GetChildren()[i], last)) return true;
  return false;
}

bool korTreeListModel::TagNextChildren(korTreeListItem* crt, korTreeListItem* last) {
  for (;;) {
    korTreeListItem* parent = crt->GetItemParent();
    if (!parent) return TagAllChildrenUntilLast(crt, last);
    const korArrayTreeListItems& children = parent->GetChildren();
    if ((!children.IsEmpty() && parent->IsExpanded()) || (parent == m_rootItem && (m_style & wxTR_HIDE_ROOT))) {
      const int index = children.Index(crt);
      for (size_t i = static_cast<size_t>(index + 1); i < children.GetCount(); ++i)
        if (TagAllChildrenUntilLast(children[i], last)) return true;
    }
    crt = parent;
  }
}

void korTreeListModel::Unselect() {
  if (!m_selectItem) return;
  m_selectItem->SetHilight(false);
  RefreshLine(m_selectItem);
  m_selectItem = nullptr;
}

void korTreeListModel::UnselectAllChildren(korTreeListItem* item) {
  if (!item) return;
  if (item->IsSelected()) {
    item->SetHilight(false);
    RefreshLine(item);
    if (item == m_selectItem) m_selectItem = nullptr;
  }
  for (size_t i = 0; i < item->GetChildren().GetCount(); ++i) UnselectAllChildren(item->GetChildren()[i]);
}

void korTreeListModel::SelectAll() {
  // Nothing to select without children of the root.
  if (!m_rootItem || !(m_style & wxTR_MULTIPLE) || m_rootItem->GetChildren().IsEmpty()) return;
  wxTreeEvent event(wxEVT_TREE_SEL_CHANGING);
  event.SetOldItem(wxTreeItemId(m_curItem));
  event.SetInt(-1);
  if (Vetoed(SendEvent(0, m_rootItem, &event), event)) return;
  korTreeListItem* first = m_rootItem->GetChildren()[0];
  korTreeListItem* last = m_rootItem->GetChildren().Last();
  if (!TagAllChildrenUntilLast(first, last)) TagNextChildren(first, last);
  event.SetEventType(wxEVT_TREE_SEL_CHANGED);
  SendEvent(0, nullptr, &event);
}

void korTreeListModel::FillArray(korTreeListItem* item, wxArrayTreeItemIds& array) const {
  if (item->IsSelected()) array.Add(wxTreeItemId(item));
  for (size_t i = 0; i < item->GetChildren().GetCount(); ++i) FillArray(item->GetChildren()[i], array);
}

size_t korTreeListModel::GetSelections(wxArrayTreeItemIds& array) const {
  array.Empty();
  if (m_rootItem) FillArray(m_rootItem, array);
  return array.GetCount();
}

// ---------------------------------------------------------------------------------------------
// Sorting and finding

int tree_ctrl_compare_func(korTreeListItem** a, korTreeListItem** b) {
  korTreeListModel* tree = korTreeListModel::s_treeBeingSorted;
  if (!tree) return 0;
  return tree->OnCompareItems(wxTreeItemId(*a), wxTreeItemId(*b));
}

void korTreeListModel::SortChildren(const wxTreeItemId& itemId) {
  korTreeListItem* item = ItemOf(itemId);
  if (!item || item->GetChildren().GetCount() < 2 || s_treeBeingSorted) return;
  m_dirty = true;
  s_treeBeingSorted = this;
  item->GetChildren().Sort(tree_ctrl_compare_func);
  s_treeBeingSorted = nullptr;
}

wxTreeItemId korTreeListModel::FindItem(const wxTreeItemId& start, const wxString& text, int mode) {
  auto step = [&](const wxTreeItemId& id) {
    if (mode & 0x0004) return GetNextSibling(id);
    if (mode & 0x0002) return GetNextVisible(id, false);
    if (mode & 0x0001) return GetNext(id, false);
    return GetNext(id, true);
  };
  if (!m_rootItem) return wxTreeItemId();
  const bool hiddenRoot = (m_style & wxTR_HIDE_ROOT) != 0;
  auto rootChild = [&](size_t index) {
    const korArrayTreeListItems& children = m_rootItem->GetChildren();
    return wxTreeItemId(index < children.GetCount() ? children[index] : nullptr);
  };

  wxTreeItemId candidate;
  if (start.IsOk()) candidate = step(start);
  if (!candidate.IsOk()) candidate = hiddenRoot ? rootChild(0) : wxTreeItemId(m_rootItem);

  size_t wraps = 0;
  while (candidate.IsOk() && candidate != start) {
    wxString itemText = GetItemText(candidate, m_main_column);
    if (mode & 0x0010) itemText = itemText.Left(text.length());
    if ((mode & 0x0020) ? itemText.CmpNoCase(text) == 0 : itemText == text) return candidate;
    candidate = step(candidate);
    if (!candidate.IsOk() && start.IsOk()) {
      if (hiddenRoot) {
        candidate = rootChild(wraps + 1);
      } else {
        // Coming back to a shown root a second time means the start is not on this walk.
        if (wraps > 0) break;
        candidate = wxTreeItemId(m_rootItem);
      }
      ++wraps;
    }
  }
  return wxTreeItemId();
}

// ---------------------------------------------------------------------------------------------
// Hit test and layout

wxTreeItemId korTreeListModel::HitTest(const wxPoint& point, int& flags, int& column) {
  flags = 0;
  column = -1;
  korTreeListItem* found = m_rootItem ? m_rootItem->HitTest(point, this, flags, column, 0) : nullptr;
  if (!found) {
    flags = wxTREE_HITTEST_NOWHERE;
    column = -1;
  }
  return wxTreeItemId(found);
}

int korTreeListModel::GetLineHeight(const korTreeListItem* item) const {
  if (item && (m_style & wxTR_HAS_VARIABLE_ROW_HEIGHT)) return item->GetHeight();
  return m_lineHeight;
}

void korTreeListModel::CalculateLineHeight() {
  if (!m_measure) return;
  m_lineHeight = m_measure->CharHeight() + m_linespacing;
  for (int h : m_measure->ImageHeights())
    if (h > m_lineHeight) m_lineHeight = h + m_linespacing;
  if (m_lineHeight >= 30) m_lineHeight += m_lineHeight / 10;
}

const wxFont& korTreeListModel::ItemFont(const korTreeListItem* item) const {
  const korTreeListItemAttr* attr = item->GetAttributes();
  if (attr && attr->font.IsOk()) return attr->font;
  return item->IsBold() ? m_boldFont : m_normalFont;
}

void korTreeListModel::CalculateSize(korTreeListItem* item) {
  if (!item || !m_measure) return;
  // Texts given by the control's callback may change at any time; stored ones are measured once.
  wxSize extent;
  if (!(m_style & korTR_TEXT_CALLBACK) && item->HasExtent(m_measureGeneration)) {
    extent = item->GetExtent();
  } else {
    wxString text = GetItemText(wxTreeItemId(item), m_main_column);
    if (text.empty()) text = " ";
    extent = m_measure->TextExtent(text, ItemFont(item));
    item->SetExtent(extent, m_measureGeneration);
  }
  int h = std::max(m_imgHeight, extent.y);
  h += h < 30 ? 2 : h / 10;
  item->SetHeight(h);
  if (h > m_lineHeight) m_lineHeight = h;
  item->SetWidth(m_imgWidth + extent.x + 2);
}

void korTreeListModel::CalculateLevel(korTreeListItem* item, int level, int& y, int columnOffset) {
  if (!(level == 0 && (m_style & wxTR_HIDE_ROOT))) {
    CalculateSize(item);
    item->SetX(LevelX(level, columnOffset));
    item->SetY(y);
    y += GetLineHeight(item);
    if (!item->IsExpanded()) return;
  }
  const korArrayTreeListItems& children = item->GetChildren();
  for (size_t i = 0; i < children.GetCount(); ++i) CalculateLevel(children[i], level + 1, y, columnOffset);
}

int korTreeListModel::LevelX(int level, int columnOffset) const {
  const int rootMargin = (m_style & wxTR_LINES_AT_ROOT) ? 5 : 0;
  const int effectiveLevel = (m_style & wxTR_HIDE_ROOT) ? level - 1 : level;
  return columnOffset + 2 + rootMargin + HalfButtonWidth() + m_indent * effectiveLevel;
}

int korTreeListModel::HalfButtonWidth() const {
  return HasButtons() ? m_btnWidth - m_btnWidth2 : m_indent - m_indent / 2;
}

void korTreeListModel::CalculatePositions() {
  if (!m_rootItem) return;
  ++m_layoutCount;
  int y = 2;
  CalculateLevel(m_rootItem, 0, y, MainColumnOffset());
}

int korTreeListModel::GetItemWidth(int column, korTreeListItem* item) {
  if (!item || !m_measure) return 0;
  const korTreeListItemAttr* attr = item->GetAttributes();
  const wxFont& font = attr && attr->font.IsOk() ? attr->font : m_normalFont;
  int width = m_measure->TextExtent(GetItemText(wxTreeItemId(item), column), font).x;
  if (column != m_main_column) return width + 8;
  width += 10 + ((m_style & wxTR_LINES_AT_ROOT) ? 5 : 0);
  if (HasButtons()) width += m_btnWidth + 5;
  if (item->GetCurrentImage() != -1) width += m_imgWidth;
  int depth = 0;
  for (korTreeListItem* p = item->GetItemParent(); p; p = p->GetItemParent())
    if (p != m_rootItem || !(m_style & wxTR_HIDE_ROOT)) ++depth;
  return width + m_indent * depth;
}

int korTreeListModel::GetBestColumnWidth(int column, wxTreeItemId parent) {
  const int w = m_view ? m_view->GetClientSize().x : 0;
  if (!parent.IsOk()) parent = wxTreeItemId(m_rootItem);
  korTreeListItem* p = ItemOf(parent);
  if (!p) return 0;
  int best = 0;
  if (!(m_style & wxTR_HIDE_ROOT)) {
    best = std::max(0, GetItemWidth(column, p));
    if (best > w) return w;
  }
  const korArrayTreeListItems& children = p->GetChildren();
  for (size_t i = 0; i < children.GetCount(); ++i) {
    korTreeListItem* child = children[i];
    best = std::max(best, GetItemWidth(column, child));
    if (best > w) return w;
    if (child->IsExpanded()) {
      best = std::max(best, GetBestColumnWidth(column, wxTreeItemId(child)));
      if (best > w) return w;
    }
  }
  return best;
}

int korTreeListModel::TreeExtent() const {
  int width = 0, height = 0;
  if (m_rootItem) m_rootItem->GetSize(width, height, this);
  return height;
}

void korTreeListModel::AdjustMyScrollbars() {
  if (!m_view) return;
  if (!m_rootItem) {
    m_view->SetScrollbars(0, 0, 0, 0, 0, 0, false);
    return;
  }
  int ux = 0, uy = 0;
  m_view->GetScrollPixelsPerUnit(&ux, &uy);
  if (ux == 0) ux = m_measure ? m_measure->CharWidth() : 0;
  if (uy == 0) uy = m_lineHeight;
  const int width = m_total_col_width + 2;
  const int height = TreeExtent();
  m_view->SetScrollbars(ux, uy, ux ? width / ux : 0, uy ? (height + uy + 2) / uy : 0, m_lastHScrollPos,
                        m_lastVScrollPos, true);
}

void korTreeListModel::CorrectScrollPos(int& position, int orientation) const {
  if (position < 0) position = 0;
  const int n = static_cast<int>(GetCount());
  const int p = m_view ? m_view->GetScrollPageSize(orientation) : 0;
  const int bound = n > p ? n - std::max(p, 0) : n;
  if (position > bound) position = bound;
}

bool korTreeListModel::GetBoundingRect(const wxTreeItemId& itemId, wxRect& rect, bool) const {
  korTreeListItem* item = ItemOf(itemId);
  if (!item) return false;
  int ux = 0, uy = 0, sx = 0, sy = 0;
  if (m_view) {
    m_view->GetScrollPixelsPerUnit(&ux, &uy);
    m_view->GetViewStart(&sx, &sy);
  }
  rect = wxRect(item->GetX() - ux * sx, item->GetY() - uy * sy, item->GetWidth(), GetLineHeight(item));
  return true;
}

bool korTreeListModel::IsVisible(const wxTreeItemId& itemId, bool fullRow) const {
  korTreeListItem* item = ItemOf(itemId);
  if (!item) return false;
  for (korTreeListItem* p = item->GetItemParent(); p; p = p->GetItemParent()) {
    if (p == m_rootItem && (m_style & wxTR_HIDE_ROOT)) break;
    if (!p->IsExpanded()) return false;
  }
  wxRect rect;
  GetBoundingRect(itemId, rect);
  const wxSize client = m_view ? m_view->GetClientSize() : wxSize(0, 0);
  if (rect.height == 0 || (!fullRow && rect.width == 0)) return false;
  if (rect.y > client.y || rect.y + rect.height - 1 < 0) return false;
  if (!fullRow && (rect.x > client.x || rect.x + rect.width - 1 < 0)) return false;
  return true;
}

void korTreeListModel::ScrollTo(const wxTreeItemId& itemId) {
  korTreeListItem* item = ItemOf(itemId);
  if (!item || !m_view) return;
  if (m_dirty) CalculatePositions();
  int ux = 0, uy = 0, sx = 0, sy = 0;
  m_view->GetScrollPixelsPerUnit(&ux, &uy);
  m_view->GetViewStart(&sx, &sy);
  const int top = item->GetY();
  const int start = sy * uy;
  const int ch = std::max(0, m_view->GetClientSize().y - m_view->GetHeaderHeight());
  const int h = GetLineHeight(item);
  const int width = m_total_col_width;
  const int height = TreeExtent();
  const int xPos = m_view->GetScrollPos(wxHORIZONTAL);
  auto divide = [](int a, int b) { return b ? a / b : 0; };
  if (top < start + 3 && !(top == 0 && start == 0)) {
    m_view->SetScrollbars(ux, uy, divide(width, ux), divide(height, uy), xPos, divide(top, uy), false);
  } else if (top + h > start + ch) {
    m_view->SetScrollbars(ux, uy, divide(width, ux), divide(height, uy), xPos, divide(top + h - ch, uy), false);
  }
}

void korTreeListModel::EnsureVisible(const wxTreeItemId& itemId) {
  korTreeListItem* item = ItemOf(itemId);
  if (!item) return;
  for (korTreeListItem* p = item->GetItemParent(); p; p = p->GetItemParent()) Expand(wxTreeItemId(p));
  ScrollTo(itemId);
  RefreshLine(item);
}

void korTreeListModel::RefreshLine(korTreeListItem* item) {
  if (m_dirty || !item || !m_view) return;
  int ux = 0, uy = 0, sx = 0, sy = 0;
  m_view->GetScrollPixelsPerUnit(&ux, &uy);
  m_view->GetViewStart(&sx, &sy);
  m_view->RefreshRect(wxRect(-ux * sx, item->GetY() - uy * sy, m_view->GetVirtualSize().x, GetLineHeight(item)));
}

void korTreeListModel::RefreshSubtree(korTreeListItem* item) {
  if (m_dirty || !item || !m_view) return;
  int ux = 0, uy = 0, sx = 0, sy = 0;
  m_view->GetScrollPixelsPerUnit(&ux, &uy);
  m_view->GetViewStart(&sx, &sy);
  const wxSize virt = m_view->GetVirtualSize();
  m_view->RefreshRect(wxRect(-ux * sx, item->GetY() - 2 - uy * sy, virt.x, virt.y));
  AdjustMyScrollbars();
}

void korTreeListModel::RefreshSelectedUnder(korTreeListItem* item) {
  if (!item) return;
  if (item->IsSelected()) RefreshLine(item);
  for (size_t i = 0; i < item->GetChildren().GetCount(); ++i) RefreshSelectedUnder(item->GetChildren()[i]);
}

void korTreeListModel::DoIdle() {
  if (!m_dirty) return;
  m_dirty = false;
  CalculatePositions();
  if (m_view) m_view->RefreshAll();
  AdjustMyScrollbars();
}
