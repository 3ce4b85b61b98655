// The shared replacement writer: the process's mask is never changed, the new file is flushed
// before the rename and its folder after it (unless its bytes can be fetched again), a file with other hard links keeps its inode, and
// extended attributes (ACLs among them) come over to the new file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sys/syscall.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileSyncTrace.h"
#include "FileSizeLimit.h"
#include "QmTest.h"
#include "korFileIO.h"
#include "korSafeFile.h"

namespace {


// A POSIX access ACL in the kernel's form: owner rw, user 4242 r, group r, mask r, others none.
std::string AclBytes() {
  std::string acl;
  auto put16 = [&](uint16_t v) { acl.append(reinterpret_cast<const char*>(&v), 2); };
  auto put32 = [&](uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
  put32(2);
  const struct { uint16_t tag, perm; uint32_t id; } entries[] = {
      {0x01, 6, 0xFFFFFFFF}, {0x02, 4, 4242}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
  for (const auto& e : entries) {
    put16(e.tag);
    put16(e.perm);
    put32(e.id);
  }
  return acl;
}

std::string Attribute(const std::string& path, const char* name) {
  char value[512];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("<none>") : std::string(value, size_t(n));
}

}  // namespace

TEST(ReplacementFile, NewFileTakesTheMaskWithoutChangingIt) {
  const std::string dir = qmtest::MakeTempDir("safe");
  const std::string path = dir + "/new.txt";
  qmtest::FileSyncTrace::Get().Clear();
  ASSERT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(path), std::string("text\n")));
  EXPECT_EQ(qmtest::FileSyncTrace::Get().UmaskCalls(), 0);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~kor::ProcessUmask());
  const std::string status = qmtest::ReadFile("/proc/self/status");
  const size_t at = status.find("Umask:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(kor::ProcessUmask(), mode_t(std::stoul(status.substr(at + 6), nullptr, 8)));
}

TEST(ReplacementFile, FlushedBeforeTheRenameAndTheFolderAfterIt) {
  const std::string dir = qmtest::MakeTempDir("safe");
  const std::string path = dir + "/doc.txt";
  qmtest::WriteFile(path, "old\n");
  qmtest::FileSyncTrace::Get().Clear();
  ASSERT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(path), std::string("new\n")));
  const auto events = qmtest::FileSyncTrace::Get().Events();
  const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
  ASSERT_NE(rename, nullptr);
  EXPECT_TRUE(rename->flushedBefore);
  EXPECT_TRUE(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, path));
  EXPECT_EQ(qmtest::ReadFile(path), "new\n");
}

// Bytes that can be fetched again are renamed into place without waiting for the disk; the
// same write without the request is flushed, file and folder.
TEST(ReplacementFile, SkipFlushRenamesWithoutWaitingForTheDisk) {
  const std::string dir = qmtest::MakeTempDir("safe");
  for (const bool skip : {true, false}) {
    const std::string path = dir + (skip ? "/fetched.bin" : "/kept.bin");
    qmtest::FileSyncTrace::Get().Clear();
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
    if (skip) file.SkipFlush();
    ASSERT_TRUE(kor::WriteAll(file.fd(), "bytes\n", 6));
    ASSERT_TRUE(file.Commit());
    const auto events = qmtest::FileSyncTrace::Get().Events();
    const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
    ASSERT_NE(rename, nullptr) << path;
    EXPECT_EQ(rename->flushedBefore, !skip) << path;
    EXPECT_EQ(qmtest::FileSyncTrace::Get().FolderSyncedAfter(events, path), !skip) << path;
    EXPECT_EQ(qmtest::ReadFile(path), "bytes\n");
  }
}

// Bytes that can be fetched again, over a missing file and over an empty one made beforehand
// (0600, as a download reserves its name): the target ends with the new bytes and the old mode,
// nothing else is left in the folder, and nothing waited for the disk.
TEST(ReplacementFile, SkipFlushOverMissingOrEmptyTargetLeavesOnlyTheTarget) {
  struct Case {
    const char* name;
    bool reserved;
  };
  const Case cases[] = {{"missing.bin", false}, {"reserved.bin", true}};
  for (const Case& c : cases) {
    const std::string dir = qmtest::MakeTempDir("safe");
    const std::string path = dir + "/" + c.name;
    if (c.reserved) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
    qmtest::FileSyncTrace::Get().Clear();
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
    file.SkipFlush();
    ASSERT_TRUE(kor::WriteAll(file.fd(), "fetched\n", 8));
    ASSERT_TRUE(file.Commit()) << c.name;
    EXPECT_EQ(qmtest::ReadFile(path), "fetched\n") << c.name;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.reserved ? 0600u : 0666u & ~kor::ProcessUmask()) << c.name;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{c.name});
    const auto events = qmtest::FileSyncTrace::Get().Events();
    const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
    ASSERT_NE(rename, nullptr) << c.name;
    EXPECT_FALSE(rename->flushedBefore) << c.name;
  }
}

