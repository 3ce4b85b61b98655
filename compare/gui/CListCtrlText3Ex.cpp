// The owner-drawn virtual line list of a text session (see CListCtrlText3Ex.h).
#include "CListCtrlText3Ex.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/utils.h>

#include "Compare.h"
#include "MainTextWrapper.h"
#include "ThemeColorsWx.h"
#include "TWUniDraw.h"

wxBEGIN_EVENT_TABLE(CListCtrlText3Ex, korThemes::korControl)
  EVT_ERASE_BACKGROUND(CListCtrlText3Ex::OnEraseBkgnd)
  EVT_PAINT(CListCtrlText3Ex::OnPaint)
  EVT_SCROLLWIN(CListCtrlText3Ex::OnVScroll)
  EVT_MOUSEWHEEL(CListCtrlText3Ex::OnMouseWheel)
  EVT_SIZE(CListCtrlText3Ex::OnResize)
  EVT_LEFT_DOWN(CListCtrlText3Ex::OnLButtonDown)
  EVT_LEFT_DCLICK(CListCtrlText3Ex::OnLButtonDblClk)
  EVT_RIGHT_DOWN(CListCtrlText3Ex::OnRMouseDown)
  EVT_KEY_DOWN(CListCtrlText3Ex::OnKeyDown)
  EVT_MENU(wxID_ANY, CListCtrlText3Ex::OnMenuCommand)
wxEND_EVENT_TABLE()

namespace {

const wchar_t kTwListAvgSample[] =
    L"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789~!@#$%^&*()_+|/<>{}[] ";

// The process-wide guard of a synchronised vertical scroll.
bool g_vscrollSyncRunning = false;

// The innermost font pass that lives, if any.
CListCtrlText3Ex::FontPass* g_fontPass = nullptr;

bool twListIsActiveLine(int role) { return role == twROLE_ACTIVE1 || role == twROLE_ACTIVE2; }
bool twListIsMap(int role) { return role == twROLE_MAP_LEFT || role == twROLE_MAP_RIGHT; }

}  // namespace

CListCtrlText3Ex::CListCtrlText3Ex(twPaneHost* host, wxWindow* parent, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style)
    : korThemes::korControl(), m_pSession(host) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(2, parent, id, pos, size, style);
  for (int r = 0; r < twROLE_COUNT; ++r)
    if (twListId(r) == id) m_role = static_cast<unsigned char>(r);
}

CListCtrlText3Ex::~CListCtrlText3Ex() = default;

tagRECT CListCtrlText3Ex::ToRECT(const wxRect& r) {
  tagRECT t;
  t.left = r.x;
  t.top = r.y;
  t.right = static_cast<int64_t>(r.x) + r.width - 1;
  t.bottom = static_cast<int64_t>(r.y) + r.height - 1;
  return t;
}

