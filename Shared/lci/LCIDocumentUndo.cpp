// How one edit becomes change marks (lines inserted, removed and marked) and how those marks are
// taken back by undo and made again by redo.
#include "LCIDocument.h"

#include <algorithm>
#include <iterator>

void LCIDocument::UpdateChangedLines(LCIUndoInfo& ui, unsigned first, unsigned oldBreaks,
                                     unsigned newLines, const LCITextPositionInfo& pos,
                                     bool newIsLineTerminator, bool oldEndsWithLineTerminator,
                                     bool oldEmpty, bool newEmpty, unsigned stamp) {
  // The old side: how many lines the old text covered after the first, and where they begin.
  uint32_t offset, oldLines, adjust;
  if (oldBreaks == 0) {
    offset = 0;
    oldLines = 0;
    adjust = 1;
  } else if (!pos.startsAtLineStart) {
    offset = 2;
    oldLines = oldBreaks;
    adjust = 1;
  } else if (pos.endsAtLineEnd) {
    offset = 1;
    oldLines = oldEndsWithLineTerminator ? oldBreaks : oldBreaks + 1;
    adjust = oldEndsWithLineTerminator ? 1 : 0;
  } else {
    offset = 1;
    oldLines = oldBreaks;
    adjust = 1;
  }

  uint32_t markFirst = first + 1;
  uint32_t marked = newLines;
  if (newLines >= 2) {
    offset = pos.startsAtLineStart ? 1 : 2;
    if (newIsLineTerminator) {
      if (pos.startsAtLineEnd && !pos.startsAtLineStart && !pos.endsAtFileEnd) {
        marked = newLines - 1;
        markFirst = first + 2;
        adjust = 0;
      }
      if (pos.startsAtLineStart) {
        adjust = 0;
        marked -= 1;
      }
    }
  }

  if (marked - adjust != oldLines && (oldBreaks != 0 || newLines > 1)) {
    uint32_t newCount = (marked != 0 ? marked : 1) - adjust;
    int32_t delta = int32_t(newCount - oldLines);
    if (delta > 0) {
      ui.insert = true;
      ui.blockFirst = first + offset + oldLines;
      ui.blockCount = uint32_t(delta);
      LCIInsertLines(stamp, ui);
    } else if (delta < 0) {
      ui.insert = false;
      ui.blockFirst = first + offset + newCount;
      ui.blockCount = uint32_t(-int64_t(delta));
      LCIRemoveLines(ui);
    }
  }

  // Whole lines deleted leave nothing to mark.
  bool wholeLinesDeleted =
      (newLines <= 1 || newIsLineTerminator) && oldBreaks != 0 && pos.startsAtLineStart &&
      (pos.endsAtLineEnd || (pos.endsAtLineStart && !oldEmpty)) &&
      (newLines > 1 || ((pos.endsAtLineEnd || !pos.endsAtFileEnd) && newEmpty));
  if (wholeLinesDeleted) return;
  ui.markFirst = markFirst;
  ui.specials.resize(newLines > 1 ? marked : 1, LCIUndoInfo::NOTHING_SPECIAL);
  MarkLines(stamp, ui, true);
}

unsigned LCIDocument::ExtendableRun(const LCIChunkLocation& at, uint32_t line, unsigned stamp, const LCIUndoInfo& ui,
                                    unsigned i) {
  const LCInfo fresh(stamp, false);
  if (!at || ui.specials[i] != LCIUndoInfo::NOTHING_SPECIAL || uint64_t(line) != uint64_t(at.GetEndLine()) + 1 ||
      at->info != fresh)
    return 0;
  // A chunk that one line would merge with the one before it goes the one-line way.
  if (at->gap == 1 && at.HasPrev() && at.GetPrev()->info == fresh) return 0;
  // The lines up to the one before the next chunk: that one may join the two.
  uint64_t room = uint64_t(ui.specials.size()) - i;
  if (at.HasNext()) {
    const uint32_t free = at.GetNext().GetStartLine() - line;
    room = std::min<uint64_t>(room, free > 0 ? free - 1 : 0);
  }
  return unsigned(ui.PlainRun(i, size_t(room)));
}

bool LCIDocument::markRunsAtOnce = true;

