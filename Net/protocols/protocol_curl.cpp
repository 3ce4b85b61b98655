// The libcurl session of a protocol object: setup from the account, the connection test and
// its result event, the password round trip and the operations that only connect.
#include "protocol_curl.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <openssl/sha.h>
#include <wx/base64.h>
#include <wx/intl.h>
#include <wx/thread.h>

#include "Folders.h"
#include "NetCredentials.h"
#include "NetPath.h"
#include "korConfigStore.h"
#include "NetPromptWorker.h"

namespace kor {

const wxString FTP_CMD_FEAT = "FEAT";
const wxString FTP_CMD_PWD = "PWD";
const wxString FTP_CMD_DELE = "DELE";
const wxString FTP_CMD_RNFR = "RNFR";
const wxString FTP_CMD_RNTO = "RNTO";
const wxString FTP_CMD_RMD = "RMD";
const wxString FTP_CMD_MKD = "MKD";
const wxString FTP_CMD_XCRC = "XCRC";
const wxString FTP_CMD_XMD5 = "XMD5";
const wxString FTP_CMD_XSHA1 = "XSHA1";
const wxString FTP_CMD_XSHA256 = "XSHA256";
const wxString FTP_CMD_CWD = "CWD";
const wxString FTP_CMD_MDTM = "MDTM";
const wxString FTP_CMD_SIZE = "SIZE";
const wxString SFTP_CMD_PWD = "pwd";
const wxString SFTP_CMD_RM = "rm";
const wxString SFTP_CMD_RMDIR = "rmdir";
const wxString SFTP_CMD_MKDIR = "mkdir";
const wxString SFTP_CMD_RENAME = "rename";

namespace {

constexpr size_t kCurlErrorBufferSize = 257;
// The CA bundle of the system, unless SSL_CERT_FILE names another.
constexpr const char* kSystemCABundle = "/etc/ssl/certs/ca-certificates.crt";
// A connection that cannot be made, or a transfer without a byte for this long, fails.
constexpr long kCurlTimeoutSeconds = 30;
constexpr long kCurlBlockSize = 512 * 1024;
// An FTP upload reads its file in blocks small enough to stay in the processor's nearest cache
// between the read and the send that copies them on: a 512 KiB block left that cache before it
// was sent, and a gigabyte went up about a sixth slower than in 32 KiB blocks. At 64 KiB (as
// curl sends) a block still stays there, and a gigabyte takes half the reads, sends and waits
// of 32 KiB blocks.
constexpr long kCurlUploadBlockSize = 64 * 1024;
// An SFTP upload hands libssh2 blocks of libcurl's largest upload size: it sends a block as many
// write requests at once before it waits for their answers, so fewer waits.
constexpr long kCurlSftpUploadBlockSize = 2 * 1024 * 1024;
// The longest a transfer waits for its sockets before libcurl looks at its state again.
constexpr int kPollSliceMillis = 5;
// How often an unanswered question checks whether the thread is asked to stop.
constexpr std::chrono::milliseconds kPromptSlice(100);

void WipeBytes(std::string& bytes) {
  if (!bytes.empty()) explicit_bzero(&bytes[0], bytes.size());
  bytes.clear();
}

// Sets a secret text option from a temporary copy that is wiped afterwards (libcurl keeps its
// own copy).
void SetSecretOption(CURL* curl, CURLoption option, const wxString& secret) {
  std::string bytes = CurlBytes(secret);
  Curl().easy_setopt(curl, option, bytes.c_str());
  WipeBytes(bytes);
}

// The effective protocol: the account type decides SFTP, the "Protocol" setting how much TLS an
// FTP or FTPS account uses (an FTPS account never goes without it).
ProtocolType EffectiveProtocol(AccountFTP* account) {
  const AccountType type = account->GetAccountType();
  const ProtocolType protocol = account->GetProtocol();
  if (type == AccountTypeSFTP || protocol == ProtocolTypeSFTP) return ProtocolTypeSFTP;
  const bool tls = protocol == ProtocolTypeFTPSControlOnly || protocol == ProtocolTypeFTPSControlData ||
                   protocol == ProtocolTypeFTPSImplicit;
  if (tls) return protocol;
  return type == AccountTypeFTPS ? ProtocolTypeFTPSControlOnly : ProtocolTypeFTP;
}

bool HostKeyHexDigits(const std::string& text) {
  for (char c : text) {
    if (!isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Makes the known-hosts file (0600) in a private folder, so that libssh2 keeps that mode when
// it rewrites the file.
void PrepareKnownHostsFile(const wxString& path) {
  platform::MakePrivateDirs(platform::CommonDir());
  const int fd = open(path.utf8_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    fchmod(fd, 0600);
    close(fd);
  }
}

}  // namespace

std::string CurlBytes(const wxString& text) {
  if (text.empty()) return std::string();
  // Plain ASCII (every command word, most names) is narrowed as it stands: its UTF-8 is the
  // same bytes.
  const size_t length = text.length();
  const wchar_t* wide = text.wc_str();
  std::string plain(length, '\0');
  size_t i = 0;
  for (; i < length && static_cast<uint32_t>(wide[i]) < 0x80; ++i) plain[i] = static_cast<char>(wide[i]);
  if (i == length) return plain;
  const wxCharBuffer bytes = text.mb_str(StandInUtf8Conv());
  return std::string(bytes.data(), bytes.length());
}

wxString TextFromServerBytes(const char* data, size_t size) {
  wxString text;
  AssignTextFromServerBytes(text, data, size);
  return text;
}

void AssignTextFromServerBytes(wxString& text, const char* data, size_t size) {
  if (size == 0) {
    text.clear();
    return;
  }
  // A short name of plain ASCII (most of a listing) is widened as it stands: the decoder would
  // give the same characters.
  wchar_t wide[256];
  if (size <= sizeof wide / sizeof wide[0]) {
    size_t i = 0;
#ifdef __SSE2__
    // Eight or sixteen bytes a step, the last step ending at the name's end (it may cover bytes
    // already widened, which it widens alike); a NUL or a byte above 0x7F sends the name to the
    // decoder, as the byte loop below would.
    if (sizeof(wchar_t) == 4 && size >= 8) {
      const __m128i zero = _mm_setzero_si128();
      // Widens the 8 or 16 bytes at `at`; false when one of them is not plain ASCII.
      const auto widen = [data, &wide, zero](size_t at, bool sixteen) {
        const __m128i bytes = sixteen ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at))
                                      : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + at));
        // A byte above 0x7F is negative, so both tests are compares with zero.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, zero), _mm_cmplt_epi8(bytes, zero))) &
            (sixteen ? 0xFFFF : 0xFF)) {
          return false;
        }
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        __m128i* out = reinterpret_cast<__m128i*>(wide + at);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, zero));
        if (sixteen) {
          const __m128i high = _mm_unpackhi_epi8(bytes, zero);
          _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, zero));
          _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, zero));
        }
        return true;
      };
      const bool sixteen = size >= 16;
      const size_t step = sixteen ? 16 : 8;
      bool plain = true;
      for (; plain && size - i > step; i += step) plain = widen(i, sixteen);
      if (plain && widen(size - step, sixteen)) {
        text.assign(wide, size);
        return;
      }
      wxString decoded(data, StandInUtf8Conv(), size);
      text.swap(decoded);
      return;
    }
