// The window tree of a text session tab and its layouts.
#include "twTextSessionLayout.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "CRelPane.h"
#include "CTextModes.h"
#include "twAppHelpers.h"
#include "twDrawHelpers.h"
#include "twEvents.h"
#include "twLayoutMath.h"
#include "twMDIChildFrame.h"
#include "twTextViewParts.h"
#include "twxAuiToolBar.h"
#include "twxComboBox.h"
#include "twxDropTarget.h"
#include "twxTextCompareFrm.h"

namespace {
// The style of the frame, map and active-line panels.
constexpr long kPanelStyle = wxCLIP_SIBLINGS | wxBORDER_NONE;

// The record a split move carries through the event queue.
struct MoveRecord : wxClientData {
  int paneId = 0;
  wxRect rect;  // the strip in the tab's client coordinates
};

// Places a window in a grid: moves it when it is there already, else adds it.
void Place(wxGridBagSizer* grid, wxWindow* window, int row, int col) {
  // A null grid or window is skipped. A window already in this grid only changes its cell, since
  // adding it a second time would trip the sizer's check. The target cell has to be free in both
  // cases, because a grid bag sizer refuses overlapping items.
  if (!grid || !window) return;
  if (grid->FindItem(window)) grid->SetItemPosition(window, wxGBPosition(row, col));
  else grid->Add(window, wxGBPosition(row, col), wxGBSpan(1, 1), wxEXPAND | wxALL, 0);
}

// The toolkit asserts when an index that is not growable is removed. Asking first lets
// RemoveGrowables run on a grid whose growables are partly or wholly gone.
void RemoveGrowableCol(wxGridBagSizer* grid, int idx) {
  if (grid->IsColGrowable(idx)) grid->RemoveGrowableCol(idx);
}
void RemoveGrowableRow(wxGridBagSizer* grid, int idx) {
  if (grid->IsRowGrowable(idx)) grid->RemoveGrowableRow(idx);
}
// Sets limits only; the window keeps its present size until the next layout. PinFrame, in
// contrast, fixes the size and applies it at once. Limits set here replace those an earlier
// PinFrame left on the window.
void SetBounds(wxWindow* window, const twSizeBounds& b) {
  if (!window) return;
  window->SetMinSize(wxSize(b.minWidth, b.minHeight));
  window->SetMaxSize(wxSize(b.maxWidth, b.maxHeight));
}
}  // namespace

twTextSessionLayout::twTextSessionLayout(twMDIChildFrame& tab) : m_tab(tab) {
  // The frame panels' tools and combos reach the tab; it hands them to the panel of their frame.
  for (int side = 1; side <= 3; ++side) {
    // Each handler captures its own side by value and looks the frame up when the event arrives,
    // not when it is bound. The frames do not exist yet at this point, and a side without a frame
    // then simply does nothing.
    const twFrameIds ids = twGetFrameIds(side);
    m_tab.Bind(wxEVT_TOOL, [this, side](wxCommandEvent&) {
      if (twxTextCompareFrm* f = IsTextSession() ? GetFrame(side) : nullptr) f->OpenFileDialog();
    }, ids.open);
    m_tab.Bind(wxEVT_TOOL, [this, side](wxCommandEvent&) {
      if (twxTextCompareFrm* f = IsTextSession() ? GetFrame(side) : nullptr) f->OnCloseFile();
    }, ids.close);
    // The empty handler consumes the command: as it does not call Skip, the event goes no further
    // up the window chain.
    m_tab.Bind(wxEVT_TOOL, [](wxCommandEvent&) {}, ids.ftp);
    m_tab.Bind(wxEVT_TOOL, [this, side](wxCommandEvent&) {
      twxTextCompareFrm* f = IsTextSession() ? GetFrame(side) : nullptr;
      if (f && f->IsFileLoaded()) twGetTextLoading().ShowCodeMenu(m_tab, side, wxGetMousePosition());
    }, ids.encoding);
    m_tab.Bind(wxEVT_COMBOBOX, [this, side](wxCommandEvent& e) {
      if (twxTextCompareFrm* f = IsTextSession() ? GetFrame(side) : nullptr) f->OnComboFileNameListSelect(e);
    }, ids.combo);
    m_tab.Bind(wxEVT_TEXT, [this, side](wxCommandEvent& e) {
      if (twxTextCompareFrm* f = IsTextSession() ? GetFrame(side) : nullptr) f->OnComboTextChanged(e);
    }, ids.combo);
  }
  m_tab.Bind(twxWM_MOVE_REL_PANE_EVT, &twTextSessionLayout::OnMoveRelPaneEvent, this);
}

