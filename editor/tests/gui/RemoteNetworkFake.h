// A remote network for the main window's tests: it records every download asked of it and,
// when it has a tree, every look-up; downloads for the accounts named in `unknownAccounts` are
// refused as for an account that is gone. AnswerRemoteDownload hands the main window the
// server's answer to a download as the network manager posts it, AnswerCancelledRemoteDownload
// the answer to one the user cancelled.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NetRecords.h"
#include "NetTypes.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "event.h"
#include "korCommandEvent.h"
#include "qmMain.h"

namespace qmtest {

// The network manager: records every download asked of it; its tree, when it has one, records
// its look-ups.
class RecordingRemoteNetwork : public qmMainRemoteNetwork {
 public:
  struct Download {
    std::string account, path, requestId;
  };
  std::vector<Download> downloads;
  std::vector<std::string> lookups;
  wxWindow* tree = nullptr;
  int loads = 0;

  std::set<std::string> unknownAccounts;  // OpenFile refuses these, as for an account gone
  bool lookupsStart = true;  // false: the tree finds no account, or none that can fetch

  bool OpenFile(const wxString& localTarget, const wxString& remotePath, const wxString& account,
                const wxString& requestId) override {
    EXPECT_TRUE(localTarget.empty());
    if (unknownAccounts.count(account.utf8_string())) return false;
    downloads.push_back({account.utf8_string(), remotePath.utf8_string(), requestId.utf8_string()});
    return true;
  }
  wxWindow* GetTreeWindow() override { return tree; }
  void LoadTree() override { ++loads; }
  bool LookupAndOpenRemotePath(const wxString& address) override {
    lookups.push_back(address.utf8_string());
    return lookupsStart;
  }
  bool HitEntry(const wxPoint&, kor::FileItem&, bool&, wxBitmap&) override { return false; }
};

// The server's answer to the download `requestId` of `path` for `account`: the file arrived as
// `localPath`, or (not `success`) the server refused it.
inline void AnswerRemoteDownload(qmMain* frame, const std::string& requestId, const std::string& path, bool success,
                                 const wxString& localPath, const std::string& account = "acct") {
  kor::NetEventData data;
  data.operationId = wxString::FromUTF8(requestId);
  data.accountId = wxString::FromUTF8(account);
  data.remotePath = wxString::FromUTF8(path);
  data.localPath = localPath;
  data.success = success;
  if (!success) data.message = "550 No such file or directory.";
  kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, kor::NetIdManagerFileDownload);
  event.SetClientObject(new kor::NetEventData(data));
  frame->GetEventHandler()->ProcessEvent(event);
  qmtest::Settle(100);
}

// The answer to a download the user cancelled in the transfer queue, running or still queued.
inline void AnswerCancelledRemoteDownload(qmMain* frame, const std::string& requestId, const std::string& path) {
  kor::NetEventData data;
  data.operationId = wxString::FromUTF8(requestId);
  data.accountId = "acct";
  data.remotePath = wxString::FromUTF8(path);
  data.aborted = true;
  data.message = "Canceled";
  kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, kor::NetIdManagerFileDownload);
  event.SetClientObject(new kor::NetEventData(data));
  frame->GetEventHandler()->ProcessEvent(event);
  qmtest::Settle(100);
}

}  // namespace qmtest
