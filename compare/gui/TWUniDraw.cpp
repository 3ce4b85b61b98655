// Drawing of one line of a text session's lists (see TWUniDraw.h).
#include "TWUniDraw.h"

#include <algorithm>
#include <vector>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "CListCtrlText3Ex.h"
#include "KORLineGlyphs.h"
#include "Compare.h"
#include "LineTableItem.h"
#include "MainTextWrapper.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "twAppHelpers.h"
#include "twDrawHelpers.h"
#include "twUTF8.h"

namespace {

// Paints a row for three kinds of list: the text panes, the active-line windows and the left map.
// Each drawitem method first asks Ready whether the session can be drawn, then lets
// GetAddVariables work out from the list pointer which role it has. The role flags and the active
// pair are members overwritten on each such call, so they describe only the row being painted.
// Panes and map share drawitem_SetLineBkColor, which gathers the row's facts, leaves the decision
// to twDecideLineColour and turns the answer into a fill and a text colour. Text goes through
// GetNewOffset and FormatStrNew, so only the scrolled-to part is drawn.
struct twUniPaneColours_t {
  wxColour matchBg, matchFg, diffBg, diffFg, navBg, navFg, active, edited, number, indicator;
};

twUniPaneColours_t twUniPaneColours(const korThemes::Theme* theme) {
  const korThemes::Compare& c = korThemes::GetCompare(theme);
  twUniPaneColours_t p;
  p.matchBg = korThemes::wxCol(c.textMatchPair.background);
  p.matchFg = korThemes::wxCol(c.textMatchPair.foreground);
  p.diffBg = korThemes::wxCol(c.textDifferencePair.background);
  p.diffFg = korThemes::wxCol(c.textDifferencePair.foreground);
  p.navBg = korThemes::wxCol(c.textNavigation12Pair.background);
  p.navFg = korThemes::wxCol(c.textNavigation12Pair.foreground);
  // Without a theme the active line gets a fixed pale yellow; the other colours come from what
  // GetCompare returns for the null theme.
  p.active = theme ? korThemes::wxCol(c.textActiveLine) : wxColour(255, 255, 170);
  p.edited = korThemes::wxCol(c.textEditedBlock);
  p.number = korThemes::wxCol(c.textLineNumber);
  p.indicator = korThemes::wxCol(c.textDifferenceIndicator);
  return p;
}

// Sets only the brush, so the outline is drawn with whatever pen the device context holds. Empty
// or negative sizes draw nothing, which lets callers pass the width of a hidden column.
void twUniFillRect(wxDC* dc, const wxColour& colour, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  dc->SetBrush(wxBrush(colour));
  dc->DrawRectangle(x, y, w, h);
}

// Vertical hatch lines of `colour` on the match background (a line the file does not have):
// one-pixel lines every 8 pixels, at the same columns on every row, drawn as rectangles so that
// they stay sharp whatever the device's smoothing does to a hatch brush.
void twUniHatchRect(wxDC* dc, const wxColour& under, const wxColour& colour, int x, int y, int w,
               int h) {
  if (w <= 0 || h <= 0) return;
  twUniFillRect(dc, under, x, y, w, h);
  dc->SetBrush(wxBrush(colour));
  // The first line is moved up to the next multiple of 8: x = 13 starts at 16, then 24, while x =
  // 16 starts at 16 itself. This keeps the columns aligned between rectangles that begin at
  // different places.
  for (int lx = x + ((8 - x % 8) % 8); lx < x + w; lx += 8) dc->DrawRectangle(lx, y, 1, h);
}

// A zero-filled display buffer of `size` characters.
std::vector<wchar_t> twUniDisplayBuffer(int64_t size) {
  // At least 11 characters, and always 8 more than asked: a size of 100 gives 108. The callers
  // rely on this spare room when they write a terminator at index budget.
  return std::vector<wchar_t>(static_cast<size_t>(std::max<int64_t>(size, 3) + 8), 0);
}

}  // namespace

// Null when there is no theme library; twUniPaneColours accepts that.
const korThemes::Theme* twCurrentCompareTheme() {
  korThemes::ThemeLibrary* lib = korThemes::ThemeLibrary::GetPtr();
  return lib ? lib->GetCurrent() : nullptr;
}

