// Text forms of the compare program's stored setting values. Every setting is kept as one
// text entry; each value type has a reader (FromString) and a writer (ToString). The two range
// texts travel with every call; only the list reader looks at the first one.
#pragma once
#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Texts: upper-case hex of the UTF-8 bytes; read in either case.
void FromString(wxString& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const wxString& value, wxString& text, const wxString& range1, const wxString& range2);
// Decimal; the low 32 bits of the number read count.
void FromString(int& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const int& value, wxString& text, const wxString& range1, const wxString& range2);
// Decimal; a number beyond the 64-bit range reads as the nearest limit.
void FromString(long long& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const long long& value, wxString& text, const wxString& range1, const wxString& range2);
// Written "0x%02x"; read in base 16 with an optional "0x", low 8 bits.
void FromString(unsigned char& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const unsigned char& value, wxString& text, const wxString& range1, const wxString& range2);
// "true"/"false"; only "false" in any case reads false.
void FromString(bool& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const bool& value, wxString& text, const wxString& range1, const wxString& range2);
// Items in the text form joined by "|". When one item is read and range1 is "N|R" with R not 0,
// the item is repeated up to N items.
void FromString(wxArrayString& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const wxArrayString& value, wxString& text, const wxString& range1, const wxString& range2);
// "x|y|width|height" in decimal; missing or unreadable parts read 0, extra parts are ignored.
void FromString(wxRect& value, const wxString& text, const wxString& range1, const wxString& range2);
void ToString(const wxRect& value, wxString& text, const wxString& range1, const wxString& range2);

namespace twValueText {
// The leading decimal number of a text as the toolkit's ToLong reads it: leading white space,
// an optional sign, the digits up to the first other character. No digits, or a number beyond
// the 64-bit range: 0 (with `overflow` set for the latter when given).
long long ReadNumber(const wxString& text, int base, bool* overflow = nullptr);
// Splits at "|": empty pieces before and between separators count, trailing empty pieces are
// dropped, an empty text gives none and a text of separators only gives one empty piece.
wxArrayString SplitBars(const wxString& text);

// Whether a stored text is one of the forms the type's reader takes without loss (in any case
// of its letters, with leading zeros or a missing rectangle part): a text that is not (a number
// with other characters after it or beyond the type's range, a truth value other than "true" or
// "false", hex that is no UTF-8 text, a rectangle of more than four parts) reads as a fallback
// that the user never wrote. T is one of the stored types of the setting table.
template <typename T>
bool IsReadableForm(const wxString& text);
}  // namespace twValueText
