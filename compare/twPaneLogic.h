// The decisions behind the panes of a text session, kept apart from the windows: which
// background and text colour a line gets, which marker stands in the indicator column, how pane
// items map to rows of the aligned result under each show mode, how many items each pane holds,
// the column widths, the targets of vertical and horizontal scrolling and the page-bounds frame
// of the left map.
#pragma once
#include <cstdint>
#include <functional>
#include <wx/string.h>

#include "twOwnerDrawRecords.h"

class CMainTextWrapper;

// The kind of line list being drawn.
enum twListKind {
  twLIST_NONE = 0,
  twLIST_PANE1,
  twLIST_PANE2,
  twLIST_PANE3,
  twLIST_MAP_LEFT,
  twLIST_MAP_RIGHT,
  twLIST_ACTIVE_TOP,
  twLIST_ACTIVE_BOTTOM
};

// Show modes of a session.
enum { twSHOW_ALL = 0, twSHOW_DIFF = 1, twSHOW_MATCH = 2 };

// The background a line gets.
enum twLineFill {
  twFILL_NONE = 0,     // nothing painted
  twFILL_MATCH,        // match background
  twFILL_DIFF,         // difference background
  twFILL_DIFF_HATCH,   // difference background, vertical hatch (an empty line)
  twFILL_NAV,          // navigation background (first line of the current difference)
  twFILL_NAV_HATCH,
  twFILL_DARK,         // the difference background made darker (map column)
  twFILL_DARK_HATCH
};

// The colour its text gets.
enum twLineText { twTEXT_KEEP = 0, twTEXT_MATCH, twTEXT_DIFF, twTEXT_NAV, twTEXT_YELLOW };

struct twLineColourInput {
  twListKind kind = twLIST_NONE;
  int showMode = twSHOW_ALL;
  int activePair = 1;
  bool printing = false;     // a printout is running
  bool markEmpty = true;     // "Mark Empty Lines"
  bool degenerate12 = false; // pair 1-2 holds no real compare
  bool degenerate23 = false;
  int item = 0;              // pane item (map: displayed line - 1)
  unsigned type0 = 0, type1 = 0, type2 = 0;
  // Current-difference positions (1-based items, -1 for none). Pane 1 and the maps: the
  // navigator's first and second position of the list's view; pane 2: the second position of
  // pair 1-2 and the first of pair 2-3.
  int posA = -1, posB = -1;
};

struct twLineColour {
  twLineFill fill = twFILL_NONE;
  twLineText text = twTEXT_KEEP;
  int isCurrent = 0;
};

// The background and text colour of one line.
twLineColour twDecideLineColour(const twLineColourInput& in);

// The marker of the indicator column of pane 1 ("*", "<!", "!>", "!!") or null. `side` is the
// table the pane shows; types of sides 2 and above count as 0.
const wchar_t* twDiffMarker(int showMode, bool bothPaths, int side, unsigned type0,
                            unsigned type1);

// A line shows its real number when it has an entry, is of type 0 or 1 and has a real line.
inline bool twShowsLineNumber(bool hasEntry, unsigned type, int64_t realLine) {
  return hasEntry && type <= 1 && realLine > 0;
}


// ---- Show modes and line mapping ----
// The 0-based row of pane item `item` under the show mode (the item itself for mode 0).
int64_t twItemToRow(const CMainTextWrapper& model, int table, int showMode, int64_t item);
// The item number (from 1) of row `row` (from 1) under the show mode; 0 when the row has none.
int64_t twRowToItemNumber(const CMainTextWrapper& model, int table, int showMode, int64_t row);

struct twPaneCounts {
  int64_t count1 = 0, count2 = 0, count3 = 0;
};
// The item counts of the panes: the largest of the sides' counts under the show mode for every
// loaded side, 0 for the others. `view` is the pair in view (1 or 2).
twPaneCounts twLinesCountForShows(const CMainTextWrapper& model, int showMode, int view,
                                  bool threeWay, const int loaded[3], int64_t oldCount3 = 0);

