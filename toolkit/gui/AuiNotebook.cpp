// Our docking notebook: pages, selection, strip heights and layout, page substitution.
// Tab events, dragging and splitting are in AuiNotebookTabs.cpp.
#include "AuiNotebook.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace kor {

wxBEGIN_EVENT_TABLE(AuiNotebook, wxBookCtrlBase)
  EVT_SIZE(AuiNotebook::OnSize)
  EVT_CHILD_FOCUS(AuiNotebook::OnChildFocusNotebook)
  EVT_SYS_COLOUR_CHANGED(AuiNotebook::OnSysColourChanged)
wxEND_EVENT_TABLE()

void AuiNotebook::Init() {
  m_curPage = -1;
  m_tabIdCounter = kAuiBaseTabCtrlId;
  m_dummyWnd = nullptr;
  m_requestedBmpSize = wxDefaultSize;
  m_requestedTabCtrlHeight = -1;
  m_tabCtrlHeight = 20;
  m_lastDragX = 0;
  m_flags = 0;
}

bool AuiNotebook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style) {
  if (!wxControl::Create(parent, id, pos, size, style | wxCLIP_CHILDREN | wxTAB_TRAVERSAL))
    return false;
  InitNotebook(style);
  return true;
}

void AuiNotebook::InitNotebook(long style) {
  SetName("AuiNotebook");
  m_curPage = -1;
  m_tabIdCounter = kAuiBaseTabCtrlId;
  m_dummyWnd = nullptr;
  m_flags = static_cast<unsigned int>(style);
  m_tabCtrlHeight = 20;
  m_tabCtrlHeightStale = false;
  m_requestedBmpSize = wxDefaultSize;
  m_requestedTabCtrlHeight = -1;

  m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  m_selectedFont = m_normalFont.Bold();
  m_tabs.SetFlags(m_flags);
  SetArtProvider(new AuiDefaultTabArt);

  m_dummyWnd = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(0, 0));
  m_dummyWnd->SetSize(200, 200);
  m_dummyWnd->Show(false);

  m_mgr.SetManagedWindow(this);
  m_mgr.SetFlags(wxAUI_MGR_DEFAULT);
  m_mgr.SetDockSizeConstraint(1.0, 1.0);  // a split strip may take the whole notebook
  m_mgr.AddPane(m_dummyWnd, wxAuiPaneInfo().Name("dummy").Bottom().CaptionVisible(false).Show(false));
  m_mgr.Update();

  // Bound here (after the navigation mix-in's own binding) so that it is asked first.
  Bind(wxEVT_NAVIGATION_KEY, &AuiNotebook::OnNavigationKeyNotebook, this);
  Bind(wxEVT_AUI_RENDER, &AuiNotebook::OnRender, this);
}

AuiNotebook::~AuiNotebook() {
  SendDestroyEvent();
  const std::vector<AuiTabFrame*> frames = GetTabFrames();
  m_mgr.UnInit();
  // The frames belong to no window; the strips and pages are our children.
  for (AuiTabFrame* f : frames) delete f;
}

std::vector<AuiTabFrame*> AuiNotebook::GetTabFrames() const {
  std::vector<AuiTabFrame*> out;
  const wxAuiPaneInfoArray& panes = const_cast<wxAuiManager&>(m_mgr).GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i) {
    if (panes.Item(i).name == L"dummy") continue;
    if (auto* f = dynamic_cast<AuiTabFrame*>(panes.Item(i).window)) out.push_back(f);
  }
  return out;
}

std::vector<AuiTabCtrl*> AuiNotebook::GetTabCtrls() const {
  std::vector<AuiTabCtrl*> out;
  for (AuiTabFrame* f : GetTabFrames())
    if (f->m_tabs) out.push_back(f->m_tabs);
  return out;
}

AuiTabFrame* AuiNotebook::GetTabFrameFromTabCtrl(wxWindow* tabCtrl) {
  for (AuiTabFrame* f : GetTabFrames())
    if (f->m_tabs == tabCtrl) return f;
  return nullptr;
}

