// Image strips: PNG files of square images side by side, cut into image lists at a display size
// and density. The types shared by the programs' image lists live here too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "korImageList.h"

enum ImageSizeType { IST_16 = 0, IST_24 = 1, IST_32 = 2, IST_48 = 3, IST_64 = 4 };
enum ImageListIconState { ILIS_NORMAL = 0, ILIS_DISABLED = 1, ILIS_TOGGLED = 2 };

// One embedded image: its PNG bytes (not owned).
class IMAGELIST_DATA {
 public:
  IMAGELIST_DATA() = default;
  IMAGELIST_DATA(const unsigned char* data, uint64_t length) : m_data(data), m_length(length) {}
  const unsigned char* GetData() const { return m_data; }
  uint64_t GetLength() const { return m_length; }
  bool operator!() const { return !m_data || !m_length; }
  explicit operator bool() const { return m_data && m_length; }

 private:
  const unsigned char* m_data = nullptr;
  uint64_t m_length = 0;
};

// The image lists of one size: normal, disabled, toggled (owned).
struct ImageListState {
  ImageListState() = default;
  ~ImageListState() { Clear(); }
  ImageListState(const ImageListState&) = delete;
  ImageListState& operator=(const ImageListState&) = delete;
  void Clear();
  korImageList* lists[3] = {nullptr, nullptr, nullptr};
};

// The PNG decoded; an invalid image for missing or unreadable data (nothing is logged). Any
// thread may call it.
wxImage korDecodeStrip(const IMAGELIST_DATA& data);

// Strips decoded ahead on worker threads while the program starts, so that the first image
// lists and icons do not wait for their PNG decoding: each strip is asked ahead at a height and
// backing scale (korStripImage's result) as many times as the start will take it; a request
// takes it, waiting for its worker if need be, and any other request decodes at once. Used
// from the GUI thread only; the destructor waits for workers still running.
class korStripsAhead {
 public:
  struct Strip {
    IMAGELIST_DATA data;
    int height;
    double scale;
  };
  korStripsAhead() = default;
  korStripsAhead(const korStripsAhead&) = delete;
  korStripsAhead& operator=(const korStripsAhead&) = delete;
  // Starts a worker for each strip not asked already, or adds one more taking of it (empty
  // data is skipped). The new strips of one call that share their data (one PNG at several
  // heights) are made by one worker from one decoding.
  void Start(std::initializer_list<Strip> strips) { Start(strips.begin(), strips.size()); }
  void Start(const Strip* strips, size_t count);
  // korStripImage(data, height, scale): the one made ahead while it has takings left.
  wxImage Take(const IMAGELIST_DATA& data, int height, double scale);
  // The number of takings asked ahead and not taken.
  size_t Pending() const;
  // Drops the strips not taken, waiting for their workers.
  void Drop() { m_pending.clear(); }
  // The strip made ahead when it has takings left; false, `image` untouched, when not.
  bool TakeAhead(const IMAGELIST_DATA& data, int height, double scale, wxImage& image);

 private:
  struct Ahead {
    Strip strip;
    int takings;
    // The images made by the worker of this strip's data; this one at `index`.
    std::shared_future<std::vector<wxImage>> images;
    size_t index;
  };
  std::vector<Ahead> m_pending;
};

// A bitmap of `width` by `height` logical pixels at that backing scale, its pixels the image
// stretched to width * scale by height * scale.
wxBitmap korResampleStrip(const wxImage& image, int width, int height, double scale);

// The strip made `height` logical pixels high at that backing scale, its width in proportion
// (integer division); the decoded strip unchanged when the scale is 1 and the height fits.
// Invalid when the data does not decode.
wxBitmap korStripBitmap(const IMAGELIST_DATA& data, int height, double scale);
// The bitmap of the pixels made so (korStripImage), at that backing scale.
wxBitmap korStripImageBitmap(const wxImage& image, double scale);
// The pixels of that bitmap (at the backing scale), without making the bitmap.
wxImage korStripImage(const IMAGELIST_DATA& data, int height, double scale);
// The same from the strip decoded already.
wxImage korScaleStrip(const wxImage& decoded, int height, double scale);
// The square image at `index` of a strip's pixels, `side` pixels a side: the image korAddStrip
// adds at that place. Invalid past the strip's end.
wxImage korStripPiece(const wxImage& strip, int side, int index);

// An image drawn at two resolutions: on a high-resolution screen the double one at half its
// size with scale factor 2, else the standard one unchanged. Invalid when it does not decode.
wxBitmap korPairBitmap(const IMAGELIST_DATA& standard, const IMAGELIST_DATA& doubled,
                       bool highResolution);

// Adds the strip's images to the list one by one: square images of the list's logical side,
// cut from left to right at the strip's scale. The number added.
int korAddStrip(wxImageList& list, const wxBitmap& strip);
// The same from the strip's pixels at that backing scale (korStripImage), without making the
// strip's bitmap first: the images added are the same.
int korAddStripImage(wxImageList& list, const wxImage& image, double scale);
