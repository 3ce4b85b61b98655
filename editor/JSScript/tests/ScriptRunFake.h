// Script runs on the script thread against a fake executor: it answers the output-window
// requests as the real one does, keeps a copy of every request a script posts (menu requests
// and find requests) and lets a test answer the others.
#pragma once
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "EvtData.h"
#include "QmTest.h"
#include "jsThread.h"
#include "jserr.h"
#include "jsrequests.h"
#include "qmEventTypes.h"

namespace jstest {

// The fields of one posted request as the executor saw them.
struct Posted {
  int id = 0;
  bool find = false;  // a find or replace request (qmEVT_FINDREPLACE)
  wxString strArg, strArg2;
  uint32_t intArg = 0;
  int64_t longArg = 0;
  int64_t retVal = -1;
  bool boolVal = false;
  bool keyFlag1 = false, keyFlag2 = false;
  bool hasFuncs = false;
  uint32_t frType = 0, frCommand = 0, frState = 0;
  bool frSelect = false;
  uint64_t flags = 0;
  wxString findText, replaceText, findDocPath, fileFilter, folders;
  int32_t startColumn = 0, endColumn = 0, regexType = 0;
  bool HasBit(int bit) const { return (flags >> bit) & 1; }
};

class FakeExecutor : public wxEvtHandler {
 public:
  FakeExecutor() {
    Bind(wxEVT_MENU, &FakeExecutor::OnRequest, this);
    Bind(qmEVT_FINDREPLACE, &FakeExecutor::OnRequest, this);
    Bind(wxEVT_BUTTON, &FakeExecutor::OnNextScript, this, jsThread::kNextScript);
  }

  std::vector<wxString> lines;
  std::vector<int> requests;
  std::vector<Posted> posted;
  // Answers the requests other than the output window's (the record as the handler sees it).
  std::function<void(int id, EvtData& record)> answer;
  bool onMainThread = true;
  bool showOutput = true;
  bool done = false;
  JSErr outcome;

 private:
  // The requests are queued records (kor::korCommandEvent), not command events.
  void OnRequest(wxEvent& event) {
    onMainThread = onMainThread && wxThread::IsMain();
    auto* queued = dynamic_cast<kor::korCommandEvent*>(&event);
    if (!queued) return;
    auto* record = static_cast<EvtData*>(queued->GetClientData());
    const bool find = event.GetEventType() == qmEVT_FINDREPLACE;
    const int id = find ? jsRequest::FindReplace : event.GetId();
    requests.push_back(id);
    Posted p;
    p.id = id, p.find = find, p.strArg = record->textC, p.strArg2 = record->textA, p.intArg = record->intArg;
    p.longArg = int64_t(record->posArg), p.retVal = record->number, p.boolVal = record->result;
    p.keyFlag1 = record->flagA, p.keyFlag2 = record->flagB, p.hasFuncs = record->funcs != nullptr;
    p.frType = record->kind, p.frCommand = record->command, p.frState = record->state, p.frSelect = record->extend;
    p.flags = record->request.flags, p.findText = record->request.GetUnicodeFindString();
    p.replaceText = record->request.GetUnicodeReplaceString(), p.findDocPath = record->docPath;
    p.fileFilter = record->request.fileFilter, p.folders = record->request.folders;
    p.startColumn = record->request.startColumn, p.endColumn = record->request.endColumn;
    p.regexType = record->request.regexType;
    if (!find && (id == jsRequest::WritetoOutputWin || id == jsRequest::ShowOutputInOutputWin ||
                  id == jsRequest::GetShowOutputInOPWin)) {
      switch (id) {
        case jsRequest::WritetoOutputWin:
          record->number = (!record->textC.empty() && showOutput) ? 1 : 0;
          if (record->number) lines.push_back(record->textC);
          break;
        case jsRequest::ShowOutputInOutputWin: showOutput = record->result; break;
        default: record->result = showOutput; break;
      }
    } else {
      posted.push_back(p);
      if (answer) answer(id, *record);
    }
    record->Signal();
  }
  void OnNextScript(wxCommandEvent& event) {
    std::unique_ptr<JSErr> record(static_cast<JSErr*>(event.GetClientData()));
    if (record) outcome = *record;
    done = true;
  }
};

struct RunOutcome {
  JSErr err;
  std::vector<wxString> lines;
  std::vector<int> requests;
  std::vector<Posted> posted;  // the requests other than the output window's
  bool answeredOnMain = false;
};

inline std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Runs the file at `path` on a script thread; `whileRunning` is called on the main thread as
// long as the run lasts, with the executor; `answer` answers the requests.
inline RunOutcome RunFile(const std::string& path, const std::function<void(FakeExecutor&)>& whileRunning = nullptr,
                          const std::function<void(int, EvtData&)>& answer = nullptr) {
  FakeExecutor executor;
  executor.answer = answer;
  jsThread::qmapp = &executor;
  jsThread::script_path = wxString::FromUTF8(path);
  auto* thread = new jsThread;
  EXPECT_EQ(thread->RunIt(), wxTHREAD_NO_ERROR);
  EXPECT_TRUE(qmtest::RunLoopUntil(
      [&] {
        if (whileRunning) whileRunning(executor);
        return executor.done;
      },
      std::chrono::seconds(30)));
  jsThread::WaitForAll();
  jsThread::qmapp = nullptr;
  return RunOutcome{executor.outcome, executor.lines, executor.requests, executor.posted, executor.onMainThread};
}

inline RunOutcome RunSource(const std::string& source, const std::function<void(int, EvtData&)>& answer = nullptr) {
  return RunFile(WriteScript(qmtest::MakeTempDir("js"), "script.js", source), nullptr, answer);
}

}  // namespace jstest
