// The selected lines of a line list, held as runs of lines (see twSelectionList.h).
#include "twSelectionList.h"

#include <algorithm>

int64_t twSelectionList::Count() const {
  int64_t n = 0;
  for (const Run& r : m_runs) n += (static_cast<int64_t>(r.last) - r.first + 1) * static_cast<int64_t>(r.layers.size());
  return n;
}

// Runs ascend without overlapping, so only the run just before the first one starting beyond the
// line can hold it.
long twSelectionList::Find(int line) const {
  auto it = std::upper_bound(m_runs.begin(), m_runs.end(), line, [](int l, const Run& r) { return l < r.first; });
  if (it == m_runs.begin()) return -1;
  --it;
  return line <= it->last ? static_cast<long>(it - m_runs.begin()) : -1;
}

// Splitting 3..7 at 5 leaves 3..4 and 5..7 with equal layers. A line in a gap splits nothing, and
// the index is then where a run for it belongs.
size_t twSelectionList::SplitBefore(int line) {
  auto it = std::upper_bound(m_runs.begin(), m_runs.end(), line, [](int l, const Run& r) { return l < r.first; });
  size_t index = static_cast<size_t>(it - m_runs.begin());
  if (index > 0) {
    Run& r = m_runs[index - 1];
    if (r.first == line) return index - 1;
    if (line <= r.last) {
      Run tail{line, r.last, r.layers};
      r.last = line - 1;
      // The insertion may move the runs in memory, so `r` must not be used after it.
      m_runs.insert(m_runs.begin() + static_cast<long>(index), std::move(tail));
      return index;
    }
  }
  return index;
}

void twSelectionList::Add(int line, unsigned state, int anchor) {
  if (line < 0 || line > m_limit) return;
  const Layer layer{state, anchor};
  // Not below the first entry's line: the entry goes first.
  const bool atHead = m_runs.empty() || m_runs.front().first >= line;
  size_t at = SplitBefore(line);
  if (at < m_runs.size() && m_runs[at].first == line) {
    // The line is listed: keep it apart from the rest of its run.
    if (m_runs[at].last > line) SplitBefore(line + 1);
    // Taken only after the second split, which could invalidate a reference; the index holds
    // because that split inserts behind it.
    Run& r = m_runs[at];
    // The front layer is the one StateOf and ClearBits look at, so adding at the head changes what
    // they see, while adding elsewhere leaves the older entry in front.
    if (atHead) r.layers.insert(r.layers.begin(), layer);
    else r.layers.push_back(layer);
    return;
  }
  m_runs.insert(m_runs.begin() + static_cast<long>(at), Run{line, line, {layer}});
}

void twSelectionList::AddRange(int from, int to, unsigned state) {
  if (from < 0) from = 0;
  // `to` is exclusive but the limit itself may be listed, hence the + 1; the test keeps that sum
  // from overflowing.
  if (m_limit < INT32_MAX) to = std::min(to, m_limit + 1);
  if (to <= from) return;
  // The first line may go before the head; every later line follows its equals.
  Add(from, state, 0);
  ++from;
  if (to <= from) return;
  const Layer layer{state, 0};
  size_t i = SplitBefore(from);
  // With cuts at both ends, each run met below lies wholly inside the range and can take the layer
  // as a whole.
  if (to - 1 < INT32_MAX) SplitBefore(to);
  int next = from;
  while (next < to) {
    if (i < m_runs.size() && m_runs[i].first == next) {
      m_runs[i].layers.push_back(layer);
      next = m_runs[i].last + 1;
      ++i;
      continue;
    }
    // Fills the gap up to the next run: adding 2..8 over a run 4..6 creates 3..3, extends 4..6 by
    // a layer, then creates 7..8.
    const int end = i < m_runs.size() ? std::min(to, m_runs[i].first) : to;
    m_runs.insert(m_runs.begin() + static_cast<long>(i), Run{next, end - 1, {layer}});
    ++i;
    next = end;
  }
}

