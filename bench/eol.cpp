// Benchmark program: converts the line terminators of a file to CR LF, LF or CR.
//   bench_eol dos|unix|mac INPUT OUTPUT
// Reads and writes in large blocks; a CR at the end of a block waits for the next block, so
// that a CR LF pair split between blocks stays one terminator.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kor_util.h"

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_eol dos|unix|mac INPUT OUTPUT\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int m = mode == "dos" ? 0 : mode == "unix" ? 1 : mode == "mac" ? 2 : -1;
  if (m < 0) {
    std::fprintf(stderr, "bench_eol: unknown convention %s\n", argv[1]);
    return 2;
  }
  int in = ::open(argv[2], O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    std::perror(argv[2]);
    return 1;
  }
  int out = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    std::perror(argv[3]);
    return 1;
  }
  constexpr size_t kBlock = 8u << 20;
  std::vector<char> block(kBlock + 1);
  size_t carry = 0;  // a held-back CR at the front of the block
  kor_util::CEOLConvert conv;
  for (;;) {
    ssize_t n = ::read(in, block.data() + carry, kBlock);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::perror(argv[2]);
      return 1;
    }
    size_t have = carry + static_cast<size_t>(n);
    if (have == 0) break;
    size_t take = have;
    carry = 0;
    if (n > 0 && block[have - 1] == '\r') {
      take = have - 1;
      carry = 1;
    }
    if (take > 0) {
      conv.InitAndConvert(block.data(), take, false, m);
      if (kor_util::CEOLConvert::GetSizeA(block.data(), take) != take) {
        std::fprintf(stderr, "bench_eol: %s holds a NUL byte\n", argv[2]);
        return 1;
      }
      if (!WriteAll(out, conv.bufferA.data(), conv.size - 1)) {
        std::perror(argv[3]);
        return 1;
      }
    }
    if (carry) block[0] = '\r';
    if (n == 0) break;
  }
  if (::close(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  ::close(in);
  return 0;
}
