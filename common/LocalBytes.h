// Wide text as bytes of the C library's current multibyte encoding, for console and log output.
#pragma once
#include <string>

#include <wx/string.h>

namespace kor {
namespace detail {
// Text the encoding cannot hold comes out as UTF-8 rather than being lost.
inline std::string LocalBytes(const wxString& text) {
  wxCharBuffer mb = text.mb_str(wxConvLibc);
  if (mb.length() > 0 || text.empty()) return std::string(mb.data(), mb.length());
  return text.utf8_string();
}
}  // namespace detail
}  // namespace kor