bool twSelectionList::RemoveFirstOf(int line) {
  // Checked first because SplitBefore answers a later run, or the end, for an unlisted line.
  if (Find(line) < 0) return false;
  size_t at = SplitBefore(line);
  if (m_runs[at].last > line) SplitBefore(line + 1);
  Run& r = m_runs[at];
  r.layers.erase(r.layers.begin());
  // A run without layers must not stay, since StateOf and Next read a layer unchecked.
  if (r.layers.empty()) m_runs.erase(m_runs.begin() + static_cast<long>(at));
  return true;
}

void twSelectionList::ClearFocus() {
  for (Run& r : m_runs)
    for (Layer& l : r.layers) l.state &= ~1u;
}

bool twSelectionList::ClearBits(int line, unsigned bits) {
  if (Find(line) < 0) return false;
  size_t at = SplitBefore(line);
  if (m_runs[at].last > line) SplitBefore(line + 1);
  m_runs[at].layers.front().state &= ~bits;
  return true;
}

unsigned twSelectionList::StateOf(int line) const {
  const long i = Find(line);
  return i < 0 ? 0u : m_runs[static_cast<size_t>(i)].layers.front().state;
}

bool twSelectionList::Contains(int line) const { return Find(line) >= 0; }

int twSelectionList::AnchorLine() const {
  // Anchored entries come from Add, which gives them a one-line run, so the run's first line is
  // exact.
  for (const Run& r : m_runs)
    for (const Layer& l : r.layers)
      if (l.anchor) return r.first;
  return -1;
}

int twSelectionList::FirstLine() const { return m_runs.empty() ? -1 : m_runs.front().first; }
int twSelectionList::LastLine() const { return m_runs.empty() ? -1 : m_runs.back().last; }

int twSelectionList::LastWith(unsigned bits) const {
  for (auto r = m_runs.rbegin(); r != m_runs.rend(); ++r)
    for (const Layer& l : r->layers)
      if (l.state & bits) return r->last;
  return -1;
}

int twSelectionList::FirstWith(unsigned bits) const {
  for (const Run& r : m_runs)
    for (const Layer& l : r.layers)
      if (l.state & bits) return r.first;
  return -1;
}

twSelectionList::Position twSelectionList::First() const {
  Position p;
  if (!m_runs.empty()) {
    p.valid = true;
    p.line = m_runs.front().first;
  }
  return p;
}

// Goes through a line's layers before the next line: 3..4 with two layers yields 3, 3, 4, 4. The
// position holds plain indices, so the list must not change during a walk.
twSelectionList::Entry twSelectionList::Next(Position& pos) const {
  Entry e;
  if (!pos.valid || pos.run >= m_runs.size()) {
    pos.valid = false;
    return e;
  }
  const Run& r = m_runs[pos.run];
  e.line = pos.line;
  e.state = r.layers[pos.layer].state;
  e.anchor = r.layers[pos.layer].anchor;
  if (++pos.layer >= r.layers.size()) {
    pos.layer = 0;
    if (pos.line < r.last) {
      ++pos.line;
    } else if (++pos.run < m_runs.size()) {
      pos.line = m_runs[pos.run].first;
    } else {
      pos.valid = false;
    }
  }
  return e;
}

std::vector<twSelectionList::Entry> twSelectionList::Entries() const {
  std::vector<Entry> out;
  for (Position p = First(); p.valid;) out.push_back(Next(p));
  return out;
}

void twSelectionList::Click(int line, bool control, bool shift, int count) {
  if (line < 0) return;
  m_limit = count;
  if (!control && !shift) RemoveAll();
  ClearFocus();
  // Read after the clearing but before the range is added, which would make the list non-empty.
  const int anchor = empty() ? 1 : 0;
  if (shift) {
    const int a = AnchorLine();
    // Anchor 5 and a click on 2 list 2..4 with state 0; with nothing listed below 2, the Add that
    // follows puts the selected entry in front.
    if (a > 0) AddRange(std::min(a, line), std::max(a, line), 0);
  }
  Add(line, 3, anchor);
}

void twSelectionList::SelectSingle(int line, int count) {
  m_limit = count;
  RemoveAll();
  if (line < 0) return;
  // A line past the end is pulled back to `count`: 15 with a count of 10 selects 10.
  Add(std::min(line, std::max(count, 0)), 3, 1);
}
