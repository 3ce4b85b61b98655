// The working files that whole-file runs replaced, kept open by the undo history: such a run
// reads the whole file and writes a new one in its place, so the replaced texts of its entries
// are the old file's own bytes at their positions. The history holds the old file (no longer
// named once the new one took its place) instead of a copy of those bytes, and reads them back
// only while the file is exactly as it was when the run ended. A kept file may have a spill beside
// it: an unnamed file that holds the run's new texts, in order, so that the history holds no copy
// of them in memory either; it is read under the same checks. While the history stands after the
// run, the working file itself holds those texts, so the run only notes their lengths and a sum of
// them: they are written to the spill when the step is undone, taken from the working file as the
// undo reads it and checked against the sum, before the old texts take their place.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class qmChunkWriter;

// A running 64-bit sum of a stream of bytes: the same however the stream is cut into parts.
class qmUndoTextSum {
 public:
  void Add(const char* bytes, size_t n);
  uint64_t Value() const;

 private:
  void Stripe(const unsigned char* p);
  uint64_t lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  unsigned char tail[32] = {};
  size_t tailLen = 0;
  uint64_t total = 0;
};

class qmUndoKeptFiles {
 public:
  // Files held at once at most; a run beyond that keeps its texts in memory.
  static constexpr size_t kMaxKept = 32;

  qmUndoKeptFiles();
  qmUndoKeptFiles(const qmUndoKeptFiles&) = delete;
  qmUndoKeptFiles& operator=(const qmUndoKeptFiles&) = delete;
  ~qmUndoKeptFiles();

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
  // Closes a descriptor of a kept file or spill as the history lets it go. A file that no name
  // holds gives its storage back as its last descriptor is closed, half a second or more for a
  // file of a gigabyte, so a large one is closed on a worker (kor::CloseDescriptor) and the
  // document's close, or a step leaving the history, does not wait for it; tests put a stand-in
  // here.
  static bool (*closeFile)(int fd);
  // After the run's new file took the old one's place: true when `workingFd`, the working file
  // now, is another file than the kept one (a file rewritten in place keeps no old bytes) and the
  // kept file's size and modification time are those of Keep. Its state then (also its links,
  // none once unnamed, or a network file system's stand-in name) is the one every read checks.
  bool Settle(int32_t id, int workingFd);
  // Gives the kept file `id` the spill `fd` (taken over; closed when it is not taken): false
  // when it has one or is settled already, or when the file system of the spill has less room
  // free than three times the kept file's size (the run's new file and the held old one need
  // theirs, and the spill takes about as much again).
  bool AddSpill(int32_t id, int fd);
  bool HasSpill(int32_t id) const;
  // Notes `len` new bytes of an unsettled file's run for its spill: where they will start in it,
  // or -1 when it has none. Nothing is written yet (see FillSpill).
  long long Spill(int32_t id, const char* bytes, long long len);
  // True while the texts noted for the spill of `id` are not written to it yet.
  bool SpillOwed(int32_t id) const;
  // Writes the next `len` bytes of an owed spill, taken from the working file by an undo of the
  // run; false when they could not be written. SpillFilled is where the next bytes go.
  bool FillSpill(int32_t id, const char* bytes, long long len);
  long long SpillFilled(int32_t id) const;
  // Completes an owed spill: its bytes are all written and are those the run noted (their length
  // and sum), and the spill is then read as any other. Else the bytes written are given up and
  // the spill is owed still.
  enum class FillEnd { kDone, kWriteFailed, kOtherTexts };
  FillEnd EndSpillFill(int32_t id);
  // Gives up the bytes written to a spill still owed (an undo that did not complete).
  void AbandonSpillFill(int32_t id);
  // The caller's window on a spill: a block read from it, which serves the reads that follow it
  // in the spill (a spill is read back in the order it was written).
  struct SpillWindow {
    std::vector<char> bytes;
    long long at = 0;
  };
  // Points `out` at the `len` bytes at `pos` of the written spill of an intact settled file, in
  // the window; as Read does, false when the file changed or holds fewer bytes there.
  bool ReadSpill(int32_t id, long long pos, long long len, SpillWindow& window, const char*& out) const;
  // Whether the settled file and its spill are still exactly as they were settled (an owed spill:
  // as it was written).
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
    // The spill: its descriptor (-1: none), the bytes noted for it, their sum, whether they are
    // still owed, its writer and the sum of what it wrote while an undo fills it (a worker writes
    // each full buffer while the next fills), and its state once written.
    int spillFd = -1;
    long long spillSize = 0;
    qmUndoTextSum spillSum;
    bool spillOwed = false;
    std::unique_ptr<qmChunkWriter> spillWriter;
    qmUndoTextSum fillSum;
    struct stat spillState {};
  };
  const File* Find(int32_t id) const;
  static void Close(File& f);
  static bool ReadAt(int fd, long long pos, long long len, char* out);
  std::vector<File> files;
  int32_t nextId = 1;
};
