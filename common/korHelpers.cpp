// Shared helpers: hex text form, UUIDs, program lookup, the program's folder, string routines.
#include "korHelpers.h"
#include "korChildProcess.h"
#include "korUtf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "ExecutablePath.h"
#include "Uuid.h"

namespace kor {

namespace {

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

bool IsRegularFile(const wxString& path) {
  struct stat st;
  return !path.empty() && ::stat(path.utf8_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutableFile(const wxString& path) {
  return IsRegularFile(path) && ::access(path.utf8_str(), X_OK) == 0;
}

// Runs a program by its path with an argument vector and waits for it; returns what it
// wrote to standard output. Standard error is dropped.
bool RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                   std::string& out) {
  int pipeFd[2];
  if (::pipe2(pipeFd, O_CLOEXEC) != 0) return false;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildOptions options;
  options.quiet = true;
  options.stdoutFd = pipeFd[1];
  const pid_t pid = SpawnChild(argv, options);
  ::close(pipeFd[1]);
  if (pid <= 0) {
    ::close(pipeFd[0]);
    return false;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFd[0]);
  WaitForChild(pid);
  return true;
}

wxString FirstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (IsExecutableFile(p)) return p;
  return wxString();
}

template <typename S>
int TrimLeft(S& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  text.erase(0, i);
  return static_cast<int>(i);
}

template <typename S>
int TrimRight(S& text) {
  size_t n = text.size();
  while (n > 0) {
    auto c = text[n - 1];
    if (c != '\t' && c != '\n' && c != '\r' && c != ' ') break;
    --n;
  }
  int removed = static_cast<int>(text.size() - n);
  text.resize(n);
  return removed;
}

template <typename S, typename C>
int Strip(S& text, C c) {
  size_t before = text.size();
  size_t w = 0;
  for (size_t r = 0; r < text.size(); ++r)
    if (text[r] != c) text[w++] = text[r];
  text.resize(w);
  return static_cast<int>(before - w);
}

template <typename S, typename C>
int Replace(S& text, C c, C replacement) {
  int count = 0;
  for (auto& ch : text)
    if (ch == c) {
      ch = replacement;
      ++count;
    }
  return count;
}

template <typename C>
C* StripBuffer(C* text, C c) {
  if (!text) return text;
  C* w = text;
  for (C* r = text; *r; ++r)
    if (*r != c) *w++ = *r;
  *w = 0;
  return text;
}

template <typename C>
C* CopyUntil(C* destination, const C* source, C stop, int n) {
  if (!destination) return destination;
  int i = 0;
  if (source)
    for (; i < n && source[i] && source[i] != stop; ++i) destination[i] = source[i];
  destination[i] = 0;
  return destination;
}

template <typename C>
int CountChar(const C* text, C c, int n) {
  int count = 0;
  if (!text) return 0;
  for (int i = 0; i < n && text[i]; ++i)
    if (text[i] == c) ++count;
  return count;
}

template <typename C>
int NthChar(const C* text, C c, int n) {
  if (!text || n <= 0) return -1;
  for (int i = 0; text[i]; ++i)
    if (text[i] == c && --n == 0) return i;
  return -1;
}

// True when the bytes hold at least one well-formed multi-byte UTF-8 character: the text is
// then taken as UTF-8 (a byte that starts no such character stands alone in it, it is no
// Latin-1 letter).
bool HoldsUtf8Characters(const unsigned char* p, int length) {
  for (int i = 0; i < length; ++i)
    if (p[i] >= 0x80 && Utf8SequenceLength(p + i, static_cast<size_t>(length - i)) > 1) return true;
  return false;
}

// Latin-1 letters: 0xC0-0xDE upper, 0xE0-0xFE lower; 0xD7 and 0xF7 are the
// multiplication and division signs. 0xFF (y with diaeresis) has no Latin-1 capital.
bool IsLatinUpper(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsLatinLower(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }

}  // namespace

wxString ToHexString(const wxString& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  wxScopedCharBuffer utf8 = text.utf8_str();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t n = utf8.length();
  if (!p || (n == 0 && !text.empty())) return wxString();
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n && p[i]; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 0x0F];
  }
  return wxString::FromAscii(out.c_str());
}

