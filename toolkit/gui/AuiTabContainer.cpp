// Tab strip contents and layout of our docking notebook.
#include "AuiTabContainer.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include <algorithm>

namespace kor {

// The container owns its art from here on: the destructor and ReplaceArtCopy delete it.
AuiTabContainer::AuiTabContainer() { m_art = new AuiDefaultTabArt; }

AuiTabContainer::~AuiTabContainer() { delete m_art; }

// Takes ownership of the art. Another art may measure tabs differently, so the cached sizes go as
// well.
void AuiTabContainer::SetArtProvider(AuiTabArt* art) {
  ReplaceArtCopy(art);
  ForgetMeasures();
}

// Swaps the art but keeps the cached tab measures, so by itself it suits only an art that measures
// like the old one. Takes ownership; null is accepted and leaves the container without an art, in
// which case Render draws nothing.
void AuiTabContainer::ReplaceArtCopy(AuiTabArt* art) {
  // Without this test, setting the current art again would delete it and then go on using it.
  if (art == m_art) return;
  delete m_art;
  m_art = art;
  DropTabAreas();
  if (m_art) {
    // A fresh art knows neither flags nor sizes, and Clone doesn't copy them, so both are handed
    // over here.
    m_art->SetFlags(m_flags);
    m_art->SetSizingInfo(m_rect.GetSize(), m_pages.GetCount(), m_rowHeight);
  }
}

// Builds the strip buttons anew from the flags, which discards their hover and pressed states and
// buttons added by hand.
void AuiTabContainer::SetFlags(unsigned int flags) {
  // Compared before m_flags is overwritten, as the choice between the two drops at the end depends
  // on it.
  const bool changed = flags != m_flags;
  m_flags = flags;
  m_buttons.Clear();
  if (flags & wxAUI_NB_SCROLL_BUTTONS) {
    // The order of adding decides the places: RenderSingleLine fills the right side from the last
    // button back, so close ends up outermost, then the window list, then the right arrow.
    AddButton(wxAUI_BUTTON_LEFT, wxLEFT);
    AddButton(wxAUI_BUTTON_RIGHT, wxRIGHT);
  }
  if (flags & wxAUI_NB_WINDOWLIST_BUTTON) AddButton(wxAUI_BUTTON_WINDOWLIST, wxRIGHT);
  if (flags & wxAUI_NB_CLOSE_BUTTON) AddButton(wxAUI_BUTTON_CLOSE, wxRIGHT);
  // Several rows leave nothing to scroll, and an old offset would keep the first tabs from being
  // hit.
  if (IsMultiRow()) m_tabOffset = 0;
  if (m_art) m_art->SetFlags(flags);
  // The same flags again (the notebook applies its style word anew at every resize) leave
  // every tab's measure as it was: only the rows are laid out again.
  if (changed)
    ForgetMeasures();
  else
    DropLastRows();
}

// Appends the button, so its position follows the order of calls. When the strip is drawn, the art
// receives the id and the state, not these bitmaps.
void AuiTabContainer::AddButton(int id, int location, const wxBitmapBundle& normalBitmap,
                                const wxBitmapBundle& disabledBitmap) {
  wxAuiTabContainerButton button;
  button.id = id;
  button.bitmap = normalBitmap;
  button.disBitmap = disabledBitmap;
  button.location = location;
  button.curState = wxAUI_BUTTON_STATE_NORMAL;
  m_buttons.Add(button);
  DropTabAreas();
}

// Removes the first button with this id; a duplicate further on stays. Returning at once also
// keeps the loop off the shifted indexes.
void AuiTabContainer::RemoveButton(int id) {
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    if (m_buttons.Item(i).id == id) {
      m_buttons.RemoveAt(i);
      DropTabAreas();
      return;
    }
  }
}

bool AuiTabContainer::AddPage(wxWindow* page, const wxAuiNotebookPage& info) {
  return InsertPage(page, info, m_pages.GetCount());
}

// Stores a copy whose window comes from the argument, not from info. An index past the end
// appends. The active mark is taken over as it is, without clearing it on other pages.
bool AuiTabContainer::InsertPage(wxWindow* page, const wxAuiNotebookPage& info, size_t idx) {
  wxAuiNotebookPage copy = info;
  copy.window = page;
  copy.hover = false;
  if (idx >= m_pages.GetCount())
    m_pages.Add(copy);
  else
    m_pages.Insert(copy, idx);
  // The kept rows hold one extent per index, so they can't outlive a change of the page list.
  DropLastRows();
  // The width of fixed-width tabs depends on the page count, so the art has to hear of the new
  // one.
  if (m_art) m_art->SetSizingInfo(m_rect.GetSize(), m_pages.GetCount(), m_rowHeight);
  return true;
}

