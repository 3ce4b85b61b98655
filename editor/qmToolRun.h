// What the outside formatting and checking programs (HTML Tidy, Artistic Style, xmllint) share
// and that needs no window: where the program is found and whether it answers, the new files of
// a run in this run's temporary folder, the copy of a working file the program works on, the
// synchronous run with its output captured as lines, and the decoding of a result file block by
// block.
#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

class wxMBConv;

// The program `name` that answers `versionSwitch` with exit code 0: the one shipped in the
// shared data folder, else the first of that name on PATH. Empty when none answers.
wxString qmToolProgram(const wxString& name, const char* versionSwitch);

// A new, empty file of this run's temporary folder whose name begins with `prefix` and ends in
// characters that make it unique; its path, or empty when it could not be made.
wxString qmToolTempFile(const wxString& prefix);

// The input copy of a run: a new file of the temporary folder named after `documentPath` (its
// name without folder and extension) holding the bytes of `workingFile`, copied in blocks of
// 4,096 bytes. With `textOf`, the encoding of the working file, the copy holds its text in UTF-8
// instead (for a program that reads nothing else); a file that is no text of that encoding is
// copied byte for byte. A working file that cannot be opened leaves the copy empty. Empty when
// the copy itself could not be made.
wxString qmToolInputCopy(const wxString& workingFile, const wxString& documentPath, const wxMBConv* textOf = nullptr);

// Starts argv[0] with the arguments that follow (each one argument as it stands: no shell reads
// them) and waits for it to end. Its standard output and standard error, when asked for, come
// back as lines (read as UTF-8, else byte by byte; a line's CR before the LF is dropped). The
// program's exit code, or -1 when it could not be started.
int qmRunTool(const std::vector<wxString>& argv, std::vector<wxString>* out = nullptr,
              std::vector<wxString>* err = nullptr);

// The lines of a file as qmRunTool gives them.
std::vector<wxString> qmToolFileLines(const wxString& path);

// Decodes a file given block by block: the bytes of a character cut by a block's end are kept
// for the next block, so is a CR that may be the first half of a CR LF, and a byte-order mark
// at the very start is dropped (the document keeps its own).
class qmToolTextDecoder {
 public:
  explicit qmToolTextDecoder(const wxMBConv& conv) : conv_(conv) {}
  // The text of the bytes given so far that is complete; `last` says no block follows.
  // False, with `text` empty, when the bytes are not text of the converter's encoding.
  bool Feed(const char* bytes, size_t length, bool last, std::wstring& text);

 private:
  const wxMBConv& conv_;
  std::string pending_;
  bool started_ = false;
  bool heldCR_ = false;
};

// Whether every block of the file decodes with `conv` (false too when it cannot be read).
bool qmToolFileDecodes(const wxString& path, const wxMBConv& conv);
