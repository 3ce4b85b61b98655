// The legacy and Unix regular-expression engine: compilers, the character-at-a-time matcher
// and the replacement generator.
#include "qmLegacyREFind.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "CharBoundaries.h"
#include "SimpleLogger.h"

namespace {

const uint32_t kReCR = 13, kReLF = 10;
const int32_t kLastElementIndex = 1998;  // elements are compiled while the next index is at most this
const int kClassEntries = 255;

uint32_t CharAt(const void* text, bool wide, size_t i) {
  return wide ? static_cast<uint32_t>(static_cast<const wchar_t*>(text)[i])
              : static_cast<const unsigned char*>(text)[i];
}

size_t TextLength(const void* text, bool wide) {
  if (!text) return 0;
  size_t n = 0;
  while (CharAt(text, wide, n)) ++n;
  return n;
}

void ResetNode(findExpStructTag& n) {
  n.type = RE_END;
  n.tag = -1;
  n.lastOffset = 0;
  n.firstOffset = -1;
  n.value = 0;
  n.repFlags = 0;
  n.members.clear();
  n.excluded.clear();
  n.classFlags = 0;
  std::fill(std::begin(n.byteSet), std::end(n.byteSet), 0);
  n.byteSetReady = false;
}

uint32_t ClassEntry(const std::vector<unsigned char>& buffer, int i) {
  uint32_t v = 0;
  if (buffer.size() >= size_t(i + 1) * 4) std::memcpy(&v, buffer.data() + i * 4, 4);
  return v;
}

bool InList(const std::vector<unsigned char>& buffer, uint32_t ch) {
  for (int i = 0; i < kClassEntries; ++i) {
    const uint32_t v = ClassEntry(buffer, i);
    if (!v) return false;
    if (v == ch) return true;
  }
  return false;
}

bool IsClassSpace(uint32_t c) { return c == 0x0C || c == 9 || c == 0x0B || c == ' '; }
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsWord(uint32_t c) { return c == '_' || (c < 0x110000 && std::iswalnum(static_cast<wint_t>(c))); }

bool ClassTakes(const findExpStructTag& n, uint32_t c) {
  if (InList(n.excluded, c)) return false;
  if (InList(n.members, c)) return true;
  const uint32_t f = n.classFlags;
  if ((f & RE_CLS_DIGIT) && IsDigit(c)) return true;
  if ((f & RE_CLS_NOT_DIGIT) && !IsDigit(c)) return true;
  if ((f & RE_CLS_SPACE) && IsClassSpace(c)) return true;
  if ((f & RE_CLS_NOT_SPACE) && !IsClassSpace(c) && c != kReCR && c != kReLF) return true;
  if ((f & RE_CLS_WORD) && IsWord(c)) return true;
  if ((f & RE_CLS_NOT_WORD) && !IsWord(c)) return true;
  return f == 0 && ClassEntry(n.members, 0) == 0;
}

// Characters and classes of characters: nodes that take one character of their kind.
bool IsCharacterKind(int32_t type) {
  switch (type) {
    case RE_CHAR:
    case RE_ANY:
    case RE_CLASS:
    case RE_DIGIT:
    case RE_NOT_DIGIT:
    case RE_SPACE:
    case RE_NOT_SPACE:
    case RE_WORD:
    case RE_NOT_WORD:
      return true;
    default:
      return false;
  }
}

// Whether a node that takes one character takes `c`.
bool NodeTakes(const findExpStructTag& n, uint32_t c) {
  switch (n.type) {
    case RE_CHAR: return uint32_t(n.value) == c;
    case RE_ANY: return c != kReCR && c != kReLF;
    case RE_CLASS:
      if (c < 256 && n.byteSetReady) return (n.byteSet[c >> 6] >> (c & 63)) & 1;
      return ClassTakes(n, c);
    case RE_BOL: return c == kReLF;
    case RE_EOL: return c == kReCR || c == kReLF;
    case RE_DIGIT: return IsDigit(c);
    case RE_NOT_DIGIT: return !IsDigit(c);
    case RE_SPACE: return IsClassSpace(c);
    case RE_NOT_SPACE: return !IsClassSpace(c) && c != kReCR && c != kReLF;
    case RE_WORD: return IsWord(c);
    case RE_NOT_WORD: return !IsWord(c);
    default: return false;
  }
}

class Compiler {
 public:
  Compiler(const void* p, bool w, findExpStructTag* n, uint32_t c, bool u, uint32_t e, bool fold, bool ascii,
           qmFileEncoding encoding)
      : pat(p), wide(w), nodes(n), cap(c), unix(u), esc(e), foldCase(fold), asciiFold(ascii) {
    len = TextLength(pat, wide);
    // A double-byte pattern: only its one-byte characters fold, never a byte of a longer one.
    const qmMBCharRule* rule = wide ? nullptr : qmMBCharRule::For(encoding);
    if (foldCase && rule && rule->NeedsWalk()) {
      qmCharStarts starts;
      starts.Reset(rule, 0);
      starts.Extend(static_cast<const char*>(pat), len, true);
      inside.assign(starts.Data(), starts.Data() + len);
      for (uint8_t& k : inside) k = k != qmCharStarts::kSingle;
    }
  }

  // Only the one-byte characters of the 8-bit text `bytes` (of which the pattern is the
  // characters) fold.
  void KeepUnfolded(const qmMBCharRule* rule, const char* bytes, size_t n) {
    if (!foldCase || !rule->NeedsWalk()) return;
    qmCharStarts starts;
    starts.Reset(rule, 0);
    starts.Extend(bytes, n, true);
    inside.assign(starts.Data(), starts.Data() + n);
    for (uint8_t& k : inside) k = k != qmCharStarts::kSingle;
  }

  void Run() {
    for (uint32_t i = 0; i < cap; ++i) ResetNode(nodes[i]);
    if (cap == 0) return;
    try {
      // Room is kept for the end nodes of the alternations still open.
      while (pos < len && next + Reserved() <= kLastElementIndex && next + Reserved() + 1 < int32_t(cap)) {
        if (unix) UnixElement();
        else LegacyElement();
      }
    } catch (const std::bad_alloc& e) {
      SimpleLogger(__FILE__, __LINE__, true)("class buffers: %s", e.what());
      for (uint32_t i = 0; i < cap; ++i) ResetNode(nodes[i]);
      return;
    }
    CloseOpenAlternations();
    // A star still waiting for its stop character is dropped.
    if (next < int32_t(cap)) nodes[next].type = RE_END;
  }

 private:
  uint32_t Get() { return CharAt(pat, wide, pos++); }
  uint32_t Peek(size_t ahead = 0) const { return pos + ahead < len ? CharAt(pat, wide, pos + ahead) : 0; }
  // Folds the character just read (at pos - 1).
  uint32_t Fold(uint32_t c) const {
    if (!foldCase || (pos > 0 && pos - 1 < inside.size() && inside[pos - 1])) return c;
    return FoldChar(c, asciiFold);
  }

  bool HasRoom(int n) const { return next + n - 1 <= kLastElementIndex + 1 - (n > 1 ? 1 : 0); }

  int32_t Emit(int32_t type, int32_t value = 0) {
    findExpStructTag& n = nodes[next];
    ResetNode(n);
    n.type = type;
    n.value = value;
    n.tag = inGroup ? curTag : -1;
    return next++;
  }

  // Elements reaching the waiting star decide its stop character.
  enum Kind { KindLiteral, LineStart, LineEnd, LineBreak, Other };
  void ResolveStar(Kind kind, uint32_t value) {
    if (!starWaiting) return;
    starWaiting = false;
    const int32_t i = Emit(RE_UPTO);
    nodes[i].tag = starTag;
    if (starClosedGroup) nodes[i].repFlags |= 1;
    if (kind == KindLiteral) {
      nodes[i].value = int32_t(value);
      if (starBeforeGroup) nodes[i].tag = curTag + 100;
      starHandledLiteral = true;
    } else if (kind == LineStart || kind == LineEnd || kind == LineBreak) {
      nodes[i].value = kReCR;
    } else {
      nodes[i].repFlags |= 2;
      nodes[i].value = 0;
    }
    lastElem = i;
  }

