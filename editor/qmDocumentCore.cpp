// The document core: the working file, the services the undo history asks of it, and the
// hidden line ranges.
#include "qmDocumentCore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

#include "SimpleLogger.h"
#include "qmConfig.h"
#include "UnicodeConverter.h"

// Keeps one working file open and lets the inherited undo history reach it through overrides for
// reading, text conversion, terminator tests and spill files. OpenWorkingFile has to come first:
// it stores the path, encoding and flags that reopening and spill files use later, and ties the
// line index to the file. Terminator questions go to that index, so its type and the document's
// must change together. Changes to hidden ranges end in SaveHiddenLines, which files them under
// the document's key.
const wchar_t* const qmDocumentCore::kReplayFailedMessage =
    L"The file could not be rewritten for the undo operation.  The file and the undo history "
    L"are unchanged.";

qmDocumentCore::qmDocumentCore() = default;

qmDocumentCore::~qmDocumentCore() = default;

// The fields are set before the open because ReopenWorkingFile reads path, encoding and flags from
// them; they keep the new values even when the open fails. The index gets the address of the
// member `file`, which stays the same over later closes and reopens.
bool qmDocumentCore::OpenWorkingFile(const wxString& path, qmFileEncoding enc, int bom, qmFileEOL eol,
                                 bool temp, bool ro) {
  pathName = path;
  encoding = nextOpenEncoding = enc;
  bomSize = bom;
  eolType = eol;
  tempCopy = temp;
  readOnly = ro;
  file.SetEncoding(enc);
  lineIndex.Attach(&file, int(eol), bom);
  return ReopenWorkingFile();
}

