// Whole-file conversions of the working file: re-encoding, and the terminator at the end of the
// file that the external sort needs.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "korFileIO.h"
#include "UnicodeConverter.h"
#include "qmDocumentCore.h"

namespace {

// Bytes read from the working file at a time.
constexpr size_t kReadSize = 1 << 20;
// Room for the converted bytes of one read: a character of one byte may become four, plus the
// shift sequences of a stateful encoding.
constexpr size_t kWriteSize = 8 * kReadSize + 64;

}  // namespace

std::vector<char> qmDocumentCore::BOMBytes(qmFileEncoding e) {
  switch (e) {
    case qmENCODING_UTF8: return {'\xEF', '\xBB', '\xBF'};
    case qmENCODING_UTF16LE: return {'\xFF', '\xFE'};
    case qmENCODING_UTF16BE: return {'\xFE', '\xFF'};
    case qmENCODING_UTF32LE: return {'\xFF', '\xFE', '\0', '\0'};
    case qmENCODING_UTF32BE: return {'\0', '\0', '\xFE', '\xFF'};
    default: return {};
  }
}

const wchar_t* qmDocumentCore::EOLText(qmFileEOL eol) {
  switch (eol) {
    case qmEOL_CRLF: return L"\r\n";
    case qmEOL_CR: return L"\r";
    default: return L"\n";
  }
}

bool qmDocumentCore::ConvertFile(qmFileEncoding target, bool writeBOM, std::vector<long long>* positions) {
  unheldLine = unheldColumn = 0;
  undecodableStop = false;
  if (!file.IsOpened()) return false;
  const long long length = file.NonCachedLength();
  if (length < 0) return false;
  // The converted text goes to a new file beside the working file, which replaces it by rename
  // once complete: a failure on the way leaves the working file as it was.
  qmReplacementFile out;
  if (!out.Create(pathName)) {
    SimpleLogger(__FILE__, __LINE__, true) << "conversion: no new file beside " << pathName
                                           << std::endl;
    return false;
  }
  const std::vector<char> mark = writeBOM ? BOMBytes(target) : std::vector<char>();
  if (!mark.empty() && !kor::WriteAll(out.fd(), mark.data(), mark.size())) return false;

  // The positions to move, in file order; each takes the place in the new file of the text
  // converted before it (a position inside the old mark goes to the start of the text).
  std::vector<long long> moved;
  std::vector<size_t> order;
  if (positions) {
    moved = *positions;
    order.resize(moved.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return moved[a] < moved[b]; });
  }
  size_t nextMoved = 0;

  try {
    qmStreamConverter converter(encoding, target);
    // A character the target cannot hold fails the conversion: it is never written as the
    // target's substitution bytes. Nor are bytes that are no character of the source read as
    // U+FFFD, which would take the user's bytes out of the file.
    if (!converter.StopAtUnheldCharacters() || !converter.StopAtUndecodableBytes()) return false;
    std::vector<char> in(kReadSize), converted(kWriteSize);
    long long pos = std::min<long long>(bomSize, length);  // the old mark is not copied
    unsigned long long written = mark.size();
    // Converts and writes [from, to) of the bytes read.
    auto convert = [&](const char* from, const char* to, bool last) {
      long long consumed = 0, produced = 0;
      if (!converter.Convert(from, to, converted.data(), converted.data() + converted.size(), last, consumed,
                             produced) ||
          consumed != to - from) {
        if (converter.StoppedAtUndecodableBytes())
          LocateUndecodableBytes();
        else if (converter.StoppedAtUnheldCharacter())
          LocateUnheldCharacter(target);
        return false;
      }
      if (!kor::WriteAll(out.fd(), converted.data(), size_t(produced))) return false;
      written += (unsigned long long)produced;
      return true;
    };
    for (; nextMoved < order.size() && moved[order[nextMoved]] <= pos; ++nextMoved)
      moved[order[nextMoved]] = (long long)written;
    for (;;) {
      ssize_t got = ::pread(file.fd(), in.data(), in.size(), off_t(pos));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      const long long from = pos;
      pos += got;
      const bool last = got == 0 || pos >= length;
      // A moved position within the bytes read splits their conversion there.
      const char* done = in.data();
      for (; nextMoved < order.size() && moved[order[nextMoved]] < pos; ++nextMoved) {
        const char* at = in.data() + (moved[order[nextMoved]] - from);
        if (at > done && !convert(done, at, false)) return false;
        done = std::max(done, at);
        moved[order[nextMoved]] = (long long)written;
      }
      if (!convert(done, in.data() + got, last)) return false;
      // The disk writes what is converted while the rest is: the flush before the new file
      // takes the old one's place then has little left to wait for. The working file's pages
      // already converted go meanwhile, not all at once when it is replaced.
      out.StartWriteBack(written);
      out.ReleaseReadPages(file.fd(), (unsigned long long)pos);
      if (last) break;
    }
    // Positions at the end of the text or beyond it: the end of the new text.
    for (; nextMoved < order.size(); ++nextMoved) moved[order[nextMoved]] = (long long)written;
  } catch (const std::invalid_argument&) {
    return false;  // no converter for one of the encodings
  } catch (const std::bad_alloc&) {
    SimpleLogger(__FILE__, __LINE__, true)("conversion: out of memory");
    return false;
  }
  if (!out.Commit()) return false;

  // The working file now holds the new encoding.
  encoding = nextOpenEncoding = target;
  bomSize = int(mark.size());
  file.SetEncoding(target);
  lineIndex.SetBOMSize(bomSize);
  // Every line starts at other bytes now: the index of the old ones is dropped, to be built
  // again from the new file.
  lineIndex.ClearLineInfo();
  if (!ReopenWorkingFile()) return false;
  if (positions) *positions = moved;
  return true;
}

