// Playing back an in-file replace-all step: the working file is streamed once from the first
// replacement on, with every recorded text swapped, into a new file beside it that replaces it
// only when complete. Each replaced range is checked against the text the record expects there,
// so a file changed behind the history's back is refused rather than damaged. A failure leaves
// the file, the change marks and the history as they were.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "SimpleLogger.h"
#include "korFileIO.h"
#include "qmDocumentCore.h"
#include "qmFileChunks.h"
#include "qmMultiReplaceBlock.h"
#include "qmUndoView.h"

using namespace qmMultiReplace;

const wchar_t* const qmDocumentCore::kKeptFileChangedReplayMessage =
    L"The old file kept for this undo step was changed by another program, so the step cannot be "
    L"played back.  The file and the undo history are unchanged.";

const wchar_t* const qmDocumentCore::kSpillFillMessage =
    L"The new text that redoing this step needs could not be written to disk, so the step cannot be "
    L"undone.  The file and the undo history are unchanged.";

long long qmDocumentCore::MultiUndoRedo(qmUndoView* view, bool undo, const wchar_t* blockText,
                                    long long units, long long pos) {
  multiReplayFailed = false;
  if (!blockText || units < 1) return pos;
  const uint8_t* block = reinterpret_cast<const uint8_t*>(blockText);
  const long long size = units * (long long)sizeof(wchar_t);

  // Undo writes the spill of the step's new texts, owed until then, as it reads them (see below).
  bool fillSpill = false;
  auto fail = [&](const char* why, const wchar_t* message = kReplayFailedMessage) {
    if (fillSpill) keptFiles.AbandonSpillFill(replayKeptFile);
    SimpleLogger(__FILE__, __LINE__, true)("undo: in-file replacement not played back: %s", why);
    multiReplayFailed = true;
    ShowAllocError(message);
    return pos;
  };

  UpdateFile();
  const long long rangeStart = qmUndoRecord::Get<int64_t>(block, kRangeStart);
  const long long sizeBefore = file.NonCachedLength();
  if (sizeBefore < 0) return fail("the working file is not open");
  const long long linesBefore = LineCountBeforeFileChange(sizeBefore);

  // Check the whole block first: entries in order, not overlapping, inside the file.
  const long long first = qmUndoRecord::Get<int32_t>(block, kFirstEntry);
  long long entries = 0, inEnd = 0, growth = 0;
  bool oldInFile = false;
  for (long long at = first;;) {
    Entry e;
    if (!e.Read(block, size, at)) return fail("damaged record");
    if (e.Closing()) break;
    oldInFile = oldInFile || e.OldInFile() || e.NewInSpill();
    if (e.pos < inEnd) return fail("replacements out of order");
    inEnd = e.pos + e.oldLen;
    growth += e.newLen - e.oldLen;
    at += e.length;
    ++entries;
  }
  if (entries == 0) return pos;
  // Texts left in the old file the record keeps, or in its spill, are read only from those files
  // as they were.
  if (oldInFile && !keptFiles.Intact(replayKeptFile))
    return fail("the kept old file changed", kKeptFileChangedReplayMessage);
  // Undo reads the file as the run left it, redo as it was before the run.
  if ((undo ? inEnd + growth : inEnd) > sizeBefore) return fail("the file is shorter than the record");

  // While the history stood after the step, the working file held its new texts, which the step
  // only noted for its spill: undo writes them there now, so that redo has them, checked against
  // what was noted before the file is replaced.
  fillSpill = undo && oldInFile && keptFiles.SpillOwed(replayKeptFile);

  Entry e;
  e.Read(block, size, first);
  const long long firstPos = e.pos;

  qmReplacementFile out;
  if (!out.Create(pathName)) return fail("no new file can be made beside the working file");
  qmChunkReader reader(file.fd(), firstPos);
  qmChunkWriter writer(out.fd());
  if (!reader.Init() || !writer.Init()) return fail("out of memory");
  if (!writer.CopyFrom(file.fd(), 0, firstPos)) return fail("write error");

  long long wanted = pos == -1 ? -1 : (undo || pos <= firstPos ? pos : -1);
  long long shiftIn = 0;  // undo: where the post-run file has the entries (size change so far)
  long long lastOut = firstPos;
  std::vector<long long> withMarks;  // entries that carry change-mark data
  std::vector<char> keptText;        // an entry's replaced text read from the kept old file
  qmUndoKeptFiles::SpillWindow spill;  // the replacements read from the kept file's spill
  for (long long at = first;; at += e.length) {
    e.Read(block, size, at);
    if (e.Closing()) break;
    const long long inAt = e.pos + (undo ? shiftIn : 0);
    const long long inLen = undo ? e.newLen : e.oldLen;
    const long long outLen = undo ? e.oldLen : e.newLen;
    const char* expected = reinterpret_cast<const char*>(block + (undo ? e.NewAt() : e.OldAt()));
    const char* replacement = reinterpret_cast<const char*>(block + (undo ? e.OldAt() : e.NewAt()));
    if (e.OldInFile()) {
      try {
        keptText.resize(size_t(e.oldLen));
      } catch (const std::bad_alloc&) {
        return fail("out of memory");
      }
      if (!keptFiles.Read(replayKeptFile, e.pos, e.oldLen, keptText.data()))
        return fail("the kept old file changed", kKeptFileChangedReplayMessage);
      (undo ? replacement : expected) = keptText.data();
    }
    const bool filled = fillSpill && e.NewInSpill();
    if (filled && keptFiles.SpillFilled(replayKeptFile) != e.SpillAt(block)) return fail("damaged record");
    if (e.NewInSpill() && !filled &&
        !keptFiles.ReadSpill(replayKeptFile, e.SpillAt(block), e.newLen, spill, undo ? expected : replacement))
      return fail("the kept old file changed", kKeptFileChangedReplayMessage);
    // The bytes up to the replacement; for redo, a wanted caret inside them is mapped.
    const long long before = inAt - reader.Position();
    if (wanted == -1 && pos != -1 && !undo && pos <= e.pos)
      wanted = writer.Position() + (pos - reader.Position());
    if (!reader.Take(before, [&](const char* d, size_t k) { return writer.Put(d, k); }))
      return fail("read or write error");
    long long checked = 0;
    bool spillWritten = true;
    if (!reader.Take(inLen, [&](const char* d, size_t k) {
          if (filled) return spillWritten = keptFiles.FillSpill(replayKeptFile, d, (long long)k);
          bool same = std::memcmp(d, expected + checked, k) == 0;
          checked += (long long)k;
          return same;
        }))
      return spillWritten ? fail("the file does not hold the recorded text")
                          : fail("the new texts could not be written to their spill", kSpillFillMessage);
    if (outLen > 0 && !writer.Put(replacement, size_t(outLen))) return fail("write error");
    lastOut = writer.Position();
    if (wanted == -1 && pos == -1) wanted = lastOut;
    if (wanted == -1 && pos != -1 && !undo && pos < e.pos + e.oldLen) wanted = lastOut;
    if (e.lineInfoLen > 0) withMarks.push_back(at);
    shiftIn += e.newLen - e.oldLen;
  }
  if (wanted == -1 && pos != -1 && !undo) wanted = writer.Position() + (pos - reader.Position());
  // The rest of the file.
  const long long restAt = reader.Position();
  if (!writer.CopyFrom(file.fd(), restAt, sizeBefore - restAt)) return fail("write error");
  const long long sizeAfter = writer.Position();
  if (fillSpill) {
    const qmUndoKeptFiles::FillEnd end = keptFiles.EndSpillFill(replayKeptFile);
    if (end == qmUndoKeptFiles::FillEnd::kWriteFailed)
      return fail("the new texts could not be written to their spill", kSpillFillMessage);
    if (end != qmUndoKeptFiles::FillEnd::kDone) return fail("the file does not hold the recorded text");
  }
  if (!out.Commit()) return fail("the new file could not replace the working file");
  if (!ReopenWorkingFile()) SimpleLogger(__FILE__, __LINE__, true)("undo: working file not reopened");

  // The file is rewritten: now the views' positions and the change marks follow.
  if (view) {
    shiftIn = 0;
    for (long long at = first;; at += e.length) {
      e.Read(block, size, at);
      if (e.Closing()) break;
      const long long inLen = undo ? e.newLen : e.oldLen;
      const long long outLen = undo ? e.oldLen : e.newLen;
      // After the replaced text, with the earlier replacements done.
      view->SetPosDelta(e.pos + shiftIn + inLen, outLen - inLen, -1);
      shiftIn += outLen - inLen;
    }
  }
  LCIUndoInfo marks;
  if (undo) {
    for (size_t k = withMarks.size(); k-- > 0;) {
      e.Read(block, size, withMarks[k]);
      marks.Deserialize(block + withMarks[k] + kEntrySize);
      LCIUndo(marks, e.stamp);
    }
  } else {
    for (long long at : withMarks) {
      e.Read(block, size, at);
      marks.Deserialize(block + at + kEntrySize);
      LCIRedo(marks, e.stamp);
    }
  }

  FollowFileChangeInHiddenLines(view, rangeStart, lastOut, linesBefore);
  NotifyDocumentChange(view, rangeStart, lastOut, sizeAfter - sizeBefore, 0);
  long long result = pos == -1 ? -1 : pos + (sizeAfter - sizeBefore);
  if (wanted != -1 || pos == -1) result = wanted;
  if (result == -1) result = rangeStart;
  return result;
}
