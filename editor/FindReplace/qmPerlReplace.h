// Replacement texts of the Perl dialect: the escapes converted when the replace text is set,
// and the expansion for one match (group references, case commands, character escapes).
#pragma once

#include <cwctype>
#include <string>
#include <vector>

#include <boost/regex.hpp>

namespace qmPerlReplace {

inline int ToUpperChar(int c, char) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline int ToLowerChar(int c, char) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline int ToUpperChar(int c, wchar_t) { return int(std::towupper(wint_t(c))); }
inline int ToLowerChar(int c, wchar_t) { return int(std::towlower(wint_t(c))); }

template <typename charT>
std::basic_string<charT> Widen(const char* text) {
  std::basic_string<charT> out;
  for (; *text; ++text) out += charT(*text);
  return out;
}

}  // namespace qmPerlReplace

// Turns \r, \n and \t into CR, LF and TAB; a doubled backslash stays doubled for the expansion.
template <typename charT>
std::basic_string<charT> convertReplaceString(const std::basic_string<charT>& text) {
  std::basic_string<charT> out;
  for (size_t i = 0; i < text.size(); ++i) {
    const charT c = text[i];
    if (c != charT('\\') || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const charT e = text[i + 1];
    if (e == charT('r')) out += charT('\r');
    else if (e == charT('n')) out += charT('\n');
    else if (e == charT('t')) out += charT('\t');
    else {
      out += c;
      out += e;
    }
    ++i;
  }
  return out;
}

// Replaces every `what` in `target` by `with`, searching on after each inserted text.
template <typename charT>
void replaceInString(std::basic_string<charT>& target, const std::basic_string<charT>& what,
                     const std::basic_string<charT>& with) {
  if (what.empty()) return;
  size_t at = 0;
  while ((at = target.find(what, at)) != std::basic_string<charT>::npos) {
    target.replace(at, what.size(), with);
    at += with.size();
  }
}

namespace qmPerlReplace {
// The placeholder of the references of group N (one digit).
template <typename charT>
const std::basic_string<charT>& GroupMark(const std::basic_string<charT>& number) {
  static const std::vector<std::basic_string<charT>> marks = [] {
    std::vector<std::basic_string<charT>> m;
    for (int n = 0; n <= 9; ++n) m.push_back(Widen<charT>("<kor-re") + charT('0' + n) + charT('>'));
    return m;
  }();
  return marks[size_t(number[0] - charT('0'))];
}
}  // namespace qmPerlReplace

// Marks the references \N and $N of group N (one digit) with a placeholder.
template <typename charT>
void modifyReplaceStringInit(std::basic_string<charT>& replace, const std::basic_string<charT>& number) {
  const std::basic_string<charT>& mark = qmPerlReplace::GroupMark(number);
  replaceInString(replace, charT('\\') + number, mark);
  replaceInString(replace, charT('$') + number, mark);
}

// Puts the group's text in place of its placeholders, every backslash of it doubled so that the
// escape pass gives it back unchanged.
template <typename charT>
void modifyReplaceStringReplace(std::basic_string<charT>& replace, const std::basic_string<charT>& number,
                                const std::basic_string<charT>& group) {
  std::basic_string<charT> safe;
  for (charT c : group) {
    safe += c;
    if (c == charT('\\')) safe += c;
  }
  replaceInString(replace, qmPerlReplace::GroupMark(number), safe);
}

// The escape pass: case commands \L \U \E, \c, \x and \0 character escapes, others literal.
template <typename charT>
std::basic_string<charT> ApplyReplaceEscapes(const std::basic_string<charT>& text) {
  std::basic_string<charT> out;
  bool lower = false, upper = false;
  auto put = [&](int c) {
    if (upper) c = qmPerlReplace::ToUpperChar(c, charT());
    else if (lower) c = qmPerlReplace::ToLowerChar(c, charT());
    out += charT(c);
  };
  auto digit = [](charT c, int base) -> int {
    int v = -1;
    if (c >= charT('0') && c <= charT('9')) v = int(c - charT('0'));
    else if (c >= charT('a') && c <= charT('f')) v = int(c - charT('a')) + 10;
    else if (c >= charT('A') && c <= charT('F')) v = int(c - charT('A')) + 10;
    return v < base ? v : -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const charT c = text[i];
    if (c != charT('\\') || i + 1 >= text.size()) {
      put(int(c));
      continue;
    }
    const charT e = text[++i];
    switch (int(e)) {
      case 'L': lower = true; break;
      case 'U': upper = true; break;
      case 'E': lower = upper = false; break;
      case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        put('\\');
        put(int(e));
        break;
      case 'c': case 'x': case '0': {
        const int base = e == charT('c') ? 10 : e == charT('x') ? 16 : 8;
        long value = 0;
        size_t j = i + 1;
        for (; j < text.size() && digit(text[j], base) >= 0; ++j) value = (value * base + digit(text[j], base)) & 0xFFFFFF;
        if (j == i + 1) {
          put(int(e));
          break;
        }
        i = j - 1;
        if (e == charT('c')) value %= 32;
        else if (e == charT('x')) value &= 0xFF;
        out += charT(value);  // made characters are never case-converted
        break;
      }
      default: put(int(e));
    }
  }
  return out;
}

// A replace text with its group references (\N or $N, 1 to 9) marked by their placeholders,
// which is the same for every match.
template <typename charT>
std::basic_string<charT> MarkGroupReferences(const std::basic_string<charT>& replaceText) {
  std::basic_string<charT> r = replaceText;
  for (int n = 9; n >= 1; --n) modifyReplaceStringInit(r, std::basic_string<charT>(1, charT('0' + n)));
  return r;
}

// The replacement for one match from a marked replace text: the placeholders filled from
// `match` (none when null), then the escape pass.
template <typename charT, typename Iterator>
std::basic_string<charT> FillMarkedReplaceString(const std::basic_string<charT>& marked,
                                                 const boost::match_results<Iterator>* match) {
  std::basic_string<charT> r = marked;
  for (int n = 9; n >= 1; --n) {
    const std::basic_string<charT> number(1, charT('0' + n));
    if (r.find(qmPerlReplace::GroupMark(number)) == std::basic_string<charT>::npos) continue;  // nothing to fill
    std::basic_string<charT> group;
    if (match && size_t(n) < match->size() && (*match)[n].matched) group = (*match)[n].str();
    modifyReplaceStringReplace(r, number, group);
  }
  return ApplyReplaceEscapes(r);
}

// The replacement for one match: group references filled from `match`, then the escape pass.
template <typename charT, typename Iterator>
std::basic_string<charT> GetModifiedReplaceString(const std::basic_string<charT>& replaceText,
                                                  const boost::match_results<Iterator>* match) {
  return FillMarkedReplaceString(MarkGroupReferences(replaceText), match);
}
