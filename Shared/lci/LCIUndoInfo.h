// What one recorded edit did to the change marks (lines inserted or removed, lines marked), so
// that undo can take exactly that back and redo can make it again, also across a save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CompactVec.h"
#include "LCIChunkList.h"

// Where an edit replaced a range [start, end) of the file.
struct LCITextPositionInfo {
  bool startsAtLineStart = false;  // start is at the beginning of a line or of the file
  bool startsAtLineEnd = false;    // the character at start is a line terminator
  bool endsAtFileEnd = false;      // end is at or past the end of the file
  bool endsAtLineStart = false;    // end is at the beginning of a line
  bool endsAtLineEnd = false;      // the character at end is a line terminator

  bool operator==(const LCITextPositionInfo& o) const {
    return startsAtLineStart == o.startsAtLineStart && startsAtLineEnd == o.startsAtLineEnd &&
           endsAtFileEnd == o.endsAtFileEnd && endsAtLineStart == o.endsAtLineStart &&
           endsAtLineEnd == o.endsAtLineEnd;
  }
};

class LCIUndoInfo {
 public:
  enum SPECIAL : uint8_t {
    NOTHING_SPECIAL = 0,
    SAVED_BEFORE_EDIT = 1,  // marking turned a saved mark into an unsaved one
    SAVED_BEFORE_UNDO = 2,  // undoing turned a saved mark into an unsaved one
  };

  void Clear();
  size_t CalculateMemoryUsage() const {
    return removedChunks.CalculateMemoryUsage() + specials.CalculateMemoryUsage() + 16;
  }
  // After a save neither a former saved state nor a removed saved mark describes the file.
  void SaveNotification();

  // Appends the serialized form, its numbers in 7-bit groups (low first, the top bit set on every
  // group but the last): the length of the rest, a flag byte (insert; every special
  // NOTHING_SPECIAL, which then are not stored), the removed-chunk count, the chunks (stamp, saved
  // byte, gap, count), block first, block count, mark first, special count, the specials (a byte
  // each). A whole-file command stores one form per run of lines, most of them with small numbers
  // and no specials.
  void Serialize(std::vector<uint8_t>& out) const;
  size_t SerializedSize() const;
  // The same form written to `out`, which has room for SerializedBound() bytes: its length.
  size_t SerializedBound() const;
  size_t SerializeTo(uint8_t* out) const;
  void Deserialize(const uint8_t* data, size_t& offset);
  void Deserialize(const uint8_t* data) {
    size_t offset = 0;
    Deserialize(data, offset);
  }

  bool operator==(const LCIUndoInfo& o) const;
  // Every special is NOTHING_SPECIAL (also when there are none).
  bool PlainSpecials() const;
  // How many of the specials from `from` on, `most` at most, are NOTHING_SPECIAL in a row
  // (from + most is at most their count).
  size_t PlainRun(size_t from, size_t most) const;

  CompactVec<LCIChunk, unsigned> removedChunks;
  uint32_t blockFirst = 0;
  uint32_t blockCount = 0;
  bool insert = false;
  uint32_t markFirst = 0;
  CompactVec<SPECIAL, unsigned> specials;

 private:
  size_t BodySize(bool plainSpecials) const;  // the form after its length
};
static_assert(sizeof(LCIUndoInfo) == 48, "undo data of one edit stays small");
