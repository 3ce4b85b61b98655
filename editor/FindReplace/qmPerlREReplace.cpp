// The Perl finder's replacements and listings: replacement texts per match, the in-place
// rewrite of the file behind the read window (room made ahead of need, undo records, the tail
// moved at the end), and the output lines of list lines and finds in files.
#include <algorithm>
#include <cstring>

#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmFindView.h"
#include "qmPerlREFind.h"
#include "qmPerlReplace.h"
#include "qmxLCITextPositionInfo.h"

using namespace qmFindBit;

namespace {
const int64_t kMinOutput = 20000;
const int64_t kTailStep = 20000;
}  // namespace

void qmFind::SetReplaceString(const std::string& text) {
  replaceText = convertReplaceString(text);
}

void qmFind::SetReplaceString(const std::wstring& text) {
  replaceTextWide = convertReplaceString(text);
}

int qmFind::StoreFindReplaceStrings(qmFindBuffer& buf, const std::string&, const std::string& replace,
                                    std::vector<std::string>& found, std::vector<std::string>& replacements,
                                    std::vector<Match>& matches, int& delta) {
  delta = 0;
  const size_t count = positions.size() - (Provisional() ? 1 : 0);
  const int64_t base = buf.windowStart + buf.bomSize;
  const bool before = Has(ReplaceFromTop) && Has(ReplaceOne) && Has(ReplaceAll);
  for (size_t i = 0; i < count; ++i) {
    const Selection& s = positions.list[i];
    const int64_t a = s.start - base, b = s.end - base;
    if (a < readPoint || b > buf.Held()) continue;  // not in the range still to be written
    found.emplace_back(buf.Data() + a, size_t(b - a));
    const Match* m = i < matches.size() ? &matches[i] : nullptr;
    if (markedReplaceOf != replace) {  // both start empty, as the marked form of an empty text
      markedReplaceOf = replace;
      markedReplace = MarkGroupReferences(replace);
    }
    replacements.push_back(FillMarkedReplaceString<char, const char*>(markedReplace, m));
    const int d = int(replacements.back().size()) - int(found.back().size());
    delta += d;
    const int64_t endLessApplied = s.end - buf.appliedDelta;
    if (s.start >= buf.selectionStart && endLessApplied <= buf.selectionEnd) deltaInSelection += d;
    else if (before && endLessApplied < buf.selectionStart) deltaBeforeSelection += d;
  }
  totalDelta += delta;
  return 0;
}

void qmFind::WriteFailed() {
  if (!rewriteFailed)
    SimpleLogger(__FILE__, __LINE__, true) << "replace: writing " << filePath.utf8_string() << " failed at "
                                           << writePosition << std::endl;
  rewriteFailed = true;
  error = qmFIND_ERR_WRITE;
}

bool qmFind::MakeRoom(qmFindBuffer& buf, int64_t size) {
  if (size <= 0) return true;
  bool touched = false;
  const int64_t at = writePosition + buf.bomSize;
  if (!file->MakeFit(at, at, size, Has(GrowInLargeSteps), &touched)) {
    WriteFailed();
    return false;
  }
  roomMade += size;
  buf.AddPendingDelta(size);
  return true;
}

bool qmFind::FlushOutput(qmFindBuffer& buf, std::vector<char>& out) {
  if (rewriteFailed) return false;
  if (out.empty()) return true;
  // The bytes written never reach text not yet read: room is made first when the output has
  // outgrown the text it replaces.
  if (roomMade < totalDelta &&
      !MakeRoom(buf, std::max<int64_t>(outputCapacity * growthFactor, totalDelta - roomMade)))
    return false;
  const int64_t at = writePosition + buf.bomSize;
  if (file->Seek(at) != at || file->Write(out.data(), out.size()) != out.size()) {
    WriteFailed();
    return false;
  }
  writePosition += int64_t(out.size());
  out.clear();
  return true;
}

bool qmFind::Append(std::vector<char>& out, const char* bytes, int64_t n, qmFindBuffer& buf) {
  if (n <= 0) return true;
  if (int64_t(out.size()) + n > outputCapacity && !FlushOutput(buf, out)) return false;
  out.insert(out.end(), bytes, bytes + n);
  return true;
}

