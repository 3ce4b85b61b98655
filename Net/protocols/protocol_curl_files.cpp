// The single-item operations over the libcurl session: download, upload, create, delete,
// folders, rename, size, time and checksum queries.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "Folders.h"
#include "NetCredentials.h"
#include "NetPath.h"
#include "korSafeFile.h"
#include "protocol_curl.h"
#include "protocol_util.h"
#include "qmFileChunks.h"

namespace kor {

namespace {

wxMutex gNetTempFolderLock;
wxString gNetTempFolder;
// Set once the folder was chosen by SetNetTempFolder; an empty chosen folder refuses files.
bool gNetTempFolderChosen = false;

// A new empty file (0600, made exclusively) in the engine's temporary folder whose name starts
// with `prefix` and ends with `suffix`; empty on failure.
wxString MakeNetTempFile(const wxString& prefix, const wxString& suffix) {
  const wxString folder = NetTempFolder();
  if (folder.empty()) return wxString();
  std::string pattern = CurlBytes(folder + "/" + prefix + "XXXXXX" + suffix);
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemps(buffer.data(), static_cast<int>(CurlBytes(suffix).size()));
  if (fd < 0) return wxString();
  close(fd);
  return wxString::FromUTF8(buffer.data());
}

// The separator the account puts between a directory and a name ("/" when it names none).
wxString AccountSeparator(AccountFTP* account) {
  const wxString separator = account->GetSeparatorCharacter();
  return separator.empty() ? wxString("/") : separator.Left(1);
}

}  // namespace

wxString NetTempFolder() {
  wxMutexLocker lock(gNetTempFolderLock);
  if (gNetTempFolder.empty() && !gNetTempFolderChosen) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillmark-net-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) gNetTempFolder = wxString::FromUTF8(buffer.data());
  }
  return gNetTempFolder;
}

void SetNetTempFolder(const wxString& folder) {
  wxMutexLocker lock(gNetTempFolderLock);
  gNetTempFolder = folder;
  gNetTempFolderChosen = true;
}

void NetProtocolCurl::ResetProgress() {
  m_lastProgressNow = 0;
  m_lastProgressTotal = 0;
  m_progressPosted = false;
}

bool NetProtocolCurl::RefuseUnsafeText(const wxString& text) {
  for (wxUniChar c : text) {
    if (c == '\r' || c == '\n' || c.GetValue() == 0) {
      m_message = _("The name holds a line break or a zero character, which cannot be sent to the server.");
      m_curlResult = CURLE_BAD_FUNCTION_ARGUMENT;
      return true;
    }
  }
  return false;
}

