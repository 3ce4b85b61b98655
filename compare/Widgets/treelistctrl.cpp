// The tree-list control: lays out the header and the main window, themes them and offers the
// column and tree interface over them.
#include "treelistctrl.h"

#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <functional>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"

wxIMPLEMENT_DYNAMIC_CLASS(korTreeListCtrl, korThemes::korControl);

wxBEGIN_EVENT_TABLE(korTreeListCtrl, korThemes::korControl)
  EVT_SIZE(korTreeListCtrl::OnSize)
wxEND_EVENT_TABLE()

namespace {
bool TreeListColumnOk(const korTreeListMainWindow* main, int column) {
  return main && column >= 0 && static_cast<size_t>(column) < main->GetColumnCount();
}
}  // namespace

bool korTreeListCtrl::Create(int controlId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style) {
  if (!korThemes::korControl::Create(controlId, parent, id, pos, size, style & ~(wxHSCROLL | wxVSCROLL)))
    return false;
  long mainStyle = style & ~(wxBORDER_STATIC | wxBORDER_SIMPLE | wxBORDER_RAISED | wxBORDER_SUNKEN | wxBORDER_THEME);
  mainStyle |= wxWANTS_CHARS;
  m_main_win = new korTreeListMainWindow(this, -1, wxPoint(0, 0), size, mainStyle, wxDefaultValidator,
                                         "wxtreelistmainwindow");
  m_header_win = new korTreeListHeaderWindow(this, -1, m_main_win, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL,
                                             "wxtreelistctrlcolumntitles");
  CalculateAndSetHeaderHeight();
  ApplyThemeLocal();
  // The rows take the theme's colours from the start, not only after the first theme change.
  ApplyThemeToMainWindow();
  return true;
}

wxString korTreeListCtrl::OnGetItemText(wxTreeItemData*, long) const { return wxEmptyString; }

int korTreeListCtrl::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) {
  const int main = m_main_win->GetMainColumn();
  return m_main_win->korTreeListModel::GetItemText(item1, main)
      .compare(m_main_win->korTreeListModel::GetItemText(item2, main));
}

void korTreeListCtrl::CalculateAndSetHeaderHeight() {
  if (!m_header_win) return;
  const int h = wxRendererNative::Get().GetHeaderButtonHeight(m_header_win);
  if (h != m_headerHeight) {
    m_headerHeight = h;
    DoHeaderLayout();
  }
}

void korTreeListCtrl::DoHeaderLayout() {
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  if (m_header_win) {
    m_header_win->SetSize(0, 0, w, m_headerHeight, wxSIZE_AUTO);
    m_header_win->Refresh();
  }
  if (m_main_win) m_main_win->SetSize(0, m_headerHeight, w, std::max(0, h - m_headerHeight), wxSIZE_AUTO);
}

void korTreeListCtrl::OnSize(wxSizeEvent&) { DoHeaderLayout(); }

void korTreeListCtrl::ApplyThemeToMainWindow() {
  if (!m_main_win) return;
  m_main_win->SetBackgroundColour(korThemes::wxCol(property_.background));
  korThemes::ThemeOwnScrollBars(m_main_win, property_.scrollBar, property_.background);
}

void korTreeListCtrl::ApplyTheme() {
  korThemes::korControl::ApplyTheme();
  ApplyThemeToMainWindow();
  Refresh();
}

// ---------------------------------------------------------------------------------------------
// Columns

size_t korTreeListCtrl::GetColumnCount() const { return m_main_win ? m_main_win->GetColumnCount() : 0; }

void korTreeListCtrl::AddColumn(const korTreeListColumnInfo& info) {
  m_header_win->AddColumn(info);
  DoHeaderLayout();
}

void korTreeListCtrl::InsertColumn(int before, const korTreeListColumnInfo& info) {
  m_header_win->InsertColumn(before, info);
  m_header_win->Refresh();
}

void korTreeListCtrl::RemoveColumn(int column) {
  m_header_win->RemoveColumn(column);
  m_header_win->Refresh();
}

void korTreeListCtrl::SetColumn(int column, const korTreeListColumnInfo& info) {
  m_header_win->SetColumn(column, info);
  m_header_win->Refresh();
}

void korTreeListCtrl::SetColumnText(int column, const wxString& text) {
  m_header_win->SetColumnText(column, text);
  m_header_win->Refresh();
}

wxString korTreeListCtrl::GetColumnText(int column) const { return m_header_win->GetColumnText(column); }

void korTreeListCtrl::SetColumnWidth(int column, int width) {
  m_header_win->SetColumnWidth(column, width);
  m_header_win->Refresh();
}