bool LCIDocument::MarkFreshPastEnd(LCIChunkLocation& at, unsigned stamp, const LCIUndoInfo& ui, bool plain) {
  if (!at || at.HasNext()) return false;
  const uint32_t end = at.GetEndLine();
  if (ui.markFirst <= end || !(plain || ui.PlainSpecials())) return false;
  const LCInfo fresh(stamp, false);
  const uint32_t count = ui.specials.size();
  if (uint64_t(ui.markFirst) == uint64_t(end) + 1) {
    // (A chunk that would merge with the one before it goes the one-line way.)
    if (at->info != fresh || (at->gap == 1 && at.HasPrev() && at.GetPrev()->info == fresh)) return false;
    at->count += count;
  } else {
    chunks_.Append(at, LCIChunk(fresh, ui.markFirst - end, count), ui.markFirst);
  }
  return true;
}

void LCIDocument::LCIMarkLines(unsigned stamp, LCIUndoInfo& ui) { MarkLines(stamp, ui, false); }

void LCIDocument::MarkLines(unsigned stamp, LCIUndoInfo& ui, bool plain) {
  if (ui.specials.empty()) return;
  LCIChunkLocation at = markCache_.GetClosestCachedChunk(ui.markFirst);
  // A whole-file command marks run of lines after run of lines, each after the marks so far.
  if (markRunsAtOnce && MarkFreshPastEnd(at, stamp, ui, plain)) {
    markCache_.SaveLocation(at);
    ++changeCount_;
    return;
  }
  bool changed = false;
  const unsigned count = ui.specials.size();
  for (unsigned i = 0; i < count; ++i) {
    uint32_t line = ui.markFirst + i;
    // Unmarked lines right after a chunk of this edit's unsaved mark (a whole-file command
    // marks line after line) lengthen it at once, as marking them one by one would.
    const unsigned run = markRunsAtOnce ? ExtendableRun(at, line, stamp, ui, i) : 0;
    if (run > 0) {
      if (at.HasNext()) std::next(at.Chunk())->gap -= run;
      at->count += run;
      changed = true;
      i += run - 1;
      continue;
    }
    // Unmarked lines past the last chunk and not next to it (the next run of lines of such a
    // command) become a chunk of this edit's unsaved mark at the end at once, as marking them one
    // by one would make it.
    if (markRunsAtOnce && at && !at.HasNext() && uint64_t(line) > uint64_t(at.GetEndLine()) + 1 &&
        ui.specials[i] == LCIUndoInfo::NOTHING_SPECIAL) {
      const unsigned past = 1 + unsigned(ui.PlainRun(i + 1, count - i - 1));
      chunks_.Append(at, LCIChunk(LCInfo(stamp, false), line - at.GetEndLine(), past), line);
      changed = true;
      i += past - 1;
      continue;
    }
    at.MoveTo(line);
    const LCInfo* mark = MarkAt(at, line);
    uint32_t keep = mark ? mark->stamp : stamp;
    switch (ui.specials[i]) {
      case LCIUndoInfo::SAVED_BEFORE_UNDO:
        ui.specials[i] = LCIUndoInfo::NOTHING_SPECIAL;
        changed |= chunks_.Set(at, line, LCInfo(keep, true), &cacheGroup_);
        break;
      case LCIUndoInfo::NOTHING_SPECIAL:
        if (mark && mark->saved) ui.specials[i] = LCIUndoInfo::SAVED_BEFORE_EDIT;
        changed |= chunks_.Set(at, line, LCInfo(keep, false), &cacheGroup_);
        break;
      default:
        break;
    }
  }
  markCache_.SaveLocation(at);
  if (changed) ++changeCount_;
}

