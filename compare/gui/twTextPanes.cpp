// The pane side of a text session's controller (see twTextPanes.h).
#include "twTextPanes.h"

#include <algorithm>

#include <wx/intl.h>

#include "CListCtrlText3Ex.h"
#include "Compare.h"
#include "MainTextWrapper.h"
#include "TWUniDraw.h"
#include "Theme.h"
#include "ThemeColorsWx.h"

// On false, `counts` is left as the caller passed it.
bool twTextPanes::GetLinesCountForShows(twPaneCounts& counts) const {
  if (!m_pHost || !m_pHost->HasSessionData()) return false;
  const CMainTextWrapper* model = m_pHost->GetResultModel();
  if (!model) return false;
  const int loaded[3] = {m_pHost->GetSidePresent(1), m_pHost->GetSidePresent(2),
                         m_pHost->GetSidePresent(3)};
  // count3 is passed in as well as replaced by the result, so its value on entry matters.
  counts = twLinesCountForShows(*model, m_pHost->GetShowMode(), m_pHost->GetActivePair(),
                                m_pHost->GetCompareMode() == 4, loaded, counts.count3);
  return true;
}

// Uses the host without a null check; ApplyShowMode gets here only after GetLinesCountForShows has
// checked it.
void twTextPanes::SetControlsItemCount(int64_t count1, int64_t count2) {
  const twPaneDisplay& d = m_pHost->GetDisplay();
  // List item counts are int, so a count of 3,000,000,000 is cut to 2,147,483,647 instead of
  // wrapping to a negative number.
  auto clamp = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
  if (CListCtrlText3Ex* p = m_pHost->GetList(twROLE_PANE1)) p->SetItemCountEx(0, clamp(count1));
  if (CListCtrlText3Ex* p = m_pHost->GetList(twROLE_PANE2)) p->SetItemCountEx(0, clamp(count2));
  // An active-line window holds one item, or none when its side has no lines or the window is
  // switched off. The one of side 1 is updated only while pair 1 is active and otherwise keeps its
  // count.
  if (CListCtrlText3Ex* a = m_pHost->GetList(twROLE_ACTIVE2))
    a->SetItemCountEx(0, count2 && d.showActiveLineWindow ? 1 : 0);
  if (CListCtrlText3Ex* a = m_pHost->GetList(twROLE_ACTIVE1); a && m_pHost->GetActivePair() == 1)
    a->SetItemCountEx(0, count1 && d.showActiveLineWindow ? 1 : 0);
  CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT);
  if (!map) return;
  if (m_pHost->GetSidePresent(1) && m_pHost->GetSidePresent(2)) {
    // The map covers the longer pane: with counts of 120 and 95 it gets 120 items. The page bounds
    // are computed afterwards because they read the map's scroll position.
    map->SetItemCountEx(0, m_pHost->LeftMapInUse() ? clamp(std::max(count1, count2)) : 0);
    SetPageBounds(1, nullptr);
  } else {
    map->SetItemCountEx(0, 0);
  }
}

void twTextPanes::ApplyShowMode() {
  twPaneCounts counts;
  if (!GetLinesCountForShows(counts)) return;
  SetControlsItemCount(counts.count1, counts.count2);
  SetColumnWidthForAll();
}

int twTextPanes::OnShowMode(int mode, int64_t bottom1, int64_t bottom2) {
  if (!m_pHost || !m_pHost->HasSessionData()) return -1;
  // Kept because the panes' selections are still item numbers of the old mode, and
  // ResetLinesOnShow needs that mode to translate them. The new mode stays set in the host even
  // when -1 is returned for lack of a model.
  const int old = m_pHost->GetShowMode();
  m_pHost->SetShowMode(mode);
  const CMainTextWrapper* model = m_pHost->GetResultModel();
  if (!model || !model->GetInited()) return -1;
  ApplyShowMode();
  return ResetLinesOnShow(old, bottom1, bottom2);
}

