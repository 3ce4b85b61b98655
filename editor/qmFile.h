// One file on disk read and written at 64-bit byte positions in the file's encoding: raw bytes
// or wide text with both ends of a range moved to character boundaries, in-place growing and
// shrinking of byte ranges, character-to-byte mapping and byte-order-mark helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/file.h>
#include <wx/string.h>

#include "EncodingLookup.h"
#include "ZeroedRoom.h"

class Abortable;
class FINDSTRUCT;
class Findable;
class Undoable;
class qmUndoView;

// Characters a read left in its file's room, with each one's first byte's offset from the read's
// start where asked for.
struct qmDecodedText {
  const wchar_t* text = nullptr;
  size_t count = 0;
  const int* offsets = nullptr;
  // The characters are ASCII without a 0, as the decode found on its way (false when it did
  // not look: a read with offsets, another encoding, bytes left undecoded).
  bool ascii = false;
};

// A room of decoded characters a reader keeps past the file's later reads (see
// qmFile::SwapDecodeRoom).
struct qmDecodeRoom {
  std::unique_ptr<wchar_t[]> text;
  size_t size = 0;
};

class qmFile {
 public:
  qmFile();
  virtual ~qmFile();
  qmFile(const qmFile&) = delete;
  qmFile& operator=(const qmFile&) = delete;

  virtual bool Create(const wchar_t* path, bool overwrite = false, int access = wxS_DEFAULT);
  virtual bool Open(const wchar_t* path, wxFile::OpenMode mode = wxFile::read,
                    int access = wxS_DEFAULT);
  // Opens for reading the file `name` in the opened folder `folder` (a descriptor); `fullPath`
  // is the path the file is known by afterwards. False when it cannot be opened so.
  bool OpenInFolder(int folder, const char* name, const wxString& fullPath);
  virtual bool Close();
  // Reads at the current position: the count read, or -1 on error.
  virtual ssize_t Read(void* buffer, size_t n);
  // Writes at the current position: the count written (short on error).
  virtual size_t Write(const void* buffer, size_t n);
  // Resizes the byte range [pos, end) to newLen bytes by moving everything after it through one
  // block buffer (400,000 bytes with largeBlocks, else 40,000). Growing first checks that the
  // file system has room for the new bytes.
  virtual bool MakeFit(long long pos, long long end, long long newLen, bool largeBlocks,
                       bool* touched);
  // Replaces the bytes [pos, end) with the first len bytes of the buffer.
  virtual bool WriteBufToFile(const std::vector<char>& bytes, long long len, long long pos,
                              long long end, bool* touched);
  // Reads about `count` bytes from `start` as wide text; `start` and the read's end move forward
  // to character boundaries, and `end` is set after the last byte decoded: a character the read
  // still cuts is left for the next read (at least one character is read). Bytes that cannot be decoded become
  // stand-ins (see UnicodeConverter.h), which WriteFromUnicode writes back as the same bytes.
  // offsets (optional): per character, its first byte's offset from `start`. With zeroStandIns
  // (a pane's segment) a zero character is read as qmZeroStandIn, so the text holds no zero.
  virtual bool ReadToUnicode(std::vector<wchar_t>& text, long long count, long long& start,
                             long long& end, std::vector<int>* offsets = nullptr, bool zeroStandIns = false);
  // ReadToUnicode into the file's own room, for a reader of large texts that takes each in
  // turn: `decoded` points at the characters (and their offsets, withOffsets), valid until the
  // next read through this file. Zero characters are read as they are unless zeroStandIns.
  // With asciiUndecoded, a UTF-8 read whose bytes are all ASCII (with shortUndecoded also one of
  // well-formed characters of one and two bytes only; with zeroStandIns, none of them a zero) is
  // left undecoded: decoded.text is null
  // and decoded.count the characters read (LastReadBytes() holding their bytes) until
  // DecodeLastRead makes them.
  bool ReadToUnicodeInPlace(long long count, long long& start, long long& end, qmDecodedText& decoded,
                            bool withOffsets, bool zeroStandIns = false, bool asciiUndecoded = false,
                            bool shortUndecoded = false);
  // ReadToUnicode of a UTF-8 file with zero stand-ins into `room` from its start, grown as the
  // read needs (UTF-8 gives at most a character a byte, so it is never grown by more than the
  // bytes read and a little): a reader that owns its text's room decodes straight into it.
  // `produced` gets the characters decoded and `ascii` whether the bytes were ASCII without a
  // zero (the characters are then too). False, with `room` unchanged and nothing read, for a
  // file of another encoding; false on a read or decode error.
  bool ReadUtf8Into(qmWideRoom& room, long long count, long long& start, long long& end, size_t& produced,
                    bool& ascii);
  // The characters of the last read that was left undecoded, into the room as its read would have
  // put them (without offsets); false when there was no such read or it cannot be decoded.
  bool DecodeLastRead(qmDecodedText& decoded);
  // Hands the room the last read decoded its characters into to `room`, and takes the room
  // `room` held to decode into from now on: the characters stay where they are, valid past later
  // reads. The last read's offsets are no longer offered.
  void SwapDecodeRoom(qmDecodeRoom& room);
  // The offsets of the characters of the last read, made now if it was read without them; null
  // when there was no read or they cannot be made.
  const int* LastReadOffsets();
  // Lets the room of the last read's bytes go, for a reader that holds all it needs of them:
  // the next read takes room again. The last read's bytes and offsets are no longer offered.
  void ReleaseReadRoom();
  // The room held for the bytes of a read.
  size_t ReadRoomHeld() const { return readBuffer.capacity(); }
  // How many decoding reads were made through this file: a reader of the room above sees
  // whether another read came in between.
  uint64_t ReadCount() const { return readCount; }
  // Raised by every change this object makes to its file or to how the file is read (an open,
  // create or close, a write, a resize, an encoding change): text read earlier stands for the
  // file only while the count is what it was at the read.
  uint64_t ChangeCount() const { return changeCount; }
  // Counts a read up to `end` whose characters another reader of the same file made (see
  // qmSegmentReadAhead): like a read of this file, it ends the offer of the last read's bytes,
  // characters and offsets, and leaves the file's position at `end`.
  void CountReadElsewhere(long long end);
  // The bytes the last ReadToUnicode decoded, from its (corrected) start to its end; valid
  // until the next read through this file.
  const char* LastReadBytes() const { return readBuffer.data(); }
  // Whether the last read was left undecoded as ASCII bytes that also hold no 0 and no CR
  // (lines ended by LF alone), found by the read's own test of its bytes.
  bool LastReadPlainAscii() const { return lastReadPlainAscii; }
  // The same for bytes left undecoded as UTF-8 of one- and two-byte characters.
  bool LastReadPlainShortUtf8() const { return lastReadPlainShort; }
  // Reads `count` raw bytes from `start`; a character cut by the end is left for the next read.
  virtual bool ReadToRaw(std::vector<char>& bytes, long long count, long long& start,
                         long long& end, std::vector<int>* offsets = nullptr);
  // Writes wide text converted to the file's encoding over [pos, end); `end` becomes the end
  // of the written bytes.
  virtual bool WriteFromUnicode(const std::vector<wchar_t>& text, long long pos, long long& end,
                                bool* touched = nullptr);
  virtual bool WriteFromUnicode(const std::vector<wchar_t>& text, long long count, long long pos,
                                long long& end, bool* touched = nullptr);

