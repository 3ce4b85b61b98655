// Row sizes measured ahead (see korTreeTextExtents.h).
#include "korTreeTextExtents.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include <pango/pangocairo.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/strconv.h>
#include <wx/window.h>

namespace korThemes {

namespace {

// Texts of the table measured again the toolkit's way before it is used.
constexpr size_t kSampleChecks = 16;

uint64_t HashText(const wchar_t* text, size_t length) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < length; ++i) {
    h ^= uint64_t(uint32_t(text[i]));
    h *= 1099511628211ull;
  }
  return h;
}

// The text as the toolkit hands it to the text layout: its UTF-8 form, made by the same
// converter. Empty when the toolkit would not measure it (an empty text, a text that does not
// convert, a text with a null character, which the layout would not take whole).
std::string LayoutText(const wxString& text) {
  std::string out;
  const size_t length = text.length();
  if (length == 0) return out;
  const wchar_t* wide = text.wc_str();
  if (std::find(wide, wide + length, L'\0') != wide + length) return out;
  wxMBConvUTF8 conv;
  const size_t needed = conv.FromWChar(nullptr, 0, wide, length);
  if (needed == wxCONV_FAILED || needed == 0) return out;
  out.resize(needed);
  if (conv.FromWChar(&out[0], needed, wide, length) == wxCONV_FAILED) out.clear();
  return out;
}

// The scope in force, if any.
wxWindow* g_scopeWindow = nullptr;
const korTreeTextExtents* g_scopeSizes = nullptr;
size_t g_taken = 0;
size_t g_passedOn = 0;

// A client DC of the tree in a positions pass: sizes of the table for its texts, the toolkit's
// own DC for every other measure. Everything else (the pass only sets the origin, the font and
// the pen) is the graphics DC's on a context of the window.
class MeasureDCImpl : public wxGCDCImpl {
 public:
  MeasureDCImpl(wxClientDC* owner, wxGraphicsContext* context, wxDCImpl* native, const korTreeTextExtents* sizes)
      : wxGCDCImpl(owner, context), native_(native), sizes_(sizes) {}
  ~MeasureDCImpl() override { delete native_; }

  void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                       wxCoord* externalLeading, const wxFont* font) const override {
    if (width && height && !descent && !externalLeading && !font) {
      int w = 0, h = 0;
      if (sizes_->Find(GetFont(), text, w, h)) {
        *width = w;
        *height = h;
        ++g_taken;
        return;
      }
    }
    ++g_passedOn;
    if (!(nativeFont_ == GetFont())) {
      native_->SetFont(GetFont());
      nativeFont_ = GetFont();
    }
    native_->DoGetTextExtent(text, width, height, descent, externalLeading, font);
  }

 private:
  wxDCImpl* native_;
  const korTreeTextExtents* sizes_;
  mutable wxFont nativeFont_;
};

// The toolkit's DC factory with one exception: the client DCs of the window of the scope in
// force measure with its table.
class MeasureDCFactory : public wxNativeDCFactory {
 public:
  wxDCImpl* CreateClientDC(wxClientDC* owner, wxWindow* window) override {
    wxDCImpl* native = wxNativeDCFactory::CreateClientDC(owner, window);
    if (!g_scopeSizes || window != g_scopeWindow || !native) return native;
    if (!dynamic_cast<wxGCDCImpl*>(native)) return native;  // not the graphics DC measured ahead for
    // A window not on screen yet has no surface of its own to draw on: its client DC is the
    // toolkit's, which measures on a stand-in surface.
    wxGraphicsContext* context = wxGraphicsContext::Create(window);
    if (!context || !context->GetNativeContext()) {
      delete context;
      return native;
    }
    return new MeasureDCImpl(owner, context, native, g_scopeSizes);
  }
};

// Puts the factory in place of the toolkit's own one, once; never in place of another
// program part's.
bool InstallFactory() {
  static bool installed = false;
  if (installed) return true;
  wxDCFactory* current = wxDCFactory::Get();
  if (!current || typeid(*current) != typeid(wxNativeDCFactory)) return false;
  wxDCFactory::Set(new MeasureDCFactory);  // deletes the toolkit's, which holds nothing
  installed = true;
  return true;
}

}  // namespace

