// The tabs of one strip of our docking notebook: the pages it shows, its buttons, how it is
// laid out in one scrolling row or in several rows, and what lies under a point.
#pragma once
#include <wx/aui/auibook.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "AuiTabArt.h"
#include "TabRows.h"

namespace kor {

class AuiTabContainer {
 public:
  AuiTabContainer();
  virtual ~AuiTabContainer();

  // Takes ownership of the art (deleting the previous one); forgets measured tab sizes.
  void SetArtProvider(AuiTabArt* art);
  // Puts a copy of the same art in place: measured tab sizes stay valid.
  void ReplaceArtCopy(AuiTabArt* art);
  AuiTabArt* GetArtProvider() const { return m_art; }

  // Notebook style flags; rebuilds the strip buttons from them.
  void SetFlags(unsigned int flags);
  unsigned int GetFlags() const { return m_flags; }
  bool IsMultiRow() const { return (m_flags & korAUI_NB_MULTIPLE_LINES) != 0; }

  bool AddPage(wxWindow* page, const wxAuiNotebookPage& info);
  bool InsertPage(wxWindow* page, const wxAuiNotebookPage& info, size_t idx);
  bool MovePage(wxWindow* page, size_t newIdx);
  bool RemovePage(wxWindow* page);
  bool SetActivePage(wxWindow* page);
  bool SetActivePage(size_t page);
  void SetNoneActive();
  int GetActivePage() const;
  // The tab under (x, y) as the strip was last drawn (see TabAreasHold); false on a strip button
  // or outside any tab.
  bool TabHitTest(int x, int y, wxWindow** hit) const;
  // Strip buttons that are not hidden, then tab close buttons neither hidden nor disabled.
  bool ButtonHitTest(int x, int y, wxAuiTabContainerButton** hit) const;
  wxWindow* GetWindowFromIdx(size_t idx) const;
  int GetIdxFromWindow(const wxWindow* page) const;
  size_t GetPageCount() const { return m_pages.GetCount(); }
  // The writable page (and page list) may change what a tab measures: the rows laid out last
  // are no longer taken as they stand.
  wxAuiNotebookPage& GetPage(size_t idx) {
    DropLastRows();
    return m_pages.Item(idx);
  }
  const wxAuiNotebookPage& GetPage(size_t idx) const { return m_pages.Item(idx); }
  wxAuiNotebookPageArray& GetPages() {
    DropLastRows();
    return m_pages;
  }
  const wxAuiNotebookPageArray& GetPages() const { return m_pages; }
  // A new caption for the page at idx; only that tab is measured again.
  void SetPageCaption(size_t idx, const wxString& caption);
  void SetPageBitmap(size_t idx, const wxBitmapBundle& bitmap);

  void SetNormalFont(const wxFont& font);
  void SetSelectedFont(const wxFont& font);
  void SetMeasuringFont(const wxFont& font);
  void SetColour(const wxColour& colour);
  void SetActiveColour(const wxColour& colour);
  // Shows the active page's window first, then hides every other page's.
  void DoShowHide();
  void SetRect(const wxRect& rect, wxWindow* wnd = nullptr);
  const wxRect& GetStripRect() const { return m_rect; }

  void RemoveButton(int id);
  void AddButton(int id, int location, const wxBitmapBundle& normalBitmap = wxBitmapBundle(),
                 const wxBitmapBundle& disabledBitmap = wxBitmapBundle());
  wxAuiTabContainerButtonArray& GetButtons() {
    DropTabAreas();
    return m_buttons;
  }

  size_t GetTabOffset() const { return m_tabOffset; }
  void SetTabOffset(size_t offset) {
    if (offset != m_tabOffset) DropTabAreas();
    m_tabOffset = offset;
  }
  bool IsTabVisible(int tabPage, int tabOffset, wxDC* dc, wxWindow* wnd);
  // Scrolls a one-row strip so that the tab shows, and back while its last tab stays visible.
  void MakeTabVisible(int tabPage, wxWindow* win);

  // The first page showing oldWindow shows newWindow instead; false when none does.
  bool SwapPages(wxWindow* oldWindow, wxWindow* newWindow);

  // Height of one tab row (multi-row) or of the whole strip (one row); -1 until calculated.
  int GetRowHeight() const { return m_rowHeight; }
  void SetRowHeight(int h) {
    if (h != m_rowHeight) DropTabAreas();
    m_rowHeight = h;
  }

  // Whether the click areas of the tabs and buttons (worked out as the strip is drawn) still
  // hold: nothing that moves them changed since the last drawing.
  bool TabAreasHold() const { return m_areasHold; }