void qmFind::CopyThrough(qmFindBuffer& buf, std::vector<char>& out, int64_t upTo) {
  upTo = std::min(upTo, buf.Held());
  if (upTo <= readPoint) return;
  if (Append(out, buf.Data() + readPoint, upTo - readPoint, buf)) readPoint = upTo;
}

int qmFind::ReplaceInFile(qmFindBuffer& buf, std::vector<char>& out, int64_t from, int64_t to) {
  if (rewriteFailed || rewriteDone) return 0;
  if (!outputReady) {
    outputReady = true;
    writePosition = buf.windowStart + from;
    readPoint = from;
    outputCapacity = std::max<int64_t>(buf.capacity, kMinOutput);
    out.clear();
    out.reserve(size_t(outputCapacity));
    if (view && !Has(ReplaceInFiles) && (Has(ReplaceAll) || Has(qmFindBit::AllOpenFiles))) {
      useUndoGroup = !view->MultiUndoOff();
      if (useUndoGroup && !undoGroupOpen) {
        view->StartOrStopMultiUndo(true);
        undoGroupOpen = true;
      }
    }
    if (growthFactor == 0)
      growthFactor = int32_t(std::min<int64_t>(1000, std::max<int64_t>(1, file->Length() * 15 / 6400000)));
  }
  outputCapacity = std::max<int64_t>(outputCapacity, buf.capacity);
  std::vector<std::string> found, replacements;
  int delta = 0;
  StoreFindReplaceStrings(buf, findText, replaceText, found, replacements, storedMatches, delta);
  const int64_t needed = (to - readPoint) + delta;
  while (outputCapacity < needed) outputCapacity *= 2;
  if (int64_t(out.size()) + needed > outputCapacity && !FlushOutput(buf, out)) return 0;

  const int64_t base = buf.windowStart + buf.bomSize;
  const size_t count = positions.size() - (Provisional() ? 1 : 0);
  size_t used = 0;
  for (size_t i = 0; i < count && used < found.size(); ++i) {
    const Selection& s = positions.list[i];
    const int64_t a = s.start - base, b = s.end - base;
    if (a < readPoint || b > buf.Held()) continue;
    const std::string& f = found[used];
    const std::string& r = replacements[used];
    ++used;
    if (!Append(out, buf.Data() + readPoint, a - readPoint, buf)) return 0;
    const int64_t outPos = writePosition + int64_t(out.size()) + buf.bomSize;
    if (view && Has(ReplaceOne) && (!f.empty() || !r.empty())) {
      view->SaveReplaceUndo(outPos, r.data(), int64_t(r.size()), outPos, outPos + int64_t(f.size()));
    } else if (view && (Has(ReplaceAll) || Has(qmFindBit::AllOpenFiles)) && undoGroupOpen && useUndoGroup) {
      qmxLCITextPositionInfo info;
      info.line = buf.lineNumber;
      info.pos.startsAtLineStart =
          a == 0 || buf.IsLF(static_cast<unsigned char>(buf.Data()[a - 1])) || buf.IsCR(static_cast<unsigned char>(buf.Data()[a - 1]));
      info.pos.endsAtLineEnd = b >= to;
      const int64_t returns = view->CountReturns(r.data(), int64_t(r.size()));
      info.newReturns.Set(int32_t(returns));
      // The undo history places a replacement by where it stood before the run.
      view->MultiSaveUndo(outPos - replacedDelta, f, r, &info);
      buf.lineNumber += returns;
      replacedDelta += int64_t(r.size()) - int64_t(f.size());
    }
    lastReplacedStart = outPos;
    lastReplacedEnd = outPos + int64_t(r.size());
    if (!Append(out, r.data(), int64_t(r.size()), buf)) return 0;
    readPoint = b;
  }
  if (!Append(out, buf.Data() + readPoint, to - readPoint, buf)) return 0;
  readPoint = std::max(readPoint, to);
  if ((!buf.Up() && buf.windowStart + to >= buf.searchEnd) || Has(ReplaceOne)) FinishRewrite(buf, out);
  return 0;
}