// ---- Column widths ----
struct twPaneColumnWidths {
  int number = 0;  // line numbers
  int mark = 0;    // difference marker
  int text = 0;
};
// The width of the line-number column for `count` lines: the measured digits plus 6, or 0
// with line numbers off.
int twNumberColumnWidth(int64_t count, bool showNumbers,
                        const std::function<int(const wxString&)>& measure);
twPaneColumnWidths twPaneColumns(int clientWidth, int numberWidth, int markWidth);
// Text column width in characters: pixels / average character width + 5; -1 when unknown.
int twColsWidthInChars(int textPixels, double avgCharWidth);

// ---- Vertical scrolling of a line list ----
enum twScrollCode {
  twSB_LINEUP = 0,
  twSB_LINEDOWN = 1,
  twSB_PAGEUP = 2,
  twSB_PAGEDOWN = 3,
  twSB_THUMBPOSITION = 4,  // thumb released
  twSB_THUMBTRACK = 5,
  twSB_TOP = 6,
  twSB_BOTTOM = 7,
  twSB_ENDSCROLL = 8,
  twSB_LEFT10 = 9,         // horizontal wheel: ten positions left
  twSB_RIGHT10 = 10,
  twSB_OTHER = 99
};

struct twVScrollInput {
  int code = twSB_OTHER;
  int lines = 1;          // wheel: items per step
  int kind = 0;           // 0 scroll bar, 1 wheel
  int position = 0;       // thumb position of the event
  tagSCROLLINFO info;     // nPos P, nMin N, nMax X, nPage G
  int countPerPage = 0;
  bool mouseHigher = false;  // thumb release: the mouse is above its last thumb position
};
// The new top item, or -1 when the list does not move.
int twVScrollTarget(const twVScrollInput& in);

// The new top item that makes `item` visible (centred when asked), or -1 when nothing moves.
int twEnsureVisibleTop(int item, bool centre, int currentTop, int countPerPage, int minimum,
                       int maximum);

// ---- Horizontal scrolling and its mirroring ----
struct twHScrollStep {
  int position = 0;
  bool moved = false;
};
// Event codes of the horizontal bars: the numbers 0 to 10 (twScrollCode) that the panes and the
// controller pass, and the toolkit's own scroll events, which the windows translate to these.
enum {
  twHS_TK_LINEUP = 100,
  twHS_TK_LINEDOWN,
  twHS_TK_TOP,
  twHS_TK_BOTTOM,
  twHS_TK_PAGEUP,
  twHS_TK_PAGEDOWN,
  twHS_TK_THUMBTRACK,
  twHS_TK_THUMBRELEASE
};
// The bar's new position for an event code with its current state.
twHScrollStep twHScrollTarget(int code, const tagSCROLLINFO& bar, int position);
// A position of one bar carried to another by the ratio of their ranges (0 for a source range
// of 0).
int twMirrorPosition(int position, int sourceRange, int targetRange);

// What the horizontal scrolling needs of the session: the four bars (1 to 3 panes, 4 the
// active-line windows), the settings and the repaints.
class twHScrollHost {
 public:
  virtual ~twHScrollHost() = default;
  virtual bool GetBarInfo(int bar, tagSCROLLINFO& info) = 0;
  virtual void SetBarPosition(int bar, int position) = 0;
  virtual bool HorizontalSynch() const = 0;
  virtual bool BottomSynch() const = 0;
  virtual int ActivePane() const = 0;
  virtual void SwitchPane(int pane) = 0;
  // Repaints: 1 pane 1, 2 pane 2, 4 the active-line windows and the map.
  virtual void RepaintAfterHScroll(int bar) = 0;
};

// Scrolls horizontal bar `bar` for event `code` and mirrors the move to the partner bars.
// `lastPos` is the caller's last handled position.
void twOnHScroll(twHScrollHost& host, int code, int position, int bar, bool mirrored,
                 int& lastPos);
// Re-arms the mirroring (tests; a fresh process starts armed).
void twResetHScrollMirror();

// ---- Page bounds of the left map ----
// The frame around the rows pane `top`..`top + perPage` shows, in map coordinates.
tagRECT twPageBounds(int top, int perPage, int mapTop, int lineHeight, int mapColumnWidth);
