// Every protocol operation over one libcurl easy handle: the session setup from the account's
// settings (verified TLS and SSH host keys, the password round trip to the main thread), the
// callbacks that libcurl calls during a transfer, and the session log.
#pragma once

#include <cstddef>
#include <string>

#include <wx/file.h>

#include <vector>

#include "NetCurl.h"
#include "event.h"
#include "parse_ftp.h"
#include "protocol_file.h"

class qmChunkWriter;

namespace kor {

extern const wxString FTP_CMD_FEAT, FTP_CMD_PWD, FTP_CMD_DELE, FTP_CMD_RNFR, FTP_CMD_RNTO, FTP_CMD_RMD,
    FTP_CMD_MKD, FTP_CMD_XCRC, FTP_CMD_XMD5, FTP_CMD_XSHA1, FTP_CMD_XSHA256, FTP_CMD_CWD, FTP_CMD_MDTM,
    FTP_CMD_SIZE, SFTP_CMD_PWD, SFTP_CMD_RM, SFTP_CMD_RMDIR, SFTP_CMD_MKDIR, SFTP_CMD_RENAME;

// The bytes libcurl is given for a text: UTF-8, except that the stand-ins of bytes that were not
// UTF-8 (U+DC80 + byte, as names the server listed are read) go back as those bytes, so a
// request names exactly what the server listed.
std::string CurlBytes(const wxString& text);
// Text received from a server: UTF-8, with every byte that is not part of a well-formed
// character kept as its stand-in.
wxString TextFromServerBytes(const char* data, size_t size);
// The same into `text` (an item's field filled in place, without a second string).
void AssignTextFromServerBytes(wxString& text, const char* data, size_t size);

// The file of SSH host keys the user has trusted: known_hosts in the maker's common folder.
wxString KnownHostsPath();
// Appends a trusted host key (a raw SSH public-key blob) to that file as OpenSSH writes it:
// "[host]:port" for ports other than 22. False when the key or the name cannot be written.
bool AddKnownHost(const wxString& host, int port, const unsigned char* blob, size_t length);

// The SHA256 fingerprint of a raw SSH public-key blob as ssh-keygen prints it ("SHA256:" and the
// unpadded base64 of the digest); empty when the digest's library cannot be loaded.
wxString SshKeyFingerprintSHA256(const unsigned char* blob, size_t length);

// How an "SFTP Server Fingerprint" pins the host key.
struct HostKeyPin {
  enum Kind { None, MD5, SHA256, Invalid } kind = None;
  std::string value;  // MD5: 32 lower-case hex digits; SHA256: the base64 text without "SHA256:"
};
// Reads the setting: empty gives None; 32 hex digits (colons and an "MD5:" prefix allowed) MD5;
// "SHA256:" and base64 SHA256; anything else Invalid (the connection is refused).
HostKeyPin ParseHostKeyPin(const wxString& setting);

// The folder where downloads without a local path and the files of remote creates go: 0700,
// made on first use (in TMPDIR or /tmp) unless set.
wxString NetTempFolder();
// Chooses the folder; an empty one refuses such files from then on.
void SetNetTempFolder(const wxString& folder);

// The time of an MDTM reply's text (YYYYMMDDhhmmss, UTC); false when it is too short.
bool TimeOfMdtmReply(const wxString& reply, wxDateTime& modified);

// Masks the lines of a piece of commands or headers that carry a secret: a login command
// ("PASS" then a blank or the line's end) becomes "PASS XXXXXXXX", an account command ("ACCT")
// "ACCT XXXXXXXX", an HTTP Authorization or Proxy-Authorization header "PASS XXXXXXXX"; a masked
// line ends in "\n" when it had a line end. Every other line comes back as it is.
wxString MaskSessionLogSecrets(const wxString& text);

class NetProtocolCurl : public NetProtocolFileBased {
 public:
  NetProtocolCurl(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  ~NetProtocolCurl() override;

  bool DoConnectionSetup(bool force) override;
  bool ConnectStart(const wxString& startPath) override;
  bool CloseStart() override;
  bool StatusStart() override;
  bool CheckFeaturesStart() override;
  // 4 (a link) when no session can be made, 6 when the link lists as a folder, 5 otherwise.
  int GetLinkType(const wxString& directory, wxString name);
  wxString GetErrorBuffer() override;

  // Single-item operations.
  bool FileDownloadStart(const wxString& directory, const wxString& name, wxString localPath,
                         wxDateTime* modified) override;
  virtual bool FileDownloadStart(const wxString& remotePath, wxString localPath, wxDateTime* modified);
  bool FileUploadStart(const wxString& localPath, const wxString& remotePath) override;
  bool FileCreateStart(const wxString& name) override;
  bool FileDeleteStart(const wxString& path) override;
  bool FolderDeleteStart(const wxString& name) override;
  bool FolderCreateStart(const wxString& path) override;
  bool RenameStart(const wxString& oldName, const wxString& newName) override;
  bool ChangePermissionsStart(const wxString& path, NET_PERMISSIONS& permissions) override;
  bool FolderDownloadStart(const wxString& remotePath, wxString second) override;
  bool FolderUploadStart(const wxString& remotePath, wxString second) override;
  bool GetSize(const wxString& path, long long& size, bool& notSupported);
  bool GetDateTime(const wxString& path, wxDateTime& modified, bool& notSupported);
  bool FileRemoteCRCStart(const wxString& directory, const wxString& name, int kind, int algorithm) override;
  virtual int FileRemoteCRCStart(const wxString& remotePath, int kind, int algorithm, const wxString& name);
  size_t FileDownloadEnd(const void* data, size_t count);

  // Listings.
  bool ListStart(const wxString& directory, const wxString& name, const wxString& filter, bool initial) override;
  bool ListStart(const wxString& path, const wxString& filter, bool initial) override;
  // Clears what the last listing left: its entries, waiting bytes, parser state and settings.
  void BeginListing();
  void ListEnd(const char* data, size_t length);
  bool ListCRCStart(const wxString& path, int kind, int& algorithm) override;
  bool LinkOpenStart(const wxString& directory, const wxString& name, wxString localPath, bool noDownload) override;

  // Batches over a list of items; each returns true when the session was up, the per-item
  // results are the items' `done` flags.
  bool BatchDownloadStart(const wxString& remoteDirectory, const wxString& localDirectory, const FileItemList& items,
                          unsigned long long options, bool recursive, const wxArrayString& includeMasks,
                          const wxArrayString& excludeMasks, int checksumAlgorithm) override;
  bool BatchUploadStart(const wxString& remoteDirectory, const wxString& localDirectory,
                        const FileItemList& items) override;
  bool BatchDeleteStart(const wxString& remoteDirectory, const FileItemList& items, bool recursive) override;
  // Appends the folder's line to the batch's folder index.
  void AddPathToDirectoryList(const wxString& remoteFolderPath, const wxString& folderName);
  // Adds a line to the batch's folder index, never to a file at its place that is not the index.
  void AppendFolderIndexLine(const wxString& line);

  // Appends a line to the text added to the next log piece.
  void AddToLog(const wxString& text);

  // Whether a session is open.
  bool HasSession() const { return m_curl != nullptr; }
  // Runs one transfer of the session's handle to its end and gives its result.
  int Perform();

  // libcurl's callbacks; the object is their user pointer.
  static size_t StaticHeaderFunction(void* data, size_t size, size_t count, void* object);
  static int StaticProgressFunction(void* object, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                    curl_off_t ulnow);
  static size_t StaticReadFunction(void* buffer, size_t size, size_t count, void* object);
  static size_t StaticWriteFunction(void* data, size_t size, size_t count, void* object);
  static int StaticLoggingFunction(CURL* handle, curl_infotype type, char* data, size_t size, void* object);
  static int StaticSSHKeyFunction(CURL* handle, const struct curl_khkey* known, const struct curl_khkey* found,
                                  enum curl_khmatch match, void* object);

  size_t HeaderFunction(void* data, size_t size, size_t count);
  int ProgressFunction(double dltotal, double dlnow, double ultotal, double ulnow);
  size_t ReadFunction(void* buffer, size_t size, size_t count);
  size_t WriteFunction(void* data, size_t size, size_t count);
  int LoggingFunction(void* handle, curl_infotype type, char* data, size_t size);
  int SSHKeyFunction(const struct curl_khkey* found, enum curl_khmatch match);

 protected:

  // Asks the main thread (see PasswordEventData) and waits for the answer. Nothing is asked
  // on a thread that is not a network worker; an unanswered question is given up when the
  // thread is asked to stop. `answer` is empty unless answered.
  enum AskResult { AskNotPut, AskAnswered, AskGivenUp };
  AskResult AskMainThread(int kind, const wxString& question, wxString& answer);
  // The URL of a path on the account's server, shared by every flavour: the account's URL,
  // with the "ftps://" scheme for implicit TLS.
  wxString SessionURL(const wxString& host, int port, const wxString& path, bool isDirectory);
  // Posts the connection result (13000).
  void PostConnectionEvent(bool success);
  // Posts one piece of the session log.
  void PostLogPiece(const wxString& text, int kind);
  // Whether a reply is wanted by CaptureReply (the last command asked for a path, size, time,
  // checksum or feature list).
  bool Capturing() const {
    return m_capturePwd || m_captureChecksum || m_captureSize || m_captureTime || m_captureFeat;
  }
  // Applies the reply capture to one reply line.
  void CaptureReply(const wxString& line);
  // From the bytes of a command sent.
  void SetCaptureSwitches(const char* command, size_t size);
  bool IsSFTP();
  // IsSFTP() as of the transfer running: the log callbacks ask it for every piece libcurl
  // reports, and the account's lookup is made once per transfer instead.
  bool TransferIsSFTP() {
    if (!m_sftpKnown) {
      m_sftpTransfer = IsSFTP();
      m_sftpKnown = true;
    }
    return m_sftpTransfer;
  }

 private:
  // A command-only perform: the lines in CURLOPT_QUOTE against the current directory's URL.
  bool RunCommands(const std::vector<wxString>& lines);
  // The start and the end every command-only operation shares: the command, the session, the
  // item and the refusal of unsafe arguments; then the commands, the message, the progress
  // events (when asked) and the result.
  bool StartCommandOperation(int command, const wxString& item, const std::vector<wxString>& arguments);
  bool RunCommandOperation(const std::vector<wxString>& lines, const wxString& successText, bool progress);
  // The start every batch shares: its command and the session; false without one.
  bool StartBatch(int command);
  // Whether a cancel was asked, noting it as seen; checked between the items of a batch.
  bool CancelSeen();
  // Refuses a name that would end a command line early; sets the message.
  bool RefuseUnsafeText(const wxString& text);
  // A transfer's perform with the given extra options, restoring them afterwards.
  void PerformTransfer(const std::vector<wxString>& before, const std::vector<wxString>& after, bool upload,
                       long long uploadSize, bool progress);
  void FinishOperation(const wxString& successText);
  void ResetProgress();
  void SetQuoteOption(CURLoption option, const std::vector<wxString>& lines);
  wxString JoinDirectory(const wxString& name);
  wxString QuoteArgument(const wxString& argument);
  // The account's listing settings, read once per listing rather than once per line.
  struct ListingSettings {
    bool hasFilter = false;
    ServerType serverType = ServerTypeAuto;
    int nameIndex = -1;  // -1: the parser's own column
    int sizeIndex = -1;
    int dateIndex = 0;
    // The entries' type texts, translated once, and their account.
    SharedText fileText, folderText, linkText;
    SharedText accountId;
  };
  ListingSettings CurrentListingSettings();
  // The settings of the listing being received: read from the account at its first block.
  const ListingSettings& ListingSettingsOfThisListing();
  // Parses the lines of the first `complete` bytes of text, the last of which is a line feed.
  void ParseListingLines(const char* text, size_t complete);
  // Fills a new item, whose name is set, from the rest of a parsed line.
  void FTPDirEntryToFileItem(const FTPDirEntry& entry, const ListingSettings& settings, FileItem& item);
  // `length` bytes of one line; they hold no NUL.
  void ParseListingLine(const char* line, size_t length, const ListingSettings& settings);
  // The size and time queries of a listing's entries, with what the server has shown of each
  // command so far.
  struct DetailQuery {
    FileItem* item;
    bool size;
    bool refused;
  };
  struct DetailQueries {
    bool sizeUnsupported = false;
    bool timeUnsupported = false;
    bool sizeKnown = false;
    bool timeKnown = false;
    std::vector<DetailQuery> pending;
    // The last time received and its date text.
    wxDateTime lastTime;
    SharedText lastDateText;
  };
  // A query's reply within a transfer of several: its code and its text after the code.
  struct DetailReply {
    long code = 0;
    wxString text;
    bool answered = false;
  };
  bool RunDetailQuery(const wxString& word, const wxString& path, DetailReply& reply);
  void QueryListedDetails();
  void AskDetail(DetailQueries& queries, FileItem& item, bool size);
  void AskDetailAlone(DetailQueries& queries, const DetailQuery& query);
  void RunDetailQueries(DetailQueries& queries);
  // An entry's queried time and its date text.
  void SetQueriedTime(DetailQueries& queries, FileItem& item, const wxDateTime& modified);
  bool SetSessionOptions();
  // Works out the secrets; false when the user cancelled a prompt.
  bool SetSessionSecrets(bool& cachedPassword, bool& cachedPhrase);
  bool TestConnection(bool cachedPassword, bool cachedPhrase);
  void FailSetup(const wxString& message);

 public:
  CURL* m_curl = nullptr;
  // Drives the session's transfers and keeps its connections between them.
  CURLM* m_multi = nullptr;
  int m_curlResult = CURLE_OK;
  bool m_firstListLine = true;
  bool m_capturePwd = false;
  bool m_captureFeat = false;
  bool m_sendFeat = false;
  bool m_captureChecksum = false;
  bool m_captureSize = false;
  bool m_captureTime = false;
  std::vector<DetailReply>* m_detailReplies = nullptr;
  bool m_detailSlotOpen = false;
  bool m_sftpKnown = false;
  bool m_sftpTransfer = false;
  struct curl_slist* m_quoteList = nullptr;
  wxString m_listRemainder;
  wxString m_pendingLogText;
  wxString m_logSuffix;
  wxFile m_file;
  double m_lastProgressNow = 0;
  double m_lastProgressTotal = 0;
  char* m_errorBuffer = nullptr;
  bool m_progressPosted = false;
  int m_batchDepth = 0;
  int m_uploadDepth = 0;
  int m_deleteDepth = 0;
  wxString m_batchLocalRoot;
  // The folder index this batch writes: whether the file at its place is known to be the index
  // (0 not yet looked at, 1 the index, 2 a file that is not, left alone), and the file and size
  // it had after the last line went in, so a file put there since is never appended to.
  int m_folderIndexState = 0;
  unsigned long long m_folderIndexFile = 0;
  long long m_folderIndexSize = -1;
  FileItemList m_batchItems;
  bool m_queryDetails = false;
  wxString m_replyLines;
  wxString m_vmsPendingLine;
  // When the last progress event was posted (milliseconds of the monotonic clock).
  long long m_lastProgressTime = 0;
  // The unfinished last line of outgoing commands, kept apart from other text so that a login
  // split over two pieces is masked whole.
  wxString m_pendingCommandText;
  // The writer a download's bytes go through to its replacement file, null when none.
  qmChunkWriter* m_downloadWriter = nullptr;
  // Listing state: undecoded bytes after the last line feed, and the parsers' state.
  std::string m_listBytes;
  ListingParseState m_listState;
  ListingSettings m_listSettings;
  bool m_listSettingsRead = false;
  // The last listed date and time and its item fields: the entries of a folder share a few
  // times, and each conversion asks the system for the local time zone.
  struct ListedTime {
    int fields[6] = {-1, -1, -1, -1, -1, -1};
    wxDateTime modified;
    SharedText dateText;
  };
  ListedTime m_lastListedTime;
  // The blocks the listing's items are made in (one listing's records live and go together).
  ListedNodes m_listedNodes;
  // While a listing queries sizes and times: the URL of the folder the queries run against
  // (empty otherwise), and that folder.
  wxString m_commandUrlDirectory;
  wxString m_commandUrl;
};

}  // namespace kor
