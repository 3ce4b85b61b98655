// Default services of a compare session that need no window.
#include "twCompareSession.h"

#include <cstdlib>
#include <unistd.h>
#include <wx/filename.h>

wxString twCompareSession::CreateEmptyTempFile(bool) {
  wxString dir = wxFileName::GetTempDir();
  std::string pattern = std::string(dir.fn_str()) + "/TWX-XXXXXX";
  int fd = mkstemp(pattern.data());  // created 0600
  if (fd < 0) return wxString();
  close(fd);
  return wxString(pattern.c_str(), *wxConvFileName);
}