#endif
    for (; i < size; ++i) {
      const unsigned char c = static_cast<unsigned char>(data[i]);
      if (c == 0 || c >= 0x80) break;
      wide[i] = static_cast<wchar_t>(c);
    }
    if (i == size) {
      text.assign(wide, size);
      return;
    }
  }
  wxString decoded(data, StandInUtf8Conv(), size);
  text.swap(decoded);
}

wxString KnownHostsPath() { return platform::CommonDir() + "/known_hosts"; }

bool AddKnownHost(const wxString& host, int port, const unsigned char* blob, size_t length) {
  // The key's type is the first field of the blob: a 32-bit length and the name.
  if (length < 4) return false;
  const size_t nameLength = (size_t(blob[0]) << 24) | (size_t(blob[1]) << 16) | (size_t(blob[2]) << 8) | blob[3];
  if (nameLength == 0 || nameLength > 64 || 4 + nameLength > length) return false;
  const std::string type(reinterpret_cast<const char*>(blob) + 4, nameLength);
  for (char c : type) {
    if (!isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '@' && c != '.') return false;
  }
  const std::string name = port > 0 && port != 22 ? "[" + CurlBytes(host) + "]:" + std::to_string(port) : CurlBytes(host);
  for (char c : name) {
    if (isspace(static_cast<unsigned char>(c)) || c == ',' || c == '#') return false;
  }
  const wxString path = KnownHostsPath();
  PrepareKnownHostsFile(path);
  const std::string line = name + " " + type + " " + CurlBytes(wxBase64Encode(blob, length)) + "\n";
  const int fd = open(path.utf8_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(fd) == 0 && written;
}

namespace {

// OpenSSL's digest, from the library that libcurl and libssh2 load anyway when the first remote
// operation loads libcurl: the programs start without it, and the net engine needs no second
// crypto library. Null when the library or its function cannot be found.
decltype(&::SHA256) OpenSslSha256() {
  static const auto function = [] {
    void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);  // kept to the end
    return library ? reinterpret_cast<decltype(&::SHA256)>(dlsym(library, "SHA256")) : nullptr;
  }();
  return function;
}

}  // namespace

