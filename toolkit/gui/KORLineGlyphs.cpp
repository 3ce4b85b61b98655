// Glyph lines shaped with Pango and drawn through cairo (see KORLineGlyphs.h).
#include "KORLineGlyphs.h"

#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// KORLineGlyphs

KORLineGlyphs::Shaped::~Shaped() {
  for (const Piece& piece : pieces) {
    pango_layout_line_unref(piece.line);
    g_object_unref(piece.layout);
  }
}

PangoLayoutLine* KORLineGlyphs::Line() const {
  return shaped_ ? shaped_->pieces.front().line : nullptr;
}

const std::vector<KORLineGlyphs::Piece>& KORLineGlyphs::Pieces() const {
  static const std::vector<Piece> none;
  return shaped_ ? shaped_->pieces : none;
}

void KORLineGlyphs::Reset(const std::vector<PangoLayout*>& layouts) {
  if (layouts.empty()) {
    shaped_.reset();
    return;
  }
  auto shaped = std::make_shared<Shaped>();
  double x = 0;
  for (PangoLayout* layout : layouts) {
    PangoLayoutLine* line = pango_layout_line_ref(pango_layout_get_line_readonly(layout, 0));
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    const double width = logical.width / double(PANGO_SCALE);
    shaped->pieces.push_back({layout, line, x, width});
    x += width;
  }
  shaped_ = std::move(shaped);
}

