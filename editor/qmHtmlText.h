// Text for web pages and addresses: characters that are special in HTML, and the Latin-1
// characters, as character entities; and percent-escapes applied or undone in the variants the
// HTML menus offer. Plain functions over wide text, without windows.
#pragma once
#include <cstddef>
#include <string>

// How text becomes HTML: named entities, named entities outside tags (tags and everything in
// them kept as they are), or numeric entities ("&#233;").
enum class qmHtmlEntityForm { Named, NamedOutsideTags, Numbers };

// The entity name of a character of the entity table ("quot", "amp", "lt", "gt" and the 96
// Latin-1 characters 160-255 as HTML 4 names them), or null for any other character.
const char* qmHtmlEntityName(unsigned long code);

// The text with every character of the entity table replaced as `form` says; every other
// character, NUL included, is copied.
std::wstring qmTextToHtml(const wchar_t* text, size_t length, qmHtmlEntityForm form);

// The percent-escape variants: every character escaped; escapes undone; raw URL encoding
// (letters, digits, "-", "." and "_" kept); the same keeping simple tags ("<b>", "</b>", "<>");
// URL encoding (a space as "+"); URL decoding (a "+" as a space).
enum class qmUrlCoding { Encode, Decode, RawEncode, RawEncodeKeepTags, UrlEncode, UrlDecode };

// The text coded as `coding` says. An escape is "%" and the character's code in upper-case
// hexadecimal, at least two digits; a stand-in of a zero character or of a byte that was no
// character is escaped as that byte. Decoding turns "%" and two hexadecimal digits into the
// character of that code (0-255; a zero as the editor's zero stand-in); a "%" without two
// hexadecimal digits after it is kept as it stands.
std::wstring qmUrlEncodeDecode(const wchar_t* text, size_t length, qmUrlCoding coding);
