// Recording edits into the undo history: the group and chain gate, record heads and texts,
// trimming, clearing and the hand-over of every edit to the line change indicator.
#include "qmDocumentUndo.h"

#include <cwctype>
#include <new>
#include <stdexcept>

#include "AsciiText.h"
#include "SimpleLogger.h"
#include "qmUndoMemory.h"
#include "qmUndoRecord.h"
#include "qmUndoView.h"

using namespace qmUndoRecord;

namespace {

// Byte sizes through which undoRecords grows. ReserveRecord takes the first step that is both
// larger than the present size and large enough, so a buffer of 102400 bytes that needs 250000
// skips 204800 and becomes 409600.
constexpr int64_t kRecordBufferSteps[] = {102400, 204800, 409600, 819200};
constexpr int64_t kRecordBufferCap = 819200;
// Byte offset up to which whole records are dropped from the front once the buffer has reached its
// cap, a quarter of 819200. A record that straddles the offset stays.
constexpr int64_t kFrontTrimOffset = 204800;
constexpr int64_t kBackLinkSlot = 20;  // room after the last record for the next back-link
constexpr int64_t kStoreSlack = 20000;

// Every character above 127 counts as part of a word, so accented letters, but also non-ASCII
// punctuation, keep a typing chain going.
bool IsUndoWordChar(wchar_t c) { return std::iswalnum(wint_t(c)) || c == L'_' || c > 127; }

// Appends the `units` units of a finished multi-replace block (and a terminating 0) to the
// store; a large block, dropped afterwards, is not held twice while it is copied.
bool UndoStoreTakeBlock(qmUndoTextStore& store, int64_t& top, std::vector<uint8_t>& block,
                        int64_t units) {
  try {
    // Cutting the store to its top first makes the append land exactly at `top`; whatever slack
    // lay above it is discarded.
    store.resize(size_t(top));
    const size_t capacity = store.capacity();
    // Reserves the text, its terminator and the slack in one go, so the push_back and resize after
    // the try block stay within this capacity. A failure is therefore reported while the block is
    // still whole.
    store.reserve(size_t(top + units + 1 + kStoreSlack));
    if (store.capacity() != capacity && store.capacity() * sizeof(wchar_t) >= kUndoLargePagesMin)
      qmAdviseLargePages(store.data(), store.capacity() * sizeof(wchar_t));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  qmUndoAppendReleasing(store, reinterpret_cast<const wchar_t*>(block.data()), size_t(units));
  // Swapping with an empty vector gives the memory back at once; clear() would keep the capacity.
  std::vector<uint8_t>().swap(block);
  store.push_back(0);
  store.resize(store.size() + size_t(kStoreSlack));
  top += units + 1;
  return true;
}

}  // namespace

const wchar_t* const qmDocumentUndo::kUndoMemoryMessage =
    L"Could not allocate enough memory for the undo operation.  The undo chain will be reset for "
    L"this document.";

const wchar_t* const qmDocumentUndo::kKeptFileChangedMessage =
    L"The old file kept for undoing a command on the whole file was changed by another program.  "
    L"The undo chain will be reset for this document.";

// The same starting state that ClearUndo leaves behind: one record byte, so that data() points at
// real storage, and 20 zeroed units in each text store.
qmDocumentUndo::qmDocumentUndo() : undoRecords(1), newTextStore(20, 0), oldTextStore(20, 0) {}

qmDocumentUndo::~qmDocumentUndo() = default;

// With `reset` the whole history is emptied, and undoRecords shrinks to a single byte. A caller
// must return at once and must not touch a record head, a saved offset or a stored text
// afterwards.
void qmDocumentUndo::ReportMemoryShortage(const char* file, int line, bool reset) {
  SimpleLogger(file, line, true)("undo: out of memory");
  AllocErrorHandler(kUndoMemoryMessage, reset);
}

void qmDocumentUndo::AllocErrorHandler(const wxString& message, bool reset) {
  ShowAllocError(message);
  if (reset) {
    // Modify comes before ClearUndo because ClearUndo asks IsModified: a modified document gets
    // savedUndoPos -1, an unmodified one 0, which would declare the emptied history to be the
    // saved state.
    Modify(true);
    ClearUndo(true);
  }
}

long long qmDocumentUndo::MultiUndoRedo(qmUndoView*, bool, const wchar_t*, long long,
                                        long long pos) {
  return pos;
}

// ---- the three recording forms and the gate ----

void qmDocumentUndo::SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, bool selActive,
                              bool keepFindTargets, long long start, long long end, unsigned flags,
                              int caret) {
  // The cast selects the wide overload; a bare nullptr would fit both the char and the wchar_t
  // form and be ambiguous.
  SaveUndo(view, cmd, pos, static_cast<const wchar_t*>(nullptr), 0, nullptr, selActive,
           keepFindTargets, start, end, flags, caret);
}

void qmDocumentUndo::SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const char* bytes,
                              long long len, qmxLCITextPositionInfo* info, bool selActive,
                              bool keepFindTargets, long long start, long long end, unsigned flags,
                              int caret) {
  if (!bytes || len == 0 || (view && view->IsHexMode())) {
    // Hex records hold the raw bytes themselves.
    SaveUndo(view, cmd, pos, reinterpret_cast<const wchar_t*>(bytes), len, info, selActive,
             keepFindTargets, start, end, flags, caret);
    return;
  }
  std::vector<wchar_t> wide;
  bool ok = false;
  try {
    ok = ToUnicode(bytes, len, wide);
    // The terminator is pushed inside the try block because it may allocate too; the call below
    // takes it off the length again.
    if (ok) wide.push_back(0);
  } catch (const std::bad_alloc&) {
    ok = false;
  } catch (const std::length_error&) {
    ok = false;
  }
  if (!ok) {
    ReportMemoryShortage(__FILE__, __LINE__, true);
    return;
  }
  SaveUndo(view, cmd, pos, wide.data(), (long long)wide.size() - 1, info, selActive,
           keepFindTargets, start, end, flags, caret);
}

