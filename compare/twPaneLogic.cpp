// The windowless decisions of the text panes (see twPaneLogic.h).
#include "twPaneLogic.h"

#include <algorithm>

#include "MainTextWrapper.h"

namespace {

// Works out what the text panes show and where they scroll, from plain values, the line model and
// a host interface, without touching a window itself. Colours, markers, row numbers, counts and
// vertical targets are pure results that the caller applies. Horizontal scrolling is the
// exception: twOnHScroll drives the host and calls itself for the partner bars, with
// g_hscrollArmed as the shared state that stops the moves from echoing. In the vertical functions
// -1 means that no scroll is to be made.
bool twPaneInRange(unsigned t, unsigned lo, unsigned hi) { return t >= lo && t <= hi; }
bool twPaneIsOneOf(unsigned t, unsigned a, unsigned b) { return t == a || t == b; }

twLineColour twPaneColour(twLineFill fill, twLineText text, int current = 0) {
  twLineColour c;
  c.fill = fill;
  c.text = text;
  c.isCurrent = current;
  return c;
}

// The mirroring switch of the horizontal bars, one for the whole program: set while no mirrored
// move is being made. Every move of a bar is carried to its partners; the moves made for them
// find the switch clear and carry nothing back.
bool g_hscrollArmed = true;

}  // namespace

// Decides by precedence: the show mode settles the colour alone, then the kind of list picks the
// rule. A difference type counts from 1 to 4, and a degenerate pair is coloured as matching
// whatever its types say.
twLineColour twDecideLineColour(const twLineColourInput& in) {
  const bool pane1 = in.kind == twLIST_PANE1;
  const bool pane2 = in.kind == twLIST_PANE2;
  const bool map = in.kind == twLIST_MAP_LEFT;
  if (in.showMode == twSHOW_DIFF) return twPaneColour(twFILL_DIFF, twTEXT_DIFF);
  if (in.showMode == twSHOW_MATCH) return twPaneColour(twFILL_MATCH, twTEXT_MATCH);
  // The positions count from 1 and items from 0, so posA 12 marks item 11; a negative position
  // marks nothing.
  const bool atA = in.posA >= 0 && in.item == in.posA - 1;
  const bool atB = in.posB >= 0 && in.item == in.posB - 1;
  if (pane1) {
    if (twPaneInRange(in.type0, 1, 4) && !in.degenerate12) {
      if (atA)
        return in.printing ? twPaneColour(twFILL_NONE, twTEXT_KEEP)
                           : twPaneColour(twFILL_NAV, twTEXT_NAV, 1);
      const bool hatch = in.markEmpty && twPaneIsOneOf(in.type0, 2, 4);
      return twPaneColour(hatch ? twFILL_DIFF_HATCH : twFILL_DIFF, twTEXT_DIFF);
    }
    return twPaneColour(twFILL_MATCH, twTEXT_MATCH);
  }
  if (pane2) {
    const bool r12 = twPaneInRange(in.type1, 1, 4) && !in.degenerate12;
    const bool r23 = twPaneInRange(in.type2, 1, 4) && !in.degenerate23;
    if (!r12 && !r23) return twPaneColour(twFILL_MATCH, twTEXT_MATCH);
    if (atA || atB) {
      if (in.printing || in.activePair == 2) return twPaneColour(twFILL_NONE, twTEXT_KEEP);
      // When the line differs in both pairs, both must call for the hatch: type1 3 with type2 1
      // gives a plain fill. When only the first pair differs, type1 3 is enough.
      const bool hatch = in.markEmpty && twPaneIsOneOf(in.type1, 3, 4) &&
                         (!(r12 && r23) || twPaneIsOneOf(in.type2, 2, 4));
      return twPaneColour(hatch ? twFILL_NAV_HATCH : twFILL_NAV, twTEXT_NAV, 1);
    }
    if (in.activePair == 1) {
      // Either pair is enough here, unlike on the current line: type1 3 with type2 1 is hatched.
      const bool hatch = in.markEmpty && (twPaneIsOneOf(in.type1, 3, 4) || twPaneIsOneOf(in.type2, 2, 4));
      return twPaneColour(hatch ? twFILL_DIFF_HATCH : twFILL_DIFF, twTEXT_DIFF);
    }
    return twPaneColour(twFILL_NONE, twTEXT_YELLOW);
  }
  if (map) {
    // Not every difference type counts on the map: type0 3 together with type1 2 falls through to
    // the match colour.
    const bool content = in.type1 == 1 || twPaneIsOneOf(in.type1, 3, 4) || in.type0 == 1 ||
                         twPaneIsOneOf(in.type0, 2, 4);
    if (!in.degenerate12 && content) {
      if (atA || atB) return twPaneColour(twFILL_NAV, twTEXT_NAV, 1);
      const bool hatch = in.markEmpty && twPaneIsOneOf(in.type0, 2, 4);
      return twPaneColour(hatch ? twFILL_DARK_HATCH : twFILL_DARK, twTEXT_DIFF);
    }
    return twPaneColour(twFILL_MATCH, twTEXT_MATCH);
  }
  return twPaneColour(twFILL_NONE, twTEXT_KEEP);
}