std::unique_ptr<korTreeTextExtents> korTreeTextExtents::Start(wxWindow* window, const wxFont& font,
                                                              std::vector<const wxString*> texts,
                                                              unsigned helpers) {
  if (!window || !font.IsOk() || texts.size() < kAheadFrom || helpers == 0) return nullptr;
  // Fonts the layout takes attributes for besides the description are left to the toolkit.
  if (font.GetUnderlined() || font.GetStrikethrough()) return nullptr;
  if (!InstallFactory()) return nullptr;

  // The tree's measure: a client DC of the window, a layout on its cairo context.
  wxClientDC dc(window);
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  if (!cr) return nullptr;
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0) return nullptr;
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (!map || !PANGO_IS_CAIRO_FONT_MAP(map)) return nullptr;
  const wxNativeFontInfo* info = font.GetNativeFontInfo();
  if (!info || !info->description) return nullptr;

  std::unique_ptr<korTreeTextExtents> table(new korTreeTextExtents);
  table->font_ = font;
  table->texts_ = std::move(texts);
  // The options a layout on that context measures with: the surface's, overridden by the
  // context's own.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  cairo_font_options_t* set = cairo_font_options_create();
  cairo_get_font_options(cr, set);
  cairo_font_options_merge(options, set);
  cairo_font_options_destroy(set);
  table->options_ = options;
  table->description_ = pango_font_description_copy(info->description);
  table->resolution_ = pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(map));

  const size_t n = table->texts_.size();
  const size_t count = std::max<size_t>(1, std::min<size_t>(helpers, n / kAheadFrom));
  try {
    table->ranges_.resize(count);
    for (size_t r = 0; r < count; ++r) {
      table->ranges_[r].begin = n * r / count;
      table->ranges_[r].end = n * (r + 1) / count;
    }
    korTreeTextExtents* t = table.get();
    for (size_t r = 0; r < count; ++r)
      table->helpers_.emplace_back([t, r] { t->Measure(t->ranges_[r], t->options_, t->resolution_, t->description_); });
  } catch (const std::exception&) {
    // The ranges of helpers that did not start are left to the tree.
    for (size_t r = table->helpers_.size(); r < table->ranges_.size(); ++r) table->ranges_[r].failed = true;
  }
  if (table->helpers_.empty()) return nullptr;
  return table;
}

korTreeTextExtents::~korTreeTextExtents() {
  for (std::thread& helper : helpers_)
    if (helper.joinable()) helper.join();
  if (options_) cairo_font_options_destroy(static_cast<cairo_font_options_t*>(options_));
  if (description_) pango_font_description_free(static_cast<PangoFontDescription*>(description_));
}

void korTreeTextExtents::Measure(Range& range, void* options, double resolution, void* description) const {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  try {
    const size_t n = range.end - range.begin;
    range.sizes.assign(n, Size{-1, -1});
    size_t slots = 1;
    while (slots < 2 * n) slots <<= 1;
    range.slots.assign(slots, 0);
    map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), resolution);
    context = pango_font_map_create_context(map);
    pango_cairo_context_set_font_options(context, static_cast<const cairo_font_options_t*>(options));
    // One layout for the whole range, its text set anew for each: a text's size does not
    // depend on the texts laid out before it, and a layout made for each text took half as long
    // again.
    layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, static_cast<const PangoFontDescription*>(description));
    for (size_t k = 0; k < n; ++k) {
      const wxString& text = *texts_[range.begin + k];
      const uint64_t hash = HashText(text.wc_str(), text.length());
      size_t slot = size_t(hash) & (slots - 1);
      bool known = false;
      for (; range.slots[slot] != 0; slot = (slot + 1) & (slots - 1)) {
        const wxString& other = *texts_[range.begin + range.slots[slot] - 1];
        if (other.length() == text.length() &&
            std::equal(text.wc_str(), text.wc_str() + text.length(), other.wc_str())) {
          known = true;  // the same text measures the same
          break;
        }
      }
      if (known) continue;
      const std::string bytes = LayoutText(text);
      if (bytes.empty()) continue;  // left to the tree
      pango_layout_set_text(layout, bytes.data(), int(bytes.size()));
      int w = 0, h = 0;
      pango_layout_get_pixel_size(layout, &w, &h);
      range.sizes[k] = Size{w, h};
      range.slots[slot] = uint32_t(k + 1);
    }
  } catch (...) {
    range.failed = true;
  }
  if (layout) g_object_unref(layout);
  if (context) g_object_unref(context);
  if (map) g_object_unref(map);
}