// newIdx counts in the list without the moved page: moving A to 2 in A B C D gives B C A D. An
// index past the end moves the page to the end.
bool AuiTabContainer::MovePage(wxWindow* page, size_t newIdx) {
  const int idx = GetIdxFromWindow(page);
  if (idx < 0) return false;
  // A copy, not a reference: RemoveAt destroys the element.
  const wxAuiNotebookPage copy = m_pages.Item(idx);
  m_pages.RemoveAt(idx);
  if (newIdx >= m_pages.GetCount())
    m_pages.Add(copy);
  else
    m_pages.Insert(copy, newIdx);
  DropLastRows();
  if (m_art) m_art->SetSizingInfo(m_rect.GetSize(), m_pages.GetCount(), m_rowHeight);
  return true;
}

// Takes the page out of the list without touching its window. No other page becomes active in its
// place.
bool AuiTabContainer::RemovePage(wxWindow* page) {
  const int idx = GetIdxFromWindow(page);
  if (idx < 0) return false;
  m_pages.RemoveAt(idx);
  DropLastRows();
  // Keeps the offset on an existing page: with offset 4, going from five pages to four brings it
  // to 3.
  if (m_tabOffset > 0 && m_tabOffset >= m_pages.GetCount())
    m_tabOffset = m_pages.IsEmpty() ? 0 : m_pages.GetCount() - 1;
  if (m_art) m_art->SetSizingInfo(m_rect.GetSize(), m_pages.GetCount(), m_rowHeight);
  return true;
}

// A window that isn't in the strip leaves no page active and returns false. The overload taking an
// index differs: it rejects a bad index before changing anything.
bool AuiTabContainer::SetActivePage(wxWindow* page) {
  DropTabAreas();  // the active tab is drawn over its neighbours, and may be wider
  bool found = false;
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    wxAuiNotebookPage& p = m_pages.Item(i);
    p.active = p.window == page;
    found = found || p.active;
  }
  return found;
}

bool AuiTabContainer::SetActivePage(size_t page) {
  if (page >= m_pages.GetCount()) return false;
  return SetActivePage(m_pages.Item(page).window);
}

void AuiTabContainer::SetNoneActive() {
  DropTabAreas();
  for (size_t i = 0; i < m_pages.GetCount(); ++i) m_pages.Item(i).active = false;
}

int AuiTabContainer::GetActivePage() const {
  for (size_t i = 0; i < m_pages.GetCount(); ++i)
    if (m_pages.Item(i).active) return static_cast<int>(i);
  return -1;
}

wxWindow* AuiTabContainer::GetWindowFromIdx(size_t idx) const {
  return idx < m_pages.GetCount() ? m_pages.Item(idx).window : nullptr;
}

int AuiTabContainer::GetIdxFromWindow(const wxWindow* page) const {
  for (size_t i = 0; i < m_pages.GetCount(); ++i)
    if (m_pages.Item(i).window == page) return static_cast<int>(i);
  return -1;
}

// The cached measures may stay, as the caption is part of their key; the rows may not.
// LayoutRowsAroundCaption counts on this drop and stores its rows afterwards.
void AuiTabContainer::SetPageCaption(size_t idx, const wxString& caption) {
  if (idx >= m_pages.GetCount()) return;
  m_pages.Item(idx).caption = caption;
  DropLastRows();
}

void AuiTabContainer::SetPageBitmap(size_t idx, const wxBitmapBundle& bitmap) {
  if (idx >= m_pages.GetCount()) return;
  m_pages.Item(idx).bitmap = bitmap;
  DropLastRows();
}

// The font isn't part of the measure key, so a new one has to clear the cache or old widths would
// be found again. The same goes for the two setters below.
void AuiTabContainer::SetNormalFont(const wxFont& font) {
  if (m_art) m_art->SetNormalFont(font);
  ForgetMeasures();
}
void AuiTabContainer::SetSelectedFont(const wxFont& font) {
  if (m_art) m_art->SetSelectedFont(font);
  ForgetMeasures();
}
void AuiTabContainer::SetMeasuringFont(const wxFont& font) {
  if (m_art) m_art->SetMeasuringFont(font);
  ForgetMeasures();
}
// Colours don't change a tab's size, so the measures stay.
void AuiTabContainer::SetColour(const wxColour& colour) {
  if (m_art) m_art->SetColour(colour);
}
void AuiTabContainer::SetActiveColour(const wxColour& colour) {
  if (m_art) m_art->SetActiveColour(colour);
}

void AuiTabContainer::DoShowHide() {
  // Show the new page before hiding the old one, so that nothing behind flashes through.
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    const wxAuiNotebookPage& p = m_pages.Item(i);
    if (p.active && p.window) p.window->Show(true);
  }
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    const wxAuiNotebookPage& p = m_pages.Item(i);
    if (!p.active && p.window) p.window->Show(false);
  }
}

// A new width needs no new measuring: LastRowsAt notices it and breaks the kept extents again.
void AuiTabContainer::SetRect(const wxRect& rect, wxWindow*) {
  if (rect != m_rect) DropTabAreas();
  m_rect = rect;
  if (m_art) m_art->SetSizingInfo(rect.GetSize(), m_pages.GetCount(), m_rowHeight);
}