// Leaves the three pane flags alone; GetAddVariables clears those itself before calling this.
void CTWUniDraw::ZeroVariables() {
  m_bActiveTop = m_bActiveBottom = false;
  m_bLeftMap = m_bRightMap = m_bMap = false;
}

// Identifies the list by comparing its pointer with the host's lists. It must run before Kind or
// any test of the role flags, because the same object draws different lists in turn.
void CTWUniDraw::GetAddVariables(CListCtrlText3Ex* list) {
  if (!m_pFrame || !m_pFrame->HasSessionData()) return;
  m_bPane1 = m_bPane2 = m_bPane3 = 0;
  ZeroVariables();
  m_nActivePair = 1;
  const bool threeWay = m_pFrame->GetCompareMode() == 4;
  m_bPane1 = list == m_pFrame->GetList(twROLE_PANE1);
  m_bPane2 = list == m_pFrame->GetList(twROLE_PANE2);
  // Pane 3 and the right map are recognised only in compare mode 4, so otherwise their lists get
  // no role.
  m_bPane3 = list == m_pFrame->GetList(twROLE_PANE3) && threeWay;
  // Without a controller the pane roles are known, but the map and active-line flags stay false
  // and the pair stays 1.
  if (!m_pFrame->HasController()) return;
  m_bLeftMap = list == m_pFrame->GetList(twROLE_MAP_LEFT);
  m_bRightMap = list == m_pFrame->GetList(twROLE_MAP_RIGHT) && threeWay;
  m_bMap = m_bLeftMap || m_bRightMap;
  m_bActiveTop = list == m_pFrame->GetList(twROLE_ACTIVE1);
  m_bActiveBottom = list == m_pFrame->GetList(twROLE_ACTIVE2);
  const int pair = m_pFrame->GetActivePair();
  // Any other value from the host leaves the default pair 1.
  if (pair == 1 || pair == 2) m_nActivePair = pair;
}

twListKind CTWUniDraw::Kind() const {
  if (m_bPane1) return twLIST_PANE1;
  if (m_bPane2) return twLIST_PANE2;
  if (m_bPane3) return twLIST_PANE3;
  if (m_bLeftMap) return twLIST_MAP_LEFT;
  if (m_bRightMap) return twLIST_MAP_RIGHT;
  if (m_bActiveTop) return twLIST_ACTIVE_TOP;
  if (m_bActiveBottom) return twLIST_ACTIVE_BOTTOM;
  return twLIST_NONE;
}

// Common gate of the drawitem methods. It refuses while the host is busy or the model is not
// initialised, so a repaint during a compare does not read its tables.
bool CTWUniDraw::Ready(CListCtrlText3Ex* list) const {
  if (!m_pFrame || !list || !m_pFrame->HasSessionData() || m_pFrame->IsBusy()) return false;
  const int mode = m_pFrame->GetCompareMode();
  if (mode != 3 && mode != 4) return false;
  const CMainTextWrapper* model = m_pFrame->GetResultModel();
  return m_pFrame->HasController() && model && model->GetInited();
}

tagRECT CTWUniDraw::ToRECT(const wxRect& r) { return CListCtrlText3Ex::ToRECT(r); }
wxRect CTWUniDraw::ToCRect(const tagRECT& r) { return CListCtrlText3Ex::ToCRect(r); }

// Null text or a set blank flag draws an empty string. drawitem_Frame uses this for the line
// number.
void CTWUniDraw::drawitem_bookmarks(wxDC* dc, wxRect& rect, const wchar_t* text, int blank) {
  if (!m_pFrame || !m_pFrame->HasSessionData() || !dc) return;
  kor::DoDrawTextUnmeasured(*dc, blank || !text ? wxString() : wxString(text), rect.x, rect.y);
}

