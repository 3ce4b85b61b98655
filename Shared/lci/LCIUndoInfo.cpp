// Undo data of the change marks and its byte form.
#include "LCIUndoInfo.h"

#include <cstring>

namespace {

// The byte form: the most its length takes, and its flags.
constexpr size_t kLengthMost = 5;
constexpr uint8_t kInsertFlag = 1;
constexpr uint8_t kPlainSpecialsFlag = 2;  // every special is NOTHING_SPECIAL: none stored
// Specials up to this many are counted in the room of the form without looking at them.
constexpr size_t kBoundSpecialsAlways = 64;

size_t VarSize(uint32_t v) {
  size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

void PutVar(uint8_t*& p, uint32_t v) {
  while (v >= 0x80) {
    *p++ = uint8_t(v | 0x80);
    v >>= 7;
  }
  *p++ = uint8_t(v);
}

uint32_t GetVar(const uint8_t* data, size_t& offset) {
  uint32_t v = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    const uint8_t b = data[offset++];
    v |= uint32_t(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  return v;
}

}  // namespace

void LCIUndoInfo::Clear() {
  removedChunks.clear();
  blockFirst = 0;
  blockCount = 0;
  insert = false;
  markFirst = 0;
  specials.clear();
}

void LCIUndoInfo::SaveNotification() {
  for (auto& s : specials) s = NOTHING_SPECIAL;
  for (auto& c : removedChunks) c.info.saved = false;
}

bool LCIUndoInfo::PlainSpecials() const { return PlainRun(0, specials.size()) == specials.size(); }

size_t LCIUndoInfo::PlainRun(size_t from, size_t most) const {
  // A whole-file command's run has a special a line: tested eight at a time.
  static_assert(sizeof(SPECIAL) == 1 && NOTHING_SPECIAL == 0, "specials are bytes, plain ones zero");
  const uint8_t* s = reinterpret_cast<const uint8_t*>(specials.begin()) + from;
  size_t i = 0;
  for (; i + 8 <= most; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, s + i, 8);
    if (eight != 0) break;
  }
  while (i < most && s[i] == 0) ++i;
  return i;
}

size_t LCIUndoInfo::BodySize(bool plain) const {
  size_t n = 1 + VarSize(removedChunks.size());
  for (const auto& c : removedChunks) n += VarSize(c.info.stamp) + 1 + VarSize(c.gap) + VarSize(c.count);
  n += VarSize(blockFirst) + VarSize(blockCount) + VarSize(markFirst) + VarSize(specials.size());
  return n + (plain ? 0 : specials.size());
}

size_t LCIUndoInfo::SerializedSize() const {
  const size_t body = BodySize(PlainSpecials());
  return VarSize(uint32_t(body)) + body;
}

size_t LCIUndoInfo::SerializedBound() const {
  // A few specials count whether stored or not (a run of lines of a whole-file command has a
  // few): looking at them would cost more than their bytes of room.
  const size_t n = specials.size();
  return kLengthMost + 26 + 16 * size_t(removedChunks.size()) + (n <= kBoundSpecialsAlways || !PlainSpecials() ? n : 0);
}

size_t LCIUndoInfo::SerializeTo(uint8_t* form) const {
  // The rest of the form is written after room for the longest length, then moved up to its
  // length as it came out.
  const bool plain = PlainSpecials();
  uint8_t* const body = form + kLengthMost;
  uint8_t* p = body;
  *p++ = uint8_t((insert ? kInsertFlag : 0) | (plain ? kPlainSpecialsFlag : 0));
  PutVar(p, removedChunks.size());
  for (const auto& c : removedChunks) {
    PutVar(p, c.info.stamp);
    *p++ = c.info.saved ? 1 : 0;
    PutVar(p, c.gap);
    PutVar(p, c.count);
  }
  PutVar(p, blockFirst);
  PutVar(p, blockCount);
  PutVar(p, markFirst);
  PutVar(p, specials.size());
  if (!plain)
    for (auto s : specials) *p++ = uint8_t(s);
  const size_t bodyBytes = size_t(p - body), lengthBytes = VarSize(uint32_t(bodyBytes));
  std::memmove(form + lengthBytes, body, bodyBytes);
  uint8_t* l = form;
  PutVar(l, uint32_t(bodyBytes));
  return lengthBytes + bodyBytes;
}

void LCIUndoInfo::Serialize(std::vector<uint8_t>& out) const {
  const size_t at = out.size();
  out.resize(at + SerializedBound());
  out.resize(at + SerializeTo(out.data() + at));
}

void LCIUndoInfo::Deserialize(const uint8_t* data, size_t& offset) {
  Clear();
  const uint32_t body = GetVar(data, offset);
  const size_t start = offset;
  const uint8_t flags = data[offset++];
  insert = (flags & kInsertFlag) != 0;
  removedChunks.resize(GetVar(data, offset));
  for (auto& c : removedChunks) {
    c.info.stamp = GetVar(data, offset);
    c.info.saved = data[offset++] == 1;
    c.gap = GetVar(data, offset);
    c.count = GetVar(data, offset);
  }
  blockFirst = GetVar(data, offset);
  blockCount = GetVar(data, offset);
  markFirst = GetVar(data, offset);
  specials.resize(GetVar(data, offset), NOTHING_SPECIAL);
  if ((flags & kPlainSpecialsFlag) == 0)
    for (auto& s : specials) s = SPECIAL(data[offset++]);
  if (body >= offset - start) offset = start + body;
}

bool LCIUndoInfo::operator==(const LCIUndoInfo& o) const {
  if (removedChunks.size() != o.removedChunks.size() || specials.size() != o.specials.size())
    return false;
  for (unsigned i = 0; i < removedChunks.size(); ++i)
    if (!(removedChunks[i] == o.removedChunks[i])) return false;
  for (unsigned i = 0; i < specials.size(); ++i)
    if (specials[i] != o.specials[i]) return false;
  return blockFirst == o.blockFirst && blockCount == o.blockCount && insert == o.insert &&
         markFirst == o.markFirst;
}
