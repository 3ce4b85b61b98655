// A vector that stores only a pointer and a 32-bit count, allocated to the exact size.
//
// Undo data of the line change indicator is kept for every recorded edit, so its vectors must
// be small: one element no larger than a pointer is kept in the vector itself, one larger
// element is a single object, more are an array, and nothing is over-allocated. A whole-file
// command records one edit per line, most of them with one element.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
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
  T& operator[](size_t i) { return i < count_ ? Data()[i] : Fallback(); }
  const T& operator[](size_t i) const { return i < count_ ? Data()[i] : Fallback(); }

  bool empty() const { return count_ == 0; }
  SizeT size() const { return count_; }
  T* begin() { return Data(); }
  T* end() { return Data() + count_; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + count_; }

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
    T* const data = Data();
    for (SizeT i = 0; i < count_; ++i) data[i] = value;
  }

  void CopyFrom(const CompactVec& other) {
    if (this == &other) return;
    Release();
    Allocate(other.count_);
    for (SizeT i = 0; i < count_; ++i) Data()[i] = other.Data()[i];
  }
  void MoveFrom(CompactVec& other) {
    if (this == &other) return;
    Release();
    store_ = other.store_;
    count_ = other.count_;
    other.store_.data = nullptr;
    other.count_ = 0;
  }
  void clear() { Release(); }

  size_t CalculateMemoryUsage() const { return size_t(count_) * sizeof(T) + 16; }

 private:
  // One element kept in place of the pointer: only plain values that fit it.
  static constexpr bool kOneInPlace = sizeof(T) <= sizeof(T*) && alignof(T) <= alignof(T*) &&
                                      std::is_trivially_copyable<T>::value &&
                                      std::is_trivially_default_constructible<T>::value;
  using InPlace = std::conditional_t<kOneInPlace, T, T*>;
  union Store {
    T* data;
    InPlace one;
  };

  static constexpr size_t MaxCount() { return size_t(SizeT(~SizeT(0))); }
  T* Data() {
    if constexpr (kOneInPlace) {
      if (count_ == 1) return &store_.one;
    }
    return store_.data;
  }
  const T* Data() const { return const_cast<CompactVec*>(this)->Data(); }
  static T& Fallback() {
    static T fallback{};
    fallback = T{};  // a caller may have written through the reference
    return fallback;
  }
  void Allocate(SizeT n) {
    if (n == 1) {
      if constexpr (kOneInPlace)
        store_.one = T{};
      else
        store_.data = new T{};
    } else if (n > 1) {
      store_.data = new T[n]{};
    }
    count_ = n;
  }
  void Release() {
    if (count_ == 1) {
      if constexpr (!kOneInPlace) delete store_.data;
    } else if (count_ > 1) {
      delete[] store_.data;
    }
    store_.data = nullptr;
    count_ = 0;
  }

  Store store_{nullptr};
  SizeT count_ = 0;
};
