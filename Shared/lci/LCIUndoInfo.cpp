// Undo data of the change marks and its byte form.
#include "LCIUndoInfo.h"

namespace {

uint32_t Get32(const uint8_t* data, size_t& offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(data[offset + i]) << (8 * i);
  offset += 4;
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

void LCIUndoInfo::Serialize(std::vector<uint8_t>& out) const {
  // The whole form is sized once and written in place, one edit's marks taking one resize.
  const size_t at = out.size();
  out.resize(at + SerializedSize());
  uint8_t* p = out.data() + at;
  auto put32 = [&p](uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
    p += 4;
  };
  put32(uint32_t(SerializedSize()));
  put32(removedChunks.size());
  for (const auto& c : removedChunks) {
    put32(c.info.stamp);
    *p++ = c.info.saved ? 1 : 0;
    put32(c.gap);
    put32(c.count);
  }
  put32(blockFirst);
  put32(blockCount);
  *p++ = insert ? 1 : 0;
  put32(markFirst);
  put32(specials.size());
  for (auto s : specials) *p++ = uint8_t(s);
}

void LCIUndoInfo::Deserialize(const uint8_t* data, size_t& offset) {
  Clear();
  size_t start = offset;
  uint32_t total = Get32(data, offset);
  uint32_t n = Get32(data, offset);
  removedChunks.resize(n);
  for (auto& c : removedChunks) {
    c.info.stamp = Get32(data, offset);
    c.info.saved = data[offset++] == 1;
    c.gap = Get32(data, offset);
    c.count = Get32(data, offset);
  }
  blockFirst = Get32(data, offset);
  blockCount = Get32(data, offset);
  insert = data[offset++] == 1;
  markFirst = Get32(data, offset);
  uint32_t m = Get32(data, offset);
  specials.resize(m);
  for (auto& s : specials) s = SPECIAL(data[offset++]);
  if (total >= offset - start) offset = start + total;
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