// Replaces the window pointer in place. Caption, bitmap, active mark and measures stay, and
// neither window is shown or hidden.
bool AuiTabContainer::SwapPages(wxWindow* oldWindow, wxWindow* newWindow) {
  const int idx = GetIdxFromWindow(oldWindow);
  if (idx < 0) return false;
  m_pages.Item(idx).window = newWindow;
  return true;
}

int AuiTabContainer::TabCloseState(const wxAuiNotebookPage& page) const {
  if ((m_flags & wxAUI_NB_CLOSE_ON_ALL_TABS) ||
      ((m_flags & wxAUI_NB_CLOSE_ON_ACTIVE_TAB) && page.active))
    return wxAUI_BUTTON_STATE_NORMAL;
  return wxAUI_BUTTON_STATE_HIDDEN;
}

// Keeps one close button per page at the same index. The array grows but doesn't shrink: with
// three pages left of five, buttons 3 and 4 are hidden. It must run before the render code indexes
// the array by page.
void AuiTabContainer::PrepareTabCloseButtons() {
  const size_t n = m_pages.GetCount();
  for (size_t i = n; i < m_tabCloseButtons.GetCount(); ++i)
    m_tabCloseButtons.Item(i).curState = wxAUI_BUTTON_STATE_HIDDEN;
  while (m_tabCloseButtons.GetCount() < n) {
    wxAuiTabContainerButton b;
    b.id = wxAUI_BUTTON_CLOSE;
    b.curState = wxAUI_BUTTON_STATE_HIDDEN;
    // The centre location marks a tab's own close button; TabHitTest uses it to tell these from
    // the strip's buttons.
    b.location = wxCENTER;
    m_tabCloseButtons.Add(b);
  }
  for (size_t i = 0; i < n; ++i) {
    wxAuiTabContainerButton& b = m_tabCloseButtons.Item(i);
    if (TabCloseState(m_pages.Item(i)) == wxAUI_BUTTON_STATE_HIDDEN) {
      b.curState = wxAUI_BUTTON_STATE_HIDDEN;
    } else if (b.curState & wxAUI_BUTTON_STATE_HIDDEN) {
      b.curState = wxAUI_BUTTON_STATE_NORMAL;  // hover and pressed states stay
    }
  }
}

// No bitmap gives -1 by -1, which a real size can't equal.
wxSize AuiTabContainer::BitmapKeySize(const wxAuiNotebookPage& page, wxWindow* wnd) {
  if (!page.bitmap.IsOk()) return wxSize(-1, -1);
  return wnd ? page.bitmap.GetPreferredLogicalSizeFor(wnd) : page.bitmap.GetDefaultSize();
}

// The text under which a measure is shared between pages. Caption "Main", active, with a hidden
// mark and a 16 by 16 bitmap, gives "Main", a NUL and "ah16x16". The NUL separates the caption
// from the marks, so a caption ending in such letters isn't mistaken for them.
std::wstring AuiTabContainer::MeasureKey(const wxAuiNotebookPage& page, wxWindow* wnd, bool active,
                                        int closeState) const {
  std::wstring key = page.caption.ToStdWstring();
  key.push_back(L'\0');
  key.push_back(active ? L'a' : L'i');
  key.push_back((closeState & wxAUI_BUTTON_STATE_HIDDEN) ? L'h' : L'c');
  if (page.bitmap.IsOk()) {
    const wxSize bs = BitmapKeySize(page, wnd);
    key += std::to_wstring(bs.x) + L"x" + std::to_wstring(bs.y);
  }
  return key;
}

