// Compatibility routines over the C library.
#include "qmCompat.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>

wxString qmGetCharSet(int) { return "ISO-8859-1"; }

bool qmIsDBCSLeadByteEx(unsigned, unsigned char) { return false; }

int qmMultiByteToWideChar(unsigned, unsigned, const char* source, int sourceLength, wchar_t* destination,
                          int destinationCount) {
  if (!source || sourceLength == 0 || sourceLength < -1) return 0;
  const int needed = sourceLength == -1 ? static_cast<int>(std::strlen(source)) + 1 : sourceLength;
  if (!destination || destinationCount < needed) return needed;
  for (int i = 0; i < needed; ++i) destination[i] = static_cast<wchar_t>(static_cast<unsigned char>(source[i]));
  return needed;
}

int qmWideCharToMultiByte(unsigned, unsigned, const wchar_t* source, int sourceLength, char* destination,
                          int destinationCount, const char*, bool*) {
  if (!source || sourceLength == 0 || sourceLength < -1) return 0;
  const int needed = sourceLength == -1 ? static_cast<int>(std::wcslen(source)) + 1 : sourceLength;
  for (int i = 0; i < needed; ++i)
    if (static_cast<unsigned long>(source[i]) > 0xFF) return 0;
  if (!destination || destinationCount < needed) return needed;
  for (int i = 0; i < needed; ++i) destination[i] = static_cast<char>(source[i]);
  return needed;
}

int qmStrnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

int qmStrnicmp(const wchar_t* a, const wchar_t* b, size_t n) { return std::wcsncmp(a, b, n); }

const char* qmStrStrI(const char* text, const char* pattern) {
  if (!text || !pattern) return nullptr;
  return strcasestr(text, pattern);
}

char* qmStrLwr(char* text) {
  if (!text) return text;
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return text;
}

char* qmStrRev(char* text) {
  if (text) std::reverse(text, text + std::strlen(text));
  return text;
}

wchar_t* qmStrRev(wchar_t* text) {
  if (text) std::reverse(text, text + std::wcslen(text));
  return text;
}

const char* qmCharNext(const char*) { return nullptr; }

char* qmLongToStr(long value, char* buffer, size_t size, int radix) {
  if (!buffer || size == 0) return buffer;
  const unsigned long v = static_cast<unsigned long>(value);
  switch (radix) {
    case 8: std::snprintf(buffer, size, "%lo", v); break;
    case 10: std::snprintf(buffer, size, "%lu", v); break;
    case 16: std::snprintf(buffer, size, "%lx", v); break;
    default: buffer[0] = '\0';
  }
  return buffer;
}

wchar_t* qmLongToStr(long value, wchar_t* buffer, size_t size, int radix) {
  if (!buffer || size == 0) return buffer;
  char narrow[32];
  qmLongToStr(value, narrow, sizeof narrow, radix);
  const size_t n = std::min(std::strlen(narrow), size - 1);
  for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<wchar_t>(narrow[i]);
  buffer[n] = L'\0';
  return buffer;
}

wxString qmI64ToStr(long long value, wxString&, int radix) {
  const unsigned long long v = static_cast<unsigned long long>(value);
  switch (radix) {
    case 8: return wxString::Format("%llo", v);
    case 10: return wxString::Format("%llu", v);
    case 16: return wxString::Format("%llx", v);
    default: return wxString();
  }
}

bool qmIsFileHidden(const wxString&) { return false; }

bool qmGetFilePermissions(const wxString&, unsigned&) { return false; }

bool qmSetFilePermissions(const wxString&, unsigned) { return false; }
