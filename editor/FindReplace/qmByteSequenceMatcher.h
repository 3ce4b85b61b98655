// The leftmost match of the simplest Perl expressions in one line, found without the expression
// library's set-up per call: sequences of byte sets each taken a counted number of times
// (greedily), word edges, look-aheads of such sequences and plain groups around them. It tries
// the ways in Perl's order, so that a match and its end are the ones the library finds; the
// classes \d, \w and [:name:] are read from the compiled expression's own traits.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/regex.hpp>

class qmByteSequenceMatcher {
 public:
  // False when `pattern` (matched with case, as `expression` was compiled from it) is not of
  // that form or one of its sets may take a line end; nothing is matched then.
  bool Compile(const std::string& pattern, const boost::regex& expression);
  bool Usable() const { return !sequences_.empty(); }

  enum Result { kNone = 0, kFound = 1, kGaveUp = -1 };
  // The leftmost match in [first, last), as boost::regex_search over it finds it with the byte
  // before `first` visible when `prevAvail`; `last` must follow a LF (so that no match or
  // partial match reaches it). kGaveUp when the tries pass a bound: the library decides then.
  Result Search(const char* first, const char* last, bool prevAvail, size_t& start, size_t& end) const;

 private:
  struct Atom {
    enum Kind : uint8_t { kSet, kBytes, kWordEdge, kNotWordEdge, kAhead, kNotAhead } kind = kSet;
    std::bitset<256> set;
    uint32_t min = 1, max = 1;
    uint32_t sequence = 0;  // of a look-ahead
    std::string bytes;      // kBytes: single bytes in a row, each once
    // The bytes the next atom can start with, where it takes at least one.
    bool nextTakes = false;
    std::bitset<256> next;
    // The next atom takes a byte that this one cannot: only the longest run can be followed.
    bool longestOnly = false;
  };
  using Sequence = std::vector<Atom>;
  // Parses p[i...] up to a closing parenthesis (when `nested`) into `out`; false when unknown.
  bool Parse(const std::string& p, size_t& i, bool nested, Sequence& out, int depth);
  bool Class(const std::string& p, size_t& i, std::bitset<256>& set) const;
  bool NamedSet(const char* name, std::bitset<256>& set) const;
  bool Match(uint32_t sequence, size_t atom, const char* pos, const char*& end) const;
  // Single bytes in a row become one atom; each atom learns what its next one starts with.
  static void Join(Sequence& s);
  bool IsWord(const char* pos) const {
    return pos >= first_ ? pos < last_ && word_[static_cast<unsigned char>(*pos)]
                         : prevAvail_ && word_[static_cast<unsigned char>(*pos)];
  }

  std::vector<Sequence> sequences_;  // 0 is the expression
  std::bitset<256> word_;
  const boost::regex* expression_ = nullptr;
  // State of one search.
  mutable const char* first_ = nullptr;
  mutable const char* last_ = nullptr;
  mutable bool prevAvail_ = false;
  mutable uint32_t steps_ = 0;
};
