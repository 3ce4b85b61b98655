// When a delayed tooltip shows and hides: 1.5 s after the pointer stops over an item with a
// tooltip, hidden 4 s after it showed, moved with the pointer over the same item, hidden on
// leaving, before a pop-up and over another item. The clock is handed in, so the timing can be
// driven by a test; the window side arms one timer for NextDeadline and calls Poll.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace korThemes {

class ToolTipSchedule {
 public:
  static constexpr std::int64_t kShowDelayMs = 1500;
  static constexpr std::int64_t kHideDelayMs = 4000;

  enum class Action { None, Show, Hide, Move };

  explicit ToolTipSchedule(std::function<std::int64_t()> nowMs) : now_(std::move(nowMs)) {}

  // The pointer moved over an item: `hasText` when the item has a tooltip, `sameAsShown` when
  // it is the one shown now. Move (follow the pointer), Hide (the shown one goes) or None.
  Action OnMotion(bool hasText, bool sameAsShown);
  // Leaving the control, before a pop-up, and a hide deadline reached: Hide when one shows.
  Action OnLeave();
  // Show when the show deadline has passed (the caller shows it, or calls Refused when the
  // focus forbids it), Hide when the hide deadline has passed.
  Action Poll();
  void Refused() {
    shown_ = false;
    hideAt_.reset();
  }
  // Stops everything; the window is being destroyed.
  void Stop();

  bool IsShown() const { return shown_; }
  // The next moment Poll has something to do, if any.
  std::optional<std::int64_t> NextDeadline() const;

 private:
  std::function<std::int64_t()> now_;
  std::optional<std::int64_t> showAt_, hideAt_;
  bool shown_ = false;
};

}  // namespace korThemes
