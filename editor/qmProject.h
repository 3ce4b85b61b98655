// The editor's open project.
#pragma once
#include <wx/string.h>

#include "qmList.h"

class qmProject {
 public:
  // One directory entry as ProjectFindFiles lists it.
  struct tagFILEFIND {
    wxString name;  // as found in the directory, no path
    bool isDir = false;
  };
  typedef qmList<tagFILEFIND, const tagFILEFIND&> FileFindList;

  // Appends one level of `dir` (relative names resolve against the thread's wxSetPath folder):
  // every sub-directory, then every file that passes the wildcard list `filter`; names that
  // begin with "." are left out when `skipDot`. Returns the number appended, 0 when the
  // directory cannot be opened.
  static int ProjectFindFiles(FileFindList* list, const wchar_t* dir, const wchar_t* filter, bool skipDot);
};
