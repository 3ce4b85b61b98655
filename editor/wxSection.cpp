// INI sections: typed reads and writes, the struct text form and the section's text.
#include "wxSection.h"

#include <cwchar>
#include <cwctype>

namespace {

bool NeedsQuotes(const wxString& value) {
  if (value.empty()) return false;
  auto special = [](wxUniChar c) { return c == '\t' || c == ' ' || c == '\'' || c == '"'; };
  return special(value[0]) || special(value.Last());
}

int HexValue(wxUniChar c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c.GetValue() - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c.GetValue() - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c.GetValue() - 'a' + 10);
  return 0;
}

}  // namespace

bool wxSection::DelKey(const wchar_t* key) {
  if (!key) {
    Empty();
    return true;
  }
  if (!entries.RemoveKey(key)) return false;
  modified = true;
  return true;
}

bool wxSection::GetNextKey(__qmNode*& position, wxString*& key, wxString*& value) const {
  if (!position) return false;
  key = &position->data.key;
  value = &position->data.value;
  position = position->next;
  return true;
}

template <class Collector>
int wxSection::Collect(Collector& collector, bool keys) const {
  int n = 0;
  for (__qmNode* node = GetStartPosition(); node; node = node->next) {
    if (IsCommentKey(node->data.key)) continue;
    collector.Add(keys ? node->data.key : node->data.value);
    ++n;
  }
  return n;
}

int wxSection::GetKeys(wxArrayString& keys) const {
  wxKeyCollector<wxString, const wchar_t*> collector(&keys);
  return Collect(collector, true);
}

int wxSection::GetValues(wxArrayString& values) const {
  wxValueCollector<wxString, const wchar_t*> collector(&values);
  return Collect(collector, false);
}

bool wxSection::EnumKeys(EnumCallback callback, long userData) {
  if (!callback) return false;
  bool result = true;
  __qmNode* node = GetStartPosition();
  while (node) {
    __qmNode* next = node->next;
    bool remove = false;
    result = callback(&node->data.key, &node->data.value, userData, remove);
    if (remove) {
      entries.RemoveNode(node);
      modified = true;
    }
    if (!result) break;
    node = next;
  }
  return result;
}

bool wxSection::RenameKey(const wxString& oldKey, const wxString& newKey) {
  if (!entries.RenameKey(oldKey, newKey)) return false;
  modified = true;
  return true;
}

int wxSection::RenumberKeys(int start, const wchar_t* format) {
  const int next = entries.RenumberKeys(start, format, [](const __qmNode* node) { return IsCommentKey(node->data.key); });
  if (next != start) modified = true;
  return next;
}

wxString wxSection::GetString(const wxString& key, const wchar_t* def) const {
  if (__qmNode* node = entries.Find(key)) return node->data.value;
  return def ? wxString(def) : wxString();
}

long long wxSection::GetInt(const wxString& key, long long def) const {
  __qmNode* node = entries.Find(key);
  if (!node) return def;
  return TextToInt(node->data.value);
}

long long wxSection::TextToInt(const wxString& text) {
  long long value = 0;
  return std::swscanf(text.wc_str(), L"%lld", &value) == 1 ? value : 0;
}

bool wxSection::TextToBool(const wxString& text) {
  // The C library's atoi: leading blanks, a sign and digits, truncated to int.
  return static_cast<int>(std::wcstol(text.wc_str(), nullptr, 10)) != 0;
}

bool wxSection::GetBool(const wxString& key, bool def) const {
  __qmNode* node = entries.Find(key);
  if (!node) return def;
  return TextToBool(node->data.value);
}

bool wxSection::GetStruct(const wxString& key, void* buffer, size_t length) const {
  if (!buffer || length == 0) return false;
  __qmNode* node = entries.Find(key);
  if (!node) return false;
  return TextToStruct(node->data.value, buffer, length);
}

bool wxSection::TextToStruct(const wxString& text, void* buffer, size_t length) {
  if (!buffer || length == 0) return false;
  if (text.length() / 2 != length + 1) return false;
  auto* bytes = static_cast<unsigned char*>(buffer);
  unsigned sum = 0;
  for (size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<unsigned char>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
    sum += bytes[i];
  }
  const unsigned check = static_cast<unsigned>(HexValue(text[2 * length]) * 16 + HexValue(text[2 * length + 1]));
  return (sum & 0xFF) == check;
}

bool wxSection::WriteString(const wxString& key, const wchar_t* value) {
  entries[key] = value ? wxString(value) : wxString();
  modified = true;
  return true;
}

bool wxSection::WriteBool(const wxString& key, bool value) {
  return WriteString(key, wxString::Format("%d", value ? 1 : 0).wc_str());
}

bool wxSection::WriteInt(const wxString& key, long long value) {
  return WriteString(key, wxString::Format("%lld", value).wc_str());
}

wxString wxSection::StructToText(const void* data, size_t length) {
  static const char digits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  wxString text;
  text.reserve(2 * length + 2);
  unsigned sum = 0;
  for (size_t i = 0; i < length; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
    sum += bytes[i];
  }
  text += digits[(sum >> 4) & 0xF];
  text += digits[sum & 0xF];
  return text;
}

bool wxSection::WriteStruct(const wxString& key, const void* data, size_t length) {
  if (!data || length == 0) return false;
  return WriteString(key, StructToText(data, length).wc_str());
}

void wxSection::Empty() {
  if (entries.GetCount() > 0) modified = true;
  entries.RemoveAll();
}

wxString wxSection::EntryLine(const wxString& key, const wxString& value) {
  if (IsCommentKey(key)) return value;
  if (NeedsQuotes(value)) return key + "=\"" + value + "\"";
  return key + "=" + value;
}

std::vector<wxString> wxSection::Lines() const {
  std::vector<wxString> lines;
  lines.reserve(static_cast<size_t>(entries.GetCount()));
  for (__qmNode* node = GetStartPosition(); node; node = node->next) lines.push_back(EntryLine(node->data.key, node->data.value));
  return lines;
}

wxString wxSection::Section(wchar_t separator) const {
  if (entries.GetCount() == 0) return wxString();
  wxString text;
  for (__qmNode* node = GetStartPosition(); node; node = node->next) {
    text += EntryLine(node->data.key, node->data.value);
    text += wxUniChar(separator);
  }
  text += wxUniChar(separator);
  return text;
}

void wxSection::AddItem(const wchar_t* key, const wchar_t* value) {
  const wxString k = key ? wxString(key) : wxString();
  const wxString v = value ? wxString(value) : wxString();
  if (__qmNode* node = entries.Find(k)) {
    node->data.value = v;
    return;
  }
  entries.Append(k, v.wc_str());
}
