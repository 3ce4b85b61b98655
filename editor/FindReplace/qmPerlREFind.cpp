// The Perl finder: construction and options, the pattern, the window loop, line pieces with
// partial and provisional matches, anchors at window edges, and the recorded matches.
#include "qmPerlREFind.h"
#include "CharBoundaries.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <unicode/uchar.h>
#include <wx/intl.h>

#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmFindView.h"
#include "qmPerlReplace.h"
#include "UnicodeConverter.h"

using namespace qmFindBit;

// ---- recorded matches ----

int qmFindPositions::Take(size_t index, int64_t& start, int64_t& end) {
  start = list[index].start;
  end = list[index].end;
  return 0;
}

int qmFindPositions::GetFirstPosition(int64_t& start, int64_t& end) {
  forward = 0;
  forwardStarted = true;
  if (list.empty()) {
    start = end = -1;
    return -1;
  }
  return Take(0, start, end);
}

int qmFindPositions::GetNextPosition(int64_t& start, int64_t& end) {
  const size_t next = forwardStarted ? forward + 1 : 0;
  if (next >= list.size()) {
    start = end = -1;
    return -1;
  }
  forward = next;
  forwardStarted = true;
  return Take(next, start, end);
}

int qmFindPositions::GetRFirstPosition(int64_t& start, int64_t& end) {
  if (list.empty()) {
    start = end = -1;
    return -1;
  }
  backward = list.size() - 1;
  backwardStarted = true;
  return Take(backward, start, end);
}

int qmFindPositions::GetRNextPosition(int64_t& start, int64_t& end) {
  if (list.empty() || (backwardStarted && backward == 0)) {
    start = end = -1;
    return -1;
  }
  backward = backwardStarted ? backward - 1 : list.size() - 1;
  backwardStarted = true;
  return Take(backward, start, end);
}

int qmFindPositions::Insert(int64_t start, int64_t end) {
  list.emplace_back(start, end);
  return 0;
}

int qmFindPositions::Insert(const Selection& s) { return Insert(s.start, s.end); }

void qmFindPositions::clear() {
  list.clear();
  forward = backward = 0;
  forwardStarted = backwardStarted = false;
}

// ---- construction ----

qmFind::qmFind() { InitOptions(); }

qmFind::qmFind(qmFindView* v) : view(v) { InitOptions(); }

qmFind::qmFind(const wxString& path, qmFile* f) : file(f), filePath(path) { InitOptions(); }

qmFind::~qmFind() {
  lookAhead.reset();  // its workers read the file, which may close below
  if (undoGroupOpen && useUndoGroup && view) view->StartOrStopMultiUndo(false);
  if (ownsFile) delete file;
}

void qmFind::InitOptions() {
  encoding = GetSystemEncoding();
  driver = nullptr;
  options = qmFindFlag(PollAbort);
  stateBits = 0;
  matchCount = 0;
  listedLine = 1;
  error = 0;
  startPosition = endPosition = -1;
  columnIndex = -1;
  startColumn = 0;
  endColumn = -1;
  useUndoGroup = outputLines = true;
  lineTerminator = qmFileEOL(4);
  findAll = false;
  if (view && !file) {
    filePath = view->WorkingFilePath();
    groupRecordPath = qmSharedText();
    file = new qmFile();
    ownsFile = true;
    file->Open(filePath.wc_str(), wxFile::read_write, 0666);
  }
}

void qmFind::AddRemoveFindFlag(int bit, bool add) {
  static const int allowed[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 29, 31, 32, 33, 35, 37, 39, 41};
  if (std::find(std::begin(allowed), std::end(allowed), bit) == std::end(allowed)) return;
  if (add) options |= qmFindFlag(bit);
  else options &= ~qmFindFlag(bit);
}

void qmFind::Reset() {
  EndLookAhead();
  stateBits = 0;
  matchCount = 0;
  error = 0;
  pendingReplace = false;
  positions.clear();
  storedMatches.clear();
  listedLines = 0;
  listedIndex = 0;
  searchingOn = false;
  // The next pass rewrites the file as it is now, from its own start: the last pass's write
  // position, sizes and its finished state no longer hold. An open undo group stays open, to
  // close with the finder.
  writePosition = 0;
  outputReady = false;
  totalDelta = 0;
  deltaBeforeSelection = 0;
  deltaInSelection = 0;
  growthFactor = 0;
  roomMade = 0;
  replacedDelta = 0;
  readPoint = 0;
  rewriteFailed = false;
  rewriteDone = false;
  outputCapacity = 0;
  lastReplacedStart = lastReplacedEnd = -1;
}

// ---- the pattern ----

namespace {
// Whether the pattern refers to its groups: a back reference (\1, \g, \k), a call of a group
// ((?1), (?R), (?&name), (?P>name)) or a condition on one ((?(...)). Without groups of their own
// the expression library refuses the first two and reads the third as always false.
bool HasBackReference(const std::string& p) {
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == '(' && p[i + 1] == '?' && i + 2 < p.size()) {
      const char c = p[i + 2];
      const bool relative = (c == '+' || c == '-') && i + 3 < p.size() && p[i + 3] >= '0' && p[i + 3] <= '9';
      if ((c >= '0' && c <= '9') || relative || c == 'R' || c == '&' || c == '(' ||
          (c == 'P' && i + 3 < p.size() && (p[i + 3] == '>' || p[i + 3] == '=')))
        return true;
      continue;
    }
    if (p[i] != '\\') continue;
    if ((p[i + 1] >= '1' && p[i + 1] <= '9') || p[i + 1] == 'g' || p[i + 1] == 'k') return true;
    ++i;  // the escaped character
  }
  return false;
}

// True when no match of the compiled pattern can take a CR or LF or depend on where the searched
// text begins or ends, so that a search over many lines finds the first line that matches. Any
// escape or construct that could is refused, some of them needlessly.
bool StaysInOneLine(const std::string& p) {
  if (p.find_first_of("\r\n") != std::string::npos) return false;
  for (const char* risky : {"[^", "[[:space:]]", "[[:cntrl:]]", "[[:^"})
    if (p.find(risky) != std::string::npos) return false;
  // Option groups that let '.' take line ends or change what the anchors mean.
  for (size_t at = p.find("(?"); at != std::string::npos; at = p.find("(?", at + 2)) {
    for (size_t k = at + 2; k < p.size() && (std::isalpha(static_cast<unsigned char>(p[k])) || p[k] == '-'); ++k)
      if (p[k] == 's' || p[k] == 'm') return false;
  }
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] != '\\') continue;
    const char e = p[++i];
    if (std::string("sWDnrxcvVhHRNpPXCAzZG`'Kou0eQ").find(e) != std::string::npos) return false;
    if (e >= '1' && e <= '9' && i + 1 < p.size() && p[i + 1] >= '0' && p[i + 1] <= '9') return false;
  }
  // Classes that may take a line end: a range from a control character or from an escaped
  // letter (\t, \a), a named class other than those of letters, digits, punctuation and blanks, a
  // collating element.
  static const char* const kSafeNames[] = {"alpha", "alnum", "digit", "lower", "upper", "punct", "graph", "print",
                                           "xdigit", "word", "blank", "w", "d", "l", "u"};
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
      continue;
    }
    if (p[i] != '[') continue;
    size_t k = i + 1;
    for (bool first = true; k < p.size() && (first || p[k] != ']'); first = false) {
      if (p[k] == '[' && k + 1 < p.size() && std::strchr(":.=", p[k + 1])) {
        const size_t close = p.find(std::string(1, p[k + 1]) + "]", k + 2);
        if (close == std::string::npos || p[k + 1] != ':') return false;
        const std::string name = p.substr(k + 2, close - k - 2);
        if (std::none_of(std::begin(kSafeNames), std::end(kSafeNames), [&](const char* n) { return name == n; }))
          return false;
        k = close + 2;
        continue;
      }
      const size_t member = k;
      k += p[k] == '\\' && k + 1 < p.size() ? 2 : 1;
      if (k + 1 < p.size() && p[k] == '-' && p[k + 1] != ']') {
        const unsigned char from = static_cast<unsigned char>(p[member]);
        if (from == '\\' ? std::isalnum(static_cast<unsigned char>(p[member + 1])) != 0 : from <= '\r') return false;
        ++k;  // the upper end is read as the next member
      }
    }
    i = k;
  }
  return true;
}

const char kRegexSpecials[] = "\\.[{}()*+?|^$";

// A double-byte pattern: each character of more than one byte outside a class becomes a group of
// its bytes in hex, matched with case when `exactCase`, so that its trail bytes neither fold nor
// act as syntax (a trail byte 5C would escape the next character). With `plain` the text is no
// expression: its one-byte specials are escaped.
std::string GuardMultiByteCharacters(const std::string& p, const qmMBCharRule& rule, bool exactCase, bool plain) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  bool inClass = false, escaped = false;
  for (size_t i = 0; i < p.size();) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const int len = std::max(1, rule.CharLength(reinterpret_cast<const unsigned char*>(p.data()) + i, p.size() - i));
    if (len > 1 && !inClass && !escaped) {
      out += exactCase ? "(?-i:" : "(?:";
      for (int k = 0; k < len; ++k) {
        const unsigned char c = static_cast<unsigned char>(p[i + size_t(k)]);
        out += "\\x";
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
      }
      out += ')';
    } else if (plain) {
      if (std::strchr(kRegexSpecials, char(b)) && b != 0) out += '\\';
      out += char(b);
    } else {
      out.append(p, i, size_t(len));
      if (!escaped && b == '[' && !inClass) inClass = true;
      else if (!escaped && b == ']' && inClass) inClass = false;
    }
    escaped = !plain && !escaped && len == 1 && b == '\\';
    i += size_t(len);
  }
  return out;
}

