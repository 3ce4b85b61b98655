// Rules linking the sort options dialog's controls.
#include "qmSortOptionsState.h"

void qmSortOptionsEnable(qmSortOptionsState& s) {
  // A greyed merge box keeps its check mark, so that it comes back when the scope does.
  s.mergeEnabled = s.allDocuments;
  s.outputNewFileEnabled = true;
  if (s.mergeChecked)
    s.outputNewFileChecked = false;
  if (s.outputNewFileChecked)
    s.mergeChecked = false;
  s.delimiterEnabled = s.useDelimiter;
  s.localeEnabled = s.useLocale;
  s.keysEnabled = !s.useEntireLine;
}

void qmSortOptionsOutputNewFileClicked(qmSortOptionsState& s) {
  if (s.outputNewFileChecked)
    s.mergeChecked = false;
}

void qmSortOptionsMergeClicked(qmSortOptionsState& s) {
  if (s.mergeChecked)
    s.outputNewFileChecked = false;
}
