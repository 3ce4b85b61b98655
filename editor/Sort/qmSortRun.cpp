// A sort run's preparation and end, apart from the process and the windows.
#include "qmSortRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "FileUtilities.h"
#include "UnicodeConverter.h"
#include "korFileIO.h"
#include "korHelpers.h"
#include "qmDocumentCore.h"
#include "qmSortResults.h"

namespace {

const wchar_t* SortRunEol(qmFileEOL type) { return type == qmEOL_CRLF ? L"\r\n" : type == qmEOL_CR ? L"\r" : L"\n"; }

bool SortRunWriteFile(const wxString& path, const std::string& bytes, int mode) {
  const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  return ::close(fd) == 0 && ok;
}

void SortRunRemove(const wxString& path) {
  if (!path.empty() && wxFileExists(path)) wxRemoveFile(path);
}

// The system's sort reads bytes and splits lines at byte 10: text in UTF-16 or UTF-32 is sorted
// as a UTF-8 copy and turned back afterwards.
bool SortRunIsWide(qmFileEncoding e) {
  return e == qmENCODING_UTF16LE || e == qmENCODING_UTF16BE || e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE;
}

// Writes `to` (mode 0666) as `prefix` and the bytes of `from` after its first `skip` bytes,
// converted from `source` to `target` a block at a time. False, with `to` removed, on a read or
// write error or bytes that are not text in `source`.
bool SortRunTranscode(const wxString& from, long long skip, const wxString& to, qmFileEncoding source,
                      qmFileEncoding target, const std::vector<char>& prefix) {
  const int in = ::open(from.fn_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = ::lseek(in, off_t(skip), SEEK_SET) == off_t(skip) && kor::WriteAll(out, prefix.data(), prefix.size());
  try {
    qmStreamConverter converter(source, target);
    // One byte of UTF-8 becomes at most four of UTF-32.
    std::vector<char> buffer(1 << 20), converted(4 << 20);
    while (ok) {
      const ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        ok = false;
        break;
      }
      long long consumed = 0, produced = 0;
      ok = converter.Convert(buffer.data(), buffer.data() + got, converted.data(),
                             converted.data() + converted.size(), got == 0, consumed, produced) &&
           consumed == got && kor::WriteAll(out, converted.data(), size_t(produced));
      if (got == 0) break;
    }
  } catch (const std::exception&) {
    ok = false;  // no converter, or no memory
  }
  ::close(in);
  ok = ::close(out) == 0 && ok;
  if (!ok) SortRunRemove(to);
  return ok;
}

// A sorted output read and decoded on a worker thread, started at construction (which throws
// when no thread can be had): the text is decoded into a room written only where it holds
// characters (a large one in large pages), not cleared before; a zero byte is its stand-in, as
// in the document's own text, and the lines after it come back too. The file's bytes are let go
// once decoded: the edit keeps the old and the new text for its undo step beside the decoded
// text. They are read into room not cleared before either.
class SortRunDecoded {
 public:
  SortRunDecoded(const wxString& path, size_t size, qmFileEncoding encoding, int eolType, bool newlineAdded)
      : path(path.fn_str()), size(size), encoding(encoding), eolType(eolType), newlineAdded(newlineAdded),
        worker([this] { Decode(); }) {}
  ~SortRunDecoded() {
    if (worker.joinable()) worker.join();
  }
  // Waits for the text; null when the output could not be read or decoded or holds no
  // characters, else its characters as they go back (CR LF pairs of a CR document as CR, the
  // terminator added for the sort taken off), `length` of them (none when that was all).
  const wchar_t* Take(size_t& length) {
    if (worker.joinable()) worker.join();
    length = kept;
    return ok ? text.data() : nullptr;
  }
  // After Take: whether the output was read and held no characters (nothing to put back).
  bool HeldNoCharacters() const { return noCharacters; }

 private:
  void Decode() {
    try {
      std::unique_ptr<char[]> raw(new (std::nothrow) char[size ? size : 1]);
      if (!raw) return;
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      const bool read = kor::ReadAt(fd, raw.get(), size, 0) == (long long)size;
      ::close(fd);
      if (!read) return;
      if (size == 0) {
        noCharacters = true;
        return;
      }
      if (!ToUnicode(raw.get(), size, encoding, text)) return;
      if (text.empty()) {
        noCharacters = true;
        return;
      }
      raw.reset();
      kept = qmSortOutputLength(text.data(), text.size(), eolType, newlineAdded);
      ok = true;
    } catch (const std::exception&) {
      ok = false;  // no memory: nothing is replaced
    }
  }

  const std::string path;
  const size_t size;
  const qmFileEncoding encoding;
  const int eolType;
  const bool newlineAdded;
  qmWideRoom text;
  size_t kept = 0;
  bool ok = false, noCharacters = false;
  std::thread worker;  // last: it starts once everything it reads is set
};

}  // namespace

qmSortRun::qmSortRun(qmSortRunHost& host, const qmGNUSortData& settings, const wxString& tempDir)
    : host(host), settings(settings), tempDir(tempDir) {
  if (!this->tempDir.empty() && !this->tempDir.EndsWith("/")) this->tempDir << '/';
}

