// Collecting the replacements of one in-file replace-all run into a single block, stored as one
// multi-replace record of the undo history when the run ends.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "qmDocumentUndo.h"
#include "qmMultiReplaceBlock.h"
#include "qmUndoMemory.h"
#include "qmUndoView.h"

using namespace qmMultiReplace;
using qmUndoRecord::Get;
using qmUndoRecord::Put;

namespace {

constexpr size_t kStartBlockSize = 20001;
constexpr int64_t kGrowthSlack = 24000;
// Room kept after an entry's payload: its closing entry and the rounding of the stored units.
constexpr int64_t kTailRoom = 97;
// Runs expected to collect at least this much are collected in the new-text store itself.
constexpr long long kStoreBlockMin = 1 << 20;
// The room for an entry's change-mark data kept for the next entry (a line's mark takes a byte).
constexpr size_t kKeptLineInfoBytes = size_t(1) << 20;
// New texts of a run that keeps its old file go to the file's spill when longer than this.
constexpr int kSpillTextMin = 32;

}  // namespace

uint8_t* qmDocumentUndo::BlockData() {
  return blockInStore ? reinterpret_cast<uint8_t*>(newTextStore.data() + newTextTop) : multiReplaceBlock.data();
}

int64_t qmDocumentUndo::BlockSize() const {
  if (!blockInStore) return int64_t(multiReplaceBlock.size());
  return (int64_t(newTextStore.size()) - newTextTop) * int64_t(sizeof(wchar_t));
}

void qmDocumentUndo::GrowBlock(int64_t bytes) {
  if (blockInStore) {
    const size_t units = size_t(newTextTop + (bytes + int64_t(sizeof(wchar_t)) - 1) / int64_t(sizeof(wchar_t)));
    if (units > newTextStore.capacity()) StopStoreWorkers();  // the store moves
    qmUndoGrowReleasing(newTextStore, units);
    if (storeFaultAhead.Running()) storeFaultAhead.Filled((newTextStore.size() - storeAheadFrom) * sizeof(wchar_t));
  } else
    qmUndoGrowReleasing(multiReplaceBlock, size_t(bytes));
}

void qmDocumentUndo::SpillStoreBlock() {
  StopStoreWorkers();
  if (!blockInStore) return;
  blockInStore = false;
  if (multiReplaceLen <= 0) return;  // nothing collected, or the run was given up
  const uint8_t* at = reinterpret_cast<const uint8_t*>(newTextStore.data() + newTextTop);
  const size_t used = size_t(multiReplaceLen + kEntrySize);  // with the closing entry
  try {
    std::vector<uint8_t> block;
    block.reserve(used + size_t(kGrowthSlack));
    block.assign(at, at + used);
    block.resize(used + size_t(kGrowthSlack), 0);
    multiReplaceBlock.swap(block);
  } catch (const std::bad_alloc&) {
    multiReplaceLen = -1;
    std::vector<uint8_t>().swap(multiReplaceBlock);
    ReportMemoryShortage(__FILE__, __LINE__, true);
  } catch (const std::length_error&) {
    multiReplaceLen = -1;
    std::vector<uint8_t>().swap(multiReplaceBlock);
    ReportMemoryShortage(__FILE__, __LINE__, true);
  }
}