// A plain text in a code page whose letters are not the ASCII bytes (EBCDIC): every byte in hex,
// so that none acts as syntax; with `fold` each one-byte letter (of the initial state, where
// `rule` has states) as the class of its cases by the code page's own maps.
std::string OwnCaseLiteral(const std::string& p, const qmMBCharRule* rule, const qmByteCaseMaps& maps, bool fold) {
  static const char kDigits[] = "0123456789ABCDEF";
  qmCharStarts starts;
  if (rule) {
    starts.Reset(rule, 0);
    starts.Extend(p.data(), p.size(), true);
  }
  auto hex = [&](std::string& out, unsigned char c) {
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    const bool single = !rule || starts.Kind(i) == qmCharStarts::kSingle;
    const unsigned char lower = maps.lower[b], upper = maps.upper[b];
    if (fold && single && (lower != b || upper != b)) {
      out += '[';
      hex(out, b);
      if (lower != b) hex(out, lower);
      if (upper != b) hex(out, upper);
      out += ']';
    } else {
      hex(out, b);
    }
  }
  return out;
}

// A Perl expression typed in a code page whose characters are not the ASCII bytes (EBCDIC),
// rewritten over the file's bytes so that it means what it means in UTF-8: its syntax is read
// from the characters the bytes stand for, literals become their bytes (with `fold`, each letter
// the class of its cases by the code page's maps), classes, '.', \d, \w, \s and \b become the
// sets of bytes whose characters they take, and ^, $ and \n follow the code page's line ends.
// Characters of more than a byte (SO/SI runs) are matched as their bytes. Its view is the
// expression as the ASCII characters it stands for ('\x01' for any other), for the facts the
// finder works out from the syntax.
class CodePageExpression {
 public:
  CodePageExpression(const qmCodePageText& t, const qmByteCaseMaps& m) : text(t), maps(m) {}

  // Reads the expression's characters; returns the view.
  std::string Read(const std::string& p, const qmMBCharRule* rule) {
    std::string view;
    qmCharStarts starts;
    if (rule) {
      starts.Reset(rule, 0);
      starts.Extend(p.data(), p.size(), true);
    }
    chars.clear();
    view.clear();
    for (size_t i = 0; i < p.size();) {
      const unsigned char b = static_cast<unsigned char>(p[i]);
      if (rule && starts.Kind(i) != qmCharStarts::kSingle) {
        // A run of shifted bytes is one literal.
        Char c{0, std::string()};
        while (i < p.size() && starts.Kind(i) != qmCharStarts::kSingle) c.bytes += p[i++];
        chars.push_back(c);
        view += '\x01';
        continue;
      }
      const uint32_t m = text.meaning[b];
      chars.push_back(Char{m, std::string(1, char(b))});
      view += m < 128 && m != 0 ? char(m) : '\x01';
      ++i;
    }
    return view;
  }

  std::string Rewrite(bool foldCase) {
    fold = foldCase;
    out.clear();
    for (k = 0; k < chars.size();) Element();
    return out;
  }

 private:
  struct Char {
    uint32_t m;         // the character; 0 for a run of shifted bytes
    std::string bytes;  // its bytes in the file
  };
  typedef std::bitset<256> Set;

