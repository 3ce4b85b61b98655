// The main window's event table as data: every entry with its event type, ids and handler name,
// in the order the toolkit searches them. The window's own table is built from the same rows
// (qmMainEvents.inc); this list serves checks that need no window.
#pragma once
#include <cstddef>

// Ids handed out to the "View As" languages (with "No Highlighting" last) and to the toolbars
// of the toolbar menu. The two ranges are kept apart, and neither reaches another command:
// the menus that hand out these ids stop at the last id of their range.
constexpr int qmID_VIEW_AS_LAST = 30759;      // ID_VIEW_AS_FILETYPE1 (30700) up to here: 60 ids
constexpr int qmID_VIEW_TOOLBAR_LAST = 30800;  // ID_VIEW_TOOLBAR1 (30760) up to here: 41 ids

struct qmMainEventRow {
  const char* type;        // "wxEVT_MENU"
  const char* eventClass;  // "wxCommandEvent"
  const char* firstName;   // "ID_VIEW_STATUS_BAR", "wxID_ANY", "8001"
  int first;
  const char* lastName;    // "-1" for an entry of one id
  int last;
  const char* handler;     // "OnViewStatusBar"
};

const qmMainEventRow* qmMainEventRows();
size_t qmMainEventRowCount();
