// Playing the undo history back: one undo or redo step (a record, or a whole group) against the
// view that asks for it, with texts, modes, selections, carets and change marks restored.
#include <new>
#include <stdexcept>
#include <vector>

#include "SimpleLogger.h"
#include "qmDocumentUndo.h"
#include "qmUndoRecord.h"
#include "qmUndoView.h"

using namespace qmUndoRecord;

namespace {

// One caret of a multi-caret step: its selection and the size change of its replacements.
struct CaretEntry {
  // Equal start and end stand for a bare caret. Only undo fills delta; redo leaves it at 0.
  long long start = 0;
  long long end = 0;
  long long delta = 0;
};

// Carets re-created after a multi-caret step; a memory shortage drops them all.
class CaretEntries {
 public:
  // Starts a new entry when the record comes from another caret than the last one.
  CaretEntry* For(int caret) {
    // After one failed push each later call returns null, so callers test the pointer and go on
    // replaying texts without collecting carets.
    if (failed_) return nullptr;
    // Only neighbouring records share an entry: caret numbers 3, 3, 5, 3 give three entries. The
    // empty test gives a first record numbered -1, the starting value of lastCaret_, an entry too.
    if (caret != lastCaret_ || entries_.empty()) {
      try {
        entries_.push_back(CaretEntry());
      } catch (const std::bad_alloc&) {
        SimpleLogger(__FILE__, __LINE__, true)("undo: out of memory while collecting carets");
        entries_.clear();
        failed_ = true;
        return nullptr;
      }
      lastCaret_ = caret;
    }
    return &entries_.back();
  }
  std::vector<CaretEntry>& Entries() { return entries_; }

 private:
  std::vector<CaretEntry> entries_;
  int lastCaret_ = -1;
  bool failed_ = false;
};

// Nesting of groups met while walking: a step goes on until the group it entered is left.
struct GroupWalk {
  // more starts false, so a record outside a group ends the step after one pass. With two nested
  // groups depth goes 1, 2; the inner leave sees 2 > 1 and goes on at depth 1, the outer leave
  // finds 1 > 1 false and stops.
  int64_t depth = 0;
  bool more = false;
  void Enter() {
    more = true;
    depth += 1;
  }
  void Leave() {
    // more is taken from the depth before it drops. A leave at depth 0 ends the step and keeps the
    // depth at 0.
    more = depth > 1;
    depth = depth > 0 ? depth - 1 : 0;
  }
};

// Reads the fields of one record in place and owns nothing, so it is usable only while undoRecords
// keeps its storage.
struct Record {
  const uint8_t* p;
  int32_t Kind() const { return Get<int32_t>(p, kKind); }
  uint32_t Stamp() const { return Get<uint32_t>(p, kStamp); }
  // Only the value 1 counts as yes here, while the mode and selection flags below accept any
  // nonzero byte.
  bool HasLineInfo() const { return p[kHasLineInfo] == 1; }
  int32_t Length() const { return Get<int32_t>(p, kLength); }
  long long Position() const { return Get<int64_t>(p, kPosition); }
  long long SelEnd() const { return Get<int64_t>(p, kSelEnd); }
  int32_t OldLength() const { return Get<int32_t>(p, kOldLength); }
  int32_t NewLength() const { return Get<int32_t>(p, kNewLength); }
  bool SelActive() const { return p[kSelActive] != 0; }
  bool SelDir() const { return p[kSelDir] != 0; }
  bool Hex() const { return p[kHexMode] != 0; }
  bool HexAscii() const { return p[kHexAscii] != 0; }
  bool Column() const { return p[kColumnMode] != 0; }
  bool ColumnAuto() const { return p[kColumnAuto] != 0; }
  uint32_t Flags() const { return Get<uint32_t>(p, kFlags); }
  uint8_t TextForms() const { return p[kTextForms]; }
  int32_t Caret() const { return Get<int32_t>(p, kCaret); }
};

void RestoreModes(qmUndoView* view, const Record& r) {
  view->EditHex(r.Hex());
  if (!r.Hex()) view->EditColumns(r.Column(), r.ColumnAuto(), nullptr);
}

// Modes and position are applied before the length test, so a short record still gets them; the
// selection fields are read only when the record's length covers them.
void RestoreSelection(qmUndoView* view, const Record& r) {
  RestoreModes(view, r);
  long long result = r.Position();
  if (!view->IsFilePosInSegment(result)) view->NewFilePos(result, 3, false, false, 0);
  if (r.Length() < kSelectionRecordSize) return;  // a caller's block too short to read
  if (r.p[kSelColumn])
    view->SetColumnSelection(Get<int64_t>(r.p, kSelBlockStart), Get<int64_t>(r.p, kSelBlockEnd),
                             Get<int32_t>(r.p, kSelColumn1), Get<int32_t>(r.p, kSelColumn2), false,
                             true);
  else
    view->SetSelectPos(Get<int64_t>(r.p, kSelAnchor), Get<int64_t>(r.p, kSelCaret),
                       r.p[kSelDirection] != 0, false, false, true, true);
}

// The byte count and bytes of a hex text stored as [count][bytes].
struct HexText {
  uint32_t count = 0;
  const wchar_t* bytes = nullptr;
};

// The first unit is the byte count, the rest are bytes. With 4-byte wide characters, 5 units leave
// room for 16 bytes, so a stored count of 20 is cut to 16 and reads stay inside the block. A null
// pointer or no units gives count 0 and null bytes.
HexText ReadHexText(const wchar_t* at, int32_t units) {
  HexText t;
  if (!at || units < 1) return t;
  std::memcpy(&t.count, at, sizeof t.count);
  uint32_t room = uint32_t(units - 1) * sizeof(wchar_t);
  if (t.count > room) t.count = room;
  t.bytes = at + 1;
  return t;
}

}  // namespace

