// The request to draw one item of an owner-drawn line list of a text session, beside the
// rectangle and scroll records the views share.
#pragma once
#include <cstdint>

#include "twWinRecords.h"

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