twTextSessionLayout::~twTextSessionLayout() {
  // Unbind finds the binding by the same event, method and object that Bind was given, so the two
  // calls must stay alike. A move still waiting in the tab's queue then no longer reaches this
  // object.
  m_tab.Unbind(twxWM_MOVE_REL_PANE_EVT, &twTextSessionLayout::OnMoveRelPaneEvent, this);
}

// The cast also gives null for a tab that has no layout yet, so callers need one null check for
// all cases.
twTextSessionLayout* twTextSessionLayout::Of(const twMDIChildFrame* tab) {
  return tab ? dynamic_cast<twTextSessionLayout*>(tab->GetLayout()) : nullptr;
}

bool twTextSessionLayout::IsTextSession() const { return m_tab.IsTSModes(0); }
bool twTextSessionLayout::IsThreeWay() const { return m_tab.GetCompareMode() == 4; }

// Mode 4 has its own stored flag; other modes read the two-way one. Without session details the
// answer is side by side. CreateTextCompareFrm asks for both the new and the previous mode to
// learn whether the orientation differs between them.
bool twTextSessionLayout::StoredVertical(int mode) const {
  const twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d) return true;
  return (mode == 4 ? d->m_bVertical3Way : d->m_bVerticalText) != 0;
}

// Sides count from 1 and the array from 0: side 2 is m_pFrames[1]. Any other number, such as 0 or
// 4, gives null instead of reading past the array.
twxTextCompareFrm* twTextSessionLayout::GetFrame(int side) const {
  return side >= 1 && side <= 3 ? m_pFrames[side - 1] : nullptr;
}

twxTextCompareFrm* twTextSessionLayout::GetMapFrame(int which) const {
  return which == 1 || which == 2 ? m_pMapFrames[which - 1] : nullptr;
}

twxComboBox* twTextSessionLayout::GetCombo(int side) const {
  twxTextCompareFrm* f = GetFrame(side);
  return f ? f->GetPathCombo() : nullptr;
}

// ---- Building ----

void twTextSessionLayout::CreateGoBtn(twxAuiToolBar*& toolbar, int border, int size) {
  // The reference is the caller's slot, and a filled slot ends the call: a later call with another
  // border or size changes nothing.
  if (toolbar) return;
  toolbar = new twxAuiToolBar(&m_tab, kTwGoBarId, wxDefaultPosition, wxDefaultSize, 0);
  // The scale factor is a percentage and the result is cut to whole pixels: 150 gives 16 * 150 /
  // 100 = 24, and 110 gives 17.
  const int px = 16 * static_cast<int>(twAppHelpers::GetScaleFactor()) / 100;
  toolbar->SetToolBitmapSize(wxSize(px, px));
  twDrawHelpers::AddPGBarTools(toolbar, true);
  toolbar->SetToolBorderPadding(border);
  // Realize works out the tool layout from the bitmap size, tools and padding set above, so it has
  // to follow them and come before GetBestSize is asked for below.
  toolbar->Realize();
  // The bar is as high as `size`, and as wide as its tools need.
  if (size < 1) {
    toolbar->SetMaxSize(wxSize(-1, 24));
  } else {
    const wxSize best(toolbar->GetBestSize().x, size);
    // Minimum, maximum and current size are all the same, so the grid cell can neither stretch nor
    // squeeze the bar. With size 40 and a best width of 200 it stays 200 by 40.
    toolbar->SetMinSize(best);
    toolbar->SetMaxSize(best);
    toolbar->SetSize(best);
  }
  // No characters are marked inside a line: the character steps stay off.
  toolbar->EnableTool(kTwToolPreviousDifferenceChars, false);
  toolbar->EnableTool(kTwToolNextDifferenceChars, false);
}

