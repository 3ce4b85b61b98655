// Glyph-line benchmark: shapes and draws display lines the way the text control does, beside
// pango-view rendering the same lines from markup (bench/cases/glyphs.sh runs both).
//   bench_glyphs markup DIR LINES CHUNK   writes the lines as pango-view markup, CHUNK lines a file
//   bench_glyphs draw DIR LINES CHUNK     shapes and draws them, one PNG per CHUNK lines
//   bench_glyphs redraw DIR LINES REPEAT  shapes LINES lines once, then redraws that screen
//                                         REPEAT times; prints seconds per redraw
//   bench_glyphs long DIR CHARS           one line of CHARS characters: shapes it and draws what
//                                         fits on a 1600 px wide row; writes DIR/long.txt (markup)
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/app.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KORLineGlyphs.h"

namespace {

const char* const kFace = "DejaVu Sans Mono";
const int kPoints = 10;
const int kLineLength = 200;  // characters
const int kRunLength = 10;    // 20 colour runs a line
const unsigned kPalette[] = {0x1F4E79, 0xA31515, 0x008000, 0x795E26, 0x0000FF, 0xAF00DB, 0x267F99, 0x001080};

// Line n of the generated text: code-like words, no markup-special characters.
std::string LineText(int n, int length = kLineLength) {
  static const char* const words[] = {"int", "value", "return", "(x)", "if", "for", "count", "=", "0;", "else",
                                      "while", "name.size()", "+", "1,", "buffer", "next"};
  std::string s;
  unsigned seed = static_cast<unsigned>(n) * 2654435761u + 1;
  while (static_cast<int>(s.size()) < length) {
    seed = seed * 1103515245u + 12345u;
    s += words[(seed >> 16) % 16];
    s += ' ';
  }
  s.resize(length);
  return s;
}

bool Bold(int segment) { return segment == 4 || segment == 5; }         // characters 40-59
bool Underlined(int segment) { return segment == 12 || segment == 13; }  // characters 120-139

std::string Markup(const std::string& text) {
  std::string out;
  for (size_t at = 0, segment = 0; at < text.size(); at += kRunLength, ++segment) {
    char colour[40];
    std::snprintf(colour, sizeof colour, "<span foreground=\"#%06X\">", kPalette[segment % 8]);
    out += colour;
    if (Bold(segment)) out += "<b>";
    if (Underlined(segment)) out += "<u>";
    out += text.substr(at, kRunLength);
    if (Underlined(segment)) out += "</u>";
    if (Bold(segment)) out += "</b>";
    out += "</span>";
  }
  return out;
}

AttributedText Attributed(const std::string& text, const wxFont& font, const wxFont& bold) {
  AttributedText t;
  t.font = font;
  t.text.assign(text.begin(), text.end());
  for (size_t at = 0, segment = 0; at < text.size(); at += kRunLength, ++segment) {
    const unsigned c = kPalette[segment % 8];
    const size_t last = std::min(text.size(), at + kRunLength) - 1;
    t.colors.push_back({at, last, wxColour((c >> 16) & 255, (c >> 8) & 255, c & 255)});
    t.fonts.push_back({at, last, Bold(segment) ? bold : font});
    t.underlines.push_back({at, last, Underlined(segment)});
  }
  return t;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fclose(f);
}

struct Fonts {
  wxFont font = wxFont(wxFontInfo(kPoints).FaceName(kFace));
  wxFont bold = wxFont(wxFontInfo(kPoints).FaceName(kFace).Bold());
  const PangoFontDescription* base() const { return font.GetNativeFontInfo()->description; }
};

// The size of a row of the generated lines.
wxSize RowSize(const Fonts& fonts) {
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(probe);
  KORLineGlyphs sample;
  kor::CreateLineGlyphs(cr, fonts.base(), Attributed(LineText(0), fonts.font, fonts.bold), sample);
  PangoRectangle logical;
  pango_layout_line_get_pixel_extents(sample.Line(), nullptr, &logical);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);
  return wxSize(logical.width, logical.height);
}

