// The document core and the user's file on disk: outside changes, the read-only state with its
// locks and the file's write bits, and the terminator type of the working file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "korSafeFile.h"
#include "qmEncodingDetection.h"
#include "qmDocumentCore.h"
#include "qmDocumentRules.h"

namespace {

bool StatFile(const wxString& path, struct stat& st) {
  return !path.empty() && ::stat(path.fn_str(), &st) == 0;
}

bool IsWritable(const wxString& path) { return !path.empty() && ::access(path.fn_str(), W_OK) == 0; }

}  // namespace

void qmDocumentCore::RecordDiskFileState() {
  struct stat st;
  if (StatFile(diskFileName, st)) {
    fileTime = (long long)st.st_mtime;
    fileSize = (unsigned long long)st.st_size;
  } else {
    fileTime = -1;
    fileSize = ~0ULL;
  }
}

bool qmDocumentCore::HasFileChangedOnDisk() {
  if (isNew || !file.IsOpened()) return false;
  struct stat st;
  if (!StatFile(diskFileName, st)) return false;
  bool changed = false;
  const long long time = (long long)st.st_mtime;
  if (time != -1 && fileTime != -1 && time != fileTime) {
    fileTime = time;
    changed = true;
  }
  const unsigned long long size = (unsigned long long)st.st_size;
  if (fileSize != ~0ULL && size != fileSize) {
    fileSize = size;
    changed = true;
  }
  return changed;
}

bool qmDocumentCore::HasFileAttributeChangedOnDisk() {
  if (isNew || !file.IsOpened()) return false;
  const bool writable = IsWritable(diskFileName);
  if (writable && lastReadOnlySetting) {
    lastReadOnlySetting = false;
    return true;
  }
  if (!writable && !lastReadOnlySetting) {
    lastReadOnlySetting = true;
    return true;
  }
  return false;
}

void qmDocumentCore::SetReadOnly(bool ro, bool applyToFile) {
  if (readOnlyLocked) return;
  if (!tempCopy && !HasFileWriteAccess(diskFileName)) return;
  readOnly = ro;
  if (applyToFile && ChangeReadOnlySetting()) SetFileAttribute(diskFileName, ro ? 2 : 1);
}

void qmDocumentCore::SetFileAttribute(const wxString& path, unsigned type) {
  struct stat st;
  if ((type == 1 || type == 2) && StatFile(path, st)) {
    mode_t mode = st.st_mode & 07777;
    if (type == 2)
      mode &= ~mode_t(0222);
    else
      mode |= mode_t(0222) & ~kor::ProcessUmask();
    if (mode != (st.st_mode & 07777)) ::chmod(path.fn_str(), mode);
  }
  lastReadOnlySetting = !IsWritable(path);
}

bool qmDocumentCore::LockReadOnly() {
  const bool previous = readOnly;
  savedReadOnly = readOnly;
  readOnly = true;
  readOnlyLocked = true;
  return previous;
}

void qmDocumentCore::UnlockReadOnly() {
  readOnly = savedReadOnly;
  readOnlyLocked = false;
}

void qmDocumentCore::SetEncoding(qmFileEncoding e) {
  encoding = e;
  file.SetEncoding(e);
}

void qmDocumentCore::SetEOLType(qmFileEOL eol) {
  eolType = eol;
  lineIndex.SetEOLType(int(eol));
}

void qmDocumentCore::RescanLineTerminators() {
  if (!file.IsOpened()) return;
  file.InvalidateLength();  // a replace-all may have rewritten it
  const long long length = file.Length();
  if (length <= 0) return;
  std::vector<uint8_t> block;
  if (ReadWorkingFile(0, std::min<long long>(length, 16384), block) <= 0) return;
  SetEOLType(qmLineTerminatorsOfBlock(encoding, reinterpret_cast<const char*>(block.data()), block.size(),
                                      DefaultEOLSetting()));
}

long long qmDocumentCore::GetFileSize() { return file.IsOpened() ? (long long)file.Length() : -1; }

wxString qmDocumentCore::GetExtension() const { return qmDocumentExtension(diskFileName); }

void qmDocumentCore::SettleFileState(qmFileEncoding optionsEncoding, qmFileEncoding defaultOpenEncoding,
                                     bool& openInHex) {
  const qmFileEncoding detect = static_cast<qmFileEncoding>(1);
  const long long length = file.IsOpened() ? (long long)file.Length() : 0;
  bomSize = 0;
  if (length <= 0) {
    SetEncoding(optionsEncoding == detect ? defaultOpenEncoding : optionsEncoding);
    SetEOLType(DefaultEOLSetting());
    lineIndex.Attach(&file, int(eolType), bomSize);
    return;
  }
  // The first block with the detectors' zero padding, read where it is used: the bytes before
  // the padding are the block's data. A failed read keeps what came first, zeros after it.
  const long long want = std::min<long long>(length, qmEncodingDetection::kDetectionBlock);
  std::vector<char> block(size_t(want) + qmEncodingDetection::kPadding, '\0');
  const long long got = ReadWorkingBytes(0, want, block.data());
  if (got >= 0) block.resize(size_t(got) + qmEncodingDetection::kPadding);
  const char* const bytes = block.data();
  const size_t byteCount = block.size() - qmEncodingDetection::kPadding;
  qmEncodingDetection detector;
  detector.SetDefaultOpenEncoding(defaultOpenEncoding);
  qmFileEncoding e = optionsEncoding == detect ? detector.DetectEncodingType(block) : optionsEncoding;
  if (e == qmEncodingDetection::kBinary) {
    SetEncoding(static_cast<qmFileEncoding>(10));
    SetEOLType(DefaultEOLSetting());
    openInHex = true;
  } else {
    bomSize = detector.DetectBOMSize(e, block);
    SetEncoding(e);
    SetEOLType(qmLineTerminatorsOfBlock(e, bytes, byteCount, DefaultEOLSetting()));
  }
  nextOpenEncoding = encoding;
  lineIndex.Attach(&file, int(eolType), bomSize);
}
