// Directory walk of the compare program.
#include "FileFind.h"

#include <wx/filename.h>

CFileFind::CFileFind(const wxString& directory) { Open(directory); }

void CFileFind::Open(const wxString& directory) {
  m_strDirectory = directory;
  m_strCurrent.clear();
  m_bRead = false;
  m_pDir.reset();
  if (wxDir::Exists(directory)) m_pDir.reset(new wxDir(directory));
  if (m_pDir && !m_pDir->IsOpened()) m_pDir.reset();
}

bool CFileFind::FindFile(const wxString& directory) {
  Open(directory);
  if (!m_pDir) return false;
  wxString name;
  bool found = m_pDir->GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  m_strCurrent = found ? name : wxString();
  if (found) m_bRead = true;
  return found;
}

bool CFileFind::FindNextFile() {
  wxString name;
  bool found = false;
  if (m_pDir) {
    if (!m_bRead) {
      found = m_pDir->GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
      m_bRead = true;
    } else {
      found = m_pDir->GetNext(&name);
    }
  }
  if (!found) {
    m_strCurrent.clear();
    return false;
  }
  m_strCurrent = m_strDirectory + wxFileName::GetPathSeparator() + name;
  return true;
}

wxULongLong CFileFind::GetLength() const {
  wxULongLong size = wxFileName::GetSize(m_strCurrent);
  return size == wxInvalidSize ? wxULongLong(0) : size;
}

wxDateTime CFileFind::GetLastWriteTime() const {
  wxFileName fn(m_strCurrent);
  return fn.FileExists() || fn.DirExists() ? fn.GetModificationTime() : wxDateTime();
}

bool CFileFind::IsDirectory() const {
  // A path ending in a separator, or an entry that is a directory on disk.
  wxFileName fn(m_strCurrent);
  if (fn.GetName().empty() && fn.GetExt().empty()) return !m_strCurrent.empty();
  return wxFileName::DirExists(m_strCurrent);
}

bool CFileFind::IsFile() const { return wxFileName::FileExists(m_strCurrent); }
