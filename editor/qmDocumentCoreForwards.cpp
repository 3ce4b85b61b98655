// The document's forwards to its working file and the shift of its line index after an edit.
#include <algorithm>

#include "qmDocumentCore.h"
#include "qmFindTypes.h"

bool qmDocumentCore::ReadToUnicode(std::vector<wchar_t>& text, long long count, long long& start, long long& end,
                                   bool zeroStandIns) {
  if (!file.IsOpened()) return false;
  return file.ReadToUnicode(text, count, start, end, nullptr, zeroStandIns);
}

bool qmDocumentCore::WriteFromUnicode(const std::vector<wchar_t>& text, long long pos, long long& end,
                                      bool* touched) {
  if (!file.IsOpened()) return true;
  return file.WriteFromUnicode(text, pos, end, touched);
}

bool qmDocumentCore::WriteFromUnicode(const std::vector<wchar_t>& text, long long count, long long pos,
                                      long long& end, bool* touched) {
  if (!file.IsOpened()) return true;
  return file.WriteFromUnicode(text, count, pos, end, touched);
}

long long qmDocumentCore::SeekToFile(long long pos, wxSeekMode mode) { return file.Seek(pos, mode); }

ssize_t qmDocumentCore::ReadRaw(void* buffer, size_t n) { return file.Read(buffer, n); }

long long qmDocumentCore::Char2FilePos(long long charIndex, long long base, const std::vector<wchar_t>& text,
                                       long long unchangedPrefix) {
  if (charIndex <= 0) return base;
  return file.Char2FilePos(charIndex, base, text, unchangedPrefix);
}

void qmDocumentCore::NotifySizeChanged() {
  if (file.IsOpened()) file.InvalidateLength();
}

bool qmDocumentCore::MakeFit(long long pos, long long end, long long newLen, bool* touched) {
  return file.MakeFit(pos, end, newLen, true, touched);
}

bool qmDocumentCore::WriteBufToFile(const std::vector<char>& bytes, long long len, long long pos, long long end,
                                    bool* touched) {
  return file.WriteBufToFile(bytes, len, pos, end, touched);
}

long long qmDocumentCore::ReplaceEx(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                                    bool extraFlag, long reserved, long startCol, long endCol,
                                    const std::vector<long long>& tabStops, long long* lastEnd,
                                    bool repeatFallback, FINDSTRUCT& fs, bool markTargets, bool* touched,
                                    Abortable* abortable, long long blockStart) {
  return file.ReplaceEx(view, start, end, maxCount, mode, extraFlag, reserved, startCol, endCol, tabStops, lastEnd,
                        repeatFallback, fs, this, markTargets, touched, abortable, blockStart, 0, -1);
}

long long qmDocumentCore::Replace(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                                  bool extraFlag, long long* lastEnd, bool repeatFallback, FINDSTRUCT& fs,
                                  bool markTargets, bool* touched, Abortable* abortable, long long countBefore) {
  return file.Replace(view, start, end, maxCount, mode, extraFlag, lastEnd, repeatFallback, fs, this, markTargets,
                      touched, abortable, 0, countBefore);
}

bool qmDocumentCore::WriteBOM(qmFile& target, qmFileEncoding e) {
  const std::vector<char> mark = BOMBytes(e);
  if (mark.empty()) return true;
  if (!target.IsOpened()) return false;
  // Through the file object, which then knows that its length may have changed (a mark written
  // into an empty file makes it longer).
  if (target.Seek(0) != 0) return false;
  return target.Write(mark.data(), mark.size()) == mark.size();
}

bool qmDocumentCore::AdjustParsedLines(long long pos, long long byteDelta, long long line, long long lineDelta) {
  const bool valid = lineIndex.AdjustParsedLines(pos, byteDelta);
  if (lineDelta != 0) {
    foldableLines.Shift(line, lineDelta);
    UpdateFoldableLinesInPanes();
  }
  return valid;
}