int korTreeListCtrl::GetColumnWidth(int column) const {
  return TreeListColumnOk(m_main_win, column) ? m_main_win->GetColumns()[column].m_width : -1;
}

void korTreeListCtrl::SetMainColumn(int column) {
  if (TreeListColumnOk(m_main_win, column)) m_main_win->SetMainColumn(column);
}

int korTreeListCtrl::GetMainColumn() const { return m_main_win->GetMainColumn(); }

korTreeListColumnInfo& korTreeListCtrl::GetColumn(int column) { return m_main_win->GetColumn(column); }

const korTreeListColumnInfo& korTreeListCtrl::GetColumn(int column) const {
  if (!TreeListColumnOk(m_main_win, column)) return wxInvalidTreeListColumnInfo;
  return m_main_win->GetColumns()[column];
}

// Changes one field of a stored column through the header window, which marks the rows for
// layout; a bad index changes nothing.
void korTreeListCtrl::ChangeColumn(int column, const std::function<void(korTreeListColumnInfo&)>& change,
                                   bool refreshHeader) {
  if (!TreeListColumnOk(m_main_win, column)) return;
  korTreeListColumnInfo info = m_main_win->GetColumns()[column];
  change(info);
  m_header_win->SetColumn(column, info);
  if (refreshHeader) m_header_win->Refresh();
}

void korTreeListCtrl::SetColumnImage(int column, int image) {
  ChangeColumn(column, [image](korTreeListColumnInfo& info) { info.m_image = image; }, true);
}

int korTreeListCtrl::GetColumnImage(int column) const { return GetColumn(column).m_image; }

void korTreeListCtrl::SetColumnEditable(int column, bool editable) {
  ChangeColumn(column, [editable](korTreeListColumnInfo& info) { info.m_edit = editable; }, false);
}

bool korTreeListCtrl::IsColumnEditable(int column) const { return GetColumn(column).m_edit; }

void korTreeListCtrl::SetColumnShown(int column, bool shown) {
  // The main column carries the tree and is always shown.
  const bool main = column == (m_main_win ? m_main_win->GetMainColumn() : -1);
  ChangeColumn(column, [shown, main](korTreeListColumnInfo& info) { info.m_shown = main || shown; }, true);
}

bool korTreeListCtrl::IsColumnShown(int column) const { return GetColumn(column).m_shown; }

void korTreeListCtrl::SetColumnAlignment(int column, int alignment) {
  ChangeColumn(column, [alignment](korTreeListColumnInfo& info) { info.m_flag = alignment; }, true);
}

int korTreeListCtrl::GetColumnAlignment(int column) const { return GetColumn(column).m_flag; }

void korTreeListCtrl::SetColumnAlignmentAsHeader(bool flag) { m_header_win->SetColumnAlignmentAsHeader(flag); }

bool korTreeListCtrl::GetColumnAlignmentAsHeader() const { return m_header_win->GetColumnAlignmentAsHeader(); }

// ---------------------------------------------------------------------------------------------
// Tree-wide settings and item content: the main window's operations

size_t korTreeListCtrl::GetCount() const { return m_main_win->GetCount(); }
unsigned korTreeListCtrl::GetIndent() const { return m_main_win->GetIndent(); }
void korTreeListCtrl::SetIndent(unsigned indent) { m_main_win->SetIndent(indent); }
unsigned korTreeListCtrl::GetLineSpacing() const { return m_main_win->GetLineSpacing(); }
void korTreeListCtrl::SetLineSpacing(unsigned spacing) { m_main_win->SetLineSpacing(spacing); }
wxImageList* korTreeListCtrl::GetImageList() const { return m_main_win->GetImageList(); }
wxImageList* korTreeListCtrl::GetStateImageList() const { return m_main_win->GetStateImageList(); }
wxImageList* korTreeListCtrl::GetButtonsImageList() const { return m_main_win->GetButtonsImageList(); }
void korTreeListCtrl::SetImageList(wxImageList* list) { m_main_win->SetImageList(list); }
void korTreeListCtrl::SetStateImageList(wxImageList* list) { m_main_win->SetStateImageList(list); }
void korTreeListCtrl::SetButtonsImageList(wxImageList* list) { m_main_win->SetButtonsImageList(list); }
void korTreeListCtrl::AssignImageList(wxImageList* list) { m_main_win->AssignImageList(list); }
void korTreeListCtrl::AssignStateImageList(wxImageList* list) { m_main_win->AssignStateImageList(list); }
void korTreeListCtrl::AssignButtonsImageList(wxImageList* list) { m_main_win->AssignButtonsImageList(list); }
void korTreeListCtrl::SetDropTargetEx(wxDropTarget* target) { m_main_win->SetDropTargetEx(target); }
void korTreeListCtrl::SetHorzRowLine(bool set) { m_main_win->SetHorzRowLine(set); }
int korTreeListCtrl::SetLastVScrollPos(int pos) { return m_main_win->SetLastVScrollPos(pos); }

