// The backtracking matcher: compiling a pattern into cells and running the cells over a text.
//
// A class cell holds its members by full code point: CCL, 32 bitmap cells for the values 0 to
// 255, a complement flag, the number of wide ranges and that many (low, high) pairs for the
// members above 255. A complement excludes exactly the listed members.
#include "wxRESearch.h"

#include <unicode/uchar.h>

#include <cstring>

namespace {

// The pair count sits in the last of these fixed cells and the pairs start right after it. With 32
// bitmap cells this is 35, so a class at cell ap has its flag at ap + 33, its count at ap + 34 and
// its first pair at ap + 35.
const int kClassFixed = 1 + wxRESearch::BITBLK + 2;  // CCL, bitmap, flag, pair count
// Compile tests this room once per pattern character, so a step that writes a few cells or a class
// header needs no test of its own. Wide pairs and closures can grow further and are tested where
// they are written.
const int kRoomPerChar = 42;                         // cells kept free before each pattern character

// Word characters among the first 128 values, shared by every engine of the process.
unsigned char chrtyp[128];
// The default word set: '0'-'9', 'A'-'Z', '_', 'a'-'z'.
bool DefaultWordChar(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}
// Runs at static initialisation. Init leaves the table alone, so characters added through
// ModifyWord stay in force for every engine until they are reset.
const bool chrtypReady = [] {
  for (int c = 0; c < 128; ++c) chrtyp[c] = DefaultWordChar(c) ? 1 : 0;
  return true;
}();

// Character c lives in bitmap cell c >> 3 under mask bitarr[c & 7]; 'A' (65) is cell 8, mask 2.
// Only the low 8 bits of each cell are used.
const int bitarr[8] = {1, 2, 4, 8, 16, 32, 64, 128};

// Returns 0 when there is no other case, which callers take as "nothing to add". Only ASCII
// letters are paired, so ignoring case has no effect on accented or wider letters.
wchar_t OtherAsciiCase(wchar_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<wchar_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<wchar_t>(c - 'A' + 'a');
  return 0;
}

// The class being compiled: Latin-1 members in the bitmap, wider ones written as pairs.
struct ClassBuilder {
  int* bittab;
  // Pairs go straight into the program, beyond the fixed cells that the caller fills in once the
  // class is complete.
  int* nfa;
  int pairsAt;  // cell of the first pair
  int pairs = 0;
  bool full = false;
  // Splits a range at 256: Add(250, 300) sets the bits 250 to 255 and stores the pair (256, 300).
  void Add(wchar_t lo, wchar_t hi) {
    for (wchar_t c = lo; c <= hi && c < 256; ++c) bittab[c >> 3] |= bitarr[c & 7];
    if (hi < 256) return;
    if (lo < 256) lo = 256;
    const int at = pairsAt + 2 * pairs;
    // Stops short of the reserve. The range is then dropped and only `full` tells of it.
    if (at + 2 > wxRESearch::MAXNFA - kRoomPerChar) {
      full = true;
      return;
    }
    nfa[at] = static_cast<int>(lo);
    nfa[at + 1] = static_cast<int>(hi);
    ++pairs;
  }
  void AddWithCase(wchar_t c, bool caseSensitive) {
    Add(c, c);
    const wchar_t other = caseSensitive ? 0 : OtherAsciiCase(c);
    if (other) Add(other, other);
  }
};

}  // namespace

// Returns 0 outside the text instead of failing; the word boundary tests rely on this when they
// look at the character after the last one.
wchar_t wxCharIndex::CharAt(int index) {
  if (!text_ || index < 0 || static_cast<size_t>(index) >= text_->length()) return 0;
  return static_cast<wchar_t>((*text_)[static_cast<size_t>(index)].GetValue());
}

wxRESearch::wxRESearch(const wxRESearch& other) { *this = other; }

