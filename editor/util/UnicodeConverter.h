// Conversion between wide text (UTF-32 code points in wchar_t) and the bytes of any encoding
// of the encoding table, through ICU, with consumed and produced counts and per-character
// offsets; a byte-to-byte stream converter; and UTF-32/UTF-16 code-unit helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <wx/string.h>

#include "EncodingLookup.h"
#include "ZeroedRoom.h"

template <typename T>
class qmPlainTable;

// A byte that cannot be decoded (an illegal or unassigned sequence, or a character cut by the
// end of the data) becomes the stand-in U+DC80 + byte: a lone low surrogate, which no valid
// decode produces. Encoding writes each stand-in back as its byte, so decoding and encoding
// the same range gives the same bytes.
const uint32_t qmStandInFirst = 0xDC80;
inline bool IsStandIn(uint32_t c) { return c >= qmStandInFirst && c <= qmStandInFirst + 0xFF; }
// Text that must stay zero-terminated (a pane's segment) holds a zero character as U+DC00,
// another lone low surrogate. Encoding always writes it back as the encoding's zero
// character; decoding produces it only on a converter asked to (SetZeroStandIns).
const uint32_t qmZeroStandIn = 0xDC00;

// Converts one range at a time. A plain object opens a converter for every call and closes it
// again; every call starts from the encoding's initial state.
//
// A stream object (constructed with stream = true) keeps one converter per direction open
// across calls, so a text can be converted in blocks: pass flush = true with the last block.
// Shift states of stateful encodings and a character cut at a block boundary carry over to the
// next call, and the block-wise result is byte-identical to converting the whole at once. In
// stream mode every byte handed in counts as consumed; an offset of a character that began in
// an earlier block is negative (bytes before the start of this block).
//
// Once a call has failed, every later call on the object fails without converting.
class qmUnicodeConverter {
 public:
  explicit qmUnicodeConverter(bool stream = false);
  ~qmUnicodeConverter();
  qmUnicodeConverter(const qmUnicodeConverter&) = delete;
  qmUnicodeConverter& operator=(const qmUnicodeConverter&) = delete;

  // Bytes in [source, sourceLimit) to wide characters from `target` (at most
  // targetLimit - target). offsets[i]: byte position, from `source`, where character i starts.
  // A plain object does not consume a multi-byte character cut off at the end of the input:
  // `consumed` stops after the last whole character, so the caller passes the rest again with
  // the next block.
  bool ToUnicode(qmFileEncoding encoding, const char* source, const char* sourceLimit,
                 wchar_t* target, const wchar_t* targetLimit, long long& consumed,
                 long long& produced, int* offsets);
  // Wide characters in [source, sourceLimit) to bytes from `target`. offsets[j]: index of the
  // character byte j belongs to (-1 for bytes that only return a stateful encoding to its
  // initial state). A plain object converts the range as a complete text.
  bool FromUnicode(qmFileEncoding encoding, const wchar_t* source, const wchar_t* sourceLimit,
                   char* target, const char* targetLimit, long long& consumed, long long& produced,
                   int* offsets);

  // Stream forms: `flush` marks the last block of the stream. On a plain object they convert
  // one range with that flush setting.
  bool ToUnicode(qmFileEncoding encoding, const char* source, const char* sourceLimit,
                 wchar_t* target, const wchar_t* targetLimit, long long& consumed,
                 long long& produced, int* offsets, bool flush);
  bool FromUnicode(qmFileEncoding encoding, const wchar_t* source, const wchar_t* sourceLimit,
                   char* target, const char* targetLimit, long long& consumed, long long& produced,
                   int* offsets, bool flush);

  int GetError() const { return error; }
  // Decoding gives qmZeroStandIn for a zero character instead of U+0000.
  void SetZeroStandIns(bool on) { zeroStandIns = on; }

 private:
  UConverter* Acquire(qmFileEncoding encoding, bool toUnicode);
  void Release(UConverter* cnv, bool toUnicode, bool flush);

  UErrorCode error;
  bool stream;
  bool zeroStandIns = false;
  UConverter* toCnv = nullptr;      // stream mode: the decoding converter
  qmFileEncoding toEncoding = qmENCODING_NONE;
  bool toStateful = false;          // toCnv keeps a shift state
  int toPending = 0;                // stateful: bytes of an unfinished character held by toCnv
  std::string toCarry;              // stateless: bytes of an unfinished character
  UConverter* fromCnv = nullptr;    // stream mode: the encoding converter
  qmFileEncoding fromEncoding = qmENCODING_NONE;
};

