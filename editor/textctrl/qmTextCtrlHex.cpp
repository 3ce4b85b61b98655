// The byte under caret 0 of a control in hex mode: reading its two digits and its character
// from the dump text, writing them back after an edit, and placing the caret on the byte.
#include <algorithm>
#include <cwctype>

#include "qmTextCtrlCore.h"

namespace {

// Where the byte under caret 0 shows in the dump text.
struct HexCtrlCells {
  long long line = 0;
  long long high = -1;  // the high digit's position
  long long chr = -1;   // the character's position
  uint32_t state = qmHexCaretNone;
};

HexCtrlCells HexCtrlCellsOfCaret(const qmTextCtrlCore& t) {
  HexCtrlCells cells;
  const qmCaret& c = t.carets[0];
  const auto& lines = t.lineData.lines;
  const auto& text = t.lineData.text;
  const long long A = t.hexCharColumn;
  // A caret on a low digit keeps its anchor on the high digit: only a range of whole bytes is
  // a selection here.
  long long first = 0, last = 0;
  t.ECGetSel(first, last, 0, false);
  const bool selection = first != last;
  const long long p = t.hexAsciiMode || selection ? c.selStart : c.pos;
  cells.line = std::clamp<long long>(t.LineNumber(p), 0, std::max<long long>(t.lineCount - 1, 0));
  if (cells.line >= static_cast<long long>(lines.size())) return cells;
  const long long start = lines[size_t(cells.line)].start;
  const long long col = p - start;
  if (t.hexAsciiMode) {
    cells.chr = p;
    cells.high = p + 2 * col - 3 * A + 5;
    return cells;
  }
  const bool onHigh = p <= 0 || (p - 1 < static_cast<long long>(text.size()) && text[size_t(p - 1)] == L' ');
  cells.high = onHigh ? p : p - 1;
  cells.state = selection ? qmHexCaretSelect : onHigh ? qmHexCaretHigh : qmHexCaretLow;
  const long long j = std::max<long long>((cells.high - start - 11) / 3, 0);
  cells.chr = start + A + 2 + j;
  return cells;
}

}  // namespace

void qmTextCtrlCore::SetHexAsciiMode(bool on) {
  if (hexAsciiMode == on) return;
  hexAsciiMode = on;
  LimitHexSelect();
  PaintAll();
}

bool qmTextCtrlCore::GetCharHex(HAC* hac) const {
  if (!hac) return false;
  qmLineTextAccessConst access(lineData);
  const HexCtrlCells cells = HexCtrlCellsOfCaret(*this);
  auto at = [&](long long i) -> wchar_t { return i >= 0 && i < textLength ? lineData.text[size_t(i)] : 0; };
  hac->caretState = cells.state;
  hac->hexHigh = static_cast<char>(at(cells.high));
  hac->hexLow = static_cast<char>(at(cells.high + 1));
  hac->asciiChar = static_cast<uint32_t>(at(cells.chr));
  hac->asciiMode = hexAsciiMode;
  return true;
}

bool qmTextCtrlCore::SetCharHex(HAC* hac) {
  if (!hac) return false;
  if (hac->asciiMode != hexAsciiMode) SetHexAsciiMode(hac->asciiMode);
  HexCtrlCells cells;
  bool changed = false;
  {
    qmLineTextAccess access(lineData);
    cells = HexCtrlCellsOfCaret(*this);
    // The cells lie on the caret's dump line; a caret past the last byte has none to write.
    auto put = [&](long long i, wchar_t ch) {
      if (i < 0 || i >= textLength || ch == 0) return;
      wchar_t& slot = lineData.text[size_t(i)];
      if (slot == L'\r' || slot == L'\n' || slot == ch) return;
      slot = ch;
      changed = true;
    };
    put(cells.high, static_cast<wchar_t>(static_cast<unsigned char>(hac->hexHigh)));
    put(cells.high + 1, static_cast<wchar_t>(static_cast<unsigned char>(hac->hexLow)));
    put(cells.chr, static_cast<wchar_t>(hac->asciiChar));
    if (changed && cells.line < static_cast<long long>(lineData.lines.size()))
      lineData.lines[size_t(cells.line)].caches.Clear();
  }
  if (changed) Modify(true);
  if (!hexAsciiMode) {
    const qmCaret& c = carets[0];
    long long from = c.pos, to = c.pos;
    switch (hac->caretState) {
      case qmHexCaretLow:
        from = to = cells.high + 1;
        break;
      case qmHexCaretHigh:
        from = to = cells.high;
        break;
      case qmHexCaretSelect:
        from = cells.high, to = cells.high + 2;
        break;
      default:
        break;
    }
    if (hac->caretState != qmHexCaretNone) SetSelect(from, to, 0, to >= from, true, false);
  }
  MarkLines(cells.line, 1);
  PaintLines(false, false);
  return true;
}

bool qmTextCtrlCore::GoToNextWordHex(bool next, bool shift) {
  qmCaret& c = carets[0];
  const bool savedShift = shiftSelecting;
  shiftSelecting = shiftSelecting || shift;
  long long first = 0, last = 0;
  ECGetSel(first, last, 0, false);
  // A selection of whole bytes is only collapsed by a move that does not extend it.
  if (first == last || Extending()) {
    qmLineTextAccessConst access(lineData);
    const bool ascii = hexAsciiMode;
    hexAsciiMode = false;
    const long long total = HexToChar(textLength, false);
    hexAsciiMode = ascii;
    const long long b = HexToChar(c.pos, false);
    long long t = b;
    if (!ascii) {
      // Byte by byte; a caret on a low digit goes back to its own byte's start.
      const bool onHigh = c.pos <= 0 || lineData.text[size_t(c.pos - 1)] == L' ';
      t = next ? std::min(b + 1, total) : onHigh ? std::max(b - 1, 0LL) : b;
    } else if (total > 0) {
      auto word = [&](long long i) {
        const wchar_t ch = lineData.text[size_t(std::min(CharToHex(i), textLength - 1))];
        return ch == L'_' || ch > 127 || std::iswalnum(static_cast<wint_t>(ch));
      };
      if (next) {
        while (t < total - 1 && word(t)) ++t;
        while (t < total - 1 && !word(t)) ++t;
      } else {
        while (t > 0 && !word(t - 1)) --t;
        while (t > 0 && word(t - 1)) --t;
      }
    }
    c.pos = static_cast<int>(CharToHex(t));
  }
  c.goalX = -1;
  PostProcessChangePos(true, 0, !frozen);
  shiftSelecting = savedShift;
  return true;
}
