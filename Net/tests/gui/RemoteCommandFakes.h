// Fakes for the remote windows' tests: a worker thread that keeps the commands it is given
// instead of running them (its protocol scripted; batch transfers with their entries), the pending events drained, a listed entry,
// the answer given to the message boxes a command asks, and a remote dialog on a faked manager.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../NetManagerFakes.h"
#include "../ThreadTable.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "NetThread.h"
#include "event.h"

namespace nettest {

// One command as the window queued it.
struct QueuedCommand {
  std::string kind;
  wxString path, name, filter, requester;
  bool flag = false;
  std::string bytes;  // uploads: the local file's bytes when the upload was queued
  kor::FileItemList items;  // batch transfers: the entries (path: remote folder, name: local folder)
  wxString operation;       // downloads: the operation id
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
                         const wxString& operation, const kor::NET_USER_DATA&) override {
    log->push_back({"download", directory, name, wxString(), requester});
    log->back().operation = operation;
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

// The manager's worker threads made as recording threads: their commands go to `commands`, the
// last one made to `lastThread`.
inline void RecordThreads(kor::NetManager& manager, std::vector<QueuedCommand>& commands,
                          RecordingThread*& lastThread) {
  std::vector<QueuedCommand>* sink = &commands;
  RecordingThread** made = &lastThread;
  manager.SetThreadMaker([sink, made](const kor::AccountMap& data, wxEvtHandler* handler) {
    *made = new RecordingThread(data, handler, sink);
    return *made;
  });
}

// Shuts the manager down and lets it go once every thread has reported its end.
inline void ShutDownManager(std::unique_ptr<kor::NetManager>& manager) {
  if (manager) {
    // The threads post their end to the manager: it stays until every one has reported.
    manager->ShutDown();
    for (int i = 0; i < 1000 && !manager->IsShutdownComplete(); ++i) {
      DrainPending();
      wxMilliSleep(10);
    }
    EXPECT_TRUE(manager->IsShutdownComplete());
  }
  manager.reset();
}

// A remote dialog (the file dialog or the browser) on a network manager over an account store
// in memory, whose worker threads record the commands they are given; the dialog is registered
// for its events. The account is "ACCT", named "Test server".
template <typename Dialog>
class RemoteDialogBench {
 public:
  // The account's own values are given with `extra` (an entry there wins); `make` creates the
  // dialog on the manager.
  // With `desktopWindows` the manager has its real windows (the shared image list with the
  // desktop's file-type pictures among them) in place of the recording fake.
  void StartBench(const kor::AccountMap& extra, const std::function<Dialog*(kor::NetManager*)>& make,
                  const std::set<int32_t>& eventIds, bool desktopWindows = false) {
    StopBench();
    auto store = std::make_shared<nettest::MemoryStoreState>();
    kor::AccountMap account = {{"Account Id", "ACCT"}, {"Account Name", "Test server"},
                               {"Server Address", "host.example"}, {"Server Type", "UNIX"}};
    for (const auto& entry : extra) account[entry.first] = entry.second;
    store->accounts["ACCT"] = account;
    nettest::FakeNetWindows* windows = nullptr;
    manager = nettest::MakeFakedManager(kor::NET_MANAGER_PARAMS(), &host, store, windows);
    if (desktopWindows) kor::NetManagerGuiWindows::Install(*manager);
    RecordThreads(*manager, commands, lastThread);
    ASSERT_TRUE(manager->StartUp());
    dialog = make(manager.get());
    manager->RegisterForEvents(dialog->GetDialogId(), dialog, eventIds);
  }

  void StopBench() {
    if (dialog) {
      manager->UnregisterForEvents(dialog->GetDialogId(), dialog);
      dialog->Destroy();
      dialog = nullptr;
    }
    ShutDownManager(manager);
    commands.clear();
    lastThread = nullptr;
  }

  // An answer of the worker, sent to the dialog as the manager routes it.
  void Answer(int id, const kor::NetEventData& data) {
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    auto* record = new kor::NetEventData(data);
    record->requesterId = dialog->GetDialogId();
    record->accountId = "ACCT";
    event.SetClientObject(record);
    dialog->GetEventHandler()->ProcessEvent(event);
  }

  void AnswerListing(const wxString& folder, const std::vector<kor::FileItem>& items) {
    kor::NetEventData data;
    data.success = true;
    data.serverDir = folder;
    data.message = "Listed.";
    for (const auto& item : items) data.items.push_back(item);
    Answer(kor::NetIdList, data);
  }

  void Click(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(click);
  }

  nettest::RoutedEventLog host;
  std::unique_ptr<kor::NetManager> manager;
  Dialog* dialog = nullptr;
  std::vector<QueuedCommand> commands;
  RecordingThread* lastThread = nullptr;  // the last thread made; valid while the manager runs
};

}  // namespace nettest
