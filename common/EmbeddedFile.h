// A data file embedded in the program at build time (see qm_embed_files in the build).
#pragma once
#include <cstddef>

namespace kor {
struct EmbeddedFile {
  const char* name;            // file name without folder; nullptr ends an index
  const unsigned char* data;   // the bytes, followed by one extra NUL
  std::size_t size;            // number of bytes, without the extra NUL
};

// Finds a file by name in an index that ends with a null name; nullptr when absent.
inline const EmbeddedFile* FindEmbedded(const EmbeddedFile* index, const char* name) {
  for (; index && index->name; ++index) {
    const char* a = index->name;
    const char* b = name;
    while (*a && *a == *b) { ++a; ++b; }
    if (*a == *b) return index;
  }
  return nullptr;
}
}  // namespace kor
