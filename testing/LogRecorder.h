// What reaches the toolkit's log while a recorder is held, from any thread: a worker's lines
// come with the main thread's next flush. The program shows such errors in a message box.
#pragma once

#include <mutex>
#include <string>

#include <wx/log.h>

namespace qmtest {

class LogRecorder : public wxLog {
 public:
  LogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogRecorder() override { wxLog::SetActiveTarget(previous_); }
  std::string Text() {
    wxLog::FlushActive();
    std::lock_guard<std::mutex> hold(lock_);
    return text_;
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
    std::lock_guard<std::mutex> hold(lock_);
    text_ += message.utf8_string() + "\n";
  }

 private:
  wxLog* previous_;
  std::mutex lock_;
  std::string text_;
};

}  // namespace qmtest
