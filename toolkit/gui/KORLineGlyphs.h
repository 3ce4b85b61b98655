// Display lines shaped once into glyphs and drawn a whole screen at a time, and the opaque and
// blended rectangle fills the text control paints around them. Everything draws through the
// cairo context of a device context; a device context without one (not backed by a graphics
// context) makes these calls do nothing.
//
// Character indices of the attributed text count UTF-32 wide characters; they turn into UTF-8
// byte offsets inside this layer only.
#pragma once
#include <wx/dc.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AttributedText.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _PangoFontDescription PangoFontDescription;

// One shaped display line. A line of a few thousand characters is one Pango line; a longer one
// is shaped in pieces of about a thousand characters, cut after a space where there is one and
// never inside a character's combining sequence, and drawn piece after piece. Copies share the
// shaped line (it never changes once made).
class KORLineGlyphs {
 public:
  struct Piece {
    PangoLayout* layout;
    PangoLayoutLine* line;  // shaped once; drawn as it is even if Pango lays the layout out again
    double x;               // pixels from the start of the line
    double width;           // logical width in pixels
  };

  bool IsEmpty() const { return !shaped_; }
  void Clear() { shaped_.reset(); }
  // The shaped line (its first piece), null when the record holds none.
  PangoLayoutLine* Line() const;
  PangoLayout* Layout() const { return shaped_ ? shaped_->pieces.front().layout : nullptr; }
  const std::vector<Piece>& Pieces() const;
  // Takes over one reference to each layout, in order, replacing the line held before.
  void Reset(const std::vector<PangoLayout*>& layouts);

 private:
  struct Shaped {
    std::vector<Piece> pieces;
    ~Shaped();
  };
  std::shared_ptr<const Shaped> shaped_;
};

// A screen of lines, top to bottom: (horizontal offset in pixels, shaped line). A null line
// draws nothing but keeps its row.
using LineGlyphsList = std::vector<std::pair<int, const KORLineGlyphs*>>;

namespace kor {

// --- On a cairo context, with the base font given as a Pango description ---

// Shapes the text in the base font with its colour, underline and font runs. An empty text
// leaves the record as it was. A run that starts at or past the end of the text ends the walk
// of its list; one that ends past it is cut at the last character. Font runs equal to the
// text's base font and underline runs with the flag off are skipped.
void CreateLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const AttributedText& text,
                      KORLineGlyphs& glyphs);
// The logical width in pixels of the line CreateLineGlyphs shapes from the text alone in the
// base font (no runs): the widths of its pieces added in order, to the same value. Each piece
// is shaped once and its width kept with the base font and the target's font settings, so a
// line measured again after a change near its end shapes only the pieces that changed (the
// caret of a long line is placed by such a width at every keystroke). An empty text is 0.
double LineGlyphsWidth(cairo_t* cr, const PangoFontDescription* base, const std::wstring& text);
// Pieces LineGlyphsWidth has shaped on this thread so far, and their characters (the pieces it
// found kept are not counted).
size_t LineGlyphsWidthShapes();
size_t LineGlyphsWidthShapedChars();
// Draws line i with its baseline at y + ascent of the base font + i * lineHeight and its
// start at x + its offset. Characters without a colour run are black.
void DrawLineGlyphs(cairo_t* cr, const PangoFontDescription* base, const LineGlyphsList& lines, double x,
                    double y, double lineHeight);
// The ascent of the base font as a shaped line of it reports it (the baseline of line 0).
double LineGlyphsAscent(cairo_t* cr, const PangoFontDescription* base);
// Replaces the rectangle's pixels with the colour. Leaves the operator at SOURCE.
void DrawOpaqueRect(cairo_t* cr, const wxRect& rect, const wxColour& colour);
// Blends the colour by its alpha over opaque pixels (destination alpha unchanged); over
// transparent pixels it lays down white of the complementary alpha first. Leaves the
// operator at SOURCE.
void DrawBlendedOpaqueRect(cairo_t* cr, const wxRect& rect, const wxColour& colour);

// --- On a device context (logical coordinates, the context's font as the base font) ---

// The cairo context behind a device context, or null.
cairo_t* DCCairoContext(const wxDC& dc);
// True when the device context draws text at all (valid, and its logical function is one the
// graphics context carries out).
bool DCDrawsText(const wxDC& dc);

void DoCreateLineGlyphs(wxDC& dc, const AttributedText& text, KORLineGlyphs& glyphs);
double DoLineGlyphsWidth(wxDC& dc, const std::wstring& text);
void DoDrawLineGlyphs(wxDC& dc, const LineGlyphsList& lines, int x, int y, int lineHeight);
void DoDrawOpaqueRect(wxDC& dc, const wxRect& rect, const wxColour& colour);
void DoDrawBlendedOpaqueRect(wxDC& dc, const wxRect& rect, const wxColour& colour);
// Draws a text whose extent the caller has measured: as DrawText does (a text with a line feed
// as a label; the text background behind it unless the background mode is transparent), and
// grows the bounding box by the given extent instead of measuring again.
void DoDrawText(wxDC& dc, const wxString& text, wxCoord x, wxCoord y, const wxSize& extent);
// The same for a paint that never reads the bounding box: the text is not measured at all
// (measuring lays the text out a second time), and the bounding box grows by its origin alone.
void DoDrawTextUnmeasured(wxDC& dc, const wxString& text, wxCoord x, wxCoord y);

}  // namespace kor
