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
// Code units of wide text in memory taken at a time for its UTF-8 copy.
const int64_t kMemoryCopyUnits = 16384;

// A UTF-16 or UTF-32 file read through its wide-text reader, from after its byte-order mark.
class qmFileWideBlocks : public qmWideBlocks {
 public:
  explicit qmFileWideBlocks(qmFile& file) : file_(file) {}
  int64_t Start() const override { return file_.GetBOMSize(); }
  int64_t End() const override { return int64_t(file_.Length()); }
  bool Read(int64_t& start, std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t& end) override {
    long long from = start, to = start;
    if (!file_.ReadToUnicode(text, kWideCopyBlock, from, to, &offsets_)) return false;
    positions.resize(text.size());
    for (size_t k = 0; k < text.size(); ++k) positions[k] = from + (k < offsets_.size() ? offsets_[k] : 0);
    start = from;
    end = to;
    return true;
  }

 private:
  qmFile& file_;
  std::vector<int> offsets_;
};

}  // namespace

qmMemoryWideBlocks::qmMemoryWideBlocks(const std::wstring& text, int unit, int64_t start, int64_t end)
    : text_(text), unit_(unit == 4 ? 4 : 2) {
  const int64_t units = int64_t(text_.size());
  end_ = std::clamp<int64_t>(end / unit_, 0, units);
  start_ = std::clamp<int64_t>(start / unit_, 0, end_);
  // A byte-order mark at the text's start is no text.
  if (start_ == 0 && end_ > 0 && uint32_t(text_[0]) == 0xFEFF) start_ = 1;
}

bool qmMemoryWideBlocks::Read(int64_t& start, std::vector<wchar_t>& text, std::vector<int64_t>& positions,
                              int64_t& end) {
  int64_t k = std::max<int64_t>(start, 0) / unit_;
  start = k * unit_;
  text.clear();
  positions.clear();
  while (k < end_ && int64_t(text.size()) < kMemoryCopyUnits) {
    const int64_t at = k;
    uint32_t c = uint32_t(text_[size_t(k++)]);
    if (unit_ == 2) {
      c &= 0xFFFF;
      // A pair of surrogates is one character; either half alone is none.
      if (c >= 0xD800 && c < 0xDC00 && k < end_) {
        const uint32_t low = uint32_t(text_[size_t(k)]) & 0xFFFF;
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++k;
        }
      }
    }
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
    text.push_back(wchar_t(c));
    positions.push_back(at * unit_);
  }
  end = k * unit_;
  return true;
}

qmWideTextCopy::~qmWideTextCopy() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool qmWideTextCopy::Make(const std::function<bool(const char*, size_t, int64_t, int64_t)>& turnsBack, bool* exact) {
  folder_ = wxFileName::GetTempDir();
  fd_ = qmWorkingCopyJob::CreateUniqueFile(folder_, "qm-perl-", path_);
  if (fd_ < 0) {
    error_ = errno;
    SimpleLogger(__FILE__, __LINE__, true) << "Perl search of wide text: no temporary file in " << folder_ << std::endl;
    return false;
  }
  if (exact) *exact = true;
  std::vector<wchar_t> text;
  std::vector<int64_t> positions;
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  int64_t copied = 0, chars = 0;
  for (int64_t start = blocks_.Start();;) {
    if (aborted_ && aborted_()) return false;
    int64_t end = start;
    if (!blocks_.Read(start, text, positions, end)) return Failed("read", 0);
    if (text.empty()) break;
    marks_.push_back({copied, start, chars});
    if (!FromUnicode(qmENCODING_UTF8, text, bytes, consumed, produced, nullptr)) return Failed("convert", 0);
    if (!kor::WriteAll(fd_, bytes.data(), size_t(produced))) return Failed("write", errno);
    if (exact && *exact && turnsBack) *exact = turnsBack(bytes.data(), size_t(produced), start, end);
    copied += produced;
    chars += int64_t(text.size());
    start = end;
  }
  size_ = copied;
  return true;
}

bool qmWideTextCopy::Failed(const char* what, int error) {
  error_ = error;
  SimpleLogger(__FILE__, __LINE__, true) << "Perl search of wide text: cannot " << what << " the UTF-8 copy "
                                         << path_ << std::endl;
  return false;
}

bool qmWideTextCopy::ReadBlock(size_t m) {
  if (m == cached_) return true;
  int64_t start = marks_[m].text, end = start;
  std::vector<wchar_t> text;
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  if (!blocks_.Read(start, text, positions_, end) ||
      !FromUnicode(qmENCODING_UTF8, text, bytes, consumed, produced, &copyChars_))
    return false;
  copyChars_.resize(size_t(produced));
  charsInBlock_ = int64_t(text.size());
  cached_ = m;
  return true;
}

bool qmWideTextCopy::Locate(int64_t pos, int64_t& textPos, int64_t& charIndex) {
  if (marks_.empty() || pos < 0) return false;
  // The last block that begins at or before `pos`: a large text has many, so it is looked up.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), pos,
                                      [](int64_t p, const Mark& mark) { return p < mark.copy; });
  const size_t m = after == marks_.begin() ? 0 : size_t(after - marks_.begin()) - 1;
  if (!ReadBlock(m)) return false;
  const int64_t within = pos - marks_[m].copy;
  if (within >= int64_t(copyChars_.size())) {
    // The end of the block: where the next block (or the text) begins.
    if (m + 1 < marks_.size()) {
      textPos = marks_[m + 1].text;
      charIndex = blocks_.Index(textPos, marks_[m + 1].chars);
    } else {
      textPos = blocks_.End();
      charIndex = blocks_.Index(textPos, marks_[m].chars + charsInBlock_);
    }
    return true;
  }
  const int c = copyChars_[size_t(within)];
  textPos = c < int(positions_.size()) ? positions_[size_t(c)] : marks_[m].text;
  charIndex = blocks_.Index(textPos, marks_[m].chars + c);
  return true;
}

