// Our docking notebook: saving and restoring how it is split into tab strips.
#include <map>

#include "AuiNotebook.h"
#include "NotebookPerspective.h"

namespace kor {

wxString AuiNotebook::SaveNotebookPerspective() {
  wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
  if (panes.GetCount() < 2) return wxString();
  // Sizes are written as percentages of the client area: without one there are none.
  const wxSize client = GetClientSize();
  if (client.x <= 0 || client.y <= 0) return wxString();
  std::map<const wxWindow*, int> position;
  for (size_t i = 0; i < m_tabs.GetPageCount(); ++i) {
    const wxWindow* w = m_tabs.GetWindowFromIdx(i);
    if (!w) return wxString();
    position.emplace(w, static_cast<int>(i));
  }
  wxString out;
  for (size_t i = 1; i < panes.GetCount(); ++i) {
    const wxAuiPaneInfo& pane = panes.Item(i);
    auto* frame = dynamic_cast<AuiTabFrame*>(pane.window);
    if (!frame || !frame->m_tabs) return wxString();
    std::vector<int> pages;
    for (size_t k = 0; k < frame->m_tabs->GetPageCount(); ++k) {
      auto it = position.find(frame->m_tabs->GetWindowFromIdx(k));
      if (it == position.end()) return wxString();
      pages.push_back(it->second);
    }
    if (i > 1) out << ",";
    out << FormatNotebookPerspectiveRecord(frame->m_rect.width * 100 / client.x,
                                           frame->m_rect.height * 100 / client.y, pane.state,
                                           pane.dock_direction, pane.dock_layer, pane.dock_row,
                                           pane.dock_pos, pane.dock_proportion,
                                           frame->m_tabs->GetActivePage(), pages);
  }
  return out;
}

namespace {

void ApplyRecord(wxAuiPaneInfo& pane, const NotebookPerspectiveRecord& r) {
  pane.state = r.state;
  pane.dock_direction = r.direction;
  pane.dock_layer = r.layer;
  pane.dock_row = r.row;
  pane.dock_pos = r.position;
  pane.dock_proportion = r.proportion;
  pane.best_size = wxSize(r.bestWidth, r.bestHeight);
}

// The active tab a record asks for, kept within the strip's pages.
int ClampActive(int active, size_t count) {
  if (count == 0) return -1;
  if (active < 0) return 0;
  if (static_cast<size_t>(active) >= count) return static_cast<int>(count) - 1;
  return active;
}

}  // namespace

void AuiNotebook::RestoreNotebookPerspective(const wxString& text) {
  if (text.empty()) return;
  const wxSize client = GetClientSize();
  std::vector<NotebookPerspectiveRecord> records;
  if (!ParseNotebookPerspective(text, client.x, client.y, m_tabs.GetPageCount(), records)) return;
  wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
  if (panes.GetCount() != 2 || panes.Item(0).name != "dummy") return;
  auto* firstFrame = dynamic_cast<AuiTabFrame*>(panes.Item(1).window);
  if (!firstFrame || !firstFrame->m_tabs) return;
  AuiTabCtrl* first = firstFrame->m_tabs;

  ApplyRecord(panes.Item(1), records[0]);
  for (size_t r = 1; r < records.size(); ++r) {
    AuiTabFrame* frame = nullptr;
    AuiTabCtrl* ctrl = CreateTabFrame(&frame);
    wxAuiPaneInfo info;
    ApplyRecord(info, records[r]);
    m_mgr.AddPane(frame, info);
    for (int idx : records[r].pages) {
      wxWindow* wnd = m_tabs.GetWindowFromIdx(static_cast<size_t>(idx));
      wxAuiNotebookPage page = m_tabs.GetPage(static_cast<size_t>(idx));
      page.active = false;
      AuiTabCtrl* holder = nullptr;
      int at = 0;
      if (FindTab(wnd, &holder, &at)) holder->RemovePage(wnd);
      ctrl->AddPage(wnd, page);
    }
    ctrl->SetActivePage(static_cast<size_t>(ClampActive(records[r].active, ctrl->GetPageCount())));
  }
  if (first->GetPageCount() > 0)
    first->SetActivePage(static_cast<size_t>(ClampActive(records[0].active, first->GetPageCount())));

  m_mgr.Update();
  DoSizing();
  UpdateHintWindowSize();
  UpdateTabCtrlHeight(false);
  ActivateShownChildFrames();
  RemoveEmptyTabFrames();
  UpdateTabCtrlHeight(false);

  // When the selected page is no longer the active tab of its strip (it moved into a strip
  // with another active tab), the selection follows the first strip's active tab.
  AuiTabCtrl* holder = nullptr;
  int at = -1;
  wxWindow* selected = m_curPage >= 0 ? m_tabs.GetWindowFromIdx(static_cast<size_t>(m_curPage)) : nullptr;
  const bool consistent = selected && FindTab(selected, &holder, &at) && holder->GetActivePage() == at;
  for (AuiTabCtrl* c : consistent ? std::vector<AuiTabCtrl*>() : GetTabCtrls()) {
    if (c->GetActivePage() < 0) continue;
    const int idx = m_tabs.GetIdxFromWindow(c->GetWindowFromIdx(static_cast<size_t>(c->GetActivePage())));
    if (idx != m_curPage) {
      m_curPage = -1;
      ChangeSelection(static_cast<size_t>(idx));
    }
    break;
  }
  DoShowHide();
  RefreshStrips();
}

}  // namespace kor
