// The working files that whole-file runs replaced, kept open by the undo history: such a run
// reads the whole file and writes a new one in its place, so the replaced texts of its entries
// are the old file's own bytes at their positions. The history holds the old file (no longer
// named once the new one took its place) instead of a copy of those bytes, and reads them back
// only while the file is exactly as it was when the run ended.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <vector>

class qmUndoKeptFiles {
 public:
  // Files held at once at most; a run beyond that keeps its texts in memory.
  static constexpr size_t kMaxKept = 32;

  qmUndoKeptFiles() = default;
  qmUndoKeptFiles(const qmUndoKeptFiles&) = delete;
  qmUndoKeptFiles& operator=(const qmUndoKeptFiles&) = delete;
  ~qmUndoKeptFiles() { DropAll(); }

  // Holds the open file `fd` as a run that replaces about `replacedBytes` of it begins: its id
  // (never 0), or 0 when it is not a plain file with one name (a file with other links is
  // rewritten in place, so its bytes would not stay), when the run replaces less than half of it
  // (a copy of a small part takes less room than the whole file held on disk), or when no more
  // files can be held, or when its file system has less room free than twice its size: the held
  // file takes the room the run frees, and the next run needs room for a new file beside it.
  int32_t Keep(int fd, long long replacedBytes);
  // The bytes free on the file system of `fd`, or -1 when not known (then the room is not
  // checked, as the file writes do not check it either); tests put a stand-in here.
  static long long (*freeSpaceOf)(int fd);
  // After the run's new file took the old one's place: true when `workingFd`, the working file
  // now, is another file than the kept one (a file rewritten in place keeps no old bytes) and the
  // kept file's size and modification time are those of Keep. Its state then (also its links,
  // none once unnamed, or a network file system's stand-in name) is the one every read checks.
  bool Settle(int32_t id, int workingFd);
  // Whether the settled file is still exactly as it was settled.
  bool Intact(int32_t id) const;
  // Reads `len` bytes at `pos` of an intact settled file into `out`; false when the file changed
  // or holds fewer bytes there.
  bool Read(int32_t id, long long pos, long long len, char* out) const;
  void Drop(int32_t id);
  // Drops every file whose id is not in `live`.
  void KeepOnly(const std::vector<int32_t>& live);
  void DropAll();
  bool Empty() const { return files.empty(); }
  size_t Count() const { return files.size(); }

 private:
  struct File {
    int32_t id = 0;
    int fd = -1;
    bool settled = false;
    struct stat state {};
  };
  const File* Find(int32_t id) const;
  std::vector<File> files;
  int32_t nextId = 1;
};
