// The tree-list main window: creation over the model, the mouse and the keyboard, paging,
// type-ahead, focus and scrolling, and the in-place editor with its rename timer.
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

#include "twBmpProvider.h"
#include "treelistctrl.h"

namespace {

// The cast is unchecked, so the id must come from this tree; an empty id yields a null pointer,
// which callers test for.
korTreeListItem* TreeListItemOf(const wxTreeItemId& id) { return static_cast<korTreeListItem*>(id.GetID()); }

// A question event says no only when a handler processed it and disallowed it.
bool TreeListEventVetoed(bool processed, const wxNotifyEvent& event) { return processed && !event.IsAllowed(); }

// OnKeyDown uses this to choose the keys it handles at key-down; other keys wait for their char
// event.
bool TreeListIsNavigationKey(int code) {
  switch (code) {
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(korTreeListMainWindow, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(korTreeListMainWindow, wxScrolledWindow)
  EVT_PAINT(korTreeListMainWindow::OnPaint)
  EVT_ERASE_BACKGROUND(korTreeListMainWindow::OnEraseBackground)
  EVT_MOUSE_EVENTS(korTreeListMainWindow::OnMouse)
  EVT_CHAR(korTreeListMainWindow::OnChar)
  EVT_KEY_DOWN(korTreeListMainWindow::OnKeyDown)
  EVT_SET_FOCUS(korTreeListMainWindow::OnSetFocus)
  EVT_KILL_FOCUS(korTreeListMainWindow::OnKillFocus)
  EVT_IDLE(korTreeListMainWindow::OnIdle)
  EVT_SCROLLWIN(korTreeListMainWindow::OnScroll)
  EVT_MOUSE_CAPTURE_LOST(korTreeListMainWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------------------------
// The window as the model's measure and view

wxDC& korTreeListMainWindow::Host::MeasureDC() {
  // The DC is built on first use and then kept. A memory DC needs a bitmap selected before it can
  // measure text, and one pixel is enough because nothing is drawn on it.
  if (!dc) {
    bitmap = std::make_unique<wxBitmap>(1, 1);
    dc = std::make_unique<wxMemoryDC>(*bitmap);
  }
  return *dc;
}

korTreeListMainWindow::Host::~Host() {
  // The host owns one reference to the layout, taken in TextExtent, and gives it back here; a host
  // that never measured text has none.
  if (layout) g_object_unref(layout);
}

// Layout measures every shown text once, so it keeps one Pango layout and only changes its text
// (a DC would build a new layout for each text, several times slower on long listings).
wxSize korTreeListMainWindow::Host::TextExtent(const wxString& text, const wxFont& font) {
  const wxFont& use = font.IsOk() ? font : w->GetNormalFont();
  // The Pango path needs a native font description, so a font without one is measured through the
  // DC instead.
  if (!use.IsOk() || !use.GetNativeFontInfo()) return MeasureDC().GetTextExtent(text);
  if (!layout) {
    PangoContext* context = gdk_pango_context_get();
    layout = pango_layout_new(context);
    // The layout holds its own reference to the context, so the one obtained here is dropped at
    // once; keeping it would leak the context.
    g_object_unref(context);
  }
  // The description is set again only when the font differs from the last one used. The separate
  // flag covers the first call, when layoutFont does not yet describe what the layout holds.
  if (!layoutFontSet || !(layoutFont == use)) {
    pango_layout_set_font_description(layout, use.GetNativeFontInfo()->description);
    layoutFont = use;
    layoutFontSet = true;
  }
  const wxScopedCharBuffer utf8 = text.utf8_str();
  // The length passed is in UTF-8 bytes, not characters, and Pango copies the text, so the buffer
  // may end with this call.
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  return wxSize(width, height);
}

// The font is set before each measurement because the DC is shared and would otherwise keep
// whatever font it had last.
int korTreeListMainWindow::Host::CharHeight() {
  wxDC& measure = MeasureDC();
  if (w->GetNormalFont().IsOk()) measure.SetFont(w->GetNormalFont());
  return measure.GetCharHeight();
}

int korTreeListMainWindow::Host::CharWidth() {
  wxDC& measure = MeasureDC();
  if (w->GetNormalFont().IsOk()) measure.SetFont(w->GetNormalFont());
  return measure.GetCharWidth();
}

// The first image of a list stands for the whole list. A missing or empty list adds nothing, so
// the result holds between zero and two heights.
std::vector<int> korTreeListMainWindow::Host::ImageHeights() {
  std::vector<int> heights;
  for (wxImageList* list : {w->GetImageList(), w->GetButtonsImageList()}) {
    int iw = 0, ih = 0;
    if (list && list->GetImageCount() > 0 && list->GetSize(0, iw, ih)) heights.push_back(ih);
  }
  return heights;
}

// The base class is named explicitly in calls like this one, which bypasses virtual dispatch and
// picks the window's function where the model base has one of the same name.
wxSize korTreeListMainWindow::Host::GetClientSize() const { return w->wxScrolledWindow::GetClientSize(); }
wxSize korTreeListMainWindow::Host::GetVirtualSize() const { return w->wxScrolledWindow::GetVirtualSize(); }
void korTreeListMainWindow::Host::GetScrollPixelsPerUnit(int* x, int* y) const { w->GetScrollPixelsPerUnit(x, y); }
void korTreeListMainWindow::Host::GetViewStart(int* x, int* y) const { w->GetViewStart(x, y); }
int korTreeListMainWindow::Host::GetScrollPageSize(int orientation) const {
  return w->wxScrolledWindow::GetScrollPageSize(orientation);
}
int korTreeListMainWindow::Host::GetScrollPos(int orientation) const {
  return w->wxScrolledWindow::GetScrollPos(orientation);
}
int korTreeListMainWindow::Host::GetHeaderHeight() const {
  korTreeListHeaderWindow* header = w->GetHeaderWindow();
  // Before the owner has a header the height counts as 0, so callers need no check of their own.
  return header ? header->GetSize().y : 0;
}
void korTreeListMainWindow::Host::SetScrollbars(int unitX, int unitY, int countX, int countY, int posX, int posY,
                                                bool noRefresh) {
  w->wxScrolledWindow::SetScrollbars(unitX, unitY, countX, countY, posX, posY, noRefresh);
}
void korTreeListMainWindow::Host::Scroll(int x, int y) { w->wxScrolledWindow::Scroll(x, y); }
void korTreeListMainWindow::Host::RefreshRect(const wxRect& rect) { w->wxScrolledWindow::RefreshRect(rect, false); }
void korTreeListMainWindow::Host::RefreshAll() { w->wxScrolledWindow::Refresh(false); }
void korTreeListMainWindow::Host::CancelEdit() {
  // Passing true discards the typed text. EndEdit clears m_editControl itself, so the pointer must
  // not be reset here.
  if (w->m_editControl) w->m_editControl->EndEdit(true);
}
void korTreeListMainWindow::Host::ReleaseDragCapture() {
  // Releasing a mouse that is not captured is an error in wxWidgets, hence the test.
  if (w->HasCapture()) w->ReleaseMouse();
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

korTreeListMainWindow::korTreeListMainWindow() {
  // This constructor leaves the native window uncreated; Create must follow before the window is
  // used.
  Init();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

korTreeListMainWindow::korTreeListMainWindow(korTreeListCtrl* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style, const wxValidator& validator,
                                             const wxString& name) {
  Init();
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, size, style, validator, name);
}

// Both constructors run this before Create. The model gets m_host as its measure and view first,
// because Create already asks for a line height. The brushes and timers allocated here belong to
// the window and are freed in the destructor.
void korTreeListMainWindow::Init() {
  SetMeasure(&m_host);
  SetView(&m_host);
  const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  m_normalFont = font;
  // The normal font is assigned directly here, which changes what any text measures to, so the
  // generation counter moves with it.
  ++m_measureGeneration;
  m_boldFont = wxFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(), wxFONTWEIGHT_BOLD, font.GetUnderlined(),
                      font.GetFaceName(), font.GetEncoding());
  m_hilightBrush = new wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), wxBRUSHSTYLE_SOLID);
  m_hilightUnfocusedBrush = new wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), wxBRUSHSTYLE_SOLID);
  m_actionColumnBitmap = GetBitmapFromName("drop_down_sync");
  m_renameTimer = new korTreeListRenameTimer(this);
  // No event table entry listens to this timer. It serves as a clock: OnChar asks whether it is
  // still running to decide if a typed character continues the previous search.
  m_findTimer = new wxTimer(this, -1);
}

bool korTreeListMainWindow::Create(korTreeListCtrl* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxValidator& validator, const wxString& name) {
  // Whatever the caller passes, buttons and root lines end up off, while no-lines and both
  // scrollbars end up on. Other bits, such as wxTR_MULTIPLE and wxTR_HIDE_ROOT, pass through into
  // m_style, which the mouse and keyboard code tests.
  style &= ~(wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxHSCROLL | wxVSCROLL);
  style |= wxHSCROLL | wxVSCROLL | wxTR_NO_LINES;
  // Row lines were only ever added for systems older than the ones this suite runs on; this
  // system's version number (the kernel's) says nothing about that, so none are added here.
  if (!wxScrolledWindow::Create(parent, id, pos, size, style, name)) return false;
  SetValidator(validator);
  m_style = style;
  // A one-pixel solid line: the toolkit has no pen style 0.
  m_dottedPen = wxPen(wxColour("grey"), 0, wxPENSTYLE_SOLID);
  // Until this assignment the methods that go through the owner use their fallbacks: no header,
  // empty item text and the model's own comparison.
  m_owner = parent;
  SetEventTarget(parent, parent, parent->GetId());
  m_main_column = 0;
  // This needs the fonts and the measure set up by Init, so it cannot move ahead of them.
  CalculateLineHeight();
  return true;
}

korTreeListMainWindow::~korTreeListMainWindow() {
  delete m_hilightBrush;
  delete m_hilightUnfocusedBrush;
  delete m_renameTimer;
  delete m_findTimer;
  if (m_editControl) {
    // Detaching comes before the delete so that the editor's destructor does not report a rename
    // to a window that is itself being destroyed.
    m_editControl->Detach();
    delete m_editControl;
    m_editControl = nullptr;
  }
  // These editors have ended but their deferred delete has not run yet. The pending calls go away
  // with this window, so the list is the last chance to free them.
  for (korEditTextCtrl* ended : m_endedEditors) delete ended;
  m_endedEditors.clear();
  // The tree is deleted while the view and measure are still attached. Both are then unhooked
  // because m_host is a member and is destroyed before the model base, which would otherwise keep
  // pointers to a dead object.
  DeleteRoot();
  SetView(nullptr);
  SetMeasure(nullptr);
}

korTreeListHeaderWindow* korTreeListMainWindow::GetHeaderWindow() const {
  return m_owner ? m_owner->GetHeaderWindow() : nullptr;
}

// Both bases have a font, one for the native window and one for the model's measuring, and the two
// must change together.
bool korTreeListMainWindow::SetFont(const wxFont& font) {
  wxScrolledWindow::SetFont(font);
  korTreeListModel::SetFont(font);
  return true;
}

// The window itself takes the focus, never a child (an open editor) as a panel would pass it on;
// a panel with a focusable child stops taking the focus itself, so that is undone first.
void korTreeListMainWindow::SetFocus() {
  SetCanFocus(true);
  wxWindow::SetFocus();
}

// The call goes to the model; the wx window's function of the same name is not invoked.
void korTreeListMainWindow::SetWindowStyle(long style) { korTreeListModel::SetWindowStyle(style); }

wxString korTreeListMainWindow::OnGetItemText(wxTreeItemData* data, long column) const {
  return m_owner ? m_owner->OnGetItemText(data, column) : wxString();
}

int korTreeListMainWindow::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) {
  return m_owner ? m_owner->OnCompareItems(item1, item2) : korTreeListModel::OnCompareItems(item1, item2);
}

