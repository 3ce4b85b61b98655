// Streaming a file through one buffer each way: a reader going forward from a position and a
// writer filling a new file sequentially, with a kernel copy for unchanged stretches. The in-file
// rewrites (replay of replace-all steps, line conversions) build their new files with them, and
// remote downloads write their files through the writer.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "korFileIO.h"

constexpr size_t kFileChunkBytes = 1024000;

// Reads the working file forward from a position through one buffer.
class qmChunkReader {
 public:
  qmChunkReader(int fd, long long pos) : fd_(fd), pos_(pos) {}
  bool Init() {
    try {
      buffer_.resize(kFileChunkBytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  long long Position() const { return pos_ - (long long)(end_ - at_); }
  // The next n bytes through `sink(data, count)`; false on a read error or a short file.
  template <typename Sink>
  bool Take(long long n, Sink&& sink) {
    while (n > 0) {
      if (at_ == end_ && !Fill()) return false;
      size_t k = size_t(std::min<long long>(n, (long long)(end_ - at_)));
      if (!sink(buffer_.data() + at_, k)) return false;
      at_ += k;
      n -= (long long)k;
    }
    return true;
  }

 private:
  bool Fill() {
    for (;;) {
      ssize_t r = ::pread(fd_, buffer_.data(), buffer_.size(), off_t(pos_));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      at_ = 0;
      end_ = size_t(r);
      pos_ += r;
      return true;
    }
  }
  int fd_;
  long long pos_;
  std::vector<char> buffer_;
  size_t at_ = 0, end_ = 0;
};

// Writes the new file sequentially through one buffer. With a worker (Init(true)) a full buffer
// is written by the worker while the next one fills; a failed write fails the next Put, Flush or
// copy, and the writer once failed stays failed. The worker and its second buffer are made when
// the first buffer is full: a file that fits in one buffer is written here, by one write.
class qmChunkWriter {
 public:
  explicit qmChunkWriter(int fd) : fd_(fd) {}
  qmChunkWriter(const qmChunkWriter&) = delete;
  qmChunkWriter& operator=(const qmChunkWriter&) = delete;
  // Waits for the worker's write: the file is closed only after the writer.
  ~qmChunkWriter() { EndWorker(); }
  bool Init(bool behind = false) {
    try {
      buffer_.reserve(kFileChunkBytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    behind_ = behind;
    return true;
  }
  long long Position() const { return pos_ + (long long)buffer_.size(); }
  // How much of the new file is in it already: every byte before this is written, a buffer the
  // worker still holds and the one filling are not.
  long long Written() const { return written_; }
  bool Put(const char* data, size_t n) {
    while (n > 0) {
      size_t k = std::min(n, kFileChunkBytes - buffer_.size());
      buffer_.insert(buffer_.end(), data, data + k);
      data += k;
      n -= k;
      if (buffer_.size() == kFileChunkBytes && !Hand()) return false;
    }
    return true;
  }
  // Writes everything put so far.
  bool Flush() {
    if (!Wait()) return false;
    if (!kor::WriteAllAt(fd_, buffer_.data(), buffer_.size(), pos_)) return false;
    pos_ += (long long)buffer_.size();
    written_ = pos_;
    buffer_.clear();
    return true;
  }
  // Copies [from, from + n) of another file to the end, in the kernel where it can.
  bool CopyFrom(int in, long long from, long long n) {
    if (!Flush()) return false;
    loff_t src = from, dst = pos_;
    while (n > 0) {
      ssize_t c = ::copy_file_range(in, &src, fd_, &dst, size_t(std::min<long long>(n, 1 << 30)), 0);
      if (c < 0 && errno == EINTR) continue;
      if (c <= 0) break;  // not supported here, or the file ended: copied by hand below
      n -= c;
    }
    pos_ = written_ = dst;
    if (n == 0) return true;
    qmChunkReader reader(in, src);
    if (!reader.Init()) return false;
    return reader.Take(n, [&](const char* d, size_t k) { return Put(d, k); }) && Flush();
  }

 private:
  // Hands the full buffer to the worker, or writes it here without one.
  bool Hand() {
    if (behind_ && !worker_.joinable()) StartWorker();
    if (!worker_.joinable()) return Flush();
    if (!Wait()) return false;
    const long long at = pos_;
    written_ = at;  // the buffers handed before this one are written
    pos_ += (long long)buffer_.size();
    {
      std::lock_guard<std::mutex> hold(lock_);
      buffer_.swap(spare_);  // the worker's last buffer, written: it fills next
      pendingAt_ = at;
      pending_ = true;
    }
    work_.notify_one();
    buffer_.clear();
    return true;
  }
  // Waits until the worker has written what it was handed; false once a write failed.
  bool Wait() {
    if (!worker_.joinable()) return true;
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return !pending_; });
    return !failed_;
  }
  void StartWorker() {
    behind_ = false;
    try {
      spare_.reserve(kFileChunkBytes);
      worker_ = std::thread(&qmChunkWriter::Run, this);
    } catch (const std::bad_alloc&) {
      // No worker: every buffer is written here.
    } catch (const std::system_error&) {
    }
  }
  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      work_.wait(hold, [&] { return pending_ || ending_; });
      if (!pending_) return;
      const char* data = spare_.data();
      const size_t size = spare_.size();
      const long long at = pendingAt_;
      hold.unlock();
      const bool written = kor::WriteAllAt(fd_, data, size, at);
      hold.lock();
      if (!written) failed_ = true;
      pending_ = false;
      done_.notify_all();
    }
  }
  void EndWorker() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      ending_ = true;
    }
    work_.notify_one();
    worker_.join();
  }

  int fd_;
  long long pos_ = 0;
  long long written_ = 0;
  std::vector<char> buffer_;
  // With a worker: the buffer it writes (untouched here while pending_) at pendingAt_.
  std::vector<char> spare_;
  // Set by Init(true) until the worker is made (or could not be).
  bool behind_ = false;
  std::thread worker_;
  std::mutex lock_;
  std::condition_variable work_, done_;
  long long pendingAt_ = 0;
  bool pending_ = false, failed_ = false, ending_ = false;
};