wxString SshKeyFingerprintSHA256(const unsigned char* blob, size_t length) {
  const auto sha256 = OpenSslSha256();
  if (!sha256) return wxString();
  unsigned char digest[SHA256_DIGEST_LENGTH];
  sha256(blob, length, digest);
  wxString encoded = wxBase64Encode(digest, sizeof digest);
  while (encoded.EndsWith("=")) encoded.RemoveLast();
  return "SHA256:" + encoded;
}

HostKeyPin ParseHostKeyPin(const wxString& setting) {
  HostKeyPin pin;
  wxString text = setting;
  text.Trim(true).Trim(false);
  if (text.empty()) return pin;
  if (text.StartsWith("SHA256:")) {
    std::string value = CurlBytes(text.Mid(7));
    while (!value.empty() && value.back() == '=') value.pop_back();
    bool valid = !value.empty();
    for (char c : value) {
      if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') valid = false;
    }
    pin.kind = valid ? HostKeyPin::SHA256 : HostKeyPin::Invalid;
    if (valid) pin.value = value;
    return pin;
  }
  if (text.StartsWith("MD5:")) text = text.Mid(4);
  text.Replace(":", "");
  std::string value = CurlBytes(text.Lower());
  if (value.size() == 32 && HostKeyHexDigits(value)) {
    pin.kind = HostKeyPin::MD5;
    pin.value = value;
  } else {
    pin.kind = HostKeyPin::Invalid;
  }
  return pin;
}

