// The older INI form of a project file, over the program's INI class. It opens and changes
// existing files but never creates one; changes reach the disk at Flush, when the file is
// closed and when the object is destroyed. Folders are listed in "Group" ("Sources - Tests" for a
// nested one) and their files lie in "Files - " + the folder's full name, keyed "0", "1", ….
#pragma once
#include "qmProjectFile.h"
#include "wxIni.h"

// The length of `folder` when `candidate` is that folder or, with `withSubfolders`, a folder
// nested in it at any depth; 0 otherwise.
int wxMatchProjectFolder(const wchar_t* folder, const wchar_t* candidate, bool withSubfolders);

class qmProjectINIFile : public qmProjectFile {
 public:
  explicit qmProjectINIFile(qmProjectOwner* owner = nullptr) : ini(nullptr, wxIni::openReadWrite), owner_(owner) {}
  ~qmProjectINIFile() override = default;

  int AddFolder(const wchar_t* folder) override;
  bool WriteInt(const wchar_t* section, const wchar_t* key, long long value) override;
  long long GetInt(const wchar_t* section, const wchar_t* key, long long def) override;
  bool DelKey(const wchar_t* section, const wchar_t* key) override;
  int GetSectionKeys(const wchar_t* section, wxArrayString& keys) override;
  int GetSectionKeys(const wchar_t* section) override;
  bool Open(const wchar_t* path, bool readOnly, bool create) override;
  void FixFolderBug() override {}
  bool GetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) override;
  bool SetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) override;
  bool GetBool(const wchar_t* section, const wchar_t* key, bool def) override;
  wxString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def = nullptr) override;
  bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) override;
  bool WriteBool(const wchar_t* section, const wchar_t* key, bool value) override;
  // Writes the pending changes into the file as Close does (only the changed sections, the
  // rest of the file as it was), through a new file renamed over the old one. False when they
  // could not be written: the file stays as it was, the changes stay pending for the next try.
  bool Flush() override { return ini.Flush(); }
  void Close() override { ini.Close(); }
  int GetSectionValues(const wchar_t* section, wxArrayString& values) override;
  void AddSection(const wchar_t* section) override { AddSectionINI(section); }
  wxSection* AddSectionINI(const wchar_t* section);
  wxSection* GetSection(const wchar_t* section) override;
  int GetSections(qmArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                  qmArray<wxString, const wxString&>* exclude) override;
  int RenumberKeys(const wchar_t* section, int first, const wchar_t* format) override;
  bool RenameSection(const wchar_t* oldName, const wchar_t* newName) override;
  bool DelSection(const wchar_t* section) override;
  bool EnumKeys(const wchar_t* section, EnumCallback callback, long context) override;
  bool RenameFile(const wchar_t* folder, const wchar_t* oldPath, const wchar_t* newPath) override;
  bool FileInProject(const wchar_t* path, wxString* found) override;
  bool RemoveFile(const wchar_t* folder, const wchar_t* path) override;
  bool RemoveFolder(const wchar_t* folder, bool withSubfolders) override;
  bool RenameFolder(const wchar_t* oldName, const wchar_t* newName) override;
  bool MoveFolder(const wchar_t* folder, const wchar_t* oldParent, const wchar_t* newParent) override;
  bool MoveFile(const wchar_t* path, const wchar_t* fromFolder, const wchar_t* toFolder) override;
  int GetFolders(qmArray<wxString, const wxString&>& folders, const wchar_t* extension) override;
  wxString GetFolderSectionString(const wchar_t* folder) override {
    return folder && *folder ? wxString("Files - ") : wxString();
  }
  wxString GetFolderSecSep() override { return " - "; }
  bool GetTools(std::vector<ToolData*>& tools) override;
  void SetTools(std::vector<ToolData*>&) override {}

  // Orders folder names by length, then by character codes.
  void Sort(qmArray<wxString, const wxString&>& names);

 private:
  static bool rfproc(wxString* key, wxString* value, long context, bool& remove);
  static bool rfxproc(wxString* key, wxString* value, long context, bool& remove);
  // The section of a folder's files: "Files" for an empty folder.
  static wxString FilesSection(const wchar_t* folder);
  wxString ProjectDirectory() const { return owner_ ? owner_->GetProjectDirectory() : wxString(); }

  wxIni ini;
  qmProjectOwner* owner_;
};