  void Literal(uint32_t c) {
    starHandledLiteral = false;
    ResolveStar(KindLiteral, c);
    if (!starHandledLiteral) lastElem = Emit(RE_CHAR, int32_t(c));
    starBeforeGroup = false;
    AfterElement();
  }
  void Simple(int32_t type, Kind kind = Other) {
    ResolveStar(kind, 0);
    lastElem = Emit(type);
    starBeforeGroup = false;
    AfterElement();
  }
  void LineBreakPair() {
    if (next + 1 > kLastElementIndex) {  // no room for both nodes and RE_END
      pos = len;
      return;
    }
    const bool waiting = starWaiting;
    ResolveStar(LineBreak, 0);
    if (!waiting) Emit(RE_CHAR, kReCR);
    lastElem = Emit(RE_CHAR, kReLF);
    starBeforeGroup = false;
    AfterElement();
  }
  void Star() {
    if (starWaiting) ResolveStar(Other, 0);
    if (next == 0) Emit(RE_BOL);
    starWaiting = true;
    starTag = inGroup ? curTag : -1;
    starClosedGroup = false;
    starBeforeGroup = false;
  }
  void OpenGroup() {
    if (inGroup) return;
    inGroup = true;
    curTag = nextTag;
    if (starWaiting) starBeforeGroup = true;
  }
  void CloseGroup() {
    if (!inGroup) return;
    if (starWaiting && starTag == curTag) starClosedGroup = true;
    inGroup = false;
    curTag = -1;
    ++nextTag;
  }
  void Repeat(int32_t type) {
    if (starWaiting) ResolveStar(Other, 0);
    lastElem = Emit(type);
  }
  void AfterElement() {
    if (unixAltPending && --unixAltPending == 0) outerAlt.endNode = EndAlternation(outerAlt);
  }

  // An alternation of any number of alternatives: RE_ALT_BEGIN, the first alternative,
  // RE_ALT_FIRST_END, then for each further alternative RE_ALT_SECOND and the alternative,
  // ended by RE_ALT_FIRST_END, the last one by RE_ALT_END. RE_ALT_BEGIN links to the first node
  // of the second alternative, each RE_ALT_SECOND to the first node of the alternative after
  // its own (0 for the last), and every end node to the node after the alternation.
  struct Alternation {
    int32_t begin = -1;       // its RE_ALT_BEGIN
    int32_t lastSecond = -1;  // the RE_ALT_SECOND of the alternative being compiled, -1 none yet
    int32_t endNode = -1;     // its RE_ALT_END once it is complete
    std::vector<int32_t> ends;  // the RE_ALT_FIRST_END nodes
    bool Open() const { return begin >= 0 && endNode < 0; }
  };
  // Ends the alternative being compiled and begins the next: RE_ALT_FIRST_END, RE_ALT_SECOND.
  void NextAlternative(Alternation& a) {
    a.ends.push_back(Emit(RE_ALT_FIRST_END));
    const int32_t second = Emit(RE_ALT_SECOND);
    if (a.lastSecond < 0) nodes[a.begin].value = next;
    else nodes[a.lastSecond].value = next;
    a.lastSecond = second;
  }
  // Appends RE_ALT_END and links every end node to the node after it; returns its index.
  int32_t EndAlternation(Alternation& a) {
    const int32_t end = Emit(RE_ALT_END);
    for (int32_t e : a.ends) nodes[e].value = end + 1;
    nodes[end].value = end + 1;
    a.endNode = end;
    return end;
  }
  // A further alternative right after a complete alternation: its RE_ALT_END becomes the
  // previous alternative's RE_ALT_FIRST_END.
  void ReopenAlternation(Alternation& a) {
    nodes[a.endNode].type = RE_ALT_FIRST_END;
    nodes[a.endNode].value = 0;
    a.ends.push_back(a.endNode);
    a.endNode = -1;
    const int32_t second = Emit(RE_ALT_SECOND);
    nodes[a.lastSecond].value = next;
    a.lastSecond = second;
  }

  // End nodes still to come for the alternations open now.
  int32_t Reserved() const {
    int32_t n = unixAltPending ? 1 : 0;
    for (const UnixLevel& l : levels) n += (l.alt.Open() ? 1 : 0) + (l.holdsOuterAlt ? 1 : 0);
    if (legacyAlt == 1 || legacyAlt == 3) ++n;
    return n;
  }

  // At the end of the pattern: groups left open end there, and so do their alternations; a
  // legacy alternation left open ends with the alternative being compiled.
  void CloseOpenAlternations() {
    while (!levels.empty()) CloseUnixLevel();
    if (legacyAlt == 1 || legacyAlt == 3) {
      EndAlternation(legacyAltState);
      legacyAlt = 4;
    } else if (legacyAlt == 2) {
      for (int32_t e : legacyAltState.ends) nodes[e].value = next;
      legacyAlt = 4;
    }
  }

  // One level of Unix parentheses: groups nest for their alternations; only the outermost
  // level is a tagged group.
  struct UnixLevel {
    int32_t groupNode = -1;
    Alternation alt;
    bool holdsOuterAlt = false;  // the group is the element after a bar outside any group
  };
  void CloseUnixLevel() {
    UnixLevel level = levels.back();
    levels.pop_back();
    if (level.alt.Open()) EndAlternation(level.alt);
    if (levels.empty()) CloseGroup();
    if (level.holdsOuterAlt) {
      unixAltPending = 1;
      AfterElement();
    }
  }

  void Class() {
    const int32_t i = Emit(RE_CLASS);
    findExpStructTag& n = nodes[i];
    n.members.assign(1024, 0);
    n.excluded.assign(1024, 0);
    std::vector<unsigned char>* part = &n.members;
    int filled = 0;
    auto add = [&](uint32_t c) {
      if (filled >= kClassEntries) return;
      std::memcpy(part->data() + filled * 4, &c, 4);
      ++filled;
    };
    bool closed = false;
    while (pos < len) {
      uint32_t c = Get();
      if (c == ']') {
        closed = true;
        break;
      }
      bool literal = true;
      if (!unix && c == '~') {
        part = &n.excluded;
        filled = 0;
        continue;
      }
      if (unix && c == '^') {
        part = &n.excluded;
        filled = 0;
        continue;
      }
      if ((unix && c == '\\') || (!unix && c == esc)) {
        if (pos >= len) break;
        uint32_t e = Get();
        const bool excl = part == &n.excluded;
        if (unix) {
          switch (e) {
            case 'd': n.classFlags |= excl ? RE_CLS_NOT_DIGIT : RE_CLS_DIGIT; literal = false; break;
            case 'D': n.classFlags |= excl ? RE_CLS_DIGIT : RE_CLS_NOT_DIGIT; literal = false; break;
            case 's': n.classFlags |= excl ? RE_CLS_NOT_SPACE : RE_CLS_SPACE; literal = false; break;
            case 'S': n.classFlags |= excl ? RE_CLS_SPACE : RE_CLS_NOT_SPACE; literal = false; break;
            case 'w': n.classFlags |= excl ? RE_CLS_NOT_WORD : RE_CLS_WORD; literal = false; break;
            case 'W': n.classFlags |= excl ? RE_CLS_WORD : RE_CLS_NOT_WORD; literal = false; break;
            case 't': c = 9; break;
            case 'n': c = kReLF; break;
            case 'r': c = kReCR; break;
            case 'f': c = 12; break;
            case 'v': c = 11; break;
            case 'p': case 'P': add(kReCR); c = kReLF; break;
            default: c = e;
          }
        } else {
          if (e == 't') c = 9;
          else if (e == 'p') { add(kReCR); c = kReLF; }
          else c = Fold(e);
        }
        if (!literal) continue;
      } else {
        c = Fold(c);
      }
      if (Peek() == '-' && pos + 1 < len) {
        ++pos;
        uint32_t end = Get();
        if (!unix || end != '\\') end = Fold(end);
        if (end > c) {
          for (uint32_t k = c; k <= end && filled < kClassEntries; ++k) add(k);
        } else {
          add(c);
        }
      } else {
        add(c);
      }
      if (filled >= kClassEntries) {
        if (pos < len) ++pos;  // the character after the last entry is skipped
        break;
      }
    }
    (void)closed;
    // The one-byte characters are answered from a table while matching; word classes ask the
    // locale, so they are asked each time.
    if (!(n.classFlags & (RE_CLS_WORD | RE_CLS_NOT_WORD))) {
      for (uint32_t c = 0; c < 256; ++c)
        if (ClassTakes(n, c)) n.byteSet[c >> 6] |= uint64_t(1) << (c & 63);
      n.byteSetReady = true;
    }
    lastElem = i;
    starBeforeGroup = false;
    AfterElement();
  }

  void ClassElement() {
    ResolveStar(Other, 0);
    Class();
  }

