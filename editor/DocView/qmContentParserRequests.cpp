// The content parser thread's queue, the results of its commands and a requester of its own.
#include "qmContentParserRequests.h"

#include <chrono>
#include <thread>

#include <wx/log.h>

#include "korHelpers.h"
#include "korRegisteredThread.h"

// ---- the queue ----

qmContentParserQueue::qmContentParserQueue(wxEvtHandler* h) : handler(h) {}

qmContentParserQueue::~qmContentParserQueue() { Stop(); }

bool qmContentParserQueue::Start() {
  if (thread) return true;
  wxLogDebug("Create content parser thread.");
  thread = new qmContentParserThread(handler);
  threadGone = thread->GoneFlag();
  wxLogDebug("Starting content parser thread.");
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    thread = nullptr;
    threadGone.reset();
    return false;
  }
  return true;
}

void qmContentParserQueue::Stop() {
  if (thread) {
    thread->Stop();
    thread = nullptr;  // a detached thread deletes itself
  }
  operations.clear();
  // The running parse stops within one block; the thread must not post to the handler after
  // its owner is gone.
  if (threadGone)
    while (!threadGone->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  threadGone.reset();
}

wxString qmContentParserQueue::OperationId(long long operation) const {
  auto found = operations.find(operation);
  return found == operations.end() ? wxString() : found->second;
}

bool qmContentParserQueue::IsRunningOrQueued(long long operation) {
  const wxString id = OperationId(operation);
  return thread && !id.empty() && thread->IsOperationRunning(id);
}

void qmContentParserQueue::AbortAll() {
  if (thread) thread->AbortAll();
}

void qmContentParserQueue::Abort(long long operation) {
  const wxString id = OperationId(operation);
  if (thread && !id.empty()) thread->Abort(id);
}

long long qmContentParserQueue::Parse(const wxString& path, const wxString& requester) {
  ContentParserInput input;
  input.path = path;
  return ParseRequest(input, requester);
}

long long qmContentParserQueue::ParseRequest(const ContentParserInput& input, const wxString& requester) {
  if (!thread) return 0;
  // Operations that are over are forgotten: only the few still queued or running are kept.
  for (auto it = operations.begin(); it != operations.end();)
    it = thread->IsOperationRunning(it->second) ? std::next(it) : operations.erase(it);
  operations[++lastOperation] = thread->Parse(input, requester);
  return lastOperation;
}

// ---- results ----

std::unique_ptr<ContentParserOutput> qmTakeParseResult(kor::korCommandEvent& event) {
  auto* data = dynamic_cast<kor::ThreadCommandEventData*>(event.GetClientObject());
  if (!data) return nullptr;
  kor::ThreadCommandParams params = data->GetThreadCommandParams();
  if (!params.command || *params.command != ThreadParseCmd || !params.output.data) return nullptr;
  std::unique_ptr<ContentParserOutput> output(static_cast<ContentParserOutput*>(params.output.data));
  params.output.data = nullptr;
  qmContentParserThread::FreePayloads(params);
  // Other copies of the command must not free the records again.
  data->SetThreadCommandParams(params);
  return output;
}

void qmFreeAbortedParse(kor::korCommandEvent& event) {
  auto* data = dynamic_cast<kor::ThreadCommandEventData*>(event.GetClientObject());
  if (!data) return;
  kor::ThreadCommandParams params = data->GetThreadCommandParams();
  if (!params.command || *params.command != ThreadParseCmd || !params.input.data) return;
  delete static_cast<ContentParserInput*>(params.input.data);
  params.input.data = nullptr;
  data->SetThreadCommandParams(params);
}

// ---- a requester of its own ----

qmContentParserRequests::qmContentParserRequests(Deliver d, const wxString& who)
    : deliver(std::move(d)), queue(this), requests(who.empty() ? kor::GenerateUUID() : who) {
  Bind(korEVT_THREAD_EVENT, &qmContentParserRequests::OnThreadEvent, this);
}

qmContentParserRequests::~qmContentParserRequests() {
  queue.Stop();
  // Results still waiting in events are freed with them.
  DeletePendingEvents();
}

wxString qmContentParserRequests::RunningOperation(const wxString& path) const {
  return queue.OperationId(requests.Operation(path));
}

wxString qmContentParserRequests::ParseFile(const ContentParserInput& input) {
  if (!queue.GetThread() || !requests.Request(queue, input)) return wxString();
  return queue.OperationId(requests.Operation(input.path));
}

void qmContentParserRequests::OnThreadEvent(kor::korCommandEvent& event) {
  switch (event.GetId()) {
    case kor::THREAD_EVENT_COMMAND_ENDED:
      if (std::unique_ptr<ContentParserOutput> output = qmTakeParseResult(event)) {
        if (output->IsOK() && deliver) deliver(*output);
        requests.Finished(output->filePath);
      }
      break;
    case kor::THREAD_EVENT_COMMAND_ABORTED: qmFreeAbortedParse(event); break;
    default: event.Skip(); break;
  }
}
