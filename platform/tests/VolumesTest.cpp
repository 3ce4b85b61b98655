// The volume list against findmnt, the filter table, and a read-only tmpfs mounted by the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "QmTest.h"
#include "Volumes.h"

namespace {

const platform::Volume* Find(const std::vector<platform::Volume>& volumes, const std::string& path) {
  for (const auto& v : volumes)
    if (v.path.utf8_string() == path) return &v;
  return nullptr;
}

bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(Volumes, FilterKeepsStorageAndLeavesOutKernelNetworkAndSystemMounts) {
  struct Case {
    const char* path;
    const char* type;
    bool listed;
  };
  const Case cases[] = {
      {"/", "ext4", true},           {"/", "overlay", true},          {"/home", "btrfs", true},
      {"/media/u/STICK", "vfat", true}, {"/run/media/u/DISC", "iso9660", true}, {"/tmp/ram", "tmpfs", true},
      {"/proc", "proc", false},      {"/sys/fs/cgroup", "tmpfs", false}, {"/dev/shm", "tmpfs", false},
      {"/run", "tmpfs", false},      {"/run/user/1000", "tmpfs", false}, {"/mnt/share", "nfs4", false},
      {"/mnt/win", "cifs", false},   {"/srv/x", "devpts", false},      {"", "ext4", false},
      {"/running", "ext4", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsLocalVolumeMount(c.path, c.type), c.listed) << c.path << " " << c.type;
}

TEST(Volumes, IconsFollowWritableAndRemovable) {
  platform::Volume v;
  const struct {
    bool writable, removable;
    int icon;
  } cases[] = {{false, false, 4}, {false, true, 4}, {true, true, 6}, {true, false, 3}};
  for (const auto& c : cases) {
    v.writable = c.writable;
    v.removable = c.removable;
    EXPECT_EQ(platform::VolumeIconIndex(v), c.icon) << c.writable << c.removable;
  }
}

TEST(Volumes, AgreeWithFindmntOnPathTypeAndReadOnlyFlag) {
  if (!qmtest::HaveProgram("findmnt")) GTEST_SKIP() << "findmnt is not installed";
  const auto r = qmtest::Run({"findmnt", "--real", "-J", "-o", "TARGET,FSTYPE,OPTIONS"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<platform::Volume> volumes;
  ASSERT_TRUE(platform::GetVolumes(volumes));
  // Every object of findmnt's tree lists target, type and options in this order.
  const std::regex entry(R"re("target":\s*"([^"]*)",\s*"fstype":\s*"([^"]*)",\s*"options":\s*"([^"]*)")re");
  std::map<std::string, std::pair<std::string, bool>> expected;  // the mount on top wins
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1], type = (*it)[2], options = (*it)[3];
    expected[target] = {type, options.rfind("ro", 0) == 0 && (options.size() == 2 || options[2] == ',')};
  }
  // A container or chroot without mounts of its own gives findmnt nothing to list.
  if (expected.empty()) GTEST_SKIP() << "findmnt lists no real file system here";
  int compared = 0;
  for (const auto& [target, want] : expected) {
    if (!IsDir(target) || !platform::IsLocalVolumeMount(target, want.first)) continue;
    const platform::Volume* v = Find(volumes, target);
    ASSERT_NE(v, nullptr) << target << " is missing";
    EXPECT_EQ(v->type.utf8_string(), want.first) << target;
    EXPECT_EQ(v->writable, !want.second) << target;
    EXPECT_FALSE(v->displayName.empty()) << target;
    ++compared;
  }
  EXPECT_GT(compared, 0);
  const platform::Volume* root = Find(volumes, "/");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->unmountable);
  // One entry per mount point.
  std::set<wxString> paths;
  for (const auto& v : volumes) EXPECT_TRUE(paths.insert(v.path).second) << v.path;
}

TEST(Volumes, ReadOnlyTmpfsMountedByTheTestIsListedReadOnly) {
  const std::string dir = qmtest::MakeTempDir("mnt");
  const auto mounted = qmtest::Run({"mount", "-t", "tmpfs", "-o", "ro,size=1m", "qmtest-volume", dir});
  if (mounted.exitCode != 0) GTEST_SKIP() << "mounting is not permitted here: " << mounted.err;
  struct Unmount {
    std::string dir;
    ~Unmount() { qmtest::Run({"umount", dir}); }
  } unmount{dir};
  std::vector<platform::Volume> volumes;
  platform::GetVolumes(volumes);
  const platform::Volume* v = Find(volumes, dir);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->type, "tmpfs");
  EXPECT_FALSE(v->writable);
  EXPECT_TRUE(v->unmountable);
  EXPECT_EQ(v->description, "qmtest-volume");
  EXPECT_EQ(platform::VolumeIconIndex(*v), 4) << "read-only: the CD-ROM icon";
  qmtest::Run({"umount", dir});
  volumes.clear();
  platform::GetVolumes(volumes);
  EXPECT_EQ(Find(volumes, dir), nullptr) << "gone once unmounted";
}