NetProtocolCurl::NetProtocolCurl(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : NetProtocolFileBased(accountData, handler), m_errorBuffer(new char[kCurlErrorBufferSize]()) {}

NetProtocolCurl::~NetProtocolCurl() {
  CloseStart();
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  delete[] m_errorBuffer;
  if (m_file.IsOpened()) m_file.Close();
}

wxString NetProtocolCurl::SessionURL(const wxString& host, int port, const wxString& path, bool isDirectory) {
  AccountFTP* account = GetAccount();
  wxString url = kor::BuildURL(account, host, port, path, isDirectory);
  if (EffectiveProtocol(account) == ProtocolTypeFTPSImplicit && url.StartsWith("ftp://")) {
    url.replace(0, 3, "ftps");
  }
  // libcurl takes the path percent-encoded: names with blanks, "#", "?", "%" or letters beyond
  // ASCII reach the server as written. Stratus VOS paths come escaped already.
  const int scheme = url.Find("://");
  if (scheme == wxNOT_FOUND || account->GetServerType() == ServerTypeStratusVOS || !CurlReady()) return url;
  const size_t pathStart = url.find('/', static_cast<size_t>(scheme) + 3);
  if (pathStart == wxString::npos) return url;
  wxString escaped = url.Left(pathStart);
  wxString segment;
  for (size_t i = pathStart; i <= url.length(); ++i) {
    if (i == url.length() || url[i] == '/') {
      const std::string bytes = CurlBytes(segment);
      char* part = Curl().easy_escape(nullptr, bytes.data(), static_cast<int>(bytes.size()));
      if (part) escaped += wxString::FromAscii(part);
      Curl().free(part);
      if (i < url.length()) escaped += '/';
      segment.clear();
    } else {
      segment += url[i];
    }
  }
  return escaped;
}

bool NetProtocolCurl::IsSFTP() { return EffectiveProtocol(GetAccount()) == ProtocolTypeSFTP; }

bool NetProtocolCurl::CloseStart() {
  if (m_curl) Curl().easy_cleanup(m_curl);
  m_curl = nullptr;
  if (m_multi) Curl().multi_cleanup(m_multi);
  m_multi = nullptr;
  return true;
}

int NetProtocolCurl::Perform() {
  // Transfers run on a multi handle of the session's own, which waits at most a few
  // milliseconds at a time: libcurl's own perform can sit idle for a whole second after an
  // FTP server answered EPSV or PASV quickly (the data connection is then set up only when
  // its one-second wait ends), which made every transfer of a batch take a second.
  m_sftpKnown = false;
  if (!m_multi) m_multi = Curl().multi_init();
  if (!m_multi || Curl().multi_add_handle(m_multi, m_curl) != CURLM_OK) return Curl().easy_perform(m_curl);
  CURLcode result = CURLE_FAILED_INIT;
  for (bool done = false; !done;) {
    int running = 0;
    if (Curl().multi_perform(m_multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(m_multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl) {
        result = message->data.result;
        done = true;
      }
    }
    if (!done && running == 0) break;
    if (!done) Curl().multi_poll(m_multi, nullptr, 0, kPollSliceMillis, nullptr);
  }
  Curl().multi_remove_handle(m_multi, m_curl);
  return result;
}

bool NetProtocolCurl::StatusStart() { return DoConnectionSetup(false); }

bool NetProtocolCurl::ConnectStart(const wxString&) {
  if (!DoConnectionSetup(false)) return false;
  return ListStart(wxString(), wxString(), false);
}

int NetProtocolCurl::GetLinkType(const wxString& directory, wxString name) {
  if (!DoConnectionSetup(false)) return FileItemTypeLink;
  return ListStart(directory, name, wxString(), false) ? FileItemTypeLinkDirectory : FileItemTypeLinkFile;
}

wxString NetProtocolCurl::GetErrorBuffer() {
  const size_t length = strnlen(m_errorBuffer, kCurlErrorBufferSize);
  return wxString::FromUTF8(m_errorBuffer, length);
}

void NetProtocolCurl::FailSetup(const wxString& message) {
  m_message = message;
  PostConnectionEvent(false);
  CloseStart();
}

bool NetProtocolCurl::DoConnectionSetup(bool force) {
  if (m_curl && !force) return true;
  if (!m_curl) {
    m_curl = CurlReady() ? Curl().easy_init() : nullptr;
    if (!m_curl) {
      m_message = _("Unable to initialize network library.");
      PostConnectionEvent(false);
      return false;
    }
  }
  if (!SetSessionOptions()) {
    FailSetup(_("Login failed. Please check login credentials."));
    return false;
  }
  bool cachedPassword = false;
  bool cachedPhrase = false;
  if (!SetSessionSecrets(cachedPassword, cachedPhrase)) {
    CloseStart();
    return false;
  }
  return TestConnection(cachedPassword, cachedPhrase);
}

bool NetProtocolCurl::SetSessionOptions() {
  AccountFTP* account = GetAccount();
  const ProtocolType protocol = EffectiveProtocol(account);
  const bool sftp = protocol == ProtocolTypeSFTP;
  CURL* curl = m_curl;

  Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
  if (!sftp) {
    Curl().easy_setopt(curl, CURLOPT_FTP_FILEMETHOD,
                     static_cast<long>(account->GetCWDMethod() == 1 ? CURLFTPMETHOD_SINGLECWD
                                                                    : CURLFTPMETHOD_MULTICWD));
  }
  Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, &NetProtocolCurl::StaticHeaderFunction);
  Curl().easy_setopt(curl, CURLOPT_HEADERDATA, this);
  Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &NetProtocolCurl::StaticProgressFunction);
  Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  Curl().easy_setopt(curl, CURLOPT_READFUNCTION, &NetProtocolCurl::StaticReadFunction);
  Curl().easy_setopt(curl, CURLOPT_READDATA, this);
  Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &NetProtocolCurl::StaticWriteFunction);
  Curl().easy_setopt(curl, CURLOPT_WRITEDATA, this);
  Curl().easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  Curl().easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &NetProtocolCurl::StaticLoggingFunction);
  Curl().easy_setopt(curl, CURLOPT_DEBUGDATA, this);
  Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kCurlTimeoutSeconds);
  // No resolved addresses are kept. libcurl keeps one for every address and port it connects
  // to, and an FTP data connection goes to a new port each time: a batch of thousands of
  // files kept thousands of them, and every new connection walked them all to drop the
  // stale ones (most of the session's own work in a batch of 8,000 files). The price: a
  // name is looked up for each new connection to it, the server's at a new control
  // connection, a proxy's at every connection made through it.
  Curl().easy_setopt(curl, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
  // Large receive blocks: files of gigabytes come through the callbacks in fewer calls.
  Curl().easy_setopt(curl, CURLOPT_BUFFERSIZE, kCurlBlockSize);
  Curl().easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, sftp ? kCurlSftpUploadBlockSize : kCurlUploadBlockSize);
  Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Curl().easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kCurlTimeoutSeconds);
  Curl().easy_setopt(curl, CURLOPT_USERNAME, CurlBytes(account->GetUserName()).c_str());

  wxString initial = account->GetInitialDirectory();
  if (initial.empty()) initial = account->GetRemoteLastDirectory();
  if (initial.empty() && sftp) initial = "/~/";
  m_currentDirectory = initial;
  m_url = BuildURL(account->GetHostName(), account->GetPort(), initial, true);
  Curl().easy_setopt(curl, CURLOPT_URL, CurlBytes(m_url).c_str());

  if (!sftp) {
    Curl().easy_setopt(curl, CURLOPT_TRANSFERTEXT, account->GetTransferType() == TransferTypeASCII ? 1L : 0L);
    Curl().easy_setopt(curl, CURLOPT_FTPPORT, account->GetUsingPassiveTransfer() ? nullptr : "-");
    Curl().easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, account->GetIgnoreServerIPResponse() ? 1L : 0L);
  }
  if (!account->GetUserAccount().empty()) {
    SetSecretOption(curl, CURLOPT_FTP_ACCOUNT, account->GetUserAccount());
  } else {
    Curl().easy_setopt(curl, CURLOPT_FTP_ACCOUNT, nullptr);
  }

  if (account->GetUseProxy()) {
    switch (account->GetProxyType()) {
      case ProxyTypeSOCKS4: Curl().easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS4)); break;
      case ProxyTypeSOCKS4A: Curl().easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS4A)); break;
      case ProxyTypeSOCKS5: Curl().easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5)); break;
      case ProxyTypeHTTP: Curl().easy_setopt(curl, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP)); break;
      default: break;
    }
    Curl().easy_setopt(curl, CURLOPT_PROXY, CurlBytes(account->GetProxyHostName()).c_str());
    Curl().easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(account->GetProxyPort()));
    Curl().easy_setopt(curl, CURLOPT_PROXYUSERNAME, CurlBytes(account->GetProxyUserName()).c_str());
    SetSecretOption(curl, CURLOPT_PROXYPASSWORD, account->GetProxyPassword());
  } else {
    // An empty proxy also keeps libcurl from taking one from the environment.
    Curl().easy_setopt(curl, CURLOPT_PROXY, "");
  }

  if (sftp) {
    Curl().easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &NetProtocolCurl::StaticSSHKeyFunction);
    Curl().easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
    const HostKeyPin pin = ParseHostKeyPin(account->GetSSHFingerPrint());
    Curl().easy_setopt(curl, CURLOPT_SSH_HOST_PUBLIC_KEY_MD5, nullptr);
    Curl().easy_setopt(curl, CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, nullptr);
    Curl().easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, nullptr);
    switch (pin.kind) {
      case HostKeyPin::MD5: Curl().easy_setopt(curl, CURLOPT_SSH_HOST_PUBLIC_KEY_MD5, pin.value.c_str()); break;
      case HostKeyPin::SHA256:
        Curl().easy_setopt(curl, CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, pin.value.c_str());
        break;
      case HostKeyPin::Invalid: return false;
      case HostKeyPin::None: {
        const wxString knownHosts = KnownHostsPath();
        PrepareKnownHostsFile(knownHosts);
        Curl().easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, CurlBytes(knownHosts).c_str());
        break;
      }
    }
    const AuthenticationType auth = account->GetSSHAuthenticationType();
    long types = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    if (auth == AuthenticationTypePublicKey) types = CURLSSH_AUTH_PUBLICKEY;
    if (auth == AuthenticationTypePasswordPublicKey) {
      types = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD | CURLSSH_AUTH_PUBLICKEY;
    }
    Curl().easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, types);
    if (types & CURLSSH_AUTH_PUBLICKEY) {
      const wxString privateKey = account->GetSSHPrivateKeyPath();
      if (!privateKey.empty()) Curl().easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, CurlBytes(privateKey).c_str());
      wxString publicKey;
      if (account->GetSSHKeyFormat() == KeyFormatPutty) {
        publicKey = privateKey;
      } else {
        publicKey = account->GetSSHPublicKeyPath();
      }
      if (!publicKey.empty()) Curl().easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, CurlBytes(publicKey).c_str());
    }
  } else if (protocol != ProtocolTypeFTP) {
    // Implicit TLS is reached through an "ftps://" URL (see the FTPS BuildURL); TLS is required
    // on every kind, never only tried.
    Curl().easy_setopt(curl, CURLOPT_USE_SSL,
                     static_cast<long>(protocol == ProtocolTypeFTPSControlOnly ? CURLUSESSL_CONTROL : CURLUSESSL_ALL));
    const AuthenticationType auth = account->GetSSLAuthenticationType();
    const wxString certificate = account->GetSSLCertificatePath();
    if ((auth == AuthenticationTypePublicKey || auth == AuthenticationTypePasswordPublicKey) &&
        !certificate.empty() && wxFileExists(certificate)) {
      Curl().easy_setopt(curl, CURLOPT_SSLCERT, CurlBytes(certificate).c_str());
      Curl().easy_setopt(curl, CURLOPT_SSLKEY, CurlBytes(certificate).c_str());
    }
    Curl().easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_DEFAULT));
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const char* caFile = getenv("SSL_CERT_FILE");
    Curl().easy_setopt(curl, CURLOPT_CAINFO, caFile && *caFile ? caFile : kSystemCABundle);
  } else {
    Curl().easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
  }
  return true;
}

