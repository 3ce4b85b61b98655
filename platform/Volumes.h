// The mounted local volumes, for the directory controls' drive list: GIO's mount table with the
// file-system state from statvfs.
#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

namespace platform {

struct Volume {
  wxString path;         // mount point
  wxString displayName;  // the name a file manager shows for it
  bool removable = false;
  bool writable = false;
  bool unmountable = false;  // not one of the running system's own mount points (/, /usr, /var...)
  wxString description;      // the device or source the file system comes from
  wxString type;             // file-system type ("ext4", "vfat", "tmpfs"...)
};

// Appends one entry per mounted local volume in mount-table order (a mount point mounted over
// again appears once, with the file system on top). Mounts whose state statvfs cannot read are
// left out. Always true.
bool GetVolumes(std::vector<Volume>& volumes);

// The icon of a volume in the directory control's drive list, as an index of the toolkit's file
// icon table: 4 (CD-ROM) for a read-only volume, 6 (removable drive) for a writable removable
// one, 3 (drive) otherwise.
int VolumeIconIndex(const Volume& volume);

// Whether a mount of this type at this path is a local volume: not a kernel interface file
// system, not a network file system, not below /proc, /sys, /dev or /run (except /run/media).
bool IsLocalVolumeMount(const std::string& path, const std::string& fsType);

}  // namespace platform
