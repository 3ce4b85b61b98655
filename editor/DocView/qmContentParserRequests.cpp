// Requests to the content parser thread and the delivery of its results.
#include "qmContentParserRequests.h"

#include <chrono>
#include <thread>

#include <wx/log.h>

#include "korHelpers.h"
#include "korRegisteredThread.h"

qmContentParserRequests::qmContentParserRequests(Deliver d, const wxString& who)
    : deliver(std::move(d)), requester(who.empty() ? kor::GenerateUUID() : who) {
  Bind(korEVT_THREAD_EVENT, &qmContentParserRequests::OnThreadEvent, this);
}

qmContentParserRequests::~qmContentParserRequests() {
  Stop();
  // A detached thread deletes itself once its loop has ended; it must not post to this
  // handler after it is gone.
  if (threadGone)
    while (!threadGone->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Results still waiting in events are freed with them.
  DeletePendingEvents();
}

bool qmContentParserRequests::Start() {
  if (thread) return true;
  wxLogDebug("Create content parser thread.");
  thread = new qmContentParserThread(this);
  threadGone = thread->GoneFlag();
  wxLogDebug("Starting conten parser thread.");
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    thread = nullptr;
    return false;
  }
  return true;
}

void qmContentParserRequests::Stop() {
  if (!thread) return;
  thread->Stop();
  thread = nullptr;  // deletes itself
  running.clear();
}

wxString qmContentParserRequests::RunningOperation(const wxString& path) const {
  auto it = running.find(path);
  return it == running.end() ? wxString() : it->second;
}

wxString qmContentParserRequests::ParseFile(const ContentParserInput& input) {
  if (!thread) return wxString();
  auto it = running.find(input.path);
  if (it != running.end() && thread->IsOperationRunning(it->second)) return wxString();
  thread->AbortAll();
  const wxString id = thread->Parse(input, requester);
  running[input.path] = id;
  return id;
}

void qmContentParserRequests::Forget(const wxString& operationId) {
  for (auto it = running.begin(); it != running.end(); ++it) {
    if (it->second == operationId) {
      running.erase(it);
      return;
    }
  }
}

void qmContentParserRequests::OnThreadCommandEnd(kor::korCommandEvent& event) {
  auto* data = dynamic_cast<kor::ThreadCommandEventData*>(event.GetClientObject());
  if (!data) return;
  kor::ThreadCommandParams params = data->GetThreadCommandParams();
  if (!params.command || *params.command != ThreadParseCmd) return;
  const auto* output = static_cast<const ContentParserOutput*>(params.output.data);
  if (output && output->IsOK() && deliver) deliver(*output);
  Forget(params.operationId);
  qmContentParserThread::FreePayloads(params);
  // Other copies of the command must not free the records again.
  params.input.data = params.output.data = nullptr;
  data->SetThreadCommandParams(params);
}

void qmContentParserRequests::OnThreadEvent(kor::korCommandEvent& event) {
  switch (event.GetId()) {
    case kor::THREAD_EVENT_COMMAND_ENDED: OnThreadCommandEnd(event); break;
    case kor::THREAD_EVENT_COMMAND_ABORTED: {
      // A queued request removed by an abort: it never ran and carries only its request.
      auto* data = dynamic_cast<kor::ThreadCommandEventData*>(event.GetClientObject());
      if (!data) break;
      kor::ThreadCommandParams params = data->GetThreadCommandParams();
      Forget(params.operationId);
      qmContentParserThread::FreePayloads(params);
      params.input.data = params.output.data = nullptr;
      data->SetThreadCommandParams(params);
      break;
    }
    default: event.Skip(); break;
  }
}
