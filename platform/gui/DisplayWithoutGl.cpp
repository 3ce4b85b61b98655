#include "DisplayWithoutGl.h"

#include <cstdlib>

namespace platform {

bool OpenDisplayWithoutGl(const std::function<bool()>& open) {
  const bool userSetting = std::getenv("GDK_GL") != nullptr;
  if (!userSetting) ::setenv("GDK_GL", "disable", 0);
  const bool opened = open();
  if (!userSetting) ::unsetenv("GDK_GL");
  return opened;
}

}  // namespace platform
