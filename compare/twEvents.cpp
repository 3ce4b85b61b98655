// The compare program's event types, made once at static initialisation.
#include "twEvents.h"

namespace {
// First pass over the list: private types are defined inside the unnamed namespace, public ones
// expand to nothing.
#define TW_EVENT_PUBLIC(name, cls)
#define TW_EVENT_PRIVATE(name, cls) wxDEFINE_EVENT(name, cls);
#define TW_EVENT(name, cls, visibility) TW_EVENT_##visibility(name, cls)
#include "twEventTypes.inc"
#undef TW_EVENT_PRIVATE
#undef TW_EVENT_PUBLIC
}  // namespace

#define TW_EVENT_PUBLIC(name, cls) wxDEFINE_EVENT(name, cls);
#define TW_EVENT_PRIVATE(name, cls)
#include "twEventTypes.inc"
#undef TW_EVENT_PRIVATE
#undef TW_EVENT_PUBLIC
#undef TW_EVENT

const wxEventType* twGetEventTypes(int& count) {
  // Filled at the first call, which must therefore come after this file's static initialisation,
  // or unmade type values would be kept for good.
  static const wxEventType types[] = {
#define TW_EVENT(name, cls, visibility) name,
#include "twEventTypes.inc"
#undef TW_EVENT
  };
  count = static_cast<int>(sizeof types / sizeof types[0]);
  return types;
}
