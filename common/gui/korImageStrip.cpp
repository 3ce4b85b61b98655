// Image strips cut into image lists.
#include "korImageStrip.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/thread.h>

// The pointers are reset because Clear may be called early and the destructor calls it again.
void ImageListState::Clear() {
  for (korImageList*& list : lists) {
    delete list;
    list = nullptr;
  }
}

wxImage korDecodeStrip(const IMAGELIST_DATA& data) {
  if (!data) return wxImage();
  // The GUI thread registers the toolkit's PNG handler for the program's other images, as a
  // strip's first decoding always has; the decoding itself uses a handler of its own, since the
  // toolkit's list of handlers is not for threads.
  if (wxThread::IsMain() && !wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxPNGHandler png;
  // The stream reads the caller's bytes in place; they must stay valid until the decoding ends.
  wxMemoryInputStream in(data.GetData(), static_cast<size_t>(data.GetLength()));
  wxImage image;
  wxLogNull quiet;  // callers report a strip that does not decode
  if (!png.CanRead(in) || !png.LoadFile(&image, in, false, 0) || !image.IsOk()) return wxImage();
  return image;
}

namespace {

// Compares the address and length, not the bytes: equal PNGs at two addresses count as different
// data.
bool SameData(const IMAGELIST_DATA& a, const IMAGELIST_DATA& b) {
  return a.GetData() == b.GetData() && a.GetLength() == b.GetLength();
}

// The scale is compared exactly, so a taking must pass the same double that was asked ahead.
bool SameStrip(const korStripsAhead::Strip& a, const IMAGELIST_DATA& data, int height, double scale) {
  return SameData(a.data, data) && a.height == height && a.scale == scale;
}

}  // namespace

// Asking for A at 16, A at 16, A at 32 and B at 16 on an empty list gives three entries, the first
// with two takings, and two workers: one makes both sizes of A, the other B.
void korStripsAhead::Start(const Strip* strips, size_t count) {
  const size_t first = m_pending.size();
  for (const Strip* strip = strips; strip != strips + count; ++strip) {
    if (!strip->data) continue;
    // The search includes entries added earlier in this call, so a repeated strip only raises its
    // takings.
    auto it = m_pending.begin();
    while (it != m_pending.end() && !SameStrip(it->strip, strip->data, strip->height, strip->scale)) ++it;
    if (it != m_pending.end()) {
      ++it->takings;
      continue;
    }
    m_pending.push_back({*strip, 1, {}, 0});
  }
  // Each data's worker decodes it once and makes every strip asked of it (korStripImage's
  // pixels: the decoded strip scaled).
  for (size_t i = first; i < m_pending.size(); ++i) {
    // An earlier round of this loop already gave this entry its worker.
    if (m_pending[i].images.valid()) continue;
    const IMAGELIST_DATA data = m_pending[i].strip.data;
    std::vector<size_t> members;
    std::vector<Strip> sizes;
    // Entries before i all have their worker by now, so the search for others of the same data
    // starts at i.
    for (size_t j = i; j < m_pending.size(); ++j) {
      if (m_pending[j].images.valid() || !SameData(m_pending[j].strip.data, data)) continue;
      members.push_back(j);
      sizes.push_back(m_pending[j].strip);
    }
    // The worker gets copies of the descriptor and the sizes, since m_pending may grow or shrink
    // while it runs; the PNG bytes are not copied. The future is shared because several entries
    // read one result. Releasing the last reference to it waits for the worker, which is how Drop
    // and the destructor wait.
    const auto images = std::async(std::launch::async, [data, sizes] {
                          const wxImage decoded = korDecodeStrip(data);
                          std::vector<wxImage> made;
                          made.reserve(sizes.size());
                          for (const Strip& size : sizes) made.push_back(korScaleStrip(decoded, size.height, size.scale));
                          return made;
                        }).share();
    // The worker makes its images in the order of sizes, which was filled alongside members, so k
    // is the image's place in the result. That place stays right when entries of m_pending are
    // erased.
    for (size_t k = 0; k < members.size(); ++k) {
      m_pending[members[k]].images = images;
      m_pending[members[k]].index = k;
    }
  }
}

bool korStripsAhead::TakeAhead(const IMAGELIST_DATA& data, int height, double scale, wxImage& image) {
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
    if (!SameStrip(it->strip, data, height, scale)) continue;
    // Waits for the worker if it is still busy. The image is copied out before the erase below,
    // which may free the whole result.
    image = it->images.get()[it->index];
    // With two takings the first leaves the entry in place and the second erases it; a third
    // request finds nothing and returns false.
    if (--it->takings == 0) m_pending.erase(it);
    return true;
  }
  return false;
}