  uint32_t At(size_t i) const { return i < chars.size() ? chars[i].m : 0; }
  void Hex(unsigned char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  void EmitSet(const Set& s, bool negate) {
    if (s.none()) {
      out += negate ? "[\\x00-\\xFF]" : "(?!)";
      return;
    }
    out += negate ? "[^" : "[";
    for (int b = 0; b < 256; ++b)
      if (s[size_t(b)]) Hex(static_cast<unsigned char>(b));
    out += ']';
  }
  template <typename Pred>
  Set Bytes(Pred take) const {
    Set s;
    for (int b = 0; b < 256; ++b)
      if (text.meaning[b] != qmCodePageText::kNone && take(text.meaning[b])) s.set(size_t(b));
    return s;
  }
  Set LineEnds() const {
    Set s;
    s.set(text.cr);
    s.set(text.lf);
    s.set(text.nl);
    return s;
  }
  Set Folded(Set s) const {
    if (!fold) return s;
    Set all = s;
    for (int b = 0; b < 256; ++b)
      if (s[size_t(b)]) {
        all.set(maps.lower[b]);
        all.set(maps.upper[b]);
      }
    return all;
  }
  void Literal(const Char& c) {
    if (c.m == 0 || c.bytes.size() > 1) {
      out += "(?:";
      for (char b : c.bytes) Hex(static_cast<unsigned char>(b));
      out += ')';
      return;
    }
    const Set one = Set().set(static_cast<unsigned char>(c.bytes[0]));
    if (Folded(one).count() > 1) EmitSet(Folded(one), false);
    else Hex(static_cast<unsigned char>(c.bytes[0]));
  }
  // The byte of character `u`, or none.
  bool ByteOf(uint32_t u, unsigned char& b) const {
    for (int i = 0; i < 256; ++i)
      if (text.meaning[i] == u) {
        b = static_cast<unsigned char>(i);
        return true;
      }
    return false;
  }
  static bool Word(uint32_t u) { return u == '_' || u_isalnum(UChar32(u)); }
  static int HexValue(uint32_t u) {
    if (u >= '0' && u <= '9') return int(u - '0');
    if (u >= 'a' && u <= 'f') return int(u - 'a' + 10);
    if (u >= 'A' && u <= 'F') return int(u - 'A' + 10);
    return -1;
  }
  // The set an escape letter stands for (d, w, s, n and their negations); false for others.
  bool EscapeSet(uint32_t e, Set& s, bool& negate) const {
    negate = e == 'D' || e == 'W' || e == 'S' || e == 'N';
    switch (e) {
      case 'd': case 'D': s = Bytes([](uint32_t u) { return u >= '0' && u <= '9'; }); return true;
      case 'w': case 'W': s = Bytes(Word); return true;
      case 's': case 'S': s = Bytes([](uint32_t u) { return u_isUWhiteSpace(UChar32(u)) != 0; }); return true;
      case 'n': s = Set().set(text.lf).set(text.nl); return true;
      case 'N': s = LineEnds(); return true;
      default: return false;
    }
  }
  // The character of a one-character escape (\t, \r, \xHH, \x{H...}, \e, \a, \f, \v), reading
  // on from k; false for other escapes.
  bool EscapeChar(uint32_t e, size_t& at, uint32_t& u) const {
    switch (e) {
      case 't': u = 9; return true;
      case 'r': u = 13; return true;
      case 'f': u = 12; return true;
      case 'v': u = 11; return true;
      case 'a': u = 7; return true;
      case 'e': u = 27; return true;
      case 'x': {
        u = 0;
        if (At(at) == '{') {
          size_t j = at + 1;
          for (; j < chars.size() && HexValue(At(j)) >= 0; ++j) u = u * 16 + uint32_t(HexValue(At(j)));
          if (At(j) == '}') at = j + 1;
          return true;
        }
        for (int n = 0; n < 2 && HexValue(At(at)) >= 0; ++n, ++at) u = u * 16 + uint32_t(HexValue(At(at)));
        return true;
      }
      default: return false;
    }
  }

  void Element() {
    const Char& c = chars[k];
    const uint32_t m = c.m;
    ++k;
    if (m == 0 || c.bytes.size() > 1) return Literal(c);
    switch (m) {
      case '\\': return Escape();
      case '.': return EmitSet(LineEnds(), true);
      case '^': out += "(?<!"; EmitSet(LineEnds(), true); out += ')'; return;
      case '$': out += "(?="; EmitSet(LineEnds(), false); out += "|\\z)"; return;
      case '|': case ')': case '*': case '+': case '?': out += char(m); return;
      case '(':
        out += '(';
        if (At(k) == '?') {
          // The group's syntax up to its first character of text.
          while (k < chars.size() && At(k) < 128 && At(k) != 0) {
            const char s = char(At(k++));
            out += s;
            if (std::strchr(":)=!>", s)) break;
          }
        }
        return;
      case '{': {
        size_t j = k;
        std::string q = "{";
        while (j < chars.size() && ((At(j) >= '0' && At(j) <= '9') || At(j) == ',')) q += char(At(j++));
        if (At(j) == '}' && q.size() > 1) {
          out += q + "}";
          k = j + 1;
          return;
        }
        return Literal(c);
      }
      case '[': return Class();
      default: return Literal(c);
    }
  }

  void Escape() {
    if (k >= chars.size()) return;
    const Char& c = chars[k++];
    const uint32_t e = c.m;
    Set s;
    bool negate = false;
    uint32_t u = 0;
    if (EscapeSet(e, s, negate)) return EmitSet(s, negate);
    if (EscapeChar(e, k, u)) {
      unsigned char b;
      if (ByteOf(u, b)) return Literal(Char{u, std::string(1, char(b))});
      out += "(?!)";  // a character the code page does not have
      return;
    }
    if (e == 'b' || e == 'B') {
      std::string word;
      std::swap(out, word);
      EmitSet(Bytes(Word), false);
      std::swap(out, word);
      if (e == 'b') out += "(?:(?<=" + word + ")(?!" + word + ")|(?<!" + word + ")(?=" + word + "))";
      else out += "(?:(?<=" + word + ")(?=" + word + ")|(?<!" + word + ")(?!" + word + "))";
      return;
    }
    if (e >= '1' && e <= '9') {
      out += '\\';
      out += char(e);
      return;
    }
    if (e == 'A' || e == 'z' || e == 'G') {
      out += '\\';
      out += char(e);
      return;
    }
    if (e == 'Z') {
      out += "(?=";
      EmitSet(LineEnds(), false);
      out += "?\\z)";
      return;
    }
    if (e == 'Q') {  // literal up to \E
      while (k < chars.size() && !(At(k) == '\\' && At(k + 1) == 'E')) Literal(chars[k++]);
      if (k < chars.size()) k += 2;
      return;
    }
    if (e == 'E') return;
    Literal(c);  // an escaped character stands for itself
  }

  void Class() {
    Set s;
    bool negate = false;
    if (At(k) == '^') {
      negate = true;
      ++k;
    }
    bool first = true;
    while (k < chars.size()) {
      const Char& c = chars[k];
      if (c.m == ']' && !first) {
        ++k;
        break;
      }
      first = false;
      ++k;
      if (c.m == 0 || c.bytes.size() > 1) {
        for (char b : c.bytes) s.set(static_cast<unsigned char>(b));
        continue;
      }
      uint32_t lo = c.m;
      if (c.m == '[' && At(k) == ':') {
        size_t j = k + 1;
        std::string name;
        while (j < chars.size() && At(j) >= 'a' && At(j) <= 'z') name += char(At(j++));
        if (At(j) == ':' && At(j + 1) == ']') {
          k = j + 2;
          s |= Posix(name);
          continue;
        }
      }
      if (c.m == '\\' && k < chars.size()) {
        const uint32_t e = At(k++);
        Set es;
        bool en = false;
        if (EscapeSet(e, es, en)) {
          s |= en ? ~es : es;
          continue;
        }
        if (!EscapeChar(e, k, lo)) lo = e;
      }
      uint32_t hi = lo;
      if (At(k) == '-' && k + 1 < chars.size() && At(k + 1) != ']') {
        hi = At(k + 1);
        k += 2;
        if (hi == '\\' && k < chars.size()) {
          const uint32_t e = At(k++);
          if (!EscapeChar(e, k, hi)) hi = e;
        }
      }
      s |= Bytes([lo, hi](uint32_t u) { return u >= lo && u <= hi; });
    }
    EmitSet(Folded(s), negate);
  }

  Set Posix(const std::string& name) const {
    if (name == "alpha") return Bytes([](uint32_t u) { return u_isalpha(UChar32(u)) != 0; });
    if (name == "digit") return Bytes([](uint32_t u) { return u >= '0' && u <= '9'; });
    if (name == "alnum") return Bytes([](uint32_t u) { return u_isalnum(UChar32(u)) != 0; });
    if (name == "upper") return Bytes([](uint32_t u) { return u_isupper(UChar32(u)) != 0; });
    if (name == "lower") return Bytes([](uint32_t u) { return u_islower(UChar32(u)) != 0; });
    if (name == "space") return Bytes([](uint32_t u) { return u_isUWhiteSpace(UChar32(u)) != 0; });
    if (name == "blank") return Bytes([](uint32_t u) { return u_isblank(UChar32(u)) != 0; });
    if (name == "punct") return Bytes([](uint32_t u) { return u_ispunct(UChar32(u)) != 0; });
    if (name == "xdigit") return Bytes([](uint32_t u) { return HexValue(u) >= 0; });
    if (name == "cntrl") return Bytes([](uint32_t u) { return u_iscntrl(UChar32(u)) != 0; });
    if (name == "print") return Bytes([](uint32_t u) { return u_isprint(UChar32(u)) != 0; });
    if (name == "graph") return Bytes([](uint32_t u) { return u_isgraph(UChar32(u)) != 0; });
    if (name == "word") return Bytes(Word);
    return Set();
  }

  const qmCodePageText& text;
  const qmByteCaseMaps& maps;
  bool fold = false;
  std::vector<Char> chars;
  size_t k = 0;
  std::string out;
};

// The longest run of bytes that every match of a Perl expression holds, in the order written:
// literal characters of the top-level sequence, not made optional by a quantifier. Groups,
// classes, escapes that stand for sets or positions, and wildcards end a run; an alternation
// outside groups, or an option group (which could change case or meaning), leaves none.
// The index after the bracket class that starts at p[i] ('['), p.size() when it does not close.
size_t AfterClass(const std::string& p, size_t i) {
  size_t k = i + 1;
  if (k < p.size() && p[k] == '^') ++k;
  if (k < p.size() && p[k] == ']') ++k;  // a leading ']' is one of the class
  for (; k < p.size() && p[k] != ']'; ++k) {
    if (p[k] == '\\') {
      ++k;
    } else if (p[k] == '[' && k + 1 < p.size() && (p[k + 1] == ':' || p[k + 1] == '.' || p[k + 1] == '=')) {
      const size_t close = p.find(std::string(1, p[k + 1]) + "]", k + 2);  // [:upper:], [.a.], [=e=]
      if (close == std::string::npos) return p.size();
      k = close + 1;
    }
  }
  return k < p.size() ? k + 1 : p.size();
}

// `runAt` gets the index in `p` of the syntax that the run begins with; `runs`, when given, gets
// every such run in the order written (the longest among them), none when the result is empty.
std::string RequiredLiteral(const std::string& p, size_t* runAt = nullptr, std::vector<std::string>* runs = nullptr) {
  std::string best, run;
  size_t bestAt = 0, at = 0;
  auto none = [runs]() {
    if (runs) runs->clear();
    return std::string();
  };
  auto endRun = [&]() {
    if (runs && !run.empty()) runs->push_back(run);
    if (run.size() > best.size()) {
      best = run;
      bestAt = at;
    }
    run.clear();
  };
  for (size_t i = 0; i < p.size();) {
    const char c = p[i];
    bool literal = false;
    char value = c;
    size_t next = i + 1;
    if (c == '\\') {
      if (i + 1 >= p.size()) return none();
      const unsigned char e = static_cast<unsigned char>(p[i + 1]);
      // A back reference by name or number carries its argument (\k<name>, \g{1}), which is no text.
      if (e == 'k' || e == 'g') return none();
      // \< \> \` \' are positions (word start and end, text start and end), no text.
      literal = !std::isalnum(e) && e < 0x80 && !std::strchr("<>`'", e);
      value = p[i + 1];
      next = i + 2;
    } else if (c == '(') {
      if (i + 2 < p.size() && p[i + 1] == '?' &&
          (std::isalpha(static_cast<unsigned char>(p[i + 2])) || p[i + 2] == '-' || p[i + 2] == '^' || p[i + 2] == '#'))
        return none();
      int depth = 0;  // skip to the closing parenthesis
      size_t k = i;
      for (; k < p.size(); ++k) {
        if (p[k] == '\\') {
          ++k;
        } else if (p[k] == '[') {
          k = AfterClass(p, k) - 1;
        } else if (p[k] == '(') {
          ++depth;
        } else if (p[k] == ')' && --depth == 0) {
          break;
        }
      }
      if (k >= p.size()) return none();
      next = k + 1;
    } else if (c == '[') {
      next = AfterClass(p, i);
      if (next >= p.size() && p.back() != ']') return none();
    } else if (c == '|') {
      return none();
    } else {
      literal = std::strchr(".^$*+?{}", c) == nullptr;
    }
    // A quantifier after the atom: ?, * and {0... make it optional; + keeps one.
    const char q = next < p.size() ? p[next] : '\0';
    const bool optional = q == '?' || q == '*' || (q == '{' && next + 1 < p.size() && p[next + 1] == '0');
    const bool repeated = q == '+' || q == '{' || optional;
    if (literal && !optional) {
      if (run.empty()) at = i;
      run += value;
    }
    if (!literal || repeated) endRun();
    i = next;
    if (repeated) {  // the quantifier, and a lazy or possessive mark after it
      if (q == '{') {
        while (i < p.size() && p[i] != '}') ++i;
      }
      ++i;
      if (i < p.size() && (p[i] == '?' || p[i] == '+')) ++i;
    }
  }
  endRun();
  if (runAt) *runAt = bestAt;
  return best.empty() ? none() : best;
}

// Every byte that the top-level syntax `p` (the part of an expression before its required run)
// can take, more at times but never fewer: false when it is not known (a wildcard, a negated
// class, a set escape other than \d and \w, a recursion, an option group, a numbered escape).
// Syntax characters count as bytes taken, which only widens the set.
bool BytesTakenBefore(const std::string& p, std::bitset<256>& taken) {
  taken.reset();
  // One escape at p[i] == '\\': its bytes are added; false when they are not known. `next` gets
  // the index after it, `single` its one byte (-1 for a set or a position).
  auto escape = [&](size_t i, bool inClass, size_t& next, int& single) {
    single = -1;
    next = i + 2;
    if (i + 1 >= p.size()) return false;
    const unsigned char e = static_cast<unsigned char>(p[i + 1]);
    if (e == 'd' || e == 'w') {
      for (int b = 0; b < 256; ++b)
        if ((b >= '0' && b <= '9') || (e == 'w' && (b >= 0x80 || std::isalpha(b) || b == '_'))) taken.set(size_t(b));
      return true;
    }
    if (e == 't') single = '\t';
    else if (e == 'b' && inClass) single = '\b';
    else if (!inClass && (e == 'b' || e == 'B' || e == 'A' || e == 'G')) return true;
    else if (e < 0x80 && !std::isalnum(e)) single = e;
    else return false;
    taken.set(size_t(single));
    return true;
  };
  for (size_t i = 0; i < p.size();) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == '.') return false;
    if (c == '(' && i + 2 < p.size() && p[i + 1] == '?' &&
        (std::isalnum(static_cast<unsigned char>(p[i + 2])) || std::strchr("&+-R(P^", p[i + 2])))
      return false;
    if (c == '\\') {
      size_t next;
      int single;
      if (!escape(i, false, next, single)) return false;
      i = next;
      continue;
    }
    if (c != '[') {
      taken.set(c);
      ++i;
      continue;
    }
    // A class: single members, ranges between two of them, \d and \w.
    size_t k = i + 1;
    if (k < p.size() && p[k] == '^') return false;
    int last = -1, rangeFrom = -1;
    for (bool first = true;; first = false) {
      if (k >= p.size()) return false;
      const unsigned char m = static_cast<unsigned char>(p[k]);
      if (m == ']' && !first) break;
      if (m == '[' && k + 1 < p.size() && std::strchr(":.=", p[k + 1])) return false;
      if (m == '-' && last >= 0 && k + 1 < p.size() && p[k + 1] != ']') {
        rangeFrom = last;
        last = -1;
        ++k;
        continue;
      }
      int single = m;
      size_t next = k + 1;
      if (m == '\\' && !escape(k, true, next, single)) return false;
      if (rangeFrom >= 0) {
        if (single < rangeFrom) return false;  // a range ending in a set, or reversed
        for (int b = rangeFrom; b <= single; ++b) taken.set(size_t(b));
      }
      if (single >= 0) taken.set(size_t(single));
      rangeFrom = -1;
      last = single;
      k = next;
    }
    i = k + 1;
  }
  return true;
}

