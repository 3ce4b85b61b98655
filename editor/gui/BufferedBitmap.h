// A front and a back bitmap that can be exchanged, each guarded by its own lock, so that one
// thread can draw into the back buffer while another shows the front one. Whenever both locks
// are held the front lock is taken first, so operations on both buffers cannot deadlock.
#pragma once
#include <wx/bitmap.h>

#include <mutex>

class BufferedBitmap {
 public:
  BufferedBitmap();
  BufferedBitmap(int width, int height);

  // Replaces `bitmap` by a width x height bitmap of the screen's depth, filled with red.
  static void Resize(wxBitmap& bitmap, int width, int height);
  // Both buffers take the new size (both locks held).
  void Resize(int width, int height);
  // Exchanges the front and the back buffer.
  void Flip();
  // Releases both buffers' pixels.
  void Free();

 private:
  friend class BufferedBitmapAccess;
  friend class BufferedBitmapDoubleLock;
  wxBitmap bitmaps_[2];  // 0 front, 1 back
  std::mutex locks_[2];
};

// One buffer, its lock held while the object lives.
class BufferedBitmapAccess {
 public:
  BufferedBitmapAccess(BufferedBitmap& buffer, int index) : buffer_(buffer), index_(index), lock_(buffer.locks_[index]) {}
  wxBitmap& GetBitmap() { return buffer_.bitmaps_[index_]; }

 private:
  BufferedBitmap& buffer_;
  int index_;
  std::lock_guard<std::mutex> lock_;
};

class BufferedBitmapAccessFront : public BufferedBitmapAccess {
 public:
  explicit BufferedBitmapAccessFront(BufferedBitmap& buffer) : BufferedBitmapAccess(buffer, 0) {}
};

class BufferedBitmapAccessBack : public BufferedBitmapAccess {
 public:
  explicit BufferedBitmapAccessBack(BufferedBitmap& buffer) : BufferedBitmapAccess(buffer, 1) {}
};

// Both buffers: front lock, then back lock; released in the opposite order.
class BufferedBitmapDoubleLock {
 public:
  explicit BufferedBitmapDoubleLock(BufferedBitmap& buffer) : front_(buffer.locks_[0]), back_(buffer.locks_[1]) {}

 private:
  std::lock_guard<std::mutex> front_;
  std::lock_guard<std::mutex> back_;
};
