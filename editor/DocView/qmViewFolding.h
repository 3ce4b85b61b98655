// Folding across the whole file: every block between a fold-open and its fold-close string is
// recorded in the document's hidden ranges (collapse all), or the ranges are removed (expand
// all); hiding the lines strictly between two lines. The file is read in chunks; the pane's
// control supplies the one-line fold scanners and the language settings.
#pragma once

#include <string>
#include <vector>

#include "qmLineConversion.h"
#include "qmLineSyntax.h"

class qmTextCtrlCore;
class qmViewCore;
struct qmPaintRect;

class qmViewFolding {
 public:
  // Lines longer than this are passed over.
  static constexpr long long kLineMax = 4096;

  explicit qmViewFolding(qmViewCore& core) : core(core) {}

  // Records every block of the file (of the selected lines with a selection) as a hidden range:
  // the lines after the open's line up to the close's line (the close's line too with
  // showLastLine off). False when the document is not syntax highlighted, on a read failure
  // (nothing recorded) or when cancelled (nothing recorded).
  bool CollapseAll(bool showLastLine, const qmConversionControl& control = {});
  // Removes the hidden ranges (those within the selected lines with a selection).
  bool ExpandAll();
  // Hides the lines strictly between header and after in the document and in the active pane's
  // control; the caret goes to the start of the header line when moveCaret is set or when the
  // caret or the selection lay in the hidden lines. False when there are none.
  bool HideLines(long long header, long long after, bool moveCaret = false);
  // Shows again the hidden lines around first..last (which one hidden range must hold): every
  // range between the visible lines around them goes from the document and the lines show in
  // the pane's control; with reapply, the nested ranges the document keeps are hidden again.
  bool UnHideLinesOnPane(unsigned pane, long long first, long long last, bool reapply, bool scroll);
  // Folds the block whose fold-open string stands on the line at `point` of the folding column
  // (the control's coordinates; null: the caret line), or shows it again when it is folded.
  // False when there is no such line or nothing to hide. The caller lets every pane of the
  // document show the ranges again.
  bool FoldHideLines(const qmPaintRect* point, bool showLastLine, const qmConversionControl& control = {});
  // The hide-lines command: the lines strictly between a selection's first and last lines, or
  // else the block at the caret.
  bool ViewHide(bool showLastLine, const qmConversionControl& control = {});
  // The close of a block whose fold-open string ends just before file position `from`, searched
  // in the file from there with `state` the syntax state at the start of from's line (lines of
  // 1 to 4,096 characters; others passed over): the close's file position when it stands on
  // from's line, else the start of the line that holds it; -1 when the file ends first or the
  // file cannot be read. `closeLine`, when given, takes the close's line counted from
  // `fromLine`, from's line.
  long long FindCloseIndentInFile(long long from, const LS& state, long long fromLine = 0, long long* closeLine = nullptr,
                                  const qmConversionControl& control = {});
  bool Cancelled() const { return cancelled; }

 private:
  struct Line {
    std::wstring text;
    long long number = 0;
    LS start;  // the syntax state at its start
    bool skipped = false;
    long long firstOpen = -1;  // the last character of the line's first unmatched open, -1 none
    long long closeSteps = 0;  // how often a scan of the whole line steps the balance down
    long long net = 0;         // opens less closes of the whole line
  };
  bool ScanBatch(std::vector<Line>& batch, size_t count, long long batchEnd, const LS& endState,
                 long long endNumber, long long fileEnd, bool showLastLine, const qmConversionControl& control,
                 std::vector<std::pair<long long, long long>>& ranges);
  // The line of the close of an open at (line `i`, index `from`) of the batch, reading on
  // beyond the batch; -1 when none, -2 on cancel or failure.
  long long FindCloseLine(std::vector<Line>& batch, size_t count, size_t i, long long from, long long batchEnd,
                          const LS& endState, long long endNumber, long long fileEnd,
                          const qmConversionControl& control);

  qmViewCore& core;
  qmTextCtrlCore* ctrl = nullptr;
  long long language = -1;
  bool cancelled = false, failed = false;
  std::wstring scratch;  // the line the matcher scans, its room kept from line to line
};