wxString korTreeListCtrl::GetItemText(const wxTreeItemId& item, int column) const {
  return m_main_win->korTreeListModel::GetItemText(item, column < 0 ? m_main_win->GetMainColumn() : column);
}
void korTreeListCtrl::SetItemText(const wxTreeItemId& item, int column, const wxString& text) {
  m_main_win->SetItemText(item, column < 0 ? m_main_win->GetMainColumn() : column, text);
}
int korTreeListCtrl::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const {
  return m_main_win->GetItemImage(item, column < 0 ? m_main_win->GetMainColumn() : column, which);
}
void korTreeListCtrl::SetItemImage(const wxTreeItemId& item, int column, int image, wxTreeItemIcon which) {
  m_main_win->SetItemImage(item, column < 0 ? m_main_win->GetMainColumn() : column, image, which);
}
wxTreeItemData* korTreeListCtrl::GetItemData(const wxTreeItemId& item) const { return m_main_win->GetItemData(item); }
void korTreeListCtrl::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) {
  m_main_win->SetItemData(item, data);
}
unsigned long korTreeListCtrl::GetItemTextColorIndex(const wxTreeItemId& item) const {
  return m_main_win->GetItemTextColorIndex(item);
}
unsigned long korTreeListCtrl::GetItemBackgroundColorIndex(const wxTreeItemId& item) const {
  return m_main_win->GetItemBackgroundColorIndex(item);
}
void korTreeListCtrl::SetItemTextColorIndex(const wxTreeItemId& item, unsigned long index) {
  m_main_win->SetItemTextColorIndex(item, index);
}
void korTreeListCtrl::SetItemBackgroundColorIndex(const wxTreeItemId& item, unsigned long index) {
  m_main_win->SetItemBackgroundColorIndex(item, index);
}
void korTreeListCtrl::SetItemBold(const wxTreeItemId& item, bool bold) { m_main_win->SetItemBold(item, bold); }
void korTreeListCtrl::SetItemFont(const wxTreeItemId& item, const wxFont& font) { m_main_win->SetItemFont(item, font); }
void korTreeListCtrl::SetItemHasChildren(const wxTreeItemId& item, bool has) {
  m_main_win->SetItemHasChildren(item, has);
}
void korTreeListCtrl::SetActionColTWX(const wxTreeItemId& item, bool set) { m_main_win->SetActionColTWX(item, set); }

bool korTreeListCtrl::IsVisible(const wxTreeItemId& item, bool fullRow) const {
  return m_main_win->korTreeListModel::IsVisible(item, fullRow);
}
bool korTreeListCtrl::HasChildren(const wxTreeItemId& item) const { return m_main_win->HasChildren(item); }
bool korTreeListCtrl::IsExpanded(const wxTreeItemId& item) const { return m_main_win->IsExpanded(item); }
bool korTreeListCtrl::IsSelected(const wxTreeItemId& item) const { return m_main_win->IsSelected(item); }
bool korTreeListCtrl::IsBold(const wxTreeItemId& item) const { return m_main_win->IsBold(item); }
size_t korTreeListCtrl::GetChildrenCount(const wxTreeItemId& item, bool recursively) const {
  return m_main_win->GetChildrenCount(item, recursively);
}

// ---------------------------------------------------------------------------------------------
// Navigation and building