wxRect CListCtrlText3Ex::ToCRect(const tagRECT& r) {
  return wxRect(static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

bool CListCtrlText3Ex::Usable() const { return m_pSession && m_pSession->HasSessionData(); }

twListKind CListCtrlText3Ex::Kind() const {
  const bool threeWay = m_pSession && m_pSession->GetCompareMode() == 4;
  switch (m_role) {
    case twROLE_PANE1: return twLIST_PANE1;
    case twROLE_PANE2: return twLIST_PANE2;
    case twROLE_PANE3: return threeWay ? twLIST_PANE3 : twLIST_NONE;
    case twROLE_MAP_LEFT: return twLIST_MAP_LEFT;
    case twROLE_MAP_RIGHT: return threeWay ? twLIST_MAP_RIGHT : twLIST_NONE;
    case twROLE_ACTIVE1: return twLIST_ACTIVE_TOP;
    case twROLE_ACTIVE2: return twLIST_ACTIVE_BOTTOM;
    default: return twLIST_NONE;
  }
}

// ---- Font and metrics ----

CListCtrlText3Ex::FontPass::FontPass() : outer_(g_fontPass) { g_fontPass = this; }

CListCtrlText3Ex::FontPass::~FontPass() { g_fontPass = outer_; }

wxSize CListCtrlText3Ex::MeasureText(const wxString& text) {
  FontPass* pass = g_fontPass;
  if (!pass) return GetTextExtent(text);
  const wxFont font = GetFont();
  const double scale = GetContentScaleFactor();
  if (!(pass->font_ == font) || pass->scale_ != scale) {
    pass->font_ = font;
    pass->scale_ = scale;
    pass->extents_.clear();
  }
  auto found = pass->extents_.find(text);
  if (found == pass->extents_.end()) found = pass->extents_.emplace(text, GetTextExtent(text)).first;
  return found->second;
}

void CListCtrlText3Ex::SetFontNew(const wxFont& font, int) {
  if (!Usable()) return;
  if (!twListIsMap(m_role)) {
    SetFont(font);
    m_nLineHeight = MeasureText(wxT("A")).y;
    SetMinSize(wxSize(-1, std::abs(m_nLineHeight) + 4));
  } else {
    m_nLineHeight = m_pSession->GetMapItemHeight();
  }
  m_nLineHeight = std::abs(m_nLineHeight);
  SetFont(font);
  UpdateCountPerPage(true);
  m_dAvgCharWidth = GetStringWidthW(kTwListAvgSample, 84) / 84.0;
}

int CListCtrlText3Ex::GetStringWidthW(const wchar_t* text, int length) {
  if (!text || length < 0) return 0;
  const int w = MeasureText(wxString(text, static_cast<size_t>(length))).x;
  return w > 0 ? w : length * static_cast<int>(std::ceil(m_dAvgCharWidth));
}

int CListCtrlText3Ex::GetCharWidthW(const wchar_t* text) {
  const int w = text ? GetTextExtent(wxString(text)).x : 0;
  return w > 0 ? w : static_cast<int>(std::ceil(m_dAvgCharWidth));
}

namespace {
long g_stringWidthsMeasured = 0;  // the lists live on the main thread
// Texts whose widths a list keeps: the number and mark columns' texts of a few line counts.
constexpr size_t kKeptStringWidths = 32;
}  // namespace

int CListCtrlText3Ex::GetStringWidth(const wxString& text) {
  const wxFont font = GetFont();
  const double scale = GetContentScaleFactor();
  if (!(m_widthsFont == font) || m_dWidthsScale != scale) {
    m_widthsFont = font;
    m_dWidthsScale = scale;
    m_stringWidths.clear();
  }
  if (auto found = m_stringWidths.find(text); found != m_stringWidths.end()) return found->second;
  wxClientDC dc(this);
  dc.SetFont(font);
  const int width = dc.GetTextExtent(text).x;
  ++g_stringWidthsMeasured;
  if (m_stringWidths.size() >= kKeptStringWidths) m_stringWidths.clear();
  m_stringWidths.emplace(text, width);
  return width;
}

long CListCtrlText3Ex::StringWidthsMeasured() { return g_stringWidthsMeasured; }

// ---- Columns ----

int CListCtrlText3Ex::GetColumnWidth(int column) const {
  return column >= 0 && column <= 2 ? m_columnWidths[column] : 0;
}

bool CListCtrlText3Ex::SetColumnWidth(int column, int width) {
  if (column < 0 || column > 2) return false;
  m_columnWidths[column] = std::max(width, 0);
  return true;
}

bool CListCtrlText3Ex::GetColumn(int column, int* width) const {
  if (column < 0 || column > 2 || !width) return false;
  *width = m_columnWidths[column];
  return true;
}

// ---- Items and geometry ----

int CListCtrlText3Ex::UpdateCountPerPage(bool flag) {
  m_nCountPerPage = 0;
  if (m_nLineHeight > 0) {
    m_nCountPerPage = GetClientSize().y / m_nLineHeight;
    if (twListIsActiveLine(m_role)) m_nCountPerPage = 1;
  }
  if (m_nItemCount > 0 && flag) SetItemCountEx(0, m_nItemCount);
  return m_nCountPerPage;
}

void CListCtrlText3Ex::SetBar() {
  const int thumb = m_nLineHeight > 0 ? GetClientSize().y / m_nLineHeight : 0;
  // The toolkit lays the whole window out again after every setting of the bar, also one that
  // leaves it as it is; every resize of a list sets its bar, so a bar that holds these values
  // already is left alone.
  if (GetScrollPos(wxVERTICAL) == m_vScrollInfo.nPos && GetScrollThumb(wxVERTICAL) == thumb &&
      GetScrollRange(wxVERTICAL) == m_vScrollInfo.nMax)
    return;
  SetScrollbar(wxVERTICAL, m_vScrollInfo.nPos, thumb, m_vScrollInfo.nMax, true);
}

bool CListCtrlText3Ex::SetItemCountEx(int, int count) {
  if (twListIsMap(m_role)) UpdateCountPerPage(false);
  GetScrollInfo(wxVERTICAL, m_vScrollInfo);
  m_vScrollInfo.nMax = 0;
  m_vScrollInfo.nPage = 0;
  if (!twListIsActiveLine(m_role)) {
    m_vScrollInfo.nMax = std::max(count, 0);
    if (count > 0 && m_nCountPerPage > 0) m_vScrollInfo.nPage = m_nCountPerPage + 1;
  }
  m_nItemCount = std::max(count, 0);
  const int lastTop = std::max(m_vScrollInfo.nMax - m_nCountPerPage, 0);
  m_vScrollInfo.nPos = std::min(m_vScrollInfo.nPos, lastTop);
  m_vScrollInfo.nTrackPos = std::min(m_vScrollInfo.nTrackPos, lastTop);
  SetBar();
  Refresh();
  return true;
}

bool CListCtrlText3Ex::GetScrollInfo(int, tagSCROLLINFO& info) {
  if (m_nItemCount > 0) {
    m_vScrollInfo.nPos = GetScrollPos(wxVERTICAL);
    m_vScrollInfo.nMax = twListIsActiveLine(m_role) ? 0 : m_nItemCount;
  } else {
    m_vScrollInfo.nPos = m_vScrollInfo.nMax = 0;
  }
  m_vScrollInfo.nPage = GetScrollThumb(wxVERTICAL);
  info = m_vScrollInfo;
  return true;
}

void CListCtrlText3Ex::twGetClientRect(tagRECT& rect) const {
  const wxPoint o = GetClientAreaOrigin();
  rect = ToRECT(wxRect(o, GetClientSize()));
}

bool CListCtrlText3Ex::IsItemVisible(int& item) const {
  const int top = m_vScrollInfo.nPos;
  if (item < top || item > top + m_nCountPerPage) return false;
  item -= top;
  return true;
}

bool CListCtrlText3Ex::GetItemRect(int item, tagRECT* rect) const {
  if (!rect || item < 0 || m_nLineHeight < 0) return false;
  twGetClientRect(*rect);
  int index = item;
  IsItemVisible(index);
  rect->top = static_cast<int64_t>(m_nLineHeight) * index;
  rect->bottom = rect->top + m_nLineHeight;
  return true;
}

unsigned CListCtrlText3Ex::GetItemState(int item) const { return m_selectedItems.StateOf(item); }

bool CListCtrlText3Ex::SetItemState(int item, unsigned state, unsigned, bool redraw) {
  if (item < 0) return false;
  item = std::min(item, std::max(m_nItemCount, 0));
  m_selectedItems.SetLimit(m_nItemCount);
  if (m_selectedItems.Contains(item)) {
    if (state == 0) m_selectedItems.RemoveFirstOf(item);
  } else {
    if (state == 0) return false;
    m_selectedItems.Add(item, state, m_selectedItems.empty() ? 1 : 0);
  }
  if (redraw) Refresh(false);
  return true;
}

void CListCtrlText3Ex::DeselectAll() {
  m_selectedItems.RemoveAll();
  Refresh();
}

void CListCtrlText3Ex::SelectSingleLine(int line) {
  m_selectedItems.RemoveAll();
  SetItemState(line, twLVIS_SELECTED | twLVIS_FOCUSED, twLVIS_SELECTED | twLVIS_FOCUSED, true);
}

int CListCtrlText3Ex::GetFirstSelected() const { return m_selectedItems.FirstWith(twLVIS_SELECTED); }
int CListCtrlText3Ex::GetLastSelected() const { return m_selectedItems.LastWith(twLVIS_SELECTED); }
int CListCtrlText3Ex::GetLastSelectedItem() const { return m_selectedItems.LastWith(twLVIS_FOCUSED); }

// ---- Painting ----

void CListCtrlText3Ex::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  PaintItems(dc);
}

void CListCtrlText3Ex::PaintItems(wxDC& dc) {
  m_nLastPaintItems = 0;
  // The buffer starts undefined: the compare colours' match background is painted before
  // anything decides there are no lines to draw.
  dc.SetBackground(wxBrush(korThemes::wxCol(korThemes::GetCompare(twCurrentCompareTheme()).textMatchPair.background)));
  dc.Clear();
  if (!m_pSession) return;
  const int mode = m_pSession->GetCompareMode();
  const bool suppressed = !m_pSession->HasSessionData() || m_pSession->IsBusy() ||
                          (mode != 3 && mode != 4);
  const CMainTextWrapper* model = m_pSession->GetResultModel();
  const bool built = model && model->GetInited();
  const bool loaded = m_pSession->GetSidePresent(1) || m_pSession->GetSidePresent(2);
  const wxSize size = GetClientSize();
  tagSCROLLINFO info;
  GetScrollInfo(wxVERTICAL, info);
  const bool activeLine = twListIsActiveLine(m_role);
  int maximum = activeLine ? 1 : info.nMax;
  if (m_nLineHeight <= 0) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetFont(GetFont());
  m_charSize = dc.GetTextExtent(wxT("A"));
  if (!suppressed && built && loaded && maximum > 0) {
    const int top = activeLine ? 0 : info.nPos;
    int y = 0;
    for (int item = top; item <= top + m_nCountPerPage && item < maximum && y <= size.y - 1;
         ++item) {
      twxtagDRAWITEMSTRUCT request;
      request.CtlID = GetId();
      request.itemID = item;
      request.hwndItem = GetHandle();
      request.hDC = &dc;
      request.rcItem.left = 0;
      request.rcItem.top = y;
      request.rcItem.right = size.x - 1;
      request.rcItem.bottom = y + m_nLineHeight;
      DrawItemNew(&request);
      ++m_nLastPaintItems;
      y += m_nLineHeight;
      if (activeLine) break;
    }
  }
  if (m_role == twROLE_MAP_LEFT && m_pSession->GetShowMode() == twSHOW_ALL &&
      m_pSession->LeftMapInUse()) {
    const tagRECT r = m_pSession->GetPageBounds(1);
    const int x = static_cast<int>(std::max<int64_t>(r.left, 1));
    const int y = static_cast<int>(std::max<int64_t>(r.top, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxRED, 1));
    dc.DrawRectangle(x, y, static_cast<int>(r.right) - x, static_cast<int>(r.bottom) - y);
    dc.SetPen(*wxTRANSPARENT_PEN);
  }
}

int CListCtrlText3Ex::DrawItemNew(twxtagDRAWITEMSTRUCT* request) {
  if (!Usable() || m_pSession->IsBusy()) return 0;
  const int mode = m_pSession->GetCompareMode();
  const CMainTextWrapper* model = m_pSession->GetResultModel();
  if ((mode != 3 && mode != 4) || !model || !model->GetInited()) return 0;
  if (!m_pSession->GetSidePresent(1) && !m_pSession->GetSidePresent(2)) return 0;
  CTWUniDraw draw(m_pSession);
  switch (Kind()) {
    case twLIST_PANE1:
    case twLIST_PANE2:
    case twLIST_PANE3: draw.drawitem_Frame(0, request, this); break;
    case twLIST_ACTIVE_TOP:
    case twLIST_ACTIVE_BOTTOM: draw.drawitem_Bottom(0, request, this); break;
    case twLIST_MAP_LEFT:
    case twLIST_MAP_RIGHT: draw.drawitem_Maps(0, request, this); break;
    default: break;
  }
  return 1;
}

void CListCtrlText3Ex::InvalidateItem(int item) {
  if (item < 0 || !m_pSession) return;
  int index = item;
  if (!IsItemVisible(index)) return;
  wxClientDC dc(this);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetFont(GetFont());
  m_charSize = dc.GetTextExtent(wxT("A"));
  const wxPoint o = GetClientAreaOrigin();
  twxtagDRAWITEMSTRUCT request;
  request.CtlID = GetId();
  request.itemID = item;
  request.hwndItem = GetHandle();
  request.hDC = &dc;
  request.rcItem.left = o.x;
  request.rcItem.top = static_cast<int64_t>(m_nLineHeight) * index;
  request.rcItem.right = o.x + GetClientSize().x - 1;
  request.rcItem.bottom = static_cast<int64_t>(m_nLineHeight) * (index + 1);
  DrawItemNew(&request);
}

void CListCtrlText3Ex::RedrawItems(int first, int last) {
  if (last < first || first < 0 || m_nLineHeight <= 0) return;
  for (int i = first; i <= last; ++i) InvalidateItem(i);
}

// ---- Scrolling ----

void CListCtrlText3Ex::OnVScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxVERTICAL) {
    event.Skip();
    return;
  }
  const wxEventType t = event.GetEventType();
  int code = twSB_OTHER;
  if (t == wxEVT_SCROLLWIN_TOP) code = twSB_TOP;
  else if (t == wxEVT_SCROLLWIN_BOTTOM) code = twSB_BOTTOM;
  else if (t == wxEVT_SCROLLWIN_LINEUP) code = twSB_LINEUP;
  else if (t == wxEVT_SCROLLWIN_LINEDOWN) code = twSB_LINEDOWN;
  else if (t == wxEVT_SCROLLWIN_PAGEUP) code = twSB_PAGEUP;
  else if (t == wxEVT_SCROLLWIN_PAGEDOWN) code = twSB_PAGEDOWN;
  else if (t == wxEVT_SCROLLWIN_THUMBTRACK) code = twSB_THUMBTRACK;
  else if (t == wxEVT_SCROLLWIN_THUMBRELEASE) code = twSB_THUMBPOSITION;
  OnVScrollAux(code, 1, event.GetPosition(), 0);
}

