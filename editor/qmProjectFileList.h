// The list of the projects the user opened or created: "projects.lst" in the configuration
// folder, section "Projects", keys "1", "2", … in the order of addition. Only ever appended to;
// when the file cannot be made the list keeps working in memory.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include "wxIni.h"

class qmProjectFileList {
 public:
  // The process-wide list of the configuration folder, opened (an empty file made when
  // missing) on first use.
  static qmProjectFileList* GetInstance();
  // A list kept in the file at `path` (made when missing).
  explicit qmProjectFileList(const wxString& path);

  // Appends `path` under the key after the highest numeric key.
  bool AddToProjectList(const wchar_t* path, bool = false);
  wxArrayString GetProjectList() const;
  // The list is only ever appended to: these keep nothing and remove nothing.
  bool RemoveFromProjectList(const wchar_t*) { return true; }
  bool DeleteProjectList() { return true; }
  void WriteString(const wchar_t*, const wchar_t*, const wchar_t*) {}
  wxString GetString(const wchar_t*, const wchar_t*, const wchar_t* def = nullptr) const {
    return def ? wxString(def) : wxString();
  }
  // Writes the pending additions; false when they could not be written.
  bool Flush() { return ini.Flush(false); }
  wxString FileName() const { return ini.FileName(); }

 private:
  wxIni ini;
};