wxString NetProtocolCurl::QuoteArgument(const wxString& argument) {
  if (!IsSFTP()) return argument;
  wxString quoted = "\"";
  for (wxUniChar c : argument) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

wxString NetProtocolCurl::JoinDirectory(const wxString& name) {
  const wxString separator = AccountSeparator(GetAccount());
  wxString directory = m_currentDirectory;
  if (!directory.EndsWith(separator)) directory += separator;
  return directory + name;
}

void NetProtocolCurl::SetQuoteOption(CURLoption option, const std::vector<wxString>& lines) {
  const bool sftp = IsSFTP();
  for (const wxString& line : lines) {
    m_quoteList = Curl().slist_append(m_quoteList, CurlBytes(line).c_str());
    // libcurl reports only "pwd" of the SFTP commands; the log shows the others as sent.
    if (sftp && line != SFTP_CMD_PWD) PostLogPiece(line + "\n", NetLogHeaderOut);
  }
  Curl().easy_setopt(m_curl, option, lines.empty() ? nullptr : m_quoteList);
}

void NetProtocolCurl::FinishOperation(const wxString& successText) {
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;
  Curl().easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
  Curl().easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
  Curl().easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
  Curl().easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
  m_message = m_curlResult == CURLE_OK ? successText
                                       : wxString::FromUTF8(Curl().easy_strerror(static_cast<CURLcode>(m_curlResult)));
}

bool NetProtocolCurl::RunCommands(const std::vector<wxString>& lines) {
  // Always against the current directory, never a file URL a transfer left behind.
  // A listing's size and time queries hold their folder's URL (made once for all of them).
  wxString url = m_commandUrl;
  if (url.empty() || m_commandUrlDirectory != m_currentDirectory) {
    AccountFTP* account = GetAccount();
    url = BuildURL(account->GetHostName(), account->GetPort(), m_currentDirectory, true);
  }
  Curl().easy_setopt(m_curl, CURLOPT_URL, CurlBytes(url).c_str());
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;
  SetQuoteOption(CURLOPT_QUOTE, lines);
  Curl().easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
  m_errorBuffer[0] = '\0';
  m_curlResult = Perform();
  return m_curlResult == CURLE_OK;
}

void NetProtocolCurl::PerformTransfer(const std::vector<wxString>& before, const std::vector<wxString>& after,
                                      bool upload, long long uploadSize, bool progress) {
  Curl().easy_setopt(m_curl, CURLOPT_URL, CurlBytes(m_url).c_str());
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;
  SetQuoteOption(CURLOPT_QUOTE, before);
  // Both lists share one string list; the POSTQUOTE lines come after the QUOTE ones.
  struct curl_slist* afterList = nullptr;
  for (const wxString& line : after) afterList = Curl().slist_append(afterList, CurlBytes(line).c_str());
  Curl().easy_setopt(m_curl, CURLOPT_POSTQUOTE, afterList);
  if (upload) {
    Curl().easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    Curl().easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(uploadSize));
  }
  if (progress) PostProgressBeginEvent();
  m_errorBuffer[0] = '\0';
  m_curlResult = Perform();
  Curl().easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
  if (afterList) Curl().slist_free_all(afterList);
}

size_t NetProtocolCurl::FileDownloadEnd(const void* data, size_t count) {
  if (m_downloadWriter) return m_downloadWriter->Put(static_cast<const char*>(data), count) ? count : 0;
  if (!m_file.IsOpened()) return 0;
  return m_file.Write(data, count);
}

bool NetProtocolCurl::FileDownloadStart(const wxString& directory, const wxString& name, wxString localPath,
                                        wxDateTime* modified) {
  const wxString remotePath = BuildPathFromParts(GetAccount()->GetServerType(), directory, name, false);
  if (localPath.empty()) {
    wxString extension;
    const int dot = name.Find('.', true);
    if (dot > 0) extension = name.Mid(static_cast<size_t>(dot));
    localPath = MakeNetTempFile(SanitizePathComponent(name), extension);
  }
  m_itemName = name;
  return FileDownloadStart(remotePath, localPath, modified);
}

