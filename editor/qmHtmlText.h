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

// ---- the HTML toolbar's templates ----

// A template of the HTML toolbar without its bars: every "|" removed, and the index of the
// first one in the template (where the selection or the caret goes), npos without any.
struct qmHtmlTemplateText {
  std::wstring text;
  size_t bar = std::wstring::npos;
};
qmHtmlTemplateText qmHtmlSplitTemplate(const std::wstring& templ);

// The colour commands' template from a colour entry: the entry up to and including its first
// ":" (nothing without one), " #", the colour as six lower-case hexadecimal digits, a double
// quote and ">|</div>".
std::wstring qmHtmlColorTemplate(const std::wstring& entry, unsigned red, unsigned green, unsigned blue);

// The list commands' items of a selected text: the text cut at every `eol`, each piece (the
// empty one after a last `eol` included) as a tab, "<li>", the piece, "</li>" and `eol`.
std::wstring qmHtmlListItems(const std::wstring& selected, const std::wstring& eol);

// The HTML protector's script for an HTML block: the doctype, the NOSCRIPT line, the SCRIPT
// tag, one document.write(unescape("...")) line for every 40 characters of the block and the
// closing SCRIPT tag, each line ended by `eol`. A character is escaped as "%" and two
// upper-case hexadecimal digits up to 255; above it as "%u" and four (a character beyond
// U+FFFF as its two UTF-16 halves), which unescape reads back as the one character; a stand-in
// of a zero or of a byte that was no character as that byte.
std::wstring qmHtmlProtectorScript(const std::wstring& block, const std::wstring& eol);
