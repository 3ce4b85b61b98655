// Small free functions of the compare program that several windows share: the interface
// language code of web addresses, the installed-application tests, integer texts, and helpers
// over the word-selection record and the ignore options.
#pragma once
#include <wx/string.h>

#include "stTMSIgnoreOptions.h"
#include "stWordSelection.h"

// Kind 1: the query suffix of a help or welcome page address ("?ln=de"); kind 2: the English
// language name ("german"); any other kind: the short code ("de"). English for any language
// without a page of its own.
void GetAppLanguageString(int kind, wxString& out);

// The editor's executable: "quillmark" beside our own executable, else on PATH. Fills path,
// or empties it when there is none.
bool IsQuillmarkAvaliable(wxString& path);
// Our own executable; fills path, or empties it.
bool IsTwinlensAvaliable(wxString& path);
// Applications this platform does not have: false, path untouched.
bool IsQMStudioAvaliable(wxString& path);
bool IsWardstoneAvaliable(wxString& path);

// The page about a related program, `page` being its folder and file ("ipm_QM/ipm_QM.html"):
// under the interface language's resource folder when there is one (a trailing separator
// dropped), else under the shared resources folder.
wxString twRelatedPagePath(const wxString& shareFolder, const wxString& languageFolder, const wxString& page);

// Radix 16: lower-case hexadecimal of the value as unsigned 32 bits; any other radix: decimal.
void kor_itot_S(int value, wxString& out, int radix);
// The same text into a wide buffer of `size` characters, always terminated; cut to fit.
void kor_itot_s(int value, wchar_t* buffer, int size, int radix);

// Copies the selection state (not the texts, buffers or reset flags).
void CopyWordSelectionData(stWordSelection& destination, const stWordSelection& source);
// Copies every field; true when one of them differed.
bool CopyIgnoreOptions(stTMSIgnoreOptions& destination, const stTMSIgnoreOptions& source);
void ResetIgnoreOptions(stTMSIgnoreOptions* options);
// The current compare settings of the group "IgnoreOptions"; nothing unless fromSettings.
void ReadIgnoreOptions(stTMSIgnoreOptions* options, bool fromSettings);

inline int Bool2Int(bool value) { return value ? 1 : 0; }
inline bool Int2Bool(int value) { return value != 0; }
