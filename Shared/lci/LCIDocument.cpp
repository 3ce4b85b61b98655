// Queries of the change marks: visible ranges, stepping to changed lines, clearing and saving.
#include "LCIDocument.h"

// Answers queries about the marks and clears or saves them as a whole. A query starts from the
// closest location in the cache for its kind, moves it to the wanted line, saves it back and walks
// the chunks from there. Clearing and saving pass the cache group along and raise changeCount_,
// which makes LCIFillVisibleRange fill a range again.
LCIDocument::LCIDocument()
    : markCache_(chunks_),
      rangeCache_(chunks_),
      stepCache_(chunks_),
      cacheGroup_({&markCache_, &rangeCache_, &stepCache_}) {}

LCIDocument::~LCIDocument() = default;

bool LCIDocument::LCIFillVisibleRange(unsigned first, unsigned count, LCIVisibleRange& range) {
  if (range.changeCount == changeCount_ && range.firstLine == first && range.states.size() == count)
    return false;
  range.changeCount = changeCount_;
  range.firstLine = first;
  range.states.assign(count, LCI_UNCHANGED);
  LCIChunkLocation at = rangeCache_.GetClosestCachedChunk(first);
  if (!at.MoveTo(first)) return true;
  rangeCache_.SaveLocation(at);
  for (unsigned i = 0; i < count; ++i) {
    uint32_t line = first + i;
    while (at && line > at.GetEndLine()) at = at.GetNext();
    // In a gap or past the last chunk, the line keeps LCI_UNCHANGED.
    if (!at || line < at.GetStartLine()) continue;
    range.states[i] = at->info.saved ? LCI_CHANGED_SAVED : LCI_CHANGED_UNSAVED;
  }
  return true;
}

void LCIDocument::LCIClearAll() {
  chunks_.Clear(&cacheGroup_);
  savedStamp_ = kLCINoStamp;
  ++changeCount_;
}

void LCIDocument::LCISave() {
  savedStamp_ = LCISaveNotifyUndoInfo();
  chunks_.Save(&cacheGroup_);
  ++changeCount_;
}

std::pair<bool, uint32_t> LCIDocument::GetNextChangedLine(unsigned line) {
  if (chunks_.empty()) return {false, 0};
  uint32_t target = line + 1;
  LCIChunkLocation at = stepCache_.GetClosestCachedChunk(target);
  at.MoveTo(target);
  stepCache_.SaveLocation(at);
  for (; at; at = at.GetNext()) {
    // A chunk is passed over only when both its stamp and its flag say saved.
    if (at->info.IsSaved(savedStamp_) && at->info.saved) continue;
    if (at.Matches(target)) return {true, target};
    if (at.GetStartLine() > line) return {true, at.GetStartLine()};
  }
  return {false, target};
}

std::pair<bool, uint32_t> LCIDocument::GetPrevChangedLine(unsigned line) {
  if (chunks_.empty()) return {false, 0};
  uint32_t target = line - 1;
  LCIChunkLocation at = stepCache_.GetClosestCachedChunk(target);
  at.MoveTo(target);
  stepCache_.SaveLocation(at);
  while (at) {
    bool counts = !(at->info.IsSaved(savedStamp_) && at->info.saved);
    if (counts && at.Matches(target)) return {true, target};
    if (counts && at.GetEndLine() < line) return {true, at.GetEndLine()};
    // GetPrev returns the same location on the first chunk, so without this the loop would not
    // end.
    if (!at.HasPrev()) break;
    at = at.GetPrev();
  }
  return {false, target};
}

const LCInfo* LCIDocument::MarkAt(const LCIChunkLocation& at, uint32_t line) {
  return at.Matches(line) ? &at->info : nullptr;
}
