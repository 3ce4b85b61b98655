// The view's caret, scroll and line commands, with word completion, incremental search and
// highlight all: one table says which id reaches which operation, whether the command may change
// the document (refused on a read-only document and in hex mode), which id a macro records and
// whether the focus returns to the pane.
#include "qmView.h"

#include <functional>

#include <wx/utils.h>

#include "Generated/commandid.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"

namespace {

// The values are separate bits, so a row can combine them with |. RunNavigationCommand tests them
// independently of each other, which is why a refused edit can still give the focus back.
enum : unsigned {
  kNavEdit = 1,   // changes the document
  kNavFocus = 2,  // the focus returns to the pane
};

// One command of the table. The rows are shared by all views and hold no view of their own, so the
// target is handed in at each run.
struct NavCommandRow {
  int id;
  unsigned flags;
  // Where it is set, it equals the row's own id, including the select variants, and goes to the
  // macro with zero arguments.
  int recorded;  // 0: the handler records nothing
  // Receives both the view and its core, so a row can call whichever of the two carries the
  // operation without capturing anything.
  std::function<void(qmView&, qmViewCore&)> run;
};

// Reads the keyboard at the moment the command runs, not the state stored in the event, so the
// answer is whether Shift is down now.
bool NavShiftHeld() { return wxGetKeyState(WXK_SHIFT); }

// Takes a WXK_ key code, not a command id. Shift is sampled here, so a single arrow or page id
// serves with and without it. The rows that come here have recorded set to 0, so
// RunNavigationCommand puts nothing in the macro for them.
void NavMove(qmView& view, int key) {
  view.ChangePos(key, NavShiftHeld(), false);
  view.UpdateLineNumberOnPane(view.GetActivePaneId());
}

// The lookup takes the first row with a matching id, so a second row for the same id would never
// run. A new command needs one row here. An operation without kNavEdit gets no read-only or hex
// mode check from the dispatcher.
const std::vector<NavCommandRow>& NavCommandTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // between events.
  static const std::vector<NavCommandRow> rows = {
      {ID_WORD_WRAP, kNavFocus, ID_WORD_WRAP,
       [](qmView& v, qmViewCore&) { v.WordWrapOnPane(v.GetActivePaneId(), !v.IsWordWrapOnPane(v.GetActivePaneId())); }},
      {ID_UP_ARROW, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_UP); }},
      {ID_DOWN_ARROW, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_DOWN); }},
      {ID_LEFT_ARROW, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_LEFT); }},
      {ID_RIGHT_ARROW, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_RIGHT); }},
      {ID_PAGE_UP, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_PAGEUP); }},
      {ID_PAGE_DOWN, 0, 0, [](qmView& v, qmViewCore&) { NavMove(v, WXK_PAGEDOWN); }},
      {ID_BACKSPACE, 0, 0, [](qmView&, qmViewCore& c) { c.ProcessKey(WXK_BACK, false, false, false); }},
      {ID_DELETE, 0, 0, [](qmView&, qmViewCore& c) { c.ProcessKey(WXK_DELETE, false, false, false); }},
      {ID_NEXT_LINE, 0, ID_NEXT_LINE, [](qmView&, qmViewCore& c) { c.NextLine(false); }},
      {ID_NEXT_LINE_SELECT, 0, ID_NEXT_LINE_SELECT, [](qmView&, qmViewCore& c) { c.NextLine(true); }},
      {ID_PREV_LINE, 0, ID_PREV_LINE, [](qmView&, qmViewCore& c) { c.PrevLine(false); }},
      {ID_PREV_LINE_SELECT, 0, ID_PREV_LINE_SELECT, [](qmView&, qmViewCore& c) { c.PrevLine(true); }},
      {ID_TOP_OF_FILE, 0, ID_TOP_OF_FILE, [](qmView&, qmViewCore& c) { c.TopOfFile(false, false); }},
      {ID_TOP_OF_FILE_SELECT, 0, ID_TOP_OF_FILE_SELECT, [](qmView&, qmViewCore& c) { c.TopOfFile(true, false); }},
      {ID_END_OF_FILE, 0, ID_END_OF_FILE, [](qmView&, qmViewCore& c) { c.BottomOfFile(false); }},
      {ID_END_OF_FILE_SELECT, 0, ID_END_OF_FILE_SELECT, [](qmView&, qmViewCore& c) { c.BottomOfFile(true); }},
      {ID_START_OF_LINE, 0, ID_START_OF_LINE, [](qmView&, qmViewCore& c) { c.StartofLine(false); }},
      {ID_START_OF_LINE_SELECT, 0, ID_START_OF_LINE_SELECT, [](qmView&, qmViewCore& c) { c.StartofLine(true); }},
      {ID_END_OF_LINE, 0, ID_END_OF_LINE, [](qmView&, qmViewCore& c) { c.EndofLine(false); }},
      {ID_END_OF_LINE_SELECT, 0, ID_END_OF_LINE_SELECT, [](qmView&, qmViewCore& c) { c.EndofLine(true); }},
      {ID_WORD_RIGHT, 0, ID_WORD_RIGHT, [](qmView&, qmViewCore& c) { c.WordRight(false); }},
      {ID_WORD_RIGHT_SELECT, 0, ID_WORD_RIGHT_SELECT, [](qmView&, qmViewCore& c) { c.WordRight(true); }},
      {ID_WORD_LEFT, 0, ID_WORD_LEFT, [](qmView&, qmViewCore& c) { c.WordLeft(false); }},
      {ID_WORD_LEFT_SELECT, 0, ID_WORD_LEFT_SELECT, [](qmView&, qmViewCore& c) { c.WordLeft(true); }},
      {ID_PREV_WORD_END, 0, ID_PREV_WORD_END, [](qmView&, qmViewCore& c) { c.PrevWordEnd(false); }},
      {ID_PREV_WORD_END_SELECT, 0, ID_PREV_WORD_END_SELECT, [](qmView&, qmViewCore& c) { c.PrevWordEnd(true); }},
      {ID_NEXT_WORD_END, 0, ID_NEXT_WORD_END, [](qmView&, qmViewCore& c) { c.NextWordEnd(false); }},
      {ID_NEXT_WORD_END_SELECT, 0, ID_NEXT_WORD_END_SELECT, [](qmView&, qmViewCore& c) { c.NextWordEnd(true); }},
      {ID_LINE_TO_TOP, 0, ID_LINE_TO_TOP, [](qmView& v, qmViewCore&) { v.LineToTop(); }},
      {ID_LINE_TO_CENTER, 0, ID_LINE_TO_CENTER, [](qmView& v, qmViewCore&) { v.LineToCenter(); }},
      {ID_LINE_TO_BOTTOM, 0, ID_LINE_TO_BOTTOM, [](qmView& v, qmViewCore&) { v.LineToBottom(); }},
      {ID_TOP_OF_WINDOW, 0, ID_TOP_OF_WINDOW, [](qmView&, qmViewCore& c) { c.TopOfWindow(); }},
      {ID_BOTTOM_OF_WINDOW, 0, ID_BOTTOM_OF_WINDOW, [](qmView&, qmViewCore& c) { c.BottomOfWindow(); }},
      {ID_SCROLL_TOP_OF_FILE, 0, ID_SCROLL_TOP_OF_FILE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_TOP_OF_FILE); }},
      {ID_SCROLL_END_OF_FILE, 0, ID_SCROLL_END_OF_FILE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_END_OF_FILE); }},
      {ID_SCROLL_UP_LINE, 0, ID_SCROLL_UP_LINE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_UP_LINE); }},
      {ID_SCROLL_DOWN_LINE, 0, ID_SCROLL_DOWN_LINE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_DOWN_LINE); }},
      {ID_SCROLL_UP_PAGE, 0, ID_SCROLL_UP_PAGE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_UP_PAGE); }},
      {ID_SCROLL_DOWN_PAGE, 0, ID_SCROLL_DOWN_PAGE, [](qmView& v, qmViewCore&) { v.ScrollWindow(ID_SCROLL_DOWN_PAGE); }},
      {ID_NEXT_PARAGRAPH, 0, ID_NEXT_PARAGRAPH, [](qmView&, qmViewCore& c) { c.NextParagraph(true); }},
      {ID_PREVIOUS_PARAGRAPH, 0, ID_PREVIOUS_PARAGRAPH, [](qmView&, qmViewCore& c) { c.NextParagraph(false); }},
      {ID_DEL_WORD_RIGHT, kNavEdit, ID_DEL_WORD_RIGHT, [](qmView&, qmViewCore& c) { c.DeleteNextWord(true); }},
      {ID_DEL_WORD_LEFT, kNavEdit, ID_DEL_WORD_LEFT, [](qmView&, qmViewCore& c) { c.DeleteNextWord(false); }},
      {ID_DELETE_LINE, kNavEdit | kNavFocus, ID_DELETE_LINE, [](qmView&, qmViewCore& c) { c.DeleteLine(); }},
      {ID_DELETE_TO_STARTOFLINE, kNavEdit | kNavFocus, ID_DELETE_TO_STARTOFLINE,
       [](qmView&, qmViewCore& c) { c.DeleteToStartofLine(); }},
      {ID_DELETE_TO_ENDOFLINE, kNavEdit | kNavFocus, ID_DELETE_TO_ENDOFLINE,
       [](qmView&, qmViewCore& c) { c.DeleteToEndofLine(); }},
      {ID_MOVE_LINE_UP, kNavEdit | kNavFocus, ID_MOVE_LINE_UP, [](qmView&, qmViewCore& c) { c.MoveLineUp(); }},
      {ID_MOVE_LINE_DOWN, kNavEdit | kNavFocus, ID_MOVE_LINE_DOWN, [](qmView&, qmViewCore& c) { c.MoveLineDown(); }},
      {ID_DUPLICATE_LINE, kNavEdit | kNavFocus, ID_DUPLICATE_LINE, [](qmView&, qmViewCore& c) { c.DuplicateLine(); }},
      {ID_INSERTLINE, kNavEdit, ID_INSERTLINE, [](qmView&, qmViewCore& c) { c.InsertLine(); }},
      {ID_TABS_TO_SPACES, kNavEdit | kNavFocus, ID_TABS_TO_SPACES, [](qmView& v, qmViewCore&) { v.TabsToSpaces(); }},
      {ID_SPACES_TO_TABS, kNavEdit | kNavFocus, ID_SPACES_TO_TABS, [](qmView& v, qmViewCore&) { v.SpacesToTabs(); }},
      {ID_SPACES_TO_TABS_ALL, kNavEdit | kNavFocus, ID_SPACES_TO_TABS_ALL,
       [](qmView& v, qmViewCore&) { v.SpacesToTabsAll(); }},
      {ID_TOUPPER, kNavEdit | kNavFocus, ID_TOUPPER, [](qmView& v, qmViewCore&) { v.ToUpperCase(); }},
      {ID_TOLOWER, kNavEdit | kNavFocus, ID_TOLOWER, [](qmView& v, qmViewCore&) { v.ToLowerCase(); }},
      {ID_CAPITALIZE, kNavEdit | kNavFocus, ID_CAPITALIZE, [](qmView& v, qmViewCore&) { v.Capitalize(); }},
      {ID_INVERTCASE, kNavEdit | kNavFocus, ID_INVERTCASE, [](qmView& v, qmViewCore&) { v.InvertCase(); }},
      // Completion closes an open popup, else opens one for the character at the caret.
      {ID_AUTOCOMPLETE, 0, 0,
       [](qmView& v, qmViewCore&) {
         // The return makes the command a toggle: without it, closing the popup would go straight
         // on to opening a new one.
         if (v.IsAutoCompleteActive()) {
           v.KillAutoComplete();
           return;
         }
         // Starts at 0 so that AutoComplete receives a defined value even if GetCharAt stores
         // nothing.
         wchar_t ch = 0;
         v.GetCharAt(-1, ch, 0);
         v.AutoComplete(ch, true);
       }},
      {ID_INCREMENTAL_SEARCH, kNavFocus, 0, [](qmView& v, qmViewCore&) { v.ToggleIncrementalSearch(); }},
      // Marks shown go; otherwise every occurrence of the selection or of the caret's word is marked.
      {ID_HIGHLIGHT_ALL, kNavFocus, 0,
       [](qmView& v, qmViewCore&) {
         // The state is asked of the view on each run, not remembered here, so the toggle follows
         // marks that were set or released by other means.
         if (v.GetHighlightAllActive())
           v.ReleaseFindTargets(true);
         else
           v.HighlightAllActive(false);
       }},
  };
  return rows;
}

}  // namespace