namespace {

// The event types a strip sends that the notebook handles itself.
bool IsStripEventType(wxEventType t) {
  return t == wxEVT_AUINOTEBOOK_PAGE_CHANGING || t == wxEVT_AUINOTEBOOK_BEGIN_DRAG ||
         t == wxEVT_AUINOTEBOOK_DRAG_MOTION || t == wxEVT_AUINOTEBOOK_END_DRAG ||
         t == korEVT_AUINOTEBOOK_CANCEL_DRAG || t == wxEVT_AUINOTEBOOK_BUTTON ||
         t == wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN || t == wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP ||
         t == wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN || t == wxEVT_AUINOTEBOOK_TAB_RIGHT_UP ||
         t == wxEVT_AUINOTEBOOK_BG_DCLICK || t == korEVT_AUINOTEBOOK_TAB_DCLICK;
}

}  // namespace

bool AuiNotebook::TryBefore(wxEvent& event) {
  // Events of our own strips are handled here, before any handler the owner bound on the
  // notebook: the owner sees only the notebook's events, which carry notebook indices. Every
  // event of the pages passes here on its way up (an update-UI event of each page at each
  // idle time): its type is looked at before its object.
  if (!IsStripEventType(event.GetEventType())) return wxNavigationEnabled<wxBookCtrlBase>::TryBefore(event);
  auto* ctrl = dynamic_cast<AuiTabCtrl*>(event.GetEventObject());
  if (ctrl && ctrl->GetParent() == this) {
    if (auto* e = dynamic_cast<wxAuiNotebookEvent*>(&event)) {
      const wxEventType t = event.GetEventType();
      if (t == wxEVT_AUINOTEBOOK_PAGE_CHANGING) OnTabClicked(*e);
      else if (t == wxEVT_AUINOTEBOOK_BEGIN_DRAG) OnTabBeginDrag(*e);
      else if (t == wxEVT_AUINOTEBOOK_DRAG_MOTION) OnTabDragMotion(*e);
      else if (t == wxEVT_AUINOTEBOOK_END_DRAG) OnTabEndDrag(*e);
      else if (t == korEVT_AUINOTEBOOK_CANCEL_DRAG) OnTabCancelDrag(*e);
      else if (t == wxEVT_AUINOTEBOOK_BUTTON) OnTabButton(*e);
      else if (t == wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN) OnTabMiddleDown(*e);
      else if (t == wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP) OnTabMiddleUp(*e);
      else if (t == wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN) OnTabRightDown(*e);
      else if (t == wxEVT_AUINOTEBOOK_TAB_RIGHT_UP) OnTabRightUp(*e);
      else if (t == wxEVT_AUINOTEBOOK_BG_DCLICK) OnTabBgDClick(*e);
      else if (t == korEVT_AUINOTEBOOK_TAB_DCLICK) OnTabDClick(*e);
      else return wxNavigationEnabled<wxBookCtrlBase>::TryBefore(event);
      return true;
    }
  }
  return wxNavigationEnabled<wxBookCtrlBase>::TryBefore(event);
}

bool AuiNotebook::SendNotebookEvent(wxEventType type, int page, int oldPage, bool* allowed) {
  wxAuiNotebookEvent e(type, GetId());
  e.SetSelection(page);
  e.SetOldSelection(oldPage);
  e.SetEventObject(this);
  const bool handled = GetEventHandler()->ProcessEvent(e);
  if (allowed) *allowed = e.IsAllowed();
  return handled;
}

void AuiNotebook::SetWindowStyleFlag(long style) {
  wxControl::SetWindowStyleFlag(style);
  m_flags = static_cast<unsigned int>(style);
  // A multi-row strip never scrolls: no scroll or window-list buttons.
  if (m_flags & korAUI_NB_MULTIPLE_LINES) m_flags &= ~(wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON);
  m_tabs.SetFlags(m_flags);
  if (m_mgr.GetManagedWindow() == this) {
    UpdateTabCtrlHeight(true);
    for (AuiTabFrame* f : GetTabFrames()) {
      // A strip that stays in one row keeps its scroll place: the same style again (at every
      // resize of the document notebook) leaves its active tab in view.
      f->m_tabs->SetFlags(m_flags);
      f->DoSizing();
      f->m_tabs->Refresh();
      f->m_tabs->Update();
    }
    UpdateTabCtrlHeight(true);
  }
}

