// Large working tables and blocks in pages of their own. An anonymous private mapping reads as
// zeros until written, takes a page from the system only when the page is first written, and
// gives every page back the moment it is unmapped, whatever else the heap holds. Tables of this
// size made and freed through the heap would instead raise the heap's threshold for blocks of
// their own (a freed large block sets it to its size), so that later tables below that size
// come from the heap and stay with the process after they are freed.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

// A mapping of `bytes` that starts at a multiple of `align` (a power of two from the page size
// up; 0 for any page), or null when memory is short. Given back with twUnmapPages(p, bytes).
void* twMapPages(size_t bytes, size_t align = 0);
void twUnmapPages(void* p, size_t bytes);

// Values of T in pages of their own, zero until written, with room reserved ahead: a vector for
// the trivial values of a working table. Moved, never copied.
template <typename T>
class twMappedArray {
  static_assert(std::is_trivially_copyable<T>::value, "values are zero bytes until written");

 public:
  twMappedArray() = default;
  ~twMappedArray() { Reset(); }
  twMappedArray(twMappedArray&& other) noexcept { Swap(other); }
  twMappedArray& operator=(twMappedArray&& other) noexcept {
    if (this != &other) {
      Reset();
      Swap(other);
    }
    return *this;
  }
  twMappedArray(const twMappedArray&) = delete;
  twMappedArray& operator=(const twMappedArray&) = delete;

  // n zero values in place of those held; false, holding none, when memory is short.
  bool Assign(size_t n) {
    Reset();
    if (!Reserve(n)) return false;
    m_nSize = n;
    return true;
  }
  // Room for n values; what is held stays. False when memory is short (nothing changes then).
  bool Reserve(size_t n) {
    if (n <= m_nRoom) return true;
    if (n > SIZE_MAX / sizeof(T)) return false;
    T* p = static_cast<T*>(twMapPages(n * sizeof(T)));
    if (!p) return false;
    if (m_nSize) std::memcpy(static_cast<void*>(p), m_pData, m_nSize * sizeof(T));
    if (m_pData) twUnmapPages(m_pData, m_nRoom * sizeof(T));
    m_pData = p;
    m_nRoom = n;
    return true;
  }
  // Appends a value, the room doubled when it is full; throws std::bad_alloc when memory is
  // short, as a vector would.
  void push_back(const T& value) {
    if (m_nSize == m_nRoom && !Reserve(m_nRoom ? 2 * m_nRoom : 1024)) throw std::bad_alloc();
    m_pData[m_nSize++] = value;
  }
  // The values and their room go back to the system.
  void Reset() {
    if (m_pData) twUnmapPages(m_pData, m_nRoom * sizeof(T));
    m_pData = nullptr;
    m_nSize = m_nRoom = 0;
  }
  // No values; the room stays.
  void clear() { m_nSize = 0; }

  size_t size() const { return m_nSize; }
  bool empty() const { return m_nSize == 0; }
  T* data() { return m_pData; }
  const T* data() const { return m_pData; }
  T& operator[](size_t i) { return m_pData[i]; }
  const T& operator[](size_t i) const { return m_pData[i]; }
  T* begin() { return m_pData; }
  T* end() { return m_pData + m_nSize; }
  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + m_nSize; }

 private:
  void Swap(twMappedArray& other) noexcept {
    std::swap(m_pData, other.m_pData);
    std::swap(m_nSize, other.m_nSize);
    std::swap(m_nRoom, other.m_nRoom);
  }

  T* m_pData = nullptr;
  size_t m_nSize = 0;
  size_t m_nRoom = 0;
};

// Fresh pages made present by a worker a little ahead of the thread that writes them, so that
// the writer does not wait while the kernel finds and clears each new page. The owner asks for
// ranges in the order it is going to write them; the worker makes their pages present and
// leaves their contents alone, so the owner may write a range while the worker is in it. Where
// the kernel cannot make pages present ahead, or no worker could be started, the owner's
// writes fault the pages in as they would without one. A range asked for stays mapped until
// Cancel (or Stop) has returned.
class twFaultAhead {
 public:
  twFaultAhead() = default;
  ~twFaultAhead() { Stop(); }
  twFaultAhead(const twFaultAhead&) = delete;
  twFaultAhead& operator=(const twFaultAhead&) = delete;

  // Starts the worker; false when there is none (Ask then does nothing).
  bool Start();
  bool Running() const { return m_Worker.joinable(); }
  // The whole pages of [from, to) are made present after the ranges asked for before.
  void Ask(const void* from, const void* to);
  // Drops the ranges not begun and waits for the one the worker is in: on return the worker
  // touches none of the ranges asked for so far.
  void Cancel() { Cancel(nullptr, reinterpret_cast<const void*>(UINTPTR_MAX)); }
  // The same for the ranges asked for that meet [from, to); the others stay asked for.
  void Cancel(const void* from, const void* to);
  // Cancels and ends the worker.
  void Stop();
  // The bytes made present so far (for tests).
  size_t Made() const { return m_nMade.load(std::memory_order_acquire); }

 private:
  void Run();
  static constexpr size_t kQueued = 64;  // ranges waiting at most; more are left to the owner
  std::thread m_Worker;
  std::mutex m_Lock;
  std::condition_variable m_Wake;  // a range asked for, or the end
  std::condition_variable m_Idle;  // the worker left a range
  std::pair<uintptr_t, uintptr_t> m_Ranges[kQueued];  // a ring, under the lock
  size_t m_nFirst = 0, m_nCount = 0;
  std::pair<uintptr_t, uintptr_t> m_Busy{0, 0};  // under the lock: the range the worker is in
  bool m_bWaiting = false;   // under the lock: the worker waits for a range
  bool m_bStopping = false;  // under the lock
  std::atomic<size_t> m_nMade{0};
};
