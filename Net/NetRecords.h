// The two records that travel between the remote-file engine, its worker threads and the
// windows: one directory entry (FileItem) and the payload of a protocol event (NetEventData).
// Both are plain values with deep copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <new>
#include <memory>
#include <ostream>
#include <string>

#include <wx/clntdata.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

struct FileItem;

// Where the nodes of item lists come from. A node is the heap's, unless the thread that makes it
// is inside the scope of a ListedNodes (a folder listing): then it comes from that listing's
// blocks, each mapped with its pages present at once, so that the thousands of records of a
// long listing neither take their memory page fault by page fault nor cost a heap allocation
// each. A block is unmapped when the last of its nodes is freed, on any thread. Every node
// carries its block (none for the heap's), so lists of either kind of node are one type:
// copies, moves, swaps and splices between any two lists work as with the standard allocator.
void* AllocateItemNode(size_t bytes);
void FreeItemNode(void* node) noexcept;

struct ItemNodeBlock;

template <class T>
struct ItemNodeAllocator {
  using value_type = T;
  ItemNodeAllocator() noexcept = default;
  template <class U>
  ItemNodeAllocator(const ItemNodeAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(size_t count) {
    static_assert(alignof(T) <= 16, "item nodes are 16-byte aligned");
    if (count > SIZE_MAX / 2 / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateItemNode(count * sizeof(T)));
  }
  void deallocate(T* node, size_t) noexcept { FreeItemNode(node); }
  friend bool operator==(const ItemNodeAllocator&, const ItemNodeAllocator&) noexcept { return true; }
  friend bool operator!=(const ItemNodeAllocator&, const ItemNodeAllocator&) noexcept { return false; }
};

typedef std::list<FileItem, ItemNodeAllocator<FileItem>> FileItemList;

// The blocks of one listing. While a Scope of it is open on a thread, the item-list nodes that
// thread makes are taken from its blocks; blocks grow from 16 KiB to 2 MiB, so a short listing
// maps little. Ending it (or Reset) only lets go of its last block: nodes already made live on
// in their blocks. Used by one thread at a time.
class ListedNodes {
 public:
  ListedNodes() = default;
  ListedNodes(const ListedNodes&) = delete;
  ListedNodes& operator=(const ListedNodes&) = delete;
  ~ListedNodes() { Reset(); }

  // Lets go of the current block; the next node starts a new one of the first size.
  void Reset() noexcept;

  class Scope {
   public:
    explicit Scope(ListedNodes& nodes) noexcept;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    ListedNodes* outer_;
  };

  // The bytes of every block mapped and not yet unmapped, in the whole process.
  static size_t MappedBytes() noexcept;

 private:
  friend void* AllocateItemNode(size_t bytes);
  // A node of `bytes` from the current block or a new one; null when it cannot be mapped.
  void* Take(size_t bytes) noexcept;
  // Gives back the listing's hold on its current block.
  void LetGo() noexcept;
  // Makes the next stretch of the current block's pages present, from present_ on.
  void MakePresent() noexcept;

  ItemNodeBlock* block_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* present_ = nullptr;  // the current block's pages are present below this
  size_t taken_ = 0;      // nodes taken from the current block
  size_t nextBytes_ = 0;  // the size of the next block (0: the first size)
};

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