// The bytes every match of a Perl expression begins with, in the order written: after any ^
// and \b at its start, the literal characters up to the first one made optional or repeated
// (one that must stand once or more is the last), escape that stands for a set or a position,
// class, group or wildcard. None where an alternation outside groups lets a match begin with
// another side.
std::string LeadingLiteral(const std::string& p) {
  for (size_t k = 0; k < p.size(); ++k) {
    if (p[k] == '\\') {
      ++k;
    } else if (p[k] == '[') {
      k = AfterClass(p, k) - 1;
    } else if (p[k] == '(') {
      int depth = 0;
      for (; k < p.size(); ++k) {
        if (p[k] == '\\') ++k;
        else if (p[k] == '[') k = AfterClass(p, k) - 1;
        else if (p[k] == '(') ++depth;
        else if (p[k] == ')' && --depth == 0) break;
      }
    } else if (p[k] == '|') {
      return std::string();
    }
  }
  size_t i = 0;
  while (i < p.size() && (p[i] == '^' || p.compare(i, 2, "\\b") == 0)) i += p[i] == '^' ? 1 : 2;
  std::string lead;
  while (i < p.size()) {
    char value = p[i];
    size_t next = i + 1;
    if (value == '\\') {
      if (i + 1 >= p.size()) break;
      const unsigned char e = static_cast<unsigned char>(p[i + 1]);
      if (std::isalnum(e) || e >= 0x80 || std::strchr("<>`'", e)) break;
      value = p[i + 1];
      next = i + 2;
    } else if (std::strchr(".^$*+?{}()[]|", value)) {
      break;
    }
    const char q = next < p.size() ? p[next] : '\0';
    if (q == '?' || q == '*' || q == '{') break;
    lead += value;
    if (q == '+') break;
    i = next;
  }
  return lead;
}

// For each byte of `bytes`, every byte that the expression's literal of it takes: the bytes
// that its character traits fold to what they fold that byte to.
std::vector<std::bitset<256>> FoldedPlaces(const boost::regex& e, const std::string& bytes) {
  const boost::regex::traits_type& t = e.get_traits();
  std::vector<std::bitset<256>> places(bytes.size());
  for (size_t k = 0; k < bytes.size(); ++k) {
    const char want = t.translate_nocase(bytes[k]);
    for (int b = 0; b < 256; ++b)
      if (t.translate_nocase(char(b)) == want) places[k].set(size_t(b));
  }
  return places;
}

std::string Core(const std::string& p) {
  size_t a = 0, b = p.size();
  while (a < b && p[a] == '(') ++a;
  while (b > a && p[b - 1] == ')') --b;
  return p.substr(a, b - a);
}
}  // namespace

bool qmFind::UserCaseSensitiveCmds() const {
  for (const char* c : {"[[:lower:]]", "[[:upper:]]", "[^[:lower:]]", "[^[:upper:]]"})
    if (syntaxText.find(c) != std::string::npos) return true;
  if (Has(Regex))
    for (const char* c : {"\\L", "\\U", "\\l", "\\u"})
      if (syntaxText.find(c) != std::string::npos) return true;
  return false;
}

bool qmFind::InitRegExp() {
  // The workers read the expression and its bytes, which change now.
  EndLookAhead();
  std::string pattern = findText;
  // EBCDIC: the expression's syntax is the characters its bytes stand for.
  const qmCodePageText* codePage = Has(Regex) ? CodePageText(encoding) : nullptr;
  std::unique_ptr<CodePageExpression> ownSyntax;
  syntaxText = findText;
  if (codePage) {
    if (Has(WholeWord) && codePage->byteOf['\\'] >= 0 && codePage->byteOf['b'] >= 0) {
      const std::string edge{char(codePage->byteOf['\\']), char(codePage->byteOf['b'])};
      pattern = edge + pattern + edge;
    }
    ownSyntax.reset(new CodePageExpression(*codePage, ByteCaseMaps(encoding)));
    syntaxText = ownSyntax->Read(pattern, qmMBCharRule::For(encoding));
    emptyLinePattern = syntaxText == "^$";
  }
  if (!Has(Regex)) {
    std::string quoted;
    for (char c : pattern) {
      if (std::strchr(kRegexSpecials, c) && c != 0) quoted += '\\';
      quoted += c;
    }
    pattern = quoted;
  }
  if (Has(WholeWord) && !codePage) pattern = "\\b" + pattern + "\\b";
  boost::regex::flag_type flags = boost::regex::perl;
  // Requests that read only where matches are, not their groups, match without keeping groups.
  if ((Has(PlainFind) || Has(qmFindBit::ListLines) || Has(CountAll) || (Has(InFiles) && !Has(FunctionGroupRecords))) &&
      !Has(FunctionGroupRecords) && !HasBackReference(syntaxText) && !Has(ReplaceOne) && !Has(ReplaceAll) &&
      !Has(ReplaceInFiles))
    flags |= boost::regex::nosubs;
  if (!Has(MatchCase) && !UserCaseSensitiveCmds()) flags |= boost::regex::icase;
  std::string compiled = pattern;
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (rule && rule->NeedsWalk() && !rule->Stateful()) {
    compiled = GuardMultiByteCharacters(findText, *rule, (flags & boost::regex::icase) != 0, !Has(Regex));
    if (Has(WholeWord)) compiled = "\\b" + compiled + "\\b";
  }
  // EBCDIC: a plain text folds by the code page's letters, not the expression library's ASCII ones.
  if (!Has(Regex) && ((rule && !rule->AsciiLetters()) || (!rule && CodePageFold(encoding)))) {
    compiled = OwnCaseLiteral(findText, rule, ByteCaseMaps(encoding), (flags & boost::regex::icase) != 0);
    flags &= ~boost::regex::icase;
    if (Has(WholeWord)) compiled = "\\b" + compiled + "\\b";
  }
  if (ownSyntax) {
    compiled = ownSyntax->Rewrite((flags & boost::regex::icase) != 0);
    flags &= ~boost::regex::icase;
  }
  try {
    expression.assign(compiled, flags);
  } catch (...) {
    error = qmFIND_ERR_COMPILE;
    return false;
  }
  const std::string core = Core(syntaxText);
  facts.caret = !core.empty() && core.front() == '^';
  facts.dollar = !core.empty() && core.back() == '$';
  facts.emptyLine = core == "^$";
  facts.caretOnly = facts.caret && !facts.dollar;
  facts.dollarOnly = facts.dollar && !facts.caret;
  facts.anchored = PatternAnchored();
  facts.singleLine = StaysInOneLine(codePage ? syntaxText : pattern);
  // Only where the expression library reads the pattern as written and with case.
  requiredLiteral = qmByteRun();
  bytesBeforeLiteralKnown = false;
  alsoRequired.clear();
  othersLooked = Tally();
  othersPassOver = true;
  othersNotLooked = 0;
  requiredFolded = qmByteSetRun();
  leadLiteral = qmByteRun();
  leadFolded = qmByteSetRun();
  lead = Lead();
  // A pattern that begins by switching case off is read as the rest matched without case.
  const bool caseOff = (flags & boost::regex::icase) != 0;
  const bool foldedPattern = caseOff || pattern.compare(0, 4, "(?i)") == 0;
  const std::string bare = !caseOff && foldedPattern ? pattern.substr(4) : pattern;
  if (facts.singleLine && compiled == pattern && !foldedPattern) {
    size_t runAt = 0;
    std::vector<std::string> runs;
    requiredLiteral = qmByteRun(RequiredLiteral(pattern, &runAt, &runs));
    bytesBeforeLiteralKnown =
        !requiredLiteral.Empty() && BytesTakenBefore(pattern.substr(0, runAt), bytesBeforeLiteral);
    // No match takes a line end, so a line that lacks one of the other runs holds none.
    if (runs.size() > 1)
      for (const std::string& run : runs)
        if (requiredLiteral.Bytes().find(run) == std::string::npos) alsoRequired.emplace_back(run);
  } else if (facts.singleLine && compiled == pattern) {
    requiredFolded = qmByteSetRun(FoldedPlaces(expression, RequiredLiteral(bare)));
  } else if (compiled == pattern) {
    const std::string leading = LeadingLiteral(bare);
    // The bytes before the last one hold no line end, so a line piece, which ends with one,
    // cannot end inside them.
    if (foldedPattern) {
      const std::vector<qmByteSetRun::Place> places = FoldedPlaces(expression, leading);
      if (std::none_of(places.begin(), places.end() - (places.empty() ? 0 : 1),
                       [](const qmByteSetRun::Place& p) { return p['\r'] || p['\n']; }))
        leadFolded = qmByteSetRun(places);
    } else {
      const size_t lineEnd = leading.find_first_of("\r\n");
      if (lineEnd == std::string::npos || lineEnd + 1 == leading.size()) leadLiteral = qmByteRun(leading);
    }
  }
  startPlan = LineStartPlan();
  if (compiled == pattern && !facts.singleLine && bare.size() > 1 && bare[0] == '^' && !std::strchr("*+?{", bare[1]) &&
      !(leadLiteral.Empty() && leadFolded.Empty())) {
    startPlan.continuous = true;
    if (!foldedPattern) startPlan.checkLine = ReadLineStartItems(bare);
  }
  hint = Hint();
  const std::string& p = syntaxText;
  facts.mayGoOn = p.size() >= 2 && !(Has(Regex) && p.back() == '$') && p[p.size() - 2] != '\\' &&
                  p.back() != 'n' && p.back() != 'r';
  return true;
}

