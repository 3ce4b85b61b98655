// UUID generation through libuuid.
#include "Uuid.h"

#include <uuid/uuid.h>

namespace platform {
std::array<uint8_t, 16> NewUuidBytes() {
  uuid_t u;
  uuid_generate_random(u);
  std::array<uint8_t, 16> out;
  for (int i = 0; i < 16; ++i) out[i] = u[i];
  return out;
}

wxString NewUuidText() {
  uuid_t u;
  uuid_generate_random(u);
  char text[37];
  uuid_unparse_upper(u, text);
  return wxString::FromAscii(text);
}
}  // namespace platform
