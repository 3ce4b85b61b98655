// Event types of the editor that workers post to windows and documents. Workers of the core
// library post kor::korCommandEvent (a command-style event of the base library).
#pragma once
#include <wx/event.h>

#include "korCommandEvent.h"

// The backup copy was written; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_SAVEFILE, kor::korCommandEvent);
// The backup copy failed; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_BACKUPFAILED, kor::korCommandEvent);
