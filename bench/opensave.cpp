// Opens a file as the editor does (a private working copy made by the kernel's copy), changes
// one byte in the working copy, and saves it back over the file through a new file beside it.
//   bench_opensave FILE SESSION-FOLDER OFFSET BYTE
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/filefn.h>

#include "FileUtilities.h"
#include "qmDocumentCore.h"
#include "qmWorkingCopy.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_opensave FILE SESSION-FOLDER OFFSET BYTE\n");
    return 2;
  }
  const wxString path = wxString::FromUTF8(argv[1]);
  qmWorkingCopyJob copy(path, wxString::FromUTF8(argv[2]));
  if (!copy.Run()) {
    std::fprintf(stderr, "bench_opensave: the working copy failed\n");
    return 1;
  }
  qmDocumentCore doc;
  if (!doc.OpenWorkingFile(copy.CopyPath(), qmENCODING_UTF8, 0, qmEOL_LF, true, false)) {
    std::fprintf(stderr, "bench_opensave: cannot open the working copy\n");
    return 1;
  }
  const long long at = std::atoll(argv[3]);
  const std::vector<char> byte{static_cast<char>(std::atoi(argv[4]))};
  bool touched = false;
  if (!doc.WriteBufToFile(byte, 1, at, at + 1, &touched)) {
    std::fprintf(stderr, "bench_opensave: the edit failed\n");
    return 1;
  }
  doc.GetWorkingFile().Close();
  const bool saved = qmCopyFileData(copy.CopyPath(), path);
  wxRemoveFile(copy.CopyPath());
  if (!saved) {
    std::fprintf(stderr, "bench_opensave: the save failed\n");
    return 1;
  }
  return 0;
}