void qmDocumentUndo::StartOrStopMultiUndo(qmUndoView* view, long long rangeStart, bool start,
                                          long long pos, bool keepFindTargets, unsigned flags) {
  StopStoreWorkers();
  if (start) {
    changeStamp += 1;  // every mark of this run shares one stamp
    multiReplaceLen = 0;
    blockInStore = false;
    DropRunKeptFile();
    try {
      std::vector<uint8_t>().swap(multiReplaceBlock);
      multiReplaceBlock.assign(kStartBlockSize, 0);
    } catch (const std::bad_alloc&) {
      ReportMemoryShortage(__FILE__, __LINE__, false);
    } catch (const std::length_error&) {
      ReportMemoryShortage(__FILE__, __LINE__, false);
    }
    return;
  }
  // The texts left in the kept file are only had while it stayed as the run read it, now that
  // the new file took its place; else the record would be wrong and the history is given up.
  if (multiReplaceLen > 0 && runOldInFile && (runKeptFile == 0 || !keptFiles.Settle(runKeptFile, WorkingFileDescriptor()))) {
    multiReplaceLen = 0;
    blockInStore = false;
    std::vector<uint8_t>().swap(multiReplaceBlock);
    DropRunKeptFile();
    SimpleLogger(__FILE__, __LINE__, true)("undo: the replaced file changed during the run");
    AllocErrorHandler(kKeptFileChangedMessage, true);
    return;
  }
  if (multiReplaceLen > 0 && BlockSize() > 0) {
    const long long units = StoredUnits(multiReplaceLen);
    bool ok = true;
    try {
      if (BlockSize() < units * 4) GrowBlock(units * 4);
    } catch (const std::bad_alloc&) {
      ok = false;
    } catch (const std::length_error&) {
      ok = false;
    }
    if (ok) {
      uint8_t* block = BlockData();
      // The bytes after the closing entry up to the last unit are the record's too.
      const int64_t closed = multiReplaceLen + kEntrySize;
      std::memset(block + closed, 0, size_t(units * 4 - closed));
      Put<int64_t>(block, kRangeStart, rangeStart);
      madeRecordAt = -1;
      SaveUndo(view, UNDO_MULTI_REPLACE, pos, reinterpret_cast<const wchar_t*>(block), units, nullptr, false,
               keepFindTargets, -1, -1, flags, 0);
      // The record names the file it reads its replaced texts from, which it now holds.
      if (runOldInFile && madeRecordAt >= 0 &&
          Get<int32_t>(undoRecords.data() + madeRecordAt, qmUndoRecord::kKind) == UNDO_MULTI_REPLACE) {
        Put<int32_t>(undoRecords.data() + madeRecordAt, qmUndoRecord::kKeptFile, runKeptFile);
        runKeptFile = 0;
      }
      changeStamp += 1;  // the run's marks keep a stamp of their own
    } else {
      blockInStore = false;
      ReportMemoryShortage(__FILE__, __LINE__, true);
    }
    multiReplaceLen = 0;
    // The history holds its own copy now: a large run's block is not kept twice.
    std::vector<uint8_t>().swap(multiReplaceBlock);
  }
  blockInStore = false;
  DropRunKeptFile();
}

void qmDocumentUndo::DropRunKeptFile() {
  if (runKeptFile != 0) keptFiles.Drop(runKeptFile);
  runKeptFile = 0;
  runOldInFile = false;
}

bool qmDocumentUndo::KeepOldFileForRun(long long replacedBytes) {
  if (!keepRunFiles || multiReplaceLen != 0 || runKeptFile != 0) return false;
  runKeptFile = keptFiles.Keep(WorkingFileDescriptor(), replacedBytes);
  // The run's new texts go to a spill beside it where one can be had; else they are held here.
  if (runKeptFile != 0) {
    const int spill = MakeSpillFile();
    if (spill >= 0) keptFiles.AddSpill(runKeptFile, spill);
  }
  return runKeptFile != 0;
}

bool qmDocumentUndo::RunSpillsNewTexts() const { return runKeptFile != 0 && keptFiles.HasSpill(runKeptFile); }

void qmDocumentUndo::DropUnusedKeptFiles() {
  if (keptFiles.Empty()) return;
  std::vector<int32_t> live;
  if (runKeptFile != 0) live.push_back(runKeptFile);
  for (int64_t p = 0; p < undoEnd;) {
    const uint8_t* rec = undoRecords.data() + p;
    const int32_t len = Get<int32_t>(rec, qmUndoRecord::kLength);
    if (len <= 0) break;
    const int32_t kept = Get<int32_t>(rec, qmUndoRecord::kKeptFile);
    if (kept != 0 && Get<int32_t>(rec, qmUndoRecord::kKind) == UNDO_MULTI_REPLACE) live.push_back(kept);
    p += len;
  }
  keptFiles.KeepOnly(live);
}