bool NetProtocolCurl::SetSessionSecrets(bool& cachedPassword, bool& cachedPhrase) {
  AccountFTP* account = GetAccount();
  const ProtocolType protocol = EffectiveProtocol(account);
  const bool sftp = protocol == ProtocolTypeSFTP;
  const bool ftps = !sftp && protocol != ProtocolTypeFTP;
  const AuthenticationType sshAuth = account->GetSSHAuthenticationType();
  const AuthenticationType sslAuth = account->GetSSLAuthenticationType();

  bool needPassword = true;
  if (sftp && sshAuth == AuthenticationTypePublicKey) needPassword = false;
  if (ftps && sslAuth == AuthenticationTypePublicKey) needPassword = false;
  if (account->GetNoPassword()) needPassword = false;
  const bool keyInUse = (sftp && sshAuth != AuthenticationTypePassword) || (ftps && sslAuth != AuthenticationTypePassword);
  const bool lookForPhrase = (sftp && account->GetSSHKeyRequiresPassword()) || (ftps && account->GetSSLKeyRequiresPassword());
  const std::wstring accountId = account->GetAccountId().ToStdWstring();
  const bool useCache = !account->GetSavePassword() && account->GetCachePassword();

  if (needPassword) {
    wxString password = account->GetPassword();
    if (useCache) password = GetFTPCachedPassword(accountId);
    if (password.empty()) {
      // On a thread that cannot ask, the setup goes on without a password.
      const AskResult asked = AskMainThread(PasswordRequestPassword, wxString(), password);
      if (asked == AskGivenUp || (asked == AskAnswered && password.empty())) return false;
      if (!password.empty() && useCache) {
        SetFTPCachedPassword(accountId, password.ToStdWstring());
        cachedPassword = true;
      }
    }
    SetSecretOption(m_curl, CURLOPT_PASSWORD, password);
  } else {
    Curl().easy_setopt(m_curl, CURLOPT_PASSWORD, nullptr);
  }

  Curl().easy_setopt(m_curl, CURLOPT_KEYPASSWD, nullptr);
  if (lookForPhrase) {
    wxString phrase = GetFTPCachedKeyPhrase(accountId);
    if (phrase.empty() && keyInUse) {
      const AskResult asked = AskMainThread(PasswordRequestPassphrase, wxString(), phrase);
      if (asked == AskGivenUp || (asked == AskAnswered && phrase.empty())) return false;
      if (!phrase.empty()) {
        SetFTPCachedKeyPhrase(accountId, phrase.ToStdWstring());
        cachedPhrase = true;
      }
    }
    if (!phrase.empty()) SetSecretOption(m_curl, CURLOPT_KEYPASSWD, phrase);
  }
  return true;
}

