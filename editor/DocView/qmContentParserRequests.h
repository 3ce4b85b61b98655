// The main window's side of the content parser: it owns the parser thread, asks for one parse
// per path at a time, and hands a valid result to the document reading that file.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/event.h>

#include "qmContentParser.h"

class qmContentParserRequests : public wxEvtHandler {
 public:
  // Gives a valid index to the open document whose working file's full path is output.filePath.
  using Deliver = std::function<void(const ContentParserOutput& output)>;

  explicit qmContentParserRequests(Deliver deliver, const wxString& requester = wxString());
  // Stops the thread and waits until it is gone.
  ~qmContentParserRequests() override;

  // Creates and runs the thread; false when it cannot run.
  bool Start();
  // Aborts everything and ends the thread.
  void Stop();

  // Drops the request while a parse of the same path runs; otherwise aborts every parse and
  // queues this one. Returns the operation id, empty when dropped or no thread runs.
  wxString ParseFile(const ContentParserInput& input);
  // The end of a command (event 10003): a valid index goes to its document.
  void OnThreadCommandEnd(kor::korCommandEvent& event);

  qmContentParserThread* GetThread() { return thread; }
  // The operation id remembered for a path, empty when none.
  wxString RunningOperation(const wxString& path) const;

 private:
  void OnThreadEvent(kor::korCommandEvent& event);
  void Forget(const wxString& operationId);

  Deliver deliver;
  wxString requester;
  qmContentParserThread* thread = nullptr;
  std::shared_ptr<std::atomic<bool>> threadGone;
  std::map<wxString, wxString> running;  // path -> operation id
};