void CListCtrlText3Ex::OnVScrollAux(int code, int lines, int position, int kind) {
  if (!Usable()) return;
  twVScrollInput in;
  in.code = code;
  in.lines = lines;
  in.kind = kind;
  in.position = position;
  GetScrollInfo(wxVERTICAL, in.info);
  in.countPerPage = m_nCountPerPage;
  const int remembered = code == twSB_THUMBTRACK ? m_nLastTop : m_vScrollInfo.nTrackPos;
  const wxPoint mouse = wxGetMousePosition();
  in.mouseHigher = mouse.y < m_lastThumbMouse.y;
  if (code == twSB_THUMBTRACK || code == twSB_THUMBPOSITION) m_lastThumbMouse = mouse;
  const int target = twVScrollTarget(in);
  if (target < 0) return;
  SetScrollPos(wxVERTICAL, target, true);
  GetScrollInfo(wxVERTICAL, in.info);
  m_nLastTop = in.info.nPos;
  Refresh();
  if (in.info.nPos == remembered) return;
  if (m_role <= twROLE_PANE3) {
    const int frame = m_role + 1;
    if (frame != 3 || m_pSession->GetCompareMode() == 4) m_pSession->SwitchFrames(frame);
  }
  RedrawOnVScroll(in.info.nPos - remembered, in.info.nPos, kind);
}

