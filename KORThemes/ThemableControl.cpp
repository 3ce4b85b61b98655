// The registry of themed objects (see ThemableControl.h).
#include "ThemableControl.h"

#include <utility>
#include <vector>

#include "ThemeProperty.h"

namespace korThemes {

namespace {
std::uint64_t g_nextSerial = 1;
}  // namespace

std::set<ThemableControl*>& ThemableControl::Registry() {
  static std::set<ThemableControl*> registry;
  return registry;
}

ThemableControl::ThemableControl(int themeContext) : themeContext_(themeContext), serial_(g_nextSerial++) {
  Registry().insert(this);
}

ThemableControl::~ThemableControl() {
  if (registered_) Registry().erase(this);
}

void ThemableControl::NotifyDestroy() {
  Registry().erase(this);
  registered_ = false;
}

size_t ThemableControl::RegisteredCount() { return Registry().size(); }

void ThemableControl::WalkRegistry(void (*afterApply)(ThemableControl*), void (*secondPass)(ThemableControl*)) {
  // Walk a snapshot: ApplyTheme bodies or the window steps may create or destroy themed
  // objects, which changes the set under a live iteration.
  std::vector<std::pair<ThemableControl*, std::uint64_t>> snapshot;
  snapshot.reserve(Registry().size());
  for (ThemableControl* object : Registry()) snapshot.emplace_back(object, object->serial_);
  auto stillHere = [](const std::pair<ThemableControl*, std::uint64_t>& entry) {
    // Only look inside the object once the registry vouches that it is alive.
    return Registry().count(entry.first) != 0 && entry.first->serial_ == entry.second;
  };
  for (const auto& entry : snapshot) {
    if (!stillHere(entry)) continue;
    ThemableControl* object = entry.first;
    if (ThemeProperty* property = object->GetThemeProperty()) property->Load(object->themeContext_);
    if (!stillHere(entry)) continue;
    object->ApplyTheme();
    if (afterApply && stillHere(entry)) afterApply(object);
  }
  if (!secondPass) return;
  for (const auto& entry : snapshot)
    if (stillHere(entry)) secondPass(entry.first);
}

}  // namespace korThemes
