// Counting one byte value through a buffer 64 bytes at a time, for the line index: whole
// chunks are passed while their count fits a quota, and the chunk where the quota runs out is
// handed back as a bit mask. The widest vector unit the processor has is chosen once, at the
// first call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmByteChunks {

constexpr size_t kChunk = 64;

// Passes whole 64-byte chunks of [p, p + n) while the bytes equal to `value` in each fit
// `quota`, which is lowered by them. Returns the offset of the first chunk that holds more
// than what is left of the quota, or of the first byte after the last whole chunk. `stop` is
// set to the Mask of the chunk where it stopped, or to 0 when no whole chunk is left.
size_t Skip(const unsigned char* p, size_t n, unsigned char value, long long& quota, uint64_t& stop);

// The form Skip runs, for a caller that calls it once for every few lines: called straight, it
// spares each call the check of the choice.
using SkipFn = size_t (*)(const unsigned char*, size_t, unsigned char, long long&, uint64_t&);
SkipFn Chosen();

// Bit k set where p[k] == value, for the 64 bytes at p.
uint64_t Mask(const unsigned char* p, unsigned char value);

// The plain forms, one byte at a time: the reference the vector forms are tested against.
size_t SkipPlain(const unsigned char* p, size_t n, unsigned char value, long long& quota, uint64_t& stop);
uint64_t MaskPlain(const unsigned char* p, unsigned char value);

// The names of the forms this processor runs ("avx512bw", "avx2", "sse2", "plain"), best first,
// and a way to run Skip through one of them (false when the processor lacks it).
const char* const* Forms();
bool SkipWith(const char* form, const unsigned char* p, size_t n, unsigned char value, long long& quota,
              uint64_t& stop, size_t& at);

}  // namespace qmByteChunks
