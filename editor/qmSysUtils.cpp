// The editor's names for the shared preferred-language and date texts.
#include "qmSysUtils.h"

#include "korLocaleText.h"

wxString SysLanguageName(const wxString& preferred) { return kor::SysLanguageName(preferred); }

wxString GetSysLanguage() { return kor::GetSysLanguage(); }

wxString GetFinderDateTimeString(const wxDateTime& when) {
  return kor::GetFinderDateTimeString(when);
}
