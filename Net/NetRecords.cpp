// The directory-entry line, the ordering of directory entries and the event record's exchange.
#include "NetRecords.h"

#include <sys/mman.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <utility>

#include "korHelpers.h"
#include "korStoredText.h"

namespace kor {

namespace {

const char kDateFormat[] = "%Y-%m-%dT%H:%M:%S";
constexpr size_t kFileItemFields = 22;

// The number its leading digits give (a sign allowed); 0 when there are none.
long long LeadingNumber(const wxString& text) {
  long long value = 0;
  ReadLeadingNumber(text, value);
  return value;
}

int64_t DateKey(const FileItem& item) {
  return item.modified.IsValid() ? item.modified.GetValue().GetValue() : INT64_MIN;
}

// The listing whose blocks this thread's item-list nodes come from, if any.
thread_local ListedNodes* tListedNodes = nullptr;

// Each node is preceded by its block (null for a heap node), in a 16-byte prefix that keeps
// the node as aligned as the heap's.
constexpr size_t kNodePrefix = 16;
constexpr size_t kFirstBlockBytes = 16 * 1024;
constexpr size_t kLastBlockBytes = 2 * 1024 * 1024;
// How much of a block is made present at a time.
constexpr size_t kPresentStretchBytes = 64 * 1024;
// Larger nodes are never taken from blocks.
constexpr size_t kLargestBlockNode = 4096;
// The count a block starts with: its listing's hold. Taking a node changes nothing shared;
// letting go of the block takes back the hold less the nodes taken, and each freed node one.
constexpr size_t kListingHold = size_t{1} << 40;

std::atomic<size_t> gMappedBytes{0};

}  // namespace

struct ItemNodeBlock {
  std::atomic<size_t> count;
  size_t bytes;
};

namespace {

constexpr size_t kBlockHeader = 64;
static_assert(sizeof(ItemNodeBlock) <= kBlockHeader, "a block's header fits before its first node");

void ReleaseBlock(ItemNodeBlock* block, size_t count) noexcept {
  if (block->count.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  const size_t bytes = block->bytes;
#ifdef __SANITIZE_ADDRESS__
  __lsan_unregister_root_region(block, bytes);
#endif
  munmap(block, bytes);
  gMappedBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

}  // namespace

void* AllocateItemNode(size_t bytes) {
  if (ListedNodes* nodes = tListedNodes) {
    if (void* node = nodes->Take(bytes)) return node;
  }
  void* raw = ::operator new(bytes + kNodePrefix);
  *static_cast<ItemNodeBlock**>(raw) = nullptr;
  return static_cast<char*>(raw) + kNodePrefix;
}

void FreeItemNode(void* node) noexcept {
  char* raw = static_cast<char*>(node) - kNodePrefix;
  ItemNodeBlock* block = *reinterpret_cast<ItemNodeBlock**>(raw);
  if (!block) {
    ::operator delete(raw);
    return;
  }
  ReleaseBlock(block, 1);
}

void* ListedNodes::Take(size_t bytes) noexcept {
  if (bytes > kLargestBlockNode) return nullptr;
  const size_t stride = kNodePrefix + ((bytes + 15) & ~size_t{15});
  if (static_cast<size_t>(end_ - next_) < stride) {
    const size_t blockBytes = nextBytes_ ? nextBytes_ : kFirstBlockBytes;
    void* mapped = mmap(nullptr, blockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    gMappedBytes.fetch_add(blockBytes, std::memory_order_relaxed);
#ifdef __SANITIZE_ADDRESS__
    // The leak checker looks for pointers in the heap, not in mappings of ours: the texts the
    // items own would otherwise count as lost.
    __lsan_register_root_region(mapped, blockBytes);
#endif
    LetGo();
    present_ = static_cast<char*>(mapped);
    end_ = static_cast<char*>(mapped) + blockBytes;
    MakePresent();
    block_ = new (mapped) ItemNodeBlock{{kListingHold}, blockBytes};
    next_ = static_cast<char*>(mapped) + kBlockHeader;
    nextBytes_ = blockBytes < kLastBlockBytes ? blockBytes * 2 : kLastBlockBytes;
  }
  // The pages ahead are made present a stretch at a time, in one call each, as the nodes reach
  // them: a page fault each cost more, and a whole block made present at once paid for the
  // pages its listing never reached (up to most of the last block, 2 MiB).
  if (next_ + stride > present_) MakePresent();
  char* raw = next_;
  next_ += stride;
  ++taken_;
  *reinterpret_cast<ItemNodeBlock**>(raw) = block_;
  return raw + kNodePrefix;
}

void ListedNodes::MakePresent() noexcept {
  const size_t stretch = std::min(kPresentStretchBytes, static_cast<size_t>(end_ - present_));
  // Without the call (a kernel before 5.14) the pages come one fault at a time, as the heap's.
  madvise(present_, stretch, MADV_POPULATE_WRITE);
  present_ += stretch;
}

void ListedNodes::LetGo() noexcept {
  if (block_) ReleaseBlock(block_, kListingHold - taken_);
  block_ = nullptr;
  next_ = end_ = present_ = nullptr;
  taken_ = 0;
}

void ListedNodes::Reset() noexcept {
  LetGo();
  nextBytes_ = 0;
}

ListedNodes::Scope::Scope(ListedNodes& nodes) noexcept : outer_(tListedNodes) { tListedNodes = &nodes; }

ListedNodes::Scope::~Scope() { tListedNodes = outer_; }

size_t ListedNodes::MappedBytes() noexcept { return gMappedBytes.load(std::memory_order_relaxed); }

SharedText::SharedText(const wxString& text) {
  if (!text.empty()) text_ = std::make_shared<const std::wstring>(text.ToStdWstring());
}

const std::wstring& SharedText::Wide() const {
  static const std::wstring empty;
  return text_ ? *text_ : empty;
}

int SharedText::CmpNoCase(const SharedText& other) const {
  // Items of one listing mostly hold the very same text.
  if (text_ == other.text_) return 0;
  return Str().CmpNoCase(other.Str());
}

void NetEventData::Swap(NetEventData& other) {
  if (this == &other) return;
  std::swap(*this, other);
}

void ToString(const FileItem& item, wxString& out) {
  wxString fields[kFileItemFields];
  fields[0] = item.accountId;
  fields[1] = ToHexString(item.remotePath);
  fields[2] = ToHexString(item.name);
  fields[3] = ToHexString(item.dateText);
  fields[4] = ToHexString(item.typeText);
  fields[5] = ToHexString(item.localDir);
  fields[6] = ToHexString(item.localPath);
  fields[7] = ToHexString(item.remoteDir);
  fields[8] = ToHexString(item.reservedText);
  fields[9] = ToHexString(item.operationId);
  fields[10].Printf("%lld", static_cast<long long>(item.size));
  fields[11].Printf("%d", item.permissions);
  // An unset date is written as an empty field.
  if (item.modified.IsValid()) fields[12] = ToHexString(item.modified.Format(kDateFormat));
  ToString(item.type, fields[13]);
  const bool flags[7] = {item.reservedFlagA, item.newFolder,    item.newFile,      item.done,
                         item.skipChecksum,  item.reservedFlagB, item.reservedFlagC};
  for (int i = 0; i < 7; ++i) ToString(flags[i], fields[14 + i]);
  fields[21] = ToHexString(item.checksum);

  out.clear();
  for (size_t i = 0; i < kFileItemFields; ++i) {
    if (i > 0) out += '|';
    out += fields[i];
  }
}

bool FromString(FileItem& item, const wxString& text) {
  const wxArrayString pieces = SplitStoredText(text, '|');
  const size_t count = pieces.size();
  // The shared texts are read through plain ones; a missing piece leaves them as they were.
  wxString dateText = item.dateText, typeText = item.typeText;
  wxString* hexTexts[] = {&item.remotePath, &item.name,      &dateText,
                          &typeText,        &item.localDir,  &item.localPath,
                          &item.remoteDir,  &item.reservedText, &item.operationId};
  if (count > 0) item.accountId = pieces[0];
  for (size_t i = 1; i < 10 && i < count; ++i) *hexTexts[i - 1] = FromHexString(pieces[i]);
  item.dateText = dateText;
  item.typeText = typeText;
  if (count > 10) item.size = LeadingNumber(pieces[10]);
  if (count > 11) {
    const long long permissions = LeadingNumber(pieces[11]);
    item.permissions = static_cast<int32_t>(permissions < INT_MIN ? INT_MIN : permissions > INT_MAX ? INT_MAX : permissions);
  }
  if (count > 12) {
    const wxString dateText = FromHexString(pieces[12]);
    wxDateTime parsed;
    wxString::const_iterator end;
    if (!dateText.empty() && parsed.ParseFormat(dateText, kDateFormat, &end) && end == dateText.end()) {
      item.modified = parsed;
    }
  }
  if (count > 13) FromString(item.type, pieces[13]);
  bool* flags[7] = {&item.reservedFlagA, &item.newFolder,    &item.newFile,      &item.done,
                    &item.skipChecksum,  &item.reservedFlagB, &item.reservedFlagC};
  for (size_t i = 0; i < 7 && 14 + i < count; ++i) FromString(*flags[i], pieces[14 + i]);
  if (count > 21) item.checksum = FromHexString(pieces[21]);
  return count > 0;
}

bool SortByName(const FileItem& first, const FileItem& second) {
  return first.name.CmpNoCase(second.name) < 0;
}

bool SortBySize(const FileItem& first, const FileItem& second) { return first.size < second.size; }

bool SortByDate(const FileItem& first, const FileItem& second) { return DateKey(first) < DateKey(second); }

bool SortByType(const FileItem& first, const FileItem& second) {
  return first.typeText.CmpNoCase(second.typeText) < 0;
}

bool FileItemSort(const FileItem& first, const FileItem& second, FileItemSortType sortType) {
  if (first.type != second.type) return first.type < second.type;
  switch (sortType) {
    case FileItemSortNameAscending: return SortByName(first, second);
    case FileItemSortSizeAscending: return SortBySize(first, second);
    case FileItemSortDateAscending: return SortByDate(first, second);
    case FileItemSortTypeAscending: return SortByType(first, second);
    case FileItemSortNameDescending: return SortByName(second, first);
    case FileItemSortSizeDescending: return SortBySize(second, first);
    case FileItemSortDateDescending: return SortByDate(second, first);
    case FileItemSortTypeDescending: return SortByType(second, first);
    default: return false;
  }
}

}  // namespace kor
