// The byte-sequence matcher: reads the simplest expressions into sets with counts and tries
// them as a backtracking matcher does, greedy counts from the most down.
#include "qmByteSequenceMatcher.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// Bounds of the tries per search (beyond them the library decides) and of the nesting.
constexpr uint32_t kMostSteps = 4096;
constexpr int kMostDepth = 8;
constexpr uint32_t kUnbounded = UINT32_MAX;

// An escaped ASCII sign that stands for itself (\< \> \` \' are positions).
bool EscapedSelf(unsigned char e) { return e < 0x80 && !std::isalnum(e) && !std::strchr("<>`'", e); }

bool ReadNumber(const std::string& p, size_t& i, uint32_t& n) {
  const size_t from = i;
  n = 0;
  for (; i < p.size() && p[i] >= '0' && p[i] <= '9'; ++i) {
    n = n * 10 + uint32_t(p[i] - '0');
    if (n > 1000) return false;
  }
  return i > from;
}
}  // namespace

bool qmByteSequenceMatcher::NamedSet(const char* name, std::bitset<256>& set) const {
  const auto& traits = expression_->get_traits();
  const auto mask = traits.lookup_classname(name, name + std::strlen(name));
  if (mask == 0) return false;
  for (int b = 0; b < 256; ++b)
    if (traits.isctype(static_cast<char>(b), mask)) set.set(size_t(b));
  return true;
}

// A bracket class at p[i] ('['): single ASCII members, ranges between two of them, \d and \w,
// [:name:]. Negated classes and anything else are refused.
bool qmByteSequenceMatcher::Class(const std::string& p, size_t& i, std::bitset<256>& set) const {
  size_t k = i + 1;
  if (k < p.size() && p[k] == '^') return false;
  int last = -1;  // the single member before, which may start a range
  for (bool first = true;; first = false) {
    if (k >= p.size()) return false;
    const unsigned char c = static_cast<unsigned char>(p[k]);
    if (c >= 0x80) return false;
    if (c == ']') {
      if (first) return false;
      break;
    }
    if (c == '[') {
      if (k + 1 < p.size() && p[k + 1] == ':') {
        const size_t close = p.find(":]", k + 2);
        if (close == std::string::npos) return false;
        const std::string name = p.substr(k + 2, close - k - 2);
        if (name.empty() || name[0] == '^' || !NamedSet(name.c_str(), set)) return false;
        k = close + 2;
        last = -1;
        continue;
      }
      if (k + 1 < p.size() && (p[k + 1] == '.' || p[k + 1] == '=')) return false;
    }
    if (c == '-' && !first && k + 1 < p.size() && p[k + 1] != ']') {
      if (last < 0) return false;
      // A range from the member before to the next single one.
      size_t n = k + 1;
      const int to = static_cast<unsigned char>(p[n]);
      if (to == '\\' || to == '[' || to >= 0x80) return false;
      if (to < last) return false;
      for (int b = last; b <= to; ++b) set.set(size_t(b));
      k = n + 1;
      last = -1;
      continue;
    }
    if (c == '\\') {
      if (k + 1 >= p.size()) return false;
      const unsigned char e = static_cast<unsigned char>(p[k + 1]);
      k += 2;
      if (e == 'd' || e == 'w') {
        const char name[2] = {char(e), 0};
        if (!NamedSet(name, set)) return false;
        last = -1;
      } else if (e == 't') {
        set.set('\t');
        last = -1;  // ranges only between plain members
      } else if (EscapedSelf(e)) {
        set.set(e);
        last = -1;
      } else {
        return false;
      }
      continue;
    }
    set.set(c);
    last = c == '-' ? -1 : c;
    ++k;
  }
  i = k + 1;
  return true;
}