// textColour and isCurrent are in-out: an early return or twTEXT_KEEP leaves the colour as it was,
// and isCurrent is only ever set to 1. Callers must therefore give both a starting value.
void CTWUniDraw::drawitem_SetLineBkColor(const korThemes::Theme* theme, CListCtrlText3Ex* list,
                                         wxDC* dc, int line, wxRect& rect, wxColour& textColour,
                                         int item, unsigned type0, unsigned type1,
                                         unsigned type2, unsigned, int& isCurrent,
                                         const int* mapLine, const int* mapItem) {
  (void)line;
  if (!m_pFrame || !m_pFrame->HasSessionData() || !list || !dc) return;
  const CMainTextWrapper* model = m_pFrame->GetResultModel();
  if (!model || !model->GetInited() || !m_pFrame->HasController()) return;
  GetAddVariables(list);
  const twPaneDisplay& d = m_pFrame->GetDisplay();
  if (m_bActiveTop && (!d.showActiveLineWindow || !m_pFrame->GetSidePresent(1))) return;
  if (m_bActiveBottom && (!d.showActiveLineWindow || !m_pFrame->GetSidePresent(2))) return;
  // A map row needs both pointers, though only their presence is tested; drawitem_Maps passes its
  // item for each, and pane drawing passes null.
  if (m_bMap && (!mapLine || !mapItem)) return;
  twLineColourInput in;
  in.kind = Kind();
  in.showMode = m_pFrame->GetShowMode();
  in.activePair = m_nActivePair;
  in.printing = d.printing;
  in.markEmpty = d.markEmptyLines;
  in.degenerate12 = m_pFrame->IsDegenerate(1);
  in.degenerate23 = m_pFrame->IsDegenerate(2);
  in.item = item;
  in.type0 = type0;
  in.type1 = type1;
  in.type2 = type2;
  // posA is the position on the pane's own side for panes 1 and 2. Pane 2 is the second side of
  // pair 1 and the first side of pair 2, so its two positions come from different pairs.
  if (m_bPane1) {
    in.posA = m_pFrame->GetDiffPos1(1);
    in.posB = m_pFrame->GetDiffPos2(1);
  } else if (m_bPane2) {
    in.posA = m_pFrame->GetDiffPos2(1);
    in.posB = m_pFrame->GetDiffPos1(2);
  } else {
    // Pane 3 always belongs to pair 2; maps and active-line windows follow the current view mode.
    const int view = m_bPane3 ? 2 : m_pFrame->GetViewMode();
    in.posA = m_pFrame->GetDiffPos1(view);
    in.posB = m_pFrame->GetDiffPos2(view);
  }
  const twLineColour c = twDecideLineColour(in);
  const twUniPaneColours_t p = twUniPaneColours(theme);
  switch (c.fill) {
    case twFILL_MATCH: twUniFillRect(dc, p.matchBg, rect.x, rect.y, rect.width, rect.height); break;
    case twFILL_DIFF: twUniFillRect(dc, p.diffBg, rect.x, rect.y, rect.width, rect.height); break;
    case twFILL_DIFF_HATCH:
      twUniHatchRect(dc, p.matchBg, p.diffBg, rect.x, rect.y, rect.width, rect.height);
      break;
    case twFILL_NAV: twUniFillRect(dc, p.navBg, rect.x, rect.y, rect.width, rect.height); break;
    case twFILL_NAV_HATCH:
      twUniHatchRect(dc, p.matchBg, p.navBg, rect.x, rect.y, rect.width, rect.height);
      break;
    case twFILL_DARK:
      twUniFillRect(dc, twDrawHelpers::GetDarkerColor(p.diffBg), rect.x, rect.y, rect.width,
               rect.height);
      break;
    case twFILL_DARK_HATCH:
      twUniHatchRect(dc, p.matchBg, twDrawHelpers::GetDarkerColor(p.diffBg), rect.x, rect.y,
                rect.width, rect.height);
      break;
    case twFILL_NONE: break;
  }
  switch (c.text) {
    case twTEXT_MATCH: textColour = p.matchFg; break;
    case twTEXT_DIFF: textColour = p.diffFg; break;
    case twTEXT_NAV: textColour = p.navFg; break;
    case twTEXT_YELLOW: textColour = wxColour(255, 255, 0); break;
    case twTEXT_KEEP: break;
  }
  if (c.isCurrent) isCurrent = 1;
}

