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
  // Hides the lines strictly between header and after; false when there are none.
  bool HideLines(long long header, long long after);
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