wxTreeItemId korTreeListCtrl::GetRootItem() const { return m_main_win->GetRootItem(); }
wxTreeItemId korTreeListCtrl::GetSelection() const { return wxTreeItemId(m_main_win->GetSelectedItem()); }
size_t korTreeListCtrl::GetSelections(wxArrayTreeItemIds& array) const { return m_main_win->GetSelections(array); }
wxTreeItemId korTreeListCtrl::GetItemParent(const wxTreeItemId& item) const { return m_main_win->GetItemParent(item); }
wxTreeItemId korTreeListCtrl::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  return m_main_win->GetFirstChild(item, cookie);
}
wxTreeItemId korTreeListCtrl::GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  return m_main_win->GetNextChild(item, cookie);
}
wxTreeItemId korTreeListCtrl::GetPrevChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  return m_main_win->GetPrevChild(item, cookie);
}
wxTreeItemId korTreeListCtrl::GetLastChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const {
  return m_main_win->GetLastChild(item, cookie);
}
wxTreeItemId korTreeListCtrl::GetNextSibling(const wxTreeItemId& item) const { return m_main_win->GetNextSibling(item); }
wxTreeItemId korTreeListCtrl::GetPrevSibling(const wxTreeItemId& item) const { return m_main_win->GetPrevSibling(item); }
wxTreeItemId korTreeListCtrl::GetNext(const wxTreeItemId& item) const { return m_main_win->GetNext(item, true); }
wxTreeItemId korTreeListCtrl::GetPrev(const wxTreeItemId& item) const { return m_main_win->GetPrev(item, true); }
wxTreeItemId korTreeListCtrl::GetFirstExpandedItem() const { return m_main_win->GetFirstExpandedItem(); }
wxTreeItemId korTreeListCtrl::GetNextExpanded(const wxTreeItemId& item) const {
  return m_main_win->GetNextExpanded(item);
}
wxTreeItemId korTreeListCtrl::GetPrevExpanded(const wxTreeItemId& item) const {
  return m_main_win->GetPrevExpanded(item);
}
wxTreeItemId korTreeListCtrl::GetFirstVisibleItem(bool fullRow) const {
  return m_main_win->GetFirstVisibleItem(fullRow);
}
wxTreeItemId korTreeListCtrl::GetNextVisible(const wxTreeItemId& item, bool fullRow) const {
  return m_main_win->GetNextVisible(item, fullRow);
}
wxTreeItemId korTreeListCtrl::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const {
  return m_main_win->GetPrevVisible(item, fullRow);
}

wxTreeItemId korTreeListCtrl::AddRoot(const wxString& text, int image, int selectedImage, wxTreeItemData* data) {
  return m_main_win->AddRoot(text, image, selectedImage, data);
}
wxTreeItemId korTreeListCtrl::PrependItem(const wxTreeItemId& parent, const wxString& text, int image,
                                          int selectedImage, wxTreeItemData* data) {
  return m_main_win->PrependItem(parent, text, image, selectedImage, data);
}
wxTreeItemId korTreeListCtrl::InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                                         const wxString& text, int kind, int image, int selectedImage,
                                         wxTreeItemData* data) {
  return m_main_win->InsertItem(parent, previous, text, kind, image, selectedImage, data);
}
wxTreeItemId korTreeListCtrl::InsertItem(const wxTreeItemId& parent, size_t position, const wxString& text,
                                         int image, int selectedImage, wxTreeItemData* data) {
  return m_main_win->InsertItem(parent, position, text, image, selectedImage, data);
}
wxTreeItemId korTreeListCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text, int kind, int image,
                                         int selectedImage, wxTreeItemData* data) {
  return m_main_win->AppendItem(parent, text, kind, image, selectedImage, data);
}
void korTreeListCtrl::Delete(const wxTreeItemId& item) { m_main_win->Delete(item); }
void korTreeListCtrl::DeleteChildren(const wxTreeItemId& item) { m_main_win->DeleteChildren(item); }
void korTreeListCtrl::DeleteRoot() { m_main_win->DeleteRoot(); }

void korTreeListCtrl::Expand(const wxTreeItemId& item) { m_main_win->Expand(item); }
void korTreeListCtrl::ExpandAll(const wxTreeItemId& item) { m_main_win->ExpandAll(item); }
void korTreeListCtrl::Collapse(const wxTreeItemId& item) { m_main_win->Collapse(item); }
void korTreeListCtrl::CollapseAndReset(const wxTreeItemId& item) { m_main_win->CollapseAndReset(item); }
void korTreeListCtrl::Toggle(const wxTreeItemId& item) { m_main_win->Toggle(item); }
void korTreeListCtrl::Unselect() { m_main_win->Unselect(); }
void korTreeListCtrl::UnselectAll() { m_main_win->UnselectAll(); }
bool korTreeListCtrl::SelectItem(const wxTreeItemId& item, const wxTreeItemId& last, bool unselectOthers) {
  return m_main_win->SelectItem(item, last, unselectOthers);
}
void korTreeListCtrl::SelectAll() { m_main_win->SelectAll(); }
void korTreeListCtrl::EnsureVisible(const wxTreeItemId& item) { m_main_win->EnsureVisible(item); }
void korTreeListCtrl::ScrollTo(const wxTreeItemId& item) { m_main_win->ScrollTo(item); }