void qmDocumentUndo::SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text,
                              long long len, qmxLCITextPositionInfo* info, bool selActive,
                              bool keepFindTargets, long long start, long long end, unsigned flags,
                              int caret) {
  SaveUndoOf(view, cmd, pos, text, len, info, selActive, keepFindTargets, start, end, flags, caret,
             nullptr, 0);
}

// Offers the old text the caller already holds, so that it need not be read back through the view.
// DoSaveUndo uses it only if takeGivenOldText is set and start and end name a non-empty range. The
// pointer must stay valid until this call returns.
void qmDocumentUndo::SaveReplaceUndo(qmUndoView* view, long long pos, const wchar_t* text,
                                     long long len, const wchar_t* oldText, long long oldLen,
                                     qmxLCITextPositionInfo* info, bool selActive,
                                     bool keepFindTargets, long long start, long long end,
                                     unsigned flags, int caret) {
  SaveUndoOf(view, UNDO_REPLACE, pos, text, len, info, selActive, keepFindTargets, start, end,
             flags, caret, oldText, oldText ? oldLen : 0);
}

// The gate before DoSaveUndo. A group begin is only noted and gets written when a further command
// follows, so begin, end leaves no record, while begin, replace, end leaves three. During a typing
// chain, explicit group commands are swallowed and any command other than typing closes the chain
// first.
void qmDocumentUndo::SaveUndoOf(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text,
                                long long len, qmxLCITextPositionInfo* info, bool selActive,
                                bool keepFindTargets, long long start, long long end,
                                unsigned flags, int caret, const wchar_t* givenOld,
                                long long givenOldLen) {
  if (chainActive && GroupedUndoSetting()) {
    if (cmd == UNDO_GROUP_BEGIN || cmd == UNDO_GROUP_END) return;
    if (cmd != UNDO_TYPING) StopUndoChain(view);
  } else if (cmd == UNDO_GROUP_END) {
    if (groupBeginPending) {
      groupBeginPending = false;  // the group stayed empty: neither begin nor end is written
      return;
    }
    // An end without an open group is dropped, so the depth cannot get out of step with the begin
    // records.
    if (!inGroup) return;
  } else if (cmd == UNDO_GROUP_BEGIN) {
    // Only one begin can be pending, so a second one forces the first into the history and takes
    // its place. For begin, begin, end, end the inner pair vanishes and the records are one begin
    // and one end.
    if (groupBeginPending)
      DoSaveUndo(view, UNDO_GROUP_BEGIN, pos, nullptr, 0, info, selActive, keepFindTargets, -1, -1,
                 flags, caret);
    groupBeginPending = true;
    return;
  } else if (groupBeginPending) {
    // The begin record gets no line info: that belongs to the edit written right after it, and
    // passing it here too would push a second entry onto lciUndoInfos.
    DoSaveUndo(view, UNDO_GROUP_BEGIN, pos, nullptr, 0, nullptr, selActive, keepFindTargets, -1,
               -1, flags, caret);
  }
  DoSaveUndo(view, cmd, pos, text, len, info, selActive, keepFindTargets, start, end, flags, caret,
             givenOld, givenOldLen);
}

// ---- making a record ----