  long long Length() const;
  long long NonCachedLength() const;
  // How many times this object asked the file system for the file's length.
  uint64_t LengthQuestions() const { return lengthQuestions; }
  // Forgets the cached length (the file was changed behind this object).
  void InvalidateLength() {
    lengthValid = false;
    cachedLength = -1;
  }
  bool SetLength(long long n);
  long long Seek(long long pos, wxSeekMode mode = wxFromStart);
  long long Tell() const;
  bool IsOpened() const { return handle.IsOpened(); }
  int fd() const { return handle.fd(); }
  const wxString& GetPath() const { return path; }

  qmFileEncoding GetEncoding() const { return encoding; }
  void SetEncoding(qmFileEncoding e) {
    // The byte offsets worked out for a text are the old encoding's.
    if (e != encoding) {
      textCache.clear();
      offsetCache.clear();
      byteCacheUsed = 0;
    }
    encoding = e;
    ++changeCount;
  }

  // Moves a position to a character boundary of the file's encoding (see the .cpp).
  long long GetPositionCorrectedForEncoding(long long& pos, bool backward);
  // The shift state of an ISO-2022 file at a character boundary (0: the initial state, also for
  // every other encoding).
  uint8_t GetShiftStateAt(long long pos);
  // Byte position of character `charIndex` of `text`, which was read starting at byte `base`;
  // -1 on failure. An index at or past the end maps to base plus the text's byte length.
  long long Char2FilePos(long long charIndex, long long base, const std::vector<wchar_t>& text,
                         long long unchangedPrefix);
  static int GetOffsetByteLength(const std::vector<int>& offsets, int index, long long rangeStart,
                                 long long rangeEnd);

