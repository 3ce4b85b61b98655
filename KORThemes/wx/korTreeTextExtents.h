// The sizes of a tree's row texts, measured ahead on helper threads while the tree is filled.
//
// The generic tree measures every row of an expanded branch once, on the main thread, the first
// time it computes positions (at the Thaw after a fill); each measure is a fresh text layout of
// its own, and a list of a million rows spends seconds in them. A table of this class measures
// the same texts beforehand with the same text layout calls, on helper threads, each with a
// font map of its own (font maps are per thread), in the font the tree measures with, under the
// font options and resolution of the tree's own measure; the tree's positions pass then takes
// a row's size from the table instead of measuring it (korTreeMeasureScope).
//
// A size is taken from the table only for the very text and font it was measured for; every
// other measure of the pass is the toolkit's own. Before a table is used, a sample of its texts
// is measured again the toolkit's way: a table whose sample differs in any size is dropped and
// the tree measures every row itself, as without one.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

namespace korThemes {

class korTreeTextExtents {
 public:
  // Lists shorter than this are measured by the tree itself: starting the helpers and their
  // font maps costs more than the measures they would save.
  static constexpr size_t kAheadFrom = 4096;

  // Starts measuring *texts[0..] for `window`'s text measure in `font`, on up to `helpers`
  // threads. Null when nothing is measured ahead (a short list, one processor, no threads to be
  // had, a measure this class cannot repeat). The strings must stay unchanged until Wait has
  // returned or the table is destroyed; only their characters are read.
  static std::unique_ptr<korTreeTextExtents> Start(wxWindow* window, const wxFont& font,
                                                   std::vector<const wxString*> texts, unsigned helpers);
  ~korTreeTextExtents();
  korTreeTextExtents(const korTreeTextExtents&) = delete;
  korTreeTextExtents& operator=(const korTreeTextExtents&) = delete;

  // Waits for the helpers, then checks a sample of the table against `window`'s own measure;
  // false (and the table is empty from then on) when any size differs or a helper failed.
  bool Wait(wxWindow* window);

  // The size measured for `text` in `font`; false when there is none (another font, a text not
  // in the list or not measured, the table dropped). After Wait.
  bool Find(const wxFont& font, const wxString& text, int& width, int& height) const;

 private:
  struct Size {
    int32_t width;
    int32_t height;
  };
  // The texts of one helper's range, with their sizes and an open-addressing index by content.
  struct Range {
    size_t begin = 0;
    size_t end = 0;
    std::vector<Size> sizes;         // by text, -1 width: not measured
    std::vector<uint32_t> slots;     // 1 + index into the range, 0 empty; a power of two long
    bool failed = false;
  };

  korTreeTextExtents() = default;
  void Measure(Range& range, void* options, double resolution, void* description) const;
  bool Compare(wxWindow* window) const;
  const Size* Lookup(const Range& range, const wchar_t* text, size_t length, uint64_t hash) const;

  wxFont font_;
  std::vector<const wxString*> texts_;
  std::vector<Range> ranges_;
  std::vector<std::thread> helpers_;
  void* options_ = nullptr;      // cairo_font_options_t*, the tree's measure's
  void* description_ = nullptr;  // PangoFontDescription*, the font's
  double resolution_ = 0;
  bool waited_ = false;
  bool usable_ = false;
  // The text after the one found last: the tree measures its rows in the order of the list,
  // so the next one asked for is most often that one.
  mutable size_t next_ = 0;
};

// While it lives, the client DCs made for `window` (the generic tree's positions pass makes one)
// take the sizes of `sizes` for the texts it holds; every other DC is the toolkit's. Main thread
// only; one scope at a time.
class korTreeMeasureScope {
 public:
  korTreeMeasureScope(wxWindow* window, const korTreeTextExtents* sizes);
  ~korTreeMeasureScope();
  korTreeMeasureScope(const korTreeMeasureScope&) = delete;
  korTreeMeasureScope& operator=(const korTreeMeasureScope&) = delete;
  // Whether a scope could take over the client DCs (the toolkit's own DC factory is in place).
  static bool Available();
  // Sizes taken from the table and measures passed on to the toolkit in scopes so far.
  static size_t Taken();
  static size_t PassedOn();
};

}  // namespace korThemes
