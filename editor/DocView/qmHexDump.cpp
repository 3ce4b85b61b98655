// Hex dump text and the byte and character conversions of hex mode.
#include "qmHexDump.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "UnicodeConverter.h"

namespace {

const wchar_t kHexDumpDigits[] = L"0123456789ABCDEF";
const wchar_t kHexDumpOffsetDigits[] = L"0123456789abcdef";

// Per byte value: its cell (two uppercase digits and a space, with a fourth character that the
// next cell or the ";" after the last overwrites, so a cell is one four-character copy), its
// two lowercase digits of the offset field, and the character it shows.
struct qmHexDumpTables {
  wchar_t cell[256][4];
  wchar_t offsetPair[256][2];
  wchar_t shown[256];
  qmHexDumpTables() {
    for (int b = 0; b < 256; ++b) {
      cell[b][0] = kHexDumpDigits[b >> 4];
      cell[b][1] = kHexDumpDigits[b & 15];
      cell[b][2] = L' ';
      cell[b][3] = L' ';
      offsetPair[b][0] = kHexDumpOffsetDigits[b >> 4];
      offsetPair[b][1] = kHexDumpOffsetDigits[b & 15];
      const wchar_t ch = static_cast<wchar_t>(b);
      shown[b] = ConvertToDot(ch) ? L'.' : ch;
    }
  }
};

const qmHexDumpTables& HexDumpTables() {
  static const qmHexDumpTables tables;
  return tables;
}

// The offset field "xxxxxxxxh: " of a position (its low 32 bits) at out[at].
void HexDumpOffsetField(const qmHexDumpTables& t, wchar_t* out, long long position) {
  const uint32_t low = static_cast<uint32_t>(static_cast<unsigned long long>(position) & 0xffffffffULL);
  for (int i = 0; i < 4; ++i) std::memcpy(out + 2 * i, t.offsetPair[(low >> (24 - 8 * i)) & 0xff], sizeof t.offsetPair[0]);
  out[8] = L'h';
  out[9] = L':';
  out[10] = L' ';
}

}  // namespace

long long qmHexDumpCapacity(long long count, long long bytesPerLine, long long terminatorLength) {
  const long long C = std::max(bytesPerLine, 1LL);
  const long long lines = count / C + 2;
  return lines * (4 * C + 13 + terminatorLength) + 16;
}

long long qmHexDump(const uint8_t* bytes, long long count, long long firstPos, const qmHexDumpLayout& layout,
                    bool final, std::vector<wchar_t>& out) {
  const long long C = std::max(layout.bytesPerLine, 1LL);
  const long long eolLength = static_cast<long long>(layout.terminator.size());
  if (count < 0 || (count > 0 && !bytes)) count = 0;
  // Every character of a full line is written below, so the room needs no filling ahead; a
  // buffer reused from an earlier dump only grows.
  const size_t capacity = size_t(qmHexDumpCapacity(count, C, eolLength));
  try {
    if (out.size() < capacity) out.resize(capacity);
  } catch (const std::bad_alloc&) {
    out.clear();
    return 0;
  } catch (const std::length_error&) {
    out.clear();
    return 0;
  }
  wchar_t* o = out.data();
  const qmHexDumpTables& tables = HexDumpTables();
  // The bytes of the byte-order mark show as '.'.
  const long long marked = firstPos == 0 ? std::max(layout.bomSize, 0LL) : 0;
  // The shown character of a byte at `i` from the start of this dump.
  auto shown = [&](long long i) { return i < marked ? L'.' : tables.shown[bytes[i]]; };
  const wchar_t* const eol = layout.terminator.data();
  HexDumpOffsetField(tables, o, firstPos);
  long long at = 11;
  const long long full = count / C * C;
  for (long long k = 0; k < full; k += C) {
    const uint8_t* line = bytes + k;
    // Each cell's fourth character is overwritten by the next cell, the last one's by ";".
    for (long long j = 0; j < C; ++j) std::memcpy(o + at + 3 * j, tables.cell[line[j]], sizeof tables.cell[0]);
    at += 3 * C;
    o[at] = L';';
    o[at + 1] = L' ';
    at += 2;
    if (k < marked)
      for (long long i = k; i < k + C; ++i) o[at++] = shown(i);
    else
      for (long long j = 0; j < C; ++j) o[at++] = tables.shown[line[j]];
    for (long long e = 0; e < eolLength; ++e) o[at++] = eol[e];
    if (k + C < count || !final) {
      HexDumpOffsetField(tables, o + at, firstPos + k + C);
      at += 11;
    }
  }
  const long long rest = count - full;
  if (rest > 0) {
    // Spaces fill the missing cells, so the character column stays where it is.
    for (long long j = 0; j < C; ++j) {
      const bool cell = j < rest;
      o[at] = cell ? kHexDumpDigits[bytes[full + j] >> 4] : L' ';
      o[at + 1] = cell ? kHexDumpDigits[bytes[full + j] & 15] : L' ';
      o[at + 2] = L' ';
      at += 3;
    }
    o[at] = L';';
    o[at + 1] = L' ';
    at += 2;
    for (long long i = full; i < count; ++i) o[at++] = shown(i);
  }
  o[at] = 0;
  out.resize(size_t(at + 1));
  return at;
}