const wchar_t* twDiffMarker(int showMode, bool bothPaths, int side, unsigned type0,
                            unsigned type1) {
  if (showMode == twSHOW_MATCH || !bothPaths) return nullptr;
  // Clearing both types makes every test below fail, so sides from 2 up get no marker.
  if (side >= 2) type0 = type1 = 0;
  const bool filler0 = twPaneInRange(type0, 2, 4), filler1 = twPaneInRange(type1, 2, 4);
  if (type0 == 1 && type1 == 1) return L"*";
  if (type0 == 1 && filler1) return L"<!";
  if (filler0 && type1 == 1) return L"!>";
  if (filler0 && filler1) return L"!!";
  return nullptr;
}

int64_t twItemToRow(const CMainTextWrapper& model, int table, int showMode, int64_t item) {
  switch (showMode) {
    // The model numbers its lines from 1: item 4 asks for number 5, and an answer of 9 is row 8.
    case twSHOW_DIFF: return model.GetVirtLineNumByDiffAndFakeNum(table, item + 1) - 1;
    case twSHOW_MATCH: return model.GetVirtLineNumByMatchNum(table, item + 1) - 1;
    default: return item;
  }
}

// The model's reverse maps hold the position that follows a row's own (its number plus 1), so
// that 0 can stand for "none"; the item number is one less.
int64_t twRowToItemNumber(const CMainTextWrapper& model, int table, int showMode, int64_t row) {
  int64_t n = row;
  switch (showMode) {
    case twSHOW_DIFF: n = model.GetDiffAndFakeNumByVirtLineNum(table, row); break;
    case twSHOW_MATCH: n = model.GetMatchNumByVirtLineNum(table, row); break;
    default: return row;
  }
  // A row without a number also ends as item 0, so the caller cannot tell it from the first item.
  return n > 0 ? n - 1 : 0;
}

twPaneCounts twLinesCountForShows(const CMainTextWrapper& model, int showMode, int view,
                                  bool threeWay, const int loaded[3], int64_t oldCount3) {
  twPaneCounts c;
  c.count3 = oldCount3;
  if (showMode == twSHOW_DIFF) {
    c.count1 = model.GetDiffAndFakeCount(0);
    c.count2 = model.GetDiffAndFakeCount(view == 1 ? 1 : 2);
    c.count3 = model.GetDiffAndFakeCount(3);
  } else if (showMode == twSHOW_MATCH) {
    c.count1 = model.GetMatchCount(0);
    c.count2 = view == 2 ? model.GetMatchCount(2) : view == 1 ? model.GetMatchCount(1) : 0;
    c.count3 = model.GetMatchCount(3);
  } else {
    c.count1 = model.GetAllCount(0);
    c.count2 = view == 1 ? model.GetAllCount(1) : 0;
  }
  // Both panes get the longest count so that they scroll over the same range: 100 and 120 lines
  // give 120 each. It is taken before the loaded test, so the count of a side that is not loaded
  // still takes part.
  int64_t most = std::max(c.count1, c.count2);
  if (threeWay) most = std::max(most, c.count3);
  c.count1 = loaded[0] ? most : 0;
  c.count2 = loaded[1] ? most : 0;
  return c;
}

