// Display text of a stored line and display columns.
#include "twLineFormat.h"

#include <vector>

#include "Convertor95.h"
#include "twAppHelpers.h"
#include "twSessionRecord.h"
#include "twUTF8.h"

// Decodes the whole line first, then makes one pass over the wide characters, where col counts
// display columns and full ends the pass early.
int FormatStrNew(const twSessionRecord* session, const char* text, int length, wchar_t* out,
                 int capacity, unsigned& decoded, int keepTabs, int loneCrLine, int firstColumn,
                 int windowOn, int startColumn, stSelDrawParams* selection) {
  decoded = 0;
  if (!text || length <= 0 || !session) return 0;
  // The spare elements leave room for the zero stored at wide[n].
  std::vector<wchar_t> wide(static_cast<size_t>(length) + 4, 0);
  int n = CConvertor95::UTF8ToWideChar(text, length, wide.data(), length + 3);
  if (n <= 0) {
    // The second decoder starts from a zeroed buffer, so nothing of the failed first attempt stays
    // in it.
    std::fill(wide.begin(), wide.end(), 0);
    n = twAppHelpers::twMultiByteToWideChar(65001, 0, text, length, wide.data(), length + 3);
    if (n < 0) n = 0;
  }
  wide[n] = 0;
  decoded = static_cast<unsigned>(n);

  const bool showEnds = session->m_bShowLineTerminators != 0;
  const bool showSpaces = session->m_bShowSpaces != 0;
  int index = 0, col = 0, full = 0;
  bool ended = false;
  int growStart = 0, growEnd = 0;
  auto put = [&](wchar_t c) {
    index = twAppHelpers::AddCharToStr(out, index, col, c, firstColumn, windowOn, capacity, full);
  };
  // The pass includes the zero at wide[n]: after a line end it stops the loop, otherwise it is put
  // like an embedded zero.
  for (int i = 0; i <= n && !full; ++i) {
    const wchar_t c = wide[i];
    if (c == 0 && ended) break;
    bool advance = true;
    switch (c) {
      case 0:
        put(0);  // an embedded zero is kept
        break;
      case L'\t':
        if (keepTabs) {
          put(L'\t');
          break;
        }
        put(L' ');
        {
          // The width counts from the line's own column, hence startColumn. With w = 4, one blank
          // is already put, the loop adds three, and the ++col after the switch completes the four
          // columns.
          const int w = twAppHelpers::GetTabSpacesCount(session->m_nTabStop, startColumn + col);
          for (int k = 1; k < w && !full; ++k) {
            ++col;
            put(L' ');
          }
          // A tab at the selection's start stretches only its end: with w = 4, a selection 2 to 3
          // over a tab at 2 becomes 2 to 6. The growth is summed apart because i counts unexpanded
          // characters.
          if (selection && w >= 2) {
            if (i < selection->start) growStart += w - 1;
            if (i < selection->start || i < selection->end) growEnd += w - 1;
          }
        }
        break;
      case L'\n': {
        bool shown = false;
        // The CR of a pair drew nothing itself, so its mark is put here.
        if (showEnds && i > 0 && wide[i - 1] == L'\r') {
          put(loneCrLine == 1 ? twMARK_CR : twMARK_CRLF);
          put(0);
          shown = true;
        } else if (showEnds && loneCrLine == 0) {
          put(twMARK_LF);
          put(0);
          shown = true;
        }
        ended = true;
        advance = shown;
        break;
      }
      case L'\r':
        // wide[i + 1] is always within the buffer, as a CR can only stand before the zero at
        // wide[n].
        if (showEnds && wide[i + 1] != L'\n') {
          put(twMARK_CR);
          put(0);
        } else {
          advance = false;
        }
        ended = true;
        break;
      case L' ':
        put(showSpaces ? twMARK_SPACE : L' ');
        break;
      default:
        put(c);
        break;
    }
    if (advance) ++col;
  }
  if (selection) {
    selection->start += growStart;
    selection->end += growEnd;
  }
  return 1;
}

int GetNewOffset(const twSessionRecord* session, const char* text, int length, int characters,
                 int& tabColumns, int& extraBytes) {
  // This return leaves tabColumns and extraBytes as the caller set them.
  if (!text) return characters;
  tabColumns = 0;
  extraBytes = 0;
  if (characters <= 0 || length <= 0) return 0;
  const int tabStop = session ? session->m_nTabStop : 2;
  int col = 0, pos = 0;
  // A count beyond the text stops at its last byte and gives the full line's column.
  for (int k = 0; k < characters && pos < length; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[pos]);
    if (b == '\t') {
      // One column less than the tab's width, since the ++col below adds the last one.
      const int w = twAppHelpers::GetTabSpacesCount(tabStop, col) - 1;
      col += w;
      tabColumns += w;
      ++pos;
    } else {
      const int size = GetUTF8CharCount(b);
      if (size >= 2) extraBytes += size - 1;
      pos += size;
    }
    ++col;
  }
  return col;
}
