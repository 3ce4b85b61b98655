// Remote transfers through the protocol layer, for bench/cases/remote.sh:
//   bench_remote get|put|list|list-details|batch-get|batch-put|open ftp|sftp PORT USER REMOTE [LOCAL]
// The password comes from QM_BENCH_PASSWORD (never the command line); SFTP logs in with the key
// in QM_BENCH_KEY and pins the host key QM_BENCH_HOSTKEY (an ssh-keygen SHA256 fingerprint).
// get: REMOTE file to LOCAL; put: LOCAL to REMOTE; list: prints the number of entries of the
// REMOTE folder (list-details also asks each entry's size and time); batch-get: the REMOTE folder
// with everything below it into LOCAL (as LOCAL/<the folder's name>), as the batch download does;
// batch-put: the LOCAL folder with everything below it into REMOTE, as the batch upload does;
// open: the network manager opens REMOTE into a private copy, as the editor's remote open does,
// and writes the copy's path into the file LOCAL.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <wx/init.h>

#include <wx/app.h>
#include <wx/thread.h>

#include "NetCurl.h"
#include "NetManager.h"
#include "factory.h"
#include "protocol_curl.h"

namespace {

const char* EnvText(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// Receives the manager's results.
class BenchRemoteHost : public wxEvtHandler {
 public:
  BenchRemoteHost() { Bind(korEVT_NET_PROTOCOL_EVENT, &BenchRemoteHost::OnResult, this); }
  bool done = false;
  bool success = false;
  wxString localPath;
  wxString message;

 private:
  void OnResult(kor::korCommandEvent& event) {
    auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
    if (!data || event.GetId() != kor::NetIdManagerFileDownload) return;
    done = true;
    success = data->success;
    localPath = data->localPath;
    message = data->message;
  }
};

// Opens the file through the network manager and waits for its result.
int BenchRemoteOpen(const kor::AccountMap& data, const wxString& remote, const wxString& pathFile) {
  if (!kor::NetManager::ClassInit(wxString())) return 1;
  BenchRemoteHost host;
  kor::NET_MANAGER_PARAMS params;
  params.defaultEventHandler = &host;
  params.defaultEventSet = {13014};
  int result = 1;
  {
    kor::NetManager manager(params, nullptr);
    kor::AccountList list;
    list.Insert(data);
    manager.SetAccountList(list);
    if (manager.OpenFile("", remote, "bench", "open")) {
      while (!host.done) {
        wxTheApp->ProcessPendingEvents();
        if (!host.done) wxMilliSleep(1);
      }
    }
    manager.ShutDown();
    while (!manager.IsShutdownComplete()) {
      wxTheApp->ProcessPendingEvents();
      wxMilliSleep(1);
    }
    FILE* out = host.success ? fopen(pathFile.utf8_str(), "w") : nullptr;
    if (out) {
      fprintf(out, "%s\n", static_cast<const char*>(host.localPath.utf8_str()));
      fclose(out);
      result = 0;
    } else {
      fprintf(stderr, "bench_remote: %s\n", static_cast<const char*>(host.message.utf8_str()));
    }
  }
  // The copy stays for the caller to check; the private folder goes with it afterwards.
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: bench_remote get|put|list|list-details|batch-get|batch-put|open ftp|sftp PORT USER REMOTE [LOCAL]\n");
    return 2;
  }
  wxInitializer init;
  // libcurl is loaded by the first remote operation, as in the editor.
  const std::string mode = argv[1];
  const bool sftp = strcmp(argv[2], "sftp") == 0;
  const wxString remote = wxString::FromUTF8(argv[5]);
  const wxString local = argc > 6 ? wxString::FromUTF8(argv[6]) : wxString();
  kor::AccountMap data;
  data["Account Id"] = "bench";
  data["Account Type"] = sftp ? "AccountTypeSFTP" : "AccountTypeFTP";
  data["Protocol"] = sftp ? "SFTP" : "FTP";
  data["Server Address"] = "127.0.0.1";
  data["Port"] = argv[3];
  data["User Name"] = wxString::FromUTF8(argv[4]);
  data["Password"] = wxString::FromUTF8(EnvText("QM_BENCH_PASSWORD"));
  data["Save Password"] = "true";
  data["Use Extended FTP Commands"] = mode == "list-details" ? "true" : "false";
  if (sftp) {
    data["SSH Authentication Type"] = "AuthenticationTypePublicKey";
    data["SSH Private Key Path"] = wxString::FromUTF8(EnvText("QM_BENCH_KEY"));
    data["SSH Public Key Path"] = wxString::FromUTF8(EnvText("QM_BENCH_KEY")) + ".pub";
    data["SFTP Server Fingerprint"] = wxString::FromUTF8(EnvText("QM_BENCH_HOSTKEY"));
  }
  if (mode == "open") {
    const int result = BenchRemoteOpen(data, remote, local);
    kor::CurlCleanup();
    return result;
  }
  std::unique_ptr<kor::NetProtocolCurl> protocol(
      dynamic_cast<kor::NetProtocolCurl*>(kor::ProtocolFactory(data, nullptr)));
  bool ok = false;
  if (mode == "get") {
    ok = protocol->FileDownloadStart(remote, local, nullptr);
  } else if (mode == "put") {
    ok = protocol->FileUploadStart(local, remote);
  } else if (mode == "list" || mode == "list-details") {
    ok = protocol->ListStart(remote, "", false);
    if (ok) printf("%zu\n", protocol->m_fileItems.size());
  } else if (mode == "batch-get") {
    wxString folder = remote;
    while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
    kor::FileItem item;
    item.name = folder.AfterLast('/');
    item.type = kor::FileItemTypeDirectory;
    ok = protocol->BatchDownloadStart(folder.BeforeLast('/') + "/", local, {item}, 0, true, {}, {}, 0);
    size_t handled = 0;
    for (const kor::FileItem& entry : protocol->m_fileItems) handled += entry.done ? 1 : 0;
    if (ok) printf("%zu files\n", handled);
  } else if (mode == "batch-put") {
    // LOCAL's last folder goes whole into the REMOTE folder.
    wxString folder = local;
    while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
    kor::FileItem item;
    item.name = folder.AfterLast('/');
    item.type = kor::FileItemTypeDirectory;
    ok = protocol->BatchUploadStart(remote, folder.BeforeLast('/'), {item});
  }
  if (!ok) fprintf(stderr, "bench_remote: %s\n", static_cast<const char*>(protocol->m_message.utf8_str()));
  protocol.reset();
  kor::CurlCleanup();
  return ok ? 0 : 1;
}
