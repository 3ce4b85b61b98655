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
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale::getDefault()));
  if (!format) return wxString();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(when.GetValue().GetValue()), text);
  if (text.isEmpty()) return wxString();
  std::string utf8;
  text.toUTF8String(utf8);
  return wxString::FromUTF8(utf8) + " " + when.Format("%X");
}

}  // namespace kor