bool qmFind::ReadLineStartItems(const std::string& p) {
  typedef LineStartPlan::Item Item;
  const boost::regex::traits_type& traits = expression.get_traits();
  auto classBytes = [&](unsigned char name) {
    const char lower = char(std::tolower(name));
    const boost::regex::traits_type::char_class_type m = traits.lookup_classname(&lower, &lower + 1);
    std::bitset<256> taken;
    for (int b = 0; b < 256; ++b)
      if (traits.isctype(char(b), m)) taken.set(size_t(b));
    return std::isupper(name) ? ~taken : taken;
  };
  std::vector<Item> items;
  std::vector<int> bytes;  // per item: the byte an item taken once stands for, else -1
  for (size_t i = 1; i < p.size();) {
    Item item{std::bitset<256>(), LineStartPlan::kOnce};
    int byte = -1;
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == '\\') {
      if (i + 1 >= p.size()) return false;
      const unsigned char e = static_cast<unsigned char>(p[i + 1]);
      i += 2;
      if (e != 0 && std::strchr("sSwWdD", e)) item.bytes = classBytes(e);
      else if (e == 'b' || e == 'B') item.kind = LineStartPlan::kWidthless;
      else if (e != 0 && std::strchr(".[]{}()*+?|^$\\/#-", e)) byte = e;
      else return false;
    } else if (c == '$') {
      item.kind = LineStartPlan::kWidthless;
      ++i;
    } else if (c != 0 && std::strchr(".[](){}*+?|^", c)) {
      return false;
    } else {
      byte = c;
      ++i;
    }
    if (byte >= 0) item.bytes.set(size_t(byte));
    const char q = i < p.size() ? p[i] : '\0';
    if (q == '{') return false;
    if (q == '?' || q == '*' || q == '+') {
      if (item.kind == LineStartPlan::kWidthless) return false;
      ++i;
      if (i < p.size() && (p[i] == '?' || p[i] == '+')) ++i;  // lazy or possessive: no more matches
      if (q == '+') {  // once, then any number of times
        items.push_back(item);
        bytes.push_back(byte);
      }
      item.kind = q == '?' ? LineStartPlan::kOptional : LineStartPlan::kAny;
      byte = -1;
    }
    items.push_back(item);
    bytes.push_back(item.kind == LineStartPlan::kOnce ? byte : -1);
  }
  // The last item that can take a line end; the items after it take none.
  size_t lineEndItem = 0;
  bool anyLineEnd = false;
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k].kind != LineStartPlan::kWidthless && (items[k].bytes['\n'] || items[k].bytes['\r'])) {
      lineEndItem = k;
      anyLineEnd = true;
    }
  const size_t kept = anyLineEnd ? lineEndItem + 1 : 0;
  if (kept > 62) return false;
  // The longest run of bytes taken once, those after the last item that can take a line end first.
  std::string best;
  bool bestAfter = false;
  for (size_t k = 0; k < items.size();) {
    if (bytes[k] < 0) {
      ++k;
      continue;
    }
    std::string run;
    const bool after = !anyLineEnd || k > lineEndItem;
    for (; k < items.size() && bytes[k] >= 0; ++k) run += char(bytes[k]);
    if ((after && !bestAfter) || (after == bestAfter && run.size() > best.size())) {
      best = run;
      bestAfter = after;
    }
  }
  if (best.empty()) return false;
  startPlan.items.assign(items.begin(), items.begin() + std::ptrdiff_t(kept));
  startPlan.takes.assign(256, 0);
  for (size_t k = 0; k < kept; ++k) {
    const uint64_t bit = uint64_t(1) << k;
    if (items[k].kind == LineStartPlan::kAny) startPlan.any |= bit;
    if (items[k].kind != LineStartPlan::kOnce) startPlan.passable |= bit;
    if (items[k].kind == LineStartPlan::kWidthless) continue;
    for (int b = 0; b < 256; ++b)
      if (items[k].bytes[size_t(b)]) startPlan.takes[size_t(b)] |= bit;
  }
  startPlan.required = qmByteRun(best);
  return true;
}

bool qmFind::MayMatchFromLineStart(const char* base, int64_t at, int64_t lineEnd) const {
  // A match that ends before the line end holds the required bytes there.
  if (startPlan.required.Find(base + at, size_t(lineEnd - at))) return true;
  // Else it takes the line end: follow every way the items can take the line's bytes, up to and
  // with its end. Bit k: item k is next; the bit past the kept items takes no byte.
  const uint64_t passable = startPlan.passable, any = startPlan.any;
  auto closure = [passable](uint64_t states) {
    for (uint64_t more = (states & passable) << 1; more & ~states; more = (states & passable) << 1) states |= more;
    return states;
  };
  uint64_t states = closure(1);
  for (int64_t j = at;; ++j) {
    const uint64_t taking = states & startPlan.takes[static_cast<unsigned char>(base[j])];
    if (taking == 0) return false;
    if (j == lineEnd) return true;
    states = closure((taking & any) | ((taking & ~any) << 1));
  }
}

bool qmFind::PatternAnchored() const {
  if (!Has(Regex)) return false;
  const std::string& p = syntaxText;
  size_t a = 0;
  while (a < p.size() && p[a] == '(') ++a;
  if (a < p.size() && p[a] == '^') return true;
  if (p == "$") return true;
  size_t b = p.size();
  while (b > 0 && p[b - 1] == ')') --b;
  return b > 0 && p[b - 1] == '$' && !(b > 1 && p[b - 2] == '\\');
}

// ---- the pass ----

namespace {
class BusyCursor {
 public:
  explicit BusyCursor(qmFindView* v) : view(v) {
    if (view) view->BusyCursor(true);
  }
  ~BusyCursor() {
    if (view) view->BusyCursor(false);
  }

 private:
  qmFindView* view;
};
}  // namespace

int qmFind::FindInFile() {
  BusyCursor busy(view);
  if (!file || !file->IsOpened()) return qmFIND_NO_FILE;
  const bool multiKind = Has(qmFindBit::ListLines) || Has(CountAll) || Has(ReplaceAll) || Has(InFiles) ||
                         Has(ReplaceInFiles) || Has(FunctionGroupRecords);
  if (!multiKind && !Has(Upwards) && !findAll) stateBits |= ST_SINGLE;
  if (!multiKind && Has(Upwards)) stateBits |= ST_PREVIOUS;
  if (multiKind) stateBits |= ST_MULTI;
  if (view) firstVisibleLinePos = view->FileFirstVisLinePos();
  if (Has(Unicode)) return qmFIND_NOTHING;
  std::unique_ptr<qmFindBuffer> buf;
  try {
    buf.reset(new qmFindBuffer(file, view, options, startPosition, endPosition, lineTerminator, encoding));
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "find: " << e.what() << std::endl;
    error = -1;
    return qmFIND_ERROR;
  }
  if (buf->TextEnd() <= 0 && !Has(ListNonMatchingLines)) return qmFIND_EXHAUSTED;
  std::vector<char> out;
  int result;
  try {
    result = Find(*buf, out);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "find: " << e.what() << std::endl;
    error = -1;
    result = qmFIND_ERROR;
  }
  EndLookAhead();  // its workers end with the pass
  // A rewrite that began is always brought to its end, also after a matching error, so that the
  // file is never left with a gap or an unmoved tail.
  if (outputReady && !rewriteFailed && !rewriteDone) FinishRewrite(*buf, out);
  if (rewriteFailed) {
    error = qmFIND_ERR_WRITE;
    return qmFIND_ERROR;
  }
  if (view && matchCount > 0 && ((result == qmFIND_FOUND && Has(ReplaceOne)) ||
                                 (result == qmFIND_EXHAUSTED && Has(ReplaceAll)))) {
    view->NewFilePos(firstVisibleLinePos, 0);
    int64_t s, e;
    if (Has(ReplaceAll)) {
      s = selectionBefore[0] + deltaBeforeSelection;
      e = selectionBefore[1] + deltaBeforeSelection + deltaInSelection;
    } else {
      s = lastReplacedStart;
      e = lastReplacedEnd;
    }
    view->SetSelectPos(s, e, false);
    view->NewFilePos(s, s > firstVisibleLinePos ? 4 : 3);
    if (Has(ReplaceOne) && result == qmFIND_FOUND) view->SetSelectPos(e, e, true);
  }
  return result;
}

bool qmFind::AskToContinueSearch() {
  if (doNotAsk) return true;
  if (!view) return false;
  const wxString caption = wxString::Format(wxGetTranslation("Search string '%s' not found!"), wxString(findTextWide));
  return view->AskYesNo(wxGetTranslation("Continue search from other end of file?"), caption);
}

int qmFind::Find(qmFindBuffer& buf, std::vector<char>& out) {
  selectionBefore[0] = buf.selectionStart;
  selectionBefore[1] = buf.selectionEnd;
  if (view && buf.topPiece && buf.bottomPiece && !Has(Wrap) && !Has(CountAll)) {
    if (Has(qmFindBit::AllOpenFiles) || !AskToContinueSearch()) buf.done = true;
  }
  if (!InitRegExp()) return qmFIND_ERROR;
  if (buf.done) return qmFIND_EXHAUSTED;
  for (;;) {
    int r = GetMatch(buf, out);
    if (r == qmFIND_ERROR) return r;
    if (r == qmFIND_AGAIN) {
      if (buf.done) return qmFIND_EXHAUSTED;
      continue;
    }
    if ((r == qmFIND_FOUND || r == qmFIND_LINE_WITHOUT_MATCH) && !findAll) return r;
    if (buf.done) return findAll && matchCount > 0 ? qmFIND_FOUND : qmFIND_EXHAUSTED;
    if (view && !Has(CountAll) && !Has(ReplaceFromTop) && !Has(ReplaceAll) && !Has(InSelection) &&
        buf.WillWrap()) {
      if (Has(qmFindBit::AllOpenFiles)) {
        searchingOn = false;
        return qmFIND_STOPPED;
      }
      if (!view->AllowRewind() && !AskToContinueSearch()) {
        searchingOn = false;
        return qmFIND_STOPPED;
      }
    }
    searchingOn = true;
    if (!Relocate(buf, out, -1, false)) return qmFIND_ERROR;
    if (buf.done) return findAll && matchCount > 0 ? qmFIND_FOUND : qmFIND_EXHAUSTED;
  }
}

