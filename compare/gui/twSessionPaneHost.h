// The session tab's side of the line lists: answers what the lists and their drawing ask
// (twPaneHost) and what the horizontal bars need (twHScrollHost) from the text compare
// controller, its tab and the tab's window tree, and owns the pane work of the controller
// (item counts, widths, font, page bounds).
#pragma once
#include "twPaneHost.h"
#include "twPaneLogic.h"
#include "twScaleMapRows.h"
#include "twTextPanes.h"

class CTextModes;
class TWScrollBar;

class twSessionPaneHost : public twPaneHost, public twHScrollHost {
 public:
  explicit twSessionPaneHost(CTextModes& controller) : m_c(controller), m_panes(this) {}
  ~twSessionPaneHost() override;

  twTextPanes& Panes() { return m_panes; }
  twPaneDisplay& Display() { return m_display; }

  // Hands this host to every line list of the tab (they are made before the controller).
  void AttachLists();
  // Shows a new result: line counts, item counts for the show mode, widths, horizontal ranges,
  // the left map column.
  void ShowResult();
  // The horizontal range of each bar: the longest line of its side in characters.
  void SetHRanges();
  // Translates a toolkit scroll event of a horizontal bar.
  void OnBarEvent(int eventType, int position, TWScrollBar* bar);

  // ---- twPaneHost ----
  bool HasSessionData() const override;
  bool IsBusy() const override;
  int GetCompareMode() const override;
  int GetShowMode() const override;
  void SetShowMode(int mode) override;
  int GetSidePresent(int side) const override;
  bool BothPathsSet() const override;
  // The display settings with the main window's switches as they are now.
  const twPaneDisplay& GetDisplay() const override;
  CListCtrlText3Ex* GetList(int role) const override;
  bool HasController() const override { return true; }
  CMainTextWrapper* GetResultModel() const override;
  int GetActivePair() const override;
  int GetActiveFrame() const override;
  void SwitchFrames(int frame) override;
  int GetHScrollPos(int frame) const override;
  int GetColsWidthInChars(int index) const override { return m_panes.GetColsWidthInChars(index); }
  void OnHScroll(int code, int position, int bar) override;
  bool LeftMapInUse() const override;
  tagRECT GetPageBounds(int) const override { return m_panes.GetPageBounds(); }
  void UpdatePageBounds(int pair, bool refresh) override {
    m_panes.RedrawPageBounds(pair, refresh);
    RefreshScaledMaps();
  }
  int GetActiveLineRight() const override;
  void OnListResized(int role) override;
  int64_t GetBottomLine(int pane) const override;
  int GetBottomDiff(int pane) const override;
  int GetViewMode() const override;
  int GetDiffPos1(int view) const override;
  int GetDiffPos2(int view) const override;
  void UpdateRelPanes(int erase) override;

  // ---- Input (twPaneHost) ----
  void OnLineClicked(int role, int line) override;
  void OnLineDoubleClicked(int role, int line, bool control) override;
  void OnLineKey(int role, int line, bool lastLine) override;
  void OnScalescroll() override;
  const twScaleMapRows* GetScaleRows() const override { return &m_scaleRows; }
  void OnScaledMapClick(int pane, int line) override;

  // Shows the map kind chosen (scaled or scrollable) beside the panes and hides the other.
  void ShowMaps();
  void RefreshScaledMaps();
  // Selecting a line in a list: the list's selection becomes the line, centred.
  void SelectIn(int role, int line);
  // A chosen line carried to the other panes, the maps and the active-line windows.
  void SyncCompareFrameSelectLine(int fromRole, int line);
  void DiffMapsSelectLine(int fromRole, int line);
  void ActiveLineWindowsSelectLine(int fromRole, int line);
  void ScrollableMapMoveToLine(int fromRole, int line);
  int FormatStrNew(const char* text, int length, wchar_t* out, int capacity, unsigned& decoded, int unused,
                   int keepTabs, int loneCrLine, int firstColumn, int windowOn, int startColumn,
                   stSelDrawParams* selection) override;
  int GetNewOffset(const char* text, int length, int characters, int& tabColumns, int& extraBytes) override;

  // ---- twHScrollHost ----
  bool GetBarInfo(int bar, tagSCROLLINFO& info) override;
  void SetBarPosition(int bar, int position) override;
  bool HorizontalSynch() const override { return m_display.horizontalSynch; }
  bool BottomSynch() const override { return m_display.bottomSynch; }
  int ActivePane() const override { return GetActiveFrame(); }
  void SwitchPane(int pane) override { SwitchFrames(pane); }
  void RepaintAfterHScroll(int bar) override;

 private:
  TWScrollBar* Bar(int bar) const;

  CTextModes& m_c;
  twTextPanes m_panes;
  mutable twPaneDisplay m_display;
  twScaleMapRows m_scaleRows;
  int m_nLastHPos = -1;
};
