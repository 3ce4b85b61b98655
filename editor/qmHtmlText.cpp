// HTML entities and percent-escapes of a text.
#include "qmHtmlText.h"

#include <cwchar>
#include <cwctype>

#include "UnicodeConverter.h"

namespace {

// HTML 4's names of the ISO 8859-1 characters 160-255, in code order.
const char* const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

void AppendAscii(std::wstring& out, const char* text) {
  while (*text) out += wchar_t(static_cast<unsigned char>(*text++));
}

void AppendEntity(std::wstring& out, const char* name) {
  out += L'&';
  AppendAscii(out, name);
  out += L';';
}

// The code a character is escaped by: a stand-in gives the byte it stands for.
unsigned long EscapedCode(wchar_t c) {
  const unsigned long code = static_cast<unsigned long>(c);
  if (code == qmZeroStandIn) return 0;
  if (IsStandIn(uint32_t(code))) return code - qmStandInFirst;
  return code;
}

void AppendEscape(std::wstring& out, unsigned long code) {
  static const char digits[] = "0123456789ABCDEF";
  char hex[16];
  int n = 0;
  do {
    hex[n++] = digits[code & 0xF];
    code >>= 4;
  } while (code);
  if (n < 2) hex[n++] = '0';
  out += L'%';
  while (n) out += wchar_t(hex[--n]);
}

// Letters and digits by the C library's classification (the ASCII ones always).
bool IsWordCharacter(wchar_t c) {
  if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) return true;
  if (IsStandIn(uint32_t(c)) || static_cast<unsigned long>(c) == qmZeroStandIn) return false;
  return std::iswalnum(static_cast<wint_t>(c)) != 0;
}

bool KeptInRawUrl(wchar_t c) { return IsWordCharacter(c) || c == L'-' || c == L'.' || c == L'_'; }

// The end (one past the ">") of a simple tag starting at `at`: "<", letters, digits, "/" and
// "_" only, then ">"; 0 when the text there is no such tag.
size_t SimpleTagEnd(const wchar_t* text, size_t length, size_t at) {
  for (size_t i = at + 1; i < length; ++i) {
    if (text[i] == L'>') return i + 1;
    if (!IsWordCharacter(text[i]) && text[i] != L'/' && text[i] != L'_') return 0;
  }
  return 0;
}

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

}  // namespace

const char* qmHtmlEntityName(unsigned long code) {
  switch (code) {
    case 34: return "quot";
    case 38: return "amp";
    case 60: return "lt";
    case 62: return "gt";
    default: return code >= 160 && code <= 255 ? kLatin1Names[code - 160] : nullptr;
  }
}

std::wstring qmTextToHtml(const wchar_t* text, size_t length, qmHtmlEntityForm form) {
  std::wstring out;
  out.reserve(length + length / 8);
  bool inTag = false;
  for (size_t i = 0; i < length; ++i) {
    const wchar_t c = text[i];
    const unsigned long code = static_cast<unsigned long>(c);
    if (form == qmHtmlEntityForm::NamedOutsideTags) {
      if (c == L'<' || c == L'>') {
        inTag = c == L'<';
        out += c;
        continue;
      }
      if (inTag) {
        out += c;
        continue;
      }
    }
    const char* name = qmHtmlEntityName(code);
    if (!name) {
      out += c;
    } else if (form == qmHtmlEntityForm::Numbers) {
      AppendAscii(out, "&#");
      AppendAscii(out, std::to_string(code).c_str());
      out += L';';
    } else {
      AppendEntity(out, name);
    }
  }
  return out;
}

std::wstring qmUrlEncodeDecode(const wchar_t* text, size_t length, qmUrlCoding coding) {
  std::wstring out;
  out.reserve(length + length / 2);
  const bool decoding = coding == qmUrlCoding::Decode || coding == qmUrlCoding::UrlDecode;
  for (size_t i = 0; i < length; ++i) {
    const wchar_t c = text[i];
    if (decoding) {
      const int high = c == L'%' && i + 2 < length ? HexValue(text[i + 1]) : -1;
      const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
      if (low >= 0) {
        const unsigned long code = static_cast<unsigned long>(high * 16 + low);
        out += code == 0 ? wchar_t(qmZeroStandIn) : wchar_t(code);
        i += 2;
      } else if (c == L'+' && coding == qmUrlCoding::UrlDecode) {
        out += L' ';
      } else {
        out += c;
      }
      continue;
    }
    switch (coding) {
      case qmUrlCoding::Encode:
        AppendEscape(out, EscapedCode(c));
        break;
      case qmUrlCoding::UrlEncode:
        if (c == L' ')
          out += L'+';
        else if (KeptInRawUrl(c))
          out += c;
        else
          AppendEscape(out, EscapedCode(c));
        break;
      case qmUrlCoding::RawEncodeKeepTags:
        if (c == L'<') {
          if (const size_t end = SimpleTagEnd(text, length, i)) {
            out.append(text + i, end - i);
            i = end - 1;
            break;
          }
        }
        // fall through: any other text is raw URL encoded
      default:
        if (KeptInRawUrl(c))
          out += c;
        else
          AppendEscape(out, EscapedCode(c));
        break;
    }
  }
  return out;
}

// ---- the HTML toolbar's templates ----

qmHtmlTemplateText qmHtmlSplitTemplate(const std::wstring& templ) {
  qmHtmlTemplateText result;
  result.bar = templ.find(L'|');
  result.text.reserve(templ.size());
  for (wchar_t c : templ)
    if (c != L'|') result.text += c;
  return result;
}

std::wstring qmHtmlColorTemplate(const std::wstring& entry, unsigned red, unsigned green, unsigned blue) {
  const size_t colon = entry.find(L':');
  std::wstring result = colon == std::wstring::npos ? std::wstring() : entry.substr(0, colon + 1);
  wchar_t hex[8];
  std::swprintf(hex, 8, L"%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
  result += L" #";
  result += hex;
  result += L"\">|</div>";
  return result;
}

std::wstring qmHtmlListItems(const std::wstring& selected, const std::wstring& eol) {
  std::wstring items;
  if (eol.empty()) return items;
  size_t from = 0;
  while (true) {
    const size_t end = selected.find(eol, from);
    const size_t stop = end == std::wstring::npos ? selected.size() : end;
    items += L"\t<li>";
    items.append(selected, from, stop - from);
    items += L"</li>";
    items += eol;
    if (end == std::wstring::npos) break;
    from = end + eol.size();
  }
  return items;
}

std::wstring qmHtmlProtectorScript(const std::wstring& block, const std::wstring& eol) {
  std::wstring script = L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">" + eol +
                        L"<NOSCRIPT>This page uses Javascript</NOSCRIPT>" + eol +
                        L"<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">" + eol;
  const auto escape = [&script](unsigned long code) {
    wchar_t digits[16];
    if (code <= 0xFF) {
      std::swprintf(digits, 16, L"%%%02lX", code);
    } else if (code <= 0xFFFF) {
      std::swprintf(digits, 16, L"%%u%04lX", code);
    } else {
      const unsigned long v = code - 0x10000;
      std::swprintf(digits, 16, L"%%u%04lX%%u%04lX", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    }
    script += digits;
  };
  for (size_t run = 0; run < block.size(); run += 40) {
    script += L"document.write(unescape(\"";
    for (size_t i = run; i < block.size() && i < run + 40; ++i) escape(EscapedCode(block[i]));
    script += L"\"));";
    script += eol;
  }
  script += L"</SCRIPT>" + eol;
  return script;
}