// Has two paths: with a top sizer present the existing windows are rearranged, otherwise the whole
// tree is made once. Modes other than 3 and 4, or a tab without session details, leave everything
// untouched.
void twTextSessionLayout::CreateTextCompareFrm(int mode, bool prevWasText, int prevMode) {
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d || (mode != 3 && mode != 4)) return;
  const bool v = StoredVertical(mode);
  if (m_pTopSizer) {
    // A reopened session: the tree exists and is rearranged.
    const bool anyFlag = m_tab.m_bMaximized[0] || m_tab.m_bMaximized[1] || m_tab.m_bMaximized[2];
    // The flags are cleared only after they were read into anyFlag, which decides below whether
    // the split has to be restored.
    for (int& f : m_tab.m_bMaximized) f = 0;
    m_tab.SetSizer(m_pTopSizer, false);
    // -1 means that the previous orientation is not known; ChangeTMSViewMode then compares with
    // the one stored in the tab.
    int p = -1;
    bool changed = false;
    if (prevMode >= 0) {
      p = StoredVertical(prevMode) ? 1 : 0;
      // Example: a session goes from mode 3, stored side by side, to mode 4, stored stacked. Then
      // p is 1, v is false and changed is true, so the call below forces a rebuild and names side
      // by side as the layout being left.
      changed = v != (p != 0);
    }
    m_pTopSizer->ShowItems(true);
    ChangeTMSViewMode(false, v, mode == 4, prevWasText && !changed, changed, 1, 1, 1, p);
    // Runs after the rearrangement, as it computes the sizes from the tab's client area and
    // replaces the pins a maximised frame left behind.
    if (anyFlag) MaximizeFrame(1, true);
    return;
  }
  m_pTopSizer = new wxBoxSizer(wxHORIZONTAL);
  m_tab.SetSizer(m_pTopSizer);
  if (!m_pMapFrames[0])
    m_pMapFrames[0] = new twxTextCompareFrm(&m_tab, twxTextCompareFrm::kLeftScrollable, true,
                                            kTwScrollableMapFrameId, "AAA", wxDefaultPosition, wxSize(28, -1),
                                            kPanelStyle);
  m_pTopSizer->Add(m_pMapFrames[0], 0, wxEXPAND);
  if (!m_pMapFrames[1])
    m_pMapFrames[1] = new twxTextCompareFrm(&m_tab, twxTextCompareFrm::kLeftScaled, true, kTwScaledMapFrameId,
                                            "AAA", wxDefaultPosition, wxSize(28, -1), kPanelStyle);
  m_pTopSizer->Add(m_pMapFrames[1], 0, wxEXPAND);
  m_pColumn = new wxBoxSizer(wxVERTICAL);
  // The column has proportion 1 and the map frames 0: the maps keep their own width and the column
  // takes what remains.
  m_pTopSizer->Add(m_pColumn, 1, wxEXPAND);

  m_pOuterGrid = new wxGridBagSizer(0, 0);
  m_pToolbarGrid = new wxGridBagSizer(0, 0);
  m_pFramesGrid = new wxGridBagSizer(0, 0);
  m_pOuterGrid->SetRows(2);
  m_pOuterGrid->SetCols(1);
  // The proportion 0 does not stop growth. When all growable columns have 0 they share the space
  // equally, so this single column takes all of it. The same holds for row 1 below, while row 0
  // keeps the height of the toolbar row.
  m_pOuterGrid->AddGrowableCol(0, 0);
  m_pOuterGrid->AddGrowableRow(1, 0);
  m_pOuterGrid->Add(m_pToolbarGrid, wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 0);
  m_pOuterGrid->Add(m_pFramesGrid, wxGBPosition(1, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 0);

  if (!m_pFrames[0])
    m_pFrames[0] = new twxTextCompareFrm(&m_tab, 1, -1, "TextFrame", wxDefaultPosition, wxDefaultSize, kPanelStyle);
  if (!m_pRelPane12) m_pRelPane12 = new CRelPane(&m_tab, &m_tab, kTwRelPane12Id);
  twxAuiToolBar* bar1 = m_pFrames[0]->GetPathBar();
  // The Go bar is made taller than a path bar by 14 scaled units: a path bar of 26 with a scaled
  // 14 gives 40. Without a path bar the height is -1, which sends CreateGoBtn to its branch for
  // sizes below 1.
  const int height = bar1 ? bar1->GetBestSize().y + twAppHelpers::TWScale(14) : -1;
  CreateGoBtn(m_pGoToolBar, 3, height);
  if (!m_pFrames[1])
    m_pFrames[1] = new twxTextCompareFrm(&m_tab, 2, -1, "TextFrame", wxDefaultPosition, wxDefaultSize, kPanelStyle);
  // Both frames, their path bars, the relation strip, the Go bar and the grids must exist by now,
  // as ChangeTMSViewMode returns without placing anything when one of them is missing.
  ChangeTMSViewMode(true, v, mode == 4, prevWasText && d->m_bVertical3Way == d->m_bVerticalText, false, 1, 1, 1, -1);

  m_pColumn->Add(m_pOuterGrid, 1, wxEXPAND);
  m_pBottomFrame = new twxTextCompareFrm(&m_tab, true, -1, "TextFrame", wxDefaultPosition, wxSize(-1, -1), kPanelStyle);
  // Proportion 0 lets the active-line frame keep its own height below the grid, which has
  // proportion 1 and takes the rest.
  m_pColumn->Add(m_pBottomFrame, 0, wxEXPAND);
  // Until a result is shown the active-line frame and the map columns stay hidden.
  m_pBottomFrame->Hide();
  for (twxTextCompareFrm* map : m_pMapFrames)
    if (map) map->Hide();
  twResetDragState();
}

