// A vector that stores only a pointer and a 32-bit count, allocated to the exact size.
//
// Undo data of the line change indicator is kept for every recorded edit, so its vectors must
// be small: one element is a single object, more are an array, and nothing is over-allocated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

template <typename T, typename SizeT = unsigned>
class CompactVec {
 public:
  CompactVec() = default;
  CompactVec(const CompactVec& other) { CopyFrom(other); }
  CompactVec(CompactVec&& other) noexcept { MoveFrom(other); }
  ~CompactVec() { clear(); }

  CompactVec& operator=(const CompactVec& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  CompactVec& operator=(CompactVec&& other) noexcept {
    if (this != &other) MoveFrom(other);
    return *this;
  }

  // Out-of-range access yields a shared default element instead of undefined behaviour.
  T& operator[](size_t i) { return i < count_ ? data_[i] : Fallback(); }
  const T& operator[](size_t i) const { return i < count_ ? data_[i] : Fallback(); }

  bool empty() const { return count_ == 0; }
  SizeT size() const { return count_; }
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  // Reallocates to n fresh elements; the contents are not kept. Ignored for the current count
  // and for counts that do not fit the count type.
  void resize(size_t n) {
    if (n > MaxCount() || n == count_) return;
    Release();
    Allocate(static_cast<SizeT>(n));
  }
  void resize(size_t n, const T& value) {
    resize(n);
    if (n != count_) return;
    for (SizeT i = 0; i < count_; ++i) data_[i] = value;
  }

  void CopyFrom(const CompactVec& other) {
    if (this == &other) return;
    Release();
    Allocate(other.count_);
    for (SizeT i = 0; i < count_; ++i) data_[i] = other.data_[i];
  }
  void MoveFrom(CompactVec& other) {
    if (this == &other) return;
    Release();
    data_ = other.data_;
    count_ = other.count_;
    other.data_ = nullptr;
    other.count_ = 0;
  }
  void clear() { Release(); }

  size_t CalculateMemoryUsage() const { return size_t(count_) * sizeof(T) + 16; }

 private:
  static constexpr size_t MaxCount() { return size_t(SizeT(~SizeT(0))); }
  static T& Fallback() {
    static T fallback{};
    fallback = T{};  // a caller may have written through the reference
    return fallback;
  }
  void Allocate(SizeT n) {
    if (n == 1)
      data_ = new T{};
    else if (n > 1)
      data_ = new T[n]{};
    count_ = n;
  }
  void Release() {
    if (count_ == 1)
      delete data_;
    else if (count_ > 1)
      delete[] data_;
    data_ = nullptr;
    count_ = 0;
  }

  T* data_ = nullptr;
  SizeT count_ = 0;
};
