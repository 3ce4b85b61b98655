// Whole-file runs of the Perl finder: the scanner's hand-off and replace in one file through a
// temporary copy renamed over the original.
#include "qmPerlFileOps.h"
#include "korFileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "FileUtilities.h"
#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmPerlREFind.h"
#include "UnicodeConverter.h"
#include "qmWorkingCopy.h"

using namespace qmFindBit;

int64_t PerlFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& req, bool wide) {
  qmFind finder(path, &file);
  finder.SetDriver(&host);
  finder.SetLineTerminator(qmFileEOL(req.lineTerminator));
  finder.SetEncoding(req.encoding);
  finder.SetFindString(wide ? std::string() : req.GetMBFindString(), req.GetUnicodeFindString());
  uint64_t options = req.flags & ~qmFindFlag(InFiles);
  if (!req.macroMark) options |= qmFindFlag(Wrap);
  if (wide) options |= qmFindFlag(Unicode);
  finder.SetOptions(options);
  const int result = finder.FindInFile();
  const bool nonMatching = req.HasFlag(ListNonMatchingLines);
  const uint32_t base = (req.HasFlag(ToOutputWindow) || req.HasFlag(ListChangedFiles)) ? qmOUTTYPE_WINDOW : qmOUTTYPE_EDIT;
  const wxString find(req.GetUnicodeFindString());
  if (result == qmFIND_EXHAUSTED && req.HasFlag(ListFilesWithout)) ++req.filesCounter;
  if ((result == qmFIND_FOUND && !req.HasFlag(ListFilesWithout) && !nonMatching) ||
      (result == qmFIND_LINE_WITHOUT_MATCH && nonMatching)) {
    const int variant = nonMatching ? 2 : 0;
    for (const wxString& l : host.ExtOut(qmOUT_HEADER, variant, path, find, wxString(), 0, 0))
      host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    finder.SetOptions(options | qmFindFlag(InFiles));
    finder.Reset();
    finder.FindInFile();
    // Lines without a match are counted by the lines listed, not by the matches.
    const int64_t count = nonMatching ? finder.ListedLineCounter() : finder.GetMatchCount();
    for (const wxString& l : host.ExtOut(qmOUT_SUMMARY, variant, path, find, wxString(), 0, count))
      host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    if (finder.GetMatchCount() != 0 && !nonMatching) {
      ++req.filesCounter;
      req.occurrencesCounter += uint32_t(finder.GetMatchCount());
    }
    if (nonMatching) req.linesCounter += uint32_t(finder.ListedLineCounter());
  }
  if (nonMatching) ++req.filesCounter;
  return finder.GetMatchCount();
}

namespace {

// Bytes of a UTF-16 or UTF-32 file decoded at a time for its UTF-8 copy.
const int64_t kWideCopyBlock = 60000;

// A UTF-8 copy of a UTF-16 or UTF-32 file in the system's temporary folder, made a block at a
// time, for the Perl finder, which reads 8-bit text: the copy holds the file's text without its
// byte-order mark. It knows where each block of the copy came from, and maps positions in the
// copy back to the file by decoding that block again (once for the lines of a block).
class qmWideFileCopy {
 public:
  // `aborted`, when given, is asked before each block: a search stopped by the user does not
  // wait for the copy of a large file.
  explicit qmWideFileCopy(qmFile& wide, std::function<bool()> aborted = {}) : wide_(wide), aborted_(std::move(aborted)) {}
  ~qmWideFileCopy() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  qmWideFileCopy(const qmWideFileCopy&) = delete;
  qmWideFileCopy& operator=(const qmWideFileCopy&) = delete;