bool NetProtocolCurl::TestConnection(bool cachedPassword, bool cachedPhrase) {
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;
  if (IsSFTP()) {
    m_quoteList = Curl().slist_append(m_quoteList, CurlBytes(SFTP_CMD_PWD).c_str());
  } else if (m_sendFeat) {
    m_replyLines.clear();
    m_quoteList = Curl().slist_append(m_quoteList, CurlBytes(FTP_CMD_FEAT).c_str());
  }
  Curl().easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
  Curl().easy_setopt(m_curl, CURLOPT_QUOTE, m_quoteList);
  m_errorBuffer[0] = '\0';
  m_curlResult = Perform();
  Curl().easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
  Curl().easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;

  if (m_curlResult == CURLE_QUOTE_ERROR) {
    long code = 0;
    Curl().easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    if (code == 500) {
      // A server that does not know FEAT: connected, with no features (not its error line).
      m_curlResult = CURLE_OK;
      m_replyLines.clear();
    }
  }
  if (m_curlResult == CURLE_OK) {
    PostConnectionEvent(true);
    AccountFTP* account = GetAccount();
    wxString initial = account->GetInitialDirectory();
    if (initial.empty()) initial = account->GetRemoteLastDirectory();
    if (!initial.empty()) m_currentDirectory = initial;
    return true;
  }
  if (cachedPassword || cachedPhrase) {
    const std::wstring accountId = GetAccount()->GetAccountId().ToStdWstring();
    ClearFTPCachedKeyPhrase(accountId);
    ClearFTPCachedPassword(accountId);
  }
  // A server that cannot be reached (its name unknown, nothing listening on its port) is no
  // question of credentials.
  const bool unreachable = m_curlResult == CURLE_COULDNT_RESOLVE_HOST || m_curlResult == CURLE_COULDNT_CONNECT;
  FailSetup(unreachable ? _("Unable to connect. Please check network connection.")
                        : _("Login failed. Please check login credentials."));
  return false;
}