// Asks two caches before the art: first the page's own slot, which compares fields without
// building a key, then the map shared by equal tabs. Needs an art, and a window when dc is null.
wxSize AuiTabContainer::MeasureTab(wxDC* dc, wxWindow* wnd, size_t idx, bool active, int closeState,
                                   int* xExtent) {
  const wxAuiNotebookPage& page = m_pages.Item(idx);
  // Fixed-width tabs depend on the strip, not on the caption: never cached.
  const bool cacheable = !(m_flags & wxAUI_NB_TAB_FIXED_WIDTH);
  std::wstring key;
  PageMeasure* last = nullptr;
  wxSize bitmap;
  const bool closeHidden = (closeState & wxAUI_BUTTON_STATE_HIDDEN) != 0;
  if (cacheable) {
    // Two slots per page, one for each active state: page 3 uses 6 and 7. After pages are inserted
    // or moved a slot may describe another page, so its contents are compared before use.
    const size_t slot = 2 * idx + (active ? 1 : 0);
    if (m_pageMeasures.size() < 2 * m_pages.GetCount()) m_pageMeasures.resize(2 * m_pages.GetCount());
    last = &m_pageMeasures[slot];
    bitmap = BitmapKeySize(page, wnd);
    if (last->valid && last->closeHidden == closeHidden && last->bitmap == bitmap && last->caption == page.caption) {
      if (xExtent) *xExtent = last->measure.xExtent;
      return last->measure.size;
    }
    key = MeasureKey(page, wnd, active, closeState);
    auto it = m_measures.find(key);
    if (it != m_measures.end()) {
      *last = PageMeasure{true, closeHidden, bitmap, page.caption, it->second};
      if (xExtent) *xExtent = it->second.xExtent;
      return it->second.size;
    }
  }
  int ext = 0;
  wxSize size;
  if (dc) {
    size = m_art->GetTabSize(*dc, wnd, page.caption, page.bitmap, active, closeState, &ext);
  } else {
    // Created only after both caches have missed, so a repeated layout without a DC of its own
    // doesn't pay for one.
    wxClientDC cdc(wnd);
    cdc.SetFont(wnd->GetFont());
    size = m_art->GetTabSize(cdc, wnd, page.caption, page.bitmap, active, closeState, &ext);
  }
  // Counts real measurements; answers from the caches don't get here.
  ++m_measured;
  // With ten pages the map is emptied once it holds more than 104 entries. The slots per page
  // survive that, so unchanged tabs still find their measure.
  if (cacheable) {
    // Captions that come and go (renames, modified marks) must not grow the cache forever.
    if (m_measures.size() > 4 * m_pages.GetCount() + 64) m_measures.clear();
    m_measures[key] = Measure{size, ext};
    *last = PageMeasure{true, closeHidden, bitmap, page.caption, Measure{size, ext}};
  }
  if (xExtent) *xExtent = ext;
  return size;
}

// The kept rows for this indent and width, broken again from the kept extents when either differs,
// without measuring a tab. Call it only while LastRowsHold is true. The reference points into the
// container, so copy the rows before changing pages.
const TabRows& AuiTabContainer::LastRowsAt(int indent, int stripWidth) {
  if (m_lastRows.indent != indent || m_lastRows.stripWidth != stripWidth) {
    m_lastRows.rows = BreakTabRows(m_lastRows.extents, indent, stripWidth);
    m_lastRows.indent = indent;
    m_lastRows.stripWidth = stripWidth;
  }
  return m_lastRows.rows;
}

// Stores a layout for reuse, or marks the stored one invalid when sizes could change unnoticed.
// Pass noBitmaps as true when the pages are known to have none, which saves the scan. If nothing
// is kept, the two vectors aren't moved from.
void AuiTabContainer::KeepLastRows(std::vector<int>&& extents, std::vector<int>&& heights, int indent, int stripWidth,
                                   const TabRows& rows, bool noBitmaps) {
  // Fixed-width tabs follow the strip; a bitmap's size follows the window's scale.
  bool keep = !(m_flags & wxAUI_NB_TAB_FIXED_WIDTH);
  for (size_t i = 0; keep && !noBitmaps && i < m_pages.GetCount(); ++i) keep = !m_pages.Item(i).bitmap.IsOk();
  m_lastRows.valid = keep;
  if (!keep) return;
  // Has to be read before heights is moved away below. No pages give 0.
  m_lastRows.tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
  m_lastRows.extents = std::move(extents);
  m_lastRows.heights = std::move(heights);
  m_lastRows.indent = indent;
  m_lastRows.stripWidth = stripWidth;
  m_lastRows.rows = rows;
}

// Breaks the tabs into rows, reusing the last layout while it holds. Needs an art. The rows are
// returned as a copy, so later changes to the kept ones don't reach the caller.
TabRows AuiTabContainer::LayoutRows(wxDC* dc, wxWindow* wnd, int stripWidth, int* tallest) {
  const int indent = m_art->GetIndentSize();
  if (LastRowsHold()) {
    if (tallest) *tallest = m_lastRows.tallest;
    return LastRowsAt(indent, stripWidth);
  }
  std::vector<int> extents, heights;
  // The page count as the index to skip matches no page, so every tab is measured.
  const int h = MeasureRowTabs(dc, wnd, m_pages.GetCount(), extents, heights);
  if (tallest) *tallest = h;
  TabRows rows = BreakTabRows(extents, indent, stripWidth);
  KeepLastRows(std::move(extents), std::move(heights), indent, stripWidth, rows);
  return rows;
}

// Fills one extent and one height per page and returns the tallest. The skipped page keeps 0 in
// both, for the caller to fill in.
int AuiTabContainer::MeasureRowTabs(wxDC* dc, wxWindow* wnd, size_t skip, std::vector<int>& extents,
                                    std::vector<int>& heights) {
  extents.assign(m_pages.GetCount(), 0);
  heights.assign(m_pages.GetCount(), 0);
  int h = 0;
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    if (i == skip) continue;
    int ext = 0;
    // Measured as active and with a close mark whatever the page's state, so activating a tab
    // can't change its width and send tabs to another row.
    const wxSize size = MeasureTab(dc, wnd, i, true, wxAUI_BUTTON_STATE_NORMAL, &ext);
    extents[i] = ext;
    heights[i] = size.y;
    h = std::max(h, size.y);
  }
  return h;
}

