// The open project: life cycle, the per-user file, the project directory and stored paths,
// start and working time, and the single values of the two files.
#include "qmProject.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <ctime>

#include <wx/thread.h>
#include <wx/utils.h>

#include "kor_util.h"
#include "qmCtagsRun.h"
#include "qmProjectFileList.h"
#include "qmProjectPaths.h"
#include "qmProjectXMLFile.h"
#include "qmRemoteFileText.h"
#include "wxIni.h"
#include "wxTrimBoth.h"

namespace {

qmProject* projectInstance = nullptr;
qmProjectHost* injectedHost = nullptr;

const wchar_t kPI[] = L"Project Information";
const wchar_t kSignature[] = L"QM Proj: v.1";

// "Project Start" is the C library's broken-down time as stored since the first versions:
// 56 bytes on this platform. The zone name pointer is never stored.
static_assert(sizeof(std::tm) == 56, "the stored start record is 56 bytes");

bool IsProjectRemotePath(const wxString& path) { return path.Find("ftp://") != wxNOT_FOUND; }

bool ProjectPathExists(const wxString& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.fn_str(), &st) == 0;
}

void CheckMainThread() { wxASSERT_MSG(wxThread::IsMain(), "the project is used on the main thread only"); }

bool WriteStartRecord(qmProjectFile* file, const std::tm& when) {
  unsigned char bytes[sizeof(std::tm)];
  std::memcpy(bytes, &when, sizeof bytes);
  std::memset(bytes + offsetof(std::tm, tm_zone), 0, sizeof(when.tm_zone));
  return file->SetStruct(kPI, L"Project Start", bytes, sizeof bytes);
}

bool ReadStartRecord(qmProjectFile* file, std::tm& when) {
  unsigned char bytes[sizeof(std::tm)];
  if (!file->GetStruct(kPI, L"Project Start", bytes, sizeof bytes)) return false;
  std::memcpy(&when, bytes, sizeof bytes);
  when.tm_zone = nullptr;  // a stored address means nothing in this process
  return true;
}

}  // namespace

wxString qmProjectHost::HostName() { return wxGetHostName(); }
wxString qmProjectHost::LoginName() { return wxGetUserId(); }

qmProject* qmProject::GetInstance() {
  if (!projectInstance) projectInstance = new qmProject();
  return projectInstance;
}

void qmProject::DeleteInstance() {
  delete projectInstance;
  projectInstance = nullptr;
}

void qmProject::SetHost(qmProjectHost* host) { injectedHost = host; }

qmProjectHost& qmProject::Host() {
  static qmProjectHost real;
  return injectedHost ? *injectedHost : real;
}

qmProject::~qmProject() = default;

// ---- Life cycle ----

bool qmProject::OpenProject(const wchar_t* path, bool flag) {
  CheckMainThread();
  open = false;
  creating = false;
  dynamicItemLimit = -1;
  dotFileCache = -1;
  if (!path || !ProjectPathExists(path)) return false;
  if (!GetProjectFileInst(path, flag)) return false;
  if (!IsProject(path)) return false;
  RekeyXmlFiles();
  projectList = qmProjectFileList::GetInstance();
  if (projectList) {
    projectList->AddToProjectList(path, true);
    GetStartTime();
    sharedFile->FixFolderBug();
  }
  open = true;
  // The close looks for a ctags program while none is set: it is looked for meanwhile.
  qmCtagsProbeAhead();
  return true;
}

bool qmProject::GetProjectFileInst(const wchar_t* path, bool flag) {
  if (!sharedFile) {
    sharedFile.reset(qmProjectFile::GetInstance(path, flag, creating, this));
    if (!sharedFile) return false;
  }
  if (userFileObject) return false;
  sharedFile->SetProjectFile(path);
  projectFile = path ? path : L"";
  const wxString user = GenPrjUser(path);
  userFileObject.reset(qmProjectFile::GetInstance(user.wc_str(), flag, creating, this));
  if (!userFileObject) userFileObject.reset(qmProjectFile::GetInstance(user.wc_str(), flag, true, this));
  if (!userFileObject) return false;
  userFileObject->SetProjectUserFile(user.wc_str());
  userFile = user;
  return true;
}

bool qmProject::IsProject(const wchar_t*) {
  if (!sharedFile) return false;
  const wxString signature = sharedFile->GetString(L"Project ID", L"Signature");
  return !signature.empty() && signature.Find(kSignature) != wxNOT_FOUND;
}

