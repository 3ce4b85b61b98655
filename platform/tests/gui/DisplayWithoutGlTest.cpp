// The display opened without GTK's OpenGL look-up: the setting holds while the display opens
// and the environment is as it was afterwards; a user's own GDK_GL is never changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "DisplayWithoutGl.h"

namespace {

std::optional<std::string> Setting() {
  const char* value = std::getenv("GDK_GL");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

struct SettingCase {
  std::optional<std::string> user;    // GDK_GL before the start; none when unset
  std::optional<std::string> inside;  // what the toolkit's start sees
  bool opened;                        // what the start returns
};

}  // namespace

TEST(DisplayWithoutGl, TheLookUpIsOffWhileTheDisplayOpensAndTheUsersSettingStands) {
  const std::optional<std::string> kept = Setting();
  const SettingCase cases[] = {
      {std::nullopt, "disable", true},
      {std::nullopt, "disable", false},
      {"legacy", "legacy", true},
      {"", "", true},
      {"disable", "disable", false},
  };
  for (const SettingCase& c : cases) {
    const std::string label = c.user ? "GDK_GL=" + *c.user : "GDK_GL unset";
    if (c.user)
      ::setenv("GDK_GL", c.user->c_str(), 1);
    else
      ::unsetenv("GDK_GL");
    std::optional<std::string> seen;
    int calls = 0;
    const bool opened = platform::OpenDisplayWithoutGl([&] {
      ++calls;
      seen = Setting();
      return c.opened;
    });
    EXPECT_EQ(calls, 1) << label;
    EXPECT_EQ(opened, c.opened) << label;
    EXPECT_EQ(seen, c.inside) << label;
    EXPECT_EQ(Setting(), c.user) << label;
  }
  if (kept)
    ::setenv("GDK_GL", kept->c_str(), 1);
  else
    ::unsetenv("GDK_GL");
}
