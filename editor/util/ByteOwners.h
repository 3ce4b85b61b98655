// The character each byte of an encoded text belongs to, in about a byte a byte: the bytes are
// kept in blocks of 64, each block with the first owner its bytes name, and each byte as its
// owner's distance from that one. A block whose bytes each begin the next character (ASCII)
// keeps no distances: its byte k is its first owner plus k, so a mostly ASCII text takes about
// an eighth of a byte a byte. A byte that belongs to no character (a shift reset) reads -1.
// Owners that do not fit (one before its block's first, or 255 or more after it) turn the whole
// table into plain 32-bit owners, so every table reads back exactly what was put in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "LargePages.h"

class qmByteOwners {
 public:
  static constexpr size_t kBlock = 64;

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  // True while the table holds a byte a byte (not widened to plain owners).
  bool Compact() const { return !wide; }

  int32_t operator[](size_t i) const {
    if (wide) return plain[i];
    const size_t b = i / kBlock, k = i % kBlock;
    const uint32_t at = slot[b];
    const uint8_t d = at == kRisingBlock ? static_cast<uint8_t>(k) : distance[size_t(at) * kBlock + k];
    return d == kNone ? -1 : first[b] + d;
  }
  int32_t back() const { return (*this)[count - 1]; }

  void clear() {
    count = 0;
    wide = false;
    distance.clear();
    first.clear();
    slot.clear();
    plain.clear();
  }
  // Room for n bytes in all, advised for large pages.
  void Reserve(size_t n) {
    if (wide) {
      qmReserveLarge(plain, n);
      return;
    }
    qmReserveLarge(distance, n);
    first.reserve(n / kBlock + 1);
    slot.reserve(n / kBlock + 1);
  }

  // Appends n owners; `add` is added to each one that is not negative (owners counted from a
  // piece of the text that begins at character `add`).
  void Append(const int* owners, size_t n, int32_t add) {
    size_t i = 0;
    if (!wide) {
      qmReserveLarge(distance, distance.size() + n + kBlock);
      while (i < n) {
        // A whole block whose owners rise from its first by less than 255: the common case.
        if (count % kBlock == 0 && i + kBlock <= n && owners[i] >= 0 &&
            static_cast<long long>(owners[i]) + add < INT32_MAX - kNone) {
          const int* v = owners + i;
          const int base = v[0];
          // An owner below the first wraps to a distance far over the largest.
          uint8_t d8[kBlock];
          unsigned over = 0;
          for (size_t j = 0; j < kBlock; ++j) {
            const unsigned d = static_cast<unsigned>(v[j]) - static_cast<unsigned>(base);
            over |= d >= kNone ? 1u : 0u;
            d8[j] = static_cast<uint8_t>(d);
          }
          if (!over) {
            const bool rising = std::memcmp(d8, kRising, kBlock) == 0;
            StartBlock(base + add, rising);
            if (!rising) std::memcpy(BlockBytes(count), d8, kBlock);
            count += kBlock;
            i += kBlock;
            continue;
          }
        }
        if (!PutOne(owners[i], add)) {
          Widen();
          break;
        }
        ++i;
      }
      if (!wide) return;
    }
    qmReserveLarge(plain, count + (n - i));
    for (; i < n; ++i) plain.push_back(owners[i] < 0 ? owners[i] : owners[i] + add);
    count = plain.size();
  }