bool qmProject::CreateProject(const wchar_t* path, bool overwrite) {
  CheckMainThread();
  open = false;
  creating = true;
  if (!path || !*path) return false;
  if (ProjectPathExists(path) && !overwrite) return false;
  if (!GetProjectFileInst(path, false)) return false;
  sharedFile->WriteString(L"Project ID", L"Signature", kSignature);
  sharedFile->WriteBool(kPI, L"Use Relative Directory", true);
  sharedFile->WriteBool(kPI, L"Relative to Project File", true);
  sharedFile->WriteString(kPI, L"Project Directory", GetProjectDirectory(nullptr).wc_str());
  sharedFile->WriteString(kPI, L"Include Sub Directories", L"1");
  GetStartTime();
  userFileObject->WriteInt(L"Active_Settings", L"Active_File_Display_Mode", -1);
  projectList = qmProjectFileList::GetInstance();
  if (projectList) {
    projectList->AddToProjectList(path, true);
    projectList->Flush();
  }
  const bool shared = sharedFile->Flush();
  const bool user = userFileObject->Flush();
  if (!shared || !user) return false;
  open = true;
  return true;
}

void qmProject::CloseProject(bool keepFiles) {
  CheckMainThread();
  bool duplicate = false;
  wxString path = projectFile;
  if (sharedFile && ProjectPathExists(path)) {
    const wxString shortName = wxGetShortFileName(path.wc_str());
    if (!shortName.empty()) path = shortName;
    if (projectList) {
      const wxArrayString list = projectList->GetProjectList();
      if (list.size() >= 2)
        for (size_t i = 0; i + 1 < list.size() && !duplicate; ++i) duplicate = list[i] == list.back();
      wxString copy = path;
      projectList->WriteString(L"Projects", path.wc_str(),
                               wxString::Format("%08llX", static_cast<unsigned long long>(GetProjectKey(copy, false))).wc_str());
    }
    SetWorkingTime();
  }
  if (sharedFile) sharedFile->Flush();
  if (userFileObject) userFileObject->Flush();
  if (projectList && !duplicate) projectList->Flush();
  if (!keepFiles) {
    if (sharedFile) sharedFile->Close();
    if (userFileObject) userFileObject->Close();
    sharedFile.reset();
    userFileObject.reset();
  }
  open = false;
  // A ctags program for the tag files, looked for again at every close until one is set.
  qmCtagsProbeEmptySetting();
}

void qmProject::UpdatePRJFiles() {
  if (sharedFile) sharedFile->Flush();
  if (userFileObject) userFileObject->Flush();
}

wxString qmProject::GenPrjUser(const wchar_t* path) {
  if (!path || !*path) return wxString();
  if (userFileSuffix.empty()) {
    wxString host = Host().HostName().BeforeFirst('.');
    const wxString login = Host().LoginName();
    userFileSuffix = "." + kor_util::ConvertNameToFilename(host.wc_str(), '_') + "." +
                     kor_util::ConvertNameToFilename(login.wc_str(), '_') + ".pui";
  }
  // Only a "." of the file name itself starts the extension, never one of a folder.
  wxString base(path);
  const int slash = base.Find('/', true);
  const int dot = base.Find('.', true);
  if (dot != wxNOT_FOUND && dot > slash) base = base.Left(static_cast<size_t>(dot));
  return base + userFileSuffix;
}

void qmProject::RekeyXmlFiles() {
  for (qmProjectFile* file : {sharedFile.get(), userFileObject.get()})
    if (auto* xml = dynamic_cast<qmProjectXMLFile*>(file))
      xml->RekeyFiles([this](const wxString& stored) { return GetFullPath(stored.wc_str()); });
}

// ---- Directory and paths ----

wxString qmProject::GetProjectDirectory(bool* remote) {
  wxString dir = sharedFile ? sharedFile->GetString(kPI, L"Project Directory") : wxString();
  if (dir.empty()) {
    const int slash = projectFile.Find('/', true);
    dir = slash == wxNOT_FOUND ? wxString() : projectFile.Left(static_cast<size_t>(slash));
  }
  if (remote) *remote = IsProjectRemotePath(dir);
  return dir;
}

bool qmProject::SetProjectDirectory(const wchar_t* dir) {
  if (!sharedFile) return false;
  const bool written = sharedFile->WriteString(kPI, L"Project Directory", dir);
  if (written) RekeyXmlFiles();
  return written;
}

