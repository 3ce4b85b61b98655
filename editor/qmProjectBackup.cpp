#include "qmProjectBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wx/dir.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "korFileIO.h"
#include "korSafeFile.h"
#include "qmArray.h"
#include "qmProject.h"
#include "qmRemoteFileText.h"
#include "qmTraverser.h"

namespace {

const wchar_t kBupCaption[] = L"Quillmark";

std::string BupUtf8(const wxString& text) {
  const wxScopedCharBuffer buf = text.utf8_str();
  return std::string(buf.data(), buf.length());
}

// `text` in a field of `width` bytes: zero-ended when it fits with room, cut at the end otherwise.
std::string BupField(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  return field;
}

// The text of a field: up to its first zero byte, or all of it.
wxString BupFieldText(const char* field, size_t width) {
  const size_t len = strnlen(field, width);
  return wxString::FromUTF8(field, len);
}

// Reads `size` bytes at `offset`; `got` is how many came (0 after an error).
bool BupReadFull(int fd, char* buf, size_t size, long long offset, size_t* got) {
  const long long n = kor::ReadAt(fd, buf, size, offset);
  if (got) *got = n > 0 ? static_cast<size_t>(n) : 0;
  return n == static_cast<long long>(size);
}

// An address, or an account and a remote path ("account|/path"); a local file with a "|" in its
// name ("notes|old.txt", or a full path from a project folder's listing) is backed up.
bool BupIsRemote(const wxString& entry) { return qmNamesRemoteFile(entry); }

wxString BupNoTrailingSlash(wxString dir) {
  while (dir.length() > 1 && dir.Last() == '/') dir.RemoveLast();
  return dir;
}

}  // namespace

namespace qmbup {
wxString ArchivePath(const wxString& projectDirectory, const wxString& projectFile) {
  const int slash = projectFile.Find('/', true);
  const wxString name = slash == wxNOT_FOUND ? projectFile : projectFile.Mid(static_cast<size_t>(slash) + 1);
  wxString dir = BupNoTrailingSlash(projectDirectory);
  if (dir == "/") dir.clear();
  return dir + "/" + name + ".bup";
}

long long KiloBytes(long long bytes) { return (bytes + 1023) / 1024; }
}  // namespace qmbup

// ---- backup ----

qmProjectBk::qmProjectBk() : qmProjectBk(nullptr) {}

qmProjectBk::qmProjectBk(qmBackupReport* report) : project(qmProject::GetInstance()), report(report) {}

void qmProjectBk::Line(const wxString& text) {
  if (report) report->AddLine(text);
}

bool qmProjectBk::Write(const void* data, size_t size) {
  if (!kor::WriteAll(fd, static_cast<const char*>(data), size)) return false;
  written += static_cast<long long>(size);
  return true;
}

void qmProjectBk::GetAllFiles(wxArrayString& files) {
  qmArray<wxString, const wxString&> folders;
  project->GetFolders(folders, nullptr);
  const bool recurse = project->IncludeSubFolders(false, false);
  const bool skipDot = project->GetFilterDotFilesDirs();
  for (int i = 0; i <= folders.GetCount(); ++i) {
    const wxString folder = i < folders.GetCount() ? folders[i] : wxString();  // top level last
    qmArray<wxString, const wxString&> entries;
    project->GetFiles(folder.wc_str(), entries, false);
    for (int k = 0; k < entries.GetCount(); ++k) {
      const wxString& entry = entries[k];
      if (!qmProject::IsDynFolder(entry)) {
        files.Add(entry);
        continue;
      }
      wxString filter;
      if (recurse) filter = project->GetParentFolderFilter((folder.empty() ? entry : folder + " - " + entry).wc_str());
      if (filter.empty()) filter = project->GetFolderFilter(nullptr);
      const wxString dir = BupNoTrailingSlash(project->GetFullPath(entry.wc_str()));
      wxDir walk;
      {
        wxLogNull quiet;
        if (!wxDir::Exists(dir) || !walk.Open(dir)) continue;
      }
      qmTraverser traverser(files, skipDot, filter, recurse);
      walk.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }
  }
}

bool qmProjectBk::SaveFile(wxString path, wxString /*projectDirectory*/) {
  const std::string full = BupUtf8(project->GetFullPath(path.wc_str()));
  if (full.empty() || full.size() > qmbup::kPathField) return false;  // a cut path would restore elsewhere
  const int in = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const long long size = st.st_size;
  if (report) {
    report->SetGaugeRange(size);
    report->SetGaugeValue(0);
  }
  const long long start = written;
  char stamp[qmbup::kTimeField] = {};
  struct tm local {};
  const time_t mtime = st.st_mtime;
  if (localtime_r(&mtime, &local)) strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &local);
  bool ok = Write(BupField(full, qmbup::kPathField).data(), qmbup::kPathField) &&
            Write(BupField(std::to_string(size), qmbup::kSizeField).data(), qmbup::kSizeField) &&
            Write(BupField(stamp, qmbup::kTimeField).data(), qmbup::kTimeField);
  char buf[qmbup::kBlock];
  long long left = size;
  while (ok && left > 0) {
    const ssize_t n = ::read(in, buf, static_cast<size_t>(std::min<long long>(left, qmbup::kBlock)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;  // shorter than its size: the file shrank while it was copied
      break;
    }
    if (report) report->AdvanceGauge(n);
    if (stop || !Write(buf, static_cast<size_t>(n))) ok = false;
    left -= n;
  }
  if (ok) {
    ssize_t more;
    do more = ::read(in, buf, 1);
    while (more < 0 && errno == EINTR);
    if (more != 0) ok = false;  // longer than its size: the file grew while it was copied
  }
  ::close(in);
  if (!ok) {
    // Cut the archive back to the record's start, so that the records after it stay readable.
    if (::ftruncate(fd, static_cast<off_t>(start)) == 0 && ::lseek(fd, static_cast<off_t>(start), SEEK_SET) >= 0) written = start;
  }
  return ok;
}

