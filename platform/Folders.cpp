// XDG folder mapping and private folder creation.
#include "Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "ExecutablePath.h"

namespace platform {

const char* const kEditorProduct = "Quillmark";
const char* const kCompareProduct = "TwinlensX Lite";
const char* const kMakerCommon = "Korvane/Common";

namespace {
wxString EnvPath(const char* name) {
  const char* v = std::getenv(name);
  // XDG says relative values are invalid and must be ignored.
  if (v && v[0] == '/') return wxString::FromUTF8(v);
  return wxString();
}
wxString Trim(wxString p) {
  while (p.length() > 1 && p.EndsWith("/")) p.RemoveLast();
  return p;
}
}  // namespace

wxString HomeDir() {
  wxString h = EnvPath("HOME");
  if (!h.empty()) return Trim(h);
  if (const passwd* pw = getpwuid(getuid())) {
    if (pw->pw_dir) return Trim(wxString::FromUTF8(pw->pw_dir));
  }
  return "/tmp";
}

wxString ConfigHome() {
  wxString v = EnvPath("XDG_CONFIG_HOME");
  return v.empty() ? HomeDir() + "/.config" : Trim(v);
}

wxString StateHome() {
  wxString v = EnvPath("XDG_STATE_HOME");
  return v.empty() ? HomeDir() + "/.local/state" : Trim(v);
}

wxString RuntimeDir() {
  wxString v = EnvPath("XDG_RUNTIME_DIR");
  if (v.empty()) return v;
  struct stat st;
  if (::stat(v.utf8_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return wxString();
  return Trim(v);
}

wxString UserDataDir(const wxString& product) { return ConfigHome() + "/" + product; }

wxString LogsDir(const wxString& product) { return StateHome() + "/" + product + "/Logs"; }

wxString CommonDir() { return ConfigHome() + "/" + kMakerCommon; }

wxString SharedResourcesDir(const wxString& product) {
  wxString v = EnvPath("QM_RESOURCES_DIR");
  if (!v.empty()) return Trim(v);
  wxString exe = ExecutablePath();
  if (!exe.empty()) {
    wxString dir = exe.BeforeLast('/');
    struct stat st;
    wxString beside = dir + "/resources";
    if (::stat(beside.utf8_str(), &st) == 0 && S_ISDIR(st.st_mode)) return beside;
    // <prefix>/bin/program -> <prefix>/share/<product>
    wxString prefix = dir.BeforeLast('/');
    if (!prefix.empty()) return prefix + "/share/" + product;
  }
  return "/usr/share/" + product;
}

bool MakePrivateDirs(const wxString& path) {
  std::string p = path.utf8_string();
  if (p.empty()) return false;
  struct stat st;
  if (::stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