// Converts bytes of one encoding into bytes of another. The converters keep their state from
// one call to the next, so a stream may be converted in blocks; pass flush = true with the last.
class qmStreamConverter {
 public:
  // Throws std::invalid_argument when an encoding's converter cannot be opened.
  qmStreamConverter(qmFileEncoding source, qmFileEncoding target);
  ~qmStreamConverter();
  qmStreamConverter(const qmStreamConverter&) = delete;
  qmStreamConverter& operator=(const qmStreamConverter&) = delete;

  bool Convert(const char* source, const char* sourceLimit, char* target, const char* targetLimit,
               bool flush, long long& consumed, long long& produced);
  int GetError() const { return error; }
  // From now on a character the target encoding cannot hold stops the conversion (Convert
  // fails, StoppedAtUnheldCharacter says why) instead of becoming its substitution bytes.
  bool StopAtUnheldCharacters();
  bool StoppedAtUnheldCharacter() const;
  // From now on bytes that are no character of the source encoding (an invalid or cut-off
  // sequence, a byte the code page leaves unassigned) stop the conversion (Convert fails,
  // StoppedAtUndecodableBytes says why) instead of being read as U+FFFD.
  bool StopAtUndecodableBytes();
  bool StoppedAtUndecodableBytes() const;

 private:
  // Both converters over [s, limit) into t, as one call of a stream; s and t advance.
  bool ConvertThrough(const char*& s, const char* limit, char*& t, const char* tgtLimit, bool flush);
  // UTF-16 to UTF-8 written directly while the text is well formed; the rest of the stream
  // goes through the converters from the first unpaired surrogate or an odd byte at its end.
  bool ConvertUtf16Directly(const char* src, const char* srcLimit, char* tgt, const char* tgtLimit, bool flush,
                            long long& consumed, long long& produced);

  UConverter* source = nullptr;
  UConverter* target = nullptr;
  UErrorCode error = U_ZERO_ERROR;
  bool started = false;
  int directOrder = 0;       // UTF-16 to UTF-8: 1 little-endian, 2 big-endian units; else 0
  bool throughICU = false;   // the stream has gone to the converters
  char carry[3] = {};        // bytes of a character the last block cut off
  int carried = 0;
  UChar pivot[1024];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
};

// Where the first character of the decoded `bytes` lies that `target` cannot hold: its line and
// column (both from 1, in characters; CR LF, a lone CR and LF each end a line); false when there
// is none or a converter cannot be opened. Reads the bytes through `read(buffer, size)`, which
// answers how many it gave (0 at the end, -1 on failure).
bool FindUnheldCharacter(qmFileEncoding source, qmFileEncoding target,
                         const std::function<long long(char*, size_t)>& read, long long& line, long long& column);

// Where the first bytes of `source` lie that are no character of it (as StopAtUndecodableBytes
// stops at them): the line and column (both from 1, in characters, counted as
// FindUnheldCharacter does) the character they would be has; false when there are none or the
// converter cannot be opened. Reads as FindUnheldCharacter does.
bool FindUndecodableBytes(qmFileEncoding source, const std::function<long long(char*, size_t)>& read,
                          long long& line, long long& column);

// UTF-8 of `count` characters with each byte's character index in `offsets` (when given), as
// the converter gives them, without it; false, with nothing changed, when a character is no
// Unicode scalar value (a stand-in, a surrogate) or memory runs out: the converter's path then.
bool EncodeUtf8Direct(const wchar_t* text, size_t count, std::vector<char>& bytes, std::vector<int>* offsets);
bool EncodeUtf8Direct(const wchar_t* text, size_t count, std::string& bytes);
// The same bytes appended to `bytes`; false, with `bytes` as it was, where EncodeUtf8Direct is.
bool AppendUtf8Direct(const wchar_t* text, size_t count, std::vector<uint8_t>& bytes);
bool AppendUtf8Direct(const wchar_t* text, size_t count, qmPlainTable<char>& bytes);
// The bytes the direct encoder gives for `count` characters, counted without encoding them; -1
// when a character is no Unicode scalar value.
long long Utf8DirectLength(const wchar_t* text, size_t count);
// `text` (and `offsets`) end up holding exactly the produced characters (and their byte offsets).
bool ToUnicode(qmFileEncoding encoding, const std::vector<char>& bytes, std::vector<wchar_t>& text,
               long long& consumed, long long& produced, std::vector<int>* offsets);