bool qmByteSequenceMatcher::Parse(const std::string& p, size_t& i, bool nested, Sequence& out, int depth) {
  if (depth > kMostDepth) return false;
  while (i < p.size()) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c == ')') {
      if (!nested) return false;
      ++i;
      return true;
    }
    Atom atom;
    bool quantifiable = true;
    if (c == '(') {
      // A plain or non-capturing group joins its sequence to this one; a look-ahead is an atom.
      size_t k = i + 1;
      Atom::Kind kind = Atom::kSet;
      if (k < p.size() && p[k] == '?') {
        if (k + 1 >= p.size()) return false;
        const char g = p[k + 1];
        if (g == ':') kind = Atom::kSet;
        else if (g == '=') kind = Atom::kAhead;
        else if (g == '!') kind = Atom::kNotAhead;
        else return false;
        k += 2;
      }
      Sequence inner;
      if (!Parse(p, k, true, inner, depth + 1)) return false;
      // A count on a group, or a mark after it, is beyond this matcher.
      if (k < p.size() && std::strchr("*+?{", p[k])) return false;
      i = k;
      if (kind == Atom::kSet) {
        out.insert(out.end(), inner.begin(), inner.end());
      } else {
        atom.kind = kind;
        atom.sequence = uint32_t(sequences_.size());
        sequences_.push_back(std::move(inner));
        out.push_back(atom);
      }
      continue;
    }
    if (c == '[') {
      if (!Class(p, i, atom.set)) return false;
    } else if (c == '\\') {
      if (i + 1 >= p.size()) return false;
      const unsigned char e = static_cast<unsigned char>(p[i + 1]);
      i += 2;
      if (e == 'd' || e == 'w') {
        const char name[2] = {char(e), 0};
        if (!NamedSet(name, atom.set)) return false;
      } else if (e == 'b' || e == 'B') {
        atom.kind = e == 'b' ? Atom::kWordEdge : Atom::kNotWordEdge;
        quantifiable = false;
      } else if (e == 't') {
        atom.set.set('\t');
      } else if (EscapedSelf(e)) {
        atom.set.set(e);
      } else {
        return false;
      }
    } else if (std::strchr(".^$|*+?{}]", c)) {
      return false;
    } else {
      atom.set.set(c);
      ++i;
    }
    // A count: ?, *, +, {n}, {n,}, {n,m}; greedy only.
    if (i < p.size() && std::strchr("*+?{", p[i])) {
      if (!quantifiable) return false;
      const char q = p[i++];
      if (q == '?') {
        atom.min = 0;
      } else if (q == '*') {
        atom.min = 0;
        atom.max = kUnbounded;
      } else if (q == '+') {
        atom.max = kUnbounded;
      } else {
        if (!ReadNumber(p, i, atom.min)) return false;
        atom.max = atom.min;
        if (i < p.size() && p[i] == ',') {
          ++i;
          atom.max = kUnbounded;
          if (i < p.size() && p[i] != '}' && (!ReadNumber(p, i, atom.max) || atom.max < atom.min)) return false;
        }
        if (i >= p.size() || p[i] != '}') return false;
        ++i;
      }
      if (i < p.size() && (p[i] == '?' || p[i] == '+')) return false;  // lazy or possessive
    }
    out.push_back(atom);
  }
  return !nested;
}

bool qmByteSequenceMatcher::Compile(const std::string& pattern, const boost::regex& expression) {
  sequences_.clear();
  expression_ = &expression;
  if ((expression.flags() & (boost::regex::icase | boost::regex::collate | boost::regex::mod_x |
                             boost::regex::mod_s | boost::regex::no_mod_m)) != 0 ||
      (expression.flags() & boost::regex::main_option_type) != boost::regex::perl_syntax_group) {
    return false;
  }
  word_.reset();
  if (!NamedSet("w", word_)) return false;
  sequences_.emplace_back();
  size_t i = 0;
  Sequence main;
  if (!Parse(pattern, i, false, main, 0)) {
    sequences_.clear();
    return false;
  }
  sequences_[0] = std::move(main);
  for (Sequence& s : sequences_) {
    for (const Atom& a : s)
      if (a.kind == Atom::kSet && (a.set['\n'] || a.set['\r'])) {
        sequences_.clear();
        return false;
      }
    Join(s);
  }
  return true;
}

