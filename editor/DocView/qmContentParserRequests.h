// The content parser thread as its requesters drive it: the queue that owns the thread and
// answers for its operations, the taking of a parse's result out of its end event, and a
// self-contained requester (one parse per path, results handed on) for programs without a main
// window.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/event.h>

#include "qmContentParser.h"
#include "qmMainDocRules.h"

// Owns the parser thread; its events go to `handler`. Operations are numbered here and mapped
// to the thread's operation ids.
class qmContentParserQueue : public qmParseRequestQueue {
 public:
  explicit qmContentParserQueue(wxEvtHandler* handler);
  // Stops the thread and waits until it is gone.
  ~qmContentParserQueue() override;

  // Creates and runs the thread; false when it cannot run.
  bool Start();
  // Aborts everything and ends the thread; returns once the thread is gone, so that nothing is
  // posted to the handler afterwards.
  void Stop();

  bool IsRunningOrQueued(long long operation) override;
  void AbortAll() override;
  void Abort(long long operation) override;
  long long Parse(const wxString& path, const wxString& requester) override;
  long long ParseRequest(const ContentParserInput& input, const wxString& requester) override;

  qmContentParserThread* GetThread() { return thread; }
  // The thread's id of an operation, empty when it is unknown or over.
  wxString OperationId(long long operation) const;

 private:
  wxEvtHandler* handler;
  qmContentParserThread* thread = nullptr;
  std::shared_ptr<std::atomic<bool>> threadGone;
  std::map<long long, wxString> operations;
  long long lastOperation = 0;
};

// The result of a parse command's end event (event 10003), taken out of the event together
// with the freeing of its request; null for another command or an end without a result.
std::unique_ptr<ContentParserOutput> qmTakeParseResult(kor::korCommandEvent& event);
// Frees the request a parse command carries when an abort took it out of the queue unrun
// (event 10004).
void qmFreeAbortedParse(kor::korCommandEvent& event);

// A requester of its own: one parse per path at a time, a new path aborting the others, and a
// valid result handed to `deliver` (the main window gives it to the document instead).
class qmContentParserRequests : public wxEvtHandler {
 public:
  using Deliver = std::function<void(const ContentParserOutput& output)>;

  explicit qmContentParserRequests(Deliver deliver, const wxString& requester = wxString());
  ~qmContentParserRequests() override;

  bool Start() { return queue.Start(); }
  void Stop() { queue.Stop(); }

  // The thread's id of the queued parse; empty when the request was dropped because a parse
  // of the same path runs.
  wxString ParseFile(const ContentParserInput& input);

  qmContentParserThread* GetThread() { return queue.GetThread(); }
  // The thread's id of the parse remembered for a path, empty when none.
  wxString RunningOperation(const wxString& path) const;

 private:
  void OnThreadEvent(kor::korCommandEvent& event);

  Deliver deliver;
  qmContentParserQueue queue;
  qmParseRequests requests;
};