std::function<long long(char*, size_t)> qmDocumentCore::WorkingFileReader() {
  const long long length = file.NonCachedLength();
  auto pos = std::make_shared<long long>(std::min<long long>(bomSize, std::max(length, 0LL)));
  const int fd = file.fd();
  return [fd, pos](char* buffer, size_t size) -> long long {
    for (;;) {
      const ssize_t got = ::pread(fd, buffer, size, off_t(*pos));
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) *pos += got;
      return got;
    }
  };
}

void qmDocumentCore::LocateUnheldCharacter(qmFileEncoding target) {
  long long line = 0, column = 0;
  if (FindUnheldCharacter(encoding, target, WorkingFileReader(), line, column)) {
    unheldLine = line;
    unheldColumn = column;
  } else {
    unheldLine = unheldColumn = -1;  // refused, but the place was not found again
  }
}

void qmDocumentCore::LocateUndecodableBytes() {
  undecodableStop = true;
  long long line = 0, column = 0;
  if (FindUndecodableBytes(encoding, WorkingFileReader(), line, column)) {
    unheldLine = line;
    unheldColumn = column;
  } else {
    unheldLine = unheldColumn = -1;  // refused, but the place was not found again
  }
}

bool qmDocumentCore::CommitReplacement(qmReplacementFile& replacement) {
  if (!replacement.Commit()) return false;
  if (!ReopenWorkingFile()) {
    SimpleLogger(__FILE__, __LINE__, true) << "rewrite: working file not reopened: " << pathName << std::endl;
    return false;
  }
  return true;
}

bool qmDocumentCore::ReadFileEnd(std::vector<wchar_t>& text, long long& start, long long& end) {
  const long long length = file.NonCachedLength();
  if (length < 0) return false;
  start = std::max(length - 8, (long long)bomSize);
  if (start > length) start = length;
  return file.ReadToUnicode(text, length - start, start, end);
}

bool qmDocumentCore::AddNewlineBeforeEOF() {
  if (AnySelectionActive()) return false;
  std::vector<wchar_t> text;
  long long start = 0, end = 0;
  if (!ReadFileEnd(text, start, end)) return false;
  const std::wstring eol = EOLText(eolType);
  if (text.size() < eol.size()) return false;  // an empty file gets none
  if (std::wstring(text.end() - long(eol.size()), text.end()) == eol) return false;
  text.insert(text.end(), eol.begin(), eol.end());
  return file.WriteFromUnicode(text, start, end);
}

void qmDocumentCore::RemoveNewlineBeforeEOF() {
  if (AnySelectionActive()) return;
  std::vector<wchar_t> text;
  long long start = 0, end = 0;
  if (!ReadFileEnd(text, start, end)) return;
  const std::wstring eol = EOLText(eolType);
  if (text.size() < eol.size() || std::wstring(text.end() - long(eol.size()), text.end()) != eol)
    return;
  std::vector<char> bytes;
  if (!FromUnicode(eol.data(), (long long)eol.size(), bytes) || bytes.empty()) return;
  file.SetLength(file.NonCachedLength() - (long long)bytes.size());
}
