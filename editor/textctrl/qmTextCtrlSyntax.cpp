// Per-line syntax state: the comment and string scanner, the scan of a line piece by piece
// in its languages, the per-line driver and the language stack.
#include <algorithm>
#include <cwctype>

#include "qmSyntaxMatch.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

using namespace qmSyntax;


long long qmTextCtrlCore::IsBlockCommentOn(const wchar_t* text, qmCommentStruct* cs, long long length,
                                           long long state, long long* flags, long long* lastCode,
                                           long long language, const std::vector<long long>& tabStops) {
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(language) || !cs) {
    if (flags) *flags = 0;
    if (lastCode) *lastCode = length;
    return 0;
  }
  const bool python = store.GetSyntaxLangType(language) == PYTHON_LANG;
  const bool nest = store.NestComments(language);
  const long long maxColumns = cfgMaxColumns;

  long long B = state;
  long long& D1 = cs->commentDepth;
  long long& D2 = cs->altCommentDepth;
  const long long f = flags ? *flags : 0;
  bool L = f & kLineComment, S1 = f & kString1, S2 = f & kString2, T = f & kTriple, R = f & kLiteral;
  bool E = false, P = false, C = false;
  bool opened = false;     // an opener opened a block comment at the previous position
  bool closed = false;     // an overlapping closer closed, or an alternate closer was taken, there
  bool altOpened = false;  // an alternate comment opened at the previous position
  wchar_t prev = 0;
  long long column = 0;
  long long last = -1;

  // Characters that start no comment, string, escape or mark of this language, and are no CR,
  // tab or 0: one changes only the column and the marks carried to the next position.
  qmSyntaxPlainChars plain;
  for (const wchar_t special : {wchar_t(0), L'\r', sTab, cs->lineComment[0], cs->lineCommentAlt[0], cs->quote1,
                                cs->quote2, cs->blockOn[0], cs->blockOff[0], cs->blockOnAlt[0], cs->blockOffAlt[0],
                                cs->escapeChar, cs->continuationChar, cs->literalPrefix})
    plain.Exclude(special);
  const long long plainEnd = std::min(length, maxColumns);

  for (long long i = 0; i < length; ++i) {
    if (i < plainEnd && plain.Has(text[i])) {
      const bool code = B == 0 && !(L || S1 || S2);
      bool solid = false;  // a character other than white space
      long long j = i;
      do {
        solid = solid || !qmSyntaxIsSpace(text[j]);
      } while (++j < plainEnd && plain.Has(text[j]));
      if (solid) {
        C = false;
        if (code) P = false;
      }
      if (B == 0) column += j - i;
      if (code) last = j - 1;
      E = opened = closed = altOpened = false;
      prev = text[j - 1];
      i = j - 1;
      continue;
    }
    wchar_t c = text[i];
    const wchar_t n = i + 1 < length ? text[i + 1] : 0;
    bool openedNow = false, closedNow = false, altOpenedNow = false;

    if ((c == L'\r' && n == L'\n') || i >= maxColumns) {
      if (L && c == L'\r' && n == L'\n') S1 = S2 = T = R = false;
      L = false;
      column = 0;
    } else if (B == 0) {
      if (!S1 && !S2 && qmAnyLineCommentAt(text, length, i, prev, column, *cs)) L = true;
      if (cs->quotesEnabled && !E && c != 0) {
        const bool two = i + 2 < length && text[i + 1] == c && text[i + 2] == c;
        bool* open = nullptr;
        if (c == cs->quote1 && !S2)
          open = &S1;
        else if (c == cs->quote2 && !S1)
          open = &S2;
        if (open) {
          if (*open) {
            if (n != c) R = false;
            if (!(T && !two)) *open = T = false;
          } else {
            *open = true;
            if (P) R = true;
            T = python && two;
          }
        }
      }
      column += c == sTab ? qmTabCells(column, tabStops) : 1;
    }

    const bool W = L || S1 || S2;
    if (!W) {
      bool openerTaken = false, closerActed = false;
      // Opener.
      if (qmMatchAt(text, length, i, cs->blockOn, cs->blockOnLength) &&
          !(closed && cs->blockOffLength > 0 && c == cs->blockOff[cs->blockOffLength - 1])) {
        if (B == 0) {
          B = 1;
          openedNow = true;
        } else {
          ++D1;
        }
        openerTaken = true;
      }
      // Closer.
      if (!openerTaken && qmMatchAt(text, length, i, cs->blockOff, cs->blockOffLength)) {
        if (cs->blockOnLength >= 2 && prev == cs->blockOn[0] &&
            qmMatchAt(text, length, i, cs->blockOn + 1, cs->blockOnLength - 1)) {
          if (B != 0 && !opened) {
            --D1;
            if (!(nest && D1 > 0)) {
              B = 0;
              closedNow = true;
            }
            closerActed = true;
          }
        } else if (B > 0) {
          if (nest && D1 > 0)
            --D1;
          else
            B = 0;
          i = std::min(i + cs->blockOffLength - 1, length - 1);
          closerActed = true;
        } else {
          --D1;
          if (!qmMatchAt(text, length, i, cs->blockOffAlt, cs->blockOffAltLength)) i = std::min(i + 1, length - 1);
          closerActed = true;
        }
        c = text[i];
      }
      // Alternate opener.
      bool altOpenerTaken = false;
      if (qmMatchAt(text, length, i, cs->blockOnAlt, cs->blockOnAltLength) &&
          !(closerActed && cs->blockOffAltLength > 0 && c == cs->blockOffAlt[cs->blockOffAltLength - 1])) {
        if (B == 0) {
          B = -1;
          altOpenedNow = true;
        } else {
          ++D2;
        }
        altOpenerTaken = true;
      }
      // Alternate closer.
      if (!altOpenerTaken && qmMatchAt(text, length, i, cs->blockOffAlt, cs->blockOffAltLength)) {
        if (cs->blockOnAltLength >= 2 && prev == cs->blockOnAlt[0] &&
            qmMatchAt(text, length, i, cs->blockOnAlt + 1, cs->blockOnAltLength - 1)) {
          if (B < 0 && !altOpened) {
            --D2;
            if (!(nest && D2 > 0)) B = 0;
            closedNow = true;
          }
        } else if (B < 0) {
          if (nest && D2 > 0)
            --D2;
          else
            B = 0;
          closedNow = true;
          i = std::min(i + cs->blockOffAltLength - 1, length - 1);
          c = text[i];
        } else {
          --D2;
        }
      }
    }

    // Marks for the next position.
    E = cs->escapeChar != 0 && c == cs->escapeChar && !E && !R;
    if (cs->continuationChar != 0 && c == cs->continuationChar)
      C = true;
    else if (!qmSyntaxIsSpace(c))
      C = false;
    if (B == 0 && !(L || S1 || S2)) {
      last = i;
      if (cs->literalPrefix != 0 && c == cs->literalPrefix)
        P = true;
      else if (!qmSyntaxIsSpace(c))
        P = false;
    }
    opened = openedNow;
    closed = closedNow;
    altOpened = altOpenedNow;
    prev = c;
  }

  if (flags) {
    long long out = 0;
    if (L)
      out = kLineComment | (C ? kLineContinued : 0);
    else if (S1)
      out = kString1 | (R ? kLiteral : 0) | (T ? kTriple : 0);
    else if (S2)
      out = kString2 | (T ? kTriple : 0);
    *flags = out;
  }
  if (lastCode) *lastCode = last;
  if ((B > 0 && cs->blockOffLength == 0) || (B < 0 && cs->blockOffAltLength == 0)) return 0;
  return B;
}