namespace kor {

namespace {

// One Pango context serves every shaping on the GUI thread. It takes the target's font options
// and transformation, but only when they differ from the last ones: every update makes Pango
// lay out again each layout made from the context when it is next asked for its lines. The
// ascents of the base fonts are kept until the next update.
// The piece widths LineGlyphsWidth keeps for one base font under one set of the target's font
// options and transformation.
struct PieceWidths {
  PangoFontDescription* font = nullptr;  // null: no base font
  cairo_font_options_t* options = nullptr;
  cairo_matrix_t matrix{};
  // The widths used since the last turnover, and those of the turn before it: a width found
  // among the older ones is taken into the newer, so the pieces a line keeps measuring stay.
  std::unordered_map<std::wstring, double> widths, older;
};

struct SharedPango {
  PangoContext* context = nullptr;
  cairo_font_options_t* options = nullptr;
  cairo_matrix_t matrix{};
  std::vector<std::pair<PangoFontDescription*, double>> ascents;
  std::vector<PieceWidths> pieceWidths;
  size_t widthShapes = 0, widthShapedChars = 0;
};

SharedPango& Shared() {
  static thread_local SharedPango shared;
  return shared;
}

PangoContext* SharedContext(cairo_t* cr) {
  SharedPango& s = Shared();
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  matrix.x0 = matrix.y0 = 0;
  const bool same = s.context && cairo_font_options_equal(options, s.options) && matrix.xx == s.matrix.xx &&
                    matrix.xy == s.matrix.xy && matrix.yx == s.matrix.yx && matrix.yy == s.matrix.yy;
  if (same) {
    cairo_font_options_destroy(options);
    return s.context;
  }
  if (!s.context) s.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_update_context(cr, s.context);
  if (s.options) cairo_font_options_destroy(s.options);
  s.options = options;
  s.matrix = matrix;
  for (auto& entry : s.ascents) pango_font_description_free(entry.first);
  s.ascents.clear();
  return s.context;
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

// The runs of a list that count: those before the first run starting at or past the end.
template <typename Run>
size_t RunLimit(const std::vector<Run>& runs, size_t n) {
  size_t i = 0;
  while (i < runs.size() && runs[i].first < n) ++i;
  return i;
}

// Collects the runs of one kind that meet the characters [from, to) of the text, cut to them,
// with byte offsets relative to `from`; keeps what make(run) returns (null skips the run).
// `next` is where the walk of the list resumes for the following piece.
template <typename Run, typename Make>
void CollectRuns(std::vector<PangoAttribute*>& attrs, const std::vector<Run>& runs, size_t limit, size_t& next,
                 const Utf8Text& utf8, size_t from, size_t to, Make make) {
  while (next < limit && runs[next].last < from) ++next;
  for (size_t i = next; i < limit && runs[i].first < to; ++i) {
    const Run& run = runs[i];
    if (run.last < run.first || run.last < from) continue;
    const size_t first = std::max(run.first, from), last = std::min(run.last, to - 1);
    for (PangoAttribute* attr : make(run)) {
      if (!attr) continue;
      attr->start_index = utf8.offsets[first] - utf8.offsets[from];
      attr->end_index = utf8.offsets[last + 1] - utf8.offsets[from];
      attrs.push_back(attr);
    }
  }
}

// Where a long line is cut into pieces: pieces of at most kPieceLength characters, lines of up
// to kSinglePiece characters stay whole. Pango splits a shaped run once for every colour change
// and moves the rest of the run each time, so a long run costs the square of its length.
constexpr size_t kSinglePiece = 2048;
constexpr size_t kPieceLength = 1024;

bool JoinsPrevious(wchar_t c) {
  const auto u = static_cast<gunichar>(c);
  return g_unichar_ismark(u) || u == 0x200D || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF) ||
         (u >= 0x1F3FB && u <= 0x1F3FF) || (u >= 0xE0020 && u <= 0xE007F);
}

// The end of the piece that starts at `from`.
size_t PieceEnd(const std::wstring& text, size_t from) {
  const size_t n = text.size();
  if (n - from <= kPieceLength) return n;
  size_t end = from + kPieceLength;
  for (size_t at = end; at > from + kPieceLength / 2; --at)
    if (text[at - 1] == L' ' || text[at - 1] == L'\t') return at;
  while (end > from + 1 && (JoinsPrevious(text[end]) || text[end - 1] == 0x200D)) --end;
  return end;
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

PangoLayout* ShapeLayout(cairo_t* cr, const PangoFontDescription* base, const char* utf8, size_t bytes) {
  PangoLayout* layout = pango_layout_new(SharedContext(cr));
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (base) pango_layout_set_font_description(layout, base);
  pango_layout_set_text(layout, utf8, static_cast<int>(bytes));
  return layout;
}

}  // namespace

void CreateLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const AttributedText& text,
                      KORLineGlyphs& glyphs) {
  const size_t n = text.text.size();
  if (!cr || n == 0) return;
  static thread_local Utf8Text utf8;
  EncodeUtf8(text.text, utf8);
  const size_t colorLimit = RunLimit(text.colors, n), underlineLimit = RunLimit(text.underlines, n),
               fontLimit = RunLimit(text.fonts, n);
  size_t colorNext = 0, underlineNext = 0, fontNext = 0;
  static thread_local std::vector<PangoAttribute*> attrs;
  std::vector<PangoLayout*> pieces;
  for (size_t from = 0; from < n;) {
    const size_t to = n <= kSinglePiece ? n : PieceEnd(text.text, from);
    attrs.clear();
    CollectRuns(attrs, text.colors, colorLimit, colorNext, utf8, from, to, [](const TextAttributeColor& run) {
      TwoAttrs a;
      if (!run.colour.IsOk()) return a;  // no colour value: the run is left out
      a.a[0] = pango_attr_foreground_new(run.colour.Red() * 257, run.colour.Green() * 257, run.colour.Blue() * 257);
      if (run.colour.Alpha() != wxALPHA_OPAQUE) a.a[1] = pango_attr_foreground_alpha_new(run.colour.Alpha() * 257);
      return a;
    });
    CollectRuns(attrs, text.underlines, underlineLimit, underlineNext, utf8, from, to,
                [](const TextAttributeUnderline& run) {
                  TwoAttrs a;
                  if (run.underlined) a.a[0] = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
                  return a;
                });
    CollectRuns(attrs, text.fonts, fontLimit, fontNext, utf8, from, to, [&text](const TextAttributeFont& run) {
      TwoAttrs a;
      if (!run.font.IsOk() || (text.font.IsOk() && run.font == text.font)) return a;
      if (const PangoFontDescription* desc = Description(run.font)) a.a[0] = pango_attr_font_desc_new(desc);
      return a;
    });
    // Pango appends an attribute in constant time only when none before it starts later, so
    // the three lists go in merged by start (stable: a later run of a list still wins).
    std::stable_sort(attrs.begin(), attrs.end(),
                     [](const PangoAttribute* a, const PangoAttribute* b) { return a->start_index < b->start_index; });
    PangoAttrList* list = pango_attr_list_new();
    for (PangoAttribute* attr : attrs) pango_attr_list_insert(list, attr);
    attrs.clear();
    PangoLayout* layout =
        ShapeLayout(cr, base, utf8.bytes.data() + utf8.offsets[from], utf8.offsets[to] - utf8.offsets[from]);
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    pango_layout_get_line_readonly(layout, 0);  // shape now, not at the first drawing
    pieces.push_back(layout);
    from = to;
  }
  glyphs.Reset(pieces);
}

namespace {

// Piece widths kept for one font and target before they turn over, and sets of them kept.
constexpr size_t kPieceWidthsKept = 256;
constexpr size_t kPieceWidthSets = 8;

bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.xy == b.xy && a.yx == b.yx && a.yy == b.yy;
}

// The kept widths for the base font under the context's present target settings.
PieceWidths& PieceWidthsFor(SharedPango& s, const PangoFontDescription* base) {
  for (PieceWidths& set : s.pieceWidths)
    if ((base ? set.font && pango_font_description_equal(set.font, base) : !set.font) &&
        cairo_font_options_equal(set.options, s.options) && SameMatrix(set.matrix, s.matrix))
      return set;
  if (s.pieceWidths.size() >= kPieceWidthSets) {
    for (PieceWidths& set : s.pieceWidths) {
      if (set.font) pango_font_description_free(set.font);
      cairo_font_options_destroy(set.options);
    }
    s.pieceWidths.clear();
  }
  PieceWidths set;
  set.font = base ? pango_font_description_copy(base) : nullptr;
  set.options = cairo_font_options_copy(s.options);
  set.matrix = s.matrix;
  s.pieceWidths.push_back(std::move(set));
  return s.pieceWidths.back();
}

}  // namespace

