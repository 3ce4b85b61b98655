// The number converter's notations, readings and written forms.
#include "qmNumberConversion.h"

#include <algorithm>
#include <cwctype>

#include <wx/intl.h>
#include <wx/string.h>

namespace {

// Markers and suffixes go through the translation catalogue like visible texts.
std::wstring Tr(const char* english) { return wxGetTranslation(english).ToStdWstring(); }

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}
bool IsHexLetter(wchar_t c) { return (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
int DigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Every occurrence of `marker` taken out of `text`; true when there was one.
bool RemoveAll(std::wstring& text, const std::wstring& marker) {
  if (marker.empty()) return false;
  bool found = false;
  for (size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at)) {
    text.erase(at, marker.size());
    found = true;
  }
  return found;
}

// Reads the digits of `radix` most significant first; false on another character, an empty
// text or a value above 2^64-1.
bool ReadDigits(const std::wstring& text, unsigned radix, uint64_t& value) {
  value = 0;
  if (text.empty()) return false;
  uint64_t v = 0;
  for (wchar_t c : text) {
    const int d = DigitValue(c);
    if (d < 0 || unsigned(d) >= radix) return false;
    if (v > (UINT64_MAX - unsigned(d)) / radix) return false;
    v = v * radix + unsigned(d);
  }
  value = v;
  return true;
}

std::wstring InRadix(uint64_t value, unsigned radix) {
  static const wchar_t digits[] = L"0123456789ABCDEF";
  std::wstring out;
  do {
    out.push_back(digits[value % radix]);
    value /= radix;
  } while (value);
  std::reverse(out.begin(), out.end());
  return out;
}

uint64_t ReadBackDecimal(const std::wstring& text) {
  uint64_t v = 0;
  ReadDigits(text, 10, v);
  return v;
}

std::wstring Trimmed(const std::wstring& text) {
  size_t from = 0, to = text.size();
  while (from < to && std::iswspace(text[from])) ++from;
  while (to > from && std::iswspace(text[to - 1])) --to;
  return text.substr(from, to - from);
}

}  // namespace

std::wstring qmNumberConversion::NumberTextOfWord(const std::wstring& word) {
  std::wstring n;
  size_t at = 0;
  if (!word.empty() && word[0] == L'-') {
    n.push_back(L'-');
    at = 1;
  }
  for (; at < word.size(); ++at) {
    const wchar_t c = word[at];
    if (!(IsHexDigit(c) || c == L'H' || c == L'h' || c == L'X' || c == L'x')) break;
    n.push_back(c);
  }
  return n;
}

bool qmNumberConversion::IsBinary(const std::wstring& text, bool* suffix) {
  if (text.empty()) return false;
  size_t end = text.size();
  const bool hasSuffix = text.back() == L'b' || text.back() == L'B';
  if (hasSuffix) --end;
  for (size_t i = 0; i < end; ++i)
    if (text[i] != L'0' && text[i] != L'1') return false;
  if (suffix) *suffix = hasSuffix;
  return true;
}

bool qmNumberConversion::IsHexadecimal(const std::wstring& text) {
  if (text.empty()) return false;
  bool letter = false;
  for (wchar_t c : text) {
    if (!IsHexDigit(c)) return false;
    letter = letter || IsHexLetter(c);
  }
  return letter;
}

int qmNumberConversion::GetNumty(std::wstring& text) {
  int radix = 0;
  if (RemoveAll(text, Tr("$")) || RemoveAll(text, Tr("0x")) || RemoveAll(text, Tr("0X")) ||
      RemoveAll(text, Tr("h")) || RemoveAll(text, Tr("H"))) {
    radix = 16;
  } else if (IsBinary(text)) {
    radix = 2;
  } else {
    radix = 10;
    for (wchar_t c : text) {
      if (c >= L'0' && c <= L'9') continue;
      if (IsHexLetter(c)) {
        radix = 16;
        continue;
      }
      radix = 10;
      break;
    }
  }
  if (text.empty()) return 0;
  if (radix == 10 && text[0] == L'0') return 8;
  return radix;
}

bool qmNumberConversion::IsOutOfRangeNumber(const std::wstring& text, int radix) {
  const size_t n = text.size();
  switch (radix) {
    case 2: return n > 64;
    case 8: return n > 22 || (n == 22 && text[0] != L'1');
    case 10: return n > 20 || (n == 20 && text[0] != L'1');
    case 16: return n > 16;
    default: return false;
  }
}

bool qmNumberConversion::GetNumberBinary(const std::wstring& text, uint64_t& value) {
  value = 0;
  if (text.empty()) return false;
  std::wstring digits = text;
  if (digits.back() == L'b' || digits.back() == L'B') digits.pop_back();
  if (digits.size() > 64) return false;
  if (digits.empty()) return true;  // only the suffix
  return ReadDigits(digits, 2, value);
}

