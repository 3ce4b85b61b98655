// The owner-drawn virtual line list behind every line column of a text session (the panes,
// the active-line windows and the scrollable map columns). It holds no text: an item count, a
// line height, a scroll position and the states of a few items; each visible item is handed
// to the session's drawing (CTWUniDraw) and painted into one buffered context.
#pragma once
#include <map>
#include <memory>

#include <wx/dc.h>
#include <wx/font.h>

#include "korControl.h"
#include "twOwnerDrawRecords.h"
#include "twListKeys.h"
#include "twPaneHost.h"
#include "twSelectionList.h"

class CListCtrlText3Ex : public korThemes::korControl {
 public:
  CListCtrlText3Ex(twPaneHost* host, wxWindow* parent, wxWindowID id,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(10, 15),
                   long style = 0x80200000);
  ~CListCtrlText3Ex() override;

  void SetTWSession(twPaneHost* host) { m_pSession = host; }
  void SetRole(int role) { m_role = static_cast<unsigned char>(role); }
  int GetRole() const { return m_role; }

  // ---- Font and metrics ----
  void SetFontNew(const wxFont& font, int flag);
  int GetStringWidthW(const wchar_t* text, int length);
  int GetCharWidthW(const wchar_t* text);
  // The text's width measured by a drawing context of the list in its font; each text once for
  // a font and scale (the columns are set with the same few texts at every size event).
  int GetStringWidth(const wxString& text);
  // Texts measured by a drawing context for GetStringWidth so far, by every list.
  static long StringWidthsMeasured();
  double GetAvgCharWidth() const { return m_dAvgCharWidth; }
  int GetLineHeight() const { return m_nLineHeight; }
  // While one lives, lists given the same font on the same scale measure each text once: "A"
  // and the sample of SetFontNew are measured by the first list and taken by the others.
  class FontPass {
   public:
    FontPass();
    ~FontPass();
    FontPass(const FontPass&) = delete;
    FontPass& operator=(const FontPass&) = delete;

   private:
    friend class CListCtrlText3Ex;
    FontPass* outer_;
    wxFont font_;
    double scale_ = 0;
    std::map<wxString, wxSize> extents_;
  };

  // ---- Columns ----
  int GetColumnWidth(int column) const;
  bool SetColumnWidth(int column, int width);
  bool GetColumn(int column, int* width) const;

  // ---- Items and geometry ----
  bool SetItemCountEx(int flag, int count);
  bool SetItemCount(int count) { return SetItemCountEx(0, count); }
  int GetItemCount() const { return m_vScrollInfo.nMax; }
  int UpdateCountPerPage(bool flag);
  int GetCountPerPage() const { return m_nCountPerPage; }
  void twGetClientRect(tagRECT& rect) const;
  bool GetItemRect(int item, tagRECT* rect) const;
  bool IsItemVisible(int& item) const;
  int GetTopIndex() const { return m_vScrollInfo.nPos; }
  bool GetScrollInfo(int bar, tagSCROLLINFO& info);
  // ---- Selection ----
  // Item state (twLVIS_ bits) of the line's first entry, 0 when it is not listed.
  unsigned GetItemState(int item) const;
  // A listed line keeps its entry unless state is 0 (which removes it); an unlisted line is
  // listed with a non-zero state. The line is limited to the item count.
  bool SetItemState(int item, unsigned state, unsigned mask, bool redraw = false);
  void DeselectAll();
  void SelectSingleLine(int line);
  // The first / last item with the selected state, -1 without one.
  int GetFirstSelected() const;
  int GetLastSelected() const;
  // The last item with the focus, -1 without one.
  int GetLastSelectedItem() const;
  void RemoveFocused() { m_selectedItems.ClearFocus(); }
  const twSelectionList& GetSelectedList() const { return m_selectedItems; }
  // The line under a client point (the last line below the end), -1 for an empty list.
  int SubItemHitTest(const wxPoint& point) const;
  // A click's selection: the line under the point (or `line` when 0 or more) with the
  // modifiers held.
  void TestSelection(const wxPoint& point, bool invalidate, int line, bool control, bool shift);
  // Select-all of the main window on this pane.
  void SelectAllLines();

  // ---- Input ----
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnRMouseDown(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  // The key record's handling; false when the key goes on to others.
  bool ProcessKeyEvent(ProcessKeyData& key);
  static tagRECT ToRECT(const wxRect& r);
  static wxRect ToCRect(const tagRECT& r);

  // ---- Painting ----
  // Paints the background and the visible items into dc (the paint handler's buffered
  // context, or a memory context for a capture).
  void PaintItems(wxDC& dc);
  int DrawItemNew(twxtagDRAWITEMSTRUCT* request);
  void InvalidateItem(int item);
  void RedrawItems(int first, int last);
  void Invalidate(int erase) { Refresh(erase == 1); }
  // Paint statistics: items drawn by the last paint.
  int GetLastPaintItems() const { return m_nLastPaintItems; }

  // ---- Scrolling ----
  void OnVScrollAux(int code, int lines, int position, int kind);
  void RedrawOnVScroll(int delta, int top, int kind);
  bool Scroll(int top);
  bool EnsureVisible(int item, bool centre);
  bool EnsureVisibleCenter(int item) { return EnsureVisible(item, true); }

  bool Show(bool show = true) override;
  int m_bSyncScrolled = 0;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBkgnd(wxEraseEvent&) {}
  void OnVScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnResize(wxSizeEvent& event);
  twListKind Kind() const;
  void SetBar();
  bool Usable() const;
  // The text's extent in the list's font, taken from the font pass when one lives.
  wxSize MeasureText(const wxString& text);

  twPaneHost* m_pSession;
  wxSize m_charSize;
  tagSCROLLINFO m_vScrollInfo;
  int m_nLastTop = 0;
  wxPoint m_lastThumbMouse;
  int m_nLastWidth = -1;  // the client width the last size event brought
  double m_dAvgCharWidth = 0;
  // GetStringWidth's widths, for the font and scale they were measured in.
  wxFont m_widthsFont;
  double m_dWidthsScale = 0;
  std::map<wxString, int> m_stringWidths;
  twSelectionList m_selectedItems;
  int m_columnWidths[3] = {0, 0, 0};
  int m_nLineHeight = 0;
  int m_nCountPerPage = 0;
  int m_nItemCount = 0;
  unsigned char m_role = 0;
  int m_nLastPaintItems = 0;

  wxDECLARE_EVENT_TABLE();
};