qmSortRun::~qmSortRun() {
  // A run dropped before its end leaves nothing behind.
  if (!finished) Finish(-1);
}

bool qmSortRun::Prepare(const std::vector<qmDocumentCore*>& docs) {
  const wxString uuid = kor::GenerateUUID();
  resultsPath = wxFileName::CreateTempFileName(tempDir + uuid + ".fifo");
  if (resultsPath.empty()) {
    finished = true;
    return false;
  }
  scriptPath = wxFileName::CreateTempFileName(tempDir + uuid + ".sh");
  if (scriptPath.empty()) {
    DeleteFiles();
    finished = true;
    return false;
  }
  for (qmDocumentCore* doc : docs) {
    if (!doc) continue;
    // A document held by another run keeps that run's state.
    if (host.IsLockedForSort(*doc)) {
      host.ShowMessage(wxString::Format(_("%s is being sorted already."), host.FileName(*doc)));
      continue;
    }
    qmSortFilenameNewline entry;
    entry.fileName = doc->GetWorkingFile().GetPath();
    entries.push_back({nullptr, entry});
    documents.push_back(doc);
    selections.push_back(false);
    utf8Copies.push_back(false);
  }
  for (qmDocumentCore* doc : documents) host.WritePendingEdits(*doc);
  for (size_t k = 0; k < documents.size(); ++k) entries[k].second.newlineAdded = documents[k]->AddNewlineBeforeEOF();
  for (qmDocumentCore* doc : documents) doc->AddLineFeedToCRFile();

  // Selections go to files of their own beside the working file.
  for (size_t k = 0; k < documents.size(); ++k) {
    qmDocumentCore& doc = *documents[k];
    for (std::wstring text : host.SelectedTexts(doc)) {
      if (text.empty()) continue;
      const std::wstring eol = SortRunEol(doc.GetEOLType());
      bool added = false;
      if (text.size() < eol.size() || text.compare(text.size() - eol.size(), eol.size(), eol) != 0) {
        text += eol;
        added = true;
      }
      const bool wide = SortRunIsWide(doc.GetEncoding());
      const std::string bytes = FromUnicode(text, wide ? qmENCODING_UTF8 : doc.GetEncoding());
      const wxString file = bytes.empty() ? wxString() : wxFileName::CreateTempFileName(entries[k].second.fileName);
      if (file.empty() || !SortRunWriteFile(file, bytes, 0666)) {
        SortRunRemove(file);
        selections[k] = true;  // never the whole file in place of the selection
        entries[k].second.fileName.clear();
        continue;
      }
      selectionFiles.push_back(file);
      selections[k] = true;
      utf8Copies[k] = wide;
      entries[k].second.fileName = file;
      entries[k].second.newlineAdded = added;
    }
    // A whole file in UTF-16 or UTF-32: its UTF-8 copy beside the working file is sorted.
    if (selections[k] || !SortRunIsWide(doc.GetEncoding())) continue;
    const wxString working = entries[k].second.fileName;
    const wxString copy = wxFileName::CreateTempFileName(working);
    if (copy.empty() ||
        !SortRunTranscode(working, doc.GetBOMSize(), copy, doc.GetEncoding(), qmENCODING_UTF8, {})) {
      SortRunRemove(copy);
      entries[k].second.fileName.clear();
      continue;
    }
    selectionFiles.push_back(copy);
    utf8Copies[k] = true;
    entries[k].second.fileName = copy;
  }
  // A selection that could not be written is left out with a message.
  for (size_t k = documents.size(); k-- > 0;) {
    if (!entries[k].second.fileName.empty()) continue;
    host.ShowMessage(wxString::Format(selections[k] ? _("The selection of %s could not be written for sorting.")
                                                    : _("%s could not be prepared for sorting."),
                                      host.FileName(*documents[k])));
    Restore(k);
    entries.erase(entries.begin() + long(k));
    documents.erase(documents.begin() + long(k));
    selections.erase(selections.begin() + long(k));
    utf8Copies.erase(utf8Copies.begin() + long(k));
  }

  const wxString problem = SortRunPathProblem(entries, resultsPath);
  if (!problem.empty()) {
    host.ShowMessage(problem);
    Finish(-1);
    return false;
  }
  const wxString script = CreateGNUSortShellScript(settings, entries, resultsPath, tempDir, &mergePath);
  const wxScopedCharBuffer utf8 = script.utf8_str();
  if (!SortRunWriteFile(scriptPath, std::string(utf8.data(), utf8.length()), 0700)) {
    Finish(-1);
    return false;
  }
  return true;
}

std::vector<wxString> qmSortRun::Command() const { return {"sh", scriptPath}; }

void qmSortRun::Started(long processId) {
  if (processId <= 0) {
    Finish(-1);
    return;
  }
  pid = processId;
  for (qmDocumentCore* doc : documents) host.LockForSort(*doc);
}