// The argument names the layout the grids hold now, not the one being switched to. The indexes
// mirror those in DeclareGrids, and a change to one list needs the same change in the other.
void twTextSessionLayout::RemoveGrowables(bool verticalLayout) {
  if (verticalLayout) {
    for (int c : {0, 2, 4}) {
      RemoveGrowableCol(m_pToolbarGrid, c);
      RemoveGrowableCol(m_pFramesGrid, c);
    }
    RemoveGrowableRow(m_pFramesGrid, 0);
  } else {
    RemoveGrowableCol(m_pToolbarGrid, 0);
    RemoveGrowableCol(m_pFramesGrid, 0);
    for (int r : {0, 3, 6}) RemoveGrowableRow(m_pFramesGrid, r);
  }
}

// Side by side, the even columns 0, 2 and 4 are for frames and the odd ones for strips. Stacked,
// rows 0, 3 and 6 are for frames, with a strip row and a path bar row between two frames. The
// growables of the former layout must be gone first, since declaring an index twice trips the
// toolkit's check.
void twTextSessionLayout::DeclareGrids(bool vertical, int p1, int p2, int p3) {
  if (vertical) {
    for (wxGridBagSizer* g : {m_pToolbarGrid, m_pFramesGrid}) {
      g->SetRows(1);
      g->SetCols(5);
      g->AddGrowableCol(0, p1);
      g->AddGrowableCol(2, p2);
      g->AddGrowableCol(4, p3);
    }
    m_pFramesGrid->AddGrowableRow(0, 1);
  } else {
    m_pToolbarGrid->SetRows(1);
    m_pToolbarGrid->SetCols(1);
    m_pToolbarGrid->AddGrowableCol(0, 1);
    m_pFramesGrid->SetRows(7);
    m_pFramesGrid->SetCols(1);
    m_pFramesGrid->AddGrowableCol(0, 1);
    m_pFramesGrid->AddGrowableRow(0, p1);
    m_pFramesGrid->AddGrowableRow(3, p2);
    m_pFramesGrid->AddGrowableRow(6, p3);
  }
}

void twTextSessionLayout::DetachFrom(wxGridBagSizer* grid, wxWindow* window) {
  // Detach takes the window out of the sizer but does not destroy it; it stays a child of the tab.
  // This is needed before it goes to the other grid, because a window may belong to only one sizer
  // at a time.
  if (grid && window && grid->FindItem(window)) grid->Detach(window);
}

// Relies on the checks in ChangeTMSViewMode: frames, bars and strip are used here without a null
// test. The second path bar is the one that changes grids: side by side it shares the toolbar row,
// stacked it lies in the frames grid right above its frame.
void twTextSessionLayout::AddWindows(bool vertical) {
  twxAuiToolBar* bar1 = m_pFrames[0]->GetPathBar();
  twxAuiToolBar* bar2 = m_pFrames[1]->GetPathBar();
  if (vertical) {
    Place(m_pToolbarGrid, bar1, 0, 0);
    Place(m_pToolbarGrid, m_pGoToolBar, 0, 1);
    Place(m_pToolbarGrid, bar2, 0, 2);
    Place(m_pFramesGrid, m_pFrames[0], 0, 0);
    Place(m_pFramesGrid, m_pRelPane12, 0, 1);
    Place(m_pFramesGrid, m_pFrames[1], 0, 2);
    // The Go bar in the middle carries the progress tools in this layout, so the path bars give up
    // theirs.
    twDrawHelpers::DeletePGBarTools(bar1);
    twDrawHelpers::DeletePGBarTools(bar2);
    m_pGoToolBar->Show();
  } else {
    Place(m_pToolbarGrid, bar1, 0, 0);
    Place(m_pFramesGrid, m_pFrames[0], 0, 0);
    Place(m_pFramesGrid, m_pRelPane12, 1, 0);
    Place(m_pFramesGrid, bar2, 2, 0);
    Place(m_pFramesGrid, m_pFrames[1], 3, 0);
    for (twxAuiToolBar* bar : {bar1, bar2}) {
      twDrawHelpers::AddPGBarTools(bar, false);
      bar->EnableTool(kTwToolPreviousDifferenceChars, false);
      bar->EnableTool(kTwToolNextDifferenceChars, false);
      bar->Refresh(false);
    }
    // Stacked, the Go bar is in neither grid and each path bar has the progress tools instead.
    // Being outside the sizers, it also stays hidden when ChangeTMSViewMode shows the outer grid's
    // items again.
    m_pGoToolBar->Hide();
  }
}

// Arranges the inner grids within the area they already have. The outer grid and the tab are not
// laid out again, which suits changes that only shift space between the frames.
void twTextSessionLayout::LayoutGrids() {
  if (m_pToolbarGrid) m_pToolbarGrid->Layout();
  if (m_pFramesGrid) m_pFramesGrid->Layout();
}