// Goes from a real line, or a selected item, to a row of the model and from there to an item
// number. `table` counts from 0 and `pane` from 1, so pane 1 goes with table 0. 0 means no line
// was found.
int64_t twTextPanes::GetVirtLineByRealOnShow(int table, int pane, int64_t realLine,
                                             int oldMode) const {
  if (!m_pHost || !m_pHost->HasSessionData()) return 0;
  CMainTextWrapper* model = m_pHost->GetResultModel();
  if (!model) return 0;
  int64_t v = 0;
  if (realLine > 0) {
    v = model->GetVirtualLineNum(table, realLine);
  } else if (pane == 1 || pane == 2) {
    CListCtrlText3Ex* list = m_pHost->GetList(pane == 1 ? twROLE_PANE1 : twROLE_PANE2);
    const int selected = list ? list->GetFirstSelected() : -1;
    // The selection is read under the old mode; rows count from 1 below, hence the + 1. If
    // selected item 4 stands for row index 9, v becomes 10.
    if (selected >= 0) v = twItemToRow(*model, table, oldMode, selected) + 1;
  }
  if (v <= 0) return 0;
  // Reads the mode from the host, so the new mode must already be set there.
  return twRowToItemNumber(*model, table, m_pHost->GetShowMode(), v);
}

// Relies on the lists already having the new mode's item counts, which OnShowMode ensures by
// calling ApplyShowMode first. Returns -1 and moves nothing while another pair is active.
int twTextPanes::ResetLinesOnShow(int oldMode, int64_t bottom1, int64_t bottom2) {
  if (m_pHost->GetActivePair() != 1) return -1;
  const int64_t f1 =
      m_pHost->GetSidePresent(1) ? GetVirtLineByRealOnShow(0, 1, bottom1, oldMode) : -1;
  const int64_t f2 =
      m_pHost->GetSidePresent(2) ? GetVirtLineByRealOnShow(1, 2, bottom2, oldMode) : -1;
  // Both -1 (side absent) and 0 (no line found) fall back to the first line. The result counts
  // from 1 and list items from 0, so an active line of 7 selects item 6 in pane 1.
  const int active = f1 < 1 ? 1 : static_cast<int>(f1);
  auto selectOnly = [](CListCtrlText3Ex* list, int item) {
    if (!list) return;
    // Clears earlier selections first, so that exactly one item ends up selected and focused.
    list->DeselectAll();
    list->SetItemState(item, twLVIS_SELECTED | twLVIS_FOCUSED, twLVIS_SELECTED | twLVIS_FOCUSED);
    list->EnsureVisibleCenter(item);
  };
  selectOnly(m_pHost->GetList(twROLE_PANE1), active - 1);
  if (CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT))
    map->EnsureVisibleCenter(f1 < 1 ? 0 : active);
  RedrawPageBounds(1, true);
  selectOnly(m_pHost->GetList(twROLE_PANE2), f2 < 1 ? 0 : static_cast<int>(f2) - 1);
  return active;
}