// A file with another hard link is rewritten in place: both names see the new bytes, the inode,
// mode and attributes stay, and no temporary file is left. Growing and shrinking both.
TEST(ReplacementFile, HardLinkedFileKeepsItsInode) {
  const std::string dir = qmtest::MakeTempDir("safe");
  const std::string path = dir + "/doc.txt", other = dir + "/link.txt";
  qmtest::WriteFile(path, "the old text of the file\n");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  for (const std::string& text : {std::string("short\n"), std::string(300000, 'x') + "\n", std::string()}) {
    ASSERT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(path), text));
    EXPECT_EQ(qmtest::ReadFile(path), text);
    EXPECT_EQ(qmtest::ReadFile(other), text);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"doc.txt", "link.txt"}));
  }
  // Through the streaming form the caller learns that the file is written in place.
  kor::ReplacementFile file;
  ASSERT_TRUE(file.Create(wxString::FromUTF8(other)));
  EXPECT_TRUE(file.InPlace());
}

TEST(ReplacementFile, ExtendedAttributesAndAclComeOver) {
  const std::string dir = qmtest::MakeTempDir("safe");
  const std::string path = dir + "/doc.txt";
  qmtest::WriteFile(path, "old\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  if (::setxattr(path.c_str(), "user.qm.origin", "probe", 5, 0) != 0) GTEST_SKIP() << "no user attributes here";
  const std::string acl = AclBytes();
  const bool haveAcl = ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const std::string aclBefore = Attribute(path, "system.posix_acl_access");
  ASSERT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(path), std::string("new\n")));
  EXPECT_EQ(qmtest::ReadFile(path), "new\n");
  EXPECT_EQ(Attribute(path, "user.qm.origin"), "probe");
  if (haveAcl) {
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

namespace {

// Copies `from` into a new file `to` with CopyToEnd; the steps heard go to `steps`.
bool CopyFileTo(const std::string& from, const std::string& to, const kor::CopyStep& step) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool ok = in >= 0 && out >= 0 && kor::CopyToEnd(in, out, 4096, step);
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  return ok;
}

}  // namespace

// The kernel copies where it can; the files of /proc (which claim to be empty) and an empty file
// still copy whole; a step that says stop ends the copy with ECANCELED.
TEST(CopyToEnd, KernelCopyStepsAndCancel) {
  const std::string dir = qmtest::MakeTempDir("copyend");
  std::string big(20u << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 4093) big[i] = char('a' + i % 26);
  qmtest::WriteFile(dir + "/big", big);
  qmtest::WriteFile(dir + "/empty", "");
  std::vector<unsigned long long> steps;
  ASSERT_TRUE(CopyFileTo(dir + "/big", dir + "/big.copy", [&](unsigned long long n) {
    steps.push_back(n);
    return true;
  }));
  EXPECT_TRUE(qmtest::ReadFile(dir + "/big.copy") == big);
  ASSERT_GE(steps.size(), 3u) << "steps of at most 8 MiB";
  EXPECT_EQ(steps.back(), big.size());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));

  ASSERT_TRUE(CopyFileTo("/proc/self/mounts", dir + "/mounts", kor::CopyStep()));
  EXPECT_FALSE(qmtest::ReadFile(dir + "/mounts").empty());
  ASSERT_TRUE(CopyFileTo(dir + "/empty", dir + "/empty.copy", kor::CopyStep()));
  EXPECT_EQ(qmtest::ReadFile(dir + "/empty.copy"), "");

  errno = 0;
  EXPECT_FALSE(CopyFileTo(dir + "/big", dir + "/cancelled", [](unsigned long long) { return false; }));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_LT(qmtest::ReadFile(dir + "/cancelled").size(), big.size());
  std::filesystem::remove_all(dir);
}