int twNumberColumnWidth(int64_t count, bool showNumbers,
                        const std::function<int(const wxString&)>& measure) {
  if (!showNumbers) return 0;
  // The count is the largest number the column has to show, so its width fits all the others.
  return measure(wxString::Format("%lld", static_cast<long long>(count))) + 6;
}

twPaneColumnWidths twPaneColumns(int clientWidth, int numberWidth, int markWidth) {
  twPaneColumnWidths w;
  w.number = std::max(numberWidth, 0);
  w.mark = std::max(markWidth, 0);
  w.text = std::max(clientWidth - w.number - w.mark, 0);
  return w;
}

int twColsWidthInChars(int textPixels, double avgCharWidth) {
  if (avgCharWidth <= 0) return -1;
  // The fraction is dropped before the 5 spare characters are added: 800 pixels at 7.5 give 106 +
  // 5 = 111.
  return static_cast<int>(textPixels / avgCharWidth) + 5;
}

int twVScrollTarget(const twVScrollInput& in) {
  const int p = in.info.nPos, n = in.info.nMin, x = in.info.nMax, g = in.info.nPage;
  int t = p;
  switch (in.code) {
    case twSB_LINEUP: t = in.kind == 1 ? p - in.lines : p - 1; break;
    case twSB_LINEDOWN: t = in.kind == 1 ? p + in.lines : p + 1; break;
    case twSB_PAGEDOWN: t = p + in.countPerPage <= x + 1 - g ? p + in.countPerPage : x - g; break;
    case twSB_PAGEUP: t = p - in.countPerPage >= n ? p - in.countPerPage : 0; break;
    // Returns at once, past the checks below, so it answers the minimum even when the bar is
    // already there.
    case twSB_TOP: return n;
    case twSB_BOTTOM: t = g > 1 ? x - g : x; break;
    case twSB_THUMBTRACK: t = in.position; break;
    case twSB_THUMBPOSITION: t = in.mouseHigher ? 0 : p; break;
    default: t = p;
  }
  if (t < n) {
    if (p == n) return -1;
    t = n;
  }
  // Small overshoots pass: with maximum 99 and page 20 the last full page starts at 80, so 82 is
  // returned and 83 gives -1.
  if (t - (x - g + 1) >= 3) return -1;
  return t;
}

int twEnsureVisibleTop(int item, bool centre, int currentTop, int countPerPage, int minimum,
                       int maximum) {
  const int half = centre ? countPerPage / 2 : 0;
  if (!centre && item >= currentTop && item <= currentTop + countPerPage) return -1;
  if (centre && item == currentTop + half) return -1;
  if (item - half == currentTop) return -1;
  // Centring item 50 with 20 lines a page asks for top 40; without centring the item itself
  // becomes the top line. The minimum is applied last and wins if the maximum lies below it.
  return std::max(std::min(item - half, maximum), minimum);
}

// The position is not held to the bar's range here, and a code that moves nothing gives position 0
// with moved false.
twHScrollStep twHScrollTarget(int code, const tagSCROLLINFO& bar, int position) {
  const int cur = bar.nPos;
  twHScrollStep s;
  s.moved = true;
  switch (code) {
    case twSB_LINEUP:
    case twHS_TK_LINEUP:
    case twHS_TK_PAGEUP: s.position = cur - 1; break;
    case twSB_LINEDOWN:
    case twHS_TK_LINEDOWN: s.position = cur + 1; break;
    case twSB_TOP:
    case twHS_TK_TOP: s.position = bar.nMin; break;
    case twSB_BOTTOM:
    case twHS_TK_BOTTOM: s.position = bar.nMax; break;
    case twHS_TK_PAGEDOWN: s.position = cur + bar.nPage; break;
    case twSB_RIGHT10: s.position = cur + 10; break;
    case twSB_LEFT10: s.position = cur - 10; break;
    case twHS_TK_THUMBTRACK: s.position = position; break;
    default: s.position = 0, s.moved = false;
  }
  return s;
}