bool NetProtocolCurl::FileDownloadStart(const wxString& remotePath, wxString localPath, wxDateTime* modified) {
  m_command = NetCmdFileDownload;
  // The answer names the file asked for, also when no connection could be had for it.
  m_remotePath = remotePath;
  m_localPath = localPath;
  if (!DoConnectionSetup(false)) {
    // The transfer queue shows the download from when it was queued: it ends there too.
    PostProgressEndEvent(false);
    m_command = NetCmdIdle;
    return false;
  }
  ResetProgress();
  if (RefuseUnsafeText(remotePath)) {
    PostProgressEndEvent(false);
    m_command = NetCmdIdle;
    return false;
  }
  // The bytes go to a new file beside the target, which replaces it only when complete. A
  // target that holds no bytes yet (missing, or reserved empty by a batch) loses nothing if a
  // crash leaves the download short, so only a download over existing bytes waits for the disk.
  ReplacementFile target;
  struct stat before {};
  const bool replacesBytes = !localPath.empty() && ::stat(localPath.utf8_str(), &before) == 0 && before.st_size > 0;
  if (!replacesBytes) target.SkipFlush();
  if (localPath.empty() || !target.Create(localPath)) {
    m_message = _("Unable to open local file: ") + localPath;
    PostProgressEndEvent(false);
    m_command = NetCmdIdle;
    return false;
  }
  AccountFTP* account = GetAccount();
  m_url = BuildURL(account->GetHostName(), account->GetPort(), remotePath, false);
  wxString directory, name;
  bool wholeName = false;
  SplitFTPPath(remotePath, account->GetServerType(), directory, name, wholeName);
  if (name.empty() || name == ".") {
    m_message = _("A filename was not specified.");
    m_curlResult = CURLE_URL_MALFORMAT;
    target.Discard();
    PostProgressEndEvent(false);
    m_command = NetCmdIdle;
    return false;
  }
  // The server is asked where it is after the file, unless a batch sets its folder again after
  // every file anyway: there the question cost a round trip a file for an answer dropped.
  const bool askWhere = !IsSFTP() && m_batchDepth == 0;
  {
    // libcurl hands its write callback at most 16 KiB a call. The bytes are gathered into large
    // blocks; once the first is full a worker writes each full block while the next one fills,
    // so the transfer does not wait for the file's writes. A file within one block is written
    // by one write at the end.
    qmChunkWriter writer(target.fd());
    m_downloadWriter = writer.Init(true) ? &writer : nullptr;
    PerformTransfer({}, askWhere ? std::vector<wxString>{FTP_CMD_PWD} : std::vector<wxString>{}, false, 0, true);
    m_downloadWriter = nullptr;
    // The last block is written here; the worker ends with the writer, before the file is kept
    // or removed.
    if (m_curlResult == CURLE_OK && !writer.Flush()) m_curlResult = CURLE_WRITE_ERROR;
  }
  if (m_curlResult == CURLE_OK && !target.Commit()) m_curlResult = CURLE_WRITE_ERROR;
  if (m_curlResult != CURLE_OK) target.Discard();
  if (m_curlResult == CURLE_OK && modified && modified->IsValid()) {
    const time_t stamp = modified->GetTicks();
    struct timeval times[2] = {{stamp, 0}, {stamp, 0}};
    utimes(localPath.utf8_str(), times);
  }
  FinishOperation(_("File downloaded successfully."));
  PostProgressEndEvent(m_curlResult == CURLE_OK);
  m_command = NetCmdIdle;
  return m_curlResult == CURLE_OK;
}

bool NetProtocolCurl::FileUploadStart(const wxString& localPath, const wxString& remotePath) {
  m_command = NetCmdFileUpload;
  m_localPath = localPath;
  if (!DoConnectionSetup(false)) {
    m_command = NetCmdIdle;
    return false;
  }
  ResetProgress();
  AccountFTP* account = GetAccount();
  wxString directory, name;
  bool wholeName = false;
  SplitFTPPath(remotePath, account->GetServerType(), directory, name, wholeName);
  m_itemName = name;
  m_remotePath = remotePath;
  if (RefuseUnsafeText(remotePath)) {
    m_command = NetCmdIdle;
    return false;
  }
  if (!m_file.Open(localPath, wxFile::read)) {
    m_message = _("Unable to open local file: ") + localPath;
    m_command = NetCmdIdle;
    return false;
  }
  const bool progress = m_command == NetCmdFileUpload;
  m_url = BuildURL(account->GetHostName(), account->GetPort(), remotePath, false);
  // As for a download: a batch sets its folder again after every file, so it is not asked for.
  const bool askWhere = !IsSFTP() && m_uploadDepth == 0;
  PerformTransfer({}, askWhere ? std::vector<wxString>{FTP_CMD_PWD} : std::vector<wxString>{}, true, m_file.Length(),
                  progress);
  m_file.Close();
  FinishOperation(_("File uploaded successfully."));
  if (progress) PostProgressEndEvent(m_curlResult == CURLE_OK);
  m_command = NetCmdIdle;
  return m_curlResult == CURLE_OK;
}

