// The state the editor view keeps per pane (pane 0 and, while split, pane 1): the pane's text
// control, the bounds of the file segment it shows, the main selection, the modes, the caret and
// mark lists, and the size rule of its next segment. File positions are signed 64-bit byte
// offsets in the working file; -1 means none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ByteOwners.h"
#include "FindTargets.h"
#include "ValueTextForms.h"

class qmViewPaneCtrl;

// One selection of a caret, in file positions.
struct qmFileSelect {
  long long id = 0;
  long long anchor = 0;
  long long caret = 0;
  long long start = 0;
  long long end = 0;
  // The pane's flag, kept in the single entry left when the list collapses to one caret.
  bool showSelectionActive = false;
};

// A found range of the file, in file positions.
struct FINDTARGETS {
  long long start = 0;
  long long end = 0;
};

// A pane's find targets, followed through edits (see qmFindTargets).
using qmFindTargetList = qmFindTargets<FINDTARGETS>;

// Where a position lands in the pane when the pane moves to it.
enum qmScreenPos : int {
  qmScreenTop = 0,
  qmScreenCentre = 1,
  qmScreenBottom = 2,
  qmScreenRowIfOff = 3,
  qmScreenCentreIfOff = 4,
  qmScreenBottomIfOff = 5,
  qmScreenNone = 6,
};

// Lines to scroll so that a position on display row `u` (from the first visible row, negative
// above it) lands where `mode` says, in a window of `h` whole rows; `row` is the caller's row.
long long qmScreenPosScroll(int mode, long long u, long long h, long long row);

struct qmViewData {
  qmViewPaneCtrl* ctrl = nullptr;
  long long fileStartPos = 0;
  long long fileEndPos = 0;
  long long selStart = 0;
  long long selEnd = 0;
  long long selAnchor = 0;
  long long caretPos = 0;
  bool ecLocked = false;
  bool wordWrap = false;
  bool wordWrapSave = false;
  bool hexMode = false;
  bool columnMode = false;
  bool columnModeAuto = false;
  bool columnModeSave = false;
  bool columnModeAutoSave = false;
  long long columnNumber = -1;
  long long columnStart = -1;
  long long columnEnd = -1;
  long long lineNumber = -1;
  // The columns of the file line before a segment that starts inside it, counted for the
  // segment start leadColumnsAt of the line starting at leadLineStart (-1: not counted), in the
  // control's rows (cut at leadRowColumns columns, tabs at leadTabStops): the rows before
  // leadRowAt, where the row holding the segment start begins, take leadRowsColumns of them.
  long long leadColumnsAt = -1;
  long long leadLineStart = -1;
  long long leadColumns = 0;
  long long leadRowAt = -1;
  long long leadRowsColumns = 0;
  long long leadRowColumns = 0;
  std::vector<long long> leadTabStops;
  std::wstring lineNumberDisplay;
  long long firstLineNumber = 0;
  // The segment's line numbers are stand-ins until the line index reaches it: they keep the
  // segment's lines in order, but no number of them is shown or handed out.
  bool segLinesUnknown = false;
  long long scrollThumb = 999;
  std::vector<uint8_t> offsetBytes;
  qmByteOwners offsetTable;
  // The segment's text is ASCII without a zero in a UTF-8 file: its characters stand a byte
  // each from the segment's start, so no offset table is made until the text changes.
  bool asciiSegment = false;
  std::vector<uint8_t> hexBytes;
  bool selectionMade = false;
  bool showSelectionActive = false;
  bool multiSelectionActive = false;
  bool highlightAllActive = false;
  int32_t activeCaretIndex = 0;
  int32_t numCarets = 1;
  std::vector<qmFileSelect> multiSelects;
  std::vector<BOOKMARK> bookmarks;
  qmFindTargetList findTargets;
  // The find range a search in a selection keeps to: file positions and columns, -1 none.
  long long findRangeStart = -1;
  long long findRangeEnd = -1;
  long long findRangeFirstColumn = -1;
  long long findRangeLastColumn = -1;
  // Set when the targets were released; read and cleared by FindHighlightReleased.
  bool findHighlightReleased = true;
  bool largeSegment = false;
  long long segBaseSize = 410000;
  long long segReadSize = 400000;

  // Every field back to the values above; the offset table is kept (rebuilt before use).
  void Init() {
    qmByteOwners keep = std::move(offsetTable);
    *this = qmViewData();
    offsetTable = std::move(keep);
  }
};
