// Opening the display without GTK's look for OpenGL.
#pragma once
#include <functional>

namespace platform {

// Runs `open` (the toolkit's start, which opens the display) with GTK's OpenGL look-up switched
// off, and returns what it returns. On opening a display GTK loads the GL driver to choose its
// visuals (with a software driver also its code generator: about 50 MB and tens of
// milliseconds), though no window of these programs draws with GL; web views then draw without
// it. A GDK_GL the user set is left as it is. The setting is taken back afterwards, so that
// programs started later get the environment as it was.
bool OpenDisplayWithoutGl(const std::function<bool()>& open);

}  // namespace platform
