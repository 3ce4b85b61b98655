// File helpers shared by the document, the dialogs and the status bar.
#include "FileUtilities.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>

#include "korFileIO.h"
#include "korSafeFile.h"
#include "qmSysUtils.h"

namespace {

// Both tables are in the order of the qmFileEOL values, because GetEOLTypeFromDescription casts a
// table index straight back to the enum.
const wchar_t* const kDescriptions[] = {L"Windows (CRLF)", L"Unix (LF)", L"Classic Mac (CR)"};
const wchar_t* const kLabels[] = {L"CRLF", L"LF", L"CR"};

// A value outside the enum counts as LF, which keeps the index within the tables.
int Index(qmFileEOL type) { return type == qmEOL_CRLF ? 0 : type == qmEOL_CR ? 2 : 1; }


constexpr size_t kMinBlock = 64 * 1024;
constexpr size_t kMaxBlock = 16 * 1024 * 1024;


}  // namespace

wxString GetEOLDescription(qmFileEOL type) { return kDescriptions[Index(type)]; }

wxString GetEOLLabel(qmFileEOL type) { return kLabels[Index(type)]; }

qmFileEOL GetEOLTypeFromDescription(const wxString& description) {
  // Only the long descriptions are recognised: the label "CRLF", like any unknown text, gives LF.
  for (int i = 0; i < 3; ++i)
    if (description == kDescriptions[i]) return static_cast<qmFileEOL>(i);
  return qmEOL_LF;
}

bool qmCopyFileData(const wxString& source, const wxString& destination, const kor::CopyStep& step) {
  const int in = ::open(kor::PathBytes(source).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const std::string target = kor::ResolveTarget(kor::PathBytes(destination));

  struct stat inStat, outStat;
  const bool haveIn = ::fstat(in, &inStat) == 0;
  const bool haveOut = ::stat(target.c_str(), &outStat) == 0;
  // Opening a directory for reading can succeed, so it has to be refused here, before the
  // destination is touched.
  if (!haveIn || S_ISDIR(inStat.st_mode)) {
    ::close(in);
    return false;
  }
  // The larger of the two preferred block sizes is used, within the limits: 4 KB on both sides
  // gives 64 KB, 1 MB on either gives 1 MB, and nothing exceeds 16 MB.
  size_t block = kMinBlock;
  if (static_cast<size_t>(inStat.st_blksize) > block) block = inStat.st_blksize;
  if (haveOut && static_cast<size_t>(outStat.st_blksize) > block) block = outStat.st_blksize;
  if (block > kMaxBlock) block = kMaxBlock;

  qmReplacementFile out;
  if (!out.Create(destination)) {
    // errno must be read directly after Create, before another call can change it. Failures other
    // than denied permission end the copy.
    if (errno != EACCES && errno != EPERM) {
      ::close(in);
      return false;
    }
    // No file can be made beside the destination: it is written in place, never emptied first.
    if (!haveOut) {
      // With O_EXCL a file that has appeared since the stat above makes the copy fail instead of
      // being overwritten.
      const int made = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (made < 0) {
        ::close(in);
        return false;
      }
      ::close(made);
    }
    // Once the old bytes are being overwritten the copy runs to its end: a cancel would leave
    // the file half old, half new.
    const kor::CopyStep uncancellable = [&step](unsigned long long done) {
      // Progress is still reported, but the answer is dropped. The step may be empty and is then
      // not called.
      if (step) (void)step(done);
      return true;
    };
    bool ok = kor::RewriteInPlace(in, inStat.st_size, target, uncancellable);
    // The close stands first so that it also runs after a failed copy.
    ok = ::close(in) == 0 && ok;
    return ok;
  }
  bool ok = kor::CopyToEnd(in, out.fd(), block, [&](unsigned long long done) {
    out.StartWriteBack(done);
    return !step || step(done);
  });
  ok = ::close(in) == 0 && ok;
  // Commit is reached only after a complete copy and a clean close.
  return ok && out.Commit();
}

bool qmMoveFileData(const wxString& source, const wxString& destination, bool flush) {
  {
    // The inner block destroys this object before the fallback copy creates its own. A failed
    // Commit is returned without trying the copy, since the source has already been taken by then.
    qmReplacementFile out;
    if (!flush) out.SkipFlush();
    if (out.Create(destination) && out.TakeFile(kor::PathBytes(source))) return out.Commit();
  }
  return qmCopyFileData(source, destination);
}

bool HasFileReadAccess(const wxString& path) {
  FILE* f = std::fopen(kor::PathBytes(path).c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool HasFileWriteAccess(const wxString& path) {
  // "r+" neither creates a missing file nor empties an existing one, as "w" would.
  FILE* f = std::fopen(kor::PathBytes(path).c_str(), "r+");
  if (!f) return false;
  std::fclose(f);
  return true;
}

wxString qmGetDateTimeString(const wxDateTime& when) { return GetFinderDateTimeString(when); }

wxString qmFileSizeText(const wxULongLong& size) {
  if (size == wxInvalidSize) return _("Not available");
  // 1023 gives "1023 bytes"; 1536 goes on to the line below and gives "1.5 KB".
  if (size <= 1023) return wxString::Format("%llu ", static_cast<unsigned long long>(size.GetValue())) + _("bytes");
  return wxFileName::GetHumanReadableSize(size, _("Not available"), 1, wxSIZE_CONV_TRADITIONAL);
}
