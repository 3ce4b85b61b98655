#include "qmFileLines.h"

#include <algorithm>

#include "Abortable.h"
#include "qmViewCore.h"

qmFileLines::qmFileLines(qmViewCore& core, long long start, long long end, const qmConversionControl& control)
    : core(core), end(end), control(control), rangeStart(start) {
  chunkStart = chunkEnd = start;
}

bool qmFileLines::Fill(long long from) {
  qmDocumentCore* doc = core.Document();
  chunk.clear();
  cursor = lineStart = 0;
  chunkStart = chunkEnd = from;
  if (from >= end) {
    atEnd = true;
    return false;
  }
  if (control.abortable && control.abortable->CheckAbort()) {
    cancelled = true;
    return false;
  }
  if (control.progress) control.progress->Progress(from - rangeStart, end - rangeStart);
  const long long count = doc ? doc->ReadUniAdjust(from, end) : 0;
  long long s = from, e = from;
  if (count <= 0 || !doc->ReadToUnicode(chunk, count, s, e) || e <= s) {
    failed = true;
    return false;
  }
  chunkStart = s;
  chunkEnd = e;
  return true;
}

bool qmFileLines::Next(const wchar_t*& text, long long& length, bool& overLong) {
  if (failed || cancelled || atEnd) return false;
  overLong = false;
  for (;;) {
    if (cursor >= chunk.size() && !Fill(chunkEnd)) return false;
    // A complete line from the cursor: up to a terminator (a carriage return at the chunk's end
    // may still have its line feed to come), or to the end of the range.
    size_t i = cursor;
    while (i < chunk.size() && chunk[i] != L'\r' && chunk[i] != L'\n') ++i;
    const bool last = chunkEnd >= end;
    const bool complete = (i < chunk.size() && (chunk[i] == L'\n' || i + 1 < chunk.size() || last)) ||
                          (i == chunk.size() && last);
    if (complete) {
      lineStart = cursor;
      text = chunk.data() + cursor;
      length = static_cast<long long>(i - cursor);
      if (i < chunk.size()) ++i;
      if (i < chunk.size() && chunk[i - 1] == L'\r' && chunk[i] == L'\n') ++i;
      cursor = i;
      return true;
    }
    if (cursor > 0) {
      // The partial line is read again whole with the next chunk.
      lineStart = cursor;
      if (!Fill(FilePos(0))) return false;
      continue;
    }
    // A line longer than a chunk: passed over up to its terminator.
    overLong = true;
    text = nullptr;
    length = 0;
    for (;;) {
      if (!Fill(chunkEnd)) return atEnd;
      size_t j = 0;
      while (j < chunk.size() && chunk[j] != L'\r' && chunk[j] != L'\n') ++j;
      if (j < chunk.size()) {
        cursor = j + 1;
        if (cursor < chunk.size() && chunk[j] == L'\r' && chunk[cursor] == L'\n') ++cursor;
        lineStart = j;
        return true;
      }
    }
  }
}

long long qmFileLines::FilePos(long long index) const {
  return core.String2FilePos(chunkStart, static_cast<long long>(lineStart) + index, chunk.data());
}
