// Layout of the block in which one in-file replace-all run collects its replacements: a 40-byte
// head, entries of 40 bytes plus a payload, and a closing entry whose length is 0. Little-endian,
// offsets from the start of the block. The block is stored as the text of one multi-replace
// record of the undo history.
#pragma once
#include <cstdint>

#include "qmUndoRecord.h"

namespace qmMultiReplace {

constexpr int32_t kBlockHeadSize = 40;
constexpr int32_t kEntrySize = 40;

enum HeadOffset : size_t {
  kFirstEntry = 0,   // int32: offset of the first entry (40)
  kRangeStart = 8,   // int64: start of the range the run changed
  kHeadMinusOne = 16,  // int64: -1
  kHeadStamp = 24,   // uint32: change stamp of the run
};

enum EntryOffset : size_t {
  kEntryLength = 0,    // int32: 40 + payload length held here; 0 closes the block
  kEntryForms = 4,     // int32: kOldInFile, kNewInSpill (also in the closing entry, for its payload)
  kEntryPos = 8,       // int64: file position of the replacement
  kPayloadAt = 16,     // int64: block offset of the payload holding the texts
  kEntryStamp = 24,    // uint32
  kOldLen = 28,        // int32: bytes of the replaced text
  kNewLen = 32,        // int32: bytes of the replacement
  kLineInfoLen = 36,   // int32: bytes of change-mark data (0: none)
};

// The entry's replaced text is not in its payload: it is the bytes at the entry's position of
// the old file its record keeps (a whole-file run's). Its payload holds the change-mark data and
// the replacement only; oldLen still names the replaced bytes.
constexpr int32_t kOldInFile = 1;
// The entry's replacement is not in its payload either: it lies in the spill of the old file the
// record keeps, at the int64 offset that takes its place in the payload; newLen still names its
// bytes.
constexpr int32_t kNewInSpill = 2;
constexpr int64_t kSpillOffsetSize = 8;

// Bytes of the record's text needed for a block whose used part is `used` bytes long: the
// block with its closing entry, rounded up to whole wide characters.
inline long long StoredUnits(long long used) { return (used + 45) / 4 + 1; }

// Whether a block whose used part is `used` bytes can still be stored in one record, whose
// length field names at most maxUnits units.
inline bool BlockFitsRecord(long long used, long long maxUnits = qmUndoRecord::kMaxTextUnits) {
  return used >= 0 && StoredUnits(used) <= maxUnits;
}

// One entry read from a block, with every offset checked against the block's size.
struct Entry {
  int32_t length = 0;
  long long pos = 0;
  long long payload = -1;
  uint32_t stamp = 0;
  int32_t oldLen = 0;
  int32_t newLen = 0;
  int32_t lineInfoLen = 0;
  int32_t forms = 0;

  // Reads the entry at `at`; false when it does not fit in `size` bytes or its texts would lie
  // outside the block.
  bool Read(const uint8_t* block, long long size, long long at) {
    using qmUndoRecord::Get;
    if (at < kBlockHeadSize || at + kEntrySize > size) return false;
    const uint8_t* e = block + at;
    length = Get<int32_t>(e, kEntryLength);
    pos = Get<int64_t>(e, kEntryPos);
    payload = Get<int64_t>(e, kPayloadAt);
    stamp = Get<uint32_t>(e, kEntryStamp);
    oldLen = Get<int32_t>(e, kOldLen);
    newLen = Get<int32_t>(e, kNewLen);
    lineInfoLen = Get<int32_t>(e, kLineInfoLen);
    forms = Get<int32_t>(e, kEntryForms);
    if (length == 0) return true;
    if (length < kEntrySize || at + length > size || oldLen < 0 || newLen < 0 ||
        lineInfoLen < 0 || pos < 0)
      return false;
    if (StoredOldLen() + StoredNewLen() + lineInfoLen > 0) {
      if (payload < kBlockHeadSize || payload + lineInfoLen + StoredOldLen() + StoredNewLen() > size)
        return false;
    }
    return true;
  }
  bool Closing() const { return length == 0; }
  bool OldInFile() const { return (forms & kOldInFile) != 0; }
  bool NewInSpill() const { return (forms & kNewInSpill) != 0; }
  // The replaced bytes the payload holds, and the bytes it holds for the replacement.
  long long StoredOldLen() const { return OldInFile() ? 0 : oldLen; }
  long long StoredNewLen() const { return NewInSpill() ? kSpillOffsetSize : newLen; }
  long long OldAt() const { return payload + lineInfoLen; }
  long long NewAt() const { return payload + lineInfoLen + StoredOldLen(); }
  // Where a replacement kept in the spill lies there.
  long long SpillAt(const uint8_t* block) const { return qmUndoRecord::Get<int64_t>(block, size_t(NewAt())); }
};

}  // namespace qmMultiReplace
