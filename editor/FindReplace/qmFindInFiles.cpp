// Find in files: the request's source (folders, favourite files, open documents), the folder
// walk with its ignore lists, and the pass over the files of one folder and pattern.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "GlobalMessages.h"
#include "qmEventTypes.h"
#include "qmFile.h"
#include "qmFindReplace.h"
#include "newfind.h"
#include "qmPerlFileOps.h"
#include "qmPerlREFind.h"
#include "qmProject.h"
#include "UnicodeConverter.h"
#include "UnicodeMark.h"

namespace {

constexpr int64_t kFIFEnd = std::numeric_limits<int64_t>::max();
constexpr uint32_t kFIFStatus = 0x2000;

bool FIFHas(const FINDSTRUCT& r, int bit) { return r.HasFlag(bit); }

// The output type of a request: lines for the output window, or lines nobody shows.
uint32_t FIFOutputType(const FINDSTRUCT& r) {
  if (FIFHas(r, 35) || (!FIFHas(r, 1) && !FIFHas(r, 5))) return 0x801;
  return 0x1001;
}

bool FIFPerlExpressionCompiles(const std::wstring& expression) {
  CNewFind<wchar_t> probe;
  return probe.setFindStr(expression);
}

// Appends a name as the system gives it: ASCII, as almost every name is, widened as it stands
// (every file-name conversion reads ASCII so); any other through the file-name conversion.
void AppendFileName(wxString& to, const char* name) {
  const size_t n = std::strlen(name);
  wchar_t wide[128];
  if (n <= sizeof wide / sizeof wide[0] && WidenAsciiPrefix(name, n, wide) == n)
    to.append(wide, n);
  else
    to += wxString(name, *wxConvFileName);
}

// The entries of one folder in the order the system lists them; "." and ".." left out. Links
// count as what they point to. An entry's kind is asked of the system only when the listing
// does not give it, so a walk over many files costs no call a file. The folder stays open in
// the listing for its files to be opened by their names.
void FIFListFolder(const wxString& folder, qmFindReplace::FolderListing& out) {
  out.Close();
  out.entries.clear();
  out.fd = ::open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out.fd < 0) return;
  const int listed = ::dup(out.fd);
  DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!dir) {
    if (listed >= 0) ::close(listed);
    return;
  }
  const wxString prefix = folder.EndsWith("/") ? folder : folder + "/";
  while (const dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    wxString full = prefix;
    AppendFileName(full, n);
    bool isFolder = e->d_type == DT_DIR;
    bool isFile = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      const bool known = ::fstatat(out.fd, n, &st, 0) == 0;
      isFolder = known && S_ISDIR(st.st_mode);
      // A link whose target cannot be looked at is kept: its open reports it.
      isFile = !known || S_ISREG(st.st_mode);
    }
    // Pipes, sockets and devices hold no file to search: opening a pipe waits for a writer that
    // may never come, and a device may never end.
    if (!isFolder && !isFile) continue;
    out.entries.push_back({std::move(full), std::string(n), isFolder});
  }
  ::closedir(dir);
}

// The name of a listed entry: what follows the folder's path.
wxString FIFEntryName(const wxString& full) { return full.AfterLast('/'); }

// The bytes a search reads of each file while it looks for a byte-order mark.
constexpr size_t kFIFHead = 60000;