void qmDocumentUndo::ExpectMultiUndo(long long bytes) {
  if (multiReplaceLen != 0 || blockInStore) return;
  StopStoreWorkers();  // the store may move
  if (bytes >= kStoreBlockMin && undoPos == undoEnd && !freeLocked) {
    // The run is collected where its record will keep it: the store takes the room now.
    try {
      // The room is not asked for large pages: the worker below faults it in ahead of the run,
      // so small pages cost the run nothing, while large ones made the kernel compact memory
      // for every 2 MiB where memory is short (sys time 1.2-2.2 s against 0.4-0.6 s for a
      // 256 MB file, and the run waited for it).
      const size_t need = size_t(newTextTop) + size_t(bytes) / sizeof(wchar_t) + size_t(kGrowthSlack);
      if (need > newTextStore.capacity()) newTextStore.reserve(need);
      std::vector<uint8_t>().swap(multiReplaceBlock);
      blockInStore = true;
      // The block is written from the store's top on: its room is faulted in ahead of it.
      const size_t room = (newTextStore.capacity() - newTextStore.size()) * sizeof(wchar_t);
      if (room >= kUndoFaultAheadMin) {
        storeAheadFrom = newTextStore.size();
        storeFaultAhead.Start(newTextStore.data() + storeAheadFrom, room);
      }
      return;
    } catch (const std::bad_alloc&) {
      // Only a hint: the block is collected on its own and grows as it goes.
    } catch (const std::length_error&) {
    }
  }
  if (bytes <= (long long)multiReplaceBlock.capacity()) return;
  try {
    multiReplaceBlock.reserve(size_t(bytes));
    if (multiReplaceBlock.capacity() >= kUndoLargePagesMin)
      qmAdviseLargePages(multiReplaceBlock.data(), multiReplaceBlock.capacity());
  } catch (const std::bad_alloc&) {
    // Only a hint: the block grows as it goes.
  } catch (const std::length_error&) {
  }
}

void qmDocumentUndo::FlushMultiUndo(bool clearHistory) {
  StopStoreWorkers();
  multiReplaceLen = 0;
  DropRunKeptFile();
  if (blockInStore) {
    // The room the dropped block took in the store is given back.
    blockInStore = false;
    const size_t kept = size_t(newTextTop) + size_t(kGrowthSlack);
    if (newTextStore.size() > kept) newTextStore.resize(kept);
    // Also room taken ahead and not filled.
    if (newTextStore.capacity() > kept) newTextStore.shrink_to_fit();
  }
  if (clearHistory) {
    Modify(true);
    ClearUndo(true);
  }
}

bool qmDocumentUndo::MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen,
                                   const char* oldText, const char* newText, bool wide,
                                   qmxLCITextPositionInfo* info) {
  return MultiSaveEntry(view, pos, oldLen, newLen, oldText, newText, wide, info, false, nullptr);
}

bool qmDocumentUndo::MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen,
                                   const char* oldText, const char* newText, bool wide,
                                   qmxLCITextPositionInfo* info, const std::vector<ViewPart>* parts) {
  return MultiSaveEntry(view, pos, oldLen, newLen, oldText, newText, wide, info, false, parts);
}

bool qmDocumentUndo::MultiSaveFileUndo(qmUndoView* view, long long pos, int oldLen, int newLen,
                                       const char* oldText, const char* newText, qmxLCITextPositionInfo* info,
                                       const std::vector<ViewPart>* parts) {
  return MultiSaveEntry(view, pos, oldLen, newLen, oldText, newText, false, info, runKeptFile != 0, parts);
}