// Runs before the caller moves a store top or undoPos, so a false return leaves the record where
// it was. Hex records and other kinds return true with the texts left empty; their blocks are read
// from the stores later.
bool qmDocumentUndo::TakePlaybackTexts(const uint8_t* record, bool undo, PlaybackTexts& texts) {
  Record r{record};
  if (r.Kind() != UNDO_REPLACE || r.Hex()) return true;
  const int32_t n = r.OldLength(), m = r.NewLength();
  try {
    // Each stored text takes one unit more than its length. With a top of 12 and n = 5, undo reads
    // from 6; the top then drops to 6, and redo reads from that same place.
    if (n >= 1)
      texts.oldText = StoredText(oldTextStore, undo ? oldTextTop - n - 1 : oldTextTop, n,
                                 (r.TextForms() & kOldTextBytes) != 0, texts.oldWide, texts.oldLen);
    if (m >= 1)
      texts.newText = StoredText(newTextStore, undo ? newTextTop - m - 1 : newTextTop, m,
                                 (r.TextForms() & kNewTextBytes) != 0, texts.newWide, texts.newLen);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  SimpleLogger(__FILE__, __LINE__, true)("undo: out of memory");
  ShowAllocError(kUndoMemoryMessage);
  return false;
}

// An in-file replace-all record: its block lies in the new-text store below the top for undo,
// at the top for redo.
bool qmDocumentUndo::ReplayMultiReplace(qmUndoView* view, const uint8_t* record, bool undo,
                                        long long& result) {
  Record r{record};
  RestoreModes(view, r);
  int32_t m = r.NewLength();
  const wchar_t* block = nullptr;
  if (m >= 1) block = &newTextStore[size_t(undo ? newTextTop - m - 1 : newTextTop)];
  // Cleared first because this flag, not the returned position, is what tells failure after the
  // call.
  multiReplayFailed = false;
  // The kept file's id is set only for the length of the MultiUndoRedo call and then goes back to
  // 0, which is never the id of a kept file.
  replayKeptFile = qmUndoRecord::Get<int32_t>(record, qmUndoRecord::kKeptFile);
  result = MultiUndoRedo(view, undo, block, m, r.Position());
  replayKeptFile = 0;
  if (multiReplayFailed) {
    multiReplayFailed = false;
    result = -1;
    return false;
  }
  if (r.Flags() & UNDO_FLAG_RELOAD_FILE_STATE) ReloadFileStateAfterMultiReplace();
  view->SetSelectPos(result, result, true, true, false, true, true);
  view->NewFilePos(result, 4, true, true, 0);
  // The top moves only once the replay has succeeded, so after a failure the block is still found
  // at the same place.
  if (m >= 1) newTextTop += undo ? -(m + 1) : m + 1;
  return true;
}

// Walks backwards from undoPos, one record per pass. Returns the position the step ends at, or -1
// when no record gave one. Find targets and carets are released even when there is nothing to
// undo.
long long qmDocumentUndo::RestoreUndo(qmUndoView* view) {
  SpillStoreBlock();  // playback moves the store's top
  if (view) {
    view->ReleaseFindTargets(false);
    view->ReleaseAllCarets();
  }
  if (undoPos < 1 || !view) return -1;

  long long result = -1;
  GroupWalk group;
  bool multi = false;
  CaretEntries carets;
  do {
    // The link is stored at undoPos itself and leads to the record before it: with undoPos 300 and
    // a link of 100, the record starts at 200.
    int32_t back = Get<int32_t>(undoRecords.data() + undoPos, kBackLink);
    if (back < kHeadSize || back > undoPos) break;  // never walk outside the history
    Record r{undoRecords.data() + (undoPos - back)};
    // The texts of a replacement kept as bytes are widened before anything changes: without the
    // room the step stops here, and the record stays to be undone.
    PlaybackTexts texts;
    if (!TakePlaybackTexts(r.p, true, texts)) break;
    const wchar_t* oldText = texts.oldText;
    const wchar_t* newText = texts.newText;
    // Undo lowers the top before using the slot and redo raises it after, so both reach the same
    // entry for a record.
    if (r.HasLineInfo() && lciUndoTop > 0) {
      lciUndoTop -= 1;
      LCIUndo(lciUndoInfos[size_t(lciUndoTop)], r.Stamp());
    }
    switch (r.Kind()) {
      case UNDO_TYPING: {
        view->EditHex(true);
        result = r.Position();
        int32_t n = r.OldLength();
        // The block holds two states: undo applies the one at byte 0 with the ASCII flag in byte
        // 8, redo the one at byte 16 with its flag in byte 24.
        oldTextTop -= n + 1;
        const uint8_t* block = reinterpret_cast<const uint8_t*>(&oldTextStore[size_t(oldTextTop)]);
        if (n > 8) view->SetHexAsciiMode(block[8] != 0);
        view->SetSelectPos(result, result, true, true, false, true, true);
        if (!view->IsFilePosInSegment(result)) view->NewFilePos(result, 3, false, false, 0);
        if (n >= 16) view->SetCharHex(block);
        break;
      }
      case UNDO_REPLACE: {
        RestoreModes(view, r);
        result = r.Position();
        int32_t n = r.OldLength(), m = r.NewLength();
        // TakePlaybackTexts passes over hex records, so their blocks are located here, before the
        // tops move.
        if (r.Hex()) {
          oldText = n >= 1 ? &oldTextStore[size_t(oldTextTop - n - 1)] : nullptr;
          newText = m >= 1 ? &newTextStore[size_t(newTextTop - m - 1)] : nullptr;
        }
        if (n >= 1) oldTextTop -= n + 1;
        if (m >= 1) newTextTop -= m + 1;
        long long delta = 0;
        if (!r.Hex()) {
          // The first record flagged for several carets switches the rest of the step to multi
          // mode and freezes once. The ThawEC after the loop pairs with it, also when the loop
          // breaks off early.
          if (!multi && (r.Flags() & UNDO_FLAG_MULTI_CARET)) {
            multi = true;
            view->FreezeEC(false);
          }
          // The view works out where the new text ends in the file, since its length in characters
          // need not be its length in bytes. Hex counts are bytes already, so there a plain
          // addition does.
          long long end = m >= 1 ? view->String2FilePos(r.Position(), texts.newLen, newText) : r.Position();
          delta = view->UndoReplaceSelect(oldText, n >= 1 ? texts.oldLen : 0, r.Position(), end, multi);
        } else {
          HexText o = ReadHexText(oldText, n), t = ReadHexText(newText, m);
          view->UndoReplaceSelect(o.bytes, o.count, r.Position(), r.Position() + t.count, false);
          view->SetHexAsciiMode(r.HexAscii());
        }
        if (!multi) {
          if (!r.SelActive()) {
            if (!view->GetInsertMode()) view->SetSelectPos(result, result, true, true, false, true, true);
          } else {
            view->SetSelectPos(r.Position(), r.SelEnd(), r.SelDir(), false, false, true, true);
            // The step ends at the moving end of the selection: for 40 to 50 that is 50 when
            // SelDir is set, else 40.
            result = r.SelDir() ? r.SelEnd() : r.Position();
            view->NewFilePos(result, 3, false, false, 0);
          }
        } else if (CaretEntry* e = carets.For(r.Caret())) {
          // Undo meets a caret's latest record first, so each older one overwrites start and end
          // and the state before the first change remains, while delta adds up over them.
          if (r.SelActive()) {
            e->start = r.Position();
            e->end = r.SelEnd();
          } else {
            e->start = e->end = view->GetInsertMode() ? view->GetFileSelEndPos(0) : result;
          }
          e->delta += delta;
        }
        break;
      }
      case UNDO_SELECTION:
        result = r.Position();
        RestoreSelection(view, r);
        break;
      case UNDO_GROUP_BEGIN:
        // Walking backwards, a group is entered at its end mark and left at its begin mark; redo
        // has them the other way round.
        group.Leave();
        break;
      case UNDO_GROUP_END:
        group.Enter();
        break;
      case UNDO_MULTI_REPLACE:
        if (!ReplayMultiReplace(view, r.p, true, result)) {
          // With back at 0 the position stays, so leaving more set inside a group would replay the
          // same record without end.
          group.more = false;
          back = 0;  // the step stops after the record, which stays to be undone
        }
        break;
      default:
        break;
    }
    undoPos -= back;
  } while (group.more && undoPos > 0);

  // Carets dropped for want of memory leave no entries: neither branch runs, and the thaw still
  // follows.
  if (multi) {
    auto& e = carets.Entries();
    if (e.size() == 1) {
      view->SetSelectPos(e[0].start, e[0].end, true, false, false, true, true);
      result = e[0].end;
    } else if (e.size() >= 2) {
      // Every caret moves by the size changes of the carets undone after it.
      long long sum = 0;
      // For carets undone at 100, 50 and 10 with a delta of -1 each, the sums are -2, -1 and 0,
      // giving 98, 49 and 10. Start and end move together, so a selection keeps its width.
      for (size_t i = e.size(); i-- > 0;) {
        e[i].start += sum;
        e[i].end += sum;
        sum += e[i].delta;
      }
      view->SetSelectPos(e.front().start, e.front().end, true, true, false, true, true);
      for (size_t i = 1; i + 1 < e.size(); ++i) view->AddCaret(e[i].start, e[i].end, false);
      view->AddCaret(e.back().start, e.back().end, true);
      result = e.back().end;
    }
    view->ThawEC();
  }
  return result;
}

// Plays forward from undoPos towards undoEnd, reading each text at the store top and then moving
// the top up past it, the reverse of RestoreUndo.
long long qmDocumentUndo::EditRedo(qmUndoView* view) {
  SpillStoreBlock();  // playback moves the store's top
  if (view) {
    view->ReleaseFindTargets(false);
    view->ReleaseAllCarets();
  }
  if (undoPos == undoEnd || !view) return -1;

  long long result = -1;
  GroupWalk group;
  bool multi = false;
  CaretEntries carets;
  do {
    Record r{undoRecords.data() + undoPos};
    // A length below a head's size could stall the walk or turn it back, and one reaching past
    // undoEnd would leave the valid history; both end the step.
    if (r.Length() < kHeadSize || undoPos + r.Length() > undoEnd) break;
    PlaybackTexts texts;
    if (!TakePlaybackTexts(r.p, false, texts)) break;  // the step stops before the record
    const wchar_t* oldText = texts.oldText;
    const wchar_t* newText = texts.newText;
    if (r.HasLineInfo() && lciUndoTop < lciUndoInfos.size()) {
      LCIRedo(lciUndoInfos[size_t(lciUndoTop)], r.Stamp());
      lciUndoTop += 1;
    }
    switch (r.Kind()) {
      case UNDO_TYPING: {
        view->EditHex(true);
        result = r.Position();
        int32_t n = r.OldLength();
        const uint8_t* block = reinterpret_cast<const uint8_t*>(&oldTextStore[size_t(oldTextTop)]);
        oldTextTop += n + 1;
        if (n > 24) view->SetHexAsciiMode(block[24] != 0);
        view->SetSelectPos(result, result, true, true, false, true, true);
        if (!view->IsFilePosInSegment(result)) view->NewFilePos(result, 3, false, false, 0);
        if (n >= 32) view->SetCharHex(block + 16);
        break;
      }
      case UNDO_REPLACE: {
        RestoreModes(view, r);
        result = r.Position();
        int32_t n = r.OldLength(), m = r.NewLength();
        if (r.Hex()) {
          oldText = n >= 1 ? &oldTextStore[size_t(oldTextTop)] : nullptr;
          newText = m >= 1 ? &newTextStore[size_t(newTextTop)] : nullptr;
        }
        if (n >= 1) oldTextTop += n + 1;
        if (m >= 1) newTextTop += m + 1;
        if (!r.Hex()) {
          if (!multi && (r.Flags() & UNDO_FLAG_MULTI_CARET)) {
            multi = true;
            view->FreezeEC(false);
          }
          // The roles are swapped against undo: the old text measures the stretch now in the file,
          // and the new text replaces it.
          long long end = n >= 1 ? view->String2FilePos(r.Position(), texts.oldLen, oldText) : r.Position();
          view->UndoReplaceSelect(newText, m >= 1 ? texts.newLen : 0, r.Position(), end, multi);
          // The caret is read from the view right after its replacement, and the last record of a
          // caret wins. These positions are used below as they stand, with no shift by size
          // changes.
          if (multi)
            if (CaretEntry* e = carets.For(r.Caret())) e->start = e->end = view->GetFileSelEndPos(0);
        } else {
          HexText o = ReadHexText(oldText, n), t = ReadHexText(newText, m);
          view->UndoReplaceSelect(t.bytes, t.count, r.Position(), r.Position() + o.count, false);
          view->SetHexAsciiMode(r.HexAscii());
        }
        break;
      }
      case UNDO_SELECTION:
        result = r.Position();
        RestoreSelection(view, r);
        break;
      case UNDO_GROUP_BEGIN:
        group.Enter();
        break;
      case UNDO_GROUP_END:
        group.Leave();
        break;
      case UNDO_MULTI_REPLACE:
        if (!ReplayMultiReplace(view, r.p, false, result)) {
          group.more = false;
          // In a do-while, continue goes to the loop condition, which fails because more was just
          // cleared, so undoPos is not moved past the record.
          continue;  // the step stops before the record
        }
        break;
      default:
        break;
    }
    undoPos += r.Length();
  } while (group.more && undoPos < undoEnd);

  if (multi) {
    auto& e = carets.Entries();
    if (e.size() == 1) {
      view->SetSelectPos(e[0].start, e[0].end, true, false, false, true, true);
      result = e[0].end;
    } else if (e.size() >= 2) {
      // Entry 0 is held back and added last, as undo does with its final entry: in both directions
      // the caret whose records come first in the history gives the result.
      view->SetSelectPos(e[1].start, e[1].end, true, true, false, true, true);
      for (size_t i = 2; i < e.size(); ++i) view->AddCaret(e[i].start, e[i].end, false);
      view->AddCaret(e[0].start, e[0].end, true);
      result = e[0].end;
    }
    view->ThawEC();
  }
  return result;
}

void qmDocumentUndo::UndoRedo(qmUndoView* view, bool undo) {
  if (view) view->KillAutoComplete();
  // A pending clear is carried out before playback, so the step sees the history as the clear
  // leaves it.
  if (freePending) {
    ClearUndo(true);
    freePending = false;
  }
  StopUndoChain(view);
  freeLocked = true;
  if (undo)
    RestoreUndo(view);
  else
    EditRedo(view);
  // With savedUndoPos at 300, undoing to 200 passes true, and redoing to 300 passes false again.
  Modify(undoPos != savedUndoPos);
  freeLocked = false;
}
