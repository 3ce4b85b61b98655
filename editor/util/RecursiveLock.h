// A lock that the thread holding it may take again, as often as it likes, releasing it as often.
// The first take locks a plain mutex and notes the thread; a take by the thread that holds it
// only counts, so a nested take is a load and an increment instead of a call into the system's
// recursive mutex with its atomic operations. Meets the standard's Lockable requirements, so
// std::lock_guard and std::unique_lock (try_to_lock included) hold it.
#pragma once

#include <atomic>
#include <mutex>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__linux__)
// The plain lock under the holder's token: a word of three states, taken and let go with one
// atomic operation each while no other thread wants it (the system's mutex first tells its
// kinds apart and checks its holder, about fifty instructions a take and release). A thread
// that finds it held marks it wanted and sleeps in the kernel on the word; the release of a
// wanted lock wakes one sleeper, which marks it wanted again, since others may still sleep.
class qmPlainLock {
 public:
  qmPlainLock() = default;
  qmPlainLock(const qmPlainLock&) = delete;
  qmPlainLock& operator=(const qmPlainLock&) = delete;

  void lock() {
    int seen = kFree;
    if (state_.compare_exchange_strong(seen, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) return;
    Wait(seen);
  }

  bool try_lock() {
    int seen = kFree;
    return state_.compare_exchange_strong(seen, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
  }

  void unlock() {
    if (state_.exchange(kFree, std::memory_order_release) == kWanted) WakeOne();
  }

 private:
  enum : int { kFree = 0, kHeld = 1, kWanted = 2 };
  static_assert(sizeof(std::atomic<int>) == sizeof(int), "the kernel waits on the word itself");

#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void Wait(int seen) {
    if (seen != kWanted) seen = state_.exchange(kWanted, std::memory_order_acquire);
    while (seen != kFree) {
      // Returns at once when the word is no longer "wanted" (a release came between).
      syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAIT_PRIVATE, kWanted, nullptr, nullptr, 0);
      seen = state_.exchange(kWanted, std::memory_order_acquire);
    }
  }

#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void WakeOne() {
    syscall(SYS_futex, reinterpret_cast<int*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
  }

  std::atomic<int> state_{kFree};
};
#else
using qmPlainLock = std::mutex;
#endif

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

  qmPlainLock mutex_;
  std::atomic<const void*> owner_{nullptr};
  unsigned long depth_ = 0;  // takes by the holder not yet released; written only by the holder
};