// Sets the caption and returns the rows from before and after it, so a caller can compare the two
// without measuring the whole strip twice. idx must be a valid page, as the vectors are indexed
// with it unchecked.
void AuiTabContainer::LayoutRowsAroundCaption(wxWindow* wnd, int stripWidth, size_t idx, const wxString& caption,
                                              TabRows& before, int& tallestBefore, TabRows& after,
                                              int& tallestAfter) {
  const int indent = m_art->GetIndentSize();
  std::vector<int> extents, heights;
  auto measureTab = [&] {
    int ext = 0;
    const wxSize size = MeasureTab(nullptr, wnd, idx, true, wxAUI_BUTTON_STATE_NORMAL, &ext);
    extents[idx] = ext;
    heights[idx] = size.y;
  };
  // Noted now, because SetPageCaption drops the rows, while the last call below still needs to
  // know.
  const bool kept = LastRowsHold();
  if (kept) {
    // Nothing changed since the last layout: it is the layout before, and only the renamed
    // tab is measured and the rows broken again from it.
    before = LastRowsAt(indent, stripWidth);
    tallestBefore = m_lastRows.tallest;
    // Moved out only after "before" has been copied, as LastRowsAt may need the extents. Until
    // KeepLastRows puts them back, the stored layout must not be read.
    extents = std::move(m_lastRows.extents);
    heights = std::move(m_lastRows.heights);
    SetPageCaption(idx, caption);
    measureTab();
    after = RebreakTabRows(before, extents, idx, indent, stripWidth);
  } else {
    // A tab's measure depends on its own page alone: the others are measured once for both.
    const int others = MeasureRowTabs(nullptr, wnd, idx, extents, heights);
    // The caption is still the old one here; the same lambda runs again after the change and
    // overwrites the entry, so tallestBefore is taken in between.
    measureTab();
    tallestBefore = std::max(others, heights[idx]);
    before = BreakTabRows(extents, indent, stripWidth);
    SetPageCaption(idx, caption);
    measureTab();
    after = BreakTabRows(extents, indent, stripWidth);
  }
  // Searched in full, since the renamed tab may have been the tallest and a larger-of-two test
  // would miss a shrinking one.
  tallestAfter = *std::max_element(heights.begin(), heights.end());
  // Kept rows came from pages without bitmaps, and a caption brings none.
  KeepLastRows(std::move(extents), std::move(heights), indent, stripWidth, after, kept);
}

void AuiTabContainer::Render(wxDC* dc, wxWindow* wnd) {
  if (!dc || !dc->IsOk() || !m_art) return;
  if (IsMultiRow())
    RenderMultipleLines(dc, wnd);
  else
    RenderSingleLine(dc, wnd);
  // Set after drawing, since the render functions write the rectangles that hit tests read.
  m_areasHold = true;
}

