// Stand-ins for the windows around the find driver: a host that records what the driver asks
// of it, a view with a selection and line starts every ten bytes, and an event handler that
// keeps the output batches it is sent.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "korRegisteredThread.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindHost.h"
#include "qmFindReplace.h"
#include "qmFindView.h"

namespace drivertest {

// One message box as the driver asked for it. The thread is noted during the call, so a test can
// tell a box asked for by a worker from one asked for by the main thread.
struct ShownBox {
  wxString text, caption;
  int style;
  bool onMainThread;
};

// Of the request only its flags are kept, as they stood at the call; later changes to the request
// do not show here.
struct RecordedFR {
  int type, command, state;
  bool extend;
  uint64_t flags;
};

// A test sets the answers (view, answer, clipboard and the switches) beforehand and reads the
// records and counters afterwards. Nothing here is locked, so read them once no other thread can
// still be calling in.
class FakeHost : public qmFindHost {
 public:
  qmFindView* CurrentView() override { return view; }
  bool FindDialogShown() override { return dialogShown; }
  bool HexFindDialogShown() override { return false; }
  void CloseFindDialog() override {}
  bool HighlightAllEnabled() override { return highlightAllOffered; }
  bool ListLinesEnabled() override { return listLinesOffered; }
  int ShowMessageBox(const wxString& text, const wxString& caption, int style) override {
    boxes.push_back({text, caption, style, wxThread::IsMain()});
    // Every box gets this one answer, whatever its style or text.
    return answer;
  }
  void AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& r) override {
    recorded.push_back({type, command, state, extend, r.flags});
  }
  bool ScriptRunning() override { return scriptRunning; }
  void AddHistory(const wxString&) override {}
  wxString ClipboardText() override { return clipboard; }
  wxEvtHandler* MessageHandler() override { return messageHandler; }
  void UpdateFindProgress(Abortable& source) override {
    ++progressUpdates;
    // The abort comes from inside the progress call and after the count, so a run cancelled this
    // way has progressUpdates of at least 1.
    if (cancelOnProgress) source.Abort();
  }
  void EndFindProgress() override { ++progressEnds; }

  // Not owned; while it is null the driver is told that there is no current view.
  qmFindView* view = nullptr;
  bool dialogShown = true;
  bool highlightAllOffered = false;
  bool listLinesOffered = false;
  bool scriptRunning = false;
  int answer = 5100;
  wxString clipboard;
  wxEvtHandler* messageHandler = nullptr;
  bool cancelOnProgress = false;
  int progressUpdates = 0;
  int progressEnds = 0;
  std::vector<ShownBox> boxes;
  std::vector<RecordedFR> recorded;
};

class FakeView : public qmFindView {
 public:
  wxString WorkingFilePath() override { return "/tmp/doc"; }
  int BOMSize() override { return bom; }
  bool MultiUndoOff() override { return false; }
  void SaveReplaceUndo(int64_t, const char*, int64_t, int64_t, int64_t) override {}
  void StartOrStopMultiUndo(bool) override {}
  bool MultiSaveUndo(int64_t, const std::string&, const std::string&, qmxLCITextPositionInfo*) override {
    return true;
  }
  int64_t CountReturns(const char*, int64_t) override { return 0; }
  void NotifySizeChanged() override {}
  void GetSelectPos(int64_t& s, int64_t& e) override {
    s = selStart;
    e = selEnd;
  }
  int64_t GetLineFromFilePos(int64_t pos) override { return pos / 10; }
  int64_t FileFirstVisLinePos() override { return 0; }
  // The new selection is dropped, so GetSelectPos keeps giving the values the test set.
  void SetSelectPos(int64_t, int64_t, bool) override {}
  void NewFilePos(int64_t, int) override {}
  bool AskYesNo(const wxString&, const wxString&) override { return true; }
  bool AllowRewind() override { return true; }

  wxString GetSelText() override { return selText; }
  int LineTerminatorKind() override { return terminator; }
  int DocumentEncoding() override { return encoding; }
  bool IsDocumentModified() override { return modified; }
  int64_t GetStartOfLineFilePos(int64_t pos) override { return pos - pos % 10; }
  bool FindHighlightReleased() override { return released; }
  bool HasFindTargets() override { return hasTargets; }
  void SetKeepFindTargets(bool keep) override { keptTargets = keep; }
  // Only counts the call; hasTargets stays as the test set it.
  void ReleaseFindTargets(bool) override { ++releases; }

  int bom = 0;
  int64_t selStart = 0, selEnd = 0;
  wxString selText;
  int terminator = -1;
  int encoding = 4;
  bool modified = false;
  bool released = false;
  bool hasTargets = false;
  bool keptTargets = false;
  int releases = 0;
};

// Keeps the output batches and the ids of the thread events queued to it, in order, without an
// event loop; a worker thread may queue to it.
class BatchCatcher : public wxEvtHandler {
 public:
  // Takes ownership of the event, as wxWidgets requires of QueueEvent, and frees it on every way
  // out, the early return included. The lock is declared after the owner, so it is released before
  // the event is deleted.
  void QueueEvent(wxEvent* event) override {
    std::unique_ptr<wxEvent> owned(event);
    std::lock_guard<std::mutex> lock(mutex);
    if (event->GetEventType() == korEVT_THREAD_EVENT) threadEvents.push_back(event->GetId());
    if (event->GetEventType() == qmEVT_REPLACEINFILES_NOTIFICATION)
      notices.push_back(static_cast<wxThreadEvent*>(event)->GetString());
    // Events of other classes give null here and end at the return below, after their id or notice
    // has been kept.
    auto* command = dynamic_cast<kor::korCommandEvent*>(event);
    if (!command || event->GetEventType() != qmEVT_OUTPUT) return;
    if (auto* batch = qmEventRecord<qmOutputBatch>(*command)) {
      // Copied, because the event that carries the batch is deleted when this call returns.
      batches.push_back(*batch);
      ids.push_back(event->GetId());
    }
  }
  std::vector<qmOutputBatch> batches;
  // Runs parallel to batches: ids[k] is the event id that came with batches[k].
  std::vector<int> ids;
  std::vector<int> threadEvents;
  std::vector<wxString> notices;  // paths of the changed-file notices
  // Guards the four lists while events are queued; a test that reads them while a worker still
  // runs must hold it too.
  std::mutex mutex;
};

}  // namespace drivertest