void CListCtrlText3Ex::RedrawOnVScroll(int delta, int top, int) {
  if (!Usable() || delta == 0) return;
  if (!m_pSession->HasController() || twListIsActiveLine(m_role)) return;
  const bool threeWay = m_pSession->GetCompareMode() == 4;
  CListCtrlText3Ex* partners[2] = {nullptr, nullptr};
  const twListKind kind = Kind();
  if (kind == twLIST_PANE1 && m_pSession->GetSidePresent(1)) {
    partners[0] = m_pSession->GetList(twROLE_PANE2);
    if (threeWay) partners[1] = m_pSession->GetList(twROLE_PANE3);
  } else if (kind == twLIST_PANE2 && m_pSession->GetSidePresent(2)) {
    partners[0] = m_pSession->GetList(twROLE_PANE1);
    if (threeWay) partners[1] = m_pSession->GetList(twROLE_PANE3);
  } else if (kind == twLIST_PANE3) {
    partners[0] = m_pSession->GetList(twROLE_PANE1);
    partners[1] = m_pSession->GetList(twROLE_PANE2);
  } else if (kind == twLIST_MAP_LEFT && m_pSession->LeftMapInUse()) {
    m_pSession->UpdatePageBounds(1, true);
  }
  CListCtrlText3Ex* map = m_pSession->GetList(twROLE_MAP_LEFT);
  const bool isPane = kind == twLIST_PANE1 || kind == twLIST_PANE2 || kind == twLIST_PANE3;
  if (m_pSession->GetDisplay().verticalSynch && !g_vscrollSyncRunning) {
    g_vscrollSyncRunning = true;
    m_bSyncScrolled = 1;
    m_vScrollInfo.nTrackPos = top;
    for (CListCtrlText3Ex* partner : partners) {
      if (!partner) continue;
      partner->Scroll(top);
      if (map && m_pSession->LeftMapInUse()) {
        m_pSession->UpdatePageBounds(1, false);
        if (m_nCountPerPage > 0) map->EnsureVisible(top + m_nCountPerPage - 1, true);
        else map->EnsureVisible(top, false);
        map->Refresh();
        m_pSession->UpdatePageBounds(1, false);
      }
    }
    if (m_pSession->GetDisplay().relationLines) m_pSession->UpdateRelPanes(0);
    g_vscrollSyncRunning = false;
  } else {
    g_vscrollSyncRunning = false;
    if (isPane && map && m_pSession->LeftMapInUse()) {
      map->Refresh();
      m_pSession->UpdatePageBounds(1, true);
    }
  }
}

