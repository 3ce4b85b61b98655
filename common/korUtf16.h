// UTF-16 units, in either byte order, written as UTF-8 while they are characters of their own:
// the one pass both programs turn UTF-16 text into UTF-8 with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kor {

// Whether the host keeps a char16_t's high byte first.
constexpr bool kHostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Writes the UTF-8 form of the leading units of the `units` UTF-16 units at `bytes` (two bytes
// each, high byte first when BigEndian) to `out`, and answers how many units it took; `written`
// tells how many bytes it wrote. A surrogate pair becomes one four-byte character; every other
// unit, U+0000, U+FFFE and U+FFFF among them, its own character. It stops before an unpaired
// surrogate (a lead as the last unit counts as one: the unit after it is not there) and where
// the bytes left of `room` might not hold the next character; with four bytes of room or more
// it takes at least one character unless an unpaired surrogate comes first. ASCII goes over
// sixteen or eight units a step, other text eight units a step where none of them is a
// surrogate.
template <bool BigEndian>
size_t Utf16ToUtf8Run(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written);

// The same for a reader that makes lines of the text: stops also before an LF, a CR and a
// U+FEFF, and adds the tabs among the units taken to `tabs`.
template <bool BigEndian>
size_t Utf16ToUtf8LineRun(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written,
                          uint64_t& tabs);

// The line form for units held in memory as char16_t.
inline size_t Utf16ToUtf8LineRun(const char16_t* units, size_t count, unsigned char* out, size_t room,
                                 size_t& written, uint64_t& tabs) {
  return Utf16ToUtf8LineRun<kHostBigEndian>(reinterpret_cast<const unsigned char*>(units), count, out, room, written,
                                            tabs);
}

extern template size_t Utf16ToUtf8Run<false>(const unsigned char*, size_t, unsigned char*, size_t, size_t&);
extern template size_t Utf16ToUtf8Run<true>(const unsigned char*, size_t, unsigned char*, size_t, size_t&);
extern template size_t Utf16ToUtf8LineRun<false>(const unsigned char*, size_t, unsigned char*, size_t, size_t&,
                                                 uint64_t&);
extern template size_t Utf16ToUtf8LineRun<true>(const unsigned char*, size_t, unsigned char*, size_t, size_t&,
                                                uint64_t&);

}  // namespace kor
