// The user's preferred language and the date-and-time text of file lists, shared by both
// programs.
#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

namespace kor {

// The first entry of the user's preferred languages exactly as the system gives it ("de_DE.UTF-8",
// "en-GB"); empty when the system lists none.
wxString GetFirstPreferredLanguage();
// The user's first preferred language as a locale name ("en_GB", "zh_CN"); empty when the
// system lists none.
wxString GetSysLanguage();
// The locale name for one preferred-language entry ("zh-Hant-TW" gives "zh_TW", "es-419"
// gives "es_419").
wxString SysLanguageName(const wxString& preferred);
// The date in the medium date style of the current locale, a blank, and the time in the
// locale's time form; empty for an invalid date.
wxString GetFinderDateTimeString(const wxDateTime& when);

}  // namespace kor