wxString FromHexString(const wxString& hex) {
  std::string bytes;
  bytes.reserve(hex.length() / 2);
  for (size_t i = 0; i + 1 < hex.length(); i += 2) {
    wxUniChar a = hex[i], b = hex[i + 1];
    int hi = a.GetValue() < 0x80 ? HexValue(static_cast<unsigned char>(a.GetValue())) : 0;
    int lo = b.GetValue() < 0x80 ? HexValue(static_cast<unsigned char>(b.GetValue())) : 0;
    char byte = static_cast<char>(hi * 16 + lo);
    if (byte == 0) break;
    bytes += byte;
  }
  return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool DecodeHexString(const wxString& hex, wxString& text) {
  if (hex.length() % 2 != 0) return false;
  std::string bytes;
  bytes.reserve(hex.length() / 2);
  for (size_t i = 0; i < hex.length(); i += 2) {
    const wxUniChar a = hex[i], b = hex[i + 1];
    if (!a.IsAscii() || !b.IsAscii() || !std::isxdigit(static_cast<unsigned char>(a.GetValue())) ||
        !std::isxdigit(static_cast<unsigned char>(b.GetValue())))
      return false;
    const char byte = static_cast<char>(HexValue(static_cast<unsigned char>(a.GetValue())) * 16 +
                                        HexValue(static_cast<unsigned char>(b.GetValue())));
    if (byte == 0) return false;
    bytes += byte;
  }
  const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
  if (decoded.empty() && !bytes.empty()) return false;
  text = decoded;
  return true;
}

wxString GenerateUUID() { return platform::NewUuidText().Upper(); }

wxString FindFileInArray(const wxArrayString& paths) {
  for (const wxString& p : paths)
    if (IsRegularFile(p)) return p;
  return wxString();
}

wxString GetWhich() {
  return FirstExisting({"/bin/which", "/usr/bin/which", "/usr/local/bin/which", "/opt/bin/which"});
}

wxString Which(const wxString& program) {
  wxString which = GetWhich();
  if (which.empty() || program.empty()) return wxString();
  std::string out;
  if (!RunAndCapture(which.utf8_string(), {program.utf8_string()}, out)) return wxString();
  size_t end = out.find('\n');
  if (end != std::string::npos) out.resize(end);
  return wxString::FromUTF8(out.data(), out.size());
}

void GetInstalledLocales(wxArrayString& locales) {
  locales.clear();
  wxString locale =
      FirstExisting({"/bin/locale", "/usr/bin/locale", "/usr/local/bin/locale", "/opt/bin/locale"});
  if (locale.empty()) locale = Which("locale");
  if (!locale.empty()) {
    std::string out;
    if (RunAndCapture(locale.utf8_string(), {"-a"}, out)) {
      size_t start = 0;
      while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        locales.push_back(wxString::FromUTF8(out.data() + start, end - start));
        start = end + 1;
      }
    }
  }
  if (locales.empty()) locales.push_back("C");
}

wxString GetAppPath(bool withTrailingSeparator) {
  wxString exe = platform::ExecutablePath();
  if (exe.empty()) return wxString();
  char* real = ::realpath(exe.utf8_str(), nullptr);
  if (!real) return wxString();
  wxString resolved = wxString::FromUTF8(real);
  std::free(real);
  wxString dir = resolved.BeforeLast('/');
  if (dir.empty()) dir = "/";
  if (withTrailingSeparator && !dir.EndsWith("/")) dir += '/';
  return dir;
}

void ToLower(char* buffer, int length) {
  if (!buffer || length <= 0) return;
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  const bool asciiOnly = HoldsUtf8Characters(p, length);
  for (int i = 0; i < length; ++i)
    if (IsLatinUpper(p[i]) && (!asciiOnly || p[i] < 0x80)) p[i] |= 0x20;
}

void ToLower(wchar_t* buffer, int length) {
  if (!buffer) return;
  for (int i = 0; i < length; ++i)
    if (IsLatinUpper(static_cast<uint32_t>(buffer[i]))) buffer[i] |= 0x20;
}

void ToUpper(char* buffer, int length) {
  if (!buffer || length <= 0) return;
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  const bool asciiOnly = HoldsUtf8Characters(p, length);
  for (int i = 0; i < length; ++i)
    if (IsLatinLower(p[i]) && (!asciiOnly || p[i] < 0x80)) p[i] &= ~0x20;
}

void ToUpper(wchar_t* buffer, int length) {
  if (!buffer) return;
  for (int i = 0; i < length; ++i)
    if (IsLatinLower(static_cast<uint32_t>(buffer[i]))) buffer[i] &= ~0x20;
}

int string_trimleft(std::string& text) { return TrimLeft(text); }
int string_trimleft(std::wstring& text) { return TrimLeft(text); }
int string_trimright(std::string& text) { return TrimRight(text); }
int string_trimright(std::wstring& text) { return TrimRight(text); }
int string_strip(std::string& text, char c) { return Strip(text, c); }
int string_strip(std::wstring& text, wchar_t c) { return Strip(text, c); }
int string_replace(std::string& text, char c, char r) { return Replace(text, c, r); }
int string_replace(std::wstring& text, wchar_t c, wchar_t r) { return Replace(text, c, r); }
char* strstrip(char* text, char c) { return StripBuffer(text, c); }
wchar_t* strstrip(wchar_t* text, wchar_t c) { return StripBuffer(text, c); }
char* strncpyc(char* d, const char* s, char stop, int n) { return CopyUntil(d, s, stop, n); }
wchar_t* strncpyc(wchar_t* d, const wchar_t* s, wchar_t stop, int n) { return CopyUntil(d, s, stop, n); }
int strncntc(const char* text, char c, int n) { return CountChar(text, c, n); }
int strncntc(const wchar_t* text, wchar_t c, int n) { return CountChar(text, c, n); }
int strnchr(const char* text, char c, int n) { return NthChar(text, c, n); }
int strnchr(const wchar_t* text, wchar_t c, int n) { return NthChar(text, c, n); }

std::wstring StripBasePath(const std::wstring& base, const std::wstring& path) {
  std::wstring b = base;
  while (!b.empty() && b.back() == L'/') b.pop_back();  // "/a/" is "/a"; "/" is ""
  if (path.compare(0, b.size(), b) != 0) return std::wstring();
  if (path.size() == b.size()) return L".";
  if (path[b.size()] != L'/') return std::wstring();  // "/a/bc" is not below "/a/b"
  std::wstring rest = path.substr(b.size() + 1);
  while (!rest.empty() && rest.back() == L'/') rest.pop_back();
  return rest.empty() ? std::wstring(L".") : rest;
}

}  // namespace kor