  // Makes the copy; false (logged) when it cannot be read or written. With `exact` the copy is
  // also checked to turn back into the file's very bytes (bytes that cannot be decoded, for
  // one, may not): *exact tells whether it does.
  bool Make(bool* exact = nullptr) {
    const wxString dir = wxFileName::GetTempDir();
    fd_ = qmWorkingCopyJob::CreateUniqueFile(dir, "qm-perl-", path_);
    if (fd_ < 0) {
      SimpleLogger(__FILE__, __LINE__, true) << "Perl search of wide text: no temporary file in " << dir << std::endl;
      return false;
    }
    encoding_ = wide_.GetEncoding();
    bomSize_ = wide_.GetBOMSize();
    if (exact) *exact = true;
    std::vector<wchar_t> text;
    std::vector<char> bytes, back;
    long long consumed = 0, produced = 0;
    int64_t copied = 0, chars = 0;
    for (long long start = bomSize_;;) {
      if (aborted_ && aborted_()) return false;
      long long end = start;
      if (!wide_.ReadToUnicode(text, kWideCopyBlock, start, end)) return Failed("read");
      if (text.empty()) break;
      marks_.push_back({copied, int64_t(start), chars});
      if (!FromUnicode(qmENCODING_UTF8, text, bytes, consumed, produced, nullptr) ||
          !kor::WriteAll(fd_, bytes.data(), size_t(produced)))
        return Failed("write");
      if (exact && *exact) *exact = TurnsBack(bytes, size_t(produced), start, end, back);
      copied += produced;
      chars += int64_t(text.size());
      start = end;
    }
    size_ = copied;
    return true;
  }
  const std::string& Path() const { return path_; }
  int BomSize() const { return bomSize_; }
  qmFileEncoding Encoding() const { return encoding_; }

  // The file position of the character at position `pos` of the copy, and its index among the
  // file's characters.
  bool Locate(int64_t pos, int64_t& filePos, int64_t& charIndex) {
    if (marks_.empty() || pos < 0) return false;
    // The last block that begins at or before `pos`: a large file has many, so it is looked up.
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), pos,
                                        [](int64_t p, const Mark& mark) { return p < mark.copy; });
    const size_t m = after == marks_.begin() ? 0 : size_t(after - marks_.begin()) - 1;
    if (m != cached_) {
      long long start = marks_[m].file, end = start;
      std::vector<wchar_t> text;
      std::vector<char> bytes;
      long long consumed = 0, produced = 0;
      if (!wide_.ReadToUnicode(text, kWideCopyBlock, start, end, &fileOffsets_) ||
          !FromUnicode(qmENCODING_UTF8, text, bytes, consumed, produced, &copyChars_))
        return false;
      charsInBlock_ = int64_t(text.size());
      cached_ = m;
    }
    const int64_t within = pos - marks_[m].copy;
    if (within >= int64_t(copyChars_.size())) {
      // The end of the block: where the next block (or the file) begins.
      if (m + 1 < marks_.size()) {
        filePos = marks_[m + 1].file;
        charIndex = marks_[m + 1].chars;
      } else {
        filePos = int64_t(wide_.Length());
        charIndex = marks_[m].chars + charsInBlock_;
      }
      return true;
    }
    const int c = copyChars_[size_t(within)];
    filePos = marks_[m].file + (c < int(fileOffsets_.size()) ? fileOffsets_[size_t(c)] : 0);
    charIndex = marks_[m].chars + c;
    return true;
  }

 private:
  bool Failed(const char* what) {
    SimpleLogger(__FILE__, __LINE__, true) << "Perl search of wide text: cannot " << what << " the UTF-8 copy"
                                           << std::endl;
    return false;
  }
  // Whether the UTF-8 bytes of one block give the file's bytes [start, end) again.
  bool TurnsBack(const std::vector<char>& bytes, size_t n, long long start, long long end, std::vector<char>& back) {
    std::vector<char> part(bytes.begin(), bytes.begin() + long(n));
    std::vector<wchar_t> text;
    long long consumed = 0, produced = 0;
    if (!ToUnicode(qmENCODING_UTF8, part, text, consumed, produced, nullptr) || consumed != static_cast<long long>(n)) return false;
    if (!FromUnicode(encoding_, text, back, consumed, produced, nullptr)) return false;
    back.resize(size_t(produced));
    std::vector<char> original(size_t(end - start));
    if (wide_.Seek(start) != start || wide_.Read(original.data(), original.size()) != ssize_t(original.size())) return false;
    return back == original;
  }

  struct Mark {
    int64_t copy;   // position in the copy of the block's first byte
    int64_t file;   // position in the file of its first character
    int64_t chars;  // characters of the file before it
  };
  qmFile& wide_;
  std::function<bool()> aborted_;
  qmFileEncoding encoding_ = qmENCODING_UTF16LE;
  int bomSize_ = 0;
  int fd_ = -1;
  std::string path_;
  int64_t size_ = 0;
  std::vector<Mark> marks_;
  size_t cached_ = size_t(-1);
  std::vector<int> fileOffsets_, copyChars_;
  int64_t charsInBlock_ = 0;
};