// A finished file taken as the new file reaches the target without a copy (its inode), with the
// old file's mode, flushed or not, and no other file is left beside it; one that cannot be
// taken (missing, a folder, a second name, a link) stays where it is and the bytes written so
// far still reach the target.
TEST(ReplacementFile, TakenFileBecomesTheTargetAndARefusalKeepsWhatWasWritten) {
  const std::string dir = qmtest::MakeTempDir("safetake");
  const std::string path = dir + "/doc.txt", taken = dir + "/doc.txt.sorted";
  qmtest::WriteFile(path, "old\n");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  for (const bool skipFlush : {false, true}) {
    qmtest::WriteFile(taken, skipFlush ? "taken unflushed\n" : "taken\n");
    struct stat made {};
    ASSERT_EQ(::stat(taken.c_str(), &made), 0);
    {
      kor::ReplacementFile file;
      if (skipFlush) file.SkipFlush();
      ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
      ASSERT_TRUE(file.TakeFile(taken));
      ASSERT_TRUE(file.Commit());
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, made.st_ino) << skipFlush;
    EXPECT_EQ(after.st_mode & 07777, 0604u) << skipFlush;
    EXPECT_EQ(qmtest::ReadFile(path), skipFlush ? "taken unflushed\n" : "taken\n");
    EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"doc.txt"})) << skipFlush;
  }

  const std::string folder = dir + "/folder", linked = dir + "/linked", symlink = dir + "/symlink";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  qmtest::WriteFile(linked, "linked\n");
  ASSERT_EQ(::link(linked.c_str(), (dir + "/linked2").c_str()), 0);
  ASSERT_EQ(::symlink(linked.c_str(), symlink.c_str()), 0);
  for (const std::string& refused : {dir + "/missing", folder, linked, symlink}) {
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
    ASSERT_TRUE(kor::WriteAll(file.fd(), "written\n", 8));
    EXPECT_FALSE(file.TakeFile(refused)) << refused;
    ASSERT_TRUE(file.Commit()) << refused;
    EXPECT_EQ(qmtest::ReadFile(path), "written\n") << refused;
  }
  EXPECT_EQ(qmtest::ReadFile(linked), "linked\n");
  EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"doc.txt", "folder", "linked", "linked2", "symlink"}));
}

// A batch of new files: each name gets its file only once the file is flushed, the folder is
// flushed once after the last name; a name already taken keeps its file, a file that cannot be
// made is reported, and the others are written all the same. Nothing hidden is left behind.
TEST(WriteNewFiles, FlushedBeforeTheirNamesTakenNamesKeptFolderFlushedOnce) {
  const std::string dir = qmtest::MakeTempDir("safe");
  qmtest::WriteFile(dir + "/mine.txt", "the user's own\n");
  const std::string a = "first\n", b(70000, 'b'), c = "not written\n", d = "third\n";
  const std::vector<kor::NewFile> files = {{dir + "/a.txt", a.data(), a.size()},
                                           {dir + "/mine.txt", c.data(), c.size()},
                                           {dir + "/b.txt", b.data(), b.size()},
                                           {dir + "/no such folder/x.txt", c.data(), c.size()},
                                           {dir + "/empty.txt", d.data(), 0}};
  qmtest::FileSyncTrace::Get().Clear();
  EXPECT_EQ(kor::WriteNewFiles(files), (std::vector<int>{0, EEXIST, 0, ENOENT, 0}));
  const auto events = qmtest::FileSyncTrace::Get().Events();

  EXPECT_EQ(qmtest::ReadFile(dir + "/a.txt"), a);
  EXPECT_EQ(qmtest::ReadFile(dir + "/b.txt"), b);
  EXPECT_EQ(qmtest::ReadFile(dir + "/empty.txt"), "");
  EXPECT_EQ(qmtest::ReadFile(dir + "/mine.txt"), "the user's own\n");
  auto listing = qmtest::Run({"ls", "-A", dir});
  EXPECT_EQ(listing.out, "a.txt\nb.txt\nempty.txt\nmine.txt\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~kor::ProcessUmask());

  size_t renames = 0, lastRename = 0, fileSyncs = 0, folderSyncs = 0, folderSyncAt = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const qmtest::FileSyncEvent& e = events[i];
    if (e.kind == qmtest::FileSyncEvent::Rename) {
      EXPECT_TRUE(e.flushedBefore) << e.to;
      ++renames;
      lastRename = i;
    } else if (e.folder) {
      ++folderSyncs;
      folderSyncAt = i;
    } else {
      ++fileSyncs;
    }
  }
  EXPECT_EQ(renames, 4u);  // the taken name was tried too, and refused
  EXPECT_EQ(fileSyncs, 4u);
  EXPECT_EQ(folderSyncs, 1u);
  EXPECT_GT(folderSyncAt, lastRename);
}

