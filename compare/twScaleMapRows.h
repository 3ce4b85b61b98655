// The rows of the scaled difference map: the whole file squeezed into the map's height, each
// pixel row standing for a range of displayed lines. A row shows the difference colour when any
// line of its range is a difference (types 1 to 4), the match colour when none is, and the
// beyond-the-end colour once its range reaches past the last line. Counts of difference lines
// up to each line make a row's answer cost the same whatever the length of its range.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class twScaleMapRows {
 public:
  // Row states.
  enum { kBeyond = -1, kMatch = 0, kDiff = 1 };

  // Counts the difference lines of displayed lines 1..count; typeOf(line) gives a displayed
  // line's type. A template: the type of each of a long result's lines is read inline, not
  // through a call to a function object.
  template <class TypeOf>
  void Build(int64_t count, const TypeOf& typeOf) {
    const size_t lines = static_cast<size_t>(std::max<int64_t>(count, 0));
    m_prefix.assign(lines + 1, 0);
    int64_t diffs = 0;
    for (size_t line = 1; line <= lines; ++line) {
      const int t = typeOf(static_cast<int64_t>(line));
      diffs += t >= 1 && t <= 4 ? 1 : 0;
      m_prefix[line] = diffs;
    }
  }
  void Clear() { m_prefix.assign(1, 0); }
  int64_t GetCount() const { return static_cast<int64_t>(m_prefix.size()) - 1; }

  // The state of the 0-based line range from..to-1: beyond the end as soon as the range
  // reaches past the last line, else difference when one of its lines is.
  int State(int64_t from, int64_t to) const;
  // Lines per pixel row for a map of `height` rows: count / height, at least 1.
  static double Scale(int64_t count, int height);
  // The line range of a row: from ceil(scale * row) to ceil(scale * (row + 1)).
  static void RowRange(double scale, int row, int64_t& from, int64_t& to);

 private:
  std::vector<int64_t> m_prefix{0};  // m_prefix[i]: difference lines among lines 1..i
};