void korTreeListMainWindow::OnIdle(wxIdleEvent&) { DoIdle(); }

// ---------------------------------------------------------------------------------------------
// Hit test, focus and scrolling

wxTreeItemId korTreeListMainWindow::HitTest(const wxPoint& point, int& flags, int& column) {
  int w = 0, h = 0;
  GetSize(&w, &h);
  flags = 0;
  column = -1;
  if (point.x < 0) flags |= wxTREE_HITTEST_TOLEFT;
  if (point.x > w) flags |= wxTREE_HITTEST_TORIGHT;
  if (point.y < 0) flags |= wxTREE_HITTEST_ABOVE;
  if (point.y > h) flags |= wxTREE_HITTEST_BELOW;
  if (flags) return wxTreeItemId();
  if (!m_rootItem) {
    flags = wxTREE_HITTEST_NOWHERE;
    return wxTreeItemId();
  }
  return korTreeListModel::HitTest(CalcUnscrolledPosition(point), flags, column);
}

void korTreeListMainWindow::OnSetFocus(wxFocusEvent& event) {
  // The flag must change before the rows are refreshed, so that they are repainted in their new
  // focus state. The current row is refreshed separately because it need not be selected.
  m_hasFocus = true;
  if (m_rootItem) RefreshSelectedUnder(m_rootItem);
  if (m_curItem) RefreshLine(m_curItem);
  event.Skip();
}

