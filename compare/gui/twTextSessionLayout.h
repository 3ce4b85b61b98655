// The window tree of a text session tab: the two map columns at the left, the path bars with the
// central Go toolbar, the two compare frames with the relation strip between them, and the
// active-line frame at the bottom; laid out side by side (vertical) or stacked (horizontal).
// It maximises a frame or restores the split, moves the split when the relation strip is
// dragged and keeps the active frame. It also holds the slots of the windows the frame panels
// make (line lists, scaled maps, scroll bars), which the controller and the panes read.
#pragma once
#include <wx/gdicmn.h>

#include "twSessionParts.h"

class CRelPane;
class TWScrollBar;
class twMDIChildFrame;
class twxAuiToolBar;
class twxComboBox;
class twxTextCompareFrm;
class wxBoxSizer;
namespace kor {
class korCommandEvent;
}
class wxGridBagSizer;
class wxWindow;

// Window ids of the map frames.
constexpr int kTwScrollableMapFrameId = 11111;
constexpr int kTwScaledMapFrameId = 11121;

class twTextSessionLayout : public twSessionLayout {
 public:
  explicit twTextSessionLayout(twMDIChildFrame& tab);
  ~twTextSessionLayout() override;

  // The layout of a tab, or null when the tab has another layout.
  static twTextSessionLayout* Of(const twMDIChildFrame* tab);

  // ---- twSessionLayout ----
  void CreateTextCompareFrm(int mode) override { CreateTextCompareFrm(mode, false, -1); }
  void ViewVertical(bool vertical) override;
  void MaximizeFrame(int pane) override;
  void CloseFrameFile(int frame) override;

  // ---- The layout ----
  // Builds the tree for mode 3 or 4, or rearranges an existing one (a reopened session).
  void CreateTextCompareFrm(int mode, bool prevWasText, int prevMode);
  void ChangeTMSViewMode(bool initial, bool vertical, bool threeWay, bool itemsDetached, bool force, int p1, int p2,
                         int p3, int previousVertical);
  void ViewVertical(bool maximised, int side, bool force);
  void ViewHorizontal(bool maximised, int side, bool force);
  void SetTextRelPanesSizes(bool vertical);
  void UpdateTMSCompareMode(bool threeWay, bool vertical);
  void MaximizeFrame(int side, bool restore);
  // Posts the move of the split to the mouse position (handled later on the GUI thread).
  void MoveRelPane(CRelPane* pane);
  void OnMoveRelPaneEvent(kor::korCommandEvent& event);
  // Moves the split of `paneId` so that its centre follows `mouse` (tab client coordinates).
  void MoveSplitTo(int paneId, const wxRect& paneRect, const wxPoint& mouse);
  void UpdateRelPanes(int which, bool erase, const wxRect* rect1, const wxRect* rect2);
  void SwitchFrames(unsigned char side);
  void JumpToFrame(int unused, bool click, bool focusPath);
  void RemoveFocusGoButton();
  void SetSplitButtonIcons(bool, bool) {}
  void EnableSplitButtons(int, int) {}
  // The Go toolbar: made once, `size` by `size` (below 1: height at most 24).
  void CreateGoBtn(twxAuiToolBar*& toolbar, int border, int size);
  // Lays the tab out again when it was marked resized: a forced rebuild of the layout unless a
  // frame is maximised.
  void OnTabResized();

  // ---- Windows ----
  twMDIChildFrame& GetTab() const { return m_tab; }
  // Side 1..3 frame panels (null when missing).
  twxTextCompareFrm* GetFrame(int side) const;
  twxTextCompareFrm* GetBottomFrame() const { return m_pBottomFrame; }
  // 1 the scrollable-map frame, 2 the scaled-map frame.
  twxTextCompareFrm* GetMapFrame(int which) const;
  // 1 the strip between sides 1 and 2, 2 between sides 2 and 3.
  CRelPane* GetRelPane(int which) const { return which == 1 ? m_pRelPane12 : which == 2 ? m_pRelPane23 : nullptr; }
  twxAuiToolBar* GetGoToolBar() const { return m_pGoToolBar; }
  twxComboBox* GetCombo(int side) const;
  wxGridBagSizer* GetToolbarGrid() const { return m_pToolbarGrid; }
  wxGridBagSizer* GetFramesGrid() const { return m_pFramesGrid; }
  wxGridBagSizer* GetOuterGrid() const { return m_pOuterGrid; }
  wxBoxSizer* GetTopSizer() const { return m_pTopSizer; }
  unsigned char GetActiveFrame() const { return m_nActiveFrame; }
  int GetActiveView() const { return m_nActiveView; }

  // Slots the frame panels fill: line lists by pane role (twPaneRole 0..6), the scaled maps
  // (1 left, 2 right), the scroll bars (1..3 frames, 4 the active-line window).
  wxWindow* GetList(int role) const { return role >= 0 && role < 7 ? m_pLists[role] : nullptr; }
  void SetList(int role, wxWindow* list) {
    if (role >= 0 && role < 7) m_pLists[role] = list;
  }
  wxWindow* GetScaledMap(int which) const { return which == 1 ? m_pScaledMaps[0] : which == 2 ? m_pScaledMaps[1] : nullptr; }
  void SetScaledMap(int which, wxWindow* map) {
    if (which == 1 || which == 2) m_pScaledMaps[which - 1] = map;
  }
  TWScrollBar* GetScrollBar(int n) const { return n >= 1 && n <= 4 ? m_pScrollBars[n - 1] : nullptr; }
  void SetScrollBar(int n, TWScrollBar* bar) {
    if (n >= 1 && n <= 4) m_pScrollBars[n - 1] = bar;
  }
  // The client rectangles the controller records for the active-line windows (top, bottom).
  wxRect& ActiveLineRect(int which) { return m_activeLineRects[which == 2 ? 1 : 0]; }

 private:
  bool IsTextSession() const;
  bool IsThreeWay() const;
  // The stored orientation of a mode (4: three-way, else two-way text).
  bool StoredVertical(int mode) const;
  // Detach a window from a grid (nothing when it is not there).
  static void DetachFrom(wxGridBagSizer* grid, wxWindow* window);
  void RemoveGrowables(bool verticalLayout);
  void DeclareGrids(bool vertical, int p1, int p2, int p3);
  void AddWindows(bool vertical);
  void PinFrame(wxWindow* window, int width, int height);
  void LayoutGrids();

  twMDIChildFrame& m_tab;
  wxBoxSizer* m_pTopSizer = nullptr;  // owned by the tab once set as its sizer
  wxBoxSizer* m_pColumn = nullptr;
  wxGridBagSizer* m_pOuterGrid = nullptr;
  wxGridBagSizer* m_pToolbarGrid = nullptr;
  wxGridBagSizer* m_pFramesGrid = nullptr;
  twxTextCompareFrm* m_pMapFrames[2] = {nullptr, nullptr};
  twxTextCompareFrm* m_pFrames[3] = {nullptr, nullptr, nullptr};
  twxTextCompareFrm* m_pBottomFrame = nullptr;
  CRelPane* m_pRelPane12 = nullptr;
  CRelPane* m_pRelPane23 = nullptr;
  twxAuiToolBar* m_pGoToolBar = nullptr;
  unsigned char m_nActiveFrame = 1;
  int m_nActiveView = 1;
  wxWindow* m_pLists[7] = {};
  wxWindow* m_pScaledMaps[2] = {nullptr, nullptr};
  TWScrollBar* m_pScrollBars[4] = {nullptr, nullptr, nullptr, nullptr};
  wxRect m_activeLineRects[2];
};
