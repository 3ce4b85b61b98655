// Line-terminator conversion, the HTML clipboard fragment and file-name conversion.
#include "kor_util.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "SimpleLogger.h"

namespace kor_util {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

size_t CountUnitsA(const char* p, size_t length) {
  if (!p || length == 0) return 0;
  const void* nul = std::memchr(p, 0, length);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : length;
}

size_t CountUnitsW(const wchar_t* p, size_t length) {
  if (!p || length == 0) return 0;
  const wchar_t* nul = std::wmemchr(p, 0, length);
  return nul ? static_cast<size_t>(nul - p) : length;
}

const char* FindUnit(const char* from, const char* end, char c) {
  const void* hit = std::memchr(from, c, static_cast<size_t>(end - from));
  return hit ? static_cast<const char*>(hit) : end;
}

const wchar_t* FindUnit(const wchar_t* from, const wchar_t* end, wchar_t c) {
  const wchar_t* hit = std::wmemchr(from, c, static_cast<size_t>(end - from));
  return hit ? hit : end;
}

// Copies runs of ordinary units at once and rewrites each terminator. Terminators are
// found with memchr, remembering the next CR so that texts without one scan only once.
template <typename U>
void ConvertUnits(const U* in, size_t count, int mode, std::vector<U>& out) {
  const U cr = static_cast<U>(kCR), lf = static_cast<U>(kLF);
  const U* p = in;
  const U* end = in + count;
  const U* nextCR = FindUnit(p, end, cr);
  const U* nextLF = FindUnit(p, end, lf);
  while (p < end) {
    const U* term = nextCR < nextLF ? nextCR : nextLF;
    out.insert(out.end(), p, term);
    if (term == end) break;
    const U* after = term + 1;
    if (*term == cr) {
      if (after < end && *after == lf) ++after;  // CR LF is one terminator
      nextCR = FindUnit(term + 1, end, cr);
    }
    if (nextLF < after) nextLF = FindUnit(after, end, lf);
    switch (mode) {
      case CEOLConvert::kDos:
        out.push_back(cr);
        out.push_back(lf);
        break;
      case CEOLConvert::kUnix:
        out.push_back(lf);
        break;
      default:
        out.push_back(cr);
        break;
    }
    p = after;
  }
}

}  // namespace

CEOLConvert::CEOLConvert() : bufferW(1, L'\0'), bufferA(1, '\0') {}

CEOLConvert::CEOLConvert(const void* input, size_t length, bool isWide, int mode) : CEOLConvert() {
  InitAndConvert(input, length, isWide, mode);
}

void CEOLConvert::InitAndConvert(const void* input, size_t length, bool isWide, int mode) {
  wide = isWide;
  size_t count = GetSize(input, length);
  size = count;
  converted = false;
  const bool known = mode == kDos || mode == kUnix || mode == kMac;
  if (wide) {
    bufferW.clear();
    bufferW.reserve(count + count / 3 + 1);
    if (count != 0 && known) {
      ConvertUnits(static_cast<const wchar_t*>(input), count, mode, bufferW);
      converted = true;
    }
    bufferW.push_back(L'\0');
    size = bufferW.size();
  } else {
    bufferA.clear();
    bufferA.reserve(count + count / 3 + 1);
    if (count != 0 && known) {
      ConvertUnits(static_cast<const char*>(input), count, mode, bufferA);
      converted = true;
    }
    bufferA.push_back('\0');
    size = bufferA.size();
  }
}

size_t CEOLConvert::GetSize(const void* input, size_t length) const {
  return wide ? GetSizeW(input, length) : GetSizeA(input, length);
}

size_t CEOLConvert::GetSizeW(const void* input, size_t length) {
  return CountUnitsW(static_cast<const wchar_t*>(input), length);
}

size_t CEOLConvert::GetSizeA(const void* input, size_t length) {
  return CountUnitsA(static_cast<const char*>(input), length);
}

bool CEOLConvert::IsText(const void* buffer) const { return wide ? IsTextW(buffer) : IsTextA(buffer); }

bool CEOLConvert::IsTextW(const void* buffer) const {
  if (size <= 1) return true;
  return CountUnitsW(static_cast<const wchar_t*>(buffer), size - 1) == size - 1;
}

bool CEOLConvert::IsTextA(const void* buffer) const {
  if (size <= 1) return true;
  return CountUnitsA(static_cast<const char*>(buffer), size - 1) == size - 1;
}

namespace {
// The decimal number after a header key, read like atoi (blanks, sign, digits); values
// beyond int range are clamped, so they fail the range checks instead of wrapping.
int HeaderNumber(const char* text) {
  long v = std::strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}
}  // namespace

bool GetHtmlPasteStartEnd(const char* data, int& start, int& end) {
  if (!data) return false;
  static const char kStart[] = "StartFragment:";
  static const char kEnd[] = "EndFragment:";
  const char* startKey = std::strstr(data, kStart);
  const char* endKey = std::strstr(data, kEnd);
  if (!startKey) return false;
  const size_t length = std::strlen(data);
  int s = HeaderNumber(startKey + sizeof kStart - 1);
  // Offsets before the data would make the copy read outside it.
  if (s <= 0 || !endKey || static_cast<size_t>(s) >= length) return false;
  int e = HeaderNumber(endKey + sizeof kEnd - 1);
  if (e <= 0 || static_cast<size_t>(e) >= length) return false;
  start = s;
  end = e;
  return s < e;
}

bool ConvertClipboardData(const char* data, int start, int end, bool unicode, std::vector<char>& out) {
  if (!data || start < 0 || start >= end || unicode) return false;
  // The fragment must lie inside the data.
  if (std::strlen(data) < static_cast<size_t>(end)) return false;
  const size_t n = static_cast<size_t>(end - start);
  try {
    out.resize(n + 1);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("clipboard fragment: %s", e.what());
    return false;
  }
  std::memcpy(out.data(), data + start, n);
  out[n] = '\0';  // also when `out` held a longer text before
  return true;
}

bool CheckForClipboardFormat(const wxString&) { return false; }

wxString ConvertNameToFilename(const wchar_t* name, wchar_t replacement) {
  if (!name || !*name) return wxString();
  static const wchar_t kUnsafe[] = L"\"+,./:;<=>[\\]|";
  std::wstring out(name);
  for (wchar_t& c : out)
    if (c < 32 || std::wcschr(kUnsafe, c)) c = replacement;
  return wxString(out);
}

}  // namespace kor_util
