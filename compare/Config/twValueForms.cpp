#include "twValueForms.h"

#include <climits>

#include "korHelpers.h"
#include "korStoredText.h"

namespace twValueText {

namespace {
int DigitValue(wxUniChar c) {
  const auto v = c.GetValue();
  if (v >= '0' && v <= '9') return static_cast<int>(v - '0');
  if (v >= 'a' && v <= 'z') return static_cast<int>(v - 'a' + 10);
  if (v >= 'A' && v <= 'Z') return static_cast<int>(v - 'A' + 10);
  return 99;
}
bool IsBlank(wxUniChar c) {
  const auto v = c.GetValue();
  return v == ' ' || (v >= '\t' && v <= '\r');
}
}  // namespace

long long ReadNumber(const wxString& text, int base, bool* overflow) {
  if (overflow) *overflow = false;
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (base == 16 && i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < n && DigitValue(text[i + 2]) < 16)
    i += 2;
  // Magnitude up to 2^63 fits an unsigned 64-bit number; the negative limit needs that much.
  const unsigned long long limit = negative ? 1ULL << 63 : (1ULL << 63) - 1;
  unsigned long long magnitude = 0;
  bool digits = false;
  for (; i < n; ++i) {
    const int d = DigitValue(text[i]);
    if (d >= base) break;
    digits = true;
    if (magnitude > (limit - static_cast<unsigned long long>(d)) / static_cast<unsigned>(base)) {
      if (overflow) *overflow = true;
      return negative ? LLONG_MIN : LLONG_MAX;
    }
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  if (!digits) return 0;
  if (negative) return magnitude == (1ULL << 63) ? LLONG_MIN : -static_cast<long long>(magnitude);
  return static_cast<long long>(magnitude);
}

wxArrayString SplitBars(const wxString& text) { return kor::SplitStoredText(text, '|'); }

namespace {
// A whole decimal number within [least, most]: blanks, a sign, digits and nothing else.
bool IsWholeDecimal(const wxString& text, long long least, long long most) {
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == n) return false;
  for (; i < n; ++i)
    if (DigitValue(text[i]) >= 10) return false;
  bool overflow = false;
  const long long v = ReadNumber(text, 10, &overflow);
  return !overflow && v >= least && v <= most;
}
bool IsHexText(const wxString& text) {
  wxString decoded;
  return text.empty() || kor::DecodeHexString(text, decoded);
}
}  // namespace

template <>
bool IsReadableForm<int>(const wxString& text) {
  return IsWholeDecimal(text, INT_MIN, INT_MAX);
}
template <>
bool IsReadableForm<bool>(const wxString& text) {
  return text.CmpNoCase("true") == 0 || text.CmpNoCase("false") == 0;
}
template <>
bool IsReadableForm<wxString>(const wxString& text) {
  return IsHexText(text);
}
template <>
bool IsReadableForm<wxArrayString>(const wxString& text) {
  for (const wxString& piece : SplitBars(text))
    if (!IsHexText(piece)) return false;
  return true;
}
template <>
bool IsReadableForm<wxRect>(const wxString& text) {
  const wxArrayString pieces = SplitBars(text);
  if (pieces.size() > 4) return false;
  for (const wxString& piece : pieces)
    if (!IsWholeDecimal(piece, INT_MIN, INT_MAX)) return false;
  return true;
}

}  // namespace twValueText

using twValueText::ReadNumber;

namespace {
// Decimal as the toolkit reads it: a number beyond the 64-bit range reads 0.
long long ReadDecimal(const wxString& text) {
  bool overflow = false;
  const long long v = ReadNumber(text, 10, &overflow);
  return overflow ? 0 : v;
}
int Low32(long long v) { return static_cast<int>(static_cast<unsigned int>(v)); }
}  // namespace

void FromString(wxString& value, const wxString& text, const wxString&, const wxString&) {
  value = kor::FromHexString(text);
}
void ToString(const wxString& value, wxString& text, const wxString&, const wxString&) {
  text = kor::ToHexString(value);
}

void FromString(int& value, const wxString& text, const wxString&, const wxString&) {
  value = Low32(ReadDecimal(text));
}
void ToString(const int& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%d", value);
}

void FromString(long long& value, const wxString& text, const wxString&, const wxString&) {
  value = ReadNumber(text, 10);
}
void ToString(const long long& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%lld", value);
}

void FromString(unsigned char& value, const wxString& text, const wxString&, const wxString&) {
  bool overflow = false;
  const long long v = text.empty() ? 0 : ReadNumber(text, 16, &overflow);
  value = overflow ? 0 : static_cast<unsigned char>(static_cast<unsigned long long>(v) & 0xFF);
}
void ToString(const unsigned char& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("0x%02x", static_cast<unsigned>(value));
}

void FromString(bool& value, const wxString& text, const wxString&, const wxString&) {
  value = text.CmpNoCase("false") != 0;
}
void ToString(const bool& value, wxString& text, const wxString&, const wxString&) {
  text = value ? "true" : "false";
}

void FromString(wxArrayString& value, const wxString& text, const wxString& range1,
                const wxString&) {
  value.clear();
  for (const wxString& piece : twValueText::SplitBars(text)) value.Add(kor::FromHexString(piece));
  const size_t bar = range1.find('|');
  if (value.size() == 1 && bar != wxString::npos && bar + 1 < range1.length() &&
      ReadDecimal(range1.substr(bar + 1)) != 0) {
    const long long count = ReadDecimal(range1.substr(0, bar));
    const wxString item = value[0];
    while (static_cast<long long>(value.size()) < count) value.Add(item);
  }
}
void ToString(const wxArrayString& value, wxString& text, const wxString&, const wxString&) {
  text = kor::JoinHexTexts(value);
}

void FromString(wxRect& value, const wxString& text, const wxString&, const wxString&) {
  const wxArrayString pieces = twValueText::SplitBars(text);
  int fields[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < pieces.size(); ++i) fields[i] = Low32(ReadDecimal(pieces[i]));
  value = wxRect(fields[0], fields[1], fields[2], fields[3]);
}
void ToString(const wxRect& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%d|%d|%d|%d", value.x, value.y, value.width, value.height);
}
