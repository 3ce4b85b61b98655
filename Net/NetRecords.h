// The two records that travel between the remote-file engine, its worker threads and the
// windows: one directory entry (FileItem) and the payload of a protocol event (NetEventData).
// Both are plain values with deep copies.
#pragma once

#include <cstdint>
#include <list>

#include <wx/clntdata.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

struct FileItem;
typedef std::list<FileItem> FileItemList;

// One remote or local directory entry.
struct FileItem {
  wxString name;
  wxString dateText;      // the modification date as displayed
  wxString typeText;      // "File", "Folder" or "Link" as displayed
  wxString accountId;     // empty for local entries
  wxString localDir;
  wxString localPath;
  wxString remoteDir;
  wxString remotePath;
  wxString reservedText;
  wxString operationId;   // the transfer operation handling this entry
  int64_t size = 0;
  int32_t permissions = 0;  // owner, group and other digits as decimal digits (755)
  wxDateTime modified;      // invalid until known
  FileItemType type = FileItemTypeFile;
  bool reservedFlagA = false;  // also set when a path split kept the whole path as the name
  bool newFolder = false;
  bool newFile = false;
  bool done = false;
  bool skipChecksum = false;
  bool reservedFlagB = false;
  bool reservedFlagC = true;
  wxString checksum;
  FileItemList children;  // not part of the text form
};

// Payload of a protocol event. The receiver of the event owns it.
class NetEventData : public wxClientData {
 public:
  NetEventData() = default;
  NetEventData(const NetEventData&) = default;
  NetEventData& operator=(const NetEventData&) = default;
  NetEventData(NetEventData&&) = default;
  NetEventData& operator=(NetEventData&&) = default;
  ~NetEventData() override = default;

  // Exchanges the whole contents of the two records.
  void Swap(NetEventData& other);

  wxString requesterId;
  wxString accountId;
  wxString threadId;
  wxString operationId;
  NetCommand command = NetCmdIdle;
  FileItemList items;
  wxString name;
  wxString serverDir;   // responses: the server's working folder; progress: the remote path
  wxString remotePath;
  wxString auxPath;     // progress: the local path
  wxString localPath;
  wxString message;
  wxString url;
  FileItemType itemType = FileItemTypeFile;
  bool success = false;
  double bytesTotal = 0;
  double bytesDone = 0;
  int32_t reservedNumber = 0;
  bool aborted = false;
  bool savedAs = false;
  wxString detailText;
  wxString itemLocalPath;
  wxString itemRemotePath;
  int32_t number = 0;
  NET_USER_DATA userData;
  NetStringList features;
};

// The one-line text form of an item: 22 fields joined by "|" (children are not written).
void ToString(const FileItem& item, wxString& out);
// Reads a line into an existing item by position; fields whose piece is missing keep their
// value, and the date changes only for a complete date and time.
bool FromString(FileItem& item, const wxString& text);

// Orders two items by one key, ascending, without grouping by type.
bool SortByName(const FileItem& first, const FileItem& second);
bool SortBySize(const FileItem& first, const FileItem& second);
bool SortByDate(const FileItem& first, const FileItem& second);
bool SortByType(const FileItem& first, const FileItem& second);

// Whether `first` comes before `second`: lower item types first, then by the sort type's key
// and direction. Unknown sort types order nothing.
bool FileItemSort(const FileItem& first, const FileItem& second, FileItemSortType sortType);

// The comparator the remote lists sort with.
struct FileItemSortFunctor {
  explicit FileItemSortFunctor(FileItemSortType sortType) : sortType(sortType) {}
  bool operator()(const FileItem& first, const FileItem& second) const {
    return FileItemSort(first, second, sortType);
  }
  FileItemSortType sortType;
};

}  // namespace kor
