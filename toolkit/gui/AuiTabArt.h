// Tab art of our docking notebook: the interface every tab art implements, and the default art
// used where no themed art is installed. The interface keeps the toolkit's order of calls with
// two additions: the height of one tab row handed over with the sizing information, and a
// forced tab width when a tab is drawn (multi-row strips widen their tabs to fill a row).
#pragma once
#include <wx/aui/auibook.h>
#include <wx/bmpbndl.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

// Notebook style bit, next after the toolkit's middle-click close: lay the tabs of every strip
// out in as many rows as they need instead of one scrolling row.
enum : unsigned int { korAUI_NB_MULTIPLE_LINES = 1u << 14 };

namespace kor {

class AuiTabArt {
 public:
  AuiTabArt() = default;
  virtual ~AuiTabArt() = default;

  virtual AuiTabArt* Clone() = 0;
  virtual void SetFlags(unsigned int flags) = 0;
  // tabCtrlSize: the whole strip; rowHeight: the height of one tab row, -1 when none yet.
  virtual void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, int rowHeight) = 0;

  virtual void SetNormalFont(const wxFont& font) = 0;
  virtual void SetSelectedFont(const wxFont& font) = 0;
  virtual void SetMeasuringFont(const wxFont& font) = 0;
  virtual void SetColour(const wxColour& colour) = 0;
  virtual void SetActiveColour(const wxColour& colour) = 0;

  virtual void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) = 0;
  virtual void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) = 0;
  // With a null forcedWidth the tab takes its natural width; otherwise it is drawn exactly
  // *forcedWidth wide and *xExtent grows by the difference. In a multi-row strip inRect's top
  // is the top of the tab's row and the tab is drawn one row tall there.
  virtual void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page,
                       const wxRect& inRect, int closeButtonState, wxRect* outTabRect,
                       wxRect* outButtonRect, int* xExtent, int* forcedWidth) = 0;
  virtual void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId,
                          int buttonState, int orientation, wxRect* outRect) = 0;
  virtual wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                            const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                            int* xExtent) = 0;
  // Lets the user pick a page; the index picked or -1.
  virtual int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items, int activeIdx) = 0;
  virtual int GetIndentSize() = 0;
  virtual int GetBorderWidth(wxWindow* wnd) = 0;
  virtual int GetAdditionalBorderSpace(wxWindow* wnd) = 0;
  virtual int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                 const wxSize& requiredBmpSize) = 0;
  virtual void UpdateColoursFromSystem() {}
};

// The default look: flat tabs on a slightly darker strip, the active tab in the window colour
// with an accent line on top, buttons and close marks drawn with lines.
class AuiDefaultTabArt : public AuiTabArt {
 public:
  AuiDefaultTabArt();

  AuiTabArt* Clone() override;
  void SetFlags(unsigned int flags) override;
  void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, int rowHeight) override;
  void SetNormalFont(const wxFont& font) override;
  void SetSelectedFont(const wxFont& font) override;
  void SetMeasuringFont(const wxFont& font) override;
  void SetColour(const wxColour& colour) override;
  void SetActiveColour(const wxColour& colour) override;
  void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
               int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent,
               int* forcedWidth) override;
  void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                  int orientation, wxRect* outRect) override;
  wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                    bool active, int closeButtonState, int* xExtent) override;
  int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& items, int activeIdx) override;
  int GetIndentSize() override;
  int GetBorderWidth(wxWindow* wnd) override;
  int GetAdditionalBorderSpace(wxWindow* wnd) override;
  int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                         const wxSize& requiredBmpSize) override;
  void UpdateColoursFromSystem() override;

  // Width of every tab with the fixed-width style (follows the last sizing information).
  int GetFixedTabWidth() const { return m_fixedTabWidth; }
  int GetRowHeight() const { return m_rowHeight; }

 protected:
  // Side of the square close mark and of the strip buttons.
  int ButtonSize() const;
  // The tallest of the pages' tabs with a sample caption, each with its bitmap (or with
  // `forced` when that is set); 0 without pages. A tab's height follows its bitmap's height
  // alone, so each height of bitmap is measured once.
  int TallestSampleTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPageArray& pages, const wxBitmapBundle& forced);

  wxFont m_normalFont;
  wxFont m_selectedFont;
  wxFont m_measuringFont;
  wxColour m_baseColour;
  wxColour m_activeColour;
  wxColour m_borderColour;
  unsigned int m_flags = 0;
  int m_fixedTabWidth = 100;
  int m_tabCtrlHeight = -1;
  int m_rowHeight = -1;
  // ButtonSize's answer for m_normalFont; 0 until it is asked.
  mutable int m_buttonSize = 0;
};

}  // namespace kor
