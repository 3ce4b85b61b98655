// The running program's own path.
#pragma once
#include <wx/string.h>

namespace platform {
// Absolute path of the running executable (from /proc/self/exe), or "" when unknown.
wxString ExecutablePath();
}  // namespace platform
