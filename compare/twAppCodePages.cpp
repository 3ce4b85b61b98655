// Code-page conversions, single UTF-8 characters, the address test and the file-type test of
// the application helpers.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Convertor95.h"
#include "TextFile.h"
#include "twAppHelpers.h"
#include "twEncodingUtil.h"
#include "utils.h"

namespace {
// The pointer does not own its object, and it is null until SetCurrent is called. Being atomic
// covers the pointer alone, so whoever sets it must keep the object alive while others use it.
std::atomic<twAppHelpers*> appHelpersCurrent{nullptr};
}  // namespace

twAppHelpers* twAppHelpers::Current() { return appHelpersCurrent.load(); }

void twAppHelpers::SetCurrent(twAppHelpers* helpers) { appHelpersCurrent.store(helpers); }

// The pointer is cleared only if it still refers to this object, so one that goes away late
// doesn't unset its successor. On a mismatch the exchange writes the current value into the
// by-value parameter, which the caller doesn't see.
void twAppHelpers::ClearCurrent(twAppHelpers* helpers) { appHelpersCurrent.compare_exchange_strong(helpers, nullptr); }

// Zero makes the UTF-8 helpers use CConvertor95, first or alone. Any other value sends them to the
// ICU conversions below.
std::atomic<int> twAppHelpers::b_noApiConvert{0};