wxTreeItemId korTreeListCtrl::HitTest(const wxPoint& point, int& flags, int& column) {
  return m_main_win->HitTest(point, flags, column);
}
bool korTreeListCtrl::GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const {
  return m_main_win->GetBoundingRect(item, rect, textOnly);
}
void korTreeListCtrl::EditLabel(const wxTreeItemId& item, int column) { m_main_win->EditLabel(item, column); }
void korTreeListCtrl::SetCurrentItem(const wxTreeItemId& item) {
  m_main_win->SetCurrentItem(static_cast<korTreeListItem*>(item.GetID()));
}
void korTreeListCtrl::SortChildren(const wxTreeItemId& item) { m_main_win->SortChildren(item); }
wxTreeItemId korTreeListCtrl::FindItem(const wxTreeItemId& item, const wxString& text, int mode) {
  return m_main_win->FindItem(item, text, mode);
}
void korTreeListCtrl::SetDragItem(const wxTreeItemId& item) { m_main_win->SetDragItem(item); }

// ---------------------------------------------------------------------------------------------
// Window and scrolling

void korTreeListCtrl::Refresh(bool eraseBackground, const wxRect* rect) {
  if (m_main_win) m_main_win->Refresh(eraseBackground, rect);
  if (m_header_win) m_header_win->Refresh(eraseBackground, rect);
}

void korTreeListCtrl::SetFocus() {
  if (m_main_win) m_main_win->SetFocus();
}

long korTreeListCtrl::GetWindowStyleFlag() const {
  long style = korThemes::korControl::GetWindowStyleFlag();
  if (m_main_win) style |= m_main_win->GetWindowStyle();
  return style;
}

void korTreeListCtrl::SetWindowStyle(long style) {
  if (m_main_win) m_main_win->SetWindowStyle(style);
  korThemes::korControl::SetWindowStyleFlag(style);
}

bool korTreeListCtrl::SetFont(const wxFont& font) {
  if (m_header_win) {
    m_header_win->SetFont(font);
    CalculateAndSetHeaderHeight();
    m_header_win->Refresh();
  }
  return m_main_win ? m_main_win->SetFont(font) : false;
}

int korTreeListCtrl::GetScrollPos(int orientation) const {
  return m_main_win ? m_main_win->GetScrollPos(orientation) : 0;
}

void korTreeListCtrl::KeyScroll(int keyCode) {
  if (!m_main_win) return;
  if (keyCode == WXK_PAGEDOWN) m_main_win->ScrollPages(1);
  if (keyCode == WXK_PAGEUP) m_main_win->ScrollPages(-1);
}

void korTreeListCtrl::SetScrollPosition(int& position, int orientation, int other) {
  if (orientation == wxVERTICAL) {
    m_vScrollPos = position;
    m_main_win->SetScrollPosition(position, wxVERTICAL, other);
    m_vScrollPos = position;
  } else if (orientation == wxHORIZONTAL) {
    m_hScrollPos = position;
    m_main_win->SetScrollPosition(position, wxHORIZONTAL, other);
    m_hScrollPos = position;
  } else {
    m_main_win->SetScrollPosition(position, orientation, other);
  }
}

void korTreeListCtrl::SetVerticalScrollPosition(int position) {
  m_vScrollPos = position;
  m_main_win->CorrectScrollPos(m_vScrollPos, wxVERTICAL);
  m_main_win->SetLastVScrollPos(m_vScrollPos);
  m_main_win->Scroll(m_hScrollPos, m_vScrollPos);
}

void korTreeListCtrl::SetHorizontalScrollPosition(int position) {
  // The control keeps the position as given; the main window scrolls to the clamped one.
  m_hScrollPos = position;
  int vertical = m_vScrollPos;
  m_main_win->SetScrollPosition(vertical, wxHORIZONTAL, position);
}

int korTreeListCtrl::GetLineHeightNew(const wxTreeItemId& item) const {
  return m_main_win ? m_main_win->GetLineHeight(static_cast<korTreeListItem*>(item.GetID())) : 0;
}

int korTreeListCtrl::TWx_GetTreeLineHeight() const { return m_main_win ? m_main_win->TWx_GetTreeLineHeight() : 0; }

int korTreeListCtrl::TWx_GetVScroolPos() const {
  if (!m_main_win) return 0;
  int x = 0, y = 0;
  m_main_win->GetViewStart(&x, &y);
  return y;
}

wxSize korTreeListCtrl::DoGetBestSize() const { return wxSize(200, 200); }