  void LegacyElement() {
    const uint32_t c = Get();
    if (c == esc) {
      if (pos >= len) return;
      const uint32_t e = Get();
      switch (e) {
        case '(': OpenGroup(); return;
        case ')': CloseGroup(); return;
        case '{':
          if (legacyAlt == 4 && legacyAltState.endNode == next - 1) {
            // Right after a complete alternation: one more alternative of it.
            if (next + Reserved() + 2 > kLastElementIndex) { pos = len; return; }
            ReopenAlternation(legacyAltState);
            legacyAlt = 3;
          } else if (legacyAlt == 0 || legacyAlt == 4) {
            if (next + Reserved() + 2 > kLastElementIndex) { pos = len; return; }
            ResolveStar(Other, 0);
            legacyAltState = Alternation();
            legacyAltState.begin = Emit(RE_ALT_BEGIN);
            legacyAlt = 1;
          } else if (legacyAlt == 2) {
            const int32_t second = Emit(RE_ALT_SECOND);
            nodes[legacyAltState.begin].value = next;
            legacyAltState.lastSecond = second;
            legacyAlt = 3;
          }
          return;
        case '}':
          if (legacyAlt == 1) {
            legacyAltState.ends.push_back(Emit(RE_ALT_FIRST_END));
            legacyAlt = 2;
          } else if (legacyAlt == 3) {
            EndAlternation(legacyAltState);
            legacyAlt = 4;
          }
          return;
        case 't': Literal(9); return;
        case 'p': LineBreakPair(); return;
        default: Literal(Fold(e)); return;
      }
    }
    switch (c) {
      case '%': Simple(RE_BOL, LineStart); return;
      case '$': Simple(RE_EOL, LineEnd); return;
      case '?': Simple(RE_ANY); return;
      case '*': Star(); return;
      case '+':
        if (lastElem >= 0 && lastElem == next - 1 && nodes[lastElem].type == RE_PLUS) {
          nodes[lastElem].type = RE_STAR;
          return;
        }
        Repeat(RE_PLUS);
        return;
      case '[': ClassElement(); return;
      default: Literal(Fold(c)); return;
    }
  }

  void UnixElement() {
    const uint32_t c = Get();
    switch (c) {
      case '^': Simple(RE_BOL, LineStart); return;
      case '$': Simple(RE_EOL, LineEnd); return;
      case '.':
        if (Peek() == '*') {
          ++pos;
          Star();
        } else {
          Simple(RE_ANY);
        }
        return;
      case '*': Repeat(RE_STAR); return;
      case '+': Repeat(RE_PLUS); return;
      case '(': {
        ResolveStar(Other, 0);
        OpenGroup();
        UnixLevel level;
        level.groupNode = Emit(RE_GROUP);
        // The group is the one element after a bar outside any group: that alternation ends
        // when the group does.
        if (unixAltPending) {
          level.holdsOuterAlt = true;
          unixAltPending = 0;
        }
        levels.push_back(level);
        return;
      }
      case ')':
        if (!levels.empty()) CloseUnixLevel();
        return;
      case '|': {
        // Two end nodes and the alternation's end (three when a node moves on).
        if (next + Reserved() + 3 > kLastElementIndex) {
          pos = len;
          return;
        }
        if (starWaiting) ResolveStar(Other, 0);
        if (!levels.empty()) {
          Alternation& a = levels.back().alt;
          if (a.begin < 0) {
            // The first bar of the group: its RE_GROUP node opens the alternation.
            a.begin = levels.back().groupNode;
            nodes[a.begin].type = RE_ALT_BEGIN;
          }
          if (nodes[next - 1].type == RE_UPTO) nodes[next - 1].repFlags = 0;
          NextAlternative(a);
        } else if (!unixAltPending && outerAlt.endNode >= 0 && outerAlt.endNode == next - 1) {
          // Right after an alternation outside a group: the next element is one more
          // alternative of it.
          ReopenAlternation(outerAlt);
          unixAltPending = 1;
        } else if (next > 0 && !unixAltPending) {
          nodes[next] = nodes[next - 1];
          ResetNode(nodes[next - 1]);
          nodes[next - 1].type = RE_ALT_BEGIN;
          outerAlt = Alternation();
          outerAlt.begin = next - 1;
          ++next;
          if (nodes[next - 1].type == RE_UPTO) nodes[next - 1].repFlags = 0;
          NextAlternative(outerAlt);
          unixAltPending = 1;  // the alternation ends after the element after '|'
        }
        return;
      }
      case '[': ClassElement(); return;
      case '\\': {
        if (pos >= len) return;
        const uint32_t e = Get();
        switch (e) {
          case 'd': Simple(RE_DIGIT); return;
          case 'D': Simple(RE_NOT_DIGIT); return;
          case 's': Simple(RE_SPACE); return;
          case 'S': Simple(RE_NOT_SPACE); return;
          case 'w': Simple(RE_WORD); return;
          case 'W': Simple(RE_NOT_WORD); return;
          case 't': Literal(9); return;
          case 'n': Literal(kReLF); return;
          case 'r': Literal(kReCR); return;
          case 'f': Literal(12); return;
          case 'v': Literal(11); return;
          case 'p': case 'P': LineBreakPair(); return;
          default: Literal(e); return;  // an escaped character is never folded
        }
      }
      default: Literal(Fold(c)); return;
    }
  }

  const void* pat;
  bool wide;
  findExpStructTag* nodes;
  uint32_t cap;
  bool unix;
  uint32_t esc;
  bool foldCase;
  bool asciiFold;
  std::vector<uint8_t> inside;  // per pattern byte: not a one-byte character (never folded)
  size_t len = 0;
  size_t pos = 0;
  int32_t next = 0;
  int32_t lastElem = -1;
  bool inGroup = false;
  int32_t curTag = -1;
  int32_t nextTag = 0;
  bool starWaiting = false;
  int32_t starTag = -1;
  bool starClosedGroup = false;
  bool starBeforeGroup = false;
  bool starHandledLiteral = false;
  int legacyAlt = 0;  // 0 none, 1 first alternative, 2 after its end, 3 a further one, 4 complete
  Alternation legacyAltState;
  std::vector<UnixLevel> levels;  // the Unix parentheses open, outermost first
  Alternation outerAlt;           // the last Unix alternation outside any group
  int unixAltPending = 0;
};

}  // namespace

void EvaluateExpression(const void* pattern, bool caseSensitive, bool wide, findExpStructTag* nodes,
                        uint32_t count, bool unixDialect, uint32_t escapeChar, bool asciiFoldOnly,
                        qmFileEncoding encoding) {
  if (!nodes || count == 0) return;
  const qmCodePageText* codePage = wide ? nullptr : CodePageText(encoding);
  if (!codePage) {
    Compiler(pattern, wide, nodes, count, unixDialect, escapeChar, !caseSensitive, asciiFoldOnly, encoding).Run();
    return;
  }
  // EBCDIC: the pattern as the characters its bytes are matched as, its double-byte runs unfolded.
  const char* bytes = static_cast<const char*>(pattern);
  const size_t n = std::strlen(bytes);
  std::wstring units(n, L'\0');
  for (size_t i = 0; i < n; ++i) units[i] = wchar_t(codePage->unit[static_cast<unsigned char>(bytes[i])]);
  Compiler c(units.c_str(), true, nodes, count, unixDialect, escapeChar, !caseSensitive, asciiFoldOnly, qmENCODING_NONE);
  if (const qmMBCharRule* rule = qmMBCharRule::For(encoding)) c.KeepUnfolded(rule, bytes, n);
  c.Run();
}

void EvaluateReplaceExpression(const void* replaceText, bool wide, findExpStructTag*, uint32_t,
                               replExpStructTag* records, uint32_t recordCount, bool unixDialect,
                               uint32_t escapeChar, qmFileEncoding encoding) {
  if (!records || recordCount == 0) return;
  for (uint32_t i = 0; i < recordCount; ++i) records[i] = replExpStructTag();
  const size_t len = TextLength(replaceText, wide);
  // EBCDIC: the syntax is read from the characters the bytes stand for; text stays the bytes.
  const qmCodePageText* codePage = wide ? nullptr : CodePageText(encoding);
  auto syntaxAt = [&](size_t i) { return codePage ? codePage->unit[CharAt(replaceText, false, i) & 0xFF] : CharAt(replaceText, wide, i); };
  auto control = [&](uint32_t c) -> uint32_t {
    if (!codePage) return c;
    if (c == kReLF) return codePage->lf;
    if (c == kReCR) return codePage->cr;
    return codePage->byteOf[c] >= 0 ? uint32_t(codePage->byteOf[c]) : c;
  };
  uint32_t r = 0;
  bool textOpen = false;
  auto addChar = [&](uint32_t c) {
    if (r >= recordCount) return;
    if (textOpen && records[r].length >= 29) {
      ++r;
      textOpen = false;
      if (r >= recordCount) return;
    }
    if (!textOpen) {
      records[r].type = RPL_TEXT;
      records[r].length = 0;
      textOpen = true;
    }
    records[r].text[records[r].length++] = c;
    records[r].text[records[r].length] = 0;
  };
  auto addTag = [&](uint32_t index) {
    if (textOpen) {
      ++r;
      textOpen = false;
    }
    if (r >= recordCount) return;
    records[r].type = RPL_TAG;
    records[r].tagIndex = index;
    ++r;
  };
  const uint32_t escape = unixDialect ? '\\' : escapeChar;
  for (size_t i = 0; i < len && r < recordCount; ++i) {
    const uint32_t c = CharAt(replaceText, wide, i);
    if (syntaxAt(i) != escape) {
      addChar(c);
      continue;
    }
    if (i + 1 >= len) break;
    const uint32_t e = syntaxAt(++i);
    if (e >= '1' && e <= '9') {
      addTag(e - '1');
    } else if (!unixDialect) {
      addChar(CharAt(replaceText, wide, i));
    } else {
      switch (e) {
        case 'f': addChar(control(12)); break;
        case 'n': addChar(control(kReLF)); break;
        case 'r': addChar(control(kReCR)); break;
        case 't': addChar(control(9)); break;
        case 'v': addChar(control(11)); break;
        case 'p': case 'P': addChar(control(kReCR)); addChar(control(kReLF)); break;
        default: addChar(CharAt(replaceText, wide, i));
      }
    }
  }
  // A record cut short of room keeps the list's end marker where the last record stops.
  if (r < recordCount && textOpen) ++r;
  if (r < recordCount) records[r].type = RPL_END;
}

