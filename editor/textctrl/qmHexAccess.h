// The byte under the caret of a pane in hex mode, as the view and the text control exchange it:
// its two hex digits as shown, its value, its character-column character, which column the caret
// is in and where the caret stands on the byte. Undo keeps the record as its 16 raw bytes, so its
// layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

struct HAC {
  char hexHigh = 0;         // the high digit as shown ('0'-'9', 'A'-'F')
  char hexLow = 0;          // the low digit
  uint8_t byteValue = 0;    // filled and stored by the view only
  uint8_t reserved = 0;
  uint32_t asciiChar = 0;   // the character-column character
  bool asciiMode = false;   // the caret is in the character column
  uint8_t reserved2[3] = {0, 0, 0};
  // 0 none, 1 on the low digit, 2 on the high digit, 3 a selection.
  uint32_t caretState = 0;
};
static_assert(sizeof(HAC) == 16, "the hex caret record is kept as 16 bytes");
static_assert(offsetof(HAC, asciiMode) == 8, "undo reads the column flag at byte 8");

enum : uint32_t { qmHexCaretNone = 0, qmHexCaretLow = 1, qmHexCaretHigh = 2, qmHexCaretSelect = 3 };
