// Describes where a replacement made directly in the file lies relative to line boundaries, for
// replace-all, which sees the file only through its read buffers. The deriving class reads single
// characters of the file that lie outside the buffers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "LCIUndoInfo.h"

template <typename T>
class LCIReplacePositionHint {
 public:
  virtual ~LCIReplacePositionHint() = default;

  // The character unit at a byte offset of the file.
  virtual T ReadChar(void* file, unsigned long long offset) = 0;

  // `in` is the unreplaced text of the current buffer, `out` the text produced so far for it,
  // both starting at byte `filePos` of the file; the match is `matchLen` units at `matchPos`.
  LCITextPositionInfo GetPosInfo(void* file, int bomSize, const T* out, unsigned long long filePos,
                                 size_t outLen, const T* in, size_t matchPos, size_t matchLen,
                                 size_t inLen) {
    const unsigned long long u = sizeof(T);
    const unsigned long long bom = bomSize > 0 ? (unsigned long long)bomSize : 0;
    LCITextPositionInfo info;
    T before;
    if (outLen > 0)
      before = out[outLen - 1];
    else if (filePos >= u && filePos - u >= bom)
      before = ReadChar(file, filePos - u);
    else
      before = T('\n');
    info.startsAtLineStart = IsBreak(before);

    T firstMatched = matchPos < inLen ? in[matchPos] : ReadChar(file, filePos + matchPos * u);
    info.startsAtLineEnd = IsBreak(firstMatched);

    if (matchLen > 0) {
      size_t end = matchPos + matchLen;
      T lastMatched;
      if (end <= inLen)
        lastMatched = in[end - 1];
      else if (filePos + end * u < bom + u)
        lastMatched = T('\n');
      else
        lastMatched = ReadChar(file, filePos + end * u - u);
      info.endsAtLineStart = IsBreak(lastMatched);
      T after = end < inLen ? in[end] : ReadChar(file, filePos + end * u);
      info.endsAtLineEnd = IsBreak(after);
    } else {
      info.endsAtLineStart = info.startsAtLineStart;
      info.endsAtLineEnd = info.startsAtLineEnd;
    }
    return info;
  }

 private:
  static bool IsBreak(T c) { return c == T('\r') || c == T('\n'); }
};

// Keeps the counts of carriage returns, line feeds and line breaks (a CR LF pair is one break)
// in step when the pair prev, next is added to or taken from a text.
bool LineCountCheck(wchar_t prev, wchar_t next, unsigned long long& crCount,
                    unsigned long long& lfCount, unsigned long long& breakCount, bool add);
