// Folded line ranges: the walks run over the union of the ranges (kept as disjoint runs), so
// nested, touching and line-sharing ranges count each hidden line once.
#include "qmHiddenLines.h"

#include <algorithm>

namespace {

bool IsRange(const std::pair<long long, long long>& r) { return r.first >= 0 && r.first <= r.second; }

}  // namespace

void qmHiddenLines::Assign(const qmHiddenRanges& stored) {
  ranges.clear();
  ranges.reserve(stored.size());
  for (const auto& r : stored)
    if (IsRange(r)) ranges.push_back(r);
  // Ranges gathered line by line mostly come in order already.
  if (!std::is_sorted(ranges.begin(), ranges.end())) std::sort(ranges.begin(), ranges.end());
  ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
  Rebuild();
}

void qmHiddenLines::Clear() {
  ranges.clear();
  Rebuild();
}

void qmHiddenLines::Rebuild() {
  runs.clear();
  maxLastUpTo.clear();
  maxLastUpTo.reserve(ranges.size());
  long long maxLast = -1;
  for (const auto& r : ranges) {
    maxLast = std::max(maxLast, r.second);
    maxLastUpTo.push_back(maxLast);
    // A range that starts on or right after the current run's last line continues it: no
    // visible line lies between them.
    if (!runs.empty() && r.first <= runs.back().second + 1)
      runs.back().second = std::max(runs.back().second, r.second);
    else
      runs.push_back(r);
  }
}

long long qmHiddenLines::RunOf(long long line) const {
  auto it = std::lower_bound(runs.begin(), runs.end(), line,
                             [](const std::pair<long long, long long>& r, long long l) { return r.second < l; });
  if (it == runs.end() || it->first > line) return -1;
  return it - runs.begin();
}

bool qmHiddenLines::IsHidden(long long line) const { return RunOf(line) >= 0; }

long long qmHiddenLines::GetVisibleLineCount(long long first, long long last) const {
  if (last < first) return 0;
  long long count = last - first + 1;
  auto it = std::lower_bound(runs.begin(), runs.end(), first,
                             [](const std::pair<long long, long long>& r, long long l) { return r.second < l; });
  for (; it != runs.end() && it->first <= last; ++it)
    count -= std::min(it->second, last) - std::max(it->first, first) + 1;
  return std::max(count, 0LL);
}

long long qmHiddenLines::GetVisibleLine(long long line, long long count) const {
  if (count == 0) {
    const long long run = RunOf(line);
    if (run < 0) return line;
    return std::max(runs[size_t(run)].first - 1, 0LL);
  }
  if (count > 0) {
    long long pos = line, left = count;
    // The first run that ends after the start; the runs before it cannot be met.
    size_t i = size_t(std::lower_bound(runs.begin(), runs.end(), pos,
                                       [](const std::pair<long long, long long>& r, long long l) {
                                         return r.second <= l;
                                       }) -
                      runs.begin());
    for (;; ++i) {
      if (i == runs.size()) return pos + left;
      const long long a = runs[i].first, b = runs[i].second;
      if (a > pos) {
        const long long gap = a - pos - 1;  // visible lines between the position and the run
        if (left <= gap) return pos + left;
        left -= gap;
      }
      pos = b;  // the next step lands on b + 1, which no run holds
    }
  }
  long long pos = line, left = -count;
  // The last run that starts before the start position.
  long long j = (std::lower_bound(runs.begin(), runs.end(), pos,
                                  [](const std::pair<long long, long long>& r, long long l) { return r.first < l; }) -
                 runs.begin()) -
                1;
  for (;; --j) {
    if (j < 0) return std::max(pos - left, 0LL);
    const long long a = runs[size_t(j)].first, b = runs[size_t(j)].second;
    if (b < pos) {
      const long long gap = pos - b - 1;
      if (left <= gap) return pos - left;
      left -= gap;
    }
    pos = a;
  }
}

long long qmHiddenLines::NextVisibleLine(long long line, bool forward) const {
  if (line <= 0 || runs.empty()) return line;
  const long long run = RunOf(line);
  if (run < 0) return line;
  return forward ? runs[size_t(run)].second + 1 : runs[size_t(run)].first - 1;
}

bool qmHiddenLines::LinesHidden(long long first, long long last) const {
  // The ranges that start at or before `first` form a prefix; one of them reaches `last` when
  // the largest last line among them does.
  const size_t k = size_t(std::upper_bound(ranges.begin(), ranges.end(), first,
                                           [](long long f, const std::pair<long long, long long>& r) {
                                             return f < r.first;
                                           }) -
                          ranges.begin());
  return k > 0 && maxLastUpTo[k - 1] >= last;
}

long long qmHiddenLines::HiddenRunEnd(long long last) const {
  const long long run = RunOf(last);
  if (run < 0) return last;
  return last > 0 ? runs[size_t(run)].second : last - 1;
}

bool qmHiddenLines::Add(long long first, long long last) {
  const std::pair<long long, long long> r(first, last);
  if (!IsRange(r)) return false;
  auto at = std::lower_bound(ranges.begin(), ranges.end(), r);
  if (at != ranges.end() && *at == r) return false;
  ranges.insert(at, r);
  Rebuild();
  return true;
}

bool qmHiddenLines::Remove(long long first, long long last) {
  const size_t before = ranges.size();
  ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                              [&](const std::pair<long long, long long>& r) {
                                return r.first <= first && r.second >= last;
                              }),
               ranges.end());
  if (ranges.size() == before) return false;
  Rebuild();
  return true;
}

bool qmHiddenLines::UpdateLineNumbers(long long line, long long delta) {
  if (delta == 0 || ranges.empty()) return false;
  qmHiddenRanges moved;
  moved.reserve(ranges.size());
  const long long removedLast = delta < 0 ? line - delta - 1 : line - 1;  // line .. line + |delta| - 1
  for (auto r : ranges) {
    if (delta < 0 && ((r.first >= line && r.first <= removedLast) || (r.second >= line && r.second <= removedLast)))
      continue;
    if (line < r.second) {
      r.second += delta;
      if (line < r.first) r.first += delta;
    }
    moved.push_back(r);
  }
  Assign(moved);
  return true;
}

bool qmHiddenLines::FollowChange(long long firstLine, long long lastLine, long long delta) {
  // Lines added and removed to no change of the count still rewrote the lines between.
  if (ranges.empty()) return false;
  qmHiddenRanges kept;
  kept.reserve(ranges.size());
  bool changed = false;
  for (auto r : ranges) {
    if (r.second >= firstLine && r.first <= lastLine) {
      changed = true;
      continue;
    }
    if (r.first > lastLine && delta != 0) {
      r.first += delta;
      r.second += delta;
      changed = true;
    }
    kept.push_back(r);
  }
  if (!changed) return false;
  Assign(kept);
  return true;
}

bool qmHiddenLines::RemoveFrom(long long line) {
  const size_t before = ranges.size();
  ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                              [&](const std::pair<long long, long long>& r) { return r.second >= line; }),
               ranges.end());
  if (ranges.size() == before) return false;
  Rebuild();
  return true;
}