bool qmFind::Relocate(qmFindBuffer& buf, std::vector<char>& out, int64_t offset, bool grow) {
  // Everything before the new window start has been copied through the rewrite.
  const int64_t upTo = offset < 0 ? buf.Held() : offset;
  if (outputReady && !rewriteDone && !rewriteFailed && readPoint < upTo && !buf.Up())
    CopyThrough(buf, out, upTo);
  if (rewriteFailed) return false;
  const int r = offset < 0 ? buf.Advance() : buf.MoveTo(buf.windowStart + offset, grow);
  readPoint = 0;
  if (r == qmFB_CANNOT_GROW) {
    error = qmFIND_ERR_TOO_LARGE;
    return false;
  }
  return true;
}

int qmFind::GetMatch(qmFindBuffer& buf, std::vector<char>& out) {
  return buf.Up() ? GetMatchUp(buf, out) : GetMatchDown(buf, out);
}

int qmFind::ProvisionalOffset(const qmFindBuffer& buf) const {
  return int(positions.list.back().start - buf.bomSize - buf.windowStart);
}

int qmFind::GetMatchDown(qmFindBuffer& buf, std::vector<char>& out) {
  const int64_t n = buf.Held();
  if (n == 0) return qmFIND_NOTHING;
  const std::vector<int32_t>& starts = buf.lineStarts;
  bool any = false;
  int r = qmFIND_NOTHING;
  size_t k = 0;
  int64_t ps = 0;
  // Whole lines before the next match are passed at once where a line without a match has
  // nothing to report. A replace in a file copies them with the next line it writes (its copy
  // runs from where the last one ended); one in the editor records each line.
  const bool replacing = Has(ReplaceOne) || Has(ReplaceAll) || Has(ReplaceInFiles);
  const bool passing = !emptyLinePattern && !Has(ListNonMatchingLines) && !Has(ReplaceOne) && !(replacing && view);
  const bool passLines = passing && HintUsable(buf);
  // Where a match may take a line end, lines that end before the next occurrence of the bytes
  // every match starts with hold none.
  const bool passLeadLines = passing && !passLines && !buf.Up() && !Has(ColumnSearch) &&
                             !(leadLiteral.Empty() && leadFolded.Empty());
  while (ps < n) {
    int64_t next = -1;
    // A pending replace starts at its own line, which is written with the next; elsewhere the
    // mark is read by nothing.
    if ((passLines || passLeadLines) && k < starts.size() && !Provisional() && !(pendingReplace && replacing)) {
      if (passLines && RefreshHint(buf, ps, ps)) next = hint.at;
      else if (passLeadLines) next = NextLead(buf, ps);
    }
    if (next >= 0 && next >= starts[k]) {
      // Lines that end at or before the next match start hold none.
      const size_t upTo = size_t(buf.LineStartsUpTo(next, k));
      buf.lineNumber += int64_t(upTo - k);
      buf.topPiece = false;
      ps = starts[upTo - 1];
      k = upTo;
      if (ps >= n) break;
    }
    int64_t pe;
    bool last = false;
    if (k < starts.size()) {
      pe = starts[k];
    } else if (!buf.endsOnLineBoundary) {
      // An unfinished line: read the window again from its start, larger when it is the
      // whole window.
      if (!Relocate(buf, out, ps, ps == 0)) return qmFIND_ERROR;
      return qmFIND_AGAIN;  // the new window is searched next
    } else {
      pe = n;
      last = true;
    }
    if (last) buf.bottomPiece = true;
    // A line listed from this piece is numbered from its own line start on.
    listedIndex = k;
    r = MatchByLine(buf, out, ps, pe, last);
    while (r == qmFIND_AGAIN) {
      // A match that may go on: extend the piece from its start to the next line start.
      const int64_t prov = ProvisionalOffset(buf);
      if (k + 1 < starts.size()) {
        ++k;
        pe = starts[k];
      } else if (k < starts.size() && buf.endsOnLineBoundary && !last) {
        ++k;
        pe = n;
        last = true;
      } else {
        positions.pop_back();
        stateBits &= ~uint32_t(ST_PROVISIONAL);
        if (!Relocate(buf, out, prov, prov == 0)) return qmFIND_ERROR;
        return qmFIND_AGAIN;  // the new window is searched next
      }
      r = MatchByLine(buf, out, prov, pe, last);
    }
    if (r == qmFIND_ERROR) return r;
    ++buf.lineNumber;
    buf.topPiece = false;
    if (r == qmFIND_FOUND) {
      any = true;
      if (!findAll) return r;
    }
    if (r == qmFIND_LINE_WITHOUT_MATCH && !Has(InFiles)) return r;
    ps = pe;
    ++k;
    if (last) break;
  }
  return any ? qmFIND_FOUND : r;
}

int qmFind::GetMatchUp(qmFindBuffer& buf, std::vector<char>& out) {
  const int64_t n = buf.Held();
  if (n == 0) return qmFIND_NOTHING;
  const std::vector<int32_t>& starts = buf.lineStarts;
  for (size_t j = starts.size() + 1; j-- > 0;) {
    const int64_t ps = j == 0 ? 0 : starts[j - 1];
    int64_t pe = j == starts.size() ? n : starts[j];
    if (j == 0 && !buf.startsAtLineStart && buf.windowStart > 0 && !starts.empty()) {
      // The top line goes on above the window: read it whole with the window above.
      if (!Relocate(buf, out, starts[0], false)) return qmFIND_ERROR;
      return qmFIND_AGAIN;
    }
    if (j == 0) buf.topPiece = true;
    int r = MatchByLine(buf, out, ps, pe, j == starts.size());
    size_t next = j + 1;
    while (r == qmFIND_AGAIN) {
      // The match goes on below: take the following lines of the window into the piece; at
      // the window's end the match is complete.
      const int64_t prov = ProvisionalOffset(buf);
      if (next <= starts.size()) {
        pe = next == starts.size() ? n : starts[next];
        ++next;
        r = MatchByLine(buf, out, prov, pe, next > starts.size());
      } else {
        stateBits &= ~uint32_t(ST_PROVISIONAL);
        ++matchCount;
        r = qmFIND_FOUND;
      }
    }
    if (r == qmFIND_ERROR) return r;
    buf.bottomPiece = false;
    if (r == qmFIND_FOUND && !positions.empty()) return r;
  }
  return qmFIND_NOTHING;
}

bool qmFind::IgnoreLine(qmFindBuffer& buf, int64_t ps, int64_t pe) {
  if (Has(ReplaceAll) || !Has(Regex)) return false;
  const bool caret = facts.caret, dollar = facts.dollar;
  const char* w = buf.Data();
  auto startsLine = [&]() {
    const int64_t pos = buf.windowStart + ps;
    if (pos == 0) return true;
    unsigned char before;
    if (ps > 0) before = static_cast<unsigned char>(w[ps - 1]);
    else if (!buf.ByteAt(pos - 1 + buf.pendingDelta, before)) return false;
    return buf.IsLF(before) || (buf.IsCR(before) && !(pe > ps && buf.IsLF(static_cast<unsigned char>(w[ps]))));
  };
  if (caret && !buf.Up() && !startsLine()) return true;
  if (facts.emptyLine) {
    if (view && buf.firstWindow && buf.topPiece) return startsLine();
    return pe > ps && !buf.IsCR(static_cast<unsigned char>(w[ps])) && !buf.IsLF(static_cast<unsigned char>(w[ps]));
  }
  if (caret && !dollar && view) {
    int64_t s, e;
    view->GetSelectPos(s, e);
    if (s == e && s == buf.windowStart + ps + buf.bomSize) return true;
  }
  if (dollar && !caret && ps == 0 && buf.startsWithTerminator) return true;
  return false;
}

const qmMBCharRule* qmFind::CharRule() const {
  if (!charRuleKnown || charRuleEncoding != encoding) {
    charRule = qmMBCharRule::For(encoding);
    charRuleEncoding = encoding;
    charRuleKnown = true;
  }
  return charRule;
}

bool qmFind::MatchEmptyLine(qmFindBuffer& buf, int64_t ps, int64_t pe) const {
  if (!emptyLinePattern) return false;
  const char* w = buf.Data();
  return pe == ps || buf.IsCR(static_cast<unsigned char>(w[ps])) || buf.IsLF(static_cast<unsigned char>(w[ps]));
}

bool qmFind::HintUsable(const qmFindBuffer& buf) const {
  return facts.singleLine && !buf.Up() && !Has(ColumnSearch);
}

bool qmFind::RefreshHint(qmFindBuffer& buf, int64_t at, int64_t from) {
  if (hint.gen != buf.generation || hint.from > at || hint.at < at) {
    hint.gen = buf.generation;
    hint.from = at;
    hint.at = hint.end = buf.Held();
    hint.matched = false;
    if (!SearchFromLiteral(buf, at, from)) {
      hint.gen = 0;  // the piece search reports the error
      return false;
    }
  }
  return true;
}

void qmFind::EndLookAhead() {
  if (lookAhead) lookAheadAnswers += lookAhead->Answered();
  lookAhead.reset();
  lookAheadTried = lookAheadPossible = false;
}