  int GetBOMSize();
  // Size of the byte-order mark that `firstBytes` starts with, for a Unicode encoding.
  static int DetectBOMSize(qmFileEncoding encoding, const std::vector<char>& firstBytes);
  static int DetectBOMSize(qmFileEncoding encoding, const unsigned char* b4);
  int DetectUnicodeEncodingTypeByBOM();
  // Character count to bytes for the fixed-width Unicode encodings.
  long long BOH(long long count) const;

  // ---- Search and replace-all directly in the file (qmFileSearch.cpp, qmFileReplace.cpp) ----
  // Forward search from `start` to `end` (-1: the end of the file). First-match mode (firstOnly,
  // or end and maxCount both -1): the first match's position, -1 none. Count mode (end given,
  // maxCount -1): the number of matches. N-th mode (maxCount given): the maxCount-th match's
  // position (the file length when it ends the file), -1 when the file ends first, the count
  // when `end` comes first. Match lengths go to fs.matchLength. Columns: -1 for none.
  long long ScanDown(long long start, long long end, long long maxCount, wchar_t* outBuf,
                     int outSize, long startCol, long endCol, const std::vector<long long>& tabStops,
                     bool firstOnly, long long blockStart, bool generate, FINDSTRUCT& fs,
                     Abortable* abortable, Findable* findable);
  long long ScanDownUnicode(long long start, long long end, long long maxCount, wchar_t* outBuf,
                            int outSize, long startCol, long endCol,
                            const std::vector<long long>& tabStops, bool firstOnly,
                            long long blockStart, bool generate, FINDSTRUCT& fs,
                            Abortable* abortable, Findable* findable);
  long long ScanDownMB(long long start, long long end, long long maxCount, wchar_t* outBuf,
                       int outSize, long startCol, long endCol, const std::vector<long long>& tabStops,
                       bool firstOnly, long long blockStart, bool generate, FINDSTRUCT& fs,
                       Abortable* abortable, Findable* findable);
  // Backward search for matches lying in [end, start) (end -1: the file start), nearest first.
  // outSize is the size of outBuf in bytes.
  long long ScanUp(long long start, long long end, char* outBuf, int outSize, long long maxCount,
                   bool firstOnly, bool generate, FINDSTRUCT& fs);
  long long ScanUpUnicode(long long start, long long end, char* outBuf, int outSize,
                          long long maxCount, bool firstOnly, bool generate, FINDSTRUCT& fs);
  long long ScanUpMB(long long start, long long end, char* outBuf, int outSize, long long maxCount,
                     bool firstOnly, bool generate, FINDSTRUCT& fs);
  // Replace-all over [start, end) (end: LLONG_MAX for the end of the file). With maxCount -1 the
  // number of replacements, or -1 when a read or write failed (the file is then unchanged, see
  // the .cpp); with maxCount given the position after the last replacement, -1 when fewer were
  // possible.
  long long ReplaceEx(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                      bool extraFlag, long reserved, long startCol, long endCol,
                      const std::vector<long long>& tabStops, long long* lastEnd,
                      bool repeatFallback, FINDSTRUCT& fs, Undoable* undo, bool markTargets,
                      bool* touched, Abortable* abortable, long long blockStart,
                      unsigned int undoTag, long long countBefore);
  long long ReplaceExUnicode(qmUndoView* view, long long start, long long end, long long maxCount,
                             int mode, bool extraFlag, long reserved, long startCol, long endCol,
                             const std::vector<long long>& tabStops, long long* lastEnd,
                             bool repeatFallback, FINDSTRUCT& fs, Undoable* undo, bool markTargets,
                             bool* touched, Abortable* abortable, long long blockStart,
                             unsigned int undoTag, long long countBefore);
  long long ReplaceExMB(qmUndoView* view, long long start, long long end, long long maxCount,
                        int mode, bool extraFlag, long reserved, long startCol, long endCol,
                        const std::vector<long long>& tabStops, long long* lastEnd,
                        bool repeatFallback, FINDSTRUCT& fs, Undoable* undo, bool markTargets,
                        bool* touched, Abortable* abortable, long long blockStart,
                        unsigned int undoTag, long long countBefore);
  long long Replace(qmUndoView* view, long long start, long long end, long long maxCount, int mode,
                    bool extraFlag, long long* lastEnd, bool repeatFallback, FINDSTRUCT& fs,
                    Undoable* undo, bool markTargets, bool* touched, Abortable* abortable,
                    unsigned int undoTag, long long countBefore);
  // Grows `buffer` to limit + 999,999 units (repeatedly) when used + needed exceeds `limit`;
  // true when it grew. The caller then raises its limit by one buffer.
  static bool CheckAndIncreaseBuffer(std::vector<wchar_t>& buffer, wchar_t** data, int used,
                                     int needed, int limit);
  static bool CheckAndIncreaseBuffer(std::vector<char>& buffer, char** data, int used, int needed,
                                     int limit);
  // How replace-all rewrites the file: through a copy renamed over the file when the file
  // system has room for one (a failure then leaves the file as it was), else in place.
  enum class ReplaceMethod { Automatic, InPlace, ThroughCopy };
  static ReplaceMethod replaceMethod;
  // Replace-all of this file object only through a copy, whatever `replaceMethod` says: when no
  // copy can be made or written the file is left as it was and the replace fails (-1).
  void SetCopyOnlyReplace(bool on) { copyOnlyReplace_ = on; }
  bool CopyOnlyReplace() const { return copyOnlyReplace_; }
  // Bytes per read of the in-file scanners (smaller in tests to cross many buffer ends).
  static long long scanBlockSize;

