// Glyph lines shaped with Pango and drawn through cairo (see KORLineGlyphs.h).
#include "KORLineGlyphs.h"

#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------
// KORLineGlyphs

KORLineGlyphs::KORLineGlyphs(const KORLineGlyphs& other) : layout_(other.layout_) {
  if (layout_) g_object_ref(layout_);
}

KORLineGlyphs& KORLineGlyphs::operator=(const KORLineGlyphs& other) {
  if (this != &other) {
    if (other.layout_) g_object_ref(other.layout_);
    Reset(other.layout_);
  }
  return *this;
}

KORLineGlyphs& KORLineGlyphs::operator=(KORLineGlyphs&& other) noexcept {
  if (this != &other) {
    Reset(other.layout_);
    other.layout_ = nullptr;
  }
  return *this;
}

KORLineGlyphs::~KORLineGlyphs() { Clear(); }

void KORLineGlyphs::Clear() { Reset(nullptr); }

void KORLineGlyphs::Reset(PangoLayout* layout) {
  PangoLayout* old = layout_;
  layout_ = layout;
  if (old) g_object_unref(old);
}

PangoLayoutLine* KORLineGlyphs::Line() const {
  return layout_ ? pango_layout_get_line_readonly(layout_, 0) : nullptr;
}

namespace kor {

namespace {

// One Pango context serves every shaping on the GUI thread; it takes the target's font
// options and transformation before each use (Pango marks it changed only when they differ).
PangoContext* SharedContext(cairo_t* cr) {
  static thread_local PangoContext* context = nullptr;
  if (!context) context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_update_context(cr, context);
  return context;
}

// The text as UTF-8 with the byte offset of every character and one past the last. Characters
// that cannot be shown (surrogates, the stand-ins of undecodable bytes, NUL, values beyond
// Unicode) become U+FFFD.
struct Utf8Text {
  std::string bytes;
  std::vector<uint32_t> offsets;
};

void EncodeUtf8(const std::wstring& text, Utf8Text& out) {
  const size_t n = text.size();
  out.bytes.clear();
  out.bytes.reserve(n + n / 2 + 4);
  out.offsets.resize(n + 1);
  for (size_t i = 0; i < n; ++i) {
    out.offsets[i] = static_cast<uint32_t>(out.bytes.size());
    uint32_t c = static_cast<uint32_t>(text[i]);
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out.bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  out.offsets[n] = static_cast<uint32_t>(out.bytes.size());
}

// Applies one kind of run: walks the list until a run starts at or past the end of the text,
// cuts runs at the last character, and inserts what make(run) returns (null skips the run).
template <typename Run, typename Make>
void ApplyRuns(PangoAttrList* list, const std::vector<Run>& runs, const Utf8Text& utf8, size_t n, Make make) {
  for (const Run& run : runs) {
    if (run.first >= n) break;
    if (run.last < run.first) continue;
    const size_t last = std::min(run.last, n - 1);
    for (PangoAttribute* attr : make(run)) {
      if (!attr) continue;
      attr->start_index = utf8.offsets[run.first];
      attr->end_index = utf8.offsets[last + 1];
      pango_attr_list_insert(list, attr);
    }
  }
}

struct TwoAttrs {
  PangoAttribute* a[2] = {nullptr, nullptr};
  PangoAttribute** begin() { return a; }
  PangoAttribute** end() { return a + 2; }
};

const PangoFontDescription* Description(const wxFont& font) {
  if (!font.IsOk()) return nullptr;
  const wxNativeFontInfo* info = font.GetNativeFontInfo();
  return info ? info->description : nullptr;
}

PangoLayout* ShapeLayout(cairo_t* cr, const PangoFontDescription* base, const std::string& utf8) {
  PangoLayout* layout = pango_layout_new(SharedContext(cr));
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (base) pango_layout_set_font_description(layout, base);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace

void CreateLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const AttributedText& text,
                      KORLineGlyphs& glyphs) {
  const size_t n = text.text.size();
  if (!cr || n == 0) return;
  static thread_local Utf8Text utf8;
  EncodeUtf8(text.text, utf8);

  PangoAttrList* list = pango_attr_list_new();
  ApplyRuns(list, text.colors, utf8, n, [](const TextAttributeColor& run) {
    TwoAttrs attrs;
    if (!run.colour.IsOk()) return attrs;  // no colour value: the run is left out
    attrs.a[0] = pango_attr_foreground_new(run.colour.Red() * 257, run.colour.Green() * 257, run.colour.Blue() * 257);
    if (run.colour.Alpha() != wxALPHA_OPAQUE) attrs.a[1] = pango_attr_foreground_alpha_new(run.colour.Alpha() * 257);
    return attrs;
  });
  ApplyRuns(list, text.underlines, utf8, n, [](const TextAttributeUnderline& run) {
    TwoAttrs attrs;
    if (run.underlined) attrs.a[0] = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    return attrs;
  });
  ApplyRuns(list, text.fonts, utf8, n, [&text](const TextAttributeFont& run) {
    TwoAttrs attrs;
    if (!run.font.IsOk() || (text.font.IsOk() && run.font == text.font)) return attrs;
    if (const PangoFontDescription* desc = Description(run.font)) attrs.a[0] = pango_attr_font_desc_new(desc);
    return attrs;
  });

  PangoLayout* layout = ShapeLayout(cr, base, utf8.bytes);
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
  pango_layout_get_line_readonly(layout, 0);  // shape now, not at the first drawing
  glyphs.Reset(layout);
}

double LineGlyphsAscent(cairo_t* cr, const PangoFontDescription* base) {
  PangoLayout* layout = ShapeLayout(cr, base, std::string());
  const double ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  g_object_unref(layout);
  return ascent;
}

void DrawLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const LineGlyphsList& lines, double x,
                    double y, double lineHeight) {
  if (!cr || lines.empty()) return;
  const double baseline = y + LineGlyphsAscent(cr, base);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    const KORLineGlyphs* glyphs = lines[i].second;
    PangoLayoutLine* line = glyphs ? glyphs->Line() : nullptr;
    if (!line) continue;
    cairo_move_to(cr, x + lines[i].first, baseline + double(i) * lineHeight);
    pango_cairo_show_layout_line(cr, line);
  }
  cairo_restore(cr);
}

namespace {
void SetSource(cairo_t* cr, const wxColour& colour) {
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
}
void FillRect(cairo_t* cr, const wxRect& rect) {
  cairo_new_path(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(cr);
}
}  // namespace

void DrawOpaqueRect(cairo_t* cr, const wxRect& rect, const wxColour& colour) {
  if (!cr || !colour.IsOk()) return;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  SetSource(cr, colour);
  FillRect(cr, rect);
}

void DrawBlendedOpaqueRect(cairo_t* cr, const wxRect& rect, const wxColour& colour) {
  if (!cr || !colour.IsOk()) return;
  const double a = colour.Alpha() / 255.0;
  // White of the complementary alpha, multiplied: opaque pixels keep their colour, transparent
  // ones turn white with alpha 1 - a.
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  cairo_set_source_rgba(cr, 1, 1, 1, 1.0 - a);
  FillRect(cr, rect);
  // Then the colour on top, keeping the destination's alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  SetSource(cr, colour);
  FillRect(cr, rect);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
}

// ---------------------------------------------------------------------------------------------
// Device contexts

cairo_t* DCCairoContext(const wxDC& dc) {
  if (!dc.IsOk()) return nullptr;
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

bool DCDrawsText(const wxDC& dc) {
  if (!dc.IsOk()) return false;
  // The logical functions a graphics context has a composition mode for.
  switch (dc.GetLogicalFunction()) {
    case wxCOPY:
    case wxINVERT:
    case wxXOR:
    case wxNO_OP:
    case wxCLEAR:
      return true;
    default:
      return false;
  }
}

namespace {
const PangoFontDescription* DCFont(const wxDC& dc) {
  if (const PangoFontDescription* desc = Description(dc.GetFont())) return desc;
  return Description(*wxNORMAL_FONT);
}
}  // namespace

void DoCreateLineGlyphs(wxDC& dc, const AttributedText& text, KORLineGlyphs& glyphs) {
  if (cairo_t* cr = DCCairoContext(dc)) CreateLineGlyphs(cr, DCFont(dc), text, glyphs);
}

void DoDrawLineGlyphs(wxDC& dc, const LineGlyphsList& lines, int x, int y, int lineHeight) {
  if (!DCDrawsText(dc)) return;
  if (cairo_t* cr = DCCairoContext(dc)) DrawLineGlyphs(cr, DCFont(dc), lines, x, y, lineHeight);
}

void DoDrawOpaqueRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  if (cairo_t* cr = DCCairoContext(dc)) DrawOpaqueRect(cr, rect, colour);
}

void DoDrawBlendedOpaqueRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  if (cairo_t* cr = DCCairoContext(dc)) DrawBlendedOpaqueRect(cr, rect, colour);
}

void DoDrawText(wxDC& dc, const wxString& text, wxCoord x, wxCoord y, const wxSize& extent) {
  wxGraphicsContext* gc = dc.IsOk() ? dc.GetGraphicsContext() : nullptr;
  if (!gc) {
    dc.DrawText(text, x, y);
    return;
  }
  if (text.find('\n') != wxString::npos) {
    dc.DrawLabel(text, wxNullBitmap, wxRect(x, y, 0, 0));
    return;
  }
  if (text.empty() || !DCDrawsText(dc)) return;
  if (dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
    gc->DrawText(text, x, y);
  else
    gc->DrawText(text, x, y, gc->CreateBrush(wxBrush(dc.GetTextBackground())));
  dc.CalcBoundingBox(x, y);
  dc.CalcBoundingBox(x + extent.x, y + extent.y);
}

}  // namespace kor