// The scan host of the Perl finder over the UTF-8 copy: listed lines get the positions and
// columns of the wide file (columns in characters, as the wide scanner gives them).
class qmWideCopyHost : public qmFileScanHost {
 public:
  qmWideCopyHost(qmFileScanHost& inner, qmWideFileCopy& copy) : inner_(inner), copy_(copy) {}
  bool CheckAbort() override { return inner_.CheckAbort(); }
  std::vector<wxString> ExtOut(qmExtOutKind kind, int variant, const wxString& path, const wxString& findText,
                               const wxString& line, int64_t number, int64_t count) override {
    return inner_.ExtOut(kind, variant, path, findText, line, number, count);
  }
  void SendLine(const wxString& file, const wxString& text, int64_t line, int column, int64_t offset,
                uint32_t type) override {
    if (type == qmOUTTYPE_LIST_LINES) {
      int64_t lineAt = 0, lineChar = 0, matchAt = 0, matchChar = 0;
      if (copy_.Locate(offset, lineAt, lineChar) && copy_.Locate(offset + column, matchAt, matchChar)) {
        offset = lineAt;
        column = int(matchChar - lineChar);
      }
    }
    inner_.SendLine(file, text, line, column, offset, type);
  }
  void SendFoundLine(int variant, const wxString& path, const wxString& findText, const wxString& line, int64_t number,
                     int column, int64_t offset, uint32_t type) override {
    inner_.SendFoundLine(variant, path, findText, line, number, column, offset, type);
  }
  bool WantsLineTexts() const override { return inner_.WantsLineTexts(); }
  bool FunctionListSwitch() const override { return inner_.FunctionListSwitch(); }
  wxString PlainFunctionGroup() const override { return inner_.PlainFunctionGroup(); }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return inner_.FunctionGroupResults(); }

 private:
  qmFileScanHost& inner_;
  qmWideFileCopy& copy_;
};

// Runs `run` over one of the copies above: the request's 8-bit texts in UTF-8, and without the
// bit that marks wide text (which the finder does not search).
template <typename F>
auto OverUtf8Copy(FINDSTRUCT& req, F run) {
  const qmFileEncoding saved = req.encoding;
  const uint64_t wide = req.flags & qmFindFlag(qmFindBit::Unicode);
  req.SetEncoding(qmENCODING_UTF8);
  req.flags &= ~wide;
  auto result = run();
  req.flags |= wide;
  req.SetEncoding(saved);
  return result;
}

void SetUpFinder(qmFind& finder, FINDSTRUCT& req, qmFileScanHost* host, uint64_t options) {
  finder.SetDriver(host);
  finder.SetLineTerminator(qmFileEOL(req.lineTerminator));
  finder.SetEncoding(req.encoding);
  finder.SetFindString(req.GetMBFindString(), req.GetUnicodeFindString());
  finder.SetReplaceString(req.GetMBReplaceString());
  finder.SetOptions(options);
}

}  // namespace

namespace {

// The option bits of a replace in one file.
uint64_t ReplaceInFileFlags(const FINDSTRUCT& req) {
  return req.flags & ~(qmFindFlag(InFiles) | qmFindFlag(Upwards) | qmFindFlag(ListLines) | qmFindFlag(ReplaceAll) |
                       qmFindFlag(ReplaceOne));
}

// The matches a replace of the file at `path` would replace, found read-only; -1 with `error`
// set when the file cannot be read or the expression not run.
int64_t PerlMatchesToReplace(const wxString& path, FINDSTRUCT& req, int& error) {
  qmFile original;
  if (!original.Open(path.wc_str(), wxFile::read)) {
    error = qmFIND_NO_FILE;
    return -1;
  }
  original.SetEncoding(req.encoding);
  qmFind probe(path, &original);
  SetUpFinder(probe, req, nullptr, ReplaceInFileFlags(req) & ~qmFindFlag(ReplaceInFiles));
  if (probe.FindInFile() == qmFIND_ERROR) {
    error = probe.GetError();
    return -1;
  }
  return probe.GetMatchCount();
}

}  // namespace

