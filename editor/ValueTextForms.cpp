// Text forms of stored values and records. Reading never fails: text that does not parse gives
// the stated defaults and missing record fields keep the record's values.
#include "ValueTextForms.h"

#include <climits>

#include "korHelpers.h"
#include "korStoredText.h"

const wxString FILESTATE::DELIMETER = wxS("|");

namespace {

bool IsFormSpace(wxChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int HexDigit(wxChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Applies `read` to the fields of `text` split at `sep`, by position, and stops at the first
// position that has no field.
template <typename Read>
void ReadFields(const wxString& text, wxChar sep, size_t count, Read read) {
  const wxArrayString fields = SplitStoredText(text, sep);
  for (size_t i = 0; i < count && i < fields.size(); ++i) read(i, fields[i]);
}

}  // namespace

wxArrayString SplitStoredText(const wxString& text, wxChar separator) {
  return kor::SplitStoredText(text, separator);
}

long long ParseStoredDecimal(const wxString& text) {
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && IsFormSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned long long magnitude = 0;
  bool overflow = false;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = text[i] - '0';
    if (magnitude > (ULLONG_MAX - digit) / 10) overflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  if (negative) {
    if (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
    return magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN
                                                                       : -static_cast<long long>(magnitude);
  }
  if (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
  return static_cast<long long>(magnitude);
}

// --- scalars -------------------------------------------------------------------------------

void FromString(wxString& value, const wxString& text, const wxString&, const wxString&) {
  value = kor::FromHexString(text);
}
void ToString(const wxString& value, wxString& text, const wxString&, const wxString&) {
  text = kor::ToHexString(value);
}

void FromString(int& value, const wxString& text, const wxString&, const wxString&) {
  value = static_cast<int>(static_cast<unsigned int>(ParseStoredDecimal(text)));  // low 32 bits
}
void ToString(const int& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%d", value);
}

void FromString(long long& value, const wxString& text, const wxString&, const wxString&) {
  value = ParseStoredDecimal(text);
}
void ToString(const long long& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%lld", value);
}

void FromString(unsigned char& value, const wxString& text, const wxString&, const wxString&) {
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && IsFormSpace(text[i])) ++i;
  if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < n && HexDigit(text[i + 2]) >= 0)
    i += 2;
  unsigned long long v = 0;
  for (; i < n && HexDigit(text[i]) >= 0; ++i) v = (v << 4) | static_cast<unsigned>(HexDigit(text[i]));
  value = static_cast<unsigned char>(v & 0xFF);
}
void ToString(const unsigned char& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("0x%02x", static_cast<unsigned>(value));
}

void FromString(bool& value, const wxString& text, const wxString&, const wxString&) {
  value = !text.IsSameAs(wxS("false"), false);
}
void ToString(const bool& value, wxString& text, const wxString&, const wxString&) {
  text = value ? wxS("true") : wxS("false");
}

void FromString(wxArrayString& value, const wxString& text, const wxString& param1, const wxString&) {
  value.clear();
  for (const wxString& field : SplitStoredText(text, '|')) value.push_back(kor::FromHexString(field));
  // "N|1" in the row's first parameter: a single stored item fills the list to N items.
  const size_t bar = param1.find('|');
  if (value.size() == 1 && bar != wxString::npos && bar + 1 < param1.length() &&
      ParseStoredDecimal(param1.substr(bar + 1)) != 0) {
    const long long count = ParseStoredDecimal(param1.substr(0, bar));
    const wxString item = value[0];
    for (long long i = 1; i < count && i < 1000000; ++i) value.push_back(item);
  }
}
void ToString(const wxArrayString& value, wxString& text, const wxString&, const wxString&) {
  text = kor::JoinHexTexts(value);
}

void FromString(wxRect& value, const wxString& text, const wxString&, const wxString&) {
  int v[4] = {0, 0, 0, 0};
  ReadFields(text, '|', 4, [&](size_t i, const wxString& f) {
    FromString(v[i], f, wxString(), wxString());
  });
  value = wxRect(v[0], v[1], v[2], v[3]);
}
void ToString(const wxRect& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%d|%d|%d|%d", value.x, value.y, value.width, value.height);
}

void FromString(qmFileEncoding& value, const wxString& text, const wxString& p1, const wxString& p2) {
  int id = 0;
  FromString(id, text, p1, p2);
  value = id == 0 ? GetSystemEncoding() : static_cast<qmFileEncoding>(id);
}
void ToString(const qmFileEncoding& value, wxString& text, const wxString&, const wxString&) {
  text = wxString::Format("%d", static_cast<int>(value));
}

// --- records -------------------------------------------------------------------------------

void FromString(BOOKMARK& value, const wxString& text, const wxString& p1, const wxString& p2) {
  ReadFields(text, ':', 4, [&](size_t i, const wxString& f) {
    switch (i) {
      case 0: FromString(value.name, f, p1, p2); break;
      case 1: FromString(value.text, f, p1, p2); break;
      case 2: FromString(value.line, f, p1, p2); break;
      case 3: FromString(value.column, f, p1, p2); break;
    }
  });
}
void ToString(const BOOKMARK& value, wxString& text, const wxString&, const wxString&) {
  text = kor::ToHexString(value.name) + ':' + kor::ToHexString(value.text) + ':' +
         wxString::Format("%lld:%lld", value.line, value.column);
}

void FromString(std::vector<BOOKMARK>& value, const wxString& text, const wxString& p1,
                const wxString& p2) {
  value.clear();
  for (const wxString& field : SplitStoredText(text, '|')) {
    BOOKMARK b;
    FromString(b, field, p1, p2);
    value.push_back(b);
  }
}
void ToString(const std::vector<BOOKMARK>& value, wxString& text, const wxString& p1,
              const wxString& p2) {
  text.clear();
  wxString item;
  for (size_t i = 0; i < value.size(); ++i) {
    ToString(value[i], item, p1, p2);
    if (i) text += '|';
    text += item;
  }
}

void FromString(FILEFILTER& value, const wxString& text, const wxString& p1, const wxString& p2) {
  ReadFields(text, ':', 2, [&](size_t i, const wxString& f) {
    FromString(i == 0 ? value.description : value.pattern, f, p1, p2);
  });
}
void ToString(const FILEFILTER& value, wxString& text, const wxString&, const wxString&) {
  text = kor::ToHexString(value.description) + ':' + kor::ToHexString(value.pattern);
}

void FromString(qmHiddenRanges& value, const wxString& text, const wxString& p1, const wxString& p2) {
  value.clear();
  for (const wxString& field : SplitStoredText(text, '|')) {
    std::pair<long long, long long> range(0, 0);
    ReadFields(field, ':', 2, [&](size_t i, const wxString& f) {
      FromString(i == 0 ? range.first : range.second, f, p1, p2);
    });
    value.push_back(range);
  }
}
void ToString(const qmHiddenRanges& value, wxString& text, const wxString&, const wxString&) {
  text.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (i) text += '|';
    text += wxString::Format("%lld:%lld", value[i].first, value[i].second);
  }
}

FILESTATE::FILESTATE()
    : hexMode(false), encoding(qmENCODING_UTF8), lineTerminator(1), fileSize(0), browserView(false),
      splitMode(0), filePosition(0), column(0), line(0), columnMode(false), wordWrap(false) {}

void FILESTATE::FromString(const wxString& text, const wxString& p1, const wxString& p2) {
  ReadFields(text, DELIMETER[0], 12, [&](size_t i, const wxString& f) {
    switch (i) {
      case 0: ::FromString(wordWrap, f, p1, p2); break;
      case 1: ::FromString(columnMode, f, p1, p2); break;
      case 2: ::FromString(hexMode, f, p1, p2); break;
      case 3: ::FromString(encoding, f, p1, p2); break;
      case 4: ::FromString(lineTerminator, f, p1, p2); break;
      case 5: ::FromString(filePosition, f, p1, p2); break;
      case 6: ::FromString(column, f, p1, p2); break;
      case 7: ::FromString(language, f, p1, p2); break;
      case 8: ::FromString(fileSize, f, p1, p2); break;
      case 9: ::FromString(line, f, p1, p2); break;
      case 10: ::FromString(browserView, f, p1, p2); break;
      case 11: ::FromString(splitMode, f, p1, p2); break;
    }
  });
}

wxString FILESTATE::ToString(const wxString& p1, const wxString& p2) const {
  wxString text, field;
  auto add = [&](const auto& v, bool last = false) {
    ::ToString(v, field, p1, p2);
    text += field;
    if (!last) text += DELIMETER;
  };
  add(wordWrap);
  add(columnMode);
  add(hexMode);
  add(encoding);
  add(lineTerminator);
  add(filePosition);
  add(column);
  add(language);
  add(fileSize);
  add(line);
  add(browserView);
  add(splitMode, true);
  return text;
}

void FromString(FILESTATE& value, const wxString& text, const wxString& p1, const wxString& p2) {
  value.FromString(text, p1, p2);
}
void ToString(const FILESTATE& value, wxString& text, const wxString& p1, const wxString& p2) {
  text = value.ToString(p1, p2);
}

void FromString(qmFileOptions& value, const wxString& text, const wxString& p1, const wxString& p2) {
  ReadFields(text, '|', 8, [&](size_t i, const wxString& f) {
    switch (i) {
      case 0: FromString(value.binary, f, p1, p2); break;
      case 1: FromString(value.readOnly, f, p1, p2); break;
      case 2: FromString(value.writeBOM, f, p1, p2); break;
      case 3: FromString(value.encoding, f, p1, p2); break;
      case 4: FromString(value.lineTerminator, f, p1, p2); break;
      case 5: FromString(value.line, f, p1, p2); break;
      case 6: FromString(value.column, f, p1, p2); break;
      case 7: FromString(value.path, f, p1, p2); break;
    }
  });
}
void ToString(const qmFileOptions& value, wxString& text, const wxString& p1, const wxString& p2) {
  wxString field;
  text.clear();
  ToString(value.binary, field, p1, p2);   text += field + '|';
  ToString(value.readOnly, field, p1, p2); text += field + '|';
  ToString(value.writeBOM, field, p1, p2); text += field + '|';
  text += wxString::Format("%d|%d|%lld|%lld|", static_cast<int>(value.encoding),
                           value.lineTerminator, value.line, value.column);
  text += kor::ToHexString(value.path);
}