void ResetREStruct(MATCHSTRUCT& state, findExpStructTag* nodes, uint32_t count, bool full) {
  if (count == 0) return;
  state.nodes = nodes;
  state.count = count;
  if (full && nodes) {
    for (uint32_t i = 0; i < count; ++i) {
      nodes[i].lastOffset = 0;
      nodes[i].firstOffset = -1;
    }
    state.clearPending = false;
    state.skipped = 0;
    state.progress = 0;
    state.secondProgress = 0;
  }
  if (nodes) {
    nodes[0].lastOffset = 0;
    if (count > 1) nodes[1].lastOffset = 0;
  }
  state.repeatCount = 0;
  state.inAlternation = false;
  state.secondNode = -1;
  state.repeatNode = -1;
  state.repeatTaken = 0;
}

namespace {

enum StepResult { Taken, Failed, Ended, AtAlternation };

// Records that node `n` took the character at `offset`. While alternatives are offered the
// character, the offsets overwritten are kept so that the steps of alternatives dropped when
// another completes can be taken back. `firstOffset` keeps the first character a node took in
// the attempt (-1 none), which tells the tag extent which alternatives took part.
void RecordOffset(MATCHSTRUCT& s, findExpStructTag& n, int32_t offset) {
  if (s.altDepth > 0) s.offsetUndo.push_back({&n, n.lastOffset, n.firstOffset});
  n.lastOffset = offset;
  if (n.firstOffset < 0) n.firstOffset = offset;
}

void TakeBackOffsets(MATCHSTRUCT& s, size_t from) {
  for (size_t k = s.offsetUndo.size(); k > from; --k) {
    const MATCHSTRUCT::OffsetEntry& e = s.offsetUndo[k - 1];
    e.node->lastOffset = e.lastOffset;
    e.node->firstOffset = e.firstOffset;
  }
  s.offsetUndo.resize(from);
}

// Calls `f` with the first node of each alternative of the alternation at `begin`, in order.
template <typename F>
void ForEachAlternative(const MATCHSTRUCT& s, int32_t begin, F f) {
  const int32_t count = int32_t(s.count);
  f(begin + 1);
  int32_t start = s.nodes[begin].value;
  while (start > begin && start < count) {
    f(start);
    const findExpStructTag& second = s.nodes[start - 1];  // the RE_ALT_SECOND before it
    if (second.type != RE_ALT_SECOND || second.value <= start) break;
    start = second.value;
  }
}

StepResult Step(MATCHSTRUCT& s, uint32_t ch, int32_t offset, int32_t& node, int32_t& repeats);

// Whether the node at `node` (or, for an alternation, one of its alternatives) would take `ch`;
// what the look leaves in the state is put back, the offsets excepted.
bool ProbeTakes(MATCHSTRUCT& s, uint32_t ch, int32_t offset, int32_t node, int depth = 0) {
  if (depth > 64) return false;
  const int32_t repeatNode = s.repeatNode, repeatTaken = s.repeatTaken;
  const uint32_t skipped = s.skipped;
  int32_t probe = node, repeats = 0;
  const StepResult r = Step(s, ch, offset, probe, repeats);
  bool takes = r == Taken;
  if (r == AtAlternation) {
    ForEachAlternative(s, probe, [&](int32_t start) {
      if (!takes) takes = ProbeTakes(s, ch, offset, start, depth + 1);
    });
  } else if (r == Ended && (s.nodes[probe].type == RE_ALT_FIRST_END || s.nodes[probe].type == RE_ALT_END)) {
    takes = ProbeTakes(s, ch, offset, s.nodes[probe].value, depth + 1);
  }
  s.repeatNode = repeatNode;
  s.repeatTaken = repeatTaken;
  s.skipped = skipped;
  return takes;
}

// Moves one path by one character. `node` and `repeats` are the path's position. Ended means
// the path stands on RE_END, RE_ALT_FIRST_END or RE_ALT_END without taking the character;
// AtAlternation that it stands on a RE_ALT_BEGIN, whose alternatives the caller follows.
StepResult Step(MATCHSTRUCT& s, uint32_t ch, int32_t offset, int32_t& node, int32_t& repeats) {
  findExpStructTag* nodes = s.nodes;
  const int32_t last = int32_t(s.count) - 1;
  for (int guard = 0; guard < 4 * int(s.count); ++guard) {
    if (node < 0 || node > last) return Failed;
    findExpStructTag& n = nodes[node];
    switch (n.type) {
      case RE_END:
      case RE_ALT_FIRST_END:
      case RE_ALT_END:
        return Ended;
      case RE_GROUP:
      case RE_ALT_SECOND:
        ++node;
        continue;
      case RE_ALT_BEGIN:
        return AtAlternation;
      case RE_STAR:
      case RE_PLUS: {
        const bool limited = s.limitNode == node && repeats >= s.limitRepeats;
        if (node > 0 && !limited && NodeTakes(nodes[node - 1], ch)) {
          ++repeats;
          RecordOffset(s, nodes[node - 1], offset);
          RecordOffset(s, n, offset);
          s.repeatNode = node;
          s.repeatTaken = repeats;
          return Taken;
        }
        s.repeatNode = node;
        s.repeatTaken = repeats;
        ++node;
        repeats = 0;
        continue;
      }
      case RE_UPTO: {
        const bool open = (n.repFlags & 2) != 0 || n.value == 0;
        if (!open) {
          if (ch == uint32_t(n.value)) {
            RecordOffset(s, n, offset);
            ++node;
            return Taken;
          }
          if (n.value == int32_t(kReCR) && ch == kReLF && node < last && nodes[node + 1].type == RE_EOL) {
            ++node;
            continue;
          }
          if (ch == kReCR || ch == kReLF) return Failed;
          RecordOffset(s, n, offset);
          return Taken;
        }
        // Open-ended: the shortest run after which the next node takes a character.
        if (node + 1 <= last && nodes[node + 1].type != RE_END && ProbeTakes(s, ch, offset, node + 1)) {
          ++node;
          repeats = 0;
          continue;
        }
        if (ch == kReCR || ch == kReLF) return Failed;
        RecordOffset(s, n, offset);
        ++s.skipped;
        return Taken;
      }
      default: {
        const bool starNext = node < last && nodes[node + 1].type == RE_STAR;
        const bool plusNext = node < last && nodes[node + 1].type == RE_PLUS;
        if (starNext) {
          const bool limited = s.limitNode == node + 1 && s.limitRepeats <= 0;
          if (!limited && NodeTakes(n, ch)) {
            RecordOffset(s, n, offset);
            RecordOffset(s, nodes[node + 1], offset);
            ++node;
            repeats = 1;
            s.repeatNode = node;
            s.repeatTaken = 1;
            return Taken;
          }
          node += 2;
          repeats = 0;
          continue;
        }
        if (!NodeTakes(n, ch)) return Failed;
        RecordOffset(s, n, offset);
        ++node;
        if (plusNext) {
          RecordOffset(s, nodes[node], offset);
          repeats = 1;
          s.repeatNode = node;
          s.repeatTaken = 1;
        }
        return Taken;
      }
    }
  }
  return Failed;
}

}  // namespace

