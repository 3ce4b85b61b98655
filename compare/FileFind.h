// Walks the entries of one directory, with name, size, time and kind of the current entry.
#pragma once
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/string.h>

#include <memory>

class CFileFind {
 public:
  CFileFind() = default;
  explicit CFileFind(const wxString& directory);
  virtual ~CFileFind() = default;
  bool FindFile(const wxString& directory);
  bool FindNextFile();
  wxString GetFileName() const { return m_strCurrent; }
  wxULongLong GetLength() const;
  wxDateTime GetLastWriteTime() const;
  bool IsDirectory() const;
  bool IsFile() const;

 private:
  void Open(const wxString& directory);
  wxString m_strDirectory;
  wxString m_strCurrent;
  std::unique_ptr<wxDir> m_pDir;
  bool m_bRead = false;
};
