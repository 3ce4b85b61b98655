// Event types of the editor. They are defined in this order, so that they take their values from
// the toolkit's counter in this order when the program's static data is set up.
#include "qmEventTypes.h"

#define QM_EVENT_TYPE(name, EventClass) wxDEFINE_EVENT(name, EventClass);
#include "qmEventTypes.inc"
#undef QM_EVENT_TYPE

const qmEventTypeName* qmEditorEventTypes(size_t* count) {
  static const qmEventTypeName rows[] = {
#define QM_EVENT_TYPE(name, EventClass) {name, #name},
#include "qmEventTypes.inc"
#undef QM_EVENT_TYPE
  };
  if (count) *count = sizeof(rows) / sizeof(rows[0]);
  return rows;
}
