// An array of unsigned values kept as runs, for the tables of the aligned display: a side's
// real lines sit on consecutive rows between two difference blocks, so a table with an entry
// a line or a row holds a few runs a block instead of an entry each.
//   Steps = true: inside a run each value is the one before plus one (rows of lines);
//   Steps = false: a run holds one value (the block of lines).
// A run of value 0 holds zeros in both forms. Values are set in ascending index order as a
// table is built (anything else is taken too, at the cost of a split); entries can be inserted
// and erased afterwards, those behind them moving on or back as in a vector.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <bool Steps>
class twRunArray {
 public:
  size_t Size() const { return m_nSize; }
  bool Empty() const { return m_nSize == 0; }
  // Runs held (for tests and sizing).
  size_t Runs() const { return m_Runs.size(); }

  // n zero entries, nothing else.
  void Assign(size_t n) {
    m_Runs.clear();
    m_nSize = n;
    m_nEnd = 0;
  }
  // Room for `runs` runs ahead, for a table built in one pass: grown a run at a time, each
  // larger room was a copy and the rooms left behind stayed in the allocator. Room for runs
  // never made is not touched.
  void Reserve(size_t runs) { m_Runs.reserve(runs); }
  void Clear() {
    std::vector<Run>().swap(m_Runs);
    m_nSize = m_nEnd = 0;
  }

  uint32_t Get(size_t i) const {
    if (i >= m_nEnd) return 0;
    const Run& r = *RunAt(i);
    return ValueIn(r, i);
  }

  void Set(size_t i, uint32_t value) {
    if (i >= m_nSize) return;
    if (i >= m_nEnd) {
      Append(i, value);
      return;
    }
    if (Get(i) == value) return;
    const size_t k = Isolate(i);
    m_Runs[k].value = value;
  }

  // A new entry at `at` (at most Size()); those from there on move one on.
  void Insert(size_t at, uint32_t value) {
    if (at > m_nSize) return;
    ++m_nSize;
    if (at >= m_nEnd) {
      // Inside or after the zeros behind the runs: they stay zeros.
      if (value != 0) Append(at, value);
      return;
    }
    size_t k = Split(at);  // the run that starts at `at`
    for (size_t j = k; j < m_Runs.size(); ++j) ++m_Runs[j].first;
    m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(k), Run{static_cast<uint32_t>(at), value});
    ++m_nEnd;
  }

  // Removes the entry at `at`; those after it move one back.
  void Erase(size_t at) {
    if (at >= m_nSize) return;
    --m_nSize;
    if (at >= m_nEnd) return;
    const size_t k = Isolate(at);
    m_Runs.erase(m_Runs.begin() + static_cast<std::ptrdiff_t>(k));
    for (size_t j = k; j < m_Runs.size(); ++j) --m_Runs[j].first;
    --m_nEnd;
  }

  // For an array of ascending values (zeros only after them): the index of `value`, or
  // SIZE_MAX when it holds none.
  size_t IndexOf(uint32_t value) const {
    if (value == 0 || m_Runs.empty()) return SIZE_MAX;
    // The last run that starts at or below the value; zero runs (only at the front and the
    // end) are passed over.
    auto it = std::partition_point(m_Runs.begin(), m_Runs.end(),
                                   [value](const Run& r) { return r.value == 0 ? r.first == 0 : r.value <= value; });
    while (it != m_Runs.begin()) {
      --it;
      if (it->value == 0) continue;
      const size_t i = it->first + (Steps ? value - it->value : 0);
      if (i < EndOf(static_cast<size_t>(it - m_Runs.begin())) && ValueIn(*it, i) == value) return i;
      return SIZE_MAX;
    }
    return SIZE_MAX;
  }

 private:
  struct Run {
    uint32_t first;  // index of its first entry
    uint32_t value;  // value of its first entry
  };

  static uint32_t ValueIn(const Run& r, size_t i) {
    return r.value == 0 || !Steps ? r.value : r.value + static_cast<uint32_t>(i - r.first);
  }
  size_t EndOf(size_t k) const { return k + 1 < m_Runs.size() ? m_Runs[k + 1].first : m_nEnd; }
  // The run holding index i (< m_nEnd).
  const Run* RunAt(size_t i) const {
    auto it = std::upper_bound(m_Runs.begin(), m_Runs.end(), i,
                               [](size_t v, const Run& r) { return v < r.first; });
    return &*(it - 1);
  }
  size_t RunIndex(size_t i) const { return static_cast<size_t>(RunAt(i) - m_Runs.data()); }

  // Sets entry i at or after the end of the runs; the entries between stay zeros.
  void Append(size_t i, uint32_t value) {
    if (i > m_nEnd && (m_Runs.empty() || m_Runs.back().value != 0))
      m_Runs.push_back(Run{static_cast<uint32_t>(m_nEnd), 0});
    if (m_Runs.empty() || ValueIn(m_Runs.back(), i) != value)
      m_Runs.push_back(Run{static_cast<uint32_t>(i), value});
    m_nEnd = i + 1;
  }
  // Makes a run start at index i (< m_nEnd); answers its number.
  size_t Split(size_t i) {
    const size_t k = RunIndex(i);
    if (m_Runs[k].first == i) return k;
    const Run tail{static_cast<uint32_t>(i), ValueIn(m_Runs[k], i)};
    m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(k + 1), tail);
    return k + 1;
  }
  // Makes index i (< m_nEnd) a run of its own; answers its number.
  size_t Isolate(size_t i) {
    const size_t k = Split(i);
    if (i + 1 < m_nEnd) Split(i + 1);
    return k;
  }

  std::vector<Run> m_Runs;  // ascending by first; the first starts at 0
  size_t m_nSize = 0;
  size_t m_nEnd = 0;  // the entries from here on are zeros
};