namespace {

// Opening an ICU converter costs more than converting a line, so each thread keeps the
// converter of its last call in each direction and takes it again, reset, for the same name.
struct IdleCodePageConverters {
  // Index 0 is for encoding and 1 for decoding. A converter in a slot belongs to this struct,
  // while one in use has been taken out.
  UConverter* cnv[2] = {nullptr, nullptr};
  std::string name[2];
  // Runs when the thread ends and closes whatever is idle at that moment.
  ~IdleCodePageConverters() {
    for (UConverter* c : cnv)
      if (c) ucnv_close(c);
  }
};

// One instance per thread, so slots are used without a lock and a converter is never shared
// between threads.
IdleCodePageConverters& Idle() {
  thread_local IdleCodePageConverters idle;
  return idle;
}

// A converter for the code page that stops at the first byte or character it cannot map.
class CodePageConverter {
 public:
  // After construction get() is null if the code page has no converter name or ICU could not open
  // it, so callers must test it before converting.
  CodePageConverter(unsigned codePage, bool decode) : k_(decode ? 1 : 0) {
    const char* name = GetCodePageConverterName(codePage, decode);
    if (!name) return;
    name_ = name;
    IdleCodePageConverters& idle = Idle();
    // Taking the converter empties the slot, so a second object alive at the same time opens its
    // own. The stop callback was set when the converter was first opened and needs no repeating.
    if (idle.cnv[k_] && idle.name[k_] == name_) {
      cnv_ = idle.cnv[k_];
      idle.cnv[k_] = nullptr;
      return;
    }
    UErrorCode err = U_ZERO_ERROR;
    cnv_ = ucnv_open(name, &err);
    if (U_FAILURE(err)) {
      if (cnv_) ucnv_close(cnv_);
      cnv_ = nullptr;
      return;
    }
    // By default ICU replaces what it can't map with a substitute character. The stop callback
    // turns that into an error code, which is how Decode and Encode come to return false.
    err = U_ZERO_ERROR;
    if (decode)
      ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    else
      ucnv_setFromUCallBack(cnv_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  }
  // The reset drops any state left by a failed or partial conversion before the next use. A
  // converter already idle in the slot is closed first, so at most one per direction is kept.
  ~CodePageConverter() {
    if (!cnv_) return;
    ucnv_reset(cnv_);
    IdleCodePageConverters& idle = Idle();
    if (idle.cnv[k_]) ucnv_close(idle.cnv[k_]);
    idle.cnv[k_] = cnv_;
    idle.name[k_] = name_;
  }
  UConverter* get() const { return cnv_; }

 private:
  int k_;
  std::string name_;
  UConverter* cnv_ = nullptr;
};

// Bytes to wide characters; false when a byte sequence cannot be decoded.
bool Decode(unsigned codePage, const char* source, size_t length, std::wstring& out) {
  // The output is emptied first, so a failed call leaves no old text behind. Empty input succeeds
  // before any converter is opened, even for an unknown code page.
  out.clear();
  if (length == 0) return true;
  CodePageConverter conv(codePage, true);
  if (!conv.get()) return false;
  std::vector<UChar> units(length * 2 + 16);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(conv.get(), units.data(), static_cast<int32_t>(units.size()), source,
                            static_cast<int32_t>(length), &err);
  // On overflow ICU still returns the full length needed, so one retry is enough. The extra unit
  // leaves room for the terminator that ICU adds when it fits.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    units.resize(n + 1);
    err = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    n = ucnv_toUChars(conv.get(), units.data(), static_cast<int32_t>(units.size()), source,
                      static_cast<int32_t>(length), &err);
  }
  if (U_FAILURE(err)) return false;
  out.reserve(n);
  for (int32_t i = 0; i < n; ++i) {
    UChar u = units[i];
    // ICU delivers UTF-16, so a surrogate pair is joined into one wide character: D83D DE00
    // becomes 1F600. The index then skips the second half.
    if (U16_IS_LEAD(u) && i + 1 < n && U16_IS_TRAIL(units[i + 1])) {
      out.push_back(static_cast<wchar_t>(U16_GET_SUPPLEMENTARY(u, units[i + 1])));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return true;
}

// Wide characters to bytes; false when a character has no form in the code page.
bool Encode(unsigned codePage, const wchar_t* source, size_t length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  CodePageConverter conv(codePage, false);
  if (!conv.get()) return false;
  std::vector<UChar> units;
  units.reserve(length + 8);
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = static_cast<uint32_t>(source[i]);
    // Surrogates and values above 10FFFF are not characters, so the whole text is refused before
    // anything is converted.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // The reverse of the joining in Decode: 1F600 is split into D83D and DE00, while smaller
    // values take one unit.
    if (c >= 0x10000) {
      units.push_back(U16_LEAD(c));
      units.push_back(U16_TRAIL(c));
    } else {
      units.push_back(static_cast<UChar>(c));
    }
  }
  // Four bytes per unit is a first guess. A longer result goes through the overflow branch, and
  // the final resize cuts the unused rest.
  out.resize(units.size() * 4 + 16);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(conv.get(), &out[0], static_cast<int32_t>(out.size()),
                              units.data(), static_cast<int32_t>(units.size()), &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(n + 1);
    err = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    n = ucnv_fromUChars(conv.get(), &out[0], static_cast<int32_t>(out.size()), units.data(),
                        static_cast<int32_t>(units.size()), &err);
  }
  if (U_FAILURE(err)) return false;
  out.resize(n);
  return true;
}

// Indexed by a whole byte, so 256 entries need no range check. A plain char must be cast to
// unsigned char first, or a negative value would index before the table.
constexpr unsigned char kAsciiToEbcdic[256] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0xBB, 0xD0, 0xA1, 0x07,
    0x06, 0x08, 0x09, 0x15, 0x0A, 0x14, 0x17, 0x1A, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x28, 0x2A,
    0x2B, 0x2C, 0x3B, 0x30, 0x31, 0x3A, 0x33, 0x29, 0x34, 0x04, 0x35, 0x36, 0x38, 0x39, 0x3E, 0x41,
    0xFF, 0xAA, 0xB0, 0xB1, 0x9F, 0xB2, 0x6A, 0xB5, 0xBD, 0xB4, 0x9A, 0x8A, 0xBA, 0xCA, 0xAF, 0xBC,
    0x90, 0x8F, 0xEA, 0xFA, 0xBE, 0xA0, 0xB6, 0xB3, 0x9D, 0xDA, 0x9B, 0x8B, 0xB7, 0xB8, 0xB9, 0xAB,
    0x64, 0x65, 0x62, 0x66, 0x63, 0x67, 0x9E, 0x68, 0x74, 0x71, 0x72, 0x73, 0x78, 0x75, 0x76, 0x77,
    0xAC, 0x69, 0xED, 0xEE, 0xEB, 0xEF, 0xEC, 0xBF, 0x80, 0xFD, 0xFE, 0xFB, 0xFC, 0xAD, 0xAE, 0x59,
    0x44, 0x45, 0x42, 0x46, 0x43, 0x47, 0x9C, 0x48, 0x54, 0x51, 0x52, 0x53, 0x58, 0x55, 0x56, 0x57,
    0x8C, 0x49, 0xCD, 0xCE, 0xCB, 0xCF, 0xCC, 0xE1, 0x70, 0xDD, 0xDE, 0xDB, 0xDC, 0x8D, 0x8E, 0xDF,
};

// Decodes one character of `size` UTF-8 bytes; 0 characters on failure.
int DecodeOne(const char* source, int size, wchar_t* out) {
  // Room for one character is passed, and callers treat any result other than 1 as failure. Unlike
  // UTF8toUNICODE, this has no second attempt with ICU when CConvertor95 gives nothing. Code page
  // 65001 is UTF-8.
  if (twAppHelpers::b_noApiConvert == 0) return CConvertor95::UTF8ToWideChar(source, size, out, 1);
  return twAppHelpers::twMultiByteToWideChar(65001, 0, source, size, out, 1);
}

}  // namespace

