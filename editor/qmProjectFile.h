// One interface over a project's shared and per-user files: named sections holding keys with
// typed values, the project's folders and their files, and its tools. The XML form is the one
// the program creates; the older INI form is opened and changed, never created.
#pragma once
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "qmArray.h"
#include "wxSection.h"

class ToolData;

// What a project file asks of the project that owns it.
class qmProjectOwner {
 public:
  virtual ~qmProjectOwner() = default;
  // The full path of a path as the project stores it (relative to the project directory).
  virtual wxString GetFullPath(const wchar_t* path) = 0;
  virtual wxString GetProjectDirectory() = 0;
};

class qmProjectFile {
 public:
  typedef bool (*EnumCallback)(wxString* key, wxString* value, long context, bool& remove);

  virtual ~qmProjectFile() = default;

  // Opens `path` in the XML form, else the INI form; with `create` a new XML file. Null with
  // no owner or when neither form opens the file. The caller owns the result.
  static qmProjectFile* GetInstance(const wchar_t* path, bool readOnly, bool create, qmProjectOwner* owner);

  virtual int AddFolder(const wchar_t* folder) = 0;
  virtual bool WriteInt(const wchar_t* section, const wchar_t* key, long long value) = 0;
  virtual long long GetInt(const wchar_t* section, const wchar_t* key, long long def) = 0;
  virtual bool DelKey(const wchar_t* section, const wchar_t* key) = 0;
  virtual int GetSectionKeys(const wchar_t* section, wxArrayString& keys) = 0;
  virtual int GetSectionKeys(const wchar_t* section) = 0;
  // The project file and the per-user file the form writes to; both forms keep them alike.
  virtual wxString GetProjectFile() const { return projectFile_; }
  virtual void SetProjectFile(const wchar_t* path) { projectFile_ = path ? path : L""; }
  virtual void SetProjectUserFile(const wchar_t* path) { userFile_ = path ? path : L""; }
  virtual wxString GetProjectUserFile() const { return userFile_; }
  virtual bool Open(const wchar_t* path, bool readOnly, bool create) = 0;
  virtual void FixFolderBug() = 0;
  virtual bool GetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) = 0;
  virtual bool SetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) = 0;
  virtual bool GetBool(const wchar_t* section, const wchar_t* key, bool def) = 0;
  virtual wxString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def = nullptr) = 0;
  virtual bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) = 0;
  virtual bool WriteBool(const wchar_t* section, const wchar_t* key, bool value) = 0;
  // Writes the file; false (the old file unchanged, the tree kept) when that failed.
  virtual bool Flush() = 0;
  virtual void Close() = 0;
  virtual int GetSectionValues(const wchar_t* section, wxArrayString& values) = 0;
  virtual void AddSection(const wchar_t* section) = 0;
  virtual wxSection* GetSection(const wchar_t* section) = 0;
  virtual int GetSections(qmArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                          qmArray<wxString, const wxString&>* exclude) = 0;
  virtual int RenumberKeys(const wchar_t* section, int first, const wchar_t* format) = 0;
  virtual bool RenameSection(const wchar_t* oldName, const wchar_t* newName) = 0;
  virtual bool DelSection(const wchar_t* section) = 0;
  virtual bool EnumKeys(const wchar_t* section, EnumCallback callback, long context) = 0;
  virtual bool RenameFile(const wchar_t* folder, const wchar_t* oldPath, const wchar_t* newPath) = 0;
  virtual bool FileInProject(const wchar_t* path, wxString* found) = 0;
  virtual bool RemoveFile(const wchar_t* folder, const wchar_t* path) = 0;
  virtual bool RemoveFolder(const wchar_t* folder, bool withSubfolders) = 0;
  virtual bool RenameFolder(const wchar_t* oldName, const wchar_t* newName) = 0;
  virtual bool MoveFolder(const wchar_t* folder, const wchar_t* oldParent, const wchar_t* newParent) = 0;
  virtual bool MoveFile(const wchar_t* path, const wchar_t* fromFolder, const wchar_t* toFolder) = 0;
  virtual int GetFolders(qmArray<wxString, const wxString&>& folders, const wchar_t* extension) = 0;
  virtual wxString GetFolderSectionString(const wchar_t* folder) = 0;
  virtual wxString GetFolderSecSep() = 0;
  virtual bool GetTools(std::vector<ToolData*>& tools) = 0;
  virtual void SetTools(std::vector<ToolData*>& tools) = 0;

  // The record form shared by both forms: upper-case hex of each byte, then of the byte sum.
  static wxString EncodeRecord(const void* data, unsigned size) { return wxSection::StructToText(data, size); }
  static bool DecodeRecord(const wxString& text, void* data, unsigned size) {
    return wxSection::TextToStruct(text, data, size);
  }

 protected:
  wxString projectFile_;
  wxString userFile_;
};