  // Appends the owners of n bytes of UTF-8 whose first byte begins character `firstChar`: each
  // byte belongs to the character of the last byte at or before it that is no continuation
  // byte (10xxxxxx). The table is the one Append gives for those owners, made from the bytes
  // without a table of plain owners in between.
  void AppendUtf8(const uint8_t* bytes, size_t n, int32_t firstChar) {
    size_t i = 0;
    int32_t owner = firstChar - 1;
    if (!wide && static_cast<long long>(firstChar) + static_cast<long long>(n) < INT32_MAX - kNone) {
      qmReserveLarge(distance, distance.size() + n + kBlock);
      // A local count: the byte stores could otherwise change the member for all the compiler
      // knows.
      size_t k = count;
      while (i < n) {
        if (k % kBlock == 0 && i + kBlock <= n) {
          // A whole block: its owners rise by less than a block's bytes, so they always fit.
          const uint8_t* b = bytes + i;
          uint64_t high = 0;
          for (size_t w = 0; w < kBlock; w += 8) {
            uint64_t word;
            std::memcpy(&word, b + w, 8);
            high |= word;
          }
          const int32_t base = owner + ((b[0] & 0xC0) != 0x80 ? 1 : 0);
          if ((high & 0x8080808080808080ull) == 0) {
            // ASCII alone: a byte a character.
            StartBlock(base, true);
            owner = base + static_cast<int32_t>(kBlock) - 1;
          } else {
            StartBlock(base, false);
            uint8_t* out = BlockBytes(k);
            int32_t o = owner;
            for (size_t j = 0; j < kBlock; ++j) {
              o += (b[j] & 0xC0) != 0x80 ? 1 : 0;
              out[j] = static_cast<uint8_t>(o - base);
            }
            owner = o;
          }
          k += kBlock;
          i += kBlock;
          continue;
        }
        // A byte of a block begun before, or of the last part block.
        const int32_t next = owner + ((bytes[i] & 0xC0) != 0x80 ? 1 : 0);
        if (k % kBlock == 0) StartBlock(next, false);
        int32_t& base = first.back();
        if (base == kUnset) base = next;
        const long long d = static_cast<long long>(next) - base;
        if (d < 0 || d >= kNone) break;  // the block was begun by owners far from these
        BlockBytes(k)[k % kBlock] = static_cast<uint8_t>(d);
        ++k;
        owner = next;
        ++i;
      }
      count = k;
      if (i == n) return;
    }
    // What the compact form cannot take goes through the plain owners, counted from the
    // first character.
    std::vector<int> rest(n - i);
    int relative = owner - firstChar;
    for (size_t j = 0; j < rest.size(); ++j) {
      relative += (bytes[i + j] & 0xC0) != 0x80 ? 1 : 0;
      rest[j] = relative;
    }
    Append(rest.data(), rest.size(), firstChar);
  }

  // All owners as plain values.
  std::vector<int> ToVector() const {
    std::vector<int> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = (*this)[i];
    return out;
  }

 private:
  static constexpr uint8_t kNone = 255;
  // The distances of a block of one byte a character.
  static constexpr uint8_t kRising[kBlock] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                              32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                              48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  static constexpr int32_t kUnset = -1;
  // The slot of a block that keeps no distances.
  static constexpr uint32_t kRisingBlock = UINT32_MAX;

  // A new block with first owner `base`: a rising one keeps no distances, another takes the
  // next kBlock distances.
  void StartBlock(int32_t base, bool rising) {
    first.push_back(base);
    if (rising) {
      slot.push_back(kRisingBlock);
    } else {
      slot.push_back(static_cast<uint32_t>(distance.size() / kBlock));
      distance.resize(distance.size() + kBlock);
    }
  }
  // The distances of the block that byte `at` falls in (one that keeps them).
  uint8_t* BlockBytes(size_t at) { return distance.data() + size_t(slot[at / kBlock]) * kBlock; }

  // One owner into the current block; false when it does not fit the compact form.
  bool PutOne(int owner, int32_t add) {
    if (count % kBlock == 0) StartBlock(kUnset, false);
    uint8_t* out = BlockBytes(count);
    if (owner == -1) {
      out[count++ % kBlock] = kNone;
      return true;
    }
    if (owner < 0) return false;
    const long long value = static_cast<long long>(owner) + add;
    if (value > INT32_MAX) return false;
    int32_t& base = first.back();
    if (base == kUnset) base = static_cast<int32_t>(value);
    const long long d = value - base;
    if (d < 0 || d >= kNone) return false;
    out[count++ % kBlock] = static_cast<uint8_t>(d);
    return true;
  }
  void Widen() {
    std::vector<int32_t> all;
    qmReserveLarge(all, count);
    all.resize(count);
    for (size_t i = 0; i < count; ++i) all[i] = (*this)[i];
    plain.swap(all);
    wide = true;
    std::vector<uint8_t>().swap(distance);
    std::vector<int32_t>().swap(first);
    std::vector<uint32_t>().swap(slot);
  }

  size_t count = 0;
  bool wide = false;
  std::vector<uint8_t> distance;  // the distances of the blocks that keep them, kBlock to a block
  std::vector<int32_t> first;
  std::vector<uint32_t> slot;  // each block's place in `distance` (in blocks), or kRisingBlock
  std::vector<int32_t> plain;
};