namespace {

// The alternative's end node a leaf path stands on (after RE_GROUP nodes), or -1.
int32_t StandsOnAlternativeEnd(const MATCHSTRUCT& s, int32_t node) {
  while (node >= 0 && node < int32_t(s.count) && s.nodes[node].type == RE_GROUP) ++node;
  if (node < 0 || node >= int32_t(s.count)) return -1;
  const int32_t type = s.nodes[node].type;
  return type == RE_ALT_FIRST_END || type == RE_ALT_END ? node : -1;
}

// Whether an alternative of the alternation at `begin` may take `ch` as its first character:
// false only when each of them begins with a node of one character (not one a star may skip)
// that does not take it.
bool AnyAlternativeMayTake(const MATCHSTRUCT& s, int32_t begin, uint32_t ch) {
  bool may = false;
  const int32_t last = int32_t(s.count) - 1;
  ForEachAlternative(s, begin, [&](int32_t start) {
    if (may) return;
    while (start < last && s.nodes[start].type == RE_GROUP) ++start;
    const findExpStructTag& n = s.nodes[start];
    if (!IsCharacterKind(n.type) || start >= last || s.nodes[start + 1].type == RE_STAR || NodeTakes(n, ch))
      may = true;
  });
  return may;
}

void OpenAlternation(MATCHSTRUCT& s, size_t path, int32_t begin) {
  const int32_t first = int32_t(s.paths.size());
  int32_t n = 0;
  ForEachAlternative(s, begin, [&](int32_t start) {
    MATCHSTRUCT::Path branch;
    branch.node = start;
    s.paths.push_back(branch);
    ++n;
  });
  MATCHSTRUCT::Path& p = s.paths[path];
  p.node = begin;
  p.repeats = 0;
  p.alternation = begin;
  p.firstBranch = first;
  p.branches = n;
}

// Offers one character to a path: a path in an alternation offers it to each of its
// alternatives in order. As soon as one of them stands on its end, the alternation is complete
// (the first such alternative wins), the others are dropped with what they took of this
// character, and the path goes on after the alternation with the character. An alternative that
// cannot take a character drops out; when all have, the character breaks the path.
StepResult AdvancePath(MATCHSTRUCT& s, size_t path, uint32_t ch, int32_t offset) {
  for (int guard = 0; guard < 4 * int(s.count) + 4; ++guard) {
    if (s.paths[path].alternation < 0) {
      int32_t node = s.paths[path].node, repeats = s.paths[path].repeats;
      const StepResult r = Step(s, ch, offset, node, repeats);
      s.paths[path].node = node;
      s.paths[path].repeats = repeats;
      if (r != AtAlternation) return r;
      OpenAlternation(s, path, node);
      continue;
    }
    const int32_t first = s.paths[path].firstBranch, branches = s.paths[path].branches;
    int32_t end = -1;
    // An alternative standing on its end completes the alternation before this character.
    for (int32_t k = 0; k < branches && end < 0; ++k) {
      const MATCHSTRUCT::Path& b = s.paths[size_t(first + k)];
      if (!b.failed && b.alternation < 0) end = StandsOnAlternativeEnd(s, b.node);
    }
    if (end < 0) {
      const size_t undoFrom = s.offsetUndo.size();
      bool taken = false;
      ++s.altDepth;
      for (int32_t k = 0; k < branches; ++k) {
        const size_t b = size_t(first + k);
        if (s.paths[b].failed) continue;
        const StepResult r = AdvancePath(s, b, ch, offset);
        if (r == Taken) {
          taken = true;
          continue;
        }
        if (r == Ended && StandsOnAlternativeEnd(s, s.paths[b].node) >= 0) {
          end = StandsOnAlternativeEnd(s, s.paths[b].node);
          break;
        }
        s.paths[b].failed = true;
      }
      --s.altDepth;
      if (end < 0) return taken ? Taken : Failed;
      // The alternatives before the one that completed gave this character up.
      TakeBackOffsets(s, undoFrom);
    }
    MATCHSTRUCT::Path& p = s.paths[path];
    p.alternation = -1;
    p.node = s.nodes[end].value;
    p.repeats = 0;
  }
  return Failed;
}

}  // namespace

int32_t MatchExp(uint32_t ch, int32_t& nodeIndex, int32_t& position, bool& alternationDone,
                 MATCHSTRUCT& s) {
  alternationDone = false;
  if (!s.nodes || s.count == 0) {
    nodeIndex = 0;
    return 0;
  }
  if (nodeIndex == 0) {
    if (s.clearPending) {
      for (uint32_t i = 0; i < s.count; ++i) {
        s.nodes[i].lastOffset = 0;
        s.nodes[i].firstOffset = -1;
      }
      s.clearPending = false;
    }
    s.progress = s.secondProgress = 0;
    position = 0;
    s.inAlternation = false;
    s.secondNode = -1;
    s.repeatCount = 0;
    s.repeatNode = -1;
    s.repeatTaken = 0;
  }
  s.clearPending = true;
  s.rewind = false;
  s.offsetUndo.clear();
  s.altDepth = 0;
  const int32_t offset = position;
  auto fail = [&]() {
    nodeIndex = 0;
    s.inAlternation = false;
    return 0;
  };

  if (!s.inAlternation) {
    int32_t node = nodeIndex, reps = s.repeatCount;
    const StepResult r = Step(s, ch, offset, node, reps);
    if (r == Failed) return fail();
    nodeIndex = node;
    s.repeatCount = reps;
    if (r == Ended) {
      if (s.nodes[node].type != RE_END) return fail();
      return node;  // complete; this character is not part of the match
    }
    if (r == Taken) {
      ++position;
      s.progress = position;
      return nodeIndex == 0 ? 1 : nodeIndex;
    }
    // The path stands on an alternation. Most attempts end at once: none of its alternatives
    // can begin with this character.
    if (!AnyAlternativeMayTake(s, node, ch)) return fail();
    // Its alternatives are followed from this character.
    s.paths.clear();
    s.paths.emplace_back();
    OpenAlternation(s, 0, node);
    s.inAlternation = true;
    s.nodeBeforeAlternation = node - 1;
    s.secondStart = s.nodes[node].value;
    s.savedRepeatCount = s.repeatCount;
  }
  const StepResult r = AdvancePath(s, 0, ch, offset);
  const MATCHSTRUCT::Path& top = s.paths[0];
  if (r == Failed) return fail();
  if (top.alternation >= 0) {
    s.alternationNode = top.alternation;
    ++position;
    s.progress = position;
    nodeIndex = s.alternationNode + 1;  // not 0: the next character goes on with this attempt
    return nodeIndex;
  }
  // The alternation is complete.
  s.inAlternation = false;
  nodeIndex = top.node;
  s.repeatCount = top.repeats;
  if (r == Ended) {
    if (s.nodes[nodeIndex].type != RE_END) return fail();
    alternationDone = true;  // complete before this character
    return nodeIndex;
  }
  ++position;
  s.progress = position;
  return nodeIndex == 0 ? 1 : nodeIndex;
}

namespace {

// Start and end offsets (inclusive) of tagged group `tag` in the last match; false when unknown.
bool TagExtent(const findExpStructTag* nodes, uint32_t count, uint32_t tag, int32_t& start, int32_t& end) {
  bool known = false;
  start = 0;
  end = -1;
  const int32_t t = int32_t(tag);
  int depth = 0;  // alternations the node stands in
  for (uint32_t i = 0; i < count && nodes[i].type != RE_END; ++i) {
    const findExpStructTag& n = nodes[i];
    if (i == 0 && n.type == RE_BOL) continue;  // a leading line start takes no character of the match
    if (n.type == RE_ALT_BEGIN) ++depth;
    else if (n.type == RE_ALT_END && depth > 0) --depth;
    if (n.tag != t && n.tag != t + 100) continue;
    // A node of an alternative that took no character of the match has no part in it.
    if (depth > 0 && n.firstOffset < 0 && n.type != RE_STAR && n.type != RE_ALT_BEGIN) continue;
    const bool nextStarEmpty = i + 1 < count && nodes[i + 1].type == RE_STAR && nodes[i + 1].firstOffset < 0;
    if (!known) {
      if (n.type == RE_UPTO) {
        const int32_t s = n.tag == t + 100 ? n.lastOffset : n.firstOffset;
        if (s >= 0) {
          start = s;
          known = true;
        }
      } else if (n.type == RE_ALT_BEGIN || n.type == RE_GROUP || n.type == RE_ALT_FIRST_END ||
                 n.type == RE_ALT_SECOND || n.type == RE_ALT_END) {
      } else if (n.type == RE_STAR) {
        if (n.firstOffset < 0 && i > 0 && nodes[i - 1].firstOffset >= 0) {
          start = nodes[i - 1].firstOffset;
          known = true;
        }
      } else if (!nextStarEmpty) {
        int32_t s = (n.type == RE_PLUS || (i + 1 < count && (nodes[i + 1].type == RE_PLUS ||
                                                             nodes[i + 1].type == RE_STAR)))
                        ? n.firstOffset
                        : n.lastOffset;
        if (s < 0) s = n.lastOffset;
        start = s;
        known = true;
      }
    } else if ((n.type == RE_STAR || n.type == RE_PLUS) && n.firstOffset >= 0 && n.firstOffset < start) {
      start = n.firstOffset;
    }
    if (n.type == RE_ALT_BEGIN || n.type == RE_ALT_FIRST_END || n.type == RE_ALT_SECOND ||
        n.type == RE_ALT_END || n.type == RE_GROUP)
      continue;
    if (n.type == RE_STAR && n.firstOffset < 0) continue;
    if (i + 1 < count && nodes[i + 1].type == RE_STAR && nodes[i + 1].firstOffset < 0) continue;
    int32_t e = n.lastOffset;
    if (n.type == RE_UPTO && (n.repFlags & 1)) e -= 1;
    if (e > end) end = e;
  }
  return known && end >= start;
}

}  // namespace

