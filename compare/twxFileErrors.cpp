// Texts of the file errors of the compare file classes, keyed by the errno constants.
#include "twxFileErrors.h"

#include <wx/intl.h>

#include <cerrno>

const wchar_t* const kTwxFileErrorTitle = L"TwinlensX File Error!";

wxString twxFileErrorText(int code, const wxString& joiner) {
  switch (code) {
    case EPERM:
      return "The prot argument asks for PROT_EXEC but the mapped area belongs to a file on a "
             "filesystem that was mounted no-exec.";
    case ENOENT:
      return "pathname points to an empty string or to the name of a file that does not exist.";
    case EINTR:
      return "A signal interrupted the call.";
    case EBADF:
      return "fd is not a valid file descriptor (and MAP_ANONYMOUS was not set.";
    case ENOMEM:
      return "No memory is available, or the process's maximum number of mappings would have "
             "been exceeded.";
    case EACCES:
      return wxString("A file descriptor refers to a non-regular file. Or MAP_PRIVATE was "
                      "requested, but fd is not open for reading.") +
             joiner +
             "Or MAP_SHARED  was requested and PROT_WRITE is set, but fd is not open in "
             "read/write (O_RDWR) mode." +
             joiner + "Or PROT_WRITE is set, but the file is append-only.";
    case EFAULT:
      return "buf or pathname is an invalid pointer.";
    case ENODEV:
      return "The underlying file system of the specified file does not support memory "
             "mapping.";
    case ENOTDIR:
      return "A component of the path name prefix is not a directory.";
    case EINVAL:
      return "Start or length of offset is incorrect. E.g., too large, or not aligned on a page "
             "boundary.";
    case ENFILE:
      return "The system limit on the total number of open files has been reached.";
    case ETXTBSY:
      return "MAP_DENYWRITE was set but the object specified by fd is open for writing.";
    case EAGAIN:
      return "The file has been locked, or too much memory has been locked.";
    case ENAMETOOLONG:
      return "The length of the pathname parameter exceeds PATH_MAX or a path name component "
             "is longer than NAME_MAX.";
    case EOVERFLOW:
      return wxString("The file size, in bytes or the number of blocks allocated to the file,") +
             joiner +
             "or the file serial number cannot be represented correctly in the structure "
             "pointed to by buf.";
    default:
      return wxString();
  }
}

wxString twPathTooLongMessage() {
  return wxString::Format(_("The path is longer than %d characters."), static_cast<int>(kTwxMaxPathChars));
}