void LCIDocument::LCIUnmarkLines(unsigned stamp, LCIUndoInfo& ui) {
  if (ui.specials.empty()) return;
  LCIChunkLocation at = markCache_.GetClosestCachedChunk(ui.markFirst);
  bool changed = false;
  for (unsigned i = 0; i < ui.specials.size(); ++i) {
    uint32_t line = ui.markFirst + i;
    at.MoveTo(line);
    const LCInfo* mark = MarkAt(at, line);
    if (ui.specials[i] == LCIUndoInfo::SAVED_BEFORE_EDIT) {
      ui.specials[i] = LCIUndoInfo::NOTHING_SPECIAL;
      if (at) changed |= chunks_.Set(at, line, LCInfo(mark ? mark->stamp : stamp, true), &cacheGroup_);
    } else if (ui.specials[i] == LCIUndoInfo::NOTHING_SPECIAL && mark) {
      if (mark->saved) {
        ui.specials[i] = LCIUndoInfo::SAVED_BEFORE_UNDO;
        changed |= chunks_.Set(at, line, LCInfo(mark->stamp, false), &cacheGroup_);
      } else if (!mark->IsSaved(savedStamp_) && mark->stamp == stamp) {
        changed |= chunks_.Erase(at, line, &cacheGroup_);
      }
    }
  }
  markCache_.SaveLocation(at);
  if (changed) ++changeCount_;
}

void LCIDocument::LCIInsertLines(unsigned stamp, LCIUndoInfo& ui) {
  if (ui.blockCount == 0) return;
  const uint32_t first = ui.blockFirst, count = ui.blockCount;
  LCIChunkLocation at = markCache_.GetClosestCachedChunk(first);
  bool any = at.MoveTo(first);
  while (any && at.GetEndLine() < first && at.HasNext()) at = at.GetNext();
  if (!any || at.GetEndLine() < first) {
    if (!ui.removedChunks.empty() || LCInfo::IsSaved(stamp, savedStamp_)) ++changeCount_;
  } else {
    ++changeCount_;
    cacheGroup_.UpdateCachedLocationsByDelta(first, count);
    if (at.GetStartLine() < first) {
      chunks_.Split(at.Chunk(), first - at.GetStartLine());
      std::next(at.Chunk())->gap += count;
    } else {
      at->gap += count;
      at.SetStartLine(at.GetStartLine() + count);
    }
  }

  // Put back the marks the block had when it was removed.
  uint32_t line = 0;
  for (const auto& c : ui.removedChunks) {
    line += c.gap;
    for (uint32_t j = 0; j < c.count; ++j) chunks_.Set(at, line + j, c.info, &cacheGroup_);
    line += c.count - 1;
  }

  // Lines brought back into a file that was saved without them differ from the saved file.
  if (LCInfo::IsSaved(stamp, savedStamp_)) {
    for (uint32_t j = 0; j < count; ++j) {
      at.MoveTo(first + j);
      if (!at.Matches(first + j)) chunks_.Set(at, first + j, LCInfo(stamp, false), &cacheGroup_);
    }
  }
  if (at) markCache_.SaveLocation(at);
}

void LCIDocument::LCIRemoveLines(LCIUndoInfo& ui) {
  if (ui.blockCount == 0) return;
  const uint32_t first = ui.blockFirst, count = ui.blockCount;
  const uint32_t after = first + count;
  LCIChunkLocation at = markCache_.GetClosestCachedChunk(first);
  at.MoveTo(first);
  ui.removedChunks = chunks_.GetChunkSubArray(at, first, count);
  bool wiped = chunks_.Wipe(at, first, after - 1, &cacheGroup_);
  if (!at.MoveTo(after)) {
    if (wiped) ++changeCount_;
    return;
  }
  if (at.GetStartLine() < after) {
    if (!at.HasNext()) {
      if (wiped) ++changeCount_;
      markCache_.SaveLocation(at);
      return;
    }
    at = at.GetNext();
  }
  cacheGroup_.UpdateCachedLocationsByDelta(after, -int64_t(count));
  at->gap -= count;
  at.SetStartLine(at.GetStartLine() - count);
  chunks_.MergeNeighbors(at, &cacheGroup_);
  markCache_.SaveLocation(at);
  ++changeCount_;
}

void LCIDocument::LCIUndo(LCIUndoInfo& ui, unsigned stamp) {
  LCIUnmarkLines(stamp, ui);
  if (ui.blockCount == 0) return;
  if (ui.insert)
    LCIRemoveLines(ui);
  else
    LCIInsertLines(stamp, ui);
}

void LCIDocument::LCIRedo(LCIUndoInfo& ui, unsigned stamp) {
  if (ui.blockCount != 0) {
    if (ui.insert)
      LCIInsertLines(stamp, ui);
    else
      LCIRemoveLines(ui);
  }
  LCIMarkLines(stamp, ui);
}