// Draws one row of pane 1 or 2, back to front: background, number and marker columns, then text
// and focus frame. printMode switches to measured column widths and ignores the selection.
void CTWUniDraw::drawitem_Frame(unsigned char printMode, twxtagDRAWITEMSTRUCT* record,
                                CListCtrlText3Ex* list) {
  if (!record || !record->hDC || !Ready(list)) return;
  const korThemes::Theme* theme = twCurrentCompareTheme();
  const twUniPaneColours_t colours = twUniPaneColours(theme);
  GetAddVariables(list);
  if (!m_bPane1 && !m_bPane2) return;
  twPaneHost* f = m_pFrame;
  CMainTextWrapper* model = f->GetResultModel();
  const twPaneDisplay& d = f->GetDisplay();
  const bool has1 = f->GetSidePresent(1) != 0, has2 = f->GetSidePresent(2) != 0;
  // side is the model table and frame the number of the horizontal scroll position. Pane 2 reads
  // table 1 in pair 1 but table 2 in pair 2, which exists only in compare mode 4.
  int side = 0, frame = 1;
  if (m_bPane1) {
    if (!has1) return;
  } else {
    if (!has2) return;
    if (m_nActivePair == 1) side = 1;
    else if (m_nActivePair == 2 && f->GetCompareMode() == 4) side = 2;
    else return;
    frame = 2;
  }
  wxDC* dc = static_cast<wxDC*>(record->hDC);
  const int h = std::max(f->GetHScrollPos(frame), 0);
  const int item = record->itemID;
  const int showMode = f->GetShowMode();
  // When printing, the item already is the aligned row; on screen the show mode may hide rows, so
  // it has to be translated. The row counts from 0 and the model from 1, hence the line + 1 below.
  const int64_t line =
      printMode && d.printing ? item : twItemToRow(*model, side, showMode, item);
  const unsigned state = list->GetItemState(item);
  const bool selected = (state & twLVIS_SELECTED) && printMode == 0;
  int rowType = 0;
  int64_t real = 0;
  LineTableItem* entry = model->GetLineData(side, line + 1, 0, 0, &rowType, &real, nullptr);
  // Both types stay 0 unless both sides are present, so a single file shows no differences.
  unsigned type0 = 0, type1 = 0;
  if (has1 && has2) {
    type0 = static_cast<unsigned>(model->GetDiff(0, line + 1, 0));
    type1 = static_cast<unsigned>(model->GetDiff(1, line + 1, 0));
  }
  // Used only for the text colour of a selected row, which does not get its colour from
  // drawitem_SetLineBkColor.
  const bool changed = m_nActivePair == 1 && has1 && has2 && (type0 == 1 || type1 == 1) &&
                       model->GetAllCount(0) > 0 && model->GetAllCount(1) > 0;
  int numberWidth = 0;
  if (d.showLineNumbers) {
    numberWidth = list->GetColumnWidth(0);
    if (printMode) {
      // The printed column is as wide as the largest line count: for tables of 950, 1200 and 0
      // lines, the width of "1200". The same width then applies to the other rows and to both
      // panes.
      const int64_t most = std::max({model->GetAllCount(0), model->GetAllCount(1),
                                     model->GetAllCount(2)});
      if (most > 0) numberWidth = dc->GetTextExtent(wxString::Format("%lld", (long long)most)).x;
    }
  }
  int markWidth = 0;
  const bool markColumn = d.indicateDifferences &&
                          ((m_bPane1 && model->GetAllCount(1) > 0 && has2) ||
                           (m_bPane2 && (model->GetAllCount(0) > 0 || model->GetAllCount(2) > 0)));
  if (markColumn)
    markWidth = printMode ? dc->GetTextExtent(wxT("<> ")).x : list->GetColumnWidth(1);

  // The line's text.
  const char* text = nullptr;
  // Starts at -1 so that a row without an entry differs from an empty line of length 0.
  int64_t length = -1;
  uint32_t tabs = 0;
  int loneCR = 0, edited = 0;
  if (entry) {
    tabs = entry->tabs;
    loneCR = IsCROnly(entry->flags) ? 1 : 0;
    int tookEdited = 0;
    text = GetERLineFromItem(entry, false, &length, &tookEdited);
    edited = (entry->flags & twLINE_EDITED) || tookEdited ? 1 : 0;
  }
  // Extra buffer room for expanded tabs: 3 tabs at a tab stop of 4 add 12 characters.
  const int64_t tabRoom = static_cast<int64_t>(tabs) * d.tabStop;
  int tabExtra = 0, byteExtra = 0;
  // With no text the scroll offset is used as it is. Otherwise GetNewOffset also sets byteExtra,
  // the correction added to h to find the first byte to draw.
  int c0 = h;
  if (text && length > 0)
    c0 = f->GetNewOffset(text, static_cast<int>(std::min<int64_t>(length, INT32_MAX)), h,
                         tabExtra, byteExtra);

  wxRect rect = ToCRect(record->rcItem);
  rect.width += 1;  // the record's right edge is inclusive
  wxColour textColour = colours.matchFg;
  int markStart = rect.x - 2;
  // Each fill covers part of the one before: row colour, edited colour over the whole row, then
  // the number and marker columns. Another order would paint over the columns.
  if (!selected) {
    int isCurrent = 0;
    drawitem_SetLineBkColor(theme, list, dc, static_cast<int>(line), rect, textColour, item,
                            type0, type1, 0, 0, isCurrent, nullptr, nullptr);
    if (edited)
      twUniFillRect(dc, colours.edited, rect.x, rect.y, rect.width - 1, rect.height);
    if (numberWidth && d.showLineNumbers) {
      const int cx = printMode ? rect.x : 0;
      twUniFillRect(dc, colours.number, cx, rect.y, numberWidth, rect.height);
      markStart = cx + numberWidth;
    }
    if (d.indicateDifferences && model->GetAllCount(1) > 0 && has2)
      twUniFillRect(dc, colours.number, markStart, rect.y, markWidth, rect.height);
  } else {
    if (m_nActivePair == 1) {
      // Difference positions count from 1 and items from 0, so position 25 marks item 24.
      const bool current = item == f->GetDiffPos1(1) - 1 || item == f->GetDiffPos2(1) - 1;
      twUniFillRect(dc, current ? colours.navBg : colours.active, rect.x, rect.y, rect.width - 1,
               rect.height);
    }
    markStart = 0;
    if (numberWidth && d.showLineNumbers) {
      twUniFillRect(dc, colours.number, 0, rect.y, numberWidth, rect.height);
      markStart = numberWidth;
    }
    // markWidth is 0 when there is no marker column, and the fill then does nothing.
    twUniFillRect(dc, colours.indicator, markStart, rect.y, markWidth, rect.height);
  }

  // Numbers and markers, in the match foreground.
  dc->SetTextForeground(colours.matchFg);
  // A copy of the rectangle whose left edge moves right past each column, while rect keeps the
  // full row for the focus frame.
  wxRect t = rect;
  bool columnsRan = false;
  if (d.showLineNumbers) {
    columnsRan = true;
    t.x += 2;
    wxString number;
    if (twShowsLineNumber(entry != nullptr, static_cast<unsigned>(rowType), real))
      number = wxString::Format("%lld", static_cast<long long>(real));
    drawitem_bookmarks(dc, t, number.wc_str(), number.empty());
    t.x += numberWidth;
  }
  if (d.indicateDifferences) {
    columnsRan = true;
    const wchar_t* marker =
        twDiffMarker(showMode, f->BothPathsSet(), side, type0, type1);
    // The marker is drawn in pane 1 only; pane 2 still leaves its column's width free.
    if (marker && m_bPane1) kor::DoDrawTextUnmeasured(*dc, marker, t.x + 3, t.y);
    // A printed list of matches needs no marker column, so the text moves left into its place.
    if (showMode != twSHOW_MATCH || !printMode) t.x += markWidth;
  }

  // The visible part of the text.
  if (!text || length < 0) return;
  // Four bytes per visible column are enough for the longest UTF-8 character: 100 columns allow
  // 400 bytes. Printing uses a fixed limit of 4096.
  int64_t budget = printMode ? 4096 : 4 * static_cast<int64_t>(f->GetColsWidthInChars(frame - 1));
  budget = std::min(budget, length);
  const int64_t start = byteExtra + static_cast<int64_t>(h);
  int64_t end = length;
  // With h = 10, byteExtra = 2, a budget of 400 and 1000 bytes of text, start is 12 and end 412,
  // exactly 400 bytes. With only 50 bytes, the other branch gives end 50 and a budget of 39, one
  // more than the 38 bytes left.
  if (length - start > budget) end = std::min(length, h + budget + byteExtra);
  else budget = length + 1 - start;
  int textColumn = 0;
  // An empty line has end 0, and a row scrolled beyond its text has start at or past end; neither
  // draws text.
  if (end != 0 && budget >= 0 && start < end && list->GetColumn(2, &textColumn)) {
    std::vector<wchar_t> buffer = twUniDisplayBuffer(budget + tabRoom);
    unsigned count = 0;
    if (!f->FormatStrNew(text + start, static_cast<int>(end - start), buffer.data(),
                         static_cast<int>(budget), count, static_cast<int>(tabs), 0, loneCR, 0,
                         static_cast<int>(end), c0, nullptr))
      buffer[0] = 0;
    buffer[static_cast<size_t>(budget)] = 0;
    // A selected row lies on the active or navigation colour, so its text colour is chosen here
    // and not taken from textColour.
    dc->SetTextForeground(selected ? (changed ? colours.diffFg : colours.matchFg) : textColour);
    kor::DoDrawTextUnmeasured(*dc, wxString(buffer.data()), t.x + (columnsRan ? 5 : 0), t.y);
  }
  // The focus frame has a transparent brush, so the row stays visible inside it. It is never
  // printed.
  if (!printMode && wxWindow::FindFocus() == list && (state & twLVIS_FOCUSED)) {
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(rect.x, rect.y + 2, rect.width - 1, rect.height);
  }
}