double LineGlyphsWidth(cairo_t* cr, const PangoFontDescription* base, const std::wstring& text) {
  const size_t n = text.size();
  if (!cr || n == 0) return 0;
  SharedContext(cr);
  SharedPango& s = Shared();
  PieceWidths& kept = PieceWidthsFor(s, base);
  static thread_local std::wstring piece;
  static thread_local Utf8Text utf8;
  // Added as KORLineGlyphs::Reset places the pieces: each one's x is the sum before it.
  double x = 0;
  for (size_t from = 0; from < n;) {
    const size_t to = n <= kSinglePiece ? n : PieceEnd(text, from);
    piece.assign(text, from, to - from);
    auto it = kept.widths.find(piece);
    if (it == kept.widths.end()) {
      if (kept.widths.size() >= kPieceWidthsKept) {
        kept.older = std::move(kept.widths);
        kept.widths.clear();
      }
      if (auto old = kept.older.find(piece); old != kept.older.end())
        it = kept.widths.emplace(piece, old->second).first;
    }
    if (it == kept.widths.end()) {
      EncodeUtf8(piece, utf8);
      PangoLayout* layout = ShapeLayout(cr, base, utf8.bytes.data(), utf8.bytes.size());
      PangoAttrList* list = pango_attr_list_new();
      pango_layout_set_attributes(layout, list);
      pango_attr_list_unref(list);
      PangoRectangle logical;
      pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
      g_object_unref(layout);
      ++s.widthShapes;
      s.widthShapedChars += piece.size();
      it = kept.widths.emplace(piece, logical.width / double(PANGO_SCALE)).first;
    }
    x += it->second;
    from = to;
  }
  return x;
}

size_t LineGlyphsWidthShapes() { return Shared().widthShapes; }
size_t LineGlyphsWidthShapedChars() { return Shared().widthShapedChars; }

