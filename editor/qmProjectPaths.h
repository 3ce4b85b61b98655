// Paths a project stores and the paths the file system knows: normalising, relative forms,
// same-file tests, remote joins and folder names with " - " levels. None changes the working
// directory: a relative name resolves against `cwd`, or when that is null against the calling
// thread's wxSetPath folder, else the process's working directory.
#pragma once
#include <wx/string.h>

#include "wxSetPath.h"

// The normalised full path of a file name (empty for null); a remote file's name (an address
// or "account|/path", qmNamesRemoteFile) comes back unchanged, while a relative local name with
// a "|" in it ("notes|old.txt") is resolved like any other. Both names behave alike here.
wxString wxGetShortFileName(const wchar_t* path, const wchar_t* cwd = nullptr);
wxString wxGetLongFileName(const wchar_t* path, const wchar_t* cwd = nullptr);

// `path` relative to the directory `base`: true with the relative form in `out`. When `base`
// names no existing directory, `out` gets the normalised path and the result is true; with no
// base, `out` gets the normalised path and the result is false. A null or empty path, a path
// equal to the base, or one sharing no folder with it but the root gives false and leaves `out` alone.
bool wxGetPathRelativeTo(wxString& out, const wchar_t* path, const wchar_t* base, const wchar_t* cwd = nullptr);

// Whether two names denote one file: equal once normalised, or the same device and inode.
bool wxTheSameFiles(const wchar_t* a, const wchar_t* b, const wchar_t* cwd = nullptr);

// A remote directory joined with a path by '/'; the first "/|" after the first character
// loses its '/' unless a backslash stands before it.
wxString wxDoFtpPath(const wchar_t* base, const wchar_t* rel);

// A folder name built with " - " levels turned into a path, in place.
wxString& wxFolderToPath(wxString& name);
