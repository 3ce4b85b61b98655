// Mounted local volumes (see Volumes.h).
#include "Volumes.h"

#include <gio/gio.h>
#include <gio/gunixmounts.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

bool Below(const std::string& path, const char* folder) {
  const size_t n = std::strlen(folder);
  return path.compare(0, n, folder) == 0 && (path.size() == n || path[n] == '/');
}

const char* const kKernelTypes[] = {
    "autofs",  "binfmt_misc", "bpf",      "cgroup",      "cgroup2",    "configfs", "debugfs",
    "devpts",  "devtmpfs",    "efivarfs", "fusectl",     "hugetlbfs",  "mqueue",   "nsfs",
    "proc",    "pstore",      "rpc_pipefs", "securityfs", "selinuxfs", "sysfs",    "tracefs",
    "fuse.gvfsd-fuse", "fuse.portal"};

const char* const kNetworkTypes[] = {"nfs",  "nfs4",     "cifs",       "smb3",      "smbfs", "ncpfs",
                                     "afs",  "ceph",     "glusterfs",  "fuse.sshfs", "davfs",
                                     "fuse.rclone", "9p"};

template <size_t N>
bool OneOf(const std::string& s, const char* const (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&s](const char* t) { return s == t; });
}

wxString FromUtf8(const char* s) { return s ? wxString::FromUTF8(s) : wxString(); }

}  // namespace

bool IsLocalVolumeMount(const std::string& path, const std::string& fsType) {
  if (path.empty() || path[0] != '/') return false;
  if (OneOf(fsType, kKernelTypes) || OneOf(fsType, kNetworkTypes)) return false;
  if (Below(path, "/proc") || Below(path, "/sys") || Below(path, "/dev")) return false;
  if (Below(path, "/run") && !Below(path, "/run/media")) return false;
  return true;
}

int VolumeIconIndex(const Volume& volume) {
  if (!volume.writable) return 4;
  return volume.removable ? 6 : 3;
}

bool GetVolumes(std::vector<Volume>& volumes) {
  GList* mounts = g_unix_mounts_get(nullptr);
  std::vector<Volume> found;
  std::map<std::string, size_t> byPath;
  for (GList* item = mounts; item; item = item->next) {
    auto* entry = static_cast<GUnixMountEntry*>(item->data);
    const char* mountPath = g_unix_mount_get_mount_path(entry);
    const char* fsType = g_unix_mount_get_fs_type(entry);
    const std::string path = mountPath ? mountPath : "";
    if (!IsLocalVolumeMount(path, fsType ? fsType : "")) continue;
    struct stat st;
    struct statvfs vfs;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // a file bind-mounted over a file
    if (statvfs(path.c_str(), &vfs) != 0) continue;
    Volume v;
    v.path = FromUtf8(mountPath);
    char* name = g_unix_mount_guess_name(entry);
    v.displayName = FromUtf8(name);
    g_free(name);
    v.removable = g_unix_mount_guess_can_eject(entry);
    v.writable = (vfs.f_flag & ST_RDONLY) == 0;
    v.unmountable = path != "/" && !g_unix_is_mount_path_system_internal(path.c_str());
    v.description = FromUtf8(g_unix_mount_get_device_path(entry));
    v.type = FromUtf8(fsType);
    auto known = byPath.find(path);
    if (known != byPath.end()) {
      found[known->second] = v;  // mounted over: the later mount is the one seen
    } else {
      byPath[path] = found.size();
      found.push_back(v);
    }
  }
  g_list_free_full(mounts, reinterpret_cast<GDestroyNotify>(g_unix_mount_free));
  volumes.insert(volumes.end(), found.begin(), found.end());
  return true;
}

}  // namespace platform
