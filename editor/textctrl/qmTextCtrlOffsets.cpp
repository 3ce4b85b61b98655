// File offsets of the segment text: the byte table of the encoded segment, a file position
// turned into a character index (also on the code-folding thread, a chunk at a time), and
// the display lines handed out one by one to the folding thread's line reader.
#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>

#include "ByteOwners.h"
#include "EncodingLookup.h"
#include "LargePages.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmTextCtrlCore.h"

namespace {

// Characters converted per hold of the text lock.
constexpr long long qmOffsetChunk = 51200;
// Characters written directly to UTF-8 at a time: the piece's bytes stay in the second-level
// cache until their owners are read from them.
constexpr long long qmDirectPiece = 16384;

const std::pair<long long, bool> qmNoCharPos(0, false);

}  // namespace

bool qmTextCtrlCore::GetOffsetData(qmFileEncoding encoding, std::vector<uint8_t>& bytes,
                                   qmByteOwners& owners) const {
  qmLineTextAccessConst access(lineData);
  return qmSegmentOffsetData(lineData.text.data(), textLength, encoding, bytes, owners);
}

bool qmSegmentOffsetData(const wchar_t* text, long long length, qmFileEncoding encoding, std::vector<uint8_t>& bytes,
                         qmByteOwners& owners) {
  bytes.clear();
  owners.clear();
  if (length <= 0) return true;
  // The text and its terminating zero: the segment's end maps to the text length. Converted
  // a block at a time into tables of the bytes produced, not of the largest size possible
  // (four bytes a character would make the table of a full segment four times its size).
  const long long n = length + 1;
  try {
    // UTF-8 of a text without stand-ins is written directly into the table of bytes, a piece
    // at a time, each piece's owners read from its bytes while they are still in the cache.
    if (encoding == qmENCODING_UTF8) {
      // Room for four bytes a character: only the pages written take memory, and the tables
      // never move (a move would hold the old and the new table at once).
      const size_t most = static_cast<size_t>(n) * 4;
      qmReserveLarge(bytes, most);
      owners.Reserve(most);
      bool direct = true;
      for (long long c = 0; c < n; c += qmDirectPiece) {
        const long long count = std::min(qmDirectPiece, n - c);
        const size_t at = bytes.size();
        direct = AppendUtf8Direct(text + c, static_cast<size_t>(count), bytes);
        if (!direct) break;
        owners.AppendUtf8(bytes.data() + at, bytes.size() - at, static_cast<int32_t>(c));
      }
      if (direct) return true;
      bytes.clear();
      owners.clear();
    }
    const long long block = std::min(n, qmOffsetChunk * 20);
    const size_t room = static_cast<size_t>(block) * static_cast<size_t>(GetMaxCharSize(encoding)) + 16;
    std::vector<char> blockBytes(room);
    std::vector<int> blockOffsets(room);
    bytes.reserve(static_cast<size_t>(n));
    owners.Reserve(static_cast<size_t>(n));
    qmUnicodeConverter cnv(true);
    for (long long c = 0; c < n;) {
      const long long count = std::min(block, n - c);
      long long consumed = 0, produced = 0;
      if (!cnv.FromUnicode(encoding, text + c, text + c + count, blockBytes.data(), blockBytes.data() + room, consumed,
                           produced, blockOffsets.data(), c + count >= n) ||
          consumed <= 0)
        return false;
      bytes.insert(bytes.end(), blockBytes.begin(), blockBytes.begin() + produced);
      owners.Append(blockOffsets.data(), static_cast<size_t>(produced), static_cast<int32_t>(c));
      c += consumed;
    }
  } catch (const std::exception& e) {
    // No part of a table is left behind for a caller to take for the whole.
    bytes.clear();
    owners.clear();
    SimpleLogger(__FILE__, __LINE__, true)("offset table: %s", e.what());
    throw;
  }
  return true;
}

std::pair<long long, bool> qmTextCtrlCore::File2CharPos(qmFileEncoding encoding, long long segmentStart,
                                                        long long filePosition) const {
  if (filePosition == segmentStart) return {0, true};
  if (filePosition < segmentStart) return qmNoCharPos;
  const long long distance = filePosition - segmentStart;
  const int size = GetMaxCharSize(encoding);
  unsigned long long generation = 0;
  {
    qmLineTextAccessConst access(lineData);
    if (textLength <= 0) return {0, true};
    // Fixed width: one byte length per character, unless an undecodable byte of a wider
    // encoding stands in the text before the position (it takes one byte; every character
    // takes at least one, so none lies beyond `distance`).
    if (size == GetMinCharSize(encoding)) {
      const long long index = distance / size;
      const wchar_t* text = lineData.text.data();
      const bool arithmetic =
          size == 1 || std::none_of(text, text + std::min(distance, textLength),
                                    [](wchar_t c) { return IsStandIn(static_cast<uint32_t>(c)); });
      if (arithmetic) {
        if (distance % size != 0 || index > textLength) return qmNoCharPos;
        return {index, true};
      }
    }
    generation = textGeneration;
  }

  std::vector<char> bytes;
  std::vector<int> offsets;
  try {
    const size_t room = static_cast<size_t>(qmOffsetChunk) * static_cast<size_t>(size) + 16;
    bytes.resize(room);
    offsets.resize(room);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("file position: %s", e.what());
    return qmNoCharPos;
  }
  // A stream converter carries a stateful encoding's shift state from chunk to chunk, so the
  // chunks encode exactly as the whole text does.
  qmUnicodeConverter cnv(true);
  long long c = 0, B = segmentStart;
  for (;;) {
    long long produced = 0, consumed = 0, chunk = 0;
    {
      std::lock_guard<qmRecursiveLock> lock(qmLineTextData::criticalSection);
      if (textLength <= 0) return {0, true};
      // Any change since the first chunk: the chunks would mix two versions of the text.
      if (textGeneration != generation) return qmNoCharPos;
      const long long total = textLength + 1;  // with the terminating zero
      if (c >= total) return qmNoCharPos;
      chunk = std::min(qmOffsetChunk, total - c);
      const bool last = c + chunk >= total;
      const wchar_t* text = lineData.text.data() + c;
      if (!cnv.FromUnicode(encoding, text, text + chunk, bytes.data(), bytes.data() + bytes.size(), consumed, produced,
                           offsets.data(), last) ||
          consumed <= 0)
        return qmNoCharPos;
    }
    if (filePosition < B + produced) {
      const long long k = filePosition - B;
      const int at = offsets[static_cast<size_t>(k)];
      if (at < 0) return qmNoCharPos;
      if (k > 0 && offsets[static_cast<size_t>(k - 1)] == at) return qmNoCharPos;  // inside a character
      return {c + at, true};
    }
    B += produced;
    c += consumed;
  }
}

bool qmTextCtrlCore::AppendLocalLine(std::vector<wchar_t>& out, long long& line, long long from,
                                     unsigned long maxLength) const {
  qmLineTextAccessConst access(lineData);
  if (lineCount <= 0 || textLength <= 0 || line < 0 || line >= lineCount) return false;
  const std::vector<LB>& R = lineData.lines;
  long long start = std::max(R[static_cast<size_t>(line)].start, from);
  long long end = line + 1 < lineCount ? R[static_cast<size_t>(line + 1)].start : textLength;
  ++line;
  const long long have = static_cast<long long>(out.size());
  const long long limit = static_cast<long long>(maxLength);
  if (start < end && have <= limit) {
    end = std::min(end, start + limit - have);
    out.insert(out.end(), lineData.text.begin() + start, lineData.text.begin() + end);
  }
  return line < lineCount;
}
