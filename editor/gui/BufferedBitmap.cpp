// Double-buffered bitmap with a lock per buffer.
#include "BufferedBitmap.h"

#include <wx/dcmemory.h>

#include <utility>

BufferedBitmap::BufferedBitmap() {
  bitmaps_[0].Create(1, 1);
  bitmaps_[1].Create(1, 1);
}

BufferedBitmap::BufferedBitmap(int width, int height) {
  Resize(bitmaps_[0], width, height);
  Resize(bitmaps_[1], width, height);
}

void BufferedBitmap::Resize(wxBitmap& bitmap, int width, int height) {
  bitmap = wxBitmap(width, height);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxRED_BRUSH);
  dc.Clear();
}

void BufferedBitmap::Resize(int width, int height) {
  BufferedBitmapDoubleLock both(*this);
  Resize(bitmaps_[0], width, height);
  Resize(bitmaps_[1], width, height);
}

void BufferedBitmap::Flip() {
  BufferedBitmapDoubleLock both(*this);
  std::swap(bitmaps_[0], bitmaps_[1]);
}

void BufferedBitmap::Free() {
  BufferedBitmapDoubleLock both(*this);
  bitmaps_[0] = wxBitmap();
  bitmaps_[1] = wxBitmap();
}