const korTreeTextExtents::Size* korTreeTextExtents::Lookup(const Range& range, const wchar_t* text, size_t length,
                                                           uint64_t hash) const {
  if (range.failed || range.slots.empty()) return nullptr;
  const size_t mask = range.slots.size() - 1;
  for (size_t slot = size_t(hash) & mask; range.slots[slot] != 0; slot = (slot + 1) & mask) {
    const size_t k = range.slots[slot] - 1;
    const wxString& other = *texts_[range.begin + k];
    if (other.length() == length && std::equal(text, text + length, other.wc_str())) return &range.sizes[k];
  }
  return nullptr;
}

bool korTreeTextExtents::Find(const wxFont& font, const wxString& text, int& width, int& height) const {
  if (!usable_ || !(font == font_)) return false;
  const wchar_t* wide = text.wc_str();
  const size_t length = text.length();
  // The next text of the list first, without a hash: its own size when it was measured (a
  // text met before in its range was not: its size is that of the first, found below).
  if (next_ < texts_.size()) {
    const wxString& expected = *texts_[next_];
    if (expected.length() == length && std::equal(wide, wide + length, expected.wc_str())) {
      for (const Range& range : ranges_) {
        if (next_ < range.begin || next_ >= range.end) continue;
        if (range.failed || range.sizes.empty()) break;
        const Size& size = range.sizes[next_ - range.begin];
        if (size.width < 0) break;
        width = size.width;
        height = size.height;
        ++next_;
        return true;
      }
    }
  }
  const uint64_t hash = HashText(wide, length);
  for (const Range& range : ranges_)
    if (const Size* size = Lookup(range, wide, length, hash)) {
      width = size->width;
      height = size->height;
      next_ = range.begin + size_t(size - range.sizes.data()) + 1;
      return true;
    }
  return false;
}

bool korTreeTextExtents::Compare(wxWindow* window) const {
  wxClientDC dc(window);
  dc.SetFont(font_);
  size_t checked = 0;
  for (const Range& range : ranges_) {
    if (range.failed) continue;
    const size_t n = range.end - range.begin;
    const size_t step = std::max<size_t>(1, n / std::max<size_t>(1, kSampleChecks / ranges_.size()));
    for (size_t k = 0; k < n; k += step) {
      const Size& size = range.sizes[k];
      if (size.width < 0) continue;
      wxCoord w = 0, h = 0;
      dc.GetTextExtent(*texts_[range.begin + k], &w, &h);
      if (w != size.width || h != size.height) return false;
      ++checked;
    }
    // The last text of the range too: the one a helper measured last.
    for (size_t k = n; k-- > 0;) {
      const Size& size = range.sizes[k];
      if (size.width < 0) continue;
      wxCoord w = 0, h = 0;
      dc.GetTextExtent(*texts_[range.begin + k], &w, &h);
      if (w != size.width || h != size.height) return false;
      break;
    }
  }
  return checked > 0;
}

bool korTreeTextExtents::Wait(wxWindow* window) {
  if (!waited_) {
    waited_ = true;
    for (std::thread& helper : helpers_)
      if (helper.joinable()) helper.join();
    usable_ = true;
    usable_ = window && Compare(window);
    if (!usable_) {
      ranges_.clear();
      texts_.clear();
    }
  }
  return usable_;
}

korTreeMeasureScope::korTreeMeasureScope(wxWindow* window, const korTreeTextExtents* sizes) {
  g_scopeWindow = window;
  g_scopeSizes = sizes;
}

korTreeMeasureScope::~korTreeMeasureScope() {
  g_scopeWindow = nullptr;
  g_scopeSizes = nullptr;
}

bool korTreeMeasureScope::Available() { return InstallFactory(); }

size_t korTreeMeasureScope::Taken() { return g_taken; }

size_t korTreeMeasureScope::PassedOn() { return g_passedOn; }

}  // namespace korThemes
