#include "qmGoToText.h"

#include <cwctype>
#include <limits>

namespace {

bool GoToIsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }
bool GoToIsDecimal(wchar_t c) { return c >= L'0' && c <= L'9'; }

int GoToDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return 99;
}

}  // namespace

bool qmReadPrefixedNumber(const std::wstring& text, size_t& pos, long long& value, size_t* digitsEnd) {
  size_t p = pos;
  while (p < text.size() && GoToIsBlank(text[p])) ++p;
  if (p >= text.size() || !GoToIsDecimal(text[p])) return false;
  size_t decimalEnd = p;
  while (decimalEnd < text.size() && GoToIsDecimal(text[decimalEnd])) ++decimalEnd;
  int base = 10;
  size_t digits = p;
  if (text[p] == L'0' && p + 2 < text.size() && (text[p + 1] == L'x' || text[p + 1] == L'X') &&
      GoToDigitValue(text[p + 2]) < 16) {
    base = 16;
    digits = p + 2;
  } else if (text[p] == L'0') {
    base = 8;
  }
  const long long cap = std::numeric_limits<long long>::max();
  long long v = 0;
  size_t q = digits;
  for (; q < text.size(); ++q) {
    const int d = GoToDigitValue(text[q]);
    if (d >= base) break;
    v = v > (cap - d) / base ? cap : v * base + d;
  }
  value = v;
  pos = q;
  if (digitsEnd) *digitsEnd = decimalEnd;
  return true;
}

long long qmPrefixedNumberValue(const std::wstring& text) {
  size_t pos = 0;
  long long value = 0;
  return qmReadPrefixedNumber(text, pos, value) ? value : 0;
}

int qmGoToRelativeSign(std::wstring& text) {
  size_t a = 0, b = text.size();
  while (a < b && GoToIsBlank(text[a])) ++a;
  while (b > a && GoToIsBlank(text[b - 1])) --b;
  text = text.substr(a, b - a);
  if (!text.empty() && (text[0] == L'+' || text[0] == L'-')) {
    const int sign = text[0] == L'+' ? 1 : -1;
    text.erase(0, 1);
    return sign;
  }
  return 0;
}

qmGoToLineCol qmParseGoToLineCol(std::wstring text, long long currentLine, long long currentColumn) {
  const int relative = qmGoToRelativeSign(text);
  qmGoToLineCol out;
  size_t pos = 0;
  long long line = 0;
  size_t after = 0;
  const bool hasLine = qmReadPrefixedNumber(text, pos, line, &after);
  if (!hasLine)
    out.line = currentLine;
  else if (relative)
    out.line = currentLine + relative * line;
  else
    out.line = line;
  if (out.line < 1) out.line = 1;

  // The text after the line number is read on from the end of its leading decimal digits.
  size_t p = hasLine ? after : 0;
  while (p < text.size() && !GoToIsDecimal(text[p]) && text[p] != L'+' && text[p] != L'-') ++p;
  int columnSign = 0;
  if (p < text.size() && (text[p] == L'+' || text[p] == L'-')) columnSign = text[p++] == L'+' ? 1 : -1;
  long long column = 0;
  if (!qmReadPrefixedNumber(text, p, column)) {
    out.column = currentColumn;
  } else if (columnSign) {
    out.column = currentColumn + columnSign * column;
  } else {
    out.column = column - 1;
  }
  if (out.column < 0) out.column = 0;
  return out;
}
