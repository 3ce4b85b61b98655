// The view's command table bound to the view: every entry reaches RunViewCommand with its
// handler's name; the view commands take it first, then the handlers the view itself has, and
// anything else passes on to the main window.
#include "qmViewCommandTable.h"

#include <cstring>

#include "qmEventTypes.h"
#include "qmView.h"

const std::vector<qmViewCommandEntry>& qmViewCommandEntries() {
  static const std::vector<qmViewCommandEntry> entries = {
#define QM_VIEW_COMMAND(idName, id, handler) {wxEVT_MENU, id, -1, #idName, #handler},
#define QM_VIEW_COMMAND_RANGE(firstName, first, lastName, last, handler) {wxEVT_MENU, first, last, #firstName, #handler},
#define QM_VIEW_EVENT(eventType, handler) {eventType, wxID_ANY, -1, #eventType, #handler},
#include "qmViewCommandTable.inc"
#undef QM_VIEW_COMMAND
#undef QM_VIEW_COMMAND_RANGE
#undef QM_VIEW_EVENT
  };
  return entries;
}

void qmView::BindViewCommands() {
  for (const qmViewCommandEntry& entry : qmViewCommandEntries()) {
    const char* handler = entry.handler;
    Bind(wxEventTypeTag<wxCommandEvent>(entry.type), [this, handler](wxCommandEvent& event) { RunViewCommand(handler, event); }, entry.first,
         entry.last == -1 ? wxID_ANY : entry.last);
  }
}

void qmView::RunViewCommand(const char* handler, wxCommandEvent& event) {
  if (ViewCommands().HandleCommand(*this, handler, event)) return;
  struct Own {
    const char* name;
    void (qmView::*run)(wxCommandEvent&);
  };
  static const Own own[] = {
      {"OnNextPane", &qmView::OnNextPane},
      {"OnNotificationEvent", &qmView::OnNotificationEvent},
      // ---- braces, bookmarks, folding and Go To ----
      {"OnMatchBrace", &qmView::OnMatchBrace},
      {"OnGoToBrace", &qmView::OnGoToBrace},
      {"OnGoToBraceSelect", &qmView::OnGoToBraceSelect},
      // ---- GUID insertion ----
      {"OnConstGuid", &qmView::OnConstGuid},
      {"OnDefineGuid", &qmView::OnDefineGuid},
      {"OnImplementolecreateGuid", &qmView::OnImplementolecreateGuid},
      {"OnRawValueGuid", &qmView::OnRawValueGuid},
      // ---- hex mode ----
      {"OnHexEdit", &qmView::OnHexEdit},
      {"OnHexCopy", &qmView::OnHexCopy},
      {"OnHexInsert", &qmView::OnHexInsert},
      // ---- selection, clipboard, undo and redo ----
      {"OnSetSelection", &qmView::OnSetSelection},
      {"OnSelectWord", &qmView::OnSelectWord},
      {"OnSelectLine", &qmView::OnSelectLine},
      {"OnSelectAll", &qmView::OnSelectAll},
      {"OnPathToCB", &qmView::OnPathToCB},
      {"OnCopy", &qmView::OnCopy},
      {"OnCopyAppend", &qmView::OnCopyAppend},
      {"OnCut", &qmView::OnCut},
      {"OnCutAppend", &qmView::OnCutAppend},
      {"OnPaste", &qmView::OnPaste},
      {"OnPasteCopy", &qmView::OnPasteCopy},
      {"OnUndo", &qmView::OnUndo},
      {"OnRedo", &qmView::OnRedo},
  };
  for (const Own& o : own)
    if (std::strcmp(o.name, handler) == 0) {
      (this->*o.run)(event);
      return;
    }
  // The caret, scroll and line commands, by id.
  if (RunNavigationCommand(event)) return;
  // Not built yet: the event goes on to the main window.
  event.Skip();
}
