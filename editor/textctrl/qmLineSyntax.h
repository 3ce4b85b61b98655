// The syntax state at the start of a display line: block comment, open line comment or string,
// nesting depths, and the stack of embedded languages with the switches the line makes.
#pragma once
#include <cstddef>
#include <cstring>

namespace qmSyntax {
// A switch position that ends a line's switch list.
constexpr int kSwitchEnd = 4097;
// Switches take effect only at positions up to this one within a line.
constexpr int kSwitchLimit = 4096;
constexpr int kMaxSwitches = 8;
constexpr int kStackSize = 8;

// Bits of LS::flags.
constexpr int kLineComment = 0x01;
constexpr int kLineContinued = 0x02;
constexpr int kString1 = 0x04;
constexpr int kString2 = 0x08;
constexpr int kTriple = 0x10;
constexpr int kLiteral = 0x20;
constexpr int kStringBits = kString1 | kString2 | kTriple | kLiteral;
// Markup only: the line starts inside a tag (after a '<' whose '>' has not come yet).
constexpr int kInTag = 0x40;

// Language types that the scanners and the embedded-language search treat specially.
enum LangType {
  C_LANG = 1,
  FORTRAN_LANG = 3,
  PLB_LANG = 6,
  VB_LANG = 7,
  VBSCRIPT_LANG = 8,
  ASP_LANG = 9,
  CSHARP_LANG = 10,
  CSS_LANG = 11,
  LATEX_LANG = 12,
  HTML_LANG = 13,
  HTML4_LANG = 17,
  JAVA_LANG = 18,
  JSCRIPT_LANG = 19,
  ECMA_LANG = 20,
  PHP_LANG = 21,
  PYTHON_LANG = 22,
  XML_LANG = 23,
  XSL_LANG = 24,
  USER_LANG = 31
};

// Whether the quotes of a language of type `type` open strings only inside a tag, as the
// attribute values of XML and HTML: in element text an apostrophe or a quotation mark is text.
inline bool QuotesInTagsOnly(long long type) {
  return (type >= HTML_LANG && type <= HTML4_LANG) || type == XML_LANG || type == XSL_LANG;
}

// Whether a '<' followed by `c` begins a tag: a name, an end tag, a declaration, a comment or a
// processing instruction. A '<' before a blank, a digit, a quote or the like is text (as in
// `a < b` or `"<"`).
inline bool BeginsTag(wchar_t c) {
  const wchar_t lower = static_cast<wchar_t>(c | 0x20);
  return (lower >= L'a' && lower <= L'z') || c == L'_' || c == L':' || c == L'/' || c == L'!' || c == L'?' ||
         c >= 0x80;
}

// Whether the quotes of the tag that a '<' begins, text[at] being the character after it (the
// line ends at `end`), open strings. They do in every tag but a processing instruction, whose
// text is its own (`<?pi it's ?>`); the instructions named xml... (the XML declaration,
// `<?xml-stylesheet ...?>`) hold pseudo-attributes, whose values are strings.
inline bool QuotesOpenStringsIn(const wchar_t* text, long long at, long long end) {
  const wchar_t c = text[at];
  if (!BeginsTag(c)) return false;
  if (c != L'?') return true;
  if (end - at < 4) return false;
  return (text[at + 1] | 0x20) == L'x' && (text[at + 2] | 0x20) == L'm' && (text[at + 3] | 0x20) == L'l';
}

// Whether quotes open strings after a '<' outside comments and strings whose next character is
// text[at], `inTag` telling whether they did before it. A '<' that begins a tag gives that tag's
// own rule, also inside another tag: the declarations of a document type's internal subset
// (`<!DOCTYPE r [ <?pi it's ?> <!ENTITY a "b"> ]>`) each take theirs. One that begins none
// changes nothing.
inline bool QuotesOpenStringsAfterLess(bool inTag, const wchar_t* text, long long at, long long end) {
  return BeginsTag(text[at]) ? QuotesOpenStringsIn(text, at, end) : inTag;
}
}  // namespace qmSyntax

// One language switch of a line: from `position` on, `language` is in effect.
struct LSSwitch {
  int language = 0;
  int position = qmSyntax::kSwitchEnd;
  bool operator==(const LSSwitch& o) const { return language == o.language && position == o.position; }
};

// Line syntax state. Plain data, copied as a whole.
struct LS {
  int language = -1;        // language in effect at the line start, -1 none
  int blockComment = 0;     // 0 none, 1 block comment, -1 alternate block comment
  int flags = 0;            // qmSyntax::kLineComment ... kLiteral
  int commentDepth = 0;     // running nesting counters; may fall below 0
  int altCommentDepth = 0;
  bool hasSwitches = false; // the line switches language (then `switches` is used)
  LSSwitch switches[qmSyntax::kMaxSwitches];
  int depth = 0;            // index of the top of the language stack; counts on beyond 7
  int stack[qmSyntax::kStackSize] = {};

  // The language in effect according to the stack.
  int StackTop() const { return stack[depth < qmSyntax::kStackSize - 1 ? (depth < 0 ? 0 : depth) : qmSyntax::kStackSize - 1]; }

  // Every field equal. The fields before `hasSwitches`, and those from `switches` on, are
  // compared as the bytes they lie in: neither stretch holds padding.
  bool operator==(const LS& o) const;
  bool operator!=(const LS& o) const { return !(*this == o); }
};

static_assert(offsetof(LS, hasSwitches) == 5 * sizeof(int), "the fields before hasSwitches lie without padding");
static_assert(offsetof(LS, depth) == offsetof(LS, switches) + sizeof(LS::switches) &&
                  offsetof(LS, stack) == offsetof(LS, depth) + sizeof(int) &&
                  sizeof(LS) == offsetof(LS, stack) + sizeof(LS::stack),
              "the fields from switches on lie without padding");

inline bool LS::operator==(const LS& o) const {
  return std::memcmp(this, &o, offsetof(LS, hasSwitches)) == 0 && hasSwitches == o.hasSwitches &&
         std::memcmp(&switches, &o.switches, sizeof(LS) - offsetof(LS, switches)) == 0;
}
