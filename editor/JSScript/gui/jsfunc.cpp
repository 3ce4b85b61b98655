/*
 * Carries out the requests that a script or macro thread posts to the editor. A request arrives as
 * a queued event carrying an EvtData record; its handler finds the target view, document or
 * window, runs the editor's own operation, writes the answer into that same record and signals it,
 * which wakes the waiting poster. View requests share ViewRequest for this, while the others
 * follow the same steps by hand. Selection mode, the output switches and the start of a find run
 * live in the executor, so they carry over from one request to the next.
 */
#include "jsfunc.h"

#include <algorithm>
#include <thread>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "CommonFuncs.h"
#include "EvtData.h"
#include "TemplateData.h"
#include "canceljs.h"
#include "commandid.h"
#include "cancelmac.h"
#include "jsThread.h"
#include "korRegisteredThread.h"
#include "macrothread.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmView.h"
#include "qmViewColRules.h"
#include "wxTrimBoth.h"

wxIMPLEMENT_DYNAMIC_CLASS(JSFunc, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(JSFunc, wxDialog)
  EVT_BUTTON(jsThread::kNextScript, JSFunc::OnNextScript)
  EVT_BUTTON(CancelMAC::kNextMacro, JSFunc::OnNextMacro)
#define QM_JSFUNC_ENTRY(id, handler) EVT_CUSTOM(wxEVT_MENU, jsRequest::id, JSFunc::handler)
  QM_JSFUNC_REQUESTS(QM_JSFUNC_ENTRY)
#undef QM_JSFUNC_ENTRY
  EVT_CUSTOM(qmEVT_FINDREPLACE, wxID_ANY, JSFunc::OnFindReplaceCmd)
  EVT_CUSTOM(qmEVT_OUTPUT, wxID_ANY, JSFunc::OnFindReplaceOutput)
  EVT_CUSTOM(korEVT_THREAD_EVENT, wxID_ANY, JSFunc::OnFindReplaceThread)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Null while there is no main window, so callers test the result before using it.
qmDocManager* Manager() {
  qmMain* main = qmWin();
  return main ? main->GetDocManager() : nullptr;
}

// Also null when the current view is of a kind other than qmView.
qmView* CurrentView() {
  qmDocManager* manager = Manager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

// The character at the caret: the first character of the caret's character properties.
wchar_t CaretChar(qmView& view) {
  // Returns 0 when the view reports no character; IsChar and CurrentChar treat that value as
  // "nothing at the caret".
  const std::vector<wxString> properties = view.Core().GetCharacterProperties();
  return properties.empty() || properties[0].empty() ? 0 : wchar_t(properties[0][0]);
}

// The length is taken from the wide string, not from the wxString, because it must count wchar_t
// units. The local string also keeps the buffer alive for the whole call.
void InsertText(qmView& view, const wxString& text) {
  const std::wstring chars = text.ToStdWstring();
  view.Core().InsertChars(chars.c_str(), (long long)chars.size());
}

// Brings the line number of the active pane up to date; handlers call it after an action that may
// have moved the caret.
void AfterMove(qmView& view) { view.UpdateLineNumberOnPane(view.GetActivePaneId()); }

// The column command `cmd` on the view's block, as the column dialogs run it.
bool ColumnCommand(qmView& view, int cmd, const wchar_t* text, long long count,
                   const qmColumnNumbers* numbers = nullptr) {
  // Column edits are refused on a read-only document and in hex mode. The requests that call this
  // answer 1 once a target view was found, so their answer does not say whether the block changed.
  qmDocument* doc = view.GetQMDocument();
  if (!doc || doc->IsReadOnly() || view.IsHexMode()) return false;
  qmViewCol& col = view.ColumnMode();
  // The three justify commands run without the multi-line flag; the other column commands ask the
  // column mode for it.
  const bool multi = (cmd == qmColLeft || cmd == qmColCentre || cmd == qmColRight) ? false : col.ColMultilineSelect(false);
  return col.ColInsertDeleteWorker(cmd, text, count, multi, numbers);
}

}  // namespace

JSFunc::JSFunc() {
  // Until a script sets it, the status switch is the main window's.
  if (qmMain* main = qmWin()) showStatus = main->GetShowScriptStatus();
}

JSFunc::~JSFunc() {
  // A search thread still running must not report to this executor once it is gone.
  if (filesFind) {
    filesFind->Abort();
    filesFind.reset();
  }
  // Whoever posted the files search is still waiting on this record; without the signal it would
  // go on waiting after the executor is gone.
  if (pendingFilesRequest) pendingFilesRequest->Signal();
}

// The event goes into the queue before the count is raised, so a waiter that sees a new count also
// finds the event. The release here pairs with the acquire loads in WaitForQueued.
void JSFunc::QueueEvent(wxEvent* event) {
  wxDialog::QueueEvent(event);
  arrivals.fetch_add(1, std::memory_order_release);
  // Taken and let go so that a waiter between its look at the queue and its wait still wakes.
  { std::lock_guard<std::mutex> lock(arrivalMutex); }
  arrival.notify_all();
}

// Other threads append to the pending list, so it is looked at only under wxWidgets' own lock. The
// list pointer is null until a first event has been queued.
bool JSFunc::HasQueued() {
#if wxUSE_THREADS
  wxCriticalSectionLocker lock(m_pendingEventsLock);
#endif
  return m_pendingEvents && !m_pendingEvents->IsEmpty();
}

bool JSFunc::WaitForQueued(std::chrono::microseconds limit) {
  // The thread's next request usually follows within microseconds of the answer to its last:
  // it is looked for that long, then QueueEvent wakes the wait. Whatever is queued after the
  // count was read changes it; whatever was queued before is in the queue (only this thread
  // takes events out of it).
  const auto start = std::chrono::steady_clock::now();
  const uint64_t seen = arrivals.load(std::memory_order_acquire);
  if (HasQueued()) return true;
  auto arrived = [this, seen] { return arrivals.load(std::memory_order_acquire) != seen; };
  // The busy look never outlasts the caller's limit, even when that is shorter than
  // kMacroHandOverLook.
  const auto lookUntil = start + std::min(limit, kMacroHandOverLook);
  for (auto now = start; now < lookUntil; now = std::chrono::steady_clock::now()) {
    if (arrived()) return true;
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(arrivalMutex);
  // The predicate is tested under the lock before sleeping, so an arrival since the last look is
  // not missed, and a spurious wake-up does not end the wait. The limit counts from here, so the
  // whole call may take the look time plus the limit. False means that nothing arrived.
  return arrival.wait_for(lock, limit, arrived);
}

// Null for an event that is not a korCommandEvent or that carries no record. Handlers then return
// at once, as there is nothing to answer and nobody to signal.
EvtData* JSFunc::Record(wxEvent& event) {
  auto* queued = dynamic_cast<kor::korCommandEvent*>(&event);
  return queued ? static_cast<EvtData*>(queued->GetClientData()) : nullptr;
}

// With a name, noView stays false whatever the lookup returns. It becomes true only when no name
// was given and there is no current view at all; a current view of another kind gives null with
// noView still false.
qmView* JSFunc::TargetView(const wxString& name, bool& noView) {
  noView = false;
  if (!name.empty()) {
    CommonFuncs funcs;
    return funcs.GetViewByDocName(name);
  }
  qmDocManager* manager = Manager();
  wxView* current = manager ? manager->GetCurrentView() : nullptr;
  if (!current) {
    noView = true;
    return nullptr;
  }
  return dynamic_cast<qmView*>(current);
}

template <typename Act>
void JSFunc::ViewRequest(wxEvent& event, bool nameInStrArg2, NoTarget none, Act act) {
  // The target document's name travels in textA when nameInStrArg2 is true and in textC otherwise,
  // which leaves the other field free for the request's own text: OnColInsert passes true, inserts
  // textC and finds its view by textA. Without a target, `none` selects the failure answer, and
  // Nothing leaves the fields as they were posted.
  EvtData* r = Record(event);
  if (!r) return;
  bool noView = false;
  qmView* view = TargetView(nameInStrArg2 ? r->textA : r->textC, noView);
  if (view) {
    act(*view, *r);
  } else if (none == NoTarget::RetZero) {
    r->number = 0;
  } else if (none == NoTarget::BoolFalse) {
    r->result = false;
  }
  // Signalled with or without a target, and only after the answer is stored. An action must
  // therefore not signal by itself, and a return inside it skips only the rest of the action.
  r->Signal();
}

// ProcessEvent returns only after the command's handler has run, so a request built on this is not
// answered before its command is done.
void JSFunc::RunCommand(qmView& view, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(&view);
  view.ProcessEvent(command);
}

void JSFunc::OnNextScript(wxCommandEvent& event) {
  // The dialog's handler takes over the record in the client data; without a dialog it has to be
  // freed here.
  if (cancelScriptDialog)
    cancelScriptDialog->OnNextScript(event);
  else
    delete static_cast<JSErr*>(event.GetClientData());
}

// ---- view requests ----

// A request with a done result: 1 after the action, 0 without a target.
#define QM_VIEW_DONE(handler, nameInStrArg2, action)                                               \
  void JSFunc::handler(wxEvent& event) {                                                          \
    ViewRequest(event, nameInStrArg2, NoTarget::RetZero, [&](qmView& v, EvtData& r) {              \
      (void)r;                                                                                    \
      action;                                                                                     \
      AfterMove(v);                                                                               \
      r.number = 1;                                                                               \
    });                                                                                           \
  }
// A request whose action stores its own result (`none` without a target).
#define QM_VIEW_RESULT(handler, nameInStrArg2, none, action)                                      \
  void JSFunc::handler(wxEvent& event) {                                                          \
    ViewRequest(event, nameInStrArg2, NoTarget::none, [&](qmView& v, EvtData& r) {                 \
      (void)r;                                                                                    \
      action;                                                                                     \
    });                                                                                           \
  }
// A request that runs the view's own command and stores nothing.
#define QM_VIEW_COMMAND_REQUEST(handler, id) QM_VIEW_RESULT(handler, false, Nothing, RunCommand(v, id))

// Each line below generates a whole handler, with its action pasted into a lambda that sees the
// view as v and the record as r. A comma outside parentheses would split the macro's arguments.
// The view's line and column numbers get 1 added before they are answered or compared, so a stored
// column 4 is reported as 5. OnSelectOn and OnSelectOff set selectionMode, which the jump requests
// then pass on. OnInsertChar sends 9 and 13 as the Tab and Return keys, types nothing for 0 and
// types other codes as characters, so 65 gives "A".
QM_VIEW_DONE(OnCopy, false, v.EditCopy(false))
QM_VIEW_DONE(OnPaste, false, v.EditPaste())
QM_VIEW_DONE(OnCut, false, v.EditCut(false))
QM_VIEW_DONE(OnCopyAppend, false, v.EditCopy(true))
QM_VIEW_DONE(OnCutAppend, false, v.EditCut(true))
QM_VIEW_DONE(OnCopyFilePath, false, wxCommandEvent e(wxEVT_MENU, ID_PATH_TO_CLIPBOARD); v.OnPathToCB(e))
QM_VIEW_RESULT(OnInsertLine, false, RetZero, r.number = v.Core().InsertLine() ? 1 : 0; AfterMove(v))
QM_VIEW_DONE(OnHexOn, false, v.EditHex(true))
QM_VIEW_DONE(OnHexOff, false, v.EditHex(false))
QM_VIEW_DONE(OnHexInsertDelete, false, v.HexInsertOrDelete(r.number, r.result))
QM_VIEW_DONE(OnJumpToTop, false, v.Core().TopOfFile(selectionMode, false))
QM_VIEW_DONE(OnSelectToTop, false, v.Core().TopOfFile(true, false))
QM_VIEW_DONE(OnJumpToBottom, false, v.Core().BottomOfFile(selectionMode))
QM_VIEW_DONE(OnColModeOnOff, false, v.EditColumns(r.result, false, nullptr))
QM_VIEW_DONE(OnSelectWord, false, v.SelectWord(true, false, false, false, true, true))
QM_VIEW_DONE(OnSelectLine, false, v.Core().SelectLine(true))
QM_VIEW_DONE(OnSelectAll, false, v.Core().SelectAll())
QM_VIEW_DONE(OnColCut, false, ColumnCommand(v, qmColCut, L" ", r.number))
QM_VIEW_RESULT(IfSel, false, BoolFalse, r.result = v.IsSelectionActive(0))
QM_VIEW_RESULT(IsEOF, false, Nothing, r.result = v.AtEndOfFile())
QM_VIEW_DONE(OnColLeftJustify, false, ColumnCommand(v, qmColLeft, nullptr, 0))
QM_VIEW_DONE(OnColRightJustify, false, ColumnCommand(v, qmColRight, nullptr, 0))
QM_VIEW_DONE(OnColCenterJustify, false, ColumnCommand(v, qmColCentre, nullptr, 0))
QM_VIEW_RESULT(OnInsertChar, false, Nothing,
               if (r.intArg == 9 || r.intArg == 13) v.Core().ProcessKey(r.intArg == 9 ? WXK_TAB : WXK_RETURN, false,
                                                                         false, false);
               else if (r.intArg != 0) v.Core().ProcessCharMulti(wchar_t(r.intArg), false);
               AfterMove(v))
QM_VIEW_DONE(OnColInsert, true, const std::wstring text = r.textC.ToStdWstring();
             ColumnCommand(v, qmColInsert, text.c_str(), (long long)text.size()))
QM_VIEW_DONE(OnColDelete, false, ColumnCommand(v, qmColDelete, L" ", r.number))
QM_VIEW_RESULT(IsColNum, false, BoolFalse,
               r.result = v.GetColumnNumberOnPane(v.GetActivePaneId()) + 1 == (long long)r.intArg)
QM_VIEW_RESULT(IsColNumGt, false, BoolFalse,
               r.result = v.GetColumnNumberOnPane(v.GetActivePaneId()) + 1 > (long long)r.intArg)
QM_VIEW_RESULT(HexMode, false, BoolFalse, r.result = v.IsHexMode())
QM_VIEW_RESULT(CurrentLineNum, false, RetZero, r.number = v.GetLineNumberOnPane(v.GetActivePaneId()) + 1)
QM_VIEW_RESULT(CurrentColNum, false, RetZero, r.number = v.GetColumnNumberOnPane(v.GetActivePaneId()) + 1)
QM_VIEW_RESULT(OnGetFileSize, false, RetZero, r.number = v.GetFileSize())
QM_VIEW_RESULT(OnGotoBookmark, false, Nothing,
               r.result = v.Bookmarks().GoToBookmark(true, (long long)(int64_t)r.posArg, r.result); AfterMove(v))
QM_VIEW_RESULT(OnPrevBookmark, false, Nothing,
               r.result = v.Bookmarks().GoToBookmark(false, (long long)(int64_t)r.posArg, r.result); AfterMove(v))
QM_VIEW_RESULT(OnSetBookmark, false, Nothing, r.result = v.Bookmarks().SetBookmark(-1))
QM_VIEW_RESULT(OnGoto, false, Nothing,
               r.result = v.GoTo((long long)(int64_t)r.posArg, r.number, int(r.intArg), r.result, true); AfterMove(v))
QM_VIEW_RESULT(OnMatchBrace, false, Nothing, RunCommand(v, ID_MATCHBRACE); r.result = true)
QM_VIEW_RESULT(OnCollapseAll, false, Nothing, r.result = v.CollapseAll())
QM_VIEW_RESULT(OnExpandAll, false, Nothing, r.result = v.ExpandAll())
QM_VIEW_RESULT(OnViewHide, false, Nothing, r.result = true; v.ViewHide())
QM_VIEW_RESULT(IsColumnMode, false, BoolFalse, r.result = v.IsColumnMode())
QM_VIEW_RESULT(OnSelectOn, false, Nothing, selectionMode = true; v.FunctionSelect(true, false))
QM_VIEW_RESULT(OnSelectOff, false, Nothing, selectionMode = false; v.FunctionSelect(false, false))
QM_VIEW_COMMAND_REQUEST(OnDeleteLine, ID_DELETE_LINE)
QM_VIEW_COMMAND_REQUEST(OnDeleteToSOL, ID_DELETE_TO_STARTOFLINE)
QM_VIEW_COMMAND_REQUEST(OnDeleteToEOL, ID_DELETE_TO_ENDOFLINE)
QM_VIEW_COMMAND_REQUEST(OnMoveLineUp, ID_MOVE_LINE_UP)
QM_VIEW_COMMAND_REQUEST(OnMoveLineDown, ID_MOVE_LINE_DOWN)
QM_VIEW_COMMAND_REQUEST(OnDuplicateLine, ID_DUPLICATE_LINE)
QM_VIEW_COMMAND_REQUEST(OnTabsToSpaces, ID_TABS_TO_SPACES)
QM_VIEW_COMMAND_REQUEST(OnSpacesToTabs, ID_SPACES_TO_TABS)
QM_VIEW_COMMAND_REQUEST(OnSpacesToTabsAll, ID_SPACES_TO_TABS_ALL)
QM_VIEW_COMMAND_REQUEST(OnUpper, ID_TOUPPER)
QM_VIEW_COMMAND_REQUEST(OnLower, ID_TOLOWER)
QM_VIEW_COMMAND_REQUEST(OnCaps, ID_CAPITALIZE)
QM_VIEW_COMMAND_REQUEST(OnTrimTrailingSpaces, ID_TRIM_SPACES)
QM_VIEW_COMMAND_REQUEST(OnInvertCase, ID_INVERTCASE)
QM_VIEW_COMMAND_REQUEST(OnDelete, ID_DELETE)
QM_VIEW_DONE(OnGetSelection, false, r.textC = v.GetSelText())
QM_VIEW_RESULT(OnTimeDate, false, RetZero,
               const wxDateTime now = wxDateTime::Now();
               InsertText(v, now.FormatDate() + " " + now.FormatTime()); AfterMove(v))
QM_VIEW_COMMAND_REQUEST(OnStartOfLine, ID_START_OF_LINE)
QM_VIEW_COMMAND_REQUEST(OnStartOfLineSelect, ID_START_OF_LINE_SELECT)
QM_VIEW_COMMAND_REQUEST(OnEndOfLine, ID_END_OF_LINE)
QM_VIEW_COMMAND_REQUEST(OnEndOfLineSelect, ID_END_OF_LINE_SELECT)
QM_VIEW_COMMAND_REQUEST(OnWordRight, ID_WORD_RIGHT)
QM_VIEW_COMMAND_REQUEST(OnWordRightSelect, ID_WORD_RIGHT_SELECT)
QM_VIEW_COMMAND_REQUEST(OnWordLeft, ID_WORD_LEFT)
QM_VIEW_COMMAND_REQUEST(OnWordLeftSelect, ID_WORD_LEFT_SELECT)
QM_VIEW_COMMAND_REQUEST(OnPrevWordEnd, ID_PREV_WORD_END)
QM_VIEW_COMMAND_REQUEST(OnNextWordEnd, ID_NEXT_WORD_END)
QM_VIEW_COMMAND_REQUEST(OnPrevWordEndSelect, ID_PREV_WORD_END_SELECT)
QM_VIEW_COMMAND_REQUEST(OnNextWordEndSelect, ID_NEXT_WORD_END_SELECT)
QM_VIEW_COMMAND_REQUEST(OnLineToTop, ID_LINE_TO_TOP)
QM_VIEW_COMMAND_REQUEST(OnLineToCenter, ID_LINE_TO_CENTER)
QM_VIEW_COMMAND_REQUEST(OnLineToBottom, ID_LINE_TO_BOTTOM)
QM_VIEW_COMMAND_REQUEST(OnTopOfWindow, ID_TOP_OF_WINDOW)
QM_VIEW_COMMAND_REQUEST(OnBottomOfWindow, ID_BOTTOM_OF_WINDOW)
QM_VIEW_COMMAND_REQUEST(OnScrollUpLine, ID_SCROLL_UP_LINE)
QM_VIEW_COMMAND_REQUEST(OnScrollDownLine, ID_SCROLL_DOWN_LINE)
QM_VIEW_COMMAND_REQUEST(OnScrollUpPage, ID_SCROLL_UP_PAGE)
QM_VIEW_COMMAND_REQUEST(OnScrollDownPage, ID_SCROLL_DOWN_PAGE)
QM_VIEW_COMMAND_REQUEST(OnScrollTopOfFile, ID_SCROLL_TOP_OF_FILE)
QM_VIEW_COMMAND_REQUEST(OnScrollEndOfFile, ID_SCROLL_END_OF_FILE)
QM_VIEW_COMMAND_REQUEST(OnResetBookmark, ID_RESET_BOOKMARK)
QM_VIEW_COMMAND_REQUEST(OnPrevParagraph, ID_PREVIOUS_PARAGRAPH)
QM_VIEW_COMMAND_REQUEST(OnNextParagraph, ID_NEXT_PARAGRAPH)
QM_VIEW_COMMAND_REQUEST(OnDeleteWordRight, ID_DEL_WORD_RIGHT)
QM_VIEW_COMMAND_REQUEST(OnDeleteWordLeft, ID_DEL_WORD_LEFT)
QM_VIEW_COMMAND_REQUEST(OnReturnToWrap, ID_RETURN_TO_WRAP)
QM_VIEW_RESULT(OnWrapToReturn, false, Nothing, v.WrapToReturn((long long)(int64_t)r.posArg))
QM_VIEW_RESULT(OnEncodeBase64, false, Nothing, r.result = v.EncodeBase64())
QM_VIEW_RESULT(OnDecodeBase64, false, Nothing, r.result = v.DecodeBase64())
QM_VIEW_RESULT(OnIsReadOnly, false, Nothing, qmDocument* d = v.GetQMDocument(); r.result = d && d->IsReadOnly())
QM_VIEW_RESULT(OnReadOnlyOn, false, Nothing, if (qmDocument* d = v.GetQMDocument()) d->SetReadOnly(true, false))
QM_VIEW_RESULT(OnReadOnlyOff, false, Nothing, if (qmDocument* d = v.GetQMDocument()) d->SetReadOnly(false, false))
QM_VIEW_RESULT(OnIsWordWrap, false, Nothing, r.result = v.IsWordWrapOnPane(v.GetActivePaneId()))
QM_VIEW_RESULT(OnWordWrapOn, false, Nothing, v.WordWrapOnPane(v.GetActivePaneId(), true))
QM_VIEW_RESULT(OnWordWrapOff, false, Nothing, v.WordWrapOnPane(v.GetActivePaneId(), false))
QM_VIEW_COMMAND_REQUEST(OnCommentAdd, ID_ADD_COMMENT)
QM_VIEW_COMMAND_REQUEST(OnCommentRemove, ID_REMOVE_COMMENT)
QM_VIEW_COMMAND_REQUEST(OnDelAllBookmarkLines, ID_DELETEALL_BOOKMARK)
QM_VIEW_COMMAND_REQUEST(OnAddBlockComment, ID_ADD_BLOCK_COMMENT)
QM_VIEW_COMMAND_REQUEST(OnRemoveBlockComment, ID_REMOVE_BLOCK_COMMENT)
QM_VIEW_COMMAND_REQUEST(OnReindentFile, ID_EDIT_REINDENTFILE)

#undef QM_VIEW_COMMAND_REQUEST
#undef QM_VIEW_RESULT
#undef QM_VIEW_DONE

void JSFunc::OnSelectToBottom(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // Always the current view, whatever the request names.
  qmView* view = CurrentView();
  if (view) {
    // Selects to the end whatever selectionMode says; OnJumpToBottom passes the switch instead.
    view->Core().BottomOfFile(true);
    AfterMove(*view);
  }
  r->number = view ? 1 : 0;
  r->Signal();
}

void JSFunc::OnWriteText(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // The named document only: an empty name writes nowhere.
  CommonFuncs funcs;
  qmView* view = r->textA.empty() ? nullptr : funcs.GetViewByDocName(r->textA);
  // Empty text is answered with 0, just as a missing document is.
  if (view && !r->textC.empty()) {
    InsertText(*view, r->textC);
    AfterMove(*view);
    r->number = 1;
  } else {
    r->number = 0;
  }
  r->Signal();
}

void JSFunc::IsName(wxEvent& event) {
  ViewRequest(event, false, NoTarget::BoolFalse, [](qmView& v, EvtData& r) {
    qmDocument* doc = v.GetQMDocument();
    // Compares the bare name, case included: for "/tmp/Notes.txt" the text "Notes" matches, while
    // "notes" and "Notes.txt" do not. textA holds the text to compare, so the target document is
    // named in textC.
    r.result = doc && wxFileName(doc->GetFilename()).GetName() == r.textA;
  });
}

void JSFunc::IsExt(wxEvent& event) {
  ViewRequest(event, false, NoTarget::BoolFalse, [](qmView& v, EvtData& r) {
    qmDocument* doc = v.GetQMDocument();
    // The extension is compared without its dot: "txt" matches "/tmp/Notes.txt" and ".txt" does
    // not.
    r.result = doc && wxFileName(doc->GetFilename()).GetExt() == r.textA;
  });
}

void JSFunc::IsChar(wxEvent& event) {
  ViewRequest(event, true, NoTarget::Nothing, [](qmView& v, EvtData& r) {
    // A nonzero intArg is compared as a character code. Otherwise textC decides: empty asks
    // whether there is no character at the caret, a number is taken as a code, and other text is a
    // set of characters. So "65" matches "A", "7" matches code 7 and not the digit, and "xyz"
    // matches any one of x, y and z.
    const uint32_t c = uint32_t(CaretChar(v));
    long number = 0;
    if (r.intArg != 0)
      r.result = c == r.intArg;
    else if (r.textC.empty())
      r.result = c == 0;
    else if (r.textC.IsNumber() && r.textC.ToLong(&number))
      r.result = c == uint32_t(number);
    else
      r.result = r.textC.Find(wxUniChar(c)) != wxNOT_FOUND;
  });
}

void JSFunc::IsCharGt(wxEvent& event) {
  // With no character at the caret the code is 0, which is greater than nothing, so the answer is
  // false.
  ViewRequest(event, true, NoTarget::BoolFalse,
              [](qmView& v, EvtData& r) { r.result = uint32_t(CaretChar(v)) > r.intArg; });
}

void JSFunc::CurrentChar(wxEvent& event) {
  ViewRequest(event, true, NoTarget::Nothing, [](qmView& v, EvtData& r) {
    // Answers both as a code in intArg and as text in textC; no character gives 0 and an empty
    // string. Without a target view both fields stay as posted.
    const wchar_t c = CaretChar(v);
    r.intArg = uint32_t(c);
    r.textC = c ? wxString(c) : wxString();
  });
}

void JSFunc::CurrentPos(wxEvent& event) {
  ViewRequest(event, true, NoTarget::RetZero, [](qmView& v, EvtData& r) {
    // The position is parsed from the second character property, which is text. A missing property
    // or one that is not a number answers 0.
    const std::vector<wxString> properties = v.Core().GetCharacterProperties();
    long long position = 0;
    if (properties.size() < 2 || !properties[1].ToLongLong(&position)) position = 0;
    r.number = position;
  });
}

void JSFunc::OnInsertKeys(wxEvent& event) {
  ViewRequest(event, false, NoTarget::RetZero, [this](qmView& v, EvtData& r) {
    // Key code 0 together with text means typing the whole text. This return leaves only the
    // lambda, so ViewRequest still signals, and number keeps the value it was posted with.
    if (r.intArg == 0 && !r.textC.empty()) {
      InsertText(v, r.textC);
      AfterMove(v);
      return;
    }
    // While selection mode is on, flagA is forced for both branches below, so a script need not
    // pass it with each key.
    if (selectionMode) r.flagA = true;
    const int key = int(r.intArg);
    bool done;
    // These four keys go to ProcessKey; the rest are treated as caret movements by ChangePos,
    // which takes no third flag.
    if (key == WXK_BACK || key == WXK_TAB || key == WXK_RETURN || key == WXK_DELETE)
      done = v.Core().ProcessKey(key, r.flagA, r.flagB, r.flagC);
    else
      done = v.ChangePos(key, r.flagA, r.flagB);
    AfterMove(v);
    r.number = done ? 1 : 0;
  });
}

void JSFunc::OnColInsertNum(wxEvent& event) {
  ViewRequest(event, false, NoTarget::RetZero, [](qmView& v, EvtData& r) {
    qmColumnNumbers numbers;
    numbers.first = int64_t(r.intArg);
    numbers.increment = int64_t(r.posArg);
    // The posted number encodes the format and is read before 1 overwrites it as the answer. -1
    // means decimal with leading zeros, -2 not decimal and without zeros, -3 not decimal with
    // zeros, and any other value plain decimal.
    numbers.leadingZeros = r.number == -3 || r.number == -1;
    numbers.decimal = !(r.number == -3 || r.number == -2);
    ColumnCommand(v, qmColNumbers, nullptr, 0, &numbers);
    r.number = 1;
  });
}

void JSFunc::OnInsertOvrMode(wxEvent& event) {
  ViewRequest(event, false, NoTarget::Nothing, [](qmView&, EvtData& r) {
    // The insert key's own command switches the mode, as the status bar shows it.
    const qmConfig* config = qmConfig::Instance();
    qmMain* main = qmWin();
    // The command flips the mode, so it is sent only when the current mode differs from the wanted
    // one; sent regardless, it would switch a correct mode away. The view serves only as a
    // condition: without a target view the mode is left alone.
    if (main && config && config->insertMode != r.result) {
      wxCommandEvent command(wxEVT_MENU, ID_INDICATOR_OVR);
      command.SetEventObject(main);
      main->GetEventHandler()->ProcessEvent(command);
    }
  });
}

void JSFunc::OnInsertTemplate(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmView* view = CurrentView();
  qmMain* main = qmWin();
  const std::vector<TemplateData*> templates = main ? main->GetTemplateData() : std::vector<TemplateData*>();
  // Without a view, or with an index outside the list, nothing is inserted and result stays as
  // posted.
  const int64_t index = r->number;
  if (view && index >= 0 && index < (int64_t)templates.size() && templates[size_t(index)]) {
    wxString text = templates[size_t(index)]->GetData();
    main->ProcessTemplateStr(text);
    // The first '^' in the expanded template marks where the caret goes. In "for (^) {}" it is at
    // index 5, so "for (" is the text before it, the '^' is removed, and the caret ends up just
    // after the bracket. Any further '^' stays in the text.
    const int marker = text.Find('^');
    long long target = -1;
    if (marker != wxNOT_FOUND) {
      const std::wstring before = text.Left(size_t(marker)).ToStdWstring();
      // Worked out before the replacement, because it builds on the selection position, which the
      // insertion may change.
      target = view->String2FilePos(view->GetFileSelPosOnPane(view->GetActivePaneId()), marker, before.c_str());
      text.erase(size_t(marker), 1);
    }
    const std::wstring chars = text.ToStdWstring();
    r->result = view->Core().ReplaceSelectOnPane(view->GetActivePaneId(), chars.c_str(), (long long)chars.size(),
                                                 view->IsSelectionActive(0), true, false, -1, -1, false, 0, false);
    // A target of -1 means the template had no marker, and the caret stays where the replacement
    // left it.
    if (target >= 0) {
      view->SetSelectPos(target, target, true, true, false, true, true);
      view->NewFilePos(target, 3, false, false, 0);
    }
    AfterMove(*view);
  }
  r->Signal();
}

// ---- documents and windows ----

void JSFunc::OnOpenFile(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  qmDocManager* manager = Manager();
  // The whole name "^c" stands for the clipboard text and "^s" for the selection. Either must name
  // an existing file, otherwise the request ends with result as posted. The resolved path stays in
  // textC for the poster.
  if (r->textC == "^c" || r->textC == "^C") {
    wxString text;
    if (main) main->GetClipboardData(text);
    r->textC = text;
    if (!wxFileName::FileExists(r->textC)) {
      r->Signal();
      return;
    }
  } else if (r->textC == "^s" || r->textC == "^S") {
    qmView* view = CurrentView();
    if (!view) {
      r->Signal();
      return;
    }
    r->textC = view->GetSelText();
    if (!wxFileName::FileExists(r->textC)) {
      r->Signal();
      return;
    }
  }
  // A plain name gets here without an existence check, so CreateDocument alone decides whether it
  // opens.
  r->result = manager && manager->CreateDocument(r->textC, qmDocManager::kSilent) != nullptr;
  r->Signal();
}

void JSFunc::OnNewFile(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmDocManager* manager = Manager();
  wxDocument* doc = manager ? manager->CreateDocument(wxString(), qmDocManager::kNew | qmDocManager::kSilent) : nullptr;
  r->result = doc != nullptr;
  // The title goes back in textC, so the poster learns how the new document is called.
  if (doc) r->textC = doc->GetTitle();
  r->Signal();
}

void JSFunc::OnSaveFile(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmDocManager* manager = Manager();
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  // A document that has never been saved has no file to write to, so it answers 0 and is not
  // saved. With no current document, number keeps its posted value.
  if (doc) r->number = (!doc->IsNew() && doc->OnSaveDocument(doc->GetFilename(), nullptr)) ? 1 : 0;
  r->Signal();
}

void JSFunc::OnSaveFileAs(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmView* view = CurrentView();
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  qmMain* main = qmWin();
  if (doc && main) {
    wxString clip;
    main->GetClipboardData(clip);
    // Here the marks may stand anywhere in the name, in lower case only: with "report" selected,
    // "/tmp/^s.txt" becomes "/tmp/report.txt". The clipboard goes in first, so a "^s" within the
    // clipboard text is replaced as well.
    wxString name = r->textA;
    name.Replace("^c", clip);
    name.Replace("^s", view->GetSelText());
    doc->SetFilename(name, false);
    doc->SetTitle(name);
    r->result = doc->OnSaveDocument(name, nullptr);
    // SetFilename was told not to notify the views, so the frame titles are brought up to date
    // here.
    doc->UpdateFrameTitlesInViews();
  }
  r->Signal();
}

void JSFunc::OnCloseFile(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmDocManager* manager = Manager();
  CommonFuncs funcs;
  qmDocument* doc = r->textA.empty() ? (manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr)
                                     : funcs.GetDocumentByDocName(r->textA);
  // Set first, so that a document that is not found, or one that refuses to close, answers false.
  r->result = false;
  if (doc && manager) {
    // Way 0 closes without force, so the document may still refuse. Way 1 saves first and closes
    // only if that succeeded; a new document is refused, since it has no file yet. Any other value
    // skips the manager and closes the document directly.
    const int32_t way = int32_t(r->number);
    if (way == 0) {
      r->result = manager->CloseDocument(doc, false);
    } else if (way == 1) {
      r->result = !doc->IsNew() && doc->Save() && manager->CloseDocument(doc, false);
    } else if (doc->OnCloseDocument()) {
      // Deleting the last view normally deletes the document with it, so doc must not be used
      // after this line.
      doc->DeleteAllViews();
      r->result = true;
    }
  }
  r->Signal();
}

void JSFunc::OnCloseAllFiles(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // Not forced, so a document may refuse to close; no result is stored either way.
  if (qmDocManager* manager = Manager()) manager->CloseDocuments(false);
  r->Signal();
}

void JSFunc::OnSaveAll(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  if (qmMain* main = qmWin()) {
    wxCommandEvent command(wxEVT_MENU, ID_FILE_SAVE_ALL);
    main->OnSaveAll(command);
  }
  r->Signal();
}

void JSFunc::OnSetActive(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  bool noView = false;
  qmView* view = TargetView(r->textC, noView);
  auto* frame = view ? dynamic_cast<qmMDIChildFrame*>(view->GetFrame()) : nullptr;
  if (frame) frame->Activate();
  // The answer is 1 only when a frame was brought forward. An empty name aims at the current view,
  // so its own frame is activated again.
  r->number = frame ? 1 : 0;
  r->Signal();
}

void JSFunc::SwitchDocument(wxEvent& event, int step) {
  EvtData* r = Record(event);
  if (!r) return;
  qmDocManager* manager = Manager();
  if (manager && manager->GetDocumentsVector().size() > 1) {
    // The loop works on its own copy of the list, so activating a frame cannot disturb the
    // iteration.
    const wxDocVector docs = manager->GetDocumentsVector();
    wxView* current = manager->GetCurrentView();
    for (size_t i = 0; i < docs.size(); ++i) {
      if (!current || current->GetDocument() != docs[i]) continue;
      // Computed as signed, so stepping back from index 0 gives -1 and fails the range test
      // instead of wrapping to a huge index. There is no wrap-around: with three documents and the
      // last one current, next would be 3 and nothing happens.
      const long long next = (long long)i + step;
      if (next >= 0 && next < (long long)docs.size() && !docs[size_t(next)]->GetViewsVector().empty())
        if (auto* frame = dynamic_cast<qmMDIChildFrame*>(docs[size_t(next)]->GetViewsVector()[0]->GetFrame()))
          frame->Activate();
      break;
    }
  }
  r->Signal();
}

void JSFunc::OnPrevDoc(wxEvent& event) { SwitchDocument(event, -1); }
void JSFunc::OnNextDoc(wxEvent& event) { SwitchDocument(event, 1); }

void JSFunc::OnNextWindow(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  if (qmMain* main = qmWin()) {
    wxCommandEvent command(wxEVT_MENU, ID_NEXTWINDOW);
    command.SetEventObject(main);
    main->GetEventHandler()->ProcessEvent(command);
    // Asked after ProcessEvent has returned, so this is the document that is current once the
    // command has run. With no current document, textC keeps its posted value.
    if (wxDocument* doc = main->GetDocManager() ? main->GetDocManager()->GetCurrentDocument() : nullptr)
      r->textC = doc->GetFilename();
  }
  r->Signal();
}

void JSFunc::OnPrevWindow(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // Mirrors OnNextWindow: the command runs first, then the file name of the document now current
  // is answered in textC.
  if (qmMain* main = qmWin()) {
    wxCommandEvent command(wxEVT_MENU, ID_PREVWINDOW);
    command.SetEventObject(main);
    main->GetEventHandler()->ProcessEvent(command);
    if (wxDocument* doc = main->GetDocManager() ? main->GetDocManager()->GetCurrentDocument() : nullptr)
      r->textC = doc->GetFilename();
  }
  r->Signal();
}

// ---- dialogs ----

void JSFunc::OnMessageBox(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  const wxString caption = r->textA.empty() ? wxString("Quillmark") : r->textA;
  // The box is modal, so the record is signalled, and the script goes on, only once the user has
  // dismissed it.
  r->number = wxMessageBox(r->textC, caption, wxOK | wxCENTRE, nullptr) == wxOK ? 1 : 0;
  r->Signal();
}

void JSFunc::OnGetString(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // A true result asks for free text and a false one for a number; the same flag decides below
  // what counts as a valid entry.
  const wxString caption = r->result ? wxGetTranslation("Please enter text") : wxGetTranslation("Please enter value");
  auto* dialog = new wxTextEntryDialog(nullptr, r->textC, caption, wxString(), wxOK | wxCANCEL | wxCENTRE,
                                       wxDefaultPosition);
  // A cancelled dialog yields its empty initial value.
  const wxString value = dialog->ShowModal() == wxID_OK ? dialog->GetValue() : wxString();
  // Stored whether or not a view is open, and before the signal, so the value is in place when the
  // poster wakes.
  if (r->funcs) r->funcs->SetStringFnValue(value);
  qmView* view = CurrentView();
  if (view) {
    // The posted number is read here before the answer overwrites it: 0 means the entry is also
    // typed into the current view. For a number request "12" answers 1, while "1.5" and "12a"
    // answer 0, because IsNumber accepts only digits after an optional sign.
    if (int32_t(r->number) == 0) InsertText(*view, value);
    r->number = (!value.empty() && (r->result || value.IsNumber())) ? 1 : 0;
  } else {
    r->number = 0;
  }
  // A dialog made with new is released through Destroy, not delete.
  dialog->Destroy();
  r->Signal();
}

// ---- clipboards ----

void JSFunc::OnSetClipboard(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // The unsigned conversion lets a single test cover both ends of the range 0 to 9: -1 becomes
  // 4294967295 and is refused.
  const uint32_t number = uint32_t(r->number);
  qmMain* main = qmWin();
  if (number > 9 || !main) {
    r->number = 0;
  } else {
    main->SetActiveClipboard(int(number));
    r->number = 1;
  }
  r->Signal();
}

void JSFunc::OnClearClipboard(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  wxString text;
  if (main) {
    main->ClearClipboard();
    main->GetClipboardData(text);
  }
  // Success is judged by reading the clipboard back: the answer is 1 only if no text is left in
  // it.
  r->number = main && text.empty() ? 1 : 0;
  r->Signal();
}

void JSFunc::OnSetClipboardData(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  r->number = main && main->SetClipboardData(r->textC, false) ? 1 : 0;
  r->Signal();
}

void JSFunc::OnGetClipboardData(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  wxString text;
  if (qmMain* main = qmWin()) main->GetClipboardData(text);
  // Without a main window the answer is an empty string, not the text that was posted.
  r->textC = text;
  r->Signal();
}

void JSFunc::OnGetActiveCB(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  if (qmMain* main = qmWin()) r->number = main->GetActiveClipboard();
  r->Signal();
}

// ---- the output window ----

void JSFunc::OnNextMacro(wxCommandEvent& event) {
  if (cancelMacroDialog) cancelMacroDialog->OnNextMacro(event);
}

void JSFunc::OnClearOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  if (main) main->ClearOutputWindow();
  r->number = main ? 1 : 0;
  r->Signal();
}

void JSFunc::OnCopyOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  if (main) main->OnOutputWinCopy();
  r->number = main ? 1 : 0;
  r->Signal();
}

