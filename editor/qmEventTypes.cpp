// Event types of the editor.
#include "qmEventTypes.h"

wxDEFINE_EVENT(qmEVT_SAVEFILE, kor::korCommandEvent);
wxDEFINE_EVENT(qmEVT_BACKUPFAILED, kor::korCommandEvent);
wxDEFINE_EVENT(qmEVT_UPDATE_FRAME_TITLES, wxCommandEvent);