int twMirrorPosition(int position, int sourceRange, int targetRange) {
  if (sourceRange == 0) return 0;
  // Position 50 of 200 becomes 20 of 80. The product is formed in 64 bits, as two large int values
  // could overflow before the division.
  return static_cast<int>(static_cast<int64_t>(position) * targetRange / sourceRange);
}

void twResetHScrollMirror() { g_hscrollArmed = true; }

void twOnHScroll(twHScrollHost& host, int code, int position, int bar, bool mirrored,
                 int& lastPos) {
  tagSCROLLINFO info;
  if (bar < 1 || bar > 4 || !host.GetBarInfo(bar, info)) return;
  twHScrollStep step = twHScrollTarget(code, info, position);
  int p = step.position;
  if (step.moved) {
    host.SetBarPosition(bar, p);
    if (mirrored) {
      host.SetBarPosition(bar, position);
      p = position;
    }
  }
  // lastPos is shared by reference with the nested calls, so a partner's move changes it too; a
  // bar that stays put is still handled when the last position recorded was another.
  if (p == info.nPos && info.nPos == lastPos) return;
  lastPos = p;
  const bool hsynch = host.HorizontalSynch();
  // With synchronised panes a mirrored move finds the switch clear and leaves the active pane
  // alone.
  if ((bar == 1 || bar == 3) && host.ActivePane() != bar && (g_hscrollArmed || !hsynch))
    host.SwitchPane(bar);
  if (g_hscrollArmed) {
    g_hscrollArmed = false;
    tagSCROLLINFO self, b1, b2, b4;
    host.GetBarInfo(bar, self);
    // Read back from the bar after the move, so that the partners follow the position it really
    // holds.
    const int t = self.nPos;
    const int r1 = host.GetBarInfo(1, b1) ? b1.nMax : 0;
    const int r2 = host.GetBarInfo(2, b2) ? b2.nMax : 0;
    const int r4 = host.GetBarInfo(4, b4) ? b4.nMax : 0;
    if (bar == 1 && hsynch) {
      twOnHScroll(host, twHS_TK_THUMBTRACK, twMirrorPosition(t, r1, r2), 2, mirrored, lastPos);
    } else if (bar == 2 && hsynch) {
      twOnHScroll(host, twHS_TK_THUMBTRACK, twMirrorPosition(t, r2, r1), 1, mirrored, lastPos);
    } else if (bar == 4 && host.BottomSynch()) {
      // The original code is passed on, so a line step moves the pane's bar by one from its own
      // position; the scaled position counts only for tracking or when mirrored is set.
      if (hsynch || host.ActivePane() == 1) twOnHScroll(host, code, twMirrorPosition(t, r4, r1), 1, mirrored, lastPos);
      if (hsynch || host.ActivePane() == 2) twOnHScroll(host, code, twMirrorPosition(t, r4, r2), 2, mirrored, lastPos);
    }
    // The next move, whatever it is, is carried over again.
    g_hscrollArmed = true;
  }
  if (code == twSB_ENDSCROLL) return;
  host.RepaintAfterHScroll(bar);
}

tagRECT twPageBounds(int top, int perPage, int mapTop, int lineHeight, int mapColumnWidth) {
  tagRECT r;
  r.left = 1;
  r.right = mapColumnWidth - 1;
  // With top 120, mapTop 100 and 2 pixels a line the page starts at 40, and 30 lines a page end it
  // at 100. A page above the map's top gives negative values.
  r.top = static_cast<int64_t>(top - mapTop) * lineHeight;
  r.bottom = static_cast<int64_t>(top + perPage - mapTop) * lineHeight;
  return r;
}