bool NetProtocolCurl::CheckFeaturesStart() {
  m_features.clear();
  m_sendFeat = true;
  if (!DoConnectionSetup(false)) {
    m_sendFeat = false;
    return false;
  }
  wxString piece;
  for (wxUniChar c : m_replyLines) {
    if (c == '\r' || c == '\n') {
      if (!piece.empty()) m_features.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) m_features.push_back(piece);
  m_features.unique();
  bool found = false;
  for (auto line = m_features.begin(); line != m_features.end();) {
    if (line->StartsWith("211")) {
      found = true;
      line = m_features.erase(line);
    } else {
      ++line;
    }
  }
  m_sendFeat = false;
  return found;
}

void NetProtocolCurl::PostConnectionEvent(bool success) {
  NetEventData* data = NewEventData();
  data->success = success;
  if (!success) data->message = m_message;
  PostProtocolEvent(NetIdConnect, data);
}

NetProtocolCurl::AskResult NetProtocolCurl::AskMainThread(int kind, const wxString& question, wxString& answer) {
  answer.clear();
  auto* worker = dynamic_cast<NetPromptWorker*>(wxThread::This());
  if (!worker || !m_handler) return AskNotPut;
  auto request = std::make_shared<PasswordRequest>();
  PasswordEventData* data = request->GetData();
  data->threadId = m_threadId;
  data->operationId = m_operationId;
  data->accountId = GetAccount()->GetAccountId();
  data->ownerId = m_ownerId;
  data->isPassphrase = kind == PasswordRequestPassphrase;
  data->kind = kind;
  data->question = question;
  ThreadEventBase::QueueEvent(m_handler, korEVT_NET_PASSWORD_EVENT, request, NetIdPasswordRequest);
  if (!request->WaitForSignal([worker] { return worker->PromptStopRequested(); }, kPromptSlice)) return AskGivenUp;
  answer = data->answer;
  data->answer.clear();
  return AskAnswered;
}

}  // namespace kor