bool NetProtocolCurl::FileCreateStart(const wxString& name) {
  m_command = NetCmdFileCreate;
  if (!DoConnectionSetup(false)) {
    m_command = NetCmdIdle;
    return false;
  }
  ResetProgress();
  m_itemName = name;
  m_remotePath = BuildPathFromParts(GetAccount()->GetServerType(), m_currentDirectory, name, false);
  m_localPath = MakeNetTempFile(SanitizePathComponent(name), wxString());
  if (RefuseUnsafeText(name)) {
    if (!m_localPath.empty()) wxRemoveFile(m_localPath);
    m_command = NetCmdIdle;
    return false;
  }
  if (m_localPath.empty() || !m_file.Open(m_localPath, wxFile::read)) {
    m_message = _("Unable to open local file: ") + m_localPath;
    m_command = NetCmdIdle;
    return false;
  }
  AccountFTP* account = GetAccount();
  m_url = BuildURL(account->GetHostName(), account->GetPort(), m_remotePath, false);
  const bool sftp = IsSFTP();
  PerformTransfer({}, sftp ? std::vector<wxString>{} : std::vector<wxString>{FTP_CMD_PWD}, true, 0, false);
  m_file.Close();
  wxRemoveFile(m_localPath);
  FinishOperation(_("File created successfully."));
  m_command = NetCmdIdle;
  return m_curlResult == CURLE_OK;
}

bool NetProtocolCurl::StartCommandOperation(int command, const wxString& item,
                                            const std::vector<wxString>& arguments) {
  m_command = command;
  if (!DoConnectionSetup(false)) {
    m_command = NetCmdIdle;
    return false;
  }
  m_itemName = item;
  for (const wxString& argument : arguments) {
    if (RefuseUnsafeText(argument)) {
      m_command = NetCmdIdle;
      return false;
    }
  }
  return true;
}

bool NetProtocolCurl::RunCommandOperation(const std::vector<wxString>& lines, const wxString& successText,
                                          bool progress) {
  if (progress) PostProgressBeginEvent();
  RunCommands(lines);
  FinishOperation(successText);
  if (progress) PostProgressEndEvent(m_curlResult == CURLE_OK);
  m_command = NetCmdIdle;
  return m_curlResult == CURLE_OK;
}

bool NetProtocolCurl::FileDeleteStart(const wxString& path) {
  if (!StartCommandOperation(NetCmdFileDelete, path, {path})) return false;
  const ServerType serverType = GetAccount()->GetServerType();
  wxString line;
  if (IsSFTP()) {
    line = SFTP_CMD_RM + " " + QuoteArgument(path.StartsWith("//") ? path.Mid(1) : JoinDirectory(path));
  } else {
    line = FTP_CMD_DELE + " " +
           (path.StartsWith("//") ? BuildPathFromParts(serverType, path, wxString(), false)
                                  : BuildPathFromParts(serverType, m_currentDirectory, path, false));
  }
  return RunCommandOperation({line}, _("File deleted successfully."), true);
}

bool NetProtocolCurl::FolderDeleteStart(const wxString& name) {
  if (!StartCommandOperation(NetCmdFolderDelete, name, {name})) return false;
  const wxString line = (IsSFTP() ? SFTP_CMD_RMDIR : FTP_CMD_RMD) + " " + QuoteArgument(JoinDirectory(name));
  return RunCommandOperation({line}, _("Folder deleted successfully."), true);
}

