// A lock that the thread holding it may take again, as often as it likes, releasing it as often.
// The first take locks a plain mutex and notes the thread; a take by the thread that holds it
// only counts, so a nested take is a load and an increment instead of a call into the system's
// recursive mutex with its atomic operations. Meets the standard's Lockable requirements, so
// std::lock_guard and std::unique_lock (try_to_lock included) hold it.
#pragma once

#include <atomic>
#include <mutex>

class qmRecursiveLock {
 public:
  qmRecursiveLock() = default;
  qmRecursiveLock(const qmRecursiveLock&) = delete;
  qmRecursiveLock& operator=(const qmRecursiveLock&) = delete;

  void lock() {
    const void* self = Self();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return;
    }
    mutex_.lock();
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
  }

  bool try_lock() {
    const void* self = Self();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return true;
    }
    if (!mutex_.try_lock()) return false;
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return true;
  }

  // Only the thread that holds the lock releases it.
  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(nullptr, std::memory_order_relaxed);
    mutex_.unlock();
  }

 private:
  // A token that no two live threads share: the address of a byte of the thread's own. Only
  // the holder writes its token into owner_ (under the mutex) and clears it before it lets the
  // mutex go, so another thread never reads its own token there unless it holds the lock.
  static const void* Self() {
    static thread_local char token;
    return &token;
  }

  std::mutex mutex_;
  std::atomic<const void*> owner_{nullptr};
  unsigned long depth_ = 0;  // takes by the holder not yet released; written only by the holder
};