int GenerateReplaceString(const void* source, void* out, int outBytes, bool wide, const FINDSTRUCT& request) {
  if (!out || outBytes <= 0) return 0;
  const int unit = wide ? int(sizeof(wchar_t)) : 1;
  int written = 0;
  auto put = [&](const uint32_t* chars, int n) {
    if (written + n * unit >= outBytes) return;  // a piece that does not fit is skipped
    for (int i = 0; i < n; ++i) {
      if (wide) static_cast<wchar_t*>(out)[written / unit + i] = wchar_t(chars[i]);
      else static_cast<unsigned char*>(out)[written + i] = static_cast<unsigned char>(chars[i] & 0xFF);
    }
    written += n * unit;
  };
  if (request.replExp) {
    std::vector<uint32_t> piece;
    for (uint32_t r = 0; r < request.replExpCount && request.replExp[r].type != RPL_END; ++r) {
      const replExpStructTag& rec = request.replExp[r];
      if (rec.type == RPL_TEXT) {
        put(rec.text, rec.length);
      } else if (rec.type == RPL_TAG && request.findExp && source) {
        int32_t s, e;
        if (!TagExtent(request.findExp, request.findExpCount, rec.tagIndex, s, e)) continue;
        piece.clear();
        if (e >= s) piece.reserve(size_t(e - s) + 1);  // one allocation, not one each time it grows
        for (int32_t k = s; k <= e; ++k) piece.push_back(CharAt(source, wide, size_t(k)));
        put(piece.data(), int(piece.size()));
      }
    }
  }
  if (written + unit <= outBytes) {
    if (wide) static_cast<wchar_t*>(out)[written / unit] = 0;
    else static_cast<unsigned char*>(out)[written] = 0;
  }
  return written;
}

void GenerateReplaceString(const wxString& matched, wxString& out, const FINDSTRUCT& request) {
  const std::wstring source = matched.ToStdWstring();
  const size_t bytes = std::max<size_t>((source.size() + 8) * sizeof(wchar_t), 8192);
  std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, 0);
  const int n = GenerateReplaceString(source.c_str(), buffer.data(), int(bytes), true, request);
  out = n > 0 ? wxString(buffer.data(), size_t(n) / sizeof(wchar_t)) : wxString();
}

std::u32string LiteralPrefix(const findExpStructTag* nodes, uint32_t count) {
  std::u32string prefix;
  for (uint32_t k = 0; nodes && k < count && nodes[k].type == RE_CHAR && nodes[k].tag == -1; ++k) {
    // A repetition after the character may take it none (STAR) or again (PLUS): the prefix
    // ends before it or with it. A run up to a stop character (UPTO) follows the character.
    const int32_t after = k + 1 < count ? nodes[k + 1].type : RE_END;
    if (after == RE_STAR) break;
    prefix.push_back(char32_t(nodes[k].value));
    if (after != RE_CHAR) break;
  }
  return prefix;
}

namespace {

// Whether no node of nodes[0, used) can take a line break (a leading line start takes none),
// and there are no groups, alternatives, line ends or runs up to a stop.
bool NodesStayInLine(const findExpStructTag* nodes, uint32_t used) {
  for (uint32_t k = 0; nodes && k < used; ++k) {
    const findExpStructTag& n = nodes[k];
    if (k == 0 && n.type == RE_BOL) continue;  // a leading line start takes no character
    if (n.type == RE_PLUS || n.type == RE_STAR) continue;
    // Not line starts and ends, runs up to a stop, groups or alternatives; no line break.
    if (!IsCharacterKind(n.type) || NodeTakes(n, kReCR) || NodeTakes(n, kReLF)) return false;
  }
  return true;
}

uint32_t NodesInUse(const findExpStructTag* nodes, uint32_t count) {
  uint32_t used = 0;
  while (nodes && used < count && nodes[used].type != RE_END) ++used;
  return used;
}

}  // namespace

bool MatchesStayInLine(const findExpStructTag* nodes, uint32_t count) {
  return NodesStayInLine(nodes, NodesInUse(nodes, count));
}

std::u32string RequiredRunInLine(const findExpStructTag* nodes, uint32_t count, bool* endsLine) {
  if (endsLine) *endsLine = false;
  uint32_t used = NodesInUse(nodes, count);
  // A last line end takes the CR or LF after the match without making it part of the match:
  // every match still lies in one line, ending where the line does.
  const bool lastLineEnd = used > 0 && nodes[used - 1].type == RE_EOL;
  const uint32_t before = lastLineEnd ? used - 1 : used;
  if (!NodesStayInLine(nodes, before)) return std::u32string();
  used = before;
  std::u32string best, run;
  for (uint32_t k = 0; k <= used; ++k) {
    const int32_t after = k + 1 < used ? nodes[k + 1].type : RE_END;
    if (k < used && nodes[k].type == RE_CHAR && after != RE_STAR) {
      run.push_back(char32_t(nodes[k].value));
      if (after == RE_CHAR) continue;
    }
    // A run as long as the longest that ends right before the last line end is the one kept:
    // it must end its line as well.
    if (k + 1 == used && lastLineEnd && !run.empty() && run.size() >= best.size()) {
      best = run;
      if (endsLine) *endsLine = true;
    } else if (run.size() > best.size()) {
      best = run;
    }
    run.clear();
  }
  return best;
}

namespace {

// Whether an alternative standing on `node` may end there without a further character (the
// node is a repetition, one that a star may take none of, or the alternative's end) and the
// expression ends with its alternation (and with the alternations around it).
bool AlternativeEndsTheExpression(const MATCHSTRUCT& s, int32_t node) {
  const int32_t count = int32_t(s.count);
  if (node <= 0 || node >= count) return false;
  const int32_t type = s.nodes[node].type;
  if (type == RE_PLUS || type == RE_STAR) ++node;
  else if (node + 1 < count && s.nodes[node + 1].type == RE_STAR) node += 2;
  else if (StandsOnAlternativeEnd(s, node) < 0) return false;
  bool ended = false;
  for (int guard = 0; guard < count; ++guard) {
    while (node < count && s.nodes[node].type == RE_GROUP) ++node;
    if (node >= count) return false;
    const int32_t t = s.nodes[node].type;
    if (t == RE_END) return ended;
    if (t != RE_ALT_FIRST_END && t != RE_ALT_END) return false;
    const int32_t after = s.nodes[node].value;
    if (after <= node || after >= count) return false;
    node = after;
    ended = true;
  }
  return false;
}

// Whether a path of the open alternation can end the expression at the end of the data.
bool PathEndsTheExpression(const MATCHSTRUCT& s, size_t path, int depth = 0) {
  if (path >= s.paths.size() || depth > 64) return false;
  const MATCHSTRUCT::Path& p = s.paths[path];
  if (p.failed) return false;
  if (p.alternation < 0) return AlternativeEndsTheExpression(s, p.node);
  for (int32_t k = 0; k < p.branches; ++k)
    if (PathEndsTheExpression(s, size_t(p.firstBranch + k), depth + 1)) return true;
  return false;
}

}  // namespace

