// Image list with alpha bitmaps.
#include "korImageList.h"

// The range covers pending pieces too, as GetImageCount adds them; asking for one makes its
// bitmap.
wxBitmap korImageList::GetAlphaBitmap(int index) const {
  // The toolkit keeps the alpha channel here already.
  if (index < 0 || index >= GetImageCount()) return wxBitmap();
  return GetBitmap(index);
}

int korStripPieceCount(const wxImage& image, const wxSize& side, double& scale, int& pieceWidth, int& pieceHeight) {
  // Written as a negation so that NaN also becomes 1.
  if (!(scale > 0)) scale = 1.0;
  // Adding 0.5 rounds to the nearest pixel: a side of 15 at scale 1.5 is 22.5, so 23.
  pieceWidth = static_cast<int>(side.x * scale + 0.5);
  pieceHeight = static_cast<int>(side.y * scale + 0.5);
  if (!image.IsOk() || pieceWidth <= 0 || pieceHeight <= 0 || image.GetHeight() < pieceHeight) return 0;
  // Columns left over at the right are ignored: 100 pixels cut by 16 give 6 pieces.
  return image.GetWidth() / pieceWidth;
}

wxBitmap korStripPieceBitmap(const wxImage& image, int index, int pieceWidth, int pieceHeight, double scale) {
  return wxBitmap(image.GetSubImage(wxRect(index * pieceWidth, 0, pieceWidth, pieceHeight)), -1, scale);
}

int korImageList::TakeStripPieces(const wxImage& strip, double scale) {
  // Only one strip can be pending, so the pieces of an earlier one are stored before its fields
  // are overwritten.
  StoreAllPieces();
  int width = 0, height = 0;
  const int count = korStripPieceCount(strip, GetSize(), scale, width, height);
  if (count <= 0) return 0;
  if (scratch_.GetSize() != GetSize()) {
    // No one-picture list of this kind to make the pieces with later.
    int added = 0;
    while (added < count && wxImageList::Add(korStripPieceBitmap(strip, added, width, height, scale)) >= 0) ++added;
    return added;
  }
  strip_ = strip;
  scale_ = scale;
  pieceWidth_ = width;
  pieceHeight_ = height;
  // The toolkit list's own count, without pending pieces. With 3 pictures stored and a strip of 5,
  // the pieces answer to the indexes 3 to 7.
  firstPiece_ = wxImageList::GetImageCount();
  // The length of made_ is the number of pending pieces; its invalid bitmaps are only
  // placeholders.
  made_.assign(static_cast<size_t>(count), wxBitmap());
  return count;
}

bool korImageList::IsPending(int index) const {
  return index >= firstPiece_ && static_cast<size_t>(index - firstPiece_) < made_.size();
}

// Needs a pending index. Only the last piece asked for is kept, so the returned list changes its
// content with the next call for another index.
wxImageList& korImageList::ScratchWith(int index) const {
  if (scratchIndex_ != index) {
    scratch_.RemoveAll();
    scratch_.Add(korStripPieceBitmap(strip_, index - firstPiece_, pieceWidth_, pieceHeight_, scale_));
    scratchIndex_ = index;
  }
  return scratch_;
}

// Piece k lands at firstPiece_ + k, the index it had while pending, so indexes handed out earlier
// stay good. With nothing pending it returns at once, which lets each changing operation call it
// first.
void korImageList::StoreAllPieces() {
  if (made_.empty()) return;
  for (size_t k = 0; k < made_.size(); ++k)
    wxImageList::Add(korStripPieceBitmap(strip_, static_cast<int>(k), pieceWidth_, pieceHeight_, scale_));
  made_.clear();
  strip_ = wxImage();
  scratch_.RemoveAll();
  scratchIndex_ = -1;
}

int korImageList::GetImageCount() const { return wxImageList::GetImageCount() + static_cast<int>(made_.size()); }

bool korImageList::GetSize(int index, int& width, int& height) const {
  if (!IsPending(index)) return wxImageList::GetSize(index, width, height);
  return ScratchWith(index).GetSize(0, width, height);
}

bool korImageList::Draw(int index, wxDC& dc, int x, int y, int flags, bool solidBackground) {
  if (!IsPending(index)) return wxImageList::Draw(index, dc, x, y, flags, solidBackground);
  return ScratchWith(index).Draw(0, dc, x, y, flags, solidBackground);
}

wxBitmap korImageList::GetBitmap(int index) const {
  if (!IsPending(index)) return wxImageList::GetBitmap(index);
  wxBitmap& made = made_[static_cast<size_t>(index - firstPiece_)];
  // Taken through the scratch list once, then kept, so asking again cuts nothing.
  if (!made.IsOk()) made = ScratchWith(index).GetBitmap(0);
  return made;
}

wxIcon korImageList::GetIcon(int index) const {
  if (!IsPending(index)) return wxImageList::GetIcon(index);
  return ScratchWith(index).GetIcon(0);
}

// Storing first puts the new picture behind the pending ones and makes the returned index the
// right one.
int korImageList::Add(const wxBitmap& bitmap) {
  StoreAllPieces();
  return wxImageList::Add(bitmap);
}

int korImageList::Add(const wxBitmap& bitmap, const wxBitmap& mask) {
  StoreAllPieces();
  return wxImageList::Add(bitmap, mask);
}

int korImageList::Add(const wxBitmap& bitmap, const wxColour& maskColour) {
  StoreAllPieces();
  return wxImageList::Add(bitmap, maskColour);
}

bool korImageList::Replace(int index, const wxBitmap& bitmap, const wxBitmap& mask) {
  StoreAllPieces();
  return wxImageList::Replace(index, bitmap, mask);
}

// Removing shifts the later pictures down, while pending indexes rest on a fixed firstPiece_;
// hence the pieces are stored first.
bool korImageList::Remove(int index) {
  StoreAllPieces();
  return wxImageList::Remove(index);
}

// Storing also empties made_, so no pending piece outlives the removal.
bool korImageList::RemoveAll() {
  StoreAllPieces();
  return wxImageList::RemoveAll();
}