// Measures first, then decides on the buttons, then draws: background, right buttons, left buttons
// and tabs. The buttons go before the tabs because their drawn widths tell how much room is left.
void AuiTabContainer::RenderSingleLine(wxDC* dc, wxWindow* wnd) {
  if (!dc || !dc->IsOk() || !m_art) return;
  const size_t pageCount = m_pages.GetCount();
  if (m_tabOffset >= pageCount && pageCount > 0) m_tabOffset = pageCount - 1;
  if (pageCount == 0) m_tabOffset = 0;
  // Tabs scrolled out or cut off aren't drawn below, so an old rectangle would still answer
  // clicks.
  for (size_t i = 0; i < pageCount; ++i) m_pages.Item(i).rect = wxRect();
  PrepareTabCloseButtons();

  // Total width of every tab and of the tabs from the offset on.
  int total = 0;
  int visible = 0;
  for (size_t i = 0; i < pageCount; ++i) {
    const wxAuiNotebookPage& page = m_pages.Item(i);
    int ext = 0;
    const wxSize size = MeasureTab(dc, wnd, i, page.active, TabCloseState(page), &ext);
    // The last tab has no neighbour, so its full size counts instead of the distance to the next
    // one.
    const int w = i + 1 == pageCount ? size.x : ext;
    total += w;
    if (i >= m_tabOffset) visible += w;
  }
  // A strip that is already scrolled keeps its arrows even if everything would fit, or there would
  // be no way back.
  const bool needScroll = total > m_rect.width || m_tabOffset != 0;
  int shownButtons = 0;
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    wxAuiTabContainerButton& b = m_buttons.Item(i);
    if (b.id == wxAUI_BUTTON_LEFT || b.id == wxAUI_BUTTON_RIGHT) {
      if (needScroll)
        b.curState &= ~wxAUI_BUTTON_STATE_HIDDEN;
      else
        b.curState |= wxAUI_BUTTON_STATE_HIDDEN;
    }
    if (!(b.curState & wxAUI_BUTTON_STATE_HIDDEN)) ++shownButtons;
  }
  // A second pass, because the test for the right arrow needs the final number of shown buttons.
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    wxAuiTabContainerButton& b = m_buttons.Item(i);
    if (b.id == wxAUI_BUTTON_LEFT) {
      if (m_tabOffset == 0)
        b.curState |= wxAUI_BUTTON_STATE_DISABLED;
      else
        b.curState &= ~wxAUI_BUTTON_STATE_DISABLED;
    } else if (b.id == wxAUI_BUTTON_RIGHT) {
      // The buttons aren't drawn yet, so 16 pixels are allowed for each. With a strip of 400 and
      // three buttons, tabs totalling 350 stay below 352 and the right arrow is disabled.
      if (visible < m_rect.width - 16 * shownButtons)
        b.curState |= wxAUI_BUTTON_STATE_DISABLED;
      else
        b.curState &= ~wxAUI_BUTTON_STATE_DISABLED;
    }
  }

  m_art->DrawBackground(*dc, wnd, m_rect);

  // Buttons on the right, from the right edge leftwards.
  int rightWidth = 0;
  int edge = m_rect.x + m_rect.width;
  // The decrement sits in the test because k is unsigned: the loop handles index 0 and stops
  // without wrapping.
  for (size_t k = m_buttons.GetCount(); k-- > 0;) {
    wxAuiTabContainerButton& b = m_buttons.Item(k);
    if (b.location != wxRIGHT) continue;
    if (b.curState & wxAUI_BUTTON_STATE_HIDDEN) continue;
    wxRect r(m_rect.x, 1, edge - m_rect.x, m_rect.height);
    m_art->DrawButton(*dc, wnd, r, b.id, b.curState, wxRIGHT, &b.rect);
    edge -= b.rect.width;
    rightWidth += b.rect.width;
  }
  // Buttons on the left, from the left edge rightwards.
  int leftWidth = 0;
  for (size_t k = 0; k < m_buttons.GetCount(); ++k) {
    wxAuiTabContainerButton& b = m_buttons.Item(k);
    if (b.location != wxLEFT) continue;
    if (b.curState & wxAUI_BUTTON_STATE_HIDDEN) continue;
    // A left-aligned button is placed by the rectangle's left edge; the default art doesn't read
    // the width.
    wxRect r(m_rect.x + leftWidth, 1, 1000, m_rect.height);
    m_art->DrawButton(*dc, wnd, r, b.id, b.curState, wxLEFT, &b.rect);
    leftWidth += b.rect.width;
  }

  int x = leftWidth > 0 ? leftWidth : m_art->GetIndentSize();
  int activeIdx = -1;
  wxRect activeRect;
  int activeX = 0;
  for (size_t i = 0; i < pageCount; ++i) m_tabCloseButtons.Item(i).rect = wxRect();
  for (size_t i = m_tabOffset; i < pageCount; ++i) {
    // With less than 3 pixels left the remaining tabs are skipped. This also keeps the width
    // computed below at 1 or more.
    if (m_rect.width - (x + rightWidth) < 3) break;
    wxAuiNotebookPage& page = m_pages.Item(i);
    wxAuiTabContainerButton& close = m_tabCloseButtons.Item(i);
    wxRect r = m_rect;
    r.x = x;
    r.width = m_rect.width - rightWidth - x - 2;
    int ext = 0;
    // The rectangle reaches to the right buttons, so a tab that doesn't fit is cut and ellipsised
    // by the art. The null width asks for the natural one, and ext says where the next tab starts.
    m_art->DrawTab(*dc, wnd, page, r, close.curState, &page.rect, &close.rect, &ext, nullptr);
    if (page.active) {
      activeIdx = static_cast<int>(i);
      activeRect = r;
      activeX = x;
    }
    x += ext;
  }
  // Drawn a second time, after its neighbours, so that it lies on top of them.
  if (activeIdx >= 0) {
    wxAuiNotebookPage& page = m_pages.Item(activeIdx);
    wxAuiTabContainerButton& close = m_tabCloseButtons.Item(activeIdx);
    int ext = 0;
    activeRect.x = activeX;
    m_art->DrawTab(*dc, wnd, page, activeRect, close.curState, &page.rect, &close.rect, &ext, nullptr);
  }
}

