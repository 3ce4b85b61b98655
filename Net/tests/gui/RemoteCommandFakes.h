// Fakes for the remote windows' tests: a worker thread that keeps the commands it is given
// instead of running them (its protocol scripted; batch transfers with their entries), the pending events drained, a listed entry,
// and the answer given to the message boxes a command asks.
#pragma once

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "../ThreadTable.h"
#include "NetThread.h"

namespace nettest {

// One command as the window queued it.
struct QueuedCommand {
  std::string kind;
  wxString path, name, filter, requester;
  bool flag = false;
  std::string bytes;  // uploads: the local file's bytes when the upload was queued
  kor::FileItemList items;  // batch transfers: the entries (path: remote folder, name: local folder)
};

// A worker thread that keeps the commands instead of running them.
class RecordingThread : public kor::NetThreadFileBased {
 public:
  RecordingThread(const kor::AccountMap& data, wxEvtHandler* handler, std::vector<QueuedCommand>* log)
      : NetThreadFileBased(data, handler, new nettest::ScriptedProtocol(data)), log(log) {}
  // Counts the calls, then empties the queue as the thread does.
  void AbortAll() override {
    ++abortAlls;
    NetThreadFileBased::AbortAll();
  }
  int abortAlls = 0;
  // The protocol that runs what is queued through the thread's own builders.
  nettest::ScriptedProtocol* Scripted() { return static_cast<nettest::ScriptedProtocol*>(GetProtocol()); }
  bool ConnectStart(const wxString& filter, const wxString& requester, const wxString&) override {
    log->push_back({"connect", wxString(), wxString(), filter, requester});
    return true;
  }
  bool CloseStart(const wxString& requester, const wxString&) override {
    log->push_back({"close", wxString(), wxString(), wxString(), requester});
    return true;
  }
  bool ListStart(const wxString& directory, const wxString& name, const wxString& filter, const wxString& requester,
                 const wxString&, bool flag, int, int, const kor::NET_USER_DATA&) override {
    log->push_back({"list", directory, name, filter, requester, flag});
    return true;
  }
  bool FileDownloadStart(const wxString& directory, const wxString& name, wxString, const wxString& requester,
                         const wxString&, const kor::NET_USER_DATA&) override {
    log->push_back({"download", directory, name, wxString(), requester});
    return true;
  }
  bool FileUploadStart(const wxString& remotePath, const wxString& localPath, const wxString& requester,
                       const wxString&, const kor::NET_USER_DATA&) override {
    QueuedCommand command{"upload", remotePath, localPath, wxString(), requester};
    wxFFile file(localPath, "rb");
    if (file.IsOpened()) {
      char buffer[4096];
      size_t got = 0;
      while ((got = file.Read(buffer, sizeof buffer)) > 0) command.bytes.append(buffer, got);
    }
    log->push_back(command);
    return true;
  }
  bool FileCreateStart(const wxString& name, const wxString& requester, const wxString&) override {
    log->push_back({"create-file", wxString(), name, wxString(), requester});
    return true;
  }
  bool FolderCreateStart(const wxString& name, const wxString& requester, const wxString&) override {
    log->push_back({"create-folder", wxString(), name, wxString(), requester});
    return true;
  }
  bool RenameStart(const wxString& from, const wxString& to, const wxString& requester, const wxString&,
                   const kor::NET_USER_DATA&) override {
    log->push_back({"rename", from, to, wxString(), requester});
    return true;
  }
  bool BatchDeleteStart(const wxString& remote, const kor::FileItemList& items, bool recursive,
                        const wxString& requester, const wxString&, const kor::NET_USER_DATA&) override {
    wxString names;
    for (const kor::FileItem& item : items) names += item.name + ";";
    log->push_back({"delete", remote, names, wxString(), requester, recursive});
    return true;
  }
  bool LinkOpenStart(const wxString& directory, const wxString& name, wxString, bool flag,
                     const wxString& requester, const wxString&) override {
    log->push_back({"link", directory, name, wxString(), requester, flag});
    return true;
  }
  bool BatchUploadStart(const wxString& remote, const wxString& local, const kor::FileItemList& items,
                        const wxString& requester, const wxString&, const kor::NET_USER_DATA&) override {
    log->push_back({"upload-batch", remote, local, wxString(), requester, false, std::string(), items});
    return true;
  }
  bool BatchDownloadStart(const wxString& remote, const wxString& local, const kor::FileItemList& items, bool flag,
                          const wxString& requester, const wxString&, const kor::NET_USER_DATA&) override {
    log->push_back({"download-batch", remote, local, wxString(), requester, flag, std::string(), items});
    return true;
  }
 private:
  std::vector<QueuedCommand>* log;
};

inline void DrainPending() {
  for (int i = 0; i < 5 && wxTheApp; ++i) wxTheApp->ProcessPendingEvents();
}

inline kor::FileItem Entry(const wxString& name, kor::FileItemType type, int64_t size, const wxString& typeText) {
  kor::FileItem item;
  item.name = name;
  item.type = type;
  item.size = size;
  item.typeText = typeText;
  return item;
}


class QuestionAnswers : public wxModalDialogHook {
 public:
  explicit QuestionAnswers(int answer) : answer(answer) { Register(); }
  ~QuestionAnswers() override { Unregister(); }
  std::vector<wxString> asked;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) asked.push_back(box->GetMessage());
    return answer;
  }
  void Exit(wxDialog*) override {}

 private:
  int answer;
};

}  // namespace nettest
