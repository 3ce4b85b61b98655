// A dynamic array with a grow step: its elements live in one block that grows by the step
// (or by an eighth of the size, 4 to 1024 elements, when the step is 0).
#pragma once
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include <wx/object.h>

template <class T, class ARG>
class qmArray : public wxObject {
 public:
  qmArray() = default;
  qmArray(const qmArray&) = delete;
  qmArray& operator=(const qmArray&) = delete;
  ~qmArray() override { Release(); }

  int GetSize() const { return size; }
  int GetCount() const { return size; }
  bool IsEmpty() const { return size == 0; }
  int GetUpperBound() const { return size - 1; }
  // Number of elements allocated.
  int GetAllocSize() const { return capacity; }
  T* GetData() { return data; }
  const T* GetData() const { return data; }

  T& operator[](int i) { return data[i]; }
  const T& operator[](int i) const { return data[i]; }
  T& ElementAt(int i) { return data[i]; }
  T GetAt(int i) const { return data[i]; }
  void SetAt(int i, ARG element) { data[i] = element; }

  int Add(ARG element) {
    const int index = size;
    SetSize(size + 1, -1);
    data[index] = element;
    return index;
  }

  void RemoveAt(int index, int n = 1) {
    if (index < 0 || n <= 0 || index + n > size) return;
    std::move(data + index + n, data + size, data + index);
    for (int i = size - n; i < size; ++i) data[i].~T();
    size -= n;
  }

  void RemoveAll() { SetSize(0, -1); }

  // growBy -1 keeps the grow step; a negative newSize does nothing.
  void SetSize(int newSize, int growBy = -1) {
    if (newSize < 0) return;
    if (growBy >= 0) growStep = growBy;
    if (newSize == 0) {
      Release();
      return;
    }
    if (!data) {
      const int alloc = std::max(newSize, growStep);
      data = Allocate(alloc);
      for (int i = 0; i < newSize; ++i) new (&data[i]) T();
      size = newSize;
      capacity = alloc;
      return;
    }
    if (newSize <= capacity) {
      for (int i = size; i < newSize; ++i) new (&data[i]) T();
      for (int i = newSize; i < size; ++i) data[i].~T();
      size = newSize;
      return;
    }
    int step = growStep;
    if (step == 0) step = std::min(1024, std::max(4, size / 8));
    const int alloc = std::max(newSize, capacity + step);
    T* block = Allocate(alloc);
    for (int i = 0; i < size; ++i) {
      new (&block[i]) T(std::move(data[i]));
      data[i].~T();
    }
    for (int i = size; i < newSize; ++i) new (&block[i]) T();
    ::operator delete(data);
    data = block;
    size = newSize;
    capacity = alloc;
  }

 private:
  static T* Allocate(int n) { return static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(n))); }
  void Release() {
    for (int i = 0; i < size; ++i) data[i].~T();
    ::operator delete(data);
    data = nullptr;
    size = capacity = 0;
  }

  T* data = nullptr;
  int size = 0;
  int capacity = 0;
  int growStep = 0;
};