bool qmNumberConversion::GetNumberOctal(const std::wstring& text, uint64_t& value) {
  return ReadDigits(text, 8, value);
}

bool qmNumberConversion::GetNumberDecimal(const std::wstring& text, uint64_t& value) {
  return ReadDigits(text, 10, value);
}

bool qmNumberConversion::GetNumberHexadecimal(const std::wstring& text, uint64_t& value) {
  value = 0;
  if (text.empty()) return false;
  std::wstring lower = text;
  for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
  const std::wstring point = Tr(".");
  const size_t dot = point.empty() ? std::wstring::npos : lower.find(point);
  if (dot != std::wstring::npos) {
    lower.erase(dot);
    if (lower.empty()) lower = L"0";
  }
  std::wstring digits;
  for (wchar_t c : lower)
    if (IsHexDigit(c)) digits.push_back(c);
  return ReadDigits(digits, 16, value);
}

uint64_t qmNumberConversion::Hex2Dec(const std::wstring& text) {
  uint64_t v = 0;
  GetNumberHexadecimal(text, v);
  return v;
}

uint64_t qmNumberConversion::Oct2Dec(const std::wstring& text) {
  uint64_t v = 0;
  GetNumberOctal(text, v);
  return v;
}

std::wstring qmNumberConversion::Dec2Bin(uint64_t value) { return InRadix(value, 2); }

std::vector<std::wstring> qmNumberConversion::OutputForms(uint64_t value, int outputType) {
  switch (outputType) {
    case kBinary: return {Dec2Bin(value), Dec2Bin(value) + Tr("b")};
    case kOctal: return {InRadix(value, 8)};
    case kDecimal: return {InRadix(value, 10)};
    case kHexadecimal: {
      const std::wstring hex = InRadix(value, 16);
      return {hex, Tr("0x") + hex, Tr("0") + hex + Tr("h"), Tr("$") + hex};
    }
    default: return {};
  }
}

void qmNumberConversion::InputChanged(const std::wstring& input, const std::wstring& output) {
  inputText = input;
  resultText = output;
  if (inputText.empty()) return;
  message.clear();
  inputCopy = inputText;
  resultText = inputCopy;
  workingText = resultText;
  const int radix = GetNumty(workingText);
  if (radix == 0) return;
  if (IsOutOfRangeNumber(workingText, radix)) message = Tr("Out of range");
  NumberChanged();
}

void qmNumberConversion::NumberChanged() {
  workingText = Trimmed(inputCopy);
  const int radix = GetNumty(workingText);
  inputType = kBinary;
  bool matched = false;
  uint64_t v = 0;
  inputEnabled[kBinary] = GetNumberBinary(workingText, v);
  if (inputEnabled[kBinary]) {
    binaryValue = v;
    if (radix == 2) inputType = kBinary, matched = true;
  }
  inputEnabled[kOctal] = GetNumberOctal(workingText, v);
  if (inputEnabled[kOctal]) {
    octalValue = v;
    if (radix == 8) inputType = kOctal, matched = true;
  }
  inputEnabled[kDecimal] = GetNumberDecimal(workingText, v);
  if (inputEnabled[kDecimal]) {
    decimalValue = InRadix(v, 10);
    if (radix == 10) inputType = kDecimal, matched = true;
  }
  if (workingText.empty()) return;
  std::wstring lower = workingText;
  for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
  inputEnabled[kHexadecimal] = GetNumberHexadecimal(lower, v);
  if (inputEnabled[kHexadecimal]) {
    hexadecimalValue = InRadix(v, 10);
    if (radix == 16) inputType = kHexadecimal, matched = true;
  }
  if (matched) SetInCheck(inputType);
  SetOutCheck(outputType);
  UpdateOut();
}

void qmNumberConversion::UpdateOut() {
  uint64_t value = 0;
  switch (inputType) {
    case kBinary: value = binaryValue; break;
    case kOctal: value = octalValue; break;
    case kDecimal: value = ReadBackDecimal(decimalValue); break;
    case kHexadecimal: value = ReadBackDecimal(hexadecimalValue); break;
  }
  forms.clear();
  resultText.clear();
  forms = OutputForms(value, outputType);
  if (!forms.empty()) resultText = forms.front();
  selectedForm = forms.empty() ? -1 : 0;
  outputField = resultText;
}

void qmNumberConversion::SetInCheck(int type) {
  if (type < 0 || type > 3) return;
  for (int i = 0; i < 4; ++i) inputChecked[i] = i == type;
}

void qmNumberConversion::SetOutCheck(int type) {
  if (type < 0 || type > 3) return;
  for (int i = 0; i < 4; ++i) outputChecked[i] = i == type;
}

void qmNumberConversion::TakeForm() {
  if (forms.empty()) return;
  const int at = selectedForm >= 0 && selectedForm < int(forms.size()) ? selectedForm : 0;
  resultText = forms[size_t(at)];
}
