// Texts of the file errors that opening or mapping a compare file can meet, by errno value.
#pragma once
#include <wx/string.h>

// The message for an errno value; `joiner` is the white space between the parts of the texts
// that have two or three parts. An unknown value gives an empty text.
wxString twxFileErrorText(int code, const wxString& joiner);

// Title of the box that shows these texts.
extern const wchar_t* const kTwxFileErrorTitle;

// Longest path, in characters, that a compare file accepts.
constexpr size_t kTwxMaxPathChars = 782;
// True when a path is over that limit; such a path is refused wherever it enters a side, never
// cut (a cut path names another file).
inline bool twIsPathTooLong(const wxString& path) { return path.length() > kTwxMaxPathChars; }
// The refusal: "The path is longer than 782 characters."
wxString twPathTooLongMessage();