void JSFunc::OnShowHideOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  if (qmMain* main = qmWin()) main->ShowOutputWin(r->result);
  r->number = 1;
  r->Signal();
}

void JSFunc::OnShowOutputInOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  // Only the switch changes here; OnWritetoOutputWin looks at it before each write.
  showOutput = r->result;
  r->Signal();
}

void JSFunc::OnShowStatusInOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  showStatus = r->result;
  // The main window is told as well, while the executor keeps its own copy to answer
  // OnGetShowStatusInOPWin.
  if (qmMain* main = qmWin()) main->ShowStatusInOPWin(showStatus);
  r->Signal();
}

void JSFunc::OnGetShowOutputInOPWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  r->result = showOutput;
  r->Signal();
}

void JSFunc::OnGetShowStatusInOPWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  r->result = showStatus;
  r->Signal();
}

void JSFunc::OutputWindowIsVisible(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  bool visible = true;
  CommonFuncs funcs;
  funcs.OutputWindowIsVisible(visible);
  r->result = visible;
  r->Signal();
}

void JSFunc::OnWritetoOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  // Empty text, output switched off and a missing main window all answer 0, and nothing is
  // written.
  const bool write = main && !r->textC.empty() && showOutput;
  if (write) main->WriteToOutput(r->textC);
  r->number = write ? 1 : 0;
  r->Signal();
}