const unsigned char* twAppHelpers::GetAsciiToEbcdicTable() { return kAsciiToEbcdic; }

// Returns the number of wide characters, or 0 for null, empty or undecodable input. A negative
// sourceBytes means zero-terminated input, and the terminator is then counted and copied: "abc"
// gives 4 with -1 but 3 with a length of 3. The flags argument is ignored.
int twAppHelpers::twMultiByteToWideChar(unsigned codePage, unsigned, const char* source,
                                        int sourceBytes, wchar_t* output, int capacity) {
  if (!source) return 0;
  const bool terminated = sourceBytes < 0;
  const size_t length = terminated ? std::strlen(source) : static_cast<size_t>(sourceBytes);
  std::wstring text;
  if (!Decode(codePage, source, length, text)) return 0;
  if (terminated) text.push_back(L'\0');
  const int needed = static_cast<int>(text.size());
  if (needed == 0) return 0;
  // With no output, or too little room, the needed size is returned and nothing is written. A
  // result above capacity therefore means the output is unchanged.
  if (needed > capacity || !output) return needed;
  std::memcpy(output, text.data(), text.size() * sizeof(wchar_t));
  return needed;
}

// Sizes are reported as in twMultiByteToWideChar, but in bytes. The default-character arguments
// are ignored, so a single character without a form in the code page makes the whole call return
// 0.
int twAppHelpers::twWideCharToMultiByte(unsigned codePage, unsigned, const wchar_t* source,
                                        int sourceChars, char* output, int capacity,
                                        const char*, int*, int) {
  if (!source) return 0;
  // A negative count includes the terminating zero, which is then converted along with the text.
  const size_t length =
      sourceChars < 0 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceChars);
  std::string bytes;
  if (!Encode(codePage, source, length, bytes)) return 0;
  const int needed = static_cast<int>(bytes.size());
  if (needed == 0) return 0;
  if (needed > capacity || !output) return needed;
  std::memcpy(output, bytes.data(), bytes.size());
  return needed;
}

// The output must have room for length wide characters, which is enough because a UTF-8 character
// takes at least one byte. ICU is tried if CConvertor95 is switched off or produced nothing. No
// terminator is added when length is given.
bool twAppHelpers::UTF8toUNICODE(const char* bytes, int length, wchar_t* output, int& count) {
  count = 0;
  if (b_noApiConvert == 0) count = CConvertor95::UTF8ToWideChar(bytes, length, output, length);
  if (count == 0) count = twMultiByteToWideChar(65001, 0, bytes, length, output, length);
  return count != 0;
}

// Goes from UTF-8 through wide characters to code page 0. The output is taken to hold length
// bytes; if count comes back larger, nothing was written to it.
bool twAppHelpers::UTF8toANSI(const char* bytes, int length, char* output, int& count,
                              wchar_t** buffer, int* bufferCapacity) {
  wchar_t* wide = nullptr;
  std::unique_ptr<wchar_t[]> temporary;
  if (buffer && bufferCapacity) {
    // The caller's buffer is grown with realloc, so it must be null or come from malloc, and the
    // caller frees it. If growing fails, the old block and its capacity stay as they were.
    if (!*buffer || *bufferCapacity < length + 2) {
      void* grown = std::realloc(*buffer, sizeof(wchar_t) * (length + 2));
      if (!grown) return false;
      *buffer = static_cast<wchar_t*>(grown);
      *bufferCapacity = length + 2;
    }
    wide = *buffer;
  } else {
    // At least one element is allocated, so a zero length still gives a usable pointer.
    temporary.reset(new wchar_t[length > 0 ? length : 1]);
    wide = temporary.get();
  }
  int chars = 0;
  if (!UTF8toUNICODE(bytes, length, wide, chars)) return false;
  count = twWideCharToMultiByte(0, 0, wide, chars, output, length);
  return true;
}