void qmByteSequenceMatcher::Join(Sequence& s) {
  Sequence joined;
  for (Atom& a : s) {
    const bool single = a.kind == Atom::kSet && a.min == 1 && a.max == 1 && a.set.count() == 1;
    if (!single) {
      joined.push_back(std::move(a));
      continue;
    }
    size_t b = 0;
    while (!a.set[b]) ++b;
    if (joined.empty() || joined.back().kind != Atom::kBytes) {
      Atom bytes;
      bytes.kind = Atom::kBytes;
      bytes.set.set(b);  // the byte it starts with
      joined.push_back(bytes);
    }
    joined.back().bytes += char(b);
  }
  for (size_t k = 0; k + 1 < joined.size(); ++k) {
    const Atom& n = joined[k + 1];
    joined[k].nextTakes = n.kind == Atom::kBytes || (n.kind == Atom::kSet && n.min > 0);
    if (joined[k].nextTakes) joined[k].next = n.set;
    joined[k].longestOnly = joined[k].nextTakes && (joined[k].set & n.set).none();
  }
  s = std::move(joined);
}

bool qmByteSequenceMatcher::Match(uint32_t sequence, size_t atom, const char* pos, const char*& end) const {
  const Sequence& seq = sequences_[sequence];
  for (; atom < seq.size(); ++atom) {
    const Atom& a = seq[atom];
    switch (a.kind) {
      case Atom::kBytes: {
        const size_t size = a.bytes.size();
        if (size_t(last_ - pos) < size) return false;
        const char* b = a.bytes.data();
        for (size_t k = 0; k < size; ++k)
          if (pos[k] != b[k]) return false;
        pos += size;
        continue;
      }
      case Atom::kWordEdge:
        if (IsWord(pos - 1) == IsWord(pos)) return false;
        continue;
      case Atom::kNotWordEdge:
        // At the end, or at the start without the byte before, never.
        if (pos == last_ || (pos == first_ && !prevAvail_) || IsWord(pos - 1) != IsWord(pos)) return false;
        continue;
      case Atom::kAhead:
      case Atom::kNotAhead: {
        if (++steps_ > kMostSteps) return false;
        const char* ignored;
        if (Match(a.sequence, 0, pos, ignored) != (a.kind == Atom::kAhead)) return false;
        if (steps_ > kMostSteps) return false;
        continue;
      }
      case Atom::kSet:
        break;
    }
    // The longest run the count allows, then shorter ones down to the least.
    const uint32_t most = uint32_t(std::min<size_t>(a.max, size_t(last_ - pos)));
    uint32_t n = 0;
    while (n < most && a.set[static_cast<unsigned char>(pos[n])]) ++n;
    if (n < a.min) return false;
    // A shorter run would leave a byte of the set where the next atom needs one it cannot be.
    if (n == a.min || atom + 1 == seq.size() || a.longestOnly) {
      pos += n;
      continue;
    }
    for (uint32_t k = n + 1; k-- > a.min;) {
      // Counts after which the next atom cannot start are passed over.
      if (a.nextTakes && (pos + k == last_ || !a.next[static_cast<unsigned char>(pos[k])])) continue;
      if (++steps_ > kMostSteps) return false;
      if (Match(sequence, atom + 1, pos + k, end)) return true;
      if (steps_ > kMostSteps) return false;
    }
    return false;
  }
  end = pos;
  return true;
}

qmByteSequenceMatcher::Result qmByteSequenceMatcher::Search(const char* first, const char* last, bool prevAvail,
                                                           size_t& start, size_t& end) const {
  first_ = first;
  last_ = last;
  prevAvail_ = prevAvail;
  steps_ = 0;
  const Sequence& seq = sequences_[0];
  // Where the first atom takes at least one byte, starts outside its set are passed at once.
  const bool firstTakes = !seq.empty() && (seq[0].kind == Atom::kBytes || (seq[0].kind == Atom::kSet && seq[0].min > 0));
  for (const char* s = first; s <= last; ++s) {
    if (firstTakes && seq[0].kind == Atom::kBytes) {
      s = static_cast<const char*>(std::memchr(s, seq[0].bytes[0], size_t(last - s)));
      if (!s) break;
    } else if (firstTakes) {
      while (s < last && !seq[0].set[static_cast<unsigned char>(*s)]) ++s;
      if (s == last) break;
    }
    const char* e = nullptr;
    if (Match(0, 0, s, e)) {
      start = size_t(s - first);
      end = size_t(e - first);
      return kFound;
    }
    if (steps_ > kMostSteps) return kGaveUp;
  }
  return kNone;
}