void qmFind::StartLookAhead(const qmFindBuffer& buf, int64_t at) {
  const qmPerlLookAhead::Tuning& tuning = qmPerlLookAhead::Settings();
  const int64_t pos = buf.windowStart + buf.bomSize + at;
  if (!lookAheadTried) {
    lookAheadTried = true;
    // Only for passes that read nothing of a match but where it is, over a large file.
    const bool replacing = Has(ReplaceOne) || Has(ReplaceAll) || Has(ReplaceInFiles);
    lookAheadPossible = file && !requiredLiteral.Empty() && HintUsable(buf) && !replacing && !findAll &&
                        !groupRecords && !Has(FunctionGroupRecords) && !Has(InFiles) && !Has(ListNonMatchingLines) &&
                        (Has(qmFindBit::ListLines) || Has(CountAll)) && qmPerlLookAhead::Workers() > 0 &&
                        file->fd() >= 0 && buf.TextEnd() >= tuning.fromBytes;
    piecesHanded = 0;
    lookAheadSince = pos;
    if (!lookAheadPossible) return;
  }
  // Workers pay where the library is handed many pieces: they read the file once more.
  if (tuning.lookEvery > 0) {
    if (pos < lookAheadSince || pos - lookAheadSince < tuning.lookEvery) return;
    const bool dense = double(piecesHanded) * double(1 << 20) >= double(tuning.piecesPerMiB) * double(pos - lookAheadSince);
    piecesHanded = 0;
    lookAheadSince = pos;
    if (!dense) return;
  }
  lookAheadPossible = false;
  try {
    qmPerlLookAhead::Pattern p;
    p.expression = expression;
    p.required = requiredLiteral;
    p.before = bytesBeforeLiteral;
    p.beforeKnown = bytesBeforeLiteralKnown;
    p.others = alsoRequired;
    lookAhead.reset(new qmPerlLookAhead(file->fd(), buf.bomSize, pos, buf.TextEnd() + buf.bomSize, p,
                                        qmPerlLookAhead::Workers()));
  } catch (...) {
    lookAhead.reset();  // the search goes on by itself
  }
}

bool qmFind::SearchFromLiteral(qmFindBuffer& buf, int64_t at, int64_t from) {
  const char* base = buf.Data();
  const int64_t held = buf.Held();
  auto search = [&](int64_t start, int64_t end) {
    boost::match_flag_type flags = boost::match_partial | boost::match_not_dot_newline;
    if (start > from) flags |= boost::match_prev_avail;
    ++piecesHanded;
    return boost::regex_search(base + start, base + end, hintMatch, expression, flags);
  };
  auto lineStart = [&](int64_t lowest, int64_t pos) {
    const void* lf = pos > lowest ? memrchr(base + lowest, '\n', size_t(pos - lowest)) : nullptr;
    return lf ? static_cast<const char*>(lf) - base + 1 : lowest;
  };
  auto take = [&]() {
    hint.at = hintMatch[0].first - base;
    hint.end = hintMatch[0].second - base;
    hint.matched = hintMatch[0].matched;
  };
  if (!lookAheadTried || lookAheadPossible) StartLookAhead(buf, at);
  const bool folded = requiredLiteral.Empty() && !requiredFolded.Empty();
  try {
    if ((requiredLiteral.Empty() && !folded) || held <= at) {
      if (search(at, held)) take();
      return true;
    }
    const int64_t size = int64_t(folded ? requiredFolded.Size() : requiredLiteral.Bytes().size());
    for (int64_t lowest = at; lowest < held;) {
      const char* hit = folded ? requiredFolded.Find(base + lowest, size_t(held - lowest))
                               : requiredLiteral.Find(base + lowest, size_t(held - lowest));
      if (!hit) {
        // None of the rest holds the bytes; a partial match may still reach the window end
        // from the last line.
        if (search(lineStart(lowest, std::max(lowest, held - size + 1)), held)) take();
        return true;
      }
      int64_t start, end;
      bool lineEnded;
      qmRequiredBytesPiece(base, lowest, held, hit - base, size_t(size),
                           bytesBeforeLiteralKnown ? &bytesBeforeLiteral : nullptr, start, end, lineEnded);
      bool holdsTheOthers = true;
      if (lineEnded && !alsoRequired.empty() && (othersPassOver || (++othersNotLooked & 63) == 0)) {
        holdsTheOthers = std::all_of(alsoRequired.begin(), alsoRequired.end(), [&](const qmByteRun& run) {
          return run.Find(base + start, size_t(end - start)) != nullptr;
        });
        othersLooked.Count(!holdsTheOthers);
        othersPassOver = othersLooked.OneIn(8);
      }
      if (holdsTheOthers && lookAhead && start > from) {
        // A worker may have searched this piece already, as this search would.
        const int64_t at0 = buf.windowStart + buf.bomSize;
        int64_t first, second;
        const qmPerlLookAhead::Answer a = lookAhead->Look(at0 + start, at0 + end, base + start - 1, first, second);
        if (a == qmPerlLookAhead::kMatch) {
          // Only where the match lies: `hintMatch` is read for its groups by replaces and
          // group records alone, which have no look-ahead.
          hint.at = first - at0;
          hint.end = second - at0;
          hint.matched = true;
          return true;
        }
        if (a == qmPerlLookAhead::kNoMatch) {
          lowest = end;
          continue;
        }
      }
      if (holdsTheOthers && search(start, end)) {
        if (!hintMatch[0].matched && end < held) {
          // Only the line's end stopped the match: search on as over the whole rest.
          if (search(start, held)) take();
          return true;
        }
        take();
        return true;
      }
      lowest = end;
    }
  } catch (...) {
    return false;
  }
  return true;
}

bool qmFind::LeadAt(const char* p, int64_t n) const {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  if (leadFolded.Empty()) {
    const std::string& lead = leadLiteral.Bytes();
    return n < int64_t(lead.size()) || std::memcmp(p, lead.data(), lead.size()) == 0;
  }
  if (n < int64_t(leadFolded.Size())) return true;
  for (size_t k = 0; k < leadFolded.Size(); ++k)
    if (!leadFolded.At(k)[u[k]]) return false;
  return true;
}

int64_t qmFind::NextLead(const qmFindBuffer& buf, int64_t at) {
  if (lead.gen != buf.generation || lead.from > at || lead.at < at) {
    const char* base = buf.Data();
    const size_t rest = size_t(buf.Held() - at);
    const char* hit = leadFolded.Empty() ? leadLiteral.Find(base + at, rest) : leadFolded.Find(base + at, rest);
    lead.gen = buf.generation;
    lead.from = at;
    lead.at = hit ? hit - base : buf.Held();
  }
  return lead.at;
}

int qmFind::FromHint(qmFindBuffer& buf, int64_t at, int64_t from, int64_t to) {
  if (!HintUsable(buf) || !RefreshHint(buf, at, from)) return -1;
  if (hint.at >= to) return 0;
  if (hint.matched && hint.end <= to) return 1;
  return -1;
}

int qmFind::SearchPiece(qmFindBuffer& buf, int64_t from, int64_t to, int64_t pe, bool last) {
  const char* base = buf.Data();
  const int64_t ws = buf.windowStart, bom = buf.bomSize;
  const int64_t textEnd = buf.TextEnd();
  const int64_t rangeEnd = buf.Up() ? buf.searchStart : buf.searchEnd;
  const bool replacing = Has(ReplaceOne) || Has(ReplaceAll) || Has(ReplaceInFiles);
  const bool anchored = facts.anchored;
  bool found = false;
  int64_t at = from;
  // Double-byte code pages: a match starts and ends on characters walked from the line start.
  const qmMBCharRule* rule = CharRule();
  qmBoundaryWalker boundaries;
  if (rule && rule->NeedsWalk()) boundaries.Reset(rule, base, size_t(pieceLineStart), size_t(buf.Held()));
  while (at <= to) {
    boost::match_flag_type flags = boost::match_partial | boost::match_not_dot_newline;
    if (at > from) flags |= boost::match_prev_avail;  // earlier bytes of the line are visible
    const int fromHint = FromHint(buf, at, from, to);
    if (fromHint == 0) break;
    // The hint's own match is read, not copied: it stays until the next search from the hint.
    const Match& m = fromHint == 1 ? hintMatch : scratch;
    bool ok = fromHint == 1;
    bool search = !ok;
    if (search && startPlan.continuous) {
      // Where the piece holds no line start but its first (and its end, where no match can be
      // had), the match at `at` is the search's.
      int64_t sep = to;  // the piece's own line end, where it has one
      if (sep > at && (base[sep - 1] == '\n' || base[sep - 1] == '\r' || base[sep - 1] == '\f')) {
        --sep;
        if (base[sep] == '\n' && sep > at && base[sep - 1] == '\r') --sep;
      }
      const size_t before = size_t(sep - at);
      if (!std::memchr(base + at, '\n', before) && !std::memchr(base + at, '\r', before) &&
          !std::memchr(base + at, '\f', before)) {
        const bool lineEnded = sep < to && (base[sep] == '\n' || base[sep] == '\r') &&
                               (base[to - 1] == '\n' || base[to - 1] == '\r');
        if (!LeadAt(base + at, to - at) || (startPlan.checkLine && lineEnded && !MayMatchFromLineStart(base, at, sep)))
          search = false;
        else
          flags |= boost::match_continuous;
      }
    }
    if (search) try {
      ok = boost::regex_search(base + at, base + to, scratch, expression, flags);
    } catch (const boost::regex_error&) {
      error = qmFIND_ERR_REGEX;
      return qmFIND_ERROR;
    } catch (const std::runtime_error&) {
      error = qmFIND_ERR_RUNTIME;
      return qmFIND_ERROR;
    } catch (...) {
      error = -1;
      return qmFIND_ERROR;
    }
    if (!ok) break;
    const int64_t ms = fromHint == 1 ? hint.at : m[0].first - base;
    const int64_t me = fromHint == 1 ? hint.end : m[0].second - base;
    const bool matched = fromHint == 1 || m[0].matched;
    if (!boundaries.IsStart(size_t(ms)) || (matched && !boundaries.IsBoundary(size_t(me)))) {
      at = ms + 1;  // inside a character: search on from the next byte
      continue;
    }
    if (!matched) {
      // The piece ended inside a possible match.
      if (Has(ColumnSearch) || ms == me || ws + me >= textEnd || ws + me >= rangeEnd) break;
      positions.Insert(ws + ms + bom, ws + me + bom);
      stateBits |= ST_PARTIAL;
      return qmFIND_AGAIN;
    }
    ++matchCount;
    const bool empty = ms == me;
    int64_t rs = ms, re = me;
    if (empty && !anchored && Has(PlainFind) && !Has(Upwards) && ms < to) rs = re = ms + 1;
    if (empty && Has(Upwards) && view) {
      int64_t s, e;
      view->GetSelectPos(s, e);
      if (s == e && ws + ms + bom == s) {
        --matchCount;
        break;
      }
    }
    bool provisional = false;
    if (me == pe && me == to && !Has(ColumnSearch) && ws + me < textEnd && ws + me < rangeEnd) {
      if (last && !buf.endsOnLineBoundary) {
        stateBits |= ST_AT_WINDOW_END;
        provisional = true;
      } else if (facts.mayGoOn && !empty) {
        stateBits |= ST_AT_PIECE_END;
        provisional = true;
      }
    }
    positions.Insert(ws + rs + bom, ws + re + bom);
    if (provisional) {
      --matchCount;
      return qmFIND_AGAIN;
    }
    if (replacing) storedMatches.push_back(m);
    if (groupRecords && Has(FunctionGroupRecords)) AddGroupRecord(buf, m, pe);
    if (Has(CountAll) && !findAll && positions.size() > 1) positions.list.erase(positions.list.begin());
    found = true;
    at = me;
    if (empty) {
      if (ws + me >= textEnd) break;
      ++at;
    }
    if (anchored || at >= to || (stateBits & ST_SINGLE)) break;
  }
  return found ? qmFIND_FOUND : qmFIND_NOTHING;
}

