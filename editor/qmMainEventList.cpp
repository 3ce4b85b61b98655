// The main window's event table as data (see qmMainEventList.h).
#include "qmMainEventList.h"

#include <wx/defs.h>

#include "commandid.h"

namespace {

// Builds the rows by including qmMainEvents.inc under macros that keep each id twice, as its
// spelling and as its value; qmMainEventRowCount gives the length that bounds a walk from
// qmMainEventRows.
const qmMainEventRow kMainEventRows[] = {
#define QM_MAIN_EVT(type, eventClass, first, last, handler) \
  {#type, #eventClass, #first, first, #last, last, #handler},
#define QM_MAIN_UPDATE(first, last, handler) \
  {"wxEVT_UPDATE_UI", "wxUpdateUIEvent", #first, first, #last, last, #handler},
#include "qmMainEvents.inc"
#undef QM_MAIN_UPDATE
#undef QM_MAIN_EVT
};

}  // namespace

const qmMainEventRow* qmMainEventRows() { return kMainEventRows; }
size_t qmMainEventRowCount() { return sizeof(kMainEventRows) / sizeof(kMainEventRows[0]); }