int64_t PerlReplaceInFile(const wxString& path, FINDSTRUCT& req, qmFileScanHost* host, int& error) {
  error = 0;
  const uint64_t keep = ReplaceInFileFlags(req);
  // A read-only look first, so that files without a match are neither copied nor touched.
  const int64_t matches = PerlMatchesToReplace(path, req, error);
  if (matches <= 0) return matches;
  const std::string name = path.utf8_string();
  const int in = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = qmFIND_NO_FILE;
    return -1;
  }
  qmReplacementFile temp;
  const bool copied = temp.Create(path) && kor::CopyToEnd(in, temp.fd(), 1 << 20);
  ::close(in);
  if (!copied) {
    SimpleLogger(__FILE__, __LINE__, true) << "replace in files: cannot copy " << name << std::endl;
    error = qmFIND_ERR_WRITE;
    return -1;
  }
  int64_t count;
  {
    qmFile copy;
    if (!copy.Open(wxString::FromUTF8(temp.TempPath()).wc_str(), wxFile::read_write)) {
      error = qmFIND_ERR_WRITE;
      return -1;
    }
    copy.SetEncoding(req.encoding);
    qmFind finder(path, &copy);
    SetUpFinder(finder, req, host, keep | qmFindFlag(ReplaceInFiles));
    if (finder.FindInFile() == qmFIND_ERROR) {
      error = finder.GetError();
      return -1;
    }
    count = finder.GetMatchCount();
    if (count == 0) return 0;
  }
  if (!temp.Commit()) {
    SimpleLogger(__FILE__, __LINE__, true) << "replace in files: cannot replace " << name << std::endl;
    error = qmFIND_ERR_WRITE;
    return -1;
  }
  return count;
}

int64_t PerlWideFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& req) {
  qmWideFileCopy copy(file, [&host] { return host.CheckAbort(); });
  if (!copy.Make()) return 0;
  qmFile utf8;
  if (!utf8.Open(wxString::FromUTF8(copy.Path()).wc_str(), wxFile::read)) return 0;
  utf8.SetEncoding(qmENCODING_UTF8);
  qmWideCopyHost mapped(host, copy);
  return OverUtf8Copy(req, [&] { return PerlFileScan(mapped, utf8, path, req, false); });
}

int64_t PerlWideReplaceInFile(const wxString& path, qmFileEncoding encoding, FINDSTRUCT& req, qmFileScanHost* host,
                              int& error) {
  error = 0;
  qmFile original;
  if (!original.Open(path.wc_str(), wxFile::read)) {
    error = qmFIND_NO_FILE;
    return -1;
  }
  original.SetEncoding(encoding);
  qmWideFileCopy copy(original);
  bool exact = false;
  if (!copy.Make(&exact)) {
    error = qmFIND_NO_FILE;
    return -1;
  }
  if (!exact) {
    // Said only of a file that has something to replace.
    const int64_t matches =
        OverUtf8Copy(req, [&] { return PerlMatchesToReplace(wxString::FromUTF8(copy.Path()), req, error); });
    if (matches <= 0) return matches;
    error = qmFIND_ERR_NOT_REVERSIBLE;
    return -1;
  }
  // The copy is replaced in place of itself (through a copy of its own), then written back in
  // the file's encoding after the file's own byte-order mark, beside the file and renamed over it.
  const int64_t count =
      OverUtf8Copy(req, [&] { return PerlReplaceInFile(wxString::FromUTF8(copy.Path()), req, host, error); });
  if (count <= 0) return count;
  qmFile replaced;
  if (!replaced.Open(wxString::FromUTF8(copy.Path()).wc_str(), wxFile::read)) {
    error = qmFIND_ERR_WRITE;
    return -1;
  }
  replaced.SetEncoding(qmENCODING_UTF8);
  qmReplacementFile out;
  std::vector<char> mark(size_t(copy.BomSize()));
  bool ok = out.Create(path) && original.Seek(0) == 0 &&
            original.Read(mark.data(), mark.size()) == ssize_t(mark.size()) && kor::WriteAll(out.fd(), mark.data(), mark.size());
  std::vector<wchar_t> text;
  std::vector<char> bytes;
  for (long long start = 0; ok;) {
    long long end = start, consumed = 0, produced = 0;
    if (!replaced.ReadToUnicode(text, kWideCopyBlock, start, end)) ok = false;
    else if (text.empty()) break;
    else if (!FromUnicode(copy.Encoding(), text, bytes, consumed, produced, nullptr) ||
             !kor::WriteAll(out.fd(), bytes.data(), size_t(produced)))
      ok = false;
    start = end;
  }
  if (!ok || !out.Commit()) {
    SimpleLogger(__FILE__, __LINE__, true) << "replace in files: cannot write " << path.utf8_string() << std::endl;
    error = qmFIND_ERR_WRITE;
    return -1;
  }
  return count;
}
