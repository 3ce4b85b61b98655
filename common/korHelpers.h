// Small shared helpers of the maker's library: the hex text form of stored texts, UUIDs,
// finding command-line programs and installed locales, the program's folder, and byte/wide
// string routines.
#pragma once
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace kor {

// Hex text form: two upper-case hex digits per UTF-8 byte ("abc" -> "616263").
wxString ToHexString(const wxString& text);
// Decodes the hex text form; invalid UTF-8 gives an empty text.
wxString FromHexString(const wxString& hex);
// Decodes the hex text form strictly: false, `text` unchanged, for an odd length, a character
// that is no hex digit, a zero byte or bytes that are no UTF-8 text.
bool DecodeHexString(const wxString& hex, wxString& text);

// A new UUID: 36 upper-case characters, 8-4-4-4-12.
wxString GenerateUUID();

// The first path of the list that names an existing file, or empty.
wxString FindFileInArray(const wxArrayString& paths);
// Path of the `which` program, or empty.
wxString GetWhich();
// The full path that `which` prints for a program, or empty. The name is passed as one
// argument; no shell sees it.
wxString Which(const wxString& program);
// Empties the list and fills it with the output lines of `locale -a`; "C" when none.
void GetInstalledLocales(wxArrayString& locales);
// Folder of the running executable (symbolic links resolved), or empty.
wxString GetAppPath(bool withTrailingSeparator);

// Case maps over Latin-1 letters (bytes, or wide characters up to 0xFF), the same in both
// directions and in every locale. The multiplication and division signs are left alone. A byte
// buffer that holds any well-formed multi-byte UTF-8 character is UTF-8 text: only its ASCII
// letters are mapped, so no byte of a longer character (nor a stray byte) changes.
void ToLower(char* buffer, int length);
void ToLower(wchar_t* buffer, int length);
void ToUpper(char* buffer, int length);
void ToUpper(wchar_t* buffer, int length);

// Removes leading blanks and tabs; returns how many.
int string_trimleft(std::string& text);
int string_trimleft(std::wstring& text);
// Removes trailing tabs, line feeds, carriage returns and blanks; returns how many.
int string_trimright(std::string& text);
int string_trimright(std::wstring& text);
// Removes every occurrence of c; returns how many.
int string_strip(std::string& text, char c);
int string_strip(std::wstring& text, wchar_t c);
// Replaces every occurrence of c by replacement; returns how many.
int string_replace(std::string& text, char c, char replacement);
int string_replace(std::wstring& text, wchar_t c, wchar_t replacement);

// Removes every c from a NUL-terminated buffer in place; returns the buffer.
char* strstrip(char* text, char c);
wchar_t* strstrip(wchar_t* text, wchar_t c);
// Copies at most n characters of source, ending before the first stop character or NUL,
// and always terminates: destination holds n + 1 characters. Returns destination.
char* strncpyc(char* destination, const char* source, char stop, int n);
wchar_t* strncpyc(wchar_t* destination, const wchar_t* source, wchar_t stop, int n);
// Occurrences of c among the first n characters (stops at a NUL).
int strncntc(const char* text, char c, int n);
int strncntc(const wchar_t* text, wchar_t c, int n);
// Index of the n-th occurrence (from 1) of c before the first NUL, or -1.
int strnchr(const char* text, char c, int n);
int strnchr(const wchar_t* text, wchar_t c, int n);

// The path relative to base: empty when path is not base or below it (compared exactly,
// at a "/" boundary), "." when it is base itself; no trailing "/".
std::wstring StripBasePath(const std::wstring& base, const std::wstring& path);

}  // namespace kor
