// The CSS style builder's text without a window: the declaration list built from the texts and
// the selected entries of the builder's fields, the unit suffix of a unit list entry and the
// two tables the builder carries (the property prefixes and the named colours of its lists).
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "qmColorNames.h"

// A named colour of the builder's colour lists: the record of the colour picker's table.
using tagKnownColors = tagCKnownColors;

// The number of named colours the builder offers.
constexpr size_t kStyleBuilderColorCount = 140;
// The builder's named colours: the first 140 records of the colour picker's table, the same
// records in the same order (the picker's end record is not one of them).
extern const tagKnownColors* const stylebuildercolors;

// The property prefixes: upper-case property names, each followed by ": ", ended by an empty
// entry (index 37). Only some are written; the rest are carried for the table's sake.
extern const wchar_t* const style_items[38];

// The suffix of a unit list entry: "%", "px", "pt", "mm", "cm", "in", "em", "ex" for 0 to 7,
// the empty text for any other index (-1: no entry selected).
std::wstring qmStyleUnit(int index);

// A value that has a unit list: its text and the unit list's selected entry (-1 for none).
struct qmStyleLength {
  std::wstring text;
  int unit = -1;
};

// What the builder's fields hold: texts as they stand (not trimmed), the tiling, scrolling and
// unit lists by their selected entry (-1 for none).
struct qmStyleFields {
  // background
  std::wstring backColor;
  std::wstring backImage;
  int backTiling = -1;     // Horizontally, Vertically, Both, None
  int backScrolling = -1;  // Enabled, Disabled
  qmStyleLength backHorPosition;
  qmStyleLength backVerPosition;
  // edges: top, right, bottom, left
  std::array<qmStyleLength, 4> margin;
  std::array<qmStyleLength, 4> padding;
  // position
  std::wstring positionMode;
  std::wstring zIndex;
  qmStyleLength positionTop;
  qmStyleLength positionLeft;
  qmStyleLength positionHeight;
  qmStyleLength positionWidth;
  std::wstring pageBreakBefore;
  std::wstring pageBreakInside;
  std::wstring pageBreakAfter;
  // font and text
  std::wstring systemFont;
  std::wstring fontStyle;
  std::wstring fontVariant;
  std::wstring fontWeight;
  qmStyleLength fontSize;
  std::wstring fontFamily;
  std::wstring fontStretch;
  qmStyleLength textIndent;
  std::wstring textAlign;
  std::wstring decoration;
  std::wstring capitalization;
  std::wstring textColor;
};

// The declaration list of the fields on one line: the background declaration, then the edges
// (margin, padding, position, page breaks), then the font and text declarations, each only when
// its field is set; empty when nothing is. Values are copied as they stand; a value that begins
// with a digit gets its unit's suffix. When the sides of the margin (or the padding) add up to
// a number other than 0, its empty sides are written as 0.
std::wstring qmStyleText(const qmStyleFields& fields);
