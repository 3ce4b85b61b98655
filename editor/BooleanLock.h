// Re-entrance guard: sets a flag for the lifetime of a scope.
#pragma once

class BooleanLock {
 public:
  explicit BooleanLock(bool& flag) : flag_(flag) { flag_ = true; }
  ~BooleanLock() { flag_ = false; }
  BooleanLock(const BooleanLock&) = delete;
  BooleanLock& operator=(const BooleanLock&) = delete;

 private:
  bool& flag_;
};