double LineGlyphsAscent(cairo_t* cr, const PangoFontDescription* base) {
  PangoContext* context = SharedContext(cr);
  SharedPango& s = Shared();
  for (const auto& entry : s.ascents)
    if (base ? pango_font_description_equal(entry.first, base) : entry.first == nullptr) return entry.second;
  PangoLayout* layout = pango_layout_new(context);
  if (base) pango_layout_set_font_description(layout, base);
  const double ascent = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
  g_object_unref(layout);
  if (s.ascents.size() > 16) {
    for (auto& entry : s.ascents) pango_font_description_free(entry.first);
    s.ascents.clear();
  }
  s.ascents.emplace_back(base ? pango_font_description_copy(base) : nullptr, ascent);
  return ascent;
}

void DrawLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const LineGlyphsList& lines, double x,
                    double y, double lineHeight) {
  if (!cr || lines.empty()) return;
  const double ascent = LineGlyphsAscent(cr, base);
  const double baseline = y + ascent;
  // Pieces and rows outside the clip are not drawn (a long line mostly lies outside).
  double clipLeft, clipTop, clipRight, clipBottom;
  cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Glyphs are laid over what is there. After an opaque fill the operator is SOURCE, which cairo
  // carries out for glyph masks as a blend through a temporary mask: the same pixels for opaque
  // colours, at several times the cost.
  if (cairo_get_operator(cr) == CAIRO_OPERATOR_SOURCE) cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (size_t i = 0; i < lines.size(); ++i) {
    const KORLineGlyphs* glyphs = lines[i].second;
    if (!glyphs || glyphs->IsEmpty()) continue;
    const double rowBaseline = baseline + double(i) * lineHeight;
    if (rowBaseline - 2 * ascent > clipBottom || rowBaseline + 2 * lineHeight < clipTop) continue;
    const double left = x + lines[i].first;
    for (const KORLineGlyphs::Piece& piece : glyphs->Pieces()) {
      const double pieceLeft = left + piece.x;
      if (pieceLeft > clipRight) break;
      if (pieceLeft + piece.width < clipLeft) continue;
      cairo_move_to(cr, pieceLeft, rowBaseline);
      pango_cairo_show_layout_line(cr, piece.line);
    }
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

double DoLineGlyphsWidth(wxDC& dc, const std::wstring& text) {
  cairo_t* cr = DCCairoContext(dc);
  return cr ? LineGlyphsWidth(cr, DCFont(dc), text) : 0;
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

namespace {
// Draws as DrawText does and reports whether the graphics context drew the text itself (then
// the bounding box is the caller's to grow); otherwise the device context drew it, or nothing.
bool DrawThroughContext(wxDC& dc, const wxString& text, wxCoord x, wxCoord y) {
  wxGraphicsContext* gc = dc.IsOk() ? dc.GetGraphicsContext() : nullptr;
  if (!gc) {
    dc.DrawText(text, x, y);
    return false;
  }
  if (text.find('\n') != wxString::npos) {
    dc.DrawLabel(text, wxNullBitmap, wxRect(x, y, 0, 0));
    return false;
  }
  if (text.empty() || !DCDrawsText(dc)) return false;
  if (dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
    gc->DrawText(text, x, y);
  else
    gc->DrawText(text, x, y, gc->CreateBrush(wxBrush(dc.GetTextBackground())));
  return true;
}
}  // namespace

void DoDrawText(wxDC& dc, const wxString& text, wxCoord x, wxCoord y, const wxSize& extent) {
  if (!DrawThroughContext(dc, text, x, y)) return;
  dc.CalcBoundingBox(x, y);
  dc.CalcBoundingBox(x + extent.x, y + extent.y);
}

void DoDrawTextUnmeasured(wxDC& dc, const wxString& text, wxCoord x, wxCoord y) {
  if (DrawThroughContext(dc, text, x, y)) dc.CalcBoundingBox(x, y);
}

}  // namespace kor