  // A tab's size and advance as the art measures it, from the cache when it has them. With a
  // null dc a client DC of wnd is made only if the tab must be measured.
  wxSize MeasureTab(wxDC* dc, wxWindow* wnd, size_t idx, bool active, int closeState, int* xExtent);
  // Rows of the strip for a strip width, every tab measured as active with a close button.
  TabRows LayoutRows(wxDC* dc, wxWindow* wnd, int stripWidth, int* tallest);
  // The rows (and tallest tab) before and after the tab at idx (a valid index) takes the
  // caption, which it has on return.
  void LayoutRowsAroundCaption(wxWindow* wnd, int stripWidth, size_t idx, const wxString& caption, TabRows& before,
                               int& tallestBefore, TabRows& after, int& tallestAfter);
  // Number of times a tab was measured by the art (not from the cache).
  size_t GetMeasureCount() const { return m_measured; }

 protected:
  // Measures every tab but the one at skip (any index past the last measures all) as
  // LayoutRows does, into extents and heights (skip's left 0); returns the tallest tab's height.
  int MeasureRowTabs(wxDC* dc, wxWindow* wnd, size_t skip, std::vector<int>& extents, std::vector<int>& heights);
  virtual void Render(wxDC* dc, wxWindow* wnd);
  void RenderSingleLine(wxDC* dc, wxWindow* wnd);
  void RenderMultipleLines(wxDC* dc, wxWindow* wnd);
  // The close-button state each tab should show from the flags.
  int TabCloseState(const wxAuiNotebookPage& page) const;
  void PrepareTabCloseButtons();
  void ForgetMeasures() {
    m_measures.clear();
    m_pageMeasures.clear();
    DropLastRows();
  }
  // A page changed: the rows are laid out again, and the click areas with them.
  void DropLastRows() {
    m_lastRows.valid = false;
    DropTabAreas();
  }
  void DropTabAreas() { m_areasHold = false; }

  AuiTabArt* m_art = nullptr;
  wxAuiNotebookPageArray m_pages;
  wxAuiTabContainerButtonArray m_buttons;
  wxAuiTabContainerButtonArray m_tabCloseButtons;
  wxRect m_rect;
  size_t m_tabOffset = 0;
  int m_rowHeight = -1;
  unsigned int m_flags = 0;
  wxRect m_paintClip;  // the part being repainted; empty for all of it
  bool m_areasHold = false;

 private:
  struct Measure {
    wxSize size;
    int xExtent = 0;
  };
  // What a tab's measure depends on besides the font: the same as its key in m_measures.
  struct PageMeasure {
    bool valid = false;
    bool closeHidden = false;
    wxSize bitmap;
    wxString caption;
    Measure measure;
  };
  std::wstring MeasureKey(const wxAuiNotebookPage& page, wxWindow* wnd, bool active,
                         int closeState) const;
  static wxSize BitmapKeySize(const wxAuiNotebookPage& page, wxWindow* wnd);
  // The first offset of 0 .. high at which tabPage is visible, or -1 when it is not visible at
  // high (nor, then, at any lower offset).
  int FirstOffsetShowing(int tabPage, int high, wxDC* dc, wxWindow* wnd);
  // The tabs as the last whole layout measured them, and the rows it made, while no page has
  // changed since: a rename measures its own tab alone and breaks the rows again from it.
  // Never kept for fixed-width tabs or pages with bitmaps (their measures follow the strip and
  // the window's scale).
  struct LastRows {
    bool valid = false;
    std::vector<int> extents;
    std::vector<int> heights;
    int tallest = 0;
    int indent = 0;
    int stripWidth = 0;
    TabRows rows;
  };
  // The measures kept hold: no page changed since they were taken.
  bool LastRowsHold() const { return m_lastRows.valid && m_lastRows.extents.size() == m_pages.GetCount(); }
  // The kept rows, broken again first when the indent or the strip width is not theirs.
  const TabRows& LastRowsAt(int indent, int stripWidth);
  // Keeps what a whole layout measured and made, where tabs may be kept so (`noBitmaps`: the
  // pages are known to have none).
  void KeepLastRows(std::vector<int>&& extents, std::vector<int>&& heights, int indent, int stripWidth,
                    const TabRows& rows, bool noBitmaps = false);
  std::unordered_map<std::wstring, Measure> m_measures;
  // The last measure of the tab at each place, active and not (index 2 * place + active):
  // a strip laid out again finds its unchanged tabs here without building their keys.
  std::vector<PageMeasure> m_pageMeasures;
  size_t m_measured = 0;
  LastRows m_lastRows;
};

}  // namespace kor