// Copies the program and the match positions but not the captured strings in pat, which stay empty
// until GrabMatches is called on the copy.
wxRESearch& wxRESearch::operator=(const wxRESearch& other) {
  if (this == &other) return *this;
  // Must come before the copying, because it also resets bopat and eopat.
  Clear();
  std::memcpy(bopat, other.bopat, sizeof bopat);
  std::memcpy(eopat, other.eopat, sizeof eopat);
  bol = other.bol;
  std::memcpy(tagstk, other.tagstk, sizeof tagstk);
  std::memcpy(nfa, other.nfa, sizeof nfa);
  sta = other.sta;
  std::memcpy(bittab, other.bittab, sizeof bittab);
  failure = other.failure;
  return *this;
}

// An END in the first cell makes Execute report no match, and sta 0 makes Compile refuse an empty
// pattern because there is none to reuse.
void wxRESearch::Init() {
  sta = 0;
  bol = 0;
  failure = 0;
  nfa[0] = END;
  for (int& b : bittab) b = 0;
  for (int i = 0; i < MAXTAG; ++i) {
    pat[i].reset();
    bopat[i] = eopat[i] = NOTFOUND;
  }
}

void wxRESearch::Clear() {
  for (int i = 0; i < MAXTAG; ++i) {
    pat[i].reset();
    bopat[i] = eopat[i] = NOTFOUND;
  }
}

// The test for negative values matters where wchar_t is signed, since c indexes the table.
bool wxRESearch::IsWordChar(wchar_t c) {
  if (c < 0) return false;
  if (c < 128) return chrtyp[c] != 0;
  return u_isalnum(static_cast<UChar32>(c)) != 0;
}

void wxRESearch::ChSet(wchar_t c) {
  if (c >= 0 && c < 256) bittab[c >> 3] |= bitarr[c & 7];
}

void wxRESearch::ChSetWithCase(wchar_t c, bool caseSensitive) {
  ChSet(c);
  const wchar_t other = caseSensitive ? 0 : OtherAsciiCase(c);
  if (other) ChSet(other);
}

// 0 means "no special escape"; callers then take the character itself, so \. stands for a plain
// dot.
wchar_t wxRESearch::escapeValue(wchar_t c) {
  switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return 0;
  }
}

// Adds to the word set for the whole process; a null or empty string takes the additions out
// again. The default word characters are never cleared, so the reset only has to visit the others.
void wxRESearch::ModifyWord(const wchar_t* chars) {
  if (chars && *chars) {
    // Characters above 127 are classed as letters and digits by Unicode; they never alias an
    // entry of the table.
    for (const wchar_t* p = chars; *p; ++p)
      if (*p >= 0 && *p < 128) chrtyp[*p] = 1;
    return;
  }
  for (int c = 0; c < 128; ++c)
    if (!DefaultWordChar(c)) chrtyp[c] = 0;
}

// Length in cells of the item at ap, used to step over a class and over the item of a closure. A
// class with two wide pairs takes 35 + 4 = 39 cells.
int wxRESearch::ItemLength(int ap) const {
  switch (nfa[ap]) {
    case CHR: return 2;
    case ANY: return 1;
    case CCL: return kClassFixed + 2 * nfa[ap + kClassFixed - 1];
    case BOT: case EOT: case REF: return 2;
    default: return 1;
  }
}

// The complement flag is applied last, to bitmap and pair results alike, so a wide character found
// in no pair belongs to [^a].
bool wxRESearch::InClass(int ap, wchar_t c) const {
  bool member = false;
  if (c >= 0 && c < 256) {
    member = (nfa[ap + 1 + (c >> 3)] & bitarr[c & 7]) != 0;
  } else {
    const int pairs = nfa[ap + kClassFixed - 1];
    for (int i = 0; i < pairs && !member; ++i)
      member = c >= nfa[ap + kClassFixed + 2 * i] && c <= nfa[ap + kClassFixed + 2 * i + 1];
  }
  return nfa[ap + 1 + BITBLK] ? !member : member;
}

