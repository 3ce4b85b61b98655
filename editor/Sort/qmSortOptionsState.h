// The enabled and checked states of the sort options dialog's linked controls, kept apart
// from the windows so that the rules can be checked without a dialog.
#pragma once

struct qmSortOptionsState {
  bool allDocuments = false;  // the scope choice is on "All Open Documents"
  bool mergeChecked = false;
  bool mergeEnabled = true;
  bool outputNewFileChecked = false;
  bool outputNewFileEnabled = true;
  bool useDelimiter = false;
  bool delimiterEnabled = true;
  bool useLocale = false;
  bool localeEnabled = true;
  bool useEntireLine = true;
  bool keysEnabled = true;
};

// Recomputes the enabled states and keeps "Output to New File" and "Merge Sort Results"
// from both being checked (merge wins).
void qmSortOptionsEnable(qmSortOptionsState& state);
// The two exclusive boxes: checking one unchecks the other.
void qmSortOptionsOutputNewFileClicked(qmSortOptionsState& state);
void qmSortOptionsMergeClicked(qmSortOptionsState& state);
