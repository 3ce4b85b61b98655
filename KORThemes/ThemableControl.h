// The registry of themed objects: every themed window and art provider joins it at
// construction with its theme control id, and a theme switch makes each one reload its
// theme reader and apply it.
#pragma once
#include <cstdint>
#include <set>

namespace korThemes {

class ThemeProperty;

class ThemableControl {
 public:
  explicit ThemableControl(int themeContext = 0);
  virtual ~ThemableControl();
  ThemableControl(const ThemableControl&) = delete;
  ThemableControl& operator=(const ThemableControl&) = delete;

  // Re-applies the colours of the object's reader.
  virtual void ApplyTheme() = 0;
  // The reader that a theme switch reloads for this object.
  virtual ThemeProperty* GetThemeProperty() = 0;

  // Leaves the registry now (a window being torn down); the destructor then leaves it alone.
  void NotifyDestroy();
  void DisableTheming() { theming_ = false; }
  bool IsThemingEnabled() const { return theming_; }
  bool IsRegistered() const { return registered_; }
  int GetThemeContext() const { return themeContext_; }

  // Reloads and applies the current theme on every registered object, refreshes those that
  // are windows, then refits the transfer queues. Part of the windowing library.
  static void ApplyThemes();

  // The registry walk behind ApplyThemes, with the window steps passed in: for each object
  // registered when the walk starts and still registered when its turn comes, the reader is
  // loaded with the object's id, ApplyTheme runs and `afterApply` (when given) follows; then
  // `secondPass` (when given) runs on every object still registered. Objects created during
  // the walk are not visited (they applied the theme when they were made); objects destroyed
  // during it are skipped.
  static void WalkRegistry(void (*afterApply)(ThemableControl*), void (*secondPass)(ThemableControl*));

  static size_t RegisteredCount();

 protected:
  // Two-step creation stores the id it is given.
  void SetThemeContext(int themeContext) { themeContext_ = themeContext; }

 private:
  static std::set<ThemableControl*>& Registry();

  bool registered_ = true;
  bool theming_ = true;
  int themeContext_ = 0;
  std::uint64_t serial_ = 0;  // tells a new object apart from a destroyed one at the same address
};

}  // namespace korThemes