bool CListCtrlText3Ex::Scroll(int top) {
  m_vScrollInfo.nPos = m_vScrollInfo.nTrackPos = top;
  SetScrollPos(wxVERTICAL, top, true);
  m_nLastTop = top;
  Refresh();
  return true;
}

bool CListCtrlText3Ex::EnsureVisible(int item, bool centre) {
  if (item < 0 || m_nLineHeight <= 0) return false;
  const int top = twEnsureVisibleTop(item, centre, m_vScrollInfo.nTrackPos, m_nCountPerPage,
                                     m_vScrollInfo.nMin, m_vScrollInfo.nMax);
  if (top < 0) return true;
  SetScrollPos(wxVERTICAL, top, true);
  m_vScrollInfo.nPos = m_vScrollInfo.nTrackPos = GetScrollPos(wxVERTICAL);
  Refresh();
  return true;
}

void CListCtrlText3Ex::OnMouseWheel(wxMouseEvent& event) {
  if (!Usable() || !m_pSession->HasController()) {
    event.Skip();
    return;
  }
  int side = 0;
  switch (Kind()) {
    case twLIST_PANE1:
    case twLIST_MAP_LEFT: side = 1; break;
    case twLIST_PANE2: side = 2; break;
    case twLIST_PANE3:
    case twLIST_MAP_RIGHT: side = 3; break;
    default: break;
  }
  if (!side || !m_pSession->GetSidePresent(side)) {
    event.Skip();
    return;
  }
  const int rotation = event.GetWheelRotation();
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
    const int bar = m_role == twROLE_PANE1 ? 1 : m_role == twROLE_PANE2 ? 2 : 0;
    if (rotation) m_pSession->OnHScroll(rotation > 0 ? twSB_LEFT10 : twSB_RIGHT10,
                                        event.GetLinesPerAction(), bar);
    return;
  }
  if (rotation) OnVScrollAux(rotation > 0 ? twSB_LINEUP : twSB_LINEDOWN, 3, 0, 1);
}

void CListCtrlText3Ex::OnResize(wxSizeEvent& event) {
  const int width = GetClientSize().x;
  const bool widthChanged = width != m_nLastWidth;
  m_nLastWidth = width;
  if (m_pSession && m_pSession->HasController() && m_pSession->GetResultModel()) {
    UpdateCountPerPage(true);
    // The text column is what the line number and mark columns leave of the width: a result
    // shown before its window had its size (a start whose compare ends before the window
    // manager has sized the window) drew its lines cut to a few characters until then.
    if (widthChanged && (m_role == twROLE_PANE1 || m_role == twROLE_PANE2 || twListIsActiveLine(m_role)))
      m_pSession->OnListResized(m_role);
  }
  event.Skip();
}

bool CListCtrlText3Ex::Show(bool show) {
  if ((twListIsActiveLine(m_role) || twListIsMap(m_role)) && GetParent() &&
      !GetParent()->IsTopLevel())
    GetParent()->Show(show);
  return korThemes::korControl::Show(show);
}