// Works in a fixed order: set limits, hide, take the old arrangement apart, declare the grids,
// place the windows, show, size the strips and lay out. An unforced call that keeps the
// orientation skips the rebuild and only refreshes the strip sizes and the layout.
void twTextSessionLayout::ChangeTMSViewMode(bool initial, bool vertical, bool threeWay, bool itemsDetached,
                                            bool force, int p1, int p2, int p3, int previousVertical) {
  twxTextCompareFrm* f1 = m_pFrames[0];
  twxTextCompareFrm* f2 = m_pFrames[1];
  if (!m_pToolbarGrid || !m_pFramesGrid || !m_tab.GetSessionDetails() || !f1 || !f2 || !m_pGoToolBar ||
      !m_tab.GetTSModes() || !f1->GetPathBar() || !f2->GetPathBar() || !m_pRelPane12)
    return;
  twxAuiToolBar* bar1 = f1->GetPathBar();
  twxAuiToolBar* bar2 = f2->GetPathBar();
  // A caller that knows which orientation the grids hold passes 0 or 1; a negative value falls
  // back to the tab's stored one. The choice matters below, as it decides which growables and
  // windows are taken out of which grid.
  const bool stored = previousVertical >= 0 ? previousVertical != 0 : m_tab.GetVerticalMode() != 0;
  const bool changed = stored != vertical;
  if (initial) {
    // Columns and rows without a window still count in a grid bag sizer, and its default empty
    // cell is larger. This size keeps the unused strip column from taking any width.
    m_pToolbarGrid->SetEmptyCellSize(wxSize(0, 1));
    m_pFramesGrid->SetEmptyCellSize(wxSize(0, 1));
  } else {
    if (!force && !changed) {
      SetTextRelPanesSizes(vertical);
      UpdateTMSCompareMode(threeWay, vertical);
      LayoutGrids();
      return;
    }
    const wxSize client = m_tab.GetClientSize();
    const twSizeBounds frame = twFrameBounds(client.x, client.y, threeWay);
    for (twxTextCompareFrm* f : m_pFrames) SetBounds(f, frame);
    for (twxTextCompareFrm* f : m_pFrames) {
      twxAuiToolBar* bar = f ? f->GetPathBar() : nullptr;
      if (!bar) continue;
      const int t = bar->GetSize().y;
      // A bar lower than 24 pixels keeps the limits it had; its height would otherwise go into the
      // new ones.
      if (t >= 24) SetBounds(bar, twPathBarBounds(client.x, t, threeWay));
    }
    if (!changed) LayoutGrids();
  }
  // The items are hidden while they change cells and grids, and shown again once AddWindows is
  // done. A return added between the two calls would leave the panes invisible.
  m_pOuterGrid->ShowItems(false);
  // Records that the old growables were removed. Only then, or on the first build, may
  // DeclareGrids run, as it would otherwise declare the same columns and rows twice.
  bool ran = false;
  if (!itemsDetached) {
    if (changed && !initial) {
      // The grids hold the other layout: its growables and windows go.
      RemoveGrowables(!vertical);
      // Each branch detaches from the layout being left. Going to side by side, the second path
      // bar is therefore looked for in the frames grid, where the stacked layout keeps it; going
      // to stacked, it is in the toolbar grid.
      if (vertical) {
        DetachFrom(m_pToolbarGrid, bar1);
        for (wxWindow* w : {static_cast<wxWindow*>(f1), static_cast<wxWindow*>(m_pRelPane12),
                            static_cast<wxWindow*>(bar2), static_cast<wxWindow*>(f2)})
          DetachFrom(m_pFramesGrid, w);
      } else {
        for (wxWindow* w : {static_cast<wxWindow*>(bar1), static_cast<wxWindow*>(m_pGoToolBar),
                            static_cast<wxWindow*>(bar2)})
          DetachFrom(m_pToolbarGrid, w);
        for (wxWindow* w : {static_cast<wxWindow*>(f1), static_cast<wxWindow*>(m_pRelPane12),
                            static_cast<wxWindow*>(f2)})
          DetachFrom(m_pFramesGrid, w);
      }
      ran = true;
    } else if (force && !initial) {
      // The grids hold this layout: it is rebuilt.
      RemoveGrowables(vertical);
      if (vertical) {
        for (wxWindow* w : {static_cast<wxWindow*>(bar1), static_cast<wxWindow*>(m_pGoToolBar),
                            static_cast<wxWindow*>(bar2)})
          DetachFrom(m_pToolbarGrid, w);
        for (wxWindow* w : {static_cast<wxWindow*>(f1), static_cast<wxWindow*>(m_pRelPane12),
                            static_cast<wxWindow*>(f2)})
          DetachFrom(m_pFramesGrid, w);
      } else {
        DetachFrom(m_pToolbarGrid, bar1);
        for (wxWindow* w : {static_cast<wxWindow*>(f1), static_cast<wxWindow*>(m_pRelPane12),
                            static_cast<wxWindow*>(bar2), static_cast<wxWindow*>(f2)})
          DetachFrom(m_pFramesGrid, w);
      }
      ran = true;
    }
    if (ran || initial) DeclareGrids(vertical, p1, p2, p3);
  }
  AddWindows(vertical);
  m_pOuterGrid->ShowItems(true);
  SetTextRelPanesSizes(vertical);
  UpdateTMSCompareMode(threeWay, vertical);
  LayoutGrids();
  if (!initial && !force) m_tab.SetVerticalMode(vertical);
  // Comes last, so the outer grid and the bottom frame are arranged with the minimum sizes the new
  // layout has produced.
  m_tab.Layout();
}