// Draws each tab at the place and width LayoutRows gave it. Scrolling has no meaning here, so the
// offset is held at 0.
void AuiTabContainer::RenderMultipleLines(wxDC* dc, wxWindow* wnd) {
  if (!dc || !dc->IsOk() || !m_art) return;
  m_tabOffset = 0;
  const size_t pageCount = m_pages.GetCount();
  const int stripWidth = m_rect.width;
  const int indent = m_art->GetIndentSize();
  int tallest = 0;
  const TabRows rows = LayoutRows(dc, wnd, stripWidth, &tallest);
  const int rowHeight = m_rowHeight > 0 ? m_rowHeight : tallest;
  // The art aligns tabs to the top of their row only when it knows a row height; without this call
  // they would all be drawn at the bottom of the strip.
  if (m_rowHeight <= 0) m_art->SetSizingInfo(m_rect.GetSize(), pageCount, rowHeight);

  // No strip button is drawn in this mode, so none may be hit where it stood before.
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    wxAuiTabContainerButton& b = m_buttons.Item(i);
    if (b.id == wxAUI_BUTTON_LEFT || b.id == wxAUI_BUTTON_RIGHT) b.curState |= wxAUI_BUTTON_STATE_HIDDEN;
    b.rect = wxRect();
  }
  m_art->DrawBackground(*dc, wnd, m_rect);
  PrepareTabCloseButtons();
  for (size_t i = 0; i < pageCount; ++i) {
    m_pages.Item(i).rect = wxRect();
    m_tabCloseButtons.Item(i).rect = wxRect();
  }

  // Only the rows the paint touches are drawn; a strip of a thousand tabs repaints one row fast.
  const bool clipped = !m_paintClip.IsEmpty();
  const int cy = m_paintClip.y;
  const int ch = m_paintClip.height;
  int activeIdx = -1;
  wxRect activeRect;
  for (size_t i = 0; i < pageCount; ++i) {
    wxAuiNotebookPage& page = m_pages.Item(i);
    wxAuiTabContainerButton& close = m_tabCloseButtons.Item(i);
    // Row 2 of rows 26 high starts 52 pixels below the top of the strip.
    const int top = m_rect.y + rows.row[i] * rowHeight;
    wxRect r(rows.x[i], top, stripWidth - rows.x[i] - indent, m_rect.height);
    // A row that merely touches the clip is skipped: a clip from 26 to 52 draws row 1, while row 0
    // ends at 26 and row 2 starts at 52.
    if (clipped && (top >= cy + ch || top + rowHeight <= cy)) {
      // Outside the repainted area: keep the hit rectangle without drawing.
      page.rect = wxRect(rows.x[i], top, rows.width[i], rowHeight).Intersect(m_rect);
      continue;
    }
    // A copy, because DrawTab takes a pointer to a non-const width.
    int width = rows.width[i];
    int ext = 0;
    m_art->DrawTab(*dc, wnd, page, r, close.curState, &page.rect, &close.rect, &ext, &width);
    page.rect.Intersect(m_rect);  // a tab wider than the strip is clicked where it shows
    if (page.active) {
      activeIdx = static_cast<int>(i);
      activeRect = r;
    }
  }
  // Set only when the active tab's row was drawn, so a partial repaint doesn't draw it outside its
  // area.
  if (activeIdx >= 0) {
    wxAuiNotebookPage& page = m_pages.Item(activeIdx);
    wxAuiTabContainerButton& close = m_tabCloseButtons.Item(activeIdx);
    int width = rows.width[activeIdx];
    int ext = 0;
    m_art->DrawTab(*dc, wnd, page, activeRect, close.curState, &page.rect, &close.rect, &ext, &width);
    page.rect.Intersect(m_rect);
  }
}

// Tests against the rectangles of the last Render. A strip button wins over the tab beneath it,
// but a tab's own close mark still counts as the tab. hit is written only on success.
bool AuiTabContainer::TabHitTest(int x, int y, wxWindow** hit) const {
  if (!m_rect.Contains(x, y)) return false;
  wxAuiTabContainerButton* button = nullptr;
  if (ButtonHitTest(x, y, &button) && button && button->location != wxCENTER) return false;
  for (size_t i = m_tabOffset; i < m_pages.GetCount(); ++i) {
    const wxAuiNotebookPage& page = m_pages.Item(i);
    if (page.rect.Contains(x, y)) {
      if (hit) *hit = page.window;
      return true;
    }
  }
  return false;
}

// Looks at the strip's buttons before the close marks. A disabled strip button is still reported,
// so the caller has to check its state; a disabled close mark is not. The pointer leads into the
// container's array and lasts until that array changes.
bool AuiTabContainer::ButtonHitTest(int x, int y, wxAuiTabContainerButton** hit) const {
  if (!m_rect.Contains(x, y)) return false;
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    const wxAuiTabContainerButton& b = m_buttons.Item(i);
    if (b.rect.Contains(x, y) && !(b.curState & wxAUI_BUTTON_STATE_HIDDEN)) {
      if (hit) *hit = const_cast<wxAuiTabContainerButton*>(&b);
      return true;
    }
  }
  for (size_t i = 0; i < m_tabCloseButtons.GetCount() && i < m_pages.GetCount(); ++i) {
    const wxAuiTabContainerButton& b = m_tabCloseButtons.Item(i);
    if (b.rect.Contains(x, y) &&
        !(b.curState & (wxAUI_BUTTON_STATE_HIDDEN | wxAUI_BUTTON_STATE_DISABLED))) {
      if (hit) *hit = const_cast<wxAuiTabContainerButton*>(&b);
      return true;
    }
  }
  return false;
}