void AuiNotebook::SetArtProvider(AuiTabArt* art) {
  m_tabs.SetArtProvider(art);
  if (art) art->SetFlags(m_flags);
  for (AuiTabCtrl* ctrl : GetTabCtrls()) {
    AuiTabArt* copy = art ? art->Clone() : nullptr;
    if (copy) copy->SetFlags(ctrl->GetFlags());
    ctrl->SetArtProvider(copy);
  }
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

void AuiNotebook::RefreshStrips() {
  for (AuiTabCtrl* ctrl : GetTabCtrls()) ctrl->Refresh();
}

void AuiNotebook::RefreshTabCtrlArt(AuiTabCtrl* ctrl) {
  AuiTabArt* master = m_tabs.GetArtProvider();
  if (!master) return;
  AuiTabArt* copy = master->Clone();
  copy->SetFlags(ctrl->GetFlags());
  ctrl->ReplaceArtCopy(copy);
}

void AuiNotebook::SetUniformBitmapSize(const wxSize& size) {
  m_requestedBmpSize = size;
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

void AuiNotebook::SetTabCtrlHeight(int height) {
  m_requestedTabCtrlHeight = height;
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

int AuiNotebook::CalculateTabCtrlHeight() {
  if (m_requestedTabCtrlHeight != -1) return m_requestedTabCtrlHeight;
  AuiTabArt* art = m_tabs.GetArtProvider();
  return art ? art->GetBestTabCtrlSize(this, m_tabs.GetPages(), m_requestedBmpSize) : 20;
}

bool AuiNotebook::UpdateTabCtrlHeight(bool force) {
  // A frozen notebook measures nothing: every page added or renamed meanwhile would measure
  // every tab again. The thaw lays the strips out once.
  if (IsFrozen() && !force) return true;
  if (m_flags & korAUI_NB_MULTIPLE_LINES) {
    for (AuiTabFrame* f : GetTabFrames()) {
      AuiTabCtrl* ctrl = f->m_tabs;
      // Rows are counted for the width the strip is about to get.
      if (ctrl->GetSize().x != f->m_rect.width && f->m_rect.width > 0)
        ctrl->SetSize(f->m_rect.width, std::max(ctrl->GetSize().y, 1));
      f->SetTabCtrlHeight(ctrl->CalculateTabCtrlHeight(m_requestedBmpSize));
      RefreshTabCtrlArt(ctrl);
      f->DoSizing();
    }
    return true;
  }
  // With no strip yet the height is only kept for the first one: it is measured when that
  // strip is made (or the height is read), once, however many changes came before.
  const std::vector<AuiTabFrame*> frames = GetTabFrames();
  if (frames.empty() && !IsFrozen()) {
    m_tabCtrlHeightStale = true;
    return true;
  }
  const int h = CalculateTabCtrlHeight();
  m_tabCtrlHeight = h;
  m_tabCtrlHeightStale = false;
  for (AuiTabFrame* f : frames) {
    f->SetTabCtrlHeight(h);
    RefreshTabCtrlArt(f->m_tabs);
    f->m_tabs->SetRowHeight(h);
    f->DoSizing();
  }
  return true;
}

int AuiNotebook::StoredTabCtrlHeight() const {
  if (m_tabCtrlHeightStale) {
    m_tabCtrlHeight = const_cast<AuiNotebook*>(this)->CalculateTabCtrlHeight();
    m_tabCtrlHeightStale = false;
  }
  return m_tabCtrlHeight;
}

int AuiNotebook::GetTabCtrlHeight() const { return StoredTabCtrlHeight(); }

void AuiNotebook::ScheduleHeightUpdate() {
  if (m_heightUpdatePending) return;
  m_heightUpdatePending = true;
  CallAfter([this] {
    m_heightUpdatePending = false;
    if (m_flags & korAUI_NB_MULTIPLE_LINES) UpdateTabCtrlHeight(false);
  });
}

AuiTabCtrl* AuiNotebook::CreateTabFrame(AuiTabFrame** frameOut) {
  auto* frame = new AuiTabFrame;
  auto* ctrl = new AuiTabCtrl(this, m_tabIdCounter++, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxWANTS_CHARS);
  frame->m_tabs = ctrl;
  frame->SetTabCtrlHeight(StoredTabCtrlHeight());
  ctrl->SetFlags(m_flags);
  AuiTabArt* copy = m_tabs.GetArtProvider() ? m_tabs.GetArtProvider()->Clone() : nullptr;
  if (copy) copy->SetFlags(m_flags);
  ctrl->SetArtProvider(copy);
  ctrl->SetWidthChangeHandler([this] { ScheduleHeightUpdate(); });
  if (frameOut) *frameOut = frame;
  return ctrl;
}

AuiTabCtrl* AuiNotebook::GetActiveTabCtrl() {
  if (m_curPage >= 0 && m_curPage < static_cast<int>(m_tabs.GetPageCount())) {
    AuiTabCtrl* ctrl = nullptr;
    int idx = 0;
    if (FindTab(m_tabs.GetWindowFromIdx(m_curPage), &ctrl, &idx)) return ctrl;
  }
  const std::vector<AuiTabCtrl*> ctrls = GetTabCtrls();
  if (!ctrls.empty()) return ctrls.front();
  // No strip yet: the first one fills the notebook.
  AuiTabFrame* frame = nullptr;
  AuiTabCtrl* ctrl = CreateTabFrame(&frame);
  m_mgr.AddPane(frame, wxAuiPaneInfo().CenterPane().PaneBorder(false));
  m_mgr.Update();
  return ctrl;
}

bool AuiNotebook::FindTab(wxWindow* page, AuiTabCtrl** ctrl, int* idx) {
  if (!page) return false;
  for (AuiTabCtrl* c : GetTabCtrls()) {
    const int i = c->GetIdxFromWindow(page);
    if (i != -1) {
      if (ctrl) *ctrl = c;
      if (idx) *idx = i;
      return true;
    }
  }
  return false;
}

AuiTabCtrl* AuiNotebook::GetTabCtrlFromPoint(const wxPoint& pt) {
  for (AuiTabFrame* f : GetTabFrames())
    if (f->m_tabRect.Contains(pt)) return f->m_tabs;
  return nullptr;
}

bool AuiNotebook::AddPage(wxWindow* page, const wxString& caption, bool select,
                          const wxBitmapBundle& bitmap) {
  return InsertPage(GetPageCount(), page, caption, select, bitmap);
}

bool AuiNotebook::AddPage(wxWindow* page, const wxString& text, bool select, int imageId) {
  return InsertPage(GetPageCount(), page, text, select, imageId);
}

bool AuiNotebook::InsertPage(size_t index, wxWindow* page, const wxString& text, bool select,
                             int imageId) {
  return InsertPage(index, page, text, select, GetBitmapBundle(imageId));
}

bool AuiNotebook::InsertPage(size_t pageIdx, wxWindow* page, const wxString& caption, bool select,
                             const wxBitmapBundle& bitmap) {
  wxCHECK_MSG(page, false, "a notebook page needs a window");
  if (m_tabs.GetIdxFromWindow(page) != -1) return false;
  if (page->GetParent() != this) page->Reparent(this);
  wxAuiNotebookPage info;
  info.window = page;
  info.caption = caption;
  info.bitmap = bitmap;
  info.active = false;
  info.hover = false;
  const bool first = m_tabs.GetPageCount() == 0;
  if (pageIdx > m_tabs.GetPageCount()) pageIdx = m_tabs.GetPageCount();
  m_tabs.InsertPage(page, info, pageIdx);
  if (m_curPage >= static_cast<int>(pageIdx)) ++m_curPage;

  AuiTabCtrl* active = GetActiveTabCtrl();
  if (pageIdx >= active->GetPageCount())
    active->AddPage(page, info);
  else
    active->InsertPage(page, info, pageIdx);
  // A new page stays hidden until it is selected.
  page->Show(false);
  UpdateTabCtrlHeight(false);  // lays out every strip and its pages
  // Frozen, the strips keep their height until the thaw; the new page takes its place now, so
  // that what it lays out in the meantime has its size.
  if (IsFrozen())
    if (AuiTabFrame* f = GetTabFrameFromTabCtrl(active)) f->PlacePage(page);
  active->Refresh();
  if (select || first) SetSelectionToWindow(page);
  return true;
}

bool AuiNotebook::DeletePage(size_t page) {
  if (page >= m_tabs.GetPageCount()) return false;
  wxWindow* wnd = m_tabs.GetWindowFromIdx(page);
  if (!RemovePage(page)) return false;
  wnd->Destroy();
  return true;
}

bool AuiNotebook::RemovePage(size_t page) {
  if (page >= m_tabs.GetPageCount()) return false;
  wxWindow* wnd = m_tabs.GetWindowFromIdx(page);
  wxWindow* current = m_tabs.GetWindowFromIdx(m_curPage);
  AuiTabCtrl* ctrl = nullptr;
  int ctrlIdx = -1;
  if (!FindTab(wnd, &ctrl, &ctrlIdx)) return false;

  // The page that takes over when the selected one goes: its neighbour in the same strip,
  // else the active page of another strip.
  wxWindow* next = nullptr;
  if (wnd == current) {
    if (ctrl->GetPageCount() > 1) {
      const int n = ctrlIdx + 1 < static_cast<int>(ctrl->GetPageCount()) ? ctrlIdx + 1 : ctrlIdx - 1;
      next = ctrl->GetWindowFromIdx(n);
    } else {
      for (AuiTabCtrl* c : GetTabCtrls()) {
        if (c == ctrl || c->GetPageCount() == 0) continue;
        const int a = c->GetActivePage();
        next = c->GetWindowFromIdx(a >= 0 ? a : 0);
        break;
      }
    }
  }
  const bool wasActiveInStrip = ctrl->GetPage(ctrlIdx).active;
  ctrl->RemovePage(wnd);
  m_tabs.RemovePage(wnd);
  wnd->Show(false);
  if (wasActiveInStrip && ctrl->GetPageCount() > 0 && wnd != current) {
    ctrl->SetActivePage(std::min<size_t>(ctrlIdx, ctrl->GetPageCount() - 1));
    ctrl->DoShowHide();
  }
  ctrl->MakeTabVisible(std::max(0, ctrl->GetActivePage()), ctrl);
  ctrl->Refresh();

  if (wnd == current) {
    m_curPage = -1;
    if (next) {
      SetSelectionToWindow(next);
    } else {
      m_tabs.SetNoneActive();
    }
  } else {
    m_curPage = current ? m_tabs.GetIdxFromWindow(current) : -1;
  }
  if (ctrl->GetPageCount() == 0) RemoveEmptyTabFrames();
  if (m_flags & korAUI_NB_MULTIPLE_LINES) UpdateTabCtrlHeight(false);
  return true;
}

bool AuiNotebook::DeleteAllPages() {
  while (GetPageCount() > 0) DeletePage(0);
  return true;
}

void AuiNotebook::RemoveEmptyTabFrames() {
  std::vector<AuiTabFrame*> frames = GetTabFrames();
  for (AuiTabFrame* f : frames) {
    if (f->m_tabs->GetPageCount() > 0) continue;
    m_mgr.DetachPane(f);
    // The strip may be the source of the event being handled: delete it once that is over.
    f->m_tabs->Hide();
    wxTheApp->ScheduleForDestruction(f->m_tabs);
    f->m_tabs = nullptr;
    delete f;
  }
  // One strip must fill the middle: make the first remaining frame the centre pane.
  wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
  bool hasCentre = false;
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (panes.Item(i).dock_direction == wxAUI_DOCK_CENTRE) hasCentre = true;
  if (!hasCentre) {
    for (size_t i = 0; i < panes.GetCount(); ++i) {
      if (panes.Item(i).name == L"dummy") continue;
      panes.Item(i).Centre();
      break;
    }
  }
  if (!IsBeingDeleted()) m_mgr.Update();
}

int AuiNotebook::FindPage(const wxWindow* page) const { return m_tabs.GetIdxFromWindow(page); }

size_t AuiNotebook::GetPageCount() const { return m_tabs.GetPageCount(); }

wxWindow* AuiNotebook::GetPage(size_t pageIdx) const {
  wxASSERT(pageIdx < m_tabs.GetPageCount());
  return m_tabs.GetWindowFromIdx(pageIdx);
}

bool AuiNotebook::SetPageText(size_t page, const wxString& text) {
  if (page >= m_tabs.GetPageCount()) return false;
  m_tabs.SetPageCaption(page, text);
  wxWindow* wnd = m_tabs.GetWindowFromIdx(page);
  AuiTabCtrl* ctrl = nullptr;
  int idx = 0;
  if (FindTab(wnd, &ctrl, &idx)) {
    // A caption that leaves the rows and their height as they were leaves the strip's height
    // and every page where it is.
    if (ctrl->SetCaptionAndRefresh(idx, text)) UpdateTabCtrlHeight(false);
  }
  return true;
}

wxString AuiNotebook::GetPageText(size_t pageIdx) const {
  if (pageIdx >= m_tabs.GetPageCount()) return wxString();
  return m_tabs.GetPage(pageIdx).caption;
}

bool AuiNotebook::SetPageToolTip(size_t page, const wxString& text) {
  if (page >= m_tabs.GetPageCount()) return false;
  m_tabs.GetPage(page).tooltip = text;
  AuiTabCtrl* ctrl = nullptr;
  int idx = 0;
  if (FindTab(m_tabs.GetWindowFromIdx(page), &ctrl, &idx)) ctrl->GetPage(idx).tooltip = text;
  return true;
}

wxString AuiNotebook::GetPageToolTip(size_t pageIdx) const {
  if (pageIdx >= m_tabs.GetPageCount()) return wxString();
  return m_tabs.GetPage(pageIdx).tooltip;
}

bool AuiNotebook::SetPageBitmap(size_t page, const wxBitmapBundle& bitmap) {
  if (page >= m_tabs.GetPageCount()) return false;
  m_tabs.SetPageBitmap(page, bitmap);
  UpdateTabCtrlHeight(false);
  AuiTabCtrl* ctrl = nullptr;
  int idx = 0;
  if (FindTab(m_tabs.GetWindowFromIdx(page), &ctrl, &idx)) {
    ctrl->SetPageBitmap(idx, bitmap);
    ctrl->Refresh();
    ctrl->Update();
  }
  return true;
}

wxBitmap AuiNotebook::GetPageBitmap(size_t pageIdx) const {
  if (pageIdx >= m_tabs.GetPageCount()) return wxBitmap();
  return m_tabs.GetPage(pageIdx).bitmap.GetBitmap(wxDefaultSize);
}

int AuiNotebook::GetPageImage(size_t) const { return wxNOT_FOUND; }

bool AuiNotebook::SetPageImage(size_t n, int imageId) { return SetPageBitmap(n, GetBitmapBundle(imageId)); }

int AuiNotebook::SetSelection(size_t newPage) { return DoModifySelection(newPage, true); }

int AuiNotebook::ChangeSelection(size_t n) { return DoModifySelection(n, false); }

void AuiNotebook::SetSelectionToWindow(wxWindow* win) {
  const int idx = m_tabs.GetIdxFromWindow(win);
  if (idx == -1) return;
  SetSelection(idx);
}

int AuiNotebook::DoModifySelection(size_t n, bool events) {
  wxWindow* wnd = m_tabs.GetWindowFromIdx(n);
  if (!wnd) return m_curPage;
  if (static_cast<int>(n) == m_curPage) {
    wnd->SetFocus();
    return m_curPage;
  }
  if (events) {
    bool allowed = true;
    SendNotebookEvent(wxEVT_AUINOTEBOOK_PAGE_CHANGING, static_cast<int>(n), m_curPage, &allowed);
    if (!allowed) return m_curPage;
  }
  AuiTabCtrl* ctrl = nullptr;
  int ctrlIdx = 0;
  if (!FindTab(wnd, &ctrl, &ctrlIdx)) return m_curPage;
  wxWindow* focus = wxWindow::FindFocus();
  bool focusInside = !focus;
  for (wxWindow* w = focus; w; w = w->GetParent()) {
    if (w == this) focusInside = true;
    if (w->IsTopLevel()) break;
  }
  const int old = m_curPage;
  m_curPage = static_cast<int>(n);
  m_tabs.SetActivePage(wnd);
  ctrl->SetActivePage(static_cast<size_t>(ctrlIdx));
  // Frozen, the pages are shown and hidden at the thaw: a page selected and left again
  // meanwhile (every file of a reopened session) is never shown, so never realized.
  if (IsFrozen()) m_showHideAtThaw = true;
  else ctrl->DoShowHide();
  ctrl->MakeTabVisible(ctrlIdx, ctrl);
  for (AuiTabCtrl* c : GetTabCtrls()) c->Refresh();
  if (focusInside) wnd->SetFocus();
  if (events) SendNotebookEvent(wxEVT_AUINOTEBOOK_PAGE_CHANGED, m_curPage, old);
  return old;
}

void AuiNotebook::DoSizing() {
  for (AuiTabFrame* f : GetTabFrames()) f->DoSizing();
}

void AuiNotebook::DoFreeze() {
  // Frozen, changes leave the height as it was: a measure still owed is the one of now.
  StoredTabCtrlHeight();
  wxNavigationEnabled<wxBookCtrlBase>::DoFreeze();
}

void AuiNotebook::DoThaw() {
  wxNavigationEnabled<wxBookCtrlBase>::DoThaw();
  UpdateTabCtrlHeight(true);
  DoSizing();
  if (m_showHideAtThaw) {
    m_showHideAtThaw = false;
    DoShowHide();
    // A tab selected while frozen was scrolled into view against the strip as it stood before
    // the pages came; now that the strips have their width, each shows its active tab.
    for (AuiTabCtrl* c : GetTabCtrls())
      if (c->GetPageCount() > 0) c->MakeTabVisible(std::max(0, c->GetActivePage()), c);
  }
}

wxSize AuiNotebook::CalculateNewSplitSize() {
  // With one strip a split takes half the notebook; with more, a fixed size.
  if (GetTabFrames().size() < 2) return GetClientSize() / 2;
  return wxSize(180, 180);
}

void AuiNotebook::UpdateHintWindowSize() {
  const wxSize size = CalculateNewSplitSize();
  wxAuiPaneInfo& info = m_mgr.GetPane("dummy");
  if (info.IsOk()) {
    info.MinSize(size);
    info.BestSize(size);
    m_dummyWnd->SetSize(size);
  }
}

void AuiNotebook::OnSize(wxSizeEvent& evt) {
  UpdateHintWindowSize();
  evt.Skip();
}

void AuiNotebook::OnRender(wxAuiManagerEvent& evt) {
  // Nothing of the manager's drawing while frozen: the strips repaint after the thaw.
  if (IsFrozen()) return;
  evt.Skip();
}

void AuiNotebook::OnChildFocusNotebook(wxChildFocusEvent& evt) {
  // A window inside a page taking the focus does not select that page.
  evt.Skip();
}

void AuiNotebook::OnSysColourChanged(wxSysColourChangedEvent& evt) {
  m_defaultAttrs.Drop();
  if (m_tabs.GetArtProvider()) m_tabs.GetArtProvider()->UpdateColoursFromSystem();
  for (AuiTabCtrl* c : GetTabCtrls()) c->Refresh();
  evt.Skip();
}

void AuiNotebook::SetNormalFont(const wxFont& font) {
  m_normalFont = font;
  m_tabs.SetNormalFont(font);
  for (AuiTabCtrl* c : GetTabCtrls()) c->SetNormalFont(font);
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

void AuiNotebook::SetSelectedFont(const wxFont& font) {
  m_selectedFont = font;
  m_tabs.SetSelectedFont(font);
  for (AuiTabCtrl* c : GetTabCtrls()) c->SetSelectedFont(font);
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

void AuiNotebook::SetMeasuringFont(const wxFont& font) {
  m_tabs.SetMeasuringFont(font);
  for (AuiTabCtrl* c : GetTabCtrls()) c->SetMeasuringFont(font);
  UpdateTabCtrlHeight(false);
  RefreshStrips();
}

wxVisualAttributes AuiNotebook::GetDefaultAttributes() const {
  return m_defaultAttrs.Get(this, [this] { return wxNavigationEnabled<wxBookCtrlBase>::GetDefaultAttributes(); });
}

// The colour the window has already changes nothing (the toolkit leaves the window as it is):
// the kept attributes stay.
bool AuiNotebook::SetForegroundColour(const wxColour& colour) {
  if (colour != m_foregroundColour) m_defaultAttrs.Drop();
  return wxNavigationEnabled<wxBookCtrlBase>::SetForegroundColour(colour);
}

bool AuiNotebook::SetBackgroundColour(const wxColour& colour) {
  if (colour != m_backgroundColour) m_defaultAttrs.Drop();
  return wxNavigationEnabled<wxBookCtrlBase>::SetBackgroundColour(colour);
}

bool AuiNotebook::Reparent(wxWindowBase* newParent) {
  m_defaultAttrs.Drop();
  return wxNavigationEnabled<wxBookCtrlBase>::Reparent(newParent);
}

bool AuiNotebook::SetFont(const wxFont& font) {
  m_defaultAttrs.Drop();
  wxControl::SetFont(font);
  const wxFont bold = font.Bold();
  SetNormalFont(font);
  SetSelectedFont(bold);
  SetMeasuringFont(bold);
  return true;
}

int AuiNotebook::GetHeightForPageHeight(int pageHeight) {
  UpdateTabCtrlHeight(true);
  int strip = StoredTabCtrlHeight();
  if (m_flags & korAUI_NB_MULTIPLE_LINES) {
    AuiTabCtrl* ctrl = GetActiveTabCtrl();
    if (AuiTabFrame* f = GetTabFrameFromTabCtrl(ctrl)) strip = f->GetTabCtrlHeight();
  }
  const int border = m_tabs.GetArtProvider() ? m_tabs.GetArtProvider()->GetBorderWidth(this) : 0;
  return strip + pageHeight + 2 * border;
}

bool AuiNotebook::ShowWindowMenu() {
  AuiTabCtrl* ctrl = GetActiveTabCtrl();
  if (!ctrl || !ctrl->GetArtProvider()) return false;
  const int idx = ctrl->GetArtProvider()->ShowDropDown(ctrl, ctrl->GetPages(), ctrl->GetActivePage());
  if (idx == -1) return false;
  SetSelectionToWindow(ctrl->GetWindowFromIdx(idx));
  return true;
}

void AuiNotebook::SetPageSize(const wxSize& size) {
  const wxSize client = GetClientSize();
  wxSize page = client;
  if (m_curPage >= 0) page = m_tabs.GetWindowFromIdx(m_curPage)->GetSize();
  SetClientSize(client + size - page);
}

int AuiNotebook::HitTest(const wxPoint& pt, long* flags) const {
  if (flags) *flags = wxBK_HITTEST_NOWHERE;
  for (AuiTabFrame* f : GetTabFrames()) {
    if (!f->m_tabRect.Contains(pt)) continue;
    wxWindow* w = nullptr;
    const wxPoint local = pt - f->m_tabRect.GetTopLeft();
    if (f->m_tabs->TabHitTest(local.x, local.y, &w)) {
      if (flags) *flags = wxBK_HITTEST_ONITEM;
      return m_tabs.GetIdxFromWindow(w);
    }
  }
  return wxNOT_FOUND;
}

wxSize AuiNotebook::DoGetBestSize() const {
  wxSize best;
  for (size_t i = 0; i < m_tabs.GetPageCount(); ++i) {
    if (wxWindow* w = m_tabs.GetWindowFromIdx(i)) best.IncTo(w->GetBestSize());
  }
  best.y += StoredTabCtrlHeight();
  return best;
}

bool AuiNotebook::SwapPages(wxWindow* oldWindow, wxWindow* newWindow) {
  const int idx = m_tabs.GetIdxFromWindow(oldWindow);
  if (idx < 0 || !newWindow) return false;
  m_tabs.GetPage(idx).window = newWindow;
  for (AuiTabCtrl* ctrl : GetTabCtrls()) {
    const int i = ctrl->GetIdxFromWindow(oldWindow);
    if (i < 0) continue;
    ctrl->GetPage(i).window = newWindow;
    if (newWindow->GetParent() != this) newWindow->Reparent(this);
    const int active = ctrl->GetActivePage();
    if (active >= 0 && ctrl->GetPage(active).window == newWindow) {
      if (AuiTabFrame* f = GetTabFrameFromTabCtrl(ctrl)) f->DoSizing();
      ctrl->DoShowHide();
    }
    ctrl->Refresh();
    return true;
  }
  // No strip shows the old window: put back the page just changed, nothing else.
  m_tabs.GetPage(idx).window = oldWindow;
  return false;
}

void AuiNotebook::DoShowHide() {
  for (AuiTabCtrl* ctrl : GetTabCtrls()) ctrl->DoShowHide();
}

}  // namespace kor