// Scrolls the active pane for the six ID_SCROLL_ ids. The result tells only whether the id was one
// of them; the table's rows ignore it.
bool qmView::ScrollWindow(int commandId) {
  const unsigned pane = m_core.ActivePane();
  switch (commandId) {
    // The comma operator runs the scroll first and then yields true, so the result does not say
    // whether the pane moved.
    case ID_SCROLL_TOP_OF_FILE: return m_core.ScrollVertOnPane(pane, qmScrollTop, 0), true;
    case ID_SCROLL_END_OF_FILE: return m_core.ScrollVertOnPane(pane, qmScrollBottom, 0), true;
    case ID_SCROLL_UP_PAGE: return m_core.ScrollVertOnPane(pane, qmScrollPageUp, 0), true;
    case ID_SCROLL_DOWN_PAGE: return m_core.ScrollVertOnPane(pane, qmScrollPageDown, 0), true;
    // The control's own line scroll, which keeps the caret on screen.
    case ID_SCROLL_UP_LINE:
    // The command id itself is passed where NavMove passes a key code, so ChangePos has to tell
    // the two kinds of number apart. Shift is not consulted here.
    case ID_SCROLL_DOWN_LINE: return ChangePos(commandId, false, false), true;
  }
  // An id outside the switch scrolls nothing.
  return false;
}