bool NetProtocolCurl::FolderCreateStart(const wxString& path) {
  if (!StartCommandOperation(NetCmdFolderCreate, path, {path})) return false;
  wxString line;
  if (IsSFTP()) {
    wxString folder = path.StartsWith("/") ? path : FixTrailingCharacter("/", m_currentDirectory) + path;
    while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
    line = SFTP_CMD_MKDIR + " " + QuoteArgument(folder);
  } else {
    while (m_itemName.EndsWith("/")) m_itemName.RemoveLast();
    line = FTP_CMD_MKD + " " + m_itemName;
  }
  return RunCommandOperation({line}, _("Folder created successfully."), false);
}

bool NetProtocolCurl::RenameStart(const wxString& oldName, const wxString& newName) {
  if (!StartCommandOperation(NetCmdRename, newName, {oldName, newName})) return false;
  m_renameFrom = oldName;
  std::vector<wxString> lines;
  if (IsSFTP()) {
    lines.push_back(SFTP_CMD_RENAME + " " + QuoteArgument(JoinDirectory(oldName)) + " " +
                    QuoteArgument(JoinDirectory(newName)));
  } else {
    wxString target = newName;
    if (GetAccount()->GetServerType() == ServerTypeStratusVOS && target.Find('>', true) != wxNOT_FOUND) {
      target = target.AfterLast('>');
    }
    lines.push_back(FTP_CMD_RNFR + " " + oldName);
    lines.push_back(FTP_CMD_RNTO + " " + target);
  }
  return RunCommandOperation(lines, _("Rename successful."), false);
}

bool NetProtocolCurl::ChangePermissionsStart(const wxString&, NET_PERMISSIONS&) {
  m_command = NetCmdChangePermissions;
  const bool connected = DoConnectionSetup(false);
  m_command = NetCmdIdle;
  return connected;
}

bool NetProtocolCurl::FolderDownloadStart(const wxString&, wxString) {
  m_command = NetCmdFolderDownload;
  const bool connected = DoConnectionSetup(false);
  m_command = NetCmdIdle;
  return connected;
}

bool NetProtocolCurl::FolderUploadStart(const wxString&, wxString) {
  m_command = NetCmdFolderUpload;
  const bool connected = DoConnectionSetup(false);
  m_command = NetCmdIdle;
  return connected;
}

// One size or time query, its reply taken as the queries of a listing take theirs. A refused
// query keeps the session: libcurl ends the connection after a failed command and logs in again,
// and that login's folder was then taken for the current one, so that every later query of a
// listing asked about the login folder's entries.
bool NetProtocolCurl::RunDetailQuery(const wxString& word, const wxString& path, DetailReply& reply) {
  std::vector<DetailReply> replies;
  m_detailReplies = &replies;
  m_detailSlotOpen = false;
  RunCommands({"*" + word + " " + path});
  m_detailReplies = nullptr;
  m_detailSlotOpen = false;
  if (replies.empty() || !replies.front().answered) {
    if (m_curlResult == CURLE_OK) m_curlResult = CURLE_QUOTE_ERROR;
    return false;
  }
  reply = replies.front();
  if (reply.code >= 400 && m_curlResult == CURLE_OK) m_curlResult = CURLE_QUOTE_ERROR;
  return true;
}

bool NetProtocolCurl::GetSize(const wxString& path, long long& size, bool& notSupported) {
  if (IsSFTP() || !DoConnectionSetup(false)) return false;
  m_itemName = path;
  if (RefuseUnsafeText(path)) return false;
  m_sizeReply.clear();
  DetailReply reply;
  if (RunDetailQuery(FTP_CMD_SIZE, path, reply)) {
    m_sizeReply = reply.text;
    if (reply.code == 500 || reply.code == 502) notSupported = true;
  }
  FinishOperation(_("Queried size successfully."));
  if (m_curlResult != CURLE_OK) return false;
  long long value = 0;
  if (!ReadLeadingNumber(m_sizeReply, value)) return false;
  size = value;
  return true;
}