void btoah(uint8_t byte, wchar_t* out) {
  out[0] = kHexDumpDigits[byte >> 4];
  out[1] = kHexDumpDigits[byte & 15];
}

int qmHexDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

uint8_t ahtob(const wchar_t* text, long long* pos, long long end, long long bytesPerLine) {
  if (!text || !pos) return 0;
  while (*pos < end) {
    const wchar_t c = text[*pos];
    if (c == 0) return 0;
    const int high = qmHexDigitValue(c);
    if (high >= 0) {
      ++*pos;
      if (*pos < end) {
        const int low = qmHexDigitValue(text[*pos]);
        if (low >= 0) {
          ++*pos;
          return static_cast<uint8_t>(high * 16 + low);
        }
      }
      return 0;
    }
    ++*pos;
    if (c == L'\n')
      *pos += 11;  // the next line's offset field
    else if (c == L';')
      *pos += bytesPerLine + 1;  // the space and the character column
  }
  *pos = std::min(*pos, end);
  return 0;
}

long long RawToUnicode(qmFileEncoding encoding, const std::vector<uint8_t>& in, std::vector<wchar_t>& out,
                       bool byteMode, std::vector<int>* positions) {
  const long long n = static_cast<long long>(in.size());
  try {
    if (byteMode || encoding < 3 || encoding > 8) {
      out.assign(in.begin(), in.end());
      out.push_back(0);
      if (positions) {
        positions->resize(size_t(n + 1));
        for (long long i = 0; i <= n; ++i) (*positions)[size_t(i)] = static_cast<int>(i);
      }
      return n;
    }
    const std::vector<char> bytes(in.begin(), in.end());
    long long consumed = 0, produced = 0;
    std::vector<int> offsets;
    if (!ToUnicode(encoding, bytes, out, consumed, produced, positions ? &offsets : nullptr)) {
      out.assign(1, 0);
      return -1;
    }
    if (positions) {
      offsets.push_back(static_cast<int>(n));
      positions->swap(offsets);
    }
    out.push_back(0);
    return static_cast<long long>(out.size()) - 1;
  } catch (const std::bad_alloc&) {
    out.clear();
    return 0;
  }
}

bool Raw2UniPos(long long& index, long long bytePos, long long firstPos, const std::vector<int>& positions) {
  const long long last = static_cast<long long>(positions.size()) - 1;
  if (bytePos < firstPos || index < 0 || index > last || bytePos < positions[size_t(index)]) return false;
  if (bytePos != 0)
    while (index < last && positions[size_t(index + 1)] != 0 && positions[size_t(index + 1)] <= bytePos) ++index;
  return bytePos == positions[size_t(index)];
}

long long UnicodeToRaw(qmFileEncoding encoding, const std::vector<wchar_t>& text, std::vector<uint8_t>& out,
                       bool& failed) {
  failed = false;
  out.clear();
  std::vector<wchar_t> chars(text);
  while (!chars.empty() && chars.back() == 0) chars.pop_back();
  if (chars.empty()) return 0;
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  if (!FromUnicode(encoding, chars, bytes, consumed, produced, nullptr)) failed = true;
  out.assign(bytes.begin(), bytes.end());
  return static_cast<long long>(out.size());
}
