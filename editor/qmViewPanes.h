// What a view location needs of the editor view and of a pane's text control: the view's
// per-pane operations (the pane index comes first, 0 or 1). The view implements qmViewPanes
// and its text control qmPaneTextCtrl.
#pragma once

#include <vector>

struct qmViewData;  // the pane's state record, defined by the view

class qmPaneTextCtrl {
 public:
  virtual ~qmPaneTextCtrl() = default;
  virtual void RecountLineNumbers(long long delta) = 0;
  virtual bool IsFoldingEnabled() const = 0;
  virtual void UpdateFoldableLines(bool repaint) = 0;
};

class qmViewPanes {
 public:
  virtual ~qmViewPanes() = default;
  virtual long long GetFileStartPosOnPane(unsigned pane) const = 0;
  virtual long long GetFileEndPosOnPane(unsigned pane) const = 0;
  virtual bool IsModifiedECOnPane(unsigned pane) const = 0;
  virtual long long GetTextLengthOnPane(unsigned pane) const = 0;
  virtual void UpdateFileOnPane(unsigned pane) = 0;
  virtual void SetModifyECOnPane(unsigned pane, bool modified) = 0;
  virtual qmViewData& GetViewDataOnPane(unsigned pane) = 0;
  virtual const qmViewData& GetViewDataOnPane(unsigned pane) const = 0;
  virtual long long Char2FilePosOnPane(unsigned pane, long long index) = 0;
  virtual long long GetFileSizeOnPane(unsigned pane) = 0;
  virtual long long File2CharPosInSegmentOnPane(unsigned pane, long long position) = 0;
  virtual void SetPosDeltaOnPane(unsigned pane, bool history, long long position, long long delta, int kind) = 0;
  virtual void GetAndSetSelOnPane(unsigned pane, int caret) = 0;
  virtual int GetNumCarets() const = 0;
  virtual long long GetLineFromFilePosOnPane(unsigned pane, long long position, bool flag) = 0;
  virtual bool IsHexModeOnPane(unsigned pane) const = 0;
  virtual bool IsFilePosInSegmentOnPane(unsigned pane, long long position) = 0;
  virtual long long GetStartOfLineFilePosOnPane(unsigned pane, long long position) = 0;
  virtual void SetLineDeltaOnPane(unsigned pane, long long line, bool atLineStart, long long delta,
                                  bool keepBookmarks) = 0;
  virtual bool HideorShowLinesOnPane(unsigned pane, long long first, long long last, bool hide) = 0;
  virtual void UpdateHiddenCountOnPane(unsigned pane, bool updateScroll) = 0;
  virtual long long FirstLineNumberOnPane(unsigned pane) = 0;
  virtual long long LastLineNumberOnPane(unsigned pane) = 0;
  virtual void UpdateHiddenLinesOnPane(unsigned pane) = 0;
  virtual qmPaneTextCtrl* GetCtrl(unsigned pane) const = 0;
  virtual void ReloadViewOnPane(unsigned pane, bool byLineAndColumn, long long delta) = 0;
  virtual long long GetLineNumberOnPane(unsigned pane) const = 0;
  virtual long long GetColumnNumberOnPane(unsigned pane) const = 0;
  virtual void ReleaseAutoColumnModeOnPane(unsigned pane) = 0;
  virtual void ReleaseFindTargetsOnPane(unsigned pane, bool repaint) = 0;
  virtual void GoToLineColOnPane(unsigned pane, long long line, long long column, bool select, bool flagB,
                                 bool flagC) = 0;
  virtual bool NewFilePosOnPane(unsigned pane, long long position, int screenPos, bool flagA, bool flagB,
                                long long extra) = 0;
  virtual long long FileFirstVisLinePosOnPane(unsigned pane) = 0;
  virtual unsigned GetDelayedTextChangeCounterOnPane(unsigned pane) const = 0;
  virtual void SetDelayedTextChangeCounterOnPane(bool pane, unsigned counter) = 0;
  virtual bool IsSelectionActiveOnPane(unsigned pane, int entry) = 0;
  virtual void HandleSetFocus(bool checkFile) = 0;
  // Adds the delta to the line number at which the pane's segment starts (in its state record).
  virtual void AddSegLineNumOnPane(unsigned pane, long long delta) = 0;
  // Where the pane's segments began, in file order: kept so that rows of a long line are cut
  // as they were when a segment is read from one of them again.
  virtual std::vector<long long>& SegmentStartsOnPane(unsigned pane) = 0;
};