// A write cut short (the file-size limit stands in for a full disk) leaves no name holding the
// short file and nothing hidden; the file that fits is written.
TEST(WriteNewFiles, FileCutShortGetsNoName) {
  const std::string dir = qmtest::MakeTempDir("safe");
  const std::string small = "fits\n", big(70000, 'b');
  std::vector<int> result;
  {
    qmtest::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    result = kor::WriteNewFiles(
        {{dir + "/big.txt", big.data(), big.size()}, {dir + "/small.txt", small.data(), small.size()}});
  }
  EXPECT_EQ(result, (std::vector<int>{EFBIG, 0}));
  EXPECT_EQ(qmtest::Run({"ls", "-A", dir}).out, "small.txt\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/small.txt"), small);
}

namespace {
// Descriptors of this process that name a file made in `dir` and no longer in any folder,
// waited for up to ten seconds to be gone (a worker may still be closing one). Descriptors of
// other files are not counted: the process may have been handed one of a removed file (a log
// its caller deleted) that no code here opened.
int DeletedFilesHeldAfterWaiting(const std::string& dir) {
  const std::string prefix = std::filesystem::canonical(dir).string() + "/";
  const std::string deleted = " (deleted)";
  int held = 0;
  for (int tries = 0; tries < 1000; ++tries) {
    held = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
      if (!error && target.rfind(prefix, 0) == 0 && target.size() > prefix.size() + deleted.size() &&
          target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
        ++held;
    }
    if (held == 0) break;
    ::usleep(10000);
  }
  return held;
}

std::string SparseFile(const std::string& path, long long size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0) << path;
  EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
  ::close(fd);
  return path;
}
}  // namespace

// A large file that a rename is about to replace is held open only when the path is its one
// name and it is a regular file of the size where giving its storage back takes time; every
// descriptor is closed in the end, whether closed at once or on a worker, and a bad one is
// refused.
TEST(CloseDescriptor, HeldFilesAreClosedInTheEndAndOnlyLargeOnesWithOneNameAreHeld) {
  const std::string dir = qmtest::MakeTempDir("release");
  const long long large = kor::kReleaseAsideBytes;
  const std::string big = SparseFile(dir + "/big.bin", large);
  const std::string small = SparseFile(dir + "/small.bin", large - 1);
  const std::string linked = SparseFile(dir + "/linked.bin", large);
  ASSERT_EQ(::link(linked.c_str(), (dir + "/other-name.bin").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  struct {
    std::string path;
    bool held;
  } cases[] = {{big, true}, {small, false}, {linked, false}, {dir + "/missing.bin", false},
               {dir, false}, {dir + "/fifo", false}};
  for (const auto& c : cases) {
    const int fd = kor::HoldUntilReplaced(c.path);
    EXPECT_EQ(fd >= 0, c.held) << c.path;
    if (fd < 0) continue;
    struct stat named {}, held {};
    ASSERT_EQ(::stat(c.path.c_str(), &named), 0);
    ASSERT_EQ(::fstat(fd, &held), 0);
    EXPECT_EQ(held.st_ino, named.st_ino) << c.path;
    // Replaced while held: the descriptor goes to a worker, which closes it.
    ASSERT_TRUE(kor::WriteFileReplacing(wxString::FromUTF8(c.path), "new\n", 4));
    EXPECT_TRUE(kor::CloseDescriptor(fd)) << c.path;
    EXPECT_EQ(qmtest::ReadFile(c.path), "new\n");
  }
  // Files with and without a name, small and large, all closed.
  for (const std::string& path : {small, linked}) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_TRUE(kor::CloseDescriptor(fd)) << path;
  }
  EXPECT_EQ(DeletedFilesHeldAfterWaiting(dir), 0);
  EXPECT_TRUE(kor::CloseDescriptor(-1));
  const int gone = ::open(big.c_str(), O_RDONLY);
  ASSERT_GE(gone, 0);
  ASSERT_EQ(::close(gone), 0);
  EXPECT_FALSE(kor::CloseDescriptor(gone));
}

// Removing a name is an unlink: the name is gone at once (another name of the file keeps its
// bytes), a missing one fails as unlink does, and a large file's storage, held across the
// unlink, is let go in the end.
TEST(CloseDescriptor, RemovedNamesAreGoneAndLargeFilesAreLetGoInTheEnd) {
  const std::string dir = qmtest::MakeTempDir("remove");
  const std::string other = dir + "/other-name.bin";
  const std::string linked = SparseFile(dir + "/linked.bin", kor::kReleaseAsideBytes);
  ASSERT_EQ(::link(linked.c_str(), other.c_str()), 0);
  struct {
    std::string path;
    int rc;
  } cases[] = {{SparseFile(dir + "/big.bin", kor::kReleaseAsideBytes), 0},
               {SparseFile(dir + "/small.bin", 10), 0},
               {linked, 0},
               {dir + "/missing.bin", -1}};
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(kor::RemoveName(c.path), c.rc) << c.path;
    if (c.rc < 0) {
      EXPECT_EQ(errno, ENOENT) << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
  }
  struct stat st {};
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kor::kReleaseAsideBytes);
  EXPECT_EQ(DeletedFilesHeldAfterWaiting(dir), 0);
}

