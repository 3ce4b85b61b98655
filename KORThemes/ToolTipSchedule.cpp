// Tooltip timing (see ToolTipSchedule.h).
#include "ToolTipSchedule.h"

#include <algorithm>

namespace korThemes {

// Holds at most one pending deadline, to show or to hide, beside the shown flag. Motion and
// leaving clear both before deciding, and Poll turns a reached deadline into the action the caller
// must carry out.
ToolTipSchedule::Action ToolTipSchedule::OnMotion(bool hasText, bool sameAsShown) {
  showAt_.reset();
  hideAt_.reset();
  Action action = Action::None;
  if (shown_) {
    if (sameAsShown && hasText) {
      hideAt_ = now_() + kHideDelayMs;
      return Action::Move;
    }
    shown_ = false;
    action = Action::Hide;
  }
  // Each move restarts the wait: moves at 0 and 1000 ms make the tooltip due at 2500 ms.
  if (hasText) showAt_ = now_() + kShowDelayMs;
  return action;
}

ToolTipSchedule::Action ToolTipSchedule::OnLeave() {
  showAt_.reset();
  hideAt_.reset();
  if (!shown_) return Action::None;
  shown_ = false;
  return Action::Hide;
}

ToolTipSchedule::Action ToolTipSchedule::Poll() {
  const std::int64_t now = now_();
  if (shown_ && hideAt_ && now >= *hideAt_) return OnLeave();
  if (!shown_ && showAt_ && now >= *showAt_) {
    showAt_.reset();
    // Marked shown before the caller has shown anything; Refused undoes this.
    shown_ = true;
    hideAt_ = now + kHideDelayMs;
    return Action::Show;
  }
  return Action::None;
}

void ToolTipSchedule::Stop() {
  showAt_.reset();
  hideAt_.reset();
  shown_ = false;
}

std::optional<std::int64_t> ToolTipSchedule::NextDeadline() const {
  if (showAt_ && hideAt_) return std::min(*showAt_, *hideAt_);
  return showAt_ ? showAt_ : hideAt_;
}

}  // namespace korThemes