int twAppHelpers::Detect1UTF8SymbolSize(const char* text) { return ::Detect1UTF8SymbolSize(text); }

// Adds up the bytes beyond the first that each byte announces: one for which GetUTF8CharCount
// gives 3 adds 2, and one giving 1 adds nothing. The result is a surplus of bytes, not a number of
// characters.
int twAppHelpers::GetUTFLength(const char* bytes, int length) {
  if (!bytes || length < 1) return 0;
  int count = 0;
  for (int i = 0; i < length; ++i) {
    int extra = ::GetUTF8CharCount(static_cast<unsigned char>(bytes[i])) - 1;
    if (extra > 0) count += extra;
  }
  return count;
}

// The work is done on a copy of eight bytes, hence the size check. The symbol is cleared before
// the copy back, so a shorter result leaves no old bytes behind it.
void twAppHelpers::TW_UTF8ToLower(stUTF8Symbol& symbol) {
  if (symbol.size < 1 || symbol.size > 8) return;
  unsigned char lowered[8];
  std::memcpy(lowered, symbol.bytes, 8);
  const int n = ::TW_UTF8ToLower(lowered, symbol.size);
  std::memset(symbol.bytes, 0, sizeof symbol.bytes);
  std::memcpy(symbol.bytes, lowered, n);
}

// Returns the index for the next character, unchanged if this one was not stored. The column test
// applies only when both column limits are positive, and drops characters before firstColumn.
int twAppHelpers::AddCharToStr(wchar_t* buffer, int index, int column, wchar_t c,
                               int firstColumn, int lastColumn, int capacity, int& overflow) {
  bool store = index >= 0 && index < capacity;
  if (firstColumn > 0 && lastColumn > 0) store = store && column >= firstColumn;
  if (store && buffer) buffer[index++] = c;
  // The flag is raised as soon as the buffer is full, not at the first lost character: with
  // capacity 4, storing at index 3 returns 4 and already sets it.
  if (index >= capacity && overflow == 0) overflow = 1;
  return index;
}

// Returns the bytes written, or -1. Both pointers move past what was handled, so the caller can
// loop. A failed decode moves neither, but when encoding fails the source has already moved on.
int twAppHelpers::Convert1SymbolFromUTF8(const char*& source, char*& destination, int saveKind,
                                         int& sourceSize, int, int) {
  if (!source || !destination) return -1;
  sourceSize = ::Detect1UTF8SymbolSize(source);
  if (sourceSize == 0) return -1;
  wchar_t c = 0;
  if (DecodeOne(source, sourceSize, &c) != 1) return -1;
  source += sourceSize;
  // Two bytes, low one first: 20AC is written as AC 20.
  if (saveKind == 1) {
    destination[0] = static_cast<char>(c & 0xFF);
    destination[1] = static_cast<char>((c >> 8) & 0xFF);
    destination += 2;
    return 2;
  }
  // With CConvertor95 the character is written as UTF-8, so the destination needs four free bytes.
  // The other branch allows two.
  int n;
  if (b_noApiConvert == 0)
    n = CConvertor95::WideCharToUTF8(&c, 1, destination, 4);
  else
    n = twWideCharToMultiByte(saveKind == 6 || saveKind == 8 ? 1 : 0, 0, &c, 1, destination, 2);
  if (n <= 0) return -1;
  // The table works on the single-byte form, so it must come after the conversion to bytes.
  if (saveKind == 8) destination[0] = static_cast<char>(kAsciiToEbcdic[static_cast<unsigned char>(destination[0])]);
  destination += n;
  return n;
}