// An opened file whose first bytes were read already: they are served from memory, and the
// file, standing just after them, is read on from there. A scan's first read of them all takes
// their room as its window, so they are not copied.
class FIFReadAheadSource : public qmFileScanSource {
 public:
  FIFReadAheadSource(qmFile& f, qmScanBytes& head, int64_t asked)
      : qmFileScanSource(f), head_(head), size_(int64_t(head.size())), short_(size_ < asked) {}
  bool Seek(int64_t position) override {
    if (position >= 0 && at_ >= 0 && (position == size_ || (!given_ && position <= size_))) {
      at_ = position;
      return true;
    }
    at_ = -1;  // the file itself is positioned from now on
    return qmFileScanSource::Seek(position);
  }
  int64_t Read(char* buffer, int64_t count) override {
    if (at_ >= size_) at_ = -1;  // the file reads on from the head's end
    if (at_ < 0) return qmFileScanSource::Read(buffer, count);
    const int64_t n = std::min(count, size_ - at_);
    std::memcpy(buffer, head_.data() + at_, size_t(n));
    at_ += n;
    return n;
  }
  int64_t AppendTo(qmScanBytes& window, int64_t count) override {
    if (at_ >= size_) at_ = -1;
    if (at_ < 0) return qmFileScanSource::AppendTo(window, count);
    if (at_ == 0 && window.size() == 0 && count >= size_) {
      window.swap(head_);  // the window's old room becomes the next file's head
      given_ = true;
      at_ = size_;
      return size_;
    }
    const int64_t n = std::min(count, size_ - at_);
    window.append(head_.data() + at_, size_t(n));
    at_ += n;
    return n;
  }
  // The rest of the head; after a head that the file did not fill, a small read finds its end
  // (the file is still read on while it gives more).
  int64_t NextReadSize() const override {
    if (at_ >= 0 && at_ < size_) return size_ - at_;
    return at_ == size_ && short_ ? kEndProbe : 0;
  }

 private:
  static constexpr int64_t kEndProbe = 512;
  qmScanBytes& head_;
  int64_t size_;
  bool short_;
  bool given_ = false;  // the head's bytes went to the window
  int64_t at_ = 0;
};

wxString FIFLastComponent(const wxString& path) {
  wxString p = path;
  while (p.length() > 1 && p.EndsWith("/")) p.RemoveLast();
  const int slash = p.Find('/', true);
  return slash == wxNOT_FOUND ? p : p.Mid(slash + 1);
}

}  // namespace

void qmFindReplace::FolderListing::Close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

wxString qmFindReplace::SearchTimeLine(int64_t milliseconds, const wxString& format) {
  return wxString::Format(format, float(milliseconds) / 1000.0f);
}

void qmFindReplace::FindReplaceInFiles() {
  const bool completed = DoFindReplaceInFiles(request_);
  ClearOutputQueue();
  if (!request_.HasFlag(35)) SendLine("", "", -1, -1, -1, kFIFStatus, false);
  if (!completed && state_ != FR_STATE_INLINE)
    SendLine("", texts_->searchCanceled, 0, 0, 0, 0x1002, false);
}

