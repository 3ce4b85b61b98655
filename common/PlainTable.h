// A table of plain values (bytes, offsets, small records) that only grows at its end, kept in
// one block that grows by reallocation. A large block then grows where it lies or moves with
// its pages, so that a table of many megabytes is neither copied nor faulted in again each time
// it doubles, as a vector's new block would be.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class qmPlainTable {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

 public:
  qmPlainTable() = default;
  qmPlainTable(const qmPlainTable& other) { append(other.data_, other.size_); }
  qmPlainTable(qmPlainTable&& other) noexcept { swap(other); }
  qmPlainTable& operator=(qmPlainTable other) noexcept {
    swap(other);
    return *this;
  }
  ~qmPlainTable() { std::free(data_); }

  void swap(qmPlainTable& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void push_back(const T& value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  void append(const T* values, size_t n) {
    if (n == 0) return;
    if (size_ + n > capacity_) Grow(size_ + n);
    std::memcpy(data_ + size_, values, n * sizeof(T));
    size_ += n;
  }
  // New values are left as they are (not set): the caller writes them.
  void resize(size_t n) {
    if (n > capacity_) Grow(n);
    size_ = n;
  }
  // Room for n values in all, kept when the table is cleared.
  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  void clear() { size_ = 0; }
  // Room for `n` more values after the last, left as it is; Commit then counts the values
  // written there (a read fills the room without it being cleared first).
  T* Room(size_t n) {
    if (n > capacity_ - size_) Grow(size_ + n);
    return data_ + size_;
  }
  void Commit(size_t n) { size_ += n; }
  // Drops the first `n` values; the rest move to the front.
  void DropFront(size_t n) {
    if (n >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(data_, data_ + n, (size_ - n) * sizeof(T));
    size_ -= n;
  }
  void shrink_to_fit() {
    if (size_ == capacity_) return;
    if (size_ == 0) {
      std::free(data_);
      data_ = nullptr;
      capacity_ = 0;
      return;
    }
    if (void* smaller = std::realloc(data_, size_ * sizeof(T))) {
      data_ = static_cast<T*>(smaller);
      capacity_ = size_;
    }
  }

 private:
  // Room for at least n values, at least doubling as a vector does.
  void Grow(size_t n) {
    size_t capacity = capacity_ < 16 ? 16 : 2 * capacity_;
    if (capacity < n) capacity = n;
    if (capacity > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* grown = std::realloc(data_, capacity * sizeof(T));
    if (!grown) throw std::bad_alloc();
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