bool qmTextCtrlCore::CheckBlockComment(const wchar_t* text, long long length, bool state, long long* flags,
                                       long long* lastCode, long long language) const {
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(language)) {
    if (flags) *flags = 0;
    if (lastCode) *lastCode = length;
    return false;
  }
  qmCommentStruct cs;
  store.PreLoadCommentStruct(language, cs);
  return IsBlockCommentOn(text, &cs, length, state ? 1 : 0, flags, lastCode, language, tabStops) != 0;
}

long long qmTextCtrlCore::IsBlockCommentOnSyntax(const wchar_t* text, qmCommentStruct& cs, long long length,
                                                 long long* flags, long long* lastCode, LS& ls,
                                                 const std::vector<long long>& tabStops) {
  cs.commentDepth = ls.commentDepth;
  cs.altCommentDepth = ls.altCommentDepth;
  long long B = ls.blockComment;
  long long lang = ls.language;
  if (!ls.hasSwitches) return IsBlockCommentOn(text, &cs, length, B, flags, lastCode, lang, tabStops);

  const long long first = std::min<long long>(ls.switches[0].position, length);
  if (first > 0) B = IsBlockCommentOn(text, &cs, first, B, flags, lastCode, lang, tabStops);
  const qmWordFileStore& store = qmWordFiles();
  for (int k = 0; k < kMaxSwitches; ++k) {
    const long long p = ls.switches[k].position;
    if (p == kSwitchEnd || p >= length) break;
    const long long next = ls.switches[k].language;
    if (lang != -1) {
      if (next != lang) store.PreLoadCommentStruct(next, cs);
      lang = next;
    }
    const long long end = k < kMaxSwitches - 1 ? std::min<long long>(ls.switches[k + 1].position, length) : length;
    if (end > p) B = IsBlockCommentOn(text + p, &cs, end - p, B, flags, lastCode, lang, tabStops);
  }
  return B;
}

