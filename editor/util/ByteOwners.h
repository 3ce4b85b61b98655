// The character each byte of an encoded text belongs to, in about a byte a byte: the bytes are
// kept in blocks of 64, each block with the first owner its bytes name, and each byte as its
// owner's distance from that one. A byte that belongs to no character (a shift reset) reads -1.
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
    const uint8_t d = distance[i];
    return d == kNone ? -1 : first[i / kBlock] + d;
  }
  int32_t back() const { return (*this)[count - 1]; }

  void clear() {
    count = 0;
    wide = false;
    distance.clear();
    first.clear();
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
  }

  // Appends n owners; `add` is added to each one that is not negative (owners counted from a
  // piece of the text that begins at character `add`).
  void Append(const int* owners, size_t n, int32_t add) {
    size_t i = 0;
    if (!wide) {
      qmReserveLarge(distance, count + n);
      distance.resize(count + n);
      uint8_t* out = distance.data();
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
            first.push_back(base + add);
            std::memcpy(out + count, d8, kBlock);
            count += kBlock;
            i += kBlock;
            continue;
          }
        }
        if (!PutOne(owners[i], add, out)) {
          distance.resize(count);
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

  // All owners as plain values.
  std::vector<int> ToVector() const {
    std::vector<int> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = (*this)[i];
    return out;
  }

 private:
  static constexpr uint8_t kNone = 255;
  static constexpr int32_t kUnset = -1;

  // One owner into the current block; false when it does not fit the compact form.
  bool PutOne(int owner, int32_t add, uint8_t* out) {
    if (count % kBlock == 0) first.push_back(kUnset);
    if (owner == -1) {
      out[count++] = kNone;
      return true;
    }
    if (owner < 0) return false;
    const long long value = static_cast<long long>(owner) + add;
    if (value > INT32_MAX) return false;
    int32_t& base = first.back();
    if (base == kUnset) base = static_cast<int32_t>(value);
    const long long d = value - base;
    if (d < 0 || d >= kNone) return false;
    out[count++] = static_cast<uint8_t>(d);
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
  }

  size_t count = 0;
  bool wide = false;
  std::vector<uint8_t> distance;
  std::vector<int32_t> first;
  std::vector<int32_t> plain;
};
