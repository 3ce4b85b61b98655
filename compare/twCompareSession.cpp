// Default services of a compare session that need no window.
#include "twCompareSession.h"

#include <cstdlib>
#include <unistd.h>
#include <wx/filename.h>

#include "twConfig.h"
#include "twSessionEncodings.h"

wxString twCompareSession::CreateEmptyTempFile(bool) {
  // The session folder of the program; the system's one only before it exists.
  wxString dir = twConfig::TempPath(false);
  if (dir.empty() || !wxFileName::DirExists(dir)) dir = wxFileName::GetTempDir();
  std::string pattern = std::string(dir.fn_str()) + "/TWX-XXXXXX";
  int fd = mkstemp(pattern.data());  // created 0600
  if (fd < 0) return wxString();
  close(fd);
  return wxString(pattern.c_str(), *wxConvFileName);
}

const twByteTable* twCompareSession::GetConversionTable(int code) const {
  return twGetEncodingTable(code);
}