// ---- tools ----

void JSFunc::OnRunTool(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  const wxString name = wxTrimBoth(r->textC);
  qmMain* main = qmWin();
  if (!name.empty() && main) main->ExecuteToolByName(name);
  // True for any name that is not blank after trimming; it does not report what became of the
  // tool.
  r->result = !name.empty();
  r->Signal();
}

// ---- find and replace ----

void JSFunc::OnFindReplaceCmd(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  if (!main) {
    r->Signal();
    return;
  }
  // The page of the document the request is aimed at comes to the front for the search.
  kor::AuiMDIClientWindow* book = main->GetClientWindow();
  // Remembered so that restore can bring the user's page back after the search.
  const int before = book ? book->GetSelection() : wxNOT_FOUND;
  int selected = before;
  if (book && !r->docPath.empty())
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
      auto* frame = dynamic_cast<qmMDIChildFrame*>(book->GetPage(i));
      auto* doc = frame ? dynamic_cast<qmDocument*>(frame->GetDocument()) : nullptr;
      // A new document is passed over because it has no saved path that could match docPath.
      if (!doc || doc->IsNew() || doc->GetFilename() != r->docPath) continue;
      if (int(i) != before) {
        book->SetSelection(i);
        selected = int(i);
      }
      break;
    }
  auto restore = [&] {
    // Does nothing when the wanted page was already in front or when no page was selected before.
    if (book && selected != before && before != wxNOT_FOUND) book->SetSelection(size_t(before));
  };
  const auto type = static_cast<qmFRType>(r->kind);
  if (type == FR_FIND_IN_FILES || type == FR_REPLACE_IN_FILES) {
    filesFind.reset();
    filesFind = main->MakeFilesFindDriver(this);
    // Set before the search starts, so that its end event finds a record to signal. The driver is
    // given pointers into this record, which therefore has to outlive the search; it does, since
    // the poster waits until the signal.
    pendingFilesRequest = r;
    // The poster is woken when the search thread has ended, after this event is gone.
    if (auto* queued = dynamic_cast<EvtDataEvent*>(&event)) queued->ReleaseRecord();
    const bool started = filesFind && filesFind->DoFindReplaceCommand(type, static_cast<qmFRCommand>(r->command),
                                                                      int(r->state), false, &r->openFiles, &r->request);
    restore();
    // Without a thread nothing will announce an end: the poster wakes now.
    if (!started) {
      pendingFilesRequest = nullptr;
      // The result is read before the driver is dropped, and stays false if none could be made.
      r->result = filesFind && filesFind->GetFound();
      filesFind.reset();
      r->Signal();
    }
    return;
  }
  qmView* view = CurrentView();
  qmFindReplace* driver = main->GetFindReplace();
  if (!view || !driver) {
    restore();
    r->Signal();
    return;
  }
  // The first find of a run records where the selection stood. Later finds leave this position
  // alone, so that a closing replace-all can return to the place where the run began.
  if (!findStartSet) {
    findStartPos = view->GetFileSelPosOnPane(view->GetActivePaneId());
    findStartSet = true;
  }
  // The driver works on a copy, so the poster's own request, including the flags read below, stays
  // as it was sent.
  FINDSTRUCT request = r->request;
  driver->DoFindReplaceCommand(type, static_cast<qmFRCommand>(r->command), int(r->state), r->extend, &r->openFiles,
                               &request);
  const bool found = driver->GetFound();
  if (r->command == FR_CMD_REPLACE_ALL) {
    // The current view is fetched again, as the replacement may have left another one in front.
    // The caret returns to the start of the run, and the next find records a new start.
    if (qmView* now = CurrentView()) {
      now->SetSelectPos(findStartPos, findStartPos, true, true, false, true, true);
      now->NewFilePos(findStartPos, 3, false, false, 0);
    }
    findStartPos = 0;
    findStartSet = false;
  }
  // Bit 32 of the flags leaves the found page in front. The 1 is widened first, because shifting a
  // 32-bit int by 32 is undefined. The bit is read before Signal, as the record must not be
  // touched once the poster has woken.
  const bool openFiles = (r->request.flags & (uint64_t(1) << 32)) != 0;
  r->result = found;
  r->Signal();
  if (!openFiles) restore();
}

void JSFunc::OnFindReplaceOutput(wxEvent& event) {
  // AddPendingEvent queues a copy, so the main window handles the output later, from its own
  // queue, and the search does not wait for it.
  if (qmMain* main = qmWin()) main->GetEventHandler()->AddPendingEvent(event);
}

void JSFunc::OnFindReplaceThread(wxEvent& event) {
  if (event.GetId() != kor::THREAD_EVENT_ENDED || !pendingFilesRequest) return;
  EvtData* r = pendingFilesRequest;
  // Cleared before the signal, so that neither a second end event nor the destructor signals the
  // same record again.
  pendingFilesRequest = nullptr;
  if (filesFind) r->result = filesFind->GetFound();
  r->Signal();
  // The driver is kept until the end event has come, because its GetFound supplies the answer.
  filesFind.reset();
}