void twTextPanes::SetColumnWidthForAll() {
  if (!m_pHost || !m_pHost->HasSessionData()) return;
  const twPaneDisplay& d = m_pHost->GetDisplay();
  const CMainTextWrapper* model = m_pHost->GetResultModel();
  // With wrapping on and a ready model, the number columns are sized by the model's real line
  // counts; otherwise by the counts given to SetLineCounts.
  const bool wrappedReady = d.wrapLongLines && model && model->GetInited();
  int w1 = 0, w2 = 0;
  CListCtrlText3Ex* pane2 = m_pHost->GetList(twROLE_PANE2);
  CListCtrlText3Ex* pane1 = m_pHost->GetList(twROLE_PANE1);
  const wxString markText = _("<> ");
  if (pane2) {
    int64_t count = m_nLines2;
    if (wrappedReady) {
      count = model->GetRealCount(1);
      // In mode 4 pane 2 is sized for the larger of tables 1 and 2: with 90 and 1200 real lines
      // the column has room for 1200.
      if (m_pHost->GetCompareMode() == 4 && m_pHost->GetSidePresent(3))
        count = std::max<int64_t>(count, model->GetRealCount(2));
    }
    w2 = twNumberColumnWidth(count, true, [&](const wxString& s) { return pane2->GetStringWidth(s); });
    // Pane 2 gets a mark column only when there is a side to differ from: side 1, or side 3 in
    // mode 4. Pane 1 depends on the option alone.
    const bool mark = d.indicateDifferences &&
                      (m_pHost->GetSidePresent(1) ||
                       (m_pHost->GetCompareMode() == 4 && m_pHost->GetSidePresent(3)));
    const twPaneColumnWidths c = twPaneColumns(pane2->GetClientSize().x, d.showLineNumbers ? w2 : 0,
                                               mark ? pane2->GetStringWidth(markText) : 0);
    pane2->SetColumnWidth(0, c.number);
    pane2->SetColumnWidth(1, c.mark);
    pane2->SetColumnWidth(2, c.text);
  }
  if (pane1) {
    const int64_t count = wrappedReady ? model->GetRealCount(0) : m_nLines1;
    w1 = twNumberColumnWidth(count, true, [&](const wxString& s) { return pane1->GetStringWidth(s); });
    const twPaneColumnWidths c =
        twPaneColumns(pane1->GetClientSize().x, d.showLineNumbers ? w1 : 0,
                      d.indicateDifferences ? pane1->GetStringWidth(markText) : 0);
    pane1->SetColumnWidth(0, c.number);
    pane1->SetColumnWidth(1, c.mark);
    pane1->SetColumnWidth(2, c.text);
  }
  for (int role : {twROLE_ACTIVE2, twROLE_ACTIVE1}) {
    CListCtrlText3Ex* a = m_pHost->GetList(role);
    if (!a) continue;
    // Both active-line lists use the wider number column, so their texts start at the same place.
    // With w1 = 30, w2 = 42 and a client width of 400, the text column gets 400 - 42 - 10 = 348;
    // the limit of 0 keeps a very narrow window from giving a negative width.
    const int number = d.showLineNumbers ? std::max(w1, w2) : 0;
    a->SetColumnWidth(0, number);
    a->SetColumnWidth(1, std::max(a->GetClientSize().x - number - 10, 0));
  }
  if (CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT); map && m_pHost->LeftMapInUse())
    map->SetColumnWidth(0, 27);
  // Comes last because it reads the text column widths set above.
  CalcColsWidthInChars(false);
}

// Without `keep` all five entries are reset to -1 and those of the panes (0 and 1) computed anew;
// with it only the active-line entries (3 and 4) are refreshed. Entry 2 gets no width here.
void twTextPanes::CalcColsWidthInChars(bool keep) {
  CListCtrlText3Ex* pane1 = m_pHost->GetList(twROLE_PANE1);
  CListCtrlText3Ex* pane2 = m_pHost->GetList(twROLE_PANE2);
  CListCtrlText3Ex* source = m_pHost->GetActivePair() == 1 ? pane1 : pane2;
  // 7 pixels stand in when the source list is missing or has no measured character width, so the
  // divisor is above 0.
  const double c = source && source->GetAvgCharWidth() > 0 ? source->GetAvgCharWidth() : 7.0;
  if (!keep) std::fill(std::begin(m_nColsWidthInChars), std::end(m_nColsWidthInChars), -1);
  if (c <= 0) return;
  if (!keep) {
    if (pane1) m_nColsWidthInChars[0] = twColsWidthInChars(pane1->GetColumnWidth(2), c);
    if (pane2) m_nColsWidthInChars[1] = twColsWidthInChars(pane2->GetColumnWidth(2), c);
  }
  // The active-line entries are taken from the pane's text column, not from the active-line list's
  // own.
  if (pane1 && m_pHost->GetList(twROLE_ACTIVE1))
    m_nColsWidthInChars[3] = twColsWidthInChars(pane1->GetColumnWidth(2), c);
  if (pane2 && m_pHost->GetList(twROLE_ACTIVE2))
    m_nColsWidthInChars[4] = twColsWidthInChars(pane2->GetColumnWidth(2), c);
}

