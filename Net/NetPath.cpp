// Remote path rules by server type.
#include "NetPath.h"

#include <string>

#include "NetCurl.h"
#include "korStoredText.h"

namespace kor {

wxString StripSurroundingSlashes(const wxString& text) {
  size_t begin = 0;
  while (begin < text.length() && text[begin] == '/') ++begin;
  size_t end = text.length();
  while (end > begin && text[end - 1] == '/') --end;
  return text.Mid(begin, end - begin);
}

bool DecodeUrlText(const wxString& text, wxString& decoded) {
  if (!CurlReady()) return false;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  int length = 0;
  char* bytes = Curl().easy_unescape(nullptr, utf8.data(), static_cast<int>(utf8.length()), &length);
  if (!bytes) return false;
  wxString result = wxString::FromUTF8(bytes, length);
  Curl().free(bytes);
  if (result.empty() && length > 0) return false;
  decoded = result;
  return true;
}

wxString UnescapeUrlText(const wxString& text) {
  // Bytes that are no UTF-8 text leave the path as it was given.
  wxString decoded;
  return DecodeUrlText(text, decoded) ? decoded : text;
}

wxString EscapeUrlPath(const wxString& path) {
  static const char digits[] = "0123456789ABCDEF";
  const wxScopedCharBuffer utf8 = path.utf8_str();
  std::string escaped;
  for (size_t i = 0; i < utf8.length(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(utf8.data()[i]);
    if (byte <= 0x20 || byte >= 0x7F || byte == '%' || byte == '#' || byte == '?') {
      escaped += '%';
      escaped += digits[byte >> 4];
      escaped += digits[byte & 0x0F];
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return wxString::FromAscii(escaped.c_str());
}

namespace {

// A URL handle holding the parsed URL; null when the text is no URL.
CURLU* ParsedUrl(const wxString& url) {
  if (!CurlReady()) return nullptr;
  CURLU* handle = Curl().url();
  if (!handle) return nullptr;
  if (Curl().url_set(handle, CURLUPART_URL, url.utf8_str().data(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) !=
      CURLUE_OK) {
    Curl().url_cleanup(handle);
    return nullptr;
  }
  return handle;
}

// One part of a parsed URL as written; false when the URL has no such part.
bool UrlPart(CURLU* handle, CURLUPart part, wxString& text) {
  char* value = nullptr;
  if (Curl().url_get(handle, part, &value, 0) != CURLUE_OK || !value) return false;
  text = wxString::FromUTF8(value);
  Curl().free(value);
  return true;
}

}  // namespace

bool ParseUrlParts(const wxString& url, UrlParts& parts) {
  // libcurl reads "ftp:///x" as the host x: a URL without a host is no URL here.
  const size_t authority = url.find("://");
  if (authority != wxString::npos && url.Mid(authority + 3).StartsWith("/")) return false;
  CURLU* handle = ParsedUrl(url);
  if (!handle) return false;
  UrlParts parsed;
  UrlPart(handle, CURLUPART_SCHEME, parsed.scheme);
  UrlPart(handle, CURLUPART_USER, parsed.user);
  UrlPart(handle, CURLUPART_HOST, parsed.host);
  UrlPart(handle, CURLUPART_PORT, parsed.port);
  UrlPart(handle, CURLUPART_PATH, parsed.path);
  Curl().url_cleanup(handle);
  if (parsed.host.empty()) return false;
  parts = parsed;
  return true;
}

wxString EscapeUrlText(const wxString& text) {
  if (!CurlReady()) return wxString();
  const wxScopedCharBuffer utf8 = text.utf8_str();
  char* escaped = Curl().easy_escape(nullptr, utf8.data(), static_cast<int>(utf8.length()));
  if (!escaped) return wxString();
  wxString result = wxString::FromAscii(escaped);
  Curl().free(escaped);
  return result;
}

wxString FixLeadingCharacter(const wxString& c, const wxString& text) {
  if (text.empty()) return c.empty() ? wxString("/") : c;
  if (c.empty()) return text;
  const wxUniChar first = c[0];
  if (text[0] != first) return c + text;
  size_t skip = 0;
  while (skip < text.length() && text[skip] == first) ++skip;
  return c + text.Mid(skip);
}

wxString FixTrailingCharacter(const wxString& c, const wxString& text) {
  if (text.empty()) return c.empty() ? wxString("/") : c;
  if (c.empty()) return text;
  if (text.Last() != c[0]) return text + c;
  return text;
}

wxString GetProtocolPort(ProtocolType protocol) {
  switch (protocol) {
    case ProtocolTypeFTPSImplicit: return "990";
    case ProtocolTypeSFTP: return "22";
    default: return "21";
  }
}

bool IsFullFTPPath(ServerType serverType, const wxString& path) {
  if (path.empty()) return false;
  switch (serverType) {
    case ServerTypeAS400:
    case ServerTypeFileNameOnly:
    case ServerTypeHP3000VeSoft:
    case ServerTypeMVS:
    case ServerTypeOS9000:
      return false;
    case ServerTypeBS2000: return path[0] == ':';
    case ServerTypeOpenVMS: return path.Find(']') != wxNOT_FOUND && path.Find(':') != wxNOT_FOUND;
    case ServerTypeStratusVOS: return path[0] == '%';
    case ServerTypeTandemGuardian: return path[0] == '\\';
    default: return path[0] == '/';
  }
}

void ParseTandemGuardianPath(const wxString& path, wxString& system, wxString& volume,
                             wxString& subvolume, wxString& file) {
  for (const wxString& part : SplitStoredText(path, '.')) {
    if (part.StartsWith("\\")) {
      system = part;
    } else if (part.StartsWith("$")) {
      volume = part;
    } else if (volume.empty() || !subvolume.empty()) {
      file = part;
    } else {
      subvolume = part;
    }
  }
}

void SplitFTPPath(const wxString& path, ServerType serverType, wxString& directory, wxString& name,
                  bool& wholeName) {
  SplitPlainFTPPath(UnescapeUrlText(path), serverType, directory, name, wholeName);
}

void SplitPlainFTPPath(const wxString& path, ServerType serverType, wxString& directory, wxString& name,
                       bool& wholeName) {
  wxString p = path;
  switch (serverType) {
    case ServerTypeAS400:
    case ServerTypeFileNameOnly:
    case ServerTypeHP3000VeSoft:
    case ServerTypeMVS:
    case ServerTypeOS9000:
      name = p;
      return;
    case ServerTypeBS2000: {
      directory.clear();
      name = p;
      wholeName = true;
      const int dot = p.Find('.');
      if (dot == wxNOT_FOUND || static_cast<size_t>(dot) + 1 == p.length()) return;
      directory = p.Left(dot);
      name = p.Mid(dot + 1);
      wholeName = false;
      return;
    }
    case ServerTypeOpenVMS: {
      p = StripSurroundingSlashes(p);
      const int bracket = p.Find(']', true);
      if (bracket != wxNOT_FOUND && static_cast<size_t>(bracket) + 1 < p.length()) {
        directory = p.Left(bracket + 1);
        name = p.Mid(bracket + 1);
      } else if (bracket != wxNOT_FOUND) {
        const int dot = p.Find('.', true);
        if (dot == wxNOT_FOUND) {
          directory = p;
          name.clear();
        } else {
          directory = p.Left(dot) + "]";
          name = p.Mid(dot + 1, bracket - dot - 1);
        }
      } else {
        const int dot = p.Find('.', true);
        if (dot == wxNOT_FOUND) {
          directory.clear();
          name = p;
        } else {
          directory = p.Left(dot);
          name = p.Mid(dot + 1);
        }
      }
      return;
    }
    case ServerTypeStratusVOS: {
      p = StripSurroundingSlashes(p);
      const int greater = p.Find('>', true);
      if (greater == wxNOT_FOUND || static_cast<size_t>(greater) + 1 == p.length()) {
        directory.clear();
        name = p;
        wholeName = true;
      } else {
        directory = p.Left(greater);
        name = p.Mid(greater + 1);
      }
      return;
    }
    case ServerTypeTandemGuardian: {
      p = StripSurroundingSlashes(p);
      wxString system, volume, subvolume, file;
      ParseTandemGuardianPath(p, system, volume, subvolume, file);
      if (!system.empty()) directory = system + ".";
      const bool volumeAndSub = !volume.empty() && !subvolume.empty();
      if (!file.empty()) {
        if (volumeAndSub) {
          directory += volume + "." + subvolume;
          name = file;
        } else {
          directory.clear();
          name = p;
        }
      } else if (volumeAndSub) {
        directory += volume;
        name = subvolume;
      } else {
        directory.clear();
        name = p;
      }
      return;
    }
    default: {
      if (p == "/") {
        directory = "/";
        return;
      }
      const int slash = p.Find('/', true);
      if (slash == wxNOT_FOUND || static_cast<size_t>(slash) + 1 == p.length()) {
        directory.clear();
        name = p;
      } else {
        directory = slash == 0 ? wxString("/") : p.Left(slash);
        name = p.Mid(slash + 1);
      }
      return;
    }
  }
}

bool SplitFTPUrl(const wxString& url, ServerType serverType, wxString& directory, wxString& name,
                 bool& wholeName) {
  UrlParts parts;
  if (!ParseUrlParts(url, parts)) return false;
  SplitFTPPath(parts.path, serverType, directory, name, wholeName);
  return true;
}

wxString ParseRelativePath(const wxString& base, const wxString& relative) {
  wxString result = base;
  wxString rest = relative;
  if (relative.length() > 1 && (relative.StartsWith("..") || relative.Find("/../") != wxNOT_FOUND)) {
    int up;
    while ((up = rest.Find("../")) != wxNOT_FOUND) {
      rest.Remove(up, 3);
      const int slash = result.Find('/', true);
      if (slash != wxNOT_FOUND) result.Truncate(slash);
    }
  }
  result = result + "/" + rest;
  while (result.Replace("/./", "/") > 0) {
  }
  return result;
}

}  // namespace kor
