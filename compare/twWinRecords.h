// Rectangle and scroll records of the compare views, shaped like the classic window-system
// records so that the views' scrolling code reads one layout: a rectangle by its edges (right
// and bottom inclusive) and a scroll record of seven 32-bit fields.
#pragma once
#include <cstdint>

struct tagRECT {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

struct tagSCROLLINFO {
  uint32_t cbSize = 28;  // size of the record
  uint32_t fMask = 0;    // fields asked for
  int32_t nMin = 0;
  int32_t nMax = 0;
  uint32_t nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;
};
static_assert(sizeof(tagSCROLLINFO) == 28, "the scroll record has seven 32-bit fields");
