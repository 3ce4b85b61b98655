// The editor's open project.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "qmList.h"
#include "qmProjectFile.h"

class qmProjectFileList;
class ToolData;

// What the project asks of the machine and the main window; tests inject their own.
class qmProjectHost {
 public:
  virtual ~qmProjectHost() = default;
  virtual wxString HostName();
  virtual wxString LoginName();
  // The main window's native handle, 0 when there is none.
  virtual uint64_t WindowHandle() { return 0; }
  // A warning for the user (the window layer shows it; without one it is logged).
  virtual void ShowMessage(const wxString& text, const wxString& caption);
};

// The one open project: its shared and per-user files and every question the editor asks
// about them. Main thread only. No operation changes the working directory: relative paths
// resolve against the project directory.
class qmProject : public qmProjectOwner {
 public:
  enum GF { GF_WORDFILE = 0, GF_TAGFILE = 1 };

  static qmProject* GetInstance();
  // Deletes the project and both file objects (neither flushed nor closed first).
  static void DeleteInstance();
  // Replaces the machine and window answers (null: the real ones); kept across instances.
  static void SetHost(qmProjectHost* host);

  virtual ~qmProject();

  bool OpenProject(const wchar_t* path, bool flag);
  bool CreateProject(const wchar_t* path, bool overwrite);
  void CloseProject(bool keepFiles);
  bool IsOpen() const { return open; }
  bool IsProject(const wchar_t* path = nullptr);
  bool GetProjectFileInst(const wchar_t* path, bool flag);
  wxString GenPrjUser(const wchar_t* path);
  wxString GetProjectFile() const { return projectFile; }
  wxString GetUserProjectFile() const { return userFile; }
  void UpdatePRJFiles();

  wxString GetProjectDirectory(bool* remote);
  wxString GetProjectDirectory() override { return GetProjectDirectory(nullptr); }
  bool SetProjectDirectory(const wchar_t* dir);
  wxString GetFullPath(const wchar_t* path) override;
  wxString GetRelativeFilePath(wxString path, bool = false);
  uint64_t GetProjectKey(wxString& path, bool useWindow);

  wxDateTime GetStartTime();
  bool SetWorkingTime();
  wxTimeSpan GetWorkingTime();

  wxString GetPInfo(const wchar_t* key, bool user);
  bool SetPInfo(const wchar_t* key, const wchar_t* value, bool user);
  wxString GetFile(GF which);
  bool SetFile(const wchar_t* path, GF which);
  bool GetCTagFileCreate(bool defaultValue);
  bool SetCTagFileCreate(bool value);
  wxString GetDefOutPath();
  bool SetDefOutPath(const wchar_t* path);
  wxString GetLastBkComment();
  bool SetBkComment(const wchar_t* text);
  wxString GetScriptInfo(const wchar_t* name, const wchar_t* key);
  bool SetScriptInfo(const wchar_t* name, const wchar_t* key, const wchar_t* value);
  int GetOpenFiles(wxArrayString& files, wxString& perspective);
  void SetOpenFiles(wxArrayString& files, const wxString& perspective);
  bool ResetOpenFileList();
  void SetActiveOpenFile(wxString path);
  wxString GetActiveOpenFile();
  wxString GetWindowPosition(const wchar_t* file);
  bool SetWindowPosition(const wchar_t* file, const wchar_t* text);
  int GetOpenLines(const wchar_t* file);
  bool SetOpenLines(const wchar_t* file, int lines);
  void GetPrjTools(std::vector<ToolData*>& tools);
  void SetPrjTools(std::vector<ToolData*>& tools);

