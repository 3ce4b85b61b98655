// The two records that travel between the remote-file engine, its worker threads and the
// windows: one directory entry (FileItem) and the payload of a protocol event (NetEventData).
// Both are plain values with deep copies.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include <wx/clntdata.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

struct FileItem;
typedef std::list<FileItem> FileItemList;

// A text that many items hold alike (their account, a date or a type as displayed): one
// unchangeable copy shared by count, so the thousands of entries of a folder listing do not
// each make and free their own. Items travel between the worker threads and the windows, and a
// wxString cannot be shared between threads (its const calls rewrite its converted-text
// cache), so the shared copy is a plain wide string that nothing changes after it is made.
class SharedText {
 public:
  SharedText() = default;
  // Implicit, as the wxString field it stands for took texts.
  SharedText(const wxString& text);  // NOLINT(google-explicit-constructor)
  SharedText(const char* text) : SharedText(wxString(text)) {}  // NOLINT(google-explicit-constructor)
  SharedText(const wchar_t* text) : SharedText(wxString(text)) {}  // NOLINT(google-explicit-constructor)

  wxString Str() const { return text_ ? wxString(*text_) : wxString(); }
  operator wxString() const { return Str(); }  // NOLINT(google-explicit-constructor)
  bool empty() const { return !text_; }
  void clear() { text_.reset(); }
  // An owned copy: the buffer a wxString hands out lives only as long as that string.
  wxCharBuffer utf8_str() const {
    const wxString text = Str();
    const wxScopedCharBuffer bytes = text.utf8_str();
    return wxCharBuffer(bytes);
  }
  // Compares ignoring case as wxString::CmpNoCase does.
  int CmpNoCase(const SharedText& other) const;

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.text_ == b.text_ || a.Wide() == b.Wide();
  }
  friend bool operator==(const SharedText& a, const wxString& b) { return a.Wide() == b.ToStdWstring(); }
  friend bool operator==(const wxString& a, const SharedText& b) { return b == a; }
  friend bool operator==(const SharedText& a, const char* b) { return a == wxString(b); }
  friend bool operator!=(const SharedText& a, const SharedText& b) { return !(a == b); }
  friend bool operator!=(const SharedText& a, const wxString& b) { return !(a == b); }
  friend bool operator!=(const wxString& a, const SharedText& b) { return !(b == a); }
  friend bool operator!=(const SharedText& a, const char* b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return out << text.utf8_str().data();
  }

 private:
  const std::wstring& Wide() const;
  // Null for the empty text.
  std::shared_ptr<const std::wstring> text_;
};

// One remote or local directory entry.
struct FileItem {
  wxString name;
  SharedText dateText;    // the modification date as displayed
  SharedText typeText;    // "File", "Folder" or "Link" as displayed
  SharedText accountId;   // empty for local entries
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
