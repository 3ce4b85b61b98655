// An image list that hands out its bitmaps with their alpha channel.
#pragma once
#include <vector>

#include <wx/image.h>
#include <wx/imaglist.h>

class korImageList : public wxImageList {
 public:
  korImageList() = default;
  korImageList(int width, int height, bool mask = true, int initialCount = 1)
      : wxImageList(width, height, mask, initialCount), scratch_(width, height, mask, 1) {}
  // The bitmap at `index` with its alpha channel; invalid for an index out of range.
  virtual wxBitmap GetAlphaBitmap(int index) const;

  // The square pieces of `strip` (the list's size times `scale` pixels, left to right, as
  // korAddStripImage cuts them) become the list's next pictures. Each piece is made into a
  // bitmap only when it is first asked for, exactly as Add would have stored it: a start shows
  // few of a long strip's pictures. A list made without a size adds them at once. Returns how
  // many pictures were taken.
  int TakeStripPieces(const wxImage& strip, double scale);

  // The toolkit list's operations, which see the pieces not yet made as well. The list must be
  // reached through this class for those (the toolkit's own lookups of a picture are not virtual).
  int GetImageCount() const override;
  bool GetSize(int index, int& width, int& height) const override;
  using wxImageList::GetSize;
  bool Draw(int index, wxDC& dc, int x, int y, int flags = wxIMAGELIST_DRAW_NORMAL,
            bool solidBackground = false) override;
  wxBitmap GetBitmap(int index) const;
  wxIcon GetIcon(int index) const;
  int Add(const wxBitmap& bitmap);
  int Add(const wxBitmap& bitmap, const wxBitmap& mask);
  int Add(const wxBitmap& bitmap, const wxColour& maskColour);
  bool Replace(int index, const wxBitmap& bitmap, const wxBitmap& mask = wxNullBitmap);
  bool Remove(int index);
  bool RemoveAll();
  // Every piece not yet stored is stored, in order: before the list changes, and before a
  // toolkit control that takes its pictures straight from the toolkit list's store (a list
  // control) shows them.
  void StoreAllPieces();

 private:
  bool IsPending(int index) const;
  // A one-picture list of this list's kind holding the piece at `index`, so that every answer
  // about it is the toolkit list's own.
  wxImageList& ScratchWith(int index) const;

  mutable wxImageList scratch_;
  mutable int scratchIndex_ = -1;
  wxImage strip_;
  double scale_ = 1.0;
  int pieceWidth_ = 0, pieceHeight_ = 0;
  int firstPiece_ = 0;
  mutable std::vector<wxBitmap> made_;  // one a piece still pending; invalid until asked for
};

// The number of pieces korAddStripImage cuts `image` into for pictures of `side` at the backing
// `scale` (not above 0 counts as 1, and is set so), with the pieces' size in pixels.
int korStripPieceCount(const wxImage& image, const wxSize& side, double& scale, int& pieceWidth, int& pieceHeight);
// Piece `index` of a strip cut as korStripPieceCount says.
wxBitmap korStripPieceBitmap(const wxImage& image, int index, int pieceWidth, int pieceHeight, double scale);
