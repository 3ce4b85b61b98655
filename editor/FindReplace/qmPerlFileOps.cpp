// Whole-file runs of the Perl finder: the scanner's hand-off and replace in one file through a
// temporary copy renamed over the original.
#include "qmPerlFileOps.h"
#include "korFileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "FileUtilities.h"
#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmPerlREFind.h"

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

void SetUpFinder(qmFind& finder, FINDSTRUCT& req, qmFileScanHost* host, uint64_t options) {
  finder.SetDriver(host);
  finder.SetLineTerminator(qmFileEOL(req.lineTerminator));
  finder.SetEncoding(req.encoding);
  finder.SetFindString(req.GetMBFindString(), req.GetUnicodeFindString());
  finder.SetReplaceString(req.GetMBReplaceString());
  finder.SetOptions(options);
}

}  // namespace

int64_t PerlReplaceInFile(const wxString& path, FINDSTRUCT& req, qmFileScanHost* host, int& error) {
  error = 0;
  const uint64_t keep = req.flags & ~(qmFindFlag(InFiles) | qmFindFlag(Upwards) | qmFindFlag(ListLines) | qmFindFlag(ReplaceAll) |
                                      qmFindFlag(ReplaceOne));
  // A read-only look first, so that files without a match are neither copied nor touched.
  {
    qmFile original;
    if (!original.Open(path.wc_str(), wxFile::read)) {
      error = qmFIND_NO_FILE;
      return -1;
    }
    original.SetEncoding(req.encoding);
    qmFind probe(path, &original);
    SetUpFinder(probe, req, nullptr, keep & ~qmFindFlag(ReplaceInFiles));
    const int r = probe.FindInFile();
    if (r == qmFIND_ERROR) {
      error = probe.GetError();
      return -1;
    }
    if (probe.GetMatchCount() == 0) return 0;
  }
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
