// The session tab's side of the line lists: answers what the lists and their drawing ask
// (twPaneHost) and what the horizontal bars need (twHScrollHost) from the text compare
// controller, its tab and the tab's window tree, and owns the pane work of the controller
// (item counts, widths, font, page bounds).
#pragma once
#include "twPaneHost.h"
#include "twPaneLogic.h"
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
  const twPaneDisplay& GetDisplay() const override { return m_display; }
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
  void UpdatePageBounds(int pair, bool refresh) override { m_panes.RedrawPageBounds(pair, refresh); }
  int GetActiveLineRight() const override;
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
  twPaneDisplay m_display;
  int m_nLastHPos = -1;
};
