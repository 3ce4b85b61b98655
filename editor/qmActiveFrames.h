// The order in which the main window's document frames were last active, and the two commands
// that walk it: Control+Tab steps from the most recent towards the oldest frame, Control+Shift+Tab
// the other way, both without reordering the list while Control is held; releasing Control makes
// the frame reached the most recent one. Knows nothing of windows: frames are opaque pointers,
// the window side activates them and reports page changes and keys.
#pragma once
#include <wx/defs.h>

#include <algorithm>
#include <list>

template <class Frame>
class qmActiveFrames {
 public:
  using List = std::list<Frame*>;

  // Least recently active first.
  const List& Frames() const { return frames_; }
  Frame* Cursor() const { return cursor_; }
  bool IsNavigating() const { return navigating_; }

  // Appends the frame as most recent unless it is listed already.
  void Add(Frame* frame) {
    if (!Contains(frame)) frames_.push_back(frame);
  }
  // Takes the frame out; a cursor on it is cleared.
  void Remove(Frame* frame) {
    frames_.remove(frame);
    if (cursor_ == frame) cursor_ = nullptr;
  }
  void Clear() {
    frames_.clear();
    cursor_ = nullptr;
    forward_ = reverse_ = false;
  }
  bool Contains(Frame* frame) const { return std::find(frames_.begin(), frames_.end(), frame) != frames_.end(); }

  // The notebook now shows `frame`: while one of the commands steps, only the cursor follows;
  // otherwise the frame becomes the most recent.
  void PageChanged(Frame* frame) {
    if (navigating_ && Contains(frame)) {
      cursor_ = frame;
      return;
    }
    frames_.remove(frame);
    frames_.push_back(frame);
    cursor_ = frame;
  }

  // Control+Tab: activates the frame before the cursor (wrapping to the most recent).
  template <class Activate>
  void Previous(Activate activate) {
    Step(activate, true);
  }
  // Control+Shift+Tab: activates the frame after the cursor (wrapping to the least recent).
  template <class Activate>
  void Least(Activate activate) {
    Step(activate, false);
  }

  // A key event of the process. `selected` is the frame the notebook shows at a release of
  // Control (null when none). The modifiers are compared whole: Tab with Control and anything
  // else sets no flag.
  void Key(int keyCode, int modifiers, bool keyUp, Frame* selected) {
    if (keyCode == WXK_TAB) {
      if (modifiers == wxMOD_RAW_CONTROL) forward_ = true;
      else if (modifiers == (wxMOD_RAW_CONTROL | wxMOD_SHIFT)) reverse_ = true;
      return;
    }
    if (keyCode != WXK_RAW_CONTROL || !keyUp || !(forward_ || reverse_)) return;
    if (selected) {
      if (Contains(selected)) {
        frames_.remove(selected);
        if (reverse_ && !frames_.empty()) {
          Frame* newest = frames_.back();
          frames_.pop_back();
          frames_.push_front(newest);
        }
      }
      frames_.push_back(selected);
      cursor_ = selected;
    }
    forward_ = reverse_ = false;
  }
  // A Tab with Control (alone, or with Shift) was seen since Control was last released.
  bool ForwardCycle() const { return forward_; }
  bool ReverseCycle() const { return reverse_; }

 private:
  template <class Activate>
  void Step(Activate activate, bool backwards) {
    navigating_ = true;
    if (!frames_.empty()) {
      Frame* target = backwards ? Target(frames_.rbegin(), frames_.rend()) : Target(frames_.begin(), frames_.end());
      activate(target);
    }
    navigating_ = false;
  }
  // The frame after the cursor in the walking direction, wrapping to the first; a cursor that is
  // not listed (or none) starts from the first frame.
  template <class It>
  Frame* Target(It first, It last) {
    It at = std::find(first, last, cursor_);
    if (at == last) {
      cursor_ = *first;
      at = first;
    }
    const It next = std::next(at);
    return next == last ? *first : *next;
  }

  List frames_;
  Frame* cursor_ = nullptr;
  bool navigating_ = false;
  bool forward_ = false;
  bool reverse_ = false;
};
