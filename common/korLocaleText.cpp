// Preferred language and date texts from the system's locale settings.
#include "korLocaleText.h"

#include <memory>
#include <string>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <wx/uilocale.h>

namespace kor {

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
  // Making the format reads the locale's data (about a tenth of a millisecond): it is made
  // again only when the default locale changes. One a thread, as a format is not shared.
  thread_local std::string formatLocale;
  thread_local std::unique_ptr<icu::DateFormat> format;
  const icu::Locale& locale = icu::Locale::getDefault();
  if (!format || formatLocale != locale.getName()) {
    format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    formatLocale = locale.getName();
  }
  if (!format) return wxString();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(when.GetValue().GetValue()), text);
  if (text.isEmpty()) return wxString();
  std::string utf8;
  text.toUTF8String(utf8);
  return wxString::FromUTF8(utf8) + " " + when.Format("%X");
}

}  // namespace kor