// Replacing a large file leaves no descriptor of the old one open once its storage is given
// back, through the rename and through the exchange of files whose bytes can be fetched again.
TEST(ReplacementFile, ALargeReplacedFileIsLetGoInTheEnd) {
  const std::string dir = qmtest::MakeTempDir("release");
  for (const bool skip : {false, true}) {
    const std::string path = SparseFile(dir + (skip ? "/fetched.bin" : "/kept.bin"), kor::kReleaseAsideBytes);
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
    if (skip) file.SkipFlush();
    ASSERT_TRUE(kor::WriteAll(file.fd(), "bytes\n", 6));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(qmtest::ReadFile(path), "bytes\n");
  }
  EXPECT_EQ(DeletedFilesHeldAfterWaiting(dir), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

namespace {
// Pages of fd's first `bytes` bytes in the page cache, or -1 where the system cannot tell.
long long CachedPages(int fd, unsigned long long bytes) {
  struct {
    uint64_t offset, length;
  } range{0, bytes};
  uint64_t state[5] = {};
  return ::syscall(451, fd, &range, state, 0) == 0 ? static_cast<long long>(state[0]) : -1;
}

// Whether the cached pages of the first `bytes` of fd all go within five seconds; true where the
// system cannot tell.
bool PagesGo(int fd, unsigned long long bytes) {
  long long cached = CachedPages(fd, bytes);
  for (int tries = 0; tries < 500 && cached > 0; ++tries) {
    ::usleep(10000);
    cached = CachedPages(fd, bytes);
  }
  return cached <= 0;
}
}  // namespace

// A file converted into its replacement a megabyte at a time, the disk asked to write the new
// bytes and the old file's read pages let go on the worker as the copy goes: the replacement
// holds exactly the bytes written and is flushed before it takes the name, the old file's bytes
// read again are its own, a discard leaves the old file whole, and a file taken after the hints
// replaces what was written. The old file's clean pages are let go while the copy runs, also
// those read after the worker has handled its first run and gone to sleep.
TEST(ReplacementFile, WorkerHintsChangeNoByteAndEndBeforeTheFlush) {
  const std::string dir = qmtest::MakeTempDir("hints");
  const std::string path = dir + "/doc.bin", other = dir + "/other.bin";
  constexpr size_t kPiece = size_t(1) << 20, kPieces = 24;
  std::string old(kPiece * kPieces, '\0'), converted(old.size(), '\0');
  for (size_t i = 0; i < old.size(); ++i) {
    old[i] = static_cast<char>((i * 31 + i / 4099) % 251);
    converted[i] = static_cast<char>(old[i] ^ 0x5A);
  }
  enum class End { Commit, Discard, Take };
  for (const End end : {End::Commit, End::Discard, End::Take}) {
    const int n = static_cast<int>(end);
    qmtest::WriteFile(path, old);
    {
      const int synced = ::open(path.c_str(), O_RDONLY);
      ASSERT_GE(synced, 0);
      ASSERT_EQ(::fsync(synced), 0);  // clean pages, which may go
      ::close(synced);
    }
    const int in = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    std::vector<char> piece(kPiece);
    qmtest::FileSyncTrace::Get().Clear();
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path)));
    unsigned long long done = 0;
    for (size_t p = 0; p < kPieces; ++p) {
      ASSERT_EQ(kor::ReadAt(in, piece.data(), kPiece, (long long)done), (long long)kPiece);
      for (char& c : piece) c = static_cast<char>(c ^ 0x5A);
      ASSERT_TRUE(kor::WriteAll(file.fd(), piece.data(), kPiece));
      done += kPiece;
      file.StartWriteBack(done);
      file.ReleaseReadPages(in, done);
      // The first run goes before the copy goes on, so the worker waits for the next one.
      if (done == 8u << 20) {
        EXPECT_TRUE(PagesGo(in, done)) << n;
      }
    }
    // Every run of 8 MB posted before the last one has gone.
    EXPECT_TRUE(PagesGo(in, 16u << 20)) << n;
    if (end == End::Discard) {
      file.Discard();
      EXPECT_EQ(qmtest::ReadFile(path), old) << n;
    } else {
      if (end == End::Take) {
        qmtest::WriteFile(other, "taken\n");
        ASSERT_TRUE(file.TakeFile(other));
      }
      ASSERT_TRUE(file.Commit());
      const auto events = qmtest::FileSyncTrace::Get().Events();
      const qmtest::FileSyncEvent* rename = qmtest::FileSyncTrace::Get().RenameTo(events, path);
      ASSERT_NE(rename, nullptr) << n;
      EXPECT_TRUE(rename->flushedBefore) << n;
      EXPECT_EQ(qmtest::ReadFile(path), end == End::Take ? std::string("taken\n") : converted) << n;
    }
    // The replaced file, still open, reads as it was.
    std::string again(old.size(), '\0');
    EXPECT_EQ(kor::ReadAt(in, &again[0], again.size(), 0), (long long)old.size()) << n;
    EXPECT_TRUE(again == old) << n;
    ::close(in);
    EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"doc.bin"})) << n;
  }
}