template <typename CharT>
int32_t MatchAt(const CharT* text, int64_t length, int64_t start, MATCHSTRUCT& s, bool atLineStart,
                bool foldCase, bool asciiFold, bool endIsData, int32_t maxLength) {
  if (!s.nodes || start > length) return -1;
  s.failsBefore = -1;
  if (s.simple && s.simple->Nodes() == s.nodes)
    return s.simple->MatchAt(text, length, start, atLineStart, s.units, foldCase, asciiFold, endIsData, maxLength,
                             &s.failsBefore);
  s.limitNode = -1;
  s.limitRepeats = 0;
  const bool leadingBol = s.nodes[0].type == RE_BOL;
  for (int tries = 0; tries < 100000; ++tries) {
    ResetREStruct(s, s.nodes, s.count, true);
    int32_t node = 0, progress = 0;
    bool altDone = false;
    int64_t i = start;
    if (leadingBol) {
      if (!atLineStart) return -1;  // the caller offers the line feed itself when it wants to
      node = 1;
      s.clearPending = true;
    }
    int32_t result = -1;
    bool broke = false;
    for (;; ++i) {
      if (i >= length || progress >= maxLength) {
        // End of the text: a trailing PLUS completes at the end of the data.
        if (i >= length && !endIsData && progress < maxLength) return -2;
        // A trailing repetition completes at the end of the data.
        if (endIsData && i >= length && node > 0 && node + 1 < int32_t(s.count) &&
            (s.nodes[node].type == RE_PLUS || s.nodes[node].type == RE_STAR) &&
            s.nodes[node + 1].type == RE_END)
          result = progress;
        // So does an alternation whose alternative stands on its closing repetition, when the
        // expression ends with the alternation.
        else if (endIsData && i >= length && s.inAlternation && PathEndsTheExpression(s, 0))
          result = progress;
        else
          broke = true;
        break;
      }
      uint32_t ch = static_cast<uint32_t>(static_cast<typename std::make_unsigned<CharT>::type>(text[i]));
      if (sizeof(CharT) == sizeof(wchar_t)) ch = static_cast<uint32_t>(text[i]);
      else if (s.units) ch = s.units[ch & 0xFF];
      if (foldCase) ch = FoldChar(ch, asciiFold);
      const int32_t before = progress;
      const int32_t r = MatchExp(ch, node, progress, altDone, s);
      if (r == 0) {
        broke = true;
        break;
      }
      if (s.nodes[r].type == RE_END) {
        const bool taken = progress > before;
        const int32_t prev = r > 0 ? s.nodes[r - 1].type : RE_END;
        if (!taken || altDone || prev == RE_STAR || prev == RE_PLUS) result = before;
        else result = progress;
        break;
      }
    }
    if (!broke) return result;
    // Give characters back to the last repetition and try again.
    if (s.repeatNode >= 0) {
      const int32_t minimum = s.nodes[s.repeatNode].type == RE_PLUS ? 1 : 0;
      const int32_t have = s.limitNode == s.repeatNode ? std::min(s.limitRepeats, s.repeatTaken) : s.repeatTaken;
      if (have > minimum) {
        s.limitNode = s.repeatNode;
        s.limitRepeats = have - 1;
        continue;
      }
    }
    return -1;
  }
  return -1;
}

template int32_t MatchAt<char>(const char*, int64_t, int64_t, MATCHSTRUCT&, bool, bool, bool, bool, int32_t);
template int32_t MatchAt<wchar_t>(const wchar_t*, int64_t, int64_t, MATCHSTRUCT&, bool, bool, bool, bool,
                                  int32_t);

std::unique_ptr<qmSimpleExpression> qmSimpleExpression::Compile(const findExpStructTag* nodes, uint32_t count) {
  if (!nodes || count == 0) return nullptr;
  // At most this many elements: an attempt keeps where each began in arrays of this size.
  const size_t kMostElements = 64;
  std::unique_ptr<qmSimpleExpression> x(new qmSimpleExpression());
  x->nodes_ = nodes;
  uint32_t k = 0;
  if (nodes[0].type == RE_BOL) {
    x->leadingBol_ = true;
    k = 1;
  }
  for (; k < count && nodes[k].type != RE_END; ++k) {
    const findExpStructTag& n = nodes[k];
    if (n.tag != -1) return nullptr;
    // Not a repetition of nothing, a group, an alternative or a run up to a stop character;
    // a line start or end further in takes the line break.
    if (!IsCharacterKind(n.type) && n.type != RE_BOL && n.type != RE_EOL) return nullptr;
    if (x->elems_.size() >= kMostElements) return nullptr;
    Element e;
    e.node = &n;
    if (n.type == RE_CLASS && n.byteSetReady) {
      std::copy(std::begin(n.byteSet), std::end(n.byteSet), e.bits);
    } else if (n.type == RE_CHAR) {
      if (uint32_t(n.value) < 256) e.bits[uint32_t(n.value) >> 6] |= uint64_t(1) << (n.value & 63);
    } else {
      for (uint32_t c = 0; c < 256; ++c)
        if (NodeTakes(n, c)) e.bits[c >> 6] |= uint64_t(1) << (c & 63);
    }
    if (k + 1 < count && (nodes[k + 1].type == RE_STAR || nodes[k + 1].type == RE_PLUS)) {
      e.rep = nodes[k + 1].type == RE_STAR ? kStar : kPlus;
      e.repNode = int32_t(k + 1);
      ++k;
      if (nodes[k].tag != -1) return nullptr;
    }
    x->elems_.push_back(e);
  }
  if (k >= count || x->elems_.empty()) return nullptr;  // no end node within the nodes given
  for (size_t e = 0; e < x->elems_.size() && x->firstRepeat_ < 0; ++e)
    if (x->elems_[e].rep != kOnce) x->firstRepeat_ = int32_t(e);
  // A repetition followed by an element that must take a character none of its own: giving
  // one back puts a character there that the next element cannot take.
  x->oneWay_ = true;
  for (size_t e = 0; e + 1 < x->elems_.size() && x->oneWay_; ++e) {
    const Element& el = x->elems_[e];
    const Element& next = x->elems_[e + 1];
    if (el.rep == kOnce) continue;
    if (next.rep == kStar) x->oneWay_ = false;
    for (int w = 0; w < 4; ++w)
      if (el.bits[w] & next.bits[w]) x->oneWay_ = false;
  }
  return x;
}

bool qmSimpleExpression::TakesWide(const Element& e, uint32_t ch) { return NodeTakes(*e.node, ch); }

// How one attempt ended: a match of `length` characters (kMatch), the end of a text that does
// not end the data (kMore), or a character the expression cannot take (kBroke), with the last
// repetition that took a character and how many it took.
struct qmSimpleExpression::Outcome {
  enum Kind { kMatch, kMore, kBroke } kind = kBroke;
  int32_t length = 0;
  int32_t regNode = -1;
  int32_t regTaken = 0;
  int64_t farthest = 0;  // the farthest position the attempt looked at (or found it had no character)
};

// Where each element began in the attempt without a limit, what it took, and the last
// repetition that had taken a character before it.
struct qmSimpleExpression::Memo {
  size_t reached = 0;  // elements entered
  int64_t entry[64];
  int32_t count[64];
  int32_t regNode[64];
  int32_t regTaken[64];
};

template <typename CharT>
uint32_t qmSimpleExpression::MappedChar(const CharT* text, int64_t i, const uint32_t* units, bool foldCase,
                                        bool asciiFold) {
  uint32_t ch;
  if (sizeof(CharT) == sizeof(wchar_t)) ch = static_cast<uint32_t>(text[i]);
  else ch = static_cast<unsigned char>(text[i]);
  if (sizeof(CharT) != sizeof(wchar_t) && units) ch = units[ch & 0xFF];
  return foldCase ? FoldChar(ch, asciiFold) : ch;
}

template <typename CharT>
qmSimpleExpression::Outcome qmSimpleExpression::Run(const CharT* text, int64_t length, int64_t start, size_t from,
                                                    int64_t pos, int32_t regNode, int32_t regTaken,
                                                    size_t limitElem, int32_t limitK, const uint32_t* units,
                                                    bool foldCase, bool asciiFold, bool endIsData,
                                                    int32_t maxLength, Memo* memo) const {
  Outcome out;
  const size_t n = elems_.size();
  auto charAt = [&](int64_t i) { return MappedChar(text, i, units, foldCase, asciiFold); };
  // The attempt needs the character at `pos`: false (with `out` set) when there is none.
  auto need = [&](bool lastRepeating) {
    if (pos > out.farthest) out.farthest = pos;
    const int64_t progress = pos - start;
    if (pos < length && progress < maxLength) return true;
    if (pos >= length && !endIsData && progress < maxLength) {
      out.kind = Outcome::kMore;
    } else if (endIsData && pos >= length && lastRepeating) {
      out.kind = Outcome::kMatch;  // a trailing repetition completes at the end of the data
      out.length = int32_t(progress);
    } else {
      out.kind = Outcome::kBroke;
      out.regNode = regNode;
      out.regTaken = regTaken;
    }
    return false;
  };
  auto broke = [&]() {
    out.kind = Outcome::kBroke;
    out.regNode = regNode;
    out.regTaken = regTaken;
    return out;
  };
  for (size_t e = from; e < n; ++e) {
    const Element& el = elems_[e];
    if (memo) {
      memo->entry[e] = pos;
      memo->regNode[e] = regNode;
      memo->regTaken[e] = regTaken;
      memo->count[e] = 0;
      memo->reached = e + 1;
    }
    if (!need(false)) return out;
    const bool takes = Takes(el, charAt(pos));
    if (el.rep == kOnce) {
      if (!takes) return broke();
      ++pos;
      continue;
    }
    const int32_t cap = e == limitElem ? limitK : INT32_MAX;
    if (el.rep == kStar && (cap <= 0 || !takes)) continue;  // none taken: the next element takes this character
    if (!takes) return broke();                             // PLUS takes at least one
    ++pos;
    int32_t taken = 1;
    regNode = el.repNode;
    regTaken = 1;
    // Up to the end of the text, the length limit or the repetition's limit, whichever is first.
    const int64_t bound = std::min<int64_t>(length, start + int64_t(maxLength));
    const int64_t stop = cap == INT32_MAX ? bound : std::min<int64_t>(bound, pos + (cap - taken));
    const int64_t from = pos;
    while (pos < stop && Takes(el, charAt(pos))) ++pos;
    taken += int32_t(pos - from);
    regTaken = taken;
    if (memo) memo->count[e] = taken;
    if (!need(e + 1 == n)) return out;  // otherwise the repetition ends before the character at pos
  }
  out.kind = Outcome::kMatch;
  out.length = int32_t(pos - start);
  return out;
}

