// Benchmark program: the copy form of the hex dump of a whole file, written as UTF-8.
//   bench_hexdump INPUT OUTPUT
// Reads the file in blocks of whole dump lines and writes the dump of each block. A block of
// 64 KiB makes a wide dump of about 1.2 MB and 330 KB of UTF-8, which stay in the processor's
// cache from the dump to the write (a 1 MiB block's 20 MB wide dump went through memory twice).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "korFileIO.h"
#include "UnicodeConverter.h"
#include "qmHexDump.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_hexdump INPUT OUTPUT\n");
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    std::perror(argv[1]);
    return 1;
  }
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  qmHexDumpLayout layout;
  layout.terminator = L"\n";
  std::vector<uint8_t> block(size_t(16) << 12);
  std::vector<wchar_t> dump;
  std::string bytes;
  long long position = 0;
  for (;;) {
    size_t have = 0;
    while (have < block.size()) {
      const ssize_t r = ::read(in, block.data() + have, block.size() - have);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        std::perror(argv[1]);
        return 1;
      }
      if (r == 0) break;
      have += size_t(r);
    }
    if (have == 0) break;
    const long long n = qmHexDump(block.data(), static_cast<long long>(have), position, layout, true, dump);
    if (n == 0) return 1;
    if (!EncodeUtf8Direct(dump.data(), size_t(n), bytes)) return 1;
    if (!kor::WriteAll(out, bytes.data(), bytes.size())) {
      std::perror(argv[2]);
      return 1;
    }
    position += static_cast<long long>(have);
    if (have < block.size()) break;
  }
  ::close(in);
  return ::close(out) == 0 ? 0 : 1;
}