bool qmTextCtrlCore::CheckLineSyntax(const wchar_t* text, LS& ls, long long length, qmCommentStruct* cs,
                                     const std::vector<long long>& tabStops, long long fileType) {
  ls.switches[0].position = kSwitchEnd;
  ls.hasSwitches = false;
  const qmWordFileStore& store = qmWordFiles();
  if (!store.IsSyntaxFileType(fileType)) return false;

  const long long S = ls.language;
  qmCommentStruct L0;
  store.PreLoadCommentStruct(S, L0);
  long long O = S;
  if (length > 1 && store.MultiLangSyntax(store.GetSyntaxLangType(fileType)))
    O = FindLanguageSwitches(text, length, ls, S, L0, tabStops, fileType);

  qmCommentStruct local;
  qmCommentStruct* record = cs;
  if (!record) {
    store.PreLoadCommentStruct(S, local);
    record = &local;
  }
  long long flags = ls.flags;
  ls.blockComment = static_cast<int>(IsBlockCommentOnSyntax(text, *record, length, &flags, nullptr, ls, tabStops));
  ls.flags = static_cast<int>(flags);
  ls.language = static_cast<int>(O);
  return ls.hasSwitches;
}

long long qmTextCtrlCore::LineSyntaxPush(long long language, long long index, long long position, LS& ls) {
  if (index < 0 || index >= kMaxSwitches) return ls.StackTop();
  ls.switches[index].position = static_cast<int>(position);
  if (!qmWordFiles().IsSyntaxFileType(language)) language = ls.StackTop();
  ls.switches[index].language = static_cast<int>(language);
  const int old = ls.depth++;
  if (old <= kStackSize - 2) {
    ls.stack[ls.depth] = static_cast<int>(language);
    return language;
  }
  return ls.stack[kStackSize - 1];
}

long long qmTextCtrlCore::LineSyntaxPop(long long language, long long index, long long position, LS& ls) {
  if (index < 0 || index >= kMaxSwitches) return ls.StackTop();
  ls.switches[index].position = static_cast<int>(position);
  if (!qmWordFiles().IsSyntaxFileType(language)) language = ls.StackTop();
  if (ls.depth > kStackSize - 1) {
    --ls.depth;
  } else if (ls.depth > 0) {
    int found = -1;
    for (int j = ls.depth; j >= 1; --j)
      if (ls.stack[j] == language) {
        found = j;
        break;
      }
    if (found > 0 && found < ls.depth) {
      for (int j = found; j < ls.depth; ++j) ls.stack[j] = ls.stack[j + 1];
    }
    ls.stack[ls.depth] = 0;
    --ls.depth;
  }
  const int result = ls.StackTop();
  ls.switches[index].language = result;
  return result;
}

void qmTextCtrlCore::CheckLineSyntaxML(const wchar_t* text, long long length, PaintText& pt) const {
  const long long n = std::min<long long>(std::max<long long>(length, 0), 20000);
  std::vector<wchar_t> buffer(text, text + n);
  buffer.push_back(0);
  const qmWordFileStore& store = qmWordFiles();
  pt.ls.flags &= ~(kLineComment | kLineContinued);
  if (!(store.IsSyntaxFileType(pt.ls.language) && store.MultiLineStringEnabled(pt.ls.language)))
    pt.ls.flags &= ~kStringBits;
  pt.commentState = pt.ls.blockComment;
  pt.stringFlags = static_cast<uint32_t>(pt.ls.flags);
  pt.syntaxType = pt.ls.language;
  CheckLineSyntax(buffer.data(), pt.ls, n, nullptr, tabStops, fileType);
}
