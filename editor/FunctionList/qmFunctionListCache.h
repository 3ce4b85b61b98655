// The function list's result cache: entries by key, each stamped with the second it was stored.
// When the cache is full, a store first removes the entry stored earliest before the current
// second (the first in key order among entries of that second); entries of the current second
// are never removed, so the cache may grow past its size within one second. The entries are
// also kept ordered by their stamp, so the oldest is found without walking them all.
#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include <wx/datetime.h>

// The current second as a store's stamp: the clock read as it stands (the toolkit's Now goes
// through the local calendar, which looks up the time zone file on every call).
inline wxDateTime qmFunctionListCacheNow() { return wxDateTime(std::time(nullptr)); }

// Entry must have a wxDateTime member `storedAt`.
template <class Key, class Entry>
class qmFunctionListCache {
 public:
  // The entry under `key`, null when none.
  const Entry* Find(const Key& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  // Stamps `entry` with `now` (to the second) and stores it under `key`, replacing an entry under
  // the same key; when the cache holds `limit` entries or more, the oldest entry stored before
  // now's second goes first.
  void Store(const Key& key, Entry entry, wxDateTime now, size_t limit) {
    now.SetMillisecond(0);
    if (entries_.size() >= limit && !order_.empty() && order_.begin()->first < Stamp(now)) {
      entries_.erase(order_.begin()->second);
      order_.erase(order_.begin());
    }
    entry.storedAt = now;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
      order_.erase({Stamp(it->second.storedAt), key});
      it->second = std::move(entry);
    } else {
      it = entries_.emplace(key, std::move(entry)).first;
    }
    order_.insert({Stamp(now), key});
  }
  size_t Size() const { return entries_.size(); }
  void Clear() {
    entries_.clear();
    order_.clear();
  }
  // Every entry, in key order.
  const std::map<Key, Entry>& Entries() const { return entries_; }

 private:
  static wxLongLong_t Stamp(const wxDateTime& t) { return t.GetValue().GetValue(); }

  std::map<Key, Entry> entries_;
  std::set<std::pair<wxLongLong_t, Key>> order_;  // (stored at, key), oldest first
};
