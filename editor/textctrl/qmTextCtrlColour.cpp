// The syntax colouring scan: one left-to-right pass over one piece of a line in one language
// that cuts it into comments, strings, markers, words and the characters between them, and
// writes each run with the colours and font style the word file and the theme give it.
#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;
using korThemes::Color;

namespace {

inline bool InList(const wchar_t* list, wchar_t c) {
  if (!list || c == 0) return false;
  for (; *list; ++list)
    if (*list == c) return true;
  return false;
}

inline bool AsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
inline bool AsciiAlnum(wchar_t c) { return AsciiLetter(c) || (c >= L'0' && c <= L'9'); }

enum class Token { None, LineComment, BlockComment, String, Marker, Word };

}  // namespace

bool qmTextCtrlCore::PaintPartialLine(const korThemes::Theme* theme, const wchar_t* text, long long start,
                                      long long count, PaintText& pt, const ScreenPart& part,
                                      long long paintFrom, long long paintTo) const {
  const qmWordFileStore& store = qmWordFiles();
  const long long lang = pt.syntaxType;
  qmCommentStruct& cs = pt.cs;
  const Color savedFg = pt.foreground, savedBg = pt.background;
  const Color normalFg = store.GetFgColor(theme, lang, 0), normalBg = store.GetBgColor(theme, lang, 0);
  const long long type = store.GetSyntaxLangType(lang);
  const bool nest = store.NestComments(lang);
  const bool html = store.IsInHTMLFamily(lang), latex = store.IsLaTex(lang);
  const bool python = type == PYTHON_LANG;
  const wchar_t* delims = store.GetDelimiters(lang);
  if (delims && !*delims) delims = nullptr;
  const wchar_t* markerStart = store.GetMarkerStartChars(lang);
  const wchar_t* markerStop = store.GetMarkerStopChars(lang);

  long long B = pt.commentState;
  uint32_t flags = pt.stringFlags;
  const long long end = start + count;
  long long pos = 0;
  if (start > 0) {  // characters before `start` only advance the state
    long long f = flags;
    B = IsBlockCommentOn(text, &cs, start, B, &f, nullptr, lang, tabStops);
    flags = static_cast<uint32_t>(f);
    pos = start;
  }

  // The scan position with its column and previous character.
  long long scanPos = pos;
  long long column = pt.column;
  wchar_t prev = 0;
  auto advanceTo = [&](long long p) {
    for (; scanPos < p; ++scanPos) {
      column += text[scanPos] == sTab ? qmTabCells(column, tabStops) : 1;
      prev = text[scanPos];
    }
  };
  bool escapePending = false, prefixPending = false;
  // Markup: inside a tag, where alone a quote opens a string (an attribute value).
  const bool tags = cs.quotesInTags;
  bool inTag = tags && (flags & kInTag);
  bool lt = false;  // the last character was a '<' outside comments and strings
  auto tagsOver = [&](long long from, long long to) {
    if (!tags) return;
    for (long long k = from; k < to; ++k) {
      const wchar_t c = text[k];
      if (lt) inTag = QuotesOpenStringsAfterLess(inTag, text, k, end);  // the character after a '<' decides
      lt = c == L'<';
      if (c == L'>') inTag = false;
    }
  };
  auto track = [&](wchar_t c) {
    escapePending = cs.escapeChar != 0 && c == cs.escapeChar && !escapePending;
    if (cs.literalPrefix != 0 && c == cs.literalPrefix)
      prefixPending = true;
    else if (!std::iswspace(c))
      prefixPending = false;
  };

  auto writeRun = [&](long long from, long long to, const Color& fg, const Color& bg, unsigned style) {
    if (paintTo >= 0) to = std::min(to, paintTo);  // scanned only, for what the paint's end cuts
    if (from < paintFrom) {  // scanned for the state only: its columns counted
      const long long painted = std::min(to, paintFrom);
      SkipPaintCells(text + from, painted - from, pt);
      from = painted;
    }
    if (to <= from) return;
    pt.foreground = fg;
    pt.background = bg;
    FontOutML(style, pt);
    if (pt.showCodes)
      PaintPartialLineWithCodes(text + from, to - from, pt, part, false);
    else
      MyTabbedTextOut(text + from, to - from, pt, part);
    FontOutML(0, pt);
  };
  // A word of the language's lists: its colours and style; otherwise the normal ones.
  auto lookup = [&](const wchar_t* word, long long n, Color& fg, Color& bg, unsigned& style) {
    if (store.WordMatch(theme, word, n, lang, &fg, &bg, &style)) return true;
    fg = normalFg;
    bg = normalBg;
    style = 0;
    return false;
  };
  auto writeGap = [&](long long from, long long to) {
    long long runStart = from;
    for (long long j = from; j < to; ++j) {
      Color fg, bg;
      unsigned style = 0;
      if (lookup(text + j, 1, fg, bg, style)) {
        writeRun(runStart, j, normalFg, normalBg, 0);
        writeRun(j, j + 1, fg, bg, style);
        runStart = j + 1;
      }
    }
    writeRun(runStart, to, normalFg, normalBg, 0);
  };
  auto groupRun = [&](long long from, long long to, long long group, long long styleGroup) {
    writeRun(from, to, store.GetFgColor(theme, lang, group), store.GetBgColor(theme, lang, group),
             store.GetFontStyle(theme, lang, styleGroup));
  };

  auto lineCommentLength = [](const wchar_t* comment) {
    long long n = 0;
    while (n < static_cast<long long>(qmCommentStruct::kLineCommentMax) && comment[n]) ++n;
    return n;
  };
  const long long lineCommentLen = lineCommentLength(cs.lineComment);
  const long long lineCommentAltLen = lineCommentLength(cs.lineCommentAlt);
  auto commentStartsAt = [&](long long k) {
    return qmMatchAt(text, end, k, cs.blockOn, cs.blockOnLength) ||
           qmMatchAt(text, end, k, cs.blockOnAlt, cs.blockOnAltLength) ||
           qmMatchAt(text, end, k, cs.lineComment, lineCommentLen) ||
           qmMatchAt(text, end, k, cs.lineCommentAlt, lineCommentAltLen);
  };

  long long gapStart = pos;
  while (pos < end) {
    if (part.isDocMap && pt.rect && pt.x >= pt.rect->x + pt.rect->width - 1) break;
    Token kind = Token::None;
    long long tokStart = pos;
    int strKind = 0, blockKind = 0;
    bool strLiteral = false, strTriple = false, continued = false;
    long long markerEnd = -1;
    wchar_t markerStopChar = 0;

    if (flags & kLineComment) {
      kind = Token::LineComment;
    } else if (B != 0) {
      kind = Token::BlockComment;
      blockKind = B > 0 ? 1 : -1;
      continued = true;
    } else {
      long long j = pos;
      for (; j < end; ++j) {
        advanceTo(j);
        const wchar_t c = text[j];
        if (flags & (kString1 | kString2)) {
          kind = Token::String;
          strKind = flags & kString1 ? 1 : 2;
          strTriple = flags & kTriple;
          strLiteral = flags & kLiteral;
          continued = true;
          break;
        }
        if (j == 0 && ((type == FORTRAN_LANG && (c == L'*' || c == L'C' || c == L'c')) ||
                       (type == PLB_LANG && (c == L'*' || c == L'+' || c == L'.')))) {
          kind = Token::LineComment;
          break;
        }
        if (qmAnyLineCommentAt(text, end, j, prev, column, cs)) {
          kind = Token::LineComment;
          break;
        }
        // An opener always opens, as the line-state scanner has it (slash-star-slash too).
        if (qmMatchAt(text, end, j, cs.blockOn, cs.blockOnLength)) {
          kind = Token::BlockComment;
          blockKind = 1;
          break;
        }
        if (qmMatchAt(text, end, j, cs.blockOnAlt, cs.blockOnAltLength)) {
          kind = Token::BlockComment;
          blockKind = -1;
          break;
        }
        // A closer outside a comment lowers the depth, as the line-state scanner has it.
        if (qmMatchAt(text, end, j, cs.blockOff, cs.blockOffLength))
          --cs.commentDepth;
        else if (qmMatchAt(text, end, j, cs.blockOffAlt, cs.blockOffAltLength))
          --cs.altCommentDepth;
        if (cs.quotesEnabled && !escapePending && c != 0 && (c == cs.quote1 || c == cs.quote2) && (!tags || inTag)) {
          lt = false;
          kind = Token::String;
          strKind = c == cs.quote1 ? 1 : 2;
          strLiteral = prefixPending;
          strTriple = python && j + 2 < end && text[j + 1] == c && text[j + 2] == c;
          break;
        }
        track(c);
        if (markerStart) {
          const wchar_t* m = markerStart;
          while (*m && *m != c) ++m;
          if (*m) {
            const size_t index = static_cast<size_t>(m - markerStart);
            const wchar_t stop = markerStop && index < wcslen(markerStop) ? markerStop[index] : 0;
            markerStopChar = stop;
            if (stop == 0) {
              markerEnd = j + 1;
            } else {
              // A marker does not run over the start of a comment, which the line state
              // sees whatever markers say.
              for (long long k = j; k < end; ++k) {
                if (k > j && commentStartsAt(k)) break;
                if (text[k] == stop) {
                  markerEnd = k + 1;
                  break;
                }
              }
            }
            if (markerEnd > 0) {
              kind = Token::Marker;
              break;
            }
          }
        }
        const bool wordStart = delims ? (!InList(delims, c) || (html && c == L'<') || (latex && c == L'\\'))
                                      : (AsciiLetter(c) || (latex ? (c == L'#' || c == L'_') : (c == L'$' || c == L'_')));
        if (wordStart) {
          kind = Token::Word;
          break;
        }
        tagsOver(j, j + 1);
      }
      tokStart = j;
      if (kind == Token::None) {
        writeGap(gapStart, end);
        pos = end;
        break;
      }
    }

    // The token's end and colours.
    long long tokEnd = end;
    switch (kind) {
      case Token::LineComment:
        writeGap(gapStart, tokStart);
        groupRun(tokStart, end, 1, 1);
        break;
      case Token::String: {
        const wchar_t quote = strKind == 1 ? cs.quote1 : cs.quote2;
        long long j = continued ? tokStart : tokStart + 1;
        bool closed = false;
        while (j < end) {
          const wchar_t c = text[j];
          if (!strLiteral && cs.escapeChar != 0 && c == cs.escapeChar) {
            j += j + 1 < end ? 2 : 1;
            continue;
          }
          if (c == quote) {
            if (strLiteral && j + 1 < end && text[j + 1] == quote) {
              j += 2;
              continue;
            }
            if (!strTriple || (j + 2 < end && text[j + 1] == quote && text[j + 2] == quote)) {
              ++j;
              closed = true;
              break;
            }
          }
          ++j;
        }
        tokEnd = j;
        flags = closed ? 0 : static_cast<uint32_t>((strKind == 1 ? kString1 : kString2) | (strTriple ? kTriple : 0) |
                                                   (strLiteral && strKind == 1 ? kLiteral : 0));
        const long long group = store.ColorQuotes(strKind - 1, lang) ? store.QuoteColors(strKind - 1, lang) : 3;
        writeGap(gapStart, tokStart);
        groupRun(tokStart, tokEnd, group, 3);
        escapePending = prefixPending = false;
        break;
      }
      case Token::BlockComment: {
        const wchar_t* on = blockKind > 0 ? cs.blockOn : cs.blockOnAlt;
        const wchar_t* off = blockKind > 0 ? cs.blockOff : cs.blockOffAlt;
        const long long onLen = blockKind > 0 ? cs.blockOnLength : cs.blockOnAltLength;
        const long long offLen = blockKind > 0 ? cs.blockOffLength : cs.blockOffAltLength;
        long long& depth = blockKind > 0 ? cs.commentDepth : cs.altCommentDepth;
        long long j = continued ? tokStart : tokStart + onLen;
        B = blockKind;
        inTag = lt = false;  // a comment is no tag
        while (j < end) {
          if (qmMatchAt(text, end, j, on, onLen)) {
            ++depth;
            j += onLen;
          } else if (qmMatchAt(text, end, j, off, offLen)) {
            j += offLen;
            if (nest && depth > 0) {
              --depth;
            } else {
              B = 0;
              break;
            }
          } else {
            ++j;
          }
        }
        tokEnd = j;
        writeGap(gapStart, tokStart);
        groupRun(tokStart, tokEnd, blockKind > 0 ? 1 : 2, blockKind > 0 ? 1 : 2);
        escapePending = prefixPending = false;
        break;
      }
      case Token::Marker: {
        tokEnd = markerEnd;
        // Looked up as the start and stop characters (the start alone without stop characters).
        const wchar_t pair[2] = {text[tokStart], markerStopChar};
        Color fg, bg;
        unsigned style = 0;
        lookup(pair, pair[1] ? 2 : 1, fg, bg, style);
        writeGap(gapStart, tokStart);
        writeRun(tokStart, tokEnd, fg, bg, style);
        for (long long k = tokStart + 1; k < tokEnd; ++k) track(text[k]);
        tagsOver(tokStart, tokEnd);
        break;
      }
      case Token::Word: {
        long long j = tokStart + 1;
        if (!delims) {
          if (latex) {
            while (j < end && (AsciiAlnum(text[j]) || InList(L"#._", text[j]))) ++j;
          } else if (html) {
            while (j < end && (AsciiAlnum(text[j]) || InList(L"#$./>\\_", text[j])))
              if (text[j++] == L'>') break;
          } else {
            while (j < end && (AsciiAlnum(text[j]) || InList(L"#$.\\_", text[j]))) ++j;
          }
        } else if (html) {
          if (text[tokStart] != L'>')
            while (j < end && text[j] != L'<') {
              const wchar_t c = text[j];
              if (c == L'>') {
                ++j;
                break;
              }
              if (InList(delims, c)) break;
              ++j;
            }
        } else {
          while (j < end && !InList(delims, text[j])) ++j;
        }
        tokEnd = j;
        Color fg, bg;
        unsigned style = 0;
        long long from = tokStart;
        // Not a listed word: perhaps one with the character before it (such as #define).
        if (!lookup(text + tokStart, tokEnd - tokStart, fg, bg, style) && tokStart > 0 &&
            !std::iswdigit(text[tokStart - 1]) && lookup(text + tokStart - 1, tokEnd - tokStart + 1, fg, bg, style) &&
            tokStart - 1 >= gapStart)
          from = tokStart - 1;
        writeGap(gapStart, from);
        writeRun(from, tokEnd, fg, bg, style);
        for (long long k = tokStart + 1; k < tokEnd; ++k) track(text[k]);
        tagsOver(tokStart, tokEnd);
        break;
      }
      case Token::None:
        break;
    }
    advanceTo(tokEnd);
    gapStart = pos = tokEnd;
    if (kind == Token::LineComment) flags = 0;
  }
  pt.foreground = savedFg;
  pt.background = savedBg;
  return true;
}
