// The result state of a text session as the status bar shows it: the table from the result
// status code to the state texts and icon numbers, the icon names, and the block summary of a
// compared pair.
#pragma once
#include <cstdint>

#include <wx/string.h>

class twxResult;

// States of one pair.
enum twPairState { twSTATE_CANNOT_OPEN = 0, twSTATE_DIFFERENT = 1, twSTATE_MATCH = 2, twSTATE_NOTHING = 3 };

struct twStatusRow {
  int code;    // result status code: 1/2 cannot open, 4/8 match, 16/32 nothing (pair 1 / pair 2)
  int first;   // twPairState of pair 1-2
  int second;  // twPairState of pair 2-3 (3-way only)
  int icon2;   // icon number in a 2-way session
  int icon3;   // icon number in a 3-way session
};

// The sixteen rows; a code not in them reads as the last row's "any other".
const twStatusRow* twStatusRows(int* count);
// The row of a code.
const twStatusRow& twStatusRowOf(int code);
// The text of a state ("Nothing" reads "Comparison interrupted" for an interrupted session).
wxString twStatusStateText(int state, bool interrupted);
// The result text and icon number of a code: the first state, and in a 3-way session " / " and
// the second state.
int twStatusResult(int code, bool threeWay, bool interrupted, wxString* text);
// The image name of an icon number; null for numbers without an image.
const char* twStatusIconName(int number);

// The block summary of a pair ("Pair [ 1 - 2 ] - B Block(s) diff   L1 : L2 Line(s) diff"):
// the counts of the non-ignored blocks of `list` and of their lines on each side.
struct twBlockCounts {
  int blocks = 0;
  int64_t linesA = 0;
  int64_t linesB = 0;
  int64_t ignoredA = 0;  // lines of ignored blocks, which count as matching
  int64_t ignoredB = 0;
};
twBlockCounts twCountBlocks(twxResult* list);
// The summary text; a count of -1 reads "N/A".
wxString twBlockSummary(int pair, int64_t blocks, int64_t linesA, int64_t linesB);
