// Encodes a segment of wide text (a UTF-32LE file read straight into a text control's
// buffer) to UTF-8 with its per-byte character table, as a pane does after an edit, and
// writes the bytes to standard output; the time of the encoding goes to standard error.
//   bench_segmentoffsets FILE.utf32le
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "EncodingLookup.h"
#include "LargePages.h"
#include "qmTextCtrlCore.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_segmentoffsets FILE.utf32le\n");
    return 2;
  }
  qmTextCtrlCore ctrl;
  {
    // The file in one read (a stream iterator's byte-at-a-time copy would take longer than the
    // encoding measured here).
    std::string bytes;
    if (FILE* in = std::fopen(argv[1], "rb")) {
      std::fseek(in, 0, SEEK_END);
      const size_t size = static_cast<size_t>(std::max(0L, std::ftell(in)));
      qmReserveLarge(bytes, size);
      bytes.resize(size);
      std::fseek(in, 0, SEEK_SET);
      bytes.resize(std::fread(&bytes[0], 1, bytes.size(), in));
      std::fclose(in);
    }
    const long long n = static_cast<long long>(bytes.size() / 4);
    ctrl.ReAlloc(n + 1024);
    for (long long i = 0; i < n; ++i) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
      ctrl.lineData.text[static_cast<size_t>(i)] = static_cast<wchar_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
    }
    ctrl.lineData.text[static_cast<size_t>(n)] = 0;
    ctrl.textLength = n;
  }
  std::vector<char> bytes;
  std::vector<int> offsets;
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
