// Benchmark program: the copy form of the hex dump of a whole file, written as UTF-8.
//   bench_hexdump INPUT OUTPUT
// Reads the file in blocks of whole dump lines and writes the dump of each block.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "korFileIO.h"
#include "qmHexDump.h"

namespace {

// Wide characters (all below 0x100 here, plus ASCII) to UTF-8.
void HexBenchUtf8(const std::vector<wchar_t>& text, long long n, std::string& out) {
  out.clear();
  out.reserve(size_t(n) + size_t(n) / 8);
  for (long long i = 0; i < n; ++i) {
    const unsigned c = static_cast<unsigned>(text[size_t(i)]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace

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
  std::vector<uint8_t> block(size_t(16) << 16);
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
    HexBenchUtf8(dump, n, bytes);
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
