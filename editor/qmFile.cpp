// The editor's access to one file at 64-bit byte positions.
#include "qmFile.h"
#include "korFileIO.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "AsciiText.h"
#include "CharBoundaries.h"
#include "LargePages.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "UnicodeMark.h"

namespace {
bool IsUtf16(qmFileEncoding e) { return e == qmENCODING_UTF16LE || e == qmENCODING_UTF16BE; }
bool IsUtf32(qmFileEncoding e) { return e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE; }

// The toolkit opens without close-on-exec: a program the editor starts (a sort, a tool) would
// otherwise get the document's file, open for writing, and keep it after the editor let it go.
bool KeptFromChildren(wxFile& handle, bool opened) {
  if (opened) {
    const int flags = ::fcntl(handle.fd(), F_GETFD);
    if (flags >= 0) ::fcntl(handle.fd(), F_SETFD, flags | FD_CLOEXEC);
  }
  return opened;
}
}  // namespace

qmFile::qmFile()
    : encoding(GetSystemEncoding()),
      wideEncoding(GetSystemUnicodeEncoding()),
      lengthValid(false),
      cachedLength(-1) {}

qmFile::~qmFile() {
  if (handle.IsOpened()) handle.Close();
}

bool qmFile::Create(const wchar_t* p, bool overwrite, int access) {
  InvalidateLength();
  ++changeCount;
  path = p ? wxString(p) : wxString();
  return KeptFromChildren(handle, handle.Create(path, overwrite, access));
}

bool qmFile::Open(const wchar_t* p, wxFile::OpenMode mode, int access) {
  InvalidateLength();
  ++changeCount;
  path = p ? wxString(p) : wxString();
  if (handle.IsOpened()) handle.Close();
  return KeptFromChildren(handle, handle.Open(path, mode, access));
}

bool qmFile::OpenInFolder(int folder, const char* name, const wxString& fullPath) {
  InvalidateLength();
  ++changeCount;
  if (handle.IsOpened()) handle.Close();
  path = fullPath;
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  handle.Attach(fd);
  return true;
}

bool qmFile::Close() {
  InvalidateLength();
  ++changeCount;
  // A working file replaced while open (a sort's output put in its place) gives its storage
  // back aside.
  return handle.IsOpened() ? kor::CloseDescriptor(handle.Detach()) : true;
}

ssize_t qmFile::Read(void* buffer, size_t n) {
  return handle.Read(buffer, n);
}

size_t qmFile::Write(const void* buffer, size_t n) {
  InvalidateLength();
  ++changeCount;
  return handle.Write(buffer, n);
}

long long qmFile::Length() const {
  if (lengthValid) return cachedLength;
  long long n = handle.IsOpened() ? AskedLength() : -1;
  if (n >= 0) {
    cachedLength = n;
    lengthValid = true;
  }
  return n;
}

long long qmFile::NonCachedLength() const {
  return handle.IsOpened() ? AskedLength() : -1;
}

long long qmFile::AskedLength() const {
  ++lengthQuestions;
  return static_cast<long long>(handle.Length());
}

bool qmFile::SetLength(long long n) {
  InvalidateLength();
  ++changeCount;
  if (!handle.IsOpened() || n < 0) return false;
  if (::ftruncate(handle.fd(), static_cast<off_t>(n)) != 0) return false;
  cachedLength = n;
  lengthValid = true;
  return true;
}

long long qmFile::Seek(long long pos, wxSeekMode mode) {
  return static_cast<long long>(handle.Seek(static_cast<wxFileOffset>(pos), mode));
}

long long qmFile::Tell() const { return static_cast<long long>(handle.Tell()); }

