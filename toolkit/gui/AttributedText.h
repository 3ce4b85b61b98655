// The text of one display line with its attribute runs, as the text control hands it to the
// glyph-line builder (KORLineGlyphs.h). The editor's own attributed text extends it.
#pragma once
#include <wx/colour.h>
#include <wx/font.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

static_assert(sizeof(wchar_t) == 4, "display text is held as UTF-32 wide characters");

// Runs name their first and last character (both inclusive) by index into the text.
struct TextAttributeColor {
  size_t first = 0;
  size_t last = 0;
  wxColour colour;
};

struct TextAttributeBackgroundColor {
  size_t first = 0;
  size_t last = 0;
  wxColour colour = wxColour(0, 0, 0);
  // Pixel measurements filled in when the run is first painted.
  int32_t x = 0;
  int32_t width = 0;
};

struct TextAttributeUnderline {
  size_t first = 0;
  size_t last = 0;
  bool underlined = false;
};

struct TextAttributeFont {
  size_t first = 0;
  size_t last = 0;
  wxFont font;
};

// The runs of each list stand in ascending order of their first index; they need not cover
// the whole text and may end beyond it.
struct AttributedText {
  wxFont font;  // the base font: font runs equal to it change nothing
  std::vector<TextAttributeColor> colors;
  std::vector<TextAttributeBackgroundColor> backgrounds;  // painted by the text control, not shaped
  std::vector<TextAttributeUnderline> underlines;
  std::vector<TextAttributeFont> fonts;
  std::wstring text;
  int32_t xOffset = 0;  // pixels from the row's left edge to the text (the wrap indent)
};
