// The text compare controller of one session: the result model, the file objects and result
// lists of the pairs, the active pair, pane and lines, the per-side load flags and the cached
// column widths. It drives the tab's controls (line lists, active-line windows, maps, relation
// strip, scroll bars, path combos) that the session layout made.
//
// Split by concern: CTextModes.cpp (creation, initial update, queries, path-combo helpers);
// CTextModesViews.cpp the view operations (switching panes, scroll bars, show modes, the result
// shown) over the line lists through twSessionPaneHost; loading, closing and re-encoding go
// through twTextLoading (twTextViewParts.h).
#pragma once
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Font.h"
#include "stWordSelection.h"
#include "twSessionParts.h"
#include "twWinRecords.h"

class CMainTextWrapper;
class CNavigation;
class CTextFile;
class twNavPanes;
class TWScrollBar;
class twMDIChildFrame;
class twSessionPaneHost;
class twTextSessionLayout;
class twxComboBox;
class twxResult;
class twxTextCompareFrm;
class wxUpdateUIEvent;

class CTextModes;
// The navigator's view of a controller's panes (CTextModesNavigation.cpp).
std::unique_ptr<twNavPanes> twMakeSessionNavPanes(CTextModes& controller);

class CTextModes : public twTextController {
 public:
  CTextModes(twMDIChildFrame* frame, int threeWay);
  ~CTextModes() override;

  // The controller of a tab, or null.
  static CTextModes* Of(const twMDIChildFrame* tab);

  // ---- twTextController ----
  // Closing the session's files: each side closes keeping the flags the session reads.
  int CloseFile(int side) override { return CloseFile(side, 1, 0, 0, 1, 0); }
  void SetActivePair(int pair) override { m_nViewMode = pair == 2 ? 2 : 1; }
  int GetActiveFrame() const override { return m_nActiveView; }
  void SetActiveFrame(int frame) override { m_nActiveView = frame; }
  bool AllIsHere() const override { return AllIsHere(0) != 0; }
  void MarkSlotForReload(int slot) override;
  void OnInitialUpdate(bool focusCombo) override { OnInitialUpdateTM(m_pFrame, 1, 1, focusCombo, true); }
  void SetComboFocus(int n) override;

  // ---- Creation and the initial update ----
  int InitVariables();
  void ResetColsWidthInChars();
  void OnInitialUpdateTM(twMDIChildFrame* frame, int splitFlag, int hideMaps, bool focusCombo, bool splitIcons);
  void OnInitialUpdateLite();
  int CreateControls();

  // ---- Queries ----
  int AllIsHere(int full) const;
  // A compare's worker is making the result model anew: nothing may read it until the worker
  // hands the result over and waits.
  bool IsBuildingResult() const;
  // A compare runs in the session (its worker has not finished).
  bool IsCompareRunning() const;
  twxResult* GetResult() const;
  TWScrollBar* get_scroll3Mode(unsigned char n) const;
  static tagRECT ToRECT(const wxRect& rect);
  static wxRect ToCRect(const tagRECT& rect);

  // ---- Path-combo helpers ----
  void SetWindowTextC(int side, const wxString& text);
  void GetWindowTextC(int side, wxString& out) const;
  int InsertStringC(int side, int pos, const wxString& text);
  int SetEditSelC(int side, int from, int to);
  twxComboBox* GetFileCombo(int side) const;
  twxComboBox* GetChildC(int side) const { return GetFileCombo(side); }
  void GetLBTextC(int side, int index, wxString& out) const;
  int GetCurSelC(int side) const;
  int SetCurSelC(int side, int index);
  void ResetContentC(int side);

  // ---- Loading and closing (through twTextLoading) ----
  // Closes side 1 or 2 (twTextLoading::CloseFile); the frame's Close tool passes (side, 1, 1,
  // 0, 0, 1). 1 when closed, 0 for another side or while a compare runs.
  int CloseFile(int side, int ignored, int recompare, int noNewObject, int keepState, int ignored2);
  // Closes every side at once (twTextLoading::CloseFiles).
  void CloseFiles(int keepPaths, int noCompare, int ignored, int noRestore, bool ignored2) override;
  int LoadFileText(int side, const wxString& path, bool pathGiven);
  // Shows the side's text format code on its frame's encoding tool (sides 1 and 2).
  void SetCodeIcon(int side);
  void LoadCBFilePath();

