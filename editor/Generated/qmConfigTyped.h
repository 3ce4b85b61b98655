// Typed load and save of one setting row: a value under one key, a per-file map stored as
// a whole group, or a list stored as a whole group keyed by index. Included by qmConfig.h.
#pragma once

#include <algorithm>

#include "korHelpers.h"

namespace qmConfigDetail {
// The group key of list index i: the hex form of its decimal text (0 -> "30").
wxString IndexKey(size_t index);
// The index a list key stands for, or -1 when it is not the hex form of a decimal number.
long long KeyIndex(const wxString& key);
}  // namespace qmConfigDetail

template <typename T>
void qmConfig::LoadSetting(T& value, const wxString& group, const wxString& key,
                           const wxString& defaultText, const wxString& param1,
                           const wxString& param2, bool isVolatile) {
  const wxString stored = GetString(group, key, defaultText, isVolatile);
  FromString(value, stored, param1, param2);
  wxString canonical;
  ToString(value, canonical, param1, param2);
  const wxString readKey = ReadAsKey(group, key, isVolatile);
  // A missing entry reads as the default's text: the default's own longer form (a one-item list
  // standing for twenty) is written as before.
  if (canonical != stored && stored != defaultText) {
    readAs_[readKey] = canonical;
  } else {
    readAs_.erase(readKey);
  }
}

template <typename T>
void qmConfig::SaveSetting(const T& value, const wxString& group, const wxString& key,
                           const wxString& defaultText, const wxString& param1,
                           const wxString& param2, bool isVolatile) {
  wxString text;
  ToString(value, text, param1, param2);
  // A setting still at the value its entry read as keeps the entry's own text.
  const auto readAs = readAs_.find(ReadAsKey(group, key, isVolatile));
  if (readAs != readAs_.end()) {
    if (readAs->second == text) return;
    // Changed: from now on the entry holds the setting's own text.
    readAs_.erase(readAs);
  }
  // Only a text that differs from what the store holds (or from the default when it holds
  // nothing) is written, so unchanged settings leave the file alone.
  if (text != GetString(group, key, defaultText, isVolatile))
    WriteString(group, key, text, isVolatile);
}

template <typename V>
void qmConfig::LoadSettingAsMap(std::map<wxString, V>& map, const wxString& group,
                                const wxString& key, const wxString& defaultText,
                                const wxString& param1, const wxString& param2, bool isVolatile) {
  map.clear();
  std::vector<wxString> keys;
  GetGroupKeys(group, keys, isVolatile);
  for (const wxString& entry : keys) {
    // Entries are named by the hex form of a file path; a name that decodes to no path
    // (such as the bookmark-list keys that share the group "BookMarks") is not a file.
    const wxString path = kor::FromHexString(entry);
    if (path.empty())
      continue;
    V v{};
    const wxString stored = GetString(group, entry, defaultText, isVolatile);
    FromString(v, stored, param1, param2);
    // As for a single key: an entry that does not read back as itself keeps its text.
    wxString canonical;
    ToString(v, canonical, param1, param2);
    if (canonical != stored)
      readAs_[ReadAsKey(group, entry, isVolatile)] = canonical;
    else
      readAs_.erase(ReadAsKey(group, entry, isVolatile));
    map[path] = std::move(v);
  }
}

template <typename V>
void qmConfig::SaveSettingAsMap(const std::map<wxString, V>& map, const wxString& group,
                                const wxString& key, const wxString& defaultText,
                                const wxString& param1, const wxString& param2, bool isVolatile) {
  for (const auto& [path, v] : map) {
    const wxString entry = kor::ToHexString(path);
    if (entry.empty())
      continue;
    wxString text;
    ToString(v, text, param1, param2);
    // A file's entry still at the value it read as keeps the entry's own text.
    const auto readAs = readAs_.find(ReadAsKey(group, entry, isVolatile));
    if (readAs != readAs_.end()) {
      if (readAs->second == text)
        continue;
      readAs_.erase(readAs);
    }
    if (!text.empty())
      WriteString(group, entry, text, isVolatile);
    else
      DeleteString(group, entry, isVolatile);
  }
}

template <typename V>
void qmConfig::LoadSettingAsVector(std::vector<V>& list, const wxString& group,
                                   const wxString& key, const wxString& defaultText,
                                   const wxString& param1, const wxString& param2,
                                   bool isVolatile) {
  list.clear();
  std::vector<wxString> keys;
  GetGroupKeys(group, keys, isVolatile);
  // The store lists keys by name, which puts index 10 ("3130") between 1 and 2: restore
  // the index order. Keys that name no index follow, in the store's order.
  std::stable_sort(keys.begin(), keys.end(), [](const wxString& a, const wxString& b) {
    const long long ia = qmConfigDetail::KeyIndex(a), ib = qmConfigDetail::KeyIndex(b);
    if (ia < 0 || ib < 0)
      return ia >= 0 && ib < 0;
    return ia < ib;
  });
  for (const wxString& entry : keys) {
    V v{};
    const wxString stored = GetString(group, entry, defaultText, isVolatile);
    FromString(v, stored, param1, param2);
    // An item that does not read back as itself keeps its text in the place it is saved to.
    wxString canonical;
    ToString(v, canonical, param1, param2);
    const wxString place = ReadAsKey(group, qmConfigDetail::IndexKey(list.size()), isVolatile);
    if (canonical != stored)
      listReadAs_[place] = {canonical, stored};
    else
      listReadAs_.erase(place);
    list.push_back(std::move(v));
  }
}

template <typename V>
void qmConfig::SaveSettingAsVector(const std::vector<V>& list, const wxString& group,
                                   const wxString& key, const wxString& defaultText,
                                   const wxString& param1, const wxString& param2,
                                   bool isVolatile) {
  std::vector<wxString> written;
  for (size_t i = 0; i < list.size(); ++i) {
    const wxString entry = qmConfigDetail::IndexKey(i);
    wxString text;
    ToString(list[i], text, param1, param2);
    bool kept = false;
    const auto readAs = listReadAs_.find(ReadAsKey(group, entry, isVolatile));
    if (readAs != listReadAs_.end()) {
      kept = readAs->second.first == text;
      if (kept)
        text = readAs->second.second;
      else
        listReadAs_.erase(readAs);
    }
    if (!text.empty() || kept) {
      WriteString(group, entry, text, isVolatile);
      written.push_back(entry.Lower());
    } else {
      DeleteString(group, entry, isVolatile);
    }
  }
  // Every entry of the group was loaded into the list, so any entry the list no longer
  // accounts for (a shorter list, a stray key) is stale: left in place it would come back
  // as an extra item at the next start.
  std::vector<wxString> keys;
  GetGroupKeys(group, keys, isVolatile);
  for (const wxString& entry : keys)
    if (std::find(written.begin(), written.end(), entry.Lower()) == written.end())
      DeleteString(group, entry, isVolatile);
}
