// Paints one line of a text session's lists: a pane line (line number, difference marker and
// text on the background of its difference type), the active-line window's line and one item
// of the scrollable map column. Made on the stack for one item and thrown away.
#pragma once
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "twOwnerDrawRecords.h"
#include "twPaneHost.h"

class wxDC;
class CListCtrlText3Ex;
namespace korThemes {
class Theme;
}

class CTWUniDraw {
 public:
  explicit CTWUniDraw(twPaneHost* frame) : m_pFrame(frame) {}
  virtual ~CTWUniDraw() = default;

  void ZeroVariables();
  void GetAddVariables(CListCtrlText3Ex* list);
  void drawitem_Frame(unsigned char printMode, twxtagDRAWITEMSTRUCT* item, CListCtrlText3Ex* list);
  void drawitem_Bottom(unsigned char printMode, twxtagDRAWITEMSTRUCT* item, CListCtrlText3Ex* list);
  void drawitem_Maps(unsigned char printMode, twxtagDRAWITEMSTRUCT* item, CListCtrlText3Ex* list);
  void drawitem_SetLineBkColor(const korThemes::Theme* theme, CListCtrlText3Ex* list, wxDC* dc,
                               int line, wxRect& rect, wxColour& textColour, int item,
                               unsigned type0, unsigned type1, unsigned type2, unsigned type3,
                               int& isCurrent, const int* mapLine, const int* mapItem);
  void drawitem_bookmarks(wxDC* dc, wxRect& rect, const wchar_t* text, int blank);
  static tagRECT ToRECT(const wxRect& r);
  static wxRect ToCRect(const tagRECT& r);

  int m_nActivePair = 1;
  int m_bPane1 = 0, m_bPane2 = 0, m_bPane3 = 0;
  bool m_bActiveTop = false, m_bActiveBottom = false;
  bool m_bLeftMap = false, m_bRightMap = false, m_bMap = false;

 private:
  bool Ready(CListCtrlText3Ex* list) const;
  twListKind Kind() const;

  twPaneHost* m_pFrame;
};

// The theme whose compare colours the lists paint with; null when none is current.
const korThemes::Theme* twCurrentCompareTheme();
