// Remote transfers through the protocol layer, for bench/cases/remote.sh:
//   bench_remote get|put|list|list-details|batch-get ftp|sftp PORT USER REMOTE [LOCAL]
// The password comes from QM_BENCH_PASSWORD (never the command line); SFTP logs in with the key
// in QM_BENCH_KEY and pins the host key QM_BENCH_HOSTKEY (an ssh-keygen SHA256 fingerprint).
// get: REMOTE file to LOCAL; put: LOCAL to REMOTE; list: prints the number of entries of the
// REMOTE folder (list-details also asks each entry's size and time); batch-get: the REMOTE folder
// with everything below it into LOCAL (as LOCAL/<the folder's name>), as the batch download does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <curl/curl.h>
#include <wx/init.h>

#include "factory.h"
#include "protocol_curl.h"

namespace {

const char* EnvText(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: bench_remote get|put|list|list-details|batch-get ftp|sftp PORT USER REMOTE [LOCAL]\n");
    return 2;
  }
  wxInitializer init;
  curl_global_init(CURL_GLOBAL_DEFAULT);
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
  }
  if (!ok) fprintf(stderr, "bench_remote: %s\n", static_cast<const char*>(protocol->m_message.utf8_str()));
  protocol.reset();
  curl_global_cleanup();
  return ok ? 0 : 1;
}
