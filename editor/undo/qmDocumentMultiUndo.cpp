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

}  // namespace

void qmDocumentUndo::StartOrStopMultiUndo(qmUndoView* view, long long rangeStart, bool start,
                                          long long pos, bool keepFindTargets, unsigned flags) {
  if (start) {
    changeStamp += 1;  // every mark of this run shares one stamp
    multiReplaceLen = 0;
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
  if (multiReplaceLen > 0 && !multiReplaceBlock.empty()) {
    const long long units = StoredUnits(multiReplaceLen);
    bool ok = true;
    try {
      if ((long long)multiReplaceBlock.size() < units * 4)
        qmUndoGrowReleasing(multiReplaceBlock, size_t(units * 4));
    } catch (const std::bad_alloc&) {
      ok = false;
    } catch (const std::length_error&) {
      ok = false;
    }
    if (ok) {
      Put<int64_t>(multiReplaceBlock.data(), kRangeStart, rangeStart);
      SaveUndo(view, UNDO_MULTI_REPLACE, pos,
               reinterpret_cast<const wchar_t*>(multiReplaceBlock.data()), units, nullptr, false,
               keepFindTargets, -1, -1, flags, 0);
      changeStamp += 1;  // the run's marks keep a stamp of their own
    } else {
      ReportMemoryShortage(__FILE__, __LINE__, true);
    }
    multiReplaceLen = 0;
    // The history holds its own copy now: a large run's block is not kept twice.
    std::vector<uint8_t>().swap(multiReplaceBlock);
  }
}

void qmDocumentUndo::ExpectMultiUndo(long long bytes) {
  if (multiReplaceLen != 0 || bytes <= (long long)multiReplaceBlock.capacity()) return;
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
  multiReplaceLen = 0;
  if (clearHistory) {
    Modify(true);
    ClearUndo(true);
  }
}

bool qmDocumentUndo::MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen,
                                   const char* oldText, const char* newText, bool wide,
                                   qmxLCITextPositionInfo* info) {
  if (multiReplaceLen == -1) return true;
  if (!oldText || oldLen < 0) oldLen = 0;
  if (!newText || newLen < 0) newLen = 0;

  // Gives up collecting for the rest of the run: the history is reset and the user told, and
  // the run goes on without undo.
  auto abandon = [&](const char* file, int line) {
    multiReplaceLen = -1;
    std::vector<uint8_t>().swap(multiReplaceBlock);
    ReportMemoryShortage(file, line, true);
    return false;
  };

  std::vector<uint8_t> lineInfo;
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
      entry.Serialize(lineInfo);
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

  const int64_t lineInfoLen = int64_t(lineInfo.size());
  const int64_t payloadLen = lineInfoLen + oldLen + newLen;
  if (payloadLen == 0) return true;

  const int64_t at = std::max<int64_t>(multiReplaceLen, kBlockHeadSize);  // where this entry goes
  try {
    if (int64_t(multiReplaceBlock.size()) < at + kEntrySize + payloadLen + kTailRoom)
      qmUndoGrowReleasing(multiReplaceBlock, size_t(at + kEntrySize + payloadLen + kGrowthSlack));
  } catch (const std::bad_alloc&) {
    return abandon(__FILE__, __LINE__);
  } catch (const std::length_error&) {
    return abandon(__FILE__, __LINE__);
  }
  uint8_t* block = multiReplaceBlock.data();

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
  if (view) view->SetPosDelta(pos + multiReplaceShift, newLen - oldLen, -1);
  multiReplaceShift += newLen - oldLen;

  uint8_t* entry = block + at;
  // The closing entry of the previous replacement names its payload: a payload equal to this
  // one is shared instead of stored again.
  int64_t shared = -1;
  if (at > kBlockHeadSize) {
    int64_t previous = Get<int64_t>(entry, kPayloadAt);
    if (previous >= kBlockHeadSize && previous + payloadLen <= at) {
      const uint8_t* p = block + previous;
      // An empty part (a replacement that deletes text) may come as a null pointer, which
      // memcmp may not be given even for a length of zero.
      auto same = [](const uint8_t* stored, const void* part, size_t length) {
        return length == 0 || std::memcmp(stored, part, length) == 0;
      };
      if (same(p, lineInfo.data(), size_t(lineInfoLen)) && same(p + lineInfoLen, oldText, size_t(oldLen)) &&
          same(p + lineInfoLen + oldLen, newText, size_t(newLen)))
        shared = previous;
    }
  }

  std::memset(entry, 0, kEntrySize);
  Put<int64_t>(entry, kEntryPos, pos);
  Put<int32_t>(entry, kNewLen, newLen);
  Put<int32_t>(entry, kOldLen, oldLen);
  Put<int32_t>(entry, kLineInfoLen, int32_t(lineInfoLen));
  Put<uint32_t>(entry, kEntryStamp, changeStamp);
  uint8_t* payload = entry + kEntrySize;
  if (lineInfoLen > 0) std::memcpy(payload, lineInfo.data(), size_t(lineInfoLen));
  int64_t length;
  if (shared != -1) {
    Put<int64_t>(entry, kPayloadAt, shared);
    length = kEntrySize + lineInfoLen;
  } else {
    if (oldLen > 0) std::memcpy(payload + lineInfoLen, oldText, size_t(oldLen));
    if (newLen > 0) std::memcpy(payload + lineInfoLen + oldLen, newText, size_t(newLen));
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
  return true;
}