void qmProjectBk::BackupProc() {
  stop = false;
  written = 0;
  const wxString projectFile = project->GetProjectFile();
  const wxString directory = project->GetProjectDirectory();
  archivePath = qmbup::ArchivePath(directory, projectFile);
  kor::ReplacementFile archive;
  if (!archive.Create(archivePath)) {
    Line(_("Cannot create an archive!"));
    return;
  }
  fd = archive.fd();
  Line(_("---Project List----"));
  wxArrayString collected;
  GetAllFiles(collected);
  collected.Add(projectFile);
  wxArrayString entries;
  int remote = 0;
  for (const wxString& entry : collected) {
    if (BupIsRemote(entry)) {
      ++remote;
      continue;
    }
    const int slash = entry.Find('/', true);
    if (entry.empty() || (slash != wxNOT_FOUND && static_cast<size_t>(slash) + 1 == entry.length())) continue;
    entries.Add(entry);
  }
  if (remote > 0) {
    const bool yes = report && report->AskYesNo(_("Project contains one or more FTP files.\nThis version of Back Up doesn't support FTP files yet. Do you want to continue ?"),
                                                kBupCaption);
    if (!yes) {
      fd = -1;
      return;  // the previous archive stays
    }
  }
  const std::string header = BupField(BupUtf8(directory), qmbup::kHeaderSize);
  if (!Write(header.data(), header.size())) {
    fd = -1;
    Line(_("Cannot create an archive!"));
    return;
  }
  long long totalSize = 0;
  for (const wxString& entry : entries) {
    const bool saved = SaveFile(entry, directory);
    struct stat st {};
    const std::string full = BupUtf8(project->GetFullPath(entry.wc_str()));
    const long long size = ::stat(full.c_str(), &st) == 0 ? st.st_size : 0;
    Line(entry + wxString::Format("[ %.1f B", static_cast<double>(size)) +
         wxString::Format(" %s ]", saved ? _("saved") : _("error")));
    if (stop) {
      fd = -1;
      return;  // the archive is discarded; the previous one stays
    }
    totalSize += size;
  }
  fd = -1;
  if (!archive.Commit()) {
    Line(_("Cannot create an archive!"));
    return;
  }
  struct stat st {};
  const long long archiveSize = ::stat(BupUtf8(archivePath).c_str(), &st) == 0 ? st.st_size : 0;
  Line(" ");
  Line(_("--- Archive ---"));
  Line(archivePath);
  Line(_("Size of Archive ") + wxString::Format("%lld", qmbup::KiloBytes(archiveSize)) + _(" kB ") + _("Total Size of Files ") +
       wxString::Format("%lld", qmbup::KiloBytes(totalSize)) + _(" kB "));
}

// ---- restore ----

qmProjectRestore::qmProjectRestore() : qmProjectRestore(nullptr) {}

qmProjectRestore::qmProjectRestore(qmBackupReport* report) : project(qmProject::GetInstance()), report(report) {}

void qmProjectRestore::Message(const wxString& text) {
  if (report) report->ShowMessage(text, kBupCaption);
}

