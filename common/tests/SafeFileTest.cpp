// The shared replacement writer: the process's mask is never changed, the new file is flushed
// before the rename and its folder after it, a file with other hard links keeps its inode, and
// extended attributes (ACLs among them) come over to the new file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "FileSyncTrace.h"
#include "QmTest.h"
#include "korSafeFile.h"

namespace {

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"doc.txt", "link.txt"}));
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