// Returns null on success, else a message. An empty pattern keeps the program compiled before. One
// pass turns each pattern character into cells, with lp and sp marking the previous and current
// item so that a closure can wrap what was just written: "ab*" becomes CHR a, CLO, CHR b, END,
// END. sta is set only at the very end, so a failed compile leaves no usable program.
const wchar_t* wxRESearch::Compile(const wchar_t* pattern, int length, bool caseSensitive, bool posix) {
  if (!pattern || length <= 0) {
    if (!sta) return L"No previous regular expression";
    return nullptr;
  }
  sta = 0;
  int mp = 0;       // write position
  int lp = 0;       // start of the previous item
  int sp = 0;       // start of the current item
  int tagi = 0;     // open tags on the stack
  int tagc = 1;     // next tag number
  const wchar_t* message = nullptr;
  // Overwrites the first cell so that a half-written program can't run; the message also ends the
  // main loop.
  auto fail = [&](const wchar_t* text) {
    nfa[0] = END;
    for (int& b : bittab) b = 0;
    message = text;
  };
  const wchar_t* const tooManyPairs = posix ? L"Too many () pairs" : L"Too many \\(\\) pairs";
  const wchar_t* const nullInTag = posix ? L"Null pattern inside ()" : L"Null pattern inside \\(\\)";
  const wchar_t* const unmatchedClose = posix ? L"Unmatched )" : L"Unmatched \\)";
  const wchar_t* const unmatchedOpen = posix ? L"Unmatched (" : L"Unmatched \\(";

  // Numbers start at 1 because tag 0 is the whole match. The stack remembers which tags are open,
  // so in nested groups each close gets the number of its own open.
  auto openTag = [&]() -> bool {
    if (tagc >= MAXTAG) {
      fail(tooManyPairs);
      return false;
    }
    tagstk[++tagi] = tagc;
    nfa[mp++] = BOT;
    nfa[mp++] = tagc++;
    return true;
  };
  auto closeTag = [&]() -> bool {
    // With sp at 0 there is no previous item, and nfa[lp] may still hold cells of an earlier
    // program.
    if (sp > 0 && nfa[lp] == BOT) {
      fail(nullInTag);
      return false;
    }
    if (tagi <= 0) {
      fail(unmatchedClose);
      return false;
    }
    nfa[mp++] = EOT;
    nfa[mp++] = tagstk[tagi--];
    return true;
  };
  // A literal character: a cell of its own, or without case sensitivity a class.
  auto literal = [&](wchar_t c, bool exactCase) -> bool {
    // Escaped characters arrive with exactCase set, so they match in their own case even when the
    // search ignores case.
    if (exactCase || caseSensitive) {
      nfa[mp++] = CHR;
      nfa[mp++] = c;
      return true;
    }
    for (int& b : bittab) b = 0;
    ClassBuilder cls{bittab, nfa, mp + kClassFixed};
    cls.AddWithCase(c, false);
    nfa[mp] = CCL;
    for (int i = 0; i < BITBLK; ++i) nfa[mp + 1 + i] = bittab[i];
    nfa[mp + 1 + BITBLK] = 0;
    nfa[mp + 2 + BITBLK] = cls.pairs;
    mp += kClassFixed + 2 * cls.pairs;
    for (int& b : bittab) b = 0;
    return true;
  };

  for (int p = 0; p < length && !message; ++p) {
    if (mp > MAXNFA - kRoomPerChar) {
      fail(L"Pattern too long");
      break;
    }
    const wchar_t c = pattern[p];
    lp = sp;
    sp = mp;
    switch (c) {
      case '.':
        nfa[mp++] = ANY;
        break;
      case '^':
        // An anchor only as the very first pattern character; anywhere else it is a literal.
        if (p == 0) {
          nfa[mp++] = BOL;
        } else {
          nfa[mp++] = CHR;
          nfa[mp++] = c;
        }
        break;
      case '$':
        // For the last character this reads pattern[length], so the buffer must be readable there,
        // and '$' is an anchor only when a U+0000 follows it.
        if (pattern[p + 1] == 0) {
          nfa[mp++] = EOL;
        } else {
          nfa[mp++] = CHR;
          nfa[mp++] = c;
        }
        break;
      case '[': {
        for (int& b : bittab) b = 0;
        ClassBuilder cls{bittab, nfa, mp + kClassFixed};
        ++p;
        bool complement = false;
        if (p < length && pattern[p] == '^') {
          complement = true;
          ++p;
        }
        bool havePrev = false;
        wchar_t prev = 0;
        // A ']' or '-' in first place is a member, not the end or a range: []a] matches ']' or
        // 'a'.
        if (p < length && (pattern[p] == '-' || pattern[p] == ']')) {
          prev = pattern[p++];
          havePrev = true;
          cls.AddWithCase(prev, caseSensitive);
        }
        while (p < length && pattern[p] != ']' && !cls.full) {
          wchar_t m = pattern[p];
          // A '-' makes a range only between two members, so in [a-] it is a literal. The low end
          // was added when it was read, hence the start at prev + 1. havePrev is cleared
          // afterwards so that a range's high end can't start another one.
          if (m == '-' && havePrev && p + 1 < length && pattern[p + 1] != ']') {
            const wchar_t hi = pattern[p + 1];
            for (wchar_t v = prev + 1; v <= hi && v < 256; ++v) cls.AddWithCase(v, caseSensitive);
            // The loop above covered the values below 256 with their other case; the rest goes in
            // as one pair. From 250 to 300 this adds 256 to 300, from 300 to 310 it adds 301 to
            // 310.
            if (hi >= 256) cls.Add(prev + 1 > 256 ? prev + 1 : 256, hi);
            p += 2;
            havePrev = false;
            continue;
          }
          if (m == '\\' && p + 1 < length) {
            ++p;
            const wchar_t e = escapeValue(pattern[p]);
            m = e ? e : pattern[p];
          }
          cls.AddWithCase(m, caseSensitive);
          prev = m;
          havePrev = true;
          ++p;
        }
        if (cls.full) {
          fail(L"Pattern too long");
          break;
        }
        if (p >= length) {
          fail(L"Missing ]");
          break;
        }
        nfa[mp] = CCL;
        for (int i = 0; i < BITBLK; ++i) nfa[mp + 1 + i] = bittab[i];
        nfa[mp + 1 + BITBLK] = complement ? 1 : 0;
        nfa[mp + 2 + BITBLK] = cls.pairs;
        mp += kClassFixed + 2 * cls.pairs;
        for (int& b : bittab) b = 0;
        break;
      }
      case '*':
      case '+': {
        if (p == 0) {
          fail(L"Empty closure");
          break;
        }
        // Also lets the next character see the whole closure as its previous item, which is how
        // the second mark in "a**" is recognised.
        sp = lp;  // the closure works on the previous item
        if (nfa[lp] == CLO) break;  // a second closure mark adds nothing
        // PMatch can repeat only single-character items: ANY, CHR and CCL.
        switch (nfa[lp]) {
          case BOL: case BOT: case EOT: case BOW: case EOW: case REF:
            fail(L"Illegal closure");
            break;
          default:
            break;
        }
        if (message) break;
        int item = lp;
        const int len = mp - lp;
        if (mp + (c == '+' ? len : 0) + 3 > MAXNFA) {
          fail(L"Pattern too long");
          break;
        }
        // x+ is compiled as x followed by x*: the item is copied and only the copy becomes the
        // closure, so "a+" gives CHR a, CLO, CHR a, END.
        if (c == '+') {
          for (int i = 0; i < len; ++i) nfa[mp + i] = nfa[lp + i];
          item = mp;
          mp += len;
          sp = item;
        }
        // CLO, the item, END.
        for (int i = mp; i > item; --i) nfa[i] = nfa[i - 1];
        nfa[item] = CLO;
        mp += 1;
        // This END belongs to the closure; PMatch skips it to reach the rest of the pattern.
        nfa[mp++] = END;
        break;
      }
      case '\\': {
        if (p + 1 >= length) {
          literal(c, true);
          break;
        }
        const wchar_t n = pattern[++p];
        // In posix mode \( and \) fall through to the literal branch below, while the bare
        // parentheses open and close tags.
        if (!posix && n == '(') {
          openTag();
        } else if (!posix && n == ')') {
          closeTag();
        } else if (n >= '1' && n <= '9') {
          // A reference may not name the innermost group while it is still open, nor a group that
          // has not been opened yet.
          const int tag = n - '0';
          if (tagi > 0 && tagstk[tagi] == tag) {
            fail(L"Cyclical reference");
          } else if (tag >= tagc) {
            fail(L"Undetermined reference");
          } else {
            nfa[mp++] = REF;
            nfa[mp++] = tag;
          }
        } else if (n == '<') {
          nfa[mp++] = BOW;
        } else if (n == '>') {
          if (sp > 0 && nfa[lp] == BOW) {
            fail(L"Null pattern inside \\<\\>");
          } else {
            nfa[mp++] = EOW;
          }
        } else {
          const wchar_t e = escapeValue(n);
          literal(e ? e : n, true);
        }
        break;
      }
      case '(':
        if (posix) openTag(); else literal(c, false);
        break;
      case ')':
        if (posix) closeTag(); else literal(c, false);
        break;
      default:
        literal(c, false);
        break;
    }
  }
  if (message) return message;
  if (tagi > 0) {
    fail(unmatchedOpen);
    return message;
  }
  nfa[mp] = END;
  sta = 1;
  return nullptr;
}