// Without a control the answer is false, so the completion command then takes its opening branch.
bool qmView::IsAutoCompleteActive() {
  qmTextCtrl* ctrl = GetTextCtrl();
  return ctrl && ctrl->IsAutoCompleteActive();
}

// Looks the event's id up in the table and runs its row. True means that the id belongs here, even
// when the edit was refused. For example, ID_DELETE_LINE has flags 1 | 2 = 3: on a read-only
// document the edit bit refuses it, so nothing is recorded or run, yet the focus bit still returns
// the focus and the result is true.
bool qmView::RunNavigationCommand(wxCommandEvent& event) {
  for (const NavCommandRow& row : NavCommandTable()) {
    if (row.id != event.GetId()) continue;
    qmDocument* doc = GetQMDocument();
    // The order matters: the null test shields the IsReadOnly call. Without kNavEdit the document
    // is not looked at, so a missing one does not stop a caret or scroll command.
    const bool refused = (row.flags & kNavEdit) && (!doc || doc->IsReadOnly() || IsHexMode());
    if (!refused) {
      // Recorded before the run, so anything the operation records itself follows it in the macro.
      // A refused command leaves no entry.
      if (row.recorded) AddFunc(row.recorded, 0, 0, 0, 0, nullptr);
      row.run(*this, m_core);
      // The active pane is asked for after the run, so the update goes to whichever pane is active
      // by then.
      UpdateLineNumberOnPane(m_core.ActivePane());
    }
    // Stands outside the refusal test and comes last, so it also overrides a focus change made by
    // the operation.
    if (row.flags & kNavFocus)
      if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
    return true;
  }
  // No row matched and nothing was touched, so the caller can still offer the event elsewhere.
  return false;
}
