// The navigation history (see qmNavigationHistory.h).
#include "qmNavigationHistory.h"

#include <algorithm>

void qmNavigationHistory::Add(ViewId view, int64_t position, bool merge, bool skipSameKind, int kind,
                              bool anyPosition) {
  if (!view) return;
  Entry& cur = slots_[static_cast<size_t>(current_)];
  if (cur.view == view && cur.kind == kind) {
    if (skipSameKind) return;
    if (merge && (anyPosition || cur.position == position)) {
      cur.position = position;
      return;
    }
  }
  const Entry entry{view, position, kind};
  if (current_ == 0 && !slots_[0].view) {
    slots_[0] = entry;
  } else if (current_ == kSlots - 1) {
    // Full at the end: the oldest entry goes.
    std::move(slots_.begin() + 1, slots_.end(), slots_.begin());
    slots_[kSlots - 1] = entry;
  } else {
    ++current_;
    // The entries after the old current one follow the new one; a full list loses its last.
    std::move_backward(slots_.begin() + current_, slots_.end() - 1, slots_.end());
    slots_[static_cast<size_t>(current_)] = entry;
  }
}

bool qmNavigationHistory::Goto(Host& host, ViewId caller, int64_t position, int direction) {
  // Each pass that meets a view it cannot show removes at least one entry, so this ends.
  for (;;) {
    const int64_t c = current_;
    int64_t i;
    if (direction > 0) {
      const int64_t t = c + direction;
      i = std::min<int64_t>(t, kSlots - 1);
      if (slots_[static_cast<size_t>(i)].view == caller && slots_[static_cast<size_t>(i)].position == position &&
          t < kSlots - 1)
        ++i;
      if (!slots_[static_cast<size_t>(i)].view) --i;
    } else {
      const Entry& cur = slots_[static_cast<size_t>(c)];
      // The first Back returns to the current entry when the caret has left it.
      i = (cur.view == caller && cur.position == position && c > 0) ? c - 1 : c;
    }
    if (i < 0 || i >= kSlots || !slots_[static_cast<size_t>(i)].view) return false;
    current_ = i;
    const Entry target = slots_[static_cast<size_t>(i)];
    if (host.CanShow(target.view)) {
      host.Show(target.view, caller, target.position);
      if (direction < 0) current_ = std::max<int64_t>(0, i + direction);
      return true;
    }
    Remove(target.view);
    current_ = std::max<int64_t>(0, current_);
  }
}

void qmNavigationHistory::Update(ViewId view, int64_t position, int64_t delta, bool skipCurrent) {
  if (!view) return;
  for (int i = 0; i < kSlots;) {
    Entry& e = slots_[static_cast<size_t>(i)];
    if (e.view != view || (skipCurrent && i == current_)) {
      ++i;
      continue;
    }
    if (delta >= 0) {
      if (e.position > position) e.position += delta;
    } else if (e.position >= position) {
      if (e.position + delta > position) {
        e.position += delta;
      } else {
        // Inside the deleted range: slot i now holds the next entry and is looked at again.
        RemoveSlot(i);
        continue;
      }
    }
    ++i;
  }
}

void qmNavigationHistory::Remove(ViewId view) {
  if (!view) return;
  for (int i = 0; i < kSlots;) {
    if (slots_[static_cast<size_t>(i)].view == view)
      RemoveSlot(i);
    else
      ++i;
  }
}

void qmNavigationHistory::RemoveSlot(int slot) {
  std::move(slots_.begin() + slot + 1, slots_.end(), slots_.begin() + slot);
  slots_[kSlots - 1] = Entry{};
  if (current_ >= slot && current_ > 0) --current_;
}

void qmNavigationHistory::Clear() {
  slots_.fill(Entry{});
  current_ = 0;
}

int qmNavigationHistory::Count() const {
  int n = 0;
  while (n < kSlots && slots_[static_cast<size_t>(n)].view) ++n;
  return n;
}