void korTreeListMainWindow::OnKillFocus(wxFocusEvent& event) {
  m_hasFocus = false;
  if (m_rootItem) RefreshSelectedUnder(m_rootItem);
  if (m_curItem) RefreshLine(m_curItem);
  event.Skip();
}

void korTreeListMainWindow::OnScroll(wxScrollWinEvent& event) {
  // The rows scroll first, then the outer control sees the event; if it handles it, the header
  // repaint below is left to it.
  HandleOnScroll(event);
  if (m_owner && m_owner->GetEventHandler()->ProcessEvent(event)) return;
  if (korTreeListHeaderWindow* header = GetHeaderWindow()) {
    header->Refresh();
    // Update paints the header at once instead of at the next idle moment, so its columns stay in
    // line with the scrolled rows.
    header->Update();
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void korTreeListMainWindow::EndDrag(bool sendEnd, const wxPoint& point, korTreeListItem* hit) {
  // The drag state and capture are cleared before the event goes out, so a handler that opens a
  // window or starts another action finds the drag already over. With sendEnd false the drag is
  // dropped silently.
  m_isDragStarted = m_isDragging = false;
  if (HasCapture()) ReleaseMouse();
  RefreshSelectedUnder(m_rootItem);
  if (!sendEnd) return;
  wxTreeEvent event(wxEVT_TREE_END_DRAG);
  event.SetPoint(point);
  event.SetInt(m_curColumn);
  SendEvent(0, hit, &event);
}

void korTreeListMainWindow::OnMouse(wxMouseEvent& event) {
  // The outer control sees the event first, and one that it processes changes nothing here.
  if (m_owner && m_owner->GetEventHandler()->ProcessEvent(event)) return;
  if (!m_rootItem) return;
  // Taking the focus also closes an open editor: its kill-focus handler accepts the typed text
  // before the click is acted on.
  if (event.LeftDown() || event.MiddleDown() || event.RightDown()) SetFocus();

  const int x = event.GetX(), y = event.GetY();
  const wxPoint p = CalcUnscrolledPosition(wxPoint(x, y));
  int flags = 0;
  // The hit test writes m_curColumn on each mouse event that gets this far, moves included. Later
  // key events and the rename timer read that column.
  korTreeListItem* item = m_rootItem->HitTest(p, this, flags, m_curColumn, 0);
  const bool onButton = item && item->HasPlus() && (flags & wxTREE_HITTEST_ONITEMBUTTON);
  const bool dragMotion = event.Dragging();
  bool mayAct = !dragMotion && !m_isDragging;
  const bool mayActivate = mayAct && !onButton;
  // A press on the expand button toggles the item and leaves the selection alone.
  if (event.LeftDown() && onButton) mayAct = false;
  bool skip = true;

  if (!dragMotion) {
    if (event.LeftDown() && onButton) {
      Toggle(wxTreeItemId(item));
      skip = false;
    }

    bool selectStep = false;
    if (mayAct) {
      // Pressing on a row that is already selected changes nothing, so a selection of several rows
      // survives to be dragged. The release then selects the row under the pointer. With A, B and
      // C selected and A current, pressing B keeps all three, and releasing without a drag or
      // modifier key selects B alone.
      if ((event.LeftUp() || event.RightUp()) && item && item->IsSelected() && item != m_curItem) selectStep = true;
      if ((event.LeftDown() || event.RightDown()) && (!item || !item->IsSelected())) selectStep = true;
    }
    const bool multiple = (m_style & wxTR_MULTIPLE) != 0;
    if (selectStep) {
      korTreeListItem* anchor = nullptr;
      if (event.LeftDown() && event.ShiftDown() && multiple) {
        // The first shift-press fixes the anchor at the current item, and later ones keep it. With
        // row 3 current, shift-pressing row 6 and then row 8 passes row 3 as the anchor both
        // times, though row 6 has become current in between. A selecting click of another kind
        // clears the anchor.
        if (!m_shiftItem) m_shiftItem = m_curItem;
        anchor = m_shiftItem;
      } else {
        m_shiftItem = nullptr;
      }
      // Shift or control keeps the other rows selected only under wxTR_MULTIPLE; in
      // single-selection mode the others are always dropped.
      const bool unselectOthers = !(multiple && (event.ShiftDown() || event.ControlDown()));
      // The current item moves only if SelectItem succeeds, so a refused selection change leaves
      // it where it was.
      if (item && SelectItem(wxTreeItemId(item), wxTreeItemId(anchor), unselectOthers)) {
        EnsureVisible(wxTreeItemId(item));
        m_curItem = item;
      }
      skip = false;
    } else if (event.LeftDown()) {
      // This records that the press fell on the row that was already current. The first click on
      // an unselected row takes the branch above instead, so it selects the row and cannot start a
      // rename on release.
      m_lastOnSame = item == m_curItem;
    }

    if (event.MiddleDown()) {
      SendEvent(wxEVT_TREE_ITEM_MIDDLE_CLICK, item);
      skip = false;
    } else if (event.RightDown()) {
      SendEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, item);
      skip = false;
    } else if (event.RightUp()) {
      wxTreeEvent menu(wxEVT_TREE_ITEM_MENU);
      // The menu position is in window coordinates, not the unscrolled ones used for the hit test.
      menu.SetPoint(wxPoint(x, y));
      menu.SetInt(m_curColumn);
      SendEvent(0, item, &menu);
    }

    if (event.LeftUp()) {
      // The column may be -1 or past the end when the pointer is beside the columns, so the range
      // is checked before m_columns is indexed.
      if (m_lastOnSame && item && item == m_curItem && m_curColumn >= 0 &&
          static_cast<size_t>(m_curColumn) < GetColumnCount() && m_columns[m_curColumn].m_edit &&
          (flags & (wxTREE_HITTEST_ONITEMLABEL | korTREE_HITTEST_ONITEMCOLUMN))) {
        // The rename waits 250 ms so that a double click can still stop it.
        m_renameTimer->StartOnce(250);
        skip = false;
      }
      m_lastOnSame = false;
    }

    if (mayActivate && event.LeftDClick()) {
      m_renameTimer->Stop();
      // The double click is followed by one more button release; clearing the flag keeps that
      // release from starting the rename timer again.
      m_lastOnSame = false;
      if (SelectItem(wxTreeItemId(item), wxTreeItemId(), true)) {
        const bool processed = SendEvent(wxEVT_TREE_ITEM_ACTIVATED, item);
        // Expanding or collapsing is the default action, used when no handler processed the
        // activation.
        if (item && !processed && item->HasPlus()) Toggle(wxTreeItemId(item));
      }
      skip = false;
    }
  }

  if (m_isDragging) {
    // A button press in mid-drag abandons the drag without an end event. Motion continues it, and
    // any other mouse event, normally the release, ends it and reports the item under the pointer.
    if (event.LeftDown() || event.MiddleDown() || event.RightDown()) {
      EndDrag(false, wxPoint(x, y), item);
    } else if (dragMotion) {
      if (skip) event.Skip();
    } else {
      EndDrag(true, wxPoint(x, y), item);
    }
    return;
  }
  if (!dragMotion) {
    if (skip) event.Skip();
    return;
  }
  if (!m_isDragStarted) {
    m_dragStartX = x;
    m_dragStartY = y;
    m_dragCol = m_curColumn;
    m_dragItem = item;
    m_isDragStarted = true;
    return;
  }
  // The pointer must move more than 3 pixels along either axis before the drag begins. From (100,
  // 50), reaching (103, 47) is still a click, while (104, 50) starts the drag.
  if (std::abs(x - m_dragStartX) <= 3 && std::abs(y - m_dragStartY) <= 3) return;
  m_isDragging = true;
  RefreshSelectedUnder(m_rootItem);
  // With the mouse captured, the release arrives here even when the pointer has left the window.
  CaptureMouse();
  wxTreeEvent begin(event.LeftIsDown() ? wxEVT_TREE_BEGIN_DRAG : wxEVT_TREE_BEGIN_RDRAG);
  begin.SetPoint(wxPoint(x, y));
  // The event names the column and item where the motion was first noted, not those now under the
  // pointer, which may already be on a neighbouring row. The point is the current one.
  begin.SetInt(m_dragCol);
  begin.Veto();
  SendEvent(0, m_dragItem, &begin);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void korTreeListMainWindow::OnKeyDown(wxKeyEvent& event) {
  event.Skip();
  if (!TreeListIsNavigationKey(event.GetKeyCode())) return;
  OnChar(event);
  // OnChar may have skipped the event on one of its early exits. That is undone, because a skipped
  // key-down would come back as a char event and the same press would act twice.
  event.Skip(false);
}

// Integer division leaves out a partly visible row: a window 424 high with a 24-pixel header and
// 18-pixel lines gives 400 / 18 = 22. An unset line height gives 0 instead of dividing by zero.
int korTreeListMainWindow::TWx_GetTreePageCount() {
  if (m_lineHeight <= 0) return 0;
  korTreeListHeaderWindow* header = GetHeaderWindow();
  const int headerHeight = header ? header->GetRect().height : 0;
  return (GetRect().height - headerHeight) / m_lineHeight;
}

// Walks from item along its siblings, entering expanded branches, with count as the steps left.
// True means target is the landing row. False means this level ran out; target and count then keep
// what was reached, and ScrollTreeOnPage carries on from there.
bool korTreeListMainWindow::FindScrollItemInBranch(bool first, wxTreeItemId item, wxTreeItemId& target, int& count,
                                                   bool down) {
  korTreeListItem* cur = TreeListItemOf(item);
  if (!cur || m_lineHeight <= 0) return false;
  for (;;) {
    if (count <= 0) return true;
    target = wxTreeItemId(cur);
    if (cur->IsExpanded() && cur->HasPlus()) {
      // Moving up, the rows above the starting item are not inside its own branch, so its children
      // are not searched.
      if (!down && first) return false;
      // Going down, an expanded item comes before its children and can be the landing row itself.
      // Going up, its children are met first, starting from the last.
      if (down && !first && count <= 1) return true;
      const korArrayTreeListItems& children = cur->GetChildren();
      if (!children.IsEmpty()) {
        korTreeListItem* child = down ? children[0] : children.Last();
        if (FindScrollItemInBranch(false, wxTreeItemId(child), target, count, down)) return true;
      }
    }
    if (first) {
      // The starting row does not count as a step, so the decrement below is balanced in advance.
      // From A among collapsed siblings A, B, C, D with count 2: it rises to 3, drops to 2 at B
      // and 1 at C, and the walk ends with C as target.
      ++count;
      first = false;
    }
    const wxTreeItemId next = down ? GetNextSibling(wxTreeItemId(cur)) : GetPrevSibling(wxTreeItemId(cur));
    const int before = count;
    --count;
    // With no sibling left, the search succeeds only if the row just visited used up the last
    // step.
    if (!next.IsOk()) return before <= 1;
    cur = TreeListItemOf(next);
  }
}

// Drives the search across levels: first the start's own branch and siblings, then, one level up
// per call, the neighbours of its ancestors. The recursion ends at items directly under the root.
bool korTreeListMainWindow::ScrollTreeOnPage(bool first, wxTreeItemId item, wxTreeItemId& target, int& count,
                                             bool down) {
  if (first) {
    korTreeListItem* start = TreeListItemOf(item);
    // An item directly under the root is the upper end of this movement and becomes its own
    // target.
    if (!down && start && start->GetItemParent() == m_rootItem) {
      target = item;
      return true;
    }
    if (FindScrollItemInBranch(true, item, target, count, down)) return true;
    if (start && start->GetItemParent()) {
      korTreeListItem* parent = start->GetItemParent();
      if (parent->GetItemParent() == m_rootItem) {
        // Downwards there is nothing further to climb to here, so the last row the search reached,
        // already in target, is accepted as the end.
        if (down) return true;
      } else if (down) {
        // The siblings after the start have already been walked, so the climb resumes from the
        // parent.
        item = wxTreeItemId(parent);
      }
    }
  }
  korTreeListItem* it = TreeListItemOf(item);
  if (!it || !it->GetItemParent()) return false;
  korTreeListItem* parent = it->GetItemParent();
  if (parent == m_rootItem) {
    if (!down) target = item;
    return true;
  }
  const korArrayTreeListItems& siblings = parent->GetChildren();
  const int index = siblings.Index(it);
  const int nextIndex = down ? index + 1 : index - 1;
  if (index >= 0 && nextIndex >= 0 && static_cast<size_t>(nextIndex) < siblings.GetCount()) {
    if (FindScrollItemInBranch(false, wxTreeItemId(siblings[nextIndex]), target, count, down)) return true;
  } else if (!down && count <= 1) {
    target = wxTreeItemId(parent);
    return true;
  }
  return ScrollTreeOnPage(false, wxTreeItemId(parent), target, count, down);
}

void korTreeListMainWindow::OnChar(wxKeyEvent& event) {
  wxTreeEvent keyEvent(wxEVT_TREE_KEY_DOWN);
  keyEvent.SetInt(m_curColumn);
  keyEvent.SetKeyEvent(event);
  // Handlers of the tree's own key event come first; if one processes it, no navigation happens
  // here.
  if (SendEvent(0, nullptr, &keyEvent)) {
    event.Skip();
    return;
  }

  bool placed = false;
  if (!m_curItem) {
    if (!m_rootItem) return;
    // A hidden root cannot be current, so its first child is used; a tree with nothing below a
    // hidden root leaves the current item null.
    if (m_style & wxTR_HIDE_ROOT)
      m_curItem = m_rootItem->GetChildren().IsEmpty() ? nullptr : m_rootItem->GetChildren()[0];
    else
      m_curItem = m_rootItem;
    SelectItem(wxTreeItemId(m_curItem), wxTreeItemId(), true);
    placed = true;
  }
  const bool multiple = (m_style & wxTR_MULTIPLE) != 0;
  // Shift with the multiple style fixes the range anchor at the current item and holds it over
  // repeated shifted keys; the first key without shift releases it.
  if (!multiple || !event.ShiftDown())
    m_shiftItem = nullptr;
  else if (!m_shiftItem)
    m_shiftItem = m_curItem;
  // A key that arrives with no current item just places one. It does not also move, so the first
  // Down lands on the first row, not the second.
  if (placed || !m_curItem) {
    event.Skip();
    return;
  }

  korTreeListItem* cur = m_curItem;
  const bool hasPlus = cur->HasPlus();
  korTreeListItem* newItem = nullptr;
  // Backspace and Left go to the parent. Directly under a hidden root the parent cannot be shown,
  // so the previous sibling is used; with none, the result is null and nothing moves.
  auto backTarget = [&]() -> korTreeListItem* {
    korTreeListItem* parent = cur->GetItemParent();
    if (parent == m_rootItem && (m_style & wxTR_HIDE_ROOT))
      return TreeListItemOf(GetPrevSibling(wxTreeItemId(cur)));
    return parent;
  };
  // The count is the lambda's own copy, which the search runs down by reference. Arrow keys use
  // the same path as paging, with a count of 1.
  auto page = [&](int count, bool down) {
    wxTreeItemId target(cur);
    if (ScrollTreeOnPage(true, wxTreeItemId(cur), target, count, down)) newItem = TreeListItemOf(target);
  };

  const int code = event.GetKeyCode();
  switch (code) {
    case WXK_BACK:
      newItem = backTarget();
      break;
    case WXK_RETURN: {
      // As with a double click, toggling is the default when no handler processes the activation.
      const bool processed = SendEvent(wxEVT_TREE_ITEM_ACTIVATED, cur);
      if (!processed && hasPlus) Toggle(wxTreeItemId(cur));
      break;
    }
    case WXK_SPACE:
      // Passing false leaves the other selected rows as they are.
      SelectItem(wxTreeItemId(cur), wxTreeItemId(), false);
      break;
    case '-':
    case WXK_SUBTRACT:
      if (hasPlus && cur->IsExpanded()) Collapse(wxTreeItemId(cur));
      break;
    case '+':
    case WXK_ADD:
      if (hasPlus && !cur->IsExpanded()) Expand(wxTreeItemId(cur));
      break;
    case '*':
    case WXK_MULTIPLY:
      if (hasPlus) {
        if (cur->IsExpanded())
          Collapse(wxTreeItemId(cur));
        else
          ExpandAll(wxTreeItemId(cur));
      }
      break;
    case WXK_RIGHT:
      if (hasPlus) {
        if (!cur->IsExpanded())
          Expand(wxTreeItemId(cur));
        else
          newItem = cur->GetChildren().IsEmpty() ? nullptr : cur->GetChildren()[0];
      }
      break;
    case WXK_LEFT:
      if (cur->IsExpanded())
        Collapse(wxTreeItemId(cur));
      else
        newItem = backTarget();
      break;
    case WXK_UP:
      page(1, false);
      break;
    case WXK_DOWN:
      page(1, true);
      break;
    case WXK_PAGEUP:
      page(TWx_GetTreePageCount(), false);
      break;
    case WXK_PAGEDOWN:
      page(TWx_GetTreePageCount(), true);
      break;
    case WXK_HOME:
      if (m_style & wxTR_HIDE_ROOT)
        newItem = m_rootItem->GetChildren().IsEmpty() ? nullptr : m_rootItem->GetChildren()[0];
      else
        newItem = m_rootItem;
      break;
    case WXK_END:
      if (!m_rootItem->GetChildren().IsEmpty()) {
        newItem = m_rootItem->GetChildren().Last();
        while (!newItem->GetChildren().IsEmpty()) newItem = newItem->GetChildren().Last();
      }
      break;
    default: {
      // Other control keys (Tab among them) are left to the toolkit.
      if (code < 32) {
        event.Skip();
        return;
      }
      const wxChar typed = event.GetUnicodeKey();
      if (typed == WXK_NONE) {
        event.Skip();
        return;
      }
      // Characters typed within 500 ms of each other form one search text; after a longer pause
      // the next one starts afresh.
      if (!m_findTimer->IsRunning()) m_findStr.clear();
      m_findStr.Append(typed);
      m_findTimer->StartOnce(500);
      wxTreeItemId found = FindItem(wxTreeItemId(cur), m_findStr, 0x31);
      // Characters are dropped from the end until something matches or a single one is left. If
      // "trx" finds nothing but "tr" does, the text stays "tr" and the next character is added to
      // that. If nothing matches at all, the current item stays put.
      while (!found.IsOk() && m_findStr.length() >= 2) {
        m_findStr.RemoveLast();
        found = FindItem(wxTreeItemId(cur), m_findStr, 0x31);
      }
      event.Skip();
      newItem = TreeListItemOf(found);
      break;
    }
  }

  // With control held, the current item moves and the selection is left untouched. With shift
  // under the multiple style, the anchor is passed on and the other rows stay selected.
  if (newItem) {
    if (!event.ControlDown())
      SelectItem(wxTreeItemId(newItem), wxTreeItemId(m_shiftItem), !(event.ShiftDown() && multiple));
    EnsureVisible(wxTreeItemId(newItem));
    korTreeListItem* previous = m_curItem;
    m_curItem = newItem;
    // The old row is repainted after m_curItem has changed, so that it is drawn as no longer
    // current.
    RefreshLine(previous);
  }
  // The outer control gets the key last. If it does not process it, the key is marked as consumed,
  // which also overrides the Skip made by the type-ahead branch.
  if (!m_owner || !m_owner->GetEventHandler()->ProcessEvent(event)) event.Skip(false);
}

// ---------------------------------------------------------------------------------------------
// In-place editing

void korTreeListRenameTimer::Notify() {
  // The item and column are read when the timer fires, not when the click was made. With no
  // current item, EditLabel receives an empty id and returns.
  m_owner->EditLabel(wxTreeItemId(m_owner->GetCurrentItem()), m_owner->GetCurrentColumn());
}

void korTreeListMainWindow::OnRenameTimer() { EditLabel(wxTreeItemId(m_curItem), m_curColumn); }

void korTreeListMainWindow::EditLabel(const wxTreeItemId& itemId, int column) {
  korTreeListItem* item = TreeListItemOf(itemId);
  if (column < 0 || !item || static_cast<size_t>(column) >= GetColumnCount()) return;
  wxTreeEvent begin(wxEVT_TREE_BEGIN_LABEL_EDIT);
  begin.SetInt(column);
  if (TreeListEventVetoed(SendEvent(0, item, &begin), begin)) return;
  // The editor's rectangle comes from the item's stored geometry, so pending layout changes must
  // be worked out first.
  if (m_dirty) CalculatePositions();

  int x = 0, w = 0;
  const int y = item->GetY();
  const int h = item->GetHeight();
  if (column == m_main_column) {
    // The main column starts at the item's text, to the right of its indentation, so the stored
    // text position is used instead of the column edge.
    x = item->GetTextX() - 2;
    w = item->GetWidth();
  } else {
    // The cell's left edge among the shown columns, as painted.
    for (int c = 0; c < column; ++c)
      if (m_columns[c].m_shown) x += m_columns[c].m_width;
    // With widths 120, 60 (hidden) and 80, a left-aligned third column has x = 120, moved to 119
    // below; the box then starts at 117 and is 88 wide, before scrolling is applied.
    w = m_columns[column].m_width;
  }
  long style = 0;
  switch (m_columns[column].m_flag) {
    case wxALIGN_CENTER:
      style = wxTE_CENTRE;
      --x;
      break;
    case wxALIGN_RIGHT:
      style = wxTE_RIGHT;
      break;
    case wxALIGN_LEFT:
      --x;
      break;
    default:
      break;
  }
  const wxPoint pos = CalcScrolledPosition(wxPoint(x - 2, y - 1));
  const wxSize size(w + 8, h + 3);

  // An editor that is still open must end before m_editItem and m_editCol are overwritten, because
  // its end event reads both and would otherwise name the new cell.
  if (m_editControl) m_editControl->EndEdit(true);
  m_editItem = item;
  m_editCol = column;
  m_editControl = new korEditTextCtrl(this, -1, &m_editRes, this, GetItemText(itemId, column), pos, size,
                                      style | wxTE_PROCESS_ENTER);
  m_editControl->SetFocus();
}

// Runs from EndEdit while m_editItem, m_editCol and m_editRes still describe the edit. A cancelled
// edit is announced too but stores nothing. Otherwise the text is stored unless a handler vetoes
// it, and the column and label are read back from the event, so a handler can replace them.
void korTreeListMainWindow::OnRenameAccept(bool cancelled) {
  wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT);
  end.SetLabel(m_editRes);
  end.SetEditCanceled(cancelled);
  end.SetInt(m_editCol);
  const bool processed = SendEvent(0, m_editItem, &end);
  if (!cancelled && !TreeListEventVetoed(processed, end))
    SetItemText(wxTreeItemId(m_editItem), end.GetInt(), end.GetLabel());
}

// An ended editor is deleted once the event that ended it has been handled.
void korTreeListMainWindow::ForgetEditor(korEditTextCtrl* editor) {
  m_endedEditors.push_back(editor);
  CallAfter([this, editor]() {
    // Membership in the list decides who deletes: an editor no longer listed has already been
    // dealt with and must not be touched.
    auto it = std::find(m_endedEditors.begin(), m_endedEditors.end(), editor);
    if (it == m_endedEditors.end()) return;
    m_endedEditors.erase(it);
    delete editor;
  });
}

wxBEGIN_EVENT_TABLE(korEditTextCtrl, wxTextCtrl)
  EVT_CHAR(korEditTextCtrl::OnChar)
  EVT_KEY_UP(korEditTextCtrl::OnKeyUp)
  EVT_KILL_FOCUS(korEditTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

korEditTextCtrl::korEditTextCtrl(wxWindow* parent, wxWindowID id, wxString* result, korTreeListMainWindow* owner,
                                 const wxString& value, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style | wxBORDER_SIMPLE, validator, name),
      m_owner(owner),
      m_result(result),
      m_startValue(value) {
  // The result string belongs to the main window and is reused for each edit, so the previous text
  // is cleared.
  if (m_result) m_result->clear();
}

korEditTextCtrl::~korEditTextCtrl() {
  // Deleted while still open (not by its main window, which detaches it first): it reports as
  // cancelled, and nothing is left to delete it a second time.
  m_beingDeleted = true;
  if (!m_finished) EndEdit(true);
}

// The base version would delete the control, perhaps inside one of its own event handlers. This
// one hides it and leaves the deletion to ForgetEditor's deferred call.
bool korEditTextCtrl::Destroy() {
  Hide();
  return true;
}

// Every way of closing the editor ends here, and the work is done once. The flag is set first
// because the steps below move the focus, and the resulting kill-focus event would otherwise end
// the edit a second time.
void korEditTextCtrl::EndEdit(bool cancelled) {
  if (m_finished) return;
  m_finished = true;
  if (korTreeListMainWindow* owner = m_owner) {
    *m_result = cancelled ? m_startValue : GetValue();
    const bool unchanged = *m_result == m_startValue;
    // Text that equals the starting value is reported as cancelled, so accepting without a change
    // does not rewrite the item.
    owner->OnRenameAccept(unchanged);
    // A handler of the end event may have opened another editor by now; the comparison keeps that
    // one's pointer and item from being cleared.
    if (owner->m_editControl == this) {
      owner->m_editControl = nullptr;
      owner->m_editItem = nullptr;
    }
    m_owner = nullptr;
    owner->SetFocus();
    if (!m_beingDeleted) owner->ForgetEditor(this);
  }
  Destroy();
}

// Escape and Enter are consumed here, so they do not reach the text control; the remaining keys
// are skipped on to it for normal typing.
void korEditTextCtrl::OnChar(wxKeyEvent& event) {
  if (!m_finished) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
      EndEdit(true);
      return;
    }
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
      EndEdit(false);
      return;
    }
  }
  event.Skip();
}

void korEditTextCtrl::OnKeyUp(wxKeyEvent& event) {
  if (!m_finished && m_owner) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // The extra "M" leaves room for the next character. The box grows up to the main window's
    // right edge and never shrinks: at x = 200 in a window 300 wide, text needing 150 is cut to
    // 100, and a box of 88 widens to that.
    int width = dc.GetTextExtent(GetValue() + "M").x;
    const int x = GetPosition().x;
    const int limit = m_owner->GetSize().x;
    if (x + width > limit) width = limit - x;
    const wxSize size = GetSize();
    if (width > size.x) SetSize(width, size.y);
  }
  event.Skip();
}

void korEditTextCtrl::OnKillFocus(wxFocusEvent& event) {
  // Losing the focus accepts the text, unlike Escape, which restores the starting value.
  if (!m_finished) EndEdit(false);
  // The native control finishes its own focus change in any case.
  event.Skip();
}
