// An ordered map from a text key to a value: entries stay in insertion order in a qmList,
// and a hash index on the case-folded key finds them. Keys match without regard to case; an
// entry keeps the spelling it was created with.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include <wx/object.h>
#include <wx/string.h>

#include "qmList.h"

// One entry of a wxIniMap.
template <class V>
struct IMA {
  wxString key;
  V value;
};

template <class V, class ARG>
class wxIniMap : public wxObject {
 public:
  typedef IMA<V> Entry;
  typedef qmListNode<Entry> Node;

  int GetCount() const { return list.GetCount(); }
  Node* GetStartPosition() const { return list.GetHead(); }

  bool Lookup(const wxString& key) const { return Find(key) != nullptr; }
  bool Lookup(const wxString& key, V& value) const {
    Node* node = Find(key);
    if (!node) return false;
    value = node->data.value;
    return true;
  }
  // The value of the key; a missing key is appended with a default value.
  V& operator[](const wxString& key) {
    if (Node* node = Find(key)) return node->data.value;
    return AppendEntry(Entry{key, V()})->data.value;
  }
  Node* Append(const wxString& key, ARG value) { return AppendEntry(Entry{key, V(value)}); }
  Node* Find(const wxString& key) const {
    auto it = index.find(Fold(key));
    return it == index.end() ? nullptr : it->second;
  }
  bool RemoveKey(const wxString& key) {
    Node* node = Find(key);
    if (!node) return false;
    RemoveNode(node);
    return true;
  }
  void RemoveNode(Node* node) {
    auto it = index.find(Fold(node->data.key));
    const bool indexed = it != index.end() && it->second == node;
    if (indexed) index.erase(it);
    list.RemoveAt(node);
    if (indexed && duplicates) Reindex();
  }
  // Gives the entry a new key in place; does not test whether newKey exists already (the
  // first of two entries with one key is the one found).
  bool RenameKey(const wxString& oldKey, const wxString& newKey) {
    Node* node = Find(oldKey);
    if (!node) return false;
    index.erase(Fold(node->data.key));
    node->data.key = newKey;
    // A clash, or an old key that another entry shares, needs the order to decide.
    if (duplicates || !index.emplace(Fold(newKey), node).second) Reindex();
    return true;
  }
  // Renumbers the keys of the entries that `skip` does not exclude: the k-th gets the key
  // formatted from `format` with start + k. Returns start plus the number renamed.
  int RenumberKeys(int start, const wchar_t* format, const std::function<bool(const Node*)>& skip) {
    int next = start;
    for (Node* node = list.GetHead(); node; node = node->next) {
      if (skip && skip(node)) continue;
      node->data.key = wxString::Format(format, next++);
    }
    if (next != start) Reindex();
    return next;
  }
  void RemoveAll() {
    list.RemoveAll();
    index.clear();
    duplicates = false;
  }

 private:
  struct Hash {
    size_t operator()(const wxString& s) const { return std::hash<std::wstring>()(s.ToStdWstring()); }
  };
  static wxString Fold(const wxString& key) { return key.Lower(); }
  Node* AppendEntry(const Entry& entry) {
    Node* node = list.AddTail(entry);
    Index(node);
    return node;
  }
  void Index(Node* node) {
    auto result = index.emplace(Fold(node->data.key), node);
    if (!result.second) duplicates = true;
  }
  void Reindex() {
    index.clear();
    duplicates = false;
    for (Node* node = list.GetHead(); node; node = node->next) Index(node);
  }

  qmList<Entry, const Entry&> list;
  std::unordered_map<wxString, Node*, Hash> index;
  bool duplicates = false;  // some key occurs twice (after a rename); removals then reindex
};