int64_t qmWideTextCopy::CopyPosition(int64_t textPos) {
  if (marks_.empty() || textPos <= marks_.front().text) return 0;
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), textPos,
                                      [](int64_t p, const Mark& mark) { return p < mark.text; });
  const size_t m = size_t(after - marks_.begin()) - 1;
  if (!ReadBlock(m)) return size_;
  // The first character at or after the position, and the first byte of the copy it gave.
  const size_t c = size_t(std::lower_bound(positions_.begin(), positions_.end(), textPos) - positions_.begin());
  if (c >= positions_.size()) return m + 1 < marks_.size() ? marks_[m + 1].copy : size_;
  const size_t b = size_t(std::lower_bound(copyChars_.begin(), copyChars_.end(), int(c)) - copyChars_.begin());
  return marks_[m].copy + int64_t(b);
}

namespace {

// Whether the UTF-8 bytes of one block of `file` give its bytes [start, end) again.
bool WideBlockTurnsBack(qmFile& file, const char* bytes, size_t n, int64_t start, int64_t end) {
  std::vector<char> part(bytes, bytes + n), back;
  std::vector<wchar_t> text;
  long long consumed = 0, produced = 0;
  if (!ToUnicode(qmENCODING_UTF8, part, text, consumed, produced, nullptr) || consumed != static_cast<long long>(n))
    return false;
  if (!FromUnicode(file.GetEncoding(), text, back, consumed, produced, nullptr)) return false;
  back.resize(size_t(produced));
  std::vector<char> original(size_t(end - start));
  if (file.Seek(start) != start || file.Read(original.data(), original.size()) != ssize_t(original.size())) return false;
  return back == original;
}

// The scan host of the Perl finder over the UTF-8 copy: listed lines get the positions and
// columns of the wide file (columns in characters, as the wide scanner gives them).
class qmWideCopyHost : public qmFileScanHost {
 public:
  qmWideCopyHost(qmFileScanHost& inner, qmWideTextCopy& copy) : inner_(inner), copy_(copy) {}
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
  void CopyNotWritten(const wxString& path, const wxString& folder, int error, uint32_t type) override {
    inner_.CopyNotWritten(path, folder, error, type);
  }
  bool FunctionListSwitch() const override { return inner_.FunctionListSwitch(); }
  wxString PlainFunctionGroup() const override { return inner_.PlainFunctionGroup(); }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return inner_.FunctionGroupResults(); }

 private:
  qmFileScanHost& inner_;
  qmWideTextCopy& copy_;
};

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

namespace {

// The Perl scan of a UTF-8 copy of wide text. A copy that cannot be written is said in the
// output; one the user stopped, or whose text cannot be read, gives nothing.
int64_t PerlCopyScan(qmFileScanHost& host, qmWideTextCopy& copy, const wxString& path, FINDSTRUCT& req) {
  if (!copy.Make()) {
    if (copy.Error() != 0 && !host.CheckAbort()) {
      const bool window = req.HasFlag(ToOutputWindow) || req.HasFlag(ListChangedFiles);
      host.CopyNotWritten(path, copy.Folder(), copy.Error(), window ? qmOUTTYPE_WINDOW : qmOUTTYPE_EDIT);
    }
    return 0;
  }
  qmFile utf8;
  if (!utf8.Open(wxString::FromUTF8(copy.Path()).wc_str(), wxFile::read)) return 0;
  utf8.SetEncoding(qmENCODING_UTF8);
  qmWideCopyHost mapped(host, copy);
  return OverUtf8Copy(req, [&] { return PerlFileScan(mapped, utf8, path, req, false); });
}

}  // namespace

int64_t PerlWideFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& req) {
  qmFileWideBlocks blocks(file);
  qmWideTextCopy copy(blocks, [&host] { return host.CheckAbort(); });
  return PerlCopyScan(host, copy, path, req);
}

int64_t PerlWideTextScan(qmFileScanHost& host, const std::wstring& text, int unit, int64_t start, int64_t end,
                         const wxString& path, FINDSTRUCT& req) {
  qmMemoryWideBlocks blocks(text, unit, start, end);
  qmWideTextCopy copy(blocks, [&host] { return host.CheckAbort(); });
  return PerlCopyScan(host, copy, path, req);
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
  qmFileWideBlocks blocks(original);
  qmWideTextCopy copy(blocks);
  bool exact = false;
  const auto turnsBack = [&original](const char* bytes, size_t n, int64_t start, int64_t end) {
    return WideBlockTurnsBack(original, bytes, n, start, end);
  };
  if (!copy.Make(turnsBack, &exact)) {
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
  std::vector<char> mark(size_t(original.GetBOMSize()));
  bool ok = out.Create(path) && original.Seek(0) == 0 &&
            original.Read(mark.data(), mark.size()) == ssize_t(mark.size()) && kor::WriteAll(out.fd(), mark.data(), mark.size());
  std::vector<wchar_t> text;
  std::vector<char> bytes;
  for (long long start = 0; ok;) {
    long long end = start, consumed = 0, produced = 0;
    if (!replaced.ReadToUnicode(text, kWideCopyBlock, start, end)) ok = false;
    else if (text.empty()) break;
    else if (!FromUnicode(encoding, text, bytes, consumed, produced, nullptr) ||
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
