// Image list with alpha bitmaps.
#include "korImageList.h"

wxBitmap korImageList::GetAlphaBitmap(int index) const {
  // The toolkit keeps the alpha channel here already.
  if (index < 0 || index >= GetImageCount()) return wxBitmap();
  return GetBitmap(index);
}