// Room taken for a guessed length before the bytes are written: the replacement holds exactly
// the bytes written, room not written is given back when it takes the old file's place, bytes
// beyond the guess and a guess no file system can meet write as without one, and a write that
// fails (a file size limit standing in for a full disk) leaves the old file as it was.
TEST(ReplacementFile, ReservedRoomIsGivenBackAndNeverFailsAWrite) {
  const std::string dir = qmtest::MakeTempDir("reserve");
  const std::string path = dir + "/doc.txt", old = "the old text\n";
  const struct {
    unsigned long long reserve;
    size_t written;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {4u << 20, 100000, 0},     // most of the room given back
      {100000, 3u << 20, 0},     // bytes beyond the room
      {1ull << 62, 65536, 0},    // room no file system has
      {0, 65536, 0},             // no guess
      {4u << 20, 3u << 20, 1u << 20},  // the write fails part-way
  };
  for (size_t n = 0; n < sizeof cases / sizeof cases[0]; ++n) {
    const auto& c = cases[n];
    qmtest::WriteFile(path, old);
    std::string bytes(c.written, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 977) % 26);
    kor::ReplacementFile file;
    ASSERT_TRUE(file.Create(wxString::FromUTF8(path))) << n;
    file.Reserve(c.reserve);
    bool wrote = false;
    {
      std::optional<qmtest::FileSizeLimit> limit;
      if (c.sizeLimit != 0) {
        limit.emplace(c.sizeLimit);
        ASSERT_TRUE(limit->ok());
      }
      wrote = kor::WriteAll(file.fd(), bytes.data(), bytes.size());
    }
    if (c.sizeLimit != 0) {
      EXPECT_FALSE(wrote) << n;
      file.Discard();
      EXPECT_EQ(qmtest::ReadFile(path), old) << n;
    } else {
      ASSERT_TRUE(wrote) << n;
      ASSERT_TRUE(file.Commit()) << n;
      EXPECT_TRUE(qmtest::ReadFile(path) == bytes) << n;
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_size, static_cast<off_t>(c.written)) << n;
      // No more than the bytes and a little of the file system's own.
      EXPECT_LE(static_cast<long long>(st.st_blocks) * 512, static_cast<long long>(c.written) + 65536) << n;
    }
    EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"doc.txt"})) << n;
  }
}