// Finds the leftmost match from lp on and returns 1 with its half-open range in bopat[0] and
// eopat[0], or 0. '^' and the word tests take the lp passed in as the start of the text. Apart
// from patterns starting with '^' or '$', matches are tried only at positions before endp, so "x*"
// finds nothing in an empty range.
int wxRESearch::Execute(CharacterIndexer& ci, int lp, int endp) {
  bol = lp;
  failure = 0;
  Clear();
  int ep = NOTFOUND;
  switch (nfa[0]) {
    case BOL:
      ep = PMatch(ci, lp, endp, 0);
      break;
    case EOL:
      // A lone '$' gives an empty match at endp, with no need to scan.
      if (nfa[1] != END) return 0;
      lp = endp;
      ep = lp;
      break;
    // A program that starts with a plain character skips quickly to its first occurrence before
    // the full matcher is tried.
    case CHR: {
      const wchar_t c = static_cast<wchar_t>(nfa[1]);
      while (lp < endp && ci.CharAt(lp) != c) ++lp;
      if (lp >= endp) return 0;
      for (; lp < endp; ++lp)
        if ((ep = PMatch(ci, lp, endp, 0)) != NOTFOUND) break;
      break;
    }
    case END:
      return 0;
    default:
      for (; lp < endp; ++lp)
        if ((ep = PMatch(ci, lp, endp, 0)) != NOTFOUND) break;
      break;
  }
  if (ep == NOTFOUND) return 0;
  bopat[0] = lp;
  eopat[0] = ep;
  return 1;
}

