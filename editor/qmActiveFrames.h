// The order in which the main window's document frames were last active, and the two commands
// that walk it: Control+Tab steps from the most recent towards the oldest frame, Control+Shift+Tab
// the other way, both without reordering the list while Control is held; releasing Control makes
// the frame reached the most recent one. Knows nothing of windows: frames are opaque pointers,
// the window side activates them and reports page changes and keys.
#pragma once
#include <wx/defs.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <unordered_map>

template <class Frame>
class qmActiveFrames {
 public:
  using List = std::list<Frame*>;

  qmActiveFrames() = default;
  // The places of the frames point into this object's own list.
  qmActiveFrames(const qmActiveFrames&) = delete;
  qmActiveFrames& operator=(const qmActiveFrames&) = delete;

  // Least recently active first.
  const List& Frames() const { return frames_; }
  Frame* Cursor() const { return cursor_; }
  bool IsNavigating() const { return navigating_; }

  // Appends the frame as most recent unless it is listed already.
  void Add(Frame* frame) {
    if (!Contains(frame)) Append(frame);
  }
  // Takes the frame out; a cursor on it is cleared.
  void Remove(Frame* frame) {
    Unlist(frame);
    if (cursor_ == frame) cursor_ = nullptr;
  }
  void Clear() {
    frames_.clear();
    where_.clear();
    cursor_ = nullptr;
    forward_ = reverse_ = false;
  }
  bool Contains(Frame* frame) const { return where_.count(frame) != 0; }

  // The notebook now shows `frame`: while one of the commands steps, only the cursor follows;
  // otherwise the frame becomes the most recent.
  void PageChanged(Frame* frame) {
    if (navigating_ && Contains(frame)) {
      cursor_ = frame;
      return;
    }
    MakeMostRecent(frame);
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
        Unlist(selected);
        // The newest frame becomes the oldest.
        if (reverse_ && !frames_.empty()) frames_.splice(frames_.begin(), frames_, std::prev(frames_.end()));
      }
      Append(selected);
      cursor_ = selected;
    }
    forward_ = reverse_ = false;
  }
  // A Tab with Control (alone, or with Shift) was seen since Control was last released.
  bool ForwardCycle() const { return forward_; }
  bool ReverseCycle() const { return reverse_; }

 private:
  // Each listed frame's place in the list, so that finding it does not walk the list (a session
  // of hundreds of files lists as many frames). A frame is listed once at most.
  void Append(Frame* frame) { where_[frame] = frames_.insert(frames_.end(), frame); }
  void Unlist(Frame* frame) {
    const auto at = where_.find(frame);
    if (at == where_.end()) return;
    frames_.erase(at->second);
    where_.erase(at);
  }
  void MakeMostRecent(Frame* frame) {
    const auto at = where_.find(frame);
    if (at == where_.end()) Append(frame);
    else frames_.splice(frames_.end(), frames_, at->second);
  }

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
  std::unordered_map<Frame*, typename List::iterator> where_;
  Frame* cursor_ = nullptr;
  bool navigating_ = false;
  bool forward_ = false;
  bool reverse_ = false;
};
