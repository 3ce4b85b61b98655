// Layout of one record of the undo history: a head of fixed fields, an optional payload at
// offset 64, and 4 reserved bytes after the payload (a record without payload is 68 bytes).
// Little-endian; records lie back to back, and the 32-bit length of a record is repeated at
// offset 16 of the slot after it, so the history can be walked backwards.
#pragma once
#include <climits>
#include <cstdint>
#include <cstring>

namespace qmUndoRecord {

enum Offset : size_t {
  kKind = 0,          // int32
  kStamp = 4,         // uint32
  kHasLineInfo = 8,   // uint8
  kLength = 12,       // int32
  kBackLink = 16,     // int32: length of the previous record
  kKeptFile = 20,     // int32: multi-replace: the kept old file holding its replaced texts (0: none)
  kPosition = 24,     // int64
  kSelEnd = 32,       // int64
  kOldLength = 40,    // int32
  kNewLength = 44,    // int32
  kSelActive = 48,    // uint8
  kSelDir = 49,       // uint8
  kHexMode = 50,      // uint8
  kHexAscii = 51,     // uint8
  kColumnMode = 52,   // uint8
  kColumnAuto = 53,   // uint8
  kTextForms = 54,    // uint8: kOldTextBytes, kNewTextBytes
  kFlags = 56,        // uint32
  kCaret = 60,        // int32
  kPayload = 64,
};

constexpr int32_t kHeadSize = 68;

// The most text units a record may hold in kOldLength or kNewLength: the store's top moves by
// that count and one unit more, which must stay in the field's range too.
constexpr int64_t kMaxTextUnits = INT32_MAX - 1;
inline bool TextUnitsFit(int64_t units) { return units >= 0 && units <= kMaxTextUnits; }

// A plain replacement's text of at least kBytesTextMin characters, each of them below 256, is
// kept at one byte a character and its record marked in kTextForms: a 32-bit character count in
// the first unit, then the characters as bytes, the last unit filled up with zeros. Its length
// field names the units after the first (the store's top moves by that count and one, as for any
// text). Other texts are kept as wide characters followed by a 0 unit.
constexpr uint8_t kOldTextBytes = 1, kNewTextBytes = 2;
constexpr int64_t kBytesTextMin = 64;
inline int64_t BytesTextUnits(int64_t chars) { return (chars + 3) / 4; }
inline bool TextFitsBytes(const wchar_t* text, int64_t len) {
  for (int64_t i = 0; i < len;) {
    const int64_t end = len - i < 4096 ? len : i + 4096;
    uint32_t bits = 0;
    for (; i < end; ++i) bits |= uint32_t(text[i]);
    if (bits > 0xFF) return false;
  }
  return true;
}

constexpr int32_t kSelectionPayloadSize = 48;
constexpr int32_t kSelectionRecordSize = kHeadSize + kSelectionPayloadSize;  // 116

// Selection payload, offsets from the record start.
enum SelectionOffset : size_t {
  kSelValid = 64,        // uint8
  kSelColumn = 65,       // uint8
  kSelDirection = 66,    // uint8
  kSelColumn1 = 68,      // int32
  kSelColumn2 = 72,      // int32
  kSelBlockStart = 80,   // int64
  kSelBlockEnd = 88,     // int64
  kSelAnchor = 96,       // int64
  kSelCaret = 104,       // int64
};

template <typename T>
inline T Get(const uint8_t* record, size_t offset) {
  T v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

template <typename T>
inline void Put(uint8_t* record, size_t offset, T v) {
  std::memcpy(record + offset, &v, sizeof v);
}

}  // namespace qmUndoRecord