// The same for `count` bytes the caller holds anywhere.
bool ToUnicode(qmFileEncoding encoding, const char* bytes, size_t count, std::vector<wchar_t>& text,
               long long& consumed, long long& produced, std::vector<int>* offsets);
bool FromUnicode(qmFileEncoding encoding, const std::vector<wchar_t>& text, std::vector<char>& bytes,
                 long long& consumed, long long& produced, std::vector<int>* offsets);
// Converts the first `count` characters; false for an empty vector.
bool FromUnicode(qmFileEncoding encoding, const std::vector<wchar_t>& text, long long count,
                 std::vector<char>& bytes, long long& consumed, long long& produced,
                 std::vector<int>* offsets);
// The same for `count` characters the caller holds anywhere, none copied first.
bool FromUnicode(qmFileEncoding encoding, const wchar_t* text, size_t count, std::vector<char>& bytes,
                 long long& consumed, long long& produced, std::vector<int>* offsets);
// Bytes the first `count` characters take; 0 for an empty vector, -1 when conversion fails.
long long GetConvertedByteLength(qmFileEncoding encoding, const std::vector<wchar_t>& text, int count);
// The zero-terminated bytes converted; empty on failure.
wxString ToUnicode(const char* text, qmFileEncoding encoding);
// All bytes converted; the result ends at the first U+0000 produced; empty on failure.
std::wstring ToUnicode(const std::string& bytes, qmFileEncoding encoding);
// The same into `out`, whose storage is reused from call to call; false on failure.
bool ToUnicode(const char* bytes, size_t length, qmFileEncoding encoding, std::wstring& out);
// All bytes converted into a room that is written only where the text is (a large room in
// large pages): a zero is its stand-in, as in a document's text, and the text goes on after it.
bool ToUnicode(const char* bytes, size_t length, qmFileEncoding encoding, qmWideRoom& out);
// Whether the encoding's converter keeps no shift state and decodes each byte 0x00-0x7F, at a
// character boundary, as a character of its own with the code point of the same value: a run
// of such bytes from a character boundary on then decodes to their values whatever follows.
bool DecodesAsciiAsItself(qmFileEncoding encoding);
// Widens the leading bytes that are ASCII and none of them zero into as many characters at
// `out` (room for `length`), in the pass that checks them, and answers how many they were:
// UTF-8 text that is all such bytes decodes to the same values.
size_t WidenAsciiPrefix(const char* bytes, size_t length, wchar_t* out);
// Decodes the leading well-formed UTF-8 of `bytes` (the shortest form of each character, no
// surrogates, nothing past U+10FFFF) into `out` (room for `length`), with each character's
// byte offset in `offsets` when given and `zeroAs` for a 0 byte; stops before the first byte
// that does not begin a whole well-formed character, a character cut by the end included, and
// answers how many bytes it took; `produced` says how many characters it wrote. Those are the
// characters, offsets and zeros the converter gives for the same bytes.
size_t DecodeWellFormedUtf8Prefix(const char* bytes, size_t length, wchar_t* out, int* offsets, wchar_t zeroAs,
                                  size_t& produced);
// The other way: narrows the leading characters that are ASCII and none of them zero into as
// many bytes at `out` (room for `count`) and answers how many they were; their UTF-8 form.
size_t NarrowAsciiPrefix(const wchar_t* text, size_t count, char* out);
// The same, stopping also before a line break (CR or LF).
size_t NarrowAsciiLinePrefix(const wchar_t* text, size_t count, char* out);
// All bytes produced, zero bytes included; empty on failure.
std::string FromUnicode(const std::wstring& text, qmFileEncoding encoding);

bool UTF32toUTF16(const std::vector<unsigned int>& in, std::vector<unsigned short>& out);
bool UTF16toUTF32(const std::vector<unsigned short>& in, std::vector<unsigned int>& out);
