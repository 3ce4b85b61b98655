// The difference navigator of one text compare session. On next and previous difference it
// moves the pair's current block along the pair's result list, records where the block begins
// in each pane (the current-difference positions the line drawing colours), selects and centres
// it, moves the active line and the active-line windows and says when there is no further
// block. It reaches the panes through twNavPanes, so it runs without windows in tests.
#pragma once
#include <cstdint>

#include <wx/string.h>

#include "twxResult.h"

class CMainTextWrapper;

// What the navigator needs of the session and its panes (pane numbers 1 to 3).
class twNavPanes {
 public:
  virtual ~twNavPanes() = default;
  // The session with its details and its controller exist.
  virtual bool HasSession() const = 0;
  virtual int GetCompareMode() const = 0;
  virtual bool HasPane(int pane) const = 0;
  virtual CMainTextWrapper* GetModel() const = 0;
  // The first and last selected item of a pane, -1 without one.
  virtual int FirstSelected(int pane) const = 0;
  virtual int LastSelected(int pane) const = 0;
  // The real line the pane's active-line window shows.
  virtual int64_t GetBottomLine(int pane) const = 0;
  virtual int TopIndex(int pane) const = 0;
  virtual int CountPerPage(int pane) const = 0;
  // Selects item only (all others deselected, the item focused).
  virtual void SelectSingle(int pane, int item) = 0;
  virtual void CentreItem(int pane, int item) = 0;
  virtual void RepaintItem(int pane, int item) = 0;
  virtual void RefreshPane(int pane) = 0;
  // The map marks of the visible region of a pair.
  virtual void RedrawPageBounds(int view) = 0;
  virtual bool ShowActiveLineWindow() const = 0;
  virtual bool VerticalSynch() const = 0;
  virtual void RefreshActiveLineWindows() = 0;
  // The scrollable map of the pair follows pane `pane` (top t, page n): t visible, then
  // t + n - 1 centred. Nothing while the scaled map is shown.
  virtual void MapFollowPane(int view, int top, int perPage) = 0;
  virtual void SetBottomLine(int pane, int item, int isActive) = 0;
  virtual void EnableGotoNext(int on) = 0;
  virtual void EnableGotoPrev(int on) = 0;
  // The information box "No next difference" and the like.
  virtual void Message(const wxString& text) = 0;
};

class CNavigation {
 public:
  explicit CNavigation(twNavPanes* panes) : m_pFrame(panes) {}
  virtual ~CNavigation() = default;

  void SetResults(twxResult* pair12, twxResult* pair23) {
    if (pair12) m_pResult12 = pair12;
    if (pair23) m_pResult23 = pair23;
  }
  twxResult* GetResult(int n) const { return n == 2 ? m_pResult12 : n == 3 ? m_pResult23 : nullptr; }
  void SetViewMode(int v) { m_nViewMode = v; }
  int GetViewMode() const { return m_nViewMode; }
  void SetCompareMode(int m) { m_nCompareMode = m; }
  int GetComparemMode() const { return m_nCompareMode; }
  void SetActiveView(int v) { m_nActiveView = v; }
  int GetActiveView() const { return m_nActiveView; }
  void SetActiveLine(int l) { m_nActiveLine = l; }
  int GetActiveLine() const { return m_nActiveLine; }
  void SetClick(int c) { m_nClick = c; }
  int GetClick() const { return m_nClick; }
  void SetClick3Mode(int v);
  int GetClick3Mode() const;
  void SetFirstNext3Mode(int flag12, int flag23, int which);
  void SetDiffPos1(int pos, int viewMode) { Slot(m_nDiffPos1, viewMode, pos); }
  void SetDiffPos2(int pos, int viewMode) { Slot(m_nDiffPos2, viewMode, pos); }
  int GetDiffPos1(int viewMode) const { return Get(m_nDiffPos1, viewMode); }
  int GetDiffPos2(int viewMode) const { return Get(m_nDiffPos2, viewMode); }
  void ResetLast() { m_nLastLine1 = m_nLastLine2 = -1; }
  void InitVariables();
  // The merge positions the controller keeps here across a move.
  void SetMergeLeftRight(int a, int b) { m_merge[0] = a; m_merge[1] = b; }
  void GetMergeLeftRight(int& a, int& b) const { a = m_merge[0]; b = m_merge[1]; }
  void SetMergeRightLeft(int a, int b) { m_merge[2] = a; m_merge[3] = b; }
  void GetMergeRightLeft(int& a, int& b) const { a = m_merge[2]; b = m_merge[3]; }
  void SetMergeLeftRightBeforeAfter(int a, int b, int c, int d) { Set4(4, a, b, c, d); }
  void GetMergeLeftRightBeforeAfter(int& a, int& b, int& c, int& d) const { Get4(4, a, b, c, d); }
  void SetMergeRightLeftBeforeAfter(int a, int b, int c, int d) { Set4(8, a, b, c, d); }
  void GetMergeRightLeftBeforeAfter(int& a, int& b, int& c, int& d) const { Get4(8, a, b, c, d); }