bool qmFindReplace::DoFindReplaceInFiles(FINDSTRUCT& r) {
  const auto started = std::chrono::steady_clock::now();
  walkedFolders_.clear();
  lastStatus_ = std::chrono::steady_clock::time_point();
  if ((r.regexType == 1 || r.regexType == 2) && r.HasFlag(3))
    CompileLegacyExpressions(r, r.HasFlag(6), r.replaceFlag || r.HasFlag(35));
  const uint32_t type = FIFOutputType(r);
  if (type == 0x1001) SendLine("", "", 0, 0, 0, 0x1004, false);
  // A Perl expression that does not compile is reported once, and no file is opened.
  if (r.regexType == 0 && r.HasFlag(3) && r.allowPerlEngine && !FIFPerlExpressionCompiles(r.findText)) {
    ReportUnrecoverablePerlError(qmFIND_ERR_COMPILE);
    SendLine("", "", 0, 0, 0, type, true);
    return true;
  }

  // Results meant for an edit window go to the output window too: there is no results document.
  bool folderSource = false;
  if (r.HasFlag(10) || r.HasFlag(11)) {
    const uint64_t unicodeAtStart = r.flags & qmFindFlag(6);
    for (const auto& entry : projectFiles_.entries) {
      r.flags = (r.flags & ~qmFindFlag(6)) | unicodeAtStart;
      const bool ok = entry.first.EndsWith("/")
                          ? DirSearch(entry.first, entry.second, r, projectFiles_.includeSubfolders)
                          : DirSearch("", entry.first, r, false);
      if (!ok) return false;
    }
  } else if (r.HasFlag(34)) {
    for (const wxString& entry : favouriteFiles_)
      if (!DirSearch("", entry, r, false)) return false;
  } else if (r.HasFlag(9) && !r.replaceFlag) {
    for (const auto& doc : r.openFiles) {
      r.displayName = doc.second;
      wxFileName working(doc.first);
      if (!DirSearch(working.GetPath(wxPATH_GET_VOLUME), working.GetFullName(), r, false)) return false;
    }
    r.displayName.clear();
  } else {
    folderSource = true;
    const wxString filter = r.fileFilter.empty() ? wxString("*") : r.fileFilter;
    std::vector<wxString> folders;
    ParseIgnoreString(r.folders, folders);
    for (wxString folder : folders) {
      if (folder.empty()) continue;  // empty pieces of the list are skipped
      if (!folder.EndsWith("/")) folder += "/";
      // Environment variables and "~" only in folders the user typed: not in listed subfolders,
      // favourite or project entries, whose names are taken as they stand.
      wxFileName typed(folder);
      typed.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_TILDE);
      folder = typed.GetFullPath();
      if (!DirSearch(folder, filter, r, false)) return false;
    }
  }

  if (folderSource && r.replaceFlag) {
    wxString message;
    message << r.occurrencesCounter << texts_->itemsReplaced << r.filesCounter << texts_->replacedFiles;
    if (r.HasFlag(5))
      SendLine("", message, -1, 0, 0, type, false);
    else
      MessageBox(message, texts_->replaceTitle, 4);
  } else if (folderSource && !r.HasFlag(35)) {
    const int variant = r.HasFlag(33) ? 1 : r.HasFlag(46) ? 2 : 0;
    const wxString find(r.findText);
    const int64_t count = variant == 2 ? r.linesCounter : r.occurrencesCounter;
    const int64_t files = r.filesCounter;
    if (auto lines = ::ExtOut(findOuts_[variant], FINDOUT_FINAL_SUMMARY, nullptr, &find, nullptr, nullptr, &count,
                              &files))
      for (const wxString& line : *lines) SendLine("", line, -1, 0, 0, type, false);
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (showSearchTime_) SendLine("", SearchTimeLine(ms, texts_->searchTime), -1, 0, 0, type, false);
  SendLine("", "", 0, 0, 0, type, true);
  return true;
}

void qmFindReplace::TakeProjectFiles() {
  projectFiles_ = ProjectFiles();
  qmProject* project = qmProject::GetInstance();
  if (!project || !project->IsOpen()) return;
  projectFiles_.open = true;
  const wxString directory = project->GetProjectDirectory(nullptr);
  projectFiles_.filter = project->GetFolderFilter(nullptr);
  if (projectFiles_.filter.empty()) projectFiles_.filter = "*.*";
  projectFiles_.includeSubfolders = project->IncludeSubFolders(false, false);
  qmArray<wxString, const wxString&> all;
  project->GetAllFiles(all, true, true);
  for (int i = 0; i < all.GetCount(); ++i) {
    wxString entry = all[i];
    if (entry.empty()) continue;
    // Relative entries belong to the project directory, whatever the working directory is.
    if (!entry.StartsWith("/")) {
      wxString base = directory;
      if (!base.EndsWith("/")) base += "/";
      entry = base + entry;
    }
    wxString filter;
    if (entry.EndsWith("/")) {
      filter = project->FindDynamicFolderFilter(entry.wc_str());
      if (filter.empty()) filter = projectFiles_.filter;
    }
    projectFiles_.entries.emplace_back(entry, filter);
  }
}