void qmFind::AddGroupRecord(qmFindBuffer& buf, const Match& m, int64_t pieceEnd) {
  const char* base = buf.Data();
  const int64_t ms = m[0].first - base, me = m[0].second - base;
  const int64_t lastByte = me > ms ? me - 1 : ms;
  const std::vector<int32_t>& starts = buf.lineStarts;
  const int64_t lastIndex = buf.LineStartsUpTo(lastByte);
  const int64_t lineStart = lastIndex == 0 ? 0 : starts[size_t(lastIndex - 1)];
  int64_t lineEnd = size_t(lastIndex) < starts.size() ? int64_t(starts[size_t(lastIndex)]) : std::max(pieceEnd, me);
  lineEnd = std::min(lineEnd, buf.Held());
  while (lineEnd > lineStart && (buf.IsCR(static_cast<unsigned char>(base[lineEnd - 1])) ||
                                 buf.IsLF(static_cast<unsigned char>(base[lineEnd - 1]))))
    --lineEnd;
  FUNCTION_GROUP_RESULT r;
  r.groupName = groupRecordName;
  // Tag 1 names the item; without it the item is named by its line.
  auto text = [this](const char* from, const char* to) {
    const std::string bytes(from, size_t(to - from));
    const std::wstring decoded = ToUnicode(bytes, encoding);
    return decoded.empty() ? wxString::FromUTF8Unchecked(bytes.data(), bytes.size()) : wxString(decoded);
  };
  if (m.size() > 1 && m[1].matched && m[1].first != m[1].second) r.name = text(m[1].first, m[1].second);
  if (r.name.empty() && lineEnd > lineStart) r.name = text(base + lineStart, base + lineEnd);
  // One path for all the records of the file, each holding a reference to it.
  if (groupRecordPath.empty()) groupRecordPath = filePath;
  r.path = groupRecordPath;
  const int64_t before = buf.LinesBefore();
  r.firstLine = before + buf.LineStartsUpTo(ms);
  r.lastLine = before + lastIndex;
  r.startPos = buf.windowStart + ms + buf.bomSize;
  r.endPos = buf.windowStart + lineStart + buf.bomSize;
  groupRecords->push_back(std::move(r));
}

int qmFind::MatchByLine(qmFindBuffer& buf, std::vector<char>& out, int64_t ps, int64_t pe, bool last) {
  int64_t from = ps, to = pe;
  bool searchable = true;
  if (Has(ColumnSearch)) {
    int64_t base = 0;
    if (ps == 0 && !buf.startsAtLineStart && buf.windowStart > 0 && columnIndex > 0) base = columnIndex;
    from = ps + std::max<int64_t>(0, startColumn - base);
    if (endColumn != -1) to = std::min<int64_t>(pe, ps + std::max<int64_t>(0, endColumn - base));
    if (from >= pe || from > to) searchable = false;
  }
  if (Provisional()) {
    positions.pop_back();
  }
  stateBits &= ~uint32_t(ST_PROVISIONAL);
  int r = qmFIND_NOTHING;
  if (searchable && !IgnoreLine(buf, ps, pe)) {
    if (Has(Regex) && emptyLinePattern) {
      if (MatchEmptyLine(buf, ps, pe)) {
        positions.Insert(buf.windowStart + ps + buf.bomSize, buf.windowStart + ps + buf.bomSize);
        ++matchCount;
        r = qmFIND_FOUND;
      }
    } else {
      pieceLineStart = ps;
      if (ps == 0 && !buf.startsAtLineStart && buf.windowStart > 0) {
        // The window starts inside a line: the first byte that cannot go on a character ends
        // one, and the walk starts after it.
        const qmMBCharRule* rule = CharRule();
        if (rule && rule->NeedsWalk()) {
          const unsigned char* d = reinterpret_cast<const unsigned char*>(buf.Data());
          int64_t j = 0;
          while (j < pe && rule->MayContinue(d[j])) ++j;
          pieceLineStart = std::min(j + 1, pe);
        }
      }
      r = SearchPiece(buf, from, to, pe, last);
      if (r == qmFIND_ERROR) return r;
    }
  }
  if (r == qmFIND_AGAIN && !pendingReplace) {
    pendingReplace = true;
    pendingReplaceStart = ps;
  }
  if (r == qmFIND_NOTHING && matchCount == 0 && positions.empty()) pendingReplace = false;
  if (Has(ListNonMatchingLines)) {
    if (r == qmFIND_NOTHING) {
      r = qmFIND_LINE_WITHOUT_MATCH;
    } else if (r == qmFIND_FOUND) {
      positions.clear();
      r = qmFIND_NOTHING;
    }
  }
  const bool replacing = Has(ReplaceOne) || Has(ReplaceAll) || Has(ReplaceInFiles);
  if (replacing && matchCount != 0 && !(r == qmFIND_AGAIN && Has(ReplaceOne))) {
    // Everything before a match that may go on is written now; the match itself waits.
    Selection held;
    const bool hold = r == qmFIND_AGAIN;
    if (hold) held = positions.back();
    const int64_t rto = hold ? held.start - buf.bomSize - buf.windowStart : pe;
    const uint32_t heldState = stateBits & ST_PROVISIONAL;
    if (hold) {
      // Held aside, the match that may go on is no longer the last position: every match
      // before it is complete and is replaced now.
      positions.pop_back();
      stateBits &= ~uint32_t(ST_PROVISIONAL);
    }
    ReplaceInFile(buf, out, pendingReplace ? pendingReplaceStart : ps, rto);
    if (rewriteFailed) return qmFIND_ERROR;
    stateBits |= heldState;
    if (Has(ReplaceAll) || Has(ReplaceInFiles)) positions.clear();
    storedMatches.clear();
    pendingReplace = false;
    if (hold) {
      positions.Insert(held);
      pendingReplace = true;
      pendingReplaceStart = rto;
    }
  }
  const bool listing = Has(qmFindBit::ListLines) || Has(InFiles) || Has(FunctionGroupRecords);
  if (r == qmFIND_FOUND || r == qmFIND_LINE_WITHOUT_MATCH || (r == qmFIND_AGAIN && positions.size() > 1 && listing)) {
    if (Has(qmFindBit::ListLines) || (Has(InFiles) && !Has(ListFilesWithout))) {
      ListLines(buf, ps, pe, last);
      if (Has(ListNonMatchingLines)) ++listedLines;
    } else if (Has(FunctionGroupRecords)) {
      ListLines(buf, ps, pe, false);
    }
  }
  if (r == qmFIND_AGAIN && listing && positions.size() > 1) positions.list.erase(positions.list.begin(), positions.list.end() - 1);
  if (r == qmFIND_FOUND) {
    if (Has(qmFindBit::ListLines) || Has(InFiles)) positions.clear();
    if (Has(qmFindBit::ListLines) || Has(CountAll) || Has(ReplaceAll) || Has(InFiles) || Has(ReplaceInFiles) ||
        Has(FunctionGroupRecords))
      r = qmFIND_NOTHING;
  }
  return r;
}

// ---- reading the matches back ----

void qmFind::GetMatchPositions(long long& start, long long& end, bool stretch, long long caret) {
  if (positions.empty()) {
    start = end = -1;
    return;
  }
  start = positions.list.back().start;
  end = positions.list.back().end + deltaInSelection;
  if (stretch) {
    if (Has(Upwards)) end = caret;
    else start = caret;
  }
}

void qmFind::HighlightMatch(long long, bool stretch, long long caret) {
  long long s, e;
  GetMatchPositions(s, e, stretch, caret);
  if (!view || s < 0) return;
  view->SetSelectPos(s, e, false);
  view->NewFilePos(s, 3);
}

int qmFind::HighlightAllMatches(long long& start, long long& end, bool stretch, long long caret,
                                Findable* target) {
  if (positions.empty()) {
    start = end = -1;
    return -1;
  }
  start = positions.list.front().start;
  end = positions.list.front().end + deltaInSelection;
  if (stretch) {
    if (Has(Upwards)) end = caret;
    else start = caret;
  }
  if (target) {
    std::vector<Selection> sorted = positions.list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Selection& a, const Selection& b) { return a.start < b.start; });
    for (const Selection& s : sorted) target->AddFindTarget(s.start, s.end + deltaInSelection);
  }
  return 0;
}