// Draws the line recorded for a pane, not a row of the list itself: the host supplies its number
// and type, and the item in the record is not used.
void CTWUniDraw::drawitem_Bottom(unsigned char, twxtagDRAWITEMSTRUCT* record,
                                 CListCtrlText3Ex* list) {
  if (!record || !record->hDC || !Ready(list)) return;
  const twUniPaneColours_t colours = twUniPaneColours(twCurrentCompareTheme());
  GetAddVariables(list);
  twPaneHost* f = m_pFrame;
  const twPaneDisplay& d = f->GetDisplay();
  if (m_bActiveTop) {
    if (!d.showActiveLineWindow || !f->GetSidePresent(1)) return;
  } else if (m_bActiveBottom) {
    if (!d.showActiveLineWindow || !f->GetSidePresent(2)) return;
  } else {
    return;
  }
  wxDC* dc = static_cast<wxDC*>(record->hDC);
  CMainTextWrapper* model = f->GetResultModel();
  const int h = std::max(f->GetHScrollPos(5), 0);
  int pane = 0, table = 0;
  // In pair 1 the top window shows pane 1 and the bottom one pane 2. In pair 2 the top shows pane
  // 3 from table 3 and the bottom again pane 2, now from table 2.
  if (m_nActivePair == 1) pane = m_bActiveTop ? 1 : 2, table = m_bActiveTop ? 0 : 1;
  else if (m_nActivePair == 2) pane = m_bActiveTop ? 3 : 2, table = m_bActiveTop ? 3 : 2;
  else return;
  const int64_t budget0 = 4 * static_cast<int64_t>(f->GetColsWidthInChars(m_bActiveTop ? 3 : 4));
  const bool closed = f->IsOneClosed(pane);
  const int64_t line = f->GetBottomLine(pane);
  const int type = f->GetBottomDiff(pane);
  LineTableItem* entry = line > 0 ? model->GetLineData(table, line, 1, 0, nullptr, nullptr, nullptr)
                                  : nullptr;
  wxRect rect = ToCRect(record->rcItem);
  rect.width += 1;
  // The button-face strip up to the window's right end goes down first, and the line's own
  // background is laid over it.
  twUniFillRect(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), rect.x, rect.y,
           f->GetActiveLineRight() - rect.x, rect.height);
  dc->SetTextForeground(colours.matchFg);
  twUniFillRect(dc, colours.number, rect.x - 2, rect.y, rect.width + 2, rect.height);
  // A closed side still gets its background, so nothing of the former line remains visible.
  if (closed) return;
  int numberWidth = 0;
  if (d.showLineNumbers && !m_bMap) {
    wxString number;
    // Types above 1 are fillers; they keep the number blank, and the same test below withholds
    // their text.
    if ((type == 0 || type == 1) && line > 0) number = wxString::Format("%lld", (long long)line);
    kor::DoDrawTextUnmeasured(*dc, number, rect.x, rect.y);
    numberWidth = list->GetColumnWidth(0);
  }
  const char* text = nullptr;
  int64_t length = 0;
  uint32_t tabs = 0;
  int loneCR = 0;
  if (entry) {
    tabs = entry->tabs;
    loneCR = IsCROnly(entry->flags) ? 1 : 0;
    const char* t = GetERLineFromItem(entry, false, &length);
    if (line > 0 && (type == 0 || type == 1)) text = t;
  }
  // Empty lines stop here, after their number has been drawn.
  if (!text || length <= 0) return;
  int tabExtra = 0, byteExtra = 0;
  f->GetNewOffset(text, static_cast<int>(std::min<int64_t>(length, INT32_MAX)), h, tabExtra,
                  byteExtra);
  int64_t budget = std::min(budget0, length);
  int64_t end = length;
  // With h = 20, no byteExtra and a budget of 240, a 500-byte line ends at 260. A 100-byte line
  // gives end 100 and budget 81; scrolled to h = 120 the budget becomes -19 and the next test
  // returns.
  if (length - h > budget) end = std::min(length, h + budget + byteExtra);
  else budget = length + 1 - h - byteExtra, end = length;
  if (end == 0 || budget < 0 || h + byteExtra >= end) return;
  int textColumn = 0;
  if (!list->GetColumn(1, &textColumn)) return;
  std::vector<wchar_t> buffer = twUniDisplayBuffer(budget + static_cast<int64_t>(tabs) * d.tabStop);
  unsigned count = 0;
  if (!f->FormatStrNew(text + h + byteExtra, static_cast<int>(end - h - byteExtra), buffer.data(),
                       static_cast<int>(budget), count, static_cast<int>(tabs), 0, loneCR, 0,
                       static_cast<int>(end), 0, nullptr))
    buffer[0] = 0;
  // Ends the string at the budget; the helper's spare characters keep this index inside the buffer
  // even without tabs.
  buffer[static_cast<size_t>(budget)] = 0;
  dc->SetTextForeground(colours.matchFg);
  kor::DoDrawTextUnmeasured(*dc, wxString(buffer.data()), numberWidth + 3, rect.y);
}

