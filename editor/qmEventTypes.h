// Event types of the editor. Workers, dialogs, panes and the single-instance link hand a request
// or a result to the window that acts on it with one of these, on the main thread.
//
// Types that a worker thread raises, or that carry a client object, are of the base library's
// kor::korCommandEvent: it is safe to queue across threads and owns its client object, so the
// record goes with the last copy of the event whether or not a handler took it. The others are
// plain command events, raised on the main thread.
#pragma once
#include <wx/event.h>

#include "korCommandEvent.h"

// 1. string: a file in which replace in files made replacements (queued, once per file).
wxDECLARE_EVENT(qmEVT_REPLACEINFILES_NOTIFICATION, kor::korCommandEvent);
// 2. client object: a qmOutputBatch of up to 100 output lines (qmEventRecords.h).
wxDECLARE_EVENT(qmEVT_OUTPUT, kor::korCommandEvent);
// 3. client data: an EvtData find or replace request (post-and-wait from scripts and macros).
wxDECLARE_EVENT(qmEVT_FINDREPLACE, kor::korCommandEvent);
// 4. the Preferences dialog applied its settings (queued).
wxDECLARE_EVENT(qmEVT_UPDATEALLSETTINGS, wxCommandEvent);
// 5. int: the id of the notification-bar button pressed in a child frame.
wxDECLARE_EVENT(qmEVT_MDICHILD_NOTIFICATION, wxCommandEvent);
// 6. id 10000: the function-list worker asks for its files (post-and-wait); 10001: scan done.
wxDECLARE_EVENT(qmEVT_FUNCTIONLIST, kor::korCommandEvent);
// 7. client object: OPENFILE_EVENT (path, line, column).
wxDECLARE_EVENT(qmEVT_OPENFILE, kor::korCommandEvent);
// 8. id 10000: a file request arrived (string: the request); 10001: the client disconnected.
wxDECLARE_EVENT(qmEVT_IPC, wxCommandEvent);
// 9. the favourites list was saved.
wxDECLARE_EVENT(qmEVT_UPDATEFAVORITES, wxCommandEvent);
// 10. The backup copy was written; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_SAVEFILE, kor::korCommandEvent);
// 11. The backup copy failed; client data: the EvtData record of the backup thread.
wxDECLARE_EVENT(qmEVT_BACKUPFAILED, kor::korCommandEvent);
// 12. raised by nothing in the editor; kept for the spell checker's options.
wxDECLARE_EVENT(qmEVT_SPELL_OPTIONS, wxCommandEvent);
// 13. id 10000: Preferences applied; 10001: the dialog closed.
wxDECLARE_EVENT(qmEVT_PREFERENCES, wxCommandEvent);
// 14. the application became active (10000, then 10002) or inactive (10001).
wxDECLARE_EVENT(qmEVT_CTRL, wxCommandEvent);
// 15. the project tree refreshes itself after a label edit.
wxDECLARE_EVENT(qmEVT_PROJECTREFRESH, wxCommandEvent);
// 16. string: the completion chosen in the text control's list (passes up to the view).
wxDECLARE_EVENT(qmEVT_AUTOCOMPLETE, wxCommandEvent);
// 17. client object: COMPAREFILEFOLDER_EVENT.
wxDECLARE_EVENT(qmEVT_COMPAREFILEFOLDER, kor::korCommandEvent);
// 18. id 10003: compare (client object COMPAREFILEFOLDER_ACTION_EVENT); 10004: cancel.
wxDECLARE_EVENT(qmEVT_COMPAREFILEFOLDER_ACTION, kor::korCommandEvent);
// 19. client object: CLIPBOARD_EVENT_DATA.
wxDECLARE_EVENT(qmEVT_CLIPBOARD, kor::korCommandEvent);
// 20. client object: CTAG_EVENT (the look-up's result code).
wxDECLARE_EVENT(qmEVT_CTAGS, kor::korCommandEvent);
// 21. the text control recomputed its display lines (passes up to the view).
wxDECLARE_EVENT(qmEVT_UPDATEHIDDENLINES, wxCommandEvent);
// 22. the places panel toggled its split setting.
wxDECLARE_EVENT(qmEVT_PLACESPLIT, wxCommandEvent);
// 23. id 10005, client object: XMLMANAGER_ACTION_EVENT (to the XML manager pane).
wxDECLARE_EVENT(qmEVT_XMLMANAGER, kor::korCommandEvent);
// 24. a command of the XML manager pane forwarded to the main window (string: a node's text).
wxDECLARE_EVENT(qmEVT_XMLMANAGER_COMMAND, wxCommandEvent);
// 25. client object: XML_EDIT_LABEL_EVENT.
wxDECLARE_EVENT(qmEVT_XMLMANAGER_EDITLABEL, kor::korCommandEvent);
// 26. client object: CTAG_OPENFILE_EVENT (file and position).
wxDECLARE_EVENT(qmEVT_CTAGOPENFILE, kor::korCommandEvent);
// 27. The titles of a document's frames are to be brought up to date; string: the document's file
// name. Posted to the application when one of several views of a document closes.
wxDECLARE_EVENT(qmEVT_UPDATE_FRAME_TITLES, wxCommandEvent);
// 28. files were dropped and opened; code folding is to be analysed.
wxDECLARE_EVENT(qmEVT_INITIATE_CF_ANALYSIS, wxCommandEvent);
// 29. the code-folding worker finished its analysis (queued).
wxDECLARE_EVENT(qmEVT_CF_ANALYSIS_DONE, kor::korCommandEvent);

// The remote account manager closed (raised by the account manager's window).
wxDECLARE_EVENT(ACCOUNT_MANAGER_CLOSING, wxCommandEvent);

// Every editor event type above in the order of its creation, for checks that count them.
struct qmEventTypeName {
  wxEventType type;
  const char* name;
};
const qmEventTypeName* qmEditorEventTypes(size_t* count);