  // Folders and files.
  int AddFolder(const wchar_t* name);
  int AddFile(const wchar_t* folder, const wchar_t* file, bool relative, bool autoPlace, wxString* stored);
  int AddFiles(const wchar_t* folder, qmArray<wxString, const wxString&>& files, bool relative, bool autoPlace);
  // `names`: names each ended by U+0000, the list ended by an empty name.
  int AddFiles(const wchar_t* folder, const wchar_t* dir, const wchar_t* names, bool relative, bool autoPlace);
  int AddDynamicFolder(const wchar_t* folder, const wchar_t* dir);
  int GetFolders(qmArray<wxString, const wxString&>& out, const wchar_t* parent);
  int GetFolders();
  int GetFolderFiles(const wchar_t* folder);
  int GetFiles(const wchar_t* folder, qmArray<wxString, const wxString&>& out, bool full);
  int GetAllFiles(qmArray<wxString, const wxString&>& out, bool full, bool withDynamic);
  static bool IsDynFolder(wxString entry) { return !entry.empty() && entry.Last() == '/'; }
  static bool IsExtDepFolder(const wchar_t* name);
  int ExpandDynFolder(qmArray<wxString, const wxString&>& out, const wchar_t* folder, const wchar_t* entry, bool full,
                      int limit, bool skipDot);
  void ExpandDynFolders(const wchar_t* name, const wchar_t* dir, qmArray<wxString, const wxString&>& out, bool full,
                        int& count, bool recurse, const wchar_t* base, int limit, bool skipDot);
  wxString GetFolderFilter(const wchar_t* folder);
  bool SetFolderFilter(const wchar_t* folder, const wchar_t* filter);
  wxString GetParentFolderFilter(const wchar_t* folder);
  wxString FindDynamicFolderFilter(const wchar_t* path);
  bool GetFilterDotFilesDirs();
  bool IncludeSubFolders(bool write, bool value);
  void MaxDFI(int limit) { dynamicItemLimit = limit; }
  bool GetFolderOpenFlag(const wchar_t* folder);
  void SetFolderOpenFlag(const wchar_t* folder, bool open);
  wxString GetFtpFolderSettings(const wchar_t* folder);
  bool MoveFile(const wchar_t* item, const wchar_t* from, const wchar_t* to);
  bool MoveFolder(const wchar_t* folder, const wchar_t* from, const wchar_t* to);
  bool RemoveFile(const wchar_t* folder, const wchar_t* file);
  bool RemoveFolder(const wchar_t* folder, bool flag);
  bool RenameFolder(const wchar_t* from, const wchar_t* to);
  // Renames the file on disk (never over an existing file) and in the project.
  bool RenameFile(const wchar_t* folder, const wchar_t* from, const wchar_t* to);

  // The two file objects (null when none is attached).
  qmProjectFile* GetSharedFile() const { return sharedFile.get(); }
  qmProjectFile* GetUserFile() const { return userFileObject.get(); }

  // One directory entry as ProjectFindFiles lists it.
  struct tagFILEFIND {
    wxString name;  // as found in the directory, no path
    bool isDir = false;
  };
  typedef qmList<tagFILEFIND, const tagFILEFIND&> FileFindList;

  // Appends one level of `dir` (an absolute path as it stands; relative names resolve against
  // the thread's wxSetPath folder):
  // every sub-directory, then every file that passes the wildcard list `filter`; names that
  // begin with "." are left out when `skipDot`. Returns the number appended, 0 when the
  // directory cannot be opened.
  static int ProjectFindFiles(FileFindList* list, const wchar_t* dir, const wchar_t* filter, bool skipDot);

 private:
  qmProject() = default;
  // The XML forms key their files by the opened file's folder; the project keys them by the
  // project directory. Brings the in-memory keys in line (keys are never written).
  void RekeyXmlFiles();
  qmProjectHost& Host();
  // The files section of a folder as AddFile and GetFiles name it.
  wxString FolderSection(const wchar_t* folder);
  // Adds one stored path to a section unless it is there already (its position then).
  int AddEntry(wxString section, const wxString& path, const wchar_t* base);
  // One directory level of a dynamic folder, `here` its full path; `visited` ends link loops.
  // `inherited`, when given, is what GetParentFolderFilter(name) answers (the parent level's
  // filter), so that it is not looked up again.
  void ExpandLevel(const wxString& name, const wxString& here, std::deque<wxString>& out, bool full,
                   int& count, bool recurse, const wxString& base, int limit, bool skipDot, class qmVisitedDirs& visited,
                   const wxString* inherited);

  bool open = false;
  bool creating = false;
  int dynamicItemLimit = -1;
  int dotFileCache = -1;
  wxString userFileSuffix;
  wxDateTime startTime;
  wxString projectFile;
  wxString userFile;
  std::unique_ptr<qmProjectFile> sharedFile;
  std::unique_ptr<qmProjectFile> userFileObject;
  qmProjectFileList* projectList = nullptr;
};