void Shape(cairo_t* cr, const Fonts& fonts, int first, std::vector<KORLineGlyphs>& glyphs) {
  for (size_t i = 0; i < glyphs.size(); ++i)
    kor::CreateLineGlyphs(cr, fonts.base(), Attributed(LineText(first + int(i)), fonts.font, fonts.bold), glyphs[i]);
}

// One paint of a screen: the background, then every row in one call.
void Paint(cairo_t* cr, const Fonts& fonts, const wxSize& row, const std::vector<KORLineGlyphs>& glyphs) {
  kor::DrawOpaqueRect(cr, wxRect(0, 0, row.x, row.y * int(glyphs.size())), *wxWHITE);
  LineGlyphsList screen;
  for (const auto& g : glyphs) screen.emplace_back(0, &g);
  kor::DrawLineGlyphs(cr, fonts.base(), screen, 0, 0, row.y);
}

int Usage() {
  std::fprintf(stderr, "usage: bench_glyphs markup|draw|redraw|long DIR N [M]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  // Toolkit fonts need the GUI toolkit up (bench/cases/glyphs.sh runs this under xvfb-run).
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "bench_glyphs: cannot start the GUI toolkit (no display?)\n");
    return 1;
  }
  const std::string mode = argv[1], dir = argv[2];
  const int n = std::atoi(argv[3]);
  const int m = argc > 4 ? std::atoi(argv[4]) : 0;
  Fonts fonts;
  if (mode == "markup") {
    for (int first = 0, chunk = 0; first < n; first += m, ++chunk) {
      std::string text;
      for (int i = first; i < std::min(n, first + m); ++i) text += Markup(LineText(i)) + "\n";
      WriteFile(dir + "/chunk-" + std::to_string(chunk) + ".txt", text);
    }
  } else if (mode == "draw" || mode == "redraw") {
    const wxSize row = RowSize(fonts);
    const int screenLines = mode == "draw" ? m : n;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.x, row.y * screenLines);
    cairo_t* cr = cairo_create(surface);
    if (mode == "draw") {
      for (int first = 0, chunk = 0; first < n; first += m, ++chunk) {
        std::vector<KORLineGlyphs> glyphs(std::min(m, n - first));
        Shape(cr, fonts, first, glyphs);
        Paint(cr, fonts, row, glyphs);
        cairo_surface_write_to_png(surface, (dir + "/ours-" + std::to_string(chunk) + ".png").c_str());
      }
    } else {
      std::vector<KORLineGlyphs> glyphs(n);
      Shape(cr, fonts, 0, glyphs);
      std::string text;
      for (int i = 0; i < n; ++i) text += Markup(LineText(i)) + "\n";
      WriteFile(dir + "/screen.txt", text);
      Paint(cr, fonts, row, glyphs);
      const auto start = std::chrono::steady_clock::now();
      for (int r = 0; r < m; ++r) Paint(cr, fonts, row, glyphs);
      cairo_surface_flush(surface);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cairo_surface_write_to_png(surface, (dir + "/screen-ours.png").c_str());
      std::printf("%.4f\n", seconds / m);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  } else if (mode == "long") {
    const std::string line = LineText(7, n);
    WriteFile(dir + "/long.txt", Markup(line) + "\n");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1600, 40);
    cairo_t* cr = cairo_create(surface);
    kor::DrawOpaqueRect(cr, wxRect(0, 0, 1600, 40), *wxWHITE);
    KORLineGlyphs g;
    const auto start = std::chrono::steady_clock::now();
    kor::CreateLineGlyphs(cr, fonts.base(), Attributed(line, fonts.font, fonts.bold), g);
    kor::DrawLineGlyphs(cr, fonts.base(), {{0, &g}}, 0, 0, 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cairo_surface_write_to_png(surface, (dir + "/long-ours.png").c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    std::printf("%.4f\n", seconds);
  } else {
    return Usage();
  }
  wxEntryCleanup();
  return 0;
}