int qmDocumentCore::MakeSpillFile() {
  const std::string path(pathName.utf8_str());
  const size_t slash = path.rfind('/');
  // The slash stays in the directory: "/home/a.txt" gives "/home/", while a bare "a.txt" gives
  // ".", which is why only that case adds "/" to the template below.
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  // Unnamed from the start where the file system allows it; else made private and unnamed at once.
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string temp = dir + (slash == std::string::npos ? "/" : "") + ".undo-XXXXXX";
  fd = ::mkostemp(&temp[0], O_CLOEXEC);
  // The open descriptor keeps the file's storage alive without a name; the space is freed when the
  // last descriptor closes.
  if (fd >= 0 && ::unlink(temp.c_str()) != 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

bool qmDocumentCore::ReopenWorkingFile() {
  file.Close();
  const wxFile::OpenMode mode = !tempCopy && readOnly ? wxFile::read : wxFile::read_write;
  if (!file.Open(pathName.wc_str(), mode, wxS_DEFAULT)) return false;
  file.SetEncoding(encoding);
  return true;
}

void qmDocumentCore::ShowAllocError(const wxString& message) {
  SimpleLogger(__FILE__, __LINE__, true) << message << std::endl;
}

bool qmDocumentCore::ToUnicode(const char* bytes, long long len, std::vector<wchar_t>& out) {
  std::vector<char> in(bytes, bytes + (bytes && len > 0 ? len : 0));
  long long consumed = 0, produced = 0;
  if (in.empty()) {
    out.clear();
    return true;
  }
  return ::ToUnicode(encoding, in, out, consumed, produced, nullptr);
}

bool qmDocumentCore::FromUnicode(const wchar_t* text, long long len, std::vector<char>& out) {
  if (!text || len <= 0) {
    out.clear();
    return true;
  }
  long long consumed = 0, produced = 0;
  // A conversion that stops early counts as a failure, so the undo history never takes a shortened
  // text for the whole.
  return ::FromUnicode(encoding, text, size_t(len), out, consumed, produced, nullptr) && consumed == len;
}

// A count below `len` means the file ended there, and `out` is trimmed to it. After -1 the
// contents of `out` must not be used.
long long qmDocumentCore::ReadWorkingFile(long long pos, long long len, std::vector<uint8_t>& out) {
  out.clear();
  if (!file.IsOpened() || pos < 0 || len < 0) return -1;
  try {
    out.resize(size_t(len));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const long long got = ReadWorkingBytes(pos, len, out.data());
  if (got >= 0) out.resize(size_t(got));
  return got;
}

// pread takes its own offset, so the file position other readers rely on does not move. It may
// return less than asked, hence the loop until `len` bytes or the end of the file.
long long qmDocumentCore::ReadWorkingBytes(long long pos, long long len, void* out) {
  long long got = 0;
  while (got < len) {
    ssize_t n = ::pread(file.fd(), static_cast<char*>(out) + got, size_t(len - got), off_t(pos + got));
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

void qmDocumentCore::GetEOLMarker(std::vector<wchar_t>& text) const { lineIndex.GetEOLMarker(text); }

long long qmDocumentCore::CountReturns(const wchar_t* text, long long count) const {
  return lineIndex.CountReturns(text, count);
}

bool qmDocumentCore::IsEOLText(const wchar_t* text, size_t length) const {
  return lineIndex.IsEOLChar(text, length);
}

bool qmDocumentCore::EndsWithEOLText(const wchar_t* text, size_t length) const {
  return lineIndex.EndsWithEOL(text, length);
}

long long qmDocumentCore::CountReturns(const char* text, long long count) const {
  return lineIndex.CountReturns(text, count);
}

bool qmDocumentCore::IsEOLText(const char* text, size_t length) const { return lineIndex.IsEOLChar(text, length); }

bool qmDocumentCore::EndsWithEOLText(const char* text, size_t length) const {
  return lineIndex.EndsWithEOL(text, length);
}

// The first terminator found decides: "a\r\nb\n" gives CR LF. Without one in the text read,
// document and index keep their type.
void qmDocumentCore::ReloadFileStateAfterMultiReplace() {
  std::vector<wchar_t> text;
  long long start = bomSize, end = 0;
  if (!file.ReadToUnicode(text, 1 << 20, start, end)) return;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n') {
      eolType = qmEOL_LF;
    } else if (text[i] == L'\r') {
      if (i + 1 == text.size()) break;  // cut by the read: keep the type
      eolType = text[i + 1] == L'\n' ? qmEOL_CRLF : qmEOL_CR;
    } else {
      continue;
    }
    lineIndex.SetEOLType(int(eolType));
    return;
  }
}

// ---- the hidden line ranges as the views change them, and the size of one read ----

void qmDocumentCore::AddHiddenLines(long long first, long long last) {
  if (hiddenLines.Add(first, last)) SaveHiddenLines();
}

void qmDocumentCore::RemoveHiddenLines(long long first, long long last) {
  hiddenLines.Remove(first, last);
  SaveHiddenLines();
}

bool qmDocumentCore::UpdateHiddenLineNumbers(long long line, long long delta) {
  if (!hiddenLines.UpdateLineNumbers(line, delta)) return false;
  SaveHiddenLines();
  return true;
}

// False does not prove that an entry was written: an untitled document or an empty key gives it
// too.
bool qmDocumentCore::SaveHiddenLines() {
  if (IsModified()) return true;
  const wxString key = FileStateKey();
  if (key.empty() || isNew) return false;  // an untitled document has no file to remember folds of
  qmConfig::Instance()->codeFoldingNew[key] = hiddenLines.Ranges();
  return false;
}

long long qmDocumentCore::ReadUniAdjust(long long start, long long end) {
  return ReadUniAdjust(start, end, file.IsOpened() ? file.Length() : -1, encoding);
}

// The smallest of three distances wins. With a 2-byte minimum the limit is 2,048,000, so start
// 3,000,000, end 9,000,000 and length 4,000,000 give 1,000,000. The result is negative when
// `start` lies past the end or the length is -1.
long long qmDocumentCore::ReadUniAdjust(long long start, long long end, long long fileLength,
                                        qmFileEncoding enc) {
  const long long limit = static_cast<long long>(GetMinCharSize(enc)) * 1024000LL;
  return std::min({limit, end - start, fileLength - start});
}
