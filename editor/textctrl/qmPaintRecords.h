// The paint record stream: the byte format in which a display line is written (colour, font,
// text, wrap-indent and rule records) for the screen and for printing to replay, the writer's
// state (PaintText) and the per-row bookkeeping of a drawing area (mlLine).
//
// Every record starts with an 8-byte header: int32 length (distance to the next record; 0 in
// the terminator), uint8 type, three reserved bytes. Little-endian; colours are 32-bit words
// 0x00BBGGRR.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Color.h"
#include "qmCommentStruct.h"
#include "qmLineSyntax.h"

enum mlRecordType : uint8_t {
  mlEmpty = 0,     // 8: a laid-out row of an otherwise empty stream
  mlColor = 1,     // 20: +8 fg present, +9 bg present, +12 fg word, +16 bg word
  mlFont = 2,      // 12: +8 style 0..3
  mlStop = 3,      // 40 (base): readers end the row's records here
  mlText = 4,      // 24 + 4n: +8 x, +12 n, +16 column, +20 n UTF-32 units, then a 0 word
  mlFillWrap = 5,  // 12: +8 width (wrap indent)
  mlRule = 6,      // 20: +8 width, +12 y offset, +16 colour word
  mlEnd = 7        // 8: the terminator, length 0
};

// Base record lengths by type 0 to 6.
constexpr int kMLBaseLength[7] = {8, 20, 12, 40, 24, 12, 20};
constexpr int kMLHeader = 8;

// The character a text record holds for a character of the text. The stand-in for a zero
// character (U+DC00) is drawn as a space; the stand-ins for undecodable bytes (U+DC80 to
// U+DCFF), any other lone surrogate and anything beyond U+10FFFF as U+FFFD.
inline wchar_t qmRecordChar(wchar_t c) {
  if (c == 0xDC00) return L' ';
  if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<unsigned long>(c) > 0x10FFFF) return 0xFFFD;
  return c;
}

// A colour of the writer, or none (the null colour).
using qmPaintColour = std::optional<korThemes::Color>;

// A pixel rectangle of the row being laid out.
struct qmPaintRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The writer's state: the line painter, the screen part and printing each hold one.
struct PaintText {
  const qmPaintRect* rect = nullptr;  // the row being painted (not owned)
  int32_t printing = 0;               // 1: built for printing, no widths are measured
  int32_t syntaxType = -1;            // language loaded for the text being painted
  int32_t x = 0;                      // pen x of the next run
  int32_t charsDone = 0;              // characters of the line consumed
  int32_t column = 0;                 // display column reached (after tab expansion)
  int32_t commentState = 0;           // running syntax state copied from the row's LS
  uint32_t stringFlags = 0;
  bool showCodes = false;             // visible spaces and tabs
  bool showLineEnds = false;          // line-terminator glyphs
  bool showPageBreaks = false;        // a rule for a page-break row
  bool lineComplete = false;          // the whole line was consumed
  bool tabsExpanded = false;          // a tab was expanded into spaces
  bool lineEndShown = false;          // a terminator glyph was painted
  bool abort = false;                 // a writer failed; painters stop
  qmCommentStruct cs;                 // definitions of the loaded language
  LS ls;                              // the line's syntax state
  korThemes::Color foreground;        // colours of the next text run
  korThemes::Color background;
  uint32_t lastFontStyle = 0;         // style of the last font record written
  qmPaintColour lastFg;               // colours of the last colour record written
  qmPaintColour lastBg;
  std::vector<uint8_t> data;          // the records
  int32_t count = 0;                  // offset of the terminator

  // Before each line: counters and row results cleared, nothing written remembered.
  void ResetLine(const korThemes::Color& fg, const korThemes::Color& bg) {
    charsDone = 0;
    column = 0;
    tabsExpanded = false;
    lineEndShown = false;
    lineComplete = false;
    foreground = fg;
    background = bg;
    lastFg.reset();
    lastBg.reset();
    lastFontStyle = 0;
  }
};

// One screen row of a drawing area and where its records lie in the area's stream.
struct mlLine {
  long long line = -1;   // display line shown; -1 below the last line
  int32_t offset = -1;   // byte offset of the row's records; -1 while they must be rebuilt
  int32_t length = 0;    // bytes of the row's records, terminator not counted
  int32_t right = 0;     // pixel x up to which the row was last painted; -1 not yet
  bool complete = true;
  bool tabsExpanded = false;
  bool lineEndShown = false;
};
