// UUID generation through libuuid.
#pragma once
#include <array>
#include <cstdint>
#include <wx/string.h>

namespace platform {
// 16 random bytes of a version-4 UUID.
std::array<uint8_t, 16> NewUuidBytes();
// A new UUID as 36 upper-case characters, 8-4-4-4-12.
wxString NewUuidText();
}  // namespace platform
