// Remote path rules by server type.
#include "NetPath.h"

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

wxString UnescapeUrlText(const wxString& text) {
  if (!CurlReady()) return text;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  int length = 0;
  char* decoded = Curl().easy_unescape(nullptr, utf8.data(), static_cast<int>(utf8.length()), &length);
  if (!decoded) return text;
  wxString result = wxString::FromUTF8(decoded, length);
  Curl().free(decoded);
  // Bytes that are no UTF-8 text leave the path as it was given.
  if (result.empty() && length > 0) return text;
  return result;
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
  wxString p = UnescapeUrlText(path);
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
  if (!CurlReady()) return false;
  CURLU* handle = Curl().url();
  if (!handle) return false;
  bool ok = false;
  if (Curl().url_set(handle, CURLUPART_URL, url.utf8_str().data(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* path = nullptr;
    if (Curl().url_get(handle, CURLUPART_PATH, &path, 0) == CURLUE_OK && path) {
      SplitFTPPath(wxString::FromUTF8(path), serverType, directory, name, wholeName);
      Curl().free(path);
      ok = true;
    }
  }
  Curl().url_cleanup(handle);
  return ok;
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