wxString qmProject::GetFullPath(const wchar_t* path) {
  const wxString text = path ? path : L"";
  if (IsProjectRemotePath(text)) return text;
  bool remote = false;
  wxString dir = GetProjectDirectory(&remote);
  if (remote) {
    if (!text.StartsWith("/") || text.Find('|') != wxNOT_FOUND) return wxDoFtpPath(dir.wc_str(), text.wc_str());
    return text;
  }
  // A remote file of a local project ("account|/path", an address) is no file in the project's
  // folder; a relative name with a "|" in it ("notes|old.txt") is one.
  if (qmNamesRemoteFile(text)) return text;
  wxString resolved = text;
  struct stat st {};
  if (::stat(dir.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    const int slash = projectFile.Find('/', true);
    dir = slash == wxNOT_FOUND ? wxString() : projectFile.Left(static_cast<size_t>(slash) + 1);
    resolved = text.AfterLast('/');
  }
  return wxGetFullPath(resolved.wc_str(), dir.empty() ? nullptr : dir.wc_str());
}

wxString qmProject::GetRelativeFilePath(wxString path, bool) {
  bool remote = false;
  const wxString dir = GetProjectDirectory(&remote);
  const wxString base = dir.empty() ? wxString() : dir;
  const wxString full = wxGetLongFileName(path.wc_str(), remote || base.empty() ? nullptr : base.wc_str());
  if (remote) return full;
  wxString relative;
  if (wxGetPathRelativeTo(relative, full.wc_str(), base.wc_str()) && relative.length() >= 2) {
    if (relative.StartsWith("./") || relative.StartsWith(".\\")) relative = relative.Mid(2);
    return relative;
  }
  return full;
}

uint64_t qmProject::GetProjectKey(wxString& path, bool useWindow) {
  path = wxGetFullPath(path.wc_str());
  const wxString shortName = wxGetShortFileName(path.wc_str());
  if (!shortName.empty()) path = shortName;
  return useWindow ? Host().WindowHandle() : 0;
}

// ---- Start and working time ----

wxDateTime qmProject::GetStartTime() {
  std::tm stored {};
  if (sharedFile && ReadStartRecord(sharedFile.get(), stored) && stored.tm_hour <= 23 && stored.tm_mday >= 1 &&
      stored.tm_mday <= 31 && stored.tm_min <= 59 && stored.tm_sec <= 59 && stored.tm_mon <= 11 && stored.tm_year >= 0) {
    std::tm local = stored;
    const time_t seconds = std::mktime(&local);
    return seconds == static_cast<time_t>(-1) ? wxDateTime() : wxDateTime(wxLongLong(static_cast<long long>(seconds) * 1000));
  }
  struct stat st {};
  if (projectFile.empty() || ::stat(projectFile.fn_str(), &st) != 0) {
    const time_t now = std::time(nullptr);
    startTime = now == static_cast<time_t>(-1) ? wxDateTime() : wxDateTime(wxLongLong(static_cast<long long>(now) * 1000));
    return startTime;
  }
  startTime = st.st_mtime == static_cast<time_t>(-1)
                  ? wxDateTime()
                  : wxDateTime(wxLongLong(static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000));
  if (userFileObject) {
    const time_t now = std::time(nullptr);
    std::tm local {};
    if (localtime_r(&now, &local)) WriteStartRecord(userFileObject.get(), local);
  }
  return startTime;
}

wxTimeSpan qmProject::GetWorkingTime() {
  const long long stored = userFileObject ? userFileObject->GetInt(kPI, L"Working Time", 0) : 0;
  long long elapsed = 0;
  if (startTime.IsValid()) elapsed = (wxDateTime::UNow() - startTime).GetMilliseconds().GetValue();
  return wxTimeSpan::Milliseconds(stored + elapsed);
}

bool qmProject::SetWorkingTime() {
  if (!userFileObject) return false;
  const long long total = GetWorkingTime().GetMilliseconds().GetValue();
  if (!userFileObject->WriteInt(kPI, L"Working Time", total)) return false;
  GetStartTime();
  return true;
}

// ---- Single values ----

wxString qmProject::GetPInfo(const wchar_t* key, bool user) {
  qmProjectFile* file = user ? userFileObject.get() : sharedFile.get();
  return file ? file->GetString(kPI, key) : wxString();
}

bool qmProject::SetPInfo(const wchar_t* key, const wchar_t* value, bool user) {
  qmProjectFile* file = user ? userFileObject.get() : sharedFile.get();
  return file && file->WriteString(kPI, key, value);
}

wxString qmProject::GetFile(GF which) {
  return GetPInfo(which == GF_WORDFILE ? L"Project Wordfile" : L"Project Tagfile", false);
}

bool qmProject::SetFile(const wchar_t* path, GF which) {
  return SetPInfo(which == GF_WORDFILE ? L"Project Wordfile" : L"Project Tagfile", path, false);
}

bool qmProject::GetCTagFileCreate(bool defaultValue) {
  return sharedFile ? sharedFile->GetBool(kPI, L"Create Tagfile", defaultValue) : defaultValue;
}

bool qmProject::SetCTagFileCreate(bool value) { return sharedFile && sharedFile->WriteBool(kPI, L"Create Tagfile", value); }

wxString qmProject::GetDefOutPath() { return GetPInfo(L"Def Out Path", false); }

bool qmProject::SetDefOutPath(const wchar_t* path) {
  if (!sharedFile) return false;
  wxString text = path ? path : L"";
  text.Trim(true);
  const wxString stored = sharedFile->GetString(kPI, L"Def Out Path");
  if (!text.empty()) return text == stored || sharedFile->WriteString(kPI, L"Def Out Path", text.wc_str());
  if (stored.empty()) return true;
  return sharedFile->DelKey(kPI, L"Def Out Path");
}

wxString qmProject::GetLastBkComment() { return sharedFile ? sharedFile->GetString(L"Backup", L"LastComment") : wxString(); }

bool qmProject::SetBkComment(const wchar_t* text) {
  return sharedFile && sharedFile->WriteString(L"Backup", L"LastComment", text);
}

wxString qmProject::GetScriptInfo(const wchar_t* name, const wchar_t* key) {
  return sharedFile ? sharedFile->GetString(("Script" + wxString(name ? name : L"")).wc_str(), key) : wxString();
}

bool qmProject::SetScriptInfo(const wchar_t* name, const wchar_t* key, const wchar_t* value) {
  return sharedFile && sharedFile->WriteString(("Script" + wxString(name ? name : L"")).wc_str(), key, value);
}

int qmProject::GetOpenFiles(wxArrayString& files, wxString& perspective) {
  if (!userFileObject) return 0;
  const int count = userFileObject->GetSectionValues(L"Open Files", files);
  perspective = userFileObject->GetString(kPI, L"MDIPerspective");
  return count;
}

void qmProject::SetOpenFiles(wxArrayString& files, const wxString& perspective) {
  if (!userFileObject) return;
  for (const wxString& file : files) userFileObject->WriteString(L"Open Files", GetFullPath(file.wc_str()).wc_str(), file.wc_str());
  userFileObject->WriteString(kPI, L"MDIPerspective", perspective.wc_str());
}

bool qmProject::ResetOpenFileList() {
  if (!userFileObject || !userFileObject->DelSection(L"Open Files")) return false;
  userFileObject->DelSection(L"Open Pos");
  userFileObject->DelSection(L"Open Lines");
  return true;
}

void qmProject::SetActiveOpenFile(wxString path) {
  if (userFileObject) userFileObject->WriteString(L"Active Settings", L"Active File", path.wc_str());
}

wxString qmProject::GetActiveOpenFile() {
  return userFileObject ? userFileObject->GetString(L"Active Settings", L"Active File") : wxString();
}

wxString qmProject::GetWindowPosition(const wchar_t* file) {
  return userFileObject ? userFileObject->GetString(L"Open Pos", file) : wxString();
}

bool qmProject::SetWindowPosition(const wchar_t* file, const wchar_t* text) {
  return userFileObject && userFileObject->WriteString(L"Open Pos", file, text);
}

int qmProject::GetOpenLines(const wchar_t* file) {
  return userFileObject ? static_cast<int>(userFileObject->GetInt(L"Open Lines", file, 0)) : 0;
}

bool qmProject::SetOpenLines(const wchar_t* file, int lines) {
  return userFileObject && userFileObject->WriteInt(L"Open Lines", file, lines);
}

void qmProject::GetPrjTools(std::vector<ToolData*>& tools) {
  if (sharedFile) sharedFile->GetTools(tools);
}

void qmProject::SetPrjTools(std::vector<ToolData*>& tools) {
  if (sharedFile) sharedFile->SetTools(tools);
}