bool NetProtocolCurl::GetDateTime(const wxString& path, wxDateTime& modified, bool& notSupported) {
  if (IsSFTP() || !DoConnectionSetup(false)) return false;
  if (RefuseUnsafeText(path)) return false;
  m_timeReply.clear();
  DetailReply reply;
  if (RunDetailQuery(FTP_CMD_MDTM, path, reply)) {
    m_timeReply = reply.text;
    if (reply.code == 500 || reply.code == 502) notSupported = true;
  }
  FinishOperation(_("Queried modification time successfully."));
  if (m_curlResult != CURLE_OK) return false;
  if (!TimeOfMdtmReply(m_timeReply, modified)) {
    m_curlResult = CURLE_QUOTE_ERROR;
    m_message = _("Server returned invalid date and time: ") + m_timeReply;
    return false;
  }
  return true;
}

bool TimeOfMdtmReply(const wxString& reply, wxDateTime& modified) {
  if (reply.length() <= 13) return false;
  // The usual reply, fourteen digits, is read where it stands: each piece read as a number
  // gives the same value.
  const wchar_t* text = reply.wc_str();
  bool plain = true;
  for (size_t i = 0; i < 14 && plain; ++i) plain = text[i] >= L'0' && text[i] <= L'9';
  // MDTM gives the time in UTC.
  auto digits = [&reply, text, plain](size_t from, size_t count) {
    long value = 0;
    if (plain) {
      for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - L'0');
    } else {
      reply.Mid(from, count).ToLong(&value);
    }
    return static_cast<int>(value);
  };
  struct tm utc {};
  utc.tm_year = digits(0, 4) - 1900;
  utc.tm_mon = digits(4, 2) - 1;
  utc.tm_mday = digits(6, 2);
  utc.tm_hour = digits(8, 2);
  utc.tm_min = digits(10, 2);
  utc.tm_sec = digits(12, 2);
  modified = wxDateTime(static_cast<time_t>(timegm(&utc)));
  return true;
}

bool NetProtocolCurl::FileRemoteCRCStart(const wxString& directory, const wxString& name, int kind, int algorithm) {
  m_itemName = name;
  return FileRemoteCRCStart(BuildPathFromParts(GetAccount()->GetServerType(), directory, name, false), kind,
                            algorithm, name) != 0;
}

int NetProtocolCurl::FileRemoteCRCStart(const wxString& remotePath, int, int algorithm, const wxString& name) {
  m_command = NetCmdFileRemoteCRC;
  m_remotePath = remotePath;
  if (!DoConnectionSetup(false)) {
    // As a download's: the queue shows the checksum from when it was queued.
    PostProgressEndEvent(false);
    m_command = NetCmdIdle;
    return 0;
  }
  ResetProgress();
  if (RefuseUnsafeText(remotePath) || RefuseUnsafeText(name)) {
    m_command = NetCmdIdle;
    return 0;
  }
  AccountFTP* account = GetAccount();
  m_url = BuildURL(account->GetHostName(), account->GetPort(), remotePath, false);
  wxString word;
  switch (algorithm) {
    case 1: word = FTP_CMD_XCRC; break;
    case 2: word = FTP_CMD_XMD5; break;
    case 4: word = FTP_CMD_XSHA1; break;
    case 8: word = FTP_CMD_XSHA256; break;
    default: break;
  }
  m_captureChecksum = false;
  m_checksumReply.clear();
  PerformTransfer({}, {word + " \"" + name + "\""}, false, 0, true);
  m_captureChecksum = false;
  FinishOperation(_("CRC calculated sucessfully."));
  if (m_curlResult == CURLE_OK) {
    wxString reply = m_checksumReply;
    const int blank = reply.Find(' ');
    if (blank > 0) {
      reply = reply.Mid(static_cast<size_t>(blank) + 1);
      reply.Trim(true).Trim(false);
      m_checksumReply = reply;
    }
  }
  PostProgressEndEvent(m_curlResult == CURLE_OK);
  m_command = NetCmdIdle;
  return m_curlResult == CURLE_OK ? algorithm : 0;
}

}  // namespace kor