bool qmFind::WriteOutFile(qmFindBuffer& buf) {
  // The text after the read point still lies where it was read from, shifted by the room
  // made since; it moves up to the write position.
  const int64_t bom = buf.bomSize;
  int64_t src = buf.windowStart + readPoint + buf.pendingDelta + bom;
  int64_t dst = writePosition + bom;
  const int64_t length = file->Length();
  if (length < 0 || src < dst) {
    WriteFailed();
    return false;
  }
  if (src != dst) {
    std::vector<char> block(static_cast<size_t>(kTailStep));
    while (src < length) {
      const int64_t want = std::min<int64_t>(kTailStep, length - src);
      if (file->Seek(src) != src) {
        WriteFailed();
        return false;
      }
      const ssize_t got = file->Read(block.data(), size_t(want));
      if (got <= 0) {
        WriteFailed();
        return false;
      }
      if (file->Seek(dst) != dst || file->Write(block.data(), size_t(got)) != size_t(got)) {
        WriteFailed();
        return false;
      }
      src += got;
      dst += got;
    }
  } else {
    dst = length;
  }
  if (!file->SetLength(dst)) {
    WriteFailed();
    return false;
  }
  return true;
}

bool qmFind::FinishRewrite(qmFindBuffer& buf, std::vector<char>& out) {
  rewriteDone = true;
  if (rewriteFailed) return false;
  if (roomMade < totalDelta && !MakeRoom(buf, totalDelta - roomMade)) return false;
  if (!FlushOutput(buf, out)) return false;
  if (!WriteOutFile(buf)) return false;
  if (view) view->NotifySizeChanged();
  return true;
}

int qmFind::ListLines(qmFindBuffer& buf, int64_t ps, int64_t pe, bool lastPiece) {
  const int64_t pieceStart = buf.windowStart + ps + buf.bomSize;
  int64_t pos;
  if (Has(FunctionGroupRecords) || Has(ListNonMatchingLines)) {
    pos = pieceStart;
  } else {
    int64_t e;
    positions.GetFirstPosition(pos, e);
  }
  const int64_t offset = (pos < 0 ? pieceStart : pos) - buf.windowStart - buf.bomSize;
  // Listed lines come in order: their number is searched from the last one's on.
  const int64_t upTo = buf.LineStartsUpTo(offset, listedIndex);
  listedIndex = size_t(upTo);
  const int64_t lineInWindow = 1 + upTo;
  listedPosition = pos;
  listedLine = lineInWindow;
  if (!driver) return 0;
  const char* w = buf.Data();
  auto isEol = [&buf](char c) { return buf.IsCR(static_cast<unsigned char>(c)) || buf.IsLF(static_cast<unsigned char>(c)); };
  if (Has(qmFindBit::ListLines)) {
    wxString& text = lineString;
    if (driver->WantsLineTexts()) {
      int64_t e = pe;
      while (e > ps && isEol(w[e - 1])) --e;
      ToUnicode(w + ps, size_t(e - ps), encoding, lineText);
      text.assign(lineText.data(), lineText.size());
    } else {
      text.clear();  // a host that counts the lines reads none of their texts
    }
    driver->SendLine(filePath, text, lineInWindow - 1 + buf.LinesBefore(), int(std::max<int64_t>(0, pos - pieceStart)),
                     pieceStart, qmOUTTYPE_LIST_LINES);
    return 0;
  }
  if (!Has(InFiles) || Has(FunctionGroupRecords) || !outputLines) return 0;
  int64_t s = ps, e = pe;
  for (int i = 0; i < 2 && s < e && isEol(w[s]); ++i) ++s;
  for (int i = 0; i < 2 && e > s && isEol(w[e - 1]); ++i) --e;
  (void)lastPiece;
  ToUnicode(w + s, size_t(e - s), encoding, lineText);
  wxString& text = lineString;
  text.assign(lineText.data(), lineText.size());
  const int64_t number = buf.LinesBefore() + lineInWindow;
  const uint32_t type = (Has(ToOutputWindow) || Has(ListChangedFiles)) ? 4105 : 2057;
  const int variant = Has(ListNonMatchingLines) ? 2 : 0;
  driver->SendFoundLine(variant, filePath, wxString(findTextWide), text, number, 0, 0, type);
  return 0;
}
