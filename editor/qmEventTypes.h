// Event types of the editor that workers post to windows and documents. Workers of the core
// library post kor::korCommandEvent (a command-style event of the base library).
#pragma once
#include <wx/event.h>

#include "korCommandEvent.h"

// The backup copy was written; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_SAVEFILE, kor::korCommandEvent);
// The backup copy failed; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_BACKUPFAILED, kor::korCommandEvent);
// The titles of a document's frames are to be brought up to date; string: the document's file
// name. Posted to the application when one of several views of a document closes.
wxDECLARE_EVENT(qmEVT_UPDATE_FRAME_TITLES, wxCommandEvent);