// Runs the cells from ap at position lp and returns the end of the match or NOTFOUND. Only
// closures recurse, so the depth is bounded by the number of closures in the pattern, not by the
// length of the text.
int wxRESearch::PMatch(CharacterIndexer& ci, int lp, int endp, int ap) {
  for (;;) {
    const int op = nfa[ap];
    switch (op) {
      case END:
        return lp;
      case CHR:
        if (ci.CharAt(lp++) != static_cast<wchar_t>(nfa[ap + 1])) return NOTFOUND;
        ap += 2;
        break;
      case ANY:
        if (lp++ >= endp) return NOTFOUND;
        ap += 1;
        break;
      case CCL:
        // Past the end the indexer's 0 would pass a complement.
        if (lp >= endp || !InClass(ap, ci.CharAt(lp++))) return NOTFOUND;
        ap += ItemLength(ap);
        break;
      case BOL:
        if (lp != bol) return NOTFOUND;
        ap += 1;
        break;
      case EOL:
        if (lp < endp) return NOTFOUND;
        ap += 1;
        break;
      case BOT:
        // Failed tries leave positions behind, but a pattern has no alternatives: a successful run
        // passes each BOT and EOT and overwrites them.
        bopat[nfa[ap + 1]] = lp;
        ap += 2;
        break;
      case EOT:
        eopat[nfa[ap + 1]] = lp;
        ap += 2;
        break;
      case BOW:
        // Passes at the start of the search without looking at any character; elsewhere it needs a
        // non-word character before and a word character here.
        if (lp != bol && (IsWordChar(ci.CharAt(lp - 1)) || !IsWordChar(ci.CharAt(lp)))) return NOTFOUND;
        ap += 1;
        break;
      case EOW:
        // Needs a word character before and none here. At the end of a wxCharIndex text the 0 it
        // returns counts as a non-word character, so a final word ends there.
        if (lp == bol || !IsWordChar(ci.CharAt(lp - 1)) || IsWordChar(ci.CharAt(lp))) return NOTFOUND;
        ap += 1;
        break;
      case REF: {
        const int n = nfa[ap + 1];
        int bp = bopat[n];
        const int ep = eopat[n];
        // A tag without both positions matches the empty string. Otherwise the characters must be
        // equal exactly, whether or not the pattern was compiled to ignore case.
        if (bp != NOTFOUND && ep != NOTFOUND) {
          while (bp < ep)
            if (ci.CharAt(bp++) != ci.CharAt(lp++)) return NOTFOUND;
        }
        ap += 2;
        break;
      }
      // Greedy: takes as many items as possible, then gives them back one at a time until the rest
      // matches. For "a*ab" on "aaab" it runs to 3, where the rest fails, and succeeds from 2 with
      // end 4.
      case CLO: {
        const int start = lp;
        const int item = ap + 1;
        switch (nfa[item]) {
          case ANY:
            if (lp < endp) lp = endp;
            break;
          case CHR:
            while (lp < endp && ci.CharAt(lp) == static_cast<wchar_t>(nfa[item + 1])) ++lp;
            break;
          case CCL:
            while (lp < endp && InClass(item, ci.CharAt(lp))) ++lp;
            break;
          default:
            // Tells a malformed program apart from a plain mismatch, since both return NOTFOUND.
            failure = 1;
            return NOTFOUND;
        }
        const int rest = item + ItemLength(item) + 1;  // past the item's END
        // Includes start itself, the case of no repetition.
        for (int llp = lp; llp >= start; --llp) {
          const int e = PMatch(ci, llp, endp, rest);
          if (e != NOTFOUND) return e;
        }
        return NOTFOUND;
      }
      default:
        failure = 1;
        return NOTFOUND;
    }
  }
}

