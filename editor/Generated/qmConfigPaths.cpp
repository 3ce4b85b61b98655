// Where the configuration files, the program, its resources and the shared configuration
// lie, and the session's private temporary folder.
#include "qmConfig.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "Folders.h"
#include "SimpleLogger.h"
#include "korHelpers.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

// Session folders made by this process, the only ones RemoveSessionTempDir removes.
std::vector<wxString>& CreatedSessionDirs() {
  static std::vector<wxString> dirs;
  return dirs;
}

std::function<void(const wxString&)>& PermissionsHandler() {
  static std::function<void(const wxString&)> handler;
  return handler;
}

void ReportPermissionsProblem(const wxString& dir) {
  QM_LOG << qmConfig::PermissionsProblemMessage(dir) << std::endl;
  if (PermissionsHandler())
    PermissionsHandler()(dir);
}

wxString WithSeparator(const wxString& dir, bool withSeparator) {
  if (!withSeparator || dir.EndsWith("/"))
    return dir;
  return dir + "/";
}

bool IsUsableDir(const wxString& dir) {
  return wxFileName::DirExists(dir) && wxFileName::IsDirReadable(dir) && wxFileName::IsDirWritable(dir);
}

// Removes one entry below the folder `parentFd`, recursing into folders; symbolic links are
// removed themselves, never followed.
void RemoveEntryAt(int parentFd, const char* name) {
  struct stat st {};
  if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return;
  if (S_ISDIR(st.st_mode)) {
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      if (DIR* dir = ::fdopendir(fd)) {
        while (const dirent* e = ::readdir(dir)) {
          if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            RemoveEntryAt(::dirfd(dir), e->d_name);
        }
        ::closedir(dir);
      } else {
        ::close(fd);
      }
    }
    ::unlinkat(parentFd, name, AT_REMOVEDIR);
  } else {
    ::unlinkat(parentFd, name, 0);
  }
}

}  // namespace

void qmConfig::Init(const wxString& programPath, const wxString& alternateConfig) {
  QM_LOG << "Setting up configuration paths." << std::endl;
  SetupPaths(programPath, alternateConfig);
}

wxString qmConfig::ResolveConfigFile(const wxString& defaultFile, const wxString& alternateConfig) {
  if (alternateConfig.empty())
    return defaultFile;
  QM_LOG << "Checking for alternate configuration path: " << alternateConfig << std::endl;
  wxFileName candidate(alternateConfig);
  candidate.MakeAbsolute();
  if (wxFileName::DirExists(candidate.GetPath())) {
    QM_LOG << "Alternate configuration path exists." << std::endl;
    candidate.SetFullName("qmx.conf");
  } else {
    QM_LOG << "Alternate configuration path does not exists." << std::endl;
  }
  QM_LOG << "Checking for alternate configuration file: " << candidate.GetFullPath() << std::endl;
  // Only an existing "qmx.conf" is ever taken; an alternate file is never created.
  if (candidate.GetFullName() == "qmx.conf" && wxFileName::FileExists(candidate.GetFullPath())) {
    QM_LOG << "Alternate configuration file exists." << std::endl;
    return candidate.GetFullPath();
  }
  QM_LOG << "Alternate configuration file does not exist." << std::endl;
  return defaultFile;
}

