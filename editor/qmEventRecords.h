// The records that travel as client objects with the editor's events (qmEventTypes.h). The
// sender makes one on the heap and hands it to a kor::korCommandEvent, which owns it: a queued
// copy shares it, and it is deleted with the last copy of the event, after the handler that took
// it has returned, or when the event is dropped without reaching any handler.
#pragma once
#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "OutputRecords.h"
#include "korCommandEvent.h"

// Output lines (OUTWINSTRUCT) and their batches (qmOutputBatch, qmEVT_OUTPUT) are shared with
// the compare program: OutputRecords.h.

// Open a file and go to a place in it (qmEVT_OPENFILE); line and column count from 0.
struct OPENFILE_EVENT : wxClientData {
  wxString path;
  int64_t line = 0;
  int32_t column = 0;
};

// Compare files or folders (qmEVT_COMPAREFILEFOLDER): a flag and up to three paths.
struct COMPAREFILEFOLDER_EVENT : wxClientData {
  bool folders = false;
  wxString paths[3];
};

// The compare launch dialog's choice (qmEVT_COMPAREFILEFOLDER_ACTION, id 10003).
struct COMPAREFILEFOLDER_ACTION_EVENT : wxClientData {
  wxString paths[3];
  uint32_t options = 0;
};

// Text for the clipboard from another window (qmEVT_CLIPBOARD): set only when `setClipboard`.
struct CLIPBOARD_EVENT_DATA : wxClientData {
  bool setClipboard = false;
  wxString text;
};

// The result code of a tag look-up (qmEVT_CTAGS).
struct CTAG_EVENT : wxClientData {
  int result = 0;
};

// Open the file of a tag and find the tag's search pattern in it (qmEVT_CTAGOPENFILE).
struct CTAG_OPENFILE_EVENT : wxClientData {
  wxString file;
  int64_t position = 0;
  int64_t line = -1;  // the tag's line minus one; -1 when the tag has no line number
  wxString pattern;   // the ctags search pattern that locates the tag
};

// The document the XML manager is to parse or show (qmEVT_XMLMANAGER).
struct XMLMANAGER_ACTION_EVENT : wxClientData {
  wxString path;
  int action = 0;  // 2 parse the document again, 3 clear the tree
};

// A label edited in the XML manager (qmEVT_XMLMANAGER_EDITLABEL).
struct XML_EDIT_LABEL_EVENT : wxClientData {
  int64_t start = 0;
  int64_t end = 0;
  wxString oldText;
  wxString newText;
  bool attribute = false;
  int number = 0;
};

// Queues to `handler` an event of `type` and `id` that owns `record`; `handler` may be on
// another thread. A null handler deletes the record at once.
void qmQueueRecordEvent(wxEvtHandler* handler, wxEventType type, int id, wxClientData* record);

// The record an event of the types above carries, as type T; null when there is none.
template <class T>
T* qmEventRecord(const kor::korCommandEvent& event) {
  return dynamic_cast<T*>(event.GetClientObject());
}

// Posts output lines to `handler` as one qmEVT_OUTPUT batch (OutputRecords.h); any thread.
void PostOutput(wxEvtHandler* handler, const wxString& text, const wxString& unused, int64_t line, int32_t column,
                int64_t position, uint32_t flags);
void PostOutput(wxEvtHandler* handler, std::vector<OUTWINSTRUCT>& queue, uint32_t flags);