template <bool kFold>
int32_t qmSimpleExpression::WalkOneWay(const unsigned char* text, int64_t start, int64_t bound, bool asciiFold,
                                       int64_t* failsBefore, int32_t known) const {
  const Element* const elems = elems_.data();
  const size_t n = elems_.size();
  // Known elements each take one byte and repeat none: the walk would find what the caller
  // found, unless one of them stands at the bound, which leaves the attempt undecided.
  if (known < 0 || start + known > bound) known = 0;
  // Where the element after the first repetition began: the end of the run that repetition took.
  const size_t afterRepeat = firstRepeat_ >= 0 ? size_t(firstRepeat_) + 1 : SIZE_MAX;
  int64_t pos = start + known, runEnd = -1;
  auto takes = [&](const Element& el, int64_t i) {
    const uint32_t ch = kFold ? FoldChar(text[i], asciiFold) : text[i];
    return (el.bits[ch >> 6] >> (ch & 63)) & 1;
  };
  for (size_t e = size_t(known); e < n; ++e) {
    const Element& el = elems[e];
    if (e == afterRepeat) runEnd = pos;
    if (pos >= bound) return kUndecided;
    if (!takes(el, pos)) {
      if (el.rep == kStar) continue;  // none taken: the next element takes this character
      // As the general attempt ends after its give-backs all break: a start whose first
      // repetition would begin inside the run it took here fails too.
      if (failsBefore && e >= afterRepeat) *failsBefore = runEnd - firstRepeat_;
      return -1;
    }
    ++pos;
    if (el.rep == kOnce) continue;
    while (pos < bound && takes(el, pos)) ++pos;
    if (pos >= bound) return kUndecided;
  }
  return int32_t(pos - start);
}

int32_t qmSimpleExpression::MatchOneWay(const unsigned char* text, int64_t length, int64_t start, bool atLineStart,
                                        bool foldCase, bool asciiFold, int32_t maxLength,
                                        int64_t* failsBefore, int32_t known) const {
  if (failsBefore) *failsBefore = -1;
  if (start > length) return -1;
  if (leadingBol_ && !atLineStart) return -1;
  // Give-backs are counted up to MatchAt's attempt limit; within it the walk answers alike.
  if (!oneWay_ || maxLength >= 100000) return kUndecided;
  const int64_t bound = std::min<int64_t>(length, start + int64_t(maxLength));
  return foldCase ? WalkOneWay<true>(text, start, bound, asciiFold, failsBefore, 0)
                  : WalkOneWay<false>(text, start, bound, asciiFold, failsBefore, known);
}

int32_t qmSimpleExpression::LeadingBytesOf(std::u32string_view run, size_t from) const {
  int32_t k = 0;
  while (size_t(k) < run.size() && from + size_t(k) < elems_.size() && run[size_t(k)] < 256) {
    const Element& el = elems_[from + size_t(k)];
    const uint32_t b = uint32_t(run[size_t(k)]);
    if (el.rep != kOnce) break;
    bool only = true;  // the element takes b and no other byte
    for (int w = 0; w < 4; ++w)
      if (el.bits[w] != (w == int(b >> 6) ? uint64_t(1) << (b & 63) : 0)) only = false;
    if (!only) break;
    ++k;
  }
  return k;
}

template <typename CharT>
int32_t qmSimpleExpression::MatchAt(const CharT* text, int64_t length, int64_t start, bool atLineStart,
                                    const uint32_t* units, bool foldCase, bool asciiFold, bool endIsData,
                                    int32_t maxLength, int64_t* failsBefore) const {
  if (failsBefore) *failsBefore = -1;
  if (start > length) return -1;
  if (leadingBol_ && !atLineStart) return -1;
  if constexpr (sizeof(CharT) == 1) {
    if (!units) {
      const int32_t r = MatchOneWay(reinterpret_cast<const unsigned char*>(text), length, start, atLineStart,
                                    foldCase, asciiFold, maxLength, failsBefore);
      if (r != kUndecided) return r;
    }
  }
  const size_t none = SIZE_MAX;
  Memo memo;
  Outcome first;
  int64_t farthest = start;
  // No match: a start whose elements before the first repetition take their characters, and
  // from which that repetition begins inside the run it took here, walks the same positions
  // after that run (the matcher gives characters back by position), fewer of them, unless the
  // length limit, which moves with the start, decided an attempt. The elements before it take
  // one character each, so the repetition of a start `d` later begins `d` later.
  auto noMatch = [&]() {
    if (failsBefore && firstRepeat_ >= 0 && memo.reached >= size_t(firstRepeat_) + 2 &&
        farthest - start < int64_t(maxLength))
      *failsBefore = memo.entry[firstRepeat_ + 1] - firstRepeat_;
    return -1;
  };
  int32_t limitNode = -1, limitK = 0;
  // A limit that comes round again repeats the same attempts without end: no match. Found by
  // comparing with a saved limit that moves on at powers of two.
  int32_t savedNode = -1, savedK = 0;
  int power = 1, steps = 0;
  for (int tries = 0; tries < 100000; ++tries) {
    Outcome o;
    if (limitNode < 0) {
      o = Run(text, length, start, 0, start, -1, 0, none, 0, units, foldCase, asciiFold, endIsData, maxLength, &memo);
      first = o;
    } else {
      size_t e = 0;
      while (elems_[e].repNode != limitNode) ++e;
      // Everything before the limited repetition is taken as without a limit; a limit it
      // never reaches, or that it reaches without it binding, changes nothing.
      if (e >= memo.reached || limitK >= memo.count[e]) {
        o = first;
      } else {
        const int64_t pos = memo.entry[e] + limitK;
        const bool registers = limitK >= 1;
        const int32_t regNode = registers ? limitNode : memo.regNode[e];
        const int32_t regTaken = registers ? limitK : memo.regTaken[e];
        // The element after the repetition must take the character given back, or the
        // attempt breaks there at once, as the resumed run would find: a run of characters
        // given back one by one costs a table look-up each.
        const Element* after = e + 1 < elems_.size() ? &elems_[e + 1] : nullptr;
        if (after && after->rep != kStar && pos < length && pos - start < int64_t(maxLength) &&
            !Takes(*after, MappedChar(text, pos, units, foldCase, asciiFold))) {
          o = Outcome();
          o.kind = Outcome::kBroke;
          o.regNode = regNode;
          o.regTaken = regTaken;
          o.farthest = pos;
        } else {
          o = Run(text, length, start, e + 1, pos, regNode, regTaken, none, 0, units, foldCase, asciiFold,
                  endIsData, maxLength, nullptr);
        }
      }
    }
    if (o.kind == Outcome::kMatch) return o.length;
    if (o.kind == Outcome::kMore) return -2;
    farthest = std::max(farthest, o.farthest);
    // Give characters back to the last repetition and try again.
    if (o.regNode < 0) return noMatch();
    const int32_t minimum = nodes_[o.regNode].type == RE_PLUS ? 1 : 0;
    const int32_t have = limitNode == o.regNode ? std::min(limitK, o.regTaken) : o.regTaken;
    if (have <= minimum) return noMatch();
    limitNode = o.regNode;
    limitK = have - 1;
    if (limitNode == savedNode && limitK == savedK) return noMatch();
    if (++steps == power) {
      savedNode = limitNode;
      savedK = limitK;
      power *= 2;
      steps = 0;
    }
  }
  return -1;
}

template int32_t qmSimpleExpression::MatchAt<char>(const char*, int64_t, int64_t, bool, const uint32_t*, bool, bool,
                                                   bool, int32_t, int64_t*) const;
template int32_t qmSimpleExpression::MatchAt<wchar_t>(const wchar_t*, int64_t, int64_t, bool, const uint32_t*, bool,
                                                      bool, bool, int32_t, int64_t*) const;
