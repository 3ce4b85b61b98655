// Replacing a file's contents safely: the bytes go to a temporary file in the same folder,
// which is flushed to disk, given the old file's mode and owner, and renamed over the old
// one. A failed write leaves the old file as it was.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "korFileIO.h"

namespace kor {

// The file a path names, following symbolic links, so that a link stays a link when its file is
// replaced.
std::string ResolveTarget(const std::string& path);

// The process's file mode mask, read once and never changed.
mode_t ProcessUmask();

// Rewrites the file `target` in place with the bytes from `in`'s position to its end (`size`
// bytes): after a check that the file system has room for any growth, they are written over the
// old bytes, the file is cut to the length copied and flushed. The file keeps its inode, so every
// hard link, its owner, mode and attributes stay. For where no new file can take the target's
// place; an error part-way leaves the file partly rewritten.
bool RewriteInPlace(int in, long long size, const std::string& target, const CopyStep& step = CopyStep());

// A new file written beside a target and renamed over it when complete: the streaming form of
// WriteFileReplacing. Create makes the file in the target's folder (a symbolic link's target
// is the one replaced, so the link stays a link); Commit flushes it, gives it the old file's
// mode, extended attributes (ACLs among them) and, where allowed, owner (a new file: 0666
// reduced by the process's mask), renames it over the target and flushes the folder. A target
// with other hard links is not replaced but rewritten in place from the finished new file,
// after a check that the file system has room for any growth, so every link sees the new
// bytes. Discard, or destruction without Commit, removes the new file.
class ReplacementFile {
 public:
  ReplacementFile();
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False (errno set) when the file cannot be made.
  bool Create(const wxString& target);
  int fd() const { return fd_; }
  // The new file's path, for reopening it by name while it is written.
  const std::string& TempPath() const { return temp_; }
  // Whether Commit will rewrite the target in place (it has other hard links).
  bool InPlace() const { return inPlace_; }
  // The mode the file gets instead of the old file's.
  void UseMode(mode_t mode) {
    useMode_ = true;
    mode_ = mode & 07777;
  }
  // For bytes that can be fetched again and replace nothing the user holds (a download into a
  // new or empty file): Commit renames without flushing the file or its folder, so a crash can
  // leave the file short, which the next download mends, but every byte it replaced is kept.
  void SkipFlush() { skipFlush_ = true; }
  // Takes the room for about `bytes` of new file at once where the file system can, so that the
  // writes find their blocks taken instead of reserving each page as it comes. A guess only, and
  // never a reason to fail: room not written is given back at Commit, bytes beyond it take room
  // as they are written, and where the room cannot be had the writes go on as without it.
  void Reserve(unsigned long long bytes);
  // Starts the disk writing the first `written` bytes while the rest is being written, so that
  // Commit's flush has little left to wait for (it waits for nothing at this call). Handing a
  // run of the file to the disk takes a while, so it is done on a worker while the caller goes
  // on, joined before the file is flushed, closed or removed.
  void StartWriteBack(unsigned long long written);
  // For a file read into this one that it then replaces (the target itself, read from `fd`):
  // the cached pages of its first `read` bytes, which go with the old file anyway, are let go
  // beside the copy (on the same worker) instead of all at once when it is replaced. Pages of a
  // run that still waits to be written are kept, and so are all where the system cannot tell.
  // `fd` must stay open until Commit or Discard.
  void ReleaseReadPages(int fd, unsigned long long read);
  // Takes the finished regular file at `path` (one name only, in the target's file system) as
  // the new file in place of what was written so far: it is renamed to the new file's name, so
  // that Commit gives it the old file's mode, attributes and owner and puts it in the target's
  // place without its bytes being copied. False (errno set, the file left at `path`) when it
  // cannot be taken; the new file is as it was then.
  bool TakeFile(const std::string& path);
  // False (errno set) when the file could not be completed or renamed; it is removed then.
  bool Commit();
  void Discard();

 private:
  bool CopyBackInPlace();
  void StopHints();
  void GiveBackReserve();
  class Hints;
  std::unique_ptr<Hints> hints_;
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  unsigned long long writtenBack_ = 0;
  bool inPlace_ = false;
  bool reserved_ = false;
  bool useMode_ = false;
  bool skipFlush_ = false;
  mode_t mode_ = 0;
};

// Writes `size` bytes to `path` (through a symbolic link to the file it names). A new file
// gets mode 0666 reduced by the process's mask. True on success.
bool WriteFileReplacing(const wxString& path, const void* data, size_t size);
inline bool WriteFileReplacing(const wxString& path, const std::string& bytes) {
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}
// The same for bytes that the program writes again whenever it finds the file short or
// damaged (its own defaults, checked at every start): the new file takes its place without
// being flushed to the disk first (ReplacementFile::SkipFlush), so a crash can leave it short,
// which the next start mends.
bool WriteFileReplacingUnflushed(const wxString& path, const void* data, size_t size);
inline bool WriteFileReplacingUnflushed(const wxString& path, const std::string& bytes) {
  return WriteFileReplacingUnflushed(path, bytes.data(), bytes.size());
}

// One file for WriteNewFiles: its path and bytes.
struct NewFile {
  std::string path;
  const void* data;
  size_t size;
};

// Writes new files (mode 0666 reduced by the process's mask) for bytes that the program can
// write again: each goes to a hidden file beside its name, all are flushed, and only then does
// each take its name, so a crash or a full disk never leaves a name holding a short file. A
// name that already holds something (the user's file, another program's) is left as it is.
// Each folder that got a file is flushed once at the end. For each file, 0 or the errno of its
// failure (EEXIST: the name was taken); the others are written all the same.
std::vector<int> WriteNewFiles(const std::vector<NewFile>& files);

// WriteNewFiles in its two halves, for a caller that goes on between them. WriteNewFilesHidden
// writes each file to its hidden file beside its name, unflushed; for each, `result` holds 0 or
// the errno of its failure and `modifiedNs` the modification time (nanoseconds since the epoch)
// that the file keeps when it takes its name (0 for a failed one). PlaceNewFiles then flushes
// the written ones and gives each its name, answering as WriteNewFiles does; it must be called
// once for every WriteNewFilesHidden, with the same files.
struct HiddenNewFiles {
  std::vector<int> result;
  std::vector<long long> modifiedNs;
  std::vector<std::string> temps;  // the hidden names, empty for a file that got none
  std::vector<int> fds;
};
HiddenNewFiles WriteNewFilesHidden(const std::vector<NewFile>& files);
std::vector<int> PlaceNewFiles(const std::vector<NewFile>& files, HiddenNewFiles& hidden);

}  // namespace kor
