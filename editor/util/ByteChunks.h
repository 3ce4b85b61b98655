// Finding the line starts a line index records in a buffer, 64 bytes at a time: the bytes
// equal to one value are counted a chunk at a time, and only a chunk where a recorded one lies
// is walked bit by bit. The widest vector unit the processor has is chosen once, at the first
// call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmByteChunks {

constexpr size_t kChunk = 64;

// Walks [p, p + n) (n below 2^32) for the bytes equal to `value`: `quota` of them pass with
// only a count, the next one is picked, then `every` - 1 pass and the next is picked, and so
// on (`every` at least 1). The offset just past each picked byte is written to `at`, at most
// `room` of them (room at least 1); the count of those written is returned. The walk ends at
// the end of the buffer, or just past the room-th pick; `used` is set to the bytes walked and
// `quota` to the bytes equal to the value still to pass before the next pick.
size_t Picks(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every, uint32_t* at,
             size_t room, size_t& used);

// The form Picks runs, for a caller that calls it many times a buffer: called straight, it
// spares each call the check of the choice.
using PicksFn = size_t (*)(const unsigned char*, size_t, unsigned char, long long&, long long, uint32_t*, size_t,
                           size_t&);
PicksFn Chosen();

// The plain form, one byte at a time: the reference the vector forms are tested against.
size_t PicksPlain(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every,
                  uint32_t* at, size_t room, size_t& used);

// The names of the forms this processor runs ("avx512bw", "avx2", "sse2", "plain"), best first,
// and a way to run Picks through one of them (false when the processor lacks it).
const char* const* Forms();
bool PicksWith(const char* form, const unsigned char* p, size_t n, unsigned char value, long long& quota,
               long long every, uint32_t* at, size_t room, size_t& used, size_t& picked);

}  // namespace qmByteChunks
