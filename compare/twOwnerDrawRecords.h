// The records that the owner-drawn line lists of a text session pass around: a rectangle with
// inclusive right and bottom edges, a scroll bar's state and the request to draw one item.
#pragma once
#include <cstdint>

struct tagRECT {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;   // left + width - 1
  int64_t bottom = 0;  // top + height - 1
};

// A scroll bar's state: mask bits 1 range, 2 page, 4 position, 16 track position (23 = all).
struct tagSCROLLINFO {
  int32_t cbSize = 28;
  int32_t fMask = 23;
  int32_t nMin = 0;
  int32_t nMax = 0;
  int32_t nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;
};

// One item to draw. The drawing context is the toolkit's (a wxDC*), kept opaque here so that
// the windowless code can carry the record.
struct twxtagDRAWITEMSTRUCT {
  int32_t CtlType = 2;
  int32_t CtlID = 0;
  int32_t itemID = 0;     // absolute item index
  int32_t itemAction = 1;
  int32_t itemState = 0;
  void* hwndItem = nullptr;
  void* hDC = nullptr;    // wxDC*
  tagRECT rcItem;
  int64_t itemData = 0;
};

// Item states of a line list.
enum : unsigned { twLVIS_FOCUSED = 0x1, twLVIS_SELECTED = 0x2 };