long long qmFile::FreeSpace() const {
  struct statvfs st;
  if (!handle.IsOpened() || ::fstatvfs(handle.fd(), &st) != 0) return -1;
  return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

long long qmFile::GetPositionCorrectedForEncoding(long long& pos, bool backward) {
  if (pos == 0) return pos;
  if (IsUtf16(encoding)) {
    if (pos & 1) ++pos;
    // Never split a surrogate pair: a position on the low half moves past the pair (forward)
    // or before it (backward).
    unsigned char u[2];
    if (handle.IsOpened() && ::pread(handle.fd(), u, 2, static_cast<off_t>(pos)) == 2) {
      unsigned v = encoding == qmENCODING_UTF16LE ? (u[0] | (u[1] << 8)) : ((u[0] << 8) | u[1]);
      if (v >= 0xDC00 && v <= 0xDFFF) pos += backward ? -2 : 2;
    }
    return pos;
  }
  if (IsUtf32(encoding)) {
    if (pos & 3) pos += 4 - (pos & 3);
    return pos;
  }
  int length = 0;
  uint8_t state = 0;
  const long long b = WalkToBoundary(pos, length, state);
  if (b < 0 || b == pos) return pos;
  pos = backward ? b : b + std::max(1, length);
  return pos;
}

long long qmFile::WalkToBoundary(long long pos, int& unitLength, uint8_t& state) {
  unitLength = 0;
  state = 0;
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (!rule || !handle.IsOpened() || pos <= 0) return -1;
  const long long length = Length();
  if (pos >= length) return -1;  // the end of the file is a boundary
  // The boundary at or before pos is found by walking from a byte that must end a character
  // (a line end in a code page with shift states) or from the file start; bytes after pos
  // complete the character around it.
  std::vector<unsigned char> buf;
  for (long long back = 64;; back *= 4) {
    const long long lo = std::max(0LL, pos - back);
    const long long hi = std::min(length, pos + 8);
    buf.resize(static_cast<size_t>(hi - lo));
    if (kor::ReadAt(handle.fd(), buf.data(), buf.size(), lo) != static_cast<long long>(buf.size())) return -1;
    const size_t at = static_cast<size_t>(pos - lo);
    bool anchored = lo == 0 || !rule->NeedsWalk();
    for (size_t k = 0; k < at && !anchored; ++k) anchored = !rule->MayContinue(buf[k]);
    if (!anchored) continue;
    return lo + static_cast<long long>(rule->BoundaryAtOrBefore(buf.data(), 0, at, buf.size(), &unitLength, &state));
  }
}

uint8_t qmFile::GetShiftStateAt(long long pos) {
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (!rule || !rule->Stateful()) return 0;
  int length = 0;
  uint8_t state = 0;
  return WalkToBoundary(pos, length, state) < 0 ? 0 : state;
}

namespace {

// Room of at least `need` elements, left uninitialised; a smaller room is given up first, so
// that the old and the new one are never held together.
template <typename T>
void GrowDecodeRoom(std::unique_ptr<T[]>& room, size_t& size, size_t need) {
  if (size >= need) return;
  room.reset();
  size = 0;
  room.reset(new T[need]);
  size = need;
}

}  // namespace

bool qmFile::ReadToUnicode(std::vector<wchar_t>& text, long long count, long long& start,
                           long long& end, std::vector<int>* offsets, bool zeroStandIns) {
  text.clear();
  if (offsets) offsets->clear();
  size_t produced = 0;
  if (!DecodeRead(count, start, end, offsets != nullptr, zeroStandIns, produced)) return false;
  try {
    // Room for the zero that the readers of a segment put after its text: without it the
    // zero would move the whole text to a new block twice its size.
    text.reserve(produced + 1);
    text.assign(decodeText.get(), decodeText.get() + produced);
    if (offsets) offsets->assign(decodeOffsets.get(), decodeOffsets.get() + produced);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToUnicode: " << e.what() << std::endl;
    return false;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToUnicode: " << e.what() << std::endl;
    return false;
  }
  return true;
}

bool qmFile::ReadToUnicodeInPlace(long long count, long long& start, long long& end, qmDecodedText& decoded,
                                  bool withOffsets, bool zeroStandIns, bool asciiUndecoded, bool shortUndecoded) {
  decoded = qmDecodedText();
  size_t produced = 0;
  if (!DecodeRead(count, start, end, withOffsets, zeroStandIns, produced, asciiUndecoded, shortUndecoded))
    return false;
  decoded.text = lastReadUndecoded ? nullptr : decodeText.get();
  decoded.count = produced;
  decoded.offsets = withOffsets && !lastReadUndecoded ? decodeOffsets.get() : nullptr;
  decoded.ascii = !lastReadUndecoded && lastDecodeAscii && produced == static_cast<size_t>(lastDecodeConsumed);
  return true;
}

bool qmFile::ReadUtf8Into(qmWideRoom& room, long long count, long long& start, long long& end,
                          size_t& produced, bool& ascii) {
  produced = 0;
  ascii = false;
  if (encoding != qmENCODING_UTF8) return false;
  if (!DecodeRead(count, start, end, false, true, produced, false, false, &room)) return false;
  // The bytes decoded are the read's first `consumed`; a cut character after them is not text.
  ascii = lastDecodeAscii && produced == static_cast<size_t>(lastDecodeConsumed);
  // The characters are the caller's: the file has none of its own for the offsets.
  lastDecodeGot = lastDecodeProduced = 0;
  lastDecodeWithOffsets = false;
  return true;
}

bool qmFile::DecodeLastRead(qmDecodedText& decoded) {
  if (!lastReadUndecoded || !DecodeLastBytes(nullptr)) return false;
  lastReadUndecoded = false;
  decoded.text = decodeText.get();
  decoded.count = lastDecodeProduced;
  decoded.offsets = nullptr;
  return true;
}

bool qmFile::DecodeLastBytes(int* offsets) {
  // A read left undecoded took no room for its characters.
  try {
    GrowDecodeRoom(decodeText, decodeTextSize, 4 * lastDecodeGot + 16);
  } catch (const std::bad_alloc&) {
    return false;
  }
  long long consumed = 0, produced = 0;
  qmUnicodeConverter cnv;
  cnv.SetZeroStandIns(lastDecodeZeroStandIns);
  return cnv.ToUnicode(encoding, readBuffer.data(), readBuffer.data() + lastDecodeGot, decodeText.get(),
                       decodeText.get() + (4 * lastDecodeGot + 16), consumed, produced, offsets, lastDecodeAtEnd) &&
         consumed == lastDecodeConsumed && size_t(produced) == lastDecodeProduced;
}

void qmFile::SwapDecodeRoom(qmDecodeRoom& room) {
  std::swap(decodeText, room.text);
  std::swap(decodeTextSize, room.size);
  // The offsets would be made again into a room that may now be too small for them.
  lastDecodeGot = lastDecodeProduced = 0;
  lastDecodeWithOffsets = false;
  lastReadUndecoded = lastReadPlainAscii = lastReadPlainShort = false;
}

void qmFile::CountReadElsewhere(long long end) {
  ++readCount;
  Seek(end);
  lastDecodeGot = lastDecodeProduced = 0;
  lastDecodeConsumed = 0;
  lastDecodeWithOffsets = false;
  lastReadUndecoded = lastReadPlainAscii = lastReadPlainShort = false;
}

void qmFile::ReleaseReadRoom() {
  std::vector<char>().swap(readBuffer);
  lastDecodeGot = lastDecodeProduced = 0;
  lastDecodeConsumed = 0;
  lastDecodeWithOffsets = false;
  lastReadUndecoded = lastReadPlainAscii = lastReadPlainShort = false;
}

const int* qmFile::LastReadOffsets() {
  if (lastDecodeGot == 0 && lastDecodeProduced == 0) return nullptr;
  if (lastDecodeWithOffsets) return decodeOffsets.get();
  // The same bytes decoded again give the same characters, now with their offsets.
  try {
    GrowDecodeRoom(decodeOffsets, decodeOffsetsSize, 4 * lastDecodeGot + 16);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!DecodeLastBytes(decodeOffsets.get())) return nullptr;
  lastDecodeWithOffsets = true;
  return decodeOffsets.get();
}

bool qmFile::DecodeRead(long long count, long long& start, long long& end, bool withOffsets, bool zeroStandIns,
                        size_t& produced, bool asciiUndecoded, bool shortUndecoded, qmWideRoom* into) {
  produced = 0;
  ++readCount;
  lastDecodeGot = lastDecodeProduced = 0;
  lastDecodeConsumed = 0;
  lastDecodeWithOffsets = false;
  lastReadUndecoded = false;
  lastReadPlainAscii = false;
  lastReadPlainShort = false;
  lastDecodeAscii = true;  // a read of no bytes holds nothing else
  if (count == 0) return true;
  try {
    GetPositionCorrectedForEncoding(start, false);
    if (Seek(start) != start) return false;
    // Every write through this object keeps its length, and a change made behind it tells it
    // to ask the file system again: a read asks only when nothing has asked since.
    const long long length = Length();
    // Whole characters are decoded; the bytes of one cut by the read's end are left for the
    // next read, so `end` is the end of the bytes consumed. At the end of the file nothing
    // follows: each byte of a cut character becomes its stand-in.
    long long stop = start + std::max(count, 1LL);
    GetPositionCorrectedForEncoding(stop, false);  // the last character is read whole
    // No more than the file holds: a count past its end (a segment of a small file) takes no
    // buffer of its size.
    const long long left = length - start;
    if (left > 0 && stop - start > left) stop = length;
    size_t want = static_cast<size_t>(stop - start);
    size_t got = 0;
    for (;;) {
      if (readBuffer.capacity() < want) readBuffer.reserve(want * 2);
      readBuffer.resize(want);
      while (got < want) {
        ssize_t n = handle.Read(readBuffer.data() + got, want - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
      }
      if (got == 0) {
        end = start;
        return true;
      }
      const bool atEnd = got < want || start + static_cast<long long>(got) >= length;
      size_t characters = got;
      // ASCII lines without 0 and CR, the usual text, pass the first test alone; the reader
      // learns the answer instead of testing the bytes again. Bytes that fail it are searched
      // for a zero only when zeros get stand-ins (ASCII without a zero reads the same with
      // stand-ins for zeros as without; the plain test has already ruled zeros out).
      // The test of two-byte text says in the same pass whether it holds a 0 or CR.
      bool plain = false, plainShort = false;
      if (asciiUndecoded && encoding == qmENCODING_UTF8 &&
          ((plain = IsAsciiBytes(readBuffer.data(), got, true)) ||
           ((!zeroStandIns || !std::memchr(readBuffer.data(), 0, got)) &&
            (IsAsciiBytes(readBuffer.data(), got) ||
             (shortUndecoded && IsShortUtf8Bytes(readBuffer.data(), got, false, &characters, &plainShort)))))) {
        // Characters of one or two bytes, none cut by the read's end: decoded when asked for.
        produced = characters;
        lastDecodeGot = got;
        lastDecodeProduced = characters;
        lastDecodeConsumed = static_cast<long long>(got);
        lastDecodeAtEnd = atEnd;
        lastDecodeZeroStandIns = zeroStandIns;
        lastReadUndecoded = true;
        lastReadPlainAscii = plain;
        lastReadPlainShort = plainShort;
        end = start + static_cast<long long>(got);
        Seek(end);
        return true;
      }
      long long consumed = 0, decoded = 0;
      qmUnicodeConverter cnv;
      cnv.SetZeroStandIns(zeroStandIns);
      // UTF-8 gives at most one character a byte (a byte that does not decode is a stand-in of
      // its own), so a room of the caller's needs no more; it is grown as a vector grows (its
      // new part not written before the decode writes it), the text kept in it being the
      // caller's.
      const size_t capacity = into ? got + 16 : 4 * got + 16;
      wchar_t* target;
      if (into) {
        if (into->size() < capacity) {
          qmReserveLarge(*into, capacity);
          into->resize(capacity);
        }
        target = into->data();
      } else {
        // The decode buffers are only written, never read ahead of the converter: they are
        // not zeroed (for a small file, zeroing them cost more than its read and decode).
        GrowDecodeRoom(decodeText, decodeTextSize, capacity);
        if (withOffsets) GrowDecodeRoom(decodeOffsets, decodeOffsetsSize, capacity);
        target = decodeText.get();
      }
      // UTF-8 read without offsets takes the leading ASCII bytes (up to a 0, which may want its
      // stand-in) widened in the pass that tests them, as the converter's first step would
      // widen them; the converter goes on from the first other byte, a character's start. The
      // bytes decoded are then known to be ASCII without a zero when the converter took none
      // of its own (a character cut by the read's end is left for the next), and are not
      // tested again.
      const bool widen = encoding == qmENCODING_UTF8 && !withOffsets;
      const size_t widened = widen ? WidenAsciiPrefix(readBuffer.data(), got, target) : 0;
      if (widen && widened == got) {
        consumed = decoded = static_cast<long long>(got);
      } else {
        if (!cnv.ToUnicode(encoding, readBuffer.data() + widened, readBuffer.data() + got, target + widened,
                           target + capacity, consumed, decoded, withOffsets ? decodeOffsets.get() : nullptr, atEnd))
          return false;
        consumed += static_cast<long long>(widened);
        decoded += static_cast<long long>(widened);
      }
      lastDecodeAscii = widen && static_cast<size_t>(consumed) == widened;
      if (consumed == 0 && !atEnd) {
        want = got + 16;  // shorter than one character: read on
        continue;
      }
      produced = size_t(decoded);
      lastDecodeGot = got;
      lastDecodeConsumed = consumed;
      lastDecodeProduced = produced;
      lastDecodeAtEnd = atEnd;
      lastDecodeZeroStandIns = zeroStandIns;
      lastDecodeWithOffsets = withOffsets;
      end = start + consumed;
      Seek(end);
      return true;
    }
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToUnicode: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToUnicode: " << e.what() << std::endl;
  }
  return false;
}

bool qmFile::ReadToRaw(std::vector<char>& bytes, long long count, long long& start,
                       long long& end, std::vector<int>* offsets) {
  if (count == 0) {
    bytes.clear();
    if (offsets) offsets->clear();
    return true;
  }
  try {
    GetPositionCorrectedForEncoding(start, false);
    if (Seek(start) != start) return false;
    size_t want = static_cast<size_t>(count);
    if (bytes.capacity() < want) bytes.reserve(want * 2);
    bytes.resize(want);
    ssize_t got = 0;
    while (static_cast<size_t>(got) < want) {
      ssize_t n = handle.Read(bytes.data() + got, want - got);
      if (n < 0) return false;
      if (n == 0) break;
      got += n;
    }
    if (got == 0) {
      bytes.clear();
      if (offsets) offsets->clear();
      end = start;
      return true;
    }
    end = start + got;
    // A character cut by the read is left for the next one (UTF-8); for UTF-16 and UTF-32 an
    // unaligned end is raised and the bytes padded with zeros.
    GetPositionCorrectedForEncoding(end, true);
    bytes.resize(static_cast<size_t>(end - start));
    Seek(start + got);
    if (offsets) {
      offsets->resize(static_cast<size_t>(end - start + 1));
      for (size_t i = 0; i < offsets->size(); ++i) (*offsets)[i] = static_cast<int>(i);
    }
    return true;
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToRaw: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "ReadToRaw: " << e.what() << std::endl;
  }
  return false;
}

bool qmFile::MakeFit(long long pos, long long end, long long newLen, bool largeBlocks,
                     bool* touched) {
  InvalidateLength();
  ++changeCount;
  const long long delta = newLen - (end - pos);
  if (delta == 0) return true;
  if (touched) *touched = true;
  if (!handle.IsOpened()) return false;
  const long long oldLen = Length();
  if (oldLen < 0) return false;
  const long long newFileLen = oldLen + delta;
  const long long block = static_cast<long long>(largeBlocks ? kLargeBlock : kSmallBlock);
  // Taken before anything moves, so that a move is never left half done for want of it; left
  // unset (its pages untouched) as long as the kernel does the copying.
  std::unique_ptr<char[]> buf;
  try {
    buf.reset(new char[static_cast<size_t>(block)]);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "MakeFit: " << e.what() << std::endl;
    return false;
  }
  const int fd = handle.fd();
  // A block that does not overlap its new place is copied by the kernel, once, rather than read
  // out and written back; where the kernel does not copy, the rest goes through the buffer.
  bool kernelCopy = true;
  auto moveBlock = [&](long long s, long long d, long long n) -> bool {
    if (kernelCopy && (s > d ? s - d : d - s) >= n) {
      loff_t src = s, dst = d;
      while (n > 0) {
        const ssize_t c = ::copy_file_range(fd, &src, fd, &dst, static_cast<size_t>(n), 0);
        if (c < 0 && errno == EINTR) continue;
        if (c <= 0) {
          kernelCopy = false;
          break;
        }
        n -= c;
      }
      if (n == 0) return true;
      s = src;
      d = dst;
    }
    return kor::ReadAt(fd, buf.get(), static_cast<size_t>(n), s) == n &&
           kor::WriteAllAt(fd, buf.get(), static_cast<size_t>(n), d);
  };
  if (delta > 0) {
    // Opening a gap: make sure the file system can hold the new bytes before anything moves.
    long long free = FreeSpace();
    if (free >= 0 && free < delta) {
      SimpleLogger(__FILE__, __LINE__, true)("not enough disk space to grow a file by %lld bytes", delta);
      return false;
    }
    if (::ftruncate(fd, static_cast<off_t>(newFileLen)) != 0) return false;
    const long long t = std::min(end, oldLen);
    long long s = oldLen - block;
    long long d = newFileLen - block;
    while (oldLen > t) {
      long long n = block;
      bool last = false;
      if (s <= t) {
        d += t - s;
        n = block - (t - s);
        s = t;
        last = true;
      }
      if (n > 0 && !moveBlock(s, d, n)) return false;
      if (last) break;
      s -= block;
      d -= block;
    }
  } else {
    long long s = end;
    long long d = pos + newLen;
    while (s < oldLen) {
      long long n = std::min(block, oldLen - s);
      if (!moveBlock(s, d, n)) return false;
      s += n;
      d += n;
    }
    if (::ftruncate(fd, static_cast<off_t>(newFileLen)) != 0) return false;
  }
  cachedLength = newFileLen;
  lengthValid = true;
  return true;
}

bool qmFile::WriteBufToFile(const std::vector<char>& bytes, long long len, long long pos,
                            long long end, bool* touched) {
  ++changeCount;
  if (touched) *touched = true;
  if (len < 0 || len > static_cast<long long>(bytes.size())) return false;
  if (!MakeFit(pos, end, len, true, nullptr)) return false;
  if (Seek(pos) != pos) return false;
  if (len == 0) return true;
  // MakeFit left the file at its new length; the bytes written over [pos, pos + len) keep it,
  // unless they end past it.
  const long long fitted = Length();
  if (Write(bytes.data(), static_cast<size_t>(len)) != static_cast<size_t>(len)) return false;
  if (fitted >= 0) {
    cachedLength = std::max(fitted, pos + len);
    lengthValid = true;
  }
  return true;
}

bool qmFile::WriteFromUnicode(const std::vector<wchar_t>& text, long long pos, long long& end,
                              bool* touched) {
  return WriteFromUnicode(text, static_cast<long long>(text.size()), pos, end, touched);
}

bool qmFile::WriteFromUnicode(const std::vector<wchar_t>& text, long long count, long long pos,
                              long long& end, bool* touched) {
  if (text.empty() || count <= 0) {
    std::vector<char> none;
    if (!WriteBufToFile(none, 0, pos, end, touched)) return false;
    end = pos;
    return true;
  }
  try {
    count = std::min<long long>(count, static_cast<long long>(text.size()));
    std::vector<char> bytes(static_cast<size_t>(count) * static_cast<size_t>(GetMaxCharSize(encoding)) + 4);
    long long consumed = 0, produced = 0;
    qmUnicodeConverter cnv;
    if (!cnv.FromUnicode(encoding, text.data(), text.data() + count, bytes.data(),
                         bytes.data() + bytes.size(), consumed, produced, nullptr))
      return false;
    bytes.resize(static_cast<size_t>(produced));
    if (!WriteBufToFile(bytes, produced, pos, end, touched)) return false;
    end = pos + produced;
    return true;
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "WriteFromUnicode: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "WriteFromUnicode: " << e.what() << std::endl;
  }
  return false;
}

long long qmFile::Char2FilePos(long long charIndex, long long base, const std::vector<wchar_t>& text,
                               long long unchangedPrefix) {
  if (!handle.IsOpened()) return -1;
  const int minSize = GetMinCharSize(encoding);
  const int maxSize = GetMaxCharSize(encoding);
  if (minSize == maxSize) return base + charIndex * minSize;
  if (text.empty()) return base;
  try {
    bool valid = textCache.size() == text.size() && unchangedPrefix >= 0 &&
                 unchangedPrefix <= charIndex && !offsetCache.empty();
    if (valid) {
      long long stop = std::min<long long>(charIndex, static_cast<long long>(text.size()));
      valid = std::equal(text.begin() + unchangedPrefix, text.begin() + stop,
                         textCache.begin() + unchangedPrefix);
    }
    if (!valid) {
      if (textCache.capacity() < text.size()) textCache.reserve(text.capacity() * 2);
      textCache.assign(text.begin(), text.end());
      size_t need = text.size() * static_cast<size_t>(maxSize) + 4;
      if (byteCache.size() < need) byteCache.resize(need);
      if (offsetCache.size() < byteCache.size()) offsetCache.resize(byteCache.size());
      long long consumed = 0, produced = 0;
      qmUnicodeConverter cnv;
      if (!cnv.FromUnicode(encoding, textCache.data(), textCache.data() + textCache.size(),
                           byteCache.data(), byteCache.data() + byteCache.size(), consumed,
                           produced, offsetCache.data())) {
        textCache.clear();
        offsetCache.clear();
        return -1;
      }
      byteCacheUsed = static_cast<size_t>(produced);
    }
    if (charIndex >= static_cast<long long>(text.size()))
      return base + static_cast<long long>(byteCacheUsed);
    for (size_t i = static_cast<size_t>(std::max(0LL, charIndex)); i < byteCacheUsed; ++i) {
      if (offsetCache[i] == charIndex) return base + static_cast<long long>(i);
    }
    return base + static_cast<long long>(byteCacheUsed);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "Char2FilePos: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "Char2FilePos: " << e.what() << std::endl;
  }
  return -1;
}

int qmFile::GetOffsetByteLength(const std::vector<int>& offsets, int index, long long rangeStart,
                                long long rangeEnd) {
  if (rangeStart >= rangeEnd || offsets.empty() || index < 0) return 0;
  if (static_cast<size_t>(index) < offsets.size()) return offsets[index];
  return static_cast<int>(std::max<long long>(offsets.back(), rangeEnd - rangeStart));
}

void qmFile::ReadFirstFour(unsigned char out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (handle.IsOpened()) (void)::pread(handle.fd(), out, 4, 0);
}

int qmFile::DetectBOMSize(qmFileEncoding enc, const unsigned char* b) {
  struct Mark {
    qmFileEncoding encoding;
    unsigned char bytes[4];
    int size;
  };
  static const Mark marks[] = {
      {qmENCODING_UTF8, {0xEF, 0xBB, 0xBF, 0}, 3},
      {qmENCODING_UTF16LE, {0xFF, 0xFE, 0, 0}, 2},
      {qmENCODING_UTF16BE, {0xFE, 0xFF, 0, 0}, 2},
      {qmENCODING_UTF32LE, {0xFF, 0xFE, 0x00, 0x00}, 4},
      {qmENCODING_UTF32BE, {0x00, 0x00, 0xFE, 0xFF}, 4},
  };
  if (enc < qmENCODING_UTF8 || enc > qmENCODING_UTF32BE) return 0;
  for (const Mark& m : marks) {
    if (m.encoding < enc) continue;
    if (std::equal(m.bytes, m.bytes + m.size, b)) return m.size;
  }
  return 0;
}

int qmFile::DetectBOMSize(qmFileEncoding enc, const std::vector<char>& firstBytes) {
  unsigned char b[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < firstBytes.size(); ++i) b[i] = static_cast<unsigned char>(firstBytes[i]);
  return DetectBOMSize(enc, b);
}

int qmFile::GetBOMSize() {
  unsigned char b[4];
  ReadFirstFour(b);
  return DetectBOMSize(encoding, b);
}

int qmFile::DetectUnicodeEncodingTypeByBOM() {
  unsigned char b[4];
  ReadFirstFour(b);
  return UnicodeEncodingOfMark(b);
}

int UnicodeEncodingOfMark(const unsigned char b[4]) {
  if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return qmENCODING_UTF32BE;
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return qmENCODING_UTF8;
  if (b[0] == 0xFE && b[1] == 0xFF) return qmENCODING_UTF16BE;
  if (b[0] == 0xFF && b[1] == 0xFE) return qmENCODING_UTF16LE;
  return 0;
}

long long qmFile::BOH(long long count) const {
  if (IsUtf16(encoding)) return count * 2;
  if (IsUtf32(encoding)) return count * 4;
  return count;
}