  void EnableGotoNext(int on);
  void EnableGotoPrev(int on);
  // The displayed line (from 1) where real line `realLine` of `table` stands; fillerStart is
  // set when the block exists there only as filler lines after a matching line.
  int64_t GetValidVirtualLine(unsigned char table, int64_t realLine, int& fillerStart) const;

  void GoNext3Mode();
  void GoPrev3Mode();

 private:
  struct Pair {
    int paneA = 1, paneB = 2, third = 3;
    int tableA = 0, tableB = 1, activeTable = 0;
    bool activeOnA = true;
    twxResult* list = nullptr;
    // The pair's state before the move.
    int oldA = -1, oldB = -1, picked = 0, first = 0;
  };
  // The navigated pair with its panes, tables, list and state; false when it cannot move.
  bool SetUpPair(Pair& p) const;
  // The block's position on a side: its first displayed line there.
  int64_t Position(int table, int64_t firstLine) const;
  // The first real line of the block on the active pane's side as a displayed line.
  int64_t ActiveStart(const Pair& p, const change_info* c) const;
  int64_t ActiveStartReal(const Pair& p, const change_info* c) const {
    return p.activeOnA ? c->first0 : c->first1;
  }
  void Show(const Pair& p, int a, int b, int oldA, int oldB);
  // The block a move from the picked line reaches (null when the list runs out).
  change_info* FindFromPicked(const Pair& p, bool forward);
  int& PickedFlag() { return m_nViewMode == 2 ? m_nClick3Mode23 : m_nClick3Mode12; }
  int& FirstFlag() { return m_nViewMode == 2 ? m_nFirstNext23 : m_nFirstNext12; }
  static void Slot(int* slots, int viewMode, int v) {
    if (viewMode >= 1 && viewMode <= 3) slots[viewMode - 1] = v;
  }
  static int Get(const int* slots, int viewMode) {
    return viewMode >= 1 && viewMode <= 3 ? slots[viewMode - 1] : -1;
  }
  void Set4(int at, int a, int b, int c, int d) {
    m_merge[at] = a; m_merge[at + 1] = b; m_merge[at + 2] = c; m_merge[at + 3] = d;
  }
  void Get4(int at, int& a, int& b, int& c, int& d) const {
    a = m_merge[at]; b = m_merge[at + 1]; c = m_merge[at + 2]; d = m_merge[at + 3];
  }

  twNavPanes* m_pFrame;
  int m_merge[12] = {};
  twxResult* m_pResult23 = nullptr;
  twxResult* m_pResult12 = nullptr;
  int m_nCompareMode = 1;
  int m_nViewMode = 1;
  int m_nClick = 0;
  int m_nClick3Mode12 = 0, m_nClick3Mode23 = 0;
  int m_nDiffPos2[3] = {-1, -1, -1};
  int m_nDiffPos1[3] = {-1, -1, -1};
  int m_bCanGoNext = 0, m_bCanGoPrev = 0;
  int m_nFirstNext12 = 1, m_nFirstNext23 = 1;
  int m_nActiveView = 1;
  int m_nActiveLine = -1;
  int64_t m_nLastLine1 = -1, m_nLastLine2 = -1;
};
