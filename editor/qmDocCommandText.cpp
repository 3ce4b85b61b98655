#include "qmDocCommandText.h"

#include <iterator>

#include "commandid.h"

wxString qmWebSearchWords(const wxString& words) {
  static const char kHex[] = "0123456789ABCDEF";
  const wxScopedCharBuffer utf8 = words.utf8_str();
  wxString out;
  for (size_t i = 0; i < utf8.length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (c == ' ') {
      out += wxT('+');
    } else if (unreserved) {
      out += wxUniChar(c);
    } else {
      out += wxT('%');
      out += wxUniChar(kHex[c >> 4]);
      out += wxUniChar(kHex[c & 0xF]);
    }
  }
  return out;
}

wxString qmWebSearchAddress(const wxString& pattern, const wxString& words) {
  wxString address = pattern;
  address.Replace(wxT("$K"), qmWebSearchWords(words), true);
  return address;
}

qmFileEOL qmLineTerminatorOfCommand(int id) {
  static const qmFileEOL kTypes[] = {qmEOL_CRLF, qmEOL_LF, qmEOL_LF, qmEOL_LF, qmEOL_LF, qmEOL_CR};
  static_assert(ID_FILE_CONVERT_TOCR - ID_FILE_CONVERT_TOCRLF + 1 == std::size(kTypes),
                "one terminator type per id from CR LF to CR");
  if (id < ID_FILE_CONVERT_TOCRLF || id > ID_FILE_CONVERT_TOCR) return qmEOL_LF;
  return kTypes[id - ID_FILE_CONVERT_TOCRLF];
}

wxString qmDateTimeText(const wxDateTime& when) { return when.FormatDate() + wxT(" ") + when.FormatTime(); }