// ---- Switching and sizing ----

void twTextSessionLayout::ViewVertical(bool vertical) {
  // Despite the name both orientations start here: false goes to ViewHorizontal. Side -1 names no
  // frame, and a forced layout is requested.
  if (vertical) ViewVertical(false, -1, true);
  else ViewHorizontal(false, -1, true);
}

void twTextSessionLayout::ViewVertical(bool maximised, int side, bool force) {
  const twLayoutSwitch s = twLayoutSwitchFor(maximised, side, IsThreeWay(), force);
  // Only the flags the switch result names are cleared, and before the rebuild. The same result
  // gives the proportions of the three frames and says whether the rebuild is forced.
  for (int i = 0; i < 3; ++i)
    if (s.clearFlag[i]) m_tab.m_bMaximized[i] = 0;
  if (IsTextSession())
    ChangeTMSViewMode(false, true, IsThreeWay(), false, s.force, s.proportion[0], s.proportion[1], s.proportion[2],
                      -1);
  // The Go state itself does not change. It is passed on again because the rebuild may have added
  // progress tools to the path bars or removed them.
  m_tab.SetGoButtonState(m_tab.m_nGoState, false);
}

void twTextSessionLayout::ViewHorizontal(bool maximised, int side, bool force) {
  const twLayoutSwitch s = twLayoutSwitchFor(maximised, side, IsThreeWay(), force);
  for (int i = 0; i < 3; ++i)
    if (s.clearFlag[i]) m_tab.m_bMaximized[i] = 0;
  if (IsTextSession())
    ChangeTMSViewMode(false, false, IsThreeWay(), false, s.force, s.proportion[0], s.proportion[1], s.proportion[2],
                      -1);
  m_tab.SetGoButtonState(m_tab.m_nGoState, false);
}

void twTextSessionLayout::SetTextRelPanesSizes(bool vertical) {
  if (!IsTextSession() || !m_pRelPane12) return;
  const twSessionDetails* d = m_tab.GetSessionDetails();
  // A session without details counts as one without relation lines. The two scaled widths, 30 and
  // 11, are what twRelPaneThickness works from.
  const int w = twRelPaneThickness(vertical, d && d->m_bRelationLines, twAppHelpers::TWScale(30),
                                   twAppHelpers::TWScale(11));
  for (CRelPane* pane : {m_pRelPane12, m_pRelPane23}) {
    if (!pane) continue;
    // Only the size across the split is fixed; -1 leaves the length free, so the strip still
    // stretches with the frames. With w 30 a strip 900 high becomes 30 by 900 at once, without
    // waiting for a layout.
    const wxSize size = vertical ? wxSize(w, -1) : wxSize(-1, w);
    pane->SetMinSize(size);
    pane->SetMaxSize(size);
    const wxSize cur = pane->GetSize();
    pane->SetSize(vertical ? wxSize(w, cur.y) : wxSize(cur.x, w));
  }
}

void twTextSessionLayout::UpdateTMSCompareMode(bool, bool) {
  // The third side's windows are never built in this program.
  if (!m_pFrames[2]) return;
}

// Equal minimum and maximum keep the sizer from changing that dimension; -1 leaves it free and
// keeps its present value. For a window of 500 by 700, PinFrame(window, 300, -1) fixes the width
// at 300 and leaves 700 as the height.
void twTextSessionLayout::PinFrame(wxWindow* window, int width, int height) {
  if (!window) return;
  const wxSize size(width, height);
  window->SetMinSize(size);
  window->SetMaxSize(size);
  const wxSize cur = window->GetSize();
  window->SetSize(width < 0 ? cur.x : width, height < 0 ? cur.y : height);
}

void twTextSessionLayout::MaximizeFrame(int pane) { MaximizeFrame(pane, false); }

void twTextSessionLayout::CloseFrameFile(int frame) {
  if (twxTextCompareFrm* f = IsTextSession() ? GetFrame(frame) : nullptr) f->CloseFile();
}

