// The callbacks libcurl calls during a transfer: received replies and their capture, the
// session log, progress and cancel, the file read and write, and the SSH host-key decision.
#include <chrono>
#include <cstdint>
#include <cstring>

#include <wx/base64.h>
#include <wx/intl.h>

#include "protocol_curl.h"

namespace kor {

namespace {

// Whether every byte is below 0x80; eight bytes a step.
bool AllAscii(const char* data, size_t size) {
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    memcpy(&word, data + i, 8);
    high |= word;
  }
  for (; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
  return (high & 0x8080808080808080ull) == 0;
}

// Appends received text to a log text: UTF-8, or ISO 8859-1 when it is not valid UTF-8. Plain
// ASCII (most of a listing) is widened in place at the end, a NUL byte included: a listing's
// block costs one growth of the text, with no copy of its own.
void AppendCurlText(wxString& text, const char* data, size_t size) {
  if (size == 0) return;
  if (AllAscii(data, size)) {
    const size_t start = text.length();
    text.append(size, wxT(' '));
    wxString::iterator out = text.begin() + static_cast<ptrdiff_t>(start);
    for (size_t i = 0; i < size; ++i, ++out) *out = static_cast<wxChar>(data[i]);
    return;
  }
  wxString decoded = wxString::FromUTF8(data, size);
  if (decoded.empty()) decoded = wxString(data, wxConvISO8859_1, size);
  text += decoded;
}

wxString DecodeCurlText(const char* data, size_t size) {
  wxString text;
  AppendCurlText(text, data, size);
  return text;
}

// The text of a reply after its three-digit code: trimmed, without a leading double quote, and
// cut at the last double quote that remains ("257 "/pub" is the current directory" gives /pub).
wxString CurlReplyText(const wxString& line) {
  wxString text = line.Mid(3);
  text.Trim(true).Trim(false);
  if (!text.empty() && text[0] == '"') text.Remove(0, 1);
  const int quote = text.Find('"', true);
  if (quote != wxNOT_FOUND) text.Truncate(static_cast<size_t>(quote));
  return text;
}

long long CurlMonotonicMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Progress events: at most one per thousandth of the transfer and one per this many
// milliseconds.
constexpr long long kProgressIntervalMillis = 10;

const char* SshKeyTypeName(enum curl_khtype type) {
  switch (type) {
    case CURLKHTYPE_RSA1: return "RSA1";
    case CURLKHTYPE_RSA: return "RSA";
    case CURLKHTYPE_DSS: return "DSA";
    case CURLKHTYPE_ECDSA: return "ECDSA";
    case CURLKHTYPE_ED25519: return "ED25519";
    default: return "unknown";
  }
}

}  // namespace

namespace {

// Whether the line from begin holds word at its start, letters in any case.
bool LineStartsWithNoCase(const wxString& text, size_t begin, size_t end, const char* word) {
  const size_t length = std::strlen(word);
  if (end - begin < length) return false;
  for (size_t i = 0; i < length; ++i) {
    wxUniChar c = text[begin + i];
    if (c >= 'a' && c <= 'z') c = static_cast<wchar_t>(c.GetValue() - 'a' + 'A');
    const char w = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
    if (c != static_cast<wchar_t>(w)) return false;
  }
  return true;
}

// What a line (its text without the line end) is logged as when it carries a secret: the login
// or account command (its word in any case, as servers take it, then a blank or the line's end)
// and an HTTP authorisation header. Null for any other line.
const char* SecretLineMask(const wxString& text, size_t begin, size_t end) {
  for (const char* word : {"PASS", "ACCT"}) {
    if (!LineStartsWithNoCase(text, begin, end, word)) continue;
    const size_t after = begin + 4;
    if (after == end || text[after] == ' ' || text[after] == '\t') {
      return word[0] == 'P' ? "PASS XXXXXXXX" : "ACCT XXXXXXXX";
    }
  }
  if (LineStartsWithNoCase(text, begin, end, "Authorization:") ||
      LineStartsWithNoCase(text, begin, end, "Proxy-Authorization:")) {
    return "PASS XXXXXXXX";
  }
  return nullptr;
}

}  // namespace

wxString MaskSessionLogSecrets(const wxString& text) {
  wxString masked;
  bool changed = false;
  const size_t length = text.length();
  size_t begin = 0;
  while (begin < length) {
    const size_t lineEnd = text.find('\n', begin);
    const bool ended = lineEnd != wxString::npos;
    const size_t next = ended ? lineEnd + 1 : length;
    size_t contentEnd = ended ? lineEnd : length;
    if (contentEnd > begin && text[contentEnd - 1] == '\r') --contentEnd;
    if (const char* mask = SecretLineMask(text, begin, contentEnd)) {
      if (!changed) masked = text.Left(begin);
      changed = true;
      masked += mask;
      if (ended) masked += '\n';
    } else if (changed) {
      masked += text.Mid(begin, next - begin);
    }
    begin = next;
  }
  return changed ? masked : text;
}

// Log text is made only when there is a handler to read it: a protocol run without one (a
// batch job, a benchmark) makes none of it for its replies and commands.
void NetProtocolCurl::AddToLog(const wxString& text) {
  if (m_handler) m_logSuffix << text << "\n";
}

void NetProtocolCurl::PostLogPiece(const wxString& text, int kind) {
  if (!m_handler) return;
  korCommandEvent event(korEVT_NET_LOGGING_EVENT, kind);
  event.SetString(m_ownerId);
  event.SetClientObject(new LoggingEventData(text, kind, m_ownerId));
  PostEvent(event);
}

// Which reply is kept is decided by the command's own word, never by its argument: a SIZE of a
// file named "PWD.txt" must not take its reply for the current directory. The word is read from
// the bytes sent: its ends are plain ASCII, and a byte above 0x7F in it (whichever way the text
// would be decoded) makes it none of the words looked for, as it does here.
void NetProtocolCurl::SetCaptureSwitches(const char* command, size_t size) {
  size_t end = 0;
  while (end < size && command[end] != ' ' && command[end] != '\t' && command[end] != '\r' && command[end] != '\n') {
    ++end;
  }
  const auto is = [command, end](const char* word) { return end == strlen(word) && memcmp(command, word, end) == 0; };
  m_capturePwd = is("PWD");
  m_captureChecksum = is("XCRC") || is("XMD5") || is("XSHA1") || is("XSHA256");
  m_captureSize = is("SIZE");
  m_captureTime = is("MDTM");
  m_captureFeat = is("FEAT");
  // Queries sent together each get the reply that follows them.
  m_detailSlotOpen = m_detailReplies && (m_captureSize || m_captureTime);
  if (m_detailSlotOpen) m_detailReplies->emplace_back();
}

void NetProtocolCurl::CaptureReply(const wxString& line) {
  if (m_detailSlotOpen) {
    // The last line is the reply, as for a query alone; its code decides as libcurl's would.
    DetailReply& reply = m_detailReplies->back();
    reply.answered = true;
    reply.code = 0;
    for (size_t i = 0; i < 3 && i < line.length() && line[i] >= '0' && line[i] <= '9'; ++i) {
      reply.code = reply.code * 10 + (line[i].GetValue() - '0');
    }
    reply.text = line.length() >= 4 ? CurlReplyText(line) : wxString();
    return;
  }
  if (m_captureChecksum) {
    m_checksumReply = line;
  } else if (m_capturePwd) {
    if (line.length() < 4) return;
    const wxString directory = CurlReplyText(line);
    if (!directory.empty() && directory != "(nil)") m_currentDirectory = directory;
  } else if (m_captureSize) {
    if (line.length() >= 4) m_sizeReply = CurlReplyText(line);
  } else if (m_captureTime) {
    if (line.length() >= 4) m_timeReply = CurlReplyText(line);
  } else if (m_captureFeat) {
    m_replyLines += line;
  }
}

size_t NetProtocolCurl::StaticHeaderFunction(void* data, size_t size, size_t count, void* object) {
  return static_cast<NetProtocolCurl*>(object)->HeaderFunction(data, size, count);
}

size_t NetProtocolCurl::HeaderFunction(void* data, size_t size, size_t count) {
  const size_t length = size * count;
  const char* bytes = static_cast<const char*>(data);
  if (m_handler) PostLogPiece(MaskSessionLogSecrets(DecodeCurlText(bytes, length)), NetLogText);
  // Captured paths keep the server's bytes.
  if (Capturing()) CaptureReply(TextFromServerBytes(bytes, length));
  return length;
}

int NetProtocolCurl::StaticLoggingFunction(CURL*, curl_infotype type, char* data, size_t size, void* object) {
  static_cast<NetProtocolCurl*>(object)->LoggingFunction(nullptr, type, data, size);
  return 0;
}

int NetProtocolCurl::LoggingFunction(void*, curl_infotype type, char* data, size_t size) {
  int kind = NetLogText;
  switch (type) {
    case CURLINFO_HEADER_IN: kind = NetLogHeaderIn; break;
    case CURLINFO_HEADER_OUT: kind = NetLogHeaderOut; break;
    case CURLINFO_DATA_IN: kind = NetLogDataIn; break;
    case CURLINFO_DATA_OUT: kind = NetLogDataOut; break;
    default: break;
  }
  // A reply to one of several queries sent together is kept by the header callback alone, which
  // libcurl calls after this one with the same line and which would replace all of it.
  if (kind == NetLogHeaderIn && Capturing() && !m_detailSlotOpen) CaptureReply(wxString::FromUTF8(data, size));
  if (kind == NetLogHeaderOut) SetCaptureSwitches(data, size);

  // What is logged: every command sent; for SFTP also libcurl's own text; the data of FTP
  // listings. Encrypted bytes and SFTP file data never.
  if (type == CURLINFO_SSL_DATA_IN || type == CURLINFO_SSL_DATA_OUT) return 0;
  // Without a handler nothing reads the log: its text is not made.
  if (!m_handler) return 0;
  // Commands are always logged; the rest depends on the protocol, which is looked up once per
  // transfer (this runs for every piece libcurl reports).
  bool log = kind == NetLogHeaderOut;
  if (kind == NetLogText || kind == NetLogHeaderIn) log = TransferIsSFTP();
  if (kind == NetLogDataIn || kind == NetLogDataOut) log = m_command == NetCmdList && !TransferIsSFTP();
  if (!log) return 0;

  wxString text;
  if (kind == NetLogHeaderOut) {
    // Commands are logged by whole lines: an unfinished line waits for its end, so that a
    // login split over pieces is masked as one.
    text = m_pendingCommandText + DecodeCurlText(data, size);
    const int lastLineEnd = text.Find('\n', true);
    if (lastLineEnd == wxNOT_FOUND) {
      m_pendingCommandText = text;
      return 0;
    }
    m_pendingCommandText = text.Mid(static_cast<size_t>(lastLineEnd) + 1);
    text.Truncate(static_cast<size_t>(lastLineEnd) + 1);
  } else {
    // The unfinished line of the last piece, then this piece: appended, never moved.
    text.swap(m_pendingLogText);
    AppendCurlText(text, data, size);
    const int lastLineEnd = text.Find('\n', true);
    if (lastLineEnd == wxNOT_FOUND || static_cast<size_t>(lastLineEnd) + 1 == text.length()) {
      m_pendingLogText.clear();
    } else {
      m_pendingLogText = text.Mid(static_cast<size_t>(lastLineEnd) + 1);
      text.Truncate(static_cast<size_t>(lastLineEnd) + 1);
    }
  }
  // Listing data is file names, never a secret: a name such as PASSPORT.pdf is logged as it is.
  if (kind != NetLogDataIn && kind != NetLogDataOut) text = MaskSessionLogSecrets(text);
  text += m_logSuffix;
  m_logSuffix.clear();
  PostLogPiece(text, kind);
  return 0;
}

int NetProtocolCurl::StaticProgressFunction(void* object, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                            curl_off_t ulnow) {
  return static_cast<NetProtocolCurl*>(object)->ProgressFunction(
      static_cast<double>(dltotal), static_cast<double>(dlnow), static_cast<double>(ultotal),
      static_cast<double>(ulnow));
}

int NetProtocolCurl::ProgressFunction(double dltotal, double dlnow, double ultotal, double ulnow) {
  const bool cancel = m_abortRequested.load();
  if (cancel) m_aborted = true;
  double total = 0;
  double now = 0;
  if (m_command == NetCmdFileDownload || m_command == NetCmdFileRemoteCRC) {
    total = dltotal;
    now = dlnow;
  } else if (m_command == NetCmdFileUpload) {
    total = ultotal;
    now = ulnow;
  } else {
    return cancel ? 1 : 0;
  }
  if (total <= 0) return cancel ? 1 : 0;
  const long long clock = CurlMonotonicMillis();
  if (m_progressPosted) {
    if (now == total || now < m_lastProgressNow + total / 1000) return cancel ? 1 : 0;
    if (clock - m_lastProgressTime < kProgressIntervalMillis) return cancel ? 1 : 0;
  }
  m_progressPosted = true;
  m_lastProgressNow = now;
  m_lastProgressTotal = total;
  m_lastProgressTime = clock;
  NetEventData* data = NewTransferEventData();
  data->bytesTotal = total;
  data->bytesDone = now;
  data->success = !cancel;
  PostProtocolEvent(NetIdProgress, data);
  return cancel ? 1 : 0;
}

size_t NetProtocolCurl::StaticReadFunction(void* buffer, size_t size, size_t count, void* object) {
  return static_cast<NetProtocolCurl*>(object)->ReadFunction(buffer, size, count);
}

size_t NetProtocolCurl::ReadFunction(void* buffer, size_t size, size_t count) {
  if (!m_file.IsOpened()) return CURL_READFUNC_ABORT;
  const ssize_t read = m_file.Read(buffer, size * count);
  if (read == wxInvalidOffset || read < 0) return CURL_READFUNC_ABORT;
  return static_cast<size_t>(read);
}

size_t NetProtocolCurl::StaticWriteFunction(void* data, size_t size, size_t count, void* object) {
  return static_cast<NetProtocolCurl*>(object)->WriteFunction(data, size, count);
}

size_t NetProtocolCurl::WriteFunction(void* data, size_t size, size_t count) {
  const size_t length = size * count;
  if (m_command == NetCmdFileDownload) return FileDownloadEnd(data, length);
  if (m_command == NetCmdList) ListEnd(static_cast<const char*>(data), length);
  return length;
}

int NetProtocolCurl::StaticSSHKeyFunction(CURL*, const struct curl_khkey*, const struct curl_khkey* found,
                                          enum curl_khmatch match, void* object) {
  return static_cast<NetProtocolCurl*>(object)->SSHKeyFunction(found, match);
}

int NetProtocolCurl::SSHKeyFunction(const struct curl_khkey* found, enum curl_khmatch match) {
  if (match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
  if (match != CURLKHMATCH_MISSING || !found || !found->key) return CURLKHSTAT_REJECT;
  wxMemoryBuffer blob;
  if (found->len > 0) {
    blob.AppendData(found->key, found->len);
  } else {
    blob = wxBase64Decode(found->key, strlen(found->key));
  }
  if (blob.GetDataLen() == 0) return CURLKHSTAT_REJECT;
  const wxString fingerprint =
      SshKeyFingerprintSHA256(static_cast<const unsigned char*>(blob.GetData()), blob.GetDataLen());
  // A key whose fingerprint cannot be shown is not offered for trust.
  if (fingerprint.empty()) return CURLKHSTAT_REJECT;
  AccountFTP* account = GetAccount();
  const wxString question =
      wxString::Format(_("The server %s:%d is not known yet. Its %s host key has the fingerprint %s. "
                         "Trust this key and remember it?"),
                       account->GetHostName(), account->GetPort(), SshKeyTypeName(found->keytype), fingerprint);
  wxString answer;
  if (AskMainThread(PasswordRequestHostKey, question, answer) != AskAnswered || answer != "yes") {
    return CURLKHSTAT_REJECT;
  }
  // Written here rather than by libssh2, which would store the host without its port and
  // rewrite the whole file.
  AddKnownHost(account->GetHostName(), account->GetPort(), static_cast<const unsigned char*>(blob.GetData()),
               blob.GetDataLen());
  return CURLKHSTAT_FINE;
}

}  // namespace kor