void qmConfig::SetupPaths(const wxString& programPath, const wxString& alternateConfig) {
  const wxString dataDir = platform::UserDataDir(platform::kEditorProduct);
  QM_LOG << "Checking if default configuration path exists: " << dataDir << std::endl;
  if (!wxFileName::DirExists(dataDir)) {
    QM_LOG << "Creating default configuration path: " << dataDir << std::endl;
    if (!platform::MakePrivateDirs(dataDir))
      QM_LOG << "Unable to create default configuration path." << std::endl;
  }

  configPath_ = ResolveConfigFile(dataDir + "/qmx.conf", alternateConfig);
  QM_LOG << "Using configuration file: " << configPath_ << std::endl;
  volatilePath_ = configPath_ + "_vol";

  QM_LOG << "Searching for application executable path." << std::endl;
  wxString bin = kor::GetAppPath(false);
  if (bin.empty() && !programPath.empty()) {
    wxFileName program(programPath);
    program.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    bin = program.GetFullPath();
    QM_LOG << "Checking application executable path as symbolic link." << std::endl;
    char target[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink(bin.fn_str(), target, PATH_MAX);
    if (n > 0) {
      bin = wxString(target, wxConvLibc, static_cast<size_t>(n));
      QM_LOG << "Resolved link path to: " << bin << std::endl;
    }
    // The program's own folder, not the program.
    bin = wxFileName(bin).GetPath();
  }
  if (!bin.empty()) {
    wxFileName dir = wxFileName::DirName(bin);
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    bin = dir.GetPath();
  }
  binDir_ = bin;
  QM_LOG << "Using bin directory: " << binDir_ << std::endl;

  shareDir_ = platform::SharedResourcesDir(platform::kEditorProduct);
  QM_LOG << "Using share directory: " << shareDir_ << std::endl;

  const wxString common = platform::CommonDir();
  QM_LOG << "Checking if common configuration path exists: " << common << std::endl;
  if (!wxFileName::DirExists(common)) {
    QM_LOG << "Creating common configuration path: " << common << std::endl;
    if (!platform::MakePrivateDirs(common))
      QM_LOG << "Unable to create common configuration path." << std::endl;
  }
  commonConfigDir_ = common;
}

wxString qmConfig::TempPath(bool withSeparator) const { return WithSeparator(tempDir_, withSeparator); }
wxString qmConfig::BinPath(bool withSeparator) const { return WithSeparator(binDir_, withSeparator); }
wxString qmConfig::SharePath(bool withSeparator) const { return WithSeparator(shareDir_, withSeparator); }
wxString qmConfig::CommonConfigPath(bool withSeparator) const {
  return WithSeparator(commonConfigDir_, withSeparator);
}
wxString qmConfig::ConfigPath(bool withSeparator) const {
  return WithSeparator(wxFileName(configPath_).GetPath(), withSeparator);
}

void qmConfig::SetPermissionsProblemHandler(std::function<void(const wxString& dir)> handler) {
  PermissionsHandler() = std::move(handler);
}

wxString qmConfig::PermissionsProblemMessage(const wxString& dir) {
  return wxGetTranslation("There is a permissions problem with Quillmark's temporary files directory:\n\n") +
         dir +
         wxGetTranslation("\n\nPlease allow read and write access to this directory.\nRestart Quillmark "
                          "once the directory permissions are corrected.");
}

wxString qmConfig::CreateSessionTempDir() {
  // A fresh name is tried a few times: the folder must be new, so that no folder made by
  // someone else (in a shared base such as /tmp) is ever taken for ours.
  for (int attempt = 0; attempt < 16; ++attempt) {
    QM_LOG << "Creating session id." << std::endl;
    wxString login = wxGetUserId();
    login.Replace("/", "");
    login.Replace("\\", "");
    sessionId_ = kor::GenerateUUID() + wxString::Format("%ld", static_cast<long>(::getpid())) + login;
    QM_LOG << "Session id: " << sessionId_ << std::endl;

    wxString base;
    wxString candidate;
    if (!tempPath.empty()) {
      base = WithSeparator(tempPath, true);
      candidate = base + sessionId_;
    } else {
      const wxString home = wxGetHomeDir();
      QM_LOG << "Detected user home directory: " << home << std::endl;
      if (!IsUsableDir(home)) {
        ReportPermissionsProblem(home);
        return wxString();
      }
      base = WithSeparator(home, true) + ".kor/";
      QM_LOG << "Using base temporary files directory: " << base << std::endl;
      if (!wxFileName::DirExists(base) && !platform::MakePrivateDirs(base)) {
        QM_LOG << "Unable to create base temp directory." << std::endl;
        return wxString();
      }
      QM_LOG << "Base temp directory created successfully." << std::endl;
      candidate = base + sessionId_;
    }
    if (!IsUsableDir(base)) {
      ReportPermissionsProblem(base);
      return wxString();
    }

    QM_LOG << "Using temp directory: " << candidate << std::endl;
    QM_LOG << "Creating temp directory." << std::endl;
    if (::mkdir(candidate.utf8_str(), 0700) != 0) {
      if (errno == EEXIST)
        continue;
      QM_LOG << "Unable to create temp directory." << std::endl;
      return wxString();
    }
    QM_LOG << "Temp directory created successfully." << std::endl;
    if (IsUsableDir(candidate)) {
      CreatedSessionDirs().push_back(candidate);
      return candidate;
    }
    ::rmdir(candidate.utf8_str());
  }
  QM_LOG << "Unable to create temp directory." << std::endl;
  return wxString();
}

void qmConfig::RemoveSessionTempDir() {
  for (const wxString& path : CreatedSessionDirs()) {
    const wxFileName dir(path);
    const int parent = ::open(dir.GetPath().utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
      RemoveEntryAt(parent, dir.GetFullName().utf8_str());
      ::close(parent);
    }
  }
  CreatedSessionDirs().clear();
}