// Sizes the frames only: the tab's maximised flags are neither read nor set here, so callers keep
// them in step. The return for missing details stands before Freeze, and an early return added
// after it would leave the tab frozen.
void twTextSessionLayout::MaximizeFrame(int side, bool restore) {
  const twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d) return;
  m_tab.Freeze();
  if (IsTextSession()) {
    const wxSize client = m_tab.GetClientSize();
    const bool vertical = m_tab.GetVerticalMode() != 0;
    const bool threeWay = IsThreeWay();
    // A side that does not exist in the current mode gives no target. No frame is pinned then, but
    // the grids and strips are still laid out.
    twxTextCompareFrm* target = side == 1 || side == 2 || (side == 3 && threeWay) ? m_pFrames[side - 1] : nullptr;
    std::vector<twxTextCompareFrm*> frames;
    for (int i = 0; i < (threeWay ? 3 : 2); ++i)
      if (m_pFrames[i]) frames.push_back(m_pFrames[i]);
    if (target) {
      const int splitter = twAppHelpers::TWScale(d->m_bRelationLines ? 34 : 15);
      twxAuiToolBar* targetBar = target->GetPathBar();
      const int barHeight = targetBar ? targetBar->GetSize().y : 0;
      const twMaximizeSizes sizes =
          twMaximizeFrameSizes(client.x, client.y, vertical, threeWay, restore, splitter, barHeight);
      for (twxTextCompareFrm* f : frames) {
        const int extent = f == target ? sizes.target : sizes.other;
        if (vertical) PinFrame(f, extent, -1);
        else PinFrame(f, -1, extent);
      }
      // Side by side, each path bar lies above its frame and has to follow its width. Stacked, the
      // bars span the whole width and need no pin.
      if (vertical)
        for (twxTextCompareFrm* f : frames)
          if (twxAuiToolBar* bar = f->GetPathBar()) PinFrame(bar, f == target ? sizes.targetBar : sizes.otherBar, barHeight);
    }
    LayoutGrids();
    UpdateTMSCompareMode(threeWay, vertical);
    SetTextRelPanesSizes(vertical);
    for (twxTextCompareFrm* f : frames) {
      f->Update();
      if (vertical && f->GetPathBar()) f->GetPathBar()->Update();
    }
  }
  m_tab.Thaw();
}

void twTextSessionLayout::OnTabResized() {
  if (!IsTextSession()) return;
  // A forced rebuild puts new limits on the frames and would undo the pinned sizes of a maximised
  // one.
  if (m_tab.m_bMaximized[0] || m_tab.m_bMaximized[1] || m_tab.m_bMaximized[2]) return;
  ViewVertical(m_tab.GetVerticalMode() != 0);
}

// ---- Moving the split ----

void twTextSessionLayout::MoveRelPane(CRelPane* pane) {
  if (!pane || !m_tab.GetSessionDetails()) return;
  auto* record = new MoveRecord;
  record->paneId = pane->GetId();
  // The rectangle is copied now, because the strip may have moved by the time the event is
  // handled.
  record->rect = pane->GetRect();
  kor::korCommandEvent event(twxWM_MOVE_REL_PANE_EVT, -1);
  event.SetClientObject(record);
  // AddPendingEvent queues a copy, so the local event may go out of scope. Deferring the move also
  // keeps the layout from changing while the strip is still handling its own mouse event.
  m_tab.GetEventHandler()->AddPendingEvent(event);
}

void twTextSessionLayout::OnMoveRelPaneEvent(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<MoveRecord*>(event.GetClientObject());
  if (!record) return;
  // The mouse is read when the event is handled, not when it was posted. If several moves have
  // queued up, each goes to where the pointer is at that moment.
  const wxPoint mouse = m_tab.ScreenToClient(wxGetMousePosition());
  MoveSplitTo(record->paneId, record->rect, mouse);
}