// Turns CR LF into CR alone. crPending carries the state from one call to the next, so the caller
// keeps one variable per text and starts it as false. A dropped LF returns 0, which must not be
// taken for the -1 of a failure.
int twAppHelpers::Convert1SymbolFromUTF8ForMac(const char*& source, char*& destination,
                                               int saveKind, int& sourceSize, bool& crPending,
                                               bool, bool) {
  if (!source) return 0;
  if (!destination) return -1;
  sourceSize = ::Detect1UTF8SymbolSize(source);
  if (sourceSize == 0) return -1;
  if (*source == '\n' && crPending) {
    ++source;
    crPending = false;
    return 0;
  }
  // Set anew for every character that is not dropped, so only an LF directly after a CR
  // disappears. In CR LF LF the first LF is dropped and clears the flag, and the second is
  // written.
  crPending = *source == '\r';
  wchar_t c = 0;
  if (DecodeOne(source, sourceSize, &c) != 1) return -1;
  source += sourceSize;
  // Kind 1 puts the low byte first and kind 4 the high byte, so 20AC becomes AC 20 or 20 AC.
  if (saveKind == 1 || saveKind == 4) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
    destination[0] = saveKind == 1 ? lo : hi;
    destination[1] = saveKind == 1 ? hi : lo;
    destination += 2;
    return 2;
  }
  const int n = twWideCharToMultiByte(saveKind == 7 ? 1 : 2, 0, &c, 1, destination, 2);
  if (n <= 0) return -1;
  if (saveKind == 7) destination[0] = static_cast<char>(kAsciiToEbcdic[static_cast<unsigned char>(destination[0])]);
  destination += n;
  return n;
}

bool twAppHelpers::IsHTMLFileW(const wchar_t* text) {
  if (!text || !*text) return false;
  return ::IsHTMLFileW(wxString(text));
}

// The type is set only when the result is true: 4 for a folder, otherwise 1 or 2. The path is a
// copy, so the slash changes stay local.
bool twAppHelpers::DetectFileType(int nameCheck, const wchar_t* name, wxString path,
                                  unsigned char& type, unsigned hints, int classify, int, int,
                                  int) {
  if (nameCheck && !name) return false;
  RemoveExtraSlases(path);
  // Folders are recognised before classify is looked at, so they are reported even when the caller
  // wants no file classification.
  if (wxDirExists(path)) {
    type = 4;
    return true;
  }
  path = AddRemoveSlashes(path, 0, 0);
  wxString folder, base, extension;
  wxFileName::SplitPath(path, &folder, &base, &extension);
  if (!classify) return false;
  // Bit 0 settles the answer without touching the disk, and bit 1 picks which: hints of 1 give
  // type 1, and 3 gives type 2.
  if (hints & 1) {
    type = (hints & 2) ? 2 : 1;
    return true;
  }
  if (extension == "zip" || !wxFileExists(path)) return false;
  FILE* f = std::fopen(path.fn_str(), "rb");
  if (!f) return false;
  // Only the first 64 KB are read, so the percentages below describe that sample and not the whole
  // file.
  std::vector<unsigned char> sample(65536);
  const size_t n = std::fread(sample.data(), 1, sample.size(), f);
  std::fclose(f);
  // An empty or unreadable file stays undecided, which also keeps the divisions below from
  // dividing by zero.
  if (n == 0) return false;
  size_t nul = 0, lf = 0, cr = 0, spaces = 0;
  for (size_t i = 0; i < n; ++i) {
    switch (sample[i]) {
      case 0: ++nul; break;
      case 0x0A: ++lf; break;
      case 0x0D: ++cr; break;
      case 0x20: ++spaces; break;
      default: break;
    }
  }
  const float count = static_cast<float>(n);
  const float z = nul / count * 100.0f, l = lf / count * 100.0f, c = cr / count * 100.0f,
              s = spaces / count * 100.0f;
  const double ld = l, cd = c;
  // Shares are percentages of the sample. 30 LF in 1000 bytes is 3.0, above 2.5, so type 1. Equal
  // LF and CR counts also give type 1 if there are line breaks or no zero bytes, which covers CR
  // LF files and a single unbroken line. Zero bytes without any line break give type 2.
  const bool text = (ld > 1.6 && cd > 1.6 && s > 2.0f) || (ld > 1.6 && s > 2.0f) ||
                    (l == c && (z == 0.0f || l > 0.0f)) || c > 2.5f || l > 2.5f;
  type = text ? 1 : 2;
  return true;
}