// Copies the captured texts into strings owned by pat. Execute stores positions only, so this must
// be given the same text, after a match and before the next Execute clears them. Tags without a
// position keep a null entry.
int wxRESearch::GrabMatches(CharacterIndexer& ci) {
  for (int i = 0; i < MAXTAG; ++i) {
    pat[i].reset();
    if (bopat[i] == NOTFOUND || eopat[i] == NOTFOUND) continue;
    const int len = eopat[i] > bopat[i] ? eopat[i] - bopat[i] : 0;
    pat[i].reset(new wchar_t[static_cast<size_t>(len) + 1]);
    for (int j = 0; j < len; ++j) pat[i][j] = ci.CharAt(bopat[i] + j);
    pat[i][len] = 0;
  }
  return 1;
}

// Expands a replacement for the last match: & and \0 insert the whole match, \1 to \9 a tag. With
// "abc" matched, "<&>" gives "<abc>". No size is passed, so dst must have room for the expansion
// and its terminator. When there is no match or src is empty, it returns 0 and leaves dst
// untouched.
int wxRESearch::Substitute(CharacterIndexer& ci, wchar_t* src, wchar_t* dst) {
  if (!src || !*src || !dst || bopat[0] == NOTFOUND) return 0;
  while (wchar_t c = *src++) {
    int pin = -1;
    if (c == '&') {
      pin = 0;
    } else if (c == '\\') {
      c = *src;
      if (c >= '0' && c <= '9') {
        pin = c - '0';
        ++src;
      } else if (c) {
        // Any other escaped character stands for itself: \& writes '&', and \n writes 'n', as
        // escapeValue is not used here.
        ++src;
      } else {
        // A backslash at the very end is written out; src is not advanced, so the loop still meets
        // the terminator.
        c = '\\';
      }
    }
    if (pin < 0) {
      *dst++ = c;
      continue;
    }
    if (bopat[pin] == NOTFOUND || eopat[pin] == NOTFOUND) continue;
    for (int bp = bopat[pin]; bp < eopat[pin]; ++bp) {
      const wchar_t t = ci.CharAt(bp);
      // A U+0000 inside a capture would cut the result short, so the text so far is terminated and
      // 0 is returned.
      if (!t) {
        *dst = 0;
        return 0;
      }
      *dst++ = t;
    }
  }
  *dst = 0;
  return 1;
}
