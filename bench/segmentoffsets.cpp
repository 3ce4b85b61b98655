// Encodes a segment of wide text (a UTF-32LE file read straight into a text control's
// buffer) to UTF-8 with its per-byte character table, as a pane does after an edit, and
// writes the bytes to standard output; the time of the encoding goes to standard error.
//   bench_segmentoffsets FILE.utf32le
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ByteOwners.h"
#include "EncodingLookup.h"
#include "qmTextCtrlCore.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_segmentoffsets FILE.utf32le\n");
    return 2;
  }
  qmTextCtrlCore ctrl;
  {
    // The file read straight into the control's buffer in one read: its code units are the
    // buffer's characters on a little-endian machine (swapped in place on another).
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
      std::fprintf(stderr, "bench_segmentoffsets: cannot open %s\n", argv[1]);
      return 2;
    }
    std::fseek(in, 0, SEEK_END);
    const long long n = std::max(0L, std::ftell(in)) / 4;
    std::fseek(in, 0, SEEK_SET);
    static_assert(sizeof(wchar_t) == 4, "UTF-32 characters");
    ctrl.ReAlloc(n + 1024);
    const long long got = static_cast<long long>(std::fread(ctrl.lineData.text.data(), 4, static_cast<size_t>(n), in));
    std::fclose(in);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (long long i = 0; i < got; ++i)
      ctrl.lineData.text[static_cast<size_t>(i)] =
          static_cast<wchar_t>(__builtin_bswap32(static_cast<uint32_t>(ctrl.lineData.text[static_cast<size_t>(i)])));
#endif
    ctrl.lineData.text[static_cast<size_t>(got)] = 0;
    ctrl.textLength = got;
  }
  std::vector<uint8_t> bytes;
  qmByteOwners offsets;
  const auto start = std::chrono::steady_clock::now();
  if (!ctrl.GetOffsetData(qmENCODING_UTF8, bytes, offsets)) {
    std::fprintf(stderr, "bench_segmentoffsets: the conversion failed\n");
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The bytes up to the terminating zero's.
  size_t produced = bytes.size();
  while (produced > 0 && offsets[produced - 1] >= ctrl.textLength) --produced;
  std::fwrite(bytes.data(), 1, produced, stdout);
  std::fprintf(stderr, "GetOffsetData: %lld characters, %zu bytes, %.3f s\n", ctrl.textLength, produced, seconds);
  return 0;
}
