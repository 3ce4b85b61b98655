// Batches over the libcurl session: download, upload and delete of selections and folder trees.
// Names the server lists never reach the local disk unchecked: "", "." and ".." and names with
// "/" are refused, nothing is created through a symbolic link, and nothing is written outside the
// batch's local folder.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

#include "NetCredentials.h"
#include "NetPath.h"
#include "SingleDirTraverser.h"
#include "korHelpers.h"
#include "protocol_curl.h"
#include "protocol_util.h"

namespace kor {

namespace {

// How deep a batch goes into folders below the one it was given.
constexpr int kMaxBatchDepth = 64;

// Bits of the batch's `options`, tested one by one. Some act only together with others: the
// one-index-file bit counts only under the UUID layout, the create bit only where a folder is
// recorded without being entered, and the include and exclude bits only where one of the two
// "masks on" bits applies them to files or folders.
constexpr unsigned long long kBatchUuidLayout = 0x001;
constexpr unsigned long long kBatchOneIndexFile = 0x002;
constexpr unsigned long long kBatchCatalogueOnly = 0x004;
constexpr unsigned long long kBatchQueryDetails = 0x008;
constexpr unsigned long long kBatchRecordFolders = 0x010;
constexpr unsigned long long kBatchCreateRecordedFolders = 0x020;
constexpr unsigned long long kBatchInclude = 0x040;
constexpr unsigned long long kBatchExclude = 0x080;
constexpr unsigned long long kBatchMasksOnFiles = 0x100;
constexpr unsigned long long kBatchMasksOnFolders = 0x200;
constexpr unsigned long long kBatchChecksums = 0x400;

// The last argument turns off the special treatment of a leading dot, so "*" also matches
// ".profile". An empty list matches nothing; with the include bit set it therefore rejects every
// name.
bool MatchesAnyMask(const wxArrayString& masks, const wxString& name) {
  for (const wxString& mask : masks) {
    if (wxMatchWild(mask, name, false)) return true;
  }
  return false;
}

// Exclusion wins over inclusion: with include "*.txt" and exclude "a*", "b.txt" passes while
// "a.txt" is turned away. Without either bit every name passes.
bool PassesMasks(unsigned long long options, const wxArrayString& include, const wxArrayString& exclude,
                 const wxString& name) {
  if ((options & kBatchInclude) && !MatchesAnyMask(include, name)) return false;
  if ((options & kBatchExclude) && MatchesAnyMask(exclude, name)) return false;
  return true;
}

// The local name for an entry the server listed, made safe; empty when the name is refused.
wxString LocalEntryName(const wxString& name) {
  // Tested on the name as listed, before SanitizePathComponent has a chance to alter it.
  if (name.Find('/') != wxNOT_FOUND) return wxString();
  // The system calls take C strings, so a NUL inside a name would cut the path short there: "a",
  // NUL, "b" would name the file "a".
  for (wxUniChar c : name) {
    if (c.GetValue() == 0) return wxString();
  }
  const wxString safe = SanitizePathComponent(name);
  // Tested after the clean-up, so a name that only becomes empty or a dot name through it is
  // refused as well.
  if (safe.empty() || safe == "." || safe == "..") return wxString();
  return safe;
}

std::string LocalBytes(const wxString& path) { return CurlBytes(path); }

// An empty folder gives an empty path, also through nested calls. Otherwise a missing local folder
// would turn into "/name", at the top of the file system.
wxString JoinLocal(const wxString& folder, const wxString& name) {
  if (folder.empty()) return wxString();
  return FixTrailingCharacter("/", folder) + name;
}

// A folder at `path` whose parent is known to be safe: made (0770), or one that is there already
// as a real folder. A link, even to a folder, is refused.
bool MakeFolderNoFollow(const wxString& path) {
  const std::string bytes = LocalBytes(path);
  // Creating first and looking only after EEXIST leaves no gap between a test and the creation.
  // lstat describes the entry itself, so a link to a folder does not count as a folder.
  if (mkdir(bytes.c_str(), 0770) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  return lstat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The batch's local root, with its missing parents.
bool MakeRootFolder(const wxString& root) {
  // The root is the caller's choice, so wxDirExists may reach it through a link, unlike the
  // folders made below it.
  if (root.empty()) return false;
  if (wxDirExists(root)) return true;
  return wxFileName::Mkdir(root, 0770, wxPATH_MKDIR_FULL);
}

// A chain of folders below the root, each made without following links.
bool MakeFoldersBelowRoot(const wxString& root, const std::vector<wxString>& parts) {
  if (!MakeRootFolder(root)) return false;
  wxString path = root;
  // One level at a time, because MakeFolderNoFollow vouches only for the last part of its path;
  // each success makes the parent known for the next. {"index", "x"} below "/d" makes "/d/index",
  // then "/d/index/x". A failure stops the chain and leaves the levels already made.
  for (const wxString& part : parts) {
    path = JoinLocal(path, part);
    if (!MakeFolderNoFollow(path)) return false;
  }
  return true;
}

// Sets access and modification time alike, in whole seconds. The result is ignored: a folder whose
// times cannot be set is still usable. If a link stands at the path, the link is stamped and not
// its target.
void StampFolderTimes(const wxString& path, const wxDateTime& date) {
  if (path.empty() || !date.IsValid()) return;
  const time_t stamp = date.GetTicks();
  struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  utimensat(AT_FDCWD, LocalBytes(path).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Writes a line to a file opened without following a link; false when it cannot be made.
bool WriteLineNoFollow(const wxString& path, const wxString& line, int flags) {
  // O_NOFOLLOW guards only the last part of the path, so the folders above must have been made by
  // MakeFoldersBelowRoot first. `flags` decides between adding to the file (O_APPEND) and
  // replacing its content (O_TRUNC).
  const int fd = open(LocalBytes(path).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0666);
  if (fd < 0) return false;
  const std::string bytes = CurlBytes(line);
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // close comes first in the condition so that the descriptor is released even after a failed
  // write. Its own failure counts too, as some file systems report a write error only then.
  return close(fd) == 0 && written;
}

// Keeps a counter raised for the length of one call.
struct DepthGuard {
  // The count includes the running call: it is 1 inside the outermost batch. The destructor lowers
  // it on every way out, which the early returns of the batches rely on.
  explicit DepthGuard(int& depth) : depth(depth) { ++depth; }
  ~DepthGuard() { --depth; }
  int& depth;
};

}  // namespace

// On success the command stays set, and the batch itself must put it back to idle at its end; on
// failure that is done here.
bool NetProtocolCurl::StartBatch(int command) {
  m_command = command;
  if (DoConnectionSetup(false)) return true;
  m_command = NetCmdIdle;
  return false;
}

// The request is not cleared here, so the enclosing levels of a recursive batch can find it at
// their own next item.
bool NetProtocolCurl::CancelSeen() {
  if (!m_abortRequested) return false;
  m_aborted = true;
  return true;
}

// Writes one "<address>||<name>" line, the form ReadsAsFolderIndex accepts later. Separators
// around the name are dropped, so "/photos/" is entered as "photos". Without a local root there is
// no place for an index.
void NetProtocolCurl::AddPathToDirectoryList(const wxString& remoteFolderPath, const wxString& folderName) {
  if (m_batchLocalRoot.empty()) return;
  wxString name = folderName;
  for (const char* lead : {"\\\\", "\\", "//", "/"}) {
    if (name.StartsWith(lead)) name = name.Mid(strlen(lead));
  }
  for (const char* trail : {"\\", "\\\\", "//", "/"}) {
    if (name.EndsWith(trail)) name.RemoveLast(strlen(trail));
  }
  AccountFTP* account = GetAccount();
  const wxString line = BuildURL(account->GetHostName(), account->GetPort(), remoteFolderPath, true) + "||" + name + "\n";
  // Appended: a tree of thousands of folders never reads the index back.
  AppendFolderIndexLine(line);
}

namespace {

// Whether every line of a file is a folder-index line ("<address>||<name>"): an index a former
// batch into the same folder left, which this one goes on with.
bool ReadsAsFolderIndex(int fd) {
  std::string bytes;
  char block[65536];
  // pread takes its offset from the bytes gathered so far and leaves the descriptor's own position
  // alone.
  for (ssize_t got; (got = pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()))) > 0;) {
    bytes.append(block, static_cast<size_t>(got));
    // A file above 64 MiB is not examined further and counts as not being an index, which bounds
    // the memory used.
    if (bytes.size() > (64u << 20)) return false;
  }
  // An unfinished last line would run together with the next line appended.
  if (!bytes.empty() && bytes.back() != '\n') return false;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    const std::string line = bytes.substr(at, end - at);
    const size_t scheme = line.find("://");
    const size_t bars = line.find("||");
    if (scheme == std::string::npos || scheme == 0 || bars == std::string::npos || bars < scheme) return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

void NetProtocolCurl::AppendFolderIndexLine(const wxString& line) {
  if (m_folderIndexState == 2) return;
  const wxString path = JoinLocal(m_batchLocalRoot, "folderIndex.txt");
  // Opened for reading as well, since ReadsAsFolderIndex may have to go through it on the same
  // descriptor. Checking and writing through one descriptor means that both concern the same file,
  // even if the path is given to another in between.
  const int fd = open(LocalBytes(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_APPEND, 0666);
  if (fd < 0) return;
  struct stat before {};
  bool ours = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  if (ours && m_folderIndexState == 0) {
    // A file of that name the user keeps there, or one the batch downloaded, is not the index.
    ours = before.st_size == 0 || ReadsAsFolderIndex(fd);
  } else if (ours) {
    // After the first line, the inode and size replace a full reading. If the file had 120 bytes
    // after the last line and now has 150, something else wrote to it, and the batch adds no more
    // lines.
    ours = static_cast<unsigned long long>(before.st_ino) == m_folderIndexFile && before.st_size == m_folderIndexSize;
  }
  if (!ours) {
    m_folderIndexState = 2;
    close(fd);
    return;
  }
  const std::string bytes = CurlBytes(line);
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  struct stat after {};
  if (written && fstat(fd, &after) == 0) {
    m_folderIndexState = 1;
    m_folderIndexFile = static_cast<unsigned long long>(after.st_ino);
    m_folderIndexSize = after.st_size;
  } else {
    // After a short write the file may end in part of a line, so this batch stops adding to it.
    m_folderIndexState = 2;
  }
  close(fd);
}

bool NetProtocolCurl::BatchDownloadStart(const wxString& remoteDirectory, const wxString& localDirectory,
                                         const FileItemList& items, unsigned long long options, bool recursive,
                                         const wxArrayString& includeMasks, const wxArrayString& excludeMasks,
                                         int checksumAlgorithm) {
  // Read before the guard raises the counter; afterwards it would never be 0.
  const bool outermost = m_batchDepth == 0;
  DepthGuard depth(m_batchDepth);
  struct CommandReset {
    int& command;
    ~CommandReset() { command = NetCmdIdle; }
  } reset{m_command};
  // The nested calls share the root, the collected items and the index state, so only the
  // outermost call resets them. The remembered inode needs no reset, as it is not looked at in
  // state 0.
  if (outermost) {
    m_batchLocalRoot = localDirectory;
    m_batchItems.clear();
    m_folderIndexState = 0;
    m_folderIndexSize = -1;
  }
  // Folders in the caller's selection are always entered, deeper ones only when `recursive` is
  // set. Without it, selecting folder A that holds B downloads A's files, while B is at most
  // recorded.
  const bool descend = outermost || recursive;
  if (!StartBatch(NetCmdBatchDownload)) return false;
  if (outermost && !m_batchLocalRoot.empty() && !(options & kBatchCatalogueOnly)) MakeRootFolder(m_batchLocalRoot);

  const ServerType serverType = GetAccount()->GetServerType();
  const wxString savedDirectory = m_currentDirectory;
  const wxString dir = remoteDirectory.empty() ? m_currentDirectory : remoteDirectory;
  // In these modes files do not lie in a copy of the remote tree, so its folders are not made
  // locally.
  const bool layoutOnly = (options & (kBatchUuidLayout | kBatchCatalogueOnly)) != 0;
  // The operation id names folders below the root; made safe like a listed name.
  wxString operationFolder = LocalEntryName(m_operationId);
  if (operationFolder.empty()) operationFolder = "_";
  // A copy, since the caller's list is const and m_fileItems is refilled by the listings made
  // below.
  FileItemList working = items;
  for (FileItem& item : working) {
    item.done = false;
    m_currentDirectory = dir;
    // Leaves the loop rather than the method, so that the items handled so far are still handed
    // over at the end.
    if (CancelSeen()) break;
    const wxString safeName = LocalEntryName(item.name);
    if (IsDirectoryType(item.type)) {
      // Requests use the name as the server listed it; only the local path uses the safe one.
      const wxString remoteFolder = BuildPathFromParts(serverType, dir, item.name, true);
      const wxString localFolder = safeName.empty() ? wxString() : JoinLocal(localDirectory, safeName);
      // A folder that fails the masks is dropped with its whole subtree and is not recorded.
      if ((options & kBatchMasksOnFolders) && !PassesMasks(options, includeMasks, excludeMasks, item.name)) continue;
      // Must be read before `item.type` is overwritten below, or a link would pass as a real
      // folder.
      const bool link = item.type == FileItemTypeLinkDirectory;
      item.localDir = localDirectory;
      item.localPath = localFolder;
      item.remoteDir = dir;
      item.remotePath = remoteFolder;
      item.type = FileItemTypeDirectory;
      // A refused name, a link to a folder or a tree too deep is recorded as not handled.
      if (safeName.empty() || link || m_batchDepth > kMaxBatchDepth) {
        m_batchItems.push_back(item);
        continue;
      }
      if (!descend) {
        if (!(options & kBatchRecordFolders)) continue;
        m_batchItems.push_back(item);
        if ((options & kBatchCreateRecordedFolders) && !localFolder.empty() && MakeFolderNoFollow(localFolder)) {
          StampFolderTimes(localFolder, item.modified);
        }
        continue;
      }
      if (!layoutOnly && !localFolder.empty()) {
        if (!MakeFolderNoFollow(localFolder)) {
          m_batchItems.push_back(item);
          continue;
        }
        StampFolderTimes(localFolder, item.modified);
      }
      // Recorded before its content is walked, so a folder comes ahead of its files in the result.
      m_batchItems.push_back(item);
      const bool savedDetails = m_queryDetails;
      // Raised for this listing only and then put back, so that a setting made outside the batch
      // survives.
      if (options & kBatchQueryDetails) m_queryDetails = true;
      const bool listed = ListStart(remoteFolder, wxString(), false);
      m_queryDetails = savedDetails;
      if (listed) {
        // Copied, because the nested batch overwrites m_fileItems.
        const FileItemList content = m_fileItems;
        AddPathToDirectoryList(remoteFolder, item.name);
        // The nested call returns true once the session is up, so this tells that the folder was
        // walked, not that each file in it arrived.
        if (BatchDownloadStart(remoteFolder, localFolder, content, options, recursive, includeMasks, excludeMasks,
                               checksumAlgorithm)) {
          item.done = true;
          // Stamped again, as creating files in the folder has moved its modification time.
          if (!layoutOnly) StampFolderTimes(localFolder, item.modified);
        }
      }
      continue;
    }
    if (item.type != FileItemTypeFile && item.type != FileItemTypeLinkFile) continue;

    // A file.
    wxString localPath = safeName.empty() ? wxString() : JoinLocal(localDirectory, safeName);
    item.remotePath = BuildPathFromParts(serverType, dir, item.name, false);
    if ((options & kBatchMasksOnFiles) && !PassesMasks(options, includeMasks, excludeMasks, item.name)) continue;
    if (safeName.empty()) {
      m_batchItems.push_back(item);
      continue;
    }
    // The reply is cleared first so that an earlier file's checksum cannot be taken for this
    // one's. Files of size 0 are not asked about.
    if ((options & kBatchChecksums) && item.size > 0) {
      m_checksumReply.clear();
      if (FileRemoteCRCStart(dir, item.name, 3, checksumAlgorithm)) item.checksum = m_checksumReply;
      m_currentDirectory = dir;
    }
    if (options & kBatchUuidLayout) {
      const wxString uuid = GenerateUUID();
      // Each file gets a folder of its own: "a.txt" goes to <root>/<operation>/<uuid>/a.txt, so
      // equal names from different remote folders do not collide.
      localPath = JoinLocal(JoinLocal(JoinLocal(m_batchLocalRoot, operationFolder), uuid), safeName);
      if (!(options & kBatchCatalogueOnly) && !MakeFoldersBelowRoot(m_batchLocalRoot, {operationFolder, uuid})) {
        m_batchItems.push_back(item);
        continue;
      }
      const wxString indexFolder = JoinLocal(JoinLocal(m_batchLocalRoot, "index"), operationFolder);
      bool indexed = MakeFoldersBelowRoot(m_batchLocalRoot, {"index", operationFolder});
      // The index is either one "index.dat" with a "<uuid>=<item>" line per file, or one file per
      // UUID holding "<account>|<remote path>". It is written before the download, and a file that
      // cannot be indexed is not fetched, since its UUID folder alone would not tell where it came
      // from.
      if (indexed && (options & kBatchOneIndexFile)) {
        wxString itemText;
        ToString(item, itemText);
        indexed = WriteLineNoFollow(JoinLocal(indexFolder, "index.dat"), uuid + "=" + itemText + "\n", O_APPEND);
      } else if (indexed) {
        indexed = WriteLineNoFollow(JoinLocal(indexFolder, uuid),
                                    GetAccount()->GetAccountId() + "|" + item.remotePath + "\n", O_TRUNC);
      }
      if (!indexed) {
        m_batchItems.push_back(item);
        continue;
      }
    }
    if (options & kBatchCatalogueOnly) {
      item.done = true;
      item.remoteDir = dir;
      m_batchItems.push_back(item);
      continue;
    }
    // An existing local entry is replaced only when it is a plain file; a new one is reserved
    // first, so that nothing else can be put in its place while the bytes arrive.
    bool reserved = false;
    if (!localPath.empty()) {
      const std::string bytes = LocalBytes(localPath);
      struct stat st {};
      // lstat makes a link show as a link, so one that leads to a plain file is refused too.
      if (lstat(bytes.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
          m_batchItems.push_back(item);
          continue;
        }
      } else {
        // O_EXCL makes this fail if something has appeared at the path since the lstat above.
        const int fd = open(bytes.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
          m_batchItems.push_back(item);
          continue;
        }
        close(fd);
        reserved = true;
      }
    }
    wxDateTime modified = item.modified;
    // The time is passed as a local copy, so the call cannot change the item's own, and as null
    // when the listing gave no valid one.
    const bool downloaded = FileDownloadStart(dir, item.name, localPath, modified.IsValid() ? &modified : nullptr);
    m_currentDirectory = dir;
    if (downloaded) {
      item.done = true;
      // Read back from m_localPath because `localPath` is empty when the batch has no local
      // folder, and the download then chooses the place.
      item.localPath = m_localPath;
      item.localDir = wxFileName(m_localPath).GetPath();
      item.remoteDir = dir;
      item.type = FileItemTypeFile;
    } else if (reserved) {
      unlink(LocalBytes(localPath).c_str());
    }
    m_batchItems.push_back(item);
  }
  m_fileItems = working;
  m_currentDirectory = savedDirectory;
  // A nested level leaves its own items in m_fileItems; the outermost call replaces them with the
  // flat list gathered from all levels.
  if (outermost) {
    m_fileItems.swap(m_batchItems);
    m_batchItems.clear();
  }
  return true;
}

bool NetProtocolCurl::BatchUploadStart(const wxString& remoteDirectory, const wxString& localDirectory,
                                       const FileItemList& items) {
  DepthGuard depth(m_uploadDepth);
  if (!StartBatch(NetCmdBatchUpload)) return false;
  const ServerType serverType = GetAccount()->GetServerType();
  const wxString savedDirectory = m_currentDirectory;
  const wxString dir = remoteDirectory.empty() ? m_currentDirectory : remoteDirectory;
  FileItemList working = items;
  for (FileItem& item : working) {
    item.done = false;
    if (CancelSeen()) break;
    const wxString local = FixTrailingCharacter("/", localDirectory) + item.name;
    if (item.type == FileItemTypeFile || item.type == FileItemTypeLinkFile) {
      const wxString remotePath = BuildPathFromParts(serverType, dir, item.name, false);
      if (FileUploadStart(local, remotePath)) {
        item.done = true;
        item.remoteDir = dir;
        item.remotePath = remotePath;
      }
    } else if (IsDirectoryType(item.type)) {
      // A link to a folder is not followed, and the tree is not walked deeper than the limit.
      struct stat st {};
      // lstat again, so that a link is skipped and a loop of links cannot be walked. Skipped items
      // keep `done` false.
      if (lstat(LocalBytes(local).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      if (m_uploadDepth > kMaxBatchDepth) continue;
      FileItemList entries;
      if (!SingleDirTraverser::Collect(local, entries)) continue;
      const wxString remoteFolder = BuildPathFromParts(serverType, dir, item.name, true);
      // The content is sent only after the remote folder was made. As in the download, true from
      // the nested batch means that it ran, not that every file was sent.
      if (FolderCreateStart(remoteFolder) && BatchUploadStart(remoteFolder, local, entries)) {
        item.done = true;
        item.remoteDir = dir;
        item.type = FileItemTypeDirectory;
      }
    }
    m_currentDirectory = savedDirectory;
  }
  // Set after the loop, since the nested calls leave their own lists in m_fileItems.
  m_fileItems = working;
  m_currentDirectory = savedDirectory;
  m_command = NetCmdIdle;
  return true;
}

bool NetProtocolCurl::BatchDeleteStart(const wxString& remoteDirectory, const FileItemList& items, bool recursive) {
  DepthGuard depth(m_deleteDepth);
  if (!StartBatch(NetCmdBatchDelete)) return false;
  const ServerType serverType = GetAccount()->GetServerType();
  const wxString savedDirectory = m_currentDirectory;
  const wxString dir = remoteDirectory.empty() ? m_currentDirectory : remoteDirectory;
  FileItemList working = items;
  for (FileItem& item : working) {
    item.done = false;
    m_currentDirectory = dir;
    if (CancelSeen()) break;
    // A link of unknown kind must be resolved first, as folders and files are deleted by different
    // commands. When GetLinkType cannot tell and gives 4, the item stays a plain link, neither
    // branch below takes it, and it is not deleted.
    if (item.type == FileItemTypeLink) {
      item.type = static_cast<FileItemType>(GetLinkType(dir, item.name));
      m_currentDirectory = dir;
    }
    if (IsDirectoryType(item.type)) {
      const wxString folder = BuildPathFromParts(serverType, dir, item.name, true);
      const bool listed = ListStart(folder, wxString(), false);
      m_currentDirectory = dir;
      // Only a real folder is emptied. A link to a folder is never entered, so what it points to
      // keeps its content.
      if (listed && item.type == FileItemTypeDirectory && recursive && !m_fileItems.empty() &&
          m_deleteDepth <= kMaxBatchDepth) {
        // Copied for the same reason as in the download: the nested batch replaces m_fileItems.
        const FileItemList content = m_fileItems;
        BatchDeleteStart(folder, content, recursive);
        m_currentDirectory = dir;
      }
      // Runs after the content is gone, and also when the folder was not entered. It gets a bare
      // name, so m_currentDirectory must be `dir` again by now, which is why it is put back after
      // the listing and the nested batch.
      if (FolderDeleteStart(item.name)) item.done = true;
    } else if (item.type == FileItemTypeFile || item.type == FileItemTypeLinkFile) {
      if (FileDeleteStart(item.name)) item.done = true;
    }
  }
  m_fileItems = working;
  m_currentDirectory = savedDirectory;
  m_command = NetCmdIdle;
  // True also after a cancel or failed deletions; callers must look at the `done` flags in
  // m_fileItems.
  return true;
}

}  // namespace kor
