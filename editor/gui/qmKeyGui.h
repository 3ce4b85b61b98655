// Windowed helpers of the key table and command images.
#pragma once
#include <cstddef>

class wxColour;
class wxImageList;
class wxSize;

// Loads an image strip held in memory (any format the toolkit reads) into an image list of
// cells of `size` (a square of the image's height when null), cut from left to right; adds to
// `list` when given, else makes a new list. Null for null data or an unreadable image.
wxImageList* wxGetMaskedImgList(const void* data, size_t length, const wxColour& mask,
                                wxImageList* list, wxSize* size);

// The toolkit's accelerator flags for qmAccelFlags.
int qmAccelFlagsToToolkit(int flags);