bool twTextPanes::OnFontChanged(bool apply) {
  if (!m_pHost || !m_pHost->HasSessionData()) return false;
  const korThemes::Theme* theme = twCurrentCompareTheme();
  const korThemes::Font font = theme ? theme->compare.textFont : korThemes::Font();
  // m_bFontSet lets the first call through even when the theme's font equals the default-built
  // m_fontCompare. The font is remembered also when `apply` is false, so a later call with the
  // same font returns false and leaves the lists alone.
  if (m_bFontSet && font == m_fontCompare) return false;
  m_fontCompare = font;
  m_bFontSet = true;
  const wxFont wxf = korThemes::GetWxFont(font);
  if (apply) {
    const int mode = m_pHost->GetCompareMode();
    if (mode == 3 || mode == 4) {
      {
        // The inner block ends the pass before SetColumnWidthForAll, which must follow the font
        // change because it measures strings in the lists.
        const CListCtrlText3Ex::FontPass pass;  // the lists share their measures of the font
        for (int role : {twROLE_PANE1, twROLE_PANE2, twROLE_ACTIVE1, twROLE_ACTIVE2})
          if (CListCtrlText3Ex* l = m_pHost->GetList(role)) l->SetFontNew(wxf, 1);
        if (CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT)) map->SetFontNew(wxf, 1);
      }
      SetColumnWidthForAll();
      for (int role : {twROLE_PANE1, twROLE_PANE2})
        if (CListCtrlText3Ex* l = m_pHost->GetList(role)) l->Refresh();
      for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
        if (CListCtrlText3Ex* l = m_pHost->GetList(role)) l->Refresh();
    }
  }
  return true;
}

void twTextPanes::OnSync() {
  if (!m_pHost || !m_pHost->HasSessionData() || m_pHost->GetActivePair() != 1) return;
  CListCtrlText3Ex* pane1 = m_pHost->GetList(twROLE_PANE1);
  CListCtrlText3Ex* pane2 = m_pHost->GetList(twROLE_PANE2);
  if (!pane1 || !pane2) return;
  // Any active frame other than 2 makes pane 1 the one that is followed.
  const bool twoActive = m_pHost->GetActiveFrame() == 2;
  CListCtrlText3Ex* active = twoActive ? pane2 : pane1;
  CListCtrlText3Ex* other = twoActive ? pane1 : pane2;
  tagSCROLLINFO info;
  active->GetScrollInfo(wxVERTICAL, info);
  other->Scroll(info.nPos);
}

void twTextPanes::SetPageBounds(int pair, tagRECT* oldBounds) {
  if (pair != 1 || !m_pHost || !m_pHost->HasSessionData()) return;
  CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT);
  if (!map || !m_pHost->GetSidePresent(1) || !m_pHost->GetSidePresent(2) ||
      m_pHost->IsDegenerate(1))
    return;
  // The early returns above leave the caller's rectangle unwritten, which is why RedrawPageBounds
  // fills its copy beforehand.
  if (oldBounds) *oldBounds = m_pageBounds;
  CListCtrlText3Ex* pane = m_pHost->GetList(m_pHost->GetActiveFrame() == 2 ? twROLE_PANE2 : twROLE_PANE1);
  if (!pane) return;
  tagSCROLLINFO p, m;
  pane->GetScrollInfo(wxVERTICAL, p);
  map->GetScrollInfo(wxVERTICAL, m);
  // Combines the active pane's top item and page size with the map's own scroll position, so the
  // bounds go stale when either list scrolls and must be computed again.
  m_pageBounds = twPageBounds(p.nPos, pane->GetCountPerPage(), m.nPos, map->GetLineHeight(),
                              map->GetColumnWidth(0));
}

void twTextPanes::RedrawPageBounds(int pair, bool redraw) {
  if (pair != 1) return;
  tagRECT old = m_pageBounds;
  SetPageBounds(pair, &old);
  CListCtrlText3Ex* map = m_pHost->GetList(twROLE_MAP_LEFT);
  if (!map || !redraw) return;
  const int h = map->GetLineHeight();
  // One rectangle covers the old and the new frame, so a moved frame leaves no remains. With a
  // line height of 16, an old frame from y 100 to 180 is extended to 84 to 180; joined with a new
  // one from 148 to 228 it spans 84 to 228, and inflating by 2 gives 82 to 230.
  wxRect r = CListCtrlText3Ex::ToCRect(old);
  r.y -= h;
  r.height += h;
  r.Union(CListCtrlText3Ex::ToCRect(m_pageBounds));
  r.Inflate(2);
  map->RefreshRect(r, false);
}
