// Test helpers for protocol objects: an event handler that records every protocol and log event
// as it is queued (from any thread) and answers password requests on the main thread's loop,
// and a worker thread that may ask questions.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "NetPromptWorker.h"
#include "NetRecords.h"
#include "event.h"

namespace nettest {

struct RecordedProtocolEvent {
  int id = 0;
  bool success = false;
  wxString message;
  double total = 0;
  double done = 0;
  bool aborted = false;
};

struct RecordedLogPiece {
  int kind = 0;
  wxString text;
};

class NetEventRecorder : public wxEvtHandler {
 public:
  NetEventRecorder() { Bind(korEVT_NET_PASSWORD_EVENT, &NetEventRecorder::OnPasswordRequest, this); }

  // Protocol and log events are recorded at once; password requests go on to the loop.
  void QueueEvent(wxEvent* event) override {
    if (event->GetEventType() == korEVT_NET_PASSWORD_EVENT) {
      ++queuedRequests;
      wxEvtHandler::QueueEvent(event);
      return;
    }
    auto* command = dynamic_cast<kor::korCommandEvent*>(event);
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (command && event->GetEventType() == korEVT_NET_PROTOCOL_EVENT) {
        auto* data = dynamic_cast<kor::NetEventData*>(command->GetClientObject());
        RecordedProtocolEvent record;
        record.id = event->GetId();
        if (data) {
          record.success = data->success;
          record.message = data->message;
          record.total = data->bytesTotal;
          record.done = data->bytesDone;
          record.aborted = data->aborted;
        }
        protocolEvents.push_back(record);
      } else if (command && event->GetEventType() == korEVT_NET_LOGGING_EVENT) {
        auto* data = dynamic_cast<kor::LoggingEventData*>(command->GetClientObject());
        if (data) logPieces.push_back({data->kind, data->text});
      }
    }
    delete event;
  }

  std::vector<RecordedProtocolEvent> ProtocolEvents() {
    std::lock_guard<std::mutex> lock(mutex);
    return protocolEvents;
  }
  std::vector<RecordedProtocolEvent> EventsWithId(int id) {
    std::vector<RecordedProtocolEvent> found;
    for (const auto& event : ProtocolEvents()) {
      if (event.id == id) found.push_back(event);
    }
    return found;
  }
  std::vector<RecordedLogPiece> LogPieces() {
    std::lock_guard<std::mutex> lock(mutex);
    return logPieces;
  }
  // The whole session log as one text.
  wxString LogText() {
    wxString text;
    for (const auto& piece : LogPieces()) text += piece.text;
    return text;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    protocolEvents.clear();
    logPieces.clear();
  }

  // Answers given to the next requests, in order; an exhausted list answers "" (cancel).
  void SetAnswers(const std::vector<wxString>& texts) {
    std::lock_guard<std::mutex> lock(mutex);
    answers.assign(texts.begin(), texts.end());
  }
  // The kinds of the requests answered so far.
  std::vector<int> RequestKinds() {
    std::lock_guard<std::mutex> lock(mutex);
    return requestKinds;
  }
  std::vector<wxString> Questions() {
    std::lock_guard<std::mutex> lock(mutex);
    return questions;
  }

  std::atomic<int> queuedRequests{0};

 private:
  void OnPasswordRequest(kor::korCommandEvent& event) {
    auto* request = static_cast<kor::PasswordRequest*>(event.GetClientData());
    wxString answer;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requestKinds.push_back(request->GetData()->kind);
      questions.push_back(request->GetData()->question);
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
    }
    request->GetData()->answer = answer;
    request->Signal();
  }

  std::mutex mutex;
  std::vector<RecordedProtocolEvent> protocolEvents;
  std::vector<RecordedLogPiece> logPieces;
  std::deque<wxString> answers;
  std::vector<int> requestKinds;
  std::vector<wxString> questions;
};

// A worker thread that runs one function and may ask the main thread questions.
class PromptingWorker : public wxThread, public kor::NetPromptWorker {
 public:
  explicit PromptingWorker(std::function<void()> body) : wxThread(wxTHREAD_JOINABLE), body(std::move(body)) {}
  bool PromptStopRequested() override { return stopRequested.load(); }

  std::atomic<bool> finished{false};
  std::atomic<bool> stopRequested{false};

 protected:
  ExitCode Entry() override {
    body();
    finished = true;
    return nullptr;
  }

 private:
  std::function<void()> body;
};

}  // namespace nettest
