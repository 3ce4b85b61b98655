// Layout of one tab frame of our docking notebook.
#include "AuiTabFrame.h"

#include <algorithm>

#include "AuiTabCtrl.h"

namespace kor {

void AuiTabFrame::DoSetSize(int x, int y, int width, int height, int) {
  m_rect = wxRect(x, y, width, height);
  DoSizing();
}

void AuiTabFrame::DoGetClientSize(int* w, int* h) const {
  if (w) *w = m_rect.width;
  if (h) *h = m_rect.height;
}

void AuiTabFrame::DoGetSize(int* w, int* h) const {
  if (w) *w = m_rect.width;
  if (h) *h = m_rect.height;
}

void AuiTabFrame::DoGetPosition(int* x, int* y) const {
  if (x) *x = m_rect.x;
  if (y) *y = m_rect.y;
}

namespace {

bool PlaceIfChanged(wxWindow* w, const wxRect& r) {
  if (w->GetRect() == r) return false;
  w->SetSize(r);
  return true;
}

}  // namespace

void AuiTabFrame::DoSizing() {
  if (!m_tabs) return;
  if (m_tabs->InFrozenNotebook()) return;
  const unsigned int flags = m_tabs->GetFlags();
  const int th = m_tabCtrlHeight;
  bool moved = false;
  if (flags & wxAUI_NB_BOTTOM) {
    m_tabRect = wxRect(m_rect.x, m_rect.y + m_rect.height - th, m_rect.width, th);
    moved = PlaceIfChanged(m_tabs, m_tabRect);
    m_tabs->SetRect(wxRect(0, 0, m_rect.width, th));
  } else if (flags & wxAUI_NB_TOP) {
    m_tabRect = wxRect(m_rect.x, m_rect.y, m_rect.width, th);
    moved = PlaceIfChanged(m_tabs, m_tabRect);
    m_tabs->SetRect(wxRect(0, 0, m_rect.width, th));
  } else {
    m_tabRect = wxRect();
    moved = PlaceIfChanged(m_tabs, wxRect(0, 0, 0, 0));
    m_tabs->SetRect(wxRect());
    if (m_tabs->GetArtProvider())
      m_tabs->GetArtProvider()->SetSizingInfo(wxSize(0, 0), m_tabs->GetPageCount(), m_tabs->GetRowHeight());
  }
  // A strip that moved or changed size repaints at once; what changes inside a strip that
  // stays (a new tab, a caption) is repainted by whoever changed it.
  if (moved) {
    m_tabs->Refresh();
    m_tabs->Update();
  }

  const wxAuiNotebookPageArray& pages = static_cast<const AuiTabContainer*>(m_tabs)->GetPages();
  for (size_t i = 0; i < pages.GetCount(); ++i)
    if (pages.Item(i).window) PlacePage(pages.Item(i).window);
}

void AuiTabFrame::PlacePage(wxWindow* page) {
  if (!m_tabs || !page) return;
  const unsigned int flags = m_tabs->GetFlags();
  const int th = m_tabCtrlHeight;
  const int border = m_tabs->GetArtProvider() ? m_tabs->GetArtProvider()->GetAdditionalBorderSpace(page) : 0;
  wxRect pageRect;
  if (flags & wxAUI_NB_BOTTOM) {
    pageRect = wxRect(m_rect.x + border, m_rect.y + border, m_rect.width - 2 * border, m_rect.height - th - border);
  } else if (flags & wxAUI_NB_TOP) {
    pageRect = wxRect(m_rect.x + border, m_rect.y + th, m_rect.width - 2 * border, m_rect.height - th - border);
  } else {
    pageRect = m_rect;
  }
  pageRect.width = std::max(pageRect.width, 0);
  pageRect.height = std::max(pageRect.height, 0);
  PlaceIfChanged(page, pageRect);
}

}  // namespace kor
