// Encodes wide text (a UTF-32LE file) to UTF-8 with its per-byte character table one segment
// at a time, as a pane does after an edit in each segment of a file larger than one segment:
// each segment (at most CHARS characters, 14,400,000 unless given: the largest segment a view
// makes) is read straight into the text buffer of the pane's control and encoded into the
// pane's tables of bytes and owners, which the pane keeps from segment to segment; with --fresh
// every segment takes a fresh control and fresh tables instead. The segments' bytes are written
// to standard output; the time of the encodings goes to standard error.
//   bench_segmentoffsets FILE.utf32le [--segment CHARS] [--fresh]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ByteOwners.h"
#include "EncodingLookup.h"
#include "qmTextCtrlCore.h"

int main(int argc, char** argv) {
  long long segment = 14400000;
  bool fresh = false;
  bool usage = argc < 2;
  for (int i = 2; i < argc && !usage; ++i) {
    const std::string arg = argv[i];
    if (arg == "--segment" && i + 1 < argc)
      segment = std::max(1LL, std::atoll(argv[++i]));
    else if (arg == "--fresh")
      fresh = true;
    else
      usage = true;
  }
  if (usage) {
    std::fprintf(stderr, "usage: bench_segmentoffsets FILE.utf32le [--segment CHARS] [--fresh]\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "bench_segmentoffsets: cannot open %s\n", argv[1]);
    return 2;
  }
  std::fseek(in, 0, SEEK_END);
  const long long total = std::max(0L, std::ftell(in)) / 4;
  std::fseek(in, 0, SEEK_SET);
  static_assert(sizeof(wchar_t) == 4, "UTF-32 characters");
  long long characters = 0, segments = 0;
  size_t written = 0;
  double seconds = 0;
  std::unique_ptr<qmTextCtrlCore> pane;
  std::vector<uint8_t> paneBytes;
  qmByteOwners paneOffsets;
  do {
    // The segment read straight into the control's buffer in one read: its code units are the
    // buffer's characters on a little-endian machine (swapped in place on another).
    const long long n = std::min(segment, total - characters);
    if (fresh) pane.reset();
    if (!pane) pane = std::make_unique<qmTextCtrlCore>();
    qmTextCtrlCore& ctrl = *pane;
    if (static_cast<long long>(ctrl.lineData.text.size()) <= n) ctrl.ReAlloc(n + 1024);
    const long long got = static_cast<long long>(std::fread(ctrl.lineData.text.data(), 4, static_cast<size_t>(n), in));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (long long i = 0; i < got; ++i)
      ctrl.lineData.text[static_cast<size_t>(i)] =
          static_cast<wchar_t>(__builtin_bswap32(static_cast<uint32_t>(ctrl.lineData.text[static_cast<size_t>(i)])));
#endif
    ctrl.lineData.text[static_cast<size_t>(got)] = 0;
    ctrl.textLength = got;
    std::vector<uint8_t> freshBytes;
    qmByteOwners freshOffsets;
    std::vector<uint8_t>& bytes = fresh ? freshBytes : paneBytes;
    qmByteOwners& offsets = fresh ? freshOffsets : paneOffsets;
    const auto start = std::chrono::steady_clock::now();
    if (!ctrl.GetOffsetData(qmENCODING_UTF8, bytes, offsets)) {
      std::fprintf(stderr, "bench_segmentoffsets: the conversion failed\n");
      std::fclose(in);
      return 1;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bytes up to the terminating zero's.
    size_t produced = bytes.size();
    while (produced > 0 && offsets[produced - 1] >= ctrl.textLength) --produced;
    // Written 64 KiB at a time, as a converting tool writes its output: one write of a whole
    // segment's 14 MB makes the kernel take its page-cache memory in large pieces, which cost
    // several times as much to fill here as the same bytes written in small writes.
    constexpr size_t kWrite = size_t(1) << 16;
    for (size_t at = 0; at < produced; at += kWrite)
      std::fwrite(bytes.data() + at, 1, std::min(kWrite, produced - at), stdout);
    written += produced;
    characters += got;
    ++segments;
    if (got < n) break;
  } while (characters < total);
  std::fclose(in);
  std::fprintf(stderr, "GetOffsetData: %lld characters in %lld segment(s), %zu bytes, %.3f s\n", characters, segments,
               written, seconds);
  return 0;
}