// Adds up the tabs from the offset on as RenderSingleLine would place them, without drawing. The
// button widths come from the last render. A strip without scroll buttons counts every tab as
// visible.
bool AuiTabContainer::IsTabVisible(int tabPage, int tabOffset, wxDC* dc, wxWindow* wnd) {
  if (!dc || !dc->IsOk() || !m_art) return false;
  bool hasScroll = false;
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    const int id = m_buttons.Item(i).id;
    if (id == wxAUI_BUTTON_LEFT || id == wxAUI_BUTTON_RIGHT) hasScroll = true;
  }
  if (!hasScroll) return true;
  if (tabPage < tabOffset) return false;
  int rightWidth = 0;
  int leftWidth = 0;
  for (size_t i = 0; i < m_buttons.GetCount(); ++i) {
    const wxAuiTabContainerButton& b = m_buttons.Item(i);
    if (b.location == wxRIGHT) rightWidth += b.rect.width;
    if (b.location == wxLEFT) leftWidth += b.rect.width;
  }
  int x = leftWidth > 0 ? leftWidth : m_art->GetIndentSize();
  for (size_t i = tabOffset; i < m_pages.GetCount(); ++i) {
    // The same limit at which RenderSingleLine stops drawing tabs; the two have to agree.
    if (m_rect.width - (x + rightWidth) < 3) return false;
    const wxAuiNotebookPage& page = m_pages.Item(i);
    int ext = 0;
    MeasureTab(dc, wnd, i, page.active, TabCloseState(page), &ext);
    x += ext;
    // A tab too wide for the whole strip counts as visible though it is cut off, or no offset
    // could ever show it. With a strip of 400 and buttons taking 42 and 14, that holds from 345
    // pixels on.
    if (static_cast<int>(i) == tabPage)
      return x <= m_rect.width - rightWidth || ext > m_rect.width - rightWidth - leftWidth;
  }
  return true;
}

// Whether a tab is visible at an offset only grows as the offset grows towards the tab (fewer
// tabs before it, each as wide as ever), and it is never visible at an offset beyond it. So the
// first offset up to `high` at which it is visible is found by steps down from `high` that
// double in length until one does not show it, then by halving the last step: a few strip
// measures where trying every offset in turn took one for each offset passed (the answer lies
// a strip's width of tabs below the tab, or, scrolling back, mostly one offset below).
int AuiTabContainer::FirstOffsetShowing(int tabPage, int high, wxDC* dc, wxWindow* wnd) {
  if (high < 0 || !IsTabVisible(tabPage, high, dc, wnd)) return -1;
  int shows = high;  // the lowest offset known to show it
  // With high 10 and the answer 4: offsets 9 and 7 show the tab and 3 doesn't, then halving tries
  // 5 and 4, and 4 is returned.
  for (int step = 1; shows > 0; step *= 2) {
    const int probe = std::max(shows - step, 0);
    if (!IsTabVisible(tabPage, probe, dc, wnd)) {
      int hidden = probe;  // the highest offset known not to
      // The tab shows at "shows" and not at "hidden", and the gap shrinks every time, so the loop
      // ends with the two side by side.
      while (shows - hidden > 1) {
        const int middle = hidden + (shows - hidden) / 2;
        if (IsTabVisible(tabPage, middle, dc, wnd))
          shows = middle;
        else
          hidden = middle;
      }
      return shows;
    }
    shows = probe;
  }
  // Reached when the tab shows even at offset 0.
  return 0;
}

// Scrolls as little as needed to show the tab. If it already shows, scrolls back instead as far as
// the last tab stays visible, so that no empty space is left after tabs were closed or the strip
// grew.
void AuiTabContainer::MakeTabVisible(int tabPage, wxWindow* win) {
  if (!win) return;
  wxClientDC dc(win);
  dc.SetFont(win->GetFont());
  const int count = static_cast<int>(m_pages.GetCount());
  if (!IsTabVisible(tabPage, static_cast<int>(m_tabOffset), &dc, win)) {
    // The first offset of 0 .. count at which the tab shows; past the tab none can.
    const int first = FirstOffsetShowing(tabPage, std::min(tabPage, count), &dc, win);
    // -1 means no offset shows the tab, and the strip stays where it is.
    if (first >= 0) {
      SetTabOffset(static_cast<size_t>(first));
      win->Refresh();
    }
    return;
  }
  // Several rows have no offset to take back, and without pages the last index would be -1.
  if (IsMultiRow() || m_pages.IsEmpty()) return;
  const int last = count - 1;
  size_t offset = m_tabOffset;
  // Back to the first offset at which the last tab still shows, each offset on the way showing
  // it too; none when it would not show at one offset less.
  if (offset > 0) {
    // Starts one below the current offset. If the last tab doesn't show there, the result is -1
    // and the offset stays; with offset 6 and the last tab showing from 3 on, it becomes 3.
    const int first = FirstOffsetShowing(last, static_cast<int>(offset) - 1, &dc, win);
    if (first >= 0) offset = static_cast<size_t>(first);
  }
  if (offset != m_tabOffset) {
    SetTabOffset(offset);
    win->Refresh();
  }
}

}  // namespace kor
