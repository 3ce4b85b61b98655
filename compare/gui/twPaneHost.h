// What the line lists of a text session and their drawing need of the session: its mode and
// show mode, the result model, the display settings, the controller's pair, frame and scroll
// state, the navigator's current difference, the line formatting and the lists themselves.
// The session tab implements it; tests implement it over an engine result.
#pragma once
#include <cstdint>
#include <wx/gdicmn.h>

#include "twPaneLogic.h"

class CListCtrlText3Ex;
class CMainTextWrapper;
class twScaleMapRows;
struct stSelDrawParams;

// Roles of the lists of a session.
enum twListRole {
  twROLE_PANE1 = 0,
  twROLE_PANE2 = 1,
  twROLE_PANE3 = 2,
  twROLE_MAP_LEFT = 3,
  twROLE_MAP_RIGHT = 4,
  twROLE_ACTIVE1 = 5,
  twROLE_ACTIVE2 = 6,
  twROLE_COUNT = 7
};

// Window ids of the lists, by role.
inline int twListId(int role) {
  static const int ids[twROLE_COUNT] = {11023, 11024, 11025, 11028, 11029, 11026, 11027};
  return role >= 0 && role < twROLE_COUNT ? ids[role] : -1;
}

// The display settings of a session and the application switches the panes read.
struct twPaneDisplay {
  bool showLineNumbers = true;      // "Show Line Numbers"
  bool showTabs = false;            // "ShowTabs"
  bool showLineTerminators = false; // "ShowLineTerminators"
  int tabStop = 2;                  // "TabStopValue"
  bool markEmptyLines = true;       // "Mark Empty Lines"
  bool wrapLongLines = false;       // "WrapLongLines"
  bool relationLines = false;       // "RelationLinesMode"
  bool scaledMap = false;           // the inverse of "ScrollableMap"
  // Application switches.
  bool indicateDifferences = true;  // "Indicate Differences in Diff View"
  bool showActiveLineWindow = false;// "Show Active Line Window"
  bool verticalSynch = true;        // "VerticalScrollSynch"
  bool horizontalSynch = true;      // "HorizontalScrollSynch"
  bool bottomSynch = true;          // "BottomScrollSynch"
  bool printing = false;            // a printout is running
};

class twPaneHost {
 public:
  virtual ~twPaneHost() = default;

  // ---- Session ----
  virtual bool HasSessionData() const = 0;
  // A compare runs or the result model is being rebuilt.
  virtual bool IsBusy() const = 0;
  virtual int GetCompareMode() const = 0;
  virtual int GetShowMode() const = 0;
  virtual void SetShowMode(int mode) = 0;
  // Side 1, 2 or 3 holds a file.
  virtual int GetSidePresent(int side) const = 0;
  // Both file paths of the session are set.
  virtual bool BothPathsSet() const = 0;
  virtual const twPaneDisplay& GetDisplay() const = 0;
  virtual CListCtrlText3Ex* GetList(int role) const = 0;
  // The height of one map line in pixels.
  virtual int GetMapItemHeight() const { return 2; }

  // ---- Controller ----
  virtual bool HasController() const = 0;
  // The result model; null without one.
  virtual CMainTextWrapper* GetResultModel() const = 0;
  virtual int GetActivePair() const = 0;
  virtual int GetActiveFrame() const = 0;
  // Makes frame 1, 2 or 3 the active one (after a pane scrolled).
  virtual void SwitchFrames(int frame) = 0;
  virtual bool IsDegenerate(int pair) const { return false; }
  // The horizontal offset in characters of frame 1 to 3 (5: the active-line windows).
  virtual int GetHScrollPos(int frame) const = 0;
  // Text width in characters of pane 1, 2, 3 and active-line windows 1, 2 (index 0 to 4).
  virtual int GetColsWidthInChars(int index) const = 0;
  // The controller's horizontal scroll of bar 1 to 4 (a pane's horizontal wheel).
  virtual void OnHScroll(int code, int position, int bar) {}
  // The active-line window's real line and line type of pane 1, 2 or 3.
  virtual int64_t GetBottomLine(int pane) const { return -1; }
  virtual int GetBottomDiff(int pane) const { return 0; }
  virtual bool IsOneClosed(int pane) const { return false; }
  // Sides 1 and 2 hold two loaded files and the left scrollable map is in use.
  virtual bool LeftMapInUse() const = 0;
  // The page-bounds frame of the left map, in the map's coordinates.
  virtual tagRECT GetPageBounds(int map) const = 0;
  virtual void UpdatePageBounds(int pair, bool refresh) = 0;
  virtual void UpdateRelPanes(int erase) {}
  // The right edge of the active-line window's top list as the columns were set.
  virtual int GetActiveLineRight() const { return 0; }
  // A pane or an active-line window of a shown result took a new width: the text columns and
  // their widths in characters follow the lists' widths.
  virtual void OnListResized(int role) {}

  // ---- Navigator ----
  virtual int GetViewMode() const { return 1; }
  virtual int GetDiffPos1(int view) const { return -1; }
  virtual int GetDiffPos2(int view) const { return -1; }

  // ---- Input: what the user did in a list or a scaled map ----
  // A left click (or a right click on a pane) chose `line` in the list of `role`, whose own
  // selection already changed; `map`: the click was in a scrollable map column.
  virtual void OnLineClicked(int role, int line) {}
  // A double click on a pane (`line` -1 below the last line); `control`: Control was held.
  virtual void OnLineDoubleClicked(int role, int line, bool control) {}
  // A key moved the selected line of the list to `line` (Control+End: `lastLine`).
  virtual void OnLineKey(int role, int line, bool lastLine) {}
  // Switches between the scaled and the scrollable map.
  virtual void OnScalescroll() {}
  // The rows of the left scaled map for the result shown (null without one).
  virtual const twScaleMapRows* GetScaleRows() const { return nullptr; }
  // The left scaled map was clicked on `line` of pane 1 (left half) or 2 (right half).
  virtual void OnScaledMapClick(int pane, int line) {}

  // ---- Line formatting ----
  // The display text of a line's bytes (tabs expanded from column startColumn); 0 on failure.
  virtual int FormatStrNew(const char* text, int length, wchar_t* out, int capacity,
                           unsigned& decoded, int unused, int keepTabs, int loneCrLine,
                           int firstColumn, int windowOn, int startColumn,
                           stSelDrawParams* selection) = 0;
  // The display column after `characters` characters; sets the tab columns and extra bytes.
  virtual int GetNewOffset(const char* text, int length, int characters, int& tabColumns,
                           int& extraBytes) = 0;
};