bool qmDocumentUndo::MultiSaveEntry(qmUndoView* view, long long pos, int oldLen, int newLen,
                                    const char* oldText, const char* newText, bool wide,
                                    qmxLCITextPositionInfo* info, bool oldInFile,
                                    const std::vector<ViewPart>* parts) {
  if (multiReplaceLen == -1) return true;
  if (!oldText || oldLen < 0) oldLen = 0;
  if (!newText || newLen < 0) newLen = 0;

  // Gives up collecting for the rest of the run: the history is reset and the user told, and
  // the run goes on without undo.
  auto abandon = [&](const char* file, int line) {
    StopStoreWorkers();
    multiReplaceLen = -1;
    blockInStore = false;
    std::vector<uint8_t>().swap(multiReplaceBlock);
    DropRunKeptFile();
    ReportMemoryShortage(file, line, true);
    return false;
  };

  // The change-mark data of the entry, in room kept from entry to entry (its first lineInfoLen
  // bytes; the room only grows, but a large one is given back).
  std::vector<uint8_t>& lineInfo = entryLineInfo;
  if (lineInfo.capacity() > kKeptLineInfoBytes) std::vector<uint8_t>().swap(lineInfo);
  int64_t lineInfoLen = 0;
  std::vector<char> oldBytes, newBytes;
  try {
    if (info) {
      LCIUndoInfo entry;
      if (wide)
        LCIUpdateChangedLines<wchar_t>(entry, *info, reinterpret_cast<const wchar_t*>(oldText),
                                       size_t(oldLen) / sizeof(wchar_t),
                                       reinterpret_cast<const wchar_t*>(newText),
                                       size_t(newLen) / sizeof(wchar_t));
      else
        LCIUpdateChangedLines<char>(entry, *info, oldText, size_t(oldLen), newText,
                                    size_t(newLen));
      const size_t bound = entry.SerializedBound();
      if (lineInfo.size() < bound) lineInfo.resize(bound);
      lineInfoLen = int64_t(entry.SerializeTo(lineInfo.data()));
    }
    if (wide) {
      // The block holds the texts as they stand in the file.
      if (oldLen > 0) {
        if (!FromUnicode(reinterpret_cast<const wchar_t*>(oldText), oldLen / 4, oldBytes))
          return abandon(__FILE__, __LINE__);
        oldText = oldBytes.data();
        oldLen = int(oldBytes.size());
      }
      if (newLen > 0) {
        if (!FromUnicode(reinterpret_cast<const wchar_t*>(newText), newLen / 4, newBytes))
          return abandon(__FILE__, __LINE__);
        newText = newBytes.data();
        newLen = int(newBytes.size());
      }
    }
  } catch (const std::bad_alloc&) {
    return abandon(__FILE__, __LINE__);
  } catch (const std::length_error&) {
    return abandon(__FILE__, __LINE__);
  }

  if (lineInfoLen + oldLen + newLen == 0) return true;
  // An old text left in the kept file takes no room here, and a new text noted for its spill
  // only the place it will lie at there (a short one stays: it takes less room here, and an equal
  // one after it may share it).
  long long spillAt = -1;
  if (oldInFile && newLen > kSpillTextMin && keptFiles.HasSpill(runKeptFile))
    spillAt = keptFiles.Spill(runKeptFile, newText, newLen);
  const int64_t storedOld = oldInFile ? 0 : oldLen;
  const int64_t storedNew = spillAt >= 0 ? kSpillOffsetSize : newLen;
  const int32_t forms = (oldInFile ? kOldInFile : 0) | (spillAt >= 0 ? kNewInSpill : 0);
  const int64_t payloadLen = lineInfoLen + storedOld + storedNew;

  const int64_t at = std::max<int64_t>(multiReplaceLen, kBlockHeadSize);  // where this entry goes
  // A block its record's length field cannot name is never stored with a wrapped length.
  if (!BlockFitsRecord(at + kEntrySize + payloadLen, recordUnitsMax)) return abandon(__FILE__, __LINE__);
  try {
    if (BlockSize() < at + kEntrySize + payloadLen + kTailRoom) GrowBlock(at + kEntrySize + payloadLen + kGrowthSlack);
  } catch (const std::bad_alloc&) {
    return abandon(__FILE__, __LINE__);
  } catch (const std::length_error&) {
    return abandon(__FILE__, __LINE__);
  }
  uint8_t* block = BlockData();

  if (multiReplaceLen == 0) {
    std::memset(block, 0, kBlockHeadSize);
    Put<int32_t>(block, kFirstEntry, kBlockHeadSize);
    Put<int64_t>(block, kRangeStart, 0);
    Put<int64_t>(block, kHeadMinusOne, -1);
    Put<uint32_t>(block, kHeadStamp, changeStamp);
    multiReplaceLen = kBlockHeadSize;
    multiReplaceShift = 0;
  }

  // The view's positions (carets, find targets) follow the file as it stands now.
  if (view && parts) {
    int64_t shift = multiReplaceShift;
    for (const ViewPart& part : *parts) {
      view->SetPosDelta(part.pos + shift, part.delta, -1);
      shift += part.delta;
    }
  } else if (view) {
    view->SetPosDelta(pos + multiReplaceShift, newLen - oldLen, -1);
  }
  multiReplaceShift += newLen - oldLen;

  uint8_t* entry = block + at;
  // The closing entry of the previous replacement names its payload: a payload equal to this
  // one is shared instead of stored again (a spilled text is never the same place).
  int64_t shared = -1;
  if (at > kBlockHeadSize && spillAt < 0) {
    int64_t previous = Get<int64_t>(entry, kPayloadAt);
    if (previous >= kBlockHeadSize && previous + payloadLen <= at && Get<int32_t>(entry, kEntryForms) == forms) {
      const uint8_t* p = block + previous;
      // An empty part (a replacement that deletes text) may come as a null pointer, which
      // memcmp may not be given even for a length of zero.
      auto same = [](const uint8_t* stored, const void* part, size_t length) {
        return length == 0 || std::memcmp(stored, part, length) == 0;
      };
      if (same(p, lineInfo.data(), size_t(lineInfoLen)) && same(p + lineInfoLen, oldText, size_t(storedOld)) &&
          same(p + lineInfoLen + storedOld, newText, size_t(newLen)))
        shared = previous;
    }
  }

  std::memset(entry, 0, kEntrySize);
  Put<int64_t>(entry, kEntryPos, pos);
  Put<int32_t>(entry, kNewLen, newLen);
  Put<int32_t>(entry, kOldLen, oldLen);
  Put<int32_t>(entry, kLineInfoLen, int32_t(lineInfoLen));
  Put<uint32_t>(entry, kEntryStamp, changeStamp);
  Put<int32_t>(entry, kEntryForms, forms);
  if (oldInFile) runOldInFile = true;
  uint8_t* payload = entry + kEntrySize;
  if (lineInfoLen > 0) std::memcpy(payload, lineInfo.data(), size_t(lineInfoLen));
  int64_t length;
  if (shared != -1) {
    Put<int64_t>(entry, kPayloadAt, shared);
    length = kEntrySize + lineInfoLen;
  } else {
    if (storedOld > 0) std::memcpy(payload + lineInfoLen, oldText, size_t(storedOld));
    if (spillAt >= 0)
      Put<int64_t>(payload, size_t(lineInfoLen + storedOld), spillAt);
    else if (newLen > 0)
      std::memcpy(payload + lineInfoLen + storedOld, newText, size_t(newLen));
    Put<int64_t>(entry, kPayloadAt, at + kEntrySize);
    length = kEntrySize + payloadLen;
  }
  Put<int32_t>(entry, kEntryLength, int32_t(length));
  const int64_t payloadAt = Get<int64_t>(entry, kPayloadAt);
  multiReplaceLen = at + length;

  uint8_t* closing = block + multiReplaceLen;
  std::memset(closing, 0, kEntrySize);
  Put<int64_t>(closing, kEntryPos, pos);
  Put<int64_t>(closing, kPayloadAt, payloadAt);
  Put<uint32_t>(closing, kEntryStamp, changeStamp);
  Put<int32_t>(closing, kEntryForms, forms);
  return true;
}