wxImage korStripsAhead::Take(const IMAGELIST_DATA& data, int height, double scale) {
  wxImage image;
  return TakeAhead(data, height, scale, image) ? image : korStripImage(data, height, scale);
}

size_t korStripsAhead::Pending() const {
  size_t takings = 0;
  for (const Ahead& ahead : m_pending) takings += static_cast<size_t>(ahead.takings);
  return takings;
}

namespace {

// The image stretched to width * scale by height * scale pixels; invalid for an empty size.
wxImage ResampledImage(const wxImage& image, int width, int height, double scale) {
  const int pw = static_cast<int>(width * scale + 0.5);
  const int ph = static_cast<int>(height * scale + 0.5);
  if (!image.IsOk() || pw <= 0 || ph <= 0) return wxImage();
  // An image that already has the wanted size is handed back as it is, which spares it the loss of
  // a resampling.
  return (image.GetWidth() == pw && image.GetHeight() == ph) ? image : image.Scale(pw, ph, wxIMAGE_QUALITY_HIGH);
}

}  // namespace

wxBitmap korResampleStrip(const wxImage& image, int width, int height, double scale) {
  const wxImage scaled = ResampledImage(image, width, height, scale);
  return scaled.IsOk() ? wxBitmap(scaled, -1, scale) : wxBitmap();
}

wxImage korStripImage(const IMAGELIST_DATA& data, int height, double scale) {
  return korScaleStrip(korDecodeStrip(data), height, scale);
}

wxImage korScaleStrip(const wxImage& image, int height, double scale) {
  if (!image.IsOk() || image.GetHeight() <= 0) return wxImage();
  if (scale == 1.0 && image.GetHeight() == height) return image;
  // Multiplying before dividing keeps the proportion: a 100x32 strip at height 24 becomes 2400 /
  // 32 = 75 wide, where dividing first would give 72. At scale 2 that is 150x48 pixels.
  return ResampledImage(image, height * image.GetWidth() / image.GetHeight(), height, scale);
}

wxBitmap korStripBitmap(const IMAGELIST_DATA& data, int height, double scale) {
  return korStripImageBitmap(korStripImage(data, height, scale), scale);
}

wxBitmap korStripImageBitmap(const wxImage& image, double scale) {
  return image.IsOk() ? wxBitmap(image, -1, scale) : wxBitmap();
}

wxImage korStripPiece(const wxImage& strip, int side, int index) {
  if (!strip.IsOk() || side <= 0 || index < 0 || strip.GetHeight() < side) return wxImage();
  // Computed in 64 bits so that a large index cannot overflow; the cast back to int comes after
  // the check against the width. Index 2 with side 16 starts at 32 and needs a strip at least 48
  // wide.
  const long long x = static_cast<long long>(index) * side;
  if (x + side > strip.GetWidth()) return wxImage();
  return strip.GetSubImage(wxRect(static_cast<int>(x), 0, side, side));
}

wxBitmap korPairBitmap(const IMAGELIST_DATA& standard, const IMAGELIST_DATA& doubled,
                       bool highResolution) {
  if (highResolution) {
    const wxImage image = korDecodeStrip(doubled);
    if (!image.IsOk()) return wxBitmap();
    // A 64x64 image gives 32x32 logical pixels, and at scale 2 its own 64x64 pixels again, so an
    // even size is not resampled.
    return korResampleStrip(image, image.GetWidth() / 2, image.GetHeight() / 2, 2.0);
  }
  const wxImage image = korDecodeStrip(standard);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

int korAddStrip(wxImageList& list, const wxBitmap& strip) {
  if (!strip.IsOk()) return 0;
  return korAddStripImage(list, strip.ConvertToImage(), strip.GetScaleFactor());
}

// The scale is a copy that korStripPieceCount may set to 1, and the pieces are then made with that
// value. Adding stops at the first piece the list refuses, so the result can be below the count;
// an image lower than one piece adds nothing.
int korAddStripImage(wxImageList& list, const wxImage& image, double scale) {
  int pieceWidth = 0, pieceHeight = 0;
  const int count = korStripPieceCount(image, list.GetSize(), scale, pieceWidth, pieceHeight);
  int added = 0;
  while (added < count && list.Add(korStripPieceBitmap(image, added, pieceWidth, pieceHeight, scale)) >= 0) ++added;
  return added;
}
