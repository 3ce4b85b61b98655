// One section of an INI file: its keys and values in file order, comment lines kept as
// entries of their own, and a modified flag that tells the file writer what to rewrite.
#pragma once
#include <cstddef>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "wxIniMap.h"

typedef qmListNode<IMA<wxString>> __qmNode;

// Collect the keys or the values of a section into an array.
template <class K, class ARG>
class wxKeyCollector {
 public:
  explicit wxKeyCollector(wxArrayString* out) : array(out) {}
  virtual void Add(const wxString& text) {
    if (array) array->Add(text);
  }
  virtual ~wxKeyCollector() = default;

 private:
  wxArrayString* array;
};

template <class K, class ARG>
class wxValueCollector {
 public:
  explicit wxValueCollector(wxArrayString* out) : array(out) {}
  virtual void Add(const wxString& text) {
    if (array) array->Add(text);
  }
  virtual ~wxValueCollector() = default;

 private:
  wxArrayString* array;
};

class wxSection {
 public:
  // Comment entries: the key is this character followed by a hexadecimal number.
  static const wchar_t kCommentMark = L'\x01';
  static bool IsCommentKey(const wxString& key) { return !key.empty() && key[0] == kCommentMark; }

  typedef bool (*EnumCallback)(wxString* key, wxString* value, long userData, bool& remove);

  bool IsKey(const wxString& key) const { return entries.Lookup(key); }
  // A null key removes every entry.
  bool DelKey(const wchar_t* key);
  __qmNode* GetStartPosition() const { return entries.GetStartPosition(); }
  bool GetNextKey(__qmNode*& position, wxString*& key, wxString*& value) const;
  int GetCount() const { return entries.GetCount(); }
  int GetKeys() const { return entries.GetCount(); }
  int GetKeys(wxArrayString& keys) const;
  int GetValues(wxArrayString& values) const;
  bool EnumKeys(EnumCallback callback, long userData);
  bool RenameKey(const wxString& oldKey, const wxString& newKey);
  int RenumberKeys(int start, const wchar_t* format);

  wxString GetString(const wxString& key, const wchar_t* def = nullptr) const;
  long long GetInt(const wxString& key, long long def) const;
  bool GetBool(const wxString& key, bool def) const;
  bool GetStruct(const wxString& key, void* buffer, size_t length) const;

  bool WriteString(const wxString& key, const wchar_t* value);
  bool WriteBool(const wxString& key, bool value);
  bool WriteInt(const wxString& key, long long value);
  bool WriteStruct(const wxString& key, const void* data, size_t length);

  bool IsModified() const { return modified; }
  void SetModified() { modified = true; }
  void RemoveModified() { modified = false; }
  void Empty();

  // The section's lines, each followed by the separator, and one more separator at the end;
  // empty for an empty section.
  wxString Section(wchar_t separator) const;
  // The section's lines as the file writer writes them.
  std::vector<wxString> Lines() const;
  // Sets or appends an entry without touching the modified flag (for the file reader).
  void AddItem(const wchar_t* key, const wchar_t* value);

  // The struct text form of a binary block: hex digits of every byte, then of the byte sum.
  static wxString StructToText(const void* data, size_t length);
  // Decodes that form into `buffer`: false when the text's length does not fit `length` or the
  // sum differs (the decoded bytes are in the buffer then).
  static bool TextToStruct(const wxString& text, void* buffer, size_t length);
  // A stored number as the C library reads it ("%lld": leading blanks, a sign, digits; 0 when
  // none), and a stored flag (the leading integer is not 0).
  static long long TextToInt(const wxString& text);
  static bool TextToBool(const wxString& text);
  // The line of one entry: "key=value", the value quoted when it begins or ends with a blank,
  // a tab or a quote; a comment entry's line is its value.
  static wxString EntryLine(const wxString& key, const wxString& value);

 private:
  // Hands the keys (or values) of the entries that are not comments to the collector.
  template <class Collector>
  int Collect(Collector& collector, bool keys) const;

  bool modified = false;
  wxIniMap<wxString, const wchar_t*> entries;
};