void qmSortRun::Restore(size_t k) {
  qmDocumentCore& doc = *documents[k];
  if (selections[k]) return;  // the working file was not prepared
  doc.RemoveLineFeedFromCRFile();
  if (entries[k].second.newlineAdded) doc.RemoveNewlineBeforeEOF();
}

void qmSortRun::PutBack(size_t k) {
  qmDocumentCore& doc = *documents[k];
  const wxString sorted = entries[k].second.fileName + ".sorted";
  // A UTF-8 copy's result goes back into the document's own encoding (and mark) before it
  // becomes a file of the document's.
  auto sortedInDocumentEncoding = [&]() {
    if (!utf8Copies[k]) return true;
    const wxString back = sorted + ".enc";
    const std::vector<char> mark =
        doc.GetBOMSize() > 0 ? qmDocumentCore::BOMBytes(doc.GetEncoding()) : std::vector<char>();
    if (!SortRunTranscode(sorted, 0, back, qmENCODING_UTF8, doc.GetEncoding(), mark)) return false;
    return wxRenameFile(back, sorted, true);
  };
  if (settings.outputToNewFile) {
    if (!sortedInDocumentEncoding()) {
      Restore(k);
      return;
    }
    host.OpenAsNewDocument(host.FileName(doc) + ".sorted", sorted, &doc);
    Restore(k);
    return;
  }
  Restore(k);
  // A sorted output that does not reach the document (a window that takes no edit, no memory,
  // a move that fails) is told, beside the sort's own success line: the document is as it was.
  auto notPutBack = [&]() {
    host.ShowMessage(wxString::Format(_("The sorted text could not be put back into %s; it was left as it was."),
                                      host.FileName(doc)));
  };
  const wxULongLong size = wxFileName::GetSize(sorted);
  const long long bytes = size == wxInvalidSize ? -1 : (long long)size.GetValue();
  switch (qmSortPutBackMode(bytes, selections[k])) {
    case qmSortPutBack::Replace: {
      // The output is read and decoded on a worker while the host reads the text it replaces
      // for the undo step: both are a pass over tens of megabytes into room of their own.
      const qmFileEncoding encoding = utf8Copies[k] ? qmENCODING_UTF8 : doc.GetEncoding();
      const int eolType = int(doc.GetEOLType());
      const bool newlineAdded = entries[k].second.newlineAdded;
      std::unique_ptr<SortRunDecoded> decoded;
      try {
        decoded = std::make_unique<SortRunDecoded>(sorted, size_t(std::max(bytes, 0LL)), encoding, eolType,
                                                   newlineAdded);
      } catch (const std::exception&) {
        notPutBack();  // no memory or no thread: nothing is replaced
        break;
      }
      if (!host.ReplaceText(doc, [&decoded](size_t& length) { return decoded->Take(length); })) {
        size_t none = 0;
        decoded->Take(none);  // the host may not have asked
        if (!decoded->HeldNoCharacters()) notPutBack();
      }
      break;
    }
    case qmSortPutBack::Copy:
      // The sorted file lies beside the working file: it takes the working file's place whole.
      // A private working copy is flushed only when the document is saved, as after any edit;
      // a file edited in place is the user's own and is flushed before it is replaced.
      if (!sortedInDocumentEncoding() ||
          !qmMoveFileData(sorted, doc.GetWorkingFile().GetPath(), !doc.UsesTempFile())) {
        notPutBack();
        break;
      }
      doc.NotifySizeChanged();
      doc.RemoveLineFeedFromCRFile();
      if (entries[k].second.newlineAdded) doc.RemoveNewlineBeforeEOF();
      doc.Modify(true);
      host.WorkingFileReplaced(doc);
      break;
    case qmSortPutBack::Refuse:
      host.ShowMessage(wxString::Format(_("The sorted selection of %s is too large to put back."), host.FileName(doc)));
      break;
  }
}

void qmSortRun::Finish(int exitCode) {
  if (finished) return;
  finished = true;
  const qmSortResults results = qmReadSortResultsFile(
      resultsPath, entries, [this](size_t k) { return host.FileName(*documents[k]); });
  if (pid > 0)
    for (qmDocumentCore* doc : documents) host.UnlockForSort(*doc);
  std::vector<bool> done(documents.size(), false);
  if (exitCode == 0 && pid > 0) {
    if (settings.mergeResults) {
      if (!results.mergePath.empty() && wxFileExists(results.mergePath))
        host.OpenAsNewDocument(_("Merge Results"), results.mergePath, nullptr);
    } else {
      for (size_t k : results.succeeded) {
        if (done[k]) continue;
        PutBack(k);
        done[k] = true;
      }
    }
  }
  for (size_t k = 0; k < documents.size(); ++k)
    if (!done[k]) Restore(k);
  DeleteFiles();
  if (pid > 0) host.WriteToOutput(results.message);
}

void qmSortRun::DeleteFiles() {
  for (const auto& entry : entries) SortRunRemove(entry.second.fileName + ".sorted");
  for (const wxString& f : selectionFiles) SortRunRemove(f);
  SortRunRemove(resultsPath);
  SortRunRemove(scriptPath);
  SortRunRemove(mergePath);
}