// Paints rows of the left map only, and only while it is in use with both sides present.
void CTWUniDraw::drawitem_Maps(unsigned char, twxtagDRAWITEMSTRUCT* record,
                               CListCtrlText3Ex* list) {
  if (!record || !record->hDC || !Ready(list)) return;
  const korThemes::Theme* theme = twCurrentCompareTheme();
  GetAddVariables(list);
  twPaneHost* f = m_pFrame;
  if (m_bActiveTop || m_bActiveBottom || !m_bLeftMap) return;
  if (!f->LeftMapInUse() || !f->GetSidePresent(1) || !f->GetSidePresent(2)) return;
  // With all lines shown, an item equals its aligned row, so item + 1 can address the model
  // without translation.
  if (f->GetShowMode() != twSHOW_ALL) return;
  wxDC* dc = static_cast<wxDC*>(record->hDC);
  CMainTextWrapper* model = f->GetResultModel();
  const int item = record->itemID;
  const unsigned state = list->GetItemState(item);
  LineTableItem* e0 = model->GetLineDataOnly(0, item + 1, 0);
  LineTableItem* e1 = model->GetLineDataOnly(1, item + 1, 0);
  static twAppHelpers app;  // the content flags of a type letter
  int a = 0, b = 0, unused = 0;
  // The first output belongs to side one and the second to side two, so each entry fills only its
  // own flag and the other goes to unused. A missing entry leaves 0.
  if (e0) app.GetDiffOnSymb(e0->letter, a, unused);
  if (e1) app.GetDiffOnSymb(e1->letter, unused, b);
  wxRect rect = ToCRect(record->rcItem);
  rect.width += 1;
  wxColour textColour = twUniPaneColours(theme).matchFg;
  int isCurrent = 0;
  drawitem_SetLineBkColor(theme, list, dc, item, rect, textColour, item, a, b, 0, 0, isCurrent,
                          &item, &item);
  // Drawn last, so the grey of the focused row replaces its difference colour.
  if (state & twLVIS_FOCUSED) twUniFillRect(dc, wxColour(198, 198, 198), rect.x, rect.y, rect.width, rect.height);
}
