// Preferred language and date texts from the system's locale settings.
#include "korLocaleText.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>
#include <wx/uilocale.h>

namespace kor {

namespace {

// ICU's formatting library is opened the first time a date is formatted: the compare program
// never formats one at all, and the library (some 900 KB of symbol and relocation tables read at
// load) would otherwise be mapped and relocated at every start. Its names carry its version
// (udat_open is udat_open_72): the header's own renaming gives the name to look up.
#define KOR_ICU_NAME2(x) #x
#define KOR_ICU_NAME(x) KOR_ICU_NAME2(x)

struct DateFormatCalls {
  decltype(&udat_open) open = nullptr;
  decltype(&udat_format) format = nullptr;
  decltype(&udat_close) close = nullptr;
};

// Null when the library or one of its calls cannot be found: no date text then.
const DateFormatCalls* DateCalls() {
  static const DateFormatCalls* const calls = []() -> const DateFormatCalls* {
    void* library = dlopen("libicui18n.so." KOR_ICU_NAME(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static DateFormatCalls found;
    found.open = reinterpret_cast<decltype(&udat_open)>(dlsym(library, KOR_ICU_NAME(udat_open)));
    found.format = reinterpret_cast<decltype(&udat_format)>(dlsym(library, KOR_ICU_NAME(udat_format)));
    found.close = reinterpret_cast<decltype(&udat_close)>(dlsym(library, KOR_ICU_NAME(udat_close)));
    return found.open && found.format && found.close ? &found : nullptr;
  }();
  return calls;
}

struct DateFormatClose {
  void operator()(UDateFormat* format) const { DateCalls()->close(format); }
};

}  // namespace

wxString SysLanguageName(const wxString& preferred) {
  if (preferred.StartsWith("zh-Hans")) return "zh_CN";
  if (preferred.StartsWith("zh-Hant")) return "zh_TW";
  wxString name = preferred;
  if (name.length() > 2 && name[2] == '-') name[2] = '_';
  return name;
}

wxString GetFirstPreferredLanguage() {
  const wxVector<wxString> languages = wxUILocale::GetPreferredUILanguages();
  return languages.empty() ? wxString() : languages[0];
}

wxString GetSysLanguage() {
  const wxString first = GetFirstPreferredLanguage();
  return first.empty() ? first : SysLanguageName(first);
}

wxString GetFinderDateTimeString(const wxDateTime& when) {
  if (!when.IsValid()) return wxString();
  const DateFormatCalls* calls = DateCalls();
  if (!calls) return wxString();
  // Making the format reads the locale's data (about a tenth of a millisecond): it is made
  // again only when the default locale changes. One a thread, as a format is not shared.
  thread_local std::string formatLocale;
  thread_local std::unique_ptr<UDateFormat, DateFormatClose> format;
  const char* locale = uloc_getDefault();
  if (!format || formatLocale != locale) {
    UErrorCode status = U_ZERO_ERROR;
    // The medium date style and no time, as the date formatter's date instance makes it.
    format.reset(calls->open(UDAT_NONE, UDAT_MEDIUM, locale, nullptr, -1, nullptr, -1, &status));
    if (U_FAILURE(status)) format.reset();
    formatLocale = locale;
  }
  if (!format) return wxString();
  UChar text[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      calls->format(format.get(), static_cast<UDate>(when.GetValue().GetValue()), text, 128, nullptr, &status);
  if (U_FAILURE(status) || length <= 0) return wxString();
  char utf8[512];
  int32_t bytes = 0;
  u_strToUTF8(utf8, sizeof utf8, &bytes, text, length, &status);
  if (U_FAILURE(status) || bytes <= 0) return wxString();
  return wxString::FromUTF8(utf8, bytes) + " " + when.Format("%X");
}

}  // namespace kor
