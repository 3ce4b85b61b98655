// An image list that hands out its bitmaps with their alpha channel.
#pragma once
#include <wx/imaglist.h>

class korImageList : public wxImageList {
 public:
  korImageList() = default;
  korImageList(int width, int height, bool mask = true, int initialCount = 1)
      : wxImageList(width, height, mask, initialCount) {}
  // The bitmap at `index` with its alpha channel; invalid for an index out of range.
  virtual wxBitmap GetAlphaBitmap(int index) const;
};