  // ---- View operations the initial update calls (CTextModesViews.cpp) ----
  void SwitchPanes(int pane, bool keepActiveLine);
  void ResetScrollBars();
  void OnShowAll(twMDIChildFrame* frame);
  void OnShowDiff();
  void OnShowMatch();
  // Horizontal scrolling of the frame that owns `bar`, from a scroll event.
  int OnHScroll(int eventType, int position, TWScrollBar* bar, int unused);
  // Shows a new result in the panes (the run's result set-up on the main thread).
  void ShowResult();
  // Sets show mode 0, 1 or 2 and applies it to the panes when a result is shown.
  void ApplyShowMode(int mode);
  twSessionPaneHost* GetPaneHost() const { return m_pPaneHost.get(); }

  // ---- Difference navigation and the active line (CTextModesNavigation.cpp) ----
  CNavigation* GetNavigator() const { return m_pNavigation.get(); }
  void OnGoNext();
  void OnGoPrev();
  // Hands the controller's state to the navigator and takes it back.
  void SetBeforeNavigation();
  void GetAfterNavigation();
  // Resets the navigator (a compare starts, a file is loaded or closed).
  void SetNavigator(int compareMode, int viewMode);
  // Whether a next and a previous difference exist from `line` (a real line of the pane's side)
  // and the tab's states to match.
  void SetGoNextGoPrev(int view, int pane, int64_t line, int withFillerSide);
  // The states from the selected line (line 1 without one when withFillerSide is set).
  void OnUpdateGoNP(int withFillerSide);
  void OnCenterDiff();
  // Moves the active pane to real line `line`; 1 when done.
  int SetPosLineCol(unsigned line, int column, int select, int item);
  // The line an active-line window shows: item of pane 1..3.
  void SetBottomLine(int pane, int item, int fromShowMode, int fromNavigation, int updateGo, int refreshPane);
  int64_t GetBottomLineOf(int pane) const;
  int GetBottomDiffOf(int pane) const;
  // The last selected item of the pane (0 the active pane), or of the other pane of pair 1-2.
  int GetSelectedLine(int pane);
  void SetActiveLine(int line, int target, int clicked);
  int GetActiveLine(int target) const;
  void SetClick(int clicked);
  // Selects the first line of the active pane, from its last selected line on, that holds
  // `text`; 1 when found. Nothing in the program calls it yet.
  int FindNext(const wxString& text, bool matchCase, bool wholeWord, bool forward);
  // The pane of a side: 1..3, null when missing.
  class CListCtrlText3Ex* GetPane(int pane) const;

  // ---- Column widths, the font, the maps, enable queries (CTextModesColumns.cpp) ----
  // Every column of the panes, the active-line windows and the scrollable maps.
  void SetColumnWidthForAll();
  void CalcColsWidthInChars(int keep);
  // Takes the current theme's compare font; with `tab` the panes show it at once.
  void OnFontChanged(twMDIChildFrame* tab);
  void OnViewShowAdditionalFrames();
  void UpdateBottomListControls(bool invalidate);
  // The width of map 1 (left) or 3 (right): 0 when it shows nothing, 28, or 28 and a scroll bar.
  int GetDiffMapWidth(int map) const;
  void UpdateMaps(bool erase);
  void UpdateLeftScrollableMap(bool show, bool reset, int line);
  void UpdateRightScrollableMap(bool show, bool reset, int line);
  void UpdateLeftScalableMap(bool show, bool ignored);
  void UpdateRightScalableMap(bool show, bool ignored);
  static void UpdateTXTControlOnScaleScroll(CListCtrlText3Ex* list, int line, bool extend);
  void SetDiffMapsActiveLine(int line1, int line2);
  void GetDiffMapsActiveLines(int& line1, int& line2);
  // The panes show no tool tips.
  wxString GetToolTiptext(int, int) const { return wxString(); }
  // Whether the result can be saved: pair 1-2 shown, no compare running, both sides loaded with
  // lines.
  bool OnUpdateSavers() const;
  bool OnUpdatePrintPreview(int kind) const;
  // Pair 1-2's result state for the status bar: 1 a side failed to load, 4 both present and
  // identical, 16 not both present.
  unsigned char GetStatusBarSet() const;