bool qmFindReplace::DirSearch(const wxString& folder, const wxString& filter, FINDSTRUCT& r, bool recurse) {
  wxFileName name(folder);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  const wxString path = folder.empty() ? wxString() : name.GetFullPath();
  if (CheckAbort()) return false;
  if (!r.HasFlag(35)) SendLine("", texts_->searching, -1, -1, -1, kFIFStatus, false);

  // The folder is listed once for all its patterns and its subfolders.
  FolderListing listing;
  if (!path.empty()) FIFListFolder(path, listing);
  size_t from = 0;
  for (;;) {
    size_t semi = filter.find(';', from);
    const bool last = semi == wxString::npos;
    if (last) semi = filter.length();
    wxString pattern = filter.Mid(from, semi - from);
    pattern.Trim(false);
    if (!FileSearch(path, pattern, r, path.empty() ? nullptr : &listing)) return false;
    if (last) break;
    from = semi + 1;
  }
  listing.Close();  // its files are searched: a deep tree holds no folder open per level

  if (!((r.HasFlag(0) && r.HasFlag(8)) || recurse) || path.empty()) return true;
  struct stat self {};
  if (::stat(path.fn_str(), &self) == 0 && !walkedFolders_.insert({self.st_dev, self.st_ino}).second) return true;
  const bool hiddenFolders = !r.HasFlag(40);
  for (const auto& entry : listing.entries) {
    const wxString& sub = entry.full;
    if (!entry.isFolder || (!hiddenFolders && FIFEntryName(sub).StartsWith("."))) continue;
    if (CheckAbort()) return false;
    struct stat st {};
    if (::stat(sub.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // gone, or no folder now
    if (walkedFolders_.count({st.st_dev, st.st_ino}) != 0) continue;
    if (IgnoreSubDir(path, sub, r.HasFlag(40), r.HasFlag(47))) continue;
    if (!DirSearch(sub + "/", filter, r, recurse)) return false;
  }
  return true;
}

bool qmFindReplace::IgnoreSubDir(const wxString& parent, const wxString& subfolder, bool leaveHidden,
                                 bool useList) {
  const wxString last = FIFLastComponent(subfolder);
  if (leaveHidden && last.StartsWith(".")) return true;
  if (!useList) return false;
  for (const wxString& entry : ignoreDirs_) {
    if (entry.empty()) continue;
    if (entry == subfolder && wxDirExists(entry)) return true;
    if (entry == last) return true;
  }
  return false;
}

void qmFindReplace::GetIgnoreFiles(const wxString& folder, std::vector<wxString>& list) {
  wxString filter;
  for (const wxString& entry : ignoreFiles_) {
    if (entry.empty()) continue;
    if (!filter.empty()) filter += ";";
    filter += entry;
  }
  if (!filter.empty()) GetIgnoreFilesByFilter(folder, filter, list);
}

bool qmFindReplace::IgnoreFile(const wxString& path, const std::vector<wxString>& list) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

void qmFindReplace::OutputFileError(const wxString& path, FINDSTRUCT& r, uint32_t type) {
  if (r.replaceFlag) {
    MessageBox(texts_->cannotWrite + path, texts_->fileError, 260);
    return;
  }
  SendLine("", texts_->readError + path + "'!!!", -1, 0, 0, type + 2, false);
}

void qmFindReplace::CopyNotWritten(const wxString& path, const wxString& folder, int error, uint32_t type) {
  const wxString cause = wxString::Format(texts_->copyNotWritten, folder, wxSysErrorMsgStr(unsigned(error)));
  SendLine("", texts_->readError + path + "'!!! " + cause, -1, 0, 0, type + 2, false);
}

void qmFindReplace::ReplaceInFile(qmFile& file, const wxString& full, const wxString& display,
                                  qmFileEncoding encoding, uint32_t base, FINDSTRUCT& r) {
  auto writeError = [&]() {
    MessageBox(texts_->cannotWrite + display, texts_->fileError, 260);
  };
  wxLogNull quiet;  // failures are reported here, not by the toolkit too
  if (!file.Open(full.wc_str(), wxFile::read)) {
    OutputFileError(display, r, base);
    return;
  }
  r.flags |= qmFindFlag(26);
  file.SetEncoding(encoding);
  long long replaced = 0;
  if (r.HasFlag(3) && r.regexType == 0) {
    file.Close();
    int error = 0;
    const bool wide = encoding >= qmENCODING_UTF16LE && encoding <= qmENCODING_UTF32BE;
    const int64_t n = wide ? PerlWideReplaceInFile(full, encoding, r, this, error) : PerlReplaceInFile(full, r, this, error);
    if (n < 0 && error == qmFIND_ERR_NOT_REVERSIBLE) {
      SendLine("", texts_->notReplaced + display, -1, 0, 0, base + 2, false);
      return;
    }
    if (n < 0) {
      if (error == -101 || error == -500)
        writeError();
      else
        ReportUnrecoverablePerlError(error);
      return;
    }
    if (n == 0) return;
    replaced = n;
  } else {
    const long long first =
        file.ScanDown(0, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, r, nullptr, nullptr);
    file.Close();
    if (first < 0) return;
    if (!file.Open(full.wc_str(), wxFile::read_write)) {
      writeError();
      return;
    }
    file.SetEncoding(encoding);
    // Never rewritten in place: a file whose copy cannot be written stays as it was.
    file.SetCopyOnlyReplace(true);
    bool touched = false;
    replaced = file.Replace(nullptr, first, LLONG_MAX, -1, 0, false, nullptr, true, r, nullptr, false, &touched,
                            nullptr, 0, -1);
    file.Close();
    if (replaced < 0) {
      writeError();
      return;
    }
  }
  r.occurrencesCounter += uint32_t(replaced);
  if (r.HasFlag(5)) SendLine("", wxString::Format("%s, %lld", display, replaced), -1, 0, 0, base + 1, false);
  ++r.filesCounter;
  if (replaced > 0 && parent_) {
    auto* notice = new kor::korCommandEvent(qmEVT_REPLACEINFILES_NOTIFICATION, wxID_ANY);
    notice->SetString(display);
    wxQueueEvent(parent_, notice);
  }
}

bool qmFindReplace::FileSearch(const wxString& folder, const wxString& pattern, FINDSTRUCT& r,
                              const FolderListing* listing) {
  const uint32_t base = r.HasFlag(1) || r.HasFlag(5) ? 0x1000 : 0x800;
  const uint64_t entryFlags = r.flags;
  wxString listFolder = folder, listPattern = pattern;
  if (folder.empty() && pattern.Contains("/")) {
    wxFileName whole(pattern);
    listFolder = whole.GetPath(wxPATH_GET_VOLUME);
    listPattern = whole.GetFullName();
  }
  std::vector<wxString> ignored;
  if (!folder.empty()) GetIgnoreFiles(folder, ignored);
  FolderListing own;
  if (!listing) {
    FIFListFolder(listFolder, own);
    listing = &own;
  }
  // Files (anything not a folder) whose names match; names starting with a dot only for a
  // pattern that starts with one.
  const bool hidden = listPattern.StartsWith(".");
  // "*" takes every name: no name is made to be matched against it.
  const bool anyName = listPattern.empty() || listPattern == "*";
  std::vector<const FolderListing::Entry*> files;
  for (const FolderListing::Entry& entry : listing->entries) {
    if (entry.isFolder) continue;
    // The dot looked at as a character, where the name starts after the path's last '/': a text
    // to compare with would be converted from the locale's encoding for every file.
    const size_t slash = entry.full.rfind('/');
    const size_t start = slash == wxString::npos ? 0 : slash + 1;
    if (!hidden && start < entry.full.length() && entry.full[start] == '.') continue;
    if (!anyName && !wxMatchWild(listPattern, FIFEntryName(entry.full), false)) continue;
    files.push_back(&entry);
  }
  // A file is opened by its name in the listed folder; by its path when that fails, which
  // also reports the failure as before.
  qmFile file;
  auto openListed = [&](const FolderListing::Entry& entry) {
    if (listing->fd >= 0 && file.OpenInFolder(listing->fd, entry.name.c_str(), entry.full)) return true;
    // A failure is reported in the output window; the toolkit's own report would come besides,
    // from the search's thread, as a message box.
    wxLogNull quiet;
    return file.Open(entry.full.wc_str(), wxFile::read);
  };
  qmScanBytes head;
  int64_t headSize = -1;  // -1: nothing read ahead
  for (const FolderListing::Entry* listed : files) {
    const wxString& full = listed->full;
    if (IgnoreFile(full, ignored)) continue;
    const wxString& display = folder.empty() ? pattern : full;
    const wxString& report = r.displayName.empty() ? display : r.displayName;
    if (!r.HasFlag(35)) {
      // At most one status every 50 ms: a walk over 100,000 files does not queue 100,000 events.
      const auto now = std::chrono::steady_clock::now();
      if (now - lastStatus_ >= std::chrono::milliseconds(50)) {
        lastStatus_ = now;
        SendLine("", texts_->fileStatus + display, -1, -1, -1, kFIFStatus, false);
      }
    }
    qmFileEncoding encoding = qmENCODING_UTF8;
    if (!r.findText.empty()) {
      if (!openListed(*listed)) {
        OutputFileError(display, r, base);
        continue;
      }
      // A search reads on from the handle opened here, its first block read once for both the
      // mark and the scan; a replacement opens the file its own way.
      int bom = 0;
      headSize = -1;
      if (r.replaceFlag) {
        bom = file.DetectUnicodeEncodingTypeByBOM();
        file.Close();
      } else {
        head.clear();
        headSize = std::max<int64_t>(0, file.Read(head.Room(kFIFHead), kFIFHead));
        head.Commit(size_t(headSize));
        unsigned char mark[4] = {};
        std::memcpy(mark, head.data(), size_t(std::min<int64_t>(headSize, 4)));
        bom = UnicodeEncodingOfMark(mark);
      }
      if (bom)
        encoding = static_cast<qmFileEncoding>(bom);
      else if (r.HasFlag(6))
        encoding = qmENCODING_UTF16LE;
      else
        encoding = useEncoding_ ? encoding_ : GetSystemEncoding();
      if (encoding >= qmENCODING_UTF16LE && encoding <= qmENCODING_UTF32BE)
        r.flags |= qmFindFlag(6);
      else
        r.flags &= ~qmFindFlag(6);
      if (!r.HasFlag(6)) r.SetEncoding(encoding);
    }
    if (r.replaceFlag) {
      ReplaceInFile(file, full, display, encoding, base, r);
    } else if (r.findText.empty()) {
      if (!r.HasFlag(33)) SendLine("", report, -1, 0, 0, base + 1, false);
      ++r.occurrencesCounter;
    } else if (!file.IsOpened() && !openListed(*listed)) {
      OutputFileError(display, r, base);
    } else {
      file.SetEncoding(encoding);
      const uint32_t filesBefore = r.filesCounter;
      const bool wide = encoding >= qmENCODING_UTF16LE && encoding <= qmENCODING_UTF32BE;
      const bool perl = r.allowPerlEngine && r.HasFlag(3) && r.regexType == 0;
      if (headSize >= 0 && !wide && !perl) {
        FIFReadAheadSource source(file, head, int64_t(kFIFHead));
        FileScan(source, 0, kFIFEnd, report, r);
      } else {
        if (headSize >= 0) file.Seek(0);  // the other readers start at the file's start
        ScanWholeFile(file, report, r);
      }
      if (r.HasFlag(33) && r.filesCounter != filesBefore) {
        if (auto lines = ::ExtOut(findOuts_[1], FINDOUT_FOUND, &report, nullptr, nullptr, nullptr, nullptr, nullptr))
          for (const wxString& line : *lines) SendLine(report, line, 0, 0, 0, base + 9, false);
      }
      file.Close();
    }
    if (CheckAbort()) return false;
    r.flags = (r.flags & ~qmFindFlag(6)) | (entryFlags & qmFindFlag(6));
  }
  return true;
}

int64_t qmFindReplace::ScanWholeFile(qmFile& file, const wxString& path, FINDSTRUCT& r) {
  const qmFileEncoding encoding = file.GetEncoding();
  if (encoding >= qmENCODING_UTF16LE && encoding <= qmENCODING_UTF32BE) {
    qmFileWideScanSource source(file);
    return FileScanUnicode(source, 0, kFIFEnd, path, r);
  }
  qmFileScanSource source(file);
  return FileScan(source, 0, kFIFEnd, path, r);
}