bool qmDocumentUndo::ReserveRecord(int64_t length) {
  try {
    // `need` includes the back-link slot because DoSaveUndo writes the new record's length just
    // past its end, where the next record will start.
    int64_t need = undoEnd + length + kBackLinkSlot;
    if (int64_t(undoRecords.size()) >= need) return true;
    int64_t size = int64_t(undoRecords.size());
    if (size >= kRecordBufferCap) {
      // Trimming the front lowers undoEnd, so `need` is worked out again below. For the same
      // reason callers must read undoEnd only after this method has returned.
      FreeUndoUnlocked(0, kFrontTrimOffset);
      need = undoEnd + length + kBackLinkSlot;
      if (int64_t(undoRecords.size()) >= need) return true;
      undoRecords.resize(size_t(need), 0);  // a record larger than the whole cap
      return true;
    }
    int64_t target = 0;
    for (int64_t step : kRecordBufferSteps)
      if (step > size && step >= need) {
        target = step;
        break;
      }
    // A record too large for the last step gets exactly the room it needs.
    if (target == 0) target = need;
    undoRecords.resize(size_t(target), 0);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  ReportMemoryShortage(__FILE__, __LINE__, true);
  return false;
}

// Makes room ahead of a run of records. A failure is only returned, without a message or a reset,
// so the history stays as it was. The two stores are handled independently: the new-text store is
// tried even when the old-text store found no memory, and true means both succeeded.
bool qmDocumentUndo::ReserveUndoTexts(int64_t oldUnits, int64_t newUnits) {
  StopStoreWorkers();  // the stores may move
  auto reserve = [](qmUndoTextStore& store, int64_t top, int64_t units) {
    if (units <= 0) return true;
    const size_t need = size_t(top + units + kStoreSlack);
    if (need <= store.capacity()) return true;
    // The room is not asked for large pages: it is filled a record at a time while the file is
    // rewritten, and where memory is short the kernel compacted memory for every 2 MiB of it on
    // the run's own thread (a column cut of 31 MB: sys 0.21-0.41 s against 0.15-0.20 s).
    try {
      store.reserve(need);
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
    return true;
  };
  const bool oldRoom = reserve(oldTextStore, oldTextTop, oldUnits);
  return reserve(newTextStore, newTextTop, newUnits) && oldRoom;
}

// Hands each worker the unused tail of its store, from size() up to at most capacity(). It
// allocates nothing, so it has an effect only where capacity was reserved before. With capacity
// 1000, size 400 and 4-byte units, at most 2400 bytes are passed on.
void qmDocumentUndo::FaultInUndoTexts(int64_t oldBytes, int64_t newBytes) {
  StopStoreWorkers();
  // Only room taken already: the stores do not move while the workers run.
  auto start = [](qmUndoFaultAhead& ahead, qmUndoTextStore& store, int64_t bytes) {
    const size_t room = (store.capacity() - store.size()) * sizeof(wchar_t);
    if (bytes > 0 && room > 0) ahead.Start(store.data() + store.size(), std::min(room, size_t(bytes)));
  };
  start(oldTextsAhead, oldTextStore, oldBytes);
  start(newTextsAhead, newTextStore, newBytes);
}

// Must run before anything that can reallocate a store, because the workers are given raw
// addresses inside the buffers.
void qmDocumentUndo::StopStoreWorkers() {
  storeFaultAhead.Stop();
  oldTextsAhead.Stop();
  newTextsAhead.Stop();
}

// Room is counted from `top`, not from size(), since units above the top are free. Growth adds the
// slack, so a run of small records resizes once: top 100 and 50 units in a store of 20 make 20150.
// Growth can move the buffer, so take addresses into the store only after this call.
bool qmDocumentUndo::EnsureUnits(qmUndoTextStore& store, int64_t top, int64_t units) {
  try {
    // The room is left unset: the caller writes the units it asked for whole.
    if (top + units > int64_t(store.size())) store.resize(size_t(top + units + kStoreSlack));
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

// Stores the text plus a terminating 0 and moves `top` by len + 1. FreeUndoUnlocked relies on that
// step when it goes back by the recorded length plus one. `text` must not lie in this same store,
// as EnsureUnits may move it before the copy.
bool qmDocumentUndo::PutText(qmUndoTextStore& store, int64_t& top, const wchar_t* text,
                             int64_t len) {
  if (!EnsureUnits(store, top, len + 1)) return false;
  if (len > 0) std::memcpy(&store[size_t(top)], text, size_t(len) * sizeof(wchar_t));
  store[size_t(top + len)] = 0;
  top += len + 1;
  return true;
}

bool qmDocumentUndo::PutRecordText(qmUndoTextStore& store, int64_t& top, const wchar_t* text, int64_t len,
                                   bool& bytes) {
  // A long text whose characters are all below 256 is kept as one count unit followed by packed
  // bytes; anything else goes through PutText. `bytes` tells the caller which form was taken, and
  // the record must remember it because the units alone do not show it.
  bytes = false;
  if (len < bytesTextMin || len > int64_t(UINT32_MAX)) return PutText(store, top, text, len);
  const int64_t units = 1 + BytesTextUnits(len);
  if (!EnsureUnits(store, top, units)) return false;
  wchar_t* at = &store[size_t(top)];
  uint8_t* out = reinterpret_cast<uint8_t*>(at + 1);
  // Narrowed and checked in one pass, a stretch at a time. A stretch holding a character of 256
  // or more sends the whole text to the wide form, which writes over the bytes put so far.
  for (int64_t i = 0; i < len;) {
    const int64_t n = len - i < 4096 ? len - i : 4096;
    // `top` has not moved yet, so the wide form starts at the same place. With 10000 characters
    // and one of code 300 at index 5000, the first 4096 are narrowed, the second stretch fails and
    // the whole text is stored wide.
    if (!NarrowByteText(text + i, size_t(n), out + i)) return PutText(store, top, text, len);
    i += n;
  }
  bytes = true;
  const uint32_t count = uint32_t(len);
  std::memcpy(at, &count, sizeof count);
  // The bytes past the last character are zero.
  std::memset(out + len, 0, size_t((units - 1) * int64_t(sizeof(wchar_t)) - len));
  top += units;
  return true;
}

// A wide text is returned as a pointer into the store, valid only until the store next changes or
// moves. A byte text is expanded into `wide`, and the result then lives as long as that vector is
// left alone.
const wchar_t* qmDocumentUndo::StoredText(const qmUndoTextStore& store, int64_t at, int32_t n, bool bytes,
                                          std::vector<wchar_t>& wide, long long& len) {
  const wchar_t* text = &store[size_t(at)];
  if (!bytes) {
    len = n;
    return text;
  }
  uint32_t count = 0;
  std::memcpy(&count, text, sizeof count);
  // Never read past the units the record names.
  if (int64_t(count) > int64_t(n) * int64_t(sizeof(wchar_t))) count = uint32_t(int64_t(n) * int64_t(sizeof(wchar_t)));
  const uint8_t* from = reinterpret_cast<const uint8_t*>(text + 1);
  // Copying from uint8_t gives the values 0 to 255; from a signed char, bytes from 128 up would
  // turn negative.
  wide.assign(from, from + count);
  len = count;
  return wide.data();
}

// Zeroes all `units` before copying, so the tail behind the bytes reads as zero. `units` must be
// large enough to hold `count` bytes; nothing here checks that.
bool qmDocumentUndo::PutBytes(qmUndoTextStore& store, int64_t& top, const uint8_t* bytes,
                              int64_t count, int64_t units) {
  if (!EnsureUnits(store, top, units)) return false;
  wchar_t* at = &store[size_t(top)];
  std::memset(at, 0, size_t(units) * sizeof(wchar_t));
  if (count > 0) std::memcpy(at, bytes, size_t(count));
  top += units;
  return true;
}

bool qmDocumentUndo::PutHexText(qmUndoTextStore& store, int64_t& top, const uint8_t* bytes,
                                int64_t count) {
  // A 32-bit byte count, then the bytes, then room for the terminator.
  int64_t units = (count + 4) / 4 + 2;
  // For 5 bytes, units is (5 + 4) / 4 + 2 = 4, that is 16 bytes with 4-byte units. Count and data
  // fill 9 of them and PutBytes leaves the other 7 zero.
  std::vector<uint8_t> packed(sizeof(uint32_t) + size_t(count));
  uint32_t c = uint32_t(count);
  std::memcpy(packed.data(), &c, sizeof c);
  if (count > 0) std::memcpy(packed.data() + sizeof c, bytes, size_t(count));
  return PutBytes(store, top, packed.data(), int64_t(packed.size()), units);
}

// Builds one record at undoEnd: first the head, then the texts in the two stores, then the line
// info. undoEnd moves only at the very end, so a record given up halfway is not part of the
// history. `len` counts wide characters, but bytes in hex mode and for a selection payload.
void qmDocumentUndo::DoSaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text,
                                long long len, qmxLCITextPositionInfo* info, bool selActive,
                                bool keepFindTargets, long long start, long long end,
                                unsigned flags, int caret, const wchar_t* givenOld,
                                long long givenOldLen) {
  groupBeginPending = false;
  StopStoreWorkers();  // a record may move the stores
  // A run's block collected in the new-text store is stored where it lies; any other record
  // that writes texts moves it out of the way first.
  const bool storeBlock = blockInStore && cmd == UNDO_MULTI_REPLACE && text &&
                          text == reinterpret_cast<const wchar_t*>(BlockData());
  // Selection and group records write nothing to the text stores, so a block being collected there
  // can stay where it is.
  if (!storeBlock && cmd != UNDO_SELECTION && cmd != UNDO_GROUP_BEGIN && cmd != UNDO_GROUP_END)
    SpillStoreBlock();
  if (view) {
    if (!keepFindTargets) view->ReleaseFindTargets(false);
    view->KillIncrementalSearch();
  }
  // Every request, also one that appends nothing, discards the redo history.
  if (undoPos != undoEnd) FreeUndoUnlocked(undoPos, -1);

  const bool hex = view && view->IsHexMode();
  const bool typing = cmd == UNDO_TYPING;
  if (len < 0 || !text) len = 0;

  // The length the record will have.
  int64_t length = kHeadSize;
  // A length of 0 means that nothing is appended. A selection record carries its payload in the
  // record itself; without a payload it needs both range ends and has a fixed size.
  if (cmd < UNDO_TYPING || cmd > UNDO_MULTI_REPLACE) length = 0;
  if (cmd == UNDO_SELECTION)
    length = text ? kHeadSize + len : (start != -1 && end != -1 ? kSelectionRecordSize : 0);
  if (typing && !hex && text && len > 0 && !AllowLowAsciiSetting()) {
    wchar_t c = text[0];
    if (c < 32 && c != 9 && c != 10 && c != 13) length = 0;  // control characters are not typed
  }
  // The redo part is already gone at this point, so undoPos is put at the end even when no record
  // is made.
  if (length == 0 || !ReserveRecord(length)) {
    undoPos = undoEnd;
    return;
  }
  // Trimming the history for room moved the block out of the store.
  if (storeBlock && !blockInStore) text = reinterpret_cast<const wchar_t*>(multiReplaceBlock.data());

  // Read only after ReserveRecord, which may have trimmed the front and lowered undoEnd.
  const int64_t at = undoEnd;
  auto head = [&]() { return undoRecords.data() + at; };
  {
    // The previous record's length already lies in this head, written there when that record was
    // completed. It is saved across the memset, as the backward walk in FreeUndoUnlocked depends
    // on it; the first record has 0.
    int32_t back = at == 0 ? 0 : Get<int32_t>(head(), kBackLink);
    std::memset(head(), 0, size_t(length));
    Put<int32_t>(head(), kBackLink, back);
  }
  Put<int32_t>(head(), kKind, cmd);
  Put<uint32_t>(head(), kStamp, changeStamp);
  Put<int64_t>(head(), kPosition, pos);
  Put<int64_t>(head(), kSelEnd, view ? view->GetFileSelEndPos(caret) : pos);
  Put<uint8_t>(head(), kSelDir, 1);
  if (view) {
    Put<uint8_t>(head(), kHexMode, hex ? 1 : 0);
    Put<uint8_t>(head(), kHexAscii, view->GetHexAsciiMode() ? 1 : 0);
    Put<uint8_t>(head(), kColumnMode, view->IsColumnMode() ? 1 : 0);
    Put<uint8_t>(head(), kColumnAuto, view->GetColumnModeAuto() ? 1 : 0);
  }
  Put<uint32_t>(head(), kFlags, flags);
  Put<int32_t>(head(), kCaret, caret);

  // The old text that this record stores, for the change marks.
  const wchar_t* oldText = nullptr;
  int64_t oldLen = 0;
  std::vector<wchar_t> old;
  std::vector<wchar_t> widenedOld, widenedNew;  // hex bytes seen as characters for the marks
  bool failed = false;

  switch (cmd) {
    case UNDO_TYPING:
    case UNDO_CUT:
    case UNDO_EDIT:
    case UNDO_REPLACE: {
      if (typing && hex) {
        // The caller's hex caret block (before and after the keystroke), kept as bytes.
        if (!RecordUnitsFit(len) || !PutBytes(oldTextStore, oldTextTop, reinterpret_cast<const uint8_t*>(text), len,
                      len + 1)) {
          failed = true;
          break;
        }
        // The field holds the byte count while the store top moved by len + 1 units. That spends
        // more room than the bytes need, but keeps the rule that a record's text takes its
        // recorded length plus one.
        Put<int32_t>(head(), kOldLength, int32_t(len));
        break;
      }
      // Typing, cut and edit are all stored as a replace: old text out, new text in. Only typing
      // in hex mode, handled above, keeps its own kind.
      Put<int32_t>(head(), kKind, UNDO_REPLACE);
      if (hex) {
        const uint8_t* newBytes = reinterpret_cast<const uint8_t*>(text);
        long long s = start, e = end;
        bool haveRange = start != -1 && end != -1;
        // Hex mode reads the replaced bytes from the working file. Without an explicit range it
        // uses the selection of caret 0, and if that is empty too the record has no old text.
        if (view && (haveRange || view->GetFileSelEndPos(0) - view->GetFileSelStartPos(0) != 0)) {
          if (!haveRange) s = view->GetFileSelStartPos(0), e = view->GetFileSelEndPos(0);
          if (e > s) {
            std::vector<uint8_t> bytes;
            long long got = ReadWorkingFile(s, e - s, bytes);
            if (got >= 1) {
              int64_t top = oldTextTop;
              if (!PutHexText(oldTextStore, oldTextTop, bytes.data(), got) ||
                  !RecordUnitsFit(oldTextTop - top - 1)) {
                failed = true;
                break;
              }
              // Measured from how far the top moved, not from the byte count: 5 bytes take 4
              // units, so 3 is recorded.
              Put<int32_t>(head(), kOldLength, int32_t(oldTextTop - top - 1));
              Put<uint8_t>(head(), kSelActive, selActive ? 1 : 0);
              Put<uint8_t>(head(), kSelDir, view->GetSelDir(0));
              widenedOld.assign(bytes.begin(), bytes.begin() + got);
            }
          }
        }
        if (len > 0) {
          int64_t top = newTextTop;
          if (!PutHexText(newTextStore, newTextTop, newBytes, len) ||
              !RecordUnitsFit(newTextTop - top - 1)) {
            failed = true;
            break;
          }
          Put<int32_t>(head(), kNewLength, int32_t(newTextTop - top - 1));
          widenedNew.assign(newBytes, newBytes + len);
        }
        oldText = widenedOld.data();
        oldLen = int64_t(widenedOld.size());
        break;
      }
      if (typing && view && !view->GetInsertMode() && !view->IsSelectionActive(caret)) {
        // Overwrite mode: the character under the caret is replaced.
        wchar_t ch = 0;
        view->GetCharAt(0, ch, caret);
        std::vector<wchar_t> eol;
        GetEOLMarker(eol);
        wchar_t typed = text && len > 0 ? text[0] : 0;
        // Nothing is overwritten when there is no character, when the caret stands at a line end,
        // or when a line break is typed. In these cases the record is a plain insertion.
        if (ch != 0 && (eol.empty() || ch != eol[0]) && typed != L'\n' && typed != L'\r')
          old.push_back(ch);
      }
      // The replaced text: the character overwritten, the caller's, or read through the view.
      const wchar_t* replaced = old.data();
      int64_t replacedLen = int64_t(old.size());
      bool given = false;
      // The overwritten character comes first; otherwise the caret's selection is used if the
      // range is incomplete, or else the range itself. An empty range or selection means there is
      // no old text.
      if (old.empty() && view) {
        long long got = 0;
        bool wanted = false;
        if ((start == -1 || end == -1) &&
            view->GetFileSelEndPos(caret) - view->GetFileSelStartPos(caret) != 0) {
          wanted = true;
          got = view->GetSelText(old, caret);
        } else if (start != -1 && end != -1 && start < end) {
          wanted = true;
          if (givenOld && takeGivenOldText) {
            given = true;
            replaced = givenOld;
            got = replacedLen = givenOldLen;
          } else {
            got = view->GetText(old, start, end);
          }
        }
        // Old text was expected but could not be read. A record without it could not restore the
        // document, so this is treated as a failure and the history is reset.
        if (wanted && got <= 0) {
          failed = true;
          break;
        }
        if (wanted && !given) {
          // The vector may hold more than the reported count, and min() keeps the cut from growing
          // it with zero characters. The caller's own text skips this step and is used without a
          // copy.
          old.resize(size_t(std::min<long long>(got, (long long)old.size())));
          replaced = old.data();
          replacedLen = int64_t(old.size());
        }
      }
      // A text longer than the record's length fields hold is never stored with a cut length.
      if (!RecordUnitsFit(replacedLen) || !RecordUnitsFit(len)) {
        failed = true;
        break;
      }
      uint8_t forms = 0;
      bool bytes = false;
      if (replacedLen > 0) {
        const int64_t top = oldTextTop;
        if (!PutRecordText(oldTextStore, oldTextTop, replaced, replacedLen, bytes)) {
          failed = true;
          break;
        }
        if (bytes) forms |= kOldTextBytes;
        oldText = replaced;
        oldLen = replacedLen;
        // Deriving the length from the top covers both forms. Three wide characters move the top
        // by 4 and record 3; for a byte text the field holds the data units without the count
        // unit.
        Put<int32_t>(head(), kOldLength, int32_t(oldTextTop - top - 1));
        Put<uint8_t>(head(), kSelActive, selActive ? 1 : 0);
        Put<uint8_t>(head(), kSelDir, view ? view->GetSelDir(caret) : 1);
      }
      if (len > 0) {
        const int64_t top = newTextTop;
        if (!PutRecordText(newTextStore, newTextTop, text, len, bytes)) {
          failed = true;
          break;
        }
        if (bytes) forms |= kNewTextBytes;
        Put<int32_t>(head(), kNewLength, int32_t(newTextTop - top - 1));
      }
      Put<uint8_t>(head(), kTextForms, forms);
      break;
    }
    case UNDO_SELECTION:
      if (text) {
        Put<uint8_t>(head(), kSelActive, selActive ? 1 : 0);
        Put<uint8_t>(head(), kSelDir, view ? view->GetSelDir(caret) : 1);
        if (len > 0) std::memcpy(head() + kPayload, text, size_t(len));
      } else {
        // Without a payload the record holds just the two ends of the range, `start` as anchor and
        // `end` as caret.
        Put<uint8_t>(head(), kSelValid, 1);
        Put<uint8_t>(head(), kSelDirection, 1);
        Put<int64_t>(head(), kSelAnchor, start);
        Put<int64_t>(head(), kSelCaret, end);
      }
      break;
    case UNDO_GROUP_BEGIN:
      groupDepth += 1;
      inGroup = groupDepth != 0;
      break;
    case UNDO_GROUP_END:
      // Tested before the depth is lowered, hence > 1: closing the inner of two groups goes from
      // depth 2 to 1 and stays in a group, closing the last gives false and 0.
      inGroup = groupDepth > 1;
      groupDepth = groupDepth > 0 ? groupDepth - 1 : 0;
      break;
    case UNDO_MULTI_REPLACE:
      if (blockInStore && storeBlock) {
        // The block lies at the top of the store already: the store takes it as it stands.
        blockInStore = false;
        if (!EnsureUnits(newTextStore, newTextTop, len + 1)) {
          failed = true;
          break;
        }
        newTextStore[size_t(newTextTop + len)] = 0;
        newTextTop += len + 1;
        if (!EnsureUnits(newTextStore, newTextTop, kStoreSlack)) {
          failed = true;
          break;
        }
        Put<int32_t>(head(), kNewLength, int32_t(len));
        break;
      }
      // The collected block of a run is handed over (it is not read afterwards).
      if (text && !info && text == reinterpret_cast<const wchar_t*>(multiReplaceBlock.data()) &&
          size_t(len) * sizeof(wchar_t) >= kUndoMoveReleasingMin &&
          len * int64_t(sizeof(wchar_t)) <= int64_t(multiReplaceBlock.size())) {
        // This path frees the block and is therefore taken only without line info:
        // LCIUpdateChangedLines further down would still read `text`.
        if (!UndoStoreTakeBlock(newTextStore, newTextTop, multiReplaceBlock, len)) {
          failed = true;
          break;
        }
      } else if (!RecordUnitsFit(text ? len : 0) || !PutText(newTextStore, newTextTop, text, text ? len : 0)) {
        failed = true;
        break;
      }
      Put<int32_t>(head(), kNewLength, int32_t(text ? len : 0));
      break;
  }

  if (failed) {
    // The texts stored so far belong to no record; the reset below drops them with the rest.
    ReportMemoryShortage(__FILE__, __LINE__, true);
    return;
  }

  if (info) {
    // Each record with this flag stands for one entry in lciUndoInfos. FreeUndoUnlocked counts the
    // flags to know how many entries go with the records it drops.
    Put<uint8_t>(head(), kHasLineInfo, 1);
    try {
      if (hex)
        LCIUpdateChangedLines(*info, oldText, size_t(oldLen), widenedNew.data(), widenedNew.size());
      else
        LCIUpdateChangedLines(*info, oldText, size_t(oldLen), text, size_t(text ? len : 0));
    } catch (const std::bad_alloc&) {
      ReportMemoryShortage(__FILE__, __LINE__, true);
      return;
    }
  }

  // From here on the record becomes part of the history: its length goes into the head for walking
  // forward and, behind its end, into the next head's back-link for walking backward.
  Put<int32_t>(head(), kLength, int32_t(length));
  madeRecordAt = at;
  undoEnd = at + length;
  Put<int32_t>(undoRecords.data() + undoEnd, kBackLink, int32_t(length));
  if (cmd != UNDO_GROUP_BEGIN && cmd != UNDO_GROUP_END) Modify(true);
  undoPos = undoEnd;
  // Records of a typing chain share one stamp, so the number stays while the chain runs;
  // StopUndoChain advances it at the end.
  if (info && !chainActive) changeStamp += 1;
}

// Goes straight to DoSaveUndo, because the gate would only note a begin as pending and would
// swallow both group commands while a chain is active.
void qmDocumentUndo::WriteGroupRecord(qmUndoView* view, UNDO_CMD cmd) {
  long long pos = view ? view->GetFileSelEndPos(0) : 0;
  DoSaveUndo(view, cmd, pos, nullptr, 0, nullptr, false, true, -1, -1, 0, 0);
}

// ---- typing chains ----

void qmDocumentUndo::StartOrStopUndoChain(qmUndoView* view, wchar_t ch) {
  if (!GroupedUndoSetting()) return;
  if (std::iswcntrl(wint_t(ch))) {
    StopUndoChain(view);
    return;
  }
  bool start = false;
  // chainChar remembers whether the chain is still inside a word. Typing "ab cd" gives two groups:
  // the space is stored in chainChar, and the following "c" closes "ab " and opens a new one. In
  // "ab.cd" the dot changes nothing, so it remains one group.
  if (chainActive) {
    if (IsUndoWordChar(wchar_t(chainChar))) {
      if (std::iswspace(wint_t(ch))) chainChar = ch;
    } else if (IsUndoWordChar(ch)) {
      start = true;
    }
  } else if (IsUndoWordChar(ch) || std::iswspace(wint_t(ch))) {
    start = true;
  } else {
    StopUndoChain(view);
  }
  if (!start) return;
  // The old group is closed first; otherwise the new begin would nest inside it and both words
  // would be one undo step.
  if (chainActive) StopUndoChain(view);
  WriteGroupRecord(view, UNDO_GROUP_BEGIN);
  chainActive = true;
  chainChar = ch;
}

// Writes as many end records as there are open levels, so groups opened outside a chain are closed
// too. The stamp advances only if a group was open.
void qmDocumentUndo::StopUndoChain(qmUndoView* view) {
  if (inGroup) {
    while (inGroup) {
      int64_t depth = groupDepth;
      WriteGroupRecord(view, UNDO_GROUP_END);
      if (groupDepth == depth) break;  // nothing could be written (the history was reset)
    }
    chainActive = false;
    groupBeginPending = false;
    chainChar = 0;
    changeStamp += 1;
  } else {
    chainActive = false;
    groupBeginPending = false;
    chainChar = 0;
  }
}

// ---- trimming and clearing ----

void qmDocumentUndo::RollBackHistory(const HistoryMark& mark) {
  if (mark.undoEnd > undoEnd) return;  // the history was trimmed in between: nothing to take back
  // A block being collected lies at the top of the new-text store and has to leave before
  // newTextTop is set back.
  SpillStoreBlock();
  // Only the ends move back; bytes and texts above them remain until later records overwrite them.
  // The back-link at the restored end is still right, since a record written there kept the value
  // it found.
  undoEnd = mark.undoEnd;
  undoPos = std::min<int64_t>(mark.undoPos, undoEnd);
  newTextTop = mark.newTextTop;
  oldTextTop = mark.oldTextTop;
  groupDepth = mark.groupDepth;
  inGroup = mark.inGroup;
  chainActive = mark.chainActive;
  groupBeginPending = mark.groupBeginPending;
  chainChar = mark.chainChar;
  Modify(mark.modified);
  lciUndoTop = mark.lciUndoTop;
  DropLineInfoAbove(lciUndoTop);
  DropUnusedKeptFiles();
}

bool qmDocumentUndo::SetSelectionBlockEnd(int64_t at, int64_t line) {
  // Only the newest record may be changed, and only if it is a fixed-size column selection. This
  // range test comes first, so the head is read only at an offset where a record of that size ends
  // the history.
  if (at < 0 || at + kSelectionRecordSize != undoEnd) return false;
  uint8_t* record = undoRecords.data() + at;
  if (Get<int32_t>(record, kKind) != UNDO_SELECTION || Get<int32_t>(record, kLength) != kSelectionRecordSize ||
      Get<uint8_t>(record, kSelColumn) != 1)
    return false;
  Put<int64_t>(record, kSelBlockEnd, line);
  return true;
}

void qmDocumentUndo::FreeUndo(long long from, long long to) {
  // While locked, the request is only noted; its range is not remembered. Trims made by this class
  // itself call the unlocked form and are not held back.
  if (freeLocked) {
    freePending = true;
    return;
  }
  FreeUndoUnlocked(from, to);
}

void qmDocumentUndo::DropLineInfoAbove(uint64_t top) {
  if (lciUndoInfos.size() > top) {
    lciUndoInfos.resize(size_t(top));
    // Memory is given back only when well over half is unused, which avoids reallocating at each
    // small cut: with 100 entries left, a capacity above 264 is shrunk.
    if (lciUndoInfos.capacity() > 2 * lciUndoInfos.size() + 64) lciUndoInfos.shrink_to_fit();
  }
}

// Cuts whole records at one end of the history. A `to` of -1 or past the end drops everything from
// `from` on; a `from` of 0 with a smaller `to` drops the oldest records. In the tail cut, a record
// that `from` falls into goes as well.
void qmDocumentUndo::FreeUndoUnlocked(long long from, long long to) {
  if (undoEnd == 0) return;
  SpillStoreBlock();
  if (to == -1 || to >= undoEnd) {
    if (from <= 0) {
      ClearUndo(false);
      return;
    }
    int64_t q = undoEnd, newTop = newTextTop, oldTop = oldTextTop;
    uint64_t lciTop = lciUndoTop;
    while (q > from) {
      int32_t back = Get<int32_t>(undoRecords.data() + q, kBackLink);
      if (back <= 0 || back > q) break;
      int64_t r = q - back;
      const uint8_t* rec = undoRecords.data() + r;
      // Undone records, at or after undoPos, are not subtracted, since the tops and lciUndoTop
      // count only what lies before undoPos. An applied record with 3 old and 5 new units lowers
      // the tops by 4 and 6.
      if (r < undoPos) {
        int32_t n = Get<int32_t>(rec, kNewLength), o = Get<int32_t>(rec, kOldLength);
        if (n != 0) newTop -= n + 1;
        if (o != 0) oldTop -= o + 1;
        if (rec[kHasLineInfo] == 1 && lciTop > 0) lciTop -= 1;
      }
      q = r;
    }
    undoEnd = undoPos = q;
    newTextTop = newTop;
    oldTextTop = oldTop;
    lciUndoTop = lciTop;
    // The change-mark data of dropped records is freed with them.
    DropLineInfoAbove(lciUndoTop);
    // The saved state lay in the dropped part and can no longer be reached by undo or redo.
    if (savedUndoPos > q) savedUndoPos = -1;
  } else if (from <= 0) {
    // The redo part goes first, so that the text stores hold exactly the texts of the remaining
    // records, in record order, and the sums below are valid offsets into them.
    if (undoPos != undoEnd) FreeUndoUnlocked(undoPos, -1);
    // R: the last record that starts at or before `to`; it and all later records stay.
    int64_t p = 0, keepFrom = 0;
    int64_t oldUnits = 0, newUnits = 0;
    uint64_t lineInfos = 0;
    while (p < undoEnd && p <= to) {
      const uint8_t* rec = undoRecords.data() + p;
      int32_t len = Get<int32_t>(rec, kLength);
      if (len <= 0) break;
      // With records at 0 to 150 and 150 to 300 and `to` at 200, the first is passed over whole
      // and its texts are summed; the second straddles 200 and becomes the new front.
      if (p + len > to && p + len <= undoEnd) {
        keepFrom = p;
        break;
      }
      int32_t n = Get<int32_t>(rec, kNewLength), o = Get<int32_t>(rec, kOldLength);
      if (n != 0) newUnits += n + 1;
      if (o != 0) oldUnits += o + 1;
      if (rec[kHasLineInfo] == 1) lineInfos += 1;
      p += len;
      keepFrom = p;
    }
    if (keepFrom > 0 && keepFrom < undoEnd) {
      int64_t kept = undoEnd - keepFrom;
      // The slot behind the last record moves along, as it holds the back-link for the next one.
      // Links are lengths, not offsets, so only the new first record needs its link changed, to 0.
      std::memmove(undoRecords.data(), undoRecords.data() + keepFrom, size_t(kept + kBackLinkSlot));
      Put<int32_t>(undoRecords.data(), kBackLink, 0);
      undoEnd = undoPos = kept;
      savedUndoPos = -1;
      std::memmove(oldTextStore.data(), oldTextStore.data() + oldUnits,
                   size_t(oldTextTop - oldUnits) * sizeof(wchar_t));
      std::memmove(newTextStore.data(), newTextStore.data() + newUnits,
                   size_t(newTextTop - newUnits) * sizeof(wchar_t));
      oldTextTop -= oldUnits;
      newTextTop -= newUnits;
      // The change-mark data of discarded records is freed, not kept below the others.
      lineInfos = std::min<uint64_t>(lineInfos, lciUndoInfos.size());
      lciUndoInfos.erase(lciUndoInfos.begin(), lciUndoInfos.begin() + long(lineInfos));
      lciUndoTop = lciUndoTop > lineInfos ? lciUndoTop - lineInfos : 0;
    }
  }
  for (auto* store : {&oldTextStore, &newTextStore}) {
    int64_t top = store == &oldTextStore ? oldTextTop : newTextTop;
    // Stores are shrunk only when they hold more than the usual slack above the top; ordinary
    // trims cause no reallocation.
    if (int64_t(store->size()) > top + 20001) {
      store->resize(size_t(top + 20001));
      store->shrink_to_fit();
    }
  }
  DropUnusedKeptFiles();
}

void qmDocumentUndo::ClearUndo(bool clearMarks) {
  // Runs first, while newTextTop still tells where the collected block lies; the run keeps its
  // data although the history is emptied.
  SpillStoreBlock();
  groupDepth = 0;
  chainChar = 0;
  inGroup = chainActive = groupBeginPending = false;
  lciUndoTop = 0;
  freePending = freeLocked = false;
  undoPos = undoEnd = 0;
  newTextTop = oldTextTop = 0;
  qmUndoTextStore(20, 0).swap(newTextStore);
  qmUndoTextStore(20, 0).swap(oldTextStore);
  std::vector<uint8_t>(1).swap(undoRecords);
  std::vector<LCIUndoInfo>().swap(lciUndoInfos);
  // The run being collected keeps its own file; it decides on it when it stops.
  keptFiles.KeepOnly({runKeptFile});
  savedUndoPos = IsModified() ? -1 : 0;
  // Cutting the whole history through FreeUndoUnlocked passes false here and keeps the stamp and
  // the change marks; the reset after a memory failure drops them too.
  if (clearMarks) {
    changeStamp = 0;
    LCIClearAll();
  }
}

// Remembers where in the history the document matches the file. Trimming sets the value to -1 once
// that position is lost or shifted.
void qmDocumentUndo::UndoFileSave() { savedUndoPos = undoPos; }

uint32_t qmDocumentUndo::LCISaveNotifyUndoInfo() {
  for (auto& ui : lciUndoInfos) ui.SaveNotification();
  // A new stamp separates the edits made after the save from those made before it.
  changeStamp += 1;
  return changeStamp;
}

// ---- change marks ----

void qmDocumentUndo::LCIUpdateChangedLines(qmxLCITextPositionInfo& info, const wchar_t* oldText,
                                           size_t oldLen, const wchar_t* newText, size_t newLen) {
  if (lciUndoTop < lciUndoInfos.size()) {
    // Entries from lciUndoTop up belong to no applied record. The lowest of them is cleared and
    // reused: with 5 entries and top 3, the list is cut to 4, entry 3 is emptied and the top
    // becomes 4.
    DropLineInfoAbove(lciUndoTop + 1);
    lciUndoInfos[size_t(lciUndoTop)].Clear();
    lciUndoTop += 1;
  } else {
    lciUndoInfos.emplace_back();
    lciUndoTop = lciUndoInfos.size();
  }
  LCIUpdateChangedLines<wchar_t>(lciUndoInfos[size_t(lciUndoTop - 1)], info, oldText, oldLen,
                                 newText, newLen);
}

namespace {

// A test run on bytes widened one to a character. The buffer is kept from call to call: a
// whole-file conversion passes millions of texts, some of them a chunk long, which would
// otherwise each take fresh memory.
template <typename Test>
auto UndoOnWidenedBytes(const char* text, size_t length, Test test) {
  static thread_local std::vector<wchar_t> wide;
  wide.assign(text, text + length);
  const auto result = test(wide.data());
  constexpr size_t kKeepUnits = size_t(4) << 20;  // a chunk's text; more is given back
  if (wide.capacity() > kKeepUnits) std::vector<wchar_t>().swap(wide);
  return result;
}

}  // namespace

long long qmDocumentUndo::CountReturns(const char* text, long long count) const {
  if (!text || count <= 0) return 0;
  // The lambda's wchar_t pointer selects the wide overload, so byte texts and wide texts follow
  // the same line end rules.
  return UndoOnWidenedBytes(text, size_t(count), [&](const wchar_t* w) { return CountReturns(w, count); });
}

bool qmDocumentUndo::IsEOLText(const char* text, size_t length) const {
  if (!text) return false;
  return UndoOnWidenedBytes(text, length, [&](const wchar_t* w) { return IsEOLText(w, length); });
}

bool qmDocumentUndo::EndsWithEOLText(const char* text, size_t length) const {
  if (!text) return false;
  return UndoOnWidenedBytes(text, length, [&](const wchar_t* w) { return EndsWithEOLText(w, length); });
}

// Fills in only those facts in `info` that the caller has not set, so a caller who already knows
// them saves the scan of the texts. The values computed here stay in `info` after the call.
template <typename T>
void qmDocumentUndo::LCIUpdateChangedLines(LCIUndoInfo& entry, qmxLCITextPositionInfo& info,
                                           const T* oldText, size_t oldLen, const T* newText,
                                           size_t newLen) {
  // Texts of bytes are tested as they are, each byte one character.
  if (!oldText) oldLen = 0;
  if (!newText) newLen = 0;
  if (!info.newIsLineTerminator.set)
    info.newIsLineTerminator.Set(newText && oldLen == 0 && newLen != 0 && IsEOLText(newText, newLen));
  if (!info.oldEndsWithTerminator.set)
    info.oldEndsWithTerminator.Set(oldLen != 0 && EndsWithEOLText(oldText, oldLen));
  if (!info.oldReturns.set) info.oldReturns.Set(int32_t(CountReturns(oldText, (long long)oldLen)));
  if (!info.newReturns.set) info.newReturns.Set(int32_t(CountReturns(newText, (long long)newLen)));
  if (!info.newEmpty.set) info.newEmpty.Set(newLen == 0);
  if (!info.oldEmpty.set) info.oldEmpty.Set(oldLen == 0);
  UpdateChangedLines(entry, unsigned(info.line - info.oldReturns.value),
                     unsigned(info.oldReturns.value), unsigned(info.newReturns.value + 1),
                     info.pos, info.newIsLineTerminator.value, info.oldEndsWithTerminator.value,
                     info.oldEmpty.value, info.newEmpty.value, changeStamp);
}

// The template's body is in this source file, so other source files can link only against the two
// forms instantiated here.
template void qmDocumentUndo::LCIUpdateChangedLines<wchar_t>(LCIUndoInfo&, qmxLCITextPositionInfo&,
                                                             const wchar_t*, size_t, const wchar_t*,
                                                             size_t);
template void qmDocumentUndo::LCIUpdateChangedLines<char>(LCIUndoInfo&, qmxLCITextPositionInfo&,
                                                          const char*, size_t, const char*, size_t);

// Sums capacities rather than sizes, as reserved but unused room is memory held as well.
size_t qmDocumentUndo::UndoMemoryUsage() const {
  size_t total = undoRecords.capacity() + multiReplaceBlock.capacity() +
                 (oldTextStore.capacity() + newTextStore.capacity()) * sizeof(wchar_t) +
                 lciUndoInfos.capacity() * sizeof(LCIUndoInfo);
  // The entry's own size is taken off because the capacity of lciUndoInfos above already includes
  // it; a flat 16 bytes is added for each entry.
  for (const auto& ui : lciUndoInfos) total += ui.CalculateMemoryUsage() - sizeof(LCIUndoInfo) + 16;
  return total;
}
