// Paint record writers: every writer makes room for its whole record and the terminator
// before writing, so a record is written completely or not at all.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "qmTextCtrlCore.h"

namespace {

inline void Put32(std::vector<uint8_t>& d, int at, uint32_t v) {
  d[at] = uint8_t(v);
  d[at + 1] = uint8_t(v >> 8);
  d[at + 2] = uint8_t(v >> 16);
  d[at + 3] = uint8_t(v >> 24);
}

// Header {0, type} at count; the reserved bytes are left as they are.
inline void Header(PaintText& pt, mlRecordType type) {
  Put32(pt.data, pt.count, 0);
  pt.data[pt.count + 4] = type;
}

// Closes the record at count with `length` and writes the terminator behind it.
inline void Close(PaintText& pt, int length) {
  Put32(pt.data, pt.count, static_cast<uint32_t>(length));
  pt.count += length;
  Put32(pt.data, pt.count, 0);
  pt.data[pt.count + 4] = mlEnd;
}

}  // namespace

bool qmTextCtrlCore::ReAllocScreenDataCheck(int at, int need, PaintText& pt) {
  const long long wanted = static_cast<long long>(at) + need;
  const long long size = static_cast<long long>(pt.data.size());
  if (size > wanted) return true;
  try {
    const long long grown = std::max(size + cfgMaxColumns, wanted + 500);
    if (grown > 0x7FFFFFF0LL) throw std::length_error("paint record stream too long");
    pt.data.resize(static_cast<size_t>(grown), 0);
    return true;
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("paint records: %s", e.what());
  }
  if (outOfMemoryNotice) outOfMemoryNotice();
  return false;
}

bool qmTextCtrlCore::AddMLRecord(mlRecordType type, PaintText& pt, int extra) {
  if (type > mlRule) return false;
  if (!ReAllocScreenDataCheck(pt.count, extra + kMLBaseLength[type] + kMLHeader, pt)) return false;
  Header(pt, type);
  if (type == mlEmpty) Close(pt, kMLBaseLength[mlEmpty]);
  return true;
}

bool qmTextCtrlCore::SaveMLRecord(int length, PaintText& pt) {
  if (!ReAllocScreenDataCheck(pt.count, length + kMLHeader, pt)) return false;
  Close(pt, length);
  return true;
}

bool qmTextCtrlCore::TextOutML(const wchar_t* text, int n, int column, int x, PaintText& pt) {
  if (n <= 0) return false;
  if (!ReAllocScreenDataCheck(pt.count, 4 * n + 36, pt)) return false;
  Header(pt, mlText);
  Put32(pt.data, pt.count + 8, static_cast<uint32_t>(x));
  Put32(pt.data, pt.count + 12, static_cast<uint32_t>(n));
  Put32(pt.data, pt.count + 16, static_cast<uint32_t>(column));
  // Through a pointer of its own: a byte stored through the vector could be its own bounds for
  // all the compiler knows, which are then read again for every byte.
  uint8_t* d = pt.data.data() + pt.count + 20;
  const auto put = [d, text](int i) {
    const uint32_t v = static_cast<uint32_t>(qmRecordChar(text[i]));
    d[4 * i] = uint8_t(v);
    d[4 * i + 1] = uint8_t(v >> 8);
    d[4 * i + 2] = uint8_t(v >> 16);
    d[4 * i + 3] = uint8_t(v >> 24);
  };
  int i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Eight characters below the surrogates, which a record holds as they are, are copied at
  // once: in this byte order the record's bytes are the characters' own.
  static_assert(sizeof(wchar_t) == 4, "text records hold 32-bit characters");
  while (i + 8 <= n) {
    uint32_t high = 0;
    for (int j = 0; j < 8; ++j) high = std::max(high, static_cast<uint32_t>(text[i + j]));
    if (high < 0xD800) {
      std::memcpy(d + 4 * i, text + i, 32);
      i += 8;
    } else {
      for (const int end = i + 8; i < end; ++i) put(i);
    }
  }
#endif
  for (; i < n; ++i) put(i);
  Put32(pt.data, pt.count + 20 + 4 * n, 0);
  Close(pt, 4 * n + 24);
  return true;
}

bool qmTextCtrlCore::ColorOutML(const qmPaintColour& fg, const qmPaintColour& bg, PaintText& pt) {
  if (fg == pt.lastFg && bg == pt.lastBg) return true;
  if (!ReAllocScreenDataCheck(pt.count, 28, pt)) return false;
  Header(pt, mlColor);
  const int at = pt.count;
  const bool fgPresent = fg.has_value() && fg != pt.lastFg;
  const bool bgPresent = bg.has_value() && bg != pt.lastBg;
  pt.data[at + 8] = fgPresent;
  pt.data[at + 9] = bgPresent;
  pt.data[at + 10] = pt.data[at + 11] = 0;
  Put32(pt.data, at + 12, fgPresent ? ColourToUint(*fg) : 0);
  Put32(pt.data, at + 16, bgPresent ? ColourToUint(*bg) : 0);
  if (fgPresent) pt.lastFg = fg;
  if (bgPresent) pt.lastBg = bg;
  Close(pt, kMLBaseLength[mlColor]);
  return true;
}

bool qmTextCtrlCore::FontOutML(unsigned style, PaintText& pt) {
  if (style == pt.lastFontStyle) return true;
  if (!CheckStyleToStyledFont(style)) return false;
  if (!ReAllocScreenDataCheck(pt.count, 20, pt)) return false;
  Header(pt, mlFont);
  Put32(pt.data, pt.count + 8, style);
  pt.lastFontStyle = style;
  Close(pt, kMLBaseLength[mlFont]);
  return true;
}

bool qmTextCtrlCore::FuncFillWrapML(int width, PaintText& pt) {
  if (!ReAllocScreenDataCheck(pt.count, 20, pt)) return false;
  Header(pt, mlFillWrap);
  Put32(pt.data, pt.count + 8, static_cast<uint32_t>(width));
  Close(pt, kMLBaseLength[mlFillWrap]);
  return true;
}

bool qmTextCtrlCore::FuncLineML(int width, int y, const qmPaintColour& colour, PaintText& pt) {
  if (!ReAllocScreenDataCheck(pt.count, 28, pt)) return false;
  Header(pt, mlRule);
  Put32(pt.data, pt.count + 8, static_cast<uint32_t>(width));
  Put32(pt.data, pt.count + 12, static_cast<uint32_t>(y));
  Put32(pt.data, pt.count + 16, colour ? ColourToUint(*colour) : 0);
  Close(pt, kMLBaseLength[mlRule]);
  return true;
}