bool qmProjectRestore::RestoreProc() {
  entries.clear();
  total = 0;
  const wxString projectDirectory = project->GetProjectDirectory();
  baseDirectory = projectDirectory;
  archivePath = qmbup::ArchivePath(projectDirectory, project->GetProjectFile());
  const int fd = ::open(BupUtf8(archivePath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Message(_("Unable to Open Backup File "));
    return false;
  }
  char header[qmbup::kHeaderSize];
  size_t got = 0;
  BupReadFull(fd, header, sizeof header, 0, &got);
  if (got > 0) baseDirectory = BupFieldText(header, got);
  struct stat st {};
  const long long archiveSize = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  const wxString inside = BupNoTrailingSlash(projectDirectory) + "/";
  const wxString base = BupNoTrailingSlash(baseDirectory);
  bool damaged = got > 0 && got < qmbup::kHeaderSize;
  long long at = static_cast<long long>(got);
  while (at < archiveSize && !damaged) {
    char head[qmbup::kRecordHead];
    size_t n = 0;
    const bool whole = BupReadFull(fd, head, sizeof head, at, &n);
    if (n < qmbup::kPathField) {
      damaged = true;
      break;
    }
    Entry e;
    e.path = BupFieldText(head, qmbup::kPathField);
    if (e.path.empty()) {
      damaged = true;
      break;
    }
    if (whole) {
      const std::string digits(head + qmbup::kPathField, strnlen(head + qmbup::kPathField, qmbup::kSizeField));
      if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) {
        damaged = true;
        break;
      }
      e.size = std::stoll(digits);
      const std::string stamp(head + qmbup::kPathField + qmbup::kSizeField,
                              strnlen(head + qmbup::kPathField + qmbup::kSizeField, qmbup::kTimeField));
      struct tm local {};
      const char* end = strptime(stamp.c_str(), "%Y-%m-%dT%H:%M:%SZ", &local);
      if (end && !*end) {
        local.tm_isdst = -1;
        e.mtime = mktime(&local);
      }
    }
    e.offset = at + static_cast<long long>(qmbup::kRecordHead);
    const bool complete = whole && e.offset + e.size <= archiveSize;
    // Where it goes: absolute paths as stored, relative ones under the base directory.
    bool dotDot = false;
    const wxArrayString parts = wxSplit(e.path, '/', '\0');
    for (const wxString& part : parts) dotDot = dotDot || part == "..";
    const bool relative = !e.path.StartsWith("/");
    e.target = relative ? base + "/" + e.path : e.path;
    if (!complete) {
      e.kind = kIncomplete;
    } else if (relative && dotDot) {
      e.kind = kRefused;
    } else if (dotDot || !e.target.StartsWith(inside)) {
      e.kind = kOutside;
    } else {
      e.kind = kInside;
    }
    e.selected = e.kind == kInside;
    entries.push_back(e);
    if (!complete) {
      damaged = true;
      break;
    }
    total += e.size;
    at = e.offset + e.size;
  }
  ::close(fd);
  if (damaged) {
    Message(_("The backup archive is cut short or damaged: only the records before that point can be restored."));
  }
  if (report) {
    report->SetGaugeRange(total);
    report->SetGaugeValue(0);
  }
  return true;
}

wxArrayString qmProjectRestore::GetListTexts() const {
  wxArrayString out;
  for (const Entry& e : entries) {
    switch (e.kind) {
      case kIncomplete: out.Add(e.path + _(" (incomplete, not restored)")); break;
      case kRefused: out.Add(e.path + _(" (leaves the project folder, not restored)")); break;
      case kOutside: out.Add(e.path + _(" (outside the project folder)")); break;
      default: out.Add(e.path); break;
    }
  }
  return out;
}

void qmProjectRestore::Select(size_t i, bool on) {
  if (i >= entries.size()) return;
  entries[i].selected = on && (entries[i].kind == kInside || entries[i].kind == kOutside);
}

bool qmProjectRestore::AnySelected() const {
  return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.selected; });
}

void qmProjectRestore::SelectNone() {
  for (Entry& e : entries) e.selected = false;
}

void qmProjectRestore::SelectByPattern(const wxString& pattern) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const wxString& path = entries[i].path;
    const int slash = path.Find('/', true);
    const wxString name = slash == wxNOT_FOUND ? path : path.Mid(static_cast<size_t>(slash) + 1);
    Select(i, pattern.empty() || name.Find(pattern) != wxNOT_FOUND);
  }
}

bool qmProjectRestore::RestoreFiles() {
  const int fd = ::open(BupUtf8(archivePath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat baseStat {};
  if (::stat(BupUtf8(baseDirectory).c_str(), &baseStat) != 0 || !S_ISDIR(baseStat.st_mode)) {
    ::close(fd);
    Message(_("Unable to retrieve Project directory "));
    return false;
  }
  notSaved = false;
  long long done = 0;
  char buf[qmbup::kBlock];
  for (Entry& e : entries) {
    if (e.selected && (e.kind == kInside || e.kind == kOutside)) {
      const std::string target = BupUtf8(e.target);
      kor::ReplacementFile out;
      if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        notSaved = true;  // a file the user may not write keeps its bytes
      } else if (!out.Create(e.target)) {
        if (errno != ENOENT && errno != ENOTDIR) notSaved = true;  // a missing folder is skipped quietly
      } else {
        long long copied = 0;
        bool ok = true;
        while (ok && copied < e.size) {
          const size_t want = static_cast<size_t>(std::min<long long>(e.size - copied, qmbup::kBlock));
          size_t got = 0;
          BupReadFull(fd, buf, want, e.offset + copied, &got);
          ok = got == want && kor::WriteAll(out.fd(), buf, got);
          copied += static_cast<long long>(got);
        }
        if (ok && out.Commit()) {
          if (e.mtime >= 0) {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = e.mtime;
            times[0].tv_nsec = times[1].tv_nsec = 0;
            ::utimensat(AT_FDCWD, target.c_str(), times, 0);
          }
          e.selected = false;
        } else {
          out.Discard();
          notSaved = true;
        }
      }
    }
    done += e.size;
    if (report) report->SetGaugeValue(done);
  }
  ::close(fd);
  if (notSaved) Message(_("One or more files weren't saved !"));
  return true;
}