  // ---- Merging, undo, saving and bookmarks (not built: they do nothing) ----
  void MergeLeftToRight();
  void MergeRightToLeft();
  void MergeLeftToRight_LineMode();
  void MergeRightToLeft_LineMode();
  // With session details these disable their command.
  void UpdateMergeLeftToRight(wxUpdateUIEvent& event);
  void UpdateMergeRightToLeft(wxUpdateUIEvent& event);
  void UpdateMergeLeftToRightBefore(wxUpdateUIEvent& event);
  void UpdateMergeLeftToRightAfter(wxUpdateUIEvent& event);
  void UpdateMergeRightToLeftBefore(wxUpdateUIEvent& event);
  void UpdateMergeRightToLeftAfter(wxUpdateUIEvent& event);
  void EditDeleteSelectedLine();
  void EditMergeUndoRedo();
  void ToOriginal();
  void OnMSave();
  bool OnUpdateMSave() const;
  int TestUndoEnable() const;
  // The undo counters of pair 1 (sides 1-2) or 2 (sides 2-3); pair 0: the current one.
  void SetLRUndo(int n, int pair);
  void SetRLUndo(int n, int pair);
  int GetLRUndo(int pair);
  int GetRLUndo(int pair);
  // Whether pane 1..3 has a loaded side and an active line in the pair it belongs to.
  int CanDeleteLine(int pane) const;
  void OnViewBookmark();
  void OnBookmarks();
  void OnUpdateViewBookmark(wxUpdateUIEvent& event);
  // Compares again when `compare` is set.
  void reload(int ignored, bool compare, int ignored2);
  int EnterPress();

  // ---- Windows ----
  twMDIChildFrame* GetTab() const { return m_pFrame; }
  twTextSessionLayout* GetLayout() const;
  twxTextCompareFrm* GetFrame(int side) const;

  // Members, in the order the views read them.
  korThemes::Font m_fontCompare;
  int m_bHasFiles = 0;
  std::unique_ptr<CMainTextWrapper> m_pWrapper;
  int m_bViewChanging = 0;
  int m_nBottomItem[3] = {-1, -1, -1};  // sides 3, 2, 1
  int m_nActiveLine23 = 0;
  int m_nActiveLine12 = 0;
  int m_bInitialUpdate = 0;
  int m_bBottomFromNavigation = 0;
  int m_nBottomDiff[3] = {0, 0, 0};
  int m_nBottomLine[3] = {1, 1, 1};
  std::unique_ptr<twxResult> m_pResult12;
  std::unique_ptr<twxResult> m_pResult23;
  int m_b3Way = 0;
  int m_bFirstRun = 1;
  int m_bSame12 = 1;
  int m_bSame23 = 1;
  int m_nLines1 = 0, m_nLines2 = 0, m_nLines3 = 0;
  int m_nLinesCopy[3] = {0, 0, 0};
  int m_bNotBoth12 = 1, m_bNotBoth23 = 1, m_bFailed12 = 0, m_bFailed23 = 0;
  int m_bEditedLines = 0;
  int m_bUndo12 = 0, m_bUndo23 = 0;
  int m_bLoaded1 = 0, m_bLoaded2 = 0, m_bLoaded3 = 0;
  int m_bMap12 = 0, m_bMap23 = 0;
  int m_bFileSet3 = 0, m_bFileSet2 = 0, m_bFileSet1 = 0;
  int m_nMergePos[12] = {};
  int m_bNoPrev23 = 0, m_bNoPrev12 = 0, m_bNoNext23 = 0, m_bNoNext12 = 0;
  int m_bClick23 = 0, m_bClick12 = 0;
  int m_nViewMode = 1;    // the active pair: 1 sides 1-2, 2 sides 2-3
  int m_nActiveView = 1;  // the active pane 1..3
  std::unique_ptr<CTextFile> m_pFile1, m_pFile2, m_pFile3;
  int m_nCompareValue = 0;
  int m_nCodeMenuSide = 0;  // the side whose encoding menu was shown last (1..3)
  // Encodings picked from a side's encoding menu, which the next compare reads the side in
  // instead of detecting one (-1: detect); the compare clears them.
  int m_nPickedEncoding[3] = {-1, -1, -1};
  int m_nLRUndo23 = 0, m_nRLUndo23 = 0, m_nLRUndo12 = 0, m_nRLUndo12 = 0;
  twMDIChildFrame* m_pFrame = nullptr;
  int m_bCreated = 0;
  int m_nLastScrollPos = 0;
  int m_nSavedScrollPos[3] = {0, 0, 0};
  unsigned char m_bNeedScrollData = 0;
  stWordSelection m_WordSelection[3];  // one per frame
  std::unique_ptr<twSessionPaneHost> m_pPaneHost;
  std::unique_ptr<twNavPanes> m_pNavPanes;
  std::unique_ptr<CNavigation> m_pNavigation;

 private:
  bool HasSessionDetails() const;
  void UpdateScrollableMap(int which, bool show, bool reset, int line);
  void DisableWithDetails(wxUpdateUIEvent& event) const;
  int* UndoCounter(bool leftToRight, int pair);
};
