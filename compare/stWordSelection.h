// The caret and selection record of a compare pane and of the active-line editor, and the
// request of a byte find. Plain records: the application helpers reset and copy them.
#pragma once
#include <cstdint>
#include <string>

#include <wx/string.h>

struct stWordSelection {
  int32_t bActive = 0;        // the record holds a live selection or active line
  int32_t nState2 = 0;
  int32_t nSelStart = 0;      // selection start, character index
  int32_t nSelEnd = 0;        // selection end (not selected)
  int32_t nSelStartLine = 0;
  int32_t nSelEndLine = 0;
  int32_t nAnchor = 0;        // character where the selection began
  int32_t nAnchorLine = 0;
  int32_t nCaret = 0;         // caret, character index
  int32_t nCaretX = 0;        // caret x in pixels
  int32_t nCaretLine = 0;     // the record's active line
  int32_t nBlinkLine = 0;     // line the cursor timer redraws
  uint8_t bFlag13 = 0;
  uint8_t bFlag14 = 0;
  int32_t bDragging = 0;      // the selected text is being dragged
  int32_t bDragEnded = 0;     // no drag is pending
  int32_t nState17 = 0;
  int32_t nState18 = 0;
  int32_t nTextLength = 0;    // length of the text the positions refer to
  int32_t nState20 = 0;
  int32_t nState21 = 0;
  std::string strSelected;    // selected text
  uint8_t nPane = 0;          // pane of the selection: 1, 2 or 3; 0 none
  uint8_t bFlag24 = 0;
  int32_t nState25 = 0;
  int32_t nState26 = 0;
  int32_t nScrollX = 0;       // horizontal scroll in pixels at the last caret step
  int32_t nState28 = 0;
  double dAvgCharWidth = 0.0; // cached character width; 0 or less: not measured
  std::string strSelected2;   // second selected text
  int32_t nState31 = 0;
  int32_t nState32 = 0;
  char* pBuffer = nullptr;    // owned array (new[]); copies move the pointer only
  int64_t nBufferSize = 0;
  int64_t nBufferLength = 0;
  int32_t nState36 = 0;
  int64_t nState37 = 0;
  int32_t nState38 = 0;
  int32_t nState39 = 0;
  uint8_t bResetting = 0;     // set while the record is being reset
  uint8_t bFlag41 = 0;
  int32_t nState42 = 0;
};

// The request of a byte find.
struct stBinFindParams {
  uint8_t nPane = 0;  // 1..3
  uint8_t bOption1 = 0;
  uint8_t bOption2 = 0;
  uint8_t bOption3 = 1;
  wxString strFind;
  int64_t nPosition = 0;
  int32_t nValue = 0;
  int64_t nValue1 = 0;
  int64_t nValue2 = 0;
};
