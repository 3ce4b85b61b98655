// Reading and writing the stored font descriptions.
#include "FontDescription.h"

#include <wx/tokenzr.h>

namespace {

// Fails on empty text or trailing characters and leaves value untouched. The range test matters
// where long is 64 bits wide: 2147483648 parses there but would not fit an int.
bool ReadInt(const wxString& text, int& value) {
  long v = 0;
  if (!text.ToLong(&v) || v < -2147483647L - 1 || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

qmFontDescription qmFontDescription::FromText(const wxString& text) {
  qmFontDescription d;
  // Empty fields are kept so that each part stays at its fixed index; "0;10;1;2;3;0;" still yields
  // seven parts, the last being an empty face name.
  const wxArrayString parts = wxStringTokenize(text, ";", wxTOKEN_RET_EMPTY_ALL);
  // version 0: size;family;style;weight;underlined;face;encoding
  if (parts.size() < 7 || parts[0] != "0") return d;
  int underlined = 0;
  // The fields are read straight into d, so a failure returns a fresh description rather than a
  // half-filled one.
  if (!ReadInt(parts[1], d.pointSize) || !ReadInt(parts[2], d.family) || !ReadInt(parts[3], d.style) ||
      !ReadInt(parts[4], d.weight) || !ReadInt(parts[5], underlined) || d.pointSize <= 0)
    return qmFontDescription();
  d.underlined = underlined != 0;
  d.faceName = parts[6];
  // The encoding is optional, and an unreadable one becomes 0 without rejecting the rest.
  if (parts.size() > 7 && !ReadInt(parts[7], d.encoding)) d.encoding = 0;
  d.ok = true;
  return d;
}

wxString qmFontDescription::ToText() const {
  if (!ok) return wxString();
  return wxString::Format("0;%d;%d;%d;%d;%d;", pointSize, family, style, weight, underlined ? 1 : 0) +
         faceName + wxString::Format(";%d", encoding);
}

// Two descriptions that are not ok compare equal whatever their other fields hold.
bool qmFontDescription::operator==(const qmFontDescription& o) const {
  if (ok != o.ok) return false;
  return !ok || (pointSize == o.pointSize && family == o.family && style == o.style &&
                 weight == o.weight && underlined == o.underlined && faceName == o.faceName &&
                 encoding == o.encoding);
}