void twTextSessionLayout::MoveSplitTo(int paneId, const wxRect& paneRect, const wxPoint& mouse) {
  if (!IsTextSession() || !m_tab.GetTSModes()) return;
  const bool threeWay = IsThreeWay();
  // The frames before and after the strip exchange space, while the third, present only in a
  // three-way session, must keep its size. For the strip between sides 2 and 3 the third is side
  // 1.
  twxTextCompareFrm* before = nullptr;
  twxTextCompareFrm* after = nullptr;
  twxTextCompareFrm* third = nullptr;
  if (paneId == kTwRelPane12Id) {
    before = m_pFrames[0];
    after = m_pFrames[1];
    if (threeWay) third = m_pFrames[2];
  } else if (paneId == kTwRelPane23Id) {
    before = m_pFrames[1];
    after = m_pFrames[2];
    third = m_pFrames[0];
  }
  if (!before || !after || !before->GetPathBar() || !after->GetPathBar()) return;
  const bool vertical = m_tab.GetVerticalMode() != 0;
  if (threeWay && third && third->GetPathBar()) {
    // Fixed along the split axis before the new extents are set, so that the layout cannot hand
    // the third frame any of the space being moved.
    const wxSize size = third->GetSize();
    const wxSize pinned = vertical ? wxSize(size.x, -1) : wxSize(-1, size.y);
    third->SetMaxSize(pinned);
    third->SetMinSize(pinned);
    PinFrame(third->GetPathBar(), third->GetPathBar()->GetSize().x, third->GetPathBar()->GetSize().y);
  }
  const wxSize client = m_tab.GetClientSize();
  const twSplitExtents e =
      vertical ? twMoveSplit(client.x, mouse.x, paneRect.x, paneRect.width, before->GetSize().x, after->GetSize().x,
                             threeWay)
               : twMoveSplit(client.y, mouse.y, paneRect.y, paneRect.height, before->GetSize().y,
                             after->GetSize().y, threeWay);
  if (vertical) {
    PinFrame(after, e.after, -1);
    PinFrame(before, e.before, -1);
    twxAuiToolBar* afterBar = after->GetPathBar();
    twxAuiToolBar* beforeBar = before->GetPathBar();
    const int h = afterBar->GetSize().y;
    // Each path bar is narrower than its frame by half a bar height, which leaves room for the Go
    // bar between them. With h 40 and a frame 500 wide the bar gets 480, and the two bars together
    // free 40.
    PinFrame(afterBar, e.after - h / 2, h);
    PinFrame(beforeBar, e.before - h / 2, beforeBar->GetSize().y);
  } else {
    PinFrame(after, -1, e.after);
    PinFrame(before, -1, e.before);
  }
  LayoutGrids();
  UpdateTMSCompareMode(threeWay, vertical);
  SetTextRelPanesSizes(vertical);
  // Update repaints at once instead of waiting for the event loop, so the panes keep up with the
  // drag.
  if (vertical) {
    after->GetPathBar()->Update();
    before->GetPathBar()->Update();
  }
  before->Update();
  after->Update();
  if (third) third->Update();
}

void twTextSessionLayout::UpdateRelPanes(int which, bool erase, const wxRect* rect1, const wxRect*) {
  // Bit 0 selects the first strip: 1 and 3 refresh it, 2 does nothing. A null rect1 refreshes the
  // whole strip, and the second rectangle is not used.
  if ((which & 1) && m_pRelPane12) m_pRelPane12->Refresh(erase, rect1);
}

// ---- Focus ----

void twTextSessionLayout::SwitchFrames(unsigned char side) {
  // The active frame follows in every case, but the active view only moves to a side whose path is
  // given. Switching to side 2 without a path gives frame 2 and leaves the view where it was.
  m_nActiveFrame = side;
  const twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d) return;
  const bool given = (side == 1 && d->m_bPath1Given) || (side == 2 && d->m_bPath2Given) ||
                     (side == 3 && d->m_bPath3Given);
  if (given) {
    m_nActiveFrame = side;
    m_nActiveView = side;
  }
}

void twTextSessionLayout::JumpToFrame(int, bool click, bool focusPath) {
  if (!IsTextSession()) return;
  // The side comes from the tab's compare request, not from the first argument, which is ignored.
  // Requests other than 2 and 3 mean side 1.
  const int side = m_tab.m_nCompareRequest == 2 ? 2 : m_tab.m_nCompareRequest == 3 ? 3 : 1;
  twxTextCompareFrm* frame = GetFrame(side);
  twxComboBox* combo = frame ? frame->GetPathCombo() : nullptr;
  if (frame && combo && focusPath) {
    // Setting the combo's own text through ChangeValue sends no text event, so OnComboTextChanged
    // is not triggered by the jump.
    combo->ChangeValue(combo->GetValue());
    if (!click) {
      combo->SetFocus();
      return;
    }
  }
  if (frame && click) {
    // The click is simulated by a press and a release processed at once, so the frame's own mouse
    // handlers do the activation. The release must follow, or the frame would be left with a press
    // that never ends.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(up);
  }
}

// Clears only the hover and pressed bits and keeps the others: a disabled tool under the mouse, 8
// | 2 = 10, goes back to 8 and stays disabled. Compare modes outside 1 to 7 are ignored.
void twTextSessionLayout::RemoveFocusGoButton() {
  const int mode = m_tab.GetCompareMode();
  if (!m_tab.GetSessionDetails() || mode < 1 || mode > 7) return;
  if (!m_pGoToolBar) return;
  // The toolkit's state 8 would show the tool disabled; the focus marks are hover and pressed.
  if (wxAuiToolBarItem* go = m_pGoToolBar->FindTool(kTwGoToolId))
    go->SetState(go->GetState() & ~(wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED));
  m_pGoToolBar->Refresh();
}
