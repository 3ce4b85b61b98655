// Decodes a file into wide text segment by segment, as an editor pane reads it: each segment of
// `segment` bytes goes through the vector converter with per-character offsets, and the bytes
// of a character cut at the segment's end start the next segment.
//   bench_decode ENCODING-ID FILE SEGMENT-BYTES COUNT-FILE
// Writes the number of characters decoded to COUNT-FILE.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "UnicodeConverter.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_decode ENCODING-ID FILE SEGMENT-BYTES COUNT-FILE\n");
    return 2;
  }
  const qmFileEncoding encoding = static_cast<qmFileEncoding>(std::atoi(argv[1]));
  const size_t segment = static_cast<size_t>(std::atol(argv[3]));
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0 || segment == 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::vector<char> bytes;
  std::vector<wchar_t> text;
  std::vector<int> offsets;
  long long total = 0;
  size_t carry = 0;
  for (;;) {
    bytes.resize(carry + segment);
    ssize_t n;
    do n = ::read(fd, bytes.data() + carry, segment); while (n < 0 && errno == EINTR);
    if (n < 0) {
      std::perror("read");
      return 1;
    }
    bytes.resize(carry + static_cast<size_t>(n));
    if (bytes.empty()) break;
    long long consumed = 0, produced = 0;
    if (!ToUnicode(encoding, bytes, text, consumed, produced, &offsets)) {
      std::fprintf(stderr, "conversion failed\n");
      return 1;
    }
    total += produced;
    carry = bytes.size() - static_cast<size_t>(consumed);
    if (n == 0) {
      if (carry) std::fprintf(stderr, "%zu bytes of an incomplete character at the end\n", carry);
      break;
    }
    std::copy(bytes.end() - static_cast<long>(carry), bytes.end(), bytes.begin());
  }
  ::close(fd);
  FILE* out = std::fopen(argv[4], "w");
  if (!out) return 1;
  std::fprintf(out, "%lld\n", total);
  std::fclose(out);
  return 0;
}