  // Block sizes of MakeFit.
  static constexpr size_t kLargeBlock = 400000;
  static constexpr size_t kSmallBlock = 40000;

 protected:
  // Reads up to four bytes at offset 0 (zero where the file is shorter), keeping the position.
  void ReadFirstFour(unsigned char out[4]);
  // Free bytes of the file system that holds the file; -1 when unknown.
  long long FreeSpace() const;
  // The character boundary at or before pos for the byte rules of UTF-8 and the multi-byte code
  // pages, the length of the unit there and the shift state before it; -1 when there is nothing
  // to walk (another encoding, the file start or end, a read error).
  long long WalkToBoundary(long long pos, int& unitLength, uint8_t& state);

  qmFileEncoding encoding;
  qmFileEncoding wideEncoding;
  wxFile handle;
  wxString path;
  std::vector<wchar_t> textCache;
  // Room a decode writes into, grown to the largest read and kept. Left uninitialised: a read
  // touches only what its characters fill, not the worst case of four per byte.
  // Reads `count` bytes from `start` and decodes them into decodeText (and decodeOffsets), or
  // into `into` (grown to the bytes read and 16; UTF-8 only, without offsets).
  bool DecodeRead(long long count, long long& start, long long& end, bool withOffsets, bool zeroStandIns,
                  size_t& produced, bool asciiUndecoded = false, bool shortUndecoded = false,
                  qmWideRoom* into = nullptr);

  std::unique_ptr<wchar_t[]> decodeText;
  std::unique_ptr<int[]> decodeOffsets;
  size_t decodeTextSize = 0;
  size_t decodeOffsetsSize = 0;
  // What the last decode read and made: the offsets of its characters can be made afterwards.
  size_t lastDecodeGot = 0;
  size_t lastDecodeProduced = 0;
  long long lastDecodeConsumed = 0;
  bool lastDecodeAtEnd = false;
  bool lastDecodeZeroStandIns = false;
  bool lastDecodeWithOffsets = false;
  bool lastDecodeAscii = false;  // the bytes decoded (UTF-8 without offsets) were all ASCII without a 0
  bool lastReadUndecoded = false;  // the last read's ASCII bytes were left undecoded
  bool lastReadPlainAscii = false;  // ... and held no 0 or CR
  bool lastReadPlainShort = false;  // ... or were of one- and two-byte characters without 0 or CR
  // Decodes the last read's bytes again into decodeText (and `offsets`, room for them): false
  // when they no longer give what the read made of them.
  bool DecodeLastBytes(int* offsets);
  uint64_t readCount = 0;
  uint64_t changeCount = 0;
  std::vector<char> byteCache;
  std::vector<char> readBuffer;
  std::vector<int> offsetCache;
  size_t byteCacheUsed = 0;
  long long AskedLength() const;  // the length from the file system, counted
  mutable bool lengthValid;
  mutable long long cachedLength;
  mutable uint64_t lengthQuestions = 0;
  bool copyOnlyReplace_ = false;
};
